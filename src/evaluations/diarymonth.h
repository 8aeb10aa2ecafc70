#pragma once

#include "platform/currency.h"
#include "platform/dberror.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>

// The quantities fed in one month by article and day: the movements into a mixer (kind 25,
// `Richtung` 1) whose own date lies in the month. One read of the month's rows serves every
// printed row of the plant diary, however many articles it lists. Widget-free.
class DiaryMonth
{
public:
    // One half of the month: block 0 holds days 1 to 16 in `mengen[0..15]`, block 1 days 17 to 31
    // in `mengen[0..14]`; the remaining entries stay 0. `summe` is the half's sum alone.
    struct Block
    {
        std::array<Currency, 17> mengen{};
        Currency summe;
    };

    // Reads the month "yyyymm" (digits only); the previous contents are dropped.
    DbError read(const QSqlDatabase &db, const QString &monat);

    // The articles fed in the month, by key.
    QList<qint64> artikel() const;
    bool gefuettert(qint64 artikel) const { return m_artikel.contains(artikel); }
    // All zeros for an article not fed in the month.
    Block block(qint64 artikel, int block) const;
    // The unit of the article's earliest row of the month (by date, then as stored); 0 for none.
    qint64 einheit(qint64 artikel) const;

private:
    struct Artikel
    {
        std::array<Currency, 31> tage{};
        qint64 einheit = 0;
    };
    QHash<qint64, Artikel> m_artikel;
};
