#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: every other window of the program opens inside its work area.
class MDI0 : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDI0(QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return m_area; }

private:
    QMdiArea *m_area;
};
