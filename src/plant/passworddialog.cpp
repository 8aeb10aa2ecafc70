#include "passworddialog.h"

#include "kennwort.h"

#include "platform/globals.h"
#include "ui/focusdispatcher.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(const QString &name, const QString &titel, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(titel);
    setModal(true);
    m_focus = new FocusDispatcher(this);
    cmd1 = new QPushButton(QStringLiteral("&Ok"), this);
    cmd1->setObjectName(QStringLiteral("cmd1"));
    cmd2 = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmd2->setObjectName(QStringLiteral("cmd2"));
    pan1 = beschriftung(QStringLiteral("pan1"), QStringLiteral(" Kennwort:"));
    txt1 = kennwortFeld(QStringLiteral("txt1"));
    m_raster = new QGridLayout;
    (new QVBoxLayout(this))->addLayout(m_raster);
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

void PasswordDialog::knoepfeAnordnen()
{
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(cmd1);
    knoepfe->addWidget(cmd2);
    m_raster->addLayout(knoepfe, m_raster->rowCount(), 0, 1, 2);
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
