#include "upgrade.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QDir>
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
const QString FirstBetrieb2 = QStringLiteral("(SELECT rowid FROM Betrieb2 ORDER BY rowid LIMIT 1)");

DbError updateBetrieb2(const QSqlDatabase &db, const QString &assignments, const QVariantList &values)
{
    QSqlQuery q(db);
    if (DbError e = Db::query(
            q, QStringLiteral("UPDATE Betrieb2 SET %1 WHERE rowid = %2").arg(assignments, FirstBetrieb2), values))
        return e;
    return q.numRowsAffected() > 0 ? DbError{} : noRow(QStringLiteral("Betrieb2"));
}

QString described(const DbError &e)
{
    return e.text;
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
    return updateBetrieb2(db, QStringLiteral("datenbankversion3 = ?"), {version});
}

DbError ProgrammversionSpeichern(const QSqlDatabase &db)
{
    const ProgramVersion v = runningVersion();
    return updateBetrieb2(db, QStringLiteral("programmversion1 = ?, programmversion2 = ?, programmversion3 = ?"),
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

std::optional<Failure> runStep(const QSqlDatabase &db, const Step &step, const QString &path)
{
    const int n = step.number;
    Schema::Transaction tx(db);
    if (tx.beginError())
        return failure(Failure::Where::Step, n, tx.beginError(), path);
    if (DbError e = Schema::apply(db, step.structure))
        return failure(Failure::Where::Step, n, e, path);
    if (step.rows)
        if (DbError e = step.rows(db))
            return failure(Failure::Where::Step, n, e, path);
    if (DbError e = Schema::apply(db, step.structureAfter))
        return failure(Failure::Where::Step, n, e, path);
    if (DbError e = DatenbankversionSpeichern(db, n + 1))
        return failure(Failure::Where::StoringVersion, n, e, path);
    if (step.storesProgramVersion)
        if (DbError e = ProgrammversionSpeichern(db))
            return failure(Failure::Where::StoringProgramVersion, n, e, path);
    if (DbError e = tx.commit())
        return failure(Failure::Where::Step, n, e, path);
    return std::nullopt;
}

std::optional<Failure> runChain(const QSqlDatabase &db, int upTo, const QString &path)
{
    DbError e;
    const auto stored = storedVersion(db, &e);
    if (!stored)
        return failure(Failure::Where::ReadingVersion, 0, e, path);
    int version = *stored;
    const Registry &r = Registry::instance();
    for (const Stretch &s : r.stretches())
        for (const Step &step : s.steps) {
            if (step.number != version || version >= upTo)
                continue;
            if (auto f = runStep(db, step, path))
                return f;
            ++version;
        }
    return std::nullopt;
}

DbError ensureSpeedIndexes(const QSqlDatabase &db)
{
    // Reads that must not grow with the plant: the year range of the documents at every
    // opening; the journal by kind and number or period, the weighings by date, the stock
    // movements of an article by date. The base's ArtNummer does not outlive the chain.
    static const QList<std::pair<QString, Schema::Index>> indexes{
        {QStringLiteral("Vorgänge"), {QStringLiteral("Datum1"), {QStringLiteral("Datum1")}}},
        {QStringLiteral("Vorgänge"), {QStringLiteral("ArtNummer"), {QStringLiteral("Art"), QStringLiteral("nummer")}}},
        {QStringLiteral("Vorgänge"), {QStringLiteral("ArtDatum1"), {QStringLiteral("Art"), QStringLiteral("Datum1")}}},
        {QStringLiteral("Wiegungen"), {QStringLiteral("DatumZeit"), {QStringLiteral("Datum"), QStringLiteral("Zeit")}}},
        {QStringLiteral("Bewegungen"),
         {QStringLiteral("ArtikelDatum"), {QStringLiteral("artikel"), QStringLiteral("Datum")}}},
    };
    for (const auto &[table, index] : indexes)
        if (DbError e = Schema::ensureIndex(db, table, index))
            return e;
    return {};
}

Outcome DatenbankAnpassen1(const QSqlDatabase &db, const QString &path)
{
    const Registry &r = Registry::instance();
    const auto handle = [&](const Failure &f) {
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

    if (auto f = runChain(db, 1 << 30, path))
        return handle(*f);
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
    if (version >= Registry::instance().currentVersion())
        return ensureSpeedIndexes(db);
    return {};
}

// ---------------------------------------------------------------------------------------------

DbError setAll(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QVariant>> &values,
               const QString &where)
{
    QStringList sets;
    QVariantList bound;
    for (const auto &[field, value] : values) {
        sets << Schema::quoted(field) + QStringLiteral(" = ?");
        bound << value;
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(Schema::quoted(table), sets.join(QStringLiteral(", ")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return Db::exec(db, sql, bound);
}

std::optional<qlonglong> firstKey(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (Db::query(q, sql, values) || !q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

RowPass fill(const QString &table, const Values &values)
{
    return [table, values](const QSqlDatabase &db) { return setAll(db, table, values); };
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
    return firstKey(db, QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quoted(table))).value_or(0) > 0;
}

DbError noRow(const QString &what)
{
    return DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz (%1)").arg(what));
}

DbError pointAllAt(const QSqlDatabase &db, const QString &table, const QStringList &fields, const QString &lookup,
                   const Values &more)
{
    if (!hasRows(db, table))
        return {};
    const auto key = firstKey(db, lookup);
    if (!key)
        return noRow(lookup);
    Values values;
    for (const QString &f : fields)
        values << std::pair{f, QVariant(*key)};
    values << more;
    return setAll(db, table, values);
}

} // namespace Upgrade
