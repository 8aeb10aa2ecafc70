#pragma once

#include "plant/schema.h"
#include "platform/rowchanges.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The upgrade chain of a plant database: steps 0, 1, 2, ... each bring the structure version
// stored in `Betrieb2`.`datenbankversion3` from N to N + 1.
//
// A step is data plus code: its structure changes (`Schema::Change`s, applied in order) and an
// optional row pass that changes rows. A step and the writing of its new version (and of the
// running program's version) are one transaction: a step that fails leaves the plant exactly as
// it was before that step, at that step's version, and the next opening tries it again.
//
// Plugging in a stretch of steps (steps 42-88 as `DatenbankAnpassen2`, and so on): add the file
// src/plant/upgradesteps<F>.cpp, F being the stretch's first step, that defines
//
//     void registerUpgradeSteps42(Upgrade::Registry &registry)
//     {
//         Upgrade::Stretch s;
//         s.procedure = QStringLiteral("DatenbankAnpassen2");
//         s.first = 42;
//         s.last = 88;
//         s.steps << Upgrade::Step(42, Schema::addFields("Wiegungen", {...}), rowPass42)
//                 << Upgrade::Step(43, {Schema::relate("Kunden", "Wiegungen", "Fahrer")});
//         // A step that stores only the structure version passes storesProgramVersion = false;
//         // one that moves values through a temporary field puts the later changes in
//         // structureAfter.
//         // s.onFailure: the stretch's own failure handling; when empty, every failure gives the
//         // general upgrade message and ends the program (`Upgrade::generalFailure`).
//         registry.add(s);
//     }
//
// The build finds every such file (CMake globs src/plant/upgradesteps*.cpp and generates the
// calls), so nothing else needs to change. The driver runs the stretches in the order of their
// first step, which is the hand-over from one procedure to the next. A row pass gets the plant
// connection inside the step's transaction; it returns the first error, which fails the step
// (the helpers at the end of this header: `fill` for "every row gets ...", `pointAt` for
// "every row refers to the first row that ... returns", `inOrder` for several of them,
// `insertRow` for a built-in row, `firstKey` for a look-up; a look-up that finds no row where
// the old row pass needed one is `noRow`, code 3021). A row pass writes each field of a row at
// most once: a jump over many steps checks the values a step wrote at its end.
//
// Several due steps run as one jump (`runJump`): one transaction, the rebuilds of the big tables
// once at its end, the values of `fill` and `pointAt` handed to the fields their step adds
// without rewriting every row, the foreign keys checked once. When anything fails, the steps run
// again one by one from the start, each in its own transaction.
//
// Tests of a stretch get a plant at version k with `Upgrade::createPlantAtVersion(path, k,
// connectionName)`: the base structure and its rows (version 0), then the real chain up to
// version k; `Upgrade::runChain(db, k2)` then runs the steps up to version k2 without messages.
namespace Upgrade {

struct ProgramVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;
    // Major × 100000000 + Minor × 10000 + Revision.
    double number() const { return major * 100000000.0 + minor * 10000.0 + revision; }
};
// The version of this program (a build property); tests may set another one.
ProgramVersion runningVersion();
void setRunningVersion(const std::optional<ProgramVersion> &v);

// The row pass of a step: runs inside the step's transaction on the plant connection.
using RowPass = std::function<DbError(const QSqlDatabase &db)>;

struct Step
{
    Step() = default;
    Step(int number, QList<Schema::Change> structure = {}, RowPass rows = {}, QList<Schema::Change> structureAfter = {},
         bool storesProgramVersion = true)
        : number(number), structure(std::move(structure)), rows(std::move(rows)),
          structureAfter(std::move(structureAfter)), storesProgramVersion(storesProgramVersion)
    {
    }

    int number = 0;
    QList<Schema::Change> structure;
    RowPass rows;
    // Structure changes after the row pass (a step that moves values through a temporary field).
    QList<Schema::Change> structureAfter;
    // Some steps store only the structure version, not the program's.
    bool storesProgramVersion = true;
};

// Where a failure happened.
struct Failure
{
    enum class Where { ReadingVersion, Step, StoringVersion, StoringProgramVersion, CheckingProgramVersion };
    Where where = Where::Step;
    int version = 0; // `DBVersion` at the failure: the failed step's number
    DbError error;
    QString path; // the plant database file, as the messages name it
};

enum class Outcome {
    Completed,  // every due step ran (or none was due)
    Stopped,    // the chain stopped at a failed step; the plant opens at the version reached
    EndProgram, // the caller must end the program (`ProgrammBeenden` with 0)
    Damaged,    // the file proved damaged before a failure was reported; nothing was said
};

struct Stretch
{
    QString procedure; // "DatenbankAnpassen1", "DatenbankAnpassen2", ...
    int first = 0;
    int last = 0;
    QList<Step> steps;
    // Row passes of several steps done as one pass while a jump runs all of them: their own row
    // passes are left out, and `rows` runs in the last one's place. It must leave every row as
    // the steps one by one do; step by step (and in a jump without all of them) they run alone.
    struct MergedRows
    {
        QList<int> steps;
        RowPass rows;
    };
    QList<MergedRows> merged;
    // Shows the stretch's messages and decides; empty means `generalFailure`.
    std::function<Outcome(const Failure &)> onFailure;
};

class Registry
{
public:
    void add(const Stretch &s);
    // Ordered by first step.
    const QList<Stretch> &stretches() const { return m_stretches; }
    const Step *step(int number) const;
    const Stretch *stretchOf(int number) const;
    // The version a plant has after the whole chain (highest step + 1).
    int currentVersion() const;

    // The registry with every stretch of the build registered.
    static const Registry &instance();

private:
    QList<Stretch> m_stretches;
};

// The general upgrade message ("Bei der Anpassung der Datenbank ...") and EndProgram.
Outcome generalFailure(const Failure &f);
// The failure handling of `DatenbankAnpassen1` (steps 0-41, reading the version, the program
// version check): a field that exists already stops the chain (Stopped); a file that cannot be
// opened or written, a disk error and anything else end the program, each with its message.
Outcome firstStretchFailure(const Failure &f);

// `DatenbankAnpassen1`: brings the plant database at `path` up to the current version, showing
// the chain's messages through `dialogs()`. Opens its own connection to the file and closes it
// again. On `EndProgram` the caller ends the program without the backup reminder.
Outcome DatenbankAnpassen1(const QString &path);
// The same on a connection the caller holds (outside any transaction); `path` names the file in
// messages. `atTheEnd` (the opening's added fields) goes into the transaction of a jump that
// reaches the current version, after the rebuilds of the big tables (`Transaction::commit`). `damaged`, where
// given, is asked before a failure is reported and before the chain commits anything: when it
// holds, the outcome is Damaged instead, without a message and with nothing of the chain kept
// (a chain that works while the file is still being checked).
Outcome DatenbankAnpassen1(const QSqlDatabase &db, const QString &path, const QList<Schema::Change> &atTheEnd = {},
                           const std::function<bool()> &damaged = {});

// The version stores, on the plant connection (inside the caller's transaction).
DbError DatenbankversionSpeichern(const QSqlDatabase &db, int version);
DbError ProgrammversionSpeichern(const QSqlDatabase &db);
// `datenbankversion3` of the first `Betrieb2` row; an empty value counts as 0.
std::optional<int> storedVersion(const QSqlDatabase &db, DbError *error = nullptr);

// Without messages: runs every due step from the stored version while it is below `upTo`.
// Returns the failure, if any. More than one due step are tried first as one jump (`runJump`);
// when that fails, they run one by one from the start, so that a failure names its step and the
// plant keeps the version before it, unless `giveUp`, asked then, holds (the file proved damaged
// meanwhile): the failure is then the jump's, of its first step. `giveUp` is also asked before
// the first commit, which does not happen when it holds: the work so far is rolled back.
std::optional<Failure> runChain(const QSqlDatabase &db, int upTo = 1 << 30, const QString &path = {},
                                const QList<Schema::Change> &atTheEnd = {},
                                const std::function<bool()> &giveUp = {});
// The due steps below `upTo` in one transaction, the rebuilds of their tables waiting for its
// end (`Schema::Transaction::deferRebuilds`) and their foreign keys checked once there. Whether it
// was done; when not, nothing of it stays.
bool runJump(const QSqlDatabase &db, int upTo = 1 << 30, const QString &path = {});
// Runs one step with its version stores in one transaction; its commit checks the foreign keys
// of every table, or of those the step changed.
std::optional<Failure> runStep(const QSqlDatabase &db, const Step &step, const QString &path = {},
                               Schema::Transaction::KeyCheck check = Schema::Transaction::KeyCheck::All);

// The chain's connection while it runs (and while whatever follows it on the same file runs):
// - a larger page cache: its steps rewrite whole tables, and a plant that fits the cache is
//   written once at the commit instead of spilled page by page;
// - no log of each row written: a list open on the plant reads it again after the chain anyway;
// - temporary tables and sorts in memory: the values set aside for a big table's rebuild and the
//   sorts of its indexes would otherwise go through a temporary file page by page.
// The settings before are back at its end; nested, the inner one keeps the outer one's cache.
class ChainConnection
{
public:
    explicit ChainConnection(const QSqlDatabase &db);
    ~ChainConnection();
    ChainConnection(const ChainConnection &) = delete;
    ChainConnection &operator=(const ChainConnection &) = delete;

private:
    bool noTemporaryTables() const;

    QSqlDatabase m_db;
    const Db::RowLogPause m_rewrite;
    QVariant m_before;
    QVariant m_tempStore;
};

// Indexes outside the specified structure that keep reads of a big plant fast; a plant at the
// current version has them.
DbError ensureSpeedIndexes(const QSqlDatabase &db);
// The addresses a document offers as its representative: the active employees and the built-in
// row. One of those indexes holds them alone in the order of their short names, for a list whose
// condition is this text as it stands.
QString staffCondition();
// The same made after the opening, on a thread of their own that gives way to every write of the
// plant (`Db::runLater`): the plant works without them, only slower, until they are there.
DbError speedIndexesLater(const QSqlDatabase &db, const QString &path);
// Fields outside the specified structure that this program keeps in a plant (a cancellation's
// reference to the document it reverses): nullable, so a program that does not know them reads
// and writes the rows as before. A plant at the current version gets them at its opening;
// nothing changes where they are there already.
DbError ensureAddedFields(const QSqlDatabase &db);
// The changes that give the plant the added fields it lacks.
QList<Schema::Change> addedFieldChanges(const QSqlDatabase &db);

// Fields that plants made before their declaration was widened still hold narrower get the wide
// type, their values kept; every opening runs it (`DatenbankAnpassen1`), and it changes nothing
// where they are wide already.
DbError widenColumns(const QSqlDatabase &db);

// The base structure: the 42 tables a plant database has at version 0, and their first rows.
QList<Schema::Table> baseTables();
QList<Schema::Change> baseRelations();
DbError createBase(const QSqlDatabase &db);

// A new plant file at version `version` (base, then the chain), opened under `connectionName`.
DbError createPlantAtVersion(const QString &path, int version, const QString &connectionName);

// Row helpers for row passes: every row of `table` (and only those matching `where`, an SQL
// condition without outside values) gets the values.
DbError setAll(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QVariant>> &values,
               const QString &where = {});
// The key of the first row of `sql` (the old engine's "first row yielded"), or nothing; a query
// that fails finds nothing too, and leaves its error in `error` when given.
std::optional<qlonglong> firstKey(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                                  DbError *error = nullptr);

using Values = QList<std::pair<QString, QVariant>>;
// The row pass "every row of `table` (and only those matching `where`, as for `setAll`) gets the
// values".
RowPass fill(const QString &table, const Values &values, const QString &where = {});
// What a row pass of `pointAt` does when its look-up finds no row.
enum class WithoutRow { Fails, LeavesRows };
// The row pass "every row of `table` gets `fields` := the key that `lookup` finds first, plus
// `more`"; a table without rows is left alone (and the look-up not made). A look-up without a row
// fails the pass (`noRow`, naming `what`, or the look-up itself when empty), or with `LeavesRows`
// leaves the rows as they are.
RowPass pointAt(const QString &table, const QStringList &fields, const QString &lookup, const Values &more = {},
                WithoutRow without = WithoutRow::Fails, const QString &what = {});
// The row pass "every row of `table` gets `field` := the value of the first of `cases` whose
// condition (an SQL condition over the row's own fields, as `where` of `fill`) it meets, else
// `otherwise`": `fill` of `otherwise`, then a `fill` for each case, the last case first. In a jump
// over a big table the table's rebuild at its end writes them (`Schema::fillCasesAtRebuild`).
RowPass fillCases(const QString &table, const QString &field, const Values &cases, const QVariant &otherwise);
// Row passes one after the other; the first failure ends them. Before a part that does not only
// give values, the fields its step added so far get their columns.
RowPass inOrder(const QList<RowPass> &passes);
// Whether a row pass only gives rows values (`fill`, `pointAt`, `inOrder`): it reads no field
// that its step adds, so that a jump over many steps may hand the values to the fields as they
// are added (`Schema::fillAll`) instead of rewriting every row.
bool givesValuesOnly(const RowPass &rows);
// Every field the same value.
Values valuesOf(const QList<Schema::Field> &fields, const QVariant &v);
// Adds one row (a built-in row).
DbError insertRow(const QSqlDatabase &db, const QString &table, const Values &values);
bool hasRows(const QSqlDatabase &db, const QString &table);
// The old engine's "no current record" (3021): a look-up found no row where a step needed one.
DbError noRow(const QString &what);

} // namespace Upgrade
