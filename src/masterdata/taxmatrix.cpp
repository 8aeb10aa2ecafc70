/*
 * Reads and writes the tax matrix, in which an article group and a tax group together select a row
 * of ten values. The column list Werte is shared by the queries, and both read() and write() rely
 * on its order by position. Where a pair has several rows, the one with the lowest key counts,
 * both when reading and when copying to a new tax group. Database errors leave as thrown DbError
 * values.
 */
#include "taxmatrix.h"

#include "common/storesave.h"
#include "platform/boundstatement.h"
#include "platform/db.h"

#include <QSqlQuery>

namespace {

// The ten values of a row, in the order the windows visit them.
const QString Werte = QStringLiteral("verkaufustsatz, verkaufverrechnen, verkaufkst, verkaufkonto, verkaufkontoanz, "
                                     "zukaufustsatz, zukaufverrechnen, zukaufkst, zukaufkonto, zukaufkontoanz");

// Null comes from an empty column and also from the left join when a tax group has no row, so both
// cases end as 0.
qint64 zahl(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

} // namespace

namespace TaxMatrix {

QVector<Steuergruppenzeile> read(const QSqlDatabase &db, qint64 artikelgruppe)
{
    // The first row of each pair is the one with the lowest key; a pair without one reads as zeros.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The inner select picks one key per tax group: with rows 7 and 12 for the same pair, only row
    // 7 is joined, so no group appears twice. Both joins are left joins, which keeps groups
    // without a row in the result. The replace puts "t." before each column name after the first,
    // which gets its own prefix in front.
    if (const DbError e = Db::query(
            q,
            QStringLiteral("select s.lnummer, s.nummer, s.bezeichnung, %1 from Steuergruppen s "
                           "left join (select steuergruppe as g, min(lnummer) as erste from Steuertabellen "
                           "where artikelgruppe = ? group by steuergruppe) f on f.g = s.lnummer "
                           "left join Steuertabellen t on t.lnummer = f.erste "
                           "where s.aktiv <> 0 order by s.nummer, s.lnummer")
                .arg(QStringLiteral("t.") + QString(Werte).replace(QStringLiteral(", "), QStringLiteral(", t."))),
            {artikelgruppe}))
        throw e;
    QVector<Steuergruppenzeile> zeilen;
    while (q.next()) {
        Steuergruppenzeile z;
        // Positions 0 to 2 come from the tax group and 3 to 12 from Werte, so a change to that
        // list must be followed here and in write().
        z.steuergruppe = zahl(q.value(0));
        z.nummer = int(zahl(q.value(1)));
        z.bezeichnung = q.value(2).toString().trimmed().left(30);
        z.verkaufustsatz = zahl(q.value(3));
        z.verkaufverrechnen = Currency::fromSql(q.value(4));
        z.verkaufkst = zahl(q.value(5));
        z.verkaufkonto = zahl(q.value(6));
        z.verkaufkontoanz = zahl(q.value(7));
        z.zukaufustsatz = zahl(q.value(8));
        z.zukaufverrechnen = Currency::fromSql(q.value(9));
        z.zukaufkst = zahl(q.value(10));
        z.zukaufkonto = zahl(q.value(11));
        z.zukaufkontoanz = zahl(q.value(12));
        zeilen << z;
    }
    return zeilen;
}

void write(const QSqlDatabase &db, qint64 artikelgruppe, const QVector<Steuergruppenzeile> &zeilen)
{
    TransactionGuard tx(db);
    if (tx.beginError())
        throw tx.beginError();
    QSqlQuery loeschen(db), einfuegen(db);
    loeschen.prepare(QStringLiteral("delete from Steuertabellen where artikelgruppe = ? and steuergruppe = ?"));
    einfuegen.prepare(QStringLiteral("insert into Steuertabellen (status, Artikelgruppe, steuergruppe, %1) "
                                     "values (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(Werte));
    // Deleting right before inserting clears duplicate rows of the pair too. If a tax group occurs
    // twice in zeilen, the later element replaces the earlier one. An error throws before the
    // commit is reached.
    for (const Steuergruppenzeile &z : zeilen) {
        Db::bindValue(loeschen, 0, artikelgruppe);
        Db::bindValue(loeschen, 1, z.steuergruppe);
        if (const DbError e = Db::exec(loeschen))
            throw e;
        // Twelve values for twelve placeholders: the two keys, then the ten columns in the order
        // of Werte; the status is a literal 0 in the statement.
        const QVariantList werte{
            artikelgruppe,  z.steuergruppe,    z.verkaufustsatz, z.verkaufverrechnen.toSql(), z.verkaufkst,
            z.verkaufkonto, z.verkaufkontoanz, z.zukaufustsatz,  z.zukaufverrechnen.toSql(),  z.zukaufkst,
            z.zukaufkonto,  z.zukaufkontoanz};
        for (int i = 0; i < werte.size(); ++i)
            Db::bindValue(einfuegen, i, werte[i]);
        if (const DbError e = Db::exec(einfuegen))
            throw e;
    }
    if (const DbError e = tx.commit())
        throw e;
}

void removeArticleGroup(const QSqlDatabase &db, qint64 artikelgruppe)
{
    StoreSave::exec(db, QStringLiteral("delete from Steuertabellen where artikelgruppe = ?"), {artikelgruppe});
}

int addTaxGroup(const QSqlDatabase &db, qint64 quelle, qint64 ziel)
{
    // Each value from the source row where there is one (Null stays Null), else 0.
    QStringList werte;
    // The test is on the joined row's key and not on the column, because a Null column in an
    // existing row must be told apart from an absent row.
    for (const QString &w : QString(Werte).split(QStringLiteral(", ")))
        werte << QStringLiteral("case when t.lnummer is null then 0 else t.%1 end").arg(w);
    QSqlQuery q(db);
    // The placeholders are bound in textual order: ziel stands in the select list and quelle in
    // the later join. Starting from Artikelgruppen gives one new row per article group, so 5
    // groups yield 5 rows even if quelle has only 2.
    if (const DbError e =
            Db::query(q,
                      QStringLiteral("insert into Steuertabellen (status, Artikelgruppe, steuergruppe, %1) "
                                     "select case when t.lnummer is null then 0 else t.status end, a.lnummer, ?, %2 "
                                     "from Artikelgruppen a "
                                     "left join (select artikelgruppe as g, min(lnummer) as erste from Steuertabellen "
                                     "where steuergruppe = ? group by artikelgruppe) f on f.g = a.lnummer "
                                     "left join Steuertabellen t on t.lnummer = f.erste order by a.lnummer")
                          .arg(Werte, werte.join(QStringLiteral(", "))),
                      {ziel, quelle}))
        throw e;
    return q.numRowsAffected();
}

void removeTaxGroup(const QSqlDatabase &db, qint64 steuergruppe)
{
    StoreSave::exec(db, QStringLiteral("delete from Steuertabellen where steuergruppe = ?"), {steuergruppe});
}

} // namespace TaxMatrix
