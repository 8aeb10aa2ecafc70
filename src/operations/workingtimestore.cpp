/*
 * Stores, closes and deletes rows of `Arbeitszeit`, each inside a transaction run by the shared
 * `StoreSave` helpers. The three writers hand over a check and a write as callbacks. The write
 * returns the key of the row it wrote, or nothing when no row was written. `save` builds its
 * columns as lists for `WriteRecord`; the two key sign-on functions run SQL of their own, so that
 * `manuell` becomes 0 there and 1 in `save`.
 */
#include "workingtimestore.h"

#include "common/writerecord.h"

#include <QSqlQuery>

namespace WorkingTimeStore {

SaveResult checkSave(const QSqlDatabase &, const SaveRequest &)
{
    // A new SaveResult starts at Failed, so the pass has to be set explicitly.
    SaveResult e;
    e.outcome = SaveResult::Outcome::Saved;
    return e;
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &request)
{
    // Both lambdas capture by reference: they are valid only while `save` is still running.
    const auto pruefen = [&] { return checkSave(db, request); };
    const auto schreiben = [&]() -> std::optional<qint64> {
        const Satz &s = request.record;
        // Names and values are paired by position. A column added here needs its value at the same
        // place in `werte`.
        QStringList namen{QStringLiteral("Status"),
                          QStringLiteral("Mitarbeiter"),
                          QStringLiteral("MitarbeiterKürzel"),
                          QStringLiteral("MitarbeiterNamenszeile"),
                          QStringLiteral("Arbeitsbereich"),
                          QStringLiteral("ArbeitsbereichNummer"),
                          QStringLiteral("ArbeitsbereichBezeichnung"),
                          QStringLiteral("manuell"),
                          QStringLiteral("Datum"),
                          QStringLiteral("UhrzeitVon"),
                          QStringLiteral("UhrzeitBis"),
                          QStringLiteral("Arbeitszeit")};
        QVariantList werte{0,
                           s.mitarbeiter,
                           s.mitarbeiterKuerzel,
                           s.mitarbeiterNamenszeile,
                           s.arbeitsbereich,
                           s.arbeitsbereichNummer,
                           s.arbeitsbereichBezeichnung,
                           1,
                           s.datum,
                           s.uhrzeitVon,
                           s.uhrzeitBis,
                           s.arbeitszeit};
        // Both lists grow together, from 12 entries to 13. Without a remark the column is not
        // named in the write at all.
        if (!s.anmerkung.isEmpty()) {
            namen << QStringLiteral("Anmerkung");
            werte << s.anmerkung;
        }
        // The request is const, so the key goes into a local variable. What it holds after the
        // write is the key reported back.
        qint64 schluessel = request.lnummer;
        if (!WriteRecord(db, QStringLiteral("Arbeitszeit"), request.aktion, schluessel, namen, werte))
            return std::nullopt;
        return schluessel;
    };
    return StoreSave::inTransaction<SaveResult>(db, Art, pruefen, schreiben, request.loadedRecord);
}

SaveResult keyOpen(const QSqlDatabase &db, const Satz &s)
{
    // Action 4 with key 0 describes a new row; this request serves the check alone, the insert
    // reads `s` itself.
    const SaveRequest request{4, 0, s};
    return StoreSave::inTransaction<SaveResult>(
        db, Art, [&] { return checkSave(db, request); },
        [&]() -> std::optional<qint64> {
            QSqlQuery q(db);
            // Nine placeholders take the nine values in column order. End time and remark are
            // fixed empty texts, so whatever `s` holds for them is not written.
            StoreSave::run(q,
                           QStringLiteral("INSERT INTO Arbeitszeit (Status, Mitarbeiter, \"MitarbeiterKürzel\", "
                                          "MitarbeiterNamenszeile, Arbeitsbereich, ArbeitsbereichNummer, "
                                          "ArbeitsbereichBezeichnung, manuell, Datum, UhrzeitVon, UhrzeitBis, "
                                          "Arbeitszeit, Anmerkung) VALUES (0, ?, ?, ?, ?, ?, ?, 0, ?, ?, '', ?, '')"),
                           {s.mitarbeiter, s.mitarbeiterKuerzel, s.mitarbeiterNamenszeile, s.arbeitsbereich,
                            s.arbeitsbereichNummer, s.arbeitsbereichBezeichnung, s.datum, s.uhrzeitVon, s.arbeitszeit});
            return q.lastInsertId().toLongLong();
        });
}

SaveResult keyClose(const QSqlDatabase &db, qint64 lnummer, const QString &bis, const QString &arbeitszeit)
{
    // The record part stays empty, since the close changes only end time, hours and `manuell`.
    const SaveRequest request{3, lnummer, {}};
    return StoreSave::inTransaction<SaveResult>(
        db, Art, [&] { return checkSave(db, request); },
        [&]() -> std::optional<qint64> {
            QSqlQuery q(db);
            StoreSave::run(q,
                           QStringLiteral("UPDATE Arbeitszeit SET UhrzeitBis = ?, Arbeitszeit = ?, manuell = 0 "
                                          "WHERE Lnummer = ?"),
                           {bis, arbeitszeit, lnummer});
            // An UPDATE that matches no row is not an SQL error, so a row deleted in the meantime
            // shows only in this count.
            if (q.numRowsAffected() < 1)
                return std::nullopt;
            return lnummer;
        });
}

DbError remove(const QSqlDatabase &db, qint64 lnummer)
{
    return StoreSave::removeInTransaction(db, {QStringLiteral("DELETE FROM Arbeitszeit WHERE Lnummer = ?")}, lnummer);
}

} // namespace WorkingTimeStore
