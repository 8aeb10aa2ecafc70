#include "eigen.h"

#include "schwundmeldungen.h"

Belegschalter eigen::schalterwerte()
{
    Belegschalter s;
    s.form = QStringLiteral("eigen");
    s.art = 28;
    s.richtung = 0;
    s.tmSpalte = false;
    s.ustSpalte = true;
    s.steuergruppeKopf = true;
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

eigen::eigen(QWidget *parent) : eigen(schalterwerte(), QStringLiteral("Neuer Eigenverbrauch"), parent) {}

eigen::eigen(const Belegschalter &schalter, const QString &titel, QWidget *parent)
    : Belegformular(schalter, titel, parent)
{
}

QString eigen::literaleMeldung(const QString &element) const
{
    return SchwundMeldungen::fuerElement(element);
}

void eigenFensterRegistrieren()
{
    RecordEditor::registrieren(eigen::schalterwerte().form,
                               [](QWidget *parent) -> RecordEditor * { return new eigen(parent); });
}
