/*
 * Builds the SQL of the turnover evaluation and runs the queries behind its selection lists. A
 * Period becomes a bound condition in periode, written for heads or for positions depending on the
 * column names passed in. The group lists go through groupsWithSales, the customer and article
 * lists through masterRowsUsedBy. The report query is only composed here: abfrage returns text,
 * and the caller runs it with the binds of the selection it passed. Database failures are thrown
 * as DbError.
 */
#include "umsatzauswahl.h"

#include "masterrows.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace Umsatzauswahl {

namespace {

// The kinds are fixed literals, so they go into the SQL text and take no bind; periode binds just
// the two dates.
QString arten(const Period &z)
{
    return z.eingang ? QStringLiteral("(17, 18)") : QStringLiteral("(7, 8)");
}

// The heads (`spalte` Datum1 of Vorgänge) or positions (Datum of Bewegungen) of the period; an
// empty end matches nothing.
SqlFilter periode(const Period &z, const QString &art, const QString &datum)
{
    SqlFilter f;
    // An IN over an empty list gives a filter that matches nothing, which groupsWithSales
    // recognises through matchesNothing before it builds a query.
    if (z.von.isEmpty() || z.bis.isEmpty())
        return f.in(art, {});
    f.add(art + QStringLiteral(" IN ") + arten(z));
    f.add(datum + QStringLiteral(" >= ?"), {z.von});
    f.add(datum + QStringLiteral(" <= ?"), {z.bis});
    return f;
}

// Expects the key in column 0 and the text in column 1, and swaps them, since an entry is built as
// text first, then key. Texts are trimmed; the order is that of the query.
QList<Stammauswahl::Eintrag> lesen(const QSqlDatabase &db, const QString &sql, const QVariantList &werte)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, sql, werte))
        throw e;
    QList<Stammauswahl::Eintrag> out;
    while (q.next())
        out.append({q.value(1).toString().trimmed(), q.value(0).toLongLong()});
    return out;
}

// The groups (g) named by the `spalten` of some member (k) of any activity that has turnover (v)
// in the period, by name. Driven from the period's rows: their members, then those members' groups.
QList<Stammauswahl::Eintrag> groupsWithSales(const QSqlDatabase &db, const QString &gruppen, const QString &mitglieder,
                                             const QStringList &spalten, const QString &umsatz,
                                             const SqlFilter &periode_)
{
    if (periode_.matchesNothing())
        return {};
    // Refilled whenever the period is set or left: kept while nothing was written.
    return keptEntries(db, {QStringLiteral("groupsWithSales"), gruppen, mitglieder, spalten.join(u','), umsatz},
                       {&periode_}, [&] {
                           // One SELECT per group column, all reading the same m. For customers
                           // this becomes SELECT Gruppe1 FROM m UNION ALL SELECT Gruppe2 FROM m
                           // UNION ALL SELECT Gruppe3 FROM m. Repeated or NULL groups do no harm
                           // inside the IN, so UNION ALL can skip removing duplicates.
                           QStringList gruppenDerMitglieder;
                           for (const QString &s : spalten)
                               gruppenDerMitglieder << QStringLiteral("SELECT %1 FROM m").arg(s);
                           // The text in umsatz must already contain a WHERE, because the period
                           // is attached to it with AND, and must use the alias v that the
                           // period's columns carry. MATERIALIZED has the members found once
                           // although up to three SELECTs read them. The period's SQL is joined on
                           // by + and not passed through arg().
                           return lesen(db,
                                        QStringLiteral("WITH m AS MATERIALIZED (SELECT %1 FROM %2 k WHERE k.Lnummer IN "
                                                       "(SELECT %3 AND ")
                                                .arg(spalten.join(QStringLiteral(", ")), mitglieder, umsatz) +
                                            periode_.sql() +
                                            QStringLiteral(")) SELECT g.Lnummer, g.Bezeichnung FROM %1 g WHERE "
                                                           "g.Lnummer IN (%2) ORDER BY g.Bezeichnung, g.Lnummer")
                                                .arg(gruppen, gruppenDerMitglieder.join(QStringLiteral(" UNION ALL "))),
                                        periode_.binds());
                       });
}

// Both abfrage and spalten read this table list, which keeps the names offered for ordering equal
// to the columns selected. An empty column list takes the whole table; Artikel is cut down to the
// seven columns named.
const QList<Db::TableAlias> &tabellen()
{
    static const QList<Db::TableAlias> t{
        {QStringLiteral("Vorgänge"), {}, {}},
        {QStringLiteral("Bewegungen"), {}, {}},
        {QStringLiteral("Einheiten"), {}, {}},
        {QStringLiteral("Kunden"), {}, {}},
        {QStringLiteral("Gebinde"), {}, {}},
        {QStringLiteral("Artikel"),
         {},
         {QStringLiteral("Lnummer"), QStringLiteral("Status"), QStringLiteral("Kürzel"), QStringLiteral("Bezeichnung"),
          QStringLiteral("Kommamenge"), QStringLiteral("Kommapreis"), QStringLiteral("VerrechnungTM")}},
    };
    return t;
}

} // namespace

QList<Stammauswahl::Eintrag> kundengruppen(const QSqlDatabase &db, const Period &z)
{
    // A customer belongs to a group through any of its three group fields.
    return groupsWithSales(db, QStringLiteral("Kundengruppen"), QStringLiteral("Kunden"),
                           {QStringLiteral("Gruppe1"), QStringLiteral("Gruppe2"), QStringLiteral("Gruppe3")},
                           QStringLiteral("v.Kunde FROM Vorgänge v WHERE v.Kunde IS NOT NULL"),
                           periode(z, QStringLiteral("v.Art"), QStringLiteral("v.Datum1")));
}

// The conditions use m for the heads and k for the customers, the aliases masterRowsUsedBy works
// with. The test aktiv <> 0 keeps -1 as well as 1, and drops 0 and NULL.
QList<Stammauswahl::Eintrag> kunden(const QSqlDatabase &db, const Period &z)
{
    return masterRowsUsedBy(db, QStringLiteral("Kunden"), QStringLiteral("Namenszeile"), QStringLiteral("Namenszeile"),
                            QStringLiteral("Vorgänge"), QStringLiteral("Kunde"),
                            periode(z, QStringLiteral("m.Art"), QStringLiteral("m.Datum1")),
                            SqlFilter(QStringLiteral("k.aktiv <> 0")));
}

// The period tests the kind and date stored on the position itself, whereas kopfbedingung tests
// those of the head.
QList<Stammauswahl::Eintrag> artikelgruppen(const QSqlDatabase &db, const Period &z)
{
    return groupsWithSales(db, QStringLiteral("Artikelgruppen"), QStringLiteral("Artikel"),
                           {QStringLiteral("Artikelgruppe")},
                           QStringLiteral("v.Artikel FROM Bewegungen v WHERE v.Artikel IS NOT NULL"),
                           periode(z, QStringLiteral("v.Belegeart"), QStringLiteral("v.Datum")));
}

QList<Stammauswahl::Eintrag> artikel(const QSqlDatabase &db, const Period &z, std::optional<qint64> gruppe)
{
    // Only an absent gruppe leaves all groups in; a group key of 0 is a value and still narrows
    // the list. With group 5 the list holds articles that are active and have Artikelgruppe 5.
    SqlFilter master(QStringLiteral("k.aktiv <> 0"));
    if (gruppe)
        master.add(QStringLiteral("k.Artikelgruppe = ?"), {*gruppe});
    return masterRowsUsedBy(db, QStringLiteral("Artikel"), QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung"),
                            QStringLiteral("Bewegungen"), QStringLiteral("Artikel"),
                            periode(z, QStringLiteral("m.Belegeart"), QStringLiteral("m.Datum")), master);
}

// Uses the full table name because abfrage joins Vorgänge without an alias.
SqlFilter kopfbedingung(const Period &z)
{
    return periode(z, QStringLiteral("\"Vorgänge\".Art"), QStringLiteral("\"Vorgänge\".Datum1"));
}

// The head is an inner join, so a position without a head is not listed. The unit comes from the
// position, but the container comes through the article, so a position whose article is missing
// has no container either. The text of ordnung goes in unbound, which is why it must have been
// checked against spalten beforehand.
QString abfrage(const QSqlDatabase &db, const SqlFilter &auswahl, const QString &ordnung)
{
    const QString spalten_ = Db::expandStars(db, tabellen());
    // Without columns the text would start with SELECT FROM and fail as a syntax error; the throw
    // names the cause instead.
    if (spalten_.isEmpty())
        throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("no such table"));
    // Left joins from the position: a reference that names no row never drops a position.
    return QStringLiteral("SELECT ") + spalten_ +
           QStringLiteral(" FROM Bewegungen JOIN Vorgänge ON Vorgänge.Lnummer = Bewegungen.Vorgang LEFT JOIN Kunden ON "
                          "Kunden.Lnummer = Vorgänge.Kunde LEFT JOIN Einheiten ON Einheiten.Lnummer = "
                          "Bewegungen.Einheit LEFT JOIN Artikel ON Artikel.Lnummer = Bewegungen.Artikel LEFT JOIN "
                          "Gebinde ON Gebinde.Lnummer = Artikel.Gebinde1") +
           auswahl.whereClause() + (ordnung.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordnung);
}

QStringList spalten(const QSqlDatabase &db)
{
    return Db::expandedNames(db, tabellen());
}

} // namespace Umsatzauswahl
