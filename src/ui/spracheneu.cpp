/*
 * Stores the language picked from the list in the globals and closes the dialog as accepted.
 */
#include "spracheneu.h"

#include "platform/globals.h"

#include <QListWidget>
#include <QPushButton>

spracheneu::spracheneu(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowTitle(g().ProgramTitle);
    lstSprache->setCurrentRow(0);
    connect(cmdok, &QPushButton::clicked, this, &spracheneu::cmdok_Click);
    connect(lstSprache, &QListWidget::itemDoubleClicked, this, &spracheneu::cmdok_Click);
}

void spracheneu::cmdok_Click()
{
    // Without a current row, -1 is raised to 0 and gives language 1; row 2 gives 3.
    m_chosen = qMax(0, lstSprache->currentRow()) + 1;
    g().SpracheNr = m_chosen;
    accept();
}
