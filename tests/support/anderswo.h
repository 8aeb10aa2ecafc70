#pragma once

// Another workstation beside a window test: a second connection to the open plant's file, the
// stored rows a refused save must leave as they were, and the activity log's notes.
#include "support/testenvironment.h"

#include "common/plantdb.h"
#include "platform/db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

namespace Anderswo {

// The other workstation's connection: runs each statement with the values given and closes.
inline void ausfuehren(const QStringList &sqls, const QVariantList &werte = {})
{
    const QString name = QStringLiteral("anderswo");
    if (const DbError e = Db::openExisting(PlantDb::pfad(), name))
        qFatal("%s", qPrintable(e.text));
    for (const QString &sql : sqls)
        if (const DbError e = Db::exec(Db::connection(name), sql, werte))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
    Db::close(name);
}

// The other workstation's connection, open while it lives: a store handed it saves as that
// workstation does, beside the program's own plant connection.
class Verbindung
{
public:
    Verbindung()
    {
        if (const DbError e = Db::openExisting(PlantDb::pfad(), Name))
            qFatal("%s", qPrintable(e.text));
    }
    ~Verbindung() { Db::close(Name); }
    Verbindung(const Verbindung &) = delete;
    Verbindung &operator=(const Verbindung &) = delete;
    QSqlDatabase db() const { return Db::connection(Name); }

private:
    static inline const QString Name = QStringLiteral("zweiter Arbeitsplatz");
};

// Every row of a query on the plant, each column as text.
inline QStringList zeilen(const QString &sql, const QVariantList &werte = {})
{
    QStringList out;
    QSqlQuery q(PlantDb::plantDatabase());
    Db::query(q, sql, werte);
    while (q.next()) {
        QStringList z;
        for (int i = 0; i < q.record().count(); ++i)
            z << q.value(i).toString();
        out << z.join(u'|');
    }
    return out;
}

// A document's head and positions as stored.
inline QStringList belegZeilen(qint64 lnummer)
{
    return zeilen(QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {lnummer}) +
           zeilen(QStringLiteral("select * from Bewegungen where Vorgang = ? order by rowid"), {lnummer});
}

inline bool protokolliert(const QString &teil)
{
    const QStringList log = TestEnvironment::activityLog();
    return std::any_of(log.cbegin(), log.cend(), [&](const QString &z) { return z.contains(teil); });
}

inline const QString Geaendert =
    QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert.");
inline const QString Geloescht = QStringLiteral("Der Datensatz wurde inzwischen gelöscht.");

} // namespace Anderswo
