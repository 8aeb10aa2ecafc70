// A store announces what its commit changed, and only once the commit went through: the listener
// reads the record from another connection already, a rollback announces nothing, and a batch
// announces each kind once.
#include "storetable.h"
#include "common/recordnotice.h"
#include "common/recordremoval.h"
#include "support/anderswo.h"
#include "support/windowfixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace StoreTable;
using What = RecordChange::What;

namespace {

// The notices heard, each with whether its record could be read from the program's own plant
// connection when it arrived (it can only once the other connection committed).
struct Hoerer
{
    QObject empfaenger;
    QList<RecordChange> gehoert;
    QList<bool> lesbar;
    QString tabelle;
    explicit Hoerer(const QString &t = {}) : tabelle(t)
    {
        QObject::connect(&RecordNotice::instance(), &RecordNotice::changed, &empfaenger,
                         [this](const RecordChange &c) {
                             gehoert << c;
                             lesbar << (tabelle.isEmpty() ||
                                        Anderswo::zeilen(QStringLiteral("select lnummer from \"%1\" where lnummer = ?")
                                                             .arg(tabelle),
                                                         {c.key}) == QStringList{QString::number(c.key)});
                         });
    }
};

} // namespace

class tst_recordnotice : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { g() = Globals(); }

    // The queue of a connection's transaction: what a commit runs, and what nothing runs.
    void whenCommitted_data()
    {
        QTest::addColumn<QString>("ablauf");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no transaction: at once") << "a" << QStringList{"a"};
        QTest::newRow("committed: after COMMIT") << "begin,a,b,commit" << QStringList{"commit", "a", "b"};
        QTest::newRow("rolled back: nothing") << "begin,a,rollback" << QStringList{"rollback"};
        QTest::newRow("a joined guard failed: nothing") << "begin,a,joinfail,commit" << QStringList{"commit"};
        QTest::newRow("savepoint undone: only what came before it")
            << "savepoints,a,part,b,partfail,commit" << QStringList{"commit", "a"};
        QTest::newRow("savepoint kept") << "savepoints,a,part,b,partcommit,commit"
                                        << QStringList{"commit", "a", "b"};
    }
    void whenCommitted()
    {
        QFETCH(QString, ablauf);
        QFETCH(QStringList, expected);
        WindowFixture f;
        const QSqlDatabase db = PlantDb::plantDatabase();
        QStringList lauf;
        std::optional<TransactionGuard> aussen, teil;
        for (const QString &s : ablauf.split(u',')) {
            if (s == u"begin")
                aussen.emplace(db);
            else if (s == u"savepoints")
                aussen.emplace(db, TransactionGuard::Inner::Savepoints);
            else if (s == u"part")
                teil.emplace(db);
            else if (s == u"partfail")
                teil.reset();
            else if (s == u"partcommit")
                QVERIFY(!teil->commit());
            else if (s == u"joinfail")
                TransactionGuard(db).rollback();
            else if (s == u"commit" || s == u"rollback") {
                lauf << s;
                if (s == u"commit")
                    aussen->commit();
                else
                    aussen->rollback();
            } else
                Db::whenCommitted(db, [&lauf, s] { lauf << s; });
        }
        QCOMPARE(lauf, expected);
    }

    // Every record kind's store: a save and a change announce the kind and key once the record
    // is committed; a save rolled back with the transaction around it and a delete refused
    // announce nothing; a delete announces the key deleted.
    void storesAnnounce_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("was");
        const std::pair<const char *, int> arten[] = {
            {"voucher", 27},    {"maintenance", 41}, {"feeding", 25},  {"fuelling", 42},        {"production", 40},
            {"weighing", 44},   {"contract", 45},    {"analysis", 46}, {"measured values", 43}, {"working time", 47}};
        for (const auto &[name, art] : arten)
            for (const char *was : {"saved", "changed", "rolled back", "deleted"})
                QTest::addRow("%s %s", name, was) << QString::fromLatin1(name) << art << QString::fromLatin1(was);
    }
    void storesAnnounce()
    {
        QFETCH(QString, store);
        QFETCH(int, art);
        QFETCH(QString, was);
        WindowFixture f;
        const Store s = StoreTable::store(store);
        const BuiltInRows eingebaut = g();
        Anderswo::Verbindung zweite;
        const QSqlDatabase db = zweite.db();
        qint64 key = 0;
        if (was != u"saved" && was != u"rolled back") {
            const Ergebnis neu = s.speichern(db, 0, eingebaut);
            QVERIFY2(neu.lnummer != 0, qPrintable(neu.fehler));
            key = neu.lnummer;
        }
        Hoerer h(s.tabelle);
        if (was == u"saved" || was == u"changed") {
            const Ergebnis e = s.speichern(db, key, eingebaut);
            QVERIFY2(e.lnummer != 0, qPrintable(e.fehler));
            key = e.lnummer;
            QCOMPARE(h.gehoert, (QList<RecordChange>{{What::Saved, art, key, {}}}));
            QCOMPARE(h.lesbar, QList<bool>{true});
        } else if (was == u"rolled back") {
            const QStringList vorher = Anderswo::zeilen(QStringLiteral("select count(*) from \"%1\"").arg(s.tabelle));
            {
                TransactionGuard aussen(db);
                QVERIFY(s.speichern(db, 0, eingebaut).lnummer != 0);
                aussen.rollback();
            }
            QCOMPARE(h.gehoert, QList<RecordChange>{});
            QCOMPARE(Anderswo::zeilen(QStringLiteral("select count(*) from \"%1\"").arg(s.tabelle)), vorher);
        } else {
            QVERIFY(!RecordRemoval::remove(db, art, key));
            h.tabelle.clear();
            QCOMPARE(h.gehoert, (QList<RecordChange>{{What::Deleted, art, key, {}}}));
            QCOMPARE(Anderswo::zeilen(QStringLiteral("select count(*) from \"%1\" where lnummer = ?").arg(s.tabelle),
                                      {key}),
                     QStringList{QStringLiteral("0")});
        }
    }

    // A batch announces each kind once, after the run: as a batch (key 0), or as its last change
    // with the sources of all.
    void batch()
    {
        const QSqlDatabase keine;
        {
            Hoerer h;
            {
                const RecordNotice::Batch stapel;
                RecordNotice::afterCommit(keine, {What::Saved, 25, 4, {}});
                RecordNotice::afterCommit(keine, {What::Saved, 42, 5, {}});
                RecordNotice::afterCommit(keine, {What::Saved, 25, 6, {}});
                QCOMPARE(h.gehoert, QList<RecordChange>{});
            }
            QCOMPARE(h.gehoert, (QList<RecordChange>{{What::Saved, 25, 0, {}}, {What::Saved, 42, 0, {}}}));
        }
        Hoerer h;
        {
            const RecordNotice::Batch stapel(RecordNotice::Batch::Announce::Last);
            RecordNotice::afterCommit(keine, {What::Invoiced, 7, 10, {1, 2}});
            {
                const RecordNotice::Batch innen;
                RecordNotice::afterCommit(keine, {What::Invoiced, 7, 11, {3}});
            }
            QCOMPARE(h.gehoert, QList<RecordChange>{});
        }
        QCOMPARE(h.gehoert, (QList<RecordChange>{{What::Invoiced, 7, 11, {1, 2, 3}}}));
    }
};

QTEST_MAIN(tst_recordnotice)
#include "tst_recordnotice.moc"
