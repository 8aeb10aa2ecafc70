// The document settings page on a plant made from the template database: the 26 form slots saved
// and shown again through their report and printer lists, the checks before saving (copies, the
// look-ups' fixed messages, the stock-movement pairs), the typing search with its wildcards, and a
// failed save that leaves nothing behind.
#include "masterdata/eingabe.h"
#include "einstellungenfixture.h"

#include "support/listenvergleich.h"
#include "support/planttest.h"

#include "common/datacontrol.h"
#include "common/texte.h"
#include "settings/einst.h"
#include "ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Drucker, Kopien and formular of slot `nummer`.
QString slotZeile(int nummer)
{
    // Reads the stored row afresh instead of the page's fields. By the values compared below,
    // Drucker holds the report's name and formular the index of the chosen printer entry: slot 13
    // reads "Vorgänge_Rechnungen_Formular_kurz|2|1". A Null column comes out as empty text.
    QSqlQuery q(PlantDb::plantDatabase());
    q.prepare(QStringLiteral("SELECT Drucker, Kopien, formular FROM Einstellungformulare WHERE nummer = ?"));
    q.addBindValue(nummer);
    q.exec();
    if (!q.next())
        return QStringLiteral("<none>");
    return QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
}

// The short names of every row of a list, in its order.
QStringList kuerzel(const DataControl &d)
{
    QStringList k;
    for (int r = 0; r < d.recordCount(); ++r)
        k << d.value(r, QStringLiteral("Kürzel")).toString();
    return k;
}

QVariant einstellung(const QString &spalte)
{
    // The column name goes into the statement as text, since a bound value cannot stand for an
    // identifier, so callers pass plain column names. Without a row the result is an invalid
    // QVariant, whose toInt() is 0.
    QSqlQuery q(PlantDb::plantDatabase());
    q.exec(QStringLiteral("SELECT %1 FROM Einstellungen").arg(spalte));
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

// Each test runs on its own plant: init() builds the fixture and prepares templates and printer
// labels, cleanup() destroys it. A test that needs more rows or a trigger adds them before
// oeffnen(), because the page fills its lists and fields when it loads.
class tst_einst : public QObject
{
    Q_OBJECT

    std::unique_ptr<EinstellungenFixture> f;

    Einst *oeffnen()
    {
        // Null when the page did not load, which is why the tests check the result first. The
        // pointer is good only as long as the navigator is open; after closing it the page has to
        // be fetched again, as slotsRundreise() does.
        f->oeffnen(QStringLiteral("Vorgänge"));
        return EinstellungenFixture::seite<Einst>(QStringLiteral("Einst"));
    }
    // A field entered, as the user's click does: the page is changed from then on.
    static void betreten(Einst *e, QWidget *feld)
    {
        // The tab holding the field has to be in front before the click, since a field on a hidden
        // tab cannot take the focus.
        e->tabeinstellungen->setCurrentWidget(feld->parentWidget());
        // On a check box this click also toggles it, so a test that needs a certain state sets it
        // afterwards or reckons with the flip.
        QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(4, 4));
        // The page has to count as changed before a test saves: only then is cmdok enabled, and
        // click() on a disabled button does nothing.
        QTRY_COMPARE(e->SpeicherStatus, 1);
    }

private slots:
    void init()
    {
        f = std::make_unique<EinstellungenFixture>();
        // The lists are checked against these templates alone, not the shipped forms.
        QDir reporte(f->p.reporte());
        for (const QString &n : reporte.entryList({QStringLiteral("Vorgänge_*_Formular*.lst")}, QDir::Files))
            reporte.remove(n);
        for (const char *n : {"Vorgänge_Rechnungen_Formular.lst", "Vorgänge_Rechnungen_Formular_kurz.lst",
                              "Vorgänge_Vertrag_Formular.lst"})
            f->p.write(f->p.reporte(), QString::fromUtf8(n), QStringLiteral("#FERMO-REPORT 1 list\n"));
        // The same file name in Auswertungspfad gives a second entry, marked with "*** ", beside
        // the one from the report folder.
        f->p.write(g().Auswertungspfad, QStringLiteral("Vorgänge_Rechnungen_Formular.lst"),
                   QStringLiteral("#FERMO-REPORT 1 list\n"));
        // Printer slot 2 has no label: the lists skip it. The other defaults are the template's
        // (built-in rows where it has no better one), so every save below shows that a new
        // plant's page can be saved as it opens.
        f->p.exec("UPDATE Einstellungen SET BezDr1 = 'Büro', BezDr2 = '  ', BezDr3 = 'Lager'");
    }
    void cleanup() { f.reset(); }

    void slotsRundreise_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("bericht");
        QTest::addColumn<QString>("kopien");
        QTest::addColumn<int>("drucker");
        QTest::addColumn<QString>("gespeichert");
        // What is stored is the position in the printer list, not the printer's number: position 1
        // of "1 Büro", "3 Lager" is printer 3, yet the row keeps 1.
        QTest::newRow("first line, printer behind the gap") << 13 << "Vorgänge_Rechnungen_Formular_kurz"
                                                            << "2" << 1 << "Vorgänge_Rechnungen_Formular_kurz|2|1";
        QTest::newRow("second line, blank report and blank printer") << 14 << " "
                                                                     << "0" << 0 << " |0|0";
        // Here position 1 is "1 Büro", because this list begins with a blank entry, while for slot
        // 13 the same stored 1 means "3 Lager". The copy count 99 is still accepted; 100 is
        // refused in kopienAusserhalb().
        QTest::newRow("third line, own folder's template, first printer")
            << 15 << "*** Vorgänge_Rechnungen_Formular"
            << "99" << 1 << "*** Vorgänge_Rechnungen_Formular|99|1";
        QTest::newRow("contract slot") << 25 << "Vorgänge_Vertrag_Formular"
                                       << "1" << 0 << "Vorgänge_Vertrag_Formular|1|0";
        // Slot 1 has an empty report list, so findText("") gives -1 and nothing is selected.
        // Printer -1 clears that choice too and is stored as -1.
        QTest::newRow("no printer chosen, no template for the kind") << 1 << ""
                                                                     << "3" << -1 << "|3|-1";
    }
    void slotsRundreise()
    {
        QFETCH(int, nummer);
        QFETCH(QString, bericht);
        QFETCH(QString, kopien);
        QFETCH(int, drucker);
        QFETCH(QString, gespeichert);
        Einst *e = oeffnen();
        QVERIFY(e);
        // Slot numbers start at 1 and the control arrays at 0, so slot 13 is index 12.
        const int i = nummer - 1;
        // The lists by the print line: a blank entry first except on first lines; unlabelled
        // printer slots left out.
        QCOMPARE(eintraege(e->cboDrucker[12]), (QStringList{"1 Büro", "3 Lager"}));
        QCOMPARE(eintraege(e->cboDrucker[13]), (QStringList{" ", "1 Büro", "3 Lager"}));
        QCOMPARE(eintraege(e->cboLLFilter[12]),
                 (QStringList{"Vorgänge_Rechnungen_Formular", "Vorgänge_Rechnungen_Formular_kurz",
                              "*** Vorgänge_Rechnungen_Formular"}));
        QCOMPARE(eintraege(e->cboLLFilter[13]).first(), QStringLiteral(" "));
        QCOMPARE(eintraege(e->cboLLFilter[0]), QStringList{});
        QCOMPARE(eintraege(e->cboLLFilter[1]), QStringList{" "});

        betreten(e, e->txtkopien[i]);
        e->cboLLFilter[i]->setCurrentIndex(e->cboLLFilter[i]->findText(bericht));
        e->txtkopien[i]->setText(kopien);
        e->cboDrucker[i]->setCurrentIndex(drucker);
        e->cmdok->click();
        QCOMPARE(e->SpeicherStatus, 0);
        QCOMPARE(slotZeile(nummer), gespeichert);
        // The untouched slots keep what they showed; every row still carries its number.
        QCOMPARE(slotZeile(26), nummer == 26 ? gespeichert : QStringLiteral("|1|0"));
        QCOMPARE(PlantTest::column(PlantDb::plantDatabase(), "SELECT count(*) FROM Einstellungformulare").value(0),
                 QStringLiteral("26"));

        // Reopening forces a fresh load from the database. The old window has to be gone first;
        // otherwise the same page, still holding the typed values, could be found again.
        SettingsNavigatorHost::close();
        QTRY_VERIFY(!EinstellungenFixture::navigator());
        e = oeffnen();
        QVERIFY(e);
        QCOMPARE(e->cboLLFilter[i]->currentText(), bericht);
        QCOMPARE(e->txtkopien[i]->text(), kopien);
        QCOMPARE(e->cboDrucker[i]->currentIndex(), drucker);
    }

    void kopienAusserhalb_data()
    {
        QTest::addColumn<QString>("kopien");
        QTest::newRow("100") << "100";
        QTest::newRow("negative") << "-1";
    }
    void kopienAusserhalb()
    {
        QFETCH(QString, kopien);
        Einst *e = oeffnen();
        QVERIFY(e);
        betreten(e, e->txtkopien[20]);
        e->txtkopien[20]->setText(kopien);
        // Index 20 lies on the tab with index 3. Going to tab 0 first makes the check below
        // meaningful: the refused save itself has to bring tab 3 forward and put the focus in the
        // faulty field.
        e->tabeinstellungen->setCurrentIndex(0);
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, Einst::KopienMeldung.join(QStringLiteral("\n\n")));
        e->cmdok->click();
        QCOMPARE(e->Fehler, 1);
        QCOMPARE(QApplication::focusWidget(), e->txtkopien[20]);
        QCOMPARE(e->tabeinstellungen->currentIndex(), 3);
        // Slot 21 starts with 0 copies, unlike slots 1 and 26 with 1, so this is its untouched row
        // and neither 100 nor -1 was written.
        QCOMPARE(slotZeile(21), QStringLiteral("|0|0"));
        QCOMPARE(e->SpeicherStatus, 1);
    }

    void nachschlagFehler_data()
    {
        QTest::addColumn<int>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("tax group by an unknown number")
            << int(Einst::Steuergruppe) << "77 Ausland"
            << "Sie haben eine ungültige Steuergruppe eingegeben.\n\nGeben Sie die Nummer bzw. die Bezeichnung einer "
               "Steuergruppe ein oder wählen Sie aus der Liste eine Steuergruppe aus.";
        QTest::newRow("payment term emptied")
            << int(Einst::Zahlungsziel) << ""
            << "Sie haben ein ungültiges Zahlungsziel eingegeben.\n\nGeben Sie die Nummer bzw. die Bezeichnung eines "
               "Zahlungsziels ein oder wählen Sie aus der Liste ein Zahlungsziel aus.";
        QTest::newRow("cash customer unknown")
            << int(Einst::Kassakunde) << "Niemand"
            << "Sie haben einen ungültigen Kunden eingegeben.\n\nGeben Sie das Kürzel bzw. den Namen eines Kunden ein "
               "oder wählen Sie aus der Liste einen Kunden aus.";
        // An empty message marks the row whose input is accepted: "1x" is taken as number 1, and
        // the field then shows "  1 Standardpreisliste".
        QTest::newRow("price list by number") << int(Einst::Preisliste) << "1x"
                                              << "";
    }
    void nachschlagFehler()
    {
        QFETCH(int, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        Einst *e = oeffnen();
        QVERIFY(e);
        LookupCombo *cbo = e->nachschlag(Einst::Nachschlag(feld));
        betreten(e, e->txtkopien[0]);
        cbo->setText(text);
        // Tab 2 is where the test stands when it saves. The cash customer's error switches to tab
        // 0, while the other errors leave tab 2 in front, so both outcomes can be told apart.
        e->tabeinstellungen->setCurrentIndex(2);
        if (!meldung.isEmpty())
            f->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        const QVariant mahnen = einstellung("Mahnen");
        e->chkmahnen->setChecked(true);
        e->cmdok->click();
        if (meldung.isEmpty()) {
            QCOMPARE(cbo->text(), feld == Einst::Preisliste ? QStringLiteral("  1 Standardpreisliste")
                                                            : QStringLiteral("  0 nicht zugeordnet"));
            QCOMPARE(einstellung("Mahnen").toInt(), 1);
            return;
        }
        QCOMPARE(e->Fehler, 1);
        QCOMPARE(e->Kontrolle, 0);
        QCOMPARE(cbo->text(), text);
        // Only the address look-ups bring their tab forward.
        QCOMPARE(e->tabeinstellungen->currentIndex(), feld == Einst::Kassakunde ? 0 : 2);
        QCOMPARE(einstellung("Mahnen"), mahnen);
    }

    // Over 150 customers and employees the address lists are read as they are shown: a cash
    // customer and a representative far down their lists are found by their name lines as they
    // stand, saved, and shown when the page loads.
    void langeAdresslisten()
    {
        adressenAnlegen(150, {QStringLiteral("ZuordnungKunde"), QStringLiteral("ZuordnungMitarbeiter")});
        Einst *e = oeffnen();
        QVERIFY(e);
        // Fewer than 150 rows read means the list is still incomplete, so the rows looked for
        // below may lie beyond those at hand, and the look-up has to find them itself.
        for (LookupCombo *cbo : {e->cbokassakunde, e->cbovertreter})
            QVERIFY(cbo->dataControl()->rowCount() < 150);
        betreten(e, e->txtkopien[0]);
        e->cbokassakunde->setText(QStringLiteral("Zeile 140"));
        e->cbovertreter->setText(QStringLiteral("Zeile 120"));
        e->cmdok->click();
        QCOMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(e->SpeicherStatus, 0);
        // Follows the stored customer number back to its short name; a number without a matching
        // address gives an empty string. Inside this test it hides the function of the same name
        // above.
        const auto kuerzel = [](const char *spalte) {
            QSqlQuery q(PlantDb::plantDatabase());
            q.exec(QStringLiteral("SELECT k.kürzel FROM Einstellungen e JOIN Kunden k ON k.lnummer = e.%1")
                       .arg(QString::fromUtf8(spalte)));
            return q.next() ? q.value(0).toString() : QString();
        };
        QCOMPARE(kuerzel("Kassakunde"), QStringLiteral("Z140"));
        QCOMPARE(kuerzel("Vertreter"), QStringLiteral("Z120"));

        // Both fields are emptied so that the texts checked next can only come from Laden(), which
        // has to resolve the stored numbers to rows far down the lists.
        e->cbokassakunde->setText({});
        e->cbovertreter->setText({});
        e->Laden();
        QCOMPARE(e->cbokassakunde->text(), QStringLiteral("Z140 Zeile 140"));
        QCOMPARE(e->cbovertreter->text(), QStringLiteral("Z120 Zeile 120"));
    }

    // The address lists' first rows come along the short-name index (the employees' along their
    // own index of short names, which holds them alone), not from a sort of every address of the
    // role, nor from a walk of every address, and are the rows, in the order, that the roles' own
    // index gives: over
    // several chunks, with inactive, role-less and short-name-less addresses among them (these
    // are ties of the order, which neither plan orders among themselves).
    void adresslistenNachKuerzel()
    {
        // 37 and 600 share no factor, so (i * 37) % 600 gives each row its own number in scrambled
        // order: i = 1 gives Y037, i = 17 gives Y029. Row 2 has neither role, row 3 has both roles
        // and a Null short name, and row 7 is inactive.
        f->p.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                  "INSERT INTO Kunden (aktiv, status, kürzel, namenszeile, ZuordnungKunde, ZuordnungMitarbeiter) "
                  "SELECT CASE i % 7 WHEN 0 THEN 0 WHEN 1 THEN 2 ELSE 1 END, 0, "
                  "CASE WHEN i % 50 = 3 THEN NULL ELSE printf('Y%03d', (i * 37) % 600) END, 'Zeile ' || i, "
                  "i % 2, i % 3 = 0 FROM n");
        QVERIFY(!Upgrade::ensureSpeedIndexes(PlantDb::plantDatabase()));
        Einst *e = oeffnen();
        QVERIFY(e);
        for (LookupCombo *cbo : {e->cbokassakunde, e->cbovertreter}) {
            const DataControl *d = cbo->dataControl();
            const QString plan = Listenvergleich::plan(*d);
            QVERIFY2(plan.contains(cbo == e->cbovertreter ? QStringLiteral("INDEX Kunden.Mitarbeiter")
                                                          : QStringLiteral("INDEX Kunden.kürzel")),
                     qPrintable(plan));
            // SQLite reports a separate sorting step as "USE TEMP B-TREE". Without one the rows
            // come out in index order, so the first chunk can be shown before the rest is read.
            QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
            DataControl vorher;
            vorher.setDatabase(d->database());
            // A unary plus in SQLite keeps a column from being used with an index. Removing every
            // plus from the same statement leaves the planner free to take the role's own index,
            // which gives the rows to compare with.
            vorher.setRecordSource(QString(d->recordSource()).remove(u'+'), d->binds());
            vorher.setChunked(true);
            QVERIFY(vorher.refresh());
            QVERIFY2(vorher.recordCount() > 100, qPrintable(QString::number(vorher.recordCount())));
            QList<qint64> jetzt = Listenvergleich::schluessel(*d), davor = Listenvergleich::schluessel(vorher);
            QCOMPARE(kuerzel(*d), kuerzel(vorher));
            // Short names were compared in list order. The keys are sorted first, because rows
            // with equal or Null short names may come in a different order from each plan; sorted,
            // they show that both lists hold the same addresses.
            std::sort(jetzt.begin(), jetzt.end());
            std::sort(davor.begin(), davor.end());
            QCOMPARE(jetzt, davor);
        }
    }

    void lagerbewegungPaare_data()
    {
        QTest::addColumn<bool>("verkauf");
        QTest::newRow("sales") << true;
        QTest::newRow("purchase") << false;
    }
    void lagerbewegungPaare()
    {
        QFETCH(bool, verkauf);
        Einst *e = oeffnen();
        QVERIFY(e);
        QCheckBox *re = verkauf ? e->chkVerkaufRe : e->chkZukaufRe;
        QCheckBox *le = verkauf ? e->chkVerkaufLe : e->chkZukaufLe;
        betreten(e, le);
        re->setChecked(true);
        le->setChecked(true);
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                         textlesen(QStringLiteral("Einst"), QStringLiteral("Lagerbewegung"),
                                                   verkauf ? QStringLiteral("Verkauf") : QStringLiteral("Zukauf"),
                                                   QStringLiteral("Re")));
        e->cmdok->click();
        // The refused save clears both boxes but leaves the page changed, so ticking le alone is
        // enough for the second save.
        QVERIFY(!re->isChecked() && !le->isChecked());
        QCOMPARE(e->SpeicherStatus, 1);
        QCOMPARE(einstellung(verkauf ? "LagerbewegungVerkaufLieferschein" : "LagerbewegungZukaufLieferschein").toInt(),
                 0);
        // One of the pair is fine.
        le->setChecked(true);
        e->cmdok->click();
        QCOMPARE(e->SpeicherStatus, 0);
        QCOMPARE(einstellung(verkauf ? "LagerbewegungVerkaufLieferschein" : "LagerbewegungZukaufLieferschein").toInt(),
                 1);
        QCOMPARE(einstellung(verkauf ? "LagerbewegungVerkaufRechnung" : "LagerbewegungZukaufRechnung").toInt(), 0);
    }

    void suchenMitPlatzhaltern_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QStringList>("liste");
        QTest::newRow("prefix") << "Ma" << QStringList{"Maier", "Mayer"};
        QTest::newRow("? stands for one character") << "M?ier" << QStringList{"Maier"};
        QTest::newRow("* stands for any") << "*ller" << QStringList{"M%ller", "M_ller"};
        // Passed on as a LIKE wildcard, this % would bring Maier, Mayer and M_ller as well, and
        // the _ of the next row would bring Maier, Mayer and M%ller.
        QTest::newRow("typed % is itself") << "M%" << QStringList{"M%ller"};
        QTest::newRow("typed _ is itself") << "M_" << QStringList{"M_ller"};
        QTest::newRow("a quote is data") << "O'" << QStringList{"O'Brien"};
    }
    void suchenMitPlatzhaltern()
    {
        QFETCH(QString, getippt);
        QFETCH(QStringList, liste);
        int n = 0;
        // n is raised for the short name and then read for the customer flag. This order is fixed
        // because a braced list is evaluated from left to right: Mahler is K6 and gets 0.
        for (const char *name : {"Maier", "Mayer", "M%ller", "M_ller", "O'Brien", "Mahler"}) {
            // The last one is no customer.
            f->p.exec("INSERT INTO Kunden (\"kürzel\", Namenszeile, Aktiv, Zuordnungkunde) VALUES (?, ?, 1, ?)",
                      {QStringLiteral("K%1").arg(++n), QString::fromUtf8(name), n < 6 ? 1 : 0});
        }
        Einst *e = oeffnen();
        QVERIFY(e);
        LookupCombo *cbo = e->cbokassakunde;
        QTest::mouseClick(cbo->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(e->SpeicherStatus, 1);
        cbo->setText(QString());
        // Single key presses are sent because the list narrows as the user types. The field was
        // emptied first, or the keys would be added to the text already there.
        QTest::keyClicks(cbo->lineEdit(), getippt);
        QStringList gefunden;
        DataControl *d = cbo->dataControl();
        for (int r = 0; r < d->recordCount(); ++r)
            gefunden << d->value(r, QStringLiteral("Namenszeile")).toString();
        // QStringList sorts by character code, so the expected lists are written that way: % (37)
        // comes before _ (95).
        gefunden.sort();
        QCOMPARE(gefunden, liste);
        cbo->closeUp();
    }

    // RAISE(ABORT) undoes only the failing statement, so everything written earlier goes away only
    // if the whole save runs in one transaction that is rolled back. The trigger fires although
    // slot 20 is not touched here, since the save updates unchanged slots too.
    void speichernScheitertGanz()
    {
        // The engine refuses the write of one slot, the settings row being written already.
        f->p.exec("CREATE TRIGGER slot20 BEFORE UPDATE ON Einstellungformulare WHEN new.nummer = 20 "
                  "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END");
        Einst *e = oeffnen();
        QVERIFY(e);
        const QVariant mahnen = einstellung("Mahnen");
        betreten(e, e->chkmahnen);
        e->chkmahnen->setChecked(!e->chkmahnen->isChecked());
        e->txtkopien[0]->setText(QStringLiteral("7"));
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("beim Speichern der Einstallungen."));
        e->cmdok->click();
        QCOMPARE(e->SpeicherStatus, 1);
        QCOMPARE(einstellung("Mahnen"), mahnen);
        QCOMPARE(slotZeile(1), QStringLiteral("|1|0"));
    }

    void enterChain_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("nach");
        QTest::newRow("cash customer to tax group") << "cbokassakunde"
                                                    << "cbosteuergruppe";
        QTest::newRow("bank connection to the dunning switch") << "cbobankverbindung"
                                                               << "chkmahnen";
        QTest::newRow("dunning to the ticked sales-invoice switch") << "chkmahnen"
                                                            << "chkVerkaufRe";
        QTest::newRow("report to copies") << "cboLLFilter_3"
                                          << "txtkopien_3";
        QTest::newRow("copies to printer") << "txtkopien_3"
                                           << "cboDrucker_3";
        QTest::newRow("printer to the next slot") << "cboDrucker_13"
                                                  << "cboLLFilter_14";
        QTest::newRow("last slot of a tab to OK") << "cboDrucker_14"
                                                  << "cmdok";
    }
    void enterChain()
    {
        QFETCH(QString, von);
        QFETCH(QString, nach);
        g().EnterAlsTab = 1;
        Einst *e = oeffnen();
        QVERIFY(e);
        QWidget *start = e->findChild<QWidget *>(von);
        QVERIFY(start);
        // The named widget is the combo, but the caret sits in its line edit, and that is where
        // click and key have to go.
        if (auto *cbo = qobject_cast<LookupCombo *>(start))
            start = cbo->lineEdit();
        betreten(e, start);
        QTest::keyClick(start, Qt::Key_Return);
        QWidget *fokus = QApplication::focusWidget();
        QVERIFY(fokus);
        // The focus may be on an inner part, such as a combo's line edit. Climbing the parents
        // finds the named control around it; the climb ends at the page, so an unexpected focus
        // fails the check instead of running on.
        while (fokus && fokus->objectName() != nach && fokus != e)
            fokus = fokus->parentWidget();
        QVERIFY2(fokus && fokus->objectName() == nach, qPrintable(QApplication::focusWidget()->objectName()));
    }

    void aufgegebenZeigtGespeichertes_data()
    {
        QTest::addColumn<bool>("escape"); // else the close button in its cancel role
        QTest::newRow("Escape") << true;
        QTest::newRow("Abbrechen") << false;
    }
    // A page given up shows what is stored again, not what was given up: a switch ticked and a
    // copy count typed come back as stored, and nothing is written.
    void aufgegebenZeigtGespeichertes()
    {
        QFETCH(bool, escape);
        // The stored value is fixed before the page loads it; the entering click on the box then
        // gives the opposite, unticked, as the value to be given up.
        f->exec(QStringLiteral("update Einstellungen set Mahnen = 1"));
        Einst *e = oeffnen();
        QVERIFY(e);
        const bool gespeichert = true;
        QCOMPARE(e->chkmahnen->isChecked(), gespeichert);
        const QString kopien = e->txtkopien[3]->text();
        betreten(e, e->chkmahnen);
        QCOMPARE(e->chkmahnen->isChecked(), !gespeichert);
        betreten(e, e->txtkopien[3]);
        QTest::keyClicks(e->txtkopien[3], QStringLiteral("7"));
        QVERIFY(e->txtkopien[3]->text() != kopien);
        // Both ways are taken on a changed page, where cmdschliessen cancels instead of closing.
        // The page stays open, which is why e can still be read below.
        if (escape)
            QTest::keyClick(e->txtkopien[3], Qt::Key_Escape);
        else
            e->cmdschliessen->click();
        QCOMPARE(e->SpeicherStatus, 0);
        QVERIFY(!e->cmdok->isEnabled());
        QCOMPARE(e->chkmahnen->isChecked(), gespeichert);
        QCOMPARE(e->txtkopien[3]->text(), kopien);
        QCOMPARE(f->wert(QStringLiteral("select Mahnen from Einstellungen")).toInt() == 1, gespeichert);
    }

    // Escape works in two steps: on a changed page it drops the changes and frees the tree, and on
    // an unchanged one it closes the navigator with the page.
    void escapeBrichtAbUndSchliesst()
    {
        Einst *e = oeffnen();
        QVERIFY(e);
        betreten(e, e->txtkopien[3]);
        QTest::keyClick(e->txtkopien[3], Qt::Key_Escape);
        QCOMPARE(e->SpeicherStatus, 0);
        QVERIFY(EinstellungenFixture::navigator()->tveinstellungen->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!EinstellungenFixture::navigator());
    }
};

QTEST_MAIN(tst_einst)
#include "tst_einst.moc"
