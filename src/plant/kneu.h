#pragma once

#include <QDialog>

class FensterBasis;
class QLabel;
class QLineEdit;
class QPushButton;

// Sets or changes the open plant's password (typed twice). The old password is not asked.
class kneu : public QDialog
{
    Q_OBJECT
public:
    explicit kneu(QWidget *parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void txt1_GotFocus();
    void txt1_LostFocus();
    void txt2_GotFocus();
    void txt2_LostFocus();
    void cmd1_Click();
    void cmd2_Click();

    QPushButton *cmd1;
    QPushButton *cmd2;
    QLabel *pan1;
    QLineEdit *txt1;
    QLabel *pan2;
    QLineEdit *txt2;

    int Kontrolle = 0;
    int Fehler = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ersteEingabePruefen();
    bool wiederholungPruefen();
    void KennwortSpeichern();
    FensterBasis *m_basis;
};
