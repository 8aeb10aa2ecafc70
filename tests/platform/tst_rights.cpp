#include "platform/rights.h"

#include <QTest>

// The signed-on user's rights string: which windows a set of right codes offers, and whether the
// user may change their data.
class tst_rights : public QObject
{
    Q_OBJECT
private slots:
    void rechte_data();
    void rechte();
    void zeigen_data();
    void zeigen();
};

void tst_rights::rechte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("angemeldet");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<bool>("schreiben");
    QTest::addColumn<bool>("sehen");

    // The digit of code 24 is the 25th character: the ones before it ("9") grant nothing known.
    const QString vor24(24, u'9');
    for (int d = 0; d <= 5; ++d)
        QTest::addRow("code 24, digit %d", d)
            << vor24 + QString::number(d) << true << "24" << (d == 2 || d == 5) << (d != 0 && d != 3);
    QTest::newRow("code 00 is the first character") << "5" << true << "00" << true << true;

    // Several codes: the first that grants no change decides; one that offers the window is enough.
    const QString vor23(23, u'9');
    QTest::newRow("two codes, both change") << vor23 + "25" << true << "2324" << true << true;
    QTest::newRow("two codes, first reads") << vor23 + "12" << true << "2324" << false << true;
    QTest::newRow("two codes, second reads") << vor23 + "21" << true << "2324" << false << true;
    QTest::newRow("two codes, one hidden") << vor23 + "03" << true << "2324" << false << false;
    QTest::newRow("two codes, one offered") << vor23 + "04" << true << "2324" << false << true;
    QTest::newRow("odd last character is no code") << vor24 + "2" << true << "242" << true << true;
    QTest::newRow("pair that is no number") << vor24 + "2" << true << "2x" << false << false;

    // A code without a digit: a signed-on user may only read, a plant without accounts restricts
    // nobody; it offers no window either way, unless the rights string is empty.
    QTest::newRow("past the end, signed on") << "22" << true << "24" << false << false;
    QTest::newRow("past the end, no sign-on") << "22" << false << "24" << true << false;
    QTest::newRow("other character, signed on") << vor24 + "x" << true << "24" << false << false;
    QTest::newRow("other character, no sign-on") << vor24 + "x" << false << "24" << true << false;
    QTest::newRow("missing after a change right") << vor24 + "2" << true << "2425" << false << true;
    QTest::newRow("empty string, signed on") << "" << true << "24" << false << true;
    QTest::newRow("empty string, no sign-on") << "" << false << "2425" << true << true;
}

void tst_rights::rechte()
{
    QFETCH(QString, text);
    QFETCH(bool, angemeldet);
    QFETCH(QString, codes);
    QFETCH(bool, schreiben);
    QFETCH(bool, sehen);
    const Rights r(text, angemeldet);
    QCOMPARE(r.mayWrite(codes), schreiben);
    QCOMPARE(r.maySee(codes), sehen);
}

// Showing a string in the boxes: each digit sets its code's three boxes; a stop leaves the codes
// from there on as they were.
void tst_rights::zeigen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("vollstaendig");
    QTest::addColumn<QString>("danach"); // composed from the boxes afterwards, all ticked before

    const QString alle(61, u'5');
    QTest::newRow("full rights") << Rights::fullRights() << true << Rights::fullRights();
    QTest::newRow("every digit") << QString("012345").repeated(10) + "0" << true
                                 << QString("012345").repeated(10) + "0";
    QTest::newRow("digit above 5 leaves its code") << QString(60, u'0') + "9" << true << QString(60, u'0') + "5";
    QTest::newRow("non-digit stops") << "00x" + QString(58, u'0') << false << "00" + QString(59, u'5');
    QTest::newRow("too short stops") << QString(10, u'1') << false << QString(10, u'1') + QString(51, u'5');
    QTest::newRow("empty") << QString() << false << alle;
}

void tst_rights::zeigen()
{
    QFETCH(QString, text);
    QFETCH(bool, vollstaendig);
    QFETCH(QString, danach);
    QList<bool> boxen(Rights::Boxes, true);
    QCOMPARE(Rights::show(text, boxen), vollstaendig);
    QCOMPARE(Rights::compose(boxen), danach);
}

QTEST_MAIN(tst_rights)
#include "tst_rights.moc"
