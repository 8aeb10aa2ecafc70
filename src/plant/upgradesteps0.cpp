// Steps 0 to 41 of the upgrade chain, run by `DatenbankAnpassen1`.

#include "plant/upgrade.h"

#include "platform/db.h"

#include <QSqlQuery>

using namespace Schema;
using Upgrade::Step;

namespace {

// Key field on the parent side of the relations that steps 3, 24 and 34 write out in full. The
// look-ups spell the same name inside their SQL text, so changing it here alone would not be
// enough.
const QString Lnummer = QStringLiteral("Lnummer");

// Step 1 uses this list for two tables: Messwert21 to Messwert50, 30 currency fields with both
// bounds included.
QList<Field> measuredValues21to50()
{
    return numbered(QStringLiteral("Messwert"), 21, 50, currency);
}

using Upgrade::fill;
using Upgrade::insertRow;
using Upgrade::noRow;
using Upgrade::pointAllAt;
using Upgrade::valuesOf;

// --- steps 0 to 16 ---------------------------------------------------------------------------

Step step0()
{
    // The row pass is plain SQL rather than `fill`, because `fill` would give the year to every
    // row and this step means only the first one.
    return Step{0,
                {Change::addField(QStringLiteral("Betrieb2"), integer(QStringLiteral("Journaljahr")))},
                [](const QSqlDatabase &db) {
                    // The first row is the one with the lowest rowid. Further rows are left alone,
                    // and in an empty table the inner SELECT yields null, so nothing matches and
                    // the step still goes through.
                    return Db::exec(db, QStringLiteral("UPDATE Betrieb2 SET Journaljahr = 2006 WHERE rowid = (SELECT "
                                                       "rowid FROM Betrieb2 ORDER BY rowid LIMIT 1)"));
                }};
}

Step step1()
{
    // The same list adds the fields and later names the ones to set, so a field cannot be added
    // without also getting its 0.
    const QList<Field> fields = measuredValues21to50();
    QList<Change> changes = addFields(QStringLiteral("MesswerteStunde"), fields);
    changes << addFields(QStringLiteral("MesswerteTag"), fields);
    // The list is captured by copy: the pass runs long after step1() has returned, when a
    // reference to the local list would no longer be valid.
    return Step{1, changes, [fields](const QSqlDatabase &db) {
                    // An error on either table ends the pass at once. The step's transaction then
                    // takes back both tables, so they cannot end up with different fields.
                    for (const char *table : {"MesswerteStunde", "MesswerteTag"})
                        if (DbError e = Upgrade::setAll(db, QString::fromUtf8(table), valuesOf(fields, 0)))
                            return e;
                    return DbError{};
                }};
}

// The table starts empty. Step 3 relates it to Einheiten before step 4 inserts its first row, so
// no existing row can break the new relation.
Step step2()
{
    return Step{
        2,
        {Change::createTable(keyedTable(
            QStringLiteral("Messwerte"),
            {integer(QStringLiteral("Status")), integer(QStringLiteral("Aktiv")), integer(QStringLiteral("Nummer")),
             text(QStringLiteral("Bezeichnung"), 50), text(QStringLiteral("Kurzbezeichnung"), 10),
             longField(QStringLiteral("Farbe")), longField(QStringLiteral("Einheit")),
             integer(QStringLiteral("Summierung")), longField(QStringLiteral("Sollwert")),
             memo(QStringLiteral("Anmerkung"), false), integer(QStringLiteral("Dezimalstellen"))}))}};
}

// Inserts the row that stands for "no measured value". Step 5 points the vehicles at the first row
// of this table, so this step has to come before it.
Step step4()
{
    return Step{4, {}, [](const QSqlDatabase &db) {
                    // The second sort key settles equal numbers: of two units with nummer 1 and
                    // keys 7 and 3, the one with key 3 is taken on each run.
                    const auto unit = Upgrade::firstKey(db, QStringLiteral("SELECT Lnummer FROM Einheiten ORDER BY "
                                                                           "nummer, Lnummer LIMIT 1"));
                    // Since step 3 Einheit refers to Einheiten, so the row needs the key of an
                    // existing unit. Without one the step fails and the plant stays at version 4.
                    if (!unit)
                        return noRow(QStringLiteral("Einheiten"));
                    // Aktiv is -1 because later look-ups select active rows by exactly that value;
                    // step 20 finds its measured value with `Aktiv = -1`. The key Lnummer is not
                    // given here.
                    return insertRow(db, QStringLiteral("Messwerte"),
                                     {{"Status", 0},
                                      {"Aktiv", -1},
                                      {"Nummer", 0},
                                      {"Bezeichnung", QStringLiteral("kein Messwert")},
                                      {"Kurzbezeichnung", QStringLiteral("keinM")},
                                      {"Farbe", 16777215},
                                      {"Einheit", *unit},
                                      {"Summierung", 0},
                                      {"Sollwert", 0},
                                      {"Dezimalstellen", 1}});
                }};
}

// Gives each vehicle an existing measured value before step 6 turns the field into a reference to
// Messwerte.
Step step5()
{
    return Step{5,
                {Change::addField(QStringLiteral("Fahrzeuge"), longField(QStringLiteral("Messwert")))},
                [](const QSqlDatabase &db) {
                    // The look-up finds no row only in a plant without any measured value;
                    // the old row pass then stopped at the first vehicle.
                    const auto first = Upgrade::firstKey(
                        db, QStringLiteral("SELECT Lnummer FROM Messwerte ORDER BY Nummer, Lnummer LIMIT 1"));
                    if (!first) {
                        // `firstKey` serves as a counter here, since count(*) yields one row
                        // holding the number. With 0 vehicles there is nothing to point anywhere
                        // and the step succeeds; with 3 vehicles it fails with code 3021.
                        const auto vehicles = Upgrade::firstKey(db, QStringLiteral("SELECT count(*) FROM Fahrzeuge"));
                        return vehicles.value_or(0) > 0 ? noRow(QStringLiteral("Messwerte")) : DbError{};
                    }
                    // The value must be a real key of Messwerte. A plain 0, as other steps fill
                    // in, would break the relation of step 6 unless a row happened to have that
                    // key.
                    return Upgrade::setAll(db, QStringLiteral("Fahrzeuge"), {{"Messwert", *first}});
                }};
}

// Adds four article fields and fills all four in one pass. As the pass is a `fill`, a jump may
// hand the values over while adding the fields instead of rewriting every article.
Step step10()
{
    return Step{
        10,
        {Change::addField(QStringLiteral("Artikel"), text(QStringLiteral("BarCode"), 128)),
         Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("TankstellenArtikel"))),
         Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("VerbrauchsArtikel"))),
         Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("Zapfsaeule")))},
        fill(QStringLiteral("Artikel"),
             {{"BarCode", QString("")}, {"TankstellenArtikel", 0}, {"VerbrauchsArtikel", 0}, {"Zapfsaeule", 0}})};
}

// Creates the table only. No later step up to 41 writes a row to it or relates it to another
// table.
Step step11()
{
    return Step{11,
                {Change::createTable(keyedTable(
                    QStringLiteral("AusPreisliste"),
                    {integer(QStringLiteral("Status")), text(QStringLiteral("Kürzel"), 20),
                     text(QStringLiteral("Bezeichnung"), 60), integer(QStringLiteral("NummerE")),
                     text(QStringLiteral("BezeichnungE"), 30), text(QStringLiteral("KurzbezeichnungE"), 5),
                     text(QStringLiteral("PreislisteBez1"), 50), text(QStringLiteral("PreislisteBez2"), 50),
                     text(QStringLiteral("PreislisteBez3"), 50), currency(QStringLiteral("PreislistePreis")),
                     currency(QStringLiteral("PreislistePreis1")), currency(QStringLiteral("PreislistePreis2")),
                     currency(QStringLiteral("PreislistePreis3")), doubleField(QStringLiteral("Menge1")),
                     doubleField(QStringLiteral("Menge2")), doubleField(QStringLiteral("Menge3")),
                     integer(QStringLiteral("KommaMenge")), integer(QStringLiteral("KommaPreis"))}))}};
}

// Inserts the built-in row of Zapfsäulen. The table has no Nummer field, so `builtInRow` does not
// fit, and the row carries "0" as its Kürzel instead.
Step step14()
{
    return Step{
        14, {}, [](const QSqlDatabase &db) {
            // Step 13 has already related Artikel of this table to the articles, so the row needs
            // an existing article: the active one whose kürzel sorts first, with the lowest key
            // among equals.
            const auto article = Upgrade::firstKey(
                db, QStringLiteral("SELECT Lnummer FROM Artikel WHERE Aktiv = -1 ORDER BY kürzel, Lnummer LIMIT 1"));
            if (!article)
                return noRow(QStringLiteral("Artikel"));
            // Step 23 looks for the active row with the first kürzel. "0" sorts ahead of values
            // such as "1" or "A", which lets that look-up come out at this row.
            return insertRow(db, QStringLiteral("Zapfsäulen"),
                             {{"Status", 0},
                              {"Aktiv", -1},
                              {"Kürzel", QStringLiteral("0")},
                              {"Bezeichnung", QStringLiteral("nicht zugeordnet")},
                              {"Artikel", *article}});
        }};
}

// Builds a step that inserts one "nicht zugeordnet" row. The table must have the fields Status,
// Aktiv, Nummer and Bezeichnung. Its name is captured by copy, as the pass runs after this
// function has returned.
Step builtInRow(int number, const QString &table)
{
    return Step{
        number, {}, [table](const QSqlDatabase &db) {
            return insertRow(
                db, table,
                {{"Status", 0}, {"Aktiv", -1}, {"Nummer", 0}, {"Bezeichnung", QStringLiteral("nicht zugeordnet")}});
        }};
}

// --- steps 17 to 41 --------------------------------------------------------------------------

Step step17()
{
    // Both references are filled here because steps 18 and 19 relate them to their tables. With
    // rows in Vorgänge, a missing active vehicle or maintenance row fails the step; with Vorgänge
    // empty, `pointAt` makes no look-up and the step succeeds. Bh has no look-up of its own and
    // travels with the second pass, which saves a third one.
    return Step{17,
                {Change::addField(QStringLiteral("Vorgänge"), longField(QStringLiteral("Wartungsarbeit"))),
                 Change::addField(QStringLiteral("Vorgänge"), longField(QStringLiteral("Fahrzeug"))),
                 Change::addField(QStringLiteral("Vorgänge"), currency(QStringLiteral("Bh")))},
                Upgrade::inOrder({Upgrade::pointAt(QStringLiteral("Vorgänge"), {QStringLiteral("Wartungsarbeit")},
                                                   QStringLiteral("SELECT Lnummer FROM Wartungsarbeit WHERE Aktiv = "
                                                                  "-1 ORDER BY nummer, Lnummer LIMIT 1")),
                                  Upgrade::pointAt(QStringLiteral("Vorgänge"), {QStringLiteral("Fahrzeug")},
                                                   QStringLiteral("SELECT Lnummer FROM Fahrzeuge WHERE Aktiv = -1 "
                                                                  "ORDER BY nummer, Lnummer LIMIT 1"),
                                                   {{"Bh", 0}})})};
}

// Creates Grafiken together with its built-in row. That row must already hold valid keys in Wert1
// to Wert10, because step 21 relates all ten to Messwerte.
Step step20()
{
    return Step{
        20,
        {Change::createTable(keyedTable(
            QStringLiteral("Grafiken"),
            QList<Field>{integer(QStringLiteral("Status")), integer(QStringLiteral("Aktiv")),
                         integer(QStringLiteral("Nummer")), text(QStringLiteral("Bezeichnung"), 60)} +
                numbered(QStringLiteral("Wert"), 1, 10, longField) + QList<Field>{memo(QStringLiteral("Anmerkung"))}))},
        [](const QSqlDatabase &db) {
            const QString lookup =
                QStringLiteral("SELECT Lnummer FROM Messwerte WHERE Aktiv = -1 ORDER BY nummer, Lnummer LIMIT 1");
            const auto value = Upgrade::firstKey(db, lookup);
            // The SQL text itself is handed to `noRow`, so the error names the condition that
            // found nothing and not just a table.
            if (!value)
                return noRow(lookup);
            QList<std::pair<QString, QVariant>> row{
                {"Status", 0}, {"Aktiv", -1}, {"Nummer", 0}, {"Bezeichnung", QStringLiteral("nicht zugeordnet")}};
            // The names built here must match those that `numbered` gave the table, Wert1 to
            // Wert10. With the four values above, the row gets 14 values, and all ten references
            // hold the same key.
            for (int i = 1; i <= 10; ++i)
                row << std::pair{QStringLiteral("Wert%1").arg(i), QVariant(*value)};
            return insertRow(db, QStringLiteral("Grafiken"), row);
        }};
}

// All ten relations join the same pair of tables, so each also passes its own number, "1" to "10",
// besides the field it uses.
Step step21()
{
    QList<Change> relations;
    for (int i = 1; i <= 10; ++i)
        relations << relate(QStringLiteral("Messwerte"), QStringLiteral("Grafiken"), QStringLiteral("Wert%1").arg(i),
                            QString::number(i));
    return Step{21, relations};
}

Step step22()
{
    // Rows whose date is the number -1 or 1; the old pass deleted at most the first two.
    return Step{22, {}, [](const QSqlDatabase &db) {
                    // The first four characters equal '-1' or '1' only when the whole value is
                    // that short: '2006-05-01' gives '2006' and stays. The limit takes the lowest
                    // keys first, so of matches with keys 4, 9 and 12 the rows 4 and 9 go and 12
                    // remains.
                    return Db::exec(db, QStringLiteral("DELETE FROM MesswerteStunde WHERE Lnummer IN (SELECT Lnummer "
                                                       "FROM MesswerteStunde WHERE substr(Datum, 1, 4) IN ('-1', '1') "
                                                       "ORDER BY Lnummer LIMIT 2)"));
                }};
}

// Points the rows of Vorgänge at the first active row of Zapfsäulen, which step 14 provided, so
// that step 24 can relate the field.
Step step23()
{
    return Step{23,
                {Change::addField(QStringLiteral("Vorgänge"), longField(QStringLiteral("Zapfsäule")))},
                Upgrade::pointAt(QStringLiteral("Vorgänge"), {QStringLiteral("Zapfsäule")},
                                 QStringLiteral("SELECT Lnummer FROM Zapfsäulen WHERE Aktiv = -1 ORDER BY kürzel, "
                                                "Lnummer LIMIT 1"))};
}

Step step31()
{
    // The relations from the owners table are found by their tables; the last one listed wins.
    return Step{31, {}, [](const QSqlDatabase &db) {
                    // The names are collected for both tables before anything is dropped, so
                    // reading the relations is finished when the structure starts to change. The
                    // old relations must be gone before steps 32 and 33, which write keys of
                    // Kunden into fields that until now refer to Eigentümer.
                    QStringList names;
                    for (const char *foreign : {"Schläge", "Fahrzeuge"}) {
                        QString name;
                        for (const Relation &r : readRelations(db))
                            if (r.table == QStringLiteral("Eigentümer") && r.foreignTable == QString::fromUtf8(foreign))
                                name = r.name;
                        names << name;
                    }
                    // The first relation that cannot be dropped ends the step, and the transaction
                    // restores one dropped before it.
                    for (const QString &name : names)
                        if (DbError e = apply(db, Change::dropRelation(name)))
                            return e;
                    return DbError{};
                }};
}

// Steps 32, 33 and 36: every row of `table` refers to the built-in address in `field`.
Step toBuiltInAddress(int number, const QString &table, const QString &field, const QList<Change> &structure = {})
{
    // The structure changes run before the row pass. Step 36 relies on that: it adds the field
    // Mitarbeiter and fills it within the same step.
    return Step{number, structure, [table, field](const QSqlDatabase &db) {
                    const auto address = Upgrade::firstKey(
                        db, QStringLiteral("SELECT Lnummer FROM Kunden WHERE aktiv = -1 ORDER BY Lnummer LIMIT 1"));
                    // Without an active address the step counts as done and leaves the rows
                    // unchanged. This differs from steps 4, 14 and 20, where a look-up without a
                    // row fails the step.
                    if (!address)
                        return DbError{};
                    return Upgrade::setAll(db, table, {{field, *address}});
                }};
}

// Lists steps 17 to 41 in ascending order without a gap. The order carries meaning: a reference is
// filled first and related in a later step, and old relations go before new ones come.
QList<Step> steps17to41()
{
    QList<Step> s;
    s << step17();
    // This relation and the next can only hold because step 17 has already filled both fields with
    // existing keys.
    s << Step{18, {relate(QStringLiteral("Fahrzeuge"), QStringLiteral("Vorgänge"), QStringLiteral("Fahrzeug"))}};
    s << Step{19,
              {relate(QStringLiteral("Wartungsarbeit"), QStringLiteral("Vorgänge"), QStringLiteral("Wartungsarbeit"))}};
    s << step20() << step21() << step22() << step23();
    // The relation's name says Zapfsäule while the table is called Zapfsäulen, so a look-up by
    // name has to use this exact spelling.
    s << Step{24,
              {Change::createRelation(Relation{QStringLiteral("ZapfsäuleVorgänge"), QStringLiteral("Zapfsäulen"),
                                               Lnummer, QStringLiteral("Vorgänge"), QStringLiteral("Zapfsäule")})}};
    {
        const QString table = QStringLiteral("Einstellungen");
        s << Step{25,
                  {Change::addField(table, integer(QStringLiteral("FeroviaVerwenden"))),
                   Change::addField(table, integer(QStringLiteral("TalvikBildErstellen"))),
                   Change::addField(table, text(QStringLiteral("TalvikBildPfad"), 200))},
                  fill(table, {{"FeroviaVerwenden", 0}, {"TalvikBildErstellen", 0}, {"TalvikBildPfad", QString("")}})};
    }
    // Builds a step that adds one field and sets it to 0 in every row. The name is taken from the
    // field itself, so both parts agree. The 0 suits number fields, and all seven uses pass an
    // integer or a currency field.
    const auto oneField = [](int number, const char *table, const Field &f) {
        const QString tbl = QString::fromUtf8(table);
        return Step{number, {Change::addField(tbl, f)}, fill(tbl, {{f.name, 0}})};
    };
    s << oneField(26, "Schläge", currency(QStringLiteral("Fahrzeit")));
    s << oneField(27, "Artikel", currency(QStringLiteral("TM")));
    s << oneField(28, "Bewegungen", currency(QStringLiteral("TM")));
    s << oneField(29, "Artikel", integer(QStringLiteral("Zusatzkomponente")));
    s << oneField(30, "Wiegungen", currency(QStringLiteral("TM")));
    // Has to stay ahead of steps 32 to 34, which move the owner from Eigentümer to Kunden: drop
    // the old relations, replace the keys, then relate anew.
    s << step31();
    s << toBuiltInAddress(32, QStringLiteral("Schläge"), QStringLiteral("Eigentümer"));
    s << toBuiltInAddress(33, QStringLiteral("Fahrzeuge"), QStringLiteral("Eigentümer"));
    // Closes the move begun in step 31. From here on Eigentümer in both tables refers to Kunden,
    // which is why steps 32 and 33 had to replace the old keys first.
    s << Step{34,
              {Change::createRelation(Relation{QStringLiteral("KundenSchläge"), QStringLiteral("Kunden"), Lnummer,
                                               QStringLiteral("Schläge"), QStringLiteral("Eigentümer")}),
               Change::createRelation(Relation{QStringLiteral("KundenFahrzeuge"), QStringLiteral("Kunden"), Lnummer,
                                               QStringLiteral("Fahrzeuge"), QStringLiteral("Eigentümer")})}};
    s << oneField(35, "Kunden", integer(QStringLiteral("ZuordnungEigentuemer")));
    // The only use that passes a structure change, because the field does not exist yet. No step
    // up to 41 relates it to Kunden.
    s << toBuiltInAddress(36, QStringLiteral("Fahrzeuge"), QStringLiteral("Mitarbeiter"),
                          {Change::addField(QStringLiteral("Fahrzeuge"), integer(QStringLiteral("Mitarbeiter")))});
    {
        // Three groups of ten make 30 fields. They share one list because all of them start with
        // 0.
        const QList<Field> f = numbered(QStringLiteral("FarbeMesswert"), 1, 10, longField) +
                               numbered(QStringLiteral("Sollwert"), 1, 10, integer) +
                               numbered(QStringLiteral("FarbeSollwert"), 1, 10, longField);
        s << Step{37, addFields(QStringLiteral("Grafiken"), f), fill(QStringLiteral("Grafiken"), valuesOf(f, 0))};
    }
    {
        // The groups are kept apart because each starts with a different value, whereas `all`
        // serves only to add them: 10 + 10 + 10 + 2 = 32 fields.
        const QList<Field> articles = numbered(QStringLiteral("Artikel"), 1, 10, longField);
        const QList<Field> colours = numbered(QStringLiteral("FarbeArtikel"), 1, 10, longField);
        const QList<Field> dry = numbered(QStringLiteral("TM"), 1, 10, integer);
        const QList<Field> all = articles + colours + dry +
                                 QList<Field>{integer(QStringLiteral("SummeTM")), longField(QStringLiteral("FarbeTM"))};
        // The row pass copies the lists it uses, since these locals are gone by the time the step
        // runs.
        s << Step{38, addFields(QStringLiteral("Grafiken"), all), [=](const QSqlDatabase &db) {
                      const auto article = Upgrade::firstKey(
                          db, QStringLiteral("SELECT Lnummer FROM Artikel WHERE aktiv = -1 ORDER BY Lnummer LIMIT 1"));
                      // With no active article the step still succeeds, but none of the 32 fields
                      // is set, not even those whose value does not depend on the article.
                      if (!article)
                          return DbError{};
                      // If the article found has key 12, a row gets Artikel1 to Artikel10 = 12,
                      // FarbeArtikel1 to FarbeArtikel10 = 255 and TM1 to TM10 = 0.
                      auto values = valuesOf(articles, *article) + valuesOf(colours, 255) + valuesOf(dry, 0);
                      values << std::pair{QStringLiteral("SummeTM"), QVariant(0)}
                             << std::pair{QStringLiteral("FarbeTM"), QVariant(255)};
                      // A single call writes all 32 values, which keeps to the rule that a row
                      // pass writes each field of a row at most once.
                      return Upgrade::setAll(db, QStringLiteral("Grafiken"), values);
                  }};
    }
    s << Step{39,
              {Change::addField(QStringLiteral("Grafiken"), integer(QStringLiteral("Perioden"))),
               Change::addField(QStringLiteral("Grafiken"), integer(QStringLiteral("SummeFM"))),
               Change::addField(QStringLiteral("Grafiken"), longField(QStringLiteral("FarbeFM")))},
              fill(QStringLiteral("Grafiken"), {{"Perioden", 0}, {"SummeFM", 0}, {"FarbeFM", 255}})};
    s << Step{40,
              {Change::addField(QStringLiteral("Fahrzeuge"), currency(QStringLiteral("FixKostenh"))),
               Change::addField(QStringLiteral("Fahrzeuge"), currency(QStringLiteral("VariableKostenh")))},
              fill(QStringLiteral("Fahrzeuge"), {{"FixKostenh", 0}, {"VariableKostenh", 0}})};
    s << oneField(41, "Kunden", currency(QStringLiteral("Kosten")));
    return s;
}

// Puts the whole stretch together in ascending order. Tables come before the relations and rows
// that need them, so moving a step means checking which later ones look up its rows or refer to
// its table.
QList<Step> steps()
{
    QList<Step> s;
    s << step0() << step1() << step2();
    // Related while Messwerte is still empty; from here on a row in it needs a valid unit, which
    // step 4 looks up.
    s << Step{3,
              {Change::createRelation(Relation{QStringLiteral("EinheitenMesswerte"), QStringLiteral("Einheiten"),
                                               Lnummer, QStringLiteral("Messwerte"), QStringLiteral("Einheit")})}};
    s << step4() << step5();
    // Comes after step 5, which has filled Messwert in the vehicles with an existing key.
    s << Step{6, {relate(QStringLiteral("Messwerte"), QStringLiteral("Fahrzeuge"), QStringLiteral("Messwert"))}};
    {
        // Four text fields that start with the same value, so one list serves both the adding and
        // the filling.
        const QList<Field> f{text(QStringLiteral("TNummer"), 5), text(QStringLiteral("TBezeichnung"), 50),
                             text(QStringLiteral("TPin"), 10), text(QStringLiteral("TKey"), 10)};
        s << Step{7, addFields(QStringLiteral("Fahrzeuge"), f),
                  fill(QStringLiteral("Fahrzeuge"), valuesOf(f, QString("")))};
    }
    s << Step{8,
              {Change::addField(QStringLiteral("Einstellungen"), integer(QStringLiteral("BioVorluxVerwenden")))},
              fill(QStringLiteral("Einstellungen"), {{"BioVorluxVerwenden", 0}})};
    s << Step{9,
              {Change::addField(QStringLiteral("Einstellungen"), integer(QStringLiteral("ComPortTalvik"))),
               Change::addField(QStringLiteral("Einstellungen"), integer(QStringLiteral("TalvikVerwenden")))},
              fill(QStringLiteral("Einstellungen"), {{"ComPortTalvik", 0}, {"TalvikVerwenden", 0}})};
    s << step10() << step11();
    s << Step{
        12,
        {Change::createTable(keyedTable(QStringLiteral("Zapfsäulen"),
                                        {integer(QStringLiteral("Status")), integer(QStringLiteral("Aktiv")),
                                         text(QStringLiteral("Kürzel"), 20), text(QStringLiteral("Bezeichnung"), 60),
                                         longField(QStringLiteral("Artikel")), memo(QStringLiteral("Anmerkung"))}))}};
    // Added before the table has rows. It is the reason why step 14 cannot insert its row without
    // an article.
    s << Step{13, {relate(QStringLiteral("Artikel"), QStringLiteral("Zapfsäulen"), QStringLiteral("Artikel"))}};
    s << step14();
    s << Step{
        15,
        {Change::createTable(keyedTable(QStringLiteral("Wartungsarbeit"),
                                        {integer(QStringLiteral("Status")), integer(QStringLiteral("Aktiv")),
                                         integer(QStringLiteral("Nummer")), text(QStringLiteral("Bezeichnung"), 60),
                                         memo(QStringLiteral("Anmerkung"))}))}};
    // Must run before step 17, whose first look-up needs an active row in Wartungsarbeit as soon
    // as Vorgänge has rows.
    s << builtInRow(16, QStringLiteral("Wartungsarbeit"));
    // Appends 25 steps to the 17 above, 42 in all, numbered 0 to 41.
    s << steps17to41();
    return s;
}

} // namespace

// The generated calls find this function by its name, whose number is the stretch's first step and
// matches the file name. Renaming one without the other breaks the registration.
void registerUpgradeSteps0(Upgrade::Registry &registry)
{
    Upgrade::Stretch s;
    s.procedure = QStringLiteral("DatenbankAnpassen1");
    // Both bounds are inclusive and must agree with the numbers in `steps()`. After step 41 the
    // plant is at version 42, where the next stretch takes over.
    s.first = 0;
    s.last = 41;
    s.steps = steps();
    // Replaces the general handling, which ends the program on every failure. With this one a
    // field that exists already only stops the chain, and the plant opens at the version it
    // reached.
    s.onFailure = Upgrade::firstStretchFailure;
    registry.add(s);
}
