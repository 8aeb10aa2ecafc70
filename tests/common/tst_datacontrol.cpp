// The data control reading the same statement again: new values, a changed table, a reopened
// connection, and no lock left behind between reads.
#include "common/datacontrol.h"
#include "support/platformenvironment.h"

#include "platform/currency.h"
#include "platform/db.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

Q_DECLARE_METATYPE(RecordSource)
Q_DECLARE_METATYPE(QList<RecordSource::OrderTerm>)

namespace {

using Term = RecordSource::OrderTerm;

// A list of table `t` held by its parts.
RecordSource liste(const QString &filter, const QList<Term> &order, const QString &columns = QStringLiteral("*"))
{
    RecordSource out;
    out.columns = columns;
    out.from = QStringLiteral("t");
    out.filter = filter;
    out.order = order;
    return out;
}

// Counts the engine's events of kind `art` (rows handed out, statements begun) on `handle` into
// `zaehler`, until the trace is switched off.
void zaehlen(sqlite3 *handle, unsigned art, int &zaehler)
{
    zaehler = 0;
    sqlite3_trace_v2(
        handle, art,
        [](unsigned, void *z, void *, void *) {
            ++*static_cast<int *>(z);
            return 0;
        },
        &zaehler);
}

} // namespace

class tst_datacontrol : public QObject
{
    Q_OBJECT

private slots:
    void sameStatementReadAgain()
    {
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("dc.0001"), "dc"));
        QSqlDatabase db = Db::connection("dc");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, name TEXT)"));
        QVERIFY(!Db::exec(db, "INSERT INTO t VALUES (1, 'eins'), (2, 'zwei'), (3, 'drei')"));
        {
            DataControl dat;
            dat.setDatabase(db);
            const auto lesen = [&](const QVariantList &binds) {
                dat.setRecordSource("SELECT * FROM t WHERE lnummer >= ? ORDER BY lnummer", binds);
                dat.refresh();
                QStringList namen;
                for (int r = 0; r < dat.recordCount(); ++r)
                    namen << dat.value(r, "name").toString();
                return namen;
            };
            QCOMPARE(lesen({2}), (QStringList{"zwei", "drei"}));
            QCOMPARE(lesen({3}), QStringList{"drei"});

            // The table replaced between reads, with a column more: the read shows the new one.
            QVERIFY(!Db::exec(db, "CREATE TABLE neu AS SELECT lnummer, name, 'x' AS extra FROM t"));
            QVERIFY(!Db::exec(db, "DROP TABLE t"));
            QVERIFY(!Db::exec(db, "ALTER TABLE neu RENAME TO t"));
            QCOMPARE(lesen({1}), (QStringList{"eins", "zwei", "drei"}));
            QCOMPARE(dat.fieldNames().size(), 3);

            db.close();
            QVERIFY(db.open());
            QCOMPARE(lesen({2}), (QStringList{"zwei", "drei"}));
        }
        Db::close("dc");
    }

    // A list read in chunks holds the rows of the whole read in the same order, counts them
    // whatever its order names (a word of it in a text, a subquery with an order of its own),
    // and finds a row of a chunk not read yet by its key, also among rows of equal order.
    void chunkedList_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("order") << "SELECT * FROM t WHERE name <> 'order by x' ORDER BY grp, lnummer DESC";
        QTest::newRow("ties") << "select * from t where lnummer in (select lnummer from t order by lnummer) order by grp";
        QTest::newRow("no order") << "SELECT * FROM t WHERE \"name\" <> '(order by'";
    }
    void chunkedList()
    {
        QFETCH(QString, sql);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("chunks.0001"), "chunks"));
        QSqlDatabase db = Db::connection("chunks");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, grp INTEGER, name TEXT)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                              "INSERT INTO t SELECT i, i % 7, 'Zeile ' || i FROM n"));
        {
            const auto schluessel = [](DataControl &d) {
                QList<qint64> k;
                for (int r = 0; r < d.recordCount(); ++r)
                    k << d.value(r, "lnummer").toLongLong();
                return k;
            };
            DataControl ganz, stuecke;
            for (DataControl *d : {&ganz, &stuecke}) {
                d->setDatabase(db);
                d->setRecordSource(sql);
            }
            stuecke.setChunked(true);
            QVERIFY(ganz.refresh());
            QVERIFY(stuecke.refresh());
            QCOMPARE(stuecke.recordCount(), 1500);
            QCOMPARE(schluessel(stuecke), schluessel(ganz));

            for (const qint64 k : {ganz.value(1400, "lnummer").toLongLong(), ganz.value(700, "lnummer").toLongLong()}) {
                QVERIFY(stuecke.refresh());
                QVERIFY(stuecke.findFirst("lnummer", k));
                QCOMPARE(stuecke.field("lnummer").toLongLong(), k);
            }
            const int vorher = stuecke.currentRow();
            QVERIFY(!stuecke.findFirst("lnummer", qint64(99999)));
            QCOMPARE(stuecke.currentRow(), vorher);

            // The count waiting: the first rows offered, a row beyond them found at its place
            // through the statement, and the count taken when it is asked for.
            const auto wartend = [&db, &sql](DataControl &d) {
                d.setDatabase(db);
                d.setRecordSource(sql);
                d.setChunked(true);
                d.setCountOnDemand(true);
                return d.refresh();
            };
            for (const int zeile : {1400, 700, 10}) {
                const qint64 k = ganz.value(zeile, "lnummer").toLongLong();
                DataControl d;
                QVERIFY(wartend(d));
                QCOMPARE(d.rowCount(), 64);
                QVERIFY(d.canFetchMore({}));
                QCOMPARE(d.rowOf("lnummer", k), zeile);
                DataControl n;
                QVERIFY(wartend(n));
                const QString name = ganz.value(zeile, "name").toString();
                QCOMPARE(n.firstRow("name = ?", {name}, [&](int r) { return n.value(r, "name") == name; }), zeile);
                QCOMPARE(n.firstRow("name = ?", {"keine"}, [&](int r) { return n.value(r, "name") == "keine"; }), -1);
                DataControl f;
                QVERIFY(wartend(f));
                QVERIFY(f.findFirst("lnummer", k));
                QCOMPARE(f.currentRow(), zeile);
            }
            DataControl d;
            QVERIFY(wartend(d));
            QSignalSpy neu(&d, &QAbstractItemModel::rowsInserted);
            QCOMPARE(d.recordCount(), 1500);
            QCOMPARE(neu.size(), 1);
            QVERIFY(!d.canFetchMore({}));
            QCOMPARE(schluessel(d), schluessel(ganz));

            // Another condition with the current row far down reads the first rows alone; the
            // same list read again keeps the current row's chunk.
            DataControl e;
            e.setDatabase(db);
            e.setChunked(true);
            e.setCountOnDemand(true);
            const QString bedingt = QStringLiteral("SELECT * FROM t WHERE lnummer > ? ORDER BY lnummer");
            e.setRecordSource(bedingt, {0});
            QVERIFY(e.refresh());
            QVERIFY(e.moveTo(700));
            e.setRecordSource(bedingt, {1});
            QVERIFY(e.refresh());
            QVERIFY(e.canFetchMore({}));
            QCOMPARE(e.currentRow(), 0);
            QVERIFY(e.moveTo(700));
            QVERIFY(e.refresh());
            QVERIFY(!e.canFetchMore({}));
            QCOMPARE(e.value(700, "lnummer").toInt(), 702);
        }
        Db::close("chunks");
    }

    // A list read in chunks that limits its rows is read whole, one whose columns only hold the
    // word in a longer name in chunks, as is a statement taken as it stands that limits its rows
    // (its chunks read around it); a list shorter than its first chunk holds its rows alone.
    // Read again through its kept statement, an amount column stays an amount.
    void limitInStatement_data()
    {
        QTest::addColumn<RecordSource>("quelle");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("ganz");
        QTest::addColumn<int>("zeilen");
        const QList<Term> key{{QStringLiteral("lnummer")}};
        QTest::newRow("name") << liste({}, key, "lnummer, limitwert") << QString() << false << 300;
        QTest::newRow("alias") << liste({}, key, "lnummer, limitwert AS unlimitiert") << QString() << false << 300;
        QTest::newRow("text") << liste("name <> 'x_limit'", key) << QString() << false << 300;
        RecordSource begrenzt = liste({}, key);
        begrenzt.limit = 100;
        QTest::newRow("limited") << begrenzt << QString() << true << 100;
        QTest::newRow("limited, as it stands")
            << RecordSource() << QStringLiteral("select * from t order by lnummer\nlimit\t100") << false << 100;
        QTest::newRow("short") << liste("lnummer <= 3", key) << QString() << true << 3;
    }
    void limitInStatement()
    {
        QFETCH(RecordSource, quelle);
        QFETCH(QString, sql);
        QFETCH(bool, ganz);
        QFETCH(int, zeilen);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("limit.0001"), "limit"));
        const auto schliessen = qScopeGuard([] { Db::close("limit"); });
        QSqlDatabase db = Db::connection("limit");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, limitwert CURRENCY, name TEXT)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                              "INSERT INTO t SELECT i, i * 10000, 'Zeile ' || i FROM n"));
        {
            DataControl d;
            d.setDatabase(db);
            d.setChunked(true);
            if (sql.isEmpty())
                d.setRecordSource(quelle);
            else
                d.setRecordSource(sql);
            for (int lauf = 0; lauf < 2; ++lauf) {
                QVERIFY(d.refresh());
                QCOMPARE(d.lastRead() == DataControl::Read::Whole, ganz);
                QCOMPARE(d.recordCount(), zeilen);
                QCOMPARE(d.value(zeilen - 1, "lnummer").toInt(), zeilen);
                const QVariant betrag = d.value(zeilen - 1, 1);
                QCOMPARE(betrag.metaType(), QMetaType::fromType<Currency>());
                QCOMPARE(betrag.value<Currency>(), Currency::fromInt(zeilen));
            }
        }
    }

    void endeVonHinten_data()
    {
        QTest::addColumn<RecordSource>("quelle");
        QTest::newRow("by key") << liste({}, {{QStringLiteral("lnummer")}});
        RecordSource absteigend = liste("lnummer > ?", {{QStringLiteral("grp"), true}, {QStringLiteral("name")}});
        absteigend.binds = {0};
        QTest::newRow("ties, one term descending") << absteigend;
        QTest::newRow("ties served by an index") << liste({}, {{QStringLiteral("datum")}});
    }
    // The end of a long list (Ctrl+End) is read from the end, in the list's order turned round,
    // never by an offset that walks every row before it; its rows, rows of equal order included,
    // are those of the whole read at their places.
    void endeVonHinten()
    {
        QFETCH(RecordSource, quelle);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("ende.0001"), "ende"));
        const auto zu = qScopeGuard([] { Db::close("ende"); });
        QSqlDatabase db = Db::connection("ende");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, grp INTEGER, name TEXT, datum TEXT)"));
        QVERIFY(!Db::exec(db, "CREATE INDEX t_datum ON t (datum)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                              "INSERT INTO t SELECT (i * 7919) % 3001, i % 5, 'N' || (i % 3), '2024' || (i % 4) FROM n"));
        {
            DataControl ganz;
            ganz.setDatabase(db);
            ganz.setRecordSource(quelle.sql(), quelle.binds);
            QVERIFY(ganz.refresh());
            DataControl d;
            d.setDatabase(db);
            d.setRecordSource(quelle);
            d.setChunked(true);
            d.setCountOnDemand(true);
            QVERIFY(d.refresh());
            QStringList gelesen;
            sqlite3 *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().data());
            sqlite3_trace_v2(
                handle, SQLITE_TRACE_STMT,
                [](unsigned, void *liste, void *stmt, void *) {
                    static_cast<QStringList *>(liste)->append(
                        QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(stmt))));
                    return 0;
                },
                &gelesen);
            const auto aus = qScopeGuard([handle] { sqlite3_trace_v2(handle, 0, nullptr, nullptr); });
            QVERIFY(d.moveLast());
            QCOMPARE(d.currentRow(), 2999);
            for (int r = 2999; r >= 2700; --r)
                QCOMPARE(d.value(r, "lnummer"), ganz.value(r, "lnummer"));
            QVERIFY(!gelesen.isEmpty());
            for (const QString &s : std::as_const(gelesen))
                QVERIFY2(!s.contains(QStringLiteral("OFFSET"), Qt::CaseInsensitive), qPrintable(s));
        }
    }

    // Lists read in chunks in turn, more of them than the control keeps prepared, each read
    // again shows its own rows as they are now: after a write by another connection (which no
    // kept statement holds up) and after a column was added.
    void chunkedListsInTurn()
    {
        PlatformEnvironment env;
        const QString pfad = env.tempPath("turn.0001");
        QVERIFY(!Db::create(pfad, "turn"));
        QSqlDatabase db = Db::connection("turn");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, grp INTEGER, name TEXT)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                              "INSERT INTO t SELECT i, i % 6, 'n' || i FROM n"));
        {
            DataControl d;
            d.setDatabase(db);
            d.setChunked(true);
            d.setCountOnDemand(true);
            // The first rows of group `g`, by name; each group its own statement.
            const auto lesen = [&](int g) {
                d.setRecordSource(QStringLiteral("SELECT * FROM t WHERE grp = %1 ORDER BY lnummer").arg(g), {});
                d.refresh();
                return QStringList{d.value(0, "name").toString(), d.value(1, "name").toString(),
                                   d.value(70, "name").toString()};
            };
            const auto erwartet = [](int g) {
                const int erste = g == 0 ? 6 : g;
                return QStringList{QStringLiteral("n%1").arg(erste), QStringLiteral("n%1").arg(erste + 6),
                                   QStringLiteral("n%1").arg(erste + 6 * 70)};
            };
            for (const int g : {0, 1, 2, 3, 4, 5, 1, 0, 1})
                QCOMPARE(lesen(g), erwartet(g));

            sqlite3 *anderer = nullptr;
            QCOMPARE(sqlite3_open_v2(pfad.toUtf8().constData(), &anderer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            const auto zu = qScopeGuard([&] { sqlite3_close_v2(anderer); });
            QCOMPARE(sqlite3_exec(anderer, "UPDATE t SET name = 'neu' WHERE lnummer = 1", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            QCOMPARE(lesen(0), erwartet(0));
            QCOMPARE(lesen(1), (QStringList{"neu", "n7", "n421"}));

            QVERIFY(!Db::exec(db, "ALTER TABLE t ADD COLUMN extra TEXT DEFAULT 'x'"));
            QCOMPARE(lesen(0), erwartet(0));
            QCOMPARE(d.value(0, "extra").toString(), QStringLiteral("x"));
        }
        Db::close("turn");
    }

    // A chunked list read again after a write keeps no count nor place in its order from the read
    // before: its count and the row a search finds are those of a whole read, whether this
    // connection or another wrote, and after a column was added to the table.
    void chunkedCountAndSearchAfterWrites_data()
    {
        QTest::addColumn<QString>("schreiben");
        QTest::addColumn<bool>("anderer");
        QTest::newRow("rows added before the row") << "INSERT INTO t SELECT lnummer + 1000, grp, 'a' || lnummer FROM t "
                                                      "WHERE lnummer < 200" << false;
        QTest::newRow("rows deleted before the row") << "DELETE FROM t WHERE lnummer % 3 = 0 AND lnummer < 500" << false;
        QTest::newRow("another connection's rows") << "INSERT INTO t SELECT lnummer + 2000, grp, 'b' || lnummer FROM t"
                                                   << true;
        QTest::newRow("a column added") << "ALTER TABLE t ADD COLUMN extra TEXT DEFAULT 'x'" << false;
    }
    void chunkedCountAndSearchAfterWrites()
    {
        QFETCH(QString, schreiben);
        QFETCH(bool, anderer);
        PlatformEnvironment env;
        const QString pfad = env.tempPath("writes.0001");
        QVERIFY(!Db::create(pfad, "writes"));
        const auto zu = qScopeGuard([] { Db::close("writes"); });
        QSqlDatabase db = Db::connection("writes");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, grp INTEGER, name TEXT)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 900) "
                              "INSERT INTO t SELECT i, i % 4, 'n' || i FROM n"));
        const QString sql = "SELECT * FROM t WHERE grp <> ? ORDER BY name, lnummer";
        DataControl ganz, stuecke;
        for (DataControl *d : {&ganz, &stuecke}) {
            d->setDatabase(db);
            d->setRecordSource(sql, {3});
        }
        stuecke.setChunked(true);
        // The row looked for lies beyond the first chunk in the list's order, before and after.
        const qint64 gesucht = 850;
        const auto vergleichen = [&] {
            QVERIFY(ganz.refresh());
            QVERIFY(stuecke.refresh());
            QCOMPARE(stuecke.recordCount(), ganz.recordCount());
            QVERIFY(ganz.findFirst("lnummer", gesucht));
            QVERIFY(stuecke.findFirst("lnummer", gesucht));
            QVERIFY(ganz.currentRow() > DataControl::FirstRows);
            QCOMPARE(stuecke.currentRow(), ganz.currentRow());
            // A key the list does not hold finds nothing, and leaves the first row current.
            QVERIFY(stuecke.refresh());
            QVERIFY(!stuecke.findFirst("lnummer", qint64(3)));
            QCOMPARE(stuecke.currentRow(), 0);
        };
        vergleichen();
        if (QTest::currentTestFailed())
            return;
        if (anderer) {
            sqlite3 *zweite = nullptr;
            QCOMPARE(sqlite3_open_v2(pfad.toUtf8().constData(), &zweite, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            const auto weg = qScopeGuard([&] { sqlite3_close_v2(zweite); });
            QCOMPARE(sqlite3_exec(zweite, schreiben.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            QVERIFY(!Db::exec(db, schreiben));
        }
        vergleichen();
        // Every row of the list in the order of the whole read.
        for (int r = 0; r < ganz.recordCount(); ++r)
            QCOMPARE(stuecke.value(r, "lnummer"), ganz.value(r, "lnummer"));
    }

    // A list read in chunks holds every value as the whole read gives it: kind, Null and content
    // of texts, numbers, amounts and blobs, in the first rows and in a chunk read later.
    void chunkedValues()
    {
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("werte.0001"), "werte"));
        QSqlDatabase db = Db::connection("werte");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, name TEXT, zahl DOUBLE, betrag CURRENCY, "
                              "roh BLOB, frei)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                              "INSERT INTO t SELECT i, CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN '' "
                              "WHEN 2 THEN 'Müller, Ä ' || i ELSE 'x' || char(0x1F600) END, "
                              "CASE WHEN i % 3 = 0 THEN NULL ELSE i / 7.0 END, CASE WHEN i % 5 = 0 THEN NULL ELSE i * 125 END, "
                              "CASE WHEN i % 2 = 0 THEN x'00ff10' ELSE NULL END, "
                              "CASE i % 3 WHEN 0 THEN i WHEN 1 THEN i + 0.5 ELSE 't' || i END FROM n"));
        {
            const QString sql = QStringLiteral("SELECT * FROM t WHERE lnummer > ? ORDER BY lnummer DESC");
            DataControl ganz, stuecke;
            for (DataControl *d : {&ganz, &stuecke}) {
                d->setDatabase(db);
                d->setRecordSource(sql, {0});
            }
            stuecke.setChunked(true);
            stuecke.setCountOnDemand(true);
            QVERIFY(ganz.refresh());
            QVERIFY(stuecke.refresh());
            QVERIFY(stuecke.canFetchMore({}));
            QCOMPARE(stuecke.recordCount(), 300);
            QCOMPARE(stuecke.fieldNames(), ganz.fieldNames());
            for (int r = 0; r < 300; ++r)
                for (int c = 0; c < ganz.fieldNames().size(); ++c) {
                    const QVariant a = ganz.value(r, c), b = stuecke.value(r, c);
                    QCOMPARE(b.metaType(), a.metaType());
                    QCOMPARE(b.isNull(), a.isNull());
                    QCOMPARE(b, a);
                }
        }
        Db::close("werte");
    }

    // A row that fails while a chunk is read (here an overflow at the list's tenth row) is an
    // error of the read, not the end of the list.
    void chunkedReadFails()
    {
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("fehler.0001"), "fehler"));
        QSqlDatabase db = Db::connection("fehler");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                              "INSERT INTO t SELECT i FROM n"));
        {
            const QString sql = QStringLiteral(
                "SELECT lnummer, CASE WHEN lnummer = ? THEN abs(-9223372036854775807 - 1) ELSE 0 END AS x "
                "FROM t ORDER BY lnummer");
            DataControl d;
            d.setDatabase(db);
            d.setChunked(true);
            d.setCountOnDemand(true);
            d.setRecordSource(sql, {10});
            QVERIFY_THROWS_EXCEPTION(DbError, d.refresh());
            // Beyond the first rows: the chunk that holds the failing row fails when it is read.
            d.setRecordSource(sql, {150});
            QVERIFY(d.refresh());
            QCOMPARE(d.value(20, "lnummer").toInt(), 21);
            QVERIFY_THROWS_EXCEPTION(DbError, d.value(140, "lnummer"));
        }
        Db::close("fehler");
    }

    // A row of a chunked list found by its value stands where the whole read has it, whatever the
    // order holds: Nulls, ties, mixed kinds of values, a collation, descending terms, and rows
    // outside the list (inactive); an order by more than plain names takes the other way there.
    void findFirstImOrdnung_data()
    {
        QTest::addColumn<QList<Term>>("ordnung");
        const QString grp = QStringLiteral("grp"), name = QStringLiteral("name"), lnummer = QStringLiteral("lnummer");
        QTest::newRow("group, key descending") << QList<Term>{{grp}, {lnummer, true}};
        QTest::newRow("ties, Nulls last") << QList<Term>{{grp, true}, {name}};
        QTest::newRow("collation, Nulls first") << QList<Term>{{name}, {grp}};
        QTest::newRow("mixed values descending") << QList<Term>{{QStringLiteral("wert"), true}, {name, true}};
        QTest::newRow("expression") << QList<Term>{Term::byExpression(QStringLiteral("name COLLATE NOCASE")), {lnummer}};
    }
    void findFirstImOrdnung()
    {
        QFETCH(QList<Term>, ordnung);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("order.0001"), "order"));
        const auto zu = qScopeGuard([] { Db::close("order"); });
        QSqlDatabase db = Db::connection("order");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, grp INTEGER, name TEXT COLLATE DE, "
                              "wert REAL, aktiv INTEGER)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                              "INSERT INTO t SELECT i, CASE WHEN i % 11 = 0 THEN NULL ELSE i % 7 END, "
                              "CASE i % 6 WHEN 0 THEN NULL WHEN 1 THEN 'Öl ' || (i % 13) WHEN 2 THEN 'oel ' || (i % 13) "
                              "WHEN 3 THEN 'Maß' WHEN 4 THEN 'MASS' ELSE 'zeile' END, "
                              "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN i % 9 WHEN 2 THEN (i % 9) + 0.5 "
                              "WHEN 3 THEN 'x' || (i % 4) ELSE 3 END, CASE WHEN i % 17 = 0 THEN 0 ELSE 1 END FROM n"));
        {
            RecordSource quelle = liste("aktiv = ?", ordnung);
            quelle.binds = {1};
            DataControl ganz, stuecke;
            for (DataControl *d : {&ganz, &stuecke})
                d->setDatabase(db);
            ganz.setRecordSource(quelle.sql(), quelle.binds);
            stuecke.setRecordSource(quelle);
            stuecke.setChunked(true);
            QVERIFY(ganz.refresh());
            const int n = ganz.recordCount();
            QVERIFY(n > 1300);
            QList<std::pair<QString, QVariant>> gesucht;
            for (const int r : {0, 63, 64, 65, 200, 320, 700, n - 1})
                gesucht.append({"lnummer", ganz.value(r, "lnummer")});
            // Not in the list, and values many rows hold.
            gesucht.append({"lnummer", qint64(17)});
            gesucht.append({"grp", qint64(3)});
            gesucht.append({"wert", 2.5});
            gesucht.append({"wert", qint64(3)});
            // The same with the count waiting: a value the list does not hold leaves the list
            // as the whole read has it, counted when asked.
            // A row found is read with its chunk: the search reads not nearly the whole list.
            int zeilen = 0;
            sqlite3 *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().data());
            const auto aus = qScopeGuard([handle] { sqlite3_trace_v2(handle, 0, nullptr, nullptr); });
            for (const bool wartend : {false, true}) {
                stuecke.setCountOnDemand(wartend);
                for (const auto &[feld, wert] : std::as_const(gesucht)) {
                    QVERIFY(stuecke.refresh());
                    const bool gefunden = ganz.findFirst(feld, wert);
                    zaehlen(handle, SQLITE_TRACE_ROW, zeilen);
                    QCOMPARE(stuecke.findFirst(feld, wert), gefunden);
                    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
                    if (gefunden) {
                        QCOMPARE(stuecke.currentRow(), ganz.currentRow());
                        QCOMPARE(stuecke.field("lnummer"), ganz.field("lnummer"));
                        QVERIFY2(zeilen < n / 4, qPrintable(QString::number(zeilen)));
                    } else {
                        QCOMPARE(stuecke.currentRow(), 0);
                        for (const int r : {0, 63, 64, 700, n - 1})
                            QCOMPARE(stuecke.value(r, "lnummer"), ganz.value(r, "lnummer"));
                        QCOMPARE(stuecke.recordCount(), n);
                    }
                    ganz.moveFirst();
                }
            }
            stuecke.setCountOnDemand(false);
            // Rows read out of turn and then the rest: the list of the whole read.
            QVERIFY(stuecke.refresh());
            for (const int r : {700, 65, n - 1, 64, 300})
                QCOMPARE(stuecke.value(r, "lnummer"), ganz.value(r, "lnummer"));
            QCOMPARE(stuecke.recordCount(), n);
            for (int r = 0; r < n; ++r)
                QCOMPARE(stuecke.value(r, "lnummer"), ganz.value(r, "lnummer"));
        }
    }

    // A list read anew standing on a row given by its key (a header click keeping the record that
    // stood first) gives the rows and order of the whole read with the same row current, as a
    // refresh and a search of the key give them, and reads not nearly the whole list for it:
    // orders with ties, Nulls on either side, a collation, an expression (read from the top).
    // An order that no index serves, of a list read by a scan of its table, is found in one pass
    // over the list the engine sorts whole anyway. A list of a few blocks is read whole.
    void refreshAtImOrdnung_data()
    {
        QTest::addColumn<QList<Term>>("ordnung");
        QTest::addColumn<bool>("wenigeZeilen");
        QTest::addColumn<int>("bis");
        const QString grp = QStringLiteral("grp"), name = QStringLiteral("name"), code = QStringLiteral("code");
        QTest::newRow("group, key descending") << QList<Term>{{grp}, {QStringLiteral("lnummer"), true}} << false << 3000;
        QTest::newRow("unique text descending") << QList<Term>{{code, true}} << true << 3000;
        QTest::newRow("ties, Nulls last") << QList<Term>{{grp, true}, {name}} << false << 3000;
        QTest::newRow("collation, Nulls first") << QList<Term>{{name}, {grp}} << false << 3000;
        QTest::newRow("one term with ties") << QList<Term>{{grp}} << false << 3000;
        QTest::newRow("mixed values descending") << QList<Term>{{QStringLiteral("wert"), true}, {name, true}} << false
                                                 << 3000;
        QTest::newRow("expression") << QList<Term>{Term::byExpression(QStringLiteral("name COLLATE NOCASE")),
                                                   {QStringLiteral("lnummer")}}
                                    << false << 3000;
        QTest::newRow("a few blocks, ties") << QList<Term>{{grp, true}, {name}} << false << 220;
        QTest::newRow("a few blocks, unique text") << QList<Term>{{code, true}} << false << 220;
    }
    void refreshAtImOrdnung()
    {
        QFETCH(QList<Term>, ordnung);
        QFETCH(bool, wenigeZeilen);
        QFETCH(int, bis);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("at.0001"), "at"));
        const auto zu = qScopeGuard([] { Db::close("at"); });
        QSqlDatabase db = Db::connection("at");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, grp INTEGER, name TEXT COLLATE DE, "
                              "wert REAL, aktiv INTEGER, code TEXT)"));
        QVERIFY(!Db::exec(db, "CREATE INDEX t_code ON t (code)"));
        QVERIFY(!Db::exec(db, "CREATE INDEX t_name ON t (name, grp)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                              "INSERT INTO t SELECT i, CASE WHEN i % 11 = 0 THEN NULL ELSE i % 7 END, "
                              "CASE i % 6 WHEN 0 THEN NULL WHEN 1 THEN 'Öl ' || (i % 13) WHEN 2 THEN 'oel ' || (i % 13) "
                              "WHEN 3 THEN 'Maß' || i WHEN 4 THEN 'MASS' || i ELSE 'zeile' || i END, "
                              "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN i % 9 WHEN 2 THEN (i % 9) + 0.5 "
                              "WHEN 3 THEN 'x' || (i % 4) ELSE 3 END, CASE WHEN i % 17 = 0 THEN 0 ELSE 1 END, "
                              "printf('k%05d', (i * 37) % 3001) FROM n"));
        RecordSource quelle = liste("aktiv = ? AND lnummer <= ?", ordnung, "lnummer, grp, name, wert, code");
        quelle.binds = {1, bis};
        DataControl ganz;
        ganz.setDatabase(db);
        ganz.setRecordSource(quelle.sql(), quelle.binds);
        QVERIFY(ganz.refresh());
        const int n = ganz.recordCount();
        QVERIFY(n > bis * 5 / 6);
        QList<qint64> alle;
        for (int r = 0; r < n; ++r)
            alle << ganz.value(r, "lnummer").toLongLong();
        sqlite3 *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().data());
        const auto aus = qScopeGuard([handle] { sqlite3_trace_v2(handle, 0, nullptr, nullptr); });
        // The list's count at once or when asked; the place of the row in the whole list taken
        // as its count comes in beside the window, or asked for before (the count).
        for (const auto &[wartend, gleichGezaehlt] : {std::pair{false, false}, {true, false}, {true, true}}) {
            DataControl stuecke;
            stuecke.setDatabase(db);
            stuecke.setRecordSource(quelle);
            stuecke.setChunked(true);
            stuecke.setCountOnDemand(wartend);
            // Rows at the top, at and across block ends, far down, the last; a key the list does
            // not hold (an inactive row) leaves the list on its first row.
            for (const qint64 key : {alle[0], alle[30], alle[63], alle[64], alle[129], alle[std::min(700, n - 2)],
                                     alle[n / 2], alle[n - 70], alle[n - 1], qint64(17)}) {
                int zeilen = 0;
                zaehlen(handle, SQLITE_TRACE_ROW, zeilen);
                QVERIFY(stuecke.refreshAt("lnummer", key));
                sqlite3_trace_v2(handle, 0, nullptr, nullptr);
                const int soll = int(alle.indexOf(key));
                // The row is current at once among the rows around it in the list's order; the
                // list's first row is known too.
                const int vorlaeufig = stuecke.currentRow();
                const int stelle = std::max(soll, 0);
                QCOMPARE(stuecke.value(vorlaeufig, "lnummer").toLongLong(), alle[stelle]);
                for (int r = std::max(0, vorlaeufig - 30); r < std::min(stuecke.rowCount(), vorlaeufig + 30); ++r)
                    QCOMPARE(stuecke.value(r, "lnummer").toLongLong(), alle[stelle - vorlaeufig + r]);
                QCOMPARE(stuecke.firstValue("lnummer").toLongLong(), alle[0]);
                if (wenigeZeilen && soll >= 0)
                    QVERIFY2(zeilen < n / 4, qPrintable(QString::number(zeilen)));
                // Its place in the whole list: the rows before those read come in above them.
                QSignalSpy oben(&stuecke, &QAbstractItemModel::rowsInserted);
                if (gleichGezaehlt)
                    QCOMPARE(stuecke.recordCount(), n);
                QTRY_COMPARE(stuecke.currentRow(), stelle);
                QVERIFY(vorlaeufig == stelle || std::any_of(oben.cbegin(), oben.cend(), [](const QList<QVariant> &z) {
                            return z.at(1).toInt() == 0;
                        }));
                // The list's first row is known with them: it is not read for it.
                if (vorlaeufig != stelle) {
                    zaehlen(handle, SQLITE_TRACE_STMT, zeilen);
                    QCOMPARE(stuecke.firstValue("lnummer").toLongLong(), alle[0]);
                    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
                    QCOMPARE(zeilen, 0);
                }
                // A list whose count waits, read at the place, gets the rows before the place
                // counted, and its rest only once asked for (scrolled past the rows read).
                if (wartend && !gleichGezaehlt && vorlaeufig != stelle && stelle + 200 < n) {
                    QTRY_VERIFY(!stuecke.placePending());
                    QVERIFY(stuecke.rowCount() < n);
                    QVERIFY(stuecke.canFetchMore({}));
                }
                QCOMPARE(stuecke.firstValue("lnummer").toLongLong(), alle[0]);
                // The rows around it as a view shows them, then all of them in their order.
                for (int r = std::max(0, soll - 30); r < std::min(n, soll + 30); ++r)
                    QCOMPARE(stuecke.value(r, "lnummer").toLongLong(), alle[r]);
                QCOMPARE(stuecke.recordCount(), n);
                for (int r = 0; r < n; ++r)
                    QCOMPARE(stuecke.value(r, "lnummer").toLongLong(), alle[r]);
            }
        }
    }

    // A list that reads some of its table's columns gives the others of a row by its key.
    void andereSpaltenNachSchluessel()
    {
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("cols.0001"), "cols"));
        const auto zu = qScopeGuard([] { Db::close("cols"); });
        QSqlDatabase db = Db::connection("cols");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, name TEXT, betrag CURRENCY, info TEXT)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                              "INSERT INTO t SELECT i, 'n' || (1000 - i), i * 10000, 'info ' || i FROM n"));
        DataControl d;
        d.setDatabase(db);
        d.setRecordSource("SELECT lnummer, name FROM t ORDER BY name");
        d.setChunked(true);
        d.setOtherColumnsByKey(true);
        QVERIFY(d.refresh());
        QCOMPARE(d.fieldNames(), (QStringList{"lnummer", "name"}));
        QVERIFY(d.hasField("Info"));
        QVERIFY(!d.hasField("nichts"));
        QVERIFY(d.moveTo(250));
        const qint64 key = d.field("lnummer").toLongLong();
        QCOMPARE(d.field("info").toString(), QStringLiteral("info %1").arg(key));
        QCOMPARE(d.field("betrag").value<Currency>(), Currency::fromSql(key * 10000));
        QCOMPARE(d.value(3, "info").toString(), QStringLiteral("info %1").arg(d.value(3, "lnummer").toLongLong()));
        // A row written since is read as it is now.
        QVERIFY(!Db::exec(db, "UPDATE t SET info = 'neu' WHERE lnummer = ?", {key}));
        QCOMPARE(d.field("info").toString(), QStringLiteral("neu"));
        QVERIFY_THROWS_EXCEPTION(DbError, d.field("nichts"));
    }

    // The first row a search accepts of a chunked list is the one the whole read has first,
    // whatever rows were read before (a row far down read out of turn, with a matching row above
    // it not read yet): by a table's row key, by a plain column whose text values read as 0, and
    // by a condition of a few rows; keys the list does not hold find nothing.
    void firstRowImOrdnung_data()
    {
        QTest::addColumn<QString>("ordnung");
        QTest::newRow("one term, ties, Nulls first") << "grp";
        QTest::newRow("one term descending, Nulls last") << "grp DESC";
        QTest::newRow("collation") << "name";
        QTest::newRow("collation descending") << "name DESC";
        QTest::newRow("two terms") << "grp DESC, name";
        QTest::newRow("expression") << "name COLLATE NOCASE, lnummer";
    }
    void firstRowImOrdnung()
    {
        QFETCH(QString, ordnung);
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("first.0001"), "first"));
        const auto zu = qScopeGuard([] { Db::close("first"); });
        QSqlDatabase db = Db::connection("first");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, grp INTEGER, name TEXT COLLATE DE, "
                              "wert, aktiv INTEGER)"));
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                              "INSERT INTO t SELECT i, CASE WHEN i % 11 = 0 THEN NULL ELSE i % 7 END, "
                              "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN 'Öl ' || (i % 13) WHEN 2 THEN 'Maß' "
                              "ELSE 'zeile ' || i END, "
                              "CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN 'x' || (i % 3) ELSE i END, "
                              "CASE WHEN i % 17 = 0 THEN 0 ELSE 1 END FROM n"));
        const QString sql = "SELECT * FROM t WHERE aktiv = ? ORDER BY " + ordnung;
        DataControl ganz;
        ganz.setDatabase(db);
        ganz.setRecordSource(sql, {1});
        QVERIFY(ganz.refresh());
        const int n = ganz.recordCount();
        QVERIFY(n > 1300);
        const auto erste = [&](const std::function<bool(int)> &passt) {
            for (int r = 0; r < n; ++r)
                if (passt(r))
                    return r;
            return -1;
        };
        const auto schluessel = [&](int r) { return ganz.value(r, "lnummer").toLongLong(); };
        // Two rows, the upper one far down too, and the lower one read first.
        const qint64 oben = schluessel(700), unten = schluessel(1200);
        for (const bool querGelesen : {false, true}) {
            DataControl d;
            d.setDatabase(db);
            d.setRecordSource(sql, {1});
            d.setChunked(true);
            d.setCountOnDemand(true);
            QVERIFY(d.refresh());
            if (querGelesen) {
                QCOMPARE(d.value(1200, "lnummer").toLongLong(), unten);
                QCOMPARE(d.value(n - 1, "lnummer").toLongLong(), schluessel(n - 1));
            }
            for (const int r : {0, 64, 700, 1200, n - 1})
                QCOMPARE(d.rowOf("lnummer", schluessel(r)), r);
            for (const qint64 k : {qint64(17), qint64(0), qint64(99999)})
                QCOMPARE(d.rowOf("lnummer", k), -1);
            for (const qint64 k : {qint64(0), qint64(6), qint64(1201)})
                QCOMPARE(d.rowOf("wert", k), erste([&](int r) { return ganz.value(r, "wert").toLongLong() == k; }));
            const auto zwei = [&](DataControl &c, int r) {
                const qint64 k = c.value(r, "lnummer").toLongLong();
                return k == oben || k == unten;
            };
            QCOMPARE(d.firstRow("lnummer IN (?, ?)", {oben, unten}, [&](int r) { return zwei(d, r); }),
                     erste([&](int r) { return zwei(ganz, r); }));
            QCOMPARE(d.firstRow("lnummer IN (?, ?)", {qint64(17), qint64(99999)}, [&](int r) {
                const qint64 k = d.value(r, "lnummer").toLongLong();
                return k == 17 || k == 99999;
            }), -1);
            for (const QString &name : {QStringLiteral("Maß"), QStringLiteral("Öl 4"), ganz.value(1200, "name").toString(),
                                        QStringLiteral("keine")})
                QCOMPARE(d.firstRow("name = ?", {name}, [&](int r) { return d.value(r, "name").toString() == name; }),
                         erste([&](int r) { return ganz.value(r, "name").toString() == name; }));
        }
    }

    // Rows changed in place are read again where the list shows them; whatever may have moved,
    // joined or left the list, or sits in a chunk not read, asks for a refresh.
    void geaenderteZeilen_data()
    {
        QTest::addColumn<QString>("sql");      // run after the list was read
        QTest::addColumn<bool>("anOrt");       // the rows are read again in place
        QTest::addColumn<bool>("wartendAnOrt"); // so with the count still waiting
        QTest::addColumn<int>("zeile");        // a row then holding `name`
        QTest::addColumn<QString>("name");
        QTest::newRow("a row read, not the order") << "UPDATE t SET name = 'neu' WHERE lnummer = 5" << true << true << 4 << "neu";
        QTest::newRow("rows outside the list") << "UPDATE t SET name = 'neu' WHERE grp = 9" << true << true << 4 << "Zeile 5";
        QTest::newRow("the order's column") << "UPDATE t SET grp = 2 WHERE lnummer = 5" << false << false << 4 << "Zeile 5";
        QTest::newRow("a row of a chunk not read") << "UPDATE t SET name = 'neu' WHERE lnummer = 1400" << false << false << 4
                                                   << "Zeile 5";
        QTest::newRow("a row leaves the list") << "UPDATE t SET grp = 9 WHERE lnummer = 1400" << false << true << 4 << "Zeile 5";
        QTest::newRow("a row joins the list") << "UPDATE t SET grp = 1 WHERE grp = 9 AND lnummer = 1501" << false << false << 4
                                              << "Zeile 5";
        QTest::newRow("a row added") << "INSERT INTO t VALUES (2000, 1, 'neu')" << false << false << 4 << "Zeile 5";
        QTest::newRow("a row deleted") << "DELETE FROM t WHERE lnummer = 5" << false << false << 4 << "Zeile 5";
    }
    void geaenderteZeilen()
    {
        QFETCH(QString, sql);
        QFETCH(bool, anOrt);
        QFETCH(bool, wartendAnOrt);
        QFETCH(int, zeile);
        QFETCH(QString, name);
        for (const bool wartend : {false, true}) {
        PlatformEnvironment env;
        QVERIFY(!Db::create(env.tempPath("rows.0001"), "rows"));
        QSqlDatabase db = Db::connection("rows");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, grp INTEGER, name TEXT)"));
        // 1500 rows in the list (grp 1), ordered by grp and key; a few outside it (grp 9).
        QVERIFY(!Db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                              "INSERT INTO t SELECT i, 1, 'Zeile ' || i FROM n"));
        QVERIFY(!Db::exec(db, "INSERT INTO t VALUES (1501, 9, 'draussen'), (1502, 9, 'draussen')"));
        {
            DataControl d;
            d.setDatabase(db);
            d.setRecordSource(liste("grp IN (1, 2)", {{QStringLiteral("grp")}, {QStringLiteral("lnummer")}}));
            d.setChunked(true);
            d.setCountOnDemand(wartend);
            QVERIFY(d.refresh());
            QCOMPARE(d.value(zeile, "name").toString(), QStringLiteral("Zeile 5"));
            QVERIFY(!Db::exec(db, sql));
            QSignalSpy geaendert(&d, &QAbstractItemModel::dataChanged);
            const bool erwartet = wartend ? wartendAnOrt : anOrt;
            QCOMPARE(d.readChangedRows(), erwartet);
            QCOMPARE(d.value(zeile, "name").toString(), name);
            QCOMPARE(geaendert.size(), erwartet && name == u"neu" ? 1 : 0);
            // Nothing written since: the rows stand as they are.
            if (erwartet) {
                QVERIFY(d.readChangedRows());
                QCOMPARE(d.canFetchMore({}), wartend);
                QSqlQuery z(db);
                QVERIFY(z.exec("SELECT count(*) FROM t WHERE grp IN (1, 2)") && z.next());
                QCOMPARE(d.recordCount(), z.value(0).toInt());
            }
        }
        Db::close("rows");
        }
    }

    // Controls of one share read a statement once while nothing changes; a write through the
    // same connection or another one, or other values, read it anew. A control that edits its
    // rows keeps the others' rows as they were read.
    void sharedList()
    {
        PlatformEnvironment env;
        const QString pfad = env.tempPath("share.0001");
        QVERIFY(!Db::create(pfad, "share"));
        QSqlDatabase db = Db::connection("share");
        QVERIFY(!Db::exec(db, "CREATE TABLE t (lnummer INTEGER PRIMARY KEY, name TEXT)"));
        QVERIFY(!Db::exec(db, "INSERT INTO t VALUES (1, 'eins'), (2, 'zwei')"));
        QVERIFY(!Db::openExisting(pfad, "share2"));
        {
            auto share = std::make_shared<ListShare>();
            DataControl a, b;
            const auto lesen = [&](DataControl &d, const QVariantList &binds = {0}) {
                d.setDatabase(db);
                d.setShare(share);
                d.setRecordSource("SELECT * FROM t WHERE lnummer > ? ORDER BY lnummer", binds);
                d.refresh();
                QStringList namen;
                for (int r = 0; r < d.recordCount(); ++r)
                    namen << d.value(r, "name").toString();
                return namen;
            };
            QCOMPARE(lesen(a), (QStringList{"eins", "zwei"}));
            QCOMPARE(lesen(b), (QStringList{"eins", "zwei"}));
            QCOMPARE(share->reads(), 1);
            QCOMPARE(b.rowOf("lnummer", 2), 1);
            QCOMPARE(b.rowOf("lnummer", 3), -1);

            QCOMPARE(lesen(b, {1}), QStringList{"zwei"});
            QCOMPARE(share->reads(), 2);

            QVERIFY(!Db::exec(db, "INSERT INTO t VALUES (3, 'drei')"));
            QCOMPARE(lesen(a), (QStringList{"eins", "zwei", "drei"}));
            QCOMPARE(lesen(b), (QStringList{"eins", "zwei", "drei"}));
            QCOMPARE(share->reads(), 3);

            QVERIFY(!Db::exec(Db::connection("share2"), "UPDATE t SET name = 'EINS' WHERE lnummer = 1"));
            QCOMPARE(lesen(b), (QStringList{"EINS", "zwei", "drei"}));
            QCOMPARE(share->reads(), 4);
            QCOMPARE(lesen(a), (QStringList{"EINS", "zwei", "drei"}));

            // An edit writes and shows the edited row in its own control only until the next read.
            QVERIFY(a.moveTo(1));
            a.edit();
            a.setField("name", "ZWEI");
            a.update();
            QCOMPARE(a.value(1, "name").toString(), QStringLiteral("ZWEI"));
            QCOMPARE(b.value(1, "name").toString(), QStringLiteral("zwei"));
            QCOMPARE(lesen(b), (QStringList{"EINS", "ZWEI", "drei"}));
        }
        Db::close("share2");
        Db::close("share");
    }
};

QTEST_MAIN(tst_datacontrol)
#include "tst_datacontrol.moc"
