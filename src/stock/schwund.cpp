/*
 * Sets the switches that turn the general voucher form into the shrinkage voucher, supplies its
 * fixed field messages and registers a factory for its window under the form name.
 */
#include "schwund.h"

#include "schwundmeldungen.h"

VoucherSwitches schwund::schalterwerte()
{
    VoucherSwitches s;
    s.form = QStringLiteral("schwund");
    s.art = 27;
    s.richtung = 0;
    s.tmColumn = false;
    s.mengensumme = VoucherSwitches::Mengensumme::Raw;
    s.stampsChange = false;
    s.newDate = VoucherSwitches::NewDate::LastVoucher;
    s.copyDate = VoucherSwitches::CopyDate::Stored;
    s.messages = VoucherSwitches::Messages::Literal;
    s.titleWithoutArticle = 2;
    s.inputRow = true;
    s.lastRowRemovable = false;
    return s;
}

schwund::schwund(QWidget *parent) : Belegformular(schalterwerte(), QStringLiteral("Neuer Schwund"), parent) {}

QString schwund::literalMessage(const QString &element) const
{
    // An empty result is allowed: fieldRejected then takes the message from the text table
    // instead.
    return SchwundMeldungen::fuerElement(element);
}

void schwundFensterRegistrieren()
{
    RecordEditor::registerEditor(schwund::schalterwerte().form,
                                 [](QWidget *parent) -> RecordEditor * { return new schwund(parent); });
}
