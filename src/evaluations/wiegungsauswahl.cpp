/*
 * Supplies the weighing evaluation with its selection lists, dry-matter range, directions and
 * report query. The condition made by zeitraum is the shared input: verwendet, tmBereich and
 * vorhandeneRichtungen each take it and return an empty result without a query when it matches
 * nothing. The direction settings are read once by richtungen and then passed to the functions
 * that translate between the stored Richtung and in or out. The query from abfrage is returned as
 * text for the caller to run with the selection's binds. Database failures are thrown as DbError.
 */
#include "wiegungsauswahl.h"

#include "masterrows.h"

#include "platform/db.h"

#include <QSqlQuery>

namespace Wiegungsauswahl {

namespace {

// The literals hold umlauts, as in Schläge, so they must be decoded as UTF-8 for the table names
// to match.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// An empty column list takes the whole table, the others only the columns named. Fahrzeuge stands
// here once, for the first vehicle; the two trailers are added by abfrage and spalten from
// anhaenger.
const QList<Db::TableAlias> &tabellen()
{
    static const QList<Db::TableAlias> t{
        {QStringLiteral("Wiegungen"), {}, {}},
        {QStringLiteral("Artikel"), {}, {}},
        {QStringLiteral("Kunden"), {}, {"Kürzel",     "Standort", "Mitarbeiter", "Tour",    "Anmerkung",   "Anrede",
                                        "Geschlecht", "Titel",    "Vorname",     "Name",    "Namenszeile", "Straße",
                                        "Plz",        "Ort",      "Staat",       "Land",    "Bezirk",      "UID",
                                        "Telefon",    "Mobil",    "Email",       "Internet"}},
        {QStringLiteral("Schläge"),
         {},
         {"Status", "Aktiv", "Nummer", "Bezeichnung", "Eigentümer", "Fläche", "Entfernung", "Anmerkung", "Fahrzeit",
          "EigentuemerBez", "MFA", "kg"}},
        {QStringLiteral("Lagerstellen"), {}, {"Status", "Aktiv", "Nummer", "Bezeichnung", "Art", "Anmerkung"}},
        {QStringLiteral("Zuordnungen"), {}, {"Status", "Aktiv", "Nummer", "Bezeichnung", "Anmerkung"}},
        {QStringLiteral("Fahrzeuge"), {}, {"Bezeichnung"}},
        {QStringLiteral("Einheiten"), {}, {"aktiv", "nummer", "bezeichnung", "kurzbezeichnung", "Faktor"}},
    };
    return t;
}

// The trailers' names, from the vehicles joined a second and third time.
const QStringList &anhaenger()
{
    // These must equal the join aliases written in abfrage. The numbers run one behind the
    // weighing's columns: Fahrzeuge_1 is joined through Fahrzeug2, Fahrzeuge_2 through Fahrzeug3.
    static const QStringList a{QStringLiteral("Fahrzeuge_1"), QStringLiteral("Fahrzeuge_2")};
    return a;
}

} // namespace

// Kunden serves two lists, told apart by the referring column: Adresse for addresses, Fahrer for
// drivers. The vehicle list looks at Fahrzeug1 alone, so a vehicle weighed only as a trailer is
// not offered.
const QList<Liste> &listen()
{
    static const QList<Liste> l{
        {"lstArtikel", "Artikel", "cmdArtikel", "Artikel", "bezeichnung", "artikel"},
        {"lstKunde", "Kunde/Lieferant", "cmdKunde", "Kunden", "Namenszeile", "Adresse"},
        {"lstSchlag", "Schlag", "cmdSchlag", "Schläge", "Bezeichnung", "Schlag"},
        {"lstZuordnung", "Sonstige Zuordnung", "cmdZuordnung", "Zuordnungen", "Bezeichnung", "Zuordnung"},
        {"lstLagerstelle", "Lagerstelle", "cmdLagerstelle", "Lagerstellen", "Bezeichnung", "Lagerstelle"},
        {"lstFahrzeug", "Fahrzeug1 ", "cmdFahrzeug", "Fahrzeuge", "Bezeichnung", "Fahrzeug1"},
        {"lstFahrer", "Fahrer", "cmdFahrer", "Kunden", "Namenszeile", "Fahrer"},
    };
    return l;
}

SqlFilter zeitraum(const QString &von, const QString &bis)
{
    SqlFilter f;
    if (von.isEmpty() || bis.isEmpty())
        return f.in(QStringLiteral("Datum"), {});
    // The quoted prefix must keep this exact spelling, since verwendet finds and replaces it as
    // text. Queries that read Wiegungen without an alias can use the condition as it is.
    f.add(QStringLiteral("\"Wiegungen\".Datum >= ?"), {von});
    f.add(QStringLiteral("\"Wiegungen\".Datum <= ?"), {bis});
    return f;
}

QList<Stammauswahl::Eintrag> verwendet(const QSqlDatabase &db, const Liste &liste, const SqlFilter &zeitraum_)
{
    // Inside the EXISTS the weighings go by the alias m.
    SqlFilter m(QString(zeitraum_.sql()).replace(QStringLiteral("\"Wiegungen\"."), QStringLiteral("m.")),
                zeitraum_.binds());
    // The test is made on the filter passed in, because m is rebuilt from its text and binds
    // alone. In m, "Wiegungen".Datum >= ? has become m.Datum >= ?, with the binds in unchanged
    // order.
    if (zeitraum_.matchesNothing())
        return {};
    return masterRowsUsedBy(db, s(liste.tabelle), s(liste.textSpalte), s(liste.textSpalte), QStringLiteral("Wiegungen"),
                            s(liste.referenz), m);
}

Range tmBereich(const QSqlDatabase &db, const SqlFilter &zeitraum_)
{
    if (zeitraum_.matchesNothing())
        return {};
    QSqlQuery q(db);
    if (const DbError e = Db::query(
            q, QStringLiteral("SELECT min(TM), max(TM) FROM Wiegungen WHERE ") + zeitraum_.sql(), zeitraum_.binds()))
        throw e;
    // A period without weighings still yields one row, with both values NULL. Single weighings
    // without a TM are ignored by min and max.
    if (!q.next())
        return {};
    return {Currency::fromSql(q.value(0)), Currency::fromSql(q.value(1))};
}

Richtungseinstellung richtungen(const QSqlDatabase &db)
{
    // Keeps a NULL setting apart from a stored 0; the functions that use the settings decide what
    // an absent value counts as.
    const auto wert = [](const QVariant &v) {
        return v.isNull() ? std::optional<int>() : std::optional<int>(v.toInt());
    };
    QSqlQuery q(db);
    if (const DbError e =
            Db::query(q, QStringLiteral("SELECT Feroviaverwenden, TalvikRichtunglinks, TalvikRichtungrechts FROM "
                                        "Einstellungen LIMIT 1")))
        throw e;
    // Only a stored 0 in the first column takes the directions from this row. A NULL, another
    // number or a missing row leads on to the settings in EinstellungenWaage.
    if (q.next() && !q.value(0).isNull() && q.value(0).toInt() == 0)
        return {wert(q.value(1)), wert(q.value(2))};
    if (const DbError e =
            Db::query(q, QStringLiteral("SELECT Richtunglinks, Richtungrechts FROM EinstellungenWaage LIMIT 1")))
        throw e;
    if (!q.next())
        return {};
    return {wert(q.value(0)), wert(q.value(1))};
}

Richtungen vorhandeneRichtungen(const QSqlDatabase &db, const SqlFilter &zeitraum_, const Richtungseinstellung &e)
{
    Richtungen r;
    if (zeitraum_.matchesNothing())
        return r;
    // Asks whether at least one weighing has the direction; LIMIT 1 ends the search at the first
    // hit. The direction is bound first because its placeholder precedes those of the period.
    const auto gibt = [&](int richtung) {
        QSqlQuery q(db);
        if (const DbError f = Db::query(q,
                                        QStringLiteral("SELECT 1 FROM Wiegungen WHERE Richtung = ? AND ") +
                                            zeitraum_.sql() + QStringLiteral(" LIMIT 1"),
                                        QVariantList{richtung} + zeitraum_.binds()))
            throw f;
        return q.next();
    };
    // Direction 1 is judged by rechts, direction 0 by links; the conditional picks the flag to
    // set. With links 0 and rechts 1, direction 1 sets aus and direction 0 sets ein. When both
    // settings are 0 or absent, both directions set ein and aus stays false.
    if (gibt(1))
        (e.rechts.value_or(0) == 0 ? r.ein : r.aus) = true;
    if (gibt(0))
        (e.links.value_or(0) == 0 ? r.ein : r.aus) = true;
    return r;
}

QString richtungsbedingung(bool ein, bool aus, const Richtungseinstellung &e)
{
    if (ein && aus)
        return {};
    // With the setting 1 a weighing of direction 0 counts as out.
    const bool linksAus = e.links.value_or(0) == 1;
    // Only links is consulted, and direction 1 is taken as the opposite of direction 0. With links
    // 1, "Ein" gives Richtung = 1 and "Aus" gives Richtung = 0; with 0 or no value it is the other
    // way round.
    const int richtungEin = linksAus ? 1 : 0;
    return QStringLiteral("\"Wiegungen\".Richtung = %1").arg(ein ? richtungEin : 1 - richtungEin);
}

QString abfrage(const QSqlDatabase &db, const SqlFilter &auswahl, const QString &ordnung)
{
    QString spalten_ = Db::expandStars(db, tabellen());
    if (spalten_.isEmpty())
        throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("no such table"));
    // Adds columns such as Fahrzeuge_1."Bezeichnung" AS "Fahrzeuge_1.Bezeichnung". The alias holds
    // the dot as part of the name, so that the result column reads like the Table.Field names.
    // Further down, the unit is joined through the article, so a weighing without an article has
    // no unit.
    for (const QString &a : anhaenger())
        spalten_ += QStringLiteral(", %1.\"Bezeichnung\" AS \"%1.Bezeichnung\"").arg(a);
    // Left joins: a weighing whose reference names no row is still listed.
    return QStringLiteral("SELECT ") + spalten_ +
           QStringLiteral(
               " FROM Wiegungen LEFT JOIN Fahrzeuge ON Fahrzeuge.Lnummer = Wiegungen.Fahrzeug1 LEFT JOIN Fahrzeuge "
               "Fahrzeuge_1 ON Fahrzeuge_1.Lnummer = Wiegungen.Fahrzeug2 LEFT JOIN Kunden ON Kunden.Lnummer = "
               "Wiegungen.Adresse LEFT JOIN Artikel ON Artikel.Lnummer = Wiegungen.artikel LEFT JOIN Fahrzeuge "
               "Fahrzeuge_2 ON Fahrzeuge_2.Lnummer = Wiegungen.Fahrzeug3 LEFT JOIN Lagerstellen ON "
               "Lagerstellen.Lnummer = Wiegungen.Lagerstelle LEFT JOIN Schläge ON Schläge.Lnummer = Wiegungen.Schlag "
               "LEFT JOIN Zuordnungen ON Zuordnungen.Lnummer = Wiegungen.zuordnung LEFT JOIN Einheiten ON "
               "Einheiten.Lnummer = Artikel.Einheit") +
           auswahl.whereClause() + (ordnung.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordnung);
}

QStringList spalten(const QSqlDatabase &db)
{
    QStringList out = Db::expandedNames(db, tabellen());
    // The spelling must match the aliases abfrage gives these columns, or an order checked here
    // would name a column the query lacks.
    for (const QString &a : anhaenger())
        out << a + QStringLiteral(".Bezeichnung");
    return out;
}

} // namespace Wiegungsauswahl
