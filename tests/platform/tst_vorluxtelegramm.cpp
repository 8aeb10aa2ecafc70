/*
 * Checks the request frames against bytes written out by hand, and the decoding of two kinds of
 * reply. Frames and date replies run from data tables, each _data method feeding the method whose
 * name it extends; the filling reply is a single test. hex turns spaced hex text into bytes, so
 * frames can be written here as they go over the line. A reply of the wrong length must decode to
 * an empty optional, and so must a date reply with a wrong first or last byte or an impossible
 * date.
 */
#include "platform/serial/vorluxtelegramm.h"

#include <QTest>

// The feeding controller's frames, byte for byte, and the tests its replies must pass.
class tst_vorluxtelegramm : public QObject
{
    Q_OBJECT

    static QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

private slots:
    void rahmen_data()
    {
        QTest::addColumn<QByteArray>("rahmen");
        QTest::addColumn<QByteArray>("erwartet");
        using namespace VorluxTelegramm;
        // The two bytes before the closing 03 follow from the bytes ahead of them: add those up,
        // keep the low byte and add 0x30 to each half. Here 02 + F6 = F8, which gives 3F 38; a
        // half above 9 becomes 3A to 3F, not a letter.
        QTest::newRow("start") << telegramStart() << hex("02 F6 3F 38 03");
        QTest::newRow("end") << telegramEnd() << hex("02 F7 3F 39 03");
        QTest::newRow("date of day 1") << dateRequest(1) << hex("02 F1 30 30 30 31 3B 34 03");
        QTest::newRow("date of day 100") << dateRequest(100) << hex("02 F1 30 31 30 30 3B 34 03");
        QTest::newRow("entry 1 of day 1") << fillingRequest(1, 1) << hex("02 F2 30 30 30 31 30 30 30 31 37 36 03");
        // The entry comes before the day, in the call and in the frame, each as four decimal
        // digits: 0020, then 0100.
        QTest::newRow("entry 20 of day 100")
            << fillingRequest(20, 100) << hex("02 F2 30 30 32 30 30 31 30 30 37 37 03");
        QTest::newRow("four letters into slot 1")
            << komponente(1, QStringLiteral("MAIS")) << hex("02 F3 30 31 4D 41 49 53 20 20 20 20 20 20 34 30 03");
        QTest::newRow("mixed case") << komponente(1, QStringLiteral("Mais"))
                                    << hex("02 F3 30 31 4D 61 69 73 20 20 20 20 20 20 3A 30 03");
        QTest::newRow("empty slot 20") << komponente(20, {})
                                       << hex("02 F3 32 30 20 20 20 20 20 20 20 20 20 20 39 37 03");
        QTest::newRow("empty slot 1") << komponente(1, {}) << hex("02 F3 30 31 20 20 20 20 20 20 20 20 20 20 39 36 03");
        // Cut after ten characters; an umlaut is one Windows-1252 byte.
        QTest::newRow("twelve characters")
            << komponente(3, QStringLiteral("Grünroggen12")) << komponente(3, QStringLiteral("Grünroggen"));
        // mid(4, 4) skips the start byte, F3 and the two slot digits, so the name begins at index
        // 4.
        QTest::newRow("umlaut byte") << komponente(3, QStringLiteral("Grün")).mid(4, 4) << hex("47 72 FC 6E");
    }
    void rahmen()
    {
        QFETCH(QByteArray, rahmen);
        QFETCH(QByteArray, erwartet);
        QCOMPARE(rahmen.toHex(' '), erwartet.toHex(' '));
    }

    void datumsantwort_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("datum");
        QTest::newRow("15 March 24") << hex("02 00 0F 03 18 00 00 03") << QStringLiteral("20240315");
        QTest::newRow("other bytes ignored") << hex("02 FF 01 0C 05 AA BB 03") << QStringLiteral("20051201");
        // 0x7C is 124; its last two digits, 24, are put after the 20.
        QTest::newRow("year beyond 99 keeps two digits")
            << hex("02 00 01 01 7C 00 00 03") << QStringLiteral("20240101");
        // Starts with 02 and ends with 03, so only the length can rule it out.
        QTest::newRow("nine bytes") << hex("02 00 0F 03 18 00 00 03 03") << QString();
        QTest::newRow("no STX") << hex("01 00 0F 03 18 00 00 03") << QString();
        QTest::newRow("no ETX") << hex("02 00 0F 03 18 00 00 02") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("31 February") << hex("02 00 1F 02 18 00 00 03") << QString();
        QTest::newRow("month 0") << hex("02 00 01 00 18 00 00 03") << QString();
    }
    void datumsantwort()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, datum);
        QCOMPARE(VorluxTelegramm::datum(antwort).value_or(QString()), datum);
    }

    void befuellungsantwort()
    {
        const QByteArray a = hex("02 00 07 20 20 4D 41 49 53 20 20 20 20 00 01 86 A0 00 00 00 03");
        const auto b = VorluxTelegramm::befuellung(a);
        // Leaves the test when b is empty, before the lines below dereference it.
        QVERIFY(b);
        QCOMPARE(b->telegramId, 7);
        QCOMPARE(b->name, QStringLiteral("MAIS"));
        // Bytes 13 to 16 of the reply are handed on raw, not as a number.
        QCOMPARE(b->quantityBytes, hex("00 01 86 A0"));
        QVERIFY(!VorluxTelegramm::befuellung(a.chopped(1)));
        QVERIFY(!VorluxTelegramm::befuellung(a + '\x03'));
    }
};

QTEST_GUILESS_MAIN(tst_vorluxtelegramm)
#include "tst_vorluxtelegramm.moc"
