#pragma once

#include "ui_passworddialog.h"

#include <QDialog>

class FocusDispatcher;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two plant-password dialogs share: OK and Cancel, the masked entry `txt1` with its
// label, the leave-check flags, and the activation (OK the default button unless Enter moves on).
// The form's grid keeps row 0 (above the password) and row 2 (below it) for a dialog's own lines.
class PasswordDialog : public QDialog, public Ui::PasswordDialog
{
    Q_OBJECT
public:
    void Form_Activate();

    int Kontrolle = 0;
    int Fehler = 0;

protected:
    // Activation: the default button and the first field.
    void showEvent(QShowEvent *event) override;
    PasswordDialog(const QString &name, const QString &titel, QWidget *parent);
    // A masked field of at most ten characters on the dialog.
    QLineEdit *kennwortFeld(const QString &name);
    QLabel *beschriftung(const QString &name, const QString &text);

    FocusDispatcher *m_focus;
};
