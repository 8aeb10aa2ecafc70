#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QSqlQuery;
struct sqlite3_stmt;

namespace Db {

// A value as the engine is given it: one of its five kinds. Every statement of the program is
// bound through `boundValue`, whether the database driver binds it or the engine is stepped
// directly, so that a value is stored alike whichever way runs the statement.
struct BoundValue
{
    enum class Kind : quint8 { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QString text;    // Text: never a null text
    QByteArray blob; // Blob: never a null array
    // The value handed to the driver, which it binds as just this: an invalid value, a qint64, a
    // double, a text or bytes.
    QVariant forDriver() const;
};

// `v` as the database driver binds it: Null for an invalid or null value (a null text, null
// bytes, a null date, time, date and time or uuid), integers (booleans as 0 and 1) and doubles as
// they are, an amount as stored (its scaled integer), bytes as a blob, a date and time and a time
// as the driver writes them (with milliseconds), and anything else as its text: the empty text for
// a value that has none, such as a list.
BoundValue boundValue(const QVariant &v);

// Binds `v` at place `i` (from 0) of a prepared query of the driver.
void bindValue(QSqlQuery &q, int i, const QVariant &v);
// Adds `v` as the query's next bound value.
void addBindValue(QSqlQuery &q, const QVariant &v);

} // namespace Db

// A statement of the engine run with bound values, stepped on the engine itself. It does not own
// the statement: the cursor, a statement kept by a connection and a reader's statement each run
// through one. Parameters count from 1.
class BoundStatement
{
public:
    // `utf8File`: the file's texts are UTF-8, so that texts may go to the engine as Qt makes their
    // UTF-8 (faster than the engine's own conversion) where both make the same bytes.
    explicit BoundStatement(sqlite3_stmt *st = nullptr, bool utf8File = false) : m_st(st), m_utf8(utf8File) {}
    BoundStatement(const BoundStatement &) = delete;
    BoundStatement &operator=(const BoundStatement &) = delete;

    sqlite3_stmt *handle() const { return m_st; }
    // Runs `st` from now on.
    void attach(sqlite3_stmt *st, bool utf8File)
    {
        m_st = st;
        m_utf8 = utf8File;
    }
    // From the start again with `values` bound from the first parameter on, any after them Null.
    // Returns the engine's code of the first failing binding.
    int bind(const QVariantList &values);
    // Binds `v` at parameter `i` in place of the value it had.
    int bind(int i, const QVariant &v) { return bindAt(i, v, false); }
    // A row (SQLITE_ROW), the end (SQLITE_DONE) or the error's code.
    int step();
    // Ready to run again; the values stay bound.
    void reset();
    // Ready to run again, holding none of the values.
    void clear();

private:
    // `keep`: the text is kept here until the next binding of all values, the engine making no copy.
    int bindAt(int i, const QVariant &v, bool keep);
    int bindText(int i, const QString &t, bool keep);
    sqlite3_stmt *m_st = nullptr;
    bool m_utf8 = false;
    QList<QByteArray> m_texts; // the texts bound last, which the statement reads where they are
};
