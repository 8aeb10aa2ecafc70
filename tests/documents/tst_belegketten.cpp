// Document chains through the real journal, its dialogs and the editor, in both program types:
// weighings invoiced by the run into delivery notes and converted on into invoices move the stock
// exactly once under every state of the four stock switches; a cancellation of each invoice kind
// names the invoice it reverses, on the plant and on paper, and a second one is refused; a new
// document in the editor that showed every other kind before starts as the session's first one.
#include "editoreingabe.h"
#include "wiegungsanlage.h"

#include "report/reporttest.h"
#include "reports/reportplant.h"

#include "common/file.h"
#include "common/texte.h"
#include "documents/vorgaengekonv.h"
#include "documents/vorgaengere.h"
#include "platform/report/reportdialogs.h"
#include "reports/reporthost.h"
#include "stock/figure/artikelbestand.h"

#include <QListWidget>

namespace {

const QString Konv = QStringLiteral("VorgängeKonv");
const QString Re = QStringLiteral("VorgängeRe");

QString exportordner()
{
    return File::inProgramFolder(File::Exporte);
}

} // namespace

class tst_belegketten : public QObject
{
    Q_OBJECT

    std::unique_ptr<Wiegungsanlage> a;

    void schalter(const QList<int> &s)
    {
        a->exec("update Einstellungen set LagerbewegungVerkaufRechnung = ?, LagerbewegungVerkaufLieferschein = ?, "
                "LagerbewegungZukaufRechnung = ?, LagerbewegungZukaufLieferschein = ?",
                {s[0], s[1], s[2], s[3]});
    }
    Currency bestand(qint64 artikel) const
    {
        std::optional<Lagerbestand::Stand> s;
        if (const DbError e =
                Lagerbestand::ArtikelBestand(PlantDb::plantDatabase(), artikel, QStringLiteral("99991231"), {}, s))
            qFatal("stock: %s", qPrintable(e.text));
        return s ? s->menge : Currency();
    }
    static void zeile(vorgaenge *j, qint64 schluessel, Qt::KeyboardModifiers mit = {})
    {
        journalZeile(j, schluessel, mit);
    }
    static void waehlen(QComboBox *liste, int index)
    {
        liste->setCurrentIndex(index);
        emit liste->activated(index);
        QCoreApplication::processEvents();
    }
    // The journal's invoicing of weighings for the address alone: both directions ticked, OK.
    void verrechnen(vorgaenge *j, qint64 adresse)
    {
        waehlen(j->cboRechnung, 1);
        auto *w = qobject_cast<VorgaengeRe *>(WindowFactory::find(Re));
        QVERIFY(w);
        w->chkEin->setChecked(true);
        w->chkAus->setChecked(true);
        w->lstKunde->clearSelection();
        for (int i = 0; i < w->lstKunde->count(); ++i)
            if (w->lstKunde->item(i)->data(Qt::UserRole).toLongLong() == adresse)
                w->lstKunde->item(i)->setSelected(true);
        QCOMPARE(w->lstKunde->selectedItems().size(), 1);
        QTest::mouseClick(w->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        WindowFactory::close(Re);
        QCoreApplication::processEvents();
    }
    // The journal's conversion of its current document, the target and the subtract box chosen,
    // OK there and in the editor that completes the new document.
    void konvertieren(vorgaenge *j, int ziel, bool abziehen)
    {
        vorgaenge1 *w = nullptr;
        dialogKonvertieren(j, ziel, abziehen, &w);
        if (QTest::currentTestFailed())
            return;
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
    }
    // The conversion dialog of the journal's current document, the target and the subtract box
    // chosen, OK: the editor that completes the new document.
    void dialogKonvertieren(vorgaenge *j, int ziel, bool abziehen, vorgaenge1 **editor)
    {
        waehlen(j->cboRechnung, 0);
        auto *d = qobject_cast<VorgaengeKonv *>(WindowFactory::find(Konv));
        QVERIFY(d);
        d->cboBelegeart->setCurrentIndex(d->cboBelegeart->findData(ziel));
        d->chkabziehen->setChecked(abziehen);
        QTest::mouseClick(d->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(Konv); }));
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        QVERIFY(w);
        QCOMPARE(w->Belegart, ziel);
        *editor = w;
    }
    qint64 rechnung(int art, double nummer, qint64 adresse)
    {
        PositionArray p;
        p.neu(g().StdLNrEinheiten);
        Belegposition &z = p[1];
        z.position = 1;
        z.artikel = a->mais;
        z.ustsatz = g().StdLNrSteuersaetze;
        z.lagerstelle = g().StdLNrLagerstellen;
        z.mengeist = Currency::fromInt(100);
        z.preis = Currency::fromInt(5);
        z.wert = Currency::fromInt(500);
        z.preiseingabe = 1;
        DocumentStore::SaveRequest r = a->kopf(art, nummer, 2);
        r.head.Kunde = adresse;
        r.head.Lagerbewegung = 1;
        r.bar = art == 8 || art == 18;
        return Anlage::speichern(r, p);
    }

    // What a new document of the address shows once its first row is typed: the head's look-ups,
    // net or gross with its captions, the payment kind, the stock box, the copies, the date, the
    // sum discount, and the row's price and amount.
    QStringList neuerBeleg(int art, qint64 adresse)
    {
        vorgaenge1 *w = a->oeffnen(art, JournalLink::Neu);
        if (adresse != 0)
            WindowFixture::tippen(w->cboKunde,
                                  a->wert("select Namenszeile from Kunden where Lnummer = ?", {adresse}).toString(),
                                  nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Mais"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("3"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QStringList t;
        for (LookupCombo *f : {w->cbosteuergruppe, w->cbopreisliste, w->cbozahlungsziel, w->cbostandort,
                               w->cbovertreter, w->cbotour, w->cbobankverbindung})
            t << f->objectName() + u'=' + f->tag() + u' ' + f->text();
        t << QStringLiteral("netto %1: %2, %3").arg(w->NettoPreise).arg(w->panuepreis->text(), w->panuebetrag->text());
        t << (w->optbar->isVisibleTo(w)
                  ? QStringLiteral("bar %1, ziel %2").arg(w->optbar->isChecked()).arg(w->optziel->isChecked())
                  : QStringLiteral("ohne Zahlungsart"))
          << QStringLiteral("lager %1").arg(w->chkRe->isChecked());
        for (NumberField *k : {w->txtkopien1, w->txtkopien2, w->txtkopien3})
            t << k->objectName() + u'=' + wertText(k);
        t << w->txtdatum->value() << wertText(w->txtsummenrabattprozent1) << wertText(w->txtsummenrabattprozent2);
        t << wertText(w->txtPreis[0]) + u' ' + wertText(w->txtbetrag[0]);
        WindowFixture::betreten(w->cmdabbrechen, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        return t;
    }

private slots:
    void init()
    {
        a = std::make_unique<Wiegungsanlage>();
        vorgaengeKonvRegistrieren();
        vorgaengeReRegistrieren();
        g().MeldungTitel2 = QStringLiteral("Titel2");
        g().FilterArtikel = 0;
        // The forms of the kinds the editor's plant has none for.
        for (const char *n : {"Vorgänge_Eingangslieferscheine_Formular", "Vorgänge_Bestellungen_Formular"}) {
            QFile f(QDir(a->env.programDir()).filePath(QStringLiteral("Reporte/%1.lst").arg(QString::fromUtf8(n))));
            f.open(QIODevice::WriteOnly);
        }
        // The shipped report templates where the plant has none (the weighing list of the run).
        g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        g().Auswertungspfad.clear();
        ReportHost::reset();
        Report::ReportDialogs::install(std::make_unique<RecordedDialogs>());
        Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
            return Texte::textOrEmpty(form, element, QString(), property);
        });
    }
    void cleanup()
    {
        const int offen = a->env.dialogs().pending();
        WindowFactory::close(Konv);
        WindowFactory::close(Re);
        Report::PrinterCatalog::install(nullptr);
        Report::ReportDialogs::install(nullptr);
        Report::setTextProvider({});
        ReportHost::reset();
        a.reset();
        QCOMPARE(offen, 0);
    }

    // Weighings of a customer and of a supplier invoiced by the run into a delivery note each,
    // converted into an invoice (subtracting in every other state): the goods leave or enter the
    // stock once when a switch of their side is set, and not at all when both are off.
    void wiegungen_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<QList<int>>("schalter"); // sales invoice, sales delivery note, purchase ...
        QTest::addColumn<bool>("abziehen");
        for (const int typ : {7, 3})
            for (int s = 0; s < 16; ++s) {
                const QList<int> l{(s >> 3) & 1, (s >> 2) & 1, (s >> 1) & 1, s & 1};
                QTest::addRow("%s, switches %d%d%d%d", typ == 7 ? "biogas" : "merchandise", l[0], l[1], l[2], l[3])
                    << typ << l << (s % 2 == 1);
            }
    }
    void wiegungen()
    {
        QFETCH(int, programmtyp);
        QFETCH(QList<int>, schalter);
        QFETCH(bool, abziehen);
        this->schalter(schalter);
        const qint64 kunde = a->adressen[0], lieferant = a->adressen[1];
        for (const char *n : {"1000", "1000", "1500"})
            a->wiegung(kunde, a->mais, n, "30", 0);
        for (const char *n : {"800", "1200"})
            a->wiegung(lieferant, a->mais, n, "30", 1);
        const Currency vorher = bestand(a->mais);

        struct Seite
        {
            qint64 adresse;
            QString knoten;
            int lieferschein, rechnung;
            Currency menge;
            bool bewegt;
        };
        const QList<Seite> seiten{
            {kunde, QStringLiteral("Lieferscheine"), 4, 7, Currency::fromInt(-3500), schalter[0] || schalter[1]},
            {lieferant, QStringLiteral("Eingangslieferscheine"), 14, 17, Currency::fromInt(2000),
             schalter[2] || schalter[3]}};
        Currency erwartet = vorher;
        for (const Seite &s : seiten) {
            vorgaenge *j = a->journal(programmtyp, s.knoten);
            verrechnen(j, s.adresse);
            if (QTest::currentTestFailed())
                return;
            const qint64 ls =
                a->id("select Lnummer from \"Vorgänge\" where Art = ? and Kunde = ?", {s.lieferschein, s.adresse});
            QVERIFY(ls > 0);
            j = a->journal(programmtyp, s.knoten);
            zeile(j, ls);
            konvertieren(j, s.rechnung, abziehen);
            if (QTest::currentTestFailed())
                return;
            const qint64 re =
                a->id("select Lnummer from \"Vorgänge\" where Art = ? and Kunde = ?", {s.rechnung, s.adresse});
            QVERIFY(re > 0);
            if (s.bewegt)
                erwartet += s.menge;
            QCOMPARE(bestand(a->mais), erwartet);
            // The goods moved by the two documents together, whichever of them moves them.
            const Currency bewegt = Currency::fromSql(a->wert(
                "select total(mengeist) from Bewegungen where Vorgang in (?, ?) and Lagerbewegung = 1", {ls, re}));
            QCOMPARE(bewegt, s.bewegt ? (s.menge < Currency() ? Currency() - s.menge : s.menge) : Currency());
        }
    }

    // A conversion in the journal: the journal turns to the node of the new document's kind,
    // stands on the new document among the others of its kind and opens its editor as
    // "... fertigstellen"; after the editor's OK, and after a copy of it is saved, the journal
    // stands on the document saved.
    void konvertierungOeffnet_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("quelle");
        QTest::addColumn<QString>("quellknoten");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<QString>("zielknoten");
        QTest::addColumn<QString>("titel");
        struct Fall
        {
            int quelle;
            const char *quellknoten[2]; // biogas, merchandise
            int ziel;
            const char *zielknoten[2];
            const char *titel;
        };
        const Fall faelle[] = {
            {7, {"Rechnungen", "Zielrechnungen"}, 1, {"Angebote", "Angebote"}, "Angebot"},
            {1, {"Angebote", "Angebote"}, 2, {"Reservierungen", "Reservierungen"}, "Reservierung"},
            {1, {"Angebote", "Angebote"}, 3, {"Bestellungen", "Bestellungen"}, "Bestellung"},
            {1, {"Angebote", "Angebote"}, 4, {"Lieferscheine", "Lieferscheine"}, "Lieferschein"},
            {4, {"Lieferscheine", "Lieferscheine"}, 7, {"Rechnungen", "Zielrechnungen"}, "Rechnung"},
            {17,
             {"Eingangsrechnungen", "Ziel-Eingangsrechnungen"},
             13,
             {"Lieferantenbestellungen", "Lieferantenbestellungen"},
             "Lieferantenbestellung"},
            {13,
             {"Lieferantenbestellungen", "Lieferantenbestellungen"},
             14,
             {"Eingangslieferscheine", "Eingangslieferscheine"},
             "Eingangslieferschein"},
            {14,
             {"Eingangslieferscheine", "Eingangslieferscheine"},
             17,
             {"Eingangsrechnungen", "Ziel-Eingangsrechnungen"},
             "Eingangsrechnung"},
        };
        for (const int typ : {7, 3})
            for (const Fall &f : faelle)
                QTest::addRow("%s, %d into %d", typ == 7 ? "biogas" : "merchandise", f.quelle, f.ziel)
                    << typ << f.quelle << QString::fromUtf8(f.quellknoten[typ == 3]) << f.ziel
                    << QString::fromUtf8(f.zielknoten[typ == 3]) << QString::fromUtf8(f.titel);
    }
    void konvertierungOeffnet()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, quelle);
        QFETCH(QString, quellknoten);
        QFETCH(int, ziel);
        QFETCH(QString, zielknoten);
        QFETCH(QString, titel);
        // More documents of the target kind than the list reads at first, the new one last.
        for (int n = 270; n > 200; --n)
            a->speichern(ziel, n, 1, 2);
        const qint64 beleg = a->speichern(quelle, 40, 2, 2);
        a->exec("update \"Vorgänge\" set Aktiv = 1");
        vorgaenge *j = a->journal(programmtyp, quellknoten);
        zeile(j, beleg);
        vorgaenge1 *w = nullptr;
        dialogKonvertieren(j, ziel, false, &w);
        if (QTest::currentTestFailed())
            return;
        const qint64 neu = a->id("select max(Lnummer) from \"Vorgänge\"");
        QCOMPARE(a->id("select Art in (?, ?) from \"Vorgänge\" where Lnummer = ?", {ziel, ziel + 1, neu}), 1);
        QCOMPARE(j->tvvorgaenge->currentItem()->data(0, Qt::UserRole).toString(), zielknoten);
        QCOMPARE(j->datvorgaenge->field(QStringLiteral("Lnummer")).toLongLong(), neu);
        QCOMPARE(w->schluessel(), neu);
        QCOMPARE(w->aktion(), int(JournalLink::Aendern));
        QCOMPARE(w->windowTitle(), titel + QStringLiteral(" fertigstellen"));
        QVERIFY(w->isVisible());
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(j->datvorgaenge->field(QStringLiteral("Lnummer")).toLongLong(), neu);

        // A copy of it saved: the journal stands on the copy.
        QTest::mouseClick(j->cmdkopieren, Qt::LeftButton);
        QCoreApplication::processEvents();
        w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        QVERIFY(w);
        QCOMPARE(w->aktion(), int(JournalLink::Kopieren));
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        const qint64 kopie = a->id("select max(Lnummer) from \"Vorgänge\"");
        QVERIFY(kopie > neu);
        QCOMPARE(j->datvorgaenge->field(QStringLiteral("Lnummer")).toLongLong(), kopie);
    }

    // "Stornieren" of an invoice with a down payment in the journal: the credit note negates the
    // down payment with the values, in the editor, on the plant and on paper; it keeps the invoice
    // it reverses and its print names that invoice, not the other invoice of the same address,
    // day and gross sum; a second cancellation is refused in the journal and, where the editor
    // was opened for it anyway, by its save; the journal does not delete the invoice while the
    // credit note stands, and once the invoice is gone (an older version deleted it), the credit
    // note keeps its reference and still prints as the credit note of that invoice.
    void stornieren_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QString>("formular");
        QTest::addColumn<QString>("storno");
        const QString re = QStringLiteral("Vorgänge_Rechnungen_Formular");
        const QString ein = QStringLiteral("Vorgänge_Eingangsrechnungen_Formular");
        QTest::newRow("biogas, invoice") << 7 << 7 << "Rechnungen" << re << "Storno zu Rechnung 107";
        QTest::newRow("biogas, cash invoice") << 7 << 8 << "Rechnungen" << re << "Storno zu Rechnung 107";
        QTest::newRow("biogas, incoming invoice")
            << 7 << 17 << "Eingangsrechnungen" << ein << "Storno zu Eingangsrechnung 107";
        QTest::newRow("biogas, incoming cash invoice")
            << 7 << 18 << "Eingangsrechnungen" << ein << "Storno zu Eingangsrechnung 107";
        QTest::newRow("merchandise, invoice") << 3 << 7 << "Zielrechnungen" << re << "Storno zu Rechnung 107";
        QTest::newRow("merchandise, cash invoice") << 3 << 8 << "Barrechnungen" << re << "Storno zu Rechnung 107";
        QTest::newRow("merchandise, incoming invoice")
            << 3 << 17 << "Ziel-Eingangsrechnungen" << ein << "Storno zu Eingangsrechnung 107";
        QTest::newRow("merchandise, incoming cash invoice")
            << 3 << 18 << "Bar-Eingangsrechnungen" << ein << "Storno zu Eingangsrechnung 107";
    }
    void stornieren()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, art);
        QFETCH(QString, knoten);
        QFETCH(QString, formular);
        QFETCH(QString, storno);
        Globals &gl = g();
        const QString reporte = File::inProgramFolder(File::Reporte);
        for (const QString &f : QDir(reporte).entryList({"Vorgänge_*.lst"}))
            QFile::remove(QDir(reporte).filePath(f));
        File::fillFromInstallFolder({File::Reporte});
        gl.Druckername.clear();
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), a->env.tempPath("drucker")));
        QDir(exportordner()).removeRecursively();

        // The invoice 107 and the one of the other payment kind, 108, of the same address, day and sum.
        const qint64 adresse = a->adressen[0];
        const int andere = art % 2 == 1 ? art + 1 : art - 1;
        const qint64 rechnung = this->rechnung(art, 107, adresse);
        const qint64 zwilling = this->rechnung(andere, 108, adresse);
        QCOMPARE(a->wert("select Bruttosumme from \"Vorgänge\" where Lnummer = ?", {rechnung}),
                 a->wert("select Bruttosumme from \"Vorgänge\" where Lnummer = ?", {zwilling}));
        // 500,00, 20,00 of it paid in advance: 480,00 due.
        a->exec("update \"Vorgänge\" set Anzahlung = 200000, EndSumme = Bruttosumme - 200000 where Lnummer = ?",
                {rechnung});
        const auto kopf = [&](const char *spalte, qint64 beleg) {
            return Currency::fromSql(a->wert(
                QStringLiteral("select %1 from \"Vorgänge\" where Lnummer = ?").arg(QLatin1String(spalte)), {beleg}));
        };
        QCOMPARE(kopf("Bruttosumme", rechnung), c("500"));
        vorgaenge *j = a->journal(programmtyp, knoten);
        zeile(j, rechnung);
        waehlen(j->cboAendern, 1);
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        QVERIFY(w);
        QCOMPARE(w->aktion(), int(JournalLink::Stornieren));
        const auto betraege = [&] {
            return QList<Currency>{*w->txtbruttosumme->value(), *w->txtanzahlung->value(), *w->txtrestbetrag->value()};
        };
        QCOMPARE(betraege(), (QList<Currency>{c("-500"), c("-20"), c("-480")}));
        // Leaving the down payment keeps it: it lies between 0 and the credit note's amount.
        WindowFixture::betreten(w->txtanzahlung, WindowFixture::Eingabe::Klick);
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(a->env.dialogs().shown().size(), 0);
        QCOMPARE(betraege(), (QList<Currency>{c("-500"), c("-20"), c("-480")}));
        // The print saves the new document first.
        w->cmdLL->setProperty("Tag", QStringLiteral("5"));
        QTest::mouseClick(w->cmdLL, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        const qint64 gutschrift = a->id("select Lnummer from \"Vorgänge\" where StornoZu = ?", {rechnung});
        QVERIFY(gutschrift > 0);
        QCOMPARE(a->id("select count(*) from \"Vorgänge\" where StornoZu is not null"), 1);
        for (const char *spalte : {"Bruttosumme", "Anzahlung", "EndSumme"})
            QCOMPARE(kopf(spalte, gutschrift), Currency() - kopf(spalte, rechnung));
        QCOMPARE(kopf("EndSumme", gutschrift), c("-480"));
        const double nummer = a->wert("select nummer from \"Vorgänge\" where Lnummer = ?", {gutschrift}).toDouble();
        const auto gedruckt = [&] {
            const QStringList dateien = QDir(exportordner()).entryList(QDir::Files);
            const QString text =
                dateien.size() == 1 ? ReportTest::pdfText(QDir(exportordner()).filePath(dateien.first())) : QString();
            QDir(exportordner()).removeRecursively();
            return text;
        };
        const QString text = gedruckt();
        QVERIFY2(text.contains(storno) && !text.contains(QStringLiteral(" 108")), qPrintable(text));
        if (art == 7 || art == 8)
            QVERIFY2(text.contains(QStringLiteral("abzüglich Anzahlung -20,00 EUR Restbetrag -480,00 EUR")),
                     qPrintable(text));
        const Currency nachStorno = bestand(a->mais);

        // A second cancellation: the journal refuses it and names the credit note.
        const QString meldung =
            Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("Storno"), {}, QStringLiteral("vorhanden"))
                .arg(nummer);
        const int koepfe = a->wert("select count(*) from \"Vorgänge\"").toInt();
        j = a->journal(programmtyp, knoten);
        zeile(j, rechnung);
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        waehlen(j->cboAendern, 1);
        QCOMPARE(a->env.dialogs().pending(), 0);
        // The editor was not handed the invoice: it still shows the credit note.
        QCOMPARE(w->aktion(), int(JournalLink::Aendern));
        QCOMPARE(w->schluessel(), gutschrift);
        // The editor opened for it all the same (another workstation): its save refuses.
        w = a->oeffnen(art, JournalLink::Stornieren, rechnung);
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(a->wert("select count(*) from \"Vorgänge\"").toInt(), koepfe);
        QCOMPARE(bestand(a->mais), nachStorno);
        // The invoice of the other payment kind can still be cancelled.
        QCOMPARE(a->id("select count(*) from \"Vorgänge\" where StornoZu = ?", {zwilling}), 0);

        // The journal does not delete the invoice while its credit note exists, and names it.
        j = a->journal(programmtyp, knoten);
        zeile(j, rechnung);
        a->env.dialogs().expectMessage(
            Dialogs::Answer::Ok,
            QStringLiteral("solange die Gutschrift besteht, die ihn storniert. Löschen Sie zuerst die Gutschrift:\n"
                           "Gutschrift %1 vom ")
                .arg(nummer));
        QTest::mouseClick(j->cmdloeschen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        QCOMPARE(a->id("select count(*) from \"Vorgänge\" where Lnummer = ?", {rechnung}), 1);
        QCOMPARE(bestand(a->mais), nachStorno);
        // The invoice gone all the same (deleted by an older version): the credit note keeps its
        // reference and prints as the credit note of invoice 107.
        a->exec("delete from Bewegungen where Vorgang = ?", {rechnung});
        a->exec("delete from \"Vorgänge\" where Lnummer = ?", {rechnung});
        QCOMPARE(a->id("select StornoZu from \"Vorgänge\" where Lnummer = ?", {gutschrift}), rechnung);
        j = a->journal(programmtyp, knoten);
        zeile(j, gutschrift);
        waehlen(j->cboAendern, 0);
        w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        QVERIFY(w);
        QCOMPARE(w->schluessel(), gutschrift);
        w->cmdLL->setProperty("Tag", QStringLiteral("5"));
        QTest::mouseClick(w->cmdLL, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a->env.dialogs().pending(), 0);
        const QString nachLoeschen = gedruckt();
        const QString titel = QStringLiteral("%1 %2")
                                  .arg(art < 13 ? QStringLiteral("Gutschrift") : QStringLiteral("Eingangsgutschrift"))
                                  .arg(nummer);
        QVERIFY2(nachLoeschen.contains(titel) && nachLoeschen.contains(storno), qPrintable(nachLoeschen));
    }

    // The same editor shows a stored document of every kind, each on a gross price list of its
    // own; after each one a new document starts as the session's first one did: for an address
    // without a price list of its own (the built-in row, or none at all) the plant's price list,
    // net, and the presets of its kind; before an address is typed the built-in rows, net or
    // gross as the list shown says.
    void neuerBelegWieDerErste_data()
    {
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("ohneAdresse");
        QTest::addColumn<bool>("ohneListe"); // the address's price list is empty, not the built-in row
        for (const int typ : {7, 3})
            for (const int art : {1, 4, 7, 17})
                for (const int fall : {0, 1, 2})
                    QTest::addRow("%s, kind %d%s", typ == 7 ? "biogas" : "merchandise", art,
                                  fall == 1   ? ", no address typed"
                                  : fall == 2 ? ", address without a price list"
                                              : "")
                        << typ << art << (fall == 1) << (fall == 2);
    }
    void neuerBelegWieDerErste()
    {
        QFETCH(int, programmtyp);
        QFETCH(int, art);
        QFETCH(bool, ohneAdresse);
        QFETCH(bool, ohneListe);
        g().ProgramTypeNr = programmtyp;
        g().Programmtyp = programmtyp == 3 ? QStringLiteral("Warenwirtschaft") : QStringLiteral("Biogas");
        {
            QFile f(QDir(a->env.programDir()).filePath(QStringLiteral("Reporte/Vorgänge_Reservierungen_Formular.lst")));
            f.open(QIODevice::WriteOnly);
        }
        const qint64 adresse = a->adressen[0];
        a->exec("update Kunden set preisliste = ? where Lnummer = ?",
                {ohneListe ? QVariant() : QVariant(g().StdLNrPreislisten), adresse});
        const qint64 anlageliste = a->id("select preisliste from Einstellungen");
        a->exec("insert into Preislisten (Nummer, Bezeichnung, aktiv, netto) values (9, 'Brutto', 1, 0)");
        const qint64 brutto = a->id("select Lnummer from Preislisten where Nummer = 9");
        a->exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values (?, ?, 80000, 0, 0, 0)",
                {a->mais, brutto});

        // The last invoice of each sequence is a cash one, and stays the last: the documents shown
        // have lower numbers.
        rechnung(18, 60, adresse);
        const QStringList erster = neuerBeleg(art, ohneAdresse ? 0 : adresse);
        if (ohneAdresse) {
            // The built-in rows, net or gross as the price list shown says.
            const QString liste =
                a->wert("select netto from Preislisten where Lnummer = ?", {g().StdLNrPreislisten}).toInt() == 1
                    ? QStringLiteral("netto 1: Nettopreis, Nettobetrag")
                    : QStringLiteral("netto 0: Bruttopreis, Bruttobetrag");
            QVERIFY2(erster.at(1).startsWith(QStringLiteral("cbopreisliste=%1 ").arg(g().StdLNrPreislisten)),
                     qPrintable(erster.join(u'\n')));
            QCOMPARE(erster.at(7), liste);
        } else {
            // A supplier without a list of its own is priced by none (the settings' list sells),
            // net or gross as the settings' list is.
            const bool einkauf = art >= 13;
            QVERIFY2(erster.at(1).startsWith(
                         QStringLiteral("cbopreisliste=%1 ").arg(einkauf ? g().StdLNrPreislisten : anlageliste)),
                     qPrintable(erster.join(u'\n')));
            QCOMPARE(erster.at(7), QStringLiteral("netto 1: Nettopreis, Nettobetrag"));
            QCOMPARE(erster.last(), einkauf ? QStringLiteral("0,0000 0,0000") : QStringLiteral("5,0000 15,0000"));
        }
        for (const int andere : {1, 2, 3, 4, 7, 8, 13, 14, 17, 18}) {
            const qint64 beleg = a->speichern(andere, 20 + andere, 2, 2);
            a->exec("update \"Vorgänge\" set preisliste = ?, netto = 0, Kunde = ? where Lnummer = ?",
                    {brutto, adresse, beleg});
            vorgaenge1 *w = a->oeffnen(andere == 8 || andere == 18 ? andere - 1 : andere, JournalLink::Aendern, beleg);
            QCOMPARE(w->schluessel(), beleg);
            QCOMPARE(w->cbopreisliste->tag().toLongLong(), brutto);
            QCOMPARE(w->NettoPreise, 0);
            QCOMPARE(neuerBeleg(art, ohneAdresse ? 0 : adresse), erster);
            QCOMPARE(a->env.dialogs().pending(), 0);
        }
        QCOMPARE(a->env.dialogs().texts(), QStringList());
    }
};

QTEST_MAIN(tst_belegketten)
#include "tst_belegketten.moc"
