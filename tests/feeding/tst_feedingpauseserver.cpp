// The feeding pause through ODBC against a real PostgreSQL server with the schema `dbo`, and against
// one that never answers, in a process of its own: the ODBC driver manager keeps what it read of
// the DSN files for the life of the process, so a test without the data source would hide these.
#include "support/postgresserver.h"
#include "support/testenvironment.h"

#include "feeding/feedingpausesource.h"
#include "platform/clock.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

const char *const Schema[] = {
    "CREATE SCHEMA dbo",
    "CREATE TABLE dbo.BFLLNG_CMD (lnummer serial PRIMARY KEY, timestamp varchar(19), EINBRINGUNGBFLLNG_AKTDEAKT_VAL0 "
    "smallint)",
    "CREATE TABLE dbo.BFLLNG_STAT (timestamp timestamp, EINBRINGUNGBFLLNG_AKTIV_VAL0 smallint)"};

} // namespace

class tst_feedingpauseserver : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dsn;
    std::unique_ptr<TestEnvironment> m_env;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dsn.isValid());
        qputenv("ODBCSYSINI", QFile::encodeName(m_dsn.path()));
        qputenv("ODBCINI", QFile::encodeName(m_dsn.filePath(QStringLiteral("odbc.ini"))));
        QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")),
                 "Qt's ODBC driver (libqt6sql6-odbc, scripts/setup) is not installed");
    }
    void cleanupTestCase() { Clock::reset(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        Clock::set(QDateTime(QDate(2026, 3, 5), QTime(8, 4, 9)));
    }
    void cleanup() { m_env.reset(); }

    // The command row as the server stores it, the newest status row by a date-time column, and a
    // stopped server that answers "not released" without a wait.
    void postgresql()
    {
        PostgresServer pg(QStringLiteral("fermodaten"), m_dsn.path());
        QVERIFY2(pg.fehlt.isEmpty(), qPrintable(pg.fehlt));
        {
            QSqlDatabase db = FeedingPauseSource::odbc()(QStringLiteral("pg-schema"));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            for (const char *s : Schema)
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
        QVERIFY2(!PostgresServer::dsnSchreiben(m_dsn.path(), QStringLiteral("stumm"), ntohs(a.sin_port)).isEmpty(),
                 "no PostgreSQL ODBC driver (odbc-postgresql, scripts/setup)");
        QElapsedTimer uhr;
        uhr.start();
        QCOMPARE(FeedingPauseSource(FeedingPauseSource::odbc(QStringLiteral("stumm"))).abfragepausierung(), 0);
        QVERIFY2(uhr.elapsed() < (FeedingPauseSource::ZeitlimitSekunden + 2) * 1000,
                 qPrintable(QStringLiteral("%1 ms").arg(uhr.elapsed())));
        const QStringList log = TestEnvironment::activityLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).contains(QStringLiteral("keine Verbindung (keine Antwort des Servers innerhalb von 3")),
                 qPrintable(log.at(0)));
    }

    // Another program holds both tables locked: each call gives up after the query time-out
    // instead of holding the journal for as long as the server likes. The query reads as not
    // released, the command is lost whole, and the activity log says why.
    void gesperrteTabellen()
    {
        PostgresServer pg(QStringLiteral("gesperrt"), m_dsn.path());
        QVERIFY2(pg.fehlt.isEmpty(), qPrintable(pg.fehlt));
        const FeedingPauseSource::Connector server = FeedingPauseSource::odbc(pg.verbindungstext());
        {
            QSqlDatabase sperre = server(QStringLiteral("pg-sperre"));
            QVERIFY2(sperre.open(), qPrintable(sperre.lastError().text()));
            QSqlQuery q(sperre);
            for (const char *s : Schema)
                QVERIFY2(q.exec(QLatin1String(s)), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO dbo.BFLLNG_STAT VALUES ('2026-03-05 08:05:00', 256)")));
            QVERIFY(sperre.transaction());
            QVERIFY2(q.exec(QStringLiteral("LOCK TABLE dbo.BFLLNG_STAT, dbo.BFLLNG_CMD IN ACCESS EXCLUSIVE MODE")),
                     qPrintable(q.lastError().text()));

            // The wait on the lock, as the source timed it: logging in and writing the activity
            // log take a varying share of the whole call on a busy computer, and each is bounded
            // (or tested) on its own. The statement waits out its time-out and gives up soon after.
            FeedingPauseSource quelle(server);
            const auto gewartet = [&quelle] {
                const qint64 ms = quelle.letzteWartezeit();
                const qint64 limit = FeedingPauseSource::ZeitlimitSekunden * 1000;
                return ms >= limit - 100 && ms < limit + 500 ? QString() : QStringLiteral("%1 ms").arg(ms);
            };
            QCOMPARE(quelle.abfragepausierung(), 0);
            QCOMPARE(gewartet(), QString());
            quelle.setzenpausierung(FeedingPause::PauseAn);
            QCOMPARE(gewartet(), QString());
            // The second failure of the same cause adds no line.
            quelle.abfragepausierung();

            QVERIFY(sperre.rollback());
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM dbo.BFLLNG_CMD")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            QCOMPARE(quelle.abfragepausierung(), 1);
            sperre.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pg-sperre"));
        const QStringList log = TestEnvironment::activityLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).contains(QStringLiteral("Abfrage gescheitert (keine Antwort des Servers innerhalb von 3 "
                                                   "Sekunden)")),
                 qPrintable(log.at(0)));
    }

    // A login the server refuses and a server that is not running both read as not released,
    // and the activity log tells them apart by the driver's text (the server runs in the C
    // locale here), without the password.
    void anmeldungOderServer()
    {
        PostgresServer pg(QStringLiteral("anmeldung"), m_dsn.path(), QStringLiteral("Kx7geheim"));
        QVERIFY2(pg.fehlt.isEmpty(), qPrintable(pg.fehlt));
        QCOMPARE(FeedingPauseSource(FeedingPauseSource::odbc(pg.verbindungstext(QStringLiteral("Zq9irrtum"))))
                     .abfragepausierung(),
                 0);
        QStringList log = TestEnvironment::activityLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.at(0).contains(QStringLiteral("keine Verbindung (abgelehnt)")), qPrintable(log.at(0)));
        QVERIFY2(log.at(0).contains(QStringLiteral("password authentication failed")), qPrintable(log.at(0)));
        pg.stoppen();
        QCOMPARE(FeedingPauseSource(FeedingPauseSource::odbc(pg.verbindungstext())).abfragepausierung(), 0);
        log = TestEnvironment::activityLog();
        QCOMPARE(log.size(), 2);
        QVERIFY2(log.at(1).contains(QStringLiteral("keine Verbindung (abgelehnt)")), qPrintable(log.at(1)));
        QVERIFY2(log.at(1).contains(QStringLiteral("Connection refused")), qPrintable(log.at(1)));
        QVERIFY(!log.join(u'\n').contains(QStringLiteral("Zq9irrtum")));
        QVERIFY(!log.join(u'\n').contains(QStringLiteral("Kx7geheim")));
    }
};

QTEST_GUILESS_MAIN(tst_feedingpauseserver)
#include "tst_feedingpauseserver.moc"
