/*
 * Shows the rows of a data control in a table and lets the user edit them in place. A delegate
 * offers a combo box for columns with a value list and leaves the rest to Qt's own editors. Two
 * connections keep the current row of grid and data control equal, and the chosen fields, order
 * and captions are applied again after each model reset.
 */
#include "boundgrid.h"

#include "common/datacontrol.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

// A value list column is edited with a list of its texts; the value behind the text is written.
class ValueListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *dat = qobject_cast<const DataControl *>(index.model());
        if (!dat || dat->valueList(index.column()).isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *c = new QComboBox(parent);
        for (const auto &[wert, text] : dat->valueList(index.column()))
            c->addItem(text, wert);
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) {
            const QVariant v = index.data(Qt::EditRole);
            // Compared as whole numbers, so a stored text "3" finds the entry whose value is the
            // number 3.
            for (int i = 0; i < c->count(); ++i)
                if (c->itemData(i).toLongLong() == v.toLongLong())
                    c->setCurrentIndex(i);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) {
            // An unchanged choice writes nothing, so merely opening and closing the list does not
            // touch the row.
            if (c->currentData() != index.data(Qt::EditRole))
                model->setData(index, c->currentData(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

BoundGrid::BoundGrid(QWidget *parent) : QTableView(parent)
{
    // The view does not own its delegate; the grid as parent deletes it.
    setItemDelegate(new ValueListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
}

void BoundGrid::setDataControl(DataControl *dat)
{
    m_dat = dat;
    setModel(dat);
    // The grid's current row is the data control's, both ways.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        // The comparison ends the echo: when the move came from the data control, both rows are
        // already equal and moveTo is not called again.
        if (i.isValid() && m_dat->currentRow() != i.row())
            m_dat->moveTo(i.row());
    });
    connect(dat, &QAbstractItemModel::modelReset, this, [this] { showColumns(); });
    connect(dat, &DataControl::reposition, this, [this] {
        const int r = m_dat->currentRow();
        if (r >= 0 && r < m_dat->recordCount() && currentIndex().row() != r)
            setCurrentIndex(m_dat->index(r, currentIndex().isValid() ? currentIndex().column() : 0));
    });
}

void BoundGrid::setGridColumns(const QStringList &felder, const QStringList &titel)
{
    m_felder = felder;
    m_titel = titel;
    showColumns();
}

void BoundGrid::showColumns()
{
    // Fields set before there is a data control are only kept; the next model reset then applies
    // them.
    if (!m_dat || m_felder.isEmpty())
        return;
    for (int c = 0; c < m_dat->columnCount(); ++c)
        setColumnHidden(c, true);
    for (int i = 0; i < m_felder.size(); ++i) {
        const int c = m_dat->fieldIndex(m_felder[i]);
        if (c < 0)
            continue;
        setColumnHidden(c, false);
        // Positions before i are already filled, and a move from further right leaves them alone:
        // for logical columns 4 and 2, column 4 goes to place 0, then 2 to place 1.
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(c), i);
        m_dat->setHeaderData(c, Qt::Horizontal, m_titel.value(i));
    }
    resizeColumnsToContents();
}
