#pragma once

#include "katalogformular.h"

// The locations: the template's fields; a location an address, a document or the settings name
// is not deleted.
class stammstandorte : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammstandorte(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular(parameter(), baum, parent)
    {
    }

    static CatalogueParameters parameter()
    {
        CatalogueParameters p{QStringLiteral("stammstandorte"), QStringLiteral("standorte"),
                              QStringLiteral("Standorte"),      QStringLiteral("panstandorte"),
                              QStringLiteral("tabstandorte"),   QStringLiteral("standorte")};
        return p;
    }
};
