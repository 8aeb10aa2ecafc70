// The measured-value definitions editor on the biogas template plant, opened from the master-data
// window: numbers within 1 to 50, the checks of its fields, the colour field and what a save and
// a delete leave in the plant.
#include "masterdata/eingabe.h"
#include "masterdata/vorlagenanlage.h"

#include "common/datacontrol.h"
#include "operations/stammmesswerte.h"
#include "ui/colorswatch.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A plant with one unit, a set of definitions and the editor open on them. The default numbers 1,
// 2 and 4 leave 3 as the lowest free number and 4 as one already taken, and the tests below rely
// on both.
class MesswertAnlage : public Anlage
{
public:
    explicit MesswertAnlage(const QList<int> &nummern = {1, 2, 4}) : Anlage(true)
    {
        // The unit comes first because each definition stores its key.
        exec("insert into Einheiten (aktiv, status, nummer, bezeichnung, kurzbezeichnung) values "
             "(1, 0, 90, 'Grad', '°C')");
        grad = wert("select lnummer from Einheiten where nummer = 90").toLongLong();
        // The values the tests read back later: colour 255, target 5, two decimals and point size
        // 3. They are inserted before the editor opens, so it starts with these definitions
        // loaded.
        for (int n : nummern)
            exec("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, Einheit, Farbe, "
                 "Summierung, Sollwert, Dezimalstellen, Punktgröße) values (0, 1, ?, ?, 'T', ?, 255, 0, 5, 2, 3)",
                 {n, QStringLiteral("Wert %1").arg(n), grad});
        stammMesswerte::registrieren();
        ed = editor<stammMesswerte>(QStringLiteral("Messwerte"));
        // QVERIFY would merely return from the constructor and let the test go on with a null
        // editor, so the program is stopped instead.
        if (!ed)
            qFatal("fixture: no definitions window");
    }

    // The unit's key (lnummer), not its number 90; definitions refer to the key.
    qint64 grad = 0;
    stammMesswerte *ed = nullptr;
};

// A complete new definition, ready for OK.
void ausfuellen(stammMesswerte *ed)
{
    // Number, colour, decimals and target keep what the editor preset, so a test can change one
    // field and leave the rest valid.
    ed->txtbezeichnung->setText(QStringLiteral("Temperatur"));
    ed->txtKurzbezeichnung->setText(QStringLiteral("Temp"));
    WindowFixture::tippen(ed->einheit.cbo->lineEdit(), QStringLiteral("Grad"), nullptr, WindowFixture::zeichenweise());
    // Moves the focus out of the unit field, so that the typed "Grad" has been handled as a
    // finished entry before the caller goes on.
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
}

} // namespace

class TestMesswertkatalog : public QObject
{
    Q_OBJECT
private slots:
    void neuUndLaden();
    void grenzeVon50();
    void abgewiesen_data();
    void abgewiesen();
    void farbeBeimBetreten();
    void loeschen_data();
    void loeschen();
};

// A new definition takes the lowest free number; what was entered is stored as entered, the
// target as a whole number, and shows again with the decimals' pattern.
void TestMesswertkatalog::neuUndLaden()
{
    MesswertAnlage a;
    stammMesswerte *ed = a.ed;
    ed->cmdneu->click();
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("3"));
    QCOMPARE(ed->cbopunktgroesse->currentText(), QStringLiteral("4"));
    QCOMPARE(ed->cbostrichstaerkesoll->count(), 6);
    QCOMPARE(ed->cbopunktgroessesoll->count(), 11);
    ausfuellen(ed);
    WindowFixture::tippen(ed->txtDezimalstellen, QStringLiteral("2"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::tippen(ed->txtSollWert, QStringLiteral("-12"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    ed->cbostrichstaerke->setCurrentIndex(5);
    ScriptedDialogs &d = a.dialoge();
    // The answer has to be queued before the click, because the dialog is answered while click()
    // is still running.
    d.expectColor(QColor(10, 20, 30));
    ed->cmdFarbe->click();
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(ed->Modus, WindowMode::Change);
    // One string compares nine columns at once. In SQL, joining with null gives null, so the empty
    // remark is replaced by the word 'null'; otherwise the whole result would be lost. The colour
    // is red + green * 256 + blue * 65536, here 10 + 5120 + 1966080 = 1971210.
    QCOMPARE(a.wert("select Nummer || '/' || Kurzbezeichnung || '/' || Einheit || '/' || Farbe || '/' || Sollwert || "
                    "'/' || Dezimalstellen || '/' || Strichstärke || '/' || Summierung || '/' || "
                    "ifnull(Anmerkung, 'null') from Messwerte where Bezeichnung = 'Temperatur'")
                 .toString(),
             QStringLiteral("3/Temp/%1/%2/-12/2/5/1/null").arg(a.grad).arg(10 + 20 * 256 + 30 * 65536));

    // Goes to definition 1 from the fixture, whose values differ from those just entered, so
    // fields left over from the new record would show. Its target 5 with two decimals appears as
    // "5,00".
    QVERIFY(ed->dat->moveTo(0));
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("1"));
    QCOMPARE(ed->txtSollWert->text(), QStringLiteral("5,00"));
    QCOMPARE(ed->cbopunktgroesse->currentText(), QStringLiteral("3"));
    QCOMPARE(ed->txtFarbe->vbColor(), 255);
    QCOMPARE(ed->einheit.cbo->text(), QStringLiteral(" 90 Grad"));
}

// With every number up to 50 in use, new and copy are refused and the window returns to the
// definition it showed.
void TestMesswertkatalog::grenzeVon50()
{
    QList<int> alle;
    for (int n = 1; n <= 50; ++n)
        alle << n;
    MesswertAnlage a(alle);
    stammMesswerte *ed = a.ed;
    ScriptedDialogs &d = a.dialoge();
    // Each refusal has to leave the editor in change mode on definition 1, which is also the state
    // the next button starts from.
    for (QPushButton *b : {ed->cmdneu, ed->cmdkopieren}) {
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("höchstens 50"));
        b->click();
        QCOMPARE(d.pending(), 0);
        QCOMPARE(ed->Modus, WindowMode::Change);
        QCOMPARE(ed->txtnummer->text(), QStringLiteral("1"));
    }
    // The row is deleted behind the open editor's back, so finding 17 shows that the free number
    // comes from the table as it is now and not from what was loaded earlier.
    a.exec("delete from Messwerte where Nummer = 17");
    ed->cmdneu->click();
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("17"));
}

void TestMesswertkatalog::abgewiesen_data()
{
    // Holds the object name of the widget, which abgewiesen() looks up with findChild().
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    // 51 and 0 lie just outside the range on either side.
    QTest::newRow("number above 50") << "txtnummer"
                                     << "51"
                                     << "zwischen 1 und 50";
    QTest::newRow("number 0") << "txtnummer"
                              << "0"
                              << "zwischen 1 und 50";
    // Number 4 belongs to a definition the fixture created.
    QTest::newRow("number in use") << "txtnummer"
                                   << "4"
                                   << "bereits vergeben";
    QTest::newRow("name starting with a number") << "txtbezeichnung"
                                                 << "3 Tage"
                                                 << "Bezeichnung";
    QTest::newRow("short name empty") << "txtKurzbezeichnung"
                                      << ""
                                      << "Kurzbezeichnung";
    QTest::newRow("short name starting with a number") << "txtKurzbezeichnung"
                                                       << "12 h"
                                                       << "Kurzbezeichnung";
    QTest::newRow("no such unit") << "cboEinheit"
                                  << "Kilo"
                                  << "Einheit";
    QTest::newRow("decimals 5") << "txtDezimalstellen"
                                << "5"
                                << "Dezimalstellen";
    // The comma is the decimal separator, so this is twelve and three quarters, while the target
    // has to be a whole number.
    QTest::newRow("target with decimals") << "txtSollWert"
                                          << "12,75"
                                          << "Sollwert";
}

// A refused field says why, keeps the focus and keeps the definition from being stored.
void TestMesswertkatalog::abgewiesen()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    MesswertAnlage a;
    stammMesswerte *ed = a.ed;
    ed->cmdneu->click();
    ausfuellen(ed);
    auto *w = ed->findChild<QWidget *>(feld);
    QVERIFY(w);
    // Some fields are line edits themselves, others are composite widgets with a line edit inside;
    // the typing needs the inner one.
    auto *l = qobject_cast<QLineEdit *>(w) ? qobject_cast<QLineEdit *>(w) : w->findChild<QLineEdit *>();
    QVERIFY(l);
    ScriptedDialogs &d = a.dialoge();
    // Queued before the typing, so the message is answered whether it comes while the field is
    // being edited or at OK.
    d.expectMessage(Dialogs::Answer::Ok, meldung);
    // Typed last, with the focus still in the field when OK is clicked, so the save itself has to
    // deal with an unfinished entry.
    WindowFixture::tippen(l, eingabe, nullptr, WindowFixture::zeichenweise());
    ed->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(d.pending(), 0);
    // One message in total: the refusal may not be repeated by a second check of the same field.
    QCOMPARE(d.shown().size(), 1);
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(a.wert("select count(*) from Messwerte where Bezeichnung = 'Temperatur'").toInt(), 0);
}

// Entering the colour field opens the dialog once; cancelling keeps the colour, and the focus
// coming back when the window is activated again opens nothing.
void TestMesswertkatalog::farbeBeimBetreten()
{
    MesswertAnlage a;
    stammMesswerte *ed = a.ed;
    ScriptedDialogs &d = a.dialoge();
    // No colour stands for a cancelled dialog.
    d.expectColor(std::nullopt);
    WindowFixture::betreten(ed->txtFarbe, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);
    QCOMPARE(ed->txtFarbe->vbColor(), 255);
    QCOMPARE(ed->SpeicherStatus, 1);
    // Imitates the focus event Qt sends when a window becomes active again. The reason is what
    // sets it apart from a user entering the field, and no dialog answer is queued for it.
    QFocusEvent zurueck(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(ed->txtFarbe, &zurueck);
    QCoreApplication::processEvents();
    QCOMPARE(d.shown().size(), 1);
    d.expectColor(QColor(Qt::blue));
    // The focus has to leave the colour field first, or the next click would not count as entering
    // it.
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    WindowFixture::betreten(ed->txtFarbe, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);
    // Blue sits in the highest of the three bytes, so pure blue is 0xFF0000, while the 255 from
    // before is pure red.
    QCOMPARE(ed->txtFarbe->vbColor(), 0xFF0000);
}

void TestMesswertkatalog::loeschen_data()
{
    QTest::addColumn<bool>("fahrzeug");
    QTest::newRow("unused: gone, its hourly values stay") << false;
    QTest::newRow("named by a vehicle: refused") << true;
}

// A delete never touches the hourly values; the database refuses one that a vehicle names.
void TestMesswertkatalog::loeschen()
{
    QFETCH(bool, fahrzeug);
    MesswertAnlage a;
    stammMesswerte *ed = a.ed;
    // Read before the delete, since the vehicle below refers to the definition by this key.
    const qint64 eins = a.wert("select lnummer from Messwerte where Nummer = 1").toLongLong();
    // A value in column Messwert1, the one belonging to definition 1, so the final check shows
    // whether deleting the definition reached into the readings.
    a.exec("insert into MesswerteStunde (Datum, Stunde, Messwert1) values ('20240101', 3, 70000)");
    if (fahrzeug)
        a.exec("insert into Fahrzeuge (aktiv, status, nummer, bezeichnung, Messwert) values (1, 0, 5, 'Traktor', ?)",
               {eins});
    ScriptedDialogs &d = a.dialoge();
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich gelöscht"));
    // Comes after the confirmation, in the order the dialogs appear: the user agrees first, then
    // the database refuses. Without a vehicle, no second message is expected.
    if (fahrzeug)
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gelöscht"));
    ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert("select count(*) from Messwerte where Nummer = 1").toInt(), fahrzeug ? 1 : 0);
    QCOMPARE(a.wert("select Messwert1 from MesswerteStunde").toLongLong(), 70000);
}

QTEST_MAIN(TestMesswertkatalog)
#include "tst_messwertkatalog.moc"
