/*
 * Reads from the database what the cash desk shows and sells, and works out the figures and texts
 * of a receipt line. The key that preisliste finds is handed back to artikel at each key press,
 * and the grid size from raster limits what tasten reads. menge, wert and zeile then turn the
 * display's text and the article's price into a quantity, a value and four cells without a query.
 * Nothing is remembered between calls.
 */
#include "cashdesk.h"

#include "common/numbers.h"
#include "platform/db.h"
#include "platform/format.h"

#include <QSqlQuery>

namespace CashDesk {

namespace {

// The first value of the first row, Null without one.
QVariant erster(const QSqlDatabase &db, const QString &sql, const QVariantList &werte = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, sql, werte))
        throw e;
    return q.next() ? q.value(0) : QVariant();
}

bool ja(const QVariant &v)
{
    // Null counts as no, and every number but 0 as yes, so a flag stored as -1 reads the same as
    // one stored as 1.
    return !v.isNull() && v.toLongLong() != 0;
}

} // namespace

qint64 preisliste(const QSqlDatabase &db)
{
    const QVariant kunde = erster(db, QStringLiteral("select Kassakunde from Einstellungen order by rowid limit 1"));
    if (kunde.isNull())
        return 0;
    const QVariant liste = erster(db, QStringLiteral("select preisliste from Kunden where lnummer = ?"), {kunde});
    if (liste.isNull())
        return 0;
    // The list's key is looked up in its own table, so a customer naming a list that is gone
    // yields a Null value here, which toLongLong turns into 0.
    return erster(db, QStringLiteral("select lnummer from Preislisten where lnummer = ?"), {liste}).toLongLong();
}

QPair<int, int> raster(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, QStringLiteral("select max(Zeile), max(Spalte) from Artikel")))
        throw e;
    // max() over an empty table still returns one row, holding Nulls, and toInt makes 0 of them.
    if (!q.next())
        return {0, 0};
    return {q.value(0).toInt(), q.value(1).toInt()};
}

QHash<QPair<int, int>, Key> tasten(const QSqlDatabase &db, int zeilen, int spalten)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e =
            Db::query(q,
                      QStringLiteral("select lnummer, Zeile, Spalte, Text, Hintergrundfarbe, Schriftname, "
                                     "Schriftfett, Schriftkursiv, Schriftunterstrichen, "
                                     "Schriftdurchgestrichen, bild from Artikel "
                                     "where Zeile between 1 and ? and Spalte between 1 and ? "
                                     "order by lnummer"),
                      {zeilen, spalten}))
        throw e;
    QHash<QPair<int, int>, Key> out;
    while (q.next()) {
        const QPair<int, int> zelle{q.value(1).toInt(), q.value(2).toInt()};
        // The rows arrive by ascending lnummer, so the first one to reach a cell keeps it: of
        // articles 12 and 40 on row 2, column 3, the key shows 12.
        if (out.contains(zelle))
            continue;
        Key k;
        k.lnummer = q.value(0).toLongLong();
        k.text = q.value(3).toString();
        k.hintergrundfarbe = q.value(4);
        k.schriftname = q.value(5).toString();
        k.fett = ja(q.value(6));
        k.kursiv = ja(q.value(7));
        k.unterstrichen = ja(q.value(8));
        k.durchgestrichen = ja(q.value(9));
        k.bild = q.value(10).toString().trimmed();
        out.insert(zelle, k);
    }
    return out;
}

std::optional<Artikel> artikel(const QSqlDatabase &db, qint64 lnummer, qint64 preisliste)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, QStringLiteral("select bezeichnung from Artikel where lnummer = ?"), {lnummer}))
        throw e;
    if (!q.next())
        return std::nullopt;
    Artikel a;
    a.bezeichnung = q.value(0).toString().trimmed();
    // With 0 as the price list no price is looked up, and preis keeps the value a new Artikel has.
    if (preisliste != 0)
        a.preis = Currency::fromSql(
            erster(db, QStringLiteral("select preis from Preise where artikel = ? and preisliste = ? order by lnummer"),
                   {lnummer, preisliste}));
    return a;
}

Currency menge(const QString &anzeige)
{
    QString t = anzeige;
    const Currency m = Currency::fromDouble(ZahlAusText2(t));
    return m == Currency() ? Currency::fromInt(1) : m;
}

Currency wert(Currency menge, Currency preis)
{
    Currency w = menge * preis;
    return KaufmRunden2(w);
}

QStringList zeile(Currency menge, const QString &bezeichnung, Currency preis, Currency wert)
{
    // raw() counts in parts of 1/Scale, so no remainder means a whole quantity: 3 shows as "3",
    // 2.5 as "2,50".
    const bool ganz = menge.raw() % Currency::Scale == 0;
    return {Format::muster(menge, ganz ? QStringLiteral("###,##0") : QStringLiteral("###,##0.00")), bezeichnung,
            Format::muster(preis, QStringLiteral("###,##0.00")), Format::muster(wert, QStringLiteral("###,##0.00"))};
}

} // namespace CashDesk
