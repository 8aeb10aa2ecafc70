// A short working day in each program type, by keys alone in the started program: the journal by
// the menu's letters, a kind chosen in its tree by typing, a new offer of two rows typed along
// Enter and stored by its letter, the offer converted into a delivery note through the journal's
// command and the dialog's letters, the note stored and exported to PDF, an evaluation opened from
// the menu, Escape out of everything, and no message on the way.
#include "report/reporttest.h"

#include "common/betrieb.h"
#include "common/dateien.h"
#include "platform/report/printercatalog.h"
#include "ui/accesskeys.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "shell/mdi0.h"
#include "shell/start.h"
#include "support/testenvironment.h"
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
#include <QLineEdit>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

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


// The started program on a copy of a template of the program type, with the rows of `sql` added:
// the journal opened by the menu's letters, the focus in it. Ends the program when it goes.
class Programm
{
public:
    Programm(const QString &typ, const QString &vorlage, const QList<const char *> &sql)
    {
        Globals &gl = g();
        gl.Programmtyp = typ;
        gl.ProgramTitle = QStringLiteral("Ferovia-") + typ;
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        const QDir programm(env.programDir());
        const QString hof = programm.filePath(QStringLiteral("Hof.0001"));
        QFile::copy(QDir(gl.installFolder).filePath(vorlage), hof);
        QFile::setPermissions(hof, QFile::ReadOwner | QFile::WriteOwner);
        for (const auto &[name, inhalt] : {std::pair{"SPRACHE.DAT", QByteArray("1\r\n")},
                                           std::pair{"PFAD.DAT", env.programDir().toUtf8() + "\r\n"},
                                           std::pair{"FERMO.DAT", QByteArray("Hof.0001\r\n")}}) {
            QFile f(programm.filePath(QString::fromLatin1(name)));
            if (f.open(QIODevice::WriteOnly))
                f.write(inhalt);
        }
        const QString c = QStringLiteral("arbeitstag");
        if (const DbError e = Db::openExisting(hof, c)) {
            fehler = e.text;
            return;
        }
        for (const char *zeile : sql)
            if (const DbError e = Db::exec(Db::connection(c), QString::fromUtf8(zeile)))
                fehler += e.text + u' ';
        Db::close(c);
        Start::hooksInstallieren();
        if (!Start::Main() || !(mdi = Start::hauptfenster()) || !QTest::qWaitForWindowActive(mdi)) {
            fehler += QStringLiteral("no start");
            return;
        }
        QTest::keyClick(fokus() ? fokus() : mdi, Qt::Key_E, Qt::AltModifier);
        if (QApplication::activePopupWidget())
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_V);
        if (!QTest::qWaitFor([&] { return (journal = WindowFactory::find(WindowName::Journal)); }) ||
            !QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }))
            fehler += QStringLiteral("no journal ");
        // The offscreen platform leaves the closed menu the active window.
        QTest::qWait(50);
        QApplication::setActiveWindow(mdi);
        if (!journal || !fokus() || !journal->isAncestorOf(fokus()))
            fehler += QStringLiteral("no journal");
    }
    ~Programm() { Start::zuruecksetzen(); }
    Programm(const Programm &) = delete;
    Programm &operator=(const Programm &) = delete;

    TestEnvironment env;
    MDI0 *mdi = nullptr;
    QWidget *journal = nullptr;
    QString fehler;
};

} // namespace

class tst_arbeitstag : public QObject
{
    Q_OBJECT

private slots:
    void tag_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("vorlage");
        QTest::newRow("Biogas") << "Biogas" << "Stammdaten Biogas Deutschland.0000";
        QTest::newRow("Warenwirtschaft") << "Warenwirtschaft" << "Stammdaten Deutschland.0000";
    }
    void tag()
    {
        QFETCH(QString, typ);
        QFETCH(QString, vorlage);
        Globals &gl = g();
        gl.Programmtyp = typ;
        gl.ProgramTitle = QStringLiteral("Ferovia-") + typ;
        TestEnvironment env;
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        const QDir programm(env.programDir());
        const QString hof = programm.filePath(QStringLiteral("Hof.0001"));
        QVERIFY(QFile::copy(QDir(gl.installFolder).filePath(vorlage), hof));
        QFile::setPermissions(hof, QFile::ReadOwner | QFile::WriteOwner);
        for (const auto &[name, inhalt] : {std::pair{"SPRACHE.DAT", QByteArray("1\r\n")},
                                           std::pair{"PFAD.DAT", env.programDir().toUtf8() + "\r\n"},
                                           std::pair{"FERMO.DAT", QByteArray("Hof.0001\r\n")}}) {
            QFile f(programm.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
        {
            const QString c = QStringLiteral("arbeitstag");
            QVERIFY(!Db::openExisting(hof, c));
            const QSqlDatabase db = Db::connection(c);
            for (const char *sql :
                 {"insert into Kunden (\"kürzel\", Name, Namenszeile, Ort, aktiv, ZuordnungKunde) values "
                  "('HU', 'Huber', 'Huber Agrar', 'Dorf', 1, 1)",
                  "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
                  "lagerstelle, gebinde1, Verrechnungeinheit, kommapreis, kommamenge) select 'ZE', 'Zeolith', 1, 'd', "
                  "(select min(lnummer) from Artikelgruppen), (select min(lnummer) from Einheiten), "
                  "(select min(lnummer) from Lagerstellen), 1, 1, 2, 2",
                  "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
                  "lagerstelle, gebinde1, Verrechnungeinheit, kommapreis, kommamenge) select 'QS', 'Quarzsand', 1, 's', "
                  "(select min(lnummer) from Artikelgruppen), (select min(lnummer) from Einheiten), "
                  "(select min(lnummer) from Lagerstellen), 1, 1, 2, 2",
                  "insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) select a.lnummer, "
                  "(select min(lnummer) from Preislisten where aktiv <> 0), case a.\"kürzel\" when 'ZE' then 125000 "
                  "else 40000 end, 0, 0, 0 from Artikel a where a.\"kürzel\" in ('ZE', 'QS')"})
                QVERIFY2(!Db::exec(db, QString::fromUtf8(sql)), sql);
            Db::close(c);
        }
        // PDF export without a printer.
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), env.tempPath(QStringLiteral("drucker"))));
        Start::hooksInstallieren();
        QVERIFY(Start::Main());
        MDI0 *mdi = Start::hauptfenster();
        QVERIFY(mdi);
        QVERIFY(QTest::qWaitForWindowActive(mdi));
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
        // entry "Pdf" by End and Enter; the file shows the note.
        ausListe("cmdLLDown", Qt::Key_End);
        const QDir exporte(File::inProgramFolder(File::Exporte));
        QVERIFY(QTest::qWaitFor([&] { return !exporte.entryList(QDir::Files).isEmpty(); }, 20000));
        const QStringList pdf = exporte.entryList(QDir::Files);
        QCOMPARE(pdf.size(), 1);
        QVERIFY2(pdf.first().startsWith(u"Vorgang_1_") && pdf.first().endsWith(u".PDF"), qPrintable(pdf.first()));
        const QString text = pdfText(exporte.filePath(pdf.first()));
        for (const char *wort : {"Lieferschein 1", "Huber", "Zeolith", "Quarzsand"})
            QVERIFY2(text.contains(QString::fromUtf8(wort)), qPrintable(wort + (": " + text)));
        QCOMPARE(env.dialogs().texts(), QStringList());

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
        Start::zuruecksetzen();
    }

    // A stock-taking typed along Enter, of an article in containers of 25: from the article over the
    // dry matter and the count to the quantity, where "500" is the quantity counted, not a price;
    // the voucher stored by its letter.
    void bestandMitEnter_data() { tag_data(); }
    void bestandMitEnter()
    {
        QFETCH(QString, typ);
        QFETCH(QString, vorlage);
        Programm p(typ, vorlage,
                   {"insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
                    "lagerstelle, gebinde1, Inhalt1, Verrechnungeinheit, kommapreis, kommamenge) select 'ZE', "
                    "'Zeolith', 1, 'd', (select min(lnummer) from Artikelgruppen), (select min(lnummer) from "
                    "Einheiten), (select min(lnummer) from Lagerstellen), (select max(lnummer) from Gebinde), 250000, "
                    "1, 2, 2"});
        QVERIFY2(p.fehler.isEmpty(), qPrintable(p.fehler));
        auto *baum = p.journal->findChild<QTreeWidget *>(QStringLiteral("tvvorgänge"));
        QVERIFY(baum);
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
};

QTEST_MAIN(tst_arbeitstag)
#include "tst_arbeitstag.moc"
