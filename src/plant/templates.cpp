/*
 * Turns a manifest and tab-separated seed files into finished plant databases, and can print a
 * plant's structure as text. makeAll reads the manifest and hands each entry to make, which builds
 * a plant under a temporary name, fills it through applySeed in one transaction and then renames
 * it into place. applySeed walks a file line by line with a small state (mode, table, columns) and
 * resolves names through Structure and cells through cellValue. Errors travel back as DbError
 * values that name the file, and the first one ends the run.
 */
#include "templates.h"

#include "plant/schema.h"
#include "plant/upgrade.h"

#include "platform/currency.h"
#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <list>
#include <optional>

namespace Templates {

namespace {

DbError seedError(const QString &where, const QString &what)
{
    return DbError::make(DbError::Kind::Other, 0, where + QStringLiteral(": ") + what);
}

std::optional<QStringList> readLines(const QString &path, DbError &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = seedError(path, f.errorString());
        return std::nullopt;
    }
    // A final line break yields one more, empty element, which the callers pass over through
    // skipped.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

// A line holding nothing but tabs counts as empty too, so a row made of Null cells alone cannot be
// written. "#" marks a comment only in the first column; further in it belongs to the value.
bool skipped(const QString &line)
{
    return line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'));
}

// The plant's real table and field names, found without regard to case as the engine did.
class Structure
{
public:
    explicit Structure(const QSqlDatabase &db) : m_db(db) {}

    // Null when the plant has no such table. Each table is read from the database once and then
    // served from m_tables, so a change of structure during the lifetime of this object would go
    // unnoticed.
    const Schema::Table *table(const QString &name)
    {
        for (const Schema::Table &t : m_tables)
            if (Db::compareText(t.name, name) == 0)
                return &t;
        for (const QString &real : Schema::tableNames(m_db))
            if (Db::compareText(real, name) == 0)
                if (const auto t = Schema::readTable(m_db, real)) {
                    // applySeed keeps pointers to the current table and its fields while "@" cells
                    // of the same section may bring further tables in here.
                    m_tables.push_back(*t);
                    return &m_tables.back();
                }
        return nullptr;
    }

    const Schema::Field *field(const Schema::Table &t, const QString &name)
    {
        for (const Schema::Field &f : t.fields)
            if (Db::compareText(f.name, name) == 0)
                return &f;
        return nullptr;
    }

private:
    QSqlDatabase m_db;
    // A list: the tables found stay where they are while others are added.
    std::list<Schema::Table> m_tables;
};

bool isWholeNumber(Schema::Type t)
{
    return t == Schema::Type::Byte || t == Schema::Type::Integer || t == Schema::Type::Long ||
           t == Schema::Type::Counter || t == Schema::Type::YesNo;
}

// A cell as the value its column stores.
std::optional<QVariant> plainValue(const Schema::Field &f, const QString &cell, QString &problem)
{
    // An engaged optional holding an invalid QVariant is a Null to store; nullopt is kept for a
    // cell that cannot be converted.
    if (cell.isEmpty())
        return QVariant();
    if (cell == QStringLiteral("''"))
        return f.isText() ? std::optional<QVariant>(QString(QLatin1String(""))) : std::nullopt;
    if (f.type == Schema::Type::Currency) {
        const auto c = Currency::parse(cell);
        if (!c) {
            problem = QStringLiteral("kein Betrag: ") + cell;
            return std::nullopt;
        }
        return c->toSql();
    }
    // Yes/no columns come through here as well, so they take a number and not a word.
    if (isWholeNumber(f.type)) {
        bool ok = false;
        const qlonglong v = cell.toLongLong(&ok);
        if (!ok) {
            problem = QStringLiteral("keine ganze Zahl: ") + cell;
            return std::nullopt;
        }
        return v;
    }
    if (f.type == Schema::Type::Single || f.type == Schema::Type::Double) {
        bool ok = false;
        const double v = QString(cell).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) {
            problem = QStringLiteral("keine Zahl: ") + cell;
            return std::nullopt;
        }
        return v;
    }
    // The remaining types take the cell exactly as written, outer blanks included.
    return cell;
}

// A leading "@" makes a cell a reference in columns of every type, so a text cannot begin with
// that character. References do not nest: the value after "=" goes to plainValue, not back in
// here.
std::optional<QVariant> cellValue(const QSqlDatabase &db, Structure &s, const Schema::Field &f, const QString &cell,
                                  QString &problem)
{
    if (!cell.startsWith(QLatin1Char('@')))
        return plainValue(f, cell, problem);
    // "@T.F=v": the key of the row of T whose F is v.
    const int dot = cell.indexOf(QLatin1Char('.'));
    // The "=" is looked for only behind the first dot, so the value may itself hold dots and
    // equals signs. With "@T.F=a.b=c" dot is 2 and eq is 4, which gives table "T", field "F" and
    // value "a.b=c". "@T=1.5" has no "=" behind its dot and is refused.
    const int eq = cell.indexOf(QLatin1Char('='), dot + 1);
    if (dot < 0 || eq < 0) {
        problem = QStringLiteral("Verweis ohne Tabelle.Feld=Wert: ") + cell;
        return std::nullopt;
    }
    const Schema::Table *t = s.table(cell.mid(1, dot - 1));
    const Schema::Field *key = t ? s.field(*t, cell.mid(dot + 1, eq - dot - 1)) : nullptr;
    if (!key) {
        problem = QStringLiteral("unbekannte Tabelle oder unbekanntes Feld: ") + cell;
        return std::nullopt;
    }
    // Converted by the type of the field searched, so that the comparison uses the form in which
    // that field is stored. An empty value becomes Null, which equals nothing in SQL, and so finds
    // no row.
    const auto v = plainValue(*key, cell.mid(eq + 1), problem);
    if (!v)
        return std::nullopt;
    // The lowest Lnummer wins when several rows match. The query runs on the connection that does
    // the inserting, so it sees rows added earlier in the same transaction: a row must stand
    // before the rows that refer to it, in the same file or an earlier seed set.
    const auto found = Upgrade::firstKey(db,
                                         QStringLiteral("SELECT Lnummer FROM %1 WHERE %2 = ? ORDER BY Lnummer LIMIT 1")
                                             .arg(Schema::quoted(t->name), Schema::quoted(key->name)),
                                         {*v});
    if (!found) {
        problem = QStringLiteral("keine Zeile für ") + cell;
        return std::nullopt;
    }
    return *found;
}

} // namespace

QList<Entry> manifest(const QString &seedDir, DbError *error)
{
    DbError e;
    const QString path = QDir(seedDir).filePath(QStringLiteral("vorlagen.tsv"));
    const auto lines = readLines(path, e);
    QList<Entry> out;
    if (lines) {
        for (const QString &line : *lines) {
            if (skipped(line))
                continue;
            const QStringList cells = line.split(QLatin1Char('\t'));
            // The file name and the seed sets are required, the plant name is not: cells.value(2)
            // gives an empty text for a missing third cell, and make then leaves Betriebname
            // alone.
            if (cells.size() < 2) {
                e = seedError(path, QStringLiteral("Zeile ohne Seed-Sätze: ") + line);
                break;
            }
            out << Entry{cells[0].trimmed(), cells[1].split(QLatin1Char(' '), Qt::SkipEmptyParts),
                         cells.value(2).trimmed()};
        }
    }
    // Written on success as well, which clears an error the caller's variable held before.
    if (error)
        *error = e;
    // A bad line discards the entries read before it, so no caller works through half a manifest.
    // Without the error argument a failure looks like an empty manifest.
    return e ? QList<Entry>{} : out;
}

// Stops at the first bad line and leaves the rows written before it in place; undoing them is up
// to the caller's transaction.
DbError applySeed(const QSqlDatabase &db, const QString &seedFile)
{
    DbError e;
    const auto lines = readLines(seedFile, e);
    if (!lines)
        return e;
    Structure s(db);
    enum class Mode { None, Insert, Update } mode = Mode::None;
    const Schema::Table *table = nullptr;
    // Empty means that the next line read names the columns. Each section head clears it, so a
    // section cannot take over the columns of the one before.
    QList<const Schema::Field *> columns;
    for (int i = 0; i < lines->size(); ++i) {
        QString line = lines->at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Counted from 1 and including skipped lines, so that the number matches the one a text
        // editor shows.
        const QString where = seedFile + QLatin1Char(':') + QString::number(i + 1);
        if (skipped(line))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // For "[insert Betrieb1]" the bracket closes at position 16, so mid(1, 15) gives
            // "insert Betrieb1", split into the kind and the table name.
            const QStringList head = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).split(QLatin1Char(' '));
            const QString kind = head.value(0);
            if (kind != QLatin1String("insert") && kind != QLatin1String("update"))
                return seedError(where, QStringLiteral("unbekannter Abschnitt: ") + line);
            mode = kind == QLatin1String("insert") ? Mode::Insert : Mode::Update;
            // The rest is joined again, so a table name may contain blanks.
            table = s.table(head.mid(1).join(QLatin1Char(' ')));
            if (!table)
                return seedError(where, QStringLiteral("unbekannte Tabelle: ") + line);
            columns.clear();
            continue;
        }
        if (mode == Mode::None)
            return seedError(where, QStringLiteral("Zeile vor dem ersten Abschnitt"));
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (columns.isEmpty()) {
            for (const QString &name : cells) {
                const Schema::Field *f = s.field(*table, name.trimmed());
                if (!f)
                    return seedError(where, QStringLiteral("unbekanntes Feld %1 in %2").arg(name, table->name));
                columns << f;
            }
            continue;
        }
        if (cells.size() > columns.size())
            return seedError(where, QStringLiteral("mehr Werte als Spalten"));
        QStringList names, marks;
        QVariantList values;
        // Runs over the columns, not the cells: a short row is filled up with Null. Under three
        // columns, a line with the two cells "5" and "x" stores 5, x and Null.
        for (int c = 0; c < columns.size(); ++c) {
            QString problem;
            const auto v = cellValue(db, s, *columns[c], cells.value(c), problem);
            if (!v)
                return seedError(where, columns[c]->name + QStringLiteral(": ") + problem);
            names << Schema::quoted(columns[c]->name);
            marks << QStringLiteral("?");
            values << *v;
        }
        QString sql;
        if (mode == Mode::Insert) {
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Schema::quoted(table->name), names.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
        } else {
            // The names become assignments in place, in the order in which values was filled, so
            // each "?" still meets its own value.
            for (QString &n : names)
                n += QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE %1 SET %2").arg(Schema::quoted(table->name), names.join(QStringLiteral(", ")));
        }
        if (DbError err = Db::exec(db, sql, values))
            return seedError(where, err.text + " [" + sql + "]");
    }
    return {};
}

DbError make(const QString &path, const Entry &entry, const QString &seedDir)
{
    const QString building = path + QStringLiteral(".neu");
    // A leftover of a run that was broken off must not become part of the new file.
    QFile::remove(building);
    const QString conn = QStringLiteral("fermo_template");
    // At the current version this also adds the later fields and the speed indexes, so the seed
    // files can name every field of the finished structure.
    DbError e = Upgrade::createPlantAtVersion(building, Upgrade::Registry::instance().currentVersion(), conn);
    if (!e) {
        const QSqlDatabase db = Db::connection(conn);
        {
            // The inner block ends the transaction object before VACUUM, which SQLite refuses to
            // run inside a transaction.
            Schema::Transaction tx(db);
            e = tx.beginError();
            for (const QString &set : entry.seedSets) {
                if (e)
                    break;
                e = applySeed(db, QDir(seedDir).filePath(set + QStringLiteral(".tsv")));
            }
            // After the seed sets, so that the name from the manifest wins over one set by a seed
            // file.
            if (!e && !entry.betriebname.isEmpty())
                e = Db::exec(db, QStringLiteral("UPDATE Betrieb1 SET Betriebname = ?"), {entry.betriebname});
            if (!e)
                e = tx.commit();
        }
        if (!e)
            e = Db::exec(db, QStringLiteral("VACUUM"));
    }
    // Closed before the rename, and after the block above has given up its handle: Qt expects no
    // QSqlDatabase copy to be in use when a connection is removed. This also runs when creating
    // the plant failed.
    Db::close(conn);
    // QFile::rename would refuse an existing target, whereas the POSIX rename replaces it in one
    // step. The temporary name differs only by its suffix, so both lie in the same folder.
    if (!e && std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) != 0)
        e = seedError(path, QStringLiteral("kann nicht geschrieben werden"));
    if (e)
        QFile::remove(building);
    return e;
}

// Ends at the first entry that fails; files finished before it stay in outDir. The entries have to
// be made one after the other, because make uses one fixed connection name.
DbError makeAll(const QString &seedDir, const QString &outDir)
{
    DbError e;
    const QList<Entry> entries = manifest(seedDir, &e);
    if (e)
        return e;
    for (const Entry &entry : entries)
        if (DbError err = make(QDir(outDir).filePath(entry.file), entry, seedDir))
            return err;
    return {};
}

QString structureDump(const QSqlDatabase &db)
{
    QStringList out;
    // -1 stands for a version that could not be read; storedVersion itself gives 0 for a Null.
    out << QStringLiteral("Version %1").arg(Upgrade::storedVersion(db).value_or(-1));
    QStringList tables = Schema::tableNames(db);
    // Tables, indexes and relations are sorted by name, so the order in which they were created
    // makes no difference. Fields keep the order of their table, so a different field order does
    // show up.
    std::sort(tables.begin(), tables.end());
    for (const QString &name : tables) {
        const auto t = Schema::readTable(db, name);
        if (!t)
            continue;
        out << QString() << QStringLiteral("Tabelle ") + t->name;
        for (const Schema::Field &f : t->fields) {
            QString line = QStringLiteral("  ") + f.name + QLatin1Char(' ') + Schema::declaredType(f);
            if (f.type == Schema::Type::Counter)
                line += QStringLiteral(" counter");
            if (f.required)
                line += QStringLiteral(" required");
            if (f.defaultValue.isValid() && !f.defaultValue.isNull())
                line += QStringLiteral(" default ") + f.defaultValue.toString();
            out << line;
        }
        QList<Schema::Index> indexes = t->indexes;
        std::sort(indexes.begin(), indexes.end(),
                  [](const Schema::Index &a, const Schema::Index &b) { return a.name < b.name; });
        // All five parts go into a single arg call, so a "%1" inside a name or condition is not
        // taken for a placeholder. A plain index TankungenZapfsäule with the condition Art = 42
        // gives "Index TankungenZapfsäule (Art, Zapfsäule) where Art = 42", indented by two
        // blanks.
        for (const Schema::Index &i : indexes)
            out << QStringLiteral("  Index %1 (%2)%3%4%5")
                       .arg(i.name, i.fields.join(QStringLiteral(", ")),
                            i.primary ? QStringLiteral(" primary") : QString(),
                            i.unique ? QStringLiteral(" unique") : QString(),
                            i.where.isEmpty() ? QString() : QStringLiteral(" where ") + i.where);
    }
    QList<Schema::Relation> relations = Schema::readRelations(db);
    std::sort(relations.begin(), relations.end(),
              [](const Schema::Relation &a, const Schema::Relation &b) { return a.name < b.name; });
    out << QString();
    for (const Schema::Relation &r : relations)
        out << QStringLiteral("Beziehung %1: %2.%3 -> %4.%5")
                   .arg(r.name, r.table, r.field, r.foreignTable, r.foreignField);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace Templates
