// Each store saves on the connection it is handed and on no other: a second workstation's
// connection to the same plant file saves a new record and a change of it, stamps included, while
// the program's own plant connection stands beside it (a stamp or a read through that one would
// wait for the second connection's write lock and fail after the busy time-out). The built-in
// rows a store writes where its request names none are the plant's, read on that connection: the
// program's shared values are emptied before each save.
#include "storetable.h"
#include "support/anderswo.h"
#include "support/windowfixture.h"

#include <QElapsedTimer>
#include <QTest>

using namespace StoreTable;

class tst_storeconnection : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { g() = Globals(); }

    void savesOnTheConnectionGiven_data()
    {
        QTest::addColumn<QString>("store");
        for (const char *s : {"voucher", "maintenance", "feeding", "fuelling", "production", "weighing", "contract",
                              "analysis", "measured values", "working time", "catalogue"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void savesOnTheConnectionGiven()
    {
        QFETCH(QString, store);
        WindowFixture f;
        const Store s = ::store(store);
        const BuiltInRows eingebaut = g();
        // The program's plant connection stays open beside the other workstation's, and the
        // program's shared values hold no built-in row.
        static_cast<BuiltInRows &>(g()) = BuiltInRows();
        Anderswo::Verbindung zweite;
        QElapsedTimer uhr;
        uhr.start();
        const Ergebnis neu = s.speichern(zweite.db(), 0, eingebaut);
        QVERIFY2(neu.lnummer != 0, qPrintable(neu.fehler));
        Clock::set(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
        const Ergebnis geaendert = s.speichern(zweite.db(), neu.lnummer, eingebaut);
        QVERIFY2(geaendert.lnummer == neu.lnummer, qPrintable(geaendert.fehler));
        // Far below the busy time-out a second connection would wait for.
        QVERIFY(uhr.elapsed() < 4000);

        const QStringList zeile = Anderswo::zeilen(
            QStringLiteral("select DatumAnlage, DatumAenderung from \"%1\" where lnummer = ?").arg(s.tabelle),
            {neu.lnummer});
        QCOMPARE(zeile.size(), 1);
        QCOMPARE(zeile.first(), QStringLiteral("20240305|20240306"));
        if (s.standard) {
            QVERIFY(eingebaut.*s.standard != 0);
            QCOMPARE(Anderswo::zeilen(
                         QStringLiteral("select \"%1\" from \"%2\" where lnummer = ?").arg(s.standardSpalte, s.tabelle),
                         {neu.lnummer}),
                     QStringList{QString::number(eingebaut.*s.standard)});
        }
    }
};

QTEST_MAIN(tst_storeconnection)
#include "tst_storeconnection.moc"
