/*
 * Checks which tool bars show and which tools are enabled for a program type and a user's rights,
 * and that the main window carries this out. The data-driven gating test calls
 * Menue::MnuVerwaltung directly with a type and an optional rights row and compares the returned
 * Stand. Most of the other tests start the program through Start::Main inside a ShellWelt, change
 * the global state or the System table, and call the window's own MnuVerwaltung again, because a
 * change of user or type reaches the tools only through such a run. Tools are addressed by a key
 * made of band and tool name, since one name can occur on several bands.
 */
#include "shellfixture.h"

#include "shell/mdi0.h"
#include "shell/menue.h"
#include "shell/router.h"
#include "ui/accesskeys.h"
#include "ui/formularuebersetzen.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

using Menue::schluessel;

namespace {

// These names must stand above TabelleA: objects of one source file are initialised from top to
// bottom, and TabelleA builds its keys from EA.
const QString EA = "Symbolleiste_Eingabe_Allgemein";
const QString EB = "Symbolleiste_Eingabe_Biogas";
const QString AA = "Symbolleiste_Auswertung_Allgemein";
const QString AB = "Symbolleiste_Auswertung_Biogas";

// Rights string with digit `d` everywhere, then single codes changed.
QString rechte(QChar d, const QList<std::pair<int, QChar>> &codes = {}, int laenge = 61)
{
    // A code is the zero-based position of its digit, so the default length of 61 covers codes 0
    // to 60. For example, rechte('5', {{23, '3'}, {9, '1'}}) gives 61 fives except a 3 at position
    // 23 and a 1 at position 9. Each code passed has to be smaller than `laenge`; the one
    // shortened string, of 24 characters, passes no codes.
    QString r(laenge, d);
    for (const auto &[code, digit] : codes)
        r[code] = digit;
    return r;
}

// The tools that depend on the administrator flag and not on a digit: an ordinary user loses them
// even with 5 everywhere, and an administrator keeps them even with an empty rights string. The
// rows for ordinary users therefore add this list to whatever their digits switch off.
const QStringList TabelleA{schluessel(EA, "symeingabebetrieb"),
                           schluessel("Menü_Eingabe", "mnueingabebetrieb"),
                           schluessel("Menü_Eingabe", "mnueingabeeinstellungen"),
                           schluessel("Menü_System", "mnusystemsprache"),
                           schluessel("Menü_System", "Menü_System_Löschen"),
                           schluessel("Menü_System", "Menue_SystemImportWaage")};

} // namespace

// Lets the optional rights row travel through a test data column, which stores its values by meta
// type. It has to stand at global scope and before the class, whose addColumn and QFETCH use the
// type.
Q_DECLARE_METATYPE(std::optional<Menue::Benutzerrechte>)

class tst_menue : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the complete expected result, so a tool missing from `aus` is thereby
    // expected to stay on. When a tool is added to the gating, the rows whose rights switch it off
    // need its key, once for each band that carries it.
    void gating_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<std::optional<Menue::Benutzerrechte>>("zeile");
        QTest::addColumn<QStringList>("leisten"); // shown tool bars
        QTest::addColumn<QStringList>("aus");     // switched off (all listed, nothing else)
        QTest::addColumn<bool>("sperre");

        const QStringList alleLeistenBio{
            EA, EB, AA, AB, "Symbolleiste_Fenster", "Symbolleiste_Hilfe", "Symbolleiste_Ende"};
        const QStringList leistenWawi{EA, AA, "Symbolleiste_Fenster", "Symbolleiste_Hilfe", "Symbolleiste_Ende"};
        // Tools that hang on a list of codes and not on one digit of their own, so they go off
        // when the string has no digit for any code in the list. Master data appears five times:
        // three ways to enter it and two to evaluate it. The last key is the evaluation menu's own
        // title on the menu bar, which goes off only in the two rows with an empty string.
        const QStringList tabelleC{schluessel("Menü_Auswertung", "Menü_Auswertung_Rechnungen"),
                                   schluessel(AA, "Symbol_Auswertung_Rechnungen"),
                                   schluessel("Menü_Auswertung", "Menü_Auswertung_Preisliste"),
                                   schluessel(AA, "Symbol_Auswertung_Preisliste"),
                                   schluessel("Menü_Auswertung", "Menü_Auswertung_Umsaetze"),
                                   schluessel(AA, "Symbol_Auswertung_Umsaetze"),
                                   schluessel("Menü_Auswertung", "Menü_Auswertung_Vertraege"),
                                   schluessel(AA, "Symbol_Auswertung_Vertraege"),
                                   schluessel("Menü_Auswertung", "Menü_Auswertung_Grafik"),
                                   schluessel(AB, "symauswertunggrafik"),
                                   schluessel(EA, "symeingabestammdaten"),
                                   schluessel("Menü_Eingabe", "mnueingabestammdaten"),
                                   schluessel(EB, "mnueingabestammdaten"),
                                   schluessel("Menü_Auswertung", "Menü_Auswertung_Stammdaten"),
                                   schluessel(AA, "Symbol_Auswertung_Stammdaten"),
                                   schluessel("Menü_Eingabe", "mnueingabevorgänge"),
                                   schluessel(EA, "symeingabevorgänge"),
                                   schluessel("mnu", "mnuauswertung")};

        // No rights row at all is different from a row with an empty string: without a row nothing
        // is switched off or locked, while the empty string further down removes whole groups of
        // tools. The empty optional has to name its type because there is no value to deduce it
        // from.
        QTest::newRow("no rights row, biogas")
            << 7 << std::optional<Menue::Benutzerrechte>() << alleLeistenBio << QStringList() << false;
        QTest::newRow("no rights row, merchandise")
            << 3 << std::optional<Menue::Benutzerrechte>() << leistenWawi << QStringList() << false;
        QTest::newRow("other title behaves as merchandise")
            << 0 << std::optional<Menue::Benutzerrechte>() << leistenWawi << QStringList() << false;
        QTest::newRow("all 5, ordinary user")
            << 7 << std::optional(Menue::Benutzerrechte{rechte('5'), false}) << alleLeistenBio << TabelleA << false;
        QTest::newRow("all 5, administrator")
            << 7 << std::optional(Menue::Benutzerrechte{rechte('5'), true}) << alleLeistenBio << QStringList() << false;
        // The two partial digits work in opposite directions. The 3 at code 23 takes away the
        // entry of articles in menu and tool bar but leaves their evaluation on; the 1 at code 9
        // takes away the evaluation of Befuellungen but leaves its entry on.
        QTest::newRow("digit 3 at articles, 1 at feeding")
            << 7 << std::optional(Menue::Benutzerrechte{rechte('5', {{23, '3'}, {9, '1'}}), true}) << alleLeistenBio
            << QStringList{schluessel("Menü_Eingabe", "mnueingabeartikel"), schluessel(EA, "symeingabeartikel"),
                           schluessel("Menü_Auswertung", "Menü_Auswertung_Befuellungen"),
                           schluessel(AA, "Symbol_Auswertung_Befuellungen")}
            << false;
        // A 0 takes both entry and evaluation, as code 22 shows for weighings. Code 4 removes only
        // the entry of invoices: the invoice evaluation belongs to the code lists, and the fives
        // elsewhere keep it on.
        QTest::newRow("digit 0 at invoices and weighings")
            << 7 << std::optional(Menue::Benutzerrechte{rechte('5', {{4, '0'}, {22, '0'}}), true}) << alleLeistenBio
            << QStringList{schluessel("Menü_Eingabe", "Eingabe_Rechnungen"),
                           schluessel(EA, "Symbolleiste_Eingabe_Rechnungen"),
                           schluessel("Menü_Eingabe", "MnuEingabeWiegung"),
                           schluessel(EB, "Symbolleiste_Eingabe_Wiegung"),
                           schluessel("Menü_Auswertung", "Menü_Auswertung_Wiegungen"),
                           schluessel(AA, "Symbol_Auswertung_Wiegungen")}
            << false;
        // An empty rights string: the single-code items stay (no digit changes nothing), every
        // code-list item goes.
        QTest::newRow("empty rights, ordinary user")
            << 7 << std::optional(Menue::Benutzerrechte{"", false})
            << QStringList{"Symbolleiste_Fenster", "Symbolleiste_Hilfe", "Symbolleiste_Ende"} << TabelleA + tabelleC
            << true;
        // Only the flag differs from the row before. It brings back TabelleA and with it the
        // general entry bar, but neither the code-list tools nor the start of the Vorgänge window,
        // which stays locked.
        QTest::newRow("empty rights, administrator")
            << 7 << std::optional(Menue::Benutzerrechte{"", true})
            << QStringList{EA, "Symbolleiste_Fenster", "Symbolleiste_Hilfe", "Symbolleiste_Ende"} << tabelleC << true;
        // With 24 characters the last code that has a digit is 23. The lists that need a higher
        // code go off, while the evaluations of invoices and contracts and the Vorgänge tools stay
        // on, so the start lock stays open. The set also names tools on the two Biogas bars,
        // although type 3 does not show those bars: the switched-off tools are worked out
        // independently of the bars.
        QTest::newRow("a string too short for the higher codes")
            << 3 << std::optional(Menue::Benutzerrechte{rechte('5', {}, 24), true}) << leistenWawi
            << QStringList{schluessel("Menü_Auswertung", "Menü_Auswertung_Preisliste"),
                           schluessel(AA, "Symbol_Auswertung_Preisliste"),
                           schluessel("Menü_Auswertung", "Menü_Auswertung_Umsaetze"),
                           schluessel(AA, "Symbol_Auswertung_Umsaetze"),
                           schluessel("Menü_Auswertung", "Menü_Auswertung_Grafik"),
                           schluessel(AB, "symauswertunggrafik"),
                           schluessel(EA, "symeingabestammdaten"),
                           schluessel("Menü_Eingabe", "mnueingabestammdaten"),
                           schluessel(EB, "mnueingabestammdaten"),
                           schluessel("Menü_Auswertung", "Menü_Auswertung_Stammdaten"),
                           schluessel(AA, "Symbol_Auswertung_Stammdaten")}
            << false;
        // No right on any catalogue: every door to the master-data window is shut, not only the
        // general tool bar's.
        QString ohneStammdaten = rechte('5');
        // Codes 31 to 60 are the catalogues. Clearing them also takes the chart away, and the
        // Biogas evaluation bar goes with its chart tool, while price list and turnover stay on
        // through the fives below 31.
        for (int c = 31; c <= 60; ++c)
            ohneStammdaten[c] = u'0';
        QTest::newRow("no master-data right")
            << 7 << std::optional(Menue::Benutzerrechte{ohneStammdaten, false})
            << QStringList{EA, EB, AA, "Symbolleiste_Fenster", "Symbolleiste_Hilfe", "Symbolleiste_Ende"}
            << TabelleA +
                   QStringList{schluessel(EA, "symeingabestammdaten"), schluessel("Menü_Eingabe", "mnueingabestammdaten"),
                               schluessel(EB, "mnueingabestammdaten"),
                               schluessel("Menü_Auswertung", "Menü_Auswertung_Stammdaten"),
                               schluessel(AA, "Symbol_Auswertung_Stammdaten"),
                               schluessel("Menü_Auswertung", "Menü_Auswertung_Grafik"),
                               schluessel(AB, "symauswertunggrafik")}
            << false;

        // Evaluation rights on the catalogues only.
        QStringList nurAuswertungAus;
        // The catalogues carry a 3 here, so the three ways to enter master data go off, but the
        // two ways to evaluate it and the chart stay on and must not be listed. That is also why
        // the Biogas evaluation bar shows in this row although both entry bars are hidden.
        nurAuswertungAus << TabelleA << schluessel(EA, "symeingabestammdaten")
                         << schluessel("Menü_Eingabe", "mnueingabestammdaten") << schluessel(EB, "mnueingabestammdaten")
                         << schluessel("Menü_Eingabe", "mnueingabevorgänge") << schluessel(EA, "symeingabevorgänge")
                         << schluessel("Menü_Auswertung", "Menü_Auswertung_Rechnungen")
                         << schluessel(AA, "Symbol_Auswertung_Rechnungen")
                         << schluessel("Menü_Auswertung", "Menü_Auswertung_Preisliste")
                         << schluessel(AA, "Symbol_Auswertung_Preisliste")
                         << schluessel("Menü_Auswertung", "Menü_Auswertung_Umsaetze")
                         << schluessel(AA, "Symbol_Auswertung_Umsaetze")
                         << schluessel("Menü_Auswertung", "Menü_Auswertung_Vertraege")
                         << schluessel(AA, "Symbol_Auswertung_Vertraege");
        // Band and tool of everything that a 0 at its own single code switches off. An empty
        // string leaves the same tools on, because a missing digit changes nothing, so they belong
        // to this row and not to tabelleC. The bands are spelled out since an array of const char
        // * cannot hold the QString constants above.
        const char *b[][2] = {{"Menü_Eingabe", "mnueingabeartikel"},
                              {"Symbolleiste_Eingabe_Allgemein", "symeingabeartikel"},
                              {"Menü_Auswertung", "Menü_Auswertung_Artikel"},
                              {"Symbolleiste_Auswertung_Allgemein", "Symbol_Auswertung_Artikel"},
                              {"Menü_Eingabe", "mnueingabekunden"},
                              {"Symbolleiste_Eingabe_Allgemein", "symeingabekunden"},
                              {"Menü_Auswertung", "Menü_Auswertung_Kunden"},
                              {"Symbolleiste_Auswertung_Allgemein", "Symbol_Auswertung_Kunden"},
                              {"Menü_Eingabe", "Eingabe_Rechnungen"},
                              {"Symbolleiste_Eingabe_Allgemein", "Symbolleiste_Eingabe_Rechnungen"},
                              {"Menü_Eingabe", "Eingabe_Eingangsrechnungen"},
                              {"Symbolleiste_Eingabe_Allgemein", "Symbolleiste_Eingabe_Eingangsrechnungen"},
                              {"Menü_Eingabe", "mnueingabebefüllung"},
                              {"Symbolleiste_Eingabe_Biogas", "symeingabebefüllung"},
                              {"Menü_Auswertung", "Menü_Auswertung_Befuellungen"},
                              {"Symbolleiste_Auswertung_Allgemein", "Symbol_Auswertung_Befuellungen"},
                              {"Menü_Eingabe", "Menü_Eingabe_BefuellungImportieren"},
                              {"Symbolleiste_Eingabe_Biogas", "Symbolleiste_Eingabe_Biogas_BefuellungImportieren"},
                              {"Menü_Eingabe", "Menue_Eingabe_Bestand"},
                              {"Symbolleiste_Eingabe_Biogas", "Symbolleiste_Eingabe_Bestand"},
                              {"Menü_Auswertung", "Menü_Auswertung_Lagerbestand"},
                              {"Symbolleiste_Auswertung_Allgemein", "Symbol_Auswertung_Lagerbestand"},
                              {"Menü_Auswertung", "Menü_Auswertung_Lagerbewegung"},
                              {"Symbolleiste_Auswertung_Allgemein", "Symbol_Auswertung_Lagerbewegung"},
                              {"Menü_Auswertung", "Menü_Auswertung_Betriebstagebuch"},
                              {"Symbolleiste_Auswertung_Allgemein", "Symbol_Auswertung_Betriebstagebuch"},
                              {"Menü_Eingabe", "mnueingabeerzeugung"},
                              {"Symbolleiste_Eingabe_Biogas", "symeingabeerzeugung"},
                              {"Menü_Eingabe", "Menue_Eingabe_Messwerte"},
                              {"Menü_Eingabe", "MnuEingabeTankung"},
                              {"Symbolleiste_Eingabe_Biogas", "Symbolleiste_Eingabe_Tanken"},
                              {"Menü_Auswertung", "Menü_Auswertung_Tankungen"},
                              {"Symbolleiste_Auswertung_Allgemein", "Symbol_Auswertung_Tankungen"},
                              {"Menü_Eingabe", "MnuEingabeWartung"},
                              {"Symbolleiste_Eingabe_Biogas", "Symbolleiste_Eingabe_Wartung"},
                              {"Menü_Eingabe", "MnuEingabeWiegung"},
                              {"Symbolleiste_Eingabe_Biogas", "Symbolleiste_Eingabe_Wiegung"},
                              {"Menü_Auswertung", "Menü_Auswertung_Wiegungen"},
                              {"Symbolleiste_Auswertung_Allgemein", "Symbol_Auswertung_Wiegungen"}};
        // The names contain umlauts, so they are decoded as UTF-8; otherwise the keys would not
        // match those of the layout.
        for (const auto &p : b)
            nurAuswertungAus << schluessel(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]));
        // The reverse of the string before: 0 at codes 0 to 30 and 3 at codes 31 to 60. No digit
        // is left that opens the Vorgänge, hence the expected lock.
        QString nurKataloge = rechte('0');
        for (int c = 31; c <= 60; ++c)
            nurKataloge[c] = u'3';
        QTest::newRow("evaluation rights on the catalogues only")
            << 7 << std::optional(Menue::Benutzerrechte{nurKataloge, false})
            << QStringList{AA, AB, "Symbolleiste_Fenster", "Symbolleiste_Hilfe", "Symbolleiste_Ende"}
            << nurAuswertungAus << true;
    }
    void gating()
    {
        QFETCH(int, typ);
        QFETCH(std::optional<Menue::Benutzerrechte>, zeile);
        QFETCH(QStringList, leisten);
        QFETCH(QStringList, aus);
        QFETCH(bool, sperre);
        const Menue::Stand s = Menue::MnuVerwaltung(typ, zeile);
        // Comparing the sizes first gives a readable count when a bar is missing or surplus. It
        // also fails if a row lists a bar twice, which the set comparison after it would hide.
        QCOMPARE(QStringList(s.sichtbareLeisten.begin(), s.sichtbareLeisten.end()).size(), leisten.size());
        QCOMPARE(s.sichtbareLeisten, QSet<QString>(leisten.begin(), leisten.end()));
        // A QSet has no fixed order, so both sides are sorted lists before the comparison, and a
        // failure then names the first key that differs. Removing duplicates allows a row to be
        // put together from lists that overlap.
        QStringList ist(s.aus.begin(), s.aus.end());
        ist.sort();
        QStringList soll = aus;
        soll.removeDuplicates();
        soll.sort();
        QCOMPARE(ist, soll);
        QCOMPARE(s.sperreVorgaengeFensterStart, sperre);
        QCOMPARE(s.biogasKnoten, typ == 7);
    }

    void everyGatedToolExistsInTheLayout()
    {
        QSet<QString> layout;
        for (const Menue::Band &b : Menue::layout())
            for (const Menue::Werkzeug &w : b.werkzeuge)
                layout.insert(schluessel(b.name, w.name));
        // An empty string with the flag off gives the longest mix of flag and code-list keys, 6
        // from TabelleA and 18 from tabelleC. A key the layout does not know would match no tool,
        // and the tool it was meant for would stay on without any error.
        const Menue::Stand s = Menue::MnuVerwaltung(7, Menue::Benutzerrechte{"", false});
        for (const QString &k : s.aus)
            QVERIFY2(layout.contains(k), qPrintable(k));
    }

    // A run for a user with fewer rights must not stay in force for the next user.
    void eachRunStartsAfresh()
    {
        ShellWelt w;
        QVERIFY(Start::Main());
        MDI0 *mdi = Start::hauptfenster();
        // The NULL in Anmerkung reaches the rights as an empty text, so user 42 gets the result of
        // the gating row for an ordinary user with empty rights.
        aufBetrieb(w.hof(),
                   {"INSERT INTO System (Kunde, Benutzername, admin, Anmerkung) VALUES (42, 'Anna', 0, NULL)"});
        g().BenutzerNr = 42;
        QVERIFY(mdi->MnuVerwaltung());
        // isHidden() asks for the bar's own state, whereas isVisible() would also depend on the
        // window around it being shown.
        QVERIFY(mdi->symbolleiste(EA)->isHidden());
        QVERIFY(!mdi->werkzeug("Menü_Eingabe", "mnueingabevorgänge")->isEnabled());
        QVERIFY(!mdi->werkzeug("mnu", "mnuauswertung")->isEnabled());
        QVERIFY(g().SperreVorgaengeFensterStart);
        QCOMPARE(g().Rechte.text(), QString());
        // This test adds no System row for user 7. The second run has to undo all that the first
        // one did: the hidden bar, the disabled tools and the global lock.
        g().BenutzerNr = 7;
        QVERIFY(mdi->MnuVerwaltung());
        QVERIFY(!mdi->symbolleiste(EA)->isHidden());
        QVERIFY(mdi->werkzeug("Menü_Eingabe", "mnueingabevorgänge")->isEnabled());
        QVERIFY(mdi->werkzeug("mnu", "mnuauswertung")->isEnabled());
        QVERIFY(!g().SperreVorgaengeFensterStart);
    }

    // The windows the menus hold back from ordinary users ask the rights for the account's flag.
    void administratorFlagTravelsWithTheRights()
    {
        ShellWelt w;
        QVERIFY(Start::Main());
        MDI0 *mdi = Start::hauptfenster();
        // Both accounts have the same rights text, so a difference between the two runs can come
        // only from the admin column.
        aufBetrieb(w.hof(), {"INSERT INTO System (Kunde, Benutzername, admin, Anmerkung) VALUES (42, 'Anna', 0, '5')",
                             "INSERT INTO Kunden (lnummer) VALUES (43)",
                             "INSERT INTO System (Kunde, Benutzername, admin, Anmerkung) VALUES (43, 'Bert', 1, '5')"});
        g().BenutzerNr = 42;
        QVERIFY(mdi->MnuVerwaltung());
        QVERIFY(g().Rechte.restricted());
        g().BenutzerNr = 43;
        QVERIFY(mdi->MnuVerwaltung());
        QVERIFY(g().Rechte.administrator());
        QVERIFY(!g().Rechte.restricted());
    }

    void toolsOfWindowsNotInTheProgramAreOff()
    {
        ShellWelt w;
        // The windows are taken out before Start::Main so that the tools are already off after the
        // start, without a further run. Removing "AusBaum" disables the customer evaluation but
        // not the turnover evaluation, and the entry of customers does not depend on it either.
        WindowFactory::unregisterWindow("stamm");
        WindowFactory::unregisterWindow("AusBaum");
        QVERIFY(Start::Main());
        MDI0 *mdi = Start::hauptfenster();
        QVERIFY(!mdi->werkzeug("Menü_Eingabe", "mnueingabestammdaten")->isEnabled());
        QVERIFY(!mdi->werkzeug(EB, "mnueingabestammdaten")->isEnabled());
        QVERIFY(!mdi->werkzeug("Menü_Auswertung", "Menü_Auswertung_Kunden")->isEnabled());
        QVERIFY(mdi->werkzeug("Menü_Auswertung", "Menü_Auswertung_Umsaetze")->isEnabled());
        QVERIFY(mdi->werkzeug("Menü_Eingabe", "mnueingabekunden")->isEnabled());
        QVERIFY(mdi->werkzeug("Menü_System", "Menü_System_Protokoll")->isEnabled());
        // Registering the window is not enough by itself; the tool comes back with the next
        // MnuVerwaltung, which consults the registry again. An empty widget will do, as the window
        // is never opened here.
        WindowFactory::registerWindow("stamm", [](QWidget *) { return new QWidget; });
        QVERIFY(mdi->MnuVerwaltung());
        QVERIFY(mdi->werkzeug("Menü_Eingabe", "mnueingabestammdaten")->isEnabled());
    }

    void toolBarsFollowOneAnotherWithoutGaps_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("anmerkung"); // "-" = no accounts
        QTest::newRow("biogas") << 7 << "-";
        QTest::newRow("merchandise") << 3 << "-";
        // An empty text, unlike "-", creates account 42 as an administrator with NULL rights. That
        // leaves four bars: general entry, window, help and end.
        QTest::newRow("general entry bar hidden") << 7 << "";
    }
    void toolBarsFollowOneAnotherWithoutGaps()
    {
        QFETCH(int, typ);
        QFETCH(QString, anmerkung);
        ShellWelt w;
        QVERIFY(Start::Main());
        MDI0 *mdi = Start::hauptfenster();
        // The type is set after the start, so it takes effect with the MnuVerwaltung below. The
        // node is cleared first so that the final check sees only what this run wrote: "Analyse"
        // for type 7, nothing for type 3.
        g().ProgramTypeNr = typ;
        g().StammdatenKnoten.clear();
        if (anmerkung != u"-") {
            aufBetrieb(w.hof(),
                       {"INSERT INTO System (Kunde, Benutzername, admin, Anmerkung) VALUES (42, 'A', 1, NULL)"});
            g().BenutzerNr = 42;
        }
        QVERIFY(mdi->MnuVerwaltung());
        // Positioning follows the rights run because that run decides which bars are shown. A
        // width of 3000 leaves room for all of them in one row, and the events have to be
        // processed before the positions are read.
        mdi->SymbolleistePositionieren();
        mdi->resize(3000, 600);
        QApplication::processEvents();
        QList<QToolBar *> sichtbar;
        for (const QString &name : Menue::symbolleisten())
            if (!mdi->symbolleiste(name)->isHidden())
                sichtbar << mdi->symbolleiste(name);
        QCOMPARE(sichtbar.size(), typ == 7 ? (anmerkung == u"-" ? 7 : 4) : 5);
        QCOMPARE(sichtbar.first()->x(), 0);
        // The bars are collected in the order of Menue::symbolleisten(), so this also checks their
        // order from left to right. A bar at x 100 with width 50 allows its successor to start at
        // 150 to 152; a negative gap would mean that they overlap or have changed places.
        for (int i = 1; i < sichtbar.size(); ++i) {
            QCOMPARE(sichtbar[i]->y(), sichtbar[0]->y());
            const int luecke = sichtbar[i]->x() - (sichtbar[i - 1]->x() + sichtbar[i - 1]->width());
            QVERIFY2(luecke >= 0 && luecke <= 2, qPrintable(sichtbar[i]->objectName()));
        }
        QCOMPARE(g().StammdatenKnoten, QString(typ == 7 ? "Analyse" : ""));
    }

    // On a screen 1280 pixels wide every tool of every bar shows with its picture; none is left
    // behind the bar's end.
    void everyToolShows_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("sprache");
        QTest::addColumn<int>("breite");
        QTest::newRow("biogas") << 7 << 1 << 1280;
        QTest::newRow("merchandise") << 3 << 1 << 1280;
        QTest::newRow("biogas, English") << 7 << 2 << 1280;
        QTest::newRow("biogas, narrow window: the bars wrap") << 7 << 1 << 700;
    }
    void everyToolShows()
    {
        QFETCH(int, typ);
        QFETCH(int, sprache);
        QFETCH(int, breite);
        ShellWelt w;
        // The title is set before the start here because the program takes its type from it,
        // unlike the test above, which changes the type number afterwards.
        g().ProgramTitle = typ == 7 ? QStringLiteral("Ferovia-Biogas") : QStringLiteral("Ferovia-Warenwirtschaft");
        QVERIFY(Start::Main());
        MDI0 *mdi = Start::hauptfenster();
        if (sprache != 1) {
            g().SpracheNr = sprache;
            formularuebersetzen(mdi);
        }
        // A maximised window would not keep the requested width, so its state is reset before the
        // resize.
        mdi->setWindowState(Qt::WindowNoState);
        mdi->resize(breite, 760);
        QApplication::processEvents();
        int leisten = 0;
        for (const QString &name : Menue::symbolleisten()) {
            QToolBar *bar = mdi->symbolleiste(name);
            if (bar->isHidden())
                continue;
            ++leisten;
            // right() is the last pixel inside the bar, so at a width of 1280 it may be 1279 at
            // most. In the narrow row the bars can meet this only by wrapping onto further lines.
            QVERIFY2(bar->geometry().right() < breite, qPrintable(name));
            for (QAction *a : bar->actions()) {
                if (a->isSeparator())
                    continue;
                QWidget *knopf = bar->widgetForAction(a);
                QVERIFY2(knopf && knopf->isVisible(), qPrintable(a->objectName()));
                // The setup installs the theme, so a missing picture is a misspelt name.
                QVERIFY2(!a->icon().isNull() && !a->icon().pixmap(22).isNull(), qPrintable(a->objectName()));
            }
            // Qt gives this name to the arrow button of a tool bar that is too short for its
            // tools. If it is visible, some tools have moved behind it; the button may also exist
            // unseen, or not at all.
            const auto erweiterung = bar->findChildren<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
            QVERIFY2(erweiterung.isEmpty() || !erweiterung.first()->isVisible(), qPrintable(name));
        }
        // Hidden bars are skipped above, so without this count the test would pass even if no bar
        // were shown.
        QCOMPARE(leisten, typ == 7 ? 7 : 5);
    }

    void layoutNamesAndCaptions()
    {
        ShellWelt w;
        // Built directly and not through Start::Main: names, captions and menu entries have to be
        // there from construction on.
        MDI0 mdi;
        QCOMPARE(mdi.mnu()->objectName(), QStringLiteral("mnu"));
        QCOMPARE(mdi.symbolleiste(EA)->windowTitle(), QStringLiteral("Symbolleiste Eingabe Allgemein"));
        // The caption as the user reads it; its access letter is the menu's to choose.
        QCOMPARE(AccessKeys::plain(mdi.werkzeug("Menü_Eingabe", "Menü_Eingabe_Rechnungen bearbeiten")->text()),
                 QStringLiteral("Rechnungen bearbeiten"));
        QCOMPARE(mdi.werkzeug("Symbolleiste_Ende", "symeingabeende")->toolTip(), QStringLiteral("Programm beenden"));
        // The same name on two bands is two tools.
        QVERIFY(mdi.werkzeug("Menü_Eingabe", "mnueingabestammdaten") != mdi.werkzeug(EB, "mnueingabestammdaten"));
        QCOMPARE(mdi.werkzeug("Menü_System", "mnusystemsprache")->menu()->actions().size(), 5);
        QCOMPARE(mdi.mnu()->actions().size(), 5);
    }
};

QTEST_MAIN(tst_menue)
#include "tst_menue.moc"
