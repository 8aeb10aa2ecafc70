#include "textanzeige.h"

#include "ui/lookupfamily.h"

int TextAnzeige(qint64 lnummer, LookupCombo &cbo, DataControl &dat, Beschriftung layout)
{
    LookupFamily f;
    switch (layout) {
    case Beschriftung::KuerzelName:
    case Beschriftung::KuerzelBezeichnung:
        f.anzeige = LookupFamily::Anzeige::KN;
        f.nummerSpalte = QStringLiteral("Kürzel");
        f.nameSpalte =
            layout == Beschriftung::KuerzelName ? QStringLiteral("Namenszeile") : QStringLiteral("Bezeichnung");
        break;
    case Beschriftung::Nummer3:
    case Beschriftung::Nummer4:
        f.anzeige = layout == Beschriftung::Nummer3 ? LookupFamily::Anzeige::N3 : LookupFamily::Anzeige::N4;
        f.nummerSpalte = QStringLiteral("Nummer");
        f.nameSpalte = QStringLiteral("Bezeichnung");
        break;
    }
    return f.anzeigen(lnummer, dat, cbo);
}
