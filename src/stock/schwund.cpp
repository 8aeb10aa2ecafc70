#include "schwund.h"

#include "schwundmeldungen.h"

Belegschalter schwund::schalterwerte()
{
    Belegschalter s;
    s.form = QStringLiteral("schwund");
    s.art = 27;
    s.richtung = 0;
    s.tmSpalte = false;
    s.mengensumme = Belegschalter::Mengensumme::Roh;
    s.stempel = false;
    s.neudatum = Belegschalter::Neudatum::LetzterBeleg;
    s.kopiedatum = Belegschalter::Kopiedatum::Gespeichert;
    s.meldungen = Belegschalter::Meldungen::Literal;
    s.titelOhneArtikel = 2;
    s.eingabezeile = true;
    s.letzteZeileLoeschbar = false;
    return s;
}

schwund::schwund(QWidget *parent) : Belegformular(schalterwerte(), QStringLiteral("Neuer Schwund"), parent) {}

QString schwund::literaleMeldung(const QString &element) const
{
    return SchwundMeldungen::fuerElement(element);
}

void schwundFensterRegistrieren()
{
    RecordEditor::registrieren(schwund::schalterwerte().form,
                               [](QWidget *parent) -> RecordEditor * { return new schwund(parent); });
}
