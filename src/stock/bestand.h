#pragma once

#include "ui/belegformular.h"

// Stock-taking: one voucher of kind 20 whose positions go into stock, each with its dry matter;
// the quantity sum is in kilograms.
class bestand : public Belegformular
{
    Q_OBJECT
public:
    explicit bestand(QWidget *parent = nullptr);

    static VoucherSwitches schalterwerte();
};

// Registers the window with the journal's editors.
void bestandFensterRegistrieren();
