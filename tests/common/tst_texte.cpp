#include "common/datacontrol.h"
#include "common/lookupcombo.h"
#include "common/spracheneu.h"
#include "common/texte.h"
#include "common/textfixture.h"
#include "support/testenvironment.h"

#include "platform/dberror.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

class TestTexte : public QObject
{
    Q_OBJECT
private slots:
    void textlesen_data();
    void textlesen();
    void protokoll();
    void fehlendeTextdatenbank_data();
    void fehlendeTextdatenbank();
    void formularuebersetzen();
    void formularuebersetzenFehler();
    void sprachdatei_data();
    void sprachdatei();
    void spracheBeimStartOhneDatei();
    void spracheneuOk();
    void programmtexteVorhanden();
};

namespace {
const QVariant N; // Null

void fixture(const TestEnvironment &env)
{
    texteHinzufuegen(env.programDir(), {
                                           {"probe", "cmdok", "", "caption", "Übernehmen", "Apply", N, N, N},
                                           {"probe", "cmdok", "", "tooltiptext", "Nimmt die Eingabe", N, N, N, N},
                                           {"probe", "Vorgänge", "", "caption", "Vorgänge", "Transactions", N, N, N},
                                           {"probe", "grdListe", "Nummer", "caption", "Nr.", "No.", N, N, N},
                                           {"probe", "grdListe", "", "caption", "Liste", "List", N, N, N},
                                           {"probe", "nurfrz", "", "", "Nur Deutsch", N, "Français", N, N},
                                           {"probe", "leer", "", "x", N, N, N, N, N},
                                           {"probe", "teil", "a", "", "Teil a leer", N, N, N, N},
                                           {"probe", "teil", "a", "p", "Teil a p", N, N, N, N},
                                       });
}
} // namespace

void TestTexte::textlesen_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("teil");
    QTest::addColumn<QString>("eigenschaft");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("fehlertext");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("German") << 1 << "cmdok"
                            << ""
                            << "caption" << 0 << ""
                            << "Übernehmen";
    QTest::newRow("English present") << 2 << "cmdok"
                                     << ""
                                     << "caption" << 0 << ""
                                     << "Apply";
    QTest::newRow("English missing falls back") << 2 << "cmdok"
                                                << ""
                                                << "tooltiptext" << 0 << ""
                                                << "Nimmt die Eingabe";
    QTest::newRow("French") << 3 << "nurfrz"
                            << ""
                            << "" << 0 << ""
                            << "Français";
    QTest::newRow("number outside 1-5 reads German") << 7 << "cmdok"
                                                     << ""
                                                     << "caption" << 0 << ""
                                                     << "Übernehmen";
    QTest::newRow("case of key") << 1 << "CMDOK"
                                 << ""
                                 << "CAPTION" << 0 << ""
                                 << "Übernehmen";
    QTest::newRow("umlaut in key, other case") << 1 << "VORGÄNGE"
                                               << ""
                                               << "caption" << 0 << ""
                                               << "Vorgänge";
    QTest::newRow("umlaut differs") << 1 << "Vorgange"
                                    << ""
                                    << "caption" << 0 << ""
                                    << "";
    QTest::newRow("blanks around key") << 1 << "  cmdok "
                                       << " "
                                       << " caption " << 0 << ""
                                       << "Übernehmen";
    QTest::newRow("empty part: part row loses") << 1 << "grdListe"
                                                << ""
                                                << "caption" << 0 << ""
                                                << "Liste";
    QTest::newRow("part given") << 1 << "grdListe"
                                << "Nummer"
                                << "caption" << 0 << ""
                                << "Nr.";
    QTest::newRow("part and empty property") << 1 << "teil"
                                             << "a"
                                             << "" << 0 << ""
                                             << "Teil a leer";
    QTest::newRow("part and property") << 1 << "teil"
                                       << "a"
                                       << "p" << 0 << ""
                                       << "Teil a p";
    QTest::newRow("element alone") << 1 << "nurfrz"
                                   << ""
                                   << "" << 0 << ""
                                   << "Nur Deutsch";
    QTest::newRow("no row") << 1 << "fehlt"
                            << ""
                            << "caption" << 0 << ""
                            << "";
    QTest::newRow("both null") << 2 << "leer"
                               << ""
                               << "x" << 0 << ""
                               << "";
    QTest::newRow("error suffix") << 1 << "cmdok"
                                  << ""
                                  << "caption" << 3022 << "  doppelt  "
                                  << "Übernehmen\n\n3022: doppelt";
    QTest::newRow("error suffix on no row") << 1 << "fehlt"
                                            << ""
                                            << "" << 94 << "Null"
                                            << "\n\n94: Null";
}

void TestTexte::textlesen()
{
    QFETCH(int, sprache);
    QFETCH(QString, element);
    QFETCH(QString, teil);
    QFETCH(QString, eigenschaft);
    QFETCH(int, nummer);
    QFETCH(QString, fehlertext);
    QFETCH(QString, erwartet);
    TestEnvironment env;
    fixture(env);
    QStringList misses;
    Texte::setMissHandler([&](const QString &k) { misses << k; });
    g().SpracheNr = sprache;
    QCOMPARE(Texte::textlesen(QStringLiteral("probe"), element, teil, eigenschaft, nummer, fehlertext), erwartet);
    // A look-up that finds no German text is reported, so that tests catch missing rows.
    QCOMPARE(misses.size(), erwartet.isEmpty() || erwartet.startsWith(u'\n') ? 1 : 0);
}

void TestTexte::protokoll()
{
    TestEnvironment env;
    fixture(env);
    g().SpracheNr = 2;
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "caption", 0, "", 1), QStringLiteral("Apply"));
    // The fallback text is shown but the language's own field (Null) is not logged.
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "tooltiptext", 5, "x", 1),
             QStringLiteral("Nimmt die Eingabe\n\n5: x"));
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "caption", 0, "", 0), QStringLiteral("Apply"));
    QCOMPARE(TestEnvironment::activityLog(), QStringList{QStringLiteral("Apply")});
}

void TestTexte::fehlendeTextdatenbank_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a database") << QByteArray("kein SQLite, nur Text\r\n");
}

void TestTexte::fehlendeTextdatenbank()
{
    QFETCH(QByteArray, inhalt);
    TestEnvironment env;
    const QString path = QDir(env.programDir()).filePath("texte.db");
    QFile::remove(path);
    if (!inhalt.isEmpty())
        QVERIFY(Files::writeAtomic(path, inhalt));
    bool geworfen = false;
    try {
        Texte::textlesen("Allgemein", "pf1");
    } catch (const DbError &e) {
        geworfen = true;
        QVERIFY(e.isError());
    }
    QVERIFY(geworfen);
    // The look-up never makes an empty text database in place of the missing one.
    QCOMPARE(QFile::exists(path), !inhalt.isEmpty());
}

namespace {
struct Probe : QWidget
{
    Probe()
    {
        setObjectName("probe");
        setWindowTitle("Entwurf");
        cmdok = new QPushButton("OK", this);
        cmdok->setObjectName("cmdok");
        lblName = new QLabel("Name", this);
        lblName->setObjectName("lblName");
        panLinks = new QLabel("L", this);
        panLinks->setObjectName("panLinks");
        panRechts = new QLabel("R", this);
        panRechts->setObjectName("panRechts");
        panRechts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fraRahmen = new QGroupBox("Rahmen", this);
        fraRahmen->setObjectName("fraRahmen");
        txtName = new QLineEdit("alt", this);
        txtName->setObjectName("txtName");
        txtMenge3 = new QLineEdit(this);
        txtMenge3->setObjectName("txtMenge_3");
        grdListe = new QTableView(this);
        grdListe->setObjectName("grdListe");
        modell = new QStandardItemModel(0, 2, this);
        modell->setHeaderData(0, Qt::Horizontal, "Nummer", Qt::UserRole);
        modell->setHeaderData(1, Qt::Horizontal, "Bezeichnung", Qt::UserRole);
        grdListe->setModel(modell);
        cboOhne = new LookupCombo("cboOhne", this);
        cboOhne->setTag("0");
        cboArt = new LookupCombo("cboArt", this);
        cboArt->setColumns({"Kürzel", "Bezeichnung"});
        tabSeiten = new QTabWidget(this);
        tabSeiten->setObjectName("tabSeiten");
        tabSeiten->addTab(new QWidget, " Allgemein ");
        tabSeiten->addTab(new QWidget, "Preise");
        auto *bar = new QMenuBar(this);
        bar->setObjectName("mnuLeiste");
        auto *band = bar->addMenu("Datei");
        band->setObjectName("mnuDatei");
        auto *ende = band->addAction("Ende");
        ende->setObjectName("mnuEnde");
        anders = new QLabel("bleibt", this);
        anders->setObjectName("tvstammdaten");
    }
    QPushButton *cmdok;
    QLabel *lblName, *panLinks, *panRechts, *anders;
    QGroupBox *fraRahmen;
    QLineEdit *txtName, *txtMenge3;
    QTableView *grdListe;
    QStandardItemModel *modell;
    LookupCombo *cboOhne, *cboArt;
    QTabWidget *tabSeiten;
};
} // namespace

void TestTexte::formularuebersetzen()
{
    TestEnvironment env;
    texteHinzufuegen(env.programDir(), {
                                           {"probe", "probe", "", "caption", "Probefenster", "Probe window"},
                                           {"probe", "cmdok", "", "caption", "Übernehmen", N},
                                           {"probe", "cmdok", "", "tooltiptext", "Tipp", "Tip"},
                                           {"probe", "lblName", "", "caption", "Name:", "Name:"},
                                           {"probe", "panLinks", "", "caption", "Links", "Left"},
                                           {"probe", "panRechts", "", "caption", "Rechts", "Right"},
                                           {"probe", "fraRahmen", "", "caption", "Gruppe", "Group"},
                                           {"probe", "txtName", "", "text", "neu", "new"},
                                           {"probe", "txtMenge", "", "tooltiptext", "Menge", "Quantity"},
                                           {"probe", "grdListe", "Nummer", "caption", "Nr.", "No."},
                                           {"probe", "grdListe", "", "caption", "Artikel", "Articles"},
                                           {"probe", "cboArt", "Kürzel", "caption", "Kürzel", "Code"},
                                           {"probe", "tabSeiten", "Allgemein", "caption", "Allgemein", "General"},
                                           {"probe", "mnuDatei", "", "caption", "Datei", "File"},
                                           {"probe", "mnuEnde", "", "caption", "Ende", "Exit"},
                                           {"probe", "tvstammdaten", "", "caption", "nie", "never"},
                                       });
    g().SpracheNr = 2;
    Probe p;
    Texte::formularuebersetzen(&p);
    QCOMPARE(p.windowTitle(), QStringLiteral(" Probe window"));
    QCOMPARE(TestEnvironment::activityLog(), QStringList{"Probe window"});
    // No German fallback: a Null text keeps the design.
    QCOMPARE(p.cmdok->text(), QStringLiteral("OK"));
    QCOMPARE(p.cmdok->toolTip(), QStringLiteral("Tip"));
    QCOMPARE(p.panLinks->text(), QStringLiteral(" Left"));
    QCOMPARE(p.panRechts->text(), QStringLiteral("Right "));
    QCOMPARE(p.fraRahmen->title(), QStringLiteral("Group"));
    QCOMPARE(p.txtName->text(), QStringLiteral("new"));
    QCOMPARE(p.txtMenge3->toolTip(), QStringLiteral("Quantity"));
    QCOMPARE(p.grdListe->property("caption").toString(), QStringLiteral("Articles"));
    QCOMPARE(p.modell->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No."));
    QCOMPARE(p.cboArt->columnCaption("Kürzel"), QStringLiteral("Code"));
    QCOMPARE(p.tabSeiten->tabText(0), QStringLiteral("General"));
    QCOMPARE(p.tabSeiten->tabText(1), QStringLiteral("Preise"));
    QCOMPARE(p.findChild<QMenu *>("mnuDatei")->title(), QStringLiteral("File"));
    QCOMPARE(p.findChild<QAction *>("mnuEnde")->text(), QStringLiteral("Exit"));
    QCOMPARE(p.anders->text(), QStringLiteral("bleibt"));

    // The main window's caption is not logged.
    texteHinzufuegen(env.programDir(), {{"MDI0", "MDI0", "", "caption", "Haupt", "Main"}});
    QWidget mdi;
    mdi.setObjectName("MDI0");
    Texte::formularuebersetzen(&mdi);
    QCOMPARE(mdi.windowTitle(), QStringLiteral(" Main"));
    QCOMPARE(TestEnvironment::activityLog(), QStringList{"Probe window"});
}

void TestTexte::formularuebersetzenFehler()
{
    // A combo with columns to translate but none defined, and a grid without columns, end the
    // translation with an error; what came before stays translated.
    TestEnvironment env;
    texteHinzufuegen(env.programDir(), {{"probe", "cmdok", "", "caption", "Übernehmen"}});
    QWidget w;
    w.setObjectName("probe");
    auto *cmdok = new QPushButton("OK", &w);
    cmdok->setObjectName("cmdok");
    auto *cbo = new LookupCombo("cboLeer", &w);
    Q_UNUSED(cbo);
    QVERIFY_THROWS_EXCEPTION(DbError, Texte::formularuebersetzen(&w));
    QCOMPARE(cmdok->text(), QStringLiteral("Übernehmen"));

    QWidget w2;
    w2.setObjectName("probe");
    (new QTableView(&w2))->setObjectName("grdOhne");
    QVERIFY_THROWS_EXCEPTION(DbError, Texte::formularuebersetzen(&w2));

    // A grid on a data control whose rows are not read yet is translated without complaint.
    texteHinzufuegen(env.programDir(), {{"probe", "grdNochLeer", "", "caption", "Liste"}});
    QWidget w3;
    w3.setObjectName("probe");
    DataControl dat("dat");
    auto *grd = new QTableView(&w3);
    grd->setObjectName("grdNochLeer");
    grd->setModel(&dat);
    Texte::formularuebersetzen(&w3);
    QCOMPARE(grd->property("caption").toString(), QStringLiteral("Liste"));
}

void TestTexte::sprachdatei_data()
{
    QTest::addColumn<QString>("inhalt");
    QTest::addColumn<int>("sprache");
    QTest::newRow("3") << "3\r\n" << 3;
    QTest::newRow("12 reads its first character") << "12\r\n" << 1;
    QTest::newRow("5 with a second field") << "5,x\r\n" << 5;
    QTest::newRow("quoted") << "\"2\"\r\n" << 2;
    QTest::newRow("x reads German") << "x\r\n" << 1;
    QTest::newRow("0 reads German") << "0\r\n" << 1;
    QTest::newRow("7 reads German") << "7\r\n" << 1;
    QTest::newRow("empty reads German") << "" << 1;
}

void TestTexte::sprachdatei()
{
    QFETCH(QString, inhalt);
    QFETCH(int, sprache);
    TestEnvironment env;
    // The file is found whatever the case of its name, and rewritten under that name.
    const QString path = QDir(env.programDir()).filePath("Sprache.dat");
    QVERIFY(Files::writeAtomic(path, inhalt.toLatin1()));
    g().SpracheNr = 4;
    Texte::spracheBeimStart();
    QCOMPARE(g().SpracheNr, sprache);
    QCOMPARE(Files::readTextFile(path).value_or("?"), QString::number(sprache) + "\n");
}

void TestTexte::spracheBeimStartOhneDatei()
{
    TestEnvironment env;
    int gefragt = 0;
    auto alt = Texte::spracheWaehlenHook();
    Texte::spracheWaehlenHook() = [&](QWidget *) -> std::optional<int> {
        ++gefragt;
        return 3;
    };
    Texte::spracheBeimStart();
    Texte::spracheWaehlenHook() = alt;
    QCOMPARE(gefragt, 1);
    QCOMPARE(g().SpracheNr, 3);
    QCOMPARE(Files::readTextFile(QDir(env.programDir()).filePath("SPRACHE.DAT")).value_or("?"), QStringLiteral("3\n"));
}

void TestTexte::spracheneuOk()
{
    TestEnvironment env;
    spracheneu dlg;
    QCOMPARE(dlg.lstSprache->count(), 5);
    QCOMPARE(dlg.lstSprache->item(2)->text(), QStringLiteral("Français"));
    QCOMPARE(dlg.lstSprache->currentRow(), 0);
    dlg.lstSprache->setCurrentRow(4);
    QTest::mouseClick(dlg.cmdok, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(g().SpracheNr, 5);
    QCOMPARE(dlg.gewaehlt(), 5);
}

void TestTexte::programmtexteVorhanden()
{
    // The texts this library asks for are in the text database the build made; a missing
    // German text fails the test through the environment's check.
    TestEnvironment env;
    for (int n = 1; n <= 7; ++n)
        QVERIFY(Texte::MeldungTitel(n).startsWith(g().Programmtitel + " - "));
    for (const char *e :
         {"cboKunde", "cboEinheit", "cboeinheit", "cboArbeitsbereich", "cboFahrzeug", "cboAnalyse", "cboKg"})
        for (const char *p : {"fehler1", "fehler2"})
            QVERIFY(!Texte::textlesen("stamm", e, "", p).isEmpty());
    QVERIFY(!Texte::textlesen("artikel", "cmdhintergrund", "", "fehler").isEmpty());
    QVERIFY(!Texte::textlesen("spracheneu", "sprachespeichern", "", "fehler").isEmpty());
    // The report chooser's messages (no template, unreadable report folder).
    QVERIFY(!Texte::textlesen("Allgemein", "LLAuswertung", "", "keinFormular1").isEmpty());
    for (const char *p : {"Pfad1", "Pfad2"})
        QVERIFY(!Texte::textlesen("LL", "Allgemein", "", p).isEmpty());
    spracheneu dlg;
    Texte::formularuebersetzen(&dlg);
    QCOMPARE(dlg.windowTitle(), QStringLiteral(" Sprache wählen"));
}

QTEST_MAIN(TestTexte)
#include "tst_texte.moc"
