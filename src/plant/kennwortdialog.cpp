/*
 * Builds a modal password dialog with a masked entry, its label, OK and Cancel. The constructor
 * creates the controls and an empty grid on m_basis but places nothing in it; the rows have to be
 * added before knoepfeAnordnen puts the buttons below them. Each show runs Form_Activate, which
 * sets the default button and the focus.
 */
#include "kennwortdialog.h"

#include "kennwort.h"

#include "common/windowbase.h"
#include "platform/globals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Kennwortdialog::Kennwortdialog(const QString &name, const QString &titel, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(titel);
    setModal(true);
    // The controls sit on a window base of their own, which raises their focus events.
    m_basis = new WindowBase(name + QStringLiteral("Felder"), this);
    cmd1 = new QPushButton(QStringLiteral("&Ok"), m_basis);
    cmd1->setObjectName(QStringLiteral("cmd1"));
    cmd2 = new QPushButton(QStringLiteral("&Abbrechen"), m_basis);
    cmd2->setObjectName(QStringLiteral("cmd2"));
    pan1 = beschriftung(QStringLiteral("pan1"), QStringLiteral(" Kennwort:"));
    txt1 = kennwortFeld(QStringLiteral("txt1"));
    m_raster = new QGridLayout(m_basis);
    (new QVBoxLayout(this))->addWidget(m_basis);
}

QLineEdit *Kennwortdialog::kennwortFeld(const QString &name)
{
    auto *e = new QLineEdit(m_basis);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(Kennwort::Hoechstlaenge);
    return e;
}

QLabel *Kennwortdialog::beschriftung(const QString &name, const QString &text)
{
    auto *l = new QLabel(text, m_basis);
    l->setObjectName(name);
    return l;
}

// Call this after the last row is in place: rowCount() then names the first free row, for example
// 2 when rows 0 and 1 are taken. Rows added later could land on the buttons.
void Kennwortdialog::knoepfeAnordnen()
{
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(cmd1);
    knoepfe->addWidget(cmd2);
    m_raster->addLayout(knoepfe, m_raster->rowCount(), 0, 1, 2);
}

void Kennwortdialog::Form_Activate()
{
    // With EnterAlsTab at 0, Enter presses OK. Otherwise autoDefault must be off too, since
    // QDialog can make an autoDefault button the default by itself.
    const bool standard = g().EnterAlsTab == 0;
    cmd1->setAutoDefault(standard);
    cmd1->setDefault(standard);
    cmd2->setAutoDefault(false);
    txt1->setFocus(Qt::OtherFocusReason);
}

void Kennwortdialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}
