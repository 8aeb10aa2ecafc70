/*
 * Supplies the catalogue template with the names and the one switch it needs for working areas,
 * and registers the window with the tree; all editing is left to the template.
 */
#include "stammarbeitsbereiche.h"

#include "masterdata/stamm.h"

// parameter() is static, so it can be called here before the base class exists.
stammArbeitsbereiche::stammArbeitsbereiche(stamm *baum, QWidget *parent) : Katalogformular(parameter(), baum, parent) {}

CatalogueParameters stammArbeitsbereiche::parameter()
{
    CatalogueParameters p{QStringLiteral("stammArbeitsbereiche"), QStringLiteral("Arbeitsbereiche"),
                          QStringLiteral("Arbeitsbereiche"),      QStringLiteral("panArbeitsbereiche"),
                          QStringLiteral("tabArbeitsbereiche"),   QStringLiteral("Arbeitsbereiche")};
    // A refused name is refused without a word.
    p.nameMeldung = false;
    return p;
}

void stammArbeitsbereiche::registrieren()
{
    stamm::editorRegistrieren(QStringLiteral("Arbeitsbereiche"),
                              [](stamm *baum) -> QWidget * { return new stammArbeitsbereiche(baum); });
}
