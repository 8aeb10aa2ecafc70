#pragma once

#include <QTableView>

class DataControl;

// A grid bound to a DataControl that writes what the user changes straight into its rows (see
// DataControl::setEditingAllowed). A column with a value list is edited by choosing one of its
// texts; a check-box column by a click or the space key; other columns by typing.
class BoundGrid : public QTableView
{
    Q_OBJECT
public:
    explicit BoundGrid(QWidget *parent = nullptr);

    void setDataControl(DataControl *dat);
    DataControl *dataControl() const { return m_dat; }
    // Shows only these fields, in this order, with these captions, also after each refresh.
    void setGridColumns(const QStringList &felder, const QStringList &titel);

private:
    void showColumns();
    DataControl *m_dat = nullptr;
    QStringList m_felder, m_titel;
};
