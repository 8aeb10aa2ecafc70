#pragma once

#include "feeding/feedingpause.h"

#include <QSqlDatabase>
#include <QString>

class QDateTime;

// The feeding pause on the plant's server, reached through the ODBC data source "fermodaten",
// whose definition on the computer supplies the server and the login. Each call opens its own
// connection and removes it again, so nothing is left open between the journal's timer ticks.
// Time-outs of a few seconds keep a server that does not answer (or a table another program
// keeps locked) from freezing the journal. The user is never told of a failure, but its cause
// goes to the activity log, once each time it changes, so that a refused login can be told from
// a stopped server.
class FeedingPauseSource : public FeedingPause
{
public:
    // Adds a connection under the given name and returns it, opened or not; tests give one on
    // another driver whose schema `dbo` holds the two tables.
    using Connector = std::function<QSqlDatabase(const QString &verbindungsname)>;

    // The login time-out and the query time-out.
    static constexpr int ZeitlimitSekunden = 3;

    // The data source through Qt's ODBC driver, which adds "DSN=" in front of a name without '='.
    static Connector odbc(const QString &datenquelle = QStringLiteral("fermodaten"));

    explicit FeedingPauseSource(Connector connector = odbc());

    void setzenpausierung(int command) override;
    int abfragepausierung() override;

    // The command's time text: year, DAY, month. The feeding control reads it in that order, so
    // it is intended, not the usual year-month-day.
    static QString timestamp(const QDateTime &zeit);
    // 1 when the status value reports the pause in force (256), 0 for anything else or none.
    static int freigabe(const QVariant &statuswert);

    // How long the last call's statement took once the connection stood, in milliseconds, to its
    // answer or its failure; -1 when it never got a connection. Logging in and writing the
    // activity log are not part of it.
    qint64 letzteWartezeit() const { return m_wartezeit; }

private:
    void melden(const QString &fehler);

    Connector m_connector;
    // The cause last written to the activity log; empty after a call that worked.
    QString m_gemeldet;
    qint64 m_wartezeit = -1;
};
