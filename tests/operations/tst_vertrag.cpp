// The supply contract window on a real plant, opened in a real work area as the journal hands a
// record over: the defaults a supplier and a contract article bring, the position rows and their
// commands, the range checks, and the save of head and positions in one transaction.
#include "masterdata/eingabe.h"
#include "report/pdftext.h"
#include "reports/reportplant.h"

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/file.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "evaluations/ausbaum.h"
#include "operations/ausvertraege.h"
#include "operations/contractstore.h"
#include "operations/vertrag.h"
#include "operations/vertragsauswertung.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/report/printercatalog.h"
#include "platform/report/reporttexts.h"
#include "platform/rights.h"
#include "reports/druckschalter.h"
#include "reports/reporthost.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/evaluationtree.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>

namespace {

// Drives the supply contract window and the contract evaluation against a seeded plant and checks
// the outcome in widgets, database rows and exported files. Each test builds its own Anlage, which
// fixes the clock, seeds suppliers, articles, fields and varieties, and installs recorders for
// dialogs and previews. A test then adds its stored contracts, opens a window, types as a user
// would, and compares what the window shows with what SQL reads back. Expected messages have to be
// queued before the action that raises them, and pending() being 0 afterwards proves they came.
const QString Editor = QStringLiteral("Vertrag");

// Turns a literal with a decimal comma into a Currency, for example "5,5". The parse result is
// dereferenced unchecked, so pass only text that parses.
Currency c(const char *text)
{
    // fromLatin1 maps one byte to one character, which suits the plain digits, comma and minus
    // sign used here; an umlaut in a UTF-8 source would come out as two characters.
    return *Currency::parse(QString::fromLatin1(text));
}

// A plant with two suppliers (Huber on the plant's first price list, Maier on none), a contract
// article "Silomais" (tonnes, 2 quantity and 3 price decimals, TM basis 30, factors 1,5 and 2)
// priced 42 on Huber's list, an article that is not a contract article, fields of both suppliers
// and varieties of the contract article and of the other article.
class Anlage : public WindowFixture
{
public:
    // The frozen time is what the tests expect as today: 20240305 as contract date and creation
    // stamp, and 05.03.2024 in export file names. Changing it breaks those comparisons.
    Anlage() : WindowFixture({Editor}, {.jetzt = QDateTime(QDate(2024, 3, 5), QTime(8, 30, 15))})
    {
        // The year limits decide which harvest years the contract window offers: 2023 to 2025
        // gives the three entries neuerVertragMitVorgaben counts, and leaves 2019 outside for
        // ladenUndKopieren. JournalJahr is the year a new contract and the evaluation start with.
        Globals &gl = g();
        gl.BenutzerNr = 7;
        gl.ErstesJahr = 2023;
        gl.LetztesJahr = 2025;
        gl.JournalJahr = 2024;
        // The shipped forms in the program folder, a fresh report host and recorded engine dialogs.
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        // Puts the report forms into the program folder, where druckOhneVorlage later removes one
        // of them.
        File::fillFromInstallFolder({File::Reporte});
        gl.Auswertungspfad.clear();
        ReportHost::reset();
        // Ownership moves to ReportDialogs with the install call; the raw pointer is taken first
        // because the unique_ptr is empty after the move. It is valid only until the destructor
        // installs nullptr.
        auto d = std::make_unique<RecordedDialogs>();
        shown = d.get();
        Report::ReportDialogs::install(std::move(d));
        Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
            return Texte::textOrEmpty(form, element, QString(), property);
        });

        // Ordering by nummer puts the lowest active price list first. Huber and the price of
        // Silomais both hang on this key, so the price lookup has a match.
        liste = id("select lnummer from Preislisten where aktiv > 0 order by nummer");
        exec(
            "insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv, faktor) values (97, 't', 'Tonnen', 1, "
            "10000000)");
        // Has to be read before the articles are inserted, since artikel() stores this key as
        // their unit.
        tonne = id("select lnummer from Einheiten where nummer = 97");
        huber = kunde("HU", "Huber Hof", liste);
        maier = kunde("MA", "Maier Agrar", QVariant());
        mais = artikel("SM", "Silomais", 1);
        gerste = artikel("GE", "Gerste", 0);
        // Amounts are stored as integers with four implied decimals: 420000 is the 42 the price
        // field shows after supplier and article are chosen.
        exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values (?, ?, 420000, 0, 0, 0)",
             {mais, liste});
        // Acker and Wiese belong to Huber, Fremdfeld to Maier. The ownership is what lets a test
        // type a field number that exists but is not on offer for the chosen supplier.
        acker = schlag(12, "Acker", huber, "5,5");
        wiese = schlag(13, "Wiese", huber, "0");
        fremd = schlag(20, "Fremdfeld", maier, "3");
        // The fields lie in two cadastral communities, the second one first by name.
        exec("insert into Katastralgemeinde (Status, Aktiv, Nummer, Bezeichnung) values (0, 1, 81, 'Oberdorf')");
        // Nordau has the higher number but the earlier name, so a report sorted by number instead
        // of name would print Oberdorf first and fail ertraegeGruppiert.
        exec("insert into Katastralgemeinde (Status, Aktiv, Nummer, Bezeichnung) values (0, 1, 82, 'Nordau')");
        exec("update \"Schläge\" set Kg = (select lnummer from Katastralgemeinde where Nummer = 81) where lnummer in "
             "(?, ?)",
             {acker, wiese});
        exec("update \"Schläge\" set Kg = (select lnummer from Katastralgemeinde where Nummer = 82) where lnummer = ?",
             {fremd});
        sorteMais = sorte(7, "Ronaldinio", mais);
        sorteGerste = sorte(8, "Wintergerste", gerste);

        // Only registers the window. It is opened later by oeffnen, which leaves a test room to
        // add contracts, units or addresses that the window must find when it loads.
        vertragFensterRegistrieren();
        zeigen();
    }
    // The hooks set by the constructor are global to the process, so they are taken back here;
    // otherwise the next test's Anlage would start with this one's report host and text provider.
    // The recorder behind shown ends with the second install call.
    ~Anlage() override
    {
        EvaluationTree::close();
        Report::PrinterCatalog::install(nullptr);
        Report::ReportDialogs::install(nullptr);
        Report::setTextProvider({});
        ReportHost::reset();
    }

    // Inserts an active supplier and returns its key. The key is looked up by the Kürzel, so each
    // one must be unique in the plant. A null QVariant as preisliste stores NULL, which makes a
    // supplier without a price list.
    qint64 kunde(const char *kuerzel, const char *name, const QVariant &preisliste)
    {
        exec("insert into Kunden (aktiv, status, \"Kürzel\", Namenszeile, ZuordnungLieferant, preisliste) "
             "values (1, 0, ?, ?, 1, ?)",
             {kuerzel, name, preisliste});
        return id("select lnummer from Kunden where \"Kürzel\" = ?", {kuerzel});
    }
    // Inserts an article with 2 quantity and 3 price decimals. Settlement by TM is off and by TM
    // basis on, with the scaled terms 300000 (30), 15000 (1,5) and 20000 (2). Passing 1 as vertrag
    // makes it a contract article, 0 keeps it out of contracts. It reads the member tonne, so the
    // unit has to exist first.
    qint64 artikel(const char *kuerzel, const char *name, int vertrag)
    {
        exec("insert into Artikel (aktiv, \"kürzel\", bezeichnung, BezeichnungVertrag, ZuordnungVertrag, Einheit, "
             "kommamenge, kommapreis, verrechnungtm, Verrechnungtmbasis, TMBasis, Zuschlagtmbasis, Abschlagtmbasis, "
             "gebinde1, gebinde2, gebinde3) values (1, ?, ?, ?, ?, ?, 2, 3, 0, 1, 300000, 15000, 20000, ?, ?, ?)",
             {kuerzel, name, name, vertrag, tonne, g().StdLNrGebinde, g().StdLNrGebinde, g().StdLNrGebinde});
        return id("select lnummer from Artikel where \"kürzel\" = ?", {kuerzel});
    }
    // Takes the area as text with a decimal comma and stores it scaled: "5,5" becomes 55000. The
    // number has to be unique because the key is read back by it.
    qint64 schlag(int nummer, const char *name, qint64 eigentuemer, const char *flaeche)
    {
        exec("insert into \"Schläge\" (nummer, bezeichnung, aktiv, status, \"Eigentümer\", \"Fläche\") "
             "values (?, ?, 1, 0, ?, ?)",
             {nummer, name, eigentuemer, c(flaeche).toSql()});
        return id("select lnummer from \"Schläge\" where nummer = ?", {nummer});
    }
    // The link to the article is the Kultur column; it decides for which contract article the
    // variety is on offer. The crop's short and long name are fixed fillers.
    qint64 sorte(int nummer, const char *name, qint64 kultur)
    {
        exec("insert into Sorten (aktiv, status, nummer, bezeichnung, Kultur, Kulturkürzel, Kulturbezeichnung) "
             "values (1, 0, ?, ?, ?, 'K', 'Kultur')",
             {nummer, name, kultur});
        return id("select lnummer from Sorten where nummer = ?", {nummer});
    }
    // A stored contract of Huber on Silomais whose position i covers i ha and 10 * i t of the field
    // Acker.
    qint64 vertrag(double nummer, const QString &jahr, int positionen)
    {
        // The head is stored with area and quantity 0 whatever its positions add up to. A sum
        // shown by the window or found after a save therefore cannot come from this insert. Price
        // 400000 is 40, and the price has 2 decimals here, unlike the article's 3.
        exec("insert into Vertraege (Status, Aktiv, Nummer, Datum, Erntejahr, Lieferant, LieferantKuerzel, "
             "LieferantBezeichnung, Artikel, ArtikelKuerzel, ArtikelBezeichnung, Einheit, EinheitNummer, "
             "EinheitBezeichnung, Preis, VerrechnungTM, VerrechnungTMBasis, TMBasis, ZuschlagTMBasis, AbschlagTMBasis, "
             "Vertragsflaeche, Vertragsmenge, KommastellenMenge, KommastellenPreis, Anmerkung, Vertragsbedingungen, "
             "FormularName, Kopien) values (0, 1, ?, '20240110', ?, ?, 'HU', 'Huber Hof', ?, 'SM', 'Silomais', ?, 97, "
             "'Tonnen', 400000, 0, 1, 300000, 0, 0, 0, 0, 2, 2, 'Notiz', 'Bedingung', 'x', 1)",
             {nummer, jahr, huber, mais, tonne});
        // The key is read back by the contract number, so a test must not create two contracts
        // with the same number.
        const qint64 k = id("select lnummer from Vertraege where Nummer = ?", {nummer});
        // Position 3, for example, gets 30000 (3 ha) and 300000 (30 t). As each area equals its
        // original position number, a list of areas shows at once which row was moved or deleted.
        // With positionen 0 the head stays without rows.
        for (int i = 1; i <= positionen; ++i)
            exec("insert into VertraegeDetails (LNrVertrag, Position, Schlag, SchlagNummer, SchlagBezeichnung, Sorte, "
                 "Sortenummer, Sortebezeichnung, Flaeche, Menge) values (?, ?, ?, 12, 'Acker', ?, 7, 'R', ?, ?)",
                 {k, i, acker, sorteMais, qint64(i) * 10000, qint64(i) * 100000});
        return k;
    }

    // A weighing of 2024 (unless `datum` says otherwise) of Huber's Silomais on the Acker, a
    // contract delivery with a stored empty weight, weights in kg and TM in percent.
    void wiegung(const char *netto, const char *tm, const char *datum = "20240901", qint64 schlag = 0,
                 qint64 artikel = 0, qint64 adresse = 0, int leer = 1, int vertrag = 1)
    {
        // A null pointer stores NULL, which is how a weighing without TM is made. That holds for
        // tm only: netto also goes straight through c() for the gross weight and must be given.
        const auto wert = [](const char *t) { return t ? QVariant(c(t).toSql()) : QVariant(); };
        // A key of 0 stands for the default Acker, Silomais or Huber, so a caller names only what
        // differs. The tare is fixed at 20000000 (2000 kg) and the gross weight is net plus tare:
        // "10000" net gives 120000000, that is 12000 kg.
        exec("insert into Wiegungen (Datum, Schlag, artikel, Adresse, Leergewichtverwenden, Vertragslieferung, "
             "Gesamtgewicht, Leergewicht, Nettogewicht, TM) values (?, ?, ?, ?, ?, ?, ?, 20000000, ?, ?)",
             {datum, schlag ? schlag : acker, artikel ? artikel : mais, adresse ? adresse : huber, leer, vertrag,
              c(netto).toSql().toLongLong() + 20000000, wert(netto), wert(tm)});
    }

    // Opens the evaluation by way of the evaluation tree, with Auswertungsart naming the kind
    // first. The events are processed twice before the window is looked up. The result is null if
    // it is not open or of another type, so callers check it.
    AusVertraege *auswertung()
    {
        auswertungenFensterRegistrieren();
        ausVertraegeRegistrieren();
        g().Auswertungsart = QStringLiteral("Vertraege");
        WindowFactory::open(WindowName::EvaluationTree);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return qobject_cast<AusVertraege *>(WindowFactory::find(WindowName::ContractEvaluation));
    }
    // The text of an export of today, empty when none was written.
    QString export_(const QString &name, const char *art) const
    {
        // The date part comes from the frozen clock. The art argument is the extension as the
        // export writes it, in capitals.
        QFile f(QDir(File::inProgramFolder(File::Exporte))
                    .filePath(name + QStringLiteral("_05.03.2024.") + QString::fromLatin1(art)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Pages are joined with a line break, so a caller can split the whole text into lines
        // without treating page ends apart.
        return PdfText::read(f.readAll()).pages.join(u'\n');
    }

    // Opens the contract window the way the journal does, with an action and the key of a record.
    // The key stays 0 for a new contract; change and copy need the key of a stored one.
    Vertrag *oeffnen(int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<Vertrag>(Editor, ContractStore::Art, aktion, schluessel,
                                               QStringLiteral("Vertrag"));
    }
    // The window activated again, as a user clicking back into it.
    void reaktivieren(Vertrag *w) { buehne.reaktivieren(w); }

    // The areas of the stored positions of a contract, in position order.
    QList<int> flaechen(qint64 vertrag) const
    {
        // Reads through the plant connection instead of the window, so it shows what was really
        // saved. Areas are cut to whole hectares, which is enough for the whole numbers vertrag()
        // stores.
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, "select Position, Flaeche from VertraegeDetails where LNrVertrag = ? order by Position",
                  {vertrag});
        QList<int> r;
        // Positions must run 1, 2, 3 without a gap. With stored positions 1 and 3 the second row
        // meets the expected 2, so -1 goes in ahead of its area and the list reads 1, -1, 3, which
        // matches no expected list.
        int erwartet = 1;
        while (q.next()) {
            if (q.value(0).toInt() != erwartet++)
                r << -1; // a gap or a repeated number
            r << int(Currency::fromSql(q.value(1)).toDouble());
        }
        return r;
    }
    // The same reading for the array held by the open window, with the same -1 marker for a wrong
    // number. The array counts from 1, hence the loop bounds.
    static QList<int> flaechen(Vertrag *w)
    {
        QList<int> r;
        for (int i = 1; i <= w->positionen().PositionenAnzahl(); ++i) {
            if (w->positionen()[i].position != i)
                r << -1;
            r << int(w->positionen()[i].flaeche.toDouble());
        }
        return r;
    }

    // Not owned; the previews recorded by the report dialogs are read through it.
    RecordedDialogs *shown = nullptr;
    qint64 liste = 0, tonne = 0, huber = 0, maier = 0, mais = 0, gerste = 0, acker = 0, wiese = 0, fremd = 0;
    qint64 sorteMais = 0, sorteGerste = 0;
};

// Turns the area lists of the data rows into numbers. The comma separates entries here and is no
// decimal sign: "1,0" means two positions with the areas 1 and 0. An empty text gives an empty
// list.
QList<int> zahlen(const QString &text)
{
    QList<int> r;
    for (const QString &s : text.split(u',', Qt::SkipEmptyParts))
        r << s.toInt();
    return r;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once per row of the _data
// slot of the same name. No test relies on another, since each constructs a fresh plant.
class tst_vertrag : public QObject
{
    Q_OBJECT

private slots:
    void neuerVertragMitVorgaben();
    void langeLieferantenliste();
    void vorgabenJeReihenfolge_data();
    void vorgabenJeReihenfolge();
    void zeilenbefehle_data();
    void zeilenbefehle();
    void blaetternMitFehler();
    void bereich_data();
    void bereich();
    void fremderSchlagOderSorte_data();
    void fremderSchlagOderSorte();
    void ladenUndKopieren();
    void leererVertragNeueZeile();
    void nummerVergeben_data();
    void nummerVergeben();
    void nichtsHalbGespeichert();
    void pruefen_data();
    void pruefen();
    void nurLesen();
    void druck_data();
    void druck();
    void druckOhneGueltigeFelder();
    void druckOhneVorlage();
    void auswahllisten();
    void auswahllistenWieVorher();
    void ertraegeGruppiert_data();
    void ertraegeGruppiert();
    void einfacheListe();
};

// New: the next number, today, the current harvest year, the built-in references and one position;
// supplier and article bring price, unit and settlement terms, the field its area, and OK writes
// head, stamps and the position with its name copies.
void tst_vertrag::neuerVertragMitVorgaben()
{
    Anlage a;
    // Number 41 is the highest in the plant, so the new contract has to propose 42.
    a.vertrag(41, QStringLiteral("2024"), 1);
    Vertrag *w = a.oeffnen(JournalLink::Neu);
    QCOMPARE(w->txtbelegnummer->value(), std::optional(Currency::fromInt(42)));
    QCOMPARE(w->txtdatum->value(), QStringLiteral("20240305"));
    QCOMPARE(w->cboErnteJahr->currentData().toInt(), 2024);
    QCOMPARE(w->cboErnteJahr->count(), 3);
    QVERIFY(w->chkaktiv->isChecked());
    // Before anything is chosen the window holds the built-in supplier and field, not an empty
    // reference.
    QCOMPARE(w->cboLieferant->tag().toLongLong(), g().StdLNrKunden);
    QCOMPARE(w->positionen().PositionenAnzahl(), 1);
    QCOMPARE(w->positionen()[1].schlag, g().StdLNrSchlaege);
    // One position means exactly the first visible row takes input; the second stays off until a
    // position is added.
    QVERIFY(w->zeilen()->rowActive(0));
    QVERIFY(!w->zeilen()->rowActive(1));
    QVERIFY(!w->cmdweiter->isEnabled());

    // The third argument is the widget the focus goes to next. Leaving the field is what makes the
    // window take the entry, and the defaults need both supplier and article to have been left.
    Anlage::tippen(w->cboLieferant, QStringLiteral("Huber Hof"), w->cboArtikel);
    Anlage::tippen(w->cboArtikel, QStringLiteral("Silomais"), w->txtPreis);
    QCOMPARE(w->txtPreis->value(), std::optional(c("42")));
    QCOMPARE(w->cboEinheit->tag().toLongLong(), a.tonne);
    QVERIFY(w->chktmbasis->isChecked());
    QVERIFY(!w->chkTM->isChecked());
    QCOMPARE(w->txttmbasis->value(), std::optional(c("30")));
    // Three decimals because the article's price decimals are 3; a price without them would show a
    // different text for the same value.
    QCOMPARE(w->txtPreis->text(), QStringLiteral("42,000"));

    // The field is found by its name and then shown with its right-aligned number in front. Its
    // stored area of 5,5 is brought along into the row.
    Anlage::tippen(w->cboSchlag[0], QStringLiteral("Acker"), w->cbosorte[0]);
    QCOMPARE(w->txtFlaeche[0]->value(), std::optional(c("5,5")));
    QCOMPARE(w->cboSchlag[0]->text(), QStringLiteral("  12 Acker"));
    // The variety is found by its number this time, so both ways of looking up a row are covered.
    Anlage::tippen(w->cbosorte[0], QStringLiteral("7"), w->txtmenge[0]);
    QCOMPARE(w->cbosorte[0]->text(), QStringLiteral("  7 Ronaldinio"));
    Anlage::tippen(w->txtmenge[0], QStringLiteral("120,5"), w->txtFlaeche[0]);
    QCOMPARE(w->txtSummeMenge->value(), std::optional(c("120,5")));
    QCOMPARE(w->txtSummeFlaeche->value(), std::optional(c("5,5")));

    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    const qint64 k = w->gespeicherterSchluessel();
    QVERIFY(k > 0);
    // The columns are joined into one text, and in SQL a NULL in any of them makes the whole text
    // NULL, so the comparison also proves that none was left empty. The quantity 120,5 reads
    // 1205000, and the decimals 2 and 3 are the article's.
    QCOMPARE(a.wert("select Nummer || '/' || Erntejahr || '/' || LieferantKuerzel || '/' || LieferantBezeichnung || "
                    "'/' || ArtikelBezeichnung || '/' || EinheitBezeichnung || '/' || Preis || '/' || "
                    "VerrechnungTMBasis || '/' || KommastellenMenge || '/' || KommastellenPreis || '/' || "
                    "Vertragsmenge || '/' || DatumAnlage from Vertraege where lnummer = ?",
                    {k})
                 .toString(),
             QStringLiteral("42.0/2024/HU/Huber Hof/Silomais/Tonnen/420000/1/2/3/1205000/20240305"));
    // Names and numbers of field and variety are stored as copies beside their keys. Area 5,5
    // reads 55000 and quantity 120,5 reads 1205000.
    QCOMPARE(a.wert("select Position || '/' || SchlagNummer || '/' || SchlagBezeichnung || '/' || Sortenummer || '/' "
                    "|| Sortebezeichnung || '/' || Flaeche || '/' || Menge from VertraegeDetails where LNrVertrag = ?",
                    {k})
                 .toString(),
             QStringLiteral("1/12/Acker/7/Ronaldinio/55000/1205000"));
}

// Over 150 suppliers the supplier list is read as it is shown: a supplier far down the list of
// entering is found by its name line as it stands, saved, and shown when the contract loads.
void tst_vertrag::langeLieferantenliste()
{
    Anlage a;
    // Together with Huber and Maier the plant now has more than 150 suppliers, the size from which
    // the list is no longer read in one go.
    adressenAnlegen(150, {QStringLiteral("ZuordnungLieferant")});
    Vertrag *w = a.oeffnen(JournalLink::Neu);
    // Fewer rows than suppliers proves the list was only read in part. Without this check the
    // lookup below could succeed on a full list and show nothing.
    QVERIFY(w->datLieferant->rowCount() < 150);
    textNachschlagen(w->cboLieferant->lineEdit(), QStringLiteral("Zeile 140"), w->cboArtikel->lineEdit());
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(w->cboLieferant->text(), QStringLiteral("Z140 Zeile 140"));
    Anlage::tippen(w->cboArtikel, QStringLiteral("Silomais"), w->txtPreis);
    Anlage::tippen(w->cboSchlag[0], QStringLiteral("Acker"), w->cbosorte[0]);
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    const qint64 k = w->gespeicherterSchluessel();
    // The last part compares the stored key with the address found by its Kürzel and gives 1 when
    // they match, so a right name saved beside a wrong key would fail.
    QCOMPARE(a.wert("select LieferantKuerzel || '/' || LieferantBezeichnung || '/' || (Lieferant = (select lnummer "
                    "from Kunden where kürzel = 'Z140')) from Vertraege where lnummer = ?",
                    {k})
                 .toString(),
             QStringLiteral("Z140/Zeile 140/1"));

    // Loading has to show a supplier that the partly read list need not contain yet.
    w = a.oeffnen(JournalLink::Aendern, k);
    QCOMPARE(w->cboLieferant->text(), QStringLiteral("Z140 Zeile 140"));
}

// Each row names a way of filling the window and the state expected after the article was left. A
// price or TM basis of 0 means that no default was taken.
void tst_vertrag::vorgabenJeReihenfolge_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<bool>("einheitDesArtikels");
    QTest::addColumn<QString>("tmbasis");
    QTest::newRow("supplier then article: all taken") << "normal"
                                                      << "42" << true << "30";
    QTest::newRow("article without the supplier left since the activation: none") << "ohneLieferant"
                                                                                  << "0" << false << "0";
    QTest::newRow("after a new activation the supplier must be left again") << "reaktiviert"
                                                                            << "0" << false << "0";
    QTest::newRow("a typed price, a chosen unit and a TM basis stay") << "eingegeben"
                                                                      << "17" << false << "35";
    QTest::newRow("supplier without price list: nothing taken") << "ohnePreisliste"
                                                                << "0" << false << "0";
}

// The article's defaults and the supplier's price follow only once both fields were left since
// the window was activated, and never overwrite what was entered.
void tst_vertrag::vorgabenJeReihenfolge()
{
    QFETCH(QString, fall);
    QFETCH(QString, preis);
    QFETCH(bool, einheitDesArtikels);
    QFETCH(QString, tmbasis);
    Anlage a;
    // The second unit must exist before the window opens, so that "Kilo" can be chosen in the case
    // with typed values.
    a.exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv, faktor) values (98, 'kg', 'Kilo', 1, "
           "10000)");
    Vertrag *w = a.oeffnen(JournalLink::Neu);
    // The entries are made before supplier and article, so the defaults that follow find filled
    // fields: 17 has to survive against the list price 42, and 35 against the article's 30.
    if (fall == QStringLiteral("eingegeben")) {
        Anlage::tippen(w->txtPreis, QStringLiteral("17"), w->txttmbasis);
        Anlage::tippen(w->txttmbasis, QStringLiteral("35"), w->txtPreis);
        Anlage::tippen(w->cboEinheit, QStringLiteral("Kilo"), w->txtPreis);
    }
    if (fall != QStringLiteral("ohneLieferant"))
        Anlage::tippen(w->cboLieferant,
                       fall == QStringLiteral("ohnePreisliste") ? QStringLiteral("Maier Agrar")
                                                                : QStringLiteral("Huber Hof"),
                       w->cboArtikel);
    // Activating the window again forgets that the supplier was left. The article alone then
    // brings nothing, although Huber is still shown.
    if (fall == QStringLiteral("reaktiviert"))
        a.reaktivieren(w);
    Anlage::tippen(w->cboArtikel, QStringLiteral("Silomais"), w->txtPreis);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    // An empty field counts as 0 here, because the expectation only tells a taken default from
    // none.
    QCOMPARE(w->txtPreis->value().value_or(Currency()), *Currency::parse(preis));
    // False says only that the unit is not the article's tonne. It covers both the typed Kilo and
    // the unit a new contract starts with.
    QCOMPARE(w->cboEinheit->tag().toLongLong() == a.tonne, einheitDesArtikels);
    QCOMPARE(w->txttmbasis->value().value_or(Currency()), *Currency::parse(tmbasis));
}

// The positions start with the areas 1 to anzahl, so the expected list shows the new order
// directly. The maximum is the highest first visible position: with eight rows on screen it is
// count minus 7, and 1 as long as everything fits.
void tst_vertrag::zeilenbefehle_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<int>("zeile");        // the visible row (1 to 8) that has the focus
    QTest::addColumn<QString>("erwartet"); // areas of the positions in order
    QTest::addColumn<int>("maximum");
    QTest::newRow("new on 1") << 1 << "neu" << 1 << "1,0" << 1;
    // The ninth position comes with area 0 and makes the range 9 - 7 = 2.
    QTest::newRow("new on 8 scrolls to the ninth") << 8 << "neu" << 1 << "1,2,3,4,5,6,7,8,0" << 2;
    QTest::newRow("delete 3 of 5") << 5 << "löschen" << 3 << "1,2,4,5" << 1;
    QTest::newRow("delete the only position is refused") << 1 << "löschen" << 1 << "1" << 1;
    // Eight positions are left and all fit again, so the maximum falls back from 2 to 1.
    QTest::newRow("delete row 8 of 9") << 9 << "löschen" << 8 << "1,2,3,4,5,6,7,9" << 1;
    QTest::newRow("up on row 2") << 3 << "oben" << 2 << "2,1,3" << 1;
    QTest::newRow("up on row 1 does nothing") << 3 << "oben" << 1 << "1,2,3" << 1;
    QTest::newRow("down on the last does nothing") << 3 << "unten" << 3 << "1,2,3" << 1;
    // Position 9 exists but is not visible, and a row is only swapped with a visible one below it.
    QTest::newRow("down on row 8 of 9 does nothing") << 9 << "unten" << 8 << "1,2,3,4,5,6,7,8,9" << 2;
    QTest::newRow("down on row 1 of 8") << 8 << "unten" << 1 << "2,1,3,4,5,6,7,8" << 1;
    QTest::newRow("scroll a page on 20 stops at 13")
        << 20 << "blättern" << 1 << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20" << 13;
}

// The row commands on a loaded contract: the array keeps its order and numbers, the rows show
// it, and the stored contract matches after OK; the sums never change but by a deletion.
void tst_vertrag::zeilenbefehle()
{
    QFETCH(int, anzahl);
    QFETCH(QString, befehl);
    QFETCH(int, zeile);
    QFETCH(QString, erwartet);
    QFETCH(int, maximum);
    Anlage a;
    const qint64 k = a.vertrag(5, QStringLiteral("2024"), anzahl);
    Vertrag *w = a.oeffnen(JournalLink::Aendern, k);
    QCOMPARE(w->positionen().PositionenAnzahl(), anzahl);
    // With 20 positions the last useful start is 13, which shows 13 to 20. The bar takes the focus
    // only if there is something to scroll.
    QCOMPARE(w->vsb1->maximum(), anzahl > 8 ? anzahl - 7 : 1);
    QCOMPARE(w->vsb1->focusPolicy() != Qt::NoFocus, anzahl > 8);
    // A page is eight rows: the first step goes from 1 to 9, the second would reach 17 and is held
    // at the maximum 13.
    if (befehl == QStringLiteral("blättern")) {
        w->vsb1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(w->positionen().PositionErsteZeile(), 9);
        w->vsb1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else {
        // The commands work on the position whose row has the focus. The events must run first so
        // that the focus change has arrived; as nothing is scrolled yet, row and position number
        // agree.
        w->cboSchlag[zeile - 1]->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(w->positionen().PositionAktuell(), zeile);
        if (befehl == QStringLiteral("neu")) {
            QTest::mouseClick(w->cmdneu, Qt::LeftButton);
            QCoreApplication::processEvents();
            // The focus goes to the new row. With one position that is the second row, index 1;
            // with eight the rows have scrolled and the new position sits in the last one, index
            // 7.
            QVERIFY(w->cboSchlag[std::min(anzahl, 7)]->hasFocus());
        } else if (befehl == QStringLiteral("löschen")) {
            // Deleting asks first and is answered with Yes here. For the only position there is no
            // question, just the refusal with OK.
            a.env.dialogs().expectMessage(anzahl > 1 ? Dialogs::Answer::Yes : Dialogs::Answer::Ok,
                                          anzahl > 1 ? QStringLiteral("wirklich löschen")
                                                     : QStringLiteral("letzte Zeile"));
            QTest::mouseClick(w->cmdloeschen, Qt::LeftButton);
        } else {
            QTest::mouseClick(befehl == QStringLiteral("oben") ? w->cmdoben : w->cmdunten, Qt::LeftButton);
        }
    }
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(Anlage::flaechen(w), zahlen(erwartet));
    QCOMPARE(w->vsb1->maximum(), maximum);
    if (befehl == QStringLiteral("blättern")) {
        // First visible position 13 puts position 20 into the eighth row, whose area is 20.
        QCOMPARE(w->positionen().PositionErsteZeile(), 13);
        QCOMPARE(w->panPos[0]->text(), QStringLiteral("13"));
        QCOMPARE(w->txtFlaeche[7]->value(), std::optional(Currency::fromInt(20)));
    }
    // The sum is worked out from the expected list: deleting 3 of 5 leaves 1 + 2 + 4 + 5 = 12,
    // while moving rows keeps it as it was.
    int summe = 0;
    for (int f : zahlen(erwartet))
        summe += f;
    QCOMPARE(w->txtSummeFlaeche->value(), std::optional(Currency::fromInt(summe)));

    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    // Checks the stored rows after the window's array was found right, so an error in renumbering
    // and an error in saving can be told apart.
    QCOMPARE(a.flaechen(k), zahlen(erwartet));
    // vertrag() stored 0 as the head's area, so a match proves that this save wrote the sum.
    QCOMPARE(Currency::fromSql(a.wert("select Vertragsflaeche from Vertraege where lnummer = ?", {k})),
             Currency::fromInt(summe));
}

// Scrolling while an entered row fails its check: one message, the rows stay, the bar stays usable.
void tst_vertrag::blaetternMitFehler()
{
    Anlage a;
    const qint64 k = a.vertrag(5, QStringLiteral("2024"), 20);
    Vertrag *w = a.oeffnen(JournalLink::Aendern, k);
    w->txtFlaeche[0]->setFocus();
    QCoreApplication::processEvents();
    // Sets the value without leaving the field. The scroll request is then the first thing to run
    // the row's check.
    w->txtFlaeche[0]->setValue(Currency::fromInt(-1));
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fläche kann"));
    // The bar's own action is used rather than a click, so the focus stays in the faulty field.
    w->vsb1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    // Putting the bar back to its old value is itself a change of the bar and must not run the
    // check and its message a second time.
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(w->positionen().PositionErsteZeile(), 1);
    QCOMPARE(w->vsb1->value(), 1);
    QVERIFY(w->vsb1->isEnabled());
    // The array still holds the loaded area 1; a value that failed its check stays in the widget
    // and does not reach the position.
    QCOMPARE(w->positionen()[1].flaeche, Currency::fromInt(1));
}

// The rows lie on or close to the limits, mostly as a pair of a refused and an accepted value, so
// a limit moved or compared the wrong way shows up. The meldung is only the start of the expected
// text.
void tst_vertrag::bereich_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung"); // empty: accepted
    QTest::newRow("number 0") << "txtbelegnummer"
                              << "0"
                              << "Nummer muss";
    QTest::newRow("number 99999999") << "txtbelegnummer"
                                     << "99999999" << QString();
    QTest::newRow("price -100000000") << "txtPreis"
                                      << "-100000000"
                                      << "Preis muss";
    QTest::newRow("price 999999999,99") << "txtPreis"
                                        << "999999999,99" << QString();
    QTest::newRow("TM basis 100,01") << "txttmbasis"
                                     << "100,01"
                                     << "TM-Basis muss";
    QTest::newRow("TM basis 100") << "txttmbasis"
                                  << "100" << QString();
    QTest::newRow("negative factor") << "txttmabschlag"
                                     << "-1"
                                     << "Preisabschlag muss";
    QTest::newRow("factor 999999,99") << "txttmzuschlag"
                                      << "999999,99" << QString();
    QTest::newRow("area -1") << "txtFlaeche"
                             << "-1"
                             << "Fläche kann";
    // The largest area is 999999,99, so the round million is the first whole number refused.
    QTest::newRow("area 1000000") << "txtFlaeche"
                                  << "1000000"
                                  << "Fläche kann";
    QTest::newRow("area 999999,99") << "txtFlaeche"
                                    << "999999,99" << QString();
    QTest::newRow("quantity -100000000") << "txtmenge"
                                         << "-100000000"
                                         << "Menge kann";
    // Unlike an area, a quantity may be negative.
    QTest::newRow("quantity -5") << "txtmenge"
                                 << "-5" << QString();
}

// A value out of range is refused on leaving with its message and the focus back; the same check
// stops OK, so nothing is saved.
void tst_vertrag::bereich()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    Anlage a;
    Vertrag *w = a.oeffnen(JournalLink::Neu);
    // The fields of the position rows are held in arrays and the first row is taken directly; head
    // fields are found by their object name, which must equal the text in the data row.
    NumberField *f = feld == QStringLiteral("txtFlaeche") ? w->txtFlaeche[0]
                     : feld == QStringLiteral("txtmenge") ? w->txtmenge[0]
                                                          : w->findChild<NumberField *>(feld);
    QVERIFY(f);
    // Gives the focus a defined place outside the tested field, so that entering and leaving it
    // are real focus changes.
    w->chkaktiv->setFocus();
    QCoreApplication::processEvents();
    if (!meldung.isEmpty())
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    Anlage::tippen(f, eingabe, w->chkaktiv);
    // Waits instead of comparing at once, because the check and its message may only come while
    // events are processed.
    QTRY_COMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, meldung.isEmpty() ? 0 : 1);
    if (!meldung.isEmpty()) {
        QTRY_VERIFY(f->hasFocus());
        // A second message is queued for the OK that follows: the refused value is still in the
        // field and is checked again.
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    }
    // OK while the field keeps the focus: the same check refuses the save.
    w->cmdok_Click();
    QTRY_COMPARE(a.env.dialogs().pending(), 0);
    // The plant starts without contracts. One row means the value was accepted and saved, none
    // means OK stopped.
    QCOMPARE(a.wert("select count(*) from Vertraege").toInt(), meldung.isEmpty() ? 1 : 0);
}

// The column schlag chooses between the field and the variety of the first row. An empty meldung
// means the entry is accepted.
void tst_vertrag::fremderSchlagOderSorte_data()
{
    QTest::addColumn<bool>("schlag");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    // Number 20 is Fremdfeld, which exists but belongs to Maier while Huber is the supplier.
    QTest::newRow("another supplier's field by number") << true << "20"
                                                        << "Schlag ist nicht";
    // Number 8 is Wintergerste, a variety of Gerste, not of the chosen Silomais.
    QTest::newRow("a variety of another article by number") << false << "8"
                                                            << "Sorte ist nicht";
    QTest::newRow("the supplier's other field") << true << "13" << QString();
    // A text naming no row of the list reads as number 0: the built-in row.
    QTest::newRow("another supplier's field by name") << true << "Fremdfeld" << QString();
    QTest::newRow("an empty variety") << false << "" << QString();
}

// A row offers the supplier's fields and the contract article's varieties only.
void tst_vertrag::fremderSchlagOderSorte()
{
    QFETCH(bool, schlag);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    Anlage a;
    Vertrag *w = a.oeffnen(JournalLink::Neu);
    // Supplier and article come first, since they decide which fields and varieties the row
    // accepts.
    Anlage::tippen(w->cboLieferant, QStringLiteral("Huber Hof"), w->cboArtikel);
    Anlage::tippen(w->cboArtikel, QStringLiteral("Silomais"), w->txtPreis);
    LookupCombo *cbo = schlag ? w->cboSchlag[0] : w->cbosorte[0];
    if (!meldung.isEmpty())
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    cbo->setFocus();
    QCoreApplication::processEvents();
    // The text is cleared explicitly, so that the case with an empty entry really leaves an empty
    // field behind.
    cbo->lineEdit()->clear();
    if (!eingabe.isEmpty())
        QTest::keyClicks(cbo->lineEdit(), eingabe);
    w->txtmenge[0]->setFocus();
    QCoreApplication::processEvents();
    QTRY_COMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, meldung.isEmpty() ? 0 : 1);
    // Number 13 has to resolve to Wiese. The other accepted entries fall back to the built-in
    // field or variety, so the row never keeps an empty key.
    if (meldung.isEmpty())
        QCOMPARE(cbo->tag().toLongLong(), eingabe == QStringLiteral("13") ? a.wiese
                                          : schlag                        ? g().StdLNrSchlaege
                                                                          : g().StdLNrSorten);
    else
        QTRY_VERIFY(cbo->hasFocus());
}

// Change and copy of a stored contract: twelve positions over a scroll range of 5; a harvest year
// outside the offered ones is kept; emptied remarks keep the stored ones; a copy is a new contract
// and leaves its source alone; position keys are new after every save.
void tst_vertrag::ladenUndKopieren()
{
    Anlage a;
    // 2019 lies outside the offered 2023 to 2025 and must still be selected. Twelve positions give
    // the scroll maximum 12 - 7 = 5.
    const qint64 k = a.vertrag(5, QStringLiteral("2019"), 12);
    Vertrag *w = a.oeffnen(JournalLink::Aendern, k);
    QCOMPARE(w->positionen().PositionenAnzahl(), 12);
    QCOMPARE(w->vsb1->maximum(), 5);
    QCOMPARE(w->cboErnteJahr->currentData().toInt(), 2019);
    // 1 + 2 + ... + 12 = 78, and ten times that as quantity. The stored head says 0 for both, so
    // the window adds up the positions itself.
    QCOMPARE(w->txtSummeFlaeche->value(), std::optional(Currency::fromInt(78)));
    QCOMPARE(w->txtSummeMenge->text(), QStringLiteral("780,00"));
    QVERIFY(w->cmdweiter->isEnabled());
    // Kept to compare with the smallest key after the save. A larger one shows that the old rows
    // were replaced by new ones, so no other record may rely on a position key across a save.
    const qint64 ersterSchluessel = a.id("select min(Lnummer) from VertraegeDetails where LNrVertrag = ?", {k});
    w->txtanmerkung->clear();
    w->txtBesondereVertragsbedingungen->clear();
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    // Number 5.0 also shows that a change keeps the contract's own number.
    QCOMPARE(a.wert("select Erntejahr || '/' || Anmerkung || '/' || Vertragsbedingungen || '/' || Nummer from "
                    "Vertraege where lnummer = ?",
                    {k})
                 .toString(),
             QStringLiteral("2019/Notiz/Bedingung/5.0"));
    QCOMPARE(a.flaechen(k).size(), 12);
    QVERIFY(a.id("select min(Lnummer) from VertraegeDetails where LNrVertrag = ?", {k}) > ersterSchluessel);

    w = a.oeffnen(JournalLink::Kopieren, k);
    // The copy takes the next free number, 5 + 1, and today's date instead of the source's 10
    // January.
    QCOMPARE(w->txtbelegnummer->value(), std::optional(Currency::fromInt(6)));
    QCOMPARE(w->txtdatum->value(), QStringLiteral("20240305"));
    QVERIFY(!w->cmdweiter->isEnabled());
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    const qint64 kopie = a.id("select lnummer from Vertraege where Nummer = 6");
    QVERIFY(kopie != k);
    // The copy's positions equal the source's, and the source still has all twelve, so they were
    // added and not moved over.
    QCOMPARE(a.flaechen(kopie), a.flaechen(k));
    QCOMPARE(a.flaechen(k).size(), 12);
    QCOMPARE(a.wert("select DatumAnlage from Vertraege where lnummer = ?", {kopie}).toString(),
             QStringLiteral("20240305"));
}

// A contract stored without positions loads with every row off; its first new row takes the
// built-in field and variety, so it can be saved.
void tst_vertrag::leererVertragNeueZeile()
{
    Anlage a;
    const qint64 k = a.vertrag(5, QStringLiteral("2024"), 0);
    Vertrag *w = a.oeffnen(JournalLink::Aendern, k);
    QCOMPARE(w->positionen().PositionenAnzahl(), 0);
    for (int z = 0; z < Vertrag::RowCount; ++z)
        QVERIFY(!w->cboSchlag[z]->isEnabled());
    // The sum is a real 0 and not an empty field.
    QCOMPARE(w->txtSummeFlaeche->value(), std::optional(Currency()));
    QTest::mouseClick(w->cmdneu, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The new position gets number 1 and the built-in field. Without a key there, the save below
    // would have no field to store.
    QCOMPARE(w->positionen().PositionenAnzahl(), 1);
    QCOMPARE(w->positionen()[1].position, 1);
    QCOMPARE(w->positionen()[1].schlag, g().StdLNrSchlaege);
    // "N" on OK adds a row instead of saving.
    w->cmdok->setFocus();
    QTest::keyClick(w->cmdok, Qt::Key_N, Qt::NoModifier);
    // The key press takes effect through the event loop, hence the wait. The count of 0 stored
    // rows after it shows that nothing was saved on the way.
    QTRY_COMPARE(w->positionen().PositionenAnzahl(), 2);
    QCOMPARE(a.wert("select count(*) from VertraegeDetails").toInt(), 0);
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    QCOMPARE(a.id("select Schlag from VertraegeDetails where LNrVertrag = ? and Position = 1", {k}),
             g().StdLNrSchlaege);
    QCOMPARE(a.wert("select count(*) from VertraegeDetails where LNrVertrag = ?", {k}).toInt(), 2);
}

// The action decides how the clash arises: a new contract is given the number 5, or the stored
// contract 6 is changed to 5.
void tst_vertrag::nummerVergeben_data()
{
    QTest::addColumn<int>("aktion");
    QTest::newRow("new") << int(JournalLink::Neu);
    QTest::newRow("change to another contract's number") << int(JournalLink::Aendern);
}

// A number another contract holds refuses the save before anything is written.
void tst_vertrag::nummerVergeben()
{
    QFETCH(int, aktion);
    Anlage a;
    // Two and three positions, five in all. The counts at the end would reveal both an added row
    // and a deletion made before the refusal.
    a.vertrag(5, QStringLiteral("2024"), 2);
    const qint64 k = a.vertrag(6, QStringLiteral("2024"), 3);
    Vertrag *w = a.oeffnen(aktion, aktion == JournalLink::Aendern ? k : 0);
    Anlage::tippen(w->txtbelegnummer, QStringLiteral("5"), w->txtPreis);
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    QCOMPARE(a.wert("select count(*) from Vertraege").toInt(), 2);
    QCOMPARE(a.wert("select count(*) from VertraegeDetails").toInt(), 5);
    // Contract 6 still has its own number, so the refused change did not reach the head either.
    QCOMPARE(a.wert("select Nummer from Vertraege where lnummer = ?", {k}).toDouble(), 6.0);
}

// A field gone before OK fails the save at its position: neither the head nor any position stays.
void tst_vertrag::nichtsHalbGespeichert()
{
    Anlage a;
    Vertrag *w = a.oeffnen(JournalLink::Neu);
    Anlage::tippen(w->cboLieferant, QStringLiteral("Huber Hof"), w->cboArtikel);
    Anlage::tippen(w->cboArtikel, QStringLiteral("Silomais"), w->txtPreis);
    // The first position uses a field that stays. It can be written, so the failure comes at the
    // second one, when part of the save may already have run; only a rollback then leaves both
    // tables empty.
    Anlage::tippen(w->cboSchlag[0], QStringLiteral("Wiese"), w->cbosorte[0]);
    QTest::mouseClick(w->cmdneu, Qt::LeftButton);
    QCoreApplication::processEvents();
    Anlage::tippen(w->cboSchlag[1], QStringLiteral("Acker"), w->cbosorte[1]);
    // Deletes the field behind the window's back, which still holds its key in the second
    // position.
    a.exec("delete from \"Schläge\" where lnummer = ?", {a.acker});
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gespeichert"));
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    QCOMPARE(a.wert("select count(*) from Vertraege").toInt(), 0);
    QCOMPARE(a.wert("select count(*) from VertraegeDetails").toInt(), 0);
}

// A user who may only read contracts types but stores nothing.
void tst_vertrag::nurLesen()
{
    Anlage a;
    const qint64 k = a.vertrag(5, QStringLiteral("2024"), 1);
    // Twenty places: nineteen with 2 and the last with 1. That last place is the one that makes
    // contracts read-only in this test.
    const QString rechte = QString(19, u'2') + QStringLiteral("1");
    g().BenutzerNr = g().StdLNrKunden;
    g().Rechte = Rights(rechte, true);
    // The same rights are put into the globals and into the System row of the same user, so the
    // two agree wherever they are read.
    a.exec("insert into System (Kunde, Anmerkung) values (?, ?)", {g().StdLNrKunden, rechte});
    Vertrag *w = a.oeffnen(JournalLink::Aendern, k);
    QVERIFY(!w->cmdok->isEnabled());
    Anlage::tippen(w->txtFlaeche[0], QStringLiteral("55"), w->txtmenge[0]);
    Anlage::tippen(w->txtPreis, QStringLiteral("99"), w->txtmenge[0]);
    // Takes the typed rows over and calls the save directly, since the disabled button would
    // swallow a click. The save itself has to refuse and returns 0.
    w->zeilen()->storeRows();
    QCOMPARE(w->Speichern(), 0);
    QCOMPARE(a.flaechen(k), QList<int>{1});
    // Still the 40 that vertrag() stored, not the typed 99.
    QCOMPARE(Currency::fromSql(a.wert("select Preis from Vertraege where lnummer = ?", {k})), Currency::fromInt(40));
}

// The number is the print mode passed to cboLL_Click: 0 shows a preview, 4 and 5 write a file into
// the export folder.
void tst_vertrag::druck_data()
{
    QTest::addColumn<int>("modus");
    QTest::newRow("preview") << 0;
    QTest::newRow("Excel") << 4;
    QTest::newRow("PDF") << 5;
}

// A new contract is saved by the print and printed by the key the save gave: the contract form
// with the supplier's address, the head and its positions; an export is named by the number.
void tst_vertrag::druck()
{
    QFETCH(int, modus);
    Anlage a;
    a.exec("update Kunden set \"Straße\" = 'Feldweg 3', Plz = '4020', Ort = 'Linz' where lnummer = ?", {a.huber});
    // Serves two ends: it makes 42 the next number, and it is another contract in the plant that
    // must not turn up on the printed form.
    a.vertrag(41, QStringLiteral("2024"), 2);
    Vertrag *w = a.oeffnen(JournalLink::Neu);
    QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Vorgänge_Vertrag_Formular"));
    Anlage::tippen(w->cboLieferant, QStringLiteral("Huber Hof"), w->cboArtikel);
    Anlage::tippen(w->cboArtikel, QStringLiteral("Silomais"), w->txtPreis);
    Anlage::tippen(w->cboSchlag[0], QStringLiteral("Acker"), w->cbosorte[0]);
    Anlage::tippen(w->cbosorte[0], QStringLiteral("Ronaldinio"), w->txtmenge[0]);
    Anlage::tippen(w->txtmenge[0], QStringLiteral("321"), w->txtFlaeche[0]);
    w->druck->cboLL_Click(modus);
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    // The contract was never saved by OK, so this row can only come from the print.
    QCOMPARE(a.wert("select count(*) from Vertraege where Nummer = 42").toInt(), 1);
    QString text;
    const QString exporte = File::inProgramFolder(File::Exporte);
    if (modus == 0) {
        QCOMPARE(a.shown->previews.size(), 1);
        QStringList t;
        // The texts of all pages are collected, as a position may be printed on a later page.
        for (int p = 0; p < a.shown->previews.first().pages.size(); ++p)
            t << a.shown->previews.first().texts(p);
        text = t.join(u'|');
    } else if (modus == 4) {
        QFile xls(QDir(exporte).filePath(QStringLiteral("Vertrag_42_05.03.2024.XLS")));
        QVERIFY(xls.open(QIODevice::ReadOnly));
        // The Excel export is read as plain text; finding "Workbook" shows it to be an XML
        // workbook.
        text = QString::fromUtf8(xls.readAll());
        QVERIFY(text.contains(QStringLiteral("Workbook")));
    } else {
        QFile pdf(QDir(exporte).filePath(QStringLiteral("Vertrag_42_05.03.2024.PDF")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        text = PdfText::read(pdf.readAll()).pages.join(u'|');
    }
    QVERIFY2(text.contains(QStringLiteral("Acker")) && text.contains(QStringLiteral("Ronaldinio")) &&
                 text.contains(QStringLiteral("321")),
             qPrintable(text));
    // OK after the print changes the contract the print stored.
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    // Still one contract 42: the window remembered the key the print's save gave, and OK updated
    // that record instead of inserting a second one.
    QCOMPARE(a.wert("select count(*) from Vertraege where Nummer = 42").toInt(), 1);
    // Heading and address are looked for in preview and PDF only; for Excel the position values
    // above are the check.
    if (modus != 4)
        QVERIFY2(text.contains(QStringLiteral("Liefervertrag 42")) && text.contains(QStringLiteral("Feldweg 3")) &&
                     text.contains(QStringLiteral("4020 Linz")) && !text.contains(QStringLiteral("Liefervertrag 41")),
                 qPrintable(text));
}

// A field that fails its check stops the print before anything is saved or printed.
void tst_vertrag::druckOhneGueltigeFelder()
{
    Anlage a;
    Vertrag *w = a.oeffnen(JournalLink::Neu);
    // 150 lies above the limit of 100 and is set without visiting the field, so the check made by
    // the print itself has to find it.
    w->txttmbasis->setValue(Currency::fromInt(150));
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("TM-Basis muss"));
    w->druck->cboLL_Click(0);
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QVERIFY(a.shown->previews.isEmpty());
    QCOMPARE(a.wert("select count(*) from Vertraege").toInt(), 0);
}

// The chosen form gone from the report folder: the contract is saved, nothing printed.
void tst_vertrag::druckOhneVorlage()
{
    Anlage a;
    Vertrag *w = a.oeffnen(JournalLink::Neu);
    // Removed only after the window has opened, so the form is still the chosen one while its file
    // is gone.
    QVERIFY(QFile::remove(
        QDir(File::inProgramFolder(File::Reporte)).filePath(QStringLiteral("Vorgänge_Vertrag_Formular.lst"))));
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("neu installieren"));
    w->druck->cboLL_Click(5);
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    // The save comes before the form is opened, so a missing form costs the printout but not the
    // contract.
    QCOMPARE(a.wert("select count(*) from Vertraege").toInt(), 1);
    QVERIFY(QDir(File::inProgramFolder(File::Exporte)).entryList({QStringLiteral("Vertrag_*")}, QDir::Files).isEmpty());
}

// The evaluation offers the year's suppliers and crops, all chosen; a choice without contracts
// prints nothing and says so.
void tst_vertrag::auswahllisten()
{
    Anlage a;
    // The tree offers the years of the documents: 2022 to the year after 2024.
    a.exec("insert into \"Vorgänge\" (Art, nummer, Datum1) values (7, 1, '20220101'), (7, 2, '20240101')");
    a.vertrag(5, QStringLiteral("2024"), 1);
    a.vertrag(6, QStringLiteral("2025"), 1);
    // Only the supplier key is changed; the copied name in the contract still says Huber Hof. The
    // list showing Maier Agrar below proves that it takes the name from the address.
    a.exec("update Vertraege set Lieferant = ? where Nummer = 6", {a.maier});
    AusVertraege *w = a.auswertung();
    QVERIFY(w);
    QCOMPARE(w->cboErnteJahr->currentData().toInt(), 2024);
    QCOMPARE(w->lstLieferant->count(), 1);
    QCOMPARE(w->lstLieferant->item(0)->text(), QStringLiteral("Huber Hof"));
    QCOMPARE(w->lstKultur->count(), 1);
    QVERIFY(w->lstKultur->item(0)->isSelected());
    // The years 2022 to 2025. Changing the year reads both lists anew.
    QCOMPARE(w->cboErnteJahr->count(), 4);
    w->cboErnteJahr->setCurrentIndex(w->cboErnteJahr->findData(2025));
    QCOMPARE(w->lstLieferant->count(), 1);
    QCOMPARE(w->lstLieferant->item(0)->text(), QStringLiteral("Maier Agrar"));
    // A year on offer but without contracts gives an empty list, and the print then ends with a
    // message, Abbruch set to 1 and no file.
    w->cboErnteJahr->setCurrentIndex(w->cboErnteJahr->findData(2022));
    QCOMPARE(w->lstLieferant->count(), 0);
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Verträge"));
    w->druck->cboLL_Click(5);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(w->Abbruch, 1);
    QVERIFY(QDir(File::inProgramFolder(File::Exporte)).entryList(QDir::Files).isEmpty());
}

// The choice lists are read from the year's contracts instead of probing every address and
// article: the same rows in the same order as the probe gave them, over names equal under the
// collation, Null names, keys and years, inactive rows and repeated contracts.
void tst_vertrag::auswahllistenWieVorher()
{
    Anlage a;
    // Names that differ only in case, in a leading blank or in the spelling of an umlaut, and one
    // that is NULL. Their order hangs on the collation and on ties, the two things a rewritten
    // query can easily change.
    const char *namen[] = {"Huber Hof", "huber hof", " Huber Hof", nullptr, "Ägidius", "aegidius", "Maier"};
    QList<qint64> kunden{a.huber, a.maier}, artikel{a.mais, a.gerste};
    // 28 rows use each of the seven names four times. The expression i % 3 - 1 gives aktiv -1, 0
    // and 1 in turn, articles take their names shifted by two, and every fourth article is no
    // contract article.
    for (int i = 0; i < 28; ++i) {
        a.exec("insert into Kunden (aktiv, status, \"Kürzel\", Namenszeile) values (?, 0, ?, ?)",
               {i % 3 - 1, QStringLiteral("T%1").arg(i), namen[i % 7] ? QVariant(namen[i % 7]) : QVariant()});
        kunden << a.id("select lnummer from Kunden where \"Kürzel\" = ?", {QStringLiteral("T%1").arg(i)});
        a.exec("insert into Artikel (aktiv, \"kürzel\", bezeichnung, ZuordnungVertrag, Einheit) values (?, ?, ?, ?, ?)",
               {i % 3 - 1, QStringLiteral("T%1").arg(i), namen[(i + 2) % 7] ? QVariant(namen[(i + 2) % 7]) : QVariant(),
                i % 4 == 3 ? 0 : 1, a.tonne});
        artikel << a.id("select lnummer from Artikel where \"kürzel\" = ?", {QStringLiteral("T%1").arg(i)});
    }
    // Contracts in 2024, 2025 and none, some twice on one supplier or article, some without.
    for (int i = 0; i < 40; ++i) {
        const qint64 k = a.vertrag(100 + i, QStringLiteral("2024"), 0);
        // Both key lists hold 30 entries, so contracts 30 to 39 repeat the supplier and article of
        // 0 to 9, and in the same year because 30 is a multiple of 5. Contracts 0 and 30 both name
        // Huber in 2024 and must give one entry. NULL years, suppliers and articles are mixed in
        // at other intervals.
        a.exec("update Vertraege set Erntejahr = ?, Lieferant = ?, Artikel = ? where lnummer = ?",
               {i % 5 == 4 ? QVariant() : QVariant(i % 5 == 3 ? 2025 : 2024),
                i % 9 == 8 ? QVariant() : QVariant(kunden[(i * 7) % kunden.size()]),
                i % 11 == 10 ? QVariant() : QVariant(artikel[i % artikel.size()]), k});
    }
    // Runs the reference query, which probes every address or article for a contract of the year.
    // Names are trimmed on this side, so the result must be trimmed as well to match.
    const auto vorher = [&](const char *sql, int jahr) {
        QList<std::pair<qint64, QString>> r;
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QString::fromUtf8(sql), {QString::number(jahr)});
        while (q.next())
            r.append({q.value(0).toLongLong(), q.value(1).toString().trimmed()});
        return r;
    };
    // Brings the function's entries into the same pairs of key and name, so that content and order
    // are compared in one step.
    const auto jetzt = [](const QList<Vertragsauswertung::Eintrag> &l) {
        QList<std::pair<qint64, QString>> r;
        for (const auto &e : l)
            r.append({e.lnummer, e.name});
        return r;
    };
    // 2026 has no contracts; both sides have to give an empty list there.
    for (int jahr : {2024, 2025, 2026}) {
        const auto lieferanten = vorher("select k.lnummer, k.Namenszeile from Kunden k where exists (select 1 from "
                                        "Vertraege v where v.Lieferant = k.lnummer and v.Erntejahr = ?) "
                                        "order by k.Namenszeile",
                                        jahr);
        QCOMPARE(jetzt(Vertragsauswertung::lieferanten(PlantDb::plantDatabase(), jahr)), lieferanten);
        // Crops must be active and contract articles, where -1 counts as active too. The supplier
        // query has no such condition, so an inactive supplier stays in the list.
        const auto kulturen = vorher("select a.lnummer, a.Bezeichnung from Artikel a where a.aktiv <> 0 and "
                                     "a.ZuordnungVertrag = 1 and exists (select 1 from Vertraege v where v.Artikel = "
                                     "a.lnummer and v.Erntejahr = ?) order by a.Bezeichnung",
                                     jahr);
        QCOMPARE(jetzt(Vertragsauswertung::kulturen(PlantDb::plantDatabase(), jahr)), kulturen);
        // Two empty lists would compare equal as well, so the largest year has to yield a fair
        // number of rows for the comparison to mean anything.
        if (jahr == 2024)
            QVERIFY2(lieferanten.size() > 10 && kulturen.size() > 5,
                     qPrintable(QStringLiteral("%1 %2").arg(lieferanten.size()).arg(kulturen.size())));
    }
    // The window opens with every entry of both lists selected; "Alle" selects them all again
    // after a partial choice and leaves the current entry where it was.
    AusVertraege *w = a.auswertung();
    QVERIFY(w);
    QCOMPARE(w->cboErnteJahr->currentData().toInt(), 2024);
    for (QListWidget *l : {w->lstLieferant, w->lstKultur}) {
        // More than five entries, because rows 3 and 5 are addressed below.
        QVERIFY(l->count() > 5);
        QCOMPARE(l->selectedItems().size(), l->count());
    }
    // Makes row 3 the current one and deselects it in the same call. With row 5 deselected too,
    // two entries fewer are selected.
    w->lstLieferant->setCurrentRow(3, QItemSelectionModel::Deselect);
    w->lstLieferant->item(5)->setSelected(false);
    QCOMPARE(w->lstLieferant->selectedItems().size(), w->lstLieferant->count() - 2);
    w->cmdLieferant->click();
    QCOMPARE(w->lstLieferant->selectedItems().size(), w->lstLieferant->count());
    QCOMPARE(w->lstLieferant->currentRow(), 3);
}

// The expected text is yield and dry-matter yield in kg. Two deliveries of 10000 and 500 at 30
// percent TM give 10500, and 3000 + 150 = 3150.
void tst_vertrag::ertraegeGruppiert_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("ertrag"); // on each line of the Acker
    QTest::addColumn<int>("zeilen");
    QTest::newRow("the field's contract deliveries") << "lieferung"
                                                     << "10.500 3.150" << 1;
    QTest::newRow("other supplier, article, year, no delivery or stored tare add nothing") << "fremd"
                                                                                           << "10.500 3.150" << 1;
    QTest::newRow("one weighing without TM zeroes both yields") << "ohneTM"
                                                                << "0 0" << 1;
    QTest::newRow("two positions on the field both show its yield") << "zweiPositionen"
                                                                    << "10.500 3.150" << 2;
}

// The grouped list exported to PDF: a line per position by crop and community, each with the
// yield of the year's contract deliveries on its field.
void tst_vertrag::ertraegeGruppiert()
{
    QFETCH(QString, fall);
    QFETCH(QString, ertrag);
    QFETCH(int, zeilen);
    Anlage a;
    const qint64 k = a.vertrag(5, QStringLiteral("2024"), fall == QStringLiteral("zweiPositionen") ? 2 : 1);
    // A position on a field of the other community comes first, as its community's name does.
    a.exec("insert into VertraegeDetails (LNrVertrag, Position, Schlag, SchlagNummer, SchlagBezeichnung, Sorte, "
           "Sortenummer, Sortebezeichnung, Flaeche, Menge) values (?, 9, ?, 20, 'Fremdfeld', ?, 7, 'R', 0, 0)",
           {k, a.fremd, a.sorteMais});
    a.wiegung("10000", "30");
    a.wiegung("500", "30");
    // Each of these weighings differs from a counted one in a single point: supplier, article,
    // year, contract delivery, stored tare or field. If one condition were dropped, the yield
    // would rise by 777 to 11.277.
    if (fall == QStringLiteral("fremd")) {
        a.wiegung("777", "30", "20240901", 0, 0, a.maier);
        a.wiegung("777", "30", "20240901", 0, a.gerste);
        a.wiegung("777", "30", "20250101");
        a.wiegung("777", "30", "20240901", 0, 0, 0, 1, 0);
        a.wiegung("777", "30", "20240901", 0, 0, 0, 0, 1);
        a.wiegung("777", "30", "20240901", a.wiese);
    }
    // A single delivery without TM sets both yields to 0, also the plain one that would not need
    // it.
    if (fall == QStringLiteral("ohneTM"))
        a.wiegung("100", nullptr);
    AusVertraege *w = a.auswertung();
    QVERIFY(w);
    w->cboLLFilter->setCurrentIndex(w->cboLLFilter->findText(QStringLiteral("Vorgänge_Vertraege_Liste_Gruppierung")));
    w->druck->cboLL_Click(5);
    QCOMPARE(a.env.dialogs().pending(), 0);
    const QString text = a.export_(QStringLiteral("Vorgänge_Vertraege_Liste_Gruppierung"), "PDF");
    const qsizetype nordau = text.indexOf(QStringLiteral("Nordau"));
    const qsizetype oberdorf = text.indexOf(QStringLiteral("Oberdorf"));
    // Both communities have to be printed, Nordau ahead of Oberdorf, which is the order by name
    // and not by number.
    QVERIFY2(nordau >= 0 && oberdorf > nordau, qPrintable(text));
    // A line's cells read one below the other: field, area, yield, dry-matter yield.
    const QStringList zellen = text.split(u'\n');
    int gefunden = 0;
    // Stops three lines before the end because a match reads up to i + 3. The area at i + 1 is
    // passed over; the next two cells are the yields.
    for (int i = 0; i + 3 < zellen.size(); ++i) {
        if (zellen[i] != QStringLiteral("Acker"))
            continue;
        ++gefunden;
        QCOMPARE(zellen[i + 2] + u' ' + zellen[i + 3], ertrag);
    }
    // Without this count a report lacking any Acker line would pass, as the comparison in the loop
    // would never run.
    QCOMPARE(gefunden, zeilen);
}

// The plain list reads the chosen contracts itself; each position shows its field's yield. A
// supplier left out of the choice leaves no contract to print.
void tst_vertrag::einfacheListe()
{
    Anlage a;
    a.vertrag(5, QStringLiteral("2024"), 1);
    // 10000 kg at 30 percent TM give the 10.000 and 3.000 looked for in the text.
    a.wiegung("10000", "30");
    AusVertraege *w = a.auswertung();
    QVERIFY(w);
    w->cboLLFilter->setCurrentIndex(w->cboLLFilter->findText(QStringLiteral("Vorgänge_Vertraege_Liste")));
    w->druck->cboLL_Click(5);
    QCOMPARE(a.env.dialogs().pending(), 0);
    const QString text = a.export_(QStringLiteral("Vorgänge_Vertraege_Liste"), "PDF");
    QVERIFY2(text.contains(QStringLiteral("Huber Hof")) && text.contains(QStringLiteral("10.000")) &&
                 text.contains(QStringLiteral("3.000")),
             qPrintable(text));
    // Huber is the only supplier in the list, so this empties the choice although the year has a
    // contract.
    w->lstLieferant->item(0)->setSelected(false);
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Verträge"));
    w->druck->cboLL_Click(0);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QVERIFY(a.shown->previews.isEmpty());
}

// The save's check on its own: the number must be free among the other contracts, a change may
// keep its own; nothing is written.
void tst_vertrag::pruefen_data()
{
    using E = ContractStore::SaveResult::Outcome;
    QTest::addColumn<int>("aktion");
    QTest::addColumn<double>("nummer");
    QTest::addColumn<bool>("lesbar");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("new, free number") << int(JournalLink::Neu) << 3.0 << true << int(E::Saved);
    QTest::newRow("new, number in use") << int(JournalLink::Neu) << 1.0 << true << int(E::NumberTaken);
    // Number 2 belongs to the very contract being copied. A copy becomes a record of its own, so
    // the exemption for the own number must not apply to it.
    QTest::newRow("copy, number in use") << int(JournalLink::Kopieren) << 2.0 << true << int(E::NumberTaken);
    QTest::newRow("change under its number") << int(JournalLink::Aendern) << 2.0 << true << int(E::Saved);
    QTest::newRow("change to a number in use") << int(JournalLink::Aendern) << 1.0 << true
                                               << int(E::NumberTaken);
    QTest::newRow("plant unreadable") << int(JournalLink::Neu) << 3.0 << false << int(E::Failed);
}

// Calls the check directly, without a window. The key of contract 2 is passed in every case, also
// for new, so the action alone decides whether that contract's own number is free to use.
void tst_vertrag::pruefen()
{
    QFETCH(int, aktion);
    QFETCH(double, nummer);
    QFETCH(bool, lesbar);
    QFETCH(int, erwartet);
    Anlage a;
    a.vertrag(1, QStringLiteral("2024"), 1);
    const qint64 eigener = a.vertrag(2, QStringLiteral("2024"), 1);
    // With the table renamed the query itself fails, which has to be reported as Failed and not be
    // taken for a free number.
    if (!lesbar)
        a.exec("alter table Vertraege rename to Weg");
    const int vorher = lesbar ? a.wert("select count(*) from VertraegeDetails").toInt() : 0;
    ContractStore::Kopf k;
    k.nummer = nummer;
    const ContractStore::SaveResult e = ContractStore::checkSave(PlantDb::plantDatabase(), {aktion, eigener, k});
    QCOMPARE(int(e.outcome), erwartet);
    // The error is filled only if the plant could not be read; a number in use is an ordinary
    // outcome without one.
    QCOMPARE(bool(e.fehler), !lesbar);
    if (lesbar)
        QCOMPARE(a.wert("select count(*) from VertraegeDetails").toInt(), vorher);
}

// Creates a QApplication, which the windows under test need, and runs the slots. The moc output is
// included below because a class with Q_OBJECT that is defined in a .cpp file has no header from
// which it could be built separately.
QTEST_MAIN(tst_vertrag)
#include "tst_vertrag.moc"
