#pragma once

// Every window reaches its controls and flags through the form support routines.
#include "formsupport.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class FocusDispatcher;
class QSqlDatabase;
class QMdiSubWindow;
struct DbError;
struct StepError;
namespace Db {
class ReadScope;
}

// The thin base of every window: its texts, its messages and the focus events of its controls
// (FocusDispatcher says in which order they run).
class WindowBase : public QWidget
{
    Q_OBJECT
public:
    explicit WindowBase(const QString &name, QWidget *parent = nullptr);
    ~WindowBase() override;

    // textlesen with this window's name as the form.
    QString text(const QString &element, const QString &teil = {}, const QString &eigenschaft = {},
                 int protokoll = 0) const;
    // The failure of a load, new, save or delete: (window, "Allgemein", aktion, "fehler") with
    // the error's number and text, critical, under MeldungTitel2.
    void reportError(const QString &aktion, const DbError &e);
    // The same for an error a step runner (Steps) reports. On a save, a value that a length or
    // range check of the structure refused is told as the field's own failure ("Der Wert im
    // Feld Anrede ist zu lang oder ungültig."), the field taking the focus; the engine's words
    // go to the activity log only.
    void reportError(const QString &aktion, const StepError &e);
    // A save that found the record changed or deleted by another workstation since the window
    // loaded it (the errors of SaveConflict; nothing was written): said, the window's entries
    // kept, and written to the activity log. For a changed record the window offers to load it
    // again where it can (`reloadRecord`); Yes does. False, and nothing said, for any other error.
    // `reportError` of a save runs it first.
    bool reportSaveConflict(const StepError &e);
    // What becomes of a change of the stored record the window shows when the window would let
    // it go (Escape, "Schließen", its frame closed).
    enum class PendingChange {
        None,  // the window shows its record as its load showed it: nothing asked
        Store, // "Ja": the change is checked and stored as by Ok
        Drop,  // "Nein": the change goes, nothing is stored
        Keep,  // "Abbrechen": the window stays with the change
    };
    // The one question of every record window before a change goes, (window, "Allgemein",
    // "schliessen", "frage") with Ja, Nein and Abbrechen, asked only when `changedSinceLoad`.
    PendingChange askAboutChange();
    // A field's message: fehler1, two line feeds, fehler2, critical, under MeldungTitel1.
    void markFieldError(QWidget *ctl);
    // Runs an event handler so that no error leaves it: a failure is shown as the failure of
    // `aktion` under MeldungTitel2 once the handler's hourglass is gone, and the window stays
    // usable. False when the handler failed.
    bool guarded(const QString &aktion, const std::function<void()> &handler);

    void onGotFocus(QWidget *control, std::function<void()> handler);
    void onLostFocus(QWidget *control, std::function<void()> handler);
    // A mouse press on the control, seen before the pending leave check of the field it leaves.
    void onMousePress(QWidget *control, std::function<void()> handler);
    // For its life the window's reads of `db` share one read transaction (Db::ReadScope): a run
    // of quick reads locks the file and looks for the writes of others once. A message of the
    // window (reportError, markFieldError) ends it first, so that no other workstation's write
    // waits while the user reads. Inside another one of the window it holds nothing.
    class SharedReads
    {
    public:
        SharedReads(WindowBase &window, const QSqlDatabase &db);
        ~SharedReads();
        SharedReads(const SharedReads &) = delete;
        SharedReads &operator=(const SharedReads &) = delete;

    private:
        WindowBase &m_window;
        bool m_holds = false;
    };

    // Runs the focus events that are still queued (where the older code let pending events run).
    void DoEvents();
    // Follows the activation of this window's child-window frame from now on (showing the window
    // does it too); a caller that loads the window before showing it calls it first, so that the
    // first activation is seen.
    void trackActivation();

protected:
    // The frame became, or stopped being, the work area's active child window. Only a change
    // between child windows counts: the main window getting the activation back (a message box
    // closed, another program left) keeps the same child active and calls neither.
    // Whether the window can load the record it shows again, as stored now, and doing so: the
    // user's entries in it go.
    virtual bool canReloadRecord() const { return false; }
    // Whether the window shows its stored record otherwise than its load did (a record window
    // that can tell says so).
    virtual bool changedSinceLoad() { return false; }
    virtual void reloadRecord() {}
    // The field whose value a save writes into `column`, for a window that stores a column under
    // another name than its field (a look-up's short name); null gives the field whose name ends
    // with the column's.
    virtual QWidget *fieldOfColumn(const QString &column) const
    {
        Q_UNUSED(column);
        return nullptr;
    }
    virtual void frameActivated() {}
    virtual void frameDeactivated() {}
    void showEvent(QShowEvent *event) override;
    // Offers the current row of every data control to its validate before the window goes; one
    // that keeps its row (a change it could not store) keeps the window open.
    void closeEvent(QCloseEvent *event) override;

private:
    // The message of a refused length, range or empty-text check; false for any other error.
    bool valueTooLong(const StepError &e);
    // Ends the shared reads before a message waits for the user.
    void endSharedReads();
    FocusDispatcher *m_focus;
    std::unique_ptr<Db::ReadScope> m_sharedReads;
    QPointer<QMdiSubWindow> m_tracked;
};
