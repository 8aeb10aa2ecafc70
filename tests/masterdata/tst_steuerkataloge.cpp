#include "steuerfixture.h"

#include "common/texte.h"
#include "masterdata/stammsteuergruppen.h"
#include "masterdata/stammsteuersaetze.h"
#include "masterdata/stammzahlungsziele.h"
#include "ui/filtergrid.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

// The VAT rates, the payment terms and the tax groups.
class TestSteuerkataloge : public QObject
{
    Q_OBJECT
private slots:
    void prozent_data();
    void prozent();
    void prozentNachbarOhneZweiteMeldung();
    void prozentNeuUndKopie();
    void benutzterSteuersatz();
    void zahlungsziel_data();
    void zahlungsziel();
    void zahlungszielReihenfolge();
    void zahlungszielLaden();
    void zahlungszielNeuUndKopie();
    void neueSteuergruppe_data();
    void neueSteuergruppe();
    void steuergruppeAendernUndLoeschen();
    void tabUndEnter_data();
    void tabUndEnter();
};

namespace {

QString meldung(const QString &fenster, const QString &element)
{
    return textlesen(fenster, element, {}, "fehler1") + "\n\n" + textlesen(fenster, element, {}, "fehler2");
}

// A new row with number and name typed, ready for its further fields.
template <class T> T *neu(SteuerAnlage &a, const QString &schluessel, const QString &name)
{
    auto *ed = a.editor<T>(schluessel);
    ed->cmdneu->click();
    QCoreApplication::processEvents();
    WindowFixture::tippen(ed->txtbezeichnung, name, ed->txtnummer, WindowFixture::gesetzt());
    return ed;
}

} // namespace

void TestSteuerkataloge::prozent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("gespeichert"); // ten-thousandths; -1: refused
    QTest::addColumn<QString>("geladen");    // shown after the next load; after a refusal, shown then
    QTest::newRow("99,99") << "99,99" << qint64(999900) << "99,99";
    QTest::newRow("100") << "100" << qint64(-1) << "100,00";
    QTest::newRow("-0,01") << "-0,01" << qint64(-1) << "-0,01";
    QTest::newRow("12,345 cut") << "12,345" << qint64(123400) << "12,34";
    QTest::newRow("a period is the comma") << "7.5" << qint64(75000) << "7,50";
    QTest::newRow("empty is 0") << "" << qint64(0) << "0,00";
    // The field refuses what is no number and keeps it for correction.
    QTest::newRow("not a number") << "1,2,3" << qint64(-1) << "1,2,3";
}

// The percentage is checked on OK and stored with two decimals, more cut off.
void TestSteuerkataloge::prozent()
{
    QFETCH(QString, text);
    QFETCH(qint64, gespeichert);
    QFETCH(QString, geladen);
    SteuerAnlage a;
    auto *ed = neu<stammsteuersaetze>(a, "Steuersätze", "Sondersatz");
    QCOMPARE(ed->txtprozent->text(), QStringLiteral("0"));
    WindowFixture::tippen(ed->txtprozent, text, nullptr, WindowFixture::geloescht());
    if (gespeichert < 0)
        a.env.dialogs().expectMessage();
    WindowFixture::betreten(ed->cmdok, WindowFixture::Eingabe::Maus);
    if (gespeichert < 0) {
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        QCOMPARE(a.env.dialogs().shown().first().text, meldung("stammsteuersätze", "txtprozent"));
        QCOMPARE(a.env.dialogs().shown().first().icon, Dialogs::Icon::Critical);
        QCOMPARE(QApplication::focusWidget(), ed->txtprozent);
        QCOMPARE(ed->tab->currentIndex(), 0);
        QCOMPARE(ed->txtprozent->text(), geladen);
        if (geladen != "0,00") {
            // The value stays for correction: OK refuses it again, and nothing is stored.
            a.env.dialogs().expectMessage();
            ed->cmdok->click();
            QCOMPARE(a.env.dialogs().shown().size(), 2);
            QCOMPARE(a.wert("select count(*) from \"Steuersätze\" where Bezeichnung = 'Sondersatz'").toInt(), 0);
        }
        return;
    }
    ed->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QCOMPARE(a.wert("select Prozent from \"Steuersätze\" where Bezeichnung = 'Sondersatz'").toLongLong(), gespeichert);
    QVERIFY(ed->dat->moveTo(0));
    QVERIFY(ed->dat->moveLast());
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Sondersatz"));
    QCOMPARE(ed->txtprozent->text(), geladen);
}

// A refused percentage leaves the check armed, so the field the focus went to checks itself too;
// a valid neighbour shows no second message.
void TestSteuerkataloge::prozentNachbarOhneZweiteMeldung()
{
    SteuerAnlage a;
    auto *ed = a.editor<stammsteuersaetze>("Steuersätze");
    WindowFixture::tippen(ed->txtprozent, "100", nullptr, WindowFixture::geloescht());
    a.env.dialogs().expectMessage();
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(ed->Kontrolle, 1);
    QCOMPARE(QApplication::focusWidget(), ed->txtprozent);
    // With the number above 999 only the number's message comes.
    ed->txtprozent->setText("100");
    ed->txtnummer->setText("1000");
    a.env.dialogs().expectMessage();
    ed->kontrollieren();
    QCOMPARE(a.env.dialogs().shown().size(), 2);
    QCOMPARE(a.env.dialogs().shown().last().text, meldung("stammsteuersätze", "txtnummer"));
}

// New starts at 0, shown "0", copy keeps the copied rate's percentage and proposes a new number.
void TestSteuerkataloge::prozentNeuUndKopie()
{
    SteuerAnlage a;
    auto *ed = a.editor<stammsteuersaetze>("Steuersätze");
    QCOMPARE(ed->txtprozent->text(), QStringLiteral("19,00"));
    ed->cmdkopieren->click();
    QCoreApplication::processEvents();
    QCOMPARE(ed->txtnummer->text(), QStringLiteral("4"));
    QCOMPARE(ed->txtprozent->text(), QStringLiteral("19,00"));
    ed->cmdok->click();
    QCOMPARE(a.wert("select Prozent from \"Steuersätze\" where Nummer = 4").toLongLong(), 190000);
    ed->cmdneu->click();
    QCOMPARE(ed->txtprozent->text(), QStringLiteral("0"));
    QCOMPARE(ed->txtprozent->value(), Currency());
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// A rate that a document head uses cannot be deleted: the database refuses it and the
// delete's message says so; an unused one goes.
void TestSteuerkataloge::benutzterSteuersatz()
{
    SteuerAnlage a;
    a.exec("insert into \"Vorgänge\" (Art, nummer, Aktiv, UstLn1, UstLn2) values (1, 1, 1, 2, 3)");
    auto *ed = a.editor<stammsteuersaetze>("Steuersätze");
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("Ermäßigter Satz 7 %"));
    a.env.dialogs().expectMessage(Dialogs::Answer::Yes, "wirklich");
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "nicht gelöscht");
    ed->cmdloeschen->click();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.env.dialogs().shown().last().icon, Dialogs::Icon::Critical);
    QCOMPARE(a.wert("select count(*) from \"Steuersätze\"").toInt(), 4);
    QCOMPARE(ed->dat->recordCount(), 3);
    QVERIFY(ed->dat->moveTo(2));
    // The template's tax matrix names the rates as well; once it no longer names this one, it goes.
    const qint64 satz = ed->dat->field(QStringLiteral("lnummer")).toLongLong();
    a.exec("update Steuertabellen set verkaufustsatz = ? where verkaufustsatz = ?", {g().StdLNrSteuersaetze, satz});
    a.exec("update Steuertabellen set zukaufustsatz = ? where zukaufustsatz = ?", {g().StdLNrSteuersaetze, satz});
    a.env.dialogs().expectMessage(Dialogs::Answer::Yes, "wirklich");
    ed->cmdloeschen->click();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.wert("select count(*) from \"Steuersätze\"").toInt(), 3);
}

void TestSteuerkataloge::zahlungsziel_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gilt");
    QTest::addColumn<QString>("gespeichert"); // the column after the save, when it passes
    QTest::newRow("370 days") << "txtZieltage"
                              << "370" << true << "370";
    QTest::newRow("371 days") << "txtZieltage"
                              << "371" << false << "";
    QTest::newRow("negative days") << "txtMahntage3"
                                   << "-1" << false << "";
    QTest::newRow("days emptied") << "txtMahntage2"
                                  << "" << true << "NULL";
    QTest::newRow("days with decimals") << "txtSkontoTage1"
                                        << "1,5" << false << "";
    QTest::newRow("discount 100") << "txtSkontoprozent1"
                                  << "100" << true << "1000000";
    QTest::newRow("discount 100,01") << "txtSkontoProzent2"
                                     << "100,01" << false << "";
    QTest::newRow("discount typed with a period") << "txtSkontoprozent1"
                                                  << "2.5" << true << "25000";
    QTest::newRow("text with a letter first") << "txtText"
                                              << "Zahlbar sofort" << true << "Zahlbar sofort";
    QTest::newRow("text beginning with 30") << "txtText"
                                            << "30 Tage" << false << "";
    QTest::newRow("text beginning with -2") << "txtText"
                                            << "-2 x" << false << "";
    QTest::newRow("text beginning with 0") << "txtText"
                                           << "0 Tage" << true << "0 Tage";
    QTest::newRow("text of blanks") << "txtText"
                                    << "   " << false << "";
    QTest::newRow("text kept untrimmed") << "txtText"
                                         << "Netto " << true << "Netto ";
}

// The nine fields of a payment term: each checked on leaving with its own message, and saved
// into its own column.
void TestSteuerkataloge::zahlungsziel()
{
    QFETCH(QString, feld);
    QFETCH(QString, text);
    QFETCH(bool, gilt);
    QFETCH(QString, gespeichert);
    SteuerAnlage a;
    auto *ed = neu<stammZahlungsziele>(a, "Zahlungsziele", "Probe");
    if (feld != "txtText")
        WindowFixture::tippen(ed->txtText, "Zahlbar", ed->txtbezeichnung, WindowFixture::gesetzt());
    auto *f = ed->findChild<QLineEdit *>(feld);
    QVERIFY(f);
    WindowFixture::tippen(f, text, nullptr, WindowFixture::geloescht());
    if (!gilt)
        a.env.dialogs().expectMessage();
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
    if (!gilt) {
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        QCOMPARE(a.env.dialogs().shown().first().text, meldung("stammZahlungsziele", feld));
        QCOMPARE(QApplication::focusWidget(), f);
        QCOMPARE(ed->tab->currentIndex(), 0);
        return;
    }
    ed->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    const QString spalte = feld == "txtText" ? "Text" : feld.mid(3);
    QCOMPARE(a.zeilen(QStringLiteral("select \"%1\" from Zahlungsziele where Bezeichnung = 'Probe'").arg(spalte)),
             QStringList{gespeichert});
}

// The checks before a save run in the order of the page; the first refusal is the only message.
void TestSteuerkataloge::zahlungszielReihenfolge()
{
    SteuerAnlage a;
    auto *ed = neu<stammZahlungsziele>(a, "Zahlungsziele", "Probe");
    ed->txtZieltage->setText("400");
    ed->txtMahntage1->setText("500");
    a.env.dialogs().expectMessage();
    ed->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(a.env.dialogs().shown().first().text, meldung("stammZahlungsziele", "txtText"));
    ed->txtText->setText("Zahlbar");
    a.env.dialogs().expectMessage();
    ed->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().last().text, meldung("stammZahlungsziele", "txtZieltage"));
    QCOMPARE(a.zeilen("select count(*) from Zahlungsziele"), QStringList{"4"});
}

// A row without a text or days (an older plant) shows empty fields, never the row before.
void TestSteuerkataloge::zahlungszielLaden()
{
    SteuerAnlage a;
    a.exec("update Zahlungsziele set Text = null, Zieltage = null where Nummer = 2");
    auto *ed = a.editor<stammZahlungsziele>("Zahlungsziele");
    QCOMPARE(ed->txtText->text(), QStringLiteral("Zahlbar sofort ohne Abzug."));
    QCOMPARE(ed->txtMahntage3->text(), QStringLiteral("42"));
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(ed->txtText->text(), QString());
    QCOMPARE(ed->txtZieltage->text(), QString());
    QCOMPARE(ed->txtMahntage3->text(), QStringLiteral("56"));
    QVERIFY(ed->dat->moveTo(2));
    QCOMPARE(ed->txtSkontoTage1->text(), QStringLiteral("10"));
    QCOMPARE(ed->txtSkontoprozent1->text(), QStringLiteral("2,00"));
}

// Copy keeps text, days and percentages; new starts with zeros and an empty text.
void TestSteuerkataloge::zahlungszielNeuUndKopie()
{
    SteuerAnlage a;
    auto *ed = a.editor<stammZahlungsziele>("Zahlungsziele");
    QVERIFY(ed->dat->moveTo(2));
    ed->cmdkopieren->click();
    QCoreApplication::processEvents();
    ed->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QCOMPARE(a.zeilen("select Text, Skontotage1, Skontoprozent1, Zieltage, Mahntage3 from Zahlungsziele "
                      "where Nummer = 4"),
             QStringList{
                 "Zahlbar innerhalb von 30 Tagen ohne Abzug, innerhalb von 10 Tagen mit 2 % Skonto.|10|20000|30|72"});
    ed->cmdneu->click();
    QCOMPARE(ed->txtText->text(), QString());
    for (NumberField *f : ed->findChildren<NumberField *>())
        QVERIFY2(f->value() == Currency(), qPrintable(f->objectName()));
}

void TestSteuerkataloge::neueSteuergruppe_data()
{
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<bool>("kopie");
    QTest::addColumn<QStringList>("zeilen"); // the new group's rows by article-group key
    // The built-in article group has no row of its own: zeros.
    const QStringList eu{"1|0|0|0|0|0|0", "2|0|4|0|0|4|0", "3|0|4|0|0|4|0",
                         "4|0|4|0|0|4|0", "5|0|4|0|0|4|0", "6|0|4|0|0|4|0"};
    // The group shown when new is pressed is the source, also for an empty new one.
    QTest::newRow("new after EU-Ausland") << "" << false << eu;
    QTest::newRow("copy of EU-Ausland") << "" << true << eu;
    QTest::newRow("source row with Null and a status")
        << "update Steuertabellen set verkaufkonto = null, status = 3, zukaufkonto = 77 "
           "where steuergruppe = 3 and artikelgruppe = 4"
        << true << QStringList{"1|0|0|0|0|0|0",     "2|0|4|0|0|4|0", "3|0|4|0|0|4|0",
                               "4|3|4|NULL|0|4|77", "5|0|4|0|0|4|0", "6|0|4|0|0|4|0"};
    // A missing source row counts as zeros; the other rows are still copied.
    QTest::newRow("missing source row") << "delete from Steuertabellen where steuergruppe = 3 and artikelgruppe = 5"
                                        << false << QStringList{"1|0|0|0|0|0|0", "2|0|4|0|0|4|0", "3|0|4|0|0|4|0",
                                                                "4|0|4|0|0|4|0", "5|0|0|0|0|0|0", "6|0|4|0|0|4|0"};
    QTest::newRow("no group loaded: zeros") << "delete from Steuergruppen where aktiv <> -1" << false
                                            << QStringList{"1|0|0|0|0|0|0", "2|0|0|0|0|0|0", "3|0|0|0|0|0|0",
                                                           "4|0|0|0|0|0|0", "5|0|0|0|0|0|0", "6|0|0|0|0|0|0"};
    QTest::newRow("no article groups: no rows") << "delete from Artikelgruppen" << false << QStringList{};
}

// A new or copied tax group gets one matrix row per article group, with the values of the tax
// group shown before, written with the group in one transaction.
void TestSteuerkataloge::neueSteuergruppe()
{
    QFETCH(QString, vorher);
    QFETCH(bool, kopie);
    QFETCH(QStringList, zeilen);
    SteuerAnlage a;
    if (!vorher.isEmpty())
        a.exec(vorher);
    auto *ed = a.editor<stammsteuergruppen>("Steuergruppen");
    if (ed->dat->recordCount() > 1) {
        QVERIFY(ed->dat->moveTo(1));
        QCOMPARE(ed->txtbezeichnung->text(), QStringLiteral("EU-Ausland"));
    }
    QCOMPARE(ed->LNrGeladen, ed->dat->recordCount() > 1 ? qint64(3) : qint64(0));
    (kopie ? ed->cmdkopieren : ed->cmdneu)->click();
    QCoreApplication::processEvents();
    if (!kopie)
        WindowFixture::tippen(ed->txtbezeichnung, "Schweiz", ed->txtnummer, WindowFixture::gesetzt());
    ed->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    const QVariant neu = a.wert("select max(lnummer) from Steuergruppen");
    QCOMPARE(a.zeilen("select Artikelgruppe, status, verkaufustsatz, verkaufkonto, verkaufkst, zukaufustsatz, "
                      "zukaufkonto from Steuertabellen where steuergruppe = ? order by lnummer",
                      {neu}),
             zeilen);
    QCOMPARE(ed->LNrGeladen, neu.toLongLong());
}

// A changed group keeps its matrix rows as they are; a deleted one takes them with it, or, when
// its delete fails, keeps them all.
void TestSteuerkataloge::steuergruppeAendernUndLoeschen()
{
    SteuerAnlage a;
    a.exec("delete from Steuertabellen where steuergruppe = 2 and artikelgruppe = 3");
    const QStringList vorher = a.zeilen("select * from Steuertabellen order by lnummer");
    auto *ed = a.editor<stammsteuergruppen>("Steuergruppen");
    WindowFixture::tippen(ed->txtbezeichnung, "Inland neu", nullptr, WindowFixture::geloescht());
    QVERIFY(ed->dat->moveTo(1));
    QCOMPARE(a.wert("select Bezeichnung from Steuergruppen where lnummer = 2").toString(),
             QStringLiteral("Inland neu"));
    QCOMPARE(a.zeilen("select * from Steuertabellen order by lnummer"), vorher);

    a.exec("create trigger t before delete on Steuergruppen begin select raise(abort, 'nein'); end");
    a.env.dialogs().expectMessage(Dialogs::Answer::Yes, "wirklich");
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "nicht gelöscht");
    ed->cmdloeschen->click();
    QCOMPARE(a.zeilen("select * from Steuertabellen order by lnummer"), vorher);
    QCOMPARE(ed->dat->recordCount(), 3);
    a.exec("drop trigger t");
    a.env.dialogs().expectMessage(Dialogs::Answer::Yes, "wirklich");
    ed->cmdloeschen->click();
    QCOMPARE(a.wert("select count(*) from Steuertabellen where steuergruppe = 3").toInt(), 0);
    QCOMPARE(a.wert("select count(*) from Steuertabellen").toInt(), vorher.size() - 5);
    QCOMPARE(a.wert("select count(*) from Steuergruppen where lnummer = 3").toInt(), 0);
    QCOMPARE(a.env.dialogs().pending(), 0);
}

void TestSteuerkataloge::tabUndEnter_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QStringList>("felder"); // after the name, in the order of Tab and Enter
    QTest::newRow("Steuersätze") << "Steuersätze" << QStringList{"txtprozent"};
    QTest::newRow("Zahlungsziele") << "Zahlungsziele"
                                   << QStringList{"txtText",        "txtSkontoTage1",    "txtSkontoprozent1",
                                                  "txtSkontoTage2", "txtSkontoProzent2", "txtZieltage",
                                                  "txtMahntage1",   "txtMahntage2",      "txtMahntage3"};
    QTest::newRow("Steuergruppen") << "Steuergruppen" << QStringList{};
}

// Tab walks every control and back; Enter walks the fields from the name on and ends on OK for
// an entry, and back on the list for the row shown, which entering leaves unchanged.
void TestSteuerkataloge::tabUndEnter()
{
    QFETCH(QString, schluessel);
    QFETCH(QStringList, felder);
    SteuerAnlage a;
    auto *ed = a.editor<Katalogformular>(schluessel);
    const QStringList reihe = QStringList{"grd",       "filterzelle_0", "filterzelle_1", "cbo",           "cmd",
                                          "cmdneu",    "cmdkopieren",   "cmdlöschen",    "cmdschliessen", "tab",
                                          "txtnummer", "chkaktiv",      "txtbezeichnung"} +
                              felder + QStringList{"txtanmerkung", "grd"};
    auto name = [ed] {
        QWidget *f = QApplication::focusWidget();
        return f == ed->grd ? QStringLiteral("grd") : f == ed->tab->tabBar() ? QStringLiteral("tab") : f->objectName();
    };
    WindowFixture::betreten(ed->grd, WindowFixture::Eingabe::Maus);
    QCOMPARE(tabGehen(int(reihe.size()) - 1, Qt::NoModifier, name), reihe);
    // The fields entered on the way are no change: Ok stays greyed and out of the way back too.
    QStringList rueckwaerts = reihe;
    std::reverse(rueckwaerts.begin(), rueckwaerts.end());
    QCOMPARE(tabGehen(int(rueckwaerts.size()) - 1, Qt::ShiftModifier, name), rueckwaerts);

    g().EnterAlsTab = 1;
    for (const bool eintrag : {false, true}) {
        if (eintrag) {
            ed->cmdkopieren->click();
            QCoreApplication::processEvents();
        }
        WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
        QStringList gegangen;
        for (int i = 0; i <= felder.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            gegangen << name();
        }
        QCOMPARE(gegangen, felder + QStringList{eintrag ? "cmdok" : "grd"});
    }
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

QTEST_MAIN(TestSteuerkataloge)
#include "tst_steuerkataloge.moc"
