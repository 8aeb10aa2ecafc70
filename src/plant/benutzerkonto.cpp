/*
 * Fills the program's user globals from an account record and runs the modal sign-on that finds
 * this record. anmelden loads the names, shows the window and returns m_signedOn, which is set by
 * a matching password alone. The OK button and Enter in the password field end in cmdok_Click; the
 * cancel button, Escape and the title bar's close end in cmdabbrechen_Click, which sets
 * ProgramEnds. The plant must be open first, because names and passwords come from its table
 * System.
 */
#include "benutzerkonto.h"
#include "ui/formularuebersetzen.h"

#include "kennwort.h"
#include "plantwindows.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

void benutzerSetzen(const QSqlRecord &konto)
{
    Globals &gl = g();
    // isEmpty() means a record without fields, as benutzerSetzen({}) passes it; a record whose
    // fields are empty goes on below.
    if (konto.isEmpty()) {
        gl.BenutzerName = QStringLiteral("-1");
        gl.BenutzerNr = gl.StdLNrKunden;
        gl.Rechte = Rights();
        return;
    }
    gl.BenutzerNr = konto.value(QStringLiteral("Kunde")).toLongLong();
    gl.BenutzerName = konto.value(QStringLiteral("Benutzername")).toString();
    // An empty administrator flag counts as an ordinary user.
    gl.Rechte = Rights(konto.value(QStringLiteral("Anmerkung")).toString(), true,
                       konto.value(QStringLiteral("admin")).toInt() != 0);
}

Benutzerkonto::Benutzerkonto(QWidget *parent) : QDialog(parent)
{
    setObjectName(WindowName::SignOn);
    setupUi(this);

    txtbenutzername->installEventFilter(this);
    txtKennwort1->installEventFilter(this);
    connect(cmdok, &QPushButton::clicked, this, &Benutzerkonto::cmdok_Click);
    connect(cmdabbrechen, &QPushButton::clicked, this, &Benutzerkonto::cmdabbrechen_Click);
}

void Benutzerkonto::Form_Load()
{
    formularuebersetzen(this);
    txtbenutzername->clear();
    txtbenutzername->setEditText(QString());
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    if (!db.isOpen() || Db::query(q, QStringLiteral("SELECT Benutzername FROM System ORDER BY Benutzername")))
        return;
    while (q.next())
        txtbenutzername->addItem(q.value(0).toString().trimmed());
    // The first addItem into an empty combo box makes that entry current, so the choice is cleared
    // again and no name stands there as a default.
    txtbenutzername->setCurrentIndex(-1);
    txtbenutzername->setEditText(QString());
}

void Benutzerkonto::Form_Activate()
{
    txtbenutzername->setFocus(Qt::OtherFocusReason);
}

bool Benutzerkonto::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtbenutzername)
                txtKennwort1->setFocus(Qt::TabFocusReason);
            else if (watched == txtKennwort1)
                cmdok_Click();
            // Consumed here, otherwise QDialog would also take Enter as a press of its default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Benutzerkonto::cmdok_Click()
{
    Globals &gl = g();
    const QString name = txtbenutzername->currentText().trimmed();
    const QString eingabe = txtKennwort1->text();
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    if (db.isOpen() &&
        !Db::query(q, QStringLiteral("SELECT * FROM System WHERE Benutzername = ? COLLATE DE ORDER BY rowid"),
                   {name})) {
        // The collation can match several accounts, so they are tried in rowid order until the
        // typed password fits one.
        while (q.next()) {
            if (!Kennwort::BenutzerKennwortPruefen(q.value(QStringLiteral("Kennwort")).toString(), eingabe))
                continue;
            benutzerSetzen(q.record());
            // Kept for a plant switch: Betriebe::aenderung tries it on the account of the same
            // name in the next plant.
            gl.BenutzerKennwort = eingabe;
            m_signedOn = true;
            QDialog::accept();
            return;
        }
    }
    // A closed plant, a failed query, an unknown name and a wrong password all arrive here; the
    // window stays open for another try.
    dialogs().message(
        textlesen(objectName(), QStringLiteral("Benutzerverwaltung"), {}, QStringLiteral("Kennwort1")) +
            QStringLiteral("\n\n") +
            textlesen(objectName(), QStringLiteral("Benutzerverwaltung"), {}, QStringLiteral("Kennwort2")),
        gl.MeldungTitel2, Dialogs::Icon::Critical);
    gl.BenutzerNr = 0;
}

void Benutzerkonto::cmdabbrechen_Click()
{
    // Without a signed-on user the program ends, and it offers no backup first: that would go
    // on working with the plant without a sign-on.
    g().ProgramEnds = true;
    // The base version is called by name, since this class's reject() leads back here and would
    // recurse.
    QDialog::reject();
    Upcall::programmBeenden(0);
}

void Benutzerkonto::reject()
{
    cmdabbrechen_Click();
}

bool Benutzerkonto::anmelden(QWidget *parent)
{
    Benutzerkonto frm(parent);
    frm.Form_Load();
    showModal(frm);
    return frm.angemeldet();
}

void Benutzerkonto::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}
