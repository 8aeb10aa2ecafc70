#pragma once

#include "positionrows.h"
#include "windowbase.h"

#include "common/journallink.h"
#include "common/loadedrecord.h"
#include "common/steps.h"
#include "platform/dberror.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DateField;
class QPushButton;

// The base of every record window the journal opens (its editors: the document editor, the
// vouchers, weighings, production, fuelling, measured values, analyses, contracts, working
// times). The journal opens an editor through the registry below; the editor carries out the
// journal's hand-over when it is next activated, and from then on loads and saves the record by
// the key captured then, never by whatever row the journal's list stands on later.
//
// What an instance does:
//  - name itself (the window name of its kind, JournalKinds::editorOf) and register a factory
//    with `registerEditor` at start;
//  - give its first entry field (`firstField`), and its `Laden` and `Neu`: Laden reads the record
//    `schluessel()` for `aktion()` (change, copy: a new record dated today, cancel: a new record
//    with the quantities negated), Neu prepares a new record with the next number;
//  - begin every load with `beginLoad` (every field emptied, the next save blocked) and end a
//    complete one with `endLoad`;
//  - name the rows its record is stored in (`recordParts`), which the base reads before each
//    load of a change, and give the store's save request of a change its `loadedRecord`: the
//    save's transaction then refuses a record another workstation changed or deleted since;
//  - before it writes, ask `saveAllowed` (false for a read-only user, whose typing is simply
//    not stored, and after a load that did not complete); write a change by `schluessel()`, and
//    when no row was updated (the record was deleted meanwhile) call `recordMissing` instead of
//    writing another row; the store announces the record it saved (RecordNotice);
//  - give the steps of a save as the hooks `checkFields` (its `Kontrolle`),
//    `prepareSave` (what is taken from the fields first) and `executeSave` (its
//    `Speichern`, which reports how it ended with `reportSaveOutcome`), and what follows a
//    move by ">>" or "<<" in `afterBrowse`: OK, ">>" and "<<" are the base's and run them (a step
//    that differs by command asks `saveCommand`); leave Escape and its cancel command
//    (`abbrechen`) to the base unless it has other steps: Escape and the frame's close ask first
//    whether a record changed since its load (or a new one typed into) is to be stored (the
//    question of every record window, `askAboutChange`, asked too before the journal's next
//    hand-over takes its place), the cancel command gives it up without a question;
//  - report a refused field with `fieldError`, give Enter its moves with `enterChain` and name
//    the fields where Enter is a line break with `multiLine` (multi-line text boxes are already);
//    with `EnterAlsTab` off, Enter elsewhere presses `cmdok`;
//  - work on the kind `art()` it took over and never write `JournalArt`, which is the journal's;
//  - add its own activation steps in `afterTakeOver` (those before the hand-over in
//    `beforeActivation`, those that depend on the write right in `afterRightsCheck`); give the
//    hand-over's first step in `beginTakeOver` (another start of a new record in
//    `takeOverNew`);
//  - ask in its constructor for the one-time preparation (`requestPreparation`, `Form_Load`)
//    and add its own steps of it in `prepareWindow`;
//  - make its command buttons with `createCommands` (or by their names) and wire them with
//    `connectCommands`.
//
// Controls the base reaches by name when the instance has them: `cmdok` (the save button, enabled
// or disabled by the write right), `cmdabbrechen` (takes the focus on cancel), `cmdweiter` and
// `cmdzurück` (">>", "<<": enabled only for a change).
class RecordEditor : public WindowBase, public EditState
{
    Q_OBJECT
public:
    enum class EscapeKey {
        Abbrechen,  // the cancel command, as its click (the editors of the journal)
        Schliessen, // the window closes
        Nothing,
    };

    RecordEditor(const QString &name, QWidget *parent = nullptr);
    ~RecordEditor() override;

    // The registry of the editors: by window name, made at the first open and kept while the
    // program runs (closing one only hides it with what it shows); the journal unloads them.
    using Factory = std::function<RecordEditor *(QWidget *parent)>;
    static void registerEditor(const QString &name, Factory fabrik);
    // The editor of that name, made when it does not exist, captioned and shown modeless in
    // front; its activation then carries out a pending hand-over. Null when none is registered.
    static RecordEditor *launch(const QString &name, const QString &titel);
    // Unloads the loaded editors of these names, in this order.
    static void unloadEditors(const QStringList &namen);

    // The hand-over taken at the last activation that found one for this window.
    const JournalLink::Handover &handover() const { return m_handover; }
    int art() const { return m_handover.art; }
    int aktion() const { return m_handover.aktion; }
    qint64 schluessel() const { return m_handover.schluessel; }
    // The read-only state taken at activation (`NurLesen`): 1 = the user may only read records of
    // the kind; the window lets him type, but stores nothing.
    int nurLesen() const { return m_NurLesen; }

    // The activation protocol, run each time the window becomes the active child window:
    // the instance's first steps (`beforeActivation`), normal window state, the default button by
    // `EnterAlsTab`, then a pending hand-over for this window (focus to the first field, Neu or
    // Laden by the action, ">>"/"<<" enabled for a change only; the hand-over is then taken), the
    // instance's own steps (`afterTakeOver`), the write right of the kind (`BenutzerVerwaltung`), last
    // the instance's steps after it (`afterRightsCheck`).
    // This and the other steps of the flow (Form_Load, OK, ">>", "<<") are the base's: an
    // instance changes them through the hooks, never by a function of its own in their place.
    virtual void Form_Activate() final;
    // The journal's right check for this window's kind: `NurLesen` and `cmdok`. Without an
    // account row in the plant both stay as they are.
    void BenutzerVerwaltung();
    // Escape, whatever field has the focus.
    void Form_KeyPress(int &KeyAscii);
    // The window's preparation, for an instance that asked for it: its place on the screen, its
    // texts in the user's language, its data controls on the open plant (when it asked for
    // that), its own steps (`prepareWindow`), last its stored size and place (when it keeps them).
    // It runs once, at the first showing or the first hand-over, whichever comes first: the work
    // area may activate a frame before its window shows.
    virtual void Form_Load() final;

    // Whether a save may write: not for a read-only user (the save then silently stores nothing)
    // and not after a load that did not complete.
    bool saveAllowed() const;
    // The record to be changed was deleted meanwhile: says so, and the activity log notes it;
    // nothing is written.
    void recordMissing();
    // ">>" (+1) and "<<" (-1) after the instance saved: the journal's list moves, and the record
    // it then stands on is loaded for a change. At the end of the list the button of that
    // direction is disabled and the record shown stays; false then.
    bool browse(int richtung);
    // The journal gets the focus (OK and cancel), and the window, still loaded, leaves the work
    // area's sight until the journal opens it again.
    void toJournal();
    // OK: the record is checked and saved, then the journal gets the focus.
    virtual void cmdok_Click() final;
    // ">>" and "<<": the record is checked and saved, then the neighbouring one is loaded; for a
    // reader only the neighbour is loaded.
    virtual void cmdweiter_Click() final;
    virtual void cmdzurueck_Click() final;
    // The cancel command: the entry series and a conversion in progress end, the checks are
    // disarmed, the focus leaves the field for the cancel button and goes to the journal.
    virtual void abbrechen();
    // The command buttons under their names and captions: `cmdok` "&Ok", `cmdzurück` "<<",
    // `cmdweiter` ">>" and `cmdabbrechen` "&Abbrechen"; the window places them.
    void createCommands(QPushButton *&ok, QPushButton *&zurueck, QPushButton *&weiter, QPushButton *&abbrechen);
    // The window's command buttons, those it has, pressed: `cmdok` runs OK, `cmdweiter` ">>",
    // `cmdzurück` "<<" and `cmdabbrechen` the cancel command.
    void connectCommands();

    // A refused field: its two-sentence message under MeldungTitel1, `FehlerGlobal` 1,
    // `KontrolleGlobal` 0, and the focus back to it on its tab page.
    void fieldError(QWidget *feld);
    // The same with the texts of `element` (a control array's members share their element's).
    void fieldError(QWidget *feld, const QString &element);
    // The start of a leave check: false, and the checks armed again, after a refused field sent
    // the focus back (`KontrolleGlobal` 0); else `FehlerGlobal` 0 and true.
    static bool strictChecks();
    // Gives a control the focus, bringing the tab pages that hold it to the front first.
    void focusField(QWidget *feld);

    // A typed entry a field refused (its `invalidEntry`): reported by the field's leave check, in
    // the order of the focus events, or at once while the field keeps the focus (Enter).
    void noteRejectedEntry(QWidget *feld, const QString &element);
    // In a leave check: true when the field's refused entry was reported now.
    bool rejectionReported(QWidget *feld, const QString &element);
    // The field's refused entry is not reported any more.
    void forgetRejectedEntry(QWidget *feld)
    {
        if (m_rejectedField == feld)
            m_rejectedField = nullptr;
    }
    // The start of a leave check that reports what the field refused: false while the checks are
    // disarmed (the cancel command, or the leave right after another field's refusal), which only
    // arms them and forgets the field's refusal, so that nothing is reported on the way out;
    // false too when the field's refused entry was reported now; else `FehlerGlobal` 0 and true.
    bool leaveCheckStarts(QWidget *feld, const QString &element);
    // The leave check of a date that must not stay empty: an emptied one becomes 1 January of this
    // year; the checks end armed, also after a refusal, so the field that took the focus meanwhile
    // checks as well.
    void dateLeft(DateField *feld, const QString &element);

protected:
    virtual QWidget *firstField() const = 0;
    virtual void Neu() = 0;
    virtual void Laden() = 0;
    // What the activation does with the action handed over: the preparation when it is still
    // due, `beginTakeOver`, then Laden for change, copy and cancel and `takeOverNew` for
    // new; another action opens nothing.
    virtual void takeOver(int aktion);
    // The hand-over's first step, before Neu or Laden: how much of the record shown before goes
    // (every field emptied by `beginLoad`, or only the next save blocked) and whether the
    // events still pending run first.
    virtual void beginTakeOver() {}
    // A new record at a hand-over: Neu, complete at once (`endLoad`).
    virtual void takeOverNew();
    // The instance's own steps of the activation, after the hand-over, before the right check.
    virtual void afterTakeOver() {}
    // The instance's steps at the start of every activation, before the hand-over.
    virtual void beforeActivation() {}
    // The instance's steps at the end of every activation, after the write right was applied.
    virtual void afterRightsCheck() {}

    // What the preparation (`Form_Load`) does besides the place and the texts.
    struct Preparation
    {
        // The data controls pointed at the open plant; a failure is reported as the load's.
        bool dataSources = true;
        // The stored size and place restored, and stored again when the window closes.
        bool keepsWindowState = false;
    };
    // Called in the constructor: the window prepares itself through `Form_Load`.
    void requestPreparation();
    void requestPreparation(Preparation v);
    // The instance's own steps of the preparation, before the stored size and place.
    virtual void prepareWindow() {}
    // The preparation, when the instance asked for it and it has not run yet.
    void prepareIfDue();
    bool isPrepared() const { return m_prepared; }

    // The window opens another record than the one handed over (production's direct entry
    // turns a new record into the change of the month that exists).
    void changeHandover(int aktion, qint64 schluessel)
    {
        m_handover.aktion = aktion;
        m_handover.schluessel = schluessel;
    }
    // The rows the record of `schluessel()` is stored in: its own row first, then rows of other
    // tables that belong to it by its key. None: a save does not check for changes made meanwhile.
    virtual QList<LoadedRecord::Part> recordParts() const { return {}; }
    // The record as the window loaded it for a change, for the store's save request: the save's
    // transaction first checks that the record is still stored so (else it fails with the error
    // of SaveConflict, which `reportSaveOutcome` and `reportError` say), and once committed it
    // holds what the save wrote. Null for any other action.
    LoadedRecord *loadedRecord();
    bool canReloadRecord() const override;
    // The record loaded again for a change, by the same key.
    void reloadRecord() override;
    // The record (loaded for a change, or a new one, a copy, a cancellation being entered) shows
    // otherwise than it did as the user's first key or click after its load reached the window;
    // a reader's typing is none (nothing of it is stored).
    bool changedSinceLoad() override;
    // Whether the pending hand-over of the journal may take the window's place: a record changed
    // and not stored goes only as the user says (stored as by OK first, or dropped); kept, or
    // handed over again while it is being changed, the window stays with what was typed and the
    // hand-over is dropped.
    bool releaseForHandover();
    // Whether the key, click or wheel turn may change what the record shows (else it only enters
    // a field, or moves within one).
    bool mayChange(QObject *watched, QEvent *event);
    // Empties every entry field of the window and blocks the next save until `endLoad`.
    void beginLoad();
    // Every entry field emptied (text fields, number, date and time fields, look-ups, lists,
    // check boxes, text boxes); nothing signals.
    void emptyFields();
    // The save's steps, run by `checkAndSave` in this order. The check leaves
    // `FehlerGlobal` 1 when it refused a field, and so does the save when it stored nothing.
    virtual void checkFields() {}
    virtual void prepareSave() {}
    virtual void executeSave() {}
    // After ">>" or "<<" saved the record and loaded its neighbour.
    virtual void afterBrowse() {}
    // The command whose save is running (OK outside a save).
    enum class SaveCommand { Ok, Next, Previous };
    SaveCommand saveCommand() const { return m_saveCommand; }
    // The check, then the save under the wait cursor: true when the record is stored.
    bool checkAndSave();
    // The start of a save's check: what is still being typed counts, as on leaving the field.
    // False, with `FehlerGlobal` 1, when the field with the focus refused its entry (the field
    // reports that itself).
    bool commitEntry();
    // The start of "Zeile löschen" (`knopf`): the field being left runs its check first, also when
    // the command came by its access key; a single line cannot go (the information message of
    // "cmdlöschen" "fehler1"/"fehler2"); otherwise the question, then the window's check. True
    // when the current line may go.
    bool beginDeleteLine(QWidget *knopf, bool einzigeZeile);
    // The row commands' hooks every record window gives alike: the focus with its tab page, the
    // pending events run first, "Zeile löschen" begun on `loeschen` as above, and `withoutRow`
    // taking the focus when no row is left.
    PositionRows::CommandHooks rowCommands(QWidget *loeschen, QWidget *withoutRow);
    // Before a save: true, with `FehlerGlobal` 1, when a field still shows an entry it refused;
    // that field gets the focus and refuses it again with its message.
    bool reportRejectedEntry();
    // The leave checks of a save's check, in order, up to the first refusal (`FehlerGlobal` 1);
    // a data error is a refusal too, reported as the save's failure.
    void checkSteps(const QList<std::function<void()>> &schritte);

    // How a save ended, as far as every record window reports it alike. Every store's
    // `SaveResult::Outcome` begins with those of these it has, by the same names and in this
    // order, and adds its own after them.
    enum class SaveOutcome {
        Saved,
        NumberTaken, // another record holds the number
        RecordGone,  // the record to change was deleted meanwhile
        Failed,
    };
    // Reports the end of a save and sets `FehlerGlobal` by it: a stored record was announced by
    // its store; a number taken, a record deleted meanwhile and a failure (the
    // save message with `fehler`) are said. True when the record is stored.
    bool reportSaveOutcome(SaveOutcome ausgang, const StepError &fehler);
    bool reportSaveOutcome(SaveOutcome ausgang, const DbError &fehler = {});
    // The same for a store's result whose outcomes are the common ones only (all four, or those
    // without NumberTaken for a store without numbers). When the store adds an outcome of its own,
    // the switch no longer covers it and the build stops where its window reports it
    // (-Werror=switch): that window then reports with a handler (below).
    template <class SaveResult>
        requires requires(SaveResult e) { e.outcome; }
    bool reportSaveOutcome(const SaveResult &e)
    {
        using Outcome = decltype(e.outcome);
        if constexpr (requires { Outcome::NumberTaken; }) {
            switch (e.outcome) {
            case Outcome::Saved:
                return reportSaved();
            case Outcome::NumberTaken:
                return reportSaveOutcome(SaveOutcome::NumberTaken);
            case Outcome::RecordGone:
                return reportSaveOutcome(SaveOutcome::RecordGone);
            case Outcome::Failed:
                break;
            }
        } else {
            switch (e.outcome) {
            case Outcome::Saved:
                return reportSaved();
            case Outcome::RecordGone:
                return reportSaveOutcome(SaveOutcome::RecordGone);
            case Outcome::Failed:
                break;
            }
        }
        return reportSaveOutcome(SaveOutcome::Failed, saveError(e.fehler));
    }
    // The same for a store with outcomes of its own: the common ones are reported as above, every
    // other one by the window's `eigene(outcome)`, with `FehlerGlobal` 1 (nothing was stored), and
    // its answer is returned. `eigene` switches over all of the store's outcomes without a
    // default, so that one the store adds is not passed over unseen.
    template <class SaveResult, class Own>
    requires requires(SaveResult e) { e.outcome; }
    bool reportSaveOutcome(const SaveResult &e, Own &&eigene)
    {
        using Outcome = decltype(e.outcome);
        if (e.outcome == Outcome::Saved)
            return reportSaved();
        if constexpr (requires { Outcome::NumberTaken; })
            if (e.outcome == Outcome::NumberTaken)
                return reportSaveOutcome(SaveOutcome::NumberTaken);
        if (e.outcome == Outcome::RecordGone)
            return reportSaveOutcome(SaveOutcome::RecordGone);
        if (e.outcome == Outcome::Failed)
            return reportSaveOutcome(SaveOutcome::Failed, saveError(e.fehler));
        refuseSave();
        return eigene(e.outcome);
    }
    // What a store's error says in the save's message.
    static const DbError &saveError(const DbError &f) { return f; }
    static const StepError &saveError(const StepError &f) { return f; }
    template <class F> static StepError saveError(const F &f) { return StepError{f.nummer, f.text}; }
    // `FehlerGlobal` 1: the save stored nothing.
    static void refuseSave();
    // A stored record: `FehlerGlobal` 0 (its store announced it). True.
    static bool reportSaved();

    // Runs one step of a load, a new record or a display: a data error it raises is reported as
    // the window's failure of `teil`, and the caller goes on with its next step.
    template <class F> void runEditorStep(const QString &teil, F &&f)
    {
        try {
            std::forward<F>(f)();
        } catch (const DbError &e) {
            reportError(teil, e);
        }
    }

    // How a refused field is reported; an instance with texts of its own changes it.
    virtual void rejectField(QWidget *feld, const QString &element) { fieldError(feld, element); }
    // Points every data control of the window at the open plant; a failure is the load's.
    void attachDatabases();
    // Enter with `EnterAlsTab` on: from the first control of a pair to the second.
    void enterChain(const QList<std::pair<QWidget *, QWidget *>> &paare);
    // Fields where Enter stays in the field (a line break), also with `EnterAlsTab` off.
    void multiLine(QWidget *feld);
    void setEscapeKey(EscapeKey e) { m_escape = e; }
    // The help page F1 opens from the program folder.
    void setHelpPage(const QString &file) { m_helpPage = file; }

    void frameActivated() override { Form_Activate(); }
    void showEvent(QShowEvent *event) override;
    // Put out of sight (not minimized), the window holds no change any more: the journal hands
    // it its next record anew.
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *knopf(const QString &name) const;
    // The registered control a widget belongs to (the line of a look-up belongs to the look-up).
    QWidget *fieldOf(QWidget *w) const;
    bool handleEnter(QWidget *w);
    void installKeyFilter();

    // The record's rows as stored before its load: `Laden` reads them in the same state or later.
    void takeLoadedRecord();

    JournalLink::Handover m_handover;
    // Counts the hand-overs taken, so that one taken while the journal got the focus back (the
    // next record of an entry series) is seen.
    int m_takenOver = 0;
    LoadedRecord m_loaded;
    int m_NurLesen = 0;
    EscapeKey m_escape = EscapeKey::Abbrechen;
    bool m_askingHandover = false;
    // The hand-over went on after its question: the box's hand-back gives the keys to the
    // window's former control, which the new record's first field must take back.
    bool m_handoverAsked = false;
    QString m_helpPage;
    QHash<QWidget *, QPointer<QWidget>> m_enter;
    QSet<QWidget *> m_multiLine;
    bool m_keyFilterInstalled = false;
    std::optional<Preparation> m_preparation;
    bool m_prepared = false;
    QPointer<QWidget> m_rejectedField;
    SaveCommand m_saveCommand = SaveCommand::Ok;

    void saveAndBrowse(SaveCommand command, int richtung);
    // What the record's fields held before the user's first key or click after its load; none
    // until then.
    std::optional<QStringList> m_loadedFields;
};
