// The journal on large plants: its lists, its filter cells, header sorts and commands.
#include "benchsupport.h"
#include "journalsession.h"
#include "registry.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "documents/journalliste.h"
#include "documents/journalloeschen.h"
#include "documents/journalsummen.h"
#include "documents/vorgaenge.h"
#include "documents/wiegungenfiltern.h"
#include "operations/fuellingstore.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "platform/report/printercatalog.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reportengine.h"
#include "platform/settingsstore.h"
#include "ui/datefield.h"
#include "ui/filtergrid.h"
#include "ui/numberfield.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "weighing/axlediagram.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The journal on the upgraded plant of 100,000 documents, twelve kinds in one year: the list of a
// kind for the year up to its first page painted, and a switch to another kind's node, each
// against the bare statements of the same first screen, read and painted.
int journalBench(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei);
    vorgaenge *w = s.w;
    if (!w)
        return 1;
    const auto nachArt = [&](const QString &knoten) {
        w->ArtAusKnoten(knoten);
        s.gemalt();
    };
    nachArt(QStringLiteral("Angebote"));
    // The year chosen again from all years: the list the journal keeps while nothing changed
    // would be no read at all.
    QComboBox *jahr = w->cbojahr;
    const int imJahr = jahr->currentIndex();
    double listeMs = 1e100;
    for (int i = 0; i < 3; ++i) {
        w->cmdjahrealle_Click();
        s.gemalt();
        QElapsedTimer t;
        t.start();
        {
            const QSignalBlocker b(jahr);
            jahr->setCurrentIndex(imJahr);
        }
        w->cbojahr_Click();
        s.gemalt();
        listeMs = std::min(listeMs, t.nsecsElapsed() / 1e6);
    }
    const int zeilen = w->datvorgaenge->recordCount();
    const double floorMs = s.firstScreenFloor();
    const double wechselMs = timeMs([&] {
                                 nachArt(QStringLiteral("Lieferscheine"));
                                 nachArt(QStringLiteral("Angebote"));
                             }) /
                             2;
    ratioLine(QStringLiteral("journal list, kind and year"), listeMs, {{QStringLiteral("bare"), floorMs}},
              QString::asprintf("(%d of 100000 rows)", zeilen));
    ratioLine(QStringLiteral("journal node switch"), wechselMs, {{QStringLiteral("bare"), floorMs}});
    return 0;
}

// The same list narrowed by one character typed in its customer filter cell, and ordered by a click
// on a column header, each up to the first page painted, against the bare statements of the same
// first screen (with the same bound LIKE, or the same ORDER BY), read and painted. On a shared
// machine the two sides take turns, so that both meet the same load, and the best run of each
// counts.
int journalFilterBench(const QString &folder, const QString &datei)
{
    JournalSitzung s(folder, datei);
    vorgaenge *w = s.w;
    if (!w)
        return 1;
    const int laeufe = 9;
    // Each run starts from the list before the step (`vorher`, not timed): the same step again
    // would find the list it has already read.
    const auto abwechselnd = [&](const std::function<void()> &vorher, const std::function<void()> &unsere,
                                 const std::function<double()> &bodenMs) {
        double wir = 1e100, boden = 1e100;
        for (int i = 0; i < laeufe; ++i) {
            vorher();
            wir = std::min(wir, timeMs(unsere, 1));
            boden = std::min(boden, bodenMs());
        }
        return std::pair{wir, boden};
    };
    w->ArtAusKnoten(QStringLiteral("Angebote"));
    FilterGrid *grd = w->grdAngebote;
    QLineEdit *zelle = grd->filterCell(4);
    const auto ohneFilter = [&] {
        zelle->clear();
        w->grd_FilterChange();
        s.gemalt();
    };
    const auto [filterMs, filterFloorMs] = abwechselnd(
        ohneFilter,
        [&] {
            zelle->setText(QStringLiteral("M"));
            w->grd_FilterChange();
            s.gemalt();
        },
        [&] { return s.firstScreenFloor(1); });
    const int gefiltert = w->datvorgaenge->recordCount();
    ohneFilter();
    // Each click sorts from the list's own order; that order is back afterwards. The floor reads
    // the rows the sorted list shows, from the record it keeps on top on; the rows before it are
    // counted beside the window, after the rows are on show, and so is left out.
    const std::function<void()> eigeneOrdnung = s.ownOrder(grd);
    const auto [sortMs, sortFloorMs] = abwechselnd(
        eigeneOrdnung,
        [&] {
            w->grd_HeadClick(grd, 4);
            s.gemalt();
        },
        [&] { return s.sortFloor(1, Gemalt::Ganz, false); });
    const QString geklickt = g().SortierungVorgaenge;
    eigeneOrdnung();
    ratioLine(QStringLiteral("journal filter cell, one character"), filterMs, {{QStringLiteral("bare"), filterFloorMs}},
              QString::asprintf("(%d rows)", gefiltert));
    ratioLine(QStringLiteral("journal header sort"), sortMs, {{QStringLiteral("bare"), sortFloorMs}},
              QString::asprintf("(%s)", qPrintable(geklickt)));
    return 0;
}

// The journal's commands on plants made from a template: the sum row of the invoice list over
// 100,000 documents against the bare aggregate SELECT of the same sums and counts; deleting
// 1,000 documents of 10 positions each, one transaction a document, against the bare DELETEs in
// the same transactions; 200 selected invoices printed on paper (a printer writing a PDF
// file) through the shipped form, per document.
int journalBefehleBench(const QString &folder)
{
    if (!vorlageOeffnen(folder, QStringLiteral("befehle.0001")))
        return 1;
    QSqlDatabase db = PlantDb::plantDatabase();
    QRandomGenerator rng(23);
    const auto belege = [&](int anzahl, int positionen, int art, const QString &datum) {
        TransactionGuard t(db);
        QSqlQuery kopf(db), pos(db);
        kopf.prepare(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Nettosumme, ustsumme, "
                                    "Bruttosumme, Anzahlung, Mengensumme, mengensumme2, Kundenname, FormularName1, "
                                    "Kopien1, Vorschau1, EndSumme) VALUES (?, ?, ?, 1, ?, ?, ?, 0, ?, ?, ?, "
                                    "'Vorgänge_Rechnungen_Formular', 1, 0, 0)"));
        pos.prepare(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position, wert) VALUES (?, ?, ?)"));
        for (int i = 0; i < anzahl; ++i) {
            const qint64 netto = qint64(rng.bounded(100000000)) * 100;
            kopf.addBindValue(art);
            kopf.addBindValue(i + 1);
            kopf.addBindValue(datum);
            kopf.addBindValue(netto);
            kopf.addBindValue(netto / 5);
            kopf.addBindValue(netto + netto / 5);
            kopf.addBindValue(qint64(rng.bounded(1000000)) * 100);
            kopf.addBindValue(i % 7 ? QVariant(qint64(rng.bounded(1000000)) * 100) : QVariant());
            kopf.addBindValue(QStringLiteral("Kunde %1").arg(i));
            kopf.exec();
            const qint64 k = kopf.lastInsertId().toLongLong();
            for (int p = 1; p <= positionen; ++p) {
                pos.addBindValue(k);
                pos.addBindValue(p);
                pos.addBindValue(netto / 10);
                pos.exec();
            }
        }
        t.commit();
    };

    // Sum row.
    belege(100000, 0, 7, QStringLiteral("20240601"));
    const SqlFilter filter = Journalliste::bedingung(7, 0);
    JournalSummen::Texte texte;
    const double summeMs = timeMs([&] { JournalSummen::berechnen(db, 7, filter, &texte); });
    QStringList teile;
    for (const char *s : {"Nettosumme", "Ustsumme", "Bruttosumme", "Anzahlung", "Mengensumme", "Mengensumme2"})
        teile << QStringLiteral("Sum(%1), Count(%1)").arg(QString::fromLatin1(s));
    const double aggregatMs = timeMs([&] {
        drain(db,
              QStringLiteral("SELECT ") + teile.join(u',') + QStringLiteral(" FROM \"Vorgänge\"") +
                  filter.whereClause(),
              filter.binds());
    });
    ratioLine(QStringLiteral("journal sum row, invoices"), summeMs, {{QStringLiteral("SELECT"), aggregatMs}},
              QStringLiteral("(100000 documents)"));

    // Delete: 2,000 documents of 10 positions, one half by the journal, the other bare.
    const auto schluessel = [&] {
        QList<qint64> k;
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("SELECT lnummer FROM \"Vorgänge\" WHERE Art = 1"));
        while (q.next())
            k << q.value(0).toLongLong();
        return k;
    };
    // The program and the floor take turns, one document each, so that both meet the same load
    // of the disk their commits wait for.
    belege(2000, 10, 1, QStringLiteral("20240601"));
    const QList<qint64> keys = schluessel();
    double loeschenMs = 0, bareMs = 0;
    for (qsizetype i = 0; i + 1 < keys.size(); i += 2) {
        QElapsedTimer uhr;
        uhr.start();
        QStringList bilder;
        JournalLoeschen::datensatz(db, 1, keys[i], &bilder);
        loeschenMs += double(uhr.nsecsElapsed()) / 1e6;
        uhr.restart();
        TransactionGuard t(db);
        Db::exec(db, QStringLiteral("DELETE FROM Bewegungen WHERE Vorgang = ?"), {keys[i + 1]});
        Db::exec(db, QStringLiteral("DELETE FROM \"Vorgänge\" WHERE lnummer = ?"), {keys[i + 1]});
        t.commit();
        bareMs += double(uhr.nsecsElapsed()) / 1e6;
    }
    ratioLine(QStringLiteral("journal delete, one transaction each"), loeschenMs, {{QStringLiteral("DELETE"), bareMs}},
              QStringLiteral("(1000 documents, 10 positions each)"));
    Db::exec(db, QStringLiteral("DELETE FROM \"Vorgänge\""));
    Db::exec(db, QStringLiteral("DELETE FROM Bewegungen"));
    belege(200, 5, 7, QStringLiteral("20240601"));
    PlantDb::schliessen();

    // Paper: 200 selected invoices, one job each, on a printer that writes a PDF file.
    struct PdfDrucker : Report::PrinterCatalog
    {
        QString datei;
        QStringList printerNames() const override { return {QStringLiteral("PDF")}; }
        QString defaultPrinterName() const override { return QStringLiteral("PDF"); }
        std::unique_ptr<QPrinter> printer(const QString &) const override
        {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(datei);
            return p;
        }
    };
    auto drucker = std::make_unique<PdfDrucker>();
    drucker->datei = QDir(folder).filePath(QStringLiteral("belege.pdf"));
    const QString pdf = drucker->datei;
    Report::PrinterCatalog::install(std::move(drucker));
    Report::ReportDialogs::install(std::make_unique<NoDialogs>());
    Report::ReportEngine::setProgressBoxFactory([] { return std::unique_ptr<Report::ProgressBox>(); });
    int rc = 0;
    {
        JournalSitzung s(folder, QStringLiteral("befehle.0001"));
        if (!s.w)
            return 1;
        g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        s.w->ArtAusKnoten(QStringLiteral("Rechnungen"));
        FilterGrid *grd = s.w->JournalGridHolen();
        const int anzahl = s.w->datvorgaenge->recordCount();
        if (!grd || anzahl != 200) {
            std::fprintf(stderr, "journal print: %d invoices listed\n", anzahl);
            rc = 1;
        } else {
            grd->selectAll();
            s.w->cmdLL->setProperty("Tag", QStringLiteral("1"));
            QElapsedTimer uhr;
            uhr.start();
            s.w->cmdLL_Click();
            const double druckMs = double(uhr.nsecsElapsed()) / 1e6;
            std::printf("%-40s %10.1f ms  per document %6.1f ms (%d documents, %lld bytes of PDF)\n",
                        "journal print, selected invoices", druckMs, druckMs / anzahl, anzahl,
                        qint64(QFileInfo(pdf).size()));
        }
    }
    Report::PrinterCatalog::install(nullptr);
    Report::ReportDialogs::install(nullptr);
    Report::ReportEngine::setProgressBoxFactory({});
    return rc;
}

[[maybe_unused]] const bool registered = Bench::add(
    QStringLiteral("journal"),
    {
        {QStringLiteral("journal"),
         QStringLiteral("the journal list of a kind and year, and a node switch, on the upgraded 100,000-row plant"),
         [](const QString &folder) {
             return upgradedPlant(folder).isEmpty() ? 1 : journalBench(folder, QStringLiteral("copy.0001"));
         }},
        {QStringLiteral("journal-filter"),
         QStringLiteral("one character in the journal's filter cell and a header sort on the upgraded plant"),
         [](const QString &folder) {
             return upgradedPlant(folder).isEmpty() ? 1 : journalFilterBench(folder, QStringLiteral("copy.0001"));
         }},
        {QStringLiteral("journal-commands"),
         QStringLiteral("the invoice list's sum row, deleting 1,000 documents, 200 invoices printed"),
         journalBefehleBench},
    });

} // namespace
