#include "steuerfixture.h"
#include "support/anderswo.h"
#include "ui/accesskeys.h"

#include "common/texte.h"
#include "masterdata/stammartikelgruppen.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

class TestArtikelgruppen : public QObject
{
    Q_OBJECT
private slots:
    void matrixAnzeige();
    void browse_data();
    void browse();
    void speichernUndLaden_data();
    void speichernUndLaden();
    void feldpruefungen_data();
    void feldpruefungen();
    void pruefreihenfolge();
    void nachschlagen();
    void enterChain_data();
    void enterChain();
    void neuUndKopieUebernehmenMatrix_data();
    void neuUndKopieUebernehmenMatrix();
    void zahlfilter_data();
    void zahlfilter();
    void nameAbgewiesenLeertBaum();
    void fehlerRolltZurueck_data();
    void fehlerRolltZurueck();
    void tabDurchAlle();
    void matrixAnderswoGeaendert();
};

namespace {

using E = stammartikelgruppen;

// The ten fields of visible row `r`, in the order of a row.
QList<QWidget *> felder(E *ed, int r)
{
    return {ed->cbosteuergruppenverkaufustsatz[r],   ed->txtsteuergruppenverkaufverrechnen[r],
            ed->cbosteuergruppenverkaufkst[r],       ed->txtsteuergruppenverkaufkonto[r],
            ed->txtsteuergruppenverkaufkontoanz[r],  ed->cbosteuergruppenzukaufustsatz[r],
            ed->txtsteuergruppenzukaufverrechnen[r], ed->cbosteuergruppenzukaufkst[r],
            ed->txtsteuergruppenzukaufkonto[r],      ed->txtsteuergruppenzukaufkontoanz[r]};
}

// The element name of a field (its array's name).
QString element(QWidget *w)
{
    return w->objectName().section(u'_', 0, 0);
}

QString text(QWidget *w)
{
    if (auto *c = qobject_cast<LookupCombo *>(w))
        return c->text();
    return qobject_cast<QLineEdit *>(w)->text();
}

// The matrix row of an article group and a tax group, by their numbers: the ten values.
QString matrixZeile(SteuerAnlage &a, int gruppe, int steuergruppe)
{
    return a
        .zeilen("select t.verkaufustsatz, t.verkaufverrechnen, t.verkaufkst, t.verkaufkonto, t.verkaufkontoanz, "
                "t.zukaufustsatz, t.zukaufverrechnen, t.zukaufkst, t.zukaufkonto, t.zukaufkontoanz "
                "from Steuertabellen t join Artikelgruppen a on a.lnummer = t.artikelgruppe "
                "join Steuergruppen s on s.lnummer = t.steuergruppe where a.nummer = ? and s.nummer = ?",
                {gruppe, steuergruppe})
        .join(u';');
}

// Three more tax groups (numbers 4 to 6), so that the matrix has seven rows and pages.
void mehrSteuergruppen(SteuerAnlage &a)
{
    for (int n = 4; n <= 6; ++n)
        a.exec("insert into Steuergruppen (Nummer, Bezeichnung, Aktiv, Status) values (?, ?, 1, 0)",
               {n, QStringLiteral("Gruppe %1").arg(n)});
}

// Every matrix row names the built-in cost centre, so that a row the user enters passes its
// checks (the shipped matrix names none, and an empty look-up is refused).
void kostenstelleEingebaut(SteuerAnlage &a)
{
    a.exec("update Steuertabellen set verkaufkst = 1, zukaufkst = 1");
}

void kostenstellen(SteuerAnlage &a)
{
    a.exec("insert into Kostenstellen (Nummer, Bezeichnung, Aktiv, Status) values (1, 'Werkstatt', 1, 0), "
           "(2, 'Wald', 1, 0), (3, 'Alte Halle', 0, 0)");
}

} // namespace

// The first group's matrix: one row per tax group in use, by number, the built-in group first;
// rows without a tax group are blank; the three pages of the window.
void TestArtikelgruppen::matrixAnzeige()
{
    SteuerAnlage a;
    auto *ed = a.editor<E>("Artikelgruppen");
    QVERIFY(ed);
    QCOMPARE(ed->tab->count(), 3);
    QCOMPARE(AccessKeys::plain(ed->tab->tabText(1)), QStringLiteral("Steuersätze/Konten"));
    QCOMPARE(AccessKeys::plain(ed->tab->tabText(2)), QStringLiteral("Anmerkung"));
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Handelswaren"));
    QCOMPARE(ed->SteuergruppenAnzahl, 4);
    QCOMPARE(ed->pansteuergruppe[0]->text(), QStringLiteral("  0 nicht zugeordnet"));
    QCOMPARE(ed->pansteuergruppe[1]->text(), QStringLiteral("  1 Inland"));
    QCOMPARE(ed->cbosteuergruppenverkaufustsatz[1]->text(), QStringLiteral("  1 19%"));
    QCOMPARE(ed->cbosteuergruppenverkaufustsatz[1]->tag(), QStringLiteral("2"));
    QCOMPARE(ed->cbosteuergruppenzukaufustsatz[3]->text(), QStringLiteral("  3 0%"));
    QCOMPARE(ed->txtsteuergruppenverkaufverrechnen[1]->text(), QStringLiteral("0,00"));
    QCOMPARE(ed->txtsteuergruppenverkaufkonto[1]->text(), QStringLiteral("0"));
    // No cost centre chosen: the look-up is empty.
    QCOMPARE(ed->cbosteuergruppenverkaufkst[1]->text(), QString());
    for (QWidget *w : felder(ed, 3))
        QVERIFY(w->isEnabled());
    for (QWidget *w : felder(ed, 4)) {
        QVERIFY(!w->isEnabled());
        QCOMPARE(text(w), QString());
    }
    QCOMPARE(ed->pansteuergruppe[4]->text(), QString());
    QCOMPARE(ed->vsbsteuergruppen->maximum(), 1);
    QCOMPARE(ed->vsbsteuergruppen->focusPolicy(), Qt::NoFocus);
    // The second group shows its own matrix.
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Futtermittel"));
    QCOMPARE(ed->cbosteuergruppenverkaufustsatz[1]->text(), QStringLiteral("  2 7%"));
}

void TestArtikelgruppen::browse_data()
{
    QTest::addColumn<int>("feld");     // field of visible row 0 typed into, -1 none
    QTest::addColumn<QString>("text"); // what is typed
    QTest::addColumn<bool>("blaettert");
    // sales account of tax group 0 after paging back and saving, or the field's text kept
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<bool>("geschrieben"); // leaving the group writes its whole matrix
    QTest::newRow("untouched") << -1 << "" << true << "0" << false;
    QTest::newRow("touched row goes into the store") << 3 << "4711" << true << "4711" << true;
    QTest::newRow("entered without a change") << 4 << "0" << true << "0" << false;
    QTest::newRow("account with a letter blocks") << 3 << "12a" << false << "12a" << false;
    QTest::newRow("share above 99,99 blocks") << 1 << "100" << false << "100,00" << false;
    QTest::newRow("empty look-up blocks") << 2 << "" << false << "" << false;
}

// Paging checks the touched rows first: a failing check keeps the page and what was typed; a
// passed one takes the rows into the store, which the next save writes.
void TestArtikelgruppen::browse()
{
    QFETCH(int, feld);
    QFETCH(QString, text);
    QFETCH(bool, blaettert);
    QFETCH(QString, gespeichert);
    QFETCH(bool, geschrieben);
    SteuerAnlage a;
    kostenstelleEingebaut(a);
    mehrSteuergruppen(a);
    auto *ed = a.editor<E>("Artikelgruppen");
    QCOMPARE(ed->SteuergruppenAnzahl, 7);
    QCOMPARE(ed->vsbsteuergruppen->maximum(), 3);
    QCOMPARE(ed->vsbsteuergruppen->focusPolicy(), Qt::StrongFocus);
    ed->tab->setCurrentIndex(1);
    if (feld >= 0) {
        WindowFixture::tippen(felder(ed, 0)[feld], text, nullptr, WindowFixture::geloescht());
        if (!blaettert)
            a.env.dialogs().expectMessage();
    }
    // Paging by the keyboard on the scroll bar, as the user does.
    WindowFixture::betreten(ed->vsbsteuergruppen, WindowFixture::Eingabe::Maus);
    if (!blaettert) {
        // The field's own check on leaving refused it and took the focus back.
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        QVERIFY(a.env.dialogs().shown().first().text.startsWith(
            textlesen("stammartikelgruppen", element(felder(ed, 0)[feld]), {}, "fehler1")));
        a.env.dialogs().expectMessage();
    }
    ed->vsbsteuergruppen->setValue(2);
    QCoreApplication::processEvents();
    if (!blaettert) {
        QCOMPARE(ed->vsbsteuergruppen->value(), 1);
        QCOMPARE(ed->SteuergruppeErsteZeile, 1);
        QCOMPARE(ed->pansteuergruppe[0]->text(), QStringLiteral("  0 nicht zugeordnet"));
        QCOMPARE(::text(felder(ed, 0)[feld]), gespeichert);
        QCOMPARE(ed->tab->currentIndex(), 1);
        QCOMPARE(a.env.dialogs().shown().size(), 2);
        return;
    }
    QCOMPARE(ed->SteuergruppeErsteZeile, 2);
    QCOMPARE(ed->pansteuergruppe[0]->text(), QStringLiteral("  1 Inland"));
    QCOMPARE(ed->pansteuergruppe[4]->text(), QStringLiteral("  5 Gruppe 5"));
    ed->vsbsteuergruppen->setValue(1);
    QCoreApplication::processEvents();
    QCOMPARE(ed->txtsteuergruppenverkaufkonto[0]->text(), gespeichert);
    // The list leaves the group: a changed one is saved, with its whole matrix; one only entered
    // is not written again.
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QCOMPARE(a.wert("select count(*) from Steuertabellen t join Artikelgruppen g on g.lnummer = t.artikelgruppe "
                    "where g.nummer = 1")
                 .toInt(),
             geschrieben ? 7 : 4);
    QCOMPARE(matrixZeile(a, 1, 0).section(u'|', 3, 3), feld >= 0 ? gespeichert : QStringLiteral("0"));
}

void TestArtikelgruppen::speichernUndLaden_data()
{
    QTest::addColumn<QString>("vorher");     // SQL run before the window opens
    QTest::addColumn<int>("zeilen");         // matrix rows shown
    QTest::addColumn<QStringList>("danach"); // group 1's rows by tax-group number after saving
    const QString eingebaut = "0:2|0|1|0|0|2|0|1|0|0";
    const QString geaendert = "2|0|1|4711|0|2|0|1|0|0";
    const QString eu = "4|0|1|0|0|4|0|1|0|0";
    const QString drittland = "4|0|1|0|0|4|0|1|0|0";
    QTest::newRow("all in use") << "" << 4 << QStringList{eingebaut, "1:" + geaendert, "2:" + eu, "3:" + drittland};
    // The rows of a tax group not in use stay as they are.
    QTest::newRow("inactive tax group keeps its row")
        << "update Steuergruppen set aktiv = 0 where nummer = 3; "
           "update Steuertabellen set verkaufkonto = 999 where steuergruppe = 4 and artikelgruppe = 2"
        << 3 << QStringList{eingebaut, "1:" + geaendert, "2:" + eu, "3:4|0|1|999|0|4|0|1|0|0"};
    // A pair without a row reads as zeros and gets its row with the next save.
    QTest::newRow("missing pair saved as zeros")
        << "delete from Steuertabellen where steuergruppe = 3 and artikelgruppe = 2" << 4
        << QStringList{eingebaut, "1:" + geaendert, "2:0|0|0|0|0|0|0|0|0|0", "3:" + drittland};
    // Two rows of one pair: the first is shown and exactly one is left.
    QTest::newRow("doubled pair leaves one")
        << "insert into Steuertabellen (status, Artikelgruppe, steuergruppe, verkaufustsatz, zukaufustsatz, "
           "verkaufkonto) values (0, 2, 3, 3, 3, 55)"
        << 4 << QStringList{eingebaut, "1:" + geaendert, "2:" + eu, "3:" + drittland};
}

// Save, then load again: the rows written are the ones shown, and rows of tax groups not shown
// stay.
void TestArtikelgruppen::speichernUndLaden()
{
    QFETCH(QString, vorher);
    QFETCH(int, zeilen);
    QFETCH(QStringList, danach);
    SteuerAnlage a;
    kostenstelleEingebaut(a);
    for (const QString &sql : vorher.split(u';', Qt::SkipEmptyParts))
        a.exec(sql);
    auto *ed = a.editor<E>("Artikelgruppen");
    QCOMPARE(ed->SteuergruppenAnzahl, zeilen);
    ed->tab->setCurrentIndex(1);
    WindowFixture::tippen(ed->txtsteuergruppenverkaufkonto[1], "4711", nullptr, WindowFixture::geloescht());
    WindowFixture::betreten(ed->txtsteuergruppenverkaufkontoanz[1], WindowFixture::Eingabe::Maus);
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QStringList gespeichert;
    for (int s = 0; s <= 3; ++s)
        gespeichert << QString::number(s) + u':' + matrixZeile(a, 1, s);
    QCOMPARE(gespeichert, danach);
    QVERIFY(ed->dat->moveTo(0));
    QCOMPARE(ed->txtsteuergruppenverkaufkonto[1]->text(), QStringLiteral("4711"));
}

void TestArtikelgruppen::feldpruefungen_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gilt");
    QTest::addColumn<QString>("gespeichert"); // the field's column after saving, when it passes
    QTest::addColumn<bool>("tippen");         // typed, else shown as the program shows a text
    const int konto = 3, anz = 9, anteil = 1, zukaufAnteil = 6, ust = 0, kst = 2;
    QTest::newRow("account 0815") << konto << "0815" << true << "815" << true;
    QTest::newRow("account with leading zeros") << anz << "000000999999" << true << "999999" << true;
    QTest::newRow("account 999999") << konto << "999999" << true << "999999" << true;
    QTest::newRow("account 1000000") << konto << "1000000" << false << "" << true;
    QTest::newRow("account blank in front") << konto << " 12" << false << "" << true;
    QTest::newRow("account blank behind") << konto << "12 " << true << "12" << true;
    QTest::newRow("account with a letter") << anz << "12a" << false << "" << true;
    QTest::newRow("account with a sign") << konto << "-1" << false << "" << true;
    QTest::newRow("account with a comma") << konto << "1,5" << false << "" << true;
    QTest::newRow("account emptied") << konto << "" << true << "0" << true;
    QTest::newRow("share 12,5") << anteil << "12,5" << true << "125000" << true;
    QTest::newRow("share typed with a period") << anteil << "12.5" << true << "125000" << true;
    QTest::newRow("share 99,99") << zukaufAnteil << "99,99" << true << "999900" << true;
    QTest::newRow("share 99,999 cut") << anteil << "99,999" << true << "999900" << true;
    QTest::newRow("share 100") << anteil << "100" << false << "" << true;
    QTest::newRow("share -1") << zukaufAnteil << "-1" << false << "" << true;
    QTest::newRow("share not a number") << anteil << "1,2,3" << false << "" << true;
    QTest::newRow("rate by its caption") << ust << "  3 0%" << true << "4" << false;
    QTest::newRow("rate typed with a blank before the number") << ust << "  3" << false << "" << true;
    QTest::newRow("rate by number") << ust << "2" << true << "3" << true;
    QTest::newRow("rate by name") << ust << "Regelsatz 19 %" << true << "2" << true;
    QTest::newRow("rate name differs in case") << ust << "regelsatz 19 %" << false << "" << true;
    QTest::newRow("name narrowing the list to nothing") << ust << "Xyz" << false << "" << true;
    QTest::newRow("text naming nothing is the built-in row") << ust << "Xyz" << true << "1" << false;
    QTest::newRow("rate number naming nothing") << ust << "9" << false << "" << true;
    QTest::newRow("rate emptied") << ust << "" << false << "" << true;
    QTest::newRow("cost centre by number") << kst << "1" << true << "" << true;
    QTest::newRow("inactive cost centre") << kst << "3" << false << "" << true;
    QTest::newRow("cost centre emptied") << kst << "" << false << "" << true;
}

// The check on leaving a matrix field: a value passes and is saved, or the field's message comes
// with the matrix page shown and the focus back in the field.
void TestArtikelgruppen::feldpruefungen()
{
    QFETCH(int, feld);
    QFETCH(QString, text);
    QFETCH(bool, gilt);
    QFETCH(QString, gespeichert);
    QFETCH(bool, tippen);
    SteuerAnlage a;
    kostenstelleEingebaut(a);
    kostenstellen(a);
    auto *ed = a.editor<E>("Artikelgruppen");
    ed->tab->setCurrentIndex(1);
    QWidget *w = felder(ed, 1)[feld];
    WindowFixture::tippen(w, text, nullptr, tippen ? WindowFixture::geloescht() : WindowFixture::gesetzt());
    if (!gilt)
        a.env.dialogs().expectMessage();
    WindowFixture::betreten(ed->grd, WindowFixture::Eingabe::Maus);
    if (!gilt) {
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        const QString e = element(w);
        QCOMPARE(a.env.dialogs().shown().first().text, textlesen("stammartikelgruppen", e, {}, "fehler1") + "\n\n" +
                                                           textlesen("stammartikelgruppen", e, {}, "fehler2"));
        QCOMPARE(a.env.dialogs().shown().first().icon, Dialogs::Icon::Critical);
        QCOMPARE(ed->tab->currentIndex(), 1);
        QVERIFY(QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(ed->Fehler, 1);
        return;
    }
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    const QStringList spalten{"verkaufustsatz", "verkaufverrechnen", "verkaufkst", "verkaufkonto", "verkaufkontoanz",
                              "zukaufustsatz",  "zukaufverrechnen",  "zukaufkst",  "zukaufkonto",  "zukaufkontoanz"};
    const QVariant v =
        a.wert(QStringLiteral("select %1 from Steuertabellen where artikelgruppe = 2 and steuergruppe = 2")
                   .arg(spalten[feld]));
    if (feld == 2) // the cost centre numbered 1
        QCOMPARE(v, a.wert("select lnummer from Kostenstellen where nummer = 1"));
    else
        QCOMPARE(v.toString(), gespeichert);
}

// The checks before a save take the touched rows in order and the fields of a row in their
// order; the first failure ends them. An untouched row is not checked.
void TestArtikelgruppen::pruefreihenfolge()
{
    SteuerAnlage a;
    kostenstelleEingebaut(a);
    auto *ed = a.editor<E>("Artikelgruppen");
    ed->tab->setCurrentIndex(1);
    // Row 0 untouched but invalid, as a stored row may be: never checked.
    ed->txtsteuergruppenverkaufkonto[0]->setText("x");
    WindowFixture::tippen(ed->txtsteuergruppenzukaufkontoanz[2], "1x", nullptr, WindowFixture::geloescht());
    a.env.dialogs().expectMessage();
    WindowFixture::betreten(ed->txtsteuergruppenzukaufkonto[2], WindowFixture::Eingabe::Maus);
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    // Two failures in row 1: the share comes before the purchase account.
    ed->txtsteuergruppenzukaufkontoanz[2]->setText("1");
    WindowFixture::tippen(ed->txtsteuergruppenzukaufkonto[1], "x", nullptr, WindowFixture::geloescht());
    ed->txtsteuergruppenverkaufverrechnen[1]->setText("-5,00");
    ed->Kontrolle = 1;
    a.env.dialogs().expectMessage();
    ed->kontrollieren();
    QCOMPARE(a.env.dialogs().shown().size(), 2);
    QVERIFY(a.env.dialogs().shown().last().text.startsWith(
        textlesen("stammartikelgruppen", "txtsteuergruppenverkaufverrechnen", {}, "fehler1")));
    QCOMPARE(QApplication::focusWidget(), ed->txtsteuergruppenverkaufverrechnen[1]);
    QCOMPARE(ed->Fehler, 1);
}

// The look-ups: the list on entering comes from the row store's key (an inactive rate the row
// names included), typing a name narrows it by name; a choice shows the caption; a key that
// names no row shows an empty field.
void TestArtikelgruppen::nachschlagen()
{
    SteuerAnlage a;
    kostenstellen(a);
    const QVariant alteHalle = a.wert("select lnummer from Kostenstellen where nummer = 3");
    a.exec("update Steuertabellen set verkaufkst = ?, zukaufkst = 999 where artikelgruppe = 2 and steuergruppe = 2",
           {alteHalle});
    auto *ed = a.editor<E>("Artikelgruppen");
    ed->tab->setCurrentIndex(1);
    LookupCombo *kst = ed->cbosteuergruppenverkaufkst[1];
    QCOMPARE(kst->text(), QStringLiteral("  3 Alte Halle"));
    // A key that names no cost centre (deleted since) shows nothing.
    QCOMPARE(ed->cbosteuergruppenzukaufkst[1]->text(), QString());
    WindowFixture::betreten(kst, WindowFixture::Eingabe::Maus);
    QCOMPARE(ed->ZeileBearbeitet[1], 1);
    QCOMPARE(ed->SpeicherStatus, 1);
    DataControl *liste = ed->datsteuergruppenverkaufkst[1];
    auto namen = [liste] {
        QStringList n;
        for (int r = 0; r < liste->recordCount(); ++r)
            n << liste->value(r, "Bezeichnung").toString();
        return n;
    };
    QCOMPARE(namen(), (QStringList{"nicht zugeordnet", "Werkstatt", "Wald", "Alte Halle"}));
    kst->lineEdit()->selectAll();
    QTest::keyClick(kst->lineEdit(), Qt::Key_Delete);
    QTest::keyClick(kst->lineEdit(), Qt::Key_W);
    QCOMPARE(kst->listField(), QStringLiteral("Bezeichnung"));
    QCOMPARE(namen(), (QStringList{"Wald", "Werkstatt"}));
    QVERIFY(kst->isDroppedDown());
    // The proposed part goes with Backspace.
    kst->lineEdit()->setText("Wald");
    kst->lineEdit()->setSelection(1, 3);
    QTest::keyClick(kst->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(kst->text(), QString());
    for (int r = 0; r < liste->recordCount(); ++r)
        if (liste->value(r, "Bezeichnung").toString() == QLatin1String("Werkstatt"))
            kst->chooseRow(r);
    QCOMPARE(kst->text(), QStringLiteral("  1 Werkstatt"));
    QCOMPARE(kst->tag(), a.wert("select lnummer from Kostenstellen where nummer = 1").toString());
    // A digit chooses the number column and leaves the list as it is.
    LookupCombo *ust = ed->cbosteuergruppenzukaufustsatz[1];
    WindowFixture::betreten(ust, WindowFixture::Eingabe::Maus);
    ust->lineEdit()->clear();
    QTest::keyClick(ust->lineEdit(), Qt::Key_2);
    QCOMPARE(ust->listField(), QStringLiteral("Nummer"));
    QCOMPARE(ed->datsteuergruppenzukaufustsatz[1]->recordCount(), 4);
    WindowFixture::betreten(ed->txtsteuergruppenzukaufkonto[1], WindowFixture::Eingabe::Maus);
    QCOMPARE(ust->text(), QStringLiteral("  2 7%"));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

void TestArtikelgruppen::enterChain_data()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<int>("feld");
    QTest::addColumn<bool>("neu");
    QTest::addColumn<QString>("ziel"); // objectName of the control that gets the focus
    QTest::newRow("rate to share") << 1 << 0 << false << "txtsteuergruppenverkaufverrechnen_1";
    QTest::newRow("share to cost centre") << 1 << 1 << false << "cbosteuergruppenverkaufkst_1";
    QTest::newRow("cost centre to account") << 1 << 2 << false << "txtsteuergruppenverkaufkonto_1";
    QTest::newRow("account to down-payment account") << 1 << 3 << false << "txtsteuergruppenverkaufkontoanz_1";
    QTest::newRow("sales to purchases") << 1 << 4 << false << "cbosteuergruppenzukaufustsatz_1";
    QTest::newRow("purchase rate to share") << 1 << 5 << false << "txtsteuergruppenzukaufverrechnen_1";
    QTest::newRow("purchase cost centre to account") << 1 << 7 << false << "txtsteuergruppenzukaufkonto_1";
    QTest::newRow("last field to the next row") << 2 << 9 << false << "cbosteuergruppenverkaufustsatz_3";
    // Ok stores a new group: the last row in use goes there; the group shown, only entered, has no
    // change for Ok, and the last row goes round to the first.
    QTest::newRow("last row in use, nothing changed") << 3 << 9 << false << "cbosteuergruppenverkaufustsatz_0";
    QTest::newRow("last row in use to OK, new group") << 3 << 9 << true << "cmdok";
}

// Enter as Tab along a row and across the rows; never a page further.
void TestArtikelgruppen::enterChain()
{
    QFETCH(int, zeile);
    QFETCH(int, feld);
    QFETCH(bool, neu);
    QFETCH(QString, ziel);
    SteuerAnlage a;
    kostenstellen(a);
    a.exec("update Steuertabellen set verkaufkst = 1, zukaufkst = 1");
    g().EnterAlsTab = 1;
    auto *ed = a.editor<E>("Artikelgruppen");
    if (neu)
        ed->cmdneu->click();
    ed->tab->setCurrentIndex(1);
    QWidget *w = felder(ed, zeile)[feld];
    WindowFixture::betreten(w, WindowFixture::Eingabe::Maus);
    QWidget *f = QApplication::focusWidget();
    QTest::keyClick(f, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QWidget *jetzt = QApplication::focusWidget();
    while (jetzt && jetzt->parentWidget() && qobject_cast<LookupCombo *>(jetzt->parentWidget()))
        jetzt = jetzt->parentWidget();
    QCOMPARE(jetzt->objectName(), ziel);
    QCOMPARE(ed->SteuergruppeErsteZeile, 1);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

void TestArtikelgruppen::neuUndKopieUebernehmenMatrix_data()
{
    QTest::addColumn<bool>("kopie");
    QTest::newRow("new") << false;
    QTest::newRow("copy") << true;
}

// A new or copied group is saved with the matrix on show, what was typed into it included.
void TestArtikelgruppen::neuUndKopieUebernehmenMatrix()
{
    QFETCH(bool, kopie);
    SteuerAnlage a;
    kostenstelleEingebaut(a);
    auto *ed = a.editor<E>("Artikelgruppen");
    (kopie ? ed->cmdkopieren : ed->cmdneu)->click();
    QCoreApplication::processEvents();
    if (!kopie)
        WindowFixture::tippen(ed->txtbezeichnung, "Ersatzteile", ed->txtnummer, WindowFixture::gesetzt());
    ed->tab->setCurrentIndex(1);
    WindowFixture::tippen(ed->txtsteuergruppenzukaufkonto[2], "3000", nullptr, WindowFixture::geloescht());
    WindowFixture::betreten(ed->txtsteuergruppenzukaufkontoanz[2], WindowFixture::Eingabe::Maus);
    ed->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QCOMPARE(ed->Modus, WindowMode::Change);
    QCOMPARE(matrixZeile(a, 6, 2), QStringLiteral("4|0|1|0|0|4|0|1|3000|0"));
    QCOMPARE(matrixZeile(a, 6, 3), QStringLiteral("4|0|1|0|0|4|0|1|0|0"));
    // The group shown before keeps its matrix.
    QCOMPARE(matrixZeile(a, 1, 2), QStringLiteral("4|0|1|0|0|4|0|1|0|0"));
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("6"));
    QCOMPARE(ed->txtsteuergruppenzukaufkonto[2]->text(), QStringLiteral("3000"));
}

void TestArtikelgruppen::zahlfilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nummern");
    QTest::newRow("1") << "1" << QStringList{"1", "10", "11", "100", "199"};
    QTest::newRow("10") << "10" << QStringList{"10", "100"};
    QTest::newRow("a letter lists nothing") << "a" << QStringList{};
    QTest::newRow("wildcard taken literally") << "1%" << QStringList{};
}

// The number filter keeps the groups whose number, written out, begins with the typed text.
void TestArtikelgruppen::zahlfilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, nummern);
    SteuerAnlage a;
    for (int n : {10, 11, 100, 199, 21})
        a.exec("insert into Artikelgruppen (Nummer, Bezeichnung, Aktiv, Status) values (?, ?, 1, 0)",
               {n, QStringLiteral("Gruppe %1").arg(n)});
    auto *ed = a.editor<E>("Artikelgruppen");
    ed->grd->filterCell(0)->setText(filter);
    ed->grd_FilterChange();
    QStringList gelistet;
    for (int r = 0; r < ed->dat->recordCount(); ++r)
        gelistet << ed->dat->value(r, "nummer").toString();
    QCOMPARE(gelistet, nummern);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// A refused name clears the master-data tree's selection before its message; the editor stays.
void TestArtikelgruppen::nameAbgewiesenLeertBaum()
{
    SteuerAnlage a;
    auto *ed = a.editor<E>("Artikelgruppen");
    QTreeWidget *baum = stamm::instanz()->tvstammdaten;
    QVERIFY(baum->currentItem());
    QTreeWidgetItem *waehrend = baum->currentItem();
    a.env.dialogs().whileMessageShown([&] { waehrend = baum->currentItem(); });
    WindowFixture::tippen(ed->txtbezeichnung, "12 Kisten", nullptr, WindowFixture::geloescht());
    a.env.dialogs().expectMessage();
    WindowFixture::betreten(ed->txtnummer, WindowFixture::Eingabe::Maus);
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(waehrend, nullptr);
    QVERIFY(baum->selectedItems().isEmpty());
    QCOMPARE(stamm::instanz()->editor(), ed);
    QCOMPARE(QApplication::focusWidget(), ed->txtbezeichnung);
}

void TestArtikelgruppen::fehlerRolltZurueck_data()
{
    QTest::addColumn<QString>("ausloeser"); // a trigger that makes one write fail
    QTest::addColumn<bool>("loeschen");
    QTest::newRow("save: a matrix row refused")
        << "create trigger t before insert on Steuertabellen begin select raise(abort, 'nein'); end" << false;
    QTest::newRow("delete: the group row refused")
        << "create trigger t before delete on Artikelgruppen begin select raise(abort, 'nein'); end" << true;
    QTest::newRow("delete: a matrix row refused")
        << "create trigger t before delete on Steuertabellen begin select raise(abort, 'nein'); end" << true;
}

// A failure anywhere in a save or a delete leaves the group and all its matrix rows as they were.
void TestArtikelgruppen::fehlerRolltZurueck()
{
    QFETCH(QString, ausloeser);
    QFETCH(bool, loeschen);
    SteuerAnlage a;
    kostenstelleEingebaut(a);
    const QStringList vorher = a.zeilen("select * from Steuertabellen order by lnummer");
    const QStringList gruppenVorher = a.zeilen("select * from Artikelgruppen order by lnummer");
    a.exec(ausloeser);
    auto *ed = a.editor<E>("Artikelgruppen");
    if (loeschen) {
        a.env.dialogs().expectMessage(Dialogs::Answer::Yes, "wirklich");
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "nicht gelöscht");
        ed->cmdloeschen->click();
        QCOMPARE(ed->dat->recordCount(), 5);
        QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Handelswaren"));
    } else {
        WindowFixture::tippen(ed->txtbezeichnung, "Waren", nullptr, WindowFixture::geloescht());
        ed->tab->setCurrentIndex(1);
        WindowFixture::tippen(ed->txtsteuergruppenverkaufkonto[1], "4711", nullptr, WindowFixture::geloescht());
        WindowFixture::betreten(ed->txtsteuergruppenverkaufkontoanz[1], WindowFixture::Eingabe::Maus);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "nicht gespeichert");
        QVERIFY(!ed->dat->moveTo(1));
        QCOMPARE(ed->SpeicherFehler, 1);
        QCOMPARE(ed->SpeicherStatus, 1);
    }
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.zeilen("select * from Steuertabellen order by lnummer"), vorher);
    QCOMPARE(a.zeilen("select * from Artikelgruppen order by lnummer"), gruppenVorher);
}

// Tab walks the list, the buttons, the fields of the first page, every row of the matrix in use
// and the remark, and back the same way.
void TestArtikelgruppen::tabDurchAlle()
{
    SteuerAnlage a;
    kostenstelleEingebaut(a);
    auto *ed = a.editor<E>("Artikelgruppen");
    QStringList reihe{"grd",       "filterzelle_0", "filterzelle_1", "cbo",           "cmd",
                      "cmdneu",    "cmdkopieren",   "cmdlöschen",    "cmdschliessen", "tab",
                      "txtnummer", "chkaktiv",      "txtbezeichnung"};
    for (int r = 0; r < 4; ++r)
        for (QWidget *w : felder(ed, r))
            reihe << w->objectName();
    reihe << "txtanmerkung";
    WindowFixture::betreten(ed->grd, WindowFixture::Eingabe::Maus);
    auto name = [ed] {
        QWidget *f = QApplication::focusWidget();
        if (f && qobject_cast<LookupCombo *>(f->parentWidget()))
            f = f->parentWidget();
        return f == ed->grd ? QStringLiteral("grd") : f == ed->tab->tabBar() ? QStringLiteral("tab") : f->objectName();
    };
    QCOMPARE(tabGehen(int(reihe.size()) - 1, Qt::NoModifier, name), reihe);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The fields entered on the way, on both pages, are no change: Ok stays grey and out of the way.
    QStringList rueckwaerts = reihe;
    std::reverse(rueckwaerts.begin(), rueckwaerts.end());
    rueckwaerts.prepend(rueckwaerts.takeLast());
    QCOMPARE(tabGehen(int(rueckwaerts.size()) - 1, Qt::ShiftModifier, name), rueckwaerts);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

QTEST_MAIN(TestArtikelgruppen)
#include "tst_artikelgruppen.moc"

// A matrix row another workstation changed since the window loaded the group is not written
// over: the group's save is refused, and that row stays as the other workstation left it.
void TestArtikelgruppen::matrixAnderswoGeaendert()
{
    SteuerAnlage a;
    kostenstelleEingebaut(a);
    auto *ed = a.editor<E>("Artikelgruppen");
    Anderswo::ausfuehren({QStringLiteral(
        "update Steuertabellen set zukaufkonto = 999 where artikelgruppe = 2 and steuergruppe = 2")});
    ed->tab->setCurrentIndex(1);
    WindowFixture::tippen(ed->txtsteuergruppenverkaufkonto[1], "4711", nullptr, WindowFixture::geloescht());
    WindowFixture::betreten(ed->txtsteuergruppenverkaufkontoanz[1], WindowFixture::Eingabe::Maus);
    a.env.dialogs().expectMessage(Dialogs::Answer::No, Anderswo::Geaendert);
    ed->dat->moveTo(1);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.wert("select verkaufkonto || '|' || zukaufkonto from Steuertabellen where artikelgruppe = 2 and "
                    "steuergruppe = 2")
                 .toString(),
             QStringLiteral("0|999"));
}
