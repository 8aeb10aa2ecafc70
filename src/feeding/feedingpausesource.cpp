#include "feeding/feedingpausesource.h"

#include "common/protokoll.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <atomic>
#include <optional>

#ifdef FERMO_HAVE_ODBC
#include <sqlext.h>
#endif

namespace {

// The journal's timers and a test may both ask at once; each call keeps a name of its own.
QString newConnectionName()
{
    static std::atomic<int> zaehler{0};
    return QStringLiteral("fermo-feedingpause-%1").arg(++zaehler);
}

// The driver's own text of an error, on one line. It is what tells the causes apart (a login the
// server refused, a server that is not running): the driver reports every failed connection under
// one number, and its texts come in the server's and the computer's language.
QString driverText(const QSqlError &e)
{
    return e.text().simplified();
}

// Runs `arbeit` on a connection of its own and removes the connection again, whether or not it
// opened. `arbeit` gives the error of its statement, none when it ran. The user is told nothing
// (the run waits or asks again on the next tick); the cause goes to `fehler`, empty when it all
// worked. A step that failed only after the time-out is told as such, whatever the driver says.
// `wartezeit` is how long the statement took on the open connection, -1 when none ran.
template <class Arbeit>
void withConnection(const FeedingPauseSource::Connector &connector, QString &fehler, qint64 &wartezeit, Arbeit arbeit)
{
    wartezeit = -1;
    const QString name = newConnectionName();
    const auto zuSpaet = [](const QElapsedTimer &uhr) {
        return uhr.elapsed() >= FeedingPauseSource::ZeitlimitSekunden * 1000 - 100;
    };
    const QString zeitlimit = QStringLiteral("keine Antwort des Servers innerhalb von %1 Sekunden")
                                  .arg(FeedingPauseSource::ZeitlimitSekunden);
    try {
        QSqlDatabase db = connector(name);
        QElapsedTimer uhr;
        uhr.start();
        if (!db.isValid()) {
            fehler = QStringLiteral("kein Datenbanktreiber");
        } else if (!db.isOpen() && !db.open()) {
            fehler = QStringLiteral("keine Verbindung (%1): %2")
                         .arg(zuSpaet(uhr) ? zeitlimit : QStringLiteral("abgelehnt"), driverText(db.lastError()));
        } else {
            uhr.restart();
            const std::optional<QSqlError> e = arbeit(db);
            wartezeit = uhr.elapsed();
            fehler = !e ? QString()
                        : QStringLiteral("Abfrage gescheitert (%1): %2")
                              .arg(zuSpaet(uhr) ? zeitlimit : QStringLiteral("abgelehnt"), driverText(*e));
        }
        db.close();
    } catch (const std::exception &e) {
        fehler = QString::fromLocal8Bit(e.what());
    } catch (...) {
        fehler = QStringLiteral("unbekannter Fehler");
    }
    QSqlDatabase::removeDatabase(name);
}

// A query on the ODBC driver gives up after the time-out; `eineZeile` asks the driver for no
// more than the first row, so that a long status table never crosses the wire. The attributes go
// to the driver manager on the statement's handle (Qt hands it out as a void*); other drivers
// (the tests' stand-in) have no such handle and read the first row alone anyway.
void limitStatement([[maybe_unused]] const QSqlDatabase &db, [[maybe_unused]] const QSqlQuery &q,
                    [[maybe_unused]] bool eineZeile)
{
#ifdef FERMO_HAVE_ODBC
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (db.driverName() != QLatin1String("QODBC") || !h.isValid() || h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return;
    SQLHANDLE stmt = *static_cast<const SQLHANDLE *>(h.constData());
    if (!stmt)
        return;
    SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(FeedingPauseSource::ZeitlimitSekunden)), 0);
    if (eineZeile)
        SQLSetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(1)), 0);
#endif
}

} // namespace

FeedingPauseSource::FeedingPauseSource(Connector connector) : m_connector(std::move(connector)) {}

FeedingPauseSource::Connector FeedingPauseSource::odbc(const QString &datenquelle)
{
    return [datenquelle](const QString &verbindungsname) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), verbindungsname);
        db.setDatabaseName(datenquelle);
        db.setConnectOptions(
            QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(ZeitlimitSekunden));
        return db;
    };
}

QString FeedingPauseSource::timestamp(const QDateTime &zeit)
{
    return zeit.toString(QStringLiteral("yyyy-dd-MM HH:mm:ss"));
}

int FeedingPauseSource::freigabe(const QVariant &statuswert)
{
    bool zahl = false;
    const int wert = statuswert.isNull() ? 0 : statuswert.toInt(&zahl);
    return zahl && wert == PauseAn ? 1 : 0;
}

void FeedingPauseSource::melden(const QString &fehler)
{
    // Once per cause, not every two seconds while a run waits; a success ends the cause.
    if (!fehler.isEmpty() && fehler != m_gemeldet)
        ProtokollSchreiben(QStringLiteral("Fütterungspause (Datenquelle des Servers): ") + fehler);
    m_gemeldet = fehler;
}

void FeedingPauseSource::setzenpausierung(int command)
{
    QString fehler;
    withConnection(m_connector, fehler, m_wartezeit, [command](const QSqlDatabase &db) -> std::optional<QSqlError> {
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("INSERT INTO dbo.BFLLNG_CMD (timestamp, EINBRINGUNGBFLLNG_AKTDEAKT_VAL0) "
                                      "VALUES (?, ?)")))
            return q.lastError();
        limitStatement(db, q, false);
        q.addBindValue(timestamp(Clock::now()));
        q.addBindValue(command);
        if (!q.exec())
            return q.lastError();
        return std::nullopt;
    });
    melden(fehler);
}

int FeedingPauseSource::abfragepausierung()
{
    int ergebnis = 0;
    QString fehler;
    withConnection(m_connector, fehler, m_wartezeit, [&ergebnis](const QSqlDatabase &db) -> std::optional<QSqlError> {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The feeding control writes `timestamp` of its status rows; it is taken to be a date-time
        // column, so that the newest row sorts first. Were it text in the commands' year-day-month
        // form, the order would put the day before the month. A row without a time has no place
        // in that order and never counts as the newest.
        if (!q.prepare(QStringLiteral("SELECT EINBRINGUNGBFLLNG_AKTIV_VAL0 FROM dbo.BFLLNG_STAT "
                                      "WHERE timestamp IS NOT NULL ORDER BY timestamp DESC")))
            return q.lastError();
        limitStatement(db, q, true);
        if (!q.exec())
            return q.lastError();
        if (q.next())
            ergebnis = freigabe(q.value(0));
        return std::nullopt;
    });
    melden(fehler);
    return ergebnis;
}
