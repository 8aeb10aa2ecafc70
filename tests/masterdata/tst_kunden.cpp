/*
 * Exercises the address window as a user would: each case gets a fresh plant with eight addresses
 * and eleven small catalogues, opens the window, clicks and types, then compares fields, messages
 * and stored rows. The list drives loading and saving, since a move to another row first saves a
 * changed address and then loads the chosen one; many cases therefore save by clicking a row. A
 * message must be expected before the action that raises it, and the cleanup fails a case whose
 * expected message did not appear. Later helpers compare whole database rows to hold the F5
 * rewrite against the ordinary save.
 */
#include "comparable.h"
#include "kundenfixture.h"
#include "ui/accesskeys.h"

#include "common/defaults.h"
#include "common/texte.h"
#include "masterdata/kunden.h"
#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/likebounds.h"
#include "platform/rights.h"
#include "support/listenvergleich.h"
#include "support/recordingprogressbox.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Returns column 0 of the rows the model has loaded so far, which in a long list is not the whole
// result: `langeListe` gets 64 of its 200 addresses until the end of the list is reached.
QStringList kuerzelListe(kunden *k)
{
    QStringList out;
    for (int r = 0; r < k->grdKunden->model()->rowCount(); ++r)
        out << k->grdKunden->model()->index(r, 0).data().toString();
    return out;
}

// Replaces the text of one filter cell by key strokes. The old text is selected first so that the
// first key overwrites it; an empty `text` needs the Delete key, because typing no characters
// would leave the old filter standing.
void filtern(kunden *k, int spalte, const QString &text)
{
    QLineEdit *z = k->grdKunden->filterCell(spalte);
    z->setFocus(Qt::MouseFocusReason);
    z->selectAll();
    if (text.isEmpty())
        QTest::keyClick(z, Qt::Key_Delete);
    else
        schreiben(z, text);
    // Lets queued work run before the caller reads the list.
    QCoreApplication::processEvents();
}

// A click on a row of the list, as the user makes it (the focus moves first).
void zeile(kunden *k, int r)
{
    FilterGrid *g = k->grdKunden;
    // The rectangle is in viewport coordinates, so the click below goes to the viewport and not to
    // the grid itself. The row must exist in the model, as an invalid index has no rectangle to
    // click.
    const QRect rect = g->visualRect(g->model()->index(r, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The row of the list that shows this number.
int zeileVon(kunden *k, const QString &kuerzel)
{
    // Gives -1 for a number that is not among the loaded rows, so callers pass numbers that the
    // current filter shows.
    return int(kuerzelListe(k).indexOf(kuerzel));
}

// Every row of a query, keys included.
QList<QVariantList> zeilen(const QString &sql)
{
    // Reads through the fixture's connection and keeps the values in column order, which lets two
    // calls, one before and one after an action, be compared as a whole.
    QList<QVariantList> out;
    QSqlQuery q(KundenAnlage::db());
    Db::query(q, sql);
    while (q.next()) {
        QVariantList z;
        for (int i = 0; i < q.record().count(); ++i)
            z << q.value(i);
        out << z;
    }
    return out;
}

// `anzahl` copies of the address `vorlage` (its `Kunden` row alone), the columns named in
// `werte` set by their expression of i, 1 to `anzahl`.
void adressenKopieren(const KundenAnlage &a, qint64 vorlage, int anzahl, const QHash<QString, QString> &werte)
{
    // Both lists grow in step, one expression for each column. Columns are taken from the table
    // itself, so a column added to `Kunden` is copied without a change here.
    QStringList spalten, ausdruecke;
    QSqlQuery info(KundenAnlage::db());
    if (Db::query(info, QStringLiteral("SELECT name FROM pragma_table_info('Kunden')")))
        qFatal("no columns of Kunden");
    while (info.next()) {
        const QString n = info.value(0).toString();
        // The key is left out so that the database gives each copy its own; copying it would
        // collide with the template row.
        if (n.compare(QLatin1String("Lnummer"), Qt::CaseInsensitive) == 0)
            continue;
        spalten << u'"' + n + u'"';
        // A column without an entry in `werte` is copied from the template as `k."column"`. The
        // look-up is case-sensitive, so a key of `werte` must be spelt as the table spells the
        // column; otherwise the template's value is copied unnoticed.
        ausdruecke << werte.value(n, QStringLiteral("k.\"") + n + u'"');
    }
    // The recursive part counts i from 1 to `anzahl`: with 3 it yields 1, 2 and 3. Joined with the
    // one template row this inserts one address for each i. The first value bound is the count and
    // the second the template's key, in the order of the question marks.
    a.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                          "INSERT INTO Kunden (%1) SELECT %2 FROM n, Kunden k WHERE k.Lnummer = ?")
               .arg(spalten.join(u','), ausdruecke.join(u',')),
           {anzahl, vorlage});
}

// Looks the refusal text of a field up by its element name instead of spelling it out, so a
// reworded message needs no change in the tests.
QString fehler1(const QString &element)
{
    return textlesen(QStringLiteral("kunden"), element, {}, QStringLiteral("fehler1"));
}

// A rights string with digit `d` for code `code` and "2" elsewhere.
QString rechte(int code, QChar d)
{
    // The code is the zero-based position in a string of 61 digits, so it must lie between 0 and
    // 60. `rechte(24, '1')` gives a "1" at index 24 and "2" at the other 60 places.
    QString r(61, u'2');
    r[code] = d;
    return r;
}

} // namespace

class TestKunden : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void oeffnen();
    void liste_data();
    void liste();
    void leereListe();
    void listeWieVorher_data();
    void listeWieVorher();
    void langeListe();
    void nachschlagen_data();
    void nachschlagen();
    void nachschlagenListen();
    void nachschlagenNachAenderung();
    void seiteBeiFehler();
    void rundreise();
    void doppeltesKuerzel();
    void gesperrt_data();
    void gesperrt();
    void pruefungen_data();
    void pruefungen();
    void ohneAdresszeile();
    void ladenUnvollstaendig();
    void unbekannterSchluessel();
    void nurLesen();
    void f5();
    void f5WieFenster();
    void f5NotizWieFeld();
    void f5OhneNummer();
    void mailUndWeb_data();
    void mailUndWeb();
    void enterChain_data();
    void enterChain();
    void tabDurchAlle();
    void schliessen_data();
    void schliessen();
    void okAendert();
    void preislisteGeaendert();
    void lieferantOhnePreisliste_data();
    void lieferantOhnePreisliste();
    void hilfe();
    void escapeNachFehler();
    void fieldTable();
    void unchangedSaveWritesTheSame();
    void newAfterFullCarriesNothing();

private:
    // Every stored field of address 6 (an employee) but its number a value of its own, none a
    // new address's preset but the activity; the look-ups name rows "Nord". Returns the text of
    // its name.
    QString everyFieldFilled(const kunden *k) const;

    // Made anew by `init` and dropped by `cleanup` around each test function and each of its data
    // rows, so that no case sees what another has stored.
    std::unique_ptr<KundenAnlage> a;
    // Database keys of the addresses, not their numbers. The digit matches the number for the
    // first seven; `a8` is the address with the number "07", which sorts first and is therefore
    // the one shown when the window opens.
    qint64 a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, a6 = 0, a7 = 0, a8 = 0;
    // Rows 11 "Nord", 12 "Süd" and the inactive 13 "Alt" in every catalogue a look-up lists.
    QHash<QString, QList<qint64>> m_katalog;
};

void TestKunden::init()
{
    // The set is chosen so that each list and filter has something to tell apart: 3 and 7 are
    // inactive, the names hold an umlaut and its two-letter spelling, a quote, a percent sign, an
    // underscore and a star. An address counts as a customer unless `Zuordnungkunde` is set to 0,
    // which leaves 1, 3 and 07 as customers.
    a = std::make_unique<KundenAnlage>();
    a1 = a->adresse("1", "Müller", "München", 1, {{"Vorname", "Hans"}, {"Namenszeile", "Müller Hans"}});
    a2 = a->adresse(
        "2", "Mueller", "Mainz", 1,
        {{"Vorname", "Anna"}, {"Namenszeile", "Mueller Anna"}, {"Zuordnungkunde", 0}, {"ZuordnungLieferant", 1}});
    a3 = a->adresse("3", "O'Brien", "Dublin", 0);
    a4 = a->adresse("4", "100% Bio", "Berlin", 1, {{"Zuordnungkunde", 0}, {"ZuordnungFirma", 1}});
    // An employee with a cost. The raw amount counts ten-thousandths, so 255000 is 25.50, which
    // `rundreise` finds in the field as "25,50".
    a5 = a->adresse("5", "Ab_c", "Bonn", 1, {{"Zuordnungkunde", 0}, {"Zuordnunginteressent", 1}});
    a6 = a->adresse("6", "Ärzte*Haus", "Aachen", 1,
                    {{"Zuordnungkunde", 0},
                     {"ZuordnungMitarbeiter", 1},
                     {"ZuordnungFahrer", 1},
                     {"Kosten", Currency::fromRaw(255000).toSql()}});
    // The number is text: "07" sorts before "1" and is a different address from "7". Tests that
    // act right after opening work on this one without selecting it.
    a7 = a->adresse("7", "Zeller", "Öhringen", 0, {{"Zuordnungkunde", 0}, {"ZuordnungEigentuemer", 1}});
    a8 = a->adresse("07", "Meier", "Ulm", 1,
                    {{"Vorname", "Hans"}, {"Namenszeile", "Meier Hans"}, {"ZuordnungMitarbeiter", 1}});
    for (const char *t : {"Staaten", "Länder", "Bezirke", "Kundengruppen", "Steuergruppen", "Preislisten",
                          "Zahlungsziele", "Bankverbindungen", "Touren", "Standorte", "Kostenstellen"}) {
        const QString tabelle = QString::fromUtf8(t);
        // The position in the list stands for the number: index 0 is row 11, index 1 row 12 and
        // index 2 row 13. The last argument 0 makes row 13 inactive.
        m_katalog[tabelle] = {a->katalog(tabelle, 11, "Nord"), a->katalog(tabelle, 12, "Süd"),
                              a->katalog(tabelle, 13, "Alt", 0)};
    }
}

void TestKunden::cleanup()
{
    // A message that was expected but did not come stays pending and fails the case here, even
    // where the test function itself did not ask. The queue belongs to the fixture, so it is read
    // before the fixture goes.
    QCOMPARE(a->env.dialogs().pending(), 0);
    a.reset();
}

void TestKunden::oeffnen()
{
    kunden *k = a->oeffnen();
    QVERIFY(k);
    QCOMPARE(k->objectName(), QStringLiteral("kunden"));
    auto *rahmen = qobject_cast<QMdiSubWindow *>(k->parentWidget());
    QVERIFY(rahmen);
    QCOMPARE(k->windowTitle(), QStringLiteral("Adressen bearbeiten"));
    // The data rows of `liste` address these entries by their index, so a change to their number
    // or order shifts what those rows select.
    QCOMPARE(k->cboKunden->count(), 24);
    QCOMPARE(k->cboKunden->currentText(), QStringLiteral("Alle aktiven Adressen"));
    QCOMPARE(k->tabKunden->count(), 4);
    // The first address is an employee, and a plant without accounts offers every account.
    QVERIFY(k->tabKunden->isTabEnabled(kunden::SeiteBenutzer));
    // The first active address by number, loaded with its row and captions.
    QCOMPARE(kuerzelListe(k), (QStringList{"07", "1", "2", "4", "5", "6"}));
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("07"));
    QCOMPARE(k->txtkundenname->text(), QStringLiteral("Meier"));
    // Counts the rows of `Adressen` loaded for the address; an address without one gives 0, as
    // `ohneAdresszeile` shows.
    QCOMPARE(k->Adressanzahl, 1);
    QCOMPARE(k->cbo[kunden::Staat]->text(), QStringLiteral("  0 nicht zugeordnet"));
    QCOMPARE(k->cbo[kunden::Steuergruppe]->text(), QStringLiteral("  0 nicht zugeordnet"));
    // Catalogue numbers are padded to three places ("  0", " 11"), while the employee's number is
    // text and shown as it is stored.
    QCOMPARE(k->cbo[kunden::Mitarbeiter]->text(), QStringLiteral("0 nicht zugeordnet"));
    QVERIFY(k->optkundenmaennlich->isChecked());
    // The cost field is there because address 07 is an employee.
    QVERIFY(k->txtKosten->isVisible());
    QVERIFY(k->cmdneu->isEnabled() && k->cmdkopieren->isEnabled() && k->cmdloeschen->isEnabled());
    // Ok is off for a stored address until one of its fields is entered; `schliessen` checks the
    // other half.
    QVERIFY(!k->cmdok->isEnabled());
    QCOMPARE(AccessKeys::plain(k->cmdschliessen->text()), QStringLiteral("Schließen"));
    // One instance: opening again brings the same window to the front.
    QCOMPARE(a->oeffnen(), k);
    // The three fields that must be filled are light yellow.
    QCOMPARE(k->txtkundenname->palette().color(QPalette::Base), QColor(255, 255, 192));
    QCOMPARE(k->txtkundenort->palette().color(QPalette::Base), k->palette().color(QPalette::Base));
}

void TestKunden::liste_data()
{
    // Index of an entry in `cboKunden`. Entries 0, 1 and 2 are the active, the inactive and all
    // addresses, and 3, 4 and 5 the same three for customers; further ones follow for the other
    // roles.
    QTest::addColumn<int>("eintrag");
    QTest::addColumn<QStringList>("filter"); // column:text pairs
    QTest::addColumn<int>("sortspalte");     // -1: none
    QTest::addColumn<QStringList>("erwartet");

    // Numbers are ordered as text, which puts "07" before "1".
    QTest::newRow("active") << 0 << QStringList{} << -1 << QStringList{"07", "1", "2", "4", "5", "6"};
    QTest::newRow("inactive") << 1 << QStringList{} << -1 << QStringList{"3", "7"};
    // The plant has a built-in row in `Kunden` with the number 0 that look-ups offer as "nicht
    // zugeordnet"; the address list must leave it out.
    QTest::newRow("all, never the built-in row")
        << 2 << QStringList{} << -1 << QStringList{"07", "1", "2", "3", "4", "5", "6", "7"};
    QTest::newRow("active customers") << 3 << QStringList{} << -1 << QStringList{"07", "1"};
    QTest::newRow("inactive customers") << 4 << QStringList{} << -1 << QStringList{"3"};
    QTest::newRow("all customers") << 5 << QStringList{} << -1 << QStringList{"07", "1", "3"};
    QTest::newRow("suppliers") << 8 << QStringList{} << -1 << QStringList{"2"};
    QTest::newRow("prospects") << 11 << QStringList{} << -1 << QStringList{"5"};
    QTest::newRow("inactive owners") << 13 << QStringList{} << -1 << QStringList{"7"};
    QTest::newRow("employees") << 17 << QStringList{} << -1 << QStringList{"07", "6"};
    QTest::newRow("drivers") << 18 << QStringList{} << -1 << QStringList{"6"};
    QTest::newRow("firms") << 23 << QStringList{} << -1 << QStringList{"4"};
    QTest::newRow("name, umlaut is its own letter") << 2 << QStringList{"1:mü"} << -1 << QStringList{"1"};
    QTest::newRow("name, case folded with umlauts") << 2 << QStringList{"1:MÜL"} << -1 << QStringList{"1"};
    QTest::newRow("name ue") << 2 << QStringList{"1:mue"} << -1 << QStringList{"2"};
    QTest::newRow("quote") << 2 << QStringList{"1:o'"} << -1 << QStringList{"3"};
    QTest::newRow("percent literal") << 2 << QStringList{"1:100%"} << -1 << QStringList{"4"};
    // Read as a wildcard, "1%" would find "100% Bio". As plain text it finds nothing, since no
    // name starts with those two characters.
    QTest::newRow("percent is no wildcard") << 2 << QStringList{"1:1%"} << -1 << QStringList{};
    QTest::newRow("underscore literal") << 2 << QStringList{"1:ab_"} << -1 << QStringList{"5"};
    // As a wildcard for one character, "a_" would find "Ab_c"; as plain text no name starts with
    // it.
    QTest::newRow("underscore is no wildcard") << 2 << QStringList{"1:a_"} << -1 << QStringList{};
    QTest::newRow("star literal") << 2 << QStringList{"1:ärzte*"} << -1 << QStringList{"6"};
    QTest::newRow("star is no wildcard") << 2 << QStringList{"1:*"} << -1 << QStringList{};
    QTest::newRow("blanks add nothing") << 0 << QStringList{"1:   "} << -1
                                        << QStringList{"07", "1", "2", "4", "5", "6"};
    // Of the customers 07, 1 and 3 only address 1 has a town with M. Address 2 in Mainz has one
    // too but is a supplier, so the entry and the filter must both apply.
    QTest::newRow("town of customers") << 5 << QStringList{"3:m"} << -1 << QStringList{"1"};
    QTest::newRow("two cells combine") << 2 << QStringList{"3:M", "1:Mue"} << -1 << QStringList{"2"};
    // Compared as text from the start: "0" finds "07" but no number that has a zero elsewhere.
    QTest::newRow("number prefix") << 2 << QStringList{"0:0"} << -1 << QStringList{"07"};
    QTest::newRow("sort by town, Ö with O")
        << 2 << QStringList{} << 3 << QStringList{"6", "4", "5", "3", "2", "1", "7", "07"};
    // Here "100% Bio" leads, "Ärzte*Haus" stands with A after "Ab_c", and "Mueller" precedes
    // "Müller", because ü sorts with u and e comes before l.
    QTest::newRow("sort by name") << 2 << QStringList{} << 1 << QStringList{"4", "5", "6", "07", "2", "1", "3", "7"};
    // The towns with B among the active addresses are Berlin and Bonn; by name "100% Bio" then
    // precedes "Ab_c".
    QTest::newRow("sort and filter") << 0 << QStringList{"3:b"} << 1 << QStringList{"4", "5"};
}

void TestKunden::liste()
{
    QFETCH(int, eintrag);
    QFETCH(QStringList, filter);
    QFETCH(int, sortspalte);
    QFETCH(QStringList, erwartet);
    kunden *k = a->oeffnen();
    k->cboKunden->setCurrentIndex(eintrag);
    // Splits at the first colon only: part 0 is the column and everything after it the text, so a
    // text may hold colons or consist of blanks. Several entries are typed one after the other and
    // all stay in force.
    for (const QString &f : filter)
        filtern(k, f.section(u':', 0, 0).toInt(), f.section(u':', 1));
    if (sortspalte >= 0) {
        QHeaderView *kopf = k->grdKunden->horizontalHeader();
        // Aims at the middle of the section, because near its edges a header takes the mouse for
        // resizing the column instead of sorting by it.
        const QPoint p(kopf->sectionViewportPosition(sortspalte) + kopf->sectionSize(sortspalte) / 2, 4);
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
        // The chosen order is also stored under the name of the grid, from where the next window
        // takes it.
        QCOMPARE(SortierungLaden(QStringLiteral("grdKunden"), {}), k->Sortierung);
    }
    QCOMPARE(kuerzelListe(k), erwartet);
    // The first listed address is the one shown; typing goes on in the filter cell.
    if (!erwartet.isEmpty())
        QCOMPARE(k->txtkundenkuerzel->text(), erwartet.first());
    // A header click comes after the typing in the rows that sort, so the focus is compared just
    // in the rows without one.
    if (!filter.isEmpty() && sortspalte < 0)
        QCOMPARE(QApplication::focusWidget(), k->grdKunden->filterCell(filter.last().section(u':', 0, 0).toInt()));
}

// The list with a name typed steps through the index that holds the number and the name, and
// gives the rows and order it gave without that index: names with umlauts, ß, digits,
// punctuation and Nulls, numbers with Nulls, active and inactive addresses, several chunks.
void TestKunden::listeWieVorher_data()
{
    QTest::addColumn<int>("eintrag");
    QTest::addColumn<QString>("name");
    QTest::newRow("active, m") << 0 << "m";
    QTest::newRow("active, MÜ") << 0 << "MÜ";
    QTest::newRow("active, ß") << 0 << "ß";
    QTest::newRow("active, digit") << 0 << "1";
    QTest::newRow("active, apostrophe") << 0 << "m'";
    QTest::newRow("inactive, ö") << 1 << "ö";
    QTest::newRow("all, m") << 2 << "m";
    QTest::newRow("active, nothing typed") << 0 << "";
}

void TestKunden::listeWieVorher()
{
    QFETCH(int, eintrag);
    QFETCH(QString, name);
    // The remainder of i by 9 picks the kind of name: i = 9 gives "Müller 1", i = 7 gives "Öko 1",
    // i = 6 gives NULL and i = 8 gives "mu-8". Nine consecutive rows thus hold each kind once.
    const QString namen = QStringLiteral("CASE i % 9 WHEN 0 THEN 'Müller ' || (i % 4) WHEN 1 THEN 'MUELLER' "
                                         "WHEN 2 THEN 'ßler' WHEN 3 THEN 'Maß' WHEN 4 THEN '1 Mühle' "
                                         "WHEN 5 THEN 'M''Grath' WHEN 6 THEN NULL WHEN 7 THEN 'Öko ' || (i % 3) "
                                         "ELSE 'mu-' || i END");
    // The number starts with i * 7919 modulo 1000, so i = 1 gives "K919-1" and i = 2 gives
    // "K838-2": the order by number differs from the order of insertion, and the ending keeps each
    // number unique. Every 53rd has no number and every 7th is inactive.
    adressenKopieren(*a, a1, 1400,
                     {{"kürzel", "CASE WHEN i % 53 = 0 THEN NULL ELSE 'K' || (i * 7919 % 1000) || '-' || i END"},
                      {"Name", namen},
                      {"Namenszeile", namen},
                      {"Aktiv", "CASE WHEN i % 7 = 0 THEN 0 ELSE 1 END"}});
    // The plan checks further down name indexes, so they must exist before the window opens its
    // query.
    QVERIFY(!Upgrade::ensureSpeedIndexes(KundenAnlage::db()));
    kunden *k = a->oeffnen();
    k->cboKunden->setCurrentIndex(eintrag);
    if (!name.isEmpty())
        filtern(k, 1, name);
    const DataControl *d = k->datkunden;
    const QList<qint64> jetzt = Listenvergleich::schluessel(*d, QStringLiteral("Lnummer"));
    // Guards against a comparison of lists that are nearly empty. The inactive names with Ö need
    // both i % 9 = 7 and i % 7 = 0, which holds for 7, 70, 133 and so on, 23 rows of 1400; the
    // other cases have well over 100.
    QVERIFY2(jetzt.size() > (eintrag == 1 ? 10 : 100), qPrintable(QString::number(jetzt.size())));
    // The plan is checked for the active list with a typed name; the other cases are held to the
    // result alone.
    if (eintrag == 0 && !name.isEmpty()) {
        // A letter whose variants sort together narrows the name's index to its range; any
        // other first letter is checked inside the index the list's order walks.
        const QString plan = Listenvergleich::plan(*d);
        if (Db::likePrefixBounds(name)) {
            QVERIFY2(plan.contains(QStringLiteral("INDEX Kunden.AktivName (Aktiv=? AND Name>? AND Name<?)")),
                     qPrintable(plan));
        } else {
            QVERIFY2(plan.contains(QStringLiteral("INDEX Kunden.AktivKürzelName ")), qPrintable(plan));
            // SQLite names a temporary B-tree where it has to sort the rows itself. Its absence
            // shows that the index already delivers them in the list's order, so the first rows
            // can be shown without reading all of them.
            QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
        }
    }
    // The expected list comes from the same query with that index kept out of use. Comparing the
    // keys as a list checks the order as well as the set.
    QCOMPARE(jetzt, Listenvergleich::schluesselOhne(*d, QStringLiteral("Kunden.AktivKürzelName"), QStringLiteral("Lnummer")));
}

void TestKunden::leereListe()
{
    kunden *k = a->oeffnen();
    // No name starts like this, so the list runs empty while an address is still shown.
    filtern(k, 1, "xyz");
    QVERIFY(kuerzelListe(k).isEmpty());
    // Nothing of the address shown before stays, and nothing can be typed.
    QCOMPARE(k->txtkundenname->text(), QString());
    QCOMPARE(k->cbo[kunden::Tour]->text(), QString());
    QVERIFY(!k->txtkundenname->isEnabled() && !k->cbo[kunden::Tour]->isEnabled() && !k->txtKosten->isEnabled());
    // Without the filter the list is filled again, and its first address is loaded as on opening.
    filtern(k, 1, "");
    QVERIFY(k->txtkundenname->isEnabled());
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("07"));
    // A stored sort key that is no column's sorts by number.
    SortierungSpeichern(QStringLiteral("grdKunden"), QStringLiteral("Name; drop table Kunden"));
    // The stored order is put to the test by a new window. Closing destroys the old one, so `k`
    // must be set again before it is used.
    Windows::frameOf(k)->close();
    QCoreApplication::processEvents();
    k = a->oeffnen();
    QCOMPARE(k->Sortierung, QStringLiteral("Kürzel"));
    QCOMPARE(kuerzelListe(k).first(), QStringLiteral("07"));
}

// A keystroke in a filter cell of a long list shows its first addresses without counting the
// list; Ctrl+End reaches the last address, which the fields then show.
void TestKunden::langeListe()
{
    // The number is filled up to three digits so that text order equals counting order: "L002"
    // comes before "L010", and "L200" is the last of the names typed for.
    adressenKopieren(*a, a1, 200,
                     {{"kürzel", "'L' || printf('%03d', i)"}, {"Name", "'Moser ' || i"}, {"Namenszeile", "'Moser ' || i"}});
    // The copies are rows of `Kunden` alone. The fields are filled from `Adressen`, so each copy
    // needs a row there too, or the window would show it empty.
    a->exec(QStringLiteral("INSERT INTO Adressen (Kunde, nummer, status, Aktiv, Name, Ort) SELECT Lnummer, 0, 0, 1, "
                           "Name, Ort FROM Kunden WHERE \"kürzel\" LIKE 'L%'"));
    QVERIFY(!Upgrade::ensureSpeedIndexes(KundenAnlage::db()));
    kunden *k = a->oeffnen();
    filtern(k, 1, QStringLiteral("mo"));
    const DataControl *d = k->datkunden;
    // Rows left to fetch prove that the key stroke did not read the list to its end; 64 is the
    // first chunk.
    QVERIFY(d->canFetchMore({}));
    QCOMPARE(kuerzelListe(k).size(), 64);
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("L001"));
    QVERIFY(k->cmdloeschen->isEnabled());
    k->grdKunden->setFocus();
    // Reaching the end makes the model load the remaining rows. The current row is counted from
    // zero, hence 199 for the 200th address.
    QTest::keyClick(k->grdKunden, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(kuerzelListe(k).size(), 200);
    QCOMPARE(k->grdKunden->currentIndex().row(), 199);
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("L200"));
}

void TestKunden::nachschlagen_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<QString>("eingabe");
    // The rows for the employee field use this number differently: 8 and 6 name the addresses `a8`
    // and `a6`. In refused rows it is not read at all.
    QTest::addColumn<int>("zeile"); // index into the catalogue's rows 11, 12, 13; -1 built-in
    QTest::addColumn<QString>("anzeige");
    QTest::addColumn<QString>("element"); // the message when refused
    QTest::addColumn<bool>("getippt");    // typed (a letter first narrows the list), or shown by code
    // The order must follow the numbering of the look-up fields, because the loop uses one index
    // for the field and for its name.
    const QStringList namen{"staat",         "land",         "bezirk",     "kundengruppe1", "kundengruppe2",
                            "kundengruppe3", "steuergruppe", "preisliste", "zahlungsziel",  "bankverbindung",
                            "mitarbeiter",   "tour",         "standort",   "kostenstelle"};
    for (int f = 0; f < kunden::NachschlagAnzahl; ++f) {
        // The employee field looks up addresses instead of rows 11 to 13 of a catalogue and has
        // its own data rows below.
        if (f == kunden::Mitarbeiter)
            continue;
        // The element is the name of the control, as "cbokundentour" for "tour". For the three
        // groups the last digit is cut: "cbokundenkundengruppe2" becomes "cbokundenkundengruppe".
        QString element = QStringLiteral("cbokunden") + namen[f];
        if (element.startsWith(QLatin1String("cbokundenkundengruppe")))
            element.chop(1); // the three share one message
        const QByteArray n = namen[f].toUtf8();
        QTest::newRow(n + " by name") << f << "Nord" << 0 << " 11 Nord"
                                      << "" << true;
        QTest::newRow(n + " by number") << f << "12" << 1 << " 12 Süd"
                                        << "" << true;
        // The number is in no list, so the input is refused with the message of the field; the
        // same holds for an empty field, as a look-up has to name a row.
        QTest::newRow(n + " unknown number") << f << "99" << 0 << "" << element << true;
        QTest::newRow(n + " empty") << f << "" << 0 << "" << element << true;
    }
    const int t = kunden::Tour;
    // Number and name contradict each other here on purpose: 12 is "Süd", and the result shows
    // that the leading number decides.
    QTest::newRow("shown form reads its number") << t << " 12 Nord" << 1 << " 12 Süd"
                                                 << "" << false;
    QTest::newRow("number before name") << t << "12 x" << 1 << " 12 Süd"
                                        << "" << true;
    // Set by code, the text does not narrow the list. "nord" equals no name because of its case
    // and has no leading number, so it counts as 0 and finds the built-in row.
    QTest::newRow("no name, no number: built-in row") << t << "nord" << -1 << "  0 nicht zugeordnet"
                                                      << "" << false;
    // The same text typed: the first letter narrows the list by name, row 0 is no longer in it,
    // and the input is refused where the row above accepts it.
    QTest::newRow("case differs after narrowing") << t << "nord" << 0 << ""
                                                  << "cbokundentour" << true;
    QTest::newRow("name differs in blanks only") << t << "  Süd " << 1 << " 12 Süd"
                                                 << "" << false;
    // Row 13 exists but is inactive. It is offered just to an address that already names it, as
    // `nachschlagenListen` shows.
    QTest::newRow("inactive row is not listed") << t << "13" << 0 << ""
                                                << "cbokundentour" << true;
    QTest::newRow("blank first narrows by name") << t << " 11" << 0 << ""
                                                 << "cbokundentour" << true;
    // 12.5 becomes 12 and not 13, which as the inactive row would be refused.
    QTest::newRow("half rounds to even") << t << "12.5" << 1 << " 12 Süd"
                                         << "" << true;
    const int m = kunden::Mitarbeiter;
    // The employee field finds an address by its name line or by its number and shows both as
    // "number name line".
    QTest::newRow("employee by name line") << m << "Meier Hans" << 8 << "07 Meier Hans"
                                           << "" << true;
    QTest::newRow("employee by number") << m << "07 x" << 8 << "07 Meier Hans"
                                        << "" << true;
    QTest::newRow("employee other") << m << "6" << 6 << "6 Ärzte*Haus"
                                    << "" << true;
    // The numbers of employees are compared as text, so "7" does not find "07"; address 7 itself
    // is an owner and not an employee.
    QTest::newRow("employee number is text") << m << "7" << 0 << ""
                                             << "cbokundenmitarbeiter" << true;
    // Address 1 exists, but without the employee role it is not in this list.
    QTest::newRow("employee not an employee") << m << "1" << 0 << ""
                                              << "cbokundenmitarbeiter" << true;
    QTest::newRow("employee leading blank") << m << " 07" << 0 << ""
                                            << "cbokundenmitarbeiter" << false;
    QTest::newRow("employee built-in") << m << "0" << -1 << "0 nicht zugeordnet"
                                       << "" << true;
}

void TestKunden::nachschlagen()
{
    QFETCH(int, feld);
    QFETCH(QString, eingabe);
    QFETCH(int, zeile);
    QFETCH(QString, anzeige);
    QFETCH(QString, element);
    QFETCH(bool, getippt);
    kunden *k = a->oeffnen();
    LookupCombo *c = k->cbo[feld];
    // The fields up to `Bezirk` are on the address page, the later ones on the assignment page. A
    // field has to be on the visible page before it can be entered.
    const bool adresse = feld <= kunden::Bezirk;
    const int seite = adresse ? kunden::SeiteAdressen : kunden::SeiteZuordnung;
    k->tabKunden->setCurrentIndex(seite);
    // A field of the same page to move to. Leaving the look-up is what runs its check, so the test
    // needs a target that can take the focus without a change of page.
    QWidget *nachbar = adresse ? static_cast<QWidget *>(k->txtkundenort) : k->cboLLFilter[0];
    // The tag holds the key of the chosen row; refused input must leave it as it is.
    const QString vorher = c->tag();
    if (getippt) {
        // Typing sends keys, and the first one may narrow the list; setting the text skips that
        // step, so the check sees the full list.
        WindowFixture::tippen(c, eingabe, nullptr, WindowFixture::ersetzt());
    } else {
        WindowFixture::betreten(c, WindowFixture::Eingabe::Maus);
        c->setText(eingabe);
    }
    if (!element.isEmpty())
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, fehler1(element));
    // Moves the focus away, which makes the look-up check its text and either take a row over or
    // raise the expected message.
    WindowFixture::betreten(nachbar, WindowFixture::Eingabe::Maus);
    if (!element.isEmpty()) {
        QCOMPARE(a->env.dialogs().pending(), 0);
        // After a refusal the page, the focus and the old key are as before, and `Fehler` is 1, so
        // the wrong text can be corrected in place.
        QCOMPARE(a->env.dialogs().shown().last().title, MessageTitle(1));
        QCOMPARE(k->tabKunden->currentIndex(), seite);
        QCOMPARE(QApplication::focusWidget(), c->lineEdit());
        QCOMPARE(k->Fehler, 1);
        QCOMPARE(c->tag(), vorher);
        return;
    }
    // The control's table may be quoted; the plain name is what `m_katalog` and `eingebaut` are
    // asked with.
    const QString tabelle = c->dataControl()->table().isEmpty() ? QString() : c->dataControl()->table().remove(u'"');
    qint64 erwartet = 0;
    // The employee's key is an address key. Any `zeile` other than 8 and 6 means the built-in
    // address.
    if (feld == kunden::Mitarbeiter)
        erwartet = zeile == 8 ? a8 : zeile == 6 ? a6 : a->eingebaut("Kunden");
    else
        erwartet = zeile < 0 ? a->eingebaut(tabelle) : m_katalog.value(tabelle).value(zeile);
    QCOMPARE(c->tag(), QString::number(erwartet));
    QCOMPARE(c->text(), anzeige);
    QCOMPARE(k->Fehler, 0);
}

void TestKunden::nachschlagenListen()
{
    // Index 2 is the inactive row 13.
    const qint64 alt = m_katalog.value("Touren").at(2);
    // An address that names an inactive row shows it, and entering the field offers it again.
    a->exec("update Kunden set Tour = ? where Lnummer = ?", {alt, a1});
    kunden *k = a->oeffnen();
    zeile(k, zeileVon(k, "1"));
    LookupCombo *tour = k->cbo[kunden::Tour];
    QCOMPARE(tour->text(), QStringLiteral(" 13 Alt"));
    k->tabKunden->setCurrentIndex(kunden::SeiteZuordnung);
    WindowFixture::betreten(tour, WindowFixture::Eingabe::Maus);
    // Collects the names the list offers at the moment of the call, so each step below sees the
    // narrowing done before it.
    auto namen = [&] {
        QStringList out;
        for (int r = 0; r < tour->dataControl()->recordCount(); ++r)
            out << tour->dataControl()->value(r, "bezeichnung").toString();
        return out;
    };
    // In number order: 0, 11, 12, 13. "Alt" is in it because address 1 names that row.
    QCOMPARE(namen(), (QStringList{"nicht zugeordnet", "Nord", "Süd", "Alt"}));
    // A digit searches the number column and leaves the list; a letter narrows it by name.
    tour->lineEdit()->selectAll();
    schreiben(tour->lineEdit(), "1");
    // The search column follows the first character: a digit keeps all four rows and searches by
    // number, a letter switches to the name.
    QCOMPARE(tour->listField(), QStringLiteral("Nummer"));
    QCOMPARE(namen().size(), 4);
    tour->lineEdit()->selectAll();
    schreiben(tour->lineEdit(), "s");
    QCOMPARE(tour->listField(), QStringLiteral("Bezeichnung"));
    // Only "Süd" starts with s, whatever its case, so it becomes row 0 of the narrowed list.
    QCOMPARE(namen(), QStringList{"Süd"});
    // Choosing a row of the narrowed list takes it over.
    tour->chooseRow(0);
    QCOMPARE(tour->tag(), QString::number(m_katalog.value("Touren").at(1)));
    QCOMPARE(tour->text(), QStringLiteral(" 12 Süd"));
    // The employee field narrows by name line, in number order.
    LookupCombo *ma = k->cbo[kunden::Mitarbeiter];
    WindowFixture::betreten(ma, WindowFixture::Eingabe::Maus);
    ma->lineEdit()->selectAll();
    schreiben(ma->lineEdit(), "m");
    // Of the two employees, "Meier Hans" starts with m and "Ärzte*Haus" does not.
    QCOMPARE(ma->dataControl()->recordCount(), 1);
    QCOMPARE(ma->dataControl()->value(0, "kürzel").toString(), QStringLiteral("07"));
    ma->chooseRow(0);
    // Leaving the field runs its check on the row just chosen, which must accept the text the
    // choice has put there.
    WindowFixture::betreten(k->cboLLFilter[0], WindowFixture::Eingabe::Maus);
    QCOMPARE(ma->text(), QStringLiteral("07 Meier Hans"));
}

// The addresses shown in turn share their look-up lists while the plant is unchanged; a
// catalogue row renamed in between shows with its new name at the next address.
void TestKunden::nachschlagenNachAenderung()
{
    // Both addresses name the same tour, so the second one can be shown from the list that the
    // first one has read.
    const qint64 nord = m_katalog.value("Touren").at(0);
    a->exec("update Kunden set Tour = ? where Lnummer in (?, ?)", {nord, a1, a8});
    kunden *k = a->oeffnen();
    LookupCombo *tour = k->cbo[kunden::Tour];
    zeile(k, zeileVon(k, "1"));
    QCOMPARE(tour->text(), QStringLiteral(" 11 Nord"));
    zeile(k, zeileVon(k, "07"));
    QCOMPARE(tour->text(), QStringLiteral(" 11 Nord"));
    // Changes the row behind the window's back. The next address loaded has to show the new name
    // although its list was read before the change.
    a->exec("update Touren set Bezeichnung = 'Nordost' where lnummer = ?", {nord});
    zeile(k, zeileVon(k, "1"));
    QCOMPARE(tour->text(), QStringLiteral(" 11 Nordost"));
    // The key is the same as before; just the name shown for it has changed.
    QCOMPARE(tour->tag(), QString::number(nord));
}

void TestKunden::seiteBeiFehler()
{
    kunden *k = a->oeffnen();
    // A value the field's own check has not seen yet is refused by the checks before the save,
    // on the field's own page, and the list keeps the address.
    k->cbo[kunden::Tour]->setText(QStringLiteral("99"));
    // Typing in another field marks the address as changed. Without a change the move to another
    // row would have nothing to save and the wrong tour would not be checked.
    WindowFixture::tippen(k->txtkundenort, "Ulm an der Donau", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, fehler1("cbokundentour"));
    // Row 2 is address "2". The move starts the save, the save is refused, and the list must fall
    // back to row 0.
    zeile(k, 2);
    QCOMPARE(a->env.dialogs().pending(), 0);
    QCOMPARE(k->tabKunden->currentIndex(), int(kunden::SeiteZuordnung));
    QCOMPARE(QApplication::focusWidget(), k->cbo[kunden::Tour]->lineEdit());
    QCOMPARE(k->datkunden->currentRow(), 0);
    QCOMPARE(a->wert("select Ort from Kunden where Lnummer = ?", {a8}).toString(), QStringLiteral("Ulm"));
    // The window stays open too, when the change is to be stored.
    a->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Die Adresse wurde geändert"));
    // Two messages in this order: the question is answered with Yes, which starts a save, and the
    // save is then refused because of the tour.
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, fehler1("cbokundentour"));
    Windows::frameOf(k)->close();
    QCoreApplication::processEvents();
    QVERIFY(k->isVisible());
    // With a tour that exists the same click goes through, and the town typed at the start is
    // stored with it.
    WindowFixture::tippen(k->cbo[kunden::Tour], "11", nullptr, WindowFixture::ersetzt());
    zeile(k, 2);
    QCOMPARE(k->datkunden->currentRow(), 2);
    QCOMPARE(a->wert("select Ort from Kunden where Lnummer = ?", {a8}).toString(), QStringLiteral("Ulm an der Donau"));
}

void TestKunden::rundreise()
{
    // The code is not typed anywhere in this test. The save has to bring it through unchanged,
    // which is checked in the stored row and in the field.
    a->exec("update Kunden set \"Schlüsselcode\" = 'K-17' where Lnummer = ?", {a6});
    kunden *k = a->oeffnen();
    zeile(k, zeileVon(k, "6"));
    QCOMPARE(k->txtKosten->text(), QStringLiteral("25,50"));
    // Every field of the address, typed as the user types it, and what it shows when loaded again.
    struct Eingabe
    {
        QWidget *feld;
        QString text;
        QString gezeigt;
    };
    // Each entry holds the control, what is typed and what the control shows after a fresh load.
    // The two differ where input is completed: "11" becomes " 11 Nord" and "1234,5" becomes
    // "1.234,50".
    const QList<Eingabe> seite0{
        {k->txtkundenkuerzel, "66", "66"},
        {k->cbokundenanrede, "Frau", "Frau"},
        {k->cbokundentitel, "Dr.", "Dr."},
        {k->txtkundenvorname, "Erika", "Erika"},
        {k->txtkundenname, "Musterfrau", "Musterfrau"},
        {k->txtkundennamezusatz, "im Hof", "im Hof"},
        {k->txtkundenstrasse, "Hauptstraße 1", "Hauptstraße 1"},
        {k->txtkundenplz, "80331", "80331"},
        {k->txtkundenort, "München", "München"},
        {k->cbo[kunden::Staat], "11", " 11 Nord"},
        {k->cbo[kunden::Land], "Süd", " 12 Süd"},
        {k->cbo[kunden::Bezirk], "0", "  0 nicht zugeordnet"},
        {k->cbokundenbriefanrede, "Sehr geehrte Frau Dr. Musterfrau", "Sehr geehrte Frau Dr. Musterfrau"},
        {k->cbokundenbranche, "Landwirtschaft", "Landwirtschaft"},
        {k->txtkundenkontaktperson, "Herr Ober", "Herr Ober"},
        {k->txtkundengeschaeftszeit, "8-17 Uhr", "8-17 Uhr"},
        {k->txtbank, "Sparkasse", "Sparkasse"},
        {k->txtBLZ, "70050000", "70050000"},
        {k->txtkontonummer, "1234567890", "1234567890"},
        {k->txtBIC, "BYLADEMMXXX", "BYLADEMMXXX"},
        {k->txtIBAN, "DE89370400440532013000", "DE89370400440532013000"},
        {k->txtBetriebNr, "276091234", "276091234"},
        {k->txtkundenuid, "DE123456789", "DE123456789"},
        {k->txtkundentelefon, "089 123", "089 123"},
        {k->txtkundentelefax, "089 124", "089 124"},
        {k->txtkundenmobil, "0170 1", "0170 1"},
        {k->txtkundenemail, "erika@example.de", "erika@example.de"},
        {k->txtkundeninternet, "www.example.de", "www.example.de"},
        {k->txtKosten, "1234,5", "1.234,50"},
    };
    QList<Eingabe> seite2;
    const QStringList tabellen{"Kundengruppen", "Kundengruppen", "Kundengruppen",    "Steuergruppen",
                               "Preislisten",   "Zahlungsziele", "Bankverbindungen", "",
                               "Touren",        "Standorte",     "Kostenstellen"};
    // Odd fields get row 11 and even ones row 12, so neighbouring catalogue fields hold different
    // values and a mix-up between them shows.
    for (int f = kunden::Kundengruppe1; f < kunden::NachschlagAnzahl; ++f)
        if (f == kunden::Mitarbeiter)
            seite2.append({k->cbo[f], "07", "07 Meier Hans"});
        else
            seite2.append({k->cbo[f], f % 2 ? "11" : "12", f % 2 ? " 11 Nord" : " 12 Süd"});
    for (const Eingabe &e : seite0)
        WindowFixture::tippen(e.feld, e.text, nullptr, WindowFixture::ersetzt());
    QTest::mouseClick(k->optkundenweiblich, Qt::LeftButton);
    // A click reverses a box. The address was a driver, so `chkFahrer` is switched off here while
    // the other three are switched on.
    for (QCheckBox *c : {k->chkkundenlieferant, k->chkEigentuemer, k->chkFirma, k->chkFahrer})
        QTest::mouseClick(c, Qt::LeftButton);
    k->tabKunden->setCurrentIndex(kunden::SeiteZuordnung);
    for (const Eingabe &e : seite2)
        WindowFixture::tippen(e.feld, e.text, nullptr, WindowFixture::ersetzt());
    k->tabKunden->setCurrentIndex(kunden::SeiteAnmerkung);
    WindowFixture::betreten(k->txtkundenanmerkung, WindowFixture::Eingabe::Maus);
    k->txtkundenanmerkung->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
    k->tabKunden->setCurrentIndex(kunden::SeiteAdressen);
    // The move to row 0 is what saves the address; everything read from the database below depends
    // on it.
    zeile(k, 0);
    QCOMPARE(k->datkunden->currentRow(), 0);

    // Stored: the address with its one address row, the copy and the name line.
    QSqlQuery q(a->db());
    QVERIFY(q.exec(QStringLiteral("select * from Kunden where Lnummer = %1").arg(a6)) && q.next());
    QCOMPARE(q.value("kürzel").toString(), QStringLiteral("66"));
    // The name line is put together from name, first name and title on saving; the test types
    // nothing into it.
    QCOMPARE(q.value("Namenszeile").toString(), QStringLiteral("Musterfrau Erika Dr."));
    QCOMPARE(q.value("Name").toString(), QStringLiteral("Musterfrau"));
    QCOMPARE(q.value("Straße").toString(), QStringLiteral("Hauptstraße 1"));
    // 2 stands for the middle one of the three gender options, the one clicked above.
    QCOMPARE(q.value("Geschlecht").toInt(), 2);
    // 1234.50 in ten-thousandths.
    QCOMPARE(q.value("Kosten").toLongLong(), 12345000);
    QCOMPARE(q.value("Staat").toLongLong(), m_katalog.value("Staaten").at(0));
    QCOMPARE(q.value("Mitarbeiter").toLongLong(), a8);
    // Staat was typed by number and Land by name; both must be stored as the key of the row found.
    QCOMPARE(q.value("ZuordnungFirma").toInt(), 1);
    QCOMPARE(q.value("Zuordnungkunde").toInt(), 0);
    QCOMPARE(q.value("Schlüsselcode").toString(), QStringLiteral("K-17"));
    QCOMPARE(q.value("Anmerkung").toString(), QStringLiteral("Zeile 1\nZeile 2"));
    // A field this test does not touch is stored as a single blank, not as an empty text.
    QCOMPARE(q.value("Formularangebot").toString(), QStringLiteral(" "));
    QCOMPARE(q.value("DatumAenderung").toString().size(), 8);
    QCOMPARE(q.value("LNrAenderung").toLongLong(), 7);
    // Saving leaves one address row, so the rows are replaced or updated and not added to.
    QCOMPARE(a->wert("select count(*) from Adressen where Kunde = ?", {a6}).toInt(), 1);
    QCOMPARE(a->wert("select IBAN from Adressen where Kunde = ?", {a6}).toString(),
             QStringLiteral("DE89370400440532013000"));
    QCOMPARE(a->wert("select Land from Adressen where Kunde = ?", {a6}).toLongLong(), m_katalog.value("Länder").at(1));
    // The list shows the changed row at once.
    QCOMPARE(kuerzelListe(k).at(zeileVon(k, "66")), QStringLiteral("66"));

    zeile(k, zeileVon(k, "66"));
    // The displayed text is read according to the kind of control; the look-up combo is tried
    // first, then the ordinary combo, and what remains is a line edit.
    for (const Eingabe &e : seite0 + seite2) {
        QString gezeigt;
        if (auto *c = qobject_cast<LookupCombo *>(e.feld))
            gezeigt = c->text();
        else if (auto *c = qobject_cast<QComboBox *>(e.feld))
            gezeigt = c->currentText();
        else
            gezeigt = qobject_cast<QLineEdit *>(e.feld)->text();
        QCOMPARE(gezeigt, e.gezeigt);
    }
    QVERIFY(k->optkundenweiblich->isChecked());
    QVERIFY(k->chkkundenlieferant->isChecked() && k->chkEigentuemer->isChecked() && k->chkFirma->isChecked());
    // The driver box was switched off, and the employee box, not clicked, has kept its state
    // through the save.
    QVERIFY(!k->chkFahrer->isChecked() && !k->chkkundenkunde->isChecked() && k->chkMitarbeiter->isChecked());
    QCOMPARE(k->txtkundenanmerkung->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
    QCOMPARE(k->txtschluesselcode->text(), QStringLiteral("K-17"));
}

void TestKunden::doppeltesKuerzel()
{
    kunden *k = a->oeffnen();
    zeile(k, zeileVon(k, "1"));
    // The time of the last change, kept to show that the refused save did not even touch the
    // stamp.
    const QVariant stempel = a->wert("select UhrzeitAenderung from Kunden where Lnummer = ?", {a1});
    WindowFixture::tippen(k->txtkundenkuerzel, "2", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenname, "Neumüller", nullptr, WindowFixture::ersetzt());
    // The message is made of two texts with an empty line between them.
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                   textlesen("kunden", "Allgemein", "speichern", "vorhanden1") + "\n\n" +
                                       textlesen("kunden", "Allgemein", "speichern", "vorhanden2"));
    // The move triggers the save, which finds the number "2" in use by another address.
    zeile(k, zeileVon(k, "4"));
    QCOMPARE(a->env.dialogs().pending(), 0);
    // The move is cancelled, the typed values stay, nothing is stored, not even the stamp.
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("2"));
    QCOMPARE(k->txtkundenname->text(), QStringLiteral("Neumüller"));
    QCOMPARE(QApplication::focusWidget(), k->txtkundenkuerzel);
    QCOMPARE(k->SpeicherFehler, 1);
    // The block against saving has to be lifted after a refusal, or the correction further down
    // could not be stored.
    QCOMPARE(k->SpeicherSperre, 0);
    // The list still stands on the address and shows its stored number, while the field holds the
    // typed one.
    QCOMPARE(kuerzelListe(k).at(k->datkunden->currentRow()), QStringLiteral("1"));
    QCOMPARE(a->wert("select Name from Kunden where Lnummer = ?", {a1}).toString(), QStringLiteral("Müller"));
    QCOMPARE(a->wert("select UhrzeitAenderung from Kunden where Lnummer = ?", {a1}), stempel);
    QCOMPARE(a->wert("select count(*) from Adressen where Kunde = ?", {a1}).toInt(), 1);
    // The same number in other letter case is the same number.
    a->exec("update Kunden set \"kürzel\" = 'abc' where Lnummer = ?", {a5});
    // Address 5 now has "abc", so "ABC" is refused as taken.
    WindowFixture::tippen(k->txtkundenkuerzel, "ABC", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Allgemein", "speichern", "vorhanden1"));
    zeile(k, zeileVon(k, "4"));
    // A free number saves and the move goes on.
    WindowFixture::tippen(k->txtkundenkuerzel, "1b", nullptr, WindowFixture::ersetzt());
    // The same move as before; it succeeds this time, and the name typed before the first attempt
    // is stored along with the number.
    zeile(k, zeileVon(k, "4"));
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("4"));
    QCOMPARE(a->wert("select Name from Kunden where Lnummer = ?", {a1}).toString(), QStringLiteral("Neumüller"));
    QCOMPARE(a->wert("select \"kürzel\" from Kunden where Lnummer = ?", {a1}).toString(), QStringLiteral("1b"));
}

// Another program holds the plant's write lock, or a backup's snapshot on another workstation
// reads the plant for longer than a save waits (the save's changes are ready, only their
// commit has to wait for the read to end).
void TestKunden::gesperrt_data()
{
    QTest::addColumn<QStringList>("anderer");
    // Takes the write lock at once, so the window's save cannot begin its changes.
    QTest::newRow("writing") << QStringList{"begin immediate"};
    // The read lock is taken by the select and held by the open transaction, so it outlasts the
    // query. The save gets as far as its commit and fails there.
    QTest::newRow("reading") << QStringList{"begin", "select count(*) from Kunden, Adressen"};
}

void TestKunden::gesperrt()
{
    QFETCH(QStringList, anderer);
    kunden *k = a->oeffnen();
    WindowFixture::tippen(k->txtkundenort, "Augsburg", nullptr, WindowFixture::ersetzt());
    // One attempt after the wait, then the message; the address stays with what was typed, and
    // nothing of it is stored.
    Db::exec(a->db(), QStringLiteral("pragma busy_timeout = 100"));
    // A second connection under its own name to the same file stands for the other program; locks
    // work between connections.
    QVERIFY(!Db::openExisting(QDir(g().Datenpfad).filePath(g().Betriebsdatei), QStringLiteral("anderes")));
    QSqlDatabase anderes = Db::connection(QStringLiteral("anderes"));
    for (const QString &sql : anderer) {
        QSqlQuery q(anderes);
        QVERIFY(!Db::query(q, sql));
        // Reads the result to its end. The transaction stays open after that, and with it the
        // lock.
        while (q.next()) {
        }
    }
    // Reading is possible in spite of either lock, so the state before the save can be taken while
    // the other connection holds it.
    const QList<QVariantList> vorher = zeilen(QStringLiteral("select * from Kunden order by Lnummer")) +
                                       zeilen(QStringLiteral("select * from Adressen order by Lnummer"));
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Allgemein", "speichern", "fehler"));
    zeile(k, 2);
    QCOMPARE(a->env.dialogs().pending(), 0);
    // The title of this message differs from that of a refused field, which is number 1.
    QCOMPARE(a->env.dialogs().shown().last().title, MessageTitle(2));
    QCOMPARE(k->datkunden->currentRow(), 0);
    QCOMPARE(k->txtkundenort->text(), QStringLiteral("Augsburg"));
    QVERIFY(!Db::exec(anderes, QStringLiteral("rollback")));
    // Qt wants no copy of a connection left in use when it is removed, so the local handle is
    // emptied before the close.
    anderes = QSqlDatabase();
    Db::close(QStringLiteral("anderes"));
    QCOMPARE(zeilen(QStringLiteral("select * from Kunden order by Lnummer")) +
                 zeilen(QStringLiteral("select * from Adressen order by Lnummer")),
             vorher);
    // With the lock gone the same click saves what was typed before; the user does not have to
    // type it again.
    zeile(k, 2);
    QCOMPARE(k->datkunden->currentRow(), 2);
    QCOMPARE(a->wert("select Ort from Kunden where Lnummer = ?", {a8}).toString(), QStringLiteral("Augsburg"));
}

void TestKunden::pruefungen_data()
{
    // The name the control carries as an object, umlaut included, and not that of the member:
    // "txtkundenkürzel" belongs to `txtkundenkuerzel`.
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("element"); // empty: passes
    QTest::newRow("number empty") << "txtkundenkürzel"
                                  << ""
                                  << "txtkundenkürzel";
    // Blanks alone count as empty, for the number as for the post code below.
    QTest::newRow("number blanks") << "txtkundenkürzel"
                                   << "   "
                                   << "txtkundenkürzel";
    QTest::newRow("number one character") << "txtkundenkürzel"
                                          << "x"
                                          << "";
    QTest::newRow("name empty") << "txtkundenname"
                                << ""
                                << "txtkundenname";
    QTest::newRow("post code empty") << "txtkundenplz"
                                     << " "
                                     << "txtkundenplz";
    QTest::newRow("cost no number") << "txtKosten"
                                    << "1,2,3"
                                    << "txtKosten";
    // The range ends at 999.999,99, so one million is the first whole amount beyond it.
    QTest::newRow("cost too high") << "txtKosten"
                                   << "1000000"
                                   << "txtKosten";
    QTest::newRow("cost below zero") << "txtKosten"
                                     << "-0,01"
                                     << "txtKosten";
    // A dot groups the thousands and a comma marks the decimals; the highest amount passes with
    // both typed.
    QTest::newRow("cost highest") << "txtKosten"
                                  << "999.999,99"
                                  << "";
    QTest::newRow("cost zero") << "txtKosten"
                               << "0"
                               << "";
    // The cost may be left empty, unlike number, name and post code.
    QTest::newRow("cost empty") << "txtKosten"
                                << ""
                                << "";
}

void TestKunden::pruefungen()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, element);
    kunden *k = a->oeffnen();
    zeile(k, zeileVon(k, "6")); // an employee: the cost field is shown
    k->tabKunden->setCurrentIndex(kunden::SeiteAdressen);
    QWidget *w = k->findChild<QWidget *>(feld);
    QVERIFY(w);
    WindowFixture::tippen(w, eingabe, nullptr, WindowFixture::ersetzt());
    if (!element.isEmpty())
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok, fehler1(element));
    // The focus moves to another field of the same page, which runs the check of the field left.
    WindowFixture::betreten(k->txtkundeninternet, WindowFixture::Eingabe::Maus);
    QCOMPARE(a->env.dialogs().pending(), 0);
    if (element.isEmpty()) {
        // An accepted value lets the focus arrive where it was sent.
        QCOMPARE(QApplication::focusWidget(), k->txtkundeninternet);
        return;
    }
    QCOMPARE(a->env.dialogs().shown().size(), 1);
    QCOMPARE(k->Fehler, 1);
    QCOMPARE(k->tabKunden->currentIndex(), int(kunden::SeiteAdressen));
    // A refusal brings the focus back to the field, on the page it was on.
    QCOMPARE(QApplication::focusWidget(), w);
    // A cost refused keeps the value shown before; an empty field fails again when the list is
    // clicked, which keeps the address.
    if (feld == "txtKosten")
        return;
    const int vorher = k->datkunden->currentRow();
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, fehler1(element));
    // Leaving through the list runs the check again. It raises the same message, and the current
    // row does not move.
    zeile(k, 0);
    QCOMPARE(a->env.dialogs().pending(), 0);
    QCOMPARE(k->datkunden->currentRow(), vorher);
}

void TestKunden::ohneAdresszeile()
{
    // The row in `Kunden` stays, so the address is still listed but has nothing to fill its fields
    // from.
    a->exec("delete from Adressen where Kunde = ?", {a1});
    kunden *k = a->oeffnen();
    zeile(k, zeileVon(k, "1"));
    QCOMPARE(k->Adressanzahl, 0);
    QCOMPARE(k->txtkundenname->text(), QString()); // the fields come from the address rows alone
    // Name, post code and the three regions came up empty and have to be filled before the save
    // accepts the address.
    WindowFixture::tippen(k->txtkundenname, "Müller", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenplz, "80331", nullptr, WindowFixture::ersetzt());
    for (int f : {kunden::Staat, kunden::Land, kunden::Bezirk})
        WindowFixture::tippen(k->cbo[f], "0", nullptr, WindowFixture::ersetzt());
    zeile(k, zeileVon(k, "2"));
    // The save adds the address row that was not there.
    QCOMPARE(a->wert("select count(*) from Adressen where Kunde = ?", {a1}).toInt(), 1);
    QCOMPARE(a->wert("select Plz from Adressen where Kunde = ?", {a1}).toString(), QStringLiteral("80331"));
    // The first name was not loaded either, so the name line is rebuilt without it: "Müller Hans"
    // becomes "Müller".
    QCOMPARE(a->wert("select Namenszeile from Kunden where Lnummer = ?", {a1}).toString(), QStringLiteral("Müller"));
}

void TestKunden::ladenUnvollstaendig()
{
    kunden *k = a->oeffnen();
    // The address before shows a name and a state, which the failed load must not leave behind:
    // neither while its failure is reported nor after.
    QVERIFY(!k->txtkundenname->text().isEmpty());
    QVERIFY(!k->cbo[kunden::Staat]->text().isEmpty());
    // With the table renamed the address rows cannot be read, and loading the next address fails
    // halfway.
    a->exec("alter table Adressen rename to AdressenWeg");
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Allgemein", "laden", "fehler"));
    QStringList waehrend;
    // Runs while the message is open and notes what the fields show then; after the message it
    // would be too late to see a remainder of the old address.
    a->env.dialogs().whileMessageShown([&] {
        waehrend = {k->txtkundenname->text(), k->cbo[kunden::Staat]->text(), k->txtkundenkuerzel->text()};
    });
    zeile(k, zeileVon(k, "1"));
    // Takes the callback out again, since it refers to local variables and is meant for this one
    // message.
    a->env.dialogs().whileMessageShown({});
    QCOMPARE(a->env.dialogs().pending(), 0);
    // The number already belongs to the new address, while name and state are empty.
    QCOMPARE(waehrend, (QStringList{QString(), QString(), QStringLiteral("1")}));
    // Nothing of the address before shows, and what is typed into the half-loaded address is
    // not stored.
    QCOMPARE(k->txtkundenname->text(), QString());
    QCOMPARE(k->cbo[kunden::Staat]->text(), QString());
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("1"));
    WindowFixture::tippen(k->txtkundenname, "Fremd", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenplz, "1", nullptr, WindowFixture::ersetzt());
    // The table is back before the move, so a save would be possible. That nothing is stored is
    // then due to the failed load and not to the table.
    a->exec("alter table AdressenWeg rename to Adressen");
    zeile(k, zeileVon(k, "2"));
    QCOMPARE(a->wert("select Name from Kunden where Lnummer = ?", {a1}).toString(), QStringLiteral("Müller"));
    QCOMPARE(k->txtkundenname->text(), QStringLiteral("Mueller"));
}

// A stored key that its list lacks shows nothing, whatever the address before showed there.
void TestKunden::unbekannterSchluessel()
{
    // No row has these keys. One is set in `Adressen` and the other in `Kunden`, which covers both
    // places a look-up is loaded from.
    a->exec("update Adressen set Staat = 999 where Kunde = ?", {a1});
    a->exec("update Kunden set Tour = 999 where Lnummer = ?", {a1});
    kunden *k = a->oeffnen();
    // Makes sure that the first address shows a text in both fields; otherwise empty fields later
    // would prove nothing.
    for (int f : {kunden::Staat, kunden::Tour})
        QVERIFY(!k->cbo[f]->text().isEmpty());
    zeile(k, zeileVon(k, "1"));
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("1"));
    for (int f : {kunden::Staat, kunden::Tour}) {
        QCOMPARE(k->cbo[f]->text(), QString());
        // The tag is empty too, so no key of the address before can be taken for this one's.
        QCOMPARE(k->cbo[f]->tag(), QString());
    }
}

void TestKunden::nurLesen()
{
    // Has to be set before the window is opened. The digit 1 at code 24 gives the right to read
    // without the right to write.
    g().Rechte = Rights(rechte(24, u'1'), true);
    kunden *k = a->oeffnen();
    QCOMPARE(k->nurLesenRecht(), -1);
    const QVariant stempel = a->wert("select UhrzeitAenderung from Kunden where Lnummer = ?", {a8});
    // Typing is allowed; nothing is stored.
    WindowFixture::tippen(k->txtkundenname, "Anders", nullptr, WindowFixture::ersetzt());
    // The move succeeds although a field was changed: without the right to write it neither saves
    // nor asks.
    zeile(k, 1);
    QCOMPARE(k->datkunden->currentRow(), 1);
    QCOMPARE(a->wert("select Name from Kunden where Lnummer = ?", {a8}).toString(), QStringLiteral("Meier"));
    QCOMPARE(a->wert("select UhrzeitAenderung from Kunden where Lnummer = ?", {a8}), stempel);
    int f5 = 116;
    // F5 rewrites the listed addresses for a user who may write. Here the handler is called
    // directly, and the stamp shows that it writes nothing.
    k->Form_KeyDown(f5, 0);
    QCOMPARE(a->wert("select UhrzeitAenderung from Kunden where Lnummer = ?", {a8}), stempel);
}

void TestKunden::f5()
{
    // A third active customer, so that the run has two addresses to write and one that it leaves.
    a->adresse("10", "Zehn", "Ulm");
    kunden *k = a->oeffnen();
    k->cboKunden->setCurrentIndex(3); // active customers
    QCOMPARE(kuerzelListe(k), (QStringList{"07", "1", "10"}));
    // A common stamp that each rewritten address replaces by its own time, which tells the written
    // ones from the others.
    a->exec("update Kunden set UhrzeitAenderung = '000000'");
    auto gestempelt = [&](const QString &kuerzel) {
        return a->wert("select UhrzeitAenderung from Kunden where \"kürzel\" = ?", {kuerzel}).toString() != "000000";
    };
    QTest::keyClick(k->grdKunden, Qt::Key_F5);
    QCoreApplication::processEvents();
    // Every listed address but the last is written again, the list is back on its first row.
    QVERIFY(gestempelt("07") && gestempelt("1") && !gestempelt("10"));
    QCOMPARE(k->datkunden->currentRow(), 0);
    // The rewrite does not add a second address row.
    QCOMPARE(a->wert("select count(*) from Adressen where Kunde = ?", {a1}).toInt(), 1);

    // The run shows how far it is; "Abbrechen" stops it before the next address, every earlier
    // one whole, the address it stopped at shown.
    a->exec("update Kunden set UhrzeitAenderung = '000000'");
    {
        // Records the progress box for as long as it lives; the braces end that before the next
        // run.
        RecordingProgressBoxes boxen;
        // The total is 2, not 3, because the last listed address is not written.
        boxen.stopAt = QStringLiteral("Adresse 2 von 2");
        QTest::keyClick(k->grdKunden, Qt::Key_F5);
        QCoreApplication::processEvents();
        // The number after each text is the share done before that address: 0 of 2 gives 0 and 1
        // of 2 gives 50. The box is closed although the run was stopped.
        QCOMPARE(boxen.log,
                 (QStringList{"open Adressen speichern", "Adresse 1 von 2 0", "Adresse 2 von 2 50", "close"}));
    }
    QVERIFY(gestempelt("07") && !gestempelt("1") && !gestempelt("10"));
    QCOMPARE(k->datkunden->currentRow(), 1);

    // The run stops at the first address the database refuses, every earlier one whole.
    a->exec("update Kunden set UhrzeitAenderung = '000000'");
    // Makes the update of address "1" fail inside the database. A temporary trigger belongs to the
    // connection that creates it and is not stored in the plant.
    a->exec("create temp trigger scheitern before update of UhrzeitAenderung on main.Kunden when new.\"kürzel\" = '1' "
            "begin select raise(abort, 'eingespielter Fehler'); end");
    a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Allgemein", "speichern", "fehler"));
    QTest::keyClick(k->grdKunden, Qt::Key_F5);
    QCoreApplication::processEvents();
    // Address 07 came before the failing one and keeps its new stamp; the run does not go on to
    // the third.
    QVERIFY(gestempelt("07") && !gestempelt("1") && !gestempelt("10"));
    // The failed address still has its one row, so nothing of its half-done save was left behind.
    QCOMPARE(a->wert("select count(*) from Adressen where Kunde = ?", {a1}).toInt(), 1);
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("1"));
    a->exec("drop trigger scheitern");
}

namespace {

// The stored rows of an address: its `Kunden` row and its address rows in the order they were
// written, without their keys, which every save gives anew. Each value comes with whether it is
// NULL, which an empty text compares equal to.
QList<QVariantList> zeilenVon(const QSqlDatabase &db, qint64 key)
{
    QList<QVariantList> out;
    QSqlQuery q(db);
    for (const char *sql :
         {"select * from Kunden where Lnummer = ?", "select * from Adressen where Kunde = ? order by Lnummer"}) {
        Db::query(q, QString::fromUtf8(sql), {key});
        while (q.next()) {
            QVariantList z;
            // The list is empty just while the `Kunden` row is read, so that row keeps its key;
            // for the address rows that follow, `Lnummer` is skipped.
            for (int i = 0; i < q.record().count(); ++i)
                if (out.isEmpty() || q.record().fieldName(i).compare(u"Lnummer", Qt::CaseInsensitive) != 0)
                    z << q.value(i) << q.isNull(i);
            out << z;
        }
    }
    return out;
}

// Puts an address back as it was stored before: its `Kunden` row and its address rows.
void zuruecksetzen(const QSqlDatabase &db, qint64 key, const QSqlRecord &kunde, const QList<QSqlRecord> &zeilen)
{
    // Sets every column of the row, NULLs included, so that nothing written in between remains.
    QStringList sets;
    QVariantList werte;
    for (int i = 0; i < kunde.count(); ++i) {
        sets << u'"' + kunde.fieldName(i) + QStringLiteral("\" = ?");
        werte << kunde.value(i);
    }
    werte << key;
    QVERIFY(!Db::exec(db, QStringLiteral("update Kunden set %1 where Lnummer = ?").arg(sets.join(u',')), werte));
    // Deleted and inserted again instead of updated, since the save may have left other rows or
    // another number of them. The old keys are inserted too, which restores the order of the rows.
    QVERIFY(!Db::exec(db, QStringLiteral("delete from Adressen where Kunde = ?"), {key}));
    for (const QSqlRecord &z : zeilen) {
        QStringList namen;
        QVariantList v;
        for (int i = 0; i < z.count(); ++i) {
            namen << u'"' + z.fieldName(i) + u'"';
            v << z.value(i);
        }
        // A check that fails in this function ends this function alone, so the caller compares the
        // rows with the earlier state afterwards.
        QVERIFY(!Db::exec(db,
                          QStringLiteral("insert into Adressen (%1) values (%2)")
                              .arg(namen.join(u','), QStringList(namen.size(), QStringLiteral("?")).join(u',')),
                          v));
    }
}

} // namespace

// F5 writes what the window writes when it loads and saves each listed address in turn. The
// cases share one list, so that one run also goes from each kind of address to the next.
void TestKunden::f5WieFenster()
{
    // One address to be saved both ways. `kunde` is stored when the address is made, `zeile`
    // afterwards in `Adressen` alone, so the two tables can be made to differ.
    struct Fall
    {
        const char *name;
        QVariantMap kunde; // columns of both tables as the fixture stores them
        QVariantMap zeile; // columns of the first address row only
        int zeilen = 1;    // address rows: 0 none, more than 1 copies with other texts
        // False where neither way writes anything, because the window cannot load the address
        // whole.
        bool geschrieben = true;
    };
    // "@Tabelle/Nummer" names a catalogue row, "@a6" the employee address.
    const QString lang = QStringLiteral("Hauptstraße mit einem sehr langen Namen 12a");
    // Each case brings one condition that the direct rewrite could treat differently from the
    // fields: references that are inactive, NULL or point to no row, texts longer than a field
    // takes, line ends and special characters in notes, bytes and numbers stored in text columns.
    const QList<Fall> faelle{
        {"plain", {}, {}},
        {"with region and references",
         {{"Staat", "@Staaten/11"},
          {"Land", "@Länder/12"},
          {"Bezirk", "@Bezirke/11"},
          {"Gruppe1", "@Kundengruppen/12"},
          {"steuergruppe", "@Steuergruppen/11"},
          {"Mitarbeiter", "@a6"},
          {"Tour", "@Touren/11"}},
         {}},
        {"inactive references kept",
         {{"Staat", "@Staaten/13"}, {"Gruppe2", "@Kundengruppen/13"}, {"kostenstelle", "@Kostenstellen/13"}},
         {}},
        {"no references",
         {{"Gruppe1", QVariant()}, {"preisliste", QVariant()}, {"Mitarbeiter", QVariant()}},
         {{"Staat", QVariant()}, {"Bezirk", QVariant()}}},
        {"references to no row",
         {{"Gruppe3", 990001}, {"Mitarbeiter", 990002}, {"Tour", 0}},
         {{"Land", 990003}, {"Bezirk", 0}}},
        {"blocked", {{"Aktiv", 0}, {"Zuordnungkunde", 0}, {"ZuordnungLieferant", 1}}, {{"Aktiv", 1}}, 2},
        {"no role, no gender", {{"Zuordnungkunde", 0}, {"Geschlecht", QVariant()}}, {}},
        {"texts longer than the fields",
         {{"Vorname", "  Maximilian-Alexander  "},
          {"Plz", "D-12345678"},
          {"Telefon", "+49 (0)89 1234567-890 12"},
          {"Schlüsselcode", "  Code 7 "},
          {"Anrede", "Sehr geehrte Frau Doktor"}},
         {{"Straße", lang}, {"Name", QStringLiteral(" ") + lang}, {"Titel", "Dr."}},
         3},
        {"copy in Kunden differs",
         {{"Namenszeile", "alt"}, {"status", 1}, {"Formularangebot", "gibt es nicht"}},
         {{"Ort", "Neustadt"}, {"Geschlecht", 3}, {"IBAN", "DE89370400440532013000"}}},
        {"employee with note and cost",
         {{"ZuordnungMitarbeiter", 1},
          {"kosten", Currency::fromRaw(123456).toSql()},
          {"Anmerkung", QStringLiteral("erste\r\nzweite\u00a0Zeile\u2029")}},
         {}},
        {"plain note, empty and null texts",
         {{"Anmerkung", "Bitte vorher anrufen\nTor 2"}, {"Telefon", ""}, {"Mobil", QVariant()}, {"Titel", QVariant()}},
         {{"Telefax", ""}, {"Titel", QVariant()}}},
        {"stored in other storage classes",
         {{"Telefax", QByteArray("0815")}, {"Internet", QByteArray()}, {"Geschlecht", 2.0}, {"Branche", 42}},
         {{"Mobil", QByteArray("0170")}}},
        {"no address row", {{"Straße", "Weg 1"}}, {}, 0},
        {"flag the box cannot show", {{"ZuordnungFirma", 2}}, {}, 1, false},
    };
    // Both ways must write the same date and time, so the clock stands still for the whole test.
    Clock::set(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    // Replaces the placeholders by keys. "@Staaten/13" splits into the table "Staaten" and the
    // number 13, and 13 - 11 is index 2 of its rows. Other values pass through unchanged.
    const auto aufloesen = [&](QVariantMap m) {
        for (auto it = m.begin(); it != m.end(); ++it) {
            const QString t = it.value().toString();
            if (t == QLatin1String("@a6"))
                it.value() = a6;
            else if (t.startsWith(u'@'))
                it.value() = m_katalog[t.mid(1).section(u'/', 0, 0)][t.section(u'/', 1).toInt() - 11];
        }
        return m;
    };
    QList<qint64> keys;
    for (int f = 0; f < faelle.size(); ++f) {
        const Fall &fall = faelle[f];
        // The cases are numbered X00, X01 and so on with two digits, so the list by number keeps
        // their order.
        const qint64 key =
            a->adresse(QStringLiteral("X%1").arg(f, 2, 10, QChar(u'0')), "Erst", "Ulm", 1, aufloesen(fall.kunde));
        keys << key;
        const QVariantMap zeile = aufloesen(fall.zeile);
        // Reaches the rows in `Adressen` and not the copy in `Kunden`. It runs before further rows
        // are added, so it concerns the first row.
        for (auto it = zeile.begin(); it != zeile.end(); ++it)
            a->exec(QStringLiteral("update Adressen set \"%1\" = ? where Kunde = ?").arg(it.key()), {it.value(), key});
        if (fall.zeilen == 0)
            a->exec("delete from Adressen where Kunde = ?", {key});
        // With `zeilen` 3 this adds the rows 1 and 2 from row 0, with a longer name, a long first
        // name and a blank before the town.
        for (int i = 1; i < fall.zeilen; ++i)
            a->exec("insert into Adressen (Kunde, nummer, status, Aktiv, Name, Vorname, \"Straße\", Ort, Staat) "
                    "select Kunde, ?, 0, Aktiv, Name || ' und Partner', 'Vorname länger als das Feld', "
                    "\"Straße\", ' ' || Ort, Staat from Adressen where Kunde = ? and nummer = 0",
                    {i, key});
    }
    a->adresse("X99", "Zweit", "Ulm"); // the last row, which F5 leaves
    // The records serve to put the addresses back, the lists of `zeilenVon` to compare them.
    QList<QSqlRecord> vorherKunden;
    QList<QList<QSqlRecord>> vorherZeilen;
    QList<QList<QVariantList>> vorher;
    for (qint64 key : keys) {
        QSqlQuery q(a->db());
        Db::query(q, "select * from Kunden where Lnummer = ?", {key});
        QVERIFY(q.next());
        vorherKunden << q.record();
        vorherZeilen << QList<QSqlRecord>{};
        Db::query(q, "select * from Adressen where Kunde = ? order by Lnummer", {key});
        while (q.next())
            vorherZeilen.last() << q.record();
        vorher << zeilenVon(a->db(), key);
    }
    // The address the window cannot load whole is reported each time it is loaded.
    const auto ladefehler = [&] {
        // More messages are expected than will come, because the address is loaded a number of
        // times; the rest are cleared before the cleanup would count them as pending.
        for (int i = 0; i < 8; ++i)
            a->env.dialogs().expectMessage(Dialogs::Answer::Ok, textlesen("kunden", "Allgemein", "laden", "fehler"));
    };
    ladefehler();
    kunden *k = a->oeffnen();
    k->cboKunden->setCurrentIndex(2); // all addresses
    // Just the addresses of this test start with X, so those of the fixture take no part in the
    // run.
    filtern(k, 0, "X");
    QCOMPARE(k->datkunden->recordCount(), faelle.size() + 1);

    // The window's way: each address loaded, saved with both flags set, the next one loaded.
    QVERIFY(k->datkunden->moveFirst());
    // Stops before the last row, as F5 does.
    for (int i = 0; i < k->datkunden->recordCount() - 1; ++i) {
        // Nothing was typed, so both flags are set by hand to make the save write the address and
        // its address rows.
        k->SpeicherStatus = 1;
        k->SpeicherStatusAdressen = 1;
        k->speichernkunden();
        QCOMPARE(k->SpeicherFehler, 0);
        // Moving on loads the next address into the same fields, which would reveal a value
        // carried over from the one before.
        QVERIFY(k->datkunden->moveNext());
    }
    QList<QList<QVariantList>> fenster;
    for (int f = 0; f < faelle.size(); ++f) {
        fenster << zeilenVon(a->db(), keys[f]);
        // Each case must have changed its rows, or must not have, as it states; without this, two
        // runs that write nothing would agree.
        QVERIFY2((fenster[f] != vorher[f]) == faelle[f].geschrieben, faelle[f].name);
        // Puts the address back so that F5 starts from the same rows; the check below confirms
        // that nothing of the first way is left.
        zuruecksetzen(a->db(), keys[f], vorherKunden[f], vorherZeilen[f]);
        QVERIFY2(zeilenVon(a->db(), keys[f]) == vorher[f], faelle[f].name);
    }
    // No stamp is left, so the one found at the end can come from F5 alone.
    QVERIFY(a->wert("select UhrzeitAenderung from Kunden where Lnummer = ?", {keys[0]}).isNull());

    a->env.dialogs().clear();
    ladefehler();
    // Reads the list again, because the rows were put back in the database without the window's
    // knowledge.
    k->AnzeigeKunden();
    int f5 = 116;
    k->Form_KeyDown(f5, 0);
    a->env.dialogs().clear();
    for (int f = 0; f < faelle.size(); ++f) {
        const QList<QVariantList> gespeichert = zeilenVon(a->db(), keys[f]);
        // The number of rows is compared first, since the loop reads both lists with one index.
        QVERIFY2(gespeichert.size() == fenster[f].size(), faelle[f].name);
        for (int i = 0; i < fenster[f].size(); ++i)
            QVERIFY2(gespeichert[i] == fenster[f][i],
                     qPrintable(QStringLiteral("%1, row %2").arg(QString::fromUtf8(faelle[f].name)).arg(i)));
    }
    // The fixed clock's 05:06:07, which shows that F5 did write the first address.
    QCOMPARE(a->wert("select UhrzeitAenderung from Kunden where Lnummer = ?", {keys[0]}).toString(),
             QStringLiteral("050607"));
    // The clock is shared by the whole program and would stand still for later tests.
    Clock::reset();
}

// F5 passes most notes by without the note field's round trip: it must give back what the
// field gives back for every character and for texts that mix them.
void TestKunden::f5NotizWieFeld()
{
    kunden *k = a->oeffnen();
    QVERIFY(k);
    const AddressTable::RewriteRules rules = k->rewriteRules();
    // A field like the window's, not shown, so that a text costs no layout.
    QPlainTextEdit feld;
    QCOMPARE(k->txtkundenanmerkung->metaObject(), feld.metaObject());
    const auto wieFeld = [&feld](const QString &t) {
        feld.setPlainText(t);
        return feld.toPlainText();
    };
    int geaendert = 0;
    // Goes through each 16-bit unit but zero, single surrogates included. The letters around it
    // keep effects at the start or end of a text out of the comparison.
    for (int c = 1; c <= 0xffff; ++c) {
        const QString t = QStringLiteral("a") + QChar(char16_t(c)) + QStringLiteral("b");
        const QString feld = wieFeld(t);
        if (feld != t)
            ++geaendert;
        QVERIFY2(rules.note(t) == feld, qPrintable(QStringLiteral("U+%1").arg(c, 4, 16, QChar(u'0'))));
    }
    // The field does change some characters, so the comparison above can fail.
    QVERIFY(geaendert > 0);
    // Mixed line ends, empty lines, separators, a character made of two units and a single half of
    // such a pair, since a rule that holds for each unit alone could still fail on a sequence.
    const QStringList texte{QString(),
                            QStringLiteral("\n"),
                            QStringLiteral("\r\n"),
                            QStringLiteral("erste\r\nzweite\rdritte\n"),
                            QStringLiteral("\n\nLeerzeilen\n\n"),
                            QStringLiteral("\tTab und \u00e4\u00f6\u00fc\u00df \u20ac"),
                            QStringLiteral("Zeile\u2028Absatz\u2029Ende\u00a0"),
                            QString::fromUtf8("Smiley \xF0\x9F\x98\x80 und Text"),
                            QString(QChar(0xd800)) + QStringLiteral("allein")};
    // The text is reported as hex bytes, because most of what differs here would not be visible.
    for (const QString &t : texte)
        QVERIFY2(rules.note(t) == wieFeld(t), qPrintable(t.toUtf8().toHex()));
}

// Addresses without a number keep none: the number's index takes any number of missing ones but
// a single empty one, so the run goes through both.
void TestKunden::f5OhneNummer()
{
    a->adresse("20", "Zwanzig", "Ulm");
    a->adresse("21", "Einundzwanzig", "Ulm");
    // Made with numbers first and stripped of them afterwards. In the list they come first, as
    // SQLite sorts NULL before any text, so neither is the last row that F5 leaves.
    a->exec("update Kunden set \"kürzel\" = NULL where \"kürzel\" in ('20', '21')");
    a->exec("update Kunden set UhrzeitAenderung = '000000'");
    kunden *k = a->oeffnen();
    k->cboKunden->setCurrentIndex(3); // active customers
    QTest::keyClick(k->grdKunden, Qt::Key_F5);
    QCoreApplication::processEvents();
    // Both were written and are still NULL; had the empty field been stored as an empty text, the
    // second one would have met the index.
    QCOMPARE(a->wert("select count(*) from Kunden where \"kürzel\" is null and UhrzeitAenderung <> '000000'").toInt(), 2);
    QCOMPARE(a->wert("select count(*) from Kunden where \"kürzel\" = ''").toInt(), 0);
}

void TestKunden::mailUndWeb_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("url"); // empty: the message, nothing opened
    // The blanks around the address are dropped.
    QTest::newRow("mail") << "cmdEMail"
                          << " erika@example.de "
                          << "mailto:erika@example.de";
    // The characters that would start a query or a fragment are encoded, "?" as %3F, "=" as %3D
    // and "#" as %23, so the whole input stays the recipient and no "cc" is split off.
    QTest::newRow("mail with header characters") << "cmdEMail"
                                                 << "a&b@x.de?cc=c@y.de#z"
                                                 << "mailto:a%26b@x.de%3Fcc%3Dc@y.de%23z";
    QTest::newRow("mail empty") << "cmdEMail"
                                << "  "
                                << "";
    QTest::newRow("web without scheme") << "cmdinternet"
                                        << "www.example.de"
                                        << "http://www.example.de";
    QTest::newRow("web https") << "cmdinternet"
                               << "https://example.de/a?b=1"
                               << "https://example.de/a?b=1";
    QTest::newRow("web with port") << "cmdinternet"
                                   << "example.de:8080/x"
                                   << "http://example.de:8080/x";
    QTest::newRow("web empty") << "cmdinternet"
                               << ""
                               << "";
    // This row and those down to the last refuse whatever is no web address: a path, a file URL, a
    // drive, a share and another scheme.
    QTest::newRow("local path") << "cmdinternet"
                                << "/usr/bin/xterm"
                                << "";
    QTest::newRow("file") << "cmdinternet"
                          << "file:///etc/passwd"
                          << "";
    QTest::newRow("drive") << "cmdinternet"
                           << "C:\\Windows\\notepad.exe"
                           << "";
    QTest::newRow("share") << "cmdinternet"
                           << "\\\\server\\share\\x.exe"
                           << "";
    QTest::newRow("other scheme") << "cmdinternet"
                                  << "javascript:alert(1)"
                                  << "";
}

void TestKunden::mailUndWeb()
{
    QFETCH(QString, knopf);
    QFETCH(QString, eingabe);
    QFETCH(QString, url);
    kunden *k = a->oeffnen();
    // The button decides which of the two fields the test fills.
    QLineEdit *feld = knopf == "cmdEMail" ? k->txtkundenemail : k->txtkundeninternet;
    feld->setText(eingabe);
    // The texts know the mail button as "cmdemail" in small letters, while the control is called
    // "cmdEMail".
    if (url.isEmpty())
        a->env.dialogs().expectMessage(
            Dialogs::Answer::Ok, textlesen("kunden", knopf == "cmdEMail" ? "cmdemail" : "cmdinternet", {}, "fehler"));
    QTest::mouseClick(k->findChild<QPushButton *>(knopf), Qt::LeftButton);
    if (url.isEmpty()) {
        // The fixture collects what the window asks to be opened; refused input must not get that
        // far.
        QVERIFY(a->geoeffnet.isEmpty());
        QCOMPARE(a->env.dialogs().shown().last().title, MessageTitle(2));
    } else {
        QCOMPARE(a->geoeffnet.size(), 1);
        // Compared in encoded form, since the decoded one could hide whether "&" or "?" was
        // escaped.
        QCOMPARE(QString::fromUtf8(a->geoeffnet.first().toEncoded()), url);
    }
}

void TestKunden::enterChain_data()
{
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("nach"); // empty: the focus stays
    QTest::addColumn<bool>("mitarbeiter");
    QTest::newRow("number to roles") << "txtkundenkürzel"
                                     << "chkkundenkunde" << false;
    QTest::newRow("active to roles") << "chkkundenaktiv"
                                     << "chkkundenkunde" << false;
    QTest::newRow("roles") << "chkEigentuemer"
                           << "chkMitarbeiter" << false;
    // The group of options is entered at the one that is checked, which for these addresses is the
    // first.
    QTest::newRow("firm to the chosen option") << "chkFirma"
                                               << "optkundenmännlich" << false;
    QTest::newRow("option to salutation") << "optkundenmännlich"
                                          << "cbokundenanrede" << false;
    QTest::newRow("salutation to title") << "cbokundenanrede"
                                         << "cbokundentitel" << false;
    QTest::newRow("title to first name") << "cbokundentitel"
                                         << "txtkundenvorname" << false;
    QTest::newRow("town to state") << "txtkundenort"
                                   << "cbokundenstaat" << false;
    QTest::newRow("district to letter salutation") << "cbokundenbezirk"
                                                   << "cbokundenbriefanrede" << false;
    QTest::newRow("business hours to bank") << "txtkundengeschäftszeit"
                                            << "txtbank" << false;
    // A field of a stored address entered enables Ok, where Enter then goes.
    QTest::newRow("internet to Ok") << "txtkundeninternet"
                                    << "cmdok" << false;
    // An employee's cost field lies between the internet field and Ok; for others it is left out
    // of the chain, as the row above shows.
    QTest::newRow("internet to the cost") << "txtkundeninternet"
                                          << "txtKosten" << true;
    QTest::newRow("cost to Ok") << "txtKosten"
                                << "cmdok" << true;
    QTest::newRow("payment term to location") << "cbokundenzahlungsziel"
                                              << "cbokundenstandort" << false;
    // The name continues into a series of fields numbered from 0, which ends at 7 with Ok after
    // it.
    QTest::newRow("cost centre to the first form") << "cbokundenkostenstelle"
                                                   << "cboLLFilter_0" << false;
    QTest::newRow("last form to Ok") << "cboLLFilter_7"
                                     << "cmdok" << false;
}

void TestKunden::enterChain()
{
    QFETCH(QString, von);
    QFETCH(QString, nach);
    QFETCH(bool, mitarbeiter);
    g().EnterAlsTab = 1;
    kunden *k = a->oeffnen();
    // Address 6 is an employee, address 1 is not.
    zeile(k, zeileVon(k, mitarbeiter ? "6" : "1"));
    QWidget *w = k->findChild<QWidget *>(von);
    QVERIFY(w);
    // The page holding the field is brought to the front, because a field on a hidden page cannot
    // take the focus.
    for (int s = 0; s < k->tabKunden->count(); ++s)
        if (k->tabKunden->widget(s)->isAncestorOf(w))
            k->tabKunden->setCurrentIndex(s);
    WindowFixture::betreten(w, WindowFixture::Eingabe::Maus);
    // The key goes to the widget that has the focus, which in a combo may be its inner line edit
    // and not `w`.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QWidget *ziel = k->findChild<QWidget *>(nach);
    QVERIFY(ziel);
    // For the same reason the focus may rest on a part inside the target.
    QVERIFY2(QApplication::focusWidget() == ziel || ziel->isAncestorOf(QApplication::focusWidget()),
             qPrintable(QApplication::focusWidget()->objectName()));
    // Without Enter as Tab the key moves to no other field (it presses Ok where Ok is on).
    g().EnterAlsTab = 0;
    WindowFixture::betreten(w, WindowFixture::Eingabe::Maus);
    // Noted before the key is sent: saving switches Ok off again, so afterwards the state would
    // say nothing.
    const bool ok = k->cmdok->isEnabled();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QWidget *f = QApplication::focusWidget();
    // The field keeps the focus, or one of its inner parts does.
    const bool bleibt = f == w || w->isAncestorOf(f);
    // Ok, pressed and disabled again, hands the focus on.
    const bool gespeichert = ok && (!f || f == k->cmdok || f == k->cmdneu || !f->isVisible() || k->grdKunden->isAncestorOf(f) ||
                                    f == k->grdKunden);
    QVERIFY2(bleibt || gespeichert, qPrintable(f ? QString::fromUtf8(f->metaObject()->className()) + u' ' +
                                                       f->objectName()
                                                 : QStringLiteral("-")));
}

void TestKunden::tabDurchAlle()
{
    kunden *k = a->oeffnen();
    zeile(k, zeileVon(k, "6"));
    // Starts in the list, from where Tab runs through the window and round again.
    WindowFixture::betreten(k->grdKunden, WindowFixture::Eingabe::Maus);
    QSet<QString> besucht;
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget *f = QApplication::focusWidget();
        // The focus has to stay within the window at each step.
        QVERIFY(f && k->isAncestorOf(f));
        // Climbs from an unnamed inner part to the first parent with a name, so that a visit
        // counts for the field as a whole.
        while (f && f != k && f->objectName().isEmpty())
            f = f->parentWidget();
        // The inner line edit of a look-up has a name of its own; it is counted as its look-up.
        if (f && qobject_cast<LookupCombo *>(f->parentWidget()))
            f = f->parentWidget();
        besucht << f->objectName();
    }
    // Tab reaches the gender options at the chosen one, as everywhere; the arrow keys choose.
    if (besucht.contains(QStringLiteral("optkundenmännlich")))
        besucht << QStringLiteral("optkundenweiblich") << QStringLiteral("optkundenjur");
    QStringList fehlen;
    for (QWidget *w : k->findChildren<QWidget *>()) {
        const QString n = w->objectName();
        // The fields are recognised by the first three letters of their names, so a new control
        // joins the check as soon as it is named like the others.
        const bool feld = n.startsWith("txt") || n.startsWith("cbo") || n.startsWith("chk") || n.startsWith("opt");
        // The account page is offered for this employee; of its rights boxes those of the inner
        // page shown are on the way (the boxes share their name).
        if (feld && w->isEnabledTo(k) && !besucht.contains(n) && !qobject_cast<LookupCombo *>(w->parentWidget()))
            fehlen << n;
    }
    // Names all fields that were not reached, not just the first.
    QVERIFY2(fehlen.isEmpty(), qPrintable(fehlen.join(", ")));
}

void TestKunden::schliessen_data()
{
    QTest::addColumn<QString>("weg");      // Escape, Schließen, the frame's close
    QTest::addColumn<QString>("getippt");  // what the town field gets; empty: nothing entered
    QTest::addColumn<int>("antwort");      // the answer to the question; -1: no question
    QTest::addColumn<bool>("offen");       // the window stays
    QTest::addColumn<QString>("ort");      // the town stored afterwards ("=": as before)
    const QList<std::pair<const char *, const char *>> wege{
        {"Escape", "escape"}, {"Schließen", "schliessen"}, {"closing", "rahmen"}};
    // Five outcomes for each of three ways to close, 15 rows in all.
    for (const auto &[name, weg] : wege) {
        QTest::addRow("%s, unchanged", name) << weg << "" << -1 << false << "=";
        QTest::addRow("%s, entered unchanged", name) << weg << "=" << -1 << false << "=";
        QTest::addRow("%s, changed, Ja", name) << weg << "Neu-Ulm" << int(Dialogs::Answer::Yes) << false << "Neu-Ulm";
        QTest::addRow("%s, changed, Nein", name) << weg << "Neu-Ulm" << int(Dialogs::Answer::No) << false << "=";
        QTest::addRow("%s, changed, Abbrechen", name)
            << weg << "Neu-Ulm" << int(Dialogs::Answer::Cancel) << true << "=";
    }
}

// A stored address changed goes only as the user says, whichever way the window is closed; one
// that shows what its load showed closes without a question. Ok is there from the first field
// entered.
void TestKunden::schliessen()
{
    QFETCH(QString, weg);
    QFETCH(QString, getippt);
    QFETCH(int, antwort);
    QFETCH(bool, offen);
    QFETCH(QString, ort);
    const QString vorher = a->wert("select Ort from Kunden where Lnummer = ?", {a8}).toString();
    kunden *k = a->oeffnen();
    // Becomes null when the window is destroyed, so it can be asked later whether the window is
    // gone, when `k` itself may no longer be used.
    QPointer<kunden> fenster(k);
    QVERIFY(!k->cmdok->isEnabled());
    if (!getippt.isEmpty()) {
        // For "=" the stored town is typed again: the field has been entered, but its content is
        // the same.
        WindowFixture::tippen(k->txtkundenort, getippt == u"=" ? vorher : getippt, nullptr, WindowFixture::ersetzt());
        QVERIFY(k->cmdok->isEnabled());
    }
    // Without an expected answer there must be no question; the count of messages shown further
    // down confirms it.
    if (antwort >= 0)
        a->env.dialogs().expectMessage(Dialogs::Answer(antwort), QStringLiteral("Die Adresse wurde geändert"));
    // Escape goes to the focused widget as from the keyboard, or to the window if nothing has the
    // focus.
    if (weg == u"escape")
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : k, Qt::Key_Escape);
    else if (weg == u"schliessen")
        k->cmdschliessen->click();
    else
        Windows::frameOf(k)->close();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(a->env.dialogs().pending(), 0);
    QCOMPARE(a->env.dialogs().shown().size(), antwort >= 0 ? 1 : 0);
    QCOMPARE(bool(fenster), offen);
    const QString erwartet = ort == u"=" ? vorher : ort;
    QCOMPARE(a->wert("select Ort from Kunden where Lnummer = ?", {a8}).toString(), erwartet);
    // The town is stored in both tables, and they must agree whether the change was kept or
    // dropped.
    QCOMPARE(a->wert("select Ort from Adressen where Kunde = ?", {a8}).toString(), erwartet);
    if (offen) {
        // The change is still there, and the next close asks again.
        QCOMPARE(k->txtkundenort->text(), getippt);
        // No lets the change go and the window close.
        a->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("Die Adresse wurde geändert"));
        Windows::frameOf(k)->close();
        QCoreApplication::processEvents();
        QVERIFY(!fenster);
    }
}

// Ok stores the change of a stored address, shown as stored, and the window stays on it.
void TestKunden::okAendert()
{
    kunden *k = a->oeffnen();
    WindowFixture::tippen(k->txtkundenort, "Neu-Ulm", nullptr, WindowFixture::ersetzt());
    QVERIFY(k->cmdok->isEnabled());
    k->cmdok->click();
    QCoreApplication::processEvents();
    QCOMPARE(a->env.dialogs().shown().size(), 0);
    QCOMPARE(a->wert("select Ort from Adressen where Kunde = ?", {a8}).toString(), QStringLiteral("Neu-Ulm"));
    QCOMPARE(k->txtkundenort->text(), QStringLiteral("Neu-Ulm"));
    // Nothing is left to store, so Ok is off again until the next field is entered.
    QVERIFY(!k->cmdok->isEnabled());
    // Stored, it closes without a question.
    QPointer<kunden> fenster(k);
    k->cmdschliessen->click();
    QCoreApplication::processEvents();
    QVERIFY(!fenster);
    QCOMPARE(a->env.dialogs().shown().size(), 0);
}

// The price list on page "Zuordnung" is a change like any other.
// A new address ticked as a supplier and not as a customer is not preset with the settings' price
// list, the plant's sales list: its purchases are priced only from a list it names. Ticked as a
// customer again, it gets the preset back.
void TestKunden::lieferantOhnePreisliste_data()
{
    QTest::addColumn<bool>("kunde");
    QTest::newRow("supplier only") << false;
    QTest::newRow("supplier and customer") << true;
}

void TestKunden::lieferantOhnePreisliste()
{
    QFETCH(bool, kunde);
    // The built-in rows as the program start reads them, for this case only.
    const BuiltInRows vorher = g();
    // Puts the built-in keys back when the function is left, also when a check ends it early. Only
    // that part of the global state is assigned, so other settings are not touched.
    const auto zurueck = qScopeGuard([vorher] { static_cast<BuiltInRows &>(g()) = vorher; });
    // Reads the keys of the built-in rows from the plant; the comparisons below need the real key
    // of the built-in price list and not 0.
    StandardwerteLaden();
    QVERIFY(g().StdLNrPreislisten != 0);
    kunden *k = a->oeffnen();
    const qint64 vorgabe = a->wert("select preisliste from Einstellungen").toLongLong();
    // The setting must name a list, or preset and no preset would look alike.
    QVERIFY(vorgabe != 0);
    k->cmdneu->click();
    LookupCombo *liste = k->cbo[kunden::Preisliste];
    QCOMPARE(liste->tag().toLongLong(), vorgabe);
    // A new address starts as a customer. Ticking supplier as well changes nothing; taking
    // customer away empties the price list, and ticking it again brings the preset back.
    QTest::mouseClick(k->chkkundenlieferant, Qt::LeftButton);
    QCOMPARE(liste->tag().toLongLong(), vorgabe);
    QTest::mouseClick(k->chkkundenkunde, Qt::LeftButton);
    QCOMPARE(liste->tag().toLongLong(), g().StdLNrPreislisten);
    QCOMPARE(liste->text().trimmed(), QStringLiteral("0 nicht zugeordnet"));
    QTest::mouseClick(k->chkkundenkunde, Qt::LeftButton);
    QCOMPARE(liste->tag().toLongLong(), vorgabe);
    // For the row "supplier only" the customer role is taken away once more, so the address is
    // saved without the preset.
    if (!kunde)
        QTest::mouseClick(k->chkkundenkunde, Qt::LeftButton);
    WindowFixture::tippen(k->txtkundenname, "Lieferhof", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenplz, "89073", nullptr, WindowFixture::ersetzt());
    klicken(k->cmdok);
    // The save has raised no message.
    QCOMPARE(a->env.dialogs().texts(), QStringList());
    QCOMPARE(a->wert("select Preisliste from Kunden where Name = 'Lieferhof'").toLongLong(),
             kunde ? vorgabe : g().StdLNrPreislisten);
}

void TestKunden::preislisteGeaendert()
{
    // An additional list with the number 5, so that the choice differs from the rows of the
    // catalogue and from what the address holds.
    const qint64 haendler = a->katalog(QStringLiteral("Preislisten"), 5, QStringLiteral("Händler"));
    const QVariant vorher = a->wert("select Preisliste from Kunden where Lnummer = ?", {a8});
    kunden *k = a->oeffnen();
    k->tabKunden->setCurrentIndex(kunden::SeiteZuordnung);
    WindowFixture::tippen(k->cbo[kunden::Preisliste], "5", nullptr, WindowFixture::ersetzt());
    QVERIFY(k->cmdok->isEnabled());
    QPointer<kunden> fenster(k);
    a->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("Die Adresse wurde geändert"));
    // Leaves by Escape from within the look-up, so the price list is a change even though the
    // focus has not left its field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(a->env.dialogs().pending(), 0);
    QVERIFY(!fenster);
    QCOMPARE(a->wert("select Preisliste from Kunden where Lnummer = ?", {a8}), vorher);
    // Ja stores it.
    k = a->oeffnen();
    // The pointer is aimed at the second window; it became null with the first.
    fenster = k;
    k->tabKunden->setCurrentIndex(kunden::SeiteZuordnung);
    WindowFixture::tippen(k->cbo[kunden::Preisliste], "5", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Die Adresse wurde geändert"));
    k->cmdschliessen->click();
    QCoreApplication::processEvents();
    QCOMPARE(a->env.dialogs().pending(), 0);
    QVERIFY(!fenster);
    QCOMPARE(a->wert("select Preisliste from Kunden where Lnummer = ?", {a8}).toLongLong(), haendler);
}

void TestKunden::hilfe()
{
    // F1 opens the help page of the program folder, whatever the case of its name.
    QFile hilfe(QDir(a->env.programDir()).filePath("kunden.htm"));
    // An empty file is enough, since the window just has to find it; nothing in the test reads it.
    QVERIFY(hilfe.open(QIODevice::WriteOnly));
    hilfe.close();
    g().installFolder = a->env.programDir();
    kunden *k = a->oeffnen();
    QTest::keyClick(k->grdKunden, Qt::Key_F1);
    QCOMPARE(a->geoeffnet.size(), 1);
    // The page is opened as a file URL, recorded by the fixture like the web addresses of
    // `mailUndWeb`.
    QVERIFY(a->geoeffnet.first().isLocalFile());
    QCOMPARE(QFileInfo(a->geoeffnet.first().toLocalFile()).fileName(), QStringLiteral("kunden.htm"));
}

void TestKunden::escapeNachFehler()
{
    const QString name = a->wert("select Name from Adressen where Kunde = ?", {a8}).toString();
    kunden *k = a->oeffnen();
    QPointer<kunden> fenster(k);
    WindowFixture::tippen(k->txtkundenname, "", nullptr, WindowFixture::ersetzt());
    // Escape drops what the field holds once the user says so: no check refuses it, and the
    // stored name stays.
    a->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("Die Adresse wurde geändert"));
    // An empty name is refused when the field is left for another one, as `pruefungen` shows.
    // Escape must get round that check, because the value is to be dropped anyway.
    QTest::keyClick(k->txtkundenname, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(!fenster);
    // The question alone, with no refusal before or after it.
    QCOMPARE(a->env.dialogs().shown().size(), 1);
    QCOMPARE(a->wert("select Name from Adressen where Kunde = ?", {a8}).toString(), name);
    // An Alt chord that nothing in the window takes types nothing, so nothing is changed at all.
    k = a->oeffnen();
    fenster = k;
    k->txtkundenname->setFocus();
    k->txtkundenname->setCursorPosition(0);
    QTest::keyClick(k->txtkundenname, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(k->txtkundenname->text(), name);
}

namespace {

// The columns of a table of the plant, in lower case.
QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    QStringList r;
    if (q.exec(QStringLiteral("pragma table_info(\"%1\")").arg(table)))
        while (q.next())
            r << q.value(1).toString().toLower();
    r.sort();
    return r;
}

} // namespace

// Every column of `Kunden` and `Adressen` is a stored field of the window (the address columns
// of `Kunden` are the copy of the first address row) or one it does not show, never both.
void TestKunden::fieldTable()
{
    kunden *k = a->oeffnen();
    for (const QString &table : {QStringLiteral("Kunden"), QStringLiteral("Adressen")}) {
        QStringList covered;
        // A field of the address row counts for both tables, any other for `Kunden` alone.
        for (const RecordField &f : k->storedFields())
            if (kunden::ofRow(f) || table == u"Kunden")
                covered << QString::fromUtf8(f.column).toLower();
        for (const kunden::UnshownAddressColumn &c : kunden::unshownColumns())
            if (table == QString::fromUtf8(c.table)) {
                // A column listed as not shown must not be a stored field as well, and it has to
                // give a reason.
                QVERIFY2(!covered.contains(QString::fromUtf8(c.column).toLower()), c.column);
                QVERIFY(qstrlen(c.reason) > 0);
                covered << QString::fromUtf8(c.column).toLower();
            }
        covered.sort();
        // Equal sorted lists exclude gaps, strangers and repeats alike. A column added to the
        // plant fails here until it is either stored by the window or listed as not shown.
        QCOMPARE(covered, columnsOf(a->db(), table));
    }
}

// An address saved as it was loaded writes every stored field as it was.
void TestKunden::unchangedSaveWritesTheSame()
{
    kunden *k = a->oeffnen();
    // Filled after the window is open, because the fields to fill are asked from the window; the
    // row is then loaded afresh by the click below.
    everyFieldFilled(k);
    // Reads the stored columns as "column=value", those of an address row from both tables, so
    // that a difference names its column.
    const auto stored = [&] {
        QStringList r;
        for (const RecordField &f : k->storedFields()) {
            const QString column = QString::fromUtf8(f.column);
            r << column + u'=' +
                     a->wert(QStringLiteral("select \"%1\" from Kunden where Lnummer = ?").arg(column), {a6})
                         .toString();
            if (kunden::ofRow(f))
                r << column + u'=' +
                         a->wert(QStringLiteral("select \"%1\" from Adressen where Kunde = ?").arg(column), {a6})
                             .toString();
        }
        return r;
    };
    const QStringList before = stored();
    zeile(k, zeileVon(k, "6"));
    QCOMPARE(k->txtkundenname->text(), a->wert("select Name from Adressen where Kunde = ?", {a6}).toString());
    // Set by hand because nothing was typed; an unchanged address would otherwise not be written.
    k->SpeicherStatus = 1;
    k->SpeicherStatusAdressen = 1;
    k->speichernkunden();
    QCOMPARE(k->SpeicherFehler, 0);
    // Shows that the save took place. Without it, equal values would also result from a save that
    // did nothing.
    QCOMPARE(a->wert("select count(*) from Kunden where Lnummer = ? and DatumAenderung is not null", {a6}).toInt(), 1);
    QCOMPARE(stored(), before);
}

QString TestKunden::everyFieldFilled(const kunden *k) const
{
    using K = RecordField::Kind;
    // Which catalogue a key column points to, under the column's name in lower case. Mitarbeiter
    // is not in it, because it names an address and is handled where the value is chosen.
    const QHash<QString, QString> tabellen{{"gruppe1", "Kundengruppen"},
                                           {"gruppe2", "Kundengruppen"},
                                           {"gruppe3", "Kundengruppen"},
                                           {"steuergruppe", "Steuergruppen"},
                                           {"preisliste", "Preislisten"},
                                           {"zahlungsziel", "Zahlungsziele"},
                                           {"bankverbindung", "Bankverbindungen"},
                                           {"tour", "Touren"},
                                           {"standort", "Standorte"},
                                           {"kostenstelle", "Kostenstellen"},
                                           {"staat", "Staaten"},
                                           {"land", "Länder"},
                                           {"bezirk", "Bezirke"}};
    // Counts the texts, which become "w1", "w2" and so on; no two fields share a value, so swapped
    // fields would be noticed.
    int n = 0;
    QString name;
    for (const RecordField &f : k->storedFields()) {
        const QString column = QString::fromUtf8(f.column);
        const QVariant preset = f.preset ? f.preset() : QVariant();
        QVariant v;
        switch (f.kind) {
        case K::Trimmed:
            // The number stays, since the tests find the address by "6".
            if (column == u"kürzel")
                continue;
            v = QStringLiteral("w%1").arg(++n);
            if (column == u"Name")
                name = v.toString();
            break;
        case K::Line:
        case K::Verbatim:
            v = QStringLiteral("w%1").arg(++n);
            break;
        // Takes the opposite of the preset: a flag preset to 1 is stored as 0 and any other as 1.
        // Aktiv is the exception and stays 1.
        case K::Flag:
            // The list shows the active addresses.
            v = column == u"Aktiv" || preset.toInt() != 1 ? 1 : 0;
            break;
        case K::AmountOrNull:
            v = Currency::fromDouble(12.5).toSql();
            break;
        // The second option; a new address shows another one, so a value carried over would be
        // seen.
        case K::OptionGroup:
            v = 2;
            break;
        case K::NamedEntry: {
            // A name the chooser offers: another is written as its first entry.
            const auto *c = static_cast<const QComboBox *>(f.control);
            v = c->itemText(c->count() - 1);
            break;
        }
        // A reference gets row 11 of its catalogue, or address 07 for the employee.
        case K::Key:
            v = column == u"Mitarbeiter" ? a8 : m_katalog.value(tabellen.value(column.toLower())).value(0);
            break;
        // Other kinds of field are left as the fixture made them.
        default:
            continue;
        }
        // A field of the address row is written to `Adressen` first and then to its copy in
        // `Kunden`, so that both tables agree as they do after a save.
        a->exec(QStringLiteral("update %1 set \"%2\" = ? where %3 = ?")
                    .arg(kunden::ofRow(f) ? "Adressen" : "Kunden", column, kunden::ofRow(f) ? "Kunde" : "Lnummer"),
                {v, a6});
        if (kunden::ofRow(f))
            a->exec(QStringLiteral("update Kunden set \"%1\" = ? where Lnummer = ?").arg(column), {v, a6});
    }
    return name;
}

// A new address typed right after one with every field filled shows each field's preset and
// nothing of the address before, and stores what it shows.
void TestKunden::newAfterFullCarriesNothing()
{
    kunden *k = a->oeffnen();
    using K = RecordField::Kind;
    const QString name = everyFieldFilled(k);
    // What each field shows, as the save writes it.
    const auto shown = [k] {
        QHash<QString, QVariant> r;
        // Texts without their blanks, as the columns are read back.
        for (const auto &[column, value] : k->kundenFelder())
            r.insert(column, comparable(value.metaType() == QMetaType::fromType<QString>()
                                            ? QVariant(value.toString().trimmed())
                                            : value));
        for (const RecordField &f : k->storedFields()) {
            if (!kunden::ofRow(f))
                continue;
            QVariant v;
            // For a reference the key in the tag is taken, not the text, because the key is what
            // gets stored.
            if (f.kind == K::Key)
                v = k->cbo[f.index]->tag().toLongLong();
            else if (f.kind == K::OptionGroup)
                v = k->optkundenmaennlich->isChecked()  ? 1
                    : k->optkundenweiblich->isChecked() ? 2
                    : k->optkundenjur->isChecked()      ? 3
                                                        : 0;
            else if (auto *c = qobject_cast<QComboBox *>(f.control))
                v = c->currentText().trimmed();
            else
                v = static_cast<QLineEdit *>(f.control)->text().trimmed();
            r.insert(QString::fromUtf8(f.column), comparable(v));
        }
        return r;
    };
    zeile(k, zeileVon(k, "6"));
    // The comparison is worth something only if the full address was loaded whole.
    QVERIFY(k->LoadComplete);
    QCOMPARE(k->txtkundenname->text(), name);
    const QHash<QString, QVariant> voll = shown();

    k->cmdneu->click();
    // The next free number after the highest one in the fixture, 7.
    QCOMPARE(k->txtkundenkuerzel->text(), QStringLiteral("8"));
    const QHash<QString, QVariant> neu = shown();
    for (const RecordField &f : k->storedFields()) {
        const QString column = QString::fromUtf8(f.column);
        // The one field that is 1 in the full address as well as in a new one. `comparable` turns
        // numbers into one type, hence 1.0.
        if (column == u"Aktiv")
            QCOMPARE(neu.value(column), QVariant(1.0));
        else if (f.kind != K::NamedEntry || static_cast<const QComboBox *>(f.control)->count() > 1)
            QVERIFY2(neu.value(column) != voll.value(column), f.column);
        // A field with a preset shows exactly that. References are left to the checks below, which
        // compare them with the lists' first rows and the settings.
        if (f.preset && f.kind != K::Key)
            QVERIFY2(neu.value(column) == comparable(f.preset()), f.column);
        // A chooser starts at its first entry, or at none if it has no entries.
        if (f.kind == K::NamedEntry)
            QCOMPARE(static_cast<const QComboBox *>(f.control)->currentIndex(),
                     static_cast<const QComboBox *>(f.control)->count() > 0 ? 0 : -1);
    }
    // The lists' first rows, here the built-in ones, and the settings' keys.
    for (int f : {kunden::Kundengruppe1, kunden::Kostenstelle})
        QCOMPARE(k->cbo[f]->text(), QStringLiteral("  0 nicht zugeordnet"));
    QCOMPARE(k->cbo[kunden::Steuergruppe]->tag().toLongLong(),
             a->wert("select steuergruppe from Einstellungen").toLongLong());

    // Name and post code are the two fields a new address has to be given; number and references
    // are preset.
    WindowFixture::tippen(k->txtkundenname, "Neumann", nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenplz, "89073", nullptr, WindowFixture::ersetzt());
    klicken(k->cmdok);
    QCOMPARE(a->env.dialogs().texts(), QStringList());
    // After the save the window treats the address as a stored one.
    QVERIFY(k->Modus == WindowMode::Change);
    // Found by the number the window proposed, which the save must have kept.
    const qint64 gespeichert = a->wert("select Lnummer from Kunden where \"kürzel\" = '8'").toLongLong();
    QVERIFY(gespeichert > 0);
    for (const RecordField &f : k->storedFields()) {
        const QString column = QString::fromUtf8(f.column);
        // These two were typed after `neu` was taken and differ from it by intent.
        if (column == u"Name" || column == u"Plz")
            continue;
        // An amount is stored as a raw number, so the comparison has to be told to convert it.
        const bool geld = f.kind == K::AmountOrNull;
        const auto stored = [&](const char *table, const char *key) {
            QVariant v =
                a->wert(QStringLiteral("select \"%1\" from %2 where %3 = ?").arg(column, table, key), {gespeichert});
            return comparable(v.metaType() == QMetaType::fromType<QString>() ? QVariant(v.toString().trimmed()) : v,
                              geld);
        };
        // `Kunden` holds each stored field, and `Adressen` those of the address row as well; both
        // must match what the window showed before the save.
        QVERIFY2(stored("Kunden", "Lnummer") == neu.value(column), f.column);
        if (kunden::ofRow(f))
            QVERIFY2(stored("Adressen", "Kunde") == neu.value(column), f.column);
    }
}

QTEST_MAIN(TestKunden)
#include "tst_kunden.moc"
