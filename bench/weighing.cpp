// Weighing: the window, its look-ups, the axle-scale takeover, pictures, curves and invoicing.
#include "benchsupport.h"
#include "registry.h"

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/file.h"
#include "common/plantdb.h"
#include "common/positionarray.h"
#include "common/texte.h"
#include "common/wiegungsbilder.h"
#include "documents/journalliste.h"
#include "documents/wiegungenfiltern.h"
#include "documents/wiegungsverrechnung.h"
#include "evaluations/katalogliste.h"
#include "masterdata/addresstable.h"
#include "masterdata/articletable.h"
#include "masterdata/artikel.h"
#include "masterdata/kassa.h"
#include "masterdata/stamm.h"
#include "operations/ausvertraege.h"
#include "operations/messwerte.h"
#include "operations/tankungimport.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "reports/reporthost.h"
#include "shell/start.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/picturebox.h"
#include "weighing/axlediagram.h"
#include "weighing/importwaage.h"
#include "weighing/moisturecurve.h"
#include "weighing/sourcedatabase.h"
#include "weighing/wiegungen.h"

#include <vector>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// 200,000 weighings on a plant made from a template. A new weighing in the window (next number,
// date and time, the look-ups' built-in rows, the ticket) against the bare SELECTs of the last
// weighing's number, the look-ups' first rows and the ticket's settings; a weighing opened by key
// and saved changed (its load with the look-up lists, the save with price, costs and stamps)
// against the bare SELECT by key and one UPDATE in a transaction.
// A template plant with `count` weighings on the built-in rows, opened with the texts, the
// ticket template and silent dialogs the weighing window needs.
bool wiegungsanlage(const QString &folder, const QString &name, int count)
{
    if (!vorlageOeffnen(folder, name + QStringLiteral(".0001")))
        return false;
    // The texts and the weighing ticket's template the window reads.
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(folder).filePath(QStringLiteral("texte.db")));
    g().installFolder = folder;
    QDir(folder).mkpath(QStringLiteral("Reporte"));
    g().Programmpfad = folder;
    SettingsStore::instance().useFile(QDir(folder).filePath(name + QStringLiteral(".ini")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    QFile(QDir(folder).filePath(QStringLiteral("Reporte/Vorgänge_Wiegungen_Formular.lst"))).open(QIODevice::WriteOnly);
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Wiegungen (nummer, Datum, Zeit, Gesamtgewicht, Adresse, fahrer, artikel, "
                                 "Fahrzeug1, Fahrzeug2, Fahrzeug3, Schlag, lagerstelle, zuordnung, "
                                 "Leergewichtverwenden, Leerverwiegung, Aktiv, Kopien, FormularName) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,1,1,'Vorgänge_Wiegungen_Formular')"));
        QRandomGenerator rng(7);
        const QDate start(2015, 1, 1);
        for (int i = 1; i <= count; ++i) {
            const QVariantList v{i,
                                 start.addDays(i / 60).toString(QStringLiteral("yyyyMMdd")),
                                 QStringLiteral("%1").arg(i % 86400, 6, 10, QChar(u'0')),
                                 Currency::fromInt(rng.bounded(5000, 40000)).toSql(),
                                 g().StdLNrKunden,
                                 g().StdLNrKunden,
                                 g().StdLNrArtikel,
                                 g().StdLNrFahrzeuge,
                                 g().StdLNrFahrzeuge,
                                 g().StdLNrFahrzeuge,
                                 g().StdLNrSchlaege,
                                 g().StdLNrLagerstellen,
                                 g().StdLNrZuordnungen,
                                 i % 7 == 0 ? 3 : 1};
            for (int k = 0; k < v.size(); ++k)
                q.bindValue(k, v[k]);
            Db::exec(q);
        }
        tx.commit();
    }
    return true;
}

int weighingBench(const QString &folder)
{
    const int count = 200000;
    if (!wiegungsanlage(folder, QStringLiteral("wiegung"), count))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    int rc = 0;
    {
        Wiegungen w;
        const double neuMs = timeMs([&] { w.Neu(); }, 5);
        // The floor: what a new weighing must read, each a bare statement: the last weighing's
        // number and contract mark, the first row of each look-up's list (the row it shows; a list
        // several look-ups share read once) and the ticket's printer and copies.
        QStringList neuQuellen{
            QStringLiteral("SELECT nummer, Vertragslieferung FROM Wiegungen ORDER BY nummer DESC LIMIT 1")};
        QList<const DataControl *> neuListen;
        for (const LookupCombo *c : {w.cboadresse, w.cboFahrer, w.cboSchlag, w.cbolagerstelle, w.cbozuordnung,
                                     w.cboArtikel, w.cbofahrzeug1, w.cbofahrzeug2, w.cbofahrzeug3})
            neuListen << c->dataControl();
        for (const DataControl *d : distinctLists(neuListen))
            neuQuellen << d->recordSource() + QStringLiteral(" LIMIT 1");
        neuQuellen << QStringLiteral("SELECT Drucker, Kopien FROM Einstellungformulare WHERE nummer = 26");
        const double neuBareMs = timeMs(
            [&] {
                for (const QString &sql : std::as_const(neuQuellen)) {
                    QSqlQuery q(db);
                    q.setForwardOnly(true);
                    Db::query(q, sql);
                    readAll(q);
                }
            },
            5);
        // The floor this line had before, kept to compare with: the highest number and the whole
        // last weighing, without the look-ups' rows and the ticket's settings.
        const double neuAltMs = timeMs(
            [&] {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                Db::query(q, QStringLiteral("SELECT max(nummer) FROM Wiegungen"));
                readAll(q);
                Db::query(q, QStringLiteral("SELECT * FROM Wiegungen ORDER BY nummer DESC LIMIT 1"));
                readAll(q);
            },
            5);
        if (w.txtnummer->text() != QString::number(count + 1)) {
            std::fprintf(stderr, "new weighing: number %s\n", qPrintable(w.txtnummer->text()));
            rc = 1;
        }

        QSqlQuery k(db);
        Db::query(k, QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer IN (?, ?) ORDER BY nummer"),
                  {count / 2, count / 2 + 1});
        k.next();
        const qint64 key = k.value(0).toLongLong();
        // The bare write goes to the next weighing: written under the open window, the window's own
        // weighing would be another workstation's change, which its save rightly refuses.
        const qint64 bareKey = k.next() ? k.value(0).toLongLong() : key;
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, key});
        w.Form_Activate();
        int n = 0;
        const auto oeffnenSpeichern = [&] {
            w.Laden();
            w.txtanmerkung->setPlainText(QStringLiteral("geändert %1").arg(++n));
            g().FehlerGlobal = 0;
            w.WiegungSpeichern();
        };
        const auto bar = [&] { wiegungBarLadenSpeichern(db, bareKey, QStringLiteral("bar %1").arg(++n)); };
        // Taken in turns, so that a busy machine slows both alike.
        double saveMs = 1e100, saveBareMs = 1e100;
        for (int i = 0; i < 15; ++i) {
            saveMs = std::min(saveMs, timeMs(oeffnenSpeichern, 1));
            if (g().FehlerGlobal == 1) {
                std::fprintf(stderr, "weighing save failed\n");
                rc = 1;
            }
            saveBareMs = std::min(saveBareMs, timeMs(bar, 1));
        }
        ratioLine(
            QStringLiteral("new weighing (Neu)"), neuMs,
            {{QStringLiteral("bare SELECT"), neuBareMs}, {QStringLiteral("old floor"), neuAltMs, Against::Yardstick}},
            QString::asprintf("(%d weighings, %d statements)", count, int(neuQuellen.size())));
        ratioLine(QStringLiteral("weighing opened by key and saved"), saveMs,
                  {{QStringLiteral("bare SELECTs+UPDATE"), saveBareMs}});
    }
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    return rc;
}

// The weighing window's look-ups on a large plant: a typed character narrowing the driver list,
// and the load of one stored weighing against the bare reads of its sources.
int weighingLookupBench(const QString &folder)
{
    const int adressen = 50000, artikel = 20000, wiegungen = 100000;
    if (!wiegungsanlage(folder, QStringLiteral("wiegungsuche"), wiegungen))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    const QStringList stamm{
        QStringLiteral("Maier"),  QStringLiteral("Huber"),   QStringLiteral("Gruber"), QStringLiteral("Bauer"),
        QStringLiteral("Wagner"), QStringLiteral("Pichler"), QStringLiteral("Moser"),  QStringLiteral("Steiner"),
        QStringLiteral("Hofer"),  QStringLiteral("Leitner"), QStringLiteral("Berger"), QStringLiteral("Fuchs"),
        QStringLiteral("Eder"),   QStringLiteral("Fischer"), QStringLiteral("Schmid"), QStringLiteral("Winkler"),
        QStringLiteral("Weber"),  QStringLiteral("Schwarz"), QStringLiteral("Marx"),   QStringLiteral("Lang")};
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Kunden (kürzel, Namenszeile, aktiv) VALUES (?, ?, 1)"));
        for (int i = 0; i < adressen; ++i) {
            q.bindValue(0, QStringLiteral("K%1").arg(i, 5, 10, QChar(u'0')));
            q.bindValue(1, QStringLiteral("%1 %2").arg(stamm[i % stamm.size()]).arg(i));
            Db::exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) VALUES (?, ?, 1)"));
        for (int i = 0; i < artikel; ++i) {
            q.bindValue(0, QStringLiteral("A%1").arg(i, 5, 10, QChar(u'0')));
            q.bindValue(1, QStringLiteral("Artikel %1").arg(i));
            Db::exec(q);
        }
        tx.commit();
    }
    int rc = 0;
    {
        Wiegungen w;
        w.Neu();
        LookupCombo *cbo = w.cboFahrer;
        cbo->setListField(QStringLiteral("Namenszeile"));
        g().KontrolleGlobal = 1;
        const double tippenMs = timeMs(
            [&] {
                cbo->setText(QStringLiteral("Ma"));
                QKeyEvent taste(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
                QCoreApplication::sendEvent(cbo->lineEdit(), &taste);
            },
            9);
        const int zeilen = w.datFahrer->recordCount();
        // The list's own statement with its bound prefix, read bare as far as the list read it.
        const double tippenBareMs = listeBar(w.datFahrer, 9);
        if (zeilen < adressen / int(stamm.size())) {
            std::fprintf(stderr, "typing: %d rows listed\n", zeilen);
            rc = 1;
        }
        ratioLine(QStringLiteral("typed character narrows the driver list"), tippenMs,
                  {{QStringLiteral("bare SELECT"), tippenBareMs}},
                  QString::asprintf("(%d addresses, %d rows)", adressen, zeilen));

        QSqlQuery k(db);
        Db::query(k, QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = ?"), {wiegungen / 2});
        k.next();
        const qint64 key = k.value(0).toLongLong();
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, key});
        w.Form_Activate();
        const double ladenMs = timeMs([&] { w.Laden(); }, 9);
        // What the loaded window shows: the weighing's row, which holds the numbers and names its
        // look-ups show (their lists are read only when one is dropped down or checked), the first
        // calibration and the day's tare list.
        const QStringList quellen{
            QStringLiteral("SELECT * FROM Wiegungen WHERE lnummer = %1").arg(key),
            QStringLiteral("SELECT lnummer, nummer, bezeichnung, aktiv FROM Kalibrierung ORDER BY nummer LIMIT 1"),
            QStringLiteral("SELECT * FROM Wiegungen WHERE Leergewichtverwenden = 3 AND Datum BETWEEN '20190101' AND "
                           "'20190103' ORDER BY nummer")};
        const auto quellenLesen = [&] {
            for (const QString &sql : quellen) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                Db::query(q, sql);
                readAll(q);
            }
        };
        // The same statements prepared once and run again, as a program that keeps its statements
        // runs them; prepared anew each run they are a yardstick.
        std::vector<QSqlQuery> bereit;
        for (const QString &sql : quellen) {
            QSqlQuery &q = bereit.emplace_back(db);
            q.setForwardOnly(true);
            q.prepare(sql);
        }
        const double ladenBareMs = timeMs(
            [&] {
                for (QSqlQuery &q : bereit) {
                    q.exec();
                    readAll(q);
                    q.finish();
                }
            },
            9);
        const double ladenNeuMs = timeMs(quellenLesen, 9);
        ratioLine(QStringLiteral("weighing loaded (Laden)"), ladenMs,
                  {{QStringLiteral("bare SELECTs"), ladenBareMs},
                   {QStringLiteral("prepared each time"), ladenNeuMs, Against::Yardstick}},
                  QString::asprintf("(%d weighings)", wiegungen));
        // The lists a load leaves unread are read by the check before a save.
        const double pruefenMs = timeMs(
            [&] {
                w.Laden();
                g().KontrolleGlobal = 1;
                g().FehlerGlobal = 0;
                w.Kontrolle();
            },
            9);
        if (g().FehlerGlobal == 1) {
            std::fprintf(stderr, "weighing check failed\n");
            rc = 1;
        }
        // Its floor: the load's statements and the rows the checked look-ups then hold, read bare
        // (a list several look-ups share read once).
        QList<const DataControl *> nachgeschlagen;
        for (const LookupCombo *c : {w.cboArtikel, w.cboadresse, w.cboFahrer, w.cboSchlag, w.cbozuordnung,
                                     w.cbofahrzeug1, w.cbofahrzeug2, w.cbofahrzeug3})
            nachgeschlagen << c->dataControl();
        const QList<const DataControl *> geprueft = distinctLists(nachgeschlagen);
        const double pruefenBareMs = timeMs(
            [&] {
                quellenLesen();
                for (const DataControl *d : std::as_const(geprueft))
                    listeBarLesen(d);
            },
            9);
        ratioLine(QStringLiteral("weighing loaded and checked"), pruefenMs,
                  {{QStringLiteral("bare SELECTs"), pruefenBareMs}},
                  QString::asprintf("(%d lists)", int(geprueft.size())));
    }
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    return rc;
}

// The axle-scale takeover of 10,000 weighings, each with 4 axles of 50 points, from the SQLite
// stand-in through the window's OK: against bare SELECTs of the same source rows (weighings,
// their axles, the axles' points) plus one bare transaction inserting the same rows.
int waagenuebernahmeBench(const QString &folder)
{
    const int wiegungen = 10000, achsen = 4, punkte = 50;
    const QString ordner = QDir(folder).filePath(QStringLiteral("waagequelle"));
    QDir().mkpath(ordner);
    const QString quelle = QStringLiteral("bench_waage");
    if (const DbError e = standInAnlegen(QDir(ordner).filePath(QStringLiteral("waage.mdb")), quelle)) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(e.text));
        return 1;
    }
    {
        const QSqlDatabase db = Db::connection(quelle);
        TransactionGuard tx(db);
        Db::exec(db, QStringLiteral("INSERT INTO Einstellungen (Name) VALUES ('Biohof')"));
        for (int i = 1; i <= 20; ++i) {
            Db::exec(db, QStringLiteral("INSERT INTO Adressen (nummer, Aktiv, Name, Anschrift2) VALUES (?, 1, ?, ?)"),
                     {9000 + i, QStringLiteral("Hof %1").arg(i), QStringLiteral("4020 Linz")});
            Db::exec(db, QStringLiteral("INSERT INTO Artikel (nummer, Aktiv, bezeichnung) VALUES (?, 1, ?)"),
                     {9000 + i, QString::fromUtf8(Words[i % 12])});
            Db::exec(db,
                     QStringLiteral("INSERT INTO Fahrzeuge (nummer, Aktiv, bezeichnung, Eigengewicht) "
                                    "VALUES (?, 1, ?, 4000)"),
                     {900 + i, QStringLiteral("Fahrzeug %1").arg(i)});
        }
        Db::exec(db, QStringLiteral("INSERT INTO Kalibrierung (Lnummer, Aktiv, Nummer, Bezeichnung) VALUES "
                                    "(1, 1, 901, 'Mais'), (2, 1, 902, 'Gras')"));
        for (int i = 0; i < 1000; ++i)
            Db::exec(db,
                     QStringLiteral("INSERT INTO MesswerteTM (Lnummer, Datum, Zeit, Messwert, Temperatur) "
                                    "VALUES (?, '20240105', ?, ?, 12)"),
                     {i + 1, QStringLiteral("%1").arg(i * 10, 6, 10, QChar(u'0')), 30 + i % 7});
        QSqlQuery w(db), g(db), m(db);
        w.prepare(QStringLiteral(
            "INSERT INTO Wiegungen (lnummer, nummer, Aktiv, Datum, Zeit, Gesamtgewicht, Richtung, Leergewicht, "
            "Leergewichtverwenden, Adressenummer, Adressebezeichnung, artikelnummer, artikelbezeichnung, "
            "Fahrzeug1nummer, Fahrzeug1bezeichnung, Fahrzeug1leergewicht, Fkalibrierung, MesswerteTM, FTM, "
            "FTemperatur, FMesswert, Ok) VALUES (?, ?, 1, '20240105', '081500', 18000, 0, 6000, 1, ?, 'Hof', ?, "
            "'Mais', ?, 'Traktor', 6000, ?, ?, 31.5, 12, 30, 1)"));
        g.prepare(QStringLiteral("INSERT INTO Gewichte (lnummer, Wiegung, Achse, Gewicht, Messverfahren, Ok) "
                                 "VALUES (?, ?, ?, 4500, 20, 1)"));
        m.prepare(QStringLiteral("INSERT INTO Messwerte (Gewicht, status, Messwert, l1, l2, Zeit) "
                                 "VALUES (?, 1, ?, 0, 0, ?)"));
        int achse = 0;
        for (int i = 1; i <= wiegungen; ++i) {
            w.addBindValue(i);
            w.addBindValue(wiegungen + 1 - i);
            w.addBindValue(QString::number(9001 + i % 20));
            w.addBindValue(QString::number(9001 + i % 20));
            w.addBindValue(901 + i % 20);
            w.addBindValue(1 + i % 2);
            w.addBindValue(1 + i % 1000);
            w.exec();
            for (int a = 1; a <= achsen; ++a) {
                g.addBindValue(++achse);
                g.addBindValue(i);
                g.addBindValue(a);
                g.exec();
                for (int p = 0; p < punkte; ++p) {
                    m.addBindValue(achse);
                    m.addBindValue(4400.0 + p);
                    m.addBindValue(p * 20);
                    m.exec();
                }
            }
        }
        tx.commit();
    }
    Db::close(quelle);

    // The floor: the same source reads and one transaction of the same rows, on a plant of its own.
    if (!vorlageOeffnen(folder, QStringLiteral("waageboden.0001")))
        return 1;
    double bodenMs = 0;
    {
        const QSqlDatabase db = PlantDb::plantDatabase();
        Db::Options nurLesen;
        nurLesen.readOnly = true;
        Db::openExisting(QDir(ordner).filePath(QStringLiteral("waage.mdb")), quelle, nurLesen);
        const QSqlDatabase src = Db::connection(quelle);
        bodenMs = timeMs(
            [&] {
                TransactionGuard tx(db);
                QSqlQuery alle(src), ga(src), ma(src), wi(db), gi(db), mi(db);
                alle.setForwardOnly(true);
                ga.setForwardOnly(true);
                ma.setForwardOnly(true);
                ga.prepare(QStringLiteral("SELECT lnummer, Achse, Gewicht, Messverfahren, Standardabweichung, "
                                          "RegrGerSteigung, Geschwindigkeit, Ok, anzahlmesspunkte FROM Gewichte "
                                          "WHERE Wiegung = ?"));
                ma.prepare(QStringLiteral("SELECT status, Messwert, l1, l2, Zeit FROM Messwerte WHERE Gewicht = ?"));
                QStringList spalten, platz;
                for (const char *c : {"status",
                                      "Aktiv",
                                      "nummer",
                                      "Datum",
                                      "Zeit",
                                      "Gesamtgewicht",
                                      "Richtung",
                                      "Ladung",
                                      "Schlag",
                                      "Schlagnummer",
                                      "SchlagBezeichnung",
                                      "Adresse",
                                      "Adressenummer",
                                      "Adressebezeichnung",
                                      "artikel",
                                      "artikelnummer",
                                      "artikelbezeichnung",
                                      "Fahrzeug1",
                                      "Fahrzeug1nummer",
                                      "Fahrzeug1bezeichnung",
                                      "Fahrzeug1leergewicht",
                                      "Fahrzeug2",
                                      "Fahrzeug2nummer",
                                      "Fahrzeug2bezeichnung",
                                      "Fahrzeug2leergewicht",
                                      "Fahrzeug3",
                                      "Fahrzeug3nummer",
                                      "Fahrzeug3bezeichnung",
                                      "Fahrzeug3leergewicht",
                                      "zuordnung",
                                      "Zuordnungnummer",
                                      "Zuordnungbezeichnung",
                                      "Leergewichtverwenden",
                                      "Leergewicht",
                                      "Anmerkung",
                                      "Ok",
                                      "TM",
                                      "fahrer",
                                      "km",
                                      "h",
                                      "lagerstelle",
                                      "lagerstelleNummer",
                                      "lagerstelleBezeichnung",
                                      "FahrzeugKosten1",
                                      "FahrzeugKosten2",
                                      "FahrzeugKosten3",
                                      "FahrerKürzel",
                                      "FahrerBezeichnung",
                                      "FahrerKosten",
                                      "idwaage",
                                      "Nettogewicht",
                                      "NettoTM",
                                      "preis",
                                      "betrag",
                                      "Fkalibrierung",
                                      "FTemperatur",
                                      "FMesswert",
                                      "FTM",
                                      "MesswerteTM"}) {
                    spalten << QStringLiteral("\"%1\"").arg(QString::fromUtf8(c));
                    platz << QStringLiteral("?");
                }
                wi.prepare(
                    QStringLiteral("INSERT INTO Wiegungen (%1) VALUES (%2)").arg(spalten.join(u','), platz.join(u',')));
                gi.prepare(QStringLiteral("INSERT INTO Gewichte (Achse, Gewicht, Wiegung, Messverfahren, "
                                          "Standardabweichung, RegrGerSteigung, Geschwindigkeit, Ok, "
                                          "anzahlmesspunkte) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                mi.prepare(QStringLiteral("INSERT INTO MesswerteWaage (status, Messwert, l1, l2, Gewicht, Zeit) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"));
                alle.exec(QStringLiteral("SELECT * FROM Wiegungen ORDER BY nummer"));
                const int quellSpalten = alle.record().count();
                while (alle.next()) {
                    for (int i = 0; i < spalten.size(); ++i)
                        wi.bindValue(i, i < quellSpalten ? alle.value(i) : QVariant(0));
                    wi.bindValue(0, 0);
                    wi.exec();
                    const QVariant wiegung = wi.lastInsertId();
                    ga.bindValue(0, alle.value(0));
                    ga.exec();
                    while (ga.next()) {
                        for (int i = 0; i < 9; ++i)
                            gi.bindValue(i, ga.value(i));
                        gi.bindValue(2, wiegung);
                        gi.exec();
                        const QVariant achse = gi.lastInsertId();
                        ma.bindValue(0, ga.value(0));
                        ma.exec();
                        while (ma.next()) {
                            for (int i = 0; i < 5; ++i)
                                mi.bindValue(i, ma.value(i));
                            mi.bindValue(4, achse);
                            mi.bindValue(5, ma.value(4));
                            mi.exec();
                        }
                    }
                }
                tx.commit();
            },
            1);
    }
    Db::close(quelle);
    PlantDb::schliessen();

    if (!vorlageOeffnen(folder, QStringLiteral("waage.0001")))
        return 1;
    struct Still : StilleDialoge
    {
        using Dialogs::message;
        Answer message(const Message &) override { return Answer::Ok; }
    };
    Dialogs::install(std::make_unique<Still>());
    g().Rechte = Rights();
    double laufMs = 0;
    {
        ImportWaage fenster;
        fenster.txtpfad->setText(ordner);
        laufMs = timeMs([&] { fenster.cmdok_Click(); }, 1);
    }
    Dialogs::install(nullptr);
    QString zahlen;
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("SELECT (SELECT COUNT(*) FROM Wiegungen) || ' ' || (SELECT COUNT(*) FROM "
                                    "Gewichte) || ' ' || (SELECT COUNT(*) FROM MesswerteWaage)"));
        if (q.next())
            zahlen = q.value(0).toString();
    }
    PlantDb::schliessen();
    int rc = 0;
    if (zahlen != QStringLiteral("10000 40000 2000000")) {
        std::fprintf(stderr, "axle-scale takeover: %s rows\n", qPrintable(zahlen));
        rc = 1;
    }
    ratioLine(QStringLiteral("axle-scale takeover"), laufMs, {{QStringLiteral("bare SELECT+INSERT"), bodenMs}},
              QString::asprintf("(%d weighings, %d points)", wiegungen, wiegungen * achsen * punkte));
    return rc;
}

// Listing one weighing's pictures among 10,000 picture files, against a bare listing of the
// folder: the weighing's list is read when a weighing is loaded or deleted.
int wiegebilderBench(const QString &folder)
{
    const QString ordner = QDir(folder).filePath(QStringLiteral("bilder"));
    QDir().mkpath(ordner);
    const int dateien = 10000;
    for (int i = 0; i < dateien; ++i) {
        // 2,500 weighings with four pictures each, some of them above 99999.
        const qint64 nummer = i / 4 + (i % 8 < 4 ? 1 : 100000);
        QFile f(QDir(ordner).filePath(Wiegungsbilder::pictureFileName(nummer, i % 4 + 1)));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }
    QList<double> unsere, nackt;
    qsizetype gefunden = 0, alle = 0;
    for (int lauf = 0; lauf < 9; ++lauf) {
        QElapsedTimer t;
        t.start();
        gefunden = Wiegungsbilder::pictureFiles(ordner, 1233).size();
        unsere << t.nsecsElapsed() / 1e6;
        // The floor: the folder read for the names that begin as the weighing's pictures do, the
        // files the user is shown.
        t.restart();
        const qsizetype bare =
            QDir(ordner).entryList({Wiegungsbilder::picturePrefix(1233) + QStringLiteral("*")}, QDir::Files).size();
        nackt << t.nsecsElapsed() / 1e6;
        if (bare != gefunden)
            return 1;
    }
    alle = QDir(ordner).entryList(QDir::Files).size();
    const double ours = median(unsere), floor = median(nackt);
    ratioLine(QStringLiteral("pictures of one weighing"), ours, {{QStringLiteral("QDir filter"), floor}},
              QString::asprintf("(%lld of %lld files)", qlonglong(gefunden), qlonglong(alle)));
    return gefunden == 4 && alle == dateien ? 0 : 1;
}

// A calibration curve used by 50,000 weighings: their recomputation against a bare transaction
// updating the same rows with the same figures. Six axles of 2,000 points drawn with their
// figures against the bare SELECT of those points.
int achsenFeuchteBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("achsen.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int anzahl = 50000;
    QSqlQuery q(db);
    Db::exec(db, QStringLiteral("INSERT INTO Kalibrierung (Status, Aktiv, Nummer, Bezeichnung) VALUES (0, 1, 1, 'K')"));
    Db::query(q, QStringLiteral("SELECT max(Lnummer) FROM Kalibrierung"));
    q.next();
    const qint64 kurve = q.value(0).toLongLong();
    q.finish();
    QRandomGenerator rng(11);
    {
        TransactionGuard tx(db);
        for (const auto &[m, f] :
             std::initializer_list<std::pair<int, int>>{{100, 60}, {300, 65}, {500, 70}, {700, 72}, {900, 80}})
            Db::exec(db,
                     QStringLiteral("INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, Feuchtigkeit) "
                                    "VALUES (?, ?, ?)"),
                     {kurve, qint64(m) * 10000, qint64(f) * 10000});
        QSqlQuery w(db);
        w.prepare(QStringLiteral("INSERT INTO Wiegungen (nummer, FKalibrierung, FMesswert, Nettogewicht, FTM, NettoTM) "
                                 "VALUES (?, ?, ?, ?, 1, 1)"));
        for (int i = 0; i < anzahl; ++i) {
            w.addBindValue(i + 1000);
            w.addBindValue(kurve);
            w.addBindValue(qint64(100 + rng.bounded(800)) * 10000);
            w.addBindValue(qint64(1000 + rng.bounded(30000)) * 10000);
            w.exec();
        }
        tx.commit();
    }
    const auto zuruecksetzen = [&] { Db::exec(db, QStringLiteral("UPDATE Wiegungen SET FTM = 1, NettoTM = 1")); };
    // The floor: the same rows and values, written by key in one transaction.
    QList<std::array<QVariant, 3>> werte;
    zuruecksetzen();
    MoistureCurve::Neuberechnung n = MoistureCurve(db).WiegungenNeuBerechnen(kurve);
    Db::query(q, QStringLiteral("SELECT FTM, NettoTM, lnummer FROM Wiegungen WHERE FKalibrierung = ?"), {kurve});
    while (q.next())
        werte.append({q.value(0), q.value(1), q.value(2)});
    q.finish();
    // The two take turns, the best of three each, so that both meet the same load of the machine.
    double neuMs = 1e100, bareMs = 1e100;
    for (int lauf = 0; lauf < 3; ++lauf) {
        zuruecksetzen();
        QElapsedTimer t;
        t.start();
        n = MoistureCurve(db).WiegungenNeuBerechnen(kurve);
        neuMs = std::min(neuMs, t.nsecsElapsed() / 1e6);
        zuruecksetzen();
        t.restart();
        {
            TransactionGuard tx(db);
            QSqlQuery u(db);
            u.prepare(QStringLiteral("UPDATE Wiegungen SET FTM = ?, NettoTM = ? WHERE lnummer = ?"));
            for (const auto &r : std::as_const(werte)) {
                u.bindValue(0, r[0]);
                u.bindValue(1, r[1]);
                u.bindValue(2, r[2]);
                u.exec();
            }
            tx.commit();
        }
        bareMs = std::min(bareMs, t.nsecsElapsed() / 1e6);
    }
    ratioLine(QStringLiteral("calibration curve recomputation"), neuMs, {{QStringLiteral("bare UPDATE"), bareMs}},
              QString::asprintf("(%d weighings)", n.geschrieben));

    // Six axles of 2,000 points.
    QList<qint64> achsen;
    {
        TransactionGuard tx(db);
        QSqlQuery a(db), p(db);
        a.prepare(QStringLiteral("INSERT INTO Gewichte (Wiegung, Achse, Messverfahren) VALUES (1, ?, 0)"));
        p.prepare(QStringLiteral("INSERT INTO MesswerteWaage (Gewicht, status, Messwert, l1, l2, Zeit) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        for (int achse = 1; achse <= 6; ++achse) {
            a.addBindValue(achse);
            a.exec();
            achsen << a.lastInsertId().toLongLong();
            for (int i = 0; i < 2000; ++i) {
                p.addBindValue(achsen.last());
                p.addBindValue(i > 400 && i < 1600 ? 1 : 0);
                p.addBindValue(qint64(4000 + rng.bounded(2000)) * 10000);
                p.addBindValue(i > 200 && i < 300 ? 1 : 0);
                p.addBindValue(i > 1700 && i < 1800 ? 1 : 0);
                p.addBindValue(i * 5);
                p.exec();
            }
        }
        tx.commit();
    }
    PictureBox bild;
    bild.resize(600, 400);
    const AxleDiagram::Einstellungen e{1, 3000, 10, Currency::fromInt(15), Currency::fromInt(10), Currency::fromInt(5)};
    const double zeichnenMs = timeMs([&] {
        for (qint64 a : achsen) {
            AxleDiagram::zeichnen(bild, AxleWeights::punkte(db, a), e, 2);
            bild.bild();
        }
    });
    const double selectMs = timeMs([&] {
        for (qint64 a : achsen)
            drain(db, QStringLiteral("SELECT * FROM MesswerteWaage WHERE Gewicht = ? ORDER BY Lnummer"), {a});
    });
    ratioLine(QStringLiteral("axle diagrams drawn"), zeichnenMs, {{QStringLiteral("bare SELECT"), selectMs}},
              QStringLiteral("(6 axles x 2000 points)"));
    PlantDb::schliessen();
    return 0;
}

// The invoicing of 20,000 weighings of 100 addresses, one position per weighing: the run (the
// filter's address list, positions, pricing, one transaction per document) against the bare
// SELECT of those weighings plus one bare transaction inserting the same heads and rows.
int verrechnungBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("verrechnung")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int adressen = 100;
    const int jeAdresse = 200;
    {
        TransactionGuard tx(db);
        Db::exec(db, QStringLiteral("update Einstellungen set Feroviaverwenden = 0, TalvikRichtunglinks = 0"));
        Db::exec(db, QStringLiteral("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) "
                                    "select Lnummer, 2, 50000, 40000, 30000, 0 from Artikel where Lnummer > 1"));
        QSqlQuery k(db), w(db);
        k.prepare(QStringLiteral("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungKunde) "
                                 "values (?, ?, ?, 1, 1)"));
        w.prepare(QStringLiteral("insert into Wiegungen (nummer, Datum, Richtung, Adresse, Adressenummer, artikel, "
                                 "Schlag, zuordnung, Lagerstelle, Fahrzeug1, Fahrzeug2, Fahrzeug3, Fahrer, "
                                 "Leergewichtverwenden, Nettogewicht, NettoTM, TM, FTM) "
                                 "values (?, '20240603', 1, ?, ?, ?, 1, 1, 1, 1, 1, 1, 1, 1, ?, ?, ?, ?)"));
        int nummer = 0;
        for (int a = 1; a <= adressen; ++a) {
            const QString kuerzel = QStringLiteral("A%1").arg(a, 3, 10, QLatin1Char('0'));
            k.addBindValue(kuerzel);
            k.addBindValue(kuerzel);
            k.addBindValue(kuerzel);
            Db::exec(k);
            const qint64 adresse = k.lastInsertId().toLongLong();
            for (int i = 0; i < jeAdresse; ++i) {
                const Currency netto = Currency::fromInt(1000 + i);
                const Currency tm = Currency::fromInt(20 + i % 15);
                for (const QVariant &v :
                     QVariantList{++nummer, adresse, kuerzel, 2 + i % 3, netto.toSql(),
                                  Currency::mulDiv(netto, tm, Currency::fromInt(100)).toSql(), tm.toSql(), tm.toSql()})
                    w.addBindValue(v);
                Db::exec(w);
            }
        }
        tx.commit();
    }
    WiegungenFiltern::Auswahl auswahl;
    auswahl.datumVon = auswahl.datumBis = QStringLiteral("20240603");
    auswahl.tmBis = Currency::fromInt(999);
    auswahl.ein = auswahl.aus = true;
    Wiegungsverrechnung::Beleg beleg{7, QStringLiteral("20240603"), QString(),
                                     Wiegungsverrechnung::Gruppierung::Wiegung};
    double start = 1000;
    int messages = 0;
    const WiegungenFiltern::PeriodEntries o = WiegungenFiltern::periodEntries(db, auswahl.datumVon, auswahl.datumBis, 7);
    for (int l = 0; l < WiegungenFiltern::ListenAnzahl; ++l) {
        auswahl.listen[l].eintraege = int(o.listen[l].size());
        for (const WiegungenFiltern::Eintrag &e : o.listen[l])
            auswahl.listen[l].gewaehlt << e.schluessel;
    }
    const double laufMs = timeMs(
        [&] {
            const std::optional<SqlFilter> f = WiegungenFiltern::bedingung(db, auswahl, false);
            const std::optional<QList<qint64>> liste = f ? WiegungenFiltern::adressen(db, *f, auswahl) : std::nullopt;
            if (!liste) {
                ++messages;
                return;
            }
            Wiegungsverrechnung v;
            PositionArray positionen;
            v.Lauf(db, *f, *liste, start, beleg, positionen, [&](const Wiegungsverrechnung::Meldung &) { ++messages; });
            start += adressen;
        },
        3);
    QList<GelesenerBeleg> gelesen;
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select Lnummer from \"Vorgänge\" where Art = 7 and nummer >= 1000 and nummer < 1100"));
    while (q.next())
        gelesen << belegLesen(db, q.value(0).toLongLong());
    int zeilen = 0;
    for (const GelesenerBeleg &b : gelesen)
        zeilen += int(b.zeilen.size());
    if (messages != 0 || gelesen.size() != adressen || zeilen != adressen * jeAdresse) {
        std::fprintf(stderr, "invoicing: %d messages, %d documents, %d positions\n", messages, int(gelesen.size()),
                     zeilen);
        return 1;
    }
    QList<BareInsert> plaene;
    for (const GelesenerBeleg &b : gelesen)
        plaene << bareInsertOf(db, b);
    // The documents' rows are bound straight on the engine, as the save writes them; bound
    // through the driver's query, each value costs its bookkeeping besides (printed as a yardstick).
    double nummer = 100000;
    const auto bare = [&](Binding binding) {
        return timeMs(
            [&] {
                drain(db,
                      QStringLiteral("select * from Wiegungen where Datum >= ? and Datum <= ? order by Adressenummer"),
                      {auswahl.datumVon, auswahl.datumBis});
                TransactionGuard tx(db);
                for (const BareInsert &plan : plaene)
                    belegBarEinfuegen(db, plan, ++nummer, binding);
                tx.commit();
            },
            3);
    };
    const double bareMs = bare(Binding::Engine);
    const double treiberMs = bare(Binding::Driver);
    ratioLine(QStringLiteral("invoicing of weighings"), laufMs,
              {{QStringLiteral("bare"), bareMs}, {QStringLiteral("bound by the driver"), treiberMs, Against::Yardstick}},
              QString::asprintf("(%d addresses, %d weighings)", adressen, adressen * jeAdresse));
    PlantDb::schliessen();
    return 0;
}

[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("weighing"),
    {
        {QStringLiteral("weighing"), QStringLiteral("the weighing window on a large plant: new, save, journal"),
         weighingBench},
        {QStringLiteral("weighing-lookup"),
         QStringLiteral("the weighing window's look-ups and the load of a stored weighing"), weighingLookupBench},
        {QStringLiteral("scale-takeover"), QStringLiteral("the axle-scale takeover of 10,000 weighings"),
         waagenuebernahmeBench},
        {QStringLiteral("weighing-pictures"), QStringLiteral("one weighing's pictures among 10,000 picture files"),
         wiegebilderBench},
        {QStringLiteral("axle-moisture"), QStringLiteral("a calibration curve recomputed over 50,000 weighings"),
         achsenFeuchteBench},
        {QStringLiteral("weighing-billing"), QStringLiteral("the invoicing of 20,000 weighings of 100 addresses"),
         verrechnungBench},
    });

} // namespace
