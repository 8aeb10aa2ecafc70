// A user with a few rights, signed on by a plant switch in the started program, in both program
// types: the windows of the user before are gone, and every door of the menus, the tool bars and
// the master-data tree that the rights shut is shut or opens read-only.
#include "common/journallink.h"
#include "common/upcalls.h"
#include "masterdata/katalogformular.h"
#include "masterdata/stamm.h"
#include "plant/benutzerkonto.h"
#include "plant/betriebe.h"
#include "plant/kennwort.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "shell/mdi0.h"
#include "shell/menue.h"
#include "shell/start.h"
#include "support/testenvironment.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using Menue::schluessel;

namespace {

const QString EA = QStringLiteral("Symbolleiste_Eingabe_Allgemein");
const QString EB = QStringLiteral("Symbolleiste_Eingabe_Biogas");
const QString AA = QStringLiteral("Symbolleiste_Auswertung_Allgemein");
const QString AB = QStringLiteral("Symbolleiste_Auswertung_Biogas");

// Weighings in full, addresses to change, containers to read, cost centres to change; nothing
// else. Not an administrator.
QString gastRechte()
{
    QString r(61, u'0');
    r[22] = u'5';
    r[24] = u'2';
    r[39] = u'1';
    r[42] = u'2';
    return r;
}

// What the menus and tool bars keep for that user: the doors of the rights held, and the items no
// right governs (they lead to windows that check the right themselves, or to none).
QSet<QString> angeboten(bool biogas)
{
    QSet<QString> s{
        // the menu titles, the Auswertung menu by the weighings' evaluation right
        schluessel("mnu", "mnueingabe"), schluessel("mnu", "mnuauswertung"), schluessel("mnu", "mnusystem"),
        schluessel("mnu", "mnufenster"), schluessel("mnu", "mnuhilfe"),
        // the rights held
        schluessel("Menü_Eingabe", "mnueingabestammdaten"), schluessel(EA, "symeingabestammdaten"),
        schluessel("Menü_Eingabe", "mnueingabekunden"), schluessel(EA, "symeingabekunden"),
        schluessel("Menü_Eingabe", "mnueingabevorgänge"), schluessel(EA, "symeingabevorgänge"),
        schluessel("Menü_Eingabe", "MnuEingabeWiegung"), schluessel("Menü_Auswertung", "Menü_Auswertung_Wiegungen"),
        schluessel(AA, "Symbol_Auswertung_Wiegungen"),
        // no right governs the item
        schluessel("Menü_Eingabe", "mnueingabearbeitszeit"), schluessel("Menü_Eingabe", "Menü_Eingabe_Rechnungen bearbeiten"),
        schluessel("Menü_Eingabe", "mnueingabeformulare"), schluessel("Menü_Eingabe", "mnueingabeende"),
        schluessel("Menü_Auswertung", "Menu_Auswertung_Arbeitszeit"), schluessel(AA, "Symbol_Auswertung_Arbeitszeit"),
        schluessel("Menü_System", "Menü_System_Protokoll"), schluessel("Symbolleiste_Ende", "symeingabeende")};
    for (const Menue::Band &b : Menue::layout())
        if (b.name == u"Menü_Fenster" || b.name == u"Menü_Hilfe" || b.name == u"Symbolleiste_Fenster" ||
            b.name == u"Symbolleiste_Hilfe")
            for (const Menue::Werkzeug &w : b.werkzeuge)
                s.insert(schluessel(b.name, w.name));
    if (biogas)
        s += {schluessel(EB, "mnueingabestammdaten"), schluessel(EB, "Symbolleiste_Eingabe_Wiegung"),
              schluessel(EB, "symeingabearbeitszeit")};
    return s;
}

bool kopieren(const QString &von, const QString &nach)
{
    QFile::remove(nach);
    return QFile::copy(von, nach) && QFile::setPermissions(nach, QFile::ReadOwner | QFile::WriteOwner);
}

void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

// The program started on "Hof" (no user accounts: no restriction) from the template of its type,
// beside "Zeller", the same plant with the account "Gast".
class Welt
{
public:
    explicit Welt(const QString &titel, const QString &vorlage)
    {
        g().ProgramTitle = titel;
        g().installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        const QDir programm(env.programDir());
        const QString quelle = QDir(g().installFolder).filePath(vorlage);
        if (!kopieren(quelle, programm.filePath("Hof.0001")) || !kopieren(quelle, programm.filePath("Zeller.0001")))
            qFatal("cannot copy %s", qPrintable(quelle));
        {
            const QString c = QStringLiteral("rechte_zeller");
            if (Db::openExisting(programm.filePath("Zeller.0001"), c))
                qFatal("cannot open Zeller");
            const QSqlDatabase db = Db::connection(c);
            Db::exec(db, "INSERT INTO Kunden (lnummer, Namenszeile, Name, aktiv, status) VALUES (900, 'Gast', 'Gast', 1, 0)");
            if (const DbError e = Db::exec(db,
                                           "INSERT INTO System (status, Kunde, Benutzername, Kennwort, admin, Stammdaten, "
                                           "Anmerkung) VALUES (0, 900, 'Gast', ?, 0, 3, ?)",
                                           {Kennwort::KennwortHashBilden("gast"), gastRechte()}))
                qFatal("account: %s", qPrintable(e.text));
            Db::close(c);
        }
        schreiben(programm.filePath("SPRACHE.DAT"), "1\r\n");
        schreiben(programm.filePath("PFAD.DAT"), env.programDir().toUtf8() + "\r\n");
        schreiben(programm.filePath("FERMO.DAT"), "Hof.0001\r\n");
        Start::hooksInstallieren();
        if (!Start::Main())
            qFatal("the program did not start");
        mdi = Start::hauptfenster();
        QCoreApplication::processEvents();
    }
    ~Welt()
    {
        for (QWidget *w : Windows::loadedWindows())
            if (!w->objectName().isEmpty())
                WindowFactory::unload(w->objectName());
        QCoreApplication::processEvents();
        Start::zuruecksetzen();
        resetUpcalls();
        for (const QString &c : QSqlDatabase::connectionNames())
            Db::close(c);
    }

    // "Zeller" chosen in the plant window, "Gast" signed on.
    void wechseln()
    {
        auto *frm = qobject_cast<Betriebe *>(WindowFactory::open(WindowName::Plants));
        QVERIFY(frm);
        QCoreApplication::processEvents();
        int anmeldungen = 0;
        upcalls().showModal = [&anmeldungen](QDialog &d) {
            auto *konto = qobject_cast<Benutzerkonto *>(&d);
            QVERIFY(konto);
            ++anmeldungen;
            konto->txtbenutzername->setEditText(QStringLiteral("Gast"));
            konto->txtKennwort1->setText(QStringLiteral("gast"));
            konto->cmdok_Click();
        };
        const QList<QListWidgetItem *> zeller = frm->lstbetriebe->findItems(QStringLiteral("Zeller"), Qt::MatchExactly);
        QCOMPARE(zeller.size(), 1);
        frm->lstbetriebe->setCurrentItem(zeller.first());
        QCoreApplication::processEvents();
        QCOMPARE(anmeldungen, 1);
        QCOMPARE(g().Betriebsdatei, QStringLiteral("Zeller.0001"));
        QCOMPARE(g().BenutzerNr, 900);
    }

    TestEnvironment env;
    MDI0 *mdi = nullptr;
};

QStringList offeneFenster()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList namen;
    for (QWidget *w : Windows::loadedWindows())
        namen << w->objectName();
    namen.sort();
    return namen;
}

} // namespace

class tst_rechte : public QObject
{
    Q_OBJECT

private slots:
    void eingeschraenkterBenutzer_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("vorlage");
        // The catalogues the user may change: the cost centres by their code, those without a code
        // by the user's general master-data right (a change of some catalogue).
        QTest::addColumn<QStringList>("aendern");
        QTest::newRow("biogas") << "Ferovia-Biogas"
                                << "Stammdaten Biogas Deutschland.0000"
                                << QStringList{"Funksender", "Katastralgemeinde", "Kostenstellen"};
        QTest::newRow("merchandise") << "Ferovia-Warenwirtschaft"
                                     << "Stammdaten Deutschland.0000"
                                     << QStringList{"Eigentümer", "Kostenstellen", "Mitarbeiter"};
    }

    void eingeschraenkterBenutzer()
    {
        QFETCH(QString, titel);
        QFETCH(QString, vorlage);
        QFETCH(QStringList, aendern);
        Welt w(titel, vorlage);
        QVERIFY(w.mdi);
        const bool biogas = g().ProgramTypeNr == 7;

        // What the user before had open: the journal, catalogues, addresses, articles,
        // evaluations.
        for (const QString &name : {WindowName::Journal, WindowName::Addresses, WindowName::Articles,
                                    WindowName::EvaluationTree})
            QVERIFY2(WindowFactory::open(name), qPrintable(name));
        QVERIFY(stamm::oeffnen(w.mdi->mdiArea()));
        QCoreApplication::processEvents();
        QVERIFY(offeneFenster().size() >= 5);

        w.wechseln();
        QCOMPARE(offeneFenster(), QStringList{WindowName::Plants});
        auto *frm = qobject_cast<Betriebe *>(WindowFactory::find(WindowName::Plants));
        frm->cmdok_Click();
        QCoreApplication::processEvents();

        // Every item of the menus and tool bars: offered exactly when the rights hold it; a tool
        // bar the rights hide offers nothing.
        const QSet<QString> soll = angeboten(biogas);
        QStringList falsch;
        for (const Menue::Band &b : Menue::layout()) {
            QToolBar *leiste = w.mdi->symbolleiste(b.name);
            if (leiste && leiste->isHidden())
                continue;
            if (b.name == u"Menü_System_Sprache")
                continue; // reached only through its menu item, which is off
            for (const Menue::Werkzeug &t : b.werkzeuge) {
                QAction *a = w.mdi->werkzeug(b.name, t.name);
                if (!a)
                    continue;
                const QString k = schluessel(b.name, t.name);
                if (a->isEnabled() != soll.contains(k))
                    falsch << k + (a->isEnabled() ? QStringLiteral(" offered") : QStringLiteral(" withheld"));
            }
        }
        QCOMPARE(falsch, QStringList());
        QVERIFY(!w.mdi->werkzeug("Menü_System", "mnusystemsprache")->isEnabled());
        QCOMPARE(w.mdi->symbolleiste(EB)->isHidden(), !biogas);
        QVERIFY(w.mdi->symbolleiste(AB)->isHidden());
        // The items no right governs lead to records the user may only read.
        for (const int art : {4, 47})
            QCOMPARE(JournalLink::artNurLesen(art), std::optional<int>(-1));

        // Every node of the master-data tree: shown by the rights in the biogas tree, and each
        // catalogue opens read-only but those the user may change.
        stamm *s = stamm::oeffnen(w.mdi->mdiArea());
        QVERIFY(s);
        QCoreApplication::processEvents();
        QStringList knoten;
        QTreeWidgetItem *wurzel = s->tvstammdaten->topLevelItem(0);
        for (int i = 0; i < wurzel->childCount(); ++i)
            knoten << wurzel->child(i)->data(0, Qt::UserRole).toString();
        if (biogas) {
            QStringList gezeigt = knoten;
            gezeigt.sort();
            QCOMPARE(gezeigt, (QStringList{"Funksender", "Gebinde", "Katastralgemeinde", "Kostenstellen"}));
        } else {
            QCOMPARE(knoten.size(), 25);
        }
        QStringList schreibbar;
        for (const QString &k : knoten) {
            s->knotensetzen(k);
            QCoreApplication::processEvents();
            auto *ed = qobject_cast<Katalogformular *>(s->editor());
            QVERIFY2(ed, qPrintable(k));
            QCOMPARE(ed->cmdneu->isEnabled(), !ed->nurLesen());
            if (!ed->nurLesen())
                schreibbar << k;
        }
        schreibbar.sort();
        QCOMPARE(schreibbar, aendern);
        QCOMPARE(w.env.dialogs().texts(), QStringList());
    }
};

QTEST_MAIN(tst_rechte)
#include "tst_rechte.moc"
