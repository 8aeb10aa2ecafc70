#pragma once

#include "feeding/feedingpause.h"

#include <QSqlDatabase>
#include <QString>

class QDateTime;

// The feeding pause on the plant's server, reached through the ODBC data source "fermodaten",
// whose definition on the computer supplies the server and the login. Each call opens its own
// connection and removes it again, so nothing is left open between the journal's timer ticks.
// Time-outs of a few seconds keep a server that does not answer from freezing the journal.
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

    void setzenpausierung(int befehl) override;
    int abfragepausierung() override;

    // The command's time text: year, DAY, month. The feeding control reads it in that order, so
    // it is intended, not the usual year-month-day.
    static QString zeitstempel(const QDateTime &zeit);
    // 1 when the status value reports the pause in force (256), 0 for anything else or none.
    static int freigabe(const QVariant &statuswert);

private:
    Connector m_connector;
};
