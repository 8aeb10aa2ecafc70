#pragma once

#include "ui_stammstaaten.h"
#include "katalogformular.h"

// The states: the template with a short code, which must not be blank (no other test: "1A" is a
// valid code, and two states may share one).
class stammstaaten : public Katalogformular, public Ui::stammstaaten
{
    Q_OBJECT
public:
    explicit stammstaaten(stamm *baum = nullptr, QWidget *parent = nullptr);

    void txtKuerzel_GotFocus();
    void txtKuerzel_KeyPress(int &KeyAscii);
    void txtKuerzel_LostFocus();


protected:
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;
};
