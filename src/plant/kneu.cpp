/*
 * Takes a new plant password typed twice and stores its hash in the plant database. Leaving a
 * field runs that field's check, and cmd1_Click runs both again before KennwortSpeichern. A failed
 * check shows its message, sets Fehler, clears Kontrolle and returns the focus to txt1. While
 * Kontrolle is not 1, the next leave passes unchecked and only arms the flag again.
 */
#include "kneu.h"
#include "ui/formularuebersetzen.h"

#include "kennwort.h"
#include "plantrow.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/db.h"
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

kneu::kneu(QWidget *parent) : PasswordDialog(QStringLiteral("kneu"), QStringLiteral("Kennwort vergeben"), parent)
{
    pan2 = beschriftung(QStringLiteral("pan2"), QStringLiteral(" Wiederholung"));
    txt2 = kennwortFeld(QStringLiteral("txt2"));
    zeilenLayout->addWidget(pan2, 2, 0);
    zeilenLayout->addWidget(txt2, 2, 1);
    // txt2 is created after the form's own buttons and would follow them in the tab order without
    // this chain.
    setTabOrder(txt1, txt2);
    setTabOrder(txt2, cmd1);
    setTabOrder(cmd1, cmd2);

    m_focus->onGotFocus(txt1, [this] { txt1_GotFocus(); });
    m_focus->onLostFocus(txt1, [this] { txt1_LostFocus(); });
    m_focus->onGotFocus(txt2, [this] { txt2_GotFocus(); });
    m_focus->onLostFocus(txt2, [this] { txt2_LostFocus(); });
    txt1->installEventFilter(this);
    txt2->installEventFilter(this);
    connect(cmd1, &QPushButton::clicked, this, &kneu::cmd1_Click);
    connect(cmd2, &QPushButton::clicked, this, &kneu::cmd2_Click);
}

void kneu::Form_Load()
{
    formularuebersetzen(this);
    FormZentrieren(this);
}

bool kneu::eventFilter(QObject *watched, QEvent *event)
{
    // Enter steps from txt1 to txt2 and from txt2 to OK. The key is consumed, so it does not also
    // reach the dialog.
    if (event->type() == QEvent::KeyPress && g().EnterAlsTab == 1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (watched == txt1 ? static_cast<QWidget *>(txt2) : cmd1)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void kneu::txt1_GotFocus()
{
    Kontrolle = 1;
}

void kneu::txt2_GotFocus()
{
    Kontrolle = 1;
}

// A pass leaves the flags alone; the callers set them. A failure has already shown its message and
// moved the focus, so callers only need to stop.
bool kneu::checkFirstEntry()
{
    const Kennwort::Regel r = Kennwort::neuesKennwortPruefen(txt1->text());
    if (r == Kennwort::Regel::Ok)
        return true;
    Fehler = 1;
    dialogs().message(r == Kennwort::Regel::Leer ? Kennwort::MeldungLeer : Kennwort::MeldungZeichen, g().MeldungTitel1,
                      Dialogs::Icon::Critical);
    // Must come before setFocus: the focus change can cause a leave that would otherwise be
    // checked and raise a second message.
    Kontrolle = 0;
    txt1->setFocus(Qt::OtherFocusReason);
    return false;
}

bool kneu::checkRepetition()
{
    // Two empty fields count as equal here; only checkFirstEntry catches an empty password.
    if (txt2->text() == txt1->text())
        return true;
    Fehler = 1;
    dialogs().message(Kennwort::MeldungWiederholung, g().MeldungTitel1, Dialogs::Icon::Critical);
    Kontrolle = 0;
    // Both entries go, because masked fields do not show which of the two was mistyped.
    txt1->clear();
    txt2->clear();
    txt1->setFocus(Qt::OtherFocusReason);
    return false;
}

void kneu::txt1_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    // Going from txt1 to Cancel skips the check, so an unfinished first entry does not get in the
    // way.
    if (QApplication::focusWidget() == cmd2)
        return;
    if (checkFirstEntry())
        Kontrolle = 1;
}

void kneu::txt2_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    if (checkRepetition())
        Kontrolle = 1;
}

void kneu::cmd1_Click()
{
    m_focus->DoEvents();
    // Both rules again: a check skipped once after a message must not let a password through
    // that the prompt could never accept.
    Fehler = 0;
    // The repetition is compared only once the first entry has passed, so one click brings up at
    // most one of the two messages.
    if (!checkFirstEntry() || !checkRepetition())
        return;
    KennwortSpeichern();
    accept();
}

void kneu::cmd2_Click()
{
    reject();
}

void kneu::KennwortSpeichern()
{
    Globals &gl = g();
    // The salt is new on each call, so saving the same password twice gives different texts.
    const QString gespeichert = Kennwort::KennwortHashBilden(txt1->text());
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    // The write runs only with an open connection, and an error from either step ends up in e. The
    // hash is kept in the column Emailadresse of Betrieb2, so code that reads it has to use that
    // field.
    if (!e)
        e = PlantRow::schreiben(db, QStringLiteral("Betrieb2"), {{QStringLiteral("Emailadresse"), gespeichert}});
    if (e)
        dialogs().message(QStringLiteral("Fehler %1 beim Speichern des Datensatzes.").arg(e.code), gl.MeldungTitel2,
                          Dialogs::Icon::Critical);
    // Holds the typed text, not the hash, as keingabe does after a right entry.
    gl.BetriebKennwort = txt1->text();
}
