#include "filterlist.h"

#include "formsupport.h"

FilterList::FilterList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FilterList::addEntry(const QString &text, qint64 key)
{
    auto *entry = new QListWidgetItem(text, this);
    entry->setData(Qt::UserRole, key);
}

bool FilterList::allSelected() const
{
    return selectedItems().size() == count();
}

bool FilterList::restricts() const
{
    return !isEmpty() && !allSelected();
}

QList<qint64> FilterList::selectedKeysLastToFirst() const
{
    return ListenauswahlKeys(this);
}

QStringList FilterList::selectedTextsLastToFirst() const
{
    QStringList texts;
    for (int i = count() - 1; i >= 0; --i)
        if (item(i)->isSelected())
            texts << item(i)->text();
    return texts;
}

QString FilterList::selectedKeysText() const
{
    return ListenauswahlAlsListe(this);
}

void FilterList::selectAll()
{
    if (isEmpty())
        return;
    QListWidget::selectAll();
    setCurrentRow(0, QItemSelectionModel::NoUpdate);
    scrollToTop();
}
