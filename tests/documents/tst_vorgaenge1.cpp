// The document editor on a real plant, opened in a real work area and really activated, as the
// journal hands a record over: the set-up per kind, the opening step by action (a later
// activation included), loading a stored document, a new one, the final check, the number
// formats, and what happens when a record is gone or a load or a new document fails.
#include "editoranlage.h"

namespace {

// The short names the customer field offers, as its list shows them when dropped down.
QStringList adressen(vorgaenge1 *w)
{
    w->cboKunde->completeList();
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
        auto *v = qobject_cast<vorgaenge1 *>(RecordEditor::launch(Editor, QStringLiteral("Beleg")));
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
        QVERIFY(v->saveAllowed());
    }

    // The stock-movement mark by kind and the four switches, in an editor that showed an offer
    // just before: a delivery note moves stock when either switch of its side is set, an invoice
    // by the invoice switch, a supplier order never; the box may be ticked wherever the kind may move.
    void lagerbewegung_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QList<int>>("schalter"); // sales invoice, sales delivery note, purchase ...
        QTest::addColumn<bool>("angehakt");
        QTest::newRow("delivery note, its own switch") << 4 << QList<int>{0, 1, 0, 0} << true;
        QTest::newRow("delivery note, invoice switch") << 4 << QList<int>{1, 0, 0, 0} << true;
        QTest::newRow("delivery note, purchase switches only") << 4 << QList<int>{0, 0, 1, 1} << false;
        // A cash sale at the counter has no delivery note to move its goods.
        QTest::newRow("invoice, delivery-note switch only") << 7 << QList<int>{0, 1, 0, 0} << true;
        QTest::newRow("invoice, purchase switches only") << 7 << QList<int>{0, 0, 1, 1} << false;
        QTest::newRow("invoice, invoice switch") << 7 << QList<int>{1, 0, 0, 0} << true;
        QTest::newRow("incoming delivery note, its own switch") << 14 << QList<int>{0, 0, 0, 1} << true;
        QTest::newRow("incoming delivery note, sales switches only") << 14 << QList<int>{1, 1, 0, 0} << false;
        QTest::newRow("incoming invoice, invoice switch") << 17 << QList<int>{0, 0, 1, 0} << true;
        QTest::newRow("incoming invoice, delivery-note switch only") << 17 << QList<int>{0, 0, 0, 1} << true;
        QTest::newRow("supplier order") << 13 << QList<int>{1, 1, 1, 1} << false;
    }
    void lagerbewegung()
    {
        QFETCH(int, art);
        QFETCH(QList<int>, schalter);
        QFETCH(bool, angehakt);
        anlage->exec("update Einstellungen set LagerbewegungVerkaufRechnung = ?, LagerbewegungVerkaufLieferschein = ?, "
                     "LagerbewegungZukaufRechnung = ?, LagerbewegungZukaufLieferschein = ?",
                     {schalter[0], schalter[1], schalter[2], schalter[3]});
        QFile form(QDir(anlage->env.programDir()).filePath("Reporte/Vorgänge_Eingangslieferscheine_Formular.lst"));
        form.open(QIODevice::WriteOnly);
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        QVERIFY(!w->chkRe->isEnabled());
        w = anlage->oeffnen(art, JournalLink::Neu);
        QCOMPARE(w->chkRe->isChecked(), angehakt);
        const bool nie = art == 13;
        QCOMPARE(w->chkRe->isEnabled(), !nie);
        if (nie)
            return;
        // A user may tick it or clear it by hand.
        QTest::mouseClick(w->chkRe, Qt::LeftButton, {}, QPoint(4, w->chkRe->height() / 2));
        QCOMPARE(w->chkRe->isChecked(), !angehakt);
    }

    // Printer lists: the slots with a label, "kein Drucker vorhanden" for an unlabelled first
    // slot, a blank entry first in rows 2 and 3.
    void druckerlisten()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        QCOMPARE(eintraege(w->cbodrucker1), QStringList({"1 Laser", "3 Etiketten"}));
        QCOMPARE(eintraege(w->cbodrucker3), QStringList({" ", "1 Laser", "3 Etiketten"}));
        anlage->exec("update Einstellungen set BezDr1 = '  ', BezDr3 = null");
        RecordEditor::unloadEditors({Editor});
        QCoreApplication::processEvents();
        w = anlage->oeffnen(1, JournalLink::Neu);
        QCOMPARE(eintraege(w->cbodrucker1), QStringList({"kein Drucker vorhanden"}));
        QCOMPARE(eintraege(w->cbodrucker2), QStringList({" ", "kein Drucker vorhanden"}));
        QCOMPARE(w->cboLL->count(), 6);
        QCOMPARE(w->cboFontSize->count(), 67);
        QCOMPARE(w->cboFontname->currentText(), QStringLiteral("Arial"));
    }

    // The opening step by action: what is opened, the stepping buttons, and the field the user
    // starts in (the number; a code typed there first gives no letters to it).
    void oeffnungsschritt_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<bool>("blaettern");
        QTest::addColumn<double>("nummer");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("lieferdatum");
        QTest::addColumn<QString>("anzahl"); // of the first row; a new document's entry row holds 0
        QTest::addColumn<bool>("verarbeitet");
        QTest::addColumn<QString>("fokus");
        QTest::newRow("change") << 3 << true << 100.0 << "20240510"
                                << "20240512"
                                << "1" << true << "txtbelegnummer";
        QTest::newRow("new") << 4 << false << 101.0 << "20240603"
                             << ""
                             << "0" << false << "txtbelegnummer";
        QTest::newRow("copy") << 5 << false << 101.0 << "20240603"
                              << ""
                              << "1" << false << "txtbelegnummer";
        QTest::newRow("cancel") << 6 << false << 101.0 << "20240510"
                                << "20240512"
                                << "-1" << true << "txtbelegnummer";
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
        QFETCH(QString, fokus);
        vorgaenge1 *w = anlage->oeffnen(1, aktion, anlage->angebot);
        QWidget *feld = w->findChild<QWidget *>(fokus);
        QVERIFY(feld);
        QTRY_VERIFY(feld == QApplication::focusWidget() || feld->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(w->cmdweiter->isEnabled(), blaettern);
        QCOMPARE(w->cmdzurueck->isEnabled(), blaettern);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromDouble(nummer));
        QCOMPARE(w->txtdatum->value(), datum);
        QCOMPARE(w->txtlieferdatum->value(), lieferdatum);
        QCOMPARE(w->txtanzahl[0]->value() ? w->txtanzahl[0]->value()->toString(0) : QString(), anzahl);
        QCOMPARE(w->chkVerarbeitet->isChecked(), verarbeitet);
        QVERIFY(w->saveAllowed());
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
        QTest::mouseClick(grd->viewport(), Qt::LeftButton, {},
                          grd->visualRect(grd->model()->index(0, grd->spalte("Kundenname"))).center());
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
        w->cboArtikel[5]->completeList();
        const int artikel = w->datArtikel[5]->recordCount();
        anlage->exec(
            "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung) values ('NEU', 'Neu', 1, 'n')");
        anlage->wiederAktivieren(w);
        QCOMPARE(w->txtInfo->text(), QStringLiteral("getippt"));
        w->cboArtikel[5]->completeList();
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

    // The decimals of a document outlive the window: a new document after an unload keeps them,
    // and its rows show them, as they do when the window stayed.
    void zustandUeberlebtEntladen_data()
    {
        QTest::addColumn<bool>("entladen");
        QTest::newRow("window unloaded") << true;
        QTest::newRow("window kept") << false;
    }
    void zustandUeberlebtEntladen()
    {
        QFETCH(bool, entladen);
        anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        if (entladen) {
            RecordEditor::unloadEditors({Editor});
            QCoreApplication::processEvents();
            QVERIFY(!WindowFactory::find(Editor));
        }
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        QCOMPARE(w->MengenKommastellen, 3);
        QCOMPARE(w->PreisKommastellen, 2);
        QVERIFY(w->cboArtikel[0]->isEnabled());
        QCOMPARE(w->txtmenge[0]->displayFormat(), QStringLiteral("###,###,##0.000"));
        QCOMPARE(w->txtanzahl[0]->editFormat(), QStringLiteral("###,###,##0.000"));
        QCOMPARE(w->txtPreis[0]->displayFormat(), QStringLiteral("###,###,##0.00"));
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
        QTest::newRow("empty date becomes 1 January") << "datum"
                                                      << "";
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
            w->cboKunde->setText(QString());
        if (fehler == "artikel") {
            w->cboArtikel[0]->setText(QString());
            w->zeilen().setRowEdited(0, 1);
        }
        // A row not entered since it was filled is not checked again.
        w->cboArtikel[1]->setTag(QString());
        g().KontrolleGlobal = 1;
        g().FehlerGlobal = 0;
        if (!feld.isEmpty())
            anlage->env.dialogs().expectMessage();
        w->Kontrolle();
        QCOMPARE(g().FehlerGlobal, feld.isEmpty() ? 0 : 1);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        if (fehler == "datum")
            QCOMPARE(w->txtdatum->value(), QStringLiteral("20240101"));
        if (!feld.isEmpty()) {
            QWidget *f = w->findChild<QWidget *>(feld);
            QVERIFY(f->isAncestorOf(QApplication::focusWidget()) || f == QApplication::focusWidget());
            QCOMPARE(g().KontrolleGlobal, 0);
        }
    }

    // A record deleted since the hand-over: the journal's message, nothing of another record,
    // the address list of its kind, and nothing can be saved.
    void datensatzGeloescht()
    {
        const QStringList liste = adressen(anlage->oeffnen(1, JournalLink::Neu, 0));
        QVERIFY(liste.size() > 1);
        QCOMPARE(adressen(anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot)).size(), 1);
        anlage->exec("delete from Bewegungen where Vorgang = ?", {anlage->angebot});
        anlage->exec("delete from \"Vorgänge\" where lnummer = ?", {anlage->angebot});
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("gelöscht"));
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QVERIFY(w->cboKunde->text().isEmpty());
        QCOMPARE(adressen(w), liste);
        QVERIFY(w->txtInfo->text().isEmpty());
        QVERIFY(!w->cboArtikel[0]->isEnabled() || w->cboArtikel[0]->text().isEmpty());
        QVERIFY(!w->saveAllowed());
    }

    // A load that breaks off says so, and the save stays blocked.
    void ladenBrichtAb()
    {
        anlage->exec("alter table Bewegungen rename column preis to preis_alt");
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht vollständig geladen"));
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->txtbelegnummer->value(), Currency::fromInt(100));
        QVERIFY(!w->saveAllowed());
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
