// Conversions through the real journal, its conversion dialog and the editor that completes the
// new document, in both program types: every converted row keeps the source row it came from, so
// "Mengen abziehen" takes each row off its own source row (a note holding one article in two
// places, two notes combined into one invoice), a movement passed on counts at its source row's
// moment (a stock-taking between note and invoice), a deleted invoice gives its notes back what
// it took, and a note another workstation converted meanwhile is not converted again. Throughout,
// every delivered quantity leaves the stock once and stands in exactly one open or invoiced
// document.
#include "editoreingabe.h"
#include "wiegungsanlage.h"

#include "support/anderswo.h"

#include <QRandomGenerator>

#include "report/reporttest.h"

#include "common/file.h"
#include "platform/report/reportdialogs.h"
#include "reports/reporthost.h"

#include "common/documentconversion.h"
#include "common/recordnotice.h"
#include "common/voucherstore.h"
#include "documents/vorgaengekonv.h"
#include "ui/windownames.h"
#include "stock/bestand.h"
#include "stock/figure/artikelbestand.h"

namespace {

const QString Konv = QStringLiteral("VorgängeKonv");

struct Zeile
{
    qint64 artikel;
    int menge;
    qint64 lagerstelle;
    // Entered by this count (its value follows it); 0: entered by the quantity.
    int anzahl = 0;
};

QString programm(int typ)
{
    return typ == 7 ? QStringLiteral("biogas") : QStringLiteral("merchandise");
}

QString rechnungen(int typ)
{
    return typ == 7 ? QStringLiteral("Rechnungen") : QStringLiteral("Zielrechnungen");
}

// A table over both program types and one choice of yes or no, named `nein` and `ja`.
void typenUnd(const char *spalte, const char *nein, const char *ja)
{
    QTest::addColumn<int>("programmtyp");
    QTest::addColumn<bool>(spalte);
    for (const int typ : {7, 3})
        for (const bool wahl : {false, true})
            QTest::addRow("%s, %s", qPrintable(programm(typ)), wahl ? ja : nein) << typ << wahl;
}

} // namespace

class tst_umwandlungsketten : public QObject
{
    Q_OBJECT

    std::unique_ptr<Wiegungsanlage> a;
    qint64 halle = 0, zweiter = 0;

    void schalter(int rechnung, int lieferschein)
    {
        a->exec("update Einstellungen set LagerbewegungVerkaufRechnung = ?, LagerbewegungVerkaufLieferschein = ?, "
                "LagerbewegungZukaufRechnung = ?, LagerbewegungZukaufLieferschein = ?",
                {rechnung, lieferschein, rechnung, lieferschein});
    }
    // The stock of an article (of one place) at the end of a day, of every day by default.
    Currency bestand(qint64 artikel, qint64 lagerstelle = 0, const QString &stichtag = QStringLiteral("99991231")) const
    {
        std::optional<Lagerbestand::Stand> s;
        const QList<qint64> plaetze = lagerstelle ? QList<qint64>{lagerstelle} : QList<qint64>{};
        if (const DbError e = Lagerbestand::ArtikelBestand(PlantDb::plantDatabase(), artikel, stichtag, plaetze, s))
            qFatal("stock: %s", qPrintable(e.text));
        return s ? s->menge : Currency();
    }
    // A document as the editor stores a new one of its kind: its kind's stock mark, today's date.
    qint64 beleg(int art, double nummer, const QList<Zeile> &zeilen)
    {
        PositionArray p;
        p.neu(g().StdLNrEinheiten);
        for (int i = 1; i <= zeilen.size(); ++i) {
            if (i > 1)
                p.add(g().StdLNrEinheiten);
            Belegposition &z = p[i];
            z.position = i;
            z.artikel = zeilen[i - 1].artikel;
            z.ustsatz = g().StdLNrSteuersaetze;
            z.lagerstelle = zeilen[i - 1].lagerstelle;
            z.mengeist = Currency::fromInt(zeilen[i - 1].menge);
            z.anzahl = Currency::fromInt(zeilen[i - 1].anzahl);
            z.preis = Currency::fromInt(5);
            z.wert = (zeilen[i - 1].anzahl ? z.anzahl : z.mengeist) * z.preis;
            z.anzahleingabe = zeilen[i - 1].anzahl ? 1 : 0;
            z.preiseingabe = 1;
        }
        DocumentStore::SaveRequest r = a->kopf(art, nummer, 2);
        r.head.Kunde = a->adressen[0];
        r.head.Datum1 = Clock::today().toString(QStringLiteral("yyyyMMdd"));
        r.head.FormularName = {QStringLiteral("Vorgänge_Lieferscheine_Formular"), QStringLiteral(" "),
                               QStringLiteral(" ")};
        std::optional<int> mark;
        DocumentStore::stockMarkPreset(PlantDb::plantDatabase(), art, &mark);
        r.head.Lagerbewegung = mark.value_or(0);
        return Anlage::speichern(r, p);
    }
    // A stock-taking of the article's whole quantity in the main store, saved now.
    void zaehlen(qint64 artikel, int menge, double nummer = 1)
    {
        PositionArray p;
        p.neu(g().StdLNrEinheiten);
        p.setCount(1);
        p[1].position = 1;
        p[1].artikel = artikel;
        p[1].mengeist = Currency::fromInt(menge);
        p[1].lagerstelle = g().StdLNrLagerstellen;
        VoucherStore::SaveRequest r;
        r.switches = bestand::schalterwerte();
        r.head.art = r.switches.art;
        r.head.nummer = nummer;
        r.head.datum1 = Clock::today().toString(QStringLiteral("yyyyMMdd"));
        r.head.preisliste = g().StdLNrPreislisten;
        QCOMPARE(VoucherStore::save(PlantDb::plantDatabase(), r, p).outcome, VoucherStore::SaveResult::Outcome::Saved);
    }
    static void zeile(vorgaenge *j, qint64 schluessel, Qt::KeyboardModifiers mit = {})
    {
        journalZeile(j, schluessel, mit);
    }
    // The conversion dialog opened from the journal, as the user chooses "konvertieren".
    VorgaengeKonv *dialog(vorgaenge *j)
    {
        j->cboRechnung->setCurrentIndex(0);
        emit j->cboRechnung->activated(0);
        QCoreApplication::processEvents();
        return qobject_cast<VorgaengeKonv *>(WindowFactory::find(Konv));
    }
    // The journal's current document (with the rows selected) converted into `ziel`, the boxes
    // set as given; the new document's key.
    qint64 konvertieren(vorgaenge *j, int ziel, bool abziehen, bool verarbeitet = true)
    {
        VorgaengeKonv *d = dialog(j);
        if (!d)
            return 0;
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(ziel));
        d->chkabziehen->setChecked(abziehen);
        d->chkVerarbeitet->setChecked(verarbeitet);
        const qint64 vorher = a->id("select coalesce(max(Lnummer), 0) from \"Vorgänge\"");
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        return a->id("select coalesce(max(Lnummer), 0) from \"Vorgänge\" where Lnummer > ? and Art = ?",
                     {vorher, ziel});
    }
    // The editor that completes the new document: the journal opened it, or the user opens it
    // with "Ändern"; a quantity typed into its first row, then OK or "Abbrechen".
    void fertigstellen(int ziel, qint64 neu, const QString &menge, bool abbrechen)
    {
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        if (!w || !w->isVisible() || w->schluessel() != neu)
            w = a->oeffnen(ziel, JournalLink::Aendern, neu);
        QVERIFY(w);
        QCOMPARE(w->schluessel(), neu);
        if (!menge.isEmpty())
            WindowFixture::tippen(w->txtmenge[0], menge, nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(abbrechen ? w->cmdabbrechen : w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
    }
    Currency summe(const QString &sql, const QVariantList &werte) const
    {
        return Currency::fromSql(a->wert(sql, werte));
    }
    // The same over several invoices and documents further down the chain.
    void einmalAlle(const QList<qint64> &scheine, const QList<qint64> &rechnungen, int geliefert)
    {
        Currency offen, bewegung;
        for (const qint64 s : scheine)
            if (a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {s}).toInt() == 1)
                offen += summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {s});
        for (const qint64 r : rechnungen)
            offen += summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {r});
        QVERIFY2(offen == Currency::fromInt(geliefert),
                 qPrintable(offen.toString(4) + u' ' +
                            Anderswo::zeilen("select Vorgang, mengeist, Lagerbewegung from Bewegungen").join(u',')));
        QCOMPARE(bestand(a->mais), Currency::fromInt(-geliefert));
    }
    // The stored document saved again without a change, as the user does it: "Ändern" and OK, or
    // the editor's print (to a PDF file), which saves first.
    void nochmalGespeichert(int art, qint64 beleg, bool drucken)
    {
        vorgaenge1 *w = a->oeffnen(art, JournalLink::Aendern, beleg);
        QVERIFY(w);
        QCOMPARE(w->schluessel(), beleg);
        if (drucken) {
            w->cmdLL->setProperty("Tag", QStringLiteral("5"));
            QTest::mouseClick(w->cmdLL, Qt::LeftButton);
        } else {
            WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        }
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
        if (drucken)
            QCOMPARE(QDir(File::inProgramFolder(File::Exporte)).entryList(QDir::Files).size(), 1);
        QDir(File::inProgramFolder(File::Exporte)).removeRecursively();
    }
    // The journal's delete of `beleg` in the node `knoten`, answered Yes; `abgelehnt` the words of
    // the message that refuses it instead.
    void loeschenImJournal(int programmtyp, const QString &knoten, qint64 beleg, const QString &abgelehnt = {})
    {
        vorgaenge *j = a->journal(programmtyp, knoten);
        zeile(j, beleg);
        if (abgelehnt.isEmpty())
            a->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich löschen?"));
        else
            a->env.dialogs().expectMessage(Dialogs::Answer::Ok, abgelehnt);
        QTest::mouseClick(j->cmdloeschen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(a->id("select count(*) from \"Vorgänge\" where Lnummer = ?", {beleg}), abgelehnt.isEmpty() ? 0 : 1);
    }
    // The delivery notes chosen one after another in their journal (each after the first with
    // Ctrl: the last is the current one) converted into an invoice, completed in its editor by OK
    // with `getippt` typed in its first row; the invoice's key, 0 where that failed.
    qint64 rechnungAus(int programmtyp, const QList<qint64> &scheine, bool abziehen, bool verarbeitet = true,
                       const QString &getippt = {})
    {
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        for (int i = 0; i < scheine.size(); ++i)
            zeile(j, scheine[i], i ? Qt::ControlModifier : Qt::NoModifier);
        const qint64 re = konvertieren(j, 7, abziehen, verarbeitet);
        if (re == 0)
            return 0;
        fertigstellen(7, re, getippt, false);
        return QTest::currentTestFailed() ? 0 : re;
    }
    // "Stornieren" of the invoice `re` chosen in the journal's node `knoten`, its editor left by
    // OK; the credit note's key.
    qint64 stornierenImJournal(int programmtyp, const QString &knoten, qint64 re)
    {
        vorgaenge *j = a->journal(programmtyp, knoten);
        zeile(j, re);
        j->cboAendern->setCurrentIndex(1);
        emit j->cboAendern->activated(1);
        QCoreApplication::processEvents();
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        if (!w || w->aktion() != int(JournalLink::Stornieren))
            return 0;
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        if (a->env.dialogs().pending() != 0)
            return 0;
        return a->id("select coalesce(max(Lnummer), 0) from \"Vorgänge\" where StornoZu = ?", {re});
    }
    // The editor of `beleg` with the first row's quantity typed, then OK.
    void mengeGeaendert(int art, qint64 beleg, const QString &menge, int zeile = 0)
    {
        vorgaenge1 *w = a->oeffnen(art, JournalLink::Aendern, beleg);
        QVERIFY(w);
        WindowFixture::tippen(w->txtmenge[zeile], menge, nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
    }
    Currency menge(qint64 beleg) const
    {
        return summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {beleg});
    }
    int aktiv(qint64 beleg) const
    {
        return a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {beleg}).toInt();
    }

    // Each delivered quantity is in exactly one open document or in an invoice, and leaves the
    // stock once (when a switch of its side is set).
    void einmal(const QList<qint64> &scheine, qint64 rechnung, int geliefert, bool bewegt)
    {
        Currency offen;
        for (const qint64 s : scheine)
            if (a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {s}).toInt() == 1)
                offen += summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {s});
        QCOMPARE(offen + summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {rechnung}),
                 Currency::fromInt(geliefert));
        Currency bewegung;
        QList<qint64> belege = scheine;
        belege << rechnung;
        for (const qint64 v : std::as_const(belege))
            bewegung +=
                summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ? and Lagerbewegung = 1", {v});
        QVERIFY2(bewegung == (bewegt ? Currency::fromInt(geliefert) : Currency()),
                 qPrintable(bewegung.toString(4) + u' ' +
                            Anderswo::zeilen("select Vorgang, mengeist, Lagerbewegung from Bewegungen").join(u',')));
    }

private slots:
    void init()
    {
        a = std::make_unique<Wiegungsanlage>();
        vorgaengeKonvRegistrieren();
        g().MeldungTitel2 = QStringLiteral("Titel2");
        g().FilterArtikel = 0;
        // The shipped forms in place of the fixture's empty ones, printed to PDF files.
        for (const QString &f : QDir(File::inProgramFolder(File::Reporte)).entryList({"Vorgänge_*.lst"}))
            QFile::remove(QDir(File::inProgramFolder(File::Reporte)).filePath(f));
        g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        g().Auswertungspfad.clear();
        g().Druckername.clear();
        ReportHost::reset();
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), a->env.tempPath("drucker")));
        QDir(File::inProgramFolder(File::Exporte)).removeRecursively();
        a->exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (5, 'Halle', 1)");
        halle = a->id("select Lnummer from Lagerstellen where nummer = 5");
        zweiter = a->id("select min(Lnummer) from Artikel where Lnummer <> ? and aktiv = 1", {a->mais});
    }
    void cleanup()
    {
        const int offen = a->env.dialogs().pending();
        WindowFactory::close(Konv);
        Report::PrinterCatalog::install(nullptr);
        a.reset();
        QCOMPARE(offen, 0);
    }

    // A delivery note holding one article in two rows (10 in the main store, 5 in the Halle)
    // converted whole into an invoice with "Mengen abziehen" and "verarbeitet": each row takes
    // its own note row, so the stock moves by 15 (10 and 5 as delivered), the note is empty and
    // processed; 4 typed into the first row leave 6 of it on the note, which stays open. The
    // invoice's rows are of its own kind and its head prints on the invoice's form, whether the
    // editor is left by OK or by "Abbrechen".
    void zeilenweise_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("rechnungSchalter");
        QTest::addColumn<int>("lieferscheinSchalter");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<bool>("abbrechen");
        for (const int typ : {7, 3})
            for (const auto &[r, l] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{0, 0}})
                for (const auto &[getippt, abbrechen] :
                     {std::pair{QString(), false}, std::pair{QStringLiteral("4"), false}, std::pair{QString(), true}})
                    QTest::addRow("%s, switches %d%d, %s", qPrintable(programm(typ)), r, l,
                                  abbrechen           ? "cancelled"
                                  : getippt.isEmpty() ? "OK"
                                                      : "4 typed")
                        << typ << r << l << getippt << abbrechen;
    }
    void zeilenweise()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, rechnungSchalter);
        QFETCH(int, lieferscheinSchalter);
        QFETCH(QString, getippt);
        QFETCH(bool, abbrechen);
        schalter(rechnungSchalter, lieferscheinSchalter);
        const bool bewegt = rechnungSchalter || lieferscheinSchalter;
        const qint64 haupt = g().StdLNrLagerstellen;
        const qint64 ls = beleg(4, 69, {{a->mais, 10, haupt}, {a->mais, 5, halle}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const qint64 re = konvertieren(j, 7, true);
        QVERIFY(re > 0);
        fertigstellen(7, re, getippt, abbrechen);
        if (QTest::currentTestFailed())
            return;

        const int erster = getippt.isEmpty() ? 10 : getippt.toInt();
        QCOMPARE(bestand(a->mais), bewegt ? Currency::fromInt(-15) : Currency());
        QCOMPARE(bestand(a->mais, haupt), bewegt ? Currency::fromInt(-10) : Currency());
        QCOMPARE(bestand(a->mais, halle), bewegt ? Currency::fromInt(-5) : Currency());
        QCOMPARE(
            Anderswo::zeilen("select mengeist / 10000 from Bewegungen where Vorgang = ? order by laufnummer", {ls}),
            (QStringList{QString::number(10 - erster), QStringLiteral("0")}));
        QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {ls}).toInt(), erster == 10 ? 0 : 1);
        einmal({ls}, re, 15, bewegt);
        QCOMPARE(Anderswo::zeilen("select Belegeart || '/' || laufnummer from Bewegungen where Vorgang = ? order by "
                                  "laufnummer",
                                  {re}),
                 (QStringList{"7/1", "7/2"}));
        QCOMPARE(a->wert("select FormularName1 from \"Vorgänge\" where Lnummer = ?", {re}).toString(),
                 vorgaenge1::standardFormular(PlantDb::plantDatabase(), 7, a->adressen[0]));
        // The note's head holds what is left of it.
        QCOMPARE(summe("select Nettosumme from \"Vorgänge\" where Lnummer = ?", {ls}).toString(2),
                 Currency::fromInt(5 * (10 - erster)).toString(2));
    }

    // Workstation 1 opens the conversion dialog on a delivery note and ticks "Mengen abziehen";
    // workstation 2 changes the note meanwhile, on its own connection to the plant file, while
    // workstation 1 works in the journal. Back in the dialog, it still holds what the user ticked
    // and what it read as it opened: its OK is refused with the other-workstation message and
    // writes nothing. The second OK, after the message, converts the note as it stands now.
    void dialogBehaelt_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<QString>("aenderung");
        for (const int typ : {7, 3}) {
            QTest::addRow("%s, a row changed", qPrintable(programm(typ)))
                << typ << "update Bewegungen set mengeist = 80000, Anzahl = 80000 where Vorgang = ?";
            QTest::addRow("%s, the head changed", qPrintable(programm(typ)))
                << typ << "update \"Vorgänge\" set info = 'anderswo' where Lnummer = ?";
        }
    }
    void dialogBehaelt()
    {
        QFETCH(int, programmtyp);
        QFETCH(QString, aenderung);
        schalter(1, 0);
        const qint64 ls = beleg(4, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        VorgaengeKonv *d = dialog(j);
        QVERIFY(d);
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(7));
        d->chkabziehen->setChecked(true);
        d->chkVerarbeitet->setChecked(false);
        WindowFactory::open(WindowName::Journal);
        QCoreApplication::processEvents();
        Anderswo::ausfuehren({aenderung}, {ls});
        WindowFactory::open(Konv);
        QCoreApplication::processEvents();
        QCOMPARE(WindowFactory::find(Konv), d);
        QVERIFY(d->chkabziehen->isChecked());
        QVERIFY(!d->chkVerarbeitet->isChecked());
        QCOMPARE(d->cboBelegeart->currentData().toInt(), 7);
        const QStringList vorher = Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                                   Anderswo::zeilen("select * from Bewegungen order by Lnummer");
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, Anderswo::Geaendert);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                     Anderswo::zeilen("select * from Bewegungen order by Lnummer"),
                 vorher);
        QCOMPARE(WindowFactory::find(Konv), d);
        QVERIFY(d->chkabziehen->isChecked());
        // Told, the user converts the note as it stands now.
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        const qint64 re = a->id("select coalesce(max(Lnummer), 0) from \"Vorgänge\" where Art = 7");
        QVERIFY(re > ls);
        const int geliefert = aenderung.contains(QStringLiteral("mengeist")) ? 8 : 10;
        fertigstellen(7, re, QString(), false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bestand(a->mais), Currency::fromInt(-geliefert));
        einmal({ls}, re, geliefert, true);
    }

    // In the English interface the dialog offers its kinds in English, and the conversion goes as
    // in German: the journal goes to the new document's kind and stands on it, and the editor
    // opens it for completion under the kind's caption; in both program types, on both sides.
    void englisch_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("quelle");
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<QString>("angeboten");
        QTest::addColumn<QString>("titel");
        for (const int typ : {7, 3}) {
            QTest::addRow("%s, note into invoice", qPrintable(programm(typ)))
                << typ << 4 << "Lieferscheine" << 7 << "Invoice" << "Rechnung fertigstellen";
            QTest::addRow("%s, order into note", qPrintable(programm(typ)))
                << typ << 3 << "Bestellungen" << 4 << "Delivery note"
                << "Lieferschein fertigstellen, Mengen beim zugrundeliegenden Beleg abziehen";
            QTest::addRow("%s, incoming note into incoming invoice", qPrintable(programm(typ)))
                << typ << 14 << "Eingangslieferscheine" << 17 << "Incoming invoice" << "Eingangsrechnung fertigstellen";
        }
    }
    void englisch()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, quelle);
        QFETCH(QString, knoten);
        QFETCH(int, ziel);
        QFETCH(QString, angeboten);
        QFETCH(QString, titel);
        g().SpracheNr = 2;
        const qint64 q = beleg(quelle, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, knoten);
        zeile(j, q);
        VorgaengeKonv *d = dialog(j);
        QVERIFY(d);
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(ziel));
        QCOMPARE(d->cboBelegeart->currentText(), angeboten);
        const bool abziehen = titel.contains(QStringLiteral("abziehen"));
        d->chkabziehen->setChecked(abziehen);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        const qint64 neu = a->id("select max(Lnummer) from \"Vorgänge\" where Art = ?", {ziel});
        QVERIFY(neu > q);
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        QCOMPARE(g().JournalArt, ziel);
        QCOMPARE(j->datvorgaenge->field(QStringLiteral("Lnummer")).toLongLong(), neu);
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->schluessel(), neu);
        QCOMPARE(w->aktion(), int(JournalLink::Aendern));
        QCOMPARE(w->windowTitle(), titel);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {q}).toInt(), 0);
    }

    // A stock-taking saved between a delivery note and its invoice counted the note's goods: the
    // invoice that takes them off the note moves them at the note's moment, so the stock stays
    // what was counted; 12 typed where 10 were taken move the 2 beyond at the invoice's moment;
    // on the purchase side the same.
    void stichtag_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<bool>("einkauf");
        QTest::addColumn<QString>("getippt");
        for (const int typ : {7, 3})
            for (const bool einkauf : {false, true})
                for (const QString &getippt : {QString(), QStringLiteral("4"), QStringLiteral("12")})
                    QTest::addRow("%s, %s, %s", qPrintable(programm(typ)), einkauf ? "purchase" : "sales",
                                  getippt.isEmpty() ? "whole" : qPrintable(getippt + QStringLiteral(" typed")))
                        << typ << einkauf << getippt;
    }
    void stichtag()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, einkauf);
        QFETCH(QString, getippt);
        schalter(1, 0);
        Clock::set(QDateTime(QDate(2024, 6, 3), QTime(8, 0)));
        const qint64 ls = beleg(einkauf ? 14 : 4, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        Clock::set(QDateTime(QDate(2024, 6, 4), QTime(9, 0)));
        const int gezaehlt = einkauf ? 10 : 90;
        zaehlen(a->mais, gezaehlt);
        Clock::set(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        vorgaenge *j = a->journal(programmtyp,
                                  einkauf ? QStringLiteral("Eingangslieferscheine") : QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const int ziel = einkauf ? 17 : 7;
        const qint64 re = konvertieren(j, ziel, true);
        QVERIFY(re > 0);
        fertigstellen(ziel, re, getippt, false);
        if (QTest::currentTestFailed())
            return;
        // Only what was taken off the note moved at its moment; 2 typed beyond it move now.
        const int darueber = getippt == u"12" ? 2 : 0;
        QCOMPARE(bestand(a->mais), Currency::fromInt(gezaehlt + (einkauf ? darueber : -darueber)));
        einmal({ls}, re, 10 + darueber, true);
        // The invoice keeps its own date for everything else.
        QCOMPARE(a->wert("select min(Datum) from Bewegungen where Vorgang = ?", {re}).toString(),
                 QStringLiteral("20240605"));
    }

    // Two delivery notes of one customer (10 of the article; 3 of it and 5 of another) combined
    // into one invoice with "Mengen abziehen": both notes are taken off row by row and marked
    // processed, the invoice's rows are numbered on; the stock moves by what was delivered.
    void zusammengefasst_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("rechnungSchalter");
        for (const int typ : {7, 3})
            for (const int r : {1, 0})
                QTest::addRow("%s, %s", qPrintable(programm(typ)), r ? "invoice switch" : "no switch") << typ << r;
    }
    void zusammengefasst()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, rechnungSchalter);
        schalter(rechnungSchalter, 0);
        const qint64 haupt = g().StdLNrLagerstellen;
        const Currency zweiterVorher = bestand(zweiter);
        const qint64 ls1 = beleg(4, 106, {{a->mais, 10, haupt}});
        const qint64 ls2 = beleg(4, 107, {{a->mais, 3, haupt}, {zweiter, 5, haupt}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls1);
        zeile(j, ls2, Qt::ControlModifier);
        const qint64 re = konvertieren(j, 7, true);
        QVERIFY(re > 0);
        fertigstellen(7, re, {}, false);
        if (QTest::currentTestFailed())
            return;
        const bool bewegt = rechnungSchalter == 1;
        QCOMPARE(bestand(a->mais), bewegt ? Currency::fromInt(-13) : Currency());
        QCOMPARE(bestand(zweiter) - zweiterVorher, bewegt ? Currency::fromInt(-5) : Currency());
        for (const qint64 s : {ls1, ls2}) {
            QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {s}).toInt(), 0);
            QCOMPARE(summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {s}), Currency());
        }
        QCOMPARE(Anderswo::zeilen("select laufnummer from Bewegungen where Vorgang = ? order by laufnummer", {re}),
                 (QStringList{"1", "2", "3"}));
        einmal({ls1, ls2}, re, 18, bewegt);
    }

    // A converted invoice deleted in the journal: its note gets back what the invoice took (and
    // moves it again) and is open again, to be invoiced anew; the question says so.
    void loeschen_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<bool>("abziehen");
        QTest::addColumn<QString>("rechnungen");
        for (const int typ : {7, 3})
            for (const bool abziehen : {true, false})
                QTest::addRow("%s, %s", qPrintable(programm(typ)), abziehen ? "subtracted" : "kept")
                    << typ << abziehen << (typ == 7 ? QStringLiteral("Rechnungen") : QStringLiteral("Zielrechnungen"));
    }
    void loeschen()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, abziehen);
        QFETCH(QString, rechnungen);
        schalter(1, 0);
        const qint64 ls = beleg(4, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const qint64 re = konvertieren(j, 7, abziehen);
        QVERIFY(re > 0);
        fertigstellen(7, re, {}, false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {ls}).toInt(), 0);
        QCOMPARE(bestand(a->mais), Currency::fromInt(-10));

        j = a->journal(programmtyp, rechnungen);
        zeile(j, re);
        a->env.dialogs().expectMessage(
            Dialogs::Answer::Yes, QStringLiteral("wirklich löschen?\n\nWas aus diesen Belegen übernommen wurde, geht "
                                                 "an sie zurück; sie sind wieder offen:\nLieferschein 69 vom "
                                                 "03.06.2024"));
        QTest::mouseClick(j->cmdloeschen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(a->id("select count(*) from \"Vorgänge\" where Lnummer = ?", {re}), 0);
        QCOMPARE(a->wert("select Aktiv from \"Vorgänge\" where Lnummer = ?", {ls}).toInt(), 1);
        QCOMPARE(summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {ls}),
                 Currency::fromInt(10));
        QCOMPARE(summe("select Nettosumme from \"Vorgänge\" where Lnummer = ?", {ls}), Currency::fromInt(50));
        QCOMPARE(bestand(a->mais), Currency::fromInt(-10));
    }

    // An offer converted into a delivery note with "Mengen abziehen": the offer moved nothing, so
    // the note's rows move the goods by the editor's stock box, which starts as the kind's preset
    // and which the user may clear.
    void lagerbewegungImEditor_data() { typenUnd("abwaehlen", "box kept", "box cleared"); }
    void lagerbewegungImEditor()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, abwaehlen);
        schalter(1, 0);
        const qint64 angebot = beleg(1, 16, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Angebote"));
        zeile(j, angebot);
        const qint64 ls = konvertieren(j, 4, true);
        QVERIFY(ls > 0);
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        if (!w || !w->isVisible() || w->schluessel() != ls)
            w = a->oeffnen(4, JournalLink::Aendern, ls);
        QVERIFY(w->chkRe->isChecked());
        if (abwaehlen)
            QTest::mouseClick(w->chkRe, Qt::LeftButton, {}, QPoint(4, w->chkRe->height() / 2));
        QCOMPARE(w->chkRe->isChecked(), !abwaehlen);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(bestand(a->mais), abwaehlen ? Currency() : Currency::fromInt(-10));
        QCOMPARE(summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ?", {angebot}), Currency());
    }

    // Workstation 1 opens the conversion dialog on a delivery note; workstation 2 converts the
    // same note meanwhile, on its own connection to the plant file: workstation 1's OK is
    // refused with the other-workstation message, and the note is invoiced once.
    void zweiterArbeitsplatz_data()
    {
        QTest::addColumn<bool>("abziehen");
        QTest::newRow("subtracted there") << true;
        QTest::newRow("marked there") << false;
    }
    void zweiterArbeitsplatz()
    {
        QFETCH(bool, abziehen);
        schalter(1, 0);
        const qint64 ls = beleg(4, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(7, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        VorgaengeKonv *d = dialog(j);
        QVERIFY(d);
        {
            const QString name = QStringLiteral("arbeitsplatz2");
            QVERIFY(!Db::openExisting(PlantDb::pfad(), name));
            // The other workstation's program announces its conversion there, not in this one.
            const QSignalBlocker anderswo(&RecordNotice::instance());
            DocumentStore::ConvertRequest r;
            r.zielArt = 7;
            r.sources = {ls};
            r.subtract = abziehen;
            r.processed = true;
            r.today = QStringLiteral("20240603");
            QVERIFY(DocumentStore::convert(Db::connection(name), r).ok());
            Db::close(name);
        }
        const QStringList vorher = Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                                   Anderswo::zeilen("select * from Bewegungen order by Lnummer");
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(7));
        d->chkabziehen->setChecked(true);
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, Anderswo::Geaendert);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                     Anderswo::zeilen("select * from Bewegungen order by Lnummer"),
                 vorher);
        QCOMPARE(a->id("select count(*) from \"Vorgänge\" where Art = 7 and Kunde = ?", {a->adressen[0]}), 1);
        QVERIFY(Anderswo::protokolliert(QStringLiteral("VorgängeKonv")));
    }

    // A delivery note invoiced in part (4 of 10, "Mengen abziehen") or whole (without it), then
    // saved again unchanged, by OK or by its print: its rows keep who they are, so deleting the
    // invoice gives the note back what it took and opens it again, and a changed invoice row
    // takes off the note exactly the difference; every delivered piece stays in one open or
    // invoiced document and leaves the stock once.
    void nochmalGespeichert_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<bool>("abziehen");
        QTest::addColumn<bool>("drucken");
        QTest::addColumn<bool>("loeschen");
        for (const int typ : {7, 3})
            for (const bool abziehen : {true, false})
                for (const bool drucken : {false, true})
                    for (const bool loeschen : {true, false})
                        QTest::addRow("%s, %s, %s, %s", qPrintable(programm(typ)), abziehen ? "4 taken" : "whole kept",
                                      drucken ? "printed" : "OK", loeschen ? "invoice deleted" : "invoice row changed")
                            << typ << abziehen << drucken << loeschen;
    }
    void nochmalGespeichert()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, abziehen);
        QFETCH(bool, drucken);
        QFETCH(bool, loeschen);
        schalter(1, 1);
        const qint64 ls = beleg(4, 69, {{a->mais, 10, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const qint64 re = konvertieren(j, 7, abziehen);
        QVERIFY(re > 0);
        fertigstellen(7, re, abziehen ? QStringLiteral("4") : QString(), false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(menge(ls), Currency::fromInt(abziehen ? 6 : 10));
        QCOMPARE(aktiv(ls), abziehen ? 1 : 0);
        einmalAlle({ls}, {re}, 10);

        nochmalGespeichert(4, ls, drucken);
        nochmalGespeichert(7, re, drucken);
        if (QTest::currentTestFailed())
            return;
        einmalAlle({ls}, {re}, 10);
        if (loeschen) {
            loeschenImJournal(programmtyp, rechnungen(programmtyp), re);
            QCOMPARE(menge(ls), Currency::fromInt(10));
            QCOMPARE(aktiv(ls), 1);
            einmalAlle({ls}, {}, 10);
        } else if (abziehen) {
            mengeGeaendert(7, re, QStringLiteral("3"));
            QCOMPARE(menge(re), Currency::fromInt(3));
            QCOMPARE(menge(ls), Currency::fromInt(7));
            einmalAlle({ls}, {re}, 10);
        }
    }

    // The rest of a note invoiced in part is invoiced with the dialog's default ticks
    // ("verarbeitet" on, "Mengen abziehen" off): the note is processed, nothing is invoiced twice;
    // an order delivered in two notes the same way is processed with nothing left to deliver.
    void restMitVorgaben_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("nach");
        for (const int typ : {7, 3})
            for (const auto &[von, nach] : {std::pair{4, 7}, std::pair{3, 4}})
                QTest::addRow("%s, %s", qPrintable(programm(typ)), von == 4 ? "note to invoices" : "order to notes")
                    << typ << von << nach;
    }
    void restMitVorgaben()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, von);
        QFETCH(int, nach);
        schalter(1, 1);
        const qint64 quelle = beleg(von, 70, {{a->mais, 10, g().StdLNrLagerstellen}});
        const QString knoten = von == 4 ? QStringLiteral("Lieferscheine") : QStringLiteral("Bestellungen");
        vorgaenge *j = a->journal(programmtyp, knoten);
        zeile(j, quelle);
        const qint64 erste = konvertieren(j, nach, true);
        QVERIFY(erste > 0);
        fertigstellen(nach, erste, QStringLiteral("4"), false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(aktiv(quelle), 1);
        j = a->journal(programmtyp, knoten);
        zeile(j, quelle);
        const qint64 zweite = konvertieren(j, nach, false, true);
        QVERIFY(zweite > 0);
        fertigstellen(nach, zweite, {}, false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(menge(zweite), Currency::fromInt(6));
        QCOMPARE(aktiv(quelle), 0);
        if (nach == 7)
            einmalAlle({quelle}, {erste, zweite}, 10);
        else
            QCOMPARE(menge(erste) + menge(zweite) + (aktiv(quelle) ? menge(quelle) : Currency()),
                     Currency::fromInt(10));
    }

    // offer 10 -> order 8 -> note 5 -> invoice 4, each taken with "Mengen abziehen": the middle
    // of the chain is not deleted (the journal names the later document); taken apart from its
    // end, each document gives its source back what it took.
    void ketteVonHinten_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::newRow("biogas") << 7;
        QTest::newRow("merchandise") << 3;
    }
    void ketteVonHinten()
    {
        QFETCH(int, programmtyp);
        schalter(1, 1);
        const qint64 angebot = beleg(1, 71, {{a->mais, 10, g().StdLNrLagerstellen}});
        struct Schritt
        {
            QString knoten;
            int ziel;
            QString menge;
        };
        const QList<Schritt> schritte{{QStringLiteral("Angebote"), 3, QStringLiteral("8")},
                                      {QStringLiteral("Bestellungen"), 4, QStringLiteral("5")},
                                      {QStringLiteral("Lieferscheine"), 7, QStringLiteral("4")}};
        QList<qint64> kette{angebot};
        for (const Schritt &s : schritte) {
            vorgaenge *j = a->journal(programmtyp, s.knoten);
            zeile(j, kette.last());
            const qint64 neu = konvertieren(j, s.ziel, true);
            QVERIFY(neu > 0);
            fertigstellen(s.ziel, neu, s.menge, false);
            if (QTest::currentTestFailed())
                return;
            kette << neu;
        }
        const auto mengen = [&] {
            QList<int> m;
            for (const qint64 k : std::as_const(kette))
                m << int(menge(k).toDouble());
            return m;
        };
        QCOMPARE(mengen(), (QList<int>{2, 3, 1, 4}));
        QCOMPARE(bestand(a->mais), Currency::fromInt(-5));
        const QString rechnung = QStringLiteral("aus ihm spätere Belege erstellt wurden. Löschen Sie zuerst diese "
                                                "Belege:\nRechnung ");
        loeschenImJournal(programmtyp, QStringLiteral("Lieferscheine"), kette[2], rechnung);
        loeschenImJournal(programmtyp, QStringLiteral("Angebote"), kette[0], QStringLiteral("Bestellung "));
        QCOMPARE(mengen(), (QList<int>{2, 3, 1, 4}));
        QCOMPARE(bestand(a->mais), Currency::fromInt(-5));
        loeschenImJournal(programmtyp, rechnungen(programmtyp), kette[3]);
        kette.removeLast();
        QCOMPARE(mengen(), (QList<int>{2, 3, 5}));
        QCOMPARE(bestand(a->mais), Currency::fromInt(-5));
        loeschenImJournal(programmtyp, QStringLiteral("Lieferscheine"), kette[2]);
        kette.removeLast();
        QCOMPARE(mengen(), (QList<int>{2, 8}));
        QCOMPARE(bestand(a->mais), Currency());
    }

    // "Stornieren" of an invoice converted from a delivery note: the goods left with the note and
    // stay out whether or not "Mengen abziehen" passed their movement to the invoice; the note
    // holds them again and is open. The invoice is not deleted while its credit note stands; the
    // credit note deleted first, the invoice then gives the note back what it took.
    void gutschrift_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<bool>("abziehen");
        QTest::addColumn<bool>("einkauf");
        for (const int typ : {7, 3})
            for (const bool abziehen : {true, false})
                for (const bool einkauf : {false, true})
                    QTest::addRow("%s, %s, %s", qPrintable(programm(typ)), abziehen ? "taken" : "kept",
                                  einkauf ? "purchase" : "sales")
                        << typ << abziehen << einkauf;
    }
    void gutschrift()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, abziehen);
        QFETCH(bool, einkauf);
        schalter(1, 1);
        const int vz = einkauf ? 1 : -1;
        const qint64 ls = beleg(einkauf ? 14 : 4, 72, {{a->mais, 10, g().StdLNrLagerstellen}});
        const QString knoten = einkauf ? QStringLiteral("Eingangslieferscheine") : QStringLiteral("Lieferscheine");
        const QString reKnoten = einkauf ? (programmtyp == 7 ? QStringLiteral("Eingangsrechnungen")
                                                             : QStringLiteral("Ziel-Eingangsrechnungen"))
                                         : rechnungen(programmtyp);
        const int ziel = einkauf ? 17 : 7;
        vorgaenge *j = a->journal(programmtyp, knoten);
        zeile(j, ls);
        const qint64 re = konvertieren(j, ziel, abziehen);
        QVERIFY(re > 0);
        fertigstellen(ziel, re, {}, false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bestand(a->mais), Currency::fromInt(10 * vz));

        const qint64 gs = stornierenImJournal(programmtyp, reKnoten, re);
        QVERIFY(gs > 0);
        // The goods left with the note and stay out; the note holds them again, open.
        QCOMPARE(bestand(a->mais), Currency::fromInt(10 * vz));
        QCOMPARE(menge(ls), Currency::fromInt(10));
        QCOMPARE(aktiv(ls), 1);
        // Saved again, the credit note keeps what it moves.
        nochmalGespeichert(ziel, gs, false);
        QCOMPARE(bestand(a->mais), Currency::fromInt(10 * vz));

        loeschenImJournal(programmtyp, reKnoten, re, QStringLiteral("Löschen Sie zuerst die Gutschrift:\nGutschrift "));
        loeschenImJournal(programmtyp, reKnoten, gs);
        QCOMPARE(bestand(a->mais), Currency::fromInt(10 * vz));
        loeschenImJournal(programmtyp, reKnoten, re);
        QCOMPARE(menge(ls), Currency::fromInt(10));
        QCOMPARE(aktiv(ls), 1);
        QCOMPARE(bestand(a->mais), Currency::fromInt(10 * vz));
    }

    // Sources with nothing left are not converted (the dialog says so and nothing is written);
    // a row whose quantity went on whole is not copied again.
    void nichtsUebrig_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::newRow("biogas") << 7;
        QTest::newRow("merchandise") << 3;
    }
    void nichtsUebrig()
    {
        QFETCH(int, programmtyp);
        schalter(1, 1);
        const qint64 ls = beleg(4, 73, {{a->mais, 10, g().StdLNrLagerstellen}, {zweiter, 5, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        // The whole note taken, the note left open.
        const qint64 re = konvertieren(j, 7, true, false);
        QVERIFY(re > 0);
        fertigstellen(7, re, {}, false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(menge(ls), Currency());
        QCOMPARE(aktiv(ls), 1);
        const QStringList vorher = Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                                   Anderswo::zeilen("select * from Bewegungen order by Lnummer");
        j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        VorgaengeKonv *d = dialog(j);
        QVERIFY(d);
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(7));
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("enthalten nichts mehr"));
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        WindowFactory::close(Konv);
        QCOMPARE(Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                     Anderswo::zeilen("select * from Bewegungen order by Lnummer"),
                 vorher);

        // The second row given back (the invoice's row set to 0): only it is copied again.
        vorgaenge1 *w = a->oeffnen(7, JournalLink::Aendern, re);
        WindowFixture::tippen(w->txtmenge[1], QStringLiteral("0"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(menge(ls), Currency::fromInt(5));
        j = a->journal(programmtyp, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const qint64 zweite = konvertieren(j, 7, true);
        QVERIFY(zweite > 0);
        QCOMPARE(
            Anderswo::zeilen("select artikel || ':' || (mengeist / 10000) from Bewegungen where Vorgang = ?", {zweite}),
            QStringList{QStringLiteral("%1:5").arg(zweiter)});
        WindowFactory::close(Editor);
    }

    // A note row from which the invoice still holds a quantity is not removed from the note (its
    // editor says which document holds it, and nothing is written); its quantity may change.
    void zeileGenommen()
    {
        schalter(1, 1);
        const qint64 ls = beleg(4, 75, {{a->mais, 10, g().StdLNrLagerstellen}, {zweiter, 5, g().StdLNrLagerstellen}});
        vorgaenge *j = a->journal(7, QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const qint64 re = konvertieren(j, 7, true, false);
        QVERIFY(re > 0);
        fertigstellen(7, re, QStringLiteral("4"), false);
        if (QTest::currentTestFailed())
            return;
        const QStringList vorher = Anderswo::belegZeilen(ls);
        vorgaenge1 *w = a->oeffnen(4, JournalLink::Aendern, ls);
        WindowFixture::betreten(w->txtmenge[0], WindowFixture::Eingabe::Klick);
        a->env.dialogs().expectMessage(Dialogs::Answer::Yes,
                                       QStringLiteral("Wollen Sie diese Zeile wirklich löschen?"));
        WindowFixture::betreten(w->cmdloeschen, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->positionen().PositionenAnzahl(), 1);
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                       QStringLiteral("Diese Belege haben aus ihr übernommen:\nRechnung "));
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(Anderswo::belegZeilen(ls), vorher);
        // The refused change goes with the window, as the user says.
        a->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("Der Beleg wurde geändert"));
        WindowFactory::close(Editor);
        QCOMPARE(a->env.dialogs().pending(), 0);
        // The first row keeps 6 after the invoice took 4, the second gave the invoice its 5.
        mengeGeaendert(4, ls, QStringLiteral("9"));
        QCOMPARE(menge(ls), Currency::fromInt(9));
        loeschenImJournal(7, rechnungen(7), re);
        QCOMPARE(menge(ls), Currency::fromInt(13 + 5));
    }

    // A note row typed to 0 is not copied, and a note that holds nothing but such rows is refused
    // with the reason alone (nothing written). A part typed in the invoice takes the same share
    // of the row's count and value as of its quantity (an article entered by count too), and a
    // row lowered to 0 in the invoice no longer keeps its note row in the note.
    void leereZeilen_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("anzahl");
        for (const int typ : {7, 3})
            for (const int anzahl : {0, 20})
                QTest::addRow("%s, %s", qPrintable(programm(typ)), anzahl ? "by count" : "by quantity")
                    << typ << anzahl;
    }
    void leereZeilen()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, anzahl);
        g().MeldungTitel6 = QStringLiteral("Titel6");
        schalter(1, 0);
        const qint64 haupt = g().StdLNrLagerstellen;
        const qint64 ls = beleg(4, 76, {{a->mais, 10, haupt, anzahl}, {zweiter, 5, haupt}});
        mengeGeaendert(4, ls, QStringLiteral("0"), 1);
        const qint64 re = rechnungAus(programmtyp, {ls}, true, true, QStringLiteral("4"));
        QVERIFY(re > 0);
        QCOMPARE(Anderswo::zeilen("select artikel from Bewegungen where Vorgang = ?", {re}),
                 QStringList{QString::number(a->mais)});
        // 6 of 10 pieces left on the note, with 6 tenths of its count and value.
        const QString rest = QStringLiteral("select (mengeist / 10000) || '/' || (Anzahl / 10000) || '/' || (wert / "
                                            "10000) from Bewegungen where Vorgang = ? order by laufnummer");
        QCOMPARE(Anderswo::zeilen(rest, {ls}),
                 (QStringList{QStringLiteral("6/%1/%2").arg(anzahl * 6 / 10).arg(anzahl ? anzahl * 3 : 30),
                              QStringLiteral("0/0/0")}));
        QCOMPARE(aktiv(ls), 1);
        QCOMPARE(bestand(a->mais), Currency::fromInt(-10));

        // The invoice's row lowered to 0 gives the note its whole row back and holds nothing of it.
        mengeGeaendert(7, re, QStringLiteral("0"));
        QCOMPARE(Anderswo::zeilen(rest, {ls}).first(),
                 QStringLiteral("10/%1/%2").arg(anzahl).arg(anzahl ? anzahl * 5 : 50));
        vorgaenge1 *w = a->oeffnen(4, JournalLink::Aendern, ls);
        QVERIFY(w);
        WindowFixture::betreten(w->txtmenge[0], WindowFixture::Eingabe::Klick);
        a->env.dialogs().expectMessage(Dialogs::Answer::Yes,
                                       QStringLiteral("Wollen Sie diese Zeile wirklich löschen?"));
        WindowFixture::betreten(w->cmdloeschen, WindowFixture::Eingabe::Klick);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(Anderswo::zeilen(rest, {ls}), QStringList{QStringLiteral("0/0/0")});

        // Nothing but a row of 0 left: refused, as a refusal, and nothing is written.
        const QStringList vorher = Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                                   Anderswo::zeilen("select * from Bewegungen order by Lnummer");
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("enthalten nichts mehr"));
        QCOMPARE(rechnungAus(programmtyp, {ls}, true), 0);
        QCOMPARE(a->env.dialogs().pending(), 0);
        const ScriptedDialogs::Shown &meldung = a->env.dialogs().shown().last();
        QVERIFY2(meldung.text.startsWith(QStringLiteral("Die gewählten Belege enthalten nichts mehr")),
                 qPrintable(meldung.text));
        QCOMPARE(meldung.icon, Dialogs::Icon::Exclamation);
        QCOMPARE(meldung.title, g().MeldungTitel6);
        QVERIFY(meldung.title != g().MeldungTitel2);
        WindowFactory::close(Konv);
        QCOMPARE(Anderswo::zeilen("select * from \"Vorgänge\" order by Lnummer") +
                     Anderswo::zeilen("select * from Bewegungen order by Lnummer"),
                 vorher);
    }

    // A cancelled invoice keeps what it bills while its credit note stands: a change of its rows,
    // quantities, prices or discounts is refused in its editor with a message naming the credit
    // note, and nothing is stored, also where the other workstation cancelled it while the editor
    // was open; a new head text is saved, and the editor prints it.
    void stornierteRechnung_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<bool>("anderswo");
        for (const int typ : {7, 3}) {
            for (const char *aenderung : {"Menge", "Preis", "Rabatt", "Summenrabatt", "Zeile"})
                QTest::addRow("%s, %s", qPrintable(programm(typ)), aenderung) << typ << aenderung << false;
            QTest::addRow("%s, Menge, cancelled elsewhere", qPrintable(programm(typ))) << typ << "Menge" << true;
        }
    }
    void stornierteRechnung()
    {
        QFETCH(int, programmtyp);
        QFETCH(QString, aenderung);
        QFETCH(bool, anderswo);
        schalter(1, 0);
        const qint64 ls = beleg(4, 77, {{a->mais, 10, g().StdLNrLagerstellen}, {zweiter, 5, g().StdLNrLagerstellen}});
        const qint64 re = rechnungAus(programmtyp, {ls}, true);
        QVERIFY(re > 0);
        const auto stornieren = [&](const QSqlDatabase &db) {
            PositionArray p;
            p.neu(g().StdLNrEinheiten);
            DocumentStore::SaveRequest r;
            r.aktion = 6;
            r.head = *DocumentStore::readHead(db, re);
            QVERIFY(!DocumentStore::readPositions(db, r.head, 6, p));
            r.head.nummer = DocumentStore::nextNumber(db, 7).nummer;
            r.reverses = re;
            QVERIFY(DocumentStore::save(db, r, p).ok());
        };
        if (!anderswo)
            QVERIFY(stornierenImJournal(programmtyp, rechnungen(programmtyp), re) > 0);
        vorgaenge1 *w = a->oeffnen(7, JournalLink::Aendern, re);
        QVERIFY(w);
        if (anderswo) {
            const Anderswo::Verbindung zweite;
            stornieren(zweite.db());
        }
        const qint64 gs = a->id("select coalesce(max(Lnummer), 0) from \"Vorgänge\" where StornoZu = ?", {re});
        QVERIFY(gs > 0);
        const QString zeilen = QStringLiteral("select * from Bewegungen where Vorgang = ? order by rowid");
        const QStringList vorher = Anderswo::belegZeilen(re) + Anderswo::belegZeilen(ls);
        const QStringList zeilenVorher = Anderswo::zeilen(zeilen, {re});
        if (aenderung == u"Menge") {
            WindowFixture::tippen(w->txtmenge[0], QStringLiteral("8"), nullptr, WindowFixture::geklickt());
        } else if (aenderung == u"Preis") {
            WindowFixture::tippen(w->txtPreis[1], QStringLiteral("9"), nullptr, WindowFixture::geklickt());
        } else if (aenderung == u"Rabatt") {
            WindowFixture::tippen(w->txtrabatt[0], QStringLiteral("10"), nullptr, WindowFixture::geklickt());
        } else if (aenderung == u"Summenrabatt") {
            WindowFixture::tippen(w->txtsummenrabattprozent1, QStringLiteral("3"), nullptr, WindowFixture::geklickt());
        } else {
            WindowFixture::betreten(w->txtmenge[1], WindowFixture::Eingabe::Klick);
            a->env.dialogs().expectMessage(Dialogs::Answer::Yes,
                                           QStringLiteral("Wollen Sie diese Zeile wirklich löschen?"));
            WindowFixture::betreten(w->cmdloeschen, WindowFixture::Eingabe::Klick);
        }
        const QString gutschrift = QStringLiteral("Gutschrift %1 vom ")
                                       .arg(a->wert("select nummer from \"Vorgänge\" where Lnummer = ?", {gs}).toInt());
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Dieser Beleg ist storniert"));
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QVERIFY2(a->env.dialogs().shown().last().text.contains(gutschrift),
                 qPrintable(a->env.dialogs().shown().last().text));
        QCOMPARE(Anderswo::belegZeilen(re) + Anderswo::belegZeilen(ls), vorher);
        a->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("Der Beleg wurde geändert"));
        WindowFactory::close(Editor);
        QCOMPARE(a->env.dialogs().pending(), 0);

        // Its head text is no part of what it bills; its print saves it first and prints.
        w = a->oeffnen(7, JournalLink::Aendern, re);
        QVERIFY(w);
        WindowFixture::tippen(w->txtInfo, QStringLiteral("Storno besprochen"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(a->wert("select info from \"Vorgänge\" where Lnummer = ?", {re}).toString(),
                 QStringLiteral("Storno besprochen"));
        nochmalGespeichert(7, re, true);
        QCOMPARE(Anderswo::zeilen(zeilen, {re}), zeilenVorher);

        // The credit note deleted, the invoice may change again.
        loeschenImJournal(programmtyp, rechnungen(programmtyp), gs);
        mengeGeaendert(7, re, QStringLiteral("8"));
        QCOMPARE(menge(re), Currency::fromInt(13));
    }

    // A row moved up in the note is converted where the note shows and prints it; notes combined
    // follow one another in the order chosen, each in its own shown order.
    void gezeigteReihenfolge_data() { typenUnd("kombiniert", "one note", "combined"); }
    void gezeigteReihenfolge()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, kombiniert);
        schalter(1, 0);
        const qint64 haupt = g().StdLNrLagerstellen;
        const qint64 ls = beleg(4, 78, {{a->mais, 3, haupt}, {zweiter, 2, haupt}, {a->mais, 1, halle}});
        const qint64 ls2 = kombiniert ? beleg(4, 79, {{zweiter, 4, haupt}, {a->mais, 6, halle}}) : 0;
        vorgaenge1 *w = a->oeffnen(4, JournalLink::Aendern, ls);
        QVERIFY(w);
        WindowFixture::betreten(w->txtmenge[2], WindowFixture::Eingabe::Klick);
        w->cmdoben_Click();
        w->cmdoben_Click();
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        const QString gezeigt = QStringLiteral("select Lnummer from Bewegungen where Vorgang = ? order by position, "
                                               "laufnummer");
        const QStringList reihe = Anderswo::zeilen(gezeigt, {ls});
        QCOMPARE(Anderswo::zeilen("select mengeist / 10000 from Bewegungen where Vorgang = ? order by position", {ls}),
                 (QStringList{"1", "3", "2"}));
        // The note chosen last is the journal's current one: it comes first.
        const qint64 re = rechnungAus(programmtyp, kombiniert ? QList<qint64>{ls2, ls} : QList<qint64>{ls}, true);
        QVERIFY(re > 0);
        QStringList erwartet = reihe;
        if (kombiniert)
            erwartet << Anderswo::zeilen(gezeigt, {ls2});
        QCOMPARE(
            Anderswo::zeilen("select Ursprung from Bewegungen where Vorgang = ? order by position, laufnummer", {re}),
            erwartet);
        QStringList nummern;
        for (int i = 1; i <= erwartet.size(); ++i)
            nummern << QString::number(i);
        QCOMPARE(Anderswo::zeilen("select position from Bewegungen where Vorgang = ? order by laufnummer", {re}),
                 nummern);
    }

    // A note emptied by an invoice that left it open, then combined with another note into a
    // second invoice that marked it processed: deleting the first invoice gives it its goods back,
    // and, as the question says, it is open again.
    void geleertKombiniert_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("rechnungSchalter");
        QTest::addColumn<int>("lieferscheinSchalter");
        for (const int typ : {7, 3})
            for (const auto &[r, l] : {std::pair{1, 0}, std::pair{0, 1}})
                QTest::addRow("%s, switches %d%d", qPrintable(programm(typ)), r, l) << typ << r << l;
    }
    void geleertKombiniert()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, rechnungSchalter);
        QFETCH(int, lieferscheinSchalter);
        schalter(rechnungSchalter, lieferscheinSchalter);
        const qint64 haupt = g().StdLNrLagerstellen;
        const qint64 ls1 = beleg(4, 81, {{a->mais, 10, haupt}});
        const qint64 re1 = rechnungAus(programmtyp, {ls1}, true, false);
        QVERIFY(re1 > 0);
        QCOMPARE(aktiv(ls1), 1);
        QCOMPARE(menge(ls1), Currency());
        const qint64 ls2 = beleg(4, 82, {{a->mais, 3, haupt}});
        const qint64 re2 = rechnungAus(programmtyp, {ls1, ls2}, true);
        QVERIFY(re2 > 0);
        QCOMPARE(aktiv(ls1), 0);
        QCOMPARE(aktiv(ls2), 0);
        QCOMPARE(menge(re2), Currency::fromInt(3));

        vorgaenge *j = a->journal(programmtyp, rechnungen(programmtyp));
        zeile(j, re1);
        a->env.dialogs().expectMessage(Dialogs::Answer::Yes,
                                       QStringLiteral("sie sind wieder offen:\nLieferschein 81 vom "));
        QTest::mouseClick(j->cmdloeschen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(aktiv(ls1), 1);
        QCOMPARE(menge(ls1), Currency::fromInt(10));
        einmalAlle({ls1, ls2}, {re2}, 13);
    }

    // Random sequences of convert, save unchanged, change, lower to 0, move, delete, cancel,
    // re-date the note and count over a delivery note and its invoices, and changes of cancelled
    // invoices (refused), the clock going on by hours, the steps taken at two workstations (the
    // program's connection and a second real one to the plant file), each through the stores as
    // the windows call them. After every step: each delivered piece is in the open note or in one
    // invoice that stands, the stock moved by exactly the delivered pieces (a cancellation does not
    // bring them back, a count saw them), no figure of a day before the step changed unless the
    // step dated something on that day, every head's totals are those of its rows to the cent, and
    // each invoice's rows stand in the order its note showed them.
    void zufallsfolgen_data()
    {
        QTest::addColumn<quint32>("saat");
        for (quint32 saat = 1; saat <= 40; ++saat)
            QTest::addRow("seed %u", saat) << saat;
    }
    void zufallsfolgen()
    {
        QFETCH(quint32, saat);
        QRandomGenerator zufall(saat);
        schalter(1, 1);
        const qint64 haupt = g().StdLNrLagerstellen;
        QDateTime jetzt(QDate(2024, 3, 1), QTime(8, 0));
        Clock::set(jetzt);
        const auto tag = [](const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); };
        // The day of the first count: the note is re-dated only before it, so that every count
        // saw the goods that left.
        QString ersteZaehlung;
        const Currency vorher = bestand(a->mais) + bestand(zweiter);
        const qint64 ls = beleg(4, 80, {{a->mais, 10, haupt}, {zweiter, 5, haupt}});
        // The pieces delivered (a note row lowered delivers less), and each invoice's source rows
        // in the order the note showed them when it was made.
        Currency geliefert = Currency::fromInt(15);
        QHash<qint64, QStringList> reihen;
        const QString gezeigt = QStringLiteral("select Lnummer from Bewegungen where Vorgang = ? and not (mengeist = 0 "
                                               "and Anzahl = 0 and wert = 0) order by position, laufnummer");
        const QString name = QStringLiteral("arbeitsplatz2");
        QVERIFY(!Db::openExisting(PlantDb::pfad(), name));
        const auto platz = [&] { return zufall.bounded(2) ? PlantDb::plantDatabase() : Db::connection(name); };
        QList<qint64> rechnungen;
        QHash<qint64, qint64> gutschriften;
        QStringList protokoll;
        const auto laden = [&](const QSqlDatabase &db, qint64 k, int aktion, PositionArray &p) {
            p.neu(g().StdLNrEinheiten);
            const std::optional<DocumentHead> h = DocumentStore::readHead(db, k);
            if (!h || DocumentStore::readPositions(db, *h, aktion, p))
                qFatal("load %lld", k);
            return *h;
        };
        const auto speichern = [&](const QSqlDatabase &db, DocumentStore::SaveRequest r, const PositionArray &p) {
            DocumentError fehler;
            r.head.takeTotals(DocumentTotals::berechnen(
                DocumentTotals::positionsOf(p), SumTables::read(db, &fehler),
                {r.head.netto != 0, r.head.Rabattprozent1, r.head.Rabattprozent2, g().StdLNrSteuersaetze, "Rabatt"}));
            return DocumentStore::save(db, r, p);
        };
        const auto genommen = [&](qint64 k) {
            return summe("select coalesce(sum(mengeist), 0) from Bewegungen where Vorgang = ? and UrsprungMenge is not "
                         "null",
                         {k});
        };
        for (int schritt = 0; schritt < 40; ++schritt) {
            jetzt = jetzt.addSecs(3600 * (1 + zufall.bounded(30)));
            Clock::set(jetzt);
            QStringList tage;
            for (QDate d(2024, 2, 27); d < jetzt.date(); d = d.addDays(1))
                tage << tag(d);
            const QList<Currency> frueher = tagesBestaende(tage, {a->mais, zweiter});
            // The first day whose figures the step may change.
            QString ab = tag(jetzt.date());
            const QSqlDatabase db = platz();
            const int zug = int(zufall.bounded(13));
            QString was;
            switch (zug) {
            case 0: { // convert the note, if it is open
                if (aktiv(ls) != 1)
                    break;
                DocumentStore::ConvertRequest r;
                r.zielArt = 7;
                r.sources = {ls};
                r.subtract = zufall.bounded(2);
                r.processed = !r.subtract || zufall.bounded(2);
                r.today = Clock::today().toString(QStringLiteral("yyyyMMdd"));
                const bool leer = menge(ls) == Currency();
                const QStringList reihe = Anderswo::zeilen(gezeigt, {ls});
                const DocumentStore::ConvertResult neu = DocumentStore::convert(db, r);
                was = QStringLiteral("convert %1%2").arg(r.subtract ? "-" : "").arg(r.processed ? "v" : "");
                if (leer) {
                    QVERIFY2(neu.outcome == DocumentStore::SaveResult::Outcome::NothingLeft,
                             qPrintable(protokoll.join(QStringLiteral(", ")) + u' ' +
                                        Anderswo::zeilen("select Lnummer, Vorgang, mengeist, Ursprung, UrsprungMenge, "
                                                         "UrsprungVerarbeitet from Bewegungen")
                                            .join(u'|')));
                    break;
                }
                QVERIFY2(neu.ok(), qPrintable(neu.fehler.text));
                rechnungen << neu.lnummer;
                reihen.insert(neu.lnummer, reihe);
                break;
            }
            case 1:   // the note saved again unchanged
            case 2: { // an invoice saved again unchanged
                const qint64 k = zug == 1 || rechnungen.isEmpty() ? ls : rechnungen[zufall.bounded(rechnungen.size())];
                PositionArray p;
                DocumentStore::SaveRequest r;
                r.aktion = 3;
                r.head = laden(db, k, 3, p);
                r.loadedNumber = r.head.nummer;
                was = QStringLiteral("resave %1").arg(k);
                const DocumentStore::SaveResult s = speichern(db, r, p);
                QVERIFY2(s.ok(), qPrintable(s.fehler.text));
                break;
            }
            case 3: { // an invoice's row changed within what its note row holds
                QList<qint64> frei;
                for (const qint64 k : std::as_const(rechnungen))
                    if (!gutschriften.contains(k) && genommen(k) != Currency())
                        frei << k;
                if (frei.isEmpty())
                    break;
                const qint64 k = frei[zufall.bounded(frei.size())];
                PositionArray p;
                DocumentStore::SaveRequest r;
                r.aktion = 3;
                r.head = laden(db, k, 3, p);
                r.loadedNumber = r.head.nummer;
                const int i = 1 + int(zufall.bounded(p.PositionenAnzahl()));
                const Currency rest =
                    Currency::fromSql(a->wert("select mengeist from Bewegungen where Lnummer = ?", {p[i].sourceRow}));
                const int neu = int(zufall.bounded(int((p[i].mengeist + rest).toDouble()) + 1));
                p[i].mengeist = Currency::fromInt(neu);
                p[i].wert = p[i].mengeist * p[i].preis;
                was = QStringLiteral("change %1/%2 to %3").arg(k).arg(i).arg(neu);
                const DocumentStore::SaveResult s = speichern(db, r, p);
                QVERIFY2(s.ok(), qPrintable(s.fehler.text));
                break;
            }
            case 4: { // an invoice deleted: refused while its credit note stands
                if (rechnungen.isEmpty())
                    break;
                const qint64 k = rechnungen[zufall.bounded(rechnungen.size())];
                was = QStringLiteral("delete %1").arg(k);
                const DbError e = DocumentStore::remove(db, k);
                QCOMPARE(bool(e), gutschriften.contains(k));
                if (!e)
                    rechnungen.removeOne(k);
                break;
            }
            case 5: { // the note deleted: refused while an invoice made from it stands uncancelled
                was = QStringLiteral("delete note");
                bool frei = true;
                for (const qint64 k : std::as_const(rechnungen))
                    frei = frei && gutschriften.contains(k);
                QCOMPARE(DocumentStore::remove(db, ls).kind, frei ? DbError::Kind::None : DbError::Kind::Constraint);
                QVERIFY(frei ? true : a->id("select count(*) from \"Vorgänge\" where Lnummer = ?", {ls}) == 1);
                if (frei)
                    schritt = 40;
                break;
            }
            case 6: { // an invoice cancelled
                QList<qint64> offen;
                for (const qint64 k : std::as_const(rechnungen))
                    if (!gutschriften.contains(k))
                        offen << k;
                if (offen.isEmpty())
                    break;
                const qint64 k = offen[zufall.bounded(offen.size())];
                PositionArray p;
                DocumentStore::SaveRequest r;
                r.aktion = 6;
                r.head = laden(db, k, 6, p);
                r.head.nummer = DocumentStore::nextNumber(db, 7).nummer;
                r.reverses = k;
                was = QStringLiteral("cancel %1").arg(k);
                const DocumentStore::SaveResult s = speichern(db, r, p);
                QVERIFY2(s.ok(), qPrintable(s.fehler.text));
                gutschriften.insert(k, s.lnummer);
                break;
            }
            case 7: { // a credit note deleted: refused once another invoice took from the note
                if (gutschriften.isEmpty())
                    break;
                const qint64 k = gutschriften.keys()[zufall.bounded(gutschriften.size())];
                was = QStringLiteral("delete credit of %1").arg(k);
                ab = std::min(ab, a->wert("select min(Datum) from Bewegungen where Vorgang = ?", {gutschriften[k]})
                                      .toString());
                if (!DocumentStore::remove(db, gutschriften[k]))
                    gutschriften.remove(k);
                else
                    was += QStringLiteral(" (refused)");
                break;
            }
            case 8: { // the note re-dated to another day before the first count
                const QDate bis = ersteZaehlung.isEmpty()
                                      ? jetzt.date()
                                      : QDate::fromString(ersteZaehlung, QStringLiteral("yyyyMMdd")).addDays(-1);
                const QDate von(2024, 2, 28);
                if (bis < von)
                    break;
                PositionArray p;
                DocumentStore::SaveRequest r;
                r.aktion = 3;
                r.head = laden(db, ls, 3, p);
                r.loadedNumber = r.head.nummer;
                const QString alt = r.head.Datum1;
                r.head.Datum1 = tag(von.addDays(zufall.bounded(int(von.daysTo(bis)) + 1)));
                ab = std::min(alt, r.head.Datum1);
                was = QStringLiteral("re-date %1").arg(r.head.Datum1);
                const DocumentStore::SaveResult s = speichern(db, r, p);
                QVERIFY2(s.ok(), qPrintable(s.fehler.text));
                break;
            }
            case 9: { // a count of what the main store's stock shows on the day, of either article
                const qint64 art = zufall.bounded(2) ? a->mais : zweiter;
                const int n = int(bestand(art, haupt, tag(jetzt.date())).toDouble());
                zaehlen(art, n, schritt + 1);
                if (ersteZaehlung.isEmpty())
                    ersteZaehlung = tag(jetzt.date());
                was = QStringLiteral("count %1 of %2").arg(n).arg(art);
                break;
            }
            case 10: { // a row lowered to 0: of the open note (it delivers less) or of an invoice's taken rows
                QList<qint64> frei;
                for (const qint64 k : std::as_const(rechnungen))
                    if (!gutschriften.contains(k) && genommen(k) != Currency())
                        frei << k;
                // The note is lowered only before the first count: a count after it saw what was
                // on the shelf, so a correction of the delivery before it moves no stock after it.
                const bool schein =
                    aktiv(ls) == 1 && ersteZaehlung.isEmpty() && (frei.isEmpty() || zufall.bounded(2));
                if (!schein && frei.isEmpty())
                    break;
                const qint64 k = schein ? ls : frei[zufall.bounded(frei.size())];
                PositionArray p;
                DocumentStore::SaveRequest r;
                r.aktion = 3;
                r.head = laden(db, k, 3, p);
                r.loadedNumber = r.head.nummer;
                QList<int> zeilen;
                for (int i = 1; i <= p.PositionenAnzahl(); ++i)
                    if (schein || p[i].takenFromSource)
                        zeilen << i;
                const int i = zeilen[zufall.bounded(zeilen.size())];
                if (schein) {
                    geliefert -= p[i].mengeist;
                    // A correction of what left then: the note's day changes.
                    ab = std::min(ab, a->wert("select min(Datum) from Bewegungen where Vorgang = ?", {ls}).toString());
                }
                p[i].mengeist = p[i].anzahl = p[i].wert = Currency();
                was = QStringLiteral("zero %1/%2").arg(k).arg(i);
                const DocumentStore::SaveResult s = speichern(db, r, p);
                QVERIFY2(s.ok(), qPrintable(s.fehler.text));
                break;
            }
            case 11: { // the note's rows moved
                PositionArray p;
                DocumentStore::SaveRequest r;
                r.aktion = 3;
                r.head = laden(db, ls, 3, p);
                r.loadedNumber = r.head.nummer;
                QVERIFY(p.moveUp(p.PositionenAnzahl()));
                was = QStringLiteral("move note");
                const DocumentStore::SaveResult s = speichern(db, r, p);
                QVERIFY2(s.ok(), qPrintable(s.fehler.text));
                break;
            }
            case 12: { // a cancelled invoice changed: refused, nothing stored
                if (gutschriften.isEmpty())
                    break;
                const qint64 k = gutschriften.keys()[zufall.bounded(gutschriften.size())];
                PositionArray p;
                DocumentStore::SaveRequest r;
                r.aktion = 3;
                r.head = laden(db, k, 3, p);
                r.loadedNumber = r.head.nummer;
                const int i = 1 + int(zufall.bounded(p.PositionenAnzahl()));
                if (zufall.bounded(2))
                    p[i].mengeist += Currency::fromInt(1);
                else
                    p[i].preis += Currency::fromInt(1);
                p[i].wert = p[i].mengeist * p[i].preis;
                was = QStringLiteral("change cancelled %1/%2").arg(k).arg(i);
                const QStringList vorher = Anderswo::belegZeilen(k) + Anderswo::belegZeilen(ls);
                QCOMPARE(speichern(db, r, p).outcome, DocumentStore::SaveResult::Outcome::Reversed);
                QCOMPARE(Anderswo::belegZeilen(k) + Anderswo::belegZeilen(ls), vorher);
                break;
            }
            }
            if (was.isEmpty())
                continue;
            protokoll << jetzt.toString(QStringLiteral("dd.MM. hh")) + u' ' + was;
            const QString spur = protokoll.join(QStringLiteral(", "));
            if (a->id("select count(*) from \"Vorgänge\" where Lnummer = ?", {ls}) == 0)
                break;
            // No figure of a day before the step changed unless the step dated something on it.
            const QList<Currency> spaeter = tagesBestaende(tage, {a->mais, zweiter});
            for (int i = 0; i < tage.size(); ++i)
                for (int k = 0; k < 2 && tage[i] < ab; ++k)
                    QVERIFY2(spaeter[2 * i + k] == frueher[2 * i + k],
                             qPrintable(tage[i] + u' ' + spaeter[2 * i + k].toString(4) + u' ' +
                                        frueher[2 * i + k].toString(4) + u' ' + spur));
            // A cancelled invoice holds nothing: its goods stand in the note again and stay out.
            Currency gehalten = aktiv(ls) == 1 ? menge(ls) : Currency();
            for (const qint64 k : std::as_const(rechnungen))
                if (!gutschriften.contains(k))
                    gehalten += menge(k);
            QVERIFY2(gehalten == geliefert, qPrintable(gehalten.toString(4) + u' ' + spur));
            QVERIFY2(bestand(a->mais) + bestand(zweiter) - vorher == -geliefert,
                     qPrintable((bestand(a->mais) + bestand(zweiter) - vorher).toString(4) + u' ' + spur));
            for (const qint64 k : std::as_const(rechnungen))
                QVERIFY2(Anderswo::zeilen("select Ursprung from Bewegungen where Vorgang = ? order by position, "
                                          "laufnummer",
                                          {k}) == reihen.value(k),
                         qPrintable(QString::number(k) + u' ' + spur));
            QList<qint64> alle = rechnungen;
            alle << ls << gutschriften.values();
            for (const qint64 k : std::as_const(alle)) {
                std::optional<DocumentTotals::StoredTotals> t;
                QVERIFY(!DocumentStore::totalsOfRows(PlantDb::plantDatabase(), k, &t));
                if (!t)
                    continue;
                QVERIFY2(Currency::fromSql(a->wert("select Nettosumme from \"Vorgänge\" where Lnummer = ?", {k})) ==
                             t->Nettosumme,
                         qPrintable(QString::number(k) + u' ' + spur));
            }
        }
        Db::close(name);
    }

    // The stock at the end of `tag`.
    Currency bestandAm(qint64 artikel, const QString &tag) const
    {
        std::optional<Lagerbestand::Stand> s;
        if (const DbError e = Lagerbestand::ArtikelBestand(PlantDb::plantDatabase(), artikel, tag, {}, s))
            qFatal("stock: %s", qPrintable(e.text));
        return s ? s->menge : Currency();
    }
    QList<Currency> tagesBestaende(const QStringList &tage, const QList<qint64> &artikel) const
    {
        QList<Currency> out;
        for (const QString &t : tage)
            for (const qint64 k : artikel)
                out << bestandAm(k, t);
        return out;
    }
    // The journal's "Stornieren" of `re`, confirmed in the editor; the credit note's key.
    qint64 stornieren(int programmtyp, const QString &knoten, qint64 re)
    {
        vorgaenge *j = a->journal(programmtyp, knoten);
        zeile(j, re);
        j->cboAendern->setCurrentIndex(1);
        emit j->cboAendern->activated(1);
        QCoreApplication::processEvents();
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        if (!w || w->aktion() != int(JournalLink::Stornieren))
            return 0;
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        if (a->env.dialogs().pending() != 0)
            return 0;
        return a->id("select coalesce(max(Lnummer), 0) from \"Vorgänge\" where StornoZu = ?", {re});
    }

private slots:
    // A row's goods moved when it was first saved: a note of 31.12 10:00 corrected on 2 January
    // after that day's count moves its corrected quantity on 31.12, and the count stands; a note
    // whose goods passed to an invoice, re-dated past a count, takes the invoice's movement with it.
    void zeitpunktBleibt_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<bool>("einkauf");
        QTest::addColumn<bool>("umdatiert");
        for (const int typ : {7, 3})
            for (const bool einkauf : {false, true})
                for (const bool umdatiert : {false, true})
                    QTest::addRow("%s, %s, %s", qPrintable(programm(typ)), einkauf ? "purchase" : "sales",
                                  umdatiert ? "re-dated" : "corrected")
                        << typ << einkauf << umdatiert;
    }
    void zeitpunktBleibt()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, einkauf);
        QFETCH(bool, umdatiert);
        schalter(1, 1);
        const int vz = einkauf ? 1 : -1;
        const int art = einkauf ? 14 : 4, ziel = einkauf ? 17 : 7;
        Clock::set(QDateTime(QDate(2024, 12, 31), QTime(10, 0)));
        const qint64 ls = beleg(art, 91, {{a->mais, 10, g().StdLNrLagerstellen}});
        if (!umdatiert) {
            Clock::set(QDateTime(QDate(2025, 1, 2), QTime(12, 0)));
            zaehlen(a->mais, 90);
            Clock::set(QDateTime(QDate(2025, 1, 2), QTime(14, 0)));
            mengeGeaendert(art, ls, QStringLiteral("12"));
            QCOMPARE(menge(ls), Currency::fromInt(12));
            QCOMPARE(bestandAm(a->mais, QStringLiteral("20241231")), Currency::fromInt(12 * vz));
            QCOMPARE(bestand(a->mais), Currency::fromInt(90));
            QCOMPARE(Anderswo::zeilen("select Datum || ' ' || Zeit from Bewegungen where Vorgang = ?", {ls}),
                     QStringList{QStringLiteral("20241231 100000")});
            return;
        }
        Clock::set(QDateTime(QDate(2025, 1, 2), QTime(10, 0)));
        vorgaenge *j = a->journal(programmtyp,
                                  einkauf ? QStringLiteral("Eingangslieferscheine") : QStringLiteral("Lieferscheine"));
        zeile(j, ls);
        const qint64 re = konvertieren(j, ziel, true);
        QVERIFY(re > 0);
        fertigstellen(ziel, re, {}, false);
        if (QTest::currentTestFailed())
            return;
        Clock::set(QDateTime(QDate(2025, 1, 2), QTime(12, 0)));
        zaehlen(a->mais, 90);
        Clock::set(QDateTime(QDate(2025, 1, 2), QTime(14, 0)));
        vorgaenge1 *w = a->oeffnen(art, JournalLink::Aendern, ls);
        QVERIFY(w);
        w->txtdatum->setValue(QStringLiteral("20250103"));
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(a->wert("select Datum1 from \"Vorgänge\" where Lnummer = ?", {ls}).toString(),
                 QStringLiteral("20250103"));
        // The delivery now comes after the count: the count stands on its day, the goods go after.
        QCOMPARE(bestandAm(a->mais, QStringLiteral("20241231")), Currency());
        QCOMPARE(bestandAm(a->mais, QStringLiteral("20250102")), Currency::fromInt(90));
        QCOMPARE(bestand(a->mais), Currency::fromInt(90 + 10 * vz));
        // Back to its first date, the movement follows again.
        w = a->oeffnen(art, JournalLink::Aendern, ls);
        w->txtdatum->setValue(QStringLiteral("20241231"));
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(bestandAm(a->mais, QStringLiteral("20241231")), Currency::fromInt(10 * vz));
        QCOMPARE(bestand(a->mais), Currency::fromInt(90));
    }

    // "Stornieren" undoes the invoice, not the delivery: the goods that left with the note stay
    // out, the note holds them again and is open; an invoice typed directly (which moves the stock
    // under either switch), or the 2 pieces an invoice row holds beyond the note's 10, come back at
    // the moment of the cancellation, after the count between. No figure of a day before the cancellation changes. Deleting the credit note makes
    // the invoice take the note again, refused once another invoice has taken from it.
    void stornoGibtZurueck_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<bool>("einkauf");
        QTest::addColumn<QString>("weg");
        QTest::addColumn<int>("rechnungSchalter");
        for (const int typ : {7, 3})
            for (const bool einkauf : {false, true})
                for (const char *weg : {"taken", "kept", "typed", "taken and 2 more"})
                    for (const int schalterRe : {0, 1})
                        QTest::addRow("%s, %s, %s, invoice switch %d", qPrintable(programm(typ)),
                                      einkauf ? "purchase" : "sales", weg, schalterRe)
                            << typ << einkauf << QString::fromLatin1(weg) << schalterRe;
    }
    void stornoGibtZurueck()
    {
        QFETCH(int, programmtyp);
        QFETCH(bool, einkauf);
        QFETCH(QString, weg);
        QFETCH(int, rechnungSchalter);
        schalter(rechnungSchalter, 1);
        const int vz = einkauf ? 1 : -1;
        const int ziel = einkauf ? 17 : 7;
        const QString reKnoten = einkauf ? (programmtyp == 7 ? QStringLiteral("Eingangsrechnungen")
                                                             : QStringLiteral("Ziel-Eingangsrechnungen"))
                                         : rechnungen(programmtyp);
        const QString lsKnoten = einkauf ? QStringLiteral("Eingangslieferscheine") : QStringLiteral("Lieferscheine");
        const bool getippt = weg == u"typed";
        const bool mehr = weg.endsWith(u"more");
        // What the invoice moves on its own account: a typed invoice all, a row beyond what it
        // took from the note the rest.
        const int eigen = getippt ? 10 : mehr ? 2 : 0;
        Clock::set(QDateTime(QDate(2024, 6, 3), QTime(8, 0)));
        qint64 ls = 0, re = 0;
        if (getippt) {
            re = beleg(ziel, 95, {{a->mais, 10, g().StdLNrLagerstellen}});
            QCOMPARE(a->wert("select Lagerbewegung from \"Vorgänge\" where Lnummer = ?", {re}).toInt(), 1);
        } else {
            ls = beleg(einkauf ? 14 : 4, 95, {{a->mais, 10, g().StdLNrLagerstellen}});
            Clock::set(QDateTime(QDate(2024, 6, 4), QTime(9, 0)));
            vorgaenge *j = a->journal(programmtyp, lsKnoten);
            zeile(j, ls);
            re = konvertieren(j, ziel, weg != u"kept");
            QVERIFY(re > 0);
            fertigstellen(ziel, re, mehr ? QStringLiteral("12") : QString(), false);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(aktiv(ls), 0);
        }
        QCOMPARE(bestand(a->mais), Currency::fromInt((mehr ? 12 : 10) * vz));
        Clock::set(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
        zaehlen(a->mais, 50);
        const QStringList tage{"20240603", "20240604", "20240605"};
        const QList<Currency> vorher = tagesBestaende(tage, {a->mais});

        Clock::set(QDateTime(QDate(2024, 6, 6), QTime(11, 0)));
        const qint64 gs = stornieren(programmtyp, reKnoten, re);
        QVERIFY(gs > 0);
        QCOMPARE(tagesBestaende(tage, {a->mais}), vorher);
        QCOMPARE(bestand(a->mais), Currency::fromInt(50 - eigen * vz));
        // The credit note keeps the invoice's dates; its rows move now.
        QCOMPARE(a->wert("select Datum1 from \"Vorgänge\" where Lnummer = ?", {gs}),
                 a->wert("select Datum1 from \"Vorgänge\" where Lnummer = ?", {re}));
        QCOMPARE(Anderswo::zeilen("select Datum from Bewegungen where Vorgang = ?", {gs}),
                 QStringList{QStringLiteral("20240606")});
        // Saved again, it keeps its moment and what it moves.
        Clock::set(QDateTime(QDate(2024, 6, 7), QTime(8, 0)));
        nochmalGespeichert(ziel, gs, false);
        QCOMPARE(tagesBestaende(tage, {a->mais}), vorher);
        QCOMPARE(bestand(a->mais), Currency::fromInt(50 - eigen * vz));
        if (getippt) {
            loeschenImJournal(programmtyp, reKnoten, gs);
            QCOMPARE(bestand(a->mais), Currency::fromInt(50));
            return;
        }
        // The delivered goods stand in the open note again, to be invoiced anew.
        QCOMPARE(menge(ls), Currency::fromInt(10));
        QCOMPARE(aktiv(ls), 1);

        loeschenImJournal(programmtyp, reKnoten, gs);
        QCOMPARE(menge(ls), weg == u"kept" ? Currency::fromInt(10) : Currency());
        QCOMPARE(aktiv(ls), 0);
        QCOMPARE(bestand(a->mais), Currency::fromInt(50));
        QCOMPARE(tagesBestaende(tage, {a->mais}), vorher);

        // Cancelled again and the note invoiced anew: the credit note cannot take the note again.
        const qint64 gs2 = stornieren(programmtyp, reKnoten, re);
        QVERIFY(gs2 > 0);
        vorgaenge *j = a->journal(programmtyp, lsKnoten);
        zeile(j, ls);
        const qint64 re2 = konvertieren(j, ziel, true);
        QVERIFY(re2 > 0);
        fertigstellen(ziel, re2, {}, false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bestand(a->mais), Currency::fromInt(50 - eigen * vz));
        loeschenImJournal(programmtyp, reKnoten, gs2,
                          QStringLiteral("seither spätere Belege erstellt wurden. Löschen Sie zuerst diese Belege:\n") +
                              (einkauf ? QStringLiteral("Eingangsrechnung") : QStringLiteral("Rechnung")));
        QCOMPARE(menge(ls), Currency());
        QCOMPARE(bestand(a->mais), Currency::fromInt(50 - eigen * vz));
    }
};

QTEST_MAIN(tst_umwandlungsketten)
#include "tst_umwandlungsketten.moc"
