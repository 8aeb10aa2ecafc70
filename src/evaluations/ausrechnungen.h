#pragma once

#include "ui_ausrechnungen.h"

#include "zeitraumauswertung.h"

// The kinds of the invoice evaluation: the outgoing (7 on payment terms, 8 cash) or the incoming
// invoices (17, 18), narrowed by payment state. The clause on `Vorgänge` for the three boxes;
// empty when none is ticked.
QString Rechnungsarten(bool eingang, bool bar, bool offen, bool bezahlt);

// `AusRechnungen`: the invoice heads of a period as the list "Allgemein_Rechnungen_Liste", by
// direction (as the user's rights allow: code "04" outgoing, "07" incoming) and payment state.
// Both choices are the window's own form (ausrechnungen.ui) in the base's choice row.
class AusRechnungen : public Zeitraumauswertung, public Ui::AusRechnungenAuswahl
{
    Q_OBJECT
public:
    explicit AusRechnungen(QWidget *parent = nullptr);

    // The condition on `Vorgänge`: the period on `Datum1` and the kinds. Sets `KeineDaten`; after
    // a message (nothing found, a failure) the condition matches nothing.
    SqlFilter GlobalerFilter();

protected:
    QString reportFilter() const override;
    QString allQuery() const override;
    void initialSelection() override;
    QWidget *firstSelection() override;
    QWidget *enterSuccessor(QObject *watched) override;
    bool vorbedingung() override;
    std::optional<ReportFilter> auswahl() override;

private:
    void RechteCodesPruefen(const QString &codes);
};
