// The invoicing window offscreen: its start state, the period buttons, the "Alle" buttons and
// the tare-mode rule, the run from the button with its messages and the right of the kind, and
// the weighing list through the real report layer to PDF and to the preview.
#include "wiegungsanlage.h"

#include "report/reporttest.h"
#include "reports/reportplant.h"

#include "common/file.h"
#include "common/texte.h"
#include "documents/vorgaengere.h"
#include "platform/report/reportdialogs.h"
#include "reports/druckschalter.h"
#include "reports/reporthost.h"

#include <QListWidget>
#include <QProcess>

namespace {

const QString Re = QStringLiteral("VorgängeRe");

QString exportordner()
{
    return File::inProgramFolder(File::Exporte);
}

QString text(const char *form, const char *element, const char *teil, const char *eigenschaft)
{
    return Texte::textOrEmpty(QString::fromUtf8(form), QString::fromUtf8(element), QString::fromUtf8(teil),
                              QString::fromUtf8(eigenschaft));
}

} // namespace

class tst_vorgaengere : public QObject
{
    Q_OBJECT

    std::unique_ptr<Wiegungsanlage> a;
    RecordedDialogs *dialoge = nullptr;

    VorgaengeRe *fenster(int art = 7)
    {
        g().JournalArt = art;
        auto *w = qobject_cast<VorgaengeRe *>(WindowFactory::open(Re));
        QCoreApplication::processEvents();
        return w;
    }
    int belege(int art = 7)
    {
        return a->wert(QStringLiteral("select count(*) from \"Vorgänge\" where Art = %1").arg(art).toUtf8()).toInt();
    }

private slots:
    void init()
    {
        a = std::make_unique<Wiegungsanlage>();
        Globals &gl = g();
        gl.MeldungTitel2 = QStringLiteral("Titel2");
        gl.JournalJahr = 2024;
        gl.JournalMonat = 2;
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        gl.Auswertungspfad.clear();
        ReportHost::reset();
        auto d = std::make_unique<RecordedDialogs>();
        dialoge = d.get();
        Report::ReportDialogs::install(std::move(d));
        Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
            return Texte::textOrEmpty(form, element, QString(), property);
        });
        QDir(exportordner()).removeRecursively();
        vorgaengeReRegistrieren();
    }
    void cleanup()
    {
        const int offen = a->env.dialogs().pending();
        WindowFactory::close(Re);
        Report::PrinterCatalog::install(nullptr);
        Report::ReportDialogs::install(nullptr);
        Report::setTextProvider({});
        ReportHost::reset();
        a.reset();
        g().BenutzerNr = 0;
        g().Rechte = Rights();
        QCOMPARE(offen, 0);
    }

    // After loading: today's period and lists, one line per article, the two tare modes of full
    // and tare weight, today's document date, no delivery date, the kind's next number; a typed
    // number is replaced when the window is activated again.
    void laden()
    {
        a->wiegung(a->adressen[0], a->mais, "100", "30");
        VorgaengeRe *w = fenster();
        QVERIFY(w);
        QCOMPARE(w->txtDatumVon->value(), QStringLiteral("20240603"));
        QCOMPARE(w->txtDatumBis->value(), QStringLiteral("20240603"));
        QVERIFY(w->optArtikel->isChecked());
        QVERIFY(w->chkart[1]->isChecked() && w->chkart[2]->isChecked());
        QVERIFY(!w->chkart[0]->isChecked() && !w->chkart[0]->isEnabled() && !w->chkart[3]->isEnabled());
        QCOMPARE(w->txtReDatum->value(), QStringLiteral("20240603"));
        QVERIFY(w->txtLiDatum->value().isEmpty());
        QCOMPARE(w->txtbelegnummer->value().value_or(Currency()), c("58"));
        QCOMPARE(w->lstKunde->count(), 1);
        QCOMPARE(w->lstKunde->selectedItems().size(), 1);
        QCOMPARE(w->cmdMonat->text(), QStringLiteral("Februar"));
        QCOMPARE(w->cmdJahr->text(), QStringLiteral("2024"));
        // The delivery date takes the document date when entered empty.
        w->txtLiDatum_GotFocus();
        QCOMPARE(w->txtLiDatum->value(), QStringLiteral("20240603"));
        w->txtbelegnummer->setValue(c("7"));
        w->Form_Activate();
        QCOMPARE(w->txtbelegnummer->value().value_or(Currency()), c("58"));
    }

    void monat_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<QString>("bis");
        QTest::newRow("leap year") << 2024 << 2 << "20240229";
        QTest::newRow("common year") << 2023 << 2 << "20230228";
        QTest::newRow("century") << 1900 << 2 << "19000228";
        QTest::newRow("fourth century") << 2000 << 2 << "20000229";
        QTest::newRow("April") << 2024 << 4 << "20240430";
        QTest::newRow("December") << 2024 << 12 << "20241231";
        QTest::newRow("whole period: this month") << 0 << 0 << "20240630";
    }
    void monat()
    {
        QFETCH(int, jahr);
        QFETCH(int, monat);
        QFETCH(QString, bis);
        VorgaengeRe *w = fenster();
        g().JournalJahr = jahr;
        g().JournalMonat = monat;
        QTest::mouseClick(w->cmdMonat, Qt::LeftButton);
        QCOMPARE(w->txtDatumVon->value(), bis.left(6) + QStringLiteral("01"));
        QCOMPARE(w->txtDatumBis->value(), bis);
    }

    // While the journal shows its whole period the buttons name the current month and year, never
    // "Monat:" and "0".
    void ganzerZeitraum()
    {
        g().JournalJahr = 0;
        g().JournalMonat = 0;
        VorgaengeRe *w = fenster();
        QCOMPARE(w->cmdMonat->text(), QStringLiteral("Juni"));
        QCOMPARE(w->cmdJahr->text(), QStringLiteral("2024"));
        QTest::mouseClick(w->cmdJahr, Qt::LeftButton);
        QCOMPARE(w->txtDatumVon->value(), QStringLiteral("20240101"));
        QCOMPARE(w->txtDatumBis->value(), QStringLiteral("20241231"));
    }

    // "Alle" of the year and of every weighing; the list buttons select everything again; the
    // last ticked tare mode cannot be unticked.
    void knoepfe()
    {
        a->wiegung(a->adressen[0], a->mais, "100", "30", 1, QStringLiteral("20240105"));
        a->wiegung(a->adressen[1], a->mais, "100", "30", 1, QStringLiteral("20220105"));
        VorgaengeRe *w = fenster();
        QCOMPARE(w->lstKunde->count(), 0);
        QTest::mouseClick(w->cmdJahr, Qt::LeftButton);
        QCOMPARE(w->txtDatumVon->value(), QStringLiteral("20240101"));
        QCOMPARE(w->lstKunde->count(), 1);
        QTest::mouseClick(w->cmdAlle, Qt::LeftButton);
        QCOMPARE(w->txtDatumVon->value(), QStringLiteral("20220105"));
        QCOMPARE(w->txtDatumBis->value(), QStringLiteral("20240603"));
        QCOMPARE(w->lstKunde->count(), 2);
        w->lstKunde->clearSelection();
        w->lstKunde->item(1)->setSelected(true);
        QTest::mouseClick(w->cmdKunde, Qt::LeftButton);
        QCOMPARE(w->lstKunde->selectedItems().size(), 2);
        w->chkart[2]->click();
        QVERIFY(!w->chkart[2]->isChecked());
        w->chkart[1]->click();
        QVERIFY(w->chkart[1]->isChecked());
    }

    // With Enter as Tab, Enter walks the chain (from the upper dry-matter bound to the ticked
    // direction); Escape closes the window either way.
    void tasten()
    {
        a->wiegung(a->adressen[0], a->mais, "100", "30");
        g().EnterAlsTab = 1;
        VorgaengeRe *w = fenster();
        w->activateWindow();
        w->chkEin->setChecked(false);
        w->txtTMBis->setFocus();
        QTest::keyClick(w->txtTMBis, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->chkAus));
        QTest::keyClick(w->chkAus, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->lstArtikel));
        QTest::keyClick(w->lstFahrer, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->cboLLFilter));
        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!WindowFactory::find(Re));
        g().EnterAlsTab = 0;
    }

    // The run from the button: one document per address numbered from the field, a taken number
    // and a failing document each refused with their message, the next number proposed afterwards.
    void verbuchen()
    {
        for (qint64 adr : a->adressen)
            a->wiegung(adr, a->mais, "100", "30");
        a->exec("insert into \"Vorgänge\" (Art, nummer, Datum1, Aktiv) values (7, 11, '20240101', 1)");
        VorgaengeRe *w = fenster();
        QCOMPARE(w->lstKunde->count(), 3);
        w->txtbelegnummer->setValue(c("10"));
        // The last address ("9" after "10" and "11") names a state that does not exist.
        a->exec("update Kunden set Staat = 999 where Lnummer = ?", {a->adressen[0]});
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, text("vorgänge1", "Allgemein", "speichern", "vorhanden1"));
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, text("VorgängeRe", "Allgemein", "speichern", "fehler"));
        QTest::mouseClick(w->cmdVerbuchen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(
            a->wert(
                 "select group_concat(n) from (select cast(nummer as integer) as n from \"Vorgänge\" where Art = 7 and "
                 "Kunde in (select Lnummer from Kunden where Namenszeile like 'Bauer%') order by nummer)")
                .toString(),
            QStringLiteral("10"));
        QCOMPARE(w->txtbelegnummer->value().value_or(Currency()), c("58"));
    }

    // No address selected, and a reader of the kind: nothing is written.
    void nichts()
    {
        a->wiegung(a->adressen[0], a->mais, "100", "30");
        VorgaengeRe *w = fenster();
        const int vorher = belege();
        w->lstKunde->clearSelection();
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, text("ll", "Allgemein", "GlobalerFilter", "fehler"));
        QTest::mouseClick(w->cmdVerbuchen, Qt::LeftButton);
        QCOMPARE(belege(), vorher);

        QTest::mouseClick(w->cmdKunde, Qt::LeftButton);
        const QString rechte(23, u'1');
        a->exec("insert into Kunden (aktiv, Namenszeile) values (1, 'Benutzer')");
        g().BenutzerNr = a->wert("select max(lnummer) from Kunden").toLongLong();
        g().Rechte = Rights(rechte, true);
        a->exec("insert into System (Kunde, Benutzername, Anmerkung) values (?, 'probe', ?)", {g().BenutzerNr, rechte});
        QTest::mouseClick(w->cmdVerbuchen, Qt::LeftButton);
        QCOMPARE(belege(), vorher);
    }

    // The weighing list to PDF in the export folder, to the preview, and the paper print with no
    // printer installed; a failing filter prints nothing.
    void liste()
    {
        a->exec("update Betrieb1 set Betriebname = 'Hof Sonnleiten'");
        a->wiegung(a->adressen[0], a->mais, "12345", "31");
        a->wiegung(a->adressen[1], a->mais, "100", "30");
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), a->env.tempPath("drucker")));
        VorgaengeRe *w = fenster();
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Vorgänge_Wiegungen_Liste"));
        w->druck->cboLL_Click(5);
        const QString datei = QStringLiteral("Vorgänge_Wiegungen_Liste_03.06.2024.PDF");
        QCOMPARE(QDir(exportordner()).entryList(QDir::Files), QStringList{datei});
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QDir(exportordner()).filePath(datei), QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString inhalt = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        QVERIFY2(inhalt.contains(QStringLiteral("Hof Sonnleiten")) && inhalt.contains(QStringLiteral("Bauer 9")) &&
                     inhalt.contains(QStringLiteral("12.345")) && inhalt.contains(QStringLiteral("Bauer 10")),
                 qPrintable(inhalt));

        w->druck->cboLL_Click(0);
        QCOMPARE(dialoge->previews.size(), 1);

        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, text("Allgemein", "Drucker", "", "NichtVorhanden"));
        w->druck->cboLL_Click(1);

        w->chkEin->setChecked(false);
        w->chkAus->setChecked(false);
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, text("ll", "Allgemein", "GlobalerFilter", "fehler"));
        w->druck->cboLL_Click(5);
        QCOMPARE(QDir(exportordner()).entryList(QDir::Files).size(), 1);
        QCOMPARE(dialoge->previews.size(), 1);
    }
};

QTEST_MAIN(tst_vorgaengere)
#include "tst_vorgaengere.moc"
