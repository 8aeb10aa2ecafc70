/*
 * Reads and writes maintenance records on top of the general voucher store. Number, date and
 * positions pass through VoucherStore, while the columns Wartungsarbeit, Fahrzeug, Bh and
 * werbetext are handled here. Loading asks the voucher store first and then reads the record's own
 * columns with HeadSql; saving turns the record into a voucher request and adds those columns as
 * extra head values, so one call writes both halves. The check and the save start from the same
 * conversion and therefore judge and write the same number, date and switches.
 */
#include "maintenancestore.h"

#include "common/defaults.h"
#include "common/stockdocumenthead.h"
#include "common/storesave.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>

namespace MaintenanceStore {

namespace {

using StoreSave::run;

// An empty result, a Null and a stored 0 all come back as 0, so callers can only read it as
// "none".
qint64 erster(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    run(q, sql);
    return q.next() ? q.value(0).toLongLong() : 0;
}

} // namespace

VoucherSwitches schalterwerte()
{
    VoucherSwitches s;
    s.form = QStringLiteral("Wartung");
    s.art = Art;
    s.richtung = 0;
    s.tmColumn = false;
    s.preise = false;
    s.mengensumme = VoucherSwitches::Mengensumme::Kilograms;
    s.stampsChange = true;
    s.newDate = VoucherSwitches::NewDate::Today;
    s.copyDate = VoucherSwitches::CopyDate::Stored;
    s.messages = VoucherSwitches::Messages::TextKey;
    s.inputRow = false;
    s.lastRowRemovable = true;
    return s;
}

qint64 ersteWartungsarbeit(const QSqlDatabase &db)
{
    // A Null in aktiv also drops the row, because the comparison with 0 is then not true.
    return erster(db, QStringLiteral("select Lnummer from Wartungsarbeit where aktiv <> 0 order by nummer, Lnummer "
                                     "limit 1"));
}

qint64 erstesFahrzeug(const QSqlDatabase &db)
{
    // A row with aktiv -1 qualifies whatever its warten says, one with aktiv 1 only when warten is
    // 1. The order is by nummer alone: of number 0 (aktiv -1) and number 5 (aktiv 1, warten 1),
    // number 0 is returned.
    return erster(db, QStringLiteral("select Lnummer from Fahrzeuge where aktiv = -1 or (aktiv = 1 and warten = 1) "
                                     "order by nummer, Lnummer limit 1"));
}

// The column order is tied to the indexes 0 to 4 that load reads; change both together.
const QString HeadSql =
    QStringLiteral("select Wartungsarbeit, Fahrzeug, Bh, werbetext, Mengensumme from \"Vorgänge\" where Lnummer = ?");

std::optional<Kopf> load(const QSqlDatabase &db, qint64 lnummer, bool storno, PositionArray &positionen)
{
    const std::optional<VoucherStore::LoadedHead> beleg = VoucherStore::load(db, lnummer, storno, positionen);
    if (!beleg)
        return std::nullopt;
    QSqlQuery q(db);
    run(q, HeadSql, {lnummer});
    Kopf k;
    k.nummer = beleg->nummer;
    k.datum = beleg->datum1;
    k.mengenStellen = beleg->kommastellenmenge;
    // Without a row here the record still returns with the voucher's number and date, the other
    // fields at their defaults. storno is not applied to these values: Bh and Mengensumme come
    // back as stored.
    if (q.next()) {
        k.wartungsarbeit = q.value(0).toLongLong();
        k.fahrzeug = q.value(1).toLongLong();
        k.bh = Currency::fromSql(q.value(2));
        k.anmerkung = q.value(3).toString();
        k.mengensumme = Currency::fromSql(q.value(4));
    }
    return k;
}

namespace {

// The voucher's save of the record, without the names copied into its head.
VoucherStore::SaveRequest voucher(const SaveRequest &request)
{
    VoucherStore::SaveRequest a;
    a.switches = schalterwerte();
    a.aktion = request.aktion;
    a.lnummer = request.lnummer;
    a.loadedNumber = request.loadedNumber;
    a.loadedRecord = request.loadedRecord;
    a.head.art = Art;
    a.head.nummer = request.head.nummer;
    a.head.datum1 = request.head.datum;
    a.head.kommastellenmenge = request.head.mengenStellen;
    a.head.mengensumme = request.head.mengensumme;
    return a;
}

} // namespace

SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positionen)
{
    return VoucherStore::checkSave(db, voucher(request), positionen);
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positionen)
{
    SaveResult e;
    try {
        // Throws when the key has no row, so a job or vehicle left at 0 ends the save here unless
        // a row 0 exists. The table name becomes part of the SQL text because identifiers cannot
        // be bound; pass only fixed names.
        const auto name = [&db](const QString &tabelle, qint64 schluessel) {
            QSqlQuery q(db);
            run(q, QStringLiteral("select Bezeichnung from \"%1\" where Lnummer = ?").arg(tabelle), {schluessel});
            if (!q.next())
                throw DbError::make(DbError::Kind::Other, 3021,
                                    QStringLiteral("Kein Datensatz %1 in %2.").arg(schluessel).arg(tabelle));
            return q.value(0).toString();
        };
        const Kopf &kopf = request.head;
        VoucherStore::SaveRequest a = voucher(request);
        const BuiltInRows standard = readBuiltInRows(db);
        a.head.preisliste = standard.StdLNrPreislisten;
        a.head.info = name(QStringLiteral("Wartungsarbeit"), kopf.wartungsarbeit);
        a.head.info2 = name(QStringLiteral("Fahrzeuge"), kopf.fahrzeug);
        // A null string would be bound as SQL Null, so a remark that was never set is turned into
        // empty text first.
        a.headExtra = {{QStringLiteral("Wartungsarbeit"), kopf.wartungsarbeit},
                        {QStringLiteral("Fahrzeug"), kopf.fahrzeug},
                        {QStringLiteral("Bh"), kopf.bh.toSql()},
                        {QStringLiteral("werbetext"), kopf.anmerkung.isNull() ? QStringLiteral("") : kopf.anmerkung}};
        return VoucherStore::save(db, a, positionen, standard);
    } catch (const DbError &f) {
        // A DbError from the name look-ups or the built-in rows, raised before the voucher store
        // is called, reaches the caller as a result too.
        e.outcome = SaveResult::Outcome::Failed;
        e.fehler = f;
    }
    return e;
}

} // namespace MaintenanceStore
