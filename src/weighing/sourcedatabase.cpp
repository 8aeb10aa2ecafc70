/*
 * Reads the source database through SQLite and decides which reader a file gets. `oeffnen` checks
 * the folder and file, looks at the file's first bytes and hands the path to `sqliteQuelle` or
 * `mdbQuelle`. Both reads, `alle` and `wo`, resolve the table and column names to the file's own
 * spelling, build the SQL from these and pass a prepared statement to `run`, which collects the
 * rows and obeys the watch. The resolved tables and the statements of `wo` are kept for the life
 * of the reader. Failures come back as `SourceError` values, with the rows left empty.
 */
#include "sourcedatabase.h"
#include "sqlitesource.h"

#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

#include <atomic>

namespace {

SourceError fehler(SourceError::Kind kind, int number, const QString &text)
{
    return {kind, number, text};
}

// Makes a name usable as an SQL identifier by doubling quotes inside it: `a"b` becomes `"a""b"`.
// Names cannot be bound as values, so each one put into a statement passes through here.
QString quoted(const QString &name)
{
    QString n = name;
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Qt keeps connections in one list for the whole process, so two sources open at once need
// different names. The counter is raised before use: the first name is `waagequelle1`.
QString newConnectionName()
{
    static std::atomic<int> n{0};
    return QStringLiteral("waagequelle%1").arg(++n);
}

} // namespace

// `connectionName` must already be open; the reader takes it over and closes it in its destructor.
// `ensureTable` may be empty, in which case the tables are expected to be in the file already.
SqliteSource::SqliteSource(const QString &connectionName, bool indexed, EnsureTable ensureTable)
    : m_connection(connectionName), m_indexed(indexed), m_ensureTable(std::move(ensureTable))
{
}

SqliteSource::~SqliteSource()
{
    // The kept statements still use the connection, so they go before it is closed.
    m_queries.clear();
    Db::close(m_connection);
}

// Finds a table's real name and columns, once per table; `out` points at the entry kept in
// `m_tables`, not at a copy. Failures are not kept, so a later call for the same name tries again.
SourceError SqliteSource::table(const QString &name, const Table *&out)
{
    const QString key = name.toLower();
    if (auto it = m_tables.constFind(key); it != m_tables.constEnd()) {
        out = &it.value();
        return {};
    }
    // Must come before the look into `sqlite_master`, because this call may be what creates the
    // table. It reports only a row count, and the lambda adds the table's name for the watch.
    if (m_ensureTable)
        if (SourceError e = m_ensureTable(name, [this, &name](qint64 rows) { return watch(name, rows); }))
            return e;
    const QSqlDatabase db = Db::connection(m_connection);
    QSqlQuery q(db);
    // The engine the source comes from finds names without regard to case.
    if (const DbError e = Db::query(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return fehler(SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen, e.text);
    Table t;
    // Compared here and not in SQL: SQLite folds only ASCII letters, so it would not match
    // "SCHLÄGE" to "Schläge".
    while (q.next())
        if (q.value(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            t.name = q.value(0).toString();
    if (t.name.isEmpty())
        return fehler(SourceError::Kind::Other, SourceFehler::TabelleFehlt,
                      QStringLiteral("Die Tabelle '%1' ist in der Quelldatenbank nicht vorhanden").arg(name));
    // Keyed by the lower-case name, with the file's spelling as the value: `name` leads to `Name`.
    const QSqlRecord r = db.record(t.name);
    for (int i = 0; i < r.count(); ++i)
        t.columns.insert(r.fieldName(i).toLower(), r.fieldName(i));
    out = &m_tables.insert(key, t).value();
    return {};
}

// Turns asked names into a quoted SQL list in the same order: `nummer, name` on `Adressen` gives
// `"nummer", "Name"`. One unknown column fails the whole list and leaves `out` untouched; an empty
// list gives an empty text.
SourceError SqliteSource::columnList(const Table &t, const QStringList &columns, QString &out)
{
    QStringList real;
    for (const QString &c : columns) {
        const QString r = t.columns.value(c.toLower());
        if (r.isEmpty())
            return fehler(SourceError::Kind::Other, SourceFehler::FeldFehlt,
                          QStringLiteral("Das Feld '%1' ist in der Tabelle '%2' nicht vorhanden").arg(c, t.name));
        real << quoted(r);
    }
    out = real.join(QStringLiteral(", "));
    return {};
}

// Runs a statement that is already prepared and bound. `table` serves only to tell the watch what
// is being read, and `columns` must match the number of selected columns.
SourceError SqliteSource::run(QSqlQuery &q, const QString &table, int columns, SourceRows &out)
{
    out.rows.clear();
    qint64 read = 0;
    // The engine's steps reach the watch inside a statement too: a sort of the whole table runs
    // before its first row.
    Db::StatementTicks ticks(Db::connection(m_connection), [&] { return watch(table, read); });
    const auto stopped = [&] {
        q.finish();
        out.rows.clear();
        return SourceError::stopped();
    };
    // A stop interrupts the statement and so looks like a failed one; `ticks` is asked first to
    // keep the two apart.
    if (!q.exec()) {
        if (ticks.stopped())
            return stopped();
        return fehler(SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen, DbError::fromQt(q.lastError()).text);
    }
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(q.value(i));
        out.rows.append(std::move(row));
        ++read;
    }
    // `next()` also returns false when a stop breaks off the statement, so the end of the loop
    // alone does not prove that all rows were read.
    if (ticks.stopped())
        return stopped();
    // A step that failed ends the rows as their end would: the read failed, and gives none.
    if (q.lastError().isValid()) {
        // The text is taken before `finish()`, which clears the query's last error.
        const SourceError e =
            fehler(SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen, DbError::fromQt(q.lastError()).text);
        q.finish();
        out.rows.clear();
        return e;
    }
    // Resets the statement so that `wo` can bind and run it again, and so that it holds no read
    // open in between.
    q.finish();
    return {};
}

// Prepares its statement anew on each call, unlike `wo`. Nulls come first because SQLite sorts
// them below every other value.
SourceError SqliteSource::alle(const QString &tableName, const QStringList &columns, const QStringList &orderBy,
                               SourceRows &out)
{
    const Table *t = nullptr;
    if (SourceError e = table(tableName, t))
        return e;
    QString liste, ordnung;
    if (SourceError e = columnList(*t, columns, liste))
        return e;
    if (SourceError e = columnList(*t, orderBy, ordnung))
        return e;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(liste, quoted(t->name));
    // An empty `orderBy` leaves the clause out, and the rows then come in whatever order SQLite
    // returns them.
    if (!ordnung.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordnung;
    QSqlQuery q(Db::connection(m_connection));
    // The rows are copied out once in order, so Qt need not buffer them for moving backwards.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return fehler(SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen, DbError::fromQt(q.lastError()).text);
    return run(q, t->name, int(columns.size()), out);
}

// Meant for many calls that differ only in `value`: the SQL text is the key of the kept statement,
// so the same table and columns are prepared once. A Null `value` finds no rows, since `=` is
// never true for Null in SQL.
SourceError SqliteSource::wo(const QString &tableName, const QStringList &columns, const QString &column,
                             const QVariant &value, SourceRows &out)
{
    const Table *t = nullptr;
    if (SourceError e = table(tableName, t))
        return e;
    QString liste, spalte;
    if (SourceError e = columnList(*t, columns, liste))
        return e;
    if (SourceError e = columnList(*t, {column}, spalte))
        return e;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(liste, quoted(t->name), spalte);
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        const QSqlDatabase db = Db::connection(m_connection);
        // Reached only before a statement is first prepared. Calls with other result columns but
        // the same `column` come here again and meet the existing index, whose name, such as
        // `i_Gewichte_wiegung`, depends only on table and column.
        if (m_indexed) {
            // A big table's index takes a while: the watch is told, and may stop it. Any other
            // failure leaves the reads without the index.
            Db::StatementTicks ticks(db, [&] { return watch(t->name, 0); });
            Db::exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                             .arg(quoted(QStringLiteral("i_") + t->name + u'_' + column.toLower()), quoted(t->name),
                                  spalte));
            // Returns before anything is put into `m_queries`, so a later call starts over with
            // the index.
            if (ticks.stopped())
                return SourceError::stopped();
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            return fehler(SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen,
                          DbError::fromQt(q.lastError()).text);
        it = m_queries.insert(sql, q);
    }
    Db::bindValue(*it, 0, value);
    return run(*it, t->name, int(columns.size()), out);
}

// The connection is read-only, so the reader is told not to create indexes (`false`). It gets no
// `ensureTable` either, as the file holds its tables itself.
std::unique_ptr<SourceDatabase> sqliteQuelle(const QString &path, SourceError &error)
{
    const QString name = newConnectionName();
    Db::Options o;
    o.readOnly = true;
    if (const DbError e = Db::openExisting(path, name, o)) {
        error = fehler(SourceError::Kind::NotADatabase, SourceFehler::KeinDatenbankformat, e.text);
        return nullptr;
    }
    error = {};
    return std::make_unique<SqliteSource>(name, false);
}

// Stops at the first statement that fails; the tables made before it stay in the file and the
// connection stays open.
DbError standInAnlegen(const QString &path, const QString &connectionName)
{
    if (const DbError e = Db::create(path, connectionName))
        return e;
    // The column types decide how SQLite stores a value: a number 12 written to `Adressenummer`
    // (TEXT) is kept as the text "12", while `Fahrzeug1nummer` (INTEGER) keeps it as a number.
    static const char *const Tabellen[] = {
        "CREATE TABLE Einstellungen (Lnummer INTEGER PRIMARY KEY, Name TEXT)",
        "CREATE TABLE Adressen (Lnummer INTEGER PRIMARY KEY, nummer INTEGER, Aktiv INTEGER, Name TEXT, "
        "Anschrift1 TEXT, Anschrift2 TEXT, Anmerkung TEXT)",
        "CREATE TABLE Artikel (Lnummer INTEGER PRIMARY KEY, nummer INTEGER, Aktiv INTEGER, bezeichnung TEXT, "
        "Anmerkung TEXT)",
        "CREATE TABLE Fahrzeuge (Lnummer INTEGER PRIMARY KEY, nummer INTEGER, Aktiv INTEGER, bezeichnung TEXT, "
        "Eigengewicht REAL, Kennzeichen TEXT, Anmerkung TEXT)",
        "CREATE TABLE \"Schläge\" (Lnummer INTEGER PRIMARY KEY, nummer INTEGER, Aktiv INTEGER, bezeichnung TEXT, "
        "\"Fläche\" REAL, Entfernung REAL, Anmerkung TEXT)",
        "CREATE TABLE Zuordnungen (Lnummer INTEGER PRIMARY KEY, nummer INTEGER, Aktiv INTEGER, bezeichnung TEXT, "
        "Anmerkung TEXT)",
        "CREATE TABLE Kalibrierung (Lnummer INTEGER PRIMARY KEY, status INTEGER, Aktiv INTEGER, Nummer INTEGER, "
        "Bezeichnung TEXT, Anmerkung TEXT)",
        "CREATE TABLE Kalibrierungswerte (Lnummer INTEGER PRIMARY KEY, Kalibrierung INTEGER, Messwert REAL, "
        "Feuchtigkeit REAL)",
        "CREATE TABLE MesswerteTM (Lnummer INTEGER PRIMARY KEY, status INTEGER, Datum TEXT, Zeit TEXT, "
        "Messwert REAL, Temperatur REAL)",
        "CREATE TABLE Wiegungen (lnummer INTEGER PRIMARY KEY, status INTEGER, Aktiv INTEGER, nummer INTEGER, "
        "Datum TEXT, Zeit TEXT, Gesamtgewicht REAL, Richtung INTEGER, Ladung INTEGER, Schlagnummer INTEGER, "
        "Adressenummer TEXT, Adressebezeichnung TEXT, artikelnummer TEXT, artikelbezeichnung TEXT, "
        "Fahrzeug1nummer INTEGER, Fahrzeug1bezeichnung TEXT, Fahrzeug1leergewicht REAL, Fahrzeug2nummer INTEGER, "
        "Fahrzeug2bezeichnung TEXT, Fahrzeug2leergewicht REAL, Fahrzeug3nummer INTEGER, Fahrzeug3bezeichnung TEXT, "
        "Fahrzeug3leergewicht REAL, Zuordnungnummer INTEGER, Zuordnungbezeichnung TEXT, "
        "Leergewichtverwenden INTEGER, Leergewicht REAL, Anmerkung TEXT, Ok INTEGER, NettoTM REAL, FTM REAL, "
        "Fkalibrierung INTEGER, MesswerteTM INTEGER, FTemperatur REAL, FMesswert REAL)",
        "CREATE TABLE Gewichte (lnummer INTEGER PRIMARY KEY, Wiegung INTEGER, Achse INTEGER, Gewicht REAL, "
        "Messverfahren INTEGER, Standardabweichung REAL, RegrGerSteigung REAL, Geschwindigkeit REAL, Ok INTEGER, "
        "anzahlmesspunkte INTEGER)",
        "CREATE INDEX GewichteWiegung ON Gewichte (Wiegung)",
        "CREATE TABLE Messwerte (lnummer INTEGER PRIMARY KEY, Gewicht INTEGER, status INTEGER, Messwert REAL, "
        "l1 INTEGER, l2 INTEGER, Zeit INTEGER)",
        "CREATE INDEX MesswerteGewicht ON Messwerte (Gewicht)",
    };
    const QSqlDatabase db = Db::connection(connectionName);
    // Some names contain umlauts, so the bytes are decoded as UTF-8 explicitly.
    for (const char *sql : Tabellen)
        if (const DbError e = Db::exec(db, QString::fromUtf8(sql)))
            return e;
    return {};
}

// The checks run from the outside in, so the error names the first thing that is wrong: 3044 for
// the folder, 3024 for the file, 3001 when it cannot be opened.
std::unique_ptr<SourceDatabase> SourceDatabase::oeffnen(const QString &folder, const QString &file, SourceError &error)
{
    const QFileInfo ordner(folder);
    if (folder.isEmpty() || !ordner.isDir()) {
        error = fehler(SourceError::Kind::Missing, SourceFehler::PfadUngueltig,
                       QStringLiteral("'%1' ist kein zulässiger Pfad").arg(QDir::toNativeSeparators(folder)));
        return nullptr;
    }
    const QString pfad = Files::findNoCase(folder, file);
    // A folder that bears the file's name counts as not found too.
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile()) {
        error = fehler(SourceError::Kind::Missing, SourceFehler::DateiNichtGefunden,
                       QStringLiteral("Die Datei '%1' wurde nicht gefunden")
                           .arg(QDir::toNativeSeparators(QDir(folder).filePath(file))));
        return nullptr;
    }
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        error = fehler(SourceError::Kind::Other, SourceFehler::LesenFehlgeschlagen,
                       QStringLiteral("Die Datei '%1' kann nicht gelesen werden").arg(QDir::toNativeSeparators(pfad)));
        return nullptr;
    }
    // The SQLite header is 16 bytes including its closing zero, hence the explicit length. A
    // shorter or empty file compares unequal and goes to `mdbQuelle`.
    const bool sqlite = f.read(16) == QByteArray("SQLite format 3\0", 16);
    f.close();
    return sqlite ? sqliteQuelle(pfad, error) : mdbQuelle(pfad, error);
}
