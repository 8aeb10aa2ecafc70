/*
 * Rebuilds the fuelling work table inside one transaction: the connection's TEMP table is made if
 * missing and emptied, the decimal places are found over the whole selection, and a single INSERT
 * … SELECT writes the rows. Both queries on Vorgänge share one condition text, and the period is
 * added to the second alone. Errors are returned as DbError values, and an error at one step ends
 * the sequence before the commit.
 */
#include "tankungsaufbau.h"

#include "common/worktable.h"
#include "platform/db.h"

#include <QSqlQuery>

namespace Tankungsaufbau {

DbError arbeitstabelle(const QSqlDatabase &db)
{
    return WorkTable::anlegen(db, QStringLiteral("AusTankungen"));
}

DbError aufbauen(const QSqlDatabase &db, const SqlFilter &auswahl, const QString &von, const QString &bis, int &zeilen)
{
    zeilen = 0;
    // This returns before the table is made or emptied, so rows of an earlier fill may still be in
    // it. The caller has to go by zeilen, which is 0 here, and not by the table.
    if (auswahl.matchesNothing())
        return {};
    const QString bedingung =
        QStringLiteral(" WHERE v.Art = 42") + (auswahl.isEmpty() ? QString() : QStringLiteral(" AND ") + auswahl.sql());

    TransactionGuard t(db);
    if (t.beginError())
        return t.beginError();
    if (const DbError e = arbeitstabelle(db))
        return e;
    if (const DbError e = Db::exec(db, QStringLiteral("DELETE FROM temp.AusTankungen")))
        return e;

    QSqlQuery q(db);
    // The inner max is the aggregate, NULL when no fuelling matches; the outer two-argument max
    // turns a negative result into 0 as well. Places of 2, 3 and NULL give 3.
    if (const DbError e = Db::query(q,
                                    QStringLiteral("SELECT max(coalesce(max(v.kommastellenmenge), 0), 0), "
                                                   "max(coalesce(max(v.KommastellenPreis), 0), 0) FROM Vorgänge v") +
                                        bedingung,
                                    auswahl.binds()))
        return e;
    // An aggregate without GROUP BY yields one row; this next() steps onto it for the price places
    // below too.
    const int kommaMenge = q.next() ? q.value(0).toInt() : 0;
    const int kommaPreis = q.value(1).toInt();

    // The owner is the vehicle's current one; the first movement by key gives quantity and price.
    const QString sql = QStringLiteral(
        "INSERT INTO temp.AusTankungen (Status, Datum, ZapfsäuleK, ZapfsäuleBe, Vorname, Name, Namenszeile, Fahrzeug, "
        "FahrzeugBe, Bh, Menge, Preis, KommaMenge, KommaPreis) "
        "SELECT 0, v.Datum1, substr(coalesce(z.Kürzel, ''), 1, 5), substr(coalesce(z.Bezeichnung, ''), 1, 30), "
        "substr(coalesce(k.Vorname, ''), 1, 30), substr(coalesce(k.Name, ''), 1, 60), "
        "substr(coalesce(k.Namenszeile, ''), 1, 60), coalesce(f.Nummer, 0), substr(coalesce(f.Bezeichnung, ''), 1, "
        "60), "
        "coalesce(v.Bh, 0), "
        "coalesce((SELECT b.mengeist FROM Bewegungen b WHERE b.Vorgang = v.Lnummer ORDER BY b.Lnummer LIMIT 1), 0), "
        "coalesce((SELECT b.preis FROM Bewegungen b WHERE b.Vorgang = v.Lnummer ORDER BY b.Lnummer LIMIT 1), 0), "
        "?, ? FROM Vorgänge v LEFT JOIN Zapfsäulen z ON z.Lnummer = v.Zapfsäule "
        "LEFT JOIN Fahrzeuge f ON f.Lnummer = v.Fahrzeug LEFT JOIN Kunden k ON k.Lnummer = f.Eigentümer");
    // Binds follow the placeholders in the text: the two decimal places in the SELECT list, then
    // the selection, then the period.
    if (const DbError e = Db::query(q,
                                    sql + bedingung +
                                        QStringLiteral(" AND v.Datum1 >= ? AND v.Datum1 <= ? ORDER BY v.Datum1, "
                                                       "v.Zeit, v.Lnummer"),
                                    QVariantList{kommaMenge, kommaPreis} + auswahl.binds() + QVariantList{von, bis}))
        return e;
    zeilen = q.numRowsAffected();
    return t.commit();
}

} // namespace Tankungsaufbau
