#pragma once

#include "platform/currency.h"
#include "platform/dberror.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The stock of one article on a key date, computed from its movements: nothing stores it, so every
// window that shows a stock reads it here. Widget-free, so the stock windows and the evaluations
// share one computation.
namespace Lagerbestand {

struct Stand
{
    Currency anzahl;
    Currency menge;
    Currency mengeTM;
    // The article's unit (its `Einheit`); 0 when the article has none.
    qint64 einheit = 0;
};

// Per storage place, the latest stock-taking on or before `stichtag` (eight-digit date text) by
// date and time is the base; every movement of that place that counts for stock from the base's
// time up to and including the key date adds (or, going out, subtracts). The places' figures are
// then summed. `lagerstellen` empty: every place. Each dry-matter quantity is rounded to four
// decimals (half to even) before it is summed, so the sum of several articles' figures equals
// the figure of their rows. An empty field counts as 0. `stand` stays empty without the article row
// and on an error.
DbError ArtikelBestand(const QSqlDatabase &db, qint64 artikel, const QString &stichtag,
                       const QList<qint64> &lagerstellen, std::optional<Stand> &stand);

// The same figure for many articles in two reads of the movements, whatever their number: a list
// of every article's stock need not read the movements once per article. `artikel` empty: every
// article. Articles without a row are left out of `staende`.
DbError ArtikelBestaende(const QSqlDatabase &db, const QList<qint64> &artikel, const QString &stichtag,
                         const QList<qint64> &lagerstellen, QHash<qint64, Stand> &staende);

// How every stock figure dates a movement, as SQL over the movements' table as a statement
// names it (`bewegungen`): a movement a conversion passed on from a source row (`passed` holds
// for it) counts at that row's moment (the columns `date` and `time` of such a movement), any
// other at its own date and time (`Datum`, `Zeit`). On a plant without the conversion record's
// columns (`mitUrsprung` false) every movement counts at its own, and all three are empty.
struct MovementMoment
{
    QString passed;
    QString date;
    QString time;
    // The two parts of `passed`: rows a conversion copied, and credit notes' rows that take back
    // what passed to their invoice's rows.
    QString converted;
    QString reversing;
};
MovementMoment movementMoment(const QString &bewegungen, bool mitUrsprung);
// Whether the plant's movements have the conversion record's columns.
DbError hasSourceMoments(const QSqlDatabase &db, bool &has);

// A stock figure as the report rows carry it: decimal text with `dezimal` (the system's separator
// by default), no thousands separator, at most four decimals and no trailing zeros ("-12,5").
QString berichtszahl(Currency wert, QChar dezimal = QChar());

} // namespace Lagerbestand
