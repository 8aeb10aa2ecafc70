#pragma once

#include "ui_ausumsaetze.h"

#include "zeitraumauswertung.h"

// `AusUmsaetze`: the invoice positions of a period (outgoing or incoming), narrowed by customer
// groups, customers, article groups and articles, printed as a list of rows the window prepares
// ("Vorgänge_Umsätze_Liste"). The lists follow the period and the direction and offer only rows
// with turnover in it. The direction and the lists are the window's own form (ausumsaetze.ui) in
// the base's choice row.
class AusUmsaetze : public Zeitraumauswertung, public Ui::AusUmsaetzeAuswahl
{
    Q_OBJECT
public:
    explicit AusUmsaetze(QWidget *parent = nullptr);

    // Reads the report rows into the report host's `datLL1`; `KeineDaten` 1 (after the message)
    // when there are none or the query failed.
    void GlobalerFilter();
    void FilterlistenFuellen();
    void ArtikelFilterlisteFuellen();
    void cmdArtikelgruppen_Click();
    void cmdLL_Click() override;

protected:
    QString reportFilter() const override;
    QString allQuery() const override;
    void initialSelection() override;
    void periodSet() override;
    QWidget *firstSelection() override;
    void prepareRows() override { GlobalerFilter(); }

private:
    bool m_geladen = false;
};
