#include "bestand.h"

Belegschalter bestand::schalterwerte()
{
    Belegschalter s;
    s.form = QStringLiteral("bestand");
    s.art = 20;
    s.richtung = 1;
    s.tmSpalte = true;
    s.mengensumme = Belegschalter::Mengensumme::Kilogramm;
    s.stempel = true;
    s.neudatum = Belegschalter::Neudatum::Heute;
    s.kopiedatum = Belegschalter::Kopiedatum::Heute;
    s.meldungen = Belegschalter::Meldungen::Textschluessel;
    s.titelOhneArtikel = 1;
    s.eingabezeile = true;
    s.letzteZeileLoeschbar = false;
    return s;
}

bestand::bestand(QWidget *parent) : Belegformular(schalterwerte(), QStringLiteral("Neuer Bestand"), parent) {}

void bestandFensterRegistrieren()
{
    RecordEditor::registrieren(bestand::schalterwerte().form,
                               [](QWidget *parent) -> RecordEditor * { return new bestand(parent); });
}
