// The document editor's print road through the real report layer and the shipped forms: by
// button and mode, which rows run and what reaches the exported PDF (read back by pdftotext) and
// the spreadsheet; the designer, paper on the printer of the row's stored position, the real
// preview window; a new document saved first and reopened as a change; and what stops the road.
#include "editoranlage.h"

#include "report/reporttest.h"
#include "reports/reportplant.h"

#include "common/file.h"
#include "common/texte.h"
#include "platform/format.h"
#include "platform/report/previewpresenter.h"
#include "platform/report/reportdialogs.h"
#include "reports/reporthost.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The real preview window, noted; the designer noted, not shown.
class Vorschauen : public RecordedDialogs
{
public:
    int entwuerfe = 0;
    void preview(const Report::DisplayDocument &doc, const QString &title) override
    {
        RecordedDialogs::preview(doc, title);
        Report::PreviewPresenter::exec(doc, title);
    }
    void design(const Report::DesignRequest &r) override
    {
        RecordedDialogs::design(r);
        ++entwuerfe;
    }
};

QString exportordner()
{
    return File::inProgramFolder(File::Exporte);
}

QStringList exporte()
{
    return QDir(exportordner()).entryList(QDir::Files, QDir::Name);
}

// A click as the event loop delivers it: the leave check of the field the press took the focus
// from runs between press and release.
void klick(QWidget *w)
{
    QTest::mousePress(w, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QTest::mouseRelease(w, Qt::LeftButton);
    QCoreApplication::processEvents();
}

using ReportTest::pdfText;

// The words of a PDF's first page with their left edge in mm, as pdftotext finds them.
QList<std::pair<QString, double>> pdfWords(const QString &datei)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), datei, QStringLiteral("-")});
    QList<std::pair<QString, double>> out;
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return out;
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(2), m.captured(1).toDouble() * 25.4 / 72});
    }
    return out;
}

double leftOf(const QList<std::pair<QString, double>> &words, const QString &text)
{
    for (const auto &[w, x] : words)
        if (w == text)
            return x;
    return -1;
}

} // namespace

class tst_vorgaenge1druck : public QObject
{
    Q_OBJECT
    std::unique_ptr<Anlage> anlage;
    Vorschauen *dialoge = nullptr;

    // The stored cash invoice 57 opened as a change, its totals and copies as given.
    vorgaenge1 *rechnung(QList<int> kopien, const char *grossAmount = "1234,50", const char *anzahlung = "0",
                         const char *rest = "1234,50")
    {
        vorgaenge1 *w = anlage->oeffnen(7, JournalLink::Aendern, anlage->rechnung);
        w->txtbruttosumme->setValue(c(grossAmount));
        w->txtanzahlung->setValue(c(anzahlung));
        w->txtrestbetrag->setValue(c(rest));
        const std::array<NumberField *, 3> felder{w->txtkopien1, w->txtkopien2, w->txtkopien3};
        for (int r = 0; r < 3; ++r) {
            felder[r]->setValue(Currency::fromInt(kopien[r]));
            if (r > 0)
                w->cboLLFilter[r]->setCurrentIndex(1);
        }
        return w;
    }
    // A click as the user makes it: a row button on the print tab, which is brought to the front.
    static void drucken(vorgaenge1 *w, QPushButton *knopf, int m)
    {
        if (knopf != w->cmdLL)
            w->tabStamm->setCurrentIndex(2);
        knopf->setProperty("Tag", QString::number(m));
        klick(knopf);
    }
    qint64 zeilen(const char *sql) const { return anlage->wert(sql).toLongLong(); }
    // PDF export without a printer, the shipped invoice form in place of the fixture's empty one,
    // and the built-in rate at 19 %.
    void versandFormular()
    {
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), anlage->env.tempPath("drucker")));
        const QString form = QDir(File::inProgramFolder(File::Reporte)).filePath("Vorgänge_Rechnungen_Formular.lst");
        QFile::remove(form);
        QVERIFY(QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Reporte/Vorgänge_Rechnungen_Formular.lst"), form));
        anlage->exec("update Steuersätze set Prozent = 190000 where lnummer = ?", {g().StdLNrSteuersaetze});
    }

private slots:
    void init()
    {
        anlage = std::make_unique<Anlage>();
        Globals &gl = g();
        // The shipped forms in place of the fixture's empty ones.
        for (const QString &f : QDir(File::inProgramFolder(File::Reporte)).entryList({"Vorgänge_*.lst"}))
            QFile::remove(QDir(File::inProgramFolder(File::Reporte)).filePath(f));
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        gl.Auswertungspfad.clear();
        gl.Druckername.clear();
        anlage->exec("update Betrieb1 set Betriebname = 'Hof Sonnleiten'");
        anlage->exec("update Einstellungen set NameDr1 = 'Laser', NameDr3 = 'Etiketten'");
        ReportHost::reset();
        auto d = std::make_unique<Vorschauen>();
        dialoge = d.get();
        Report::ReportDialogs::install(std::move(d));
        Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
            return Texte::textOrEmpty(form, element, QString(), property);
        });
        QDir(exportordner()).removeRecursively();
    }
    void cleanup()
    {
        const int offen = anlage->env.dialogs().pending();
        Report::PrinterCatalog::install(nullptr);
        Report::ReportDialogs::install(nullptr);
        Report::setTextProvider({});
        ReportHost::reset();
        anlage.reset();
        Clock::reset();
        g().BenutzerNr = 0;
        g().Rechte = Rights();
        QCOMPARE(offen, 0);
    }

    // Which rows a button runs, in which mode, and what the files hold: a row button only when
    // its copies are above 0, the main button row 1 always and rows 2 and 3 by their copies.
    void exportUndEntwurf_data()
    {
        QTest::addColumn<int>("knopf");
        QTest::addColumn<int>("modus");
        QTest::addColumn<QList<int>>("kopien");
        QTest::addColumn<QStringList>("dateien");
        QTest::addColumn<int>("entwuerfe");
        const QString tag = QStringLiteral("_57_03.06.2024");
        QTest::newRow("row 2 to PDF") << 2 << 5 << QList<int>{1, 1, 0}
                                      << QStringList{"Rechnung2" + tag + ".PDF"} << 0;
        QTest::newRow("row 3 without copies") << 3 << 5 << QList<int>{1, 1, 0} << QStringList{} << 0;
        QTest::newRow("main, row 1 at 0 copies")
            << 0 << 5 << QList<int>{0, 2, 0}
            << QStringList{"Rechnung1" + tag + ".PDF", "Rechnung2" + tag + ".PDF"} << 0;
        QTest::newRow("main to Excel") << 0 << 4 << QList<int>{1, 0, 0}
                                       << QStringList{"Rechnung1" + tag + ".XLS"} << 0;
        QTest::newRow("main designs rows 1 and 3") << 0 << 2 << QList<int>{0, 0, 1} << QStringList{} << 2;
        QTest::newRow("unknown mode") << 1 << 9 << QList<int>{1, 1, 1} << QStringList{} << 0;
    }
    void exportUndEntwurf()
    {
        QFETCH(int, knopf);
        QFETCH(int, modus);
        QFETCH(QList<int>, kopien);
        QFETCH(QStringList, dateien);
        QFETCH(int, entwuerfe);
        // No printer at all: only paper would need one.
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), anlage->env.tempPath("drucker")));
        vorgaenge1 *w = rechnung(kopien);
        const std::array<QPushButton *, 4> knoepfe{w->cmdLL, w->cmdLL1, w->cmdLL2, w->cmdLL3};
        drucken(w, knoepfe[knopf], modus);
        QCOMPARE(exporte(), dateien);
        QCOMPARE(dialoge->entwuerfe, entwuerfe);
        QVERIFY(dialoge->previews.isEmpty());
        for (const QString &d : dateien) {
            const QString pfad = QDir(exportordner()).filePath(d);
            const QString text = d.endsWith(".PDF") ? pdfText(pfad) : [&] {
                QFile f(pfad);
                f.open(QIODevice::ReadOnly);
                return QString::fromUtf8(f.readAll());
            }();
            QVERIFY2(text.contains("Rechnung 57") || text.contains("<Data ss:Type=\"Number\">14.00</Data>"),
                     qPrintable(text.left(3000)));
            if (d.endsWith(".PDF"))
                QVERIFY2(text.contains("In Worten: eins zwei drei vier ,50") && text.contains("Hof Sonnleiten"),
                         qPrintable(text));
            else
                QVERIFY(text.contains("urn:schemas-microsoft-com:office:spreadsheet"));
        }
        // A row button opens the saved document again as a change, on the print tab.
        if (knopf > 0) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Rechnung ändern"));
            QCOMPARE(w->tabStamm->currentIndex(), 2);
            QCOMPARE(w->aktion(), int(JournalLink::Aendern));
            QCOMPARE(w->schluessel(), anlage->rechnung);
        }
    }

    // The invoice a business sends, read back from the PDF by pdftotext: the recipient's address
    // with its postcode and town, each position's article name, unit and texts, the VAT of each
    // rate beside its rate, and the positions lined up with the letterhead.
    void rechnungWieVerschickt()
    {
        versandFormular();
        anlage->exec("update \"Vorgänge\" set FormularName1 = 'Vorgänge_Rechnungen_Formular', Rechnungsadresse1 = "
                     "'Herrn', Rechnungsadresse2 = 'Franz Berger', Rechnungsadresse3 = '', Rechnungsadresse4 = "
                     "'Dorfstraße 5', Rechnungsadresse5 = '83022 Rosenheim', Rechnungsadresse6 = 'Deutschland' "
                     "where lnummer = ?",
                     {anlage->rechnung});
        anlage->exec("update Artikel set bezeichnung = 'Maissilage' where lnummer = 2");
        anlage->exec("update Bewegungen set Artikeltext = ? where Vorgang = ?",
                     {QStringLiteral("{\\rtf1\\ansi Lose im Fahrsilo\\par}"), anlage->rechnung});
        vorgaenge1 *w = rechnung({1, 0, 0});
        drucken(w, w->cmdLL, 5);
        const QStringList dateien = exporte();
        QCOMPARE(dateien.size(), 1);
        const QString pfad = QDir(exportordner()).filePath(dateien.first());
        const QString text = pdfText(pfad);
        const QString steuer =
            QStringLiteral("USt 19 % von %1 %2")
                .arg(Format::betrag(Currency::fromSql(
                         anlage->wert("select Bemessungsgrundlage1 from \"Vorgänge\" "
                                      "where lnummer = (select max(lnummer) from \"Vorgänge\" where nummer = 57)"))),
                     Format::betrag(Currency::fromSql(
                         anlage->wert("select UstWert1 from \"Vorgänge\" "
                                      "where lnummer = (select max(lnummer) from \"Vorgänge\" where nummer = 57)"))));
        for (const QString &zeile : {QStringLiteral("Franz Berger Dorfstraße 5 83022 Rosenheim Deutschland"),
                                     QStringLiteral("1 Maissilage 1,13 Stk 2,00 2,00 Lose im Fahrsilo 2 "), steuer,
                                     QStringLiteral("Gesamtbetrag")})
            QVERIFY2(text.contains(zeile), qPrintable(zeile + QStringLiteral(" in: ") + text));
        // The letterhead and the address stand at 20 mm; the article column begins one position
        // column (11 mm) and its cell's room further right.
        const auto woerter = pdfWords(pfad);
        QCOMPARE_LT(std::abs(leftOf(woerter, QStringLiteral("Hof")) - 20), 0.5);
        QCOMPARE_LT(std::abs(leftOf(woerter, QStringLiteral("Herrn")) - 20), 0.5);
        QCOMPARE_LT(std::abs(leftOf(woerter, QStringLiteral("Maissilage")) - 31.75), 0.5);
    }

    // A cancellation stores each rate's base and VAT negative, as its totals give them and the
    // journal shows them, and its print has the VAT line and names the invoice it reverses.
    void gutschriftMitUst()
    {
        versandFormular();
        vorgaenge1 *w = anlage->oeffnen(7, JournalLink::Stornieren, anlage->rechnung);
        QCOMPARE(w->txtUstTara1->value().value_or(Currency()).toString(4), QStringLiteral("-10,6400"));
        drucken(w, w->cmdLL, 5);
        const auto kopf = [&](const char *feld) {
            return Currency::fromSql(
                anlage->wert(QStringLiteral("select %1 from \"Vorgänge\" where nummer = 58").arg(QString::fromUtf8(feld))
                                 .toUtf8()));
        };
        QCOMPARE(kopf("Bemessungsgrundlage1"), c("-56"));
        QCOMPARE(kopf("UstWert1"), c("-10,64"));
        QCOMPARE(kopf("ustsumme"), c("-10,64"));
        QCOMPARE(kopf("Bruttosumme"), c("-66,64"));
        // Its file is named after a credit note.
        const QStringList dateien = exporte();
        QCOMPARE(dateien, QStringList{"Gutschrift1_58_03.06.2024.PDF"});
        const QString text = pdfText(QDir(exportordner()).filePath(dateien.first()));
        QVERIFY2(text.contains(QStringLiteral("USt 19 % von -56,00 -10,64")), qPrintable(text));
        // Titled a credit note, it names the invoice it reverses.
        QVERIFY2(text.contains(QStringLiteral("Gutschrift 58")) &&
                     text.contains(QStringLiteral("Storno zu Rechnung 57")) &&
                     !text.contains(QStringLiteral("Rechnung 58")),
                 qPrintable(text));
    }

    // A document of any kind saved without a delivery date was delivered on its own date: it is
    // stored so, and its form prints it, in either program type.
    void ohneLieferdatum_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("programmtyp");
        QTest::addColumn<QString>("formular");
        const QList<std::pair<int, const char *>> arten{{1, "Angebote"},
                                                        {2, "Reservierungen"},
                                                        {3, "Bestellungen"},
                                                        {4, "Lieferscheine"},
                                                        {7, "Rechnungen"},
                                                        {8, "Rechnungen"},
                                                        {13, "Lieferantenbestellungen"},
                                                        {14, "Eingangslieferscheine"},
                                                        {17, "Eingangsrechnungen"},
                                                        {18, "Eingangsrechnungen"}};
        for (const int typ : {7, 3})
            for (const auto &[art, name] : arten)
                QTest::addRow("%s, type %d", name, typ)
                    << art << typ << QStringLiteral("Vorgänge_%1_Formular").arg(QString::fromUtf8(name));
    }
    void ohneLieferdatum()
    {
        QFETCH(int, art);
        QFETCH(int, programmtyp);
        QFETCH(QString, formular);
        versandFormular();
        g().ProgramTypeNr = programmtyp;
        g().Programmtyp = programmtyp == 3 ? QStringLiteral("Warenwirtschaft") : QStringLiteral("Biogas");
        const qint64 beleg = anlage->speichern(art, 500, 1, 1);
        anlage->exec("update \"Vorgänge\" set FormularName1 = ? where lnummer = ?", {formular, beleg});
        // The journal shows cash and credit invoices under one kind.
        vorgaenge1 *w = anlage->oeffnen(art == 8 || art == 18 ? art - 1 : art, JournalLink::Aendern, beleg);
        QCOMPARE(w->txtlieferdatum->value(), QStringLiteral("20240512"));
        Anlage::tippen(w->txtlieferdatum, QString(), w->txtdatum, Anlage::geloescht());
        QCOMPARE(w->txtlieferdatum->value(), QString());
        drucken(w, w->cmdLL, 5);
        QCOMPARE(anlage->wert("select Datum2 from \"Vorgänge\" where nummer = 500 and Art = ?", {art}).toString(),
                 QStringLiteral("20240510"));
        const QStringList dateien = exporte();
        QCOMPARE(dateien.size(), 1);
        const QString text = pdfText(QDir(exportordner()).filePath(dateien.first()));
        QVERIFY2(text.contains(QStringLiteral("Lieferdatum: 10.05.2024")), qPrintable(text));
    }

    // The mode chosen from a list sets the button's tag and caption and prints at once; the next
    // plain click prints again, and the second export gets its own name.
    void moduswahl()
    {
        vorgaenge1 *w = rechnung({1, 1, 1}, "10", "4", "6");
        w->cboLL3->setCurrentIndex(5);
        emit w->cboLL3->activated(5);
        QCoreApplication::processEvents();
        QCOMPARE(eintraege(w->cboLL3), QStringList({"Vorschau", "Drucken", "Designer", "Auswahl", "Excel", "Pdf"}));
        QCOMPARE(w->cmdLL3->property("Tag").toString(), QStringLiteral("5"));
        QCOMPARE(w->cmdLL3->text(), QStringLiteral("&Pdf"));
        QCOMPARE(w->cmdLL->property("Tag").toString(), QStringLiteral("0"));
        QTest::mouseClick(w->cmdLL3, Qt::LeftButton);
        const QString name = QStringLiteral("Rechnung3_57_03.06.2024");
        QCOMPARE(exporte(), QStringList({name + ".PDF", name + "_2.PDF"}));
        // With a down payment the remaining amount is spelt.
        const QString text = pdfText(QDir(exportordner()).filePath(name + ".PDF"));
        QVERIFY2(text.contains("In Worten: sechs ,00"), qPrintable(text));
    }

    // Paper on the printer of the row's stored position (invoice 57 names position 1 of row 1:
    // the third slot), the preview in the real window; without a printer, paper alone is refused
    // and nothing is saved.
    void papierUndVorschau()
    {
        QTemporaryDir ordner;
        auto drucker = std::make_unique<ReportTest::PdfPrinters>(QStringList{"Laser", "Etiketten"},
                                                                 QStringLiteral("Laser"), ordner.path());
        const QString etiketten = drucker->file(QStringLiteral("Etiketten"));
        Report::PrinterCatalog::install(std::move(drucker));
        vorgaenge1 *w = rechnung({2, 0, 0});
        drucken(w, w->cmdLL, 1);
        QCOMPARE(g().Druckername, QStringLiteral("Etiketten"));
        QVERIFY(pdfText(etiketten).contains("Rechnung 57"));

        bool geschlossen = false;
        ReportTest::ModalStep schritt(QStringLiteral("ReportPreview"), [&](QWidget *v) {
            QVERIFY(v->isVisible());
            QTest::mouseClick(v->findChild<QPushButton *>(QStringLiteral("cmdschliessen")), Qt::LeftButton);
            geschlossen = true;
        });
        drucken(w, w->cmdLL1, 0);
        QVERIFY(schritt.shown);
        QVERIFY(geschlossen);
        QCOMPARE(dialoge->previews.size(), 1);

        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), ordner.path()));
        w = rechnung({1, 0, 0});
        w->txtInfo->setText(QStringLiteral("nicht gespeichert"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("kein Drucker installiert"));
        drucken(w, w->cmdLL, 1);
        QCOMPARE(anlage->wert("select info from \"Vorgänge\" where nummer = 57").toString(), QStringLiteral("Info 57"));
    }

    // A user who may only read invoices: nothing is stored and nothing is said, and the document
    // prints as it is stored.
    void nurLesen()
    {
        g().BenutzerNr = 5;
        g().Rechte = Rights(QStringLiteral("1"), true);
        anlage->exec("insert into System (Kunde, Anmerkung) values (5, '1')");
        vorgaenge1 *w = rechnung({1, 0, 0});
        QCOMPARE(w->nurLesen(), 1);
        w->txtInfo->setText(QStringLiteral("nicht gespeichert"));
        drucken(w, w->cmdLL, 5);
        QCOMPARE(exporte(), QStringList{"Rechnung1_57_03.06.2024.PDF"});
        QVERIFY(pdfText(QDir(exportordner()).filePath(exporte().first())).contains("Rechnung 57"));
        QCOMPARE(anlage->wert("select info from \"Vorgänge\" where nummer = 57").toString(), QStringLiteral("Info 57"));
    }

    // A copied document is saved under its new number before it prints, then opened again as
    // the change of the row just written, so the next save updates that row.
    void kopieGespeichertUndGeoeffnet()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Kopieren, anlage->angebot);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(101));
        w->txtkopien1->setValue(Currency::fromInt(1));
        w->txtkopien2->setValue(Currency::fromInt(0));
        drucken(w, w->cmdLL1, 5);
        const qint64 neu = zeilen("select lnummer from \"Vorgänge\" where art = 1 and nummer = 101");
        QVERIFY(neu > anlage->angebot);
        QCOMPARE(
            zeilen("select count(*) from Bewegungen where Vorgang = (select lnummer from \"Vorgänge\" where art = 1 "
                   "and nummer = 101)"),
            8);
        QVERIFY(pdfText(QDir(exportordner()).filePath("Angebot1_101_03.06.2024.PDF")).contains("Angebot 101"));
        QCOMPARE(w->aktion(), int(JournalLink::Aendern));
        QCOMPARE(w->schluessel(), neu);
        QCOMPARE(w->windowTitle(), QStringLiteral("Angebot ändern"));
        w->txtInfo->setText(QStringLiteral("zweimal"));
        QCOMPARE(w->Speichern(), neu);
        QCOMPARE(zeilen("select count(*) from \"Vorgänge\" where art = 1 and nummer = 101"), 1);
        QCOMPARE(anlage->wert("select info from \"Vorgänge\" where nummer = 101").toString(),
                 QStringLiteral("zweimal"));
    }

    // What stops the road: a refused field (its message; the mode chosen from the list stays with
    // the button) or a number another document holds, before anything is stored; a row whose form
    // chooser has no entry, after the save (the print message; the document is not reopened).
    void abbruch_data()
    {
        QTest::addColumn<QString>("fehler"); // the number typed, or "formular"
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("gespeichert"); // `info` of invoice 57 afterwards
        QTest::newRow("refused field") << "0"
                                       << "Belegnummer muss"
                                       << "Info 57";
        QTest::newRow("number taken") << "56"
                                      << "bereits vergeben"
                                      << "Info 57";
        QTest::newRow("no form") << "formular"
                                 << "nicht gedruckt"
                                 << "geändert";
    }
    void abbruch()
    {
        QFETCH(QString, fehler);
        QFETCH(QString, meldung);
        QFETCH(QString, gespeichert);
        vorgaenge1 *w = rechnung({1, 1, 0});
        w->txtInfo->setText(QStringLiteral("geändert"));
        w->setWindowTitle(QStringLiteral("vorher"));
        if (fehler != "formular") {
            QTest::mouseClick(w->txtbelegnummer, Qt::LeftButton);
            w->txtbelegnummer->selectAll();
            QTest::keyClicks(w->txtbelegnummer, fehler);
        }
        if (fehler == "formular")
            w->cboLLFilter[1]->setCurrentIndex(-1);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        w->cboLL2->setCurrentIndex(4);
        emit w->cboLL2->activated(4);
        QCoreApplication::processEvents();
        QCOMPARE(w->cmdLL2->text(), QStringLiteral("&Excel"));
        QCOMPARE(w->cmdLL2->property("Tag").toString(), QStringLiteral("4"));
        QVERIFY(exporte().isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("vorher"));
        QCOMPARE(zeilen("select count(*) from \"Vorgänge\" where nummer = 56"), 1);
        QCOMPARE(anlage->wert("select info from \"Vorgänge\" where nummer = 57").toString(), gespeichert);
    }

    // A press on the cancel button comes before the leave check of an article field that holds
    // the text of no article: that check then stays silent, and the cancel goes through.
    void abbrechenOhneArtikelmeldung()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        LookupCombo *artikel = w->cboArtikel[0];
        QTest::mouseClick(artikel->lineEdit(), Qt::LeftButton);
        QCoreApplication::processEvents();
        artikel->lineEdit()->selectAll();
        QTest::keyClicks(artikel->lineEdit(), QStringLiteral("gibtsnicht"));
        QCoreApplication::processEvents();
        QTest::mouseClick(w->cmdabbrechen, Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QVERIFY(anlage->env.dialogs().shown().isEmpty());
    }
};

QTEST_MAIN(tst_vorgaenge1druck)
#include "tst_vorgaenge1druck.moc"
