#include "stammsteuergruppen.h"

#include "taxmatrix.h"

#include "common/datacontrol.h"

stammsteuergruppen::stammsteuergruppen(stamm *baum, QWidget *parent)
    : Katalogformular({QStringLiteral("stammsteuergruppen"), QStringLiteral("Steuergruppen"),
                       QStringLiteral("Steuergruppen"), QStringLiteral("pansteuergruppen"),
                       QStringLiteral("tabsteuergruppen"), QStringLiteral("Steuergruppen")},
                      baum, parent)
{
}

void stammsteuergruppen::beforeLoad()
{
    LNrGeladen = wert(QStringLiteral("lnummer")).toLongLong();
}

void stammsteuergruppen::afterRowWritten(qint64 schluessel)
{
    // An existing group keeps its matrix rows as they are; only a new one gets them, where the
    // group loaded last has none, with zeros.
    if (Modus == WindowMode::New || Modus == WindowMode::Copy)
        TaxMatrix::addTaxGroup(dat->database(), LNrGeladen, schluessel);
}

void stammsteuergruppen::beforeRowDeleted(qint64 schluessel)
{
    TaxMatrix::removeTaxGroup(dat->database(), schluessel);
}
