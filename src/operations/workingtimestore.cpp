#include "workingtimestore.h"

#include "common/satzschreiben.h"

namespace WorkingTimeStore {

SaveResult checkSave(const QSqlDatabase &, const SaveRequest &)
{
    SaveResult e;
    e.outcome = SaveResult::Outcome::Saved;
    return e;
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &request)
{
    const auto pruefen = [&] { return checkSave(db, request); };
    const auto schreiben = [&]() -> std::optional<qint64> {
        const Satz &s = request.record;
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
        if (!s.anmerkung.isEmpty()) {
            namen << QStringLiteral("Anmerkung");
            werte << s.anmerkung;
        }
        qint64 schluessel = request.lnummer;
        if (!WriteRecord(db, QStringLiteral("Arbeitszeit"), request.aktion, schluessel, namen, werte))
            return std::nullopt;
        return schluessel;
    };
    return StoreSave::inTransaction<SaveResult>(db, pruefen, schreiben, request.loadedRecord);
}

DbError remove(const QSqlDatabase &db, qint64 lnummer)
{
    return StoreSave::removeInTransaction(db, {QStringLiteral("DELETE FROM Arbeitszeit WHERE Lnummer = ?")}, lnummer);
}

} // namespace WorkingTimeStore
