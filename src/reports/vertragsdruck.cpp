/*
 * Prints, previews, exports or opens for design the form of one contract, and sets the printer a
 * form slot names. The contract's keys are read first, then the template and printer are settled,
 * the variables and data structure defined, and the job started last. The steps hand their results
 * on through the report host of `frmAus9()` and the global `Druckername`, so their order matters.
 */
#include "vertragsdruck.h"

#include "druckerslots.h"
#include "reportoutput.h"
#include "vertragsvariablen.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/globals.h"
#include "platform/report/reportcodes.h"
#include "ui/reportauswahl.h"

#include <QFile>

void FormulardruckerAnwenden(int formularslot)
{
    const RowCopy r =
        RecordsetOeffnen(QStringLiteral("SELECT formular FROM Einstellungformulare WHERE Nummer = ?"), {formularslot});
    if (r.isEmpty() || r.value(0, 0).isNull())
        return;
    const QSqlDatabase db = PlantDb::databaseOrError();
    QStringList bezeichnungen;
    if (const DbError e = Druckerslots::bezeichnungen(db, &bezeichnungen))
        throw e;
    // The stored number is a position in a list and no printer slot; the labels and the first line
    // of this form slot are needed to convert it.
    const int slot =
        Druckerslots::slotAusPosition(bezeichnungen, Druckerslots::ersteZeile(formularslot), r.value(0, 0).toInt());
    QString name;
    if (const DbError e = Druckerslots::geraetename(db, slot, &name))
        throw e;
    // The test is for a null name, which leaves the printer chosen before in force.
    if (!name.isNull())
        g().Druckername = name;
}

bool VertragDrucken(const QWidget *fenster, qint64 schluessel, int modus, const QString &formular, int kopien,
                    const QString &exportName)
{
    RowCopy vertrag =
        RecordsetOeffnen(QStringLiteral("SELECT Lieferant, Artikel FROM Vertraege WHERE lnummer = ?"), {schluessel});
    if (vertrag.isEmpty())
        ReportFehler::werfen(ReportFehler::NoCurrentRecord, QStringLiteral("Vertraege"));
    vertrag.moveFirst();
    ReportHost &h = frmAus9();
    QString erweiterung, name = formular;
    LLVorlagePfad(fenster, erweiterung, name);
    FormulardruckerAnwenden(25);
    if (!QFile::exists(h.LLVorlage)) {
        KeinFormularMeldung();
        return false;
    }
    // A Null key becomes 0 here, and the look-up of number 0 then decides whether the print fails
    // with 3021.
    VertragsvariablenDefinieren(vertrag.field(QStringLiteral("Lieferant")).toLongLong(),
                                vertrag.field(QStringLiteral("Artikel")).toLongLong());
    h.LLDruckTitel = Texte::textOrEmpty(QStringLiteral("LL"), QStringLiteral("Drucken"));
    const ReportFilter filter = ReportFilter::bedingung(QStringLiteral(" WHERE [lnummer] IN (?)"), {schluessel});
    LLVerbindungenSchliessen();
    LLVerbindungenOeffnen();
    LLDatenstrukturDefinieren(nullptr);
    // Each call replaces `datLL1`; with the contract second, its row is the one left there for the
    // job.
    LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Betrieb1"), 0);
    LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Vertraege"), schluessel);
    switch (modus) {
    case Ausgabemodus::Vorschau:
    case Ausgabemodus::Drucken:
    case Ausgabemodus::Auswahl:
    case Ausgabemodus::Excel:
    case Ausgabemodus::Pdf: {
        // With `kopien` 3, printing passes 3, while a preview or a PDF passes 0.
        int n = modus == Ausgabemodus::Drucken ? kopien : 0;
        return LLDrucken(nullptr, modus, exportName, filter, n) != Report::Code::Aborted;
    }
    // The designer gets no filter and counts as done once the call returns.
    case Ausgabemodus::Design:
        h.ListLabel1.defineLayout(QStringLiteral("Design report"), Report::ProjectKind::List, h.LLVorlage);
        return true;
    default:
        return false;
    }
}
