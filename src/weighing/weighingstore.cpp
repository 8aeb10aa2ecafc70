#include "weighingstore.h"

#include "axleweights.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/recordnotice.h"
#include "common/sqlidentifier.h"
#include "common/stampvalues.h"
#include "common/storesave.h"
#include "platform/db.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace WeighingStore {

namespace {

// The row of a key, or error 3021 when the table has none.
// Each save asks the same few reads for other keys: their statements are kept.
std::optional<QSqlRecord> ersteZeile(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    std::optional<QSqlRecord> r;
    if (const DbError e = Db::queryKept(db, sql, binds, [&](QSqlQuery &q) {
            if (q.next())
                r = q.record();
        }))
        throw e;
    return r;
}

QSqlRecord zeile(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    std::optional<QSqlRecord> r = ersteZeile(db, sql, binds);
    if (!r)
        throw NumberedError(Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    return *std::move(r);
}

QVariant gebunden(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toSql();
    return v;
}

void setzen(QList<std::pair<QString, QVariant>> &felder, const QString &name, const QVariant &wert)
{
    if (!wert.isNull())
        felder.append({name, wert});
}

bool nummerVorhanden(const QSqlDatabase &db, const SaveRequest &a)
{
    QString sql = QStringLiteral("SELECT 1 FROM Wiegungen WHERE nummer = ?");
    QVariantList binds{a.nummer};
    if (a.aktion == 3) {
        sql += QStringLiteral(" AND lnummer <> ?");
        binds << a.schluessel;
    }
    bool vorhanden = false;
    if (const DbError e = Db::rowExistsKept(db, sql + QStringLiteral(" LIMIT 1"), binds, &vorhanden))
        throw e;
    return vorhanden;
}

// The figures the save adds to the window's values, in the order they are written.
QList<std::pair<QString, QVariant>> berechnet(const QSqlDatabase &db, const SaveRequest &a)
{
    QList<std::pair<QString, QVariant>> f;
    const QSqlRecord artikel =
        zeile(db, QStringLiteral("SELECT verrechnungtm, Einheit FROM Artikel WHERE lnummer = ?"), {a.artikel});
    Wiegungsrechnung::Eingabe e = a.rechnung;
    e.verrechnungTM = !artikel.isNull(0) && artikel.value(0).toInt() == 1;
    const Wiegungsrechnung::WeighingFigures r = Wiegungsrechnung::compute(e);
    f.append({QStringLiteral("Leergewicht"), QVariant::fromValue(r.leergewicht)});
    f.append({QStringLiteral("Nettogewicht"), QVariant::fromValue(r.nettogewicht)});

    for (int n = 0; n < 3; ++n) {
        const QSqlRecord fz = zeile(
            db, QStringLiteral("SELECT fixkostenh, variablekostenh FROM Fahrzeuge WHERE lnummer = ?"), {a.fahrzeug[n]});
        if (!fz.isNull(0) && !fz.isNull(1))
            f.append({QStringLiteral("FahrzeugKosten%1").arg(n + 1),
                      QVariant::fromValue(Wiegungsrechnung::kosten(a.stunden, Currency::fromSql(fz.value(0)) +
                                                                                  Currency::fromSql(fz.value(1))))});
    }
    const QSqlRecord fahrer =
        zeile(db, QStringLiteral("SELECT Kürzel, Namenszeile, kosten FROM Kunden WHERE lnummer = ?"), {a.fahrer});
    setzen(f, QStringLiteral("FahrerKürzel"), fahrer.value(0));
    setzen(f, QStringLiteral("FahrerBezeichnung"), fahrer.value(1));
    if (!fahrer.isNull(2))
        f.append({QStringLiteral("FahrerKosten"),
                  QVariant::fromValue(Wiegungsrechnung::kosten(a.stunden, Currency::fromSql(fahrer.value(2))))});

    // The base price of the article in the address's price list; its quantity tiers do not count.
    // An address without a price list (the built-in one) has no price; a price list it names must exist.
    const QSqlRecord kunde = zeile(db, QStringLiteral("SELECT preisliste FROM Kunden WHERE lnummer = ?"), {a.adresse});
    std::optional<QSqlRecord> preis;
    if (!kunde.isNull(0)) {
        const QSqlRecord liste =
            zeile(db, QStringLiteral("SELECT lnummer FROM Preislisten WHERE lnummer = ?"), {kunde.value(0)});
        preis = ersteZeile(db, QStringLiteral("SELECT preis FROM Preise WHERE Preisliste = ? AND Artikel = ? LIMIT 1"),
                           {liste.value(0), a.artikel});
    }
    if (preis) {
        const Currency p = Currency::fromSql(preis->value(0));
        const QSqlRecord einheit =
            zeile(db, QStringLiteral("SELECT faktor FROM Einheiten WHERE lnummer = ?"), {artikel.value(1)});
        f.append({QStringLiteral("Preis"), QVariant::fromValue(p)});
        f.append({QStringLiteral("Betrag"),
                  QVariant::fromValue(Wiegungsrechnung::betrag(r.menge, p, Currency::fromSql(einheit.value(0))))});
    } else {
        f.append({QStringLiteral("Preis"), QVariant::fromValue(Currency())});
        f.append({QStringLiteral("Betrag"), QVariant::fromValue(Currency())});
    }
    f.append({QStringLiteral("FTM"), QVariant::fromValue(r.ftm)});
    f.append({QStringLiteral("NettoTM"), QVariant::fromValue(r.nettoTM)});
    return f;
}

qint64 schreiben(const QSqlDatabase &db, const SaveRequest &a, const QList<std::pair<QString, QVariant>> &felder)
{
    QStringList namen;
    QVariantList werte;
    for (const auto &[name, wert] : felder) {
        if (wert.isNull())
            continue;
        const QVariant v = gebunden(wert);
        if (a.aktion == 3 && a.loadedRecord) {
            const QVariant alt = a.loadedRecord->ownValue(name);
            if (!alt.isNull() && alt == v)
                continue;
        }
        namen << quoted(name);
        werte << v;
    }
    QSqlQuery q(db);
    if (a.aktion == 3) {
        // Nothing differs from the row loaded: the weighing is left as it is stored, its change
        // stamp included; it only has to be there still.
        if (namen.isEmpty()) {
            if (const DbError e = Db::query(q, QStringLiteral("SELECT 1 FROM Wiegungen WHERE lnummer = ?"),
                                            {a.schluessel}))
                throw e;
            return q.next() ? a.schluessel : 0;
        }
        AenderungStempeln(db, QStringLiteral("Wiegungen"), a.schluessel, 3);
        QStringList zuweisungen;
        for (const QString &n : namen)
            zuweisungen << n + QStringLiteral(" = ?");
        werte << a.schluessel;
        if (const DbError e = Db::query(
                q, QStringLiteral("UPDATE Wiegungen SET %1 WHERE lnummer = ?").arg(zuweisungen.join(u',')), werte))
            throw e;
        return q.numRowsAffected() > 0 ? a.schluessel : 0;
    }
    // New weighings mostly fill the same columns: the statement of each column set is kept.
    qint64 key = 0;
    if (const DbError e = Db::queryKept(db,
                                        QStringLiteral("INSERT INTO Wiegungen (%1) VALUES (%2)")
                                            .arg(namen.join(u','), QStringLiteral("?,").repeated(namen.size()).chopped(1)),
                                        werte, [&](QSqlQuery &eingefuegt) { key = eingefuegt.lastInsertId().toLongLong(); }))
        throw e;
    AenderungStempeln(db, QStringLiteral("Wiegungen"), key, a.aktion);
    return key;
}

} // namespace

SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &a)
{
    SaveResult antwort;
    Steps schritt(Steps::Then::End, [&](const StepError &e) { antwort.fehler = e; }, {});
    const bool gelesen = schritt([&] {
        // A change checks it too when the number was edited, since the print and ">>"/"<<" find
        // weighings by their number.
        antwort.outcome = (a.aktion != 3 || a.nummer != a.loadedNumber) && nummerVorhanden(db, a)
                               ? SaveResult::Outcome::NumberTaken
                               : SaveResult::Outcome::Saved;
    });
    if (!gelesen)
        antwort.outcome = SaveResult::Outcome::Failed;
    return antwort;
}

namespace {

// What an axle change writes, inside the weighing's save (applyAxles): the points' marks, the axle's weight
// and the weighing's gross weight, each only where it differs from what is stored.

// The marks of `punkte` that differ from those read.
void writeStatuses(const QSqlDatabase &db, const QVector<AxleWeights::Punkt> &punkte, const QVector<int> &status)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("UPDATE MesswerteWaage SET status = ? WHERE Lnummer = ?")))
        throw DbError::fromQt(q.lastError());
    for (qsizetype i = 0; i < punkte.size(); ++i) {
        if (punkte[i].status == status[i])
            continue;
        StoreSave::runPrepared(q, {status[i], punkte[i].lnummer});
    }
}

// Marks the points of the axle row by the method.
void PunkteBerechnung(const QSqlDatabase &db, qint64 gewichtlnummer, int verfahren)
{
    const QVector<AxleWeights::Punkt> p = AxleWeights::punkte(db, gewichtlnummer);
    writeStatuses(db, p, AxleWeights::markieren(p, verfahren));
}

struct AxleAndGross
{
    Currency axle;  // the axle weight written
    Currency gross; // the gross weight written, rounded to a multiple of 10
};

// The weight of the axle row from its marked points, and the sum of the weighing's axle weights
// as its `Gesamtgewicht`. The factor of the manual method is taken from the method the axle row
// holds.
AxleAndGross GewichtBerechnen(const QSqlDatabase &db, qint64 gewichtlnummer)
{
    QSqlQuery q(db);
    StoreSave::run(q, QStringLiteral("SELECT Wiegung, Messverfahren, Gewicht FROM Gewichte WHERE Lnummer = ?"),
                   {gewichtlnummer});
    if (!q.next())
        throw NumberedError(Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    const qint64 wiegung = q.value(0).toLongLong();
    const int verfahren = q.value(1).toInt();
    const bool hatte = !q.isNull(2);
    const Currency vorher = Currency::fromSql(q.value(2));
    AxleAndGross g;
    g.axle = AxleWeights::gewicht(AxleWeights::punkte(db, gewichtlnummer), verfahren);
    if (!hatte || vorher != g.axle)
        StoreSave::run(q, QStringLiteral("UPDATE Gewichte SET Gewicht = ? WHERE Lnummer = ?"),
                       {QVariant::fromValue(g.axle), gewichtlnummer});
    StoreSave::run(q, QStringLiteral("SELECT Gewicht FROM Gewichte WHERE Wiegung = ?"), {wiegung});
    double summe = 0;
    while (q.next())
        summe += Currency::fromSql(q.value(0)).toDouble();
    Currency gesamt = Currency::fromDouble(summe);
    g.gross = KaufmRunden10(gesamt);
    StoreSave::run(q, QStringLiteral("UPDATE Wiegungen SET Gesamtgewicht = ? WHERE Lnummer = ?"),
                   {QVariant::fromValue(g.gross), wiegung});
    return g;
}

// One write of a weighing in one transaction, after the changed-elsewhere check of `loaded`:
// `schreiben` writes and gives its result; anything but Saved, or an error, leaves the plant as it
// was. Saved only once the commit went through, and then announced (RecordNotice).
template <class Write> SaveResult inWeighingTransaction(const QSqlDatabase &db, LoadedRecord *loaded, Write &&schreiben)
{
    SaveResult antwort;
    Steps schritt(Steps::Then::End, [&](const StepError &e) { antwort.fehler = e; }, {});
    schritt([&] {
        TransactionGuard guard(db);
        if (guard.beginError())
            throw guard.beginError();
        StoreSave::ChangeGuard changeGuard(db, loaded);
        changeGuard.begin();
        SaveResult e = schreiben();
        if (e.outcome == SaveResult::Outcome::Saved) {
            changeGuard.beforeCommit();
            RecordNotice::afterCommit(db, {RecordChange::What::Saved, Art, e.schluessel, {}});
            if (const DbError f = guard.commit())
                throw f;
            changeGuard.committed();
        }
        antwort = std::move(e);
    });
    return antwort;
}

} // namespace

SaveResult save(const QSqlDatabase &db, const SaveRequest &a)
{
    return inWeighingTransaction(db, a.loadedRecord, [&] {
        // Checked inside the transaction, so that no other save takes the number meanwhile.
        if (SaveResult geprueft = checkSave(db, a); geprueft.outcome != SaveResult::Outcome::Saved)
            return geprueft;
        SaveResult e;
        // The axle page's changes go with the weighing: its gross weight follows from them.
        if (!a.achsen.isEmpty()) {
            if (applyAxles(db, a.schluessel, a.achsen).outcome != SaveResult::Outcome::Saved) {
                e.outcome = SaveResult::Outcome::RecordGone;
                return e;
            }
            for (const auto &[achse, figuren] : a.axleFigures)
                storeAxleFigures(db, achse, figuren);
        }
        QList<std::pair<QString, QVariant>> felder = a.felder;
        felder.append(berechnet(db, a));
        const qint64 key = schreiben(db, a, felder);
        if (key == 0) {
            e.outcome = SaveResult::Outcome::RecordGone;
            return e;
        }
        e.outcome = SaveResult::Outcome::Saved;
        e.schluessel = key;
        for (const auto &[name, wert] : felder)
            if (!wert.isNull())
                e.gespeichert.insert(name.toLower(), wert);
        return e;
    });
}

SaveResult applyAxles(const QSqlDatabase &db, qint64 wiegung, const QList<AxleRequest> &aenderungen)
{
    SaveResult e;
    e.outcome = SaveResult::Outcome::Saved;
    e.schluessel = wiegung;
    QSqlQuery q(db);
    for (const AxleRequest &a : aenderungen) {
        StoreSave::run(q, QStringLiteral("SELECT 1 FROM Gewichte WHERE Lnummer = ? AND Wiegung = ?"),
                       {a.achse, wiegung});
        if (!q.next()) {
            e.outcome = SaveResult::Outcome::RecordGone;
            e.gespeichert.clear();
            return e;
        }
        if (a.verfahren) {
            StoreSave::run(q, QStringLiteral("UPDATE Gewichte SET Messverfahren = ? WHERE Lnummer = ?"),
                           {*a.verfahren, a.achse});
            PunkteBerechnung(db, a.achse, *a.verfahren);
        } else {
            const QVector<AxleWeights::Punkt> punkte = AxleWeights::punkte(db, a.achse);
            QHash<qint64, int> neu;
            for (const auto &[punkt, s] : a.status)
                neu.insert(punkt, s);
            QVector<int> status(punkte.size());
            for (qsizetype i = 0; i < punkte.size(); ++i)
                status[i] = neu.value(punkte[i].lnummer, punkte[i].status);
            writeStatuses(db, punkte, status);
        }
        const AxleAndGross g = GewichtBerechnen(db, a.achse);
        e.gespeichert.insert(QStringLiteral("gesamtgewicht"), QVariant::fromValue(g.gross));
        e.gespeichert.insert(QStringLiteral("gewicht"), QVariant::fromValue(g.axle));
    }
    return e;
}

void storeAxleFigures(const QSqlDatabase &db, qint64 achse, const AxleDiagram::Figuren &f)
{
    StoreSave::exec(db,
                    QStringLiteral("UPDATE Gewichte SET Standardabweichung = ?, RegrGerSteigung = ?, "
                                   "Geschwindigkeit = ?, anzahlmesspunkte = ?, Ok = ? WHERE Lnummer = ? AND NOT "
                                   "(Standardabweichung IS ? AND RegrGerSteigung IS ? AND Geschwindigkeit IS ? AND "
                                   "anzahlmesspunkte IS ? AND Ok IS ?)"),
                    {f.standardabweichung.toSql(), f.steigung.toSql(), f.geschwindigkeit.toSql(), f.anzahl, f.ok,
                     achse, f.standardabweichung.toSql(), f.steigung.toSql(), f.geschwindigkeit.toSql(), f.anzahl,
                     f.ok});
}

void storeDryMatter(const QSqlDatabase &db, const QList<DryMatter> &zeilen, const LoadedRecord *curve)
{
    TransactionGuard guard(db);
    if (guard.beginError())
        throw guard.beginError();
    if (curve && curve->isTaken())
        curve->ensureUnchanged(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE Wiegungen SET FTM = ?, NettoTM = ? WHERE lnummer = ?"));
    for (const DryMatter &z : zeilen)
        StoreSave::runPrepared(q, {z.ftm.toSql(), z.nettoTM.toSql(), z.lnummer});
    if (const DbError e = guard.commit())
        throw e;
}

QList<LoadedRecord::Part> recordParts()
{
    return {{QStringLiteral("Wiegungen")},
            {.table = QStringLiteral("Gewichte"),
             .keyColumn = QStringLiteral("Wiegung"),
             .columns = {QStringLiteral("Lnummer"), QStringLiteral("Achse"), QStringLiteral("Gewicht"),
                         QStringLiteral("Messverfahren")}},
            {.table = QStringLiteral("MesswerteWaage"),
             .keyColumn = QStringLiteral("Gewicht"),
             .columns = {QStringLiteral("Lnummer"), QStringLiteral("status")},
             .keysOf = QStringLiteral("SELECT Lnummer FROM Gewichte WHERE Wiegung = ?")}};
}

DbError remove(const QSqlDatabase &db, qint64 lnummer)
{
    return StoreSave::removeInTransaction(
        db,
        {QStringLiteral("DELETE FROM MesswerteWaage WHERE Gewicht IN (SELECT lnummer FROM Gewichte WHERE Wiegung = ?)"),
         QStringLiteral("DELETE FROM Gewichte WHERE Wiegung = ?"), QStringLiteral("DELETE FROM Wiegungen WHERE Lnummer = ?")},
        lnummer);
}

} // namespace WeighingStore
