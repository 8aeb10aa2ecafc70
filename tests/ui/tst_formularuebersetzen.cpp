// Windows and controls in the chosen language, and the language choice at start.
#include "common/datacontrol.h"
#include "common/texte.h"
#include "common/textfixture.h"
#include "support/testenvironment.h"
#include "ui/accesskeys.h"
#include "ui/formularuebersetzen.h"
#include "ui/lookupcombo.h"
#include "ui/spracheneu.h"

#include "platform/dberror.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

// Checks that a window's controls take their texts from rows written to a text store, that field
// limits and access letters hold, and that the language choice at start is shown, stored and
// applied. Tests that need their own texts add rows with texteHinzufuegen, set the object names
// those rows refer to, call Texte::formularuebersetzen and read the controls back. The tests share
// the global language number g().SpracheNr and the replaceable hook Texte::chooseLanguageHook(),
// so a test that swaps the hook has to put it back. The data-driven tests take their cases from
// the slot with the same name plus _data.
class TestFormularuebersetzen : public QObject
{
    Q_OBJECT
private slots:
    void formularuebersetzen();
    void formularuebersetzenFehler();
    void feldgrenzen_data();
    void feldgrenzen();
    void spracheBeimStartOhneDatei();
    void spracheneuOk();
    void spracheneuNebenDemStartbild();
    void spracheneuUebersetzt();
    void zugriffsbuchstaben_data();
    void zugriffsbuchstaben();
};

namespace {
const QVariant N; // Null
} // namespace

namespace {
// A window with one control for nearly each kind the translation treats differently. Object names
// are what the text rows refer to, so renaming a control here means changing its row in the test
// as well.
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
        // The alignment decides on which side a label's translated text gets its blank: this one
        // ends as "Right ", while the left-aligned panLinks ends as " Left".
        panRechts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fraRahmen = new QGroupBox("Rahmen", this);
        fraRahmen->setObjectName("fraRahmen");
        txtName = new QLineEdit("alt", this);
        txtName->setObjectName("txtName");
        txtMenge3 = new QLineEdit(this);
        // The suffix is deliberate: the row is stored under "txtMenge", and the tooltip must still
        // reach "txtMenge_3".
        txtMenge3->setObjectName("txtMenge_3");
        grdListe = new QTableView(this);
        grdListe->setObjectName("grdListe");
        modell = new QStandardItemModel(0, 2, this);
        // The column names are stored under UserRole and serve as the key for the rows. The
        // translated caption is read back from the default display role, so the key itself is not
        // what the test sees.
        modell->setHeaderData(0, Qt::Horizontal, "Nummer", Qt::UserRole);
        modell->setHeaderData(1, Qt::Horizontal, "Bezeichnung", Qt::UserRole);
        grdListe->setModel(modell);
        cboOhne = new LookupCombo("cboOhne", this);
        // This combo has no columns. With the tag "0" it is passed over; a combo without columns
        // and without this tag ends the translation with a DbError, as formularuebersetzenFehler
        // shows.
        cboOhne->setTag("0");
        cboArt = new LookupCombo("cboArt", this);
        cboArt->setColumns({"Kürzel", "Bezeichnung"});
        tabSeiten = new QTabWidget(this);
        tabSeiten->setObjectName("tabSeiten");
        // The blanks around the tab's text must not hinder the match with the key "Allgemein".
        tabSeiten->addTab(new QWidget, " Allgemein ");
        tabSeiten->addTab(new QWidget, "Preise");
        auto *bar = new QMenuBar(this);
        bar->setObjectName("mnuLeiste");
        auto *band = bar->addMenu("Datei");
        band->setObjectName("mnuDatei");
        auto *ende = band->addAction("Ende");
        ende->setObjectName("mnuEnde");
        anders = new QLabel("bleibt", this);
        // A text row exists for this name, yet the label has to keep "bleibt": some names are left
        // out of the translation even when texts are there.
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

void TestFormularuebersetzen::formularuebersetzen()
{
    TestEnvironment env;
    // Each row holds the window, the control, a column or tab key (empty for the control itself),
    // the property, the German text and the text of language 2. The N in the caption of cmdok
    // stands for a missing translation.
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
    // Language 2 selects the last text of each row, so a German text showing up in a comparison
    // below would mean the wrong column was read.
    g().SpracheNr = 2;
    Probe p;
    Texte::formularuebersetzen(&p);
    // The window title gets a leading blank, but the activity log takes the caption without it.
    QCOMPARE(p.windowTitle(), QStringLiteral(" Probe window"));
    QCOMPARE(TestEnvironment::activityLog(), QStringList{"Probe window"});
    // No German fallback: a Null text keeps the design.
    QCOMPARE(p.cmdok->text(), QStringLiteral("OK"));
    // Properties are translated independently: the button's Null caption does not keep its tooltip
    // from being set.
    QCOMPARE(p.cmdok->toolTip(), QStringLiteral("Tip"));
    QCOMPARE(p.panLinks->text(), QStringLiteral(" Left"));
    QCOMPARE(p.panRechts->text(), QStringLiteral("Right "));
    QCOMPARE(p.fraRahmen->title(), QStringLiteral("Group"));
    QCOMPARE(p.txtName->text(), QStringLiteral("new"));
    // Shows that the row for "txtMenge" reached the control with the numbered name.
    QCOMPARE(p.txtMenge3->toolTip(), QStringLiteral("Quantity"));
    QCOMPARE(p.grdListe->property("caption").toString(), QStringLiteral("Articles"));
    QCOMPARE(p.modell->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No."));
    QCOMPARE(p.cboArt->columnCaption("Kürzel"), QStringLiteral("Code"));
    // Compared through plain, so that an access letter marked in the tab's text does not matter.
    // The second tab has no row and keeps its design text.
    QCOMPARE(AccessKeys::plain(p.tabSeiten->tabText(0)), QStringLiteral("General"));
    QCOMPARE(AccessKeys::plain(p.tabSeiten->tabText(1)), QStringLiteral("Preise"));
    QCOMPARE(p.findChild<QMenu *>("mnuDatei")->title(), QStringLiteral("File"));
    QCOMPARE(p.findChild<QAction *>("mnuEnde")->text(), QStringLiteral("Exit"));
    QCOMPARE(p.anders->text(), QStringLiteral("bleibt"));

    // The main window's caption is not logged.
    texteHinzufuegen(env.programDir(), {{"MDI0", "MDI0", "", "caption", "Haupt", "Main"}});
    QWidget mdi;
    mdi.setObjectName("MDI0");
    Texte::formularuebersetzen(&mdi);
    QCOMPARE(mdi.windowTitle(), QStringLiteral(" Main"));
    // The log still holds just the entry of the first window.
    QCOMPARE(TestEnvironment::activityLog(), QStringList{"Probe window"});
}

void TestFormularuebersetzen::formularuebersetzenFehler()
{
    // A combo with columns to translate but none defined, and a grid without columns, end the
    // translation with an error; what came before stays translated.
    TestEnvironment env;
    // The rows here have no text for a second language, and the language number is left as the
    // environment has it; the German text is expected.
    texteHinzufuegen(env.programDir(), {{"probe", "cmdok", "", "caption", "Übernehmen"}});
    QWidget w;
    w.setObjectName("probe");
    // The button must be created before the combo. Translation follows the order of the children,
    // so the button is done by the time the combo raises the error.
    auto *cmdok = new QPushButton("OK", &w);
    cmdok->setObjectName("cmdok");
    auto *cbo = new LookupCombo("cboLeer", &w);
    Q_UNUSED(cbo);
    QVERIFY_THROWS_EXCEPTION(DbError, Texte::formularuebersetzen(&w));
    QCOMPARE(cmdok->text(), QStringLiteral("Übernehmen"));

    // A second window is needed because the combo ends the run in the first one; here the grid
    // alone has to cause the error.
    QWidget w2;
    w2.setObjectName("probe");
    (new QTableView(&w2))->setObjectName("grdOhne");
    QVERIFY_THROWS_EXCEPTION(DbError, Texte::formularuebersetzen(&w2));

    // A grid on a data control whose rows are not read yet is translated without complaint.
    texteHinzufuegen(env.programDir(), {{"probe", "grdNochLeer", "", "caption", "Liste"}});
    QWidget w3;
    w3.setObjectName("probe");
    // In contrast to grdOhne, this grid has a model. The model has read nothing yet, and that
    // alone must not count as an error.
    DataControl dat("dat");
    auto *grd = new QTableView(&w3);
    grd->setObjectName("grdNochLeer");
    grd->setModel(&dat);
    Texte::formularuebersetzen(&w3);
    QCOMPARE(grd->property("caption").toString(), QStringLiteral("Liste"));
}

// The limits a window gives its fields count characters as the database does and never cut one
// in two: a surrogate pair or a letter with its combining mark is kept whole or kept out.
void TestFormularuebersetzen::feldgrenzen_data()
{
    // grenze is the limit, vorher the text already in the field, cursor the position for the
    // input, eingabe the input and erwartet the result.
    QTest::addColumn<int>("grenze");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("art"); // "einfuegen" at the cursor, "tippen" at the cursor, "mergeColumnValues" by code
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("erwartet");
    const QString a29(29, u'a'), a30(30, u'a');
    // One character, but two UTF-16 units in a QString. A limit counted in units would treat it as
    // two.
    const QString emoji = QStringLiteral("\U0001F600");
    // Two code points, e and the combining acute, which the reader sees as one letter.
    const QString eAkut = QStringLiteral("e\u0301");
    // 29 letters and the emoji make 30 characters, though 31 units: it fits exactly.
    QTest::newRow("a pair that fits") << 30 << "" << 0 << "einfuegen" << a29 + emoji << a29 + emoji;
    QTest::newRow("a pair past the limit") << 30 << "" << 0 << "einfuegen" << a30 + emoji << a30;
    QTest::newRow("a pair past the limit, by code") << 30 << "" << 0 << "setzen" << a29 + "b" + emoji << a29 + "b";
    // The e would fit as the 30th character, but its mark would be the 31st. Both stay out, since
    // a bare e would be a different letter.
    QTest::newRow("a combining mark past the limit") << 30 << "" << 0 << "einfuegen" << a29 + eAkut << a29;
    QTest::newRow("a combining mark, by code") << 5 << "" << 0 << "setzen"
                                               << "abcd" + eAkut << "abcd";
    // Five of five characters are used, so the typed x is refused and nothing after the cursor is
    // pushed out.
    QTest::newRow("typed into a full field") << 5 << "abcde" << 2 << "tippen"
                                             << "x"
                                             << "abcde";
    // The limit of 6 leaves room for one character beside the five present: x goes in at position
    // 2, y and z are dropped, and the old text stays complete.
    QTest::newRow("pasted into the middle") << 6 << "abcde" << 2 << "einfuegen"
                                            << "xyz"
                                            << "abxcde";
    // Room for 7 - 5 = 2 characters: two of the three emojis go in, although they take four units.
    QTest::newRow("a pair pasted into the middle")
        << 7 << "abcde" << 2 << "einfuegen" << emoji + emoji + emoji << "ab" + emoji + emoji + "cde";
}

void TestFormularuebersetzen::feldgrenzen()
{
    QFETCH(int, grenze);
    QFETCH(QString, vorher);
    QFETCH(int, cursor);
    QFETCH(QString, art);
    QFETCH(QString, eingabe);
    QFETCH(QString, erwartet);
    TestEnvironment env;
    QWidget w;
    w.setObjectName("probe");
    auto *txt = new QLineEdit(vorher, &w);
    txt->setObjectName("txtFeld");
    // The limit must be in place before the translation runs, as that call is what makes it count
    // in characters rather than in Qt's units.
    txt->setMaxLength(grenze); // as a .ui file sets it
    Texte::formularuebersetzen(&w);
    // Set only after the limit and the translation, because setting a limit or a text can move the
    // cursor.
    txt->setCursorPosition(cursor);
    // The three ways into a field: setText replaces the whole content, key clicks go through the
    // widget's event handling, and insert puts text at the cursor as pasting does.
    if (art == "setzen")
        txt->setText(eingabe);
    else if (art == "tippen")
        QTest::keyClicks(txt, eingabe);
    else
        txt->insert(eingabe);
    QCOMPARE(txt->text(), erwartet);
    QVERIFY(!txt->text().contains(QChar::ReplacementCharacter));
}

void TestFormularuebersetzen::spracheBeimStartOhneDatei()
{
    TestEnvironment env;
    int gefragt = 0;
    auto alt = Texte::chooseLanguageHook();
    // Stands in for the dialog, which would otherwise wait for a user. The counter shows that the
    // question was asked once.
    Texte::chooseLanguageHook() = [&](QWidget *) -> std::optional<int> {
        ++gefragt;
        return 3;
    };
    Texte::languageAtStart();
    // Put back before the first comparison: a failing QCOMPARE leaves the function at once, and
    // the hook would then keep a lambda referring to a local variable that is gone.
    Texte::chooseLanguageHook() = alt;
    QCOMPARE(gefragt, 1);
    QCOMPARE(g().SpracheNr, 3);
    // The choice is stored as the number and a line end. A missing file yields "?" and so fails
    // the comparison.
    QCOMPARE(Files::readTextFile(QDir(env.programDir()).filePath("SPRACHE.DAT")).value_or("?"), QStringLiteral("3\n"));
}

// The choice at the first start stands beside the start's picture, which stays in sight.
void TestFormularuebersetzen::spracheneuNebenDemStartbild()
{
    TestEnvironment env;
    QWidget bild(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    bild.resize(420, 320);
    bild.move(200, 150);
    bild.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bild));
    QRect gezeigt;
    // The hook blocks in the modal dialog's event loop, so the timer has to be set beforehand; it
    // fires inside that loop. The geometry is read before reject, while the dialog is still shown.
    QTimer::singleShot(0, [&] {
        if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            gezeigt = dlg->frameGeometry();
            dlg->reject();
        }
    });
    Texte::chooseLanguageHook()(&bild);
    // A null rectangle means that no modal dialog was up when the timer fired, which would make
    // the check for overlap meaningless.
    QVERIFY(!gezeigt.isNull());
    QVERIFY2(!gezeigt.intersects(bild.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(gezeigt.x()).arg(gezeigt.y()).arg(gezeigt.width()).arg(gezeigt.height())));
    // Standing beside the picture is not enough: the dialog, frame included, must also lie fully
    // on the screen.
    QVERIFY(bild.screen()->availableGeometry().contains(gezeigt));
}

void TestFormularuebersetzen::spracheneuOk()
{
    TestEnvironment env;
    spracheneu dlg;
    QCOMPARE(dlg.lstSprache->count(), 5);
    QCOMPARE(dlg.lstSprache->item(2)->text(), QStringLiteral("Français"));
    QCOMPARE(dlg.lstSprache->currentRow(), 0);
    // Rows count from 0 and languages from 1, so row 4 becomes language 5 in both the global and
    // chosenIndex().
    dlg.lstSprache->setCurrentRow(4);
    QTest::mouseClick(dlg.cmdok, Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(g().SpracheNr, 5);
    QCOMPARE(dlg.chosenIndex(), 5);
}

void TestFormularuebersetzen::spracheneuUebersetzt()
{
    TestEnvironment env;
    spracheneu dlg;
    Texte::formularuebersetzen(&dlg);
    QCOMPARE(dlg.windowTitle(), QStringLiteral(" Sprache wählen"));
}


// No two captions of a window share an access letter: the window's OK keeps its own, the others
// keep theirs in the order they were made; a caption that loses its letter takes a free one of
// its own, or none. What the user reads stays the same.
void TestFormularuebersetzen::zugriffsbuchstaben_data()
{
    QTest::addColumn<QStringList>("namen");
    QTest::addColumn<QStringList>("vorher");
    QTest::addColumn<QStringList>("nachher");
    // Both want O. The OK button wins although it was made second, and the other caption moves to
    // its first free letter, N.
    QTest::newRow("OK keeps its letter") << QStringList{"cmdoben", "cmdok"} << QStringList{"Nach &oben", "&Ok"}
                                         << QStringList{"&Nach oben", "&Ok"};
    // A belongs to the button made first, so "Abbrechen" goes on to its next letter, b.
    QTest::newRow("the first made keeps it")
        << QStringList{"cmdalle", "cmdabbrechen"} << QStringList{"&Alle", "&Abbrechen"}
        << QStringList{"&Alle", "A&bbrechen"};
    // The caption has no second letter to fall back on, so the mark is removed altogether.
    QTest::newRow("none free: no letter") << QStringList{"cmdx", "cmdy"} << QStringList{"&X", "&X"}
                                          << QStringList{"&X", "X"};
    QTest::newRow("a caption without letter gets none")
        << QStringList{"cmdalle", "cmdabbrechen"} << QStringList{"Alle", "&Abbrechen"}
        << QStringList{"Alle", "&Abbrechen"};
    // A doubled ampersand is a literal one and marks no letter. The V of "Verkauf" is the access
    // letter, so "Vorschau" takes o.
    QTest::newRow("a plain ampersand stays") << QStringList{"cmdkauf", "cmdvorschau"}
                                             << QStringList{"Kauf && &Verkauf", "&Vorschau"}
                                             << QStringList{"Kauf && &Verkauf", "V&orschau"};
    // A label with a buddy competes for letters like a button: N is taken, and "Neu" gets e.
    QTest::newRow("label of a field") << QStringList{"lblName", "cmdneu"} << QStringList{"&Name:", "&Neu"}
                                      << QStringList{"&Name:", "N&eu"};
}

void TestFormularuebersetzen::zugriffsbuchstaben()
{
    QFETCH(QStringList, namen);
    QFETCH(QStringList, vorher);
    QFETCH(QStringList, nachher);
    TestEnvironment env;
    QWidget frm;
    frm.setObjectName("probe");
    auto *feld = new QLineEdit(&frm);
    // Labels and buttons have no common base class with text(), so each control gives a small
    // function that reads its caption later, after the letters were assigned.
    QList<std::function<QString()>> texte;
    // The controls are created in the order of the names; that order decides who keeps a disputed
    // letter.
    for (int i = 0; i < namen.size(); ++i) {
        if (namen[i].startsWith("lbl")) {
            auto *l = new QLabel(vorher[i], &frm);
            l->setObjectName(namen[i]);
            // In Qt a label's ampersand acts as an access key only when the label has a buddy.
            l->setBuddy(feld);
            texte << [l] { return l->text(); };
        } else {
            auto *b = new QPushButton(vorher[i], &frm);
            b->setObjectName(namen[i]);
            texte << [b] { return b->text(); };
        }
    }
    AccessKeys::labelWindow(&frm);
    QStringList ist;
    for (const auto &t : texte)
        ist << t();
    QCOMPARE(ist, nachher);
    // With the marks removed, the captions must equal the ones before: letters may move, but the
    // wording may not change.
    for (int i = 0; i < ist.size(); ++i)
        QCOMPARE(AccessKeys::plain(ist[i]), AccessKeys::plain(vorher[i]));
}

QTEST_MAIN(TestFormularuebersetzen)
#include "tst_formularuebersetzen.moc"
