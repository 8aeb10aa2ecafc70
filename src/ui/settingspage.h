#pragma once

#include "windowbase.h"

#include "common/loadedrecord.h"

#include <functional>

class QPushButton;
class QTimer;

// The base of every page of the settings navigator. The page stands 10 twips right of the
// navigator, level with its top, when it is shown and, while another window is active, returns
// there every 100 ms (`Timer1`) as long as the main window is more than 1500 twips taller than it.
// While it has unsaved changes (`SpeicherStatus` 1) its OK button is enabled, its close button
// cancels and the navigator's tree is locked; without them the close button closes the navigator
// with every page. Escape presses the close button. An activation reloads the stored values, but
// only while nothing is pending, so that a page left for another window keeps what was typed.
class SettingsPage : public WindowBase
{
    Q_OBJECT
public:
    // A page without anything to save (`mitOk` false) has no OK button; its close button always
    // closes.
    explicit SettingsPage(const QString &name, QWidget *parent = nullptr, bool mitOk = true);

    // 0: the fields show what is stored; 1: a field was entered since the last save or cancel.
    int SpeicherStatus = 0;

    QPushButton *cmdok; // null on a page without anything to save
    QPushButton *cmdschliessen;
    QTimer *Timer1;

    // Shows the stored values; a page without any leaves it empty.
    virtual void Laden() {}
    // Laden, with the page's stored settings taken first as the page shows them (settingsParts).
    void reload();
    // OK, the close button's caption and the navigator's tree in line with `SpeicherStatus`.
    void SpeicherStatusSetzen();
    void positionieren();
    void Timer1_Timer();
    // Cancels the pending changes (the fields show the stored values again), or closes the
    // navigator when there are none.
    virtual void cmdschliessen_Click();
    // Escape: the focus to the close button, the pending events, then its click.
    void Form_KeyPress(int &KeyAscii);

protected:
    // The stored settings the page writes: the tables (`wholeTable`) with the columns it writes.
    // They are taken before each load, and a save writes them only while they are still stored
    // so: a change another workstation saved meanwhile is not written over.
    virtual QList<LoadedRecord::Part> settingsParts() const { return {}; }
    // One save of the page in one transaction on `db`: first the check that no other
    // workstation changed or deleted the page's settings since they were taken (else
    // SaveConflict's error, and nothing is written), then `write`, then the settings as written
    // taken for the next save once the commit went through. The first error, else none.
    DbError saveSettings(const QSqlDatabase &db, const std::function<DbError()> &write);
    // The settings another workstation changed since are shown again on request.
    bool canReloadRecord() const override { return true; }
    void reloadRecord() override;
    // Entering a field counts as a change, whether or not anything is typed.
    void feldBetreten();
    // Enter in one of the fields of `kette`: with `EnterAlsTab` the focus moves to the next field,
    // from the last to OK while it is enabled, else to the close button; without it, Enter presses
    // an enabled OK, the page's default button. True when the key was taken.
    bool enterInChain(QObject *watched, QEvent *event, const QList<QWidget *> &kette);
    void frameActivated() override;
    void frameDeactivated() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_placed = false;
    LoadedRecord m_loaded;
};
