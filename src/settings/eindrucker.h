#pragma once

#include "ui_eindrucker.h"

#include "ui/settingspage.h"

#include <QList>

class QComboBox;
class QLineEdit;

// The printer slots: five pairs of a label and an installed printer in the settings row
// (BezDr1..BezDr5, NameDr1..NameDr5). Every printer choice of the program names one of them.
// The printer lists are filled once when the page opens; a printer installed later shows after
// the navigator is opened again.
class EinDrucker : public SettingsPage, public Ui::EinDrucker
{
    Q_OBJECT
public:
    explicit EinDrucker(QWidget *parent = nullptr);

    static constexpr int Slots = 5;
    QList<QLineEdit *> txtbezeichnung;
    QList<QComboBox *> cboDrucker;

    void Laden() override;
    // Only when something was entered since the last save or cancel.
    void Speichern();
    // Checks the slots 1 to 5 and saves when all pass; the first faulty slot is reported.
    void cmdok_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<LoadedRecord::Part> settingsParts() const override;
};
