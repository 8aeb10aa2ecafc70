/*
 * Turns meter readings into a moisture by a straight line between neighbouring pairs of a
 * calibration curve, and rewrites the dry-matter figures of the weighings stored under that curve.
 * A single reading loads the pairs for that one call; the recomputation loads them once and runs
 * the same static calculation for each weighing, so both paths give the same figures. Trouble in
 * the calculation travels as a status inside the result and becomes text only when the message is
 * asked for. Database errors are thrown, except for a single reading, where they become a status
 * too.
 */
#include "moisturecurve.h"

#include "weighingstore.h"

#include "common/defaults.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>

#include <cmath>

namespace {

const QString Windows = QStringLiteral("Wiegungen");

// Two decimals, half away from zero, as the moisture is shown and stored.
double twoDecimals(double v)
{
    return Currency::fromDouble(v).rounded(2).toDouble();
}

} // namespace

QVector<MoistureCurve::Paar> MoistureCurve::paare(qint64 kalibrierung) const
{
    QSqlQuery q(m_db);
    // `berechnen` relies on this order, since it stops at the first pair above the reading.
    // Lnummer settles the order of equal readings.
    if (const DbError e =
            Db::query(q,
                      QStringLiteral("SELECT Messwert, Feuchtigkeit FROM Kalibrierungswerte WHERE Kalibrierung = ? "
                                     "ORDER BY Messwert, Lnummer"),
                      {kalibrierung}))
        throw e;
    QVector<Paar> out;
    while (q.next())
        out.append({Currency::fromSql(q.value(0)).toDouble(), Currency::fromSql(q.value(1)).toDouble()});
    return out;
}

MoistureCurve::MoistureFit MoistureCurve::berechnen(const QVector<Paar> &paare, double messwert)
{
    // Tested before the empty curve, so a reading of 0 gives moisture 0 with status Ok even where
    // there are no pairs.
    if (messwert == 0)
        return {};
    if (paare.isEmpty())
        return {0, Status::KeinePaare, {}};
    // One pair makes no line: only its exact reading gives a moisture, any other gives 0 with
    // status Ok.
    if (paare.size() == 1)
        return {paare[0].messwert == messwert ? twoDecimals(paare[0].feuchtigkeit) : 0, Status::Ok, {}};
    // The segment: the first pair above the reading and the one before it (the first two below
    // the curve, the last two above it); a pair that meets the reading is taken as it is.
    qsizetype bis = paare.size() - 1;
    for (qsizetype i = 0; i < paare.size(); ++i) {
        if (paare[i].messwert == messwert)
            return {twoDecimals(paare[i].feuchtigkeit), Status::Ok, {}};
        if (paare[i].messwert > messwert) {
            // At least 1, so that `bis - 1` exists when the reading lies below the first pair.
            bis = std::max<qsizetype>(i, 1);
            break;
        }
    }
    const Paar &a = paare[bis - 1];
    const Paar &b = paare[bis];
    // Between two pairs the readings differ, one being below and one above; equal ones get here
    // only at the ends of the curve, where its line is extended.
    if (b.messwert == a.messwert)
        return {0, Status::Fehler, QStringLiteral("Division durch Null")};
    // Pairs (10, 12) and (20, 18) with reading 15 give 12 + 6 / 10 * 5 = 15.
    const double f = twoDecimals(a.feuchtigkeit + (b.feuchtigkeit - a.feuchtigkeit) / (b.messwert - a.messwert) *
                                                      (messwert - a.messwert));
    if (f > 99.9)
        return {0, Status::Unplausibel, {}};
    return {f, Status::Ok, {}};
}

MoistureCurve::MoistureFit MoistureCurve::BerechnenFM(qint64 kalibrierung, double messwert) const
{
    if (messwert == 0 || kalibrierung == g().StdLNrKalibrierung)
        return {};
    try {
        return berechnen(paare(kalibrierung), messwert);
    } catch (const DbError &e) {
        return {0, Status::Fehler, e.text};
    }
}

Currency MoistureCurve::trockenmasse(double feuchtigkeit)
{
    // A moisture of 14.5 gives 85.5.
    return feuchtigkeit > 0 ? Currency::fromInt(100) - Currency::fromDouble(feuchtigkeit) : Currency();
}

MoistureCurve::Neuberechnung MoistureCurve::WiegungenNeuBerechnen(qint64 kalibrierung, const LoadedRecord *saved) const
{
    Neuberechnung out;
    // Read inside the transaction, so that the figures are written from the readings and net
    // weights as they are stored.
    TransactionGuard guard(m_db);
    if (guard.beginError())
        throw guard.beginError();
    QSqlQuery q(m_db);
    if (const DbError e = Db::query(q,
                                    QStringLiteral("SELECT lnummer, FMesswert, Nettogewicht, FTM, NettoTM FROM "
                                                   "Wiegungen WHERE FKalibrierung = ? ORDER BY nummer"),
                                    {kalibrierung}))
        throw e;
    if (!q.next())
        return out;
    // The pairs are the same for every weighing: read once, and a curve without them stops here
    // rather than once per weighing.
    const bool eingebaut = kalibrierung == readBuiltInRows(m_db).StdLNrKalibrierung;
    const QVector<Paar> kurve = eingebaut ? QVector<Paar>() : paare(kalibrierung);
    if (!eingebaut && kurve.isEmpty()) {
        out.erstesProblem = {0, Status::KeinePaare, {}};
        return out;
    }
    QList<WeighingStore::DryMatter> zeilen;
    const Currency hundert = Currency::fromInt(100);
    do {
        const double messwert = Currency::fromSql(q.value(1)).toDouble();
        const MoistureFit e = eingebaut ? MoistureFit{} : berechnen(kurve, messwert);
        // A weighing that fails is still rewritten: its moisture is 0, so both figures become 0.
        if (e.status != Status::Ok && out.erstesProblem.status == Status::Ok)
            out.erstesProblem = e;
        const Currency ftm = trockenmasse(e.feuchtigkeit);
        const Currency netto = Currency::fromSql(q.value(2));
        const Currency nettoTM = ftm == Currency() ? Currency() : Currency::mulDiv(netto, ftm, hundert);
        // A stored Null counts as different, so such a row gets its figures. `continue` goes to
        // the loop's condition, which still fetches the next row.
        if (!q.isNull(3) && !q.isNull(4) && Currency::fromSql(q.value(3)) == ftm &&
            Currency::fromSql(q.value(4)) == nettoTM)
            continue;
        zeilen.append({q.value(0).toLongLong(), ftm, nettoTM});
    } while (q.next());
    // Ends the read before the same connection writes.
    q.finish();
    WeighingStore::storeDryMatter(m_db, zeilen, saved);
    out.geschrieben = int(zeilen.size());
    if (const DbError err = guard.commit())
        throw err;
    return out;
}

QString MoistureCurve::meldung(const MoistureFit &e)
{
    switch (e.status) {
    case Status::Ok:
        return {};
    case Status::KeinePaare:
        return textlesen(Windows, QStringLiteral("cboKalibrierung"), {}, QStringLiteral("2"));
    case Status::Unplausibel:
        return textlesen(Windows, QStringLiteral("BerechnenFM"), {}, QStringLiteral("FM"));
    case Status::Fehler:
        return textlesen(Windows, QStringLiteral("cboKalibrierung"), {}, QStringLiteral("3")) + u'\n' +
               e.fehler;
    }
    return {};
}
