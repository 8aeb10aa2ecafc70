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

    // A statement on a value read first ends as the same statement reading the value through
    // notNull would: a Null or missing value skips it (silently or reported, as the runner was
    // told), an error of the read or of the statement is handled as the statement's, and an
    // ended procedure runs neither the read nor the statement.
    void valueStatement_data()
    {
        QTest::addColumn<int>("runner"); // 0 ends, 1 goes on and reports a Null, 2 resumes next
        QTest::addColumn<int>("wert");   // 0 a text, 1 Null, 2 not there, 3 the read fails, 4 the statement fails
        for (int runner = 0; runner < 3; ++runner)
            for (int wert = 0; wert < 5; ++wert)
                QTest::addRow("runner %d, value %d", runner, wert) << runner << wert;
    }
    void valueStatement()
    {
        QFETCH(int, runner);
        QFETCH(int, wert);
        const auto lesen = [wert] {
            if (wert == 3)
                throw DbError::make(DbError::Kind::Other, 1, QStringLiteral("kaputt"));
            return wert == 0 || wert == 4 ? QVariant(QStringLiteral("Mais"))
                   : wert == 1            ? QVariant(QMetaType::fromType<QString>())
                                          : QVariant();
        };
        struct Lauf
        {
            QList<int> gemeldet;
            QStringList gelesen;
            QList<bool> ergebnisse;
            bool failed = false, ended = false;
        };
        const auto laufen = [&](bool alsWert) {
            Lauf l;
            const auto melden = [&l](const StepError &e) { l.gemeldet << e.number; };
            Steps s = runner == 2 ? Steps::resume(melden)
                                  : Steps(runner == 0 ? Steps::Then::End : Steps::Then::GoOn, melden, {});
            for (int i = 0; i < 2; ++i) {
                const auto anweisung = [&](const QString &v) {
                    if (wert == 4)
                        throw NumberedError(Fehlernummer::Overflow, QStringLiteral("Überlauf"));
                    l.gelesen << v;
                };
                l.ergebnisse << (alsWert ? s(lesen, [&](const QVariant &v) { anweisung(v.toString()); })
                                         : s([&] { anweisung(notNull<QString>(lesen())); }));
            }
            l.failed = s.failed();
            l.ended = s.ended();
            return l;
        };
        const Lauf geworfen = laufen(false);
        const Lauf gelesen = laufen(true);
        QCOMPARE(gelesen.gemeldet, geworfen.gemeldet);
        QCOMPARE(gelesen.gelesen, geworfen.gelesen);
        QCOMPARE(gelesen.ergebnisse, geworfen.ergebnisse);
        QCOMPARE(gelesen.failed, geworfen.failed);
        QCOMPARE(gelesen.ended, geworfen.ended);
        // The cases differ among themselves as they should.
        if (wert == 0)
            QCOMPARE(gelesen.gelesen, (QStringList{"Mais", "Mais"}));
        if (runner == 0 && wert != 0)
            QCOMPARE(gelesen.ergebnisse, (QList<bool>{false, false}));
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
        QList<int> messages;
        Steps s = Steps::resume([&](const StepError &e) { messages << e.number; });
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
        QCOMPARE(messages, gemeldet ? QList<int>{fehler} : QList<int>{});
    }
};

QTEST_MAIN(tst_steps)
#include "tst_steps.moc"
