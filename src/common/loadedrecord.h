#pragma once

#include "platform/dberror.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The errors a save raises when the record it would write is no longer the one its window
// loaded: another workstation changed it (the old engine's number for two users changing the same
// data) or deleted it meanwhile. Nothing is written either way. `wo` names the row for the
// activity log.
namespace SaveConflict {
inline constexpr int ChangedCode = 3197;
inline constexpr int DeletedCode = 3167;
DbError changed(const QString &wo);
DbError deleted(const QString &wo);
} // namespace SaveConflict

// The stored rows of a record as a window loaded it, so that its save can check inside its own
// transaction that no other workstation changed or deleted the record meanwhile. A record is one
// or more parts: its own row by key, and the rows of other tables that belong to it by that key
// (a document's positions). Rows are compared whole, every column as stored, so a change counts
// whether or not the writer stamped it.
class LoadedRecord
{
public:
    struct Part
    {
        QString table;
        // The column that holds the record's key: the first part's own key, the others' reference.
        QString keyColumn = QStringLiteral("lnummer");
        // When given, the part's rows are compared by their count and the totals of their row ids
        // and of these columns, not whole: for the many rows of a record whose own row carries
        // the change stamp (a document's positions, which every save writes anew).
        QStringList sumFields = {};
        // When given, only these columns of the rows are compared (the others are figures the
        // window stores from them as it shows them).
        QStringList columns = {};
        // When given, the rows belong to the record through another part: `keyColumn` holds a
        // key of the rows this query (binding the record's key) selects.
        QString keysOf = {};
        // When set, every row of the table is the record's, whatever its key: a settings table,
        // whose rows a settings page writes.
        bool wholeTable = false;
    };

    // Reads the parts of record `key` as they are stored now. Throws DbError.
    void take(const QSqlDatabase &db, const QList<Part> &parts, qint64 key);
    // The same parts of the same record as stored now (what the window's own save wrote, read
    // inside its transaction, to be taken once that is committed). Throws DbError.
    LoadedRecord readAgain(const QSqlDatabase &db) const
    {
        LoadedRecord r;
        r.take(db, m_parts, m_key);
        return r;
    }
    void clear();
    bool isTaken() const { return !m_parts.isEmpty(); }
    // A column of the record's own row (the first part, when compared whole) as it was taken, by
    // its name in any case; invalid when there is no such column.
    QVariant ownValue(const QString &column) const;

    // Throws SaveConflict::deleted when the record's own row is no longer stored, and
    // SaveConflict::changed when any part's rows differ from those taken; a failed read throws
    // its own DbError.
    void ensureUnchanged(const QSqlDatabase &db) const;

private:
    using Rows = QVector<QVector<QVariant>>;
    // `spalten`, when given, takes the columns of the rows by lower-case name.
    Rows rowsOf(const QSqlDatabase &db, const Part &part, QHash<QString, int> *spalten = nullptr) const;
    QString where() const;

    QList<Part> m_parts;
    qint64 m_key = 0;
    QList<Rows> m_rows;
    // The columns of the first part's row by lower-case name.
    QHash<QString, int> m_ownColumns;
};

// The parts of a record kept in `Vorgänge` with its positions in `Bewegungen`: a business
// document, a voucher, a fuelling, a production record.
QList<LoadedRecord::Part> documentParts();
