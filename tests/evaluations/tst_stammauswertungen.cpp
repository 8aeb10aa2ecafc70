// The article and price-list evaluations on a plant made from the template database, in a main
// window with a work area: the global selection read back from exported PDFs, the marks written by
// the grid's keys, the buttons and the take-over, labels per article, the stored grid order, and
// the price-list work table with its limits and failures.
#include "auswertungsbuehne.h"

#include "report/reporttest.h"
#include "support/listenvergleich.h"

#include "common/upcalls.h"
#include "evaluations/ausartikel.h"
#include "evaluations/ausbaum.h"
#include "evaluations/auspreise.h"
#include "evaluations/masterrows.h"
#include "evaluations/preislistenaufbau.h"
#include "plant/upgrade.h"
#include "platform/clock.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "reports/reporthost.h"
#include "ui/evaluationtree.h"
#include "ui/filtergrid.h"
#include "ui/filterlist.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include "common/datacontrol.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

// Returns the first column of the first row. A statement that fails and one without rows both give
// an invalid QVariant, which toInt() and toLongLong() turn into 0. A stored Null also comes back
// as a null QVariant, so a caller that has to tell Null from 0 must ask isNull() first.
QVariant wert(const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(ReportPlant::plant());
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// Goes through wert(), so a Null mark arrives as a null QVariant and not as 0. markieren() relies
// on that to tell an empty mark from a cleared one.
QVariant status(const QString &kuerzel)
{
    return wert(QStringLiteral("SELECT status FROM Artikel WHERE kürzel = ?"), {kuerzel});
}

} // namespace

// QtTest calls init() and cleanup() around each test function and around each of its data rows, so
// no row sees the marks, prices or orders written by the one before. The keys below are filled by
// init() and read by artikel(). The plant `p` and the helpers such as oeffnen(), waehlen() and
// pdf() are not declared here and come from the base class.
class tst_stammauswertungen : public QObject, public Auswertungsbuehne
{
    Q_OBJECT

    qint64 gruppeObst = 0, gruppeGemuese = 0, gruppeLeer = 0, lager = 0, lieferant = 0;

    // Inserts an unmarked article (status 0) and returns its key. Store and supplier are taken
    // from the members at the time of the call, so init() sets those two before its first article,
    // and langeLieferantenliste() gives its articles different suppliers by changing `lieferant`
    // between calls. The default unit key 2 is the one whose short name the price-list tests
    // expect as "Stk".
    qint64 artikel(const QString &kuerzel, const QString &name, int aktiv, qint64 gruppe, qint64 einheit = 2)
    {
        return p->insert(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv, status, Artikelgruppe, "
                                        "lagerstelle, Lieferant, Einheit, kommapreis, kommamenge) VALUES (?, ?, ?, 0, "
                                        "?, ?, ?, ?, 2, 1)"),
                         {kuerzel, name, aktiv, gruppe, lager, lieferant, einheit});
    }

private slots:
    // The order matters: the plant has to exist before the first statement, the template's
    // articles are set aside before the new ones are added, and the groups, the store and the
    // supplier have to be known before artikel() puts their keys into rows.
    void init()
    {
        aufbauen();

        // The template's articles stand aside as built-in rows, so only these are printed.
        p->exec("UPDATE Artikel SET aktiv = -1");
        // The blanks around the name are deliberate: listenNurVerwendete() looks for "Obst"
        // without them.
        gruppeObst = p->insert("INSERT INTO Artikelgruppen (nummer, bezeichnung, aktiv) VALUES (901, ' Obst ', 1)");
        gruppeGemuese = p->insert("INSERT INTO Artikelgruppen (nummer, bezeichnung, aktiv) VALUES (902, 'Gemüse', 1)");
        // No article is put into this group, so it must be missing from the window's group list.
        gruppeLeer = p->insert("INSERT INTO Artikelgruppen (nummer, bezeichnung, aktiv) VALUES (903, 'Unbenutzt', 1)");
        lager = wert("SELECT lnummer FROM Lagerstellen WHERE aktiv = 1").toLongLong();
        lieferant = wert("SELECT lnummer FROM Kunden ORDER BY lnummer").toLongLong();
        artikel("APF", "Apfel", 1, gruppeObst);
        artikel("BIR", "Birne", 1, gruppeObst);
        artikel("KAR", "Karotte", 1, gruppeGemuese);
        // The one inactive article of the four. It shares its group with KAR, so a choice of
        // "Gemüse" gives one or two rows depending on the activity filter.
        artikel("ALT", "Altware", 0, gruppeGemuese);
    }
    void cleanup() { abbauen(); }

    // The lists offer only catalogue rows that some article names, trimmed.
    void listenNurVerwendete()
    {
        // The window reads its lists from what init() stored. The later checks pin the state it
        // opens in: the group list fully selected, the first tab in front, the list kind chosen
        // and its template preset. Other tests start from that state without setting it up again.
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        FilterList *gruppen = w->listen[0];
        QStringList texte;
        for (int i = 0; i < gruppen->count(); ++i)
            texte << gruppen->item(i)->text();
        QVERIFY(texte.contains(QStringLiteral("Obst")));
        QVERIFY(texte.contains(QStringLiteral("Gemüse")));
        QVERIFY(!texte.contains(QStringLiteral("Unbenutzt")));
        QVERIFY(gruppen->allSelected());
        QCOMPARE(w->tab->currentIndex(), 0);
        QVERIFY(w->opt1->isChecked());
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Allgemein_Artikel_Liste"));
    }

    // A supplier list longer than a screen reads the rest only when needed: the selection's
    // condition with the list never used is the one of the whole list selected, and the whole
    // list is the former statement's (names and keys, ties by key).
    void langeLieferantenliste_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::newRow("articles") << "AusArtikel";
        QTest::newRow("prices") << "AusPreise";
    }
    void langeLieferantenliste()
    {
        QFETCH(QString, fenster);
        // The names repeat after 30 suppliers: i = 0, 30 and 60 are all "Lieferant 0". The key
        // therefore has to decide their order. Each new supplier gets an article of its own,
        // because a supplier that no article names would not be listed.
        for (int i = 0; i < 80; ++i) {
            lieferant = p->insert("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, ?, ?, 1)",
                                  {QStringLiteral("L%1").arg(i), QStringLiteral("Lieferant %1").arg(i % 30), QString()});
            artikel(QStringLiteral("X%1").arg(i), QStringLiteral("Ware %1").arg(i), 1, gruppeObst);
        }
        // The expected list comes from a plain statement run before the window opens, so it does
        // not depend on how the window reads its rows.
        const FilterList::Entries vorher =
            ausAbfrage("SELECT k.lnummer, k.Name FROM Kunden k WHERE k.lnummer IN (SELECT m.Lieferant FROM Artikel m "
                      "WHERE m.Lieferant IS NOT NULL) ORDER BY k.Name, k.lnummer");
        // 80 suppliers come from the loop and one more from the articles of init(), so at least 81
        // are expected.
        QVERIFY(vorher.keys.size() > 80);
        auto *w = oeffnen<Stammauswertung>(fenster);
        QVERIFY(w);
        FilterList *l = w->listen[2];
        // The list must still be partly unread here, otherwise the comparison below would compare
        // a full list with itself.
        QVERIFY(l->pending());
        const SqlFilter ungelesen = w->AuswahlBedingung();
        // Asking for the condition must not read the rest of the list; that is the point of not
        // filling it at once.
        QVERIFY(l->pending());
        l->ensureFilled();
        QCOMPARE(texte(l), vorher.texts);
        QCOMPARE(schluessel(l), vorher.keys);
        QVERIFY(l->allSelected());
        // Text and bound values are compared separately, since a condition with the same text can
        // still carry other keys.
        QCOMPARE(w->AuswahlBedingung().sql(), ungelesen.sql());
        QCOMPARE(w->AuswahlBedingung().binds(), ungelesen.binds());
    }

    // The first screen of a supplier list is the first rows of the former statement, whether the
    // suppliers are most of the addresses or so few that the first addresses in order hold too
    // few of them: ties in case and umlaut by key, Null names, inactive suppliers, an article
    // without supplier and one naming a missing address.
    void ersteSeiteWieVorher_data()
    {
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<int>("adressen");
        // Together with the number of addresses this sets how many suppliers there are: 400 / 2 =
        // 200, 1500 / 3 = 500, 3000 / 30 = 100, and 1500 / 40 gives 37, which stays below the
        // limit of 65.
        QTest::addColumn<int>("jede"); // every n-th address supplies an article
        QTest::addColumn<bool>("voll"); // more suppliers than a screen
        QTest::newRow("by name, most addresses suppliers") << "Name" << 400 << 2 << true;
        QTest::newRow("by name line, most addresses suppliers") << "Namenszeile" << 1500 << 3 << true;
        QTest::newRow("by name, few suppliers in the first addresses") << "Name" << 3000 << 30 << true;
        QTest::newRow("by name line, fewer suppliers than a screen") << "Namenszeile" << 1500 << 40 << false;
    }
    void ersteSeiteWieVorher()
    {
        QFETCH(QString, spalte);
        QFETCH(int, adressen);
        QFETCH(int, jede);
        QFETCH(bool, voll);
        // The first matching WHEN wins: i = 51 is a multiple of 17 and of 3 and gets Null, i = 15
        // gives 'LIEFERANT 15' and i = 35 gives 'Ärger 0'. Multiples of 7 that reach their branch
        // all get the same ' arger 0', which makes a long run of equal names. The blank after each
        // modulo sign keeps QString::arg from reading it as a place marker.
        const QString name = QStringLiteral("CASE WHEN i % 17 = 0 THEN NULL WHEN i % 3 = 0 THEN 'LIEFERANT ' || (i % 50) "
                                            "WHEN i % 5 = 0 THEN 'Ärger ' || (i % 7) WHEN i % 7 = 0 THEN ' arger ' || "
                                            "(i % 7) ELSE 'lieferant ' || (i % 50) END");
        // The code 'T' || i keeps the running number, so the next statement can pick suppliers by
        // that number and not by a key that depends on the template. Every fourth address is
        // inactive and must still be listed when an article names it.
        p->exec(QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) WITH RECURSIVE n(i) AS (SELECT 1 "
                               "UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT 'T' || i, %2, %2, i % 4 <> 0 FROM n")
                    .arg(adressen)
                    .arg(name));
        p->exec(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv, Lieferant) SELECT 'T' || Lnummer, 'W', "
                               "1, Lnummer FROM Kunden WHERE kürzel LIKE 'T%' AND CAST(substr(kürzel, 2) AS INTEGER) % %1 "
                               "= 0")
                    .arg(jede));
        // Neither row may add an entry: OHNE has no supplier, and FEHLT names a key 7 above the
        // highest one, which no address has.
        p->exec("INSERT INTO Artikel (kürzel, bezeichnung, aktiv, Lieferant) VALUES ('OHNE', 'W', 1, NULL), "
                "('FEHLT', 'W', 1, (SELECT max(Lnummer) + 7 FROM Kunden))");
        // A true result would mean failure here, hence the negation. It runs after the inserts and
        // before both reads.
        QVERIFY(!Upgrade::ensureSpeedIndexes(p->plant()));
        // SQLite sorts Null before any text, so the Null names open the list. With 400 addresses
        // and every second one a supplier, these are the 11 multiples of 34 up to 374. The key as
        // second sort column makes the order of equal names definite, without which the comparison
        // would depend on the query plan.
        const FilterList::Entries vorher = ausAbfrage(
            QStringLiteral("SELECT k.lnummer, k.%1 FROM Kunden k WHERE k.lnummer IN (SELECT m.Lieferant FROM Artikel m "
                           "WHERE m.Lieferant IS NOT NULL) ORDER BY k.%1, k.lnummer LIMIT 65")
                .arg(spalte));
        // Makes sure the data row really builds the case its name promises. If the template or the
        // name pattern changed the number of suppliers, this would fail before the comparison
        // could pass on the wrong case.
        QCOMPARE(vorher.keys.size() == 65, voll);
        // The limit must be the 65 of the statement above. The rows go through
        // FilterList::entries() so that they are compared as the texts and keys a list would hold.
        const FilterList::Entries erste = FilterList::entries(masterRowsUsedBy(
            p->plant(), QStringLiteral("Kunden"), spalte, spalte, QStringLiteral("Artikel"),
            QStringLiteral("Lieferant"), {}, {}, KeyScan::EveryRow, 65));
        QCOMPARE(erste.texts, vorher.texts);
        QCOMPARE(erste.keys, vorher.keys);
    }

    // A list of used masters asked for again is the list a fresh read gives: the same while
    // nothing was written, and following a write of this connection, of another connection to
    // the file, and a change of the bound value of its condition.
    void usedMastersFollowWrites()
    {
        p->exec("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES ('U1', 'Uhl', 'Uhl', 1), "
                "('U2', 'Vogt', 'Vogt', 1), ('U3', 'Wald', 'Wald', 1)");
        // The article codes are 'U' plus the supplier's key, which the pattern 'U%' in the
        // condition below picks out. U3 supplies nothing yet, so "Wald" must be missing at first.
        p->exec("INSERT INTO Artikel (kürzel, bezeichnung, aktiv, Lieferant) SELECT 'U' || Lnummer, 'W', 1, Lnummer "
                "FROM Kunden WHERE kürzel IN ('U1', 'U2')");
        const QSqlDatabase db = p->plant();
        // Asks with the same statement text each time; the bound `aktiv` is what differs. An
        // answer remembered by text alone would return the list for 1 when asked for 0.
        const auto namen = [&](int aktiv) {
            QStringList out;
            for (const Stammauswahl::Eintrag &e :
                 masterRowsUsedBy(db, QStringLiteral("Kunden"), QStringLiteral("Namenszeile"),
                                  QStringLiteral("Namenszeile"), QStringLiteral("Artikel"), QStringLiteral("Lieferant"),
                                  SqlFilter(QStringLiteral("m.aktiv = ? AND m.kürzel LIKE 'U%'"), {aktiv})))
                out << e.text;
            return out;
        };
        QCOMPARE(namen(1), (QStringList{"Uhl", "Vogt"}));
        // Asked a second time with no write in between, so a remembered answer and a fresh read
        // have to agree.
        QCOMPARE(namen(1), (QStringList{"Uhl", "Vogt"}));
        // Both articles are active, so the answer for 0 is an empty list. That empty answer has to
        // be given up as well once the other connection has written below.
        QCOMPARE(namen(0), QStringList{});

        // Moves the article of U1 to U3: "Uhl" loses its last article and drops out, "Wald" gains
        // one and appears. The number of articles stays the same, so a check by row count would
        // miss this write.
        p->exec("UPDATE Artikel SET Lieferant = (SELECT Lnummer FROM Kunden WHERE kürzel = 'U3') "
                "WHERE kürzel LIKE 'U%' AND Lieferant = (SELECT Lnummer FROM Kunden WHERE kürzel = 'U1')");
        QCOMPARE(namen(1), (QStringList{"Vogt", "Wald"}));

        // A raw SQLite handle on the same file stands for another program. Its writes do not pass
        // through the plant's own connection, so the change has to be noticed from the database
        // itself.
        sqlite3 *anderer = nullptr;
        QCOMPARE(sqlite3_open_v2(Db::filePathOf(db.connectionName()).toUtf8().constData(), &anderer,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // Closes the handle on every way out from here on, including the early return of a failing
        // QCOMPARE.
        const auto zu = qScopeGuard([&] { sqlite3_close_v2(anderer); });
        // By key: the other connection has none of the plant's collations.
        QSqlQuery q(db);
        QVERIFY(!Db::query(q, "SELECT a.Lnummer FROM Artikel a JOIN Kunden k ON k.Lnummer = a.Lieferant WHERE "
                              "k.kürzel = 'U2'"));
        QVERIFY(q.next());
        const QByteArray sql = "UPDATE Artikel SET aktiv = 0 WHERE Lnummer = " + q.value(0).toByteArray();
        // Ends the SELECT before the other connection writes. A statement that is still open can
        // hold a read lock on the file and make the UPDATE fail as busy.
        q.finish();
        QCOMPARE(sqlite3_exec(anderer, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        // The article of U2 is now inactive: "Vogt" leaves the list for 1 and appears in the list
        // for 0, which was empty when last asked.
        QCOMPARE(namen(1), QStringList{"Wald"});
        QCOMPARE(namen(0), QStringList{"Vogt"});
    }

    // The list of the articles comes in the order it came before the index on their names:
    // equal names (in case and umlauts too) and Null names by key, inactive articles, read in
    // chunks; the index gives the order without a sort.
    void artikellisteWieVorher()
    {
        // The CASE again takes the first match, so i = 39 has a Null name although it is also a
        // multiple of 3. In `aktiv`, 41 of the 700 rows are multiples of 17, but 187, 374 and 561
        // are multiples of 11 as well and become 0, which leaves 38 rows with -1.
        p->exec("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                "SELECT i + 1 FROM n WHERE i < 700) SELECT 'N' || i, CASE WHEN i % 13 = 0 THEN NULL WHEN i % 3 = 0 "
                "THEN 'WARE ' || (i % 40) WHEN i % 5 = 0 THEN 'Äpfel ' || (i % 4) WHEN i % 7 = 0 THEN 'apfel ' || "
                "(i % 4) ELSE 'ware ' || (i % 40) END, CASE WHEN i % 11 = 0 THEN 0 WHEN i % 17 = 0 THEN -1 ELSE 1 "
                "END FROM n");
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        const DataControl &d = *w->dat;
        const QList<qint64> jetzt = Listenvergleich::schluessel(d);
        // Guards against comparing two short lists. 700 rows less the 38 with -1 leave 662, so the
        // limit holds whether the grid lists those or not.
        QVERIFY(jetzt.size() > 600);
        const QString plan = Listenvergleich::plan(d);
        // The same order could also come from a sort, so the query plan is checked too. SQLite
        // names the index it walks, and it reports a "TEMP B-TREE" when it has to sort the rows
        // itself.
        QVERIFY2(plan.contains(QStringLiteral("INDEX Artikel.bezeichnung")), qPrintable(plan));
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
        // The counterpart is read without the index. An index whose collation or tie order
        // differed from the plain sort would show up here as a different sequence of keys.
        QCOMPARE(jetzt, Listenvergleich::schluesselOhne(d, QStringLiteral("Artikel.bezeichnung")));
    }

    // The numbers for activity and order are positions in the window's combo boxes: 0 is active, 1
    // inactive and 2 both; 0 sorts by code and 1 by name. An empty `gruppen` leaves the opening
    // selection alone, while `keineGruppe` clears it.
    void globaleAuswahl_data()
    {
        QTest::addColumn<int>("aktivitaet");
        QTest::addColumn<QStringList>("gruppen"); // empty: every entry
        QTest::addColumn<bool>("keineGruppe");
        QTest::addColumn<int>("sortierung");
        QTest::addColumn<bool>("lagerLeer");
        QTest::addColumn<QStringList>("erwartet"); // in print order; empty: "no rows"
        QTest::newRow("all entries, active, by code")
            << 0 << QStringList{} << false << 0 << false << QStringList{"Apfel", "Birne", "Karotte"};
        QTest::newRow("some entries") << 0 << QStringList{"Obst"} << false << 0 << false
                                      << QStringList{"Apfel", "Birne"};
        QTest::newRow("inactive only") << 1 << QStringList{} << false << 0 << false << QStringList{"Altware"};
        QTest::newRow("active and inactive, by name")
            << 2 << QStringList{"Gemüse"} << false << 1 << false << QStringList{"Altware", "Karotte"};
        // This row and the next belong together. A list without entries sets no condition and all
        // three active articles are printed; a list that has entries but none selected matches
        // nothing.
        QTest::newRow("an empty list restricts nothing")
            << 0 << QStringList{} << false << 0 << true << QStringList{"Apfel", "Birne", "Karotte"};
        QTest::newRow("entries, none selected") << 0 << QStringList{} << true << 0 << false << QStringList{};
    }
    // The global selection as the rows of the exported list, in the chosen order.
    void globaleAuswahl()
    {
        QFETCH(int, aktivitaet);
        QFETCH(QStringList, gruppen);
        QFETCH(bool, keineGruppe);
        QFETCH(int, sortierung);
        QFETCH(bool, lagerLeer);
        QFETCH(QStringList, erwartet);
        // Has to happen before the window opens. With no article naming a store, the store list
        // has no used row to offer and stays empty.
        if (lagerLeer)
            p->exec("UPDATE Artikel SET lagerstelle = NULL");
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        QCOMPARE(w->listen[1]->isEmpty(), lagerLeer);
        w->cboFilter->setCurrentIndex(aktivitaet);
        w->cboSortierung->setCurrentIndex(sortierung);
        if (keineGruppe)
            w->listen[0]->clearSelection();
        else if (!gruppen.isEmpty())
            waehlen(w->listen[0], gruppen);
        // The expected message is queued before the print that raises it. That nothing is pending
        // afterwards proves that it was shown.
        if (erwartet.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        const QString text = pdf(QStringLiteral("Allgemein_Artikel_Liste"));
        if (erwartet.isEmpty()) {
            QVERIFY(text.isEmpty());
            QCOMPARE(p->env.dialogs().pending(), 0);
            return;
        }
        // Checks presence and order in one step: indexOf() returns -1 for a missing name, which is
        // not greater than the starting -1, and a name printed too early is not greater than the
        // position before it.
        qsizetype zuletzt = -1;
        for (const QString &name : erwartet) {
            const qsizetype at = text.indexOf(name);
            QVERIFY2(at > zuletzt, qPrintable(name + u'\n' + text));
            zuletzt = at;
        }
        // The counter-check for rows too many. "Handelsware" is in none of the expectations, so it
        // must be missing from each printed list.
        for (const QString &name : QStringList{"Apfel", "Birne", "Karotte", "Altware", "Handelsware"})
            QCOMPARE(text.contains(name), erwartet.contains(name));
    }

    // The rows fix which changes are allowed: key 1 turns 0 into 1, key 0 turns 1 into 0, and the
    // buttons do the same for the rows shown. A mark that is Null or 2 stays as it is.
    void markieren_data()
    {
        QTest::addColumn<QString>("filter");     // the code column's filter text
        QTest::addColumn<QString>("aktion");     // a key's digit, or the button's name
        QTest::addColumn<QString>("zeile");      // the current row's code for a key
        QTest::addColumn<int>("vorher");         // the mark of BIR and KAR; -1: none
        QTest::addColumn<QList<int>>("nachher"); // APF, BIR, KAR, ALT
        QTest::newRow("1 marks an unmarked row") << ""
                                                 << "1"
                                                 << "BIR" << 0 << QList<int>{0, 1, 0, 0};
        QTest::newRow("1 on a marked row") << ""
                                           << "1"
                                           << "BIR" << 1 << QList<int>{0, 1, 1, 0};
        QTest::newRow("1 on an empty mark") << ""
                                            << "1"
                                            << "BIR" << -1 << QList<int>{0, -1, -1, 0};
        QTest::newRow("0 unmarks") << ""
                                   << "0"
                                   << "KAR" << 1 << QList<int>{0, 1, 0, 0};
        QTest::newRow("0 leaves another value") << ""
                                                << "0"
                                                << "KAR" << 2 << QList<int>{0, 2, 2, 0};
        QTest::newRow("other keys do nothing") << ""
                                               << "5"
                                               << "BIR" << 0 << QList<int>{0, 0, 0, 0};
        // The filter "a" matches the start of the code in either case: APF and ALT are marked,
        // while KAR, which has an A further in, stays 0. Rows hidden by the filter must not be
        // written.
        QTest::newRow("all selected under a filter") << "a"
                                                     << "cmdAktivieren"
                                                     << "" << 0 << QList<int>{1, 0, 0, 1};
        QTest::newRow("all selected leaves other values") << ""
                                                          << "cmdAktivieren"
                                                          << "" << 2 << QList<int>{1, 2, 2, 1};
        QTest::newRow("all deselected") << ""
                                        << "cmdDeaktivieren"
                                        << "" << 1 << QList<int>{0, 0, 0, 0};
    }
    // Keys and buttons write `Status` alone: a name changed by someone else meanwhile stays, and
    // the current row stays where it is.
    void markieren()
    {
        QFETCH(QString, filter);
        QFETCH(QString, aktion);
        QFETCH(QString, zeile);
        QFETCH(int, vorher);
        QFETCH(QList<int>, nachher);
        // -1 stands for Null in the data rows and is bound as an empty QVariant.
        p->exec("UPDATE Artikel SET status = ? WHERE kürzel IN ('BIR', 'KAR')", {vorher < 0 ? QVariant() : vorher});
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        w->tab->setCurrentIndex(1);
        if (!filter.isEmpty()) {
            // Typing fills the filter cell of the code column. The signal is sent by hand so that
            // the filter has been applied before the next step.
            QTest::keyClicks(w->grid->filterCell(1), filter);
            emit w->grid->filterChange();
        }
        // The window has already read its rows and still holds "Birne". Writing a whole row back
        // with the mark would restore that old name, which the last check of this test would show.
        p->exec("UPDATE Artikel SET bezeichnung = 'Geändert' WHERE kürzel = 'BIR'");
        if (aktion.size() == 1) {
            // The row is looked up by its code, because its position depends on the order the grid
            // opens with.
            int r = -1;
            for (int i = 0; i < w->dat->recordCount(); ++i)
                if (w->dat->value(i, QStringLiteral("kürzel")).toString() == zeile)
                    r = i;
            QVERIFY(r >= 0);
            w->grid->setFocus();
            // The key acts on the current row, so that is set first. Afterwards it must be the
            // same row, or a user marking one row after another would lose the place.
            w->grid->setCurrentIndex(w->grid->model()->index(r, 1));
            QTest::keyClick(w->grid, aktion.at(0).toLatin1());
            QCOMPARE(w->grid->currentIndex().row(), r);
        } else {
            // Both buttons ask before they write, and the answer has to be queued before the
            // click. The button is found by its object name, which the data row gives as `aktion`.
            p->env.dialogs().expectMessage(Dialogs::Answer::Yes);
            w->findChild<QPushButton *>(aktion)->click();
        }
        const QStringList codes{"APF", "BIR", "KAR", "ALT"};
        for (int i = 0; i < codes.size(); ++i) {
            // The same -1 for Null as in the data rows. Without it toInt() would turn an empty
            // mark into 0 and hide a change from Null to 0.
            const QVariant v = status(codes[i]);
            QCOMPARE(v.isNull() ? -1 : v.toInt(), nachher[i]);
        }
        QCOMPARE(wert("SELECT bezeichnung FROM Artikel WHERE kürzel = 'BIR'").toString(), QStringLiteral("Geändert"));
    }


    // A list longer than the grid reads at once holds the statement's rows in its order, and a
    // key on a row far down marks that row.
    void langeListe()
    {
        // The names repeat after 700 rows, so i = 1, 701, 1401, 2101 and 2801 are all "Lang 1",
        // and equal names lie across the places where the grid reads on.
        p->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO Artikel "
                "(kürzel, bezeichnung, aktiv, status) SELECT printf('L%04d', i), printf('Lang %d', i % 700), 1, 0 "
                "FROM n");
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        w->tab->setCurrentIndex(1);
        // Runs the window's own statement in one go and takes its result as the expected order, so
        // the test stays valid when the default order changes.
        QSqlQuery q(ReportPlant::plant());
        QVERIFY(q.exec(w->dat->recordSource()));
        QStringList erwartet;
        while (q.next())
            erwartet << q.value(QStringLiteral("kürzel")).toString();
        QVERIFY(erwartet.size() > 3000);
        QAbstractItemModel *m = w->grid->model();
        // The model must report the full number of rows before the lower ones have been looked at.
        QCOMPARE(m->rowCount(), erwartet.size());
        QStringList ist;
        for (int r = 0; r < w->dat->recordCount(); ++r)
            ist << w->dat->value(r, QStringLiteral("kürzel")).toString();
        QCOMPARE(ist, erwartet);
        // Ten rows from the end is far behind what the grid reads first. The row just above is
        // checked as well, so a write that is off by one would be noticed.
        const int r = int(erwartet.size()) - 10;
        w->grid->setFocus();
        w->grid->setCurrentIndex(m->index(r, 1));
        QTest::keyClick(w->grid, '1');
        QCOMPARE(status(erwartet[r]).toInt(), 1);
        QCOMPARE(status(erwartet[r - 1]).toInt(), 0);
    }

    // The take-over replaces every mark by the global selection; No changes nothing.
    void uebernehmen()
    {
        // ALT is inactive and in another group, so it lies outside the global selection taken over
        // below. Its mark must survive a No and be gone after a Yes.
        p->exec("UPDATE Artikel SET status = 1 WHERE kürzel = 'ALT'");
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        waehlen(w->listen[0], {"Obst"});
        // After No the window also stays on the global tab; the change to the second tab belongs
        // to a take-over that was carried out.
        p->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("globale Auswahl"));
        w->cmdUebernehmen->click();
        QCOMPARE(status("ALT"), QVariant(1));
        QCOMPARE(w->tab->currentIndex(), 0);
        p->env.dialogs().expectMessage(Dialogs::Answer::Yes);
        w->cmdUebernehmen->click();
        QCOMPARE(w->tab->currentIndex(), 1);
        // The inner SELECT sorts the codes before group_concat joins them, so the text can be
        // compared as a whole. ALT is missing from it: the take-over clears old marks as well as
        // setting new ones.
        QCOMPARE(wert("SELECT group_concat(kürzel) FROM (SELECT kürzel FROM Artikel WHERE status = 1 ORDER BY "
                      "kürzel)")
                     .toString(),
                 QStringLiteral("APF,BIR"));
        QCOMPARE(wert("SELECT count(*) FROM Artikel WHERE status <> 0 AND status <> 1").toInt(), 0);

        // The marks are the price-list evaluation's single selection.
        w->tab->setCurrentIndex(1);
        // BIR gets no price on purpose. The two rows expected below therefore count marked
        // articles and not prices.
        p->exec("INSERT INTO Preise (artikel, preisliste, preis) SELECT lnummer, 2, 12500 FROM Artikel WHERE kürzel "
                "= 'APF'");
        auto *preise = oeffnen<AusPreise>(QStringLiteral("AusPreise"));
        QVERIFY(preise);
        // The tab in front decides which selection is used. On the second one it is the marks,
        // which the first window has stored in the articles.
        preise->tab->setCurrentIndex(1);
        int zeilen = 0;
        QVERIFY(preise->PreislisteAufbauen(zeilen));
        QCOMPARE(zeilen, 2);
    }

    void etiketten_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::newRow("three each") << 3;
        QTest::newRow("none") << 0;
    }
    // Labels per article through the window's count; labels of an empty selection are refused.
    void etiketten()
    {
        // The count field is hidden while the list kind is chosen. Choosing labels shows it and
        // also changes the template, which the checks before the first print pin down.
        QFETCH(int, anzahl);
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        QVERIFY(w->txtanzahl->isHidden());
        w->opt2->click();
        QVERIFY(!w->txtanzahl->isHidden());
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Allgemein_Artikel"));
        // Letters are no count.
        w->tab->setCurrentIndex(1);
        w->txtanzahl->setValue(anzahl);
        QTest::keyClicks(w->txtanzahl, QStringLiteral("x"));
        QCOMPARE(w->txtanzahl->value(), anzahl);
        // Back to the global selection, so that the groups chosen next are what gets printed. No
        // article of this test has been marked.
        w->tab->setCurrentIndex(0);
        waehlen(w->listen[0], {"Obst"});
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        const QString text = pdf(QStringLiteral("Allgemein_Artikel"));
        // Each label carries the article's name once, so the number of times the name occurs is
        // the number of labels: 3 for "three each" and 0 for "none".
        QCOMPARE(text.count(QStringLiteral("Apfel")), anzahl);
        QCOMPARE(text.count(QStringLiteral("Birne")), anzahl);
        QCOMPARE(text.count(QStringLiteral("Karotte")), 0);

        // The single selection without a mark: the "no rows" message, and Ctrl+P stays at 6.
        w->tab->setCurrentIndex(1);
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(w->druck->modus(), Ausgabemodus::Druckereinrichtung);
        QCOMPARE(p->env.dialogs().pending(), 0);
    }

    // Paper needs a printer: none gives the message, one prints.
    void papier()
    {
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        // Takes the output of the test printers, which write PDF files. It has to live until the
        // file has been read at the end, since its destructor deletes the folder.
        QTemporaryDir ordner;
        // Replaces the printer catalogue by one without printers and without a default, so the
        // print has to end in the message.
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{}, QString(), ordner.path()));
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok);
        w->druck->cboLL_Click(Ausgabemodus::Drucken);
        QCOMPARE(p->env.dialogs().pending(), 0);
        // Now there is one printer, which is also the default. Its output is named after it, hence
        // "Etiketten.pdf" below.
        Report::PrinterCatalog::install(std::make_unique<ReportTest::PdfPrinters>(
            QStringList{"Etiketten"}, QStringLiteral("Etiketten"), ordner.path()));
        w->druck->cboLL_Click(Ausgabemodus::Drucken);
        QFile f(QDir(ordner.path()).filePath(QStringLiteral("Etiketten.pdf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(PdfText::read(f.readAll()).pages.join(u'\n').contains(QStringLiteral("Karotte")));
    }

    void gespeicherteSortierung_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("erste");
        QTest::newRow("by code") << "Kürzel,Bezeichnung"
                                 << "Apfel";
        QTest::newRow("default by name") << ""
                                         << "Altware";
        QTest::newRow("by mark") << "status"
                                 << "Apfel";
        QTest::newRow("no known order") << "bezeichnung; DROP TABLE Artikel"
                                        << "Altware";
    }
    // An order from the registry is taken only when it is one of the grid's own.
    void gespeicherteSortierung()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, erste);
        // These two updates pull the orders apart. APF alone keeps mark 0 and so comes first by
        // mark. ALT, which would come first by code as well as by name, becomes ZZZ and now comes
        // first by name alone.
        p->exec("UPDATE Artikel SET status = 1 WHERE kürzel <> 'APF'");
        p->exec("UPDATE Artikel SET kürzel = 'ZZZ' WHERE kürzel = 'ALT'");
        // Stored before the window opens, because the order is looked up while it does.
        if (!gespeichert.isEmpty())
            SortierungSpeichern(QStringLiteral("Aus_grdArtikel"), gespeichert);
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        QCOMPARE(w->dat->value(0, QStringLiteral("bezeichnung")).toString(), erste);
        // The text with DROP TABLE must not have reached the database. If the table were gone,
        // wert() would give an invalid value, which counts as 0.
        QVERIFY(wert("SELECT count(*) FROM Artikel").toInt() > 0);
        // A header click is stored and found again.
        w->grid_HeadClick(0);
        QCOMPARE(SortierungLaden(QStringLiteral("Aus_grdArtikel"), QString()), QStringLiteral("status"));
        QCOMPARE(w->dat->value(0, QStringLiteral("bezeichnung")).toString(), QStringLiteral("Apfel"));
    }

    // Price lists: A and B at positions 1 and 2, C without prices, D at position 3 (with the
    // template's own list in front). APF has prices in A, B and D, BIR in A with tiers, KAR none.
    QList<qint64> preislisten()
    {
        QList<qint64> l;
        for (const auto &[nr, name] :
             QList<std::pair<int, QString>>{{901, "Liste A"}, {902, "Liste B"}, {903, "Liste C"}, {904, "Liste D"}})
            l << p->insert("INSERT INTO Preislisten (Nummer, Bezeichnung, aktiv) VALUES (?, ?, 1)", {nr, name});
        // Prices are stored as whole numbers with 10000 to the unit: 45000 is printed as 4,50.
        // Given a first tier, the two others follow in steps of 10000, so 80000 leads to 70000 and
        // 60000. Without one, all three tiers are Null and not 0.
        const auto preis = [&](const QString &kuerzel, qint64 liste, qint64 preis, QVariant p1 = {}) {
            p->exec("INSERT INTO Preise (artikel, preisliste, preis, preis1, preis2, preis3) SELECT lnummer, ?, ?, ?, "
                    "?, ? FROM Artikel WHERE kürzel = ?",
                    {liste, preis, p1, p1.isNull() ? QVariant() : p1.toLongLong() - 10000,
                     p1.isNull() ? QVariant() : p1.toLongLong() - 20000, kuerzel});
        };
        preis("APF", l[0], 15000);
        preis("APF", l[1], 25000);
        preis("APF", l[3], 45000);
        preis("BIR", l[0], 90000, 80000);
        // The quantities use the same scale: 100000 is read back from the work table as 10 and
        // 1000000 as 100. BIR alone has them, as it alone has tier prices.
        p->exec("UPDATE Artikel SET menge1 = 100000, menge2 = 500000, Menge3 = 1000000 WHERE kürzel = 'BIR'");
        return l;
    }

    // The table name has no schema on purpose: SQLite looks in the connection's temporary tables
    // before those of the main file, so this reads the private copy. Null is written as "-", which
    // keeps a missing value apart from a stored 0.
    static QString arbeitstabelle()
    {
        QSqlQuery q(ReportPlant::plant());
        q.exec("SELECT Kürzel, KurzbezeichnungE, PreislisteBez1, PreislisteBez2, PreislisteBez3, PreislistePreis, "
               "PreislistePreis1, PreislistePreis2, PreislistePreis3, Menge1, Menge3, KommaPreis FROM AusPreisliste "
               "ORDER BY Lnummer");
        QStringList zeilen;
        while (q.next()) {
            QStringList z;
            for (int i = 0; i < 12; ++i)
                z << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            zeilen << z.join(u'|');
        }
        return zeilen.join(u'\n');
    }

    void preislisteFuellen_data()
    {
        QTest::addColumn<bool>("staffel");
        QTest::addColumn<QList<int>>("listen"); // indices into A..D, key 1 first
        QTest::addColumn<QString>("erwartet");
        // Index 3 comes first, so Liste D takes the first price column and Liste A the second. BIR
        // has no price in D and gets 0 there, while the unused third column stays Null.
        QTest::newRow("list mode, two lists, a missing price is 0")
            << false << QList<int>{3, 0}
            << "APF|Stk|Liste D|Liste A|-|-|45000|15000|-|-|-|2\n"
               "BIR|Stk|Liste D|Liste A|-|-|0|90000|-|-|-|2\n"
               "KAR|Stk|Liste D|Liste A|-|-|0|0|-|-|-|2";
        // With tiers the four price columns hold the base price and its three steps from a single
        // list. APF has a price but no tiers, so its tiers and quantities stay Null. KAR has no
        // price row, and here its price is Null and not 0 as in list mode.
        QTest::newRow("graduated, tiers only with a price row")
            << true << QList<int>{0}
            << "APF|Stk|Liste A|-|-|15000|-|-|-|-|-|2\n"
               "BIR|Stk|Liste A|-|-|90000|80000|70000|60000|10|100|2\n"
               "KAR|Stk|Liste A|-|-|-|-|-|-|-|-|2";
        // Articles are listed even when no price list is chosen; the price columns then stay Null.
        QTest::newRow("no list chosen") << false << QList<int>{}
                                        << "APF|Stk|-|-|-|-|-|-|-|-|-|2\n"
                                           "BIR|Stk|-|-|-|-|-|-|-|-|-|2\n"
                                           "KAR|Stk|-|-|-|-|-|-|-|-|-|2";
    }
    // The work table as the price-list templates read it, private to the connection.
    void preislisteFuellen()
    {
        QFETCH(bool, staffel);
        QFETCH(QList<int>, listen);
        QFETCH(QString, erwartet);
        const QList<qint64> l = preislisten();
        QList<qint64> keys;
        for (int i : listen)
            keys << l[i];
        // Leaves out ALT (0) and the template's articles (-1), so exactly APF, BIR and KAR remain,
        // the three rows counted below.
        const SqlFilter aktive(QStringLiteral("\"Artikel\".\"aktiv\" = 1"));
        int zeilen = 0;
        // A second fill replaces the first.
        QVERIFY(!PreislistenAufbau::aufbauen(p->plant(), aktive, {}, {l[1]}, PreislistenAufbau::Art::Liste, zeilen));
        QVERIFY(!PreislistenAufbau::aufbauen(p->plant(), aktive, QStringLiteral("\"Artikel\".\"kürzel\""), keys,
                                             staffel ? PreislistenAufbau::Art::Staffel : PreislistenAufbau::Art::Liste,
                                             zeilen));
        QCOMPARE(zeilen, 3);
        QCOMPARE(arbeitstabelle(), erwartet);
        // The permanent table of the same name must stay empty; naming the schema is what reaches
        // it past the temporary one.
        QCOMPARE(wert("SELECT count(*) FROM main.AusPreisliste").toInt(), 0);
    }

    void preislisteFehler_data()
    {
        QTest::addColumn<QString>("aenderung");
        // The unit is broken for KAR alone. APF and BIR could still be filled, so a fill that kept
        // the rows it managed would leave a changed table behind.
        QTest::newRow("unit row missing") << "UPDATE Artikel SET Einheit = 9999 WHERE kürzel = 'KAR'";
        // Unit 2 belongs to the articles from init(), and six letters do not fit where "Stk" does.
        QTest::newRow("unit short name too long for its field")
            << "UPDATE Einheiten SET kurzbezeichnung = 'Stücke' WHERE lnummer = 2";
    }
    // A failing fill keeps the rows of the fill before and prints nothing; the window says why.
    void preislisteFehler()
    {
        QFETCH(QString, aenderung);
        const QList<qint64> l = preislisten();
        auto *w = oeffnen<AusPreise>(QStringLiteral("AusPreise"));
        QVERIFY(w);
        int zeilen = 0;
        // A good fill comes first, so that there is something to keep. The change is made after
        // it, and the print below then fills again and fails.
        QVERIFY(w->PreislisteAufbauen(zeilen));
        const QString vorher = arbeitstabelle();
        QVERIFY(!vorher.isEmpty());
        p->exec(aenderung);
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht aufgebaut"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        QCOMPARE(arbeitstabelle(), vorher);
        // No PDF may come out of the rows kept from before, since they would show an outdated
        // state.
        QVERIFY(pdf(QStringLiteral("Allgemein_Preislisten_Liste")).isEmpty());
    }

    // The price-list window: only lists with prices, key 1 the lowest chosen entry, the limits of
    // the two kinds, and Ctrl+P ending at a message stays in the printer set-up.
    void preislistenFenster()
    {
        preislisten();
        auto *w = oeffnen<AusPreise>(QStringLiteral("AusPreise"));
        QVERIFY(w);
        QStringList texte;
        for (int i = 0; i < w->lstPreisliste->count(); ++i)
            texte << w->lstPreisliste->item(i)->text();
        // Liste C is missing because no price belongs to it. The first entry comes from the
        // template and is the one selected when the window opens.
        QCOMPARE(texte, (QStringList{"Standardpreisliste", "Liste A", "Liste B", "Liste D"}));
        QCOMPARE(w->lstPreisliste->selectedTextsLastToFirst(), QStringList{"Standardpreisliste"});

        // The chosen entries are taken from last to first, so Liste D becomes key 1 and its
        // heading comes before that of Liste A. The 4,50 is APF's price in D, stored as 45000.
        waehlen(w->lstPreisliste, {"Liste A", "Liste D"});
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        const QString text = pdf(QStringLiteral("Allgemein_Preislisten_Liste"));
        QVERIFY2(text.contains(QStringLiteral("Apfel")), qPrintable(text));
        QVERIFY(text.indexOf(QStringLiteral("Liste D")) < text.indexOf(QStringLiteral("Liste A")));
        QVERIFY(text.contains(QStringLiteral("4,50")));

        // Four entries, one more than the three price columns of the work table can take.
        waehlen(w->lstPreisliste, texte);
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("höchstens drei"));
        QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(w->druck->modus(), Ausgabemodus::Druckereinrichtung);
        // Graduated prices use the columns for the tiers of one list, so two chosen lists are
        // already refused here.
        w->opt2->click();
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Allgemein_Staffelpreislisten_Liste"));
        waehlen(w->lstPreisliste, {"Liste A", "Liste B"});
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nur eine"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        waehlen(w->lstPreisliste, {"Liste A"});
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        // 9,00 is BIR's base price in Liste A, stored as 90000.
        QVERIFY(pdf(QStringLiteral("Allgemein_Staffelpreislisten_Liste")).contains(QStringLiteral("9,00")));
    }

    void eigeneVorlage_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("sortierung");
        // The two rows end differently: without the table there is nothing to print and the
        // message appears, while an unknown sort column is passed over and the list is still
        // printed.
        QTest::newRow("unknown table") << "Unbekannt"
                                       << "default";
        QTest::newRow("unknown sort column") << "Artikel"
                                             << "Gibtsnicht DESC";
    }
    // A template of the plant's own folder naming what the plant lacks: the print error, or the
    // window's own order; never SQL from the template.
    void eigeneVorlage()
    {
        QFETCH(QString, tabelle);
        QFETCH(QString, sortierung);
        // Written before the window opens, so that the template box can offer it. %1 stands for
        // the table in two places, in the TABLE line and in the column's field; %2 is the sort
        // entry.
        p->write(g().Auswertungspfad, QStringLiteral("Allgemein_Artikel_Liste_eigen.lst"),
                 QStringLiteral("#FERMO-REPORT 1 list\n#TITLE eigen\nSORT=%2\nTABLE %1\n  COL w=40 \"Name\" "
                                "\"{%1.bezeichnung}\"\n")
                     .arg(tabelle, sortierung));
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        // Templates from the plant's own folder are shown with the "*** " in front. Reading the
        // text back proves that the entry exists and was chosen, since a text not in the box would
        // leave another template selected.
        w->cboLLFilter->setCurrentText(QStringLiteral("*** Allgemein_Artikel_Liste_eigen"));
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("*** Allgemein_Artikel_Liste_eigen"));
        const bool unbekannt = tabelle != QLatin1String("Artikel");
        if (unbekannt)
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gedruckt"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = pdf(QStringLiteral("Allgemein_Artikel_Liste_eigen"));
        // For the unknown table no file is exported and the text is empty; for the unknown column
        // the articles are there.
        QCOMPARE(text.contains(QStringLiteral("Apfel")), !unbekannt);
        QVERIFY(wert("SELECT count(*) FROM Artikel").toInt() > 4);
    }

    // With Enter as Tab, Enter walks the global choices to the print; the option buttons of the
    // price-list window lead to its price lists, and those back to the activity choice.
    void enterGehtWeiter()
    {
        // Set before the window is opened, as the tests' windows read the plant's settings from
        // here.
        g().EnterAlsTab = 1;
        preislisten();
        auto *w = oeffnen<AusPreise>(QStringLiteral("AusPreise"));
        QVERIFY(w);
        // Sets the focus, presses Enter and returns the widget that has the focus afterwards, so
        // each check below is one step of the path and does not depend on the step before.
        const auto enter = [](QWidget *von) {
            von->setFocus();
            QTest::keyClick(von, Qt::Key_Return);
            return QApplication::focusWidget();
        };
        QCOMPARE(enter(w->cboFilter), w->listen[0]);
        QCOMPARE(enter(w->listen[0]), w->listen[1]);
        QCOMPARE(enter(w->listen[2]), w->cboLLFilter);
        QCOMPARE(enter(w->cboLLFilter), w->druck->cmdLL);
        QCOMPARE(enter(w->cboSortierung), w->opt1);
        QCOMPARE(enter(w->opt1), w->lstPreisliste);
        // The price lists are now entered from the single-selection tab. The activity choice lies
        // on the first tab, so Enter has to bring that one to the front as well, which the last
        // check confirms.
        w->tab->setCurrentIndex(1);
        QCOMPARE(enter(w->lstPreisliste), w->cboFilter);
        QCOMPARE(w->tab->currentIndex(), 0);
    }

    // A quote in the filter text is a character like any other.
    void filterMitAnfuehrung()
    {
        // Put into the SQL text unchanged, the quote would end the string literal and the
        // statement would fail. The lower-case "o'" must also find the upper-case code.
        artikel("O'R", "Obstler", 1, gruppeObst);
        auto *w = oeffnen<AusArtikel>(QStringLiteral("AusArtikel"));
        QVERIFY(w);
        QTest::keyClicks(w->grid->filterCell(1), QStringLiteral("o'"));
        emit w->grid->filterChange();
        QCOMPARE(w->dat->recordCount(), 1);
        QCOMPARE(w->dat->value(0, QStringLiteral("bezeichnung")).toString(), QStringLiteral("Obstler"));
    }
};

// Supplies main() with an application object, which the windows need, and runs the private slots.
// The moc file is included below because the class with Q_OBJECT is defined in this source and not
// in a header.
QTEST_MAIN(tst_stammauswertungen)
#include "tst_stammauswertungen.moc"
