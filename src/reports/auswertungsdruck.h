#pragma once

#include "reports/druckschalter.h"
#include "reports/reportfilter.h"

#include "ui/evaluationwindow.h"

#include <optional>

class QComboBox;
class ReportDataSource;

// An evaluation window that prints through the report layer: the report chooser `cboLLFilter`
// and the print command `Druckschalter` (`cmdLL`, `cmdLLDown`, `cboLL`). A click on `cmdLL` runs
// the job in a fixed order: the precondition, the template path, the export name, the selection,
// the report connections closed and opened again, the plant's data structure, the plant's own
// record ("Betrieb1") and the window's variables as report variables, then the job in the mode of
// `cmdLL` (mode 2 opens the designer on the template instead). Windows fill in the hooks.
class AuswertungsDruck : public EvaluationWindow
{
    Q_OBJECT
public:
    explicit AuswertungsDruck(const QString &name, QWidget *parent = nullptr);

    QComboBox *cboLLFilter;
    Druckschalter *druck;

    // Fills the chooser with the templates whose names contain `reportName`; none disables the
    // print command and says so.
    void berichteFuellen(const QString &reportName);
    // Mode 6 (the printer set-up, reached by Ctrl+P) leaves the print mode at 1 once it has run.
    virtual void cmdLL_Click();

protected:
    // False stops the job before anything is touched (the window has said why).
    virtual bool vorbedingung() { return true; }
    // The rows to print; none (after the window's message) prints nothing and runs no query.
    virtual std::optional<ReportFilter> auswahl() { return ReportFilter::keiner(); }
    // Report variables beyond the plant's record.
    virtual void variablen() {}
    // The export file's name without folder and extension: the report's name (without the mark
    // of the plant's own folder), "_" and today as dd.mm.yyyy.
    virtual QString exportName() const;
    virtual ReportDataSource *quelle() { return nullptr; }
    // The first steps of every print: the progress box's title and the chosen list template's path
    // (`LLVorlage`); gives the export name.
    QString vorlageWaehlen();
    // A field that shows an entry it refused would print with the value it kept: true, after the
    // field has refused it again with its message; the print then does nothing.
    bool eingabeAbgewiesen();
    // A selection without rows: the two texts (`form`, "Allgemein", "Datensatz" and
    // "Datensatz1"), critical, under MeldungTitel2.
    static void keineDatensaetzeMelden(const QString &form);
    // Tab goes from `last` to the print group and ends there: the print switch, the report
    // chooser, close.
    void tabToPrintGroup(QWidget *last);
};
