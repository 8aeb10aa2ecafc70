// The stores called directly, without a window: a change saved over a record that another
// workstation changed or deleted since it was loaded writes nothing and fails with the conflict's
// error; a change over a record nobody else touched is saved, and the next save of the same caller
// checks against what it wrote.
#include "common/loadedrecord.h"
#include "operations/fuellingstore.h"
#include "operations/measuredvaluestore.h"
#include "operations/workingtimestore.h"
#include "support/anderswo.h"
#include "support/windowfixture.h"

#include <QTest>

#include <functional>

namespace {

// One store as a caller uses it: a new record saved, and a change of it saved with the record as
// loaded. `speichern` returns the outcome as Saved / Failed and the error's number.
struct Laden
{
    QList<LoadedRecord::Part> teile;
    std::function<qint64()> anlegen;
    std::function<std::pair<bool, int>(qint64 lnummer, LoadedRecord *geladen)> aendern;
    QString zeilen; // the statement that reads the record's rows (bound: the key)
    QString anderswo; // what the other workstation changes (bound: the key)
};

template <class Result> std::pair<bool, int> ausgang(const Result &e)
{
    return {e.outcome == Result::Outcome::Saved, e.fehler.code};
}

Laden store(const QString &name)
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    if (name == u"measured values") {
        return {{{QStringLiteral("MesswerteStunde")}},
                [db] {
                    MeasuredValueStore::Stunde s;
                    s.datum = QStringLiteral("20240301");
                    s.stunde = 8;
                    return MeasuredValueStore::save(db, {4, 0, s}).lnummer;
                },
                [db](qint64 k, LoadedRecord *geladen) {
                    MeasuredValueStore::Stunde s;
                    s.datum = QStringLiteral("20240301");
                    s.stunde = 9;
                    return ausgang(MeasuredValueStore::save(db, {3, k, s, geladen}));
                },
                QStringLiteral("select * from MesswerteStunde where Lnummer = ?"),
                QStringLiteral("update MesswerteStunde set Stunde = 17 where Lnummer = ?")};
    }
    if (name == u"working time") {
        const auto satz = [](const QString &bis) {
            WorkingTimeStore::Satz s;
            s.mitarbeiter = g().StdLNrKunden;
            s.mitarbeiterKuerzel = QStringLiteral("HU");
            s.arbeitsbereich = g().StdLNrArbeitsbereiche;
            s.datum = QStringLiteral("20240304");
            s.uhrzeitVon = QStringLiteral("080000");
            s.uhrzeitBis = bis;
            s.arbeitszeit = QStringLiteral("4,00");
            return s;
        };
        return {{{QStringLiteral("Arbeitszeit")}},
                [db, satz] { return WorkingTimeStore::save(db, {4, 0, satz(QStringLiteral("120000"))}).lnummer; },
                [db, satz](qint64 k, LoadedRecord *geladen) {
                    return ausgang(WorkingTimeStore::save(db, {3, k, satz(QStringLiteral("130000")), geladen}));
                },
                QStringLiteral("select * from Arbeitszeit where Lnummer = ?"),
                QStringLiteral("update Arbeitszeit set UhrzeitBis = '170000' where Lnummer = ?")};
    }
    const auto kopf = [](double nummer, const Currency &bh) {
        FuellingStore::Kopf k;
        k.nummer = nummer;
        k.datum = QStringLiteral("20240305");
        k.zeit = QStringLiteral("101500");
        k.zapfsaeule = g().StdLNrZapfsaeulen;
        k.fahrzeug = g().StdLNrFahrzeuge;
        k.preisliste = g().StdLNrPreislisten;
        k.bh = bh;
        return k;
    };
    return {documentParts(),
            [db, kopf] {
                PositionArray leer;
                return FuellingStore::save(db, {4, 0, kopf(1, Currency::fromInt(10))}, leer).lnummer;
            },
            [db, kopf](qint64 k, LoadedRecord *geladen) {
                PositionArray leer;
                return ausgang(FuellingStore::save(db, {3, k, kopf(1, Currency::fromInt(20)), geladen}, leer));
            },
            QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"),
            QStringLiteral("update \"Vorgänge\" set Bh = 990000 where Lnummer = ?")};
}

} // namespace

class tst_storeconflict : public QObject
{
    Q_OBJECT

    static void faelle()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("anderswo"); // "changed", "deleted" or "" for nobody
        for (const char *s : {"measured values", "working time", "fuelling"})
            for (const char *a : {"changed", "deleted", ""})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(s),
                                                                    *a ? QLatin1String(a) : QLatin1String("alone"))))
                    << QString::fromLatin1(s) << QString::fromLatin1(a);
    }

private slots:
    void cleanup() { g() = Globals(); }

    void refusesOverAnotherWrite_data() { faelle(); }
    void refusesOverAnotherWrite()
    {
        QFETCH(QString, store);
        QFETCH(QString, anderswo);
        WindowFixture f;
        const Laden s = ::store(store);
        const qint64 k = s.anlegen();
        QVERIFY(k != 0);
        LoadedRecord geladen;
        geladen.take(PlantDb::plantDatabase(), s.teile, k);
        if (anderswo == u"changed")
            Anderswo::ausfuehren({s.anderswo}, {k});
        else if (anderswo == u"deleted")
            Anderswo::ausfuehren({QStringLiteral("delete from %1").arg(s.zeilen.section(u' ', 3, 3)) +
                                  QStringLiteral(" where Lnummer = ?")},
                                 {k});
        const QStringList vorher = Anderswo::zeilen(s.zeilen, {k});
        const auto [gespeichert, fehler] = s.aendern(k, &geladen);
        if (anderswo.isEmpty()) {
            QVERIFY(gespeichert);
            QVERIFY(Anderswo::zeilen(s.zeilen, {k}) != vorher);
            // The second save of the same caller checks against what the first wrote.
            QVERIFY(s.aendern(k, &geladen).first);
            return;
        }
        QVERIFY(!gespeichert);
        QCOMPARE(fehler, anderswo == u"changed" ? SaveConflict::ChangedCode : SaveConflict::DeletedCode);
        QCOMPARE(Anderswo::zeilen(s.zeilen, {k}), vorher);
    }
};

QTEST_MAIN(tst_storeconflict)
#include "tst_storeconflict.moc"
