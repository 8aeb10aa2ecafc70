#pragma once

#include "ui_stammsorten.h"
#include "parentlookup.h"

class QComboBox;

// The crop varieties: the template with the crop, an article marked for contracts chosen in a
// look-up field (its short name and contract name copied beside its key at every save), and the
// breeder, free text with a list of the breeders of the active varieties. The number field is
// the template's, under the name `txtKürzel`.
class StammSorten : public Katalogformular, public Ui::StammSorten
{
    Q_OBJECT
public:
    explicit StammSorten(stamm *baum = nullptr, QWidget *parent = nullptr);

    int TextAnzeigeArtikel(qint64 lnummer);
    // Entering the breeder: its list anew, the text kept and selected.
    void txtzuechter_GotFocus();

private:
    // The form, set up before the crop look-up that takes its label and combo from it.
    QWidget *m_formular;

public:
    ParentLookup artikel;

protected:
    void beforeLoad() override;
    void saveExtra() override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
};
