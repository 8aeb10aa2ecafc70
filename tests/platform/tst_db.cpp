/*
 * Tests the Db layer on real SQLite files: opening and creating them, locks, change tracking, kept
 * and background statements, German collation and LIKE, nested transactions, Currency functions in
 * SQL and the binding of values. Each test, and each data row, gets its own PlatformEnvironment
 * for its files, and the cleanup closes whatever connections remain before that environment goes.
 * Connections are reached by name; where two must meet, two names are opened on one file and one
 * of them plays the other program or workstation. For texts and bound values the yardstick is not
 * a written constant but what Qt's SQLite driver stores or reads for the same value. Helpers make
 * a file with one small table and read the first column of a query as a list of texts.
 */
#include "platform/collationkey.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/likebounds.h"
#include "platform/rowchanges.h"
#include "platform/sqlcursor.h"
#include "support/platformenvironment.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <sqlite3.h>

#include <limits>
#include <memory>
#include <optional>

// The members hold just the environment; connections live in Qt's global registry under the names
// the tests choose. A name left open would therefore be seen by the next test, which is why
// cleanup empties the registry.
class tst_db : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlatformEnvironment> env;

    // Usable between init and cleanup, because env is null outside them. That includes the _data
    // methods: Qt Test runs them before it calls init for their rows.
    QString path(const QString &name) const { return env->tempPath(name); }
    // Returns the path of a new database holding the table t(id, x), with no connection left open
    // on it. The caller opens it under its own name and options, and may call this several times
    // in one test because the name used here is free again afterwards.
    QString makeDb(const QString &name)
    {
        const QString p = path(name);
        const DbError e = Db::create(p, QStringLiteral("make"));
        // The QVERIFY macro returns without a value and cannot be used in a function that returns
        // one, so a failure here ends the whole program with the message.
        if (e)
            qFatal("%s", qPrintable(e.text));
        Db::exec(Db::connection(QStringLiteral("make")),
                 QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, x TEXT)"));
        Db::close(QStringLiteral("make"));
        return p;
    }
    // Reads the first column of every row as text. An error gives a warning and an empty list, so
    // a comparison with a list that has entries fails too. NULL also reads as an empty text;
    // queries that must tell the two apart ask for typeof.
    static QStringList column(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        const DbError e = Db::query(q, sql, values);
        if (e)
            qWarning("%s", qPrintable(e.text));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private slots:
    void init() { env = std::make_unique<PlatformEnvironment>(); }
    void cleanup()
    {
        // Also reached when a check failed halfway and the test returned early. The connections go
        // first, since their files belong to the environment that is released next. The list of
        // names is a copy, so closing while looping over it does no harm.
        for (const QString &n : QSqlDatabase::connectionNames())
            Db::close(n);
        env.reset();
    }

    // Each row is the content of a file and the kind of error that opening it must give; for the
    // missing file the content is ignored and none is written.
    void openRefusesWhatIsNotAnExistingDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("kind");
        QTest::newRow("missing") << QByteArray() << false << int(DbError::Kind::MissingFile);
        QTest::newRow("empty file") << QByteArray() << true << int(DbError::Kind::NotADatabase);
        QTest::newRow("text file") << QByteArray("Betrieb;Demo\r\n") << true << int(DbError::Kind::NotADatabase);
        // The length is given because the signature ends in a zero byte, at which a plain C string
        // would stop. With the signature intact and garbage behind it, the refusal has to come
        // from reading the header and not from the first 16 bytes.
        QByteArray corrupt("SQLite format 3\0", 16);
        corrupt += QByteArray(4000, '\x7f');
        QTest::newRow("damaged header") << corrupt << true << int(DbError::Kind::NotADatabase);
        // A file cut short is damaged, whatever its first pages say.
        QTemporaryDir dir;
        // The sample is built in a temporary folder of its own, since env does not exist yet while
        // rows are being made. Its bytes are copied into the row, so the folder may vanish when
        // this method returns.
        const QString whole = dir.filePath(QStringLiteral("whole.0001"));
        QVERIFY(!Db::create(whole, QStringLiteral("whole")));
        // 100 rows of 1000 random bytes spread the table over many pages, so cutting the file in
        // half certainly takes away pages that the header still counts.
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("whole")),
                          QStringLiteral("CREATE TABLE t AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                         "FROM n WHERE i < 100) SELECT i, randomblob(1000) AS x FROM n")));
        Db::close(QStringLiteral("whole"));
        QFile f(whole);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first page survives the cut with a valid header. The file is therefore recognised as
        // a database and refused as Other, not as NotADatabase.
        QTest::newRow("truncated") << f.readAll().left(f.size() / 2) << true << int(DbError::Kind::Other);
    }
    void openRefusesWhatIsNotAnExistingDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(int, kind);
        const QString p = path(QStringLiteral("Hof.0001"));
        if (exists) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file object flushes and closes at the end of this block; left open, it could
            // still hold the content in its buffer when the database is opened.
            f.write(content);
        }
        const DbError e = Db::openExisting(p, QStringLiteral("plant"));
        QCOMPARE(int(e.kind), kind);
        QVERIFY(!e.text.isEmpty());
        QVERIFY(e.text.contains(QStringLiteral("Hof.0001")));
        // A description is what a message puts its full stop after: it has none of its own.
        QVERIFY2(!e.text.endsWith(u'.'), qPrintable(e.text));
        // A refused open must not leave its name registered, or a later attempt under the same
        // name would find a connection that does not work.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("plant")));
        // SQLite by itself creates a missing file on opening, so the attempt could leave an empty
        // database behind. An existing file must come through byte for byte, including one that
        // looks damaged.
        QCOMPARE(QFile::exists(p), exists);
        if (exists) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    // The second create must fail without registering its name, and the last open shows that the
    // first file is still a usable database and was not overwritten or emptied by the attempt.
    void createMakesTheFileOnlyOnce()
    {
        const QString p = path(QStringLiteral("neu.0001"));
        QVERIFY(!Db::create(p, QStringLiteral("a")));
        QVERIFY(QFile::exists(p));
        Db::close(QStringLiteral("a"));
        const DbError again = Db::create(p, QStringLiteral("b"));
        QVERIFY(again.isError());
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("b")));
        QVERIFY(!Db::openExisting(p, QStringLiteral("c")));
    }

    // Covers two ways a place can be read-only: a folder that takes no new files, and a file that
    // is itself write-protected in a writable folder.
    void readOnlyPlacesAreRefused()
    {
        const QString folder = path(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(folder));
        const QString inside = folder + QStringLiteral("/x.0001");
        QVERIFY(!Db::create(inside, QStringLiteral("x")));
        Db::close(QStringLiteral("x"));
        // The database file inside remains writable; it is the folder that is closed. SQLite needs
        // to create its rollback journal next to the database, so such a file cannot be written,
        // and opening it normally must already say so.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        DbError e = Db::create(folder + QStringLiteral("/y.0001"), QStringLiteral("y"));
        QCOMPARE(e.kind, DbError::Kind::ReadOnly);
        // The refused create must not leave a stray file either.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/y.0001")));
        e = Db::openExisting(inside, QStringLiteral("x"));
        QCOMPARE(e.kind, DbError::Kind::ReadOnly);
        // Reading is still possible when asked for.
        Db::Options ro;
        ro.readOnly = true;
        QVERIFY(!Db::openExisting(inside, QStringLiteral("x"), ro));
        Db::close(QStringLiteral("x"));
        // The permissions are given back so that the temporary folder can be removed later.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QString roFile = makeDb(QStringLiteral("rofile.0001"));
        QFile::setPermissions(roFile, QFileDevice::ReadOwner);
        QCOMPARE(Db::openExisting(roFile, QStringLiteral("z")).kind, DbError::Kind::ReadOnly);
        QFile::setPermissions(roFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // One connection holds the file exclusively and a second tries to open it. The second must
    // report the lock as its own kind of error, and the first must be able to carry on and roll
    // back as if nothing had happened.
    void lockedDatabaseIsReported()
    {
        const QString p = makeDb(QStringLiteral("locked.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("holder")));
        // An exclusive transaction shuts out readers too when a rollback journal is used, so the
        // second connection already fails at its first look into the file and not just when it
        // writes.
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("holder")), QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("holder")), QStringLiteral("INSERT INTO t(x) VALUES ('a')")));
        Db::Options o;
        // A short wait keeps the test quick; the lock is not released while the second connection
        // waits, so waiting longer would change nothing.
        o.busyTimeoutMs = 50;
        const DbError e = Db::openExisting(p, QStringLiteral("second"), o);
        QCOMPARE(e.kind, DbError::Kind::Locked);
        // The user reads why in German.
        QVERIFY2(e.text.endsWith(DbError::BusyText), qPrintable(e.text));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("second")));
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("holder")), QStringLiteral("ROLLBACK")));
        QCOMPARE(column(Db::connection(QStringLiteral("holder")), QStringLiteral("SELECT count(*) FROM t")),
                 QStringList{QStringLiteral("0")});
    }

    // Foreign key checking is a setting of the connection and is not stored in the file, so every
    // open has to switch it on again. The ForeignKey error tested in errorsHaveTheirKind depends
    // on it.
    void everyConnectionIsSetUp()
    {
        const QString p = makeDb(QStringLiteral("setup.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("p")));
        const QSqlDatabase db = Db::connection(QStringLiteral("p"));
        QCOMPARE(column(db, QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("delete")});
        QCOMPARE(column(db, QStringLiteral("PRAGMA foreign_keys")), QStringList{QStringLiteral("1")});
    }

    // The change stamp holds while nothing is written, and moves with a row written through the
    // connection or another one, and with the connection opened again.
    void changeStampFollowsWrites()
    {
        const QString p = makeDb(QStringLiteral("stamp.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("s1")));
        QVERIFY(!Db::openExisting(p, QStringLiteral("s2")));
        QSqlDatabase eins = Db::connection(QStringLiteral("s1"));
        const Db::ChangeStamp anfang = Db::changeStamp(eins);
        QCOMPARE(column(eins, QStringLiteral("SELECT count(*) FROM t")), QStringList{QStringLiteral("0")});
        // Reading a table in between must leave the stamp as it was, otherwise whoever keeps
        // results by stamp would discard them after every query.
        QCOMPARE(Db::changeStamp(eins), anfang);

        QVERIFY(!Db::exec(eins, QStringLiteral("INSERT INTO t (x) VALUES ('a')")));
        const Db::ChangeStamp eigen = Db::changeStamp(eins);
        QVERIFY(!(eigen == anfang));
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("s2")), QStringLiteral("UPDATE t SET x = 'b'")));
        // The foreign write is noticed through the first connection, without that connection
        // having read the table again.
        const Db::ChangeStamp fremd = Db::changeStamp(eins);
        QVERIFY(!(fremd == eigen));
        QCOMPARE(Db::changeStamp(eins), fremd);

        Db::close(QStringLiteral("s1"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("s1")));
        // The file has not changed since the last stamp, but the connection is a new one. Its
        // stamp must differ, so that nothing remembered from the earlier connection passes for
        // current.
        QVERIFY(!(Db::changeStamp(Db::connection(QStringLiteral("s1"))) == fremd));
        // Two stamps of an invalid connection are unequal even to each other, so a comparison can
        // never conclude from them that nothing changed.
        QVERIFY(!(Db::changeStamp(QSqlDatabase()) == Db::changeStamp(QSqlDatabase())));
    }

    // Whether a kept statement gives a row binds each value as the driver does (the quoted value
    // the engine sees is the same), answers for the rows as they are, and holds no lock.
    void keptRowExists_data()
    {
        QTest::addColumn<QVariant>("wert");
        // A default QString is null and is expected to bind as NULL, while the empty text in the
        // next row is a value; the two must stay apart.
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        QTest::newRow("text beyond Latin-1") << QVariant(QStringLiteral("M\u00fcller \u3000\U0001F600"));
        // The explicit length keeps the byte after the zero; the binding has to go by length as
        // well.
        QTest::newRow("bytes") << QVariant(QByteArray("b\0c", 3));
        QTest::newRow("integer") << QVariant(2);
        QTest::newRow("large integer") << QVariant(qint64(1) << 40);
        QTest::newRow("real") << QVariant(2.5);
        QTest::newRow("switch") << QVariant(true);
        QTest::newRow("null date") << QVariant(QDate());
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29));
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 25)));
        QTest::newRow("time") << QVariant(QTime(13, 5, 7, 25));
        QTest::newRow("amount") << QVariant::fromValue(Currency::fromSql(12345));
    }
    void keptRowExists()
    {
        QFETCH(QVariant, wert);
        const QString p = makeDb(QStringLiteral("exists.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("e1")));
        QVERIFY(!Db::openExisting(p, QStringLiteral("e2"), {.busyTimeoutMs = 50}));
        QString gesehen;
        // quote turns the value the engine received into an SQL literal, which makes type and
        // content visible in one text. This literal, obtained through queryKept, is what the calls
        // of rowExistsKept below are measured against.
        QVERIFY(!Db::queryKept(Db::connection(QStringLiteral("e1")), QStringLiteral("SELECT quote(?)"), {wert},
                               [&](QSqlQuery &q) { gesehen = q.next() ? q.value(0).toString() : QString(); }));
        QVERIFY(!gesehen.isEmpty());
        // Folds the two results into one number: 1 for a row, 0 for none, -1 for an error. An
        // error can thus not pass for a missing row.
        const auto gibtEs = [&](const QString &sql, const QVariantList &werte) {
            bool ja = false;
            const DbError e = Db::rowExistsKept(Db::connection(QStringLiteral("e1")), sql, werte, &ja);
            return e ? -1 : int(ja);
        };
        // The four calls share one SQL text and alternate between a match and a mismatch,
        // expecting 1, 0, 1, 0. A kept statement that held on to the values of the run before
        // would give the same answer twice.
        for (int mal = 0; mal < 2; ++mal) {
            QCOMPARE(gibtEs(QStringLiteral("SELECT 1 WHERE quote(?) = ?"), {wert, gesehen}), 1);
            QCOMPARE(gibtEs(QStringLiteral("SELECT 1 WHERE quote(?) = ?"), {wert, gesehen + u'x'}), 0);
        }
        const QString zeilen = QStringLiteral("SELECT 1 FROM t WHERE x = ?");
        QCOMPARE(gibtEs(zeilen, {QStringLiteral("a")}), 0);
        // The second connection waits at most 50 ms. If the kept statement still held its read
        // lock after answering, this insert would fail as locked.
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("e2")), QStringLiteral("INSERT INTO t (x) VALUES ('a')")));
        QCOMPARE(gibtEs(zeilen, {QStringLiteral("a")}), 1);
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("e2")), QStringLiteral("DELETE FROM t")));
        QCOMPARE(gibtEs(zeilen, {QStringLiteral("a")}), 0);
        // A table that does not exist makes the preparation fail, which must come back as an error
        // and not as the answer no.
        QCOMPARE(gibtEs(QStringLiteral("SELECT 1 FROM keine"), {}), -1);
    }

    // A read scope holds one read of the file for its statements: another connection cannot write
    // until the outermost scope on the connection ends, the stamp holds through it but for the
    // connection's own writes, and a connection closed inside it leaves nothing held.
    void readScope()
    {
        const QString p = makeDb(QStringLiteral("scope.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("r1")));
        QVERIFY(!Db::openExisting(p, QStringLiteral("r2"), {.busyTimeoutMs = 50}));
        // Tries one insert through the named connection and returns the kind of error. The
        // connection is looked up by name on each call, so the lambda can also be used after a
        // name was closed and opened again.
        const auto schreiben = [&](const char *name) {
            return Db::exec(Db::connection(QString::fromLatin1(name)), QStringLiteral("INSERT INTO t (x) VALUES ('a')"))
                .kind;
        };
        {
            const QSqlDatabase eins = Db::connection(QStringLiteral("r1"));
            const Db::ReadScope aussen(eins);
            const Db::ChangeStamp anfang = Db::changeStamp(eins);
            {
                // The inner scope ends right after its query. The read must survive that end,
                // because it belongs to the outer scope; the next check would otherwise find the
                // file writable.
                const Db::ReadScope innen(eins);
                QCOMPARE(column(eins, QStringLiteral("SELECT count(*) FROM t")), QStringList{QStringLiteral("0")});
            }
            // With a rollback journal, a writer needs the file to itself to finish its commit. The
            // read held by the first connection prevents that, so the insert gives up after its 50
            // ms.
            QCOMPARE(schreiben("r2"), DbError::Kind::Locked);
            QCOMPARE(Db::changeStamp(eins), anfang);
            // The scope holds back other connections but not its own: this insert goes through,
            // and the stamp moves with it.
            QCOMPARE(schreiben("r1"), DbError::Kind::None);
            QVERIFY(!(Db::changeStamp(eins) == anfang));
        }
        const Db::ChangeStamp danach = Db::changeStamp(Db::connection(QStringLiteral("r1")));
        QCOMPARE(schreiben("r2"), DbError::Kind::None);
        QVERIFY(!(Db::changeStamp(Db::connection(QStringLiteral("r1"))) == danach));
        // One row from each connection. The insert that met the lock left nothing behind.
        QCOMPARE(column(Db::connection(QStringLiteral("r1")), QStringLiteral("SELECT count(*) FROM t")),
                 QStringList{QStringLiteral("2")});

        {
            // The scope outlives its connection here: the close comes first and the scope ends
            // after it. The end must cope with the missing connection, and the insert that follows
            // shows that no read lock was left on the file.
            const Db::ReadScope offen(Db::connection(QStringLiteral("r1")));
            Db::close(QStringLiteral("r1"));
        }
        QCOMPARE(schreiben("r2"), DbError::Kind::None);
        QVERIFY(!Db::openExisting(p, QStringLiteral("r1")));
        QCOMPARE(column(Db::connection(QStringLiteral("r1")), QStringLiteral("SELECT count(*) FROM t")),
                 QStringList{QStringLiteral("3")});
    }

    // A statement kept on the connection answers for the values bound now and the rows as they
    // are now, holds no lock between runs, serves a run inside its own, and never outlives its
    // connection: the name opened again on another file reads that file.
    void keptStatement()
    {
        const QString p = makeDb(QStringLiteral("kept.0001"));
        const QString anderer = makeDb(QStringLiteral("kept.0002"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("k1")));
        QVERIFY(!Db::openExisting(p, QStringLiteral("k2"), {.busyTimeoutMs = 50}));
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("k1")),
                          QStringLiteral("INSERT INTO t (x) VALUES ('a'), ('b'), ('c')")));
        const QString sql = QStringLiteral("SELECT x FROM t WHERE id >= ? ORDER BY id");
        // Runs the kept SQL with the given values and collects at most the requested number of
        // rows. The size is tested before next, so a limit of 1 stops with the statement still on
        // its first row. On an error the list holds the message, which then shows up in the failed
        // comparison.
        const auto lesen = [&](const QVariantList &werte, int hoechstens = 99) {
            QStringList out;
            const DbError e = Db::queryKept(Db::connection(QStringLiteral("k1")), sql, werte, [&](QSqlQuery &q) {
                while (out.size() < hoechstens && q.next())
                    out << q.value(0).toString();
            });
            return e ? QStringList{e.text} : out;
        };
        QCOMPARE(lesen({2}), (QStringList{"b", "c"}));
        QCOMPARE(lesen({3}), QStringList{"c"});
        // Read only in part: the statement is reset, and another connection writes at once.
        QCOMPARE(lesen({1}, 1), QStringList{"a"});
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("k2")), QStringLiteral("UPDATE t SET x = 'B' WHERE id = 2")));
        QCOMPARE(lesen({2}), (QStringList{"B", "c"}));

        QStringList aussen, innen;
        // Runs the same SQL again from inside the callback that is reading it. The inner run needs
        // a statement of its own: binding 3 to the one in use would reset it, and the outer loop
        // would lose its place.
        QVERIFY(!Db::queryKept(Db::connection(QStringLiteral("k1")), sql, {1}, [&](QSqlQuery &q) {
            while (q.next()) {
                aussen << q.value(0).toString();
                // The outer run stands on row a at this moment and still has B and c to read after
                // the inner one has finished.
                if (aussen.size() == 1)
                    innen = lesen({3});
            }
        }));
        QCOMPARE(aussen, (QStringList{"a", "B", "c"}));
        QCOMPARE(innen, QStringList{"c"});

        // Closing must drop the kept statements together with the connection. The same name then
        // leads to the second file, whose table is empty until the next insert, so a leftover
        // statement would show up as rows of the first file.
        Db::close(QStringLiteral("k1"));
        QVERIFY(!Db::openExisting(anderer, QStringLiteral("k1")));
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("k1")), QStringLiteral("INSERT INTO t (x) VALUES ('z')")));
        QCOMPARE(lesen({1}), QStringList{"z"});
    }

    // The write log names each row this connection wrote, in order; it has no answer where it
    // cannot be complete: a table emptied at once, writes beyond what it keeps.
    void rowChangesFollowWrites()
    {
        const QString p = makeDb(QStringLiteral("log.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("l1")));
        QVERIFY(!Db::openExisting(p, QStringLiteral("l2")));
        const QSqlDatabase eins = Db::connection(QStringLiteral("l1"));
        // Writes the log as one line, for example insert t 1,update t 2. A log without an answer
        // becomes none, while an answer without entries becomes an empty text, so the comparisons
        // can tell nothing happened from not known.
        const auto text = [](const std::optional<QList<Db::RowChange>> &l) {
            if (!l)
                return QStringLiteral("none");
            QStringList out;
            for (const Db::RowChange &c : *l)
                out << QStringLiteral("%1 %2 %3")
                           .arg(QLatin1String(c.art == Db::RowChange::Insert   ? "insert"
                                              : c.art == Db::RowChange::Update ? "update"
                                                                               : "delete"),
                                QString::fromUtf8(c.table))
                           .arg(c.rowid);
            return out.join(u',');
        };
        const Db::RowChangeMark anfang = Db::rowChangeMark(eins);
        // A mark asks for what came after it; taken just now, it must yield an empty answer and
        // not a missing one.
        QCOMPARE(text(Db::rowChangesSince(eins, anfang)), QString());
        QVERIFY(!Db::exec(eins, QStringLiteral("INSERT INTO t (x) VALUES ('a'), ('b')")));
        QVERIFY(!Db::exec(eins, QStringLiteral("UPDATE t SET x = 'c' WHERE rowid = 2")));
        const Db::RowChangeMark mitte = Db::rowChangeMark(eins);
        // Deleting by condition visits the row, so the log can name it; the delete without a
        // condition further down behaves differently.
        QVERIFY(!Db::exec(eins, QStringLiteral("DELETE FROM t WHERE rowid = 1")));
        // Another connection's writes are its own.
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("l2")), QStringLiteral("UPDATE t SET x = 'd'")));
        QCOMPARE(text(Db::rowChangesSince(eins, anfang)),
                 QStringLiteral("insert t 1,insert t 2,update t 2,delete t 1"));
        // The later mark leaves out what was written before it: of the four entries just the
        // delete remains.
        QCOMPARE(text(Db::rowChangesSince(eins, mitte)), QStringLiteral("delete t 1"));

        const Db::RowChangeMark vorLeeren = Db::rowChangeMark(eins);
        QVERIFY(!Db::exec(eins, QStringLiteral("INSERT INTO t (x) VALUES ('e'), ('f')")));
        const Db::RowChangeMark vorVielen = Db::rowChangeMark(eins);
        // For a delete without a condition SQLite may empty the table in one go and then reports
        // no single rows. The log cannot know which were removed, so it gives no answer for a mark
        // before this point, even where inserts it did see follow the mark.
        QVERIFY(!Db::exec(eins, QStringLiteral("DELETE FROM t")));
        QCOMPARE(text(Db::rowChangesSince(eins, vorLeeren)), QStringLiteral("none"));
        QCOMPARE(text(Db::rowChangesSince(eins, vorVielen)), QStringLiteral("none"));

        const Db::RowChangeMark alt = Db::rowChangeMark(eins);
        // 1000 rows are more than the log holds. A shortened list would look complete to the
        // caller, so there must be no answer at all. The table was empty, so the new rows are
        // numbered from 1, and rows 3 and 4 used below exist.
        QVERIFY(!Db::exec(eins, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < 1000) INSERT INTO t (x) SELECT i FROM n")));
        QCOMPARE(text(Db::rowChangesSince(eins, alt)), QStringLiteral("none"));
        QCOMPARE(text(Db::rowChangesSince(QSqlDatabase(), alt)), QStringLiteral("none"));

        // Writes while the log pauses leave no answer across them, and the log goes on after.
        const Db::RowChangeMark vorPause = Db::rowChangeMark(eins);
        {
            // The pause lasts as long as this object. The inner one, created and destroyed at
            // once, must not start the log again.
            const Db::RowLogPause pause(eins);
            {
                // A pause within a pause: the log stays paused until the outer one ends.
                const Db::RowLogPause innen(eins);
            }
            // A mark taken during the pause has no complete log after it either, so the write that
            // follows leaves it without an answer.
            const Db::RowChangeMark inPause = Db::rowChangeMark(eins);
            QVERIFY(!Db::exec(eins, QStringLiteral("UPDATE t SET x = 'g' WHERE rowid = 3")));
            QCOMPARE(text(Db::rowChangesSince(eins, inPause)), QStringLiteral("none"));
        }
        const Db::RowChangeMark nachPause = Db::rowChangeMark(eins);
        QVERIFY(!Db::exec(eins, QStringLiteral("UPDATE t SET x = 'h' WHERE rowid = 4")));
        // The gap stays: even after the pause, a mark from before it gets no answer, because the
        // update of row 3 is not in the log. A mark taken after the pause sees just the update of
        // row 4.
        QCOMPARE(text(Db::rowChangesSince(eins, vorPause)), QStringLiteral("none"));
        QCOMPARE(text(Db::rowChangesSince(eins, nachPause)), QStringLiteral("update t 4"));
    }

    void closeAllOnClosesOnlyThatFile()
    {
        const QString a = makeDb(QStringLiteral("a.0001"));
        const QString b = makeDb(QStringLiteral("b.0001"));
        QVERIFY(!Db::openExisting(a, QStringLiteral("a1")));
        QVERIFY(!Db::openExisting(a, QStringLiteral("a2")));
        QVERIFY(!Db::openExisting(b, QStringLiteral("b1")));
        // The path is spelled with a leading dot folder on purpose. Files have to be matched by
        // where they are and not by the text of the path, or both connections would be missed.
        QStringList closed = Db::closeAllOn(env->tempPath(QStringLiteral("./a.0001")));
        // The order in which the connections are closed is left open, so the names are sorted
        // before they are compared.
        closed.sort();
        QCOMPARE(closed, (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("a1")));
        QVERIFY(Db::isOpen(QStringLiteral("b1")));
        // The file can be replaced now.
        QVERIFY(QFile::remove(a));
    }

    // Statements run later are made, give way to a write of the program at once, run again after
    // it, and stop, undone, when the file's connections are closed.
    void laterStatements()
    {
        const QString p = makeDb(QStringLiteral("later.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("own")));
        const QSqlDatabase db = Db::connection(QStringLiteral("own"));
        // 2000 rows make the index below worth building and, joined three times with themselves,
        // give 2000 * 2000 * 2000 = 8,000,000,000 combinations for the slow statement.
        QVERIFY(!Db::exec(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                             "WHERE i < 2000) INSERT INTO t (x) SELECT i FROM n")));
        Db::runLater(p, {QStringLiteral("CREATE INDEX IF NOT EXISTS tx ON t (x)")});
        // Statements run later are not finished when runLater returns, so the test waits for them
        // before it looks for the index.
        Db::waitForLater(p);
        QCOMPARE(column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")),
                 QStringList{QStringLiteral("tx")});

        // One row counted from eight billion: it holds the file's write lock far longer than the test.
        Db::runLater(p, {QStringLiteral("CREATE TABLE IF NOT EXISTS slow AS SELECT count(*) AS n FROM t a, t b, t c")});
        // Gives the slow statement time to start and take the write lock; without the wait the
        // insert might come first and prove nothing.
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        // The insert meets a file locked by the background work. It succeeds within the second
        // because that work gives way, not because it has finished.
        QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO t (x) VALUES ('saved')")));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(800); // it runs again
        clock.restart();
        // Has to end the running background statement as well as close the connection named own.
        // Waiting for the statement to finish would break the limit checked next.
        Db::closeAllOn(p);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!Db::openExisting(p, QStringLiteral("after")));
        const QSqlDatabase after = Db::connection(QStringLiteral("after"));
        // The table is created and filled by one statement, so stopping it must leave neither the
        // rows nor the empty table.
        QCOMPARE(column(after, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'slow'")),
                 QStringList{QStringLiteral("0")});
        // The 2000 rows from the start and the one saved while the background work was running;
        // the interruption has cost nothing that was written.
        QCOMPARE(column(after, QStringLiteral("SELECT count(*) FROM t")), QStringList{QStringLiteral("2001")});
        // Nothing stays locked.
        QVERIFY(!Db::exec(after, QStringLiteral("INSERT INTO t (x) VALUES ('again')")));
    }

    // The expected number is the result of comparing a with b. Case is ignored, and an accented
    // letter counts as its base letter, ß as ss. The difference between them decides only when the
    // texts are otherwise equal: Apfel comes before Äpfel, but Äpfel comes before Apfelbaum,
    // because there the length has already decided.
    void collationOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("case only") << QStringLiteral("ÄPFEL") << QStringLiteral("äpfel") << 0;
        QTest::newRow("ascii case") << QStringLiteral("Mais") << QStringLiteral("MAIS") << 0;
        QTest::newRow("plain before umlaut") << QStringLiteral("Apfel") << QStringLiteral("Äpfel") << -1;
        QTest::newRow("umlaut with its letter") << QStringLiteral("Äpfel") << QStringLiteral("Apfelbaum") << -1;
        QTest::newRow("umlaut before next letter") << QStringLiteral("Äpfel") << QStringLiteral("Birne") << -1;
        // Taken as o, the first letters are equal and l against f decides, so Öl comes after Ofen.
        // If umlauts came first as a tie-break of their own, later letters would not matter.
        QTest::newRow("ö with o") << QStringLiteral("Öl") << QStringLiteral("Ofen") << 1;
        QTest::newRow("ü with u") << QStringLiteral("Übergabe") << QStringLiteral("Uhr") << -1;
        // Read as strasse, the first text is the beginning of Strassen and comes first. Against
        // Strasse itself, in the next row, the two are equal letter for letter and the ß goes
        // last.
        QTest::newRow("ß as ss") << QStringLiteral("Straße") << QStringLiteral("Strassen") << -1;
        QTest::newRow("ss before ß") << QStringLiteral("Strasse") << QStringLiteral("Straße") << -1;
        QTest::newRow("letters ignore case") << QStringLiteral("a") << QStringLiteral("B") << -1;
        QTest::newRow("prefix first") << QStringLiteral("Gülle") << QStringLiteral("gülle 2") << -1;
        QTest::newRow("other scripts fold") << QStringLiteral("ΣΊΤΟΣ") << QStringLiteral("σίτος") << 0;
        QTest::newRow("accented latin") << QStringLiteral("Éclair") << QStringLiteral("Ecke") << 1;
        QTest::newRow("plain e first") << QStringLiteral("Eclair") << QStringLiteral("éclair") << -1;
        QTest::newRow("empty") << QString() << QStringLiteral("a") << -1;
        QTest::newRow("capital sharp s") << QStringLiteral("STRAẞE") << QStringLiteral("straße") << 0;
        // The case differs first in plain letters and then in the umlaut, so a comparison that
        // treats ASCII separately must keep folding correctly when it meets the first other
        // character.
        QTest::newRow("ascii then umlaut case") << QStringLiteral("cmdÖl") << QStringLiteral("CMDöl") << 0;
    }
    // The hash key of a text agrees with the collation's equality.
    void collationOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(Db::compareText(a, b), expected);
        // Swapping the texts must exactly reverse the sign; a sort or an index built on an order
        // without this property would be inconsistent.
        QCOMPARE(Db::compareText(b, a), -expected);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // Keys are equal exactly when the comparison gives 0, in both directions. Grouping or
        // looking up by key then agrees with equality under the collation. The lengths passed are
        // bytes of UTF-8, not characters.
        QCOMPARE(Db::collationKey(ua.constData(), int(ua.size())) == Db::collationKey(ub.constData(), int(ub.size())),
                 expected == 0);
    }

    // Runs the same collation and pattern rules through SQL, where the connection has to have
    // registered them with the engine.
    void collationAndLikeInSql()
    {
        const QString p = makeDb(QStringLiteral("sort.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("p")));
        const QSqlDatabase db = Db::connection(QStringLiteral("p"));
        for (const QString &x : {QStringLiteral("Zucker"), QStringLiteral("äpfel"), QStringLiteral("Birne"),
                                 QStringLiteral("Apfel"), QStringLiteral("ÄPFEL"), QStringLiteral("50% Rabatt"),
                                 QStringLiteral("500 kg"), QStringLiteral("a_b"), QStringLiteral("axb")})
            QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES (?)"), {x}));
        // äpfel and ÄPFEL are equal for the collation, so the id decides and the one inserted
        // first comes first. The underscore sorts before letters, which puts a_b ahead of Apfel,
        // while axb follows because x comes after p. The pattern 5% takes out the two texts that
        // begin with 5.
        QCOMPARE(column(db, QStringLiteral("SELECT x FROM t WHERE x NOT LIKE '5%' ORDER BY x COLLATE DE, id")),
                 (QStringList{"a_b", "Apfel", "äpfel", "ÄPFEL", "axb", "Birne", "Zucker"}));
        // The clause after the parameter applies the collation to this comparison; SQLite's
        // default compares bytes and would find no row spelled ÄpFeL.
        QCOMPARE(
            column(db, QStringLiteral("SELECT x FROM t WHERE x = ? COLLATE DE ORDER BY id"), {QStringLiteral("ÄpFeL")}),
            (QStringList{"äpfel", "ÄPFEL"}));
        // The helper puts a backslash before wildcards that were typed, so the SQL must name the
        // backslash as its escape character. LIKE in SQLite has none by default, and 50% would
        // then look for a literal backslash.
        const QString like = QStringLiteral("SELECT x FROM t WHERE x LIKE ? ESCAPE '\\' ORDER BY id");
        QCOMPARE(column(db, like, {Db::likePrefixPattern(QStringLiteral("äP"))}), (QStringList{"äpfel", "ÄPFEL"}));
        QCOMPARE(column(db, like, {Db::likePrefixPattern(QStringLiteral("50%"))}), QStringList{"50% Rabatt"});
        QCOMPARE(column(db, like, {Db::likePrefixPattern(QStringLiteral("a_"))}), QStringList{"a_b"});
        // As a contrast to the row before: unescaped, the underscore stands for any one character,
        // so axb is found too.
        QCOMPARE(column(db, QStringLiteral("SELECT x FROM t WHERE x LIKE 'a_b' ORDER BY id")),
                 (QStringList{"a_b", "axb"}));
    }

    // LIKE folds case but does not treat an umlaut as its base letter: öl% finds ÖLWECHSEL, yet
    // ol% does not find Öl. The collation does put the two letters together, so an order by
    // collation and a match by pattern must not be taken for one another.
    void likeMatching_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("prefix folds umlaut case") << QStringLiteral("öl%") << QStringLiteral("ÖLWECHSEL") << true;
        QTest::newRow("umlaut is not its letter") << QStringLiteral("ol%") << QStringLiteral("Öl") << false;
        QTest::newRow("one character") << QStringLiteral("M_is") << QStringLiteral("Mais") << true;
        // Ö takes two bytes in UTF-8 but must count as one character for the underscore.
        QTest::newRow("one character is a code point") << QStringLiteral("_l") << QStringLiteral("Öl") << true;
        QTest::newRow("inner run") << QStringLiteral("%silage%") << QStringLiteral("Maissilage 2025") << true;
        // Each percent sign can stretch over any number of characters, so a failed attempt has to
        // be resumed further along. In the next row every attempt fails, and the search must still
        // end with no match.
        QTest::newRow("backtracking") << QStringLiteral("%a%b") << QStringLiteral("aXaYb") << true;
        QTest::newRow("no match") << QStringLiteral("%a%b") << QStringLiteral("aXaYc") << false;
        QTest::newRow("whole text") << QStringLiteral("gras") << QStringLiteral("Grassilage") << false;
        // After the C++ escape the pattern is 10, an escaped percent, then a free percent. The
        // first must appear in the text as it is, so 10% Skonto matches and 100 Skonto does not.
        QTest::newRow("escaped percent") << QStringLiteral("10\\%%") << QStringLiteral("10% Skonto") << true;
        QTest::newRow("escaped percent literal") << QStringLiteral("10\\%%") << QStringLiteral("100 Skonto") << false;
        QTest::newRow("escaped escape") << QStringLiteral("a\\\\b") << QStringLiteral("a\\b") << true;
        QTest::newRow("empty pattern") << QString() << QStringLiteral("x") << false;
        QTest::newRow("only percent") << QStringLiteral("%") << QString() << true;
    }
    void likeMatching()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(Db::likeMatch(pattern, text, u'\\'), matches);
    }

    // Compares two translations of what a user typed. The prefix form escapes backslash, percent
    // and underscore and adds a percent at the end: 5%_x becomes 5\%\_x%. The other form escapes
    // the same signs, turns * into % and ? into _, and adds nothing.
    void patternHelpers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("jet");
        QTest::newRow("plain") << QStringLiteral("Mais") << QStringLiteral("Mais%") << QStringLiteral("Mais");
        QTest::newRow("sql wildcards literal")
            << QStringLiteral("5%_x") << QStringLiteral("5\\%\\_x%") << QStringLiteral("5\\%\\_x");
        QTest::newRow("escape literal") << QStringLiteral("a\\b") << QStringLiteral("a\\\\b%")
                                        << QStringLiteral("a\\\\b");
        QTest::newRow("jet wildcards") << QStringLiteral("*gras?") << QStringLiteral("*gras?%")
                                       << QStringLiteral("%gras_");
        // Brackets and # pass through both forms unchanged and so stand for themselves.
        QTest::newRow("brackets literal")
            << QStringLiteral("[A]#") << QStringLiteral("[A]#%") << QStringLiteral("[A]#");
    }
    void patternHelpers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, prefix);
        QFETCH(QString, jet);
        QCOMPARE(Db::likePrefixPattern(typed), prefix);
        QCOMPARE(Db::jetLikePattern(typed), jet);
    }

    // Every text the prefix pattern matches lies inside the bounds in the collation's order:
    // each character LIKE takes for the typed one, at the start of a text, alone and followed
    // by more.
    void likePrefixBounds_data()
    {
        // Rows marked false are those for which no bounds may be given: an empty input, and
        // beginnings for which the range in collation order could not be stated by a simple start
        // and end.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("bounded");
        QTest::newRow("lower letter") << QStringLiteral("m") << true;
        QTest::newRow("upper letter, umlaut after") << QStringLiteral("MÜ") << true;
        // The Kelvin sign U+212A folds to k, so the pattern accepts it, and its place in the
        // collation order must fall inside the bounds as well. The long s does the same in the
        // next row.
        QTest::newRow("k, also the Kelvin sign") << QStringLiteral("k") << true;
        QTest::newRow("s, also the long s") << QStringLiteral("S") << true;
        QTest::newRow("a, not its umlaut") << QStringLiteral("a") << true;
        QTest::newRow("z") << QStringLiteral("z") << true;
        QTest::newRow("digit") << QStringLiteral("9") << true;
        QTest::newRow("underscore") << QStringLiteral("_x") << true;
        QTest::newRow("percent") << QStringLiteral("%") << true;
        QTest::newRow("o with stroke, no plain letter after it") << QStringLiteral("Ø") << false;
        QTest::newRow("umlaut sorts with its letter") << QStringLiteral("ä") << false;
        QTest::newRow("sharp s sorts as ss") << QStringLiteral("ß") << false;
        QTest::newRow("before an upper letter") << QStringLiteral("@") << false;
        QTest::newRow("beyond the table") << QStringLiteral("Ж") << false;
        QTest::newRow("nothing typed") << QString() << false;
    }
    void likePrefixBounds()
    {
        QFETCH(QString, typed);
        QFETCH(bool, bounded);
        // The pair is a half-open range: the first text belongs to it, the second no longer does.
        const auto b = Db::likePrefixBounds(typed);
        QCOMPARE(b.has_value(), bounded);
        // Without bounds there is nothing to compare; the expected absence was checked just
        // before.
        if (!b)
            return;
        const QString pattern = Db::likePrefixPattern(typed);
        // The letters and signs of the first planes, and those further on that fold to them.
        QList<char32_t> zeichen;
        // Starts at 1 because a zero character is not part of the comparison, and stops before
        // U+3000; the list after it adds scattered ranges from further on.
        for (char32_t x = 1; x < 0x3000; ++x)
            zeichen << x;
        for (const auto &[von, bis] : {std::pair<char32_t, char32_t>{0x212A, 0x212B},
                                       {0xFB00, 0xFB06},
                                       {0xFF21, 0xFF5A},
                                       {0xFFFD, 0xFFFD},
                                       {0x10400, 0x1044F}})
            for (char32_t x = von; x <= bis; ++x)
                zeichen << x;
        int hit = 0;
        for (const char32_t x : zeichen) {
            const QString c = QString::fromUcs4(&x, 1);
            // Four continuations for each first character: nothing, the rest of what was typed,
            // that rest with a further letter, and an unrelated one. For the single letter m all
            // four can match; for MÜ just those containing the typed rest can.
            for (const QString &rest :
                 {QString(), typed.mid(1), typed.mid(1) + QStringLiteral("ä"), QStringLiteral(" Ä")}) {
                const QString t = c + rest;
                if (!Db::likeMatch(pattern, t, u'\\'))
                    continue;
                ++hit;
                // A text that matches the pattern but lies outside the range would be lost by a
                // search that first narrows rows by the bounds. The reverse is allowed: a range
                // may contain texts that do not match.
                QVERIFY2(Db::compareText(b->first, t) <= 0 && Db::compareText(t, b->second) < 0, qPrintable(t));
            }
        }
        // Ensures the loop compared something; if the pattern matched no text at all, every check
        // above would have been skipped and the test would pass without meaning.
        QVERIFY(hit > 0);
    }

    // Steps through the life of a guard: committed, left without commit, nested with success,
    // nested with failure. The row count stays 1 after the first step, since none of the others
    // may leave a row.
    void transactionGuard()
    {
        const QString p = makeDb(QStringLiteral("tx.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("p")));
        const QSqlDatabase db = Db::connection(QStringLiteral("p"));
        const QString count = QStringLiteral("SELECT count(*) FROM t");
        {
            TransactionGuard tx(db);
            QVERIFY(tx.isOuter());
            Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES ('kept')"));
            QVERIFY(!tx.commit());
        }
        QCOMPARE(column(db, count), QStringList{"1"});
        {
            // No commit follows, so the end of the block undoes the insert. This is what protects
            // code that returns early.
            TransactionGuard tx(db);
            Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES ('dropped')"));
        }
        QCOMPARE(column(db, count), QStringList{"1"});
        {
            // An inner guard that commits joins the outer one, which then rolls back.
            TransactionGuard outer(db);
            {
                TransactionGuard inner(db);
                QVERIFY(!inner.isOuter());
                Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES ('inner')"));
                // The inner commit reports success but writes nothing for good; the row is still
                // subject to the outer guard, whose rollback removes it.
                QVERIFY(!inner.commit());
            }
            outer.rollback();
        }
        QCOMPARE(column(db, count), QStringList{"1"});
        {
            // An inner guard that fails makes the whole transaction fail.
            TransactionGuard outer(db);
            Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES ('outer')"));
            {
                // This guard ends without a commit. It cannot undo its own part alone when it has
                // merely joined the outer transaction, so it makes the whole one fail.
                TransactionGuard inner(db);
                Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES ('inner')"));
            }
            // The outer commit must return an error instead of saving half the work; the row outer
            // is gone as well.
            QVERIFY(outer.commit().isError());
        }
        QCOMPARE(column(db, count), QStringList{"1"});
        {
            TransactionGuard again(db); // the state was left clean
            QVERIFY(again.isOuter());
            QVERIFY(!again.commit());
        }
    }

    // A run-wide transaction whose parts are savepoints: a failing part undoes only itself,
    // however deep the guard that failed sits, and the next part starts clean.
    void transactionGuardSavepoints()
    {
        const QString p = makeDb(QStringLiteral("sp.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("sp")));
        const QSqlDatabase db = Db::connection(QStringLiteral("sp"));
        // Writes x in a part and x+ in a guard nested inside it. With innenScheitern the nested
        // guard ends uncommitted, which also makes the commit of the part fail. Without commit the
        // part simply ends, and its destructor undoes it while the caller gets no error.
        const auto teil = [&](const QString &x, bool innenScheitern, bool commit) -> DbError {
            TransactionGuard part(db);
            Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES (?)"), {x});
            {
                TransactionGuard innen(db);
                Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES (?)"), {x + u'+'});
                if (!innenScheitern)
                    innen.commit();
            }
            return commit ? part.commit() : DbError();
        };
        {
            // The mode is chosen once, at the outermost guard. The guards in the lambda are built
            // without it and take their behaviour from the transaction they find open.
            TransactionGuard run(db, TransactionGuard::Inner::Savepoints);
            QVERIFY(run.isOuter());
            QVERIFY(!teil(QStringLiteral("a"), false, true));
            // The failure sits one level deeper than the part, yet undoes the part as a whole:
            // neither b nor b+ remains, while a before it is kept.
            QVERIFY(teil(QStringLiteral("b"), true, true).isError()); // undone, reported
            teil(QStringLiteral("c"), false, false);                  // ends without commit: undone
            QVERIFY(!teil(QStringLiteral("d"), false, true));
            QVERIFY(!run.commit());
        }
        QCOMPARE(column(db, QStringLiteral("SELECT x FROM t ORDER BY x")), (QStringList{"a", "a+", "d", "d+"}));
        {
            // The run itself rolled back takes its committed parts with it.
            TransactionGuard run(db, TransactionGuard::Inner::Savepoints);
            // The part was committed, but only into the run. The run ends without a commit, so e
            // and e+ go with it.
            QVERIFY(!teil(QStringLiteral("e"), false, true));
        }
        QCOMPARE(column(db, QStringLiteral("SELECT count(*) FROM t")), QStringList{"4"});
        {
            // The savepoint mode must not stick to the connection after the run: a guard built
            // without it treats a failed inner guard as a failure of everything again.
            TransactionGuard again(db); // nested guards join again
            {
                TransactionGuard inner(db);
            }
            QVERIFY(again.commit().isError());
        }
    }

    // The Currency operations in SQL give what the C++ type gives on the values a query reads:
    // stored amounts, amounts stored as fractions or texts, Null; and fail where it throws.
    void currencyInSql_data()
    {
        // The rows hold no expected results, because the test computes them with the C++ type.
        // Amounts are raw integers: 25 times 5000 over 10,000 is 12.5 and goes to the even 12,
        // while 35 gives 17.5 and goes to 18.
        QTest::addColumn<QString>("function");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        const QVariant null;
        const QVariant max = std::numeric_limits<qint64>::max();
        QTest::newRow("product, half to even down") << "currency_mul" << QVariant(25) << QVariant(5000);
        QTest::newRow("product, half to even up") << "currency_mul" << QVariant(35) << QVariant(5000);
        QTest::newRow("product, negative half") << "currency_mul" << QVariant(-25) << QVariant(5000);
        QTest::newRow("product of a fraction") << "currency_mul" << QVariant(12.5) << QVariant(30000);
        QTest::newRow("product of a text") << "currency_mul" << QVariant("123455") << QVariant(5);
        QTest::newRow("product with Null") << "currency_mul" << null << QVariant(5);
        // 20000 stands for the factor 2, which takes the largest value out of range; the function
        // must then fail and not return a wrapped number.
        QTest::newRow("product out of range") << "currency_mul" << max << QVariant(20000);
        QTest::newRow("quotient, half to even") << "currency_div" << QVariant(5) << QVariant(1000000);
        QTest::newRow("quotient by zero") << "currency_div" << QVariant(5) << QVariant(0);
        QTest::newRow("sum") << "currency_add" << QVariant(-7) << QVariant(12);
        QTest::newRow("sum out of range") << "currency_add" << max << QVariant(1);
        QTest::newRow("difference out of range")
            << "currency_sub" << QVariant(std::numeric_limits<qint64>::min()) << QVariant(1);
        // For rounding, b is the number of decimals and not an amount. -10050 to two decimals is
        // -100.5 steps and becomes -10100, away from zero.
        QTest::newRow("commercial rounding, half away") << "currency_round" << QVariant(-10050) << QVariant(2);
        QTest::newRow("commercial rounding to units") << "currency_round" << QVariant(25000) << QVariant(0);
    }
    void currencyInSql()
    {
        QFETCH(QString, function);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QVERIFY(!Db::openExisting(makeDb(QStringLiteral("geld.0001")), QStringLiteral("p")));
        QSqlQuery q(Db::connection(QStringLiteral("p")));
        // The function name is put into the text because SQL cannot bind a name; the two operands
        // are bound, so they reach the function in their own types.
        const DbError e = Db::query(q, QStringLiteral("SELECT %1(?, ?)").arg(function), {a, b});
        // Stays unset when an operand is Null, which stands for an expected NULL from SQL.
        std::optional<qint64> expected;
        bool throws = false;
        // The conversions are inside the block too, since reading an operand may already throw and
        // must then count as a failure like the operation itself.
        try {
            const Currency x = Currency::fromSql(a);
            const Currency y = Currency::fromSql(b);
            if (!a.isNull() && !b.isNull()) {
                if (function == u"currency_mul")
                    expected = (x * y).raw();
                else if (function == u"currency_div")
                    expected = (x / y).raw();
                else if (function == u"currency_add")
                    expected = (x + y).raw();
                else if (function == u"currency_sub")
                    expected = (x - y).raw();
                else
                    expected = x.rounded(b.toInt()).raw();
            }
        } catch (const CurrencyError &) {
            throws = true;
        }
        if (throws) {
            // An error raised inside an SQL function may appear when the statement is executed or
            // when its row is fetched, so either counts.
            QVERIFY(e || !q.next());
            return;
        }
        QVERIFY2(!e, qPrintable(e.text));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).isNull(), !expected.has_value());
        if (expected)
            QCOMPARE(q.value(0).toLongLong(), *expected);
    }

    // The cursor writes and reads texts as the database driver does, though it converts them
    // itself: the same bytes stored, the same text read back, NULL or not.
    void cursorTextsAsTheDriver_data()
    {
        QTest::addColumn<QString>("text");
        QString bmp;
        // The counter is 16 bits wide and wraps from 0xFFFF to 0, which ends the loop after every
        // value was visited once. Surrogates are left out, since on their own they are not
        // characters; they have rows of their own below.
        for (char16_t c = 1; c != 0; ++c)
            if (!QChar::isSurrogate(c))
                bmp += QChar(c);
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QString(u""_qs);
        QTest::newRow("ascii") << QStringLiteral("Weg 12");
        QTest::newRow("umlauts") << QStringLiteral("Prüfstraße");
        QTest::newRow("every BMP character but surrogates") << bmp;
        QTest::newRow("pair") << QString::fromUtf8("Smiley \xF0\x9F\x98\x80");
        // Half of a surrogate pair has no valid UTF-8 form. The test does not say what should be
        // stored for it, just that the cursor and the driver store the same bytes.
        QTest::newRow("lone high surrogate") << QString(QChar(0xd800)) + QStringLiteral("allein");
        QTest::newRow("lone low surrogate") << QStringLiteral("a") + QChar(0xdc00);
        // Converters between UTF-16 and UTF-8 may treat a mark at the beginning as a sign of byte
        // order and drop it, so it is tried once, twice, reversed and in the middle of a text.
        QTest::newRow("byte-order mark first") << QString(QChar(0xfeff)) + QStringLiteral("x");
        QTest::newRow("two marks first") << QString(2, QChar(0xfeff)) + QStringLiteral("x");
        QTest::newRow("reversed mark first") << QString(QChar(0xfffe)) + QStringLiteral("x");
        QTest::newRow("mark inside") << QStringLiteral("x") + QChar(0xfeff);
        QTest::newRow("embedded zero") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    }
    // Checks both directions: row 1 is written through Db::exec and row 2 by the cursor, and then
    // the stored row 1 is read by both.
    void cursorTextsAsTheDriver()
    {
        QFETCH(QString, text);
        QVERIFY(!Db::openExisting(makeDb(QStringLiteral("texte.0001")), QStringLiteral("p")));
        const QSqlDatabase db = Db::connection(QStringLiteral("p"));
        QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO t (id, x) VALUES (1, ?)"), {text}));
        // The cursor is a temporary and is gone at the end of this line, so its statement no
        // longer holds anything when the rows are read.
        SqlCursor(db, QStringLiteral("INSERT INTO t (id, x) VALUES (2, ?)")).execute({text});
        // hex alone is empty for NULL and for an empty text; typeof in front of it tells them
        // apart.
        QCOMPARE(column(db, QStringLiteral("SELECT typeof(x) || hex(x) FROM t WHERE id = 2")),
                 column(db, QStringLiteral("SELECT typeof(x) || hex(x) FROM t WHERE id = 1")));
        SqlCursor c(db, QStringLiteral("SELECT x FROM t WHERE id = 1"));
        QVERIFY(c.next());
        const QVariant gelesen = c.werte().value(0);
        QSqlQuery q(db);
        QVERIFY(!Db::query(q, QStringLiteral("SELECT x FROM t WHERE id = 1")));
        QVERIFY(q.next());
        QCOMPARE(gelesen.toString(), q.value(0).toString());
        // Needed in addition to the line before, because Qt treats a null QString and an empty one
        // as equal.
        QCOMPARE(gelesen.toString().isNull(), q.value(0).toString().isNull());
    }
    // Bytes that are no UTF-8, stored as text by another program, read as the driver reads them.
    void cursorReadsBrokenTextsAsTheDriver_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The literal is split where a letter that is also a hex digit follows an escape; in one
        // piece, \xBC followed by f would be read as a single longer number.
        QTest::newRow("umlauts and a sign beyond the first plane") << QByteArray("Pr\xC3\xBC" "fstra\xC3\x9F" "e \xF0\x9F\x9A\x9C");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80");
        QTest::newRow("lead byte at the end") << QByteArray("a\xC3");
        // The next rows are sequences that follow the byte pattern of UTF-8 but are not allowed by
        // it: a zero written in two bytes, a surrogate, a value past the last code point. How many
        // replacement characters come out depends on the decoder, hence the comparison with the
        // driver.
        QTest::newRow("overlong zero") << QByteArray("\xC0\x80");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80z");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("U+FFFE") << QByteArray("\xEF\xBF\xBEx");
        QTest::newRow("replacement character") << QByteArray("\xEF\xBF\xBD");
        QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBFx");
        QTest::newRow("latin-1") << QByteArray("Pr\xFC"
                                               "fstadt");
    }
    void cursorReadsBrokenTextsAsTheDriver()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!Db::openExisting(makeDb(QStringLiteral("texte.0001")), QStringLiteral("p")));
        const QSqlDatabase db = Db::connection(QStringLiteral("p"));
        // The cast marks the bytes as text without checking them, which is how invalid UTF-8 gets
        // into a text column.
        QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO t (id, x) VALUES (1, CAST(? AS TEXT))"), {bytes}));
        SqlCursor c(db, QStringLiteral("SELECT x FROM t"));
        QVERIFY(c.next());
        QSqlQuery q(db);
        QVERIFY(!Db::query(q, QStringLiteral("SELECT x FROM t")));
        QVERIFY(q.next());
        QCOMPARE(c.werte().value(0).toString(), q.value(0).toString());
        // And as the lists read their rows.
        QSqlQuery zeilen(db);
        // Uses a query of its own, because q has to stay on its row: its value is the yardstick
        // for this comparison too.
        QVERIFY(!Db::query(zeilen, QStringLiteral("SELECT x FROM t")));
        QString gelesen;
        QVERIFY(!Db::readRows(zeilen, [&](QVector<QVariant> &&row) {
            gelesen = row.value(0).toString();
            return false;
        }));
        QCOMPARE(gelesen, q.value(0).toString());
    }

    // Every kind of value the program binds is stored by each way a statement runs exactly as the
    // database driver stores it when handed the value itself (an amount as its stored integer): a
    // statement prepared each time, one kept per connection (its first run and a run again with
    // new values), the cursor, a reader of its own on the file, and a kept statement stepped on
    // the engine, which finds the driver's row by type and value.
    void valuesBoundAsTheDriver_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("invalid") << QVariant();
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        QTest::newRow("text") << QVariant(QStringLiteral("Prüfstraße 12"));
        // The length of 3 keeps the zero and the b after it, which a conversion up to the first
        // zero would lose.
        QTest::newRow("text with a zero inside") << QVariant(QString::fromUtf16(u"a\0b", 3));
        QTest::newRow("byte-order mark first") << QVariant(QString(QChar(0xfeff)) + QStringLiteral("x"));
        QTest::newRow("lone surrogate") << QVariant(QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b"));
        QTest::newRow("int") << QVariant(-7);
        // The number is too large for a signed 32-bit integer; bound through one, it would come
        // out negative.
        QTest::newRow("uint") << QVariant(4000000000u);
        QTest::newRow("int64") << QVariant(qint64(1) << 40);
        QTest::newRow("uint64") << QVariant(quint64(1) << 40);
        QTest::newRow("double") << QVariant(2.5);
        // Must remain a fraction in storage; turned into the integer 3 it would compare equal in
        // SQL but have another type.
        QTest::newRow("whole double") << QVariant(3.0);
        QTest::newRow("float") << QVariant(2.5f);
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5));
        QTest::newRow("null date") << QVariant(QDate());
        QTest::newRow("time") << QVariant(QTime(8, 30, 15));
        QTest::newRow("null time") << QVariant(QTime());
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 30)));
        QTest::newRow("null date and time") << QVariant(QDateTime());
        QTest::newRow("uuid") << QVariant(QUuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}")));
        QTest::newRow("null uuid") << QVariant(QUuid());
        QTest::newRow("amount") << QVariant::fromValue(Currency::fromDouble(12.5));
        QTest::newRow("negative amount") << QVariant::fromValue(Currency::fromDouble(-0.0001));
        QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3));
        // Empty bytes are a value, null bytes in the next row are not; the pair checks that the
        // difference reaches the file the way the driver writes it.
        QTest::newRow("empty bytes") << QVariant(QByteArray(""));
        QTest::newRow("null bytes") << QVariant(QByteArray());
        QTest::newRow("empty list") << QVariant(QVariantList());
        QTest::newRow("empty text list") << QVariant(QStringList());
        QTest::newRow("text list of one") << QVariant(QStringList{QStringLiteral("a")});
        QTest::newRow("text list of two") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    }
    void valuesBoundAsTheDriver()
    {
        QFETCH(QVariant, value);
        const QString file = makeDb(QStringLiteral("werte.0001"));
        QVERIFY(!Db::openExisting(file, QStringLiteral("p")));
        const QSqlDatabase db = Db::connection(QStringLiteral("p"));
        // The column x has no declared type, so SQLite stores what was bound without converting
        // it. In a text column a number would be turned into text and differences between the ways
        // would disappear.
        QVERIFY(!Db::exec(db, QStringLiteral("CREATE TABLE v (id INTEGER PRIMARY KEY, x)")));
        // The driver handed the value itself.
        QSqlQuery driver(db);
        QVERIFY(driver.prepare(QStringLiteral("INSERT INTO v (id, x) VALUES (1, ?)")));
        // Qt's driver does not know Currency, so it is handed the stored integer; other values go
        // to it untouched. Row 1 written here is what the seven rows after it are compared with.
        driver.addBindValue(value.metaType() == QMetaType::fromType<Currency>() ? value.value<Currency>().toSql()
                                                                               : value);
        QVERIFY(driver.exec());
        driver.finish();
        QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO v (id, x) VALUES (2, ?)"), {value}));
        const QString kept = QStringLiteral("INSERT INTO v (id, x) VALUES (?, ?)");
        QVERIFY(!Db::queryKept(db, kept, {3, value}, [](QSqlQuery &) {}));
        // The same SQL text as the line before, so this run meets the statement already kept and
        // must replace both of its values.
        QVERIFY(!Db::queryKept(db, kept, {4, value}, [](QSqlQuery &) {}));
        QSqlQuery wieder(db);
        QVERIFY(wieder.prepare(kept));
        // Puts new values into a statement that is already prepared; the exec that follows is the
        // overload that takes the query itself.
        Db::rebind(wieder, {5, value});
        QVERIFY(!Db::exec(wieder));
        wieder.finish();
        SqlCursor(db, QStringLiteral("INSERT INTO v (id, x) VALUES (6, ?)")).execute({value});
        {
            SqlCursor c(db, QStringLiteral("INSERT INTO v (id, x) VALUES (7, ?)"));
            c.bind({value});
            // An insert yields no row, so next returns false, but it is the step that carries the
            // insert out.
            QVERIFY(!c.next());
        }
        {
            // The reader has its own connection to the file and writes through it. That works
            // because the cursor before it was confined to its own block and is already gone.
            Db::Reader leser;
            QVERIFY(!leser.openForWriting(file));
            QVariantList zeile;
            QVERIFY(!leser.firstRow(QStringLiteral("INSERT INTO v (id, x) VALUES (8, ?)"), {value}, &zeile));
        }
        // The three parts complement each other: typeof separates 3 from 3.0 and NULL from empty,
        // quote shows the value, and hex shows all bytes where quote stops at a zero inside a
        // text. None of them gives NULL, so the joined text is always complete.
        const QStringList stored =
            column(db, QStringLiteral("SELECT typeof(x) || ':' || quote(x) || ':' || hex(x) FROM v ORDER BY id"));
        QCOMPARE(stored.size(), 8);
        for (int i = 1; i < stored.size(); ++i)
            QVERIFY2(stored[i] == stored[0], qPrintable(QStringLiteral("way %1: %2, the driver: %3")
                                                            .arg(i + 1)
                                                            .arg(stored[i], stored[0])));
        // The cursor's forecast of whether a value becomes NULL has to agree with what the driver
        // really stored.
        QCOMPARE(SqlCursor::bindsNull(value), stored[0].startsWith(QStringLiteral("null:")));
        bool found = false;
        // IS is used because = finds no row when both sides are NULL. The types are compared as
        // well, since SQLite counts 3 and 3.0 as equal.
        QVERIFY(!Db::rowExistsKept(db,
                                   QStringLiteral("SELECT 1 FROM v WHERE id = 1 AND typeof(x) = typeof(?) AND x IS ?"),
                                   {value, value}, &found));
        QVERIFY2(found, qPrintable(stored[0]));
    }

    // Another workstation put a new file in the place of the one a connection has open: the next
    // write goes into the file now under the name, through every copy of the connection; a write
    // already under way stops with words that say why.
    void aReplacedFileIsFollowedBeforeAWrite()
    {
        const QString p = makeDb(QStringLiteral("hof.0001"));
        // The handle fetched after this is kept through the whole test, so it also shows that a
        // copy taken before the exchange goes on working after it.
        QVERIFY(!Db::openExisting(p, QStringLiteral("p")));
        const QSqlDatabase db = Db::connection(QStringLiteral("p"));
        QVERIFY(!Db::fileReplaced(db));
        const QString neu = makeDb(QStringLiteral("neu.0001"));
        QVERIFY(!Db::openExisting(neu, QStringLiteral("n")));
        QVERIFY(!Db::exec(Db::connection(QStringLiteral("n")), QStringLiteral("INSERT INTO t(x) VALUES ('dort')")));
        Db::close(QStringLiteral("n"));
        // Two renames do the exchange: the connection still has the old file open, now called
        // alt.0001, while the new file stands under the old name. A connection that took no notice
        // would write into the old one.
        QVERIFY(QFile::rename(p, path(QStringLiteral("alt.0001"))) && QFile::rename(neu, p));
        QVERIFY(Db::fileReplaced(db));
        {
            // The exchange is noticed when the transaction begins, while nothing has been written
            // yet and the connection can still change to the new file.
            TransactionGuard tx(db);
            QVERIFY(!tx.beginError());
            QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES ('hier')")));
            QVERIFY(!tx.commit());
        }
        // dort was written into the new file before the exchange and hier after it; finding both
        // proves that the insert went to the right file.
        QCOMPARE(column(db, QStringLiteral("SELECT x FROM t ORDER BY id")), (QStringList{"dort", "hier"}));

        // This transaction begins before the next exchange, so its connection can no longer switch
        // files without breaking the transaction in two.
        TransactionGuard tx(db);
        // The copy has the same content as the file moved away, so the exchange can be recognised
        // by the identity of the file but not by its data.
        QVERIFY(QFile::rename(p, path(QStringLiteral("weg.0001"))) && QFile::copy(path(QStringLiteral("weg.0001")), p));
        const DbError e = Db::exec(db, QStringLiteral("INSERT INTO t(x) VALUES ('verloren')"));
        // SQLite itself refuses to write once the open file is no longer the one under its name.
        // The code is kept in the error, and the text explains it in words the user understands.
        QCOMPARE(e.code, SQLITE_READONLY_DBMOVED);
        QVERIFY2(e.text.contains(QStringLiteral("an einem anderen Arbeitsplatz ersetzt")), qPrintable(e.text));
    }

    void errorsHaveTheirKind()
    {
        const QString p = makeDb(QStringLiteral("err.0001"));
        QVERIFY(!Db::openExisting(p, QStringLiteral("p")));
        const QSqlDatabase db = Db::connection(QStringLiteral("p"));
        // One table for two kinds of violation: nummer must be unique, and t_id must point to a
        // row of t.
        QVERIFY(!Db::exec(db, QStringLiteral("CREATE TABLE k (nummer INTEGER UNIQUE, t_id INTEGER REFERENCES t(id))")));
        QVERIFY(!Db::exec(db, QStringLiteral("INSERT INTO k VALUES (1, NULL)")));
        DbError e = Db::exec(db, QStringLiteral("INSERT INTO k VALUES (1, NULL)"));
        QCOMPARE(e.kind, DbError::Kind::DuplicateKey);
        // The code is SQLite's extended one, which names the kind of constraint; the basic code
        // would be the same for a unique and a foreign key violation.
        QCOMPARE(e.code, SQLITE_CONSTRAINT_UNIQUE);
        // The clash is between two rows of one statement and on the primary key instead of a
        // unique column, yet it must be reported as the same kind. The statement fails as a whole,
        // so its first row is not kept either.
        e = Db::exec(db, QStringLiteral("INSERT INTO t(id, x) VALUES (1, 'a'), (1, 'b')"));
        QCOMPARE(e.kind, DbError::Kind::DuplicateKey);
        // The number 2 is new, so the unique column has no objection; what fails is the reference,
        // as t has no row 99.
        e = Db::exec(db, QStringLiteral("INSERT INTO k VALUES (2, 99)"));
        QCOMPARE(e.kind, DbError::Kind::ForeignKey);
        // An unknown column fails before anything runs. It has no kind of its own, so the text is
        // what tells the user the reason and must not be empty.
        e = Db::exec(db, QStringLiteral("SELECT nix FROM k"));
        QCOMPARE(e.kind, DbError::Kind::Other);
        QVERIFY(!e.text.isEmpty());
    }
};

QTEST_MAIN(tst_db)
#include "tst_db.moc"
