#pragma once

#include "katalogformular.h"

// The tax groups: the template over `Steuergruppen`. A new or copied tax group gets a row of the
// tax matrix for every article group, copied from the tax group loaded last, in the save's
// transaction; a deleted one takes its matrix rows with it.
class stammsteuergruppen : public Katalogformular
{
    Q_OBJECT
public:
    explicit stammsteuergruppen(stamm *baum = nullptr, QWidget *parent = nullptr);

    // The key of the tax group the last load showed; 0 until the first load. The source of the
    // matrix rows of a new or copied group.
    qint64 LNrGeladen = 0;

protected:
    void beforeLoad() override;
    void afterRowWritten(qint64 schluessel) override;
    void beforeRowDeleted(qint64 schluessel) override;
};
