// Stock: the stock figure, production months and the stock vouchers.
#include "benchsupport.h"
#include "registry.h"

#include "common/defaults.h"
#include "common/documentconversion.h"
#include "common/plantdb.h"
#include "common/positionarray.h"
#include "common/texte.h"
#include "common/voucherstore.h"
#include "documents/journalliste.h"
#include "masterdata/addresstable.h"
#include "masterdata/artikel.h"
#include "operations/contractstore.h"
#include "operations/fuellingstore.h"
#include "operations/maintenancestore.h"
#include "operations/measuredvaluestore.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "stock/bestand.h"
#include "stock/eigen.h"
#include "stock/figure/artikelbestand.h"
#include "stock/productionstore.h"
#include "stock/schwund.h"
#include "weighing/axlediagram.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <cstdio>
#include <functional>

namespace {

// The stock of 2,000 articles on a key date over 10 storage places and 500,000 movements, every
// article's figure from its per-place stock-taking and the counted movements after it, against
// the bare grouped SELECT summing the same counted rows.
int lagerbestandBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("lagerbestand.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int artikelAnzahl = 2000;
    const int bewegungen = 500000;
    QList<qint64> artikel;
    lagerbewegungenAnlegen(db, artikel);
    const QString stichtag = QStringLiteral("20240630");
    QHash<qint64, Lagerbestand::Stand> staende;
    const double ms = timeMs([&] {
        if (DbError e = Lagerbestand::ArtikelBestaende(db, artikel, stichtag, {}, staende))
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
    });
    const double boden = timeMs([&] {
        drain(db,
              QStringLiteral("select artikel, sum(Anzahl), sum(mengeist), sum(mengeist * TM) from Bewegungen where "
                             "Lagerbewegung = 1 and Datum <= ? group by artikel"),
              {stichtag});
    });
    ratioLine(QStringLiteral("stock of every article on a key date"), ms, {{QStringLiteral("SELECT"), boden}},
              QString::asprintf("(%d articles, %d movements)", int(staende.size()), bewegungen));
    PlantDb::schliessen();
    return staende.size() == artikelAnzahl ? 0 : 1;
}

// Production months: 20 years of them among 100,000 heads and movements of other kinds. Finding
// today's month and the previous month's reading against the bare indexed SELECTs of the same
// rows; saving a full month against a bare transaction inserting the same head and 62 rows.
int erzeugungBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("erzeugung.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    Db::exec(db,
             QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, aktiv, erzeugnis, Einheit) "
                            "values ('GASB', 'Biogas', 1, 1, ?)"),
             {g().StdLNrEinheiten});
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'GASB'"));
    q.next();
    const qint64 gas = q.value(0).toLongLong();
    q.finish();
    {
        TransactionGuard tx(db);
        QSqlQuery h(db), b(db);
        h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Kunde) values (?, ?, ?, ?)"));
        b.prepare(QStringLiteral("insert into Bewegungen (Vorgang, Belegeart, artikel, Datum, position, laufnummer) "
                                 "values (?, ?, ?, ?, 1, 1)"));
        QRandomGenerator rng(7);
        for (int i = 0; i < 100000; ++i) {
            const int art = 1 + i % 30;
            const QString datum = QStringLiteral("%1%2%3")
                                      .arg(2005 + rng.bounded(20))
                                      .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                      .arg(rng.bounded(1, 29), 2, 10, QChar(u'0'));
            h.addBindValue(art == 40 ? 41 : art);
            h.addBindValue(i);
            h.addBindValue(datum);
            h.addBindValue(g().StdLNrKunden);
            h.exec();
            b.addBindValue(h.lastInsertId());
            b.addBindValue(art == 40 ? 41 : art);
            b.addBindValue(gas);
            b.addBindValue(datum);
            b.exec();
        }
        tx.commit();
    }
    PositionArray tage(16);
    int nummer = 0;
    const auto monatFuellen = [&](int jahr, int monat) {
        tage.setCount(0);
        tage.setCount(ProductionStore::tageImMonat(monat, jahr));
        for (int d = 1; d <= tage.PositionenAnzahl(); ++d) {
            tage[d].zeit1 = QStringLiteral("060000");
            tage[d].zaehlerstand1 = Currency::fromInt(jahr * 10000 + monat * 100 + d);
            tage[d].mengeist1 = Currency::fromInt(d);
        }
        return ProductionStore::Kopf{double(++nummer), jahr, monat, 0, gas, g().StdLNrArtikel, {}, {}};
    };
    for (int jahr = 2005; jahr < 2025; ++jahr)
        for (int monat = 1; monat <= 12; ++monat)
            ProductionStore::save(db, {4, 0, monatFuellen(jahr, monat), 0}, tage);

    const int runs = 2000;
    const auto jeAufruf = [runs](const std::function<void()> &f) {
        return timeMs([&] {
                   for (int i = 0; i < runs; ++i)
                       f();
               }) /
               runs;
    };
    const double findenMs = jeAufruf([&] { ProductionStore::monatSuchen(db, 2024, 6); });
    // The store's own statements, run bare.
    const double findenBare = jeAufruf([&] {
        drain(db,
              QStringLiteral("select Lnummer, nummer from \"Vorgänge\" where Art = ? and Datum1 >= ? and Datum1 <= ? "
                             "order by nummer limit 1"),
              {40, QStringLiteral("20240601"), QStringLiteral("20240631")});
    });
    const double vormonatMs = jeAufruf([&] { ProductionStore::letzteAblesungVormonat(db, gas, 2024, 6); });
    const double vormonatBare = jeAufruf([&] {
        drain(db,
              QStringLiteral("select \"Zählerstand\", Zeit, Datum from Bewegungen where Belegeart = ? and "
                             "artikel = ? and Datum >= ? and Datum <= ? and \"Zählerstand\" <> 0 order by Datum desc "
                             "limit 1"),
              {40, gas, QStringLiteral("20240501"), QStringLiteral("20240531")});
    });

    // A full month: 31 days of two products.
    const int saves = 50;
    double speichernMs = 0, speichernBare = 0;
    for (int i = 0; i < saves; ++i) {
        const ProductionStore::Kopf k = monatFuellen(2030 + i, 1);
        QElapsedTimer t;
        t.start();
        ProductionStore::save(db, {4, 0, k, 0}, tage);
        speichernMs += t.nsecsElapsed() / 1e6;
        t.restart();
        {
            TransactionGuard tx(db);
            QSqlQuery h(db);
            h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Kunde, Mengensumme) "
                                     "values (40, ?, ?, ?, 0)"));
            h.addBindValue(k.nummer + 100000);
            h.addBindValue(QStringLiteral("20300101"));
            h.addBindValue(g().StdLNrKunden);
            h.exec();
            const qint64 kopf = h.lastInsertId().toLongLong();
            QSqlQuery b(db);
            b.prepare(QStringLiteral("insert into Bewegungen (Vorgang, Richtung, laufnummer, Datum, Zeit, position, "
                                     "Belegeart, Art, artikel, \"Zählerstand\", mengesoll, mengeist, Lagerbewegung) "
                                     "values (?, 1, ?, ?, ?, ?, 40, 1, ?, ?, ?, ?, 1)"));
            for (int produkt = 0; produkt < 2; ++produkt)
                for (int d = 1; d <= 31; ++d) {
                    const Belegposition &p = tage[d];
                    for (const QVariant &v :
                         {QVariant(kopf), QVariant(d + 31 * produkt),
                          QVariant(QStringLiteral("203001%1").arg(d, 2, 10, QChar(u'0'))), QVariant(p.zeit1.stored()),
                          QVariant(d + 31 * produkt), QVariant(gas), QVariant(p.zaehlerstand1.toSql()),
                          QVariant(p.mengesoll.toSql()), QVariant(p.mengeist1.toSql())})
                        b.addBindValue(v);
                    b.exec();
                }
            tx.commit();
        }
        speichernBare += t.nsecsElapsed() / 1e6;
    }
    speichernMs /= saves;
    speichernBare /= saves;
    ratioLine(QStringLiteral("production month found for today"), findenMs,
              {{QStringLiteral("bare SELECT"), findenBare}}, QStringLiteral("(240 of 100,240 heads)"));
    ratioLine(QStringLiteral("production previous month's reading"), vormonatMs,
              {{QStringLiteral("bare SELECT"), vormonatBare}});
    ratioLine(QStringLiteral("production month saved"), speichernMs, {{QStringLiteral("bare INSERT"), speichernBare}},
              QStringLiteral("(62 movements)"));
    PlantDb::schliessen();
    return 0;
}

// A stock-taking voucher of 1,000 positions: the save (number check, head with stamps and rows
// in one transaction) against a bare transaction inserting the same head and rows; the load by
// key against the bare SELECTs of them. Another voucher of the family runs the same with its
// switches.
int bestandBench(const QString &folder, const VoucherSwitches &switches = bestand::schalterwerte(),
                 const char *name = "stock voucher")
{
    if (!vorlageOeffnen(folder, switches.form + QStringLiteral(".0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    Db::exec(
        db,
        QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Einheit) values ('BMAIS', 'Mais', 1, ?)"),
        {g().StdLNrEinheiten});
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'BMAIS'"));
    q.next();
    const qint64 artikel = q.value(0).toLongLong();
    q.finish();
    const int count = 1000;
    PositionArray positionen;
    positionen.neu(g().StdLNrEinheiten);
    positionen.setCount(count);
    for (int i = 1; i <= count; ++i) {
        Belegposition &p = positionen[i];
        p.artikel = artikel;
        p.anzahl = Currency::fromInt(i);
        p.mengeist = Currency::fromInt(10 * i);
        p.preis = Currency::fromInt(2);
        p.wert = Currency::fromInt(20 * i);
        p.tm = Currency::fromInt(30);
        p.anzahleingabe = 1;
        p.preiseingabe = 1;
        p.lagerstelle = g().StdLNrLagerstellen;
        p.ustsatz = g().StdLNrSteuersaetze;
    }
    VoucherStore::SaveRequest a;
    a.switches = switches;
    a.head.art = a.switches.art;
    a.head.datum1 = QStringLiteral("20240305");
    a.head.preisliste = g().StdLNrPreislisten;
    double nummer = 0;
    qint64 key = 0;
    const double saveMs = timeMs(
        [&] {
            a.head.nummer = ++nummer;
            const VoucherStore::SaveResult e = VoucherStore::save(db, a, positionen);
            if (e.outcome != VoucherStore::SaveResult::Outcome::Saved)
                std::fprintf(stderr, "voucher save: %s\n", qPrintable(e.fehler.text));
            key = e.lnummer;
        },
        5);
    q.finish();
    const GelesenerBeleg gelesen = belegLesen(db, key);
    const BareInsert plan = bareInsertOf(db, gelesen);
    const double bareInsertMs =
        timeMs([&] { belegBarEinfuegen(db, plan, gelesen.headRecord.value(QStringLiteral("nummer")).toDouble()); }, 5);
    PositionArray geladen;
    const double loadMs = timeMs(
        [&] {
            geladen.neu(g().StdLNrEinheiten);
            VoucherStore::load(db, key, false, geladen);
        },
        5);
    const double bareSelectMs = timeMs(
        [&] {
            QSqlQuery s(db);
            s.setForwardOnly(true);
            // The head's fields and the rows' fields the voucher shows, read bare.
            Db::query(s, VoucherStore::HeadSql, {key});
            readAll(s);
            Db::query(s, VoucherStore::RowsSql, {key});
            readAll(s);
        },
        5);
    ratioLine(QString::fromUtf8(name) + QStringLiteral(" saved"), saveMs,
              {{QStringLiteral("bare INSERT"), bareInsertMs}}, QString::asprintf("(%d positions)", count));
    ratioLine(QString::fromUtf8(name) + QStringLiteral(" loaded by key"), loadMs,
              {{QStringLiteral("bare SELECT"), bareSelectMs}});
    PlantDb::schliessen();
    return gelesen.zeilen.size() == count && geladen.PositionenAnzahl() == count ? 0 : 1;
}

// A shrinkage voucher of 1,000 positions, saved and loaded as the stock-taking's.
int schwundBench(const QString &folder)
{
    return bestandBench(folder, schwund::schalterwerte(), "shrinkage voucher");
}

// An own-consumption voucher of 1,000 positions, each with its VAT rate, saved and loaded as the
// stock-taking's.
int eigenBench(const QString &folder)
{
    return bestandBench(folder, eigen::schalterwerte(), "own-consumption voucher");
}

[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("stock"),
    {
        {QStringLiteral("stock-figure"),
         QStringLiteral("the stock of 2,000 articles on a key date over 500,000 movements"), lagerbestandBench},
        {QStringLiteral("production"), QStringLiteral("production months among 100,000 heads and movements"),
         erzeugungBench},
        {QStringLiteral("stock-voucher"), QStringLiteral("a stock-taking voucher of 1,000 positions saved and loaded"),
         [](const QString &folder) { return bestandBench(folder); }},
        {QStringLiteral("shrinkage"), QStringLiteral("a shrinkage voucher of 1,000 positions saved and loaded"),
         schwundBench},
        {QStringLiteral("own-use"), QStringLiteral("an own-consumption voucher of 1,000 positions saved and loaded"),
         eigenBench},
    });

} // namespace
