/*
 * Builds the SQL that selects weighings by period, range, direction, tare mode and master data.
 * periodEntries supplies the choices a period offers; what the user selects from them returns as
 * Auswahl to bedingung, whose filter goes with druckAbfrage for printing or into adressen for
 * invoicing. The list index ties the two directions together through Stamm. An empty optional from
 * bedingung means that no weighing can pass; from adressen it also covers too many addresses. A
 * missing settings row is thrown as DbError for the caller to handle.
 */
#include "wiegungenfiltern.h"

#include "common/documentstore.h"

#include "common/storesave.h"
#include "platform/db.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace WiegungenFiltern {

namespace {

using StoreSave::run;

// Ties a selection list to its data: the master table, the column shown and the column of the
// weighing that holds the key. The index in Stamm is the list number, so moving an entry changes
// what the window's lists mean. Kunden appears twice, for addresses and for drivers, told apart by
// bezug.
struct MasterList
{
    const char *tabelle;
    const char *anzeige;
    const char *bezug; // the column of `Wiegungen` that names the master row
};

// Articles, addresses, fields, assignments, storage places, vehicles, drivers.
const std::array<MasterList, ListenAnzahl> Stamm{{{"Artikel", "bezeichnung", "artikel"},
                                                  {"Kunden", "Namenszeile", "Adresse"},
                                                  {"Schläge", "Bezeichnung", "Schlag"},
                                                  {"Zuordnungen", "Bezeichnung", "Zuordnung"},
                                                  {"Lagerstellen", "Bezeichnung", "Lagerstelle"},
                                                  {"Fahrzeuge", "Bezeichnung", "Fahrzeug1"},
                                                  {"Kunden", "Namenszeile", "Fahrer"}}};

// The condition that lists the addresses of the role a kind needs; nothing for another kind.
std::optional<QString> addressRole(int art)
{
    switch (art) {
    case 1:
    case 2:
    case 3:
    case 4:
        return QStringLiteral("m.aktiv = 1 and (m.ZuordnungInteressent = 1 or m.ZuordnungKunde = 1)");
    case 7:
    case 8:
        return QStringLiteral("m.aktiv = 1 and m.ZuordnungKunde = 1");
    case 13:
    case 14:
    case 17:
    case 18:
        return QStringLiteral("m.aktiv = 1 and m.ZuordnungLieferant = 1");
    // The address list then stays empty, and adressen, which needs a selected address, gives no
    // result for such a kind.
    default:
        return std::nullopt;
    }
}

// Expects the alias w and binds two values, the first and the last day, both inclusive.
const QString Periode =
    QStringLiteral("w.Datum >= ? and w.Datum <= ? and (w.Leergewichtverwenden = 1 or w.Leergewichtverwenden = 2)");

// The two direction settings, for `Richtung` 1 and 0, of the scale in use; an empty one is Null.
std::array<QVariant, 2> richtungen(const QSqlDatabase &db)
{
    // Reads one row only. A missing row throws instead of passing as Null, because Null already
    // means an empty setting to the callers.
    QSqlQuery q(db);
    run(q, QStringLiteral("select Feroviaverwenden, TalvikRichtungrechts, TalvikRichtunglinks from Einstellungen"));
    if (!q.next())
        throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Einstellungen"));
    if (!q.value(0).isNull() && q.value(0).toInt() != 0) {
        // Releases the first result before the same query object runs the second statement.
        q.finish();
        run(q, QStringLiteral("select Richtungrechts, Richtunglinks from Einstellungenwaage"));
        if (!q.next())
            throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Einstellungenwaage"));
        return {q.value(0), q.value(1)};
    }
    return {q.value(1), q.value(2)};
}

// "Wiegungen.column in (...)" with the keys bound; the joined print query needs the table's name.
void schluessel(SqlFilter &f, const char *spalte, const QList<qint64> &liste)
{
    // For column Artikel and the keys 4 and 9 the text is Wiegungen."Artikel" in (?,?), with 4 and
    // 9 bound in that order. Neither caller arrives with an empty list: bedingung sorts that case
    // out beforehand and adressen tests for it.
    QVariantList v;
    v.reserve(liste.size());
    for (qint64 k : liste)
        v << k;
    f.add(QStringLiteral("Wiegungen.\"%1\" in (%2)")
              .arg(QString::fromUtf8(spalte), QStringList(liste.size(), QStringLiteral("?")).join(u',')),
          v);
}

} // namespace

// Offers only master rows that a weighing of the period refers to. In a period without weighings
// the lists are empty and the range and directions keep their initial values.
PeriodEntries periodEntries(const QSqlDatabase &db, const QString &von, const QString &bis, int journalArt)
{
    PeriodEntries a;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    for (int l = 0; l < ListenAnzahl; ++l) {
        const MasterList &s = Stamm[l];
        QString bedingung = QStringLiteral("1 = 1");
        // The role narrows the address list only; the drivers come from the same table without it.
        if (l == Kunde) {
            const std::optional<QString> rolle = addressRole(journalArt);
            if (!rolle)
                continue;
            bedingung = *rolle;
        }
        // The exists test yields a master row once, however many weighings name it. Lnummer
        // settles the order of equal texts, and von and bis fill the two placeholders inside
        // Periode.
        run(q,
            QStringLiteral("select m.Lnummer, m.\"%2\" from \"%1\" m where %3 and exists (select 1 from Wiegungen w "
                           "where w.\"%4\" = m.Lnummer and %5) order by m.\"%2\", m.Lnummer")
                .arg(QString::fromUtf8(s.tabelle), QString::fromUtf8(s.anzeige), bedingung, QString::fromUtf8(s.bezug),
                     Periode),
            {von, bis});
        while (q.next())
            a.listen[l].append({q.value(1).toString().trimmed(), q.value(0).toLongLong()});
        q.finish();
    }

    // Weighings without a dry matter sort first: one of them makes the lower end 0.
    run(q,
        QStringLiteral("select count(*), count(w.TM), min(w.TM), max(w.TM), max(w.Richtung = 1), "
                       "max(w.Richtung = 0) from Wiegungen w where ") +
            Periode,
        {von, bis});
    // Aggregates without grouping return exactly one row even for an empty period, with a count of
    // 0 and Null for the minima and maxima.
    q.next();
    const int anzahl = q.value(0).toInt();
    if (anzahl > 0) {
        // count(w.TM) skips Null: 10 weighings with 8 dry matters give a lower end of 0, while 10
        // out of 10 give the smallest value.
        a.tmVon = q.value(1).toInt() < anzahl ? Currency() : Currency::fromSql(q.value(2));
        a.tmBis = Currency::fromSql(q.value(3));
    }
    // Each comparison yields 1 or 0, so the maximum is 1 as soon as one weighing has that
    // direction. The Null of an empty period reads as 0.
    const bool rechts = q.value(4).toInt() == 1;
    const bool links = q.value(5).toInt() == 1;
    q.finish();
    // Without a direction the settings are not read, so an empty period does not depend on them.
    if (rechts || links) {
        // A setting of 0 counts the direction as "Ein", anything else, an empty one too, as "Aus".
        const std::array<QVariant, 2> r = richtungen(db);
        for (int i = 0; i < 2; ++i) {
            if (!(i == 0 ? rechts : links))
                continue;
            // With 0 for the right and 1 for the left, Richtung 1 sets ein and Richtung 0 sets
            // aus. Equal settings put both directions into the same flag.
            const bool ein = !r[i].isNull() && r[i].toInt() == 0;
            (ein ? a.ein : a.aus) = true;
        }
    }
    return a;
}

// An empty table or a Null in the first row gives no value, and cmdAlle_Click then starts with
// today.
std::optional<QString> ersteWiegung(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("select Datum from Wiegungen order by Datum limit 1"));
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toString();
}

// The two kinds of a range count together: a highest number of 1041 proposes 1042. Without
// documents max still returns a row, holding Null, hence the second test and the proposal of 1.
double belegnummerVorschlag(const QSqlDatabase &db, int art)
{
    const std::array<int, 2> kreis = DocumentStore::numberRange(art);
    QSqlQuery q(db);
    run(q, QStringLiteral("select max(nummer) from \"Vorgänge\" where Art in (?, ?)"), {kreis[0], kreis[1]});
    return q.next() && !q.value(0).isNull() ? q.value(0).toDouble() + 1 : 1;
}

std::optional<int> richtungLinks(const QSqlDatabase &db)
{
    // Index 1 is the setting for Richtung 0. Null is passed on as no value, so a caller can tell
    // it from a stored 0.
    const QVariant v = richtungen(db)[1];
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

// Adds the conditions with their bound values in the order of the placeholders. With druck the
// filter needs the joined query; without it, it names columns of Wiegungen alone.
std::optional<SqlFilter> bedingung(const QSqlDatabase &db, const Auswahl &a, bool druck)
{
    if (!a.ein && !a.aus)
        return std::nullopt;
    SqlFilter f;
    // Articles are left-joined, so a weighing without an article row has Null here, fails the
    // comparison and is not printed.
    if (druck)
        f.add(QStringLiteral("Artikel.Aktiv >= 0"));
    f.add(QStringLiteral("Wiegungen.Datum >= ?"), {a.datumVon});
    f.add(QStringLiteral("Wiegungen.Datum <= ?"), {a.datumBis});
    f.add(QStringLiteral("Wiegungen.TM >= ?"), {a.tmVon.toSql()});
    f.add(QStringLiteral("Wiegungen.TM <= ?"), {a.tmBis.toSql()});
    // Both directions together need no condition, and the case of neither has already returned
    // above.
    if (!a.ein || !a.aus) {
        // Which direction is "Ein" follows the setting for the left-hand direction.
        const std::optional<int> links = richtungLinks(db);
        const int ein = links == 1 ? 1 : 0;
        // With the left setting at 1, Ein is Richtung 1 and Aus binds 1 - 1 = 0. With another
        // setting or none, Ein is 0 and Aus is 1.
        f.add(QStringLiteral("Wiegungen.Richtung = ?"), {a.ein ? ein : 1 - ein});
    }
    QStringList arten;
    QVariantList artWerte;
    for (int i = 0; i < 4; ++i)
        if (a.art[i]) {
            arten << QStringLiteral("Wiegungen.Leergewichtverwenden = ?");
            artWerte << i;
        }
    // The window keeps one mode ticked; without one no weighing passes.
    if (arten.isEmpty())
        return std::nullopt;
    // The brackets keep the alternatives together beside the other conditions; with modes 1 and 2
    // ticked they hold two comparisons, bound to 1 and 2.
    f.add(u'(' + arten.join(QStringLiteral(" or ")) + u')', artWerte);
    for (int l = 0; l < ListenAnzahl; ++l) {
        const Auswahlliste &liste = a.listen[l];
        // Entries with none selected rule out every weighing, while a list that has no entries
        // sets no condition.
        if (liste.eintraege > 0 && liste.gewaehlt.isEmpty())
            return std::nullopt;
        // For invoicing adressen adds the address condition itself; the test above applies to the
        // address list all the same.
        if (l == Kunde && !druck)
            continue;
        // A fully selected list adds nothing, so weighings with no entry in that column pass too;
        // naming all its keys would drop them. With 3 of 5 selected, three keys are bound.
        if (liste.gewaehlt.size() != liste.eintraege)
            schluessel(f, Stamm[l].bezug, liste.gewaehlt);
    }
    return f;
}

// Ends after the joins without a where clause, so that the caller can append the condition and
// then the sorting.
QString druckAbfrage(const QSqlDatabase &db)
{
    struct Teil
    {
        QString tabelle;
        QStringList felder; // empty: every column
    };
    // The names are tables or aliases and must match the joins at the end; Fahrzeuge_1 and
    // Fahrzeuge_2 exist only as aliases there.
    const QList<Teil> teile{
        {QStringLiteral("Wiegungen"), {}},
        {QStringLiteral("Artikel"), {}},
        {QStringLiteral("Kunden"),
         {"Kürzel",  "Standort", "Mitarbeiter", "Tour",   "Anmerkung", "Anrede",  "Geschlecht", "Titel",
          "Vorname", "Name",     "Namenszeile", "Straße", "Plz",       "Ort",     "Staat",      "Land",
          "Bezirk",  "UID",      "Telefon",     "Mobil",  "Email",     "Internet"}},
        {QStringLiteral("Schläge"),
         {"Status", "Aktiv", "Nummer", "Bezeichnung", "Eigentümer", "Fläche", "Entfernung", "Anmerkung", "Fahrzeit",
          "EigentuemerBez", "MFA", "kg"}},
        {QStringLiteral("Lagerstellen"), {"Status", "Aktiv", "Nummer", "Bezeichnung", "Art", "Anmerkung"}},
        {QStringLiteral("Zuordnungen"), {"Status", "Aktiv", "Nummer", "Bezeichnung", "Anmerkung"}},
        {QStringLiteral("Fahrzeuge"), {"Bezeichnung"}},
        {QStringLiteral("Fahrzeuge_1"), {"Bezeichnung"}},
        {QStringLiteral("Fahrzeuge_2"), {"Bezeichnung"}},
        {QStringLiteral("Einheiten"), {"aktiv", "nummer", "bezeichnung", "kurzbezeichnung", "Faktor"}},
    };
    // A field that more than one part selects is named "Table.Field", as the older engine named
    // the columns of a joined query; every other one by its own name.
    QList<std::pair<QString, QString>> spalten;
    for (const Teil &t : teile) {
        if (!t.felder.isEmpty()) {
            for (const QString &f : t.felder)
                spalten.append({t.tabelle, f});
            continue;
        }
        // The columns come from the database itself, so one added to Wiegungen or Artikel is
        // selected without a change here.
        const QSqlRecord r = db.record(t.tabelle);
        for (int i = 0; i < r.count(); ++i)
            spalten.append({t.tabelle, r.fieldName(i)});
    }
    // Counted in lower case because SQL column names ignore case: Bezeichnung of Schläge and
    // bezeichnung of Einheiten are the same name.
    QHash<QString, int> haeufigkeit;
    for (const auto &[t, f] : spalten)
        ++haeufigkeit[f.toLower()];
    QStringList liste;
    for (const auto &[t, f] : spalten) {
        // Those two become Schläge.Bezeichnung and Einheiten.bezeichnung. A new column in
        // Wiegungen that repeats a name so far unique renames the other part's column as well.
        const QString name = haeufigkeit.value(f.toLower()) > 1 ? t + u'.' + f : f;
        liste << QStringLiteral("%1.%2 AS %3").arg(Db::quotedName(t), Db::quotedName(f), Db::quotedName(name));
    }
    // Left joins keep a weighing whose master rows are missing. Wiegungen has no alias because the
    // conditions of bedingung use its full name, and Einheiten follows Artikel, whose unit it
    // looks up.
    return QStringLiteral("SELECT ") + liste.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM Wiegungen"
                          " LEFT JOIN Fahrzeuge ON Fahrzeuge.Lnummer = Wiegungen.Fahrzeug1"
                          " LEFT JOIN Fahrzeuge AS Fahrzeuge_1 ON Fahrzeuge_1.Lnummer = Wiegungen.Fahrzeug2"
                          " LEFT JOIN Kunden ON Kunden.Lnummer = Wiegungen.Adresse"
                          " LEFT JOIN Artikel ON Artikel.Lnummer = Wiegungen.Artikel"
                          " LEFT JOIN Fahrzeuge AS Fahrzeuge_2 ON Fahrzeuge_2.Lnummer = Wiegungen.Fahrzeug3"
                          " LEFT JOIN Lagerstellen ON Lagerstellen.Lnummer = Wiegungen.Lagerstelle"
                          " LEFT JOIN \"Schläge\" ON \"Schläge\".Lnummer = Wiegungen.Schlag"
                          " LEFT JOIN Zuordnungen ON Zuordnungen.Lnummer = Wiegungen.Zuordnung"
                          " LEFT JOIN Einheiten ON Einheiten.Lnummer = Artikel.Einheit");
}

// Gives the addresses in the order of Adressenummer. The list is never empty: no selection, no
// match and too many addresses all come back as no value.
std::optional<QList<qint64>> adressen(const QSqlDatabase &db, const SqlFilter &filter, const Auswahl &a)
{
    const QList<qint64> &gewaehlt = a.listen[Kunde].gewaehlt;
    if (gewaehlt.isEmpty() || filter.matchesNothing())
        return std::nullopt;
    // Works on a copy, because the caller goes on to use its own filter, without the address
    // condition, for the run.
    SqlFilter f = filter;
    schluessel(f, "Adresse", gewaehlt);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select Adresse from Wiegungen") + f.whereClause() + QStringLiteral(" order by Adressenummer"),
        f.binds());
    QList<qint64> liste;
    while (q.next()) {
        const qint64 adresse = q.value(0).toLongLong();
        // Only the previous entry is compared, so the sorting has to bring the rows of an address
        // together: 7, 7, 3 becomes 7, 3.
        if (!liste.isEmpty() && liste.last() == adresse)
            continue;
        // Tested before a further address is added: exactly MaxAddresses are accepted, and one
        // more refuses the whole selection instead of cutting it short.
        if (liste.size() == MaxAddresses)
            return std::nullopt;
        liste.append(adresse);
    }
    if (liste.isEmpty())
        return std::nullopt;
    return liste;
}

} // namespace WiegungenFiltern
