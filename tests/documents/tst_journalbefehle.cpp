#include "journalfixture.h"
#include "testeditor.h"

#include "common/recordnotice.h"
#include "documents/journalliste.h"
#include "platform/currency.h"
#include "platform/settingsstore.h"
#include "ui/windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

// The journal's commands and grids on a real plant with two test editors in the registry: the
// hand-over from both sides (new, change, copy, cancel, next and previous, a record deleted
// meanwhile, a list moved meanwhile), the command states by the user's right, the grids' double
// click, row change, header sort, display and filter cells.
class tst_journalbefehle : public QObject
{
    Q_OBJECT

    std::unique_ptr<Testeditoren> editoren;
    std::unique_ptr<JournalAnlage> anlage;

    // A rights text of 23 codes, "2" but where given.
    static QString rechte(const QList<std::pair<int, char>> &ziffern)
    {
        QString t(23, u'2');
        for (const auto &[code, ziffer] : ziffern)
            t[code] = QChar::fromLatin1(ziffer);
        return t;
    }
    // The signed-on user has an account row with these rights.
    void konto(const QString &rechteText)
    {
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, Namenszeile) VALUES (1, 'Benutzer')"));
        g().BenutzerNr = anlage->wert("SELECT max(lnummer) FROM Kunden").toLongLong();
        g().Rechte = Rights(rechteText, true);
        anlage->exec(QStringLiteral("INSERT INTO System (Kunde, Benutzername, Anmerkung) VALUES (?, 'probe', ?)"),
                     {g().BenutzerNr, rechteText.isEmpty() ? QVariant() : QVariant(rechteText)});
    }
    qint64 lnummer(const QString &tabelle, int nummer) const
    {
        return anlage->wert(QStringLiteral("SELECT lnummer FROM \"%1\" WHERE nummer = %2").arg(tabelle).arg(nummer))
            .toLongLong();
    }
    static int spalte(FilterGrid *grd, const QString &feld = {}) { return JournalAnlage::spalte(grd, feld); }
    static QRect zelle(FilterGrid *grd, int zeile, const QString &feld)
    {
        return grd->visualRect(grd->model()->index(zeile, spalte(grd, feld)));
    }
    // A click on a row of the list, in a column of its scrolling pane unless a field is named.
    static void zeileKlicken(FilterGrid *grd, int zeile, const QString &feld = {})
    {
        QTest::mouseClick(grd->viewport(), Qt::LeftButton, {}, zelle(grd, zeile, feld).center());
        QCoreApplication::processEvents();
    }
    static void doppelklicken(FilterGrid *grd, int zeile, const QString &feld = {})
    {
        zeileKlicken(grd, zeile, feld);
        QTest::mouseDClick(grd->viewport(), Qt::LeftButton, {}, zelle(grd, zeile, feld).center());
        QCoreApplication::processEvents();
    }
    static void kopfKlicken(FilterGrid *grd, const QString &feld)
    {
        const int spalte = JournalAnlage::spalte(grd, feld);
        grd->setLeftColumn(spalte);
        QHeaderView *h = grd->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(spalte) + h->sectionSize(spalte) / 2, 4);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
    }
    // The record the journal remembers, by `feld`: the row its list finds again once the program
    // moved it elsewhere.
    static QVariant erinnert(vorgaenge *w, const QString &feld = QStringLiteral("nummer"))
    {
        w->datvorgaenge->moveFirst();
        w->positionieren();
        return w->datvorgaenge->field(feld);
    }
    // A function chosen in the change command's list.
    static void aendernWaehlen(vorgaenge *w, int index)
    {
        w->cboAendern->setCurrentIndex(index);
        emit w->cboAendern->activated(index);
        QCoreApplication::processEvents();
    }
    static void klick(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Which of the journal's commands are enabled.
    static QString freigegeben(vorgaenge *w)
    {
        QStringList l;
        const QList<std::pair<const char *, QWidget *>> befehle{
            {"neu", w->cmdneu},        {"kopieren", w->cmdkopieren},     {"löschen", w->cmdloeschen},
            {"ändern", w->cmdaendern}, {"ändernAuswahl", w->cboAendern}, {"druck", w->cmdLL},
            {"druckAuswahl", w->cboLL}};
        for (const auto &[name, knopf] : befehle)
            if (knopf->isEnabled())
                l << QString::fromUtf8(name);
        return l.join(u',');
    }
    vorgaenge *journal(const QString &knoten)
    {
        vorgaenge *w = anlage->oeffnen();
        if (w && !knoten.isEmpty())
            w->ArtAusKnoten(knoten);
        return w;
    }
    // The journal becomes the active window again, as a click into it makes it.
    void toJournal(vorgaenge *w)
    {
        WindowFactory::open(WindowName::Journal);
        QCoreApplication::processEvents();
        Q_UNUSED(w)
    }

private slots:
    void init()
    {
        editoren = std::make_unique<Testeditoren>();
        anlage = std::make_unique<JournalAnlage>();
        anlage->exec(QStringLiteral("UPDATE Betrieb2 SET Journaljahr = 0, Journalmonat = 0, JournalTag = 0"));
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, Zuordnungkunde, ZuordnungLieferant, Namenszeile) "
                                    "VALUES (1, 1, 1, 'Kundschaft')"));
        anlage->exec(QStringLiteral("INSERT INTO Artikel (aktiv) VALUES (1)"));
        // Offers whose names and amounts the filter cells and the sort work on.
        const QList<std::tuple<int, const char *, qint64, int>> angebote{
            {101, "Äpfelhof", 0, 0}, {102, "apfel", 0, 0},   {103, "Müller's Hof", 0, 1}, {104, "100% Bio", 0, 0},
            {105, "Gut_Nord", 0, 1}, {106, "Gutshof", 0, 0}, {107, "Zander", 125000, 0},  {108, "Zeisig", 12000000, 0}};
        for (const auto &[nummer, name, netto, flag] : angebote)
            anlage->exec(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Kundenname, Nettosumme, "
                                        "netto) VALUES (1, ?, '20240601', 1, ?, ?, ?)"),
                         {nummer, QString::fromUtf8(name), netto, flag});
    }
    void cleanup()
    {
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        anlage.reset();
        editoren.reset();
    }

    // Each command hands its action to the kind's editor with the key of the record the list
    // stands on; the editor carries it out once, at its activation.
    void handover_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("nummer"); // the row clicked first; 0 = none
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("protokoll");
        QTest::addColumn<bool>("titelProtokolliert");
        QTest::newRow("new offer") << "Angebote"
                                   << "neu" << 0 << "vorgänge1"
                                   << "Neues Angebot"
                                   << "Neu" << false;
        QTest::newRow("change offer") << "Angebote"
                                      << "ändern" << 4 << "vorgänge1"
                                      << "Angebot ändern"
                                      << "Laden 3" << true;
        QTest::newRow("copy offer") << "Angebote"
                                    << "kopieren" << 2 << "vorgänge1"
                                    << "Angebot kopieren"
                                    << "Laden 5" << true;
        QTest::newRow("cancel offer") << "Angebote"
                                      << "stornieren" << 2 << "vorgänge1"
                                      << "Angebot stornieren"
                                      << "Laden 6" << true;
        QTest::newRow("change credit invoice") << "Rechnungen"
                                               << "ändern" << 10 << "vorgänge1"
                                               << "Rechnung ändern"
                                               << "Laden 3" << true;
        QTest::newRow("copy cash invoice, its own payment type") << "Rechnungen"
                                                                 << "kopieren" << 11 << "vorgänge1"
                                                                 << "Barrechnung kopieren"
                                                                 << "Laden 5" << false;
        QTest::newRow("new weighing") << "Wiegungen"
                                      << "neu" << 0 << "Wiegungen"
                                      << "Neue Wiegung"
                                      << "Neu" << true;
        QTest::newRow("change weighing") << "Wiegungen"
                                         << "ändern" << 2 << "Wiegungen"
                                         << "Wiegung ändern"
                                         << "Laden 3" << true;
    }
    void handover()
    {
        QFETCH(QString, knoten);
        QFETCH(QString, befehl);
        QFETCH(int, nummer);
        QFETCH(QString, editor);
        QFETCH(QString, titel);
        QFETCH(QString, protokoll);
        QFETCH(bool, titelProtokolliert);
        vorgaenge *w = journal(knoten);
        FilterGrid *grd = w->JournalGridHolen();
        const QString tabelle =
            knoten == QLatin1String("Wiegungen") ? QStringLiteral("Wiegungen") : QStringLiteral("Vorgänge");
        qint64 schluessel = 0;
        if (nummer != 0) {
            const int zeile = JournalAnlage::nummern(w).indexOf(QString::number(nummer));
            QVERIFY(zeile >= 0);
            zeileKlicken(grd, zeile);
            schluessel = lnummer(tabelle, nummer);
            // A click on the row that is current already changes no row.
            if (zeile > 0)
                QCOMPARE(erinnert(w).toInt(), nummer);
        }
        if (befehl == QLatin1String("neu"))
            klick(w->cmdneu);
        else if (befehl == QStringLiteral("ändern"))
            klick(w->cmdaendern);
        else if (befehl == QLatin1String("kopieren"))
            klick(w->cmdkopieren);
        else
            aendernWaehlen(w, 1);
        auto *e = dynamic_cast<Testeditor *>(WindowFactory::find(editor));
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), titel);
        QCOMPARE(e->protokoll.join(u';'), nummer ? protokoll + u' ' + QString::number(schluessel) : protokoll);
        QCOMPARE(e->schluessel(), schluessel);
        QCOMPARE(g().JournalAktionOffen, 0);
        QCOMPARE(e->cmdweiter->isEnabled(), befehl == QStringLiteral("ändern"));
        QCOMPARE(TestEnvironment::activityLog().contains(titel), titelProtokolliert);
        if (nummer != 0)
            QCOMPARE(e->txtnummer->text(), QString::number(nummer));
        // Another activation without a new hand-over leaves the editor as it is.
        toJournal(w);
        WindowFactory::open(editor);
        QCoreApplication::processEvents();
        QCOMPARE(e->protokoll.size(), 1);
    }

    // The editor writes the record it took over, wherever the journal's list moved meanwhile; a
    // row the user makes current in the journal is taken over at the editor's next activation.
    void schluesselBleibt()
    {
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        zeileKlicken(w->grdAngebote, 0);
        klick(w->cmdaendern);
        Testeditor *e = Testeditoren::beleg();
        QCOMPARE(e->txtnummer->text(), QStringLiteral("1"));
        // The program moves the list: nothing is handed over.
        w->datvorgaenge->moveLast();
        w->Anzeige();
        QCOMPARE(g().JournalAktionOffen, 0);
        e->txttext->setText(QStringLiteral("Geändert"));
        klick(e->cmdok);
        QCOMPARE(anlage->wert("SELECT Kundenname FROM \"Vorgänge\" WHERE Art = 1 AND nummer = 1").toString(),
                 QStringLiteral("Geändert"));
        QCOMPARE(anlage->wert("SELECT Kundenname FROM \"Vorgänge\" WHERE Art = 1 AND nummer = 108").toString(),
                 QStringLiteral("Zeisig"));
        // The save brought the journal back with the record current.
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("nummer")).toInt(), 1);
        // The user chooses another row: the editor takes it at its next activation.
        zeileKlicken(w->grdAngebote, 2);
        QCOMPARE(g().JournalAktionOffen, 1);
        QCOMPARE(g().JournalKey, lnummer(QStringLiteral("Vorgänge"), 4));
        WindowFactory::open(QStringLiteral("vorgänge1"));
        QCoreApplication::processEvents();
        QCOMPARE(e->txtnummer->text(), QStringLiteral("4"));
        QCOMPARE(e->aktion(), 3);
    }

    // A save is announced once, with the kind and the key; the journal open behind
    // hears it, reads its list again and stands on the record saved, without being activated.
    void speichernGemeldet()
    {
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        zeileKlicken(w->grdAngebote, 1);
        klick(w->cmdaendern);
        Testeditor *e = Testeditoren::beleg();
        const qint64 geaendert = e->schluessel();
        QSignalSpy meldungen(&RecordNotice::instance(), &RecordNotice::changed);
        // The list moved by the program, and another workstation's record it has not read yet.
        w->datvorgaenge->moveLast();
        anlage->exec(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Kundenname) "
                                    "VALUES (1, 120, '20240601', 1, 'Nachbar')"));
        e->txttext->setText(QStringLiteral("Geändert"));
        QVERIFY(e->speichern());
        QCOMPARE(meldungen.size(), 1);
        QCOMPARE(meldungen.at(0).at(0).value<RecordChange>(),
                 (RecordChange{RecordChange::What::Saved, 1, geaendert, {}}));
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("lnummer")).toLongLong(), geaendert);
        QVERIFY(JournalAnlage::nummern(w).contains(QStringLiteral("120")));
        QCOMPARE(erinnert(w).toInt(), 2);

        toJournal(w);
        klick(w->cmdneu);
        QCOMPARE(e->aktion(), int(JournalLink::Neu));
        e->txttext->setText(QStringLiteral("Neu"));
        QVERIFY(e->speichern());
        QCOMPARE(meldungen.size(), 2);
        const qint64 neu = lnummer(QStringLiteral("Vorgänge"), 900);
        QCOMPARE(meldungen.at(1).at(0).value<RecordChange>(), (RecordChange{RecordChange::What::Saved, 1, neu, {}}));
        // The journal remembers the new record: once it is one of the list's, the list stands on it.
        anlage->exec(QStringLiteral("UPDATE \"Vorgänge\" SET Art = 1, Datum1 = '20240601', Aktiv = 1 WHERE lnummer = ?"),
                     {neu});
        w->refreshView();
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("nummer")).toInt(), 900);
    }

    // ">>" and "<<" move the journal's list and load the record it then stands on; at an end
    // the button of that direction goes off and the record stays.
    void browse()
    {
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        const QStringList liste = JournalAnlage::nummern(w);
        zeileKlicken(w->grdAngebote, int(liste.size()) - 2);
        klick(w->cmdaendern);
        Testeditor *e = Testeditoren::beleg();
        QCOMPARE(e->txtnummer->text(), liste.at(liste.size() - 2));
        klick(e->cmdweiter);
        QCOMPARE(e->txtnummer->text(), liste.last());
        QCOMPARE(erinnert(w).toString(), liste.last());
        QCOMPARE(e->schluessel(), lnummer(QStringLiteral("Vorgänge"), liste.last().toInt()));
        klick(e->cmdweiter);
        QVERIFY(!e->cmdweiter->isEnabled());
        QCOMPARE(e->txtnummer->text(), liste.last());
        klick(e->cmdzurueck);
        QCOMPARE(e->txtnummer->text(), liste.at(liste.size() - 2));
        QVERIFY(e->cmdweiter->isEnabled());
    }

    // A record deleted while its editor is open: a message, and no other row is written.
    void geloeschtInzwischen()
    {
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        zeileKlicken(w->grdAngebote, 1);
        klick(w->cmdaendern);
        Testeditor *e = Testeditoren::beleg();
        const int vorher = anlage->wert("SELECT count(*) FROM \"Vorgänge\"").toInt();
        anlage->exec(QStringLiteral("DELETE FROM \"Vorgänge\" WHERE lnummer = ?"), {e->schluessel()});
        e->txttext->setText(QStringLiteral("verloren"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("inzwischen gelöscht"));
        QSignalSpy meldungen(&RecordNotice::instance(), &RecordNotice::changed);
        klick(e->cmdok);
        QCOMPARE(meldungen.size(), 0);
        QCOMPARE(anlage->wert("SELECT count(*) FROM \"Vorgänge\"").toInt(), vorher - 1);
        QCOMPARE(anlage->wert("SELECT count(*) FROM \"Vorgänge\" WHERE Kundenname = 'verloren'").toInt(), 0);
    }

    // A hand-over is for the editor of its kind: another editor's activation leaves it; a new
    // record whose master data are missing hands nothing over.
    void zweiEditoren()
    {
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        zeileKlicken(w->grdAngebote, 0);
        klick(w->cmdaendern);
        Testeditor *beleg = Testeditoren::beleg();
        toJournal(w);
        JournalAnlage::klicken(w, QStringLiteral("Wiegungen"));
        doppelklicken(w->grdWiegungen, 0);
        Testeditor *wiegung = Testeditoren::wiegung();
        QVERIFY(wiegung);
        QCOMPARE(wiegung->windowTitle(), QStringLiteral("Wiegung ändern"));
        QCOMPARE(wiegung->protokoll.size(), 1);
        WindowFactory::open(QStringLiteral("vorgänge1"));
        QCoreApplication::processEvents();
        QCOMPARE(beleg->protokoll.size(), 1);
        // Feedings without a feeding component: the message, and no action waits.
        toJournal(w);
        JournalAnlage::klicken(w, QStringLiteral("Befüllungen"));
        g().JournalAktionOffen = 0;
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Futterkomponente"));
        klick(w->cmdneu);
        QCOMPARE(g().JournalAktionOffen, 0);
        WindowFactory::open(QStringLiteral("vorgänge1"));
        WindowFactory::open(QStringLiteral("Wiegungen"));
        QCoreApplication::processEvents();
        QCOMPARE(beleg->protokoll.size(), 1);
        QCOMPARE(wiegung->protokoll.size(), 1);
    }

    // New twice in the same editor; the entry series opens a new record at each return to the
    // journal until the editor's cancel ends it.
    void neuUndEingabeserie()
    {
        g().Eingabeart = QStringLiteral("Angebote");
        vorgaenge *w = journal({});
        Testeditor *e = Testeditoren::beleg();
        QVERIFY(e);
        QCOMPARE(e->protokoll, QStringList({"Neu"}));
        e->txttext->setText(QStringLiteral("Serie"));
        klick(e->cmdok);
        QCOMPARE(anlage->wert("SELECT count(*) FROM \"Vorgänge\" WHERE Kundenname = 'Serie'").toInt(), 1);
        QCOMPARE(e->protokoll, QStringList({"Neu", "Neu"}));
        klick(e->findChild<QPushButton *>(QStringLiteral("cmdabbrechen")));
        QVERIFY(g().Eingabeart.isEmpty());
        QCOMPARE(e->protokoll, QStringList({"Neu", "Neu"}));
        klick(w->cmdneu);
        QCOMPARE(e->protokoll, QStringList({"Neu", "Neu", "Neu"}));
        QCOMPARE(Testeditoren::beleg(), e);
    }

    // The command states by kind, list and the user's right for the kind; the editor's save button
    // follows the same right.
    void rechte_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QString>("rechteText"); // "-" = no account row
        QTest::addColumn<QString>("befehle");
        QTest::addColumn<bool>("editorDarfSpeichern");
        const QString alle = QStringLiteral("neu,kopieren,löschen,ändern,ändernAuswahl,druck,druckAuswahl");
        QTest::newRow("no account row") << "Rechnungen"
                                        << "-" << alle << true;
        QTest::newRow("invoices, change") << "Rechnungen" << rechte({}) << alle << true;
        QTest::newRow("invoices, read only") << "Rechnungen" << rechte({{4, '1'}}) << "ändern,druck" << false;
        QTest::newRow("invoices, no access") << "Rechnungen" << rechte({{4, '3'}}) << "ändern,druck" << false;
        QTest::newRow("evaluations and change") << "Rechnungen" << rechte({{4, '5'}}) << alle << true;
        QTest::newRow("no digit for the code") << "Rechnungen"
                                               << "2222"
                                               << "ändern,druck" << false;
        QTest::newRow("other character") << "Rechnungen" << rechte({{4, '9'}}) << "ändern,druck" << false;
        QTest::newRow("empty rights text") << "Rechnungen"
                                           << "" << alle << true;
        QTest::newRow("another code's digit") << "Rechnungen" << rechte({{3, '1'}}) << alle << true;
        QTest::newRow("read only, empty list") << "Lieferscheine" << rechte({{3, '4'}}) << "ändern,druck" << false;
        QTest::newRow("empty list") << "Lieferscheine" << rechte({}) << "neu" << true;
        QTest::newRow("analyses read only: no print") << "Analysen" << rechte({{8, '1'}}) << "ändern" << false;
        QTest::newRow("working times: no cancel")
            << "Arbeitszeit" << rechte({}) << "neu,kopieren,löschen,ändern" << true;
        QTest::newRow("working times read only by 08")
            << "Arbeitszeit" << rechte({{8, '1'}}) << "ändern,druck" << false;
        QTest::newRow("measured values") << "Messwerte" << rechte({}) << "neu,löschen,ändern" << true;
        QTest::newRow("weighings") << "Wiegungen" << rechte({}) << alle << true;
    }
    void rechte()
    {
        QFETCH(QString, knoten);
        QFETCH(QString, rechteText);
        QFETCH(QString, befehle);
        QFETCH(bool, editorDarfSpeichern);
        anlage->exec(QStringLiteral("INSERT INTO Arbeitszeit (Datum, manuell) VALUES ('20240105', 1)"));
        anlage->exec(QStringLiteral("INSERT INTO MesswerteStunde (Datum, Stunde) VALUES ('20240105', 3)"));
        if (rechteText != QLatin1String("-"))
            konto(rechteText);
        vorgaenge *w = journal(knoten);
        QCOMPARE(freigegeben(w), befehle);
        if (knoten != QLatin1String("Rechnungen"))
            return;
        // Each command tests the right again: a reader's new and copy do nothing, change opens
        // the record for reading, and what he types there is not stored.
        zeileKlicken(w->grdRechnungen, 0);
        g().JournalAktionOffen = 0;
        w->cmdneu_Click();
        QCOMPARE(Testeditoren::beleg() != nullptr, editorDarfSpeichern);
        toJournal(w);
        w->cmdkopieren_Click();
        QCOMPARE(Testeditoren::beleg() && Testeditoren::beleg()->aktion() == 5, editorDarfSpeichern);
        QCOMPARE(g().JournalAktionOffen, 0);
        toJournal(w);
        zeileKlicken(w->grdRechnungen, 0);
        klick(w->cmdaendern);
        Testeditor *e = Testeditoren::beleg();
        QVERIFY(e);
        QCOMPARE(e->cmdok->isEnabled(), editorDarfSpeichern);
        QCOMPARE(e->nurLesen(), editorDarfSpeichern ? 0 : 1);
        e->txttext->setText(QStringLiteral("getippt"));
        e->speichern();
        QCOMPARE(anlage->wert("SELECT count(*) FROM \"Vorgänge\" WHERE Kundenname = 'getippt'").toInt(),
                 editorDarfSpeichern ? 1 : 0);
    }

    // Escape in the open list of the change command closes the list only: the journal and the
    // editor it opened stay, and the function is chosen afterwards as ever.
    void escapeSchliesstNurDieListe()
    {
        vorgaenge *w = journal(QStringLiteral("Rechnungen"));
        zeileKlicken(w->grdRechnungen, 0);
        klick(w->cmdaendern);
        QVERIFY(Testeditoren::beleg());
        toJournal(w);
        QTest::mouseClick(w->cmdDownAendern, Qt::LeftButton);
        QAbstractItemView *liste = w->cboAendern->view();
        QVERIFY(QTest::qWaitForWindowExposed(liste->window()));
        QTest::keyClick(liste, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!liste->isVisible());
        QVERIFY(WindowFactory::find(WindowName::Journal));
        QVERIFY(Testeditoren::beleg());
        aendernWaehlen(w, 1);
        QCOMPARE(Testeditoren::beleg()->aktion(), 6);
    }

    // Weighings taken from the scale program are not entered or copied in the journal.
    void fremdeWiegungen()
    {
        anlage->exec(QStringLiteral("UPDATE Einstellungen SET Feroviaverwenden = 1"));
        vorgaenge *w = journal(QStringLiteral("Wiegungen"));
        QCOMPARE(freigegeben(w), QStringLiteral("löschen,ändern,ändernAuswahl,druck,druckAuswahl"));
    }

    // The change command's two functions; the double click sets it back to change, except in the
    // vouchers' lists, where it runs the function shown.
    void aendernAuswahlUndDoppelklick()
    {
        vorgaenge *w = journal(QStringLiteral("Rechnungen"));
        QCOMPARE(w->cboAendern->itemText(0), QStringLiteral("Ändern"));
        QCOMPARE(w->cboAendern->itemText(1), QStringLiteral("Stornieren"));
        zeileKlicken(w->grdRechnungen, 0);
        aendernWaehlen(w, 1);
        QCOMPARE(w->cmdaendern->text(), QStringLiteral("&Stornieren"));
        QCOMPARE(w->cmdaendern->property("Tag").toString(), QStringLiteral("1"));
        QCOMPARE(Testeditoren::beleg()->aktion(), 6);
        toJournal(w);
        doppelklicken(w->grdRechnungen, 1);
        QCOMPARE(w->cmdaendern->text(), QStringLiteral("&Ändern"));
        QCOMPARE(Testeditoren::beleg()->aktion(), 3);
        QCOMPARE(Testeditoren::beleg()->txtnummer->text(), QStringLiteral("11"));
        // Shrinkage: the function shown runs; no editor of that kind is registered here.
        toJournal(w);
        aendernWaehlen(w, 1);
        toJournal(w);
        w->ArtAusKnoten(QStringLiteral("Schwunde"));
        doppelklicken(w->grdschwund, 0, QStringLiteral("Info"));
        QCOMPARE(w->cmdaendern->property("Tag").toString(), QStringLiteral("1"));
        QCOMPARE(g().JournalAktion, 6);
        QCOMPARE(g().JournalEditor, QStringLiteral("schwund"));
        QCOMPARE(erinnert(w).toInt(), 40);
        // With change disabled the double click only remembers the row.
        w->ArtAusKnoten(QStringLiteral("Angebote"));
        w->cmdaendern->setEnabled(false);
        doppelklicken(w->grdAngebote, 1);
        QCOMPARE(erinnert(w).toInt(), 2);
        QCOMPARE(g().JournalEditor, QStringLiteral("vorgänge1"));
        QCOMPARE(g().JournalAktionOffen, 1);
        QCOMPARE(w->cmdaendern->property("Tag").toString(), QStringLiteral("1"));
    }

    // The record remembered belongs to its kind: after a switch to another kind the list stands on
    // that kind's first row, also when the journal is activated again, not on the row that has the
    // number of the record remembered in the other kind.
    void artwechselVergisstDieNummer()
    {
        for (int nummer : {4, 5, 6})
            anlage->exec(QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Kundenname) VALUES "
                                        "(8, ?, '20240601', 1, 'Rechnung')"),
                         {nummer});
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        int zeile = 0;
        while (zeile < w->datvorgaenge->recordCount() &&
               w->datvorgaenge->value(zeile, QStringLiteral("nummer")).toInt() != 5)
            ++zeile;
        zeileKlicken(w->grdAngebote, zeile);
        QCOMPARE(erinnert(w).toInt(), 5);
        JournalAnlage::klicken(w, QStringLiteral("Rechnungen"));
        QCoreApplication::processEvents();
        const int erste = w->datvorgaenge->value(0, QStringLiteral("nummer")).toInt();
        QVERIFY(erste != 5);
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("nummer")).toInt(), erste);
        toJournal(w);
        w->Form_Activate();
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("nummer")).toInt(), erste);
        // A row chosen in the new kind is the one remembered from then on.
        zeileKlicken(w->grdRechnungen, 2);
        const int gewaehlt = w->datvorgaenge->field(QStringLiteral("nummer")).toInt();
        w->Form_Activate();
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("nummer")).toInt(), gewaehlt);
    }

    // Row change, click and focus of a grid; a refresh re-arms nothing; the list finds the record
    // remembered again.
    void zeilenUndFokus()
    {
        g().Eingabeart = QStringLiteral("Bestände");
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        g().JournalAktionOffen = 0;
        g().KontrolleGlobal = 0;
        zeileKlicken(w->grdAngebote, 3);
        QVERIFY(g().Eingabeart.isEmpty());
        QCOMPARE(g().KontrolleGlobal, 1);
        QCOMPARE(g().JournalAktionOffen, 1);
        QCOMPARE(erinnert(w).toInt(), 5);
        g().JournalAktionOffen = 0;
        w->Anzeige();
        QCOMPARE(g().JournalAktionOffen, 0);
        QCOMPARE(erinnert(w).toInt(), 5);
        // The activation positions the list on the record remembered.
        zeileKlicken(w->grdAngebote, int(JournalAnlage::nummern(w).indexOf(QStringLiteral("104"))));
        g().JournalAktionOffen = 0;
        w->datvorgaenge->moveFirst();
        w->Form_Activate();
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("nummer")).toInt(), 104);
        // Working times are remembered by their key.
        anlage->exec(QStringLiteral("INSERT INTO Arbeitszeit (Datum, manuell) VALUES ('20240105', 0), "
                                    "('20240106', 1)"));
        w->ArtAusKnoten(QStringLiteral("Arbeitszeit"));
        zeileKlicken(w->grdArbeitszeit, 1, QStringLiteral("MitarbeiterNamenszeile"));
        const double zweite = anlage->wert("SELECT max(lnummer) FROM Arbeitszeit").toDouble();
        w->datvorgaenge->moveFirst();
        w->positionieren();
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("lnummer")).toDouble(), zweite);
        QCOMPARE(w->grdArbeitszeit->model()->index(0, spalte(w->grdArbeitszeit, "manuell")).data().toString(),
                 QStringLiteral("Schlüssel"));
        QCOMPARE(w->grdArbeitszeit->model()->index(1, spalte(w->grdArbeitszeit, "manuell")).data().toString(),
                 QStringLiteral("Manuell"));
        // Leaving the list keeps the checks armed and ends the filter typing.
        w->grdArbeitszeit->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        g().KontrolleGlobal = 0;
        w->cmdschliessen->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(g().KontrolleGlobal, 1);
        QVERIFY(!w->grdArbeitszeit->filterEditing());
    }

    // A converted document: its list is shown and it opens for completion.
    void konvertierung()
    {
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        w->KonvertierungOeffnen(7, lnummer(QStringLiteral("Vorgänge"), 10), true);
        QCOMPARE(g().JournalArt, 7);
        Testeditor *e = Testeditoren::beleg();
        QVERIFY(e);
        QCOMPARE(e->txtnummer->text(), QStringLiteral("10"));
        QCOMPARE(e->aktion(), 3);
        QCOMPARE(e->windowTitle(),
                 QStringLiteral("Rechnung fertigstellen, Mengen beim zugrundeliegenden Beleg abziehen"));
        toJournal(w);
        w->KonvertierungOeffnen(99, 1);
        QCOMPARE(g().JournalArt, 7);
    }

    // A header click orders the list by its column and, in most lists, keeps the order for the
    // grid; a stored order that is no list of the table's columns is not taken.
    void kopfSortierung()
    {
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        kopfKlicken(w->grdAngebote, QStringLiteral("Kundenname"));
        QCOMPARE(g().SortierungVorgaenge, QStringLiteral("Kundenname,Nummer"));
        QCOMPARE(SortierungLaden(QStringLiteral("grdAngebote"), {}), QStringLiteral("Kundenname,Nummer"));
        QStringList liste = JournalAnlage::nummern(w);
        QCOMPARE(liste.first(), QStringLiteral("104"));
        QCOMPARE(liste.mid(1, 2), QStringList({"102", "101"}));
        QCOMPARE(liste.last(), QStringLiteral("108"));
        // One order serves every list of documents; the shrinkage list stores none.
        w->ArtAusKnoten(QStringLiteral("Schwunde"));
        QCOMPARE(g().SortierungVorgaenge, QStringLiteral("Kundenname,Nummer"));
        kopfKlicken(w->grdschwund, QStringLiteral("Info"));
        QCOMPARE(g().SortierungVorgaenge, QStringLiteral("Info,Datum1,Nummer"));
        QVERIFY(SortierungLaden(QStringLiteral("grdschwund"), QStringLiteral("-")) == QStringLiteral("-"));
        // A column without a key keeps the order and stores it all the same.
        w->ArtAusKnoten(QStringLiteral("Arbeitszeit"));
        kopfKlicken(w->grdArbeitszeit, QStringLiteral("manuell"));
        QCOMPARE(g().SortierungArbeitszeit, QStringLiteral("Datum"));
        QCOMPARE(SortierungLaden(QStringLiteral("grdArbeitszeit"), {}), QStringLiteral("Datum"));
        // The stored order comes back with the list of its grid.
        w->ArtAusKnoten(QStringLiteral("Angebote"));
        QCOMPARE(g().SortierungVorgaenge, QStringLiteral("Kundenname,Nummer"));
        for (const char *schlecht : {"Unbekannt", "Nummer; DELETE FROM Kunden", "Nummer DESC, (SELECT 1)"}) {
            SortierungSpeichern(QStringLiteral("grdAngebote"), QString::fromUtf8(schlecht));
            g().SortierungVorgaenge = QStringLiteral("Nummer,Datum1");
            w->ArtAusKnoten(QStringLiteral("Angebote"));
            QCOMPARE(g().SortierungVorgaenge, QStringLiteral("Nummer,Datum1"));
            QCOMPARE(JournalAnlage::nummern(w).first(), QStringLiteral("1"));
        }
        SortierungSpeichern(QStringLiteral("grdAngebote"), QStringLiteral("KUNDENNAME desc"));
        w->ArtAusKnoten(QStringLiteral("Angebote"));
        QCOMPARE(g().SortierungVorgaenge, QStringLiteral("KUNDENNAME DESC"));
        QCOMPARE(JournalAnlage::nummern(w).first(), QStringLiteral("108"));
    }

    // Text typed in a filter cell narrows the list: a prefix of the stored value, numbers as
    // typed, * and ? as wildcards, everything else literal.
    void filterZellen_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nummern");
        QTest::newRow("umlaut, case folded") << "Kundenname"
                                             << "äPF"
                                             << "101";
        QTest::newRow("plain letter is not the umlaut") << "Kundenname"
                                                        << "apf"
                                                        << "102";
        QTest::newRow("a prefix only") << "Kundenname"
                                       << "hof"
                                       << "";
        QTest::newRow("leading star: contains") << "Kundenname"
                                                << "*hof"
                                                << "101,103,106";
        QTest::newRow("apostrophe") << "Kundenname"
                                    << "Müller's"
                                    << "103";
        QTest::newRow("percent is literal") << "Kundenname"
                                            << "1%"
                                            << "";
        QTest::newRow("percent after the digits") << "Kundenname"
                                                  << "100%"
                                                  << "104";
        QTest::newRow("underscore is literal") << "Kundenname"
                                               << "Gut_"
                                               << "105";
        QTest::newRow("question mark, one character") << "Kundenname"
                                                      << "Gut?N"
                                                      << "105";
        QTest::newRow("blanks around") << "Nummer"
                                       << " 10 "
                                       << "101,102,103,104,105,106,107,108";
        QTest::newRow("number prefix") << "Nummer"
                                       << "5"
                                       << "5";
        QTest::newRow("amount as typed") << "Nettosumme"
                                         << "12,5"
                                         << "107";
        QTest::newRow("amount prefix") << "Nettosumme"
                                       << "12"
                                       << "107,108";
        QTest::newRow("amount as shown finds nothing") << "Nettosumme"
                                                       << "1.200"
                                                       << "";
        QTest::newRow("net flag") << "Netto"
                                  << "1"
                                  << "103,105";
        QTest::newRow("the flag's word adds nothing") << "Netto"
                                                      << "Netto"
                                                      << "1,2,4,5,101,102,103,104,105,106,107,108";
        QTest::newRow("the kind column adds nothing") << "Art"
                                                      << "9"
                                                      << "1,2,4,5,101,102,103,104,105,106,107,108";
    }
    void filterZellen()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        vorgaenge *w = journal(QStringLiteral("Angebote"));
        QLineEdit *zelle = w->grdAngebote->filterCell(spalte(w->grdAngebote, feld));
        QVERIFY(zelle->isEnabled());
        zelle->setFocus(Qt::MouseFocusReason);
        WindowFixture::tippen(
            zelle, text, nullptr,
            {WindowFixture::Eingabe::Drin, WindowFixture::Eingabe::Behalten, WindowFixture::Eingabe::Zeichen, false});
        QTEST(JournalAnlage::nummern(w).join(u','), "nummern");
        // Typing goes on in the cell after each new query.
        QVERIFY(zelle->hasFocus());
        QVERIFY(w->grdAngebote->filterEditing());
        // Enter there leaves the journal open; a double click while the user types opens nothing.
        QTest::keyClick(zelle, Qt::Key_Return);
        QVERIFY(w->isVisible());
        const int offen = g().JournalAktionOffen;
        w->grd_DblClick(w->grdAngebote);
        QCOMPARE(g().JournalAktionOffen, offen);
        QVERIFY(!Testeditoren::beleg());
    }

    // Other lists' filter cells test their own columns; the clauses stand in JournalFilter for
    // the sum rows.
    void filterAndererListen()
    {
        vorgaenge *w = journal(QStringLiteral("Wiegungen"));
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Schlagbezeichnung = 'nicht zugeordnet' WHERE nummer = 1"));
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Schlagbezeichnung = 'Nordfeld' WHERE nummer = 2"));
        const int schlag = spalte(w->grdWiegungen, QStringLiteral("Schlagbezeichnung"));
        QLineEdit *zelle = w->grdWiegungen->filterCell(schlag);
        zelle->setFocus(Qt::MouseFocusReason);
        WindowFixture::tippen(
            zelle, QStringLiteral("nicht"), nullptr,
            {WindowFixture::Eingabe::Drin, WindowFixture::Eingabe::Behalten, WindowFixture::Eingabe::Zeichen, false});
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"1"}));
        QCOMPARE(w->grdWiegungen->model()->index(0, schlag).data().toString(), QString());
        QVERIFY(g().JournalFilter.sql().contains(QStringLiteral("\"schlagbezeichnung\" LIKE ?")));
    }

    // The stored values as the grids show them: one rule per column, bound to the field.
    void anzeige_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QVariant>("wert");
        QTest::addColumn<QString>("text"); // "=" keeps the stored value's text
        const QVariant betrag = QVariant::fromValue(Currency::fromRaw(12345000));
        const QVariant null = QVariant::fromValue(Currency());
        QTest::newRow("date") << "grdAngebote"
                              << "Datum1" << QVariant("20240315") << "15.03.2024";
        QTest::newRow("date 0 empty") << "grdAngebote"
                                      << "Datum2" << QVariant("0") << "";
        QTest::newRow("stock date shown also for 0") << "grdbestand"
                                                     << "Datum1" << QVariant("0") << "..0";
        QTest::newRow("short date of weighings") << "grdWiegungen"
                                                 << "Datum" << QVariant("20240315") << "15.03.24";
        QTest::newRow("time") << "grdTankungen"
                              << "Zeit" << QVariant("143005") << "14:30";
        QTest::newRow("sample time") << "grdAnalysen"
                                     << "UhrzeitProbennahme" << QVariant("083015") << "08:30:15";
        QTest::newRow("sample time 0") << "grdAnalysen"
                                       << "UhrzeitProbennahme" << QVariant(0) << "";
        QTest::newRow("month") << "grderzeugungen"
                               << "Datum1" << QVariant("20240315") << "März.2024";
        QTest::newRow("no month") << "grderzeugungen"
                                  << "Datum1" << QVariant("20241315") << "";
        QTest::newRow("amount grouped") << "grdRechnungen"
                                        << "Bruttosumme" << betrag << "1.234,50";
        QTest::newRow("document amount 0") << "grdRechnungen"
                                           << "Bruttosumme" << null << "0,00";
        QTest::newRow("discount not grouped")
            << "grdRechnungen"
            << "Rabattprozent1" << QVariant::fromValue(Currency::fromRaw(125000)) << "12,50";
        QTest::newRow("contract price") << "grdVertrag"
                                        << "Preis" << betrag << "1.234,50 €";
        QTest::newRow("measured value") << "grdmesswerte"
                                        << "Messwert1" << betrag << "1.234,5000";
        QTest::newRow("fuelling amount 0 empty") << "grdTankungen"
                                                 << "Bruttosumme" << null << "";
        QTest::newRow("vehicle name passes the pattern") << "grdWartungen"
                                                         << "info2" << QVariant("Traktor") << "=";
        QTest::newRow("tare 0 empty") << "grdWiegungen"
                                      << "Leergewicht" << null << "";
        QTest::newRow("gross 0 shown") << "grdWiegungen"
                                       << "Gesamtgewicht" << null << "0";
        QTest::newRow("cash invoice") << "grdRechnungen"
                                      << "Art" << QVariant(8) << "Bar Re.";
        QTest::newRow("other kind as stored") << "grdRechnungen"
                                              << "Art" << QVariant(9) << "=";
        QTest::newRow("incoming credit") << "grdEingangsRechnung"
                                         << "Art" << QVariant(17) << "Ziel Eing.Re.";
        QTest::newRow("gross") << "grdAngebote"
                               << "Netto" << QVariant(0) << "Brutto";
        QTest::newRow("built-in row empty") << "grdWiegungen"
                                            << "Adressebezeichnung" << QVariant("nicht zugeordnet") << "";
        QTest::newRow("capital N as stored") << "grdWiegungen"
                                             << "Adressebezeichnung" << QVariant("Nicht zugeordnet") << "=";
        QTest::newRow("tare mode 0") << "grdWiegungen"
                                     << "Leergewichtverwenden" << QVariant(0) << "-";
        QTest::newRow("tare mode 4") << "grdWiegungen"
                                     << "Leergewichtverwenden" << QVariant(4) << "=";
        QTest::newRow("key reader") << "grdArbeitszeit"
                                    << "manuell" << QVariant(0) << "Schlüssel";
        QTest::newRow("by hand") << "grdArbeitszeit"
                                 << "manuell" << QVariant(2) << "Manuell";
        QTest::newRow("null date") << "grdVertrag"
                                   << "Datum" << QVariant() << "";
        QTest::newRow("unmarked column") << "grdvorgänge"
                                         << "Datum1" << QVariant("20240315") << "=";
    }
    void anzeige()
    {
        QFETCH(QString, grid);
        QFETCH(QString, feld);
        QFETCH(QVariant, wert);
        QFETCH(QString, text);
        for (int m = 1; m <= 12; ++m)
            g().Monatsnamen[m] = Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("monat%1").arg(m));
        const Journalliste::Grid *grd = Journalliste::grid(grid);
        QVERIFY(grd);
        const int spalte = grd->spalte(feld);
        QVERIFY(spalte >= 0);
        const std::optional<QString> gezeigt = Journalliste::anzeigen(grd->spalten.at(spalte).anzeige, wert);
        QCOMPARE(gezeigt.value_or(QStringLiteral("=")), text);
    }

    // The pinned columns are named by field: each names a column of its grid and stands first,
    // in the order given, whatever columns come between them.
    void festeSpalten()
    {
        vorgaenge *w = journal(QStringLiteral("Wiegungen"));
        int gepinnt = 0;
        for (FilterGrid *grd : w->grids) {
            const QStringList fest = Journalliste::grid(grd->objectName())->fest;
            QCOMPARE(grd->fixedColumns(), fest);
            for (int v = 0; v < fest.size(); ++v) {
                const int c = grd->spalte(fest[v]);
                QVERIFY2(c >= 0, qPrintable(grd->objectName() + u' ' + fest[v]));
                QCOMPARE(grd->horizontalHeader()->visualIndex(c), v);
            }
            gepinnt += fest.isEmpty() ? 0 : 1;
        }
        QCOMPARE(gepinnt, 10);
        QTableView *pane = w->grdWiegungen->findChild<QTableView *>(QStringLiteral("festeSpalten"));
        QVERIFY(pane);
        QVERIFY(!pane->isColumnHidden(w->grdWiegungen->spalte(QStringLiteral("Leergewichtverwenden"))));
        QVERIFY(pane->isColumnHidden(w->grdWiegungen->spalte(QStringLiteral("Artikelbezeichnung"))));
    }

    // The measured-value list takes the short names and decimals of the active definitions.
    void messwertSpalten()
    {
        anlage->exec(QStringLiteral("INSERT INTO Messwerte (Nummer, Kurzbezeichnung, Dezimalstellen, aktiv) VALUES "
                                    "(3, 'CH4', 3, 1), (4, 'XY', 5, 1), (5, 'alt', 1, 0)"));
        anlage->exec(QStringLiteral("INSERT INTO MesswerteStunde (Datum, Stunde, Messwert3, Messwert4, Messwert5) "
                                    "VALUES ('20240105', 3, 12345000, 25000, 25000)"));
        vorgaenge *w = journal(QStringLiteral("Messwerte"));
        const QAbstractItemModel *m = w->grdmesswerte->model();
        const int drei = spalte(w->grdmesswerte, QStringLiteral("Messwert3"));
        const int vier = spalte(w->grdmesswerte, QStringLiteral("Messwert4"));
        const int fuenf = spalte(w->grdmesswerte, QStringLiteral("Messwert5"));
        QCOMPARE(m->headerData(drei, Qt::Horizontal).toString(), QStringLiteral("CH4"));
        QCOMPARE(m->index(0, drei).data().toString(), QStringLiteral("1.234,500"));
        QCOMPARE(m->headerData(vier, Qt::Horizontal).toString(), QStringLiteral("XY"));
        QCOMPARE(m->index(0, vier).data().toString(), QStringLiteral("2,5000"));
        // A value without an active definition keeps the list's own heading, not the field's name.
        QCOMPARE(m->headerData(fuenf, Qt::Horizontal).toString(), QStringLiteral("Messwert 5"));
        QCOMPARE(m->index(0, spalte(w->grdmesswerte, QStringLiteral("Datum"))).data().toString(),
                 QStringLiteral("05.01.2024"));
        QCOMPARE(Qt::Alignment(m->index(0, fuenf).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight,
                 Qt::Alignment(Qt::AlignRight));
    }
};

QTEST_MAIN(tst_journalbefehle)
#include "tst_journalbefehle.moc"
