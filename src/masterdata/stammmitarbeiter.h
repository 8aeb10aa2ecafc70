#pragma once

#include "katalogformular.h"

// The employee catalogue: the template's fields, no record stamps (the table has none), and no
// right code of its own: the master-data window gives it the user's general master-data right.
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
        return p;
    }
};
