/*
 * Fills the defaults in g() from the open database: a key for each master table and the range of
 * years the documents cover. Loading writes a global only when its query yields a value, and
 * otherwise leaves the one already there. The reset sets the same globals to 0, so running it
 * between two databases keeps keys of the first from surviving where the second has no matching
 * row. Both loops walk Stammtabellen, which ties each table name to its global.
 */
#include "standardwerte.h"

#include "betrieb.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>

namespace {

// Pairs a table name with a pointer to a member of Globals, so that one loop can write a different
// field for each table through gl.*t.wert.
struct MasterTable
{
    const char *tabelle;
    qint64 Globals::*wert;
};

// The master tables with a built-in row; fixed names, never input.
constexpr MasterTable Stammtabellen[] = {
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
std::optional<qint64> ersterSchluessel(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    // Db::query returns an error, so a true value here means failure. A failed query, no row and a
    // Null key all give the same answer, and the caller keeps its old value.
    if (Db::query(q, sql) || !q.next() || q.isNull(0))
        return std::nullopt;
    bool ok = false;
    const qint64 v = q.value(0).toLongLong(&ok);
    // A key that cannot be read as a whole number counts as not found rather than as 0.
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Documents whose date begins with a year; an empty or damaged date must not make a year list
// start at year 0.
const char *const MitJahr = "Datum1 GLOB '[1-9][0-9][0-9][0-9]*'";

// The first or last document year, by `order` "ASC" or "DESC". Datum1 sorts as text, which puts
// the years in order because the filter admits only values that begin with four digits.
std::optional<int> jahr(const QSqlDatabase &db, const char *order)
{
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT Datum1 FROM \"Vorgänge\" WHERE %1 ORDER BY Datum1 %2 LIMIT 1")
                            .arg(QLatin1String(MitJahr), QLatin1String(order));
    if (Db::query(q, sql) || !q.next())
        return std::nullopt;
    bool ok = false;
    const int y = q.value(0).toString().left(4).toInt(&ok);
    // Only the first four characters count: "20230415" gives 2023.
    return ok ? std::optional<int>(y) : std::nullopt;
}

} // namespace

void StandardwerteLaden()
{
    Globals &gl = g();
    DbError error;
    const QSqlDatabase db = Betrieb::datenbank(&error);
    // Without a database every global stays as it was, and the caller is not told.
    if (error)
        return;

    QSqlQuery probe(db);
    // When the count itself fails, both years are left alone; the keys below are still tried.
    if (!Db::query(probe, QStringLiteral("SELECT COUNT(*) FROM \"Vorgänge\" WHERE %1").arg(QLatin1String(MitJahr))) &&
        probe.next()) {
        // No dated document yet: the range is this year and the next, for example 2024 and 2025.
        if (probe.value(0).toLongLong() == 0) {
            gl.ErstesJahr = Clock::today().year();
            gl.LetztesJahr = gl.ErstesJahr + 1;
        } else {
            if (const auto erstes = jahr(db, "ASC"))
                gl.ErstesJahr = *erstes;
            // LetztesJahr lies one year past the newest document: documents from 2019 to 2023 give
            // 2019 and 2024.
            if (const auto letztes = jahr(db, "DESC"))
                gl.LetztesJahr = *letztes + 1;
        }
    }

    for (const MasterTable &t : Stammtabellen) {
        // The lowest key wins when several rows have aktiv = -1, so the result does not depend on
        // the order of storage. The names are UTF-8 literals, as some hold umlauts.
        const QString sql = QStringLiteral("SELECT lnummer FROM \"%1\" WHERE aktiv = -1 ORDER BY lnummer LIMIT 1")
                                .arg(QString::fromUtf8(t.tabelle));
        if (const auto key = ersterSchluessel(db, sql))
            gl.*t.wert = *key;
    }
    // This table is not in Stammtabellen because its row is found by Datum and Zeit of '0' instead
    // of by aktiv.
    if (const auto key = ersterSchluessel(
            db, QStringLiteral(
                    "SELECT lnummer FROM MesswerteTM WHERE Datum = '0' AND Zeit = '0' ORDER BY lnummer LIMIT 1")))
        gl.StdLNrMesswerteTM = *key;
}

void StandardwerteZuruecksetzen()
{
    Globals &gl = g();
    for (const MasterTable &t : Stammtabellen)
        gl.*t.wert = 0;
    // Set apart from the loop, as in loading; a global loaded outside the table needs its own line
    // here too.
    gl.StdLNrMesswerteTM = 0;
    gl.ErstesJahr = 0;
    gl.LetztesJahr = 0;
}
