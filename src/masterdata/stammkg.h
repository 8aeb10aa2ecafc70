#pragma once

#include "ui_stammkg.h"
#include "katalogformular.h"

class NumberField;

// The cadastral communities: the template with a distance and a driving time, which the field
// catalogue takes over into a field of the community. The driving time is checked before the
// distance; a community a field names is not deleted (the database refuses it). No right of its
// own: the general master-data right governs the window.
class stammkg : public Katalogformular, public Ui::stammkg
{
    Q_OBJECT
public:
    explicit stammkg(stamm *baum = nullptr, QWidget *parent = nullptr);

    void txtentfernung_LostFocus();
    void txtentfernung_Error();
    void txtFahrzeit_LostFocus();
    void txtFahrzeit_Error();


protected:
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
};
