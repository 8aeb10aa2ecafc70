#pragma once

#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class DataControl;

// The column that holds a catalogue row's number: `nummer`, or a text column holding the number
// as its decimal text (the pumps' `Kürzel`), which lists and sorts as text and whose largest
// number is its largest numeric value. A number kept as text may be the built-in row's as well.
struct CatalogueNumberColumn
{
    QString name = QStringLiteral("nummer");
    bool text = false;
};

// The SQL of a catalogue editor, apart from its window: the filtered and sorted list, the number
// proposed for a new row, and the save of one row with its unique number and record stamps.
// A catalogue table has `lnummer`, `nummer`, `bezeichnung`, `aktiv`, `status` and `Anmerkung`;
// its built-in row (`aktiv` -1) is never listed.
class CatalogueTable
{
public:
    // The list's activity filter, in the order of the window's filter entries.
    enum class Activity { Active, Inactive, All };
    // ByExtra: by the filter's extra column (German order without case), then number.
    enum class Sort { ByNumber, ByName, ByExtra };
    enum class Save { Change, Insert };
    // How the number column's filter cell selects rows: the one number typed, or every row whose
    // number, written as decimal text, begins with the typed text (taken literally, never
    // refused).
    // JetPattern: the typed text as a pattern of the old engine's wildcards, with none added.
    enum class NumberMatch { Equal, DecimalPrefix, JetPattern };

    using NumberColumn = CatalogueNumberColumn;

    // What was typed into the filter cells of the number and the name column, as typed.
    struct Filter
    {
        QString number; // one number
        QString name;   // a literal prefix, compared without case
        Activity activity = Activity::Active;
        NumberMatch numberMatch = NumberMatch::Equal;
        // A third listed column, filtered by a literal prefix like the name.
        QString extraColumn{};
        QString extraPrefix{};
    };

    // The list query for a DataControl. A number filter that is not a number is refused as the
    // old engine refused it (3464, "Datentypen im Kriterienausdruck unverträglich.");
    // `condition` is the filter condition either way.
    struct Listing
    {
        QString condition;
        QString sql;
        QVariantList binds;
        DbError refusal;
    };

    // The template's fields of one row.
    struct Row
    {
        qint64 number = 0;
        QString name;
        QVariant activity; // 0, 1, or another stored value written back as it is
        QString remark;    // stored as Null when empty
    };

    // A column of another table that holds keys of this catalogue's rows, where no foreign key
    // guards them.
    struct Reference
    {
        QString table;
        QString column;
    };

    // `stamps`: a save writes the record stamps. `highest`: the highest number a row may hold.
    // `uniqueNumber`: a save refuses a number another row holds.
    CatalogueTable(const QString &table, bool stamps, qint64 highest = 999, bool uniqueNumber = true,
                   const NumberColumn &numberColumn = {});

    const QString &table() const { return m_table; }

    // By number, or by name (German order without case) then number; ties by key.
    Listing listing(const Filter &filter, Sort sort) const;

    // One above the highest number, inactive and built-in rows included; 1 for an empty table,
    // 0 once the highest has reached the catalogue's highest number. Throws DbError.
    qint64 nextNumber(const QSqlDatabase &db) const;

    // Writes `row` through `dat`, in one transaction on `dat`'s connection (the plant connection,
    // on which the record stamps are written): the current row of `dat` (Change) or a new row
    // appended to `dat` (Insert). A number that another row holds is refused with a DuplicateKey
    // DbError, checked inside the transaction. `extraFields` sets an instance's further fields in
    // the same buffer (through dat.setField) before the remark. `afterWrite` runs with the row's
    // key once the row and its stamps are written, inside the same transaction, for the rows an
    // instance keeps beside it. Returns the row's key. A change is written only while the stored
    // row is still the one `dat` read (else the error of SaveConflict).
    // On any failure nothing is stored, `dat` holds no edit buffer, no appended row, and the
    // exception goes on to the caller.
    qint64 save(DataControl &dat, Save mode, const Row &row, const std::function<void()> &extraFields = {},
                const std::function<void(qint64)> &afterWrite = {}) const;

    // Whether a row of `references` holds `key`; the first one found ends the search. Throws
    // DbError.
    static bool referenced(const QSqlDatabase &db, qint64 key, const QList<Reference> &references);

private:
    QVariant numberValue(qint64 number) const;

    QString m_table;
    bool m_stamps;
    qint64 m_highest;
    bool m_uniqueNumber = true;
    NumberColumn m_number;
};

// The columns of other tables that name a catalogue's rows: a row one of them names is not
// deleted.
namespace CatalogueReferences {
// Every column that names rows of `table`: the relations the plant's structure declares on it,
// and the columns that name its rows without a relation (the structure could not enforce one:
// older plants hold rows that name rows no longer there). Throws DbError.
QList<CatalogueTable::Reference> of(const QSqlDatabase &db, const QString &table);
const QList<CatalogueTable::Reference> &priceLists();
const QList<CatalogueTable::Reference> &locations();
const QList<CatalogueTable::Reference> &tours();
} // namespace CatalogueReferences

// The current row of `dat` read again as stored; when that fails (the row is gone), the whole
// list. A failure of the list's read shows at its next use.
void zeileOderListeNeuLesen(DataControl &dat);

// After a save that failed inside its transaction: `dat` keeps no edit buffer, a changed row it
// had written shows as stored again, and a row it appended is read away again (both were rolled
// back with the transaction).
void speichernZuruecknehmen(DataControl &dat, bool geaendert, bool angehaengt);
