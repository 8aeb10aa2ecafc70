/*
 * Builds the article list's query and reads, saves and deletes articles with their prices. The
 * reads share one helper that turns a failed query into a thrown DbError. Saving and deleting go
 * through the window's data control, so that the list follows the table, and hold the article and
 * its price rows together in one transaction. An error before the commit leaves by exception and
 * stores nothing.
 */
#include "articletable.h"
#include "cataloguetable.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/sqlidentifier.h"
#include "common/stampvalues.h"
#include "platform/boundstatement.h"
#include "platform/db.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace ArticleTable {

namespace {

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    // Qt wants this set before the query is executed. The callers read the rows once from front to
    // back, so no cache of them is needed.
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, sql, binds))
        throw e;
    return q;
}

} // namespace

Listing listing(const Filter &filter, Sort sort)
{
    Listing l;
    // This condition is always there, so the join below never yields an empty text, and
    // Activity::All also leaves the built-in article out.
    QStringList bedingung{QStringLiteral("aktiv <> -1")};
    // Condition and bound value are added together, which keeps the binds in the order of the
    // placeholders. A cell with nothing but blanks adds neither.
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
    l.source.columns = QStringLiteral("lnummer, \"kürzel\", \"bezeichnung\", aktiv");
    l.source.from = QStringLiteral("\"Artikel\"");
    l.source.filter = l.condition;
    l.source.binds = l.binds;
    // Names can repeat, so the key settles ties: a list read in portions needs one fixed order.
    l.source.order = {{sort == Sort::ByName ? QStringLiteral("bezeichnung") : QStringLiteral("kürzel"), false,
                       QStringLiteral("DE")},
                      {QStringLiteral("lnummer"), false, {}}};
    l.sql = l.source.sql();
    return l;
}

QString rowSql()
{
    return QStringLiteral("select * from \"Artikel\" where lnummer = ?");
}

// The article is compared in the join and not in the where clause; there it would drop the lists
// in which the article has no price yet.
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
        // Taken from the parameter, as a list without a price row has no article of its own to
        // read.
        z.artikel = artikel;
        z.preis = Currency::fromSql(q.value(4));
        z.preis1 = Currency::fromSql(q.value(5));
        z.preis2 = Currency::fromSql(q.value(6));
        z.preis3 = Currency::fromSql(q.value(7));
        zeilen << z;
    }
    return zeilen;
}

// Among lists with the same number the one with the smallest key counts, active or not. No value
// means that there is no such list; a list without dates gives a Validity holding nulls.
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
    // Only a stored 1 counts: a missing row, NULL or another number gives false.
    return q.next() && !q.value(0).isNull() && q.value(0).toInt() == 1;
}

std::optional<QString> proposedNumber(const QSqlDatabase &db)
{
    QSqlQuery q =
        run(db,
            QStringLiteral(
                "select \"kürzel\" from \"Artikel\" where aktiv <> -1 order by \"kürzel\" collate DE desc limit 1"),
            {});
    if (!q.next())
        return QStringLiteral("1");
    const double v = Val(q.value(0).toString());
    if (v == 0)
        return std::nullopt;
    // Up to 15 significant digits without trailing zeros: 1041 gives "1042", 12.5 gives "13.5".
    return QString::number(v + 1, 'g', 15);
}

qint64 save(DataControl &list, Save mode, const Fields &fields, const QVector<Preiszeile> &prices, DataControl *loaded)
{
    const QSqlDatabase db = list.database();
    // These two tell the catch block which step on the list has already gone through. Each is set
    // only after its update has returned.
    bool geaendert = false;
    bool angehaengt = false;
    try {
        // Declared inside the try block, so on an error the guard is gone before the catch block
        // puts the list back.
        TransactionGuard tx(db);
        if (tx.beginError())
            throw tx.beginError();
        qint64 schluessel = 0;
        // The list's own columns go through it, so that it shows them; the rest by one update.
        Fields rest;
        if (mode == Save::Change) {
            schluessel = list.value(list.currentRow(), QStringLiteral("lnummer")).toLongLong();
            // What the window shows is written only over the article it loaded.
            if (loaded)
                loaded->ensureCurrentUnchanged();
            // The stamp alters the stored row, so it must come after the comparison with the
            // loaded one.
            AenderungStempeln(db, QStringLiteral("Artikel"), schluessel, int(mode));
            list.edit();
        } else {
            list.addNew();
        }
        for (const auto &[spalte, wert] : fields) {
            if (list.hasField(spalte))
                list.setField(spalte, wert);
            else
                rest << qMakePair(spalte, wert);
        }
        if (mode == Save::Change) {
            list.update();
            geaendert = true;
        } else {
            // A new article has its key only from here on; the remaining columns, the stamp and
            // the prices all need it.
            schluessel = list.update();
            angehaengt = true;
        }
        // Without a remaining column the update would have an empty set list, which is no valid
        // SQL. Otherwise names and values grow in step and the key is bound last, for the where
        // clause.
        if (!rest.isEmpty()) {
            QStringList sets;
            QVariantList werte;
            for (const auto &[spalte, wert] : std::as_const(rest)) {
                sets << quoted(spalte) + QStringLiteral(" = ?");
                werte << (wert.metaType() == QMetaType::fromType<Currency>() ? wert.value<Currency>().toSql() : wert);
            }
            werte << schluessel;
            if (const DbError e = Db::exec(
                    db,
                    QStringLiteral("update \"Artikel\" set %1 where lnummer = ?").arg(sets.join(QStringLiteral(", "))),
                    werte))
                throw e;
        }
        // The stamp is written to the row by its key, so a new row must be in the table first.
        if (mode != Save::Change)
            AenderungStempeln(db, QStringLiteral("Artikel"), schluessel, int(mode));
        // Only the price lists shown are rewritten: rows of lists no longer active stay.
        if (!prices.isEmpty()) {
            // Prepared once: a plant may have dozens of active price lists.
            const auto vorbereiten = [&db](const QString &sql) {
                QSqlQuery q(db);
                if (!q.prepare(sql))
                    throw DbError::fromQt(q.lastError());
                return q;
            };
            QSqlQuery weg = vorbereiten(QStringLiteral("delete from \"Preise\" where artikel = ? and preisliste = ?"));
            QSqlQuery neu = vorbereiten(QStringLiteral("insert into \"Preise\" (status, artikel, preisliste, preis, "
                                                       "preis1, preis2, preis3) values (0, ?, ?, ?, ?, ?, ?)"));
            const auto ausfuehren = [](QSqlQuery &q, const QVariantList &werte) {
                // Values are bound by position from 0, so each list must match its statement: two
                // for the delete, six for the insert. Every round replaces the values of the one
                // before.
                for (int i = 0; i < werte.size(); ++i)
                    Db::bindValue(q, i, werte[i]);
                if (const DbError e = Db::exec(q))
                    throw e;
            };
            for (const Preiszeile &z : prices) {
                // The old row goes first, because article and list form a unique pair. The key is
                // the one of this save and not z.artikel, which cannot know the key of an article
                // just added.
                ausfuehren(weg, {schluessel, z.preisliste});
                ausfuehren(neu, {schluessel, z.preisliste, z.preis.toSql(), z.preis1.toSql(), z.preis2.toSql(),
                                 z.preis3.toSql()});
            }
        }
        // The article as stored is the one loaded now, so that the next save compares with it.
        const std::function<void()> gespeichert =
            loaded && mode == Save::Change ? loaded->rowAfterCommit(loaded->currentRow()) : std::function<void()>();
        if (const DbError e = tx.commit())
            throw e;
        // A failed commit has thrown by now, so loaded takes over the new row only once it is
        // stored.
        if (gespeichert)
            gespeichert();
        if (geaendert) {
            // The list shows the row with its stamp as stored.
            list.edit();
            // No field was set, so the edit is given up instead of written.
            list.cancelUpdate();
        }
        return schluessel;
    } catch (...) {
        speichernZuruecknehmen(list, geaendert, angehaengt);
        // Passes the original error on unchanged, whatever its type.
        throw;
    }
}

References references(const QSqlDatabase &db, qint64 artikel)
{
    References r;
    QSqlQuery q = run(db,
                      QStringLiteral("select (select count(*) from \"Bewegungen\" where artikel = ?), "
                                     "(select count(*) from \"Wiegungen\" where artikel = ?)"),
                      {artikel, artikel});
    // Two counts in one select always make one row, with 0 where nothing names the article.
    if (q.next()) {
        r.movements = q.value(0).toLongLong();
        r.weighings = q.value(1).toLongLong();
    }
    return r;
}

void remove(DataControl &list)
{
    // Read before the delete, while the current row is still this article.
    const qint64 schluessel = list.value(list.currentRow(), QStringLiteral("lnummer")).toLongLong();
    TransactionGuard tx(list.database());
    if (tx.beginError())
        throw tx.beginError();
    if (const DbError e =
            Db::exec(list.database(), QStringLiteral("delete from \"Preise\" where artikel = ?"), {schluessel}))
        throw e;
    // If another table's row refuses this delete, the exception leaves before the commit and the
    // prices deleted above stay as well.
    list.deleteCurrent();
    if (const DbError e = tx.commit())
        throw e;
}

} // namespace ArticleTable
