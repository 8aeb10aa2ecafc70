// Steps 0 to 41 of the upgrade chain, run by `DatenbankAnpassen1`.

#include "plant/upgrade.h"

#include "platform/db.h"

#include <QSqlQuery>

using namespace Schema;
using Upgrade::Step;

namespace {

const QString Lnummer = QStringLiteral("Lnummer");

// A field as the steps add it: text fields take the zero-length text where the step says so.
Field t(const QString &name, int size, bool allowZeroLength = true)
{
    return text(name, size, allowZeroLength);
}

QList<Field> numbered(const QString &prefix, int from, int to, Field (*make)(const QString &))
{
    QList<Field> out;
    for (int i = from; i <= to; ++i)
        out << make(prefix + QString::number(i));
    return out;
}

QList<std::pair<QString, QVariant>> valuesOf(const QList<Field> &fields, const QVariant &v)
{
    QList<std::pair<QString, QVariant>> out;
    for (const Field &f : fields)
        out << std::pair{f.name, v};
    return out;
}

Upgrade::RowPass fill(const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    return [table, values](const QSqlDatabase &db) { return Upgrade::setAll(db, table, values); };
}

DbError noRow(const QString &what)
{
    return DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz (%1)").arg(what));
}

DbError insertRow(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    QStringList cols, marks;
    QVariantList bound;
    for (const auto &[f, v] : values) {
        cols << quoted(f);
        marks << QStringLiteral("?");
        bound << v;
    }
    return Db::exec(db,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quoted(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    bound);
}

// A catalogue table as the steps create it: the key, then the fields, then the key index.
Table catalogue(const QString &name, const QList<Field> &fields)
{
    return keyedTable(name, fields);
}

const QString CurrencyZero = QStringLiteral("0");

QList<Field> measuredValues21to50()
{
    return numbered(QStringLiteral("Messwert"), 21, 50, currency);
}

// --- steps 0 to 16 ---------------------------------------------------------------------------

Step step0()
{
    return Step{0,
                {Change::addField(QStringLiteral("Betrieb2"), integer(QStringLiteral("Journaljahr")))},
                [](const QSqlDatabase &db) {
                    return Db::exec(db, QStringLiteral("UPDATE Betrieb2 SET Journaljahr = 2006 WHERE rowid = (SELECT "
                                                       "rowid FROM Betrieb2 ORDER BY rowid LIMIT 1)"));
                }};
}

Step step1()
{
    const QList<Field> fields = measuredValues21to50();
    QList<Change> changes = addFields(QStringLiteral("MesswerteStunde"), fields);
    changes << addFields(QStringLiteral("MesswerteTag"), fields);
    return Step{1, changes, [fields](const QSqlDatabase &db) {
                    for (const char *table : {"MesswerteStunde", "MesswerteTag"})
                        if (DbError e = Upgrade::setAll(db, QString::fromUtf8(table), valuesOf(fields, 0)))
                            return e;
                    return DbError{};
                }};
}

Step step2()
{
    return Step{
        2,
        {Change::createTable(catalogue(QStringLiteral("Messwerte"),
                                       {integer(QStringLiteral("Status")), integer(QStringLiteral("Aktiv")),
                                        integer(QStringLiteral("Nummer")), t(QStringLiteral("Bezeichnung"), 50),
                                        t(QStringLiteral("Kurzbezeichnung"), 10), longField(QStringLiteral("Farbe")),
                                        longField(QStringLiteral("Einheit")), integer(QStringLiteral("Summierung")),
                                        longField(QStringLiteral("Sollwert")), memo(QStringLiteral("Anmerkung"), false),
                                        integer(QStringLiteral("Dezimalstellen"))}))}};
}

Step step4()
{
    return Step{4, {}, [](const QSqlDatabase &db) {
                    const auto unit = Upgrade::firstKey(db, QStringLiteral("SELECT Lnummer FROM Einheiten ORDER BY "
                                                                           "nummer, Lnummer LIMIT 1"));
                    if (!unit)
                        return noRow(QStringLiteral("Einheiten"));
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
                        const auto vehicles = Upgrade::firstKey(db, QStringLiteral("SELECT count(*) FROM Fahrzeuge"));
                        return vehicles.value_or(0) > 0 ? noRow(QStringLiteral("Messwerte")) : DbError{};
                    }
                    return Upgrade::setAll(db, QStringLiteral("Fahrzeuge"), {{"Messwert", *first}});
                }};
}

Step step10()
{
    return Step{
        10,
        {Change::addField(QStringLiteral("Artikel"), t(QStringLiteral("BarCode"), 128)),
         Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("TankstellenArtikel"))),
         Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("VerbrauchsArtikel"))),
         Change::addField(QStringLiteral("Artikel"), integer(QStringLiteral("Zapfsaeule")))},
        fill(QStringLiteral("Artikel"),
             {{"BarCode", QString("")}, {"TankstellenArtikel", 0}, {"VerbrauchsArtikel", 0}, {"Zapfsaeule", 0}})};
}

Step step11()
{
    return Step{11,
                {Change::createTable(catalogue(
                    QStringLiteral("AusPreisliste"),
                    {integer(QStringLiteral("Status")), t(QStringLiteral("Kürzel"), 20),
                     t(QStringLiteral("Bezeichnung"), 60), integer(QStringLiteral("NummerE")),
                     t(QStringLiteral("BezeichnungE"), 30), t(QStringLiteral("KurzbezeichnungE"), 5),
                     t(QStringLiteral("PreislisteBez1"), 50), t(QStringLiteral("PreislisteBez2"), 50),
                     t(QStringLiteral("PreislisteBez3"), 50), currency(QStringLiteral("PreislistePreis")),
                     currency(QStringLiteral("PreislistePreis1")), currency(QStringLiteral("PreislistePreis2")),
                     currency(QStringLiteral("PreislistePreis3")), doubleField(QStringLiteral("Menge1")),
                     doubleField(QStringLiteral("Menge2")), doubleField(QStringLiteral("Menge3")),
                     integer(QStringLiteral("KommaMenge")), integer(QStringLiteral("KommaPreis"))}))}};
}

Step step14()
{
    return Step{
        14, {}, [](const QSqlDatabase &db) {
            const auto article = Upgrade::firstKey(
                db, QStringLiteral("SELECT Lnummer FROM Artikel WHERE Aktiv = -1 ORDER BY kürzel, Lnummer LIMIT 1"));
            if (!article)
                return noRow(QStringLiteral("Artikel"));
            return insertRow(db, QStringLiteral("Zapfsäulen"),
                             {{"Status", 0},
                              {"Aktiv", -1},
                              {"Kürzel", QStringLiteral("0")},
                              {"Bezeichnung", QStringLiteral("nicht zugeordnet")},
                              {"Artikel", *article}});
        }};
}

Step builtInRow(int number, const QString &table)
{
    return Step{
        number, {}, [table](const QSqlDatabase &db) {
            return insertRow(
                db, table,
                {{"Status", 0}, {"Aktiv", -1}, {"Nummer", 0}, {"Bezeichnung", QStringLiteral("nicht zugeordnet")}});
        }};
}

QList<Step> steps()
{
    QList<Step> s;
    s << step0() << step1() << step2();
    s << Step{3,
              {Change::createRelation(Relation{QStringLiteral("EinheitenMesswerte"), QStringLiteral("Einheiten"),
                                               Lnummer, QStringLiteral("Messwerte"), QStringLiteral("Einheit")})}};
    s << step4() << step5();
    s << Step{6, {relate(QStringLiteral("Messwerte"), QStringLiteral("Fahrzeuge"), QStringLiteral("Messwert"))}};
    {
        const QList<Field> f{t(QStringLiteral("TNummer"), 5), t(QStringLiteral("TBezeichnung"), 50),
                             t(QStringLiteral("TPin"), 10), t(QStringLiteral("TKey"), 10)};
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
        {Change::createTable(catalogue(QStringLiteral("Zapfsäulen"),
                                       {integer(QStringLiteral("Status")), integer(QStringLiteral("Aktiv")),
                                        t(QStringLiteral("Kürzel"), 20), t(QStringLiteral("Bezeichnung"), 60),
                                        longField(QStringLiteral("Artikel")), memo(QStringLiteral("Anmerkung"))}))}};
    s << Step{13, {relate(QStringLiteral("Artikel"), QStringLiteral("Zapfsäulen"), QStringLiteral("Artikel"))}};
    s << step14();
    s << Step{15,
              {Change::createTable(catalogue(QStringLiteral("Wartungsarbeit"),
                                             {integer(QStringLiteral("Status")), integer(QStringLiteral("Aktiv")),
                                              integer(QStringLiteral("Nummer")), t(QStringLiteral("Bezeichnung"), 60),
                                              memo(QStringLiteral("Anmerkung"))}))}};
    s << builtInRow(16, QStringLiteral("Wartungsarbeit"));
    return s;
}

} // namespace

void registerUpgradeSteps0(Upgrade::Registry &registry)
{
    Upgrade::Stretch s;
    s.procedure = QStringLiteral("DatenbankAnpassen1");
    s.first = 0;
    s.last = 41;
    s.steps = steps();
    s.onFailure = Upgrade::firstStretchFailure;
    registry.add(s);
}
