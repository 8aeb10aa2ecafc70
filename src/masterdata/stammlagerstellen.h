#pragma once

#include "ui_stammlagerstellen.h"
#include "katalogformular.h"

// The storage places: the template with the kind (standard storage place, mixer, digester).
class stammLagerstellen : public Katalogformular, public Ui::stammLagerstellen
{
    Q_OBJECT
public:
    explicit stammLagerstellen(stamm *baum = nullptr, QWidget *parent = nullptr);

    void cboart_GotFocus();
    void cboart_KeyPress(int &KeyAscii);
    void cboart_LostFocus();


protected:
    void formLoadExtra() override;
    QList<QWidget *> enterChain() const override;
};
