// The two stock evaluations on a plant made from the template database, opened through the
// evaluation tree: the lists and their "Alle" buttons (the mixers left out), the kinds, the stock
// on a key date and the movements of a period read back from the exported PDFs, the "no rows"
// cases, the Enter chains and the output modes.
#include "auswertungsbuehne.h"

#include "report/reporttest.h"

#include "evaluations/auslagerbestand.h"
#include "evaluations/auslagerbewegung.h"
#include "reports/rowcopy.h"
#include "stock/figure/artikelbestand.h"
#include "ui/datefield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>

// Tests both stock windows against rows that each test stores itself. Nearly every test calls
// bestand() first, which fills the key members, adds its own movements or documents, and then
// opens a window with oeffnen(). It sets lists, kinds and dates there, and starts the run through
// the print control with an output mode or calls the window's filter steps directly. Results come
// back through export_(), the declarations left in frmAus9(), or the selection statement itself. A
// dialog has to be expected before the click that raises it, and pending() at 0 afterwards shows
// that it came.
class tst_lagerauswertungen : public QObject, public Auswertungsbuehne
{
    Q_OBJECT

    qint64 halle = 0, silo = 0, mischer = 0, leer = 0;
    // Row keys written by bestand(). Qt Test runs all test functions on one object, so a test that
    // skips bestand() would see 0 or the keys of an earlier test's plant.
    qint64 weizen = 0, mais = 0, diesel = 0, strom = 0, guelle = 0;

    // Stores a place in use and returns its key. The kind is a QVariant so that a place can be
    // stored with no kind at all, as lagerKnopf() does; a plain number could not express that.
    qint64 lager(const QString &name, const QVariant &art)
    {
        // The counter is raised before use, so the first place of a test gets 901. It is shared
        // with the documents, so place numbers may have gaps but do not repeat within a test.
        return p->insert(
            QStringLiteral("INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv, Art) VALUES (?, ?, 1, ?)"),
            {900 + ++m_nummer, name, art});
    }
    // `art`: the kind flag's column set to 1.
    qint64 artikel(const QString &kuerzel, const QString &name, const QString &art, qint64 gruppe, qint64 lieferant,
                   int kommamenge = 2)
    {
        // A column name cannot be bound as a value, so the kind's column is put into the text with
        // arg(), and the closing constant 1 in VALUES belongs to it. The unit is fixed at key 3,
        // which berichtszeile() expects to read as "kg".
        return p->insert(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv, Artikelgruppe, Lieferant, "
                                        "Einheit, kommamenge, kommapreis, %1) VALUES (?, ?, 1, ?, ?, 3, ?, 2, 1)")
                             .arg(art),
                         {kuerzel, name, gruppe, lieferant, kommamenge});
    }
    // Quantities in whole units or with decimals; `tm` in percent, empty for none.
    void bewegung(qint64 a, qint64 ort, int belegeart, const QString &datum, const QString &zeit, int richtung,
                  double anzahl, double menge, const QVariant &tm, int lagerbewegung = 1, qint64 vorgang = 0)
    {
        // Quantities, counts and percentages are stored as integers of 1/10000: 31.25 becomes
        // 312500 and 30 % becomes 300000. Rounding matters, because a product just below the whole
        // number would lose one unit in a plain cast.
        const auto roh = [](double v) { return qint64(std::llround(v * 10000)); };
        // A document key of 0 is stored as NULL, as is an empty dry matter. The movements of
        // bestand() therefore have no document, and the movement list is expected to leave them
        // out: its delivery date case must not show the Weizen taken out on 5 December.
        p->exec("INSERT INTO Bewegungen (Vorgang, Belegeart, artikel, lagerstelle, Datum, Zeit, Richtung, Anzahl, "
                "mengeist, TM, Lagerbewegung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {vorgang ? QVariant(vorgang) : QVariant(), belegeart, a, ort, datum, zeit, richtung, roh(anzahl),
                 roh(menge), tm.isNull() ? QVariant() : QVariant(roh(tm.toDouble())), lagerbewegung});
    }
    qint64 beleg(const QString &datum1, const QString &datum2)
    {
        // The first date serves as the invoice date and the second as the delivery date. The
        // second is stored as given, so "0" and an empty text reach the table unchanged for the
        // test of missing delivery dates.
        return p->insert(QStringLiteral("INSERT INTO Vorgänge (Art, nummer, Datum1, Datum2) VALUES (28, ?, ?, ?)"),
                         {++m_nummer, datum1, datum2});
    }
    // Running number for places and documents, set back to 0 by init(), so a test gets the same
    // numbers whichever tests ran before it.
    int m_nummer = 0;

    // Two halls and a mixer in use, one place unused; articles of several kinds, groups and
    // suppliers; stock-takings, movements in and out, one not counted for stock.
    void bestand()
    {
        // The kinds matter for the first selection in the window: 1 marks a mixer, which is left
        // unselected, while the places with 0 are selected.
        halle = lager(QStringLiteral("Halle"), 0);
        mischer = lager(QStringLiteral("Mischer"), 1);
        silo = lager(QStringLiteral("Silo"), 0);
        // Gets no movement below, so it must not turn up in the list of places; listen() checks
        // this by comparing the whole list.
        leer = lager(QStringLiteral("Leerstand"), 0);
        // Keys of article groups taken as given; no group is stored here.
        const qint64 handel = 2, futter = 3;
        // The spaces around the name line are deliberate data: the list has to show "Huber Sepp",
        // and the case for one supplier picks the entry by that trimmed text.
        const qint64 huber = p->insert("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES ('HU', 'Huber', "
                                       "' Huber Sepp ', 1)");
        const qint64 maier = p->insert("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES ('MA', 'Maier', "
                                       "'Maier', 1)");
        // No article names this customer, so the supplier list must not offer it.
        p->insert("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES ('NL', 'Nichtlieferant', "
                  "'Nichtlieferant', 1)");
        // Short names and names sort differently: by name the order is Gülle, Mais, Weizen, by
        // short name it is A1 Weizen, M5 Gülle, Z9 Mais. Changing a short name here can make the
        // sorting case of lagerbestand() meaningless.
        weizen =
            artikel(QStringLiteral("A1"), QStringLiteral("Weizen"), QStringLiteral("Verkaufsartikel"), handel, huber);
        mais = artikel(QStringLiteral("Z9"), QStringLiteral("Mais"), QStringLiteral("Komponente"), futter, huber);
        diesel =
            artikel(QStringLiteral("D1"), QStringLiteral("Diesel"), QStringLiteral("TankstellenArtikel"), handel, 0);
        strom = artikel(QStringLiteral("S1"), QStringLiteral("Strom"), QStringLiteral("Erzeugnis"), futter, 0);
        // The one article with three quantity decimals. The decimals variable of a run must be 3
        // when it is among the articles and 2 when it is not.
        guelle = artikel(QStringLiteral("M5"), QStringLiteral("Gülle"), QStringLiteral("Erzeugnis"), futter, maier, 3);
        // Hall: 1000 at 30 % taken stock of, 200 at 25 % out four days later (800, dry 250).
        bewegung(weizen, halle, 20, "20241201", "080000", 1, 12, 1000, 30);
        // Direction 0 takes out. The dry matter leaves at the movement's own percentage: 1000 at
        // 30 % is 300, less 200 at 25 %, which is 50, leaves 250. The count goes from 12 to 9.
        bewegung(weizen, halle, 5, "20241205", "100000", 0, 3, 200, 25);
        // Silo: its own stock-taking, a day later.
        bewegung(weizen, silo, 20, "20241202", "090000", 1, 4, 437.5, 20);
        // Stands in the mixer, so the default selection does not count it. With the mixer chosen,
        // Mais has 700 + 123 = 823, otherwise 123; the tests tell the two selections apart by
        // these figures.
        bewegung(mais, mischer, 25, "20241210", "070000", 1, 0, 700, QVariant());
        bewegung(mais, halle, 1, "20241103", "070000", 1, 2, 123, QVariant());
        // Counted, but nothing left.
        bewegung(diesel, halle, 20, "20241115", "000000", 1, 0, 0, QVariant());
        // Stored with the stock flag 0. Even with zero stocks printed Strom must stay out, since
        // it has no counted row, while Diesel with its counted 0 is printed.
        bewegung(strom, halle, 1, "20241115", "000000", 1, 5, 999, QVariant(), 0);
        // 8 % of 31.25 gives the dry 2.5 of the list. This is also the earliest dated movement,
        // the day at which alleKnopf() expects "Alle" to start.
        bewegung(guelle, silo, 1, "20241101", "120000", 1, 1, 31.25, 8);
        // Lies after the key date of 16 December, so the default list must show 31,25 and not
        // 81,25.
        bewegung(guelle, silo, 1, "20241220", "120000", 1, 1, 50, 8);
    }

    // The text of the export written under the date-first name, which is removed.
    QString export_(const QString &bericht, const QString &endung = QStringLiteral("PDF"))
    {
        // The name starts with 16.12.2024, the day the tests run on. If no such file exists the
        // result is an empty text, which is how the cases without rows recognise that nothing was
        // exported.
        QFile f(QDir(p->exporte()).filePath(QStringLiteral("16.12.2024_") + bericht + u'.' + endung));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray roh = f.readAll();
        f.close();
        // Removed so that a second run in the same test cannot be mistaken for the first: if it
        // wrote nothing, the next call returns an empty text instead of the old export.
        f.remove();
        // PDF pages are joined by a line break, so a search can run over the whole report; the
        // spreadsheet is XML text and is returned as it stands.
        return endung == u"PDF" ? PdfText::read(roh).pages.join(u'\n') : QString::fromUtf8(roh);
    }

private slots:
    void init()
    {
        // The plant is built anew before each test function and each data row, so rows deleted or
        // changed by one test do not reach the next.
        aufbauen();
        m_nummer = 0;
        // The journal's year and month decide what the month button covers: it must read
        // "Dezember", and the tests that click it store their documents around December 2024.
        g().JournalJahr = 2024;
        g().JournalMonat = 12;
    }
    // Qt Test calls this after a failed check too, so a test that returns early still has its
    // plant taken down.
    void cleanup() { abbauen(); }

    // A supplier list longer than a screen reads its first entries at opening and the rest when
    // it is needed: a run with the list never used prints what the whole list selected prints;
    // the whole list is the former statement's, ties by key; a selection changed from outside
    // keeps the unread entries as they stood.
    void langeLieferantenliste_data() { listen_data(); }
    void langeLieferantenliste()
    {
        QFETCH(QString, fenster);
        bestand();
        // 37 and 45 share no factor, so the numbers run through 0 to 44 out of order and start
        // again after 45 steps. As 45 is divisible by 3, entries i and i + 45 also begin alike: i
        // = 1 and i = 46 both get number 37. Such equal names leave the order to the key.
        for (int i = 0; i < 90; ++i) {
            // Equal names apart from case, and names out of key order.
            const QString name = QStringLiteral("%1ieferant %2").arg(i % 3 ? u'L' : u'l').arg((i * 37) % 45, 2, 10, QChar(u'0'));
            const qint64 k = p->insert("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, ?, ?, 1)",
                                       {QStringLiteral("L%1").arg(i), name, name});
            // The list offers customers that an article names as supplier, so a customer without
            // an article would not lengthen it.
            artikel(QStringLiteral("X%1").arg(i), QStringLiteral("Ware %1").arg(i), QStringLiteral("Verbrauchsartikel"), 2, k);
        }
        // The expected list, read straight from the tables: by name line and, where names are
        // equal, by key. The key as second criterion makes the order unambiguous for the doubled
        // names.
        const FilterList::Entries vorher =
            ausAbfrage("SELECT k.lnummer, k.Namenszeile FROM Kunden k WHERE k.lnummer IN (SELECT m.Lieferant FROM "
                      "Artikel m WHERE m.Lieferant IS NOT NULL) ORDER BY k.Namenszeile, k.lnummer");
        // The 90 suppliers above plus Huber and Maier make at least 92; a shorter result would
        // mean that the comparison below covers too little.
        QVERIFY(vorher.keys.size() > 90);
        const QString bericht = QStringLiteral("Lager_Lagerbestand_Liste");

        auto *w = oeffnen<Lagerauswertung>(fenster);
        QVERIFY(w);
        // At opening the list holds its first entries. They must be the beginning of the whole
        // list, and the unread rest counts as selected, so the list does not restrict the
        // articles.
        QVERIFY(w->lstLieferant->pending());
        QCOMPARE(texte(w->lstLieferant), vorher.texts.mid(0, w->lstLieferant->count()));
        QVERIFY(!w->lstLieferant->restricts());
        // Selecting everything must not force the rest to be read. The pending() check after the
        // print covers both this click and the run itself.
        w->cmdLieferant->click();
        QString ungelesen;
        // Printing is compared for the stock window, whose report name is the one set above; for
        // the movement window the test covers the list alone.
        if (fenster == u"AusLagerbestand") {
            w->druck->cboLL_Click(Ausgabemodus::Pdf);
            ungelesen = export_(bericht);
            QVERIFY(ungelesen.contains(QStringLiteral("Weizen")));
        }
        QVERIFY(w->lstLieferant->pending());
        // Reads the rest on demand. Texts, keys and selection must then match the whole list, and
        // the print that follows must equal the one made from the unread list.
        w->lstLieferant->ensureFilled();
        QVERIFY(!w->lstLieferant->pending());
        QCOMPARE(texte(w->lstLieferant), vorher.texts);
        QCOMPARE(schluessel(w->lstLieferant), vorher.keys);
        QVERIFY(w->lstLieferant->allSelected());
        if (fenster == u"AusLagerbestand") {
            w->druck->cboLL_Click(Ausgabemodus::Pdf);
            QCOMPARE(export_(bericht), ungelesen);
        }
        w->close();

        // A window opened again starts with an unread list, which the next step needs.
        w = oeffnen<Lagerauswertung>(fenster);
        QVERIFY(w->lstLieferant->pending());
        // Position 1 is among the entries already read, so its key can be taken without filling
        // the list.
        const qint64 raus = schluessel(w->lstLieferant).at(1);
        // Taking one entry out means the list can no longer stand for "everything". It has to read
        // the rest at once, and the entries just read have to arrive selected.
        w->lstLieferant->item(1)->setSelected(false);
        QVERIFY(!w->lstLieferant->pending());
        QCOMPARE(schluessel(w->lstLieferant), vorher.keys);
        // The expectation is every key except the one taken out. It is reversed because the list
        // reports its selection from the last entry to the first.
        QList<qint64> gewaehlt = vorher.keys;
        gewaehlt.removeOne(raus);
        std::reverse(gewaehlt.begin(), gewaehlt.end());
        QCOMPARE(w->lstLieferant->selectedKeysLastToFirst(), gewaehlt);
        w->close();

        w = oeffnen<Lagerauswertung>(fenster);
        // The opposite case: the rest is read as well but must arrive unselected. If it came in
        // selected, an emptied list would still choose the suppliers further down.
        w->lstLieferant->clearSelection();
        QVERIFY(!w->lstLieferant->pending());
        QCOMPARE(w->lstLieferant->count(), vorher.keys.size());
        QVERIFY(w->lstLieferant->selectedKeysLastToFirst().isEmpty());
        w->close();
    }

    // The lists offer what is in use; after loading every list is selected as "Alle" selects it
    // (no mixer in `lstLager`) and every kind is ticked.
    void listen_data()
    {
        // langeLieferantenliste() runs on the same rows, so a window added here is opened by that
        // test too.
        QTest::addColumn<QString>("fenster");
        QTest::newRow("stock") << "AusLagerbestand";
        QTest::newRow("movements") << "AusLagerbewegung";
    }
    void listen()
    {
        QFETCH(QString, fenster);
        bestand();
        auto *w = oeffnen<Lagerauswertung>(fenster);
        QVERIFY(w);
        // The three places with a movement; Leerstand has none. The selection on the next line is
        // read from the bottom up, hence Silo before Halle, with the mixer missing.
        QCOMPARE(texte(w->lstLager), (QStringList{"Halle", "Mischer", "Silo"}));
        QCOMPARE(w->lstLager->selectedTextsLastToFirst(), (QStringList{"Silo", "Halle"}));
        // The template's own articles name groups, a supplier and a place too.
        QVERIFY(texte(w->lstArtikelgruppen).contains(QStringLiteral("Futtermittel")));
        // Nichtlieferant is absent because no article names it, and Huber appears without the
        // outer spaces of its stored name.
        QCOMPARE(texte(w->lstLieferant), (QStringList{"Huber Sepp", "Maier", "nicht zugeordnet"}));
        // An empty list is accepted, since what these lists hold depends partly on the template's
        // articles.
        for (FilterList *l : {w->lstArtikelgruppen, w->lstLieferant, w->lstStandort, w->lstLagerstelle})
            QVERIFY(l->isEmpty() || l->allSelected());
        for (QCheckBox *c : w->frazuordnung->findChildren<QCheckBox *>())
            QVERIFY2(c->isChecked(), qPrintable(c->objectName()));
        QCOMPARE(w->cmdDeaktivieren->text(), QStringLiteral("Alle Dektivieren"));
        w->cmdDeaktivieren->click();
        for (QCheckBox *c : w->frazuordnung->findChildren<QCheckBox *>())
            QVERIFY(!c->isChecked());
        w->cmdAktivieren->click();
        // Pins the number of kinds. If the search in the group box found no boxes, the loops
        // around it would check nothing and still pass.
        QCOMPARE(w->frazuordnung->findChildren<QCheckBox *>().size(), 6);
        for (QCheckBox *c : w->frazuordnung->findChildren<QCheckBox *>())
            QVERIFY(c->isChecked());
    }

    // `cmdLager` from a user's selection: the places that are no mixer become selected, a mixer
    // keeps its selection unless it is the first entry.
    void lagerKnopf_data()
    {
        // Both lists of a row name places; the second is compared with the selection read from the
        // last entry to the first.
        QTest::addColumn<bool>("mischerZuerst");
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<QStringList>("nachher");
        QTest::newRow("nothing selected") << false << QStringList{} << QStringList{"Silo", "Halle"};
        // The entries are sorted Halle, Mischer, Silo, so the mixer stands second and the button
        // leaves it as the user set it.
        QTest::newRow("the mixer keeps its selection")
            << false << QStringList{"Mischer"} << QStringList{"Silo", "Mischer", "Halle"};
        // "Aaa-Mischer" sorts before Halle and so becomes the first entry, the one position where
        // a mixer loses its selection.
        QTest::newRow("a first mixer is cleared") << true << QStringList{"Aaa-Mischer"} << QStringList{"Silo", "Halle"};
        QTest::newRow("a place without kind stays out") << true << QStringList{} << QStringList{"Silo", "Halle"};
    }
    void lagerKnopf()
    {
        QFETCH(bool, mischerZuerst);
        QFETCH(QStringList, vorher);
        QFETCH(QStringList, nachher);
        bestand();
        // The list offers places with movements, so both extra places get one. "Ohne Art" is
        // stored with NULL as its kind, which counts neither as mixer nor as a place to select.
        if (mischerZuerst) {
            const qint64 vorne = lager(QStringLiteral("Aaa-Mischer"), 1);
            bewegung(weizen, vorne, 1, "20240101", "000000", 1, 1, 1, QVariant());
            const qint64 ohneArt = lager(QStringLiteral("Ohne Art"), QVariant());
            bewegung(weizen, ohneArt, 1, "20240101", "000000", 1, 1, 1, QVariant());
        }
        auto *w = oeffnen<AusLagerbestand>(QStringLiteral("AusLagerbestand"));
        QVERIFY(w);
        // Replaces the selection made at loading; an empty list of names leaves nothing selected,
        // so the button starts from a known state.
        waehlen(w->lstLager, vorher);
        w->cmdLager->click();
        QStringList gewaehlt = w->lstLager->selectedTextsLastToFirst();
        QCOMPARE(gewaehlt, nachher);
    }

    // The stock on the key date in the exported list for choices of lists, kinds and key date.
    void lagerbestand_data()
    {
        // A short key for the settings that lagerbestand() makes before printing; an empty key
        // leaves the window as it opened.
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QStringList>("gedruckt"); // texts in print order; empty: the message
        QTest::addColumn<QStringList>("fehlt");
        // Weizen: hall 800 (dry 250) and silo 437,5 (dry 87,5); count 9 + 4.
        QTest::newRow("defaults: no mixer, zero stock left out")
            << "" << QStringList{"Gülle", "31,25", "2,5", "Mais", "123", "Weizen", "13", "1.237,5", "337,5"}
            << QStringList{"Diesel", "Strom", "823"};
        // Diesel was counted at 0 and is printed once zero stocks are wanted; Strom has nothing
        // but an uncounted movement and stays out even then.
        QTest::newRow("zero stock printed, never without a counted row")
            << "null" << QStringList{"Diesel", "Gülle"} << QStringList{"Strom"};
        // The hall alone gives 800 with 250 dry; the total of 1.237,5 would show that the silo's
        // 437,5 had been added.
        QTest::newRow("one place") << "halle" << QStringList{"Mais", "Weizen", "800", "250"}
                                   << QStringList{"Gülle", "1.237,5"};
        QTest::newRow("with the mixer") << "alle" << QStringList{"Mais", "823"} << QStringList{};
        QTest::newRow("sorted by short name") << "kuerzel" << QStringList{"Weizen", "Gülle", "Mais"} << QStringList{};
        // Strom carries this kind as well but has no counted row, so Gülle is the one article
        // left.
        QTest::newRow("products only") << "erzeugnis" << QStringList{"Gülle"} << QStringList{"Weizen", "Mais"};
        QTest::newRow("one supplier") << "huber" << QStringList{"Mais", "Weizen"} << QStringList{"Gülle"};
        // The movement of the key day itself counts: the hall's 1000 at 30 % gives 300 dry. The
        // silo's stock-taking is dated one day later and must not be in the figure yet.
        QTest::newRow("key day of the hall's stock-taking, before the silo's")
            << "stichtag" << QStringList{"Weizen", "1.000", "300"} << QStringList{"437,5", "1.237,5"};
        // This and the next two cases fix that an empty choice means no rows, not an unrestricted
        // search.
        QTest::newRow("no kind ticked") << "keineArt" << QStringList{} << QStringList{};
        QTest::newRow("a group list with none selected") << "keineGruppe" << QStringList{} << QStringList{};
        QTest::newRow("no place selected") << "keinLager" << QStringList{} << QStringList{};
        QTest::newRow("key date before every movement") << "frueh" << QStringList{} << QStringList{};
    }
    void lagerbestand()
    {
        QFETCH(QString, fall);
        QFETCH(QStringList, gedruckt);
        QFETCH(QStringList, fehlt);
        bestand();
        auto *w = oeffnen<AusLagerbestand>(QStringLiteral("AusLagerbestand"));
        QVERIFY(w);
        // The key date opens on the current day of the tests; the default figures depend on it.
        QCOMPARE(w->txtDatumVon->value(), QStringLiteral("20241216"));
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Lager_Lagerbestand_Liste"));
        if (fall == u"null")
            w->chkNullArtikel->setChecked(true);
        else if (fall == u"halle")
            waehlen(w->lstLager, {QStringLiteral("Halle")});
        else if (fall == u"alle")
            w->lstLager->selectAll();
        else if (fall == u"kuerzel")
            w->cboSortierung->setCurrentIndex(1);
        else if (fall == u"erzeugnis") {
            // Clears the six kinds first, as they are ticked after loading; ticking one alone
            // would change nothing.
            w->cmdDeaktivieren->click();
            w->chkerzeugnis->setChecked(true);
        } else if (fall == u"huber")
            waehlen(w->lstLieferant, {QStringLiteral("Huber Sepp")});
        else if (fall == u"stichtag")
            w->txtDatumVon->setValue(QStringLiteral("20241201"));
        else if (fall == u"keineArt")
            w->cmdDeaktivieren->click();
        else if (fall == u"keineGruppe")
            w->lstArtikelgruppen->clearSelection();
        else if (fall == u"keinLager")
            w->lstLager->clearSelection();
        else if (fall == u"frueh")
            w->txtDatumVon->setValue(QStringLiteral("20240101"));
        // Has to be set up before the click, because the message comes up during the run.
        // pending() must then be 0, which fails if the message was never shown.
        if (gedruckt.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = export_(QStringLiteral("Lager_Lagerbestand_Liste"));
        if (gedruckt.isEmpty()) {
            QVERIFY(text.isEmpty());
            return;
        }
        QVERIFY2(text.contains(QStringLiteral("Lagerbestand am 16.12.2024")) || fall == u"stichtag", qPrintable(text));
        // The largest quantity decimals of the printed articles (Gülle has 3, the others 2).
        const Report::Declarations &d = frmAus9().ListLabel1.declarations();
        QCOMPARE(d.variable(QStringLiteral("Allge_MengeKomma"))->contents,
                 text.contains(QStringLiteral("Gülle")) ? QStringLiteral("3") : QStringLiteral("2"));
        QCOMPARE(d.variable(QStringLiteral("Allge_Stichtag"))->contents, w->txtDatumVon->value());
        // The search for the next text starts at the previous hit, not behind it: the order is
        // checked, while neighbouring texts may overlap.
        qsizetype ab = 0;
        for (const QString &t : gedruckt) {
            const qsizetype i = text.indexOf(t, ab);
            QVERIFY2(i >= 0, qPrintable(t + QStringLiteral(" in ") + text));
            ab = i;
        }
        for (const QString &t : fehlt)
            QVERIFY2(!text.contains(t), qPrintable(t + QStringLiteral(" in ") + text));
    }

    // The rows the list job is handed: every field of the article, the unit and the figures. The
    // print stays the search's snapshot when an article is deleted before its row; a figure
    // computed anew for an article that is gone is 0, never the article's before it.
    void berichtszeile()
    {
        bestand();
        auto *w = oeffnen<AusLagerbestand>(QStringLiteral("AusLagerbestand"));
        QVERIFY(w);
        // Runs the two preparing steps without an output, so the rows for the list job can be
        // examined and replaced before they are used.
        w->GlobalerFilter();
        w->ArtikelSuchen();
        QCOMPARE(w->KeineDaten, 0);
        // A reference, not a copy: the assignment further down swaps the rows that the window
        // itself works on.
        RowCopy &rs = frmAus9().datLL1;
        // Gülle, Mais and Weizen; Diesel has a stock of zero and Strom no counted row.
        QCOMPARE(rs.rowCount(), 3);
        p->exec("UPDATE Artikel SET TM = 85000 WHERE Lnummer = ?", {guelle});
        // Two articles with every column, ordered by name, so row 0 is Gülle and row 1 is Mais.
        // They are read before the deletion below, which is why Mais can still be printed from
        // here.
        rs = RowCopy::read(ReportPlant::plant(),
                           QStringLiteral("SELECT * FROM Artikel WHERE Lnummer IN (?, ?) ORDER BY "
                                          "bezeichnung"),
                           {guelle, mais});
        // From here on Mais exists in the rows already read and in the figures of the search, but
        // no longer in the plant.
        p->exec("DELETE FROM Bewegungen WHERE artikel = ?", {mais});
        p->exec("DELETE FROM Artikel WHERE Lnummer = ?", {mais});
        const Report::Declarations &d = frmAus9().ListLabel1.declarations();
        // Puts the rows on number i before the field step runs, since that step gets the article's
        // key as its argument and the article's other columns from the current row.
        const auto zeile = [&](int i) {
            rs.moveFirst();
            for (int k = 0; k < i; ++k)
                rs.moveNext();
            frmAus9().ListLabel1.defineFieldStart();
            w->DatLagerBestand(rs.field(QStringLiteral("Lnummer")).toLongLong());
        };
        zeile(0);
        QCOMPARE(d.field(QStringLiteral("bezeichnung"))->contents, QStringLiteral("Gülle"));
        QCOMPARE(d.field(QStringLiteral("Einheit_Kurzbezeichnung"))->contents, QStringLiteral("kg"));
        QCOMPARE(d.field(QStringLiteral("Bestand_MengeTM"))->type, Report::ValueType::Number);
        QCOMPARE(d.field(QStringLiteral("Bestand_Menge"))->contents,
                 Lagerbestand::berichtszahl(Currency::fromRaw(312500)));
        // Currency fields of the article are texts here.
        QCOMPARE(d.field(QStringLiteral("TM"))->type, Report::ValueType::Text);
        QCOMPARE(d.field(QStringLiteral("kommamenge"))->type, Report::ValueType::Number);
        // Mais is already deleted, yet it keeps its name and its 123: with the key date unchanged
        // the figure comes from the search, not from a new calculation.
        zeile(1);
        QCOMPARE(d.field(QStringLiteral("bezeichnung"))->contents, QStringLiteral("Mais"));
        QCOMPARE(d.field(QStringLiteral("Bestand_Menge"))->contents, QStringLiteral("123"));
        // A different key date makes the search's figures unusable, so the stock is calculated
        // anew for each row.
        w->txtDatumVon->setValue(QStringLiteral("20241215"));
        // Gülle goes first on purpose. It fills the fields with real values, so the 0 and the
        // empty unit checked for Mais prove that nothing is carried over from the row before.
        zeile(0);
        zeile(1);
        QCOMPARE(d.field(QStringLiteral("Bestand_Menge"))->contents, QStringLiteral("0"));
        QCOMPARE(d.field(QStringLiteral("Einheit_Kurzbezeichnung"))->contents, QString());
    }

    // Paper needs a printer: none gives the message and prints nothing, one prints the rows.
    void papier()
    {
        bestand();
        auto *w = oeffnen<AusLagerbestand>(QStringLiteral("AusLagerbestand"));
        QVERIFY(w);
        // Receives what the test printers write, and is deleted with its contents when the test
        // ends; both printer catalogs below point into it.
        QTemporaryDir ordner;
        // A catalog with no printer and no default, so the run has nowhere to print to.
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), ordner.path()));
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok);
        w->druck->cboLL_Click(Ausgabemodus::Drucken);
        QCOMPARE(p->env.dialogs().pending(), 0);
        // The message alone is not enough: the folder shows that no page was written beside it.
        QVERIFY(QDir(ordner.path()).isEmpty());
        // One printer, which is also the default. It writes a PDF named after itself, so the paper
        // output can be read like an export.
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{"Büro"}, QStringLiteral("Büro"), ordner.path()));
        w->druck->cboLL_Click(Ausgabemodus::Drucken);
        QFile f(QDir(ordner.path()).filePath(QStringLiteral("Büro.pdf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(PdfText::read(f.readAll()).pages.join(u'\n').contains(QStringLiteral("1.237,5")));
    }

    // The movements of the period by the document's invoice or delivery date.
    void lagerbewegung_data()
    {
        // The cases rest on two documents whose dates cross the start of December in opposite
        // directions, so the month holds a different one for each kind of date.
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QStringList>("gedruckt"); // empty: the message
        QTest::addColumn<QStringList>("fehlt");
        QTest::newRow("invoice date, no mixer")
            << "" << QStringList{"Weizen", "Halle", "200"} << QStringList{"Gülle", "Mais", "Strom"};
        // By delivery date the month holds the document with Gülle, while the one with Weizen was
        // delivered in November.
        QTest::newRow("delivery date") << "liefer" << QStringList{"Gülle", "Silo"} << QStringList{"Weizen"};
        QTest::newRow("every place") << "alle" << QStringList{"Mais", "Mischer", "Weizen"} << QStringList{"Gülle"};
        QTest::newRow("a year without movements") << "leer" << QStringList{} << QStringList{};
        QTest::newRow("a supplier list with none selected") << "keinLieferant" << QStringList{} << QStringList{};
        QTest::newRow("no kind ticked") << "keineArt" << QStringList{} << QStringList{};
    }
    void lagerbewegung()
    {
        QFETCH(QString, fall);
        QFETCH(QStringList, gedruckt);
        QFETCH(QStringList, fehlt);
        bestand();
        // Invoiced on 3 December and delivered on 28 November; the next one is the reverse,
        // invoiced on 30 November and delivered on 5 December. Their movements carry the invoice
        // date, so a hit in the delivery date case can only come from the document.
        const qint64 v1 = beleg(QStringLiteral("20241203"), QStringLiteral("20241128"));
        const qint64 v2 = beleg(QStringLiteral("20241130"), QStringLiteral("20241205"));
        bewegung(weizen, halle, 28, "20241203", "080000", 0, 1, 200, 20, 1, v1);
        bewegung(mais, mischer, 28, "20241203", "080000", 1, 1, 70, QVariant(), 1, v1);
        // Has a document dated in the period but is not counted for stock, so it must stay out.
        bewegung(strom, halle, 28, "20241203", "080000", 1, 1, 5, QVariant(), 0, v1);
        bewegung(guelle, silo, 28, "20241130", "080000", 1, 1, 30, QVariant(), 1, v2);
        auto *w = oeffnen<AusLagerbewegung>(QStringLiteral("AusLagerbewegung"));
        QVERIFY(w);
        QVERIFY(w->optRechnungsdatum->isChecked());
        QCOMPARE(w->cmdMonat->text(), QStringLiteral("Dezember"));
        // Sets the period to December; the case for a year without movements overwrites both dates
        // afterwards.
        w->cmdMonat->click();
        if (fall == u"liefer")
            w->optLieferdatum->setChecked(true);
        else if (fall == u"alle")
            w->lstLager->selectAll();
        else if (fall == u"leer") {
            w->txtDatumVon->setValue(QStringLiteral("20230101"));
            w->txtDatumBis->setValue(QStringLiteral("20231231"));
        } else if (fall == u"keinLieferant")
            w->lstLieferant->clearSelection();
        else if (fall == u"keineArt")
            w->cmdDeaktivieren->click();
        if (gedruckt.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = export_(QStringLiteral("Lager_Lagerbewegung_Liste"));
        QCOMPARE(text.isEmpty(), gedruckt.isEmpty());
        for (const QString &t : gedruckt)
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" in ") + text));
        for (const QString &t : fehlt)
            QVERIFY2(!text.contains(t), qPrintable(t + QStringLiteral(" in ") + text));
        // The declarations are checked for runs with rows; the variable for the kind of date is
        // handed over as the text "True" or "False".
        if (!gedruckt.isEmpty()) {
            const Report::Declarations &d = frmAus9().ListLabel1.declarations();
            QCOMPARE(d.variable(QStringLiteral("ReDatum"))->contents,
                     fall == u"liefer" ? QStringLiteral("False") : QStringLiteral("True"));
            // The largest of the chosen articles, with movements in the period or not.
            QCOMPARE(d.variable(QStringLiteral("KommaMenge"))->contents, QStringLiteral("3"));
        }
    }

    // A record stored without a delivery date ("0" of the vouchers and older plants, an empty
    // text) was delivered on its own date: the list prints it, the spreadsheet holds a date cell
    // there, and the period on the delivery date takes it in.
    void lagerbewegungOhneLieferdatum_data()
    {
        QTest::addColumn<bool>("lieferdatum");
        QTest::newRow("period on the invoice date") << false;
        QTest::newRow("period on the delivery date") << true;
    }
    void lagerbewegungOhneLieferdatum()
    {
        QFETCH(bool, lieferdatum);
        bestand();
        // The two ways a missing delivery date is stored, "0" here and an empty text below, each
        // on its own day so that the output shows which one failed.
        bewegung(weizen, halle, 28, "20241203", "080000", 0, 1, 200, 20, 1, beleg("20241203", "0"));
        bewegung(weizen, halle, 28, "20241204", "080000", 0, 1, 300, 20, 1, beleg("20241204", ""));
        auto *w = oeffnen<AusLagerbewegung>(QStringLiteral("AusLagerbewegung"));
        QVERIFY(w);
        w->cmdMonat->click();
        w->optLieferdatum->setChecked(lieferdatum);
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        const QString text = export_(QStringLiteral("Lager_Lagerbewegung_Liste"));
        // Three equal dates in a row are the movement's, the invoice's and the delivery date; the
        // last one has to be filled from the document's own date.
        QVERIFY2(text.contains(QStringLiteral("03.12.2024\n03.12.2024\n03.12.2024")) &&
                     text.contains(QStringLiteral("04.12.2024\n04.12.2024\n04.12.2024")),
                 qPrintable(text));
        w->druck->cboLL_Click(Ausgabemodus::Excel);
        const QString tabelle = export_(QStringLiteral("Lager_Lagerbewegung_Liste"), QStringLiteral("XLS"));
        // The movement's, the invoice and the delivery date of each row.
        QCOMPARE(tabelle.count(QStringLiteral("ss:Type=\"DateTime\">2024-12-03")), 3);
        // Counting date cells tells more than finding the date: a delivery date exported as text
        // or left empty would bring the count down to 2.
        QCOMPARE(tabelle.count(QStringLiteral("ss:Type=\"DateTime\">2024-12-04")), 3);
    }

    // A delivery note's goods invoiced later with "Mengen abziehen", a stock-taking between the
    // two: the invoice's movement passed on from the note's row stands in the list at the note
    // row's moment, in the period by that moment, beside the invoice's own date. So the list's
    // running figure (a count sets it, every other row adds or subtracts) equals the stock
    // evaluation's figure at the end of each day, whichever period or date the list is on.
    void laufenderBestand_data()
    {
        // The last column says whether the carried invoice movement belongs in the period. It
        // follows the note's day, 3 December, so it is listed up to that day and missing from the
        // 4th on, although the invoice is dated the 5th.
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<bool>("lieferdatum");
        QTest::addColumn<bool>("rechnungGelistet");
        QTest::newRow("the month") << "20241201" << "20241231" << false << true;
        QTest::newRow("the month by delivery date") << "20241201" << "20241231" << true << true;
        QTest::newRow("up to the note's day") << "20241201" << "20241203" << false << true;
        QTest::newRow("from the invoice's day") << "20241204" << "20241231" << false << false;
    }
    void laufenderBestand()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(bool, lieferdatum);
        QFETCH(bool, rechnungGelistet);
        bestand();
        const qint64 raps =
            artikel(QStringLiteral("R1"), QStringLiteral("Raps"), QStringLiteral("Verkaufsartikel"), 2, 0);
        // A document of the given kind with an empty delivery date, so the rows by delivery date
        // use the document's own date.
        const auto kopf = [&](int art, const QString &datum) {
            return p->insert(QStringLiteral("INSERT INTO Vorgänge (Art, nummer, Datum1, Datum2) VALUES (?, ?, ?, '')"),
                             {art, ++m_nummer, datum});
        };
        // Returns the row's key, needed to link the invoice's movement to the note. Quantities are
        // whole units scaled by 10000.
        const auto zeile = [&](qint64 vorgang, int belegeart, const QString &datum, const QString &zeit, int richtung,
                               int menge) {
            return p->insert(
                QStringLiteral("INSERT INTO Bewegungen (Vorgang, Belegeart, artikel, lagerstelle, Datum, "
                               "Zeit, Richtung, Anzahl, mengeist, Lagerbewegung) VALUES (?, ?, ?, ?, ?, ?, "
                               "?, 0, ?, 1)"),
                {vorgang, belegeart, raps, halle, datum, zeit, richtung, qint64(menge) * 10000});
        };
        // The figures to follow: counted 100, less 10 at the note's moment gives 90, counted again
        // as 90, less 5 on 5 December gives 85.
        zeile(kopf(20, QStringLiteral("20241201")), 20, QStringLiteral("20241201"), QStringLiteral("080000"), 1, 100);
        // The note of 10 at 10:00, all of it taken off by the invoice of 5 December.
        const qint64 schein =
            zeile(kopf(4, QStringLiteral("20241203")), 4, QStringLiteral("20241203"), QStringLiteral("100000"), 0, 0);
        // Counted after the goods had left, so the 90 already lacks the 10. If the invoice's
        // movement stood at its own time on 5 December, the 10 would be taken off a second time
        // and the stock would end at 80 instead of 85.
        zeile(kopf(20, QStringLiteral("20241203")), 20, QStringLiteral("20241203"), QStringLiteral("120000"), 1, 90);
        const qint64 rechnung = kopf(7, QStringLiteral("20241205"));
        const qint64 uebernommen = zeile(rechnung, 7, QStringLiteral("20241205"), QStringLiteral("090000"), 0, 10);
        // Links the invoice's movement to the note's row with the quantity taken over, 100000 for
        // 10 units, and the note's date and time. The movement's own date and time stay those of
        // the invoice.
        p->exec("UPDATE Bewegungen SET Ursprung = ?, UrsprungMenge = 100000, UrsprungDatum = '20241203', "
                "UrsprungZeit = '100000' WHERE Lnummer = ?",
                {schein, uebernommen});
        zeile(kopf(4, QStringLiteral("20241205")), 4, QStringLiteral("20241205"), QStringLiteral("140000"), 0, 5);

        auto *w = oeffnen<AusLagerbewegung>(QStringLiteral("AusLagerbewegung"));
        QVERIFY(w);
        w->txtDatumVon->setValue(von);
        w->txtDatumBis->setValue(bis);
        w->optLieferdatum->setChecked(lieferdatum);
        // Builds the selection statement and its values without printing, so the test can read the
        // same rows the list would get.
        w->GlobalerFilter();
        QCOMPARE(w->KeineDaten, 0);
        // The rows of the article in the shipped list's order.
        QSqlQuery q(ReportPlant::plant());
        // The selection becomes a subquery, and the article's key is bound after its own values
        // because its placeholder comes last. Db::query() returns an error if there is one, hence
        // the negation.
        QVERIFY(!Db::query(q,
                           QStringLiteral("SELECT * FROM (") + w->AuswahlSQL +
                               QStringLiteral(") WHERE artikel = ? ORDER BY Datum, Zeit, Lnummer"),
                           w->AuswahlWerte + QVariantList{raps}));
        struct Zeile
        {
            QString datum;
            Currency laufend;
        };
        // The stock evaluation's figure for the hall at the end of a day. An error or a missing
        // figure becomes -1, which no running figure here can equal. It also supplies the start:
        // for a period from 4 December that is the 90 of the 3rd.
        const auto stand = [&](const QString &stichtag) {
            std::optional<Lagerbestand::Stand> s;
            if (Lagerbestand::ArtikelBestand(ReportPlant::plant(), raps, stichtag, {halle}, s) || !s)
                return Currency::fromInt(-1);
            return s->menge;
        };
        QList<Zeile> zeilen;
        // From the stock before the period.
        Currency laufend =
            stand(QDate::fromString(von, QStringLiteral("yyyyMMdd")).addDays(-1).toString(QStringLiteral("yyyyMMdd")));
        bool rechnungDa = false;
        while (q.next()) {
            // The note's row, whose whole quantity went on into the invoice, moves nothing of its
            // own: no 0 line for it.
            QVERIFY(q.value(QStringLiteral("Lnummer")).toLongLong() != schein);
            const Currency menge = Currency::fromSql(q.value(QStringLiteral("mengeist")));
            // A stock-taking replaces the running figure, whatever was there before; other rows
            // add for direction 1 and subtract for 0.
            if (q.value(QStringLiteral("Belegeart")).toInt() == 20)
                laufend = menge;
            else
                laufend += q.value(QStringLiteral("Richtung")).toInt() == 0 ? Currency() - menge : menge;
            // The stored row says 5 December, 09:00, but the selection has to give the note's date
            // and time, while the document's date stays the invoice's.
            if (q.value(QStringLiteral("Lnummer")).toLongLong() == uebernommen) {
                rechnungDa = true;
                QCOMPARE(q.value(QStringLiteral("Datum")).toString(), QStringLiteral("20241203"));
                QCOMPARE(q.value(QStringLiteral("Zeit")).toString(), QStringLiteral("100000"));
                QCOMPARE(q.value(QStringLiteral("Datum1")).toString(), QStringLiteral("20241205"));
            }
            zeilen << Zeile{q.value(QStringLiteral("Datum")).toString(), laufend};
        }
        // Compared both ways, so the test also fails if the movement shows up in a period that
        // starts after the note's day.
        QCOMPARE(rechnungDa, rechnungGelistet);
        QVERIFY(!zeilen.isEmpty());
        // Compares the last row of each day, because the stock figure holds for the end of a day.
        // On 3 December that is the count of 12:00, not the movement of 10:00.
        for (int i = 0; i < zeilen.size(); ++i) {
            if (i + 1 < zeilen.size() && zeilen[i + 1].datum == zeilen[i].datum)
                continue;
            const Currency s = stand(zeilen[i].datum);
            QVERIFY2(s == zeilen[i].laufend,
                     qPrintable(QStringLiteral("%1: list %2, stock %3")
                                    .arg(zeilen[i].datum, zeilen[i].laufend.toString(2), s.toString(2))));
        }
        // On paper the movement stands at the note's day, beside the invoice's date.
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        const QString text = export_(QStringLiteral("Lager_Lagerbewegung_Liste"));
        // The row as printed: movement on the 3rd, invoice on the 5th, and the missing delivery
        // date filled with the 5th, followed by the short name.
        QCOMPARE(text.contains(QStringLiteral("03.12.2024\n05.12.2024\n05.12.2024\nR1")), rechnungGelistet);
    }

    // The list of all years and every place is walked in its order by the movements' indexes:
    // its first row comes without a sort of every movement.
    void lagerbewegungAllerJahreOhneSortierung_data()
    {
        QTest::addColumn<bool>("lieferdatum");
        QTest::newRow("invoice date") << false;
        QTest::newRow("delivery date") << true;
    }
    void lagerbewegungAllerJahreOhneSortierung()
    {
        QFETCH(bool, lieferdatum);
        bestand();
        const qint64 v1 = beleg(QStringLiteral("20241203"), QStringLiteral("20241128"));
        bewegung(weizen, halle, 28, "20241203", "080000", 0, 1, 200, 20, 1, v1);
        bewegung(mais, mischer, 28, "20241203", "080000", 1, 1, 70, QVariant(), 1, v1);
        auto *w = oeffnen<AusLagerbewegung>(QStringLiteral("AusLagerbewegung"));
        QVERIFY(w);
        // Widest choice possible, all dated years and every place including the mixer, so that the
        // sort order is the main work left for the query.
        w->cmdAlle->click();
        w->lstLager->selectAll();
        w->optLieferdatum->setChecked(lieferdatum);
        w->GlobalerFilter();
        QCOMPARE(w->KeineDaten, 0);
        const QSqlDatabase db = ReportPlant::plant();
        // Turns the list's sort into an ORDER BY for this statement; the result is empty if that
        // cannot be done, in which case there is no plan to look at.
        const std::optional<QString> ordnung =
            RowCopy::sqlOrder(db, w->AuswahlSQL, w->AuswahlWerte, QStringLiteral("Datum ASC, Zeit ASC, Lnummer ASC"));
        QVERIFY(ordnung);
        QSqlQuery plan(db);
        QVERIFY(!Db::query(plan,
                           QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM (") + w->AuswahlSQL +
                               QStringLiteral(") ORDER BY ") + *ordnung,
                           w->AuswahlWerte));
        // SQLite's plan rows hold the node's id in column 0, its parent's id in column 1 and the
        // description in column 3. The two maps allow the tree to be walked upwards.
        QStringList details;
        QHash<int, int> eltern;
        QHash<int, QString> zeilen;
        while (plan.next()) {
            details << plan.value(3).toString();
            eltern.insert(plan.value(0).toInt(), plan.value(1).toInt());
            zeilen.insert(plan.value(0).toInt(), plan.value(3).toString());
        }
        const QString all = details.join(u'|');
        // Both indexes must be in use: one for movements at their own moment, the other for those
        // that stand at the moment of the row they came from.
        QVERIFY2(all.contains(QStringLiteral("INDEX Bewegungen.DatumZeit")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("INDEX Bewegungen.UrsprungDatumZeit")), qPrintable(all));
        // Only the credit notes' few rows may be sorted: no part that reads the movements by the
        // indexes of their moments.
        const auto unter = [&](int wurzel) {
            // Collects the descriptions of all nodes below the given one by following each node's
            // parents until it is met. The walk ends at 0, the parent of the top level, so 0 works
            // as the starting node too.
            QStringList teil;
            for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it)
                for (int k = it.key(); k != 0; k = eltern.value(k))
                    if (eltern.value(k) == wurzel) {
                        teil << it.value();
                        break;
                    }
            return teil.join(u'|');
        };
        // A sort appears in the plan as a node beside the scans it sorts, so the parent's whole
        // branch is searched. An index of the moments in that branch would mean that the movements
        // themselves are sorted.
        for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it)
            if (it.value().contains(QStringLiteral("TEMP B-TREE"))) {
                const QString teil = unter(eltern.value(it.key()));
                QVERIFY2(!teil.contains(QStringLiteral("DatumZeit")), qPrintable(teil + u' ' + all));
            }
    }

    // "Alle" starts at the first dated movement of any kind, or today without one.
    void alleKnopf()
    {
        // Opened before bestand() on purpose: without a dated movement the button has to fall back
        // to the current day.
        auto *w = oeffnen<AusLagerbewegung>(QStringLiteral("AusLagerbewegung"));
        QVERIFY(w);
        w->cmdAlle->click();
        QCOMPARE(w->txtDatumVon->value(), QStringLiteral("20241216"));
        bestand();
        // An empty date and one of zeros would come before any real day if compared as text; the
        // button must pass over both.
        bewegung(weizen, halle, 1, "", "000000", 1, 1, 1, QVariant());
        bewegung(weizen, halle, 1, "00000000", "000000", 1, 1, 1, QVariant());
        // The second click has to look up the first day again, as the movements were added while
        // the window was open.
        w->cmdAlle->click();
        // The day of the first Gülle movement, which has no document: the button goes by the
        // movements, not by what the list would print.
        QCOMPARE(w->txtDatumVon->value(), QStringLiteral("20241101"));
        QCOMPARE(w->txtDatumBis->value(), QStringLiteral("20241216"));
    }

    // Each chain names the controls in the order Enter must reach them. The stock window goes from
    // its last list straight to printing, the movement window passes the report chooser first, and
    // its second date skips the date options.
    void enterKetten_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QStringList>("kette");
        QTest::newRow("stock")
            << "AusLagerbestand"
            << QStringList{
                   "txtDatumVon",       "cboSortierung",       "chkNullArtikel", "lstLager",       "chkverkaufsartikel",
                   "chkkomponente",     "chkZusatzKomponente", "chkTankstelle",  "chkVerbrauch",   "chkerzeugnis",
                   "lstArtikelgruppen", "lstLieferant",        "lstStandort",    "lstLagerstelle", "cmdLL"};
        QTest::newRow("movements, delivery date")
            << "AusLagerbewegung"
            << QStringList{"txtDatumVon",    "optLieferdatum",      "lstLager",      "chkverkaufsartikel",
                           "chkkomponente",  "chkZusatzKomponente", "chkTankstelle", "chkVerbrauch",
                           "chkerzeugnis",   "lstArtikelgruppen",   "lstLieferant",  "lstStandort",
                           "lstLagerstelle", "cboLLFilter",         "cmdLL"};
        QTest::newRow("movements, second date") << "AusLagerbewegung" << QStringList{"txtDatumBis", "lstLager"};
    }
    void enterKetten()
    {
        QFETCH(QString, fenster);
        QFETCH(QStringList, kette);
        bestand();
        g().EnterAlsTab = 1;
        auto *w = oeffnen<Lagerauswertung>(fenster);
        QVERIFY(w);
        // The chain names the option for the delivery date, so it has to be the checked one when
        // Enter leaves the first date.
        if (auto *b = qobject_cast<AusLagerbewegung *>(w))
            b->optLieferdatum->setChecked(true);
        w->activateWindow();
        // A widget has the keyboard focus only in an active window, so hasFocus() would be false
        // at every step without this wait.
        QVERIFY(QTest::qWaitForWindowActive(w->window()));
        const auto steuer = [w](const QString &name) { return w->findChild<QWidget *>(name); };
        steuer(kette.first())->setFocus();
        for (int i = 1; i < kette.size(); ++i) {
            // The key goes to the control of the previous step, so a broken link is reported with
            // the names of both its ends.
            QTest::keyClick(steuer(kette[i - 1]), Qt::Key_Return);
            QVERIFY2(steuer(kette[i])->hasFocus(), qPrintable(kette[i - 1] + QStringLiteral(" -> ") + kette[i]));
        }
        // Without the setting Enter stays where it is.
        g().EnterAlsTab = 0;
        steuer(QStringLiteral("lstLager"))->setFocus();
        QTest::keyClick(steuer(QStringLiteral("lstLager")), Qt::Key_Return);
        QVERIFY(steuer(QStringLiteral("lstLager"))->hasFocus());
    }

    // Preview, designer and spreadsheet export of both windows on their shipped templates; the
    // designer opens only after the data routine found rows.
    void ausgabearten_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<int>("modus");
        QTest::addColumn<bool>("daten");
        // Both windows get the same four cases. The run without rows is tried with the designer,
        // where it must keep the designer closed.
        for (const char *f : {"AusLagerbestand", "AusLagerbewegung"}) {
            QTest::addRow("%s preview", f) << f << int(Ausgabemodus::Vorschau) << true;
            QTest::addRow("%s designer", f) << f << int(Ausgabemodus::Design) << true;
            QTest::addRow("%s designer without rows", f) << f << int(Ausgabemodus::Design) << false;
            QTest::addRow("%s spreadsheet", f) << f << int(Ausgabemodus::Excel) << true;
        }
    }
    void ausgabearten()
    {
        QFETCH(QString, fenster);
        QFETCH(int, modus);
        QFETCH(bool, daten);
        bestand();
        // The movements of bestand() have no document and would leave the movement list empty.
        // This one, with both document dates in December, gives that window a row to put out.
        bewegung(weizen, halle, 28, "20241203", "080000", 1, 1, 200, 20, 1,
                 beleg(QStringLiteral("20241203"), QStringLiteral("20241203")));
        auto *w = oeffnen<Lagerauswertung>(fenster);
        QVERIFY(w);
        w->cmdMonat->click();
        if (!daten) {
            // With no kind ticked neither window finds rows, whatever the dates are.
            w->cmdDeaktivieren->click();
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        }
        // The two windows offer different reports, so the name is taken from the chooser instead
        // of being fixed in the test.
        const QString bericht = w->cboLLFilter->currentText();
        w->druck->cboLL_Click(modus);
        QCOMPARE(p->env.dialogs().pending(), 0);
        if (modus == Ausgabemodus::Vorschau) {
            QCOMPARE(p->shown->previews.size(), 1);
            QVERIFY(p->shown->previews.first().texts(0).join(u' ').contains(QStringLiteral("Weizen")));
        } else if (modus == Ausgabemodus::Design) {
            // One comparison for both outcomes: with rows the path must end with the report's
            // template, without rows it must not.
            QCOMPARE(p->shown->designPath.endsWith(bericht + QStringLiteral(".lst")), daten);
            if (daten && fenster == u"AusLagerbestand")
                QVERIFY(p->shown->designed.contains(QStringLiteral("Bestand_MengeTM")));
        } else {
            // The file called XLS is an XML workbook, so it can be checked as text by its
            // namespace and an article's name.
            const QString xml = export_(bericht, QStringLiteral("XLS"));
            QVERIFY(xml.contains(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet")));
            QVERIFY(xml.contains(QStringLiteral("Weizen")));
        }
    }
};

// Provides main() with an application object and runs the private slots. As the class with
// Q_OBJECT is declared in a .cpp, its moc file has to be included below; without it the program
// would not link.
QTEST_MAIN(tst_lagerauswertungen)
#include "tst_lagerauswertungen.moc"
