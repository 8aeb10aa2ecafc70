#pragma once

#include "ui_benutzerkonto.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlRecord;

// Makes the account the signed-on user (number, name, rights); an empty record stands for a plant
// without user accounts: name "-1", the built-in "nicht zugeordnet" user, every right.
void benutzerSetzen(const QSqlRecord &konto);

// The sign-on window: user name and password of an account of the open plant (table `System`).
// It is left only by a successful sign-on or by the end of the program.
class Benutzerkonto : public QDialog, public Ui::Benutzerkonto
{
    Q_OBJECT
public:
    explicit Benutzerkonto(QWidget *parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void cmdok_Click();
    void cmdabbrechen_Click();

    // Shows the window modally; false when the program is ending.
    static bool anmelden(QWidget *parent = nullptr);
    bool angemeldet() const { return m_signedOn; }

protected:
    // Activation: the default button and the first field.
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_signedOn = false;
};
