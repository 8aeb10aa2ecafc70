/*
 * Prompts for a plant's password and reports whether the entry was right. abfragen builds the
 * dialog, runs it modally and returns m_accepted, which only cmd1_Click sets. The ways out without
 * a right password lead through beenden, which raises ProgramEnds for the caller. The inherited
 * Kontrolle flag decides whether leaving txt1 is checked for an empty entry.
 */
#include "keingabe.h"
#include "ui/formularuebersetzen.h"

#include "kennwort.h"
#include "plantwindows.h"

#include "common/file.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/focusdispatcher.h"
#include "ui/windows.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

keingabe::keingabe(const QString &gespeichert, QWidget *parent)
    : PasswordDialog(QStringLiteral("keingabe"), QStringLiteral("Kennwort eingeben"), parent),
      m_gespeichert(gespeichert)
{
    pana = beschriftung(QStringLiteral("pana"), QString());
    zeilenLayout->addWidget(pana, 0, 0, 1, 2);
    setTabOrder(txt1, cmd1);
    setTabOrder(cmd1, cmd2);

    m_focus->onGotFocus(txt1, [this] { txt1_GotFocus(); });
    m_focus->onLostFocus(txt1, [this] { txt1_LostFocus(); });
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

bool keingabe::eventFilter(QObject *watched, QEvent *event)
{
    // Enter only moves the focus to OK here. Returning true swallows the key, so the dialog does
    // not act on it as well.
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
    // The new focus owner is already known at this point. Going to Cancel must not raise the
    // message about an empty field.
    if (QApplication::focusWidget() == cmd2) {
        Fehler = 0;
        return;
    }
    // Any value other than 1 lets one leave pass unchecked and arms the check again for the next.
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
    // Cleared before the focus goes back, so a leave that arrives before the next txt1_GotFocus
    // does not bring the message up again.
    Kontrolle = 0;
    txt1->setFocus(Qt::OtherFocusReason);
}

void keingabe::cmd1_Click()
{
    Globals &gl = g();
    const QString eingabe = txt1->text().trimmed();
    // Counted before the check: wrong entries 1 and 2 take the retry branch below, and the third
    // finds Versuche at 3 and falls through to the end. An empty entry counts as well.
    ++Versuche;
    if (Kennwort::KennwortPruefen(m_gespeichert, eingabe)) {
        gl.BetriebKennwort = eingabe;
        m_accepted = true;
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
        File::writeLine(File::FermoDat, File::MasterDataGeneral);
    // The message has been shown above, so the empty text makes beenden skip its own.
    beenden({});
}

void keingabe::cmd2_Click()
{
    beenden(QStringLiteral("Sie haben die Kennworteingabe unterbrochen.\n\nLeider muss das Programm beendet werden."));
}

// Escape and the window's close button arrive here in a QDialog, so they end the program just as
// the Cancel button does.
void keingabe::reject()
{
    cmd2_Click();
}

void keingabe::beenden(const QString &text)
{
    if (!text.isEmpty())
        dialogs().message(text, g().MeldungTitel2, Dialogs::Icon::Critical);
    // The caller ends the program; until then nothing of the plant may be shown.
    g().ProgramEnds = true;
    // The base version is called by name, because the override above would lead back through
    // cmd2_Click into this method.
    QDialog::reject();
}

// The dialog lives on the stack and is gone on return. What remains is the result and, after a
// right entry, the password in g().BetriebKennwort.
bool keingabe::abfragen(const QString &panelText, const QString &gespeichert)
{
    keingabe frm(gespeichert, QApplication::activeWindow());
    frm.pana->setText(panelText);
    frm.Form_Load();
    showModal(frm);
    return frm.akzeptiert();
}
