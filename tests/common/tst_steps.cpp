// A procedure's statements under the step runner, reading a real row with a Null in it.
#include "common/datacontrol.h"
#include "common/steps.h"
#include "support/platformenvironment.h"

#include "platform/currency.h"
#include "platform/db.h"

#include <QTest>

class tst_steps : public QObject
{
    Q_OBJECT

private slots:
    // A load of five statements: a Null read skips its statement silently, the other errors are
    // reported, and the procedure ends at the first of them or goes on, as it was told.
    void loadOfARecord_data()
    {
        QTest::addColumn<bool>("endet");
        QTest::addColumn<QList<int>>("still");
        QTest::addColumn<QList<int>>("gemeldet");
        QTest::addColumn<QStringList>("gelesen");
        QTest::newRow("goes on") << false << QList<int>{94} << QList<int>{3000, 6}
                                 << QStringList{"Mais", "alt", "1,5000", "nach dem Fehler"};
        QTest::newRow("ends") << true << QList<int>{94} << QList<int>{3000} << QStringList{"Mais", "alt", "", ""};
        QTest::newRow("a further silent number")
            << true << QList<int>{94, 3000} << QList<int>{6} << QStringList{"Mais", "alt", "1,5000", ""};
    }
    void loadOfARecord()
    {
        QFETCH(bool, endet);
        QFETCH(QList<int>, still);
        QFETCH(QList<int>, gemeldet);
        QFETCH(QStringList, gelesen);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("steps.0001"), "steps"));
        const QSqlDatabase db = Db::connection("steps");
        QVERIFY(!Db::exec(db, "CREATE TABLE Artikel (lnummer INTEGER PRIMARY KEY, bezeichnung TEXT, "
                              "kuerzel TEXT, preis CURRENCY)"));
        QVERIFY(!Db::exec(db, "INSERT INTO Artikel VALUES (1, 'Mais', NULL, 15000)"));
        {
            DataControl dat;
            dat.setDatabase(db);
            dat.setRecordSource("SELECT * FROM Artikel");
            QVERIFY(dat.refresh());

            QString name, kuerzel = "alt", preis, danach;
            QList<int> nummern;
            const auto melden = [&](const StepError &e) {
                QVERIFY(!e.text.isEmpty());
                nummern << e.number;
            };
            Steps s = still.size() == 1 ? Steps(endet ? Steps::Then::End : Steps::Then::GoOn, melden)
                                        : Steps(Steps::Then::End, melden, {94, 3000});
            QVERIFY(s([&] { name = notNull<QString>(dat.field("bezeichnung")); }));
            QVERIFY(!s([&] { kuerzel = notNull<QString>(dat.field("kuerzel")); }));
            QVERIFY(!s.failed());
            QVERIFY(!s([&] { dat.field("gibtsnicht"); }));
            s([&] { preis = notNull<Currency>(dat.field("preis")).toString(4); });
            s([&] {
                (void)(Currency::fromRaw(std::numeric_limits<qint64>::max()) + notNull<Currency>(dat.field("preis")));
            });
            s([&] { danach = "nach dem Fehler"; });
            QCOMPARE((QStringList{name, kuerzel, preis, danach}), gelesen);
            QCOMPARE(nummern, gemeldet);
            QCOMPARE(s.failed(), !gemeldet.isEmpty());
            QCOMPARE(s.ended(), endet);
        }
        Db::close("steps");
    }

    // Any other exception is a fault of the program, not a step's error: it passes on.
    void otherExceptionsPassOn()
    {
        Steps s(Steps::Then::GoOn, [](const StepError &) { QFAIL("reported"); });
        QVERIFY_THROWS_EXCEPTION(std::logic_error, s([] { throw std::logic_error("Fehler im Programm"); }));
    }

    // "Resume next": a Null or a database error skips only its statement and says nothing; any
    // other numbered error is still reported, and every later statement runs.
    void fortsetzen_data()
    {
        QTest::addColumn<int>("fehler"); // 0 a Null, -1 a database error, else a numbered error
        QTest::addColumn<bool>("gemeldet");
        QTest::newRow("null") << 0 << false;
        QTest::newRow("database") << -1 << false;
        QTest::newRow("overflow") << 6 << true;
    }
    void fortsetzen()
    {
        QFETCH(int, fehler);
        QFETCH(bool, gemeldet);
        QList<int> meldungen;
        Steps s = Steps::fortsetzen([&](const StepError &e) { meldungen << e.number; });
        int danach = 0;
        QVERIFY(!s([fehler] {
            if (fehler == 0)
                notNull<int>(QVariant());
            else if (fehler < 0)
                throw DbError::make(DbError::Kind::Other, 1, QStringLiteral("kaputt"));
            else
                throw NumberedError(fehler, QStringLiteral("Überlauf"));
        }));
        QVERIFY(s([&] { ++danach; }));
        QCOMPARE(danach, 1);
        QCOMPARE(meldungen, gemeldet ? QList<int>{fehler} : QList<int>{});
    }
};

QTEST_MAIN(tst_steps)
#include "tst_steps.moc"
