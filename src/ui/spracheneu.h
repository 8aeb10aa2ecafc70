#pragma once

#include "ui_spracheneu.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// The language choice, shown at start when no language was chosen yet.
class spracheneu : public QDialog, public Ui::spracheneu
{
    Q_OBJECT
public:
    explicit spracheneu(QWidget *parent = nullptr);

    void cmdok_Click();
    // The language number chosen with OK (list position + 1).
    int chosenIndex() const { return m_chosen; }

private:
    int m_chosen = 1;
};
