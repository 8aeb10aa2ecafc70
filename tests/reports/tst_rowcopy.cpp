// The record sets the report layer prints from: copied whole at once, kept packed (a long print's
// rows partly in a temporary file) and read back value for value as the query gave them.
#include "platform/db.h"
#include "reports/rowcopy.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

class tst_rowcopy : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    const QString conn = QStringLiteral("rowcopy");
    // More rows than the packed copy keeps in memory: the first ones are read back from its file.
    static constexpr int Rows = 40000;

    QSqlDatabase db() const { return Db::connection(conn); }

    static QString text(int i) { return QStringLiteral("Zeile %1 Grünland ").arg(i).repeated(6); }

private slots:
    void initTestCase()
    {
        QVERIFY(!Db::create(dir.filePath(QStringLiteral("r.0001")), conn));
        QSqlQuery q(db());
        QVERIFY(q.exec(QStringLiteral(
            "CREATE TABLE T (Nummer INTEGER, Menge REAL, Name TEXT, Betrag CURRENCY, Bild BLOB, Leer TEXT)")));
        QVERIFY(db().transaction());
        q.prepare(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= Rows; ++i) {
            q.addBindValue(i);
            q.addBindValue(i % 7 == 0 ? QVariant() : QVariant(i / 4.0));
            q.addBindValue(i % 11 == 0 ? QVariant(QString()) : QVariant(text(i)));
            q.addBindValue(qint64(i) * 10000);
            q.addBindValue(i % 5 == 0 ? QVariant(QByteArray("\0\1\2", 3) + QByteArray::number(i)) : QVariant());
            q.addBindValue(i % 2 ? QVariant(QString()) : QVariant(QString::fromLatin1("")));
            QVERIFY(q.exec());
        }
        QVERIFY(db().commit());
    }
    void cleanupTestCase() { Db::close(conn); }

    // Every value of every row as the query itself gives it: its type, null or not, and contents;
    // an expression column takes its type from its values.
    void readsBackWhatTheQueryGave()
    {
        const QString sql = QStringLiteral("SELECT Nummer, Menge, Name, Betrag, Bild, Leer, Nummer * 2 AS Doppelt, "
                                           "'x' || Nummer AS Kennung FROM T ORDER BY Nummer");
        RowCopy rows = RowCopy::read(db(), sql);
        QCOMPARE(rows.rowCount(), Rows);
        QCOMPARE(rows.columns()[6].type, Schema::Type::Long);
        QCOMPARE(rows.columns()[7].type, Schema::Type::Text);
        QSqlQuery q(db());
        q.setForwardOnly(true);
        QVERIFY(q.exec(sql));
        int r = 0;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++r) {
            QVERIFY(q.next());
            for (int c = 0; c < rows.columnCount(); ++c) {
                const QVariant want = q.value(c);
                const QVariant &got = rows.field(c);
                if (got.isNull() != want.isNull() || got.metaType() != want.metaType() || got != want)
                    QFAIL(qPrintable(QStringLiteral("row %1 column %2: %3 for %4")
                                         .arg(r)
                                         .arg(c)
                                         .arg(got.toString(), want.toString())));
            }
        }
        QCOMPARE(r, Rows);
        QVERIFY_THROWS_EXCEPTION(NumberedError, rows.field(0));
    }

    void readsAnyValueInAnyOrder_data()
    {
        QTest::addColumn<QList<int>>("rows"); // row numbers from 1, as read one after the other
        QTest::addColumn<QList<int>>("columns"); // the columns read of each row, in that order
        QList<int> onward, backward, jumps;
        for (int r = 1; r <= Rows; r += 3)
            onward << r;
        for (int r = Rows; r >= 1; r -= 7)
            backward << r;
        // Between the rows in memory and those early in the file, and back and forth inside a
        // read-ahead block.
        for (int i = 0; i < 200; ++i)
            jumps << (i % 2 ? Rows - i : 1 + i * 37) << 1 + i;
        QTest::newRow("onward, the last column first") << onward << QList<int>{3, 0, 2};
        QTest::newRow("backward, one column") << backward << QList<int>{2};
        QTest::newRow("jumps, a column read twice") << jumps << QList<int>{1, 2, 1, 0};
    }
    // A row's values are right whichever of them are read, in whatever order, and whichever row
    // was read before: from memory, from the file, ahead of or behind the last one.
    void readsAnyValueInAnyOrder()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, columns);
        const RowCopy copy = RowCopy::read(db(), QStringLiteral("SELECT Nummer, Menge, Name, Betrag FROM T ORDER BY Nummer"));
        for (const int r : rows) {
            for (const int c : columns) {
                const QVariant &v = copy.value(r - 1, c);
                // An empty name was stored as Null.
                const QVariant want = c == 0   ? QVariant(qint64(r))
                                      : c == 1 ? (r % 7 == 0 ? QVariant() : QVariant(r / 4.0))
                                      : c == 2 ? (r % 11 == 0 ? QVariant() : QVariant(text(r)))
                                               : QVariant(qint64(r) * 10000);
                if (v.isNull() != want.isNull() || (!want.isNull() && v != want))
                    QFAIL(qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(v.toString())));
            }
        }
    }

    // A sort moves whole rows, those from the file as those in memory; a copy of the record set
    // reads its own order.
    void sortsWholeRows()
    {
        RowCopy rows = RowCopy::read(db(), QStringLiteral("SELECT Nummer, Name FROM T ORDER BY Nummer"));
        const RowCopy before = rows;
        QVERIFY(rows.sort(QStringLiteral("Nummer DESC")));
        QVERIFY(!rows.sort(QStringLiteral("Fehlt ASC")));
        int want = Rows;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext(), --want) {
            QCOMPARE(rows.field(0).toInt(), want);
            QCOMPARE(rows.field(QStringLiteral("name")).toString(), want % 11 == 0 ? QString() : text(want));
        }
        QCOMPARE(want, 0);
        QCOMPARE(before.value(0, 0).toInt(), 1);
        QCOMPARE(before.value(Rows - 1, 1).toString(), text(Rows));
        // Sorted once more, from the order of the first sort.
        QVERIFY(rows.sort(QStringLiteral("Nummer")));
        for (const int r : {0, 1, Rows / 2, Rows - 1}) {
            QCOMPARE(rows.value(r, 0).toInt(), r + 1);
            QCOMPARE(rows.value(r, 1).toString(), (r + 1) % 11 == 0 ? QString() : text(r + 1));
        }
    }

    // What a copy holds beside its packed rows does not grow with them: a copy of every row keeps
    // about the heap of one of an eighth of them.
    void heldMemoryDoesNotGrowWithTheRows()
    {
#if defined(__GLIBC__)
        const auto held = [&](int rows) {
            const struct mallinfo2 before = mallinfo2();
            const RowCopy copy = RowCopy::read(db(), QStringLiteral("SELECT Nummer, Name FROM T WHERE Nummer <= ? ORDER BY Nummer"),
                                               {rows});
            const struct mallinfo2 after = mallinfo2();
            return copy.rowCount() == rows ? qint64(after.uordblks + after.hblkhd) - qint64(before.uordblks + before.hblkhd)
                                           : qint64(-1);
        };
        const qint64 eighth = held(Rows / 8);
        const qint64 all = held(Rows);
        QVERIFY(eighth > 0 && all > 0);
        // A place for every row would be 280 KB more.
        QCOMPARE_LT(all - eighth, 64 * 1024);
#else
        QSKIP("the heap in use is read from the C library's figures");
#endif
    }

    // The copy holds no statement open: another connection writes while it is read.
    void holdsNoReadLock()
    {
        RowCopy rows = RowCopy::read(db(), QStringLiteral("SELECT * FROM T"));
        rows.moveFirst();
        const QString other = QStringLiteral("rowcopy-other");
        QVERIFY(!Db::openExisting(dir.filePath(QStringLiteral("r.0001")), other));
        {
            QSqlQuery w(Db::connection(other));
            QVERIFY2(w.exec(QStringLiteral("UPDATE T SET Menge = 1 WHERE Nummer = 1")), qPrintable(w.lastError().text()));
        }
        Db::close(other);
        QCOMPARE(rows.field(0).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_rowcopy)
#include "tst_rowcopy.moc"
