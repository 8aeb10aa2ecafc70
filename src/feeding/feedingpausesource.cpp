#include "feeding/feedingpausesource.h"

#include "platform/clock.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>

#include <atomic>

#ifdef FERMO_HAVE_ODBC
#include <sqlext.h>
#endif

namespace {

// The journal's timers and a test may both ask at once; each call keeps a name of its own.
QString neuerVerbindungsname()
{
    static std::atomic<int> zaehler{0};
    return QStringLiteral("fermo-feedingpause-%1").arg(++zaehler);
}

// Runs `arbeit` on a connection of its own and removes the connection again, whether or not it
// opened. Nothing is reported: the run waits or asks again on the next tick.
template <class Arbeit> void mitVerbindung(const FeedingPauseSource::Connector &connector, Arbeit arbeit)
{
    const QString name = neuerVerbindungsname();
    try {
        QSqlDatabase db = connector(name);
        if (db.isValid() && (db.isOpen() || db.open()))
            arbeit(db);
        db.close();
    } catch (...) {
    }
    QSqlDatabase::removeDatabase(name);
}

// A query on the ODBC driver gives up after the time-out; `eineZeile` asks the driver for no
// more than the first row, so that a long status table never crosses the wire. Other drivers
// (the tests' stand-in) have no statement handle to set; they read the first row alone anyway.
void anweisungBegrenzen([[maybe_unused]] const QSqlQuery &q, [[maybe_unused]] bool eineZeile)
{
#ifdef FERMO_HAVE_ODBC
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "SQLHANDLE") != 0)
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

QString FeedingPauseSource::zeitstempel(const QDateTime &zeit)
{
    return zeit.toString(QStringLiteral("yyyy-dd-MM HH:mm:ss"));
}

int FeedingPauseSource::freigabe(const QVariant &statuswert)
{
    bool zahl = false;
    const int wert = statuswert.isNull() ? 0 : statuswert.toInt(&zahl);
    return zahl && wert == PauseAn ? 1 : 0;
}

void FeedingPauseSource::setzenpausierung(int befehl)
{
    mitVerbindung(m_connector, [befehl](const QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral("INSERT INTO dbo.BFLLNG_CMD (timestamp, EINBRINGUNGBFLLNG_AKTDEAKT_VAL0) "
                                      "VALUES (?, ?)")))
            return;
        anweisungBegrenzen(q, false);
        q.addBindValue(zeitstempel(Clock::now()));
        q.addBindValue(befehl);
        q.exec();
    });
}

int FeedingPauseSource::abfragepausierung()
{
    int ergebnis = 0;
    mitVerbindung(m_connector, [&ergebnis](const QSqlDatabase &db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The feeding control writes `timestamp` of its status rows; it is taken to be a date-time
        // column, so that the newest row sorts first. Were it text in the commands' year-day-month
        // form, the order would put the day before the month. A row without a time has no place
        // in that order and never counts as the newest.
        if (!q.prepare(QStringLiteral("SELECT EINBRINGUNGBFLLNG_AKTIV_VAL0 FROM dbo.BFLLNG_STAT "
                                      "WHERE timestamp IS NOT NULL ORDER BY timestamp DESC")))
            return;
        anweisungBegrenzen(q, true);
        if (q.exec() && q.next())
            ergebnis = freigabe(q.value(0));
    });
    return ergebnis;
}
