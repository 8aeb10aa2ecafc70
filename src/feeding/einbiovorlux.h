#pragma once

#include "ui/settingspage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;

// The feeding controller's settings: whether it is in use and its serial port, with a port test
// that sends the controller the start and the end of a transfer.
class einbiovorlux : public SettingsPage
{
    Q_OBJECT
public:
    explicit einbiovorlux(QWidget *parent = nullptr);

    QTabWidget *tabbiovorlux;
    QCheckBox *chkBioVorlux;
    QComboBox *cbocomport;
    QLabel *pancomport;
    QPushButton *cmdcomporttest;

    // Nothing on this page can be wrong.
    bool kontrollieren() { return true; }
    void Laden() override;
    void Speichern();
    void cmdok_Click();
    // A cancel shows the stored values again.
    void cmdschliessen_Click() override;
    void cmdcomporttest_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

void bioVorluxSeiteRegistrieren();
