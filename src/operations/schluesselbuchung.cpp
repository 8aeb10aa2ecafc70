/*
 * Turns a key code into the start or stop of a person's working time. The code finds the person in
 * Kunden, and that person's latest Arbeitszeit row decides: without an end time it is closed,
 * otherwise a new row is opened. Reading that row and writing the booking share one transaction,
 * committed as the last step. Database errors come back as text in the result. The duration
 * setting is read separately and takes no part in a booking.
 */
#include "schluesselbuchung.h"

#include "operations/arbeitszeitstunden.h"
#include "operations/workingtimestore.h"
#include "platform/db.h"
#include "platform/dberror.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// What a booking of the working-time store left undone, as the error the booking reports.
DbError bookingError(const WorkingTimeStore::SaveResult &e)
{
    // Saved gives an empty DbError, which the callers' if conditions take as no error. RecordGone
    // gets a fixed text, and Failed passes on the store's own error.
    switch (e.outcome) {
    case WorkingTimeStore::SaveResult::Outcome::Saved:
        return {};
    case WorkingTimeStore::SaveResult::Outcome::RecordGone:
        return DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
    case WorkingTimeStore::SaveResult::Outcome::Failed:
        break;
    }
    return e.fehler;
}

} // namespace

KeyBooking KeyBooking::book(const QSqlDatabase &db, const QString &code, const QDateTime &jetzt)
{
    KeyBooking b;
    const QString schluessel = code.trimmed();
    // Most addresses carry no key, so a blank code would otherwise book on any of them.
    if (schluessel.isEmpty())
        return b;
    // Only art is reset. gefunden, name and hundredths keep what was set so far, so a failure
    // after the look-up still tells whose booking it was.
    auto fehler = [&b](const DbError &e) {
        b.art = Art::Keine;
        b.fehler = e.text;
        return b;
    };
    QSqlQuery q(db);
    // If several rows share a code, the one with the lowest Lnummer is taken.
    if (DbError e = Db::query(q,
                              QStringLiteral("SELECT Lnummer, Name, Vorname, \"kürzel\", Namenszeile FROM Kunden "
                                             "WHERE \"Schlüsselcode\" = ? ORDER BY Lnummer LIMIT 1"),
                              {schluessel}))
        return fehler(e);
    if (!q.next())
        return b;
    b.gefunden = true;
    const qint64 mitarbeiter = q.value(0).toLongLong();
    b.name = q.value(1).toString() + u' ' + q.value(2).toString();
    const QVariant kuerzel = q.value(3);
    const QVariant namenszeile = q.value(4);
    q.finish();

    // Begun before the latest row is read, so that the decision and the write it leads to belong
    // together. Every return before the commit leaves the booking uncommitted.
    TransactionGuard tx(db);
    if (DbError e =
            Db::query(q,
                      QStringLiteral("SELECT Lnummer, UhrzeitVon, UhrzeitBis FROM Arbeitszeit WHERE Mitarbeiter = ? "
                                     "ORDER BY Datum DESC, UhrzeitVon DESC, Lnummer DESC LIMIT 1"),
                      {mitarbeiter}))
        return fehler(e);
    const QString bis = jetzt.time().toString(QStringLiteral("HHmmss"));
    // Only the latest row is looked at, so an older one without an end stays as it is. Null, empty
    // and blank end times all count as still running.
    if (q.next() && q.value(2).toString().trimmed().isEmpty()) {
        const qint64 satz = q.value(0).toLongLong();
        b.hundredths = WorkingHours::hundredths(q.value(1).toString(), bis);
        q.finish();
        if (DbError e = bookingError(WorkingTimeStore::keyClose(db, satz, bis, WorkingHours::toText(b.hundredths))))
            return fehler(e);
        b.art = Art::Stop;
    } else {
        q.finish();
        // Negative numbers are passed over and the lowest remaining one wins: of -1, 2 and 5 it is
        // 2.
        if (DbError e = Db::query(q, QStringLiteral("SELECT Lnummer, nummer, bezeichnung FROM Arbeitsbereiche "
                                                    "WHERE nummer >= 0 ORDER BY nummer LIMIT 1")))
            return fehler(e);
        if (!q.next()) {
            b.fehler = QStringLiteral("Arbeitsbereiche: keine Zeile mit einer Nummer ab 0");
            return b;
        }
        // Copied out first, because the query's values can no longer be read after finish.
        const QVariantList bereich{q.value(0), q.value(1), q.value(2)};
        q.finish();
        WorkingTimeStore::Satz offen;
        offen.mitarbeiter = mitarbeiter;
        offen.mitarbeiterKuerzel = kuerzel;
        offen.mitarbeiterNamenszeile = namenszeile;
        offen.arbeitsbereich = bereich[0].toLongLong();
        offen.arbeitsbereichNummer = bereich[1];
        offen.arbeitsbereichBezeichnung = bereich[2];
        offen.datum = jetzt.date().toString(QStringLiteral("yyyyMMdd"));
        // Despite its name, bis is simply the time of this booking: the end of a closed row, the
        // beginning of a new one.
        offen.uhrzeitVon = bis;
        offen.arbeitszeit = WorkingHours::toText(0);
        if (DbError e = bookingError(WorkingTimeStore::keyOpen(db, offen)))
            return fehler(e);
        b.art = Art::Start;
    }
    // art already says Start or Stop here; a failed commit sets it back to Keine.
    if (DbError e = tx.commit())
        return fehler(e);
    return b;
}

std::optional<int> KeyBooking::dauer(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // A failed query, an empty table and a Null all give no value, while a stored 0 is returned as
    // 0.
    if (Db::query(q, QStringLiteral("SELECT Magnetschlossdauer FROM Einstellungen ORDER BY rowid LIMIT 1")) ||
        !q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toInt();
}
