#pragma once

#include "katalogformular.h"

// The owners: the template's fields, no record stamps (the table has none), and no right code of
// its own: the master-data window gives it the user's general master-data right.
class stammeigentuemer : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammeigentuemer(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular(parameter(), baum, parent)
    {
    }

    static CatalogueParameters parameter()
    {
        CatalogueParameters p{QStringLiteral("stammeigentümer"), QStringLiteral("eigentümer"),
                              QStringLiteral("Eigentümer"),      QStringLiteral("paneigentümer"),
                              QStringLiteral("tabeigentümer"),   QStringLiteral("eigentümer")};
        p.stempeln = false;
        return p;
    }
};
