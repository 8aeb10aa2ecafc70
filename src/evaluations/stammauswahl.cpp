#include "stammauswahl.h"

#include "masterrows.h"

#include "platform/db.h"
#include "platform/numberederror.h"
#include "platform/sqlcursor.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace Stammauswahl {

QList<Eintrag> verwendeteZeilen(const QSqlDatabase &db, const QString &katalog, const QString &nameColumnName,
                                const QString &ordnung, const QString &master, const QString &referenz, bool jedeZeile,
                                int limit)
{
    return masterRowsUsedBy(db, katalog, nameColumnName, ordnung, master, referenz, {}, {},
                            jedeZeile ? KeyScan::EveryRow : KeyScan::PickedRows, limit);
}

QStringList verwendeteTexte(const QSqlDatabase &db, const QString &master, const QString &spalte)
{
    // The texts DISTINCT TRIM(...) ORDER BY gave, without passing every active row through a
    // temporary tree: the stored values come through the index of the active mark and the
    // column, and are trimmed of blanks, told apart and ordered here. TRIM gives a text without a
    // collation of its own, whatever the value's storage class: the texts are told apart and
    // ordered by their bytes, once all are read.
    std::vector<QByteArray> werte;
    try {
        SqlCursor c(db, QStringLiteral("SELECT %2 FROM %1 WHERE aktiv = 1")
                            .arg(Db::quotedName(master), Db::quotedName(spalte)));
        // The index gives equal values one after another: each is trimmed once.
        QByteArray vorher;
        bool gelesen = false;
        while (c.next()) {
            if (c.leer(0))
                continue;
            const QByteArrayView roh = c.rawAt(0);
            if (gelesen && roh == QByteArrayView(vorher))
                continue;
            gelesen = true;
            vorher = roh.toByteArray();
            qsizetype von = 0, bis = roh.size();
            while (von < bis && roh[von] == ' ')
                ++von;
            while (bis > von && roh[bis - 1] == ' ')
                --bis;
            if (bis > von)
                werte.push_back(vorher.mid(von, bis - von));
        }
    } catch (const NumberedError &e) {
        throw DbError::fromSqlite(e.number(), e.description());
    }
    std::sort(werte.begin(), werte.end());
    werte.erase(std::unique(werte.begin(), werte.end()), werte.end());
    QStringList out;
    out.reserve(qsizetype(werte.size()));
    for (const QByteArray &w : werte)
        out << QString::fromUtf8(w);
    return out;
}

DbError uebernehmen(const QSqlDatabase &db, const QString &tabelle, const SqlFilter &auswahl)
{
    TransactionGuard t(db);
    if (t.beginError())
        return t.beginError();
    const QString t_ = Db::quotedName(tabelle);
    if (const DbError e = Db::exec(db, QStringLiteral("UPDATE %1 SET Status = 0").arg(t_)))
        return e;
    if (!auswahl.matchesNothing()) {
        const QString where = auswahl.isEmpty() ? QString() : QStringLiteral(" WHERE ") + auswahl.sql();
        if (const DbError e = Db::exec(db, QStringLiteral("UPDATE %1 SET Status = 1").arg(t_) + where, auswahl.binds()))
            return e;
    }
    return t.commit();
}

DbError markieren(const QSqlDatabase &db, const QString &tabelle, const SqlFilter &liste, int von, int nach)
{
    if (liste.matchesNothing())
        return {};
    SqlFilter f(QStringLiteral("Status = ?"), {von});
    if (!liste.isEmpty())
        f.add(u'(' + liste.sql() + u')', liste.binds());
    return Db::exec(db, QStringLiteral("UPDATE %1 SET Status = ?").arg(Db::quotedName(tabelle)) + f.whereClause(),
                    QVariantList{nach} + f.binds());
}

bool zeileMarkieren(const QSqlDatabase &db, const QString &tabelle, qint64 lnummer, int von, int nach, DbError &fehler)
{
    QSqlQuery q(db);
    fehler = Db::query(
        q, QStringLiteral("UPDATE %1 SET Status = ? WHERE lnummer = ? AND Status = ?").arg(Db::quotedName(tabelle)),
        {nach, lnummer, von});
    return !fehler && q.numRowsAffected() > 0;
}

SqlFilter &beginntMit(SqlFilter &f, const QString &spalte, const QString &getippt)
{
    return f.add(Db::quotedName(spalte) + QStringLiteral(" LIKE ? ESCAPE '\\'"), {Db::jetLikePattern(getippt + u'*')});
}

} // namespace Stammauswahl
