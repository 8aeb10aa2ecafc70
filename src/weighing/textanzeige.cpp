#include "textanzeige.h"

#include "ui/lookupfamily.h"

int TextAnzeige(qint64 lnummer, LookupCombo &cbo, DataControl &dat, Beschriftung layout)
{
    LookupFamily f;
    switch (layout) {
    case Beschriftung::KuerzelName:
    case Beschriftung::KuerzelBezeichnung:
        f.anzeige = LookupFamily::Anzeige::KN;
        f.numberColumnName = QStringLiteral("Kürzel");
        f.nameColumnName =
            layout == Beschriftung::KuerzelName ? QStringLiteral("Namenszeile") : QStringLiteral("Bezeichnung");
        break;
    case Beschriftung::Number3:
    case Beschriftung::Number4:
        f.anzeige = layout == Beschriftung::Number3 ? LookupFamily::Anzeige::N3 : LookupFamily::Anzeige::N4;
        f.numberColumnName = QStringLiteral("Nummer");
        f.nameColumnName = QStringLiteral("Bezeichnung");
        break;
    }
    return f.anzeigen(lnummer, dat, cbo);
}
