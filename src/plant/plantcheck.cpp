#include "plantcheck.h"

#include "platform/db.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace PlantCheck {

bool damaged(const DbError &e)
{
    return e.kind == DbError::Kind::NotADatabase || (e.code & 0xff) == SQLITE_CORRUPT;
}

DbError soundPlant(const QSqlDatabase &db, const QString &path)
{
    QSqlQuery q(db);
    for (const QString &tabelle : {QStringLiteral("Betrieb2"), QStringLiteral("Betrieb1")}) {
        if (DbError e = Db::query(q,
                                  QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? "
                                                 "COLLATE NOCASE"),
                                  {tabelle}))
            return e;
        // Without Betrieb2, which holds its structure version, a file is no plant; a plant without
        // Betrieb1 is the opening's error of reading its settings.
        if (!q.next()) {
            if (tabelle == u"Betrieb1")
                continue;
            return DbError::make(DbError::Kind::NotADatabase, SQLITE_NOTADB,
                                 QStringLiteral("Die Datei „%1“ ist kein Betrieb: die Tabelle %2 fehlt")
                                     .arg(QDir::toNativeSeparators(path), tabelle));
        }
        // The first row is what the opening reads; a damaged page under it is found here.
        if (DbError e = Db::query(q, QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(tabelle)))
            return e;
        q.next();
        if (DbError e = DbError::fromQt(q.lastError()))
            return e;
    }
    // Every page must read: a damaged data page or index would otherwise open without a word and
    // fail every later save, and the upgrade chain rewrites tables all over the file.
    DbError e;
    if ((e = Db::query(q, QStringLiteral("PRAGMA quick_check(1)"))))
        return e;
    if (!q.next() || q.value(0).toString() != u"ok")
        return DbError::make(DbError::Kind::Other, SQLITE_CORRUPT,
                             QStringLiteral("Die Datei „%1“ ist beschädigt: %2")
                                 .arg(QDir::toNativeSeparators(path), q.value(0).toString()));
    return {};
}

} // namespace PlantCheck
