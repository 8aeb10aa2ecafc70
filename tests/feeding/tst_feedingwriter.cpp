// The writer of the feeding document on a real plant: what each caller's variant writes into the
// head and the movement pairs, a change replacing its movements, and that a failure leaves the
// plant as it was, also inside a caller's transaction.
#include "feedingplant.h"

#include "feeding/feedingstore.h"

#include <QTest>

namespace {

namespace W = FeedingStore;

// The parse result is dereferenced unchecked, so this takes only literals that are known to parse.
Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

// Three components: MAIS fed 2 of a target 3, GUELLE with a target but nothing fed, the
// additional component fed 5 of no target.
W::Feeding fuellen(W::Feeding f, const FeedingPlant &a)
{
    // Only the fields common to all callers are set here. What the variant's factory function put
    // into the other fields stays, because the feeding comes in by value and goes out again.
    f.nummer = 9;
    f.datum1 = QStringLiteral("20240301");
    f.mischer = a.mischer;
    f.kommastellenmenge = 2;
    f.mengensumme = c("2005");
    f.mengensumme2 = c("600");
    // Each entry runs position, article, three container numbers, unit, TM, target quantity, fed
    // quantity, store. Position 3 is left out, so a position cannot be mistaken for the place in
    // the list.
    f.components = {
        {1, a.mais, 11, 12, 13, a.tonne, c("30"), c("3"), c("2"), a.silo},
        {2, a.guelle, 0, 0, 0, a.kilo, c("10"), c("400"), Currency(), a.lagerhalle},
        {4, a.zus, 0, 0, 0, a.kilo, Currency(), Currency(), c("5"), a.silo},
    };
    return f;
}

} // namespace

class tst_feedingwriter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row too, so the user number set in `varianten` and a
    // changed clock do not reach the next row.
    void cleanup()
    {
        Clock::reset();
        g() = Globals();
    }

    // Each caller's variant: the head fields that differ, and the movement pairs (mixer row
    // first) with their running numbers, positions and target quantities.
    void varianten_data()
    {
        QTest::addColumn<int>("variante");
        // GUELLE is second in the list and writes no movement. The window variants still count it,
        // so the additional component gets 3; the import and the loading run number only what they
        // write, so it gets 2.
        QTest::addColumn<QList<int>>("laufnummern");
        // False means that the target is stored as zero, although the component carries 3.
        QTest::addColumn<bool>("soll");
        QTest::addColumn<QString>("bezahltAm");
        // This flag and the next two say that the column is filled, which is why the checks
        // compare `isNull()` with the negated flag.
        QTest::addColumn<bool>("formularNamen");
        QTest::addColumn<bool>("anlage");
        QTest::addColumn<bool>("aenderung");
        QTest::addColumn<QString>("zeilenZeit");
        QTest::newRow("window, new") << 4 << QList<int>{1, 3} << true << "0" << false << true << true << "000000";
        QTest::newRow("window, copy") << 5 << QList<int>{1, 3} << true << "0" << false << true << true << "000000";
        QTest::newRow("window, cancel") << 6 << QList<int>{1, 3} << true << "0" << false << false << false << "000000";
        QTest::newRow("controller import")
            << 10 << QList<int>{1, 2} << false << "00000000" << true << false << false << "000000";
        QTest::newRow("loading run") << 11 << QList<int>{1, 2} << false << "00000000" << true << true << false
                                     << "083000";
    }
    void varianten()
    {
        QFETCH(int, variante);
        QFETCH(QList<int>, laufnummern);
        QFETCH(bool, soll);
        QFETCH(QString, bezahltAm);
        QFETCH(bool, formularNamen);
        QFETCH(bool, anlage);
        QFETCH(bool, aenderung);
        QFETCH(QString, zeilenZeit);
        FeedingPlant a;
        g().BenutzerNr = g().StdLNrKunden;
        // Variants 10 and 11 have factory functions of their own; the others are passed on as the
        // window's action, with key 0 because no head exists yet.
        W::Feeding f = variante == 10 ? W::ausImport() : variante == 11 ? W::ausLadelauf() : W::ausFenster(variante, 0);
        // The time comes from `Clock`, so the expected "083000" holds only while the clock stands
        // at 08:30:00.
        if (variante == 11)
            f.zeilenZeit = Clock::now().toString(QStringLiteral("HHmmss"));
        const qint64 k = *W::write(PlantDb::plantDatabase(), fuellen(f, a));

        const QSqlRecord h = a.kopf(k);
        QCOMPARE(h.value("Art").toInt(), 25);
        QCOMPARE(h.value("nummer").toDouble(), 9.0);
        QCOMPARE(h.value("Datum1").toString(), QStringLiteral("20240301"));
        QCOMPARE(h.value("lagerstelle").toLongLong(), a.mischer);
        QCOMPARE(h.value("info").toString(), QStringLiteral("Mischer"));
        QCOMPARE(h.value("Kunde").toLongLong(), g().StdLNrKunden);
        QCOMPARE(Currency::fromSql(h.value("Mengensumme")), c("2005"));
        QCOMPARE(Currency::fromSql(h.value("mengensumme2")), c("600"));
        QCOMPARE(h.value("kommastellenmenge").toInt(), 2);
        QCOMPARE(h.value("Lagerbewegung").toInt(), 1);
        QCOMPARE(h.value("BezahltAm").toString(), bezahltAm);
        QCOMPARE(h.value("FormularName1").isNull(), !formularNamen);
        QCOMPARE(h.value("LNrAnlage").isNull(), !anlage);
        QCOMPARE(h.value("LNrAenderung").isNull(), !aenderung);

        const QList<QSqlRecord> b = a.bewegungen(k);
        // Two fed components make four rows; a third pair would mean that the unfed GUELLE was
        // written.
        QCOMPARE(b.size(), 2 * laufnummern.size());
        const QList<qint64> lager{a.silo, a.silo};
        const QList<qint64> artikel{a.mais, a.zus};
        const QList<int> positionen{1, 4};
        for (int i = 0; i < b.size(); ++i) {
            // Rows come in pairs: i = 3 gives n = 1 and an odd row, the store side of the
            // additional component.
            const int n = i / 2;
            const bool mischerZeile = i % 2 == 0;
            QCOMPARE(b[i].value("Richtung").toInt(), mischerZeile ? 1 : 0);
            QCOMPARE(b[i].value("lagerstelle").toLongLong(), mischerZeile ? a.mischer : lager[n]);
            QCOMPARE(b[i].value("laufnummer").toInt(), laufnummern[n]);
            QCOMPARE(b[i].value("position").toInt(), positionen[n]);
            QCOMPARE(b[i].value("artikel").toLongLong(), artikel[n]);
            QCOMPARE(b[i].value("Belegeart").toInt(), 25);
            QCOMPARE(b[i].value("Zeit").toString(), zeilenZeit);
            QCOMPARE(b[i].value("Datum").toString(), QStringLiteral("20240301"));
            QCOMPARE(b[i].value("Lagerbewegung").toInt(), 1);
            QCOMPARE(Currency::fromSql(b[i].value("mengeist")), n == 0 ? c("2") : c("5"));
            // The additional component has no target, so its rows hold zero in the window variants
            // as well.
            QCOMPARE(Currency::fromSql(b[i].value("mengesoll")), soll && n == 0 ? c("3") : Currency());
        }
        QCOMPARE(b[0].value("gebinde3").toLongLong(), 13);
        QCOMPARE(Currency::fromSql(b[1].value("TM")), c("30"));
        QCOMPARE(b[1].value("Einheit").toLongLong(), a.tonne);
    }

    // A change keeps the head's key and replaces all its movements; a head whose components were
    // all fed 0 stands alone; a head deleted meanwhile is not written again.
    void aendern()
    {
        FeedingPlant a;
        const QSqlDatabase db = PlantDb::plantDatabase();
        const qint64 k = *W::write(db, fuellen(W::ausFenster(4, 0), a));
        const int vorher = a.koepfe();
        // Action 3 with the existing key changes that head, where action 4 with key 0 above
        // created it.
        W::Feeding f = fuellen(W::ausFenster(3, k), a);
        f.nummer = 10;
        f.components[0].mengeist = Currency();
        QCOMPARE(W::write(db, f), std::optional<qint64>(k));
        QCOMPARE(a.koepfe(), vorher);
        QCOMPARE(a.kopf(k).value("nummer").toDouble(), 10.0);
        // With MAIS set to zero only the additional component is left: one pair, where the first
        // write made two.
        QCOMPARE(a.bewegungen(k).size(), 2);

        f.components[2].mengeist = Currency();
        QVERIFY(W::write(db, f));
        QCOMPARE(a.bewegungen(k).size(), 0);

        // The head has no movements left at this point, so deleting it leaves no rows behind.
        a.exec("delete from \"Vorgänge\" where Lnummer = ?", {k});
        QCOMPARE(W::write(db, f), std::nullopt);
        // `vorher` was counted with the head in place, so one fewer shows that the refused write
        // inserted no replacement.
        QCOMPARE(a.koepfe(), vorher - 1);
    }

    // A failure while the movements are written leaves the changed feeding with its old rows and
    // never a new head without rows; inside a caller's transaction the caller decides.
    void allesOderNichts()
    {
        FeedingPlant a;
        const QSqlDatabase db = PlantDb::plantDatabase();
        const qint64 k = *W::write(db, fuellen(W::ausFenster(4, 0), a));
        const int koepfe = a.koepfe(), bewegungen = a.alleBewegungen();
        // SQLite allows no bound parameters in a trigger, so the article key goes into the text.
        // Only the additional component, last in the list, sets it off, so the write already has
        // other work to take back.
        a.exec(qPrintable(QStringLiteral("create trigger kaputt before insert on Bewegungen when new.artikel = %1 "
                                         "begin select raise(abort, 'kaputt'); end")
                              .arg(a.zus)));
        for (int aktion : {3, 4}) {
            bool geworfen = false;
            try {
                W::write(db, fuellen(W::ausFenster(aktion, k), a));
            } catch (const DbError &e) {
                // The trigger's own text must be in the error; a `DbError` with another cause
                // leaves the flag false and fails the test.
                geworfen = e.text.contains(QStringLiteral("kaputt"));
            }
            QVERIFY(geworfen);
            QCOMPARE(a.koepfe(), koepfe);
            QCOMPARE(a.alleBewegungen(), bewegungen);
        }
        bool geworfen = false;
        try {
            W::Feeding f = fuellen(W::ausImport(), a);
            // For this attempt any `DbError` will do. The counts at the end of the test also cover
            // it, since a head left behind would raise them.
            f.mischer = 999999;
            W::write(db, f);
        } catch (const DbError &) {
            geworfen = true;
        }
        QVERIFY(geworfen);
        // The next write includes the additional component and has to succeed, so the trigger must
        // go first.
        a.exec("drop trigger kaputt");

        {
            // The write succeeds inside the outer transaction, and the caller then rolls back. If
            // the write committed on its own, its head and movements would survive and both counts
            // below would be too high.
            TransactionGuard aussen(db);
            QVERIFY(W::write(db, fuellen(W::ausImport(), a)));
            aussen.rollback();
        }
        QCOMPARE(a.koepfe(), koepfe);
        QCOMPARE(a.alleBewegungen(), bewegungen);
    }
};

QTEST_MAIN(tst_feedingwriter)
#include "tst_feedingwriter.moc"
