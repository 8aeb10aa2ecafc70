#pragma once

#include "ui_stammfunksender.h"
#include "masterdata/parentlookup.h"

// The radio transmitters of the feeding: each a key number the driver presses and the presets a
// loading run started from it takes over (article, address, field, allocation, up to three
// vehicles, and whether the vehicles' tare serves as tare weight). Its stored fields are one table
// (`storedFields`), which the template loads, presets, saves and enables.
class stammFunksender : public Katalogformular, public Ui::stammFunksender
{
    Q_OBJECT
public:
    explicit stammFunksender(stamm *baum = nullptr, QWidget *parent = nullptr);

    // The key a new transmitter is offered: one above the highest, 0 once that has reached 999,
    // 1 for the first.
    qint64 neueTaste() const;
    void txtsendertaste_LostFocus();

private:
    // The form, set up before the presets that take their label and combo from it.
    QWidget *m_formular;

public:
    ParentLookup artikel;
    ParentLookup kunde;
    ParentLookup schlag;
    ParentLookup zuordnung;
    ParentLookup fahrzeug1;
    ParentLookup fahrzeug2;
    ParentLookup fahrzeug3;

    // Gives the master-data window this editor for its node.
    static void registrieren();

protected:
    void beforeLoad() override;
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;

private:
    QList<ParentLookup *> voreinstellungen();
};
