#pragma once

#include "ui_stammwartungsarbeit.h"
#include "masterdata/parentlookup.h"

class NumberField;

// The maintenance jobs a maintenance record names: each with the analysis kind, working area,
// employee and vehicle it concerns, and an interval that is only kept. Its stored fields are one
// table (`storedFields`), which the template loads, presets, saves and enables.
class StammWartungsarbeit : public Katalogformular, public Ui::StammWartungsarbeit
{
    Q_OBJECT
public:
    explicit StammWartungsarbeit(stamm *baum = nullptr, QWidget *parent = nullptr);

    void txtIntervall_LostFocus();

private:
    // The form, set up before the look-ups that take their label and combo from it.
    QWidget *m_formular;

public:
    ParentLookup analyse;
    ParentLookup arbeitsbereich;
    ParentLookup kunde;
    ParentLookup fahrzeug;

    // Gives the master-data window this editor for its node.
    static void registrieren();

protected:
    void beforeLoad() override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;

private:
    QList<ParentLookup *> verweise();
};
