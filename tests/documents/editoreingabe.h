#pragma once

// A priced article to type into the document editor, and how a number field shows its value.
#include "editoranlage.h"

#include <QLineEdit>

namespace {

[[maybe_unused]] QString wertText(const NumberField *f)
{
    return f->value() ? f->value()->toString(4) : QStringLiteral("leer");
}

// "P1", priced per unit of quantity in the default price list: base 10, tier 1 at 5 pieces 9,
// tier 2 at 10 pieces priced 0 (not used), tier 3 at 20 pieces 7; a container holds 25.
// "T1" is priced per container on a dry-matter basis of 30 % with a surcharge factor 2 and a
// deduction factor 1, charged on its dry matter.
struct Preisartikel
{
    explicit Preisartikel(Anlage &a)
    {
        a.exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
               "lagerstelle, gebinde1, Verrechnungeinheit, Inhalt1, Fix1, menge1, menge2, Menge3, kommapreis, "
               "kommamenge) values ('P1', 'Pellets', 1, 'p', 2, 2, 2, 1, 1, 250000, 0, 50000, 100000, 200000, 2, 2)");
        a.exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
               "lagerstelle, gebinde1, Verrechnungeinheit, Inhalt1, Fix1, VerrechnungTMBasis, TMBasis, "
               "ZuschlagTMBasis, AbschlagTMBasis, ArtikelTM, TM, VerrechnungTM, kommapreis) values "
               "('T1', 'Trester', 1, 't', 2, 2, 2, 1, 0, 0, 0, 1, 300000, 20000, 10000, 1, 350000, 1, 2)");
        p1 = a.wert("select lnummer from Artikel where \"kürzel\" = 'P1'").toLongLong();
        t1 = a.wert("select lnummer from Artikel where \"kürzel\" = 'T1'").toLongLong();
        // The list a new document starts on, and the settings' one that an address without a
        // list of its own gives it.
        for (const char *sql : {"select lnummer from Preislisten where aktiv <> 0 order by Nummer",
                                "select preisliste from Einstellungen where preisliste not in (select lnummer from "
                                "Preislisten where aktiv <> 0 order by Nummer limit 1)"}) {
            const QVariant liste = a.wert(QString::fromUtf8(sql));
            if (liste.isValid())
                a.exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values (?, ?, 100000, "
                       "90000, 0, 70000), (?, ?, 100000, 0, 0, 0)",
                       {p1, liste, t1, liste});
        }
    }
    qint64 p1 = 0, t1 = 0;
};

} // namespace
