/*
 * Reads and updates one row of Einstellungen, the one with the lowest rowid, and both functions
 * pick it the same way, so a write lands where a read looked. Column lists and assignments enter
 * the SQL as plain text, while the values are bound. A missing row is reported as an error, just
 * like a failed statement.
 */
#include "common/einstellungszeile.h"

#include "common/betrieb.h"
#include "platform/db.h"
#include "platform/numberederror.h"

#include <QSqlQuery>

namespace {

DbError keineZeile()
{
    return DbError::make(DbError::Kind::Other, Fehlernummer::KeinAktuellerDatensatz,
                         QStringLiteral("Kein aktueller Datensatz."));
}

} // namespace

namespace Einstellungszeile {

DbError lesen(QSqlQuery &q, const QString &spalten)
{
    q = QSqlQuery(Betrieb::datenbank());
    DbError f = Db::query(q, QStringLiteral("SELECT %1 FROM Einstellungen ORDER BY rowid LIMIT 1").arg(spalten));
    if (!f && !q.next())
        f = keineZeile();
    return f;
}

DbError schreiben(const QString &zuweisungen, const QVariantList &werte)
{
    QSqlQuery q(Betrieb::datenbank());
    DbError f = Db::query(q,
                          QStringLiteral("UPDATE Einstellungen SET %1 "
                                         "WHERE rowid = (SELECT rowid FROM Einstellungen ORDER BY rowid LIMIT 1)")
                              .arg(zuweisungen),
                          werte);
    // On an empty table the subselect yields null, so the update succeeds without touching a row.
    if (!f && q.numRowsAffected() != 1)
        f = keineZeile();
    return f;
}

} // namespace Einstellungszeile
