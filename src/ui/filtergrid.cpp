#include "filtergrid.h"

#include "common/datacontrol.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>

namespace {

// The row numbers left of the rows. At every new list the base measures up to 200 of their
// labels through the style to size the column, which on a long list costs more than painting
// the rows in view; a label's size is kept while the header's font and style stay, so each
// label is measured once.
class RowHeader : public QHeaderView
{
public:
    explicit RowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        // As the view's own row header is made.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        ensurePolished();
        const QAbstractItemModel *m = model();
        // Only a label that is its text alone is kept: a size, font or picture the model gives
        // is asked for each time.
        if (!m || isSortIndicatorShown() || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid() ||
            m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        // Compared at each label: a new font reaches the header's viewport, which sizes the
        // header anew, before the header itself hears of it.
        if (font() != m_font || style() != m_style) {
            m_sizes.clear();
            m_font = font();
            m_style = style();
        }
        const QString text = m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        if (const auto i = m_sizes.constFind(text); i != m_sizes.cend())
            return *i;
        const QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
        m_sizes.insert(text, s);
        return s;
    }

private:
    // The sizes measured with this font and style.
    mutable QHash<QString, QSize> m_sizes;
    mutable QFont m_font;
    mutable const QStyle *m_style = nullptr;
};

} // namespace

FilterGridModel::FilterGridModel(DataControl *quelle, const QList<Column> &columns, QObject *parent)
    : QAbstractTableModel(parent), m_quelle(quelle), m_gridColumns(columns), m_alignment(int(columns.size()))
{
    mapSourceColumns();
    // Small lists: every change of the rows is shown as a new list.
    auto neu = [this] {
        if (m_detached)
            return;
        beginResetModel();
        mapSourceColumns();
        endResetModel();
    };
    connect(quelle, &QAbstractItemModel::modelReset, this, neu);
    // Rows come in at the end: the rows a count that waited adds as the view scrolls to the end
    // of those read, or a row added. The view keeps its place, its current row and selection.
    connect(quelle, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex &, int a, int b) {
        if (!m_detached)
            beginInsertRows({}, a, b);
    });
    connect(quelle, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_detached)
            endInsertRows();
    });
    connect(quelle, &QAbstractItemModel::rowsRemoved, this, neu);
    connect(quelle, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
        if (!m_detached)
            emit dataChanged(index(a.row(), 0), index(b.row(), columnCount() - 1));
    });
}

void FilterGridModel::setDetached(bool ab)
{
    if (ab == m_detached)
        return;
    beginResetModel();
    m_detached = ab;
    mapSourceColumns();
    endResetModel();
}

void FilterGridModel::mapSourceColumns()
{
    m_sourceColumn.resize(m_gridColumns.size());
    for (int i = 0; i < m_gridColumns.size(); ++i)
        m_sourceColumn[i] = m_quelle->fieldIndex(m_gridColumns[i].feld);
}

int FilterGridModel::rowCount(const QModelIndex &parent) const
{
    // The rows the data control offers: of a list whose count waits, those read so far.
    return parent.isValid() || m_detached ? 0 : m_quelle->rowCount();
}

bool FilterGridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_detached && m_quelle->canFetchMore({});
}

void FilterGridModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        m_quelle->fetchMore({});
}

int FilterGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_gridColumns.size());
}

QVariant FilterGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment a = m_alignment.value(index.column());
        return a ? QVariant(int(a)) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::DecorationRole)
        return {};
    const int spalte = m_sourceColumn.value(index.column(), -1);
    if (spalte < 0)
        return {};
    const QModelIndex q = m_quelle->index(index.row(), spalte);
    if (role == Qt::DecorationRole)
        return m_pictureSource ? m_pictureSource(index.column(), m_quelle->data(q, Qt::EditRole)) : QVariant();
    if (role == Qt::DisplayRole && m_formatter)
        if (const auto text = m_formatter(index.column(), m_quelle->data(q, Qt::EditRole)))
            return *text;
    // The source's own text for display, so a money column shows as money.
    const QVariant v = m_quelle->data(q, role);
    return v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
}

QVariant FilterGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_gridColumns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::UserRole)
        return m_gridColumns.at(section).feld;
    if (role == Qt::DisplayRole)
        return m_gridColumns.at(section).caption;
    return {};
}

bool FilterGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_gridColumns.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_gridColumns[section].caption = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void FilterGridModel::setFormatter(Formatter f)
{
    beginResetModel();
    m_formatter = std::move(f);
    endResetModel();
}

void FilterGridModel::setPictureSource(PictureSource b)
{
    beginResetModel();
    m_pictureSource = std::move(b);
    endResetModel();
}

void FilterGridModel::setColumnAlignment(int spalte, Qt::Alignment a)
{
    if (spalte < 0 || spalte >= m_alignment.size())
        return;
    m_alignment[spalte] = a;
    if (rowCount() > 0)
        emit dataChanged(index(0, spalte), index(rowCount() - 1, spalte), {Qt::TextAlignmentRole});
}

FilterHeader::FilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    connect(this, &QHeaderView::sectionResized, this, &FilterHeader::alignFilterCells);
    connect(this, &QHeaderView::sectionMoved, this, &FilterHeader::alignFilterCells);
    connect(this, &QHeaderView::geometriesChanged, this, &FilterHeader::alignFilterCells);
}

void FilterHeader::setCells(int anzahl)
{
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int i = 0; i < anzahl; ++i) {
        auto *z = new QLineEdit(this);
        z->setObjectName(QStringLiteral("filterzelle_%1").arg(i));
        // A frame shows the filter row under the headings, also over an empty list.
        z->setFrame(true);
        connect(z, &QLineEdit::textEdited, this, &FilterHeader::filterChange);
        // Tab reaches the cells of columns scrolled out of view too: the grid follows.
        z->installEventFilter(this);
        m_cells << z;
    }
    updateGeometry();
    alignFilterCells();
}

QString FilterHeader::hintKey() const
{
    QString k = font().key() + u'|' + QString::number(quintptr(style()), 16) + u'|' +
                QString::number(isSortIndicatorShown() ? sortIndicatorSection() : -1) + u'|' +
                QString::number(int(sortIndicatorOrder())) + u'|' + QString::number(iconSize().height()) + u'|' +
                QString::number(minimumSectionSize()) + u'|' + QString::number(defaultSectionSize());
    const QAbstractItemModel *m = model();
    for (int i = 0; m && i < count(); ++i) {
        k += u'\x1f';
        if (isSectionHidden(i)) {
            k += u'-';
            continue;
        }
        k += m->headerData(i, orientation(), Qt::DisplayRole).toString();
        if (const QVariant f = m->headerData(i, orientation(), Qt::FontRole); f.isValid())
            k += u'\x1e' + f.value<QFont>().key();
        if (m->headerData(i, orientation(), Qt::DecorationRole).isValid())
            k += u'\x1d';
    }
    return k;
}

QSize FilterHeader::sizeHint() const
{
    if (const QString k = hintKey(); k != m_hintKey || !m_hint.isValid()) {
        m_hint = QHeaderView::sizeHint();
        m_hintKey = k;
    }
    QSize s = m_hint;
    if (!m_cells.isEmpty())
        s.setHeight(s.height() + m_cells.first()->sizeHint().height());
    return s;
}

void FilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int h = m_cells.isEmpty() ? 0 : m_cells.first()->sizeHint().height();
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, 0, -h), logicalIndex);
}

void FilterHeader::updateGeometries()
{
    QHeaderView::updateGeometries();
    alignFilterCells();
}

bool FilterHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        if (const qsizetype i = m_cells.indexOf(static_cast<QLineEdit *>(watched)); i >= 0)
            showColumn(int(i));
    return QHeaderView::eventFilter(watched, event);
}

void FilterHeader::showColumn(int spalte)
{
    auto *view = qobject_cast<QAbstractItemView *>(parentWidget());
    if (!view || spalte >= count() || isSectionHidden(spalte))
        return;
    const int links = sectionViewportPosition(spalte);
    if (links >= 0 && links + sectionSize(spalte) <= viewport()->width())
        return;
    QScrollBar *leiste = view->horizontalScrollBar();
    if (view->horizontalScrollMode() == QAbstractItemView::ScrollPerItem) {
        // The bar counts columns: step until the cell stands inside.
        const int richtung = links < 0 ? -1 : 1;
        for (int n = 0; n < count(); ++n) {
            const int l = sectionViewportPosition(spalte);
            if ((richtung < 0 && l >= 0) || (richtung > 0 && l + sectionSize(spalte) <= viewport()->width()))
                break;
            const int vorher = leiste->value();
            leiste->setValue(vorher + richtung);
            if (leiste->value() == vorher)
                break; // at the end of the bar
        }
    } else {
        leiste->setValue(leiste->value() + (links < 0 ? links : links + sectionSize(spalte) - viewport()->width()));
    }
    alignFilterCells();
}

void FilterHeader::alignFilterCells()
{
    if (m_cells.isEmpty())
        return;
    const int h = m_cells.first()->sizeHint().height();
    for (int i = 0; i < m_cells.size(); ++i) {
        QLineEdit *z = m_cells[i];
        if (i >= count() || isSectionHidden(i)) {
            z->hide();
            continue;
        }
        z->setGeometry(sectionViewportPosition(i), height() - h, sectionSize(i), h);
        z->show();
    }
}

// The footer under the columns: each column's text in its column's place, the fixed pane's
// columns where that pane shows them.
class FooterRow : public QWidget
{
public:
    FooterRow(FilterGrid *grid, QTableView *ansicht, const QVector<QString> &texte, QWidget *parent)
        : QWidget(parent), m_grid(grid), m_view(ansicht), m_texte(texte)
    {
        // Painted without a filled background of its own: an opaque strip is flushed alone when
        // its sums come in, over whatever window stands in front of the list.
        setBackgroundRole(QPalette::Button);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().brush(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::ButtonText));
        QHeaderView *h = m_view->horizontalHeader();
        FilterGridModel *m = m_grid->columnModel();
        const QFontMetrics fm = p.fontMetrics();
        const auto leer = [&](int i) { return i >= m_texte.size() || h->isSectionHidden(i) || m_texte[i].isEmpty(); };
        for (int i = 0; i < h->count() && i < m_texte.size(); ++i) {
            if (leer(i))
                continue;
            QRect r(h->sectionViewportPosition(i) + 3, 2, h->sectionSize(i) - 6, height() - 3);
            const QVariant a = m ? m->index(0, i).data(Qt::TextAlignmentRole) : QVariant();
            const int horizontal = a.isValid() ? (a.toInt() & Qt::AlignHorizontal_Mask) : int(Qt::AlignLeft);
            QStringList zeilen = m_texte[i].split(QLatin1Char('\n'));
            int breite = 0;
            for (const QString &z : std::as_const(zeilen))
                breite = std::max(breite, fm.horizontalAdvance(z));
            // A sum wider than its column (the years of a large plant add up) reaches over the
            // empty columns beside it rather than losing digits: first away from the side it is
            // aligned to; where that is not room enough, the other way too, then against the end
            // it reached first. Where they do not give room enough, it is shortened visibly.
            const bool rechts = horizontal & (Qt::AlignRight | Qt::AlignTrailing);
            const auto reichen = [&](bool nachLinks) {
                const int schritt = nachLinks ? -1 : 1;
                for (int v = h->visualIndex(i) + schritt; breite > r.width() && v >= 0 && v < h->count();
                     v += schritt) {
                    const int j = h->logicalIndex(v);
                    if (!leer(j))
                        break;
                    if (h->isSectionHidden(j))
                        continue;
                    if (nachLinks)
                        r.setLeft(h->sectionViewportPosition(j) + 3);
                    else
                        r.setRight(h->sectionViewportPosition(j) + h->sectionSize(j) - 4);
                }
            };
            reichen(rechts);
            int ausrichtung = horizontal;
            if (breite > r.width()) {
                reichen(!rechts);
                ausrichtung = rechts ? Qt::AlignLeft : Qt::AlignRight;
            }
            if (breite > r.width())
                for (QString &z : zeilen)
                    z = fm.elidedText(z, Qt::ElideRight, r.width());
            p.drawText(r, ausrichtung | Qt::AlignTop, zeilen.join(QLatin1Char('\n')));
        }
    }

private:
    FilterGrid *m_grid;
    QTableView *m_view;
    const QVector<QString> &m_texte;
};

namespace {

// Paints the common cell (text alone, on one line or wrapped, nothing beside it) as the style
// does, laying its text out and shaping it once: the style lays each cell's text out several times
// per paint to place it, which costs most of a full screen of rows, and a layout that keeps no
// glyphs shapes its text again to draw it. Every other cell (text with line breaks of its own, an
// icon, a check box, the current cell), and any style whose item painting this has not been
// compared with, goes to the style unchanged.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        if (!isPlain(opt, style)) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        // The text as the style places it: inside the focus frame's margin, the line as wide as
        // that, placed upright by the height of the whole text, elided by the view's mode when it
        // is wider.
        const int rand = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect rect = opt.rect.adjusted(rand, 0, -rand, 0);
        const Laid *laid = nullptr;
        if (!opt.text.isEmpty()) {
            laid = &laidOut(opt, rect);
            if (laid->toStyle) {
                style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
                return;
            }
        }
        painter->save();
        painter->setClipRegion(painter->hasClipping() ? (painter->clipRegion() & opt.rect) : QRegion(opt.rect));
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        if (laid) {
            QPalette::ColorGroup cg = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
            if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active))
                cg = QPalette::Inactive;
            painter->setPen(opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                         : QPalette::Text));
            laid->layout->draw(painter, rect.topLeft() + laid->offset);
        }
        painter->restore();
    }

private:
    // A cell's text laid out and shaped as it is drawn, and where in the cell's text room.
    struct Laid
    {
        std::shared_ptr<QTextLayout> layout;
        QPointF offset;
        // Cut text that does not wrap: the style elides it by its own rule.
        bool toStyle = false;
    };
    // What a cell's layout follows from: the same text in the same font, room and options lays
    // out alike wherever the cell stands.
    struct LayoutKey
    {
        QString text;
        QFont font;
        QSize room;
        int alignment;
        int elide;
        bool wrap;
        bool operator==(const LayoutKey &) const = default;
        friend size_t qHash(const LayoutKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.font, k.room.width(), k.room.height(), k.alignment, k.elide, k.wrap);
        }
    };

    // Shaping a cell's text costs most of its paint, and every repaint shows the same texts
    // again: the layouts of the cells painted last are kept, for every grid (painting happens on
    // the GUI thread alone), and all are forgotten once this many are kept.
    static constexpr qsizetype KeptLayouts = 2048;

    static const Laid &laidOut(const QStyleOptionViewItem &opt, const QRect &rect)
    {
        // Never destroyed: layouts hold fonts, which must not be released after the application.
        static auto &kept = *new QHash<LayoutKey, Laid>;
        LayoutKey key{opt.text,
                      opt.font,
                      rect.size(),
                      int(opt.displayAlignment),
                      int(opt.textElideMode),
                      bool(opt.features & QStyleOptionViewItem::WrapText)};
        if (const auto it = kept.constFind(key); it != kept.constEnd())
            return *it;
        if (kept.size() >= KeptLayouts)
            kept.clear();
        Laid laid = layOut(opt, rect);
        return *kept.insert(std::move(key), std::move(laid));
    }

    // Lays the cell's (non-empty) text out in `rect` as the style does.
    static Laid layOut(const QStyleOptionViewItem &opt, const QRect &rect)
    {
        QTextOption textOption;
        textOption.setWrapMode((opt.features & QStyleOptionViewItem::WrapText) ? QTextOption::WordWrap
                                                                               : QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        // A layout that keeps its glyphs, so that drawing it shapes nothing again.
        const auto einrichten = [&](const QString &text) {
            auto l = std::make_shared<QTextLayout>(text, opt.font);
            l->setCacheEnabled(true);
            l->setTextOption(textOption);
            return l;
        };
        Laid laid;
        laid.layout = einrichten(opt.text);
        QPointF ort;
        // The text drawn instead of the cell's own, all its lines laid out.
        const auto anstatt = [&](const QString &text) {
            laid.layout = einrichten(text);
            layOutLines(*laid.layout, rect.width());
        };
        const QTextLine zeile = layOutLine(*laid.layout, rect.width());
        if (zeile.textLength() != opt.text.size()) {
            if (!(opt.features & QStyleOptionViewItem::WrapText)) {
                laid.layout.reset();
                laid.toStyle = true;
                return laid;
            }
            anstatt(visibleText(*laid.layout, opt, rect, ort));
        } else {
            ort = QPointF(rect.x(), QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                        laid.layout->boundingRect().size().toSize(), rect)
                                        .top());
            if (zeile.naturalTextWidth() > rect.width())
                anstatt(QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, rect.width()));
        }
        laid.offset = ort - QPointF(rect.topLeft());
        return laid;
    }

    static bool isPlain(const QStyleOptionViewItem &opt, const QStyle *style)
    {
        constexpr auto andere = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
        if ((opt.features & andere) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) ||
            opt.direction != Qt::LeftToRight || opt.decorationPosition != QStyleOptionViewItem::Left ||
            !opt.showDecorationSelected ||
            style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            return false;
        for (const QChar c : opt.text) {
            const char16_t u = c.unicode();
            if (u == u'\n' || u == u'\r' || u == 0x0b || u == 0x0c || u == 0x9c || u == 0x2028 || u == 0x2029)
                return false;
        }
        return true;
    }

    // Every line as wide as the text's room, one under the other. With a height, the layout
    // stops at the line after which the next would not fit, and `last` names that line when
    // text is left over (-1 otherwise): as the style lays wrapped text out.
    static void layOutLines(QTextLayout &layout, int breite, int height = -1, int *last = nullptr)
    {
        if (last)
            *last = -1;
        qreal y = 0;
        layout.beginLayout();
        for (int i = 0;; ++i) {
            QTextLine zeile = layout.createLine();
            if (!zeile.isValid())
                break;
            zeile.setLineWidth(breite);
            zeile.setPosition(QPointF(0, y));
            y += zeile.height();
            if (height > 0 && last && y + zeile.height() > height) {
                *last = layout.createLine().isValid() ? i : -1;
                break;
            }
        }
        layout.endLayout();
    }

    // Of wrapped text, what the style shows in the cell, from the text's layout: the lines the
    // cell's height shows, the last one elided with an ellipsis when text is left over or less
    // than half the next line would show, each line elided that is wider than the room; and
    // where the style places it (`ort`).
    static QString visibleText(QTextLayout &layout, const QStyleOptionViewItem &opt, const QRect &rect, QPointF &ort)
    {
        int last = -1;
        layOutLines(layout, rect.width(), opt.displayAlignment.testFlag(Qt::AlignVCenter) ? rect.height() : -1, &last);
        const QRect lage = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                               layout.boundingRect().size().toSize(), rect);
        ort = QPointF(rect.x(), lage.top());
        const QFontMetrics masse(opt.font);
        QString text;
        qreal height = 0;
        const int anzahl = layout.lineCount();
        for (int i = 0; i < anzahl; ++i) {
            const QTextLine zeile = layout.lineAt(i);
            height += zeile.height();
            if (height + lage.top() <= rect.top()) {
                ort.ry() += zeile.height();
                continue;
            }
            const bool zuBreit = zeile.naturalTextWidth() > rect.width();
            bool letzteGekuerzt = last == i;
            if (!zuBreit && i + 1 < anzahl) {
                const int naechste = int(height + layout.lineAt(i + 1).height() / 2);
                if (naechste + lage.top() > rect.height() + rect.top())
                    letzteGekuerzt = true;
            }
            QString teil = layout.text().mid(zeile.textStart(), zeile.textLength());
            if (zuBreit || letzteGekuerzt) {
                if (letzteGekuerzt) {
                    if (teil.endsWith(QChar::LineSeparator))
                        teil.chop(1);
                    teil += QChar(0x2026);
                }
                text += masse.elidedText(teil, opt.textElideMode, rect.width());
                if (i < anzahl - 1 && !text.endsWith(QChar::LineSeparator))
                    text += QChar::LineSeparator;
            } else {
                text += teil;
            }
            if (height + lage.top() >= rect.bottom() || (last >= 0 && last == i))
                break;
        }
        return text;
    }

    // The first line, as wide as the text's room, at the layout's origin.
    static QTextLine layOutLine(QTextLayout &layout, int breite)
    {
        layout.beginLayout();
        QTextLine zeile = layout.createLine();
        zeile.setLineWidth(breite);
        zeile.setPosition(QPointF(0, 0));
        layout.endLayout();
        return zeile;
    }
};

} // namespace

FilterGrid::FilterGrid(QWidget *parent) : QTableView(parent), m_header(new FilterHeader(this))
{
    setObjectName(QStringLiteral("grd"));
    setHorizontalHeader(m_header);
    setVerticalHeader(new RowHeader(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the window's next control; inside, the arrow keys move (Tab
    // moving the current row would save the row left on every press).
    setTabKeyNavigation(false);
    setSortingEnabled(false); // the query sorts
    setItemDelegate(cellDelegate(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The grid paints its own ground: new rows, a scroll bar coming or a wider row header then
    // paint the grid alone, not the window and its frame beneath it as well.
    setAutoFillBackground(true);
    connect(m_header, &FilterHeader::filterChange, this, [this] {
        m_filterEditing = true;
        emit filterChange();
    });
    connect(m_header, &QHeaderView::sectionClicked, this, &FilterGrid::headClick);
    connect(this, &QAbstractItemView::doubleClicked, this, &FilterGrid::rowActivate);
    connect(this, &QAbstractItemView::clicked, this, &FilterGrid::click);
}

QAbstractItemDelegate *FilterGrid::cellDelegate(QObject *parent)
{
    return new CellDelegate(parent);
}

FilterGrid::~FilterGrid() = default;

void FilterGrid::bindControl(DataControl *dat, const QList<Column> &columns)
{
    m_dat = dat;
    m_gridColumns = new FilterGridModel(dat, columns, this);
    setModel(m_gridColumns);
    m_header->setCells(int(columns.size()));
    m_footerTexts = QVector<QString>(int(columns.size()));
    m_cellFormats = QVector<QString>(int(columns.size()));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &neu) { aktuelleZeileGeaendert(neu); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FilterGrid::onSelectionChanged);
    // A new query keeps the columns scrolled into view.
    connect(m_gridColumns, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_rememberedLeft = leftColumn(); });
    connect(m_gridColumns, &QAbstractItemModel::modelReset, this, [this] {
        m_sequence.clear();
        // A new list starts from its top. The place in the list before, beyond the rows of the
        // new one read so far, would end at the end of those rows as the range shrinks, which
        // reads the rest of the list (its count) for a view that shows its first rows.
        verticalScrollBar()->setValue(0);
        // Until the events of this change have run, the row the list is put on comes to the top.
        m_newList = true;
        QTimer::singleShot(0, this, [this] { m_newList = false; });
        syncRow();
        // A hidden grid has nothing in view to keep.
        if (isVisible())
            setLeftColumn(m_rememberedLeft);
    });
    // Rows that come in above the rows on show (those before a place the list was read at) leave
    // the same rows in view.
    connect(m_gridColumns, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex &, int erste) {
        m_topWhileInserting = erste == 0 && isVisible() && m_gridColumns->rowCount() > 0 ? rowAt(0) : -1;
    });
    connect(m_gridColumns, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int erste, int letzte) {
        const int oben = std::exchange(m_topWhileInserting, -1);
        if (oben < 0 || erste != 0)
            return;
        // The fixed columns' view takes the rows itself and follows the rows' scroll bar.
        executeDelayedItemsLayout();
        const int links = horizontalScrollBar()->value();
        scrollTo(m_gridColumns->index(oben + letzte - erste + 1, qMax(0, currentIndex().column())), PositionAtTop);
        horizontalScrollBar()->setValue(links);
    });
    connect(dat, &DataControl::reposition, this, &FilterGrid::syncRow);
    if (!m_fixedFields.isEmpty())
        setFixedColumns(m_fixedFields);
}

void FilterGrid::setVisible(bool visible)
{
    // Shown first, so that the rows come back into a visible view (the current row scrolled
    // into view); hidden, the rows go once the grid is out of sight.
    if (visible)
        QTableView::setVisible(true);
    if (m_gridColumns)
        m_gridColumns->setDetached(!visible);
    // The rows taken in, the data control's current row is the view's once the view has
    // settled its own reset.
    if (visible && m_gridColumns)
        syncRow();
    if (!visible)
        QTableView::setVisible(false);
}

int FilterGrid::columnsCount() const
{
    return m_gridColumns ? m_gridColumns->columnCount() : 0;
}

int FilterGrid::spalte(const QString &feld) const
{
    if (!m_gridColumns)
        return -1;
    const QList<Column> &s = m_gridColumns->gridColumns();
    for (int c = 0; c < s.size(); ++c)
        if (s[c].feld.compare(feld, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString FilterGrid::caption() const
{
    return property("caption").toString();
}

FilterHeader *FilterGrid::headerOf(int spalte) const
{
    return m_festHeader && m_fest.contains(spalte) ? m_festHeader : m_header;
}

QString FilterGrid::filterText(int spalte) const
{
    const QLineEdit *z = headerOf(spalte)->filterCellAt(spalte);
    return z ? z->text() : QString();
}

QLineEdit *FilterGrid::filterCell(int spalte) const
{
    return headerOf(spalte)->filterCellAt(spalte);
}

bool FilterGrid::filterEditing() const
{
    for (FilterHeader *h : {m_header, m_festHeader}) {
        if (!h)
            continue;
        for (int i = 0; i < h->cellCount(); ++i)
            if (h->filterCellAt(i)->hasFocus())
                return true;
    }
    return m_filterEditing && (m_header->isAncestorOf(QWidget::focusWidget()) ||
                               (m_festHeader && m_festHeader->isAncestorOf(QWidget::focusWidget())));
}

void FilterGrid::syncRow()
{
    if (!m_dat || !selectionModel())
        return;
    m_sync = true;
    const int zeile = m_dat->currentRow();
    // The row the user makes current is already the view's: its selection (Ctrl and Shift
    // clicks among others) is the view's to make.
    if (zeile >= 0 && zeile == currentIndex().row()) {
        m_sync = false;
        return;
    }
    if (zeile >= 0 && zeile < m_gridColumns->rowCount()) {
        const int spalte = qMax(0, currentIndex().column());
        const QModelIndex i = m_gridColumns->index(zeile, spalte);
        // The row comes into view; the columns stay as the user scrolled them. Placed before it
        // becomes current: the view's own scroll to a new current row then finds it in view, and
        // scrolls nowhere else first (to the end of the rows read, which would count the list).
        const int links = horizontalScrollBar()->value();
        const ScrollHint hint = m_newList ? PositionAtTop : EnsureVisible;
        if (isVisible() && m_newList) {
            // The scroll ranges of the rows just read, not of those before them: the fixed
            // columns follow the rows' scroll bar into their own range.
            executeDelayedItemsLayout();
            if (m_fixedView) {
                // Its rows' header hears of the new rows only after this grid does.
                m_fixedView->verticalHeader()->reset();
                m_fixedView->doItemsLayout();
            }
            scrollTo(i, hint);
        }
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (isVisible()) {
            scrollTo(i, hint);
            horizontalScrollBar()->setValue(links);
        }
    } else {
        selectionModel()->clearSelection();
    }
    m_sync = false;
}

void FilterGrid::aktuelleZeileGeaendert(const QModelIndex &neu)
{
    if (m_sync || !m_dat || !neu.isValid() || neu.row() == m_dat->currentRow())
        return;
    emit rowPicked(neu.row());
}

void FilterGrid::onSelectionChanged(const QItemSelection &neu, const QItemSelection &)
{
    // Every row no longer selected leaves the sequence, also one a view's reset deselected
    // without a word (a reset of a header clears the shared selection silently).
    m_sequence.removeIf([this](int zeile) { return !selectionModel()->isRowSelected(zeile, {}); });
    for (const QModelIndex &i : neu.indexes())
        if (!m_sequence.contains(i.row()))
            m_sequence << i.row();
}

QList<qint64> FilterGrid::selectedKeys(const QString &feld) const
{
    QList<qint64> out;
    if (!m_dat)
        return out;
    for (const int zeile : m_sequence)
        if (selectionModel()->isRowSelected(zeile, {}))
            out << m_dat->value(zeile, feld).toLongLong();
    return out;
}

void FilterGrid::setMultiSelection(bool ein)
{
    setSelectionMode(ein ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (m_fixedView)
        m_fixedView->setSelectionMode(selectionMode());
}

void FilterGrid::setFormatter(FilterGridModel::Formatter f)
{
    if (m_gridColumns)
        m_gridColumns->setFormatter(std::move(f));
}

void FilterGrid::setPictureSource(FilterGridModel::PictureSource b)
{
    if (m_gridColumns)
        m_gridColumns->setPictureSource(std::move(b));
}

void FilterGrid::setZahlenformat(int spalte, const QString &format)
{
    if (spalte >= 0 && spalte < m_cellFormats.size())
        m_cellFormats[spalte] = format;
}

QString FilterGrid::zahlenformat(int spalte) const
{
    return m_cellFormats.value(spalte);
}

void FilterGrid::widenCutColumns(const QList<int> &spalten)
{
    int frei = viewport()->width() - horizontalHeader()->length();
    for (const int c : spalten) {
        if (frei <= 0)
            break;
        if (c < 0 || c >= columnsCount() || isColumnHidden(c))
            continue;
        // Only the rows on show are measured, so a long list costs no more than a short one.
        const int breite = columnWidth(c);
        const int noetig = sizeHintForColumn(c);
        if (noetig <= breite)
            continue;
        const int dazu = std::min(noetig - breite, frei);
        setColumnWidth(c, breite + dazu);
        frei -= dazu;
    }
}

void FilterGrid::setColumnAlignment(int spalte, Qt::Alignment a)
{
    if (m_gridColumns)
        m_gridColumns->setColumnAlignment(spalte, a);
}

void FilterGrid::setFooterRows(int rows)
{
    m_footerRows = qMax(0, rows);
    if (m_footerRows > 0 && !m_fuss) {
        m_fuss = new FooterRow(this, this, m_footerTexts, this);
        m_fuss->setObjectName(QStringLiteral("fusszeile"));
        m_fuss->show();
    }
    if (m_fuss)
        m_fuss->setVisible(m_footerRows > 0);
    if (m_festFuss)
        m_festFuss->setVisible(m_footerRows > 0);
    updateGeometries();
}

void FilterGrid::setFooterText(int spalte, const QString &text)
{
    if (spalte < 0 || spalte >= m_footerTexts.size())
        return;
    m_footerTexts[spalte] = text;
    if (m_fuss)
        m_fuss->update();
    if (m_festFuss)
        m_festFuss->update();
}

QString FilterGrid::footerText(int spalte) const
{
    return m_footerTexts.value(spalte);
}

void FilterGrid::clearFooterTexts()
{
    for (QString &t : m_footerTexts)
        t.clear();
    if (m_fuss)
        m_fuss->update();
    if (m_festFuss)
        m_festFuss->update();
}

void FilterGrid::setFixedColumns(const QStringList &felder)
{
    m_fixedFields = felder;
    m_fest.clear();
    if (!m_gridColumns)
        return;
    for (const QString &feld : felder)
        if (const int c = spalte(feld); c >= 0 && !m_fest.contains(c))
            m_fest << c;
    arrangeFixedColumns();
}

void FilterGrid::arrangeFixedColumns()
{
    const int n = m_gridColumns->columnCount();
    if (m_fest.isEmpty()) {
        delete m_fixedView;
        delete m_festFuss;
        m_fixedView = nullptr;
        m_festHeader = nullptr;
        m_festFuss = nullptr;
        for (int i = 0; i < m_header->cellCount(); ++i)
            m_header->filterCellAt(i)->setEnabled(true);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        updateGeometries();
        return;
    }
    if (!m_fixedView) {
        // A second view of the same rows and selection over the fixed columns; the main view's
        // columns slide beneath it when the list scrolls sideways.
        m_fixedView = new QTableView(this);
        m_fixedView->setObjectName(QStringLiteral("festeSpalten"));
        m_festHeader = new FilterHeader(m_fixedView);
        m_fixedView->setHorizontalHeader(m_festHeader);
        m_fixedView->setModel(m_gridColumns);
        m_fixedView->setItemDelegate(itemDelegate());
        m_fixedView->setSelectionModel(selectionModel());
        m_fixedView->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_fixedView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_fixedView->setTabKeyNavigation(false);
        m_fixedView->setFocusPolicy(Qt::NoFocus);
        m_fixedView->verticalHeader()->hide();
        m_fixedView->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        m_fixedView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_fixedView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_fixedView->setFrameShape(QFrame::NoFrame);
        // The pane covers the main view's fixed columns whole (its header and rows fill it): as
        // an opaque widget it keeps the main view from painting those columns' rows, headings
        // and filter cells beneath it at each paint.
        m_fixedView->setAutoFillBackground(true);
        connect(m_festHeader, &FilterHeader::filterChange, this, [this] {
            m_filterEditing = true;
            emit filterChange();
        });
        connect(m_festHeader, &QHeaderView::sectionClicked, this, &FilterGrid::headClick);
        connect(m_festHeader, &QHeaderView::sectionResized, this, [this](int i, int, int breite) {
            if (m_fest.contains(i))
                setColumnWidth(i, breite);
            updateGeometries();
        });
        connect(m_header, &QHeaderView::sectionResized, this, [this](int i, int, int breite) {
            if (m_fixedView && m_fest.contains(i))
                m_fixedView->setColumnWidth(i, breite);
        });
        connect(m_fixedView, &QAbstractItemView::doubleClicked, this, &FilterGrid::rowActivate);
        connect(m_fixedView, &QAbstractItemView::clicked, this, &FilterGrid::click);
        // The fixed columns scroll with the rows. The main view leads: rows it has just counted may
        // not be in the fixed view's range yet, which must not pull the main view back.
        // A change that comes while the other view is being set, or that the pane's range could not
        // take yet (rows just counted), is made good once the views have laid out their rows.
        const auto abgleichen = [this](QScrollBar *nach, int wert) {
            if (m_inScrollSync) {
                syncPaneSoon();
                return;
            }
            // Rows that came in above those in view are in the pane's range once it has taken them:
            // a value beyond it would stop at its end, which the pane would take for the list's end
            // reached, fetching the rest of a list that counts it when scrolled to its end.
            if (nach == m_fixedView->verticalScrollBar() && wert > nach->maximum()) {
                syncPaneSoon();
                return;
            }
            m_inScrollSync = true;
            nach->setValue(wert);
            m_inScrollSync = false;
            if (nach->value() != wert)
                syncPaneSoon();
        };
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, abgleichen](int wert) { abgleichen(m_fixedView->verticalScrollBar(), wert); });
        connect(m_fixedView->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, abgleichen](int wert) { abgleichen(verticalScrollBar(), wert); });
        connect(m_fixedView->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                [this, abgleichen] { abgleichen(m_fixedView->verticalScrollBar(), verticalScrollBar()->value()); });
        m_festFuss = new FooterRow(this, m_fixedView, m_footerTexts, this);
        m_fixedView->show();
    }
    m_fixedView->setSelectionMode(selectionMode());
    m_festFuss->setVisible(m_footerRows > 0);
    m_festHeader->setCells(n);
    // Both views put the fixed columns first, in the order given; the main view's lie beneath
    // the pane, whose own filter cells take the text.
    for (int v = 0; v < m_fest.size(); ++v) {
        m_header->moveSection(m_header->visualIndex(m_fest[v]), v);
        m_festHeader->moveSection(m_festHeader->visualIndex(m_fest[v]), v);
    }
    for (int i = 0; i < n; ++i) {
        const bool fest = m_fest.contains(i);
        m_fixedView->setColumnHidden(i, !fest);
        if (fest)
            m_fixedView->setColumnWidth(i, columnWidth(i));
        if (QLineEdit *z = m_header->filterCellAt(i))
            z->setEnabled(!fest);
    }
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    updateGeometries();
}

void FilterGrid::syncPaneSoon()
{
    if (m_paneSyncPending)
        return;
    m_paneSyncPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_paneSyncPending = false;
            if (!m_fixedView)
                return;
            QScrollBar *pane = m_fixedView->verticalScrollBar();
            const int wert = verticalScrollBar()->value();
            if (pane->maximum() < wert)
                m_fixedView->doItemsLayout();
            m_inScrollSync = true;
            pane->setValue(wert);
            m_inScrollSync = false;
        },
        Qt::QueuedConnection);
}

int FilterGrid::fixedWidth() const
{
    if (!m_fixedView)
        return 0;
    int b = 0;
    for (const int i : m_fest)
        b += m_fixedView->columnWidth(i);
    return b;
}

int FilterGrid::leftColumn() const
{
    return columnAt(fixedWidth());
}

void FilterGrid::setLeftColumn(int spalte)
{
    if (!m_gridColumns || spalte < 0 || spalte >= m_gridColumns->columnCount())
        return;
    updateGeometries();
    if (horizontalScrollMode() == QAbstractItemView::ScrollPerPixel)
        horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(spalte) - fixedWidth());
    else
        horizontalScrollBar()->setValue(horizontalHeader()->visualIndex(spalte));
}

void FilterGrid::resizeEvent(QResizeEvent *event)
{
    if (m_arranging)
        return;
    QTableView::resizeEvent(event);
}

void FilterGrid::updateGeometries()
{
    if (m_arranging)
        return;
    QTableView::updateGeometries();
    arrange();
}

void FilterGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (m_fuss && dx)
        m_fuss->update();
}

QModelIndex FilterGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (m_gridColumns && m_gridColumns->canFetchMore({})) {
        const int last = m_gridColumns->rowCount() - 1;
        const int zeile = currentIndex().row();
        const int seite = qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()));
        if ((cursorAction == MoveEnd && (modifiers & Qt::ControlModifier)) ||
            (cursorAction == MoveDown && zeile >= last) || (cursorAction == MovePageDown && zeile + seite >= last))
            m_gridColumns->fetchMore({});
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

void FilterGrid::selectAll()
{
    if (m_gridColumns && selectionMode() != SingleSelection && selectionMode() != NoSelection)
        m_gridColumns->fetchMore({});
    QTableView::selectAll();
}

void FilterGrid::arrange()
{
    // The base placed the headers and set the margins for them alone; the footer takes its room
    // below the rows. Setting the margins resizes the rows' area, which must not start the
    // layout over again.
    m_arranging = true;
    const int fuss = m_footerRows > 0 ? m_footerRows * fontMetrics().lineSpacing() + 6 : 0;
    if (fuss > 0) {
        const QMargins m = viewportMargins();
        setViewportMargins(m.left(), m.top(), m.right(), fuss);
        // The rows the base let scroll counted the room the footer now takes.
        if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
            verticalScrollBar()->setRange(0, qMax(0, verticalHeader()->length() - viewport()->height()));
        } else {
            const int rows = verticalHeader()->count();
            int visible = 0;
            int height = 0;
            for (int r = rows - 1; r >= 0; --r) {
                height += verticalHeader()->sectionSize(r);
                if (height > viewport()->height())
                    break;
                ++visible;
            }
            verticalScrollBar()->setRange(0, qMax(0, rows - qMax(1, visible)));
        }
        const QRect vg = viewport()->geometry();
        verticalHeader()->setGeometry(verticalHeader()->x(), vg.top(), verticalHeader()->width(), vg.height());
    }
    const QRect vg = viewport()->geometry();
    if (m_fuss)
        m_fuss->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), fuss);
    if (m_fixedView) {
        const int breite = fixedWidth();
        const int kopf = horizontalHeader()->height();
        m_festHeader->setFixedHeight(kopf);
        m_fixedView->setGeometry(vg.left(), vg.top() - kopf, breite, kopf + vg.height());
        if (m_festFuss)
            m_festFuss->setGeometry(vg.left(), vg.bottom() + 1, breite, fuss);
        m_fixedView->raise();
        if (m_festFuss)
            m_festFuss->raise();
    }
    m_arranging = false;
}
