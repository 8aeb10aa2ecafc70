#pragma once

#include "lagerauswertung.h"
#include "ui_auslagerbewegung.h"

// `AusLagerbewegung`: the movements that count for stock in a period of their documents' invoice
// or delivery date, each dated at the moment it counts for stock (one a conversion passed on from
// a source row at that row's moment, and in the period by it), narrowed by storage place and by
// the chosen articles, printed by the templates "Lager_Lagerbewegung_Liste" from one statement
// the window builds. The choice of the date is the window's own form (auslagerbewegung.ui) above
// the family's lists.
class AusLagerbewegung : public Lagerauswertung, public Ui::AusLagerbewegungKopf
{
    Q_OBJECT
public:
    explicit AusLagerbewegung(QWidget *parent = nullptr);

    // The statement of the rows to print and its bound values.
    QString AuswahlSQL;
    QVariantList AuswahlWerte;
    // The largest decimals of quantity and price among the chosen articles.
    int KommaMenge = 0;
    int KommaPreis = 0;

    // Builds `AuswahlSQL`; `KeineDaten` 1 (after the message) when it selects no row or failed.
    void GlobalerFilter();

protected:
    QString reportFilter() const override;
    void initialSelection() override;
    QWidget *firstSelection() override;
    QWidget *enterSuccessor(QObject *watched) override;
    QWidget *byStoragePlace() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    std::optional<ReportFilter> auswahl() override;
    void variablen() override;
};
