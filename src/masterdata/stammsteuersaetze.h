#pragma once

#include "ui_stammsteuersaetze.h"
#include "katalogformular.h"

// The VAT rates: the template with the percentage that documents compute their VAT from.
class stammsteuersaetze : public Katalogformular, public Ui::stammsteuersaetze
{
    Q_OBJECT
public:
    explicit stammsteuersaetze(stamm *baum = nullptr, QWidget *parent = nullptr);

    void txtprozent_GotFocus();
    void txtprozent_KeyPress(int &KeyAscii);
    void txtprozent_LostFocus();
    // The refusal of a percentage, also raised by the field itself for an entry that is no
    // number. Unlike the other checks it leaves `Kontrolle` as it is.
    void txtprozent_Error();

protected:
    void newExtra() override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
};
