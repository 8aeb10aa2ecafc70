#include "platform/sqlcursor.h"

#include "platform/db.h"
#include "platform/numberederror.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

#include <sqlite3.h>

namespace {

// A value bound as the database driver binds it; `text` binds a text.
template <class Text> int bindLikeDriver(sqlite3_stmt *st, int i, const QVariant &v, const Text &text)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return bindLikeDriver(st, i, v.value<Currency>().toSql(), text);
    if (SqlCursor::bindsNull(v))
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray *b = static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime:
        return v.toDateTime().isNull() ? sqlite3_bind_null(st, i) : text(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return v.toTime().isNull() ? sqlite3_bind_null(st, i) : text(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QDate:
        return v.toDate().isNull() ? sqlite3_bind_null(st, i) : text(v.toString());
    case QMetaType::QString:
        return text(*static_cast<const QString *>(v.constData()));
    default: {
        // The driver binds any other value that is not null as its text, and one that has none
        // (a list) as the empty text.
        const QString t = v.toString();
        return text(t.isNull() ? QStringLiteral("") : t);
    }
    }
}

// A column of the current row as the database driver reads it; `text` reads a text.
template <class Text>
QVariant readLikeDriver(sqlite3_stmt *st, int i, QSql::NumericalPrecisionPolicy genauigkeit, const Text &text)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        if (genauigkeit == QSql::LowPrecisionInt32)
            return QVariant(sqlite3_column_int(st, i));
        if (genauigkeit == QSql::LowPrecisionInt64)
            return QVariant(qint64(sqlite3_column_int64(st, i)));
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: {
        // Copied, a Null is cheaper than made anew, and most columns of a wide row are Null.
        static const QVariant nullText{QMetaType::fromType<QString>()};
        return nullText;
    }
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant(text());
    }
}

} // namespace

SqlCursor::SqlCursor(const QSqlDatabase &db, const QString &sql) : m_db(Db::rawHandle(db))
{
    const QByteArray u = sql.toUtf8();
    if (!m_db)
        throw NumberedError(SQLITE_MISUSE, QStringLiteral("no database"));
    pruefen(sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &m_st, nullptr));
    sqlite3_stmt *kodierung = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA encoding", -1, &kodierung, nullptr) == SQLITE_OK &&
        sqlite3_step(kodierung) == SQLITE_ROW)
        m_utf8 = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(kodierung, 0)), "UTF-8") == 0;
    sqlite3_finalize(kodierung);
}

SqlCursor::~SqlCursor()
{
    sqlite3_finalize(m_st);
}

void SqlCursor::bind(int i, const QString &s)
{
    pruefen(sqlite3_bind_text(m_st, i, s.toUtf8().constData(), -1, SQLITE_TRANSIENT));
}

bool SqlCursor::bindsNull(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return static_cast<const QString *>(v.constData())->isNull();
    if (v.typeId() == QMetaType::QByteArray)
        return static_cast<const QByteArray *>(v.constData())->isNull();
    return false;
}

void SqlCursor::bind(const QVariantList &werte)
{
    sqlite3_reset(m_st);
    // The texts bound last are no longer the statement's before they are freed.
    sqlite3_clear_bindings(m_st);
    m_texte.clear();
    for (int i = 0; i < werte.size(); ++i)
        pruefen(bindVariant(i + 1, werte[i]));
}

int SqlCursor::bindText(int i, const QString &t)
{
    // SQLite makes the file's UTF-8 of UTF-16 itself, slower than Qt does. What it makes of a
    // lone surrogate, or of a byte-order mark at the start, which it drops, Qt would not make:
    // such texts, and every text for a file in UTF-16, go to SQLite as they are.
    const char16_t *u = reinterpret_cast<const char16_t *>(t.utf16());
    if (!m_utf8 || (!t.isEmpty() && (u[0] == 0xfeff || u[0] == 0xfffe)) ||
        std::any_of(u, u + t.size(), [](char16_t c) { return QChar::isSurrogate(c); }))
        return sqlite3_bind_text16(m_st, i, u, int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    // The statement reads the text where the cursor keeps it, until the next binding: SQLite
    // makes no copy of its own. Given as ending at its zero, it is a text SQLite need not end
    // with a zero again each time a function (a CHECK's length()) reads it; a text with a zero
    // inside goes with its length.
    m_texte << t.toUtf8();
    const QByteArray &b = m_texte.last();
    const bool nullInnen = std::memchr(b.constData(), 0, size_t(b.size())) != nullptr;
    return sqlite3_bind_text(m_st, i, b.constData(), nullInnen ? int(b.size()) : -1, SQLITE_STATIC);
}

QString SqlCursor::textLesen(int c) const
{
    // The reverse: Qt reads the file's UTF-8 as SQLite would give it as UTF-16, but for a
    // byte-order mark at the start, which Qt drops, and for what either reads as U+FFFD,
    // U+FFFE or U+FFFF (a byte sequence that is no UTF-8), where they differ.
    if (m_utf8) {
        const QByteArrayView b = rawAt(c);
        if (!b.startsWith("\xEF\xBB\xBF")) {
            QString s = QString::fromUtf8(b);
            if (std::none_of(s.cbegin(), s.cend(), [](QChar ch) { return ch.unicode() >= 0xfffd; }))
                return s;
        }
    }
    return QString(static_cast<const QChar *>(sqlite3_column_text16(m_st, c)),
                   sqlite3_column_bytes16(m_st, c) / qsizetype(sizeof(QChar)));
}

int SqlCursor::bindVariant(int i, const QVariant &v)
{
    return bindLikeDriver(m_st, i, v, [&](const QString &t) { return bindText(i, t); });
}

int SqlCursor::bindAsDriver(sqlite3_stmt *st, int i, const QVariant &v)
{
    return bindLikeDriver(st, i, v, [&](const QString &t) {
        return sqlite3_bind_text16(st, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    });
}

int SqlCursor::execute(const QVariantList &werte)
{
    bind(werte);
    const int rc = sqlite3_step(m_st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const NumberedError e(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_reset(m_st);
        throw e;
    }
    sqlite3_reset(m_st);
    return sqlite3_changes(m_db);
}

bool SqlCursor::next()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        const NumberedError e(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_reset(m_st);
        throw e;
    }
    // A statement read to its end holds nothing of the database until it is run again.
    sqlite3_reset(m_st);
    return false;
}

QVariantList SqlCursor::werte() const
{
    const int n = sqlite3_column_count(m_st);
    QVariantList zeile;
    zeile.reserve(n);
    for (int i = 0; i < n; ++i)
        zeile << readLikeDriver(m_st, i, QSql::HighPrecision, [&] { return textLesen(i); });
    return zeile;
}

QVariant SqlCursor::readAsDriver(sqlite3_stmt *st, int i, QSql::NumericalPrecisionPolicy genauigkeit)
{
    return readLikeDriver(st, i, genauigkeit, [&] {
        return QString(static_cast<const QChar *>(sqlite3_column_text16(st, i)),
                       sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar)));
    });
}

QStringList SqlCursor::columnNames() const
{
    QStringList namen;
    for (int i = 0; i < sqlite3_column_count(m_st); ++i)
        namen << QString::fromUtf8(sqlite3_column_name(m_st, i));
    return namen;
}

bool SqlCursor::leer(int c) const
{
    return sqlite3_column_type(m_st, c) == SQLITE_NULL;
}

std::optional<qint64> SqlCursor::integerAt(int c) const
{
    if (leer(c))
        return std::nullopt;
    return sqlite3_column_int64(m_st, c);
}

std::optional<Currency> SqlCursor::betrag(int c) const
{
    switch (sqlite3_column_type(m_st, c)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return Currency::fromRaw(sqlite3_column_int64(m_st, c));
    case SQLITE_FLOAT:
        return Currency::fromSql(sqlite3_column_double(m_st, c));
    default:
        return Currency::fromSql(text(c));
    }
}

QByteArrayView SqlCursor::rawAt(int c) const
{
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
    return t ? QByteArrayView(t, sqlite3_column_bytes(m_st, c)) : QByteArrayView();
}

void SqlCursor::pruefen(int rc) const
{
    if (rc != SQLITE_OK)
        throw NumberedError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}
