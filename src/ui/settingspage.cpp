/*
 * Runs the common life of a settings page around `SpeicherStatus`: entering a field sets it to 1,
 * a cancel or reload sets it back to 0, and SpeicherStatusSetzen must follow each change so that
 * buttons and navigator tree agree with it. Loading takes a snapshot of the stored settings before
 * Laden fills the fields, and saveSettings checks against that snapshot. The frame's activation
 * and deactivation stop and start the timer that keeps the page beside the navigator.
 */
#include "settingspage.h"

#include "common/plantdb.h"
#include "common/storesave.h"

#include "platform/globals.h"
#include "settingsnavigatorhost.h"
#include "windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

SettingsPage::SettingsPage(const QString &name, QWidget *parent, bool mitOk)
    : WindowBase(name, parent), cmdok(mitOk ? new QPushButton(QStringLiteral("&Ok"), this) : nullptr),
      cmdschliessen(new QPushButton(QStringLiteral("&Schließen"), this)), Timer1(new QTimer(this))
{
    if (cmdok) {
        cmdok->setObjectName(QStringLiteral("cmdok"));
        cmdok->setEnabled(false);
    }
    cmdschliessen->setObjectName(QStringLiteral("cmdschliessen"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Set up here but not started: frameDeactivated starts it, frameActivated and closeEvent stop
    // it.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &SettingsPage::Timer1_Timer);
    connect(cmdschliessen, &QPushButton::clicked, this, &SettingsPage::cmdschliessen_Click);
    // Works while the focus is on the page or one of its children. Form_KeyPress takes its key by
    // reference, hence the local variable.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        int k = 27;
        Form_KeyPress(k);
    });
}

void SettingsPage::SpeicherStatusSetzen()
{
    const bool open = SpeicherStatus != 0;
    if (cmdok)
        cmdok->setEnabled(open);
    cmdschliessen->setText(
        text(QStringLiteral("cmdschliessen"), {}, open ? QStringLiteral("abbrechen") : QStringLiteral("schliessen")));
    SettingsNavigatorHost::setTreeEnabled(!open);
}

void SettingsPage::positionieren()
{
    Windows::placeBeside(this, SettingsNavigatorHost::geometry());
}

void SettingsPage::Timer1_Timer()
{
    if (Windows::mainWindowHigher(this))
        positionieren();
}

void SettingsPage::cmdschliessen_Click()
{
    // What was given up goes from the fields too: they show what is stored again.
    if (SpeicherStatus != 0) {
        // A click with changes pending only cancels: the page stays open with its caption back to
        // closing, and a second click closes the navigator.
        reload();
        SpeicherStatus = 0;
        SpeicherStatusSetzen();
        return;
    }
    SettingsNavigatorHost::close();
}

void SettingsPage::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 27)
        return;
    // Zero tells the caller that the key is used up.
    KeyAscii = 0;
    cmdschliessen->setFocus(Qt::OtherFocusReason);
    // Events still waiting, such as those of the focus change, run before the click looks at
    // `SpeicherStatus`.
    DoEvents();
    cmdschliessen_Click();
}

void SettingsPage::feldBetreten()
{
    SpeicherStatus = 1;
    SpeicherStatusSetzen();
}

bool SettingsPage::enterInChain(QObject *watched, QEvent *event, const QList<QWidget *> &kette)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int taste = static_cast<QKeyEvent *>(event)->key();
    // A widget outside the chain gives -1 and keeps its Enter. In a chain of three, Enter at index
    // 1 goes to index 2; at index 2 there is no next field, so OK or the close button follows.
    const qsizetype i = kette.indexOf(qobject_cast<QWidget *>(watched));
    if ((taste != Qt::Key_Return && taste != Qt::Key_Enter) || i < 0)
        return false;
    if (g().EnterAlsTab == 1) {
        QWidget *naechstes = i + 1 < kette.size()          ? kette[i + 1]
                             : cmdok && cmdok->isEnabled() ? static_cast<QWidget *>(cmdok)
                                                           : static_cast<QWidget *>(cmdschliessen);
        naechstes->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (cmdok && cmdok->isEnabled()) {
        cmdok->click();
        return true;
    }
    return false;
}

void SettingsPage::frameActivated()
{
    Windows::showNormally(this);
    Timer1->stop();
    // With a field entered, the reload is left out, as it would overwrite what was typed.
    if (SpeicherStatus == 0)
        reload();
    // The frame itself takes the focus when it is activated; a field entered from there would
    // come from outside the page and never count as entered. The page's first control holds it.
    if (!isAncestorOf(QApplication::focusWidget()))
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
                // The focus chain is a ring through the whole top-level window, so the loop skips
                // widgets outside the page and ends when it is back at the page.
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
}

void SettingsPage::frameDeactivated()
{
    Timer1->start();
}

void SettingsPage::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // Placing and loading belong to the first show; later shows leave position and fields alone.
    if (m_placed)
        return;
    m_placed = true;
    Windows::toolWindow(this);
    positionieren();
    reload();
}

void SettingsPage::reload()
{
    // Cleared first, so that a failed read leaves no older snapshot behind. The error is reported
    // and Laden still runs.
    m_loaded.clear();
    if (const QList<LoadedRecord::Part> teile = settingsParts(); !teile.isEmpty())
        try {
            m_loaded.take(PlantDb::plantDatabase(), teile, 0);
        } catch (const DbError &e) {
            reportError(QStringLiteral("laden"), e);
        }
    Laden();
}

// Runs when the user answers Yes after a save conflict: the typed values are given up, and the
// tree is freed with them.
void SettingsPage::reloadRecord()
{
    reload();
    SpeicherStatus = 0;
    SpeicherStatusSetzen();
}

DbError SettingsPage::saveSettings(const QSqlDatabase &db, const std::function<DbError()> &write)
{
    TransactionGuard t(db);
    if (t.beginError())
        return t.beginError();
    // begin and beforeCommit report by throwing, `write` by its return value; both end as a
    // returned DbError, and each of these exits comes before the commit.
    StoreSave::ChangeGuard guard(db, &m_loaded);
    try {
        guard.begin();
        if (const DbError e = write())
            return e;
        guard.beforeCommit();
    } catch (const DbError &e) {
        return e;
    }
    if (const DbError e = t.commit())
        return e;
    // Only after a successful commit: until then the snapshot must go on describing what is
    // stored.
    guard.committed();
    return {};
}

void SettingsPage::closeEvent(QCloseEvent *event)
{
    WindowBase::closeEvent(event);
    // A refused close leaves the page open, so its timer and the tree's lock must stay as they
    // are.
    if (!event->isAccepted())
        return;
    Timer1->stop();
    // An unloaded page leaves no lock behind, whatever it had pending.
    SettingsNavigatorHost::setTreeEnabled(true);
}
