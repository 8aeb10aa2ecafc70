#include "platform/sqlcursor.h"

#include "platform/db.h"
#include "platform/numberederror.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

#include <sqlite3.h>

namespace {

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

// A text of the current row as the driver reads it, from SQLite's UTF-16. Read from a file of
// UTF-8, Qt reads its bytes as SQLite gives them as UTF-16, without SQLite's translation, but for
// a byte-order mark at the start, which Qt drops, and for what either reads as U+FFFD, U+FFFE or
// U+FFFF (a byte sequence that is no UTF-8), where they differ.
QString textAsDriver(sqlite3_stmt *st, int c, bool utf8)
{
    if (utf8) {
        const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        const QByteArrayView b = t ? QByteArrayView(t, sqlite3_column_bytes(st, c)) : QByteArrayView();
        if (!b.startsWith("\xEF\xBB\xBF")) {
            QString s = QString::fromUtf8(b);
            if (std::none_of(s.cbegin(), s.cend(), [](QChar ch) { return ch.unicode() >= 0xfffd; }))
                return s;
        }
    }
    return QString(static_cast<const QChar *>(sqlite3_column_text16(st, c)),
                   sqlite3_column_bytes16(st, c) / qsizetype(sizeof(QChar)));
}

} // namespace

SqlCursor::SqlCursor(const QSqlDatabase &db, const QString &sql) : m_db(Db::rawHandle(db))
{
    const QByteArray u = sql.toUtf8();
    if (!m_db)
        throw NumberedError(SQLITE_MISUSE, QStringLiteral("no database"));
    pruefen(sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &m_st, nullptr));
    m_utf8 = fileIsUtf8(m_db);
    m_run.attach(m_st, m_utf8);
}

SqlCursor::~SqlCursor()
{
    sqlite3_finalize(m_st);
}

void SqlCursor::bind(int i, const QString &s)
{
    pruefen(m_run.bind(i, QVariant(s.isNull() ? QStringLiteral("") : s)));
}

bool SqlCursor::bindsNull(const QVariant &v)
{
    return Db::boundValue(v).kind == Db::BoundValue::Kind::Null;
}

void SqlCursor::bind(const QVariantList &werte)
{
    pruefen(m_run.bind(werte));
}

bool SqlCursor::fileIsUtf8(sqlite3 *db)
{
    bool utf8 = false;
    sqlite3_stmt *kodierung = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &kodierung, nullptr) == SQLITE_OK &&
        sqlite3_step(kodierung) == SQLITE_ROW)
        utf8 = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(kodierung, 0)), "UTF-8") == 0;
    sqlite3_finalize(kodierung);
    return utf8;
}

int SqlCursor::execute(const QVariantList &werte)
{
    bind(werte);
    const int rc = m_run.step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const NumberedError e(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
        m_run.reset();
        throw e;
    }
    m_run.reset();
    return sqlite3_changes(m_db);
}

bool SqlCursor::next()
{
    const int rc = m_run.step();
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        const NumberedError e(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
        m_run.reset();
        throw e;
    }
    // A statement read to its end holds nothing of the database until it is run again.
    m_run.reset();
    return false;
}

QVariantList SqlCursor::werte() const
{
    const int n = sqlite3_column_count(m_st);
    QVariantList zeile;
    zeile.reserve(n);
    for (int i = 0; i < n; ++i)
        zeile << readLikeDriver(m_st, i, QSql::HighPrecision, [&] { return textAsDriver(m_st, i, m_utf8); });
    return zeile;
}

QVariant SqlCursor::readAsDriver(sqlite3_stmt *st, int i, QSql::NumericalPrecisionPolicy genauigkeit, bool utf8)
{
    return readLikeDriver(st, i, genauigkeit, [&] { return textAsDriver(st, i, utf8); });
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
