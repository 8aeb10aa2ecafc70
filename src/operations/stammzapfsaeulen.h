#pragma once

#include "ui_stammzapfsaeulen.h"
#include "masterdata/parentlookup.h"

// The fuel pumps: each a number (kept as text, as the dispenser files name it), a name and the
// fuel-station article it dispenses. The dispenser import finds a pump by its number, so two pumps
// may not share one. The article's row is the window's form (stammzapfsaeulen.ui); the number is
// the template's field.
class StammZapfsaeulen : public Katalogformular, public Ui::StammZapfsaeulen
{
    Q_OBJECT
public:
    explicit StammZapfsaeulen(stamm *baum = nullptr, QWidget *parent = nullptr);

private:
    // The form, set up before the look-up that takes its label and combo from it.
    QWidget *m_formular;

public:
    // The template's number field under the pump's name for it.
    QLineEdit *txtKuerzel;
    QLabel *panKuerzel;
    ParentLookup artikel;

    // Gives the master-data window this editor for its node.
    static void registrieren();

protected:
    void beforeLoad() override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
    CatalogueTable::NumberMatch numberMatching() const override { return CatalogueTable::NumberMatch::JetPattern; }
};
