#include "defaults.h"

#include "plantdb.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

struct MasterTable
{
    const char *tabelle;
    qint64 BuiltInRows::*wert;
};

// The master tables with a built-in row; fixed names, never input.
constexpr MasterTable MasterTables[] = {
    {"Arbeitsbereiche", &BuiltInRows::StdLNrArbeitsbereiche},
    {"Analyse", &BuiltInRows::StdLNrAnalyse},
    {"Analyseparameter", &BuiltInRows::StdLNrAnalyseparameter},
    {"Artikel", &BuiltInRows::StdLNrArtikel},
    {"Kunden", &BuiltInRows::StdLNrKunden},
    {"Formulare", &BuiltInRows::StdLNrFormulare},
    {"Artikelgruppen", &BuiltInRows::StdLNrArtikelgruppen},
    {"Bankverbindungen", &BuiltInRows::StdLNrBankverbindungen},
    {"Bezirke", &BuiltInRows::StdLNrBezirke},
    {"Einheiten", &BuiltInRows::StdLNrEinheiten},
    {"Fahrzeuge", &BuiltInRows::StdLNrFahrzeuge},
    {"Gebinde", &BuiltInRows::StdLNrGebinde},
    {"Kostenstellen", &BuiltInRows::StdLNrKostenstellen},
    {"Kundengruppen", &BuiltInRows::StdLNrKundengruppen},
    {"Lagerstellen", &BuiltInRows::StdLNrLagerstellen},
    {"Länder", &BuiltInRows::StdLNrLaender},
    {"Mitarbeiter", &BuiltInRows::StdLNrMitarbeiter},
    {"Messwerte", &BuiltInRows::StdLNrMesswerte},
    {"Preislisten", &BuiltInRows::StdLNrPreislisten},
    {"Qualitätskriterien", &BuiltInRows::StdLNrQualitaetskriterien},
    {"Saisonen", &BuiltInRows::StdLNrSaisonen},
    {"Schläge", &BuiltInRows::StdLNrSchlaege},
    {"Sorten", &BuiltInRows::StdLNrSorten},
    {"Staaten", &BuiltInRows::StdLNrStaaten},
    {"Standorte", &BuiltInRows::StdLNrStandorte},
    {"Steuergruppen", &BuiltInRows::StdLNrSteuergruppen},
    {"Steuersätze", &BuiltInRows::StdLNrSteuersaetze},
    {"Touren", &BuiltInRows::StdLNrTouren},
    {"Zahlungsziele", &BuiltInRows::StdLNrZahlungsziele},
    {"Zeiträume", &BuiltInRows::StdLNrZeitraeume},
    {"Zuordnungen", &BuiltInRows::StdLNrZuordnungen},
    {"Wartungsarbeit", &BuiltInRows::StdLNrWartungsarbeit},
    {"Zapfsäulen", &BuiltInRows::StdLNrZapfsaeulen},
    {"Kalibrierung", &BuiltInRows::StdLNrKalibrierung},
};

// The statement that finds the built-in row of a master table.
QString builtInRowSql(const char *tabelle)
{
    return QStringLiteral("SELECT lnummer FROM \"%1\" WHERE aktiv = -1 ORDER BY lnummer LIMIT 1")
        .arg(QString::fromUtf8(tabelle));
}

const char *const BuiltInMeasurementSql =
    "SELECT lnummer FROM MesswerteTM WHERE Datum = '0' AND Zeit = '0' ORDER BY lnummer LIMIT 1";

// One statement of a column for each master table's built-in row, in the order of
// MasterTables, and the built-in measurement's after them where asked for.
QString builtInRowsSql(bool mitMessung)
{
    QStringList teile;
    for (const MasterTable &t : MasterTables)
        teile << u'(' + builtInRowSql(t.tabelle) + u')';
    if (mitMessung)
        teile << u'(' + QString::fromLatin1(BuiltInMeasurementSql) + u')';
    return QStringLiteral("SELECT ") + teile.join(QStringLiteral(", "));
}

// A key read as a value: nothing for NULL or what is no number.
std::optional<qint64> keyOf(const QVariant &v)
{
    bool ok = false;
    const qint64 key = v.toLongLong(&ok);
    return !v.isNull() && ok ? std::optional<qint64>(key) : std::nullopt;
}

// The key of the first row the query finds; nothing when there is none or the query fails.
std::optional<qint64> firstKey(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (Db::query(q, sql) || !q.next())
        return std::nullopt;
    return keyOf(q.value(0));
}

// Documents whose date begins with a year; an empty or damaged date must not make a year list
// start at year 0. The range on the first character implies the pattern and lets the date index
// find the first and the last such date without reading the table.
const char *const WithYear = "Datum1 >= '1' AND Datum1 < ':' AND Datum1 GLOB '[1-9][0-9][0-9][0-9]*'";

// The year of the first (or last) dated document into `year`, left empty when there is none;
// false when the query fails.
bool calendarYear(const QSqlDatabase &db, const char *order, std::optional<int> &year)
{
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT Datum1 FROM \"Vorgänge\" WHERE %1 ORDER BY Datum1 %2 LIMIT 1")
                            .arg(QLatin1String(WithYear), QLatin1String(order));
    if (Db::query(q, sql))
        return false;
    if (q.next())
        year = q.value(0).toString().left(4).toInt();
    return true;
}

} // namespace

void StandardwerteLaden()
{
    Globals &gl = g();
    DbError error;
    const QSqlDatabase db = PlantDb::plantDatabase(&error);
    if (error)
        return;

    if (std::optional<int> erstes; calendarYear(db, "ASC", erstes)) {
        if (!erstes) {
            gl.ErstesJahr = Clock::today().year();
            gl.LetztesJahr = gl.ErstesJahr + 1;
        } else {
            gl.ErstesJahr = *erstes;
            if (std::optional<int> letztes; calendarYear(db, "DESC", letztes) && letztes)
                gl.LetztesJahr = *letztes + 1;
        }
    }

    // Every window that opens a plant's lists asks for these: one statement, kept prepared, reads
    // them all. Where it fails (a table an old plant lacks) each is read on its own.
    static const QString alle = builtInRowsSql(true);
    const auto uebernehmen = [](const QVariant &v, qint64 &ziel) {
        if (const auto key = keyOf(v))
            ziel = *key;
    };
    const DbError gemeinsam = Db::queryKept(db, alle, {}, [&](QSqlQuery &q) {
        if (!q.next())
            return;
        int i = 0;
        for (const MasterTable &t : MasterTables)
            uebernehmen(q.value(i++), gl.*t.wert);
        uebernehmen(q.value(i), gl.StdLNrMesswerteTM);
    });
    if (!gemeinsam)
        return;
    for (const MasterTable &t : MasterTables) {
        if (const auto key = firstKey(db, builtInRowSql(t.tabelle)))
            gl.*t.wert = *key;
    }
    if (const auto key = firstKey(db, QString::fromLatin1(BuiltInMeasurementSql)))
        gl.StdLNrMesswerteTM = *key;
}

BuiltInRows readBuiltInRows(const QSqlDatabase &db)
{
    // One statement for all of them, kept prepared on the connection: a store reads them at every
    // save.
    static const QString sql = builtInRowsSql(false);
    BuiltInRows r;
    if (const DbError e = Db::queryKept(db, sql, {}, [&r](QSqlQuery &q) {
            if (!q.next())
                return;
            int i = 0;
            for (const MasterTable &t : MasterTables)
                r.*t.wert = q.value(i++).toLongLong();
        }))
        throw e;
    return r;
}

void ResetDefaults()
{
    Globals &gl = g();
    for (const MasterTable &t : MasterTables)
        gl.*t.wert = 0;
    gl.StdLNrMesswerteTM = 0;
    gl.ErstesJahr = 0;
    gl.LetztesJahr = 0;
}
