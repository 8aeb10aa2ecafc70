#pragma once

#include "ui_einbiovorlux.h"

#include "ui/settingspage.h"

// The feeding controller's settings: whether it is in use and its serial port, with a port test
// that sends the controller the start and the end of a transfer.
class einbiovorlux : public SettingsPage, public Ui::einbiovorlux
{
    Q_OBJECT
public:
    explicit einbiovorlux(QWidget *parent = nullptr);

    // Nothing on this page can be wrong.
    bool kontrollieren() { return true; }
    void Laden() override;
    void Speichern();
    void cmdok_Click();
    void cmdcomporttest_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<LoadedRecord::Part> settingsParts() const override;
};

void bioVorluxSeiteRegistrieren();
