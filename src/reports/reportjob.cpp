#include "reportoutput.h"

#include "reportjobcache.h"
#include "reportjobsteps.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/freememory.h"
#include "platform/globals.h"
#include "platform/report/reporttexts.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <algorithm>

#include <cmath>

using Report::ReportEngine;
namespace Code = Report::Code;

namespace ReportJob {

int druckerInVorlage()
{
    return ReportEngine::setPrinterInPrinterFile(frmAus9().LLVorlage, g().Druckername);
}

int druckereinrichtung()
{
    ReportHost &h = frmAus9();
    return h.ListLabel1.printerSetup(h.LLVorlage);
}

int druckoptionen()
{
    return frmAus9().ListLabel1.optionsDialog(QStringLiteral("Choose printing options"));
}

int designer(Report::ProjectKind kind)
{
    ReportHost &h = frmAus9();
    h.LLFehler = h.ListLabel1.defineLayout(QStringLiteral("Design report"), kind, h.LLVorlage);
    return h.LLFehler;
}

void startFehler(int code)
{
    dialogs().plainMessage(QStringLiteral("Error during LlPrintWithBoxStart\nError No: ") + QString::number(code));
}

void previewError(int code)
{
    dialogs().plainMessage(QStringLiteral("Fehler beim Preview erstellen\nError No: ") + QString::number(code));
}

// The export module of a mode, empty for the modes that write no file.
QString moduleName(int modus)
{
    return modus == Ausgabemodus::Excel ? QStringLiteral("XLS")
           : modus == Ausgabemodus::Pdf ? QStringLiteral("PDF")
                                        : QString();
}

// Starts the engine's job in a mode: the print start, the preview or export target and the
// export's parameters. 0, or the code of the first call that failed.
int starten(Report::ProjectKind kind, int modus, const QString &exportName)
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    int options = modus == Ausgabemodus::Drucken ? ReportEngine::ToPrinter : ReportEngine::ToExport;
    if (kind == Report::ProjectKind::Label && modus == Ausgabemodus::Vorschau)
        options = ReportEngine::ToPreview;
    int rc = e.printWithBoxStart(kind, h.LLVorlage, options, h.LLDruckTitel);
    if (rc == Code::Ok && (modus == Ausgabemodus::Vorschau || modus == Ausgabemodus::Auswahl))
        rc = e.setOptionString(QStringLiteral("PRV"));
    const QString m = moduleName(modus);
    if (rc == Code::Ok && !m.isEmpty()) {
        rc = e.setOptionString(m);
        const QList<std::pair<QString, QString>> parameter{
            // The engine leaves an own template's "*** " out and never overwrites an export.
            {QStringLiteral("Export.File"), exportName + u'.' + m},
            {QStringLiteral("Export.Path"), File::inProgramFolder(File::Exporte)},
            {QStringLiteral("Export.Quiet"), QStringLiteral("1")},
            {QStringLiteral("Export.ShowResult"), QStringLiteral("1")}};
        for (const auto &[key, value] : parameter) {
            if (rc == Code::Ok)
                rc = e.xSetParameter(m, key, value);
        }
    }
    return rc;
}

// Ends a started job without output: a failed start, a failure raised while rows were printed.
// Nothing is written, so no half export is left.
void verwerfen()
{
    ReportEngine &e = frmAus9().ListLabel1;
    if (!e.isRunning())
        return;
    e.setOptionString(QStringLiteral("PRV"));
    e.printEnd();
}

// The preview after a job whose target was the preview, then its files deleted.
void vorschauZeigen(const QString &ziel)
{
    ReportHost &h = frmAus9();
    if (ziel == u"PRV") {
        h.LLFehler = h.ListLabel1.previewDisplay(h.LLVorlage);
        if (h.LLFehler != Code::Ok)
            previewError(h.LLFehler);
    }
    h.LLFehler = h.ListLabel1.previewDeleteFiles(h.LLVorlage);
    if (h.LLFehler != Code::Ok)
        previewError(h.LLFehler);
}

} // namespace ReportJob

using namespace ReportJob;

namespace {

// The parent and grandparent rows of the current row of `rs` (a row of `tabelle`), declared under
// their prefixes where the template prints any of their fields.
void declareParents(const RowCopy &rs, const QString &tabelle, ReportDataSource *quelle)
{
    ReportHost &h = frmAus9();
    ReportHost::JobCache &cache = h.jobCache();
    for (int j : cache.relationsOf(tabelle)) {
        ReportHost::JobCache::Relation &plan = cache.relation(j);
        const LLSchemaEintrag &r = h.LLSchemaRelationen[j];
        const QVariant &v = rs.field(ReportHost::JobCache::columnOf(plan.foreignKey, rs, r.FKSpalte));
        if (cache.uses(plan.parentPrefix)) {
            LLTabellenFelderDefinieren(cache.parentRows(plan.parentSql, v), plan.parentPrefix, true, quelle);
        }
        for (const auto &gp : std::as_const(plan.grandparents)) {
            if (!cache.uses(gp.prefix))
                continue;
            LLTabellenFelderDefinieren(cache.parentRows(gp.sql, v), gp.prefix, true, quelle);
        }
    }
}

// The columns of root table `table` a job reads where the window names those its own
// declarations read: the ones the template uses, the keys of the table's relations, those its
// order `order` names and the window's. Empty (every column) where the window may read any, and
// where that would be every column anyway.
QStringList columnsToRead(const QString &table, const QString &order, const ReportDataSource *source)
{
    const std::optional<QStringList> own = source ? source->columnsRead(table) : std::nullopt;
    if (!own)
        return {};
    const ReportHost &h = frmAus9();
    QSqlQuery q(PlantDb::databaseOrError());
    if (Db::query(q, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        return {};
    const auto isKey = [&](const QString &column) {
        return std::any_of(h.LLSchemaRelationen.cbegin(), h.LLSchemaRelationen.cend(), [&](const LLSchemaEintrag &r) {
            return (r.FKTabelle == table && r.FKSpalte.compare(column, Qt::CaseInsensitive) == 0) ||
                   (r.PKTabelle == table && r.PKSpalte.compare(column, Qt::CaseInsensitive) == 0);
        });
    };
    int all = 0;
    QStringList read;
    while (q.next()) {
        const QString c = q.value(0).toString();
        ++all;
        // A name the order merely contains is read as well: one column too many costs little, one
        // too few would leave the rows unsorted.
        if (h.ListLabel1.isFieldUsed(table + u'.' + c) || own->contains(c, Qt::CaseInsensitive) || isKey(c) ||
            order.contains(c, Qt::CaseInsensitive))
            read << c;
    }
    return read.size() == all ? QStringList() : read;
}

} // namespace

int LLUntertabelleLiefern(bool untertabelle, RowCopy &rs, int index, int tabellenZaehler, ReportDataSource *quelle)
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    ReportHost::JobCache &cache = h.jobCache();
    if (!rs.isEmpty()) {
        rs.moveFirst();
        const QString tabelle =
            untertabelle ? h.LLSchemaRelationen.at(index).FKTabelle : h.LLSchemaTabellen.at(index).Tabelle;
        const QString prefix = tabelle + u'.';
        const int anteil = int(std::lround(100.0 / std::max(1, e.rootTableCount())));
        // Every row prints; the bar counts them all.
        const int n = rs.rowCount();
        const QString zeilen = Report::text(QStringLiteral("Fortschritt"), QStringLiteral("zeilen"));
        do {
            if (!untertabelle) {
                const double prozent = double(anteil) * (rs.position() + 1) / n + double(anteil) * tabellenZaehler;
                e.setBoxText(h.LLDruckTitel, int(std::lround(prozent)));
                e.setBoxCount(zeilen, rs.position() + 1, n);
            }
            LLTabellenFelderDefinieren(rs, prefix, true, quelle);
            declareParents(rs, tabelle, quelle);
            int r = e.printFields();
            while (r == Code::Repeat) {
                e.print();
                r = e.printFields();
            }
            if (r == Code::Aborted) {
                e.printEnd();
                return Code::Aborted;
            }
            while (r == Code::TableChange) {
                const QString relation = e.currentTableRelation();
                const QString sortierung = e.currentTableSortOrder();
                const int x = RelationIndex(relation);
                if (x < 0)
                    ReportFehler::werfen(ReportFehler::IndexOutOfRange, relation);
                ReportHost::JobCache::Relation &plan = cache.relation(x);
                const LLSchemaEintrag &rx = h.LLSchemaRelationen[x];
                const QVariant &v = rs.field(ReportHost::JobCache::columnOf(plan.key, rs, rx.PKSpalte));
                RowCopy unter = cache.rows(plan.subTableSql, {v});
                if (!sortierung.isEmpty())
                    unter.sort(sortierung);
                r = LLUntertabelleLiefern(true, unter, x, 0, quelle);
                if (r == Code::Aborted) {
                    e.printEnd();
                    return Code::Aborted;
                }
            }
            rs.moveNext();
        } while (!rs.eof());
    }
    int r = e.printFieldsEnd();
    while (r == Code::Repeat)
        r = e.printFieldsEnd();
    return r;
}

int LLDrucken(ReportDataSource *quelle, int modus, const QString &exportName, const ReportFilter &filter, int &kopien)
{
    ReportHost &h = frmAus9();
    ReportEngine &e = h.ListLabel1;
    if (kopien == 0)
        kopien = 1;
    if (modus < Ausgabemodus::Vorschau || modus > Ausgabemodus::Druckereinrichtung || modus == Ausgabemodus::Design)
        return h.LLFehler = -1;
    if (!h.verbunden)
        ReportFehler::werfen(ReportFehler::ObjectNotSet, QStringLiteral("LLVerbindungTabellen"));

    // No prepared statement outlives the job on the plant connection, and a failure raised while
    // rows are printed ends the engine's job without writing anything. The rows and look-ups the
    // job let go of go back to the system with it.
    const auto aufraeumen = qScopeGuard([&h] {
        verwerfen();
        h.jobCacheLeeren();
        releaseFreeMemory();
    });
    for (int kopie = 1; kopie <= kopien; ++kopie) {
        h.jobCacheLeeren();
        if (modus != Ausgabemodus::Druckereinrichtung)
            h.LLFehler = druckerInVorlage();
        LLDatenstrukturDefinieren(quelle);
        if (modus == Ausgabemodus::Druckereinrichtung) {
            // Once, whatever the copies; nothing is printed.
            h.LLFehler = druckereinrichtung();
            break;
        }
        h.LLFehler = starten(Report::ProjectKind::List, modus, exportName);
        if (h.LLFehler != Code::Ok) {
            verwerfen();
            startFehler(h.LLFehler);
            return h.LLFehler;
        }
        if (modus == Ausgabemodus::Auswahl)
            h.LLFehler = druckoptionen();
        if (h.LLFehler == Code::Aborted) {
            verwerfen();
            return h.LLFehler;
        }
        const QString ziel = e.getOptionString();
        while (e.print() == Code::Repeat) {
        }
        if (e.rootTableCount() != 0) {
            int zaehler = 0;
            int r = Code::Ok;
            do {
                const QString tabelle = e.currentTable();
                const QString sortierung = e.currentTableSortOrder();
                const int index = TabellenIndex(tabelle);
                if (index < 0)
                    ReportFehler::werfen(ReportFehler::IndexOutOfRange, tabelle);
                std::optional<RowCopy> rs = openRecordsetWatched(
                    filter.sql(tabelle, columnsToRead(tabelle, sortierung, quelle)), filter.werte(), sortierung);
                if (!rs)
                    return h.LLFehler = Code::Aborted;
                r = LLUntertabelleLiefern(false, *rs, index, zaehler, quelle);
                ++zaehler;
            } while (r == Code::TableChange);
            if (r == Code::Aborted)
                return h.LLFehler = Code::Aborted;
        }
        if (const int rc = e.printEnd(); rc != Code::Ok)
            h.LLFehler = rc;
        vorschauZeigen(ziel);
    }
    // The top-level record sets' connection goes with the completed job; the next job opens the
    // connections again.
    h.verbunden = false;
    return h.LLFehler;
}
