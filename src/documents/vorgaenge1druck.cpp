// The document editor's print road: check, save, then print the stored document by the key the
// save returned, one job per print row, in the mode of the print button that was clicked.

#include "vorgaenge1.h"

#include "journalliste.h"

#include "common/datacontrol.h"
#include "common/documentconversion.h"
#include "common/documentstore.h"
#include "common/journallink.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "platform/report/printercatalog.h"
#include "platform/report/printeroutput.h"
#include "reports/belegdruck.h"
#include "reports/belegpositionen.h"
#include "reports/druckerslots.h"
#include "reports/reportoutput.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/waitcursor.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <vector>

namespace {

const QString Form = QStringLiteral("vorgänge1");
// The tab of the print rows, in front after a row was printed.
constexpr int PrintPage = 2;

Currency wertVon(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// The document's kind as its export files are named: "Rechnung1_…" for an invoice's first print
// row, a cash invoice's as well; the names of the reference lines, the purchase side's written out.
// A credit note's files say so.
QString exportArt(int art, bool gutschrift)
{
    if (gutschrift) {
        if (art == 7 || art == 8)
            return QStringLiteral("Gutschrift");
        if (art == 17 || art == 18)
            return QStringLiteral("Eingangsgutschrift");
    }
    switch (art) {
    case 6:
        return QStringLiteral("Tageslosung");
    case 13:
        return QStringLiteral("Lieferantenbestellung");
    case 14:
        return QStringLiteral("Eingangslieferschein");
    default:
        if (const QString t = DocumentConversion::BelegartText(art); !t.isEmpty())
            return t;
        return QStringLiteral("Vorgang");
    }
}

// What the editor adds to the record variables of its jobs: the amount due in words; and to the
// positions what every document print adds.
class DocumentPrintSource : public BelegPositionen
{
public:
    explicit DocumentPrintSource(QString betragInWorten) : m_betrag(std::move(betragInWorten)) {}
    void extraVariables(Report::ReportEngine &engine) override
    {
        engine.defineVariable(QStringLiteral("Text_Rechnungsbetrag"), m_betrag, Report::ValueType::Text);
    }

private:
    QString m_betrag;
};

} // namespace

void vorgaenge1::druckVerdrahten()
{
    const std::array<QPushButton *, 4> knoepfe = druckknoepfe();
    const std::array<QPushButton *, 4> auf = aufklappknoepfe();
    const std::array<QComboBox *, 4> listen = moduslisten();
    const std::array<void (vorgaenge1::*)(), 4> klicks = {&vorgaenge1::cmdLL_Click, &vorgaenge1::cmdLL1_Click,
                                                          &vorgaenge1::cmdLL2_Click, &vorgaenge1::cmdLL3_Click};
    for (int k = 0; k < 4; ++k) {
        knoepfe[k]->setProperty("Tag", QStringLiteral("0"));
        connect(knoepfe[k], &QPushButton::clicked, this, klicks[k]);
        connect(auf[k], &QPushButton::clicked, this, [this, k] { cmdLLDown_Click(k); });
        connect(listen[k], &QComboBox::activated, this, [this, k] { cboLL_Click(k); });
    }
    // The press comes before the leave check of the field it takes the focus from.
    onMousePress(cmdabbrechen, [this] { cmdabbrechen_MouseDown(); });
}

void vorgaenge1::cmdabbrechen_MouseDown()
{
    ArtikelfehlerIgnorieren = 1;
}

void vorgaenge1::cmdLL_Click()
{
    druckweg(0);
}
void vorgaenge1::cmdLL1_Click()
{
    druckweg(1);
}
void vorgaenge1::cmdLL2_Click()
{
    druckweg(2);
}
void vorgaenge1::cmdLL3_Click()
{
    druckweg(3);
}

void vorgaenge1::cboLL_Click(int knopf)
{
    QPushButton *b = druckknoepfe()[knopf];
    const int index = moduslisten()[knopf]->currentIndex();
    b->setProperty("Tag", QString::number(index));
    if (index >= 0 && index <= 5)
        b->setText(text(QStringLiteral("cmdll"), {}, QStringLiteral("Caption%1").arg(index)));
    druckweg(knopf);
}

void vorgaenge1::cmdLLDown_Click(int knopf)
{
    ComboAufklappen(moduslisten()[knopf]);
}

void vorgaenge1::druckweg(int knopf)
{
    Globals &gl = g();
    WaitCursor warten;
    bool gueltig = false;
    int modus = druckknoepfe()[knopf]->property("Tag").toString().toInt(&gueltig);
    if (!gueltig || modus < 0 || modus > 5)
        modus = -1;
    // Only paper needs a printer; preview and the exports lay out their pages themselves.
    if (modus == Ausgabemodus::Drucken && Report::PrinterCatalog::instance().count() == 0) {
        warten.restore();
        Report::PrinterOutput::noPrinterMessage();
        return;
    }
    Kontrolle();
    if (gl.FehlerGlobal == 1)
        return;
    ArtikelTextSpeichern();
    felderspeichern();
    qint64 beleg = Speichern();
    if (gl.FehlerGlobal == 1)
        return;
    // What a user who may not save sees printed is the document as it is stored.
    if (beleg == 0 && !saveAllowed() && aktion() == JournalLink::Aendern)
        beleg = schluessel();
    // The report reads the stored document: without one there is nothing to print.
    if (beleg == 0) {
        warten.restore();
        dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("ll"), QStringLiteral("keinBeleg")),
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }

    const std::array<NumberField *, 3> kopienfeld = kopienfelder();
    const auto kopienVon = [&](int zeile) { return qRound(wertVon(kopienfeld[zeile]).toDouble()); };
    std::vector<int> zeilen;
    if (knopf == 0) {
        zeilen.push_back(0);
        for (int z : {1, 2})
            if (kopienVon(z) > 0)
                zeilen.push_back(z);
    } else if (kopienVon(knopf - 1) > 0) {
        zeilen.push_back(knopf - 1);
    }
    try {
        if (!zeilen.empty()) {
            ReportHost &h = frmAus9();
            h.LLDruckTitel = textlesen(QStringLiteral("LL"), QStringLiteral("Drucken"));
            const ReportFilter filter = ReportFilter::bedingung(QStringLiteral(" WHERE [lnummer] IN (?)"), {beleg});
            const Currency betrag =
                wertVon(txtanzahlung) == Currency() ? wertVon(txtbruttosumme) : wertVon(txtrestbetrag);
            DocumentPrintSource quelle(BetragInWorten(betrag.toDouble()));
            LLSatzVariablenDefinieren(false, &quelle, QStringLiteral("Kunden"), qint64(Val(cboKunde->tag())));
            LLSatzVariablenDefinieren(false, &quelle, QStringLiteral("Bankverbindungen"),
                                      qint64(Val(cbobankverbindung->tag())));
            LLSatzVariablenDefinieren(false, &quelle, QStringLiteral("Zahlungsziele"),
                                      qint64(Val(cbozahlungsziel->tag())));
            LLSatzVariablenDefinieren(false, &quelle, QStringLiteral("Betrieb1"), 0);
            LLSatzVariablenDefinieren(false, &quelle, QStringLiteral("Vorgänge"), beleg);
            const bool gutschrift = Belegdruck::werteDefinieren(beleg);
            LLVerbindungenSchliessen();
            LLVerbindungenOeffnen();
            // Each job declares the data model itself; the designer finds it declared here.
            if (modus == Ausgabemodus::Design)
                LLDatenstrukturDefinieren(&quelle);
            QStringList bezeichnungen;
            if (const DbError e = Druckerslots::bezeichnungen(PlantDb::databaseOrError(), &bezeichnungen))
                throw e;
            const std::array<QComboBox *, 3> drucker = druckerlisten();
            for (const int z : zeilen) {
                WaitCursor zeile;
                // A chooser without a chosen entry names no template.
                if (cboLLFilter[z]->currentIndex() < 0)
                    throw NumberedError(Fehlernummer::InvalidPropertyValue,
                                        QStringLiteral("Ungültiger Eigenschaftswert."));
                QString erweiterung, name = cboLLFilter[z]->currentText();
                LLVorlagePfad(this, erweiterung, name);
                const QString exportName = exportArt(Belegart, gutschrift) + QString::number(z + 1) +
                                           u'_' + txtbelegnummer->text().trimmed() + u'_' +
                                           Clock::today().toString(QStringLiteral("dd.MM.yyyy"));
                int kopien = modus == Ausgabemodus::Drucken ? kopienVon(z) : 0;
                // A blank entry names no printer slot: the printer stays the one in use.
                const int slot = Druckerslots::slotAusPosition(bezeichnungen, z == 0, drucker[z]->currentIndex());
                QString geraet;
                if (const DbError e = Druckerslots::geraetename(PlantDb::databaseOrError(), slot, &geraet))
                    throw e;
                if (!geraet.isNull())
                    gl.Druckername = geraet;
                switch (modus) {
                case Ausgabemodus::Vorschau:
                case Ausgabemodus::Drucken:
                case Ausgabemodus::Auswahl:
                case Ausgabemodus::Excel:
                case Ausgabemodus::Pdf:
                    // A completed job lets go of its connections; the next row's job opens them again.
                    if (!h.verbunden)
                        LLVerbindungenOeffnen();
                    // The engine reports a failed job itself; the next row still runs.
                    LLDrucken(&quelle, modus, exportName, filter, kopien);
                    break;
                case Ausgabemodus::Design:
                    h.ListLabel1.defineLayout(QStringLiteral("Design report"), Report::ProjectKind::List, h.LLVorlage);
                    break;
                default:
                    break;
                }
            }
        }
        if (knopf == 0) {
            warten.restore();
            toJournal();
            return;
        }
        // The saved document is open again, as a change of its stored row.
        gl.JournalAktion = JournalLink::Aendern;
        if (const auto titel = Journalliste::editorTitel(Belegart, JournalLink::Aendern))
            setWindowTitle(titel->fest.isEmpty() ? textlesen(QStringLiteral("vorgänge"), QStringLiteral("ändern"), {},
                                                             titel->schluessel, 0, {}, 1)
                                                 : titel->fest);
        JournalLink::handOver({Form, art(), JournalLink::Aendern, beleg});
        Form_Activate();
        tabStamm->setCurrentIndex(PrintPage);
    } catch (const DbError &e) {
        warten.restore();
        reportError(QStringLiteral("ll"), e);
    } catch (const NumberedError &e) {
        warten.restore();
        reportError(QStringLiteral("ll"), StepError{e.number(), e.description()});
    }
}
