#pragma once

// Every store that saves a record kind, as the tests call it: a new record and a change of it on
// the connection given, with the plant's built-in rows.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/positionarray.h"
#include "common/voucherstore.h"
#include "feeding/feedingstore.h"
#include "masterdata/cataloguetable.h"
#include "operations/analysisstore.h"
#include "operations/contractstore.h"
#include "operations/fuellingstore.h"
#include "operations/maintenancestore.h"
#include "operations/measuredvaluestore.h"
#include "operations/workingtimestore.h"
#include "stock/productionstore.h"
#include "weighing/weighingstore.h"

#include <functional>

namespace StoreTable {

// What a save gave: the record's key (0 when it failed) and the error's text.
struct Ergebnis
{
    qint64 lnummer = 0;
    QString fehler;
};

template <class Result> Ergebnis ergebnis(const Result &e)
{
    if (e.outcome != Result::Outcome::Saved)
        return {0, e.fehler.text.isEmpty() ? QStringLiteral("outcome %1").arg(int(e.outcome)) : e.fehler.text};
    if constexpr (requires { e.schluessel; })
        return {e.schluessel, {}};
    else
        return {e.lnummer, {}};
}

// One store: its save of a new record (`lnummer` 0) or a change of record `lnummer`, on `db`,
// with the built-in rows `s` of the plant; the table its record lives in; the column of its own
// row that a built-in row fills where the request names none, and which one (empty: none).
struct Store
{
    std::function<Ergebnis(const QSqlDatabase &db, qint64 lnummer, const BuiltInRows &s)> speichern;
    QString tabelle;
    QString standardSpalte = {};
    qint64 BuiltInRows::*standard = nullptr;
};

inline int aktion(qint64 lnummer)
{
    return lnummer ? 3 : 4;
}

inline Store store(const QString &name)
{
    if (name == u"voucher")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &s) {
                    PositionArray p;
                    p.setCount(1);
                    p[1].position = 1;
                    p[1].artikel = s.StdLNrArtikel;
                    p[1].mengeist = Currency::fromInt(k ? 7 : 5);
                    p[1].lagerstelle = s.StdLNrLagerstellen;
                    VoucherStore::SaveRequest r;
                    r.switches.art = 27;
                    r.switches.stampsChange = true;
                    r.aktion = aktion(k);
                    r.lnummer = k;
                    r.loadedNumber = 1;
                    r.head.art = 27;
                    r.head.nummer = 1;
                    r.head.datum1 = QStringLiteral("20240305");
                    r.head.preisliste = s.StdLNrPreislisten;
                    return ergebnis(VoucherStore::save(db, r, p));
                },
                QStringLiteral("Vorgänge"), QStringLiteral("Kunde"), &BuiltInRows::StdLNrKunden};
    if (name == u"maintenance")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &s) {
                    MaintenanceStore::Kopf kopf;
                    kopf.nummer = 1;
                    kopf.datum = QStringLiteral("20240305");
                    kopf.wartungsarbeit = s.StdLNrWartungsarbeit;
                    kopf.fahrzeug = s.StdLNrFahrzeuge;
                    kopf.bh = Currency::fromInt(k ? 20 : 10);
                    PositionArray leer;
                    return ergebnis(MaintenanceStore::save(db, {aktion(k), k, 1, kopf}, leer));
                },
                QStringLiteral("Vorgänge"), QStringLiteral("preisliste"), &BuiltInRows::StdLNrPreislisten};
    if (name == u"feeding")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &s) {
                    FeedingStore::Feeding f = FeedingStore::ausFenster(aktion(k), k);
                    f.nummer = 1;
                    f.datum1 = QStringLiteral("20240305");
                    f.mischer = s.StdLNrLagerstellen;
                    f.mengensumme = Currency::fromInt(k ? 2 : 1);
                    return ergebnis(FeedingStore::save(db, {f, 1}));
                },
                QStringLiteral("Vorgänge"), QStringLiteral("Standort"), &BuiltInRows::StdLNrStandorte};
    if (name == u"fuelling")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &s) {
                    FuellingStore::Kopf kopf;
                    kopf.nummer = 1;
                    kopf.datum = QStringLiteral("20240305");
                    kopf.zeit = QStringLiteral("101500");
                    kopf.zapfsaeule = s.StdLNrZapfsaeulen;
                    kopf.fahrzeug = s.StdLNrFahrzeuge;
                    kopf.preisliste = s.StdLNrPreislisten;
                    kopf.bh = Currency::fromInt(k ? 20 : 10);
                    PositionArray leer;
                    return ergebnis(FuellingStore::save(db, {aktion(k), k, kopf}, leer));
                },
                QStringLiteral("Vorgänge"), QStringLiteral("Mitarbeiter"), &BuiltInRows::StdLNrMitarbeiter};
    if (name == u"production")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &s) {
                    PositionArray tage(31);
                    tage.setCount(ProductionStore::tageImMonat(3, 2024));
                    tage[1].zeit1 = QStringLiteral("060000");
                    tage[1].zaehlerstand1 = Currency::fromInt(k ? 1020 : 1010);
                    tage[1].mengeist1 = Currency::fromInt(10);
                    ProductionStore::Kopf kopf{1, 2024, 3, 2, s.StdLNrArtikel, s.StdLNrArtikel, {}, {}};
                    std::tie(kopf.summe1, kopf.summe2) = ProductionStore::summen(tage);
                    return ergebnis(ProductionStore::save(db, {aktion(k), k, kopf, 1}, tage));
                },
                QStringLiteral("Vorgänge"), QStringLiteral("Tour"), &BuiltInRows::StdLNrTouren};
    if (name == u"weighing")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &s) {
                    WeighingStore::SaveRequest a;
                    a.aktion = aktion(k);
                    a.schluessel = k;
                    a.loadedNumber = 500;
                    a.nummer = 500;
                    a.felder = {{QStringLiteral("nummer"), 500}, {QStringLiteral("Datum"), QStringLiteral("20240305")}};
                    a.rechnung.gewicht = Currency::fromInt(k ? 12000 : 11000);
                    a.adresse = s.StdLNrKunden;
                    a.artikel = s.StdLNrArtikel;
                    a.fahrer = s.StdLNrKunden;
                    a.fahrzeug[0] = a.fahrzeug[1] = a.fahrzeug[2] = s.StdLNrFahrzeuge;
                    return ergebnis(WeighingStore::save(db, a));
                },
                QStringLiteral("Wiegungen")};
    if (name == u"contract")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &s) {
                    ContractStore::Kopf kopf;
                    kopf.nummer = 1;
                    kopf.datum = QStringLiteral("20240305");
                    kopf.erntejahr = 2024;
                    kopf.lieferant = s.StdLNrKunden;
                    kopf.artikel = s.StdLNrArtikel;
                    kopf.einheit = s.StdLNrEinheiten;
                    kopf.preis = Currency::fromInt(k ? 30 : 25);
                    PositionArray leer;
                    return ergebnis(ContractStore::save(db, {aktion(k), k, kopf}, leer));
                },
                QStringLiteral("Vertraege")};
    if (name == u"analysis")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &s) {
                    AnalysisStore::Satz satz;
                    satz.nummer = 1;
                    satz.analyse.lnummer = s.StdLNrAnalyse;
                    satz.artikel.lnummer = s.StdLNrArtikel;
                    satz.lagerstelle.lnummer = s.StdLNrLagerstellen;
                    satz.probenehmer.lnummer = s.StdLNrKunden;
                    satz.untersucher.lnummer = s.StdLNrKunden;
                    for (auto &p : satz.parameter)
                        p.lnummer = s.StdLNrAnalyseparameter;
                    satz.datumProbennahme = satz.datumUntersuchung = QStringLiteral("20240305");
                    satz.anmerkung = k ? QStringLiteral("geändert") : QStringLiteral("neu");
                    return ergebnis(AnalysisStore::save(db, {aktion(k), k, satz}));
                },
                QStringLiteral("Analysen")};
    if (name == u"measured values")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &) {
                    MeasuredValueStore::Stunde st;
                    st.datum = QStringLiteral("20240301");
                    st.stunde = k ? 9 : 8;
                    return ergebnis(MeasuredValueStore::save(db, {aktion(k), k, st}));
                },
                QStringLiteral("MesswerteStunde")};
    if (name == u"working time")
        return {[](const QSqlDatabase &db, qint64 k, const BuiltInRows &s) {
                    WorkingTimeStore::Satz satz;
                    satz.mitarbeiter = s.StdLNrKunden;
                    satz.mitarbeiterKuerzel = QStringLiteral("HU");
                    satz.arbeitsbereich = s.StdLNrArbeitsbereiche;
                    satz.datum = QStringLiteral("20240304");
                    satz.uhrzeitVon = QStringLiteral("080000");
                    satz.uhrzeitBis = k ? QStringLiteral("130000") : QStringLiteral("120000");
                    satz.arbeitszeit = QStringLiteral("4,00");
                    return ergebnis(WorkingTimeStore::save(db, {aktion(k), k, satz}));
                },
                QStringLiteral("Arbeitszeit")};
    // A catalogue: its row through a list on the connection, as its editor writes it.
    return {
        [](const QSqlDatabase &db, qint64 k, const BuiltInRows &) {
            const CatalogueTable t(QStringLiteral("Kostenstellen"), true);
            const CatalogueTable::Listing l =
                t.listing({{}, {}, CatalogueTable::Activity::All}, CatalogueTable::Sort::ByNumber);
            DataControl dat(QStringLiteral("dat"));
            dat.setDatabase(db);
            dat.setRecordSource(l.sql, l.binds);
            if (!dat.refresh())
                return Ergebnis{0, QStringLiteral("list not read")};
            CatalogueTable::Row row{77, k ? QStringLiteral("geändert") : QStringLiteral("neu"), 1, {}};
            try {
                if (k && !dat.moveTo(dat.rowOf(QStringLiteral("lnummer"), k)))
                    return Ergebnis{0, QStringLiteral("row not listed")};
                return Ergebnis{t.save(dat, k ? CatalogueTable::Save::Change : CatalogueTable::Save::Insert, row), {}};
            } catch (const DbError &e) {
                return Ergebnis{0, e.text};
            }
        },
        QStringLiteral("Kostenstellen")};
}

} // namespace StoreTable
