#include "filtergrid.h"

#include "common/datacontrol.h"

#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

FilterGridModel::FilterGridModel(DataControl *quelle, const QList<Spalte> &spalten, QObject *parent)
    : QAbstractTableModel(parent), m_quelle(quelle), m_spalten(spalten)
{
    // Small lists: every change of the rows is shown as a new list.
    auto neu = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(quelle, &QAbstractItemModel::modelReset, this, neu);
    connect(quelle, &QAbstractItemModel::rowsInserted, this, neu);
    connect(quelle, &QAbstractItemModel::rowsRemoved, this, neu);
    connect(quelle, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
        emit dataChanged(index(a.row(), 0), index(b.row(), columnCount() - 1));
    });
}

int FilterGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_quelle->recordCount();
}

int FilterGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_spalten.size());
}

QVariant FilterGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int spalte = m_quelle->fieldIndex(m_spalten.at(index.column()).feld);
    if (spalte < 0)
        return {};
    // The source's own text for display, so a money column shows as money.
    const QVariant v = m_quelle->data(m_quelle->index(index.row(), spalte), role);
    return v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
}

QVariant FilterGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_spalten.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::UserRole)
        return m_spalten.at(section).feld;
    if (role == Qt::DisplayRole)
        return m_spalten.at(section).caption;
    return {};
}

bool FilterGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_spalten.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_spalten[section].caption = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

FilterHeader::FilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::ausrichten);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::ausrichten);
    connect(this, &QHeaderView::geometriesChanged, this, &FilterHeader::ausrichten);
}

void FilterHeader::setZellen(int anzahl)
{
    qDeleteAll(m_zellen);
    m_zellen.clear();
    for (int i = 0; i < anzahl; ++i) {
        auto *z = new QLineEdit(this);
        z->setObjectName(QStringLiteral("filterzelle_%1").arg(i));
        z->setFrame(false);
        connect(z, &QLineEdit::textEdited, this, &FilterHeader::filterChange);
        m_zellen << z;
    }
    updateGeometry();
    ausrichten();
}

QSize FilterHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (!m_zellen.isEmpty())
        s.setHeight(s.height() + m_zellen.first()->sizeHint().height());
    return s;
}

void FilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int h = m_zellen.isEmpty() ? 0 : m_zellen.first()->sizeHint().height();
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, 0, -h), logicalIndex);
}

void FilterHeader::updateGeometries()
{
    QHeaderView::updateGeometries();
    ausrichten();
}

void FilterHeader::ausrichten()
{
    if (m_zellen.isEmpty())
        return;
    const int h = m_zellen.first()->sizeHint().height();
    for (int i = 0; i < m_zellen.size(); ++i) {
        QLineEdit *z = m_zellen[i];
        if (i >= count() || isSectionHidden(i)) {
            z->hide();
            continue;
        }
        z->setGeometry(sectionViewportPosition(i), height() - h, sectionSize(i), h);
        z->show();
    }
}

FilterGrid::FilterGrid(QWidget *parent) : QTableView(parent), m_header(new FilterHeader(this))
{
    setObjectName(QStringLiteral("grd"));
    setHorizontalHeader(m_header);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the window's next control; inside, the arrow keys move (Tab
    // moving the current row would save the row left on every press).
    setTabKeyNavigation(false);
    setSortingEnabled(false); // the query sorts
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(m_header, &FilterHeader::filterChange, this, [this] {
        m_filterBearbeitung = true;
        emit filterChange();
    });
    connect(m_header, &QHeaderView::sectionClicked, this, &FilterGrid::headClick);
    connect(this, &QAbstractItemView::doubleClicked, this, &FilterGrid::rowActivate);
}

void FilterGrid::binden(DataControl *dat, const QList<FilterGridModel::Spalte> &spalten)
{
    m_dat = dat;
    m_spalten = new FilterGridModel(dat, spalten, this);
    setModel(m_spalten);
    m_header->setZellen(int(spalten.size()));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &neu) { aktuelleZeileGeaendert(neu); });
    connect(m_spalten, &QAbstractItemModel::modelReset, this, &FilterGrid::zeileAbgleichen);
    connect(dat, &DataControl::reposition, this, &FilterGrid::zeileAbgleichen);
}

QString FilterGrid::caption() const
{
    return property("caption").toString();
}

QString FilterGrid::filterText(int spalte) const
{
    const QLineEdit *z = m_header->zelle(spalte);
    return z ? z->text() : QString();
}

QLineEdit *FilterGrid::filterZelle(int spalte) const
{
    return m_header->zelle(spalte);
}

bool FilterGrid::filterBearbeitung() const
{
    for (int i = 0; i < m_header->zellenAnzahl(); ++i)
        if (m_header->zelle(i)->hasFocus())
            return true;
    return m_filterBearbeitung && m_header->isAncestorOf(QWidget::focusWidget());
}

void FilterGrid::zeileAbgleichen()
{
    if (!m_dat || !selectionModel())
        return;
    m_abgleich = true;
    const int zeile = m_dat->currentRow();
    if (zeile >= 0 && zeile < m_spalten->rowCount()) {
        const int spalte = qMax(0, currentIndex().column());
        const QModelIndex i = m_spalten->index(zeile, spalte);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(i);
    } else {
        selectionModel()->clearSelection();
    }
    m_abgleich = false;
}

void FilterGrid::aktuelleZeileGeaendert(const QModelIndex &neu)
{
    if (m_abgleich || !m_dat || !neu.isValid() || neu.row() == m_dat->currentRow())
        return;
    emit zeileGewaehlt(neu.row());
}
