// Documents: saving and loading, the editor, its look-ups, its PDF and the conversion.
#include "benchsupport.h"
#include "registry.h"

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/documentconversion.h"
#include "common/documentstore.h"
#include "common/file.h"
#include "common/plantdb.h"
#include "common/positionarray.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "common/voucherstore.h"
#include "documents/journalsummen.h"
#include "documents/vorgaenge1.h"
#include "documents/wiegungenfiltern.h"
#include "masterdata/addresstable.h"
#include "masterdata/artikel.h"
#include "operations/chart.h"
#include "operations/contractstore.h"
#include "operations/fuellingstore.h"
#include "operations/measuredvaluestore.h"
#include "plant/schema.h"
#include "plant/upgrade.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/reportengine.h"
#include "platform/report/textmeasure.h"
#include "reports/reporthost.h"
#include "stock/productionstore.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/recordeditor.h"
#include "weighing/axlediagram.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <cstdio>
#include <optional>

namespace {

int documentFigures(const QSqlDatabase &db, int count);

// A document of 2,000 positions on a plant made from a template: the save (number check, head,
// stamps, rows, all in one transaction) against bare INSERTs of the same head and rows in one
// transaction; the load by key against bare SELECTs of them; the totals over the positions.
int documentBench(const QString &folder)
{
    const int count = 2000;
    if (!vorlageOeffnen(folder, QStringLiteral("beleg.0001")))
        return 1;
    StandardwerteLaden();
    const int rc = documentFigures(PlantDb::plantDatabase(), count);
    PlantDb::schliessen();
    return rc;
}

int documentFigures(const QSqlDatabase &db, int count)
{
    Db::exec(db, QStringLiteral("insert into Kunden (\"kürzel\", Name, aktiv) values ('BENCH', 'Bench', 1)"));

    PositionArray positionen;
    positionen.neu(g().StdLNrEinheiten);
    QRandomGenerator rng(3);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            positionen.add(g().StdLNrEinheiten);
        Belegposition &p = positionen[i];
        p.artikel = 2 + i % 5;
        p.ustsatz = 2 + i % 3;
        p.einheit = 2;
        p.anzahl = Currency::fromInt(rng.bounded(1, 50));
        p.mengeist = Currency::fromRaw(qint64(rng.bounded(1, 10000000)));
        p.preis = Currency::fromRaw(qint64(rng.bounded(1, 1000000)));
        p.wert = (p.mengeist * p.preis).rounded(2);
        p.tm = Currency::fromInt(88);
        p.lagerstelle = g().StdLNrLagerstellen;
        p.text = QString::fromUtf8(Words[i % 12]);
        p.artikeltext = i % 10 ? QString() : QStringLiteral("{\\rtf1 Zeile %1}").arg(i);
    }
    DocumentHead kopf;
    kopf.Art = 1;
    kopf.Datum1 = QStringLiteral("20240506");
    {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from Kunden where \"kürzel\" = 'BENCH'"));
        q.next();
        kopf.Kunde = q.value(0).toLongLong();
    }
    kopf.netto = 1;
    for (qint64 *k : {&kopf.steuergruppe, &kopf.preisliste, &kopf.Standort, &kopf.Mitarbeiter, &kopf.Tour,
                      &kopf.Bankverbindung, &kopf.zahlungsziel})
        *k = 1;
    DocumentError fehler;
    const SumTables tabellen = SumTables::read(db, &fehler);
    const DocumentTotals::Head summenKopf{true, Currency(), Currency(), g().StdLNrSteuersaetze,
                                          QStringLiteral("Rabatt")};
    kopf.takeTotals(DocumentTotals::berechnen(DocumentTotals::positionsOf(positionen), tabellen, summenKopf));

    double nummer = 0;
    qint64 key = 0;
    const double saveMs = timeMs(
        [&] {
            DocumentStore::SaveRequest r;
            r.head = kopf;
            r.head.nummer = ++nummer;
            const DocumentStore::SaveResult e = DocumentStore::save(db, r, positionen);
            if (!e.ok())
                std::fprintf(stderr, "save: %s\n", qPrintable(e.fehler.text));
            key = e.lnummer;
        },
        5);

    // The same head and rows as the save wrote them, inserted bare and bound straight on the
    // engine as the save binds them; bound through the driver's query as a yardstick.
    const BareInsert plan = bareInsertOf(db, belegLesen(db, key));
    const double bareInsertMs = timeMs([&] { belegBarEinfuegen(db, plan, ++nummer, Binding::Engine); }, 5);
    const double treiberMs = timeMs([&] { belegBarEinfuegen(db, plan, ++nummer); }, 5);

    PositionArray geladen;
    const double loadMs = timeMs(
        [&] {
            const std::optional<DocumentHead> h = DocumentStore::readHead(PlantDb::plantDatabase(), key);
            geladen.neu(g().StdLNrEinheiten);
            DocumentStore::readPositions(PlantDb::plantDatabase(), *h, 3, geladen);
        },
        5);
    const double bareSelectMs = timeMs([&] { belegBarLesen(db, key); }, 5);
    const double summenMs = timeMs(
        [&] {
            DocumentError e;
            DocumentTotals::berechnen(DocumentTotals::positionsOf(geladen), SumTables::read(db, &e), summenKopf);
        },
        5);
    if (geladen.PositionenAnzahl() != count) {
        std::fprintf(stderr, "load: %d positions\n", geladen.PositionenAnzahl());
        return 1;
    }
    // The stored document saved as a change with one row's quantity changed: its rows are
    // written in place, the changed one alone. Its floor reads the rows, as a save must to know
    // what changed, and writes that row and the head by bare statements in one transaction.
    const DocumentHead gespeichert = *DocumentStore::readHead(db, key);
    int aenderung = 0;
    const double geaendertMs = timeMs(
        [&] {
            DocumentStore::SaveRequest r;
            r.aktion = 3;
            r.head = gespeichert;
            r.loadedNumber = gespeichert.nummer;
            geladen[1 + aenderung++ % count].mengeist += Currency::fromInt(1);
            if (const DocumentStore::SaveResult e = DocumentStore::save(db, r, geladen); !e.ok())
                std::fprintf(stderr, "changed save: %s\n", qPrintable(e.fehler.text));
        },
        5);
    const double geaendertBoden = timeMs(
        [&] {
            TransactionGuard tx(db);
            QSqlQuery q(db);
            Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by laufnummer"), {key});
            qint64 erste = 0;
            while (q.next())
                if (erste == 0)
                    erste = q.value(0).toLongLong();
            Db::exec(db, QStringLiteral("update Bewegungen set mengeist = mengeist + 10000 where Lnummer = ?"),
                     {erste});
            Db::exec(db, QStringLiteral("update \"Vorgänge\" set Nettosumme = Nettosumme where Lnummer = ?"), {key});
            tx.commit();
        },
        5);
    ratioLine(QStringLiteral("document save"), saveMs,
              {{QStringLiteral("bare INSERT"), bareInsertMs},
               {QStringLiteral("bound by the driver"), treiberMs, Against::Yardstick}},
              QString::asprintf("(%d positions)", count));
    ratioLine(QStringLiteral("document saved with one row changed"), geaendertMs,
              {{QStringLiteral("bare SELECT and UPDATE"), geaendertBoden}}, QString::asprintf("(%d positions)", count));
    ratioLine(QStringLiteral("document load by key"), loadMs, {{QStringLiteral("bare SELECT"), bareSelectMs}});
    std::printf("%-40s %10.1f ms\n", "document totals (BelegSummen)", summenMs);
    return 0;
}

// A stored offer of `anzahl` positions, numbered `nummer`, for the new address "BENCH"; nothing
// when it could not be saved.
std::optional<qint64> editorBeleg(const QSqlDatabase &db, int anzahl, double nummer)
{
    Db::exec(db, QStringLiteral(
                     "insert into Kunden (\"kürzel\", Name, aktiv, ZuordnungKunde) values ('BENCH', 'Bench', 1, 1)"));
    PositionArray positionen;
    positionen.neu(g().StdLNrEinheiten);
    for (int i = 1; i <= anzahl; ++i) {
        if (i > 1)
            positionen.add(g().StdLNrEinheiten);
        Belegposition &p = positionen[i];
        p.artikel = 2 + i % 3;
        p.ustsatz = g().StdLNrSteuersaetze;
        p.lagerstelle = g().StdLNrLagerstellen;
        p.anzahl = Currency::fromInt(i % 7 + 1);
        p.mengeist = Currency::fromInt(i % 11 + 1);
        p.preis = Currency::fromInt(3);
        p.wert = p.mengeist * Currency::fromInt(3);
    }
    DocumentStore::SaveRequest r;
    r.head.Art = 1;
    r.head.nummer = nummer;
    r.head.Datum1 = QStringLiteral("20240506");
    {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from Kunden where \"kürzel\" = 'BENCH'"));
        q.next();
        r.head.Kunde = q.value(0).toLongLong();
    }
    for (qint64 *k : {&r.head.steuergruppe, &r.head.preisliste, &r.head.Standort, &r.head.Mitarbeiter, &r.head.Tour,
                      &r.head.Bankverbindung, &r.head.zahlungsziel})
        *k = 1;
    DocumentError fehler;
    r.head.takeTotals(DocumentTotals::berechnen(DocumentTotals::positionsOf(positionen), SumTables::read(db, &fehler),
                                                {true, Currency(), Currency(), g().StdLNrSteuersaetze, "Rabatt"}));
    const DocumentStore::SaveResult gespeichert = DocumentStore::save(db, r, positionen);
    if (!gespeichert.ok()) {
        std::fprintf(stderr, "editor bench: %s\n", qPrintable(gespeichert.fehler.text));
        return std::nullopt;
    }
    return gespeichert.lnummer;
}

// The document editor on a template plant with 100,000 offers and one of 2,000 positions, open in
// a work area: `Neu` (the next number of the offers' sequence among them) against the bare
// SELECT of that sequence as a new number reads it, and `Laden` of the big offer up to its
// first rows on show against the bare SELECT of its head and rows.
int editorBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("editor")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int koepfe = 100000, anzahl = 2000;
    {
        TransactionGuard tx(db);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Aktiv) values (1, ?, '20240101', 1)"));
        for (int i = 1; i <= koepfe; ++i) {
            q.bindValue(0, double(i));
            Db::exec(q);
        }
        tx.commit();
    }
    const std::optional<qint64> beleg = editorBeleg(db, anzahl, koepfe + 1);
    if (!beleg)
        return 1;

    QMainWindow haupt;
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.resize(1400, 900);
    haupt.show();
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    vorgaenge1FensterRegistrieren();
    const QString name = QStringLiteral("vorgänge1");
    const auto handOver = [&](int aktion, qint64 key) { return editorOeffnen(flaeche, aktion, key); };
    vorgaenge1 *w = handOver(JournalLink::Neu, 0);
    if (!w || w->txtbelegnummer->value() != Currency::fromInt(koepfe + 2)) {
        std::fprintf(stderr, "editor bench: new document not numbered\n");
        return 1;
    }
    const double neuMs = timeMs([&] { w->Neu(); }, 5);
    // What the new document shows, read bare: the next number of the offers' sequence and the lists
    // its fields and rows hold after the refresh (a list the rows share read once).
    QList<const DataControl *> felder{w->datKunde,    w->datsteuergruppe, w->datPreisliste, w->datzahlungsziel,
                                      w->datstandort, w->datvertreter,    w->dattour,       w->datbankverbindung};
    for (const QVector<DataControl *> &zeilen : {w->datlagerstelle, w->datustsatz})
        for (const DataControl *d : zeilen)
            felder << d;
    const QList<const DataControl *> listen = distinctLists(felder);
    const double nummerMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q,
                      QStringLiteral("select nummer, Art from \"Vorgänge\" where Art in (?, ?) order by nummer "
                                     "desc limit 1"),
                      {DocumentStore::numberRange(1)[0], DocumentStore::numberRange(1)[1]});
            readAll(q);
            for (const DataControl *d : std::as_const(listen))
                listeBarLesen(d);
        },
        5);
    // The number alone, as the store reads it through the kind and number index.
    const double indexMs = timeMs(
        [&] {
            DocumentError e;
            DocumentStore::nextNumber(PlantDb::plantDatabase(), 1, &e);
        },
        5);
    w = handOver(JournalLink::Aendern, *beleg);
    if (w->positionen().PositionenAnzahl() != anzahl) {
        std::fprintf(stderr, "editor bench: %d positions loaded\n", w->positionen().PositionenAnzahl());
        return 1;
    }
    const double ladenMs = timeMs(
        [&] {
            w->Laden();
            w->paneingabe->repaint();
        },
        5);
    const double kopfZeilenMs = timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {*beleg});
            readAll(q);
            Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by position"), {*beleg});
            readAll(q);
        },
        5);
    ratioLine(QStringLiteral("document editor Laden"), ladenMs, {{QStringLiteral("bare SELECT"), kopfZeilenMs}},
              QString::asprintf("(%d positions)", anzahl));
    ratioLine(QStringLiteral("document editor Neu"), neuMs, {{QStringLiteral("bare SELECT"), nummerMs}},
              QString::asprintf("(%d heads of the kind, %d lists)", koepfe, int(listen.size())));
    std::printf("%-40s %10.3f ms\n", "next number by index", indexMs);
    RecordEditor::unloadEditors({name});
    QCoreApplication::processEvents();
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    return 0;
}

// The document editor's OK on a stored document of 2,000 positions, open for a change with a text
// of its head changed: the totals, the check and the save in one transaction. Its floor does by
// bare statements in one transaction what that save must: the check that no other workstation
// changed the document (its head and the sums of its rows), the customer whose name lines the
// head stores, the stored rows with their article's containers and unit as they are now (to know
// which rows the save must write: none here, so no stock movement changes), the totals over the
// rows and the head written with the changed text, its totals and its change stamp. The bare
// insertion of the same head and rows, once the floor, is printed as a yardstick.
int editorOkBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("editorok")))
        return 1;
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int anzahl = 2000;
    const std::optional<qint64> beleg = editorBeleg(db, anzahl, 1);
    if (!beleg)
        return 1;
    QMainWindow haupt;
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.show();
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    vorgaenge1FensterRegistrieren();
    vorgaenge1 *w = editorOeffnen(flaeche, JournalLink::Aendern, *beleg);
    if (!w || w->positionen().PositionenAnzahl() != anzahl) {
        std::fprintf(stderr, "editor OK bench: document not loaded\n");
        return 1;
    }
    w->txtInfo->setText(QStringLiteral("geändert"));
    const double okMs = timeMs([&] { w->cmdok_Click(); }, 5);
    if (g().FehlerGlobal != 0) {
        std::fprintf(stderr, "editor OK bench: not saved\n");
        return 1;
    }

    // The head and rows as OK stored them, inserted bare under another number.
    const GelesenerBeleg gelesen = belegLesen(db, *beleg);
    if (gelesen.zeilen.size() != anzahl) {
        std::fprintf(stderr, "editor OK bench: %lld rows stored\n", qlonglong(gelesen.zeilen.size()));
        return 1;
    }
    double nummer = 1000;
    const BareInsert plan = bareInsertOf(db, gelesen);
    const double bareMs = timeMs([&] { belegBarEinfuegen(db, plan, ++nummer); }, 5);

    const QVariant kunde = gelesen.headRecord.value(QStringLiteral("Kunde"));
    const QString info = w->txtInfo->text();
    const double bodenMs = timeMs(
        [&] {
            TransactionGuard tx(db);
            QSqlQuery q(db);
            Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {*beleg});
            readAll(q);
            Db::query(q,
                      QStringLiteral("select count(*), total(rowid), total(position), total(artikel), "
                                     "total(lagerstelle), total(ustsatz), total(Einheit), total(Anzahl), "
                                     "total(mengesoll), total(mengeist), total(preis), total(wert), total(TM) "
                                     "from Bewegungen where Vorgang = ?"),
                      {*beleg});
            readAll(q);
            Db::query(q, QStringLiteral("select \"kürzel\", Name, Vorname, Titel from Kunden where Lnummer = ?"),
                      {kunde});
            readAll(q);
            Db::query(q,
                      QStringLiteral("select b.*, a.gebinde1, a.gebinde2, a.gebinde3, a.Einheit from Bewegungen b "
                                     "left join Artikel a on a.Lnummer = b.artikel where b.Vorgang = ? "
                                     "order by b.laufnummer"),
                      {*beleg});
            readAll(q);
            Db::query(q,
                      QStringLiteral("select ustsatz, total(wert), total(mengeist), total(mengeist * TM) "
                                     "from Bewegungen where Vorgang = ? group by ustsatz"),
                      {*beleg});
            double netto = 0;
            while (q.next())
                netto += q.value(1).toDouble();
            const QDateTime jetzt = QDateTime::currentDateTime();
            Db::exec(db,
                     QStringLiteral("update \"Vorgänge\" set info = ?, Zeit = ?, Nettosumme = ?, "
                                    "LNrAenderung = ?, DatumAenderung = ?, UhrzeitAenderung = ? where Lnummer = ?"),
                     {info, jetzt.toString(QStringLiteral("HHmmss")), netto, g().BenutzerNr,
                      jetzt.toString(QStringLiteral("yyyyMMdd")), jetzt.toString(QStringLiteral("HHmmss")),
                      *beleg});
            tx.commit();
        },
        5);
    ratioLine(QStringLiteral("document editor OK"), okMs,
              {{QStringLiteral("bare SELECT and UPDATE"), bodenMs},
               {QStringLiteral("bare INSERT"), bareMs, Against::Yardstick}},
              QString::asprintf("(%d positions)", anzahl));
    RecordEditor::unloadEditors({QStringLiteral("vorgänge1")});
    QCoreApplication::processEvents();
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    return 0;
}

// One typed character in a row's article look-up and the address list of a new document, each
// over 20,000 rows, against the bare bound SELECT of the same rows, every value read.
int nachschlagenBench(const QString &folder)
{
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    const QString programm = folder + QStringLiteral("/nachschlagenprogramm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, QStringLiteral("nachschlagen.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int zeilen = 20000;
    {
        TransactionGuard tx(db);
        QSqlQuery a(db), k(db);
        a.prepare(QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung) "
                                 "values (?, ?, 1, 'b')"));
        k.prepare(QStringLiteral("insert into Kunden (\"kürzel\", Name, Namenszeile, \"Straße\", Ort, aktiv, "
                                 "ZuordnungKunde) values (?, ?, ?, 'Weg 1', 'Dorf', 1, 1)"));
        for (int i = 0; i < zeilen; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            a.bindValue(0, QStringLiteral("B") + n);
            a.bindValue(1, QStringLiteral("Artikel ") + n);
            Db::exec(a);
            k.bindValue(0, QStringLiteral("K") + n);
            k.bindValue(1, QStringLiteral("Kunde ") + n);
            k.bindValue(2, QStringLiteral("Kunde ") + n);
            Db::exec(k);
        }
        tx.commit();
    }
    QMainWindow haupt;
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.show();
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    vorgaenge1FensterRegistrieren();
    const QString name = QStringLiteral("vorgänge1");
    g().JournalArt = 1;
    JournalLink::handOver({name, 1, JournalLink::Neu, 0});
    auto *w = qobject_cast<vorgaenge1 *>(RecordEditor::launch(name, QStringLiteral("Beleg")));
    QCoreApplication::processEvents();
    if (!w) {
        std::fprintf(stderr, "look-up bench: no editor\n");
        return 1;
    }
    // "Artikel 1": the first row of the list narrowed by each character typed before.
    LookupCombo *cbo = w->cboArtikel[0];
    cbo->setListField(QStringLiteral("Bezeichnung"));
    // The item types the same text again and again with nothing changed, which the rows' shared
    // lists answer from memory; timed without them it shows what a new text costs.
    w->datArtikel[0]->setShare(nullptr);
    const double tippenMs = timeMs(
        [&] {
            cbo->setText(QStringLiteral("Artikel 1"));
            emit cbo->userTextChanged(cbo->text());
        },
        5);
    const int gelistet = w->datArtikel[0]->recordCount();
    // The lists keep their statements prepared: the floors' statements are prepared once as well.
    // `behalten`: the rows are kept as a list keeps them, every value of each row.
    const auto bar = [&](const QString &sql, const QVariantList &werte, bool behalten = false) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        Db::query(q, sql, werte);
        q.finish();
        return timeMs(
            [&] {
                Db::rebind(q, werte);
                Db::exec(q);
                if (behalten) {
                    QList<QVariantList> zeilen;
                    const int spalten = q.record().count();
                    while (q.next()) {
                        QVariantList zeile;
                        zeile.reserve(spalten);
                        for (int c = 0; c < spalten; ++c)
                            zeile << q.value(c);
                        zeilen << std::move(zeile);
                    }
                } else {
                    readAll(q);
                }
                q.finish();
            },
            5);
    };
    const double praefixMs =
        bar(QStringLiteral("select lnummer, \"Kürzel\", Bezeichnung, Verrechnungeinheit, VerrechnungTM from "
                           "Artikel where (aktiv = 1) and Bezeichnung like ? escape '\\' order by "
                           "Bezeichnung limit ?"),
            {Db::likePrefixPattern(QStringLiteral("Artikel 1")), DataControl::FirstRows});
    // The list as the user meets it: filled and its first screen read, as its drop-down needs it
    // (the count of its rows waits until something asks for it).
    const double kundenMs = timeMs(
        [&] {
            w->KundenLaden(vorgaenge1::Adressliste::KundenInteressenten);
            w->cboKunde->completeList();
        },
        5);
    const int adressen = DataControl::FirstRows;
    // The first screen of the same list, read bare and kept as the list keeps it.
    const double kundenFloorMs =
        bar(QStringLiteral("select lnummer, \"kürzel\", steuergruppe, preisliste, zahlungsziel, "
                           "Bankverbindung, Mitarbeiter, Tour, Standort, Namenszeile, Name, Namezusatz, "
                           "\"Straße\", Plz, Ort, Branche, Formularangebot, Formularreservierung, "
                           "Formularbestellung, Formularlieferschein, FormularRechnung, "
                           "Formularebestellung, Formularelieferschein, FormulareRechnung from Kunden "
                           "where aktiv = 1 and (ZuordnungInteressent = 1 or ZuordnungKunde = 1) "
                           "order by \"kürzel\" limit ?"),
            {DataControl::FirstRows}, true);
    ratioLine(QStringLiteral("article look-up, one typed character"), tippenMs,
              {{QStringLiteral("bare SELECT"), praefixMs}}, QString::asprintf("(%d of %d articles)", gelistet, zeilen));
    ratioLine(QStringLiteral("document editor KundenLaden"), kundenMs,
              {{QStringLiteral("bare SELECT, rows kept"), kundenFloorMs}},
              QString::asprintf("(first %d addresses)", adressen));
    RecordEditor::unloadEditors({name});
    QCoreApplication::processEvents();
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    return 0;
}

// The PDF export of a document of 2,000 positions from the document editor's print button: the
// whole road a click runs (check, save, the record variables, the job on the shipped offer form)
// against the floor of the same document read bare (its head and rows) and the same texts, at
// the same places and in the same fonts, painted on a bare QPdfWriter.
int editorPdfBench(const QString &folder)
{
    if (!editorAnlage(folder, QStringLiteral("editorpdf")))
        return 1;
    g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
    File::fillFromInstallFolder({File::Reporte});
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int anzahl = 2000;
    const std::optional<qint64> beleg = editorBeleg(db, anzahl, 1);
    if (!beleg)
        return 1;
    // The offer's form in print row 1 alone, and a text on every position.
    Db::exec(db,
             QStringLiteral("update \"Vorgänge\" set FormularName1 = 'Vorgänge_Angebote_Formular', "
                            "FormularName2 = ' ', FormularName3 = ' ', Kopien1 = 1, Kopien2 = 0, Kopien3 = 0 "
                            "where Lnummer = ?"),
             {*beleg});
    Db::exec(db, QStringLiteral("update Bewegungen set Text = 'Maissilage Lieferung ' || position where Vorgang = ?"),
             {*beleg});
    QMainWindow haupt;
    auto *flaeche = new QMdiArea;
    haupt.setCentralWidget(flaeche);
    haupt.show();
    upcalls().mainWindow = [&haupt]() -> QWidget * { return &haupt; };
    vorgaenge1FensterRegistrieren();
    vorgaenge1 *w = editorOeffnen(flaeche, JournalLink::Aendern, *beleg);
    if (!w || w->positionen().PositionenAnzahl() != anzahl) {
        std::fprintf(stderr, "editor PDF bench: document not loaded\n");
        return 1;
    }
    const QDir exporte(File::inProgramFolder(File::Exporte));
    int dateien = 0;
    // The floor draws the pages the export wrote.
    frmAus9().ListLabel1.keepDocument(true);
    resetPeakMemory();
    const double exportMs = timeMs(
        [&] {
            w->cmdLL->setProperty("Tag", QStringLiteral("5"));
            w->cmdLL_Click();
            dateien = int(exporte.entryList({QStringLiteral("*.PDF")}, QDir::Files).size());
        },
        5);
    const QString peak = peakNote();
    const Report::DisplayDocument doc = frmAus9().ListLabel1.document();
    const double floorMs = timeMs(
        [&] {
            belegLesen(db, *beleg);
            QPdfWriter writer(QDir(g().Programmpfad).filePath(QStringLiteral("floor.pdf")));
            writer.setResolution(1200);
            QPainter p(&writer);
            const double mm = 1200 / 25.4;
            QList<QFont> schriften;
            for (const Report::DisplayFont &f : doc.fonts)
                schriften << Report::TextMeasure::qfont(f.spec);
            for (int s = 0; s < doc.pages.size(); ++s) {
                if (s > 0)
                    writer.newPage();
                for (const Report::DisplayItem &i : doc.pages[s].items) {
                    if (i.kind != Report::DisplayItem::Kind::Text || i.font < 0)
                        continue;
                    p.setFont(schriften[i.font]);
                    p.drawText(QPointF(i.rect.left() * mm, (i.rect.top() + doc.fonts[i.font].ascent) * mm), i.text);
                }
            }
        },
        5);
    RecordEditor::unloadEditors({QStringLiteral("vorgänge1")});
    QCoreApplication::processEvents();
    resetUpcalls();
    ReportHost::reset();
    Report::ReportEngine::setProgressBoxFactory({});
    PlantDb::schliessen();
    Dialogs::install(nullptr);
    if (dateien != 5) {
        std::fprintf(stderr, "editor PDF bench: %d exports written\n", dateien);
        return 1;
    }
    ratioLine(QStringLiteral("document editor to PDF"), exportMs, {{QStringLiteral("floor"), floorMs}},
              QString::asprintf("(%d positions, %d pages) ", anzahl, int(doc.pages.size())) + peak);
    return 0;
}

// Converting 50 selected documents of 200 positions each into one invoice, with the sources
// marked and a reference line per source, against bare INSERTs of the same head and rows in one
// transaction.
int konvertierungBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("konvertierung.0001")))
        return 1;
    // The plant's built-in rows, as an opening reads them: the new head's totals name them.
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    const int belege = 50;
    const int zeilen = 200;
    QList<qint64> quellen;
    {
        TransactionGuard tx(db);
        QSqlQuery h(db), b(db);
        h.prepare(QStringLiteral("insert into \"Vorgänge\" (Art, nummer, Datum1, Aktiv) values (4, ?, '20240506', 1)"));
        // Every row names an article, as a document the editor saved does.
        b.prepare(QStringLiteral("insert into Bewegungen (Vorgang, Belegeart, Datum, position, laufnummer, mengeist, "
                                 "artikeltext, artikel) values (?, 4, '20240506', ?, ?, ?, ?, "
                                 "(select min(Lnummer) from Artikel))"));
        for (int i = 1; i <= belege; ++i) {
            h.addBindValue(i);
            h.exec();
            const qint64 key = h.lastInsertId().toLongLong();
            quellen << key;
            for (int z = 1; z <= zeilen; ++z) {
                b.addBindValue(key);
                b.addBindValue(z);
                b.addBindValue(z);
                b.addBindValue(Currency::fromInt(z).toSql());
                b.addBindValue(z == 1 ? QStringLiteral("{\\rtf1\\ansi\\viewkind4\\uc1\\pard Text\\par }") : QString());
                b.exec();
            }
        }
        tx.commit();
    }
    DocumentConversion::Options optionen;
    optionen.processed = true;
    optionen.reference = true;
    qint64 neu = 0;
    const double konvMs = timeMs(
        [&] {
            const DocumentStore::ConvertResult e =
                DocumentConversion::BelegeUmwandeln(db, 7, quellen, optionen, QStringLiteral("20240601"));
            if (!e.ok())
                std::fprintf(stderr, "conversion: %s\n", qPrintable(e.fehler.text));
            neu = e.lnummer;
        },
        5);
    const GelesenerBeleg gelesen = belegLesen(db, neu);
    if (gelesen.zeilen.size() != belege * zeilen) {
        std::fprintf(stderr, "conversion: %d positions\n", int(gelesen.zeilen.size()));
        return 1;
    }
    // The same invoice written bare, as the conversion writes it: its head, each source marked and
    // its rows copied by one INSERT ... SELECT, the reference line read from the source and written
    // into its first row, the rows' amounts read back and the totals written to the head.
    const BareInsert kopf = bareInsertOf(db, {gelesen.headRecord, {}});
    QStringList ziel, quelle;
    {
        QSqlQuery c(db);
        Db::query(c, QStringLiteral("select name from pragma_table_info('Bewegungen')"));
        while (c.next()) {
            const QString s = c.value(0).toString();
            if (s.compare(u"Lnummer", Qt::CaseInsensitive) == 0)
                continue;
            ziel << u'"' + s + u'"';
            if (s == u"Vorgang" || s == u"Datum" || s == u"Lagerbewegung")
                quelle << QStringLiteral("?");
            else if (s == u"position")
                quelle << QStringLiteral("? + ROW_NUMBER() OVER (ORDER BY Lnummer)");
            else if (s.startsWith(u"summenrabattprozent"))
                quelle << QStringLiteral("0");
            else
                quelle << u'"' + s + u'"';
        }
    }
    const QString zeilenSql = QStringLiteral("insert into Bewegungen (%1) select %2 from Bewegungen where Vorgang = ? "
                                             "order by Lnummer")
                                  .arg(ziel.join(u','), quelle.join(u','));
    QVariantList zeilenWerte;
    for (const QString &s : std::as_const(ziel))
        if (s == u"\"Vorgang\"" || s == u"\"position\"")
            zeilenWerte << 0;
        else if (s == u"\"Datum\"")
            zeilenWerte << gelesen.zeilen.first().value(QStringLiteral("Datum"));
        else if (s == u"\"Lagerbewegung\"")
            zeilenWerte << gelesen.zeilen.first().value(QStringLiteral("Lagerbewegung"));
    const int vorgangAt = int(ziel.indexOf(QStringLiteral("\"Vorgang\"")));
    const int positionAt = int(ziel.indexOf(QStringLiteral("\"position\"")));
    QStringList summen{QStringLiteral("Nettosumme"),  QStringLiteral("ustsumme"),     QStringLiteral("Bruttosumme"),
                       QStringLiteral("Mengensumme"), QStringLiteral("mengensumme2"), QStringLiteral("ZwSumme1"),
                       QStringLiteral("ZwSumme2"),    QStringLiteral("WertRabatt1"),  QStringLiteral("WertRabatt2"),
                       QStringLiteral("EndSumme")};
    for (const char *n : {"Bemessungsgrundlage", "UstWert", "UstLn"})
        for (int i = 1; i <= 4; ++i)
            summen << QString::fromLatin1(n) + QString::number(i);
    QVariantList summenWerte;
    QStringList setzen;
    for (const QString &n : std::as_const(summen)) {
        setzen << u'"' + n + QStringLiteral("\" = ?");
        summenWerte << gelesen.headRecord.value(n);
    }
    const QString summenSql =
        QStringLiteral("update \"Vorgänge\" set %1 where Lnummer = ?").arg(setzen.join(QStringLiteral(", ")));
    // Each source's reference line, in the first row of its part of the invoice.
    QVariantList verweise;
    {
        QSqlQuery q(db);
        int teil = 0;
        for (const qint64 s : std::as_const(quellen)) {
            Db::query(q, QStringLiteral("select artikeltext from Bewegungen where Vorgang = ? and position = ?"),
                      {neu, teil + 1});
            verweise << (q.next() ? q.value(0) : QVariant());
            Db::query(q, QStringLiteral("select count(*) from Bewegungen where Vorgang = ?"), {s});
            teil += q.next() ? q.value(0).toInt() : 0;
        }
    }
    double nummer = 1000;
    const double bareMs = timeMs(
        [&] {
            TransactionGuard tx(db);
            QSqlQuery h(db), z(db), q(db);
            qsizetype quelle = 0;
            h.prepare(kopf.headSql);
            for (int j = 0; j < kopf.head.size(); ++j)
                h.bindValue(j, j == kopf.numberAt ? QVariant(++nummer) : kopf.head[j]);
            Db::exec(h);
            const QVariant neuerKopf = h.lastInsertId();
            z.prepare(zeilenSql);
            int geschrieben = 0;
            for (const qint64 s : std::as_const(quellen)) {
                Db::exec(db, QStringLiteral("update \"Vorgänge\" set Aktiv = 0 where Lnummer = ?"), {s});
                for (int j = 0; j < zeilenWerte.size(); ++j)
                    z.bindValue(j, j == vorgangAt    ? neuerKopf
                                   : j == positionAt ? QVariant(geschrieben)
                                                     : zeilenWerte[j]);
                z.bindValue(int(zeilenWerte.size()), s);
                Db::exec(z);
                const int n = z.numRowsAffected();
                Db::query(q, QStringLiteral("select Art, nummer, Datum1 from \"Vorgänge\" where Lnummer = ?"), {s});
                readAll(q);
                Db::query(
                    q, QStringLiteral("select artikeltext from Bewegungen where Vorgang = ? order by Lnummer limit 1"),
                    {s});
                readAll(q);
                Db::exec(db, QStringLiteral("update Bewegungen set artikeltext = ? where Vorgang = ? and position = ?"),
                         {verweise[quelle++], neuerKopf, geschrieben + 1});
                geschrieben += n;
            }
            Db::query(q, QStringLiteral("select netto, Anzahlung from \"Vorgänge\" where Lnummer = ?"), {neuerKopf});
            readAll(q);
            Db::query(q,
                      QStringLiteral("select ustsatz, Einheit, wert, mengeist, TM, summenrabattprozent1, "
                                     "summenrabattprozent2 from Bewegungen where Vorgang = ? order by laufnummer"),
                      {neuerKopf});
            readAll(q);
            Db::exec(db, summenSql, QVariantList(summenWerte) << neuerKopf);
            tx.commit();
        },
        5);
    ratioLine(QStringLiteral("document conversion"), konvMs, {{QStringLiteral("bare INSERT"), bareMs}},
              QString::asprintf("(%d documents, %d positions)", belege, belege * zeilen));
    PlantDb::schliessen();
    return 0;
}

// A delivery note of 300 positions that moved stock converted into an invoice with its quantities
// taken off it and the note marked processed, and the invoice completed as its editor saves it
// unchanged (loaded by key, saved as a change), against the bare statements that write the same:
// the invoice's head and rows, each note row's quantities set, the note's mark and totals.
int lieferscheinKonvertierungBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("lieferschein.0001")))
        return 1;
    StandardwerteLaden();
    const QSqlDatabase db = PlantDb::plantDatabase();
    Db::exec(db, QStringLiteral("insert into Kunden (\"kürzel\", Name, aktiv) values ('BENCH', 'Bench', 1)"));
    const int zeilen = 300;
    const int laeufe = 5;
    PositionArray positionen;
    positionen.neu(g().StdLNrEinheiten);
    for (int i = 1; i <= zeilen; ++i) {
        if (i > 1)
            positionen.add(g().StdLNrEinheiten);
        Belegposition &p = positionen[i];
        p.position = i;
        p.artikel = 2 + i % 5;
        p.ustsatz = 2 + i % 3;
        p.einheit = 2;
        p.anzahl = Currency::fromInt(1 + i % 7);
        p.mengeist = Currency::fromInt(10 + i % 13);
        p.preis = Currency::fromInt(3);
        p.wert = p.mengeist * p.preis;
        p.lagerstelle = g().StdLNrLagerstellen;
        p.text = QString::fromUtf8(Words[i % 12]);
    }
    DocumentHead kopf;
    kopf.Art = 4;
    kopf.Datum1 = QStringLiteral("20240506");
    {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("select Lnummer from Kunden where \"kürzel\" = 'BENCH'"));
        q.next();
        kopf.Kunde = q.value(0).toLongLong();
    }
    kopf.netto = 1;
    kopf.Lagerbewegung = 1;
    for (qint64 *k : {&kopf.steuergruppe, &kopf.preisliste, &kopf.Standort, &kopf.Mitarbeiter, &kopf.Tour,
                      &kopf.Bankverbindung, &kopf.zahlungsziel})
        *k = 1;
    {
        DocumentError fehler;
        const SumTables tabellen = SumTables::read(db, &fehler);
        kopf.takeTotals(DocumentTotals::berechnen(
            DocumentTotals::positionsOf(positionen), tabellen,
            {true, Currency(), Currency(), g().StdLNrSteuersaetze, QStringLiteral("Rabatt")}));
    }
    QList<qint64> scheine;
    for (int n = 1; n <= laeufe + 1; ++n) {
        DocumentStore::SaveRequest r;
        r.head = kopf;
        r.head.nummer = n;
        const DocumentStore::SaveResult e = DocumentStore::save(db, r, positionen);
        if (!e.ok()) {
            std::fprintf(stderr, "delivery note: %s\n", qPrintable(e.fehler.text));
            return 1;
        }
        scheine << e.lnummer;
    }
    DocumentConversion::Options optionen;
    optionen.processed = true;
    optionen.subtract = true;
    int lauf = 0;
    bool fehler = false;
    qint64 rechnung = 0;
    const double konvMs = timeMs(
        [&] {
            const qint64 schein = scheine[lauf++];
            const DocumentStore::ConvertResult e =
                DocumentConversion::BelegeUmwandeln(db, 7, {schein}, optionen, QStringLiteral("20240601"));
            if (!e.ok()) {
                std::fprintf(stderr, "conversion: %s\n", qPrintable(e.fehler.text));
                fehler = true;
                return;
            }
            DocumentStore::SaveRequest r;
            r.aktion = 3;
            r.head = *DocumentStore::readHead(PlantDb::plantDatabase(), e.lnummer);
            r.loadedNumber = r.head.nummer;
            PositionArray gelesen;
            gelesen.neu(g().StdLNrEinheiten);
            DocumentStore::readPositions(PlantDb::plantDatabase(), r.head, 3, gelesen);
            if (!DocumentStore::save(db, r, gelesen).ok())
                fehler = true;
            rechnung = e.lnummer;
        },
        laeufe);
    const GelesenerBeleg gelesen = belegLesen(db, rechnung);
    if (fehler || gelesen.zeilen.size() != zeilen) {
        std::fprintf(stderr, "conversion of the delivery note: %d positions\n", int(gelesen.zeilen.size()));
        return 1;
    }
    // The same invoice written bare: its head and rows, each row of the note set to what is left,
    // the note marked and its totals written.
    const BareInsert plan = bareInsertOf(db, gelesen);
    const qint64 schein = scheine[laeufe];
    double nummer = 1000;
    const double bareMs = timeMs(
        [&] {
            TransactionGuard tx(db);
            belegBarEinfuegen(db, plan, ++nummer);
            QSqlQuery q(db), u(db);
            Db::query(q,
                      QStringLiteral("select Lnummer, mengeist, Anzahl, wert from Bewegungen where Vorgang = ? "
                                     "order by laufnummer"),
                      {schein});
            u.prepare(QStringLiteral("update Bewegungen set wert = ?, mengesoll = ?, mengeist = ?, Anzahl = ? "
                                     "where Lnummer = ?"));
            while (q.next()) {
                u.bindValue(0, 0);
                u.bindValue(1, 0);
                u.bindValue(2, 0);
                u.bindValue(3, 0);
                u.bindValue(4, q.value(0));
                Db::exec(u);
            }
            Db::exec(db, QStringLiteral("update \"Vorgänge\" set Aktiv = 0, Nettosumme = 0 where Lnummer = ?"),
                     {schein});
            tx.commit();
        },
        laeufe);
    ratioLine(QStringLiteral("delivery note converted and completed"), konvMs,
              {{QStringLiteral("bare statements"), bareMs}}, QString::asprintf("(%d positions)", zeilen));
    PlantDb::schliessen();
    return 0;
}

[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("documents"),
    {
        {QStringLiteral("document"),
         QStringLiteral("a document of 2,000 positions saved and loaded against bare statements"), documentBench},
        {QStringLiteral("editor"), QStringLiteral("the document editor over 100,000 offers: new, open, save"),
         editorBench},
        {QStringLiteral("editor-ok"),
         QStringLiteral("the document editor's OK on a stored document of 2,000 positions"), editorOkBench},
        {QStringLiteral("lookup"),
         QStringLiteral("one typed character in a row's article look-up and the address list over 20,000 rows"),
         nachschlagenBench},
        {QStringLiteral("editor-pdf"),
         QStringLiteral("the PDF export of a document of 2,000 positions from the editor"), editorPdfBench},
        {QStringLiteral("conversion"), QStringLiteral("50 documents of 200 positions converted into one invoice"),
         konvertierungBench},
        {QStringLiteral("conversion-note"),
         QStringLiteral("a delivery note of 300 positions converted into an invoice, subtracted, and completed"),
         lieferscheinKonvertierungBench},
    });

} // namespace
