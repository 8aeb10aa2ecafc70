/*
 * Drives the catalogue editors of the master data window through their widgets and checks the
 * outcome in the database. A test builds an Anlage, prepares table rows with SQL, opens an editor
 * by the name of its tree node, then types, clicks and moves the focus as a user would. Field
 * checks run when the focus leaves a field, so the tests move it on purpose before they look at
 * Fehler, a tag or a message. Expected messages are queued in ScriptedDialogs before the action
 * that raises them, and pending() at 0 afterwards shows that they appeared. Rights, options and
 * time come from g() and Clock, which are global and are set before the step that reads them.
 */
#include "eingabe.h"
#include "support/testenvironment.h"
#include "vorlagenanlage.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "masterdata/cataloguetable.h"
#include "masterdata/katalogformular.h"
#include "masterdata/stamm.h"
#include "masterdata/stammbezirke.h"
#include "masterdata/stammlaender.h"
#include "masterdata/stammpreislisten.h"
#include "masterdata/stammstaaten.h"
#include "masterdata/stammzeitraeume.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "shell/mdi0.h"
#include "ui/datefield.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// A rights string with digit `d` at the place of code `code` and "0" elsewhere.
QString rechte(const QString &code, QChar d)
{
    // The codes in instanzen_data go up to 60, so the string needs 61 places counted from 0. Code
    // "47" with digit 1 gives 47 zeros, a 1 and 13 zeros. An empty code converts to 0 and sets the
    // first place; a code above 60 would index past the end.
    QString r(61, u'0');
    r[code.toInt()] = d;
    return r;
}

// Leaves every field valid for a new row: name, and the short code of a state.
void pflichtfelderFuellen(Katalogformular *ed, const QString &name)
{
    // The number is left alone, so the caller decides whether the proposal stands. For a catalogue
    // other than the states the cast gives null and only the name is set.
    ed->txtbezeichnung->setText(name);
    if (auto *s = qobject_cast<stammstaaten *>(ed))
        s->txtKuerzel->setText(QStringLiteral("XY"));
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is no test
// itself: it fills the table for the slot of the same name, which then runs once per row and reads
// it with QFETCH. The pairing is by name alone, so the two must be renamed together.
class TestKatalogInstanzen : public QObject
{
    Q_OBJECT
private slots:
    void instanzen_data();
    void instanzen();
    void ohneEigenesRecht_data();
    void ohneEigenesRecht();
    void elternAufloesen_data();
    void elternAufloesen();
    void elternListen();
    void loeschenVerweigert_data();
    void loeschenVerweigert();
    void preislisteNeu();
    void preislisteDaten_data();
    void preislisteDaten();
    void preislisteLaden();
    void kuerzel_data();
    void kuerzel();
    void enterChain_data();
    void enterChain();
    void stilleNamenspruefung();
};

// The rows also pin the window and table name of each node, umlauts and capitals included. An
// empty code stands only in rows that the biogas tree does not offer. The rights part of the test
// runs just for rows it does offer, so an empty code never reaches rechte().
void TestKatalogInstanzen::instanzen_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("stempel");
    QTest::addColumn<bool>("handel"); // offered in the merchandise tree
    QTest::addColumn<bool>("biogas"); // offered in the biogas tree
    QTest::newRow("employees") << "Mitarbeiter"
                               << "stammmitarbeiter"
                               << "Mitarbeiter"
                               << "" << false << true << false;
    QTest::newRow("price lists") << "Preislisten"
                                 << "stammpreislisten"
                                 << "Preislisten"
                                 << "47" << true << true << true;
    QTest::newRow("seasons") << "Saisonen"
                             << "stammsaisonen"
                             << "Saisonen"
                             << "51" << false << true << false;
    QTest::newRow("quality criteria") << "Qualitätskriterien"
                                      << "stammqualitätskriterien"
                                      << "Qualitätskriterien"
                                      << "48" << true << true << true;
    QTest::newRow("locations") << "Standorte"
                               << "stammstandorte"
                               << "Standorte"
                               << "52" << true << true << true;
    QTest::newRow("tours") << "Touren"
                           << "stammTouren"
                           << "Touren"
                           << "56" << true << true << true;
    QTest::newRow("periods") << "Zeiträume"
                             << "stammzeiträume"
                             << "Zeiträume"
                             << "59" << true << true << false;
    QTest::newRow("allocations") << "Zuordnungen"
                                 << "stammzuordnungen"
                                 << "Zuordnungen"
                                 << "60" << true << true << true;
    QTest::newRow("states") << "Staaten"
                            << "stammstaaten"
                            << "Staaten"
                            << "50" << true << true << true;
    QTest::newRow("Länder") << "Länder"
                            << "stammländer"
                            << "Länder"
                            << "45" << true << true << true;
    QTest::newRow("districts") << "Bezirke"
                               << "stammbezirke"
                               << "Bezirke"
                               << "36" << true << true << true;
    QTest::newRow("owners") << "Eigentümer"
                            << "stammeigentümer"
                            << "Eigentümer"
                            << "" << false << true << false;
}

// Each catalogue in the trees of both program types, its right, its number proposal at 999 (the
// built-in row's 0, refused as a duplicate), its save with or without record stamps.
void TestKatalogInstanzen::instanzen()
{
    QFETCH(QString, knoten);
    QFETCH(QString, fenster);
    QFETCH(QString, tabelle);
    QFETCH(QString, code);
    QFETCH(bool, stempel);
    QFETCH(bool, handel);
    QFETCH(bool, biogas);

    // Both program types are first opened with the rights that Anlage sets up. The Anlage lives
    // inside the loop body, so the first one is gone before the second is built.
    for (const bool typBiogas : {false, true}) {
        Anlage a(typBiogas);
        stamm *s = a.oeffnen(QStringLiteral("Stammdaten"));
        // QVERIFY and QCOMPARE return from the test function when they fail, so the pointer may be
        // used without a further check below.
        QVERIFY(s);
        QCOMPARE(s->knotenMitSchluessel(knoten) != nullptr, typBiogas ? biogas : handel);
        if (typBiogas && biogas) {
            // The biogas tree asks for the digit of the node's code.
            Windows::frameOf(s)->close();
            // The frame is closed before the rights are replaced, so the window opened next meets
            // the new string. With digit 0 the whole string is zeros and the node must be missing.
            // With digit 1 the node is there, but its editor is read only and cannot start a new
            // row.
            g().Rechte = Rights(rechte(code, u'0'), true);
            s = a.oeffnen(QStringLiteral("Stammdaten"));
            QCOMPARE(s->knotenMitSchluessel(knoten) != nullptr, false);
            Windows::frameOf(s)->close();
            g().Rechte = Rights(rechte(code, u'1'), true);
            s = a.oeffnen(QStringLiteral("Stammdaten"));
            QVERIFY(s->knotenMitSchluessel(knoten));
            // The node is selected before editor() is asked for its form. The cast gives null both
            // for no editor and for one that is not a Katalogformular, and the next check catches
            // either.
            s->knotensetzen(knoten);
            auto *ed = qobject_cast<Katalogformular *>(s->editor());
            QVERIFY(ed);
            QVERIFY(ed->nurLesen());
            QVERIFY(!ed->cmdneu->isEnabled());
        }
    }

    Anlage a(false);
    ScriptedDialogs &d = a.dialoge();
    auto *ed = a.editor(knoten);
    QVERIFY(ed);
    QCOMPARE(ed->objectName(), fenster);
    QCOMPARE(ed->tab->currentIndex(), 0);
    QVERIFY(!ed->nurLesen());

    // Built-in rows carry aktiv -1 and survive this delete, which the tests use to start from a
    // known table. The row with number 999 is then the highest one.
    a.exec(QStringLiteral("delete from \"%1\" where aktiv <> -1").arg(tabelle));
    a.exec(QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status) values (999, 'Letzter', 1, 0)")
               .arg(tabelle));
    // The rows were changed by SQL after the editor had opened, so it has to read its list again.
    // The proposal then meets 999 as the highest number and becomes 0, not 1000.
    ed->Anzeige();
    ed->cmdneu->click();
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("0"));
    pflichtfelderFuellen(ed, QStringLiteral("Neuer Eintrag"));
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    // The refusal leaves the new row open with the focus on its number, so a free number and a
    // second click on OK are enough to save it.
    QCOMPARE(ed->Modus, WindowMode::New);
    QCOMPARE(QApplication::focusWidget(), ed->txtnummer);

    ed->txtnummer->setText(QStringLiteral("5"));
    ed->cmdok->click();
    QCOMPARE(ed->Modus, WindowMode::Change);
    // The save also turned the mode from New to Change. The table now holds three rows, numbers 0,
    // 5 and 999, of which the list counts two.
    QCOMPARE(a.wert(QStringLiteral("select bezeichnung from \"%1\" where nummer = 5").arg(tabelle)).toString(),
             QStringLiteral("Neuer Eintrag"));
    if (stempel)
        QVERIFY(!a.wert(QStringLiteral("select DatumAnlage from \"%1\" where nummer = 5").arg(tabelle)).isNull());
    // The built-in row is never listed.
    QCOMPARE(ed->dat->recordCount(), 2);
}

void TestKatalogInstanzen::ohneEigenesRecht_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QString>("tabelle");
    QTest::newRow("owners") << "Eigentümer"
                            << "Eigentümer";
    QTest::newRow("employees") << "Mitarbeiter"
                               << "Mitarbeiter";
    QTest::newRow("seasons, a catalogue with its code") << "Saisonen"
                                                        << "Saisonen";
}

// A catalogue without a right code of its own keeps to the right it was opened with as every
// catalogue does: read only, it locks its commands and writes no changed row when the list moves.
void TestKatalogInstanzen::ohneEigenesRecht()
{
    QFETCH(QString, knoten);
    QFETCH(QString, tabelle);
    Anlage a(false);
    a.exec(QStringLiteral("delete from \"%1\" where aktiv <> -1").arg(tabelle));
    // The number counts on from the built-in row's 0, so Alpha gets 1 and Beta 2. This relies on
    // the delete above sparing that row: on an empty table max() is null, and null + 1 is null as
    // well.
    for (const char *name : {"Alpha", "Beta"})
        a.exec(QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status) values "
                              "((select max(nummer) + 1 from \"%1\"), ?, 1, 0)")
                   .arg(tabelle),
               {QString::fromLatin1(name)});
    auto *ed = a.editor(knoten);
    QVERIFY(ed);
    // The right is withdrawn after the editor has opened, so funktionen() has to run before the
    // buttons follow it.
    ed->setNurLesenRecht(-1);
    ed->funktionen();
    QVERIFY(!ed->cmdneu->isEnabled());
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    ed->txtbezeichnung->setText(QStringLiteral("Alphorn"));
    WindowFixture::betreten(ed->txtnummer, WindowFixture::Eingabe::Maus);
    // Moving the list is the step that writes a changed row; elternListen shows this with a
    // writable editor. Here the first row must stay Alpha, so no row may be found under the new
    // name.
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(a.wert(QStringLiteral("select count(*) from \"%1\" where bezeichnung = 'Alphorn'").arg(tabelle)).toInt(),
             0);
}

void TestKatalogInstanzen::elternAufloesen_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("nummer"); // of the parent taken; -1: refused
    // Both catalogues with a parent field get the same cases. The prefix keeps the row names
    // apart, as in "Länder: empty" and "Bezirke: empty".
    for (const QString &k : {QStringLiteral("Länder"), QStringLiteral("Bezirke")}) {
        const QByteArray p = k.toUtf8() + ": ";
        QTest::newRow(p + "exact name") << k << "Deutschland" << 2;
        QTest::newRow(p + "display text") << k << "  2 Deutschland" << 2;
        QTest::newRow(p + "number") << k << "1" << 1;
        // Only three characters are read: "1234" gives "123" and finds parent 123. The display
        // text works by the same rule, because numbers are shown padded to three places and "  2"
        // reads as 2.
        QTest::newRow(p + "first three digits") << k << "1234" << 123;
        QTest::newRow(p + "half to even") << k << "2.5" << 2;
        // The text matches no name exactly, and "deu" reads as 0, the number of the built-in row,
        // so it is accepted. "9 Nirgendwo" must not fall back to 0 in this way: there is no parent
        // 9, and it is refused.
        QTest::newRow(p + "name in other case reads as 0") << k << "deutschland" << 0;
        QTest::newRow(p + "built-in row") << k << "0" << 0;
        QTest::newRow(p + "empty") << k << "   " << -1;
        QTest::newRow(p + "unknown number") << k << "9 Nirgendwo" << -1;
        QTest::newRow(p + "inactive parent") << k << "3" << -1;
        // If reading stopped at the letter, this would be 1 and would find an existing parent. The
        // refusal shows that it is not taken so.
        QTest::newRow(p + "exponent") << k << "1e9" << -1;
    }
}

// What the parent field takes on leaving: a name of its list exactly, else the number in the
// first three characters; anything else is refused with the field's message and keeps the focus.
void TestKatalogInstanzen::elternAufloesen()
{
    QFETCH(QString, knoten);
    QFETCH(QString, text);
    QFETCH(int, nummer);
    Anlage a(false);
    ScriptedDialogs &d = a.dialoge();
    // The parents form a chain: a row of Bezirke names one of Länder, and a row of Länder names
    // one of Staaten. Here eltern is the parent's table, and element is the column in the
    // catalogue's own table that holds the parent's key.
    const QString eltern = knoten == QStringLiteral("Länder") ? QStringLiteral("Staaten") : QStringLiteral("Länder");
    const QString element = knoten == QStringLiteral("Länder") ? QStringLiteral("Staat") : QStringLiteral("Land");
    // Altland alone has aktiv 0, so its number 3 must be refused when typed. Number 123 exists for
    // the "1234" case. The built-in parent 0 is not in this list because the delete below leaves
    // it in place.
    const QList<std::tuple<int, QString, int>> zeilen{
        {1, "Österreich", 1}, {2, "Deutschland", 1}, {3, "Altland", 0}, {123, "Hundertdrei", 1}};
    a.exec(QStringLiteral("delete from \"%1\" where aktiv <> -1").arg(eltern));
    for (const auto &[n, name, aktiv] : zeilen)
        a.exec(
            QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status) values (?, ?, ?, 0)").arg(eltern),
            {n, name, aktiv});
    auto *ed = a.editor<Elternkatalog>(knoten);
    QVERIFY(ed);
    LookupCombo *cbo = ed->eltern.cbo;
    ed->cmdneu->click();
    // A new row starts with the built-in parent.
    QCOMPARE(cbo->text(), QStringLiteral("  0 nicht zugeordnet"));
    ed->txtbezeichnung->setText(QStringLiteral("Gebiet"));
    WindowFixture::betreten(cbo, WindowFixture::Eingabe::Maus);
    cbo->setText(text);
    if (nummer < 0)
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("aus der Liste"));
    WindowFixture::betreten(ed->txtnummer, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);
    if (nummer < 0) {
        QCOMPARE(ed->Fehler, 1);
        // The focus sits on a widget inside the combo, not on the combo itself, so the test asks
        // for an ancestor instead of comparing pointers.
        QVERIFY(cbo->isAncestorOf(QApplication::focusWidget()));
        // Nothing is saved half: OK runs the same check.
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("aus der Liste"));
        ed->cmdok->click();
        QCOMPARE(a.wert("select count(*) from \"" + knoten + "\" where bezeichnung = 'Gebiet'").toInt(), 0);
        return;
    }
    // The field keeps the parent's lnummer in its tag, and this key is what gets saved, not the
    // visible nummer. For an expected 0 the select finds the built-in row, so that case needs no
    // branch of its own.
    const qint64 schluessel =
        a.wert(QStringLiteral("select lnummer from \"%1\" where nummer = ?").arg(eltern), {nummer}).toLongLong();
    QCOMPARE(cbo->tag(), QString::number(schluessel));
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert(QStringLiteral("select \"%1\" from \"%2\" where bezeichnung = 'Gebiet'").arg(element, knoten))
                 .toLongLong(),
             schluessel);
}

// The three shapes of the parent list: a loaded row's list holds its inactive parent, typing a
// name narrows by name, and a row whose parent is gone shows no parent of the row before.
void TestKatalogInstanzen::elternListen()
{
    Anlage a(false);
    ScriptedDialogs &d = a.dialoge();
    a.exec("delete from Staaten where aktiv <> -1");
    a.exec("delete from Länder where aktiv <> -1");
    a.exec("insert into Staaten (nummer, bezeichnung, aktiv, status) values (1, 'Dänemark', 1, 0)");
    a.exec("insert into Staaten (nummer, bezeichnung, aktiv, status) values (2, 'Deutschland', 1, 0)");
    a.exec("insert into Staaten (nummer, bezeichnung, aktiv, status) values (3, 'Altland', 0, 0)");
    a.exec("insert into Staaten (nummer, bezeichnung, aktiv, status) values (4, 'Polen', 1, 0)");
    // Länder names its state by lnummer, which the database assigns, so the key is read back after
    // the insert. The row Waise gets 9999 to stand for a state that does not exist.
    const QVariant alt = a.wert("select lnummer from Staaten where nummer = 3");
    a.exec("insert into Länder (nummer, bezeichnung, aktiv, status, Staat) values (1, 'Alt', 1, 0, ?)", {alt});
    a.exec("insert into Länder (nummer, bezeichnung, aktiv, status, Staat) values (2, 'Waise', 1, 0, 9999)");
    auto *ed = a.editor<stammlaender>("Länder");
    QVERIFY(ed);
    // A typed inactive parent is refused, as elternAufloesen shows. It is allowed here because the
    // loaded row already names it.
    QCOMPARE(ed->cbostaat->text(), QStringLiteral("  3 Altland"));
    // Leaving it unchanged keeps the inactive parent; the row saves as it was.
    WindowFixture::betreten(ed->cbostaat, WindowFixture::Eingabe::Maus);
    WindowFixture::betreten(ed->txtnummer, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);
    QCOMPARE(ed->cbostaat->tag(), alt.toString());

    WindowFixture::betreten(ed->cbostaat, WindowFixture::Eingabe::Maus);
    // The field is cleared first and the letter is then typed into the inner line edit, so that
    // the list narrows as it does for a user. For "D" it keeps Dänemark and Deutschland; Polen
    // does not match, and Altland is inactive as well.
    ed->cbostaat->lineEdit()->clear();
    schreiben(ed->cbostaat->lineEdit(), QStringLiteral("D"));
    QCOMPARE(ed->datstaat->recordCount(), 2);
    ed->cbostaat->lineEdit()->setText(QStringLiteral("Deutschland"));
    WindowFixture::betreten(ed->txtnummer, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);

    // The next row names a state that is gone: the field is empty, and the row must get a parent
    // before it is left.
    QVERIFY(ed->dat->moveTo(1));
    // Moving to the next row saved the one before it, so Alt now holds the key of Deutschland
    // instead of that of Altland. No click on OK was needed.
    QCOMPARE(a.wert("select Staat from Länder where nummer = 1").toString(),
             a.wert("select lnummer from Staaten where nummer = 2").toString());
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Waise"));
    // Both text and tag must be empty. If the tag kept the key of Deutschland, the orphan could be
    // saved with the parent of the row before.
    QCOMPARE(ed->cbostaat->text(), QString());
    QCOMPARE(ed->cbostaat->tag(), QString());
}

// The test binds the new row's key to the one placeholder in verweis. It runs loesen without a
// value, so that statement has to find its target by itself: through number 7, which the test
// gives the row, or through a mark such as the name Berger or Vorgang 0.
void TestKatalogInstanzen::loeschenVerweigert_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QString>("verweis"); // the SQL that makes a reference to the row's key ?
    QTest::addColumn<QString>("loesen");  // and the one that removes it again
    QTest::newRow("price list of the settings") << "Preislisten"
                                                << "update Einstellungen set preisliste = ?"
                                                << "update Einstellungen set preisliste = 0";
    // The removal deletes the prices of all lists except built-in ones, which covers the price
    // inserted here.
    QTest::newRow("price list of a price") << "Preislisten"
                                           << "insert into Preise (artikel, preisliste) values "
                                              "((select min(lnummer) from Artikel), ?)"
                                           << "delete from Preise where preisliste not in (select lnummer from "
                                              "Preislisten where aktiv = -1)";
    QTest::newRow("location of the settings") << "Standorte"
                                              << "update Einstellungen set Standort = ?"
                                              << "update Einstellungen set Standort = 0";
    QTest::newRow("tour of the settings") << "Touren"
                                          << "update Einstellungen set Tour = ?"
                                          << "update Einstellungen set Tour = 0";
    // The article group's and the tax group's own matrix rows go with them; these only name them.
    QTest::newRow("article group of an article")
        << "Artikelgruppen"
        << "insert into Artikel (aktiv, Artikelgruppe) values (1, ?)"
        << "delete from Artikel where Artikelgruppe = (select lnummer from Artikelgruppen where nummer = 7)";
    QTest::newRow("tax group of an address")
        << "Steuergruppen"
        << "insert into Kunden (aktiv, Namenszeile, Name, steuergruppe) values (1, 'Hof', 'Berger', ?)"
        << "delete from Kunden where Name = 'Berger'";
    QTest::newRow("cost centre of a tax matrix row")
        << "Kostenstellen"
        << "insert into Steuertabellen (Artikelgruppe, steuergruppe, zukaufkst) values (0, 0, ?)"
        << "delete from Steuertabellen where zukaufkst = (select lnummer from Kostenstellen where nummer = 7)";
    QTest::newRow("cost centre of a document position")
        << "Kostenstellen"
        << "insert into Bewegungen (Vorgang, kostenstelle) values (0, ?)"
        << "delete from Bewegungen where Vorgang = 0";
    QTest::newRow("VAT rate of a tax matrix row")
        << "Steuersätze"
        << "insert into Steuertabellen (Artikelgruppe, steuergruppe, verkaufustsatz) values (0, 0, ?)"
        << "delete from Steuertabellen where verkaufustsatz = (select lnummer from \"Steuersätze\" where nummer = 7)";
    QTest::newRow("VAT rate of a document head: a declared relation")
        << "Steuersätze"
        << "insert into \"Vorgänge\" (Art, nummer, UstLn2) values (1, 99, ?)"
        << "delete from \"Vorgänge\" where nummer = 99";
}

// A catalogue row that another row names is not deleted: the delete's message, and nothing
// changes (an article group's own matrix rows stay too); without the reference it goes.
void TestKatalogInstanzen::loeschenVerweigert()
{
    QFETCH(QString, knoten);
    QFETCH(QString, verweis);
    QFETCH(QString, loesen);
    Anlage a(false);
    ScriptedDialogs &d = a.dialoge();
    a.exec(QStringLiteral("delete from \"%1\" where aktiv <> -1").arg(knoten));
    // Some catalogue tables have the record stamp columns and some do not. SQLite is asked for the
    // column first, because an insert that names a missing column fails. The four stamp columns
    // and their values are added together or not at all.
    const bool stempel =
        a.wert(QStringLiteral("select count(*) from pragma_table_info(?) where name = 'DatumAnlage'"), {knoten})
            .toInt() == 1;
    a.exec(
        QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status%2) values (7, 'Benutzt', 1, 0%3)")
            .arg(knoten,
                 stempel ? QStringLiteral(", DatumAnlage, UhrzeitAnlage, DatumAenderung, UhrzeitAenderung") : QString(),
                 stempel ? QStringLiteral(", '20240101', '000000', '20240101', '000000'") : QString()));
    const QVariant schluessel = a.wert(QStringLiteral("select lnummer from \"%1\" where nummer = 7").arg(knoten));
    a.exec(verweis, {schluessel});
    // An article group has matrix rows of its own. One is added so that the test can show two
    // things: a refused delete leaves it in place, and it does not block the delete once the
    // article is gone.
    if (knoten == u"Artikelgruppen")
        a.exec("insert into Steuertabellen (Artikelgruppe, steuergruppe) values (?, 0)", {schluessel});
    // The count is taken after the reference and the group's own row are in. A delete that removed
    // the own rows before it noticed the reference would lower it.
    const int matrix = a.wert("select count(*) from Steuertabellen").toInt();
    auto *ed = a.editor(knoten);
    QVERIFY(ed);
    QCOMPARE(ed->dat->recordCount(), 1);
    // The messages are queued in the order they appear: the question comes first, and the
    // reference is reported only after the answer Yes.
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich"));
    d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gelöscht werden"));
    ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert(QStringLiteral("select count(*) from \"%1\" where nummer = 7").arg(knoten)).toInt(), 1);
    QCOMPARE(ed->dat->recordCount(), 1);
    QCOMPARE(a.wert("select count(*) from Steuertabellen").toInt(), matrix);

    // Only the question is queued this time, since no refusal may follow it. For an article group
    // the matrix row added above still names the group here.
    a.exec(loesen);
    d.expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich"));
    ed->cmdloeschen->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert(QStringLiteral("select count(*) from \"%1\" where nummer = 7").arg(knoten)).toInt(), 0);
}

// A new price list: net, valid 01.01.1980 to 31.12.2100, stored so; a copy keeps both.
void TestKatalogInstanzen::preislisteNeu()
{
    Anlage a(false);
    auto *ed = a.editor<stammpreislisten>("Preislisten");
    QVERIFY(ed);
    ed->cmdneu->click();
    QVERIFY(ed->optnetto->isChecked());
    QCOMPARE(ed->txtDatumVon->value(), QStringLiteral("19800101"));
    QCOMPARE(ed->txtDatumBis->value(), QStringLiteral("21001231"));
    ed->txtnummer->setText(QStringLiteral("40"));
    ed->txtbezeichnung->setText(QStringLiteral("Großhandel"));
    ed->cmdok->click();
    // The three columns are joined into one text: flag 1 for net, then 19800101, then 21001231.
    // One comparison covers all of them.
    QCOMPARE(a.wert("select netto || DatumVon || DatumBis from Preislisten where nummer = 40").toString(),
             QStringLiteral("11980010121001231"));

    // The saved list is changed on screen and copied with no click on OK in between, so the copy
    // has to show the changed values: gross and the new start date. The test sets no number for
    // it, so the proposed one must be free, and the row is looked up by its name. The stored text
    // starts with 0 for gross.
    ed->optbrutto->setChecked(true);
    ed->txtDatumVon->setValue(QStringLiteral("20240101"));
    ed->cmdkopieren->click();
    QVERIFY(ed->optbrutto->isChecked());
    ed->txtbezeichnung->setText(QStringLiteral("Kopie"));
    ed->cmdok->click();
    QCOMPARE(a.wert("select netto || DatumVon || DatumBis from Preislisten where bezeichnung = 'Kopie'").toString(),
             QStringLiteral("02024010121001231"));
}

// Entries are typed as day, month and year but stored as year, month and day, so 01012200 becomes
// 22000101. That lies after the end date 21001231 of a new list and is still accepted.
void TestKatalogInstanzen::preislisteDaten_data()
{
    QTest::addColumn<QString>("feld"); // "Von" or "Bis"
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("meldung");
    QTest::addColumn<QString>("gespeichert");
    QTest::newRow("from emptied") << "Von"
                                  << "" << false << "19800101";
    // The two fields are filled differently: an emptied start goes back to 19800101, while an
    // emptied end takes the current day and not the 21001231 that a new list begins with.
    QTest::newRow("to emptied becomes today") << "Bis"
                                              << "" << false << "20240315";
    QTest::newRow("from after to is stored") << "Von"
                                             << "01012200" << false << "22000101";
    // A refused date is stored by no save (empty: nothing stored).
    QTest::newRow("impossible day") << "Von"
                                    << "31022024" << true << "";
    QTest::newRow("month 13") << "Bis"
                              << "01132024" << true << "";
}

// The validity dates on leaving: an empty field is filled, a date the field refuses gets the
// date message without an icon under the program's title, keeps the focus and stays as typed,
// the next field shows no second message, and OK refuses it again and saves nothing.
void TestKatalogInstanzen::preislisteDaten()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(bool, meldung);
    QFETCH(QString, gespeichert);
    Anlage a(false);
    // The clock is fixed so that "today" has a known value, 20240315, for the row that empties the
    // end date.
    Clock::set(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    ScriptedDialogs &d = a.dialoge();
    auto *ed = a.editor<stammpreislisten>("Preislisten");
    QVERIFY(ed);
    ed->cmdneu->click();
    ed->txtnummer->setText(QStringLiteral("40"));
    ed->txtbezeichnung->setText(QStringLiteral("Aktion"));
    DateField *f = feld == QLatin1String("Von") ? ed->txtDatumVon : ed->txtDatumBis;
    WindowFixture::betreten(f, WindowFixture::Eingabe::Maus);
    // A new list already has both dates filled. Selecting the text first lets the typed digits
    // replace the preset date, and lets the Delete key empty the field.
    f->selectAll();
    if (eingabe.isEmpty())
        QTest::keyClick(f, Qt::Key_Delete);
    else
        QTest::keyClicks(f, eingabe);
    if (meldung)
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("gültiges Datum"));
    WindowFixture::betreten(ed->txtnummer, WindowFixture::Eingabe::Maus);
    QCOMPARE(d.pending(), 0);
    if (meldung) {
        QCOMPARE(d.shown().size(), 1);
        QCOMPARE(d.shown().last().icon, Dialogs::Icon::None);
        QCOMPARE(d.shown().last().title, g().ProgramTitle);
        QCOMPARE(QApplication::focusWidget(), f);
        // The first expectation is used up by leaving the field. The refused text is still there,
        // so OK raises the message once more and needs a new one.
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("gültiges Datum"));
    }
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    QCOMPARE(a.wert(QStringLiteral("select Datum%1 from Preislisten where nummer = 40").arg(feld)).toString(),
             gespeichert);
    // The empty result above could also come from a saved row with an empty date. The count rules
    // that out.
    if (meldung)
        QCOMPARE(a.wert("select count(*) from Preislisten where nummer = 40").toInt(), 0);
    // The clock is shared by the whole program, so the fixed time would otherwise reach the tests
    // that follow.
    Clock::reset();
}

// A stored net flag other than 1 shows as gross and is saved as 0.
void TestKatalogInstanzen::preislisteLaden()
{
    Anlage a(false);
    a.exec("delete from Preislisten where aktiv <> -1");
    a.exec("insert into Preislisten (nummer, bezeichnung, aktiv, status, netto, DatumVon, DatumBis) "
           "values (1, 'Alt', 1, 0, 5, '20200101', '20201231')");
    auto *ed = a.editor<stammpreislisten>("Preislisten");
    QVERIFY(ed);
    QVERIFY(ed->optbrutto->isChecked());
    QCOMPARE(ed->txtDatumVon->text(), QStringLiteral("01.01.2020"));
    // Only the name is edited; the net flag and its options are not touched. The save still writes
    // the flag as the options show it, so the stored 5 becomes 0.
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    ed->txtbezeichnung->setText(QStringLiteral("Alt 2020"));
    WindowFixture::betreten(ed->txtnummer, WindowFixture::Eingabe::Maus);
    ed->Speichern();
    QCOMPARE(a.wert("select netto from Preislisten where nummer = 1").toInt(), 0);
}

// An empty gespeichert doubles as the mark for a refusal, so this table cannot describe a code
// that is stored empty. The digit row shows that a code need not start with a letter.
void TestKatalogInstanzen::kuerzel_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("gespeichert"); // empty: refused
    QTest::newRow("blanks") << "   "
                            << "";
    QTest::newRow("leading digit") << "1A"
                                   << "1A";
    QTest::newRow("trimmed, case kept") << " at "
                                        << "at";
}

// The short code of a state: blanks are refused with its message (nothing saved), anything
// else is stored trimmed.
void TestKatalogInstanzen::kuerzel()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, gespeichert);
    Anlage a(false);
    ScriptedDialogs &d = a.dialoge();
    auto *ed = a.editor<stammstaaten>("Staaten");
    QVERIFY(ed);
    ed->cmdneu->click();
    ed->txtnummer->setText(QStringLiteral("40"));
    ed->txtbezeichnung->setText(QStringLiteral("Andorra"));
    ed->txtKuerzel->setText(eingabe);
    if (gespeichert.isEmpty())
        d.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Kürzel"));
    ed->cmdok->click();
    QCOMPARE(d.pending(), 0);
    if (gespeichert.isEmpty()) {
        // Number and name are valid here, so the short code alone stops the save, and the focus
        // goes to it.
        QCOMPARE(QApplication::focusWidget(), ed->txtKuerzel);
        QCOMPARE(a.wert("select count(*) from Staaten where nummer = 40").toInt(), 0);
    } else {
        QCOMPARE(a.wert("select kürzel from Staaten where nummer = 40").toString(), gespeichert);
    }
}

// The paths hold object names, which can differ from the members: the field txtKuerzel is called
// txtKürzel. For the parent field the name is that of the focused widget inside the combo. A new
// price list starts as net, so the path stops at optnetto and not at optbrutto.
void TestKatalogInstanzen::enterChain_data()
{
    QTest::addColumn<QString>("knoten");
    QTest::addColumn<QStringList>("weg"); // from the name on
    QTest::newRow("price list: the chosen option, the dates, OK")
        << "Preislisten" << QStringList{"txtbezeichnung", "optnetto", "txtDatumVon", "txtDatumBis", "cmdok"};
    QTest::newRow("state: the short code, OK") << "Staaten" << QStringList{"txtbezeichnung", "txtKürzel", "cmdok"};
    QTest::newRow("Land: the state, OK") << "Länder" << QStringList{"txtbezeichnung", "eingabe", "cmdok"};
}

// With Enter as Tab, Enter walks a new row's fields from the name to OK.
void TestKatalogInstanzen::enterChain()
{
    QFETCH(QString, knoten);
    QFETCH(QStringList, weg);
    Anlage a(false);
    g().EnterAlsTab = 1;
    auto *ed = a.editor(knoten);
    QVERIFY(ed);
    ed->cmdneu->click();
    // An empty name would hold the focus when its field is left and end the walk there. The parent
    // of a new Länder row needs no entry, since it starts with the built-in one.
    pflichtfelderFuellen(ed, QStringLiteral("Weg"));
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    QStringList gegangen{QApplication::focusWidget()->objectName()};
    // A path of five names takes four key presses, so the walk ends on OK without pressing it.
    // Events are processed before the name is read, so that a focus change still in the queue has
    // taken place.
    for (int i = 1; i < weg.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        gegangen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(gegangen, weg);
    QCOMPARE(a.dialoge().shown().size(), 0);
}

// A catalogue whose name check is silent refuses an empty name without a message, and one that
// keeps its sort does not store a header click.
void TestKatalogInstanzen::stilleNamenspruefung()
{
    Anlage a(false);
    // The parameters are those of a real catalogue with two switches turned off. The change is
    // made to a local object, before the form is built from it.
    CatalogueParameters p = stammzeitraeume::parameter();
    p.nameMeldung = false;
    p.sortierungSpeichern = false;
    // The form is built directly and not opened through the tree, so the test shows it and calls
    // Form_Load itself. It is declared after the Anlage and therefore destroyed first.
    Katalogformular ed(p);
    ed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ed));
    ed.Form_Load();
    ed.cmdneu->click();
    // The name of the new row is still empty. Entering the field and leaving it again is what
    // starts the check.
    WindowFixture::betreten(ed.txtbezeichnung, WindowFixture::Eingabe::Maus);
    WindowFixture::betreten(ed.txtnummer, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed.Fehler, 1);
    QCOMPARE(QApplication::focusWidget(), ed.txtbezeichnung);
    QCOMPARE(a.dialoge().shown().size(), 0);
    // The unfinished new row is closed before the header is clicked, so the click comes from
    // outside the entry of a row.
    ed.cmdschliessen->click();
    ed.grd_HeadClick(1);
    // The sort order is looked up by the caption of the list. Nothing was stored for it, so the
    // load gives back the "Nummer" passed in.
    QCOMPARE(SortierungLaden(ed.grd->caption(), QStringLiteral("Nummer")), QStringLiteral("Nummer"));
}

// Q_OBJECT in a .cpp file needs the generated moc code included after the class. QTEST_MAIN
// supplies main() with the application object that the widgets need.
QTEST_MAIN(TestKatalogInstanzen)
#include "tst_kataloginstanzen.moc"
