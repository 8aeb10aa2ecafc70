#pragma once

#include "platform/currency.h"
#include "platform/sqlfilter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

// The weighing side of the invoicing window: which weighings a period offers, and the one
// condition over `Wiegungen` that the weighing list and the invoicing run share. Every key,
// date and bound is a bound value. Shows nothing: a failed build is a missing result, and the
// window shows its one message for it. Database failures are thrown as DbError.
namespace WiegungenFiltern {

// The seven selection lists, in the order they are filled and filtered.
enum Liste { Artikel, Kunde, Schlag, Zuordnung, Lagerstelle, Fahrzeug, Fahrer, ListenAnzahl };

struct Eintrag
{
    QString text;
    qint64 schluessel = 0;

    bool operator==(const Eintrag &) const = default;
};

// What one list holds and which of its keys are selected.
struct Auswahlliste
{
    int eintraege = 0;
    QList<qint64> gewaehlt;
};

// The window's selection as the filter reads it.
struct Auswahl
{
    QString datumVon; // yyyymmdd
    QString datumBis;
    Currency tmVon;
    Currency tmBis;
    bool ein = false;
    bool aus = false;
    // Tare modes 0 to 3 (`Leergewichtverwenden`).
    std::array<bool, 4> art{false, true, true, false};
    std::array<Auswahlliste, ListenAnzahl> listen;
};

// What the weighings of a period refer to: the entries of the lists, the preset dry-matter range
// and directions.
struct PeriodEntries
{
    std::array<QVector<Eintrag>, ListenAnzahl> listen;
    Currency tmVon;
    Currency tmBis;
    bool ein = false;
    bool aus = false;
};

// The entries that the period's weighings of tare mode 1 or 2 refer to, each list in its master
// table's order; the addresses of the role that `journalArt` needs (none for another kind). The
// range is the lowest and highest `TM` of those weighings, the lower end 0 when one has none.
PeriodEntries periodEntries(const QSqlDatabase &db, const QString &von, const QString &bis, int journalArt);

// The date of the earliest weighing of any tare mode, or nothing.
std::optional<QString> ersteWiegung(const QSqlDatabase &db);

// The first free number of the kind's number range: the highest plus 1, or 1.
double belegnummerVorschlag(const QSqlDatabase &db, int art);

// The condition over `Wiegungen`: nothing when no direction is ticked or a list with entries has
// none selected, and then no query is ever run. The print's condition also leaves out weighings
// of the built-in article and narrows to the selected addresses (the run takes those apart).
std::optional<SqlFilter> bedingung(const QSqlDatabase &db, const Auswahl &a, bool druck);

// The rows of the weighing list: every weighing with its article, address, field, storage place,
// assignment, vehicles and unit. Left joins: a reference without its row keeps the weighing.
QString druckAbfrage(const QSqlDatabase &db);

// The direction setting that tells "Ein" from "Aus"; nothing when it is empty.
std::optional<int> richtungLinks(const QSqlDatabase &db);

// The addresses to invoice, in the order of the weighings' address short codes: nothing when no
// address is selected, no weighing passes or more than `MaxAddresses` addresses would be needed.
constexpr int MaxAddresses = 100;
std::optional<QList<qint64>> adressen(const QSqlDatabase &db, const SqlFilter &filter, const Auswahl &a);

} // namespace WiegungenFiltern
