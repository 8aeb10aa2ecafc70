#pragma once

#include "katalogformular.h"

// The season catalogue: the template's fields, no record stamps (the table has none).
class stammsaisonen : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammsaisonen(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular(parameter(), baum, parent)
    {
    }

    static CatalogueParameters parameter()
    {
        CatalogueParameters p{QStringLiteral("stammsaisonen"), QStringLiteral("saisonen"),
                              QStringLiteral("Saisonen"),      QStringLiteral("pansaisonen"),
                              QStringLiteral("tabsaisonen"),   QStringLiteral("saisonen")};
        p.stempeln = false;
        return p;
    }
};
