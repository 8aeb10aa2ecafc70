#pragma once

#include "katalogformular.h"

// The catalogue editor of table `Gebinde`: the template's fields only.
class stammGebinde : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammGebinde(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular({QStringLiteral("stammGebinde"), QStringLiteral("Gebinde"), QStringLiteral("Gebinde"),
                           QStringLiteral("panGebinde"), QStringLiteral("tabGebinde"), QStringLiteral("Gebinde")},
                          baum, parent)
    {
    }
};
