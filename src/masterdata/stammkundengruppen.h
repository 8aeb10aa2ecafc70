#pragma once

#include "katalogformular.h"

// The catalogue editor of table `Kundengruppen`: the template's fields only.
class stammKundengruppen : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammKundengruppen(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular({QStringLiteral("stammKundengruppen"), QStringLiteral("Kundengruppen"),
                           QStringLiteral("Kundengruppen"), QStringLiteral("panKundengruppen"),
                           QStringLiteral("tabKundengruppen"), QStringLiteral("Kundengruppen")},
                          baum, parent)
    {
    }
};
