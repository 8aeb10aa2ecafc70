#pragma once

#include "ui_ausartikel.h"
#include "stammauswertung.h"

// The article evaluation: article lists and labels, several labels per article if wanted. Its
// own controls (the labels per article, `txtanzahl` shown while "Etiketten" is chosen; 0 prints
// none) are the window's form (ausartikel.ui), placed in the row under the single selection.
class AusArtikel : public Stammauswertung, public Ui::AusArtikel
{
    Q_OBJECT
public:
    explicit AusArtikel(QWidget *parent = nullptr);

    // The article values of the master-data evaluation, shared with the price-list evaluation.
    static StammParameter parameter(const char *fenster, const char *titel, const char *dat, const char *sortSchluessel,
                                    const char *listenBericht, const char *zweiterBericht, bool zweiterIstEtikett);

    int labelCount() const override;

protected:
    void kindChosen() override;
};
