#pragma once

#include "ui_stammpreislisten.h"
#include "katalogformular.h"

class DateField;
class QRadioButton;

// The price lists: the template with net or gross prices and the validity from and to. An empty
// "from" becomes 01.01.1980, an empty "to" today; the two dates are not compared. A list that an
// address, a document, the settings or a price names is not deleted.
class stammpreislisten : public Katalogformular, public Ui::stammpreislisten
{
    Q_OBJECT
public:
    explicit stammpreislisten(stamm *baum = nullptr, QWidget *parent = nullptr);

    void txtDatumVon_Error();
    void txtDatumVon_LostFocus();
    void txtDatumBis_Error();
    void txtDatumBis_LostFocus();

protected:
    void checkExtra() override;
    QList<QWidget *> enterChain() const override;

private:
    // The leave check of a date field: an empty field takes `leer`; one still empty is refused.
    void checkDate(DateField *feld, const QString &leer);
    // The date message: no icon, the program's title; the focus back while the field is shown.
    void dateError(DateField *feld);
};
