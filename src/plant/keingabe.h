#pragma once

#include "passworddialog.h"

// Asks for the password of a plant being opened. Three wrong entries or a cancel end the program.
class keingabe : public PasswordDialog
{
    Q_OBJECT
public:
    keingabe(const QString &gespeichert, QWidget *parent = nullptr);

    void Form_Load();
    void txt1_GotFocus();
    void txt1_LostFocus();
    void cmd1_Click();
    void cmd2_Click();

    // The prompt of the password check: true when the entry was right (`BetriebKennwort` set),
    // false when the user gave up and the program is to end.
    static bool abfragen(const QString &panelText, const QString &gespeichert);
    bool akzeptiert() const { return m_accepted; }

    QLabel *pana;

    int Versuche = 0;

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beenden(const QString &text);
    QString m_gespeichert;
    bool m_accepted = false;
};
