#include "stammsteuersaetze.h"

#include "common/numbers.h"
#include "ui/numberfield.h"

#include <QLabel>
#include <QTabWidget>

namespace {
// 0 to 99,99 percent.
const Currency ProzentMax = Currency::fromRaw(999900);

// The percentage as the save and the check read the field's text: two decimals, more cut off.
Currency percentIn(QString text)
{
    return Currency::fromDouble(ZahlAusText2(text));
}
} // namespace

stammsteuersaetze::stammsteuersaetze(stamm *baum, QWidget *parent)
    : Katalogformular({QStringLiteral("stammsteuersätze"), QStringLiteral("Steuersätze"), QStringLiteral("Steuersätze"),
                       QStringLiteral("pansteuersätze"), QStringLiteral("tabsteuersätze"),
                       QStringLiteral("Steuersätze")},
                      baum, parent)
{
    auto *zeilen = formular<Ui::stammsteuersaetze>(*this);
    txtprozent->setFormat(QStringLiteral("#0.00"));
    txtprozent->setCutExcessDecimals(true);
    formZeilen(zeilen);
    setStoredFields({{.column = "Prozent",
                      .kind = RecordField::Kind::Amount,
                      .control = txtprozent,
                      .preset = [] { return QVariant::fromValue(Currency()); },
                      .readText = [](const QString &t) { return QVariant::fromValue(percentIn(t)); }}});
    feldAnmelden(txtprozent, [this] { txtprozent_LostFocus(); });
    zahlfeldAnmelden(txtprozent, [this] { txtprozent_LostFocus(); });
    connect(txtprozent, &NumberField::keyPress, this, [](int &k) {
        if (k == 46)
            k = 44; // a typed period is the decimal comma
    });
}

void stammsteuersaetze::txtprozent_GotFocus()
{
    feldBetreten();
}

void stammsteuersaetze::txtprozent_KeyPress(int &KeyAscii)
{
    enterWeiter(txtprozent, KeyAscii);
}

void stammsteuersaetze::txtprozent_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        eingabeAbgewiesen(txtprozent);
        return;
    }
    Fehler = 0;
    const Currency p = percentIn(txtprozent->text());
    if (eingabeAbgewiesen(txtprozent) || p < Currency() || p > ProzentMax)
        Fehler = 1;
    if (Fehler == 1)
        txtprozent_Error();
    else
        Kontrolle = 1;
}

void stammsteuersaetze::txtprozent_Error()
{
    Fehler = 1;
    tab->setCurrentIndex(0);
    markFieldError(txtprozent);
    txtprozent->setFocus(Qt::OtherFocusReason);
}

void stammsteuersaetze::newExtra()
{
    // A new rate shows its 0 as typed, not in the field's pattern.
    txtprozent->setText(QStringLiteral("0"));
}

void stammsteuersaetze::checkExtra()
{
    txtprozent_LostFocus();
}

QList<QWidget *> stammsteuersaetze::enterChain() const
{
    return {txtbezeichnung, txtprozent};
}
