/*
 * Derives the representation voucher from the own-consumption one by changing three of its
 * switches, and gives the journal a factory for the window under its form name.
 */
#include "repr.h"

VoucherSwitches repr::schalterwerte()
{
    VoucherSwitches s = eigen::schalterwerte();
    s.form = QStringLiteral("repr");
    s.art = 29;
    s.ustColumn = false;
    return s;
}

repr::repr(QWidget *parent) : eigen(schalterwerte(), QStringLiteral("Neue Repräsentation"), parent) {}

void reprFensterRegistrieren()
{
    RecordEditor::registerEditor(repr::schalterwerte().form,
                                 [](QWidget *parent) -> RecordEditor * { return new repr(parent); });
}
