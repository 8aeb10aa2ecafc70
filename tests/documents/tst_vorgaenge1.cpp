// The document editor on a real plant, opened in a real work area and really activated, as the
// journal hands a record over: the set-up per kind, the opening step by action (a later
// activation included), loading a stored document, a new one, the final check, the number
// formats, and what happens when a record is gone or a load or a new document fails.
#include "common/betrieb.h"
#include "common/datacontrol.h"
#include "common/documentstore.h"
#include "common/journallink.h"
#include "common/standardwerte.h"
#include "common/upcalls.h"
#include "documents/vorgaenge.h"
#include "documents/vorgaenge1.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/testenvironment.h"
#include "ui/datefield.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/recordeditor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString Editor = QStringLiteral("vorgänge1");
const QDateTime Heute(QDate(2024, 6, 3), QTime(9, 0));

Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

QStringList eintraege(const QComboBox *c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

// A plant with master data, three addresses of each role, the editor's report templates, and
// stored documents: an offer of three positions with three decimals of quantity, and the
// invoices 56 (credit) and 57 (cash).
class Anlage
{
public:
    Anlage()
    {
        const QString datei = QStringLiteral("probe.0001");
        const QString pfad = QDir(env.dataDir()).filePath(datei);
        if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"), pfad))
            qFatal("cannot copy the plant");
        QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner);
        Globals &gl = g();
        gl.Datenpfad = env.dataDir();
        gl.Betriebsdatei = datei;
        gl.EnterAlsTab = 0;
        StandardwerteLaden();
        Clock::set(Heute);
        QDir(env.programDir()).mkpath(QStringLiteral("Reporte"));
        for (const char *n :
             {"Vorgänge_Angebote_Formular", "Vorgänge_Lieferscheine_Formular", "Vorgänge_Rechnungen_Formular",
              "Vorgänge_Lieferantenbestellungen_Formular", "Vorgänge_Eingangsrechnungen_Formular"}) {
            for (const QString &name : {QString::fromUtf8(n), QString::fromUtf8(n) + QStringLiteral("_kurz")}) {
                QFile f(QDir(env.programDir()).filePath(QStringLiteral("Reporte/%1.lst").arg(name)));
                f.open(QIODevice::WriteOnly);
            }
        }
        exec("insert into Kunden (\"kürzel\", Name, Namenszeile, Ort, aktiv, ZuordnungKunde) values "
             "('K1', 'Kunde', 'Kunde Eins', 'Dorf', 1, 1), ('K2', 'Alt', 'Kunde Alt', '', 0, 1)");
        exec("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungInteressent) values "
             "('I1', 'Inter', 'Interessent', 1, 1)");
        exec("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungLieferant) values "
             "('L1', 'Liefer', 'Lieferant Eins', 1, 1)");
        kunde = wert("select lnummer from Kunden where \"kürzel\" = 'K1'").toLongLong();
        exec("update Einstellungen set LagerbewegungVerkaufRechnung = 1, LagerbewegungZukaufRechnung = 0, "
             "BezDr1 = 'Laser', BezDr2 = ' ', BezDr3 = 'Etiketten', BezDr4 = null, BezDr5 = ''");
        angebot = speichern(1, 100, 8, 3);
        speichern(7, 56, 7, 1);
        rechnung = speichern(8, 57, 7, 1);

        haupt.setCentralWidget(flaeche = new QMdiArea);
        haupt.resize(1400, 900);
        upcalls().mainWindow = [this]() -> QWidget * { return &haupt; };
        vorgaenge1FensterRegistrieren();
        haupt.show();
        if (!QTest::qWaitForWindowActive(&haupt))
            qFatal("main window not active");
    }
    ~Anlage()
    {
        WindowFactory::close(WindowName::Journal);
        RecordEditor::entladen({Editor});
        QCoreApplication::processEvents();
        for (const QString &n : QSqlDatabase::connectionNames())
            Db::close(n);
    }

    void exec(const char *sql, const QVariantList &v = {}) const
    {
        if (const DbError e = Db::exec(Betrieb::datenbank(), QString::fromUtf8(sql), v))
            qFatal("%s: %s", sql, qPrintable(e.text));
    }
    QVariant wert(const char *sql) const
    {
        QSqlQuery q(Betrieb::datenbank());
        if (Db::query(q, QString::fromUtf8(sql)) || !q.next())
            return {};
        return q.value(0);
    }

    // A document of n positions; positions i shows count i, quantity i,125, price 2, value 2*i.
    qint64 speichern(int art, double nummer, int positionen, int kommastellen)
    {
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        for (int i = 1; i <= positionen; ++i) {
            if (i > 1)
                a.add(g().StdLNrEinheiten);
            Belegposition &p = a[i];
            p.artikel = 2 + (i - 1) % 3;
            p.ustsatz = g().StdLNrSteuersaetze;
            p.lagerstelle = g().StdLNrLagerstellen;
            p.anzahl = Currency::fromInt(i);
            p.mengeist = Currency::fromInt(i) + c("0,125");
            p.preis = c("2");
            p.wert = Currency::fromInt(2 * i);
            p.anzahleingabe = 1;
            p.preiseingabe = i == 2 ? 0 : 1;
        }
        DocumentStore::SaveRequest r;
        r.aktion = 4;
        r.kopf.Art = art;
        r.kopf.nummer = nummer;
        r.kopf.Datum1 = QStringLiteral("20240510");
        r.kopf.Datum2 = QStringLiteral("20240512");
        r.kopf.Kunde = kunde;
        r.kopf.kommastellenmenge = kommastellen;
        r.kopf.KommastellenPreis = 2;
        r.kopf.netto = 1;
        r.kopf.Aktiv = 0;
        r.kopf.info = QStringLiteral("Info %1").arg(nummer);
        r.kopf.steuergruppe = g().StdLNrSteuergruppen;
        r.kopf.preisliste = g().StdLNrPreislisten;
        r.kopf.Standort = g().StdLNrStandorte;
        r.kopf.Mitarbeiter = g().StdLNrKunden;
        r.kopf.Tour = g().StdLNrTouren;
        r.kopf.Bankverbindung = g().StdLNrBankverbindungen;
        r.kopf.zahlungsziel = g().StdLNrZahlungsziele;
        r.kopf.Vorschau = {1, 0, 0};
        r.kopf.Kopien = {2, 0, 0};
        r.kopf.Lagerbewegung = 1;
        r.bar = art == 8;
        DocumentError fehler;
        const SumTables t = SumTables::read(Betrieb::datenbank(), &fehler);
        r.kopf.takeTotals(BelegSummen::berechnen(BelegSummen::positionsOf(a), t,
                                                 {true, Currency(), Currency(), g().StdLNrSteuersaetze, "Rabatt"}));
        const DocumentStore::SaveResult s = DocumentStore::save(r, a);
        if (!s.ok())
            qFatal("fixture: %s", qPrintable(s.fehler.text));
        return s.lnummer;
    }

    // The journal's hand-over, then the editor opened and really activated.
    vorgaenge1 *oeffnen(int art, int aktion, qint64 schluessel = 0)
    {
        g().JournalArt = art;
        JournalLink::uebergeben({Editor, art, aktion, schluessel});
        auto *w = qobject_cast<vorgaenge1 *>(RecordEditor::oeffnen(Editor, QStringLiteral("Beleg")));
        if (!w)
            qFatal("no editor");
        QCoreApplication::processEvents();
        // The journal had the activation when it opened the editor; here the editor may still have it.
        if (g().JournalAktionOffen != 0)
            wiederAktivieren(w);
        if (!QTest::qWaitFor([] { return g().JournalAktionOffen == 0; }))
            qFatal("the hand-over was not taken");
        QCoreApplication::processEvents();
        return w;
    }
    // The journal on the offers' node of the whole period.
    vorgaenge *journal()
    {
        g().ProgrammtypNr = 7;
        exec("update Betrieb2 set Journaljahr = 0, Journalmonat = 0, JournalTag = 0");
        vorgaengeFensterRegistrieren();
        auto *w = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
        QCoreApplication::processEvents();
        QTreeWidgetItem *i = w->knotenMitSchluessel(QStringLiteral("Angebote"));
        w->tvvorgaenge->scrollToItem(i);
        QTest::mouseClick(w->tvvorgaenge->viewport(), Qt::LeftButton, {}, w->tvvorgaenge->visualItemRect(i).center());
        QCoreApplication::processEvents();
        return w;
    }

    // Another child window becomes active, then the editor again.
    void wiederAktivieren(vorgaenge1 *w)
    {
        if (!anderes) {
            anderes = flaeche->addSubWindow(new QWidget);
            anderes->show();
        }
        flaeche->setActiveSubWindow(anderes);
        QCoreApplication::processEvents();
        flaeche->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        QCoreApplication::processEvents();
    }

    TestEnvironment env;
    QMainWindow haupt;
    QMdiArea *flaeche = nullptr;
    QMdiSubWindow *anderes = nullptr;
    qint64 kunde = 0, angebot = 0, rechnung = 0;
};

QStringList adressen(vorgaenge1 *w)
{
    QStringList k;
    for (int r = 0; r < w->datKunde->recordCount(); ++r)
        k << w->datKunde->value(r, QStringLiteral("kürzel")).toString();
    return k;
}

} // namespace

class tst_vorgaenge1 : public QObject
{
    Q_OBJECT

    std::unique_ptr<Anlage> anlage;

private slots:
    void init() { anlage = std::make_unique<Anlage>(); }
    void cleanup()
    {
        anlage.reset();
        Clock::reset();
    }

    // A new document of each kind: payment controls, stock direction and mark, the address list,
    // the captions, the report choosers, the next number and the cash or credit choice.
    void einrichtung_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("barZiel");
        QTest::addColumn<int>("richtung");
        QTest::addColumn<bool>("lagerbewegung");
        QTest::addColumn<bool>("lagerbewegungAktiv");
        QTest::addColumn<QString>("adressen");
        QTest::addColumn<QString>("finanzkonto");
        QTest::addColumn<QString>("bericht");
        QTest::addColumn<double>("nummer");
        QTest::addColumn<QString>("option");
        // chkRe is ticked beforehand; opening a record empties it first, so a kind without a
        // preset (daily takings) starts it unticked.
        QTest::newRow("offer") << 1 << false << 0 << false << false << "I1,K1"
                               << "  Kunde:"
                               << "Vorgänge_Angebote_Formular" << 101.0 << "";
        QTest::newRow("delivery note") << 4 << false << 0 << true << true << "I1,K1"
                                       << "  Kunde:"
                                       << "Vorgänge_Lieferscheine_Formular" << 1.0 << "";
        QTest::newRow("invoice") << 7 << true << 0 << true << true << "K1"
                                 << "  Kunde:"
                                 << "Vorgänge_Rechnungen_Formular" << 58.0 << "optbar";
        QTest::newRow("supplier order") << 13 << false << 1 << false << false << "L1"
                                        << "  Lieferant:"
                                        << "Vorgänge_Lieferantenbestellungen_Formular" << 1.0 << "";
        QTest::newRow("incoming invoice") << 17 << true << 1 << false << true << "L1"
                                          << "  Lieferant:"
                                          << "Vorgänge_Eingangsrechnungen_Formular" << 1.0 << "";
        // Daily takings leave the payment controls as they were.
        QTest::newRow("daily takings") << 6 << true << 1 << false << true << ""
                                       << "  Kunde:"
                                       << "" << 1.0 << "";
    }
    void einrichtung()
    {
        QFETCH(int, art);
        QFETCH(bool, barZiel);
        QFETCH(int, richtung);
        QFETCH(bool, lagerbewegung);
        QFETCH(bool, lagerbewegungAktiv);
        QFETCH(QString, adressen);
        QFETCH(QString, finanzkonto);
        QFETCH(QString, bericht);
        QFETCH(double, nummer);
        QFETCH(QString, option);
        // The window is loaded before the hand-over is taken.
        auto *v = qobject_cast<vorgaenge1 *>(RecordEditor::oeffnen(Editor, QStringLiteral("Beleg")));
        QVERIFY(v);
        QCoreApplication::processEvents();
        // Presets a kind leaves alone show through.
        v->chkRe->setChecked(true);
        v->Bewegungsrichtung = 1;
        v = anlage->oeffnen(art, JournalLink::Neu);

        QCOMPARE(v->optbar->isVisibleTo(v), barZiel);
        QCOMPARE(v->txtanzahlung->isEnabled(), barZiel);
        QCOMPARE(v->tabStamm->isTabEnabled(1), art == 7 || art == 17);
        QCOMPARE(v->Bewegungsrichtung, richtung);
        QCOMPARE(v->Belegart, art);
        QCOMPARE(v->chkRe->isChecked(), lagerbewegung);
        QCOMPARE(v->chkRe->isEnabled(), lagerbewegungAktiv);
        QCOMPARE(adressen.isEmpty() ? QString() : ::adressen(v).join(u','), adressen);
        QCOMPARE(v->panfinanzkonto->text(), finanzkonto);
        if (bericht.isEmpty()) {
            QCOMPARE(v->cboLLFilter[0]->count(), 0);
        } else {
            QCOMPARE(eintraege(v->cboLLFilter[0]), QStringList({bericht, bericht + "_kurz"}));
            QCOMPARE(eintraege(v->cboLLFilter[2]), QStringList({" ", bericht, bericht + "_kurz"}));
        }
        QCOMPARE(v->txtbelegnummer->value(), Currency::fromDouble(nummer));
        QCOMPARE(v->optbar->isChecked(), option == "optbar");
        QCOMPARE(v->txtdatum->value(), QStringLiteral("20240603"));
        // The entry row, and the built-in rows as the head's defaults.
        QCOMPARE(v->positionen().PositionenAnzahl(), 1);
        QVERIFY(v->cboArtikel[0]->isEnabled());
        QVERIFY(!v->cboArtikel[1]->isEnabled());
        QCOMPARE(v->cbosteuergruppe->tag(), QString::number(g().StdLNrSteuergruppen));
        QCOMPARE(v->cbosteuergruppe->text(), QStringLiteral("  0 nicht zugeordnet"));
        QVERIFY(v->speichernErlaubt());
    }

    // Printer lists: the slots with a label, "kein Drucker vorhanden" for an unlabelled first
    // slot, a blank entry first in rows 2 and 3.
    void druckerlisten()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        QCOMPARE(eintraege(w->cbodrucker1), QStringList({"1 Laser", "3 Etiketten"}));
        QCOMPARE(eintraege(w->cbodrucker3), QStringList({" ", "1 Laser", "3 Etiketten"}));
        anlage->exec("update Einstellungen set BezDr1 = '  ', BezDr3 = null");
        RecordEditor::entladen({Editor});
        QCoreApplication::processEvents();
        w = anlage->oeffnen(1, JournalLink::Neu);
        QCOMPARE(eintraege(w->cbodrucker1), QStringList({"kein Drucker vorhanden"}));
        QCOMPARE(eintraege(w->cbodrucker2), QStringList({" ", "kein Drucker vorhanden"}));
        QCOMPARE(w->cboLL->count(), 6);
        QCOMPARE(w->cboFontSize->count(), 67);
        QCOMPARE(w->cboFontname->currentText(), QStringLiteral("Arial"));
    }

    // The opening step by action: what is opened, and the stepping buttons.
    void oeffnungsschritt_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<bool>("blaettern");
        QTest::addColumn<double>("nummer");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("lieferdatum");
        QTest::addColumn<QString>("anzahl"); // of the first row; a new document's entry row holds 0
        QTest::addColumn<bool>("verarbeitet");
        QTest::newRow("change") << 3 << true << 100.0 << "20240510"
                                << "20240512"
                                << "1" << true;
        QTest::newRow("new") << 4 << false << 101.0 << "20240603"
                             << ""
                             << "0" << false;
        QTest::newRow("copy") << 5 << false << 101.0 << "20240603"
                              << ""
                              << "1" << false;
        QTest::newRow("cancel") << 6 << false << 101.0 << "20240510"
                                << "20240512"
                                << "-1" << true;
    }
    void oeffnungsschritt()
    {
        QFETCH(int, aktion);
        QFETCH(bool, blaettern);
        QFETCH(double, nummer);
        QFETCH(QString, datum);
        QFETCH(QString, lieferdatum);
        QFETCH(QString, anzahl);
        QFETCH(bool, verarbeitet);
        vorgaenge1 *w = anlage->oeffnen(1, aktion, anlage->angebot);
        QCOMPARE(w->cmdweiter->isEnabled(), blaettern);
        QCOMPARE(w->cmdzurueck->isEnabled(), blaettern);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromDouble(nummer));
        QCOMPARE(w->txtdatum->value(), datum);
        QCOMPARE(w->txtlieferdatum->value(), lieferdatum);
        QCOMPARE(w->txtanzahl[0]->value() ? w->txtanzahl[0]->value()->toString(0) : QString(), anzahl);
        QCOMPARE(w->chkVerarbeitet->isChecked(), verarbeitet);
        QVERIFY(w->speichernErlaubt());
        if (aktion == JournalLink::Neu)
            return;
        // The stored document as loaded: its address, rows in order, decimals and the net captions.
        QCOMPARE(w->cboKunde->text(), QStringLiteral("K1 Kunde Eins"));
        QCOMPARE(w->KundeTextAlt, QStringLiteral("K1 Kunde Eins"));
        QCOMPARE(w->txtadresse->text(), QStringLiteral(" Dorf"));
        QCOMPARE(w->positionen().PositionenAnzahl(), 8);
        QCOMPARE(w->MengenKommastellen, 3);
        QCOMPARE(w->txtmenge[0]->displayFormat(), QStringLiteral("###,###,##0.000"));
        QCOMPARE(w->panuepreis->text(), QStringLiteral("Nettopreis"));
        QCOMPARE(w->cbodrucker1->currentIndex(), 1);
        QCOMPARE(w->txtkopien1->value(), Currency::fromInt(2));
        QCOMPARE(w->txtInfo->text(), QStringLiteral("Info 100"));
        QCOMPARE(w->vsb1->maximum(), 1);
    }

    // The way in: the journal's change command on its offer opens this editor with the offer.
    void ausDemJournal()
    {
        // The journal lists the documents not yet processed.
        anlage->exec("update \"Vorgänge\" set Aktiv = 1 where lnummer = ?", {anlage->angebot});
        vorgaenge *j = anlage->journal();
        FilterGrid *grd = j->grdAngebote;
        QCOMPARE(grd->model()->rowCount(), 1);
        QTest::mouseClick(grd->viewport(), Qt::LeftButton, {}, grd->visualRect(grd->model()->index(0, 4)).center());
        QCoreApplication::processEvents();
        QTest::mouseClick(j->cmdaendern, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([] { return g().JournalAktionOffen == 0; }));
        QCoreApplication::processEvents();
        auto *w = qobject_cast<vorgaenge1 *>(WindowFactory::find(Editor));
        QVERIFY(w);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(100));
        QCOMPARE(w->cboKunde->text(), QStringLiteral("K1 Kunde Eins"));
        QVERIFY(w->cmdweiter->isEnabled());
        QCOMPARE(g().JournalArt, 1);
    }

    // A later activation opens nothing again: what the user typed stays, and the rows' lists are
    // read anew. An action outside 3 to 6 opens nothing.
    void wiederaktivierung()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        w->txtInfo->setText(QStringLiteral("getippt"));
        const int artikel = w->datArtikel[5]->recordCount();
        anlage->exec(
            "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung) values ('NEU', 'Neu', 1, 'n')");
        anlage->wiederAktivieren(w);
        QCOMPARE(w->txtInfo->text(), QStringLiteral("getippt"));
        QCOMPARE(w->datArtikel[5]->recordCount(), artikel + 1);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(100));

        w = anlage->oeffnen(1, 9, anlage->angebot);
        QCOMPARE(g().JournalAktionOffen, 0);
        QVERIFY(w->cboKunde->text().isEmpty());
        QVERIFY(!w->txtbelegnummer->value());
    }

    // Invoices: a stored cash invoice opens with the cash option; a new invoice follows the last
    // of the sequence. The editor never writes the journal's kind.
    void barZiel()
    {
        vorgaenge1 *w = anlage->oeffnen(7, JournalLink::Aendern, anlage->rechnung);
        QVERIFY(w->optbar->isChecked());
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(57));
        QCOMPARE(g().JournalArt, 7);
        w = anlage->oeffnen(7, JournalLink::Stornieren, anlage->rechnung);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(58));
    }

    // The decimals of a document outlive the window: a new document after an unload keeps them.
    void zustandUeberlebtEntladen()
    {
        anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        RecordEditor::entladen({Editor});
        QCoreApplication::processEvents();
        QVERIFY(!WindowFactory::find(Editor));
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        QCOMPARE(w->MengenKommastellen, 3);
        QCOMPARE(w->PreisKommastellen, 2);
    }

    // Patterns change how a row shows its value, never the value; disabled rows keep theirs; a
    // count outside 0 to 4 changes nothing.
    void formate()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        w->txtmenge[0]->setValue(c("1,12345"));
        w->txtanzahl[0]->setValue(std::nullopt);
        w->MengenFormat(1);
        QCOMPARE(w->txtmenge[0]->displayFormat(), QStringLiteral("###,###,##0.0"));
        QCOMPARE(w->txtmenge[0]->editFormat(), QStringLiteral("###,###,##0.0"));
        QCOMPARE(w->txtmenge[0]->value(), c("1,12345"));
        QVERIFY(!w->txtanzahl[0]->value());
        QCOMPARE(w->txtmenge[1]->displayFormat(), QStringLiteral("###,###,##0.00"));
        w->PreisFormat(0);
        QCOMPARE(w->txtPreis[0]->displayFormat(), QStringLiteral("###,###,##0"));
        w->MengenFormat(5);
        w->PreisFormat(-1);
        QCOMPARE(w->txtmenge[0]->displayFormat(), QStringLiteral("###,###,##0.0"));
        QCOMPARE(w->txtPreis[0]->displayFormat(), QStringLiteral("###,###,##0"));
    }

    // The final check stops at the first refused field, with its message and the focus there.
    void kontrolle_data()
    {
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<QString>("feld");
        QTest::newRow("number") << "nummer"
                                << "txtbelegnummer";
        QTest::newRow("date") << "datum"
                              << "txtdatum";
        QTest::newRow("address") << "adresse"
                                 << "cboKunde";
        QTest::newRow("article of an entered row") << "artikel"
                                                   << "cboArtikel_0";
        QTest::newRow("all pass") << ""
                                  << "";
    }
    void kontrolle()
    {
        QFETCH(QString, fehler);
        QFETCH(QString, feld);
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        if (fehler == "nummer")
            w->txtbelegnummer->setValue(Currency());
        if (fehler == "datum")
            w->txtdatum->setValue(QString());
        if (fehler == "adresse")
            w->cboKunde->setTag(QString());
        if (fehler == "artikel") {
            w->cboArtikel[0]->setTag(QString());
            w->zeilen().setZeileBearbeitet(0, 1);
        }
        // A row not entered since it was filled is not checked again.
        w->cboArtikel[1]->setTag(QString());
        g().KontrolleGlobal = 1;
        g().FehlerGlobal = 0;
        if (!fehler.isEmpty())
            anlage->env.dialogs().expectMessage();
        w->Kontrolle();
        QCOMPARE(g().FehlerGlobal, fehler.isEmpty() ? 0 : 1);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        if (!fehler.isEmpty()) {
            QWidget *f = w->findChild<QWidget *>(feld);
            QVERIFY(f->isAncestorOf(QApplication::focusWidget()) || f == QApplication::focusWidget());
            QCOMPARE(g().KontrolleGlobal, 0);
        }
    }

    // A record deleted since the hand-over: the journal's message, nothing of another record,
    // and nothing can be saved.
    void datensatzGeloescht()
    {
        anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        anlage->exec("delete from Bewegungen where Vorgang = ?", {anlage->angebot});
        anlage->exec("delete from \"Vorgänge\" where lnummer = ?", {anlage->angebot});
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("gelöscht"));
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QVERIFY(w->cboKunde->text().isEmpty());
        QVERIFY(w->txtInfo->text().isEmpty());
        QVERIFY(!w->cboArtikel[0]->isEnabled() || w->cboArtikel[0]->text().isEmpty());
        QVERIFY(!w->speichernErlaubt());
    }

    // A load that breaks off says so, and the save stays blocked.
    void ladenBrichtAb()
    {
        anlage->exec("alter table Bewegungen rename column preis to preis_alt");
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht vollständig geladen"));
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(100));
        QVERIFY(!w->speichernErlaubt());
    }

    // A new document whose head list cannot be read: the fixed message, once per failing
    // action, and the other defaults in place.
    void neuScheitert()
    {
        anlage->exec("alter table Touren rename to Touren_alt");
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                            QStringLiteral(" beim Erstellen des Datensatzes der Tabelle: Vorgänge."));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler"));
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QVERIFY(anlage->env.dialogs().shown().first().text.startsWith(QStringLiteral("Fehler")));
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(101));
        QVERIFY(!w->cbobankverbindung->tag().isEmpty());
    }
};

QTEST_MAIN(tst_vorgaenge1)
#include "tst_vorgaenge1.moc"
