#include "evaluationwindow.h"

#include "evaluationtree.h"
#include "windows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

EvaluationWindow::EvaluationWindow(const QString &name, QWidget *parent)
    : WindowBase(name, parent), cmdschliessen(new QPushButton(this)), Timer1(new QTimer(this))
{
    cmdschliessen->setObjectName(QStringLiteral("cmdschliessen"));
    cmdschliessen->setText(QStringLiteral("&Schließen"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &EvaluationWindow::Timer1_Timer);
    connect(cmdschliessen, &QPushButton::clicked, this, &EvaluationWindow::cmdschliessen_Click);
}

void EvaluationWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape reaches the window from whichever control has the focus, none of which uses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdschliessen->setFocus();
        DoEvents();
        cmdschliessen_Click();
        return;
    }
    WindowBase::keyPressEvent(event);
}

void EvaluationWindow::positionieren()
{
    Windows::placeBeside(this, EvaluationTree::geometry());
}

void EvaluationWindow::cmdschliessen_Click()
{
    EvaluationTree::close();
}

void EvaluationWindow::Timer1_Timer()
{
    if (Windows::mainWindowHigher(this))
        positionieren();
}

void EvaluationWindow::frameActivated()
{
    Windows::showNormally(this);
    Timer1->stop();
}

void EvaluationWindow::frameDeactivated()
{
    Timer1->start();
}

void EvaluationWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    if (EvaluationTree::tree()) {
        positionieren();
        return;
    }
    // The tree that opens now closes the group's open windows, this one among them, and opens the
    // window of its category anew; so it opens after this window's show has returned.
    QTimer::singleShot(0, this, [w = QPointer<EvaluationWindow>(this)] {
        if (w)
            w->positionieren();
    });
}

void EvaluationWindow::closeEvent(QCloseEvent *event)
{
    WindowBase::closeEvent(event);
    if (!event->isAccepted())
        return;
    Timer1->stop();
    if (auto *cbo = findChild<QComboBox *>(QStringLiteral("cboLLFilter")))
        ReportEinstellungSpeichern(this, cbo->currentText(), 0);
}
