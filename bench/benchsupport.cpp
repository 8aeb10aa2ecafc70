/*
 * Measures work of the program against bare counterparts, called floors, that do the same reading,
 * writing or painting with plain SQL and plain Qt widgets. A floor is usually timed by timeMs as
 * the best of several runs, and ratioLine divides the program's figure by it, prints the line and
 * tallies the ratio for ratioSummary. List floors take their statement, binds and way of reading
 * from a DataControl, so the list must have done the refresh that is to be matched. Bare document
 * inserts are planned first from a saved document and then run from that plan. The tally, the
 * choice of clock and the program's globals are shared by the whole process, so setup comes before
 * any editor is opened.
 */
#include "benchsupport.h"

#include <ctime>
#include <utility>

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/documentstore.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/protokoll.h"
#include "common/stockdocumenthead.h"
#include "common/upcalls.h"
#include "documents/vorgaenge1.h"
#include "masterdata/artikel.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/sqlcursor.h"
#include "ui/filtergrid.h"
#include "ui/recordeditor.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSet>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

// Traces the plant database's connection as long as the object lives, and only if the environment
// variable is set. SQLite keeps one trace callback per connection, so a second profile on it takes
// the place of the first. The callback holds a pointer to this object, which must therefore stay
// at its address until the destructor has taken the callback off.
StatementProfile::StatementProfile()
{
    if (!qEnvironmentVariableIsSet("FERMO_BENCH_STATEMENTS"))
        return;
    handle = Db::rawHandle(PlantDb::plantDatabase());
    clock.start();
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &profiled, this);
}

StatementProfile::~StatementProfile()
{
    if (handle)
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
}

// Prints one row per statement text, the costliest first, with its total time and its number of
// runs. The count in the heading is that of different texts, not of runs. Texts are cut at 300
// bytes, and with nothing traced nothing is printed.
void StatementProfile::print(const QString &was) const
{
    if (times.empty())
        return;
    std::vector<std::pair<std::string, std::pair<int, double>>> rows(times.begin(), times.end());
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second.second > b.second.second; });
    double sum = 0;
    for (const auto &r : rows)
        sum += r.second.second;
    std::fprintf(stderr, "%s: %zu statements, %.2f ms\n", qPrintable(was), rows.size(), sum);
    for (const auto &r : rows)
        std::fprintf(stderr, "  %8.2f ms %4dx  %.300s\n", r.second.second, r.second.first, r.first.c_str());
}

// SQLite's own profile times have a resolution of a millisecond: the time from the start to the
// end of each statement is taken here instead. A statement held open while another one runs (a
// cursor stepped between the reads of a loop) is not charged for the other one's time: each
// stretch of time goes to the statement begun last of those still open, so that the sum counts it
// once.
void StatementProfile::charge(qint64 now)
{
    // Worked through: A begins at 0 ms, B begins at 2, B ends at 5 and A ends at 6. A is charged 2
    // + 1 = 3 ms and B 3 ms, together the 6 ms that passed. Time with no statement open goes to
    // none, but `ticked` still moves on past it.
    if (!open.empty())
        open.back().second += now - ticked;
    ticked = now;
}

int StatementProfile::profiled(unsigned kind, void *self, void *statement, void *)
{
    auto *p = static_cast<StatementProfile *>(self);
    // The time up to now is charged before the list of open statements changes. Done afterwards,
    // the stretch just past would go to the statement now beginning, or be lost to the one now
    // ending.
    p->charge(p->clock.nsecsElapsed());
    const auto at = std::find_if(p->open.begin(), p->open.end(), [&](const auto &o) { return o.first == statement; });
    if (kind == SQLITE_TRACE_STMT) {
        // A trigger's program begins inside its statement: the statement is open already.
        if (at == p->open.end())
            p->open.emplace_back(statement, 0);
        return 0;
    }
    // An end without a known start, such as that of a statement already running when the trace was
    // set, has no time to book.
    if (at == p->open.end())
        return 0;
    // sqlite3_sql gives the text with its placeholders, not the bound values, so runs of one
    // statement with different values add up in one slot. The stretches are in nanoseconds, the
    // slot's sum in milliseconds.
    auto &slot = p->times[sqlite3_sql(static_cast<sqlite3_stmt *>(statement))];
    ++slot.first;
    slot.second += at->second / 1e6;
    p->open.erase(at);
    return 0;
}

namespace {
// One switch for the whole process, not one per thread. timeMs reads it at each run.
bool &byThreadCpu()
{
    static bool cpu = false;
    return cpu;
}
} // namespace

// CPU time of the calling thread alone: waiting for the disk and work done by other threads do not
// show in it.
double threadCpuNowMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Turns timeMs to the thread's CPU time for this object's lifetime. The setting found is
// remembered and put back, so such objects may be nested as long as they end in reverse order, as
// scopes do.
ThreadCpuClock::ThreadCpuClock() : m_before(std::exchange(byThreadCpu(), true)) {}

ThreadCpuClock::~ThreadCpuClock()
{
    byThreadCpu() = m_before;
}

// The shortest of `runs` calls, in milliseconds, since the shortest is the one least disturbed by
// other load. `f` is run anew each time and must bear being repeated: whatever it writes is
// written `runs` times. With no runs the result is the starting value 1e100.
double timeMs(const std::function<void()> &f, int runs)
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        if (byThreadCpu()) {
            const double a = threadCpuNowMs();
            f();
            best = std::min(best, threadCpuNowMs() - a);
            continue;
        }
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

namespace {

// Tally of the ratios printed so far, kept until the process ends. Comparisons with a yardstick
// are counted apart, because the range from 0.9 to 3 is applied to floors only.
struct RatioCount
{
    int imBereich = 0, below = 0, above = 0, yardstick = 0;
};

RatioCount &ratioCount()
{
    static RatioCount c;
    return c;
}

// Milliseconds with as many decimals as a small figure needs.
QByteArray millis(double ms, int width)
{
    // 12.34 gives 12.3, 1.234 gives 1.23 and 0.1234 gives 0.123.
    const int decimals = ms >= 10 ? 1 : ms >= 1 ? 2 : 3;
    return QByteArray::number(ms, 'f', decimals).rightJustified(width);
}

} // namespace

// Prints one line for a measured figure with its ratio to each comparison, and tallies each of
// them. 12 ms against a floor of 10 ms gives 1.20, which is in range; 8 ms gives 0.80, below it;
// 35 ms gives 3.50, above it. The limits 0.9 and 3 themselves count as in range.
void ratioLine(const QString &what, double ms, const QList<Comparison> &against, const QString &note,
               const char *unit)
{
    const QByteArray u = QByteArray(" ") + unit;
    // The padding is done on the QString, before the change to UTF-8: an umlaut takes two bytes
    // there, and padding by bytes would shift the columns after it.
    QByteArray line = what.leftJustified(40).toUtf8() + ' ' + millis(ms, 10) + u;
    bool defect = false;
    for (const Comparison &c : against) {
        const double r = ms / c.ms;
        // Below 0.1 the ratio gets four decimals, as two would leave little of it: 0.0123 would
        // print as 0.01.
        line += "  " + c.name.leftJustified(11).toUtf8() + ' ' + millis(c.ms, 8) + u + "  ratio " +
                QByteArray::number(r, 'f', r >= 0.1 ? 2 : 4);
        RatioCount &n = ratioCount();
        if (c.kind == Against::Yardstick) {
            line += " [no floor]";
            ++n.yardstick;
        } else if (r < 0.9) {
            defect = true;
            ++n.below;
        } else if (r > 3) {
            ++n.above;
        } else {
            ++n.imBereich;
        }
    }
    if (!note.isEmpty())
        line += ' ' + note.toUtf8();
    if (defect)
        line += "  floor defect: the floor does more than the program";
    std::printf("%s\n", line.constData());
    // Flushed line by line, so that the figures already taken are out even if a later measurement
    // ends the process, and so that they keep their order with the messages on stderr.
    std::fflush(stdout);
}

void failedRatioLine(const QString &what, const QString &note)
{
    // Counted with the ratios above the range: a figure that was not measured holds nothing.
    ++ratioCount().above;
    QByteArray line = what.leftJustified(40).toUtf8() + "     failed  ratio failed";
    if (!note.isEmpty())
        line += ' ' + note.toUtf8();
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

void resetPeakMemory()
{
    // Linux sets the high-water mark back to the resident size when "5" is written here.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The highest resident size since the start or the last resetPeakMemory, in MB. The kernel states
// it in kB: "VmHWM: 204800 kB" gives 200. The result is -1 where the file or the line is missing,
// which peakNote turns into an empty note.
double peakMemoryMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

QString peakNote()
{
    const double mb = peakMemoryMb();
    return mb < 0 ? QString() : QStringLiteral("peak %1 MB").arg(qRound(mb));
}

void ratioSummary()
{
    const RatioCount &n = ratioCount();
    if (n.imBereich + n.below + n.above + n.yardstick == 0)
        return;
    std::printf("fermo-bench: %d ratios to a floor, %d in [0.9, 3], %d below 0.9 (floor defects), %d above 3; "
                "%d to a yardstick that is no floor\n",
                n.imBereich + n.below + n.above, n.imBereich, n.below, n.above, n.yardstick);
}

// Runs a statement and steps through all its rows without looking at them. The loop has to go to
// the end because SQLite works out rows as they are stepped to: without it most of the statement's
// work would not be done. A failing statement is reported on stderr and gives no rows.
void drain(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (DbError e = Db::query(q, sql, values)) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return;
    }
    while (q.next()) {
    }
}

const char *const Words[12] = {"Maissilage", "Grassilage", "Gülle", "Ölrettich", "Zuckerrüben", "Getreide",
                               "Äpfel",      "Straße",     "Mist",  "Roggen",    "Weizen",      "Übergabe"};

void schreiben(const QString &path, const QByteArray &content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

// The list is taken by value, so sorting leaves the caller's order alone. Of an even count the
// upper of the two middle values is taken: 4, 1, 3, 2 gives 3. An empty list gives -1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values[values.size() / 2];
}

void drawRowsAsPdf(QSqlQuery &q, const QList<double> &widths, const QString &pdf)
{
    drawRowsAsPdf(q, widths, pdf, [](const QSqlQuery &r, int c) { return r.value(c).toString(); });
}

// Draws each row as one line of text, its cells side by side at the widths given in millimetres,
// without clipping or wrapping. The query must have been run and stand before its first row, since
// the loop begins with next(). `cell` supplies the text, so a caller can format values its own
// way.
void drawRowsAsPdf(QSqlQuery &q, const QList<double> &widths, const QString &pdf, const CellText &cell)
{
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    QPainter p(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    p.setFont(font);
    // Dots per millimetre at the writer's resolution of 1200 dpi, about 47.2. Both figures must
    // change together, or the positions no longer are millimetres.
    const double mm = 1200 / 25.4;
    int onPage = 0;
    while (q.next()) {
        // 58 lines go on a page, 4.5 mm apart: the first at 20 mm, the last at 20 + 57 * 4.5 =
        // 276.5 mm. The break is made only when a further row is there, so exactly 58 rows leave
        // no empty page behind them.
        if (onPage == 58) {
            writer.newPage();
            onPage = 0;
        }
        double x = 15;
        const double y = (20 + onPage * 4.5) * mm;
        for (int c = 0; c < widths.size(); ++c) {
            p.drawText(QPointF(x * mm, y), cell(q, c));
            x += widths.at(c);
        }
        ++onPage;
    }
}

// The query is made and run within the timed part, so the floor covers reading as well as drawing.
// Each of the two runs writes the same file anew.
double pdfFloorMs(const QSqlDatabase &db, const QString &select, const QList<double> &widths, const QString &pdf)
{
    return timeMs(
        [&] {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(select);
            drawRowsAsPdf(q, widths, pdf);
        },
        2);
}

// Takes every field of every row, as a reader that uses them all would, and returns the number of
// rows. The query must have been run already: the number of columns comes from its record before
// the first step.
int readAll(QSqlQuery &q)
{
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            q.value(i);
        ++rows;
    }
    return rows;
}

// Puts a fresh copy of the template database into `folder` and points the globals at it.
// QFile::copy does not overwrite, so a file of that name already there makes this fail, and the
// globals then keep their old values.
bool vorlageOeffnen(const QString &folder, const QString &datei)
{
    if (!QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"),
                     QDir(folder).filePath(datei))) {
        std::fprintf(stderr, "no template database\n");
        return false;
    }
    // QFile::copy takes the permissions of its source along. A write-protected template would
    // otherwise give a database nobody can write to.
    QFile::setPermissions(QDir(folder).filePath(datei), QFile::ReadOwner | QFile::WriteOwner);
    g().Datenpfad = folder;
    g().Betriebsdatei = datei;
    return true;
}

// Reads a document's head and its rows in the order of laufnummer as whole records, which
// bareInsertOf later turns into an insert. For an unknown key the head record and the list of rows
// stay empty.
GelesenerBeleg belegLesen(const QSqlDatabase &db, qint64 key)
{
    GelesenerBeleg b;
    QSqlQuery q(db);
    Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {key});
    if (q.next())
        b.headRecord = q.record();
    Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by laufnummer"), {key});
    while (q.next())
        b.zeilen << q.record();
    return b;
}

void belegBarLesen(const QSqlDatabase &db, qint64 key)
{
    QSqlQuery s(db);
    s.setForwardOnly(true);
    Db::query(s, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {key});
    readAll(s);
    // The rows' fields a document shows, with the article fields its rows reckon with.
    Db::query(s, DocumentStore::PositionsSql, {key});
    readAll(s);
}

// Works out the statements and values that write a copy of document `b` with as little as
// possible. It needs a head that was found, since the field positions come from its record. The
// planning reads the table definitions and is kept apart from belegBarEinfuegen, so that a caller
// can time the writing alone and use one plan for many inserts.
BareInsert bareInsertOf(const QSqlDatabase &db, const GelesenerBeleg &b)
{
    // The fields whose values the save wrote: the others hold what the table's defaults give a new
    // row (Null or the declared default), which the bare insert leaves to them as well.
    const auto belegt = [&db](const QString &table, const QList<QSqlRecord> &rows) {
        QHash<QString, QVariant> vorgabe;
        QSqlQuery d(db);
        Db::query(d, QStringLiteral("select name, dflt_value from pragma_table_info(?)"), {table});
        while (d.next()) {
            QString v = d.value(1).toString();
            if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\''))
                v = v.mid(1, v.size() - 2);
            vorgabe.insert(d.value(0).toString().toLower(), d.isNull(1) ? QVariant() : QVariant(v));
        }
        QList<int> out;
        // Counting starts at 1: the first column never enters the insert, so its old value is not
        // carried into the new row.
        for (int i = 1; i < rows.first().count(); ++i) {
            const QVariant v = vorgabe.value(rows.first().fieldName(i).toLower());
            // One row that departs from the default is enough to list the field, because all rows
            // share one statement. With a default of 0, the values 0 and 0 leave the field out,
            // while 0 and 5 bring it in for both rows. A Null where a default is declared also
            // counts as written, as leaving it out would store the default.
            if (std::any_of(rows.begin(), rows.end(), [&](const QSqlRecord &r) {
                    return v.isNull() ? !r.isNull(i) : r.isNull(i) || r.value(i).toString() != v.toString();
                }))
                out << i;
        }
        return out;
    };
    const auto insertSql = [](const QString &table, const QSqlRecord &r, const QList<int> &fields) {
        QStringList names, marks;
        // Names and marks are built in the order of `fields`, so a field's place in that list is
        // also its bind position. numberAt and headKeyAt rely on this.
        for (int i : fields) {
            names << u'"' + r.fieldName(i) + u'"';
            marks << QStringLiteral("?");
        }
        return QStringLiteral("insert into \"%1\" (%2) values (%3)").arg(table, names.join(u','), marks.join(u','));
    };
    BareInsert plan;
    const int n = b.headRecord.indexOf(QStringLiteral("nummer"));
    QList<int> kopfFelder = belegt(QStringLiteral("Vorgänge"), {b.headRecord});
    // The number is bound afresh at each insert, so its field must be in the statement even if the
    // document read holds just the default there.
    if (!kopfFelder.contains(n))
        kopfFelder << n;
    plan.headSql = insertSql(QStringLiteral("Vorgänge"), b.headRecord, kopfFelder);
    for (int j = 0; j < kopfFelder.size(); ++j) {
        // numberAt is the place in the list of written fields, not in the record: with the fields
        // 3, 7 and 1, and the number in field 1, it is 2.
        if (kopfFelder[j] == n)
            plan.numberAt = j;
        plan.head << b.headRecord.value(kopfFelder[j]);
    }
    // A document without rows leaves rowSql and rows empty, and the insert then writes the head
    // alone.
    if (b.zeilen.isEmpty())
        return plan;
    const QList<int> felder = belegt(QStringLiteral("Bewegungen"), b.zeilen);
    plan.rowSql = insertSql(QStringLiteral("Bewegungen"), b.zeilen[0], felder);
    const int vorgang = b.zeilen[0].indexOf(QStringLiteral("Vorgang"));
    for (const QSqlRecord &r : b.zeilen) {
        QVariantList werte;
        for (int j = 0; j < felder.size(); ++j) {
            // The rows read hold the old document's key here. Its place is noted so that the key
            // of the new head can be put in.
            if (felder[j] == vorgang)
                plan.headKeyAt = j;
            werte << r.value(felder[j]);
        }
        plan.rows << werte;
    }
    return plan;
}

// Writes head and rows in one transaction, the head first because the rows need its key. The plan
// is only read: the number and the new key go into copies or straight into the binding, so one
// plan serves any number of inserts with different numbers. `binding` chooses between SqlCursor
// and QSqlQuery for the same statements.
void belegBarEinfuegen(const QSqlDatabase &db, const BareInsert &plan, double nummer, Binding binding)
{
    TransactionGuard tx(db);
    if (binding == Binding::Engine) {
        QVariantList kopf = plan.head;
        kopf[plan.numberAt] = nummer;
        SqlCursor(db, plan.headSql).execute(kopf);
        // Read before the first row goes in: SQLite keeps one last rowid per connection, and each
        // row inserted would replace the head's.
        const qint64 neu = sqlite3_last_insert_rowid(Db::rawHandle(db));
        if (!plan.rows.isEmpty()) {
            SqlCursor z(db, plan.rowSql);
            QVariantList werte;
            for (const QVariantList &r : plan.rows) {
                werte = r;
                werte[plan.headKeyAt] = neu;
                z.execute(werte);
            }
        }
        tx.commit();
        return;
    }
    QSqlQuery h(db), z(db);
    h.prepare(plan.headSql);
    for (int j = 0; j < plan.head.size(); ++j)
        h.bindValue(j, j == plan.numberAt ? QVariant(nummer) : plan.head[j]);
    Db::exec(h);
    const QVariant neu = h.lastInsertId();
    if (!plan.rows.isEmpty()) {
        // Prepared once for all rows. Only the values are bound anew in the loop, so the statement
        // is not parsed for each row.
        z.prepare(plan.rowSql);
        for (const QVariantList &r : plan.rows) {
            for (int j = 0; j < r.size(); ++j)
                z.bindValue(j, j == plan.headKeyAt ? neu : r[j]);
            Db::exec(z);
        }
    }
    tx.commit();
}

void belegBarEinfuegen(const QSqlDatabase &db, const GelesenerBeleg &b, double nummer)
{
    belegBarEinfuegen(db, bareInsertOf(db, b), nummer);
}

// Sets up a program folder and a database from scratch. The name "x" gives the folder xprogramm
// and the database x.0001, both under `folder`. The globals are reset first and the paths set
// after that, so the reset cannot undo them. The defaults are loaded last, when the globals
// already name the new database. False means that no database could be put in place.
bool editorAnlage(const QString &folder, const QString &name)
{
    const QString programm = folder + u'/' + name + QStringLiteral("programm");
    QDir().mkpath(programm);
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programm).filePath(QStringLiteral("texte.db")));
    Dialogs::install(std::make_unique<StilleDialoge>());
    resetGlobals();
    resetUpcalls();
    g().Programmpfad = programm;
    g().installFolder = programm;
    if (!vorlageOeffnen(folder, name + QStringLiteral(".0001")))
        return false;
    StandardwerteLaden();
    return true;
}

// Gives the editor a fresh activation if an action is still open after its launch. Setting a
// subwindow active that already is so changes nothing, so an empty one is activated first and then
// the editor's again. The events are processed after each step to have both changes delivered. The
// editor must sit directly in its QMdiSubWindow, and the empty window stays in the area.
void editorAktivieren(QMdiArea *flaeche, QWidget *w)
{
    if (w && g().JournalAktionOffen != 0) {
        QMdiSubWindow *anderes = flaeche->addSubWindow(new QWidget);
        anderes->show();
        flaeche->setActiveSubWindow(anderes);
        QCoreApplication::processEvents();
        flaeche->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
        QCoreApplication::processEvents();
    }
}

// Fills the database with 2,000 articles, 10 places and 500,000 stock movements, and appends the
// articles' keys to `artikel`. The list should come in empty, since the movements take their
// articles from its front.
void lagerbewegungenAnlegen(const QSqlDatabase &db, QList<qint64> &artikel)
{
    const int artikelAnzahl = 2000;
    const int plaetze = 10;
    const int bewegungen = 500000;
    {
        // One transaction around everything: without it SQLite would commit each of the half
        // million inserts by itself.
        TransactionGuard tx(db);
        QSqlQuery a(db), b(db), l(db);
        QList<qint64> lager;
        l.prepare(QStringLiteral("insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (?, ?, 1, 0)"));
        for (int i = 0; i < plaetze; ++i) {
            l.addBindValue(900 + i);
            l.addBindValue(QStringLiteral("Lager %1").arg(i));
            l.exec();
            lager << l.lastInsertId().toLongLong();
        }
        a.prepare(QStringLiteral(
            "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Verkaufsartikel, Einheit) values (?, ?, 1, 1, ?)"));
        for (int i = 0; i < artikelAnzahl; ++i) {
            a.addBindValue(QStringLiteral("LB%1").arg(i));
            a.addBindValue(QStringLiteral("Lagerartikel %1").arg(i));
            a.addBindValue(g().StdLNrEinheiten);
            a.exec();
            artikel << a.lastInsertId().toLongLong();
        }
        b.prepare(QStringLiteral("insert into Bewegungen (Belegeart, artikel, lagerstelle, Datum, Zeit, Richtung, "
                                 "Lagerbewegung, Anzahl, mengeist, TM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The fixed seed gives the same movements on each run, so figures from different runs rest
        // on the same data. Adding, dropping or moving a call of the generator changes all the
        // values after it.
        QRandomGenerator rng(49);
        for (int i = 0; i < bewegungen; ++i) {
            // The first 20,000 rows are one stock-taking per article and place in January.
            const bool inventur = i < artikelAnzahl * plaetze;
            b.addBindValue(inventur ? 20 : 1 + rng.bounded(19));
            // The article changes with each row and the place after every 2,000: row 4321 is
            // article 321 at place 2. The first 20,000 rows thus meet each pair exactly once, and
            // row 20,000 begins again with article 0 at place 0.
            b.addBindValue(artikel[i % artikelAnzahl]);
            b.addBindValue(lager[(i / artikelAnzahl) % plaetze]);
            // The upper bounds are exclusive: months run from 1 to 12 and days from 1 to 28, so
            // each date exists in its month. Padding with zeros keeps the text eight characters
            // long, as in 20240307.
            b.addBindValue(inventur ? QStringLiteral("20240115")
                                    : QStringLiteral("2024%1%2")
                                          .arg(rng.bounded(1, 13), 2, 10, QChar(u'0'))
                                          .arg(rng.bounded(1, 29), 2, 10, QChar(u'0')));
            b.addBindValue(QStringLiteral("%1").arg(rng.bounded(240000), 6, 10, QChar(u'0')));
            b.addBindValue(rng.bounded(2));
            b.addBindValue(rng.bounded(10) ? 1 : 0);
            // Widened to 64 bits before the multiplication, so that the product is not worked out
            // in int.
            b.addBindValue(qint64(rng.bounded(1, 100)) * Currency::Scale);
            b.addBindValue(qint64(rng.bounded(1, 100000)) * 125);
            b.addBindValue(qint64(rng.bounded(10, 40)) * Currency::Scale);
            b.exec();
        }
        tx.commit();
    }
}

// Opens the editor on document `key` for the given action. What it is to do is handed over before
// the launch, and the events are processed so that queued work is done before the activation is
// looked at. The result is null if the launch did not yield a vorgaenge1.
vorgaenge1 *editorOeffnen(QMdiArea *flaeche, int aktion, qint64 key)
{
    const QString name = QStringLiteral("vorgänge1");
    g().JournalArt = 1;
    JournalLink::handOver({name, 1, aktion, key});
    auto *w = qobject_cast<vorgaenge1 *>(RecordEditor::launch(name, QStringLiteral("Beleg")));
    QCoreApplication::processEvents();
    editorAktivieren(flaeche, w);
    return w;
}

// The bare counterpart of opening a weighing and saving it: its row, one lookup for each field
// that refers to another table, the list of calibrations, then the update in a transaction of its
// own.
void wiegungBarLadenSpeichern(const QSqlDatabase &db, qint64 key, const QString &anmerkung)
{
    const QList<std::pair<QString, QString>> gezeigt{
        {QStringLiteral("Fahrzeug1"), QStringLiteral("Fahrzeuge")},
        {QStringLiteral("Fahrzeug2"), QStringLiteral("Fahrzeuge")},
        {QStringLiteral("Fahrzeug3"), QStringLiteral("Fahrzeuge")},
        {QStringLiteral("Fahrer"), QStringLiteral("Kunden")},
        {QStringLiteral("Adresse"), QStringLiteral("Kunden")},
        {QStringLiteral("artikel"), QStringLiteral("Artikel")},
        {QStringLiteral("Schlag"), QStringLiteral("Schläge")},
        {QStringLiteral("Lagerstelle"), QStringLiteral("Lagerstellen")},
        {QStringLiteral("zuordnung"), QStringLiteral("Zuordnungen")}};
    // Only tables needing other columns are listed here. The others, such as Schläge, get the four
    // columns given as the fallback below.
    const QHash<QString, QString> spalten{
        {QStringLiteral("Fahrzeuge"),
         QStringLiteral("lnummer, nummer, bezeichnung, aktiv, wiegen, Zugmaschine, Eigengewicht, Mitarbeiter, "
                        "Anhänger1, Anhänger2, fixkostenh, variablekostenh")},
        {QStringLiteral("Kunden"), QStringLiteral("lnummer, kürzel, Namenszeile, aktiv, kosten, preisliste")},
        {QStringLiteral("Artikel"), QStringLiteral("lnummer, kürzel, bezeichnung, aktiv, verrechnungtm, Einheit")}};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Db::query(q, QStringLiteral("SELECT * FROM Wiegungen WHERE lnummer = ?"), {key});
    QSqlRecord zeile;
    if (q.next())
        zeile = q.record();
    q.finish();
    // Three vehicle fields mean three lookups in the same table. An empty field still costs its
    // statement: a comparison with Null finds no row.
    for (const auto &[feld, tabelle] : gezeigt) {
        Db::query(q,
                  QStringLiteral("SELECT %1 FROM \"%2\" WHERE lnummer = ?")
                      .arg(spalten.value(tabelle, QStringLiteral("lnummer, nummer, bezeichnung, aktiv")), tabelle),
                  {zeile.value(feld)});
        readAll(q);
    }
    Db::query(q, QStringLiteral("SELECT lnummer, nummer, bezeichnung, aktiv FROM Kalibrierung ORDER BY nummer"));
    readAll(q);
    const QDateTime jetzt = QDateTime::currentDateTime();
    TransactionGuard tx(db);
    Db::exec(db,
             QStringLiteral("UPDATE Wiegungen SET Anmerkung = ?, LNrAenderung = ?, DatumAenderung = ?, "
                            "UhrzeitAenderung = ? WHERE lnummer = ?"),
             {anmerkung, g().BenutzerNr, jetzt.date().toString(QStringLiteral("yyyyMMdd")),
              jetzt.time().toString(QStringLiteral("HHmmss")), key});
    tx.commit();
}

// The narrow counterpart to the one above: one row read and one field written, without lookups or
// change stamps.
void wiegungBarSpeichern(const QSqlDatabase &db, qint64 key, const QString &anmerkung)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Db::query(q, QStringLiteral("SELECT * FROM Wiegungen WHERE lnummer = ?"), {key});
    readAll(q);
    TransactionGuard tx(db);
    Db::exec(db, QStringLiteral("UPDATE Wiegungen SET Anmerkung = ? WHERE lnummer = ?"), {anmerkung, key});
    tx.commit();
}

namespace {

// What a list read on its refresh, read bare: the rows go to `zeilen`; of a chunked list its first
// rows, and their count where the list took it.
void listeLesen(const DataControl *d, const std::function<void(QSqlQuery &)> &zeilen)
{
    // Statement, binds and way of reading all come from the list's last refresh, so the floor
    // reads the same amount as the list did. `zeilen` is called only if the query succeeded.
    const QString sql = d->recordSource();
    const QVariantList binds = d->binds();
    const DataControl::Read gelesen = d->lastRead();
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (gelesen == DataControl::Read::Whole) {
        if (!Db::query(q, sql, binds))
            zeilen(q);
        return;
    }
    // The limit is appended to the text, so the list's statement must not end in a limit of its
    // own.
    if (!Db::query(q, sql + QStringLiteral(" LIMIT %1").arg(DataControl::FirstRows), binds))
        zeilen(q);
    if (gelesen == DataControl::Read::FirstRowsCounted) {
        // The order does not change the count, so it is cut off to spare the sorting: "select *
        // from A order by n" is counted as "select * from A". The binds are passed on unchanged,
        // so no placeholder may stand in the part cut off.
        const qsizetype ordnung = sql.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
        drain(db, QStringLiteral("SELECT count(*) FROM (%1)").arg(ordnung < 0 ? sql : sql.left(ordnung)), binds);
    }
}

// What a list's grid shows of each row: the fields of its columns (of a plain view, its model's
// first columns by place), with their captions, widths and hidden columns, its header's and rows'
// heights, its filter cells and its footer.
struct Raster
{
    QStringList felder;
    int spalten = 0;
    QStringList titel;
    QList<int> breiten;
    QList<bool> versteckt;
    // -1 means that the view is no table and the height is left alone, 0 that the header is
    // hidden.
    int kopfHoehe = -1;
    int zeilenHoehe = -1;
    bool zeilenkopf = true;
    bool senkrechteLeiste = false;
    bool waagrechteLeiste = false;
    QList<QRect> filterZellen;
    QRect fuss;
    QString fussText;
};

// Takes the look of the view at this moment. The scroll bars are asked with isVisible, which is
// true only if their window is shown as well, so the view should be on screen when this is called.
Raster rasterVon(const QAbstractItemView *raster)
{
    Raster r;
    const QAbstractItemModel *m = raster->model();
    r.spalten = m ? m->columnCount() : 1;
    const auto *grd = qobject_cast<const FilterGrid *>(raster);
    if (grd && grd->columnModel())
        for (const Column &c : grd->columnModel()->gridColumns())
            r.felder << c.feld;
    const auto *tabelle = qobject_cast<const QTableView *>(raster);
    const QHeaderView *kopf = tabelle ? tabelle->horizontalHeader() : nullptr;
    for (int c = 0; c < r.spalten; ++c) {
        r.titel << (m ? m->headerData(c, Qt::Horizontal).toString() : QString());
        r.breiten << (kopf ? kopf->sectionSize(c) : -1);
        r.versteckt << (kopf && kopf->isSectionHidden(c));
    }
    if (tabelle) {
        r.kopfHoehe = kopf->isHidden() ? 0 : kopf->height();
        r.zeilenHoehe = tabelle->verticalHeader()->defaultSectionSize();
        r.zeilenkopf = !tabelle->verticalHeader()->isHidden();
        r.senkrechteLeiste = tabelle->verticalScrollBar()->isVisible();
        r.waagrechteLeiste = tabelle->horizontalScrollBar()->isVisible();
    }
    if (grd) {
        for (int c = 0; c < r.spalten; ++c)
            if (const QLineEdit *z = grd->filterCell(c); z && !z->isHidden())
                r.filterZellen << z->geometry();
        if (const auto *fuss = grd->findChild<QWidget *>(QStringLiteral("fusszeile")); fuss && !fuss->isHidden()) {
            r.fuss = fuss->geometry();
            QStringList texte;
            for (int c = 0; c < r.spalten; ++c)
                texte << grd->footerText(c);
            r.fussText = texte.join(u' ');
        }
    }
    return r;
}

// The rows of a floor's table: the values as read, turned into text only for the cells a view
// paints; a new list resets the model once (the columns keep their widths).
class Tafelmodell : public QAbstractTableModel
{
public:
    explicit Tafelmodell(const Raster &r)
        : m_titel(r.titel), m_spalten(r.felder.isEmpty() ? r.spalten : int(r.felder.size()))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_zeilen.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_spalten; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        // value() gives an empty QVariant past the end of a row. Rows put in by davorEinfuegen
        // hold no values at all and are painted blank through this.
        return m_zeilen[i.row()].value(i.column()).toString();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return m_titel.value(section);
        return QAbstractTableModel::headerData(section, o, role);
    }
    // The rows of `q`: of a grid's fields the values by name, else the first columns by place.
    void lesen(QSqlQuery &q, const Raster &r)
    {
        // One reset around the whole reading: the view hears of the new rows once, not row by row.
        beginResetModel();
        m_zeilen.clear();
        const QSqlRecord satz = q.record();
        QList<int> quelle;
        if (r.felder.isEmpty()) {
            for (int c = 0; c < std::min(r.spalten, int(satz.count())); ++c)
                quelle << c;
        } else {
            for (const QString &f : r.felder)
                quelle << satz.indexOf(f);
        }
        while (q.next()) {
            QVariantList zeile;
            zeile.reserve(quelle.size());
            // A field the query does not supply becomes an empty cell, so the values after it stay
            // under their own headings.
            for (const int c : quelle)
                zeile << (c < 0 ? QVariant() : q.value(c));
            m_zeilen << zeile;
        }
        endResetModel();
    }
    // `n` rows not yet read come in above those read.
    void davorEinfuegen(int n)
    {
        if (n <= 0)
            return;
        beginInsertRows({}, 0, n - 1);
        m_zeilen.insert(0, n, QVariantList());
        endInsertRows();
    }

private:
    QStringList m_titel;
    int m_spalten;
    QList<QVariantList> m_zeilen;
};

// A plain table the size of `raster` with the columns it shows (captions, widths, hidden ones),
// its header as high with a plain line edit in each filter cell's place, and its footer's texts
// on a plain label in the footer's place; its rows read by `fuellen` and the table painted whole
// (frame, header, rows in view, scroll bars), or with `Gemalt::Zeilen` its rows' area and what
// the new rows made stale, best of `runs`.
double tafelGemalt(const QAbstractItemView *raster, int runs,
                   const std::function<void(Tafelmodell &, const Raster &)> &fuellen, Gemalt was = Gemalt::Ganz,
                   const std::function<void(QTableView &, Tafelmodell &)> &danach = {})
{
    // The look is copied once, outside the timed part. Building and showing the table is not
    // measured either, only filling and painting it.
    const Raster r = rasterVon(raster);
    QTableView tafel;
    tafel.resize(raster->size());
    // A grid's cells are painted as the grid paints its own.
    if (qobject_cast<const FilterGrid *>(raster))
        tafel.setItemDelegate(FilterGrid::cellDelegate(&tafel));
    Tafelmodell modell(r);
    // The model comes before the widths: the header has sections to resize or hide only once it
    // knows the model's columns.
    tafel.setModel(&modell);
    QHeaderView *kopf = tafel.horizontalHeader();
    for (int c = 0; c < r.breiten.size(); ++c) {
        if (r.breiten[c] >= 0)
            kopf->resizeSection(c, r.breiten[c]);
        kopf->setSectionHidden(c, r.versteckt[c]);
    }
    if (r.kopfHoehe == 0)
        kopf->hide();
    else if (r.kopfHoehe > 0)
        kopf->setFixedHeight(r.kopfHoehe);
    if (r.zeilenHoehe > 0)
        tafel.verticalHeader()->setDefaultSectionSize(r.zeilenHoehe);
    tafel.verticalHeader()->setVisible(r.zeilenkopf);
    // Only the bars the list was showing are forced on. Otherwise the table decides by itself
    // whether it needs them.
    if (was == Gemalt::GanzMitLeisten) {
        if (r.senkrechteLeiste)
            tafel.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        if (r.waagrechteLeiste)
            tafel.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    for (const QRect &g : r.filterZellen)
        (new QLineEdit(kopf))->setGeometry(g);
    if (r.fuss.isValid())
        (new QLabel(r.fussText, &tafel))->setGeometry(r.fuss);
    tafel.show();
    // Lets the first showing and layout happen before the clock runs, so that they are not charged
    // to the first run.
    QCoreApplication::processEvents();
    return timeMs(
        [&] {
            // Each run fills the table anew. repaint() paints at once, where update() would only
            // queue the painting and leave it out of the time.
            fuellen(modell, r);
            if (danach)
                danach(tafel, modell);
            // The rows' area painted brings what else the new rows made stale along (the
            // headings), as on the grid.
            if (was != Gemalt::Zeilen)
                tafel.repaint();
            else
                tafel.viewport()->repaint();
        },
        runs);
}

} // namespace

void listeBarLesen(const DataControl *d)
{
    listeLesen(d, [](QSqlQuery &q) { readAll(q); });
}

// Drops null entries and lists that would read the same thing twice, keeping the first of each and
// the order. Lists with the same statement but different binds both stay.
QList<const DataControl *> distinctLists(const QList<const DataControl *> &lists)
{
    QList<const DataControl *> out;
    QSet<QString> seen;
    for (const DataControl *d : lists) {
        if (!d)
            continue;
        QString statement = d->recordSource();
        // The separator keeps neighbouring values apart: the binds 1 and 23 would otherwise look
        // the same as 12 and 3.
        for (const QVariant &v : d->binds())
            statement += u'\x1f' + v.toString();
        if (!seen.contains(statement)) {
            seen.insert(statement);
            out << d;
        }
    }
    return out;
}

double listeBar(const DataControl *d, int runs)
{
    return timeMs([&] { listeLesen(d, [](QSqlQuery &q) { readAll(q); }); }, runs);
}

namespace {
// The activity log on a plain connection of its own, kept open as the program keeps its own (made
// anew for another program folder), for `arbeit`.
template <class F> auto mitProtokoll(F arbeit) -> decltype(arbeit(std::declval<QSqlDatabase &>()))
{
    const QString name = QStringLiteral("bench_protokoll");
    const QString pfad = Protokoll::pfad();
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // No log yet: opening one here would leave an empty file, which the program's first entry
    // removes and makes anew, past a connection that stays on the removed one.
    if (!QFileInfo::exists(pfad)) {
        // Closing lets go of a log opened earlier and since removed, so that the next call opens
        // the new one. The caller gets the empty value of its result type: 0 for a count, false
        // for a success.
        db.close();
        return decltype(arbeit(db)){};
    }
    if (db.databaseName() != pfad) {
        // A database name takes effect only when a connection is opened, so an open one is closed
        // before it is pointed at another folder's log.
        db.close();
        db.setDatabaseName(pfad);
    }
    if (!db.isOpen() && !db.open())
        return decltype(arbeit(db)){};
    return arbeit(db);
}
} // namespace

// The number of entries in the log: 0 if there is no log yet or it cannot be opened, -1 if the
// count itself fails.
int protokollZeilen()
{
    return mitProtokoll([](QSqlDatabase &db) {
        QSqlQuery q(db);
        return !Db::query(q, QStringLiteral("SELECT count(*) FROM Protokoll")) && q.next() ? q.value(0).toInt() : -1;
    });
}

// Writes each entry with a query of its own and no transaction around them, so each one is
// committed by itself and that cost is part of the figure. The first failure ends the loop, and
// the entries before it stay written.
bool protokollEintraegeBar(int anzahl)
{
    return mitProtokoll([anzahl](QSqlDatabase &db) {
        for (int i = 0; i < anzahl; ++i) {
            QSqlQuery q(db);
            const QDateTime jetzt = QDateTime::currentDateTime();
            if (Db::query(
                    q, QStringLiteral("INSERT INTO Protokoll (status, Benutzer, Datum, Zeit, Text) VALUES (0, ?, ?, ?, ?)"),
                    {QStringLiteral("nicht zugeordnet"), jetzt.date().toString(QStringLiteral("yyyyMMdd")),
                     jetzt.time().toString(QStringLiteral("HHmmss")), QStringLiteral("Bench")}))
                return false;
        }
        return true;
    });
}

namespace {
// A plain table filled with the first `spalten` fields of each row, by position (the plain
// windows' lists).
void tafelFuellen(QStandardItemModel &modell, QSqlQuery &q, int spalten)
{
    // A query with fewer fields than asked for narrows the table to what it has.
    const int n = std::min(spalten, q.record().count());
    modell.setColumnCount(n);
    while (q.next()) {
        QList<QStandardItem *> zeile;
        for (int c = 0; c < n; ++c)
            zeile << new QStandardItem(q.value(c).toString());
        // The model takes ownership of the items. Rows are added after those already there, so a
        // model used again must be emptied by the caller.
        modell.appendRow(zeile);
    }
}
} // namespace

void listeInTafel(const DataControl *d, QStandardItemModel &modell, int spalten)
{
    listeLesen(d, [&](QSqlQuery &q) { tafelFuellen(modell, q, spalten); });
}

// Unlike listeInTafel this does not follow the way the list last read: it takes exactly the first
// `zeilen` rows, or fewer if there are no more.
void zeilenInTafel(const DataControl *d, QStandardItemModel &modell, int zeilen, int spalten)
{
    QSqlQuery q(PlantDb::plantDatabase());
    q.setForwardOnly(true);
    if (!Db::query(q, d->recordSource() + QStringLiteral(" LIMIT %1").arg(zeilen), d->binds()))
        tafelFuellen(modell, q, spalten);
}

double listeGemalt(const DataControl *d, const QAbstractItemView *raster, int runs, Gemalt was,
                   const std::function<void()> &auch)
{
    return tafelGemalt(
        raster, runs,
        [d, &auch](Tafelmodell &modell, const Raster &r) {
            // `auch` runs after the rows are in and before the painting, so its time is part of
            // the result.
            listeLesen(d, [&](QSqlQuery &q) { modell.lesen(q, r); });
            if (auch)
                auch();
        },
        was);
}

// Times a query of the caller's together with the painting of its rows. `abfrage` must return true
// on success, the reverse of Db::query, whose result is true on an error. If it fails, the table
// keeps the rows it had and is painted with them.
double abfrageGemalt(const QAbstractItemView *raster, const std::function<bool(QSqlQuery &)> &abfrage, int runs,
                     Gemalt was, const std::function<int()> &davor)
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    return tafelGemalt(
        raster, runs,
        [&](Tafelmodell &modell, const Raster &r) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (abfrage(q))
                modell.lesen(q, r);
        },
        was,
        [&](QTableView &tafel, Tafelmodell &modell) {
            if (!davor)
                return;
            // The rows before come in above, and the rows read stay in view.
            const int n = davor();
            modell.davorEinfuegen(n);
            // With 200 rows put in above, the first row that was read now has index 200. Scrolling
            // it to the top keeps the same rows in view.
            tafel.scrollTo(modell.index(n, 0), QAbstractItemView::PositionAtTop);
        });
}

// Statement and binds are put together before the timing. The negation turns the error result of
// Db::query into the success abfrageGemalt expects.
double zeilenGemalt(const DataControl *d, const QAbstractItemView *raster, int zeilen, int runs)
{
    const QString sql = d->recordSource() + QStringLiteral(" LIMIT %1").arg(zeilen);
    const QVariantList binds = d->binds();
    return abfrageGemalt(raster, [&](QSqlQuery &q) { return !Db::query(q, sql, binds); }, runs);
}
