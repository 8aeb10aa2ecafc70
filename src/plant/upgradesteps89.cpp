// Steps 89 to 121 of the upgrade chain, run by `DatenbankAnpassen3`: moisture measurement of
// weighings, user accounts, analyses, working areas, record stamps, supply contracts, cadastral
// communities and crop varieties.

#include "plant/upgrade.h"

#include "platform/currency.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QLocale>
#include <QSqlQuery>

using namespace Schema;
using Upgrade::Step;

namespace {

using Upgrade::Values;

// Key column that `relation` puts on the referred-to side. `firstOf` spells the same name out in
// its SQL, so a change here would not reach the look-ups.
const QString Lnummer = QStringLiteral("Lnummer");
// Besides being the Bezeichnung of built-in catalogue rows, this text is copied into plain text
// fields by steps 115, 120 and 121. `BuiltInAddress` repeats it inside its SQL and does not follow
// a change made here.
const QString NotAssigned = QStringLiteral("nicht zugeordnet");
// Matches the Aktiv = -1 that `insertBuiltIn` writes. The two belong together: with another value
// there, the look-ups of later steps would miss the rows that earlier steps made, such as step 110
// looking for the parameter of step 109.
const QString BuiltIn = QStringLiteral("Aktiv = -1");
// The built-in address as these steps find it: by its name, not by its flag.
const QString BuiltInAddress = QStringLiteral("Name = 'nicht zugeordnet'");
// The one row of a settings table, as the old engine's first move found it.
const QString FirstRow = QStringLiteral("rowid = (SELECT min(rowid) FROM %1)");

// Fields as the steps create them. Unless a step says otherwise, a text field keeps the
// engine's default and refuses the zero-length text.
QString n(const char *name)
{
    // Names such as "Kulturkürzel" or "Vorgänge" hold umlauts. Read as Latin-1, each umlaut would
    // become two characters and the name would denote a different column or table.
    return QString::fromUtf8(name);
}
Field lng(const char *name)
{
    return longField(n(name));
}
Field int16(const char *name)
{
    return integer(n(name));
}
Field int8(const char *name)
{
    return byte(n(name));
}
Field money(const char *name)
{
    return currency(n(name));
}
Field txt(const char *name, int size)
{
    return text(n(name), size, false);
}
Field txtEmptyOk(const char *name, int size)
{
    // Differs from `txt` in accepting the zero-length text. With `txt`, a field without content
    // has to stay Null instead, so the choice decides what a row pass or a form may write.
    return text(n(name), size, true);
}
Field note(const char *name = "Anmerkung")
{
    return memo(n(name), false);
}
Field noteEmptyOk(const char *name = "Anmerkung")
{
    return memo(n(name), true);
}

// Shared by step 114, which adds these columns to existing tables, and by steps 115, 117, 118 and
// 120, which create tables with them. A change here alters all of these tables at once, so a later
// addition belongs in a step of its own.
QList<Field> recordStamps()
{
    return {lng("LNrAnlage"),    txt("DatumAnlage", 8),    txt("UhrzeitAnlage", 6),
            lng("LNrAenderung"), txt("DatumAenderung", 8), txt("UhrzeitAenderung", 6)};
}

// A new catalogue table: the auto-increment key with its primary index, the fields, and where
// the step makes it, the unique index "Nummer".
Change newTable(const char *name, const QList<Field> &fields, bool uniqueNummer)
{
    // With `uniqueNummer` set, `fields` must contain a field "Nummer", because the index is built
    // on it. Tables without one, such as Kalibrierungswerte or System, pass false. Kalibrierung
    // has the field but passes false too, so two curves may share a number.
    Table t = keyedTable(n(name), fields);
    if (uniqueNummer)
        t.indexes << Index{QStringLiteral("Nummer"), {QStringLiteral("Nummer")}, true, false};
    return Change::createTable(t);
}

// An enforced relation from `table`.Lnummer to `foreignTable`.`foreignField`.
Change relation(const QString &name, const QString &table, const QString &foreignTable, const QString &foreignField)
{
    // `table` is the side referred to and `foreignTable` holds the reference: with Kunden,
    // Wartungsarbeit and "Mitarbeiter", each Wartungsarbeit.Mitarbeiter has to name an existing
    // Kunden.Lnummer. Swapped tables would tie the wrong columns together.
    return Change::createRelation(Relation{name, table, Lnummer, foreignTable, foreignField});
}

// Turns a whole amount into the form a currency field is stored in. Step 106 needs it for its 30
// and 1; the zeros that other steps write to currency fields are passed directly.
QVariant units(qint64 value)
{
    return Currency::fromInt(value).toSql();
}

// --- row helpers -----------------------------------------------------------------------------

// The look-up of the first row of `table` that matches `where` (a condition without outside
// values), in key order: the old engine's natural order.
QString firstOf(const QString &table, const QString &where = {})
{
    // `where` is pasted into the SQL as it stands, which is why it has to be a fixed condition
    // such as `BuiltIn`. The table name goes through `quoted`, so names with umlauts work as well.
    QString sql = QStringLiteral("SELECT Lnummer FROM ") + quoted(table);
    // Without a condition the result is the first row of the whole table. Step 96 uses this to
    // take the first curve, and step 117 to find the community it has just inserted.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The order makes the choice repeatable when several rows match: of the keys 4 and 9 it picks
    // 4. Without it SQL promises no order, and LIMIT 1 could return either.
    return sql + QStringLiteral(" ORDER BY Lnummer LIMIT 1");
}

// The key of a row the step cannot do without.
DbError requiredKey(const QSqlDatabase &db, const QString &table, const QString &where, qlonglong &key)
{
    // Here a missing row is an error that fails the step, whereas a direct call of `firstKey` lets
    // the caller carry on, as step 89 does. `key` is written on success only, so callers have to
    // return on an error before they use it.
    const auto found = Upgrade::firstKey(db, firstOf(table, where));
    if (!found)
        return Upgrade::noRow(table);
    key = *found;
    return {};
}

// The built-in row "nicht zugeordnet" of a new catalogue, with the step's further values.
DbError insertBuiltIn(const QSqlDatabase &db, const QString &table, const Values &more = {})
{
    // The table must have these four columns. Aktiv = -1 is what makes the row findable through
    // `BuiltIn`, and Nummer 0 takes that number in the tables with a unique index "Nummer", so a
    // second built-in row would be refused there.
    const Values v{{QStringLiteral("Status"), 0},
                   {QStringLiteral("Aktiv"), -1},
                   {QStringLiteral("Nummer"), 0},
                   {QStringLiteral("Bezeichnung"), NotAssigned}};
    // The further values are appended, not merged: `more` must not name one of the four columns
    // above again.
    return Upgrade::insertRow(db, table, v + more);
}

// Steps 98 to 105 store only the database version, not the program's.
Step versionOnly(Step s)
{
    // The step arrives as a copy, so the flag can be changed before the result goes into the list.
    // Wrapping happens where a step is built; one left unwrapped keeps the flag's default.
    s.storesProgramVersion = false;
    return s;
}

// --- steps 89 to 99: chart series, representative, moisture measurement ----------------------

Step step89()
{
    // Captured by value below, because the row pass runs after this function has returned and a
    // reference to the local name would dangle.
    const QString table = QStringLiteral("Grafiken");
    return Step{
        89,
        addFields(table, {lng("Artikel11"), lng("Artikel12"), lng("FarbeArtikel11"), lng("FarbeArtikel12"),
                          int16("Sollwert11"), int16("Sollwert12"), lng("FarbeSollwert11"), lng("FarbeSollwert12")}),
        [table](const QSqlDatabase &db) {
            // Without a built-in article the new series stay empty.
            const auto article = Upgrade::firstKey(db, firstOf(QStringLiteral("Artikel"), BuiltIn));
            // Leaving with an empty `DbError` means success, so the chain goes on. The colours and
            // target values are skipped as well and stay Null along with the two article fields.
            if (!article)
                return DbError{};
            // No condition is passed, so the values go to all rows of Grafiken, unlike step 93,
            // which limits itself to one row.
            return Upgrade::setAll(db, table,
                                   {{"Artikel11", *article},
                                    {"Artikel12", *article},
                                    {"FarbeArtikel11", 255},
                                    {"FarbeArtikel12", 255},
                                    {"Sollwert11", 0},
                                    {"Sollwert12", 0},
                                    {"FarbeSollwert11", 0},
                                    {"FarbeSollwert12", 0}});
        }};
}

Step step90()
{
    // The change list is empty because Einstellungen has the field Vertreter already; the step
    // consists of the row pass alone. It finds the address by its flag, while steps 114, 117 and
    // 120 look for it by name.
    return Step{90,
                {},
                Upgrade::pointAt(QStringLiteral("Einstellungen"), {QStringLiteral("Vertreter")},
                                 firstOf(QStringLiteral("Kunden"), BuiltIn))};
}

Step step91()
{
    // Besides the table this step has to leave a row behind: step 93 fails without a built-in
    // curve when there are scale settings to fill, and step 96 takes its curve from here.
    return Step{
        91,
        {newTable("Kalibrierung",
                  {int16("Status"), int16("Aktiv"), int16("Nummer"), txtEmptyOk("Bezeichnung", 50), noteEmptyOk()},
                  false)},
        [](const QSqlDatabase &db) {
            return insertBuiltIn(db, QStringLiteral("Kalibrierung"), {{"Anmerkung", QString("")}});
        }};
}

Step step93()
{
    const QString table = QStringLiteral("EinstellungenWaage");
    return Step{93,
                addFields(table, {int16("Feuchtemessg"), int16("FFahrtrichtung"), lng("FKalibrierung"),
                                  int16("FZuordnung"), int16("FComPort")}),
                [table](const QSqlDatabase &db) {
                    // This test comes before the look-up of the curve on purpose of order: with no
                    // settings row there is nothing to fill, and a missing built-in curve must not
                    // fail the step then.
                    if (!Upgrade::hasRows(db, table))
                        return DbError{};
                    qlonglong curve = 0;
                    // Step 94 puts an enforced relation on FKalibrierung, so the value written
                    // here must be the key of an existing curve. Step 91 has inserted such a row.
                    if (DbError e = requiredKey(db, QStringLiteral("Kalibrierung"), BuiltIn, curve))
                        return e;
                    // Only the first settings row; any other keeps Null.
                    return Upgrade::setAll(db, table,
                                           {{"Feuchtemessg", 0},
                                            {"FFahrtrichtung", 0},
                                            {"FKalibrierung", curve},
                                            {"FZuordnung", 1},
                                            {"FComPort", 0}},
                                           FirstRow.arg(quoted(table)));
                }};
}

// The FTM = 0 that existing weighings receive here is the mark step 101 looks for when it copies
// TM into FTM. Another starting value would leave those weighings out of that copy.
Step step96()
{
    // The first curve of all, not the built-in one: on a plant that went through step 91 in the
    // same pass they are the same row. Without a curve the new fields stay empty.
    return Step{96,
                addFields(QStringLiteral("Wiegungen"),
                          {lng("FKalibrierung"), money("FMesswert"), money("FTemperatur"), money("FTM")}),
                Upgrade::pointAt(QStringLiteral("Wiegungen"), {QStringLiteral("FKalibrierung")},
                                 firstOf(QStringLiteral("Kalibrierung")),
                                 {{"FMesswert", 0}, {"FTemperatur", 0}, {"FTM", 0}}, Upgrade::WithoutRow::LeavesRows)};
}

Step step97()
{
    // The built-in reading: every weighing without a reading names it.
    return Step{97, {}, [](const QSqlDatabase &db) {
                    // Step 98 finds this row by Datum '0' together with Messwert 0, as there is no
                    // Aktiv column to flag it. If either value changes here, the condition there
                    // has to change too.
                    return Upgrade::insertRow(db, QStringLiteral("MesswerteTM"),
                                              {{"Status", 0},
                                               {"Datum", QStringLiteral("0")},
                                               {"Zeit", QStringLiteral("0")},
                                               {"Messwert", 0},
                                               {"Temperatur", 0}});
                }};
}

Step step98()
{
    // Field and table share a name: Wiegungen.MesswerteTM holds the Lnummer of a row in the table
    // MesswerteTM. Step 97 must have run, since its row is the one looked up. None of these steps
    // creates a relation for the field.
    return versionOnly(
        Step{98,
             {Change::addField(QStringLiteral("Wiegungen"), lng("MesswerteTM"))},
             Upgrade::pointAt(QStringLiteral("Wiegungen"), {QStringLiteral("MesswerteTM")},
                              firstOf(QStringLiteral("MesswerteTM"), QStringLiteral("Datum = '0' AND Messwert = 0")))});
}

// --- steps 100 to 108 ------------------------------------------------------------------------

Step step105()
{
    return versionOnly(Step{105,
                            {Change::addField(QStringLiteral("Betrieb1"), txtEmptyOk("AuswertungPfad", 150))},
                            [](const QSqlDatabase &db) {
                                // `Programmpfad` is read when the step runs, not when the steps
                                // are registered, so it must be set by then. A path "C:/plant"
                                // gives "C:/plant/Reporte". The table name fills the %1 of
                                // `FirstRow`, which has to name the same table that is updated.
                                return Upgrade::setAll(
                                    db, QStringLiteral("Betrieb1"),
                                    {{"AuswertungPfad", g().Programmpfad + QStringLiteral("/Reporte")}},
                                    FirstRow.arg(quoted(QStringLiteral("Betrieb1"))));
                            }});
}

Step step106()
{
    // Step 115 gives Vertraege four fields of the same names. There VerrechnungTMBasis is a byte
    // field, here it is an integer field, while the three amounts are currency fields in both
    // tables.
    return Step{106,
                addFields(QStringLiteral("Artikel"), {int16("VerrechnungTMBasis"), money("TMBasis"),
                                                      money("ZuschlagTMBasis"), money("AbschlagTMBasis")}),
                [](const QSqlDatabase &db) {
                    return Upgrade::setAll(db, QStringLiteral("Artikel"),
                                           {{"VerrechnungTMBasis", 0},
                                            {"TMBasis", units(30)},
                                            {"ZuschlagTMBasis", units(1)},
                                            {"AbschlagTMBasis", units(1)}});
                }};
}

// --- steps 109 to 113: analyses, working areas, maintenance-job links, new fields ------------

Step step109()
{
    // Nummer is a floating-point field here, unlike in the other catalogues made by nearby steps,
    // and the unique index "Nummer" lies on it. Code that reads it as an integer would lose a
    // fractional part.
    return Step{
        109,
        {newTable("Analyseparameter",
                  {int16("Status"), int16("Aktiv"), doubleField(QStringLiteral("Nummer")), txt("Bezeichnung", 50),
                   lng("Einheit"), lng("Farbe"), money("SollWert"), money("Von"), money("Bis"), note()},
                  true)},
        [](const QSqlDatabase &db) {
            qlonglong unit = 0;
            // The unit is looked up before the insert because the row is written in one go with
            // its key. Without a built-in unit the step fails and no parameter row is inserted.
            if (DbError e = requiredKey(db, QStringLiteral("Einheiten"), BuiltIn, unit))
                return e;
            return insertBuiltIn(db, QStringLiteral("Analyseparameter"),
                                 {{"Einheit", unit}, {"Farbe", 16777215}, {"SollWert", 0}, {"Von", 0}, {"Bis", 0}});
        }};
}

Step step110()
{
    QList<Field> fields{int16("Status"), int16("Aktiv"), int16("Nummer"), txt("Bezeichnung", 50)};
    QList<Change> relations;
    // Fields and relations are built in the same pass so that their numbers agree: slot 3 gives
    // the fields AParameter3 and Farbe3 and the relation AnalyseAnalyseParameter3, which ties
    // AParameter3 to Analyseparameter.
    for (int i = 1; i <= 10; ++i) {
        const QString slot = QString::number(i);
        fields << longField(QStringLiteral("AParameter") + slot) << longField(QStringLiteral("Farbe") + slot);
        relations << relation(QStringLiteral("AnalyseAnalyseParameter") + slot, QStringLiteral("Analyseparameter"),
                              QStringLiteral("Analyse"), QStringLiteral("AParameter") + slot);
    }
    // Added after the loop so that Anmerkung follows the twenty slot columns.
    fields << note();
    // The new table leads the list, ahead of the ten relations that name its columns.
    return Step{110, QList<Change>{newTable("Analyse", fields, true)} + relations, [](const QSqlDatabase &db) {
                    qlonglong parameter = 0;
                    // Relies on the row that step 109 inserted, so the two steps cannot change
                    // places.
                    if (DbError e = requiredKey(db, QStringLiteral("Analyseparameter"), BuiltIn, parameter))
                        return e;
                    // One parameter key serves the ten slots: the row gets AParameter1 to
                    // AParameter10 with the same key, which satisfies the ten relations without
                    // needing ten parameters.
                    Values slotValues;
                    for (int i = 1; i <= 10; ++i)
                        slotValues << std::pair{QStringLiteral("AParameter%1").arg(i), QVariant(parameter)}
                                   << std::pair{QStringLiteral("Farbe%1").arg(i), QVariant(16777215)};
                    return insertBuiltIn(db, QStringLiteral("Analyse"), slotValues);
                }};
}

Step step112()
{
    const QString jobs = QStringLiteral("Wartungsarbeit");
    QList<Change> changes = addFields(
        jobs, {lng("Arbeitsbereich"), lng("Mitarbeiter"), lng("Fahrzeug"), lng("Analyse"), int16("Intervall")});
    // Analyse and Arbeitsbereiche are created by steps 110 and 111, so this step has to come after
    // both. Mitarbeiter refers to Kunden, although the field name does not show it.
    changes << relation(QStringLiteral("WartungArbeitsbereich"), QStringLiteral("Arbeitsbereiche"), jobs,
                        QStringLiteral("Arbeitsbereich"))
            << relation(QStringLiteral("WartungKunde"), QStringLiteral("Kunden"), jobs, QStringLiteral("Mitarbeiter"))
            << relation(QStringLiteral("WartungFahrzeug"), QStringLiteral("Fahrzeuge"), jobs,
                        QStringLiteral("Fahrzeug"))
            << relation(QStringLiteral("WartungAnalyse"), QStringLiteral("Analyse"), jobs, QStringLiteral("Analyse"));
    return Step{112, changes, [jobs](const QSqlDatabase &db) {
                    // The four built-in keys are read before the jobs, whether there are jobs or not.
                    const QStringList tables{QStringLiteral("Arbeitsbereiche"), QStringLiteral("Kunden"),
                                             QStringLiteral("Fahrzeuge"), QStringLiteral("Analyse")};
                    // Runs parallel to `tables`: entry i is the field that takes the key found in
                    // tables[i]. Index 1 pairs Kunden with Mitarbeiter, where the names do not
                    // hint at each other. An entry added to one list needs its partner at the same
                    // position in the other.
                    const QStringList fields{QStringLiteral("Arbeitsbereich"), QStringLiteral("Mitarbeiter"),
                                             QStringLiteral("Fahrzeug"), QStringLiteral("Analyse")};
                    Values values;
                    for (int i = 0; i < tables.size(); ++i) {
                        qlonglong key = 0;
                        if (DbError e = requiredKey(db, tables[i], BuiltIn, key))
                            return e;
                        values << std::pair{fields[i], QVariant(key)};
                    }
                    values << std::pair{QStringLiteral("Intervall"), QVariant(0)};
                    // `values` holds five entries by now, the four keys and Intervall. On a table
                    // without jobs the update simply touches no row.
                    return Upgrade::setAll(db, jobs, values);
                }};
}

Step step113()
{
    QList<Change> changes = addFields(QStringLiteral("Kunden"),
                                      {int16("ZuordnungFahrer"), int16("ZuordnungFirma"), txtEmptyOk("BetriebNr", 10)});
    changes << Change::addField(QStringLiteral("Adressen"), txtEmptyOk("BetriebNr", 10))
            << Change::addField(QStringLiteral("Artikel"), txtEmptyOk("AmaBezeichnung", 30))
            << Change::addField(QStringLiteral("Betrieb1"), int8("VorgaengeFensterStarten"));
    return Step{
        113, changes, [](const QSqlDatabase &db) {
            const QString empty(QLatin1String(""));
            // Each entry pairs a table with the start values of the fields just added to it. A
            // field added above without an entry here stays Null in existing rows.
            const QList<std::pair<QString, Values>> walks{
                {QStringLiteral("Kunden"), {{"ZuordnungFahrer", 0}, {"ZuordnungFirma", 0}, {"BetriebNr", empty}}},
                {QStringLiteral("Adressen"), {{"BetriebNr", empty}}},
                {QStringLiteral("Artikel"), {{"AmaBezeichnung", empty}}},
                {QStringLiteral("Betrieb1"), {{"VorgaengeFensterStarten", 0}}}};
            // The tables are filled one after another, and the first error leaves the loop, so the
            // tables behind it are not touched.
            for (const auto &[table, values] : walks)
                if (DbError e = Upgrade::setAll(db, table, values))
                    return e;
            return DbError{};
        }};
}

// --- step 114: record stamps -----------------------------------------------------------------

// The tables that get the record stamps, in the order the step walks them.
QStringList stampedTables()
{
    // Step 114 uses this one list both to add the fields and to fill them. It includes tables made
    // by steps 91 and 109 to 111. Tables made after step 114, such as Vertraege or Sorten, bring
    // their stamps along at creation and must not be added here: at this point of the chain they
    // do not exist yet.
    return {
        n("Analyse"),      n("Analyseparameter"), n("Arbeitsbereiche"),    n("Artikelgruppen"), n("Bankverbindungen"),
        n("Bezirke"),      n("Einheiten"),        n("Fahrzeuge"),          n("Gebinde"),        n("Grafiken"),
        n("Kalibrierung"), n("Kostenstellen"),    n("Kundengruppen"),      n("Lagerstellen"),   n("Länder"),
        n("Messwerte"),    n("Preislisten"),      n("Qualitätskriterien"), n("Schläge"),        n("Staaten"),
        n("Standorte"),    n("Steuergruppen"),    n("Steuersätze"),        n("Touren"),         n("Zahlungsziele"),
        n("Zapfsäulen"),   n("Zeiträume"),        n("Zuordnungen"),        n("Wartungsarbeit"), n("Artikel"),
        n("Kunden"),       n("Vorgänge"),         n("MesswerteStunde"),    n("Wiegungen")};
}

Step step114()
{
    QList<Change> changes;
    // Existing rows get no real creator: both user stamps name the built-in address, the dates
    // and times stay empty.
    QList<Upgrade::RowPass> stamps;
    // The 34 tables give 34 × 6 = 204 new fields in one change list and 34 row passes. The fills
    // are collected rather than run here, because the columns they write do not exist while the
    // step is being built.
    for (const QString &table : stampedTables()) {
        changes << addFields(table, recordStamps());
        stamps << Upgrade::pointAt(table, {QStringLiteral("LNrAnlage"), QStringLiteral("LNrAenderung")},
                                   firstOf(QStringLiteral("Kunden"), BuiltInAddress));
    }
    // `inOrder` turns the collected passes into the single row pass that a step takes.
    return Step{114, changes, Upgrade::inOrder(stamps)};
}

// --- step 115: supply contracts --------------------------------------------------------------

// Whether a short name reads as the number 0, as the old comparison of the text with 0 did
// ("0", "00", " 0"); a text that is no number, an empty one and Null do not.
bool readsAsZero(const QVariant &shortName)
{
    if (shortName.isNull())
        return false;
    // Trimming makes " 0" readable as a number. For text of blanks alone nothing remains, and the
    // parsing below fails as it should for a text that is no number.
    const QString t = shortName.toString().trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(t, &ok);
    // The German reading is a second try, made only when the first fails: "0,0" is no number with
    // a decimal point but gives 0 with a decimal comma. The order matters for a text like "1.5",
    // where the point would be a grouping mark in German.
    if (!ok)
        value = QLocale(QLocale::German).toDouble(t, &ok);
    // A failed conversion also leaves 0.0 in `value`. Without the test of `ok`, a short name such
    // as "Weizen" would count as zero and its article would be marked as the built-in one by step
    // 115.
    return ok && value == 0.0;
}

Step step115()
{
    // Lieferant, Artikel and Einheit get enforced relations below. The short names, numbers and
    // names beside them are columns of the contract itself, which the schema does not tie to the
    // other tables, so renaming an article does not change them.
    const QList<Field> contracts{
        int16("Status"),
        int16("Aktiv"),
        doubleField(QStringLiteral("Nummer")),
        txt("Datum", 8),
        txt("Erntejahr", 4),
        lng("Lieferant"),
        txt("LieferantKuerzel", 20),
        txtEmptyOk("LieferantBezeichnung", 60),
        lng("Artikel"),
        txt("ArtikelKuerzel", 20),
        txtEmptyOk("ArtikelBezeichnung", 60),
        lng("Einheit"),
        int16("EinheitNummer"),
        txtEmptyOk("EinheitBezeichnung", 60),
        money("Preis"),
        int8("VerrechnungTM"),
        int8("VerrechnungTMBasis"),
        money("TMBasis"),
        money("ZuschlagTMBasis"),
        money("AbschlagTMBasis"),
        money("Vertragsflaeche"),
        money("Vertragsmenge"),
        int8("KommastellenMenge"),
        int8("KommastellenPreis"),
        noteEmptyOk(),
        note("Vertragsbedingungen"),
        txt("FormularName", 255),
        int8("Kopien"),
    };
    // A position belongs to its contract through LNrVertrag. The table has neither a Nummer nor
    // record stamps, hence the false for `newTable` below. Step 121 adds three further fields for
    // the variety.
    const QList<Field> positions{
        lng("LNrVertrag"), int8("Position"), lng("Schlag"), int16("SchlagNummer"), txt("SchlagBezeichnung", 60),
        money("Flaeche"),  money("Menge")};
    const QString vertraege = QStringLiteral("Vertraege");
    const QString details = QStringLiteral("VertraegeDetails");
    // Both new tables come before the relations that join them to each other and to Kunden,
    // Einheiten, Artikel and Schläge.
    QList<Change> changes{
        newTable("Vertraege", contracts + recordStamps(), true),
        newTable("VertraegeDetails", positions, false),
        Change::addField(QStringLiteral("Artikel"), txtEmptyOk("BezeichnungVertrag", 30)),
        Change::addField(QStringLiteral("Artikel"), int8("ZuordnungVertrag")),
        relation(QStringLiteral("KundeVertraege"), QStringLiteral("Kunden"), vertraege, QStringLiteral("Lieferant")),
        relation(QStringLiteral("EinheitenVertraege"), QStringLiteral("Einheiten"), vertraege,
                 QStringLiteral("Einheit")),
        relation(QStringLiteral("ArtikelVertraege"), QStringLiteral("Artikel"), vertraege, QStringLiteral("Artikel")),
        relation(QStringLiteral("VertraegeVertraegeDetails"), vertraege, details, QStringLiteral("LNrVertrag")),
        relation(QStringLiteral("SchlagVertraegeDetails"), n("Schläge"), details, QStringLiteral("Schlag"))};
    return Step{115, changes, [](const QSqlDatabase &db) {
                    // Keys of the articles whose short name reads as zero. They are gathered
                    // before anything is written, so the read of Artikel is finished when the
                    // updates of the same table begin.
                    QVariantList builtIn;
                    QSqlQuery q(db);
                    if (DbError e = Db::query(q, QStringLiteral("SELECT Lnummer, kürzel FROM Artikel")))
                        return e;
                    // The test is done here and not in SQL because it needs the number reading of
                    // `readsAsZero`. Of the short names "0", "10" and "W" it collects the first:
                    // "10" is a number but not 0, and "W" is none.
                    while (q.next())
                        if (readsAsZero(q.value(1)))
                            builtIn << q.value(0);
                    // Every article is reset first and the collected ones are marked afterwards.
                    // The other way round, this unconditional update would wipe out the marks.
                    if (DbError e = Upgrade::setAll(db, QStringLiteral("Artikel"),
                                                    {{"ZuordnungVertrag", 0}, {"BezeichnungVertrag", QString("")}}))
                        return e;
                    // More than one article can qualify, and all of them are marked. With none the
                    // loop does nothing and the step still succeeds.
                    for (const QVariant &key : builtIn)
                        if (DbError e = Db::exec(db,
                                                 QStringLiteral("UPDATE Artikel SET ZuordnungVertrag = 1, "
                                                                "BezeichnungVertrag = ? WHERE Lnummer = ?"),
                                                 {NotAssigned, key}))
                            return e;
                    return DbError{};
                }};
}

// --- step 116: contract report slot and user rights -------------------------------------------

// Read, change and evaluate everything but the evaluation-only codes 25 to 29 and code 30.
const QString AdministratorRights = QStringLiteral("5555555555555555555555555333330555555555555555555555555555555");

Step step116()
{
    // The account condition needs its IS NULL part: in SQL, Null <> 0 is not true, so an empty
    // Admin would be passed over otherwise. Accounts with Null, 1 or -1 end with Admin = 1 and
    // have Anmerkung, where the rights are kept, replaced; accounts with 0 stay untouched.
    return Step{116, {}, [](const QSqlDatabase &db) {
                    // A table without any form settings stays empty instead of getting a lone
                    // entry 25. The nested test then returns only on an error, so the accounts
                    // below are handled in either case.
                    if (Upgrade::hasRows(db, QStringLiteral("Einstellungformulare")))
                        if (DbError e = Upgrade::insertRow(db, QStringLiteral("Einstellungformulare"),
                                                           {{"nummer", 25},
                                                            {"formular", 0},
                                                            {"Kopien", 1},
                                                            {"Vorschau", 1},
                                                            {"Drucker", QStringLiteral("Vorgänge_Vertrag_Formular")}}))
                            return e;
                    // Only administrators get the new full rights string. An account that was no
                    // administrator keeps its flag and its rights: an upgrade must not turn
                    // restricted users into administrators with change rights on nearly
                    // everything. An empty flag counts as administrator, as the main window reads
                    // it.
                    return Upgrade::setAll(db, QStringLiteral("System"),
                                           {{"Admin", 1}, {"Anmerkung", AdministratorRights}},
                                           QStringLiteral("Admin IS NULL OR Admin <> 0"));
                }};
}

// --- steps 117 to 121: cadastral communities, analysis records, settings, varieties ----------

Step step117()
{
    // Unlike in the neighbouring steps, `fields` is not a list of columns here but the name of the
    // table Schläge.
    const QString fields = n("Schläge");
    return Step{
        117,
        {newTable("Katastralgemeinde",
                  QList<Field>{int16("Status"), int16("Aktiv"), lng("Nummer"), txt("Bezeichnung", 50),
                               money("Fahrzeit"), money("Entfernung"), noteEmptyOk()} +
                      recordStamps(),
                  true),
         Change::addField(fields, lng("Kg")),
         relation(QStringLiteral("KgSchlaege"), QStringLiteral("Katastralgemeinde"), fields, QStringLiteral("Kg"))},
        [fields](const QSqlDatabase &db) {
            // One address key serves both user stamps of the new row. It is found by name, as in
            // step 114, and its absence fails the step before anything is inserted.
            qlonglong address = 0;
            if (DbError e = requiredKey(db, QStringLiteral("Kunden"), BuiltInAddress, address))
                return e;
            if (DbError e = insertBuiltIn(
                    db, QStringLiteral("Katastralgemeinde"),
                    {{"Fahrzeit", 0}, {"Entfernung", 0}, {"LNrAnlage", address}, {"LNrAenderung", address}}))
                return e;
            qlonglong community = 0;
            // No condition is needed: this step has just created the table, so its first row is
            // the one inserted above.
            if (DbError e = requiredKey(db, QStringLiteral("Katastralgemeinde"), {}, community))
                return e;
            // Existing rows get a community at once, which the relation KgSchlaege accepts because
            // the key was read back from the table.
            return Upgrade::setAll(db, fields, {{"Kg", community}});
        }};
}

Step step118()
{
    // Analysen is a different table from the Analyse of step 110: its field Analyse refers to a
    // row there, and the parameter slots are repeated here with values of their own.
    QList<Field> fields{int16("Status"),
                        int16("Aktiv"),
                        lng("Nummer"),
                        lng("Analyse"),
                        lng("AnalyseNummer"),
                        txt("AnalyseBezeichnung", 60),
                        lng("Artikel"),
                        txt("ArtikelKuerzel", 20),
                        txt("ArtikelBezeichnung", 60),
                        lng("Lagerstelle"),
                        lng("LagerstelleNummer"),
                        txt("LagerstelleBezeichnung", 60),
                        lng("Probenehmer"),
                        txt("ProbenehmerKuerzel", 20),
                        txt("ProbenehmerBezeichnung", 60),
                        txt("DatumProbennahme", 8),
                        txt("UhrzeitProbennahme", 6),
                        lng("Untersucher"),
                        txt("UntersucherKuerzel", 20),
                        txt("UntersucherBezeichnung", 60),
                        txt("DatumUntersuchung", 8),
                        txt("UhrzeitUntersuchung", 6),
                        int8("StundenUntersuchung"),
                        int8("MinutenUntersuchung")};
    // Each slot adds four columns, 40 in total; slot 2 gives Aparameter2, AparameterNummer2,
    // AparameterBezeichnung2 and AWert2. The spelling is "Aparameter" here and "AParameter" in
    // step 110, so the names cannot be shared between the two.
    for (int i = 1; i <= 10; ++i) {
        const QString slot = QString::number(i);
        fields << longField(QStringLiteral("Aparameter") + slot) << integer(QStringLiteral("AparameterNummer") + slot)
               << text(QStringLiteral("AparameterBezeichnung") + slot, 60, false)
               << currency(QStringLiteral("AWert") + slot);
    }
    fields << noteEmptyOk() << recordStamps();
    const QString records = QStringLiteral("Analysen");
    // Go by the arguments, not by the relation names: AnalysenArtikel1 ties the field Artikel,
    // while AnalysenArtikel ties Lagerstelle to Lagerstellen. Probenehmer and Untersucher both
    // refer to Kunden, through two separate relations.
    QList<Change> changes{
        newTable("Analysen", fields, true),
        relation(QStringLiteral("AnalysenArtikel1"), QStringLiteral("Artikel"), records, QStringLiteral("Artikel")),
        relation(QStringLiteral("AnalysenArtikel"), QStringLiteral("Lagerstellen"), records,
                 QStringLiteral("Lagerstelle")),
        relation(QStringLiteral("AnalysenKunden"), QStringLiteral("Kunden"), records, QStringLiteral("Probenehmer")),
        relation(QStringLiteral("AnalysenAnalyse"), QStringLiteral("Analyse"), records, QStringLiteral("Analyse")),
        relation(QStringLiteral("AnalysenUntersucher"), QStringLiteral("Kunden"), records,
                 QStringLiteral("Untersucher"))};
    // The parameter relations are numbered 10 to 19 for the slots 1 to 10.
    for (int k = 10; k <= 19; ++k)
        changes << relation(QStringLiteral("AnalysenAnalyseparamter%1").arg(k), QStringLiteral("Analyseparameter"),
                            records, QStringLiteral("Aparameter%1").arg(k - 9));
    // There is no row pass, so the table starts without a built-in row.
    return Step{118, changes};
}

// Loads the built-in article into `StdLNrArtikel`; without one the global keeps its value.
void loadBuiltInArticle(const QSqlDatabase &db)
{
    // Steps 119 and 120 both call this themselves. A plant that has step 119 behind it begins at
    // step 120, and the global would not have been loaded by step 119 in that run.
    if (const auto article = Upgrade::firstKey(db, firstOf(QStringLiteral("Artikel"), BuiltIn)))
        g().StdLNrArtikel = *article;
}

Step step119()
{
    // The same two lists create the columns and, captured by the row pass, name the columns to
    // fill. Changing the range here therefore keeps schema and values in step.
    const QList<Field> articles = numbered(QStringLiteral("Befüllungsartikel"), 1, 10, longField);
    const QList<Field> quantities = numbered(QStringLiteral("Befüllungsmenge"), 1, 10, currency);
    const QList<Field> fields =
        QList<Field>{int16("FunkDisplayVerwenden"), int16("ComPortFunkDisplay"), int16("ComPortMischer")} + articles +
        quantities;
    return Step{119, addFields(QStringLiteral("Einstellungen"), fields),
                [articles, quantities](const QSqlDatabase &db) {
                    // Must come before `values` is built, which reads `StdLNrArtikel`. If there is
                    // no built-in article, the ten article fields receive whatever the global held
                    // before.
                    loadBuiltInArticle(db);
                    const Values values =
                        Values{{"FunkDisplayVerwenden", 0}, {"ComPortFunkDisplay", 0}, {"ComPortMischer", 0}} +
                        Upgrade::valuesOf(articles, g().StdLNrArtikel) + Upgrade::valuesOf(quantities, 0);
                    return Upgrade::setAll(db, QStringLiteral("Einstellungen"), values);
                }};
}

Step step120()
{
    return Step{
        120,
        {newTable("Sorten",
                  QList<Field>{int16("Status"), int16("Aktiv"), lng("Nummer"), txt("Bezeichnung", 50), lng("Kultur"),
                               txt("Kulturkürzel", 20), txtEmptyOk("Kulturbezeichnung", 60), noteEmptyOk()} +
                      recordStamps(),
                  true),
         relation(QStringLiteral("SortenArtikel"), QStringLiteral("Artikel"), QStringLiteral("Sorten"),
                  QStringLiteral("Kultur"))},
        [](const QSqlDatabase &db) {
            // Sets the article that becomes the Kultur of the built-in variety, so it has to
            // precede the insert. The row made here is the one step 121 looks up through
            // `BuiltIn`.
            loadBuiltInArticle(db);
            qlonglong address = 0;
            if (DbError e = requiredKey(db, QStringLiteral("Kunden"), BuiltInAddress, address))
                return e;
            // A crop that names no article of this plant is refused by the relation
            // when the step commits.
            return insertBuiltIn(db, QStringLiteral("Sorten"),
                                 {{"Kultur", g().StdLNrArtikel},
                                  {"Kulturkürzel", QStringLiteral("0")},
                                  {"Kulturbezeichnung", NotAssigned},
                                  {"LNrAnlage", address},
                                  {"LNrAenderung", address}});
        }};
}

Step step121()
{
    // Sortenummer 0 and the text repeat the Nummer and Bezeichnung that `insertBuiltIn` gave the
    // variety in step 120, so key, number and name of a position agree. The field Sorte gets no
    // relation in this step.
    return Step{121,
                addFields(QStringLiteral("VertraegeDetails"),
                          {lng("Sorte"), lng("Sortenummer"), txtEmptyOk("Sortebezeichnung", 50)}),
                Upgrade::pointAt(QStringLiteral("VertraegeDetails"), {QStringLiteral("Sorte")},
                                 firstOf(QStringLiteral("Sorten"), BuiltIn),
                                 {{"Sortenummer", 0}, {"Sortebezeichnung", NotAssigned}})};
}

QList<Step> steps()
{
    // Steps of a few lines are written inline, the others come from their functions. The list runs
    // in ascending order without a gap, and that order carries meaning: many steps read rows or
    // use tables that an earlier one has made.
    QList<Step> s;
    s << step89() << step90() << step91();
    s << Step{92,
              {newTable("Kalibrierungswerte", {lng("Kalibrierung"), money("Messwert"), money("Feuchtigkeit")}, false)}};
    // Step 93 fills FKalibrierung before step 94 places the relation on it, and step 92 has
    // created the Kalibrierungswerte that the second relation of step 94 needs.
    s << step93();
    s << Step{94,
              {relation(QStringLiteral("EinstellungenKalibrierung"), QStringLiteral("Kalibrierung"),
                        QStringLiteral("EinstellungenWaage"), QStringLiteral("FKalibrierung")),
               relation(QStringLiteral("KalibrierungWerte"), QStringLiteral("Kalibrierung"),
                        QStringLiteral("Kalibrierungswerte"), QStringLiteral("Kalibrierung"))}};
    s << Step{
        95,
        {newTable("MesswerteTM",
                  {int16("Status"), txt("Datum", 8), txt("Zeit", 6), money("Messwert"), money("Temperatur")}, false)}};
    // These three depend on what stands before them: step 97 inserts into the table made by step
    // 95, and step 98 points the weighings to the row of step 97.
    s << step96() << step97() << step98();
    s << versionOnly(
        Step{99,
             {Change::addField(QStringLiteral("EinstellungenWaage"), int16("AltMessverfahren"))},
             [](const QSqlDatabase &db) {
                 return Upgrade::setAll(db, QStringLiteral("EinstellungenWaage"), {{"AltMessverfahren", 20}});
             }});
    s << versionOnly(Step{100, {Change::addField(QStringLiteral("Betrieb1"), txtEmptyOk("UID", 20))}});
    // A Null dry matter of the moisture meter is no 0 and stays Null. A weighing whose dry matter
    // is the same 0 already is left as it is (every weighing older than the dry-matter field).
    s << versionOnly(Step{101, {}, [](const QSqlDatabase &db) {
                              // With FTM = 0, a TM of 14.5 is copied over, and a Null TM turns FTM
                              // into Null. Equal zeros of the same storage type are skipped. The
                              // `typeof` part matters because an integer 0 and a real 0.0 compare
                              // as equal; such a pair is still rewritten, so that FTM takes the
                              // type of TM.
                              const QString replaced =
                                  QStringLiteral("FTM = 0 AND NOT (TM IS FTM COLLATE BINARY AND typeof(TM) = "
                                                 "typeof(FTM))");
                              // In a jump the weighings' rebuild at its end writes the values.
                              bool atRebuild = false;
                              // If the value is taken over by the rebuild, `atRebuild` is true and
                              // `e` is no error, so returning `e` ends the step successfully
                              // without the update below. The ELSE branch is needed because the
                              // expression is evaluated for each row, also for those that keep
                              // their FTM.
                              if (DbError e = Schema::setAtRebuild(
                                      db, QStringLiteral("Wiegungen"), QStringLiteral("FTM"),
                                      QStringLiteral("CASE WHEN %1 THEN TM ELSE FTM END").arg(replaced), atRebuild);
                                  e || atRebuild)
                                  return e;
                              // Outside a jump the same condition, shared through `replaced`,
                              // selects the rows directly. Both ways have to give the same result,
                              // so a change belongs in `replaced` and not in one of them.
                              return Db::exec(db, QStringLiteral("UPDATE Wiegungen SET FTM = TM WHERE ") + replaced);
                          }});
    s << versionOnly(Step{102, {Change::addField(QStringLiteral("Bewegungen"), noteEmptyOk("Artikeltext"))}});
    s << versionOnly(Step{103, {Change::addField(QStringLiteral("Artikel"), noteEmptyOk("Artikeltext"))}});
    // The stored form of a password needs more room than the 20 characters of old.
    s << versionOnly(
        Step{104,
             {newTable("System",
                       {int16("Status"), lng("Kunde"), txt("Benutzername", 20), txt("Kennwort", 200), int16("Admin"),
                        int16("VorgängeIntern"), int16("VorgängeVerkauf"), int16("VorgängeZukauf"), int16("Stammdaten"),
                        int16("AuswertungIntern"), int16("AuswertungVerkauf"), int16("AuswertungZukauf"), note()},
                       false),
              relation(QStringLiteral("KundenSystem"), QStringLiteral("Kunden"), QStringLiteral("System"),
                       QStringLiteral("Kunde"))}});
    s << step105() << step106();
    // Works like step 101: the rebuild takes the value if it can, otherwise the update below
    // writes it. Either way Aktiv becomes 1 in all rows of Vorgänge, whatever it held before.
    s << Step{107, {}, [](const QSqlDatabase &db) {
                  bool atRebuild = false;
                  if (DbError e = Schema::setAtRebuild(db, n("Vorgänge"), QStringLiteral("Aktiv"), QStringLiteral("1"),
                                                       atRebuild);
                      e || atRebuild)
                      return e;
                  return Upgrade::setAll(db, n("Vorgänge"), {{"Aktiv", 1}});
              }};
    s << Step{108, {Change::addField(QStringLiteral("AusWiegungen"), lng("NummerLong"))}};
    s << step109() << step110();
    s << Step{111,
              {newTable("Arbeitsbereiche",
                        {int16("Status"), int16("Aktiv"), int16("Nummer"), txt("Bezeichnung", 50), note()}, true)},
              [](const QSqlDatabase &db) { return insertBuiltIn(db, QStringLiteral("Arbeitsbereiche")); }};
    // Step 112 needs the built-in rows of steps 110 and 111, and step 121 needs both the
    // VertraegeDetails of step 115 and the variety of step 120.
    s << step112() << step113() << step114() << step115() << step116() << step117() << step118() << step119()
      << step120() << step121();
    return s;
}

} // namespace

namespace Upgrade {

// The error handling of `DatenbankAnpassen3`: every failure of its steps, a field that exists
// already included, gives the general upgrade message and ends the program.
Outcome DatenbankAnpassen3Fehler(const Failure &f)
{
    return generalFailure(f);
}

} // namespace Upgrade

void registerUpgradeSteps89(Upgrade::Registry &registry)
{
    Upgrade::Stretch s;
    s.procedure = QStringLiteral("DatenbankAnpassen3");
    // `first`, `last` and the list from `steps()` describe the same range: 121 - 89 + 1 = 33
    // steps. A step appended to the list needs `last` raised with it.
    s.first = 89;
    s.last = 121;
    // Registration only builds the steps. Their row passes run later, which is why values such as
    // `Programmpfad` are read inside the passes and not while the list is put together.
    s.steps = steps();
    s.onFailure = Upgrade::DatenbankAnpassen3Fehler;
    registry.add(s);
}
