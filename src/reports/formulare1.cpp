#include "formulare1.h"

#include <QPushButton>

formulare1::formulare1(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    // The object name a form cannot give: it has an umlaut.
    panuegebinde->setObjectName(QStringLiteral("panügebinde"));

    connect(cmdabbrechen, &QPushButton::clicked, this, &formulare1::cmdabbrechen_Click);
}

void formulare1::cmdabbrechen_Click()
{
    cmdabbrechen->setFocus(Qt::OtherFocusReason);
    reject();
}
