#pragma once

#include "platform/boundstatement.h"
#include "platform/currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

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

    // Parameters count from 1. A null text is bound as the empty text.
    void bind(int i, const QString &s);
    // From the start again, with `werte` bound from the first parameter on as the database driver
    // binds them (Db::boundValue); any parameters after them NULL.
    void bind(const QVariantList &werte);
    // Runs a statement that writes with `werte`; the rows it changed.
    int execute(const QVariantList &werte);
    bool next();
    // The current row as the driver reads it: integers as qint64, doubles, blobs, texts, NULL as a
    // null text.
    QVariantList werte() const;
    QStringList columnNames() const;
    // Whether the driver binds the value as NULL.
    static bool bindsNull(const QVariant &v);
    // Column `i` of the current row of a statement of the engine as `werte` reads it, a float as
    // the precision policy says, a text as the driver gives it from SQLite's UTF-16; `utf8`: the
    // file's texts are UTF-8 (fileIsUtf8).
    static QVariant readAsDriver(sqlite3_stmt *st, int i, QSql::NumericalPrecisionPolicy genauigkeit, bool utf8);
    // Whether the texts of the file a connection of the engine reads are stored as UTF-8.
    static bool fileIsUtf8(sqlite3 *db);

    bool leer(int c) const;
    std::optional<qint64> integerAt(int c) const;
    // A Currency column holds the scaled integer; anything else is read as the type reads it.
    std::optional<Currency> betrag(int c) const;
    QByteArrayView rawAt(int c) const;
    QString text(int c) const { return QString::fromUtf8(rawAt(c)); }

private:
    void pruefen(int rc) const;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
    bool m_utf8 = false; // the file's texts are UTF-8
    BoundStatement m_run;
};
