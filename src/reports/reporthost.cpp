/*
 * Keeps the one report host and the look-ups that a running job repeats for each row. The job
 * cache turns the schema's relations into ready statements, runs each prepared statement again
 * with new keys and remembers parent rows and the engine's answers. It belongs to the host and is
 * replaced as a whole, so nothing in it needs updating singly. The defaults for a printing
 * window's hooks stand at the end.
 */
#include "reporthost.h"

#include "reportdatasource.h"
#include "reportjobcache.h"
#include "reportoutput.h"

#include "common/plantdb.h"
#include "common/sqlidentifier.h"
#include "platform/db.h"

#include <QSqlError>

namespace {

std::unique_ptr<ReportHost> &host()
{
    static std::unique_ptr<ReportHost> h;
    return h;
}

} // namespace

ReportHost::ReportHost() : m_cache(std::make_unique<JobCache>()) {}

// Defined here, where JobCache is a complete type; the header only declares it, and the unique_ptr
// cannot delete an incomplete type.
ReportHost::~ReportHost() = default;

ReportHost &ReportHost::instance()
{
    if (!host())
        host().reset(new ReportHost);
    return *host();
}

void ReportHost::reset()
{
    // References obtained earlier from frmAus9() are invalid after this.
    host().reset();
}

ReportHost &frmAus9()
{
    return ReportHost::instance();
}

ReportHost::JobCache &ReportHost::jobCache()
{
    return *m_cache;
}

void ReportHost::jobCacheLeeren()
{
    // Prepared statements, remembered rows and relation plans go together; references into the old
    // cache must not be used afterwards.
    m_cache = std::make_unique<JobCache>();
}

const QStringList &ReportHost::schemaFelder()
{
    if (m_felderGelesen)
        return m_felder;
    if (LLSchemaTabellen.isEmpty())
        LLSchemaLesen();
    const QSqlDatabase db = PlantDb::databaseOrError();
    QStringList felder;
    for (const LLSchemaEintrag &t : std::as_const(LLSchemaTabellen)) {
        QSqlQuery q(db);
        if (const DbError f = Db::query(q, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.Tabelle}))
            throw f;
        while (q.next()) {
            const QString name = q.value(0).toString();
            // A plain name is listed once however many tables have it, ignoring case; the
            // qualified name is added each time. Tables A and B with `lnummer` give "lnummer",
            // "A.lnummer" and "B.lnummer".
            if (!felder.contains(name, Qt::CaseInsensitive))
                felder << name;
            felder << t.Tabelle + u'.' + name;
        }
    }
    // Stored only after every table was read, so a failure halfway leaves the list unread and the
    // next call starts over.
    m_felder = felder;
    m_felderGelesen = true;
    return m_felder;
}

// --- The job's cache ------------------------------------------------------------------------------

RowCopy ReportHost::JobCache::rows(const QString &sql, const QVariantList &values)
{
    // The SQL text is the key, so values must be bound and not written into it; otherwise each row
    // would prepare a new statement. One that fails to prepare is not kept.
    auto it = statements.find(sql);
    if (it == statements.end()) {
        Statement s{QSqlQuery(PlantDb::databaseOrError()), {}};
        s.query.setForwardOnly(true);
        if (!s.query.prepare(sql))
            throw DbError::fromQt(s.query.lastError());
        it = statements.emplace(sql, std::move(s)).first;
    }
    return RowCopy::read(it->second.query, values, it->second.columns);
}

const RowCopy &ReportHost::JobCache::parentRows(const QString &sql, const QVariant &key)
{
    QHash<QString, RowCopy> &gemerkt = parents[sql];
    // Null gets a mark of its own, since toString() would make it equal to an empty text.
    const QString k = key.isNull() ? QStringLiteral("\x01null") : key.toString();
    if (auto it = gemerkt.constFind(k); it != gemerkt.constEnd())
        return *it;
    // A full store is emptied completely. The returned reference is therefore good only until the
    // next call.
    if (gemerkt.size() >= GemerkteZeilen)
        gemerkt.clear();
    return *gemerkt.insert(k, rows(sql, {key}));
}

bool ReportHost::JobCache::uses(const QString &prefix)
{
    auto it = prefixUsed.constFind(prefix);
    if (it != prefixUsed.constEnd())
        return *it;
    const bool used = frmAus9().ListLabel1.isFieldUsed(prefix + u'*');
    prefixUsed.insert(prefix, used);
    return used;
}

const QList<int> &ReportHost::JobCache::relationsOf(const QString &table)
{
    if (!relationsIndexed) {
        const ReportHost &h = frmAus9();
        // Entries are positions in `LLSchemaRelationen`, filed under the child table, so a table's
        // list leads to its parents.
        for (int j = 0; j <= h.LLRelationenMax(); ++j)
            relationsByChild[h.LLSchemaRelationen[j].FKTabelle].append(j);
        relationsIndexed = true;
    }
    static const QList<int> none;
    auto it = relationsByChild.constFind(table);
    return it == relationsByChild.constEnd() ? none : *it;
}

ReportHost::JobCache::Relation &ReportHost::JobCache::relation(int j)
{
    auto it = relations.find(j);
    if (it != relations.end())
        return *it;
    const ReportHost &h = frmAus9();
    const LLSchemaEintrag &r = h.LLSchemaRelationen[j];
    Relation plan;
    plan.parentPrefix = ElternPraefix(r);
    // The two statements go opposite ways: this one takes the child's foreign key value to the
    // parent, the next one the parent's key value to its children.
    plan.parentSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quoted(r.PKTabelle), quoted(r.PKSpalte));
    plan.subTableSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quoted(r.FKTabelle), quoted(r.FKSpalte));
    // Relations in which the parent is itself the child lead to the grandparents. The join lets
    // the same foreign key value fetch them directly, without reading the parent first.
    for (int k : relationsOf(r.PKTabelle)) {
        const LLSchemaEintrag &zweite = h.LLSchemaRelationen[k];
        const QString p = quoted(r.PKTabelle), gt = quoted(zweite.PKTabelle);
        plan.grandparents << Grandparent{
            GrosselternPraefix(r, zweite),
            QStringLiteral("SELECT %2.* FROM %1 INNER JOIN %2 ON %1.%3 = %2.%4 WHERE %1.%5 = ?")
                .arg(p, gt, quoted(zweite.FKSpalte), quoted(zweite.PKSpalte), quoted(r.PKSpalte))};
    }
    return *relations.insert(j, plan);
}

int ReportHost::JobCache::columnOf(ColumnSlot &slot, const RowCopy &rows, const QString &name)
{
    // The address of the column list shows whether the slot still fits. Another list may later lie
    // at the same address, so the name at the remembered position is compared too.
    const void *of = rows.columns().constData();
    const bool same = slot.of == of && slot.index >= 0 && slot.index < rows.columnCount() &&
                      rows.columns()[slot.index].name.compare(name, Qt::CaseInsensitive) == 0;
    if (!same) {
        slot.index = rows.indexOf(name);
        slot.of = of;
    }
    if (slot.index < 0)
        ReportFehler::werfen(ReportFehler::NotInListing, name);
    return slot.index;
}

// --- What a window adds ---------------------------------------------------------------------------

void ReportDataSource::prepare(Aufbereitung)
{
    // Reached when a window is used for a contract job without overriding prepare().
    ReportFehler::werfen(ReportFehler::MethodMissing, QStringLiteral("DatenAufbereiten"));
}

void ReportDataSource::declareRow(qint64, int)
{
    ReportFehler::werfen(ReportFehler::MethodMissing, QStringLiteral("DatLagerBestand"));
}

void ReportDataSource::extraVariables(Report::ReportEngine &) {}

void ReportDataSource::rowDeclared(const QString &, const RowCopy &) {}

std::optional<QStringList> ReportDataSource::columnsRead(const QString &) const
{
    // No value means that every column is read; an empty list would mean that the window adds
    // none.
    return std::nullopt;
}
