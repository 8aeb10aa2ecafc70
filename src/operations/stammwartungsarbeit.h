#pragma once

#include "masterdata/parentlookup.h"

class NumberField;

// The maintenance jobs a maintenance record names: each with the analysis kind, working area,
// employee and vehicle it concerns, and an interval that is only kept.
class StammWartungsarbeit : public Katalogformular
{
    Q_OBJECT
public:
    explicit StammWartungsarbeit(stamm *baum = nullptr, QWidget *parent = nullptr);

    void txtIntervall_LostFocus();

    ParentLookup analyse;
    ParentLookup arbeitsbereich;
    ParentLookup kunde;
    ParentLookup fahrzeug;
    QLabel *panIntervall;
    NumberField *txtIntervall;

    // Gives the master-data window this editor for its node.
    static void registrieren();

protected:
    void vorLaden() override;
    void ladenExtra() override;
    void neuExtra() override;
    void speichernExtra() override;
    void aktivierenExtra(bool ein) override;
    void kontrollierenExtra() override;
    QList<QWidget *> enterChain() const override;

private:
    QList<ParentLookup *> verweise();
};
