/*
 * Runs the print command of an evaluation window from the click to the output. A click passes the
 * mode check, the refused-field check and the window's hooks in turn, and any of them can end the
 * job before the report connections are touched. The later steps work on the one shared report
 * host, so its title, template, structure and variables are set before the designer or `LLDrucken`
 * uses them. Database and numbered errors end in a report under "Drucken".
 */
#include "auswertungsdruck.h"

#include "ui/entryfield.h"

#include "reports/reporthost.h"
#include "reports/reportoutput.h"

#include "common/steps.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "ui/reportauswahl.h"
#include "ui/taborder.h"
#include "ui/waitcursor.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

// The connection dispatches virtually, so a window that overrides `cmdLL_Click` gets the click
// without connecting again.
AuswertungsDruck::AuswertungsDruck(const QString &name, QWidget *parent)
    : EvaluationWindow(name, parent), cboLLFilter(new QComboBox(this)), druck(new Druckschalter(this))
{
    cboLLFilter->setObjectName(QStringLiteral("cboLLFilter"));
    cboLLFilter->setProperty("Tag", QStringLiteral("0"));
    connect(druck->cmdLL, &QPushButton::clicked, this, &AuswertungsDruck::cmdLL_Click);
}

void AuswertungsDruck::keineDatensaetzeMelden(const QString &form)
{
    const QString element = QStringLiteral("Allgemein");
    dialogs().message(Texte::textlesen(form, element, {}, QStringLiteral("Datensatz")) + QStringLiteral("\n\n") +
                          Texte::textlesen(form, element, {}, QStringLiteral("Datensatz1")),
                      g().MeldungTitel2, Dialogs::Icon::Critical);
}

void AuswertungsDruck::berichteFuellen(const QString &reportName)
{
    int index = 0;
    ReportAuswahlFuellen(this, reportName, QString(), index);
}

QString AuswertungsDruck::exportName() const
{
    QString bericht = cboLLFilter->currentText();
    // The mark is four characters long, so "*** Umsatz" is exported as "Umsatz_" and the date.
    if (bericht.startsWith(QStringLiteral("*** ")))
        bericht = bericht.mid(4);
    return bericht + u'_' + Clock::today().toString(QStringLiteral("dd.MM.yyyy"));
}

QString AuswertungsDruck::vorlageWaehlen()
{
    frmAus9().LLDruckTitel = Texte::textOrEmpty(QStringLiteral("LL"), QStringLiteral("Drucken"));
    QString erweiterung;
    QString name;
    LLVorlagePfad(this, erweiterung, name);
    return exportName();
}

bool AuswertungsDruck::eingabeAbgewiesen()
{
    EntryField *f = EntryField::refusedIn(this);
    if (!f)
        return false;
    // Focus comes first, so the field already holds the cursor when `commit` refuses its entry
    // again.
    f->setFocus(Qt::OtherFocusReason);
    f->commit();
    return true;
}

void AuswertungsDruck::cmdLL_Click()
{
    const int modus = druck->modus();
    // A tag without a number reads as -1 and stops here.
    if (modus < Ausgabemodus::Vorschau || modus > Ausgabemodus::Druckereinrichtung)
        return;
    if (eingabeAbgewiesen())
        return;
    try {
        if (!vorbedingung())
            return;
        ReportHost &h = frmAus9();
        const QString export_ = vorlageWaehlen();
        const std::optional<ReportFilter> filter = auswahl();
        if (!filter)
            return;
        // Created after the checks, so it does not cover a message from `auswahl`; an exception
        // destroys it before a handler below reports the error.
        WaitCursor warten;
        LLVerbindungenSchliessen();
        LLVerbindungenOeffnen();
        LLDatenstrukturDefinieren(quelle());
        LLSatzVariablenDefinieren(false, quelle(), QStringLiteral("Betrieb1"), 0);
        variablen();
        if (modus == Ausgabemodus::Design) {
            h.ListLabel1.defineLayout(QStringLiteral("Design report"), Report::ProjectKind::List, h.LLVorlage);
            return;
        }
        int kopien = 0;
        // The printer set-up runs without a filter, though the selection still had to succeed to
        // come this far. Afterwards only the tag changes, so the next click prints under an
        // unchanged caption.
        if (modus == Ausgabemodus::Druckereinrichtung) {
            LLDrucken(quelle(), modus, export_, ReportFilter::keiner(), kopien);
            druck->setModus(Ausgabemodus::Drucken);
            return;
        }
        LLDrucken(quelle(), modus, export_, *filter, kopien);
    } catch (const DbError &e) {
        reportError(QStringLiteral("Drucken"), e);
    } catch (const NumberedError &e) {
        reportError(QStringLiteral("Drucken"), StepError{e.number(), e.description()});
    }
}

void AuswertungsDruck::tabToPrintGroup(QWidget *last)
{
    // `cboLL` is left out because it takes no focus; the arrow that opens it stands in the chain.
    QList<QWidget *> kette{last};
    kette << druck->cmdLL << druck->cmdLLDown << cboLLFilter << cmdschliessen;
    TabOrder::apply(kette);
}
