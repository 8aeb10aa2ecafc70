/*
 * Supplies the shared master-data evaluation with the article table's names, columns, choice lists
 * and reports, and adds a label count to it. The count shows only while the second print kind is
 * chosen, and labelCount answers 1 whenever it is hidden.
 */
#include "ausartikel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

StammParameter AusArtikel::parameter(const char *fenster, const char *titel, const char *dat,
                                     const char *sortSchluessel, const char *listenBericht, const char *zweiterBericht,
                                     bool zweiterIstEtikett)
{
    // The values fill StammParameter by position, so an entry added or moved here must follow that
    // type's order.
    return {fenster,
            titel,
            "Artikel",
            "tabArtikel",
            "grdArtikel",
            dat,
            sortSchluessel,
            "bezeichnung",
            {{"Status", "Status", "status", false},
             {"Kürzel", "Kürzel", "Kürzel,Bezeichnung", true},
             {"Bezeichnung", "Bezeichnung", "Bezeichnung,Kürzel", true}},
            {{"lstGruppen", "Artikelgruppen", "cmdGruppen", "Artikelgruppen", "bezeichnung", "bezeichnung",
              "Artikelgruppe"},
             {"lstLagerstellen", "Lagerstellen", "cmdLagerstellen", "Lagerstellen", "bezeichnung", "bezeichnung",
              "Lagerstelle"},
             {"lstLieferanten", "Lieferanten", "cmdLieferanten", "Kunden", "Name", "Name", "Lieferant", true}},
            {"Kürzel,Bezeichnung", "Bezeichnung,Kürzel"},
            listenBericht,
            zweiterBericht,
            zweiterIstEtikett};
}

AusArtikel::AusArtikel(QWidget *parent)
    : Stammauswertung(parameter("AusArtikel", "Auswertung Artikel", "datArtikel", "Aus_grdArtikel",
                                "Allgemein_Artikel_Liste", "Allgemein_Artikel", true),
                      parent)
{
    Ui::AusArtikel::setupUi(this);
    // setupUi creates both widgets, so they can go into the row only after it.
    gridZeile->addWidget(panAnzahl);
    gridZeile->addWidget(txtanzahl);
    setTabOrder(cmdDeaktivieren, txtanzahl);
    panAnzahl->hide();
    txtanzahl->hide();
}

int AusArtikel::labelCount() const
{
    // isHidden asks only whether the field itself was hidden, so the count entered holds even
    // while the window is not on screen; a shown 0 is passed on as 0.
    return txtanzahl->isHidden() ? 1 : txtanzahl->value();
}

void AusArtikel::kindChosen()
{
    panAnzahl->setVisible(opt2->isChecked());
    txtanzahl->setVisible(opt2->isChecked());
}
