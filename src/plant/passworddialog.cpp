/*
 * Sets up what derived password dialogs build on: the form's controls, the focus dispatcher and
 * the activation at each show. Derived classes add further fields through the two factory methods
 * and connect the buttons themselves.
 */
#include "passworddialog.h"

#include "kennwort.h"

#include "platform/globals.h"
#include "ui/focusdispatcher.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordDialog::PasswordDialog(const QString &name, const QString &titel, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setupUi(this);
    setWindowTitle(titel);
    m_focus = new FocusDispatcher(this);
    // txt1 comes from the form and not from kennwortFeld, so it needs the limit set here.
    txt1->setMaxLength(Kennwort::Hoechstlaenge);
}

QLineEdit *PasswordDialog::kennwortFeld(const QString &name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(Kennwort::Hoechstlaenge);
    return e;
}

QLabel *PasswordDialog::beschriftung(const QString &name, const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
}

void PasswordDialog::Form_Activate()
{
    const bool standard = g().EnterAlsTab == 0;
    cmd1->setAutoDefault(standard);
    cmd1->setDefault(standard);
    cmd2->setAutoDefault(false);
    txt1->setFocus(Qt::OtherFocusReason);
}

void PasswordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}
