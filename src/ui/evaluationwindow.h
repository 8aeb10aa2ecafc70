#pragma once

#include "windowbase.h"

class QPushButton;
class QTimer;

// The base of every window the evaluation tree opens. It stands beside the tree (`positionieren`:
// 10 twips right of the tree, level with its top) when it loads and, while another window is
// active, returns there every 100 ms (`Timer1`) as long as the main window is more than 1500 twips
// taller than it. Its close button `cmdschliessen` and Escape close the tree, whose closing closes
// this window with the whole group: an evaluation window has no way to close alone. Closing stores
// the report chosen in `cboLLFilter`, when the window has one.
class EvaluationWindow : public WindowBase
{
    Q_OBJECT
public:
    explicit EvaluationWindow(const QString &name, QWidget *parent = nullptr);

    // Places the window beside the tree (opening the tree when it is closed).
    void positionieren();
    void cmdschliessen_Click();
    void Timer1_Timer();

    QPushButton *cmdschliessen;
    QTimer *Timer1;

protected:
    void frameActivated() override;
    void frameDeactivated() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_placed = false;
};
