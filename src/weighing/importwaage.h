#pragma once

#include "ui/windowbase.h"

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
class QGroupBox;
struct TakeoverError;
namespace Ui {
class ImportWaage;
}

// The takeover of the stand-alone axle-scale program's data: the user names its installation
// folder, OK adds the data of its `waage.mdb` to the open plant in one transaction, and the
// program then ends. A failure leaves the plant as it was and the window open.
class ImportWaage : public WindowBase
{
    Q_OBJECT
public:
    explicit ImportWaage(QWidget *parent = nullptr);
    ~ImportWaage() override;

    QFrame *SSPanel3;
    QGroupBox *Frame3;
    QLabel *panb;
    QLineEdit *txtpfad;
    QPushButton *cmdpfad;
    QGroupBox *Frame1;
    QLabel *SSPanel1, *panbetrieb, *SSPanel2, *panfortschritt;
    QPushButton *cmdok, *cmdabbrechen;

    // The source of the run that OK starts: its folder as typed (trimmed, one trailing separator
    // removed, case kept) and the file name, found in that folder without regard to case.
    QString Quellordner;
    QString Quelldatei;

    void Fortschritt(const QString &text);
    int ZielPruefen();

    void Form_Load();
    void Form_KeyPress(int KeyAscii);
    void cmdok_Click();
    void cmdabbrechen_Click();
    void cmdpfad_Click();

    // The folder the takeover reads from `txtpfad`.
    static QString ordnerAus(const QString &eingabe);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fehlerMelden(const TakeoverError &e);

    std::unique_ptr<Ui::ImportWaage> ui;
    bool m_geladen = false;
};

// Registers the window with the window factory.
void importWaageRegistrieren();
