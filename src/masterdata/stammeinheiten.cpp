#include "stammeinheiten.h"

#include "common/numbers.h"
#include "platform/currency.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
// The factor's range: 0.0001 to 999999.9999 kg, in ten-thousandths.
constexpr qint64 FactorMin = 1;
constexpr qint64 FactorMax = 9999999999;

// The factor as the save and the check read the field's text: four decimals, more cut off.
Currency factorIn(QString text)
{
    return Currency::fromDouble(ZahlAusText4(text));
}
} // namespace

stammeinheiten::stammeinheiten(stamm *baum, QWidget *parent)
    : Katalogformular({QStringLiteral("stammeinheiten"), QStringLiteral("Einheiten"), QStringLiteral("Einheiten"),
                       QStringLiteral("panEinheiten"), QStringLiteral("tabeinheiten"), QStringLiteral("Einheiten")},
                      baum, parent)
{
    auto *zeilen = formular<Ui::stammeinheiten>(*this);
    pflichtfeld(txtKurzbezeichnung);
    // A number field: digits, the decimal comma and thousands points.
    txtfaktor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,16}")), txtfaktor));
    pflichtfeld(txtfaktor);
    formZeilen(zeilen);
    // A new unit shows the factor 1 as typed; a stored factor shows with four decimals and is
    // written as its text reads.
    setStoredFields({
        {"kurzbezeichnung", RecordField::Kind::Trimmed, txtKurzbezeichnung},
        {.column = "faktor",
         .kind = RecordField::Kind::Formatted,
         .control = txtfaktor,
         .preset = [] { return QVariant(QStringLiteral("1")); },
         .pattern = "###,##0.0000",
         .readText = [](const QString &t) { return QVariant::fromValue(factorIn(t)); }},
    });
    feldAnmelden(txtKurzbezeichnung, [this] { txtKurzbezeichnung_LostFocus(); });
    feldAnmelden(txtfaktor, [this] { txtfaktor_LostFocus(); });
}

void stammeinheiten::txtfaktor_GotFocus()
{
    feldBetreten();
}

void stammeinheiten::txtfaktor_OutOfRange(int &)
{
    rejectField(txtfaktor);
}

void stammeinheiten::txtfaktor_KeyPress(int &KeyAscii)
{
    enterWeiter(txtfaktor, KeyAscii);
}

void stammeinheiten::txtfaktor_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    const Currency wert = factorIn(txtfaktor->text()); // the field keeps what was typed
    if (wert.raw() < FactorMin || wert.raw() > FactorMax) {
        Fehler = 1;
        int code = -1;
        txtfaktor_OutOfRange(code);
    } else {
        Kontrolle = 1;
    }
}

void stammeinheiten::txtKurzbezeichnung_GotFocus()
{
    feldBetreten();
}

void stammeinheiten::txtKurzbezeichnung_KeyPress(int &KeyAscii)
{
    enterWeiter(txtKurzbezeichnung, KeyAscii);
}

void stammeinheiten::txtKurzbezeichnung_LostFocus()
{
    namePruefen(txtKurzbezeichnung, false);
}

void stammeinheiten::checkExtra()
{
    txtKurzbezeichnung_LostFocus();
    if (Fehler != 1)
        txtfaktor_LostFocus();
}

QList<QWidget *> stammeinheiten::enterChain() const
{
    return {txtbezeichnung, txtKurzbezeichnung, txtfaktor};
}
