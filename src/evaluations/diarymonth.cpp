#include "diarymonth.h"

#include "platform/db.h"

#include <QSqlQuery>

DbError DiaryMonth::read(const QSqlDatabase &db, const QString &monat)
{
    m_artikel.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The whole month's text range, "01" to "31" whatever its length, as the stored dates compare.
    if (DbError e = Db::query(q,
                              QStringLiteral("SELECT artikel, Datum, Einheit, mengeist FROM Bewegungen WHERE "
                                             "Belegeart = 25 AND Richtung = 1 AND Datum >= ? AND Datum <= ? "
                                             "ORDER BY Datum, Lnummer"),
                              {monat + QStringLiteral("01"), monat + QStringLiteral("31")}))
        return e;
    while (q.next()) {
        const qint64 artikel = q.value(0).toLongLong();
        const QString datum = q.value(1).toString();
        auto it = m_artikel.find(artikel);
        if (it == m_artikel.end()) {
            it = m_artikel.insert(artikel, {});
            it->einheit = q.value(2).toLongLong();
        }
        bool ok = false;
        const int tag = datum.right(2).toInt(&ok);
        if (ok && tag >= 1 && tag <= 31)
            it->tage[tag - 1] += Currency::fromSql(q.value(3));
    }
    return {};
}

QList<qint64> DiaryMonth::artikel() const
{
    return m_artikel.keys();
}

DiaryMonth::Block DiaryMonth::block(qint64 artikel, int block) const
{
    Block b;
    const auto it = m_artikel.constFind(artikel);
    if (it == m_artikel.constEnd())
        return b;
    const int erster = block == 0 ? 1 : 17;
    const int letzter = block == 0 ? 16 : 31;
    for (int tag = erster; tag <= letzter; ++tag) {
        b.mengen[tag - erster] = it->tage[tag - 1];
        b.summe += it->tage[tag - 1];
    }
    return b;
}

qint64 DiaryMonth::einheit(qint64 artikel) const
{
    return m_artikel.value(artikel).einheit;
}
