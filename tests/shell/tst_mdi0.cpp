#include "platform/globals.h"
#include "shell/mdi0.h"
#include "support/testenvironment.h"

#include "shell/menue.h"
#include "ui/accesskeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {

// Every title and item of a menu bar with its caption, menu by menu.
QStringList beschriftungen(QMenuBar *bar)
{
    QStringList out;
    std::function<void(const QString &, const QList<QAction *> &)> menue = [&](const QString &wo,
                                                                               const QList<QAction *> &actions) {
        for (QAction *a : actions) {
            if (a->isSeparator())
                continue;
            out << wo + u'|' + a->text();
            if (a->menu())
                menue(a->menu()->objectName(), a->menu()->actions());
        }
    };
    menue(QStringLiteral("mnu"), bar->actions());
    return out;
}

} // namespace

class tst_mdi0 : public QObject
{
    Q_OBJECT

private slots:
    void showsTheProgramTitle()
    {
        TestEnvironment env;
        MDI0 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral(FERMO_TITLE));
        QVERIFY(QStringLiteral(FERMO_TITLE) == QLatin1String("Ferovia-Biogas") ||
                QStringLiteral(FERMO_TITLE) == QLatin1String("Ferovia-Warenwirtschaft"));
        QVERIFY(w.mdiArea()->subWindowList().isEmpty());
    }

    // Every menu title and item has a letter of its own within its menu; the captions read as
    // they always did, and the letters are the same at every start.
    void accessLettersOfTheMenus()
    {
        TestEnvironment env;
        MDI0 w;
        QHash<QString, QString> ohne;
        for (const Menue::Band &b : Menue::layout())
            for (const Menue::Werkzeug &t : b.werkzeuge)
                ohne.insert(Menue::schluessel(b.name, t.name), t.caption);
        std::function<void(const QString &, const QList<QAction *> &)> pruefen = [&](const QString &band,
                                                                                    const QList<QAction *> &actions) {
            QSet<QChar> belegt;
            for (QAction *a : actions) {
                if (a->isSeparator())
                    continue;
                const QChar l = AccessKeys::letter(a->text());
                QVERIFY2(!l.isNull(), qPrintable(a->text()));
                QVERIFY2(!belegt.contains(l), qPrintable(a->text()));
                belegt.insert(l);
                QCOMPARE(AccessKeys::plain(a->text()), ohne.value(Menue::schluessel(band, a->objectName())));
                if (a->menu())
                    pruefen(a->menu()->objectName(), a->menu()->actions());
            }
        };
        pruefen(Menue::Menueleiste, w.mnu()->actions());
        MDI0 zweites;
        QCOMPARE(beschriftungen(zweites.mnu()), beschriftungen(w.mnu()));
        QVERIFY(beschriftungen(w.mnu()).contains(QStringLiteral("mnu|&Eingabe")));
    }

    // Alt alone and F10 put the menu bar into keyboard mode without opening a menu; Escape gives
    // the focus back. Alt and a title's letter open its menu.
    void menuBarFromTheKeyboard_data()
    {
        QTest::addColumn<int>("taste");
        QTest::newRow("Alt") << int(Qt::Key_Alt);
        QTest::newRow("F10") << int(Qt::Key_F10);
    }
    void menuBarFromTheKeyboard()
    {
        QFETCH(int, taste);
        TestEnvironment env;
        MDI0 w;
        auto *kind = new QWidget;
        auto *feld = new QLineEdit(kind);
        w.mdiArea()->addSubWindow(kind)->show();
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        feld->setFocus();
        QCOMPARE(QApplication::focusWidget(), feld);
        if (taste == Qt::Key_Alt) {
            QTest::keyPress(feld, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(feld, Qt::Key_Alt);
        } else {
            QTest::keyClick(feld, Qt::Key_F10);
        }
        QCOMPARE(w.mnu()->activeAction(), w.mnu()->actions().first());
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), w.mnu());
        QTest::keyClick(w.mnu(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), feld);

        QTest::keyClick(feld, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(QApplication::activePopupWidget(), w.band(QStringLiteral("Menü_Eingabe")));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    }

    // Alt and a menu title's letter opens its menu, also where a control of the active child
    // window carries the letter (that control gives it up); another letter presses the control
    // that carries it, and a letter nothing takes types nothing.
    void menuLettersBeforeWindowLetters()
    {
        TestEnvironment env;
        MDI0 w;
        auto *kind = new QWidget;
        auto *feld = new QLineEdit(kind);
        auto *schliessen = new QPushButton(QStringLiteral("&Schließen"), kind);
        schliessen->move(0, 40);
        auto *uebernehmen = new QPushButton(QStringLiteral("&Kopieren"), kind);
        uebernehmen->move(0, 80);
        int geschlossen = 0;
        int uebernommen = 0;
        QObject::connect(schliessen, &QPushButton::clicked, [&] { ++geschlossen; });
        QObject::connect(uebernehmen, &QPushButton::clicked, [&] { ++uebernommen; });
        w.mdiArea()->addSubWindow(kind)->show();
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        feld->setFocus();
        QTest::keyClick(feld, Qt::Key_K, Qt::AltModifier);
        QVERIFY(!QApplication::activePopupWidget());
        QTRY_COMPARE(uebernommen, 1);

        feld->setFocus();
        QCOMPARE(QApplication::focusWidget(), feld);
        QTest::keyClick(feld, Qt::Key_V, Qt::AltModifier);
        QTest::keyClick(feld, Qt::Key_V, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(feld->text(), QString());
        QCOMPARE(QApplication::focusWidget(), feld);

        QTest::keyClick(feld, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::activePopupWidget(), w.band(QStringLiteral("Menü_System")));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QCOMPARE(geschlossen, 0);
        QVERIFY(!AccessKeys::titleLetters(w.mnu()).contains(AccessKeys::letter(schliessen->text())));
    }

    // The window menu lists the open windows with their numbers, the active one ticked; an entry
    // brings its window to the front. Hidden windows are not listed.
    void windowMenuListsTheOpenWindows()
    {
        TestEnvironment env;
        MDI0 w;
        w.show();
        QList<QMdiSubWindow *> subs;
        for (const char *titel : {" Kunden", " Artikel", " versteckt"}) {
            auto *kind = new QWidget;
            kind->setWindowTitle(QString::fromUtf8(titel));
            subs << w.mdiArea()->addSubWindow(kind);
            subs.last()->show();
        }
        subs[2]->hide();
        w.mdiArea()->setActiveSubWindow(subs[1]);
        auto *menu = static_cast<QMenu *>(w.band(QStringLiteral("Menü_Fenster")));
        for (int mal = 0; mal < 2; ++mal)
            emit menu->aboutToShow();
        QStringList texte;
        QAction *erstes = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName().startsWith(QStringLiteral("mnufensterliste_"))) {
                texte << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
                if (!erstes)
                    erstes = a;
            }
        QCOMPARE(texte, (QStringList{"&1 Kunden", "&2 Artikel *"}));
        erstes->trigger();
        QCOMPARE(w.mdiArea()->activeSubWindow(), subs[0]);
    }

    // A window that closes or hides gives the front back to the window the user worked in before
    // it, never to the first one opened (the plant window, whose keys would act next).
    void closedWindowGivesTheFrontBack_data()
    {
        QTest::addColumn<bool>("schliessen");
        QTest::newRow("closed") << true;
        QTest::newRow("hidden") << false;
    }
    void closedWindowGivesTheFrontBack()
    {
        QFETCH(bool, schliessen);
        TestEnvironment env;
        MDI0 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QList<QMdiSubWindow *> subs;
        for (const char *titel : {"Betriebe", "Bestände", "Konvertieren"}) {
            auto *kind = new QLineEdit;
            kind->setWindowTitle(QString::fromUtf8(titel));
            subs << w.mdiArea()->addSubWindow(kind);
            subs.last()->show();
            w.mdiArea()->setActiveSubWindow(subs.last());
        }
        if (schliessen)
            subs[2]->close();
        else
            subs[2]->hide();
        QCoreApplication::processEvents();
        QCOMPARE(w.mdiArea()->activeSubWindow(), subs[1]);
        QVERIFY(subs[1]->isAncestorOf(QApplication::focusWidget()));
    }
};

QTEST_MAIN(tst_mdi0)
#include "tst_mdi0.moc"
