#pragma once

#include <QString>

// How one stock voucher differs from the others built on the same window: the switches of its
// instance, kept together so that every difference between the vouchers is read in one place.
struct VoucherSwitches
{
    // How the quantity sum of the head is formed.
    enum class Mengensumme {
        Kilograms, // each quantity times its unit's factor, shown as "kg"
        Raw,       // the quantities as entered
    };
    // The date a new voucher proposes.
    enum class NewDate {
        Today,
        LastVoucher, // the date of the highest-numbered voucher of the kind, today for the first
    };
    // The date a copied voucher takes.
    enum class CopyDate {
        Today,
        Stored,
    };
    // Where the field messages come from: the text table (translated) or fixed German texts.
    enum class Messages {
        TextKey,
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
    bool tmColumn = false;
    bool ustColumn = false;
    bool taxGroupHead = false;
    // The price list of the head, the price, price-unit and amount columns and the amount sum.
    bool preise = true;
    Mengensumme mengensumme = Mengensumme::Raw;
    // Creation and change stamps of the head.
    bool stampsChange = false;
    NewDate newDate = NewDate::Today;
    CopyDate copyDate = CopyDate::Today;
    Messages messages = Messages::TextKey;
    // The title (MessageTitle n) of the message for a row field entered before its article.
    int titleWithoutArticle = 1;
    // A new voucher starts with one empty entry row; else with none.
    bool inputRow = true;
    // The delete-row command may remove the only row left.
    bool lastRowRemovable = false;
    // The voucher is a stock-taking: its rows stand at the moment of the count, which its date
    // decides (see VoucherStore::save).
    bool stockTaking = false;
};
