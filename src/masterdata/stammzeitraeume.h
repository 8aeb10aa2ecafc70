/*
 * Supplies the names with which the shared catalogue form serves the periods.
 */
#pragma once

#include "katalogformular.h"

// The periods: the template's fields only.
class stammzeitraeume : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammzeitraeume(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular(parameter(), baum, parent)
    {
    }

    // Static, because the constructor calls it to build the base class argument, before the object
    // itself exists.
    static CatalogueParameters parameter()
    {
        CatalogueParameters p{QStringLiteral("stammzeiträume"), QStringLiteral("zeiträume"),
                              QStringLiteral("Zeiträume"),      QStringLiteral("panzeiträume"),
                              QStringLiteral("tabzeiträume"),   QStringLiteral("zeiträume")};
        return p;
    }
};
