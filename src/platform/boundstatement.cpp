#include "platform/boundstatement.h"

#include "platform/currency.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <cstring>

#include <sqlite3.h>

namespace Db {

namespace {

// What the driver binds as Null: beside an empty variant, the values whose type has a null state.
bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    case QMetaType::QUuid:
        return static_cast<const QUuid *>(v.constData())->isNull();
    default:
        return false;
    }
}

BoundValue integer(qint64 i)
{
    BoundValue b;
    b.kind = BoundValue::Kind::Integer;
    b.integer = i;
    return b;
}

BoundValue text(const QString &t)
{
    BoundValue b;
    b.kind = BoundValue::Kind::Text;
    // The driver binds a value without a text of its own as the empty text.
    b.text = t.isNull() ? QStringLiteral("") : t;
    return b;
}

} // namespace

BoundValue boundValue(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return integer(v.value<Currency>().raw());
    if (isNullValue(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        BoundValue b;
        b.kind = BoundValue::Kind::Blob;
        b.blob = *static_cast<const QByteArray *>(v.constData());
        return b;
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return integer(v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return integer(v.toLongLong());
    case QMetaType::Double: {
        BoundValue b;
        b.kind = BoundValue::Kind::Real;
        b.real = v.toDouble();
        return b;
    }
    case QMetaType::QDateTime:
        return text(static_cast<const QDateTime *>(v.constData())->toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return text(static_cast<const QTime *>(v.constData())->toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString:
        return text(*static_cast<const QString *>(v.constData()));
    default:
        return text(v.toString());
    }
}

QVariant BoundValue::forDriver() const
{
    switch (kind) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return QVariant(integer);
    case Kind::Real:
        return QVariant(real);
    case Kind::Text:
        return QVariant(text);
    case Kind::Blob:
        return QVariant(blob);
    }
    return {};
}

void bindValue(QSqlQuery &q, int i, const QVariant &v)
{
    q.bindValue(i, boundValue(v).forDriver());
}

void addBindValue(QSqlQuery &q, const QVariant &v)
{
    q.addBindValue(boundValue(v).forDriver());
}

} // namespace Db

int BoundStatement::bind(const QVariantList &values)
{
    clear();
    for (int i = 0; i < values.size(); ++i)
        if (const int rc = bindAt(i + 1, values[i], true); rc != SQLITE_OK)
            return rc;
    return SQLITE_OK;
}

int BoundStatement::bindAt(int i, const QVariant &v, bool keep)
{
    const Db::BoundValue b = Db::boundValue(v);
    switch (b.kind) {
    case Db::BoundValue::Kind::Null:
        return sqlite3_bind_null(m_st, i);
    case Db::BoundValue::Kind::Integer:
        return sqlite3_bind_int64(m_st, i, b.integer);
    case Db::BoundValue::Kind::Real:
        return sqlite3_bind_double(m_st, i, b.real);
    case Db::BoundValue::Kind::Blob:
        return sqlite3_bind_blob(m_st, i, b.blob.constData(), int(b.blob.size()), SQLITE_TRANSIENT);
    case Db::BoundValue::Kind::Text:
        return bindText(i, b.text, keep);
    }
    return SQLITE_MISUSE;
}

int BoundStatement::bindText(int i, const QString &t, bool keep)
{
    // The driver gives the engine UTF-16, of which the engine makes the file's UTF-8 itself, slower
    // than Qt does. What it makes of a lone surrogate, or of a byte-order mark at the start, which
    // it drops, Qt would not make: such texts, every text for a file in UTF-16 and a text not kept
    // here go to the engine as the driver gives them.
    const char16_t *u = reinterpret_cast<const char16_t *>(t.utf16());
    if (!m_utf8 || !keep || (!t.isEmpty() && (u[0] == 0xfeff || u[0] == 0xfffe)) ||
        std::any_of(u, u + t.size(), [](char16_t c) { return QChar::isSurrogate(c); }))
        return sqlite3_bind_text16(m_st, i, u, int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    // The statement reads the text where it is kept here, until the next binding: the engine
    // makes no copy of its own. Given as ending at its zero, it is a text the engine need not end
    // with a zero again each time a function (a CHECK's length()) reads it; a text with a zero
    // inside goes with its length.
    m_texts << t.toUtf8();
    const QByteArray &b = m_texts.last();
    const bool zeroInside = std::memchr(b.constData(), 0, size_t(b.size())) != nullptr;
    return sqlite3_bind_text(m_st, i, b.constData(), zeroInside ? int(b.size()) : -1, SQLITE_STATIC);
}

int BoundStatement::step()
{
    return sqlite3_step(m_st);
}

void BoundStatement::reset()
{
    sqlite3_reset(m_st);
}

void BoundStatement::clear()
{
    sqlite3_reset(m_st);
    // The texts bound last are no longer the statement's before they are freed.
    sqlite3_clear_bindings(m_st);
    m_texts.clear();
}
