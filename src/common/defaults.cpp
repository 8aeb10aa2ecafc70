#include "defaults.h"

#include "plantdb.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>

namespace {

struct MasterTable
{
    const char *tabelle;
    qint64 Globals::*wert;
};

// The master tables with a built-in row; fixed names, never input.
constexpr MasterTable MasterTables[] = {
    {"Arbeitsbereiche", &Globals::StdLNrArbeitsbereiche},
    {"Analyse", &Globals::StdLNrAnalyse},
    {"Analyseparameter", &Globals::StdLNrAnalyseparameter},
    {"Artikel", &Globals::StdLNrArtikel},
    {"Kunden", &Globals::StdLNrKunden},
    {"Formulare", &Globals::StdLNrFormulare},
    {"Artikelgruppen", &Globals::StdLNrArtikelgruppen},
    {"Bankverbindungen", &Globals::StdLNrBankverbindungen},
    {"Bezirke", &Globals::StdLNrBezirke},
    {"Einheiten", &Globals::StdLNrEinheiten},
    {"Fahrzeuge", &Globals::StdLNrFahrzeuge},
    {"Gebinde", &Globals::StdLNrGebinde},
    {"Kostenstellen", &Globals::StdLNrKostenstellen},
    {"Kundengruppen", &Globals::StdLNrKundengruppen},
    {"Lagerstellen", &Globals::StdLNrLagerstellen},
    {"Länder", &Globals::StdLNrLaender},
    {"Mitarbeiter", &Globals::StdLNrMitarbeiter},
    {"Messwerte", &Globals::StdLNrMesswerte},
    {"Preislisten", &Globals::StdLNrPreislisten},
    {"Qualitätskriterien", &Globals::StdLNrQualitaetskriterien},
    {"Saisonen", &Globals::StdLNrSaisonen},
    {"Schläge", &Globals::StdLNrSchlaege},
    {"Sorten", &Globals::StdLNrSorten},
    {"Staaten", &Globals::StdLNrStaaten},
    {"Standorte", &Globals::StdLNrStandorte},
    {"Steuergruppen", &Globals::StdLNrSteuergruppen},
    {"Steuersätze", &Globals::StdLNrSteuersaetze},
    {"Touren", &Globals::StdLNrTouren},
    {"Zahlungsziele", &Globals::StdLNrZahlungsziele},
    {"Zeiträume", &Globals::StdLNrZeitraeume},
    {"Zuordnungen", &Globals::StdLNrZuordnungen},
    {"Wartungsarbeit", &Globals::StdLNrWartungsarbeit},
    {"Zapfsäulen", &Globals::StdLNrZapfsaeulen},
    {"Kalibrierung", &Globals::StdLNrKalibrierung},
};

// The key of the first row the query finds; nothing when there is none or the query fails.
std::optional<qint64> firstKey(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (Db::query(q, sql) || !q.next() || q.isNull(0))
        return std::nullopt;
    bool ok = false;
    const qint64 v = q.value(0).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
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

    for (const MasterTable &t : MasterTables) {
        const QString sql = QStringLiteral("SELECT lnummer FROM \"%1\" WHERE aktiv = -1 ORDER BY lnummer LIMIT 1")
                                .arg(QString::fromUtf8(t.tabelle));
        if (const auto key = firstKey(db, sql))
            gl.*t.wert = *key;
    }
    if (const auto key = firstKey(
            db, QStringLiteral(
                    "SELECT lnummer FROM MesswerteTM WHERE Datum = '0' AND Zeit = '0' ORDER BY lnummer LIMIT 1")))
        gl.StdLNrMesswerteTM = *key;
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
