#pragma once

#include "ui/belegformular.h"

// Shrinkage: one voucher of kind 27 whose positions leave the stock, without dry matter and
// without stamps; its field messages are fixed German texts.
class schwund : public Belegformular
{
    Q_OBJECT
public:
    explicit schwund(QWidget *parent = nullptr);

    static VoucherSwitches schalterwerte();

protected:
    QString literalMessage(const QString &element) const override;
};

// Registers the window with the journal's editors.
void schwundFensterRegistrieren();
