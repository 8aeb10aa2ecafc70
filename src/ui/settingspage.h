#pragma once

#include "windowbase.h"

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
    // OK, the close button's caption and the navigator's tree in line with `SpeicherStatus`.
    void SpeicherStatusSetzen();
    void positionieren();
    void Timer1_Timer();
    // Cancels the pending changes, or closes the navigator when there are none.
    virtual void cmdschliessen_Click();
    // Escape: the focus to the close button, the pending events, then its click.
    void Form_KeyPress(int &KeyAscii);

protected:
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
};
