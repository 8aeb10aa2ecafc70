#include "stammauswahl.h"

#include "masterrows.h"

#include "platform/db.h"
#include "platform/numberederror.h"
#include "platform/sqlcursor.h"

#include <QSqlQuery>

#include <algorithm>
#include <string_view>
#include <vector>

namespace Stammauswahl {

QList<Eintrag> verwendeteZeilen(const QSqlDatabase &db, const QString &katalog, const QString &nameColumnName,
                                const QString &ordnung, const QString &master, const QString &referenz, bool jedeZeile,
                                int limit)
{
    return masterRowsUsedBy(db, katalog, nameColumnName, ordnung, master, referenz, {}, {},
                            jedeZeile ? KeyScan::EveryRow : KeyScan::PickedRows, limit);
}

Texte verwendeteTexte(const QSqlDatabase &db, const QString &master, const QString &spalte)
{
    // The texts DISTINCT TRIM(...) ORDER BY gave, without passing every active row through a
    // temporary tree: the stored values come through the index of the active mark and the
    // column, and are trimmed of blanks, told apart and ordered here. TRIM gives a text without a
    // collation of its own, whatever the value's storage class: the texts are told apart and
    // ordered by their bytes, once all are read. They are gathered in one buffer, not one
    // allocation each.
    Texte t;
    try {
        SqlCursor c(db, QStringLiteral("SELECT %2 FROM %1 WHERE aktiv = 1")
                            .arg(Db::quotedName(master), Db::quotedName(spalte)));
        while (c.next()) {
            if (c.leer(0))
                continue;
            const QByteArrayView roh = c.rawAt(0);
            qsizetype von = 0, bis = roh.size();
            while (von < bis && roh[von] == ' ')
                ++von;
            while (bis > von && roh[bis - 1] == ' ')
                --bis;
            if (bis == von)
                continue;
            const QByteArrayView wert = roh.sliced(von, bis - von);
            // The index gives equal values one after another: each is kept once.
            if (!t.m_stellen.empty()) {
                const auto [vorher, laenge] = t.m_stellen.back();
                if (wert == QByteArrayView(t.m_bytes.constData() + vorher, laenge))
                    continue;
            }
            t.m_stellen.emplace_back(t.m_bytes.size(), wert.size());
            t.m_bytes.append(wert);
        }
    } catch (const NumberedError &e) {
        throw DbError::fromSqlite(e.number(), e.description());
    }
    // The index orders by the collation that folds case and accents: texts such as postcodes come
    // in the order of their bytes already and need no sort.
    const char *basis = t.m_bytes.constData();
    const auto sicht = [basis](const std::pair<qsizetype, qsizetype> &s) {
        return std::string_view(basis + s.first, size_t(s.second));
    };
    const auto kleiner = [&sicht](const auto &a, const auto &b) { return sicht(a) < sicht(b); };
    if (!std::is_sorted(t.m_stellen.begin(), t.m_stellen.end(), kleiner))
        std::sort(t.m_stellen.begin(), t.m_stellen.end(), kleiner);
    t.m_stellen.erase(std::unique(t.m_stellen.begin(), t.m_stellen.end(),
                                  [&sicht](const auto &a, const auto &b) { return sicht(a) == sicht(b); }),
                      t.m_stellen.end());
    return t;
}

QStringList Texte::erste(qsizetype anzahl) const
{
    const qsizetype n = anzahl < 0 ? size() : std::min(anzahl, size());
    QStringList out;
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out << QString::fromUtf8(m_bytes.constData() + m_stellen[size_t(i)].first, m_stellen[size_t(i)].second);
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
