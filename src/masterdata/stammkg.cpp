#include "stammkg.h"

#include "platform/currency.h"
#include "ui/numberfield.h"

#include <QLabel>

namespace {

CatalogueParameters kgParameter()
{
    CatalogueParameters p{QStringLiteral("stammkg"),
                          QStringLiteral("Katastralgemeinde"),
                          QStringLiteral("Katastralgemeinde"),
                          QStringLiteral("panKatastralgemeinde"),
                          QStringLiteral("tabKatastralgemeinde"),
                          QStringLiteral("Katastralgemeinde")};
    return p;
}

} // namespace

stammkg::stammkg(stamm *baum, QWidget *parent) : Katalogformular(kgParameter(), baum, parent)
{
    auto *zeilen = formular<Ui::stammkg>(*this);
    // The field takes up to 999.999,99; its check refuses what lies above 999.999.
    betragsfeld(txtentfernung, QStringLiteral("###,##0.00"), Currency::fromRaw(9999999900));
    betragsfeld(txtFahrzeit, QStringLiteral("##0.00"), Currency::fromRaw(9999900));
    formZeilen(zeilen);
    const auto null = [] { return QVariant::fromValue(Currency::fromInt(0)); };
    setStoredFields({{"Entfernung", RecordField::Kind::Amount, txtentfernung, nullptr, null},
                     {"Fahrzeit", RecordField::Kind::Amount, txtFahrzeit, nullptr, null}});

    feldAnmelden(txtentfernung, [this] { txtentfernung_LostFocus(); });
    feldAnmelden(txtFahrzeit, [this] { txtFahrzeit_LostFocus(); });
    zahlfeldAnmelden(txtentfernung, [this] { txtentfernung_LostFocus(); });
    zahlfeldAnmelden(txtFahrzeit, [this] { txtFahrzeit_LostFocus(); });
}

void stammkg::txtentfernung_LostFocus()
{
    betragPruefen(txtentfernung, 99999900, true);
}

void stammkg::txtentfernung_Error()
{
    rejectField(txtentfernung);
}

void stammkg::txtFahrzeit_LostFocus()
{
    betragPruefen(txtFahrzeit, 99999, true);
}

void stammkg::txtFahrzeit_Error()
{
    rejectField(txtFahrzeit);
}

void stammkg::checkExtra()
{
    txtFahrzeit_LostFocus();
    if (Fehler != 1)
        txtentfernung_LostFocus();
}

QList<QWidget *> stammkg::enterChain() const
{
    return {txtbezeichnung, txtentfernung, txtFahrzeit};
}
