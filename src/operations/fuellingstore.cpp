/*
 * Stores a fuelling as one row in Vorgänge with its lines in Bewegungen, and reads it back. save
 * hands checkSave and a writing step to StoreSave::inTransaction: headColumns builds the head,
 * writeHead stores it, and the key it returns ties the movement rows to it. load fills a Kopf and
 * the caller's PositionArray from the same two tables. A pumpPrice set in the Kopf switches both
 * the head and the lines to a dispenser's booking. Database errors travel as DbError, and save
 * turns currency overflows into the same type.
 */
#include "fuellingstore.h"

#include "messwertspalte.h"

#include "common/defaults.h"
#include "common/movementrow.h"
#include "common/stockdocumenthead.h"
#include "common/storesave.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>
#include <QVariant>

namespace FuellingStore {

QString bewegungEinfuegen()
{
    // The closing blank lets the caller append "select ..." or "values (...)" directly.
    return QStringLiteral("insert into Bewegungen (%1) ").arg(movementColumnList());
}

namespace {

using StoreSave::run;

QString bezeichnung(const QSqlDatabase &db, const QString &tabelle, qint64 lnummer)
{
    QSqlQuery q(db);
    // A table name cannot be bound as a parameter, so it goes into the statement text in quotes;
    // the callers here pass fixed names. A missing row gives an empty string, not a null one.
    run(q, QStringLiteral("select Bezeichnung from \"%1\" where Lnummer = ?").arg(tabelle), {lnummer});
    return q.next() ? q.value(0).toString() : QStringLiteral("");
}

QString zeitText(const QString &zeit)
{
    bool ok = false;
    // Brings a time to six digits by restoring leading zeros: "70500" becomes "070500". Empty text
    // or text that is not a whole number becomes "000000".
    const int z = zeit.trimmed().toInt(&ok);
    return QStringLiteral("%1").arg(ok ? z : 0, 6, 10, QChar(u'0'));
}

} // namespace

ColumnValues headColumns(const QSqlDatabase &db, const Kopf &k, const BuiltInRows &standard)
{
    StockDocumentHead::Werte w;
    w.art = Art;
    w.nummer = k.nummer;
    w.datum1 = k.datum;
    w.kommastellenmenge = k.mengenStellen;
    w.kommastellenPreis = k.preisStellen;
    // Net and gross both take the same amount sum; the head carries no tax difference.
    w.nettosumme = k.betragssumme;
    w.bruttosumme = k.betragssumme;
    w.mengensumme = k.mengensumme;
    // A pump price given by the dispenser is stored as it is. Otherwise the average is worked out
    // from the two sums.
    w.mengensumme2 = k.pumpPrice ? *k.pumpPrice : mengensumme2(k.betragssumme, k.mengensumme);
    w.preisliste = k.preisliste;
    w.info = bezeichnung(db, QStringLiteral("Zapfsäulen"), k.zapfsaeule);
    w.info2 = bezeichnung(db, QStringLiteral("Fahrzeuge"), k.fahrzeug);
    ColumnValues f = StockDocumentHead::columns(db, w, standard);
    // Qt binds a null QString as SQL NULL, so the advertising text is replaced by an empty string
    // first. The time takes the same six-digit form here as in the movement rows.
    StockDocumentHead::mergeColumnValues(
        f, {{QStringLiteral("werbetext"), k.werbetext.isNull() ? QStringLiteral("") : k.werbetext},
            {QStringLiteral("Fahrzeug"), k.fahrzeug},
            {QStringLiteral("Bh"), k.bh.toSql()},
            {QStringLiteral("Zapfsäule"), k.zapfsaeule},
            {QStringLiteral("Zeit"), zeitText(k.zeit)}});
    return f;
}

Currency BetriebsstundenVorbelegen(const QSqlDatabase &db, qint64 fahrzeug)
{
    QSqlQuery q(db);
    run(q,
        QStringLiteral("select m.Nummer from Fahrzeuge f join Messwerte m on m.Lnummer = f.Messwert "
                       "where f.Lnummer = ?"),
        {fahrzeug});
    // No row means that the vehicle does not exist or names no existing measured value; both end
    // in a proposal of 0.
    if (!q.next())
        return {};
    const QString spalte = messwertSpalte(q.value(0).toInt());
    q.finish();
    if (spalte.isEmpty())
        return {};
    // The column name comes from messwertSpalte and is set into the text, since columns cannot be
    // bound. An aggregate without grouping returns one row even when no reading is positive; its
    // value is then NULL.
    run(q, QStringLiteral("select max(\"%1\") from MesswerteStunde where \"%1\" > 0").arg(spalte));
    return q.next() ? Currency::fromSql(q.value(0)) : Currency();
}

double nextNumber(const QSqlDatabase &db)
{
    return StoreSave::nextNumber<double>(db, QStringLiteral("Vorgänge"), QStringLiteral("Art = ?"), {Art});
}

Currency mengensumme2(Currency betragssumme, Currency mengensumme)
{
    // Keeps the division below from meeting a zero quantity. As an example, 81.63 for 45.5 kg is
    // 1.794..., stored as 1.79.
    if (betragssumme == Currency() || mengensumme == Currency())
        return {};
    return (betragssumme / mengensumme).rounded(2);
}

Geladen load(const QSqlDatabase &db, qint64 lnummer, PositionArray &positionen, bool storniert)
{
    Geladen l;
    QSqlQuery q(db);
    run(q,
        QStringLiteral("select nummer, Datum1, Zeit, \"Zapfsäule\", Fahrzeug, Bh, preisliste, werbetext, "
                       "kommastellenmenge, KommastellenPreis, Nettosumme from \"Vorgänge\" where Lnummer = ?"),
        {lnummer});
    // Without a head the result keeps gefunden at false, and positionen has not been touched.
    if (!q.next())
        return l;
    l.gefunden = true;
    // The quantity sum and pumpPrice are not read, so they keep their defaults in the loaded head.
    // A caller that saves this head again has to supply the quantity sum from the lines.
    Kopf &k = l.head;
    k.nummer = q.value(0).toDouble();
    k.datum = q.value(1).toString();
    k.zeit = q.value(2).toString();
    k.zapfsaeule = q.value(3).toLongLong();
    k.fahrzeug = q.value(4).toLongLong();
    k.bh = Currency::fromSql(q.value(5));
    k.preisliste = q.value(6).toLongLong();
    k.werbetext = q.value(7).toString();
    k.mengenStellen = q.value(8).toInt();
    k.preisStellen = q.value(9).toInt();
    k.betragssumme = Currency::fromSql(q.value(10));
    q.finish();
    positionen.beginLoad();
    // The left join keeps a line whose article is gone; its Verrechnungeinheit is then NULL and
    // read as 0. laufnummer settles the order of lines that share a position.
    run(q,
        QStringLiteral("select b.position, b.artikel, b.mengeist, b.preis, b.wert, b.Einheit, b.gebinde1, "
                       "b.anzahleingabe, b.preiseingabe, b.lagerstelle, a.Verrechnungeinheit "
                       "from Bewegungen b left join Artikel a on a.Lnummer = b.artikel "
                       "where b.Vorgang = ? order by b.position, b.laufnummer"),
        {lnummer});
    while (q.next()) {
        Belegposition *p = positionen.appendLoaded();
        // No room for another line ends the load with an error, so a document is not returned with
        // part of its lines.
        if (!p)
            throw DbError::make(DbError::Kind::Other, 6, QStringLiteral("Überlauf"));
        p->position = q.value(0).toInt();
        p->artikel = q.value(1).toLongLong();
        p->mengeist = Currency::fromSql(q.value(2));
        p->preis = Currency::fromSql(q.value(3));
        p->wert = Currency::fromSql(q.value(4));
        p->einheit = q.value(5).toLongLong();
        p->gebinde1 = q.value(6).toLongLong();
        p->anzahleingabe = q.value(7).toInt();
        p->preiseingabe = q.value(8).toInt();
        p->lagerstelle = q.value(9).toLongLong();
        p->verrechnungeinheit = q.value(10).toInt();
        // A line of 40 at 1.80 with amount 72 becomes -40 at 1.80 with amount -72. The amount sum
        // in the head stays as read.
        if (storniert) {
            p->mengeist = -p->mengeist;
            p->wert = -p->wert;
        }
    }
    return l;
}

SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request)
{
    return StockDocumentHead::checkNumber<SaveResult>(db, request.aktion != 3, Art, request.record.nummer, 0);
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positionen)
{
    const int aktion = request.aktion;
    const qint64 lnummer = request.lnummer;
    const Kopf &kopf = request.record;
    const auto pruefen = [&] { return checkSave(db, request); };
    const auto schreiben = [&]() -> std::optional<qint64> {
        QSqlQuery q(db);
        const BuiltInRows standard = readBuiltInRows(db);
        const std::optional<qint64> gespeichert =
            StockDocumentHead::writeHead(db, aktion, lnummer, headColumns(db, kopf, standard), !kopf.pumpPrice);
        // Without a key from writeHead there is nothing the lines could belong to, so they are
        // skipped and the empty result goes to inTransaction.
        if (!gespeichert)
            return std::nullopt;
        const qint64 schluessel = *gespeichert;
        // The old lines have to go before the loop writes the new ones under the same document. A
        // new head has none to remove.
        if (aktion == 3)
            run(q, QStringLiteral("delete from Bewegungen where Vorgang = ?"), {lnummer});
        const QString zeit = zeitText(kopf.zeit);
        // The article's containers and unit are read in the statement, so a line whose article is
        // missing inserts nothing.
        MovementInsert bewegungen(db, QStringLiteral("insert into Bewegungen %1"));
        using C = MovementColumn;
        // The array counts from 1, and i also becomes laufnummer. The lines are therefore numbered
        // without gaps even where positions repeat, and load can restore their order.
        for (int i = 1; i <= positionen.PositionenAnzahl(); ++i) {
            const Belegposition &p = positionen[i];
            MovementRow m;
            m.set(C::Vorgang, schluessel)
                .set(C::Richtung, 0)
                .set(C::laufnummer, i)
                .set(C::Datum, kopf.datum)
                .set(C::Zeit, zeit)
                .set(C::position, p.position)
                .set(C::Belegeart, Art)
                .set(C::artikel, p.artikel)
                .setQuantityAndPrice(p)
                .set(C::ustsatz, standard.StdLNrSteuersaetze)
                .set(C::kostenstelle, standard.StdLNrKostenstellen)
                .set(C::lagerstelle, p.lagerstelle)
                .set(C::effektivpreis, kopf.pumpPrice ? Currency().toSql() : p.preis.toSql())
                .set(C::effektivwert, kopf.pumpPrice ? Currency().toSql() : p.wert.toSql())
                .set(C::Lagerbewegung, 1);
            // One line must insert exactly one row; a count of 0 means that its article was not
            // found. The throw happens inside the transaction, so the head and the earlier lines
            // do not stay behind.
            if (bewegungen.write(m) != 1)
                throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Artikel %1 fehlt").arg(p.artikel));
        }
        return schluessel;
    };
    // A value beyond the currency range fails the save as a plant error does.
    const auto schreibenGeprueft = [&] {
        // CurrencyError is a type of its own. Turning it into a DbError with the same number and
        // text lets it leave by the path the database errors take.
        try {
            return schreiben();
        } catch (const CurrencyError &f) {
            throw DbError::make(DbError::Kind::Other, f.number(), f.description());
        }
    };
    return StoreSave::inTransaction<SaveResult>(db, Art, pruefen, schreibenGeprueft, request.loadedRecord);
}

} // namespace FuellingStore
