#pragma once

#include "ui/settingspage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;

// The radio display of loading runs and the mixer scale beside it: one switch for both, since the
// scale is read only during a run, and each device's serial port. The journal reads them when it
// opens, so a change takes effect with the next journal.
class einfunkdisplay : public SettingsPage
{
    Q_OBJECT
public:
    explicit einfunkdisplay(QWidget *parent = nullptr);

    QTabWidget *tabfunkdisplay;
    QCheckBox *chkverwenden;
    QGroupBox *frafunkdisplay;
    QLabel *pancomport;
    QComboBox *cbocomport;
    QGroupBox *framischer;
    QLabel *pancomportmischer;
    QComboBox *cbocomportmischer;

    // Nothing on this page can be wrong.
    bool kontrollieren() { return true; }
    void Laden() override;
    void Speichern();
    void cmdok_Click();
    // A cancel shows the stored values again.
    void cmdschliessen_Click() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

void funkdisplaySeiteRegistrieren();
