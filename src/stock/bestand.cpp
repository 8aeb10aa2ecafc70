/*
 * Makes the stock-taking window out of values alone: a static function fills the switches, and the
 * constructor hands them to the shared voucher form. The registration takes its key from the same
 * switches, so key and form name agree.
 */
#include "bestand.h"

VoucherSwitches bestand::schalterwerte()
{
    VoucherSwitches s;
    s.form = QStringLiteral("bestand");
    s.art = 20;
    s.richtung = 1;
    s.tmColumn = true;
    s.mengensumme = VoucherSwitches::Mengensumme::Kilograms;
    s.stampsChange = true;
    s.newDate = VoucherSwitches::NewDate::Today;
    s.copyDate = VoucherSwitches::CopyDate::Today;
    s.messages = VoucherSwitches::Messages::TextKey;
    s.titleWithoutArticle = 1;
    s.inputRow = true;
    s.lastRowRemovable = false;
    s.stockTaking = true;
    return s;
}

bestand::bestand(QWidget *parent) : Belegformular(schalterwerte(), QStringLiteral("Neuer Bestand"), parent) {}

void bestandFensterRegistrieren()
{
    RecordEditor::registerEditor(bestand::schalterwerte().form,
                                 [](QWidget *parent) -> RecordEditor * { return new bestand(parent); });
}
