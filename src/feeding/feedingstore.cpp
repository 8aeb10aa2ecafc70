/*
 * Turns a feeding into a document head and a pair of stock movements per component. The aus...
 * functions preset a Feeding for its origin, artikelzeile and komponente supply its lines, and
 * save passes checkSave and write to one transaction helper. write stores the head first, because
 * its key links the movements, and replaces the old movements when a feeding is changed. Database
 * errors inside write and kopf are thrown as DbError, while a missing record comes back as an
 * empty result.
 */
#include "feedingstore.h"

#include "common/defaults.h"
#include "common/movementrow.h"
#include "common/numbers.h"
#include "common/stockdocumenthead.h"
#include "common/storesave.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>

namespace FeedingStore {

namespace {

using StoreSave::run;

// Overwrites the first entry of that name or appends a new one, so a column already filled is not
// listed twice. The comparison is case-sensitive, so the spelling has to match the one already in
// the list.
void setzen(ColumnValues &felder, const QString &name, const QVariant &wert)
{
    for (auto &[n, w] : felder)
        if (n == name) {
            w = wert;
            return;
        }
    felder.append({name, wert});
}

// Builds the head's columns: the common ones first, then the feeding's own values on top, which is
// why the setzen calls must follow `columns`. The mixer's name becomes the head's info text, and a
// mixer that does not exist ends the save with an exception.
ColumnValues kopf(const QSqlDatabase &db, const Feeding &f, const BuiltInRows &standard)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("select bezeichnung from Lagerstellen where Lnummer = ?"), {f.mischer});
    if (!q.next())
        throw DbError::make(DbError::Kind::Other, 3021,
                            QStringLiteral("Der Mischer (Lagerstelle %1) ist nicht vorhanden.").arg(f.mischer));
    const QString info = q.value(0).toString();

    StockDocumentHead::Werte w;
    w.art = f.art;
    w.nummer = f.nummer;
    w.datum1 = f.datum1;
    w.kommastellenmenge = f.kommastellenmenge;
    w.mengensumme = f.mengensumme;
    w.mengensumme2 = f.mengensumme2;
    w.preisliste = standard.StdLNrPreislisten;
    w.info = info;
    ColumnValues felder = StockDocumentHead::columns(db, w, standard);
    setzen(felder, QStringLiteral("lagerstelle"), f.mischer);
    setzen(felder, QStringLiteral("Zeit"), f.kopfZeit);
    setzen(felder, QStringLiteral("BezahltAm"), f.bezahltAm);
    if (f.formularNamen)
        for (int i = 1; i <= 3; ++i)
            setzen(felder, QStringLiteral("FormularName%1").arg(i), QStringLiteral(""));
    // Under CreationOnly writeHead is told not to stamp, so the creation columns are filled here.
    // The clock is read once, so that date and time belong together even around midnight.
    if (f.stamps == Stamps::CreationOnly) {
        const QDateTime jetzt = Clock::now();
        setzen(felder, QStringLiteral("LNrAnlage"), g().BenutzerNr);
        setzen(felder, QStringLiteral("DatumAnlage"), jetzt.toString(QStringLiteral("yyyyMMdd")));
        setzen(felder, QStringLiteral("UhrzeitAnlage"), jetzt.toString(QStringLiteral("HHmmss")));
    }
    return felder;
}

} // namespace

// Looks an article up by key or by the name in `Bezeichnungbiovorlux`. The column is one of two
// fixed names and only the value is bound. If several articles share the name, the lowest Lnummer
// wins; without a match the result is empty.
std::optional<Artikelzeile> artikelzeile(const QSqlDatabase &db, ArtikelNach nach, const QVariant &wert)
{
    QSqlQuery q(db);
    run(q,
        QStringLiteral(
            "select Lnummer, kommamenge, gebinde1, gebinde2, gebinde3, Einheit, lagerstelle, TM from Artikel "
            "where %1 = ? order by Lnummer limit 1")
            .arg(nach == ArtikelNach::Lnummer ? QStringLiteral("Lnummer") : QStringLiteral("Bezeichnungbiovorlux")),
        {wert});
    if (!q.next())
        return std::nullopt;
    Artikelzeile a;
    a.lnummer = q.value(0).toLongLong();
    a.kommamenge = q.value(1).toInt();
    // Columns 2 to 4 of the select are gebinde1 to gebinde3, so the select's order must be kept.
    for (int i = 0; i < 3; ++i)
        a.gebinde[i] = q.value(2 + i).toLongLong();
    a.einheit = q.value(5).toLongLong();
    a.lagerstelle = q.value(6).toLongLong();
    a.tm = q.value(7);
    return a;
}

// Takes over the article's containers, unit, storage place and TM. The quantities mengesoll and
// mengeist are not touched and remain for the caller to set.
Component komponente(const Artikelzeile &a, int position)
{
    Component c;
    c.position = position;
    c.artikel = a.lnummer;
    c.gebinde1 = a.gebinde[0];
    c.gebinde2 = a.gebinde[1];
    c.gebinde3 = a.gebinde[2];
    c.einheit = a.einheit;
    c.tm = Currency::fromSql(a.tm);
    c.lagerstelle = a.lagerstelle;
    return c;
}

// Values outside 0 to 3, negative ones included, are handled like 4. write books quantities as
// they stand, so rounding has to be done before saving.
Currency mengeGerundet(Currency wert, int kommastellen)
{
    switch (kommastellen) {
    case 0:
        return KaufmRunden0(wert);
    case 1:
        return KaufmRunden1(wert);
    case 2:
        return KaufmRunden2(wert);
    case 3:
        return KaufmRunden3(wert);
    default:
        return KaufmRunden4(wert);
    }
}

Feeding ausFenster(int aktion, qint64 lnummer)
{
    Feeding f;
    f.aktion = aktion;
    f.lnummer = lnummer;
    return f;
}

// The target quantity is booked as 0 and the lines are numbered without gaps; ausLadelauf builds
// on these presets, so a change here reaches it too.
Feeding ausImport()
{
    Feeding f;
    f.stamps = Stamps::None;
    f.bezahltAm = QStringLiteral("00000000");
    f.formularNamen = true;
    f.mengesoll = false;
    f.laufnummer = Laufnummer::Continuous;
    return f;
}

Feeding ausLadelauf()
{
    Feeding f = ausImport();
    f.stamps = Stamps::CreationOnly;
    return f;
}

// The flag is true for a new feeding and for a changed one whose number differs from the loaded
// one. A new feeding passes 0 as its key, a changed one its own.
SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request)
{
    const Feeding &f = request.feeding;
    const bool aendern = f.aktion == 3;
    // The journal finds feedings by number.
    return StockDocumentHead::checkNumber<SaveResult>(db, !aendern || f.nummer != request.loadedNumber, f.art, f.nummer,
                                                      aendern ? f.lnummer : 0);
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &request)
{
    return StoreSave::inTransaction<SaveResult>(
        db, request.feeding.art, [&] { return checkSave(db, request); }, [&] { return write(db, request.feeding); },
        request.loadedRecord);
}

// For callers without a form: there is no loaded number or record to compare, and each outcome
// other than Saved becomes an exception.
qint64 saveImported(const QSqlDatabase &db, const Feeding &f)
{
    const SaveResult e = save(db, {f, 0, nullptr});
    switch (e.outcome) {
    case SaveResult::Outcome::Saved:
        return e.lnummer;
    case SaveResult::Outcome::NumberTaken:
        // Format 'f' with no decimals prints a long number in full, 1200045 for example, instead
        // of with an exponent.
        throw DbError::make(DbError::Kind::Other, 0,
                            QStringLiteral("Die Nummer %1 ist bereits vergeben; es wurde nichts gespeichert.")
                                .arg(f.nummer, 0, 'f', 0));
    case SaveResult::Outcome::RecordGone:
        throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("Der Datensatz wurde inzwischen gelöscht."));
    case SaveResult::Outcome::Failed:
        break;
    }
    throw e.fehler;
}

std::optional<qint64> write(const QSqlDatabase &db, const Feeding &f)
{
    TransactionGuard t(db);
    if (t.beginError())
        throw t.beginError();
    const bool aendern = f.aktion == 3;
    const BuiltInRows standard = readBuiltInRows(db);
    const std::optional<qint64> schluessel = StockDocumentHead::writeHead(
        db, aendern ? 3 : f.aktion, f.lnummer, kopf(db, f, standard), f.stamps == Stamps::ByAction);
    // No head was written, so this returns before any movement is touched and without a commit.
    if (!schluessel)
        return std::nullopt;
    // A change deletes all movements and writes them anew, so components taken out of the feeding
    // disappear. The delete and the inserts share the transaction with the head.
    QSqlQuery q(db);
    if (aendern)
        run(q, QStringLiteral("delete from Bewegungen where Vorgang = ?"), {*schluessel});

    // The movements carry the containers and unit the component was taken with.
    MovementInsert bewegungen(db, QStringLiteral("insert into Bewegungen %1"));
    const QString datum = f.zeilenDatum.isEmpty() ? f.datum1 : f.zeilenDatum;
    int gebucht = 0;
    for (int i = 0; i < f.components.size(); ++i) {
        const Component &c = f.components[i];
        if (f.ohneMengeUebergehen && c.mengeist == Currency())
            continue;
        ++gebucht;
        const int laufnummer = f.laufnummer == Laufnummer::Index ? i + 1 : gebucht;
        const QVariant soll = f.mengesoll ? c.mengesoll.toSql() : QVariant(0);
        using C = MovementColumn;
        // Each component gives two rows with the same number and quantity: direction 1 at the
        // mixer, direction 0 at the component's storage place. With mixer 2 and a component from
        // place 7, the first row names 2 and the second 7.
        for (int richtung : {1, 0}) {
            MovementRow m;
            m.set(C::Vorgang, *schluessel)
                .set(C::Richtung, richtung)
                .set(C::laufnummer, laufnummer)
                .set(C::Datum, datum)
                .set(C::Zeit, f.zeilenZeit)
                .set(C::position, c.position)
                .set(C::Belegeart, f.art)
                .set(C::artikel, c.artikel)
                .set(C::gebinde1, c.gebinde1)
                .set(C::gebinde2, c.gebinde2)
                .set(C::gebinde3, c.gebinde3)
                .set(C::mengesoll, soll)
                .set(C::mengeist, c.mengeist.toSql())
                .set(C::ustsatz, standard.StdLNrSteuersaetze)
                .set(C::kostenstelle, standard.StdLNrKostenstellen)
                .set(C::Einheit, c.einheit)
                .set(C::lagerstelle, richtung == 1 ? f.mischer : c.lagerstelle)
                .set(C::TM, c.tm.toSql())
                .set(C::Lagerbewegung, 1);
            bewegungen.write(m);
        }
    }
    // The key is handed out only once the commit has succeeded.
    if (DbError e = t.commit())
        throw e;
    return schluessel;
}

} // namespace FeedingStore
