// The feeding pause on the server: the command row it appends, the newest status row it reads,
// its silence on every failure against an SQLite stand-in of the server's schema, and its speed
// when the data source is not defined. tst_feedingpauseserver runs it against a real server.
#include "feeding/feedingpausesource.h"
#include "platform/clock.h"
#include "support/testenvironment.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

const QDateTime Maerz5{QDate(2026, 3, 5), QTime(8, 4, 9)};

// The server's two tables; `Lnummer` stands for the fields the program leaves to the server.
const char *const Schema[] = {
    "CREATE TABLE dbo.BFLLNG_CMD (Lnummer INTEGER PRIMARY KEY, timestamp TEXT, EINBRINGUNGBFLLNG_AKTDEAKT_VAL0 "
    "INTEGER)",
    "CREATE TABLE dbo.BFLLNG_STAT (timestamp TEXT, EINBRINGUNGBFLLNG_AKTIV_VAL0 INTEGER)",
};

QString befehlszeilen(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT timestamp, EINBRINGUNGBFLLNG_AKTDEAKT_VAL0 FROM dbo.BFLLNG_CMD")))
        return q.lastError().text();
    QStringList zeilen;
    while (q.next())
        zeilen << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return zeilen.join(QLatin1Char(';'));
}

} // namespace

class tst_feedingpausesource : public QObject
{
    Q_OBJECT
    QTemporaryDir m_ordner;
    // The ODBC driver manager's DSN files: none.
    QTemporaryDir m_dsn;
    QString m_datei;
    QSqlDatabase m_server;
    // The activity log goes to the environment's program folder.
    std::unique_ptr<TestEnvironment> m_env;

    // The stand-in server: an SQLite file attached as schema `dbo` to each new connection.
    FeedingPauseSource quelle() const
    {
        return FeedingPauseSource([datei = m_datei](const QString &name) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("ATTACH DATABASE ? AS dbo"));
                q.addBindValue(datei);
                q.exec();
            }
            return db;
        });
    }

    void statuszeilen(const QString &zeilen)
    {
        QSqlQuery q(m_server);
        QVERIFY(q.exec(QStringLiteral("DELETE FROM dbo.BFLLNG_STAT")));
        if (!zeilen.isEmpty())
            QVERIFY2(q.exec(QStringLiteral("INSERT INTO dbo.BFLLNG_STAT VALUES ") + zeilen),
                     qPrintable(q.lastError().text()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dsn.isValid());
        qputenv("ODBCSYSINI", QFile::encodeName(m_dsn.path()));
        qputenv("ODBCINI", QFile::encodeName(m_dsn.filePath(QStringLiteral("odbc.ini"))));
    }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        QVERIFY(m_ordner.isValid());
        m_datei = m_ordner.filePath(QStringLiteral("server.db"));
        QFile::remove(m_datei);
        m_server = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("server"));
        m_server.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(m_server.open());
        QSqlQuery q(m_server);
        QVERIFY(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS dbo").arg(m_datei)));
        for (const char *s : Schema)
            QVERIFY2(q.exec(QLatin1String(s)), qPrintable(q.lastError().text()));
        Clock::set(Maerz5);
    }
    void cleanup()
    {
        Clock::reset();
        m_server.close();
        m_server = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("server"));
        m_env.reset();
    }

    // Each command is one new row: the time as year-DAY-month, the command value as given.
    void befehl_data()
    {
        QTest::addColumn<QDateTime>("zeit");
        QTest::addColumn<int>("befehl");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("5 March, pause on") << Maerz5 << 256 << "2026-05-03 08:04:09|256";
        QTest::newRow("31 December, pause off")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << 0 << "2026-31-12 23:59:59|0";
        QTest::newRow("new year at midnight")
            << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)) << 256 << "2027-01-01 00:00:00|256";
    }
    void befehl()
    {
        QFETCH(QDateTime, zeit);
        QFETCH(int, befehl);
        Clock::set(zeit);
        quelle().setzenpausierung(befehl);
        QTEST(befehlszeilen(m_server), "zeile");
        quelle().setzenpausierung(FeedingPause::PauseAus);
        QCOMPARE(befehlszeilen(m_server).count(QLatin1Char(';')), 1);
    }

    // Only the newest status row counts, and only 256 there releases the run.
    void freigabe_data()
    {
        QTest::addColumn<QString>("zeilen");
        QTest::addColumn<int>("freigabe");
        QTest::newRow("no status yet") << "" << 0;
        QTest::newRow("newest 256") << "('2026-03-05 08:00:00', 0), ('2026-03-05 08:01:00', 256)" << 1;
        QTest::newRow("newest 0") << "('2026-03-05 08:00:00', 256), ('2026-03-05 08:01:00', 0)" << 0;
        QTest::newRow("newest 1") << "('2026-03-05 08:00:00', 256), ('2026-03-05 08:01:00', 1)" << 0;
        QTest::newRow("newest 257") << "('2026-03-05 08:00:00', 256), ('2026-03-05 08:01:00', 257)" << 0;
        QTest::newRow("newest without a value") << "('2026-03-05 08:00:00', 256), ('2026-03-05 08:01:00', NULL)" << 0;
        QTest::newRow("newest written first") << "('2026-03-05 09:00:00', 256), ('2026-03-05 08:00:00', 0)" << 1;
        QTest::newRow("a row without a time is not the newest") << "('2026-03-05 08:00:00', 256), (NULL, 0)" << 1;
    }
    void freigabe()
    {
        QFETCH(QString, zeilen);
        statuszeilen(zeilen);
        QTEST(quelle().abfragepausierung(), "freigabe");
    }

    // A server without the tables: the query reads as not released, the command is lost, nothing
    // is left open behind, and none of it throws.
    void fehlerStill()
    {
        QSqlQuery q(m_server);
        QVERIFY(q.exec(QStringLiteral("DROP TABLE dbo.BFLLNG_CMD")));
        QVERIFY(q.exec(QStringLiteral("DROP TABLE dbo.BFLLNG_STAT")));
        const QStringList vorher = QSqlDatabase::connectionNames();
        FeedingPauseSource s = quelle();
        s.setzenpausierung(FeedingPause::PauseAn);
        QCOMPARE(s.abfragepausierung(), 0);
        QCOMPARE(QSqlDatabase::connectionNames(), vorher);

        FeedingPauseSource kaputt([](const QString &) -> QSqlDatabase { throw std::runtime_error("kein Treiber"); });
        kaputt.setzenpausierung(FeedingPause::PauseAn);
        QCOMPARE(kaputt.abfragepausierung(), 0);
    }

    // The default pause is the server's, through the data source "fermodaten". Where that source
    // is not defined, both calls give up at once, so the journal's timer never waits on them.
    void ohneDatenquelle()
    {
        const QStringList vorher = QSqlDatabase::connectionNames();
        const std::unique_ptr<FeedingPause> p = FeedingPause::factory()();
        QVERIFY(dynamic_cast<FeedingPauseSource *>(p.get()));
        QElapsedTimer uhr;
        uhr.start();
        p->setzenpausierung(FeedingPause::PauseAn);
        QCOMPARE(p->abfragepausierung(), 0);
        QVERIFY2(uhr.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(uhr.elapsed())));
        QCOMPARE(QSqlDatabase::connectionNames(), vorher);
    }
};

QTEST_GUILESS_MAIN(tst_feedingpausesource)
#include "tst_feedingpausesource.moc"
