#pragma once

// Errors of a DataControl, one rule for every caller:
//  - throws DbError: a failure of the database (the query, an insert or update the engine
//    refuses, a duplicate key, a refused delete, a row deleted meanwhile: 3167) and a misuse
//    (a field the query does not have, no current row, a write without edit or add-new, a
//    Currency column given anything but a Currency or Null), from refresh, field, value,
//    findFirst, edit, addNew, setField, update and deleteCurrent;
//  - returns false: what the window decides or what is simply not there: a move, refresh or
//    schliessen that `validate` cancelled, a move to a row that does not exist, findFirst without
//    a matching row, read of a Null;
//  - never fails: set-up (setDatabase, setRecordSource, release), the row counters, cancelUpdate
//    and the model's functions, which answer an invalid index with an empty value.

#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/rowchanges.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>

// The old engine's error numbers where callers branch on them.
namespace Fehlernummer {
inline constexpr int DuplicateKeyError = 3022;
inline constexpr int RecordDeleted = 3167;
inline constexpr int DiskFullError = 3026;
inline constexpr int DatabaseDamaged = 3031;
// A row written with a key its relation's table does not hold.
inline constexpr int LinkedRecordMissing = 3201;
// The number a caller sees for an error of the data layer.
int von(const DbError &e);
} // namespace Fehlernummer

// The lists that several data controls of one window read with the same statement and values:
// the first control that refreshes reads the rows, the others take the same rows while nothing in
// the database changed (`Db::changeStamp`). The rows are shared, not copied: a control that
// later edits its own rows gets a copy of its own.
class ListShare
{
public:
    struct List
    {
        QString sql;
        QVariantList binds;
        Db::ChangeStamp stamp;
        QSqlRecord fields;
        QVector<bool> currency;
        QVector<QVector<QVariant>> rows;
    };
    // The list read with that statement and values under that stamp, or null.
    const List *find(const QString &sql, const QVariantList &binds, const Db::ChangeStamp &stamp) const;
    void store(List list);
    // How many lists were read into it (for the checks of the windows that use it).
    int reads() const { return m_reads; }

private:
    // A few lists at a time: a window's rows read two or three conditions of each table.
    static constexpr int MaxLists = 8;
    QList<List> m_lists;
    int m_reads = 0;
};

// A list's statement held by its parts: the columns it reads, the table (with its joins) it reads
// them from, its condition with the condition's values, its order, and where it reads only some
// rows, how many. The statement is made from them, and so is every read of the list at a row's
// place (by the row's values of the order), without taking the statement apart again.
struct RecordSource
{
    struct OrderTerm
    {
        OrderTerm() = default;
        OrderTerm(QString column_, bool descending_ = false, QString collation_ = {})
            : column(std::move(column_)), descending(descending_), collation(std::move(collation_))
        {
        }
        // A term of an expression (see `expression`).
        static OrderTerm byExpression(QString expression, bool descending = false, QVariantList binds = {})
        {
            OrderTerm t;
            t.expression = std::move(expression);
            t.descending = descending;
            t.binds = std::move(binds);
            return t;
        }
        // A column the list reads, by its name in the list.
        QString column;
        bool descending = false;
        // The collation the order compares it by, where not the column's own.
        QString collation;
        // Of a term that is no column of the list: what it orders by, as it stands after ORDER BY
        // (then `column` is empty), and the values it binds. A list ordered by such a term is read
        // from the top.
        QString expression;
        QVariantList binds;
    };
    // What follows SELECT: "*" or the columns, each as the list names it.
    QString columns = QStringLiteral("*");
    // What follows FROM: a table, a table with its joins, or a statement in brackets.
    QString from;
    // A condition without WHERE (empty: every row); outside values are bound, in `binds`.
    QString filter;
    QVariantList binds;
    QList<OrderTerm> order;
    // The list's rows from row `offset` on, at most `limit` of them (none: every row), bound. A
    // list that limits its rows is read whole.
    std::optional<int> limit;
    int offset = 0;

    // The list's statement, and every value it binds in their places.
    QString sql() const;
    QVariantList allBinds() const;
    // The same without its order and limit (what a count or a read at a place starts from); its
    // values are `binds`.
    QString unordered() const;
    // " ORDER BY ..." of the terms, or empty.
    QString orderClause() const;
    // Whether every term of the order is a column of the list, binding nothing.
    bool plainOrder() const;
};

// A record set bound to one query on one connection, with a current row, as the windows of the
// program expect it: a cancellable `validate` before the current row is left, `reposition`
// after it moved, edit and add-new buffers written with `update`. The rows are read once per
// `refresh`; a row added through it stands at the end until the next refresh. It is also the
// model of a grid or of a look-up combo's list.
//
// A column declared CURRENCY (the value times 10,000 as an integer) is read as a `Currency`
// and written from one, so no caller converts by hand; the declared type is taken from the
// engine once per refresh, so a column keeps it through joins and AS names. In the model such a
// column shows as German text with the decimals it has (up to four), its EditRole is the value.
class SideReader;

class DataControl : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Actions passed to `validate`.
    enum Aktion {
        Cancel = 0,
        MoveFirst = 1,
        MovePrevious = 2,
        MoveNext = 3,
        MoveLast = 4,
        AddNew = 5,
        Refresh = 6,
        Delete = 7,
        Find = 8,
        Bookmark = 9,
        Close = 10
    };
    enum class Modus { Browse, Edit, New };

    explicit DataControl(const QString &name = {}, QObject *parent = nullptr);
    ~DataControl() override;

    void setDatabase(const QSqlDatabase &db);
    QSqlDatabase database() const { return m_db; }
    // Releases the database: no rows, nothing current.
    void release();
    // A statement taken as it stands, with its bound values (values from outside always go into
    // `binds`): nothing of its order is known, so it is read from the top (in chunks around the
    // statement where the control reads in chunks), never at a row's place. For a row or a short
    // list.
    void setRecordSource(const QString &sql, const QVariantList &binds = {});
    // A list held by its parts: read in chunks where the control does, and at a row's place by
    // the row's values of its order.
    void setRecordSource(const RecordSource &source);
    QString recordSource() const { return m_sql; }
    // A statement that holds the same rows as the record source by a condition that finds a row by
    // its key at once (the record source may narrow its rows by a range that is quick for a list
    // and slow for one row): `readChangedRows` reads a changed row by it. Without its own ORDER
    // BY; a new record source drops it.
    void setRowSource(const QString &sql, const QVariantList &binds)
    {
        m_rowSql = sql;
        m_rowBinds = binds;
    }
    QVariantList binds() const { return m_binds; }
    // The table that edit, add-new and delete write to; by default the one the query reads
    // ("... from <table> ..."), which must exist in the database.
    void setTable(const QString &table) { m_table = table; }
    QString table() const;

    // Runs the query again: the first row becomes current; emits reposition. The current row is
    // offered to `validate` first (action Refresh); false when that cancels.
    bool refresh();
    // For a list that grows with the plant: a refresh counts the rows and reads only the chunk of
    // rows around the first row and the row that was current; any other row is read, with its
    // chunk, when it is first asked for (a view asks for the rows it shows). Adding or deleting a
    // row reads the rest first. A query with a LIMIT of its own is read whole.
    void setChunked(bool chunked) { m_chunked = chunked; }
    // Of a chunked list, the count too waits until it is needed: a refresh reads the first chunk
    // alone, the model offers those rows and fetches the rest as a view scrolls to their end
    // (`canFetchMore`), and `recordCount` or a row beyond them counts first. For a list a look-up
    // drops down, whose user mostly sees its first rows or narrows it by typing.
    void setCountOnDemand(bool later) { m_countLater = later; }
    // What the last refresh read: the whole list, or of a chunked list its first rows alone, or
    // those and the count.
    enum class Read { Whole, FirstRows, FirstRowsCounted };
    Read lastRead() const { return m_lastRefresh; }
    // The rows a chunked refresh reads first.
    static constexpr int FirstRows = 65;
    // Runs the query again with the row whose `field` holds `key` current (the first row when no
    // row holds it), as a refresh and then findFirst give it. A chunked list in an order of plain
    // columns of the list reads from that row's place by its values of the order: a block of rows
    // from there on and a block before it. The rows before those are counted beside the window's
    // thread and come in above them (rowsInserted at 0) once counted, with the list's count where
    // it goes on; until then the row stands at the place of the rows read before it. What needs
    // the rows' places in the whole list (a search, a move to the first or the last row, the
    // count) counts them at once. Throws DbError; false when `validate` cancelled.
    bool refreshAt(const QString &field, const QVariant &key);
    // Whether the rows before the place a list was read at are still being counted.
    bool placePending() const { return m_place.has_value(); }
    // After writes of this connection since the last refresh: when they changed rows of the
    // table in place only (nothing added or deleted, nothing written by another connection),
    // and each changed row this control holds still belongs to the list at its place (the
    // columns of the order unchanged), those rows are read again and shown; true when the rows
    // are then what a refresh would give. False changes nothing: the caller refreshes.
    // Throws DbError.
    bool readChangedRows();
    // Lists read with the same statement as another control of the share are read once (not with
    // chunked reading).
    void setShare(std::shared_ptr<ListShare> share) { m_share = std::move(share); }
    // Before the window closes: offers the current row to `validate`; false when cancelled.
    bool schliessen();
    // For a list that reads only some columns of its table (those it shows, sorts by and hands
    // on) and holds the table's key `lnummer`: `field`, `value` and `hasField` answer for the
    // table's other columns too, reading that row by its key when one of them is asked for.
    void setOtherColumnsByKey(bool an) { m_otherByKey = an; }

    int recordCount() const;
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool bof() const { return m_current < 0; }
    bool eof() const { return m_current >= m_rows.size(); }
    int currentRow() const { return m_current; }
    Modus modus() const { return m_modus; }

    // Moves raise validate (cancellable) before and reposition after; false when cancelled or
    // there is no such row.
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool moveTo(int row, int aktion = Bookmark);
    // Makes the first row whose field equals the value current (text compared without case).
    bool findFirst(const QString &field, const QVariant &value);
    // The first row whose field holds that key, or -1; the current row stays.
    int rowOf(const QString &field, qint64 key) const;
    // The first row for which `matches` holds, or -1, as a search of the whole list finds it. Of
    // a list read in chunks the rows read from its top are searched first, the rest only at the
    // places that `candidates` names: a condition over the list's columns (its values in
    // `binds`) that holds for every row `matches` accepts, and may hold for more.
    int firstRow(const QString &candidates, const QVariantList &binds, const std::function<bool(int)> &matches) const;
    // The candidates of a search, made only when the rows read do not answer it. A statement in
    // `precheck` (with its values) that finds no row shows that no row of the list is a
    // candidate: it is asked first, where the list's own condition would lead the search.
    struct Candidates
    {
        QString condition;
        QVariantList binds;
        QString precheck;
        QVariantList precheckBinds;
    };
    int firstRow(const std::function<Candidates()> &candidates, const std::function<bool(int)> &matches) const;

    QStringList fieldNames() const;
    bool hasField(const QString &field) const;
    // The current row's (or the edit buffer's) value; an unknown field is an error.
    // A CURRENCY column gives a Currency (Null stays Null).
    QVariant field(const QString &field) const;
    QVariant value(int row, const QString &field) const;
    // The first row's value of a field the list reads; where its first rows are not read (a list
    // read from a row's place on), that row is read alone, not its chunk.
    QVariant firstValue(const QString &field) const;
    // The same by the field's place (`fieldIndex`), for a pass over many rows.
    QVariant value(int row, int column) const;
    // Reads a field into `out` unless it is Null; true when it did.
    template <class T> bool read(const QString &name, T &out) const
    {
        const QVariant v = field(name);
        if (v.isNull())
            return false;
        out = v.value<T>();
        return true;
    }

    // Opens the current row for editing; reads it from the database again, so that what other
    // writers stored meanwhile (a record stamp) is not overwritten.
    void edit();
    void addNew();
    // A CURRENCY column takes a Currency or Null.
    void setField(const QString &field, const QVariant &value);
    // Writes the buffer: the changed fields of an edited row, or a new row, which is appended
    // at the end of the rows. Returns the row's key. Throws DbError.
    qint64 update();
    void cancelUpdate();
    // Deletes the current row; the next row (or the one before) becomes current.
    void deleteCurrent();

    // The model: one column per field of the query.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // A list whose count waits (see setCountOnDemand): fetching counts it.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Qt::UserRole gives the column's field name.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    int fieldIndex(const QString &field) const;

    // Editing through the model, as a bound grid writes: off until switched on. A written cell
    // makes its row current (validate may cancel), is offered to `beforeColumnsChange` with the
    // value it had (which may cancel), and is written at once (edit, set, update); then
    // `afterColumnsChange` and `afterRowsChange` follow. A failing write is reported by
    // `writeError` and the cell keeps its value. Qt::CheckStateRole writes 1 or 0.
    void setEditingAllowed(bool an);
    bool editable() const { return m_editable; }
    // Where set, a cell written through the model is handed to `writer` (the record's store) in
    // place of the table: after `beforeColumnsChange`, `writer(column, value)` writes it (or
    // leaves it), the row is read again, and the after signals follow. A DbError it throws is
    // reported by `writeError`.
    void setCellWriter(std::function<void(int column, const QVariant &value)> writer)
    {
        m_cellWriter = std::move(writer);
    }
    // How a column shows: a list of values with their texts, pictures for values (any value
    // a view can paint as a decoration), a check box for 0 and 1, a number pattern.
    void setValueList(int column, const QList<std::pair<QVariant, QString>> &list);
    void setPictureList(int column, const QList<std::pair<QVariant, QVariant>> &bilder);
    void setKontrollkaestchen(int column);
    void setColumnPattern(int column, const QString &muster);
    // A column the model never lets edit, whatever `editable` says.
    void setColumnLocked(int column, bool gesperrt);
    QList<std::pair<QVariant, QString>> valueList(int column) const { return m_valueLists.value(column); }
    // Reads the current row again from the database, for what another writer stored in it.
    void rereadRow();
    // For a save inside its transaction: reads row `row` as stored now and gives what puts it into
    // the list, to be run once the transaction is committed (after a rollback the list keeps the
    // row as it read it). A row gone throws 3167. Throws DbError.
    [[nodiscard]] std::function<void()> rowAfterCommit(int row);
    // For a save of what a window shows of the current row, inside the save's transaction: throws
    // SaveConflict::changed when the stored row is no longer the one this control read (another
    // writer changed a column of it meanwhile) and SaveConflict::deleted when it is gone. Throws
    // DbError.
    void ensureCurrentUnchanged() const;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // Before the current row is left; setting `cancel` keeps it.
    void validate(int aktion, bool &cancel);
    void reposition();
    // Editing through the model (see setEditingAllowed).
    void beforeColumnsChange(int column, const QVariant &alt, bool &cancel);
    void afterColumnsChange(int column, const QVariant &alt);
    void afterRowsChange();
    void writeError(const DbError &fehler);

private:
    bool leave(int aktion);
    // The rows of a refresh read, after `validate` let the current row go. Throws DbError.
    // Reads the list from the top: of a longer list its first `first` rows (whole blocks) and its
    // count, a list of no more rows whole.
    void readAnew(int first = FirstRows - 1);
    // readAtPlace found the list no longer than a chunk: read from the top, it is read whole.
    bool m_shortAtPlace = false;
    void freeLater(QVector<QVector<QVariant>> &&rows);
    int indexOrThrow(const QString &field) const;
    QString keyField() const;
    QSqlRecord readRow(qint64 key, const char *keyColumn = "lnummer") const;
    // A stored value of column `column` as the callers see it.
    QVariant fromStore(int column, const QVariant &stored) const;
    // What a column's value list, pictures, check box or pattern show for a cell, if it has one.
    std::optional<QVariant> rendering(const QModelIndex &index, int role) const;
    // The row's values, its chunk read first where it is not yet. Throws DbError.
    const QVector<QVariant> &zeile(int row) const;
    // Where the first row whose field holds the value (bound last in `binds`) stands in the
    // list's order at `order`: how many rows come before it and how many rows share its
    // order, it included ({0, 0}: no row holds it); nullopt when the order is not one of plain
    // columns of the list. Throws DbError.
    std::optional<std::pair<int, int>> orderRange(const QString &feld, const QVariantList &binds) const;
    // The rows of refreshAt read from the place of the key's row; false when that place cannot be
    // read so (no order of plain columns, a row gone meanwhile): the caller reads from the top.
    bool readAtPlace(const QString &field, const QVariant &key);
    // Whether the engine reads the list by a scan of its table and sorts all its rows before the
    // first (no index serves its condition or its order), asked once per statement and schema.
    bool sortsWholeList();
    bool m_wholeSort = false;
    QString m_wholeSortSql;
    int m_wholeSortSchema = -1;
    // readAtPlace for such a list: the row's place found in one pass over the list in its order,
    // with the rows around it.
    bool readPlaceInOnePass(const QString &field, const QVariant &key);
    // Of a list read at a place whose rows before it are not counted yet: the statement that
    // counts them (and the list's rows, where `rest`), and how many rows before the place it
    // holds.
    struct PlaceCount
    {
        QString sql;
        QVariantList binds;
        int before = 0;
        bool rest = false;
    };
    mutable std::optional<PlaceCount> m_place;
    std::unique_ptr<SideReader> m_placeReader;
    // The count started beside the window's thread, its answer taken as placeCounted.
    void startPlaceCount();
    void dropPlaceCount();
    // Counts at once what the place's count has not given yet. Throws DbError.
    void settlePlace() const;
    // The rows before the place come in above the rows read, and the rows after them at the end;
    // `firstKey` is the key of the list's first row, counted with them.
    void placeCounted(int before, std::optional<int> count, const QVariant &firstKey);
    // Of a list whose first rows are not read (those before a place): its first row's key, once
    // counted.
    QVariant m_firstKey;
    // The rows read at a place shown: `rows` those from row `ab` on, the key's row at `row`, the
    // list's count (nullopt: the list goes on past them, counted when asked).
    void showPlace(const QSqlRecord &fields, const QVector<bool> &currency, int ab, QVector<QVector<QVariant>> &&rows,
                   int row, std::optional<int> count);
    // Reads the blocks of rows `ab` to `bis` (exclusive) not read yet, in one pass. Throws DbError.
    void readRange(int ab, int bis) const;
    // Reads the rows of the chunks not read yet, in one pass. Throws DbError.
    void readRest() const;
    // Reads `anzahl` rows from row `ab` into the rows not read yet (-1: to the end); the rows
    // the statement gave, from `ab` on. Rows the count promised that the statement no longer
    // gave are left empty rows unless `gone` says the caller cuts them off. Throws DbError.
    enum class Gone { Empty, CutOff };
    int readPiece(int ab, int anzahl, Gone gone = Gone::Empty) const;
    // Of a list whose order is plain columns and which holds its key: the statement that reads
    // its last rows (as many as bound last), from the end. Nothing for any other list.
    std::optional<QString> fromBack() const;
    // Reads the rows from `ab` to the end by `sql` (see fromBack) into the rows not read yet;
    // how many rows it gave. Throws DbError.
    int readEnd(const QString &sql, int ab) const;
    bool allRead() const { return m_unread == 0 && !m_countOpen; }
    // The rows of the statement without its order, counted. Throws DbError.
    int countRows() const;
    // A count that waited is taken, and the rows it adds are offered unread. Throws DbError.
    void readCount() const;

    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_binds;
    // The statement's order apart from the rest of it: `separate` where the order can be taken
    // off (then `base` is the statement without it and `orderBy` the order's text), `terms` where
    // it is plain columns of the list, `orderUnknown` where the order stays with the statement
    // (one taken as it stands, or an order binding values of its own), `whole` where the list
    // limits its rows and is read whole, `asWritten` where the statement was taken as it stands
    // (its chunks are read around it, whatever it holds).
    struct Shape
    {
        QString base;
        QString orderBy;
        bool separate = false;
        std::optional<QList<RecordSource::OrderTerm>> terms;
        bool orderUnknown = false;
        bool whole = false;
        bool asWritten = false;
    };
    Shape m_shape;
    // The statement without its order, or the whole statement where its order stays with it.
    const QString &unordered() const { return m_shape.separate ? m_shape.base : m_sql; }
    QString m_rowSql;
    QVariantList m_rowBinds;
    // The last statement read, kept prepared: a window reloads the same rows again and again.
    QSqlQuery m_statement;
    QString m_statementSql;
    int m_statementSchema = -1;
    // Its columns declared CURRENCY, taken once per preparing.
    std::optional<QVector<bool>> m_statementCurrency;
    QString m_table;
    QSqlRecord m_fields;
    QVector<bool> m_currency; // per column: declared CURRENCY
    mutable QVector<QVector<QVariant>> m_rows;
    bool m_chunked = false;
    bool m_countLater = false;
    mutable bool m_countOpen = false;
    Read m_lastRefresh = Read::Whole;
    std::shared_ptr<ListShare> m_share;
    // Per block of 64 rows: read yet; and how many blocks are not.
    mutable QVector<bool> m_read;
    mutable int m_unread = 0;
    // The statements of the last lists read in pieces, prepared, the latest first: a window that
    // switches between a few lists reads each again without preparing it anew.
    // A statement is kept with the version of the schema it was prepared under: the engine
    // prepares a statement anew for another schema (a column added) behind the driver's back.
    struct Piece
    {
        QString sql;
        QSqlQuery q;
        int schema = -1;
        // Its columns declared CURRENCY, taken at its first read.
        std::optional<QVector<bool>> currency;
    };
    // Their counts and the searches of a row's place in their order are kept the same way, and
    // the half dozen statements of a read from a row's place in each of two orders (a header
    // sort and back).
    static constexpr int KeptPieces = 24;
    // The statement kept for `sql` run with `binds`, prepared first where none is kept (or the
    // kept one fails); the latest used comes first. Throws DbError.
    QSqlQuery &keptStatement(const QString &sql, const QVariantList &binds) const;
    mutable std::list<Piece> m_pieces;
    // Per column of the statement in m_keyFor: whether it is its table's row key.
    mutable QString m_keyFor;
    mutable QVector<bool> m_schluessel;
    bool rowKey(int column) const;
    // A column of the table that the list does not read, of row `row`, read by its key (see
    // setOtherColumnsByKey); nullopt when the list reads no such column that way. Throws DbError.
    std::optional<QVariant> otherColumn(int row, const QString &field) const;
    // The table's columns, for a list that reads the others by key.
    bool tableHasColumn(const QString &field) const;
    bool m_otherByKey = false;
    // The row last read for its other columns: its key, what it was read under, its values.
    mutable qint64 m_otherKey = 0;
    mutable Db::ChangeStamp m_otherStamp;
    mutable QSqlRecord m_otherRow;
    mutable QString m_otherTable;
    mutable QStringList m_otherColumns;
    // What the rows were read under: the connection's stamp and its write log's place.
    Db::ChangeStamp m_stand;
    Db::RowChangeMark m_mark;
    // The statement and values of the last chunked read.
    QString m_listSql;
    QVariantList m_listBinds;
    QMap<int, QString> m_captions;
    int m_current = -1;
    Modus m_modus = Modus::Browse;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;
    bool m_editable = false;
    std::function<void(int, const QVariant &)> m_cellWriter;
    QHash<int, QList<std::pair<QVariant, QString>>> m_valueLists;
    QHash<int, QList<std::pair<QVariant, QVariant>>> m_pictureLists;
    QSet<int> m_kontrollkaestchen;
    QHash<int, QString> m_columnFormats;
    QSet<int> m_locked;
};
