#include "platform/sqlcursor.h"

#include "platform/db.h"
#include "platform/numberederror.h"

#include <sqlite3.h>

SqlCursor::SqlCursor(const QSqlDatabase &db, const QString &sql) : m_db(Db::rawHandle(db))
{
    const QByteArray u = sql.toUtf8();
    if (!m_db)
        throw NumberedError(SQLITE_MISUSE, QStringLiteral("no database"));
    pruefen(sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &m_st, nullptr));
}

SqlCursor::~SqlCursor()
{
    sqlite3_finalize(m_st);
}

void SqlCursor::binden(int i, const QString &s)
{
    pruefen(sqlite3_bind_text(m_st, i, s.toUtf8().constData(), -1, SQLITE_TRANSIENT));
}

bool SqlCursor::next()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        pruefen(rc);
    return false;
}

bool SqlCursor::leer(int c) const
{
    return sqlite3_column_type(m_st, c) == SQLITE_NULL;
}

std::optional<qint64> SqlCursor::ganz(int c) const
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

QByteArrayView SqlCursor::roh(int c) const
{
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(m_st, c));
    return t ? QByteArrayView(t, sqlite3_column_bytes(m_st, c)) : QByteArrayView();
}

void SqlCursor::pruefen(int rc) const
{
    if (rc != SQLITE_OK)
        throw NumberedError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}
