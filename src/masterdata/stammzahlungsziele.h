#pragma once

#include "ui_stammzahlungsziele.h"
#include "katalogformular.h"

#include "platform/currency.h"

#include <QList>

#include <optional>

// The payment terms: the template with the text for documents, the net days, two cash-discount
// tiers (days and percentage) and the days of three dunning levels.
class stammZahlungsziele : public Katalogformular, public Ui::stammZahlungsziele
{
    Q_OBJECT
public:
    explicit stammZahlungsziele(stamm *baum = nullptr, QWidget *parent = nullptr);

    void txtText_GotFocus();
    void txtText_KeyPress(int &KeyAscii);
    void txtText_LostFocus();
    // The eight number fields share one check and one range error, each with its own messages.
    void Zahl_LostFocus(NumberField *feld);
    void Zahl_Bereichsfehler(NumberField *feld);

protected:
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;

private:
    struct Zahl
    {
        NumberField *feld;
        const char *spalte;
        Currency maximum;
    };
    // The eight number fields in the order of the page, with their columns and limits.
    QList<Zahl> zahlen() const;
    static std::optional<Currency> wertAus(const NumberField *feld);
};
