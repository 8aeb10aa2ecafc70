#include "datacontrol.h"

#include "sqlidentifier.h"

#include "platform/currency.h"
#include "platform/db.h"
#include "platform/format.h"
#include "platform/sidereader.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

#include <sqlite3.h>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw DbError::make(DbError::Kind::Other, 0, text);
}

// Which result columns are declared CURRENCY. The engine's declared type follows a column
// through joins and AS names; Qt's field type only knows "integer".
QVector<bool> currencyColumns(const QSqlQuery &q, int n)
{
    QVector<bool> out(n, false);
    const QStringList types = Db::declaredTypes(q);
    for (int i = 0; i < std::min(n, int(types.size())); ++i)
        out[i] = types[i].compare(u"CURRENCY", Qt::CaseInsensitive) == 0;
    return out;
}

QVariant currencyOf(const QVariant &stored)
{
    if (stored.isNull())
        return stored;
    try {
        return QVariant::fromValue(Currency::fromSql(stored));
    } catch (const CurrencyError &e) {
        fail(QString::fromUtf8(e.what()));
    }
}

// A row as read from the file, its amount columns (`currency`) made amounts.
void currencyIn(QVector<QVariant> &row, const QVector<bool> &currency)
{
    for (int i = 0; i < row.size() && i < currency.size(); ++i)
        if (currency[i])
            row[i] = currencyOf(row[i]);
}

// A chunked list keeps track of its rows in blocks of a screen's rows or more: its first read
// is one block, which is what a grid shows at first; a row asked for later is read with the
// blocks after it, a few screens at a time.
constexpr int BlockRows = 64;
constexpr int ChunkRows = 4 * BlockRows;
// A list read at a row's place holds a screen's rows and more on either side of it, in whole
// blocks: a view shows the row with the rows before it above, or at its top with the rows after it.
constexpr int PlaceRows = 40;
// A list read at a row's place without the count of the rows before it holds a block of rows
// before the place and a block from it on: the row at the top of the view with a screen after it,
// and the rows a step or a page up shows.
constexpr int PlaceBefore = BlockRows;
constexpr int PlaceAfter = BlockRows;

using OrderTerm = RecordSource::OrderTerm;

// A term's column as the order compares it: with the term's own collation, if it has one.
QString compared(const OrderTerm &t, const QString &prefix = {})
{
    return prefix + quoted(t.column) + (t.collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + t.collation);
}

// Of a list read as `fermo_b`, the rows that stand before a row whose values of the order's
// terms are `werte`, and those whose terms equal them, each a condition with its values: as the
// order compares them, Nulls first when ascending and last when descending. A value read from
// the column is held as the column holds it, so that binding it converts nothing. Neither
// condition is ever Null.
struct Before
{
    QString condition;
    QVariantList binds;
    QString equal;
    QVariantList equalBinds;
};

Before before(const QList<OrderTerm> &glieder, const QVariantList &werte)
{
    QStringList vor, equal;
    Before out;
    for (qsizetype i = 0; i < glieder.size(); ++i) {
        const OrderTerm &t = glieder[i];
        const QString b = compared(t, QStringLiteral("fermo_b."));
        const QString davor = t.descending ? QStringLiteral("(%1 IS NOT NULL AND (? IS NULL OR %1 > ?))").arg(b)
                                           : QStringLiteral("(? IS NOT NULL AND (%1 IS NULL OR %1 < ?))").arg(b);
        vor << (equal.isEmpty() ? davor : equal.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ") + davor);
        out.binds << out.equalBinds << werte[i] << werte[i];
        equal << QStringLiteral("%1 IS ?").arg(b);
        out.equalBinds << werte[i];
    }
    out.condition = QStringLiteral("(%1)").arg(vor.join(QStringLiteral(" OR ")));
    out.equal = equal.join(QStringLiteral(" AND "));
    return out;
}

// Whether the order may take two values as equal: the same value, numbers of equal value, or
// texts that a collation of the column (case or accents aside) may take as one.
bool mayBeEqual(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a == b)
        return true;
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        const QString x = a.toString(), y = b.toString();
        return Db::compareText(x, y) == 0 || x.compare(y, Qt::CaseInsensitive) == 0;
    }
    bool zahlA = false, zahlB = false;
    const double da = a.toDouble(&zahlA), db = b.toDouble(&zahlB);
    return zahlA && zahlB && da == db;
}

// Where the rows of the value `wert` of the list's one order term stand: the number of rows
// before them and their own number, each counted through an index of the term where there is
// one. Nulls come first when ascending and last when descending, as the engine orders them.
std::optional<std::pair<int, int>> countPosition(const QSqlDatabase &db, const QString &basis,
                                                 const QVariantList &binds, const QString &feld, bool descending,
                                                 const QVariant &wert)
{
    const QString zaehlen = QStringLiteral("(SELECT count(*) FROM (%1) WHERE %2)").arg(basis);
    QString sql;
    QVariantList werte;
    if (wert.isNull()) {
        sql = QStringLiteral("SELECT %1, %2")
                  .arg(descending ? zaehlen.arg(feld + QStringLiteral(" IS NOT NULL")) : QStringLiteral("0"),
                       zaehlen.arg(feld + QStringLiteral(" IS NULL")));
        werte = descending ? binds + binds : binds;
    } else {
        const QString vor = zaehlen.arg(feld + (descending ? QStringLiteral(" > ?") : QStringLiteral(" < ?")));
        sql = QStringLiteral("SELECT %1, %2")
                  .arg(descending ? vor : zaehlen.arg(feld + QStringLiteral(" IS NULL")) + QStringLiteral(" + ") + vor,
                       zaehlen.arg(feld + QStringLiteral(" = ?")));
        werte = (descending ? binds : binds + binds) + QVariantList{wert} + binds + QVariantList{wert};
    }
    std::optional<std::pair<int, int>> stelle;
    if (const DbError e = Db::queryKept(db, sql, werte, [&](QSqlQuery &q) {
            if (q.next())
                stelle = std::pair{q.value(0).toInt(), q.value(1).toInt()};
        }))
        throw e;
    return stelle;
}

} // namespace

int Fehlernummer::von(const DbError &e)
{
    switch (e.kind) {
    case DbError::Kind::DuplicateKey:
        return DuplicateKeyError;
    case DbError::Kind::DiskFull:
        return DiskFullError;
    case DbError::Kind::NotADatabase:
        return DatabaseDamaged;
    case DbError::Kind::None:
        return 0;
    default:
        // A damaged file reads as damaged whatever extended code the engine gave.
        if (e.code > 0 && (e.code & 0xff) == SQLITE_CORRUPT)
            return DatabaseDamaged;
        return e.code != 0 ? e.code : 3000;
    }
}

const ListShare::List *ListShare::find(const QString &sql, const QVariantList &binds, const Db::ChangeStamp &stamp) const
{
    for (const List &l : m_lists)
        if (l.stamp == stamp && l.sql == sql && l.binds == binds)
            return &l;
    return nullptr;
}

void ListShare::store(List list)
{
    ++m_reads;
    // A list read anew replaces the one of the same statement: that one is stale.
    m_lists.removeIf([&list](const List &l) { return l.sql == list.sql && l.binds == list.binds; });
    if (m_lists.size() >= MaxLists)
        m_lists.removeFirst();
    m_lists.append(std::move(list));
}

DataControl::DataControl(const QString &name, QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName(name);
}

DataControl::~DataControl() = default;

void DataControl::setDatabase(const QSqlDatabase &db)
{
    m_db = db;
}

void DataControl::release()
{
    beginResetModel();
    m_db = QSqlDatabase();
    dropPlaceCount();
    m_rows.clear();
    m_read.clear();
    m_unread = 0;
    m_countOpen = false;
    m_fields = QSqlRecord();
    m_currency.clear();
    m_current = -1;
    m_modus = Modus::Browse;
    endResetModel();
}

QString RecordSource::orderClause() const
{
    // A plain name stands as it is, as a window's sort names it; any other in quotes.
    static const QRegularExpression schlicht(QStringLiteral(R"(^[\p{L}_][\p{L}\p{N}_]*$)"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    QStringList terme;
    for (const OrderTerm &t : order)
        terme << (!t.expression.isEmpty()               ? t.expression
                  : schlicht.match(t.column).hasMatch() ? t.column
                                                        : quoted(t.column)) +
                     (t.collation.isEmpty() ? QString() : QStringLiteral(" collate ") + t.collation) +
                     (t.descending ? QStringLiteral(" DESC") : QString());
    return terme.isEmpty() ? QString() : QStringLiteral(" order by ") + terme.join(u',');
}

bool RecordSource::plainOrder() const
{
    return std::all_of(order.cbegin(), order.cend(), [](const OrderTerm &t) {
        return t.expression.isEmpty() && t.binds.isEmpty() && !t.column.isEmpty();
    });
}

QString RecordSource::unordered() const
{
    QString sql = QStringLiteral("select %1 from %2").arg(columns, from);
    if (!filter.isEmpty())
        sql += QStringLiteral(" where ") + filter;
    return sql;
}

QString RecordSource::sql() const
{
    return unordered() + orderClause() + (limit ? QStringLiteral(" LIMIT ? OFFSET ?") : QString());
}

QVariantList RecordSource::allBinds() const
{
    QVariantList out = binds;
    for (const OrderTerm &t : order)
        out += t.binds;
    if (limit)
        out << *limit << offset;
    return out;
}

void DataControl::setRecordSource(const QString &sql, const QVariantList &binds)
{
    m_sql = sql;
    m_binds = binds;
    m_rowSql.clear();
    m_rowBinds.clear();
    m_shape = Shape();
    m_shape.orderUnknown = true;
    m_shape.asWritten = true;
}

void DataControl::setRecordSource(const RecordSource &source)
{
    m_sql = source.sql();
    m_binds = source.allBinds();
    m_rowSql.clear();
    m_rowBinds.clear();
    m_shape = Shape();
    const bool ordnungBindet = std::any_of(source.order.cbegin(), source.order.cend(),
                                           [](const OrderTerm &t) { return !t.binds.isEmpty(); });
    if (source.limit) {
        m_shape.whole = true;
        m_shape.orderUnknown = !source.order.isEmpty();
    } else if (ordnungBindet) {
        // Its values stand between the condition's: the order stays with the statement.
        m_shape.orderUnknown = true;
    } else {
        m_shape.separate = !source.order.isEmpty();
        m_shape.base = source.unordered();
        m_shape.orderBy = source.orderClause();
        if (source.plainOrder())
            m_shape.terms = source.order;
    }
}

QString DataControl::table() const
{
    if (!m_table.isEmpty())
        return m_table;
    static const QRegularExpression from(QStringLiteral(R"re(\bfrom\s+(?:"([^"]+)"|\[([^\]]+)\]|(\w+)))re"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
    const auto m = from.match(m_sql);
    if (!m.hasMatch())
        return {};
    QString name = m.captured(1);
    if (name.isEmpty())
        name = m.captured(2);
    if (name.isEmpty())
        name = m.captured(3);
    return name;
}

// The rows read before are freed once the new ones have been shown: freeing a long list would
// hold up the keystroke in a filter cell or the switch to another list that asked for the new one.
void DataControl::freeLater(QVector<QVector<QVariant>> &&rows)
{
    if (rows.size() > 16)
        QTimer::singleShot(0, this, [vorher = std::make_shared<QVector<QVector<QVariant>>>(std::move(rows))] {});
}

bool DataControl::refresh()
{
    // A requery leaves the current row too: the window may save or keep what was typed.
    if (m_current >= 0 && m_current < m_rows.size() && !leave(Refresh))
        return false;
    readAnew();
    return true;
}

void DataControl::readAnew(int erste)
{
    if (!m_db.isValid() || !m_db.isOpen())
        fail(QStringLiteral("Die Datenbank ist nicht geöffnet"));
    dropPlaceCount();
    // Taken before the rows are read: a write after it shows in the log.
    m_stand = Db::changeStamp(m_db);
    m_mark = Db::rowChangeMark(m_db);
    if (m_chunked && !m_shape.whole) {
        // A short list is read whole in one statement; of a longer one its first rows, the
        // count, and the chunk the current row stood in: a list refreshed after a save shows
        // the same place at once.
        static_assert(BlockRows + 1 == FirstRows);
        const int Erste = std::max(BlockRows, erste / BlockRows * BlockRows);
        const int vorher = m_current;
        const bool selbeListe = m_listSql == m_sql && m_listBinds == m_binds;
        m_listSql = m_sql;
        m_listBinds = m_binds;
        beginResetModel();
        m_current = -1;
        m_modus = Modus::Browse;
        const auto chunks = [](int rows) { return (rows + BlockRows - 1) / BlockRows; };
        try {
            // The rows of the list before are freed once the new ones are on show.
            freeLater(std::exchange(m_rows, QVector<QVector<QVariant>>(Erste + 1)));
            m_read = QVector<bool>(chunks(Erste + 1), false);
            m_unread = int(m_read.size());
            // No count promised these rows: those the statement did not give are cut off below.
            const int gelesen = readPiece(0, Erste + 1, Gone::CutOff);
            m_countOpen = false;
            m_lastRefresh = Read::FirstRows;
            if (gelesen <= Erste) {
                m_lastRefresh = Read::Whole;
                m_rows.resize(gelesen);
                m_read.clear();
                m_unread = 0;
            } else if (m_countLater && !(selbeListe && vorher >= Erste)) {
                // The first rows alone; the one row read beyond them is read again with its chunk.
                // A new order or condition starts from the top wherever the current row stood.
                m_rows.resize(Erste);
                m_read = QVector<bool>(chunks(Erste), true);
                m_unread = 0;
                m_countOpen = true;
            } else {
                m_lastRefresh = Read::FirstRowsCounted;
                const int anzahl = countRows();
                m_rows.resize(anzahl);
                m_read = QVector<bool>(chunks(anzahl), false);
                for (int k = 0; k < Erste / BlockRows && k < m_read.size(); ++k)
                    m_read[k] = true;
                m_unread = int(std::count(m_read.cbegin(), m_read.cend(), false));
                // Only the same list again has its current row at that place: a new order or
                // condition (a header click, a filter) starts from the top.
                if (selbeListe && vorher >= Erste && vorher < anzahl)
                    zeile(vorher);
            }
        } catch (...) {
            m_rows.clear();
            m_read.clear();
            m_unread = 0;
            m_countOpen = false;
            endResetModel();
            throw;
        }
        m_current = m_rows.isEmpty() ? -1 : 0;
        endResetModel();
        emit reposition();
        return;
    }
    m_read.clear();
    m_unread = 0;
    m_countOpen = false;
    m_lastRefresh = Read::Whole;
    const auto show = [this](const QSqlRecord &fields, const QVector<bool> &currency, QVector<QVector<QVariant>> rows) {
        beginResetModel();
        m_fields = fields;
        m_currency = currency;
        QVector<QVector<QVariant>> vorher = std::exchange(m_rows, std::move(rows));
        m_current = m_rows.isEmpty() ? -1 : 0;
        m_modus = Modus::Browse;
        endResetModel();
        emit reposition();
        freeLater(std::move(vorher));
    };
    Db::ChangeStamp stand;
    if (m_share) {
        stand = Db::changeStamp(m_db);
        if (const ListShare::List *l = m_share->find(m_sql, m_binds, stand)) {
            show(l->fields, l->currency, l->rows);
            return;
        }
    }
    QSqlQuery &q = m_statement;
    // A statement prepared under another version of the schema (a column added) is prepared
    // anew: the driver would read the new row into the old number of columns.
    const int schema = Db::schemaVersion(m_db);
    const auto read = [&] {
        if (m_statementSql == m_sql && q.driver() == m_db.driver() && m_statementSchema == schema && schema >= 0) {
            Db::rebind(q, m_binds);
            // A statement the connection dropped meanwhile (closed, reopened) is prepared anew.
            if (!Db::exec(q))
                return DbError();
        }
        m_statementSql.clear();
        m_statementCurrency.reset();
        q = QSqlQuery(m_db);
        q.setForwardOnly(true);
        const DbError e = Db::query(q, m_sql, m_binds);
        if (!e) {
            m_statementSql = m_sql;
            m_statementSchema = schema;
        }
        return e;
    };
    if (const DbError e = read())
        throw e;
    // Reset, not finalised: a statement left open would hold the file's read lock.
    const auto fertig = qScopeGuard([&q] { q.finish(); });
    const QSqlRecord fields = q.record();
    const int n = fields.count();
    if (!m_statementCurrency || m_statementCurrency->size() != n)
        m_statementCurrency = currencyColumns(q, n);
    const QVector<bool> currency = *m_statementCurrency;
    QVector<QVector<QVariant>> rows;
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i)
            row[i] = currency[i] ? currencyOf(q.value(i)) : q.value(i);
        rows.append(std::move(row));
    }
    if (m_share)
        m_share->store({m_sql, m_binds, stand, fields, currency, rows});
    show(fields, currency, std::move(rows));
}

bool DataControl::refreshAt(const QString &feld, const QVariant &key)
{
    if (!m_chunked || m_shape.whole || key.isNull()) {
        if (!refresh())
            return false;
        if (!key.isNull() && hasField(feld))
            findFirst(feld, key);
        return true;
    }
    if (m_current >= 0 && m_current < m_rows.size() && !leave(Refresh))
        return false;
    if (!m_db.isValid() || !m_db.isOpen())
        fail(QStringLiteral("Die Datenbank ist nicht geöffnet"));
    dropPlaceCount();
    m_stand = Db::changeStamp(m_db);
    m_mark = Db::rowChangeMark(m_db);
    beginResetModel();
    bool gelesen = false;
    try {
        gelesen = readAtPlace(feld, key);
    } catch (...) {
        m_place.reset();
        m_rows.clear();
        m_read.clear();
        m_unread = 0;
        m_countOpen = false;
        m_current = -1;
        endResetModel();
        throw;
    }
    endResetModel();
    if (gelesen) {
        emit reposition();
        // The row stands at the view's top; the rows before it come in above once counted.
        startPlaceCount();
        return true;
    }
    // The list's order is none that its rows' values place: read from the top and searched.
    readAnew(std::exchange(m_shortAtPlace, false) ? ChunkRows : BlockRows);
    if (hasField(feld))
        findFirst(feld, key);
    return true;
}

bool DataControl::readAtPlace(const QString &feld, const QVariant &key)
{
    m_shortAtPlace = false;
    const std::optional<QList<OrderTerm>> &glieder = m_shape.terms;
    if (!m_shape.separate || !glieder || glieder->isEmpty())
        return false;
    const QString &basis = m_shape.base;
    const QString &ordnung = m_shape.orderBy;
    QStringList spalten;
    for (const OrderTerm &t : *glieder)
        spalten << QStringLiteral("fermo_b.") + quoted(t.column);
    // The count, the rows from the place and those before it read as one state of the file.
    const Db::ReadScope lesen(m_db);
    // A short list is read from the top: a few chunks of it show the row at once.
    {
        QSqlQuery &q = keptStatement(
            QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM (%1) LIMIT %2)").arg(basis).arg(ChunkRows + 1), m_binds);
        const auto fertig = qScopeGuard([&q] { q.finish(); });
        if (!q.next() || q.value(0).toInt() <= ChunkRows) {
            m_shortAtPlace = true;
            return false;
        }
    }
    // The row's values of the order, looked up by its key. An order that names no column of the
    // list fails here, and a row the list does not hold (another node's, a period's before) is
    // known so: the list is read from the top.
    QVariantList werte;
    {
        QSqlQuery *q = nullptr;
        try {
            q = &keptStatement(QStringLiteral("SELECT %1 FROM (%2) AS fermo_b WHERE fermo_b.%3 = ? LIMIT 1")
                                   .arg(spalten.join(u','), basis, quoted(feld)),
                               m_binds + QVariantList{key});
        } catch (const DbError &) {
            return false;
        }
        const auto fertig = qScopeGuard([q] { q->finish(); });
        if (!q->next())
            return false;
        for (int i = 0; i < spalten.size(); ++i)
            werte << q->value(i);
    }
    if (sortsWholeList())
        return readPlaceInOnePass(feld, key);
    const Before vor = before(*glieder, werte);
    // An ascending first term with a value bounds the rows on either side by a range of it, so
    // that an index of the order finds the place instead of testing every row of the list.
    const bool bereich = !glieder->first().descending && !werte.first().isNull();
    const QString erster = compared(glieder->first(), QStringLiteral("fermo_b."));
    QSqlRecord fields;
    QVector<bool> currency;
    const auto lesenIn = [&](QSqlQuery &q, QVector<QVector<QVariant>> &out) {
        const auto fertig = qScopeGuard([&q] { q.finish(); });
        if (fields.isEmpty()) {
            fields = q.record();
            currency = currencyColumns(q, fields.count());
        }
        if (const DbError e = Db::readRows(q, [&](QVector<QVariant> &&row) {
                currencyIn(row, currency);
                out.append(std::move(row));
                return true;
            }))
            throw e;
    };
    // The row's rows of equal order and those after it, one more than the list shows after it:
    // it tells whether the list goes on.
    QVector<QVector<QVariant>> vorn;
    lesenIn(keptStatement(QStringLiteral("SELECT * FROM (%1) AS fermo_b WHERE %2NOT %3 %4 LIMIT ?")
                              .arg(basis, bereich ? erster + QStringLiteral(" >= ? AND ") : QString(), vor.condition,
                                   ordnung),
                          m_binds + (bereich ? QVariantList{werte.first()} : QVariantList()) + vor.binds +
                              QVariantList{PlaceAfter + 1}),
            vorn);
    const int k = fields.indexOf(feld);
    const int schluessel = fields.indexOf(QStringLiteral("lnummer"));
    if (k < 0 || vorn.isEmpty())
        return false;
    // The rows before it from the place backwards (the order turned round), with one more: it
    // tells whether the list's first row is among them.
    QVector<QVector<QVariant>> hinten;
    const int rueckZeilen = PlaceBefore + 1;
    {
        QStringList rueck;
        bool mitSchluessel = false;
        for (const OrderTerm &t : *glieder) {
            rueck << compared(t) + (t.descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
            mitSchluessel = mitSchluessel || (schluessel >= 0 && t.column.compare(fields.fieldName(schluessel),
                                                                                Qt::CaseInsensitive) == 0);
        }
        if (schluessel < 0)
            return false;
        if (!mitSchluessel)
            rueck << quoted(fields.fieldName(schluessel)) + QStringLiteral(" DESC");
        const QString rueckwaerts = QStringLiteral(" ORDER BY ") + rueck.join(QStringLiteral(", "));
        if (bereich) {
            lesenIn(keptStatement(QStringLiteral("SELECT * FROM (%1) AS fermo_b WHERE %2 <= ? AND %3%4 LIMIT ?")
                                      .arg(basis, erster, vor.condition, rueckwaerts),
                                  m_binds + QVariantList{werte.first()} + vor.binds + QVariantList{rueckZeilen}),
                    hinten);
            if (hinten.size() < rueckZeilen)
                lesenIn(keptStatement(QStringLiteral("SELECT * FROM (%1) AS fermo_b WHERE %2 IS NULL%3 LIMIT ?")
                                          .arg(basis, erster, rueckwaerts),
                                      m_binds + QVariantList{rueckZeilen - int(hinten.size())}),
                        hinten);
        } else {
            lesenIn(keptStatement(QStringLiteral("SELECT * FROM (%1) AS fermo_b WHERE %2%3 LIMIT ?")
                                      .arg(basis, vor.condition, rueckwaerts),
                                  m_binds + vor.binds + QVariantList{rueckZeilen}),
                    hinten);
        }
    }
    // Rows of equal order come in the sequence the engine's plan for the whole list gives them,
    // which reads from a place need not keep: where two rows read, or a row read and its
    // neighbour outside, may be of equal order, the list is read from the top.
    {
        QList<int> ordnungsSpalten;
        for (const OrderTerm &t : *glieder)
            ordnungsSpalten << fields.indexOf(t.column);
        if (ordnungsSpalten.contains(-1))
            return false;
        QList<const QVector<QVariant> *> folge;
        for (qsizetype i = hinten.size() - 1; i >= 0; --i)
            folge << &hinten[i];
        for (const QVector<QVariant> &z : std::as_const(vorn))
            folge << &z;
        for (qsizetype i = 1; i < folge.size(); ++i)
            if (std::all_of(ordnungsSpalten.cbegin(), ordnungsSpalten.cend(),
                            [&](int c) { return mayBeEqual(folge[i - 1]->value(c), folge[i]->value(c)); }))
                return false;
    }
    // The list's first row read among them: the rows before the place are those read.
    const bool vonOben = hinten.size() < rueckZeilen;
    if (!vonOben)
        hinten.removeLast();
    const int davor = int(hinten.size());
    int zeile = -1;
    for (int i = 0; i < vorn.size() && zeile < 0; ++i)
        if (const QVariant &v = vorn[i].value(k); !v.isNull() && (v == key || v.toLongLong() == key.toLongLong()))
            zeile = davor + i;
    if (zeile < 0)
        return false;
    const bool weiter = vorn.size() > PlaceAfter;
    if (weiter)
        vorn.resize(PlaceAfter);
    std::optional<int> anzahl = davor + int(vorn.size());
    if (weiter) {
        anzahl.reset();
        if (vonOben && !m_countLater) {
            // Counted with the rows just read: the same state of the file.
            QSqlQuery &z = keptStatement(QStringLiteral("SELECT count(*) FROM (%1)").arg(basis), m_binds);
            const auto fertig = qScopeGuard([&z] { z.finish(); });
            anzahl = std::max(davor + int(vorn.size()), z.next() ? z.value(0).toInt() : 0);
        }
    }
    QVector<QVector<QVariant>> zeilen;
    zeilen.reserve(hinten.size() + vorn.size());
    for (qsizetype i = hinten.size() - 1; i >= 0; --i)
        zeilen.append(std::move(hinten[i]));
    for (QVector<QVariant> &z : vorn)
        zeilen.append(std::move(z));
    showPlace(fields, currency, 0, std::move(zeilen), zeile, anzahl);
    if (vonOben)
        return true;
    // The rows before those read are counted beside the window (and the list, where it goes on):
    // counted by the range of the first term alone, which the index answers without testing the
    // other terms row by row; only the rows of the record's own first value are tested on the
    // others. The rows of one value of the first term are told to the engine as few of the list:
    // without statistics of the file it would take a range of another column of the list's
    // condition (a period) for narrower, and test every row of it in the table rather than count
    // the rows of the value in an index of the order that holds the condition's columns as well.
    QString zaehlen;
    QVariantList zaehlWerte;
    if (bereich) {
        zaehlen = QStringLiteral("SELECT (SELECT count(*) FROM (%1) AS fermo_b WHERE likelihood(%2 IS NULL, 0.01)) + "
                                 "(SELECT count(*) FROM (%1) AS fermo_b WHERE %2 < ?)")
                      .arg(basis, erster);
        zaehlWerte = m_binds + m_binds + QVariantList{werte.first()};
        if (glieder->size() > 1) {
            const Before rest = before(glieder->mid(1), werte.mid(1));
            zaehlen += QStringLiteral(" + (SELECT count(*) FROM (%1) AS fermo_b WHERE likelihood(%2 = ?, 0.01) AND %3)")
                           .arg(basis, erster, rest.condition);
            zaehlWerte += m_binds + QVariantList{werte.first()} + rest.binds;
        }
    } else {
        zaehlen = QStringLiteral("SELECT count(*) FROM (%1) AS fermo_b WHERE %2").arg(basis, vor.condition);
        zaehlWerte = m_binds + vor.binds;
    }
    // The list's own count goes with it where the list is counted at once; a list whose count
    // waits (setCountOnDemand) is counted when the user scrolls past its rows, as from its top.
    const bool mitAnzahl = weiter && !m_countLater;
    // The key of the list's first row, which those before the place hold, comes with the count:
    // a window that keeps the record standing first (a header click) asks for it, and the list
    // need not read it in its order then.
    // Asked for alone, the key is read by an index that holds it where one serves the order.
    m_place = PlaceCount{
        QStringLiteral("SELECT (%1)%2, (SELECT fermo_f.%3 FROM (%4) AS fermo_f LIMIT 1)")
            .arg(zaehlen, mitAnzahl ? QStringLiteral(", (SELECT count(*) FROM (%1))").arg(basis) : QString(),
                 quoted(fields.fieldName(schluessel)), m_sql),
        zaehlWerte + (mitAnzahl ? m_binds : QVariantList()) + m_binds, davor, mitAnzahl};
    return true;
}

void DataControl::dropPlaceCount()
{
    m_place.reset();
    m_firstKey = QVariant();
    if (m_placeReader)
        m_placeReader->stop();
}

void DataControl::startPlaceCount()
{
    if (!m_place)
        return;
    // A list of no file of its own (one in memory) is counted at once.
    const QString pfad = Db::filePathOf(m_db.connectionName());
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile()) {
        settlePlace();
        return;
    }
    if (!m_placeReader)
        m_placeReader = std::make_unique<SideReader>();
    m_placeReader->start(pfad, m_place->sql, m_place->binds, [this](const DbError &e, const QVariantList &row) {
        try {
            if (e || row.size() < (m_place && m_place->rest ? 3 : 2))
                settlePlace();
            else if (m_place)
                placeCounted(row.value(0).toInt(), m_place->rest ? std::optional<int>(row.value(1).toInt()) : std::nullopt,
                             row.last());
        } catch (const DbError &) {
            // The rows stay as they are shown: a read above them or at the list's end counts again.
        }
    });
}

void DataControl::settlePlace() const
{
    if (!m_place)
        return;
    if (m_placeReader)
        m_placeReader->stop();
    std::optional<std::pair<int, std::optional<int>>> stelle;
    QVariant erster;
    {
        QSqlQuery &q = keptStatement(m_place->sql, m_place->binds);
        const auto fertig = qScopeGuard([&q] { q.finish(); });
        if (q.next()) {
            stelle = std::pair{q.value(0).toInt(),
                               m_place->rest ? std::optional<int>(q.value(1).toInt()) : std::nullopt};
            erster = q.value(m_place->rest ? 2 : 1);
        }
    }
    if (stelle)
        const_cast<DataControl *>(this)->placeCounted(stelle->first, stelle->second, erster);
}

void DataControl::placeCounted(int davor, std::optional<int> anzahl, const QVariant &ersterSchluessel)
{
    if (!m_place)
        return;
    const PlaceCount p = *std::exchange(m_place, std::nullopt);
    if (m_placeReader)
        m_placeReader->stop();
    // A block is read where each of its rows is: the rows read stand in it whole.
    const auto bloecke = [this] {
        m_read = QVector<bool>((int(m_rows.size()) + BlockRows - 1) / BlockRows, false);
        for (int b = 0; b < m_read.size(); ++b) {
            const int bis = std::min(int(m_rows.size()), (b + 1) * BlockRows);
            bool ganz = true;
            for (int r = b * BlockRows; r < bis && ganz; ++r)
                ganz = !m_rows[r].isEmpty();
            m_read[b] = ganz;
        }
        m_unread = int(std::count(m_read.cbegin(), m_read.cend(), false));
    };
    // The rows after those read come first, with the list's count: the view that keeps its rows in
    // view as the rows before come in above them then scrolls within the whole list, and does not
    // take the list's end for reached and count it once more.
    if (p.rest && anzahl) {
        m_countOpen = false;
        if (const int bekannt = int(m_rows.size()) + std::max(0, davor - p.before); *anzahl > bekannt) {
            const int ab = int(m_rows.size());
            beginInsertRows({}, ab, ab + *anzahl - bekannt - 1);
            m_rows.resize(ab + *anzahl - bekannt);
            bloecke();
            endInsertRows();
        }
    }
    // Rows gone from before the place since it was read leave the rows where they are.
    if (const int mehr = davor - p.before; mehr > 0) {
        beginInsertRows({}, 0, mehr - 1);
        m_rows.insert(0, mehr, QVector<QVariant>());
        if (m_current >= 0)
            m_current += mehr;
        bloecke();
        // The first row is one of those not read: its key is the one counted with them.
        m_firstKey = ersterSchluessel;
        endInsertRows();
    }
    m_lastRefresh = m_countOpen ? Read::FirstRows : Read::FirstRowsCounted;
}

bool DataControl::sortsWholeList()
{
    const int schema = Db::schemaVersion(m_db);
    if (m_wholeSortSql == m_sql && m_wholeSortSchema == schema && schema >= 0)
        return m_wholeSort;
    // What the engine's plan says of the list: a scan of a table, not of an index, and a sort of
    // all its rows before the first.
    // A plan that cannot be asked for counts as none: the list is read as any other.
    bool scan = false, sorted = false;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const bool geplant = !Db::query(q, QStringLiteral("EXPLAIN QUERY PLAN ") + m_sql, m_binds);
    while (geplant && q.next()) {
        const QString schritt = q.value(3).toString();
        scan = scan || (schritt.startsWith(QLatin1String("SCAN ")) && !schritt.contains(QLatin1String("INDEX")) &&
                        !schritt.contains(QLatin1String("CONSTANT ROW")));
        sorted = sorted || schritt == QLatin1String("USE TEMP B-TREE FOR ORDER BY");
    }
    q.finish();
    m_wholeSortSql = m_sql;
    m_wholeSortSchema = schema;
    m_wholeSort = scan && sorted;
    return m_wholeSort;
}

bool DataControl::readPlaceInOnePass(const QString &feld, const QVariant &key)
{
    QSqlQuery &q = keptStatement(m_sql, m_binds);
    const auto fertig = qScopeGuard([&q] { q.finish(); });
    const QSqlRecord fields = q.record();
    const int k = fields.indexOf(feld);
    if (k < 0)
        return false;
    // The rows from `ab` on, up to the row's rows after it and one more, which tells whether the
    // list goes on; until the row comes, from where its rows would begin if it came next.
    std::deque<QVector<QVariant>> zeilen;
    int ab = 0, gelesen = 0, zeile = -1, bis = 0;
    bool weiter = false;
    if (const DbError e = Db::readRows(q, [&](QVector<QVariant> &&row) {
            if (zeile >= 0 && gelesen == bis) {
                weiter = true;
                return false;
            }
            if (zeile < 0) {
                const QVariant &v = row.value(k);
                const bool gefunden = !v.isNull() && (v == key || v.toLongLong() == key.toLongLong());
                if (gefunden) {
                    zeile = gelesen;
                    bis = (zeile + PlaceRows) / BlockRows * BlockRows + BlockRows;
                }
                // The rows before the block at which the rows around the row begin.
                const int von = std::max(0, ((gefunden ? zeile : gelesen + 1) - PlaceRows) / BlockRows * BlockRows);
                for (; ab < von && !zeilen.empty(); ++ab)
                    zeilen.pop_front();
            }
            zeilen.push_back(std::move(row));
            ++gelesen;
            return true;
        }))
        throw e;
    // Written away since the look-up of its key: the list is read from the top.
    if (zeile < 0)
        return false;
    const QVector<bool> currency = currencyColumns(q, fields.count());
    std::optional<int> anzahl = gelesen;
    if (weiter) {
        anzahl.reset();
        // Counted by stepping on through the sorted rows: the same state of the file.
        if (!m_countLater) {
            qint64 rest = 0;
            if (const DbError e = Db::skipRows(q, rest))
                throw e;
            anzahl = gelesen + int(rest);
        }
    }
    QVector<QVector<QVariant>> gezeigt;
    gezeigt.reserve(qsizetype(zeilen.size()));
    for (QVector<QVariant> &z : zeilen) {
        currencyIn(z, currency);
        gezeigt.append(std::move(z));
    }
    showPlace(fields, currency, ab, std::move(gezeigt), zeile, anzahl);
    return true;
}

void DataControl::showPlace(const QSqlRecord &fields, const QVector<bool> &currency, int ab,
                            QVector<QVector<QVariant>> &&zeilen, int zeile, std::optional<int> anzahl)
{
    const int gelesenBis = ab + int(zeilen.size());
    m_countOpen = !anzahl;
    const int gesamt = anzahl ? std::max(*anzahl, gelesenBis) : gelesenBis;
    freeLater(std::exchange(m_rows, QVector<QVector<QVariant>>(gesamt)));
    for (int i = 0; i < zeilen.size(); ++i)
        m_rows[ab + i] = std::move(zeilen[i]);
    m_read = QVector<bool>((gesamt + BlockRows - 1) / BlockRows, false);
    for (int b = ab / BlockRows; b < m_read.size(); ++b)
        if (std::min(gesamt, (b + 1) * BlockRows) <= gelesenBis)
            m_read[b] = true;
    m_unread = int(std::count(m_read.cbegin(), m_read.cend(), false));
    m_lastRefresh = m_countOpen ? Read::FirstRows : m_unread == 0 && ab == 0 ? Read::Whole : Read::FirstRowsCounted;
    m_fields = fields;
    m_currency = currency;
    m_listSql = m_sql;
    m_listBinds = m_binds;
    m_modus = Modus::Browse;
    m_current = zeile;
}

bool DataControl::readChangedRows()
{
    if (m_modus != Modus::Browse || m_fields.isEmpty() || !m_db.isValid() || !m_db.isOpen())
        return false;
    const Db::ChangeStamp jetzt = Db::changeStamp(m_db);
    if (jetzt.connection != m_stand.connection || jetzt.dataVersion != m_stand.dataVersion)
        return false;
    const std::optional<QList<Db::RowChange>> aenderungen = Db::rowChangesSince(m_db, m_mark);
    if (!aenderungen)
        return false;
    const QString tabelle = table();
    QList<qint64> schluessel;
    for (const Db::RowChange &c : *aenderungen) {
        if (QString::fromUtf8(c.table).compare(tabelle, Qt::CaseInsensitive) != 0)
            continue;
        if (c.art != Db::RowChange::Update)
            return false;
        if (!schluessel.contains(c.rowid))
            schluessel << c.rowid;
    }
    // Many rows changed: reading the list again is as quick.
    if (schluessel.size() > 64)
        return false;
    int k = -1;
    for (int i = 0; i < m_fields.count() && k < 0; ++i)
        if (m_fields.fieldName(i).compare(QLatin1String("lnummer"), Qt::CaseInsensitive) == 0)
            k = i;
    if (k < 0 && !schluessel.isEmpty())
        return false;
    // The columns of the order, each a plain name of the list.
    QList<int> ordnungsSpalten;
    if (m_shape.separate) {
        const auto &glieder = m_shape.terms;
        if (!glieder)
            return false;
        for (const OrderTerm &t : *glieder) {
            const int c = fieldIndex(t.column);
            if (c < 0)
                return false;
            ordnungsSpalten << c;
        }
    } else if (m_shape.orderUnknown) {
        return false;
    }
    const QString &basis = unordered();
    // A changed row is read by the statement that finds it by its key at once.
    const QString zeilenBasis = m_rowSql.isEmpty() ? basis : m_rowSql;
    const QVariantList &zeilenBinds = m_rowSql.isEmpty() ? m_binds : m_rowBinds;
    struct Neu
    {
        int zeile;
        QVector<QVariant> werte;
    };
    QList<Neu> neu;
    bool zaehlen = false;
    for (const qint64 key : std::as_const(schluessel)) {
        int r = -1;
        for (int z = 0; z < m_rows.size() && r < 0; ++z)
            if (m_rows[z].size() > k && !m_rows[z][k].isNull() &&
                m_rows[z][k].toLongLong() == key)
                r = z;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (const DbError e = Db::query(q,
                                        QStringLiteral("SELECT * FROM (%1) WHERE %2 = ?")
                                            .arg(zeilenBasis, quoted(m_fields.fieldName(k))),
                                        zeilenBinds + QVariantList{key}))
            throw e;
        if (!q.next()) {
            // Gone from the list, or never in it: a row of a chunk not read yet shows in the count.
            if (r >= 0)
                return false;
            zaehlen = true;
            continue;
        }
        // In the list now but not among the rows read: its place is not known.
        if (r < 0 || q.record().count() != m_fields.count())
            return false;
        QVector<QVariant> werte(m_fields.count());
        for (int i = 0; i < m_fields.count(); ++i)
            werte[i] = fromStore(i, q.value(i));
        for (const int c : std::as_const(ordnungsSpalten))
            if (werte[c] != m_rows[r][c])
                return false;
        neu.append({r, std::move(werte)});
    }
    // A count that still waits is taken later from the list as it is now; the rows read from the
    // top stay at their places, as a row gone from below them was none of them.
    if (zaehlen && !m_read.isEmpty() && !m_countOpen) {
        settlePlace();
        QSqlQuery z(m_db);
        z.setForwardOnly(true);
        if (const DbError e = Db::query(z, QStringLiteral("SELECT count(*) FROM (%1)").arg(basis), m_binds))
            throw e;
        if (!z.next() || z.value(0).toLongLong() != m_rows.size())
            return false;
    }
    for (Neu &n : neu) {
        if (n.werte == m_rows[n.zeile])
            continue;
        m_rows[n.zeile] = std::move(n.werte);
        emit dataChanged(index(n.zeile, 0), index(n.zeile, m_fields.count() - 1));
    }
    m_stand = jetzt;
    m_mark = Db::rowChangeMark(m_db);
    return true;
}

bool DataControl::leave(int aktion)
{
    bool cancel = false;
    emit validate(aktion, cancel);
    return !cancel;
}

bool DataControl::schliessen()
{
    if (m_current >= 0 && m_current < m_rows.size() && !leave(Close))
        return false;
    m_modus = Modus::Browse;
    return true;
}

bool DataControl::moveFirst()
{
    settlePlace();
    return moveTo(0, MoveFirst);
}

bool DataControl::moveLast()
{
    return moveTo(recordCount() - 1, MoveLast);
}

bool DataControl::moveNext()
{
    return moveTo(m_current + 1, MoveNext);
}

bool DataControl::movePrevious()
{
    if (m_current <= 0)
        settlePlace();
    return moveTo(m_current - 1, MovePrevious);
}

bool DataControl::moveTo(int row, int aktion)
{
    if (row >= m_rows.size())
        readCount();
    if (row < 0 || row >= m_rows.size())
        return false;
    zeile(row);
    if (!leave(aktion))
        return false;
    m_modus = Modus::Browse;
    m_current = row;
    emit reposition();
    return true;
}

bool DataControl::findFirst(const QString &name, const QVariant &wanted)
{
    // The rows are searched at their places in the list.
    settlePlace();
    const int c = indexOrThrow(name);
    const auto equal = [&](const QVector<QVariant> &z) {
        const QVariant &v = z[c];
        if (v.isNull() || wanted.isNull())
            return false;
        return (v.typeId() == QMetaType::QString || wanted.typeId() == QMetaType::QString)
                   ? Db::compareText(v.toString().trimmed(), wanted.toString().trimmed()) == 0
                   : v == wanted;
    };
    // The rows read from the first on, then the rest: a row a view showed is found without
    // reading the list. A row of a block read further down may have an earlier match above it.
    const int erster = [&] {
        int gesehen = 0;
        for (; gesehen < m_rows.size() && (m_read.isEmpty() || m_read[gesehen / BlockRows]); ++gesehen)
            if (equal(m_rows[gesehen]))
                return gesehen;
        // A number the list does not hold (the key of a row of another list) reads nothing more;
        // one it holds reads the chunk its place in the order names.
        const bool betrag = m_currency.value(c);
        const bool nummer = wanted.typeId() != QMetaType::QString && !wanted.isNull() &&
                            betrag == (wanted.metaType() == QMetaType::fromType<Currency>());
        const QVariantList binds =
            nummer ? m_binds + QVariantList{betrag ? QVariant(wanted.value<Currency>().raw()) : wanted} : QVariantList();
        const QString feld = quoted(m_fields.fieldName(c));
        const bool order = nummer && m_shape.separate;
        std::optional<std::pair<int, int>> bereich;
        // Of a list whose count waits, a number it does not hold leaves the count waiting: the
        // place of the number in the order tells so in one look-up.
        if (m_countOpen && order) {
            bereich = orderRange(feld, binds);
            if (bereich && bereich->second == 0)
                return -1;
        }
        // Every row seen is the whole list only once the list's count is known.
        readCount();
        if (gesehen == m_rows.size())
            return -1;
        if (nummer) {
            QSqlQuery q(m_db);
            q.setForwardOnly(true);
            if (!bereich && order)
                bereich = orderRange(feld, binds);
            if (bereich) {
                // The first row holding the value stands among the rows of its order, after
                // those ordered before it.
                const auto [vor, gleiche] = *bereich;
                if (gleiche == 0)
                    return -1;
                const int bis = std::min(int(m_rows.size()), vor + gleiche);
                // Those rows only, with their blocks: the view shows the row found among them.
                readRange(vor, bis);
                for (int r = vor; r < bis; ++r)
                    if (equal(m_rows[r]))
                        return r;
            } else if (order &&
                       !Db::query(
                           q,
                           QStringLiteral("SELECT fermo_n FROM (SELECT %1 AS fermo_wert, row_number() OVER (%2) AS "
                                          "fermo_n FROM (%3)) WHERE fermo_wert = ? ORDER BY fermo_n LIMIT 1")
                               .arg(feld, m_shape.orderBy, m_shape.base),
                           binds)) {
                if (!q.next())
                    return -1;
                const int stelle = q.value(0).toInt() - 1;
                q.finish();
                // Rows of equal order may come in another sequence: the chunk is read, and the row
                // looked for there first.
                if (stelle >= 0 && stelle < m_rows.size()) {
                    const int ab = stelle / ChunkRows * ChunkRows;
                    for (int r = ab; r < std::min(int(m_rows.size()), ab + ChunkRows); ++r)
                        if (equal(zeile(r)))
                            return r;
                }
            } else {
                if (const DbError e = Db::query(
                        q, QStringLiteral("SELECT 1 FROM (%1) WHERE %2 = ? LIMIT 1").arg(m_sql, feld), binds))
                    throw e;
                if (!q.next())
                    return -1;
            }
        }
        readRest();
        for (int r = 0; r < m_rows.size(); ++r)
            if (equal(m_rows[r]))
                return r;
        return -1;
    }();
    return erster >= 0 && moveTo(erster, Find);
}

int DataControl::rowOf(const QString &name, qint64 key) const
{
    const int i = indexOrThrow(name);
    const QString feld = quoted(m_fields.fieldName(i));
    // A value that is no whole number may still read as the key (a Null as 0); a table's row key
    // holds whole numbers only, and is found through the key.
    // Whether the column is a row key is asked of the engine only when the rows read do not
    // answer the search: a list read whole is searched in its rows alone.
    const auto kandidaten = [&] {
        const QString bedingung = !rowKey(i) ? QStringLiteral("%1 = ? OR typeof(%1) <> 'integer'").arg(feld)
                                  : key == 0 ? QStringLiteral("%1 = ? OR %1 IS NULL").arg(feld)
                                             : QStringLiteral("%1 = ?").arg(feld);
        return Candidates{bedingung, {key}, {}, {}};
    };
    return firstRow(kandidaten, [&](int r) { return m_rows[r][i].toLongLong() == key; });
}

bool DataControl::rowKey(int column) const
{
    if (m_keyFor != m_sql || m_schluessel.size() != m_fields.count()) {
        m_keyFor = m_sql;
        m_schluessel = QVector<bool>(m_fields.count(), false);
        QSqlQuery q(m_db);
        if (q.prepare(m_sql))
            for (int c = 0; c < m_schluessel.size(); ++c)
                m_schluessel[c] = Db::isRowKey(q, c);
    }
    return m_schluessel.value(column);
}

int DataControl::firstRow(const QString &kandidaten, const QVariantList &werte,
                          const std::function<bool(int)> &passt) const
{
    return firstRow([&] { return Candidates{kandidaten, werte, {}, {}}; }, passt);
}

int DataControl::firstRow(const std::function<Candidates()> &machen, const std::function<bool(int)> &passt) const
{
    settlePlace();
    // The rows read from the top on: a row found there is the first.
    int oben = int(m_rows.size());
    if (!m_read.isEmpty()) {
        int k = 0;
        while (k < m_read.size() && m_read[k])
            ++k;
        oben = std::min(oben, k * BlockRows);
    }
    for (int r = 0; r < oben; ++r)
        if (passt(r))
            return r;
    if (allRead() && oben == m_rows.size())
        return -1;
    // The statements of the search read in one transaction of the engine.
    const Db::ReadScope read(m_db);
    const Candidates c = machen();
    const QString &kandidaten = c.condition;
    const QVariantList &werte = c.binds;
    // Asked again and again, with other values only: kept prepared on the connection.
    const auto gibtEs = [&](const QString &sql, const QVariantList &binds) {
        bool ja = false;
        if (const DbError e = Db::rowExistsKept(m_db, sql, binds, &ja))
            throw e;
        return ja;
    };
    if (!c.precheck.isEmpty() && !gibtEs(c.precheck, c.precheckBinds))
        return -1;
    const auto alle = [&] {
        readRest();
        for (int r = oben; r < m_rows.size(); ++r)
            if (passt(r))
                return r;
        return -1;
    };
    const int k = fieldIndex(QStringLiteral("lnummer"));
    if (!m_shape.separate || k < 0)
        return alle();
    const QString &basis = m_shape.base;
    const QString schluessel = quoted(m_fields.fieldName(k));
    const auto &glieder = m_shape.terms;
    const std::optional<OrderTerm> glied = glieder && glieder->size() == 1 && fieldIndex(glieder->first().column) >= 0
                                               ? std::optional(glieder->first())
                                               : std::nullopt;
    // The candidates, mostly none or one, with their keys and their values of the order: asked
    // through the indexes of the condition, without numbering the list.
    constexpr int Wenige = 16;
    QList<std::pair<QVariant, QVariant>> kandidatenZeilen;
    if (const DbError e = Db::queryKept(
            m_db,
            QStringLiteral("SELECT %1, %2 FROM (%3) WHERE %4 LIMIT %5")
                .arg(schluessel, glied ? quoted(glied->column) : QStringLiteral("NULL"), basis, kandidaten)
                .arg(Wenige + 1),
            m_binds + werte, [&](QSqlQuery &q) {
                while (q.next())
                    kandidatenZeilen.append({q.value(0), q.value(1)});
            }))
        throw e;
    if (kandidatenZeilen.isEmpty())
        return -1;
    if (kandidatenZeilen.size() <= Wenige) {
        // Every row of a candidate read already (the rows a look-up showed): the first of them
        // that matches is the first of the list.
        QVariantList open;
        for (const auto &z : std::as_const(kandidatenZeilen))
            open << z.first;
        for (int r = 0; r < m_rows.size() && !open.isEmpty(); ++r)
            if (m_rows[r].size() > k)
                if (const qsizetype i = open.indexOf(m_rows[r][k]); i >= 0)
                    open.removeAt(i);
        if (open.isEmpty()) {
            for (int r = oben; r < m_rows.size(); ++r)
                if (!m_rows[r].isEmpty() && passt(r))
                    return r;
            return -1;
        }
        // Otherwise the places of the candidates' values, counted through the index of the
        // list's order; their rows read and searched from the first place on.
        if (glied) {
            readCount();
            QList<std::pair<int, int>> bereiche;
            for (const auto &z : std::as_const(kandidatenZeilen)) {
                const auto b = countPosition(m_db, basis, m_binds, compared(*glied), glied->descending, z.second);
                if (!b)
                    return alle();
                if (!bereiche.contains(*b))
                    bereiche << *b;
            }
            std::sort(bereiche.begin(), bereiche.end());
            for (const auto &[vor, gleiche] : std::as_const(bereiche)) {
                if (gleiche == 0 || vor + gleiche > m_rows.size())
                    return alle();
                readRange(vor, vor + gleiche);
                for (int r = std::max(vor, oben); r < vor + gleiche; ++r)
                    if (passt(r))
                        return r;
            }
            return -1;
        }
    }
    // The places of the candidates in the list's order, and their keys: rows of equal order may
    // stand in another sequence in the chunks, and are then found by their key.
    QList<std::pair<int, QVariant>> stellen;
    if (const DbError e = Db::queryKept(
            m_db,
            QStringLiteral("SELECT fermo_n, %1 FROM (SELECT %1, (%4) AS fermo_k, row_number() OVER (%2) AS fermo_n "
                           "FROM (%3)) WHERE fermo_n > ? AND fermo_k ORDER BY fermo_n")
                .arg(schluessel, m_shape.orderBy, m_shape.base, kandidaten),
            werte + m_binds + QVariantList{oben}, [&](QSqlQuery &q) {
                while (q.next())
                    stellen.append({q.value(0).toInt() - 1, q.value(1)});
            }))
        throw e;
    if (stellen.isEmpty())
        return -1;
    readCount();
    for (const auto &[stelle, key] : std::as_const(stellen)) {
        if (stelle < oben || stelle >= m_rows.size())
            return alle();
        zeile(stelle);
        int r = stelle;
        // The rows read with it: those from its block on.
        const int ab = stelle / BlockRows * BlockRows;
        if (m_rows[r][k] != key) {
            r = -1;
            for (int z = ab; z < std::min(int(m_rows.size()), ab + ChunkRows) && r < 0; ++z)
                if (m_rows[z].size() > k && m_rows[z][k] == key)
                    r = z;
            if (r < 0)
                return alle();
        }
        if (!passt(r))
            continue;
        // An equal row read before it in its chunk comes first, as in the list read whole.
        for (int z = std::max(oben, ab); z < r; ++z)
            if (!m_rows[z].isEmpty() && passt(z))
                return z;
        return r;
    }
    return -1;
}

QStringList DataControl::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_fields.count(); ++i)
        names << m_fields.fieldName(i);
    return names;
}

int DataControl::fieldIndex(const QString &name) const
{
    return m_fields.indexOf(name);
}

bool DataControl::hasField(const QString &name) const
{
    return fieldIndex(name) >= 0 || (m_otherByKey && tableHasColumn(name));
}

bool DataControl::tableHasColumn(const QString &name) const
{
    const QString t = table();
    if (t.isEmpty() || !m_db.isValid() || !m_db.isOpen())
        return false;
    if (m_otherTable != t) {
        m_otherColumns.clear();
        QSqlQuery q(m_db);
        if (!Db::query(q, QStringLiteral("select * from %1 where 0").arg(quoted(t)))) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                m_otherColumns << r.fieldName(i);
            m_otherTable = t;
        }
    }
    return m_otherColumns.contains(name, Qt::CaseInsensitive);
}

std::optional<QVariant> DataControl::otherColumn(int row, const QString &name) const
{
    const int k = fieldIndex(QStringLiteral("lnummer"));
    if (!m_otherByKey || k < 0 || row < 0 || row >= m_rows.size() || !tableHasColumn(name))
        return std::nullopt;
    const QVariant key = zeile(row).value(k);
    if (key.isNull())
        return QVariant();
    const Db::ChangeStamp stand = Db::changeStamp(m_db);
    if (m_otherRow.isEmpty() || m_otherKey != key.toLongLong() || !(m_otherStamp == stand)) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (const DbError e = Db::query(q, QStringLiteral("select * from %1 where lnummer = ?").arg(quoted(table())),
                                        {key}))
            throw e;
        if (!q.next())
            return QVariant();
        QSqlRecord r = q.record();
        const QVector<bool> betrag = currencyColumns(q, r.count());
        for (int i = 0; i < r.count(); ++i)
            r.setValue(i, betrag[i] ? currencyOf(q.value(i)) : q.value(i));
        m_otherRow = r;
        m_otherKey = key.toLongLong();
        m_otherStamp = stand;
    }
    return m_otherRow.value(m_otherRow.indexOf(name));
}

int DataControl::indexOrThrow(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        fail(QStringLiteral("Das Feld '%1' ist in dieser Auflistung nicht enthalten").arg(name));
    return i;
}

QVariant DataControl::field(const QString &name) const
{
    if (m_otherByKey && m_modus == Modus::Browse && fieldIndex(name) < 0)
        if (const std::optional<QVariant> v = otherColumn(m_current, name))
            return *v;
    const int i = indexOrThrow(name);
    if (m_modus != Modus::Browse)
        return m_buffer.value(i);
    if (m_current < 0 || m_current >= m_rows.size())
        fail(QStringLiteral("Kein aktueller Datensatz"));
    return zeile(m_current)[i];
}

QVariant DataControl::value(int row, const QString &name) const
{
    if (m_otherByKey && fieldIndex(name) < 0) {
        if (row >= m_rows.size())
            readCount();
        if (const std::optional<QVariant> v = otherColumn(row, name))
            return *v;
    }
    return value(row, indexOrThrow(name));
}

QVariant DataControl::firstValue(const QString &name) const
{
    const int i = indexOrThrow(name);
    if (m_rows.isEmpty() || ((m_read.isEmpty() || m_read[0]) && !m_place))
        return value(0, i);
    if (!m_place && !m_firstKey.isNull() && m_rows[0].isEmpty() &&
        m_fields.fieldName(i).compare(keyField(), Qt::CaseInsensitive) == 0)
        return m_firstKey;
    // The statement the list's first rows are read by, for its first row alone: rows of equal
    // order come in the same sequence.
    QSqlQuery &q = keptStatement(m_sql + QStringLiteral(" LIMIT ? OFFSET ?"), m_binds + QVariantList{1, 0});
    const auto fertig = qScopeGuard([&q] { q.finish(); });
    if (!q.next())
        return {};
    return m_currency.value(i) ? currencyOf(q.value(i)) : q.value(i);
}

QVariant DataControl::value(int row, int i) const
{
    if (i < 0 || i >= m_fields.count())
        fail(QStringLiteral("Das Feld Nummer %1 ist in dieser Auflistung nicht enthalten").arg(i));
    if (row >= m_rows.size())
        readCount();
    if (row < 0 || row >= m_rows.size())
        return {};
    return zeile(row)[i];
}

std::optional<std::pair<int, int>> DataControl::orderRange(const QString &feld, const QVariantList &binds) const
{
    const auto &glieder = m_shape.terms;
    if (!m_shape.separate || !glieder)
        return std::nullopt;
    QStringList spalten;
    for (const OrderTerm &t : *glieder) {
        if (fieldIndex(t.column) < 0)
            return std::nullopt;
        spalten << quoted(t.column);
    }
    const QString &basis = m_shape.base;
    // The row's values of the order's terms, looked up by the value first.
    QVariantList werte;
    {
        QSqlQuery &q = keptStatement(QStringLiteral("SELECT %1 FROM (%2) WHERE %3 = ? %4 LIMIT 1")
                                         .arg(spalten.join(u','), basis, feld, m_shape.orderBy),
                                     binds);
        const auto fertig = qScopeGuard([&q] { q.finish(); });
        if (!q.next())
            return std::pair{0, 0};
        for (int i = 0; i < spalten.size(); ++i)
            werte << q.value(i);
    }
    // Then each row's terms compared with those values, bound.
    const Before vor = before(*glieder, werte);
    // Counted apart: a row before it mostly answers at its first term, and the rows equal to
    // it are found through an index on the order where there is one.
    const auto zaehlen = [&](const QString &bedingung, const QVariantList &werte_) {
        QSqlQuery &q = keptStatement(
            QStringLiteral("SELECT count(*) FROM (%1) AS fermo_b WHERE %2").arg(basis, bedingung), m_binds + werte_);
        const auto fertig = qScopeGuard([&q] { q.finish(); });
        return q.next() ? std::optional<int>(q.value(0).toInt()) : std::nullopt;
    };
    const std::optional<int> davor = zaehlen(vor.condition, vor.binds);
    const std::optional<int> gleich = zaehlen(vor.equal, vor.equalBinds);
    if (!davor || !gleich)
        return std::nullopt;
    return std::pair{*davor, *gleich};
}

void DataControl::readRange(int ab, int bis) const
{
    if (m_read.isEmpty() || ab >= bis)
        return;
    int erster = ab / BlockRows;
    const int letzter = (bis - 1) / BlockRows;
    while (erster <= letzter && m_read[erster])
        ++erster;
    if (erster <= letzter)
        readPiece(erster * BlockRows, (letzter + 1 - erster) * BlockRows);
}

const QVector<QVariant> &DataControl::zeile(int row) const
{
    // A row read stands in a block not read whole where the rows before a place came in above it.
    if (!m_read.isEmpty() && !m_read[row / BlockRows] && m_rows[row].isEmpty())
        readPiece(row / BlockRows * BlockRows, ChunkRows);
    return m_rows[row];
}

int DataControl::recordCount() const
{
    readCount();
    return int(m_rows.size());
}

int DataControl::countRows() const
{
    // Counted without the order: the rows are the same, and the engine counts them from the
    // smallest index instead of sorting them all first.
    QSqlQuery &z = keptStatement(QStringLiteral("SELECT count(*) FROM (%1)").arg(unordered()),
                                 m_binds);
    const auto fertig = qScopeGuard([&z] { z.finish(); });
    return z.next() ? z.value(0).toInt() : 0;
}

void DataControl::readCount() const
{
    // The rows from the list's end back are placed by the rows before them.
    settlePlace();
    if (!m_countOpen)
        return;
    const int anzahl = countRows();
    m_countOpen = false;
    const int bekannt = int(m_rows.size());
    // Rows gone since the first chunk was read leave the list as it stands.
    if (anzahl <= bekannt)
        return;
    auto *self = const_cast<DataControl *>(this);
    self->beginInsertRows({}, bekannt, anzahl - 1);
    m_rows.resize(anzahl);
    m_read.resize((anzahl + BlockRows - 1) / BlockRows, false);
    // A block of which only the first rows were read is read again whole.
    if (bekannt % BlockRows != 0)
        m_read[bekannt / BlockRows] = false;
    m_unread = int(std::count(m_read.cbegin(), m_read.cend(), false));
    self->endInsertRows();
}

bool DataControl::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_countOpen;
}

void DataControl::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    try {
        readCount();
    } catch (const DbError &) {
        // The list stays as it is shown; the next refresh reports the failure.
    }
}

void DataControl::readRest() const
{
    readCount();
    for (int k = 0; k < m_read.size(); ++k)
        if (!m_read[k]) {
            readPiece(k * BlockRows, -1);
            return;
        }
}

std::optional<QString> DataControl::fromBack() const
{
    const int k = fieldIndex(QStringLiteral("lnummer"));
    if (!m_shape.separate || k < 0)
        return std::nullopt;
    const auto &glieder = m_shape.terms;
    if (!glieder)
        return std::nullopt;
    // The order turned round; rows of equal order come in the sequence of their keys, as the
    // engine hands them out in the list's own order.
    QStringList terme;
    bool schluessel = false;
    for (const OrderTerm &g : *glieder) {
        terme << compared(g) + (g.descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        schluessel = schluessel || g.column.compare(m_fields.fieldName(k), Qt::CaseInsensitive) == 0;
    }
    if (!schluessel)
        terme << quoted(m_fields.fieldName(k)) + QStringLiteral(" DESC");
    return QStringLiteral("%1 ORDER BY %2 LIMIT ?").arg(m_shape.base, terme.join(QStringLiteral(", ")));
}

QSqlQuery &DataControl::keptStatement(const QString &sql, const QVariantList &binds) const
{
    const int schema = Db::schemaVersion(m_db);
    const auto gehalten = std::find_if(m_pieces.begin(), m_pieces.end(), [&](const Piece &p) {
        return p.sql == sql && p.q.driver() == m_db.driver() && p.schema == schema && schema >= 0;
    });
    if (gehalten != m_pieces.end())
        m_pieces.splice(m_pieces.begin(), m_pieces, gehalten);
    if (gehalten == m_pieces.end() || [&] {
            QSqlQuery &q = m_pieces.front().q;
            Db::rebind(q, binds);
            return bool(Db::exec(q));
        }()) {
        if (gehalten != m_pieces.end())
            m_pieces.pop_front();
        QSqlQuery neu(m_db);
        neu.setForwardOnly(true);
        if (const DbError e = Db::query(neu, sql, binds))
            throw e;
        m_pieces.push_front(Piece{sql, std::move(neu), schema, {}});
        while (m_pieces.size() > size_t(KeptPieces))
            m_pieces.pop_back();
    }
    return m_pieces.front().q;
}

int DataControl::readPiece(int ab, int anzahl, Gone gone) const
{
    // The rows up to the end of a long list are read from its end: an offset would walk every
    // row before them.
    if (anzahl > 0 && ab >= ChunkRows && ab + anzahl >= m_rows.size() && !m_fields.isEmpty())
        if (const std::optional<QString> sql = fromBack())
            return readEnd(*sql,
                           std::max(BlockRows, std::min(ab, int(m_rows.size()) - ChunkRows) / BlockRows * BlockRows));

    QVariantList binds = m_binds;
    binds << anzahl << ab;
    // A statement taken as it stands may limit its rows itself: its chunks are read around it.
    QSqlQuery &q = keptStatement(m_shape.asWritten ? QStringLiteral("SELECT * FROM (%1) LIMIT ? OFFSET ?").arg(m_sql)
                                                   : m_sql + QStringLiteral(" LIMIT ? OFFSET ?"),
                                 binds);
    Piece &stueck = m_pieces.front();
    const auto fertig = qScopeGuard([&q] { q.finish(); });
    auto *self = const_cast<DataControl *>(this);
    if (m_fields.isEmpty() || ab == 0) {
        self->m_fields = q.record();
        if (!stueck.currency || stueck.currency->size() != m_fields.count())
            stueck.currency = currencyColumns(q, m_fields.count());
        self->m_currency = *stueck.currency;
    }
    const int n = m_fields.count();
    int r = ab;
    if (r < m_rows.size())
        if (const DbError e = Db::readRows(q, [&](QVector<QVariant> &&row) {
                if (!m_read[r / BlockRows]) {
                    currencyIn(row, m_currency);
                    self->m_rows[r] = std::move(row);
                }
                return ++r < m_rows.size();
            }))
            throw e;
    // Rows the count promised that are gone meanwhile stay empty; the chunks are read.
    const int bis = anzahl < 0 ? int(m_rows.size()) : std::min(int(m_rows.size()), ab + anzahl);
    for (int k = ab / BlockRows; k * BlockRows < bis; ++k)
        if (!m_read[k]) {
            m_read[k] = true;
            --m_unread;
        }
    if (gone == Gone::Empty)
        for (int x = r; x < bis; ++x)
            if (m_rows[x].isEmpty())
                m_rows[x] = QVector<QVariant>(n);
    return r - ab;
}

int DataControl::readEnd(const QString &sql, int ab) const
{
    const int end = int(m_rows.size());
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, sql, m_binds + QVariantList{end - ab}))
        throw e;
    const auto fertig = qScopeGuard([&q] { q.finish(); });
    auto *self = const_cast<DataControl *>(this);
    const int n = m_fields.count();
    int r = end;
    if (const DbError e = Db::readRows(q, [&](QVector<QVariant> &&row) {
            --r;
            if (!m_read[r / BlockRows]) {
                currencyIn(row, m_currency);
                self->m_rows[r] = std::move(row);
            }
            return r > ab;
        }))
        throw e;
    // Rows the count promised that are gone meanwhile stay empty, at the front; the chunks are read.
    for (int k = ab / BlockRows; k * BlockRows < end; ++k)
        if (!m_read[k]) {
            m_read[k] = true;
            --m_unread;
        }
    for (int x = ab; x < r; ++x)
        if (m_rows[x].isEmpty())
            m_rows[x] = QVector<QVariant>(n);
    return end - r;
}

QString DataControl::keyField() const
{
    for (int i = 0; i < m_fields.count(); ++i)
        if (m_fields.fieldName(i).compare(QLatin1String("lnummer"), Qt::CaseInsensitive) == 0)
            return m_fields.fieldName(i);
    fail(QStringLiteral("Die Auflistung enthält kein Feld 'lnummer'"));
}

QSqlRecord DataControl::readRow(qint64 key, const char *keyColumn) const
{
    QSqlQuery q(m_db);
    if (const DbError e = Db::query(
            q, QStringLiteral("select * from %1 where %2 = ?").arg(quoted(table()), QLatin1String(keyColumn)), {key}))
        throw e;
    if (!q.next())
        return {};
    return q.record();
}

QVariant DataControl::fromStore(int column, const QVariant &stored) const
{
    return m_currency.value(column) ? currencyOf(stored) : stored;
}

void DataControl::edit()
{
    if (m_current < 0 || m_current >= m_rows.size())
        fail(QStringLiteral("Kein aktueller Datensatz"));
    const qint64 key = m_rows[m_current][indexOrThrow(keyField())].toLongLong();
    const QSqlRecord fresh = readRow(key);
    if (fresh.isEmpty())
        throw DbError::make(DbError::Kind::Other, Fehlernummer::RecordDeleted,
                            QStringLiteral("Der Datensatz wurde gelöscht"));
    for (int i = 0; i < m_fields.count(); ++i) {
        const int j = fresh.indexOf(m_fields.fieldName(i));
        if (j < 0)
            continue;
        const QVariant stored = fromStore(i, fresh.value(j));
        if (m_rows[m_current][i] != stored) {
            m_rows[m_current][i] = stored;
            emit dataChanged(index(m_current, i), index(m_current, i));
        }
    }
    m_buffer = m_rows[m_current];
    m_changed = QVector<bool>(m_fields.count(), false);
    m_modus = Modus::Edit;
}

void DataControl::addNew()
{
    if (m_fields.isEmpty())
        fail(QStringLiteral("Die Datenquelle ist nicht geöffnet"));
    m_buffer = QVector<QVariant>(m_fields.count());
    m_changed = QVector<bool>(m_fields.count(), false);
    m_modus = Modus::New;
}

void DataControl::setField(const QString &name, const QVariant &v)
{
    if (m_modus == Modus::Browse)
        fail(QStringLiteral("Aktualisieren ohne AddNew oder Edit"));
    const int i = indexOrThrow(name);
    if (m_currency.value(i) && !v.isNull() && v.metaType() != QMetaType::fromType<Currency>())
        fail(QStringLiteral("Das Feld '%1' nimmt nur einen Betrag (Currency) auf").arg(name));
    m_buffer[i] = v;
    m_changed[i] = true;
}

qint64 DataControl::update()
{
    if (m_modus == Modus::Browse)
        fail(QStringLiteral("Aktualisieren ohne AddNew oder Edit"));
    const QString t = quoted(table());
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < m_fields.count(); ++i)
        if (m_changed[i]) {
            cols << quoted(m_fields.fieldName(i));
            values << m_buffer[i];
        }
    if (const DbError e = Db::followReplacedFile(m_db))
        throw e;
    qint64 key = 0;
    if (m_modus == Modus::New) {
        // A new row stands at the end of all the rows.
        readRest();
        QSqlQuery q(m_db);
        const QString sql =
            cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(t)
                           : QStringLiteral("insert into %1 (%2) values (%3)")
                                 .arg(t, cols.join(u','), QStringList(cols.size(), QStringLiteral("?")).join(u','));
        if (const DbError e = Db::query(q, sql, values))
            throw e;
        key = q.lastInsertId().toLongLong();
        // Read back by the row id the insert gave: the same as lnummer where the table has one,
        // and a table without it must not turn a stored row into a reported failure.
        const QSqlRecord fresh = readRow(key, "rowid");
        if (fresh.indexOf(QStringLiteral("lnummer")) >= 0)
            key = fresh.value(QStringLiteral("lnummer")).toLongLong();
        QVector<QVariant> row = m_buffer;
        for (int i = 0; i < m_fields.count(); ++i) {
            const int j = fresh.indexOf(m_fields.fieldName(i));
            if (j >= 0)
                row[i] = fromStore(i, fresh.value(j));
        }
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
        m_rows.append(row);
        endInsertRows();
        if (m_current < 0)
            m_current = 0;
    } else {
        const int k = indexOrThrow(keyField());
        key = m_rows[m_current][k].toLongLong();
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString &c : cols)
                sets << c + QStringLiteral(" = ?");
            values << key;
            QSqlQuery q(m_db);
            if (const DbError e = Db::query(
                    q, QStringLiteral("update %1 set %2 where lnummer = ?").arg(t, sets.join(QStringLiteral(", "))),
                    values))
                throw e;
            if (q.numRowsAffected() == 0)
                throw DbError::make(DbError::Kind::Other, Fehlernummer::RecordDeleted,
                                    QStringLiteral("Der Datensatz wurde gelöscht"));
            m_rows[m_current] = m_buffer;
            emit dataChanged(index(m_current, 0), index(m_current, m_fields.count() - 1));
        }
    }
    m_modus = Modus::Browse;
    return key;
}

void DataControl::cancelUpdate()
{
    m_modus = Modus::Browse;
    m_buffer.clear();
}

void DataControl::deleteCurrent()
{
    if (m_current < 0 || m_current >= m_rows.size())
        fail(QStringLiteral("Kein aktueller Datensatz"));
    const qint64 key = zeile(m_current)[indexOrThrow(keyField())].toLongLong();
    readRest();
    if (const DbError e = Db::followReplacedFile(m_db))
        throw e;
    if (const DbError e =
            Db::exec(m_db, QStringLiteral("delete from %1 where lnummer = ?").arg(quoted(table())), {key}))
        throw e;
    beginRemoveRows({}, m_current, m_current);
    m_rows.removeAt(m_current);
    endRemoveRows();
    m_modus = Modus::Browse;
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    emit reposition();
}

int DataControl::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DataControl::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.count();
}

QVariant DataControl::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::CheckStateRole || role == Qt::DecorationRole || role == Qt::DisplayRole)
        if (const std::optional<QVariant> d = rendering(index, role))
            return *d;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.row() < 0 || index.row() >= m_rows.size())
        return {};
    QVariant v;
    try {
        v = zeile(index.row()).value(index.column());
    } catch (const DbError &) {
        // A chunk that cannot be read shows empty; the next refresh reports the failure.
        return {};
    }
    if (role == Qt::DisplayRole && v.metaType() == QMetaType::fromType<Currency>())
        // As the old grids showed a Currency column without a format of its own.
        return Format::shortText(v.value<Currency>());
    return v;
}

QVariant DataControl::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_fields.count())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::UserRole)
        return m_fields.fieldName(section);
    if (role == Qt::DisplayRole)
        return m_captions.value(section, m_fields.fieldName(section));
    return {};
}

bool DataControl::setHeaderData(int section, Qt::Orientation orientation, const QVariant &v, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_captions[section] = v.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}
