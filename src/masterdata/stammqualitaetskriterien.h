#pragma once

#include "katalogformular.h"

// The quality criteria: the template's fields only.
class stammqualitaetskriterien : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammqualitaetskriterien(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular(parameter(), baum, parent)
    {
    }

    static CatalogueParameters parameter()
    {
        CatalogueParameters p{QStringLiteral("stammqualitätskriterien"), QStringLiteral("qualitätskriterien"),
                              QStringLiteral("Qualitätskriterien"),      QStringLiteral("panqualitätskriterien"),
                              QStringLiteral("tabqualitätskriterien"),   QStringLiteral("qualitätskriterien")};
        return p;
    }
};
