#pragma once

#include "katalogformular.h"

// The employee catalogue: the template's fields, no record stamps (the table has none), and no
// right of its own: only the master-data level restricts.
class stammmitarbeiter : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammmitarbeiter(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular(parameter(), baum, parent)
    {
    }

    static CatalogueParameters parameter()
    {
        CatalogueParameters p{QStringLiteral("stammmitarbeiter"), QStringLiteral("mitarbeiter"),
                              QStringLiteral("Mitarbeiter"),      QStringLiteral("panMitarbeiter"),
                              QStringLiteral("tabmitarbeiter"),   QStringLiteral("mitarbeiter")};
        p.stempeln = false;
        p.rechtBeimLaden = false;
        return p;
    }
};
