/*
 * Builds the catalogue page for payment terms and checks what is typed there. The constructor sets
 * up the rows, describes to the base class how the text and the numbers are stored, and hooks the
 * focus handlers to the fields. One table of number fields, returned by zahlen(), drives the
 * stored columns, the range checks and the Enter order. The checks report through the inherited
 * Fehler and Kontrolle, so the order in which they run matters.
 */
#include "stammzahlungsziele.h"

#include "ui/numberfield.h"

#include <QLineEdit>

namespace {
const Currency DaysMax = Currency::fromInt(370);
// This limit also marks a field as a percentage in the constructor, so it must stay different from
// DaysMax.
const Currency ProzentMax = Currency::fromInt(100);
} // namespace

stammZahlungsziele::stammZahlungsziele(stamm *baum, QWidget *parent)
    : Katalogformular({QStringLiteral("stammZahlungsziele"), QStringLiteral("Zahlungsziele"),
                       QStringLiteral("Zahlungsziele"), QStringLiteral("panZahlungsziele"),
                       QStringLiteral("tabZahlungsziele"), QStringLiteral("Zahlungsziele")},
                      baum, parent)
{
    // setupUi creates the field widgets, so it has to run before any line that touches txtText or
    // a number field.
    auto *zeilen = new QWidget;
    Ui::stammZahlungsziele::setupUi(zeilen);
    pflichtfeld(txtText);
    for (NumberField *f : {txtSkontoTage1, txtSkontoTage2, txtZieltage, txtMahntage1, txtMahntage2, txtMahntage3})
        f->setFormat(QStringLiteral("##0"));
    for (NumberField *f : {txtSkontoprozent1, txtSkontoProzent2})
        f->setFormat(QStringLiteral("##0.00"));
    formZeilen(zeilen);

    // The stored fields: the text written as typed, the eight numbers as their texts read (also
    // before a field has taken its entry), an empty one as Null; a new term holds 0 days and 0 %.
    QList<RecordField> felder{{"Text", RecordField::Kind::Text, txtText}};
    for (const Zahl &z : zahlen()) {
        // Copied out of z because the lambdas outlive the temporary list that z refers to.
        NumberField *f = z.feld;
        const bool prozent = z.maximum == ProzentMax;
        felder.append({.column = z.spalte,
                       .kind = prozent ? RecordField::Kind::Amount : RecordField::Kind::Count,
                       .control = f,
                       .preset = [prozent] { return prozent ? QVariant::fromValue(Currency()) : QVariant(0); },
                       .readText = [f, prozent](const QString &t) {
                           const std::optional<Currency> v = NumberField::read(t, f->editFormat());
                           if (!v)
                               return QVariant();
                           // The raw value counts units of 1/Scale, so the division turns an entry
                           // of 14 into the plain count 14.
                           return prozent ? QVariant::fromValue(*v) : QVariant(v->raw() / Currency::Scale);
                       }});
    }
    setStoredFields(felder);

    feldAnmelden(txtText, [this] { txtText_LostFocus(); });
    for (const Zahl &z : zahlen()) {
        NumberField *f = z.feld;
        feldAnmelden(f, [this, f] { Zahl_LostFocus(f); });
        zahlfeldAnmelden(f, [this, f] { Zahl_LostFocus(f); });
    }
    for (NumberField *f : {txtSkontoprozent1, txtSkontoProzent2})
        connect(f, &NumberField::keyPress, this, [](int &k) {
            if (k == 46)
                k = 44; // a typed period is the decimal comma
        });
}

QList<stammZahlungsziele::Zahl> stammZahlungsziele::zahlen() const
{
    return {{txtSkontoTage1, "Skontotage1", DaysMax}, {txtSkontoprozent1, "Skontoprozent1", ProzentMax},
            {txtSkontoTage2, "Skontotage2", DaysMax}, {txtSkontoProzent2, "Skontoprozent2", ProzentMax},
            {txtZieltage, "Zieltage", DaysMax},       {txtMahntage1, "Mahntage1", DaysMax},
            {txtMahntage2, "Mahntage2", DaysMax},     {txtMahntage3, "Mahntage3", DaysMax}};
}

std::optional<Currency> stammZahlungsziele::wertAus(const NumberField *feld)
{
    // The text as typed, also before the field has taken it (Enter pressed OK from the field).
    return NumberField::read(feld->text(), feld->editFormat());
}

void stammZahlungsziele::txtText_GotFocus()
{
    feldBetreten();
}

void stammZahlungsziele::txtText_KeyPress(int &KeyAscii)
{
    enterWeiter(txtText, KeyAscii);
}

void stammZahlungsziele::txtText_LostFocus()
{
    namePruefen(txtText, true);
}

void stammZahlungsziele::Zahl_LostFocus(NumberField *feld)
{
    // With Kontrolle at anything but 1 this call skips the range check: it sets Kontrolle back to
    // 1 and leaves Fehler as it was, so the next call checks again.
    if (Kontrolle != 1) {
        Kontrolle = 1;
        eingabeAbgewiesen(feld);
        return;
    }
    Fehler = 0;
    Currency maximum;
    for (const Zahl &z : zahlen())
        if (z.feld == feld)
            maximum = z.maximum;
    // Both limits are inclusive: 370 days pass and 371 set Fehler. An empty field passes, while
    // text that cannot be read as a number, such as "abc", yields no value and is refused for not
    // being blank.
    const std::optional<Currency> v = wertAus(feld);
    // A field without a value is neither below nor above its limits.
    if (eingabeAbgewiesen(feld) || (!v && !feld->text().trimmed().isEmpty()) ||
        (v && (*v < Currency() || *v > maximum)))
        Fehler = 1;
    if (Fehler == 1)
        Zahl_Bereichsfehler(feld);
    else
        Kontrolle = 1;
}

void stammZahlungsziele::Zahl_Bereichsfehler(NumberField *feld)
{
    rejectField(feld);
}

void stammZahlungsziele::checkExtra()
{
    txtText_LostFocus();
    // Stops at the first refusal, because Zahl_LostFocus resets Fehler to 0 and a later valid
    // field would otherwise wipe out an earlier error.
    for (const Zahl &z : zahlen())
        if (Fehler != 1)
            Zahl_LostFocus(z.feld);
}

QList<QWidget *> stammZahlungsziele::enterChain() const
{
    QList<QWidget *> k{txtbezeichnung, txtText};
    for (const Zahl &z : zahlen())
        k << z.feld;
    return k;
}
