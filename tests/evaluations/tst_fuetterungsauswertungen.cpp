// The feeding evaluation and the plant diary on a plant made from the template database, with
// feedings written by the feeding document's own writer: which components and mixers the lists
// offer, which movements the exported list holds, and the diary's two half-month blocks.
#include "auswertungsbuehne.h"

#include "common/defaults.h"
#include "common/period.h"
#include "evaluations/ausbefuellungen.h"
#include "evaluations/ausbetriebstagebuch.h"
#include "feeding/feedingstore.h"
#include "ui/datefield.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace W = FeedingStore;

namespace {

Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

} // namespace

class tst_fuetterungsauswertungen : public QObject, public Auswertungsbuehne
{
    Q_OBJECT

    qint64 tonne = 0, kilo = 0, nord = 0, alt = 0, silo = 0;
    qint64 mais = 0, guelle = 0, zus = 0, handel = 0, ruhend = 0;

    qint64 artikel(const QString &kuerzel, const QString &name, int aktiv, int komponente, int zusatz, int menge,
                   int preis)
    {
        return p->insert(QStringLiteral("INSERT INTO Artikel (\"kürzel\", bezeichnung, Kurzbezeichnung, aktiv, "
                                        "Komponente, Zusatzkomponente, Einheit, kommamenge, kommapreis) VALUES (?, ?, "
                                        "?, ?, ?, ?, ?, ?, ?)"),
                         {kuerzel, name, kuerzel, aktiv, komponente, zusatz, tonne, menge, preis});
    }
    // One feeding document into `mischer` on `datum` with one component per (article, unit, amount).
    void fuettern(const QString &datum, qint64 mischer, const QList<std::tuple<qint64, qint64, const char *>> &teile)
    {
        W::Feeding f = W::ausFenster(4, 0);
        f.nummer = ++m_nummer;
        f.datum1 = datum;
        f.mischer = mischer;
        int position = 0;
        for (const auto &[a, einheit, menge] : teile)
            f.components.append({++position, a, 0, 0, 0, einheit, Currency(), Currency(), c(menge), silo});
        try {
            QVERIFY(W::write(ReportPlant::plant(), f));
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.text));
        }
    }
    int m_nummer = 0;

    // Components Mais and Gülle, the additional component Zusatz, the sales article Handel (no
    // kind) and the inactive component Ruhend; the mixers Nord and the inactive Alt, the store
    // Silo. Each quantity fed marks its row.
    void stammdaten()
    {
        p->exec("INSERT INTO Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) VALUES "
                "(61, 't', 'Tonne', 10000000, 1), (62, 'kg', 'Kilogramm', 10000, 1)");
        QSqlQuery q(ReportPlant::plant());
        q.exec(QStringLiteral("SELECT Lnummer FROM Einheiten WHERE nummer IN (61, 62) ORDER BY nummer"));
        q.next();
        tonne = q.value(0).toLongLong();
        q.next();
        kilo = q.value(0).toLongLong();
        p->exec("UPDATE Lagerstellen SET Art = 0 WHERE Art = 1");
        nord = p->insert(QStringLiteral("INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv, Art) VALUES (91, "
                                        "'Mischer Nord', 1, 1)"));
        alt = p->insert(QStringLiteral("INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv, Art) VALUES (92, "
                                       "'Mischer Alt', 0, 1)"));
        silo = p->insert(
            QStringLiteral("INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv, Art) VALUES (7, 'Silo', 1, 0)"));
        mais = artikel(QStringLiteral("MAIS"), QStringLiteral("Mais"), 1, 1, 0, 2, 3);
        guelle = artikel(QStringLiteral("GUELLE"), QStringLiteral("Gülle"), 1, 1, 0, 0, 4);
        zus = artikel(QStringLiteral("ZUS"), QStringLiteral("Zusatz"), 1, 0, 1, 3, 0);
        handel = artikel(QStringLiteral("HANDEL"), QStringLiteral("Handel"), 1, 0, 0, 1, 1);
        ruhend = artikel(QStringLiteral("RUHEND"), QStringLiteral("Ruhend"), 0, 1, 0, 0, 0);
    }

    void fuetterungen()
    {
        // An incoming movement of another kind into a mixer counts with the feedings.
        const qint64 bestand = p->insert(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1) VALUES (20, 1, "
                                                        "'20241201')"));
        p->exec("INSERT INTO Bewegungen (Vorgang, Richtung, Datum, Zeit, Belegeart, Art, artikel, mengeist, "
                "lagerstelle, Einheit, Lagerbewegung) VALUES (?, 1, '20241201', '000000', 20, 1, ?, 6666000, ?, ?, 1)",
                {bestand, mais, nord, tonne});
        fuettern(QStringLiteral("20241202"), nord, {{mais, tonne, "11,11"}, {zus, kilo, "44,44"}});
        fuettern(QStringLiteral("20241203"), alt, {{guelle, kilo, "22,22"}, {ruhend, kilo, "77,77"}});
        fuettern(QStringLiteral("20241210"), nord, {{handel, tonne, "33,33"}});
        fuettern(QStringLiteral("20241130"), nord, {{mais, tonne, "55,55"}});
    }

    AusBefuellungen *befuellungen()
    {
        auto *w = oeffnen<AusBefuellungen>(QStringLiteral("AusBefuellungen"));
        if (w)
            w->cmdMonat->click();
        return w;
    }

    // The diary's printed rows in order, each "name unit half day1 ... day16 sum".
    static QStringList tagebuchZeilen(const QString &text)
    {
        const QStringList zeilen = text.split(u'\n');
        QStringList out;
        for (qsizetype i = zeilen.indexOf(QStringLiteral("Summe")) + 1; i >= 1 && i + 20 <= zeilen.size(); i += 20) {
            if (!zeilen[i + 2].endsWith(u'.'))
                break;
            out << zeilen.mid(i, 20).join(u' ');
        }
        return out;
    }
    // "Mais|t|0|16=1,6|1,6" written out as the diary prints it: the block's half, the sixteen day
    // columns (those not named are 0) and the sum.
    static QString tagebuchZeile(const QString &shortText)
    {
        const QStringList t = shortText.split(u'|');
        QStringList tage(16, QStringLiteral("0"));
        for (const QString &tag : t[3].split(u' ', Qt::SkipEmptyParts))
            tage[tag.section(u'=', 0, 0).toInt() - 1] = tag.section(u'=', 1);
        return QStringList{t[0], t[1], t[2] == u"0" ? QStringLiteral("1.-16.") : QStringLiteral("17.-31.")}.join(u' ') +
               u' ' + tage.join(u' ') + u' ' + t[4];
    }

private slots:
    void init()
    {
        aufbauen();
        StandardwerteLaden();
        g().JournalJahr = 2024;
        g().JournalMonat = 12;
        for (int m = 1; m <= 12; ++m)
            g().Monatsnamen[m] = Period::nameOfMonth(m);
        m_nummer = 0;
        stammdaten();
        fuetterungen();
    }
    void cleanup() { abbauen(); }

    void listen_data()
    {
        QTest::addColumn<QString>("knopf"); // a period button; empty: the dates typed
        QTest::addColumn<bool>("komponente");
        QTest::addColumn<bool>("zusatz");
        QTest::addColumn<QStringList>("artikel");
        QTest::addColumn<QStringList>("mischer");
        // "Komponente = 1 or Zusatzkomponente = 0": the sales article too, not the additional one.
        QTest::newRow("month, defaults") << "cmdMonat" << true << false << QStringList{"Gülle", "Handel", "Mais"}
                                         << QStringList{"Mischer Alt", "Mischer Nord"};
        QTest::newRow("with additional components")
            << "cmdMonat" << true << true << QStringList{"Gülle", "Mais", "Zusatz"}
            << QStringList{"Mischer Alt", "Mischer Nord"};
        QTest::newRow("no kind ticked asks for the zeros")
            << "cmdMonat" << false << false << QStringList{"Gülle", "Handel", "Mais", "Zusatz"}
            << QStringList{"Mischer Alt", "Mischer Nord"};
        QTest::newRow("typed days") << "" << true << false << QStringList{"Mais"} << QStringList{"Mischer Nord"};
        QTest::newRow("today, nothing fed") << "cmdHeute" << true << false << QStringList{} << QStringList{};
        QTest::newRow("all") << "cmdAlle" << true << false << QStringList{"Gülle", "Handel", "Mais"}
                             << QStringList{"Mischer Alt", "Mischer Nord"};
    }
    // Only what was fed in the period; inactive components never, inactive mixers with feedings
    // yes; a kind box's click refills; every entry selected; printing only with both lists filled.
    void listen()
    {
        QFETCH(QString, knopf);
        QFETCH(bool, komponente);
        QFETCH(bool, zusatz);
        QFETCH(QStringList, artikel);
        QFETCH(QStringList, mischer);
        auto *w = oeffnen<AusBefuellungen>(QStringLiteral("AusBefuellungen"));
        QVERIFY(w);
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Vorgänge_Befüllungen_Liste"));
        QVERIFY(w->chkkomponente->isChecked());
        QVERIFY(!w->chkZusatzKomponente->isChecked());
        if (knopf.isEmpty()) {
            w->txtDatumVon->setFocus();
            w->txtDatumVon->setValue(QStringLiteral("20241130"));
            w->txtDatumBis->setValue(QStringLiteral("20241202"));
            // The lists follow the dates when a field is left.
            w->cmdschliessen->setFocus();
            w->DoEvents();
        } else {
            w->findChild<QPushButton *>(knopf)->click();
        }
        if (w->chkkomponente->isChecked() != komponente)
            QTest::mouseClick(w->chkkomponente, Qt::LeftButton);
        if (w->chkZusatzKomponente->isChecked() != zusatz)
            QTest::mouseClick(w->chkZusatzKomponente, Qt::LeftButton);
        QCOMPARE(texte(w->lstArtikel), artikel);
        QCOMPARE(texte(w->lstMischer), mischer);
        QVERIFY(w->lstArtikel->allSelected());
        QVERIFY(w->lstMischer->allSelected());
        const bool frei = !artikel.isEmpty() && !mischer.isEmpty();
        QCOMPARE(w->druck->cmdLL->isEnabled(), frei);
        QCOMPARE(w->druck->cmdLLDown->isEnabled(), frei);
        QCOMPARE(w->druck->cboLL->isEnabled(), frei);
    }

    void druck_data()
    {
        QTest::addColumn<QStringList>("artikel"); // chosen; all when empty, "-" none
        QTest::addColumn<QStringList>("mischer");
        QTest::addColumn<bool>("loeschen");        // Gülle deleted after the lists were filled
        QTest::addColumn<QStringList>("erwartet"); // in print order; empty: the message
        QTest::addColumn<int>("kommaMenge");
        QTest::newRow("month, all") << QStringList{} << QStringList{} << false
                                    << QStringList{"666,6", "11,11", "22,22", "33,33"} << 2;
        QTest::newRow("one mixer") << QStringList{} << QStringList{"Mischer Nord"} << false
                                   << QStringList{"666,6", "11,11", "33,33"} << 2;
        QTest::newRow("one article") << QStringList{"Gülle"} << QStringList{} << false << QStringList{"22,22"} << 0;
        QTest::newRow("article and mixer without feeding")
            << QStringList{"Gülle"} << QStringList{"Mischer Nord"} << false << QStringList{} << 0;
        QTest::newRow("no article chosen") << QStringList{"-"} << QStringList{} << false << QStringList{} << 0;
        QTest::newRow("no mixer chosen") << QStringList{} << QStringList{"-"} << false << QStringList{} << 0;
        QTest::newRow("chosen article deleted") << QStringList{"Gülle"} << QStringList{} << true << QStringList{} << 0;
        QTest::newRow("one of two deleted")
            << QStringList{"Gülle", "Handel"} << QStringList{} << true << QStringList{"33,33"} << 1;
    }
    // The exported list against the choice, by document and date, with the names of article and
    // mixer; an empty choice prints nothing rather than everything.
    void druck()
    {
        QFETCH(QStringList, artikel);
        QFETCH(QStringList, mischer);
        QFETCH(bool, loeschen);
        QFETCH(QStringList, erwartet);
        QFETCH(int, kommaMenge);
        auto *w = befuellungen();
        QVERIFY(w);
        if (!artikel.isEmpty())
            waehlen(w->lstArtikel, artikel);
        if (!mischer.isEmpty())
            waehlen(w->lstMischer, mischer);
        if (loeschen)
            p->exec("DELETE FROM Artikel WHERE Lnummer = ?", {guelle});
        if (erwartet.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = pdf(QStringLiteral("Vorgänge_Befüllungen_Liste"), true);
        QCOMPARE(text.isEmpty(), erwartet.isEmpty());
        if (erwartet.isEmpty())
            return;
        QCOMPARE(w->KommaMenge, kommaMenge);
        qsizetype zuletzt = -1;
        for (const QString &marke : erwartet) {
            const qsizetype at = text.indexOf(marke);
            QVERIFY2(at > zuletzt, qPrintable(marke + u'\n' + text));
            zuletzt = at;
        }
        for (const QString &marke : QStringList{"11,11", "22,22", "33,33", "44,44", "55,55", "666,6", "77,77"})
            QVERIFY2(text.contains(marke) == erwartet.contains(marke), qPrintable(marke + u'\n' + text));
        QVERIFY2(text.contains(QStringLiteral("Mischer Nord")) == (erwartet != QStringList{"22,22"}), qPrintable(text));
    }

    void zeilenUndSumme_data()
    {
        QTest::addColumn<int>("modus");
        QTest::newRow("PDF") << int(Ausgabemodus::Pdf);
        QTest::newRow("XLS") << int(Ausgabemodus::Excel);
    }
    // Every chosen movement of the month once, by document and date, the components of one
    // document in the order they were written (a later document dated earlier after the earlier
    // one), each with its day, time, document, article, mixer, quantity and dry matter, and the
    // quantities' sum under them: in the PDF and in the spreadsheet alike.
    void zeilenUndSumme()
    {
        QFETCH(int, modus);
        fuettern(QStringLiteral("20241206"), nord, {{mais, tonne, "1,5"}, {guelle, kilo, "2,25"}, {mais, tonne, "3"}});
        fuettern(QStringLiteral("20241205"), nord, {{guelle, kilo, "4,75"}});
        p->exec("UPDATE Bewegungen SET Zeit = '143005', TM = 335000 WHERE mengeist = 22500");
        const QList<QStringList> zeilen{
            {"01.12.2024", "00:00:00", "1", "Mais", "Mischer Nord", "666,60", ""},
            {"02.12.2024", "00:00:00", "2", "Mais", "Mischer Nord", "11,11", "0,00"},
            {"03.12.2024", "00:00:00", "3", "Gülle", "Mischer Alt", "22,22", "0,00"},
            {"10.12.2024", "00:00:00", "4", "Handel", "Mischer Nord", "33,33", "0,00"},
            {"06.12.2024", "00:00:00", "6", "Mais", "Mischer Nord", "1,50", "0,00"},
            {"06.12.2024", "14:30:05", "6", "Gülle", "Mischer Nord", "2,25", "33,50"},
            {"06.12.2024", "00:00:00", "6", "Mais", "Mischer Nord", "3,00", "0,00"},
            {"05.12.2024", "00:00:00", "7", "Gülle", "Mischer Nord", "4,75", "0,00"}};
        const QString summe = QStringLiteral("744,76");
        auto *w = befuellungen();
        QVERIFY(w);
        w->druck->cboLL_Click(modus);
        const QString bericht = QStringLiteral("16.12.2024_Vorgänge_Befüllungen_Liste");
        if (modus == Ausgabemodus::Pdf) {
            // The cells as the page shows them, an empty one not at all, from the column titles
            // to the sum.
            QStringList erwartet{"Datum", "Zeit", "Beleg", "Artikel", "Mischer", "Menge", "TM"};
            for (const QStringList &z : zeilen)
                for (const QString &zelle : z)
                    if (!zelle.isEmpty())
                        erwartet << zelle;
            erwartet << summe;
            const QString text = pdf(QStringLiteral("Vorgänge_Befüllungen_Liste"), true);
            const qsizetype von = text.indexOf(QStringLiteral("Datum\n"));
            QVERIFY2(von >= 0, qPrintable(text));
            QCOMPARE(text.mid(von).split(u'\n').mid(0, erwartet.size()), erwartet);
            QVERIFY2(!text.mid(von).split(u'\n').mid(erwartet.size()).contains(summe), qPrintable(text));
            return;
        }
        // The spreadsheet's rows, each cell's data ("" for an empty cell): days as dates, figures
        // as numbers.
        QFile f(QDir(p->exporte()).filePath(bericht + QStringLiteral(".XLS")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(f.readAll());
        static const QRegularExpression zeile(QStringLiteral("<Row>(.*?)</Row>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression zelle(QStringLiteral("<Cell[^>]*/>|<Cell[^>]*>\\s*<Data[^>]*>([^<]*)</Data>"));
        QList<QStringList> gelesen;
        for (const QRegularExpressionMatch &m : zeile.globalMatch(xml)) {
            QStringList zellen;
            for (const QRegularExpressionMatch &c : zelle.globalMatch(m.captured(1)))
                zellen << c.captured(1);
            gelesen << zellen;
        }
        QList<QStringList> erwartet{{"Datum", "Zeit", "Beleg", "Artikel", "Mischer", "Menge", "TM"}};
        for (QStringList z : zeilen) {
            z[0] = QDate::fromString(z[0], QStringLiteral("dd.MM.yyyy")).toString(Qt::ISODate) +
                   QStringLiteral("T00:00:00.000");
            z[5].replace(u',', u'.');
            z[6].replace(u',', u'.');
            erwartet << z;
        }
        erwartet << QStringList{"", "", "", "", "", QString(summe).replace(u',', u'.'), ""};
        QCOMPARE(gelesen, erwartet);
    }

    // An own template of the plant that prints a column and a field of a relation the shipped one
    // leaves out and sorts by a column it does not print: the job reads what it needs for that.
    void eigeneVorlage()
    {
        p->write(g().Auswertungspfad, QStringLiteral("Vorgänge_Befüllungen_Liste_eigen.lst"),
                 QStringLiteral("#FERMO-REPORT 1 list\n#TITLE eigen\nSORT=default\n"
                                "TABLE Bewegungen sort=\"Lnummer DESC\"\n"
                                "  COL w=30 \"Menge\" \"{Bewegungen.mengeist|#,##0.00}\"\n"
                                "  COL w=30 \"Einheit\" \"{Bewegungen.Einheit@Einheiten.Lnummer:bezeichnung}\"\n"
                                "  COL w=20 \"Richtung\" \"R{Bewegungen.Richtung}\"\n"
                                "  COL w=40 \"Artikel\" \"{Bewegungen.ArtikelBezeichnung}\"\n"));
        auto *w = befuellungen();
        QVERIFY(w);
        w->cboLLFilter->setCurrentText(QStringLiteral("*** Vorgänge_Befüllungen_Liste_eigen"));
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("*** Vorgänge_Befüllungen_Liste_eigen"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = pdf(QStringLiteral("Vorgänge_Befüllungen_Liste_eigen"), true);
        const QStringList erwartet{"33,33", "Tonne",     "R1", "Handel", "22,22", "Kilogramm", "R1", "Gülle",
                                   "11,11", "Tonne",     "R1", "Mais",   "666,60", "Tonne",    "R1", "Mais"};
        const qsizetype von = text.indexOf(QStringLiteral("Artikel\n"));
        QVERIFY2(von >= 0, qPrintable(text));
        QCOMPARE(text.mid(von).split(u'\n').mid(1, erwartet.size()), erwartet);
    }

    void enterChain_data()
    {
        QTest::addColumn<bool>("gefuettert");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("print enabled") << true << "cmdLL";
        QTest::newRow("print disabled") << false << "cmdschliessen";
    }
    // Enter in the report chooser goes to the print command, or to the close button while there is
    // nothing to print.
    void enterChain()
    {
        QFETCH(bool, gefuettert);
        QFETCH(QString, ziel);
        g().EnterAlsTab = 1;
        auto *w = oeffnen<AusBefuellungen>(QStringLiteral("AusBefuellungen"));
        QVERIFY(w);
        if (gefuettert)
            w->cmdMonat->click();
        w->activateWindow();
        w->cboLLFilter->setFocus();
        QTest::keyClick(w->cboLLFilter, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), ziel);
    }

    void tagebuch_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<QStringList>("fuetterungen"); // "yyyymmdd article unit amount"
        QTest::addColumn<QStringList>("erwartet");     // the rows in print order; empty: the message
        QTest::newRow("days 16 and 17") << 2024 << 2
                                        << QStringList{"20240216 Mais t 1,6", "20240217 Mais t 1,7",
                                                       "20240216 Gülle kg 2"}
                                        << QStringList{"Gülle|kg|0|16=2|2", "Mais|t|0|16=1,6|1,6", "Gülle|kg|1||0",
                                                       "Mais|t|1|1=1,7|1,7"};
        // Two feedings of one day add up; the earliest row's unit stands for the article.
        QTest::newRow("first and 31st") << 2025 << 1
                                        << QStringList{"20250101 Mais t 1", "20250131 Mais kg 3,1",
                                                       "20250131 Mais kg 0,9"}
                                        << QStringList{"Mais|t|0|1=1|1", "Mais|t|1|15=4|4"};
        QTest::newRow("only the 20th") << 2024 << 3 << QStringList{"20240320 Mais t 2,5"}
                                       << QStringList{"Mais|t|0||0", "Mais|t|1|4=2,5|2,5"};
        // The neighbouring months' feedings stay out; the 29th to 31st of a common February are 0.
        QTest::newRow("February of a common year")
            << 2023 << 2 << QStringList{"20230131 Mais t 7", "20230228 Mais t 2,8", "20230301 Mais t 9"}
            << QStringList{"Mais|t|0||0", "Mais|t|1|12=2,8|2,8"};
        QTest::newRow("month without feedings") << 2025 << 2 << QStringList{"20250301 Mais t 9"} << QStringList{};
    }
    // The exported diary: each article fed in the month twice, all of block 0 first; the day
    // columns, the half's sum and the unit; the movements out of the storage place never count.
    void tagebuch()
    {
        QFETCH(int, jahr);
        QFETCH(int, monat);
        QFETCH(QStringList, fuetterungen);
        QFETCH(QStringList, erwartet);
        for (const QString &f : fuetterungen) {
            const QStringList t = f.split(u' ');
            fuettern(t[0], nord,
                     {{t[1] == u"Mais" ? mais : guelle, t[2] == u"t" ? tonne : kilo, t[3].toUtf8().constData()}});
        }
        auto *w = oeffnen<AusBetriebstagebuch>(QStringLiteral("AusBetriebstagebuch"));
        QVERIFY(w);
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Aufzeichnungen_Betriebstagebuch"));
        QCOMPARE(w->cbojahr->currentData().toInt(), 2024);
        QCOMPARE(w->cbomonat->currentText(), QStringLiteral("Dezember"));
        w->cbojahr->setCurrentIndex(w->cbojahr->findData(jahr));
        w->cbomonat->setCurrentIndex(w->cbomonat->findData(monat));
        w->txtmenge1->setValue(c("1234,5"));
        if (erwartet.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = pdf(QStringLiteral("Aufzeichnungen_Betriebstagebuch"), true);
        QCOMPARE(text.isEmpty(), erwartet.isEmpty());
        if (erwartet.isEmpty())
            return;
        QStringList zeilen;
        for (const QString &e : erwartet)
            zeilen << tagebuchZeile(e);
        QCOMPARE(tagebuchZeilen(text), zeilen);
        QVERIFY2(text.contains(QStringLiteral("Betriebstagebuch %1 / %2").arg(monat, 2, 10, QChar(u'0')).arg(jahr)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Zählerstand: 1.234,50")), qPrintable(text));
    }

    // A year before the chooser's first one opens on 1990; the designer runs only after the data
    // routine found rows, and then on the diary's template with a row's fields declared.
    void tagebuchGrenzen()
    {
        g().JournalJahr = 1985;
        auto *w = oeffnen<AusBetriebstagebuch>(QStringLiteral("AusBetriebstagebuch"));
        QVERIFY(w);
        QCOMPARE(w->cbojahr->currentText(), QStringLiteral("1990"));
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Design);
        QCOMPARE(p->env.dialogs().pending(), 0);
        QVERIFY(p->shown->designPath.isEmpty());
        // December 2024 has the fixture's feedings.
        w->cbojahr->setCurrentIndex(w->cbojahr->findData(2024));
        w->druck->cboLL_Click(Ausgabemodus::Design);
        QVERIFY(p->shown->designPath.endsWith(QStringLiteral("/Aufzeichnungen_Betriebstagebuch.lst")));
        // The designer sees every field of the article, not only those the template prints.
        for (const char *feld :
             {"bezeichnung", "Kurzbezeichnung", "Einheit_Kurzbezeichnung", "Summe1", "Menge_1", "Menge_17", "Block"})
            QVERIFY2(p->shown->designed.contains(QString::fromUtf8(feld)), feld);
    }
};

QTEST_MAIN(tst_fuetterungsauswertungen)
#include "tst_fuetterungsauswertungen.moc"
