#pragma once

#include <QDialog>

class FocusDispatcher;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two plant-password dialogs share: OK and Cancel, the masked entry `txt1` with its
// label, the leave-check flags, and the activation (OK the default button unless Enter moves on).
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    void Form_Activate();

    QPushButton *cmd1;
    QPushButton *cmd2;
    QLabel *pan1;
    QLineEdit *txt1;

    int Kontrolle = 0;
    int Fehler = 0;

protected:
    // Activation: the default button and the first field.
    void showEvent(QShowEvent *event) override;
    PasswordDialog(const QString &name, const QString &titel, QWidget *parent);
    // A masked field of at most ten characters on the dialog.
    QLineEdit *kennwortFeld(const QString &name);
    QLabel *beschriftung(const QString &name, const QString &text);
    // Puts the rows given so far above the buttons.
    void knoepfeAnordnen();

    FocusDispatcher *m_focus;
    QGridLayout *m_raster;
};
