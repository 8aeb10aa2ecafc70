#pragma once

#include "support/editorstage.h"
#include "support/testenvironment.h"

#include "common/betrieb.h"
#include "common/datacontrol.h"
#include "common/standardwerte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/rights.h"
#include "shell/mdi0.h"
#include "ui/lookupcombo.h"
#include "ui/recordeditor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

#include <optional>

// The world of a window test: a plant copied from a template the build made (or a new, empty one)
// and made the open plant, the program's defaults read from it, a fixed "now", a main window with
// a work area (a bare one or the program's own) in which the editors open as the journal opens
// them (EditorStage), scripted dialogs (the environment's), typing as a user does and reads of
// what was stored. A test derives its plant from it: the constructor adds the rows the cases
// need, registers the windows and shows the stage; the cases open the windows, type and read back.
class WindowFixture
{
public:
    struct Options
    {
        // A template database the build made, the absolute path of another plant file, or empty:
        // a new plant file without a table.
        QString vorlage = QStringLiteral("Stammdaten Deutschland.0000");
        // The clock the program reads; none leaves the real one.
        std::optional<QDateTime> jetzt = QDateTime(QDate(2024, 3, 5), QTime(8, 30));
        // Reads the plant's defaults (`StdLNr...`) as the program start does.
        bool standardwerte = true;
        // The program's main window (menu, tool bars, work area) in place of a bare one; it and
        // every window in it close before the plant does.
        bool programmfenster = false;
    };

    // `editoren` are the record editors the test registers; they are unloaded at the end.
    explicit WindowFixture(const QStringList &editoren = {}) : WindowFixture(editoren, Options()) {}
    WindowFixture(const QStringList &editoren, const Options &o)
        : buehne(stage(o)), m_editoren(editoren), m_programmfenster(o.programmfenster)
    {
        if (o.vorlage.isEmpty() ? !env.emptyPlant() : !env.plantFromTemplate(o.vorlage))
            qFatal("cannot make the plant %s", qPrintable(o.vorlage));
        g().EnterAlsTab = 0;
        if (o.standardwerte)
            StandardwerteLaden();
        if (o.jetzt)
            Clock::set(*o.jetzt);
    }
    virtual ~WindowFixture()
    {
        if (m_programmfenster)
            buehne.schliessen();
        RecordEditor::unloadEditors(m_editoren);
        WindowFactory::close(WindowName::Journal);
        QCoreApplication::processEvents();
        Clock::reset();
        g().Rechte = Rights();
        for (const QString &n : QSqlDatabase::connectionNames())
            Db::close(n);
    }
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    // Shows the main window; call it once the windows are registered.
    void zeigen() { buehne.zeigen(); }
    // Opens the editor as the journal does with the record kind, action and key.
    template <class T> T *oeffnen(const QString &editor, int art, int aktion, qint64 schluessel, const QString &titel)
    {
        return buehne.oeffnen<T>(editor, art, aktion, schluessel, titel);
    }
    ScriptedDialogs &dialogs() { return env.dialogs(); }

    // --- The plant -------------------------------------------------------------------------
    // A statement the test needs to succeed; a failing one stops the test.
    static void exec(const QString &sql, const QVariantList &v = {})
    {
        if (const DbError e = Db::exec(Betrieb::datenbank(), sql, v))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    }
    // The first value of the first row; an invalid QVariant without a row or on an error.
    static QVariant wert(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q(Betrieb::datenbank());
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    static qint64 id(const QString &sql, const QVariantList &v = {}) { return wert(sql, v).toLongLong(); }
    // The key of the row of `tabelle` (as written in SQL) with that `Nummer`; a row the test
    // expects and the plant lacks stops the test.
    static qint64 schluessel(const QString &tabelle, int nummer)
    {
        const QVariant k = wert(QStringLiteral("select lnummer from %1 where Nummer = ?").arg(tabelle), {nummer});
        if (!k.isValid())
            qFatal("no row %d in %s", nummer, qPrintable(tabelle));
        return k.toLongLong();
    }
    static qint64 artikel(const QString &kuerzel)
    {
        return id(QStringLiteral("select lnummer from Artikel where \"kürzel\" = ?"), {kuerzel});
    }

    // --- Typing ----------------------------------------------------------------------------
    // Types into a field of the window as a user does (its old text selected and deleted first;
    // an empty text clears it), then moves the focus to `weiter`, so the field's leave check runs.
    static void tippen(QWidget *feld, const QString &text, QWidget *weiter)
    {
        auto *zeile = qobject_cast<QLineEdit *>(feld);
        if (auto *cbo = qobject_cast<LookupCombo *>(feld))
            zeile = cbo->lineEdit();
        if (!zeile)
            qFatal("%s takes no typing", qPrintable(feld->objectName()));
        zeile->setFocus();
        QCoreApplication::processEvents();
        zeile->selectAll();
        QTest::keyClick(zeile, Qt::Key_Delete);
        QTest::keyClicks(zeile, text);
        weiter->setFocus();
        QCoreApplication::processEvents();
    }

    TestEnvironment env;
    EditorStage buehne;

private:
    static EditorStage stage(const Options &o)
    {
        if (!o.programmfenster)
            return EditorStage();
        auto *mdi = new MDI0;
        return EditorStage(std::unique_ptr<QMainWindow>(mdi), mdi->mdiArea());
    }

    QStringList m_editoren;
    bool m_programmfenster = false;
};
