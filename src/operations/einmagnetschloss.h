#pragma once

#include "ui_einmagnetschloss.h"

#include "ui/settingspage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

// The key reader's settings: whether it is used, its port and how long the sign-on window
// stays. The switches and the port take effect at the next start, the duration at the next key.
class einmagnetschloss : public SettingsPage, public Ui::einmagnetschloss
{
    Q_OBJECT
public:
    explicit einmagnetschloss(QWidget *parent = nullptr);

    // 1 while the range check of the duration is armed; 1 after it refused.
    int Kontrolle = 0;
    int Fehler = 0;

    void Laden() override;
    void Speichern();
    // Nothing to check beyond the duration's own leave check.
    void kontrollieren() {}
    void cmdok_Click();
    void txtdauer_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<LoadedRecord::Part> settingsParts() const override;

private:
    void bereichsfehler();
};

void magnetschlossSeiteRegistrieren();
