// The number patterns of the windows and reports, for amounts and for doubles alike, and the
// stored colours.
#include "platform/format.h"
#include "platform/vbcolor.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <limits>

// Most checks here are table driven: a slot whose name ends in _data declares columns and rows,
// and the slot of the same name without that ending runs once per row. The number rows go through
// Format::muster twice, as a Currency and as a double, and both must give the same text. Days read
// by Format::dateOfDigits are held against QDate's own parser, and stored colours are turned into
// QColor and back, with the application's palette supplying the expected system colours.
class tst_formatierung : public QObject
{
    Q_OBJECT

private slots:
    void muster_data()
    {
        // Columns have to be declared before the first row; a row's values then follow in this
        // order, and QFETCH finds them by name and exact type.
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped amount") << "###,###,##0.00"
                                        << "1234567,891"
                                        << "1.234.567,89";
        // The double nearest to 1.005 lies slightly below it, so rounding the bare binary value
        // would give 1,00. The row demands 1,01 from the double as well.
        QTest::newRow("half away from zero") << "###,###,##0.00"
                                             << "1,005"
                                             << "1,01";
        QTest::newRow("negative half away") << "###,###,##0.00"
                                            << "-0,005"
                                            << "-0,01";
        // The sign depends on the rounded value: -0,004 becomes zero at two decimals and must lose
        // its minus, while -0,005 above keeps it.
        QTest::newRow("no negative zero") << "###,###,##0.00"
                                          << "-0,004"
                                          << "0,00";
        // Grouping has to follow the rounding, because the carry adds a seventh whole digit and
        // with it a second dot.
        QTest::newRow("carry into a new group") << "###,###,##0.00"
                                                << "999999,995"
                                                << "1.000.000,00";
        QTest::newRow("four decimals") << "###,###,##0.0000"
                                       << "-1234,5"
                                       << "-1.234,5000";
        // Rounding half to even would give 1.234 here; half away from zero gives 1.235.
        QTest::newRow("grouped, no decimals") << "###,###,##0"
                                              << "1234,5"
                                              << "1.235";
        // One comma in the pattern is enough to group the whole number: seven digits get two dots.
        QTest::newRow("short grouping pattern") << "#,##0"
                                                << "1234567"
                                                << "1.234.567";
        QTest::newRow("not grouped") << "##0.00"
                                     << "1234,5"
                                     << "1234,50";
        QTest::newRow("zero") << "##0"
                              << "0"
                              << "0";
        // A pattern without any 0 still shows zero as a digit, not as an empty text.
        QTest::newRow("optional digits only") << "########"
                                              << "0"
                                              << "0";
        QTest::newRow("number") << "########"
                                << "12345678"
                                << "12345678";
        QTest::newRow("hour") << "##"
                              << "24"
                              << "24";
        QTest::newRow("time of day") << "000000"
                                     << "93005"
                                     << "093005";
        // The minus does not count towards the two digits, so the 5 is still padded.
        QTest::newRow("leading zero, negative") << "00"
                                                << "-5"
                                                << "-05";
        // Zeros set a least width and never cut: the third digit stays.
        QTest::newRow("longer than the zeros") << "00"
                                               << "123"
                                               << "123";
        QTest::newRow("decimals where there are") << "###,###,##0.####"
                                                  << "12,5"
                                                  << "12,5";
        QTest::newRow("no comma without decimals") << "###,###,##0.####"
                                                   << "12"
                                                   << "12";
        QTest::newRow("optional decimals rounded") << "##0.##"
                                                   << "2,005"
                                                   << "2,01";
        // 2,001 rounds to 2,00; both optional zeros then drop, and the comma goes with them.
        QTest::newRow("optional decimal cut to none") << "##0.##"
                                                      << "2,001"
                                                      << "2";
        QTest::newRow("one optional decimal") << "#0.#"
                                              << "-99,94"
                                              << "-99,9";
        QTest::newRow("no whole zero in the pattern") << "#.##"
                                                      << "0,5"
                                                      << "0,5";
        QTest::newRow("fixed and optional") << "0.0#"
                                            << "1,5"
                                            << "1,5";
        QTest::newRow("unit behind") << "###,##0.00 €"
                                     << "1234,5"
                                     << "1.234,50 €";
        QTest::newRow("unit behind, negative") << "###,##0.00 €"
                                               << "-3"
                                               << "-3,00 €";
        // The point in "Nr." belongs to the text in front and must not be taken for the decimal
        // point.
        QTest::newRow("text in front") << "Nr. 0000"
                                       << "7"
                                       << "Nr. 0007";
        QTest::newRow("more decimals than an amount has") << "######0.00000000"
                                                          << "1,2345"
                                                          << "1,23450000";
        QTest::newRow("six decimals") << "##0.000000"
                                      << "0,5"
                                      << "0,500000";
        QTest::newRow("no pattern") << ""
                                    << "-12,25"
                                    << "-12,25";
    }
    // The result of parse is dereferenced unchecked, so a new row's wert must be a text that
    // Currency::parse accepts, with a comma before the decimals.
    void muster()
    {
        QFETCH(QString, muster);
        QFETCH(QString, wert);
        QFETCH(QString, text);
        const Currency c = *Currency::parse(wert);
        QCOMPARE(Format::muster(c, muster), text);
        QCOMPARE(Format::muster(c.toDouble(), muster), text);
    }

    // The ends of the amount range show whole; the pattern never throws.
    void extremeAmounts()
    {
        const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
        // The raw value counts ten-thousandths. This lowest one has no positive counterpart in a
        // qint64, so its digits cannot be had by simply negating it.
        const Currency min = Currency::fromRaw(std::numeric_limits<qint64>::min());
        QCOMPARE(Format::muster(max, "###,###,##0"), "922.337.203.685.478");
        QCOMPARE(Format::muster(min, "###,###,##0.00"), "-922.337.203.685.477,58");
        QCOMPARE(Format::muster(min, "0.0000"), "-922337203685477,5808");
    }

    // Windows switch between patterns on every row; each call keeps to its own pattern.
    void patternsTakeTurns()
    {
        // Coming back to a pattern after two others would reveal a result or parsed pattern kept
        // from the previous call.
        const Currency c = *Currency::parse(u"1234,5");
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(Format::muster(c, "###,###,##0.00"), "1.234,50");
            QCOMPARE(Format::muster(c, "##0"), "1235");
            QCOMPARE(Format::muster(c, QString()), "1234,5");
        }
    }

    // Only zeros count as required digits: "###,##0" gives one whole digit, and ".0#" gives at
    // least one and at most two decimals. The blank before the unit is part of the suffix.
    void patternInfo()
    {
        const Format::PatternInfo p = Format::patternInfo("###,##0.0# €");
        QCOMPARE(p.prefix, "");
        QCOMPARE(p.suffix, " €");
        QVERIFY(p.grouping);
        QCOMPARE(p.wholeDigits, 1);
        QCOMPARE(p.minDecimals, 1);
        QCOMPARE(p.maxDecimals, 2);
    }

    // Days read digit by digit agree with the general date parser, for days, for days that do
    // not exist and for texts that are no such day; the German form is written back the same.
    void datesOfDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        // "2024-3-1" and "+2024031" are eight characters long like the pattern, so checking the
        // length alone would not turn them away.
        for (const char *t : {"20240229", "20230229", "20241301", "20240100", "00010101", "99991231", "2024031a",
                              "2024-3-1", "202403011", "+2024031"})
            QTest::addRow("%s", t) << QString::fromLatin1(t) << QStringLiteral("yyyyMMdd");
        for (const char *t : {"29.02.2024", "31.04.2024", "01.01.1000", "15.06.0999", "1.01.2024x", "01-01-2024",
                              "01.01.20245"})
            QTest::addRow("%s", t) << QString::fromLatin1(t) << QStringLiteral("dd.MM.yyyy");
    }
    // A text with no day from its digits is judged only if it has the pattern's length and holds
    // nothing but digits and points. "20230229" must then fail in the general parser too, whereas
    // "2024-3-1" is left open.
    void datesOfDigits()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        const QDate general = QDate::fromString(text, pattern);
        const QDate digits = Format::dateOfDigits(text, pattern);
        // Where the digits give no day the callers ask the general parser, so only a day it
        // finds as well may come out here.
        if (digits.isValid())
            QCOMPARE(digits, general);
        else if (text.size() == pattern.size() && std::all_of(text.begin(), text.end(), [&](QChar c) { return c.isDigit() || c == u'.'; }))
            QVERIFY2(!general.isValid(), qPrintable(general.toString(Qt::ISODate)));
        if (general.isValid())
            QCOMPARE(Format::datum(general), general.toString(QStringLiteral("dd.MM.yyyy")));
    }

    void vbColours_data()
    {
        QTest::addColumn<qint64>("gespeichert");
        QTest::addColumn<QColor>("farbe");
        // Expected system colours come from the running application's palette, so the rows hold
        // under any desktop theme.
        const QPalette p = QGuiApplication::palette();
        QTest::newRow("red in the low byte") << qint64(0x0000FF) << QColor(255, 0, 0);
        QTest::newRow("blue in the high byte") << qint64(0xFF0000) << QColor(0, 0, 255);
        // Red is the lowest byte and blue the third: 0xC0FFFF is red 255, green 255, blue 192.
        QTest::newRow("light yellow of a leading field") << qint64(0xC0FFFF) << QColor(255, 255, 192);
        QTest::newRow("button face") << qint64(0x8000000F) << p.color(QPalette::Active, QPalette::Button);
        // As a signed 32-bit number this is -2147483633; widened to 64 bits, its upper half is all
        // ones, yet it must name the same system colour.
        QTest::newRow("button face read as a negative Long")
            << qint64(qint32(0x8000000F)) << p.color(QPalette::Active, QPalette::Button);
        QTest::newRow("window background") << qint64(0x80000005) << p.color(QPalette::Active, QPalette::Base);
        QTest::newRow("unknown system colour") << qint64(0x80000063) << QColor(Qt::black);
    }
    // The way back starts from the colour, not from the stored number: a QColor no longer tells
    // which system colour it came from, so only the colour has to survive.
    void vbColours()
    {
        QFETCH(qint64, gespeichert);
        QFETCH(QColor, farbe);
        QCOMPARE(fromVbColor(gespeichert), farbe);
        QCOMPARE(fromVbColor(toVbColor(farbe)), farbe);
    }
};

QTEST_MAIN(tst_formatierung)
#include "tst_formatierung.moc"
