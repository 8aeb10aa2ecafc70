#include "rowcopy.h"

#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/numberederror.h"
#include "platform/sqlfilter.h"

#include <QDataStream>
#include <QDir>
#include <QMetaType>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace ReportFehler {

void werfen(int nummer, const QString &zusatz)
{
    QString text;
    switch (nummer) {
    case NoCurrentRecord:
        text = QStringLiteral("Kein aktueller Datensatz.");
        break;
    case NotInListing:
        text = QStringLiteral("Element in dieser Auflistung nicht gefunden.");
        break;
    case IndexOutOfRange:
        text = QStringLiteral("Index außerhalb des gültigen Bereichs.");
        break;
    case ObjectNotSet:
        text = QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt.");
        break;
    case MethodMissing:
        text = QStringLiteral("Objekt unterstützt diese Eigenschaft oder Methode nicht.");
        break;
    default:
        text = QStringLiteral("Fehler %1.").arg(nummer);
    }
    if (!zusatz.isEmpty())
        text += QStringLiteral(" (") + zusatz + u')';
    throw NumberedError(nummer, text);
}

} // namespace ReportFehler

namespace {

QList<RowColumn> columnsOf(const QSqlQuery &q)
{
    const QSqlRecord record = q.record();
    const QStringList declared = Db::declaredTypes(q);
    QList<RowColumn> columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        RowColumn c;
        c.name = record.fieldName(i);
        Schema::Field f;
        const QString d = declared.value(i);
        if (d.isEmpty() || !Schema::parseDeclaredType(d, false, f)) {
            // An expression: a Long until a value says otherwise (see below).
            c.type = Schema::Type::Long;
        } else {
            c.type = f.type;
        }
        columns << c;
    }
    return columns;
}

// The type of an expression column, from its first value.
Schema::Type typeOfValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Schema::Type::Long;
    case QMetaType::Double:
        return Schema::Type::Double;
    default:
        return Schema::Type::Text;
    }
}

DbError bindAndRun(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        Db::bindValue(q, i, values[i]);
    return Db::exec(q);
}

// How a value is packed: a tag, then its bytes.
enum Tag : quint8 { Null, LongLong, Int, Double, String, Bytes, Other };

template <class T>
void put(QByteArray &out, T v)
{
    out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

template <class T>
T take(const char *&p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

void pack(QByteArray &out, const QVariant &v)
{
    if (v.isNull()) {
        out.append(char(Null));
        put<qint32>(out, v.metaType().id());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
        out.append(char(LongLong));
        put<qint64>(out, v.toLongLong());
        return;
    case QMetaType::Int:
        out.append(char(Int));
        put<qint32>(out, v.toInt());
        return;
    case QMetaType::Double:
        out.append(char(Double));
        put<double>(out, v.toDouble());
        return;
    case QMetaType::QString: {
        const QString s = v.toString();
        out.append(char(String));
        put<qint32>(out, qint32(s.size()));
        out.append(reinterpret_cast<const char *>(s.constData()), s.size() * qsizetype(sizeof(QChar)));
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        out.append(char(Bytes));
        put<qint32>(out, qint32(b.size()));
        out.append(b);
        return;
    }
    default: {
        QByteArray b;
        QDataStream s(&b, QIODevice::WriteOnly);
        s << v;
        out.append(char(Other));
        put<qint32>(out, qint32(b.size()));
        out.append(b);
    }
    }
}

QVariant unpack(const char *&p)
{
    switch (Tag(*p++)) {
    case Null:
        return QVariant(QMetaType(take<qint32>(p)));
    case LongLong:
        return QVariant(take<qint64>(p));
    case Int:
        return QVariant(take<qint32>(p));
    case Double:
        return QVariant(take<double>(p));
    case String: {
        const qint32 n = take<qint32>(p);
        QString s(reinterpret_cast<const QChar *>(p), n);
        p += n * qsizetype(sizeof(QChar));
        return s;
    }
    case Bytes: {
        const qint32 n = take<qint32>(p);
        QByteArray b(p, n);
        p += n;
        return b;
    }
    case Other: {
        const qint32 n = take<qint32>(p);
        QDataStream s(QByteArray::fromRawData(p, n));
        p += n;
        QVariant v;
        s >> v;
        return v;
    }
    }
    return {};
}

// The place after the packed value at `p`, read without unpacking it.
const char *skip(const char *p)
{
    switch (Tag(*p++)) {
    case Null:
    case Int:
        return p + sizeof(qint32);
    case LongLong:
    case Double:
        return p + sizeof(qint64);
    case String:
        return p + sizeof(qint32) + take<qint32>(p) * qsizetype(sizeof(QChar));
    case Bytes:
    case Other:
        return p + sizeof(qint32) + take<qint32>(p);
    }
    return p;
}

} // namespace

// The packed rows: the newest in memory, the older ones in a temporary file once the memory part
// passed a megabyte. A row is its length and its values. Where the file cannot be written
// the rows simply stay in memory.
class RowCopy::Store
{
public:
    static constexpr qsizetype MemoryPart = 1024 * 1024;

    qint64 append(const QByteArray &row)
    {
        const qint64 at = m_fileBytes + m_memory.size();
        put<quint32>(m_memory, quint32(row.size()));
        m_memory.append(row);
        if (m_memory.size() >= MemoryPart)
            spill();
        return at;
    }

    // The place of the row after the one at `at`; -1 when the file cannot give its length.
    qint64 next(qint64 at)
    {
        quint32 n = 0;
        if (at >= m_fileBytes) {
            std::memcpy(&n, m_memory.constData() + (at - m_fileBytes), sizeof n);
        } else {
            const char *p = fromFile(at, sizeof n);
            if (!p)
                return -1;
            std::memcpy(&n, p, sizeof n);
        }
        return at + qint64(sizeof n) + n;
    }

    // The packed values of the row at `at` into `out`; false when the file cannot give them.
    bool read(qint64 at, QByteArray &out)
    {
        if (at >= m_fileBytes) {
            const char *p = m_memory.constData() + (at - m_fileBytes);
            quint32 n = 0;
            std::memcpy(&n, p, sizeof n);
            out.resize(qsizetype(n));
            std::memcpy(out.data(), p + sizeof n, n);
            return true;
        }
        quint32 n = 0;
        const char *p = fromFile(at, sizeof n);
        if (!p)
            return false;
        std::memcpy(&n, p, sizeof n);
        p = fromFile(at + qint64(sizeof n), n);
        if (!p)
            return false;
        out.resize(qsizetype(n));
        std::memcpy(out.data(), p, n);
        return true;
    }

private:
    // `size` bytes of the file from `at`, valid until the next call. Rows read in their order
    // are read ahead in blocks, one read of the file for hundreds of rows; a row out of order
    // reads a few pages.
    const char *fromFile(qint64 at, qint64 size)
    {
        if (at < m_readAt || at + size > m_readAt + m_read.size()) {
            const bool onward = at >= m_readAt && at <= m_readAt + m_read.size() + 4096;
            const qint64 want = std::max<qint64>(size, onward ? 256 * 1024 : 16 * 1024);
            m_read.resize(want);
            const qint64 got = m_file->seek(at) ? m_file->read(m_read.data(), want) : -1;
            if (got < size) {
                m_read.clear();
                m_readAt = 0;
                return nullptr;
            }
            m_read.resize(got);
            m_readAt = at;
        }
        return m_read.constData() + (at - m_readAt);
    }

    void spill()
    {
        // What was read ahead may end before the rows written now.
        m_read.clear();
        m_readAt = 0;
        if (m_inMemoryOnly)
            return;
        if (!m_file) {
            m_file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("fermo-rows-XXXXXX")));
            if (!m_file->open()) {
                m_inMemoryOnly = true;
                return;
            }
        }
        if (!m_file->seek(m_fileBytes) || m_file->write(m_memory) != m_memory.size()) {
            // A full disk: the rows stay where they are.
            m_file->resize(m_fileBytes);
            m_inMemoryOnly = true;
            return;
        }
        m_fileBytes += m_memory.size();
        // The part's room is kept for the next rows: a big block freed and taken again for every
        // few megabytes of rows leaves the heap in pieces that the process keeps.
        if (m_memory.capacity() < MemoryPart + MemoryPart / 4)
            m_memory.reserve(MemoryPart + MemoryPart / 4);
        m_memory.resize(0);
    }

    QByteArray m_memory;
    qint64 m_fileBytes = 0;
    std::unique_ptr<QTemporaryFile> m_file;
    QByteArray m_read;
    qint64 m_readAt = 0;
    QByteArray m_buffer;
    bool m_inMemoryOnly = false;
};

RowCopy::RowCopy() = default;
RowCopy::~RowCopy() = default;
RowCopy::RowCopy(const RowCopy &) = default;
RowCopy::RowCopy(RowCopy &&) noexcept = default;
RowCopy &RowCopy::operator=(const RowCopy &) = default;
RowCopy &RowCopy::operator=(RowCopy &&) noexcept = default;

RowCopy RowCopy::copyRows(QSqlQuery &q, QList<RowColumn> columns, bool typesFromValues, Watch *watch)
{
    RowCopy copy;
    copy.m_store = std::make_shared<Store>();
    const int n = int(columns.size());
    // The expression columns whose type a value is still to tell.
    QList<int> untyped;
    if (typesFromValues) {
        const QStringList declared = Db::declaredTypes(q);
        for (int c = 0; c < n; ++c)
            if (declared.value(c).isEmpty())
                untyped << c;
    }
    QByteArray packed;
    while (q.next()) {
        packed.clear();
        for (int i = 0; i < n; ++i)
            pack(packed, q.value(i));
        for (qsizetype k = 0; k < untyped.size();) {
            const QVariant v = q.value(untyped[k]);
            if (v.isNull()) {
                ++k;
                continue;
            }
            columns[untyped[k]].type = typeOfValue(v);
            untyped.removeAt(k);
        }
        const qint64 at = copy.m_store->append(packed);
        if (copy.m_count % MarkEvery == 0)
            copy.m_marks.push_back(at);
        ++copy.m_count;
        if (watch)
            watch->rows.store(copy.m_count, std::memory_order_relaxed);
    }
    // A step that failed (an interrupt, a damaged page) ends the rows early: no half list.
    if (const DbError e = DbError::fromQt(q.lastError()))
        throw e;
    q.finish();
    copy.m_columns = std::move(columns);
    return copy;
}

RowCopy RowCopy::read(const QSqlDatabase &db, const QString &sql, const QVariantList &values, Watch *watch)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, sql, values))
        throw e;
    return copyRows(q, columnsOf(q), true, watch);
}

RowCopy RowCopy::read(QSqlQuery &prepared, const QVariantList &values, QList<RowColumn> &columns)
{
    if (const DbError e = bindAndRun(prepared, values))
        throw e;
    const bool first = columns.isEmpty();
    RowCopy copy = copyRows(prepared, first ? columnsOf(prepared) : columns, first);
    if (first)
        columns = copy.m_columns;
    return copy;
}

qint64 RowCopy::placeOf(int r) const
{
    if (!m_sorted.empty())
        return m_sorted[size_t(r)];
    if (r == m_nextRow)
        return m_nextAt;
    // From the mark before the row, or from the row read last where that is nearer.
    int from = r - r % MarkEvery;
    qint64 at = m_marks[size_t(r / MarkEvery)];
    if (m_nextRow > from && m_nextRow < r) {
        from = m_nextRow;
        at = m_nextAt;
    }
    for (; from < r && at >= 0; ++from)
        at = m_store->next(at);
    return at;
}

// A row's values are unpacked as they are read: a list that prints seven of a query's sixty
// columns unpacks seven.
const QVariant &RowCopy::value(int r, int column) const
{
    const int n = columnCount();
    if (r != m_unpacked) {
        m_row.resize(n);
        m_places.resize(size_t(n));
        m_unpackedColumns.assign(size_t(n), false);
        m_unpacked = r;
        const qint64 at = placeOf(r);
        const bool read = at >= 0 && m_store->read(at, m_packed);
        if (read && m_sorted.empty()) {
            m_nextRow = r + 1;
            m_nextAt = at + qint64(sizeof(quint32)) + m_packed.size();
        }
        if (!read) {
            // A row the file cannot give back reads as Nulls.
            m_packed.clear();
            for (int c = 0; c < n; ++c)
                m_row[c] = QVariant();
            m_unpackedColumns.assign(size_t(n), true);
        } else {
            const char *p = m_packed.constData();
            for (int c = 0; c < n; ++c) {
                m_places[size_t(c)] = p - m_packed.constData();
                p = skip(p);
            }
        }
    }
    if (!m_unpackedColumns[size_t(column)]) {
        const char *p = m_packed.constData() + m_places[size_t(column)];
        m_row[column] = unpack(p);
        m_unpackedColumns[size_t(column)] = true;
    }
    return m_row[column];
}

int RowCopy::indexOf(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QVariant &RowCopy::field(int column) const
{
    if (eof() || m_position < 0)
        ReportFehler::werfen(ReportFehler::NoCurrentRecord);
    return value(m_position, column);
}

const QVariant &RowCopy::field(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        ReportFehler::werfen(ReportFehler::NotInListing, name);
    return field(i);
}

namespace {

bool isNumber(Schema::Type t)
{
    return t != Schema::Type::Text && t != Schema::Type::Memo && t != Schema::Type::Date;
}

int compareValues(const QVariant &a, const QVariant &b, Schema::Type type)
{
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (isNumber(type)) {
        if (type == Schema::Type::Single || type == Schema::Type::Double) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return Db::compareText(a.toString(), b.toString());
}

} // namespace

namespace {

struct SortKey
{
    int column;
    bool descending;
};

// The columns of an order of the data model among `rows`' columns; empty when it names one they
// lack or is no order at all.
QList<SortKey> sortKeys(const RowCopy &rows, const QString &order)
{
    static const QRegularExpression one(
        QStringLiteral(R"re(^\s*(?:\[([^\]]+)\]|"([^"]+)"|([^\s,\[\]"]+))(?:\s+(ASC|DESC))?\s*$)re"),
        QRegularExpression::CaseInsensitiveOption);
    QList<SortKey> keys;
    for (const QString &part : order.split(u',')) {
        const auto m = one.match(part);
        if (!m.hasMatch())
            return {};
        QString name = m.captured(1) + m.captured(2) + m.captured(3);
        // "Tabelle.Feld" of a record set that holds one table's columns.
        int c = rows.indexOf(name);
        if (c < 0 && name.contains(u'.'))
            c = rows.indexOf(name.section(u'.', -1));
        if (c < 0)
            return {};
        keys << SortKey{c, m.captured(4).compare(u"DESC", Qt::CaseInsensitive) == 0};
    }
    return keys;
}

} // namespace

std::optional<QString> RowCopy::sqlOrder(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                         const QString &order)
{
    // The columns without a row: their names and declared types.
    const RowCopy none = read(db, QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") LIMIT 0"), values);
    const QList<SortKey> keys = sortKeys(none, order);
    if (keys.isEmpty())
        return std::nullopt;
    QStringList items;
    for (const SortKey &k : keys) {
        const RowColumn &c = none.columns()[k.column];
        // Numbers by value, texts in the program's order; Null first, as sort() orders them.
        items << Db::quotedName(c.name) + (!isNumber(c.type) ? QStringLiteral(" COLLATE ") + QLatin1String(Db::Collation)
                                                          : QString()) +
                     (k.descending ? QStringLiteral(" DESC") : QString());
    }
    return items.join(QStringLiteral(", "));
}

bool RowCopy::sort(const QString &order, Watch *watch)
{
    const QList<SortKey> keys = sortKeys(*this, order);
    if (keys.isEmpty())
        return false;
    // The keys of every row once, then the rows' places in their new order.
    const qsizetype k = keys.size();
    std::vector<QVariant> values(size_t(m_count) * size_t(k));
    for (int r = 0; r < m_count; ++r) {
        if (watch && r % 1024 == 0) {
            if (watch->stop.load(std::memory_order_relaxed))
                throw Stopped{};
            watch->rows.store(r, std::memory_order_relaxed);
        }
        for (qsizetype j = 0; j < k; ++j)
            values[size_t(r) * size_t(k) + size_t(j)] = value(r, keys[j].column);
    }
    QVector<int> rows(m_count);
    std::iota(rows.begin(), rows.end(), 0);
    quint32 compared = 0;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        if (watch && ++compared % 65536 == 0 && watch->stop.load(std::memory_order_relaxed))
            throw Stopped{};
        for (qsizetype j = 0; j < k; ++j) {
            const int c = compareValues(values[size_t(a) * size_t(k) + size_t(j)],
                                        values[size_t(b) * size_t(k) + size_t(j)], m_columns[keys[j].column].type);
            if (c != 0)
                return keys[j].descending ? c > 0 : c < 0;
        }
        return false;
    });
    // Every row's place in the order before, then in the new one.
    std::vector<qint64> before = m_sorted;
    if (before.empty()) {
        before.reserve(size_t(m_count));
        for (qint64 at = m_count > 0 ? m_marks.front() : 0; qsizetype(before.size()) < m_count; at = m_store->next(at))
            before.push_back(at);
    }
    std::vector<qint64> sorted;
    sorted.reserve(size_t(m_count));
    for (int r : rows)
        sorted.push_back(before[size_t(r)]);
    m_sorted = std::move(sorted);
    m_unpacked = -1;
    if (watch)
        watch->rows.store(m_count, std::memory_order_relaxed);
    return true;
}
