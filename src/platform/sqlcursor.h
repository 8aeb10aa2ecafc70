#pragma once

#include "platform/currency.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// A forward-only read straight from SQLite, for the reads of many rows where wrapping every value
// in a variant would cost more than the query. Values read as the plant's columns hold them.
// Failures throw NumberedError with SQLite's code and message.
class SqlCursor
{
public:
    SqlCursor(const QSqlDatabase &db, const QString &sql);
    ~SqlCursor();
    SqlCursor(const SqlCursor &) = delete;
    SqlCursor &operator=(const SqlCursor &) = delete;

    // Parameters count from 1.
    void binden(int i, const QString &s);
    bool next();

    bool leer(int c) const;
    std::optional<qint64> ganz(int c) const;
    // A Currency column holds the scaled integer; anything else is read as the type reads it.
    std::optional<Currency> betrag(int c) const;
    QByteArrayView roh(int c) const;
    QString text(int c) const { return QString::fromUtf8(roh(c)); }

private:
    void pruefen(int rc) const;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
};
