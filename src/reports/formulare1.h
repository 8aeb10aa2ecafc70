#pragma once

#include "formskizze.h"

#include "ui_formulare1.h"

#include <QDialog>

// The layout dialog of the report-form catalogue: a fixed sketch of the bands. It takes nothing
// from the catalogue and writes nothing; only "Abbrechen" acts (it closes the dialog).
class formulare1 : public QDialog, public Ui::formulare1
{
    Q_OBJECT
public:
    explicit formulare1(QWidget *parent = nullptr);

    void cmdabbrechen_Click();
};
