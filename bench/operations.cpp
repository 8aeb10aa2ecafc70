// Operations: measured values, fuelling, maintenance, analyses, charts and contracts.
#include "benchsupport.h"
#include "registry.h"

#include "common/datacontrol.h"
#include "common/dates.h"
#include "common/defaults.h"
#include "common/documentconversion.h"
#include "common/plantdb.h"
#include "common/positionarray.h"
#include "common/stockdocumenthead.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "common/voucherstore.h"
#include "common/wiegungsbilder.h"
#include "documents/journalliste.h"
#include "documents/journalsummen.h"
#include "masterdata/addresstable.h"
#include "masterdata/artikel.h"
#include "operations/chart.h"
#include "operations/chartdrawing.h"
#include "operations/chartplantreader.h"
#include "operations/contractstore.h"
#include "operations/frmanalysen.h"
#include "operations/fuellingstore.h"
#include "operations/maintenancestore.h"
#include "operations/measuredvaluestore.h"
#include "operations/messwerte.h"
#include "operations/pictureboxsurface.h"
#include "operations/tankungimport.h"
#include "plant/upgrade.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/textfile.h"
#include "platform/vbcolor.h"
#include "stock/productionstore.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/picturebox.h"
#include "ui/windownames.h"
#include "weighing/axlediagram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <optional>

namespace {

// 100,000 hourly rows and 50 definitions: opening one hour in the window (the hand-over, Laden
// with ZeilenAufbauen) against a bare SELECT of the row by key and of the definitions with their
// units; saving a new hour (the date-and-hour check, the INSERT and the stamp in one transaction)
// against a bare indexed check and INSERT in one transaction.
int messwerteBench(const QString &folder)
{
    // The copy gives the bench a program folder with its own texts database. QFile::copy does not
    // overwrite, so if the target already exists the copy fails quietly and the older file is
    // used.
    const QString programm = folder + QStringLiteral("/messwerteprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    // Installed before the plant opens and before the window exists, so from here on dialog
    // requests go to this object rather than to whatever was installed earlier.
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = programm;
    // A non-zero return marks the bench as failed, here as at the end of the function. Nothing has
    // been measured yet, so no ratio line is printed either.
    if (!vorlageOeffnen(folder, QStringLiteral("messwerte.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        // One transaction spans all the seed rows. Without it each of the 100,000 inserts would
        // commit on its own and the preparation would take far longer than the measurement.
        TransactionGuard tx(db);
        QSqlQuery d(db);
        d.prepare(QStringLiteral("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, "
                                 "Einheit, Farbe, Summierung, Sollwert, Dezimalstellen) values (0, 1, ?, ?, ?, ?, 0, "
                                 "0, 0, ?)"));
        // The definitions are numbered 1 to MesswerteAnzahl, and Dezimalstellen cycles through 0
        // to 4 by n % 5, so definitions with and without decimals both occur. The statement is
        // prepared once and bound afresh after each exec.
        for (int n = 1; n <= MesswerteAnzahl; ++n) {
            for (const QVariant &v :
                 {QVariant(n), QVariant(QStringLiteral("Messwert %1").arg(n)), QVariant(QStringLiteral("M%1").arg(n)),
                  QVariant(g().StdLNrEinheiten), QVariant(n % 5)})
                d.addBindValue(v);
            d.exec();
        }
        // Column names and question marks come from the same list, so their counts agree. The
        // value loop further down binds date, hour and MesswerteAnzahl values, so messwertSpalten
        // must supply exactly that many columns, in number order.
        QStringList spalten{QStringLiteral("Datum"), QStringLiteral("Stunde")};
        spalten << messwertSpalten();
        QSqlQuery h(db);
        h.prepare(QStringLiteral("insert into MesswerteStunde (%1) values (%2)")
                      .arg(spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u',')));
        const QDate start(2010, 1, 1);
        // Row i belongs to day i / 24 and hour i % 24, which makes each pair of date and hour
        // unique. 100,000 rows fill 4,166 whole days and 16 hours of the next, so the data runs
        // from 2010-01-01 to hour 15 of 2021-05-29. Later parts of the bench need dates outside
        // this range to count as new.
        for (int i = 0; i < 100000; ++i) {
            h.addBindValue(start.addDays(i / 24).toString(QStringLiteral("yyyyMMdd")));
            h.addBindValue(i % 24);
            for (int n = 1; n <= MesswerteAnzahl; ++n)
                h.addBindValue(qint64(i) * 10000 + n);
            h.exec();
        }
        tx.commit();
    }
    QSqlQuery k(db);
    // This hour lies near the middle of the data: 2015-06-06 is 1,982 days after the start, so it
    // is row 1982 * 24 + 12 = 47,580. The key is fetched once, ahead of the timing, and both sides
    // use it.
    Db::query(k, QStringLiteral("select lnummer from MesswerteStunde where Datum = '20150606' and Stunde = 12"));
    k.next();
    const qint64 schluessel = k.value(0).toLongLong();
    // Ends the open SELECT, so that no half-read result stays active while later steps write to
    // the same database.
    k.finish();

    // The window is built, shown and given its first events before the clock starts, so the
    // one-off cost of creating it does not enter the time for opening an hour.
    Messwerte fenster;
    fenster.show();
    QCoreApplication::processEvents();
    const int runs = 200;
    QList<double> oeffnen, oeffnenBare;
    // Each of the five rounds averages 200 openings, and the report takes the median of the five
    // averages, so one disturbed round does not shift the result. Nanoseconds / 1e6 / runs gives
    // milliseconds per opening.
    for (int lauf = 0; lauf < 5; ++lauf) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i) {
            // The record key reaches the window through the journal hand-over, and Form_Activate
            // then picks it up. Both calls are repeated in each pass, so each opening takes the
            // whole route from journal to filled fields.
            JournalLink::handOver(
                {QStringLiteral("Messwerte"), MeasuredValueStore::Art, JournalLink::Aendern, schluessel});
            fenster.Form_Activate();
        }
        oeffnen << t.nsecsElapsed() / 1e6 / runs;
        t.restart();
        for (int i = 0; i < runs; ++i) {
            drain(db, QStringLiteral("select * from MesswerteStunde where Lnummer = ?"), {schluessel});
            drain(db, QStringLiteral("select m.*, e.Kurzbezeichnung from Messwerte m left join Einheiten e on "
                                     "e.Lnummer = m.Einheit where m.Aktiv >= 0 order by m.Nummer"));
        }
        oeffnenBare << t.nsecsElapsed() / 1e6 / runs;
    }
    // Proof that the window really loaded the hour: field index 49 belongs to the fiftieth
    // definition, and 12 is the hour of the row looked up above. Without this check a window that
    // opened nothing would show a splendid time.
    const bool geladen = fenster.txtMesswert[49]->isEnabled() && fenster.txtStunde->value() == Currency::fromInt(12);

    MeasuredValueStore::Stunde s;
    s.datum = QStringLiteral("20300101");
    // All MesswerteAnzahl values are filled in. The bare insert further down dereferences each
    // optional without testing it, so a value left empty here would be undefined behaviour there.
    for (int n = 0; n < MesswerteAnzahl; ++n)
        s.werte[n] = Currency::fromInt(n);
    QList<double> speichern, speichernBare;
    int gespeichert = 0;
    for (int lauf = 0; lauf < 5; ++lauf) {
        const int neue = 24;
        QElapsedTimer t;
        t.start();
        for (int h = 0; h < neue; ++h) {
            // The number is padded to four digits and read as month and day: rounds 0 to 4 give
            // 0101, 0103, 0105, 0107 and 0109. With 24 hours per date no pair of date and hour
            // repeats, so the check inside save finds no earlier row.
            s.datum = QStringLiteral("2030%1").arg(101 + lauf * 2, 4, 10, QChar(u'0'));
            s.stunde = h;
            // The comparison yields a bool, which adds 1 for a saved hour and 0 for any other
            // outcome. The total is tested at the end.
            gespeichert +=
                MeasuredValueStore::save(db, {JournalLink::Neu, 0, s}).outcome == MeasuredValueStore::SaveResult::Outcome::Saved;
        }
        speichern << t.nsecsElapsed() / 1e6 / neue;
        // The statement text is put together before the clock restarts, so the bare side is
        // charged for database work and not for joining strings.
        QStringList spalten{QStringLiteral("Datum"), QStringLiteral("Stunde")};
        spalten << messwertSpalten();
        const QString insert =
            QStringLiteral("insert into MesswerteStunde (%1) values (%2)")
                .arg(spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u','));
        t.restart();
        for (int h = 0; h < neue; ++h) {
            // One transaction per hour, because save also commits each hour on its own. A single
            // transaction around all 24 would make the floor look much cheaper than it can be.
            TransactionGuard tx(db);
            // The bare rows go into 2031, the saved ones into 2030. The two sides therefore never
            // meet on the same date and hour, and their order within a round does not matter.
            const QString datum = QStringLiteral("2031%1").arg(101 + lauf * 2, 4, 10, QChar(u'0'));
            drain(db, QStringLiteral("select 1 from MesswerteStunde where Datum = ? and Stunde = ?"), {datum, h});
            QVariantList werte{datum, h};
            for (const std::optional<Currency> &w : s.werte)
                werte << w->toSql();
            Db::exec(db, insert, werte);
            tx.commit();
        }
        speichernBare << t.nsecsElapsed() / 1e6 / neue;
    }
    const double o = median(oeffnen), ob = median(oeffnenBare), sp = median(speichern), sb = median(speichernBare);
    ratioLine(QStringLiteral("measured values: one hour opened"), o, {{QStringLiteral("bare SELECT"), ob}},
              QStringLiteral("(50 definitions, 100,000 hours)"));
    ratioLine(QStringLiteral("measured values: new hour saved"), sp, {{QStringLiteral("bare INSERT"), sb}});
    // The window is closed before the plant database it was working on.
    fenster.close();
    PlantDb::schliessen();
    // Success needs the loaded hour and all 5 * 24 = 120 saves. Changing the number of rounds or
    // of hours per round means changing the 120 as well.
    return geladen && gespeichert == 120 ? 0 : 1;
}

// Fuelling: the operating-hours preset over 100,000 hourly rows against the bare max() of the
// same column; a fuelling of 200 lines saved against a bare transaction inserting its head and rows.
int tankenBench(const QString &folder)
{
    const QString programm = folder + QStringLiteral("/tankenprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, QStringLiteral("tanken.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    // The definition carries number 7, and that number decides the column: the hourly rows below
    // fill Messwert7, and the bare max() reads Messwert7. The three have to be changed together.
    Db::exec(db,
             QStringLiteral("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, Einheit, "
                            "Farbe, Summierung, Sollwert, Dezimalstellen) values (0, 1, 7, 'Bh', 'Bh', ?, 0, 0, 0, 2)"),
             {g().StdLNrEinheiten});
    // Insert from a select, because the vehicle refers to the definition by its generated key and
    // not by its number. Tanken is set to 1, and Messwert is the link by which the preset gets
    // from the vehicle to its hourly column.
    Db::exec(db, QStringLiteral("insert into Fahrzeuge (aktiv, nummer, bezeichnung, Tanken, Messwert) "
                                "select 1, 3, 'Traktor', 1, lnummer from Messwerte where Nummer = 7"));
    Db::exec(db,
             QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, TankstellenArtikel) "
                            "values (1, 'D', 'Diesel', ?, 1)"),
             {g().StdLNrEinheiten});
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select lnummer from Fahrzeuge where nummer = 3"));
    q.next();
    const qint64 traktor = q.value(0).toLongLong();
    Db::query(q, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'D'"));
    q.next();
    const qint64 diesel = q.value(0).toLongLong();
    q.finish();
    {
        TransactionGuard tx(db);
        QSqlQuery h(db);
        h.prepare(QStringLiteral("insert into MesswerteStunde (Datum, Stunde, Messwert7) values (?, ?, ?)"));
        // A fixed seed gives the same 100,000 readings on each run, so timings of different runs
        // are taken over equal data.
        QRandomGenerator rng(11);
        for (int i = 0; i < 100000; ++i) {
            h.addBindValue(QStringLiteral("%1").arg(20100101 + i / 24));
            h.addBindValue(i % 24);
            h.addBindValue(qint64(rng.bounded(100000000)));
            h.exec();
        }
        tx.commit();
    }
    const int runs = 20;
    QList<double> vorbelegen, bareMax;
    Currency gefunden;
    for (int i = 0; i < runs; ++i) {
        // The result is kept as well as the time, so the check at the end can tell a preset that
        // found a reading from one that returned nothing. Both sides are timed in turn within the
        // same loop, so a change in machine load affects them alike.
        vorbelegen << timeMs([&] { gefunden = FuellingStore::BetriebsstundenVorbelegen(db, traktor); }, 1);
        bareMax << timeMs([&] { drain(db, QStringLiteral("select max(Messwert7) from MesswerteStunde")); }, 1);
    }

    // Positions count from 1, hence the loop from 1 to 200 inclusive after setCount(200).
    PositionArray zeilen;
    zeilen.setCount(200);
    for (int i = 1; i <= 200; ++i) {
        zeilen[i].artikel = diesel;
        zeilen[i].mengeist = Currency::fromInt(i);
        zeilen[i].preis = Currency::fromInt(1);
        zeilen[i].wert = Currency::fromInt(i);
        zeilen[i].preiseingabe = 1;
    }
    FuellingStore::Kopf kopf;
    kopf.datum = QStringLiteral("20240305");
    kopf.zeit = QStringLiteral("083000");
    kopf.fahrzeug = traktor;
    kopf.zapfsaeule = g().StdLNrZapfsaeulen;
    kopf.preisliste = g().StdLNrPreislisten;
    // Both totals are the sum of the lines: 1 + 2 + ... + 200 = 200 * 201 / 2 = 20,100. With a
    // price of 1 the amount of each line equals its quantity, so one figure serves for both. A
    // different line count needs a new figure here.
    kopf.betragssumme = Currency::fromInt(20100);
    kopf.mengensumme = Currency::fromInt(20100);
    QList<double> speichern, bare;
    int gespeichert = 0;
    for (int lauf = 0; lauf < 10; ++lauf) {
        // Each round saves a fuelling with a number of its own, 1 to 10. The bare heads use 1000
        // to 1009 and so stay clear of them.
        kopf.nummer = lauf + 1;
        speichern << timeMs(
            [&] {
                // Adds 1 per saved fuelling. The test for exactly 10 at the end counts on the body
                // running once per timeMs call.
                gespeichert +=
                    FuellingStore::save(db, {JournalLink::Neu, 0, kopf}, zeilen).outcome == FuellingStore::SaveResult::Outcome::Saved;
            },
            1);
        bare << timeMs(
            [&] {
                TransactionGuard tx(db);
                // The statements are created and prepared inside the timed body, so the floor also
                // bears the cost of preparing them once per fuelling.
                QSqlQuery h(db), b(db);
                h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Zeit) values (42, ?, ?, ?)"));
                h.addBindValue(1000 + lauf);
                h.addBindValue(kopf.datum);
                h.addBindValue(kopf.zeit);
                h.exec();
                // The movements refer to the head by its generated key, so the head has to be
                // inserted first and its key read before h runs anything else.
                const qint64 k = h.lastInsertId().toLongLong();
                b.prepare(
                    QStringLiteral("insert into Bewegungen (Vorgang, Richtung, laufnummer, Datum, Zeit, position, "
                                   "Belegeart, Art, artikel, mengesoll, mengeist, preis, wert, effektivpreis, "
                                   "effektivwert, Lagerbewegung) values (?, 0, ?, ?, ?, ?, 42, 1, ?, ?, ?, ?, ?, "
                                   "?, ?, 1)"));
                for (int i = 1; i <= 200; ++i) {
                    // Twelve values for twelve question marks, in column order. The actual
                    // quantity is bound twice, for mengesoll and mengeist, and price and amount
                    // are bound again for effektivpreis and effektivwert.
                    for (const QVariant &v :
                         QVariantList{k, i, kopf.datum, kopf.zeit, i, diesel, zeilen[i].mengeist.toSql(),
                                      zeilen[i].mengeist.toSql(), zeilen[i].preis.toSql(), zeilen[i].wert.toSql(),
                                      zeilen[i].preis.toSql(), zeilen[i].wert.toSql()})
                        b.addBindValue(v);
                    b.exec();
                }
                tx.commit();
            },
            1);
    }
    const double v = median(vorbelegen), vb = median(bareMax), sp = median(speichern), sb = median(bare);
    ratioLine(QStringLiteral("fuelling: operating-hours preset"), v, {{QStringLiteral("bare SELECT"), vb}},
              QStringLiteral("(100,000 hours)"));
    ratioLine(QStringLiteral("fuelling: 200 lines saved"), sp, {{QStringLiteral("bare INSERT"), sb}},
              QStringLiteral("(200 lines)"));
    PlantDb::schliessen();
    // The readings are random and not negative, so a preset that read them comes out above zero.
    // Zero or less means that the vehicle, its definition and the hourly column were not brought
    // together.
    if (gefunden <= Currency() || gespeichert != 10) {
        std::fprintf(stderr, "fuelling bench: preset %s, %d of 10 saved: %s\n", qPrintable(gefunden.toString()),
                     gespeichert, qPrintable(FuellingStore::save(db, {JournalLink::Neu, 0, kopf}, zeilen).fehler.text));
        return 1;
    }
    return 0;
}

// The fuel dispenser import: a file of 10,000 dispensings into a plant with 100,000 fuellings,
// each dispensing its own transaction, against bare per-record transactions that run the same
// duplicate SELECT and insert the same head and movement rows; its rerun, which finds every
// dispensing booked, against bare transactions that find each and write its movement again.
int tankungImportBench(const QString &folder)
{
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    if (!vorlageOeffnen(folder, QStringLiteral("tankimport.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    const Globals &gl = g();
    Db::exec(db,
             QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, lagerstelle, kommamenge, "
                            "kommapreis, TankstellenArtikel, gebinde1, gebinde2, gebinde3) "
                            "values (1, 'D', 'Diesel', ?, ?, 2, 3, 1, ?, ?, ?)"),
             {gl.StdLNrEinheiten, gl.StdLNrLagerstellen, gl.StdLNrGebinde, gl.StdLNrGebinde, gl.StdLNrGebinde});
    // Returns the first column of the first row, or 0 if there is no row. Besides keys it also
    // serves for max() and count(*) below.
    auto schluessel = [&](const QString &sql) {
        QSqlQuery q(db);
        Db::query(q, sql);
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    const qint64 diesel = schluessel(QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'D'"));
    const qint64 liste = schluessel(QStringLiteral("select lnummer from Preislisten where aktiv > 0 order by nummer"));
    // The price list is made valid from 2000 to 2099, which covers the dates of early 2025 in the
    // generated file. Together with the price inserted next, the article then has a price on each
    // of those days.
    Db::exec(db,
             QStringLiteral("update Preislisten set DatumVon = '20000101', DatumBis = '20991231' where lnummer = ?"),
             {liste});
    Db::exec(db, QStringLiteral("insert into Preise (artikel, preisliste, preis) values (?, ?, 15000)"),
             {diesel, liste});
    // The short name '1' is what the third column of the generated lines carries, and the
    // vehicle's TBezeichnung 'TR1' below is what their sixth column carries. The names in the file
    // and in these rows must stay equal, or the dispensings would not find pump and vehicle.
    Db::exec(db,
             QStringLiteral("insert into \"Zapfsäulen\" (Aktiv, \"Kürzel\", Bezeichnung, Artikel) values "
                            "(1, '1', 'Hof', ?)"),
             {diesel});
    Db::exec(db, QStringLiteral("insert into Fahrzeuge (aktiv, nummer, bezeichnung, TBezeichnung, Tanken) values "
                                "(1, 3, 'Traktor', 'TR1', 1)"));
    {
        TransactionGuard tx(db);
        QSqlQuery h(db), b(db);
        h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Zeit, Kunde, Mengensumme) "
                                 "values (42, ?, ?, ?, ?, 10000)"));
        b.prepare(QStringLiteral("insert into Bewegungen (Vorgang, Belegeart, artikel, Datum, position, laufnummer, "
                                 "mengeist) values (?, 42, ?, ?, 1, 1, 10000)"));
        QRandomGenerator rng(17);
        for (int i = 0; i < 100000; ++i) {
            // Years run from 2010 to 2024, months from 1 to 12 and days from 1 to 28, so the day
            // exists in any month. No seeded fuelling falls into 2025, the year of the file, so
            // none of them can pass for a dispensing that is already booked.
            const QString datum = QStringLiteral("%1%2%3")
                                      .arg(2010 + rng.bounded(15))
                                      .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                      .arg(rng.bounded(1, 29), 2, 10, QChar(u'0'));
            h.addBindValue(i + 1);
            h.addBindValue(datum);
            h.addBindValue(QStringLiteral("%1").arg(rng.bounded(0, 2400) * 100, 6, 10, QChar(u'0')));
            h.addBindValue(gl.StdLNrKunden);
            h.exec();
            // The key is that of the head inserted just before; each seeded fuelling thus gets
            // exactly one movement.
            b.addBindValue(h.lastInsertId());
            b.addBindValue(diesel);
            b.addBindValue(datum);
            b.exec();
        }
        tx.commit();
    }
    const int anzahl = 10000;
    QStringList zeilen;
    QList<Tankungimport::Abgabe> abgaben;
    for (int i = 0; i < anzahl; ++i) {
        // Ten lines that hold no dispensing go before each record line, so the file has 11 lines
        // per dispensing and 110,000 in all. The import has to read past them.
        for (int k = 0; k < 10; ++k)
            zeilen << QStringLiteral("Zapfsäule 1");
        // 100 dispensings share a day, so 10,000 of them cover 100 days, from 2025-01-01 to
        // 2025-04-10.
        const QDate tag = QDate(2025, 1, 1).addDays(i / 100);
        // The hour is (i % 100) / 5, from 0 to 19, and the minute (i % 5) * 10, from 0 to 40. For
        // i = 237 this gives 2025-01-03 and 07:20. The 100 times of a day all differ; if two were
        // equal, dispensings with the same quantity could be taken for duplicates and the count
        // would fall short.
        const QString zeit =
            QStringLiteral("%1:%2").arg(i % 100 / 5, 2, 10, QChar(u'0')).arg(i % 5 * 10, 2, 10, QChar(u'0'));
        zeilen << QStringList{tag.toString(QStringLiteral("dd.MM.yyyy")),
                              u'"' + zeit,
                              QStringLiteral("1"),
                              QStringLiteral("x"),
                              QString::number(i),
                              QStringLiteral("\"TR1\""),
                              QString::number(1000 + i % 500),
                              QStringLiteral("EUR")}
                      .join(u'\t');
        // The line just appended is read back with the import's own splitter, so the bare runs
        // bind the same date, time and quantity as the file states. The dereference relies on each
        // generated line being a valid record.
        abgaben << *Tankungimport::schneiden(zeilen.last()).abgabe;
    }
    const QString pfad = QDir(folder).filePath(QStringLiteral("zapfsaeule.txt"));
    TextFile::write(pfad, zeilen);

    // The floor: per dispensing, the duplicate SELECT with the keys of the pump and the vehicle the
    // file names, then head and movement in a transaction.
    StockDocumentHead::Werte w;
    w.art = 42;
    // The bare insert takes its columns from the same helper that describes a stock document head,
    // so it writes as many columns as that helper names. Names, question marks and values all
    // follow the order of felder, which must not change between building the text and binding.
    const ColumnValues felder = StockDocumentHead::columns(db, w, readBuiltInRows(db));
    QStringList namen, marken;
    for (const auto &f : felder) {
        namen << u'"' + f.first + u'"';
        marken << QStringLiteral("?");
    }
    const qint64 pumpe = schluessel(QStringLiteral("select lnummer from \"Zapfsäulen\" where \"Kürzel\" = '1'"));
    const qint64 fahrzeug = schluessel(QStringLiteral("select lnummer from Fahrzeuge where TBezeichnung = 'TR1'"));
    // The store supplies the text up to the column list, and the values here must follow that
    // order. Eight question marks remain for what differs or is looked up; the other columns are
    // constants. If a column is added in the store, this list has to grow by one at the same
    // place.
    const auto bewegungEinfuegen = [&] {
        return FuellingStore::bewegungEinfuegen() +
               QStringLiteral("values (?, 0, 1, ?, ?, 1, 42, 1, ?, '', '', '', 0, 0, 0, 0, 0, ?, ?, ?, ?, 0, "
                              "1, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0, 1)");
    };
    // Binds the seven search values in the order the duplicate statement expects and reads the
    // result to its end. If several fuellings match, the last one read is returned; 0 means that
    // none matched.
    const auto suchen = [&](QSqlQuery &d, const Tankungimport::Abgabe &a) {
        for (const QVariant &v : QVariantList{42, a.datum, a.zeit, pumpe, fahrzeug, QStringLiteral(""), a.menge.toSql()})
            d.addBindValue(v);
        d.exec();
        qint64 gefunden = 0;
        while (d.next())
            gefunden = d.value(0).toLongLong();
        return gefunden;
    };
    // Eight values for the eight question marks of the movement statement. The quantity is bound
    // twice and then once more in the place after the price; 15000 is the price stored for the
    // article above.
    const auto bewegung = [&](QSqlQuery &b, const QVariant &kopf, const Tankungimport::Abgabe &a) {
        for (const QVariant &v :
             QVariantList{kopf, a.datum, a.zeit, diesel, a.menge.toSql(), a.menge.toSql(), 15000, a.menge.toSql()})
            b.addBindValue(v);
        b.exec();
    };
    // The highest head key before the bare run. Whatever has a larger key afterwards was written
    // by that run and is removed by this bound, so the real import starts from the same 100,000
    // fuellings.
    const qint64 vorher = schluessel(QStringLiteral("select max(Lnummer) from \"Vorgänge\""));
    const double bare = timeMs(
        [&] {
            QSqlQuery d(db), h(db), b(db);
            // The three statements are prepared once and then run 10,000 times with new values,
            // which keeps the floor at the cost of executing and committing.
            d.prepare(Tankungimport::duplikatSuche());
            h.prepare(
                QStringLiteral("insert into \"Vorgänge\" (%1) values (%2)").arg(namen.join(u','), marken.join(u',')));
            b.prepare(bewegungEinfuegen());
            for (const Tankungimport::Abgabe &a : abgaben) {
                TransactionGuard tx(db);
                suchen(d, a);
                for (const auto &f : felder)
                    h.addBindValue(f.second);
                h.exec();
                bewegung(b, h.lastInsertId(), a);
                tx.commit();
            }
        },
        1);
    // Movements are deleted by the head they belong to, then the heads themselves, and both
    // outside the timing. If bare rows were left behind, the count of fuellings at the end would
    // be too high.
    Db::exec(db, QStringLiteral("delete from Bewegungen where Vorgang > ?"), {vorher});
    Db::exec(db, QStringLiteral("delete from \"Vorgänge\" where Lnummer > ?"), {vorher});

    Tankungimport::Lauf lauf;
    double ours = 0;
    {
        // The block gives this run a profile of its own, printed before it goes out of scope. The
        // rerun further down does the same, so the figures of the two runs stay apart.
        const StatementProfile profile;
        ours = timeMs([&] { lauf = Tankungimport::importieren(db, pfad); }, 1);
        profile.print(QStringLiteral("import"));
    }
    // The floor of the rerun: per dispensing, the duplicate SELECT that finds it, then its movement
    // deleted and inserted again in a transaction. The head keeps every value, so it writes none.
    const double bareWieder = timeMs(
        [&] {
            // This run has to come after the import, because its search must find the fuellings
            // booked there. It deletes and rewrites their movements but keeps the heads, so the
            // rerun that follows still finds all of them.
            QSqlQuery d(db), l(db), b(db);
            d.prepare(Tankungimport::duplikatSuche());
            l.prepare(QStringLiteral("delete from Bewegungen where Vorgang = ?"));
            b.prepare(bewegungEinfuegen());
            for (const Tankungimport::Abgabe &a : abgaben) {
                TransactionGuard tx(db);
                // The head found by the search is the one whose movement is replaced. Its key goes
                // into both the delete and the insert, so the fuelling ends up with one movement
                // again.
                const qint64 kopf = suchen(d, a);
                l.addBindValue(kopf);
                l.exec();
                bewegung(b, kopf, a);
                tx.commit();
            }
        },
        1);
    Tankungimport::Lauf nochmal;
    double wieder = 0;
    {
        const StatementProfile profile;
        wieder = timeMs([&] { nochmal = Tankungimport::importieren(db, pfad); }, 1);
        profile.print(QStringLiteral("rerun"));
    }
    // Counted after the rerun, so it shows whether the second pass added heads instead of finding
    // the booked ones.
    const int gebucht = int(schluessel(QStringLiteral("select count(*) from \"Vorgänge\" where Art = 42")));
    ratioLine(QStringLiteral("fuel dispenser import"), ours, {{QStringLiteral("bare txns"), bare}},
              QString::asprintf("(%d dispensings, 100,000 fuellings)", lauf.gebucht));
    ratioLine(QStringLiteral("fuel dispenser import, rerun"), wieder, {{QStringLiteral("bare txns"), bareWieder}},
              QString::asprintf("(all %d found again)", nochmal.gebucht));
    PlantDb::schliessen();
    // Both passes must report 10,000 dispensings, while the plant holds 100,000 + 10,000 = 110,000
    // fuellings and not 120,000. This ensures that the first timing measured new bookings and the
    // second one found duplicates.
    if (lauf.fehler || lauf.gebucht != anzahl || nochmal.gebucht != anzahl || gebucht != 100000 + anzahl) {
        std::fprintf(stderr, "dispenser import bench: %d booked, %d rebooked, %d fuellings: %s\n", lauf.gebucht,
                     nochmal.gebucht, gebucht, qPrintable(lauf.grund));
        return 1;
    }
    return 0;
}

// A maintenance record of 500 consumables: saving it against a bare transaction inserting the same
// head and rows, loading it against the bare SELECTs of its head and rows by key.
int wartungBench(const QString &folder)
{
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    if (!vorlageOeffnen(folder, QStringLiteral("wartung.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    const Globals &gl = g();
    Db::exec(
        db,
        QStringLiteral("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, gebinde1, gebinde2, gebinde3, "
                       "VerbrauchsArtikel) values (1, 'OEL', 'Öl', ?, ?, ?, ?, 1)"),
        {gl.StdLNrEinheiten, gl.StdLNrGebinde, gl.StdLNrGebinde, gl.StdLNrGebinde});
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select lnummer from Artikel where \"kürzel\" = 'OEL'"));
    q.next();
    const qint64 oel = q.value(0).toLongLong();
    q.finish();
    const int anzahl = 500;
    PositionArray positionen;
    positionen.setCount(anzahl);
    // The positions count from 1. The number of pieces is i % 7 and so runs from 0 to 6, with 0
    // for each seventh position, while the quantity i is always above zero.
    for (int i = 1; i <= anzahl; ++i) {
        positionen[i].position = i;
        positionen[i].artikel = oel;
        positionen[i].anzahl = Currency::fromInt(i % 7);
        positionen[i].mengeist = Currency::fromInt(i);
        positionen[i].lagerstelle = gl.StdLNrLagerstellen;
    }
    MaintenanceStore::Kopf kopf;
    kopf.datum = QStringLiteral("20240305");
    kopf.wartungsarbeit = gl.StdLNrWartungsarbeit;
    kopf.fahrzeug = gl.StdLNrFahrzeuge;
    kopf.bh = Currency::fromInt(812);
    StockDocumentHead::Werte w;
    w.art = MaintenanceStore::Art;
    // The head columns for the bare insert come from the shared helper, here for the document kind
    // of maintenance. The list is fetched once, before the rounds, so the lookup does not count
    // towards the floor.
    const ColumnValues felder = StockDocumentHead::columns(db, w, readBuiltInRows(db));
    QStringList namen, marken;
    for (const auto &f : felder) {
        namen << u'"' + f.first + u'"';
        marken << QStringLiteral("?");
    }
    QList<double> speichern, bare, laden, bareLaden;
    qint64 schluessel = 0;
    int gespeichert = 0, geladen = 0;
    for (int lauf = 0; lauf < 10; ++lauf) {
        kopf.nummer = lauf + 1;
        speichern << timeMs(
            [&] {
                const VoucherStore::SaveResult e =
                    MaintenanceStore::save(db, {JournalLink::Neu, 0, 0, kopf}, positionen);
                gespeichert += e.outcome == VoucherStore::SaveResult::Outcome::Saved;
                // The key of the record just saved is what the two loading steps of the same round
                // read. Saving therefore has to stay ahead of loading within the loop.
                schluessel = e.lnummer;
            },
            1);
        bare << timeMs(
            [&] {
                TransactionGuard tx(db);
                QSqlQuery h(db), b(db);
                h.prepare(QStringLiteral("insert into \"Vorgänge\" (%1) values (%2)")
                              .arg(namen.join(u','), marken.join(u',')));
                // The values are the helper's, except for the number: the bare heads get 1000 to
                // 1009 so that they differ from the saved records 1 to 10.
                for (const auto &f : felder)
                    h.addBindValue(f.first == QLatin1String("nummer") ? QVariant(1000 + lauf) : f.second);
                h.exec();
                const qint64 k = h.lastInsertId().toLongLong();
                b.prepare(FuellingStore::bewegungEinfuegen() +
                          QStringLiteral("values (?, 0, ?, ?, '000000', ?, 41, 1, ?, '', '', '', ?, ?, ?, ?, 0, ?, ?, "
                                         "0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, '', ?, ?, ?, 0, 0, 0, 1)"));
                for (int i = 1; i <= anzahl; ++i) {
                    const Belegposition &p = positionen[i];
                    // Fifteen values in the order of the question marks. The same container key
                    // fills all three container columns, and the actual quantity is bound twice,
                    // as it is for the fuellings.
                    for (const QVariant &v :
                         QVariantList{k, i, kopf.datum, p.position, oel, p.anzahl.toSql(), gl.StdLNrGebinde,
                                      gl.StdLNrGebinde, gl.StdLNrGebinde, p.mengeist.toSql(), p.mengeist.toSql(),
                                      gl.StdLNrSteuersaetze, gl.StdLNrKostenstellen, gl.StdLNrEinheiten, p.lagerstelle})
                        b.addBindValue(v);
                    b.exec();
                }
                tx.commit();
            },
            1);
        laden << timeMs(
            [&] {
                // A fresh array in each round, so that the rows counted below can come from this
                // load alone.
                PositionArray p;
                const std::optional<MaintenanceStore::Kopf> k = MaintenanceStore::load(db, schluessel, false, p);
                // A load counts if the head was found and all 500 positions arrived. The sum must
                // reach 10, or the loading time would stand for an incomplete record.
                geladen += k && p.PositionenAnzahl() == anzahl;
            },
            1);
        bareLaden << timeMs(
            [&] {
                // The fields the record shows, read bare.
                for (const QString &sql : {VoucherStore::HeadSql, VoucherStore::RowsSql, MaintenanceStore::HeadSql})
                    drain(db, sql, {schluessel});
            },
            1);
    }
    const double sp = median(speichern), sb = median(bare), la = median(laden), lb = median(bareLaden);
    ratioLine(QStringLiteral("maintenance record saved"), sp, {{QStringLiteral("bare INSERT"), sb}},
              QString::asprintf("(%d positions)", anzahl));
    ratioLine(QStringLiteral("maintenance record loaded"), la, {{QStringLiteral("bare SELECT"), lb}},
              QString::asprintf("(%d positions)", anzahl));
    PlantDb::schliessen();
    if (gespeichert != 10 || geladen != 10) {
        std::fprintf(stderr, "maintenance bench: %d of 10 saved, %d of 10 loaded\n", gespeichert, geladen);
        return 1;
    }
    return 0;
}

// Opening an analysis from the journal (Laden: the kind, article, storage place, sampler,
// examiner and ten parameter lists, each also offering the record's own row) in a plant with
// 5,000 parameters, 20,000 addresses and 50,000 analyses, against bare SELECTs of the rows its
// fields and lists then hold.
int analysenBench(const QString &folder)
{
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    const QString programm = folder + QStringLiteral("/analysenprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, QStringLiteral("analysen.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    const Globals &gl = g();
    {
        TransactionGuard tx(db);
        QSqlQuery p(db);
        p.prepare(QStringLiteral("insert into Analyseparameter (Status, Aktiv, Nummer, Bezeichnung, Einheit, Farbe, "
                                 "SollWert, Von, Bis) values (0, 1, ?, ?, ?, 0, 10000, 0, 0)"));
        // Numbers and names run together: number n is called "Parameter n". The check after the
        // timing depends on this to tell which row a list shows.
        for (int n = 1; n <= 5000; ++n) {
            p.addBindValue(n);
            p.addBindValue(QStringLiteral("Parameter %1").arg(n));
            p.addBindValue(gl.StdLNrEinheiten);
            p.exec();
        }
        QSqlQuery k(db);
        k.prepare(QStringLiteral("insert into Kunden (\"Kürzel\", Namenszeile, aktiv, status, ZuordnungMitarbeiter, "
                                 "ZuordnungFirma) values (?, ?, 1, 0, ?, ?)"));
        for (int n = 1; n <= 20000; ++n) {
            k.addBindValue(QStringLiteral("K%1").arg(n));
            k.addBindValue(QStringLiteral("Adresse %1").arg(n));
            // Odd n sets the first flag (10,000 addresses) and multiples of 3 the second (6,666).
            // Both overlap: address 3 has the two set, address 2 has neither. The address lists
            // thus have rows of every combination to deal with.
            k.addBindValue(n % 2);
            k.addBindValue(n % 3 == 0 ? 1 : 0);
            k.exec();
        }
        QStringList spalten{
            QStringLiteral("Status"),      QStringLiteral("Aktiv"),       QStringLiteral("Nummer"),
            QStringLiteral("Analyse"),     QStringLiteral("Artikel"),     QStringLiteral("Lagerstelle"),
            QStringLiteral("Probenehmer"), QStringLiteral("Untersucher"), QStringLiteral("DatumProbennahme")};
        // Adds parameter and value in pairs: Aparameter1, AWert1, Aparameter2 and so on. The inner
        // loop that fills an analysis binds its values in the same alternation.
        for (int i = 1; i <= 10; ++i)
            spalten << QStringLiteral("Aparameter%1").arg(i) << QStringLiteral("AWert%1").arg(i);
        QSqlQuery a(db);
        a.prepare(QStringLiteral("insert into Analysen (%1) values (%2)")
                      .arg(spalten.join(u','), QStringList(spalten.size(), QStringLiteral("?")).join(u',')));
        QSqlQuery pk(db);
        // The lowest key among the active parameters serves as the base for the links below. They
        // are computed as erster plus 0 to 4,999, which relies on the keys of the 5,000 parameters
        // following one another without gaps from there.
        Db::query(pk, QStringLiteral("select min(lnummer) from Analyseparameter where aktiv = 1"));
        pk.next();
        const qint64 erster = pk.value(0).toLongLong();
        pk.finish();
        for (int n = 1; n <= 50000; ++n) {
            for (const QVariant &v : {QVariant(0), QVariant(1), QVariant(n), QVariant(gl.StdLNrAnalyse),
                                      QVariant(gl.StdLNrArtikel), QVariant(gl.StdLNrLagerstellen),
                                      QVariant(gl.StdLNrKunden), QVariant(gl.StdLNrKunden), QVariant("20240105")})
                a.addBindValue(v);
            for (int i = 0; i < 10; ++i) {
                // The ten fields of an analysis point to ten successive parameters, and the window
                // moves on by one with each analysis. The remainder wraps it: for n = 4,995 the
                // offsets are 4,995 to 4,999 and then 0 to 4.
                a.addBindValue(erster + (n + i) % 5000);
                a.addBindValue(qint64(n) * 100);
            }
            a.exec();
        }
        tx.commit();
    }
    QSqlQuery k(db);
    // Analysis 25,000 sits in the middle of the table. As 25,000 % 5,000 is 0, its ten fields
    // refer to the offsets 0 to 9, that is to "Parameter 1" to "Parameter 10".
    Db::query(k, QStringLiteral("select lnummer from Analysen where Nummer = 25000"));
    k.next();
    const qint64 schluessel = k.value(0).toLongLong();
    k.finish();

    frmAnalysen fenster;
    fenster.show();
    QCoreApplication::processEvents();
    const int runs = 10;
    // The floor: the record read by key and the rows its lists hold after the load, read bare (a
    // list several fields share read once).
    JournalLink::handOver({QStringLiteral("frmAnalysen"), 46, JournalLink::Aendern, schluessel});
    // One opening outside the timing brings the lists to the state they have after a load. The
    // bare side reads what they hold then, so the list of controls may be collected only after
    // this point.
    fenster.Form_Activate();
    QCoreApplication::processEvents();
    QList<const DataControl *> alle{fenster.datAnalyse, fenster.datArtikel, fenster.datlagerstelle,
                                    fenster.datProbenehmer, fenster.datUntersucher};
    for (const DataControl *d : fenster.datAParameter)
        alle << d;
    // Lists that several fields have in common count once in the floor, so the ratio also shows
    // what it costs to fill a list per field. The pointers lead into the window, which must
    // outlive the loops below.
    const QList<const DataControl *> listen = distinctLists(alle);
    QList<double> oeffnen, bare;
    for (int lauf = 0; lauf < 5; ++lauf) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i) {
            JournalLink::handOver({QStringLiteral("frmAnalysen"), 46, JournalLink::Aendern, schluessel});
            fenster.Form_Activate();
            // The event loop runs inside the timing, so work that the activation has put off until
            // the next events is charged to the opening as well.
            QCoreApplication::processEvents();
        }
        oeffnen << t.nsecsElapsed() / 1e6 / runs;
        t.restart();
        for (int i = 0; i < runs; ++i) {
            drain(db, QStringLiteral("select * from Analysen where Lnummer = ?"), {schluessel});
            for (const DataControl *d : std::as_const(listen))
                listeBarLesen(d);
        }
        bare << t.nsecsElapsed() / 1e6 / runs;
    }
    // The number proves that the right record was opened, and the tenth parameter field proves
    // that its list arrived at the linked row: offset 9 is "Parameter 10". The leading space in
    // the comparison keeps a name that merely ends in similar characters from matching.
    const bool geladen = fenster.txtnummer->value() == Currency::fromInt(25000) &&
                         fenster.cboAParameter[9]->text().endsWith(QStringLiteral(" Parameter 10"));
    const double o = median(oeffnen), b = median(bare);
    ratioLine(QStringLiteral("analysis opened from the journal"), o, {{QStringLiteral("bare SELECT"), b}},
              QStringLiteral("(5,000 parameters, 20,000 addresses)"));
    fenster.close();
    PlantDb::schliessen();
    return geladen ? 0 : 1;
}

// A chart of 10 measured values, 4 feedstock articles and 2 products over 999 days (24 hourly
// rows and 20 feedings a day): loading the series and computing the period against the bare
// SELECTs of the same rows.
int chartBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("grafik.0001")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    auto schluessel = [&](const QString &sql, const QVariantList &v = {}) {
        QSqlQuery q(db);
        Db::query(q, sql, v);
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    Db::exec(db, QStringLiteral("INSERT INTO Einheiten (nummer, bezeichnung, kurzbezeichnung, faktor) "
                                "VALUES (91, 'Tonnen', 't', 10000000)"));
    const qint64 tonne = schluessel(QStringLiteral("SELECT Lnummer FROM Einheiten WHERE nummer = 91"));
    // The bench reuses a chart definition that is already in the plant and overwrites its settings
    // with the UPDATE below, instead of inserting one of its own.
    const qint64 grafik = schluessel(QStringLiteral("SELECT Lnummer FROM Grafiken LIMIT 1"));
    QStringList setzen;
    QVariantList werte;
    for (int n = 1; n <= 10; ++n) {
        Db::exec(db,
                 QStringLiteral("INSERT INTO Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, Einheit, "
                                "Farbe, Summierung, Sollwert, Dezimalstellen) VALUES (0, -1, ?, ?, ?, ?, 0, ?, 5, 1)"),
                 {n, QStringLiteral("Messwert %1").arg(n), QStringLiteral("M%1").arg(n), tonne, n == 10 ? 1 : 0});
        // Two assignments are added here and two values in the next statement, so text and values
        // stay in step. The second value is n % 2, which sets Sollwert for the odd numbers 1, 3,
        // 5, 7 and 9.
        setzen << QStringLiteral("Wert%1 = ?").arg(n) << QStringLiteral("Sollwert%1 = ?").arg(n);
        werte << schluessel(QStringLiteral("SELECT Lnummer FROM Messwerte WHERE Nummer = ?"), {n}) << (n % 2);
    }
    QVector<qint64> artikel;
    for (int a = 1; a <= 6; ++a) {
        Db::exec(db,
                 QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, aktiv, Einheit, GrafikSollwert) "
                                "VALUES (?, ?, 1, ?, 100)"),
                 {QStringLiteral("GR%1").arg(a), QStringLiteral("Grafikartikel %1").arg(a), tonne});
        artikel << schluessel(QStringLiteral("SELECT Lnummer FROM Artikel WHERE \"kürzel\" = ?"),
                              {QStringLiteral("GR%1").arg(a)});
        // The first four articles go into the columns Artikel1 to Artikel4, the last two into
        // Artikel11 and Artikel12: for a = 5 the column is 5 + 6 = 11.
        const int spalte = a <= 4 ? a : a + 6;
        setzen << QStringLiteral("Artikel%1 = ?").arg(spalte);
        werte << artikel.last();
    }
    // These settings are written as constants and bring no question marks with them. The key of
    // the definition is therefore the next value to add, and it must come last because the WHERE
    // stands at the end of the statement.
    setzen << QStringLiteral("TM2 = 1, SummeFM = 1, SummeTM = 1, Sollwert11 = 1, Sollwert12 = 1, Periodenr = 30");
    werte << grafik;
    Db::exec(db, QStringLiteral("UPDATE Grafiken SET %1 WHERE Lnummer = ?").arg(setzen.join(QStringLiteral(", "))),
             werte);
    const int tage = ChartTageMax;
    {
        TransactionGuard tx(db);
        QSqlQuery h(db), b(db);
        QString spalten, platz;
        for (int n = 1; n <= 10; ++n) {
            spalten += QStringLiteral(", Messwert%1").arg(n);
            platz += QStringLiteral(", ?");
        }
        h.prepare(QStringLiteral("INSERT INTO MesswerteStunde (Datum, Stunde%1) VALUES (?, ?%2)").arg(spalten, platz));
        b.prepare(QStringLiteral("INSERT INTO Bewegungen (Belegeart, Richtung, Datum, position, artikel, mengeist, "
                                 "mengesoll, TM, Einheit) VALUES (?, 1, ?, ?, ?, ?, ?, 250000, ?)"));
        QRandomGenerator rng(54);
        QString datum = QStringLiteral("20261231");
        // The days are written from the newest to the oldest, with VorigerTag moving datum back
        // one day after each pass. 999 days ending on 2026-12-31 begin on 2024-04-07.
        for (int t = 0; t < tage; ++t, VorigerTag(datum)) {
            for (int s = 0; s < 24; ++s) {
                h.addBindValue(datum);
                h.addBindValue(s);
                for (int n = 1; n <= 10; ++n)
                    h.addBindValue(qint64(rng.bounded(1000000)) + (n == 10 ? qint64(t) * 10000000 : 0));
                h.exec();
            }
            for (int p = 1; p <= 22; ++p) {
                // Of the 22 movements of a day the first 20 are feedings and the last two
                // productions. The kind decides both the document type, 40 or 25, and the article
                // chosen below.
                const bool erzeugung = p > 20;
                b.addBindValue(erzeugung ? 40 : 25);
                b.addBindValue(datum);
                b.addBindValue(p);
                // Feedings go round the first four articles, five movements for each per day.
                // Productions take index 3 + p - 20, so p = 21 gives 4 and p = 22 gives 5, the two
                // articles entered as Artikel11 and Artikel12.
                b.addBindValue(artikel[erzeugung ? 3 + p - 20 : (p - 1) % 4]);
                b.addBindValue(qint64(rng.bounded(100000000)));
                b.addBindValue(qint64(rng.bounded(100000000)));
                b.addBindValue(tonne);
                b.exec();
            }
        }
        tx.commit();
    }
    // Within this function the name g now means the query and hides the global g().
    QSqlQuery g(db);
    Db::query(g, QStringLiteral("SELECT * FROM Grafiken WHERE Lnummer = ?"), {grafik});
    g.next();
    // The record is a copy of the row with its column names, so the chart can read the definition
    // in each timed run without another query.
    const QSqlRecord definition = g.record();
    const QFontMetricsF metrik(QFont(QStringLiteral("Liberation Sans"), 8));
    // Measures text in twips: at 96 dots per inch a pixel is 1440 / 96 = 15 twips, so a text 40
    // pixels wide counts as 600.
    const auto breite = [&](const QString &s) { return metrik.horizontalAdvance(s) * 15; };
    int linien = 0;
    const double chartMs = timeMs([&] {
        // Chart and reader are created inside the timed body, so a repeated run cannot profit from
        // rows or series that an earlier one has loaded.
        Chart c;
        c.Tage = tage;
        c.TageswerteAb = 30;
        c.Bezugsdatum = QStringLiteral("20261231");
        ChartPlantReader r(db);
        c.LinienLaden(definition, r);
        c.berechnen(r, breite);
        linien = c.LinienAnzahl();
    });
    const double floorMs = timeMs([&] {
        // These are the first and last day of the 999 seeded days. They are written out, so a
        // change to the day count or to the reference date has to be carried over here, or the two
        // sides would read different periods.
        const QVariantList periode{QStringLiteral("20240407"), QStringLiteral("20261231")};
        drain(db,
              QStringLiteral("SELECT Datum, Stunde, Messwert1, Messwert2, Messwert3, Messwert4, Messwert5, Messwert6, "
                             "Messwert7, Messwert8, Messwert9, Messwert10 FROM MesswerteStunde "
                             "WHERE Datum BETWEEN ? AND ? ORDER BY Datum, Stunde"),
              periode);
        drain(
            db,
            QStringLiteral("SELECT Datum, artikel, mengeist, mengesoll, TM, Einheit FROM Bewegungen "
                           "WHERE Belegeart = 25 AND Richtung = 1 AND Datum BETWEEN ? AND ? ORDER BY Datum, position"),
            periode);
        drain(db,
              QStringLiteral("SELECT Datum, artikel, mengeist, mengesoll, TM, Einheit FROM Bewegungen "
                             "WHERE Belegeart = 40 AND Datum BETWEEN ? AND ? ORDER BY Datum, position"),
              periode);
    });
    ratioLine(QStringLiteral("chart, load and compute"), chartMs, {{QStringLiteral("SELECT"), floorMs}},
              QString::asprintf("(%d series, %d days)", linien, tage));
    // The expected 25 is the sum of 10 measured values, 6 articles, 5 odd-numbered values with
    // Sollwert set, Sollwert11 and Sollwert12, and the two totals SummeFM and SummeTM: 10 + 6 + 5
    // + 2 + 2. A change to the definition above changes this number.
    return linien == 25 ? 0 : 1;
}

// Drawing 20 hourly series over 999 days (`Anzeige` after the computation) on the chart's picture
// box, against a bare QPainter run that draws the same dots and segments on an image of the same
// size; and one redraw after a resize.
int chartZeichnenBench()
{
    constexpr int reihen = 20;
    constexpr int tage = ChartTageMax;
    // A data source without a database: it makes up hourly values and returns no movements, so the
    // drawing bench needs no plant. The seed is fixed, so the curves come out the same on each
    // run.
    class Zufall : public ChartDataReader
    {
    public:
        void periode(const QString &, const QString &, const QVector<int> &) override {}
        std::vector<ChartStundenZeile> stunden(const QString &) override
        {
            // Each day gets its 24 hours complete, and each hour one value per series, so there
            // are no gaps in the curves. The raw values lie between 10,000 and 1,009,999 and are
            // never zero.
            std::vector<ChartStundenZeile> z(24);
            for (int h = 0; h < 24; ++h) {
                z[std::size_t(h)].stunde = h;
                for (int j = 0; j < reihen; ++j)
                    z[std::size_t(h)].werte.push_back(Currency::fromRaw(qint64(m_rng.bounded(1000000)) + 10000));
            }
            return z;
        }
        std::vector<ChartBewegung> fuetterungen(const QString &) override { return {}; }
        std::vector<ChartBewegung> erzeugungen(const QString &) override { return {}; }
        std::optional<Currency> einheitFaktor(qint64) override { return Currency::fromInt(1); }

    private:
        QRandomGenerator m_rng{36};
    } leser;
    Chart c;
    c.Tage = tage;
    // The threshold is one more than the number of days, so the chart stays with hourly values.
    // The bare run depends on this: it reads tage * 24 = 23,976 slots per series, or 479,520
    // points for all twenty.
    c.TageswerteAb = tage + 1;
    c.Bezugsdatum = QStringLiteral("20261231");
    Skala s;
    s.EinheitKurzbezeichnung = QStringLiteral("m³");
    c.Skalen << s;
    for (int j = 1; j <= reihen; ++j) {
        Linie l;
        l.Art = 1;
        l.Messwertnummer = j;
        // Gives each series a colour of its own. The three bytes grow separately without carrying
        // over: for j = 20 the result is 0xC8DCF0, still below 0xFF in each byte.
        l.Farbe = qint32(j * 0x0A0B0C);
        // All series share the one scale added above. Scales and series are counted from 1 here,
        // as the later accesses to Skalen[1] and Linien[j] show.
        l.Skala = 1;
        l.Punktgroesse = 3;
        l.Strichstaerke = 1;
        c.Linien << l;
    }
    // Text width is taken as a flat 90 per character, so the layout does not depend on the fonts
    // of the machine. The computation happens once and outside the timing; what is measured
    // afterwards is drawing alone.
    c.berechnen(leser, [](const QString &t) { return 90.0 * t.size(); });

    PictureBox box;
    box.resize(1600, 800);
    PictureBoxSurface flaeche(box);
    ChartGeometrie g;
    // The geometry that Anzeige returns is kept, because the bare run takes day width, diagram
    // height and lower margin from it. This step therefore has to come first.
    const double zeichnenMs = timeMs([&] {
        g = ChartDrawing::Anzeige(c, flaeche);
        box.bild();
    });

    // The same dots and segments, their pixels worked out in plain doubles.
    const double tpp = box.twipsProPixel();
    const double h = flaeche.hoehe();
    const double links = c.RandLinks.toDouble();
    const double stunde = g.TagBreite.toDouble() / 24;
    const double dh = g.DiagrammHoehe.toDouble();
    // The base line of the diagram. Zero lies here, and a value equal to the scale's maximum lies
    // dh above it; y grows downwards, so larger values are subtracted.
    const double unten = h - g.RandUnten.toDouble();
    const double m = c.Skalen[1].Maximum;
    QImage bild(box.size(), QImage::Format_RGB32);
    const double bareMs = timeMs([&] {
        bild.fill(Qt::white);
        QPainter p(&bild);
        for (int j = 1; j <= reihen; ++j) {
            const QColor farbe = fromVbColor(c.Linien[j].Farbe);
            // Width 1 and the 3 by 3 squares below repeat the Strichstaerke and Punktgroesse given
            // to the series, so both sides cover about the same number of pixels.
            QPen stift(farbe, 1);
            stift.setCapStyle(Qt::SquareCap);
            p.setPen(stift);
            QPointF vorher;
            for (int slot = 1; slot <= tage * 24; ++slot) {
                // Slot 1 sits on the left margin and each further slot one hour to the right, so
                // slot 25 lies exactly one day width further. Dividing by tpp turns twips into
                // pixels.
                const QPointF pt((links + (slot - 1) * stunde) / tpp,
                                 (unten - dh * c.Werte(slot, j).toDouble() / m) / tpp);
                // Centres the dot on the point: for x = 10 the left edge is qRound(8.5) = 9, and
                // the square covers the pixels 9 to 11.
                p.fillRect(QRect(qRound(pt.x() - 1.5), qRound(pt.y() - 1.5), 3, 3), farbe);
                // The first slot has no predecessor, so a series of n points gets n - 1 segments.
                if (slot > 1)
                    p.drawLine(vorher, pt);
                vorher = pt;
            }
        }
    });
    // The size changes only after the floor has been drawn. The redraw repeats Anzeige with the
    // series already computed, and its ratio is taken against the floor measured at 1600 by 800.
    box.resize(1200, 700);
    const double resizeMs = timeMs([&] {
        ChartDrawing::Anzeige(c, flaeche);
        box.bild();
    });
    ratioLine(QStringLiteral("chart drawing (Anzeige)"), zeichnenMs, {{QStringLiteral("QPainter"), bareMs}},
              QString::asprintf("(%d series, %d days)", reihen, tage));
    ratioLine(QStringLiteral("chart redraw after a resize"), resizeMs, {{QStringLiteral("QPainter"), bareMs}});
    // The bench passes if Anzeige reported that it has drawn. The times themselves do not decide
    // the result.
    return g.gezeichnet ? 0 : 1;
}

// A supply contract changed and saved with the most positions a contract holds (255, `Position`
// is a Byte column) over 50 fields: head, stamps, old positions deleted, new ones written with
// their name copies, against a bare transaction deleting and inserting the same rows.
int vertragBench(const QString &folder)
{
    const QString programm = folder + QStringLiteral("/vertragprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, QStringLiteral("vertrag.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    QList<qint64> schlaege;
    QSqlQuery q(db);
    for (int i = 1; i <= 50; ++i) {
        Db::query(q, QStringLiteral("insert into \"Schläge\" (nummer, bezeichnung, aktiv, status) values (?, ?, 1, 0)"),
                  {1000 + i, QStringLiteral("Schlag %1").arg(i)});
        // The generated keys are collected in order, so that the positions below can refer to
        // them: index 0 holds number 1001, index 49 number 1050.
        schlaege << q.lastInsertId().toLongLong();
    }
    q.finish();
    const int n = ContractStore::MaxPositionen;
    PositionArray pos;
    pos.setCount(n);
    for (int i = 1; i <= n; ++i) {
        // The remainder keeps the index within the 50 entries: position 1 takes index 1, position
        // 50 index 0, and position 255 index 5. Each field is therefore used by five or six
        // positions.
        pos[i].schlag = schlaege[i % 50];
        pos[i].sorte = g().StdLNrSorten;
        pos[i].flaeche = Currency::fromInt(i);
        pos[i].menge = Currency::fromInt(10 * i);
    }
    ContractStore::Kopf kopf;
    kopf.nummer = 1;
    kopf.datum = QStringLiteral("20240305");
    kopf.erntejahr = 2024;
    kopf.lieferant = g().StdLNrKunden;
    kopf.artikel = g().StdLNrArtikel;
    kopf.einheit = g().StdLNrEinheiten;
    // Creates the contract that the timed rounds then change. Its key is needed by both sides, so
    // the bench stops here if this first save fails.
    const ContractStore::SaveResult neu = ContractStore::save(db, {JournalLink::Neu, 0, kopf}, pos);
    if (neu.outcome != ContractStore::SaveResult::Outcome::Saved) {
        std::fprintf(stderr, "contract bench: %s\n", qPrintable(neu.fehler.text));
        return 1;
    }
    QList<double> speichern, bare;
    int gespeichert = 0;
    for (int lauf = 0; lauf < 15; ++lauf) {
        speichern << timeMs(
            [&] {
                // Saves the same content as a change to the existing contract. Old and new
                // positions number 255 in each round, so the table does not grow and the last
                // round does the same work as the first.
                gespeichert += ContractStore::save(db, {JournalLink::Aendern, neu.lnummer, kopf}, pos).outcome ==
                               ContractStore::SaveResult::Outcome::Saved;
            },
            1);
        bare << timeMs(
            [&] {
                TransactionGuard tx(db);
                QSqlQuery d(db), b(db);
                // The old rows go first, as the new ones take the same position numbers 1 to 255
                // again. The bare side works on the contract that save has just written, and the
                // next save in turn replaces the bare rows.
                d.prepare(QStringLiteral("delete from VertraegeDetails where LNrVertrag = ?"));
                d.addBindValue(neu.lnummer);
                d.exec();
                b.prepare(QStringLiteral("insert into VertraegeDetails (LNrVertrag, Position, Schlag, SchlagNummer, "
                                         "SchlagBezeichnung, Sorte, Sortenummer, Sortebezeichnung, Flaeche, Menge) "
                                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                for (int i = 1; i <= n; ++i) {
                    // Ten values in column order. Number and names are bound as ready-made values,
                    // so the floor contains no lookup for them.
                    for (const QVariant &v : QVariantList{
                             neu.lnummer, i, pos[i].schlag, 1000 + i % 50, QStringLiteral("Schlag"), pos[i].sorte, 0,
                             QStringLiteral("nicht zugeordnet"), pos[i].flaeche.toSql(), pos[i].menge.toSql()})
                        b.addBindValue(v);
                    b.exec();
                }
                tx.commit();
            },
            1);
    }
    const double sp = median(speichern), sb = median(bare);
    ratioLine(QStringLiteral("contract: change saved"), sp, {{QStringLiteral("bare DELETE+INSERT"), sb}},
              QString::asprintf("(%d positions)", n));
    PlantDb::schliessen();
    // All 15 changes must have been saved. The contract created beforehand is not included in the
    // count.
    return gespeichert == 15 ? 0 : 1;
}

// The initialiser of this constant runs at program start and enters the benches under the group
// "operations"; no other code here reads the constant, hence the attribute. The entries hold
// functions that take the folder, so the drawing bench, which needs none, is wrapped in a lambda
// that ignores it. A new bench needs an entry in this list to be found.
[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("operations"),
    {
        {QStringLiteral("measured-values"),
         QStringLiteral("an hour of 100,000 hourly rows and 50 definitions opened and saved"), messwerteBench},
        {QStringLiteral("fuelling"), QStringLiteral("the operating-hours preset and a fuelling of 200 lines saved"),
         tankenBench},
        {QStringLiteral("fuelling-import"), QStringLiteral("the dispenser import of 10,000 dispensings"),
         tankungImportBench},
        {QStringLiteral("maintenance"), QStringLiteral("a maintenance record of 500 consumables saved and loaded"),
         wartungBench},
        {QStringLiteral("analysis"), QStringLiteral("an analysis opened from the journal with its parameter lists"),
         analysenBench},
        {QStringLiteral("chart"), QStringLiteral("a chart of 16 series over 999 days loaded and computed"), chartBench},
        {QStringLiteral("chart-drawing"), QStringLiteral("20 hourly series over 999 days drawn on the chart"),
         [](const QString &) { return chartZeichnenBench(); }},
        {QStringLiteral("contract"), QStringLiteral("a supply contract of 255 positions changed and saved"),
         vertragBench},
    });

} // namespace
