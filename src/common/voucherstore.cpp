#include "voucherstore.h"

#include "common/defaults.h"
#include "common/movementrow.h"
#include "common/storesave.h"
#include "platform/clock.h"
#include "platform/db.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

namespace VoucherStore {

namespace {

using StoreSave::run;

// The movement of position `p`: its containers and unit from its article as it is now.
MovementRow movement(const SaveRequest &a, qint64 vorgang, int laufnummer, const Belegposition &p, const QString &zeit,
                     const BuiltInRows &gl)
{
    using C = MovementColumn;
    const VoucherSwitches &s = a.switches;
    MovementRow m;
    m.set(C::Vorgang, vorgang)
        .set(C::Richtung, s.richtung)
        .set(C::laufnummer, laufnummer)
        .set(C::Datum, a.head.datum1)
        .set(C::Zeit, zeit)
        .set(C::position, p.position)
        .set(C::Belegeart, a.head.art)
        .set(C::artikel, p.artikel)
        .set(C::Anzahl, p.anzahl.toSql())
        .setQuantityAndPrice(p)
        .set(C::ustsatz, s.ustColumn ? p.ustsatz : gl.StdLNrSteuersaetze)
        .set(C::kostenstelle, gl.StdLNrKostenstellen)
        .set(C::lagerstelle, p.lagerstelle)
        .set(C::effektivpreis, p.preis.toSql())
        .set(C::effektivwert, p.wert.toSql())
        // Every voucher moves stock: the stock evaluations count only rows marked so.
        .set(C::Lagerbewegung, 1);
    if (s.tmColumn)
        m.set(C::TM, p.tm.toSql());
    else
        m.leaveOut(C::TM);
    if (a.movementExtra)
        for (const auto &[name, wert] : a.movementExtra(p))
            m.set(name, wert);
    return m;
}

// The time the rows of this save carry. Most vouchers carry the time of their saving. A
// stock-taking stands at the moment of its count: counted today, the moment it is saved, so the
// day's movements saved before it are in the count and the later ones go on from it; dated on an
// earlier day, the end of that day (a year-end count typed days later has counted the whole
// day); dated on a later day, its start. A changed count keeps its moment while its date stays.
// Read before a changed voucher's rows are replaced.
QString rowTime(const QSqlDatabase &db, const SaveRequest &a, qint64 schluessel)
{
    const QDateTime jetzt = Clock::now();
    const QString gespeichert = jetzt.toString(QStringLiteral("HHmmss"));
    if (!a.switches.stockTaking)
        return gespeichert;
    if (a.aktion == 3) {
        QSqlQuery q(db);
        run(q, QStringLiteral("select Datum, Zeit from Bewegungen where Vorgang = ? order by laufnummer limit 1"),
            {schluessel});
        if (q.next() && q.value(0).toString() == a.head.datum1 && q.value(1).toString().size() == 6)
            return q.value(1).toString();
    }
    const QString heute = jetzt.date().toString(QStringLiteral("yyyyMMdd"));
    if (a.head.datum1 < heute)
        return QStringLiteral("235959");
    if (a.head.datum1 > heute)
        return QStringLiteral("000000");
    return gespeichert;
}

} // namespace

double nextNumber(const QSqlDatabase &db, int art)
{
    return StoreSave::nextNumber<double>(db, QStringLiteral("Vorgänge"), QStringLiteral("Art = ?"), {art});
}

std::optional<QString> lastDate(const QSqlDatabase &db, int art)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("select Datum1 from \"Vorgänge\" where Art = ? order by nummer desc limit 1"), {art});
    if (!q.next())
        return std::nullopt;
    const QString d = q.value(0).toString();
    if (d.size() != 8 || d.mid(4, 2).toInt() > 12)
        return std::nullopt;
    return d;
}

const QString HeadSql = QStringLiteral("select nummer, kommastellenmenge, KommastellenPreis, Datum1, preisliste, info, "
                                       "steuergruppe from \"Vorgänge\" where Lnummer = ?");
const QString RowsSql = QStringLiteral(
    "select b.position, b.artikel, b.TM, b.Anzahl, b.mengeist, b.preis, b.wert, b.Einheit, b.gebinde1, "
    "b.anzahleingabe, b.preiseingabe, b.lagerstelle, a.Verrechnungeinheit, a.VerrechnungTM, b.ustsatz from Bewegungen "
    "b left join Artikel a on a.Lnummer = b.artikel where b.Vorgang = ? order by b.position, b.laufnummer");

std::optional<LoadedHead> load(const QSqlDatabase &db, qint64 lnummer, bool storno, PositionArray &positionArray)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, HeadSql, {lnummer});
    if (!q.next())
        return std::nullopt;
    LoadedHead k;
    k.nummer = q.value(0).toDouble();
    k.kommastellenmenge = q.value(1).toInt();
    k.kommastellenPreis = q.value(2).toInt();
    k.datum1 = q.value(3).toString();
    k.preisliste = q.value(4).toLongLong();
    k.info = q.value(5).toString();
    k.steuergruppe = q.value(6).toLongLong();
    q.finish();
    run(q, RowsSql, {lnummer});
    positionArray.beginLoad();
    const qint64 vorzeichen = storno ? -1 : 1;
    while (q.next()) {
        Belegposition *p = positionArray.appendLoaded();
        if (!p)
            throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("Zu viele Positionen"));
        p->position = q.value(0).toInt();
        p->artikel = q.value(1).toLongLong();
        p->tm = Currency::fromSql(q.value(2));
        p->anzahl = Currency::fromSql(q.value(3)) * vorzeichen;
        p->mengeist = Currency::fromSql(q.value(4)) * vorzeichen;
        p->preis = Currency::fromSql(q.value(5));
        p->wert = Currency::fromSql(q.value(6)) * vorzeichen;
        p->einheit = q.value(7).toLongLong();
        p->gebinde1 = q.value(8).toLongLong();
        p->anzahleingabe = q.value(9).toInt();
        p->preiseingabe = q.value(10).toInt();
        p->lagerstelle = q.value(11).toLongLong();
        p->verrechnungeinheit = q.value(12).toInt();
        p->verrechnungtm = q.value(13).toInt();
        p->ustsatz = q.value(14).toLongLong();
    }
    return k;
}

SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &a, const PositionArray &positionArray)
{
    SaveResult e;
    for (int i = 1; i <= positionArray.PositionenAnzahl(); ++i)
        if (positionArray[i].artikel == 0) {
            e.outcome = SaveResult::Outcome::NoArticle;
            e.zeile = i;
            return e;
        }
    // A changed voucher is checked too when its number was edited.
    return StockDocumentHead::checkNumber<SaveResult>(db, a.aktion != 3 || a.head.nummer != a.loadedNumber, a.head.art,
                                                      a.head.nummer, a.aktion == 3 ? a.lnummer : 0);
}

namespace {

// The save; the built-in rows read inside its transaction unless `gelesen` holds them.
SaveResult saveWith(const QSqlDatabase &db, const SaveRequest &a, const PositionArray &positionArray,
                    const BuiltInRows *gelesen)
{
    const auto pruefen = [&] { return checkSave(db, a, positionArray); };
    const auto write = [&]() -> std::optional<qint64> {
        const BuiltInRows standard = gelesen ? *gelesen : readBuiltInRows(db);
        ColumnValues kopf = StockDocumentHead::columns(db, a.head, standard);
        StockDocumentHead::mergeColumnValues(kopf, a.headExtra);
        const std::optional<qint64> schluessel =
            StockDocumentHead::writeHead(db, a.aktion, a.lnummer, kopf, a.switches.stampsChange);
        if (!schluessel)
            return std::nullopt;
        const QString zeit = rowTime(db, a, *schluessel);
        QSqlQuery q(db);
        if (a.aktion == 3)
            run(q, QStringLiteral("delete from Bewegungen where Vorgang = ?"), {*schluessel});
        MovementInsert bewegungen(db, QStringLiteral("insert into Bewegungen %1"));
        for (int i = 1; i <= positionArray.PositionenAnzahl(); ++i) {
            const Belegposition &p = positionArray[i];
            if (bewegungen.write(movement(a, *schluessel, i, p, zeit, standard)) != 1)
                throw DbError::make(DbError::Kind::Other, 3021,
                                    QStringLiteral("Artikel %1 nicht gefunden (Position %2)").arg(p.artikel).arg(i));
        }
        return schluessel;
    };
    return StoreSave::inTransaction<SaveResult>(db, a.head.art, pruefen, write, a.loadedRecord);
}

} // namespace

SaveResult save(const QSqlDatabase &db, const SaveRequest &a, const PositionArray &positionArray)
{
    return saveWith(db, a, positionArray, nullptr);
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &a, const PositionArray &positionArray,
                const BuiltInRows &standard)
{
    return saveWith(db, a, positionArray, &standard);
}

} // namespace VoucherStore
