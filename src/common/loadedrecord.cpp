/*
 * Remembers a record's rows as loaded and reads them again later to find out whether they were
 * changed or deleted meanwhile. `take` must run first; `ensureUnchanged` then compares a fresh
 * reading with what it stored. Both read through `rowsOf`, so the two readings use the same
 * statement and row order. Conflicts and database failures alike are thrown as `DbError`.
 */
#include "loadedrecord.h"

#include "sqlidentifier.h"

#include "platform/db.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace SaveConflict {

DbError changed(const QString &wo)
{
    return DbError::make(DbError::Kind::Other, ChangedCode,
                         QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz geändert (%1); "
                                        "es wurde nichts gespeichert.")
                             .arg(wo));
}

DbError deleted(const QString &wo)
{
    return DbError::make(
        DbError::Kind::Other, DeletedCode,
        QStringLiteral("Der Datensatz wurde inzwischen gelöscht (%1); es wurde nichts gespeichert.").arg(wo));
}

} // namespace SaveConflict

void LoadedRecord::take(const QSqlDatabase &db, const QList<Part> &parts, qint64 key)
{
    // The rows go into locals and are stored only after every part was read, so a throwing read
    // leaves no half-filled record. The key is set earlier because `rowsOf` binds `m_key`.
    clear();
    m_key = key;
    QList<Rows> rows;
    QHash<QString, int> spalten;
    // `rows` is still empty while the first part is read, so only that part fills the column map.
    for (const Part &p : parts)
        rows.append(rowsOf(db, p, rows.isEmpty() ? &spalten : nullptr));
    m_parts = parts;
    m_rows = std::move(rows);
    m_ownColumns = std::move(spalten);
}

QVariant LoadedRecord::ownValue(const QString &column) const
{
    const auto i = m_ownColumns.constFind(column.toLower());
    if (i == m_ownColumns.cend() || m_rows.isEmpty() || m_rows[0].isEmpty())
        return {};
    return m_rows[0][0].value(*i);
}

void LoadedRecord::clear()
{
    m_parts.clear();
    m_rows.clear();
    m_ownColumns.clear();
    m_key = 0;
}

LoadedRecord::Rows LoadedRecord::rowsOf(const QSqlDatabase &db, const Part &part, QHash<QString, int> *spalten) const
{
    QString sql;
    // The key is bound once, so a `keysOf` subquery must hold exactly one placeholder.
    const QString bedingung = part.wholeTable         ? QStringLiteral("1")
                              : part.keysOf.isEmpty() ? QStringLiteral("%2 = ?")
                                                      : QStringLiteral("%2 in (") + part.keysOf + u')';
    if (part.sumFields.isEmpty()) {
        QStringList namen;
        for (const QString &c : part.columns)
            namen << quoted(c);
        // Ordered by the row id, so that the same rows read again come in the same order.
        sql = QStringLiteral("select ") + (namen.isEmpty() ? QStringLiteral("*") : namen.join(u',')) +
              QStringLiteral(" from %1 where ") + bedingung + QStringLiteral(" order by rowid");
    } else {
        // The row id total catches an exchange the count misses: row 5 replaced by row 9 keeps the
        // count at 1 but moves the total from 5 to 9. Such a part gives one row even when nothing
        // matches.
        QStringList werte{QStringLiteral("count(*)"), QStringLiteral("total(rowid)")};
        for (const QString &s : part.sumFields)
            werte << QStringLiteral("total(%1)").arg(quoted(s));
        sql = QStringLiteral("select ") + werte.join(QStringLiteral(", ")) + QStringLiteral(" from %1 where ") +
              bedingung;
    }
    sql = part.wholeTable ? sql.arg(quoted(part.table)) : sql.arg(quoted(part.table), quoted(part.keyColumn));
    // The same rows are read on loading, before the save and after it: the statement is kept.
    Rows rows;
    DbError gelesen;
    if (const DbError e =
            Db::queryKept(db, sql, part.wholeTable ? QVariantList() : QVariantList{m_key}, [&](QSqlQuery &q) {
                if (spalten && part.sumFields.isEmpty()) {
                    const QSqlRecord r = q.record();
                    for (int i = 0; i < r.count(); ++i)
                        spalten->insert(r.fieldName(i).toLower(), i);
                }
                gelesen = Db::readRows(q, [&rows](QVector<QVariant> &&zeile) {
                    rows.append(std::move(zeile));
                    return true;
                });
            }))
        throw e;
    // A failure midway must throw too, or a shortened list would pass for the whole part.
    if (gelesen)
        throw gelesen;
    return rows;
}

QString LoadedRecord::where() const
{
    return QStringLiteral("%1 %2").arg(m_parts.value(0).table).arg(m_key);
}

void LoadedRecord::ensureUnchanged(const QSqlDatabase &db) const
{
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const Rows jetzt = rowsOf(db, m_parts[i]);
        // Tested before the comparison, or a deleted record would be reported as changed. It needs
        // a first part that reads plain rows, since sums never come back empty.
        if (i == 0 && jetzt.isEmpty())
            throw SaveConflict::deleted(where());
        if (jetzt != m_rows[i])
            throw SaveConflict::changed(where());
    }
}

// The document's own row must stay first: `ensureUnchanged` takes its absence for a deletion, and
// `ownValue` reads from it.
QList<LoadedRecord::Part> documentParts()
{
    return {{QStringLiteral("Vorgänge"), QStringLiteral("Lnummer")},
            {QStringLiteral("Bewegungen"),
             QStringLiteral("Vorgang"),
             {QStringLiteral("position"), QStringLiteral("laufnummer"), QStringLiteral("artikel"),
              QStringLiteral("lagerstelle"), QStringLiteral("ustsatz"), QStringLiteral("Einheit"),
              QStringLiteral("Anzahl"), QStringLiteral("mengesoll"), QStringLiteral("mengeist"),
              QStringLiteral("preis"), QStringLiteral("wert"), QStringLiteral("TM")}}};
}
