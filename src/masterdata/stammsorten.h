#pragma once

#include "parentlookup.h"

class QComboBox;

// The crop varieties: the template with the crop, an article marked for contracts chosen in a
// look-up field (its short name and contract name copied beside its key at every save), and the
// breeder, free text with a list of the breeders of the active varieties. The number field is
// the template's, under the name `txtKürzel`.
class StammSorten : public Katalogformular
{
    Q_OBJECT
public:
    explicit StammSorten(stamm *baum = nullptr, QWidget *parent = nullptr);

    int TextAnzeigeArtikel(qint64 lnummer);
    // Entering the breeder: its list anew, the text kept and selected.
    void txtzuechter_GotFocus();

    ParentLookup artikel;
    QLabel *panzuechter;
    QComboBox *txtzuechter;

protected:
    void vorLaden() override;
    void ladenExtra() override;
    void neuExtra() override;
    void speichernExtra() override;
    void aktivierenExtra(bool ein) override;
    void kontrollierenExtra() override;
    QList<QWidget *> enterChain() const override;
};
