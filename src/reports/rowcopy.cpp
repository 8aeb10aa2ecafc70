#include "rowcopy.h"

#include "platform/db.h"
#include "platform/numberederror.h"

#include <QMetaType>
#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>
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
void typesFromValues(QList<RowColumn> &columns, const QStringList &declared, const QVector<QVariant> &values, int count)
{
    const int n = int(columns.size());
    for (int c = 0; c < n; ++c) {
        if (!declared.value(c).isEmpty())
            continue;
        for (int r = 0; r < count; ++r) {
            const QVariant &v = values[r * n + c];
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                columns[c].type = Schema::Type::Long;
                break;
            case QMetaType::Double:
                columns[c].type = Schema::Type::Double;
                break;
            default:
                columns[c].type = Schema::Type::Text;
            }
            break;
        }
    }
}

DbError bindAndRun(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    return Db::exec(q);
}

} // namespace

RowCopy RowCopy::read(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, sql, values))
        throw e;
    QList<RowColumn> columns = columnsOf(q);
    const QStringList declared = Db::declaredTypes(q);
    RowCopy copy;
    const int n = int(columns.size());
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            copy.m_values.append(q.value(i));
        ++copy.m_count;
    }
    q.finish();
    typesFromValues(columns, declared, copy.m_values, copy.m_count);
    copy.m_columns = columns;
    return copy;
}

RowCopy RowCopy::read(QSqlQuery &prepared, const QVariantList &values, QList<RowColumn> &columns)
{
    if (const DbError e = bindAndRun(prepared, values))
        throw e;
    const bool first = columns.isEmpty();
    if (first)
        columns = columnsOf(prepared);
    RowCopy copy;
    const int n = int(columns.size());
    while (prepared.next()) {
        for (int i = 0; i < n; ++i)
            copy.m_values.append(prepared.value(i));
        ++copy.m_count;
    }
    if (first) {
        typesFromValues(columns, Db::declaredTypes(prepared), copy.m_values, copy.m_count);
    }
    prepared.finish();
    copy.m_columns = columns;
    return copy;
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

bool RowCopy::sort(const QString &order)
{
    struct Key
    {
        int column;
        bool descending;
    };
    static const QRegularExpression one(
        QStringLiteral(R"re(^\s*(?:\[([^\]]+)\]|"([^"]+)"|([^\s,\[\]"]+))(?:\s+(ASC|DESC))?\s*$)re"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Key> keys;
    for (const QString &part : order.split(u',')) {
        const auto m = one.match(part);
        if (!m.hasMatch())
            return false;
        QString name = m.captured(1) + m.captured(2) + m.captured(3);
        // "Tabelle.Feld" of a record set that holds one table's columns.
        int c = indexOf(name);
        if (c < 0 && name.contains(u'.'))
            c = indexOf(name.section(u'.', -1));
        if (c < 0)
            return false;
        keys << Key{c, m.captured(4).compare(u"DESC", Qt::CaseInsensitive) == 0};
    }
    if (keys.isEmpty())
        return false;
    QVector<int> rows(m_count);
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (const Key &k : keys) {
            const int c = compareValues(value(a, k.column), value(b, k.column), m_columns[k.column].type);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    QVector<QVariant> sorted;
    sorted.reserve(m_values.size());
    const int n = columnCount();
    for (int r : rows)
        for (int c = 0; c < n; ++c)
            sorted.append(m_values[r * n + c]);
    m_values = std::move(sorted);
    return true;
}
