#pragma once

#include "stammauswertung.h"

class FilterList;
class QGroupBox;

// The price-list evaluation: the article selection of the article evaluation printed as a price
// list (up to three price lists side by side) or a graduated price list (one price list with its
// quantity tiers), through the work table `AusPreisliste` filled before each print.
class AusPreise : public Stammauswertung
{
    Q_OBJECT
public:
    explicit AusPreise(QWidget *parent = nullptr);

    QGroupBox *fraPreisliste;
    // The price lists that have at least one price, by number.
    FilterList *lstPreisliste;

    // `PreislisteAufbauen`; false after the failure was shown (the work table is as before).
    bool PreislisteAufbauen(int &zeilen);

protected:
    void listenGeladen() override;
    bool vorbedingung() override;
    std::optional<ReportFilter> auswahl() override { return ReportFilter::keiner(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
};
