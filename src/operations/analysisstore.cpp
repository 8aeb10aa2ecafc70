/*
 * Holds the database side of the analysis window: loading, numbering, checking, saving and
 * deleting rows of Analysen. A save turns the record into parallel lists of column names and
 * values, then hands a check and a write step to the shared transaction helper. load(), the number
 * look-ups and sollwerte() let DbError through, whereas checkSave() reports it in its result and
 * remove() returns it.
 */
#include "analysisstore.h"

#include "common/storesave.h"
#include "common/writerecord.h"
#include "platform/db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace AnalysisStore {

namespace {

using StoreSave::run;

// The columns in the order the record is written, with their values.
void spalten(const Satz &s, QStringList &namen, QVariantList &werte)
{
    const auto setze = [&](const char *name, const QVariant &wert) {
        namen << QString::fromUtf8(name);
        werte << wert;
    };
    // Builds three column names from one stem: "Artikel" with "Kuerzel" and "Bezeichnung" gives
    // Artikel, ArtikelKuerzel and ArtikelBezeichnung. Names and values must be appended in the
    // same order, as they are matched by position.
    const auto reference = [&](const QString &stamm, const char *nummer, const char *name, const Verweis &v) {
        namen << stamm << stamm + QString::fromUtf8(nummer) << stamm + QString::fromUtf8(name);
        werte << v.lnummer << v.nummer << v.bezeichnung;
    };
    // Only an empty text is filled, so an empty date becomes "00000000" and an empty time
    // "000000"; other text passes unchanged, whatever its length.
    const auto ziffern = [](const QString &v, int stellen) { return v.isEmpty() ? QString(stellen, u'0') : v; };
    setze("Status", 0);
    setze("Aktiv", s.aktiv);
    setze("Nummer", s.nummer);
    reference(QStringLiteral("Analyse"), "Nummer", "Bezeichnung", s.analyse);
    reference(QStringLiteral("Artikel"), "Kuerzel", "Bezeichnung", s.artikel);
    reference(QStringLiteral("Lagerstelle"), "Nummer", "Bezeichnung", s.lagerstelle);
    reference(QStringLiteral("Probenehmer"), "Kuerzel", "Bezeichnung", s.probenehmer);
    setze("DatumProbennahme", ziffern(s.datumProbennahme, 8));
    setze("UhrzeitProbennahme", ziffern(s.uhrzeitProbennahme, 6));
    reference(QStringLiteral("Untersucher"), "Kuerzel", "Bezeichnung", s.untersucher);
    setze("DatumUntersuchung", ziffern(s.datumUntersuchung, 8));
    setze("UhrzeitUntersuchung", ziffern(s.uhrzeitUntersuchung, 6));
    setze("StundenUntersuchung", s.stundenUntersuchung);
    setze("MinutenUntersuchung", s.minutenUntersuchung);
    for (int i = 0; i < Slots; ++i) {
        // The columns count from 1 and the arrays from 0: index 0 fills Aparameter1,
        // AparameterNummer1, AparameterBezeichnung1 and AWert1.
        const QString n = QString::number(i + 1);
        const Verweis &p = s.parameter[i];
        namen << QStringLiteral("Aparameter") + n << QStringLiteral("AparameterNummer") + n
              << QStringLiteral("AparameterBezeichnung") + n << QStringLiteral("AWert") + n;
        werte << p.lnummer << p.nummer << p.bezeichnung << s.werte[i].toSql();
    }
    // An emptied remark is stored as no remark, never as empty text.
    setze("Anmerkung", s.anmerkung.isEmpty() ? QVariant() : QVariant(s.anmerkung));
}

} // namespace

std::optional<QVariantMap> load(const QSqlDatabase &db, qint64 lnummer)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, QStringLiteral("select * from Analysen where Lnummer = ?"), {lnummer});
    if (!q.next())
        return std::nullopt;
    QVariantMap m;
    const QSqlRecord r = q.record();
    // The keys are lower-cased, so a caller must look up "nummer" and not "Nummer".
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i).toLower(), q.value(i));
    return m;
}

qint64 nextNumber(const QSqlDatabase &db)
{
    return StoreSave::nextNumber<qint64>(db, QStringLiteral("Analysen"));
}

bool nummerVorhanden(const QSqlDatabase &db, qint64 nummer)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, QStringLiteral("select 1 from Analysen where Nummer = ? limit 1"), {nummer});
    return q.next();
}

SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request)
{
    // The outcome starts as Failed and stays so when the look-up throws. For action 3 the
    // condition stops before the query, so a change does not read the table here.
    SaveResult e;
    try {
        // A change keeps its number; only the unique index refuses one another row holds.
        e.outcome = request.aktion != 3 && nummerVorhanden(db, request.record.nummer) ? SaveResult::Outcome::NumberTaken
                                                                                    : SaveResult::Outcome::Saved;
    } catch (const DbError &f) {
        e.fehler = f;
    }
    return e;
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &request)
{
    // Both steps are passed as lambdas and capture by reference, which holds because the helper is
    // called while this function is still running.
    const auto pruefen = [&] { return checkSave(db, request); };
    const auto schreiben = [&]() -> std::optional<qint64> {
        QStringList namen;
        QVariantList werte;
        spalten(request.record, namen, werte);
        // Starts as the key of the requested row; the value it has after WriteRecord is returned
        // as the key of the saved record. A false result from WriteRecord becomes an empty
        // optional.
        qint64 schluessel = request.lnummer;
        if (!WriteRecord(db, QStringLiteral("Analysen"), request.aktion, schluessel, namen, werte))
            return std::nullopt;
        return schluessel;
    };
    return StoreSave::inTransaction<SaveResult>(db, Art, pruefen, schreiben, request.loadedRecord);
}

std::array<Currency, Slots> sollwerte(const QSqlDatabase &db, const std::array<qint64, Slots> &parameter)
{
    // Starts at zero throughout, so a parameter that is not found, or whose SollWert is Null,
    // keeps 0. Results stay at their slot's index, and a parameter used in two slots is read
    // twice.
    std::array<Currency, Slots> w{};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    for (int i = 0; i < Slots; ++i) {
        run(q, QStringLiteral("select SollWert from Analyseparameter where Lnummer = ?"), {parameter[i]});
        if (q.next() && !q.value(0).isNull())
            w[i] = Currency::fromSql(q.value(0));
    }
    return w;
}

DbError remove(const QSqlDatabase &db, qint64 lnummer)
{
    return StoreSave::removeInTransaction(db, {QStringLiteral("DELETE FROM Analysen WHERE Lnummer = ?")}, lnummer);
}

} // namespace AnalysisStore
