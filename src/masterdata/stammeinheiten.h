#pragma once

#include "ui_stammeinheiten.h"
#include "katalogformular.h"

// The units: the template with a short name and the factor to kilograms.
class stammeinheiten : public Katalogformular, public Ui::stammeinheiten
{
    Q_OBJECT
public:
    explicit stammeinheiten(stamm *baum = nullptr, QWidget *parent = nullptr);

    void txtfaktor_GotFocus();
    void txtfaktor_OutOfRange(int &Code);
    void txtfaktor_KeyPress(int &KeyAscii);
    void txtfaktor_LostFocus();
    void txtKurzbezeichnung_GotFocus();
    void txtKurzbezeichnung_KeyPress(int &KeyAscii);
    void txtKurzbezeichnung_LostFocus();

protected:
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
};
