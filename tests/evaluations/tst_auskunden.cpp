// The address evaluation on a plant made from the template database: the global selection by
// role, activity, e-mail and region read back from exported lists, the name column narrowing by
// the surname, form letters and address labels with their variables, and the e-mail addresses on
// the clipboard.
#include "auswertungsbuehne.h"

#include "common/datacontrol.h"
#include "evaluations/auskunden.h"
#include "evaluations/stammauswahl.h"
#include "report/reporttest.h"
#include "reports/reporthost.h"
#include "ui/filtergrid.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

const QStringList Alle{"KAKT", "KINA", "LAKT", "IINA", "EAKT", "MINA", "NAKT"};

QStringList eintraege(const FilterList *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

} // namespace

class tst_auskunden : public QObject, public Auswertungsbuehne
{
    Q_OBJECT

    void adresse(const QString &kuerzel, const QString &name, int aktiv, const char *rolle, const QVariant &email,
                 const QVariant &staat, const QString &plz)
    {
        const qint64 id = p->insert(
            QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv, status, EMail, Staat, Plz, Ort) "
                           "VALUES (?, ?, ?, ?, 0, ?, ?, ?, 'Ort')"),
            {kuerzel, name, QStringLiteral("Zeile ") + kuerzel, aktiv, email, staat, plz});
        if (rolle)
            p->exec(QStringLiteral("UPDATE Kunden SET %1 = 1 WHERE lnummer = ?").arg(QLatin1String(rolle)), {id});
    }

    AusKunden *oeffnen() { return Auswertungsbuehne::oeffnen<AusKunden>(QStringLiteral("AusKunden")); }

    // The codes of the fixture's addresses a text holds, in the order it holds them.
    static QStringList gedruckt(const QString &text)
    {
        QList<std::pair<qsizetype, QString>> at;
        for (const QString &k : Alle)
            if (const qsizetype i = text.indexOf(k); i >= 0)
                at.append({i, k});
        std::sort(at.begin(), at.end());
        QStringList out;
        for (const auto &e : at)
            out << e.second;
        return out;
    }

private slots:
    void init()
    {
        aufbauen();

        // The template's addresses stand aside as built-in rows, so only these are printed.
        p->exec("UPDATE Kunden SET aktiv = -1");
        const qint64 at = p->insert("INSERT INTO Staaten (bezeichnung, aktiv) VALUES ('Österreich', 1)");
        const qint64 de = p->insert("INSERT INTO Staaten (bezeichnung, aktiv) VALUES ('Deutschland', 1)");
        p->insert("INSERT INTO Staaten (bezeichnung, aktiv) VALUES ('Unbenutzt', 1)");
        adresse("KAKT", "Berger", 1, "Zuordnungkunde", " k1@hof.at ", at, "1010");
        adresse("KINA", "Kainz", 0, "Zuordnungkunde", "", de, "8010");
        adresse("LAKT", "Lang", 1, "ZuordnungLieferant", QVariant(), at, "O'1");
        adresse("IINA", "Illich", 0, "Zuordnunginteressent", "keine-adresse", 999999, "1010");
        adresse("EAKT", "Ebner", 1, "ZuordnungEigentuemer", "e1@hof.at", at, "2000");
        adresse("MINA", "Moser", 0, "ZuordnungMitarbeiter", "m1@hof.at", de, "8010");
        adresse("NAKT", "Aigner", 1, nullptr, "k1@hof.at", de, "3000");
    }
    void cleanup() { abbauen(); }

    // Region lists offer what addresses name (any activity), postcodes of active addresses only;
    // every list starts fully selected.
    void listen()
    {
        auto *w = oeffnen();
        QVERIFY(w);
        QVERIFY(eintraege(w->listen[0]).contains(QStringLiteral("Österreich")));
        QVERIFY(!eintraege(w->listen[0]).contains(QStringLiteral("Unbenutzt")));
        QCOMPARE(eintraege(w->listen[3]), (QStringList{"1010", "2000", "3000", "O'1"}));
        for (const FilterList *l : w->listen)
            QVERIFY(l->allSelected());
        QCOMPARE(w->cboFilter->count(), 18);
        QCOMPARE(w->cboEMail->count(), 3);
        QCOMPARE(w->cboAnordnung->count(), 2);
        QCOMPARE(w->cboSortierung->count(), 5);
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Allgemein_Kunden_Liste"));
    }

    void postleitzahlenWieVorher_data()
    {
        QTest::addColumn<QVariantList>("werte");
        QTest::addColumn<QStringList>("darunter");
        QVariantList gemischt;
        for (const char *t : {" 4020", "4020 ", "4020", "  4020  ", "a-11", "A-11", "a-11", "ÄB", "äb", "Ab", "ab",
                              "\t5\t", "5", "ß", "ẞ", "ss", " ", "", "  x y  ", "x y", "Ö", "o", "z"})
            gemischt << QString::fromUtf8(t);
        QTest::addRow("case, accents, blobs")
            << gemischt + QVariantList{QByteArray(" b1 "), QByteArray("  ")} << QStringList{"b1", "ẞ"};
        // Postcodes of digits: the index gives them in the order of their bytes, repeats side by side.
        QTest::addRow("digits") << QVariantList{"2000", "1010", "1010 ", "2000", "0999", "1010", "30", "3"}
                                << QStringList{"0999", "30"};
    }
    // The postcode list is the former statement's, row for row: blanks trimmed, values equal
    // after trimming once, case and umlauts told apart by their bytes, Nulls, empty and blank
    // texts and inactive rows left out, a blob read as its text.
    void postleitzahlenWieVorher()
    {
        QFETCH(QVariantList, werte);
        QFETCH(QStringList, darunter);
        int n = 0;
        const auto plz = [&](const QVariant &wert, int aktiv = 1) {
            p->insert("INSERT INTO Kunden (kürzel, Name, aktiv, status, Plz) VALUES (?, 'P', ?, 0, ?)",
                      {QStringLiteral("PLZ%1").arg(++n), aktiv, wert});
        };
        for (const QVariant &t : std::as_const(werte))
            plz(t);
        plz(QVariant(QMetaType::fromType<QString>()));
        plz(QStringLiteral("9999"), 0);
        plz(QStringLiteral(" 9998"), -1);
        plz(QStringLiteral("4020"));

        QSqlQuery q(p->plant());
        QVERIFY(q.exec("SELECT DISTINCT TRIM(Plz) AS t FROM Kunden WHERE aktiv = 1 AND TRIM(Plz) <> '' ORDER BY t"));
        QStringList vorher;
        while (q.next())
            vorher << q.value(0).toString();
        for (const QString &t : std::as_const(darunter))
            QVERIFY2(vorher.contains(t), qPrintable(t));
        QVERIFY(!vorher.contains(QStringLiteral("9999")));
        QCOMPARE(Stammauswahl::verwendeteTexte(p->plant(), QStringLiteral("Kunden"), QStringLiteral("Plz")).erste(),
                 vorher);
        auto *w = oeffnen();
        QVERIFY(w);
        QCOMPARE(eintraege(w->listen[3]), vorher);
    }

    // Hundreds of postcodes: the list offers every one in order, all selected, read as far as it
    // is seen; a choice among them once it is whole narrows the print to it.
    void vielePostleitzahlen()
    {
        QStringList erwartet{"1010", "2000", "3000"};
        for (int i = 0; i < 300; ++i) {
            const QString plz = QString::number(50000 + 7 * i);
            adresse(QStringLiteral("VK%1").arg(i, 4, 10, QChar(u'0')), "Viele", 1, "Zuordnungkunde", QVariant(),
                    QVariant(), plz);
            erwartet << plz;
        }
        erwartet << QStringLiteral("O'1");
        auto *w = oeffnen();
        QVERIFY(w);
        FilterList *l = w->listen[3];
        QVERIFY(l->allSelected());
        QVERIFY(!l->restricts());
        l->ensureFilled();
        QCOMPARE(eintraege(l), erwartet);
        QVERIFY(l->allSelected());
        waehlen(l, {QStringLiteral("1010"), QStringLiteral("50014")});
        QVERIFY(l->restricts());
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        const QString text = pdf(QStringLiteral("Allgemein_Kunden_Liste"));
        QCOMPARE(gedruckt(text), QStringList{QStringLiteral("KAKT")});
        QVERIFY(text.contains(QStringLiteral("VK0002")));
        QVERIFY(!text.contains(QStringLiteral("VK0001")) && !text.contains(QStringLiteral("VK0003")));
    }

    void rollen_data()
    {
        QTest::addColumn<int>("eintrag");
        QTest::addColumn<QStringList>("erwartet");
        const QList<QStringList> t{{"KAKT", "LAKT", "EAKT", "NAKT"},
                                   {"KINA", "IINA", "MINA"},
                                   Alle,
                                   {"KAKT"},
                                   {"KINA"},
                                   {"KAKT", "KINA"},
                                   {"LAKT"},
                                   {},
                                   {"LAKT"},
                                   {},
                                   {"IINA"},
                                   {"IINA"},
                                   {"EAKT"},
                                   {},
                                   {"EAKT"},
                                   {},
                                   {"MINA"},
                                   {"MINA"}};
        for (int i = 0; i < t.size(); ++i)
            QTest::addRow("entry %d", i) << i << t[i];
    }
    // Each role and activity entry as the addresses of the exported list.
    void rollen()
    {
        QFETCH(int, eintrag);
        QFETCH(QStringList, erwartet);
        auto *w = oeffnen();
        QVERIFY(w);
        w->cboFilter->setCurrentIndex(eintrag);
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QStringList liste = gedruckt(pdf(QStringLiteral("Allgemein_Kunden_Liste")));
        liste.sort();
        erwartet.sort();
        QCOMPARE(liste, erwartet);
    }

    void auswahl_data()
    {
        QTest::addColumn<int>("email");
        QTest::addColumn<QStringList>("staaten"); // empty: every entry
        QTest::addColumn<QStringList>("plz");     // empty: every entry
        QTest::addColumn<int>("sortierung");
        QTest::addColumn<QStringList>("erwartet"); // in print order; empty: "no rows"
        QTest::newRow("without e-mail (a missing value is not empty)")
            << 1 << QStringList{} << QStringList{} << 0 << QStringList{"KINA"};
        QTest::newRow("with e-mail, by name")
            << 2 << QStringList{} << QStringList{} << 1 << QStringList{"NAKT", "KAKT", "EAKT", "IINA", "MINA"};
        QTest::newRow("some states") << 0 << QStringList{"Österreich"} << QStringList{} << 0
                                     << QStringList{"EAKT", "KAKT", "LAKT"};
        QTest::newRow("a postcode with a quote")
            << 0 << QStringList{} << QStringList{"O'1"} << 0 << QStringList{"LAKT"};
        QTest::newRow("postcodes hold inactive addresses of the same code")
            << 0 << QStringList{} << QStringList{"1010", "2000"} << 2 << QStringList{"IINA", "KAKT", "EAKT"};
        QTest::newRow("entries, none selected") << 0 << QStringList{"-"} << QStringList{} << 0 << QStringList{};
    }
    // E-mail and region choices with role entry 2 (every address), in the chosen order.
    void auswahl()
    {
        QFETCH(int, email);
        QFETCH(QStringList, staaten);
        QFETCH(QStringList, plz);
        QFETCH(int, sortierung);
        QFETCH(QStringList, erwartet);
        auto *w = oeffnen();
        QVERIFY(w);
        w->cboFilter->setCurrentIndex(2);
        w->cboEMail->setCurrentIndex(email);
        w->cboSortierung->setCurrentIndex(sortierung);
        if (!staaten.isEmpty())
            waehlen(w->listen[0], staaten);
        if (!plz.isEmpty())
            waehlen(w->listen[3], plz);
        if (erwartet.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(gedruckt(pdf(QStringLiteral("Allgemein_Kunden_Liste"))), erwartet);
        QCOMPARE(p->env.dialogs().pending(), 0);
    }

    // The name column narrows by the surname, not by the name line it shows.
    void namensfilter()
    {
        auto *w = oeffnen();
        QVERIFY(w);
        w->tab->setCurrentIndex(1);
        QTest::keyClicks(w->grid->filterCell(2), QStringLiteral("Ka"));
        emit w->grid->filterChange();
        QCOMPARE(w->dat->recordCount(), 1);
        QCOMPARE(w->dat->value(0, QStringLiteral("kürzel")).toString(), QStringLiteral("KINA"));
    }

    void briefe_data()
    {
        QTest::addColumn<bool>("serienbrief");
        QTest::addColumn<int>("anordnung");
        QTest::newRow("form letters") << true << 1;
        QTest::newRow("address labels") << false << 1;
        QTest::newRow("address labels, first arrangement") << false << 0;
    }
    // Form letters carry the plant's letterhead, labels do not; both reach "Anordnung", and an
    // address whose state row is missing still prints.
    void briefe()
    {
        QFETCH(bool, serienbrief);
        QFETCH(int, anordnung);
        auto *w = oeffnen();
        QVERIFY(w);
        (serienbrief ? w->opt2 : w->opt3)->click();
        const QString bericht = serienbrief ? QStringLiteral("Allgemein_Kunden_Serienbrief")
                                            : QStringLiteral("Allgemein_Kunden_Kundenetiketten");
        QCOMPARE(w->cboLLFilter->currentText(), bericht);
        w->cboFilter->setCurrentIndex(2);
        w->cboAnordnung->setCurrentIndex(anordnung);
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        const QString text = pdf(bericht);
        for (const QString &k : Alle)
            QVERIFY2(text.contains(QStringLiteral("Zeile ") + k), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("Hof Sonnleiten")), serienbrief);
        // The state's name comes with the address; the labels show it only in the second arrangement.
        QVERIFY2(text.contains(QStringLiteral("Österreich")) == (anordnung == 1), qPrintable(text));

        // The single selection without a mark prints nothing.
        w->tab->setCurrentIndex(1);
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QVERIFY(pdf(bericht).isEmpty());
        QCOMPARE(p->env.dialogs().pending(), 0);
    }

    void druckereinrichtung_data()
    {
        QTest::addColumn<bool>("gewaehlt");
        QTest::newRow("a mode chosen before") << true;
        QTest::newRow("no mode chosen yet") << false;
    }
    // Ctrl+P: after the printer set-up the mode chosen in the list runs at once; without one,
    // nothing runs until a mode is chosen.
    void druckereinrichtung()
    {
        QFETCH(bool, gewaehlt);
        auto *w = oeffnen();
        QVERIFY(w);
        QTemporaryDir ordner;
        Report::PrinterCatalog::install(
            std::make_unique<ReportTest::PdfPrinters>(QStringList{"Büro"}, QStringLiteral("Büro"), ordner.path()));
        p->shown->printer = QStringLiteral("Büro");
        const QString bericht = QStringLiteral("Allgemein_Kunden_Liste");
        if (gewaehlt) {
            w->druck->cboLL->setCurrentIndex(Ausgabemodus::Pdf);
            w->druck->cboLL_Click(Ausgabemodus::Pdf);
            QVERIFY(!pdf(bericht).isEmpty());
        }
        QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(w->druck->modus(), gewaehlt ? int(Ausgabemodus::Pdf) : -1);
        QCOMPARE(!pdf(bericht).isEmpty(), gewaehlt);
        w->druck->cmdLL->click();
        QCOMPARE(!pdf(bericht).isEmpty(), gewaehlt);
    }

    // The global selection's addresses with an "@", trimmed, each with ";", whichever tab shows;
    // none leaves the clipboard alone.
    void email()
    {
        auto *w = oeffnen();
        QVERIFY(w);
        w->cboFilter->setCurrentIndex(2);
        w->tab->setCurrentIndex(1);
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("k1@hof.at;"));
        w->cmdEMail->click();
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.endsWith(u';'));
        QStringList adressen = text.chopped(1).split(u';');
        adressen.sort();
        QCOMPARE(adressen, (QStringList{"e1@hof.at", "k1@hof.at", "k1@hof.at", "m1@hof.at"}));

        w->cboFilter->setCurrentIndex(9);
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok);
        w->cmdEMail->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(p->env.dialogs().pending(), 0);
    }
};

QTEST_MAIN(tst_auskunden)
#include "tst_auskunden.moc"
