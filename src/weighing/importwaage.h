#pragma once

#include "ui_importwaage.h"
#include "ui/windowbase.h"

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
class QGroupBox;
struct TakeoverError;

// The takeover of the stand-alone axle-scale program's data: the user names its installation
// folder, OK adds the data of its `waage.mdb` to the open plant in one transaction, and the
// program then ends. A failure leaves the plant as it was and the window open.
class ImportWaage : public WindowBase, public Ui::ImportWaage
{
    Q_OBJECT
public:
    explicit ImportWaage(QWidget *parent = nullptr);
    ~ImportWaage() override;

    // The source of the run that OK starts: its folder as typed (trimmed, one trailing separator
    // removed, case kept) and the file name, found in that folder without regard to case.
    QString SourceFolder;
    QString SourceFile;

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
    void reportError(const TakeoverError &e);
    // The run under its box, from the opening of the source to the commit; false where the
    // plant already holds data of its own and nothing was written. Failures and a stop throw.
    bool runTakeover();

    bool m_geladen = false;
};

// Registers the window with the window factory.
void importWaageRegistrieren();
