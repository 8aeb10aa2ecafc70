#pragma once

#include "katalogformular.h"

// The tours: the template's fields; a tour an address, a document or the settings name is not
// deleted.
class stammTouren : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammTouren(stamm *baum = nullptr, QWidget *parent = nullptr) : Katalogformular(parameter(), baum, parent)
    {
    }

    static CatalogueParameters parameter()
    {
        CatalogueParameters p{QStringLiteral("stammTouren"), QStringLiteral("Touren"),    QStringLiteral("Touren"),
                              QStringLiteral("panTouren"),   QStringLiteral("tabTouren"), QStringLiteral("Touren")};
        return p;
    }
};
