// Typed numbers, commercial rounding, German formats, date steps and checksums.
#include "common/dates.h"
#include "common/numbers.h"
#include "common/services.h"
#include "platform/format.h"

#include "platform/numberederror.h"

#include <QElapsedTimer>

#include <QTest>
#include <QTimer>
#include <functional>
#include <limits>

// Table-driven checks of the free functions that read, round and format numbers, step and subtract
// dates held as yyyymmdd text, and sum characters. A method ending in _data fills rows that Qt
// Test feeds, one by one, to the slot of the same name without the suffix; QFETCH there picks the
// columns by name and type, so both sides must agree. The slots without a table check error cases
// and the waiting function. No state is shared between the tests, but several of the functions
// called overwrite their argument, which is why the tests work on local copies.
class tst_zahlenunddaten : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the number read and also the text as rewritten by the call. The two can
    // differ: the text keeps characters that the number ignores.
    void zahlAusText_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("input");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("thousands point") << 2 << "1.234,50" << 1234.5 << "1.234,50";
        QTest::newRow("no comma") << 2 << "3" << 3.0 << "3,00";
        QTest::newRow("one decimal") << 2 << "2,5" << 2.5 << "2,50";
        QTest::newRow("trailing comma, blanks") << 2 << " 7, " << 7.0 << "7,00";
        // Surplus decimals are dropped: 1,257 gives 1.25 in the number and in the text alike,
        // where rounding would give 1.26.
        QTest::newRow("cut, not rounded") << 2 << "1,257" << 1.25 << "1,25";
        QTest::newRow("cut with points") << 2 << "1.234,567" << 1234.56 << "1.234,56";
        QTest::newRow("negative") << 2 << "-3,1" << -3.1 << "-3,10";
        // No zero is put before the comma: an empty text is only filled up with the comma and two
        // zeros.
        QTest::newRow("empty") << 2 << "" << 0.0 << ",00";
        QTest::newRow("word") << 2 << "Wert" << 0.0 << "Wert,00";
        // A point never counts as the decimal mark here, so 2.5 reads as 25 while the text keeps
        // its point and gains ,00.
        QTest::newRow("point is a thousands point") << 2 << "2.5" << 25.0 << "2.5,00";
        QTest::newRow("letters dropped") << 2 << "1a2,3" << 12.3 << "1a2,30";
        // The x takes up a decimal place in the text, so only one zero is added, yet it adds
        // nothing to the number.
        QTest::newRow("garbage decimals") << 2 << "5,x" << 5.0 << "5,x0";
        QTest::newRow("four decimals padded") << 4 << "1,5" << 1.5 << "1,5000";
        QTest::newRow("four decimals cut") << 4 << "0,123456" << 0.1234 << "0,1234";
        QTest::newRow("eight decimals") << 8 << "0,123456789" << 0.12345678 << "0,12345678";
    }
    void zahlAusText()
    {
        QFETCH(int, decimals);
        QFETCH(QString, input);
        QFETCH(double, value);
        QFETCH(QString, normalised);
        QString text = input;
        // The call rewrites text in place, so it has to run before text is compared. A decimals
        // value other than 2 or 4 ends up in ZahlAusText8.
        const double got = decimals == 2 ? ZahlAusText2(text) : decimals == 4 ? ZahlAusText4(text) : ZahlAusText8(text);
        // For doubles QCOMPARE allows a tiny relative difference, so 12.3 need not match to the
        // last bit; an expected 0.0 is met by zero only.
        QCOMPARE(got, value);
        QCOMPARE(text, normalised);
    }

    // Halves go away from zero: 2,5 becomes 3 and -2,5 becomes -3. Amounts are given as German
    // text so that 1,005 is an exact decimal half, which a double could not hold.
    void kaufmRunden_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.005 to 2") << 2 << "1,005"
                                    << "1,01";
        QTest::newRow("-1.005 to 2") << 2 << "-1,005"
                                     << "-1,01";
        QTest::newRow("1.0049 to 2") << 2 << "1,0049"
                                     << "1,00";
        QTest::newRow("2.5 to 0") << 0 << "2,5"
                                  << "3";
        QTest::newRow("-2.5 to 0") << 0 << "-2,5"
                                   << "-3";
        QTest::newRow("2.4999 to 0") << 0 << "2,4999"
                                     << "2";
        QTest::newRow("0.05 to 1") << 1 << "0,05"
                                   << "0,1";
        QTest::newRow("0.0005 to 3") << 3 << "0,0005"
                                     << "0,001";
        QTest::newRow("to 4 unchanged") << 4 << "1,2345"
                                        << "1,2345";
        QTest::newRow("beyond the old overflow") << 4 << "100.000.000.000,5"
                                                 << "100.000.000.000,5";
        // The 10 in the first column means rounding to whole tens, not to ten decimals: 1235 lies
        // halfway between 1230 and 1240 and moves away from zero.
        QTest::newRow("1235 to ten") << 10 << "1235"
                                     << "1240";
        QTest::newRow("1234.9 to ten") << 10 << "1234,9"
                                       << "1230";
        QTest::newRow("-1235 to ten") << 10 << "-1235"
                                      << "-1240";
        // Guards against rounding in two steps: going first to 1235 and then to tens would give
        // 1240, although 1234,9999 is below the half.
        QTest::newRow("just below the half to ten") << 10 << "1234,9999"
                                                    << "1230";
        QTest::newRow("0 to ten") << 10 << "0"
                                  << "0";
    }
    void kaufmRunden()
    {
        QFETCH(int, decimals);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The result of parse is dereferenced at once, so a new row needs a text that parse
        // accepts. The variable is not const because the rounding functions write to it.
        Currency value = *Currency::parse(input);
        Currency result;
        switch (decimals) {
        case 0:
            result = KaufmRunden0(value);
            break;
        case 1:
            result = KaufmRunden1(value);
            break;
        case 2:
            result = KaufmRunden2(value);
            break;
        case 3:
            result = KaufmRunden3(value);
            break;
        case 4:
            result = KaufmRunden4(value);
            break;
        // Reached by the rows with 10; a new number of decimals needs its own case, or it would be
        // rounded to tens.
        default:
            result = KaufmRunden10(value);
            break;
        }
        QCOMPARE(result, *Currency::parse(expected));
        // The argument is overwritten with the result.
        QCOMPARE(value, result);
    }

    // The leading number of a text as the older programs read it.
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wert");
        QTest::newRow("number") << "123" << 123.0;
        QTest::newRow("blanks anywhere") << " 1 2\t3 " << 123.0;
        QTest::newRow("line breaks left out") << "4\r\n5" << 45.0;
        QTest::newRow("stops at a letter") << "12abc" << 12.0;
        // The marks are the reverse of those in ZahlAusText2: here the point starts the decimals
        // and a comma ends the number, so 12,5 gives 12.
        QTest::newRow("point is the decimal mark") << "12.5" << 12.5;
        QTest::newRow("comma stops") << "12,5" << 12.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("sign") << "-7.25x" << -7.25;
        QTest::newRow("plus") << "+3" << 3.0;
        QTest::newRow("leading point") << "-.5" << -0.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // D works like E as the exponent letter: 2.5 times ten to the power of -1 is 0.25.
        QTest::newRow("exponent D with sign") << "2.5D-1" << 0.25;
        // An exponent letter with no digits after it is ignored, and the digits before it still
        // count.
        QTest::newRow("exponent without digits") << "3E" << 3.0;
        QTest::newRow("nothing") << "" << 0.0;
        QTest::newRow("no number") << "Mais" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("umlaut stops") << "1ä2" << 1.0;
        QTest::newRow("number of a look-up text") << "  7 Lager" << 7.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, wert);
        QCOMPARE(Val(text), wert);
    }

    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, unlike KaufmRunden0, which
    // takes 2,5 to 3.
    void cintChecked_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<qint64>("ganz");
        // The cast is needed: the row stream checks each value's type against its column, and a
        // plain int does not match a qint64 column.
        QTest::newRow("half to even down") << 2.5 << qint64(2);
        QTest::newRow("half to even up") << 3.5 << qint64(4);
        QTest::newRow("negative half") << -2.5 << qint64(-2);
        QTest::newRow("above half") << 2.51 << qint64(3);
        QTest::newRow("key beyond 16 bits") << 40000.0 << qint64(40000);
        QTest::newRow("beyond 32 bits") << 5e9 << qint64(5000000000);
    }
    void cintChecked()
    {
        QFETCH(double, wert);
        QFETCH(qint64, ganz);
        QCOMPARE(CIntChecked(wert), ganz);
    }

    // A value that does not fit must raise a NumberedError with number 6 instead of wrapping or
    // being cut off. The signed 64-bit range ends near 9.22e18, so 1e19 lies outside on both
    // sides, and 1e400 is beyond a double.
    void numbersBeyondTheirRangeAreError6()
    {
        for (const auto &f : std::initializer_list<std::function<void()>>{
                 [] { CIntChecked(1e19); }, [] { CIntChecked(-1e19); },
                 [] { CIntChecked(std::numeric_limits<double>::quiet_NaN()); }, [] { Val("1e400"); }}) {
            try {
                f();
                // Reached only if f returned normally; without it, a call that raises nothing
                // would pass unnoticed.
                QFAIL("no error");
            } catch (const NumberedError &e) {
                QCOMPARE(e.number(), 6);
            }
        }
    }

    void kaufmRundenOverflowIsAnError()
    {
        // The largest raw value leaves no room to round up. The same variable goes to both calls
        // by reference, so the second check relies on the first leaving it unchanged when it
        // throws.
        Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
        QVERIFY_THROWS_EXCEPTION(CurrencyError, KaufmRunden10(max));
        QVERIFY_THROWS_EXCEPTION(CurrencyError, KaufmRunden0(max));
    }

    // The functions under test run while the table is being built; format() merely compares two
    // finished strings. An exception would therefore strike here, before any row is tested.
    void format_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        // In the pattern the comma groups and the point starts the decimals, while the output uses
        // the German marks the other way round.
        QTest::newRow("number grouped") << Format::muster(1234567.891, "###,###,##0.00") << "1.234.567,89";
        QTest::newRow("number plain") << Format::muster(1234.5, "##0.00") << "1234,50";
        // Half away from zero: 12.5 shows as 13, where half to even would show 12.
        QTest::newRow("number no decimals") << Format::muster(12.5, "##0") << "13";
        // A value that rounds to zero loses its minus sign.
        QTest::newRow("negative zero") << Format::number(-0.001, 2) << "0,00";
        // Shown as typed: 1.005 is stored just below 1.005, and the old runtime showed it as 1,01.
        QTest::newRow("number half away") << Format::number(1.005, 2) << "1,01";
        QTest::newRow("negative half away") << Format::number(-1.005, 2) << "-1,01";
        QTest::newRow("carry into the whole") << Format::number(9.995, 2, true) << "10,00";
        QTest::newRow("carry into a new group") << Format::muster(999999.995, "###,###,##0.00") << "1.000.000,00";
        QTest::newRow("pattern half away") << Format::muster(0.285, "##0.00") << "0,29";
        // Counterpart of the row above: 0.285 goes up but 0.28499 does not, so any allowance for
        // binary storage must stay below 0.00001.
        QTest::newRow("below the half") << Format::number(0.28499, 2) << "0,28";
        QTest::newRow("leading zeros") << Format::muster(93005.0, "000000") << "093005";
        // The minus sign does not use up one of the pattern's digit places.
        QTest::newRow("leading zeros, negative") << Format::muster(-5.0, "00") << "-05";
        QTest::newRow("leading zeros, longer value") << Format::muster(123.0, "00") << "123";
        QTest::newRow("amount with leading zeros") << Format::muster(*Currency::parse(u"7"), "0000") << "0007";
        QTest::newRow("tiny") << Format::number(1e-20, 2) << "0,00";
        // 1e20 is larger than a 64-bit integer can hold, so the digits cannot be produced by way
        // of one.
        QTest::newRow("large") << Format::number(1e20, 0, true) << "100.000.000.000.000.000.000";
        QTest::newRow("amount half away") << Format::muster(*Currency::parse(u"1,005"), "###,###,##0.00") << "1,01";
        QTest::newRow("amount four") << Format::muster(*Currency::parse(u"-1234,5"), "###,###,##0.0000")
                                     << "-1.234,5000";
        QTest::newRow("amount default") << Format::betrag(*Currency::parse(u"1234567,125")) << "1.234.567,13";
        QTest::newRow("date") << Format::dateFromText("20240229") << "29.02.2024";
        // 2023 has no 29 February; a text that is no real date comes back as it was, with no
        // error.
        QTest::newRow("bad date unchanged") << Format::dateFromText("20230229") << "20230229";
        QTest::newRow("time") << Format::timeFromText("140709") << "14:07:09";
        QTest::newRow("bad time unchanged") << Format::timeFromText("1407") << "1407";
        QTest::newRow("time midnight") << Format::timeFromText("000000") << "00:00:00";
        QTest::newRow("time last second") << Format::timeFromText("235959") << "23:59:59";
        QTest::newRow("bad hour unchanged") << Format::timeFromText("240000") << "240000";
        QTest::newRow("bad minute unchanged") << Format::timeFromText("126000") << "126000";
        QTest::newRow("bad second unchanged") << Format::timeFromText("120060") << "120060";
        QTest::newRow("time with a letter unchanged") << Format::timeFromText("12a400") << "12a400";
        QTest::newRow("stored date") << Format::datumText(QDate(2024, 3, 5)) << "20240305";
        QTest::newRow("stored time") << Format::timeText(QTime(9, 7, 3)) << "090703";
    }
    void format()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    // Expected neighbours of each day, first the previous and then the next. Texts that name no
    // real day must come back unchanged in both directions.
    void tagesschritt_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("voriger");
        QTest::addColumn<QString>("naechster");
        QTest::newRow("leap year") << "20240301"
                                   << "20240229"
                                   << "20240302";
        QTest::newRow("common year") << "20230301"
                                     << "20230228"
                                     << "20230302";
        // 2100 divides by 100 but not by 400, so February has 28 days; 2000 in the next row
        // divides by 400 and has 29.
        QTest::newRow("century, no leap") << "21000301"
                                          << "21000228"
                                          << "21000302";
        QTest::newRow("400 years, leap") << "20000301"
                                         << "20000229"
                                         << "20000302";
        QTest::newRow("new year") << "20250101"
                                  << "20241231"
                                  << "20250102";
        QTest::newRow("year end") << "20241231"
                                  << "20241230"
                                  << "20250101";
        QTest::newRow("28 Feb leap") << "20240228"
                                     << "20240227"
                                     << "20240229";
        QTest::newRow("28 Feb common") << "20230228"
                                       << "20230227"
                                       << "20230301";
        QTest::newRow("day 00 unchanged") << "20240300"
                                          << "20240300"
                                          << "20240300";
        QTest::newRow("garbage unchanged") << "abc"
                                           << "abc"
                                           << "abc";
        QTest::newRow("empty unchanged") << ""
                                         << ""
                                         << "";
        // The calendar used by QDate has no year 0, so this text counts as invalid although its
        // month and day are fine.
        QTest::newRow("year 0000 unchanged") << "00000101"
                                             << "00000101"
                                             << "00000101";
        QTest::newRow("31 April unchanged") << "20240431"
                                            << "20240431"
                                            << "20240431";
    }
    void tagesschritt()
    {
        QFETCH(QString, input);
        QFETCH(QString, voriger);
        QFETCH(QString, naechster);
        // Both functions overwrite their argument, so each direction starts from its own copy of
        // the input; reusing back would start the forward step a day early.
        QString back = input;
        VorigerTag(back);
        QCOMPARE(back, voriger);
        QString forward = input;
        NaechsterTag(forward);
        QCOMPARE(forward, naechster);
    }

    // The result is d1 minus d2 in days, positive when d1 is the later date.
    void datumDifferenz_data()
    {
        QTest::addColumn<QString>("d1");
        QTest::addColumn<QString>("d2");
        QTest::addColumn<qint64>("days");
        QTest::newRow("over leap day") << "20240301"
                                       << "20240228" << qint64(2);
        QTest::newRow("over new year") << "20250101"
                                       << "20241231" << qint64(1);
        QTest::newRow("over 2100, no leap day") << "21000301"
                                                << "21000228" << qint64(1);
        QTest::newRow("negative") << "20240228"
                                  << "20240301" << qint64(-2);
        // 100 years of 365 days plus 25 leap days, 2000 included, make 36525, more than the 32767
        // of a signed 16-bit number.
        QTest::newRow("beyond 16 bits") << "21000101"
                                        << "20000101" << qint64(36525);
        // A text that is no date gives 0, the same result as two equal dates, so a caller cannot
        // tell the two apart by the result.
        QTest::newRow("invalid") << "2024xx01"
                                 << "20240101" << qint64(0);
    }
    void datumDifferenz()
    {
        QFETCH(QString, d1);
        QFETCH(QString, d2);
        QFETCH(qint64, days);
        QCOMPARE(DatumDifferenz(d1, d2), days);
    }

    // The character codes are added modulo 256 and written as two characters, high half first.
    // Each half is added to the code of "0", so 10 to 15 appear as the characters from ":" to "?"
    // instead of A to F.
    void pruefsumme_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sum");
        QTest::newRow("empty") << ""
                               << "00";
        QTest::newRow("A") << "A"
                           << "41";
        // 65 + 66 + 67 = 198, which is 12 * 16 + 6; "0" plus 12 is "<", hence "<6".
        QTest::newRow("ABC") << "ABC"
                             << "<6";
        // 255 + 2 = 257 leaves 1. The text is put together from QChar values because a literal
        // would be read as UTF-8, where a lone byte FF is no character.
        QTest::newRow("wraps at 256") << QString(QChar(0xFF)) + QChar(0x02) << "01";
        // The umlaut counts as its single code E4, giving ">" for 14 and then 4. Its two UTF-8
        // bytes, 195 + 164, would leave 103 and give "67".
        QTest::newRow("umlaut as one byte") << "ä"
                                            << ">4";
    }
    void pruefsumme()
    {
        QFETCH(QString, text);
        QFETCH(QString, sum);
        QCOMPARE(PruefsummeBilden(text), sum);
    }

    // Warten takes seconds and must keep handling events until the time is up: the 10 ms timer can
    // only fire from inside the 0.1 s wait.
    void wartenLetsEventsRun()
    {
        bool fired = false;
        QTimer::singleShot(10, this, [&] { fired = true; });
        QElapsedTimer t;
        t.start();
        Warten(0.1);
        QVERIFY(fired);
        // Only the lower limit is checked, since a busy machine may well take longer than 100 ms.
        QVERIFY(t.elapsed() >= 100);
    }
};

QTEST_MAIN(tst_zahlenunddaten)
#include "tst_zahlenunddaten.moc"
