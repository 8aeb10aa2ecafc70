#include "articletable.h"

#include "common/datacontrol.h"
#include "common/sqlidentifier.h"
#include "platform/db.h"

#include <QSqlQuery>
#include <QStringList>

namespace ArticleTable {

namespace {

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, sql, binds))
        throw e;
    return q;
}

} // namespace

Listing listing(const Filter &filter, Sort sort)
{
    Listing l;
    QStringList bedingung{QStringLiteral("aktiv <> -1")};
    const auto praefix = [&](const QString &spalte, const QString &getippt) {
        const QString t = getippt.trimmed();
        if (t.isEmpty())
            return;
        bedingung << QStringLiteral("%1 like ? escape '\\'").arg(quoted(spalte));
        l.binds << Db::jetLikePattern(t) + u'%';
    };
    praefix(QStringLiteral("kürzel"), filter.kuerzel);
    praefix(QStringLiteral("bezeichnung"), filter.bezeichnung);
    if (filter.activity == Activity::Active)
        bedingung << QStringLiteral("aktiv = 1");
    else if (filter.activity == Activity::Inactive)
        bedingung << QStringLiteral("aktiv = 0");
    l.condition = bedingung.join(QStringLiteral(" and "));
    const QString ordnung = sort == Sort::ByName ? QStringLiteral("\"bezeichnung\" collate DE, lnummer")
                                                 : QStringLiteral("\"kürzel\" collate DE, lnummer");
    l.sql = QStringLiteral("select lnummer, \"kürzel\", \"bezeichnung\", aktiv from \"Artikel\" where %1 order by %2")
                .arg(l.condition, ordnung);
    return l;
}

QString rowSql()
{
    return QStringLiteral("select * from \"Artikel\" where lnummer = ?");
}

QVector<Preiszeile> priceRows(const QSqlDatabase &db, qint64 artikel)
{
    // The unique pair of article and list gives each list at most one row of prices.
    QSqlQuery q = run(db,
                      QStringLiteral("select l.lnummer, l.nummer, l.bezeichnung, l.netto, p.preis, p.preis1, p.preis2, "
                                     "p.preis3 from \"Preislisten\" l left join \"Preise\" p on p.preisliste = "
                                     "l.lnummer and p.artikel = ? where l.aktiv = 1 order by l.nummer, l.lnummer"),
                      {artikel});
    QVector<Preiszeile> zeilen;
    while (q.next()) {
        Preiszeile z;
        z.preisliste = q.value(0).toLongLong();
        z.nummer = q.value(1).toInt();
        z.bezeichnung = q.value(2).toString();
        z.netto = q.value(3).toInt();
        z.artikel = artikel;
        z.preis = Currency::fromSql(q.value(4));
        z.preis1 = Currency::fromSql(q.value(5));
        z.preis2 = Currency::fromSql(q.value(6));
        z.preis3 = Currency::fromSql(q.value(7));
        zeilen << z;
    }
    return zeilen;
}

std::optional<Validity> validity(const QSqlDatabase &db, int nummer)
{
    QSqlQuery q = run(
        db, QStringLiteral("select DatumVon, DatumBis from \"Preislisten\" where nummer = ? order by lnummer limit 1"),
        {nummer});
    if (!q.next())
        return std::nullopt;
    return Validity{q.value(0), q.value(1)};
}

bool feedingControllerInUse(const QSqlDatabase &db)
{
    QSqlQuery q = run(db, QStringLiteral("select BioVorluxVerwenden from \"Einstellungen\" limit 1"), {});
    return q.next() && !q.value(0).isNull() && q.value(0).toInt() == 1;
}

} // namespace ArticleTable
