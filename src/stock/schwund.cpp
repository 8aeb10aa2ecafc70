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
    namespace M = SchwundMeldungen;
    const auto zweiteilig = [](const QString &a, const QString &b) { return a + QStringLiteral("\n\n") + b; };
    if (element == u"ohneArtikel")
        return M::ohneArtikel;
    if (element == u"txtAnzahl" || element == u"txtanzahl")
        return zweiteilig(M::anzahl, M::bereich);
    if (element == u"txtMenge")
        return zweiteilig(M::menge, M::bereich);
    if (element == u"txtPreis")
        return zweiteilig(M::preis, M::preisBereich);
    if (element == u"txtbetrag")
        return zweiteilig(M::betrag, M::bereich);
    // Head fields and look-ups read their messages from the text table.
    return {};
}

void schwundFensterRegistrieren()
{
    RecordEditor::registrieren(schwund::schalterwerte().form,
                               [](QWidget *parent) -> RecordEditor * { return new schwund(parent); });
}
