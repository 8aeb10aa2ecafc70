// Which window is in front and where the keys go, in the started program with real windows
// behind the one in front: a tool chosen again, a box closed, an evaluation chosen from the menu.
#include "programmvorlage.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/windowfront.h"
#include "shell/mdi0.h"
#include "shell/start.h"
#include "support/testenvironment.h"
#include "ui/evaluationtree.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

struct Programm
{
    TestEnvironment env;
    MDI0 *mdi = nullptr;

    explicit Programm(const QString &typ)
    {
        g().Programmtyp = typ;
        g().ProgramTitle = QStringLiteral("Ferovia-") + typ;
    }
    ~Programm() { Start::zuruecksetzen(); }

    // `vorher` runs on the plant file before the program opens it.
    void starten(const QStringList &vorher = {})
    {
        const QString hof = programmvorlageAnlegen(env.programDir());
        QVERIFY(!hof.isEmpty());
        if (!vorher.isEmpty()) {
            const QString c = QStringLiteral("vorher");
            QVERIFY(!Db::openExisting(hof, c));
            for (const QString &sql : vorher)
                QVERIFY2(!Db::exec(Db::connection(c), sql), qPrintable(sql));
            Db::close(c);
        }
        Start::hooksInstallieren();
        QVERIFY(Start::Main());
        mdi = Start::hauptfenster();
        QVERIFY(mdi);
        QVERIFY(QTest::qWaitForWindowActive(mdi));
    }

    // A tool of the menus, as its click runs it; then the events it queued.
    void werkzeug(const QString &name)
    {
        mdi->mnu_WerkzeugKlick(name);
        QTest::qWait(150);
    }

    QMdiSubWindow *vorne() const { return mdi->mdiArea()->activeSubWindow(); }
    static QWidget *fenster(const QString &name)
    {
        QWidget *w = WindowFactory::find(name);
        return w && w->isVisible() ? w : nullptr;
    }
    // The window in front and the keys in it.
    static QString vorneName()
    {
        QWidget *f = WindowFront::front();
        return f ? f->objectName() : QString();
    }
    static bool tastenIn(QWidget *w)
    {
        QWidget *f = QApplication::focusWidget();
        return w && f && w->isAncestorOf(f);
    }
};

} // namespace

class tst_fenstervorne : public QObject
{
    Q_OBJECT

private slots:
    void wiederGewaehlt_data()
    {
        QTest::addColumn<QString>("werkzeug");
        QTest::addColumn<QString>("editor");
        QTest::newRow("neue Wiegung") << "MnuEingabeWiegung" << "Wiegungen";
        QTest::newRow("neue Messwerte") << "Menue_Eingabe_Messwerte" << "Messwerte";
    }
    // The tool of an open window chosen again brings that window to the front, with what it
    // holds; the plant window open behind it stays behind.
    void wiederGewaehlt()
    {
        QFETCH(QString, werkzeug);
        QFETCH(QString, editor);
        Programm p(QStringLiteral("Biogas"));
        p.starten();
        p.werkzeug(QStringLiteral("mnueingabebetrieb"));
        QVERIFY(QTest::qWaitFor([] { return Programm::fenster(WindowName::Plants); }));
        p.werkzeug(werkzeug);
        QPointer<QWidget> w;
        QVERIFY(QTest::qWaitFor([&] { return (w = Programm::fenster(editor)); }));
        QTRY_COMPARE(Programm::vorneName(), editor);
        QTRY_VERIFY(Programm::tastenIn(w));
        QPointer<QWidget> feld = QApplication::focusWidget();
        p.werkzeug(werkzeug);
        QTest::qWait(200);
        // The same window, not one made anew.
        QVERIFY(w && feld);
        QVERIFY(Programm::fenster(editor) == w.data());
        QCOMPARE(Programm::vorneName(), editor);
        QVERIFY(Programm::tastenIn(w));
        QCOMPARE(QApplication::focusWidget(), feld.data());
        QCOMPARE(p.env.dialogs().texts(), QStringList());
    }

    // A box over the window in front gives the keys back to it and its field as it closes, with
    // other windows open behind it; a box whose answer brings another window forward leaves
    // that one in front.
    void boxGibtZurueck()
    {
        Programm p(QStringLiteral("Biogas"));
        p.starten();
        p.werkzeug(QStringLiteral("mnueingabebetrieb"));
        p.werkzeug(QStringLiteral("MnuEingabeWiegung"));
        QWidget *w = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (w = Programm::fenster(QStringLiteral("Wiegungen"))); }));
        QTRY_VERIFY(Programm::tastenIn(w));
        QWidget *feld = QApplication::focusWidget();
        const auto antworten = [](bool betriebe) {
            QTimer::singleShot(100, [betriebe] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                QVERIFY(box);
                if (betriebe)
                    WindowFront::activate(WindowFactory::find(WindowName::Plants));
                box->button(QMessageBox::Yes)->click();
            });
        };
        QtDialogs echt;
        antworten(false);
        QCOMPARE(echt.message(QStringLiteral("Frage?"), QStringLiteral("Titel"), Dialogs::Icon::Question,
                              Dialogs::Buttons::YesNo),
                 Dialogs::Answer::Yes);
        QTest::qWait(100);
        QCOMPARE(Programm::vorneName(), QStringLiteral("Wiegungen"));
        QCOMPARE(QApplication::focusWidget(), feld);
        antworten(true);
        echt.message(QStringLiteral("Frage?"), QStringLiteral("Titel"), Dialogs::Icon::Question,
                     Dialogs::Buttons::YesNo);
        QTest::qWait(100);
        QCOMPARE(Programm::vorneName(), WindowName::Plants);
    }

    // The control with the keys goes while another window is active (a grid's cell editor closed
    // after the answer to a box, before the window manager gives the main window back): the keys
    // come back to the window in front, to what held that control, and no window opened before it
    // (the settings navigator, first in the chain of controls) comes up over the others.
    void tastenNachVerschwundenemFeld()
    {
        Programm p(QStringLiteral("Biogas"));
        p.starten();
        p.werkzeug(QStringLiteral("mnueingabeeinstellungen"));
        QVERIFY(QTest::qWaitFor([] { return Programm::fenster(WindowName::Settings); }));
        p.werkzeug(QStringLiteral("mnueingabebetrieb"));
        p.werkzeug(QStringLiteral("MnuEingabeWiegung"));
        QWidget *w = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (w = Programm::fenster(QStringLiteral("Wiegungen"))); }));
        QTRY_VERIFY(Programm::tastenIn(w));
        QWidget *halter = QApplication::focusWidget();
        auto *editor = new QLineEdit(halter);
        editor->show();
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        const QList<QMdiSubWindow *> stapel = p.mdi->mdiArea()->subWindowList(QMdiArea::StackingOrder);

        QWidget anderes;
        anderes.resize(200, 100);
        anderes.show();
        anderes.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&anderes));
        delete editor;
        anderes.hide();
        p.mdi->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.mdi));
        QTest::qWait(100);

        QCOMPARE(Programm::vorneName(), QStringLiteral("Wiegungen"));
        QCOMPARE(QApplication::focusWidget(), halter);
        QCOMPARE(p.mdi->mdiArea()->subWindowList(QMdiArea::StackingOrder), stapel);
    }

    void auswertungVorne_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("dahinter"); // the tool of the window open behind the evaluations
        QTest::addColumn<QString>("dahinterFenster");
        QTest::addColumn<QString>("zweite");  // the tool chosen while the first evaluation is in front
        QTest::addColumn<QString>("fenster"); // its window
        const QString betriebe = QStringLiteral("mnueingabebetrieb");
        QTest::newRow("Biogas, from the tree")
            << "Biogas" << betriebe << WindowName::Plants << "Menü_Auswertung_Lagerbestand"
            << "AusLagerbestand";
        QTest::newRow("Biogas, turnover") << "Biogas" << betriebe << WindowName::Plants << "Menü_Auswertung_Umsaetze"
                                          << "AusUmsaetze";
        QTest::newRow("Warenwirtschaft, from the tree")
            << "Warenwirtschaft" << betriebe << WindowName::Plants << "Menü_Auswertung_Lagerbestand"
            << "AusLagerbestand";
        QTest::newRow("Warenwirtschaft, turnover")
            << "Warenwirtschaft" << betriebe << WindowName::Plants << "Menü_Auswertung_Umsaetze"
            << "AusUmsaetze";
        // The chart is no window of the group: it stays behind it, and in front once it is gone.
        QTest::newRow("Biogas, chart behind")
            << "Biogas"
            << "Menü_Auswertung_Grafik" << WindowName::Chart << "Menü_Auswertung_Vertraege"
            << "AusVertraege";
    }
    // An evaluation chosen from the menu while another is in front opens in front, in place of
    // the other, with the keys; its Escape closes it and the tree it belongs to, nothing of the
    // group stays, and the window behind the group comes to the front.
    void auswertungVorne()
    {
        QFETCH(QString, typ);
        QFETCH(QString, dahinter);
        QFETCH(QString, dahinterFenster);
        QFETCH(QString, zweite);
        QFETCH(QString, fenster);
        Programm p(typ);
        p.starten({QStringLiteral("INSERT INTO Grafiken (nummer, bezeichnung, aktiv) VALUES (1, 'Gas', 1)")});
        p.werkzeug(dahinter);
        QTRY_COMPARE(Programm::vorneName(), dahinterFenster);
        p.werkzeug(QStringLiteral("Menü_Auswertung_Kunden"));
        QTRY_COMPARE(Programm::vorneName(), QStringLiteral("AusKunden"));
        p.werkzeug(zweite);
        QTRY_COMPARE(Programm::vorneName(), fenster);
        QWidget *w = Programm::fenster(fenster);
        QVERIFY(Programm::tastenIn(w));
        QVERIFY(!Programm::fenster(QStringLiteral("AusKunden")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::qWait(100);
        QVERIFY(!Programm::fenster(fenster));
        QVERIFY(!Programm::fenster(WindowName::EvaluationTree));
        QVERIFY(!EvaluationTree::shown());
        // The window behind stays, and comes to the front.
        QTRY_COMPARE(Programm::vorneName(), dahinterFenster);
        QCOMPARE(p.env.dialogs().texts(), QStringList());
    }
};

QTEST_MAIN(tst_fenstervorne)
#include "tst_fenstervorne.moc"
