// The analysis-parameter and analysis-kind editors on the biogas template plant: the parameter's
// values and colour, the slot resolution and colours of a kind, refused deletes of rows in use.
#include "masterdata/eingabe.h"
#include "masterdata/vorlagenanlage.h"

#include "common/datacontrol.h"
#include "operations/stammanalyse.h"
#include "operations/stammanalyseparameter.h"
#include "ui/colorswatch.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

// Colours are held as one number with blue in the high byte and red in the low one, so 0xFF0000 is
// blue and lands in the column as 16711680. Green sits in the middle byte and reads the same in
// either order.
constexpr qint64 Blau = 0xFF0000;
constexpr qint64 Gruen = 0x00FF00;

// Parameters 12 "Schwefel" (blue) and 123 "Stickstoff" (green), an inactive 7 "Alt".
class AnalyseAnlage : public Anlage
{
public:
    // The base constructor has already opened the biogas plant and shown the main window when this
    // body runs. The rows are therefore added to a live plant, but before a test opens a catalogue
    // that lists them.
    AnalyseAnlage() : Anlage(true)
    {
        // The five placeholders are Aktiv, Nummer, Bezeichnung, Einheit and Farbe, in that order;
        // status, target and range are fixed at 0.
        const QString sql = QStringLiteral("insert into Analyseparameter (Status, Aktiv, Nummer, Bezeichnung, Einheit, "
                                           "Farbe, SollWert, Von, Bis) values (0, ?, ?, ?, ?, ?, 0, 0, 0)");
        // Aktiv = -1 marks the built-in row of a table, as opposed to 1 for active and 0 for
        // inactive.
        const QVariant einheit = wert("select lnummer from Einheiten where aktiv = -1");
        exec(sql, {1, 12, QStringLiteral("Schwefel"), einheit, Blau});
        exec(sql, {1, 123, QStringLiteral("Stickstoff"), einheit, Gruen});
        exec(sql, {0, 7, QStringLiteral("Alt"), einheit, 0});
        // The insert does not hand back the key, so it is read again through the number.
        schwefel = schluessel(12);
        stickstoff = schluessel(123);
        eingebaut = wert("select lnummer from Analyseparameter where aktiv = -1").toLongLong();
        stammAnalyseParameter::registrieren();
        stammAnalyse::registrieren();
    }
    // The query has no order, so it gives a definite key only while a single parameter holds the
    // number.
    qint64 schluessel(int nummer) const
    {
        return wert("select lnummer from Analyseparameter where Nummer = ?", {nummer}).toLongLong();
    }

    qint64 schwefel = 0, stickstoff = 0, eingebaut = 0;
};

} // namespace

// Qt Test runs the private slots in turn; a slot ending in _data only supplies the rows for its
// namesake. Every test body builds its own AnalyseAnlage, once per data row, and starts from the
// same inserted parameters.
class TestAnalysekataloge : public QObject
{
    Q_OBJECT
private slots:
    void parameterSpeichern();
    void parameterAbgewiesen_data();
    void parameterAbgewiesen();
    void platzAufloesen_data();
    void platzAufloesen();
    void platzFarben();
    void verwendetNichtGeloescht_data();
    void verwendetNichtGeloescht();
    void sperreBeiJederAktivierung();
};

// A new parameter starts on the built-in unit and white; what is entered is stored with two
// decimals, a range "from" above "to" included; an emptied remark is stored as none.
void TestAnalysekataloge::parameterSpeichern()
{
    AnalyseAnlage a;
    auto *ed = a.editor<stammAnalyseParameter>(QStringLiteral("Analyseparameter"));
    QVERIFY(ed);
    ed->cmdneu->click();
    // The proposal is the highest number plus one, 123 + 1; the gap between 12 and 123 is not
    // filled.
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("124"));
    QCOMPARE(ed->txtFarbe->vbColor(), 0xFFFFFF);
    ed->txtbezeichnung->setText(QStringLiteral("Phosphor"));
    WindowFixture::tippen(ed->txtSollWert, QStringLiteral("1,5"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->txtVon, QStringLiteral("10"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->txtBis, QStringLiteral("-2,25"), nullptr, WindowFixture::zeichenweise());
    ScriptedDialogs &d = a.dialoge();
    // The answer has to be queued first, because entering the colour field with the mouse is what
    // opens the colour dialog.
    d.expectColor(QColor(Qt::green));
    WindowFixture::betreten(ed->txtFarbe, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);
    // Amounts are stored as whole numbers of ten-thousandths: 1,5 becomes 15000, 10 becomes 100000
    // and -2,25 becomes -22500. The ifnull is needed because joining a null with || would turn the
    // whole text into null.
    QCOMPARE(a.wert("select SollWert || '/' || Von || '/' || Bis || '/' || Farbe || '/' || Einheit || '/' || "
                    "ifnull(Anmerkung, 'null') from Analyseparameter where Bezeichnung = 'Phosphor'")
                 .toString(),
             QStringLiteral("15000/100000/-22500/%1/%2/null")
                 .arg(Gruen)
                 .arg(a.wert("select lnummer from Einheiten where aktiv = -1").toLongLong()));
}

void TestAnalysekataloge::parameterAbgewiesen_data()
{
    // The object name of the field, used with findChild, so it must match the widget's name
    // exactly.
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    // 12 belongs to "Schwefel", which the fixture inserted.
    QTest::newRow("number in use") << "txtnummer"
                                   << "12"
                                   << "bereits vergeben";
    QTest::newRow("name starting with a number") << "txtbezeichnung"
                                                 << "2 Proben"
                                                 << "Bezeichnung";
    QTest::newRow("no such unit") << "cboEinheit"
                                  << "Kilo"
                                  << "Einheit";
    QTest::newRow("target too large") << "txtSollWert"
                                      << "1000000000"
                                      << "Sollwert";
    QTest::newRow("lower end too large") << "txtVon"
                                         << "1000000000"
                                         << "\"von\"";
}

void TestAnalysekataloge::parameterAbgewiesen()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    AnalyseAnlage a;
    auto *ed = a.editor<stammAnalyseParameter>(QStringLiteral("Analyseparameter"));
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Phosphor"));
    auto *w = ed->findChild<QWidget *>(feld);
    QVERIFY(w);
    // A plain field is a line edit itself, while cboEinheit only contains one; the typing needs
    // the line edit in both cases.
    auto *l = qobject_cast<QLineEdit *>(w) ? qobject_cast<QLineEdit *>(w) : w->findChild<QLineEdit *>();
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Ok, meldung);
    WindowFixture::tippen(l, eingabe, nullptr, WindowFixture::zeichenweise());
    // Moving on to the check box makes the field lose the focus, which gives a check on leaving
    // its chance to refuse.
    WindowFixture::betreten(ed->chkaktiv, WindowFixture::Eingabe::Maus);
    // Some entries are refused on leaving the field, others not before OK. OK is clicked only
    // while the message is still outstanding, since a second refusal would find no answer queued.
    if (d.pending() > 0)
        ed->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    // Still in New mode and with no row written, the form has kept the entry open instead of
    // saving part of it.
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(a.wert("select count(*) from Analyseparameter where Bezeichnung = 'Phosphor'").toInt(), 0);
}

void TestAnalysekataloge::platzAufloesen_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<int>("nummer"); // the parameter resolved, -1 refused
    QTest::newRow("0: the built-in parameter") << "0" << 0;
    QTest::newRow("a number") << "12" << 12;
    // No parameter is named "1234", so the first three characters, "123", are taken as the number.
    QTest::newRow("only three characters count") << "1234" << 123;
    QTest::newRow("the exact name") << "Stickstoff" << 123;
    QTest::newRow("name in other case") << "stickstoff" << -1;
    QTest::newRow("empty") << "" << -1;
    // Number 7 does exist, but its row has Aktiv 0, so existence alone is not enough.
    QTest::newRow("inactive parameter by number") << "7" << -1;
}

// Leaving a slot resolves its text by exact name, then by the number in its first three
// characters; what resolves nothing keeps the focus and the kind unsaved.
void TestAnalysekataloge::platzAufloesen()
{
    QFETCH(QString, eingabe);
    QFETCH(int, nummer);
    AnalyseAnlage a;
    auto *ed = a.editor<stammAnalyse>(QStringLiteral("Analyse"));
    QVERIFY(ed);
    ed->cmdneu->click();
    ed->txtbezeichnung->setText(QStringLiteral("Gärrest"));
    ScriptedDialogs &d = a.dialoge();
    if (nummer < 0)
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Analyseparameter"));
    // The array counts from 0 and the columns from 1: cboWert[3] is stored in AParameter4, which
    // the query below reads.
    WindowFixture::tippen(ed->cboWert[3]->lineEdit(), eingabe, nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);
    if (nummer < 0) {
        QCOMPARE(QApplication::focusWidget(), ed->cboWert[3]->lineEdit());
        return;
    }
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);
    // Number 0 stands for the built-in row, whose key the fixture took by aktiv = -1 and not by
    // number.
    QCOMPARE(a.wert("select AParameter4 from Analyse where Bezeichnung = 'Gärrest'").toLongLong(),
             nummer == 0 ? a.eingebaut : a.schluessel(nummer));
}

// A new kind's slots start on the built-in parameter with its colour; a row chosen from the list
// brings its colour, a typed name does not; a loaded kind shows its own stored colours.
void TestAnalysekataloge::platzFarben()
{
    AnalyseAnlage a;
    // This must precede the click on new, which copies the built-in colour into the slots. 1234
    // differs from the other colours used here, so a slot that kept its starting colour can be
    // recognised.
    a.exec("update Analyseparameter set Farbe = 1234 where aktiv = -1");
    auto *ed = a.editor<stammAnalyse>(QStringLiteral("Analyse"));
    ed->cmdneu->click();
    // The number is padded to three places before the name, hence two blanks before 0 and one
    // before 12.
    QCOMPARE(ed->cboWert[9]->text(), QStringLiteral("  0 nicht zugeordnet"));
    QCOMPARE(ed->txtFarbeWert[9]->vbColor(), 1234);
    ed->txtbezeichnung->setText(QStringLiteral("Gärrest"));

    WindowFixture::betreten(ed->cboWert[0]->lineEdit(), WindowFixture::Eingabe::Maus);
    // Finds the list row by key, because chooseRow takes a position and the position depends on
    // the list's order. The -1 for a missing row is caught before it could be used as an index.
    const int zeile = [&] {
        for (int r = 0; r < ed->datWert[0]->recordCount(); ++r)
            if (ed->datWert[0]->value(r, QStringLiteral("lnummer")).toLongLong() == a.schwefel)
                return r;
        return -1;
    }();
    QVERIFY(zeile >= 0);
    ed->cboWert[0]->chooseRow(zeile);
    QCOMPARE(ed->txtFarbeWert[0]->vbColor(), Blau);
    WindowFixture::tippen(ed->cboWert[1]->lineEdit(), QStringLiteral("Schwefel"), nullptr,
                          WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    // The typed name did resolve, as the tag holds the parameter's key; only the colour stays at
    // 1234.
    QCOMPARE(ed->cboWert[1]->tag(), QString::number(a.schwefel));
    QCOMPARE(ed->txtFarbeWert[1]->vbColor(), 1234);
    ScriptedDialogs &d = a.dialoge();
    // An answer without a colour stands for a dialog left without a choice, and the slot must then
    // keep what it had.
    d.expectColor(std::nullopt);
    ed->cmdFarbeWert[2]->click();
    QCOMPARE(ed->txtFarbeWert[2]->vbColor(), 1234);
    ed->cmdok->click();
    // Slots 1 and 2 hold the same parameter with different colours, 16711680 and 1234, so the
    // colour is saved per slot. AParameter10 shows that an untouched slot is stored with the
    // built-in key.
    QCOMPARE(a.wert("select AParameter1 || '/' || Farbe1 || '/' || AParameter2 || '/' || Farbe2 || '/' || "
                    "AParameter10 from Analyse where Bezeichnung = 'Gärrest'")
                 .toString(),
             QStringLiteral("%1/%2/%1/1234/%3").arg(a.schwefel).arg(Blau).arg(a.eingebaut));

    // Only the kind's own colour changes, while the parameter stays blue. Seeing 77 after the
    // reload proves that the colour comes from Farbe1 and not from the parameter.
    a.exec("update Analyse set Farbe1 = 77 where Bezeichnung = 'Gärrest'");
    ed->Anzeige();
    ed->Laden();
    QCOMPARE(ed->cboWert[0]->text(), QStringLiteral(" 12 Schwefel"));
    QCOMPARE(ed->txtFarbeWert[0]->vbColor(), 77);
}

void TestAnalysekataloge::verwendetNichtGeloescht_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::newRow("parameter in a kind's slot") << "Analyseparameter";
    QTest::newRow("kind named by a maintenance job") << "Analyse";
}

// A row that another still names stays, with the delete message.
void TestAnalysekataloge::verwendetNichtGeloescht()
{
    QFETCH(QString, knoten);
    AnalyseAnlage a;
    QString felder, werte;
    // Builds the column and value lists for all ten slots: ", AParameter1, Farbe1" pairs with the
    // key of "Schwefel" and 0, the other nine with the built-in key and 0.
    for (int i = 1; i <= 10; ++i) {
        felder += QStringLiteral(", AParameter%1, Farbe%1").arg(i);
        werte += QStringLiteral(", %1, 0").arg(i == 1 ? a.schwefel : a.eingebaut);
    }
    a.exec(QStringLiteral("insert into Analyse (Status, Aktiv, Nummer, Bezeichnung%1) values (0, 1, 1, 'Gärrest'%2)")
               .arg(felder, werte));
    const qint64 art = a.wert("select lnummer from Analyse where Nummer = 1").toLongLong();
    // The job names the kind and the kind names the parameter, so one set of rows serves both data
    // rows.
    a.exec("insert into Wartungsarbeit (Status, Aktiv, Nummer, Bezeichnung, Analyse) values (0, 1, 1, 'Öl', ?)", {art});
    // The common base class is enough here, since the test uses just the list, the name field and
    // the delete button.
    auto *ed = a.editor<Katalogformular>(knoten);
    QVERIFY(ed);
    QVERIFY(ed->dat->moveTo(0));
    // Makes sure that the first list row is the one in use; otherwise the delete below would be
    // tried on some other row.
    QCOMPARE(ed->txtbezeichnung->text(),
             knoten == QLatin1String("Analyse") ? QStringLiteral("Gärrest") : QStringLiteral("Schwefel"));
    ScriptedDialogs &d = a.dialoge();
    // Two dialogs come in this order: the question, answered with yes so that the delete is really
    // attempted, then the refusal.
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich gelöscht"));
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gelöscht"));
    ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert("select count(*) from Analyse where Nummer = 1").toInt(), 1);
    QCOMPARE(a.wert("select count(*) from Analyseparameter where Nummer = 12").toInt(), 1);
}

// For a user who may only read kinds, new, copy and delete are locked again whenever the window
// becomes active, after the list mode enabled them.
void TestAnalysekataloge::sperreBeiJederAktivierung()
{
    AnalyseAnlage a;
    auto *ed = a.editor<stammAnalyse>(QStringLiteral("Analyse"));
    ed->setNurLesenRecht(-1);
    // Enabled by hand to stand in for the list mode; without this the final check could pass on a
    // button that had been off all along.
    ed->cmdneu->setEnabled(true);
    QMdiArea *flaeche = a.haupt->mdiArea();
    // Remembered before the second window is added, because that one becomes the active window.
    QMdiSubWindow *eigenes = flaeche->activeSubWindow();
    QMdiSubWindow *anderes = flaeche->addSubWindow(new QWidget);
    anderes->show();
    flaeche->setActiveSubWindow(anderes);
    // The events are handled between the two switches so that the editor's window really loses
    // activation and then gains it again.
    QCoreApplication::processEvents();
    flaeche->setActiveSubWindow(eigenes);
    QCoreApplication::processEvents();
    QVERIFY(!ed->cmdneu->isEnabled());
    QVERIFY(!ed->cmdkopieren->isEnabled());
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAnalysekataloge)
#include "tst_analysekataloge.moc"
