#pragma once

#include "common/sqlidentifier.h"

#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class TransactionGuard;

namespace Schema {
struct Deferred;
}

// The plant database's structure in the terms of the old engine (tables, typed fields, indexes,
// named relations), applied to SQLite.
//
// How the definitions are kept in the file, so that they read back exactly:
// - A field's engine type, its size and whether it allows an empty text are its declared column
//   type, chosen so that SQLite's column affinity is right:
//     Text(n) "TEXT(n)", Memo "TEXT", Byte "TINYINT", Integer "SMALLINT", Long "INTEGER",
//     auto-increment Long "INTEGER PRIMARY KEY AUTOINCREMENT", Single "FLOAT", Double "DOUBLE",
//     Currency "CURRENCY" (the value times 10,000 as an integer), Yes/No "YESNO",
//     Date "DATE TEXT". A text that must not be empty is declared with the prefix "NONEMPTY "
//     ("NONEMPTY TEXT(20)").
//   Required is NOT NULL; the default value is the column's DEFAULT. Text columns use the
//   collation "DE"; widths, the 8-, 16- and 32-bit ranges and the non-empty rule are CHECK
//   constraints made from the type, so they are rebuilt from it and never parsed.
// - An index named N on table T is the SQLite index "T.N" (index names of the engine are per
//   table); its fields, order and uniqueness come back from SQLite itself.
// - Relations are enforced foreign keys of the foreign table. Their names and field pairs are
//   rows of the table `schema_relations`, from which the foreign keys are made whenever a table is
//   (re)built; each relation also gets an index on its foreign field, named like the relation.
//
// Changes use ALTER TABLE where SQLite can (add field, rename, indexes) and otherwise rebuild the
// table: a new table from the changed definition, the rows copied over, the old table dropped and
// the new one renamed (a small table's rows are set aside and the table made anew under its
// name), its indexes recreated and the auto-increment counter kept, so that keys are never
// reused. Foreign keys are switched off for the rebuild and checked before the change is
// committed (see `Schema::Transaction`).
namespace Schema {

enum class Type { Text, Memo, Byte, Integer, Long, Counter, Single, Double, Currency, YesNo, Date };

// The engine's text fields default to 50 characters and refuse more than 255.
inline constexpr int DefaultTextSize = 50;
inline constexpr int MaxTextSize = 255;

// From this many rows on, a table is big: rebuilding it costs more than the schema work around
// it, and a transaction over many changes keeps its rebuilds waiting (`Transaction::deferRebuilds`).
inline constexpr int BigTableRows = 1000;

// The error code of adding a field that exists already (the old engine's number for a field
// defined twice; the upgrade chain tells a version mismatch by it).
inline constexpr int FieldExistsCode = 3191;

struct Field
{
    QString name;
    Type type = Type::Long;
    int size = 0; // Text only; 0 means the default size
    bool required = false;
    // The engine's default for a new text field is false: an empty text is refused.
    bool allowZeroLength = false;
    // Null for none. For Currency the value in units (1.5 is stored as 15000).
    QVariant defaultValue;

    bool isText() const { return type == Type::Text || type == Type::Memo; }
    int textSize() const { return type == Type::Text ? (size > 0 ? size : DefaultTextSize) : 0; }
    bool operator==(const Field &) const = default;
};

struct Index
{
    QString name;
    QStringList fields;
    bool unique = false;
    bool primary = false; // on the auto-increment field: that field is the key already
    // A partial index's condition: it holds only the rows that pass it, and serves a read whose
    // WHERE has this same condition as one of its AND terms.
    QString where = {};
    bool operator==(const Index &) const = default;
};

// One-to-many, enforced, no cascades: every row's `foreignField` in `foreignTable` names a row
// of `table` by `field`, or is Null.
struct Relation
{
    QString name;
    QString table;
    QString field;
    QString foreignTable;
    QString foreignField;
    bool operator==(const Relation &) const = default;
};

struct Table
{
    QString name;
    QList<Field> fields;
    QList<Index> indexes;

    const Field *field(const QString &name) const;
};

// Field shorthands for definitions written as data.
Field text(const QString &name, int size, bool allowZeroLength = true);
Field memo(const QString &name, bool allowZeroLength = true);
Field byte(const QString &name);
Field integer(const QString &name);
Field longField(const QString &name);
Field counter(const QString &name = QStringLiteral("Lnummer"));
Field single(const QString &name);
Field doubleField(const QString &name);
Field currency(const QString &name);
Field yesNo(const QString &name);
// prefix1 .. prefixN fields of one kind ("Messwert21" to "Messwert50").
QList<Field> numbered(const QString &prefix, int from, int to, Field (*make)(const QString &));
// A table with the usual auto-increment key `Lnummer` and its primary index "Lnummer".
Table keyedTable(const QString &name, QList<Field> fields);

// One structure change, as data.
struct Change
{
    enum class Kind {
        CreateTable,    // table
        AddField,       // tableName, field
        DropField,      // tableName, name
        AlterField,     // tableName, field (the field's new definition, found by its name)
        RenameField,    // tableName, name -> newName
        CreateIndex,    // tableName, index
        DropIndex,      // tableName, name
        CreateRelation, // relation
        DropRelation,   // name
        DropTable,      // tableName
        RenameTable,    // tableName -> newName
    };
    Kind kind = Kind::CreateTable;
    QString tableName;
    QString name;
    QString newName;
    Table table;
    Field field;
    Index index;
    Relation relation;

    static Change createTable(const Table &t);
    static Change addField(const QString &table, const Field &f);
    static Change dropField(const QString &table, const QString &name);
    static Change alterField(const QString &table, const Field &f);
    static Change renameField(const QString &table, const QString &from, const QString &to);
    static Change createIndex(const QString &table, const Index &i);
    static Change dropIndex(const QString &table, const QString &name);
    static Change createRelation(const Relation &r);
    static Change dropRelation(const QString &name);
    static Change dropTable(const QString &table);
    static Change renameTable(const QString &from, const QString &to);
};
// `AddField` for each field, in order.
QList<Change> addFields(const QString &table, const QList<Field> &fields);
// A relation named `table` + `foreignTable` (+ suffix) from `table`.Lnummer to foreignTable.field.
Change relate(const QString &table, const QString &foreignTable, const QString &foreignField,
              const QString &suffix = {});

// Runs structure changes on a connection: foreign keys off, one transaction, a foreign key check
// before the commit, foreign keys on again. Must begin outside any transaction (SQLite ignores
// the foreign-key switch inside one); everything applied through it is one change. It is a
// `TransactionGuard` underneath, so guards that helpers open inside it join it.
//
// The check covers what the transaction can have broken, collected from the statements it ran:
// the tables it inserted into, rebuilt or created, the tables whose referring fields it updated,
// and the tables referring to one it deleted rows from or whose referred-to field it updated.
// A plant with many rows in a few big tables then pays for checking them only when a change
// touched them. `KeyCheck::All` checks every table, as for a change whose statements are not
// seen one by one.
class Transaction
{
public:
    enum class KeyCheck { Changed, All };
    explicit Transaction(const QSqlDatabase &db, KeyCheck check = KeyCheck::Changed);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    const DbError &beginError() const { return m_beginError; }
    // Checks the foreign keys, then commits; on any error everything is rolled back.
    // `afterRebuilds` are applied once the waiting rebuilds are done, before the key check. Fields
    // they add that every row holds Null in (neither required nor with a default) go into each
    // table by one change of its stored definition, checks included, which Null passes in every
    // row: no table is rebuilt or read through for them.
    DbError commit(const QList<Change> &afterRebuilds = {});
    void rollback();

    // From now on rebuilds wait for the commit, which rebuilds each changed table once: for a
    // transaction that changes the same tables many times (the upgrade chain's jump over many
    // steps). Fields added to a table go in at the end of the unit of work (or as soon as
    // anything reads the table's structure), a small table's all in one rebuild that also
    // writes the values `fillAll` gave them. A big one (`bigTables`) is not rebuilt before the
    // commit: its fields go in without their CHECK constraints, which are checked against what
    // the unit wrote and put in place by the commit's rebuild, and values `fillAll` gave them are
    // read through defaults until then. The structure and every row come out as with a rebuild
    // per change; where that could differ, the commit fails.
    void deferRebuilds(const QStringList &bigTables);
    // The fields added so far get their columns (before work that reads them).
    DbError addQueuedFields();
    // Ends one unit of work (an upgrade step) while rebuilds wait: its added fields get their
    // columns, and what it wrote into fields still without their CHECK constraints is checked.
    DbError endOfUnit();

    struct ChangeLog;

private:
    void startLogging();
    void stopLogging();
    void stopDeferring();
    DbError rebuildDeferred();

    QSqlDatabase m_db;
    KeyCheck m_check;
    std::unique_ptr<TransactionGuard> m_guard;
    std::unique_ptr<ChangeLog> m_log;
    std::unique_ptr<Deferred> m_deferred;
    bool m_active = false;
    DbError m_beginError;
};

// Milliseconds spent in each phase of the upgrade chain, summed while a collector is set (the
// bench's per-phase figures).
struct PhaseTimes
{
    double rowPasses = 0;
    double structure = 0;
    double keyChecks = 0;
    double commits = 0;
    QList<std::pair<double, int>> steps; // milliseconds of each unit of work (an upgrade step)
};
void collectPhaseTimes(PhaseTimes *into);
PhaseTimes *collectedPhaseTimes();

// Applies changes in order inside the caller's `Schema::Transaction`; stops at the first error.
DbError apply(const QSqlDatabase &db, const QList<Change> &changes);
DbError apply(const QSqlDatabase &db, const Change &change);

// Every row of `table` (or those matching `where`, an SQL condition without outside values) gets
// the values. While the table's rebuilds wait (`Transaction::deferRebuilds`), fields added in the
// current unit of work and not yet in the table take the values as their defaults instead.
DbError fillAll(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QVariant>> &values,
                const QString &where = {});

// While the rebuilds of a big table wait (`Transaction::deferRebuilds`): every row's `field`, added
// while they wait, gets the value of `value` (an SQL expression over the row, read now), which the
// commit's rebuild writes instead of an update rewriting every row now. Anything that might see
// the field before then (reading or writing it, a new row, a changed key or structure of the
// table) fails the commit, so the caller's work runs again without waiting rebuilds. `taken`
// tells whether it was done so; when not, the caller updates the rows itself.
DbError fillAtRebuild(const QSqlDatabase &db, const QString &table, const QString &field, const QString &value,
                      bool &taken);
// The same for several fields at once, read in one pass over the rows: each value an SQL expression
// over the row, with `bound` for its placeholders. Either every field is taken or none is.
// `joins` (" LEFT JOIN ...") adds to each row the rows its values read, each joined once for the
// pass rather than looked up once per value; a row that meets more than one of them fails.
// `refuse`, an SQL condition over the row and its joins, is looked at in the same pass: where any
// row meets it, nothing is taken and `refused` tells so.
DbError fillAtRebuild(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QString>> &values,
                      const QVariantList &bound, bool &taken, const QString &joins = {}, const QString &refuse = {},
                      bool *refused = nullptr);

// While the rebuilds of a big table wait (`Transaction::deferRebuilds`): every row's `field`, added
// while they wait, gets the value of the first of `cases` whose condition (an SQL condition over
// the row's own fields) it meets, or `otherwise`. The commit's rebuild writes them, evaluating the
// conditions then, instead of updates rewriting the rows now; the values are checked against the
// field now. Anything that would make the conditions read other values then (a change of a field
// they read) or that might see `field` before (as for the other `fillAtRebuild`) fails the
// commit. A condition that reads another table or a field whose value waits as well is not
// taken (`taken` false): the caller updates the rows itself.
DbError fillCasesAtRebuild(const QSqlDatabase &db, const QString &table, const QString &field,
                           const QList<std::pair<QString, QVariant>> &cases, const QVariant &otherwise, bool &taken);

// While the rebuild of a big table waits (`Transaction::deferRebuilds`): every row's fields, each
// added while it waits, get `values` (SQL expressions over the row and the rows `joins` adds; a
// value that is a placeholder alone takes the next of `bound`), which the rebuild computes as it
// copies the rows, instead of a pass now. The joins read only the temporary tables of `copies`,
// which the caller hands over when the values are taken (`taken`): nothing else may write them,
// and the rebuild drops them. The row's own fields that the values read must keep their values
// until then, as for `fillCasesAtRebuild`. The values are checked against their fields now, in
// one pass (`anyRowMeets`) that also looks for a row meeting `refuse`, an SQL condition over the
// row and its joins: where a row fails a check or meets it, nothing is taken and `refused` tells
// so. Where the values cannot be left so (`taken` false), the caller sets them itself.
DbError computeAtRebuild(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QString>> &values,
                         const QVariantList &bound, const QString &joins, const QStringList &copies, bool &taken,
                         const QString &refuse = {}, bool *refused = nullptr);

// Whether any row of `table`, with the rows `joins` adds to it, meets `condition` (`met`). Where
// the fields of the table that they read compare as they are stored, each combination of their
// values and types is looked at once rather than every row.
DbError anyRowMeets(const QSqlDatabase &db, const QString &table, const QString &joins, const QString &condition,
                    bool &met);

// For one pass over a big table that joins small tables by their keys: of each of `tables`, a
// temporary copy of its key and of the fields `select` (a query over them) reads, with the same
// types and collations, so that the pass reads short rows instead of the tables' whole rows.
// `copies` gets each copy's name (by the table's name in lower case); a table whose key is not
// its row number, or a query that cannot be read so, gets none. The copy of a table of `indexed`
// gets its indexes over the fields it copies as well. The caller drops the copies.
DbError narrowCopies(const QSqlDatabase &db, const QString &select, const QStringList &tables,
                     QHash<QString, QString> &copies, const QStringList &indexed = {});

// While the rebuild of a big table waits and is due anyway (`Transaction::deferRebuilds`): every
// row's `field`, one the table has, gets `value` (an SQL expression over the row's own fields, the
// field itself included), which the rebuild evaluates and writes instead of an update rewriting
// every row now. The values are checked against the field now. Anything that would make the
// value read other values then (a change of a field it reads) or that might see `field` before
// (as for `fillAtRebuild`) fails the commit. A value that reads another table or a field whose
// value waits as well is not taken (`taken` false): the caller updates the rows itself.
DbError setAtRebuild(const QSqlDatabase &db, const QString &table, const QString &field, const QString &value,
                     bool &taken);

// Whether `table` holds at least `BigTableRows` rows.
bool isBigTable(const QSqlDatabase &db, const QString &table);
// Whether a transaction on the connection keeps tables' rebuilds waiting.
bool rebuildsWait(const QSqlDatabase &db);
// While rebuilds wait: the fields added so far get their columns (`Transaction::addQueuedFields`).
DbError addQueuedFields(const QSqlDatabase &db);

// Creates an index outside any step unless one of that name is there; for indexes that only
// serve speed and that a plant gets whatever version it came from.
DbError ensureIndex(const QSqlDatabase &db, const QString &table, const Index &i);
// The same for each (table, index) of `indexes`, the plant's indexes read once; the first error,
// an index a file cannot take keeping none of the others from it.
DbError ensureIndexes(const QSqlDatabase &db, const QList<std::pair<QString, Index>> &indexes);
// The statements that make those of `indexes` that the plant lacks (each CREATE INDEX IF NOT
// EXISTS, so that it may run again), or the error of reading the plant's indexes.
DbError missingIndexes(const QSqlDatabase &db, const QList<std::pair<QString, Index>> &indexes,
                       QStringList &statements);

// Creates the bookkeeping of this layer in a new database (called by createTable when missing).
DbError ensureCatalogue(const QSqlDatabase &db);

// Reading back.
QStringList tableNames(const QSqlDatabase &db); // user tables, without this layer's own
bool hasTable(const QSqlDatabase &db, const QString &table);
bool hasField(const QSqlDatabase &db, const QString &table, const QString &field);
std::optional<Table> readTable(const QSqlDatabase &db, const QString &table);
QList<Relation> readRelations(const QSqlDatabase &db);
// Names of the relations from `table` to `foreignTable`, in the order they were made.
QStringList relationsBetween(const QSqlDatabase &db, const QString &table, const QString &foreignTable);

// The declared column type of a field and back.
QString declaredType(const Field &f);
bool parseDeclaredType(const QString &declared, bool primaryKey, Field &f);
using ::quoted;

} // namespace Schema
