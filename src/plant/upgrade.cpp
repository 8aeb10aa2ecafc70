#include "upgrade.h"

#include "common/documentstore.h"
#include "common/protokoll.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/rowchanges.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

// Declarations of every src/plant/upgradesteps<F>.cpp and the function calling them, made by
// the build from the files it finds.
#include "plant/upgradestretches.inc"

namespace Upgrade {

namespace {

std::optional<ProgramVersion> &versionOverride()
{
    static std::optional<ProgramVersion> v;
    return v;
}

const QChar LF(10);

// The first row of `Betrieb2`, as the old engine's first move found it.
const QString FirstPlantRow = QStringLiteral("(SELECT rowid FROM Betrieb2 ORDER BY rowid LIMIT 1)");

DbError updatePlantRow(const QSqlDatabase &db, const QString &assignments, const QVariantList &values)
{
    QSqlQuery q(db);
    if (DbError e = Db::query(
            q, QStringLiteral("UPDATE Betrieb2 SET %1 WHERE rowid = %2").arg(assignments, FirstPlantRow), values))
        return e;
    return q.numRowsAffected() > 0 ? DbError{} : noRow(QStringLiteral("Betrieb2"));
}

QString described(const DbError &e)
{
    return e.messageText();
}

// Whether a failure is the old engine's "file cannot be opened" (locked elsewhere, no right to
// write) or its disk or network error.
bool cannotOpen(const DbError &e)
{
    return e.kind == DbError::Kind::ReadOnly || e.kind == DbError::Kind::Locked ||
           e.kind == DbError::Kind::MissingFile || (e.code & 0xff) == 14 /* SQLITE_CANTOPEN */;
}

bool diskError(const DbError &e)
{
    return e.kind == DbError::Kind::DiskFull || (e.code & 0xff) == 10 /* SQLITE_IOERR */;
}

QString pathText(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Outcome firstStretchFailure(const Failure &f)
{
    const QString path = pathText(f.path);
    if (f.error.code == Schema::FieldExistsCode) {
        dialogs().message(QStringLiteral("Die Versionsnummer Ihrer Datenbank entspricht nicht den Tabellenfeldern.") +
                              LF + LF + described(f.error) + QLatin1Char('.'),
                          g().MeldungTitel2, Dialogs::Icon::Critical);
        return Outcome::Stopped;
    }
    if (cannotOpen(f.error)) {
        dialogs().message(QStringLiteral("Die Datenbank '") + path + QStringLiteral("' kann nicht geöffnet werden.") +
                              LF + LF + QStringLiteral("Mögliche Ursachen sind:") + LF +
                              QStringLiteral("-Die Datenbank ist schreibgeschützt") + LF +
                              QStringLiteral("-Die Datenbank ist bereits geöffnet") + LF +
                              QStringLiteral("-Sie haben keine Berechtigung, auf dieses Laufwerk zu schreiben") + LF +
                              LF + QStringLiteral("Das Programm muss neu gestartet werden."),
                          g().MeldungTitel2, Dialogs::Icon::Critical);
        const auto answer = dialogs().message(
            QStringLiteral("Soll beim nächsten Programmstart der erste Stammdatenbetrieb geladen werden?"),
            g().MeldungTitel3, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
        if (answer == Dialogs::Answer::Yes)
            Files::writeTextFile(Files::resolve(g().Programmpfad, QStringLiteral("FERMO.DAT")),
                                 QStringLiteral("Stammdaten allgemein.0000\n"));
        return Outcome::EndProgram;
    }
    if (diskError(f.error)) {
        dialogs().message(QStringLiteral("Die Datenbank '") + path + QStringLiteral("' kann nicht geöffnet werden.") +
                              LF + LF + described(f.error) + QLatin1Char('.') + LF + LF +
                              QStringLiteral("Das Programm muss neu gestartet werden."),
                          g().MeldungTitel2, Dialogs::Icon::Critical);
        return Outcome::EndProgram;
    }
    return generalFailure(f);
}

namespace {

Registry makeRegistry()
{
    Registry r;
    registerUpgradeStretches(r);
    return r;
}

std::optional<Failure> failure(Failure::Where where, int version, const DbError &e, const QString &path)
{
    return Failure{where, version, e, path};
}

} // namespace

ProgramVersion runningVersion()
{
    if (versionOverride())
        return *versionOverride();
    return ProgramVersion{FERMO_VERSION_MAJOR, FERMO_VERSION_MINOR, FERMO_VERSION_REVISION};
}

void setRunningVersion(const std::optional<ProgramVersion> &v)
{
    versionOverride() = v;
}

// ---------------------------------------------------------------------------------------------

void Registry::add(const Stretch &s)
{
    m_stretches << s;
    std::sort(m_stretches.begin(), m_stretches.end(),
              [](const Stretch &a, const Stretch &b) { return a.first < b.first; });
}

const Step *Registry::step(int number) const
{
    for (const Stretch &s : m_stretches)
        for (const Step &st : s.steps)
            if (st.number == number)
                return &st;
    return nullptr;
}

const Stretch *Registry::stretchOf(int number) const
{
    for (const Stretch &s : m_stretches)
        if (number >= s.first && number <= s.last)
            return &s;
    return nullptr;
}

int Registry::currentVersion() const
{
    int v = 0;
    for (const Stretch &s : m_stretches)
        for (const Step &st : s.steps)
            v = std::max(v, st.number + 1);
    return v;
}

const Registry &Registry::instance()
{
    static const Registry r = makeRegistry();
    return r;
}

Outcome generalFailure(const Failure &f)
{
    dialogs().message(QStringLiteral("Bei der Anpassung der Datenbank '") + pathText(f.path) +
                          QStringLiteral("' auf die Datenbankversion ") + QString::number(f.version + 1) +
                          QStringLiteral(" ist ein Fehler ") + QString::number(f.error.code) +
                          QStringLiteral(" aufgetreten.") + LF + LF + described(f.error) + QLatin1Char('.') + LF + LF +
                          QStringLiteral("Das Programm muss neu gestartet werden."),
                      g().MeldungTitel2, Dialogs::Icon::Critical);
    return Outcome::EndProgram;
}

// ---------------------------------------------------------------------------------------------

DbError DatenbankversionSpeichern(const QSqlDatabase &db, int version)
{
    return updatePlantRow(db, QStringLiteral("datenbankversion3 = ?"), {version});
}

DbError ProgrammversionSpeichern(const QSqlDatabase &db)
{
    const ProgramVersion v = runningVersion();
    return updatePlantRow(db, QStringLiteral("programmversion1 = ?, programmversion2 = ?, programmversion3 = ?"),
                          {v.major, v.minor, v.revision});
}

std::optional<int> storedVersion(const QSqlDatabase &db, DbError *error)
{
    QSqlQuery q(db);
    DbError e = Db::query(q, QStringLiteral("SELECT datenbankversion3 FROM Betrieb2 ORDER BY rowid LIMIT 1"));
    if (!e && !q.next())
        e = noRow(QStringLiteral("Betrieb2"));
    if (e) {
        if (error)
            *error = e;
        return std::nullopt;
    }
    return q.value(0).isNull() ? 0 : q.value(0).toInt();
}

namespace {

// The work of one step inside the caller's transaction: its structure, its rows, the structure
// after them, and its version stores.
std::optional<Failure> stepWork(const QSqlDatabase &db, const Step &step, const QString &path,
                                Schema::Transaction *jump = nullptr, const RowPass *mergedRows = nullptr)
{
    const RowPass &rows = mergedRows ? *mergedRows : step.rows;
    const int n = step.number;
    Schema::PhaseTimes *times = Schema::collectedPhaseTimes();
    QElapsedTimer clock, whole;
    clock.start();
    whole.start();
    const auto lap = [&](double Schema::PhaseTimes::*phase) {
        if (times)
            times->*phase += clock.nsecsElapsed() / 1e6;
        clock.restart();
    };
    if (DbError e = Schema::apply(db, step.structure))
        return failure(Failure::Where::Step, n, e, path);
    if (jump && !givesValuesOnly(rows))
        if (DbError e = jump->addQueuedFields())
            return failure(Failure::Where::Step, n, e, path);
    lap(&Schema::PhaseTimes::structure);
    if (rows)
        if (DbError e = rows(db))
            return failure(Failure::Where::Step, n, e, path);
    lap(&Schema::PhaseTimes::rowPasses);
    if (DbError e = Schema::apply(db, step.structureAfter))
        return failure(Failure::Where::Step, n, e, path);
    lap(&Schema::PhaseTimes::structure);
    if (DbError e = DatenbankversionSpeichern(db, n + 1))
        return failure(Failure::Where::StoringVersion, n, e, path);
    if (step.storesProgramVersion)
        if (DbError e = ProgrammversionSpeichern(db))
            return failure(Failure::Where::StoringProgramVersion, n, e, path);
    lap(&Schema::PhaseTimes::rowPasses);
    if (jump)
        if (DbError e = jump->endOfUnit())
            return failure(Failure::Where::Step, n, e, path);
    lap(&Schema::PhaseTimes::structure);
    if (times)
        times->steps << std::pair{whole.nsecsElapsed() / 1e6, n};
    return std::nullopt;
}

// The whole jump in one transaction, its foreign keys checked once at the end: a plant several
// versions behind is rewritten once instead of once per step, and its big tables are rebuilt
// once. Whether it worked; when it did not, nothing of it stays.
bool jump(const QSqlDatabase &db, const QList<const Step *> &due, const QString &path,
          const QList<Schema::Change> &atTheEnd = {}, const std::function<bool()> &giveUp = {})
{
    Schema::Transaction tx(db, Schema::Transaction::KeyCheck::All);
    if (tx.beginError())
        return false;
    QStringList big;
    for (const QString &table : Schema::tableNames(db))
        if (Schema::isBigTable(db, table))
            big << table;
    tx.deferRebuilds(big);
    // Row passes merged over steps that are all due: none for the first ones, the merged one in
    // the last one's place.
    QSet<int> numbers;
    for (const Step *step : due)
        numbers.insert(step->number);
    QHash<int, RowPass> mergedRows;
    for (const Stretch &s : Registry::instance().stretches())
        for (const Stretch::MergedRows &m : s.merged)
            if (!m.steps.isEmpty() && std::all_of(m.steps.begin(), m.steps.end(), [&](int n) { return numbers.contains(n); }))
                for (int n : m.steps)
                    mergedRows.insert(n, n == m.steps.last() ? m.rows : RowPass{});
    for (const Step *step : due) {
        const auto merged = mergedRows.constFind(step->number);
        if (stepWork(db, *step, path, &tx, merged == mergedRows.constEnd() ? nullptr : &merged.value()))
            return false;
    }
    // Nothing is committed to a file that proved damaged meanwhile.
    if (giveUp && giveUp())
        return false;
    // The fields added at the end hold Null in every row: they go in after the waiting rebuilds,
    // checks and all, so that no table is rebuilt for them nor do the rows written by a rebuild
    // grow by them.
    return !tx.commit(atTheEnd);
}

} // namespace

ChainConnection::ChainConnection(const QSqlDatabase &db) : m_db(db), m_rewrite(db)
{
    QSqlQuery q(m_db);
    if (!Db::query(q, QStringLiteral("PRAGMA cache_size")) && q.next())
        m_before = q.value(0);
    q.finish();
    Db::exec(m_db, QStringLiteral("PRAGMA cache_size = -262144"));
    // A change of the setting drops every temporary table of the connection: it is made only
    // while the connection has none.
    if (noTemporaryTables() && !Db::query(q, QStringLiteral("PRAGMA temp_store")) && q.next()) {
        m_tempStore = q.value(0);
        q.finish();
        Db::exec(m_db, QStringLiteral("PRAGMA temp_store = MEMORY"));
    }
}

ChainConnection::~ChainConnection()
{
    if (m_before.isValid())
        Db::exec(m_db, QStringLiteral("PRAGMA cache_size = %1").arg(m_before.toLongLong()));
    if (m_tempStore.isValid() && noTemporaryTables())
        Db::exec(m_db, QStringLiteral("PRAGMA temp_store = %1").arg(m_tempStore.toLongLong()));
}

bool ChainConnection::noTemporaryTables() const
{
    QSqlQuery q(m_db);
    return !Db::query(q, QStringLiteral("SELECT count(*) FROM temp.sqlite_master")) && q.next() &&
           q.value(0).toInt() == 0;
}

std::optional<Failure> runStep(const QSqlDatabase &db, const Step &step, const QString &path,
                               Schema::Transaction::KeyCheck check)
{
    Schema::Transaction tx(db, check);
    if (tx.beginError())
        return failure(Failure::Where::Step, step.number, tx.beginError(), path);
    if (auto f = stepWork(db, step, path))
        return f;
    if (DbError e = tx.commit())
        return failure(Failure::Where::Step, step.number, e, path);
    return std::nullopt;
}

namespace {

// The steps due from the stored version while below `upTo`.
std::optional<Failure> dueSteps(const QSqlDatabase &db, int upTo, const QString &path, QList<const Step *> &due)
{
    DbError e;
    const auto stored = storedVersion(db, &e);
    if (!stored)
        return failure(Failure::Where::ReadingVersion, 0, e, path);
    int version = *stored;
    for (const Stretch &s : Registry::instance().stretches())
        for (const Step &step : s.steps)
            if (step.number == version && version < upTo) {
                due << &step;
                ++version;
            }
    return std::nullopt;
}

} // namespace

bool runJump(const QSqlDatabase &db, int upTo, const QString &path)
{
    QList<const Step *> due;
    if (dueSteps(db, upTo, path, due) || due.isEmpty())
        return false;
    const ChainConnection chain(db);
    return jump(db, due, path);
}

std::optional<Failure> runChain(const QSqlDatabase &db, int upTo, const QString &path,
                                const QList<Schema::Change> &atTheEnd, const std::function<bool()> &giveUp)
{
    QList<const Step *> due;
    if (auto f = dueSteps(db, upTo, path, due))
        return f;
    if (due.isEmpty())
        return std::nullopt;
    const ChainConnection chain(db);
    // Anything that fails the jump is found again step by step from the start, so that the
    // failing step is named and the plant stays at the version before it.
    if (due.size() > 1) {
        const bool toTheEnd = due.last()->number + 1 >= Registry::instance().currentVersion();
        if (jump(db, due, path, toTheEnd ? atTheEnd : QList<Schema::Change>{}, giveUp))
            return std::nullopt;
    }
    // After a failed jump, or before the commit of a single step.
    if (giveUp && giveUp())
        return failure(Failure::Where::Step, due.first()->number,
                       DbError::make(DbError::Kind::Other, 0, QStringLiteral("Die Anpassung wurde aufgegeben")),
                       path);
    // A step checks the foreign keys of what it changed; the last one checks them all, so that
    // the plant it leaves is as sound as the full check after every step made it.
    for (const Step *step : std::as_const(due))
        if (auto f = runStep(db, *step, path,
                             step == due.last() ? Schema::Transaction::KeyCheck::All
                                                : Schema::Transaction::KeyCheck::Changed))
            return f;
    return std::nullopt;
}

namespace {
// The active (or inactive) addresses in the order of a column of the address list, then by name.
std::pair<QString, Schema::Index> addressesByColumn(const QString &spalte)
{
    return {QStringLiteral("Kunden"),
            {QStringLiteral("Aktiv") + spalte,
             {QStringLiteral("Aktiv"), spalte, QStringLiteral("Name"), QStringLiteral("Vorname")}}};
}

const QList<std::pair<QString, Schema::Index>> &speedIndexes()
{
    // Reads that must not grow with the plant: the year range of the documents at every
    // opening; the journal by kind and number or period, the weighings by date, the stock
    // movements of an article by date. The base structure means to make ArtNummer but never did:
    // its table's name is compared as Latin-1.
    static const QList<std::pair<QString, Schema::Index>> indexes{
        {QStringLiteral("Vorgänge"), {QStringLiteral("Datum1"), {QStringLiteral("Datum1")}}},
        {QStringLiteral("Vorgänge"), {QStringLiteral("ArtNummer"), {QStringLiteral("Art"), QStringLiteral("nummer")}}},
        {QStringLiteral("Vorgänge"), {QStringLiteral("ArtDatum1"), {QStringLiteral("Art"), QStringLiteral("Datum1")}}},
        {QStringLiteral("Wiegungen"), {QStringLiteral("DatumZeit"), {QStringLiteral("Datum"), QStringLiteral("Zeit")}}},
        {QStringLiteral("Bewegungen"),
         {QStringLiteral("ArtikelDatum"), {QStringLiteral("artikel"), QStringLiteral("Datum")}}},
        // The weighings' journal on a period in the order of the numbers: the period's smallest
        // and largest number from the index on date and number, and the rows between them
        // stepped through with the date at hand. A kind's documents of a period are few enough
        // to be read by ArtDatum1 for that.
        {QStringLiteral("Wiegungen"),
         {QStringLiteral("DatumNummer"), {QStringLiteral("Datum"), QStringLiteral("nummer")}}},
        {QStringLiteral("Wiegungen"),
         {QStringLiteral("NummerDatum"), {QStringLiteral("nummer"), QStringLiteral("Datum")}}},
        // The evaluations' filter lists of the masters that articles and movements name; the
        // weighings', working times', analyses' and contracts' lists in their shown order.
        {QStringLiteral("Artikel"), {QStringLiteral("Lieferant"), {QStringLiteral("Lieferant")}}},
        {QStringLiteral("Artikel"), {QStringLiteral("Artikelgruppe"), {QStringLiteral("Artikelgruppe")}}},
        {QStringLiteral("Artikel"), {QStringLiteral("lagerstelle"), {QStringLiteral("lagerstelle")}}},
        {QStringLiteral("Artikel"), {QStringLiteral("Standort"), {QStringLiteral("Standort")}}},
        {QStringLiteral("Bewegungen"), {QStringLiteral("Lagerstelle"), {QStringLiteral("lagerstelle")}}},
        {QStringLiteral("Wiegungen"), {QStringLiteral("nummer"), {QStringLiteral("nummer")}}},
        {QStringLiteral("Arbeitszeit"), {QStringLiteral("Datum"), {QStringLiteral("Datum")}}},
        {QStringLiteral("Analysen"), {QStringLiteral("DatumProbennahme"), {QStringLiteral("DatumProbennahme")}}},
        {QStringLiteral("Vertraege"), {QStringLiteral("Datum"), {QStringLiteral("Datum")}}},
        // The contract evaluation's suppliers and crops of a harvest year: that year's contracts alone.
        {QStringLiteral("Vertraege"), {QStringLiteral("Erntejahr"), {QStringLiteral("Erntejahr")}}},
        // The documents' lists of a kind in their shown order, the active mark, the date and the
        // number at hand for the condition of a period and the count: the rows before a record
        // in that order are counted in the index alone.
        {QStringLiteral("Vorgänge"),
         {QStringLiteral("ArtKundennameDatum1"),
          {QStringLiteral("Art"), QStringLiteral("Kundenname"), QStringLiteral("nummer"), QStringLiteral("Aktiv"),
           QStringLiteral("Datum1")}}},
        // The same columns by date first: the rows before a record in that order on a period
        // (a year, a month) are counted among the period's rows alone, not among those of every
        // year before its name.
        {QStringLiteral("Vorgänge"),
         {QStringLiteral("ArtDatum1Kundenname"),
          {QStringLiteral("Art"), QStringLiteral("Datum1"), QStringLiteral("Kundenname"), QStringLiteral("nummer"),
           QStringLiteral("Aktiv")}}},
        // A kind's list in its own order: stepped through whole, with no sort of the kind's
        // rows; rows of equal number and date by key, as a sort of ArtNummer's rows gave them.
        // The active mark and the name at hand: a name typed into the filter cell is checked in
        // the index, and only the rows that match are read.
        {QStringLiteral("Vorgänge"),
         {QStringLiteral("ArtNummerDatum1"),
          {QStringLiteral("Art"), QStringLiteral("nummer"), QStringLiteral("Datum1"), QStringLiteral("Lnummer"),
           QStringLiteral("Aktiv"), QStringLiteral("Kundenname")}}},
        // The lists of invoices with credit notes and of incoming invoices with their credit
        // notes in their shown order: two kinds cannot step through ArtNummer in that order. Rows
        // of equal number and date come by kind and key as a sort of ArtNummer's rows gave them;
        // the active mark at hand for the condition and the count.
        {QStringLiteral("Vorgänge"),
         {QStringLiteral("Rechnungen"),
          {QStringLiteral("nummer"), QStringLiteral("Datum1"), QStringLiteral("Art"), QStringLiteral("Lnummer"),
           QStringLiteral("Aktiv")},
          false,
          false,
          QStringLiteral("+art = 7 or +art = 8")}},
        {QStringLiteral("Vorgänge"),
         {QStringLiteral("Eingangsrechnungen"),
          {QStringLiteral("nummer"), QStringLiteral("Datum1"), QStringLiteral("Art"), QStringLiteral("Lnummer"),
           QStringLiteral("Aktiv")},
          false,
          false,
          QStringLiteral("+art = 17 or +art = 18")}},
        // The fuelling evaluation's vehicle, owner and pump lists, from the fuellings alone: a
        // step from one vehicle, or one pump, to the next (the pumps' index holds the fuellings
        // alone and leads with the kind, so that the step is seen to narrow most).
        {QStringLiteral("Vorgänge"),
         {QStringLiteral("ArtFahrzeugZapfsäule"),
          {QStringLiteral("Art"), QStringLiteral("Fahrzeug"), QStringLiteral("Zapfsäule")}}},
        // The stock-movement list in the moment each movement counts at: the movements walked in
        // that order, and those a conversion passed on in their source's moment, so that the
        // list's first row comes without a sort of every movement of the plant's years.
        {QStringLiteral("Bewegungen"), {QStringLiteral("DatumZeit"), {QStringLiteral("Datum"), QStringLiteral("Zeit")}}},
        {QStringLiteral("Bewegungen"),
         {QStringLiteral("UrsprungDatumZeit"),
          {QStringLiteral("UrsprungDatum"), QStringLiteral("UrsprungZeit")},
          false,
          false,
          QStringLiteral("Ursprung IS NOT NULL AND UrsprungDatum IS NOT NULL")}},
        // The rows a conversion copied from a document's rows, found from those: what a delete
        // gives back and whether a source is still open.
        {QStringLiteral("Bewegungen"),
         {QStringLiteral("Ursprung"),
          {QStringLiteral("Ursprung")},
          false,
          false,
          QStringLiteral("Ursprung IS NOT NULL")}},
        // The credit notes that reverse a document, found from it: a delete asks whether one does.
        {QStringLiteral("Vorgänge"),
         {QStringLiteral("StornoZu"),
          {QString::fromLatin1(DocumentStore::ReversalColumn)},
          false,
          false,
          QStringLiteral("%1 IS NOT NULL").arg(QLatin1String(DocumentStore::ReversalColumn))}},
        {QStringLiteral("Vorgänge"),
         {QStringLiteral("TankungenZapfsäule"),
          {QStringLiteral("Art"), QStringLiteral("Zapfsäule")},
          false,
          false,
          QStringLiteral("Art = 42")}},
        // A new document's list of representatives: the few employees among thousands of
        // addresses, read alone in their order.
        {QStringLiteral("Kunden"), {QStringLiteral("Mitarbeiter"), {QStringLiteral("kürzel")}, false, false, staffCondition()}},
        // The address window's list of the active (or inactive) addresses by number and by name.
        {QStringLiteral("Kunden"),
         {QStringLiteral("AktivKürzel"), {QStringLiteral("Aktiv"), QStringLiteral("kürzel")}}},
        // The address list in its order with the name at hand: a name typed into the filter
        // cell is checked in the index, and only the addresses that match are read.
        {QStringLiteral("Kunden"),
         {QStringLiteral("AktivKürzelName"),
          {QStringLiteral("Aktiv"), QStringLiteral("kürzel"), QStringLiteral("Lnummer"), QStringLiteral("Name")}}},
        {QStringLiteral("Kunden"),
         {QStringLiteral("AktivName"), {QStringLiteral("Aktiv"), QStringLiteral("Name"), QStringLiteral("Vorname")}}},
        // The address list sorted by a click on one of its other headers: each order stepped
        // through in an index, the active mark at hand.
        addressesByColumn(QStringLiteral("Ort")),
        {QStringLiteral("Kunden"),
         {QStringLiteral("AktivStraße"),
          {QStringLiteral("Aktiv"), QStringLiteral("Straße"), QStringLiteral("Ort"), QStringLiteral("Name"),
           QStringLiteral("Vorname")}}},
        addressesByColumn(QStringLiteral("Branche")),
        addressesByColumn(QStringLiteral("Namezusatz")),
        addressesByColumn(QStringLiteral("Kontaktperson")),
        addressesByColumn(QStringLiteral("UID")),
        addressesByColumn(QStringLiteral("Telefon")),
        addressesByColumn(QStringLiteral("Telefax")),
        addressesByColumn(QStringLiteral("Mobil")),
        addressesByColumn(QStringLiteral("EMail")),
        addressesByColumn(QStringLiteral("Internet")),
        addressesByColumn(QStringLiteral("Geschäftszeit")),
        // The address evaluation's lists of the regions its addresses name and of their postcodes.
        {QStringLiteral("Kunden"), {QStringLiteral("Staat"), {QStringLiteral("Staat")}}},
        {QStringLiteral("Kunden"), {QStringLiteral("Land"), {QStringLiteral("Land")}}},
        {QStringLiteral("Kunden"), {QStringLiteral("Bezirk"), {QStringLiteral("Bezirk")}}},
        {QStringLiteral("Kunden"), {QStringLiteral("AktivPlz"), {QStringLiteral("Aktiv"), QStringLiteral("Plz")}}},
        // The first screen of the supplier lists of the article, price and stock evaluations:
        // the addresses walked in the lists' orders.
        {QStringLiteral("Kunden"), {QStringLiteral("Name"), {QStringLiteral("Name")}}},
        {QStringLiteral("Kunden"), {QStringLiteral("Namenszeile"), {QStringLiteral("Namenszeile")}}},
        // The article and price evaluations' list of the articles in their shown order: the
        // first rows walked, not every article sorted.
        {QStringLiteral("Artikel"), {QStringLiteral("bezeichnung"), {QStringLiteral("bezeichnung")}}},
        // The working-time evaluation asks each employee and area whether it has a booking in
        // the period.
        {QStringLiteral("Arbeitszeit"),
         {QStringLiteral("MitarbeiterDatum"), {QStringLiteral("Mitarbeiter"), QStringLiteral("Datum")}}},
        {QStringLiteral("Arbeitszeit"),
         {QStringLiteral("ArbeitsbereichDatum"), {QStringLiteral("Arbeitsbereich"), QStringLiteral("Datum")}}},
    };
    return indexes;
}

} // namespace

QString staffCondition()
{
    return QStringLiteral("(+aktiv = 1 and ZuordnungMitarbeiter = 1) or +aktiv = -1");
}

DbError ensureSpeedIndexes(const QSqlDatabase &db)
{
    // Each one made is the sort of a whole table: in memory, with the chain's page cache.
    const ChainConnection sorts(db);
    return Schema::ensureIndexes(db, speedIndexes());
}

DbError speedIndexesLater(const QSqlDatabase &db, const QString &path)
{
    QStringList statements;
    if (DbError e = Schema::missingIndexes(db, speedIndexes(), statements))
        return e;
    Db::runLater(path, statements);
    return {};
}

QList<Schema::Change> addedFieldChanges(const QSqlDatabase &db)
{
    QList<Schema::Change> changes;
    const QString vorgaenge = QStringLiteral("Vorgänge");
    if (Schema::hasTable(db, vorgaenge))
        for (const Schema::Field &f : {Schema::longField(QString::fromLatin1(DocumentStore::ReversalColumn)),
                                       Schema::doubleField(QString::fromLatin1(DocumentStore::ReversalNumberColumn))})
            if (!Schema::hasField(db, vorgaenge, f.name))
                changes << Schema::Change::addField(vorgaenge, f);
    // Where a converted row came from, what it took off there and when its movement counts.
    const QString bewegungen = QStringLiteral("Bewegungen");
    if (Schema::hasTable(db, bewegungen)) {
        const auto name = [](const char *n) { return QString::fromLatin1(n); };
        const QList<Schema::Field> felder{Schema::longField(name(DocumentStore::SourceRowColumn)),
                                          Schema::currency(name(DocumentStore::SourceQuantityColumn)),
                                          Schema::currency(name(DocumentStore::SourceCountColumn)),
                                          Schema::currency(name(DocumentStore::SourceValueColumn)),
                                          Schema::text(name(DocumentStore::SourceDateColumn), 8),
                                          Schema::text(name(DocumentStore::SourceTimeColumn), 6),
                                          Schema::integer(name(DocumentStore::SourceMarkColumn))};
        for (const Schema::Field &f : felder)
            if (!Schema::hasField(db, bewegungen, f.name))
                changes << Schema::Change::addField(bewegungen, f);
    }
    return changes;
}

DbError ensureAddedFields(const QSqlDatabase &db)
{
    const QList<Schema::Change> changes = addedFieldChanges(db);
    if (changes.isEmpty())
        return {};
    Schema::Transaction tx(db);
    if (tx.beginError())
        return tx.beginError();
    // The new field is empty in every row, which its range check lets pass: the old rows' checks
    // are not evaluated again while SQLite reads the table through.
    Db::exec(db, QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    const DbError e = Schema::apply(db, changes);
    Db::exec(db, QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    if (e)
        return e;
    // Cancellations stored before the number of their invoice was kept with them take it now,
    // while their invoice is still there to give it.
    if (const DbError n = Db::exec(db, QStringLiteral("update \"Vorgänge\" set \"%2\" = (select v.nummer from "
                                                      "\"Vorgänge\" v where v.Lnummer = \"Vorgänge\".\"%1\") "
                                                      "where \"%1\" is not null and \"%2\" is null")
                                       .arg(QLatin1String(DocumentStore::ReversalColumn),
                                            QLatin1String(DocumentStore::ReversalNumberColumn))))
        return n;
    return tx.commit();
}

DbError widenColumns(const QSqlDatabase &db)
{
    // The baud rates were once declared 16-bit, which no rate the scale page offers fits; the
    // calibration factor was once money, which keeps four of the eight decimals the page takes.
    struct Breiter
    {
        QString table, name;
        QList<Schema::Type> from;
        Schema::Type to;
    };
    static const QList<Breiter> wide{
        {QStringLiteral("EinstellungenWaage"),
         QStringLiteral("Baudwaage"),
         {Schema::Type::Byte, Schema::Type::Integer},
         Schema::Type::Long},
        {QStringLiteral("EinstellungenWaage"),
         QStringLiteral("Baudanzeige"),
         {Schema::Type::Byte, Schema::Type::Integer},
         Schema::Type::Long},
        {QStringLiteral("EinstellungenWaage"),
         QStringLiteral("Kalfaktor"),
         {Schema::Type::Currency},
         Schema::Type::Double},
    };
    QList<Schema::Change> changes;
    for (const Breiter &b : wide) {
        const auto t = Schema::readTable(db, b.table);
        const Schema::Field *f = t ? t->field(b.name) : nullptr;
        if (!f || !b.from.contains(f->type))
            continue;
        Schema::Field widened = *f;
        widened.type = b.to;
        changes << Schema::Change::alterField(b.table, widened);
    }
    if (changes.isEmpty())
        return {};
    Schema::Transaction tx(db);
    if (tx.beginError())
        return tx.beginError();
    if (DbError e = Schema::apply(db, changes))
        return e;
    return tx.commit();
}

Outcome DatenbankAnpassen1(const QSqlDatabase &db, const QString &path, const QList<Schema::Change> &atTheEnd,
                           const std::function<bool()> &damaged)
{
    const Registry &r = Registry::instance();
    const auto handle = [&](const Failure &f) {
        if (damaged && damaged())
            return Outcome::Damaged;
        const Stretch *s = r.stretchOf(f.version);
        if (f.where == Failure::Where::StoringVersion || f.where == Failure::Where::StoringProgramVersion) {
            // The step and its version are one change: neither is kept, and the chain stops here
            // rather than go on from a version the file does not hold.
            dialogs().message(QStringLiteral("Fehler ") + QString::number(f.error.code) +
                                  (f.where == Failure::Where::StoringVersion
                                       ? QStringLiteral(" beim Speichern der Datenbankversion.")
                                       : QStringLiteral(" beim Speichern der Programmversion.")) +
                                  LF + LF + described(f.error) + QLatin1Char('.'),
                              g().MeldungTitel2, Dialogs::Icon::Critical);
            return Outcome::Stopped;
        }
        if (f.where != Failure::Where::Step)
            return firstStretchFailure(f);
        return s && s->onFailure ? s->onFailure(f) : generalFailure(f);
    };

    if (auto f = runChain(db, 1 << 30, path, atTheEnd, damaged))
        return handle(*f);
    // What follows writes as well.
    if (damaged && damaged())
        return Outcome::Damaged;
    // Best effort, as the speed indexes: a file that cannot take it now gets it at a later opening.
    // The failure goes to the activity log, so that a plant that never gets widened is seen there.
    if (const DbError e = widenColumns(db))
        ProtokollSchreiben(QStringLiteral("Fehler %1 beim Verbreitern der Felder der Datenbank %2: %3")
                               .arg(e.code)
                               .arg(QDir::toNativeSeparators(path), described(e)));
    const int version = storedVersion(db).value_or(0);

    DbError e;
    QSqlQuery q(db);
    e = Db::query(q, QStringLiteral("SELECT programmversion1, programmversion2, programmversion3 FROM Betrieb2 "
                                    "ORDER BY rowid LIMIT 1"));
    if (!e && !q.next())
        e = noRow(QStringLiteral("Betrieb2"));
    if (e)
        return handle(Failure{Failure::Where::CheckingProgramVersion, version, e, path});
    // An empty part leaves the number as far as it got, as the old assignments did.
    double stored_ = 0;
    if (!q.value(0).isNull()) {
        stored_ = q.value(0).toDouble() * 100000000.0;
        if (!q.value(1).isNull() && !q.value(2).isNull())
            stored_ += q.value(1).toDouble() * 10000.0 + q.value(2).toDouble();
    }
    // A structure past the end of this chain was made by a newer program as well, whatever
    // program version the file names.
    if (runningVersion().number() < stored_ || version > r.currentVersion())
        dialogs().message(
            QStringLiteral("ACHTUNG: Ihre Datenbank gehört zu einer neueren Programmversion.") + LF + LF +
                QStringLiteral("Diese Datenbank wurde nicht mit dieser Programmversion erstellt, sondern mit einer "
                               "neueren. Sie können diese Datenbank verwenden, es kann aber zu Schwierigkeiten "
                               "kommen, wenn Sie später wieder zur neueren Programmversion zurückkehren."),
            g().MeldungTitel5, Dialogs::Icon::Exclamation);
    return Outcome::Completed;
}

Outcome DatenbankAnpassen1(const QString &path)
{
    const QString name = QStringLiteral("fermo_upgrade");
    if (DbError e = Db::openExisting(path, name))
        return firstStretchFailure(Failure{Failure::Where::ReadingVersion, 0, e, path});
    Outcome o = DatenbankAnpassen1(Db::connection(name), path);
    Db::close(name);
    return o;
}

DbError createPlantAtVersion(const QString &path, int version, const QString &connectionName)
{
    if (DbError e = Db::create(path, connectionName))
        return e;
    const QSqlDatabase db = Db::connection(connectionName);
    if (DbError e = createBase(db))
        return e;
    if (auto f = runChain(db, version, path))
        return f->error;
    if (version >= Registry::instance().currentVersion()) {
        if (DbError e = ensureAddedFields(db))
            return e;
        return ensureSpeedIndexes(db);
    }
    return {};
}

// ---------------------------------------------------------------------------------------------

DbError setAll(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QVariant>> &values,
               const QString &where)
{
    return Schema::fillAll(db, table, values, where);
}

std::optional<qlonglong> firstKey(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                  DbError *error)
{
    QSqlQuery q(db);
    if (DbError e = Db::query(q, sql, values)) {
        if (error)
            *error = e;
        return std::nullopt;
    }
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

namespace {

// The row passes that only give rows values, told apart by their types (`givesValuesOnly`).
struct FillPass
{
    QString table;
    Values values;
    QString where;
    DbError operator()(const QSqlDatabase &db) const { return setAll(db, table, values, where); }
};

struct PointAtPass
{
    QString table;
    QStringList fields;
    QString lookup;
    Values more;
    WithoutRow without;
    QString what;

    DbError operator()(const QSqlDatabase &db) const
    {
        if (!hasRows(db, table))
            return {};
        DbError error;
        const auto key = firstKey(db, lookup, {}, &error);
        // A look-up that fails while a jump hands values to new fields might read a field not
        // there yet: the jump is given up rather than take it for "no row".
        if (error && Schema::rebuildsWait(db))
            return error;
        if (!key)
            return without == WithoutRow::Fails ? noRow(what.isEmpty() ? lookup : what) : DbError{};
        Values values;
        for (const QString &f : fields)
            values << std::pair{f, QVariant(*key)};
        values << more;
        return setAll(db, table, values);
    }
};

struct FillCasesPass
{
    QString table;
    QString field;
    Values cases;
    QVariant elseValue;

    DbError operator()(const QSqlDatabase &db) const
    {
        bool atRebuild = false;
        if (DbError e = Schema::fillCasesAtRebuild(db, table, field, cases, elseValue, atRebuild))
            return e;
        if (atRebuild)
            return {};
        if (DbError e = setAll(db, table, {{field, elseValue}}))
            return e;
        for (auto c = cases.crbegin(); c != cases.crend(); ++c)
            if (DbError e = setAll(db, table, {{field, c->second}}, c->first))
                return e;
        return {};
    }
};

// Before a part that may read fields its step adds, those fields get their columns.
struct InOrderPass
{
    QList<RowPass> passes;
    DbError operator()(const QSqlDatabase &db) const
    {
        for (const RowPass &p : passes) {
            if (!givesValuesOnly(p))
                if (DbError e = Schema::addQueuedFields(db))
                    return e;
            if (DbError e = p(db))
                return e;
        }
        return {};
    }
};

} // namespace

RowPass fill(const QString &table, const Values &values, const QString &where)
{
    return FillPass{table, values, where};
}

RowPass pointAt(const QString &table, const QStringList &fields, const QString &lookup, const Values &more,
                WithoutRow without, const QString &what)
{
    return PointAtPass{table, fields, lookup, more, without, what};
}

RowPass fillCases(const QString &table, const QString &field, const Values &cases, const QVariant &otherwise)
{
    return FillCasesPass{table, field, cases, otherwise};
}

RowPass inOrder(const QList<RowPass> &passes)
{
    return InOrderPass{passes};
}

bool givesValuesOnly(const RowPass &rows)
{
    return !rows || rows.target<FillPass>() || rows.target<PointAtPass>() || rows.target<FillCasesPass>() ||
           rows.target<InOrderPass>();
}

Values valuesOf(const QList<Schema::Field> &fields, const QVariant &v)
{
    Values out;
    for (const Schema::Field &f : fields)
        out << std::pair{f.name, v};
    return out;
}

DbError insertRow(const QSqlDatabase &db, const QString &table, const Values &values)
{
    QStringList cols, marks;
    QVariantList bound;
    for (const auto &[f, v] : values) {
        cols << Schema::quoted(f);
        marks << QStringLiteral("?");
        bound << v;
    }
    return Db::exec(db,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(Schema::quoted(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    bound);
}

bool hasRows(const QSqlDatabase &db, const QString &table)
{
    return firstKey(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(Schema::quoted(table))).value_or(0) > 0;
}

DbError noRow(const QString &what)
{
    return DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz (%1)").arg(what));
}

} // namespace Upgrade
