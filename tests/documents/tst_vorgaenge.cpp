#include "journalfixture.h"
#include "support/listenvergleich.h"
#include "documents/journalliste.h"
#include "documents/journalsummen.h"
#include "platform/currency.h"

#include "common/recordnotice.h"
#include "platform/clock.h"
#include "platform/settingsstore.h"
#include "ui/datefield.h"
#include "ui/windows.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <sqlite3.h>

// Records the files the program asks the desktop to open.
class UrlEmpfaenger : public QObject
{
    Q_OBJECT
public:
    QStringList *ziel = nullptr;
    Q_INVOKABLE void oeffnen(const QUrl &u) { *ziel << u.toLocalFile(); }
};

// The journal window on a real plant: the kind tree by program type and rights, the list of
// each node, the period lists and buttons with what they store, the date range, the load and
// close, keys, the second scale's lamps, and a list that cannot be read.
class tst_vorgaenge : public QObject
{
    Q_OBJECT

    std::unique_ptr<JournalAnlage> anlage;

    // A rights text of 23 codes, "0" but where given.
    static QString rechte(const QList<std::pair<int, char>> &ziffern)
    {
        QString t(23, u'0');
        for (const auto &[code, ziffer] : ziffern)
            t[code] = QChar::fromLatin1(ziffer);
        return t;
    }
    static QStringList baumSchluessel(vorgaenge *w)
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(w->tvvorgaenge); *it; ++it) {
            const QString k = (*it)->data(0, Qt::UserRole).toString();
            out << ((*it)->parent() ? (*it)->parent()->data(0, Qt::UserRole).toString() + u'/' + k : k);
        }
        return out;
    }
    static QString binds(const SqlFilter &f)
    {
        QStringList l;
        for (const QVariant &v : f.binds())
            l << v.toString();
        return l.join(u',');
    }
    static void klick(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    void periodeKlicken(vorgaenge *w, const QString &folge)
    {
        const QHash<QString, QPushButton *> knopf{{"jahr>>", w->cmdjahreweiter},   {"jahr<<", w->cmdjahrezurueck},
                                                  {"jahralle", w->cmdjahrealle},   {"monat>>", w->cmdmonatweiter},
                                                  {"monat<<", w->cmdmonatzurueck}, {"monatalle", w->cmdmonatalle},
                                                  {"tag>>", w->cmdTagWeiter},      {"tag<<", w->cmdTagZurueck},
                                                  {"tagalle", w->cmdTagAlle},      {"heute", w->cmdTagHeute}};
        for (const QString &schritt : folge.split(u',', Qt::SkipEmptyParts)) {
            QVERIFY2(knopf.contains(schritt), qPrintable(schritt));
            klick(knopf.value(schritt));
        }
    }
    QString gespeichert() const
    {
        return QStringLiteral("%1/%2/%3")
            .arg(anlage->wert("SELECT Journaljahr FROM Betrieb2").toInt())
            .arg(anlage->wert("SELECT Journalmonat FROM Betrieb2").toInt())
            .arg(anlage->wert("SELECT JournalTag FROM Betrieb2").toInt());
    }
    static void datumTippen(DateField *f, const QString &ziffern, QWidget *weiter)
    {
        f->setFocus(Qt::MouseFocusReason);
        f->selectAll();
        if (ziffern.isEmpty())
            QTest::keyClick(f, Qt::Key_Delete);
        else
            QTest::keyClicks(f, ziffern);
        weiter->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        anlage = std::make_unique<JournalAnlage>();
        anlage->exec(QStringLiteral("UPDATE Betrieb2 SET Journaljahr = 0, Journalmonat = 0, JournalTag = 0"));
    }
    void cleanup()
    {
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        anlage.reset();
        Clock::reset();
    }

    // A filter cell on a text column compares the column as it is, without jettext, and selects
    // the rows the jettext form selects: Nulls, empty texts, numbers stored as text, blobs,
    // accents and case, wildcards typed.
    void textspalteWieJettext_data()
    {
        QTest::addColumn<QString>("getippt");
        for (const char *t : {"M", "m*", "mü", "Mu", "1", "12,5", "1?", "*a", "%", "_", " Ma ", "x"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void textspalteWieJettext()
    {
        QFETCH(QString, getippt);
        anlage->exec(QStringLiteral("CREATE TABLE probe (lnummer INTEGER PRIMARY KEY, name NONEMPTY TEXT(20) COLLATE DE, "
                                    "wert DOUBLE)"));
        anlage->exec(QStringLiteral("INSERT INTO probe (name, wert) VALUES (NULL, 1), ('Müller', 2), ('mueller', 12.5), "
                                    "(12, 3), (12.5, 4), (x'4d61', 5), ('%x', 6), ('M_a', 7), ('Ma ', 8), ('ma', 9)"));
        const auto klausel = [&](Journalliste::Wertart art) {
            SqlFilter f;
            Column s{QStringLiteral("Name"), QStringLiteral("name")};
            s.filter = Journalliste::Filter::Pattern;
            Journalliste::filterAnhaengen(f, s, getippt, art);
            return f;
        };
        const auto zeilen = [&](Journalliste::Wertart art) {
            const SqlFilter f = klausel(art);
            QSqlQuery q(PlantDb::plantDatabase());
            if (Db::query(q, QStringLiteral("SELECT lnummer FROM probe") + f.whereClause() + QStringLiteral(" ORDER BY 1"),
                          f.binds()))
                return QList<qint64>{-1};
            QList<qint64> k;
            while (q.next())
                k << q.value(0).toLongLong();
            return k;
        };
        QCOMPARE(zeilen(Journalliste::Wertart::Text), zeilen(Journalliste::Wertart::Zahl));
        QVERIFY(!klausel(Journalliste::wertart(QStringLiteral("NONEMPTY TEXT(20)"))).sql().contains(QLatin1String("jettext")));
    }

    // The kind of a declared type, by the engine's rules of affinity.
    void wertart_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("art");
        const int text = int(Journalliste::Wertart::Text), zahl = int(Journalliste::Wertart::Zahl);
        QTest::newRow("text") << "TEXT(255)" << text;
        QTest::newRow("text with a word before") << "NONEMPTY TEXT(8)" << text;
        QTest::newRow("varchar") << "varchar(10)" << text;
        QTest::newRow("amount") << "CURRENCY" << int(Journalliste::Wertart::Waehrung);
        QTest::newRow("integer") << "SMALLINT" << zahl;
        QTest::newRow("INT before TEXT") << "POINTTEXT" << zahl;
        QTest::newRow("double") << "DOUBLE" << zahl;
        QTest::newRow("none") << "" << zahl;
    }
    void wertart()
    {
        QFETCH(QString, typ);
        QFETCH(int, art);
        QCOMPARE(int(Journalliste::wertart(typ)), art);
    }

    void baum_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("rechteText");
        QTest::addColumn<QStringList>("knoten");
        const QStringList biogas{"Intern",
                                 "Intern/Analysen",
                                 "Intern/Arbeitszeit",
                                 "Intern/Befüllungen",
                                 "Intern/Bestände",
                                 "Intern/Erzeugungen",
                                 "Intern/Messwerte",
                                 "Intern/Tankungen",
                                 "Intern/Vertrag",
                                 "Intern/Wartungen",
                                 "Intern/Wiegungen",
                                 "Verkauf",
                                 "Verkauf/Angebote",
                                 "Verkauf/Reservierungen",
                                 "Verkauf/Bestellungen",
                                 "Verkauf/Lieferscheine",
                                 "Verkauf/Rechnungen",
                                 "Zukauf",
                                 "Zukauf/Lieferantenbestellungen",
                                 "Zukauf/Eingangslieferscheine",
                                 "Zukauf/Eingangsrechnungen"};
        QTest::newRow("biogas, empty rights") << 7 << "" << biogas;
        QTest::newRow("contracts only") << 7 << rechte({{20, '1'}}) << QStringList{"Intern", "Intern/Vertrag"};
        QTest::newRow("08 admits two") << 7 << rechte({{8, '2'}})
                                       << QStringList{"Intern", "Intern/Analysen", "Intern/Arbeitszeit"};
        QTest::newRow("3 denies, 4 grants")
            << 7 << rechte({{0, '3'}, {1, '4'}}) << QStringList{"Verkauf", "Verkauf/Reservierungen"};
        QTest::newRow("5 grants") << 7 << rechte({{7, '5'}}) << QStringList{"Zukauf", "Zukauf/Eingangsrechnungen"};
        QTest::newRow("short text") << 7 << "0001" << QStringList{"Verkauf", "Verkauf/Lieferscheine"};
        QTest::newRow("nothing granted") << 7 << rechte({}) << QStringList{};
        QStringList handel{"Verkauf",
                           "Verkauf/Angebote",
                           "Verkauf/Reservierungen",
                           "Verkauf/Bestellungen",
                           "Verkauf/Lieferscheine",
                           "Verkauf/Tageslosungen",
                           "Verkauf/Barrechnungen",
                           "Verkauf/Zielrechnungen",
                           "Zukauf",
                           "Zukauf/Lieferantenbestellungen",
                           "Zukauf/Eingangslieferscheine",
                           "Zukauf/Bar-Eingangsrechnungen",
                           "Zukauf/Ziel-Eingangsrechnungen",
                           "Intern"};
        for (const char *k :
             {"Bestände", "Ernten", "Verarbeitungen", "Umlagerungen", "Um/Abfüllungen", "Befüllungen", "Behandlungen",
              "Schwunde", "Eigenverbräuche", "Repräsentationen", "Kontrollen", "Beobachtungen", "Erzeugungen"})
            handel << QStringLiteral("Intern/") + QString::fromUtf8(k);
        QTest::newRow("merchandise ignores rights") << 3 << rechte({}) << handel;
        QTest::newRow("other program type") << 0 << "" << QStringList{};
    }
    void baum()
    {
        QFETCH(int, typ);
        QFETCH(QString, rechteText);
        QFETCH(QStringList, knoten);
        g().ProgramTypeNr = typ;
        g().Rechte = Rights(rechteText, !rechteText.isEmpty());
        vorgaenge *w = anlage->oeffnen();
        QVERIFY(w);
        QCOMPARE(baumSchluessel(w), knoten);
        // The texts come from the text table.
        if (QTreeWidgetItem *i = w->knotenMitSchluessel(QStringLiteral("Vertrag")))
            QCOMPARE(i->text(0), QStringLiteral("Verträge"));
    }

    void knoten_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("bedingung");
        QTest::addColumn<QString>("werte");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("nummern");
        QTest::addColumn<int>("filterEntries");
        QTest::addColumn<bool>("protokolliert");
        const QString vorgaenge = QStringLiteral("\"Vorgänge\"");
        QTest::newRow("offers") << 7 << "Angebote" << 1 << vorgaenge << "(art = 1) and aktiv = ?"
                                << "1"
                                << "Angebote"
                                << "grdAngebote"
                                << "1,2,4,5" << 3 << false;
        QTest::newRow("credit and cash invoices")
            << 7 << "Rechnungen" << 7 << vorgaenge << "(+art = 7 or +art = 8) and aktiv = ?"
            << "1"
            << "Rechnungen"
            << "grdRechnungen"
            << "10,11" << 3 << false;
        QTest::newRow("incoming invoices")
            << 7 << "Eingangsrechnungen" << 17 << vorgaenge << "(+art = 17 or +art = 18) and aktiv = ?"
            << "1"
            << "Eingangsrechnungen"
            << "grdEingangsRechnung"
            << "20,21" << 3 << false;
        QTest::newRow("stock-taking") << 7 << "Bestände" << 20 << vorgaenge << "art = 20"
                                      << ""
                                      << "Bestände"
                                      << "grdbestand"
                                      << "30,31" << 1 << false;
        QTest::newRow("weighings") << 7 << "Wiegungen" << 44 << "\"Wiegungen\""
                                   << "1 = 1"
                                   << ""
                                   << "Wiegungen"
                                   << "grdWiegungen"
                                   << "1,2,3" << 1 << true;
        QTest::newRow("analyses") << 7 << "Analysen" << 46 << "\"Analysen\""
                                  << "1 = 1 and aktiv = ?"
                                  << "1"
                                  << "Analysen"
                                  << "grdAnalysen"
                                  << "1" << 3 << true;
        QTest::newRow("contracts") << 7 << "Vertrag" << 45 << "\"Vertraege\""
                                   << "1 = 1 and aktiv = ?"
                                   << "1"
                                   << "Verträge"
                                   << "grdVertrag"
                                   << "1" << 3 << true;
        QTest::newRow("group without list") << 7 << "Verkauf" << 9 << vorgaenge << "art = 9"
                                            << ""
                                            << "Vorgänge"
                                            << ""
                                            << "50" << 1 << true;
        QTest::newRow("cash invoices of the merchandise tree")
            << 3 << "Barrechnungen" << 7 << vorgaenge << "art = ? and aktiv = ?"
            << "8,1"
            << "Rechnungen"
            << "grdRechnungen"
            << "11" << 3 << false;
        QTest::newRow("credit invoices of the merchandise tree")
            << 3 << "Ziel-Eingangsrechnungen" << 17 << vorgaenge << "art = ? and aktiv = ?"
            << "17,1"
            << "Eingangsrechnungen"
            << "grdEingangsRechnung"
            << "20" << 3 << false;
        QTest::newRow("shrinkage has its list") << 3 << "Schwunde" << 27 << vorgaenge << "art = 27"
                                                << ""
                                                << "Schwunde"
                                                << "grdschwund"
                                                << "40" << 1 << false;
    }
    void knoten()
    {
        QFETCH(int, typ);
        QFETCH(QString, schluessel);
        QFETCH(QString, grid);
        g().ProgramTypeNr = typ;
        vorgaenge *w = anlage->oeffnen();
        QVERIFY(w);
        JournalAnlage::klicken(w, schluessel);
        QCOMPARE(g().JournalKnoten, schluessel);
        QTEST(g().JournalArt, "art");
        QTEST(g().JournalFilter.sql(), "bedingung");
        QTEST(binds(g().JournalFilter), "werte");
        QFETCH(QString, tabelle);
        QVERIFY2(w->datvorgaenge->recordSource().contains(QStringLiteral("from ") + tabelle + u' '),
                 qPrintable(w->datvorgaenge->recordSource()));
        QTEST(w->windowTitle(), "titel");
        QCOMPARE(JournalAnlage::sichtbaresGrid(w), grid);
        QTEST(JournalAnlage::nummern(w).join(u','), "nummern");
        QTEST(w->cboFilter->count(), "filterEntries");
        QCOMPARE(w->cboFilter->isEnabled(), w->cboFilter->count() == 3);
        QCOMPARE(w->cboFilter->currentIndex(), w->cboFilter->count() == 3 ? 1 : -1);
        // A kind without a list hides the panel and withholds new records.
        QCOMPARE(w->panvorgaenge->isVisibleTo(w), !grid.isEmpty());
        QCOMPARE(w->cmdneu->isEnabled(), !grid.isEmpty());
        QFETCH(bool, protokolliert);
        QCOMPARE(TestEnvironment::activityLog().contains(w->windowTitle()), protokolliert);
        QCOMPARE(w->JournalGridHolen() != nullptr, grid != u"grdschwund" && !grid.isEmpty());
    }

    // The active-state list: all, active, inactive; and a key no node selects keeps the kind.
    void aktivUndUnbekannterSchluessel()
    {
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        QCOMPARE(w->cboFilter->itemText(2), QStringLiteral("inaktive Angebote"));
        w->cboFilter->setCurrentIndex(2);
        emit w->cboFilter->activated(2);
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"3"}));
        w->cboFilter->setCurrentIndex(0);
        emit w->cboFilter->activated(0);
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"1", "2", "3", "4", "5"}));
        // The first record of the list before is current again after the list changed.
        QVERIFY(w->datvorgaenge->moveTo(0));
        w->ArtAusKnoten(QStringLiteral("wiegungen"));
        QCOMPARE(g().JournalArt, 1);
        QCOMPARE(g().JournalKnoten, QStringLiteral("wiegungen"));
        QCOMPARE(w->cboFilter->currentIndex(), 1);
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"1", "2", "4", "5"}));
        // A node switch ends on the first row of the kind's list, even where the list was read
        // with the record first in the list before made current.
        w->ArtAusKnoten(QStringLiteral("Barrechnungen"));
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"11"}));
        w->ArtAusKnoten(QStringLiteral("Rechnungen"));
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"10", "11"}));
        QCOMPARE(w->datvorgaenge->currentRow(), 0);
        // A new query of the same list keeps the first record of the list before current.
        QVERIFY(w->datvorgaenge->moveTo(1));
        w->Anzeige();
        QCOMPARE(w->datvorgaenge->currentRow(), 0);
    }

    // A node switch: the new kind's grid takes in its list once, and no grid takes in rows
    // it does not show.
    void knotenwechselEinmalZurueckgesetzt()
    {
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        FilterGrid *alt = w->JournalGridHolen();
        QVERIFY(alt && alt->isVisible());
        QVERIFY(alt->model()->rowCount() > 0);
        auto *neu = w->findChild<FilterGrid *>(QStringLiteral("grdRechnungen"));
        QVERIFY(neu && !neu->isVisible());
        QList<int> altZeilen, neuZeilen;
        connect(alt->model(), &QAbstractItemModel::modelReset, this, [&] { altZeilen << alt->model()->rowCount(); });
        connect(neu->model(), &QAbstractItemModel::modelReset, this, [&] { neuZeilen << neu->model()->rowCount(); });
        w->ArtAusKnoten(QStringLiteral("Rechnungen"));
        QCOMPARE(w->JournalGridHolen(), neu);
        QVERIFY(neu->isVisible() && !alt->isVisible());
        QCOMPARE(altZeilen, QList<int>({0}));
        // Shown before its list is read, the grid takes in the list before once.
        QVERIFY(neuZeilen.size() <= 2);
        QCOMPARE(neuZeilen.last(), 2);
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"10", "11"}));
        QCOMPARE(neu->currentIndex().row(), 0);
        QCOMPARE(neu->model()->index(1, neu->spalte(QStringLiteral("nummer"))).data().toString(), QStringLiteral("11"));
    }

    void perioden_data()
    {
        QTest::addColumn<QDate>("heute");
        QTest::addColumn<QString>("folge");
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("bedingung");
        QTest::addColumn<QString>("werte");
        QTest::addColumn<QString>("nummern");
        const QString prefix = QStringLiteral("(art = 1) and \"Datum1\" >= ? and \"Datum1\" < ? and aktiv = ?");
        const QString monat =
            QStringLiteral("(art = 1) and CAST(substr(\"Datum1\", 5, 2) AS INTEGER) = ? and aktiv = ?");
        QTest::newRow("year forward from all") << QDate() << "jahr>>"
                                               << "2023" << 0 << 0 << "2023/0/0" << prefix << "2023,2023:,1"
                                               << "1";
        QTest::newRow("year back from all") << QDate() << "jahr<<"
                                            << "2026" << 0 << 0 << "2026/0/0" << prefix << "2026,2026:,1"
                                            << "";
        QTest::newRow("year wraps to the first") << QDate() << "jahr<<,jahr>>"
                                                 << "2023" << 0 << 0 << "2023/0/0" << prefix << "2023,2023:,1"
                                                 << "1";
        QTest::newRow("back from the first year") << QDate() << "jahr>>,jahr<<"
                                                  << "2026" << 0 << 0 << "2026/0/0" << prefix << "2026,2026:,1"
                                                  << "";
        QTest::newRow("January from all months") << QDate() << "monat>>"
                                                 << "(alle)" << 1 << 0 << "0/1/0" << monat << "1,1"
                                                 << "2,4";
        QTest::newRow("December from all months") << QDate() << "monat<<"
                                                  << "(alle)" << 12 << 0 << "0/12/0" << monat << "12,1"
                                                  << "";
        QTest::newRow("day wraps") << QDate() << "tag<<,tag>>"
                                   << "(alle)" << 0 << 1 << "0/0/1"
                                   << "(art = 1) and CAST(substr(\"Datum1\", 7, 2) AS INTEGER) = ? and aktiv = ?"
                                   << "1,1"
                                   << "4";
        QTest::newRow("year and month") << QDate() << "jahr>>,jahr>>,monat>>,monat>>,monat>>"
                                        << "2024" << 3 << 0 << "2024/3/0" << prefix << "202403,202403:,1"
                                        << "5";
        QTest::newRow("day without month") << QDate() << "jahr>>,jahr>>,tag>>,tag>>,tag>>,tag>>,tag>>"
                                           << "2024" << 0 << 5 << "2024/0/5"
                                           << "(art = 1) and \"Datum1\" >= ? and \"Datum1\" < ? and "
                                              "CAST(substr(\"Datum1\", 7, 2) AS INTEGER) = ? and aktiv = ?"
                                           << "2024,2024:,5,1"
                                           << "5";
        QTest::newRow("all keeps what was stored") << QDate() << "jahr>>,jahr>>,jahralle"
                                                   << "(alle)" << 0 << 0 << "2024/0/0"
                                                   << "(art = 1) and aktiv = ?"
                                                   << "1"
                                                   << "1,2,4,5";
        QTest::newRow("today") << QDate(2024, 3, 5) << "heute"
                               << "2024" << 3 << 5 << "2024/3/5" << prefix << "20240305,20240305:,1"
                               << "5";
        QTest::newRow("today outside the years") << QDate(2030, 1, 1) << "heute"
                                                 << "(alle)" << 1 << 1 << "0/1/1"
                                                 << "(art = 1) and CAST(substr(\"Datum1\", 5, 2) AS INTEGER) = ? and "
                                                    "CAST(substr(\"Datum1\", 7, 2) AS INTEGER) = ? and aktiv = ?"
                                                 << "1,1,1"
                                                 << "4";
    }
    void perioden()
    {
        QFETCH(QDate, heute);
        QFETCH(QString, folge);
        if (heute.isValid())
            Clock::set(QDateTime(heute, QTime(10, 0)));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        periodeKlicken(w, folge);
        QTEST(w->cbojahr->currentText(), "jahr");
        QTEST(w->cbomonat->currentIndex(), "monat");
        QTEST(w->cboTag->currentIndex(), "tag");
        QTEST(gespeichert(), "gespeichert");
        QTEST(g().JournalFilter.sql(), "bedingung");
        QTEST(binds(g().JournalFilter), "werte");
        QTEST(JournalAnlage::nummern(w).join(u','), "nummern");
        // The caption names the month and the year chosen.
        if (w->cbomonat->currentIndex() > 0 && w->cbojahr->currentIndex() > 0)
            QVERIFY(w->windowTitle().endsWith(u' ' + g().Monatsnamen[w->cbomonat->currentIndex()] + u' ' +
                                              w->cbojahr->currentText()));
    }

    // A record of the list's kind stored outside the year chosen (a year picked for another kind)
    // comes into the list behind its window: the choosers give up their choice and the list stands
    // on it. One stored inside the year keeps the choice.
    void gespeichertAusserhalbDesJahres()
    {
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        const QStringList alle = JournalAnlage::nummern(w);
        periodeKlicken(w, QStringLiteral("jahr>>,jahr>>"));
        const QString jahr = w->cbojahr->currentText();
        const QStringList imJahr = JournalAnlage::nummern(w);
        QVERIFY(!imJahr.isEmpty() && imJahr.size() < alle.size());
        const auto gespeichert = [this](const QString &nummer) {
            const qint64 key =
                anlage->wert(QStringLiteral("SELECT lnummer FROM \"Vorgänge\" WHERE art = 1 AND nummer = ?"), {nummer})
                    .toLongLong();
            RecordNotice::afterCommit(PlantDb::plantDatabase(), {RecordChange::What::Saved, 1, key, {}});
            QCoreApplication::processEvents();
            return key;
        };
        gespeichert(imJahr.first());
        QCOMPARE(w->cbojahr->currentText(), jahr);
        QString ausserhalb;
        for (const QString &n : alle)
            if (!imJahr.contains(n))
                ausserhalb = n;
        const qint64 key = gespeichert(ausserhalb);
        QCOMPARE(w->cbojahr->currentIndex(), 0);
        QCOMPARE(JournalAnlage::nummern(w), alle);
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("lnummer")).toLongLong(), key);
    }

    // A date range wins over the lists and puts them back to the whole period; a list chosen
    // empties the range; an impossible date is refused and queries nothing.
    void datumsbereich()
    {
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        periodeKlicken(w, QStringLiteral("jahr>>,jahr>>"));
        datumTippen(w->txtDatumVon, QStringLiteral("01032024"), w->cmdneu);
        QCOMPARE(w->txtDatumVon->value(), QStringLiteral("20240301"));
        QCOMPARE(w->cbojahr->currentIndex(), 0);
        QCOMPARE(g().JournalFilter.sql(), QStringLiteral("(art = 1) and \"Datum1\" >= ? and aktiv = ?"));
        QCOMPARE(binds(g().JournalFilter), QStringLiteral("20240301,1"));
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"4", "5"}));
        QCOMPARE(gespeichert(), QStringLiteral("2024/0/0"));
        QCOMPARE(g().JournalJahr, 2024);
        datumTippen(w->txtDatumBis, QStringLiteral("15032024"), w->cmdneu);
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"5"}));
        const SqlFilter vorher = g().JournalFilter;
        // An impossible date is refused in words at the field, and the range stays.
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Das eingegebene Datum ist ungültig"));
        datumTippen(w->txtDatumBis, QStringLiteral("31022024"), w->cmdneu);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->txtDatumBis->value(), QStringLiteral("20240315"));
        QCOMPARE(g().JournalFilter, vorher);
        // The user empties a date: the range is what is left of it.
        datumTippen(w->txtDatumVon, QString(), w->cmdneu);
        QCOMPARE(w->txtDatumVon->value(), QString());
        QCOMPARE(g().JournalFilter.sql(), QStringLiteral("(art = 1) and \"Datum1\" <= ? and aktiv = ?"));
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"1", "2", "5"}));
        klick(w->cmdmonatweiter);
        QCOMPARE(w->txtDatumBis->value(), QString());
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"2", "4"}));
        datumTippen(w->txtDatumVon, QStringLiteral("01012025"), w->cmdneu);
        QCOMPARE(w->cbomonat->currentIndex(), 0);
        periodeKlicken(w, QStringLiteral("jahr>>"));
        QTest::mouseClick(w->panjahr, Qt::LeftButton);
        QCOMPARE(w->cbojahr->currentIndex(), 0);
        QCOMPARE(w->txtDatumVon->value(), QString());
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"1", "2", "4", "5"}));
    }

    void laden_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("eingabeart");
        QTest::addColumn<QString>("rechteText");
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<int>("art");
        QTest::newRow("stored node") << "Wiegungen"
                                     << ""
                                     << ""
                                     << "Wiegungen" << 44;
        QTest::newRow("nothing stored") << ""
                                        << ""
                                        << ""
                                        << "Analysen" << 46;
        QTest::newRow("entry type wins") << "Wiegungen"
                                         << "Rechnungen"
                                         << ""
                                         << "Rechnungen" << 7;
        QTest::newRow("stored node no longer held") << "Wiegungen"
                                                    << "" << rechte({{1, '1'}}) << "Reservierungen" << 2;
    }
    void laden()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, eingabeart);
        QFETCH(QString, rechteText);
        if (!gespeichert.isEmpty())
            SettingsStore::instance().save(QStringLiteral("vorgänge_Settings"), QStringLiteral("ZuletztVorgänge"),
                                           gespeichert);
        g().Eingabeart = eingabeart;
        g().Rechte = Rights(rechteText, !rechteText.isEmpty());
        // A stored period outside the lists is the whole period.
        g().JournalJahr = 1999;
        g().JournalMonat = 3;
        // The activation after the load starts the entry series: a new invoice needs a customer.
        if (!eingabeart.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("kein aktiver Kunde"));
        vorgaenge *w = anlage->oeffnen();
        QTEST(g().JournalKnoten, "knoten");
        QTEST(g().JournalArt, "art");
        QCOMPARE(w->tvvorgaenge->currentItem()->data(0, Qt::UserRole).toString(), g().JournalKnoten);
        QCOMPARE(w->cbojahr->currentIndex(), 0);
        QCOMPARE(w->cbomonat->currentIndex(), 3);
        QCOMPARE(g().JournalAktion, 3);
        QCOMPARE(g().SortierungVorgaenge, QStringLiteral("Nummer,Datum1"));
        QCOMPARE(w->cboLL->count(), 6);
        QCOMPARE(w->cboAendern->itemText(1), QStringLiteral("Stornieren"));
        // Closing stores the node on show.
        w->cmdschliessen->click();
        QCoreApplication::processEvents();
        QVERIFY(!WindowFactory::find(WindowName::Journal));
        QCOMPARE(g().Eingabeart, QString());
        QTEST(SettingsStore::instance().getText(QStringLiteral("vorgänge_Settings"), QStringLiteral("ZuletztVorgänge")),
              "knoten");
    }

    // The arrow keys in the tree choose the kind of the node they move to, as a click does; a
    // click reads the list once, as the same choice by the program does.
    void knotenPerTaste()
    {
        vorgaenge *w = anlage->oeffnen();
        w->ArtAusKnoten(QStringLiteral("Rechnungen"));
        QSignalSpy gelesen(w->datvorgaenge, &DataControl::reposition);
        w->ArtAusKnoten(QStringLiteral("Angebote"));
        const qsizetype einmal = gelesen.size();
        gelesen.clear();
        JournalAnlage::klicken(w, QStringLiteral("Rechnungen"));
        QCOMPARE(gelesen.size(), einmal);
        QCOMPARE(g().JournalKnoten, QStringLiteral("Rechnungen"));

        w->tvvorgaenge->setFocus();
        QTreeWidgetItem *vorher = w->tvvorgaenge->currentItem();
        const int artVorher = g().JournalArt;
        QTest::keyClick(w->tvvorgaenge, Qt::Key_Down);
        QTreeWidgetItem *jetzt = w->tvvorgaenge->currentItem();
        QVERIFY(jetzt && jetzt != vorher);
        QCOMPARE(g().JournalKnoten, jetzt->data(0, Qt::UserRole).toString());
        QVERIFY(g().JournalArt != artVorher);
        QTest::keyClick(w->tvvorgaenge, Qt::Key_Up);
        QCOMPARE(g().JournalKnoten, QStringLiteral("Rechnungen"));
        QCOMPARE(g().JournalArt, artVorher);
        QVERIFY(WindowFactory::find(WindowName::Journal));
    }

    // The row the user stood on stays remembered when the journal is closed: opened again, the
    // journal shows the same kind standing on that row.
    void wiederGeoeffnetAufDerZeile()
    {
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        FilterGrid *grd = w->JournalGridHolen();
        QVERIFY(grd);
        QVERIFY(w->datvorgaenge->recordCount() >= 3);
        grd->setFocus();
        QTest::keyClick(grd, Qt::Key_Down);
        QTest::keyClick(grd, Qt::Key_Down);
        QCoreApplication::processEvents();
        const qint64 zeile = w->datvorgaenge->field(QStringLiteral("lnummer")).toLongLong();
        QVERIFY(zeile != w->datvorgaenge->value(0, QStringLiteral("lnummer")).toLongLong());
        WindowFactory::close(WindowName::Journal);
        QCoreApplication::processEvents();
        QTRY_VERIFY(!WindowFactory::find(WindowName::Journal));
        w = anlage->oeffnen();
        QVERIFY(w);
        QCOMPARE(g().JournalKnoten, QStringLiteral("Angebote"));
        QCOMPARE(w->datvorgaenge->field(QStringLiteral("lnummer")).toLongLong(), zeile);
    }

    void tasten()
    {
        QStringList geoeffnet;
        UrlEmpfaenger empfaenger;
        empfaenger.ziel = &geoeffnet;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &empfaenger, "oeffnen");
        vorgaenge *w = anlage->oeffnen();
        w->tvvorgaenge->setFocus();
        // A missing help page opens nothing; an installed one opens.
        QTest::keyClick(w->tvvorgaenge, Qt::Key_F1);
        QVERIFY(geoeffnet.isEmpty());
        {
            QFile seite(QDir(g().installFolder).filePath(QStringLiteral("vorgänge.HTM")));
            QVERIFY(seite.open(QIODevice::WriteOnly));
        }
        QTest::keyClick(w->tvvorgaenge, Qt::Key_F1);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(geoeffnet.size(), 1);
        QVERIFY(geoeffnet.at(0).endsWith(QStringLiteral("/vorgänge.HTM")));
        // Enter moving on like Tab does not close; otherwise it is the close command.
        g().EnterAlsTab = 1;
        QTest::keyClick(w->cbojahr, Qt::Key_Return);
        QVERIFY(WindowFactory::find(WindowName::Journal));
        g().EnterAlsTab = 0;
        JournalAnlage::klicken(w, QStringLiteral("Bestände"));
        QTest::keyClick(w->tvvorgaenge, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!WindowFactory::find(WindowName::Journal));
        w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Tankungen"));
        QTest::keyClick(w->grdTankungen, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!WindowFactory::find(WindowName::Journal));
        QCOMPARE(
            SettingsStore::instance().getText(QStringLiteral("vorgänge_Settings"), QStringLiteral("ZuletztVorgänge")),
            QStringLiteral("Tankungen"));
    }

    // The activation gives the focus to new where it may be used, and restores the frame.
    void aktivierung()
    {
        vorgaenge *w = anlage->oeffnen();
        auto *rahmen = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(rahmen);
        JournalAnlage::klicken(w, QStringLiteral("Verkauf"));
        rahmen->showMaximized();
        auto *andere = anlage->haupt.findChild<QMdiArea *>()->addSubWindow(new QWidget);
        andere->show();
        anlage->haupt.findChild<QMdiArea *>()->setActiveSubWindow(andere);
        anlage->haupt.findChild<QMdiArea *>()->setActiveSubWindow(rahmen);
        QCoreApplication::processEvents();
        QVERIFY(!rahmen->isMaximized());
        QCOMPARE(QApplication::focusWidget(), w->cmdschliessen);
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        anlage->haupt.findChild<QMdiArea *>()->setActiveSubWindow(andere);
        anlage->haupt.findChild<QMdiArea *>()->setActiveSubWindow(rahmen);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), w->cmdneu);
    }

    // The second scale's display and lamps: the exact bytes, the lamps switched on only for the
    // weighings, a choice made during the wait winning, and everything off when the journal
    // closes.
    void zweiteWaage()
    {
        anlage->exec(QStringLiteral("UPDATE Einstellungen SET TalvikVerwenden = 1, TalvikAmpelverwenden = 1, "
                                    "ComPortTalvik = 2"));
        vorgaenge *w = anlage->oeffnen();
        FakeSerialLine &line = JournalAnlage::talvik(w);
        QCOMPARE(line.port, 3);
        QCOMPARE(line.settings, QStringLiteral("9600,N,8,1"));
        QCOMPARE(line.geschrieben, QByteArray("<OC04><OC02>"));
        auto mitschrift = std::make_shared<QByteArray>();
        line.mitschrift = mitschrift;
        JournalAnlage::klicken(w, QStringLiteral("Wiegungen"));
        QCOMPARE(*mitschrift, QByteArray("<OC04><OS02>"));
        QVERIFY(w->pananzeige->isVisibleTo(w));
        QVERIFY(w->panampelgruen->isVisibleTo(w) && w->panampelrot->isVisibleTo(w));
        QCOMPARE(w->panampelgruen->palette().color(QPalette::Window), QColor(0, 192, 0));
        QVERIFY(w->geraete().timer(JournalDeviceHost::Timer::Timer1)->isActive());
        // The poll: the answer is the display.
        w->geraete().terminal().requestWeight();
        line.antworten("12.340 kg\r");
        QCOMPARE(w->pananzeige->text(), QStringLiteral("12.340 kg"));
        mitschrift->clear();
        QTimer::singleShot(50, this, [w] { JournalAnlage::klicken(w, QStringLiteral("Angebote")); });
        JournalAnlage::klicken(w, QStringLiteral("Wiegungen"));
        QCOMPARE(*mitschrift, QByteArray("<OC04><OC02>"));
        QCOMPARE(g().JournalKnoten, QStringLiteral("Angebote"));
        QVERIFY(!w->panampelgruen->isVisibleTo(w));
        QVERIFY(!w->pananzeige->isVisibleTo(w));
        QVERIFY(!w->geraete().timer(JournalDeviceHost::Timer::Timer1)->isActive());
        mitschrift->clear();
        w->cmdschliessen->click();
        QCoreApplication::processEvents();
        QCOMPARE(*mitschrift, QByteArray("<OC04><OC02>|zu"));
    }

    // The lists of invoices and of incoming invoices step through an index of their own and
    // give the rows and order the kinds' sort gave: rows of equal number and date by kind and
    // key, in every active state, over several chunks.
    void belegpaarWieVorher_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("index");
        QTest::newRow("invoices") << "Rechnungen" << 7 << "Vorgänge.Rechnungen";
        QTest::newRow("incoming invoices") << "Eingangsrechnungen" << 17 << "Vorgänge.Eingangsrechnungen";
    }
    void belegpaarWieVorher()
    {
        QFETCH(QString, knoten);
        QFETCH(int, art);
        QFETCH(QString, index);
        // Numbers repeat (some are Null) within and across both kinds and dates, the second
        // kind's rows come first, the active marks differ within a number; a third kind between.
        anlage->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                                    "INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Kundenname) SELECT "
                                    "CASE i % 4 WHEN 0 THEN ? + 1 WHEN 1 THEN ? WHEN 2 THEN ? + 1 ELSE 4 END, "
                                    "CASE WHEN i % 37 = 0 THEN NULL ELSE (i * 7) % 40 END, '2024010' || (i % 3), "
                                    "(i / 8) % 2, 'Kunde ' || (i % 5) FROM n"),
                     {art, art, art});
        QVERIFY(!Upgrade::ensureSpeedIndexes(PlantDb::plantDatabase()));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, knoten);
        for (int eintrag : {2, 0, 1}) {
            w->cboFilter->setCurrentIndex(eintrag);
            emit w->cboFilter->activated(eintrag);
            DataControl *d = w->datvorgaenge;
            const QString bedingung = Journalliste::art(art).bedingung;
            QVERIFY(d->recordSource().contains(bedingung));
            DataControl vorher;
            vorher.setDatabase(d->database());
            vorher.setRecordSource(QString(d->recordSource()).replace(bedingung, QString(bedingung).remove(u'+')),
                                   d->binds());
            vorher.setChunked(true);
            QVERIFY(vorher.refresh());
            QVERIFY2(vorher.recordCount() > 300, qPrintable(QString::number(vorher.recordCount()) + vorher.recordSource()));
            QCOMPARE(Listenvergleich::schluessel(*d), Listenvergleich::schluessel(vorher));
        }
        const QString plan = Listenvergleich::plan(*w->datvorgaenge);
        QVERIFY2(plan.contains("INDEX " + index), qPrintable(plan));
        QVERIFY2(!plan.contains("TEMP B-TREE"), qPrintable(plan));
    }

    // A kind's list steps through the index of its order, with a name typed into the filter cell
    // too, and gives the rows and order it gave with no such index (a sort of ArtNummer's rows):
    // numbers, dates and names with Nulls and ties, in every active state, over several chunks.
    void artlisteWieVorher_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("name");
        QTest::newRow("delivery notes") << "Lieferscheine" << 4 << "";
        QTest::newRow("delivery notes, a name typed") << "Lieferscheine" << 4 << "kü";
        QTest::newRow("offers, a name typed in capitals") << "Angebote" << 1 << "KUE";
        QTest::newRow("stock vouchers, no active choice") << "Bestände" << 20 << "";
    }
    void artlisteWieVorher()
    {
        QFETCH(QString, knoten);
        QFETCH(int, art);
        QFETCH(QString, name);
        anlage->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                                    "INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Kundenname) SELECT "
                                    "CASE i % 5 WHEN 0 THEN 3 WHEN 1 THEN ? + 1 ELSE ? END, "
                                    "CASE WHEN i % 37 = 0 THEN NULL ELSE (i * 7) % 40 END, "
                                    "CASE WHEN i % 41 = 0 THEN NULL ELSE '2024010' || (i % 3) END, (i / 8) % 2, "
                                    "CASE i % 6 WHEN 0 THEN NULL WHEN 1 THEN 'Küster ' || (i % 4) WHEN 2 THEN 'KUESTER' "
                                    "WHEN 3 THEN 'küß' WHEN 4 THEN 'Kuehn' ELSE 'Kunde ' || (i % 5) END FROM n"),
                     {art, art});
        QVERIFY(!Upgrade::ensureSpeedIndexes(PlantDb::plantDatabase()));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, knoten);
        FilterGrid *grd = w->JournalGridHolen();
        QVERIFY(grd);
        if (!name.isEmpty()) {
            const Journalliste::Grid *grid = Journalliste::grid(grd->objectName());
            int spalte = -1;
            for (int c = 0; c < grid->spalten.size(); ++c)
                if (grid->spalten[c].feld == u"Kundenname")
                    spalte = c;
            QVERIFY(spalte >= 0);
            grd->filterCell(spalte)->setText(name);
        }
        const QList<int> eintraege = w->cboFilter->isEnabled() ? QList<int>{2, 0, 1} : QList<int>{-1};
        for (int eintrag : eintraege) {
            if (eintrag >= 0) {
                w->cboFilter->setCurrentIndex(eintrag);
                emit w->cboFilter->activated(eintrag);
            } else {
                w->grd_FilterChange();
            }
            const DataControl *d = w->datvorgaenge;
            QVERIFY(d->recordSource().contains(QStringLiteral("art = %1").arg(art)));
            QCOMPARE(d->recordSource().contains(QStringLiteral("LIKE")), !name.isEmpty());
            const QList<qint64> jetzt = Listenvergleich::schluessel(*d);
            QVERIFY2(jetzt.size() > (name.isEmpty() ? 300 : 40), qPrintable(QString::number(jetzt.size())));
            const QString plan = Listenvergleich::plan(*d);
            QVERIFY2(plan.contains(QStringLiteral("INDEX Vorgänge.ArtNummerDatum1 ")), qPrintable(plan));
            QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
            QCOMPARE(jetzt, Listenvergleich::schluesselOhne(*d, QStringLiteral("Vorgänge.ArtNummerDatum1")));
        }
    }

    // A year's or a month's list in the order of the numbers steps through the number index
    // inside the period's range of numbers, with no sort of the period's rows, and gives the rows
    // and order of the plain condition: numbers mostly rising with the date, some far out of it,
    // over several chunks. A row of the period without a number keeps the plain condition.
    void periodeInNummernfolge_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("monat");
        QTest::addColumn<bool>("ohneNummer");
        // The kind of each row by its place (i): every fourth an offer, the rest of the list's kinds.
        QTest::addColumn<QString>("arten");
        const QString lieferscheine = QStringLiteral("CASE i % 4 WHEN 0 THEN 1 ELSE 4 END");
        const QString rechnungen = QStringLiteral("CASE i % 4 WHEN 0 THEN 1 WHEN 1 THEN 8 ELSE 7 END");
        QTest::newRow("delivery notes, a year") << "Lieferscheine" << "Vorgänge" << "Datum1" << 0 << false
                                                << lieferscheine;
        QTest::newRow("delivery notes, a month") << "Lieferscheine" << "Vorgänge" << "Datum1" << 3 << false
                                                 << lieferscheine;
        QTest::newRow("invoices and credit notes, a year")
            << "Rechnungen" << "Vorgänge" << "Datum1" << 0 << false << rechnungen;
        QTest::newRow("invoices and credit notes, a month")
            << "Rechnungen" << "Vorgänge" << "Datum1" << 3 << false << rechnungen;
        QTest::newRow("weighings, a year") << "Wiegungen" << "Wiegungen" << "Datum" << 0 << false << QString();
        QTest::newRow("weighings, a month") << "Wiegungen" << "Wiegungen" << "Datum" << 3 << false << QString();
        QTest::newRow("weighings, one without a number")
            << "Wiegungen" << "Wiegungen" << "Datum" << 0 << true << QString();
    }
    void periodeInNummernfolge()
    {
        QFETCH(QString, knoten);
        QFETCH(QString, tabelle);
        QFETCH(QString, datum);
        QFETCH(int, monat);
        QFETCH(bool, ohneNummer);
        QFETCH(QString, arten);
        const QString t = Db::quotedName(tabelle);
        // 2023 to 2025, 1,200 rows a year, every 50th with a number above all others; in the
        // documents every fourth row of another kind.
        const QString art = arten.isEmpty() ? QString() : QStringLiteral("Art, ");
        const QString artWert = arten.isEmpty() ? QString() : arten + QStringLiteral(", ");
        anlage->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3600) "
                                    "INSERT INTO %1 (%2nummer, %3, Aktiv) SELECT %4"
                                    "CASE WHEN i % 50 = 0 THEN 10000 + i ELSE 100 + i END, "
                                    "(2023 + (i - 1) / 1200) || substr('0' || (1 + ((i - 1) % 1200) / 100), -2) || "
                                    "substr('0' || (1 + i % 28), -2), 1 "
                                    "FROM n")
                         .arg(t, art, datum, artWert));
        if (ohneNummer)
            anlage->exec(QStringLiteral("UPDATE %1 SET nummer = NULL WHERE nummer = 1501").arg(t));
        QVERIFY(!Upgrade::ensureSpeedIndexes(PlantDb::plantDatabase()));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, knoten);
        const auto waehlen = [](QComboBox *liste, int wert) {
            const int i = liste->findData(wert);
            QVERIFY2(i > 0, qPrintable(QString::number(wert)));
            liste->setCurrentIndex(i);
            emit liste->activated(i);
        };
        waehlen(w->cbojahr, 2024);
        if (monat > 0)
            waehlen(w->cbomonat, monat);
        const DataControl *d = w->datvorgaenge;
        const QString sql = d->recordSource();
        QCOMPARE(sql.contains(QRegularExpression(QStringLiteral(R"(min\(\+?nummer\))"))), !ohneNummer);
        const QString plan = Listenvergleich::plan(*d);
        if (!ohneNummer)
            QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan + u' ' + sql));
        // A period of kinds finds its smallest and largest number among the period's rows by kind
        // and date, not by walking the kind's numbers through the other years.
        if (!arten.isEmpty())
            QVERIFY2(plan.count(QRegularExpression(QStringLiteral(R"(\.ArtDatum1(Kundenname)? \(Art=\? AND Datum1>)"))) == 2,
                     qPrintable(plan + u' ' + sql));
        DataControl schlicht;
        schlicht.setDatabase(d->database());
        schlicht.setRecordSource(QStringLiteral("select * from %1").arg(t) + g().JournalFilter.whereClause() +
                                     sql.mid(sql.lastIndexOf(QStringLiteral(" order by "))),
                                 g().JournalFilter.binds());
        schlicht.setChunked(true);
        QVERIFY(schlicht.refresh());
        QVERIFY2(schlicht.recordCount() > (monat > 0 ? 60 : 800), qPrintable(QString::number(schlicht.recordCount())));
        QCOMPARE(Listenvergleich::schluessel(*d), Listenvergleich::schluessel(schlicht));
    }

    // The sum row is the aggregate of the rows of the condition on show; it and the list follow
    // a write, of this workstation or another, at the next activation, node choice and header click.
    void summenzeileFolgtDerListe()
    {
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        FilterGrid *grd = w->JournalGridHolen();
        QVERIFY(grd);
        const Journalliste::Grid *grid = Journalliste::grid(grd->objectName());
        int spalte = -1;
        for (int c = 0; c < grid->spalten.size(); ++c)
            if (grid->spalten[c].feld == u"Nettosumme")
                spalte = c;
        QVERIFY(spalte >= 0);
        const auto erwartet = [] {
            JournalSummen::Texte t;
            if (const DbError e =
                    JournalSummen::berechnen(PlantDb::plantDatabase(), g().JournalArt, g().JournalFilter, &t))
                qFatal("%s", qPrintable(e.text));
            return t.value(QStringLiteral("Nettosumme"));
        };
        const auto setzen = [&](const char *betrag) {
            anlage->exec(QStringLiteral("UPDATE \"Vorgänge\" SET Nettosumme = ? WHERE Art = 1 AND nummer = 2"),
                         {Currency::parse(QString::fromLatin1(betrag))->toSql()});
        };
        setzen("100");
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        // The values fill in once the aggregate is in; the label stands at once.
        QCOMPARE(grd->footerText(0), QStringLiteral("Summe:\nMittelwert:"));
        QTRY_COMPARE(grd->footerText(spalte), erwartet());
        QVERIFY(grd->footerText(spalte).startsWith(QStringLiteral("100,00")));

        setzen("1234,5");
        w->Form_Activate();
        QTRY_COMPARE(grd->footerText(spalte), erwartet());
        QVERIFY(grd->footerText(spalte).startsWith(QStringLiteral("1.234,50")));

        setzen("7");
        JournalAnlage::klicken(w, QStringLiteral("Lieferscheine"));
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        QTRY_COMPARE(grd->footerText(spalte), erwartet());
        QVERIFY(grd->footerText(spalte).startsWith(QStringLiteral("7,00")));

        // A header click reads the list again, the sums with it.
        setzen("8");
        w->grd_HeadClick(grd, spalte);
        QTRY_COMPARE(grd->footerText(spalte), erwartet());
        QVERIFY(grd->footerText(spalte).startsWith(QStringLiteral("8,00")));

        // A record another workstation adds shows at the next activation.
        const QStringList vorherNummern = JournalAnlage::nummern(w);
        {
            QVERIFY(!Db::openExisting(Db::filePathOf(PlantDb::ConnectionName), QStringLiteral("andere")));
            QVERIFY(!Db::exec(Db::connection(QStringLiteral("andere")),
                              QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Nettosumme) "
                                             "SELECT Art, 99, Datum1, 1, 10000 FROM \"Vorgänge\" WHERE Art = 1 AND nummer = 2")));
            Db::close(QStringLiteral("andere"));
        }
        w->Form_Activate();
        QCOMPARE(JournalAnlage::nummern(w).size(), vorherNummern.size() + 1);
        QVERIFY(JournalAnlage::nummern(w).contains(QStringLiteral("99")));
        QTRY_COMPARE(grd->footerText(spalte), erwartet());
        QVERIFY(grd->footerText(spalte).startsWith(QStringLiteral("9,00")));
    }

    // A record saved, back in the journal: rows changed in place are read again where they stand
    // and the list stays; any other change reads the list again. Either way the rows and the sum
    // row are what a fresh read gives.
    void gespeicherteZeile_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("andere"); // written through another connection
        QTest::addColumn<bool>("anOrt");  // the list stays (no reset of the grid's model)
        QTest::addColumn<QStringList>("nummern");
        QTest::addColumn<int>("jahr"); // the journal's year, 0 for all years
        const QString v = QStringLiteral("UPDATE \"Vorgänge\" SET ");
        QTest::newRow("a row on show, a year")
            << v + "Info = 'neu', Nettosumme = 2500000 WHERE Art = 1 AND nummer = 2" << false << true
            << QStringList{"2", "5"} << 2024;
        QTest::newRow("a column of the order, a year")
            << v + "Info = 'neu', nummer = 6 WHERE Art = 1 AND nummer = 2" << false << false
            << QStringList{"5", "6"} << 2024;
        QTest::newRow("a row leaves the year")
            << v + "Info = 'neu', Datum1 = '20230105' WHERE Art = 1 AND nummer = 2" << false << false
            << QStringList{"5"} << 2024;
        QTest::newRow("a row on show") << v + "Info = 'neu', Nettosumme = 2500000 WHERE Art = 1 AND nummer = 2"
                                       << false << true << QStringList{"1", "2", "4", "5"} << 0;
        QTest::newRow("rows of another kind")
            << v + "Info = 'neu', Nettosumme = 10 WHERE Art = 7" << false << true << QStringList{"1", "2", "4", "5"} << 0;
        QTest::newRow("a column of the order, place kept")
            << v + "Info = 'neu', Datum1 = '20240116' WHERE Art = 1 AND nummer = 2" << false << false
            << QStringList{"1", "2", "4", "5"} << 0;
        QTest::newRow("a column of the order, place moved")
            << v + "Info = 'neu', nummer = 6 WHERE Art = 1 AND nummer = 2" << false << false
            << QStringList{"1", "4", "5", "6"} << 0;
        QTest::newRow("a row leaves the list")
            << v + "Info = 'neu', Aktiv = 0 WHERE Art = 1 AND nummer = 2" << false << false
            << QStringList{"1", "4", "5"} << 0;
        QTest::newRow("a row joins the list")
            << v + "Info = 'neu', Aktiv = 1 WHERE Art = 1 AND nummer = 3" << false << false
            << QStringList{"1", "2", "3", "4", "5"} << 0;
        QTest::newRow("a row added") << QStringLiteral("INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Info) "
                                                       "VALUES (1, 7, '20240101', 1, 'neu')")
                                     << false << false << QStringList{"1", "2", "4", "5", "7"} << 0;
        QTest::newRow("another workstation")
            << v + "Info = 'neu', Nettosumme = 2500000 WHERE Art = 1 AND nummer = 2" << true << false
            << QStringList{"1", "2", "4", "5"} << 0;
    }
    void gespeicherteZeile()
    {
        QFETCH(QString, sql);
        QFETCH(bool, andere);
        QFETCH(bool, anOrt);
        QFETCH(QStringList, nummern);
        QFETCH(int, jahr);
        anlage->exec(QStringLiteral("UPDATE \"Vorgänge\" SET Nettosumme = 10000 * nummer"));
        g().JournalJahr = jahr;
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        FilterGrid *grd = w->JournalGridHolen();
        QVERIFY(grd);
        const int spalte = grd->spalte(QStringLiteral("Nettosumme"));
        QVERIFY(spalte >= 0);
        QCOMPARE(JournalAnlage::nummern(w), jahr > 0 ? QStringList({"2", "5"}) : QStringList({"1", "2", "4", "5"}));
        // A year's list reads through the year's range of numbers; a changed row is read by its
        // key without it.
        QCOMPARE(w->datvorgaenge->recordSource().contains(QStringLiteral("min(+nummer)")), jahr > 0);
        QTRY_VERIFY(grd->footerText(spalte).startsWith(jahr > 0 ? QStringLiteral("7,00\n") : QStringLiteral("12,00\n")));
        if (andere) {
            QVERIFY(!Db::openExisting(Db::filePathOf(PlantDb::ConnectionName), QStringLiteral("andere")));
            QVERIFY(!Db::exec(Db::connection(QStringLiteral("andere")), sql));
            Db::close(QStringLiteral("andere"));
        } else {
            anlage->exec(sql);
        }
        QSignalSpy zurueckgesetzt(w->datvorgaenge, &QAbstractItemModel::modelReset);
        // The journal stands on the record numbered 2, wherever it is now.
        w->standOnRecord(anlage->wert(QStringLiteral("SELECT lnummer FROM \"Vorgänge\" WHERE Art = 1 AND nummer = 2"))
                             .toLongLong());
        QCOMPARE(zurueckgesetzt.isEmpty(), anOrt);
        QCOMPARE(JournalAnlage::nummern(w), nummern);
        // Every row as the table holds it now.
        for (int r = 0; r < w->datvorgaenge->recordCount(); ++r)
            QCOMPARE(w->datvorgaenge->value(r, QStringLiteral("Info")).toString(),
                     anlage->wert(QStringLiteral("SELECT Info FROM \"Vorgänge\" WHERE lnummer = ?"),
                                  {w->datvorgaenge->value(r, QStringLiteral("lnummer"))})
                         .toString());
        JournalSummen::Texte t;
        QVERIFY(!JournalSummen::berechnen(PlantDb::plantDatabase(), g().JournalArt, g().JournalFilter, &t));
        QTRY_COMPARE(grd->footerText(spalte), t.value(QStringLiteral("Nettosumme")));
        // The saved record is current where it is on show.
        if (nummern.contains(QStringLiteral("2")))
            QCOMPARE(w->datvorgaenge->field(QStringLiteral("nummer")).toInt(), 2);
    }

    // A list reads the columns its grid shows, sorts and hands on, not every column of its table,
    // and gives the rows and order of the list of every column; a header click keeps the record
    // that stood first current and at the top of the view, as the list read whole and searched for
    // it has it, with the rows around it those of the whole list, also when sorted back and again.
    // The list's count comes with the rows before the record, counted beside the window: the
    // window's connection does not count the list again as those rows come in above the rows in
    // view. A step that needs another column of the current record reads it by the record's key.
    void listenspaltenWieGanz_data()
    {
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QString>("feld");
        // The activity filter's entry: all records, the active ones, the inactive ones.
        QTest::addColumn<int>("filter");
        QTest::newRow("delivery notes by name") << "Lieferscheine" << "Kundenname" << 0;
        QTest::newRow("delivery notes by name, active") << "Lieferscheine" << "Kundenname" << 1;
        QTest::newRow("delivery notes by date") << "Lieferscheine" << "Datum1" << 0;
        QTest::newRow("delivery notes by date, inactive") << "Lieferscheine" << "Datum1" << 2;
        QTest::newRow("delivery notes by gross sum") << "Lieferscheine" << "Bruttosumme" << 0;
        QTest::newRow("invoices by name") << "Rechnungen" << "Kundenname" << 0;
        QTest::newRow("invoices by name, active") << "Rechnungen" << "Kundenname" << 1;
        QTest::newRow("stock vouchers by note") << "Bestände" << "Info" << 0;
        QTest::newRow("stock vouchers by quantity") << "Bestände" << "Mengensumme" << 0;
        QTest::newRow("weighings by article") << "Wiegungen" << "Artikelbezeichnung" << 0;
        QTest::newRow("weighings by weight") << "Wiegungen" << "Gesamtgewicht" << 0;
    }
    void listenspaltenWieGanz()
    {
        QFETCH(QString, knoten);
        QFETCH(QString, feld);
        QFETCH(int, filter);
        // Names, sums and notes repeat and are Null here and there; numbers are unique per kind.
        // Each kind's list holds more than four blocks of rows also under the activity filter:
        // a header click reads it from the record's place.
        anlage->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2400) "
            "INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Kundenname, Bruttosumme, Info, Mengensumme) "
            "SELECT CASE i % 4 WHEN 0 THEN 4 WHEN 1 THEN 7 WHEN 2 THEN 8 ELSE 20 END, 1000 + i, "
            "'2024' || printf('%02d', 1 + i % 12) || printf('%02d', 1 + i % 28), (i / 7) % 2, "
            "CASE WHEN i % 13 = 0 THEN NULL ELSE 'Kunde ' || (i % 97) END, (i % 1201) * 10000, "
            "CASE WHEN i % 9 = 0 THEN NULL ELSE 'Info ' || (i % 53) END, (i % 17) * 10000 FROM n"));
        anlage->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
            "INSERT INTO Wiegungen (nummer, Datum, Zeit, Aktiv, Artikelbezeichnung, Gesamtgewicht) "
            "SELECT 100 + i, '2024' || printf('%02d', 1 + i % 12) || '10', '080000', 1, "
            "CASE WHEN i % 11 = 0 THEN NULL ELSE 'Mais ' || (i % 41) END, (i % 61) * 100 FROM n"));
        QVERIFY(!Upgrade::ensureSpeedIndexes(PlantDb::plantDatabase()));
        g().JournalJahr = 0;
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, knoten);
        if (filter > 0) {
            QVERIFY(w->cboFilter->count() > filter);
            w->cboFilter->setCurrentIndex(filter);
            w->cboFilter_Click();
        }
        FilterGrid *grd = w->JournalGridHolen();
        QVERIFY(grd);
        DataControl *d = w->datvorgaenge;
        const auto ganz = [&] {
            // The same statement with every column of the table.
            QString sql = d->recordSource();
            const qsizetype von = sql.indexOf(QStringLiteral(" from "), 0, Qt::CaseInsensitive);
            sql = QStringLiteral("select *") + sql.mid(von);
            DataControl alle;
            alle.setDatabase(d->database());
            alle.setRecordSource(sql, d->binds());
            return alle.refresh() ? Listenvergleich::schluessel(alle) : QList<qint64>{};
        };
        QVERIFY2(!d->recordSource().startsWith(QStringLiteral("select *")), qPrintable(d->recordSource()));
        QVERIFY(d->columnCount() < 40);
        QVERIFY2(d->recordCount() > 80, qPrintable(QString::number(d->recordCount())));
        QCOMPARE(Listenvergleich::schluessel(*d), ganz());
        const bool inVorgaengen = Journalliste::art(g().JournalArt).inVorgaengen();
        // A header click: the record that stood first (mostly far down in the new order) becomes
        // current and stands at the top of the view, unless the view shows the end of the list;
        // the rows around it are those of the whole list. A long list is not counted for it.
        QList<qint64> soll;
        int stelle = -1;
        const auto sortieren = [&](const QString &spaltenfeld) {
            const qint64 oben = d->value(0, QStringLiteral("lnummer")).toLongLong();
            w->grd_HeadClick(grd, JournalAnlage::spalte(grd, spaltenfeld));
            const bool gezaehlt = !d->canFetchMore({});
            sqlite3 *handle = Db::rawHandle(d->database());
            int zaehlungen = 0;
            sqlite3_trace_v2(
                handle, SQLITE_TRACE_STMT,
                [](unsigned, void *z, void *, void *text) {
                    if (QString::fromUtf8(static_cast<const char *>(text)).startsWith(QLatin1String("SELECT count(*)")))
                        ++*static_cast<int *>(z);
                    return 0;
                },
                &zaehlungen);
            const auto aus = qScopeGuard([handle] { sqlite3_trace_v2(handle, 0, nullptr, nullptr); });
            const int sichtbar = grd->viewport()->height() / grd->verticalHeader()->defaultSectionSize();
            // At once the record is current at the top of the view, among the rows around it;
            // its place in the whole list (the rows before it) comes once they are counted.
            if (inVorgaengen) {
                QCOMPARE(d->field(QStringLiteral("lnummer")).toLongLong(), oben);
                QCOMPARE(grd->rowAt(0), std::max(0, std::min(d->currentRow(), grd->model()->rowCount() - sichtbar)));
            }
            QCoreApplication::processEvents();
            QVERIFY(d->recordSource().contains(
                QStringLiteral("order by ") +
                Journalliste::grid(grd->objectName())->spalten[grd->spalte(spaltenfeld)].sortierung));
            soll = ganz();
            // The kinds of table Vorgänge keep the record that stood first; the others start at the top.
            stelle = inVorgaengen ? int(soll.indexOf(oben)) : 0;
            QVERIFY(stelle >= 0);
            QTRY_COMPARE(d->currentRow(), stelle);
            QTRY_VERIFY(!d->placePending());
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
            QCOMPARE(zaehlungen, 0);
            QCOMPARE(d->field(QStringLiteral("lnummer")).toLongLong(), soll[stelle]);
            QCOMPARE(grd->currentIndex().row(), stelle);
            QVERIFY(grd->selectionModel()->isRowSelected(stelle, {}));
            QCOMPARE(grd->rowAt(0), std::max(0, std::min(stelle, int(soll.size()) - sichtbar)));
            // A list of more than four blocks of rows is read from the record's place on.
            if (stelle + 2 * DataControl::FirstRows < soll.size() && soll.size() > 256)
                QVERIFY(!gezaehlt);
            for (int r = std::max(0, stelle - 30); r < std::min(int(soll.size()), stelle + 30); ++r)
                QCOMPARE(d->value(r, QStringLiteral("lnummer")).toLongLong(), soll[r]);
        };
        sortieren(feld);
        // Sorted back by number and again: the list's first row of each order is kept, wherever
        // the view stood.
        for (const QString &weiter : {QStringLiteral("Nummer"), feld})
            if (inVorgaengen && !QTest::currentTestFailed())
                sortieren(weiter);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Listenvergleich::schluessel(*d), soll);
        // A column the list does not read, of the current record, as the table holds it.
        const QString anders = QStringLiteral("DatumAnlage");
        QVERIFY(d->fieldIndex(anders) < 0);
        QVERIFY(d->hasField(anders));
        anlage->exec(QStringLiteral("UPDATE %1 SET %2 = 'gelesen' WHERE lnummer = ?")
                         .arg(Db::quotedName(Journalliste::art(g().JournalArt).tabelle), anders),
                     {soll[stelle]});
        QCOMPARE(d->field(anders).toString(), QStringLiteral("gelesen"));
    }

    // A kind's long list: a header click and a character in a filter cell show its first rows
    // without counting it; the commands stay usable, a saved record is read again in place,
    // Ctrl+End reaches the true last record and Ctrl+A selects every record for the commands.
    void langeListeZaehltSpaeter()
    {
        anlage->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                    "INSERT INTO \"Vorgänge\" (Art, nummer, Datum1, Aktiv, Kundenname) "
                                    "SELECT 4, 1000 + i, '20240105', 1, 'Meier ' || i FROM n"));
        QVERIFY(!Upgrade::ensureSpeedIndexes(PlantDb::plantDatabase()));
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Lieferscheine"));
        FilterGrid *grd = w->JournalGridHolen();
        QVERIFY(grd);
        DataControl *d = w->datvorgaenge;
        const int name = JournalAnlage::spalte(grd, QStringLiteral("Kundenname"));
        w->grd_HeadClick(grd, name);
        QVERIFY(d->canFetchMore({}));
        QCOMPARE(grd->model()->rowCount(), 64);
        QVERIFY(w->cmdaendern->isEnabled());
        grd->filterCell(name)->setText(QStringLiteral("meier"));
        w->grd_FilterChange();
        QVERIFY(d->recordSource().contains(QStringLiteral("LIKE")));
        QVERIFY(d->canFetchMore({}));
        QVERIFY(w->cmdaendern->isEnabled());

        const qint64 erster = d->value(0, QStringLiteral("lnummer")).toLongLong();
        anlage->exec(QStringLiteral("UPDATE \"Vorgänge\" SET Info = 'neu' WHERE lnummer = ?"), {erster});
        QSignalSpy zurueckgesetzt(d, &QAbstractItemModel::modelReset);
        w->standOnRecord(erster);
        QVERIFY(zurueckgesetzt.isEmpty());
        QVERIFY(d->canFetchMore({}));
        QCOMPARE(d->value(0, QStringLiteral("Info")).toString(), QStringLiteral("neu"));

        const QString sql = d->recordSource();
        const QVariantList binds = g().JournalFilter.binds();
        const int gesamt = anlage->wert(QStringLiteral("SELECT count(*) FROM (%1)").arg(sql), binds).toInt();
        QVERIFY(gesamt >= 300);
        grd->setFocus();
        QTest::keyClick(grd, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(grd->currentIndex().row(), gesamt - 1);
        QCOMPARE(d->currentRow(), gesamt - 1);
        // The view shows the last rows, not the first ones any more.
        QVERIFY(grd->viewport()->rect().contains(grd->visualRect(grd->currentIndex()).center()));
        QCOMPARE(d->field(QStringLiteral("lnummer")),
                 anlage->wert(QStringLiteral("SELECT lnummer FROM (%1) LIMIT 1 OFFSET ?").arg(sql),
                              binds + QVariantList{gesamt - 1}));
        QTest::keyClick(grd, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->auswahlListe(true).size(), gesamt);
    }

    // A note longer than its column is shown whole where the list has room beside its columns;
    // one longer than the room takes the room and no more, so the list does not scroll sideways.
    void namenGanz_data()
    {
        QTest::addColumn<int>("laenge");
        QTest::addColumn<bool>("ganz");
        QTest::newRow("room beside the columns") << 1 << true;
        QTest::newRow("longer than the room") << 5 << false;
    }
    void namenGanz()
    {
        QFETCH(int, laenge);
        QFETCH(bool, ganz);
        const QString lang = QStringLiteral("Landwirtschaftsbetrieb Müller-Lüdenscheidt ").repeated(laenge).trimmed();
        anlage->exec(QStringLiteral("UPDATE \"Vorgänge\" SET Info = ? WHERE Art = 20 AND nummer = 30"), {lang});
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Bestände"));
        QTest::qWait(20);
        FilterGrid *grd = w->JournalGridHolen();
        QVERIFY(grd);
        const int name = JournalAnlage::spalte(grd, QStringLiteral("Info"));
        QVERIFY(grd->columnWidth(name) > 75);
        QCOMPARE(grd->columnWidth(name) >= grd->fontMetrics().horizontalAdvance(lang), ganz);
        QVERIFY(grd->horizontalHeader()->length() <= grd->viewport()->width());
    }

    // A list that cannot be read: one message, no rows of another condition on show, and the
    // journal goes on working.
    void listeNichtLesbar()
    {
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        anlage->exec(QStringLiteral("DROP TABLE MesswerteStunde"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                            QStringLiteral("Die Liste konnte nicht angezeigt werden."));
        JournalAnlage::klicken(w, QStringLiteral("Messwerte"));
        QCOMPARE(anlage->env.dialogs().shown().size(), 1);
        QCOMPARE(w->datvorgaenge->recordCount(), 0);
        QVERIFY(g().JournalFilter.matchesNothing());
        JournalAnlage::klicken(w, QStringLiteral("Angebote"));
        QCOMPARE(JournalAnlage::nummern(w), QStringList({"1", "2", "4", "5"}));
    }
};

QTEST_MAIN(tst_vorgaenge)
#include "tst_vorgaenge.moc"
