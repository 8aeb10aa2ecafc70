#pragma once

// The document editor's test plant: master data, addresses of each role, report templates,
// stored documents, and the editor opened in a real work area as the journal hands a record over.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/documentstore.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/upcalls.h"
#include "documents/vorgaenge.h"
#include "documents/vorgaenge1.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/recordeditor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString Editor = QStringLiteral("vorgänge1");
const QDateTime Today(QDate(2024, 6, 3), QTime(9, 0));

Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

[[maybe_unused]] QStringList eintraege(const QComboBox *c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

// A click on the journal's row of the document, as the user makes it current (with Ctrl: added
// to the rows selected).
[[maybe_unused]] void journalZeile(vorgaenge *j, qint64 schluessel, Qt::KeyboardModifiers mit = {})
{
    int r = 0;
    while (r < j->datvorgaenge->recordCount() &&
           j->datvorgaenge->value(r, QStringLiteral("Lnummer")).toLongLong() != schluessel)
        ++r;
    QVERIFY2(r < j->datvorgaenge->recordCount(), "document not in the list");
    FilterGrid *grd = j->JournalGridHolen();
    int spalte = 0;
    while (spalte < grd->columnsCount() &&
           grd->fixedColumns().contains(grd->columnModel()->gridColumns()[spalte].feld, Qt::CaseInsensitive))
        ++spalte;
    const QModelIndex zelle = grd->model()->index(r, spalte);
    grd->scrollTo(zelle);
    QTest::mouseClick(grd->viewport(), Qt::LeftButton, mit, grd->visualRect(zelle).center());
    QCoreApplication::processEvents();
    QCOMPARE(j->datvorgaenge->field(QStringLiteral("Lnummer")).toLongLong(), schluessel);
}

// A plant with master data, three addresses of each role, the editor's report templates, and
// stored documents: an offer of three positions with three decimals of quantity, and the
// invoices 56 (credit) and 57 (cash).
class Anlage : public WindowFixture
{
public:
    Anlage() : WindowFixture({Editor}, {.jetzt = Today})
    {
        QDir(env.programDir()).mkpath(QStringLiteral("Reporte"));
        for (const char *n :
             {"Vorgänge_Angebote_Formular", "Vorgänge_Lieferscheine_Formular", "Vorgänge_Rechnungen_Formular",
              "Vorgänge_Lieferantenbestellungen_Formular", "Vorgänge_Eingangsrechnungen_Formular"}) {
            for (const QString &name : {QString::fromUtf8(n), QString::fromUtf8(n) + QStringLiteral("_kurz")}) {
                QFile f(QDir(env.programDir()).filePath(QStringLiteral("Reporte/%1.lst").arg(name)));
                f.open(QIODevice::WriteOnly);
            }
        }
        exec("insert into Kunden (\"kürzel\", Name, Namenszeile, Ort, aktiv, ZuordnungKunde) values "
             "('K1', 'Kunde', 'Kunde Eins', 'Dorf', 1, 1), ('K2', 'Alt', 'Kunde Alt', '', 0, 1)");
        exec("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungInteressent) values "
             "('I1', 'Inter', 'Interessent', 1, 1)");
        exec("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungLieferant) values "
             "('L1', 'Liefer', 'Lieferant Eins', 1, 1)");
        kunde = wert("select lnummer from Kunden where \"kürzel\" = 'K1'").toLongLong();
        exec("update Einstellungen set LagerbewegungVerkaufRechnung = 1, LagerbewegungZukaufRechnung = 0, "
             "BezDr1 = 'Laser', BezDr2 = ' ', BezDr3 = 'Etiketten', BezDr4 = null, BezDr5 = ''");
        angebot = speichern(1, 100, 8, 3);
        speichern(7, 56, 7, 1);
        rechnung = speichern(8, 57, 7, 1);

        vorgaenge1FensterRegistrieren();
        zeigen();
    }
    // The journal goes before the editor it may have opened.
    ~Anlage() override
    {
        editorenVerbergen();
        WindowFactory::close(WindowName::Journal);
    }

    // A document of n positions; positions i shows count i, quantity i,125, price 2, value 2*i.
    qint64 speichern(int art, double nummer, int positionen, int kommastellen)
    {
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        for (int i = 1; i <= positionen; ++i) {
            if (i > 1)
                a.add(g().StdLNrEinheiten);
            Belegposition &p = a[i];
            p.artikel = 2 + (i - 1) % 3;
            p.ustsatz = g().StdLNrSteuersaetze;
            p.lagerstelle = g().StdLNrLagerstellen;
            p.anzahl = Currency::fromInt(i);
            p.mengeist = Currency::fromInt(i) + c("0,125");
            p.preis = c("2");
            p.wert = Currency::fromInt(2 * i);
            p.anzahleingabe = 1;
            p.preiseingabe = i == 2 ? 0 : 1;
        }
        DocumentStore::SaveRequest r = kopf(art, nummer, kommastellen);
        r.head.Datum2 = QStringLiteral("20240512");
        r.head.Aktiv = 0;
        r.head.info = QStringLiteral("Info %1").arg(nummer);
        r.head.Vorschau = {1, 0, 0};
        r.head.Kopien = {2, 0, 0};
        r.head.Lagerbewegung = 1;
        r.bar = art == 8;
        return speichern(r, a);
    }
    // A new document's head for the customer K1, dated 10 May 2024, net prices, the built-in rows.
    DocumentStore::SaveRequest kopf(int art, double nummer, int kommastellen) const
    {
        DocumentStore::SaveRequest r;
        r.aktion = 4;
        r.head.Art = art;
        r.head.nummer = nummer;
        r.head.Datum1 = QStringLiteral("20240510");
        r.head.Kunde = kunde;
        r.head.kommastellenmenge = kommastellen;
        r.head.KommastellenPreis = 2;
        r.head.netto = 1;
        r.head.steuergruppe = g().StdLNrSteuergruppen;
        r.head.preisliste = g().StdLNrPreislisten;
        r.head.Standort = g().StdLNrStandorte;
        r.head.Mitarbeiter = g().StdLNrKunden;
        r.head.Tour = g().StdLNrTouren;
        r.head.Bankverbindung = g().StdLNrBankverbindungen;
        r.head.zahlungsziel = g().StdLNrZahlungsziele;
        return r;
    }
    // Stores the document with the totals of its positions, as the editor does.
    static qint64 speichern(DocumentStore::SaveRequest r, const PositionArray &a)
    {
        DocumentError fehler;
        const SumTables t = SumTables::read(PlantDb::plantDatabase(), &fehler);
        r.head.takeTotals(DocumentTotals::berechnen(DocumentTotals::positionsOf(a), t,
                                                    {true, Currency(), Currency(), g().StdLNrSteuersaetze, "Rabatt"}));
        const DocumentStore::SaveResult s = DocumentStore::save(PlantDb::plantDatabase(), r, a);
        if (!s.ok())
            qFatal("fixture: %s", qPrintable(s.fehler.text));
        return s.lnummer;
    }

    // The journal's hand-over, then the editor opened and really activated.
    vorgaenge1 *oeffnen(int art, int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<vorgaenge1>(Editor, art, aktion, schluessel, QStringLiteral("Beleg"));
    }
    // The journal of a program type (7 biogas plant, 3 merchandise) on a node of the whole
    // period, clicked as a user does.
    vorgaenge *journal(int programmtyp = 7, const QString &knoten = QStringLiteral("Angebote"))
    {
        g().ProgramTypeNr = programmtyp;
        g().Programmtyp = programmtyp == 3 ? QStringLiteral("Warenwirtschaft") : QStringLiteral("Biogas");
        exec("update Betrieb2 set Journaljahr = 0, Journalmonat = 0, JournalTag = 0");
        vorgaengeFensterRegistrieren();
        auto *w = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
        QCoreApplication::processEvents();
        QTreeWidgetItem *i = w->knotenMitSchluessel(knoten);
        w->tvvorgaenge->scrollToItem(i);
        QTest::mouseClick(w->tvvorgaenge->viewport(), Qt::LeftButton, {}, w->tvvorgaenge->visualItemRect(i).center());
        QCoreApplication::processEvents();
        return w;
    }

    // Another child window becomes active, then the editor again.
    void wiederAktivieren(vorgaenge1 *w) { buehne.reaktivieren(w); }

    qint64 kunde = 0, angebot = 0, rechnung = 0;
};

} // namespace
