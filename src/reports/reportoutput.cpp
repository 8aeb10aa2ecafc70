#include "reportoutput.h"

#include "reportjobcache.h"
#include "reportvalues.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "common/sqlidentifier.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/freememory.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "platform/report/reporttexts.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QSet>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

QString abfrage(const QString &tabelle)
{
    return QStringLiteral("SELECT * FROM ") + quoted(tabelle);
}

} // namespace

// --- Template paths and helpers ------------------------------------------------------------------

void LLVorlagePfad(const QWidget *fenster, QString &erweiterung, QString &name)
{
    if (erweiterung.isEmpty())
        erweiterung = QStringLiteral(".lst");
    if (name.isEmpty()) {
        const auto *chooser = fenster ? fenster->findChild<const QComboBox *>(QStringLiteral("cboLLFilter")) : nullptr;
        if (!chooser)
            ReportFehler::werfen(ReportFehler::MethodMissing, QStringLiteral("cboLLFilter"));
        name = chooser->currentText();
    }
    const Globals &gl = g();
    if (name.startsWith(QStringLiteral("*** "))) {
        // Without an own report folder the name stays a bare file name, which the job reports missing.
        const QString datei = name.mid(4) + erweiterung;
        frmAus9().LLVorlage = gl.Auswertungspfad.isEmpty() ? datei : Files::resolve(gl.Auswertungspfad, datei);
        return;
    }
    frmAus9().LLVorlage = Files::resolve(File::inProgramFolder(File::Reporte), name + erweiterung);
}

QString SortierungAusVorlage(const QString &vorlage, const QStringList &felder)
{
    QFile f(vorlage);
    if (!f.open(QIODevice::ReadOnly))
        throw NumberedError(53, QStringLiteral("Datei nicht gefunden: ") + vorlage);
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (lines.size() < 3)
        return {};
    QString line = lines[2];
    if (line.endsWith(u'\r'))
        line.chop(1);
    if (line.size() <= 5 || line.contains(QStringLiteral("default")))
        return {};
    const std::optional<QString> order =
        ReportFilter::geprueft(line.mid(5), felder.isEmpty() ? frmAus9().schemaFelder() : felder);
    return order ? QStringLiteral(" ORDER BY ") + *order : QString();
}

QString BetragInWorten(double betrag)
{
    static const char *const words[] = {"null ", "eins ",  "zwei ",   "drei ", "vier ",
                                        "fünf ", "sechs ", "sieben ", "acht ", "neun "};
    const QString figures = Format::number(std::fabs(betrag), 2);
    QString out;
    for (int i = 0; i < figures.size(); ++i) {
        const QChar c = figures[i];
        if (c.isDigit()) {
            out += QString::fromUtf8(words[c.digitValue()]);
        } else if (c == u',') {
            out += u',' + figures.mid(i + 1, 2);
            break;
        }
    }
    // A cancellation prints its amount with the sign it has; a value that rounds to 0,00 has none.
    const bool negative = betrag < 0 && figures != QStringLiteral("0,00");
    return negative ? QStringLiteral("minus ") + out : out;
}

// --- Report connections and schema ---------------------------------------------------------------

namespace {

// Everything the snapshot and the checked column names derive from: the statements of the plant's
// schema and of the connection's TEMP tables, which stand in front of a plant table of their name.
QStringList schemaStand(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e =
            Db::query(q, QStringLiteral("SELECT type, name, sql FROM sqlite_master UNION ALL "
                                        "SELECT type, name, sql FROM sqlite_temp_master ORDER BY 1, 2, 3")))
        throw e;
    QStringList stand;
    while (q.next())
        stand << q.value(0).toString() + u'\n' + q.value(1).toString() + u'\n' + q.value(2).toString();
    return stand;
}

} // namespace

namespace {

// Child table and column, parent table; the parent's key is its primary key.
struct UnboundRelation
{
    QString kind, spalte, eltern;
};
const UnboundRelation UnboundRelations[] = {
    {QStringLiteral("Bewegungen"), QStringLiteral("Vorgang"), QStringLiteral("Vorgänge")},
    {QStringLiteral("Bewegungen"), QStringLiteral("artikel"), QStringLiteral("Artikel")},
    {QStringLiteral("Bewegungen"), QStringLiteral("Einheit"), QStringLiteral("Einheiten")},
};

} // namespace

void LLSchemaLesen()
{
    ReportHost &h = frmAus9();
    const QSqlDatabase db = PlantDb::databaseOrError();
    // Every job refreshes the snapshot; an unchanged schema keeps it and its column names.
    QStringList stand = schemaStand(db);
    if (!h.LLSchemaTabellen.isEmpty() && stand == h.m_schemaStand)
        return;
    QList<LLSchemaEintrag> tabellen;
    for (const QString &name : Schema::tableNames(db)) {
        LLSchemaEintrag t;
        t.Tabelle = name;
        t.Abfrage = abfrage(name);
        tabellen << t;
    }
    std::sort(tabellen.begin(), tabellen.end(),
              [](const LLSchemaEintrag &a, const LLSchemaEintrag &b) { return a.Tabelle < b.Tabelle; });

    QList<LLSchemaEintrag> relationen;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A foreign key that names no parent column refers to the parent's primary key.
    const QString sql = QStringLiteral(
        "SELECT m.name, f.\"table\", f.\"from\", coalesce(f.\"to\", (SELECT p.name FROM pragma_table_info(f.\"table\") "
        "p "
        "WHERE p.pk = 1)) FROM sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = 'table'");
    if (const DbError e = Db::query(q, sql))
        throw e;
    QSet<QString> known;
    for (const LLSchemaEintrag &t : std::as_const(tabellen))
        known.insert(t.Tabelle);
    while (q.next()) {
        LLSchemaEintrag r;
        r.FKTabelle = q.value(0).toString();
        r.PKTabelle = q.value(1).toString();
        r.FKSpalte = q.value(2).toString();
        r.PKSpalte = q.value(3).toString();
        if (!known.contains(r.FKTabelle))
            continue;
        r.RelationID = r.PKTabelle + u'2' + r.FKTabelle;
        r.Abfrage = abfrage(r.PKTabelle);
        relationen << r;
    }
    q.finish();
    // A document's positions name their document and their article in every plant, but the plant
    // structure ties them by no foreign key (old plants would refuse one over stray rows). Forms
    // print them as a sub-table of the document, with the article's name and unit, all the same.
    for (const auto &[kind, spalte, eltern] : UnboundRelations) {
        const bool vorhanden = std::any_of(relationen.cbegin(), relationen.cend(), [&](const LLSchemaEintrag &r) {
            return r.FKTabelle == kind && r.FKSpalte.compare(spalte, Qt::CaseInsensitive) == 0 && r.PKTabelle == eltern;
        });
        if (vorhanden || !known.contains(kind) || !known.contains(eltern))
            continue;
        if (const DbError e =
                Db::query(q, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk = 1"), {eltern}))
            throw e;
        const QString schluessel = q.next() ? q.value(0).toString() : QString();
        q.finish();
        if (schluessel.isEmpty())
            continue;
        LLSchemaEintrag r;
        r.FKTabelle = kind;
        r.PKTabelle = eltern;
        r.FKSpalte = spalte;
        r.PKSpalte = schluessel;
        r.RelationID = r.PKTabelle + u'2' + r.FKTabelle;
        r.Abfrage = abfrage(r.PKTabelle);
        relationen << r;
    }
    // A child that refers to one parent through several columns ("Fahrzeug1" to "Fahrzeug3") has
    // one id for all of them: the first column wins a look-up by id.
    std::sort(relationen.begin(), relationen.end(), [](const LLSchemaEintrag &a, const LLSchemaEintrag &b) {
        return std::tie(a.FKTabelle, a.FKSpalte, a.PKTabelle) < std::tie(b.FKTabelle, b.FKSpalte, b.PKTabelle);
    });
    h.LLSchemaTabellen = tabellen;
    h.LLSchemaRelationen = relationen;
    h.m_schemaStand = std::move(stand);
    h.m_felderGelesen = false;
    h.m_felder.clear();
}

void LLVerbindungenOeffnen()
{
    LLSchemaLesen();
    frmAus9().verbunden = true;
}

void LLVerbindungenSchliessen()
{
    ReportHost &h = frmAus9();
    h.verbunden = false;
    h.jobCacheLeeren();
}

RowCopy RecordsetOeffnen(const QString &sql, const QVariantList &werte)
{
    return RowCopy::read(PlantDb::databaseOrError(), sql, werte);
}

namespace {

// Whether a second connection on the file sees for `sql` what `db` sees: no open transaction,
// and no TEMP table or view of the connection named in it.
bool sameView(const QSqlDatabase &db, const QString &sql)
{
    sqlite3 *h = Db::rawHandle(db);
    if (!h || !sqlite3_get_autocommit(h) || Db::filePathOf(db.connectionName()).isEmpty())
        return false;
    if (sql.contains(QStringLiteral("temp."), Qt::CaseInsensitive))
        return false;
    QSqlQuery q(db);
    if (Db::query(q, QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type IN ('table', 'view')")))
        return false;
    while (q.next()) {
        const QString name = q.value(0).toString();
        const QRegularExpression wort(QStringLiteral("(^|[^\\w])") + QRegularExpression::escape(name) +
                                          QStringLiteral("($|[^\\w])"),
                                      QRegularExpression::CaseInsensitiveOption |
                                          QRegularExpression::UseUnicodePropertiesOption);
        if (sql.contains(wort))
            return false;
    }
    return true;
}

// The read and the sort of openRecordsetWatched on `db`; a stop interrupts the statement.
// `seiten` counts the pages read from the file: a query that sorts gives its first row only
// when it has read them all.
RowCopy readAndSort(const QSqlDatabase &db, const QString &sql, const QVariantList &werte, const QString &sortierung,
                    RowCopy::Watch &watch, std::atomic<bool> &sortiert, std::atomic<qint64> &seiten)
{
    // The engine sorts a long list within the memory of a few pages; an order it cannot take is
    // left to the copy, as before.
    std::optional<QString> ordnung;
    if (!sortierung.isEmpty())
        ordnung = RowCopy::sqlOrder(db, sql, werte, sortierung);
    RowCopy rs;
    {
        std::unique_ptr<Db::StatementTicks> ticks;
        ticks = std::make_unique<Db::StatementTicks>(db, [&] {
            seiten.store(ticks->pagesRead(), std::memory_order_relaxed);
            return !watch.stop.load(std::memory_order_relaxed);
        });
        rs = RowCopy::read(db, ordnung ? QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") ORDER BY ") + *ordnung : sql,
                           werte, &watch);
    }
    sortiert = true;
    if (!sortierung.isEmpty() && !ordnung)
        rs.sort(sortierung, &watch);
    return rs;
}

} // namespace

std::optional<RowCopy> openRecordsetWatched(const QString &sql, const QVariantList &werte, const QString &sortierung)
{
    ReportHost &h = frmAus9();
    Report::ReportEngine &e = h.ListLabel1;
    const QSqlDatabase db = PlantDb::databaseOrError();
    // What the windows and the jobs before left free goes back to the system before a long list
    // is read, so the list starts from what the session really holds.
    releaseFreeMemory();
    e.openBox(h.LLDruckTitel);
    const QString lesen = Report::text(QStringLiteral("Fortschritt"), QStringLiteral("lesen"));
    const QString sortieren = Report::text(QStringLiteral("Fortschritt"), QStringLiteral("sortieren"));
    if (!e.hasBox() || !sameView(db, sql)) {
        e.setBoxDetail(QString(lesen).replace(QStringLiteral("%1"), QStringLiteral("…")));
        RowCopy rs = RowCopy::read(db, sql, werte);
        if (!sortierung.isEmpty())
            rs.sort(sortierung);
        if (e.boxAborted())
            return std::nullopt;
        return rs;
    }
    RowCopy::Watch watch;
    std::atomic<bool> sortiert{false};
    std::atomic<qint64> seiten{0};
    qint64 dateiSeiten = 1;
    {
        QSqlQuery q(db);
        if (!Db::query(q, QStringLiteral("PRAGMA page_count")) && q.next())
            dateiSeiten = std::max<qint64>(1, q.value(0).toLongLong());
    }
    std::optional<RowCopy> rows;
    // The box counts the rows and lets the events through while the thread reads; a short read
    // leaves it as it was.
    e.setBoxCount(lesen, 0, 0);
    const bool gelesen = readOnOwnConnection(
        e, db, QStringLiteral("fermo_liste"),
        [&](const QSqlDatabase &eigene) {
            try {
                rows = readAndSort(eigene, sql, werte, sortierung, watch, sortiert, seiten);
            } catch (const RowCopy::Stopped &) {
            }
        },
        [&] { watch.stop = true; },
        [&] {
            e.setBoxCount(sortiert ? sortieren : lesen, watch.rows.load(std::memory_order_relaxed), 0,
                          sortiert ? 100 : int(std::min<qint64>(99, seiten * 100 / dateiSeiten)));
        },
        100);
    // What the reading thread took for its passing values goes back to the system, not kept for
    // a thread that is gone.
    releaseFreeMemory();
    if (!gelesen || watch.stop)
        return std::nullopt;
    return rows;
}

bool readOnOwnConnection(Report::ReportEngine &e, const QSqlDatabase &db, const QString &prefix,
                         const std::function<void(const QSqlDatabase &)> &read, const std::function<void()> &stop,
                         const std::function<void()> &tick, int quiet)
{
    static std::atomic<int> laufend{0};
    const QString name = QStringLiteral("%1_%2").arg(prefix).arg(++laufend);
    const QString pfad = Db::filePathOf(db.connectionName());
    std::exception_ptr fehler;
    std::mutex sperre;
    std::condition_variable fertigMeldung;
    bool fertig = false;
    std::thread faden([&] {
        try {
            if (const DbError oe = Db::openExisting(pfad, name, Db::Options{true}))
                throw oe;
            read(Db::connection(name));
        } catch (...) {
            fehler = std::current_exception();
        }
        Db::close(name);
        const std::lock_guard l(sperre);
        fertig = true;
        fertigMeldung.notify_all();
    });
    QElapsedTimer seit;
    seit.start();
    bool abgebrochen = false;
    for (;;) {
        {
            std::unique_lock l(sperre);
            if (fertigMeldung.wait_for(l, std::chrono::milliseconds(25), [&] { return fertig; }))
                break;
        }
        if (seit.elapsed() < quiet)
            continue;
        if (e.boxAborted()) {
            if (!abgebrochen)
                stop();
            abgebrochen = true;
        } else {
            tick();
        }
    }
    faden.join();
    if (abgebrochen || e.boxAborted())
        return false;
    if (fehler)
        std::rethrow_exception(fehler);
    return true;
}

// --- Data model ----------------------------------------------------------------------------------

namespace {

// The first entry whose field equals the text exactly.
int firstIndex(const QList<LLSchemaEintrag> &eintraege, QString LLSchemaEintrag::*feld, const QString &wert)
{
    for (int i = 0; i < eintraege.size(); ++i) {
        if (eintraege[i].*feld == wert)
            return i;
    }
    return -1;
}

} // namespace

int TabellenIndex(const QString &tabelle)
{
    return firstIndex(frmAus9().LLSchemaTabellen, &LLSchemaEintrag::Tabelle, tabelle);
}

int RelationIndex(const QString &relationId)
{
    return firstIndex(frmAus9().LLSchemaRelationen, &LLSchemaEintrag::RelationID, relationId);
}

QString ElternPraefix(const LLSchemaEintrag &r)
{
    return r.FKTabelle + u'.' + r.FKSpalte + u'@' + r.PKTabelle + u'.' + r.PKSpalte + u':';
}

QString GrosselternPraefix(const LLSchemaEintrag &r, const LLSchemaEintrag &zweite)
{
    return ElternPraefix(r) + r.PKTabelle + u'.' + zweite.FKSpalte + u'@' + zweite.PKTabelle + u'.' + zweite.PKSpalte +
           u':';
}

void LLTabellenFelderDefinieren(const RowCopy &rs, const QString &prefix, bool nurBenutzte, ReportDataSource *quelle)
{
    Report::ReportEngine &engine = frmAus9().ListLabel1;
    if (rs.eof()) {
        // While a job prints, a row that is gone (a parent look-up that finds nothing) must not
        // leave the previous row's values standing; a declaration of the data model starts empty.
        if (nurBenutzte)
            engine.clearPrefix(prefix);
        return;
    }
    const int row = rs.position();
    if (!nurBenutzte) {
        for (int c = 0; c < rs.columnCount(); ++c) {
            const RowColumn &col = rs.columns()[c];
            const auto d = ReportValues::declare(col.type, rs.value(row, c), ReportValues::Use::DataModel);
            engine.defineField(prefix + col.name, d->contents, d->type);
        }
    } else {
        // Which columns the template prints is asked once per prefix and job.
        ReportHost::JobCache &cache = frmAus9().jobCache();
        auto it = cache.usedColumns.find(prefix);
        if (it == cache.usedColumns.end()) {
            QVector<ReportHost::JobCache::UsedColumn> used;
            if (prefix.isEmpty() || cache.uses(prefix)) {
                for (int c = 0; c < rs.columnCount(); ++c) {
                    const QString name = prefix + rs.columns()[c].name;
                    if (engine.isFieldUsed(name))
                        used.append({c, name});
                }
            }
            it = cache.usedColumns.insert(prefix, used);
        }
        for (const ReportHost::JobCache::UsedColumn &u : std::as_const(*it)) {
            const RowColumn &col = rs.columns()[u.column];
            const auto d = ReportValues::declare(col.type, rs.value(row, u.column), ReportValues::Use::DataModel);
            engine.defineField(u.name, d->contents, d->type);
        }
    }
    if (quelle)
        quelle->rowDeclared(prefix, rs);
}

void LLSortierungenDefinieren(const RowCopy &rs, const QString &tabelle)
{
    Report::ReportEngine &engine = frmAus9().ListLabel1;
    for (const RowColumn &c : rs.columns()) {
        engine.dbAddTableSortOrder(tabelle, c.name + QStringLiteral(" ASC"), c.name + QStringLiteral(" [+]"));
        engine.dbAddTableSortOrder(tabelle, c.name + QStringLiteral(" DESC"), c.name + QStringLiteral(" [-]"));
    }
}

void LLDatenstrukturDefinieren(ReportDataSource *quelle)
{
    ReportHost &h = frmAus9();
    Report::ReportEngine &engine = h.ListLabel1;
    const QSqlDatabase db = PlantDb::databaseOrError();
    // The designer's sample values: the first row of each table, read once per declaration.
    QHash<QString, RowCopy> ersteZeilen;
    auto ersteZeile = [&](const QString &tabelle) -> const RowCopy & {
        auto it = ersteZeilen.find(tabelle);
        if (it == ersteZeilen.end())
            it = ersteZeilen.insert(tabelle, RowCopy::read(db, abfrage(tabelle) + QStringLiteral(" LIMIT 1")));
        return *it;
    };

    engine.defineFieldStart();
    engine.dbAddTable(QString());
    for (int i = 0; i <= h.LLTabellenMax(); ++i) {
        const QString &t = h.LLSchemaTabellen[i].Tabelle;
        engine.dbAddTable(t);
        const RowCopy &rs = ersteZeile(t);
        LLTabellenFelderDefinieren(rs, t + u'.', false, quelle);
        LLSortierungenDefinieren(rs, t);
    }
    for (int j = 0; j <= h.LLRelationenMax(); ++j) {
        const LLSchemaEintrag &r = h.LLSchemaRelationen[j];
        engine.dbAddTableRelation(r.FKTabelle, r.PKTabelle, r.RelationID);
        LLTabellenFelderDefinieren(ersteZeile(r.PKTabelle), ElternPraefix(r), false, quelle);
        for (int k = 0; k <= h.LLRelationenMax(); ++k) {
            const LLSchemaEintrag &zweite = h.LLSchemaRelationen[k];
            if (zweite.FKTabelle == r.PKTabelle)
                LLTabellenFelderDefinieren(ersteZeile(zweite.PKTabelle), GrosselternPraefix(r, zweite), false, quelle);
        }
    }
}

void ComboAufklappen(QComboBox *combo)
{
    if (combo)
        combo->showPopup();
}
