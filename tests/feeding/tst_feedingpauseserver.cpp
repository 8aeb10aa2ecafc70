// The feeding pause through ODBC against a real PostgreSQL server with the schema `dbo`, and against
// one that never answers, in a process of its own: the ODBC driver manager keeps what it read of
// the DSN files for the life of the process, so a test without the data source would hide these.
#include "support/postgresserver.h"

#include "feeding/feedingpausesource.h"
#include "platform/clock.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

class tst_feedingpauseserver : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dsn;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dsn.isValid());
        qputenv("ODBCSYSINI", QFile::encodeName(m_dsn.path()));
        qputenv("ODBCINI", QFile::encodeName(m_dsn.filePath(QStringLiteral("odbc.ini"))));
        Clock::set(QDateTime(QDate(2026, 3, 5), QTime(8, 4, 9)));
    }
    void cleanupTestCase() { Clock::reset(); }

    // The command row as the server stores it, the newest status row by a date-time column, and a
    // stopped server that answers "not released" without a wait.
    void postgresql()
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            QSKIP("Qt's ODBC driver (libqt6sql6-odbc) is not installed");
        PostgresServer pg(QStringLiteral("fermodaten"), m_dsn.path());
        if (!pg.fehlt.isEmpty())
            QSKIP(qPrintable(pg.fehlt));
        {
            QSqlDatabase db = FeedingPauseSource::odbc()(QStringLiteral("pg-schema"));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            for (const char *s : {"CREATE SCHEMA dbo",
                                  "CREATE TABLE dbo.BFLLNG_CMD (lnummer serial PRIMARY KEY, timestamp varchar(19), "
                                  "EINBRINGUNGBFLLNG_AKTDEAKT_VAL0 smallint)",
                                  "CREATE TABLE dbo.BFLLNG_STAT (timestamp timestamp, EINBRINGUNGBFLLNG_AKTIV_VAL0 "
                                  "smallint)"})
                QVERIFY2(q.exec(QLatin1String(s)), qPrintable(q.lastError().text()));

            FeedingPauseSource quelle;
            QCOMPARE(quelle.abfragepausierung(), 0);
            quelle.setzenpausierung(FeedingPause::PauseAn);
            QVERIFY(q.exec(QStringLiteral("SELECT lnummer, timestamp, EINBRINGUNGBFLLNG_AKTDEAKT_VAL0 FROM "
                                          "dbo.BFLLNG_CMD")));
            QVERIFY(q.next());
            QCOMPARE(q.value(1).toString(), QStringLiteral("2026-05-03 08:04:09"));
            QCOMPARE(q.value(2).toInt(), FeedingPause::PauseAn);
            QVERIFY(!q.next());

            QVERIFY(q.exec(QStringLiteral("INSERT INTO dbo.BFLLNG_STAT VALUES ('2026-03-05 08:05:00', 256), "
                                          "('2026-03-05 07:00:00', 0), ('2026-02-28 23:00:00', 0)")));
            QCOMPARE(quelle.abfragepausierung(), 1);
            QVERIFY(q.exec(QStringLiteral("INSERT INTO dbo.BFLLNG_STAT VALUES ('2026-03-05 08:06:00', 257)")));
            QCOMPARE(quelle.abfragepausierung(), 0);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pg-schema"));

        pg.stoppen();
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(FeedingPauseSource().abfragepausierung(), 0);
        QVERIFY2(uhr.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(uhr.elapsed())));
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    }

    // A server that takes the connection but never answers (a socket that listens and never
    // accepts): the login gives up after its time-out and the query reads as not released.
    void stummerServer()
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            QSKIP("Qt's ODBC driver (libqt6sql6-odbc) is not installed");
        const int horcher = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(horcher >= 0);
        const auto schliessen = qScopeGuard([horcher] { ::close(horcher); });
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t laenge = sizeof a;
        QVERIFY(::bind(horcher, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0);
        QVERIFY(::listen(horcher, 4) == 0);
        QVERIFY(::getsockname(horcher, reinterpret_cast<sockaddr *>(&a), &laenge) == 0);
        // A data source of its own: the driver manager keeps what it read of the other one.
        if (PostgresServer::dsnSchreiben(m_dsn.path(), QStringLiteral("stumm"), ntohs(a.sin_port)).isEmpty())
            QSKIP("no PostgreSQL ODBC driver (psqlodbcw.so)");
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(FeedingPauseSource(FeedingPauseSource::odbc(QStringLiteral("stumm"))).abfragepausierung(), 0);
        QVERIFY2(uhr.elapsed() < (FeedingPauseSource::ZeitlimitSekunden + 2) * 1000,
                 qPrintable(QStringLiteral("%1 ms").arg(uhr.elapsed())));
    }
};

QTEST_GUILESS_MAIN(tst_feedingpauseserver)
#include "tst_feedingpauseserver.moc"
