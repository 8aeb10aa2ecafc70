#pragma once

// The notices of changed records heard while it lives (RecordNotice), in the order they went out.
#include "common/recordnotice.h"

#include <QList>
#include <QObject>

class GehoerteNotizen
{
public:
    GehoerteNotizen()
    {
        QObject::connect(&RecordNotice::instance(), &RecordNotice::changed, &m_empfaenger,
                         [this](const RecordChange &c) { liste << c; });
    }
    // A record saved, as its store announces it.
    static RecordChange gespeichert(int art, qint64 key) { return {RecordChange::What::Saved, art, key, {}}; }

    QList<RecordChange> liste;

private:
    QObject m_empfaenger;
};
