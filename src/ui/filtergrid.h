#pragma once

#include "common/datacontrol.h"
#include "ui/column.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QList>
#include <QPointer>
#include <QTableView>
#include <QVector>

#include <functional>
#include <optional>

class QLineEdit;
class FooterRow;

// The designed columns of a list over a data control: the query may return every field of its
// table, the grid shows only these, in this order, and keeps them across every new query. Several
// grids can show one data control, each through its own columns.
class FilterGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The text a cell shows instead of the stored value; nothing keeps the data control's text.
    // Asked with the column's index in the grid's column set and the stored value.
    using Formatter = std::function<std::optional<QString>(int spalte, const QVariant &wert)>;
    // The picture a cell shows beside its text (a null QVariant for none), asked like the
    // formatter.
    using PictureSource = std::function<QVariant(int spalte, const QVariant &wert)>;

    FilterGridModel(DataControl *quelle, const QList<Column> &columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Those of the data control: a list whose count waits is counted when the view asks.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Qt::UserRole gives the column's data field (the translation keys the caption by it).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    const QList<Column> &gridColumns() const { return m_gridColumns; }
    void setFormatter(Formatter f);
    void setPictureSource(PictureSource b);
    void setColumnAlignment(int spalte, Qt::Alignment a);
    // A grid put out of sight shows no rows and follows no new query until it is shown again,
    // then it shows the data control's rows as they are: windows keep one grid per list on one
    // data control, and a view that follows a long list is reset at every query.
    void setDetached(bool ab);
    bool detached() const { return m_detached; }

private:
    // The data control's column of each grid column, found again after every new query.
    void mapSourceColumns();

    DataControl *m_quelle;
    QList<Column> m_gridColumns;
    QVector<int> m_sourceColumn;
    QVector<Qt::Alignment> m_alignment;
    Formatter m_formatter;
    PictureSource m_pictureSource;
    bool m_detached = false;
};

// A header with one filter cell under each column heading.
class FilterHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit FilterHeader(QWidget *parent);
    void setCells(int anzahl);
    QLineEdit *filterCellAt(int spalte) const { return m_cells.value(spalte); }
    int cellCount() const { return int(m_cells.size()); }
    QSize sizeHint() const override;

signals:
    void filterChange();

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void alignFilterCells();
    // Scrolls the grid sideways until the column of the cell is in view.
    void showColumn(int spalte);
    QList<QLineEdit *> m_cells;
    // The header's own hint measures every caption with the style; it is measured again only
    // when what it measures changed (see hintKey()).
    QString hintKey() const;
    mutable QString m_hintKey;
    mutable QSize m_hint;
};

// The list of a record window: a grid bound to a data control with a filter cell per column.
// It reports what the windows handle: a changed filter cell, a click on a column heading, the
// activation of a row, and a row the user made current (the window moves its data control and
// may refuse the move; a new query or a move made by the program raises nothing). Its caption
// (property "caption") is set by the translation.
//
// Columns are addressed by their index in the grid's column set (spalte() finds it for a field),
// never by where the user dragged them: filter cells, footer texts, formats and the formatter stay
// with their field.
class FilterGrid : public QTableView
{
    Q_OBJECT
public:
    explicit FilterGrid(QWidget *parent = nullptr);
    ~FilterGrid() override;

    void bindControl(DataControl *dat, const QList<Column> &columns);
    // A delegate that paints the cells of another view as the grid paints its own.
    static QAbstractItemDelegate *cellDelegate(QObject *parent);
    DataControl *dataElement() const { return m_dat; }
    FilterGridModel *columnModel() const { return m_gridColumns; }
    int columnsCount() const;
    // The index of the column that shows `feld` (compared without regard to case); -1 for none.
    int spalte(const QString &feld) const;

    QString caption() const;
    QString filterText(int spalte) const;
    QLineEdit *filterCell(int spalte) const;
    // True while the user types in the filter row.
    bool filterEditing() const;
    void endFilterEditing() { m_filterEditing = false; }
    // Shows the data control's current row as the grid's current row; raises nothing. A list
    // read anew shows the row it is put on at the top, also a row found after the reading: a list
    // read from a record on shows that record first, as it stood first before.
    void syncRow();

    // The text a cell shows, per column; see FilterGridModel::Formatter.
    void setFormatter(FilterGridModel::Formatter f);
    void setPictureSource(FilterGridModel::PictureSource b);
    // A column's number format as the window set it ("###,###,##0.00"); kept for the formatter
    // and the sum rows, which read it back.
    void setZahlenformat(int spalte, const QString &format);
    QString zahlenformat(int spalte) const;
    void setColumnAlignment(int spalte, Qt::Alignment a);
    // Widens those of `spalten` whose rows on show are cut, as far as the list has room beside
    // its columns; no column is narrowed and none leaves the view.
    void widenCutColumns(const QList<int> &spalten);

    // The footer under the columns: 0 lines hides it. A text may hold several lines ("\n").
    void setFooterRows(int rows);
    int footerRows() const { return m_footerRows; }
    void setFooterText(int spalte, const QString &text);
    QString footerText(int spalte) const;
    // Forgets every footer text (a new list is on show).
    void clearFooterTexts();

    // The columns of these fields stand, in this order, in a pane of their own on the left that
    // does not scroll sideways; none gives one pane. A field the grid does not show is passed over.
    void setFixedColumns(const QStringList &felder);
    QStringList fixedColumns() const { return m_fixedFields; }

    // Several rows can be selected (Ctrl and Shift with the mouse and the arrow keys).
    void setMultiSelection(bool ein);
    // The selected rows in the order the user selected them; the keys of their `feld`.
    QList<int> selectedRows() const { return m_sequence; }
    QList<qint64> selectedKeys(const QString &feld = QStringLiteral("lnummer")) const;

    // The leftmost column scrolled into view, as a new query keeps it.
    int leftColumn() const;
    void setLeftColumn(int spalte);

    // Hidden explicitly, the grid's rows stop following the data control (see
    // FilterGridModel::setDetached); shown again, it shows the current rows and row.
    void setVisible(bool visible) override;
    // Every row of the list, also those of a count that waited.
    void selectAll() override;

signals:
    void filterChange();
    void headClick(int spalte);
    void rowActivate();
    // A click on a row of the list (either pane).
    void click();
    // The user made another row current; the window moves its data control to it.
    void rowPicked(int zeile);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    // A key that moves to the end of the list or past the rows read so far counts a list whose
    // count waited first: it reaches the list's true end.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void aktuelleZeileGeaendert(const QModelIndex &neu);
    void onSelectionChanged(const QItemSelection &neu, const QItemSelection &alt);
    // Places the fixed pane and the footers and reserves their room around the rows.
    void arrange();
    FilterHeader *headerOf(int spalte) const;
    int fixedWidth() const;
    void arrangeFixedColumns();
    // The pane's rows are brought to the main view's place once the event loop comes round.
    void syncPaneSoon();

    FilterHeader *m_header;
    QPointer<DataControl> m_dat;
    FilterGridModel *m_gridColumns = nullptr;
    QTableView *m_fixedView = nullptr;
    FilterHeader *m_festHeader = nullptr;
    FooterRow *m_fuss = nullptr;
    FooterRow *m_festFuss = nullptr;
    QVector<QString> m_footerTexts;
    QVector<QString> m_cellFormats;
    QList<int> m_sequence;
    QStringList m_fixedFields;
    QList<int> m_fest;
    int m_footerRows = 0;
    int m_rememberedLeft = 0;
    bool m_sync = false;
    // The list was read anew and the events of that have not run yet (see syncRow).
    bool m_newList = false;
    // The row at the view's top while rows come in above it, or -1.
    int m_topWhileInserting = -1;
    bool m_arranging = false;
    // The two views' rows are being scrolled to the same place.
    bool m_inScrollSync = false;
    bool m_paneSyncPending = false;
    bool m_filterEditing = false;
};
