// The settings navigator with its printer and letterhead pages on a plant made from the template
// database, in a main window with a work area: the navigator's page lifecycle and tree lock, the
// printer slots' lists, checks and round trip, and the letterhead templates listed, designed and
// exported as a real PDF whose text is read back.
#include "einstellungenfixture.h"

#include "report/pdftext.h"

#include "reports/druckschalter.h"
#include "reports/reporthost.h"
#include "settings/eindrucker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>

namespace {

// Overloads the helper for combo boxes; the argument decides which one is called. Items are read
// by row, so a comparison also checks their order.
QStringList eintraege(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

QStringList druckerSpalten()
{
    // Labels and printers alternate: slot n has its label at index 2n - 2 and its printer at 2n -
    // 1, so index 4 is the label of slot 3.
    QSqlQuery q(PlantDb::plantDatabase());
    q.exec(QStringLiteral("SELECT BezDr1, NameDr1, BezDr2, NameDr2, BezDr3, NameDr3, BezDr4, NameDr4, BezDr5, "
                          "NameDr5 FROM Einstellungen"));
    QStringList out;
    // Null is written out as "NULL" to tell a slot never saved from one saved empty. Without a
    // settings row the list stays empty.
    if (q.next())
        for (int i = 0; i < 10; ++i)
            out << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
    return out;
}

void klicken(QTreeWidget *baum, QTreeWidgetItem *item)
{
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the tree widget. Pending events are run afterwards, so that a page change started by the
    // click can finish before the helper returns.
    const QRect r = baum->visualItemRect(item);
    QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

} // namespace

// There is no init() here: each test builds its own fixture, since the installed printers are
// given to the constructor and differ between tests. Settings that a page has to show are written
// after that and before oeffnen(), because the page reads them as it loads.
class tst_einstellungen : public QObject
{
    Q_OBJECT

    std::unique_ptr<EinstellungenFixture> f;

private slots:
    void cleanup() { f.reset(); }

    // --- Navigator -----------------------------------------------------------------------------

    void navigatorKnoten_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QStringList>("seiten");
        QTest::newRow("same node reloads") << "Drucker"
                                           << "Drucker" << QStringList{"EinDrucker"};
        QTest::newRow("another node") << "Drucker"
                                      << "Briefkopf" << QStringList{"EinBriefkopf"};
        QTest::newRow("the root shows none") << "Briefkopf"
                                             << "Einstellungen" << QStringList{};
        QTest::newRow("a node no area has a page for") << "Drucker"
                                                       << "Funkdisplay" << QStringList{};
    }
    void navigatorKnoten()
    {
        QFETCH(QString, start);
        QFETCH(QString, knoten);
        QFETCH(QStringList, seiten);
        f = std::make_unique<EinstellungenFixture>(QStringList{"Laser"});
        f->p.exec("UPDATE Einstellungen SET BezDr1 = 'Büro', NameDr1 = 'Laser'");
        ein *n = f->oeffnen(start);
        QVERIFY(n);
        // The QPointer turns null when this very window is destroyed. Looking for the name again
        // would not do for the first row, where a new EinDrucker takes the place of the old one.
        QPointer<QWidget> vorher = WindowFactory::find(start == "Drucker" ? "EinDrucker" : "EinBriefkopf");
        QVERIFY(vorher);
        // Typed but not entered: only a reload brings the stored value back.
        if (auto *d = qobject_cast<EinDrucker *>(vorher.data()))
            d->txtbezeichnung[0]->setText(QStringLiteral("getippt"));

        klicken(n->tveinstellungen, n->knotenMitSchluessel(knoten));
        QCOMPARE(g().EinstellungenKnoten, knoten);
        QCOMPARE(n->tveinstellungen->currentItem()->data(0, Qt::UserRole).toString(), knoten);
        QCOMPARE(EinstellungenFixture::geladeneSeiten(), seiten);
        QTRY_VERIFY(!vorher);
        // Only the row that reloads the printer page gets here with one; "Büro" then shows that
        // the fields were filled from the database and the typed text is gone.
        if (auto *d = EinstellungenFixture::seite<EinDrucker>(QStringLiteral("EinDrucker")))
            QCOMPARE(d->txtbezeichnung[0]->text(), QStringLiteral("Büro"));
    }

    void navigatorBaumUndWiederoeffnen()
    {
        f = std::make_unique<EinstellungenFixture>(QStringList{"Laser"});
        ein *n = f->oeffnen(QStringLiteral("Drucker"));
        QVERIFY(n);
        QStringList knoten;
        // The iterator goes through the tree depth first and includes children of collapsed nodes.
        // The keys kept under Qt::UserRole are compared, not the captions.
        for (QTreeWidgetItemIterator it(n->tveinstellungen); *it; ++it)
            knoten << (*it)->data(0, Qt::UserRole).toString();
        QCOMPARE(knoten, (QStringList{"Einstellungen", "BIO-Vorlux", "Waage-Talwek", "Ferovia-Achslastwaage",
                                      "Briefkopf", "Drucker", "Vorgänge", "Funkdisplay", "Magnetschloss"}));
        auto *d = EinstellungenFixture::seite<EinDrucker>(QStringLiteral("EinDrucker"));
        QVERIFY(d);
        // Beside the navigator, level with its top.
        const QRect nav = Windows::frameOf(n)->geometry();
        // QRect::right() is left + width - 1, the last pixel inside. With a frame that starts at 0
        // and is 300 wide it is 299, so the page starts at 301 and leaves one pixel free.
        QCOMPARE(Windows::frameOf(d)->geometry().topLeft(), QPoint(nav.right() + 2, nav.top()));

        // The page's close button in its close role closes the navigator with the page; the next
        // opening shows the page shown last.
        d->cmdschliessen->click();
        QTRY_VERIFY(!EinstellungenFixture::navigator());
        QVERIFY(EinstellungenFixture::geladeneSeiten().isEmpty());
        // Opened directly and not through oeffnen(), which would set the key; here the page has to
        // come from the key left by the last opening.
        WindowFactory::open(WindowName::Settings);
        QTRY_COMPARE(EinstellungenFixture::geladeneSeiten(), QStringList{"EinDrucker"});

        // An empty remembered key (the merchandise program's first opening) shows no page.
        SettingsNavigatorHost::close();
        QTRY_VERIFY(!EinstellungenFixture::navigator());
        g().EinstellungenKnoten.clear();
        n = f->oeffnen(QString());
        QVERIFY(n);
        QVERIFY(!n->tveinstellungen->currentItem());
        QVERIFY(EinstellungenFixture::geladeneSeiten().isEmpty());
    }

    void schmutzigeSeiteSperrtBaum()
    {
        f = std::make_unique<EinstellungenFixture>(QStringList{"Laser"});
        ein *n = f->oeffnen(QStringLiteral("Drucker"));
        auto *d = EinstellungenFixture::seite<EinDrucker>(QStringLiteral("EinDrucker"));
        QVERIFY(n && d);
        QVERIFY(n->tveinstellungen->isEnabled());
        QVERIFY(!d->cmdok->isEnabled());

        // Entering a field is a change, typed or not.
        QTest::mouseClick(d->txtbezeichnung[2], Qt::LeftButton);
        QTRY_VERIFY(!n->tveinstellungen->isEnabled());
        QCOMPARE(d->SpeicherStatus, 1);
        QVERIFY(d->cmdok->isEnabled());
        QCOMPARE(d->cmdschliessen->text(), QStringLiteral("&Abbrechen"));
        // The tree is disabled, so this click has no effect and the changed page cannot be left by
        // choosing another node.
        klicken(n->tveinstellungen, n->knotenMitSchluessel(QStringLiteral("Briefkopf")));
        QCOMPARE(EinstellungenFixture::geladeneSeiten(), QStringList{"EinDrucker"});

        // Back on the page, which keeps what was typed; Escape cancels: the page shows what is
        // stored again, nothing is stored, the tree is free.
        QTest::mouseClick(d->txtbezeichnung[2], Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), d->txtbezeichnung[2]);
        QTest::keyClicks(d->txtbezeichnung[2], QStringLiteral("Etiketten"));
        QTest::keyClick(d->txtbezeichnung[2], Qt::Key_Escape);
        QCOMPARE(d->SpeicherStatus, 0);
        QVERIFY(n->tveinstellungen->isEnabled());
        QCOMPARE(d->cmdschliessen->text(), QStringLiteral("&Schließen"));
        QCOMPARE(d->txtbezeichnung[2]->text(), QString());
        // Still "NULL" and not an empty string. A save would write all ten columns and turn Null
        // into "", as druckerRundreise() shows, so this proves that no save took place.
        QCOMPARE(druckerSpalten().value(4), QStringLiteral("NULL"));

        // Escape in the navigator closes it and the page, dirty or not, and stores nothing.
        QTest::mouseClick(d->txtbezeichnung[2], Qt::LeftButton);
        QTRY_VERIFY(!n->tveinstellungen->isEnabled());
        // The focus has to leave the page, where Escape would only cancel the change. The tree is
        // disabled and cannot take it, so the click lands on the navigator's own corner.
        QTest::mouseClick(n, Qt::LeftButton, {}, QPoint(1, 1));
        QTRY_VERIFY(Windows::frameOf(n)->isAncestorOf(QApplication::focusWidget()) ||
                    Windows::frameOf(n) == QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!EinstellungenFixture::navigator());
        QVERIFY(EinstellungenFixture::geladeneSeiten().isEmpty());
        QCOMPARE(druckerSpalten().value(4), QStringLiteral("NULL"));
    }

    // --- Printer slots -------------------------------------------------------------------------

    void druckerlisten_data()
    {
        QTest::addColumn<QStringList>("installiert");
        QTest::addColumn<QStringList>("liste");
        QTest::newRow("none") << QStringList{} << QStringList{""};
        QTest::newRow("one") << QStringList{"Laser"} << QStringList{"", "Laser"};
        // Sorted by character code, "Büro" would come first, because B (66) is below a (97); the
        // expected order puts "alpha" ahead.
        QTest::newRow("three, sorted without case")
            << QStringList{"zeta", "Büro", "alpha"} << QStringList{"", "alpha", "Büro", "zeta"};
    }
    void druckerlisten()
    {
        QFETCH(QStringList, installiert);
        QFETCH(QStringList, liste);
        f = std::make_unique<EinstellungenFixture>(installiert);
        f->oeffnen(QStringLiteral("Drucker"));
        auto *d = EinstellungenFixture::seite<EinDrucker>(QStringLiteral("EinDrucker"));
        QVERIFY(d);
        for (QComboBox *c : d->cboDrucker)
            QCOMPARE(eintraege(c), liste);
    }

    void druckerRundreise()
    {
        f = std::make_unique<EinstellungenFixture>(QStringList{"Laser", "Tinte", "Etikett"});
        // Slot 1 names a printer that is gone; the Null slots open empty without a message.
        f->p.exec("UPDATE Einstellungen SET BezDr1 = 'Alt', NameDr1 = 'Verschwunden'");
        f->oeffnen(QStringLiteral("Drucker"));
        auto *d = EinstellungenFixture::seite<EinDrucker>(QStringLiteral("EinDrucker"));
        QVERIFY(d);
        QCOMPARE(d->txtbezeichnung[0]->text(), QStringLiteral("Alt"));
        // A stored name that is not among the installed printers matches no entry, so the box
        // shows the empty text. The label is loaded all the same.
        QCOMPARE(d->cboDrucker[0]->currentText(), QString());
        QCOMPARE(d->txtbezeichnung[1]->text(), QString());

        QTest::mouseClick(d->txtbezeichnung[0], Qt::LeftButton);
        d->txtbezeichnung[0]->clear();
        // A typed full stop is a comma; a label is cut at 30 characters.
        QTest::keyClicks(d->txtbezeichnung[0], QStringLiteral("Halle 1.OG"));
        d->cboDrucker[0]->setCurrentText(QStringLiteral("Laser"));
        // These are 40 characters; the first 30 end exactly after "und", which is the text
        // expected in the database. The keys are sent one by one, so that the field's own input
        // rules apply, which setText() could pass by.
        QTest::keyClicks(d->txtbezeichnung[2], QStringLiteral("Etiketten fuer den Versand und das Lager"));
        d->cboDrucker[2]->setCurrentText(QStringLiteral("Etikett"));
        d->cmdok->click();
        QCOMPARE(d->SpeicherStatus, 0);
        QVERIFY(!d->cmdok->isEnabled());
        // Slots 2, 4 and 5 were left alone and end up as empty strings: the save writes every
        // slot, touched or not. The missing printer in slot 1 is replaced by the chosen one.
        QCOMPARE(druckerSpalten(), (QStringList{"Halle 1,OG", "Laser", "", "", "Etiketten fuer den Versand und",
                                                "Etikett", "", "", "", ""}));

        // A new page shows what was stored.
        SettingsNavigatorHost::close();
        QTRY_VERIFY(!EinstellungenFixture::navigator());
        f->oeffnen(QStringLiteral("Drucker"));
        d = EinstellungenFixture::seite<EinDrucker>(QStringLiteral("EinDrucker"));
        QVERIFY(d);
        QCOMPARE(d->txtbezeichnung[2]->text(), QStringLiteral("Etiketten fuer den Versand und"));
        QCOMPARE(d->cboDrucker[2]->currentText(), QStringLiteral("Etikett"));
        QCOMPARE(d->cboDrucker[0]->currentText(), QStringLiteral("Laser"));
    }

    void druckerPruefung_data()
    {
        // The focus names count from 0 and the slots from 1: "txtbezeichnung_1" is the label of
        // slot 2. A missing label puts the focus on the label field, a missing printer on the
        // printer box.
        QTest::addColumn<QStringList>("bezeichnungen");
        QTest::addColumn<QStringList>("drucker");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("fokus");
        QTest::newRow("printer without label")
            << QStringList{"A", "", "", "", ""} << QStringList{"Laser", "Laser", "", "", ""}
            << "Für diesen Drucker fehlt die Bezeichnung."
            << "txtbezeichnung_1";
        QTest::newRow("label without printer") << QStringList{"", "", "C", "", ""} << QStringList{"", "", "", "", ""}
                                               << "Für diese Bezeichnung ist kein Drucker ausgewählt."
                                               << "cboDrucker_2";
        QTest::newRow("a label of blanks is a label")
            << QStringList{"", "", "", "", " "} << QStringList{"", "", "", "", ""}
            << "Für diese Bezeichnung ist kein Drucker ausgewählt."
            << "cboDrucker_4";
        // This row and the next have two faults each, but only one message is expected: the one
        // for the lower slot. Here that is slot 2; the label without a printer is in slot 5.
        QTest::newRow("faults in 2 and 4: slot 2 first")
            << QStringList{"", "", "", "", "E"} << QStringList{"", "Laser", "", "", ""}
            << "Für diesen Drucker fehlt die Bezeichnung."
            << "txtbezeichnung_1";
        QTest::newRow("label-less printer in 4 before printer-less label in 5")
            << QStringList{"", "", "", "", "E"} << QStringList{"", "", "", "Laser", ""}
            << "Für diesen Drucker fehlt die Bezeichnung."
            << "txtbezeichnung_3";
    }
    void druckerPruefung()
    {
        QFETCH(QStringList, bezeichnungen);
        QFETCH(QStringList, drucker);
        QFETCH(QString, meldung);
        QFETCH(QString, fokus);
        f = std::make_unique<EinstellungenFixture>(QStringList{"Laser"});
        f->oeffnen(QStringLiteral("Drucker"));
        auto *d = EinstellungenFixture::seite<EinDrucker>(QStringLiteral("EinDrucker"));
        QVERIFY(d);
        const QStringList vorher = druckerSpalten();
        QTest::mouseClick(d->txtbezeichnung[0], Qt::LeftButton);
        for (int i = 0; i < EinDrucker::Slots; ++i) {
            d->txtbezeichnung[i]->setText(bezeichnungen[i]);
            d->cboDrucker[i]->setCurrentText(drucker[i]);
        }
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        d->cmdok->click();
        // Lets a focus change that waits in the event queue happen before it is checked.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
        QCOMPARE(d->SpeicherStatus, 1);
        QCOMPARE(druckerSpalten(), vorher);
    }

    void druckerSpeichernScheitert()
    {
        f = std::make_unique<EinstellungenFixture>(QStringList{"Laser"});
        f->oeffnen(QStringLiteral("Drucker"));
        auto *d = EinstellungenFixture::seite<EinDrucker>(QStringLiteral("EinDrucker"));
        QVERIFY(d);
        QTest::mouseClick(d->txtbezeichnung[1], Qt::LeftButton);
        d->txtbezeichnung[1]->setText(QStringLiteral("Zwei"));
        d->cboDrucker[1]->setCurrentText(QStringLiteral("Laser"));
        // Removed behind the page's back. An UPDATE that finds no row is no SQL error, so the page
        // has to notice the loss itself instead of reporting a successful save.
        f->p.exec("DELETE FROM Einstellungen");
        // The row is gone since the page loaded it.
        f->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Der Datensatz wurde inzwischen gelöscht"));
        d->cmdok->click();
        // The change stays pending, so it can be saved once the row is back.
        QCOMPARE(d->SpeicherStatus, 1);
        QVERIFY(d->cmdok->isEnabled());
        QVERIFY(!EinstellungenFixture::navigator()->tveinstellungen->isEnabled());
    }

    // --- Letterhead ----------------------------------------------------------------------------

    void briefkopfListe()
    {
        f = std::make_unique<EinstellungenFixture>();
        f->p.write(f->p.reporte(), QStringLiteral("AltBriefkopf.lst"), QStringLiteral("#FERMO-REPORT 1 list\n"));
        // Copies in Auswertungspfad appear as second entries marked "*** ". QFile::copy() does not
        // overwrite, so this relies on the folder not having these files yet.
        QFile::copy(QDir(f->p.reporte()).filePath(QStringLiteral("Briefkopf.lst")),
                    g().Auswertungspfad + QStringLiteral("Briefkopf.lst"));
        QFile::copy(QDir(f->p.reporte()).filePath(QStringLiteral("Briefkopf.lbl")),
                    g().Auswertungspfad + QStringLiteral("Briefkopf.lbl"));
        f->oeffnen(QStringLiteral("Briefkopf"));
        auto *b = EinstellungenFixture::seite<EinBriefkopf>(QStringLiteral("EinBriefkopf"));
        QVERIFY(b);
        // The order matters further down, where rows are chosen by number: 1 is the own label
        // template, 2 is AltBriefkopf and 3 the list template from the report folder.
        QCOMPARE(eintraege(b->lstBriefkopf),
                 (QStringList{"Briefkopf für Serienbrief", "*** Briefkopf für Serienbrief", "AltBriefkopf für Berichte",
                              "Briefkopf für Berichte", "*** Briefkopf für Berichte", "Listenkopf_Hochformat",
                              "Listenkopf_Querformat"}));
        QCOMPARE(b->druck->modus(), 2);

        // Design of the own folder's label template opens that file as a label project.
        ReportHost &h = frmAus9();
        b->lstBriefkopf->setCurrentRow(1);
        b->druck->cmdLL->click();
        QCOMPARE(h.LLVorlage, g().Auswertungspfad + QStringLiteral("Briefkopf.lbl"));
        QCOMPARE(f->p.shown->designKind, Report::ProjectKind::Label);
        QCOMPARE(f->p.shown->designPath, h.LLVorlage);

        // A file listed only for the name it contains is no template of the page: nothing runs.
        h.LLVorlage.clear();
        // Both h.LLVorlage and designPath still held the previous design, so both are cleared;
        // only then does an empty value show that nothing ran.
        f->p.shown->designPath.clear();
        b->lstBriefkopf->setCurrentRow(2);
        b->druck->cmdLL->click();
        QVERIFY(h.LLVorlage.isEmpty());
        QVERIFY(f->p.shown->designPath.isEmpty());
        // Neither does a mode that has no action here.
        b->lstBriefkopf->setCurrentRow(3);
        // Row 3 is a usable template, unlike row 2, so here it is the mode alone that stops the
        // run.
        b->druck->cboLL_Click(Ausgabemodus::Excel);
        QVERIFY(h.LLVorlage.isEmpty());
    }

    void briefkopfPdf()
    {
        f = std::make_unique<EinstellungenFixture>();
        f->oeffnen(QStringLiteral("Briefkopf"));
        auto *b = EinstellungenFixture::seite<EinBriefkopf>(QStringLiteral("EinBriefkopf"));
        QVERIFY(b);
        // An exact match is needed, since other entries can contain the same words, such as "***
        // Briefkopf für Berichte". The size is checked before first(), which must not be called on
        // an empty list.
        const QList<QListWidgetItem *> hit =
            b->lstBriefkopf->findItems(QStringLiteral("Briefkopf für Berichte"), Qt::MatchExactly);
        QCOMPARE(hit.size(), 1);
        b->lstBriefkopf->setCurrentItem(hit.first());
        b->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(b->druck->modus(), Ausgabemodus::Pdf);
        // The extension is in capitals, which matters on file systems that distinguish case.
        // Opening the file is the first proof that the export wrote it.
        const QString datei = QDir(f->p.exporte()).filePath(EinBriefkopf::ExportName + QStringLiteral(".PDF"));
        QFile pdf(datei);
        QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(datei));
        // The pages are joined, so the search does not depend on which page the text is on.
        // Finding it shows that the PDF holds the letterhead as text and not only as a picture.
        const QString text = PdfText::read(pdf.readAll()).pages.join(u'\n');
        QVERIFY2(text.contains(QStringLiteral("Hof Sonnleiten")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("4020 Linz")), qPrintable(text));

        // Escape closes the navigator with the page.
        QTest::keyClick(b->lstBriefkopf, Qt::Key_Escape);
        QTRY_VERIFY(!EinstellungenFixture::navigator());
        QVERIFY(EinstellungenFixture::geladeneSeiten().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots, where names ending in _data only
// supply rows. The .moc include after it is needed because the Q_OBJECT class is declared in a
// source file.
QTEST_MAIN(tst_einstellungen)
#include "tst_einstellungen.moc"
