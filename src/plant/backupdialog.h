#pragma once

#include "ui_backupdialog.h"

#include <QDialog>
#include <QList>

class Progress;

class QLineEdit;
class QSqlRecord;

// What the backup and the restore window share: the status line, OK and Cancel, the help page,
// and a run that Escape and Cancel cannot cut short.
class BackupDialog : public QDialog, public Ui::BackupDialog
{
    Q_OBJECT
public:
    void Form_Activate();
    void cmdabbrechen_Click();

protected:
    // Activation: the default button and the first field.
    void showEvent(QShowEvent *event) override;
    BackupDialog(const QString &name, const QString &titel, const QString &hilfeseite, QWidget *parent);
    // The widget above the status line and the buttons that takes the window's own rows.
    QWidget *zeilen();
    // The status line shows a long text (a path) cut short in the middle; the whole text stays
    // its text and tool tip.
    void status(const QString &text);
    // A step of the run: in the status line and, while the run has one, in its progress box.
    void schritt(const QString &text, int prozent);
    // Whether the user pressed the box's "Abbrechen"; asked only where the run can stop cleanly.
    bool stopGewuenscht() const;
    Progress *m_fortschritt = nullptr;
    // The path field wide enough to read a usual path at a glance.
    static void pfadfeld(QLineEdit *feld);
    // Enter in `feld` goes on to OK where Enter moves to the next field; elsewhere OK is the
    // default button, and Enter presses it.
    void enterZuOk(QWidget *feld) { m_enterZuOk << feld; }
    // The controls go off and the hourglass shows until `laufEnde`.
    void laufBeginnen(const QList<QWidget *> &aus);
    void laufEnde();
    // The open plant's Betrieb2 row; false after the window's message.
    bool betrieb2Lesen(QSqlRecord &zeile);

    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_helpPage;
    QList<QWidget *> m_enterZuOk;
    bool m_laeuft = false;
    bool m_waitCursor = false;
};
