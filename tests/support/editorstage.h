#pragma once

#include "common/journallink.h"
#include "common/upcalls.h"
#include "platform/globals.h"
#include "ui/recordeditor.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

// A main window with a work area in which record editors open as the journal opens them: the
// hand-over given, the editor shown and really activated (another child window is made active
// in between when the editor was active already), until it has taken the hand-over.
class EditorStage
{
public:
    // A bare main window with nothing but its work area.
    EditorStage() : EditorStage(bare()) {}
    // `fenster` (the program's own main window, say) with `area`, its work area.
    EditorStage(std::unique_ptr<QMainWindow> fenster, QMdiArea *area)
        : m_haupt(std::move(fenster)), haupt(*m_haupt), flaeche(area)
    {
        upcalls().mainWindow = [this]() -> QWidget * { return &haupt; };
    }
    EditorStage(const EditorStage &) = delete;
    EditorStage &operator=(const EditorStage &) = delete;

    // Closes the main window and every window in it now, not when the stage goes.
    void schliessen()
    {
        m_haupt.reset();
        anderes = nullptr;
        flaeche = nullptr;
        upcalls().mainWindow = nullptr;
        QCoreApplication::processEvents();
    }

    // Shows the main window; call it after the editors are registered.
    void zeigen()
    {
        haupt.show();
        if (!QTest::qWaitForWindowActive(&haupt))
            qFatal("main window not active");
    }

    template <class T> T *oeffnen(const QString &editor, int art, int aktion, qint64 schluessel, const QString &titel)
    {
        g().JournalArt = art;
        JournalLink::handOver({editor, art, aktion, schluessel});
        auto *w = qobject_cast<T *>(RecordEditor::launch(editor, titel));
        if (!w)
            qFatal("no window");
        QCoreApplication::processEvents();
        if (g().JournalAktionOffen != 0)
            reaktivieren(w);
        if (!QTest::qWaitFor([] { return g().JournalAktionOffen == 0; }))
            qFatal("the hand-over was not taken");
        QCoreApplication::processEvents();
        return w;
    }

    // The editor activated again, as a user clicking back into it: another child window is made
    // active in between.
    void reaktivieren(QWidget *w)
    {
        if (!anderes) {
            anderes = flaeche->addSubWindow(new QWidget);
            anderes->show();
        }
        flaeche->setActiveSubWindow(anderes);
        QCoreApplication::processEvents();
        flaeche->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        QCoreApplication::processEvents();
    }

private:
    explicit EditorStage(std::unique_ptr<QMainWindow> fenster)
        : EditorStage(std::move(fenster), nullptr)
    {
        haupt.setCentralWidget(flaeche = new QMdiArea);
        haupt.resize(1600, 1000);
    }
    static std::unique_ptr<QMainWindow> bare() { return std::make_unique<QMainWindow>(); }

    std::unique_ptr<QMainWindow> m_haupt;

public:
    QMainWindow &haupt;
    QMdiArea *flaeche = nullptr;
    QMdiSubWindow *anderes = nullptr;
};
