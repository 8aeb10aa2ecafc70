#pragma once

#include "plant/schema.h"
#include "platform/numberederror.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// The rows of one query, copied at once: the statement is finished before the copy is used, so a
// report that takes its time (a preview, a slow printer) never holds a read lock on the plant,
// which would keep every other workstation from writing. Nothing is written back.
//
// The rows are kept packed, a megabyte or two in memory and the rest in a temporary file, and a
// row is unpacked when it is read: a print of ten years of weighings takes the memory of a
// month's. A value read by reference stays valid until another row is read.
//
// A column knows its field type in the old engine's terms, read from the declared column type
// (it follows a column through joins and AS names); an expression takes the type of its values.
// Values are kept as stored: a Currency column holds ten-thousandths.
struct RowColumn
{
    QString name;
    Schema::Type type = Schema::Type::Text;
};

class RowCopy
{
public:
    // How far a read or a sort running on another thread has got, and the request to stop it: a
    // sort that sees it throws Stopped (the rows stay as they were); a read is stopped by
    // interrupting its statement, which fails.
    struct Watch
    {
        std::atomic<qint64> rows{0};
        std::atomic<bool> stop{false};
    };
    struct Stopped
    {
    };

    // Runs the query with its bound values and copies every row; a failure is thrown as DbError.
    // `watch` counts the rows copied.
    static RowCopy read(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                        Watch *watch = nullptr);
    // The same on a prepared query that is run again with other values; `columns` keeps the columns
    // of its first run, so a look-up repeated for every printed row reads them once.
    static RowCopy read(QSqlQuery &prepared, const QVariantList &values, QList<RowColumn> &columns);

    const QList<RowColumn> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The column of that name, found without regard to case as the old engine did; -1 when none.
    int indexOf(const QString &name) const;
    const QVariant &value(int row, int column) const;

    // The cursor of a record set that a job moves through.
    void moveFirst() { m_position = 0; }
    void moveNext() { ++m_position; }
    bool eof() const { return m_position >= m_count; }
    int position() const { return m_position; }
    // A value of the current row; a cursor past the end raises "no current record" (3021).
    const QVariant &field(int column) const;
    // By name; a name the rows lack raises error 3265 (the old engine's "not in this collection").
    const QVariant &field(const QString &name) const;

    // Sorts stably by an order of the data model ("Datum DESC", "Nummer ASC, Name"): numbers by
    // value, texts in the program's collation, Null first. False, and the order unchanged, when the
    // order names a column the rows lack or is no order at all.
    bool sort(const QString &order, Watch *watch = nullptr);
    // The same order as an ORDER BY over the rows of `sql` taken as a sub-query, so the engine
    // sorts them with the memory of a few pages: the names checked against the query's columns,
    // texts in the program's collation. Nothing when sort() would refuse the order.
    static std::optional<QString> sqlOrder(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                           const QString &order);

    RowCopy();
    ~RowCopy();
    RowCopy(const RowCopy &);
    RowCopy(RowCopy &&) noexcept;
    RowCopy &operator=(const RowCopy &);
    RowCopy &operator=(RowCopy &&) noexcept;

private:
    class Store;
    static RowCopy copyRows(QSqlQuery &q, QList<RowColumn> columns, bool typesFromValues, Watch *watch = nullptr);

    // Where row `r` stands in the store.
    qint64 placeOf(int r) const;

    QList<RowColumn> m_columns;
    std::shared_ptr<Store> m_store;
    // The rows stand in the store one after the other in the order they were read; the place of
    // every MarkEvery-th is kept, not every row's, so a copy of a million rows holds a few
    // thousand places. A row is found from the mark before it, and the next one from the row
    // read last.
    static constexpr int MarkEvery = 256;
    std::vector<qint64> m_marks;
    // After sort(): every row's place, in the new order.
    std::vector<qint64> m_sorted;
    int m_count = 0;
    int m_position = 0;
    // The row after the one read last in the order read, and its place.
    mutable int m_nextRow = -1;
    mutable qint64 m_nextAt = -1;
    // The row last read: its packed values, where each stands, and those unpacked so far.
    mutable int m_unpacked = -1;
    mutable QByteArray m_packed;
    mutable std::vector<qsizetype> m_places;
    mutable std::vector<bool> m_unpackedColumns;
    mutable QVector<QVariant> m_row;
};

// Errors of the old engine that the print windows report by number (`Fehlernummer`): raised as a
// NumberedError with the engine's text and, in brackets, what was missing.
namespace ReportFehler {
using namespace Fehlernummer;
[[noreturn]] void werfen(int nummer, const QString &zusatz = {});
} // namespace ReportFehler
