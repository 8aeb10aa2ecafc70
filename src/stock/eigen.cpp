/*
 * Describes the own-consumption window by switches and leaves the voucher work to the base class.
 * The public constructor delegates to the protected one, so a derived window can bring other
 * switches and another title and still keep the message texts.
 */
#include "eigen.h"

#include "schwundmeldungen.h"

VoucherSwitches eigen::schalterwerte()
{
    VoucherSwitches s;
    s.form = QStringLiteral("eigen");
    s.art = 28;
    s.richtung = 0;
    s.tmColumn = false;
    s.ustColumn = true;
    s.taxGroupHead = true;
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

eigen::eigen(QWidget *parent) : eigen(schalterwerte(), QStringLiteral("Neuer Eigenverbrauch"), parent) {}

eigen::eigen(const VoucherSwitches &switches, const QString &titel, QWidget *parent)
    : Belegformular(switches, titel, parent)
{
}

// Goes with Messages::Literal in the switches: the text is looked up by the field's element name.
QString eigen::literalMessage(const QString &element) const
{
    return SchwundMeldungen::fuerElement(element);
}

void eigenFensterRegistrieren()
{
    RecordEditor::registerEditor(eigen::schalterwerte().form,
                                 [](QWidget *parent) -> RecordEditor * { return new eigen(parent); });
}
