#pragma once

#include "ui_stammfahrzeuge.h"
#include "parentlookup.h"

// The vehicles: the template with owner, driver, measured value and two default trailers chosen
// in look-up fields, the tare weight with the date and time it was taken, the licence plate, two
// hourly cost rates, the tractor flag, four use flags and, on a page of its own, what names the
// vehicle at the fuel dispenser. Its stored fields are one table (`storedFields`), which the
// template loads, presets, saves and enables; the window checks them itself; the list, the
// modes and the commands are the template's.
//
// The checks refuse in two ways: number, name and look-up refusals disarm the check of the
// field the focus went to; weight and cost refusals keep it armed; the date and time checks
// disarm on refusal and re-arm when they finish.
class stammFahrzeuge : public Katalogformular, public Ui::stammFahrzeuge
{
    Q_OBJECT
public:
    explicit stammFahrzeuge(stamm *baum = nullptr, QWidget *parent = nullptr);

    // The ten checks before a save, in their order, each while the one before passed.
    void kontrollieren() override;

    int TextAnzeigeEigentuemer(qint64 lnummer);
    int TextAnzeigeMitarbeiter(qint64 lnummer);
    int TextAnzeigeMesswert(qint64 lnummer);
    int TextAnzeigeAnhaenger1(qint64 lnummer);
    int TextAnzeigeAnhaenger2(qint64 lnummer);

    void txteigengewicht_LostFocus();
    void txteigengewicht_Error();
    void txtFixeKosten_LostFocus();
    void txtFixeKosten_Error();
    void txtVariableKosten_LostFocus();
    void txtVariableKosten_Error();
    void txteigengewichtdatum_LostFocus();
    void txteigengewichtdatum_Error();
    void txteigengewichtuhrzeit_LostFocus();
    void txteigengewichtuhrzeit_Error();

private:
    // The form, set up before the look-ups that take their label and combo from it.
    QWidget *m_formular;

public:
    ParentLookup eigentuemer;
    ParentLookup mitarbeiter;
    ParentLookup messwert;
    ParentLookup anhaenger1;
    ParentLookup anhaenger2;

protected:
    void beforeLoad() override;
    QList<QWidget *> enterChain() const override;
    QList<QWidget *> tabReihenfolge() const override;

private:
    QList<ParentLookup *> lookups();
    // The leave check of the tare date or time: an empty field takes now; one still empty is
    // refused. It ends armed, whatever happened.
    void checkMoment(const std::function<QString()> &wert, const std::function<void()> &jetzt,
                     const std::function<void()> &fehler);
    // The date or time message: no icon, the program's title, the check disarmed; the focus back
    // while the field is shown.
    void momentError(QWidget *feld, const QString &element);
};
