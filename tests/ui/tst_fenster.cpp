// Window places, sort columns, report choosers, grid layouts, the window checks and windows
// opened by name.
#include "common/texte.h"
#include "common/upcalls.h"
#include "ui/keyboardconventions.h"
#include "ui/reportauswahl.h"
#include "ui/windowfactory.h"
#include "ui/windows.h"

#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Makes an empty file, or empties one that is there. The folder must exist, since opening a file
// for writing creates no folders. QVERIFY returns from this helper alone: a failure is recorded,
// but the calling test goes on.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// A window with a report chooser and a print button, as the report windows have them.
struct ReportWindow
{
    // Parent and owner of the chooser and the button, so the two raw pointers below are valid as
    // long as this struct lives and need no delete.
    QWidget frm;
    QComboBox *chooser;
    QPushButton *cmdLL;
    explicit ReportWindow(const QString &name)
    {
        frm.setObjectName(name);
        chooser = new QComboBox(&frm);
        // The tests hand only frm to the report functions, so the children have to be told apart
        // by these object names. Renaming one here cuts the link to the chooser or the button.
        chooser->setObjectName("cboLLFilter");
        cmdLL = new QPushButton(&frm);
        cmdLL->setObjectName("cmdLL");
    }
};

// Names the fields of a model's columns as the grids do (the header's user role).
static void felder(QStandardItemModel &model, const QStringList &namen)
{
    // The field goes into the user role and the same text into the caption. A test can then change
    // the caption alone, say to "Summe", while the field stays "Betrag". The model needs at least
    // as many columns as there are names, because setHeaderData refuses a section outside the
    // model.
    for (int c = 0; c < namen.size(); ++c) {
        model.setHeaderData(c, Qt::Horizontal, namen[c], Qt::UserRole);
        model.setHeaderData(c, Qt::Horizontal, namen[c]);
    }
}

// Qt Test runs init and cleanup around each test and each data row, so every row gets a main
// window and an environment of its own. A slot ending in _data fills the table from which the test
// of the same name fetches its row.
class tst_fenster : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;
    // This pointer and the two below it point into the fixture held by f. They are set in init and
    // must not be used once cleanup has reset f.
    TestEnvironment *env = nullptr;
    QMainWindow *main = nullptr;
    QMdiArea *area = nullptr;

    // Puts a new widget into the MDI area and shows it. The size is given to the sub window, that
    // is the frame with its title bar, so the geometries expected in the tests are those of
    // frames. An empty title becomes the object name, which matters where windows are compared by
    // title. The area owns the sub window, and that owns the widget.
    QWidget *child(const QString &name, const QSize &size = QSize(300, 200), const QString &title = {})
    {
        auto *w = new QWidget;
        w->setObjectName(name);
        w->setWindowTitle(title.isEmpty() ? name : title);
        QMdiSubWindow *sub = area->addSubWindow(w);
        sub->resize(size);
        sub->show();
        return w;
    }

private slots:
    void init()
    {
        WindowFixture::Options o = WindowFixture::schlicht();
        o.vorlage.clear();
        f = std::make_unique<WindowFixture>(QStringList(), o);
        env = &f->env;
        main = &f->buehne.haupt;
        area = f->buehne.flaeche;
        // The tests of the main window use the settings section "Mdi0_Settings", which is spelled
        // in a different case from this name.
        main->setObjectName("MDI0");
        main->resize(1200, 900);
        f->zeigen();
        // Two different title texts let the tests see which of the titles a message box was given.
        g().MeldungTitel2 = QStringLiteral("Titel2");
        g().MeldungTitel7 = QStringLiteral("Titel7");
    }
    // Runs after a failed test too, which is why the width override is taken back here and not at
    // the end of the tests that set it: it outlives the fixture and would steer the placing of
    // windows in the next test. The windows are closed while the fixture still exists, and then
    // the fixture goes.
    void cleanup()
    {
        Windows::setScreenWidthOverride(std::nullopt);
        f->buehne.schliessen();
        f.reset();
    }

    // Enter presses the focused button of the window the key reaches, also while another window
    // has the activation (a key sent by another program, or a window system without one), and
    // presses it once: the parents the key travels up to do not press it again.
    void enterImNichtAktivenFenster()
    {
        KeyboardConventions::install();
        QWidget erstes, zweites;
        auto *knopf = new QPushButton(QStringLiteral("OK"), &erstes);
        new QPushButton(QStringLiteral("Andere"), &zweites);
        int gedrueckt = 0;
        connect(knopf, &QPushButton::clicked, [&] { ++gedrueckt; });
        erstes.show();
        zweites.show();
        // The window remembers this button as its focus widget even after the other window becomes
        // active.
        knopf->setFocus();
        zweites.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&zweites));
        // Makes sure of the starting position: the first window still names the button as its
        // focus widget, yet the button does not have the keyboard focus. Without this the key
        // press below would test the ordinary case.
        QCOMPARE(erstes.focusWidget(), knopf);
        QVERIFY(!knopf->hasFocus());
        QTest::keyClick(knopf, Qt::Key_Return);
        // Exactly one click: 0 would mean the inactive window ignored the key, 2 that a parent
        // pressed the button again.
        QCOMPARE(gedrueckt, 1);
    }

    // The expected text is the part after the program title. The row names give the case; in all
    // four the ending of the file name is cut off.
    void titelzeile_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<qint64>("nr");
        QTest::addColumn<QString>("expected");
        // The ending .0000 selects the wording for the template file. The user is left out here
        // although Anna is signed on with number 3.
        QTest::newRow("template") << "Stammdaten allgemein.0000"
                                  << "Anna" << qint64(3) << ", Stammdatenbetrieb: Stammdaten allgemein";
        QTest::newRow("plant with user") << "Hof.0001"
                                         << "Anna" << qint64(3) << ", Betrieb: Hof, Benutzer: Anna";
        // The name "-1" suppresses the user part even with a valid number; in the next row the
        // number 0 does so even with a valid name.
        QTest::newRow("no user accounts") << "Hof.0001"
                                          << "-1" << qint64(3) << ", Betrieb: Hof";
        QTest::newRow("nobody signed on") << "Hof.0001"
                                          << "Anna" << qint64(0) << ", Betrieb: Hof";
    }
    void titelzeile()
    {
        QFETCH(QString, datei);
        QFETCH(QString, benutzer);
        QFETCH(qint64, nr);
        QFETCH(QString, expected);
        g().Betriebsdatei = datei;
        g().BenutzerName = benutzer;
        g().BenutzerNr = nr;
        // The call returns the title and also sets it on the main window, so this comparison has
        // to come before the next one, which reads the window.
        QCOMPARE(TitelzeileSetzen(), g().ProgramTitle + expected);
        QCOMPARE(main->windowTitle(), g().ProgramTitle + expected);
    }

    void fensterstatusLadenByScreenWidth_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("mitGroesse");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("mainMaximised");
        // Here nothing is stored, so the result depends on the screen width and the size flag
        // alone. At 800 the window goes to the corner, and flag 1 gives it a fixed size while flag
        // 0 leaves it 300 by 200. At 1024 it stays where the test put it and the main window is
        // maximised. At 1280 it goes to the default place (24, 24) and keeps its size even with
        // flag 1.
        QTest::newRow("800, with size") << 800 << 1 << QRect(0, 0, 983, 557) << false;
        QTest::newRow("800, position only") << 800 << 0 << QRect(0, 0, 300, 200) << false;
        QTest::newRow("1024: unchanged") << 1024 << 1 << QRect(100, 90, 300, 200) << true;
        QTest::newRow("1280: defaults") << 1280 << 1 << QRect(24, 24, 300, 200) << false;
    }
    void fensterstatusLadenByScreenWidth()
    {
        QFETCH(int, screen);
        QFETCH(int, mitGroesse);
        QFETCH(QRect, expected);
        QFETCH(bool, mainMaximised);
        // Stands in for the width of the real screen, so that the row runs the same way on every
        // machine.
        Windows::setScreenWidthOverride(screen);
        QWidget *w = child("kunden");
        // A starting place that neither the corner nor the default place equals, so that
        // "unchanged" in the 1024 row can be told from a window that was moved.
        Windows::frameOf(w)->move(100, 90);
        FensterstatusLaden(w, mitGroesse, 0);
        QCOMPARE(Windows::frameOf(w)->geometry(), expected);
        QCOMPARE(main->isMaximized(), mainMaximised);
    }

    // Saves a place and a size and reads them back, first without and then with the size. It runs
    // at 1920 because 800 and 1024 have a treatment of their own.
    void fensterstatusRoundTrip()
    {
        Windows::setScreenWidthOverride(1920);
        QWidget *w = child("kunden");
        Windows::frameOf(w)->setGeometry(50, 60, 400, 300);
        FensterstatusSpeichern(w, 0);
        // The section is the window's object name followed by "_Settings", and numbers are kept as
        // text.
        QCOMPARE(SettingsStore::instance().getText("kunden_Settings", "Left"), QStringLiteral("50"));
        // Moves and shrinks the window, so that loading has something to bring back. Flag 0
        // restores the position and leaves the 200 by 100 set here; flag 1 restores the 400 by 300
        // as well.
        Windows::frameOf(w)->setGeometry(0, 0, 200, 100);
        FensterstatusLaden(w, 0, 0);
        QCOMPARE(Windows::frameOf(w)->geometry(), QRect(50, 60, 200, 100));
        FensterstatusLaden(w, 1, 0);
        QCOMPARE(Windows::frameOf(w)->geometry(), QRect(50, 60, 400, 300));
    }

    // Saving a minimised window writes no key at all. Otherwise the place of the minimised bar
    // would replace the one the user gave the window.
    void fensterstatusMinimisedSavesNothing()
    {
        QWidget *w = child("kunden");
        Windows::frameOf(w)->showMinimized();
        FensterstatusSpeichern(w, 0);
        QVERIFY(SettingsStore::instance().keys("kunden_Settings").isEmpty());
    }

    void fensterstatusBadStoredValues_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QPoint>("expected");
        // Neither "abc" nor an empty text is a number, so both coordinates fall back to 24.
        QTest::newRow("not numbers: defaults") << "abc"
                                               << "" << QPoint(24, 24);
        // The negative x is a marker and not a position: where the window ends up depends on the
        // width of the area, so the test checks limits instead of a fixed point.
        QTest::newRow("off the area: pulled in") << "99999"
                                                 << "-500" << QPoint(-1, 0); // x checked below
    }
    void fensterstatusBadStoredValues()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QPoint, expected);
        Windows::setScreenWidthOverride(1920);
        SettingsStore::instance().save("kunden_Settings", "Left", left);
        SettingsStore::instance().save("kunden_Settings", "Top", top);
        QWidget *w = child("kunden");
        FensterstatusLaden(w, 0, 0);
        const QRect r = Windows::frameOf(w)->geometry();
        if (expected.x() >= 0) {
            QCOMPARE(r.topLeft(), expected);
        } else {
            QCOMPARE(r.y(), 0);
            // QRect::right() is the last pixel inside the rectangle, so "less than the width"
            // means the frame lies wholly within the area. Together with the next check it shows
            // that 99999 was pulled in from the right without pushing the window out on the left.
            QVERIFY(r.right() < area->viewport()->width());
            QVERIFY(r.x() >= 0);
        }
    }

    // Of these states only "0" leads to a normal window. A missing or unreadable state is treated
    // like "2".
    void fensterstatusMainWindow_data()
    {
        QTest::addColumn<QString>("state"); // "" = nothing stored
        QTest::addColumn<bool>("maximised");
        QTest::newRow("nothing stored: maximised") << "" << true;
        QTest::newRow("2: maximised") << "2" << true;
        QTest::newRow("0: normal at its place") << "0" << false;
        QTest::newRow("garbage: maximised") << "x" << true;
    }
    void fensterstatusMainWindow()
    {
        QFETCH(QString, state);
        QFETCH(bool, maximised);
        Windows::setScreenWidthOverride(1920);
        SettingsStore &s = SettingsStore::instance();
        // For the empty state nothing is written, so the keys are really absent and not merely
        // empty.
        if (!state.isEmpty()) {
            s.save("Mdi0_Settings", "WindowStateSettings", state);
            s.save("Mdi0_Settings", "Width", "640");
            s.save("Mdi0_Settings", "Height", "480");
        }
        FensterstatusLaden(main, 0, 1);
        QCOMPARE(main->isMaximized(), maximised);
        if (!maximised)
            QCOMPARE(main->size(), QSize(640, 480));
        // Saving writes the state the window now has. The rows that began with nothing or with "x"
        // therefore end with a stored "2".
        FensterstatusSpeichern(main, 1);
        QCOMPARE(s.getText("Mdi0_Settings", "WindowStateSettings"),
                 maximised ? QStringLiteral("2") : QStringLiteral("0"));
    }

    // A main window stored as maximised covers the work area itself: a window system that does
    // not act on the request to maximise (none, or one that is still starting) leaves it at the
    // size it had.
    void fensterstatusMainWindowCoversTheWorkArea()
    {
        Windows::setScreenWidthOverride(1920);
        SettingsStore &s = SettingsStore::instance();
        s.save("Mdi0_Settings", "WindowStateSettings", "2");
        s.save("Mdi0_Settings", "Width", "640");
        s.save("Mdi0_Settings", "Height", "480");
        // Hidden, the window only notes the request, as such a window system does.
        main->hide();
        // A size that is neither the stored 640 by 480 nor a result of loading, so that the
        // comparison below shows the geometry was set by the call.
        main->setGeometry(0, 0, 1024, 768);
        FensterstatusLaden(main, 0, 1);
        QVERIFY(main->windowState() & Qt::WindowMaximized);
        // The expected rectangle is the work area of the real screen. The override of 1920 steers
        // the choice by width but does not change this geometry.
        QCOMPARE(main->geometry(), main->screen()->availableGeometry());
    }

    // A window placed beside its neighbour keeps to the work area: too wide for the room beside
    // it, it gives up width down to what its contents need, and only then moves over the
    // neighbour; it never stands past the right edge.
    void danebenStellen_data()
    {
        // The neighbour covers x 0 to 199 and the window starts at 201, which leaves 1000 - 201 =
        // 799 pixels. A width of 500 fits. A width of 900 with a minimum of 600 shrinks to 799.
        // With a minimum of 850 it shrinks to 850 and starts at 1000 - 850 = 150, over the
        // neighbour. The top comes from the neighbour and the height stays 200.
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("mindestens");
        QTest::addColumn<QRect>("erwartet"); // in a work area of 1000 pixels beside a 200 wide neighbour
        QTest::newRow("room enough") << 500 << 100 << QRect(201, 10, 500, 200);
        QTest::newRow("narrowed to the room") << 900 << 600 << QRect(201, 10, 799, 200);
        QTest::newRow("over the neighbour") << 900 << 850 << QRect(150, 10, 850, 200);
    }
    void danebenStellen()
    {
        QFETCH(int, breite);
        QFETCH(int, mindestens);
        QFETCH(QRect, erwartet);
        // The difference between the main window and the viewport is kept and the rest set to
        // 1000, so frames and bars of any width cancel out. The viewport follows only when the
        // events have been processed; the check after that guards the numbers in the table.
        main->resize(main->width() - area->viewport()->width() + 1000, main->height());
        QCoreApplication::processEvents();
        QCOMPARE(area->viewport()->width(), 1000);
        QWidget *w = child("neben", QSize(breite, 200));
        Windows::frameOf(w)->setMinimumWidth(mindestens);
        Windows::placeBeside(w, QRect(0, 10, 200, 300));
        QCOMPARE(Windows::frameOf(w)->geometry(), erwartet);
    }

    // The new window goes 24 pixels right of and below "artikel" at (48, 100), which gives (72,
    // 124). The texts window at (500, 500) and the window that already bears the title "neu" at
    // (400, 400) stand further out and would show in the result if they were counted.
    void fensterPositionierenCascades()
    {
        QWidget *a = child("kunden");
        Windows::frameOf(a)->move(24, 24);
        QWidget *b = child("artikel");
        Windows::frameOf(b)->move(48, 100);
        QWidget *texts = child("frmtexte");
        Windows::frameOf(texts)->move(500, 500);
        QWidget *same = child("zweites", QSize(300, 200), "neu");
        Windows::frameOf(same)->move(400, 400);
        QWidget *fresh = child("neu");
        FensterPositionieren(fresh);
        QCOMPARE(Windows::frameOf(fresh)->pos(), QPoint(72, 124));
    }

    // A window is not counted against itself: although it stands at (300, 300), the first one goes
    // to (24, 24). The second is only 10 pixels smaller than the area each way, so any cascaded
    // place would push it over the edge, and it goes to the corner instead.
    void fensterPositionierenFirstAndTooLarge()
    {
        QWidget *first = child("kunden");
        Windows::frameOf(first)->move(300, 300);
        FensterPositionieren(first);
        QCOMPARE(Windows::frameOf(first)->pos(), QPoint(24, 24));
        const QSize big = area->viewport()->size();
        QWidget *large = child("gross", QSize(big.width() - 10, big.height() - 10));
        FensterPositionieren(large);
        QCOMPARE(Windows::frameOf(large)->pos(), QPoint(0, 0));
    }

    void formZentrieren()
    {
        const auto vorher = upcalls().mainWindow;
        // Without a main window the dialog is centred on the whole screen, not on the work area,
        // as the expected point is taken from the screen's full geometry.
        upcalls().mainWindow = [] { return nullptr; };
        QWidget dialog;
        dialog.resize(200, 100);
        FormZentrieren(&dialog);
        const QRect screen = dialog.screen()->geometry();
        QCOMPARE(dialog.pos(),
                 QPoint(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 100) / 2));

        // Once the main window shows, on the main window wherever it stands.
        QWidget haupt;
        haupt.setGeometry(40, 30, 600, 400);
        haupt.show();
        upcalls().mainWindow = [&haupt] { return &haupt; };
        FormZentrieren(&dialog);
        // Half of the dialog's 200 by 100 is added to its corner, which gives its centre. This is
        // compared with the centre of the main window including its frame.
        QCOMPARE(dialog.pos() + QPoint(100, 50), haupt.frameGeometry().center());
        upcalls().mainWindow = vorher;
    }

    // The second argument of the load is the order to use when nothing is stored. A saved order
    // comes back word for word, with its DESC, from the section "Grd_Sortierung" under the name of
    // the list.
    void sortierung()
    {
        QCOMPARE(SortierungLaden("Einheiten", "Nummer"), QStringLiteral("Nummer"));
        SortierungSpeichern("Einheiten", "Bezeichnung DESC");
        QCOMPARE(SortierungLaden("Einheiten", "Nummer"), QStringLiteral("Bezeichnung DESC"));
        QCOMPARE(SettingsStore::instance().getText("Grd_Sortierung", "Einheiten"), QStringLiteral("Bezeichnung DESC"));
    }

    void andereFensterOffen()
    {
        QWidget *texts = child("frmtexte");
        texts->parentWidget()->hide();
        // The texts window does not count as another window, in either mode.
        QVERIFY(!AndereFensterOffen(0));
        QVERIFY(!AndereFensterOffen(1));
        QWidget *journal = child("vorgänge");
        journal->parentWidget()->hide(); // hidden windows count
        // With 1 the question is answered silently, and with 0 a message is shown as well. That is
        // why the message is announced only after this call and just before the one with 0.
        QVERIFY(AndereFensterOffen(1));
        env->dialogs().expectMessage(Dialogs::Answer::Ok, "Diese Funktion können Sie nur aufrufen, wenn alle anderen "
                                                          "Fenster geschlossen sind.");
        QVERIFY(AndereFensterOffen(0));
        QCOMPARE(env->dialogs().shown().first().title, QStringLiteral("Titel2"));
    }

    void fensterZuerstSchliessen()
    {
        child("stammEinheiten");
        // No window of that name is open, so the answer is false and no message appears.
        QVERIFY(!FensterZuerstSchliessen("kunden", "Adressen"));
        // The name is compared without outer blanks and without regard to case, and a part of it
        // is enough: " STAMM" finds "stammEinheiten". A title of blanks keeps the message away,
        // but the answer is still true.
        QVERIFY(FensterZuerstSchliessen(" STAMM", "  "));
        env->dialogs().expectMessage(Dialogs::Answer::Ok, "Schließen Sie zuerst das Fenster 'Einheiten'.");
        QVERIFY(FensterZuerstSchliessen("stammeinheiten", " Einheiten "));
    }

    void textMarkieren()
    {
        QLineEdit edit("12,50");
        TextMarkieren(&edit);
        QCOMPARE(edit.selectedText(), QStringLiteral("12,50"));
        QPushButton button("x");
        TextMarkieren(&button); // not an input field: left alone
        // A null pointer is accepted. Nothing is compared after these two calls; the test is that
        // they return.
        TextMarkieren(nullptr);
    }

    // --- Report chooser ------------------------------------------------------------------
    void reportAuswahl_data()
    {
        QTest::addColumn<QString>("remembered"); // "" = nothing stored
        QTest::addColumn<QString>("lblFilter");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("selected");
        // The order matters: reports from the program's folder come first, then those from the
        // user's own folder, marked with "*** ".
        const QStringList both = {"Vorgänge_Rechnung", "Vorgänge_Rechnung_kurz", "*** Vorgänge_Rechnung_eigen"};
        QTest::newRow("nothing stored: first") << ""
                                               << "" << both << "Vorgänge_Rechnung";
        QTest::newRow("stored own report, prefix included") << "*** Vorgänge_Rechnung_eigen"
                                                            << "" << both << "*** Vorgänge_Rechnung_eigen";
        // The mark is part of the stored name. Without it the text equals no entry, and the choice
        // falls back to the first one.
        QTest::newRow("stored without prefix: first") << "Vorgänge_Rechnung_eigen"
                                                      << "" << both << "Vorgänge_Rechnung";
        // The label filter adds the .lbl file, and its entry stands before the list reports. With
        // nothing stored it is therefore the one selected.
        QTest::newRow("labels too") << ""
                                    << "Etikett"
                                    << QStringList{"Etikett_Rechnung", "Vorgänge_Rechnung", "Vorgänge_Rechnung_kurz",
                                                   "*** Vorgänge_Rechnung_eigen"}
                                    << "Etikett_Rechnung";
    }
    void reportAuswahl()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, lblFilter);
        QFETCH(QStringList, entries);
        QFETCH(QString, selected);
        const QString reporte = QDir(env->programDir()).filePath("Reporte");
        const QString eigene = env->tempPath("Eigene Reporte");
        QDir().mkpath(reporte);
        QDir().mkpath(eigene);
        // Only two of these files are expected in the list without labels. The name in lower case
        // and the .txt file must not appear, and the file ending in .LST must not add a second
        // entry.
        for (const char *f : {"Vorgänge_Rechnung.lst", "Vorgänge_Rechnung_kurz.lst", "vorgänge_rechnung_klein.lst",
                              "Vorgänge_Rechnung.LST", "Etikett_Rechnung.lbl", "Vorgänge_Rechnung.txt"})
            touch(QDir(reporte).filePath(QString::fromUtf8(f)));
        touch(QDir(eigene).filePath("Vorgänge_Rechnung_eigen.lst"));
        g().Auswertungspfad = eigene + "/";
        ReportWindow w("AusKunden");
        // Has to come before the filling, which reads the remembered choice while it selects an
        // entry.
        if (!remembered.isEmpty())
            ReportEinstellungSpeichern(&w.frm, remembered, 0);
        int index = 0;
        ReportAuswahlFuellen(&w.frm, "Vorgänge_Rechnung", lblFilter, index);
        QStringList got;
        for (int i = 0; i < w.chooser->count(); ++i)
            got << w.chooser->itemText(i);
        QCOMPARE(got, entries);
        QCOMPARE(w.chooser->currentText(), selected);
        QVERIFY(w.cmdLL->isEnabled());
        // The index is passed by reference; for a chooser without a number in its name it stays as
        // it was.
        QCOMPARE(index, 0);
    }

    // The choice is kept in "LL_Auswertung" under the window's object name plus "_LL", so the
    // second window still gets its default. With the flag set to 1, saving leaves the stored value
    // alone and loading returns an empty text, not even the default.
    void reportEinstellungPerWindowAndSkipFlag()
    {
        QWidget kunden;
        kunden.setObjectName("AusKunden");
        QWidget artikel;
        artikel.setObjectName("AusArtikel");
        ReportEinstellungSpeichern(&kunden, "*** Eigene Liste", 0);
        ReportEinstellungSpeichern(&kunden, "Übergangen", 1);
        QCOMPARE(SettingsStore::instance().getText("LL_Auswertung", "AusKunden_LL"),
                 QStringLiteral("*** Eigene Liste"));
        QCOMPARE(ReportEinstellungLaden(&kunden, "Vorgabe", 0), QStringLiteral("*** Eigene Liste"));
        QCOMPARE(ReportEinstellungLaden(&kunden, "Vorgabe", 1), QString());
        QCOMPARE(ReportEinstellungLaden(&artikel, "Vorgabe", 0), QStringLiteral("Vorgabe"));
    }

    void reportAuswahlNoTemplate()
    {
        g().Auswertungspfad.clear(); // no own folder: never the root of the file system
        QWidget frm;
        frm.setObjectName("AusArtikel");
        auto *chooser = new QComboBox(&frm);
        chooser->setObjectName("cboLLFilter");
        // An old entry, to show that the list is emptied even when no report is found.
        chooser->addItem("alt");
        // All three are made as push buttons, also the one called "cboLL": what gets disabled is
        // decided by name and not by kind of control. The chooser itself is emptied but stays
        // enabled.
        QStringList names = {"cmdLL", "cmdLLDown", "cboLL"};
        QList<QWidget *> print;
        for (const QString &n : names) {
            print << new QPushButton(&frm);
            print.last()->setObjectName(n);
        }
        env->dialogs().expectMessage(Dialogs::Answer::Ok,
                                     Texte::textlesen("Allgemein", "LLAuswertung", "", "keinFormular1") +
                                         "\n\nUm das Problem zu lösen, müssen Sie die Software neu installieren.");
        int index = 0;
        ReportAuswahlFuellen(&frm, "Stammdaten_Artikel_Liste", "", index);
        QCOMPARE(chooser->count(), 0);
        for (QWidget *w : print)
            QVERIFY(!w->isEnabled());
        QVERIFY(chooser->isEnabled());
        QCOMPARE(env->dialogs().shown().first().title, QStringLiteral("Titel7"));
        QCOMPARE(env->dialogs().shown().first().icon, Dialogs::Icon::Critical);
    }

    // With numbered choosers the index selects the one to fill: it goes in as 2 and comes back as
    // 1, and "cboLLFilter_1" is the one filled. The last argument puts a blank entry in front of
    // the report, hence two entries.
    void reportAuswahlArrayWithBlank()
    {
        const QString reporte = QDir(env->programDir()).filePath("Reporte");
        QDir().mkpath(reporte);
        touch(QDir(reporte).filePath("Rechnung.lst"));
        QWidget frm;
        frm.setObjectName("kunden");
        for (int i = 0; i < 3; ++i) {
            auto *c = new QComboBox(&frm);
            c->setObjectName(QStringLiteral("cboLLFilter_%1").arg(i));
        }
        // Stored on purpose, to show that a numbered chooser does not return to the remembered
        // report.
        ReportEinstellungSpeichern(&frm, "Rechnung", 0);
        int index = 2;
        ReportAuswahlFuellen(&frm, "Rechnung", "", index, true);
        QCOMPARE(index, 1);
        auto *filled = frm.findChild<QComboBox *>("cboLLFilter_1");
        QCOMPARE(filled->count(), 2);
        QCOMPARE(filled->itemText(0), QStringLiteral(" "));
        // A numbered chooser starts on its first entry, here the blank one.
        QCOMPARE(filled->currentIndex(), 0);
        QCOMPARE(frm.findChild<QComboBox *>("cboLLFilter_0")->count(), 0);
    }

    void reportAuswahlUnreadableFolderOnce()
    {
        // A folder name that names something unreadable as a folder (a file here: a locked folder
        // cannot be made when the tests run as root).
        const QString eigene = env->tempPath("gesperrt");
        touch(eigene);
        g().Auswertungspfad = eigene + "/";
        ReportWindow w("AusArtikel");
        env->dialogs().expectMessage(Dialogs::Answer::Ok);
        int index = 0;
        ReportAuswahlFuellen(&w.frm, "x", "", index);
        // The flag is set once the message has been shown, and it keeps the second call below
        // quiet. Just one message is announced, so another would be one too many.
        QCOMPARE(g().ReportFehlerGezeigt, 1);
        QCOMPARE(env->dialogs().shown().first().title, QStringLiteral("Titel2"));
        QVERIFY(!w.cmdLL->isEnabled());
        QCOMPARE(w.chooser->currentIndex(), -1);
        ReportAuswahlFuellen(&w.frm, "x", "", index); // no second message
    }

    // --- Grid layouts --------------------------------------------------------------------
    void gridSchemaRoundTrip()
    {
        // This model has no field names in the user role, so its columns can be told apart only by
        // position.
        QStandardItemModel model(0, 4);
        QTableView grid;
        grid.setModel(&model);
        grid.horizontalHeader()->moveSection(0, 3);
        grid.setColumnHidden(1, true);
        grid.setColumnWidth(2, 177);
        model.setHeaderData(2, Qt::Horizontal, "Betrag");
        // The name is passed by reference and gains the ending ".grx" when the call succeeds. The
        // layout goes to the folder "Schemen" below the program folder.
        QString schema = "Rechnungen";
        QVERIFY(GridSchemaSpeichern(schema, &grid));
        QCOMPARE(schema, QStringLiteral("Rechnungen.grx"));
        QVERIFY(QFile::exists(QDir(env->programDir()).filePath("Schemen/Rechnungen.grx")));

        // A new model and a new grid, so whatever they show after loading comes from the file.
        QStandardItemModel model2(0, 4);
        QTableView grid2;
        grid2.setModel(&model2);
        // The lower case spelling still finds "Rechnungen.grx", and the name handed back keeps the
        // caller's spelling.
        QString again = "rechnungen";
        QVERIFY(GridSchemaLaden(again, &grid2));
        QCOMPARE(again, QStringLiteral("rechnungen.grx"));
        QCOMPARE(grid2.horizontalHeader()->visualIndex(0), 3);
        QVERIFY(grid2.isColumnHidden(1));
        QCOMPARE(grid2.columnWidth(2), 177);
        QCOMPARE(model2.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Betrag"));
    }

    // A layout names its columns by field: a column inserted in the middle since it was saved
    // takes nothing from its neighbours, and a field the grid no longer shows is passed over.
    void gridSchemaByField()
    {
        QStandardItemModel model(0, 4);
        felder(model, {"Nummer", "Name", "Betrag", "Datum"});
        QTableView grid;
        grid.setModel(&model);
        grid.horizontalHeader()->moveSection(3, 0); // Datum first
        grid.setColumnHidden(1, true);              // Name
        grid.setColumnWidth(2, 177);                // Betrag
        // The caption now differs from the field, so the test can see that the column is found by
        // "Betrag" and labelled "Summe".
        model.setHeaderData(2, Qt::Horizontal, "Summe");
        QString schema = "Liste";
        QVERIFY(GridSchemaSpeichern(schema, &grid));

        QStandardItemModel spaeter(0, 5);
        // "Neu" pushes the later columns one place on, and "name" differs from the saved "Name" in
        // case. Its hidden state must still arrive, now at column 2.
        felder(spaeter, {"Nummer", "Neu", "name", "Betrag", "Datum"});
        QTableView grid2;
        grid2.setModel(&spaeter);
        // A width set before loading on a column the layout does not know; it has to survive.
        grid2.setColumnWidth(1, 66);
        QString again = "Liste";
        QVERIFY(GridSchemaLaden(again, &grid2));
        QVERIFY(grid2.isColumnHidden(2));
        QVERIFY(!grid2.isColumnHidden(1) && !grid2.isColumnHidden(3));
        QCOMPARE(grid2.columnWidth(3), 177);
        QCOMPARE(grid2.columnWidth(1), 66);
        QCOMPARE(spaeter.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Summe"));
        QCOMPARE(spaeter.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Neu"));
        // The saved order was Datum, Nummer, Name, Betrag. Datum is column 4 here and comes first,
        // with Nummer behind it.
        QCOMPARE(grid2.horizontalHeader()->visualIndex(4), 0);
        QCOMPARE(grid2.horizontalHeader()->visualIndex(0), 1);

        // Without Datum and Name the saved order shrinks to Nummer, Betrag. Nummer, column 1 in
        // this model, therefore moves to the front.
        QStandardItemModel weniger(0, 2);
        felder(weniger, {"Betrag", "Nummer"});
        QTableView grid3;
        grid3.setModel(&weniger);
        QString dritte = "Liste";
        QVERIFY(GridSchemaLaden(dritte, &grid3));
        QCOMPARE(grid3.columnWidth(0), 177);
        QCOMPARE(grid3.horizontalHeader()->visualIndex(1), 0);
    }

    // A layout kept by column index is read as the columns stood and written again by field.
    void gridSchemaByIndexStoredEarlier()
    {
        QStandardItemModel model(0, 3);
        felder(model, {"Nummer", "Name", "Betrag"});
        QTableView alt;
        alt.setModel(&model);
        alt.horizontalHeader()->moveSection(2, 0);
        alt.setColumnHidden(1, true);
        alt.setColumnWidth(0, 155);
        const QString datei = QDir(env->programDir()).filePath("Schemen/Alt.grx");
        // Nothing has been saved in this test yet, so the folder has to be made before the file
        // can be written.
        QVERIFY(QDir().mkpath(QFileInfo(datei).path()));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Writes the layout in version 1: captions by column position and Qt's own header state as
        // base64. The header state comes from the grid above, so its moved, hidden and resized
        // columns are what loading must bring back.
        f.write(
            QJsonDocument(QJsonObject{{"version", 1},
                                      {"captions", QJsonArray{"Nr.", "", "Summe"}},
                                      {"header", QString::fromLatin1(alt.horizontalHeader()->saveState().toBase64())}})
                .toJson());
        f.close();

        QStandardItemModel jetzt(0, 3);
        felder(jetzt, {"Nummer", "Name", "Betrag"});
        QTableView grid;
        grid.setModel(&jetzt);
        QString schema = "Alt";
        QVERIFY(GridSchemaLaden(schema, &grid));
        QCOMPARE(grid.horizontalHeader()->visualIndex(2), 0);
        QVERIFY(grid.isColumnHidden(1));
        QCOMPARE(grid.columnWidth(0), 155);
        QCOMPARE(jetzt.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Summe"));
        // Loading has also rewritten the file. The same QFile can be opened again because it was
        // closed after writing.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray neu = f.readAll();
        f.close();
        // The texts searched for include the blank after the colon, as QJsonDocument writes it in
        // its indented form. On a failure the whole file is printed.
        QVERIFY2(neu.contains("\"version\": 2") && neu.contains("\"field\": \"Betrag\""), neu.constData());

        // From now on a column inserted in the middle shifts nothing.
        QStandardItemModel spaeter(0, 4);
        // Read from the rewritten file: Name, now column 2, is hidden, and Betrag, now column 3,
        // stands first.
        felder(spaeter, {"Nummer", "Neu", "Name", "Betrag"});
        QTableView grid2;
        grid2.setModel(&spaeter);
        QString again = "Alt";
        QVERIFY(GridSchemaLaden(again, &grid2));
        QVERIFY(grid2.isColumnHidden(2) && !grid2.isColumnHidden(1));
        QCOMPARE(grid2.columnWidth(0), 155);
        QCOMPARE(grid2.horizontalHeader()->visualIndex(3), 0);
        QCOMPARE(spaeter.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Summe"));
    }

    void gridSchemaExactNameOnly()
    {
        QStandardItemModel model(0, 2);
        QTableView grid;
        grid.setModel(&model);
        // The saved name ends with the one looked for below, so a search by ending or by part
        // would wrongly find it.
        QString other = "EingangsRechnungen";
        QVERIFY(GridSchemaSpeichern(other, &grid));
        QString schema = "Rechnungen";
        QVERIFY(!GridSchemaLaden(schema, &grid));
        // When loading fails the name stays without the ending.
        QCOMPARE(schema, QStringLiteral("Rechnungen"));
        // A broken file is passed over.
        QFile f(QDir(env->programDir()).filePath("Schemen/Kaputt.grx"));
        // The folder exists by now, because the save above went into it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{nicht json");
        f.close();
        QString broken = "Kaputt";
        QVERIFY(!GridSchemaLaden(broken, &grid));
        // This name would lead out of the layout folder, and saving refuses it.
        QString escape = "../x";
        QVERIFY(!GridSchemaSpeichern(escape, &grid));
    }

    // The rows vary three things: child window or dialog, how long the window lives, and whether
    // it closes itself or is closed through the factory.
    void windowFactoryLifetime_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<WindowFactory::Lifetime>("lifetime");
        QTest::addColumn<bool>("closedByItself");
        const auto bisZu = WindowFactory::Lifetime::UntilClosed;
        const auto always = WindowFactory::Lifetime::Program;
        QTest::newRow("child window, until closed") << false << bisZu << false;
        QTest::newRow("child window, for the program") << false << always << false;
        QTest::newRow("child window closing itself, until closed") << false << bisZu << true;
        QTest::newRow("child window closing itself, for the program") << false << always << true;
        QTest::newRow("dialog, until closed") << true << bisZu << false;
        QTest::newRow("dialog, for the program") << true << always << false;
    }

    void windowFactoryLifetime()
    {
        // A window that lives until the program ends keeps what it shows across close and open.
        QFETCH(bool, dialog);
        QFETCH(WindowFactory::Lifetime, lifetime);
        QFETCH(bool, closedByItself);
        const bool bleibt = lifetime == WindowFactory::Lifetime::Program;
        int gemacht = 0;
        WindowFactory::registerWindow(
            "probe",
            [&](QWidget *parent) -> QWidget * {
                // Counts how often the window is built, which tells a window shown again from one
                // made anew. The line edit holds the state that has to survive.
                ++gemacht;
                QWidget *w = dialog ? new QDialog(parent) : new QWidget(parent);
                new QLineEdit(w);
                return w;
            },
            lifetime);
        auto feld = [](QWidget *w) { return w->findChild<QLineEdit *>(); };
        // A QPointer turns null when its widget is deleted, so the test can tell a closed window
        // that was deleted from one that is only hidden.
        QPointer<QWidget> erst = WindowFactory::open("probe");
        QVERIFY(erst && erst->isVisible());
        QCOMPARE(erst->objectName(), QStringLiteral("probe"));
        // A child window sits in a sub window of the MDI area, a dialog does not.
        QCOMPARE(bool(qobject_cast<QMdiSubWindow *>(erst->parentWidget())), !dialog);
        feld(erst)->setText("Stand");

        if (closedByItself)
            erst->close();
        else
            WindowFactory::close("probe");
        // Closing may delete the window later from the event loop, so the test waits until it is
        // either gone or hidden.
        QTRY_VERIFY(!erst || !erst->isVisible());
        QTest::qWait(10); // a window that is deleted is gone by now
        // No frame stays standing without its window.
        for (QMdiSubWindow *sub : area->subWindowList())
            QVERIFY(!sub->isVisible());
        // Just a child window kept for the program leaves its hidden frame in the area. In the
        // other cases the area is empty.
        QCOMPARE(area->subWindowList().size(), bleibt && !dialog ? 1 : 0);
        QCOMPARE(bool(erst), bleibt);
        // After a deletion both sides are null, so the factory must not hand out a pointer to a
        // window that is gone.
        QCOMPARE(WindowFactory::find("probe"), erst.data());
        if (bleibt)
            QVERIFY(!Windows::frameOf(erst)->isVisible());

        QWidget *zweit = WindowFactory::open("probe");
        QCOMPARE(gemacht, bleibt ? 1 : 2);
        // For a deleted window erst is null by now, so a new window that happens to get the same
        // address cannot pass for the old one.
        QCOMPARE(zweit == erst, bleibt);
        QCOMPARE(feld(zweit)->text(), bleibt ? QStringLiteral("Stand") : QString());
        QTRY_VERIFY(zweit->isVisible() && Windows::frameOf(zweit)->isVisible());
        if (!dialog)
            QCOMPARE(area->activeSubWindow(), Windows::frameOf(zweit));

        // It ends with the main window.
        QPointer<QWidget> letzt = zweit;
        // Windows kept for the program are deleted here too. cleanup closes the same main window
        // again afterwards, so the call has to bear being made twice.
        f->buehne.schliessen();
        QVERIFY(!letzt);
        WindowFactory::unregisterWindow("probe");
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT stands in this source file and not in a header.
QTEST_MAIN(tst_fenster)
#include "tst_fenster.moc"
