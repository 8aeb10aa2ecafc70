#include "stammeinheiten.h"

#include "common/numbers.h"
#include "platform/currency.h"
#include "platform/format.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
// The factor's range: 0.0001 to 999999.9999 kg, in ten-thousandths.
constexpr qint64 FactorMin = 1;
constexpr qint64 FactorMax = 9999999999;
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
    QString t = txtfaktor->text(); // the field keeps what was typed
    const Currency wert = Currency::fromDouble(ZahlAusText4(t));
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

void stammeinheiten::ladenExtra()
{
    txtKurzbezeichnung->clear();
    txtfaktor->clear();
    txtKurzbezeichnung->setText(text0(wert(QStringLiteral("kurzbezeichnung"))));
    const QVariant f = wert(QStringLiteral("faktor"));
    if (!f.isNull())
        txtfaktor->setText(Format::muster(f.value<Currency>(), QStringLiteral("###,##0.0000")));
}

void stammeinheiten::neuExtra()
{
    txtKurzbezeichnung->clear();
    txtfaktor->setText(QStringLiteral("1"));
}

void stammeinheiten::speichernExtra()
{
    setzen(QStringLiteral("kurzbezeichnung"), txtKurzbezeichnung->text().trimmed());
    QString t = txtfaktor->text();
    setzen(QStringLiteral("faktor"), QVariant::fromValue(Currency::fromDouble(ZahlAusText4(t))));
}

void stammeinheiten::aktivierenExtra(bool ein)
{
    txtKurzbezeichnung->setEnabled(ein);
    txtfaktor->setEnabled(ein);
}

void stammeinheiten::kontrollierenExtra()
{
    txtKurzbezeichnung_LostFocus();
    if (Fehler != 1)
        txtfaktor_LostFocus();
}

QList<QWidget *> stammeinheiten::enterChain() const
{
    return {txtbezeichnung, txtKurzbezeichnung, txtfaktor};
}
