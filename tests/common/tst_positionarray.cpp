/*
 * Checks PositionArray, for the most part through scripts: lifecycle hands its script to run,
 * which applies the operations to one array and writes the result as a string. Positions are
 * addressed from 1, and the number stored in a position may differ from its index, which the
 * strings make visible. The remaining tests go to the array directly, for the padded texts, the
 * first visible row and the upper limit.
 */
#include "common/positionarray.h"

#include <QtTest>

namespace {

const qint64 StdEinheit = 9;

// Runs a script of array operations, each a letter and a number:
//   n   new record               L<k> load k rows, numbered k, k-1, ..., 1 (articles 11, 12, ...)
//                                     with nothing else set
//   a   add a row (the row gets article 100 + its index, as if the user chose one)
//   d<i> delete position i       u<i>, w<i> move position i up, down
//   e<k> mark position k as entered by amount (preiseingabe 0)
// and shows the positions as "number/article", "e" when entered by amount, followed by the
// operations that were refused.
QString run(const QString &script)
{
    PositionArray a;
    QStringList refused;
    for (const QString &op : script.split(u' ', Qt::SkipEmptyParts)) {
        const QChar c = op.front();
        const int n = op.mid(1).toInt();
        bool ok = true;
        if (c == u'n') {
            a.neu(StdEinheit);
        } else if (c == u'L') {
            a.beginLoad();
            for (int i = 0; i < n; ++i) {
                // appendLoaded gives null once the array is full (see limit); the scripts stay far
                // below that.
                Belegposition *p = a.appendLoaded();
                // Numbered downwards so that number and index differ and a renumbering shows.
                p->position = n - i;
                p->artikel = 11 + i;
            }
        } else if (c == u'a') {
            ok = a.add(StdEinheit);
            if (ok)
                a[a.PositionenAnzahl()].artikel = 100 + a.PositionenAnzahl();
        } else if (c == u'd') {
            // removeCurrent works on the current visible row. With the first row at 1 the current
            // row equals the index, which holds for n up to 8.
            a.setPositionErsteZeile(1);
            a.setPositionAktuell(n);
            ok = a.removeCurrent();
        } else if (c == u'u') {
            ok = a.moveUp(n);
        } else if (c == u'w') {
            ok = a.moveDown(n);
        } else if (c == u'e') {
            a[n].preiseingabe = 0;
        }
        if (!ok)
            refused << op;
    }
    QStringList out;
    // Loaded rows show e because appendLoaded leaves preiseingabe at 0. The first one after n does
    // not: it keeps the 1 of the entry row.
    for (int i = 1; i <= a.PositionenAnzahl(); ++i)
        out << QStringLiteral("%1/%2%3").arg(a[i].position).arg(a[i].artikel).arg(a[i].preiseingabe == 0 ? "e" : "");
    if (!refused.isEmpty())
        out << QStringLiteral("refused:") + refused.join(u',');
    return out.join(u' ');
}

} // namespace

class tst_positionarray : public QObject
{
    Q_OBJECT

private slots:
    void lifecycle_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new record: one entry row") << "n"
                                                   << "1/0";
        QTest::newRow("loaded rows appended, later ones empty, no entry row after") << "n L3"
                                                                                    << "3/11 2/12e 1/13e";
        QTest::newRow("load without rows") << "n L0"
                                           << "";
        // u3 gives 1/11 2/13e 3/12e; d2 then takes out the middle row and leaves a gap in the
        // numbers.
        QTest::newRow("delete keeps the numbers; a move renumbers") << "n L3 u3 d2"
                                                                    << "1/11 3/12e";
        // After d2 the rows are 3/11 and 1/13e; the swap numbers them 1 and 2 again.
        QTest::newRow("move after a delete renumbers") << "n L3 d2 w1"
                                                       << "1/13e 2/11";
        QTest::newRow("delete refused with one position") << "n d1"
                                                          << "1/0 refused:d1";
        QTest::newRow("delete refused without positions") << "n L0 d1"
                                                          << "refused:d1";
        QTest::newRow("add numbers after the last") << "n a a"
                                                    << "1/0 2/102 3/103";
        // The new row takes over preiseingabe from the row before it.
        QTest::newRow("add after a position entered by amount") << "n e1 a"
                                                                << "1/0e 2/102e";
        QTest::newRow("add to a loaded document without rows") << "n L0 a"
                                                               << "1/101";
        // Refused moves do not renumber either: 2 and 1 stay.
        QTest::newRow("moves at the edges are refused") << "n L2 u1 w2 u3"
                                                        << "2/11 1/12e refused:u1,w2,u3";
        QTest::newRow("move down and up") << "n L3 w1 u3"
                                          << "1/12e 2/13e 3/11";
    }
    void lifecycle()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(run(script), expected);
    }

    void newEntryRow()
    {
        PositionArray a;
        a.neu(StdEinheit);
        Belegposition expected;
        expected.position = 1;
        expected.anzahleingabe = 1;
        expected.preiseingabe = 1;
        expected.einheit = StdEinheit;
        // Assigning an empty string is not the same as leaving the text alone: it fills the 60
        // places with blanks, where an untouched text holds NUL characters.
        expected.text = QString();
        QVERIFY(a[1] == expected);
        QCOMPARE(a[1].text.value(), QString(60, u' '));
        // The load overwrites only what it reads: element 1 keeps the entry row's text.
        a.beginLoad();
        a.appendLoaded()->artikel = 5;
        a.appendLoaded()->artikel = 6;
        QCOMPARE(a[1].text.value(), QString(60, u' '));
        QCOMPARE(a[2].text.value(), QString(60, QChar(0)));
        QCOMPARE(a[2].text.stored(), QString(""));
    }

    void fixedText()
    {
        // A fixed length of 6: shorter values are padded with blanks, longer ones cut.
        FixedText<6> t;
        QCOMPARE(t.value(), QString(6, QChar(0)));
        t = QStringLiteral("12");
        QCOMPARE(t.value(), QStringLiteral("12    "));
        t = QStringLiteral("1234567");
        QCOMPARE(t.value(), QStringLiteral("123456"));
        // Whole records are copied, texts included.
        Belegposition p;
        p.zeit1 = QStringLiteral("1203");
        p.artikeltext = QStringLiteral("{\\rtf1 x}");
        const Belegposition copy = p;
        QCOMPARE(copy.zeit1.value(), QStringLiteral("1203  "));
        QVERIFY(copy == p);
    }

    void firstRowStaysWithinTheRows()
    {
        PositionArray a;
        a.neu(StdEinheit);
        // With the entry row that makes 8 rows. They fit the 8 visible ones, so the first row can
        // only be 1.
        for (int i = 0; i < 7; ++i)
            a.add(StdEinheit);
        a.setPositionErsteZeile(5);
        QCOMPARE(a.PositionErsteZeile(), 1);
        for (int i = 0; i < 12; ++i)
            a.add(StdEinheit);
        // 20 rows now; the last 8 start at 20 - 8 + 1 = 13.
        a.setPositionErsteZeile(20);
        QCOMPARE(a.PositionErsteZeile(), 13);
        a.setPositionErsteZeile(0);
        QCOMPARE(a.PositionErsteZeile(), 1);
        // Deleting the last positions pulls the first row back.
        a.setPositionErsteZeile(13);
        // First row 13 and current row 8 select index 13 + 8 - 1 = 20, the last one. With 19 rows
        // left the first row can be at most 12.
        a.setPositionAktuell(8);
        QVERIFY(a.removeCurrent());
        QCOMPARE(a.PositionErsteZeile(), 12);
        // 9 is cut to the 8 visible rows, so the index is 12 + 8 - 1 = 19.
        a.setPositionAktuell(9);
        QCOMPARE(a.PositionAktuell(), 8);
        QCOMPARE(a.currentIndex(), 19);
    }

    void limit()
    {
        PositionArray a;
        a.neu(StdEinheit);
        while (a.PositionenAnzahl() < PositionArray::MaxPositions)
            QVERIFY(a.add(StdEinheit));
        QVERIFY(!a.add(StdEinheit));
        QCOMPARE(a.PositionenAnzahl(), PositionArray::MaxPositions);
        QCOMPARE(a[PositionArray::MaxPositions].position, PositionArray::MaxPositions);
        // beginLoad empties even a full array, so the whole capacity is there for the load.
        a.beginLoad();
        for (int i = 0; i < PositionArray::MaxPositions; ++i)
            QVERIFY(a.appendLoaded());
        QVERIFY(!a.appendLoaded());
        QCOMPARE(a.PositionenAnzahl(), PositionArray::MaxPositions);
    }
};

QTEST_GUILESS_MAIN(tst_positionarray)
#include "tst_positionarray.moc"
