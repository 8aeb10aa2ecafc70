#include "filterlist.h"

#include "formsupport.h"

#include <QSignalBlocker>

FilterList::FilterList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every entry is one line of the list's font: the view need not measure thousands of them
    // before it can scroll or select.
    setUniformItemSizes(true);
}

void FilterList::addEntry(const QString &text, qint64 key)
{
    auto *entry = new QListWidgetItem(text, this);
    entry->setData(Qt::UserRole, key);
}

void FilterList::addEntries(const QStringList &texts, const QList<qint64> &keys)
{
    const int erste = count();
    addItems(texts);
    // The keys are no text the view shows: set without a change signal per entry.
    const QSignalBlocker still(model());
    for (int i = 0; i < texts.size() && i < keys.size(); ++i)
        item(erste + i)->setData(Qt::UserRole, keys[i]);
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
