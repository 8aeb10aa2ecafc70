/*
 * Counts through SQLite's statement trace, which calls back into the object as statements start on
 * the plant's connection.
 */
#pragma once

#include "common/plantdb.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <functional>

// The statements the plant's connection starts while it lives that `zaehlt` counts.
struct Anweisungen
{
    explicit Anweisungen(std::function<bool(const char *)> zaehlt)
        : handle(*static_cast<sqlite3 *const *>(PlantDb::plantDatabase().driver()->handle().constData())),
          zaehlt(std::move(zaehlt))
    {
        // A connection holds one trace callback, so a second object replaces this one; `this` is
        // registered, so the object must stay where it is.
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &gestartet, this);
    }
    ~Anweisungen() { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }
    static int gestartet(unsigned, void *selbst, void *anweisung, void *)
    {
        auto *a = static_cast<Anweisungen *>(selbst);
        // The text as prepared, placeholders unfilled; a trigger starting reports its outer
        // statement again.
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(anweisung));
        if (sql && a->zaehlt(sql))
            ++a->gelesen;
        return 0;
    }
    sqlite3 *handle;
    std::function<bool(const char *)> zaehlt;
    int gelesen = 0;
};
