#pragma once

#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// One row of an article group's tax matrix as the article-group window keeps it: the tax group
// and, for sales and for purchases, the VAT rate, the share to settle, the cost centre and the
// two accounts. Keys and accounts of 0 mean none.
struct Steuergruppenzeile
{
    qint64 steuergruppe = 0;
    int nummer = 0;
    QString bezeichnung; // trimmed, at most 30 characters
    qint64 verkaufustsatz = 0;
    Currency verkaufverrechnen;
    qint64 verkaufkst = 0;
    qint64 verkaufkonto = 0;
    qint64 verkaufkontoanz = 0;
    qint64 zukaufustsatz = 0;
    Currency zukaufverrechnen;
    qint64 zukaufkst = 0;
    qint64 zukaufkonto = 0;
    qint64 zukaufkontoanz = 0;
};

// The table `Steuertabellen`: per article group and tax group one row. Every write joins the
// caller's transaction (or is one of its own) and throws DbError; nothing is written in part.
namespace TaxMatrix {

// One element per tax group whose `aktiv` is not 0, by number (the built-in group first), each
// with the values of the article group's first row for it (the lowest key), or zeros where there
// is none; a Null column reads as 0.
QVector<Steuergruppenzeile> read(const QSqlDatabase &db, qint64 artikelgruppe);

// The article group's rows of the tax groups in `zeilen` replaced by one row each, in their
// order; rows of other tax groups (inactive when the matrix was read) stay as they are.
void write(const QSqlDatabase &db, qint64 artikelgruppe, const QVector<Steuergruppenzeile> &zeilen);

// Every row of the article group.
void removeArticleGroup(const QSqlDatabase &db, qint64 artikelgruppe);

// The rows of a new tax group `ziel`: one for each article group, in key order, whatever its
// activity, with the values (`status` included, Null kept) of the first row that tax group
// `quelle` has for it; zeros where it has none. Returns the number of rows added.
int addTaxGroup(const QSqlDatabase &db, qint64 quelle, qint64 ziel);

// Every row of the tax group.
void removeTaxGroup(const QSqlDatabase &db, qint64 steuergruppe);

} // namespace TaxMatrix
