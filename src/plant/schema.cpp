#include "schema.h"

#include "platform/currency.h"
#include "platform/db.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Schema {

namespace {

const QString Catalogue = QStringLiteral("schema_relations");
const QString RebuildName = QStringLiteral("schema_rebuild");

DbError fail(int code, const QString &text)
{
    return DbError::make(DbError::Kind::Other, code, text);
}

QString indexObjectName(const QString &table, const QString &index)
{
    return table + QLatin1Char('.') + index;
}

QString sqlLiteral(const Field &f)
{
    const QVariant &v = f.defaultValue;
    if (f.type == Type::Currency)
        return QString::number(std::llround(v.toDouble() * 10000.0));
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    default: {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

QVariant parseLiteral(const QString &sql, Type type)
{
    QString s = sql.trimmed();
    while (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
        s = s.mid(1, s.size() - 2).trimmed();
    if (s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\'')) && s.size() >= 2)
        return s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    bool ok = false;
    const qlonglong n = s.toLongLong(&ok);
    if (ok) {
        if (type != Type::Currency)
            return n;
        if (n % 10000 == 0)
            return qlonglong(n / 10000);
        return double(n) / 10000.0;
    }
    const double d = s.toDouble(&ok);
    return ok ? QVariant(d) : QVariant(s);
}

// The CHECK conditions of a field, on the value `ref` (the field itself in a table).
QStringList checkExpressions(const Field &f, const QString &ref)
{
    QStringList out;
    switch (f.type) {
    case Type::Text:
        out << QStringLiteral("length(%1) <= %2").arg(ref).arg(f.textSize());
        break;
    case Type::Byte:
        out << QStringLiteral("%1 BETWEEN 0 AND 255").arg(ref);
        break;
    case Type::Integer:
        out << QStringLiteral("%1 BETWEEN -32768 AND 32767").arg(ref);
        break;
    case Type::Long:
        out << QStringLiteral("%1 BETWEEN -2147483648 AND 2147483647").arg(ref);
        break;
    default:
        break;
    }
    if (f.isText() && !f.allowZeroLength)
        out << QStringLiteral("%1 <> ''").arg(ref);
    return out;
}

QString columnDefinition(const Field &f, bool withChecks = true, const QString &defaultLiteral = {})
{
    const QString q = quoted(f.name);
    QString sql = q + QLatin1Char(' ') + declaredType(f);
    if (f.type == Type::Counter) {
        sql += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        return sql;
    }
    if (f.required)
        sql += QStringLiteral(" NOT NULL");
    if (!defaultLiteral.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + defaultLiteral;
    else if (!f.defaultValue.isNull())
        sql += QStringLiteral(" DEFAULT ") + sqlLiteral(f);
    if (f.isText())
        sql += QStringLiteral(" COLLATE \"%1\"").arg(QLatin1String(Db::Collation));
    if (withChecks)
        for (const QString &c : checkExpressions(f, q))
            sql += QStringLiteral(" CHECK (%1)").arg(c);
    return sql;
}

QString createTableSql(const QString &sqlName, const Table &t, const QList<Relation> &foreignKeys)
{
    QStringList parts;
    for (const Field &f : t.fields)
        parts << columnDefinition(f);
    for (const Relation &r : foreignKeys)
        parts << QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                     .arg(quoted(r.name), quoted(r.foreignField), quoted(r.table), quoted(r.field));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(sqlName), parts.join(QStringLiteral(", ")));
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QList<Relation> relationsOf(const QSqlDatabase &db, const QString &foreignTable)
{
    QList<Relation> out;
    for (const Relation &r : readRelations(db))
        if (sameName(r.foreignTable, foreignTable))
            out << r;
    return out;
}

// The index `i` of `table`, built on `on` when given (a rebuild's new table, named for `table`).
QString createIndexSql(const QString &table, const Index &i, bool unlessPresent = false, const QString &on = {})
{
    QStringList cols;
    for (const QString &c : i.fields)
        cols << quoted(c);
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)%6")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(),
             unlessPresent ? QStringLiteral("IF NOT EXISTS ") : QString(), quoted(indexObjectName(table, i.name)),
             quoted(on.isEmpty() ? table : on), cols.join(QStringLiteral(", ")),
             i.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.where);
}

DbError createIndexObject(const QSqlDatabase &db, const QString &table, const Index &i, bool unlessPresent = false,
                          const QString &on = {})
{
    return Db::exec(db, createIndexSql(table, i, unlessPresent, on));
}

// The condition of a partial index as its definition `sql` states it, or empty.
QString indexCondition(const QString &sql)
{
    static const QRegularExpression where(QStringLiteral("\\)\\s+WHERE\\s+(.*)$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const auto m = where.match(sql);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

struct IndexObject
{
    QString name;
    QString sql;
};

QList<IndexObject> indexObjects(const QSqlDatabase &db, const QString &table)
{
    QList<IndexObject> out;
    QSqlQuery q(db);
    if (!Db::query(q,
                   QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                  "COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid"),
                   {table}))
        while (q.next())
            out << IndexObject{q.value(0).toString(), q.value(1).toString()};
    return out;
}

std::optional<qlonglong> sequenceOf(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    if (!Db::query(q, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {table}) &&
        q.next())
        return q.value(0).toLongLong();
    return std::nullopt;
}

// How a column's value carries over when its type changes.
QString convertedValue(const Field &from, const Field &to)
{
    const QString q = quoted(from.name);
    const bool fromMoney = from.type == Type::Currency;
    const bool toMoney = to.type == Type::Currency;
    const auto isWhole = [](Type t) {
        return t == Type::Byte || t == Type::Integer || t == Type::Long || t == Type::Counter || t == Type::YesNo;
    };
    if (fromMoney && !toMoney) {
        if (to.isText())
            return QStringLiteral("CAST(%1 / 10000.0 AS TEXT)").arg(q);
        if (isWhole(to.type))
            return QStringLiteral("CAST(round(%1 / 10000.0) AS INTEGER)").arg(q);
        return QStringLiteral("(%1 / 10000.0)").arg(q);
    }
    if (toMoney && !fromMoney)
        return QStringLiteral("CAST(round(%1 * 10000) AS INTEGER)").arg(q);
    if (to.type == Type::Text && from.type != Type::Text)
        return QStringLiteral("substr(%1, 1, %2)").arg(q).arg(to.textSize());
    if (isWhole(to.type) && !isWhole(from.type) && !from.isText())
        return QStringLiteral("CAST(round(%1) AS INTEGER)").arg(q);
    return q;
}

// Rebuilds that wait for the commit (`Transaction::deferRebuilds`), for a transaction that
// changes the same tables again and again (a jump of the upgrade chain over many steps):
// - a relation made or dropped only marks its table, and the commit rebuilds it once;
// - the fields a unit of work adds are queued and go into the table at its end, or as soon as
//   anything reads the table's structure; values that `fillAll` gives every row of them are
//   kept with them. A small table takes them, values and checks included, in one rebuild.
// - A big table takes each by an ALTER TABLE without its CHECK constraints: SQLite would
//   otherwise scan every existing row, though they all hold Null in it and Null passes every
//   check. What the unit wrote into such a field is checked at its end, as the constraints would
//   have. A value every row got goes in as the field's default, which every existing row reads,
//   instead of every row being rewritten; the commit's rebuild writes it into the rows and gives
//   the field its constraints and its own default.
// Anything that would make the result differ from a rebuild per change (a row added to a table
// while a default stands in for a value) is kept as an error that fails the commit; the caller
// then does the work again without waiting rebuilds.
} // namespace

struct DeferredTable
{
    QString name;
    bool big = false;
    bool rebuild = false;
    QList<Field> queued;             // added in this unit, not yet in the table
    QHash<QString, QString> claimed; // queued field (lower case) -> the SQL literal every row gets
    QList<Field> unchecked;          // in the table without their CHECK constraints
    QList<Field> added;              // added by an ALTER TABLE while the rebuild waits
    QHash<QString, Field> standIns;  // field (lower case) -> its own definition, while a default stands in
    QList<Index> indexes;            // of relations made meanwhile, built by the rebuild
    // Fields (lower case) whose values the rebuild copies from a table set aside, instead of the
    // rows holding them (`fillAtRebuild`); the key field and the tables set aside.
    QHash<QString, QString> later;
    QString key;
    QStringList asides;
    // Fields (lower case) that values left for the rebuild read from the row itself
    // (`fillCasesAtRebuild`): they must keep their values until then.
    QSet<QString> readLater;
    // Values the rebuild computes as it copies the rows (`computeAtRebuild`): the rows they read,
    // joined to each row, from copies made for them and dropped after the rebuild.
    QString joins;
    QStringList copies;
};

struct Deferred
{
    QSet<QString> big; // lower case
    QStringList order; // the tables (lower case), in the order first met
    QHash<QString, DeferredTable> tables;
    DbError broken;
    bool addingQueued = false; // the ALTER TABLEs of `addQueued`
    int asides = 0;            // tables set aside so far (`fillAtRebuild`), of all tables
    // The relations as last read (`readRelations`): a transaction over many steps asks for them
    // with nearly every change. Any statement that writes the catalogue drops them.
    std::optional<QList<Relation>> relations;
    // The transaction's record of its statements, whose authorizer a probe borrows.
    Transaction::ChangeLog *log = nullptr;
    // The structures of tables as last read (`readTableAsIs`, lower case), asked for again and
    // again while the steps' changes queue; any statement that may change a structure or the
    // relations (a definition made, changed or dropped, a catalogue written, a savepoint) drops
    // them.
    QHash<QString, std::optional<Table>> structures;
};

std::optional<Table> readTableAsIs(const QSqlDatabase &db, const QString &table);

namespace {

QHash<QString, Deferred *> &deferredByConnection()
{
    static QHash<QString, Deferred *> d;
    return d;
}

Deferred *deferredFor(const QSqlDatabase &db)
{
    return deferredByConnection().value(db.connectionName());
}

DeferredTable *deferredTable(const QSqlDatabase &db, const QString &table)
{
    Deferred *d = deferredFor(db);
    if (!d)
        return nullptr;
    const QString key = table.toLower();
    auto it = d->tables.find(key);
    if (it == d->tables.end()) {
        d->order << key;
        it = d->tables.insert(
            key, DeferredTable{table, d->big.contains(key), false, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    }
    return &it.value();
}

DbError rebuild(const QSqlDatabase &db, const Table &target, const QStringList &sources,
                const QStringList &skipIndexes = {}, bool valuesChecked = false, const QString &joins = {});
DbError missingTable(const QString &table);

DbError checkFailed(const QString &table)
{
    return DbError::make(DbError::Kind::Constraint, 275 /* SQLITE_CONSTRAINT_CHECK */,
                         QStringLiteral("CHECK constraint failed: %1").arg(table));
}

// Whether a row of `from` (a query naming the fields) fails a check of `fields`.
DbError checkFields(const QSqlDatabase &db, const QString &table, const QList<Field> &fields, const QString &from)
{
    QStringList failing;
    for (const Field &f : fields)
        for (const QString &c : checkExpressions(f, quoted(f.name)))
            failing << QStringLiteral("NOT (%1)").arg(c);
    if (failing.isEmpty())
        return {};
    QSqlQuery q(db);
    if (DbError e = Db::query(
            q, QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(from, failing.join(QStringLiteral(" OR ")))))
        return e;
    return q.next() ? checkFailed(table) : DbError{};
}

// Where the SQL text of a table's definition ends its column definitions, which is where SQLite's
// ALTER TABLE adds one: at the comma before its first table constraint, or at its closing
// parenthesis; -1 where the text does not read as expected.
qsizetype endOfColumns(const QString &sql)
{
    QList<std::pair<qsizetype, qsizetype>> items; // each between the parentheses: from, to
    int depth = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < sql.size() && (items.isEmpty() || depth > 0); ++i) {
        const QChar c = sql.at(i);
        const QStringView two = QStringView(sql).mid(i, 2);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A quote doubled inside reads as two quoted pieces, which is as good here.
            i = sql.indexOf(c == u'[' ? QChar(u']') : c, i + 1);
            if (i < 0)
                return -1;
        } else if (two == u"--" || two == u"/*") {
            return -1;
        } else if (c == u'(') {
            if (++depth == 1)
                start = i + 1;
        } else if (c == u',' && depth == 1) {
            items.append({start, i});
            start = i + 1;
        } else if (c == u')') {
            if (depth == 1)
                items.append({start, i});
            if (--depth < 0)
                return -1;
        }
    }
    if (depth != 0 || items.isEmpty())
        return -1;
    for (const auto &[from, to] : std::as_const(items)) {
        const QString item = sql.mid(from, to - from).trimmed();
        for (const char *word : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"}) {
            const qsizetype n = qstrlen(word);
            if (item.startsWith(QLatin1String(word), Qt::CaseInsensitive) &&
                (item.size() == n || !item.at(n).isLetterOrNumber()))
                return from == items.first().first ? -1 : from - 1;
        }
    }
    return items.last().second;
}

// The schema format of the plant's file as its header states it (SQLite raises it with the first
// column added with a default), or 0 where it cannot be read.
int fileFormat(const QSqlDatabase &db)
{
    const char *path = sqlite3_db_filename(Db::rawHandle(db), "main");
    if (!path || !*path)
        return 0;
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(44))
        return 0;
    const QByteArray b = f.read(4);
    return b.size() == 4 ? (uchar(b[0]) << 24) | (uchar(b[1]) << 16) | (uchar(b[2]) << 8) | uchar(b[3]) : 0;
}

// Adds columns at the end of a table's columns, with `definitions` as their SQL. Several go in by
// one change of the table's stored definition, just as SQLite's ALTER TABLE changes it for each,
// so that SQLite reads the whole structure again once rather than once per column; one, or any
// the ALTER TABLE would refuse or treat otherwise (a name taken, a required field without a
// default, a key, a file whose format predates columns with defaults), by the ALTER TABLE. The
// change tests no row: a definition with a check the rows must pass goes in on its own.
// The stored name and definition of `table`; none where it has none.
DbError storedDefinition(const QSqlDatabase &db, const QString &table, QString &stored, QString &sql)
{
    stored.clear();
    sql.clear();
    QSqlQuery q(db);
    if (DbError e = Db::query(
            q, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            {table}))
        return e;
    if (q.next()) {
        stored = q.value(0).toString();
        sql = q.value(1).toString();
    }
    return {};
}

// The stored definition of the table `stored` becomes `sql`, which names the same columns in the
// same order with the same types: no row is read or written. Where the definitions cannot be
// written so (a connection that guards them), nothing has changed and `refused` is set.
DbError writeDefinition(const QSqlDatabase &db, const QString &stored, const QString &sql, bool &refused)
{
    refused = false;
    qlonglong version = 0;
    {
        QSqlQuery q(db);
        if (DbError e = Db::query(q, QStringLiteral("PRAGMA schema_version")))
            return e;
        if (!q.next()) {
            refused = true;
            return {};
        }
        version = q.value(0).toLongLong();
    }
    // The definitions stay writable no longer than this change: where that cannot be undone, the
    // unit fails rather than go on with them open.
    const auto closed = [&] { return Db::exec(db, QStringLiteral("PRAGMA writable_schema = OFF")); };
    if (Db::exec(db, QStringLiteral("PRAGMA writable_schema = ON")) ||
        Db::exec(db, QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"),
                 {sql, stored})) {
        refused = true;
        return closed();
    }
    // The changed version makes every connection, this one too, read the structure anew.
    const DbError e = Db::exec(db, QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    const DbError off = closed();
    return e ? e : off;
}

DbError addColumns(const QSqlDatabase &db, const QString &table, const QList<Field> &fields,
                   const QStringList &definitions)
{
    const auto oneByOne = [&] {
        for (const QString &definition : definitions)
            if (DbError e = Db::exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(table), definition)))
                return e;
        return DbError{};
    };
    if (fields.size() < 2 || fileFormat(db) < 4)
        return oneByOne();
    QSet<QString> names;
    for (const Field &f : fields) {
        const QString name = f.name.toLower();
        if (f.type == Type::Counter || (f.required && f.defaultValue.isNull()) || names.contains(name))
            return oneByOne();
        names.insert(name);
    }
    {
        QSqlQuery q(db);
        if (DbError e = Db::query(q, QStringLiteral("SELECT name FROM pragma_table_xinfo(?)"), {table}))
            return e;
        while (q.next())
            if (names.contains(q.value(0).toString().toLower()))
                return oneByOne();
    }
    QString stored, sql;
    if (DbError e = storedDefinition(db, table, stored, sql))
        return e;
    const qsizetype at = stored.isEmpty() ? -1 : endOfColumns(sql);
    if (at < 0)
        return oneByOne();
    QString changed = sql;
    changed.insert(at, QStringLiteral(", ") + definitions.join(QStringLiteral(", ")));
    // Where the definitions cannot be written so (a connection that guards them), nothing has
    // changed yet, and the ALTER TABLEs do it.
    bool refused = false;
    if (DbError e = writeDefinition(db, stored, changed, refused))
        return e;
    return refused ? oneByOne() : DbError{};
}

// The fields queued for a table become its columns.
DbError addQueued(const QSqlDatabase &db, DeferredTable &t)
{
    const QList<Field> queued = std::exchange(t.queued, {});
    const QHash<QString, QString> claimed = std::exchange(t.claimed, {});
    if (queued.isEmpty())
        return {};
    if (!t.big) {
        // A small table takes its new fields, values and checks in one rebuild, even a single
        // field: cheaper than an ALTER TABLE, which makes SQLite read every definition again.
        auto table = readTableAsIs(db, t.name);
        if (!table)
            return missingTable(t.name);
        QStringList sources;
        for (const Field &f : table->fields)
            sources << quoted(f.name);
        for (const Field &f : queued) {
            table->fields << f;
            sources << claimed.value(f.name.toLower());
        }
        // An ALTER TABLE leaves the key counter as it is: an empty table that never had one gets
        // none from this rebuild either, unless it also stands in for a rebuild that waited.
        const bool counted = t.rebuild || sequenceOf(db, t.name).has_value();
        if (DbError e = rebuild(db, *table, sources))
            return e;
        return counted ? DbError{}
                       : Db::exec(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table->name});
    }
    Deferred *d = deferredFor(db);
    const bool wasAdding = d && std::exchange(d->addingQueued, true);
    const auto done = qScopeGuard([&] {
        if (d)
            d->addingQueued = wasAdding;
    });
    // A big table's checks and values wait for its rebuild.
    QStringList definitions;
    for (const Field &f : queued)
        definitions << columnDefinition(f, false, claimed.value(f.name.toLower()));
    if (DbError e = addColumns(db, t.name, queued, definitions))
        return e;
    for (const Field &f : queued) {
        const QString key = f.name.toLower();
        const QString literal = claimed.value(key);
        const bool checked = !checkExpressions(f, {}).isEmpty();
        if (checked)
            t.unchecked << f;
        t.added << f;
        if (!literal.isEmpty()) {
            t.standIns.insert(key, f);
            // The value every row now reads passes the field's checks, as it would have in each
            // row; the first row tells (an empty table gets no value, as with the update).
            if (DbError e = checkFields(
                    db, t.name, {f}, QStringLiteral("(SELECT %1 FROM %2 LIMIT 1)").arg(quoted(f.name), quoted(t.name))))
                return e;
        }
        t.rebuild = t.rebuild || checked || !literal.isEmpty();
    }
    return {};
}

void breakDeferral(const QSqlDatabase &db, const DbError &e)
{
    if (Deferred *d = deferredFor(db); d && !d->broken)
        d->broken = e;
}

// Before anything reads or changes a deferred table's structure, its queued fields go in.
void addQueuedOf(const QSqlDatabase &db, const QString &table)
{
    if (DeferredTable *t = deferredTable(db, table); t && !t->queued.isEmpty())
        if (DbError e = addQueued(db, *t))
            breakDeferral(db, e);
}

// A table rebuilt owes nothing any more: its fields have their constraints and defaults.
void settled(const QSqlDatabase &db, const QString &table)
{
    if (DeferredTable *t = deferredTable(db, table)) {
        t->rebuild = false;
        t->unchecked.clear();
        t->added.clear();
        t->standIns.clear();
    }
}

// An SQL literal that, as a field's default, reads as the value bound in an update would be
// stored; none for values without such a literal.
QString literalOf(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType() == QMetaType::fromType<Currency>())
        return QString::number(v.value<Currency>().raw());
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v.toLongLong());
    case QMetaType::QString: {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    default:
        return {};
    }
}

// Rebuilds `table` as `target` (same name). `sources` gives, per field of the target, the
// expression that fills it from the old table, or an empty text for none (new field).
// `joins` adds tables to the old one that the sources read (a big table's only).
DbError rebuild(const QSqlDatabase &db, const Table &target, const QStringList &sources, const QStringList &skipIndexes,
                bool valuesChecked, const QString &joins)
{
    const QString &name = target.name;
    // What the current unit wrote into a field still without its checks is checked before the
    // rebuild, which may drop or convert the field.
    if (DeferredTable *t = valuesChecked ? nullptr : deferredTable(db, name))
        if (DbError e = checkFields(db, name, t->unchecked, quoted(name)))
            return e;
    const auto seq = sequenceOf(db, name);
    const QList<IndexObject> indexes = indexObjects(db, name);
    QStringList cols, exprs;
    for (int i = 0; i < target.fields.size(); ++i) {
        if (sources.value(i).isEmpty())
            continue;
        cols << quoted(target.fields[i].name);
        exprs << sources[i];
    }
    const auto copy = [&](const QString &into, const QString &from) {
        if (cols.isEmpty())
            return DbError{};
        return Db::exec(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                .arg(into, cols.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")), from));
    };
    if (isBigTable(db, name)) {
        // SQLite's own way: the new table beside the old one, then renamed.
        if (DbError e = Db::exec(db, createTableSql(RebuildName, target, relationsOf(db, name))))
            return e;
        // The indexes of relations made while the rebuild waited go on the new table before its
        // rows: their fields mostly name one row each (the built-in row the step pointed them at),
        // and such an index takes the rows in their order more cheaply than a scan and sort of
        // the whole table after the copy.
        if (DeferredTable *t = deferredTable(db, name))
            for (const Index &i : std::exchange(t->indexes, {}))
                if (DbError e = createIndexObject(db, name, i, false, RebuildName))
                    return e;
        // Values that passed their checks when they were written need not pass them again.
        if (valuesChecked)
            if (DbError e = Db::exec(db, QStringLiteral("PRAGMA ignore_check_constraints = ON")))
                return e;
        const DbError copied = copy(quoted(RebuildName), quoted(name) + joins);
        if (valuesChecked)
            Db::exec(db, QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        if (copied)
            return copied;
        if (DbError e = Db::exec(db, QStringLiteral("DROP TABLE %1").arg(quoted(name))))
            return e;
        if (DbError e =
                Db::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(RebuildName), quoted(name))))
            return e;
    } else if (!joins.isEmpty()) {
        return fail(-1, QStringLiteral("Die Tabelle '%1' ist nicht mehr groß").arg(name));
    } else {
        // A small table's rows are set aside instead and the table made anew under its name: a
        // rename makes SQLite rewrite and read again every definition of the plant, which costs
        // more than copying a few rows twice. The copy aside keeps every value as it is stored.
        QStringList old;
        QSqlQuery q(db);
        if (DbError e = Db::query(q, QStringLiteral("SELECT name FROM pragma_table_xinfo(?) ORDER BY cid"), {name}))
            return e;
        while (q.next())
            old << quoted(q.value(0).toString());
        q.finish();
        const QString aside = QStringLiteral("temp.") + quoted(RebuildName);
        const QString columns = old.join(QStringLiteral(", "));
        for (const QString &sql :
             {QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(quoted(RebuildName), columns),
              QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM main.%3").arg(aside, columns, quoted(name)),
              QStringLiteral("DROP TABLE main.%1").arg(quoted(name)),
              createTableSql(name, target, relationsOf(db, name))})
            if (DbError e = Db::exec(db, sql))
                return e;
        if (DbError e = copy(QStringLiteral("main.") + quoted(name), aside))
            return e;
        if (DbError e = Db::exec(db, QStringLiteral("DROP TABLE %1").arg(aside)))
            return e;
    }
    for (const IndexObject &i : indexes) {
        if (skipIndexes.contains(i.name, Qt::CaseInsensitive))
            continue;
        if (DbError e = Db::exec(db, i.sql))
            return e;
    }
    if (DeferredTable *t = deferredTable(db, name))
        for (const Index &i : std::exchange(t->indexes, {}))
            if (DbError e = createIndexObject(db, name, i))
                return e;
    settled(db, name);
    if (seq) {
        // The copy restarts the counter at the highest key left; keys of deleted rows stay used.
        if (DbError e = Db::exec(db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                                 {*seq, name}))
            return e;
        if (DbError e = Db::exec(db,
                                 QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? WHERE NOT EXISTS "
                                                "(SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
                                 {name, *seq, name}))
            return e;
    }
    return {};
}

// A big table whose rows need not be copied for its rebuild, as nothing is set aside for it: its
// rows get the values waiting for them by one update, which writes every row whole, so that none
// reads a default standing in for its value any more; its definition then becomes the one the
// rebuild gives it, in place, and the indexes of its new relations are built. That spares the
// copy of every row and of every index where the rows grow by a few fields and nothing is set
// aside for them: rows that outgrow their pages one by one cost more than the copy. The values
// passed their checks already, and the key check at the end of the transaction reads the
// relations. Whether it was settled so (`done`).
DbError settleInPlace(const QSqlDatabase &db, DeferredTable &t, const QHash<QString, QString> &later, bool &done)
{
    constexpr qsizetype FewFields = 8;
    done = false;
    if (!t.big || !t.asides.isEmpty() || !t.joins.isEmpty() || t.added.size() > FewFields || fileFormat(db) < 4)
        return {};
    const auto target = readTable(db, t.name);
    if (!target)
        return missingTable(t.name);
    QString stored, sql;
    if (DbError e = storedDefinition(db, t.name, stored, sql))
        return e;
    if (stored.isEmpty())
        return missingTable(t.name);
    QStringList sets;
    for (const Field &f : target->fields)
        if (const auto v = later.constFind(f.name.toLower()); v != later.constEnd())
            sets << QStringLiteral("%1 = %2").arg(quoted(f.name), v.value());
    if (sets.isEmpty())
        for (const Field &f : target->fields)
            if (t.standIns.contains(f.name.toLower())) {
                sets << QStringLiteral("%1 = %1").arg(quoted(f.name));
                break;
            }
    if (!sets.isEmpty()) {
        if (DbError e = Db::exec(db, QStringLiteral("PRAGMA ignore_check_constraints = ON")))
            return e;
        const DbError updated =
            Db::exec(db, QStringLiteral("UPDATE main.%1 SET %2").arg(quoted(stored), sets.join(QStringLiteral(", "))));
        Db::exec(db, QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        if (updated)
            return updated;
    }
    const QString wanted = createTableSql(stored, *target, relationsOf(db, stored));
    if (wanted != sql) {
        // Where the definition cannot be written so, the rebuild follows; the values it computes
        // again from the same fields are those the rows hold now.
        bool refused = false;
        if (DbError e = writeDefinition(db, stored, wanted, refused))
            return e;
        if (refused)
            return {};
    }
    for (const Index &i : std::exchange(t.indexes, {}))
        if (DbError e = createIndexObject(db, stored, i))
            return e;
    settled(db, stored);
    done = true;
    return {};
}

// Rebuilds a table with its definition unchanged (after its relations changed); `sourcesOf`
// gives fields (lower case) whose values come from the tables `joins` adds.
DbError rebuildSame(const QSqlDatabase &db, const QString &table, const QStringList &skipIndexes = {},
                    bool valuesChecked = false, const QHash<QString, QString> &sourcesOf = {},
                    const QString &joins = {})
{
    const auto t = readTable(db, table);
    if (!t)
        return fail(3011, QStringLiteral("Die Tabelle '%1' ist nicht vorhanden").arg(table));
    // Beside joined tables the table's own fields are named with it.
    const QString own = joins.isEmpty() ? QString() : quoted(t->name) + QLatin1Char('.');
    QStringList sources;
    for (const Field &f : t->fields)
        sources << sourcesOf.value(f.name.toLower(), own + quoted(f.name));
    return rebuild(db, *t, sources, skipIndexes, valuesChecked, joins);
}

int fieldPosition(const Table &t, const QString &name)
{
    for (int i = 0; i < t.fields.size(); ++i)
        if (sameName(t.fields[i].name, name))
            return i;
    return -1;
}

DbError missingTable(const QString &table)
{
    return fail(3011, QStringLiteral("Die Tabelle '%1' ist nicht vorhanden").arg(table));
}

DbError missingField(const QString &table, const QString &field)
{
    return fail(3265, QStringLiteral("Das Feld '%1' ist in der Tabelle '%2' nicht vorhanden").arg(field, table));
}

DbError fieldInUse(const QSqlDatabase &db, const Table &t, const QString &field)
{
    for (const Index &i : t.indexes)
        if (!i.primary && i.fields.contains(field, Qt::CaseInsensitive))
            return fail(3280, QStringLiteral("Das Feld '%1' ist Teil des Index '%2'").arg(field, i.name));
    for (const Relation &r : readRelations(db))
        if ((sameName(r.table, t.name) && sameName(r.field, field)) ||
            (sameName(r.foreignTable, t.name) && sameName(r.foreignField, field)))
            return fail(3303, QStringLiteral("Das Feld '%1' ist Teil der Beziehung '%2'").arg(field, r.name));
    return {};
}

DbError doCreateTable(const QSqlDatabase &db, const Table &t)
{
    if (DbError e = ensureCatalogue(db))
        return e;
    if (hasTable(db, t.name))
        return fail(3010, QStringLiteral("Die Tabelle '%1' ist bereits vorhanden").arg(t.name));
    if (DbError e = Db::exec(db, createTableSql(t.name, t, relationsOf(db, t.name))))
        return e;
    for (const Index &i : t.indexes)
        if (DbError e = apply(db, Change::createIndex(t.name, i)))
            return e;
    return {};
}

DbError doAddField(const QSqlDatabase &db, const QString &table, const Field &f)
{
    DeferredTable *deferred = deferredTable(db, table);
    auto t = deferred ? readTableAsIs(db, table) : readTable(db, table);
    if (!t)
        return missingTable(table);
    const auto queued = [&] {
        return deferred && std::any_of(deferred->queued.cbegin(), deferred->queued.cend(),
                                       [&](const Field &q) { return sameName(q.name, f.name); });
    };
    if (t->field(f.name) || queued())
        return fail(FieldExistsCode,
                    QStringLiteral("Das Feld '%1' ist in der Tabelle '%2' bereits definiert").arg(f.name, table));
    if (f.type != Type::Counter && !(f.required && f.defaultValue.isNull())) {
        if (deferred) {
            deferred->queued << f;
            return {};
        }
        // Every row gets Null, which passes the checks made from the field's type: SQLite's own
        // check of every row of the table against them is left out.
        const bool nullEverywhere = f.defaultValue.isNull() && !f.required;
        if (nullEverywhere)
            if (DbError e = Db::exec(db, QStringLiteral("PRAGMA ignore_check_constraints = ON")))
                return e;
        const DbError added =
            Db::exec(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(table), columnDefinition(f)));
        if (nullEverywhere)
            Db::exec(db, QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        return added;
    }
    if (deferred) {
        addQueuedOf(db, table);
        t = readTable(db, table);
    }
    QStringList sources;
    for (const Field &old : t->fields)
        sources << quoted(old.name);
    t->fields << f;
    sources << QString();
    return rebuild(db, *t, sources);
}

DbError doDropField(const QSqlDatabase &db, const QString &table, const QString &name)
{
    auto t = readTable(db, table);
    if (!t)
        return missingTable(table);
    const int pos = fieldPosition(*t, name);
    if (pos < 0)
        return missingField(table, name);
    if (DbError e = fieldInUse(db, *t, name))
        return e;
    t->fields.removeAt(pos);
    QStringList sources;
    for (const Field &f : t->fields)
        sources << quoted(f.name);
    return rebuild(db, *t, sources);
}

DbError doAlterField(const QSqlDatabase &db, const QString &table, const Field &f)
{
    auto t = readTable(db, table);
    if (!t)
        return missingTable(table);
    const int pos = fieldPosition(*t, f.name);
    if (pos < 0)
        return missingField(table, f.name);
    QStringList sources;
    for (int i = 0; i < t->fields.size(); ++i)
        sources << (i == pos ? convertedValue(t->fields[i], f) : quoted(t->fields[i].name));
    t->fields[pos] = f;
    return rebuild(db, *t, sources);
}

DbError doRenameField(const QSqlDatabase &db, const QString &table, const QString &from, const QString &to)
{
    auto t = readTable(db, table);
    if (!t)
        return missingTable(table);
    if (!t->field(from))
        return missingField(table, from);
    if (t->field(to) && !sameName(from, to))
        return fail(FieldExistsCode,
                    QStringLiteral("Das Feld '%1' ist in der Tabelle '%2' bereits definiert").arg(to, table));
    if (DbError e = Db::exec(
            db, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(quoted(table), quoted(from), quoted(to))))
        return e;
    if (DeferredTable *d = deferredTable(db, table)) {
        for (QList<Field> *fields : {&d->unchecked, &d->added})
            for (Field &f : *fields)
                if (sameName(f.name, from))
                    f.name = to;
        if (d->standIns.contains(from.toLower())) {
            Field f = d->standIns.take(from.toLower());
            f.name = to;
            d->standIns.insert(to.toLower(), f);
        }
    }
    if (DbError e =
            Db::exec(db, QStringLiteral("UPDATE %1 SET field = ? WHERE tbl = ? AND field = ?").arg(quoted(Catalogue)),
                     {to, table, from}))
        return e;
    return Db::exec(db,
                    QStringLiteral("UPDATE %1 SET foreign_field = ? WHERE foreign_tbl = ? AND foreign_field = ?")
                        .arg(quoted(Catalogue)),
                    {to, table, from});
}

DbError doCreateIndex(const QSqlDatabase &db, const QString &table, const Index &i)
{
    const auto t = readTable(db, table);
    if (!t)
        return missingTable(table);
    for (const QString &f : i.fields)
        if (!t->field(f))
            return missingField(table, f);
    if (i.primary && i.fields.size() == 1 && t->field(i.fields[0])->type == Type::Counter)
        return {}; // the auto-increment field is the key already, under its own name
    for (const Index &have : t->indexes)
        if (sameName(have.name, i.name))
            return fail(3284, QStringLiteral("Der Index '%1' ist bereits vorhanden").arg(i.name));
    return createIndexObject(db, table, i);
}

DbError doDropIndex(const QSqlDatabase &db, const QString &table, const QString &name)
{
    const auto t = readTable(db, table);
    if (!t)
        return missingTable(table);
    for (const Index &i : t->indexes) {
        if (!sameName(i.name, name))
            continue;
        if (i.primary)
            return fail(3281, QStringLiteral("Der Primärschlüssel '%1' kann nicht gelöscht werden").arg(name));
        return Db::exec(db, QStringLiteral("DROP INDEX %1").arg(quoted(indexObjectName(table, i.name))));
    }
    return fail(3265, QStringLiteral("Der Index '%1' ist nicht vorhanden").arg(name));
}

DbError doCreateRelation(const QSqlDatabase &db, const Relation &r)
{
    if (DbError e = ensureCatalogue(db))
        return e;
    for (const Relation &have : readRelations(db))
        if (sameName(have.name, r.name))
            return fail(3012, QStringLiteral("Die Beziehung '%1' ist bereits vorhanden").arg(r.name));
    // Both fields are there (queued ones too); the structures need not be read whole, which a
    // transaction over many steps would do for every relation it makes.
    for (const auto &[table, field] : {std::pair{r.table, r.field}, std::pair{r.foreignTable, r.foreignField}}) {
        if (!hasTable(db, table))
            return missingTable(table);
        if (!hasField(db, table, field))
            return missingField(table, field);
    }
    if (DbError e = Db::exec(db,
                             QStringLiteral("INSERT INTO %1 (name, tbl, field, foreign_tbl, foreign_field) "
                                            "VALUES (?, ?, ?, ?, ?)")
                                 .arg(quoted(Catalogue)),
                             {r.name, r.table, r.field, r.foreignTable, r.foreignField}))
        return e;
    const Index index{r.name, {r.foreignField}, false, false};
    if (DeferredTable *d = deferredTable(db, r.foreignTable)) {
        d->rebuild = true;
        // A big table's index is built once, by the rebuild.
        if (d->big) {
            d->indexes << index;
            return {};
        }
    } else if (DbError e = rebuildSame(db, r.foreignTable)) {
        return e;
    }
    return createIndexObject(db, r.foreignTable, index);
}

DbError doDropRelation(const QSqlDatabase &db, const QString &name)
{
    for (const Relation &r : readRelations(db)) {
        if (!sameName(r.name, name))
            continue;
        if (DbError e = Db::exec(db, QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(quoted(Catalogue)), {r.name}))
            return e;
        if (DeferredTable *d = deferredTable(db, r.foreignTable)) {
            d->rebuild = true;
            if (d->indexes.removeIf([&](const Index &i) { return sameName(i.name, r.name); }) > 0)
                return {};
            return Db::exec(
                db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(indexObjectName(r.foreignTable, r.name))));
        }
        return rebuildSame(db, r.foreignTable, {indexObjectName(r.foreignTable, r.name)});
    }
    return fail(3265, QStringLiteral("Die Beziehung '%1' ist nicht vorhanden").arg(name));
}

DbError doDropTable(const QSqlDatabase &db, const QString &table)
{
    if (!hasTable(db, table))
        return missingTable(table);
    for (const Relation &r : readRelations(db))
        if (sameName(r.table, table) && !sameName(r.foreignTable, table))
            return fail(3303, QStringLiteral("Die Tabelle '%1' ist Teil der Beziehung '%2'").arg(table, r.name));
    if (DbError e =
            Db::exec(db, QStringLiteral("DELETE FROM %1 WHERE foreign_tbl = ?").arg(quoted(Catalogue)), {table}))
        return e;
    if (DbError e = Db::exec(db, QStringLiteral("DROP TABLE %1").arg(quoted(table))))
        return e;
    if (Deferred *d = deferredFor(db)) {
        d->tables.remove(table.toLower());
        d->order.removeAll(table.toLower());
    }
    return {};
}

DbError doRenameTable(const QSqlDatabase &db, const QString &from, const QString &to)
{
    const auto t = readTable(db, from);
    if (!t)
        return missingTable(from);
    if (hasTable(db, to))
        return fail(3010, QStringLiteral("Die Tabelle '%1' ist bereits vorhanden").arg(to));
    const QList<IndexObject> indexes = indexObjects(db, from);
    if (DbError e = Db::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(from), quoted(to))))
        return e;
    if (Deferred *d = deferredFor(db); d && d->tables.contains(from.toLower())) {
        DeferredTable moved = d->tables.take(from.toLower());
        moved.name = to;
        d->tables.insert(to.toLower(), moved);
        std::replace(d->order.begin(), d->order.end(), from.toLower(), to.toLower());
    }
    for (const char *col : {"tbl", "foreign_tbl"})
        if (DbError e = Db::exec(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(quoted(Catalogue), col),
                                 {to, from}))
            return e;
    // Index names carry the table's name: make them anew under the new one.
    const QString prefix = from + QLatin1Char('.');
    for (const IndexObject &i : indexes) {
        if (!i.name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        QSqlQuery q(db);
        if (DbError e = Db::query(q, QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                                  {to, i.name}))
            return e;
        const bool unique = q.next() && q.value(0).toInt() == 1;
        QStringList cols;
        QSqlQuery c(db);
        if (DbError e = Db::query(c, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {i.name}))
            return e;
        while (c.next())
            cols << c.value(0).toString();
        q.finish();
        c.finish();
        if (DbError e = Db::exec(db, QStringLiteral("DROP INDEX %1").arg(quoted(i.name))))
            return e;
        if (DbError e =
                createIndexObject(db, to, Index{i.name.mid(prefix.size()), cols, unique, false, indexCondition(i.sql)}))
            return e;
    }
    return {};
}

} // namespace

DbError fillAll(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QVariant>> &values,
                const QString &where)
{
    if (DeferredTable *t = where.isEmpty() ? deferredTable(db, table) : nullptr) {
        QHash<QString, QString> literals;
        for (const auto &[field, value] : values) {
            const QString key = field.toLower();
            const QString literal = literalOf(value);
            const bool queued = std::any_of(t->queued.cbegin(), t->queued.cend(),
                                            [&](const Field &f) { return sameName(f.name, field); });
            if (!queued || literal.isEmpty() || t->claimed.contains(key) || literals.contains(key)) {
                literals.clear();
                break;
            }
            literals.insert(key, literal);
        }
        if (!literals.isEmpty()) {
            t->claimed.insert(literals);
            return {};
        }
    }
    addQueuedOf(db, table);
    if (values.isEmpty())
        return {};
    // A row that holds every value already, of the same storage class and byte for byte, is left
    // as it is: rewriting it would write the same row, and on a big table the rewrite of every
    // row is what the fill costs.
    QStringList sets, same;
    QVariantList bound, compared;
    for (const auto &[field, value] : values) {
        sets << quoted(field) + QStringLiteral(" = ?");
        bound << value;
        same << QStringLiteral("(%1 IS ? COLLATE BINARY AND typeof(%1) = typeof(?))").arg(quoted(field));
        compared << value << value;
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(quoted(table), sets.join(QStringLiteral(", ")));
    if (!where.isEmpty())
        sql += QStringLiteral("(%1) AND ").arg(where);
    sql += QStringLiteral("NOT (%1)").arg(same.join(QStringLiteral(" AND ")));
    return Db::exec(db, sql, bound + compared);
}

bool isBigTable(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    return !Db::query(q, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)")
                             .arg(quoted(table))
                             .arg(BigTableRows)) &&
           q.next() && q.value(0).toInt() >= BigTableRows;
}

namespace {

// Of the fields added while a table's rebuild waits, `field`, where the rebuild may give it values
// left to it: none where a default stands in for its value, or a value left already writes or
// reads it.
const Field *leftToRebuild(const DeferredTable &t, const QString &field)
{
    const QString name = field.toLower();
    const auto f =
        std::find_if(t.added.cbegin(), t.added.cend(), [&](const Field &u) { return sameName(u.name, field); });
    if (f == t.added.cend() || t.standIns.contains(name) || t.later.contains(name) || t.readLater.contains(name))
        return nullptr;
    return &*f;
}

} // namespace

DbError fillAtRebuild(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QString>> &values,
                      const QVariantList &bound, bool &taken, const QString &joins, const QString &refuse,
                      bool *refused)
{
    taken = false;
    if (refused)
        *refused = false;
    DeferredTable *t = deferredTable(db, table);
    if (!t || !t->big || values.isEmpty())
        return {};
    if (DbError e = addQueued(db, *t))
        return e;
    // Only fields added while the rebuild waits, each once and none read through a default
    // standing in for a value: the rebuild happens anyway and gives them their constraints. One
    // that does not qualify leaves all of them to the caller.
    QList<Field> fields;
    QStringList names, columns;
    for (const auto &[field, value] : values) {
        const Field *f = leftToRebuild(*t, field);
        if (!f || names.contains(quoted(f->name), Qt::CaseInsensitive))
            return {};
        fields << *f;
        names << quoted(f->name);
        columns << columnDefinition(*f, false);
    }
    QStringList expressions;
    for (const auto &v : values)
        expressions << v.second;
    const auto structure = readTableAsIs(db, t->name);
    if (!structure)
        return missingTable(t->name);
    QString key;
    for (const Field &k : structure->fields)
        if (k.type == Type::Counter)
            key = k.name.toLower();
    // The values as the fields store them (the same declarations, so the same conversions), read
    // now in one pass over the rows, then checked as an update would have checked them. A row
    // that meets more than one row of the joins fails the key of the table set aside.
    // Named apart from every other table's: each is dropped after its own table's rebuild.
    const QString aside = QStringLiteral("%1_%2").arg(RebuildName).arg(++deferredFor(db)->asides);
    const QString into = QStringLiteral("temp.") + quoted(aside);
    DbError e = Db::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(into));
    // A row that meets `refuse` is marked in the same pass, which reads the rows it joins anyway.
    const QString mark = QStringLiteral("schema_refused");
    if (!refuse.isEmpty()) {
        columns << mark;
        names << mark;
        expressions << QStringLiteral("CASE WHEN %1 THEN 1 END").arg(refuse);
    }
    if (!e)
        e = Db::exec(db, QStringLiteral("CREATE TEMP TABLE %1 (k INTEGER PRIMARY KEY, %2)")
                             .arg(quoted(aside), columns.join(QStringLiteral(", "))));
    // The marked rows are listed as they go in, so that none is looked for in every row again.
    if (!e && !refuse.isEmpty())
        e = Db::exec(db, QStringLiteral("CREATE INDEX temp.%1 ON %2 (%3) WHERE %3 IS NOT NULL")
                             .arg(quoted(aside + QLatin1Char('_') + mark), quoted(aside), mark));
    if (!e)
        e = Db::exec(db,
                     QStringLiteral("INSERT INTO %1 (k, %2) SELECT %4.rowid, %3 FROM main.%4%5")
                         .arg(into, names.join(QStringLiteral(", ")), expressions.join(QStringLiteral(", ")),
                              quoted(t->name), joins),
                     bound);
    if (!e && !refuse.isEmpty()) {
        QSqlQuery q(db);
        e = Db::query(q, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL LIMIT 1").arg(into, mark));
        if (!e && q.next()) {
            q.finish();
            if (refused)
                *refused = true;
            return Db::exec(db, QStringLiteral("DROP TABLE %1").arg(into));
        }
    }
    if (!e)
        e = checkFields(db, t->name, fields, into);
    if (e) {
        Db::exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(into));
        return e;
    }
    t->asides << aside;
    for (const Field &f : fields)
        t->later.insert(f.name.toLower(), quoted(aside) + QLatin1Char('.') + quoted(f.name));
    t->key = key;
    t->rebuild = true;
    taken = true;
    return {};
}

DbError fillAtRebuild(const QSqlDatabase &db, const QString &table, const QString &field, const QString &value,
                      bool &taken)
{
    return fillAtRebuild(db, table, {{field, value}}, {}, taken);
}

bool rebuildsWait(const QSqlDatabase &db)
{
    return deferredFor(db) != nullptr;
}

DbError addQueuedFields(const QSqlDatabase &db)
{
    Deferred *d = deferredFor(db);
    if (!d)
        return {};
    for (const QString &key : QStringList(d->order))
        if (DeferredTable *t = deferredTable(db, key))
            if (DbError e = addQueued(db, *t))
                return e;
    return d->broken;
}

DbError ensureIndex(const QSqlDatabase &db, const QString &table, const Index &i)
{
    return createIndexObject(db, table, i, true);
}

DbError missingIndexes(const QSqlDatabase &db, const QList<std::pair<QString, Index>> &indexes,
                       QStringList &statements)
{
    statements.clear();
    QSet<QString> present;
    {
        QSqlQuery q(db);
        if (DbError e = Db::query(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")))
            return e;
        while (q.next())
            present.insert(q.value(0).toString().toLower());
    }
    for (const auto &[table, index] : indexes)
        if (!present.contains(indexObjectName(table, index.name).toLower()))
            statements << createIndexSql(table, index, true);
    return {};
}

DbError ensureIndexes(const QSqlDatabase &db, const QList<std::pair<QString, Index>> &indexes)
{
    QStringList statements;
    if (DbError e = missingIndexes(db, indexes, statements))
        return e;
    // Each one on its own, unless the caller holds a transaction: on a plant that other
    // workstations have open, their saves wait for one index at a time, never for all of them.
    DbError first;
    for (const QString &sql : std::as_const(statements))
        if (DbError e = Db::exec(db, sql); e && !first)
            first = e;
    return first;
}

const Field *Table::field(const QString &n) const
{
    for (const Field &f : fields)
        if (sameName(f.name, n))
            return &f;
    return nullptr;
}

namespace {
Field make(const QString &name, Type type)
{
    Field f;
    f.name = name;
    f.type = type;
    return f;
}
} // namespace

Field text(const QString &name, int size, bool allowZeroLength)
{
    Field f = make(name, Type::Text);
    f.size = size;
    f.allowZeroLength = allowZeroLength;
    return f;
}
Field memo(const QString &name, bool allowZeroLength)
{
    Field f = make(name, Type::Memo);
    f.allowZeroLength = allowZeroLength;
    return f;
}
Field byte(const QString &name)
{
    return make(name, Type::Byte);
}
Field integer(const QString &name)
{
    return make(name, Type::Integer);
}
Field longField(const QString &name)
{
    return make(name, Type::Long);
}
Field counter(const QString &name)
{
    return make(name, Type::Counter);
}
Field single(const QString &name)
{
    return make(name, Type::Single);
}
Field doubleField(const QString &name)
{
    return make(name, Type::Double);
}
Field currency(const QString &name)
{
    return make(name, Type::Currency);
}
Field yesNo(const QString &name)
{
    return make(name, Type::YesNo);
}

QList<Field> numbered(const QString &prefix, int from, int to, Field (*make)(const QString &))
{
    QList<Field> out;
    for (int i = from; i <= to; ++i)
        out << make(prefix + QString::number(i));
    return out;
}

Table keyedTable(const QString &name, QList<Field> fields)
{
    fields.prepend(counter());
    return Table{name, fields, {Index{QStringLiteral("Lnummer"), {QStringLiteral("Lnummer")}, true, true}}};
}

Change Change::createTable(const Table &t)
{
    Change c;
    c.kind = Kind::CreateTable;
    c.tableName = t.name;
    c.table = t;
    return c;
}
Change Change::addField(const QString &table, const Field &f)
{
    Change c;
    c.kind = Kind::AddField;
    c.tableName = table;
    c.field = f;
    return c;
}
Change Change::dropField(const QString &table, const QString &name)
{
    Change c;
    c.kind = Kind::DropField;
    c.tableName = table;
    c.name = name;
    return c;
}
Change Change::alterField(const QString &table, const Field &f)
{
    Change c;
    c.kind = Kind::AlterField;
    c.tableName = table;
    c.field = f;
    return c;
}
Change Change::renameField(const QString &table, const QString &from, const QString &to)
{
    Change c;
    c.kind = Kind::RenameField;
    c.tableName = table;
    c.name = from;
    c.newName = to;
    return c;
}
Change Change::createIndex(const QString &table, const Index &i)
{
    Change c;
    c.kind = Kind::CreateIndex;
    c.tableName = table;
    c.index = i;
    return c;
}
Change Change::dropIndex(const QString &table, const QString &name)
{
    Change c;
    c.kind = Kind::DropIndex;
    c.tableName = table;
    c.name = name;
    return c;
}
Change Change::createRelation(const Relation &r)
{
    Change c;
    c.kind = Kind::CreateRelation;
    c.relation = r;
    return c;
}
Change Change::dropRelation(const QString &name)
{
    Change c;
    c.kind = Kind::DropRelation;
    c.name = name;
    return c;
}
Change Change::dropTable(const QString &table)
{
    Change c;
    c.kind = Kind::DropTable;
    c.tableName = table;
    return c;
}
Change Change::renameTable(const QString &from, const QString &to)
{
    Change c;
    c.kind = Kind::RenameTable;
    c.tableName = from;
    c.newName = to;
    return c;
}

QList<Change> addFields(const QString &table, const QList<Field> &fields)
{
    QList<Change> out;
    for (const Field &f : fields)
        out << Change::addField(table, f);
    return out;
}

Change relate(const QString &table, const QString &foreignTable, const QString &foreignField, const QString &suffix)
{
    return Change::createRelation(
        Relation{table + foreignTable + suffix, table, QStringLiteral("Lnummer"), foreignTable, foreignField});
}

// ---------------------------------------------------------------------------------------------

namespace {

PhaseTimes *&phaseCollector()
{
    static PhaseTimes *p = nullptr;
    return p;
}

bool isOwnTable(const char *name)
{
    return !name || qstrnicmp(name, "sqlite_", 7) == 0 || RebuildName.compare(QLatin1String(name)) == 0 ||
           Catalogue.compare(QLatin1String(name)) == 0;
}

// One foreign key as SQLite holds it: `child`.`from` refers to `parent`.`to`.
struct ForeignKey
{
    QString child;
    QString from;
    QString parent;
    QString to;
};

QList<ForeignKey> foreignKeys(const QSqlDatabase &db)
{
    QList<ForeignKey> out;
    QSqlQuery q(db);
    if (!Db::query(q, QStringLiteral("SELECT m.name, f.\"from\", f.\"table\", f.\"to\" FROM sqlite_master m, "
                                     "pragma_foreign_key_list(m.name) f WHERE m.type = 'table'")))
        while (q.next())
            out << ForeignKey{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString()};
    return out;
}

QString lower(const char *s)
{
    return QString::fromUtf8(s).toLower();
}

// The declared type and collation of a field of a table in the main file, and whether it is the
// table's key, or false.
bool columnOf(sqlite3 *handle, const QString &table, const QString &field, QString &type, QString &collation,
              bool *key = nullptr)
{
    const char *t = nullptr, *c = nullptr;
    int notNull = 0, primary = 0, counter = 0;
    if (sqlite3_table_column_metadata(handle, "main", table.toUtf8().constData(), field.toUtf8().constData(), &t, &c,
                                      &notNull, &primary, &counter) != SQLITE_OK)
        return false;
    type = QString::fromUtf8(t ? t : "");
    collation = QString::fromUtf8(c ? c : "BINARY");
    if (key)
        *key = primary != 0;
    return true;
}

// Whether every reference of `table` names a row, found without reading each of its rows where
// that can be done: each of its references is one whole-number field naming the one key field of
// its table, which is a whole number too, and an index of `table` starts with the field, so that
// the field's distinct values are read from the index, each by one seek from the one before,
// and each is looked up once. A plant's references mostly hold a few values over many rows.
// False where a reference cannot be checked so, holds many distinct values, or names no row:
// SQLite's own check of the table then reads every row and names the first broken reference.
bool referencesMetByIndexes(const QSqlDatabase &db, const QString &table)
{
    constexpr int ManyValues = 1000;
    sqlite3 *handle = Db::rawHandle(db);
    struct Key
    {
        QString from, parent, to;
    };
    QList<Key> keys;
    {
        QSqlQuery q(db);
        if (Db::query(q,
                      QStringLiteral("SELECT id, \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?, 'main') "
                                     "ORDER BY id, seq"),
                      {table}))
            return false;
        QSet<int> ids;
        while (q.next()) {
            if (ids.contains(q.value(0).toInt()))
                return false; // a reference of several fields
            ids.insert(q.value(0).toInt());
            keys << Key{q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
        }
        if (q.lastError().isValid())
            return false;
    }
    // A small table's own check reads its few rows faster than the index could be asked.
    if (!keys.isEmpty() && !isBigTable(db, table))
        return false;
    // Both fields compare as whole numbers: the value, as the reference reads it, names a row
    // exactly when the key field equals it.
    const auto wholeNumber = [](const QString &type) {
        return type.contains(QLatin1String("INT"), Qt::CaseInsensitive);
    };
    for (const Key &k : std::as_const(keys)) {
        QString type, collation;
        if (!columnOf(handle, table, k.from, type, collation) || !wholeNumber(type))
            return false;
        // The referred table's one key field (a reference to another field could be refused as
        // one to no key at all).
        QStringList keyFields;
        {
            QSqlQuery q(db);
            if (Db::query(q, QStringLiteral("SELECT name FROM pragma_table_info(?, 'main') WHERE pk > 0"), {k.parent}))
                return false;
            while (q.next())
                keyFields << q.value(0).toString();
        }
        if (keyFields.size() != 1 || (!k.to.isEmpty() && !sameName(k.to, keyFields.first())))
            return false;
        QString keyType, keyCollation;
        if (!columnOf(handle, k.parent, keyFields.first(), keyType, keyCollation) ||
            keyType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0 ||
            keyCollation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
            return false;
        // An index over every row that starts with the field and orders it as the field compares.
        bool indexed = false;
        {
            QSqlQuery q(db);
            if (Db::query(
                    q,
                    QStringLiteral(
                        "SELECT 1 FROM pragma_index_list(?, 'main') l, pragma_index_xinfo(l.name, 'main') x WHERE "
                        "l.partial = 0 AND x.seqno = 0 AND x.name = ? COLLATE NOCASE AND "
                        "x.coll = ? COLLATE NOCASE LIMIT 1"),
                    {table, k.from, collation}))
                return false;
            indexed = q.next();
        }
        if (!indexed)
            return false;
        const QString field = quoted(k.from), from = QStringLiteral("main.") + quoted(table);
        QSqlQuery q(db);
        if (Db::query(q,
                      QStringLiteral("WITH RECURSIVE d(v) AS (SELECT min(%1) FROM %2 UNION ALL SELECT (SELECT min(%1) "
                                     "FROM %2 WHERE %1 > d.v) FROM d WHERE d.v IS NOT NULL LIMIT %5) "
                                     "SELECT count(*), count(CASE WHEN NOT EXISTS (SELECT 1 FROM main.%3 WHERE %4 = "
                                     "d.v) THEN 1 END) FROM d WHERE d.v IS NOT NULL")
                          .arg(field, from, quoted(k.parent), quoted(keyFields.first()))
                          .arg(ManyValues + 2)) ||
            !q.next() || q.value(0).toInt() > ManyValues || q.value(1).toInt() != 0)
            return false;
    }
    return true;
}

} // namespace

// What the statements of a transaction changed, as SQLite's authorizer reports them while they
// are prepared. Names are kept in lower case: SQL names are case-insensitive.
struct Transaction::ChangeLog
{
    QSet<QString> inserted;
    QSet<QString> deleted;
    QSet<QString> restructured;
    QHash<QString, QSet<QString>> updated; // table -> fields
    QString dropped; // a dropped table's rows go with it: its next "delete" is no deletion of rows
    // Since the last end of a unit of work (`Transaction::endOfUnit`).
    QSet<QString> unitInserted;
    QHash<QString, QSet<QString>> unitUpdated;
    Deferred *deferred = nullptr;

    static int callback(void *self, int action, const char *a, const char *b, const char *, const char *)
    {
        auto *log = static_cast<ChangeLog *>(self);
        const QString previousDrop = std::exchange(log->dropped, QString());
        if (log->deferred && !log->deferred->structures.isEmpty() && changesStructure(action, a))
            log->deferred->structures.clear();
        if (action == SQLITE_ALTER_TABLE)
            log->watchLater(action, lower(b), {});
        if (log->deferred && a && Catalogue.compare(QLatin1String(a), Qt::CaseInsensitive) == 0 &&
            (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE ||
             action == SQLITE_CREATE_TABLE || action == SQLITE_DROP_TABLE))
            log->deferred->relations.reset();
        if (isOwnTable(a))
            return SQLITE_OK;
        log->watchLater(action, lower(a), action == SQLITE_READ || action == SQLITE_UPDATE ? lower(b) : QString());
        switch (action) {
        case SQLITE_INSERT:
            log->inserted.insert(lower(a));
            log->unitInserted.insert(lower(a));
            log->insertedInto(lower(a));
            break;
        case SQLITE_UPDATE:
            log->updated[lower(a)].insert(lower(b));
            log->unitUpdated[lower(a)].insert(lower(b));
            break;
        case SQLITE_DELETE:
            if (lower(a) != previousDrop)
                log->deleted.insert(lower(a));
            break;
        case SQLITE_CREATE_TABLE:
            log->restructured.insert(lower(a));
            break;
        case SQLITE_DROP_TABLE:
            log->restructured.insert(lower(a));
            log->dropped = lower(a);
            break;
        default:
            break;
        }
        return SQLITE_OK;
    }

    // Whether a statement may change what `readTableAsIs` reads: anything but reading, writing
    // the rows of a table other than the definitions and the relations, and calling functions.
    static bool changesStructure(int action, const char *a)
    {
        switch (action) {
        case SQLITE_READ:
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
            return false;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            return !a || (qstrnicmp(a, "sqlite_", 7) == 0 && qstricmp(a, "sqlite_sequence") != 0) ||
                   Catalogue.compare(QLatin1String(a), Qt::CaseInsensitive) == 0;
        default:
            return true;
        }
    }

    // Values set aside for a table's rebuild (`fillAtRebuild`) are what its rows would hold only
    // while nothing reads or writes the field, adds a row, changes a key or the table's structure.
    void watchLater(int action, const QString &table, const QString &column)
    {
        if (!deferred || deferred->broken)
            return;
        const auto t = deferred->tables.constFind(table);
        if (t == deferred->tables.constEnd() || t->later.isEmpty())
            return;
        bool touched = false;
        switch (action) {
        case SQLITE_READ:
            touched = t->later.contains(column);
            break;
        case SQLITE_UPDATE:
            touched = t->later.contains(column) || t->readLater.contains(column) || column == t->key ||
                      column == u"rowid" || column == u"oid" || column == u"_rowid_";
            break;
        case SQLITE_INSERT:
        case SQLITE_CREATE_TABLE:
        case SQLITE_DROP_TABLE:
            touched = true;
            break;
        case SQLITE_ALTER_TABLE:
            touched = !deferred->addingQueued;
            break;
        default:
            break;
        }
        if (touched)
            deferred->broken =
                fail(-1, QStringLiteral("Die Tabelle '%1' wird vor ihrem Neuaufbau verwendet").arg(t->name));
    }

    // A new row would read a default that stands in for a value the old rows got, where with the
    // update it would have the field's own default.
    void insertedInto(const QString &table)
    {
        if (!deferred || deferred->broken)
            return;
        const auto t = deferred->tables.constFind(table);
        if (t != deferred->tables.constEnd() && (!t->claimed.isEmpty() || !t->standIns.isEmpty()))
            deferred->broken = fail(-1, QStringLiteral("Neue Zeile in der Tabelle '%1'").arg(t->name));
    }

    // The tables whose foreign keys the changes can have broken.
    QSet<QString> toCheck(const QList<ForeignKey> &keys) const
    {
        QSet<QString> out = inserted + restructured;
        for (const ForeignKey &k : keys) {
            const QString child = k.child.toLower(), parent = k.parent.toLower();
            if (updated.value(child).contains(k.from.toLower()))
                out.insert(child);
            if (deleted.contains(parent) || updated.value(parent).contains(k.to.toLower()))
                out.insert(child);
        }
        return out;
    }
};

namespace {

// The columns a statement reads, as SQLite's authorizer reports them while it is prepared, and
// whether it does anything else than read and call functions.
struct ReadColumns
{
    QSet<std::pair<QString, QString>> columns; // table, column (lower case)
    bool other = false;

    static int callback(void *self, int action, const char *a, const char *b, const char *, const char *)
    {
        auto *r = static_cast<ReadColumns *>(self);
        if (action == SQLITE_READ)
            r->columns.insert({lower(a), lower(b)});
        else if (action != SQLITE_SELECT && action != SQLITE_FUNCTION)
            r->other = true;
        return SQLITE_OK;
    }

    // Prepares `sql` without running it; false where it does not prepare. The transaction's
    // record of statements, where there is one, keeps its place.
    bool read(const QSqlDatabase &db, const QString &sql)
    {
        sqlite3 *handle = Db::rawHandle(db);
        sqlite3_set_authorizer(handle, &ReadColumns::callback, this);
        sqlite3_stmt *statement = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, nullptr);
        sqlite3_finalize(statement);
        const Deferred *d = deferredFor(db);
        if (d && d->log)
            sqlite3_set_authorizer(handle, &Transaction::ChangeLog::callback, d->log);
        else
            sqlite3_set_authorizer(handle, nullptr, nullptr);
        return rc == SQLITE_OK;
    }
};

} // namespace

namespace {

// The key field of a waiting table, which nothing may write until its rebuild.
void knowKey(const QSqlDatabase &db, DeferredTable &t)
{
    if (t.key.isEmpty())
        if (const auto structure = readTableAsIs(db, t.name))
            for (const Field &k : structure->fields)
                if (k.type == Type::Counter)
                    t.key = k.name.toLower();
}

} // namespace

DbError fillCasesAtRebuild(const QSqlDatabase &db, const QString &table, const QString &field,
                           const QList<std::pair<QString, QVariant>> &cases, const QVariant &otherwise, bool &taken)
{
    taken = false;
    Deferred *d = deferredFor(db);
    DeferredTable *t = d ? deferredTable(db, table) : nullptr;
    if (!t || !t->big || !d->log || d->broken)
        return {};
    if (DbError e = addQueued(db, *t))
        return e;
    const QString key = field.toLower();
    const auto f =
        std::find_if(t->added.cbegin(), t->added.cend(), [&](const Field &u) { return sameName(u.name, field); });
    if (f == t->added.cend() || t->later.contains(key) || t->readLater.contains(key))
        return {};
    // The value of the rows that meet no condition first, then those of the conditions.
    QVariantList given{otherwise};
    for (const auto &c : cases)
        given << c.second;
    QStringList literals;
    for (const QVariant &v : std::as_const(given)) {
        const QString literal = literalOf(v);
        if (literal.isEmpty())
            return {};
        literals << literal;
    }
    // The fields the conditions read, as SQLite's authorizer reports them while they are
    // prepared: only the table's own, none with a value waiting for the rebuild.
    QSet<QString> reads;
    if (!cases.isEmpty()) {
        QStringList conditions;
        for (const auto &c : cases)
            conditions << QStringLiteral("(%1)").arg(c.first);
        ReadColumns probe;
        if (!probe.read(db, QStringLiteral("SELECT %1 FROM main.%2")
                                .arg(conditions.join(QStringLiteral(", ")), quoted(t->name))) ||
            probe.other)
            return {};
        for (const auto &[from, column] : std::as_const(probe.columns)) {
            if (from != t->name.toLower() || t->later.contains(column) || column == key || column == u"k")
                return {};
            reads.insert(column);
        }
    }
    // Each value passes the field's checks, as in the update it would have had to.
    for (const QString &literal : std::as_const(literals))
        if (DbError e = checkFields(db, t->name, {*f}, QStringLiteral("(SELECT %1 AS %2)").arg(literal, quoted(f->name))))
            return e;
    QString value = literals.first();
    if (!cases.isEmpty()) {
        QStringList whens;
        for (int i = 0; i < cases.size(); ++i)
            whens << QStringLiteral("WHEN (%1) THEN %2").arg(cases[i].first, literals[i + 1]);
        value = QStringLiteral("CASE %1 ELSE %2 END").arg(whens.join(QLatin1Char(' ')), value);
    }
    knowKey(db, *t);
    t->later.insert(key, value);
    t->readLater.unite(reads);
    t->rebuild = true;
    taken = true;
    return {};
}

DbError setAtRebuild(const QSqlDatabase &db, const QString &table, const QString &field, const QString &value,
                     bool &taken)
{
    taken = false;
    Deferred *d = deferredFor(db);
    DeferredTable *t = d ? deferredTable(db, table) : nullptr;
    if (!t || !t->big || !t->rebuild || !d->log || d->broken)
        return {};
    if (DbError e = addQueued(db, *t))
        return e;
    const QString key = field.toLower();
    if (t->later.contains(key) || t->readLater.contains(key))
        return {};
    const auto structure = readTableAsIs(db, t->name);
    if (!structure)
        return missingTable(t->name);
    const Field *stored = structure->field(field);
    if (!stored || stored->type == Type::Counter)
        return {};
    // The field's checks are those of its own definition, not of a default standing in for it.
    Field own = t->standIns.value(key, *stored);
    for (const Field &u : std::as_const(t->added))
        if (sameName(u.name, field))
            own = u;
    // The fields the value reads: only the table's own, none with a value waiting as well; the
    // field itself reads what the rows hold now, which stays so until the rebuild.
    ReadColumns probe;
    if (!probe.read(db, QStringLiteral("SELECT %1 FROM main.%2").arg(value, quoted(t->name))) || probe.other)
        return {};
    QSet<QString> reads;
    for (const auto &[from, column] : std::as_const(probe.columns)) {
        if (from != t->name.toLower() || t->later.contains(column) || column == u"k" || column == u"rowid")
            return {};
        if (column != key)
            reads.insert(column);
    }
    // The values pass the field's checks, as in the update they would have had to: a value that
    // reads no field once.
    if (DbError e = checkFields(db, t->name, {own},
                                reads.isEmpty() && !probe.columns.contains({t->name.toLower(), key})
                                    ? QStringLiteral("(SELECT %1 AS %2)").arg(value, quoted(own.name))
                                    : QStringLiteral("(SELECT %1 AS %2 FROM main.%3)")
                                          .arg(value, quoted(own.name), quoted(t->name))))
        return e;
    knowKey(db, *t);
    t->later.insert(key, value);
    t->readLater.unite(reads);
    taken = true;
    return {};
}

DbError anyRowMeets(const QSqlDatabase &db, const QString &table, const QString &joins, const QString &condition,
                    bool &met)
{
    met = false;
    const QString lower = table.toLower();
    ReadColumns probe;
    QStringList distinct;
    if (probe.read(db, QStringLiteral("SELECT 1 FROM main.%1%2 WHERE %3").arg(quoted(table), joins, condition)) &&
        !probe.other) {
        sqlite3 *handle = Db::rawHandle(db);
        for (const auto &[from, column] : std::as_const(probe.columns)) {
            if (from != lower)
                continue;
            QString type, collation;
            // Fields compared other than as stored, or the row number, leave the rows to be read
            // one by one.
            if (column == u"rowid" || !columnOf(handle, table, column, type, collation) ||
                collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0) {
                distinct.clear();
                break;
            }
            distinct << quoted(column) << QStringLiteral("typeof(%1)").arg(quoted(column));
        }
    }
    // Rows whose fields read the same values and types meet the condition alike: each such
    // combination is looked at once.
    const QString rows = distinct.isEmpty() ? QStringLiteral("main.%1").arg(quoted(table))
                                            : QStringLiteral("(SELECT DISTINCT %1 FROM main.%2) AS %2")
                                                  .arg(distinct.join(QStringLiteral(", ")), quoted(table));
    QSqlQuery q(db);
    if (DbError e = Db::query(q, QStringLiteral("SELECT 1 FROM %1%2 WHERE %3 LIMIT 1").arg(rows, joins, condition)))
        return e;
    met = q.next();
    return DbError::fromQt(q.lastError());
}

DbError computeAtRebuild(const QSqlDatabase &db, const QString &table, const QList<std::pair<QString, QString>> &values,
                         const QVariantList &bound, const QString &joins, const QStringList &copies, bool &taken,
                         const QString &refuse, bool *refused)
{
    taken = false;
    if (refused)
        *refused = false;
    Deferred *d = deferredFor(db);
    DeferredTable *t = d ? deferredTable(db, table) : nullptr;
    if (!t || !t->big || !d->log || d->broken || values.isEmpty() || !t->joins.isEmpty())
        return {};
    if (DbError e = addQueued(db, *t))
        return e;
    // The same fields as `fillAtRebuild` takes; a placeholder only as a whole value, which
    // becomes the literal of its bound value.
    QList<std::pair<Field, QString>> fields;
    qsizetype next = 0;
    for (const auto &[field, value] : values) {
        const Field *f = leftToRebuild(*t, field);
        if (!f ||
            std::any_of(fields.cbegin(), fields.cend(), [&](const auto &g) { return sameName(g.first.name, field); }))
            return {};
        QString expression = value;
        if (value.trimmed() == u"?") {
            if (next >= bound.size())
                return {};
            expression = literalOf(bound.at(next++));
            if (expression.isEmpty())
                return {};
        } else if (value.contains(u'?')) {
            return {};
        }
        fields.append({*f, expression});
    }
    if (next != bound.size())
        return {};
    // What the values read: the row's own fields, which keep their values until the rebuild (its
    // key as well: nothing may write it then), and the copies handed over, which nothing else
    // writes; no other table.
    QStringList expressions;
    for (const auto &[f, expression] : std::as_const(fields))
        expressions << expression;
    ReadColumns probe;
    if (!probe.read(db, QStringLiteral("SELECT %1 FROM main.%2%3")
                            .arg(expressions.join(QStringLiteral(", ")), quoted(t->name), joins)) ||
        probe.other)
        return {};
    QSet<QString> own, snapshots;
    for (const QString &c : copies)
        snapshots.insert(c.toLower());
    knowKey(db, *t);
    for (const auto &[from, column] : std::as_const(probe.columns)) {
        if (from == t->name.toLower()) {
            if (column == u"rowid")
                return {};
            own.insert(column);
        } else if (!snapshots.contains(from)) {
            return {};
        }
    }
    // A value that reads nothing is checked now; the others pass their checks in every row, which
    // is looked at with `refuse` in one pass now, as the values would be read then.
    QStringList failing;
    if (!refuse.isEmpty())
        failing << QStringLiteral("(%1)").arg(refuse);
    for (const auto &[f, expression] : std::as_const(fields)) {
        ReadColumns one;
        if (!one.read(db, QStringLiteral("SELECT ") + expression) || !one.columns.isEmpty()) {
            for (const QString &c : checkExpressions(f, QStringLiteral("(%1)").arg(expression)))
                failing << QStringLiteral("NOT (%1)").arg(c);
        } else if (DbError e = checkFields(db, t->name, {f},
                                           QStringLiteral("(SELECT %1 AS %2)").arg(expression, quoted(f.name)))) {
            return e;
        }
    }
    if (!failing.isEmpty()) {
        bool met = false;
        if (DbError e = anyRowMeets(db, t->name, joins, failing.join(QStringLiteral(" OR ")), met))
            return e;
        if (met) {
            if (refused)
                *refused = true;
            return {};
        }
    }
    for (const auto &[f, expression] : std::as_const(fields))
        t->later.insert(f.name.toLower(), expression);
    t->readLater.unite(own);
    t->joins = joins;
    t->copies = copies;
    t->rebuild = true;
    taken = true;
    return {};
}

DbError narrowCopies(const QSqlDatabase &db, const QString &select, const QStringList &tables,
                     QHash<QString, QString> &copies, const QStringList &indexed)
{
    copies.clear();
    ReadColumns probe;
    if (!probe.read(db, select) || probe.other)
        return {};
    sqlite3 *handle = Db::rawHandle(db);
    const auto dropAll = [&] {
        for (const QString &copy : std::as_const(copies))
            Db::exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoted(copy)));
        copies.clear();
    };
    for (const QString &table : tables) {
        const QString lower = table.toLower();
        if (copies.contains(lower))
            continue;
        // Only a table whose key is its row number: the copy finds each row by it as the table
        // does, and no key names two rows.
        QString type, collation;
        bool primary = false;
        if (!columnOf(handle, table, QStringLiteral("Lnummer"), type, collation, &primary) || !primary ||
            type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0)
            continue;
        bool skip = false;
        for (const auto &[from, column] : std::as_const(probe.columns))
            if (from == lower && column == u"rowid")
                skip = true;
        QStringList names{QStringLiteral("\"Lnummer\"")}, columns{QStringLiteral("\"Lnummer\" INTEGER PRIMARY KEY")};
        for (const auto &[from, column] : std::as_const(probe.columns)) {
            if (from != lower || column == u"lnummer")
                continue;
            if (!columnOf(handle, table, column, type, collation)) {
                skip = true; // a name the copy could not give the same way
                break;
            }
            // The same declared type and collation: each value stays as it is stored, and compares
            // as it does in the table.
            names << quoted(column);
            columns << QStringLiteral("%1 %2 COLLATE %3").arg(quoted(column), type, quoted(collation));
        }
        if (skip)
            continue;
        // Named apart from the copies of every other pass: some stay until a rebuild.
        static int made = 0;
        const QString copy = QStringLiteral("%1_narrow_%2").arg(RebuildName).arg(++made);
        copies.insert(lower, copy);
        if (DbError e = Db::exec(db, QStringLiteral("CREATE TEMP TABLE %1 (%2)")
                                         .arg(quoted(copy), columns.join(QStringLiteral(", "))));
            e || (e = Db::exec(db, QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %2 FROM main.%3")
                                       .arg(quoted(copy), names.join(QStringLiteral(", ")), quoted(table))))) {
            dropAll();
            return e;
        }
        // A table searched by other fields than its key keeps the indexes of those fields, so that
        // its copy is searched as it is.
        if (!indexed.contains(table, Qt::CaseInsensitive))
            continue;
        QList<std::pair<QString, QStringList>> indexes; // name, its fields as the index orders them
        QSet<QString> beyond;                           // indexes of fields the copy lacks
        QSqlQuery q(db);
        DbError e =
            Db::query(q,
                      QStringLiteral("SELECT l.name, x.name, x.coll, x.desc FROM pragma_index_list(?, 'main') l "
                                     "JOIN pragma_index_xinfo(l.name, 'main') x WHERE l.partial = 0 AND "
                                     "x.key = 1 ORDER BY l.seq, x.seqno"),
                      {table});
        while (!e && q.next()) {
            const QString index = q.value(0).toString();
            if (indexes.isEmpty() || indexes.last().first != index)
                indexes.append({index, {}});
            if (q.value(1).isNull() || !names.contains(quoted(q.value(1).toString()), Qt::CaseInsensitive))
                beyond.insert(index);
            else
                indexes.last().second << QStringLiteral("%1 COLLATE %2%3")
                                             .arg(quoted(q.value(1).toString()), quoted(q.value(2).toString()),
                                                  q.value(3).toBool() ? QStringLiteral(" DESC") : QString());
        }
        q.finish();
        int built = 0;
        for (const auto &[index, fields] : std::as_const(indexes))
            if (!e && !beyond.contains(index))
                e = Db::exec(db, QStringLiteral("CREATE INDEX temp.%1 ON %2 (%3)")
                                     .arg(quoted(QStringLiteral("%1_%2").arg(copy).arg(++built)), quoted(copy),
                                          fields.join(QStringLiteral(", "))));
        if (e) {
            dropAll();
            return e;
        }
    }
    return {};
}

Transaction::Transaction(const QSqlDatabase &db, KeyCheck check) : m_db(db), m_check(check)
{
    if ((m_beginError = Db::exec(m_db, QStringLiteral("PRAGMA foreign_keys = OFF"))))
        return;
    m_guard = std::make_unique<TransactionGuard>(m_db);
    m_beginError = m_guard->beginError();
    if (!m_beginError && !m_guard->isOuter())
        m_beginError = fail(-1, QStringLiteral("Eine Strukturänderung muss außerhalb jeder Transaktion beginnen"));
    if (m_beginError) {
        m_guard.reset();
        Db::exec(m_db, QStringLiteral("PRAGMA foreign_keys = ON"));
        return;
    }
    m_active = true;
    if (m_check == KeyCheck::Changed)
        startLogging();
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::startLogging()
{
    if (m_log)
        return;
    m_log = std::make_unique<ChangeLog>();
    sqlite3_set_authorizer(Db::rawHandle(m_db), &ChangeLog::callback, m_log.get());
}

void Transaction::deferRebuilds(const QStringList &bigTables)
{
    if (!m_active || m_deferred)
        return;
    m_deferred = std::make_unique<Deferred>();
    for (const QString &name : bigTables)
        m_deferred->big.insert(name.toLower());
    deferredByConnection().insert(m_db.connectionName(), m_deferred.get());
    startLogging();
    m_log->deferred = m_deferred.get();
    m_deferred->log = m_log.get();
}

void Transaction::stopDeferring()
{
    if (m_log)
        m_log->deferred = nullptr;
    if (m_deferred)
        deferredByConnection().remove(m_db.connectionName());
    m_deferred.reset();
}

DbError Transaction::addQueuedFields()
{
    return Schema::addQueuedFields(m_db);
}

DbError Transaction::endOfUnit()
{
    if (!m_deferred)
        return {};
    if (DbError e = addQueuedFields())
        return e;
    for (const QString &key : QStringList(m_deferred->order)) {
        const DeferredTable &t = *deferredTable(m_db, key);
        const bool inserted = m_log->unitInserted.contains(key);
        const QSet<QString> updated = m_log->unitUpdated.value(key);
        QList<Field> written;
        for (const Field &f : t.unchecked)
            if (inserted || updated.contains(f.name.toLower()))
                written << f;
        if (DbError e = checkFields(m_db, t.name, written, quoted(t.name)))
            return e;
    }
    m_log->unitInserted.clear();
    m_log->unitUpdated.clear();
    return m_deferred->broken;
}

DbError Transaction::rebuildDeferred()
{
    if (!m_deferred)
        return {};
    if (DbError e = endOfUnit())
        return e;
    // Every value of a waiting table passed its checks: when written, at the end of its unit, or
    // as the default standing in for it.
    for (const QString &key : QStringList(m_deferred->order)) {
        DeferredTable *t = deferredTable(m_db, key);
        if (!t->rebuild)
            continue;
        // Values set aside for the rebuild were checked when they were set aside.
        // Each table set aside is joined by the key once, rather than looked up once per field.
        const QHash<QString, QString> later = std::exchange(t->later, {});
        bool inPlace = false;
        if (DbError e = settleInPlace(m_db, *t, later, inPlace))
            return e;
        QString joins;
        for (const QString &aside : t->asides)
            joins += QStringLiteral(" LEFT JOIN temp.%1 ON %1.k = %2.rowid").arg(quoted(aside), quoted(t->name));
        joins += t->joins;
        if (!inPlace)
            if (DbError e = rebuildSame(m_db, t->name, {}, true, later, joins))
                return e;
        t->joins.clear();
        for (const QString &aside : std::exchange(t->asides, {}) + std::exchange(t->copies, {}))
            if (DbError e = Db::exec(m_db, QStringLiteral("DROP TABLE temp.%1").arg(quoted(aside))))
                return e;
    }
    stopDeferring();
    return {};
}

void Transaction::stopLogging()
{
    if (m_log)
        sqlite3_set_authorizer(Db::rawHandle(m_db), nullptr, nullptr);
}

namespace {

// The changes, where each adds a field every row holds Null in, as one change of each table's
// stored definition; any other list change by change.
DbError applyNullFields(const QSqlDatabase &db, const QList<Change> &changes)
{
    QStringList tables;
    QHash<QString, QList<Field>> fields; // table (lower case) -> its fields
    for (const Change &c : changes) {
        if (c.kind != Change::Kind::AddField || c.field.type == Type::Counter || c.field.required ||
            !c.field.defaultValue.isNull())
            return apply(db, changes);
        const QString key = c.tableName.toLower();
        if (!fields.contains(key))
            tables << c.tableName;
        fields[key] << c.field;
    }
    for (const QString &table : std::as_const(tables)) {
        const QList<Field> &added = fields.value(table.toLower());
        QStringList definitions;
        for (const Field &f : added)
            definitions << columnDefinition(f);
        if (DbError e = addColumns(db, table, added, definitions))
            return e;
    }
    return {};
}

} // namespace

DbError Transaction::commit(const QList<Change> &afterRebuilds)
{
    if (m_beginError)
        return m_beginError;
    if (!m_active)
        return fail(-1, QStringLiteral("Die Transaktion ist bereits beendet"));
    QElapsedTimer clock;
    clock.start();
    if (DbError e = rebuildDeferred()) {
        rollback();
        return e;
    }
    if (DbError e = applyNullFields(m_db, afterRebuilds)) {
        rollback();
        return e;
    }
    stopLogging();
    if (PhaseTimes *p = phaseCollector())
        p->structure += clock.nsecsElapsed() / 1e6;
    clock.restart();
    // The tables in the order SQLite's own full check visits them, so that the first broken
    // reference reported is the one a full check would report.
    QStringList tables;
    DbError e;
    const QSet<QString> wanted = m_check == KeyCheck::Changed ? m_log->toCheck(foreignKeys(m_db)) : QSet<QString>();
    if (m_check == KeyCheck::All || !wanted.isEmpty()) {
        QSqlQuery t(m_db);
        e = Db::query(t, QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table'"));
        while (!e && t.next())
            if (m_check == KeyCheck::All || wanted.contains(t.value(0).toString().toLower()))
                tables << t.value(0).toString();
        if (!e)
            e = DbError::fromQt(t.lastError());
        if (e)
            tables.clear();
    }
    for (const QString &table : std::as_const(tables)) {
        if (referencesMetByIndexes(m_db, table))
            continue;
        QSqlQuery q(m_db);
        e = Db::query(q, QStringLiteral("PRAGMA foreign_key_check(%1)").arg(quoted(table)));
        if (!e && q.next())
            e = DbError::make(DbError::Kind::ForeignKey, 787,
                              QStringLiteral("Ein Datensatz der Tabelle '%1' verweist auf einen fehlenden Datensatz "
                                             "der Tabelle '%2'")
                                  .arg(q.value(0).toString(), q.value(2).toString()));
        if (e)
            break;
    }
    if (PhaseTimes *p = phaseCollector())
        p->keyChecks += clock.nsecsElapsed() / 1e6;
    clock.restart();
    if (!e)
        e = m_guard->commit();
    if (PhaseTimes *p = phaseCollector())
        p->commits += clock.nsecsElapsed() / 1e6;
    if (e) {
        rollback();
        return e;
    }
    m_active = false;
    m_guard.reset();
    Db::exec(m_db, QStringLiteral("PRAGMA foreign_keys = ON"));
    return {};
}

void Transaction::rollback()
{
    stopDeferring();
    if (!m_active)
        return;
    stopLogging();
    m_active = false;
    m_guard->rollback();
    m_guard.reset();
    Db::exec(m_db, QStringLiteral("PRAGMA foreign_keys = ON"));
}

void collectPhaseTimes(PhaseTimes *into)
{
    phaseCollector() = into;
}

PhaseTimes *collectedPhaseTimes()
{
    return phaseCollector();
}

// ---------------------------------------------------------------------------------------------

DbError apply(const QSqlDatabase &db, const Change &c)
{
    switch (c.kind) {
    case Change::Kind::CreateTable:
        return doCreateTable(db, c.table);
    case Change::Kind::AddField:
        return doAddField(db, c.tableName, c.field);
    case Change::Kind::DropField:
        return doDropField(db, c.tableName, c.name);
    case Change::Kind::AlterField:
        return doAlterField(db, c.tableName, c.field);
    case Change::Kind::RenameField:
        return doRenameField(db, c.tableName, c.name, c.newName);
    case Change::Kind::CreateIndex:
        return doCreateIndex(db, c.tableName, c.index);
    case Change::Kind::DropIndex:
        return doDropIndex(db, c.tableName, c.name);
    case Change::Kind::CreateRelation:
        return doCreateRelation(db, c.relation);
    case Change::Kind::DropRelation:
        return doDropRelation(db, c.name);
    case Change::Kind::DropTable:
        return doDropTable(db, c.tableName);
    case Change::Kind::RenameTable:
        return doRenameTable(db, c.tableName, c.newName);
    }
    return {};
}

DbError apply(const QSqlDatabase &db, const QList<Change> &changes)
{
    for (const Change &c : changes)
        if (DbError e = apply(db, c))
            return e;
    return {};
}

DbError ensureCatalogue(const QSqlDatabase &db)
{
    return Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, "
                                       "tbl TEXT NOT NULL COLLATE NOCASE, field TEXT NOT NULL COLLATE NOCASE, "
                                       "foreign_tbl TEXT NOT NULL COLLATE NOCASE, "
                                       "foreign_field TEXT NOT NULL COLLATE NOCASE)")
                            .arg(quoted(Catalogue)));
}

QStringList tableNames(const QSqlDatabase &db)
{
    QStringList out;
    QSqlQuery q(db);
    if (!Db::query(q,
                   QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                  "'sqlite\\_%' ESCAPE '\\' AND name <> ? AND name <> ? ORDER BY name"),
                   {Catalogue, RebuildName}))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

bool hasTable(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    return !Db::query(q, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                      {table}) &&
           q.next();
}

bool hasField(const QSqlDatabase &db, const QString &table, const QString &field)
{
    addQueuedOf(db, table);
    QSqlQuery q(db);
    return !Db::query(q, QStringLiteral("SELECT 1 FROM pragma_table_xinfo(?) WHERE name = ? COLLATE NOCASE"),
                      {table, field}) &&
           q.next();
}

std::optional<Table> readTable(const QSqlDatabase &db, const QString &table)
{
    addQueuedOf(db, table);
    auto t = readTableAsIs(db, table);
    if (const DeferredTable *d = t ? deferredTable(db, table) : nullptr)
        for (Field &f : t->fields)
            if (const auto own = d->standIns.constFind(f.name.toLower()); own != d->standIns.constEnd())
                f.defaultValue = own->defaultValue;
    return t;
}

std::optional<Table> readTableFromFile(const QSqlDatabase &db, const QString &table);

std::optional<Table> readTableAsIs(const QSqlDatabase &db, const QString &table)
{
    Deferred *d = deferredFor(db);
    if (!d)
        return readTableFromFile(db, table);
    const QString key = table.toLower();
    if (const auto known = d->structures.constFind(key); known != d->structures.constEnd())
        return *known;
    auto t = readTableFromFile(db, table);
    d->structures.insert(key, t);
    return t;
}

std::optional<Table> readTableFromFile(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    if (Db::query(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {table}) ||
        !q.next())
        return std::nullopt;
    Table t;
    t.name = q.value(0).toString();
    q.finish();
    if (Db::query(q,
                  QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_xinfo(?) "
                                 "ORDER BY cid"),
                  {t.name}))
        return std::nullopt;
    while (q.next()) {
        Field f;
        f.name = q.value(0).toString();
        parseDeclaredType(q.value(1).toString(), q.value(4).toInt() > 0, f);
        f.required = q.value(2).toInt() != 0 && f.type != Type::Counter;
        if (!q.value(3).isNull())
            f.defaultValue = parseLiteral(q.value(3).toString(), f.type);
        t.fields << f;
        if (f.type == Type::Counter)
            t.indexes << Index{f.name, {f.name}, true, true};
    }
    QStringList relationIndexes;
    for (const Relation &r : relationsOf(db, t.name))
        relationIndexes << indexObjectName(t.name, r.name);
    const QString prefix = t.name + QLatin1Char('.');
    for (const IndexObject &o : indexObjects(db, t.name)) {
        if (relationIndexes.contains(o.name, Qt::CaseInsensitive) || !o.name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        Index i;
        i.name = o.name.mid(prefix.size());
        QSqlQuery u(db);
        if (!Db::query(u, QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                       {t.name, o.name}))
            i.unique = u.next() && u.value(0).toInt() == 1;
        QSqlQuery c(db);
        if (!Db::query(c, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {o.name}))
            while (c.next())
                i.fields << c.value(0).toString();
        i.where = indexCondition(o.sql);
        t.indexes << i;
    }
    return t;
}

QList<Relation> readRelations(const QSqlDatabase &db)
{
    Deferred *d = deferredFor(db);
    if (d && d->relations)
        return *d->relations;
    QList<Relation> out;
    QSqlQuery q(db);
    if (!hasTable(db, Catalogue)) {
        if (d)
            d->relations = out;
        return out;
    }
    if (Db::query(q, QStringLiteral("SELECT name, tbl, field, foreign_tbl, foreign_field FROM %1 ORDER BY rowid")
                         .arg(quoted(Catalogue))))
        return out;
    while (q.next())
        out << Relation{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString()};
    if (d)
        d->relations = out;
    return out;
}

QStringList relationsBetween(const QSqlDatabase &db, const QString &table, const QString &foreignTable)
{
    QStringList out;
    for (const Relation &r : readRelations(db))
        if (sameName(r.table, table) && sameName(r.foreignTable, foreignTable))
            out << r.name;
    return out;
}

QString declaredType(const Field &f)
{
    QString t;
    switch (f.type) {
    case Type::Text:
        t = QStringLiteral("TEXT(%1)").arg(f.textSize());
        break;
    case Type::Memo:
        t = QStringLiteral("TEXT");
        break;
    case Type::Byte:
        return QStringLiteral("TINYINT");
    case Type::Integer:
        return QStringLiteral("SMALLINT");
    case Type::Long:
    case Type::Counter:
        return QStringLiteral("INTEGER");
    case Type::Single:
        return QStringLiteral("FLOAT");
    case Type::Double:
        return QStringLiteral("DOUBLE");
    case Type::Currency:
        return QStringLiteral("CURRENCY");
    case Type::YesNo:
        return QStringLiteral("YESNO");
    case Type::Date:
        return QStringLiteral("DATE TEXT");
    }
    return f.allowZeroLength ? t : QStringLiteral("NONEMPTY ") + t;
}

bool parseDeclaredType(const QString &declared, bool primaryKey, Field &f)
{
    static const QRegularExpression textRe(QStringLiteral("^(NONEMPTY )?TEXT(?:\\((\\d+)\\))?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString d = declared.trimmed().toUpper();
    f.size = 0;
    f.allowZeroLength = true;
    if (const auto m = textRe.match(d); m.hasMatch()) {
        f.allowZeroLength = m.captured(1).isEmpty();
        f.type = m.captured(2).isEmpty() ? Type::Memo : Type::Text;
        f.size = m.captured(2).toInt();
        return true;
    }
    f.allowZeroLength = false;
    static const QList<std::pair<QString, Type>> map = {
        {QStringLiteral("TINYINT"), Type::Byte},      {QStringLiteral("SMALLINT"), Type::Integer},
        {QStringLiteral("FLOAT"), Type::Single},      {QStringLiteral("DOUBLE"), Type::Double},
        {QStringLiteral("CURRENCY"), Type::Currency}, {QStringLiteral("YESNO"), Type::YesNo},
        {QStringLiteral("DATE TEXT"), Type::Date},
    };
    if (d == QLatin1String("INTEGER")) {
        f.type = primaryKey ? Type::Counter : Type::Long;
        return true;
    }
    for (const auto &[name, type] : map)
        if (d == name) {
            f.type = type;
            return true;
        }
    f.type = Type::Memo;
    f.allowZeroLength = true;
    return false;
}

} // namespace Schema
