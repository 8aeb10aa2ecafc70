#pragma once

#include "ui/belegformular.h"

// Own consumption: one voucher of kind 28 whose positions leave the stock, with a price list and a
// tax group in the head and a VAT rate per row, proposed from the tax matrix when the article is
// chosen; without dry matter and without stamps; its row fields' messages are fixed German texts.
// No VAT amount is computed: each row stores only its rate's key.
class eigen : public Belegformular
{
    Q_OBJECT
public:
    explicit eigen(QWidget *parent = nullptr);

    static VoucherSwitches schalterwerte();

protected:
    // For the representation voucher, which is this window without the VAT column.
    eigen(const VoucherSwitches &switches, const QString &titel, QWidget *parent);

    QString literalMessage(const QString &element) const override;
};

// Registers the window with the journal's editors.
void eigenFensterRegistrieren();
