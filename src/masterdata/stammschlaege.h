#pragma once

#include "ui_stammschlaege.h"
#include "parentlookup.h"

// The fields (plots): the template with an MFA number, the owner (an address) and the cadastral
// community chosen in look-up fields, the area, the distance and the driving time. The list
// shows the owner's name as a third column, filtered by prefix and sortable; the name is copied
// into the field's row at every save. Leaving the community takes its distance and driving time
// into a field whose own is 0. Numbers run to 9999.
class stammschlaege : public Katalogformular, public Ui::stammschlaege
{
    Q_OBJECT
public:
    explicit stammschlaege(stamm *baum = nullptr, QWidget *parent = nullptr);

    // The eight checks before a save, in their order, each while the one before passed.
    void kontrollieren() override;
    // Also copies the number into an MFA number of 0, before the number's own test.
    void txtnummer_LostFocus() override;

    int TextAnzeigeEigentuemer(qint64 lnummer);

    void txtMFA_LostFocus();
    void cboKg_LostFocus();
    void txtflaeche_LostFocus();
    void txtentfernung_LostFocus();
    void txtFahrzeit_LostFocus();

private:
    // The form, set up before the look-ups that take their label and combo from it.
    QWidget *m_formular;

public:
    ParentLookup eigentuemer;
    ParentLookup kg;

protected:
    void beforeLoad() override;
    void newExtra() override;
    void saveExtra() override;
    QList<QWidget *> enterChain() const override;

private:
    // The community the check last resolved, with its distance and driving time: the only
    // source of the takeover, so a row merely chosen from the list (or shown by a load) gives
    // nothing until the check has accepted it.
    struct Aufgeloest
    {
        QVariant schluessel, entfernung, fahrzeit;
    };
    Aufgeloest m_kg;
    void takeOverMunicipality();
};
