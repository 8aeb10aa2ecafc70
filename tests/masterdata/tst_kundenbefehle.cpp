/*
 * Tests the address window by operating its widgets and then checking three things: what the
 * window shows, which messages came up, and what the database holds. init() gives every test
 * function and data row a new fixture with two addresses, Müller as number 1 and Meier as number
 * 2. A test adds the rows and settings it needs before it opens the window with a->oeffnen().
 * Expected messages are announced before the click or key that raises them, and cleanup() fails
 * the test if one of them never came.
 */
#include "kundenfixture.h"
#include "ui/accesskeys.h"

#include "common/texte.h"
#include "masterdata/addresstable.h"
#include "masterdata/kunden.h"
#include "platform/rights.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// The commands of the address window that make and remove addresses (new, copy, delete), the next
// number, the free-text choice fields and the report forms per address.
namespace {

// Gives the question asked before a delete, shared by the delete tests. neueAdresseEscape() has a
// local variable of the same name that hides this function and holds a different question.
QString frage()
{
    return textlesen("kunden", "Allgemein", "löschen", "frage");
}

} // namespace

// Qt Test runs each private slot as a test, except init(), cleanup() and those ending in _data,
// which supply the rows for the test of the same name. A new test therefore only needs a slot
// declared here.
class TestKundenBefehle : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nextNumber_data();
    void nextNumber();
    void neu();
    void ersteAdresse_data();
    void ersteAdresse();
    void neueAdresseEscape_data();
    void neueAdresseEscape();
    void kopieren();
    void nurLesen();
    void loeschenVerweigert_data();
    void loeschenVerweigert();
    void loeschenMehrereVerweise();
    void loeschen();
    void loeschenLetzte();
    void auswahlfelder();
    void formulare();

private:
    // Owns the fixture with its database and its message recorder. It is valid only between init()
    // and cleanup().
    std::unique_ptr<KundenAnlage> a;
    // Row keys of the two addresses, the values of Kunden.Lnummer that other tables refer to. They
    // are not the visible numbers "1" and "2", which are stored as text in "kürzel".
    qint64 mueller = 0, meier = 0;
};

void TestKundenBefehle::init()
{
    a = std::make_unique<KundenAnlage>();
    // The blanks around "Herr" are deliberate: auswahlfelder() checks that the value is shown and
    // listed trimmed.
    mueller = a->adresse("1", "Müller", "München", 1, {{"Vorname", "Hans"}, {"Anrede", " Herr "}});
    // Meier is stored as an employee and not as a customer, so neu() can check that nothing of an
    // employee stays visible. The blank Branche must not turn up in the choice list in
    // auswahlfelder().
    meier = a->adresse("2", "Meier", "Ulm", 1,
                       {{"Zuordnungkunde", 0}, {"ZuordnungMitarbeiter", 1}, {"Anrede", "Frau"}, {"Branche", "   "}});
}

void TestKundenBefehle::cleanup()
{
    // Catches a message that was announced but not shown, which the checks inside a test could
    // miss. It must run before the reset, because the recorder belongs to the fixture.
    QCOMPARE(a->env.dialogs().pending(), 0);
    a.reset();
}

void TestKundenBefehle::nextNumber_data()
{
    QTest::addColumn<QStringList>("nummern"); // besides the built-in row "0"
    QTest::addColumn<QString>("vorschlag");
    // "-" is a marker and no number: it tells nextNumber() to remove the built-in row as well.
    // Only then does the numbering start at 1.
    QTest::newRow("empty table") << QStringList{"-"} << "1";
    // With the built-in "0" still there the proposal is empty, not "1". ersteAdresse() relies on
    // this and types the first number itself.
    QTest::newRow("only the built-in row") << QStringList{} << "";
    // The highest number is found by comparing text, so "9" beats "10" and 9 + 1 gives "10",
    // although that number is already taken.
    QTest::newRow("text order: 9 above 10") << QStringList{"1", "2", "9", "10"} << "10";
    // "K12" sorts above "1" and does not begin with a digit, so there is nothing to count on from.
    QTest::newRow("letter first: none") << QStringList{"1", "K12"} << "";
    // Only the leading digits count: "12a" is read as 12, and 12 + 1 gives 13.
    QTest::newRow("digits then letters") << QStringList{"12a"} << "13";
    // The proposal is calculated as a number, so 007 becomes 8 and the zeros are not filled up
    // again.
    QTest::newRow("leading zeros") << QStringList{"007"} << "8";
    // The fraction survives the addition: 3.5 + 1 gives 4.5.
    QTest::newRow("decimal") << QStringList{"3.5"} << "4.5";
    QTest::newRow("non-numeric A7 ranks above digits") << QStringList{"99", "A7"} << "";
}

void TestKundenBefehle::nextNumber()
{
    QFETCH(QStringList, nummern);
    QFETCH(QString, vorschlag);
    // The address rows go first because they refer to Kunden. The built-in address is the row with
    // aktiv = -1, and the second delete spares it.
    a->exec("delete from Adressen");
    a->exec("delete from Kunden where aktiv <> -1");
    if (nummern == QStringList{"-"}) {
        a->exec("pragma foreign_keys = off");
        a->exec("delete from Kunden");
        // Keeps the marker "-" from being inserted as an address by the loop below.
        nummern.clear();
    }
    for (const QString &n : nummern)
        a->adresse(n, "X" + n, "Ort");
    QCOMPARE(AddressTable::neueNummer(a->db()), vorschlag);
}

void TestKundenBefehle::neu()
{
    // The settings name the defaults of a new address.
    const qint64 steuer = a->katalog("Steuergruppen", 5, "Export");
    const qint64 tour = a->katalog("Touren", 3, "Nordtour");
    // The defaults are row keys, not the numbers 5 and 3 given to the catalogue rows. Vertreter
    // fills the employee field of the new address, which is why Meier is expected there further
    // down.
    a->exec("update Einstellungen set steuergruppe = ?, Tour = ?, Vertreter = ?", {steuer, tour, meier});
    kunden *k = a->oeffnen();
    // An employee is shown first, so that the checks for empty and hidden fields prove a real
    // reset and not just the state of a newly opened window.
    zeileWaehlen(k, "2");
    k->cmdneu->click();
    QVERIFY(k->Modus == WindowMode::New);
    QCOMPARE(k->windowTitle(), textlesen("kunden", "neu", {}, {}));
    // The numbers present are "0", "1" and "2", so the highest plus one is 3.
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), k->txtkundenkuerzel);
    QVERIFY(k->chkkundenaktiv->isChecked() && k->chkkundenkunde->isChecked());
    for (QCheckBox *c : {k->chkkundenlieferant, k->chkkundeninteressent, k->chkMitarbeiter, k->chkEigentuemer,
                         k->chkFirma, k->chkFahrer})
        QVERIFY2(!c->isChecked(), qPrintable(c->objectName()));
    QVERIFY(k->optkundenmaennlich->isChecked());
    // The employee shown before leaves nothing behind: no cost field, no account page.
    QVERIFY(!k->txtKosten->isVisible());
    QVERIFY(!k->tabKunden->isTabEnabled(kunden::SeiteBenutzer));
    QVERIFY(k->txtkundenname->text().isEmpty() && k->txtschluesselcode->text().isEmpty());
    // Catalogue entries show their number right-aligned to three places, hence two blanks before
    // the 5. The employee field below shows the address number without padding.
    QCOMPARE(k->cbo[kunden::Steuergruppe]->text(), QStringLiteral("  5 Export"));
    QCOMPARE(k->cbo[kunden::Tour]->text(), QStringLiteral("  3 Nordtour"));
    QCOMPARE(k->cbo[kunden::Mitarbeiter]->text(), QStringLiteral("2 Meier"));
    QCOMPARE(k->cbo[kunden::Kostenstelle]->text(), QStringLiteral("  0 nicht zugeordnet"));
    // A new address already counts one address row before anything is stored. The last check of
    // this test confirms that the save writes exactly one row to Adressen.
    QCOMPARE(k->Adressanzahl, 1);
    // While the entry is open no second one can be started and nothing can be deleted; the ways
    // out are OK and the close button, which now carries the cancel caption.
    QVERIFY(!k->cmdneu->isEnabled() && !k->cmdkopieren->isEnabled() && !k->cmdloeschen->isEnabled());
    QVERIFY(k->cmdok->isEnabled());
    QCOMPARE(AccessKeys::plain(k->cmdschliessen->text()), AccessKeys::plain(textlesen("kunden", "Allgemein", "funktionen", "abbrechen")));
    // The number's check comes first: an empty number is the only message.
    WindowFixture::tippen(k->txtkundenkuerzel, "", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "txtkundenkürzel", {}, "fehler1"));
    klicken(k->cmdok);
    QCOMPARE(a->env.dialogs().shown().size(), 1);
    WindowFixture::tippen(k->txtkundenkuerzel, "3", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenname, "Neumann", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenplz, "89073", nullptr, WindowFixture::ersetzt());
    klicken(k->cmdok);
    // After a successful save the window stays on the new address and goes back to changing it.
    QVERIFY(k->Modus == WindowMode::Change);
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("3"));
    QCOMPARE(a->wert("select steuergruppe from Kunden where \"kürzel\" = '3'").toLongLong(), steuer);
    QCOMPARE(a->wert("select count(*) from Adressen a join Kunden k on a.Kunde = k.Lnummer where k.\"kürzel\" = '3'")
                 .toInt(),
             1);
}

void TestKundenBefehle::ersteAdresse_data()
{
    QTest::addColumn<bool>("escape"); // cancelled by Escape, else by the close button
    QTest::newRow("close button") << false;
    QTest::newRow("Escape") << true;
}

void TestKundenBefehle::ersteAdresse()
{
    // A plant as a template makes it: no address besides the built-in one, none shown yet.
    QFETCH(bool, escape);
    a->exec("delete from Adressen");
    a->exec("delete from Kunden where aktiv <> -1");
    kunden *k = a->oeffnen();
    // The built-in row is still in Kunden, so this also shows that the list leaves it out.
    QVERIFY(k->datkunden->isEmpty());
    // New, then cancelled from the number field: nothing is checked.
    k->cmdneu->click();
    // Lets queued events run before the focus is checked; the same call follows the cancel and the
    // second click on New.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), k->txtkundenkuerzel);
    if (escape)
        QTest::keyClick(k->txtkundenkuerzel, Qt::Key_Escape);
    else
        klicken(k->cmdschliessen);
    QCoreApplication::processEvents();
    // The number field is empty here, which on OK raises the message expected in neu(). Cancelling
    // must get past that check in both variants, although the focus leaves the field when the
    // button is clicked.
    QCOMPARE(a->env.dialogs().shown().size(), 0);
    QVERIFY(k->Modus == WindowMode::Change);
    // The regions of the first address are the built-in rows, which the save takes.
    k->cmdneu->click();
    QCoreApplication::processEvents();
    for (int f : {kunden::Staat, kunden::Land, kunden::Bezirk})
        QCOMPARE(k->cbo[f]->text(), QStringLiteral("  0 nicht zugeordnet"));
    // Only the built-in address "0" is there: no number is proposed.
    QCOMPARE(k->txtkundenkuerzel->text(), QString());
    WindowFixture::tippen(k->txtkundenkuerzel, "1", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenname, "Erster", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenplz, "89073", nullptr, WindowFixture::ersetzt());
    klicken(k->cmdok);
    QCOMPARE(a->env.dialogs().shown().size(), 0);
    QVERIFY(k->Modus == WindowMode::Change);
    QCOMPARE(a->wert("select count(*) from Kunden where aktiv <> -1").toInt(), 1);
    // What is stored is the key of the built-in row, not the 0 shown in the field. Staat goes to
    // Adressen and Bezirk to Kunden, so both tables are checked.
    QCOMPARE(a->wert("select Staat from Adressen").toLongLong(), a->eingebaut("Staaten"));
    QCOMPARE(a->wert("select Bezirk from Kunden where Name = 'Erster'").toLongLong(), a->eingebaut("Bezirke"));
}

// Escape in a new address that was typed into asks first: Yes saves it, No drops it, Cancel
// keeps the entry with the focus where it was. After Yes or No the next Escape closes the window
// and saves nothing more.
void TestKundenBefehle::neueAdresseEscape_data()
{
    // The answer is passed as an int and cast back in the test, so the enum needs no registration
    // as a metatype.
    QTest::addColumn<int>("antwort");
    // Expected number of stored rows named Heidemann after the answer.
    QTest::addColumn<int>("gespeichert");
    QTest::addColumn<bool>("bleibtNeu");
    QTest::newRow("yes") << int(Dialogs::Answer::Yes) << 1 << false;
    QTest::newRow("no") << int(Dialogs::Answer::No) << 0 << false;
    QTest::newRow("cancel") << int(Dialogs::Answer::Cancel) << 0 << true;
}
void TestKundenBefehle::neueAdresseEscape()
{
    QFETCH(int, antwort);
    QFETCH(int, gespeichert);
    QFETCH(bool, bleibtNeu);
    kunden *k = a->oeffnen();
    k->cmdneu->click();
    QCoreApplication::processEvents();
    WindowFixture::tippen(k->txtkundenname, "Heidemann", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenstrasse, "Heideweg 1", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenplz, "89073", nullptr, WindowFixture::ersetzt());
    // The town is typed last so that it has the focus when Escape is pressed; the Cancel row
    // expects the focus back in this field.
    WindowFixture::tippen(k->txtkundenort, "Ulm", nullptr, WindowFixture::ersetzt());
    const QString frage = textlesen("kunden", "Allgemein", "abbrechen", "frage");
    // The looked-up text also serves as the expected message, so only this literal checks the
    // wording itself.
    QCOMPARE(frage, QStringLiteral("Die neue Adresse ist noch nicht gespeichert. Soll sie gespeichert werden?"));
    a->env.dialogs().expectMessage(Dialogs::Answer(antwort), frage);
    QTest::keyClick(k->txtkundenort, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(a->env.dialogs().pending(), 0);
    // Exactly one message may have come up: with Yes, the save that follows must not raise
    // another.
    QCOMPARE(a->env.dialogs().texts(), QStringList{frage});
    QCOMPARE(a->wert("select count(*) from Kunden where Name = 'Heidemann'").toInt(), gespeichert);
    QCOMPARE(k->Modus == WindowMode::New, bleibtNeu);
    if (bleibtNeu) {
        QCOMPARE(QApplication::focusWidget(), k->txtkundenort);
        QCOMPARE(k->txtkundenname->text(), QStringLiteral("Heidemann"));
        return;
    }
    // Back on the list, the next Escape closes the window, and the address the list shows is
    // not saved on the way: no address but the new one gets a change stamp.
    a->exec("update Kunden set DatumAenderung = '19990101'");
    // The window may be deleted when it closes, and QPointer then turns null. The wait below
    // accepts either a deleted or a hidden window and tests the pointer first, so a deleted window
    // is not touched.
    const QPointer<kunden> fenster(k);
    QWidget *fokus = QApplication::focusWidget();
    // The key is sent to whatever has the focus. If that lay outside the window, the Escape below
    // would say nothing about closing it.
    QVERIFY(fokus && k->isAncestorOf(fokus));
    QTest::keyClick(fokus, Qt::Key_Escape);
    QTRY_VERIFY(!fenster || !Windows::frameOf(fenster)->isVisible());
    QCOMPARE(a->env.dialogs().texts(), QStringList{frage});
    // All rows were given the same stamp just before, the new address included, so a save during
    // closing would show up here as a differing row.
    QCOMPARE(a->wert("select count(*) from Kunden where DatumAenderung <> '19990101'").toInt(), 0);
}

void TestKundenBefehle::kopieren()
{
    kunden *k = a->oeffnen();
    zeileWaehlen(k, "1");
    k->cmdkopieren->click();
    QVERIFY(k->Modus == WindowMode::Copy);
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("3"));
    QCOMPARE(k->txtkundenname->text(), QStringLiteral("Müller"));
    klicken(k->cmdok);
    // The first name was not typed in, so finding it under number 3 shows that the copy took over
    // the stored fields.
    QCOMPARE(a->wert("select Vorname from Kunden where \"kürzel\" = '3'").toString(), QStringLiteral("Hans"));
    QCOMPARE(a->wert("select count(*) from Kunden where Name = 'Müller'").toInt(), 2);
    // A highest number that is no number: the copy keeps the copied number, which is taken.
    a->exec("update Kunden set \"kürzel\" = 'K9' where \"kürzel\" = '2'");
    // The numbers are now "0", "1", "3" and "K9". "K9" is the highest as text and has no leading
    // digits, so there is no proposal and the field keeps the "1" of the copied address.
    zeileWaehlen(k, "1");
    k->cmdkopieren->click();
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("1"));
    k->cmdschliessen->click();
    QVERIFY(k->Modus == WindowMode::Change);
}

void TestKundenBefehle::nurLesen()
{
    // A user who may only read addresses gets neither new, copy nor delete, also not after a filter.
    a->einfuegen("System",
                 {{"Kunde", meier}, {"Benutzername", "meier"}, {"Admin", 0}, {"Anmerkung", QString(61, u'1')}});
    // User and rights are set before the window opens, so that it is built under them.
    g().BenutzerNr = meier;
    g().Rechte = Rights(QString(61, u'1'), true);
    kunden *k = a->oeffnen();
    QVERIFY(!k->cmdneu->isEnabled() && !k->cmdkopieren->isEnabled() && !k->cmdloeschen->isEnabled());
    // A change of the filter reloads the list and could enable the buttons again, so they are
    // checked a second time.
    k->cboKunden->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QVERIFY(!k->cmdneu->isEnabled() && !k->cmdkopieren->isEnabled() && !k->cmdloeschen->isEnabled());
}

void TestKundenBefehle::loeschenVerweigert_data()
{
    // Each row names a table, the column in it that refers to an address, and the line the refusal
    // must contain. Tables with two such columns, such as Wiegungen, have one row per column,
    // since the references are counted separately.
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("zeile");

    QTest::newRow("documents") << "Vorgänge"
                               << "Kunde"
                               << " bei 2 Vorgängen als Kunde/Lieferant\n";
    QTest::newRow("articles") << "Artikel"
                              << "Lieferant"
                              << " bei 2 Artikeln als Standardlieferant\n";
    // The settings are updated in place and not inserted twice, so the count here is 1 where the
    // other tables give 2.
    QTest::newRow("cash customer") << "Einstellungen"
                                   << "Kassakunde"
                                   << " bei 1 Einstellung als Standardkunde\n";
    QTest::newRow("weighing address") << "Wiegungen"
                                      << "Adresse"
                                      << " bei 2 Wiegungen als Kunde/Lieferant\n";
    QTest::newRow("weighing driver") << "Wiegungen"
                                     << "Fahrer"
                                     << " bei 2 Wiegungen als Fahrer\n";
    QTest::newRow("working time") << "Arbeitszeit"
                                  << "Mitarbeiter"
                                  << " bei 2 Arbeitszeitaufzeichnungen als Mitarbeiter\n";
    QTest::newRow("maintenance") << "Wartungsarbeit"
                                 << "Mitarbeiter"
                                 << " bei 2 Wartungsarbeiten als Mitarbeiter\n";
    QTest::newRow("sampler") << "Analysen"
                             << "Probenehmer"
                             << " bei 2 Analysen als Probenehmer\n";
    QTest::newRow("examiner") << "Analysen"
                              << "Untersucher"
                              << " bei 2 Analysen als Untersucher\n";
    QTest::newRow("fields") << "Schläge"
                            << "Eigentümer"
                            << " bei 2 Schlägen als Eigentümer\n";
    QTest::newRow("contracts") << "Vertraege"
                               << "Lieferant"
                               << " bei 2 Verträgen als Lieferant\n";
    QTest::newRow("vehicle employee") << "Fahrzeuge"
                                      << "Mitarbeiter"
                                      << " bei 2 Fahrzeugen als Mitarbeiter\n";
    QTest::newRow("vehicle owner") << "Fahrzeuge"
                                   << "Eigentümer"
                                   << " bei 2 Fahrzeugen als Eigentümer\n";
    QTest::newRow("employee of addresses") << "Kunden"
                                           << "Mitarbeiter"
                                           << " bei 2 Adressen als Mitarbeiter\n";
    QTest::newRow("employee of documents") << "Vorgänge"
                                           << "Mitarbeiter"
                                           << " bei 2 Vorgängen als Mitarbeiter\n";
    QTest::newRow("default representative") << "Einstellungen"
                                            << "Vertreter"
                                            << " bei 1 Einstellung als Standardvertreter\n";
}

void TestKundenBefehle::loeschenVerweigert()
{
    QFETCH(QString, tabelle);
    QFETCH(QString, feld);
    QFETCH(QString, zeile);
    // Makes the references in one of three ways: settings are changed in place, addresses are
    // created through the fixture as complete addresses, and other tables get two rows that name
    // only the referring column.
    if (tabelle == "Einstellungen")
        a->exec(QStringLiteral("update Einstellungen set \"%1\" = ?").arg(feld), {meier});
    else if (tabelle == "Kunden")
        for (const char *n : {"8", "9"})
            a->adresse(n, "Angestellt", "Ulm", 1, {{"Mitarbeiter", meier}});
    else
        for (int i = 0; i < 2; ++i)
            a->einfuegen(tabelle, {{feld, meier}});
    kunden *k = a->oeffnen();
    ::zeileWaehlen(k, "2");
    // From here on the name kunden means this count and hides the class, so k has to be declared
    // above it.
    const int kunden = a->wert("select count(*) from Kunden").toInt();
    // Two messages follow one click: the question, answered with Yes, and then the refusal. The
    // refusal is announced without a text because its full text is compared afterwards.
    a->env.dialogs().expectMessage(Dialogs::Answer::Yes, frage());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok);
    k->cmdloeschen->click();
    const auto &m = a->env.dialogs().shown().last();
    // The comparison covers the whole text, so no other reference may be listed. Meier's own row
    // in Adressen is not reported as a use.
    QCOMPARE(m.text,
             "Dieser Kunde kann nicht gelöscht werden, da er bei folgenden Datensätzen verwendet wird!\n" + zeile);
    QCOMPARE(m.title, MessageTitle(2));
    QCOMPARE(m.icon, Dialogs::Icon::Critical);
    QCOMPARE(a->wert("select count(*) from Kunden").toInt(), kunden);
    // The refusal must leave the address rows alone too, not only the row in Kunden.
    QCOMPARE(a->wert("select count(*) from Adressen where Kunde = ?", {meier}).toInt(), 1);
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("2"));
}

void TestKundenBefehle::loeschenMehrereVerweise()
{
    for (int i = 0; i < 3; ++i)
        a->einfuegen("Vorgänge", {{"Kunde", mueller}});
    // All twelve weighings name Müller as the address but only the first as the driver; the empty
    // drivers do not count. The message therefore gives 12 and 1 for the same table.
    for (int i = 0; i < 12; ++i)
        a->einfuegen("Wiegungen", {{"Adresse", mueller}, {"Fahrer", i == 0 ? QVariant(mueller) : QVariant()}});
    a->einfuegen("System", {{"Kunde", mueller}, {"Benutzername", "m"}, {"Admin", 0}, {"Anmerkung", QString(61, u'0')}});
    kunden *k = a->oeffnen();
    zeileWaehlen(k, "1");
    a->env.dialogs().expectMessage(Dialogs::Answer::Yes, frage());
    // The lines come in a fixed order, documents before weighings and address before driver. The
    // noun stays plural even for one weighing.
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                   "verwendet wird!\n bei 3 Vorgängen als Kunde/Lieferant\n bei 12 Wiegungen als "
                                   "Kunde/Lieferant\n bei 1 Wiegungen als Fahrer\n");
    k->cmdloeschen->click();
    // The account stays with the address it belongs to.
    QCOMPARE(a->wert("select count(*) from System where Kunde = ?", {mueller}).toInt(), 1);
}

void TestKundenBefehle::loeschen()
{
    // Three address rows and an account: all of them go with the address, in one step.
    a->einfuegen("Adressen", {{"Kunde", meier}, {"nummer", 1}});
    a->einfuegen("Adressen", {{"Kunde", meier}, {"nummer", 2}});
    a->einfuegen("System",
                 {{"Kunde", meier}, {"Benutzername", "meier"}, {"Admin", 0}, {"Anmerkung", QString(61, u'0')}});
    kunden *k = a->oeffnen();
    zeileWaehlen(k, "2");
    // No: nothing changes.
    a->env.dialogs().expectMessage(Dialogs::Answer::No, frage());
    k->cmdloeschen->click();
    const auto &f = a->env.dialogs().shown().last();
    QCOMPARE(f.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(f.title, MessageTitle(3));
    // Three rows: the one created with the address in init() and the two added above.
    QCOMPARE(a->wert("select count(*) from Adressen where Kunde = ?", {meier}).toInt(), 3);
    // Only the question is announced, with no refusal after it: an account and further address
    // rows do not stand in the way of a delete.
    a->env.dialogs().expectMessage(Dialogs::Answer::Yes, frage());
    k->cmdloeschen->click();
    for (const char *t : {"System", "Adressen"})
        QCOMPARE(a->wert(QStringLiteral("select count(*) from %1 where Kunde = ?").arg(t), {meier}).toInt(), 0);
    QCOMPARE(a->wert("select count(*) from Kunden where Lnummer = ?", {meier}).toInt(), 0);
    // The list stands on another address, which is shown.
    QCOMPARE(k->grdKunden->model()->rowCount(), 1);
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("1"));
    QVERIFY(k->Modus == WindowMode::Change);
}

void TestKundenBefehle::loeschenLetzte()
{
    // Meier is removed by SQL before the window opens, so that Müller is the only address in the
    // list and his delete empties it.
    a->exec("delete from Adressen where Kunde = ?", {meier});
    a->exec("delete from Kunden where Lnummer = ?", {meier});
    kunden *k = a->oeffnen();
    a->env.dialogs().expectMessage(Dialogs::Answer::Yes, frage());
    k->cmdloeschen->click();
    QCOMPARE(k->grdKunden->model()->rowCount(), 0);
    // A disabled button ignores click(), so the last step of this test calls loeschenkunden()
    // directly.
    QVERIFY(!k->txtkundenkuerzel->isEnabled() && !k->cmdloeschen->isEnabled());
    QVERIFY(k->cmdneu->isEnabled());
    // An empty list: delete asks nothing.
    k->loeschenkunden();
}

void TestKundenBefehle::auswahlfelder()
{
    // "Frau " differs from Meier's "Frau" only by a blank. The stored values " Herr ", "Frau" and
    // "Frau " must therefore give two list entries.
    a->adresse("3", "Dritter", "Ort", 1, {{"Anrede", "Frau "}, {"Branche", "Landwirtschaft"}});
    kunden *k = a->oeffnen();
    zeileWaehlen(k, "1");
    QCOMPARE(k->cbokundenanrede->currentText(), QStringLiteral("Herr"));
    // Typed text stays, selected; the list holds each stored value once, trimmed, no blank one.
    k->cbokundenanrede->setEditText("Familie");
    // Set to 0 so that the 1 checked below can only come from entering the field.
    k->SpeicherStatusAdressen = 0;
    WindowFixture::betreten(k->cbokundenanrede, WindowFixture::Eingabe::Maus);
    QStringList liste;
    for (int i = 0; i < k->cbokundenanrede->count(); ++i)
        liste << k->cbokundenanrede->itemText(i);
    // Sorted because this test checks which entries are there, not their order.
    liste.sort();
    QCOMPARE(liste, (QStringList{"Frau", "Herr"}));
    QCOMPARE(k->cbokundenanrede->currentText(), QStringLiteral("Familie"));
    QCOMPARE(k->cbokundenanrede->lineEdit()->selectedText(), QStringLiteral("Familie"));
    QCOMPARE(k->SpeicherStatusAdressen, 1);
    WindowFixture::betreten(k->cbokundenbranche, WindowFixture::Eingabe::Maus);
    // Only "Landwirtschaft" is left, since Meier's Branche consists of blanks.
    QCOMPARE(k->cbokundenbranche->count(), 1);
    // Longer text is cut at the field's limit.
    struct Grenze
    {
        QComboBox *feld;
        int laenge;
    };
    // The limits belong to the single fields; the 60 characters inserted below exceed the largest
    // of them, 50.
    for (const Grenze &g : {Grenze{k->cbokundenanrede, 20}, Grenze{k->cbokundentitel, 20},
                            Grenze{k->cbokundenbriefanrede, 50}, Grenze{k->cbokundenbranche, 30}}) {
        WindowFixture::betreten(g.feld, WindowFixture::Eingabe::Maus);
        // With everything selected, the insert replaces the old text, so the whole limit is
        // available and the cursor ends exactly at it.
        g.feld->lineEdit()->selectAll();
        g.feld->lineEdit()->insert(QString(60, u'x'));
        QCOMPARE(g.feld->currentText().size(), g.laenge);
        QCOMPARE(g.feld->lineEdit()->cursorPosition(), g.laenge);
    }
    WindowFixture::tippen(k->cbokundenanrede, "Herr", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->cbokundentitel, "", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->cbokundenbriefanrede, "", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->cbokundenbranche, "", nullptr, WindowFixture::ersetzt());
}

void TestKundenBefehle::formulare()
{
    const QString reporte = QDir(a->env.programDir()).filePath("Reporte");
    const QString eigene = QDir(a->env.programDir()).filePath("eigene");
    QDir().mkpath(reporte);
    QDir().mkpath(eigene);
    // The same file name lies in both folders, so the list has to tell the two apart: the form
    // from the user's own folder gets "*** " in front. Empty files will do, as only their names
    // are used here.
    for (const QString &d : {reporte, eigene}) {
        QFile f(QDir(d).filePath("Vorgänge_Rechnungen_FormularXY.lst"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    g().Auswertungspfad = eigene;
    // One stored form exists in the own folder; the other, "weg", exists in neither.
    a->exec("update Kunden set FormularRechnung = '*** Vorgänge_Rechnungen_FormularXY', "
            "Formularangebot = 'weg' where Lnummer = ?",
            {mueller});
    kunden *k = a->oeffnen();
    zeileWaehlen(k, "1");
    QComboBox *rechnung = k->cboLLFilter[4];
    QCOMPARE(rechnung->itemText(0), QStringLiteral(" "));
    const int ausOrdner = rechnung->findText("Vorgänge_Rechnungen_FormularXY");
    const int eigener = rechnung->findText("*** Vorgänge_Rechnungen_FormularXY");
    // findText() gives -1 for a missing entry and 0 is the blank one, so this requires both forms,
    // with the own one after the one from Reporte.
    QVERIFY(ausOrdner > 0 && eigener > ausOrdner);
    QCOMPARE(rechnung->currentIndex(), eigener);
    // A form no longer offered shows the blank entry, and the next save stores it.
    QCOMPARE(k->cboLLFilter[0]->currentText(), QStringLiteral(" "));
    // The invoice form must not be offered in the field for another kind of form.
    QCOMPARE(k->cboLLFilter[7]->findText("Vorgänge_Rechnungen_FormularXY"), -1);
    // The edit makes the address a changed one, and moving to the other row then saves it. The
    // form fields themselves are not touched, so the values checked below come from what they
    // showed.
    WindowFixture::tippen(k->txtkundenort, "Augsburg", nullptr, WindowFixture::ersetzt());
    zeileWaehlen(k, "2");
    QCOMPARE(a->wert("select Formularangebot from Kunden where Lnummer = ?", {mueller}).toString(),
             QStringLiteral(" "));
    QCOMPARE(a->wert("select FormularRechnung from Kunden where Lnummer = ?", {mueller}).toString(),
             QStringLiteral("*** Vorgänge_Rechnungen_FormularXY"));
}

QTEST_MAIN(TestKundenBefehle)
#include "tst_kundenbefehle.moc"
