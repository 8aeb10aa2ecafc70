// A short working day in each program type, by keys alone in the started program: the journal by
// the menu's letters, a kind chosen in its tree by typing, a new offer of two rows typed along
// Enter and stored by its letter, the offer converted into a delivery note through the journal's
// command and the dialog's letters, the note stored and exported to PDF, an evaluation opened from
// the menu, Escape out of everything, and no message on the way.
#include "report/reporttest.h"
#include "programmvorlage.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "documents/vorgaenge.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/printercatalog.h"
#include "shell/mdi0.h"
#include "shell/start.h"
#include "support/testenvironment.h"
#include "ui/accesskeys.h"
#include "ui/filtergrid.h"
#include "ui/recordeditor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QLineEdit>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace {

QString wo(QWidget *f)
{
    QStringList kette;
    for (QWidget *p = f; p; p = p->parentWidget())
        kette << QStringLiteral("%1(%2)").arg(p->metaObject()->className(), p->objectName());
    return kette.join(u'<');
}

// The rows of a query on the open plant, their values joined by "|".
QStringList zeilen(const QString &sql)
{
    QSqlQuery q(PlantDb::plantDatabase());
    QStringList out;
    if (const DbError e = Db::query(q, sql))
        return {e.text};
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i).toString();
        out << r.join(u'|');
    }
    return out;
}

QWidget *fokus()
{
    QCoreApplication::processEvents();
    QWidget *f = QApplication::focusWidget();
    return f;
}

// Alt and the letter the caption underlines, sent to the focus widget.
void alt(const QString &beschriftung)
{
    const QChar l = AccessKeys::letter(beschriftung);
    QVERIFY2(!l.isNull(), qPrintable(beschriftung));
    QTest::keyClick(fokus(), l.toLatin1(), Qt::AltModifier);
}

QString pdfText(const QString &datei)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), datei, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The started program on a new plant of the type's template with two customers (Lindenau,
// Schwarz), two priced articles and the rows `sql` adds, the journal opened by Alt+E and V with
// the focus in it. Ends the program when it goes.
struct Programm
{
    TestEnvironment env;
    MDI0 *mdi = nullptr;
    QWidget *journal = nullptr;
    QTreeWidget *baum = nullptr;

    // The type set after the environment, which starts from fresh globals.
    explicit Programm(const QString &typ)
    {
        g().Programmtyp = typ;
        g().ProgramTitle = QStringLiteral("Ferovia-") + typ;
    }
    ~Programm() { Start::zuruecksetzen(); }

    // The plant made from the type's template with the rows `sql` adds, the program started on it.
    void starten(const QStringList &sql, const std::function<void()> &vorDemStart = {})
    {
        const QString hof = programmvorlageAnlegen(env.programDir());
        QVERIFY(!hof.isEmpty());
        {
            const QString c = QStringLiteral("arbeitstag");
            QVERIFY(!Db::openExisting(hof, c));
            const QSqlDatabase db = Db::connection(c);
            for (const QString &q : sql)
                QVERIFY2(!Db::exec(db, q), qPrintable(q));
            Db::close(c);
        }
        if (vorDemStart)
            vorDemStart();
        Start::hooksInstallieren();
        QVERIFY(Start::Main());
        mdi = Start::hauptfenster();
        QVERIFY(mdi);
        QVERIFY(QTest::qWaitForWindowActive(mdi));
    }

    // Two customers (Lindenau, Schwarz) and a priced article; invoices move the stock. Then the
    // journal by Alt+E and V, the focus in it.
    void tagBeginnen(const QStringList &sql = {})
    {
        starten(QStringList{
                    "insert into Kunden (\"kürzel\", Name, Namenszeile, Ort, aktiv, ZuordnungKunde) values "
                    "('LI', 'Lindenau', 'Lindenau Hof', 'Dorf', 1, 1), ('SW', 'Schwarz', 'Schwarz Agrar', 'Feld', 1, 1)",
                    "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
                    "lagerstelle, gebinde1, Verrechnungeinheit, kommapreis, kommamenge) select 'ZE', 'Zeolith', 1, "
                    "'d', (select min(lnummer) from Artikelgruppen), (select min(lnummer) from Einheiten), "
                    "(select min(lnummer) from Lagerstellen), 1, 1, 2, 2",
                    "insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) select a.lnummer, "
                    "(select min(lnummer) from Preislisten where aktiv <> 0), 125000, 0, 0, 0 from Artikel a "
                    "where a.\"kürzel\" = 'ZE'",
                    "update Einstellungen set LagerbewegungVerkaufRechnung = 1, LagerbewegungVerkaufLieferschein = 0"} +
                sql);
        if (QTest::currentTestFailed())
            return;
        journalOeffnen();
    }

    // The journal by Alt+E and V, the focus in it.
    void journalOeffnen()
    {
        QTest::keyClick(fokus() ? fokus() : mdi, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_V);
        QVERIFY(QTest::qWaitFor([&] { return (journal = WindowFactory::find(WindowName::Journal)); }));
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
        QTest::qWait(50);
        QApplication::setActiveWindow(mdi);
        baum = journal->findChild<QTreeWidget *>(QStringLiteral("tvvorgänge"));
        QVERIFY(baum);
    }

    // The tree by its label's letter, the kind by typing its name.
    void knoten(const QString &name)
    {
        for (QLabel *l : journal->findChildren<QLabel *>())
            if (l->buddy() == baum)
                alt(l->text());
        QCOMPARE(fokus(), baum);
        // Typed from the tree's top, after the pause that starts a new search.
        QTest::keyClick(baum, Qt::Key_Home);
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QString text = name;
        for (QTreeWidgetItemIterator it(baum); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == name)
                text = (*it)->text(0);
        QTest::keyClicks(baum, text);
        QVERIFY(baum->currentItem());
        QCOMPARE(baum->currentItem()->data(0, Qt::UserRole).toString(), name);
        QTest::qWait(100);
    }

    QWidget *editor() const { return WindowFactory::find(QStringLiteral("vorgänge1")); }
    bool imJournal() const { return fokus() && journal->isAncestorOf(fokus()); }
    bool imEditor() const { return editor() && editor()->isVisible() && fokus() && editor()->isAncestorOf(fokus()); }

    // A new document from the current node: Alt+N, Enter from field to field, each text of the
    // plan typed where its field comes, Alt+O at the end.
    void neu(const QList<std::pair<QString, QString>> &plan, const std::function<void()> &vorOk = {})
    {
        QTest::keyClick(fokus(), Qt::Key_N, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return imEditor(); }));
        QTest::qWait(200);
        qsizetype schritt = 0;
        QStringList weg;
        for (int i = 0; i < 40 && schritt < plan.size(); ++i) {
            QWidget *f = fokus();
            QVERIFY(f);
            QWidget *feld = f->objectName() == u"eingabe" ? f->parentWidget() : f;
            weg << feld->objectName();
            if (feld->objectName() == plan[schritt].first) {
                QTest::keyClicks(f, plan[schritt++].second);
                QTest::qWait(300);
            }
            if (schritt < plan.size())
                QTest::keyClick(fokus(), Qt::Key_Return);
        }
        QVERIFY2(schritt == plan.size(), qPrintable(weg.join(u',')));
        QCOMPARE(env.dialogs().texts(), QStringList());
        if (vorOk)
            vorOk();
        QTest::keyClick(fokus(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return imJournal(); }));
    }

    // The journal's convert command from the list beside "verrechnen", its first entry.
    QWidget *konvertierenOeffnen()
    {
        auto *knopf = journal->findChild<QPushButton *>(QStringLiteral("cmdRechnungDown"));
        [&] {
            QVERIFY(knopf && knopf->isVisible());
            for (int i = 0; i < 80 && fokus() != knopf; ++i)
                QTest::keyClick(fokus(), Qt::Key_Tab);
            QCOMPARE(fokus(), knopf);
            QTest::keyClick(knopf, Qt::Key_Space);
            QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
            QWidget *liste = QApplication::activePopupWidget();
            QWidget *eintraege = liste->focusWidget() ? liste->focusWidget() : liste;
            QTest::keyClick(eintraege, Qt::Key_Home);
            QTest::keyClick(eintraege, Qt::Key_Return);
        }();
        QWidget *dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                dialog = WindowFactory::find(QStringLiteral("VorgängeKonv"));
                return dialog && dialog->isVisible();
            }))
            return nullptr;
        QTest::qWait(50);
        QApplication::setActiveWindow(dialog->window());
        return dialog;
    }

    FilterGrid *liste() const
    {
        for (FilterGrid *g : journal->findChildren<FilterGrid *>())
            if (g->isVisible())
                return g;
        return nullptr;
    }
    qint64 aktuell() const
    {
        auto *j = qobject_cast<vorgaenge *>(journal);
        return j && !j->datvorgaenge->isEmpty() ? j->datvorgaenge->field(QStringLiteral("lnummer")).toLongLong() : 0;
    }
};

// Each case once in each program type.
void beideTypen()
{
    QTest::addColumn<QString>("typ");
    QTest::newRow("Biogas") << "Biogas";
    QTest::newRow("Warenwirtschaft") << "Warenwirtschaft";
}

} // namespace

class tst_arbeitstag : public QObject
{
    Q_OBJECT

private slots:
    void tag_data() { beideTypen(); }
    void tag()
    {
        QFETCH(QString, typ);
        Programm p(typ);
        TestEnvironment &env = p.env;
        p.starten({"insert into Kunden (\"kürzel\", Name, Namenszeile, Ort, aktiv, ZuordnungKunde) values "
                   "('HU', 'Huber', 'Huber Agrar', 'Dorf', 1, 1)",
                   "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
                   "lagerstelle, gebinde1, Verrechnungeinheit, kommapreis, kommamenge) select 'ZE', 'Zeolith', 1, 'd', "
                   "(select min(lnummer) from Artikelgruppen), (select min(lnummer) from Einheiten), "
                   "(select min(lnummer) from Lagerstellen), 1, 1, 2, 2",
                   "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
                   "lagerstelle, gebinde1, Verrechnungeinheit, kommapreis, kommamenge) select 'QS', 'Quarzsand', 1, 's', "
                   "(select min(lnummer) from Artikelgruppen), (select min(lnummer) from Einheiten), "
                   "(select min(lnummer) from Lagerstellen), 1, 1, 2, 2",
                   // Priced on the list a new document starts on and on the settings' list, which
                   // the address without a list of its own gives it.
                   "insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) select a.lnummer, "
                   "l.lnummer, case a.\"kürzel\" when 'ZE' then 125000 else 40000 end, 0, 0, 0 from Artikel a, "
                   "Preislisten l where a.\"kürzel\" in ('ZE', 'QS') and (l.lnummer = (select min(lnummer) from "
                   "Preislisten where aktiv <> 0) or l.lnummer = (select preisliste from Einstellungen))"},
                  [&] {
                      // PDF export without a printer.
                      Report::PrinterCatalog::install(std::make_unique<ReportTest::PdfPrinters>(
                          QStringList{}, QString(), env.tempPath(QStringLiteral("drucker"))));
                  });
        if (QTest::currentTestFailed())
            return;
        MDI0 *mdi = p.mdi;
        QCOMPARE(mdi->mnu()->actions().constFirst()->text(), QStringLiteral("&Eingabe"));

        // Alt+E opens "Eingabe", its letter V the journal.
        QTest::keyClick(fokus() ? fokus() : mdi, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(QApplication::activePopupWidget(), mdi->band(QStringLiteral("Menü_Eingabe")));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_V);
        QWidget *journal = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (journal = WindowFactory::find(WindowName::Journal)); }));
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
        // The offscreen platform leaves the closed menu the active window, where a window manager
        // gives the main window back its activation.
        QTest::qWait(50);
        QApplication::setActiveWindow(mdi);
        QVERIFY2(fokus() && journal->isAncestorOf(fokus()), qPrintable(wo(fokus())));

        // The tree's label takes its letter to it, and it is the first stop of the window's
        // Tab order: Tab from the last stop comes back to it before any filter cell. Typing a
        // kind's name picks its node, and the list follows.
        auto *baum = journal->findChild<QTreeWidget *>(QStringLiteral("tvvorgänge"));
        QVERIFY(baum);
        QLabel *baumname = nullptr;
        for (QLabel *l : journal->findChildren<QLabel *>())
            if (l->buddy() == baum)
                baumname = l;
        QVERIFY(baumname && baumname->isVisible());
        alt(baumname->text());
        QCOMPARE(fokus(), baum);
        QTest::keyClick(baum, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(fokus() != baum);
        QTest::keyClick(fokus(), Qt::Key_Tab);
        QCOMPARE(fokus(), baum);
        QTest::keyClicks(baum, QStringLiteral("Angebote"));
        QVERIFY(baum->currentItem());
        QCOMPARE(baum->currentItem()->text(0), QStringLiteral("Angebote"));
        QCOMPARE(env.dialogs().texts(), QStringList());

        // Alt+N makes a new offer; Enter walks its head into the rows, each look-up takes the
        // row its typed start leaves or its typed short code names (on the first Enter), a quantity typed replaces the field's value, and Alt+N on
        // the last price adds the second row. Alt+O stores the offer.
        QTest::keyClick(baum, Qt::Key_N, Qt::AltModifier);
        QTest::qWait(200);
        const QList<std::pair<QString, QString>> plan{{"cboKunde", "Hub"},    {"cboArtikel_0", "Zeo"},
                                                      {"txtmenge_0", "8"},    {"txtPreis_0", "+"},
                                                      {"cboArtikel_1", "QS"}, {"txtmenge_1", "150"},
                                                      {"txtPreis_1", "!"}};
        qsizetype schritt = 0;
        QStringList weg;
        for (int i = 0; i < 40 && schritt < plan.size(); ++i) {
            QWidget *f = fokus();
            QVERIFY(f);
            QWidget *feld = f->objectName() == u"eingabe" ? f->parentWidget() : f;
            weg << feld->objectName();
            if (feld->objectName() == plan[schritt].first) {
                const QString t = plan[schritt++].second;
                if (t == u"!")
                    break;
                if (t == u"+") {
                    // The new row's first field has the focus at once: keys typed right away
                    // reach it.
                    QTest::keyClick(f, Qt::Key_N, Qt::AltModifier);
                    QWidget *neu = QApplication::focusWidget();
                    QVERIFY2(neu && neu->parentWidget() && neu->parentWidget()->objectName() == u"cboArtikel_1",
                             qPrintable(wo(neu)));
                    continue;
                }
                QTest::keyClicks(f, t);
                QTest::qWait(300);
            }
            QTest::keyClick(fokus(), Qt::Key_Return);
        }
        QVERIFY2(schritt == plan.size(), qPrintable(weg.join(u',')));
        QCOMPARE(env.dialogs().texts(), QStringList());
        QTest::keyClick(fokus(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return fokus() && journal->isAncestorOf(fokus()); }));
        QCOMPARE(zeilen(QStringLiteral("select Art, nummer, Kundenname, Nettosumme from \"Vorgänge\"")),
                 QStringList{"1|1|Huber|7000000"});
        QCOMPARE(zeilen(QStringLiteral("select b.position, a.\"kürzel\", b.mengeist, b.preis, b.wert from Bewegungen b "
                                       "join Artikel a on a.lnummer = b.artikel order by b.position")),
                 (QStringList{"1|ZE|80000|125000|1000000", "2|QS|1500000|40000|6000000"}));
        QCOMPARE(env.dialogs().texts(), QStringList());

        // The journal's convert command from its list (the arrow beside "verrechnen", the first
        // entry); in the dialog the kind's frame by its letter, the kind by its first letter,
        // Enter for OK. The new delivery note opens in the editor, which stores it by its letter.
        const auto ausListe = [&](const char *pfeil, Qt::Key eintrag) {
            auto *knopf = journal->findChild<QPushButton *>(QString::fromLatin1(pfeil));
            QVERIFY(knopf && knopf->isVisible());
            for (int i = 0; i < 80 && fokus() != knopf; ++i)
                QTest::keyClick(fokus(), Qt::Key_Tab);
            QCOMPARE(fokus(), knopf);
            QTest::keyClick(knopf, Qt::Key_Space);
            QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
            QWidget *liste = QApplication::activePopupWidget();
            QWidget *eintraege = liste->focusWidget() ? liste->focusWidget() : liste;
            QTest::keyClick(eintraege, eintrag);
            QTest::keyClick(eintraege, Qt::Key_Return);
        };
        ausListe("cmdRechnungDown", Qt::Key_Home);
        QWidget *dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            dialog = WindowFactory::find(QStringLiteral("VorgängeKonv"));
            return dialog && dialog->isVisible();
        }));
        // The offscreen platform leaves the closed list the active window.
        QTest::qWait(50);
        QApplication::setActiveWindow(dialog->window());
        QVERIFY2(fokus() && dialog->isAncestorOf(fokus()), qPrintable(wo(fokus()) + u' ' + wo(dialog)));
        auto *zielart = dialog->findChild<QComboBox *>(QStringLiteral("cboBelegeart"));
        auto *rahmen = dialog->findChild<QGroupBox *>(QStringLiteral("fraBelegsarten"));
        QVERIFY(zielart && rahmen);
        QTest::keyClick(fokus(), Qt::Key_Tab);
        alt(rahmen->title());
        QCOMPARE(fokus(), zielart);
        QTest::keyClick(zielart, Qt::Key_L);
        QCOMPARE(zielart->currentText(), QStringLiteral("Lieferschein"));
        QTest::keyClick(zielart, Qt::Key_Return);
        QWidget *editor = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            editor = WindowFactory::find(QStringLiteral("vorgänge1"));
            return !WindowFactory::find(QStringLiteral("VorgängeKonv")) && editor && editor->isVisible() && fokus() &&
                   editor->isAncestorOf(fokus());
        }));
        QCOMPARE(env.dialogs().texts(), QStringList());
        auto *ok = editor->findChild<QPushButton *>(QStringLiteral("cmdok"));
        QVERIFY(ok);
        alt(ok->text());
        QVERIFY(QTest::qWaitFor([&] { return fokus() && journal->isAncestorOf(fokus()); }));
        QCOMPARE(env.dialogs().texts(), QStringList());
        // The note's head holds its rows' totals, and the goods left the stock once.
        QCOMPARE(zeilen(QStringLiteral("select v.nummer, v.Kundenname, v.Nettosumme, (select sum(b.wert) from "
                                       "Bewegungen b where b.Vorgang = v.lnummer), (select count(*) from Bewegungen b "
                                       "where b.Vorgang = v.lnummer) from \"Vorgänge\" v where v.Art = 4")),
                 QStringList{"1|Huber|7000000|7000000|2"});
        QCOMPARE(
            zeilen(QStringLiteral("select a.\"kürzel\", count(*), sum(b.mengeist) from Bewegungen b join Artikel a "
                                  "on a.lnummer = b.artikel where b.Lagerbewegung = 1 group by a.\"kürzel\" "
                                  "order by a.\"kürzel\"")),
            (QStringList{"QS|1|1500000", "ZE|1|80000"}));

        // The note to PDF from the journal: the print command's list by its arrow, its last
        // entry "Pdf" by End and Enter; the file shows the note, and the user is told its name
        // and folder.
        env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Datei \"Vorgang_1_"));
        ausListe("cmdLLDown", Qt::Key_End);
        const QDir exporte(File::inProgramFolder(File::Exporte));
        QVERIFY(QTest::qWaitFor([&] { return !exporte.entryList(QDir::Files).isEmpty(); }, 20000));
        const QStringList pdf = exporte.entryList(QDir::Files);
        QCOMPARE(pdf.size(), 1);
        QVERIFY2(pdf.first().startsWith(u"Vorgang_1_") && pdf.first().endsWith(u".PDF"), qPrintable(pdf.first()));
        const QString text = pdfText(exporte.filePath(pdf.first()));
        for (const char *wort : {"Lieferschein 1", "Huber", "Zeolith", "Quarzsand"})
            QVERIFY2(text.contains(QString::fromUtf8(wort)), qPrintable(wort + (": " + text)));
        QCOMPARE(env.dialogs().texts(),
                 QStringList{QStringLiteral("Die Datei \"%1\" wurde im Ordner \"%2\" gespeichert.")
                                 .arg(pdf.first(), QDir::toNativeSeparators(exporte.absolutePath()))});
        env.dialogs().clear();

        // An evaluation from the menu by Alt: it opens with the focus in it.
        const int fenster = mdi->findChild<QMdiArea *>()->subWindowList().size();
        QAction *auswertung = nullptr;
        for (QAction *a : mdi->mnu()->actions())
            if (AccessKeys::plain(a->text()) == u"Auswertung")
                auswertung = a;
        QVERIFY(auswertung);
        alt(auswertung->text());
        QCOMPARE(QApplication::activePopupWidget(), auswertung->menu());
        QAction *bestand = nullptr;
        for (QAction *a : auswertung->menu()->actions())
            if (AccessKeys::plain(a->text()) == u"Lagerbestand")
                bestand = a;
        QVERIFY(bestand);
        QTest::keyClick(auswertung->menu(), AccessKeys::letter(bestand->text()).toLatin1());
        QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
        QTest::qWait(50);
        QApplication::setActiveWindow(mdi);
        QVERIFY2(QTest::qWaitFor([&] {
                     QMdiSubWindow *neu = mdi->findChild<QMdiArea *>()->activeSubWindow();
                     return neu && neu->widget() != journal && fokus() && neu->isAncestorOf(fokus());
                 }),
                 qPrintable(wo(fokus()) + u' ' + QString::number(fenster)));

        // Escape closes one window after the other and stores nothing.
        const QStringList gespeichert =
            zeilen(
                QStringLiteral("select lnummer, Art, nummer, Nettosumme, verarbeitet from \"Vorgänge\" order by 1")) +
            zeilen(QStringLiteral("select lnummer, Vorgang, mengeist, wert from Bewegungen order by 1"));
        for (int i = 0; i < 5 && !mdi->findChild<QMdiArea *>()->subWindowList().isEmpty(); ++i) {
            QTest::keyClick(fokus() ? fokus() : mdi, Qt::Key_Escape);
            QTest::qWait(50);
        }
        QCOMPARE(mdi->findChild<QMdiArea *>()->subWindowList(), QList<QMdiSubWindow *>());
        QVERIFY(!WindowFactory::find(WindowName::Journal));
        QCOMPARE(zeilen(QStringLiteral(
                     "select lnummer, Art, nummer, Nettosumme, verarbeitet from \"Vorgänge\" order by 1")) +
                     zeilen(QStringLiteral("select lnummer, Vorgang, mengeist, wert from Bewegungen order by 1")),
                 gespeichert);
        QCOMPARE(env.dialogs().texts(), QStringList());
    }

    // Two customers' delivery notes; a click on the first and Ctrl+End leave it selected and the
    // other current: the conversion refuses to combine them and writes nothing. A click on the
    // first alone makes it an invoice: the editor shows it
    // under its caption, the journal stands on it, and order → delivery note then shows the new
    // note, not the row the list stood on before.
    void auswahlKonvertieren_data() { beideTypen(); }
    void auswahlKonvertieren()
    {
        QFETCH(QString, typ);
        Programm p(typ);
        p.tagBeginnen();
        if (QTest::currentTestFailed())
            return;
        p.knoten(QStringLiteral("Lieferscheine"));
        for (const char *kunde : {"LI", "SW"})
            p.neu({{"cboKunde", QString::fromLatin1(kunde)}, {"cboArtikel_0", "ZE"}, {"txtmenge_0", "4"}});
        QCOMPARE(zeilen(QStringLiteral("select nummer, Kundenname from \"Vorgänge\" where Art = 4 order by 1")),
                 (QStringList{"1|Lindenau", "2|Schwarz"}));
        FilterGrid *liste = p.liste();
        QVERIFY(liste);
        const QModelIndex erste = liste->model()->index(0, liste->spalte(QStringLiteral("Nummer")));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(erste).center());
        const qint64 lindenau = p.aktuell();
        QTest::keyClick(liste, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(p.aktuell() != lindenau);
        const QStringList vorher = zeilen(QStringLiteral("select lnummer, Art, Aktiv from \"Vorgänge\" order by 1"));
        QWidget *dialog = p.konvertierenOeffnen();
        QVERIFY(dialog);
        p.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("verschiedener Adressen"));
        QTest::keyClick(fokus(), Qt::Key_Return);
        QCOMPARE(p.env.dialogs().pending(), 0);
        for (const char *name : {"„Schwarz“", "„Lindenau“"})
            QVERIFY(p.env.dialogs().texts().constLast().contains(QString::fromUtf8(name)));
        QCOMPARE(zeilen(QStringLiteral("select lnummer, Art, Aktiv from \"Vorgänge\" order by 1")), vorher);
        QTest::keyClick(fokus(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([] { return !WindowFactory::find(QStringLiteral("VorgängeKonv")); }));
        QApplication::setActiveWindow(p.mdi);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(erste).center());
        QCOMPARE(p.aktuell(), lindenau);
        p.env.dialogs().clear();

        QVERIFY(p.konvertierenOeffnen());
        QTest::keyClick(fokus(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !WindowFactory::find(QStringLiteral("VorgängeKonv")) && p.imEditor(); }));
        QCOMPARE(p.env.dialogs().texts(), QStringList());
        const qint64 rechnung = zeilen(QStringLiteral("select max(lnummer) from \"Vorgänge\" where Art = 7")).value(0).toLongLong();
        QCOMPARE(zeilen(QStringLiteral("select Kundenname, (select count(*) from Bewegungen b where b.Vorgang = v.lnummer) "
                                       "from \"Vorgänge\" v where lnummer = %1").arg(rechnung)),
                 QStringList{"Lindenau|1"});
        QCOMPARE(p.editor()->windowTitle(), QStringLiteral("Rechnung fertigstellen"));
        QCOMPARE(qobject_cast<RecordEditor *>(p.editor())->schluessel(), rechnung);
        QCOMPARE(p.aktuell(), rechnung);
        QCOMPARE(p.liste()->selectedKeys(), QList<qint64>{rechnung});
        QTest::keyClick(fokus(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return p.imJournal(); }));
        QCOMPARE(p.env.dialogs().texts(), QStringList());

        // An order of Schwarz made a delivery note in the reused editor: the journal and the editor
        // are on the new note.
        p.knoten(QStringLiteral("Bestellungen"));
        p.neu({{"cboKunde", "SW"}, {"cboArtikel_0", "ZE"}, {"txtmenge_0", "2"}});
        QVERIFY(p.konvertierenOeffnen());
        QTest::keyClick(fokus(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !WindowFactory::find(QStringLiteral("VorgängeKonv")) && p.imEditor(); }));
        const qint64 lieferschein = zeilen(QStringLiteral("select max(lnummer) from \"Vorgänge\" where Art = 4")).value(0).toLongLong();
        QCOMPARE(zeilen(QStringLiteral("select nummer, Kundenname from \"Vorgänge\" where lnummer = %1").arg(lieferschein)),
                 QStringList{"3|Schwarz"});
        QCOMPARE(p.editor()->windowTitle(), QStringLiteral("Lieferschein fertigstellen"));
        QCOMPARE(qobject_cast<RecordEditor *>(p.editor())->schluessel(), lieferschein);
        QCOMPARE(g().JournalKnoten, QStringLiteral("Lieferscheine"));
        QCOMPARE(p.aktuell(), lieferschein);
        QCOMPARE(p.liste()->selectedKeys(), QList<qint64>{lieferschein});
        QTest::keyClick(fokus(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return p.imJournal(); }));
        QCOMPARE(p.env.dialogs().texts(), QStringList());
    }

    // The reused editor after OK, Abbrechen and Escape: still loaded, out of sight, so the work
    // area shows nothing of a record the journal has moved on from; the journal's next command
    // shows it again on that command's record under its caption. OK over an order the conversion
    // changed meanwhile cannot be pressed, and the new note opened again saves without a word.
    void wiederverwendet_data() { beideTypen(); }
    void wiederverwendet()
    {
        QFETCH(QString, typ);
        Programm p(typ);
        p.tagBeginnen();
        if (QTest::currentTestFailed())
            return;
        QMdiArea *flaeche = p.mdi->findChild<QMdiArea *>();
        const auto gezeigt = [&] {
            QStringList namen;
            for (QMdiSubWindow *s : flaeche->subWindowList())
                if (s->isVisible() && s->widget())
                    namen << s->widget()->objectName();
            namen.sort();
            return namen;
        };
        const QStringList nurJournal{p.journal->objectName()};
        p.knoten(QStringLiteral("Bestellungen"));
        // Enter on to the price and twice after it goes along the chain and stores nothing.
        p.neu({{"cboKunde", "LI"}, {"cboArtikel_0", "ZE"}, {"txtmenge_0", "3"}}, [&] {
            QTest::keyClick(fokus(), Qt::Key_Return);
            QWidget *f = fokus();
            QVERIFY(f);
            QCOMPARE((f->objectName() == u"eingabe" ? f->parentWidget() : f)->objectName(), QStringLiteral("txtPreis_0"));
            for (int i = 0; i < 2; ++i) {
                QTest::keyClick(fokus(), Qt::Key_Return);
                QTest::qWait(100);
            }
            QVERIFY(p.imEditor());
            QCOMPARE(zeilen(QStringLiteral("select count(*) from \"Vorgänge\"")), QStringList{"0"});
        });
        QVERIFY(p.editor());
        QCOMPARE(gezeigt(), nurJournal);
        const qint64 bestellung = p.aktuell();

        // The order again by the journal's change command; Escape leaves it.
        auto *j = qobject_cast<vorgaenge *>(p.journal);
        QVERIFY(j);
        // "&Ändern": Alt and Ä.
        QCOMPARE(AccessKeys::letter(j->cmdaendern->text()), QChar(u'ä'));
        const auto aendern = [] { QTest::keyClick(fokus(), Qt::Key_Adiaeresis, Qt::AltModifier); };
        aendern();
        QVERIFY(QTest::qWaitFor([&] { return p.imEditor(); }));
        QCOMPARE(p.editor()->windowTitle(), QStringLiteral("Bestellung ändern"));
        QTest::keyClick(fokus(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return p.imJournal(); }));
        QCOMPARE(gezeigt(), nurJournal);

        // The order made a delivery note: the editor shows the note; Abbrechen by its letter.
        QVERIFY(p.konvertierenOeffnen());
        QTest::keyClick(fokus(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !WindowFactory::find(QStringLiteral("VorgängeKonv")) && p.imEditor(); }));
        QCOMPARE(p.editor()->windowTitle(), QStringLiteral("Lieferschein fertigstellen"));
        auto *abbrechen = p.editor()->findChild<QPushButton *>(QStringLiteral("cmdabbrechen"));
        QVERIFY(abbrechen);
        alt(abbrechen->text());
        QVERIFY(QTest::qWaitFor([&] { return p.imJournal(); }));
        QCOMPARE(gezeigt(), nurJournal);
        QCOMPARE(p.env.dialogs().texts(), QStringList());

        // The note opened again by the change command: the editor shows it under its caption,
        // and OK stores it without a word of another workstation.
        const qint64 lieferschein = p.aktuell();
        QVERIFY(lieferschein != bestellung);
        QCOMPARE(zeilen(QStringLiteral("select Art from \"Vorgänge\" where lnummer = %1").arg(lieferschein)),
                 QStringList{"4"});
        aendern();
        QVERIFY(QTest::qWaitFor([&] { return p.imEditor(); }));
        QCOMPARE(qobject_cast<RecordEditor *>(p.editor())->schluessel(), lieferschein);
        QCOMPARE(p.editor()->windowTitle(), QStringLiteral("Lieferschein ändern"));
        QTest::keyClick(fokus(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return p.imJournal(); }));
        QCOMPARE(gezeigt(), nurJournal);
        QCOMPARE(p.env.dialogs().texts(), QStringList());
    }

    // A delivery note of 150 invoiced 100 by each combination of the dialog's two boxes, the boxes
    // ticked by their letters: the invoice holds 100, and what was not invoiced is still open on
    // the note when its quantities were taken off; without that the note keeps all of them.
    void teilweise_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<bool>("verarbeitet");
        QTest::addColumn<bool>("abziehen");
        for (const char *t : {"Biogas", "Warenwirtschaft"})
            for (const bool v : {false, true})
                for (const bool a : {false, true})
                    QTest::addRow("%s, %s, %s", t, v ? "processed" : "kept open", a ? "subtracted" : "whole")
                        << QString::fromLatin1(t) << v << a;
    }
    void teilweise()
    {
        QFETCH(QString, typ);
        QFETCH(bool, verarbeitet);
        QFETCH(bool, abziehen);
        Programm p(typ);
        p.tagBeginnen();
        if (QTest::currentTestFailed())
            return;
        p.knoten(QStringLiteral("Lieferscheine"));
        p.neu({{"cboKunde", "LI"}, {"cboArtikel_0", "ZE"}, {"txtmenge_0", "150"}});
        QWidget *dialog = p.konvertierenOeffnen();
        QVERIFY(dialog);
        auto *chkVerarbeitet = dialog->findChild<QAbstractButton *>(QStringLiteral("chkVerarbeitet"));
        auto *chkabziehen = dialog->findChild<QAbstractButton *>(QStringLiteral("chkabziehen"));
        QVERIFY(chkVerarbeitet && chkabziehen);
        if (chkVerarbeitet->isChecked() != verarbeitet)
            alt(chkVerarbeitet->text());
        if (chkabziehen->isChecked() != abziehen)
            alt(chkabziehen->text());
        QCOMPARE(chkVerarbeitet->isChecked(), verarbeitet);
        QCOMPARE(chkabziehen->isChecked(), abziehen);
        QTest::keyClick(fokus(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !WindowFactory::find(QStringLiteral("VorgängeKonv")) && p.imEditor(); }));
        auto *menge = p.editor()->findChild<QWidget *>(QStringLiteral("txtmenge_0"));
        QVERIFY(menge);
        QTest::mouseClick(menge, Qt::LeftButton);
        QWidget *f = fokus();
        QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f, QStringLiteral("100"));
        QTest::keyClick(f, Qt::Key_Tab);
        QTest::keyClick(fokus(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return p.imJournal(); }));
        QCOMPARE(p.env.dialogs().texts(), QStringList());
        QCOMPARE(zeilen(QStringLiteral("select v.Art, v.Aktiv, b.mengeist from \"Vorgänge\" v join Bewegungen b on "
                                       "b.Vorgang = v.lnummer order by v.lnummer")),
                 (QStringList{QStringLiteral("4|%1|%2").arg(verarbeitet && !abziehen ? 0 : 1).arg(abziehen ? 500000 : 1500000),
                              QStringLiteral("7|1|1000000")}));
        // The 150 left the stock once: by the note, or by what the invoice took off it and the rest.
        QCOMPARE(zeilen(QStringLiteral("select cast(total(mengeist) as integer) from Bewegungen where Lagerbewegung = 1")),
                 QStringList{"1500000"});
    }

    // The reused editor after an offer, a delivery note of another price list in gross prices and
    // an invoice converted from it: a cash and a credit invoice typed in it are of the kind their
    // node (or option) says, move the stock once and take the price list and net or gross of
    // the session's first document, as the address has no list of its own.
    void kasseUndZiel_data() { beideTypen(); }
    void kasseUndZiel()
    {
        QFETCH(QString, typ);
        Programm p(typ);
        p.tagBeginnen({"insert into Preislisten (Nummer, Bezeichnung, aktiv, netto) values (9, 'Brutto', 1, 0)",
                   "update Kunden set preisliste = (select lnummer from Preislisten where Nummer = 9) "
                   "where \"kürzel\" = 'SW'",
                   "insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) select lnummer, "
                   "(select lnummer from Preislisten where Nummer = 9), 150000, 0, 0, 0 from Artikel "
                   "where \"kürzel\" = 'ZE'"});
        if (QTest::currentTestFailed())
            return;
        p.knoten(QStringLiteral("Angebote"));
        p.neu({{"cboKunde", "LI"}, {"cboArtikel_0", "ZE"}, {"txtmenge_0", "8"}});
        const QStringList erster = zeilen(QStringLiteral("select preisliste, netto from \"Vorgänge\" where Art = 1"));
        p.knoten(QStringLiteral("Lieferscheine"));
        p.neu({{"cboKunde", "SW"}, {"cboArtikel_0", "ZE"}, {"txtmenge_0", "5"}});
        QVERIFY(zeilen(QStringLiteral("select preisliste, netto from \"Vorgänge\" where Art = 4")) != erster);
        QVERIFY(p.konvertierenOeffnen());
        QTest::keyClick(fokus(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !WindowFactory::find(QStringLiteral("VorgängeKonv")) && p.imEditor(); }));
        QCOMPARE(p.editor()->windowTitle(), QStringLiteral("Rechnung fertigstellen"));
        QTest::keyClick(fokus(), Qt::Key_O, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return p.imJournal(); }));
        QCOMPARE(p.env.dialogs().texts(), QStringList());

        const bool handel = typ == u"Warenwirtschaft";
        for (const bool bar : {true, false}) {
            p.knoten(handel ? (bar ? QStringLiteral("Barrechnungen") : QStringLiteral("Zielrechnungen"))
                            : QStringLiteral("Rechnungen"));
            p.neu({{"cboKunde", "LI"}, {"cboArtikel_0", "ZE"}, {"txtmenge_0", bar ? "20" : "10"}}, [&] {
                auto *option = p.editor()->findChild<QAbstractButton *>(bar ? QStringLiteral("optbar")
                                                                             : QStringLiteral("optziel"));
                auto *lager = p.editor()->findChild<QAbstractButton *>(QStringLiteral("chkRe"));
                QVERIFY(option && lager);
                QVERIFY(lager->isChecked() && lager->isEnabled());
                if (handel)
                    QVERIFY(option->isChecked());
                else if (!option->isChecked())
                    QTest::mouseClick(option, Qt::LeftButton);
                QVERIFY(option->isChecked());
            });
            QCOMPARE(p.env.dialogs().texts(), QStringList());
            const QString neu = zeilen(QStringLiteral("select max(lnummer) from \"Vorgänge\"")).value(0);
            QCOMPARE(zeilen(QStringLiteral("select Art, Lagerbewegung from \"Vorgänge\" where lnummer = %1").arg(neu)),
                     QStringList{bar ? "8|1" : "7|1"});
            QCOMPARE(zeilen(QStringLiteral("select preisliste, netto from \"Vorgänge\" where lnummer = %1").arg(neu)),
                     erster);
        }
        // 5 by the note (its invoice took nothing off it), 20 and 10 by the two invoices.
        QCOMPARE(zeilen(QStringLiteral("select cast(total(mengeist) as integer) from Bewegungen where Lagerbewegung = 1")),
                 QStringList{"350000"});
    }

    // A long list of invoices: after Ctrl+End and after Ctrl+Home the pinned columns, the row
    // heads and the other columns show the same rows, the current one among them.
    void langeListe_data() { beideTypen(); }
    void langeListe()
    {
        QFETCH(QString, typ);
        Programm p(typ);
        p.tagBeginnen({"with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) insert into "
                   "\"Vorgänge\" (Art, nummer, Datum1, Datum2, Kunde, Kundenname, Aktiv, Nettosumme, Bruttosumme) "
                   "select 7, i, strftime('%Y%m%d', 'now', 'localtime'), '0', (select lnummer from Kunden where "
                   "\"kürzel\" = 'LI'), 'Kunde ' || i, 1, i * 10000, i * 10000 from n"});
        if (QTest::currentTestFailed())
            return;
        p.knoten(typ == u"Warenwirtschaft" ? QStringLiteral("Zielrechnungen") : QStringLiteral("Rechnungen"));
        FilterGrid *liste = p.liste();
        QVERIFY(liste);
        auto *fest = liste->findChild<QTableView *>(QStringLiteral("festeSpalten"));
        QVERIFY(fest && fest->isVisible());
        const int name = liste->spalte(QStringLiteral("Kundenname"));
        const int nummer = liste->spalte(QStringLiteral("Nummer"));
        QVERIFY(name >= 0 && nummer >= 0);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualRect(liste->model()->index(0, name)).center());
        for (const Qt::Key taste : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
            QTest::keyClick(liste, taste, Qt::ControlModifier);
            QTest::qWait(50);
            QCOMPARE(liste->currentIndex().row(), taste == Qt::Key_End ? 399 : 0);
            int gesehen = 0;
            for (int y = 2; y < liste->viewport()->height(); y += liste->verticalHeader()->defaultSectionSize()) {
                const int zeile = liste->rowAt(y);
                if (zeile < 0)
                    break;
                QCOMPARE(fest->rowAt(y), zeile);
                QCOMPARE(liste->verticalHeader()->logicalIndexAt(y), zeile);
                // The customer's name carries the invoice's number.
                QCOMPARE(liste->model()->index(zeile, name).data().toString(),
                         QStringLiteral("Kunde ") + liste->model()->index(zeile, nummer).data().toString().trimmed());
                ++gesehen;
            }
            QVERIFY(gesehen > 3);
            QVERIFY(fest->viewport()->rect().contains(fest->visualRect(liste->currentIndex()).center()));
        }
    }

    // A stock-taking typed along Enter, of an article in containers of 25: from the article over the
    // dry matter and the count to the quantity, where "500" is the quantity counted, not a price;
    // the voucher stored by its letter.
    void bestandMitEnter_data() { beideTypen(); }
    void bestandMitEnter()
    {
        QFETCH(QString, typ);
        Programm p(typ);
        p.starten({"insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
                    "lagerstelle, gebinde1, Inhalt1, Verrechnungeinheit, kommapreis, kommamenge) select 'ZE', "
                    "'Zeolith', 1, 'd', (select min(lnummer) from Artikelgruppen), (select min(lnummer) from "
                    "Einheiten), (select min(lnummer) from Lagerstellen), (select max(lnummer) from Gebinde), 250000, "
                    "1, 2, 2"});
        if (QTest::currentTestFailed())
            return;
        p.journalOeffnen();
        if (QTest::currentTestFailed())
            return;
        QTreeWidget *baum = p.baum;
        baum->setFocus(Qt::ShortcutFocusReason);
        for (const QChar c : QStringLiteral("Bestände")) {
            if (c.unicode() < 128)
                QTest::keyClick(baum, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, baum, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QVERIFY(baum->currentItem());
        QCOMPARE(baum->currentItem()->text(0), QStringLiteral("Bestände"));
        QTest::keyClick(baum, Qt::Key_N, Qt::AltModifier);
        QWidget *beleg = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            beleg = WindowFactory::find(QStringLiteral("bestand"));
            return beleg && beleg->isVisible() && fokus() && beleg->isAncestorOf(fokus());
        }));
        const auto feld = [] {
            QWidget *f = fokus();
            return f && f->objectName() == u"eingabe" ? f->parentWidget()->objectName() : f ? f->objectName() : QString();
        };
        // Enter through the head to the first row's article.
        QStringList weg;
        for (int i = 0; i < 10 && feld() != u"cboArtikel_0"; ++i) {
            weg << feld();
            QTest::keyClick(fokus(), Qt::Key_Return);
        }
        QVERIFY2(feld() == u"cboArtikel_0", qPrintable(weg.join(u',')));
        QTest::keyClicks(fokus(), QStringLiteral("Zeo"));
        QTest::qWait(300);
        QTest::keyClick(fokus(), Qt::Key_Return);
        QCOMPARE(feld(), QStringLiteral("txtTM_0"));
        // Shift+Tab from the dry matter goes back to the article, and Enter on from there.
        QTest::keyClick(fokus(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(feld(), QStringLiteral("cboArtikel_0"));
        QCOMPARE(p.env.dialogs().texts(), QStringList());
        const QStringList erwartet{"txtTM_0", "txtanzahl_0", "txtmenge_0"};
        for (const QString &naechstes : erwartet) {
            QTest::keyClick(fokus(), Qt::Key_Return);
            QCOMPARE(feld(), naechstes);
        }
        // Shift+Tab goes back along the row.
        QTest::keyClick(fokus(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(feld(), QStringLiteral("txtanzahl_0"));
        QTest::keyClick(fokus(), Qt::Key_Tab);
        QCOMPARE(feld(), QStringLiteral("txtmenge_0"));
        QTest::keyClicks(fokus(), QStringLiteral("500"));
        QTest::keyClick(fokus(), Qt::Key_Return);
        QCOMPARE(p.env.dialogs().texts(), QStringList());
        auto *ok = beleg->findChild<QPushButton *>(QStringLiteral("cmdok"));
        QVERIFY(ok);
        alt(ok->text());
        QVERIFY(QTest::qWaitFor([&] { return fokus() && p.journal->isAncestorOf(fokus()); }));
        QCOMPARE(p.env.dialogs().texts(), QStringList());
        QCOMPARE(zeilen(QStringLiteral("select a.\"kürzel\", b.mengeist, b.preis from Bewegungen b join Artikel a "
                                       "on a.lnummer = b.artikel where b.Belegeart = 20")),
                 QStringList{"ZE|5000000|0"});
        QCOMPARE(zeilen(QStringLiteral("select anzahl from Bewegungen where Belegeart = 20")), QStringList{"200000"});
    }
    // The journal's conversion after a record window opened from the menu and left by Escape,
    // nothing typed: each entry "Eingabe › neu …" closes the journal and opens it anew, and the
    // conversion works on the journal now on the screen.
    void konvertierenNachFenster_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("eintrag");
        // The field Escape is pressed in; none: where the window puts the focus.
        QTest::addColumn<QString>("feld");
        for (const char *e : {"neue Arbeitszeit", "neuer Bestand", "neue Messwerte", "neue Wartung", "neue Wiegung"})
            QTest::addRow("Biogas, %s", e) << "Biogas" << QString::fromUtf8(e) << QString();
        QTest::newRow("Biogas, neue Wiegung from its note") << "Biogas" << "neue Wiegung" << "txtanmerkung";
        QTest::newRow("Warenwirtschaft, neuer Bestand") << "Warenwirtschaft" << "neuer Bestand" << QString();
    }
    void konvertierenNachFenster()
    {
        QFETCH(QString, typ);
        QFETCH(QString, eintrag);
        QFETCH(QString, feld);
        Programm p(typ);
        p.tagBeginnen({"insert into \"Vorgänge\" (Art, nummer, Datum1, Datum2, Kunde, Kundenname, Aktiv) select 1, 1, "
                       "'20260105', '20260105', lnummer, Name, 1 from Kunden where \"kürzel\" = 'LI'",
                       "insert into Bewegungen (Vorgang, position, Belegeart, Richtung, Lagerbewegung, Datum, artikel, "
                       "mengeist, preis, wert) select (select max(lnummer) from \"Vorgänge\"), 1, 1, 0, 0, '20260105', "
                       "lnummer, 40000, 125000, 500000 from Artikel where \"kürzel\" = 'ZE'"});
        if (QTest::currentTestFailed())
            return;
        auto *menue = qobject_cast<QMenu *>(p.mdi->band(QStringLiteral("Menü_Eingabe")));
        QVERIFY(menue);
        QAction *a = nullptr;
        for (QAction *x : menue->actions())
            if (x->isVisible() && AccessKeys::plain(x->text()) == eintrag)
                a = x;
        QVERIFY2(a && a->isEnabled(), qPrintable(eintrag));
        QTest::keyClick(fokus(), Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(QApplication::activePopupWidget(), AccessKeys::letter(a->text()).toLatin1());
        // The record window in front, the keys in it.
        QWidget *fenster = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            QTest::qWait(20);
            QApplication::setActiveWindow(p.mdi);
            for (QWidget *w = fokus(); w; w = w->parentWidget())
                if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
                    return (fenster = sub->widget()) != WindowFactory::find(WindowName::Journal);
            return false;
        }));
        QCOMPARE(p.env.dialogs().texts(), QStringList());
        if (!feld.isEmpty()) {
            auto *f = fenster->findChild<QWidget *>(feld);
            QVERIFY(f);
            f->setFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(fokus(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] {
            p.journal = WindowFactory::find(WindowName::Journal);
            return !fenster->isVisible() && p.journal && fokus() && p.journal->isAncestorOf(fokus());
        }));
        p.baum = p.journal->findChild<QTreeWidget *>(QStringLiteral("tvvorgänge"));
        p.knoten(QStringLiteral("Angebote"));
        QWidget *dialog = p.konvertierenOeffnen();
        QVERIFY(dialog);
        // The dialog proposes an order; Enter converts.
        QTest::keyClick(fokus(), Qt::Key_Return);
        QVERIFY2(QTest::qWaitFor([] { return !zeilen(QStringLiteral("select 1 from \"Vorgänge\" where Art = 3")).isEmpty(); }),
                 qPrintable(p.env.dialogs().texts().join(u'|')));
        QCOMPARE(p.env.dialogs().texts(), QStringList());
        QCOMPARE(zeilen(QStringLiteral("select v.Kundenname, b.mengeist, b.wert from \"Vorgänge\" v join Bewegungen b "
                                       "on b.Vorgang = v.Lnummer where v.Art = 3")),
                 QStringList{"Lindenau|40000|500000"});
        QCOMPARE(zeilen(QStringLiteral("select Aktiv from \"Vorgänge\" where Art = 1")), QStringList{"0"});
    }
};

QTEST_MAIN(tst_arbeitstag)
#include "tst_arbeitstag.moc"
