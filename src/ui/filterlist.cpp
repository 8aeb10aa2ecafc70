#include "filterlist.h"

#include "formsupport.h"

#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>

FilterList::FilterList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every entry is one line of the list's font: the view need not measure thousands of them
    // before it can scroll or select.
    setUniformItemSizes(true);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { ensureFilled(); });
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { ensureFilled(); });
    const auto vergessen = [this] { m_source.reset(); };
    QAbstractItemModel *m = model();
    connect(m, &QAbstractItemModel::modelReset, this, vergessen);
    connect(m, &QAbstractItemModel::rowsInserted, this, vergessen);
    connect(m, &QAbstractItemModel::rowsRemoved, this, vergessen);
    connect(m, &QAbstractItemModel::rowsMoved, this, vergessen);
    connect(m, &QAbstractItemModel::dataChanged, this, vergessen);
    connect(m, &QAbstractItemModel::layoutChanged, this, vergessen);
}

bool FilterList::fillWhenNeeded(Reader reader, int shown)
{
    m_reader = {};
    clear();
    const std::optional<Entries> first = reader(shown + 1);
    if (!first)
        return false;
    const bool whole = first->texts.size() <= shown;
    m_filling = true;
    addEntries(first->texts.mid(0, shown), first->keys.mid(0, shown));
    m_filling = false;
    m_restSelected = false;
    if (!whole) {
        m_reader = std::move(reader);
        // Anything that selects or deselects the entries read so far settles the rest first.
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FilterList::partialSelectionChanged,
                Qt::UniqueConnection);
        if (isVisible() && viewport()->height() >= count() * std::max(1, sizeHintForRow(0)))
            ensureFilled();
    }
    return true;
}

void FilterList::ensureFilled()
{
    if (!m_reader || m_filling)
        return;
    const Reader reader = std::move(m_reader);
    m_reader = {};
    QSet<qint64> selected, unselected;
    for (int i = 0; i < count(); ++i)
        (item(i)->isSelected() ? selected : unselected).insert(item(i)->data(Qt::UserRole).toLongLong());
    const qint64 current = currentRow() >= 0 ? currentItem()->data(Qt::UserRole).toLongLong() : -1;
    const bool hadCurrent = currentRow() >= 0;
    const int scroll = verticalScrollBar()->value();
    m_filling = true;
    const std::optional<Entries> all = reader(-1);
    clear();
    if (all) {
        addEntries(all->texts, all->keys);
        QItemSelection s;
        for (int i = 0; i < count(); ++i) {
            const qint64 k = all->keys.value(i);
            if (selected.contains(k) || (m_restSelected && !unselected.contains(k)))
                s.select(model()->index(i, 0), model()->index(i, 0));
        }
        selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
        if (hadCurrent)
            setCurrentRow(std::max<int>(0, all->keys.indexOf(current)), QItemSelectionModel::NoUpdate);
        verticalScrollBar()->setValue(scroll);
    }
    m_filling = false;
}

void FilterList::partialSelectionChanged()
{
    if (!m_reader || m_filling)
        return;
    // A selection changed from outside without the list having been used: an entry taken out
    // of a whole selection leaves the unread ones selected, a cleared selection clears them.
    if (selectedItems().isEmpty())
        m_restSelected = false;
    ensureFilled();
}

bool FilterList::isEmpty() const
{
    // A list still being filled has more entries than it shows: it is not empty.
    return count() == 0 && !m_reader;
}

void FilterList::focusInEvent(QFocusEvent *event)
{
    ensureFilled();
    QListWidget::focusInEvent(event);
}

void FilterList::mousePressEvent(QMouseEvent *event)
{
    ensureFilled();
    QListWidget::mousePressEvent(event);
}

void FilterList::wheelEvent(QWheelEvent *event)
{
    ensureFilled();
    QListWidget::wheelEvent(event);
}

void FilterList::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    if (m_reader && viewport()->height() >= count() * std::max(1, sizeHintForRow(0)))
        ensureFilled();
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
    if (m_reader && m_restSelected && selectedItems().size() == count())
        return true;
    const_cast<FilterList *>(this)->ensureFilled();
    return selectedItems().size() == count();
}

bool FilterList::restricts() const
{
    // A list still being filled holds more entries than it has read: all of them selected is
    // known without the rest.
    if (m_reader && m_restSelected && selectedItems().size() == count())
        return false;
    return !isEmpty() && !allSelected();
}

QList<qint64> FilterList::selectedKeysLastToFirst() const
{
    const_cast<FilterList *>(this)->ensureFilled();
    return ListChoiceKeys(this);
}

QStringList FilterList::selectedTextsLastToFirst() const
{
    const_cast<FilterList *>(this)->ensureFilled();
    QStringList texts;
    for (int i = count() - 1; i >= 0; --i)
        if (item(i)->isSelected())
            texts << item(i)->text();
    return texts;
}

QString FilterList::selectedKeysText() const
{
    const_cast<FilterList *>(this)->ensureFilled();
    return ListenauswahlAlsListe(this);
}

void FilterList::selectAll()
{
    if (count() == 0 && !m_reader)
        return;
    // The unread entries are taken as selected; the read ones are selected here.
    m_filling = true;
    QListWidget::selectAll();
    m_filling = false;
    m_restSelected = true;
    setCurrentRow(0, QItemSelectionModel::NoUpdate);
    scrollToTop();
}
