/*
 * Drives the journal window as a user would, through grid clicks, the mode chooser and its
 * buttons, and compares what reaches the preview, the designer, export files, printer files or
 * work tables with expected text. The usual path is: write rows by SQL, open the journal, choose a
 * node, select rows, pick a mode, then read the recorded result. Rows must be in the database
 * before the journal opens or is switched to their node. The tests share the plant, the recorded
 * report dialogs and process-wide globals, which init() sets up afresh and cleanup() takes down.
 * Amounts, weights, quantities and percentages are stored as integers scaled by 10000, so 1190000
 * prints as 119,00.
 */
#include "journalfixture.h"

#include "report/pdftext.h"
#include "report/reporttest.h"
#include "reports/reportplant.h"

#include "common/file.h"
#include "common/journalimports.h"
#include "documents/auswiegungen.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/report/reporttexts.h"
#include "reports/reporthost.h"
#include "ui/datefield.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>

// The journal's print command through the real report layer and the shipped forms: preview,
// export to PDF and XLS, paper for every selected document on the printer of its stored
// position, the weighing ticket with its checks; the conversion, invoicing and import commands.
class tst_journaldruck : public QObject
{
    Q_OBJECT

    std::unique_ptr<JournalAnlage> anlage;
    // Not owned: init() hands the object to Report::ReportDialogs and keeps this pointer only to
    // read the recorded previews and designer calls. It is valid from init() until cleanup()
    // installs nullptr.
    RecordedDialogs *shown = nullptr;

    // Inserts one document of Art 7 and returns its key. The position goes into Vorschau1, the
    // column that selects the printer, and nummer also makes up the customer name. grossAmount is
    // written the German way and must parse, because the result is dereferenced unchecked:
    // "-123,45" is stored as -1234500.
    qint64 rechnung(int nummer, const char *formular, int position, const char *grossAmount = "123")
    {
        anlage->exec(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Kundenname, FormularName1, "
                                    "Kopien1, Vorschau1, Bruttosumme, Anzahlung, EndSumme, Rechnungsadresse1) "
                                    "VALUES (7, ?, '20240601', 1, ?, ?, 1, ?, ?, 0, 0, 'Hof Berger')"),
                     {nummer, QStringLiteral("Kunde %1").arg(nummer), QString::fromUtf8(formular), position,
                      Currency::parse(QString::fromUtf8(grossAmount))->toSql()});
        // Takes the highest key as that of the row just inserted, which holds as long as new rows
        // get rising keys and nothing else inserts in between.
        return anlage->wert(QStringLiteral("SELECT max(lnummer) FROM \"Vorgänge\"")).toLongLong();
    }
    // Selects the row of a document number by a real mouse click, so the journal's own selection
    // and current-record handling run. With dazu the click carries Ctrl and adds to the selection;
    // without it the selection starts anew. The row clicked last becomes the current one, so the
    // order of calls matters to the tests.
    static void waehlen(vorgaenge *w, int nummer, bool dazu)
    {
        FilterGrid *grd = w->JournalGridHolen();
        // The number is looked up as text among the rows on show. indexOf gives -1 for a number
        // not listed, and the check below then fails the test instead of clicking at an invalid
        // index.
        const int zeile = int(JournalAnlage::nummern(w).indexOf(QString::number(nummer)));
        QVERIFY2(zeile >= 0, qPrintable(QString::number(nummer)));
        const QModelIndex zelle = grd->model()->index(zeile, JournalAnlage::spalte(grd));
        // Scrolling comes first because visualRect is in viewport coordinates, and the click would
        // land outside the viewport for a row out of view.
        grd->scrollTo(zelle);
        QTest::mouseClick(grd->viewport(), Qt::LeftButton, dazu ? Qt::ControlModifier : Qt::NoModifier,
                          grd->visualRect(zelle).center());
        QCoreApplication::processEvents();
    }
    // Picks an entry of the print chooser and thereby runs it. The tests use 0 for preview, 1 for
    // paper, 2 for the designer, 4 for XLS and 5 for PDF.
    static void modus(vorgaenge *w, int index)
    {
        w->cboLL->setCurrentIndex(index);
        // A QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand. The index is set first so that a handler reading the box
        // sees the new entry.
        emit w->cboLL->activated(index);
        QCoreApplication::processEvents();
    }
    // Flattens a preview into one string with "|" between texts. An expectation such as
    // "Gesamtbetrag|119,00 EUR" therefore checks that the two texts follow each other directly,
    // not merely that both occur.
    static QString vorschautext(const Report::DisplayDocument &doc)
    {
        QStringList t;
        for (int p = 0; p < doc.pages.size(); ++p)
            t << doc.texts(p);
        return t.join(u'|');
    }
    // Lists the export files matching a wildcard, sorted by name. The sorting makes the result
    // comparable with a fixed list: "x.PDF" comes before "x_2.PDF" because "." sorts before "_".
    QStringList exporte(const QString &muster) const
    {
        return QDir(File::inProgramFolder(File::Exporte)).entryList({muster}, QDir::Files, QDir::Name);
    }

private slots:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // the documents or settings of the one before.
    void init()
    {
        anlage = std::make_unique<JournalAnlage>();
        Globals &gl = g();
        // The folder must be set before fillFromInstallFolder, which takes the shipped report
        // forms from it. Tests that add a form of their own write it into the filled folder
        // afterwards.
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        // Globals outlive the plant object, so a path or printer name left by an earlier test
        // would carry over. papier() relies on this when it reads Druckername as the result of its
        // own printing.
        gl.Auswertungspfad.clear();
        gl.Druckername.clear();
        // The documents of these tests are dated 2024 while the clock below stands in 2025. The
        // stored period is cleared so that the journal does not open narrowed to a year, month or
        // day that hides them.
        anlage->exec(QStringLiteral("UPDATE Betrieb2 SET Journaljahr = 0, Journalmonat = 0, JournalTag = 0"));
        anlage->exec(QStringLiteral("UPDATE Betrieb1 SET Betriebname = 'Hof Sonnleiten'"));
        // Slot 2 has no label, so the list of a print line offers slots 1 and 3 at positions 0 and 1.
        anlage->exec(QStringLiteral("UPDATE Einstellungen SET BezDr1 = 'Büro', BezDr2 = NULL, BezDr3 = 'Halle', "
                                    "NameDr1 = 'Büro', NameDr3 = 'Halle'"));
        ReportHost::reset();
        auto d = std::make_unique<RecordedDialogs>();
        // The pointer is taken before the move, since the unique_ptr is empty afterwards.
        shown = d.get();
        Report::ReportDialogs::install(std::move(d));
        // Fixes the program's date so that names built from it are predictable: beleg() expects
        // 01.02.2025 in its export names.
        Clock::set(QDateTime(QDate(2025, 2, 1), QTime(9, 0)));
        // The engine's own messages read the text database, as at the program's start.
        Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
            return Texte::textOrEmpty(form, element, QString(), property);
        });
    }
    void cleanup()
    {
        // Each message a test announced with expectMessage must have been shown by now; one still
        // pending means that the program stayed silent where it should have spoken.
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        Report::PrinterCatalog::install(nullptr);
        // Destroys the recorder, so shown must not be read from here until the next init().
        Report::ReportDialogs::install(nullptr);
        Report::setTextProvider({});
        ReportHost::reset();
        // The plant goes after the report layer has been reset, so nothing there is still
        // installed when its database and dialogs disappear.
        anlage.reset();
    }

    // Preview and exports take the current record alone; the export is named by the document's
    // number and never overwritten.
    void beleg()
    {
        // The negative total makes this document a credit note. Its amount in words is read digit
        // by digit: -123,45 becomes "minus eins zwei drei ,45".
        const qint64 k = rechnung(301, "Vorgänge_Rechnungen_Formular", 0, "-123,45");
        const qint64 andere = rechnung(302, "Vorgänge_Rechnungen_Formular", 0);
        // The positions print below their document, in their order, though the plant ties them to
        // it by no foreign key.
        anlage->exec(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position, Text, mengeist, wert) VALUES "
                                    "(?, 2, 'Grassilage', 30000, 1500000), (?, 1, 'Maissilage', 120000, 9000000), "
                                    "(?, 1, 'Gülle', 10000, 10000)"),
                     {k, k, andere});
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Rechnungen"));
        // Both documents end up selected, with 301 clicked last and so current. That 302 appears
        // nowhere in the preview shows that the rest of the selection is ignored.
        waehlen(w, 302, false);
        waehlen(w, 301, true);
        modus(w, 0);
        // Choosing a mode runs it at once and also leaves it on the button, as its Tag and
        // caption, so that a later click on the button repeats it.
        QCOMPARE(w->cmdLL->property("Tag").toString(), QStringLiteral("0"));
        QCOMPARE(w->cmdLL->text(), QStringLiteral("&Vorschau"));
        QCOMPARE(shown->previews.size(), 1);
        const QString text = vorschautext(shown->previews.first());
        // An invoice of a negative total is a credit note, with or without an invoice to name.
        QVERIFY2(text.contains(QStringLiteral("Gutschrift 301")) && text.contains(QStringLiteral("Hof Berger")) &&
                     text.contains(QStringLiteral("minus eins zwei drei ,45")) && !text.contains(QStringLiteral("302")),
                 qPrintable(text));
        // Position 1 was inserted after position 2, so finding Maissilage before Grassilage proves
        // sorting by position and not by key. The value 9000000 prints as 900,00.
        const qsizetype mais = text.indexOf(QStringLiteral("Maissilage"));
        QVERIFY2(mais > 0 && text.indexOf(QStringLiteral("Grassilage")) > mais &&
                     text.contains(QStringLiteral("900,00")) && !text.contains(QStringLiteral("Gülle")),
                 qPrintable(text));

        // Choosing the mode already writes the first PDF; the click on the button below writes the
        // second. Two exports of the same document on the same day give the plain name and then
        // the one with "_2".
        modus(w, 5);
        QTest::mouseClick(w->cmdLL, Qt::LeftButton);
        // Named by the number the user sees on the document, not by its key.
        QVERIFY(k != 301);
        // The name is made of the document number and the date of the fixed clock.
        const QString name = QStringLiteral("Vorgang_301_01.02.2025");
        QCOMPARE(exporte(name + u'*'), QStringList({name + QStringLiteral(".PDF"), name + QStringLiteral("_2.PDF")}));
        QFile pdf(QDir(File::inProgramFolder(File::Exporte)).filePath(name + QStringLiteral(".PDF")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Reads the text back out of the written file, so a PDF with the right name but the wrong
        // document would fail.
        QVERIFY(PdfText::read(pdf.readAll()).pages.join(u'|').contains(QStringLiteral("Gutschrift 301")));

        // The PDF files of the same base name do not push this export to "_2": the extension
        // differs, so the plain name is still free.
        modus(w, 4);
        QFile xls(QDir(File::inProgramFolder(File::Exporte)).filePath(name + QStringLiteral(".XLS")));
        QVERIFY(xls.open(QIODevice::ReadOnly));
        const QString tabelle = QString::fromUtf8(xls.readAll());
        // The spreadsheet holds this document's positions, none of the other's.
        QVERIFY(tabelle.contains(QStringLiteral("Maissilage")) && !tabelle.contains(QStringLiteral("Gülle")));
        // Still the one preview from the start: neither kind of export opens one.
        QCOMPARE(shown->previews.size(), 1);
    }

    // The invoice a business sends, as the shipped form prints it: the address closed up and
    // without the built-in country, the delivery date (the document's own where none is set), the
    // payment term, each position's unit, the totals in the plant's currency with a VAT line for
    // each rate the document has and none without a base; a cancellation is titled a credit note,
    // names the invoice it reverses and prints its VAT.
    void versandformular_data()
    {
        // Columns: the change applied to the data, which document to show, the texts that must be
        // printed and those that must not.
        QTest::addColumn<QString>("aenderung"); // SQL (statements split by ";") on the heads before they are shown
        QTest::addColumn<bool>("storno");       // show the cancellation 302 of invoice 301
        QTest::addColumn<QStringList>("gedruckt");
        QTest::addColumn<QStringList>("nicht");
        QTest::newRow("address closed up, built-in country left out")
            << "" << false << QStringList{"Herrn|Franz Berger|Dorfstraße 5|83022 Rosenheim|Rechnung 301"}
            << QStringList{"nicht zugeordnet"};
        // The address carries the country as text in its sixth line. Only the name of the built-in
        // entry, "nicht zugeordnet", is left out; a real country follows the town.
        QTest::newRow("a country of its own") << "UPDATE \"Vorgänge\" SET Rechnungsadresse6 = 'Österreich'" << false
                                              << QStringList{"83022 Rosenheim|Österreich"} << QStringList{};
        QTest::newRow("dates, payment term, unit and currency")
            << "UPDATE \"Vorgänge\" SET Datum2 = '20240605'" << false
            << QStringList{"Datum: 01.06.2024|Lieferdatum: 05.06.2024",
                           "Zahlungsziel: Netto 14 Tage",
                           "Maissilage|2,00|t|50,00|100,00",
                           "Betrag EUR",
                           "Nettobetrag|100,00 EUR",
                           "USt 19 % von 100,00|19,00 EUR|Gesamtbetrag|119,00 EUR",
                           "In Worten: eins eins neun ,00 EUR"}
            << QStringList{"USt 7", "Storno"};
        // Payment term 1 is the built-in entry according to StdLNrZahlungsziele, so the whole line
        // with its label has to vanish, not just the name.
        QTest::newRow("no delivery date: the document's, built-in payment term")
            << "UPDATE \"Vorgänge\" SET Datum2 = '', zahlungsziel = 1" << false
            << QStringList{"Lieferdatum: 01.06.2024"} << QStringList{"Zahlungsziel"};
        QTest::newRow("older plant's \"0\" for no delivery date")
            << "UPDATE \"Vorgänge\" SET Datum2 = '0'" << false << QStringList{"Lieferdatum: 01.06.2024"}
            << QStringList{"Lieferdatum: 0|"};
        // 119,00 less 20,00 leaves 99,00, stored as 990000. The words must follow the amount due,
        // so the digits of 119 may not turn up in them.
        QTest::newRow("down payment: taken off, the amount due in words")
            << "UPDATE \"Vorgänge\" SET Anzahlung = 200000, EndSumme = 990000" << false
            << QStringList{"Gesamtbetrag|119,00 EUR|abzüglich Anzahlung|20,00 EUR|Restbetrag|99,00 EUR",
                           "In Worten: neun neun ,00 EUR"}
            << QStringList{"eins eins neun"};
        // Anzahlung is 0 in the basic data. The amount in words must then follow the total
        // directly, with no line for a down payment of zero between them.
        QTest::newRow("no down payment, no such lines")
            << "" << false << QStringList{"Gesamtbetrag|119,00 EUR|In Worten"}
            << QStringList{"Anzahlung", "Restbetrag"};
        // 25 t at 33 % dry matter are 8,25 t TM, at 120,00 a t TM 990,00.
        QTest::newRow("priced on dry matter: its share and the price's unit")
            << "UPDATE Bewegungen SET artikel = 9, TM = 330000, mengeist = 250000, preis = 1200000, wert = 9900000"
            << false << QStringList{"Maissilage TM|TM 33,00 %|Maissilage|25,00|8,25|t|t TM|120,00|je t TM|990,00"}
            << QStringList{};
        // The second base 100000 is 10,00; UstLn2 = 3 points to the 7 % rate, and 7000 is its tax
        // of 0,70. The two VAT lines have to stand in the order of their columns.
        QTest::newRow("two rates")
            << "UPDATE \"Vorgänge\" SET Bemessungsgrundlage2 = 100000, UstLn2 = 3, UstWert2 = 7000" << false
            << QStringList{"USt 19 % von 100,00|19,00 EUR|USt 7 % von 10,00|0,70 EUR"} << QStringList{};
        // Only the bases, the first rate and its tax are cleared; net and total keep their
        // amounts. The total must then follow the net amount with no VAT text between them.
        QTest::newRow("no VAT base")
            << "UPDATE \"Vorgänge\" SET Bemessungsgrundlage1 = NULL, UstWert1 = NULL, UstLn1 = NULL, "
               "Bemessungsgrundlage2 = NULL, Bemessungsgrundlage3 = NULL, Bemessungsgrundlage4 = NULL"
            << false << QStringList{"Nettobetrag|100,00 EUR|Gesamtbetrag"} << QStringList{"USt", "% von"};
        // The test stores no StornoZu on 302, yet the invoice 301 has to be named. The base and
        // the tax keep their minus sign, and so do the words.
        QTest::newRow("cancellation") << "" << true
                                      << QStringList{"Gutschrift 302", "Storno zu Rechnung 301",
                                                     "USt 19 % von -100,00|-19,00 EUR", "-119,00 EUR",
                                                     "minus eins eins neun ,00"}
                                      << QStringList{"Rechnung 302"};
        // Its invoice deleted since: titled a credit note all the same, and named by the number the
        // invoice had where the credit note keeps it; where no number is known, no invoice is named.
        QTest::newRow("cancellation of a deleted invoice, its number kept")
            << "UPDATE \"Vorgänge\" SET StornoZu = 999999, StornoZuNummer = 299 WHERE nummer = 302" << true
            << QStringList{"Gutschrift 302", "Storno zu Rechnung 299"} << QStringList{"Rechnung 302", "Rechnung 301"};
        // StornoZu points to a key that no document has. With no number kept either, the line
        // "Storno zu" has to go entirely instead of naming an unknown invoice.
        QTest::newRow("cancellation of a deleted invoice, no number kept")
            << "UPDATE \"Vorgänge\" SET StornoZu = 999999, StornoZuNummer = NULL WHERE nummer = 302" << true
            << QStringList{"Gutschrift 302"} << QStringList{"Rechnung 302", "Storno zu"};
        // The only row with two statements. They run once after 301 is inserted, which removes it,
        // and again after 302, when they find nothing more to delete.
        QTest::newRow("older credit note without a reference, its invoice deleted")
            << "DELETE FROM Bewegungen WHERE Vorgang IN (SELECT Lnummer FROM \"Vorgänge\" WHERE nummer = 301); "
               "DELETE FROM \"Vorgänge\" WHERE nummer = 301"
            << true << QStringList{"Gutschrift 302", "-119,00 EUR"} << QStringList{"Rechnung 302", "Storno zu"};
    }
    void versandformular()
    {
        QFETCH(QString, aenderung);
        QFETCH(bool, storno);
        QFETCH(QStringList, gedruckt);
        QFETCH(QStringList, nicht);
        Globals &gl = g();
        // Key 1 is declared the built-in "not assigned" entry of countries and payment terms,
        // matching the rows inserted below. The form tells by this which names not to print.
        gl.StdLNrStaaten = 1;
        gl.StdLNrZahlungsziele = 1;
        anlage->exec(QStringLiteral("UPDATE Betrieb1 SET \"währungskürzel\" = 'EUR'"));
        // OR REPLACE, here and below, puts the needed row under its fixed key even if the plant
        // already has one there.
        anlage->exec(
            QStringLiteral("INSERT OR REPLACE INTO Staaten (Lnummer, bezeichnung) VALUES (1, 'nicht zugeordnet'), "
                           "(2, 'Österreich')"));
        anlage->exec(QStringLiteral(
            "INSERT OR REPLACE INTO Zahlungsziele (Lnummer, Bezeichnung) VALUES (1, 'nicht zugeordnet'), "
            "(2, 'Netto 14 Tage')"));
        // Rates in ten-thousandths of a percent: 190000 is 19 % and 70000 is 7 %. Key 1 has no
        // percentage and stands for no rate.
        anlage->exec(
            QStringLiteral("INSERT OR REPLACE INTO \"Steuersätze\" (Lnummer, Prozent) VALUES (1, NULL), (2, 190000), "
                           "(3, 70000)"));
        anlage->exec(
            QStringLiteral("INSERT OR REPLACE INTO Einheiten (Lnummer, kurzbezeichnung) VALUES (1, ''), (4, 't')"));
        anlage->exec(QStringLiteral("INSERT OR REPLACE INTO Kunden (Lnummer, aktiv, Name) VALUES (5, 1, 'Berger')"));
        // Only the row priced on dry matter points its position to this article; the others leave
        // the position without one and print its plain unit.
        anlage->exec(QStringLiteral("INSERT OR REPLACE INTO Artikel (Lnummer, aktiv, bezeichnung, VerrechnungTM, "
                                    "Verrechnungeinheit) VALUES (9, 1, 'Maissilage TM', 1, 1)"));
        // The first pass writes invoice 301, the second the same document with reversed signs as
        // 302, and only when the row asks for a cancellation.
        for (const int vorzeichen : {1, -1}) {
            if (vorzeichen < 0 && !storno)
                break;
            // Whole euros to the stored scale with the sign of the pass: 119 becomes 1190000 for
            // the invoice and -1190000 for the cancellation.
            const auto betrag = [&](int euro) { return qint64(euro) * 10000 * vorzeichen; };
            anlage->exec(
                QStringLiteral(
                    "INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Datum2, Aktiv, Kunde, Kundenname, FormularName1, "
                    "Kopien1, Vorschau1, Nettosumme, ustsumme, Bruttosumme, Anzahlung, EndSumme, UstLn1, "
                    "Bemessungsgrundlage1, UstWert1, UstLn2, Bemessungsgrundlage2, UstWert2, Bemessungsgrundlage3, "
                    "Bemessungsgrundlage4, zahlungsziel, Rechnungsadresse1, Rechnungsadresse2, Rechnungsadresse3, "
                    "Rechnungsadresse4, Rechnungsadresse5, Rechnungsadresse6) VALUES (7, ?, '20240601', NULL, 1, 5, "
                    "'Berger', 'Vorgänge_Rechnungen_Formular', 1, 0, ?, ?, ?, 0, 0, 2, ?, ?, 1, 0, 0, 0, 0, 2, "
                    "'Herrn ', 'Franz Berger', '', 'Dorfstraße 5', '83022 Rosenheim', 'nicht zugeordnet')"),
                {vorzeichen > 0 ? 301 : 302, betrag(100), betrag(19), betrag(119), betrag(100), betrag(19)});
            const qint64 k = anlage->wert(QStringLiteral("SELECT max(lnummer) FROM \"Vorgänge\"")).toLongLong();
            // 20000 is a quantity of 2,00 and 500000 a price of 50,00, which makes the 100,00 of
            // the net amount. In a cancellation the quantity and value turn negative while the
            // price stays positive.
            anlage->exec(QStringLiteral("INSERT INTO Bewegungen (Vorgang, position, Text, mengeist, preis, wert, "
                                        "Einheit) VALUES (?, 1, 'Maissilage', ?, 500000, ?, 4)"),
                         {k, 20000 * vorzeichen, betrag(100)});
            // The change runs at the end of each pass. A statement without a WHERE therefore
            // reaches 301 and, if present, 302; one for nummer = 302 matches nothing in the first
            // pass and takes effect in the second.
            for (const QString &sql : aenderung.split(u';', Qt::SkipEmptyParts))
                anlage->exec(sql.trimmed());
        }
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Rechnungen"));
        waehlen(w, storno ? 302 : 301, false);
        modus(w, 0);
        // Checked before first() is called, which needs a preview to be there.
        QCOMPARE(shown->previews.size(), 1);
        const Report::DisplayDocument &doc = shown->previews.first();
        const QString text = vorschautext(doc);
        for (const QString &t : gedruckt)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" in: ") + text));
        for (const QString &t : nicht)
            QVERIFY2(!text.contains(t), qPrintable(t + QStringLiteral(" in: ") + text));
        // The total follows the last line above it: no room is left where a rate is missing.
        const auto oben = [&](const QString &t) {
            // Looks on the first page for an item whose text is exactly t and returns its upper
            // edge; -1 means not found.
            for (const Report::DisplayItem &i : doc.pages.first().items)
                if (i.text == t)
                    return i.rect.top();
            return -1.0;
        };
        // Counts the steps from the net line down to the total: one for the total itself and one
        // for each VAT line. Without a rate that is 1 and the limit 6, with 19 % alone 2 and 11,
        // with both rates 3 and 16.
        const int zeilen = 1 +
                           int(std::count_if(gedruckt.begin(), gedruckt.end(),
                                             [](const QString &t) { return t.contains(QStringLiteral("USt 7")); })) +
                           (text.contains(QStringLiteral("USt 19")) ? 1 : 0);
        // Rejects the -1 of a text that was not found. Otherwise the distance below would be
        // computed from a position that does not exist.
        QCOMPARE_GT(oben(QStringLiteral("Nettobetrag")), 0);
        QCOMPARE_LT(oben(QStringLiteral("Gesamtbetrag")) - oben(QStringLiteral("Nettobetrag")), 5.0 * zeilen + 1);
    }

    // A document stored without a form prints on the one a new document of its kind for its
    // address gets: the address's own, else the settings' form of the kind, else the kind's first
    // template; a wish no template answers falls back the same way.
    void ohneFormular_data()
    {
        // A QVariant, so that a row can store SQL NULL as well as a text; an older plant may hold
        // either for a document without a form.
        QTest::addColumn<QVariant>("gespeichert");
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("einstellung");
        QTest::addColumn<QString>("gedruckt");
        // Must be the name of the file that ohneFormular() writes, without its extension. The
        // title "Probeformular" printed by that form tells it from the shipped one.
        const QString probe = QStringLiteral("Vorgänge_Rechnungen_Formular_Probe");
        QTest::newRow("none stored") << QVariant() << QString() << QString() << "Rechnung 301";
        QTest::newRow("empty text stored") << QVariant(QString()) << QString() << QString() << "Rechnung 301";
        QTest::newRow("the settings' form") << QVariant(QString()) << QString() << probe << "Probeformular";
        // The settings name the shipped form here, so "Probeformular" can only come from the
        // address. This settles which of the two wins.
        QTest::newRow("the address's form first") << QVariant() << probe << "Vorgänge_Rechnungen_Formular"
                                                  << "Probeformular";
        QTest::newRow("a form no template answers") << QVariant() << QString() << "Gibt es nicht"
                                                    << "Rechnung 301";
    }
    void ohneFormular()
    {
        // Only the invalid QVariant counts as null, and it also clears copies and printer
        // position. The one holding a string is not null, so that row keeps one copy and position
        // 0.
        QFETCH(QVariant, gespeichert);
        QFETCH(QString, adresse);
        QFETCH(QString, einstellung);
        QFETCH(QString, gedruckt);
        // Written for every row, including those that expect the shipped form, so that "Rechnung
        // 301" also shows that the extra template is not picked up unasked.
        QFile vorlage(QDir(File::inProgramFolder(File::Reporte))
                          .filePath(QStringLiteral("Vorgänge_Rechnungen_Formular_Probe.lst")));
        QVERIFY(vorlage.open(QIODevice::WriteOnly));
        vorlage.write("#FERMO-REPORT 1 list\n#TITLE Probe\nSORT=default\nKOPF first\n"
                      "  TEXT x=20 y=20 w=170 \"Probeformular\"\n");
        // Closing flushes the file; the report layer reads it by name later in the test.
        vorlage.close();
        const qint64 k = rechnung(301, "", 0);
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, Name, FormularRechnung) VALUES (1, 'Berger', ?)"),
                     {adresse});
        // Stored without a form, the document has no copies and no printer either, as an older
        // plant's documents have them.
        anlage->exec(QStringLiteral("UPDATE \"Vorgänge\" SET FormularName1 = ?, Kopien1 = ?, Vorschau1 = ?, Kunde = "
                                    "(SELECT max(lnummer) FROM Kunden) WHERE lnummer = ?"),
                     {gespeichert, gespeichert.isNull() ? QVariant() : QVariant(1),
                      gespeichert.isNull() ? QVariant() : QVariant(0), k});
        // Row 13 holds the form for invoices, and the name of the form is stored in the column
        // Drucker.
        anlage->exec(QStringLiteral("UPDATE Einstellungformulare SET Drucker = ? WHERE nummer = 13"), {einstellung});
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Rechnungen"));
        waehlen(w, 301, false);
        modus(w, 0);
        // The fallback happens silently: a form that cannot be found in the settings is no reason
        // for a message.
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        QCOMPARE(shown->previews.size(), 1);
        const QString text = vorschautext(shown->previews.first());
        QVERIFY2(text.contains(gedruckt), qPrintable(text));

        // The export has to find the same way to a form, not only the preview.
        modus(w, 5);
        QVERIFY(!exporte(QStringLiteral("Vorgang_301_*.PDF")).isEmpty());
    }

    // Paper: every selected document, the current one first, each on the printer its stored
    // position names; the journal stands on the last one printed.
    void papier()
    {
        // Position 0 means Büro and position 1 means Halle, since the slot without a label is
        // skipped in the list. Two documents go to Büro and the last one to Halle.
        rechnung(301, "Vorgänge_Rechnungen_Formular", 0);
        rechnung(302, "Vorgänge_Rechnungen_Formular", 0);
        rechnung(303, "Vorgänge_Rechnungen_Formular", 1);
        QTemporaryDir ordner;
        auto drucker = std::make_unique<ReportTest::PdfPrinters>(QStringList{"Büro", "Halle"}, QStringLiteral("Büro"),
                                                                 ordner.path());
        // The file paths are asked for before the catalog takes over the printers and empties the
        // local pointer.
        const QString buero = drucker->file(QStringLiteral("Büro"));
        const QString halle = drucker->file(QStringLiteral("Halle"));
        Report::PrinterCatalog::install(std::move(drucker));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Rechnungen"));
        // 302 is clicked last and so is current. It prints first, then 301, then 303, so the run
        // ends on 303 with its printer Halle.
        waehlen(w, 301, false);
        waehlen(w, 303, true);
        waehlen(w, 302, true);
        modus(w, 1);
        QVERIFY(QFileInfo(buero).size() > 0);
        QVERIFY(QFileInfo(halle).size() > 0);
        // Holds the printer used last. If the current document were printed last, this would be
        // Büro and the journal would stand on 302.
        QCOMPARE(g().Druckername, QStringLiteral("Halle"));
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("nummer")).toInt(), 303);
        QVERIFY(shown->previews.isEmpty());
    }

    // No printer stops paper alone, once for the whole selection; a document whose form is
    // missing prints nothing.
    void ohneDruckerUndFormular()
    {
        // An empty printer list and no default printer, as on a machine without any printer
        // installed.
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), anlage->env.dataDir()));
        rechnung(300, "Vorgänge_Rechnungen_Formular", 0);
        rechnung(301, "Vorgänge_Rechnungen_Formular", 0);
        rechnung(302, "Gibt es nicht", 0);
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Rechnungen"));
        waehlen(w, 300, false);
        waehlen(w, 301, true);
        // An expected message has to be announced before the action that raises it, because the
        // answer is needed while the action is still running.
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("kein Drucker installiert"));
        modus(w, 1);
        // Two documents are selected but only one message appears, so the printer check comes once
        // before the run and not per document.
        QCOMPARE(anlage->env.dialogs().shown().size(), 1);
        // The preview with the same selection works without a printer and without a further
        // message.
        modus(w, 0);
        QCOMPARE(shown->previews.size(), 1);
        // The form of 302 answers to no template. A stored name that cannot be found is reported,
        // unlike a document stored without a form, which falls back to another one.
        waehlen(w, 302, false);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Formular dieses Belegs"));
        modus(w, 2);
        QVERIFY(shown->designed.isEmpty());
        QCOMPARE(shown->previews.size(), 1);
        // The designer needs no printer either.
        waehlen(w, 300, false);
        modus(w, 2);
        QVERIFY(!shown->designed.isEmpty());
        // One message for the printer and one for the form; neither the preview nor the designer
        // of 300 added another.
        QCOMPARE(anlage->env.dialogs().shown().size(), 2);
    }

    // Of the two weighings of a ticket the heavier (gross) one comes first, the lighter (tare)
    // second; of two equal ones the second first; a first one of no weight keeps the order.
    void schwerereWiegungZuerst_data()
    {
        // The two weights in kilograms, in the order of selection, and whether the two keys change
        // places.
        QTest::addColumn<int>("erste");
        QTest::addColumn<int>("zweite");
        QTest::addColumn<bool>("getauscht");
        // The rows pin down one rule: swap when the first weight is not zero and not greater than
        // the second. 5000 and 31500 swap, as do 5000 and 5000, while 0 and 5000 stay.
        QTest::newRow("heavier first stays") << 31500 << 5000 << false;
        QTest::newRow("lighter first goes second") << 5000 << 31500 << true;
        QTest::newRow("equal") << 5000 << 5000 << true;
        QTest::newRow("first of no weight") << 0 << 5000 << false;
    }
    void schwerereWiegungZuerst()
    {
        QFETCH(int, erste);
        QFETCH(int, zweite);
        QFETCH(bool, getauscht);
        // Gives an existing weighing its gross weight and returns its key. The kilograms are
        // widened to 64 bits before scaling: 31500 becomes 315000000.
        const auto wiegung = [this](int nummer, int kg) {
            anlage->exec(QStringLiteral("UPDATE Wiegungen SET Gesamtgewicht = ? WHERE nummer = ?"),
                         {qint64(kg) * 10000, nummer});
            return anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = %1").arg(nummer))
                .toLongLong();
        };
        const qint64 a = wiegung(1, erste), b = wiegung(2, zweite);
        QList<qint64> auswahl{a, b};
        // Reorders the list in place; a result that tests as false means that no error occurred.
        QVERIFY(!AusWiegungen::reihenfolge(PlantDb::plantDatabase(), auswahl));
        QCOMPARE(auswahl, getauscht ? (QList<qint64>{b, a}) : (QList<qint64>{a, b}));
    }

    // Covers the checks made before a ticket is printed. Rows with a message must leave the work
    // table empty, so the refusal comes before anything is written to it.
    void wiegeschein_data()
    {
        QTest::addColumn<int>("wiegung");     // the current weighing
        QTest::addColumn<QList<int>>("dazu"); // weighings added to the selection
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QStringList>("zeilen"); // NummerLong of the work table's rows

        // Weighing 1 (31500) takes weighing 3 (5000) as its empty weighing; 2 has no tare.
        QTest::newRow("Leerverwiegung zugeordnet, Auswahl zählt nicht")
            << 3 << QList<int>{} << 0 << QString() << QStringList{"3", "1"};
        // Weighing 2 has no tare of its own and no second weighing is selected to supply one.
        QTest::newRow("ohne Tara") << 2 << QList<int>{} << 0 << QStringLiteral("keine Tara") << QStringList{};
        // With 2 as the current one, three weighings are selected. A ticket takes one or two, so
        // this is refused by number before any tare matters.
        QTest::newRow("drei gewählt") << 2 << QList<int>{1, 3} << 0 << QStringLiteral("eine oder zwei")
                                      << QStringList{};
        // The same weighing that the preview refuses for lack of a tare goes to the designer
        // without a message, and its single row is still written to the work table for the form to
        // use.
        QTest::newRow("Designer prüft nicht") << 2 << QList<int>{} << 2 << QString() << QStringList{"2"};
    }
    // Prepares three weighings, selects them as the row says, runs the mode and then reads the
    // work table AusWiegungen, from which the ticket is printed, as well as the recorded dialogs.
    void wiegeschein()
    {
        QFETCH(int, wiegung);
        QFETCH(QList<int>, dazu);
        QFETCH(int, modus);
        QFETCH(QString, meldung);
        QFETCH(QStringList, zeilen);
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, Name) VALUES (1, 'Fahrer')"));
        anlage->exec(QStringLiteral("INSERT INTO Fahrzeuge (aktiv, Kennzeichen) VALUES (1, 'LL-123')"));
        anlage->exec(QStringLiteral("INSERT INTO Lagerstellen (aktiv, bezeichnung) VALUES (1, 'Halle')"));
        // Applies to every weighing: 50000000 is 5000 kg, with no tare to start with. The two
        // updates after it set the exceptions and so must follow it.
        anlage->exec(
            QStringLiteral("UPDATE Wiegungen SET FormularName = 'Vorgänge_Wiegungen_Formular', Kopien = 1, "
                           "Leergewichtverwenden = 0, Gesamtgewicht = 50000000, "
                           "Fahrer = (SELECT max(lnummer) FROM Kunden), "
                           "Fahrzeug1 = (SELECT max(lnummer) FROM Fahrzeuge), Fahrzeug2 = (SELECT max(lnummer) FROM "
                           "Fahrzeuge), Fahrzeug3 = (SELECT max(lnummer) FROM Fahrzeuge), Lagerstelle = (SELECT "
                           "max(lnummer) FROM Lagerstellen)"));
        // Weighing 3 becomes the heavy one with 31500 kg and takes weighing 1 as its tare. The
        // ticket for 3 therefore lists 3 and then 1 although only 3 is selected.
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Leergewichtverwenden = 2, Leerverwiegung = 1, "
                                    "Gesamtgewicht = 315000000 WHERE nummer = 3"));
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Leergewichtverwenden = 3 WHERE nummer = 1"));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Wiegungen"));
        // The first click goes without Ctrl and clears whatever the journal had selected. The
        // weighing under test is clicked after the loop, so it is the current one.
        for (int i = 0; i < dazu.size(); ++i)
            waehlen(w, dazu[i], i > 0);
        waehlen(w, wiegung, !dazu.isEmpty());
        if (!meldung.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        // The class name is needed because the local variable modus hides the helper of the same
        // name.
        tst_journaldruck::modus(w, modus);
        QStringList ist;
        QSqlQuery q(PlantDb::plantDatabase());
        // Db::query gives a result that tests as false on success. Sorting by the key shows the
        // rows in the order in which they were written, gross before tare.
        if (!Db::query(q, QStringLiteral("SELECT NummerLong FROM AusWiegungen ORDER BY Lnummer")))
            while (q.next())
                ist << q.value(0).toString();
        QCOMPARE(ist, zeilen);
        // A refused ticket may reach neither the preview nor the designer; in designer mode only
        // the designer may have been opened.
        if (modus == 0 && meldung.isEmpty()) {
            QCOMPARE(shown->previews.size(), 1);
            QVERIFY(vorschautext(shown->previews.first()).contains(QStringLiteral("31.500")));
        } else {
            QVERIFY(shown->previews.isEmpty());
            QCOMPARE(shown->designed.isEmpty(), modus != 2);
        }
    }

    // A weighing or a contract stored without a form (the takeover, an older plant) prints on the
    // form the document settings give its kind where a template answers it, else on the kind's
    // shipped one, as a document without a form does.
    void wiegungUndVertragOhneFormular_data()
    {
        // knoten is the journal node to open and also decides in the test which table, form and
        // settings row apply.
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QVariant>("gespeichert");
        QTest::addColumn<QString>("einstellung");
        QTest::addColumn<QString>("gedruckt");
        const QString probe = QStringLiteral("Probeformular");
        // Number 2 is the weighing selected by the test; its number in the title shows that the
        // shipped ticket was printed for the right record.
        QTest::newRow("weighing, none stored") << "Wiegungen" << QVariant() << QString() << "Wiegeschein 2";
        QTest::newRow("weighing, empty text") << "Wiegungen" << QVariant(QString()) << QString() << "Wiegeschein 2";
        QTest::newRow("weighing, the settings' form")
            << "Wiegungen" << QVariant() << "Vorgänge_Wiegungen_Formular_Probe" << probe;
        QTest::newRow("weighing, a form no template answers") << "Wiegungen" << QVariant() << "Gibt es nicht"
                                                              << "Wiegeschein 2";
        QTest::newRow("contract, none stored") << "Vertrag" << QVariant() << QString() << "Liefervertrag 1";
        QTest::newRow("contract, the settings' form")
            << "Vertrag" << QVariant(QString()) << "Vorgänge_Vertrag_Formular_Probe" << probe;
    }
    void wiegungUndVertragOhneFormular()
    {
        QFETCH(QString, knoten);
        QFETCH(QVariant, gespeichert);
        QFETCH(QString, einstellung);
        QFETCH(QString, gedruckt);
        const bool wiegung = knoten == u"Wiegungen";
        // The probe form is named after the kind and has to match the name that the data rows put
        // into the settings.
        const QString probe = wiegung ? QStringLiteral("Vorgänge_Wiegungen_Formular_Probe")
                                      : QStringLiteral("Vorgänge_Vertrag_Formular_Probe");
        QFile vorlage(QDir(File::inProgramFolder(File::Reporte)).filePath(probe + QStringLiteral(".lst")));
        QVERIFY(vorlage.open(QIODevice::WriteOnly));
        vorlage.write("#FERMO-REPORT 1 list\n#TITLE Probe\nSORT=default\nKOPF first\n"
                      "  TEXT x=20 y=20 w=170 \"Probeformular\"\n");
        vorlage.close();
        // Customer, vehicle, article and storage place are created first, because the updates
        // below take the highest key of each table.
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, Name, Namenszeile) VALUES (1, 'Berger', 'Berger')"));
        anlage->exec(QStringLiteral("INSERT INTO Fahrzeuge (aktiv, Kennzeichen) VALUES (1, 'LL-123')"));
        anlage->exec(QStringLiteral("INSERT INTO Artikel (aktiv, bezeichnung) VALUES (1, 'Mais')"));
        anlage->exec(QStringLiteral("INSERT INTO Lagerstellen (aktiv, bezeichnung) VALUES (1, 'Halle')"));
        // Weighing 2 with weighing 1 as its empty weighing; neither has a form or copies.
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET FormularName = ?, Kopien = NULL, Gesamtgewicht = 50000000, "
                                    "Leergewichtverwenden = 3, Fahrer = (SELECT max(lnummer) FROM Kunden), "
                                    "Lagerstelle = (SELECT max(lnummer) FROM Lagerstellen), "
                                    "Fahrzeug1 = (SELECT max(lnummer) FROM Fahrzeuge), Fahrzeug2 = (SELECT "
                                    "max(lnummer) FROM Fahrzeuge), Fahrzeug3 = (SELECT max(lnummer) FROM Fahrzeuge)"),
                     {gespeichert});
        // Must follow the update of all weighings, which would overwrite it. Weighing 2 needs a
        // tare here: without one the ticket is refused with a message, and this test allows none.
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Leergewichtverwenden = 2, Leerverwiegung = 1, "
                                    "Gesamtgewicht = 315000000 WHERE nummer = 2"));
        anlage->exec(QStringLiteral("UPDATE Vertraege SET FormularName = ?, Kopien = NULL, "
                                    "Lieferant = (SELECT max(lnummer) FROM Kunden), "
                                    "Artikel = (SELECT max(lnummer) FROM Artikel)"),
                     {gespeichert});
        // The settings row is 26 for weighings and 25 for contracts; as for invoices, the form
        // name stands in the column Drucker.
        anlage->exec(QStringLiteral("UPDATE Einstellungformulare SET Drucker = ? WHERE nummer = ?"),
                     {einstellung, wiegung ? 26 : 25});
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, knoten);
        waehlen(w, wiegung ? 2 : 1, false);
        modus(w, 0);
        // Neither the form nor the number of copies is stored, and yet nothing is asked or
        // reported.
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        QCOMPARE(shown->previews.size(), 1);
        const QString text = vorschautext(shown->previews.first());
        QVERIFY2(text.contains(gedruckt), qPrintable(text));
    }

    // A ticket whose tare is the vehicles' stored empty weights: their rows show the vehicle and
    // its empty weight, and no weighing number, date or time, which they do not have; the net
    // weight stands below.
    void wiegescheinFahrzeugtara()
    {
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, Name) VALUES (1, 'Fahrer')"));
        anlage->exec(QStringLiteral("INSERT INTO Fahrzeuge (aktiv, Kennzeichen) VALUES (1, 'LL-123')"));
        anlage->exec(QStringLiteral("INSERT INTO Lagerstellen (aktiv, bezeichnung) VALUES (1, 'Halle')"));
        // 315000000 is the gross weight of 31500 kg; the vehicles' empty weights are 7200 and 5100
        // kg. 31500 - 7200 - 5100 gives the 19200 kg stored as Nettogewicht.
        anlage->exec(QStringLiteral(
            "UPDATE Wiegungen SET FormularName = 'Vorgänge_Wiegungen_Formular', Kopien = 1, "
            "Lagerstelle = (SELECT max(lnummer) FROM Lagerstellen), "
            "Leergewichtverwenden = 1, Gesamtgewicht = 315000000, Fahrer = (SELECT max(lnummer) FROM Kunden), "
            "Fahrzeug1 = (SELECT max(lnummer) FROM Fahrzeuge), Fahrzeug2 = (SELECT max(lnummer) FROM Fahrzeuge), "
            "Fahrzeug3 = (SELECT max(lnummer) FROM Fahrzeuge), Fahrzeug1nummer = 7, Fahrzeug1bezeichnung = "
            "'Traktor', Fahrzeug1leergewicht = 72000000, Fahrzeug2nummer = 12, Fahrzeug2bezeichnung = 'Anhänger', "
            "Fahrzeug2leergewicht = 51000000, Fahrzeug3nummer = 0, Nettogewicht = 192000000 WHERE nummer = 2"));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Wiegungen"));
        waehlen(w, 2, false);
        modus(w, 0);
        QCOMPARE(shown->previews.size(), 1);
        const QString text = vorschautext(shown->previews.first());
        // The weighing's own row has number, date, time and weight. Each vehicle follows with only
        // its name and weight; an empty number, date or time printed between them would break the
        // sequence.
        QVERIFY2(text.contains(QStringLiteral("|2|20.02.2024|09:00:00|31.500|Traktor|7.200|Anhänger|5.100")),
                 qPrintable(text));
        // The ticket does the subtraction: the stored net weight under the weights.
        QVERIFY2(text.contains(QStringLiteral("Nettogewicht: 19.200 kg")), qPrintable(text));
    }

    // A contract's supplier values and the purchase VAT rate the tax matrix gives for the
    // article's group and the supplier's tax group; without a matrix row "0".
    void vertrag_data()
    {
        // matrix says whether a tax matrix row is created; erwartet is the whole line printed by
        // the probe form.
        QTest::addColumn<bool>("matrix");
        QTest::addColumn<QString>("erwartet");
        // The stored 75000 prints as "7,5", without trailing zeros. The supplier has no town, so
        // that field must come out empty between its brackets instead of showing its name.
        QTest::newRow("Satz aus der Matrix") << true << QStringLiteral("Satz <7,5> Name <Berger> Ort <> Zeile <Hof>");
        QTest::newRow("ohne Matrixzeile") << false << QStringLiteral("Satz <0> Name <Berger> Ort <> Zeile <Hof>");
    }
    void vertrag()
    {
        QFETCH(bool, matrix);
        QFETCH(QString, erwartet);
        // The angle brackets in the template enclose each value, so that an empty one can still be
        // seen in the printed text.
        QFile vorlage(QDir(File::inProgramFolder(File::Reporte)).filePath(QStringLiteral("Vertrag_Probe.lst")));
        QVERIFY(vorlage.open(QIODevice::WriteOnly));
        vorlage.write(
            "#FERMO-REPORT 1 list\n#TITLE Vertrag\nSORT=default\nKOPF first\n"
            "  TEXT x=20 y=20 w=170 \"Satz <{Steuersatz}> Name <{Lieferant_Name}> Ort <{Lieferant_Ort}> "
            "Zeile <{Lieferant_Namenszeile}>\"\nTABLE Vertraege\n  COL w=40 \"Nr\" \"{Vertraege.Nummer|0}\"\n");
        vorlage.close();
        // The supplier is in tax group 5 and the article below in group 3. The matrix row is
        // looked up by this pair.
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, Namenszeile, Name, steuergruppe) VALUES (1, 'Hof', "
                                    "'Berger', 5)"));
        anlage->exec(QStringLiteral("INSERT INTO Artikel (aktiv, Artikelgruppe) VALUES (1, 3)"));
        anlage->exec(QStringLiteral("INSERT INTO \"Steuersätze\" (Nummer, Prozent, Aktiv, DatumAnlage, UhrzeitAnlage, "
                                    "DatumAenderung, UhrzeitAenderung) VALUES (90, 75000, 1, '20240101', '000000', "
                                    "'20240101', '000000')"));
        // Ties the pair 3 and 5 to the 7,5 % rate inserted just before, found by its highest key.
        // Without this row the rate exists but nothing leads to it.
        if (matrix)
            anlage->exec(QStringLiteral("INSERT INTO Steuertabellen (Artikelgruppe, steuergruppe, zukaufustsatz) "
                                        "VALUES (3, 5, (SELECT max(lnummer) FROM \"Steuersätze\"))"));
        anlage->exec(QStringLiteral("UPDATE Vertraege SET FormularName = 'Vertrag_Probe', Kopien = 1, "
                                    "Lieferant = (SELECT max(lnummer) FROM Kunden), "
                                    "Artikel = (SELECT max(lnummer) FROM Artikel)"));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Vertrag"));
        // No row is clicked here: the contract that is current after the node is opened is the one
        // printed.
        modus(w, 0);
        QCOMPARE(shown->previews.size(), 1);
        const QString text = vorschautext(shown->previews.first());
        QVERIFY2(text.contains(erwartet), qPrintable(text));
    }

    // Convert and invoice open their windows by name; an empty list converts nothing.
    void konvertierenUndVerrechnen()
    {
        // Collects the names of the opened windows in order. The factories below hold a reference
        // to it, so they must be unregistered before it goes out of scope.
        QStringList geoeffnet;
        for (const char *name : {"VorgängeKonv", "VorgängeRe"}) {
            const QString n = QString::fromUtf8(name);
            // Plain widgets take the place of the real windows, since only the opening matters
            // here. The name is captured by value because the loop's string is gone by the time
            // the factory runs.
            WindowFactory::registerWindow(n, [n, &geoeffnet](QWidget *parent) -> QWidget * {
                geoeffnet << n;
                auto *fenster = new QWidget(parent);
                fenster->setObjectName(n);
                return fenster;
            });
        }
        // Runs on every way out, also when a failed check returns early. It is declared after
        // geoeffnet and so is destroyed before it, which keeps the factories from outliving the
        // list.
        const auto weg = qScopeGuard([] {
            WindowFactory::close(QStringLiteral("VorgängeKonv"));
            WindowFactory::close(QStringLiteral("VorgängeRe"));
            WindowFactory::unregisterWindow(QStringLiteral("VorgängeKonv"));
            WindowFactory::unregisterWindow(QStringLiteral("VorgängeRe"));
        });
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, ZuordnungKunde) VALUES (1, 1)"));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Rechnungen"));
        QVERIFY(w->cboRechnung->isVisible());
        // Entry 1 invoices weighings and entry 0 converts. As with the print chooser, activated
        // has to be sent by hand after setting the index.
        w->cboRechnung->setCurrentIndex(1);
        emit w->cboRechnung->activated(1);
        QCOMPARE(w->cmdRechnung->text(), QStringLiteral("&Wiegungen verrechnen"));
        QCOMPARE(geoeffnet, QStringList{"VorgängeRe"});
        w->cboRechnung->setCurrentIndex(0);
        emit w->cboRechnung->activated(0);
        QCOMPARE(geoeffnet, QStringList({"VorgängeRe", "VorgängeKonv"}));
        // The documents are deleted behind the journal's back, so its list still shows them until
        // it is queried again.
        anlage->exec(QStringLiteral("DELETE FROM \"Vorgänge\" WHERE Art IN (7, 8)"));
        WindowFactory::close(QStringLiteral("VorgängeKonv"));
        // Leaving the node and coming back makes the journal query its list anew, now empty.
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        JournalAnlage::klicken(w, QStringLiteral("Rechnungen"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("kein Beleg zum Konvertieren"));
        // The button repeats the choice made last, which was converting. With an empty list it
        // gives a message, and the count below stays at two opened windows.
        w->cmdRechnung_Click();
        QCOMPARE(geoeffnet.size(), 2);
    }

    // The import of the kind on show plugs in; fuelling needs an active fuel article first.
    void importe()
    {
        int laeufe = 0;
        // The import is plugged in as a function under the number of its kind. It only counts its
        // runs, through a reference to the local counter.
        JournalImports::registerImport(42, [&laeufe] { ++laeufe; });
        // Replaces the function with an empty one on leaving the test, because the registry would
        // otherwise keep a reference to a counter that no longer exists.
        const auto weg = qScopeGuard([] { JournalImports::registerImport(42, {}); });
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        // Called directly while a kind without an import is on show. It must do nothing: no
        // message is announced, and the counter is still 0 below.
        w->cmdimport_Click();
        JournalAnlage::klicken(w, QStringLiteral("Tankungen"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Tankstellenartikel"));
        // With no active fuel article the click ends in the message, before the import itself is
        // called.
        QTest::mouseClick(w->cmdimport, Qt::LeftButton);
        QCOMPARE(laeufe, 0);
        // Adding the article is enough: the condition is checked anew at each click, without
        // reopening the journal or changing the node.
        anlage->exec(QStringLiteral("INSERT INTO Artikel (aktiv, Tankstellenartikel) VALUES (1, 1)"));
        QTest::mouseClick(w->cmdimport, Qt::LeftButton);
        QCOMPARE(laeufe, 1);
        // The import goes with its kind: the kinds visited after it show none.
        QVERIFY(w->cmdimport->isVisible());
        for (const char *knoten : {"Angebote", "Lieferscheine", "Rechnungen"}) {
            JournalAnlage::klicken(w, QString::fromUtf8(knoten));
            QVERIFY2(!w->cmdimport->isVisible(), knoten);
        }
    }

    // After an import the journal shows every period: the three choosers on their first entry
    // and no date range.
    void periodeAlleNachImport()
    {
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        // Sets the period to the current day first, so that there is something for periodAll() to
        // undo. In the day and month choosers, index 0 is the entry for all.
        w->cmdTagHeute_Click();
        QVERIFY(w->cboTag->currentIndex() > 0);
        QVERIFY(w->cbomonat->currentIndex() > 0);
        // Kept for the comparison at the end: a filter without the day and month must give a
        // shorter clause.
        const QString mitTag = g().JournalFilter.whereClause();
        w->periodAll();
        QCOMPARE(w->cbojahr->currentIndex(), 0);
        QCOMPARE(w->cbomonat->currentIndex(), 0);
        QCOMPARE(w->cboTag->currentIndex(), 0);
        QVERIFY(w->txtDatumVon->value().isEmpty());
        // The list was queried again, without the day.
        QVERIFY(g().JournalFilter.whereClause().size() < mitTag.size());
    }
};

// Provides main() with a QApplication, which the widgets need. The include after it is required
// because a class with Q_OBJECT is declared in a source file, so its generated code has to be
// compiled here.
QTEST_MAIN(tst_journaldruck)
#include "tst_journaldruck.moc"
