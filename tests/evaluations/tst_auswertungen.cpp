// The evaluation tree and the catalogue list prints on a plant made from the template database,
// in a main window with a work area: the nodes the rights admit, the group's life (show by key,
// reopen, the tree opened by an evaluation window's placement, closing as one), and each of the
// thirty lists exported as a real PDF whose text is read back.
#include "auswertungsbuehne.h"

#include "report/pdftext.h"

#include "common/upcalls.h"
#include "evaluations/ausbaum.h"
#include "evaluations/katalogliste.h"
#include "platform/clock.h"
#include "platform/globals.h"
#include "reports/reporthost.h"
#include "ui/evaluationtree.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>

namespace {

// The rights text with `digit` at the position of each code, "0" elsewhere.
QString rechte(const QList<std::pair<int, char>> &codes, int laenge = 61)
{
    QString r(laenge, u'0');
    for (const auto &[code, digit] : codes)
        r[code] = QLatin1Char(digit);
    return r;
}

QStringList knoten(const AusBaum *baum)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(baum->tvAusBaum); *it; ++it)
        out << (*it)->data(0, Qt::UserRole).toString();
    return out;
}

AusBaum *baum()
{
    return qobject_cast<AusBaum *>(EvaluationTree::tree());
}

} // namespace

class tst_auswertungen : public QObject, public Auswertungsbuehne
{
    Q_OBJECT

    void oeffnen(const QString &art)
    {
        g().Auswertungsart = art;
        WindowFactory::open(WindowName::EvaluationTree);
        QCoreApplication::processEvents();
    }

private slots:
    void init() { aufbauen(); }
    void cleanup() { abbauen(); }

    void rechteGebenKnoten_data()
    {
        QTest::addColumn<QString>("rechte");
        QTest::addColumn<QStringList>("knoten");
        QTest::newRow("evaluation only 20") << rechte({{20, '3'}}) << QStringList{"Vorgänge", "Vertraege"};
        QTest::newRow("change without evaluation 09") << rechte({{9, '2'}}) << QStringList{};
        QTest::newRow("one code, two nodes")
            << rechte({{9, '3'}}) << QStringList{"Vorgänge", "Arbeitszeit", "Befuellungen"};
        QTest::newRow("either code of two") << rechte({{7, '4'}}) << QStringList{"Vorgänge", "Rechnungen"};
        QTest::newRow("catalogue") << rechte({{34, '5'}, {51, '5'}}) << QStringList{"Stammdaten", "Artikelgruppen"};
        QTest::newRow("too short for the code") << rechte({{20, '5'}}, 21) << QStringList{"Vorgänge", "Vertraege"};
        QTest::newRow("shorter still") << rechte({}, 20) << QStringList{};
        QTest::newRow("no evaluation right") << rechte({{23, '1'}, {24, '2'}}) << QStringList{};
    }
    void rechteGebenKnoten()
    {
        QFETCH(QString, rechte);
        QFETCH(QStringList, knoten);
        g().Rechte = Rights(rechte, true);
        oeffnen(QStringLiteral("Artikelgruppen"));
        QCOMPARE(::knoten(baum()), knoten);
        // A category the rights left out opens nothing.
        QCOMPARE(WindowFactory::find(QStringLiteral("AusArtikelgruppen")) != nullptr,
                 knoten.contains(QStringLiteral("Artikelgruppen")));
    }

    void ohneRechteAlleKnoten()
    {
        oeffnen(QString());
        const QStringList alle = knoten(baum());
        QCOMPARE(alle.size(), 45);
        QCOMPARE(alle.first(), QStringLiteral("Artikel"));
        QCOMPARE(alle.last(), QStringLiteral("Zuordnungen"));
        QCOMPARE(baum()->tvAusBaum->topLevelItemCount(), 7);
        // Windows that are not built yet leave their nodes disabled; the lists are enabled.
        auto item = [](const QString &key) {
            for (QTreeWidgetItemIterator it(baum()->tvAusBaum); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toString() == key)
                    return *it;
            return static_cast<QTreeWidgetItem *>(nullptr);
        };
        for (QTreeWidgetItemIterator it(baum()->tvAusBaum); *it; ++it) {
            const QString fenster = AusBaum::fensterZu((*it)->data(0, Qt::UserRole).toString());
            QCOMPARE((*it)->isDisabled(), !fenster.isEmpty() && !EvaluationTree::has(fenster));
        }
        QVERIFY(!item(QStringLiteral("Artikel"))->isDisabled());
        QVERIFY(!item(QStringLiteral("Schläge"))->isDisabled());
        QCOMPARE(item(QStringLiteral("Schläge"))->text(0), QStringLiteral("Schläge"));
        // Owners and employees have their windows but no node.
        QVERIFY(EvaluationTree::has(QStringLiteral("AusEigentümer")));
        QVERIFY(EvaluationTree::has(QStringLiteral("AusMitarbeiter")));
        QVERIFY(!alle.contains(QStringLiteral("Eigentümer")));
    }

    void gruppe()
    {
        oeffnen(QStringLiteral("Bezirke"));
        AusBaum *b = baum();
        QVERIFY(b);
        QPointer<QWidget> liste = WindowFactory::find(QStringLiteral("AusBezirke"));
        QVERIFY(liste);
        QCOMPARE(b->tvAusBaum->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("Bezirke"));
        const QRect r = Windows::frameOf(b)->geometry();
        QCOMPARE(Windows::frameOf(liste)->pos(), QPoint(r.x() + r.width() + 1, r.y()));

        // A moved list returns beside the tree while another window is active.
        Windows::frameOf(liste)->move(600, 300);
        static_cast<EvaluationWindow *>(liste.data())->Timer1_Timer();
        QCOMPARE(Windows::frameOf(liste)->pos(), QPoint(r.x() + r.width() + 1, r.y()));

        // Showing the open tree again changes nothing.
        g().Auswertungsart = QStringLiteral("Touren");
        WindowFactory::open(WindowName::EvaluationTree);
        QCOMPARE(WindowFactory::find(QStringLiteral("AusBezirke")), liste.data());
        QVERIFY(!WindowFactory::find(QStringLiteral("AusTouren")));

        // The node of the open window reopens it fresh; a heading closes it and opens nothing.
        b->knotensetzen(QStringLiteral("Bezirke"));
        QCoreApplication::processEvents();
        QVERIFY(!liste);
        liste = WindowFactory::find(QStringLiteral("AusBezirke"));
        QVERIFY(liste);
        b->knotensetzen(QStringLiteral("Stammdaten"));
        QCoreApplication::processEvents();
        QVERIFY(!liste);
        QCOMPARE(g().Auswertungsart, QStringLiteral("Stammdaten"));

        // The close button closes the tree and the whole group, the tree's place kept.
        b->knotensetzen(QStringLiteral("Touren"));
        auto *touren = static_cast<EvaluationWindow *>(WindowFactory::find(QStringLiteral("AusTouren")));
        QVERIFY(touren);
        QPointer<QWidget> eigene = EvaluationTree::show(QStringLiteral("AusMitarbeiter"));
        QVERIFY(eigene);
        Windows::frameOf(b)->move(40, 50);
        QPointer<QWidget> baumFenster = b;
        QTest::mouseClick(touren->cmdschliessen, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!baumFenster);
        QVERIFY(!eigene);
        QVERIFY(!WindowFactory::find(QStringLiteral("AusTouren")));

        // An evaluation window shown while the tree is closed opens the tree by placing itself;
        // the tree then holds its node and exactly one window of it.
        g().Auswertungsart = QStringLiteral("Touren");
        WindowFactory::open(QStringLiteral("AusTouren"));
        QTRY_VERIFY(baum());
        QCoreApplication::processEvents();
        QCOMPARE(Windows::frameOf(baum())->pos(), QPoint(40, 50));
        int anzahl = 0;
        for (QWidget *w : Windows::loadedWindows())
            anzahl += w->objectName() == QLatin1String("AusTouren");
        QCOMPARE(anzahl, 1);
        QTest::keyClick(baum()->tvAusBaum, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!baum());
        QVERIFY(!WindowFactory::find(QStringLiteral("AusTouren")));
        oeffnen(QStringLiteral("Touren"));

        // Escape in the list closes the group as well.
        QWidget *neu = WindowFactory::find(QStringLiteral("AusTouren"));
        QTest::keyClick(neu->findChild<QComboBox *>(QStringLiteral("cboFilter")), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!baum());
        QVERIFY(!WindowFactory::find(QStringLiteral("AusTouren")));
    }

    void geometrieOeffnetBaum()
    {
        g().Auswertungsart = QString();
        QVERIFY(!baum());
        const QRect r = EvaluationTree::geometry();
        QVERIFY(baum());
        QVERIFY(r.isValid());
        EvaluationTree::close();
        EvaluationTree::close();
        QVERIFY(!baum());
    }

    void enterGehtWeiter()
    {
        g().EnterAlsTab = 1;
        oeffnen(QStringLiteral("Einheiten"));
        auto *w = qobject_cast<Katalogliste *>(WindowFactory::find(QStringLiteral("AusEinheiten")));
        QVERIFY(w);
        QTest::keyClick(w->cboFilter, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->cboLLFilter);
        QTest::keyClick(w->cboLLFilter, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->druck->cmdLL);
    }

    void mitglieder_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<int>("filter");
        for (const CatalogueListParameters &k : Katalogliste::parameter())
            QTest::newRow(k.fenster) << QString::fromUtf8(k.fenster) << 0;
        QTest::newRow("inactive") << QStringLiteral("AusArtikelgruppen") << 1;
        QTest::newRow("all but the built-in row") << QStringLiteral("AusZapfsäulen") << 2;
    }
    // Each list, exported as PDF, holds the rows its filter chooses in its order; the export is
    // named after the report and the day.
    void mitglieder()
    {
        QFETCH(QString, fenster);
        QFETCH(int, filter);
        const CatalogueListParameters &k = *Katalogliste::parameter(fenster);
        const QString tabelle = QString::fromUtf8(k.tabelle);
        const QString ordnung = QString::fromUtf8(k.ordnung);
        Clock::set(QDateTime(QDate(2024, 12, 16), QTime(9, 0)));
        // The rows already there stand aside as built-in rows, which no filter prints.
        p->exec(QStringLiteral("UPDATE \"%1\" SET Aktiv = -1").arg(tabelle));
        const auto zeile = [&](const QString &nummer, const QString &name, int aktiv) {
            p->exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\", Bezeichnung, Aktiv) VALUES (?, ?, ?)")
                        .arg(tabelle, ordnung),
                    {nummer, name, aktiv});
        };
        zeile(QStringLiteral("9997"), QStringLiteral("Zweite Aktive"), 1);
        zeile(QStringLiteral("9993"), QStringLiteral("Erste Aktive"), 1);
        zeile(QStringLiteral("9995"), QStringLiteral("Ruhende"), 0);
        zeile(QStringLiteral("9990"), QStringLiteral("nicht zugeordnet"), -1);

        auto *w = qobject_cast<Katalogliste *>(EvaluationTree::show(fenster));
        QVERIFY(w);
        QCoreApplication::processEvents();
        QCOMPARE(w->windowTitle().trimmed(), QString::fromUtf8(k.titel));
        QCOMPARE(w->cboLLFilter->currentText(), QString::fromUtf8(k.bericht));
        QCOMPARE(w->cboFilter->count(), 3);
        QVERIFY(w->druck->cmdLL->isEnabled());
        w->cboFilter->setCurrentIndex(filter);
        w->druck->cboLL_Click(Ausgabemodus::Pdf);

        const QString datei =
            QDir(p->exporte()).filePath(QString::fromUtf8(k.bericht) + QStringLiteral("_16.12.2024.PDF"));
        QFile f(datei);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(datei));
        const QString text = PdfText::read(f.readAll()).pages.join(u'\n');
        const QStringList erwartet = filter == 0   ? QStringList{"Erste Aktive", "Zweite Aktive"}
                                     : filter == 1 ? QStringList{"Ruhende"}
                                                   : QStringList{"Erste Aktive", "Ruhende", "Zweite Aktive"};
        qsizetype zuletzt = -1;
        for (const QString &name : erwartet) {
            const qsizetype at = text.indexOf(name);
            QVERIFY2(at > zuletzt, qPrintable(name + u'\n' + text));
            zuletzt = at;
        }
        for (const QString &name :
             {QStringLiteral("Erste Aktive"), QStringLiteral("Ruhende"), QStringLiteral("nicht zugeordnet")})
            QCOMPARE(text.contains(name), erwartet.contains(name));

        // The chosen report is kept for the next load when the group closes.
        EvaluationTree::close();
        QCoreApplication::processEvents();
        QWidget gleichnamig;
        gleichnamig.setObjectName(fenster);
        QCOMPARE(ReportEinstellungLaden(&gleichnamig, QString(), 0), QString::fromUtf8(k.bericht));
    }

    // A catalogue holding only its built-in row prints no empty page: each list says it found no
    // records and writes no export; the inactive filter of a catalogue without inactive rows
    // says the same.
    void ohneZeilen_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<int>("filter");
        for (const CatalogueListParameters &k : Katalogliste::parameter())
            QTest::newRow(k.fenster) << QString::fromUtf8(k.fenster) << 0;
        QTest::newRow("all but the built-in row") << QStringLiteral("AusEinheiten") << 2;
        QTest::newRow("inactive of active rows") << QStringLiteral("AusLagerstellen") << 1;
    }
    void ohneZeilen()
    {
        QFETCH(QString, fenster);
        QFETCH(int, filter);
        const CatalogueListParameters &k = *Katalogliste::parameter(fenster);
        Clock::set(QDateTime(QDate(2024, 12, 16), QTime(9, 0)));
        p->exec(QStringLiteral("UPDATE \"%1\" SET Aktiv = %2").arg(QString::fromUtf8(k.tabelle), filter == 1 ? "1" : "-1"));
        auto *w = qobject_cast<Katalogliste *>(EvaluationTree::show(fenster));
        QVERIFY(w);
        QCoreApplication::processEvents();
        w->cboFilter->setCurrentIndex(filter);
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Es wurden keine Datensätze gefunden."));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        QCOMPARE(QDir(p->exporte()).entryList(QDir::Files), QStringList());
    }

    // Without a template of its report name the print command is off and the user is told.
    void keinFormular()
    {
        QFile::remove(QDir(p->reporte()).filePath(QStringLiteral("Stammdaten_Touren_Liste.lst")));
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("neu installieren"));
        auto *w = qobject_cast<Katalogliste *>(EvaluationTree::show(QStringLiteral("AusTouren")));
        QVERIFY(w);
        QCoreApplication::processEvents();
        QVERIFY(!w->druck->cmdLL->isEnabled());
        QVERIFY(w->cboFilter->isEnabled());
        QVERIFY(w->cmdschliessen->isEnabled());
    }
};

QTEST_MAIN(tst_auswertungen)
#include "tst_auswertungen.moc"
