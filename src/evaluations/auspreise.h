#pragma once

#include "ui_auspreise.h"

#include "stammauswertung.h"

// The price-list evaluation: the article selection of the article evaluation printed as a price
// list (up to three price lists side by side) or a graduated price list (one price list with its
// quantity tiers), through the work table `AusPreisliste` filled before each print. The price
// lists that have at least one price (`lstPreisliste`, by number) are the window's own form
// (auspreise.ui) beside the base's print kinds.
class AusPreise : public Stammauswertung, public Ui::AusPreiseAuswahl
{
    Q_OBJECT
public:
    explicit AusPreise(QWidget *parent = nullptr);

    // `PreislisteAufbauen`; false after the failure was shown (the work table is as before).
    bool PreislisteAufbauen(int &zeilen);

protected:
    void listsLoaded() override;
    bool vorbedingung() override;
    std::optional<ReportFilter> auswahl() override { return ReportFilter::keiner(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
};
