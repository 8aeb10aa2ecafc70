/*
 * Fills the connection's temporary price-list table from the article master with one generated
 * INSERT ... SELECT. The fill runs inside one transaction: it empties the table, refuses the job
 * when a selected article has no unit row, then builds the column list, the joins and the bound
 * values side by side. These three depend on each other by position, so a change to one has to be
 * carried into the others.
 */
#include "preislistenaufbau.h"

#include "common/worktable.h"
#include "platform/db.h"

#include <QSqlQuery>

namespace PreislistenAufbau {

namespace {

constexpr int NoCurrentRecord = 3021;

int zahl(const QSqlDatabase &db, const QString &sql, const QVariantList &werte, DbError &fehler)
{
    // Returns 0 for a failed query as well as for a count of zero, so callers have to test
    // `fehler` before they use the number.
    QSqlQuery q(db);
    fehler = Db::query(q, sql, werte);
    return !fehler && q.next() ? q.value(0).toInt() : 0;
}

} // namespace

DbError arbeitstabelle(const QSqlDatabase &db)
{
    return WorkTable::anlegen(db, QStringLiteral("AusPreisliste"));
}

DbError leeren(const QSqlDatabase &db)
{
    // The DELETE names the temp table, so the table has to exist first; on a new connection this
    // call creates it.
    if (const DbError e = arbeitstabelle(db))
        return e;
    return Db::exec(db, QStringLiteral("DELETE FROM temp.AusPreisliste"));
}

DbError aufbauen(const QSqlDatabase &db, const SqlFilter &auswahl, const QString &ordnung,
                 const QList<qint64> &schluessel, Art art, int &zeilen)
{
    zeilen = 0;
    TransactionGuard t(db);
    if (t.beginError())
        return t.beginError();
    if (const DbError e = leeren(db))
        return e;
    // The old rows are already deleted here, so committing leaves an empty table and `zeilen` at
    // 0, which counts as success.
    if (auswahl.matchesNothing())
        return t.commit();
    const QString where = auswahl.isEmpty() ? QString() : QStringLiteral(" WHERE ") + auswahl.sql();

    DbError fehler;
    // The LEFT JOIN keeps articles without a unit, and their e.Lnummer is NULL, so this counts the
    // selected articles that would print without one. Only the selection has placeholders here,
    // hence its binds alone.
    const int ohneEinheit = zahl(db,
                                 QStringLiteral("SELECT count(*) FROM Artikel LEFT JOIN Einheiten e ON e.Lnummer = "
                                                "Artikel.Einheit") +
                                     (where.isEmpty() ? QStringLiteral(" WHERE ") : where + QStringLiteral(" AND ")) +
                                     QStringLiteral("e.Lnummer IS NULL"),
                                 auswahl.binds(), fehler);
    if (fehler)
        return fehler;
    if (ohneEinheit > 0)
        return DbError::make(DbError::Kind::Other, NoCurrentRecord,
                             QStringLiteral("Kein aktueller Datensatz (Einheiten)"));

    QStringList spalten = {
        QStringLiteral("0"),        QStringLiteral("Artikel.kürzel"), QStringLiteral("Artikel.bezeichnung"),
        QStringLiteral("e.nummer"), QStringLiteral("e.bezeichnung"),  QStringLiteral("e.kurzbezeichnung")};
    QString joins = QStringLiteral(" LEFT JOIN Einheiten e ON e.Lnummer = Artikel.Einheit");
    QVariantList werte;
    // Keys beyond the limit are ignored: five keys give three joins in list mode and one in
    // graduated mode. No key gives n = 0 and no price join at all.
    const int n = art == Art::Liste ? std::min<int>(3, schluessel.size()) : std::min<int>(1, schluessel.size());
    for (int k = 1; k <= n; ++k) {
        // arg(k) replaces each %1, so the second list gets the aliases l2 and p2. Both
        // placeholders of a round take the same key, which is why it is appended twice.
        joins += QStringLiteral(" LEFT JOIN Preislisten l%1 ON l%1.Lnummer = ? LEFT JOIN Preise p%1 ON p%1.artikel = "
                                "Artikel.Lnummer AND p%1.preisliste = ?")
                     .arg(k);
        werte << schluessel[k - 1] << schluessel[k - 1];
    }
    // Columns of lists that were not chosen become NULL, since their aliases do not exist in the
    // joins; with n = 2, k = 3 gives NULL.
    const auto liste = [&](int k, const QString &ausdruck) {
        return k <= n ? ausdruck.arg(k) : QStringLiteral("NULL");
    };
    // PreislisteBez1..3
    for (int k = 1; k <= 3; ++k)
        spalten << (art == Art::Liste || k == 1 ? liste(k, QStringLiteral("l%1.bezeichnung")) : QStringLiteral("NULL"));
    // Both branches must add seven columns in the order of the INSERT list: one price, three
    // further prices, three quantities. In list mode a missing price row gives 0, in graduated
    // mode NULL.
    if (art == Art::Liste) {
        spalten << QStringLiteral("NULL");
        for (int k = 1; k <= 3; ++k)
            spalten << liste(k, QStringLiteral("coalesce(p%1.preis, 0)"));
        spalten << QStringLiteral("NULL") << QStringLiteral("NULL") << QStringLiteral("NULL");
    } else {
        // Price and tiers only where the article has a price row in the list.
        const auto staffel = [&](const QString &ausdruck) {
            return n == 0 ? QStringLiteral("NULL")
                          : QStringLiteral("CASE WHEN p1.Lnummer IS NOT NULL THEN %1 END").arg(ausdruck);
        };
        spalten << staffel(QStringLiteral("p1.preis")) << staffel(QStringLiteral("p1.preis1"))
                << staffel(QStringLiteral("p1.preis2")) << staffel(QStringLiteral("p1.preis3"))
                << staffel(QStringLiteral("Artikel.menge1 / 10000.0"))
                << staffel(QStringLiteral("Artikel.menge2 / 10000.0"))
                << staffel(QStringLiteral("Artikel.Menge3 / 10000.0"));
    }
    spalten << QStringLiteral("Artikel.kommamenge") << QStringLiteral("Artikel.kommapreis");

    const QString sql =
        QStringLiteral("INSERT INTO temp.AusPreisliste (Status, Kürzel, Bezeichnung, NummerE, BezeichnungE, "
                       "KurzbezeichnungE, PreislisteBez1, PreislisteBez2, PreislisteBez3, PreislistePreis, "
                       "PreislistePreis1, PreislistePreis2, PreislistePreis3, Menge1, Menge2, Menge3, KommaMenge, "
                       "KommaPreis) SELECT ") +
        spalten.join(QStringLiteral(", ")) + QStringLiteral(" FROM Artikel") + joins + where +
        (ordnung.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordnung);
    QSqlQuery q(db);
    // Placeholders are bound in text order: the joins stand before the WHERE, so the list keys
    // come before the selection's values.
    if (const DbError e = Db::query(q, sql, werte + auswahl.binds()))
        return e;
    zeilen = q.numRowsAffected();
    return t.commit();
}

} // namespace PreislistenAufbau
