// The chart window on a real plant in a real work area: what it loads, the chart list, the
// period list, the six navigation buttons, the read-out under the pointer, the layout's limits
// and how a failing computation is reported.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "operations/grafik.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "support/windowfixture.h"
#include "ui/lookupcombo.h"
#include "ui/picturebox.h"
#include "ui/windowfactory.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// Builds the plant that the chart tests share: one unit, one measured value, four charts and
// twenty days of readings, then the main window. Each test creates its own instance, so a dropped
// table or a moved period does not reach the next test.
class Anlage : public WindowFixture
{
public:
    // The clock stands at 8 March 2024, three days after the last reading. A chart that ends on 5
    // March therefore takes its reference date from the data, not from today.
    Anlage() : WindowFixture({}, {.jetzt = QDateTime(QDate(2024, 3, 8), QTime(8, 30))})
    {

        exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv, faktor) "
             "values (90, 'm³', 'Kubikmeter', 1, 10000)");
        // The row is inserted by its number but referred to by its lnummer, so the key is read
        // back instead of being assumed. The measured value below is handled the same way.
        const QVariant einheit = wert("select lnummer from Einheiten where nummer = 90");
        // Number 3 pairs this value with the Messwert3 column that the readings below fill. The
        // single decimal place is what makes a reading come out as "5,0".
        exec("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, Einheit, Farbe, "
             "Summierung, Sollwert, Dezimalstellen, Nullwerteanzeigen, \"Punktgröße\", \"Strichstärke\") "
             "values (0, 1, 3, 'Gasmenge', 'Gas', ?, 255, 0, 0, 1, 0, 3, 1)",
             {einheit});
        const QVariant messwert = wert("select lnummer from Messwerte where nummer = 3");
        // The charts already in the database are switched off so that the rows added below decide
        // which chart loads first. Chart 0 still serves as the template, because grafik() copies
        // only its Wert columns and sets Aktiv itself.
        exec("update Grafiken set Aktiv = 0");
        grafik(5, 1, "Gas", 7, messwert);
        grafik(12, 1, "Temperatur", 5, messwert);
        // Inactive, and with the lowest number of the four. If the window ignored Aktiv it would
        // open with this chart instead of number 5.
        grafik(3, 0, "Alt", 7, messwert);
        // Its series names the built-in "not set" value only: no series loads.
        grafik(8, 1, "Fremd", 0, {});
        // One reading at noon on each of 20 days, 15 February to 5 March 2024.
        for (QDate d(2024, 2, 15); d <= QDate(2024, 3, 5); d = d.addDays(1))
            exec("insert into MesswerteStunde (Datum, Stunde, Messwert3) values (?, 12, ?)",
                 {d.toString("yyyyMMdd"), qint64(d.day()) * 10000});

        // The work area gets its size before a chart window is opened in it, because the layout
        // checks depend on the room available.
        buehne.haupt.resize(1400, 900);
        // Registration has to come before the first oeffnen(), which asks the factory for the
        // window by name.
        grafikFensterRegistrieren();
        zeigen();
    }
    // A derived destructor's body runs before the base class is torn down, so the chart window is
    // unloaded while the fixture's environment still exists.
    ~Anlage() override
    {
        WindowFactory::unload(QStringLiteral("grafik"));
        QCoreApplication::processEvents();
    }

    // A chart made from the built-in one, with its first measured value and a target line.
    void grafik(int nummer, int aktiv, const char *name, int perioden, const QVariant &messwert)
    {
        // The names Wert1 to Wert10 are joined once and put in for both %1 markers, so the
        // inserted and the selected columns stay in the same order.
        QStringList werte;
        for (int i = 1; i <= 10; ++i)
            werte << QStringLiteral("Wert%1").arg(i);
        const QString spalten = werte.join(',');
        exec(QStringLiteral("insert into Grafiken (Status, Aktiv, Nummer, Bezeichnung, Perioden, Periodenr, "
                            "%1) select 0, ?, ?, ?, ?, 999, %1 from Grafiken where Nummer = 0")
                 .arg(spalten),
             {aktiv, nummer, QString::fromUtf8(name), perioden});
        // An invalid variant, as passed for "Fremd", leaves the Wert1 copied from chart 0 in
        // place. With a valid key the first series points to that measured value and gets colour
        // 255.
        if (messwert.isValid())
            exec("update Grafiken set Wert1 = ?, FarbeMesswert1 = 255 where Nummer = ?", {messwert, nummer});
    }

    ::grafik *oeffnen()
    {
        // Inside this class the plain name grafik means the method above, so the window type needs
        // the leading colons. A failed open ends the run here, because the tests use the pointer
        // without checking it.
        auto *w = qobject_cast<::grafik *>(WindowFactory::open(QStringLiteral("grafik")));
        if (!w)
            qFatal("no chart window");
        // Events queued by opening are handled here, so the tests see the window after its pending
        // layout and paint work.
        QCoreApplication::processEvents();
        return w;
    }

    // Writes a date in the form the database and the chart use, for example 20240305.
    static QString tag(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }
};

// Must match the last day of the readings inserted by the fixture; the expected dates in
// navigation() are counted back from it.
const QDate Last(2024, 3, 5);

} // namespace

// Drives the chart window through real clicks and key strokes and then compares its public state.
// Slots ending in _data supply the rows for the test of the same name, which runs once for each
// row.
class tst_grafik : public QObject
{
    Q_OBJECT

private slots:
    void laedtDieErsteAktiveGrafik();
    void navigation_data();
    void navigation();
    void getippteTage_data();
    void getippteTage();
    void grafikwahl_data();
    void grafikwahl();
    void unbekannteGrafikMeldetUndBehaeltDieAlte();
    void ablesungUnterDemZeiger();
    void kleinerAlsDasMinimumUndMinimiert();
    void fehlerBeimRechnenWirdGemeldet();
    void escapeSchliesstUndMerktDenPlatz();
};

void tst_grafik::laedtDieErsteAktiveGrafik()
{
    Anlage a;
    ::grafik *w = a.oeffnen();
    QCOMPARE(w->windowTitle(), QStringLiteral("Grafik"));
    QVERIFY(TestEnvironment::activityLog().contains(QStringLiteral("Grafik")));
    // The number is padded to three places in the list text: "  5 Gas" here, " 12 Temperatur"
    // further down.
    QCOMPARE(w->cbografik->text(), QStringLiteral("  5 Gas"));
    // A period's index is not its number of days: 7 stands at index 1, while 5 stands at index 8
    // in grafikwahl_data().
    QCOMPARE(w->cbotage->currentIndex(), 1);
    QCOMPARE(w->chart.Tage, 7);
    QCOMPARE(w->chart.Bezugsdatum, QStringLiteral("20240305"));
    // Counts the days between the first and last reading, not the days with data: 15 February to 5
    // March 2024 is 14 + 5 = 19, as that February has 29 days, although 20 days hold a reading.
    QCOMPARE(w->TageGesamt, 19);
    QCOMPARE(w->cbotage->count(), 1003);
    QCOMPARE(w->cmdanfang->toolTip(), QStringLiteral("zur ersten Periode (ab 15.02.2024)"));
    QCOMPARE(w->cmdende->toolTip(), QStringLiteral("zur letzten Periode (bis 05.03.2024)"));
    QCOMPARE(w->cmdzurueck1->toolTip(), QStringLiteral("7 Tage zurück"));
    QCOMPARE(w->cmdvor1->toolTip(), QStringLiteral("7 Tage weiter"));
    QCOMPARE(w->cmdzurueck->toolTip(), QStringLiteral(" 1 Tag zurück"));
    QCOMPARE(w->cmdvor->toolTip(), QStringLiteral(" 1 Tag weiter"));
    // The series and its read-out element; the others are hidden.
    QCOMPARE(w->chart.LinienAnzahl(), 1);
    QVERIFY(w->geometrie.gezeichnet);
    QVERIFY(w->paninfokurzbezeichnung[0]->isVisible());
    QCOMPARE(w->paninfokurzbezeichnung[0]->text(), QStringLiteral("Gas"));
    QCOMPARE(w->paninfoeinheit[0]->text(), QStringLiteral("m³"));
    QVERIFY(!w->paninfokurzbezeichnung[1]->isVisible());
    // The legend's swatch is painted in the series' colour (255 is red).
    const QImage swatch = w->paninfofarbe[0]->grab().toImage();
    QCOMPARE(swatch.pixelColor(swatch.rect().center()), QColor(Qt::red));
    // The combo box is editable, so the focus rests on its inner line edit and not on the combo
    // box itself.
    QCOMPARE(QApplication::focusWidget(), w->cbografik->lineEdit());
    // The surface and the read-out panel follow the layout of the window's size.
    const GrafikLayout l = grafik::layoutBerechnen(w->aussenBreite(), w->aussenHoehe(), 550);
    // The layout is computed in twips, and 15 twips make one pixel here, hence the division before
    // comparing with widget geometry.
    QCOMPARE(w->picDiagramm->width(), qRound(l.picBreite / 15));
    QCOMPARE(w->cmdende->x(), qRound(l.knopfLeft[5] / 15));
}

void tst_grafik::navigation_data()
{
    QTest::addColumn<QStringList>("knoepfe");
    // The offset is the number of days the last day shown lies before the last reading. Offset 0
    // shows 28 February to 5 March; offset 13 shows 15 to 21 February.
    QTest::addColumn<int>("versatz");
    // 20 days of data, 7 shown: the earliest offset is 19 - 7 + 1 = 13.
    QTest::newRow("> at the end does nothing") << QStringList{"cmdvor"} << 0;
    QTest::newRow(">> at the end does nothing") << QStringList{"cmdvor1"} << 0;
    QTest::newRow("<") << QStringList{"cmdzurück"} << 1;
    QTest::newRow("<<") << QStringList{"cmdzurück1"} << 7;
    // Two steps would give 7 + 7 = 14, which is cut back to the earliest offset, 13.
    QTest::newRow("<< twice stops at the first day") << QStringList{"cmdzurück1", "cmdzurück1"} << 13;
    QTest::newRow("| <<") << QStringList{"cmdanfang"} << 13;
    QTest::newRow("< at the start does nothing") << QStringList{"cmdanfang", "cmdzurück"} << 13;
    QTest::newRow(">") << QStringList{"cmdanfang", "cmdvor"} << 12;
    QTest::newRow(">>") << QStringList{"cmdanfang", "cmdvor1"} << 6;
    // One day back and seven forward would give 1 - 7 = -6; the offset stops at 0.
    QTest::newRow(">> stops at the end") << QStringList{"cmdzurück", "cmdvor1"} << 0;
    QTest::newRow(">> |") << QStringList{"cmdzurück1", "cmdende"} << 0;
}

void tst_grafik::navigation()
{
    QFETCH(QStringList, knoepfe);
    QFETCH(int, versatz);
    Anlage a;
    ::grafik *w = a.oeffnen();
    for (const QString &k : knoepfe) {
        // The object names carry the umlaut ("cmdzurück") while the members are spelled
        // cmdzurueck, so the rows must use the former. A wrong name yields null and fails on the
        // next line.
        auto *b = w->findChild<QPushButton *>(k);
        QVERIFY(b);
        // Checked before every click, also at either end of the data: a button that has nowhere to
        // go stays enabled, and its click leaves the offset alone.
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The date checked next follows from this offset: with 0 it is 5 March less 7 days, 27
    // February, and with 13 it is 14 February.
    QCOMPARE(w->chart.Versatz, versatz);
    // The drawing ends its walk one day before the first day shown.
    QCOMPARE(w->chart.Arbeitsdatum, Anlage::tag(Last.addDays(-versatz - 7)));
}

void tst_grafik::getippteTage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tage");
    QTest::newRow("a number") << "14" << 14;
    // Text that is no number restores the previous period, so the box has to read 7 again and not
    // "abc".
    QTest::newRow("not a number keeps the period") << "abc" << 7;
    QTest::newRow("above 999") << "5000" << 999;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("negative") << "-3" << 1;
    // A half goes to the even neighbour, so 2.5 becomes 2 and not 3.
    QTest::newRow("a half rounds to even") << "2.5" << 2;
}

void tst_grafik::getippteTage()
{
    QFETCH(QString, text);
    QFETCH(int, tage);
    Anlage a;
    ::grafik *w = a.oeffnen();
    w->cbotage->setFocus();
    QCoreApplication::processEvents();
    // Selecting the old text first makes the typed keys replace it; otherwise "14" would be mixed
    // with the "7" already there.
    w->cbotage->lineEdit()->selectAll();
    QTest::keyClicks(w->cbotage->lineEdit(), text);
    QTest::keyClick(w->cbotage->lineEdit(), Qt::Key_Return);
    QCOMPARE(w->chart.Tage, tage);
    // The box must show the period actually used, so "5000" turns into "999" and "-3" into "1".
    QCOMPARE(w->cbotage->currentText(), QString::number(tage));
    QCOMPARE(w->cmdzurueck1->toolTip(), QString::number(tage) + QStringLiteral(" Tage zurück"));
    // The grid has the slots of the period drawn.
    QCOMPARE(w->chart.Zeitpunkte.size(), tage * 24 + 1);
}

void tst_grafik::grafikwahl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("liste");
    QTest::addColumn<int>("tage");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("linien");
    QTest::newRow("by its exact name") << "Temperatur"
                                       << " 12 Temperatur" << 5 << 8 << 1;
    QTest::newRow("by its number") << "12"
                                   << " 12 Temperatur" << 5 << 8 << 1;
    // This chart was stored with 0 periods, and the window falls back to 7 days, which is index 1
    // in the list.
    QTest::newRow("no period offered: 7, and no series") << "Fremd"
                                                         << "  8 Fremd" << 7 << 1 << 0;
}

void tst_grafik::grafikwahl()
{
    QFETCH(QString, text);
    QFETCH(QString, liste);
    QFETCH(int, tage);
    QFETCH(int, index);
    QFETCH(int, linien);
    Anlage a;
    ::grafik *w = a.oeffnen();
    // The text is typed as a user would, with the period list as the field to go to next, since
    // the choice takes effect on leaving the chart field.
    Anlage::tippen(w->cbografik, text, w->cbotage);
    QCOMPARE(w->cbografik->text(), liste);
    QCOMPARE(w->chart.Tage, tage);
    QCOMPARE(w->cbotage->currentIndex(), index);
    QCOMPARE(w->chart.LinienAnzahl(), linien);
    QCOMPARE(w->paninfokurzbezeichnung[0]->isVisible(), linien > 0);
    // Still usable: the chart is drawn and the pointer reads it.
    QVERIFY(w->geometrie.gezeichnet);
    // The handler is called directly with twips, halfway across the surface. Even a chart without
    // a series has to give a date there.
    w->picDiagramm_MouseMove(w->picDiagramm->breite() / 2, 1000);
    QVERIFY(!w->paninfodatum->text().isEmpty());
}

void tst_grafik::unbekannteGrafikMeldetUndBehaeltDieAlte()
{
    Anlage a;
    ::grafik *w = a.oeffnen();
    // Kept to prove that the refused entry does not replace the key of the chart on display.
    const QString tag = w->cbografik->tag();
    // The answer has to be queued before the typing, because the message appears while the field
    // is being left.
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die eingegebene Grafik ist nicht vorhanden.\n\n"
                                                                      "Bitte wählen Sie eine Grafik aus der Liste."));
    Anlage::tippen(w->cbografik, QStringLiteral("Nichts"), w->cbotage);
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(a.env.dialogs().shown().last().title, MessageTitle(1));
    // The flag is set once the message has been shown, and the focus is back in the chart field.
    // The second attempt to leave, below, must then add no further message.
    QCOMPARE(w->GrafikFehler, 1);
    QCOMPARE(w->cbografik->tag(), tag);
    QCOMPARE(w->chart.LinienAnzahl(), 1);
    QCOMPARE(QApplication::focusWidget(), w->cbografik->lineEdit());
    // Leaving once more after the message passes without a second one.
    w->cbotage->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().shown().size(), 1);
}

void tst_grafik::ablesungUnterDemZeiger()
{
    Anlage a;
    ::grafik *w = a.oeffnen();
    const ChartGeometrie &g = w->geometrie;
    // Noon of the last day: the pointer on the point drawn there.
    const double x = ChartDrawing::x(g, 7, 13) - 1;
    // The height is that of the value 5 on the first scale, the reading of 5 March. Together with
    // x, taken for the seventh day shown and slot 13, it puts the pointer on the noon point.
    const double y = ChartDrawing::y(w->picDiagramm->pictureHeightTwips(), g, 5, w->chart.Skalen[1].Maximum);
    const QPoint p = w->picDiagramm->pixel(x, y);
    QTest::mouseMove(w->picDiagramm, p);
    QCoreApplication::processEvents();
    const double px = w->picDiagramm->twipsProPixel();
    // The cross lines are compared with the pixel position converted back to twips, not with x and
    // y, because the pointer can only stand on whole pixels.
    QCOMPARE(w->picDiagramm->overlay(1).x1(), p.x() * px);
    QCOMPARE(w->picDiagramm->overlay(0).y1(), p.y() * px);
    QCOMPARE(w->picDiagramm->overlay(0).x2(), w->picDiagramm->breite());
    QCOMPARE(w->paninfodatum->text(), QStringLiteral("05.03.2024"));
    QCOMPARE(w->paninfozeit->text(), QStringLiteral("12 Uhr"));
    // The reading of 5 March was stored as 5 * 10000 = 50000 and is read out as 5,0.
    QCOMPARE(w->paninfowert[0]->text(), QStringLiteral("5,0"));
    QVERIFY(w->paninfowert[0]->font().bold());
    QCOMPARE(w->picDiagramm->cursor().shape(), Qt::ArrowCursor);
    // Left of the plot: cleared, the cross again.
    QTest::mouseMove(w->picDiagramm, QPoint(2, p.y()));
    QCOMPARE(w->paninfodatum->text(), QString());
    QCOMPARE(w->paninfowert[0]->text(), QString());
    QCOMPARE(w->picDiagramm->cursor().shape(), Qt::CrossCursor);
}

void tst_grafik::kleinerAlsDasMinimumUndMinimiert()
{
    Anlage a;
    ::grafik *w = a.oeffnen();
    // The window sits in a frame of the work area. Resizing has to go through that frame, as it
    // does when a user drags the border.
    auto *rahmen = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    QVERIFY(rahmen);
    rahmen->resize(50, 50);
    QCoreApplication::processEvents();
    QVERIFY(w->aussenBreite() >= grafik::MinBreite);
    QVERIFY(w->aussenHoehe() >= grafik::MinHoehe);
    QVERIFY(w->picDiagramm->height() > 0);
    QVERIFY(w->cmdende->geometry().right() <= w->width());
    // The geometry is remembered before minimising, since a layout computed from the size of a
    // minimised frame would squeeze the surface.
    const QRect vorher = w->picDiagramm->geometry();
    rahmen->showMinimized();
    QCoreApplication::processEvents();
    // Called explicitly so that the check does not depend on whether minimising sends a resize.
    w->Form_Resize();
    QCOMPARE(w->picDiagramm->geometry(), vorher);
    rahmen->showNormal();
}

void tst_grafik::fehlerBeimRechnenWirdGemeldet()
{
    Anlage a;
    ::grafik *w = a.oeffnen();
    // The table goes only after the window has drawn once, so the failure strikes the next
    // computation and there is a good state to fall back on.
    a.exec("drop table MesswerteStunde");
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Grafik konnte nicht angezeigt werden."));
    QTest::mouseClick(w->cmdzurueck, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(a.env.dialogs().shown().last().title, MessageTitle(2));
    // An override cursor left behind by the failed computation would stay over the whole
    // application.
    QVERIFY(!QGuiApplication::overrideCursor());
    // The period stays the one computed and drawn.
    QCOMPARE(w->chart.Versatz, 0);
    // Seven days of 24 hourly slots and one more make 169, the grid of the period drawn before the
    // failure.
    QCOMPARE(w->chart.Zeitpunkte.size(), 7 * 24 + 1);
    // The pointer must still be able to read the old chart after the failure; the call only has to
    // return.
    w->picDiagramm_MouseMove(w->picDiagramm->breite() / 2, 1000);
}

void tst_grafik::escapeSchliesstUndMerktDenPlatz()
{
    Anlage a;
    ::grafik *w = a.oeffnen();
    // The guarded pointer turns null if closing deletes the window, so the check below accepts
    // both a deleted and a merely hidden window without touching freed memory.
    QPointer<::grafik> p(w);
    w->cbotage->setFocus();
    QCoreApplication::processEvents();
    // The key goes to the period list and not to the window, so Escape has to work while a field
    // holds the focus.
    QTest::keyClick(w->cbotage, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(!p || !p->isVisible());
    // A stored width is enough to show that closing wrote the window's place to the settings.
    QVERIFY(!SettingsStore::instance().getText(QStringLiteral("grafik_Settings"), QStringLiteral("Width")).isEmpty());
}

QTEST_MAIN(tst_grafik)
#include "tst_grafik.moc"
