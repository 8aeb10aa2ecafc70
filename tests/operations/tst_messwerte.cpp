// The hourly readings window on a real plant, opened in a real work area and activated as the
// journal hands a record over: the value rows built from the definitions, the save of each
// action against the date-and-hour rule, loading and the Enter moves.
#include "common/defaults.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/upcalls.h"
#include "operations/measuredvaluestore.h"
#include "operations/messwerte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/numberfield.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Editor = QStringLiteral("Messwerte");

class Anlage : public WindowFixture
{
public:
    Anlage() : WindowFixture({Editor})
    {
        g().BenutzerNr = 7;
        exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv) values (90, '°C', 'Grad', 1)");
        grad = wert("select lnummer from Einheiten where nummer = 90").toLongLong();

        messwerteFensterRegistrieren();
        zeigen();
    }

    // A definition: number, active state, decimals and short name, in unit "°C".
    void definition(int nummer, int aktiv, int dezimal, const QString &shortText)
    {
        exec("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, Einheit, Farbe, "
             "Summierung, Sollwert, Dezimalstellen) values (0, ?, ?, ?, ?, ?, 0, 0, 0, ?)",
             {aktiv, nummer, shortText, shortText, grad, dezimal});
    }
    // A stored hour with 12.5 in column 7; its key.
    qint64 stunde(const QString &datum, int h)
    {
        exec("insert into MesswerteStunde (Datum, Stunde, Messwert7) values (?, ?, 125000)", {datum, h});
        return wert("select lnummer from MesswerteStunde where Datum = ? and Stunde = ?", {datum, h}).toLongLong();
    }
    int anzahl() const { return wert("select count(*) from MesswerteStunde").toInt(); }

    Messwerte *oeffnen(int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<Messwerte>(Editor, 43, aktion, schluessel, QStringLiteral("Messwerte"));
    }

    qint64 grad = 0;
};

} // namespace

class tst_messwerte : public QObject
{
    Q_OBJECT

private slots:
    void zeilenAufbauen_data();
    void zeilenAufbauen();
    void speichern_data();
    void speichern();
    void pruefen_data();
    void pruefen();
    void ladenNegiertStorno();
    void pruefungFehlgeschlagen();
    void wertAusserhalb();
    void enterFolge();
};

void tst_messwerte::zeilenAufbauen_data()
{
    QTest::addColumn<QString>("definitionen"); // "nummer:aktiv:dezimal:shortText;..."
    QTest::addColumn<QString>("beschriftung"); // of row 6 (definition 7)
    QTest::addColumn<bool>("frei");
    QTest::addColumn<QString>("muster");
    QTest::newRow("active, two decimals") << "7:1:2:Temp"
                                          << " Temp [°C]" << true << "###,###,##0.00";
    QTest::newRow("inactive: shown, not editable") << "7:0:0:Temp"
                                                   << " Temp [°C]" << false << "###,###,##0";
    QTest::newRow("decimals 5 keep the layout pattern") << "7:1:5:Temp"
                                                        << " Temp [°C]" << true << "###,###,##0.0000";
    QTest::newRow("no definition of that number") << "6:1:1:Druck;8:1:1:Gas"
                                                  << "" << false << "###,###,##0.0000";
    QTest::newRow("two of one number: the later names it, either enables")
        << "7:1:1:Erst;7:0:3:Zweit"
        << " Zweit [°C]" << true << "###,###,##0.000";
}

// Rows are filled by number; the built-in definition and numbers without a definition stay
// disabled and empty.
void tst_messwerte::zeilenAufbauen()
{
    QFETCH(QString, definitionen);
    QFETCH(QString, beschriftung);
    QFETCH(bool, frei);
    QFETCH(QString, muster);
    Anlage a;
    for (const QString &d : definitionen.split(u';')) {
        const QStringList t = d.split(u':');
        a.definition(t[0].toInt(), t[1].toInt(), t[2].toInt(), t[3]);
    }
    Messwerte *w = a.oeffnen(JournalLink::Neu);
    QCOMPARE(w->panMesswert[6]->text(), beschriftung);
    QCOMPARE(w->txtMesswert[6]->isEnabled(), frei);
    QCOMPARE(w->txtMesswert[6]->displayFormat(), muster);
    QCOMPARE(w->txtMesswert[6]->value(), std::optional(Currency()));
    QVERIFY(!w->txtMesswert[0]->isEnabled());
    QVERIFY(w->panMesswert[0]->text().isEmpty());
}

void tst_messwerte::speichern_data()
{
    QTest::addColumn<int>("aktion");
    QTest::addColumn<int>("geladen");     // stored hour opened (change, copy, cancel), -1 none
    QTest::addColumn<int>("stunde");      // hour typed before OK, -1 none
    QTest::addColumn<QString>("meldung"); // part of the refusal, empty when saved
    QTest::addColumn<int>("zuwachs");
    QTest::addColumn<int>("ergebnisStunde"); // hour whose column 7 is checked
    QTest::addColumn<QString>("wert7");

    const QString belegt = QStringLiteral("bereits Messwerte");
    const QString stunde = QStringLiteral("Stunde muss");
    QTest::newRow("new: the current hour is taken") << 4 << -1 << -1 << belegt << 0 << 8 << "125000";
    QTest::newRow("new: a free hour") << 4 << -1 << 10 << "" << 1 << 10 << "0";
    QTest::newRow("new: hour 24 refused") << 4 << -1 << 24 << stunde << 0 << 8 << "125000";
    QTest::newRow("copy unchanged") << 5 << 8 << -1 << belegt << 0 << 8 << "125000";
    QTest::newRow("copy to a free hour") << 5 << 8 << 11 << "" << 1 << 11 << "125000";
    QTest::newRow("cancel to a free hour") << 6 << 8 << 12 << "" << 1 << 12 << "-125000";
    QTest::newRow("change keeping date and hour") << 3 << 8 << -1 << "" << 0 << 8 << "125000";
    QTest::newRow("change onto another row's hour") << 3 << 8 << 9 << belegt << 0 << 8 << "125000";
    QTest::newRow("change of a stored 24 keeps it") << 3 << 24 << -1 << "" << 0 << 24 << "125000";
    QTest::newRow("change from 8 to 24 refused") << 3 << 8 << 24 << stunde << 0 << 8 << "125000";
}

// Whatever the action, a date and hour hold one row; a refused save writes nothing and keeps the
// window on the entries.
void tst_messwerte::speichern()
{
    QFETCH(int, aktion);
    QFETCH(int, geladen);
    QFETCH(int, stunde);
    QFETCH(QString, meldung);
    QFETCH(int, zuwachs);
    QFETCH(int, ergebnisStunde);
    QFETCH(QString, wert7);
    Anlage a;
    a.definition(7, 1, 1, QStringLiteral("Temp"));
    QHash<int, qint64> zeile;
    for (int h : {8, 9, 24})
        zeile[h] = a.stunde(QStringLiteral("20240305"), h);
    const int vorher = a.anzahl();
    Messwerte *w = a.oeffnen(aktion, geladen >= 0 ? zeile.value(geladen) : 0);
    if (stunde >= 0)
        WindowFixture::tippen(w->txtStunde, QString::number(stunde), w->txtdatum);
    ScriptedDialogs &d = a.env.dialogs();
    if (!meldung.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, meldung);
    w->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(g().FehlerGlobal, meldung.isEmpty() ? 0 : 1);
    QCOMPARE(a.anzahl(), vorher + zuwachs);
    QCOMPARE(a.wert("select count(*) from MesswerteStunde group by Datum, Stunde order by 1 desc").toInt(), 1);
    QCOMPARE(a.wert("select Messwert7 from MesswerteStunde where Datum = '20240305' and Stunde = ?", {ergebnisStunde})
                 .toString(),
             wert7);
    if (meldung.isEmpty() && aktion != 6)
        QVERIFY(!a.wert("select DatumAenderung from MesswerteStunde where Datum = '20240305' and Stunde = ?",
                        {ergebnisStunde})
                     .toString()
                     .isEmpty());
}

void tst_messwerte::pruefen_data()
{
    using O = MeasuredValueStore::SaveResult::Outcome;
    QTest::addColumn<int>("aktion");
    QTest::addColumn<int>("eigene"); // the stored hour a change writes, -1 none
    QTest::addColumn<QString>("datum");
    QTest::addColumn<int>("stunde"); // -1: no hour given
    QTest::addColumn<bool>("lesbar");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("new, free hour") << 4 << -1 << "20240305" << 10 << true << int(O::Saved);
    QTest::newRow("new, hour taken") << 4 << -1 << "20240305" << 8 << true << int(O::SlotTaken);
    QTest::newRow("new, same hour on another day") << 4 << -1 << "20240306" << 8 << true << int(O::Saved);
    QTest::newRow("new without an hour, hour 0 taken") << 4 << -1 << "20240305" << -1 << true << int(O::SlotTaken);
    QTest::newRow("copy, hour taken") << 5 << -1 << "20240305" << 9 << true << int(O::SlotTaken);
    QTest::newRow("cancel, hour taken") << 6 << -1 << "20240305" << 9 << true << int(O::SlotTaken);
    QTest::newRow("change keeping its hour") << 3 << 8 << "20240305" << 8 << true << int(O::Saved);
    QTest::newRow("change onto another row's hour") << 3 << 8 << "20240305" << 9 << true << int(O::SlotTaken);
    QTest::newRow("table unreadable") << 4 << -1 << "20240305" << 10 << false << int(O::CheckFailed);
}

// The save's own check, apart from the window: one row per date and hour, the changed row's own
// excepted; a look-up that fails says so and writes nothing.
void tst_messwerte::pruefen()
{
    QFETCH(int, aktion);
    QFETCH(int, eigene);
    QFETCH(QString, datum);
    QFETCH(int, stunde);
    QFETCH(bool, lesbar);
    QFETCH(int, erwartet);
    Anlage a;
    QHash<int, qint64> zeile;
    for (int h : {0, 8, 9})
        zeile[h] = a.stunde(QStringLiteral("20240305"), h);
    MeasuredValueStore::SaveRequest r;
    r.aktion = aktion;
    r.lnummer = eigene >= 0 ? zeile.value(eigene) : 0;
    r.record.datum = datum;
    if (stunde >= 0)
        r.record.stunde = stunde;
    if (!lesbar)
        a.exec("alter table MesswerteStunde rename to Weg");
    const MeasuredValueStore::SaveResult e = MeasuredValueStore::checkSave(PlantDb::plantDatabase(), r);
    QCOMPARE(int(e.outcome), erwartet);
    QCOMPARE(bool(e.fehler), !lesbar);
    if (lesbar)
        QCOMPARE(a.anzahl(), 3);
}

// A cancelling record loads the stored values negated, an empty column as empty; date and hour
// as stored.
void tst_messwerte::ladenNegiertStorno()
{
    Anlage a;
    a.definition(7, 1, 1, QStringLiteral("Temp"));
    const qint64 k = a.stunde(QStringLiteral("20240229"), 23);
    a.exec("update MesswerteStunde set Messwert3 = -30000, Messwert4 = null where lnummer = ?", {k});
    Messwerte *w = a.oeffnen(JournalLink::Stornieren, k);
    QCOMPARE(w->txtdatum->value(), QStringLiteral("20240229"));
    QCOMPARE(w->txtStunde->value(), std::optional(Currency::fromInt(23)));
    QCOMPARE(w->txtMesswert[6]->value(), Currency::parse(u"-12,5"));
    QCOMPARE(w->txtMesswert[2]->value(), std::optional(Currency::fromInt(3)));
    QVERIFY(!w->txtMesswert[3]->value());
}

// When the look for an existing row fails, nothing is written and the failure is reported.
void tst_messwerte::pruefungFehlgeschlagen()
{
    Anlage a;
    Messwerte *w = a.oeffnen(JournalLink::Neu);
    a.exec("alter table MesswerteStunde rename to MesswerteAlt");
    ScriptedDialogs &d = a.env.dialogs();
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Beim Laden der Tabelle 'MesswerteStunde'"));
    w->cmdok->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    QCOMPARE(a.wert("select count(*) from MesswerteAlt").toInt(), 0);
}

// A value beyond the field's range, still being typed when OK is clicked, is refused with the
// field's message and stops the save.
void tst_messwerte::wertAusserhalb()
{
    Anlage a;
    a.definition(7, 1, 0, QStringLiteral("Temp"));
    Messwerte *w = a.oeffnen(JournalLink::Neu);
    w->txtMesswert[6]->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(w->txtMesswert[6], QStringLiteral("1000000000"));
    ScriptedDialogs &d = a.env.dialogs();
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Messwert muss"));
    w->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    QCOMPARE(a.anzahl(), 0);
    QCOMPARE(QApplication::focusWidget(), w->txtMesswert[6]);
}

// With Enter as Tab, Enter skips the rows that cannot be edited and ends on OK.
void tst_messwerte::enterFolge()
{
    Anlage a;
    g().EnterAlsTab = 1;
    a.definition(1, 0, 0, QStringLiteral("A"));
    a.definition(2, 0, 0, QStringLiteral("B"));
    a.definition(3, 1, 0, QStringLiteral("C"));
    a.definition(5, 1, 0, QStringLiteral("E"));
    Messwerte *w = a.oeffnen(JournalLink::Neu);
    const auto enter = [](QWidget *von) {
        von->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(von, Qt::Key_Return);
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    };
    QCOMPARE(enter(w->txtdatum), w->txtStunde);
    QCOMPARE(enter(w->txtStunde), w->txtMesswert[2]);
    QCOMPARE(enter(w->txtMesswert[2]), w->txtMesswert[4]);
    QCOMPARE(enter(w->txtMesswert[4]), w->cmdok);
    g().EnterAlsTab = 0;
}

QTEST_MAIN(tst_messwerte)
#include "tst_messwerte.moc"
