#include "keingabe.h"

#include "betriebehooks.h"
#include "kennwort.h"

#include "common/dateien.h"
#include "common/fenster.h"
#include "common/fensterbasis.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/globals.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

keingabe::keingabe(const QString &gespeichert, QWidget *parent) : QDialog(parent), m_gespeichert(gespeichert)
{
    setObjectName(QStringLiteral("keingabe"));
    setWindowTitle(QStringLiteral("Kennwort eingeben"));
    setModal(true);
    m_basis = new FensterBasis(QStringLiteral("keingabeFelder"), this);
    cmd1 = new QPushButton(QStringLiteral("&Ok"), m_basis);
    cmd1->setObjectName(QStringLiteral("cmd1"));
    cmd2 = new QPushButton(QStringLiteral("&Abbrechen"), m_basis);
    cmd2->setObjectName(QStringLiteral("cmd2"));
    pana = new QLabel(m_basis);
    pana->setObjectName(QStringLiteral("pana"));
    pan1 = new QLabel(QStringLiteral(" Kennwort:"), m_basis);
    pan1->setObjectName(QStringLiteral("pan1"));
    txt1 = new QLineEdit(m_basis);
    txt1->setObjectName(QStringLiteral("txt1"));
    txt1->setEchoMode(QLineEdit::Password);
    txt1->setMaxLength(Kennwort::Hoechstlaenge);

    auto *grid = new QGridLayout(m_basis);
    grid->addWidget(pana, 0, 0, 1, 2);
    grid->addWidget(pan1, 1, 0);
    grid->addWidget(txt1, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd1);
    buttons->addWidget(cmd2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    (new QVBoxLayout(this))->addWidget(m_basis);
    setTabOrder(txt1, cmd1);
    setTabOrder(cmd1, cmd2);

    m_basis->onGotFocus(txt1, [this] { txt1_GotFocus(); });
    m_basis->onLostFocus(txt1, [this] { txt1_LostFocus(); });
    txt1->installEventFilter(this);
    connect(cmd1, &QPushButton::clicked, this, &keingabe::cmd1_Click);
    connect(cmd2, &QPushButton::clicked, this, &keingabe::cmd2_Click);
}

void keingabe::Form_Load()
{
    formularuebersetzen(this);
    Versuche = 0;
    FormZentrieren(this);
}

void keingabe::Form_Activate()
{
    const bool standard = g().EnterAlsTab == 0;
    cmd1->setAutoDefault(standard);
    cmd1->setDefault(standard);
    cmd2->setAutoDefault(false);
    txt1->setFocus(Qt::OtherFocusReason);
}

bool keingabe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txt1 && event->type() == QEvent::KeyPress && g().EnterAlsTab == 1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmd1->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void keingabe::txt1_GotFocus()
{
    txt1->selectAll();
    Kontrolle = 1;
}

void keingabe::txt1_LostFocus()
{
    if (QApplication::focusWidget() == cmd2) {
        Fehler = 0;
        return;
    }
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    if (!txt1->text().isEmpty()) {
        Kontrolle = 1;
        return;
    }
    Fehler = 1;
    dialogs().message(Kennwort::MeldungLeer, g().MeldungTitel1, Dialogs::Icon::Critical);
    Kontrolle = 0;
    txt1->setFocus(Qt::OtherFocusReason);
}

void keingabe::cmd1_Click()
{
    Globals &gl = g();
    const QString eingabe = txt1->text().trimmed();
    ++Versuche;
    if (Kennwort::KennwortPruefen(m_gespeichert, eingabe)) {
        gl.BetriebKennwort = eingabe;
        m_akzeptiert = true;
        accept();
        return;
    }
    if (Versuche < 3) {
        dialogs().message(QStringLiteral("Das Kennwort ist ungültig."), gl.MeldungTitel2, Dialogs::Icon::Critical);
        txt1->clear();
        txt1->setFocus(Qt::OtherFocusReason);
        return;
    }
    dialogs().message(QStringLiteral("Das Kennwort ist ungültig.\n\nLeider muss das Programm beendet werden."),
                      gl.MeldungTitel2, Dialogs::Icon::Critical);
    if (dialogs().message(
            QStringLiteral("Soll beim nächsten Programmstart der erste Stammdatenbetrieb geladen werden?"),
            gl.MeldungTitel3, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
            Dialogs::Answer::No) == Dialogs::Answer::Yes)
        Datei::zeileSchreiben(Datei::FermoDat, Datei::StammdatenAllgemein);
    beenden({});
}

void keingabe::cmd2_Click()
{
    beenden(QStringLiteral("Sie haben die Kennworteingabe unterbrochen.\n\nLeider muss das Programm beendet werden."));
}

void keingabe::reject()
{
    cmd2_Click();
}

void keingabe::beenden(const QString &text)
{
    if (!text.isEmpty())
        dialogs().message(text, g().MeldungTitel2, Dialogs::Icon::Critical);
    // The caller ends the program; until then nothing of the plant may be shown.
    g().ProgrammEndet = true;
    QDialog::reject();
}

bool keingabe::abfragen(const QString &panelText, const QString &gespeichert)
{
    keingabe frm(gespeichert, QApplication::activeWindow());
    frm.pana->setText(panelText);
    frm.Form_Load();
    frm.Form_Activate();
    modalZeigen(frm);
    return frm.akzeptiert();
}
