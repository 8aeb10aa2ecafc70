// Steps 122 to 135 of the upgrade chain, run by `DatenbankAnpassen4`: the last stretch, after
// which a plant has the current structure (version 136).

#include "plant/upgrade.h"

#include "platform/db.h"

#include <QSqlQuery>

using namespace Schema;
using Upgrade::Step;

namespace {

using Upgrade::Values;

// The empty text is allowed unless a caller passes false. With false, Null is the only way for the
// field to hold no value, as for the dates and times of `stamps`.
Field t(const QString &name, int size, bool allowZeroLength = true)
{
    return text(name, size, allowZeroLength);
}

using Upgrade::fill;
using Upgrade::noRow;

// Where `firstKey` yields no value the count reads as 0. Step 130 then treats the table like an
// empty one and adds no slot.
qlonglong rowCount(const QSqlDatabase &db, const QString &table)
{
    return Upgrade::firstKey(db, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table))).value_or(0);
}

// The record stamps that the tables made from step 114 on carry.
QList<Field> stamps()
{
    // The dates take eight characters and the times six, and these four texts refuse the empty
    // text. A row entered without stamps must therefore leave them out, as the INSERT of step 131
    // does, rather than pass ''.
    return {longField(QStringLiteral("LNrAnlage")),        t(QStringLiteral("DatumAnlage"), 8, false),
            t(QStringLiteral("UhrzeitAnlage"), 6, false),  longField(QStringLiteral("LNrAenderung")),
            t(QStringLiteral("DatumAenderung"), 8, false), t(QStringLiteral("UhrzeitAenderung"), 6, false)};
}

// Step 122 adds this one list to two tables, so both get the same names and widths. A field added
// here also needs an entry in that step's `empty`, or existing rows keep no value for it. 34 and
// 11 characters are the longest IBAN and BIC.
QList<Field> bankFields()
{
    return {t(QStringLiteral("Bank"), 30), t(QStringLiteral("BLZ"), 10), t(QStringLiteral("Kontonummer"), 15),
            t(QStringLiteral("BIC"), 11), t(QStringLiteral("IBAN"), 34)};
}

// A `Step` takes its number, the structure changes and then the row pass, which can write the new
// fields because they exist by then. Changes that have to wait for the row pass would go into a
// fourth member, as in step 81.
Step step122()
{
    QList<Change> structure = addFields(QStringLiteral("Kunden"), bankFields());
    structure << addFields(QStringLiteral("Adressen"), bankFields());
    // The keys differ from the field names in case, which works because SQLite ignores the case of
    // column names. It does so for ASCII letters only: an umlaut, as in `Schlüsselcode` of step
    // 126, has to be spelt in the same case as the field.
    const Values empty{{"bank", QString("")},
                       {"blz", QString("")},
                       {"kontonummer", QString("")},
                       {"bic", QString("")},
                       {"iban", QString("")}};
    // The values are captured by copy because the pass runs long after this function has returned.
    // A reference would dangle.
    return Step{122, structure, [empty](const QSqlDatabase &db) {
                    if (DbError e = Upgrade::setAll(db, QStringLiteral("Kunden"), empty))
                        return e;
                    return Upgrade::setAll(db, QStringLiteral("Adressen"), empty);
                }};
}

Step step123()
{
    // The braces need their type written out, since a bare braced list cannot be the left operand
    // of `+`.
    const QList<Field> fields = QList<Field>{integer(QStringLiteral("Status")),
                                             longField(QStringLiteral("Mitarbeiter")),
                                             t(QStringLiteral("MitarbeiterKürzel"), 20, false),
                                             t(QStringLiteral("MitarbeiterNamenszeile"), 60),
                                             longField(QStringLiteral("Arbeitsbereich")),
                                             integer(QStringLiteral("ArbeitsbereichNummer")),
                                             t(QStringLiteral("ArbeitsbereichBezeichnung"), 50),
                                             t(QStringLiteral("Datum"), 8),
                                             t(QStringLiteral("UhrzeitVon"), 6),
                                             t(QStringLiteral("UhrzeitBis"), 6),
                                             t(QStringLiteral("Arbeitszeit"), 6, false),
                                             byte(QStringLiteral("manuell")),
                                             memo(QStringLiteral("Anmerkung"))} +
                                stamps();
    // The table comes first because both relations name it. `Mitarbeiter` refers to a row of
    // `Kunden`: employees are kept among the addresses. There is no row pass, as the new table
    // starts empty.
    return Step{123,
                {Change::createTable(keyedTable(QStringLiteral("Arbeitszeit"), fields)),
                 Change::createRelation(Relation{QStringLiteral("KundeArbeitszeit"), QStringLiteral("Kunden"),
                                                 QStringLiteral("Lnummer"), QStringLiteral("Arbeitszeit"),
                                                 QStringLiteral("Mitarbeiter")}),
                 Change::createRelation(Relation{QStringLiteral("ArbeitsbereichArbeitszeit"),
                                                 QStringLiteral("Arbeitsbereiche"), QStringLiteral("Lnummer"),
                                                 QStringLiteral("Arbeitszeit"), QStringLiteral("Arbeitsbereich")})}};
}

Step step128()
{
    return Step{
        128,
        {Change::addField(QStringLiteral("Fahrzeuge"), longField(QStringLiteral("Anhänger1"))),
         Change::addField(QStringLiteral("Fahrzeuge"), longField(QStringLiteral("Anhänger2")))},
        [](const QSqlDatabase &db) {
            // Every vehicle gets the first vehicle by number, whatever its activity: in a
            // plant numbered from its built-in row that is "no trailer".
            const auto first =
                Upgrade::firstKey(db, QStringLiteral("SELECT Lnummer FROM Fahrzeuge ORDER BY nummer, Lnummer LIMIT 1"));
            // `*first` may be read only when there is a key. Without one the step succeeds and
            // writes nothing, unlike step 131, where a missing built-in row is a failure.
            if (!first)
                return DbError{};
            // The vehicle found is set in its own row too. With vehicles of number 0 (key 7) and
            // number 3 (key 2), both rows get 7 in both fields: the number decides, and the key
            // only settles ties.
            return Upgrade::setAll(db, QStringLiteral("Fahrzeuge"), {{"Anhänger1", *first}, {"Anhänger2", *first}});
        }};
}

// `step130` copies this object when the steps are built, so the registration must not run before
// this file's static objects are constructed.
const QString WeighingTicket = QStringLiteral("Vorgänge_Wiegungen_Formular");

Step step130()
{
    return Step{130,
                {Change::addField(QStringLiteral("Wiegungen"), t(QStringLiteral("FormularName"), 255, false)),
                 Change::addField(QStringLiteral("Wiegungen"), byte(QStringLiteral("Kopien")))},
                // The weighings' values, then the slot: the two touch different tables.
                Upgrade::inOrder({fill(QStringLiteral("Wiegungen"), {{"FormularName", WeighingTicket}, {"Kopien", 1}}),
                                  [](const QSqlDatabase &db) {
                                      // Only the number of slots is looked at, as the old step did: a table
                                      // with 1 to 25 slots gets slot 26, an empty or a full one nothing.
                                      const qlonglong slotCount = rowCount(db, QStringLiteral("Einstellungformulare"));
                                      // Step 78 numbered the slots 1 to n by position. If they are
                                      // still as it left them, 25 slots are continued by 26
                                      // without a gap, while 20 slots leave 21 to 25 unused.
                                      if (slotCount > 0 && slotCount < 26)
                                          return Db::exec(
                                              db,
                                              QStringLiteral("INSERT INTO Einstellungformulare (nummer, "
                                                             "formular, Kopien, Drucker) VALUES (26, 0, 1, ?)"),
                                              {WeighingTicket});
                                      // An empty `DbError` means success. It is written out
                                      // because the lambda's return type is deduced, and a plain
                                      // `{}` would not compile.
                                      return DbError{};
                                  }})};
}

Step step131()
{
    // The seven presets hold keys: they are declared as keys, never as amounts.
    const QList<Field> fields =
        QList<Field>{integer(QStringLiteral("Status")),      integer(QStringLiteral("Aktiv")),
                     integer(QStringLiteral("Nummer")),      t(QStringLiteral("Bezeichnung"), 30),
                     memo(QStringLiteral("Anmerkung")),      integer(QStringLiteral("Taste")),
                     longField(QStringLiteral("Fahrzeug1")), longField(QStringLiteral("Fahrzeug2")),
                     longField(QStringLiteral("Fahrzeug3")), longField(QStringLiteral("Artikel")),
                     longField(QStringLiteral("Adresse")),   longField(QStringLiteral("Schlag")),
                     longField(QStringLiteral("Zuordnung")), integer(QStringLiteral("Leergewichtverwenden"))} +
        stamps();
    return Step{131, {Change::createTable(keyedTable(QStringLiteral("Sender"), fields))}, [](const QSqlDatabase &db) {
                    // The presets of the built-in row are the built-in rows of the tables they name; the
                    // first one the engine yields where a table holds more than one.
                    QVariantList keys;
                    // The order of this list fixes the positions in `keys` that the INSERT below
                    // relies on. Adding or moving a table means changing the indexes there as
                    // well.
                    for (const char *table : {"Fahrzeuge", "Artikel", "Kunden", "Schläge", "Zuordnungen"}) {
                        const QString name = QString::fromUtf8(table);
                        const auto key = Upgrade::firstKey(
                            db, QStringLiteral("SELECT Lnummer FROM %1 WHERE aktiv = -1 ORDER BY Lnummer LIMIT 1")
                                    .arg(quoted(name)));
                        // A table without an active built-in row fails the whole step, with a
                        // message naming that table. Going on would leave `keys` too short for the
                        // indexes below.
                        if (!key)
                            return noRow(name);
                        // The presets are keys, declared and stored as keys, so that they join with the
                        // keys they name and no reader scales them as amounts.
                        keys << *key;
                    }
                    // Five keys fill seven places, since the vehicle's key serves all three
                    // vehicle fields. Keys 1, 4, 2, 9, 3 are bound as 1, 1, 1, 4, 2, 9, 3.
                    // `Adresse` takes the key from `Kunden`. `Lnummer` is left out, so SQLite
                    // assigns it.
                    return Db::exec(
                        db,
                        QStringLiteral("INSERT INTO Sender (status, Aktiv, nummer, bezeichnung, Anmerkung, taste, "
                                       "Fahrzeug1, Fahrzeug2, Fahrzeug3, artikel, Adresse, Schlag, zuordnung, "
                                       "Leergewichtverwenden) VALUES (0, -1, 0, 'nicht zugeordnet', '', 0, "
                                       "?, ?, ?, ?, ?, ?, ?, 0)"),
                        {keys[0], keys[0], keys[0], keys[1], keys[2], keys[3], keys[4]});
                }};
}

// The steps are appended in the order of their numbers, one for each number from 122 to 135. This
// has to agree with the first and last step given at registration.
QList<Step> steps()
{
    QList<Step> s;
    s << step122() << step123();
    {
        const QString table = QStringLiteral("Einstellungen");
        s << Step{
            124,
            {Change::addField(table, integer(QStringLiteral("MagnetschlossVerwenden"))),
             Change::addField(table, integer(QStringLiteral("MagnetschlossVerwendenb"))),
             Change::addField(table, integer(QStringLiteral("ComPortMagnetschloss")))},
            fill(table, {{"magnetschlossverwenden", 0}, {"magnetschlossverwendenb", 0}, {"Comportmagnetschloss", 0}})};
        s << Step{125,
                  {Change::addField(table, integer(QStringLiteral("Magnetschlossdauer")))},
                  fill(table, {{"Magnetschlossdauer", 5}})};
    }
    s << Step{126,
              {Change::addField(QStringLiteral("Kunden"), t(QStringLiteral("Schlüsselcode"), 20))},
              fill(QStringLiteral("Kunden"), {{"Schlüsselcode", QString("")}})};
    s << Step{127,
              {Change::addField(QStringLiteral("Wiegungen"), integer(QStringLiteral("Vertragslieferung")))},
              fill(QStringLiteral("Wiegungen"), {{"vertragslieferung", 0}})};
    s << step128();
    // Existing vehicles all get the same fixed stamp, 1 January 2000 at 00:00:00, written as year,
    // month, day and as six digits to fill the fields' widths.
    s << Step{129,
              {Change::addField(QStringLiteral("Fahrzeuge"), t(QStringLiteral("Eigengewichtdatum"), 8)),
               Change::addField(QStringLiteral("Fahrzeuge"), t(QStringLiteral("Eigengewichtuhrzeit"), 6))},
              fill(QStringLiteral("Fahrzeuge"), {{"Eigengewichtdatum", QStringLiteral("20000101")},
                                                 {"Eigengewichtuhrzeit", QStringLiteral("000000")}})};
    s << step130() << step131();
    s << Step{132,
              {Change::addField(QStringLiteral("Sorten"), t(QStringLiteral("Züchter"), 30))},
              fill(QStringLiteral("Sorten"), {{"züchter", QString("")}})};
    // Steps 133 to 135 store the structure version only.
    s << Step{133,
              {Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("ArtikelTM")))},
              fill(QStringLiteral("Artikel"), {{"artikeltm", 1}}),
              {},
              false};
    // The empty fourth member stands for the changes after the row pass. There are none, but it
    // must be written so that the `false` of the fifth member can follow.
    s << Step{134,
              {Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("Fix1"))),
               Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("Fix2"))),
               Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("Fix3")))},
              fill(QStringLiteral("Artikel"), {{"Fix1", 1}, {"Fix2", 1}, {"Fix3", 1}}),
              {},
              false};
    s << Step{135,
              {Change::addField(QStringLiteral("Wiegungen"), longField(QStringLiteral("Leerverwiegung")))},
              fill(QStringLiteral("Wiegungen"), {{"Leerverwiegung", 0}}),
              {},
              false};
    return s;
}

} // namespace

// Only describes the stretch: building the steps creates lists and lambdas, and no database is
// touched until a row pass is called with one.
void registerUpgradeSteps122(Upgrade::Registry &registry)
{
    // `merged` stays empty, so no row passes are combined here as those of steps 49, 54 and 61 are
    // in the stretch from step 42.
    Upgrade::Stretch s;
    s.procedure = QStringLiteral("DatenbankAnpassen4");
    // Step n takes a plant from version n to n + 1. A plant at version 133 still needs steps 133,
    // 134 and 135 and ends at 136.
    s.first = 122;
    s.last = 135;
    s.steps = steps();
    // The failure report of this stretch is the general upgrade message, naming the file and
    // the version the step was to reach; the program then ends. The failed step is undone, so
    // the next opening tries it again from the same version.
    s.onFailure = Upgrade::generalFailure;
    registry.add(s);
}
