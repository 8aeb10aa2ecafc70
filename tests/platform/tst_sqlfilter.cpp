/*
 * Conditions built with SqlFilter run against a database that init() sets up anew for each test:
 * six rows in t, with dates d as eight-digit texts. ids() appends a filter's where clause to a
 * SELECT, binds its values and returns the matching ids as texts in ascending order, so an
 * expectation is a plain list. value() fetches one scalar the same way. Both work on the shared
 * handle db, which init() fills and cleanup() empties before it closes the connections. The Db
 * calls used as conditions yield true on failure, hence the negation inside QVERIFY.
 */
#include "platform/db.h"
#include "platform/sqlfilter.h"
#include "support/platformenvironment.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

// Conditions with bound values, the date clauses on eight-digit date texts, jettext() and the
// select list of a joined query, run against a real database.
class tst_sqlfilter : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlatformEnvironment> env;
    QSqlDatabase db;

    QStringList ids(const SqlFilter &f) const
    {
        QSqlQuery q(db);
        // A failed query returns its error text as the only element. An empty list would pass
        // wherever a test expects no hits; this way the comparison fails and prints the database's
        // message.
        if (const DbError e =
                Db::query(q, QStringLiteral("SELECT id FROM t") + f.whereClause() + " ORDER BY id", f.binds()))
            return {e.text};
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QVariant value(const QString &sql, const QVariantList &binds = {}) const
    {
        QSqlQuery q(db);
        if (Db::query(q, sql, binds) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0);
    }

private slots:
    void init()
    {
        env = std::make_unique<PlatformEnvironment>();
        QVERIFY(!Db::create(env->tempPath(QStringLiteral("f.db")), QStringLiteral("f")));
        db = Db::connection(QStringLiteral("f"));
        // The dates as the plant stores them: eight digits, column with the folding collation.
        QVERIFY(!Db::exec(db, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, d TEXT COLLATE DE, "
                                             "art INTEGER, betrag CURRENCY, r REAL, x TEXT)")));
        QVERIFY(!Db::exec(db, QStringLiteral("CREATE INDEX t_art_d ON t (art, d)")));
        const QList<std::pair<int, const char *>> rows{{1, "20230315"}, {2, "20240103"}, {3, "20240315"},
                                                       {4, "20241231"}, {5, "20250103"}, {6, "20240305"}};
        // art is id % 2, so ids 1, 3 and 5 get 1 and ids 2, 4 and 6 get 0. The columns betrag, r
        // and x stay NULL until a test sets them.
        for (const auto &[id, d] : rows)
            QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO t (id, d, art) VALUES (?, ?, ?)"),
                              {id, QString::fromLatin1(d), id % 2}));
    }
    void cleanup()
    {
        // The member's handle is dropped first, because Qt counts a connection as in use while a
        // QSqlDatabase copy of it exists.
        db = {};
        for (const QString &n : QSqlDatabase::connectionNames())
            Db::close(n);
        // The database file lies under the environment's temporary path, so the environment goes
        // only after the connections are closed.
        env.reset();
    }

    void clausesAndValues()
    {
        // The parentheses belong to the caller's text: add() joins with "and" and adds none. As
        // "and" binds tighter than "or", without them art = 1 alone would be enough and id 1 would
        // be found despite id > 1.
        SqlFilter f(QStringLiteral("(art = 1 or art = 0)"));
        f.add(QStringLiteral("id > ?"), {1}).add(QStringLiteral("x IS NULL"));
        QCOMPARE(f.sql(), QStringLiteral("(art = 1 or art = 0) and id > ? and x IS NULL"));
        QCOMPARE(f.binds(), QVariantList{1});
        QCOMPARE(ids(f), QStringList({"2", "3", "4", "5", "6"}));
        // A typed text stays a value: it finds nothing and harms nothing.
        SqlFilter boese;
        boese.add(QStringLiteral("x = ?"), {QStringLiteral("'; DROP TABLE t; --")});
        QCOMPARE(ids(boese), QStringList());
        QCOMPARE(value("SELECT count(*) FROM t").toInt(), 6);
        // An empty filter gives no WHERE at all, so its clause can be appended to a SELECT and
        // leaves the rows unrestricted.
        QCOMPARE(SqlFilter().whereClause(), QString());
    }

    void inList()
    {
        SqlFilter f;
        f.in(QStringLiteral("id"), {2, 4});
        QCOMPARE(ids(f), QStringList({"2", "4"}));
        QVERIFY(!f.matchesNothing());
        // art = 1 alone would find ids 1, 3 and 5. An empty list must not be dropped as "no
        // condition": it makes the whole filter match nothing, and matchesNothing() tells so
        // without a query.
        SqlFilter leer(QStringLiteral("art = 1"));
        leer.in(QStringLiteral("id"), {});
        QVERIFY(leer.matchesNothing());
        QCOMPARE(ids(leer), QStringList());
    }

    // A cut-out part compares as the number it spells; a prefix is a range on the text.
    void dateClauses_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("found");
        // A 0 in a number column and an empty prefix mean that the test adds no such clause.
        QTest::newRow("year") << 2024 << 0 << 0 << "" << QStringList{"2", "3", "4", "6"};
        QTest::newRow("month 3 of every year") << 0 << 3 << 0 << "" << QStringList{"1", "3", "6"};
        QTest::newRow("day 3 of every month") << 0 << 0 << 3 << "" << QStringList{"2", "5"};
        // Clauses on the same column are joined with "and": month 3 matches ids 1, 3 and 6, and
        // day 15 then drops id 6, whose date is 20240305.
        QTest::newRow("month and day") << 0 << 3 << 15 << "" << QStringList{"1", "3"};
        QTest::newRow("prefix year") << 0 << 0 << 0 << "2024" << QStringList{"2", "3", "4", "6"};
        QTest::newRow("prefix year and month") << 0 << 0 << 0 << "202403" << QStringList{"3", "6"};
        QTest::newRow("prefix whole date") << 0 << 0 << 0 << "20241231" << QStringList{"4"};
    }
    void dateClauses()
    {
        QFETCH(int, jahr);
        QFETCH(int, monat);
        QFETCH(int, tag);
        QFETCH(QString, prefix);
        QFETCH(QStringList, found);
        SqlFilter f;
        if (!prefix.isEmpty())
            f.datePrefix(QStringLiteral("d"), prefix);
        if (jahr)
            f.datePart(QStringLiteral("d"), SqlFilter::DatePart::Year, jahr);
        if (monat)
            f.datePart(QStringLiteral("d"), SqlFilter::DatePart::Month, monat);
        if (tag)
            f.datePart(QStringLiteral("d"), SqlFilter::DatePart::Day, tag);
        QCOMPARE(ids(f), found);
    }

    void dateRange()
    {
        // Both ends belong to the range: ids 2 and 3 carry exactly the two bounds. Bounds in
        // reverse order, as in the next filter, are not swapped and find nothing.
        SqlFilter f;
        f.dateFrom(QStringLiteral("d"), QStringLiteral("20240103"))
            .dateTo(QStringLiteral("d"), QStringLiteral("20240315"));
        QCOMPARE(ids(f), QStringList({"2", "3", "6"}));
        SqlFilter verkehrt;
        verkehrt.dateFrom(QStringLiteral("d"), QStringLiteral("20250101"))
            .dateTo(QStringLiteral("d"), QStringLiteral("20240101"));
        QCOMPARE(ids(verkehrt), QStringList());
        // The prefix range serves the index on kind and date.
        SqlFilter mitArt(QStringLiteral("art = ?"), {0});
        mitArt.datePrefix(QStringLiteral("d"), QStringLiteral("2024"));
        QSqlQuery q(db);
        QVERIFY(!Db::query(q, QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM t") + mitArt.whereClause(),
                           mitArt.binds()));
        QVERIFY(q.next());
        // Column 3 of SQLite's query plan is the detail text, which names the index used; it is
        // printed if the check fails.
        QVERIFY2(q.value(3).toString().contains(QStringLiteral("t_art_d")), qPrintable(q.value(3).toString()));
    }

    void jettext_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("text");
        // A CURRENCY value is an integer counting ten-thousandths: 123450000 is 12345 and 125000
        // is 12,5. Trailing zeros and a bare comma are dropped, and the type name counts in either
        // case.
        QTest::newRow("currency with decimals") << "jettext(123450000, 'CURRENCY')" << QVariant("12345");
        QTest::newRow("currency cents") << "jettext(125000, 'currency')" << QVariant("12,5");
        QTest::newRow("currency smallest") << "jettext(-1, 'CURRENCY')" << QVariant("-0,0001");
        QTest::newRow("currency negative") << "jettext(-12345678, 'CURRENCY')" << QVariant("-1234,5678");
        QTest::newRow("integer") << "jettext(1200)" << QVariant("1200");
        QTest::newRow("real whole") << "jettext(1234.0)" << QVariant("1234");
        QTest::newRow("real fraction") << "jettext(0.5)" << QVariant("0,5");
        // In binary floating point the sum is 0.30000000000000004; the text must not show that
        // remainder.
        QTest::newRow("real sum") << "jettext(0.1 + 0.2)" << QVariant("0,3");
        QTest::newRow("real large") << "jettext(1e20)" << QVariant("100000000000000000000");
        QTest::newRow("text unchanged") << "jettext('1.234,5')" << QVariant("1.234,5");
        // The IS NULL is evaluated in SQL and yields 1, since a null variant and an empty text
        // would look alike after toString().
        QTest::newRow("null") << "jettext(NULL) IS NULL" << QVariant(1);
    }
    void jettext()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, text);
        QCOMPARE(value(QStringLiteral("SELECT ") + expression).toString(), text.toString());
    }

    // What a typed amount finds: "12" no longer finds 1200,00 by its stored digits.
    void jettextInLike()
    {
        QVERIFY(!Db::exec(db, QStringLiteral("UPDATE t SET betrag = ? WHERE id = 1"), {qint64(12000000)}));
        QVERIFY(!Db::exec(db, QStringLiteral("UPDATE t SET betrag = ? WHERE id = 2"), {qint64(125000)}));
        const QString sql = QStringLiteral("jettext(betrag, 'CURRENCY') LIKE ? ESCAPE '\\'");
        // The stored amounts read "1200" and "12,5": "12*" fits both, "12,*" only the second and
        // "1200*" only the first. In the other rows betrag is NULL, so LIKE is not true for them.
        QCOMPARE(ids(SqlFilter(sql, {Db::jetLikePattern(QStringLiteral("12*"))})), QStringList({"1", "2"}));
        QCOMPARE(ids(SqlFilter(sql, {Db::jetLikePattern(QStringLiteral("12,*"))})), QStringList({"2"}));
        QCOMPARE(ids(SqlFilter(sql, {Db::jetLikePattern(QStringLiteral("1200*"))})), QStringList({"1"}));
    }

    void expandStars()
    {
        // u shares the names id and x with t, while tid and y are its own; the checks below depend
        // on this split.
        QVERIFY(!Db::exec(db, QStringLiteral("CREATE TABLE u (id INTEGER PRIMARY KEY, tid INTEGER, x TEXT, y TEXT)")));
        QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO u VALUES (9, 3, 'ux', 'uy')")));
        const QString liste =
            Db::expandStars(db, {{QStringLiteral("t"), {}, {}}, {QStringLiteral("u"), QStringLiteral("b"), {}}});
        QVERIFY(liste.contains(QStringLiteral("\"t\".\"id\" AS \"t.id\"")));
        // A shared name is labelled with its table's name, even where the column itself is
        // addressed through the alias b. Without the labels, reading by name could not tell the
        // two id columns apart.
        QVERIFY(liste.contains(QStringLiteral("\"b\".\"x\" AS \"u.x\"")));
        QVERIFY(liste.contains(QStringLiteral("\"b\".\"y\"")));
        QVERIFY(!liste.contains(QStringLiteral("AS \"u.y\"")));
        QSqlQuery q(db);
        QVERIFY(!Db::query(q, QStringLiteral("SELECT %1 FROM t JOIN u AS b ON b.tid = t.id").arg(liste)));
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("t.id")).toInt(), 3);
        QCOMPARE(q.value(QStringLiteral("u.id")).toInt(), 9);
        QCOMPARE(q.value(QStringLiteral("u.x")).toString(), QStringLiteral("ux"));
        QCOMPARE(q.value(QStringLiteral("y")).toString(), QStringLiteral("uy"));
        QCOMPARE(Db::expandStars(db, {{QStringLiteral("fehlt"), {}, {}}}), QString());

        // Only some columns of a table: a name the others no longer share stays plain; a column
        // the table lacks makes no list.
        const QString teil =
            Db::expandStars(db, {{QStringLiteral("t"), {}, {}},
                                 {QStringLiteral("u"), {}, {QStringLiteral("Y"), QStringLiteral("tid")}}});
        // With u cut down to y and tid, id and x occur only in t, so t.id needs no label. The
        // requested "Y" finds the column y, which appears in the table's own spelling.
        QVERIFY(!teil.contains(QStringLiteral("\"u\".\"x\"")));
        QVERIFY(teil.contains(QStringLiteral("\"u\".\"y\"")));
        QVERIFY(!teil.contains(QStringLiteral("AS \"t.id\"")));
        QCOMPARE(Db::expandStars(db, {{QStringLiteral("u"), {}, {QStringLiteral("fehlt")}}}), QString());
    }
};

QTEST_MAIN(tst_sqlfilter)
#include "tst_sqlfilter.moc"
