// The data control reading the same statement again: new values, a changed table, a reopened
// connection, and no lock left behind between reads.
#include "common/datacontrol.h"
#include "support/platformenvironment.h"

#include "platform/db.h"

#include <QTest>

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
};

QTEST_MAIN(tst_datacontrol)
#include "tst_datacontrol.moc"
