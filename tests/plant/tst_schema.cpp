#include "plant/schema.h"
#include "platform/db.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <sqlite3.h>

using namespace Schema;

Q_DECLARE_METATYPE(Schema::Field)

class tst_schema : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    QSqlDatabase db;

    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        if (Db::query(q, sql, values) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0);
    }

    // The end of the unit of work and the commit, unless `e` failed already.
    static DbError endAndCommit(Transaction &tx, DbError e)
    {
        if (!e)
            e = tx.endOfUnit();
        if (!e)
            e = tx.commit();
        return e;
    }

    // The outcome of values left to a waiting rebuild: whether they were `taken`, the commit's
    // failure `kind` (-1 for none), and after a failure the plant as `before`. Whether the rows
    // are to be looked at.
    bool outcomeIs(bool took, bool taken, const DbError &e, int kind, const QString &before)
    {
        [&] {
            QCOMPARE(took, taken);
            QCOMPARE(int(e.kind), kind == -1 ? int(DbError::Kind::None) : kind);
            if (kind != -1)
                QCOMPARE(everything(), before);
        }();
        return kind == -1 && !QTest::currentTestFailed();
    }

    DbError applyAll(const QList<Change> &changes)
    {
        Transaction tx(db);
        if (tx.beginError())
            return tx.beginError();
        if (DbError e = apply(db, changes))
            return e;
        return tx.commit();
    }

    Table parent()
    {
        return keyedTable(QStringLiteral("Eltern"),
                          {integer(QStringLiteral("Nummer")), text(QStringLiteral("Name"), 10)});
    }

    // A parent with two rows and a big table of children naming the first.
    void bigPlant()
    {
        QVERIFY(!applyAll({Change::createTable(parent()),
                           Change::createTable(keyedTable("Gross", {longField("Eltern"), text("Name", 10)}))}));
        QVERIFY(!Db::exec(db, "INSERT INTO Eltern (Nummer) VALUES (1), (2)"));
        QVERIFY(!Db::exec(db, QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "INSERT INTO Gross (Eltern, Name) SELECT 1, 'Zeile' FROM n")
                                  .arg(BigTableRows + 10)));
    }

    // `work(false)` on the big plant, then `work(true)` on the plant as it was before: both leave
    // the same structure and rows, which `first` gets.
    void bothWays(const std::function<DbError(bool)> &work, QString &first)
    {
        bigPlant();
        QVERIFY(!Db::exec(db, "VACUUM INTO ?", {env->tempPath("vorher.db")}));
        QVERIFY(!work(false));
        first = everything();
        Db::close("s");
        QFile::remove(env->tempPath("s.db"));
        QVERIFY(QFile::rename(env->tempPath("vorher.db"), env->tempPath("s.db")));
        QVERIFY(!Db::openExisting(env->tempPath("s.db"), "s"));
        db = Db::connection("s");
        QVERIFY(!work(true));
        QCOMPARE(everything(), first);
    }

    QString everything()
    {
        QStringList out;
        QSqlQuery q(db);
        Db::query(q, "SELECT name, sql FROM sqlite_master ORDER BY name");
        while (q.next())
            out << q.value(0).toString() + ": " + q.value(1).toString();
        Db::query(q, "SELECT * FROM Gross ORDER BY Lnummer");
        while (q.next())
            for (int i = 0; i < 6; ++i)
                out << (q.value(i).isNull() ? QString("NULL") : q.value(i).toString());
        return out.join('\n');
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(!Db::create(env->tempPath(QStringLiteral("s.db")), QStringLiteral("s")));
        db = Db::connection(QStringLiteral("s"));
    }
    void cleanup()
    {
        db = {};
        Db::close(QStringLiteral("s"));
        env.reset();
    }

    // Every type comes back from the file as it was defined, with its affinity right.
    void fieldsRoundTrip_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QVariant>("stored"); // a value written as text
        QTest::addColumn<QString>("storage");
        QTest::newRow("text keeps leading zeros") << text("a", 20) << QVariant("00123") << "text";
        QTest::newRow("text refusing empty") << text("a", 5, false) << QVariant("x") << "text";
        QTest::newRow("memo") << memo("a") << QVariant("00123") << "text";
        QTest::newRow("byte") << byte("a") << QVariant("12") << "integer";
        QTest::newRow("integer") << integer("a") << QVariant("-7") << "integer";
        QTest::newRow("long") << longField("a") << QVariant("70000") << "integer";
        QTest::newRow("single") << single("a") << QVariant("1.5") << "real";
        QTest::newRow("double") << doubleField("a") << QVariant("2.25") << "real";
        QTest::newRow("currency") << currency("a") << QVariant("15000") << "integer";
        QTest::newRow("yes/no") << yesNo("a") << QVariant("-1") << "integer";
        Field d = integer("a");
        d.required = true;
        d.defaultValue = 3;
        QTest::newRow("required with default") << d << QVariant("4") << "integer";
        Field c = currency("a");
        c.defaultValue = 1.5;
        QTest::newRow("currency default in units") << c << QVariant("0") << "integer";
    }
    void fieldsRoundTrip()
    {
        QFETCH(Field, field);
        QFETCH(QVariant, stored);
        QFETCH(QString, storage);
        const DbError e = applyAll({Change::createTable(keyedTable("T", {field}))});
        QVERIFY2(!e, qPrintable(e.text));
        const auto t = readTable(db, "T");
        QVERIFY(t);
        QCOMPARE(t->fields.size(), 2);
        QCOMPARE(t->fields[0].type, Type::Counter);
        Field back = t->fields[1];
        QCOMPARE(back.type, field.type);
        QCOMPARE(back.textSize(), field.textSize());
        QCOMPARE(back.allowZeroLength, field.isText() ? field.allowZeroLength : false);
        QCOMPARE(back.required, field.required);
        QCOMPARE(back.defaultValue.toDouble(), field.defaultValue.toDouble());
        QVERIFY(!Db::exec(db, "INSERT INTO T (a) VALUES (?)", {stored}));
        QCOMPARE(value("SELECT typeof(a) FROM T").toString(), storage);
        if (field.type == Type::Currency && !field.defaultValue.isNull()) {
            QVERIFY(!Db::exec(db, "INSERT INTO T (Lnummer) VALUES (100)"));
            QCOMPARE(value("SELECT a FROM T WHERE Lnummer = 100").toLongLong(), 15000);
        }
    }

    // What the old engine refused is refused here too.
    void refusedValues_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text too long") << text("a", 3) << QVariant("abcd");
        QTest::newRow("zero length refused") << text("a", 3, false) << QVariant("");
        QTest::newRow("memo zero length refused") << memo("a", false) << QVariant("");
        QTest::newRow("byte 256") << byte("a") << QVariant(256);
        QTest::newRow("byte -1") << byte("a") << QVariant(-1);
        QTest::newRow("integer 32768") << integer("a") << QVariant(32768);
        QTest::newRow("long 2^31") << longField("a") << QVariant(qlonglong(2147483648LL));
        QTest::newRow("integer not a number") << integer("a") << QVariant("abc");
    }
    void refusedValues()
    {
        QFETCH(Field, field);
        QFETCH(QVariant, value);
        QVERIFY(!applyAll({Change::createTable(keyedTable("T", {field}))}));
        QVERIFY(Db::exec(db, "INSERT INTO T (a) VALUES (?)", {value}).isError());
        QVERIFY(!Db::exec(db, "INSERT INTO T (a) VALUES (NULL)"));
    }

    void textColumnsCompareWithoutCase()
    {
        Table t = keyedTable("T", {text("k", 10)});
        t.indexes << Index{"k", {"k"}, true, false};
        QVERIFY(!applyAll({Change::createTable(t)}));
        QVERIFY(!Db::exec(db, "INSERT INTO T (k) VALUES ('Äpfel')"));
        QVERIFY(Db::exec(db, "INSERT INTO T (k) VALUES ('äPFEL')").kind == DbError::Kind::DuplicateKey);
        QCOMPARE(value("SELECT count(*) FROM T WHERE k = 'ÄPFEL'").toInt(), 1);
    }

    // A rebuilt table keeps its rows, its indexes, its relations and its key counter.
    void rebuildKeepsEverything()
    {
        Table child = keyedTable("Kind", {longField("Eltern"), integer("Menge"), text("Notiz", 10)});
        child.indexes << Index{"Menge", {"Menge", "Notiz"}, false, false};
        const Index partial{"Gross", {"Nummer"}, false, false, "Nummer > 1"};
        QVERIFY(!applyAll({Change::createTable(parent()), Change::createTable(child), relate("Eltern", "Kind", "Eltern"),
                           Change::createIndex("Eltern", partial)}));
        QVERIFY(!Db::exec(db, "INSERT INTO Eltern (Nummer, Name) VALUES (1, 'a'), (2, 'b'), (3, 'c')"));
        QVERIFY(!Db::exec(db, "INSERT INTO Kind (Eltern, Menge, Notiz) VALUES (1, 5, 'x'), (2, 6, 'y')"));
        QVERIFY(!Db::exec(db, "DELETE FROM Eltern WHERE Lnummer = 3"));

        // Changing a type, dropping a field, rebuilding the parent by a new relation.
        Field m = currency("Menge");
        QVERIFY(!applyAll({Change::dropIndex("Kind", "Menge"), Change::alterField("Kind", m),
                           Change::dropField("Kind", "Notiz"), Change::addField("Eltern", longField("Vorgänger")),
                           Change::createRelation({"ElternEltern", "Eltern", "Lnummer", "Eltern", "Vorgänger"})}));
        QCOMPARE(value("SELECT group_concat(Menge) FROM Kind").toString(), QString("50000,60000"));
        QVERIFY(!hasField(db, "Kind", "Notiz"));
        // The relation still holds on the rebuilt tables.
        QVERIFY(Db::exec(db, "INSERT INTO Kind (Eltern) VALUES (99)").kind == DbError::Kind::ForeignKey);
        QVERIFY(Db::exec(db, "DELETE FROM Eltern WHERE Lnummer = 1").kind == DbError::Kind::ForeignKey);
        QVERIFY(Db::exec(db, "UPDATE Eltern SET Vorgänger = 42").kind == DbError::Kind::ForeignKey);
        // Key 3 was used: the next row gets 4.
        QVERIFY(!Db::exec(db, "INSERT INTO Eltern (Nummer) VALUES (4)"));
        QCOMPARE(value("SELECT max(Lnummer) FROM Eltern").toInt(), 4);
        QCOMPARE(relationsBetween(db, "Eltern", "Kind"), QStringList{"ElternKind"});
        // A partial index keeps its condition.
        QVERIFY(readTable(db, "Eltern")->indexes.contains(partial));
        QCOMPARE(value("SELECT count(*) FROM sqlite_master WHERE name = 'Eltern.Gross' AND sql LIKE '% WHERE Nummer > 1'")
                     .toInt(),
                 1);

        // Dropping the relation frees the reference again; its index goes with it.
        QVERIFY(!applyAll({Change::dropRelation("ElternKind")}));
        QVERIFY(!Db::exec(db, "INSERT INTO Kind (Eltern) VALUES (99)"));
        QCOMPARE(value("SELECT count(*) FROM sqlite_master WHERE name = 'Kind.ElternKind'").toInt(), 0);
        QCOMPARE(readTable(db, "Kind")->indexes.size(), 1);
    }

    // A relation that existing rows break is refused whole.
    void relationOverOrphansIsRefused()
    {
        QVERIFY(
            !applyAll({Change::createTable(parent()), Change::createTable(keyedTable("Kind", {longField("Eltern")}))}));
        QVERIFY(!Db::exec(db, "INSERT INTO Kind (Eltern) VALUES (7)"));
        const DbError e = applyAll({relate("Eltern", "Kind", "Eltern")});
        QCOMPARE(e.kind, DbError::Kind::ForeignKey);
        QVERIFY(readRelations(db).isEmpty());
        QCOMPARE(value("SELECT count(*) FROM Kind").toInt(), 1);
    }

    void errorsOfTheOldEngine_data()
    {
        QTest::addColumn<QList<Change>>("changes");
        QTest::addColumn<int>("code");
        QTest::newRow("field exists") << QList<Change>{Change::addField("Eltern", integer("nummer"))}
                                      << FieldExistsCode;
        QTest::newRow("table exists") << QList<Change>{Change::createTable(parent())} << 3010;
        QTest::newRow("indexed field dropped")
            << QList<Change>{Change::createIndex("Eltern", {"N", {"Name"}, false, false}),
                             Change::dropField("Eltern", "Name")}
            << 3280;
        QTest::newRow("missing field") << QList<Change>{Change::dropField("Eltern", "Nichts")} << 3265;
    }
    void errorsOfTheOldEngine()
    {
        QFETCH(QList<Change>, changes);
        QFETCH(int, code);
        QVERIFY(!applyAll({Change::createTable(parent())}));
        QCOMPARE(applyAll(changes).code, code);
        QCOMPARE(readTable(db, "Eltern")->fields.size(), 3);
    }

    // Rebuilds that wait for the commit give the big table the structure and rows that a rebuild
    // per change gives: new fields with their checks and their own defaults, the values handed
    // to them, a relation with its index.
    void waitingRebuildsGiveTheSameTable()
    {
        const QList<Change> fields{Change::addField("Gross", byte("Stufe")),
                                   Change::addField("Gross", text("Kennung", 4, false)),
                                   Change::addField("Gross", currency("Betrag"))};
        const auto work = [&](bool wait) -> DbError {
            Transaction tx(db, Transaction::KeyCheck::All);
            if (wait)
                tx.deferRebuilds({"Gross"});
            if (DbError e = apply(db, fields))
                return e;
            if (DbError e = fillAll(db, "Gross", {{"Stufe", 7}, {"Kennung", QString("ab")}}))
                return e;
            if (wait)
                if (DbError e = tx.endOfUnit())
                    return e;
            if (DbError e = apply(db, relate("Eltern", "Gross", "Eltern")))
                return e;
            if (DbError e = Db::exec(db, "UPDATE Gross SET Betrag = Lnummer * 3 WHERE Lnummer % 2 = 0"))
                return e;
            return tx.commit();
        };
        QString rebuilt;
        bothWays(work, rebuilt);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(rebuilt.contains("\"Stufe\" TINYINT CHECK"));
        QCOMPARE(value("SELECT count(*) FROM Gross WHERE Stufe = 7 AND Kennung = 'ab'").toInt(), BigTableRows + 10);
    }

    // Fields added after the waiting rebuilds, each row holding Null in them, leave the table as
    // their changes one by one leave it, checks included; a field with a default takes its change.
    void fieldsAfterTheRebuildsAsOneByOne_data()
    {
        QTest::addColumn<QList<Change>>("fields");
        QTest::newRow("Null in every row") << QList<Change>{Change::addField("Gross", byte("Stufe")),
                                                            Change::addField("Gross", text("Kennung", 4, false)),
                                                            Change::addField("Eltern", longField("Zu"))};
        Field preset = byte("Vorgabe");
        preset.defaultValue = 3;
        QTest::newRow("one with a default")
            << QList<Change>{Change::addField("Gross", byte("Stufe")), Change::addField("Gross", preset)};
    }
    void fieldsAfterTheRebuildsAsOneByOne()
    {
        QFETCH(QList<Change>, fields);
        const auto work = [&](bool after) -> DbError {
            Transaction tx(db, Transaction::KeyCheck::All);
            tx.deferRebuilds({"Gross"});
            if (DbError e = apply(db, relate("Eltern", "Gross", "Eltern")))
                return e;
            if (!after)
                if (DbError e = apply(db, fields))
                    return e;
            return tx.commit(after ? fields : QList<Change>{});
        };
        QString oneByOne;
        bothWays(work, oneByOne);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(oneByOne.contains("\"Stufe\" TINYINT CHECK"));
        // The checks hold for what is written afterwards.
        QVERIFY(Db::exec(db, "UPDATE Gross SET Stufe = 300 WHERE Lnummer = 1"));
        QVERIFY(!Db::exec(db, "UPDATE Gross SET Stufe = 30 WHERE Lnummer = 1"));
    }

    // Fields a unit adds to a big table while its rebuild waits go in together, and the table's
    // stored definition reads as SQLite's own ALTER TABLE for each leaves it: before the table's
    // constraints where it has any, the values every row got as defaults.
    void fieldsAddedTogetherReadAsAlterTable_data()
    {
        QTest::addColumn<bool>("related");
        QTest::addColumn<bool>("guarded");
        QTest::newRow("with a relation") << true << false;
        QTest::newRow("without constraints") << false << false;
        // A connection that refuses writes to the stored definitions takes them one by one.
        QTest::newRow("definitions guarded") << true << true;
    }
    void fieldsAddedTogetherReadAsAlterTable()
    {
        QFETCH(bool, related);
        QFETCH(bool, guarded);
        bigPlant();
        if (guarded)
            QCOMPARE(sqlite3_db_config(Db::rawHandle(db), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr), SQLITE_OK);
        if (related)
            QVERIFY(!applyAll({relate("Eltern", "Gross", "Eltern")}));
        QVERIFY(!Db::exec(db, "VACUUM INTO ?", {env->tempPath("vorher.db")}));
        const auto definition = [&] { return value("SELECT sql FROM sqlite_master WHERE name = 'Gross'").toString(); };
        QString together, firstRow;
        {
            Transaction tx(db, Transaction::KeyCheck::All);
            tx.deferRebuilds({"Gross"});
            QVERIFY(!apply(db, {Change::addField("Gross", byte("Stufe")),
                                Change::addField("Gross", text("Kennung", 4, false)),
                                Change::addField("Gross", currency("Betrag"))}));
            QVERIFY(!fillAll(db, "Gross", {{"Stufe", 7}, {"Kennung", QString("a'b")}}));
            QVERIFY(!tx.addQueuedFields());
            together = definition();
            firstRow = value("SELECT Stufe || '/' || Kennung || '/' || typeof(Betrag) || '/' || Name FROM Gross "
                             "ORDER BY Lnummer LIMIT 1")
                           .toString();
            QCOMPARE(value("PRAGMA integrity_check").toString(), QString("ok"));
            tx.rollback();
        }
        QVERIFY(!definition().contains("Stufe"));
        Db::close("s");
        QVERIFY(!Db::openExisting(env->tempPath("vorher.db"), "alter"));
        {
            const QSqlDatabase alter = Db::connection("alter");
            for (const char *column :
                 {"\"Stufe\" TINYINT DEFAULT 7", "\"Kennung\" NONEMPTY TEXT(4) DEFAULT 'a''b' COLLATE \"DE\"",
                  "\"Betrag\" CURRENCY"})
                QVERIFY(!Db::exec(alter, QString("ALTER TABLE Gross ADD COLUMN %1").arg(column)));
            QSqlQuery q(alter);
            QVERIFY(!Db::query(q, "SELECT sql FROM sqlite_master WHERE name = 'Gross'") && q.next());
            QCOMPARE(together, q.value(0).toString());
        }
        Db::close("alter");
        QCOMPARE(firstRow, QString("7/a'b/null/Zeile"));
    }

    // While rebuilds wait, the relations read back are those of the catalogue after every change
    // to it: made, renamed with their table, dropped, or written by a statement of its own.
    void relationsWhileRebuildsWait()
    {
        bigPlant();
        const auto names = [&] {
            QStringList out;
            for (const Relation &r : readRelations(db))
                out << r.name + ":" + r.table + ">" + r.foreignTable;
            return out.join(' ');
        };
        Transaction tx(db, Transaction::KeyCheck::All);
        tx.deferRebuilds({"Gross"});
        QCOMPARE(names(), QString());
        QVERIFY(!apply(db, relate("Eltern", "Gross", "Eltern")));
        QCOMPARE(names(), QString("ElternGross:Eltern>Gross"));
        QVERIFY(!apply(db, Change::renameTable("Gross", "Riesig")));
        QCOMPARE(names(), QString("ElternGross:Eltern>Riesig"));
        QVERIFY(!Db::exec(db, "UPDATE schema_relations SET name = 'Umbenannt'"));
        QCOMPARE(relationsBetween(db, "Eltern", "Riesig"), QStringList{"Umbenannt"});
        QVERIFY(!apply(db, Change::dropRelation("Umbenannt")));
        QCOMPARE(names(), QString());
        QVERIFY(!tx.commit());
        QCOMPARE(names(), QString());
    }

    // A fill rewrites only the rows that do not hold its values already, and every row reads
    // afterwards exactly what the update of every row gives it: storage class, case and bytes.
    void fillRewritesOnlyDifferingRows_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("fill");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("rewritten");
        // Rows: 1, 1.0, '1', 2, Null, 3, 1; 1.5, 1, '1.5', Null, 2, 1.5, 1.5; 'abc', 'ABC', 'abc ', Null,
        // '1', x'616263', 'abc'.
        QTest::newRow("a whole number") << "Stufe" << QVariant(1) << "" << 3;
        QTest::newRow("a real") << "Wert" << QVariant(1.5) << "" << 3;
        QTest::newRow("a text the collation takes as equal to others") << "Name" << QVariant(QString("abc")) << ""
                                                                       << 5;
        QTest::newRow("a number into a text field") << "Name" << QVariant(1) << "" << 7;
        QTest::newRow("Null") << "Name" << QVariant() << "" << 6;
        QTest::newRow("with a condition") << "Stufe" << QVariant(1) << "Lnummer > 2" << 3;
        QTest::newRow("a condition no row meets") << "Stufe" << QVariant(2) << "Lnummer > 7" << 0;
    }
    void fillRewritesOnlyDifferingRows()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, fill);
        QFETCH(QString, where);
        QFETCH(int, rewritten);
        const QList<Field> fields{integer("Stufe"), doubleField("Wert"), text("Name", 10)};
        QVERIFY(!applyAll({Change::createTable(keyedTable("Werte", fields)),
                           Change::createTable(keyedTable("Vergleich", fields))}));
        for (const char *table : {"Werte", "Vergleich"})
            QVERIFY(!Db::exec(db, QString("INSERT INTO %1 (Stufe, Wert, Name) VALUES (1, 1.5, 'abc'), (1.0, 1, 'ABC'), "
                                          "('1', '1.5', 'abc '), (2, NULL, NULL), (NULL, 2, '1'), (3, 1.5, "
                                          "x'616263'), (1, 1.5, 'abc')")
                                      .arg(table)));
        QVERIFY(!Db::exec(db, "CREATE TABLE Umgeschrieben (k)"));
        QVERIFY(!Db::exec(db, "CREATE TRIGGER zaehlen AFTER UPDATE ON Werte BEGIN INSERT INTO Umgeschrieben VALUES "
                              "(new.Lnummer); END"));
        QVERIFY(!fillAll(db, "Werte", {{field, fill}}, where));
        QVERIFY(!Db::exec(db,
                          QString("UPDATE Vergleich SET %1 = ?%2").arg(field, where.isEmpty() ? "" : " WHERE " + where),
                          {fill}));
        const auto rows = [&](const QString &table) {
            return value(QString("SELECT group_concat(r, ' ') FROM (SELECT quote(Stufe) || '/' || quote(Wert) || '/' || "
                                 "quote(Name) AS r FROM %1 ORDER BY Lnummer)")
                             .arg(table))
                .toString();
        };
        QCOMPARE(rows("Werte"), rows("Vergleich"));
        QCOMPARE(value("SELECT count(*) FROM Umgeschrieben").toInt(), rewritten);
    }

    // What a rebuild per change would refuse, the waiting rebuilds refuse too, and nothing stays.
    void waitingRebuildsRefuseWhatRebuildsRefuse_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("kind");
        QTest::newRow("a value beyond a new field's check")
            << "add; UPDATE Gross SET Stufe = 300 WHERE Lnummer = 5" << int(DbError::Kind::Constraint);
        QTest::newRow("a value handed to a new field beyond its check")
            << "fill Stufe 256" << int(DbError::Kind::Constraint);
        // The new row would read the value handed to the old ones.
        QTest::newRow("a row added after a value was handed to a new field")
            << "fill Stufe 1; INSERT INTO Gross (Eltern) VALUES (2)" << int(DbError::Kind::Other);
        QTest::newRow("a reference to no row")
            << "UPDATE Gross SET Eltern = 99 WHERE Lnummer = 3" << int(DbError::Kind::ForeignKey);
    }
    void waitingRebuildsRefuseWhatRebuildsRefuse()
    {
        QFETCH(QString, write);
        QFETCH(int, kind);
        bigPlant();
        const QString before = everything();
        DbError e;
        {
            Transaction tx(db, Transaction::KeyCheck::All);
            tx.deferRebuilds({"Gross"});
            e = apply(db, Change::addField("Gross", byte("Stufe")));
            for (const QString &sql : write.split("; ")) {
                if (e)
                    break;
                if (sql == u"add")
                    e = tx.addQueuedFields();
                else if (sql.startsWith("fill "))
                    e = fillAll(db, "Gross", {{sql.section(' ', 1, 1), sql.section(' ', 2).toInt()}});
                else
                    e = Db::exec(db, sql);
            }
            if (!e)
                e = tx.endOfUnit();
            if (!e)
                e = apply(db, relate("Eltern", "Gross", "Eltern"));
            if (!e)
                e = tx.commit();
        }
        QCOMPARE(int(e.kind), kind);
        QCOMPARE(everything(), before);
    }

    // Values a waiting rebuild is to write into a new field reach every row, unless something
    // might have seen the field before: then the commit refuses and nothing stays.
    void valuesAtRebuild_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("kind"); // of the commit's failure, -1 for none
        const int none = -1, refused = int(DbError::Kind::Other);
        QTest::newRow("nothing else") << "" << none;
        QTest::newRow("another field written") << "UPDATE Gross SET Name = 'y' WHERE Lnummer = 3" << none;
        QTest::newRow("a row deleted") << "DELETE FROM Gross WHERE Lnummer = 4" << none;
        QTest::newRow("another field added") << "add Mehr" << none;
        QTest::newRow("the field read") << "SELECT count(*) FROM Gross WHERE Kennung = 'n1'" << refused;
        QTest::newRow("the field written") << "UPDATE Gross SET Kennung = 'z' WHERE Lnummer = 1" << refused;
        QTest::newRow("a row added") << "INSERT INTO Gross (Eltern) VALUES (2)" << refused;
        QTest::newRow("a key changed") << "UPDATE Gross SET Lnummer = 99999 WHERE Lnummer = 1" << refused;
        QTest::newRow("the field renamed") << "rename" << refused;
        QTest::newRow("a value beyond the field's check") << "long" << int(DbError::Kind::Constraint);
    }
    void valuesAtRebuild()
    {
        QFETCH(QString, after);
        QFETCH(int, kind);
        bigPlant();
        const QString before = everything();
        DbError e;
        bool taken = false;
        {
            Transaction tx(db, Transaction::KeyCheck::All);
            tx.deferRebuilds({"Gross"});
            e = apply(db, Change::addField("Gross", text("Kennung", 4, false)));
            if (!e)
                e = fillAtRebuild(db, "Gross", "Kennung",
                                  after == u"long" ? "'lang' || Lnummer" : "'n' || (Lnummer % 7)", taken);
            if (!e && after == u"rename")
                e = apply(db, Change::renameField("Gross", "Kennung", "Kennzeichen"));
            else if (!e && after.startsWith("add "))
                e = apply(db, Change::addField("Gross", longField(after.mid(4))));
            else if (!e && !after.isEmpty() && after != u"long")
                e = Db::exec(db, after);
            if (!e)
                e = tx.endOfUnit();
            if (!e)
                e = tx.commit();
        }
        QCOMPARE(taken, after != u"long");
        QCOMPARE(int(e.kind), kind == -1 ? int(DbError::Kind::None) : kind);
        if (kind != -1) {
            QCOMPARE(everything(), before);
            return;
        }
        QCOMPARE(value("SELECT count(*) FROM Gross WHERE Kennung IS 'n' || (Lnummer % 7) AND typeof(Kennung) = 'text'"),
                 value("SELECT count(*) FROM Gross"));
        // The field has its check again.
        QCOMPARE(Db::exec(db, "UPDATE Gross SET Kennung = 'lang!' WHERE Lnummer = 2").kind, DbError::Kind::Constraint);
    }

    // Values by conditions on the row that a waiting rebuild is to write into a new field: every
    // row gets the value of the first condition it meets, as the updates one after the other give
    // it, unless a field a condition reads changes or the new field is seen before; conditions on
    // other tables or on values still waiting are left to the caller.
    void casesAtRebuild_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("condition"); // of the second case
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("kind"); // of the commit's failure, -1 for none
        const int none = -1, refused = int(DbError::Kind::Other);
        const QString own = "Name = 'b'";
        QTest::newRow("nothing else") << "" << own << true << none;
        QTest::newRow("a field the conditions do not read written")
            << "UPDATE Gross SET Eltern = 2 WHERE Lnummer = 3" << own << true << none;
        QTest::newRow("a field a condition reads written")
            << "UPDATE Gross SET Name = 'a' WHERE Lnummer = 3" << own << true << refused;
        QTest::newRow("the field read") << "SELECT count(*) FROM Gross WHERE Stufe = 1" << own << true << refused;
        QTest::newRow("a row added") << "INSERT INTO Gross (Eltern) VALUES (2)" << own << true << refused;
        QTest::newRow("a condition on another table")
            << "" << "Eltern IN (SELECT Lnummer FROM Eltern WHERE Nummer = 2)" << false << none;
    }
    void casesAtRebuild()
    {
        QFETCH(QString, after);
        QFETCH(QString, condition);
        QFETCH(bool, taken);
        QFETCH(int, kind);
        bigPlant();
        QVERIFY(!Db::exec(db, "UPDATE Gross SET Name = CASE Lnummer % 3 WHEN 0 THEN 'a' WHEN 1 THEN 'b' ELSE 'c' END, "
                              "Eltern = 1 + Lnummer % 2"));
        const QString before = everything();
        const QList<std::pair<QString, QVariant>> cases{{"Name = 'a'", 1}, {condition, 2}};
        DbError e;
        bool took = false;
        {
            Transaction tx(db, Transaction::KeyCheck::All);
            tx.deferRebuilds({"Gross"});
            e = apply(db, Change::addField("Gross", byte("Stufe")));
            if (!e)
                e = fillCasesAtRebuild(db, "Gross", "Stufe", cases, 0, took);
            if (!e && !took) {
                // As the caller does then.
                e = fillAll(db, "Gross", {{"Stufe", 0}});
                for (int i = int(cases.size()) - 1; i >= 0 && !e; --i)
                    e = fillAll(db, "Gross", {{"Stufe", cases[i].second}}, cases[i].first);
            }
            if (!e && !after.isEmpty())
                e = Db::exec(db, after);
            e = endAndCommit(tx, e);
        }
        if (!outcomeIs(took, taken, e, kind, before))
            return;
        const QString expected = QString("CASE WHEN Name = 'a' THEN 1 WHEN %1 THEN 2 ELSE 0 END").arg(condition);
        QCOMPARE(value(QString("SELECT count(*) FROM Gross WHERE Stufe IS %1 AND typeof(Stufe) = 'integer'")
                           .arg(expected)),
                 value("SELECT count(*) FROM Gross"));
        QCOMPARE(value("SELECT count(DISTINCT Stufe) FROM Gross"), QVariant(3));
        // The field has its check again.
        QCOMPARE(Db::exec(db, "UPDATE Gross SET Stufe = 300 WHERE Lnummer = 2").kind, DbError::Kind::Constraint);
    }

    // A field the table had before the rebuilds waited gets a value over the row at a rebuild that
    // is due anyway, as the update then would have given it, unless a field the value reads
    // changes or the field is seen before; a value that reads another table, or a rebuild not
    // due, is left to the caller.
    void heldFieldAtRebuild_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("due");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("kind"); // of the failure, -1 for none
        const int none = -1, refused = int(DbError::Kind::Other);
        const QString own = "CASE WHEN Name = 'a' THEN 'x' ELSE Name || 'y' END";
        const QString parent = "CASE WHEN Eltern = 1 THEN 'x' ELSE Name END";
        QTest::newRow("nothing else") << own << "" << true << true << none;
        QTest::newRow("a field the value does not read written")
            << own << "UPDATE Gross SET Eltern = 2 WHERE Lnummer = 3" << true << true << none;
        QTest::newRow("a field the value reads written")
            << parent << "UPDATE Gross SET Eltern = 2 WHERE Lnummer = 3" << true << true << refused;
        QTest::newRow("the field read") << own << "SELECT count(*) FROM Gross WHERE Name = 'a'" << true << true
                                        << refused;
        QTest::newRow("the field written") << own << "UPDATE Gross SET Name = 'q' WHERE Lnummer = 1" << true << true
                                           << refused;
        QTest::newRow("a row added") << own << "INSERT INTO Gross (Eltern) VALUES (2)" << true << true << refused;
        QTest::newRow("a value that reads another table")
            << "(SELECT max(Nummer) FROM Eltern) || Name" << "" << true << false << none;
        QTest::newRow("a rebuild not due") << own << "" << false << false << none;
        QTest::newRow("a value beyond the field's check")
            << "Name || 'abcdefghijk'" << "" << true << false << int(DbError::Kind::Constraint);
    }
    void heldFieldAtRebuild()
    {
        QFETCH(QString, expression);
        QFETCH(QString, after);
        QFETCH(bool, due);
        QFETCH(bool, taken);
        QFETCH(int, kind);
        bigPlant();
        QVERIFY(!Db::exec(db, "UPDATE Gross SET Name = CASE Lnummer % 3 WHEN 0 THEN 'a' WHEN 1 THEN 'b' ELSE NULL END, "
                              "Eltern = 1 + Lnummer % 2"));
        QVERIFY(!Db::exec(db, QString("CREATE TABLE Soll AS SELECT Lnummer AS k, %1 AS v FROM Gross").arg(expression)));
        const QString before = everything();
        DbError e;
        bool took = false;
        {
            Transaction tx(db, Transaction::KeyCheck::All);
            tx.deferRebuilds({"Gross"});
            bool stufe = false;
            e = apply(db, Change::addField("Gross", byte("Stufe")));
            if (!e && due)
                e = fillAtRebuild(db, "Gross", "Stufe", "Lnummer % 5", stufe);
            if (!e)
                e = setAtRebuild(db, "Gross", "Name", expression, took);
            if (!e && !took)
                e = Db::exec(db, "UPDATE Gross SET Name = " + expression); // as the caller does then
            if (!e && !after.isEmpty())
                e = Db::exec(db, after);
            e = endAndCommit(tx, e);
        }
        if (!outcomeIs(took, taken, e, kind, before))
            return;
        QCOMPARE(value("SELECT count(*) FROM Gross g JOIN Soll s ON s.k = g.Lnummer WHERE g.Name IS s.v AND "
                       "typeof(g.Name) = typeof(s.v)"),
                 value("SELECT count(*) FROM Gross"));
        // The field has its check still.
        QCOMPARE(Db::exec(db, "UPDATE Gross SET Name = 'elf Zeichen' WHERE Lnummer = 2").kind,
                 DbError::Kind::Constraint);
    }

    // Several fields at once, with and without checks, in two big tables: every row gets, column
    // by column, the storage class and value an update of the same expressions gives it, values
    // of a joined row included (Null for a row that meets none). Fields the rebuild cannot take
    // leave all of them to the caller, and nothing is set aside; a row that meets two joined rows
    // fails.
    void severalValuesAtRebuild_data()
    {
        QTest::addColumn<QStringList>("fields"); // of the values given, in order
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("kind"); // of the failure, -1 for none
        QTest::addColumn<QString>("joins"); // of the second table's values
        const QStringList all{"Kennung", "Betrag", "Anteil", "Notiz"};
        const QString parent = " LEFT JOIN Eltern e ON e.Lnummer = Zweit2.Eltern";
        QTest::newRow("fields with and without checks") << all << true << -1 << parent;
        QTest::newRow("a field there before the rebuilds waited")
            << (all + QStringList{"Name"}) << false << -1 << parent;
        QTest::newRow("a field twice") << (all + QStringList{"betrag"}) << false << -1 << parent;
        QTest::newRow("a value beyond a check") << QStringList{"Kennung", "Betrag", "Lang"} << false
                                                << int(DbError::Kind::Constraint) << parent;
        QTest::newRow("a row that meets two joined rows")
            << all << true << int(DbError::Kind::DuplicateKey) << " LEFT JOIN Eltern e ON e.Lnummer >= Zweit2.Eltern";
    }
    void severalValuesAtRebuild()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, taken);
        QFETCH(int, kind);
        QFETCH(QString, joins);
        bigPlant();
        const QList<Field> added{text("Kennung", 4, false), currency("Betrag"), doubleField("Anteil"), memo("Notiz"),
                                 text("Lang", 3)};
        // Nulls, texts that read as numbers, a blob, reals and whole numbers, keys far apart.
        const QHash<QString, QString> expressions{
            {"kennung", "CASE Lnummer % 5 WHEN 0 THEN NULL WHEN 1 THEN '12' ELSE 'n' || (Lnummer % 7) END"},
            {"betrag", "CASE WHEN Lnummer % 4 = 0 THEN NULL WHEN Lnummer % 4 = 1 THEN ? * Lnummer ELSE '-' || "
                       "Lnummer || '.5' END"},
            {"anteil", "CASE Lnummer % 3 WHEN 0 THEN Lnummer / 8.0 WHEN 1 THEN ? ELSE '7' END"},
            {"notiz", "CASE WHEN Lnummer % 6 = 0 THEN x'00ff' ELSE Name || ? END"},
            {"name", "'x'"},
            {"lang", "'vier'"}};
        const QHash<QString, QVariant> bound{
            {"betrag", qint64(9223372036854775807LL / 2000)}, {"anteil", 0.1}, {"notiz", QStringLiteral(" ß")}};
        QVERIFY(!Db::exec(db, "DELETE FROM Gross WHERE Lnummer % 97 = 0"));
        QVERIFY(!Db::exec(db, "UPDATE Gross SET Lnummer = Lnummer + 100000 WHERE Lnummer > 1000"));
        QVERIFY(!Db::exec(db, "CREATE TABLE Zweit AS SELECT * FROM Gross"));
        QVERIFY(!applyAll({Change::createTable(keyedTable("Zweit2", {longField("Eltern"), text("Name", 10)}))}));
        QVERIFY(!Db::exec(db, "INSERT INTO Zweit2 SELECT Lnummer, Eltern, Name FROM Zweit"));
        QVERIFY(!Db::exec(db, "DROP TABLE Zweit"));
        // Rows of the second table name either parent, a missing one or none.
        QVERIFY(!Db::exec(db, "UPDATE Zweit2 SET Eltern = CASE Lnummer % 5 WHEN 0 THEN 2 WHEN 1 THEN 99 WHEN 2 THEN "
                              "NULL ELSE 1 END"));
        // The same values by an update, into twins of both tables that keep their rebuilds.
        QVERIFY(!applyAll({Change::createTable(keyedTable("Vergleich", {longField("Eltern"), text("Name", 10)}))}));
        QVERIFY(!Db::exec(db, "INSERT INTO Vergleich SELECT Lnummer, Eltern, Name FROM Gross"));
        QList<std::pair<QString, QString>> values;
        QVariantList bind;
        QStringList sets;
        for (const QString &f : fields) {
            values << std::pair{f, expressions.value(f.toLower())};
            sets << f + " = " + expressions.value(f.toLower());
            if (bound.contains(f.toLower()))
                bind << bound.value(f.toLower());
        }
        QList<Change> addToTwin;
        for (const Field &f : added)
            addToTwin << Change::addField("Vergleich", f);
        QVERIFY(!applyAll(addToTwin));
        const QString before = everything();
        DbError e;
        bool took = false, tookSecond = false;
        {
            Transaction tx(db, Transaction::KeyCheck::All);
            tx.deferRebuilds({"Gross", "Zweit2"});
            for (const Field &f : added)
                if (!e)
                    e = apply(db, {Change::addField("Gross", f), Change::addField("Zweit2", f)});
            if (!e)
                e = tx.endOfUnit();
            if (!e)
                e = fillAtRebuild(db, "Gross", values, bind, took);
            if (!e)
                e = fillAtRebuild(db, "Zweit2",
                                  {{"Kennung", "'z' || (Zweit2.Lnummer % 3)"}, {"Anteil", "e.Nummer / 4.0"}}, {},
                                  tookSecond, joins);
            e = endAndCommit(tx, e);
        }
        QCOMPARE(took, taken);
        QCOMPARE(int(e.kind), kind == -1 ? int(DbError::Kind::None) : kind);
        QCOMPARE(value("SELECT count(*) FROM temp.sqlite_master"), QVariant(0));
        if (kind != -1) {
            QCOMPARE(everything(), before);
            return;
        }
        QVERIFY(tookSecond);
        if (taken)
            QVERIFY(!Db::exec(db, "UPDATE Vergleich SET " + sets.join(", "), bind));
        const auto stored = [&](const QString &table) {
            return value(QString("SELECT group_concat(r, ' ') FROM (SELECT Lnummer || ':' || typeof(Kennung) || "
                                 "quote(Kennung) || typeof(Betrag) || quote(Betrag) || typeof(Anteil) || quote(Anteil) "
                                 "|| typeof(Notiz) || quote(Notiz) || quote(Name) || quote(Lang) AS r FROM %1 ORDER "
                                 "BY Lnummer)")
                             .arg(table))
                .toString();
        };
        QCOMPARE(stored("Gross"), stored("Vergleich"));
        QCOMPARE(value("SELECT count(*) FROM Zweit2 WHERE Kennung IS 'z' || (Lnummer % 3) AND Anteil IS (SELECT "
                       "Nummer / 4.0 FROM Eltern WHERE Eltern.Lnummer = Zweit2.Eltern)"),
                 value("SELECT count(*) FROM Zweit2"));
        QCOMPARE(value("SELECT count(DISTINCT coalesce(Anteil, 'Null')) FROM Zweit2"), QVariant(3));
        // The fields have their checks again.
        QCOMPARE(Db::exec(db, "UPDATE Gross SET Kennung = 'lang!' WHERE Lnummer = 2").kind, DbError::Kind::Constraint);
        QCOMPARE(Db::exec(db, "UPDATE Zweit2 SET Lang = 'lang' WHERE Lnummer = 2").kind, DbError::Kind::Constraint);
    }

    // Values a rebuild computes as it copies the rows, from the row and from copies of the rows it
    // names as they were when the values were left to it: every row gets what an update then would
    // have given it. A field the values read written, the field seen or a row added before the
    // rebuild fails the commit; a value beyond its field's check or a row meeting the refusal
    // leaves the values to the caller, as does a join of a table that is no copy.
    void computedAtRebuild_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("expression"); // of Kennung, over the row and its parent `e`
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<bool>("copied"); // whether the parent is read from its copy
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("kind"); // of the commit's failure, -1 for none
        const int none = -1, broken = int(DbError::Kind::Other);
        const QString own = "CASE WHEN e.Lnummer IS NULL THEN NULL ELSE e.Name || (Gross.Lnummer % 3) END";
        QTest::newRow("nothing else") << "" << own << "" << true << true << false << none;
        QTest::newRow("the parent changed afterwards")
            << "UPDATE Eltern SET Name = 'neu'" << own << "" << true << true << false << none;
        QTest::newRow("another field written")
            << "UPDATE Gross SET Name = 'y' WHERE Lnummer = 3" << own << "" << true << true << false << none;
        QTest::newRow("a field the values read written")
            << "UPDATE Gross SET Eltern = 2 WHERE Lnummer = 3" << own << "" << true << true << false << broken;
        QTest::newRow("the field read") << "SELECT count(*) FROM Gross WHERE Kennung = 'x'" << own << "" << true << true
                                        << false << broken;
        QTest::newRow("a row added") << "INSERT INTO Gross (Eltern) VALUES (2)" << own << "" << true << true << false
                                     << broken;
        QTest::newRow("a value beyond its check") << ""
                                                  << "e.Name || 'elf Zeichen'"
                                                  << "" << true << false << true << none;
        QTest::newRow("a row meeting the refusal") << "" << own << "e.Nummer = 2" << true << false << true << none;
        QTest::newRow("a refusal no row meets") << "" << own << "e.Nummer = 3" << true << true << false << none;
        QTest::newRow("a table that is no copy") << "" << own << "" << false << false << false << none;
    }
    void computedAtRebuild()
    {
        QFETCH(QString, after);
        QFETCH(QString, expression);
        QFETCH(QString, refuse);
        QFETCH(bool, copied);
        QFETCH(bool, taken);
        QFETCH(bool, refused);
        QFETCH(int, kind);
        bigPlant();
        // Rows that name either parent, a missing one or none.
        QVERIFY(!Db::exec(db, "UPDATE Eltern SET Name = CASE Nummer WHEN 1 THEN 'eins' ELSE 'zwei' END"));
        QVERIFY(!Db::exec(db, "UPDATE Gross SET Eltern = CASE Lnummer % 4 WHEN 0 THEN 2 WHEN 1 THEN 99 WHEN 2 THEN "
                              "NULL ELSE 1 END"));
        QVERIFY(!Db::exec(db, QString("CREATE TABLE Soll AS SELECT Gross.Lnummer AS k, %1 AS v FROM Gross LEFT JOIN "
                                      "Eltern e ON e.Lnummer = Gross.Eltern")
                                  .arg(expression)));
        const QString before = everything();
        DbError e;
        bool took = false, wasRefused = false;
        {
            Transaction tx(db, Transaction::KeyCheck::All);
            tx.deferRebuilds({"Gross"});
            e = apply(db,
                      {Change::addField("Gross", text("Kennung", 10)), Change::addField("Gross", longField("Stelle"))});
            QHash<QString, QString> copies;
            if (!e)
                e = narrowCopies(db,
                                 QString("SELECT %1 FROM main.Gross LEFT JOIN Eltern e ON e.Lnummer = Gross.Eltern")
                                     .arg(QStringList{expression, refuse.isEmpty() ? "1" : refuse}.join(", ")),
                                 {"Eltern"}, copies);
            const QString parent = copied ? "temp.\"" + copies.value("eltern") + "\"" : QString("Eltern");
            if (!e)
                e = computeAtRebuild(db, "Gross", {{"Kennung", expression}, {"Stelle", "?"}}, {7},
                                     QString(" LEFT JOIN %1 e ON e.Lnummer = Gross.Eltern").arg(parent),
                                     copies.values(), took, refuse, &wasRefused);
            if (!e && !took)
                for (const QString &copy : std::as_const(copies))
                    e = Db::exec(db, QString("DROP TABLE temp.\"%1\"").arg(copy));
            if (!e && !after.isEmpty())
                e = Db::exec(db, after);
            e = endAndCommit(tx, e);
        }
        QCOMPARE(wasRefused, refused);
        QCOMPARE(value("SELECT count(*) FROM temp.sqlite_master"), QVariant(0));
        if (!outcomeIs(took, taken, e, kind, before) || !taken)
            return;
        QCOMPARE(value("SELECT count(*) FROM Gross g JOIN Soll s ON s.k = g.Lnummer WHERE g.Kennung IS s.v AND "
                       "typeof(g.Kennung) = typeof(s.v) AND g.Stelle IS 7"),
                 value("SELECT count(*) FROM Gross"));
        QCOMPARE(value("SELECT count(DISTINCT coalesce(Kennung, 'Null')) FROM Gross"), QVariant(7));
        // The field has its check again.
        QCOMPARE(Db::exec(db, "UPDATE Gross SET Kennung = 'elf Zeichen' WHERE Lnummer = 2").kind,
                 DbError::Kind::Constraint);
    }

    // The copy of a table searched by other fields than its key is searched by the indexes of
    // those fields, as the table is; an index of a field the copy lacks is not made.
    void copiesKeepTheirIndexes_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QStringList>("indexes"); // of the copy, by their fields
        QTest::addColumn<bool>("indexed");
        QTest::newRow("both fields read") << "p.Nummer, p.Name" << QStringList{"name,nummer", "nummer"} << true;
        QTest::newRow("one field read") << "p.Nummer" << QStringList{"nummer"} << true;
        QTest::newRow("a table searched by its key alone") << "p.Nummer" << QStringList{} << false;
    }
    void copiesKeepTheirIndexes()
    {
        QFETCH(QString, read);
        QFETCH(QStringList, indexes);
        QFETCH(bool, indexed);
        QVERIFY(!applyAll({Change::createTable(parent())}));
        QVERIFY(!Db::exec(db, "CREATE INDEX ElternNummer ON Eltern (Nummer)"));
        QVERIFY(!Db::exec(db, "CREATE INDEX ElternNameNummer ON Eltern (Name COLLATE BINARY DESC, Nummer)"));
        QHash<QString, QString> copies;
        QVERIFY(!narrowCopies(db, QString("SELECT %1 FROM Eltern p").arg(read), {"Eltern"}, copies,
                              indexed ? QStringList{"Eltern"} : QStringList{}));
        QVERIFY(copies.contains("eltern"));
        QStringList made;
        QSqlQuery q(db);
        QVERIFY(!Db::query(q,
                           "SELECT group_concat(x.name, ',') FROM pragma_index_list(?, 'temp') l, "
                           "pragma_index_xinfo(l.name, 'temp') x WHERE x.key = 1 GROUP BY l.name ORDER BY 1",
                           {copies.value("eltern")}));
        while (q.next())
            made << q.value(0).toString();
        QCOMPARE(made, indexes);
        if (indexes.size() > 1)
            QCOMPARE(value("SELECT x.coll || x.desc FROM pragma_index_list(?, 'temp') l, pragma_index_xinfo(l.name, "
                           "'temp') x WHERE x.key = 1 AND x.name = 'name'",
                           {copies.value("eltern")})
                         .toString(),
                     QString("BINARY1"));
    }

    // Whether any row meets a condition, read over the distinct values of the fields it reads, is
    // what reading every row finds: values that compare equal but differ in type, and fields that
    // compare without case, told apart.
    void anyRowMeetsAsEveryRow_data()
    {
        QTest::addColumn<QString>("rows"); // of T (x, y)
        QTest::addColumn<QString>("condition");
        QTest::addColumn<bool>("met");
        // Each condition reads a joined row as well, so that SQLite cannot look at it before the
        // rows are told apart.
        const QString mixed = "(1, 'a'), (1.0, 'a'), ('1', 'a'), (NULL, 'a')";
        QTest::newRow("a real beside equal whole numbers") << mixed << "typeof(T.x) = 'real' OR P.k < 0" << true;
        QTest::newRow("a text beside equal whole numbers") << mixed << "typeof(T.x) = 'text' OR P.k < 0" << true;
        QTest::newRow("a type no row holds") << mixed << "typeof(T.x) = 'blob' OR P.k < 0" << false;
        QTest::newRow("a case the field does not tell apart") << "(1, 'a'), (1, 'A')"
                                                              << "T.y = 'A' COLLATE BINARY OR P.k < 0" << true;
        QTest::newRow("a row that names no joined row") << "(1, 'a'), (2, 'a'), (3, 'a')"
                                                        << "P.k IS NULL" << true;
        QTest::newRow("every row names a joined row") << "(1, 'a'), (2, 'a'), (2, 'b')"
                                                      << "P.k IS NULL" << false;
    }
    void anyRowMeetsAsEveryRow()
    {
        QFETCH(QString, rows);
        QFETCH(QString, condition);
        QFETCH(bool, met);
        QVERIFY(!Db::exec(db, "CREATE TABLE T (x, y TEXT COLLATE NOCASE)"));
        QVERIFY(!Db::exec(db, "CREATE TABLE P (k INTEGER PRIMARY KEY)"));
        QVERIFY(!Db::exec(db, "INSERT INTO P VALUES (1), (2)"));
        QVERIFY(!Db::exec(db, "INSERT INTO T VALUES " + rows));
        const QString joins = " LEFT JOIN P ON P.k = T.x";
        bool found = !met;
        QVERIFY(!anyRowMeets(db, "T", joins, condition, found));
        QCOMPARE(found, met);
        QCOMPARE(value(QString("SELECT count(*) > 0 FROM T%1 WHERE %2").arg(joins, condition)).toBool(), met);
    }

    // A change checks the references it can have broken: rows it wrote, and rows that referred to
    // rows it deleted. A broken reference elsewhere is no business of it.
    void keyCheckOfWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        QTest::newRow("another table") << "INSERT INTO Eltern (Nummer) VALUES (3)" << false;
        QTest::newRow("a field that refers to nothing") << "UPDATE Gross SET Name = 'x' WHERE Lnummer = 1" << false;
        QTest::newRow("a reference written") << "UPDATE Gross SET Eltern = 2 WHERE Lnummer = 1" << true;
        QTest::newRow("a row referred to deleted") << "DELETE FROM Eltern WHERE Nummer = 2" << true;
    }
    void keyCheckOfWhatChanged()
    {
        QFETCH(QString, change);
        QFETCH(bool, refused);
        bigPlant();
        QVERIFY(!applyAll({relate("Eltern", "Gross", "Eltern")}));
        // A damaged row from before: it refers to a row that is gone.
        QVERIFY(!Db::exec(db, "PRAGMA foreign_keys = OFF"));
        QVERIFY(!Db::exec(db, "UPDATE Gross SET Eltern = 99 WHERE Lnummer = 2"));
        QVERIFY(!Db::exec(db, "UPDATE Gross SET Eltern = 2 WHERE Lnummer = 4"));
        QVERIFY(!Db::exec(db, "PRAGMA foreign_keys = ON"));
        Transaction tx(db);
        QVERIFY(!Db::exec(db, change));
        const DbError e = tx.commit();
        QCOMPARE(bool(e), refused);
        if (refused)
            QCOMPARE(e.kind, DbError::Kind::ForeignKey);
    }

    // The full check of a big table's references, which reads an indexed reference's values from
    // its index, finds what SQLite's check of every row finds, and names it as that does.
    void fullKeyCheckFindsWhatEveryRowShows_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("sound") << "";
        QTest::newRow("empty references") << "UPDATE Gross SET Eltern = NULL WHERE Lnummer % 3 = 0";
        QTest::newRow("a number that names no row") << "UPDATE Gross SET Eltern = 99 WHERE Lnummer = 7";
        QTest::newRow("below every row") << "UPDATE Gross SET Eltern = -5 WHERE Lnummer = 8";
        QTest::newRow("a fraction") << "UPDATE Gross SET Eltern = 1.5 WHERE Lnummer = 9";
        // Values an old plant may hold past the field's check.
        QTest::newRow("a text") << "PRAGMA ignore_check_constraints = ON; UPDATE Gross SET Eltern = 'eins' WHERE "
                                   "Lnummer = 10; PRAGMA ignore_check_constraints = OFF";
        QTest::newRow("a blob") << "PRAGMA ignore_check_constraints = ON; UPDATE Gross SET Eltern = x'01' WHERE "
                                   "Lnummer = 11; PRAGMA ignore_check_constraints = OFF";
        QTest::newRow("many values, all named")
            << "INSERT INTO Eltern (Nummer) SELECT Lnummer FROM Gross WHERE Lnummer <= 1500; "
               "UPDATE Gross SET Eltern = Lnummer % 1500 + 1";
        QTest::newRow("many values, the last names no row")
            << "INSERT INTO Eltern (Nummer) SELECT Lnummer FROM Gross WHERE Lnummer <= 1500; "
               "UPDATE Gross SET Eltern = Lnummer % 1500 + 1; UPDATE Gross SET Eltern = 5000 WHERE Lnummer = 3";
        QTest::newRow("unindexed, names no row")
            << "DROP INDEX \"Gross.ElternGross\"; UPDATE Gross SET Eltern = 99 WHERE Lnummer = 7";
    }
    void fullKeyCheckFindsWhatEveryRowShows()
    {
        QFETCH(QString, damage);
        bigPlant();
        QVERIFY(!applyAll({relate("Eltern", "Gross", "Eltern")}));
        QCOMPARE(value("SELECT count(*) FROM sqlite_master WHERE name = 'Gross.ElternGross'").toInt(), 1);
        QVERIFY(!Db::exec(db, "PRAGMA foreign_keys = OFF"));
        for (const QString &sql : damage.split("; ", Qt::SkipEmptyParts))
            QVERIFY2(!Db::exec(db, sql), qPrintable(sql));
        QString expected;
        {
            QSqlQuery q(db);
            QVERIFY(!Db::query(q, "PRAGMA foreign_key_check"));
            if (q.next())
                expected = QStringLiteral("Ein Datensatz der Tabelle '%1' verweist auf einen fehlenden Datensatz der "
                                          "Tabelle '%2'")
                               .arg(q.value(0).toString(), q.value(2).toString());
        }
        Transaction tx(db, Transaction::KeyCheck::All);
        QVERIFY(!Db::exec(db, "UPDATE Eltern SET Name = 'x' WHERE Lnummer = 1"));
        const DbError e = tx.commit();
        QCOMPARE(e.text, expected);
        if (!expected.isEmpty())
            QCOMPARE(e.kind, DbError::Kind::ForeignKey);
    }

    void renames()
    {
        QVERIFY(
            !applyAll({Change::createTable(parent()), Change::createTable(keyedTable("Kind", {longField("E")})),
                       relate("Eltern", "Kind", "E"), Change::createIndex("Eltern", {"Name", {"Name"}, true, false}),
                       Change::createIndex("Eltern", {"Gross", {"Nummer"}, false, false, "Nummer > 1"})}));
        const DbError e =
            applyAll({Change::renameField("Kind", "E", "Eltern"), Change::renameTable("Eltern", "Vater")});
        QVERIFY2(!e, qPrintable(e.text));
        QCOMPARE(readRelations(db).value(0), (Relation{"ElternKind", "Vater", "Lnummer", "Kind", "Eltern"}));
        QVERIFY(Db::exec(db, "INSERT INTO Kind (Eltern) VALUES (5)").kind == DbError::Kind::ForeignKey);
        const auto t = readTable(db, "Vater");
        QCOMPARE(t->indexes.size(), 3);
        QCOMPARE(t->indexes[1], (Index{"Name", {"Name"}, true, false}));
        QCOMPARE(t->indexes[2], (Index{"Gross", {"Nummer"}, false, false, "Nummer > 1"}));
    }
};

QTEST_MAIN(tst_schema)
#include "tst_schema.moc"
