#include "diarymonth.h"

#include "platform/boundstatement.h"
#include "platform/db.h"

#include <QSqlError>
#include <QSqlQuery>

DbError DiaryMonth::read(const QSqlDatabase &db, const QString &monat)
{
    m_artikel.clear();
    // The whole month's text range, "01" to "31" whatever its length, as the stored dates compare.
    const QVariantList monatsgrenzen{monat + QStringLiteral("01"), monat + QStringLiteral("31")};
    const QString fuetterungen = QStringLiteral("Belegeart = 25 AND Richtung = 1 AND Datum >= ? AND Datum <= ?");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Summed by the database: the stored quantities are whole ten-thousandths, so the sums are
    // exact, and a month of many feedings comes back as a few rows per article.
    if (DbError e = Db::query(q,
                              QStringLiteral("SELECT artikel, substr(Datum, 7, 2), sum(mengeist) FROM Bewegungen "
                                             "WHERE ") +
                                  fuetterungen + QStringLiteral(" GROUP BY artikel, substr(Datum, 7, 2)"),
                              monatsgrenzen))
        return e;
    while (q.next()) {
        Artikel &a = m_artikel[q.value(0).toLongLong()];
        bool ok = false;
        const int tag = q.value(1).toString().toInt(&ok);
        if (ok && tag >= 1 && tag <= 31)
            a.tage[tag - 1] += Currency::fromSql(q.value(2));
    }
    // Each article's unit is that of its earliest row of the month.
    QSqlQuery e(db);
    if (!e.prepare(QStringLiteral("SELECT Einheit FROM Bewegungen WHERE artikel = ? AND ") + fuetterungen +
                   QStringLiteral(" ORDER BY Datum, Lnummer LIMIT 1")))
        return DbError::fromQt(e.lastError());
    for (auto it = m_artikel.begin(); it != m_artikel.end(); ++it) {
        Db::bindValue(e, 0, it.key());
        Db::bindValue(e, 1, monatsgrenzen[0]);
        Db::bindValue(e, 2, monatsgrenzen[1]);
        if (!e.exec())
            return DbError::fromQt(e.lastError());
        it->einheit = e.next() ? e.value(0).toLongLong() : 0;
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
