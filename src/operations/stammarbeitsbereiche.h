#pragma once

#include "masterdata/katalogformular.h"

// The working areas that working times are booked to. A key at the reader books to the area
// with the lowest number, normally the built-in one.
class stammArbeitsbereiche : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammArbeitsbereiche(stamm *baum = nullptr, QWidget *parent = nullptr);

    static CatalogueParameters parameter();
    static void registrieren();
};
