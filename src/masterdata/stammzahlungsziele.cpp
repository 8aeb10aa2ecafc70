#include "stammzahlungsziele.h"

#include "ui/numberfield.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const Currency TageMax = Currency::fromInt(370);
const Currency ProzentMax = Currency::fromInt(100);
} // namespace

stammZahlungsziele::stammZahlungsziele(stamm *baum, QWidget *parent)
    : Katalogformular({QStringLiteral("stammZahlungsziele"), QStringLiteral("Zahlungsziele"),
                       QStringLiteral("Zahlungsziele"), QStringLiteral("panZahlungsziele"),
                       QStringLiteral("tabZahlungsziele"), QStringLiteral("Zahlungsziele")},
                      baum, parent)
{
    auto label = [](const char *name, const char *caption) {
        auto *l = new QLabel(QString::fromUtf8(caption));
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto zahl = [](const char *name, const char *muster) {
        auto *f = new NumberField;
        f->setObjectName(QString::fromLatin1(name));
        f->setFormat(QString::fromLatin1(muster));
        f->setFixedWidth(px(700));
        return f;
    };
    panText = label("panText", " Text:");
    txtText = new QLineEdit;
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setMaxLength(100);
    pflichtfeld(txtText);
    feldZeile(panText, txtText);
    panSkontoTage1 = label("panSkontoTage1", " Skontotage 1:");
    txtSkontoTage1 = zahl("txtSkontoTage1", "##0");
    panSkontoProzent1 = label("panSkontoProzent1", " Skonto-% 1:");
    txtSkontoprozent1 = zahl("txtSkontoprozent1", "##0.00");
    panSkontoTage2 = label("panSkontoTage2", " Skontotage 2:");
    txtSkontoTage2 = zahl("txtSkontoTage2", "##0");
    panSkontoProzent2 = label("panSkontoProzent2", " Skonto-% 2:");
    txtSkontoProzent2 = zahl("txtSkontoProzent2", "##0.00");
    // A discount tier is one row: its days, then its percentage with a label of its own.
    auto stufe = [this](QLabel *tageLabel, NumberField *tage, QLabel *prozentLabel, NumberField *prozent) {
        auto *zeile = new QWidget;
        auto *l = new QHBoxLayout(zeile);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(tage);
        l->addSpacing(px(300));
        l->addWidget(prozentLabel);
        l->addWidget(prozent);
        l->addStretch(1);
        feldZeile(tageLabel, zeile);
    };
    stufe(panSkontoTage1, txtSkontoTage1, panSkontoProzent1, txtSkontoprozent1);
    stufe(panSkontoTage2, txtSkontoTage2, panSkontoProzent2, txtSkontoProzent2);
    auto tage = [&](const char *labelName, const char *caption, const char *name) {
        QLabel *l = label(labelName, caption);
        NumberField *f = zahl(name, "##0");
        feldZeile(l, f, px(700));
        return std::pair{l, f};
    };
    std::tie(panZieltage, txtZieltage) = tage("panZieltage", " Zieltage:", "txtZieltage");
    std::tie(panMahntage1, txtMahntage1) = tage("panMahntage1", " Mahntage 1:", "txtMahntage1");
    std::tie(panMahntage2, txtMahntage2) = tage("panMahntage2", " Mahntage 2:", "txtMahntage2");
    std::tie(panMahntage3, txtMahntage3) = tage("panMahntage3", " Mahntage 3:", "txtMahntage3");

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
    return {{txtSkontoTage1, "Skontotage1", TageMax}, {txtSkontoprozent1, "Skontoprozent1", ProzentMax},
            {txtSkontoTage2, "Skontotage2", TageMax}, {txtSkontoProzent2, "Skontoprozent2", ProzentMax},
            {txtZieltage, "Zieltage", TageMax},       {txtMahntage1, "Mahntage1", TageMax},
            {txtMahntage2, "Mahntage2", TageMax},     {txtMahntage3, "Mahntage3", TageMax}};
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

void stammZahlungsziele::ladenExtra()
{
    // Every field emptied first: a column without a value shows empty, never the row before.
    txtText->clear();
    txtText->setText(text0(wert(QStringLiteral("Text"))));
    for (const Zahl &z : zahlen()) {
        const QVariant v = wert(QString::fromLatin1(z.spalte));
        if (v.isNull())
            z.feld->setValue(std::nullopt);
        else if (v.metaType() == QMetaType::fromType<Currency>())
            z.feld->setValue(v.value<Currency>());
        else
            z.feld->setValue(Currency::fromInt(v.toLongLong()));
    }
}

void stammZahlungsziele::neuExtra()
{
    txtText->clear();
    for (const Zahl &z : zahlen())
        z.feld->setValue(Currency());
}

void stammZahlungsziele::speichernExtra()
{
    setzen(QStringLiteral("Text"), txtText->text());
    for (const Zahl &z : zahlen()) {
        const std::optional<Currency> v = wertAus(z.feld);
        QVariant spalte;
        if (v)
            spalte = z.maximum == ProzentMax ? QVariant::fromValue(*v) : QVariant(v->raw() / Currency::Scale);
        setzen(QString::fromLatin1(z.spalte), spalte);
    }
}

void stammZahlungsziele::aktivierenExtra(bool ein)
{
    txtText->setEnabled(ein);
    for (const Zahl &z : zahlen())
        z.feld->setEnabled(ein);
}

void stammZahlungsziele::kontrollierenExtra()
{
    txtText_LostFocus();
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
