#pragma once

#include "ui_einfunkdisplay.h"

#include "ui/settingspage.h"

// The radio display of loading runs and the mixer scale beside it: one switch for both, since the
// scale is read only during a run, and each device's serial port. The journal reads them when it
// opens, so a change takes effect with the next journal.
class einfunkdisplay : public SettingsPage, public Ui::einfunkdisplay
{
    Q_OBJECT
public:
    explicit einfunkdisplay(QWidget *parent = nullptr);

    // Nothing on this page can be wrong.
    bool kontrollieren() { return true; }
    void Laden() override;
    void Speichern();
    void cmdok_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<LoadedRecord::Part> settingsParts() const override;
};

void funkdisplaySeiteRegistrieren();
