/*
 * Supplies the names with which the shared catalogue form serves the allocations.
 */
#pragma once

#include "katalogformular.h"

// The allocations of weighings: the template's fields only.
class stammzuordnungen : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammzuordnungen(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular(parameter(), baum, parent)
    {
    }

    // Runs inside the base class initialiser, so it must stay static and use no member of the
    // form.
    static CatalogueParameters parameter()
    {
        CatalogueParameters p{QStringLiteral("stammzuordnungen"), QStringLiteral("zuordnungen"),
                              QStringLiteral("Zuordnungen"),      QStringLiteral("panzuordnungen"),
                              QStringLiteral("tabzuordnungen"),   QStringLiteral("zuordnungen")};
        return p;
    }
};
