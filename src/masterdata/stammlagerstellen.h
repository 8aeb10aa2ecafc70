#pragma once

#include "katalogformular.h"

// The storage places: the template with the kind (standard storage place, mixer, digester).
class stammLagerstellen : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammLagerstellen(stamm *baum = nullptr, QWidget *parent = nullptr);

    void cboart_GotFocus();
    void cboart_KeyPress(int &KeyAscii);
    void cboart_LostFocus();

    QLabel *panart;
    QComboBox *cboart;

protected:
    void formLoadExtra() override;
    void ladenExtra() override;
    void neuExtra() override;
    void speichernExtra() override;
    void aktivierenExtra(bool ein) override;
    QList<QWidget *> enterChain() const override;
};
