#include "recordeditor.h"

#include "datefield.h"
#include "entryfield.h"
#include "formfields.h"
#include "formsupport.h"
#include "formularuebersetzen.h"
#include "lookupcombo.h"
#include "numberfield.h"
#include "timefield.h"
#include "waitcursor.h"
#include "windows.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/protokoll.h"
#include "windowfactory.h"

#include "common/texte.h"
#include "platform/systemshell.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/windowfront.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHideEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextEdit>

#include <utility>

RecordEditor::RecordEditor(const QString &name, QWidget *parent) : WindowBase(name, parent)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        int k = 27;
        Form_KeyPress(k);
    });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
        if (!m_helpPage.isEmpty())
            systemShell().openHelpPage(g().installFolder, m_helpPage);
    });
}

RecordEditor::~RecordEditor() = default;

// ---- Registry -------------------------------------------------------------------------------

void RecordEditor::registerEditor(const QString &name, Factory fabrik)
{
    WindowFactory::registerWindow(
        name, [fabrik = std::move(fabrik)](QWidget *parent) -> QWidget * { return fabrik(parent); },
        WindowFactory::Lifetime::Program);
}

RecordEditor *RecordEditor::launch(const QString &name, const QString &titel)
{
    if (!WindowFactory::has(name))
        return nullptr;
    return qobject_cast<RecordEditor *>(WindowFactory::open(name, [&titel](QWidget *w) { w->setWindowTitle(titel); }));
}

void RecordEditor::unloadEditors(const QStringList &namen)
{
    for (const QString &n : namen)
        WindowFactory::unload(n);
}

// ---- Activation -----------------------------------------------------------------------------

void RecordEditor::Form_Activate()
{
    beforeActivation();
    QWidget *frame = Windows::frameOf(this);
    if (frame != this && (frame->isMinimized() || frame->isMaximized()))
        frame->showNormal();
    if (QPushButton *ok = knopf(QStringLiteral("cmdok")))
        ok->setDefault(g().EnterAlsTab == 0);
    if (!releaseForHandover()) {
        afterTakeOver();
        BenutzerVerwaltung();
        afterRightsCheck();
        return;
    }
    const bool gefragt = std::exchange(m_handoverAsked, false);
    if (const auto u = JournalLink::fetch(objectName())) {
        m_handover = *u;
        ++m_takenOver;
        focusField(firstField());
        takeOver(u->aktion);
        const bool aendern = u->aktion == JournalLink::Aendern;
        for (const char *name : {"cmdweiter", "cmdzurück"})
            if (QPushButton *b = knopf(QString::fromUtf8(name)))
                b->setEnabled(aendern);
    }
    afterTakeOver();
    BenutzerVerwaltung();
    afterRightsCheck();
    // The keys go where the record taken over put them, also once the question's box is gone.
    if (gefragt)
        WindowFront::keysOnReturn(focusWidget());
}

bool RecordEditor::releaseForHandover()
{
    const Globals &gl = g();
    if (gl.JournalAktionOffen != 1 || gl.JournalEditor != objectName())
        return true;
    // The question's box hands the activation back when it closes: that activation finds the
    // hand-over still pending and must not ask a second time.
    if (m_askingHandover)
        return false;
    if (!changedSinceLoad())
        return true;
    // The record being changed handed over again: the window goes on with what was typed.
    const JournalLink::Handover neu = JournalLink::lastHandover();
    if (neu.aktion == JournalLink::Aendern && m_handover.aktion == JournalLink::Aendern &&
        neu.schluessel == m_handover.schluessel && neu.art == m_handover.art) {
        JournalLink::fetch(objectName());
        return false;
    }
    const QScopedValueRollback<bool> fragt(m_askingHandover, true);
    switch (askAboutChange()) {
    case PendingChange::None:
    case PendingChange::Drop:
        g().KontrolleGlobal = 0;
        m_handoverAsked = true;
        return true;
    case PendingChange::Store:
        m_saveCommand = SaveCommand::Ok;
        if (checkAndSave()) {
            m_handoverAsked = true;
            return true;
        }
        break;
    case PendingChange::Keep:
        break;
    }
    // Kept: the window stays with its change, and the record offered goes back to the journal.
    JournalLink::fetch(objectName());
    return false;
}

void RecordEditor::requestPreparation()
{
    requestPreparation(Preparation{});
}

void RecordEditor::requestPreparation(Preparation v)
{
    m_preparation = v;
}

void RecordEditor::Form_Load()
{
    m_prepared = true;
    FensterPositionieren(this);
    formularuebersetzen(this);
    const Preparation v = m_preparation.value_or(Preparation{});
    if (v.dataSources)
        attachDatabases();
    prepareWindow();
    if (v.keepsWindowState)
        FensterstatusLaden(this, 0, 0);
}

void RecordEditor::prepareIfDue()
{
    if (m_preparation && !m_prepared)
        Form_Load();
}

void RecordEditor::takeOver(int aktion)
{
    m_loadedFields.reset();
    prepareIfDue();
    beginTakeOver();
    switch (aktion) {
    case JournalLink::Aendern:
        takeLoadedRecord();
        Laden();
        break;
    case JournalLink::Kopieren:
    case JournalLink::Stornieren:
        m_loaded.clear();
        Laden();
        break;
    case JournalLink::Neu:
        m_loaded.clear();
        takeOverNew();
        break;
    default:
        break;
    }
}

void RecordEditor::takeOverNew()
{
    Neu();
    endLoad();
}

void RecordEditor::BenutzerVerwaltung()
{
    m_NurLesen = 0;
    std::optional<int> artNurLesen;
    try {
        artNurLesen = JournalLink::artNurLesen(m_handover.art != 0 ? m_handover.art : g().JournalArt);
    } catch (const DbError &e) {
        // Without the answer nothing is written.
        artNurLesen = -1;
        reportError(QStringLiteral("laden"), e);
    }
    if (!artNurLesen)
        return;
    if (*artNurLesen == -1)
        m_NurLesen = 1;
    if (QPushButton *ok = knopf(QStringLiteral("cmdok")))
        ok->setEnabled(m_NurLesen == 0);
}

// ---- Keys -----------------------------------------------------------------------------------

void RecordEditor::Form_KeyPress(int &KeyAscii)
{
    Globals &gl = g();
    if (KeyAscii != 27 || gl.EscapeAktiv != 0)
        return;
    KeyAscii = 0;
    gl.EscapeAktiv = 1;
    switch (m_escape) {
    case EscapeKey::Abbrechen:
        // A changed record goes only as the user says: stored as by OK, dropped as by the cancel
        // command, or kept in the window.
        switch (askAboutChange()) {
        case PendingChange::None:
        case PendingChange::Drop:
            abbrechen();
            break;
        case PendingChange::Store:
            cmdok_Click();
            break;
        case PendingChange::Keep:
            break;
        }
        break;
    case EscapeKey::Schliessen:
        Windows::frameOf(this)->close();
        break;
    case EscapeKey::Nothing:
        break;
    }
    gl.EscapeAktiv = 0;
}

void RecordEditor::enterChain(const QList<std::pair<QWidget *, QWidget *>> &paare)
{
    for (const auto &[von, nach] : paare) {
        m_enter.insert(von, nach);
        // A field made after the window was first shown gets its keys here.
        von->installEventFilter(this);
        for (QWidget *w : von->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
}

void RecordEditor::multiLine(QWidget *feld)
{
    m_multiLine.insert(feld);
}

void RecordEditor::showEvent(QShowEvent *event)
{
    prepareIfDue();
    WindowBase::showEvent(event);
    installKeyFilter();
}

void RecordEditor::hideEvent(QHideEvent *event)
{
    WindowBase::hideEvent(event);
    if (QWidget *frame = Windows::frameOf(this); !event->spontaneous() && !frame->isMinimized())
        m_loadedFields.reset();
}

void RecordEditor::closeEvent(QCloseEvent *event)
{
    // A changed record goes only as the user says: stored as by OK (a save that fails keeps the
    // window), dropped, or kept in the window.
    if (isVisible()) {
        switch (askAboutChange()) {
        case PendingChange::None:
            break;
        case PendingChange::Drop:
            // What goes is not checked on the way out.
            g().KontrolleGlobal = 0;
            m_loadedFields.reset();
            break;
        case PendingChange::Store:
            cmdok_Click();
            if (g().FehlerGlobal != 1)
                break;
            [[fallthrough]];
        case PendingChange::Keep:
            event->ignore();
            return;
        }
    }
    WindowBase::closeEvent(event);
    // Closed, the window holds no change: the journal hands it its next record anew.
    if (event->isAccepted())
        m_loadedFields.reset();
    if (m_preparation && m_preparation->keepsWindowState && event->isAccepted())
        FensterstatusSpeichern(this, 0);
}

void RecordEditor::installKeyFilter()
{
    if (m_keyFilterInstalled)
        return;
    m_keyFilterInstalled = true;
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

QWidget *RecordEditor::fieldOf(QWidget *w) const
{
    for (QWidget *p = w; p && p != this; p = p->parentWidget())
        if (m_enter.contains(p) || m_multiLine.contains(p) || qobject_cast<LookupCombo *>(p))
            return p;
    return w;
}

bool RecordEditor::eventFilter(QObject *watched, QEvent *event)
{
    // What the record showed before the user's first key that may change it (an access key too:
    // its shortcut is offered to the focus first), click or wheel turn on it, after whatever the
    // load, the activation and the fields entered so far set: a key that only moves the focus or
    // the cursor, or a click into a text field, enters a field, which is no change.
    if (!m_loadedFields && LoadComplete && isVisible() && mayChange(watched, event))
        m_loadedFields = FormFields::values(this);
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        const auto *k = static_cast<QKeyEvent *>(event);
        if (w->hasFocus() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && handleEnter(w))
            return true;
    }
    return WindowBase::eventFilter(watched, event);
}

bool RecordEditor::mayChange(QObject *watched, QEvent *event)
{
    const auto bewegt = [](const QKeyEvent *k) {
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Ctrl with them turns the window's pages.
            return (k->modifiers() & Qt::ControlModifier) != 0;
        default:
            return false;
        }
    };
    switch (event->type()) {
    case QEvent::KeyPress:
        return !bewegt(static_cast<QKeyEvent *>(event));
    case QEvent::ShortcutOverride: {
        // An access key or a command's shortcut, not the keys that move between fields and pages.
        const auto *k = static_cast<QKeyEvent *>(event);
        return (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) != 0 && !bewegt(k);
    }
    case QEvent::MouseButtonPress:
        // A click into a text field only enters it.
        for (QObject *o = watched; o && o != this; o = o->parent())
            if (qobject_cast<QLineEdit *>(o) || qobject_cast<QPlainTextEdit *>(o) || qobject_cast<QTextEdit *>(o))
                return false;
        return true;
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool RecordEditor::handleEnter(QWidget *w)
{
    // A button presses itself (the program's keyboard conventions).
    if (qobject_cast<QPushButton *>(w))
        return false;
    QWidget *feld = fieldOf(w);
    if (m_multiLine.contains(feld) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
        return false;
    // A list that is open with a row to take takes its Enter itself, and where Enter steps on,
    // the field is left for the next one once the row is taken.
    if (auto *cbo = qobject_cast<LookupCombo *>(feld); cbo && cbo->enterRow() >= 0) {
        const QPointer<QWidget> nach = m_enter.value(feld);
        if (g().EnterAlsTab != 1 || !nach)
            return false;
        cbo->chooseRow(cbo->enterRow());
        if (cbo->isAncestorOf(QApplication::focusWidget()))
            focusField(nach);
        return true;
    }
    if (g().EnterAlsTab == 1) {
        const QPointer<QWidget> nach = m_enter.value(feld);
        if (!nach)
            return false;
        focusField(nach);
        return true;
    }
    QPushButton *ok = knopf(QStringLiteral("cmdok"));
    if (!ok || !ok->isDefault() || !ok->isEnabled() || !ok->isVisibleTo(this))
        return false;
    // The value typed counts, as on leaving the field.
    if (auto *e = qobject_cast<EntryField *>(w); e && !e->commit())
        return true;
    ok->click();
    return true;
}

// ---- Fields ---------------------------------------------------------------------------------

void RecordEditor::focusField(QWidget *feld)
{
    if (!feld)
        return;
    showPagesHolding(feld, this);
    feld->setFocus(Qt::OtherFocusReason);
}

bool RecordEditor::strictChecks()
{
    Globals &gl = g();
    if (gl.KontrolleGlobal != 1) {
        gl.KontrolleGlobal = 1;
        return false;
    }
    gl.FehlerGlobal = 0;
    return true;
}

void RecordEditor::fieldError(QWidget *feld, const QString &element)
{
    Globals &gl = g();
    showPagesHolding(feld, this);
    dialogs().message(text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(element, {}, QStringLiteral("fehler2")),
                      MessageTitle(1), Dialogs::Icon::Critical);
    gl.FehlerGlobal = 1;
    gl.KontrolleGlobal = 0;
    focusField(feld);
}

void RecordEditor::noteRejectedEntry(QWidget *feld, const QString &element)
{
    if (!feld->hasFocus()) {
        m_rejectedField = feld;
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, feld, element] { rejectField(feld, element); }, Qt::QueuedConnection);
}

bool RecordEditor::rejectionReported(QWidget *feld, const QString &element)
{
    // A refused entry still in the field is refused again at every check, so that no save
    // goes on with the value the field kept.
    auto *e = qobject_cast<EntryField *>(feld);
    if (m_rejectedField != feld && !(e && e->hasRefusedEntry()))
        return false;
    m_rejectedField = nullptr;
    rejectField(feld, element);
    return true;
}

bool RecordEditor::leaveCheckStarts(QWidget *feld, const QString &element)
{
    if (!strictChecks()) {
        forgetRejectedEntry(feld);
        return false;
    }
    return !rejectionReported(feld, element);
}

void RecordEditor::dateLeft(DateField *feld, const QString &element)
{
    if (leaveCheckStarts(feld, element)) {
        if (feld->value().isEmpty())
            feld->setValue(QString::number(Clock::today().year()) + QStringLiteral("0101"));
        if (feld->value().isEmpty())
            rejectField(feld, element);
    }
    g().KontrolleGlobal = 1;
}

void RecordEditor::attachDatabases()
{
    try {
        const QSqlDatabase db = PlantDb::databaseOrError();
        for (DataControl *d : findChildren<DataControl *>())
            d->setDatabase(db);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void RecordEditor::fieldError(QWidget *feld)
{
    Globals &gl = g();
    showPagesHolding(feld, this);
    markFieldError(feld);
    gl.FehlerGlobal = 1;
    gl.KontrolleGlobal = 0;
    focusField(feld);
}

void RecordEditor::beginLoad()
{
    LoadComplete = false;
    m_loadedFields.reset();
    emptyFields();
}

void RecordEditor::emptyFields()
{
    using K = FormFields::Kind;
    for (const auto &[w, art] : FormFields::below(this)) {
        // An option and a colour field have no empty state: the load sets them.
        if (art == K::Nothing || art == K::Option || art == K::Colour)
            continue;
        const QSignalBlocker b(w);
        switch (art) {
        case K::Nothing:
        case K::Option:
        case K::Colour:
            break;
        case K::Number:
            static_cast<NumberField *>(w)->setValue(std::nullopt);
            break;
        case K::Date:
            static_cast<DateField *>(w)->setValue(QString());
            break;
        case K::Time:
            static_cast<TimeField *>(w)->setValue(QString());
            break;
        case K::Line:
            static_cast<QLineEdit *>(w)->clear();
            break;
        case K::Lookup: {
            auto *l = static_cast<LookupCombo *>(w);
            l->setText(QString());
            l->setTag(QString());
            break;
        }
        case K::Choice:
            static_cast<QComboBox *>(w)->setCurrentIndex(-1);
            break;
        case K::CheckBox:
            static_cast<QCheckBox *>(w)->setCheckState(Qt::Unchecked);
            break;
        case K::Text:
            static_cast<QPlainTextEdit *>(w)->clear();
            break;
        case K::RichText:
            static_cast<QTextEdit *>(w)->clear();
            break;
        }
    }
}

// ---- Saving and moving ----------------------------------------------------------------------

bool RecordEditor::saveAllowed() const
{
    return m_NurLesen == 0 && LoadComplete;
}

bool RecordEditor::reportSaved()
{
    g().FehlerGlobal = 0;
    return true;
}

void RecordEditor::takeLoadedRecord()
{
    m_loaded.clear();
    const QList<LoadedRecord::Part> teile = recordParts();
    if (teile.isEmpty())
        return;
    try {
        m_loaded.take(PlantDb::databaseOrError(), teile, schluessel());
    } catch (const DbError &) {
        // The load that follows meets the same failure and reports it; the save then writes
        // nothing (its load did not complete).
    }
}

LoadedRecord *RecordEditor::loadedRecord()
{
    return aktion() == JournalLink::Aendern && m_loaded.isTaken() ? &m_loaded : nullptr;
}

bool RecordEditor::canReloadRecord() const
{
    return aktion() == JournalLink::Aendern;
}

void RecordEditor::reloadRecord()
{
    m_loadedFields.reset();
    takeLoadedRecord();
    Laden();
}

bool RecordEditor::changedSinceLoad()
{
    if (!saveAllowed() || !m_loadedFields || !isVisible())
        return false;
    return FormFields::values(this) != *m_loadedFields;
}

void RecordEditor::recordMissing()
{
    ProtokollSchreiben(
        objectName() + QStringLiteral(": Fehler ") + QString::number(SaveConflict::DeletedCode) + QStringLiteral(": ") +
        SaveConflict::deleted(QStringLiteral("%1 %2").arg(recordParts().value(0).table).arg(schluessel())).text);
    dialogs().message(
        textlesen(QStringLiteral("Allgemein"), QStringLiteral("Datensatz"), {}, QStringLiteral("gelöscht")),
        MessageTitle(2), Dialogs::Icon::Critical);
}

bool RecordEditor::checkAndSave()
{
    checkFields();
    if (g().FehlerGlobal == 1 || reportRejectedEntry())
        return false;
    prepareSave();
    {
        const WaitCursor warten;
        executeSave();
    }
    return g().FehlerGlobal != 1;
}

bool RecordEditor::commitEntry()
{
    for (EntryField *f : findChildren<EntryField *>())
        if (f->hasFocus() && !f->commit()) {
            g().FehlerGlobal = 1;
            return false;
        }
    return true;
}

bool RecordEditor::beginDeleteLine(QWidget *knopf, bool einzigeZeile)
{
    knopf->setFocus(Qt::OtherFocusReason);
    DoEvents();
    const QString element = QStringLiteral("cmdlöschen");
    if (einzigeZeile) {
        dialogs().message(text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                              text(element, {}, QStringLiteral("fehler2")),
                          MessageTitle(5), Dialogs::Icon::Information);
        return false;
    }
    if (dialogs().message(text(element, {}, QStringLiteral("frage")), MessageTitle(3), Dialogs::Icon::Question,
                          Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return false;
    checkFields();
    return g().FehlerGlobal != 1;
}

PositionRows::CommandHooks RecordEditor::rowCommands(QWidget *loeschen, QWidget *withoutRow)
{
    PositionRows::CommandHooks b;
    b.focusField = [this](QWidget *f) { focusField(f); };
    b.events = [this] { DoEvents(); };
    b.beginDelete = [this, loeschen](bool einzige) { return beginDeleteLine(loeschen, einzige); };
    b.withoutRow = withoutRow;
    return b;
}

bool RecordEditor::reportRejectedEntry()
{
    // Also the fields the window's check passes over (a date it does not check, a row it did not
    // visit): the save would store the value such a field kept, not what it shows.
    EntryField *f = EntryField::refusedIn(this);
    if (!f)
        return false;
    g().FehlerGlobal = 1;
    focusField(f);
    // Refused again, with the field's own message.
    f->commit();
    return true;
}

void RecordEditor::checkSteps(const QList<std::function<void()>> &schritte)
{
    Globals &gl = g();
    for (const auto &s : schritte) {
        try {
            s();
        } catch (const DbError &e) {
            gl.FehlerGlobal = 1;
            reportError(QStringLiteral("speichern"), e);
        }
        if (gl.FehlerGlobal == 1)
            return;
    }
}

void RecordEditor::cmdok_Click()
{
    m_saveCommand = SaveCommand::Ok;
    if (checkAndSave())
        toJournal();
}

void RecordEditor::cmdweiter_Click()
{
    saveAndBrowse(SaveCommand::Next, 1);
}

void RecordEditor::cmdzurueck_Click()
{
    saveAndBrowse(SaveCommand::Previous, -1);
}

void RecordEditor::saveAndBrowse(SaveCommand command, int richtung)
{
    // A reader stores nothing: the command only steps to the neighbour, and what he typed is
    // neither checked nor kept.
    if (m_NurLesen == 1) {
        if (browse(richtung))
            afterBrowse();
        return;
    }
    m_saveCommand = command;
    const bool gespeichert = checkAndSave();
    m_saveCommand = SaveCommand::Ok;
    if (gespeichert && browse(richtung))
        afterBrowse();
}

void RecordEditor::refuseSave()
{
    g().FehlerGlobal = 1;
}

bool RecordEditor::reportSaveOutcome(SaveOutcome ausgang, const DbError &fehler)
{
    return reportSaveOutcome(ausgang, StepError{Fehlernummer::von(fehler), fehler.text});
}

bool RecordEditor::reportSaveOutcome(SaveOutcome ausgang, const StepError &fehler)
{
    Globals &gl = g();
    gl.FehlerGlobal = 1;
    switch (ausgang) {
    case SaveOutcome::Saved:
        return reportSaved();
    case SaveOutcome::NumberTaken:
        dialogs().message(
            text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden1")) +
                QStringLiteral("\n\n") +
                text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden2")),
            MessageTitle(2), Dialogs::Icon::Critical);
        return false;
    case SaveOutcome::RecordGone:
        recordMissing();
        return false;
    case SaveOutcome::Failed:
        reportError(QStringLiteral("speichern"), fehler);
        return false;
    }
    return false;
}

bool RecordEditor::browse(int richtung)
{
    JournalLink *j = JournalLink::journal();
    if (!j)
        return false;
    QPushButton *hin = knopf(QString::fromUtf8(richtung > 0 ? "cmdweiter" : "cmdzurück"));
    QPushButton *zurueck = knopf(QString::fromUtf8(richtung > 0 ? "cmdzurück" : "cmdweiter"));
    const std::optional<qint64> schluessel = j->browse(richtung);
    if (!schluessel) {
        if (hin)
            hin->setEnabled(false);
        return false;
    }
    m_handover.schluessel = *schluessel;
    m_handover.aktion = JournalLink::Aendern;
    m_loadedFields.reset();
    takeLoadedRecord();
    Laden();
    if (zurueck)
        zurueck->setEnabled(true);
    DoEvents();
    return true;
}

void RecordEditor::createCommands(QPushButton *&ok, QPushButton *&zurueck, QPushButton *&weiter,
                                  QPushButton *&abbrechen)
{
    const auto command = [this](const char *name, const QString &text) {
        auto *b = named<QPushButton>(QString::fromUtf8(name), this);
        b->setText(text);
        return b;
    };
    ok = command("cmdok", QStringLiteral("&Ok"));
    zurueck = command("cmdzurück", QStringLiteral("<<"));
    weiter = command("cmdweiter", QStringLiteral(">>"));
    abbrechen = command("cmdabbrechen", QStringLiteral("&Abbrechen"));
}

void RecordEditor::connectCommands()
{
    const std::pair<const char *, void (RecordEditor::*)()> befehle[] = {
        {"cmdok", &RecordEditor::cmdok_Click},
        {"cmdweiter", &RecordEditor::cmdweiter_Click},
        {"cmdzurück", &RecordEditor::cmdzurueck_Click},
        {"cmdabbrechen", &RecordEditor::abbrechen},
    };
    for (const auto &[name, command] : befehle)
        if (QPushButton *b = knopf(QString::fromUtf8(name)))
            connect(b, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
}

void RecordEditor::toJournal()
{
    // What the window still shows is no change any more: the journal opens it anew.
    m_loadedFields.reset();
    JournalLink *j = JournalLink::journal();
    if (!j)
        return;
    const int vorher = m_takenOver;
    j->focusBack();
    // The journal's activation may have opened this editor again for the next record of an entry
    // series: that one stays in front.
    const Globals &gl = g();
    if (m_takenOver != vorher || (gl.JournalAktionOffen == 1 && gl.JournalEditor == objectName()))
        return;
    // An editor the journal opened stays loaded for the journal's next command, out of sight:
    // what it holds is the record as it was, which the journal's list may have changed since (a
    // conversion, a delete), and neither its caption nor its OK may speak for that record any more.
    QWidget *frame = Windows::frameOf(this);
    if (m_handover.editor == objectName() && frame != this && frame->isVisible() &&
        !frame->testAttribute(Qt::WA_DeleteOnClose))
        hide();
}

void RecordEditor::abbrechen()
{
    Globals &gl = g();
    gl.Eingabeart.clear();
    gl.KontrolleGlobal = 0;
    if (QPushButton *b = knopf(QStringLiteral("cmdabbrechen")))
        b->setFocus(Qt::OtherFocusReason);
    toJournal();
}

QPushButton *RecordEditor::knopf(const QString &name) const
{
    return findChild<QPushButton *>(name);
}
