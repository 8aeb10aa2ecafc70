#pragma once

#include "ui_stammbankverbindungen.h"
#include "katalogformular.h"

// The plant's bank connections: the template with holder, account number, bank code, bank name,
// IBAN and BIC.
class stammbankverbindungen : public Katalogformular, public Ui::stammbankverbindungen
{
    Q_OBJECT
public:
    explicit stammbankverbindungen(stamm *baum = nullptr, QWidget *parent = nullptr);

    void txtKontoinhaber_LostFocus();
    void txtKontoNr_LostFocus();
    void txtBLZ_LostFocus();
    void txtBankbezeichnung_LostFocus();
    void txtIBAN_LostFocus();
    void txtBIC_LostFocus();

protected:
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
    QList<QWidget *> tabReihenfolge() const override;
};
