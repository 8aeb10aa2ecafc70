/*
 * Turns meter readings into quantities and rates, and keeps a month of them as one head row in
 * Vorgänge plus one row per day and product in Bewegungen. Both products of a day share one
 * PositionArray element; in the table the second product's rows are told apart by Produkt2Versatz,
 * which save adds to the position and load takes off again. Months are found by comparing date
 * text, so the bounds are built on monthText. save stores quantities and sums as handed in and
 * calls neither ablesen nor summen, so the caller has to have them up to date.
 */
#include "productionstore.h"

#include "common/defaults.h"
#include "common/movementrow.h"
#include "common/stockdocumenthead.h"
#include "common/storesave.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

namespace ProductionStore {

namespace {

using StoreSave::run;

// Zero-padded to a fixed width, so that text order is date order: year 2024 and month 7 give
// "202407", and a two-digit day completes the date.
QString monthText(int jahr, int monat)
{
    return QStringLiteral("%1%2").arg(jahr, 4, 10, QChar(u'0')).arg(monat, 2, 10, QChar(u'0'));
}

// A blank time is stored as midnight, the same text load puts in for a null one.
QString zeitText(const FixedText<6> &t)
{
    const QString s = t.stored().trimmed();
    return s.isEmpty() ? QStringLiteral("000000") : s;
}

struct ArtikelDaten
{
    QString bezeichnung;
};

// An article without a row yields an empty text, not an error.
QString bezeichnung(const QSqlDatabase &db, qint64 artikel)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("select bezeichnung from Artikel where Lnummer = ?"), {artikel});
    return q.next() ? q.value(0).toString() : QString();
}

// The head of table H: everything but the built-in keys comes from the window.
ColumnValues kopfFelder(const QSqlDatabase &db, const Kopf &k, const BuiltInRows &gl)
{
    StockDocumentHead::Werte w;
    w.art = Art;
    w.nummer = k.nummer;
    w.datum1 = monthText(k.jahr, k.monat) + QStringLiteral("01");
    w.kommastellenmenge = k.kommastellen;
    w.mengensumme = k.summe1;
    w.mengensumme2 = k.summe2;
    w.preisliste = gl.StdLNrPreislisten;
    w.info = bezeichnung(db, k.artikel1);
    // The second product is optional: key 0 and the built-in article both count as none and leave
    // its text empty.
    w.info2 = k.artikel2 != 0 && k.artikel2 != gl.StdLNrArtikel ? bezeichnung(db, k.artikel2) : QStringLiteral("");
    return StockDocumentHead::columns(db, w, gl);
}

} // namespace

int tageImMonat(int monat, int jahr)
{
    // An invalid month would make QDate report 0 days; 31 keeps all day rows usable instead.
    if (monat < 1 || monat > 12)
        return 31;
    return QDate(jahr, monat, 1).daysInMonth();
}

// Hours as a fraction, read from the last six digits after padding on the left: "730" becomes
// "000730", 7 minutes 30 seconds, so 0.125. Blank text gives 0.
double stunden(const QString &zeit)
{
    const QString t = (QStringLiteral("000000") + zeit.trimmed()).right(6);
    const auto teil = [&t](int von) { return t.mid(von, 2).trimmed().toInt(); };
    return teil(0) + teil(2) / 60.0 + teil(4) / 3600.0;
}

Tageswerte ablesen(Currency stand, Currency vorher, const QString &t0, const QString &t1, int tage)
{
    Tageswerte w;
    w.menge = stand - vorher;
    // The span runs from t0 on the earlier day to t1, `tage` days later, with at least one day
    // assumed. From 060000 to 180000 a day later it is 18 + 24 - 6 = 36 hours; a difference of 360
    // then gives 10 per hour and 240 per day.
    const Currency h = Currency::fromDouble(stunden(t1) + 24.0 * std::max(tage, 1) - stunden(t0));
    // A span of zero hours leaves both rates at zero rather than dividing by it.
    if (h != Currency()) {
        w.proStunde = w.menge / h;
        // Taken from the quantity, not from the hourly rate, so that rate's rounding is not
        // multiplied by 24.
        w.proTag = Currency::mulDiv(w.menge, Currency::fromInt(24), h);
    }
    return w;
}

std::optional<Ablesung> letzteAblesungVormonat(const QSqlDatabase &db, qint64 artikel, int jahr, int monat)
{
    // January looks back to December of the year before.
    if (monat <= 1) {
        monat = 12;
        --jahr;
    } else {
        --monat;
    }
    // Day 31 serves as the upper bound for shorter months too, since the dates are compared as
    // text. Readings of zero are passed over, so the result may lie days before the month's end;
    // its day is returned for the caller to count from.
    const QString m = monthText(jahr, monat);
    QSqlQuery q(db);
    run(q,
        QStringLiteral("select \"Zählerstand\", Zeit, Datum from Bewegungen where Belegeart = ? and artikel = ? "
                       "and Datum >= ? and Datum <= ? and \"Zählerstand\" <> 0 order by Datum desc limit 1"),
        {Art, artikel, m + QStringLiteral("01"), m + QStringLiteral("31")});
    if (!q.next())
        return std::nullopt;
    return Ablesung{Currency::fromSql(q.value(0)), q.value(1).toString(), q.value(2).toString().mid(6, 2).toInt()};
}

// With several documents in one month, the one with the lowest number is taken.
std::optional<Fund> monatSuchen(const QSqlDatabase &db, int jahr, int monat)
{
    const QString m = monthText(jahr, monat);
    QSqlQuery q(db);
    run(q,
        QStringLiteral("select Lnummer, nummer from \"Vorgänge\" where Art = ? and Datum1 >= ? and Datum1 <= ? "
                       "order by nummer limit 1"),
        {Art, m + QStringLiteral("01"), m + QStringLiteral("31")});
    if (!q.next())
        return std::nullopt;
    return Fund{q.value(0).toLongLong(), q.value(1).toDouble()};
}

// Last means the highest number, which need not belong to the latest month.
std::optional<Last> letzterBeleg(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("select nummer, Datum1 from \"Vorgänge\" where Art = ? order by nummer desc limit 1"), {Art});
    if (!q.next())
        return std::nullopt;
    const QString datum = q.value(1).toString();
    return Last{q.value(0).toDouble(), datum.mid(4, 2).toInt(), datum.left(4).toInt()};
}

// Without a head row `gefunden` keeps its default and `tage` is left untouched.
Geladen load(const QSqlDatabase &db, qint64 lnummer, PositionArray &tage, bool storniert)
{
    Geladen g;
    QSqlQuery q(db);
    run(q, QStringLiteral("select nummer, Datum1, kommastellenmenge from \"Vorgänge\" where Lnummer = ?"), {lnummer});
    if (!q.next())
        return g;
    g.gefunden = true;
    g.head.nummer = q.value(0).toDouble();
    const QString datum = q.value(1).toString();
    g.head.jahr = datum.left(4).toInt();
    g.head.monat = datum.mid(4, 2).toInt();
    g.head.kommastellen = q.value(2).toInt();
    q.finish();
    run(q,
        QStringLiteral("select position, artikel, Zeit, \"Zählerstand\", mengesoll, mengeist from Bewegungen "
                       "where Vorgang = ? order by position"),
        {lnummer});
    tage.setCount(0);
    // For a cancelled document only the actual quantities change sign; readings and the mengesoll
    // column are taken as stored.
    const Currency vorzeichen = Currency::fromInt(storniert ? -1 : 1);
    while (q.next()) {
        const int position = q.value(0).toInt();
        // Each product's article is read from its first day's row alone.
        if (position == 1)
            g.head.artikel1 = q.value(1).toLongLong();
        if (position == Produkt2Versatz + 1)
            g.head.artikel2 = q.value(1).toLongLong();
        const QString zeit = q.value(2).isNull() ? QStringLiteral("000000") : q.value(2).toString();
        // The order by position matters here: product 1's rows create the elements that product
        // 2's rows then fill.
        if (position <= Produkt2Versatz) {
            // One element per product-1 row, in their order.
            tage.setCount(tage.PositionenAnzahl() + 1);
            Belegposition &p = tage[tage.PositionenAnzahl()];
            p.position = position;
            p.zeit1 = zeit;
            p.zaehlerstand1 = Currency::fromSql(q.value(3));
            p.mengesoll = Currency::fromSql(q.value(4));
            p.mengeist1 = Currency::fromSql(q.value(5)) * vorzeichen;
        } else {
            // Found by index, not by the element's `position`, so the days pair up only while
            // product 1's positions run from 1 without gaps. A row with no element is dropped.
            const int i = position - Produkt2Versatz;
            if (i < 1 || i > tage.PositionenAnzahl())
                continue;
            Belegposition &p = tage[i];
            p.zeit2 = zeit;
            p.zaehlerstand2 = Currency::fromSql(q.value(3));
            // For product 2 the column mengesoll belongs to the field `mengeist`; save maps it the
            // same way.
            p.mengeist = Currency::fromSql(q.value(4));
            p.mengeist2 = Currency::fromSql(q.value(5)) * vorzeichen;
        }
    }
    return g;
}

std::pair<Currency, Currency> summen(const PositionArray &tage)
{
    Currency s1, s2;
    for (int i = 1; i <= tage.PositionenAnzahl(); ++i) {
        s1 += tage[i].mengeist1;
        s2 += tage[i].mengeist2;
    }
    return {s1, s2};
}

SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request)
{
    // Action 3 changes an existing document, whose own key goes along with the check; otherwise
    // the key is 0.
    const bool aendern = request.aktion == 3;
    // A change keeps its number unchecked only while the number stays as loaded.
    return StockDocumentHead::checkNumber<SaveResult>(db, !aendern || request.head.nummer != request.loadedNumber, Art,
                                                      request.head.nummer, aendern ? request.lnummer : 0);
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &tage)
{
    const int aktion = request.aktion;
    const qint64 lnummer = request.lnummer;
    const Kopf &kopf = request.head;
    const auto pruefen = [&] { return checkSave(db, request); };
    const auto schreiben = [&]() -> std::optional<qint64> {
        QSqlQuery q(db);
        const BuiltInRows gl = readBuiltInRows(db);
        const std::optional<qint64> schluessel =
            StockDocumentHead::writeHead(db, aktion, lnummer, kopfFelder(db, kopf, gl), true);
        if (!schluessel)
            return std::nullopt;
        // A change replaces the day rows as a whole, so days no longer present leave nothing
        // behind.
        if (aktion == 3)
            run(q, QStringLiteral("delete from Bewegungen where Vorgang = ?"), {lnummer});
        // Elements past the month's end are not written: with 31 elements, February 2023 gets 28
        // rows per product.
        const int n = std::min(tage.PositionenAnzahl(), tageImMonat(kopf.monat, kopf.jahr));
        const QString monat = monthText(kopf.jahr, kopf.monat);
        // Containers and unit from the product's article as it is now.
        MovementInsert bewegungen(db, QStringLiteral("insert into Bewegungen %1"));
        using C = MovementColumn;
        for (int produkt = 1; produkt <= 2; ++produkt) {
            const int versatz = produkt == 1 ? 0 : Produkt2Versatz;
            const qint64 artikel = produkt == 1 ? kopf.artikel1 : kopf.artikel2;
            for (int i = 1; i <= n; ++i) {
                const Belegposition &p = tage[i];
                MovementRow m;
                // Richtung 1 with Lagerbewegung 1 makes the row add its mengeist to the stock
                // figures. `laufnummer` follows the index, while date and `position` follow the
                // element's own position.
                m.set(C::Vorgang, *schluessel)
                    .set(C::Richtung, 1)
                    .set(C::laufnummer, i + versatz)
                    .set(C::Datum, monat + QStringLiteral("%1").arg(p.position, 2, 10, QChar(u'0')))
                    .set(C::Zeit, zeitText(produkt == 1 ? p.zeit1 : p.zeit2))
                    .set(C::position, p.position + versatz)
                    .set(C::Belegeart, Art)
                    .set(C::artikel, artikel)
                    .set(C::Zaehlerstand, (produkt == 1 ? p.zaehlerstand1 : p.zaehlerstand2).toSql())
                    .set(C::mengesoll, (produkt == 1 ? p.mengesoll : p.mengeist).toSql())
                    .set(C::mengeist, (produkt == 1 ? p.mengeist1 : p.mengeist2).toSql())
                    .set(C::ustsatz, gl.StdLNrSteuersaetze)
                    .set(C::kostenstelle, gl.StdLNrKostenstellen)
                    .set(C::lagerstelle, kopf.lagerstelle != 0 ? kopf.lagerstelle : gl.StdLNrLagerstellen)
                    .set(C::Lagerbewegung, 1);
                // Days without a reading are written too, for both products, so each product's key
                // must yield a row; the first that does not ends the writing with an exception.
                if (bewegungen.write(m) != 1)
                    throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Artikel %1 fehlt").arg(artikel));
            }
        }
        return schluessel;
    };
    return StoreSave::inTransaction<SaveResult>(db, Art, pruefen, schreiben, request.loadedRecord);
}

} // namespace ProductionStore
