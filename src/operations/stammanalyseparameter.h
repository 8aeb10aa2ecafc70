#pragma once

#include "ui_stammanalyseparameter.h"
#include "masterdata/parentlookup.h"

class ColorSwatch;
class NumberField;
class QPushButton;

// The quantities a laboratory analysis reports: each a numbered name with its unit, colour,
// target value and normal range. The analysis kinds pick up to ten of them. Its stored fields are
// one table (`storedFields`), which the template loads, presets, saves and enables.
class stammAnalyseParameter : public Katalogformular, public Ui::stammAnalyseParameter
{
    Q_OBJECT
public:
    explicit stammAnalyseParameter(stamm *baum = nullptr, QWidget *parent = nullptr);

    void cmdFarbe_Click();
    // The leave check of the target and of both ends of the range: each its own value only.
    void checkValue(NumberField *feld);

private:
    // The form, set up before the unit look-up that takes its label and combo from it.
    QWidget *m_formular;

public:
    ParentLookup einheit;
    ColorSwatch *txtFarbe;
    QPushButton *cmdFarbe;

    static void registrieren();

protected:
    void beforeLoad() override;
    void enableExtra(bool ein) override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
    QList<QWidget *> tabReihenfolge() const override;

private:
    QList<NumberField *> werte() const { return {txtSollWert, txtVon, txtBis}; }
};
