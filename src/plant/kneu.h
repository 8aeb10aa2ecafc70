#pragma once

#include "passworddialog.h"

// Sets or changes the open plant's password (typed twice). The old password is not asked.
class kneu : public PasswordDialog
{
    Q_OBJECT
public:
    explicit kneu(QWidget *parent = nullptr);

    void Form_Load();
    void txt1_GotFocus();
    void txt1_LostFocus();
    void txt2_GotFocus();
    void txt2_LostFocus();
    void cmd1_Click();
    void cmd2_Click();

    QLabel *pan2;
    QLineEdit *txt2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool checkFirstEntry();
    bool checkRepetition();
    void KennwortSpeichern();
};
