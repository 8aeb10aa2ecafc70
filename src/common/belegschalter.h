#pragma once

#include <QString>

// How one stock voucher differs from the others built on the same window: the switches of its
// instance, kept together so that every difference between the vouchers is read in one place.
struct Belegschalter
{
    // How the quantity sum of the head is formed.
    enum class Mengensumme {
        Kilogramm, // each quantity times its unit's factor, shown as "kg"
        Roh,       // the quantities as entered
    };
    // The date a new voucher proposes.
    enum class Neudatum {
        Heute,
        LetzterBeleg, // the date of the highest-numbered voucher of the kind
    };
    // The date a copied voucher takes.
    enum class Kopiedatum {
        Heute,
        Gespeichert,
    };
    // Where the field messages come from: the text table (translated) or fixed German texts.
    enum class Meldungen {
        Textschluessel,
        Literal,
    };

    // The window name: the text table's form and the registry's name.
    QString form;
    // The record kind of the journal.
    int art = 0;
    // `Richtung` of the movements: 1 into stock, 0 out of it.
    int richtung = 0;
    // Columns and head fields the instance shows: dry matter (also saved and summed), VAT rate,
    // tax group.
    bool tmSpalte = false;
    bool ustSpalte = false;
    bool steuergruppeKopf = false;
    // The price list of the head, the price, price-unit and amount columns and the amount sum.
    bool preise = true;
    Mengensumme mengensumme = Mengensumme::Roh;
    // Creation and change stamps of the head.
    bool stempel = false;
    Neudatum neudatum = Neudatum::Heute;
    Kopiedatum kopiedatum = Kopiedatum::Heute;
    Meldungen meldungen = Meldungen::Textschluessel;
    // The title (MeldungTitel n) of the message for a row field entered before its article.
    int titelOhneArtikel = 1;
    // A new voucher starts with one empty entry row; else with none.
    bool eingabezeile = true;
    // The delete-row command may remove the only row left.
    bool letzteZeileLoeschbar = false;
};
