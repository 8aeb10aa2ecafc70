// A store announces what its commit changed, and only once the commit went through: the listener
// reads the record from another connection already, a rollback or a refusal announces nothing, a
// conversion, an invoicing and a delete name what they made and from what, a batch announces each
// kind once, and the journal stands on the record the notice names.
#include "storetable.h"
#include "../documents/journalfixture.h"
#include "../documents/wiegungsanlage.h"
#include "common/recordnotice.h"
#include "common/recordremoval.h"
#include "documents/wiegungsverrechnung.h"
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
    // is committed; a save rolled back with the transaction around it and a save refused (its
    // number or its slot taken) announce nothing; a delete announces the key deleted.
    void storesAnnounce_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("was");
        const std::pair<const char *, int> arten[] = {
            {"voucher", 27},    {"maintenance", 41}, {"feeding", 25},  {"fuelling", 42},        {"production", 40},
            {"weighing", 44},   {"contract", 45},    {"analysis", 46}, {"measured values", 43}, {"working time", 47}};
        for (const auto &[name, art] : arten)
            for (const char *was : {"saved", "changed", "rolled back", "refused", "deleted"})
                // A working time has neither a number nor a slot another one could hold.
                if (art != 47 || qstrcmp(was, "refused") != 0)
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
        } else if (was == u"refused") {
            // The same new record again: its number (its hour, its time) is the stored one's.
            const Ergebnis e = s.speichern(db, 0, eingebaut);
            QCOMPARE(e.lnummer, 0);
            QCOMPARE(h.gehoert, QList<RecordChange>{});
        } else {
            QVERIFY(!RecordRemoval::remove(db, art, key));
            h.tabelle.clear();
            QCOMPARE(h.gehoert, (QList<RecordChange>{{What::Deleted, art, key, {}}}));
            QCOMPARE(Anderswo::zeilen(QStringLiteral("select count(*) from \"%1\" where lnummer = ?").arg(s.tabelle),
                                      {key}),
                     QStringList{QStringLiteral("0")});
        }
    }

    // A conversion announces the new document with its sources; a delete the chain refuses (the
    // source of a document made from it) announces nothing, the delete of the new document its
    // key.
    void conversionAndDelete()
    {
        Wiegungsanlage a;
        // Written through another connection, so that the listener sees the commit on its own.
        Anderswo::Verbindung zweite;
        const QSqlDatabase db = zweite.db();
        Hoerer h(QStringLiteral("Vorgänge"));
        DocumentStore::ConvertRequest r;
        r.zielArt = 4;
        r.sources = {a.angebot};
        r.subtract = true;
        r.today = QStringLiteral("20240603");
        const DocumentStore::ConvertResult neu = DocumentStore::convert(db, r);
        QVERIFY2(neu.ok(), qPrintable(neu.fehler.text));
        QCOMPARE(h.gehoert, (QList<RecordChange>{{What::Converted, 4, neu.lnummer, {a.angebot}}}));
        QCOMPARE(h.lesbar, QList<bool>{true});

        h.gehoert.clear();
        h.tabelle.clear();
        QVERIFY(RecordRemoval::remove(db, 1, a.angebot));
        QCOMPARE(h.gehoert, QList<RecordChange>{});
        QVERIFY(!RecordRemoval::remove(db, 4, neu.lnummer));
        QCOMPARE(h.gehoert, (QList<RecordChange>{{What::Deleted, 4, neu.lnummer, {}}}));
    }

    // An invoicing run announces once, after its last document is committed: that invoice, with
    // every weighing the run invoiced; the numbers follow the addresses' short codes as text.
    void invoicingRun()
    {
        Wiegungsanlage a;
        Anderswo::Verbindung zweite;
        const QSqlDatabase db = zweite.db();
        a.wiegung(a.adressen[2], a.mais, "100", "30");
        a.wiegung(a.adressen[1], a.mais, "200", "30");
        a.wiegung(a.adressen[1], a.mais, "300", "30");
        const auto wiegung = [&](int nummer) {
            return a.wert(QStringLiteral("select Lnummer from Wiegungen where nummer = ?"), {nummer}).toLongLong();
        };
        const std::optional<SqlFilter> f = WiegungenFiltern::bedingung(db, a.auswahl(), false);
        QVERIFY(f);
        Hoerer h(QStringLiteral("Vorgänge"));
        Wiegungsverrechnung v;
        PositionArray p;
        QVERIFY(v.Lauf(db, *f, {a.adressen[1], a.adressen[2]}, 10, {7, QStringLiteral("20240603"), {}, {}}, p, {}));
        const qint64 letzte = a.wert("select Lnummer from \"Vorgänge\" where Art = 7 and nummer = 11").toLongLong();
        QVERIFY(letzte != 0);
        QCOMPARE(h.gehoert, (QList<RecordChange>{{What::Invoiced, 7, letzte, {wiegung(2), wiegung(3), wiegung(1)}}}));
        QCOMPARE(h.lesbar, QList<bool>{true});
    }

    // The journal reads its list again on a notice and stands on the record it names, where that
    // is one of the list's: the record saved or made, the first source where the list shows the
    // sources, after a delete the row that followed (past the end the one before); a notice of
    // another kind or of a batch leaves it where it stood. Records are named by their numbers.
    void journalStandsOnTheNotice_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("was");
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("nummer"); // 0: a batch (key 0)
        QTest::addColumn<QList<int>>("quellen");
        QTest::addColumn<int>("expected");
        const auto w = [](What x) { return int(x); };
        QTest::newRow("saved, of the list's kind") << "Angebote" << 1 << w(What::Saved) << 1 << 4 << QList<int>{} << 4;
        QTest::newRow("saved, of another kind") << "Angebote" << 1 << w(What::Saved) << 7 << 10 << QList<int>{} << 1;
        QTest::newRow("a batch of the kind") << "Angebote" << 2 << w(What::Saved) << 1 << 0 << QList<int>{} << 2;
        QTest::newRow("converted into the list's kind")
            << "Rechnungen" << 11 << w(What::Converted) << 7 << 10 << QList<int>{1, 2} << 10;
        QTest::newRow("converted from the list's rows")
            << "Angebote" << 1 << w(What::Converted) << 7 << 10 << QList<int>{4, 5} << 4;
        QTest::newRow("invoiced from the weighings on show")
            << "Wiegungen" << 1 << w(What::Invoiced) << 7 << 10 << QList<int>{2} << 2;
        QTest::newRow("invoiced, another list") << "Angebote" << 1 << w(What::Invoiced) << 7 << 10 << QList<int>{2}
                                                << 1;
        QTest::newRow("deleted: the row that followed")
            << "Angebote" << 2 << w(What::Deleted) << 1 << 2 << QList<int>{} << 4;
        QTest::newRow("deleted, the last: the row before")
            << "Angebote" << 5 << w(What::Deleted) << 1 << 5 << QList<int>{} << 4;
        QTest::newRow("deleted, of another kind") << "Angebote" << 2 << w(What::Deleted) << 7 << 10 << QList<int>{}
                                                  << 2;
    }
    void journalStandsOnTheNotice()
    {
        QFETCH(QString, knoten);
        QFETCH(int, start);
        QFETCH(int, was);
        QFETCH(int, art);
        QFETCH(int, nummer);
        QFETCH(QList<int>, quellen);
        QFETCH(int, expected);
        JournalAnlage anlage;
        vorgaenge *j = anlage.oeffnen();
        JournalAnlage::klicken(j, knoten);
        QCoreApplication::processEvents();
        const auto schluessel = [&](const QString &tabelle, int n) {
            return anlage.wert(QStringLiteral("select lnummer from \"%1\" where nummer = ?").arg(tabelle), {n})
                .toLongLong();
        };
        const QString liste = knoten == u"Wiegungen" ? QStringLiteral("Wiegungen") : QStringLiteral("Vorgänge");
        j->standOnRecord(schluessel(liste, start));
        QCOMPARE(j->datvorgaenge->field(QStringLiteral("nummer")).toInt(), start);
        RecordChange c{What(was), art, nummer ? schluessel(QStringLiteral("Vorgänge"), nummer) : 0, {}};
        for (int q : quellen)
            c.sources << schluessel(was == int(What::Invoiced) ? QStringLiteral("Wiegungen") : QStringLiteral("Vorgänge"), q);
        // A delete elsewhere: the row is gone, the list still shows it until the notice.
        if (c.what == What::Deleted)
            anlage.exec(QStringLiteral("delete from \"Vorgänge\" where lnummer = ?"), {c.key});
        RecordNotice::afterCommit(PlantDb::plantDatabase(), c);
        QCoreApplication::processEvents();
        QCOMPARE(j->datvorgaenge->field(QStringLiteral("nummer")).toInt(), expected);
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
