/*
 * Checks Currency, a 64-bit count of ten-thousandths, in its parsing, printing, arithmetic,
 * conversion from double and storage in SQLite. Most tests are table-driven: a method ending in
 * _data fills rows, and Qt Test runs the method of the same name once per row. Amounts enter as
 * text or as the raw integer and are compared as raw integers or with all four decimals, so no
 * comparison hides a lost digit. Two rounding rules stand side by side: a result brought to four
 * decimals sends an exact half to the even neighbour, while rounding to fewer decimals sends it
 * away from zero. The storage test alone needs a database, and passes its connection to a helper
 * that does the inserting and summing.
 */
#include "platform/currency.h"
#include "platform/db.h"
#include "support/platformenvironment.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

#include <limits>

class tst_currency : public QObject
{
    Q_OBJECT

    // 100,000 amounts up to 10,000,000.00, bound and summed in SQL, exact to the cent.
    void checkSums(const QSqlDatabase &db)
    {
        // Rows inserted without an id are numbered from 1 upward, which leaves the id -1 free for
        // the single amount stored further down.
        QVERIFY(!Db::exec(db, QStringLiteral("CREATE TABLE m (id INTEGER PRIMARY KEY, betrag CURRENCY)")));
        // The fixed seed gives the same amounts on every run, so a failing sum can be reproduced.
        QRandomGenerator rng(4711);
        qint64 expected = 0;
        {
            // One transaction spans all the inserts; otherwise each would be committed to disk by
            // itself. A check that fails in the loop returns from the method, and the guard then
            // rolls back.
            TransactionGuard tx(db);
            QSqlQuery q(db);
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO m (betrag) VALUES (?)")));
            for (int i = 0; i < 100000; ++i) {
                // The upper limit of bounded is exclusive, so the largest draw is 1,000,000,000
                // cents, or 10,000,000.00. Indexes 0, 7, 14 and so on turn negative, which mixes
                // signs in the sum.
                const qint64 cents = qint64(rng.bounded(1000000001)) * ((i % 7 == 0) ? -1 : 1);
                const Currency c = Currency::fromRaw(cents * 100);
                // The total stays below 100,000 times 10^11, or 10^16, far inside the 64-bit
                // range, so this reference sum cannot overflow.
                expected += c.raw();
                q.bindValue(0, c.toSql());
                QVERIFY(q.exec());
            }
            QVERIFY(!tx.commit());
        }
        QSqlQuery q(db);
        // SQLite's sum is an integer only if no summed value is a fraction or text. The type
        // therefore proves how the rows were stored, and that the total did not pass through a
        // double, which is inexact above 2^53.
        QVERIFY(!Db::query(q, QStringLiteral("SELECT sum(betrag), typeof(sum(betrag)) FROM m")));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("integer"));
        QCOMPARE(Currency::fromSql(q.value(0)).raw(), expected);

        // A Currency passed to the helpers is bound as the scaled integer.
        const Currency price = *Currency::parse(QStringLiteral("1.234,5678"));
        QVERIFY(
            !Db::exec(db, QStringLiteral("INSERT INTO m (id, betrag) VALUES (-1, ?)"), {QVariant::fromValue(price)}));
        QVERIFY(!Db::query(q, QStringLiteral("SELECT betrag, typeof(betrag) FROM m WHERE id = -1")));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("integer"));
        QCOMPARE(Currency::fromSql(q.value(0)), price);
        // An invalid QVariant reads as a default Currency and raises no error.
        QCOMPARE(Currency::fromSql(QVariant()), Currency());
    }

private slots:
    // The raw column is the amount times 10,000, so 12,5 becomes 125000. Rows marked invalid carry
    // a 0 that is not compared.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("integer") << QStringLiteral("12") << true << qint64(120000);
        QTest::newRow("decimal comma") << QStringLiteral("12,5") << true << qint64(125000);
        QTest::newRow("grouped") << QStringLiteral("1.234.567,8912") << true << qint64(12345678912);
        // A point is skipped even where it does not separate three digits: 2.5 is read as 25,
        // hence 250000.
        QTest::newRow("points are thousands") << QStringLiteral("2.5") << true << qint64(250000);
        QTest::newRow("negative") << QStringLiteral("-0,05") << true << qint64(-500);
        QTest::newRow("plus and blanks") << QStringLiteral("  +3,1 ") << true << qint64(31000);
        QTest::newRow("leading comma") << QStringLiteral(",5") << true << qint64(5000);
        // 1,00005 is 10000.5 ten-thousandths and goes to the even 10000; 1,00015 in the next row
        // is 10001.5 and goes to 10002.
        QTest::newRow("fifth decimal half to even down") << QStringLiteral("1,00005") << true << qint64(10000);
        QTest::newRow("fifth decimal half to even up") << QStringLiteral("1,00015") << true << qint64(10002);
        // Digits after the fifth decimal still count: 10000.51 is past the half and goes up,
        // although the fifth digit alone would look like a tie.
        QTest::newRow("above half") << QStringLiteral("1,000051") << true << qint64(10001);
        QTest::newRow("negative half") << QStringLiteral("-1,00015") << true << qint64(-10002);
        // The text is 2^63 - 1 ten-thousandths, the last value that fits; the row after it is one
        // step larger and must be refused.
        QTest::newRow("largest") << QStringLiteral("922337203685477,5807") << true
                                 << std::numeric_limits<qint64>::max();
        QTest::newRow("too large") << QStringLiteral("922337203685477,5808") << false << qint64(0);
        QTest::newRow("letters") << QStringLiteral("12a") << false << qint64(0);
        QTest::newRow("two commas") << QStringLiteral("1,2,3") << false << qint64(0);
        QTest::newRow("empty") << QString() << false << qint64(0);
        QTest::newRow("sign only") << QStringLiteral("-") << false << qint64(0);
        QTest::newRow("point after comma") << QStringLiteral("1,5.3") << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, raw);
        const auto c = Currency::parse(text);
        QCOMPARE(c.has_value(), valid);
        if (valid)
            QCOMPARE(c->raw(), raw);
    }

    // An exact half moves away from zero. 1,005 is 10050 raw, or 100.5 steps of 100, and becomes
    // 101 steps, 1,0100; half to even would give 1,0000. The amounts are written as text so that
    // no binary fraction blurs the tie.
    void commercialRounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.005 to 2") << QStringLiteral("1,005") << 2 << QStringLiteral("1,0100");
        QTest::newRow("-1.005 to 2") << QStringLiteral("-1,005") << 2 << QStringLiteral("-1,0100");
        QTest::newRow("2.5 to 0") << QStringLiteral("2,5") << 0 << QStringLiteral("3,0000");
        QTest::newRow("-2.5 to 0") << QStringLiteral("-2,5") << 0 << QStringLiteral("-3,0000");
        QTest::newRow("below half") << QStringLiteral("1,0049") << 2 << QStringLiteral("1,0000");
        QTest::newRow("to 3") << QStringLiteral("0,1235") << 3 << QStringLiteral("0,1240");
        QTest::newRow("to 1") << QStringLiteral("0,05") << 1 << QStringLiteral("0,1000");
        QTest::newRow("to 4 unchanged") << QStringLiteral("0,1235") << 4 << QStringLiteral("0,1235");
    }
    void commercialRounding()
    {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        // Four decimals print everything that is stored, so toString does no rounding of its own
        // that could cover an error in rounded.
        QCOMPARE(Currency::parse(value)->rounded(decimals).toString(4), expected);
    }

    void format_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped") << qint64(12345678912) << 2 << true << QStringLiteral("1.234.567,89");
        QTest::newRow("rounded up") << qint64(12345) << 2 << false << QStringLiteral("1,23");
        QTest::newRow("half up") << qint64(12350) << 2 << false << QStringLiteral("1,24");
        QTest::newRow("negative") << qint64(-1234567) << 2 << true << QStringLiteral("-123,46");
        // The sign must be settled after rounding: -4 rounds to zero cents, and a sign taken
        // beforehand would print -0,00.
        QTest::newRow("tiny negative is zero") << qint64(-4) << 2 << false << QStringLiteral("0,00");
        // This row tells the rounding rules apart: 2,5 becomes 3, where half to even would give 2.
        // The row from 12350 to 1,24 would pass under both.
        QTest::newRow("no decimals") << qint64(25000) << 0 << false << QStringLiteral("3");
        // The fraction is padded to its full width; 10005 has the remainder 5, which without zeros
        // would read 1,5.
        QTest::newRow("zeros after the comma") << qint64(10005) << 4 << false << QStringLiteral("1,0005");
        // The whole part is 0 and cannot carry the minus, so the sign has to come from the
        // complete number.
        QTest::newRow("the smallest step") << qint64(-7) << 4 << false << QStringLiteral("-0,0007");
        QTest::newRow("three of four decimals") << qint64(500) << 3 << false << QStringLiteral("0,050");
        // The smallest qint64 has no positive counterpart in that type, so its digits cannot be
        // had by simply negating it.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 4 << true
                                  << QStringLiteral("-922.337.203.685.477,5808");
    }
    void format()
    {
        QFETCH(qint64, raw);
        QFETCH(int, decimals);
        QFETCH(bool, grouping);
        QFETCH(QString, expected);
        QCOMPARE(Currency::fromRaw(raw).toString(decimals, grouping), expected);
    }

    // A product of two raw values is 10,000 times too large and is divided back once: 15000 times
    // 20001 is 300015000, which gives 30001.5 and then the even 30002. A quotient is scaled up
    // first: 20000 times 10000 over 30000 is 6666.67, hence 0,6667.
    void arithmetic_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        QTest::newRow("product half to even up")
            << QStringLiteral("1,5") << "*" << QStringLiteral("2,0001") << QStringLiteral("3,0002");
        QTest::newRow("product half to even down")
            << QStringLiteral("2,5") << "*" << QStringLiteral("0,0001") << QStringLiteral("0,0002");
        QTest::newRow("quantity times price")
            << QStringLiteral("12,345") << "*" << QStringLiteral("0,8765") << QStringLiteral("10,8204");
        QTest::newRow("negative product")
            << QStringLiteral("-1,5") << "*" << QStringLiteral("2,0001") << QStringLiteral("-3,0002");
        QTest::newRow("third") << QStringLiteral("1") << "/" << QStringLiteral("3") << QStringLiteral("0,3333");
        QTest::newRow("two thirds") << QStringLiteral("2") << "/" << QStringLiteral("3") << QStringLiteral("0,6667");
        QTest::newRow("negative quotient")
            << QStringLiteral("-2") << "/" << QStringLiteral("3") << QStringLiteral("-0,6667");
        QTest::newRow("mean half to even down")
            << QStringLiteral("0,0005") << "mean" << QStringLiteral("2") << QStringLiteral("0,0002");
        QTest::newRow("mean half to even up")
            << QStringLiteral("0,0015") << "mean" << QStringLiteral("2") << QStringLiteral("0,0008");
        QTest::newRow("mean of a third") << QStringLiteral("-10") << "mean" << QStringLiteral("3")
                                         << QStringLiteral("-3,3333");
        QTest::newRow("sum") << QStringLiteral("0,1") << "+" << QStringLiteral("0,2") << QStringLiteral("0,3000");
        QTest::newRow("difference") << QStringLiteral("0,1") << "-" << QStringLiteral("0,3")
                                    << QStringLiteral("-0,2000");
    }
    // The operation named mean divides by b as a plain integer count and so reaches the qint64
    // overload, while / divides by a Currency. Names without a branch of their own fall through to
    // subtraction.
    void arithmetic()
    {
        QFETCH(QString, a);
        QFETCH(QString, op);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        const Currency x = *Currency::parse(a);
        const Currency y = *Currency::parse(b);
        Currency r;
        if (op == "*")
            r = x * y;
        else if (op == "/")
            r = x / y;
        else if (op == "mean")
            r = x / b.toLongLong();
        else if (op == "+")
            r = x + y;
        else
            r = x - y;
        QCOMPARE(r.toString(4), expected);
    }

    // To four decimals an exact half goes to even; rounded to cents (`mulDivRounded`) once from
    // the exact quotient, with no four-decimal step on the way, an exact half away from zero.
    void mulDiv_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *a, const char *b, const char *c, int decimals,
                            const char *expected) {
            QTest::newRow(name) << QString(a) << QString(b) << QString(c) << decimals << QString(expected);
        };
        // Multiplying first matters: 0,005 / 100 is half a ten-thousandth and would round to zero
        // before 90 could scale it to 0,0045.
        row("no rounded intermediate", "90", "0,005", "100", 4, "0,0045");
        row("half to even down", "0,0001", "1", "2", 4, "0,0000");
        row("half to even up", "0,0003", "1", "2", 4, "0,0002");
        row("negative half", "-0,0003", "1", "2", 4, "-0,0002");
        row("product beyond the range, result within", "900.000.000.000.000", "1000", "1000", 4,
            "900000000000000,0000");
        // The quotient is 15966.38496. Stopping at four decimals would give 15966,3850, and from
        // there 15966,39; rounding once gives 15966,38.
        row("cents: just below a half cent", "99999,99", "19", "119", 2, "15966,3800");
        row("cents: an exact half cent", "0,03", "20", "120", 2, "0,0100");
        row("cents: a negative exact half cent", "-1", "5,5", "100", 2, "-0,0600");
        // The exact value 0,00495 lies below half a cent, but at four decimals it would become
        // 0,0050 and then a whole cent.
        row("cents: below half through a half at four decimals", "0,09", "5,5", "100", 2, "0,0000");
    }
    void mulDiv()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        // The divisor is a parameter, not fetched from the row, so that the same call can be
        // repeated with a zero divisor for each row.
        const auto compute = [&](Currency divisor) {
            return decimals == 4 ? Currency::mulDiv(*Currency::parse(a), *Currency::parse(b), divisor)
                                 : Currency::mulDivRounded(*Currency::parse(a), *Currency::parse(b), divisor, decimals);
        };
        QCOMPARE(compute(*Currency::parse(c)).toString(4), expected);
        QVERIFY_THROWS_EXCEPTION(CurrencyError, compute(Currency()));
    }

    void overflowIsAnError()
    {
        const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
        QVERIFY_THROWS_EXCEPTION(CurrencyError, max + Currency::fromRaw(1));
        QVERIFY_THROWS_EXCEPTION(CurrencyError, -Currency::fromRaw(std::numeric_limits<qint64>::min()));
        QVERIFY_THROWS_EXCEPTION(CurrencyError, max * Currency::fromInt(2));
        QVERIFY_THROWS_EXCEPTION(CurrencyError, max * qint64(3));
        QVERIFY_THROWS_EXCEPTION(CurrencyError, Currency::fromInt(1) / Currency());
        QVERIFY_THROWS_EXCEPTION(CurrencyError, Currency::fromDouble(1e16));
        QVERIFY_THROWS_EXCEPTION(CurrencyError, Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()));
        // The argument itself fits in 64 bits; it is the scaling by 10,000 that leaves the range.
        QVERIFY_THROWS_EXCEPTION(CurrencyError, Currency::fromInt(std::numeric_limits<qint64>::max() / 1000));
        QVERIFY_THROWS_EXCEPTION(CurrencyError, Currency::fromInt(1) / qint64(0));
        // The numbers the procedures' error handling reports.
        try {
            (void)(max + Currency::fromRaw(1));
            QFAIL("no overflow");
        } catch (const NumberedError &e) {
            // The error is caught as NumberedError, so a handler that knows just this type can
            // read the number: 6 for an overflow, 11 for a division by zero.
            QCOMPARE(e.number(), 6);
        }
        try {
            (void)(Currency::fromInt(1) / qint64(0));
            QFAIL("no division by zero");
        } catch (const NumberedError &e) {
            QCOMPARE(e.number(), 11);
        }
    }

    void doubles()
    {
        // The double sum is slightly more than 0.3; conversion rounds to the nearest
        // ten-thousandth, where cutting off could lose a step on values slightly below.
        QCOMPARE(Currency::fromDouble(0.1 + 0.2).raw(), qint64(3000));
        QCOMPARE(Currency::fromDouble(-1234.56789).raw(), qint64(-12345679));
        // 1/32 and 3/32 are exact binary values on a half ten-thousandth: to even
        QCOMPARE(Currency::fromDouble(0.03125).raw(), qint64(312));
        QCOMPARE(Currency::fromDouble(0.09375).raw(), qint64(938));
        QCOMPARE(Currency::fromDouble(-0.03125).raw(), qint64(-312));
        // not an exact half: the binary value lies just above it
        QCOMPARE(Currency::fromDouble(0.00005).raw(), qint64(1));
        QCOMPARE(Currency::fromRaw(12345678).toDouble(), 1234.5678);
    }

    void storedAsScaledInteger()
    {
        PlatformEnvironment env;
        const QString path = env.tempPath(QStringLiteral("c.0001"));
        QVERIFY(!Db::create(path, QStringLiteral("c")));
        checkSums(Db::connection(QStringLiteral("c")));
        // A failed check inside checkSums returns from the helper alone, so the connection is
        // still closed here, before env goes out of scope.
        Db::close(QStringLiteral("c"));
    }
};

QTEST_MAIN(tst_currency)
#include "tst_currency.moc"
