/*
 * Prints what needs no tree of tables: flat lists, labels and contract lists, and opens the
 * designer for lists and contracts. List and label jobs walk the host's row set `datLL1`,
 * declaring each row to the engine before printing it; the contract job hands that work to the
 * window's prepare(). Engine, rows and `LLFehler` are shared through frmAus9(), so a job works on
 * whatever rows the caller left there. The order is fixed: sample declarations, start, target
 * read, rows, end, preview.
 */
#include "reportoutput.h"

#include "reportjobsteps.h"
#include "reportvalues.h"

#include "platform/format.h"
#include "platform/report/reporttexts.h"

#include <QScopeGuard>

#include <cmath>

using Report::ReportEngine;
namespace Code = Report::Code;

using namespace ReportJob;

namespace {

// The modes run from 0 to 6 with Design (2) cut out of the middle, so 0, 1 and 3 to 6 pass while
// -1, 2 and 7 are refused. The printer setup passes too, although it prints nothing; the jobs
// branch off for it later.
bool laeuft(int modus)
{
    return modus >= Ausgabemodus::Vorschau && modus <= Ausgabemodus::Druckereinrichtung &&
           modus != Ausgabemodus::Design;
}

// A list row: by the window's own declaration where it has one, else every field of the row, or
// of a running job only the fields in `used` (the columns its template prints).
void declareRow(ReportDataSource *quelle, int pass, const QVector<int> *used = nullptr)
{
    ReportHost &h = frmAus9();
    // A Null field is not declared, so nothing of the row before may stay.
    h.ListLabel1.defineFieldStart();
    // The window's own declaration wins over `used`: it is given just the row's `lnummer` and the
    // pass, so it has to find the other values itself.
    if (quelle && quelle->declaresRows()) {
        quelle->declareRow(h.datLL1.field(QStringLiteral("lnummer")).toLongLong(), pass);
    } else if (used) {
        const RowCopy &rs = h.datLL1;
        for (const int c : *used) {
            const RowColumn &col = rs.columns()[c];
            if (const auto d = ReportValues::declare(col.type, rs.field(c), ReportValues::Use::ListRow))
                h.ListLabel1.defineField(col.name, d->contents, d->type);
        }
    } else {
        LLFelderAusRecordset(0, true);
    }
}

// The columns of the rows that the running job's template uses: a list of ten years declares
// nothing else of its rows' dozens of columns.
QVector<int> usedColumns()
{
    ReportHost &h = frmAus9();
    // Column positions, not names, are kept, so the result fits `datLL1` only as long as its
    // columns stay the same. LLDruckListe() asks once after the start instead of for every row.
    QVector<int> used;
    for (int c = 0; c < h.datLL1.columnCount(); ++c) {
        if (h.ListLabel1.isFieldUsed(h.datLL1.columns()[c].name))
            used << c;
    }
    return used;
}

// The position counts from 0, hence the + 1: of three rows the first gives 33, the second 67, the
// last 100. No rows give 0 instead of a division by zero. Passes are not considered, so the bar
// starts again in a second pass.
int prozent(const RowCopy &rs)
{
    return rs.rowCount() == 0 ? 0 : int(std::lround((rs.position() + 1) * 100.0 / rs.rowCount()));
}

// The end of a list or contract job: the table's end, the job's end, and the preview where the
// mode asks for one.
int endTable(int modus, const QString &ziel)
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    do
        h.LLFehler = e.printFieldsEnd();
    while (h.LLFehler == Code::Repeat);
    // An abort while the table is closed still has to end the engine's job, but shows no preview;
    // the code of that printEnd() is dropped so that the caller sees the abort.
    if (h.LLFehler == Code::Aborted) {
        e.printEnd();
        return h.LLFehler;
    }
    // Only a failure replaces the code: an Ok from printEnd() must not hide a failure that
    // printFieldsEnd() reported.
    if (const int rc = e.printEnd(); rc != Code::Ok)
        h.LLFehler = rc;
    // The options dialog may have chosen another target than the preview; vorschauZeigen() decides
    // by `ziel`, which was read before printing.
    if (modus == Ausgabemodus::Vorschau || modus == Ausgabemodus::Auswahl)
        vorschauZeigen(ziel);
    return h.LLFehler;
}

// The start of a list or contract job after its first declarations: the printer into the
// template, the print start; false when the job goes no further.
bool startList(int modus, const QString &exportName)
{
    ReportHost &h = frmAus9();
    if (modus != Ausgabemodus::Druckereinrichtung)
        h.LLFehler = druckerInVorlage();
    // The setup ends here with false although nothing failed. Callers therefore return `LLFehler`
    // on false and must not take false itself for an error.
    if (modus == Ausgabemodus::Druckereinrichtung) {
        h.LLFehler = druckereinrichtung();
        return false;
    }
    h.LLFehler = starten(Report::ProjectKind::List, modus, exportName);
    if (h.LLFehler != Code::Ok) {
        // A template that is missing or broken is reported as the container job reports it.
        verwerfen();
        startFehler(h.LLFehler);
        return false;
    }
    // In the other modes `LLFehler` is still Ok from the start, so the abort test below concerns
    // the dialog alone. By then the job is running, and it must be discarded before leaving.
    if (modus == Ausgabemodus::Auswahl)
        h.LLFehler = druckoptionen();
    if (h.LLFehler == Code::Aborted) {
        verwerfen();
        return false;
    }
    return true;
}

} // namespace

// Mode 0 declares the current row of `datLL1` under its column names and ignores the other values.
// Modes 1 to 4 declare one value under `name`: a number, a date, a truth value or a text, each
// read from its own parameter. Another mode declares nothing.
void LLFelderAusRecordset(int modus, bool alsFeld, const QString &name, double zahl, const QDate &datum, bool janein,
                          const QString &text)
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    auto declare = [&](const QString &n, const QString &contents, Report::ValueType type) {
        if (alsFeld)
            e.defineField(n, contents, type);
        else
            e.defineVariable(n, contents, type);
    };
    switch (modus) {
    case 0: {
        const RowCopy &rs = h.datLL1;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const RowColumn &col = rs.columns()[c];
            if (const auto d = ReportValues::declare(col.type, rs.field(c), ReportValues::Use::ListRow))
                declare(col.name, d->contents, d->type);
        }
        break;
    }
    case 1:
        declare(name, ReportValues::numberText(zahl), Report::ValueType::Number);
        break;
    case 2:
        declare(name, Format::datum(datum), Report::ValueType::Date);
        break;
    case 3:
        declare(name, janein ? QStringLiteral("True") : QStringLiteral("False"), Report::ValueType::Boolean);
        break;
    case 4:
        // A text becomes a variable whatever `alsFeld` says; with `alsFeld` true the same name
        // then exists both as variable and as field.
        e.defineVariable(name, text, Report::ValueType::Text);
        declare(name, text, Report::ValueType::Text);
        break;
    default:
        break;
    }
}

void declareWindowListRow()
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    const RowCopy &rs = h.datLL1;
    // The template's use of a field is asked only during a running job; before one, every column
    // is offered. The values take the LabelRow form, not the ListRow form of declareRow().
    const bool nurBenutzte = e.isRunning();
    for (int c = 0; c < rs.columnCount(); ++c) {
        const RowColumn &col = rs.columns()[c];
        if (nurBenutzte && !e.isFieldUsed(col.name))
            continue;
        if (const auto d = ReportValues::declare(col.type, rs.field(c), ReportValues::Use::LabelRow))
            e.defineField(col.name, d->contents, d->type);
    }
}

int LLDruckListe(ReportDataSource *quelle, int modus, const QString &exportName)
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    RowCopy &rs = h.datLL1;
    if (!laeuft(modus))
        return h.LLFehler = -1;
    rs.moveFirst();
    // Declared before the start and without `used`, because no template is running yet that could
    // be asked which columns it prints.
    declareRow(quelle, 0);
    if (!startList(modus, exportName))
        return h.LLFehler;
    // Set only now, since startList() cleans up after its own failures. It covers an exception
    // raised while rows print; after a normal end it does nothing, as verwerfen() returns when no
    // job runs.
    const auto beiFehler = qScopeGuard(&verwerfen);
    const QString ziel = e.getOptionString();
    rs.moveFirst();
    e.print();
    const int durchgaenge = quelle ? quelle->passes() : 1;
    const QVector<int> benutzte = usedColumns();
    const QString zeilen = Report::text(QStringLiteral("Fortschritt"), QStringLiteral("zeilen"));
    // Widened before multiplying, so that rows times passes is not computed in int.
    const qint64 alle = qint64(rs.rowCount()) * durchgaenge;
    int pass = 0;
    while (!rs.eof()) {
        e.setBoxText(QStringLiteral("Printing invoice"), prozent(rs));
        // The count runs on across passes: with 40 rows and two passes, the first row of the
        // second pass shows 1 * 40 + 0 + 1 = 41 of 80.
        e.setBoxCount(zeilen, qint64(pass) * rs.rowCount() + rs.position() + 1, alle);
        declareRow(quelle, pass, &benutzte);
        int r = e.printFields();
        // Repeat means the row is still to be printed: print() goes on and the same declared
        // fields are offered again. Moving to the next row here would lose this one. The code of
        // print() is kept, as an abort can arrive through it as well.
        while (r == Code::Repeat) {
            h.LLFehler = e.print();
            r = e.printFields();
        }
        // An abort in the box ends the job at once, without output.
        if (r == Code::Aborted || h.LLFehler == Code::Aborted) {
            e.printEnd();
            return h.LLFehler = Code::Aborted;
        }
        rs.moveNext();
        // The plant diary prints its rows once more in the next pass.
        if (rs.eof() && pass + 1 < durchgaenge) {
            ++pass;
            rs.moveFirst();
        }
    }
    return endTable(modus, ziel);
}

// No `used` is passed, so the designer is offered the columns of the row and not just those a
// template already prints.
int LLDesignListe(ReportDataSource *quelle)
{
    frmAus9().datLL1.moveFirst();
    declareRow(quelle, 0);
    return designer(Report::ProjectKind::List);
}

void LLEtikettenFelder(bool alsFeld, ReportDataSource *, const QString &praefix)
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    const RowCopy &rs = h.datLL1;
    const QString prefix = praefix + u'_';
    // Values of the row before go first: a field without a declaration would otherwise keep the
    // old row's value. The underscore belongs to the prefix, so `A` clears and declares names such
    // as `A_lnummer`.
    e.clearPrefix(prefix);
    for (int c = 0; c < rs.columnCount(); ++c) {
        const RowColumn &col = rs.columns()[c];
        const auto d = ReportValues::declare(col.type, rs.field(c), ReportValues::Use::LabelRow);
        if (!d)
            continue;
        if (alsFeld)
            e.defineField(prefix + col.name, d->contents, d->type);
        else
            e.defineVariable(prefix + col.name, d->contents, d->type);
    }
}

// The result is carried in `rc`, not in `LLFehler`: a refused mode or a failed start leaves the
// host's value alone, so callers must use the return value.
int LLDruckEtiketten(ReportDataSource *quelle, int modus, const QString &exportName, const QString &praefix)
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    RowCopy &rs = h.datLL1;
    if (!laeuft(modus))
        return -1;
    rs.moveFirst();
    LLEtikettenFelder(false, quelle, praefix);
    if (modus == Ausgabemodus::Druckereinrichtung)
        return druckereinrichtung();
    int rc = starten(Report::ProjectKind::Label, modus, exportName);
    if (rc != Code::Ok) {
        verwerfen();
        startFehler(rc);
        return rc;
    }
    if (modus == Ausgabemodus::Auswahl)
        rc = druckoptionen();
    if (rc == Code::Aborted) {
        verwerfen();
        return rc;
    }
    const auto beiFehler = qScopeGuard(&verwerfen);
    const QString ziel = e.getOptionString();
    const int anzahl = quelle ? quelle->labelCount() : 1;
    const QString etiketten = Report::text(QStringLiteral("Fortschritt"), QStringLiteral("etiketten"));
    // With 12 rows and 3 labels each the total is 36. A label count of 0 makes the inner loop run
    // not at all, and the rows are passed over.
    const qint64 alle = qint64(rs.rowCount()) * anzahl;
    qint64 gedruckt = 0;
    while (!rs.eof()) {
        for (int i = 0; i < anzahl; ++i) {
            LLEtikettenFelder(false, quelle, praefix);
            // Each label is one print() of its own; there are no table lines, hence no
            // printFields() and no Repeat.
            if (e.print() == Code::Aborted) {
                e.printEnd();
                return Code::Aborted;
            }
            e.setBoxText(QStringLiteral("Printing label..."), prozent(rs));
            e.setBoxCount(etiketten, ++gedruckt, alle);
        }
        rs.moveNext();
    }
    rc = e.printEnd();
    vorschauZeigen(ziel);
    return rc;
}

// The window is needed twice: one sample row before the start tells the engine the fields, then
// Live prints the rows itself after the first print(). That is why there is no row loop here and
// `datLL1` is not touched.
int LLDruckVertraege(ReportDataSource *quelle, int modus, const QString &exportName)
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    if (!laeuft(modus))
        return h.LLFehler = -1;
    if (!quelle)
        ReportFehler::werfen(ReportFehler::MethodMissing, QStringLiteral("DatenAufbereiten"));
    e.defineFieldStart();
    quelle->prepare(ReportDataSource::Aufbereitung::TestUebergabe);
    if (!startList(modus, exportName))
        return h.LLFehler;
    const auto beiFehler = qScopeGuard(&verwerfen);
    const QString ziel = e.getOptionString();
    e.print();
    quelle->prepare(ReportDataSource::Aufbereitung::Live);
    // A stop while the lines were read or printed ends the job at once, without output.
    if (h.LLFehler == Code::Aborted || e.boxAborted()) {
        e.printEnd();
        return h.LLFehler = Code::Aborted;
    }
    return endTable(modus, ziel);
}

int LLDesignVertraege(ReportDataSource *quelle)
{
    // Checked before any field is cleared, as the sample row below can come only from the window.
    if (!quelle)
        ReportFehler::werfen(ReportFehler::MethodMissing, QStringLiteral("DatenAufbereiten"));
    frmAus9().ListLabel1.defineFieldStart();
    quelle->prepare(ReportDataSource::Aufbereitung::TestUebergabe);
    return designer(Report::ProjectKind::List);
}
