#pragma once

#include "stammauswertung.h"

class QLabel;
class QSpinBox;

// The article evaluation: article lists and labels, several labels per article if wanted.
class AusArtikel : public Stammauswertung
{
    Q_OBJECT
public:
    explicit AusArtikel(QWidget *parent = nullptr);

    // The article values of the master-data evaluation, shared with the price-list evaluation.
    static StammParameter parameter(const char *fenster, const char *titel, const char *dat, const char *sortSchluessel,
                                    const char *listenBericht, const char *zweiterBericht, bool zweiterIstEtikett);

    QLabel *panAnzahl;
    // Labels per article, shown while "Etiketten" is chosen; 0 prints none.
    QSpinBox *txtanzahl;

    int labelCount() const override;

protected:
    void artGewaehlt() override;
};
