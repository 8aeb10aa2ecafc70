#pragma once

#include "ui_betriebeneu.h"

#include <QDialog>

class Betriebe;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// A new plant from a template: the template is copied to "<name>.0001" in the data folder, the
// plant's name written in and its address emptied, and the new plant is opened.
class Betriebeneu : public QDialog, public Ui::Betriebeneu
{
    Q_OBJECT
public:
    explicit Betriebeneu(Betriebe *betriebe, QWidget *parent = nullptr);

    // False when the working-group templates could not be listed (the window is then closed).
    bool Form_Load();
    void Form_Activate();
    void Anzeige();
    bool betriebeladen();
    void datenleeren();
    void cmdok_Click();
    void cmdabbrechen_Click();

protected:
    // Activation: the default button and the first field.
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString vorlage() const;
    QRadioButton *chosenKind() const;
    Betriebe *m_betriebe;
};
