#pragma once

#include "feeding/feedingpause.h"

#include <QList>

// A feeding pause without a server: it keeps the commands it was given and answers the query
// with `freigabe`. Install it with `FakeFeedingPause::installieren(state)`; the journal's
// objects then share `state`.
class FakeFeedingPause : public FeedingPause
{
public:
    struct Zustand
    {
        QList<int> befehle;
        int freigabe = 0;
        int abfragen = 0;
    };

    explicit FakeFeedingPause(Zustand *zustand) : m_zustand(zustand) {}

    void setzenpausierung(int befehl) override { m_zustand->befehle.append(befehl); }
    int abfragepausierung() override
    {
        ++m_zustand->abfragen;
        return m_zustand->freigabe;
    }

    static void installieren(Zustand *zustand)
    {
        FeedingPause::factory() = [zustand] { return std::unique_ptr<FeedingPause>(new FakeFeedingPause(zustand)); };
    }

private:
    Zustand *m_zustand;
};
