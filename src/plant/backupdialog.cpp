/*
 * Carries the frame of a dialog whose derived windows add their own rows and do their own work. A
 * derived window brackets its work with `laufBeginnen` and `laufEnde`. The running flag set
 * between them makes Cancel, and every other way into `reject`, do nothing. Enter follows the
 * setting `EnterAlsTab`: it either presses OK as the default button or moves the focus there from
 * registered fields.
 */
#include "backupdialog.h"

#include "plantrow.h"

#include "common/plantdb.h"
#include "common/progress.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/systemshell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlRecord>

BackupDialog::BackupDialog(const QString &name, const QString &titel, const QString &hilfeseite, QWidget *parent)
    : QDialog(parent), m_helpPage(hilfeseite)
{
    Ui::BackupDialog::setupUi(this);
    setObjectName(name);
    setWindowTitle(titel);
    connect(cmdabbrechen, &QPushButton::clicked, this, &BackupDialog::cmdabbrechen_Click);
}

QWidget *BackupDialog::zeilen()
{
    auto *w = new QWidget(this);
    zeilenLayout->addWidget(w);
    return w;
}

void BackupDialog::Form_Activate()
{
    const bool standard = g().EnterAlsTab == 0;
    cmdok->setAutoDefault(standard);
    cmdok->setDefault(standard);
    cmdok->setFocus(Qt::OtherFocusReason);
}

void BackupDialog::status(const QString &text)
{
    panstatus->setText(text);
}

void BackupDialog::schritt(const QString &text, int prozent)
{
    // The status line gets the text as given, the progress box a trimmed one.
    status(text);
    if (m_fortschritt)
        m_fortschritt->report(text.trimmed(), prozent);
}

bool BackupDialog::stopGewuenscht() const
{
    return m_fortschritt && m_fortschritt->stopRequested();
}

void BackupDialog::pfadfeld(QLineEdit *feld)
{
    feld->setMinimumWidth(feld->fontMetrics().averageCharWidth() * 48);
}

void BackupDialog::laufBeginnen(const QList<QWidget *> &aus)
{
    m_laeuft = true;
    for (QWidget *w : aus)
        w->setEnabled(false);
    // Override cursors belong to QApplication and are stacked. The flag makes `laufEnde` take off
    // exactly the one set here, and none when none was set.
    m_waitCursor = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    if (m_waitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void BackupDialog::laufEnde()
{
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
    m_waitCursor = false;
    m_laeuft = false;
}

bool BackupDialog::betrieb2Lesen(QSqlRecord &zeile)
{
    DbError e;
    {
        // The block ends the life of `db` before `closeAllOn` runs, so no handle from here is left
        // on the connections being closed.
        const QSqlDatabase db = PlantDb::plantDatabase(&e);
        if (!e)
            e = PlantRow::lesen(db, QStringLiteral("Betrieb2"), zeile);
    }
    // The window holds nothing on the plant file while it is open.
    Db::closeAllOn(PlantDb::pfad());
    if (!e)
        return true;
    dialogs().message(QStringLiteral("Fehler %1 bei der Anzeige der Sicherungsdaten.\n\n%2.").arg(e.code).arg(e.text),
                      g().MeldungTitel2, Dialogs::Icon::Critical);
    return false;
}

void BackupDialog::cmdabbrechen_Click()
{
    // The base class is called by name: this class's own `reject` leads back here and would
    // recurse without end.
    if (!m_laeuft)
        QDialog::reject();
}

void BackupDialog::reject()
{
    cmdabbrechen_Click();
}

void BackupDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        systemShell().openHelpPage(g().installFolder, m_helpPage);
        return;
    }
    // Returning after the focus change keeps this Enter from the base class, which would look for
    // a default button to press.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && g().EnterAlsTab == 1 &&
        m_enterZuOk.contains(QApplication::focusWidget())) {
        cmdok->setFocus(Qt::TabFocusReason);
        return;
    }
    QDialog::keyPressEvent(event);
}

void BackupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}
