#include "repr.h"

Belegschalter repr::schalterwerte()
{
    Belegschalter s = eigen::schalterwerte();
    s.form = QStringLiteral("repr");
    s.art = 29;
    s.ustSpalte = false;
    return s;
}

repr::repr(QWidget *parent) : eigen(schalterwerte(), QStringLiteral("Neue Repräsentation"), parent) {}

void reprFensterRegistrieren()
{
    RecordEditor::registrieren(repr::schalterwerte().form,
                               [](QWidget *parent) -> RecordEditor * { return new repr(parent); });
}
