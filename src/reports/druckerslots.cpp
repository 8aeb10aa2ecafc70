/*
 * Translates between the printer labels of the settings row, the list a user picks from and the
 * printer slot behind a pick. The list closes the gaps of unnamed slots, so a position has a
 * meaning only together with the same labels and the same `ersteZeile`. Labels and device names
 * are read from the same first settings row, which keeps them in step.
 */
#include "druckerslots.h"

#include "platform/db.h"

#include <QSqlQuery>
#include <QVariant>

namespace Druckerslots {

bool ersteZeile(int formularslot)
{
    return formularslot == 25 || formularslot == 26 ||
           (formularslot >= 1 && formularslot <= 24 && formularslot % 3 == 1);
}

QList<Eintrag> liste(const QStringList &bezeichnungen, bool ersteZeile)
{
    QList<Eintrag> l;
    if (!ersteZeile)
        l.append({QStringLiteral(" "), -1});
    // With labels A and C in slots 0 and 2 on a first line, the entries are "1 A" and "3 C", so
    // position 1 means slot 2. An unnamed slot 0 keeps a placeholder, so the list is never empty.
    for (int k = 0; k < 5; ++k) {
        const QString label = k < bezeichnungen.size() ? bezeichnungen.at(k) : QString();
        if (!label.trimmed().isEmpty())
            l.append({QStringLiteral("%1 %2").arg(k + 1).arg(label), k});
        else if (k == 0)
            l.append({QStringLiteral("kein Drucker vorhanden"), 0});
    }
    return l;
}

DbError bezeichnungen(const QSqlDatabase &db, QStringList *out)
{
    out->clear();
    QSqlQuery q(db);
    if (DbError e = Db::query(q, QStringLiteral("SELECT BezDr1, BezDr2, BezDr3, BezDr4, BezDr5 "
                                                "FROM Einstellungen ORDER BY rowid LIMIT 1")))
        return e;
    const bool zeile = q.next();
    // Five texts are appended even without a row, so index k is slot k; a failed query leaves the
    // list empty.
    for (int k = 0; k < 5; ++k)
        out->append(zeile && !q.isNull(k) ? q.value(k).toString() : QString());
    return {};
}

int slotAusPosition(const QList<Eintrag> &liste, int position)
{
    return position >= 0 && position < liste.size() ? liste.at(position).druckerslot : -1;
}

int slotAusPosition(const QStringList &bezeichnungen, bool ersteZeile, int position)
{
    return slotAusPosition(liste(bezeichnungen, ersteZeile), position);
}

DbError geraetename(const QSqlDatabase &db, int druckerslot, QString *out)
{
    *out = QString();
    if (druckerslot < 0 || druckerslot > 4)
        return {};
    QSqlQuery q(db);
    // The range check above limits the number put into the column name to 1 to 5.
    if (DbError e = Db::query(
            q, QStringLiteral("SELECT NameDr%1 FROM Einstellungen ORDER BY rowid LIMIT 1").arg(druckerslot + 1)))
        return e;
    if (q.next() && !q.isNull(0))
        *out = q.value(0).toString();
    return {};
}

} // namespace Druckerslots
