#include "mdi0.h"

#include "platform/globals.h"

#include <QMdiArea>

MDI0::MDI0(QWidget *parent) : QMainWindow(parent), m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDI0"));
    setWindowTitle(g().Programmtitel);
    m_area->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_area);
    resize(1024, 768);
}
