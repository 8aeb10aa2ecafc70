#pragma once

#include "ui_stammanalyse.h"
#include "masterdata/katalogformular.h"
#include "ui/lookupfamily.h"

#include <memory>
#include <vector>

class ColorSwatch;
class LookupCombo;

// The kinds of laboratory analysis: each names up to ten analysis parameters, in slots, each
// slot with its own display colour. An analysis record of a kind takes its slots from here. The
// slots' parameters are the stored fields of its field table (`storedFields`); a slot's colour is
// the kind's own where it holds one, else its parameter's, and so stays the window's own step.
class stammAnalyse : public Katalogformular, public Ui::stammAnalyse
{
    Q_OBJECT
public:
    static constexpr int Plaetze = 10;

    explicit stammAnalyse(stamm *baum = nullptr, QWidget *parent = nullptr);
    ~stammAnalyse() override;

    // The colour dialog of a slot: the chosen colour, the old one when the user cancelled.
    qint32 Farbe(qint32 AltFarbe);
    // Shows parameter `lnummer` in slot i, with the parameter's colour: 1 when the slot's list
    // holds it, else 0 and nothing changes.
    int TextAnzeigeWert(int i, qint64 lnummer);

    void cboWert_GotFocus(int Index);
    void cboWert_Change(int Index);
    void cboWert_Click(int Index);
    void cboWert_KeyDown(int Index, int KeyCode);
    // The slot check: 1 passed or skipped, 0 refused.
    int cboWert_LostFocus(int Index);
    void cmdFarbeWert_Click(int Index);

    QVector<QLabel *> panWert;
    QVector<LookupCombo *> cboWert;
    QVector<DataControl *> datWert;
    QVector<ColorSwatch *> txtFarbeWert;
    QVector<QPushButton *> cmdFarbeWert;

    static void registrieren();

protected:
    void loadExtra() override;
    void saveExtra() override;
    void enableExtra(bool ein) override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
    QList<QWidget *> tabReihenfolge() const override;
    // Each activation locks new, copy and delete again for a user who may only read kinds,
    // whatever the list mode enabled meanwhile.
    void frameActivated() override;

private:
    // A slot's parameter as the field table drives it.
    class ParameterSlot;

    LookupBinding bindung(int i);
    // Slot i empty: no key, no text.
    void leeren(int i);

    LookupFamily m_familie;
    std::vector<std::unique_ptr<ParameterSlot>> m_slots;
};
