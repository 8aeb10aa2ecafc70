#pragma once

#include "ui_stammmesswerte.h"
#include "masterdata/parentlookup.h"

class ColorSwatch;
class QPushButton;

// The definitions of the plant's measured values, at most 50: each number names the column of
// its hourly readings. Besides names and unit each carries how charts draw it (colour, target,
// point sizes and line widths) and how many decimals its readings show. Its stored fields are one
// table (`storedFields`), which the template loads, presets, saves and enables.
class stammMesswerte : public Katalogformular, public Ui::stammMesswerte
{
    Q_OBJECT
public:
    explicit stammMesswerte(stamm *baum = nullptr, QWidget *parent = nullptr);

    // The lowest number from 1 to 50 that no definition holds; 51 when all are taken.
    qint64 freeNumber() const;
    void NeueNummer() override;
    void cmdneu_Click() override;
    void cmdkopieren_Click() override;
    void txtnummer_LostFocus() override;
    void txtKurzbezeichnung_LostFocus();
    void txtDezimalstellen_LostFocus();
    void txtSollWert_GotFocus();
    void txtSollWert_LostFocus();
    void cmdFarbe_Click();
    // Shows the unit with this key when the unit list holds it.
    bool TextAnzeigeEinheit(qint64 lnummer);

private:
    // The form, set up before the unit look-up that takes its label and combo from it.
    QWidget *m_formular;

public:
    ParentLookup einheit;
    // The colour row, made by the shared colour helper.
    ColorSwatch *txtFarbe;
    QPushButton *cmdFarbe;

    // Gives the master-data window this editor for its node.
    static void registrieren();

protected:
    void beforeLoad() override;
    void loadExtra() override;
    void enableExtra(bool ein) override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
    QList<QWidget *> tabReihenfolge() const override;

private:
    // The target's pattern follows the decimals; an empty or other value leaves it.
    void targetValueFormat();
    // New and copy stop at 50 definitions.
    void checkLimit();
    QList<QComboBox *> groessen() const;
};
