#pragma once

#include "katalogformular.h"

// The catalogue editor of table `Kostenstellen`: the template's fields only.
class stammKostenstellen : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammKostenstellen(stamm *baum = nullptr, QWidget *parent = nullptr)
        : Katalogformular({QStringLiteral("stammKostenstellen"), QStringLiteral("Kostenstellen"),
                           QStringLiteral("Kostenstellen"), QStringLiteral("panKostenstellen"),
                           QStringLiteral("tabKostenstellen"), QStringLiteral("Kostenstellen")},
                          baum, parent)
    {
    }
};
