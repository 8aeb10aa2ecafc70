#pragma once

#include "eigen.h"

// Representation: the own-consumption voucher as kind 29 without the VAT-rate column; every row
// stores the built-in VAT rate.
class repr : public eigen
{
    Q_OBJECT
public:
    explicit repr(QWidget *parent = nullptr);

    static VoucherSwitches schalterwerte();
};

// Registers the window with the journal's editors.
void reprFensterRegistrieren();
