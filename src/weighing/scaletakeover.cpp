/*
 * Copies the records of a separate weighing database into the plant, master data and readings
 * first, because the weighings are then tied to the plant's rows. Each import step reads its
 * source table whole, then writes row by row under a savepoint: a refused value is logged and
 * costs that one source row, while any other failure or a stop leaves as an exception. Prepared
 * statements and look-up results are kept for reuse. The caller opens and commits the surrounding
 * transaction, announces a step before running it and keeps the steps in order of dependency.
 */
#include "scaletakeover.h"

#include "common/progress.h"

#include "common/protokoll.h"
#include "common/texte.h"
#include "platform/currency.h"
#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

#include <cmath>

namespace {

const QString NotAssigned = QStringLiteral("nicht zugeordnet");
// The zero-length text: a null QString would be bound as Null.
const QString Leer = QStringLiteral("");

// A source row whose values the plant refuses: the row is skipped, the run goes on.
struct RowError
{
    // Ends up as the reason in the log line of the skipped row.
    QString grund;
};

// The exception that ends the run. It is not a `RowError`, so `einheit` undoes the current row and
// passes it on instead of logging it.
[[noreturn]] void stopp(const SourceError &e)
{
    throw TakeoverError{e.kind, e.number, e.text};
}

// The same for an error of the plant's database. Its kind is Other, so the message to the user
// gives the number and the text and does not blame the source file.
[[noreturn]] void stopp(const DbError &e)
{
    throw TakeoverError{SourceError::Kind::Other, e.code, e.text};
}

// A plant write that failed: a value the column refuses is the row's fault, anything else stops.
[[noreturn]] void throwWriteError(const QSqlError &qe)
{
    const DbError e = DbError::fromQt(qe);
    if (e.kind == DbError::Kind::Constraint)
        throw RowError{e.text};
    stopp(e);
}

// Goes by the type the value carries, not by its content: the text "12" is no number here and is
// left to the parsing in `zahl`. A Bool counts as one and reads as 1 or 0.
bool istZahl(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A source value for a text column: a number as its plain decimal digits.
QVariant text(const QVariant &v)
{
    // A Null keeps the text type, so it is bound as Null and not as an empty text.
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    // Whole doubles go through an integer so that a large one cannot come out in exponent form:
    // 4711.0 becomes "4711". The limit lies just below 2^53, up to which a double holds every
    // whole number; 2.5 falls through to the plain conversion.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::trunc(d) == d && std::abs(d) < 9e15)
            return QString::number(qint64(d));
    }
    return v.toString();
}

// A source text that the step works on: Null reads as the empty text.
QString textLeer(const QVariant &v)
{
    // Null and empty text thus share one look-up key and one comparison value.
    return v.isNull() ? Leer : text(v).toString();
}

// Reads a number or a text holding one, with comma or point as the decimal sign: "12,5" gives
// 12.5. A text with both, such as "1.234,5", becomes "1.234.5" and yields nothing, as does an
// empty text. Callers test for Null first, because a Null of a numeric type would read as 0.
std::optional<double> zahl(const QVariant &v)
{
    if (istZahl(v))
        return v.toDouble();
    QString s = v.toString().trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// A source value for a whole-number column; a fraction is rounded as the older engine stored it.
QVariant ganz(const QVariant &v, const char *feld)
{
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::LongLong));
    // Integers skip the detour through double, so large ones keep all their digits and the limit
    // below does not apply to them.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    const std::optional<double> d = zahl(v);
    // The text "nan" or "inf" parses as a double, hence the test for a finite value. Beyond the
    // limit a double no longer holds each whole number exactly, so the row is refused rather than
    // stored with a changed value.
    if (!d || !std::isfinite(*d) || std::abs(*d) > 9e15)
        throw RowError{QStringLiteral("%1: '%2' ist keine Zahl").arg(QLatin1String(feld), v.toString())};
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(*d));
}

// A source value for a Currency column, as the plant stores it.
QVariant waehrung(const QVariant &v, const char *feld)
{
    // Null stays Null and does not become 0; the net weight of a weighing depends on that
    // difference.
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::LongLong));
    const std::optional<double> d = zahl(v);
    if (!d)
        throw RowError{QStringLiteral("%1: '%2' ist keine Zahl").arg(QLatin1String(feld), v.toString())};
    try {
        // A number outside Currency's range throws here; the catch turns that into a fault of this
        // row, so one absurd value does not end the run.
        return Currency::fromDouble(*d).toSql();
    } catch (const NumberedError &) {
        throw RowError{QStringLiteral("%1: '%2' ist zu groß").arg(QLatin1String(feld), v.toString())};
    }
}

// The number of a source row for its key test; nothing for a Null.
std::optional<qint64> nummer(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    // May throw `RowError`. A caller outside `einheit` has to catch it itself, as `stammschritt`
    // and `bezugNachNummer` do.
    return ganz(v, "nummer").toLongLong();
}

// A run of empty texts for neighbouring columns without a source value. The count must equal the
// number of those columns, or all later values slide to the wrong column.
QVariantList leer(int n)
{
    return QVariantList(n, Leer);
}

// A whole amount in the stored form of a Currency column. In the value lists below, c(1) belongs
// to a Currency column and a bare 1 to a plain number column; swapping them would store a value
// without Currency's conversion.
QVariant c(qint64 units)
{
    return Currency::fromInt(units).toSql();
}

// The quotes let names with umlauts or capitals stand as identifiers. A quote inside the name is
// not doubled, so the name must not contain one; the callers pass literals of this code.
QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// The box's text while a table of the source is read.
QString readText(const QString &tabelle)
{
    return QStringLiteral("Quelle lesen: %1").arg(tabelle);
}

} // namespace

// One prepared INSERT of a fixed column list, bound by position.
struct ScaleTakeover::Einfueger
{
    QSqlQuery q;
    qint64 operator()(const QVariantList &werte)
    {
        // The list has to match the column list given to `einfueger` in number and order. A
        // shorter one could leave values of the row before in the remaining places, since the
        // statement is reused.
        for (int i = 0; i < werte.size(); ++i)
            Db::bindValue(q, i, werte[i]);
        if (!q.exec())
            throwWriteError(q.lastError());
        // The key of the new row, which callers need to attach dependent rows: a customer's
        // address, a curve's points, a weighing's axles.
        return q.lastInsertId().toLongLong();
    }
};

// The source is held by reference and must outlive this object. Its read callback captures `this`,
// so during long reads the source reports back here for the progress text and for the question
// whether to go on.
ScaleTakeover::ScaleTakeover(SourceDatabase &quelle, const QSqlDatabase &betrieb) : m_quelle(quelle), m_db(betrieb)
{
    m_quelle.setReadWatch([this](const QString &tabelle, qint64 rows) { return readTick(tabelle, rows); });
}

ScaleTakeover::~ScaleTakeover()
{
    // Takes the callback away again, because the source lives on and would otherwise call into a
    // destroyed object.
    m_quelle.setReadWatch({});
}

// Reads a whole table in the given order. The read is announced at once, before the first row
// arrives, since a large table can keep the user waiting.
SourceRows ScaleTakeover::lesen(const QString &tabelle, const QStringList &spalten, const QStringList &ordnung)
{
    beginRead(tabelle, true);
    SourceRows r;
    // The argument is evaluated first, so the read with all its ticks is over before `endRead`
    // judges the outcome. On an error or a stop it throws, and the partly filled rows are dropped
    // with it.
    endRead(m_quelle.alle(tabelle, spalten, ordnung, r));
    return r;
}

// Reads the rows where one column has a given value, used for the details of a single row. Such
// reads run in great numbers, so they are not announced; one shows up only when it takes long.
SourceRows ScaleTakeover::lesenWo(const QString &tabelle, const QStringList &spalten, const QString &spalte,
                                  const QVariant &wert)
{
    beginRead(tabelle, false);
    SourceRows r;
    endRead(m_quelle.wo(tabelle, spalten, spalte, wert, r));
    return r;
}

void ScaleTakeover::beginRead(const QString &tabelle, bool whole)
{
    m_readStart.start();
    // No row count equals -1, so the first report of a detail read never shows a waiting time. A
    // whole read starts at 0 below, so a tick that still has 0 rows does show it.
    m_readRows = -1;
    m_readShown = false;
    // Detail reads leave here and keep the step's own row counter on display.
    if (!m_progress || !whole)
        return;
    // A stop asked for before the read ends the run without it.
    if (m_progress->stopRequested())
        throw TakeoverStopped{};
    m_progress->report(readText(tabelle), m_percent);
    m_sinceReport.start();
    m_readRows = 0;
    m_readShown = true;
}

// Called by the source while it reads; the answer false asks it to break off, which comes back to
// `endRead` as the kind Stopped.
bool ScaleTakeover::readTick(const QString &tabelle, qint64 rows)
{
    if (!m_progress)
        return true;
    // Two clocks: a read not yet on display must itself have lasted 250 ms, and the last report
    // must be 250 ms old. Short detail reads therefore leave the text alone, and long ones do not
    // flood the box.
    if ((m_readShown || m_readStart.elapsed() >= 250) && m_sinceReport.elapsed() >= 250) {
        // New rows are counted; a read that has none since (a sort before the first row, an
        // index) shows how long it has been at work.
        QString text = readText(tabelle);
        if (rows > 0)
            text += QStringLiteral(" (%1 Zeilen)").arg(rows);
        if (rows == m_readRows)
            text = timedStepText(text, m_readStart.elapsed());
        m_progress->report(text, m_percent);
        m_sinceReport.start();
        m_readRows = rows;
        m_readShown = true;
    }
    // Asked on each tick, not only on those that report, so that a stop takes effect without
    // waiting for the next text.
    return !m_progress->stopRequested();
}

void ScaleTakeover::endRead(const SourceError &e)
{
    // A stop is the user's wish and no error, so it gets its own exception, which the window
    // answers with a different message.
    if (e.kind == SourceError::Kind::Stopped)
        throw TakeoverStopped{};
    if (e)
        stopp(e);
    // Catches a stop requested after the last tick of a read that was on display. After a short
    // read that was not shown, it is left to the next `countRow`.
    if (m_readShown && m_progress && m_progress->stopRequested())
        throw TakeoverStopped{};
}

// Runs a query and returns its first row, or nothing when no row matches. The values are bound by
// position.
std::optional<QVariantList> ScaleTakeover::erste(const QString &sql, const QVariantList &werte)
{
    // Statements are kept under their SQL text and prepared once each. Values therefore belong in
    // the placeholders: built into the text, each of them would make a new statement.
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            stopp(DbError::fromQt(q.lastError()));
        it = m_queries.insert(sql, q);
    }
    QSqlQuery &q = *it;
    for (int i = 0; i < werte.size(); ++i)
        Db::bindValue(q, i, werte[i]);
    if (!q.exec())
        stopp(DbError::fromQt(q.lastError()));
    std::optional<QVariantList> out;
    // The values are copied out before the statement is finished. Finishing it keeps the cached
    // query from staying open while rows are written on the same connection.
    if (q.next()) {
        QVariantList row;
        for (int i = 0, n = q.record().count(); i < n; ++i)
            row << q.value(i);
        out = row;
    }
    q.finish();
    return out;
}

bool ScaleTakeover::vorhanden(const QString &sql, const QVariant &wert)
{
    // The row's presence decides, not its content, so the queries select a constant 1.
    return erste(sql, {wert}).has_value();
}

// Hands out the prepared INSERT for a table and column list. `importAxles` asks for its two
// statements once per weighing and gets the same ones each time.
ScaleTakeover::Einfueger &ScaleTakeover::einfueger(const QString &tabelle, const QStringList &spalten)
{
    // The columns are part of the key, because the values are bound by position and another order
    // would be another statement.
    const QString key = tabelle + u'|' + spalten.join(u',');
    auto it = m_einfueger.find(key);
    if (it == m_einfueger.end()) {
        // Held through a pointer, so the returned reference stays valid when the hash grows.
        // `KundenImportieren` relies on this: it holds the first statement while it asks for the
        // second.
        auto e = std::make_shared<Einfueger>();
        e->q = QSqlQuery(m_db);
        QStringList namen, platz;
        for (const QString &s : spalten) {
            namen << quoted(s);
            platz << QStringLiteral("?");
        }
        // For the points of a curve this gives INSERT INTO "Kalibrierungswerte" ("Kalibrierung",
        // "Messwert", "Feuchtigkeit") VALUES (?, ?, ?). A failure here concerns the table or a
        // column and not a row, so it ends the run.
        if (!e->q.prepare(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(quoted(tabelle), namen.join(QStringLiteral(", ")), platz.join(QStringLiteral(", ")))))
            stopp(DbError::fromQt(e->q.lastError()));
        it = m_einfueger.insert(key, e);
    }
    return **it;
}

void ScaleTakeover::logLine(const QString &tabelle, const QVariant &nr, const QString &grund)
{
    // The stored text takes table, row number and reason in this order; a row without a number is
    // shown as "-".
    const QString zeile =
        textlesen(QStringLiteral("ImportWaage"), QStringLiteral("Protokoll"), {}, QStringLiteral("uebersprungen"))
            .arg(tabelle, nr.isNull() ? QStringLiteral("-") : text(nr).toString(), grund);
    m_skipped << zeile;
    ProtokollSchreiben(zeile);
}

// Runs the writes for one source row as a unit. A `RowError` is logged and the method returns
// normally, so the caller's loop goes on; whatever else is thrown is passed on after the row has
// been undone. The savepoint has a fixed name and calls are not nested.
void ScaleTakeover::einheit(const QString &tabelle, const QVariant &nr, const std::function<void()> &schreiben)
{
    // A savepoint inside the run's transaction: the rows of one source row go in whole or not.
    if (const DbError e = Db::exec(m_db, QStringLiteral("SAVEPOINT zeile")))
        stopp(e);
    try {
        schreiben();
    } catch (const RowError &r) {
        // ROLLBACK TO undoes the writes but leaves the savepoint open; RELEASE removes it, so they
        // do not pile up from one skipped row to the next. The log line follows once the row is
        // closed.
        Db::exec(m_db, QStringLiteral("ROLLBACK TO zeile"));
        Db::exec(m_db, QStringLiteral("RELEASE zeile"));
        logLine(tabelle, nr, r.grund);
        return;
    } catch (...) {
        // The way out for a stop or a database error during the row. The results of both
        // statements are ignored, because the exception already under way is the one to be
        // reported.
        Db::exec(m_db, QStringLiteral("ROLLBACK TO zeile"));
        Db::exec(m_db, QStringLiteral("RELEASE zeile"));
        throw;
    }
    if (const DbError e = Db::exec(m_db, QStringLiteral("RELEASE zeile")))
        stopp(e);
}

// The name of the business from the first settings row of the source. A Null name is returned as
// it is and the caller tests for it.
QVariant ScaleTakeover::betriebsname()
{
    const SourceRows r = lesen(QStringLiteral("Einstellungen"), {QStringLiteral("Name")}, {});
    // A source without a settings row ends the run here, before anything has been written.
    if (r.isEmpty())
        throw TakeoverError{SourceError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz")};
    return r[0][0];
}

// Returns 1 when the plant already holds data of its own and 0 when it can take the import. It is
// static and takes the connection, so the same test can run before the transaction and again
// inside it.
int ScaleTakeover::ZielPruefen(const QSqlDatabase &betrieb)
{
    QSqlQuery q(betrieb);
    // For weighings one row is enough to decide, so EXISTS can stop at the first; the curves have
    // to be counted, because a single one is allowed.
    if (const DbError e = Db::query(q, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Wiegungen), "
                                                      "(SELECT COUNT(*) FROM Kalibrierung)")))
        stopp(e);
    // A SELECT without FROM gives exactly one row, so the result is not tested.
    q.next();
    const bool wiegungen = q.value(0).toInt() != 0;
    // One curve gives false and two give true: the plant's built-in curve does not count as data
    // of its own.
    const bool kurven = q.value(1).toLongLong() > 1;
    return (wiegungen || kurven) ? 1 : 0;
}

void ScaleTakeover::EinstellungenAendern()
{
    const auto ersteZeile = [this](const QString &sql) {
        QSqlQuery q(m_db);
        if (const DbError e = Db::query(q, sql))
            stopp(e);
        // An UPDATE that matches no row is no error to the database. Without this test an empty
        // settings table would pass unnoticed and the flags would be set nowhere.
        if (q.numRowsAffected() < 1)
            throw TakeoverError{SourceError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz")};
    };
    // Only the row with the smallest rowid is changed. In an empty table MIN gives Null, which
    // matches nothing, and the count above then ends the run.
    ersteZeile(QStringLiteral("UPDATE Einstellungen SET TalvikVerwenden = 0, Feroviaverwenden = 1 "
                              "WHERE rowid = (SELECT MIN(rowid) FROM Einstellungen)"));
    ersteZeile(QStringLiteral("UPDATE EinstellungenWaage SET kamera = 0 "
                              "WHERE rowid = (SELECT MIN(rowid) FROM EinstellungenWaage)"));
}

// Has to precede the step's work: it sets the text and the percent range from which `countRow`
// reports, and starts the clock that the reports of reads and rows share.
void ScaleTakeover::beginStep(const QString &text, int from, int to)
{
    m_stepText = text;
    m_stepFrom = from;
    m_stepTo = to;
    m_percent = from;
    m_sinceReport.start();
    if (m_progress)
        m_progress->report(text, from);
}

// Called for a source row before it is handled, so the number shown includes the row at work. It
// is also where a stop takes effect between two rows, with no savepoint open.
void ScaleTakeover::countRow(qsizetype done, qsizetype all)
{
    if (!m_progress)
        return;
    // The first row shows at once that the step's reading is over.
    if (done == 1 || (m_sinceReport.isValid() && m_sinceReport.elapsed() >= 250)) {
        // Scales the row count into the step's range. With a range from 11 to 22, row 50 of 200
        // gives 11 + 11 * 50 / 200 = 11 + 2 = 13; multiplying before dividing keeps the
        // whole-number division from losing everything.
        m_percent = m_stepFrom + int((m_stepTo - m_stepFrom) * done / std::max<qsizetype>(all, 1));
        m_progress->report(QStringLiteral("%1 (%2 von %3)").arg(m_stepText).arg(done).arg(all), m_percent);
        m_sinceReport.start();
    }
    if (m_progress->stopRequested())
        throw TakeoverStopped{};
}

// The common course of the six master-data steps. The first entry of `spalten` must be the number,
// as the rows are sorted by it and tested on it. `existiert` takes one placeholder, and
// `schluessel` gives the number the type of the plant's key column. `hinzufuegen` receives the
// source row with its values in the order of `spalten`.
void ScaleTakeover::stammschritt(const QString &tabelle, const QStringList &spalten, const QString &existiert,
                                 const std::function<QVariant(qint64)> &schluessel,
                                 const std::function<void(const QVariantList &)> &hinzufuegen)
{
    const SourceRows quelle = lesen(tabelle, spalten, {spalten.first()});
    qsizetype gezaehlt = 0;
    for (const QVariantList &z : quelle.rows) {
        countRow(++gezaehlt, quelle.size());
        std::optional<qint64> nr;
        try {
            // This runs before `einheit`, so an unreadable number is caught and logged here.
            nr = nummer(z[0]);
        } catch (const RowError &r) {
            logLine(tabelle, z[0], r.grund);
            continue;
        }
        // Rows without a number, or with one not above 0, are passed over without a log line, and
        // a number the plant already has leaves its row untouched. Rows written earlier in the run
        // are found as well, so of several source rows with one number the first stored wins.
        if (!nr || *nr <= 0 || vorhanden(existiert, schluessel(*nr)))
            continue;
        // From here on the number is known to be present and readable, which is why the callbacks
        // dereference `nummer(z[0])` without a test.
        einheit(tabelle, z[0], [&] { hinzufuegen(z); });
    }
}

std::pair<QString, QString> ScaleTakeover::plzOrt(const QString &anschrift2)
{
    // Only the blank counts, as the older program trimmed.
    const auto trim = [](QString s) {
        qsizetype a = 0, b = s.size();
        while (a < b && s[a] == u' ')
            ++a;
        while (b > a && s[b - 1] == u' ')
            --b;
        return s.mid(a, b - a);
    };
    // The first blank divides, so a town of several words stays whole: "1234 Ober Musterort" gives
    // "1234" and "Ober Musterort".
    const qsizetype p = anschrift2.indexOf(u' ');
    // Without a blank the whole text is taken as the town: "Musterort" gives "0000" and
    // "Musterort".
    if (p < 0)
        return {QStringLiteral("0000"), trim(anschrift2)};
    return {trim(anschrift2.left(p)), trim(anschrift2.mid(p))};
}

// Each source address becomes two plant rows, the customer and its entry in Adressen, which
// repeats the same address fields.
void ScaleTakeover::KundenImportieren()
{
    const Globals &gl = g();
    // The field names shared by both tables, 22 in all. The value list `anschrift` has the same
    // order and length, so a field added here needs its value there.
    const QStringList adressfelder{"Geschlecht",  "Anrede",  "Titel",         "Vorname",       "Name",  "Namezusatz",
                                   "Straße",      "Plz",     "Ort",           "Land",          "Staat", "Bezirk",
                                   "Briefanrede", "Branche", "Kontaktperson", "Geschäftszeit", "UID",   "Telefon",
                                   "Telefax",     "Mobil",   "EMail",         "Internet"};
    QStringList kundenSpalten{"status",
                              "Aktiv",
                              "kürzel",
                              "Zuordnungkunde",
                              "ZuordnungLieferant",
                              "ZuordnungMitarbeiter",
                              "zuordnungeigentuemer",
                              "Zuordnunginteressent",
                              "Gruppe1",
                              "Gruppe2",
                              "Gruppe3",
                              "steuergruppe",
                              "preisliste",
                              "zahlungsziel",
                              "Bankverbindung",
                              "Mitarbeiter",
                              "Tour",
                              "Standort",
                              "kostenstelle",
                              "FormularRechnung",
                              "FormulareRechnung",
                              "Formularangebot",
                              "Formularreservierung",
                              "Formularbestellung",
                              "Formularlieferschein",
                              "Formularebestellung",
                              "Formularelieferschein",
                              "Anmerkung",
                              "kosten"};
    // The address fields and Namenszeile follow the 29 columns above; the values are put together
    // in the same sequence.
    kundenSpalten << adressfelder << QStringLiteral("Namenszeile");
    QStringList adressSpalten{"status", "Aktiv", "Kunde"};
    adressSpalten << adressfelder;
    Einfueger &kunde = einfueger(QStringLiteral("Kunden"), kundenSpalten);
    Einfueger &adresse = einfueger(QStringLiteral("Adressen"), adressSpalten);
    // The plant keeps the number as the text `kürzel`, so the test binds a string.
    // `WiegungenImportieren` later finds the customer by the same text.
    stammschritt(
        QStringLiteral("Adressen"), {"nummer", "Aktiv", "Anmerkung", "Name", "Anschrift1", "Anschrift2"},
        QStringLiteral("SELECT 1 FROM Kunden WHERE \"kürzel\" = ?"), [](qint64 nr) { return QString::number(nr); },
        [&](const QVariantList &z) {
            // The indices follow the source columns named in the call: 1 Aktiv, 2 Anmerkung, 3
            // Name, 4 Anschrift1, 5 Anschrift2.
            const auto [plz, ort] = plzOrt(textLeer(z[5]));
            const QVariant aktiv = ganz(z[1], "Aktiv");
            // Geschlecht, Anrede, Titel, Vorname, Name, Namezusatz, Straße, Plz, Ort, Land, Staat, Bezirk,
            // then ten empty texts from Briefanrede to Internet.
            const QVariantList anschrift = QVariantList{1,
                                                        Leer,
                                                        Leer,
                                                        Leer,
                                                        text(z[3]),
                                                        Leer,
                                                        text(z[4]),
                                                        plz,
                                                        ort,
                                                        gl.StdLNrLaender,
                                                        gl.StdLNrStaaten,
                                                        gl.StdLNrBezirke} +
                                           leer(10);
            // status to the roles, the groups and references, eight empty form names, Anmerkung, kosten.
            QVariantList k = QVariantList{0,
                                          aktiv,
                                          QString::number(*nummer(z[0])),
                                          0,
                                          1,
                                          0,
                                          0,
                                          0,
                                          gl.StdLNrKundengruppen,
                                          gl.StdLNrKundengruppen,
                                          gl.StdLNrKundengruppen,
                                          gl.StdLNrSteuergruppen,
                                          gl.StdLNrPreislisten,
                                          gl.StdLNrZahlungsziele,
                                          gl.StdLNrBankverbindungen,
                                          gl.StdLNrKunden,
                                          gl.StdLNrTouren,
                                          gl.StdLNrStandorte,
                                          gl.StdLNrKostenstellen} +
                             leer(8) + QVariantList{text(z[2]), c(0)};
            // The name is stored twice, among the address fields and again as Namenszeile. Of the
            // five role flags, ZuordnungLieferant alone is set.
            k << anschrift << text(z[3]);
            // The customer goes first because the address row carries its new key. If the address
            // is then refused, the savepoint takes the customer back too.
            const qint64 neu = kunde(k);
            QVariantList a{0, aktiv, neu};
            a << anschrift;
            adresse(a);
        });
}

void ScaleTakeover::ArtikelImportieren()
{
    const Globals &gl = g();
    // The values further down are bound by position against this list, so a column added or moved
    // here needs the same change there.
    Einfueger &artikel = einfueger(QStringLiteral("Artikel"), {"status",
                                                               "Aktiv",
                                                               "kürzel",
                                                               "bezeichnung",
                                                               "kurzbezeichnung",
                                                               "text1",
                                                               "text2",
                                                               "text3",
                                                               "barcode",
                                                               "TM",
                                                               "verrechnungtm",
                                                               "Artikelgruppe",
                                                               "Einheit",
                                                               "kommamenge",
                                                               "kommapreis",
                                                               "gebinde1",
                                                               "gebinde2",
                                                               "gebinde3",
                                                               "Inhalt1",
                                                               "Inhalt2",
                                                               "Inhalt3",
                                                               "Verrechnungeinheit",
                                                               "menge1",
                                                               "menge2",
                                                               "Menge3",
                                                               "Lieferant",
                                                               "Standort",
                                                               "lagerstelle",
                                                               "Verkaufsartikel",
                                                               "Komponente",
                                                               "Zusatzkomponente",
                                                               "Erzeugnis",
                                                               "TankstellenArtikel",
                                                               "VerbrauchsArtikel",
                                                               "Zapfsaeule",
                                                               "Zeile",
                                                               "Spalte",
                                                               "Text",
                                                               "Schriftname",
                                                               "Schriftgröße",
                                                               "Schriftfarbe",
                                                               "Schriftfett",
                                                               "Schriftkursiv",
                                                               "Schriftunterstrichen",
                                                               "Schriftdurchgestrichen",
                                                               "Hintergrundfarbe",
                                                               "bild",
                                                               "Bezeichnungbiovorlux",
                                                               "summenrabattfähig1",
                                                               "summenrabattfähig2",
                                                               "Anmerkung",
                                                               "GrafikFarbe",
                                                               "GrafikAufsumWert",
                                                               "nullwerteanzeigen",
                                                               "punktgröße",
                                                               "strichstärke",
                                                               "GrafikSollwert",
                                                               "Punktgrößesoll",
                                                               "Strichstärkesoll"});
    stammschritt(
        QStringLiteral("Artikel"), {"nummer", "Aktiv", "bezeichnung", "Anmerkung"},
        QStringLiteral("SELECT 1 FROM Artikel WHERE \"kürzel\" = ?"), [](qint64 nr) { return QString::number(nr); },
        [&](const QVariantList &z) {
            // Serves as `kurzbezeichnung` and again as `Bezeichnungbiovorlux`: "Winterweizen"
            // becomes "Winterweiz". A missing name gives an empty text, not Null.
            const QString shortText = textLeer(z[2]).left(10);
            // From the source come the number, Aktiv, the name and the note; everything else is a
            // fixed starting value or the key of one of the plant's standard rows.
            artikel({0,
                     ganz(z[1], "Aktiv"),
                     QString::number(*nummer(z[0])),
                     text(z[2]),
                     shortText,
                     Leer,
                     Leer,
                     Leer,
                     Leer,
                     c(0),
                     0,
                     gl.StdLNrArtikelgruppen,
                     gl.StdLNrEinheiten,
                     2,
                     2,
                     gl.StdLNrGebinde,
                     gl.StdLNrGebinde,
                     gl.StdLNrGebinde,
                     c(1),
                     c(0),
                     c(0),
                     1,
                     c(0),
                     c(0),
                     c(0),
                     gl.StdLNrKunden,
                     gl.StdLNrStandorte,
                     gl.StdLNrLagerstellen,
                     1,
                     1,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     Leer,
                     QStringLiteral("MS Sans Serif"),
                     c(8),
                     qint64(-2147483640),
                     0,
                     0,
                     0,
                     0,
                     255,
                     Leer,
                     shortText,
                     0,
                     0,
                     text(z[3]),
                     16777215,
                     1,
                     1,
                     4,
                     1,
                     0,
                     0,
                     1});
        });
}

void ScaleTakeover::FahrzeugeImportieren()
{
    const Globals &gl = g();
    Einfueger &fahrzeug =
        einfueger(QStringLiteral("Fahrzeuge"),
                  {"status",      "Aktiv",      "zugmaschine",  "nummer",      "bezeichnung", "Eigentümer",
                   "Mitarbeiter", "Messwert",   "Eigengewicht", "Kennzeichen", "fixkostenh",  "variablekostenh",
                   "wiegen",      "verrechnen", "warten",       "Tanken",      "TNummer",     "TBezeichnung",
                   "TPin",        "TKey",       "Anmerkung"});
    // Vehicles are found by a numeric column, so the number is bound as an integer, unlike the
    // `kürzel` of customers and articles.
    stammschritt(
        QStringLiteral("Fahrzeuge"), {"nummer", "Aktiv", "bezeichnung", "Eigengewicht", "Kennzeichen", "Anmerkung"},
        QStringLiteral("SELECT 1 FROM Fahrzeuge WHERE nummer = ?"), [](qint64 nr) { return QVariant(nr); },
        [&](const QVariantList &z) {
            // Owner and driver both point to the standard customer row. An unreadable empty weight
            // drops the vehicle, and its weighings then fall back to the standard vehicle; a Null
            // weight is stored as Null.
            fahrzeug({0,
                      ganz(z[1], "Aktiv"),
                      1,
                      *nummer(z[0]),
                      text(z[2]),
                      gl.StdLNrKunden,
                      gl.StdLNrKunden,
                      gl.StdLNrMesswerte,
                      waehrung(z[3], "Eigengewicht"),
                      text(z[4]),
                      c(0),
                      c(0),
                      1,
                      0,
                      0,
                      0,
                      Leer,
                      Leer,
                      Leer,
                      Leer,
                      text(z[5])});
        });
}

void ScaleTakeover::SchlaegeImportieren()
{
    const Globals &gl = g();
    Einfueger &schlag =
        einfueger(QStringLiteral("Schläge"), {"status", "Aktiv", "nummer", "MFA", "bezeichnung", "Eigentümer",
                                              "EigentuemerBez", "Fläche", "Entfernung", "Fahrzeit", "Anmerkung"});
    stammschritt(
        QStringLiteral("Schläge"), {"nummer", "Aktiv", "bezeichnung", "Fläche", "Entfernung", "Anmerkung"},
        QStringLiteral("SELECT 1 FROM \"Schläge\" WHERE nummer = ?"), [](qint64 nr) { return QVariant(nr); },
        [&](const QVariantList &z) {
            const qint64 nr = *nummer(z[0]);
            // The source number fills both `nummer` and `MFA`. Fahrzeit is not among the columns
            // read and starts at 0.
            schlag({0, ganz(z[1], "Aktiv"), nr, nr, text(z[2]), gl.StdLNrKunden, NotAssigned, waehrung(z[3], "Fläche"),
                    waehrung(z[4], "Entfernung"), c(0), text(z[5])});
        });
}

void ScaleTakeover::ZuordnungenImportieren()
{
    Einfueger &zuordnung =
        einfueger(QStringLiteral("Zuordnungen"), {"status", "Aktiv", "nummer", "bezeichnung", "Anmerkung"});
    stammschritt(
        QStringLiteral("Zuordnungen"), {"nummer", "Aktiv", "bezeichnung", "Anmerkung"},
        QStringLiteral("SELECT 1 FROM Zuordnungen WHERE nummer = ?"), [](qint64 nr) { return QVariant(nr); },
        [&](const QVariantList &z) {
            zuordnung({0, ganz(z[1], "Aktiv"), *nummer(z[0]), text(z[2]), text(z[3])});
        });
}

void ScaleTakeover::KalibrierungImportieren()
{
    Einfueger &kurve =
        einfueger(QStringLiteral("Kalibrierung"), {"Status", "Aktiv", "Nummer", "Bezeichnung", "Anmerkung"});
    Einfueger &punkt = einfueger(QStringLiteral("Kalibrierungswerte"), {"Kalibrierung", "Messwert", "Feuchtigkeit"});
    // Lnummer is read in addition, as the fifth value, because the source's points refer to their
    // curve by that key and not by its number.
    stammschritt(
        QStringLiteral("Kalibrierung"), {"Nummer", "Aktiv", "Bezeichnung", "Anmerkung", "Lnummer"},
        QStringLiteral("SELECT 1 FROM Kalibrierung WHERE Nummer = ?"), [](qint64 nr) { return QVariant(nr); },
        [&](const QVariantList &z) {
            // The plant gives the curve a key of its own; the points are attached to that one.
            const qint64 neu = kurve({0, ganz(z[1], "Aktiv"), *nummer(z[0]), text(z[2]), text(z[3])});
            // The points are read and written inside the curve's savepoint. One refused point
            // therefore drops the whole curve, so no curve is stored with a gap that would bend
            // its line.
            const SourceRows punkte = lesenWo(QStringLiteral("Kalibrierungswerte"), {"Messwert", "Feuchtigkeit"},
                                              QStringLiteral("Kalibrierung"), z[4]);
            for (const QVariantList &p : punkte.rows)
                punkt({neu, waehrung(p[0], "Messwert"), waehrung(p[1], "Feuchtigkeit")});
        });
}

// Readings carry no number of their own, so this step does not use `stammschritt`: date, time and
// value together decide whether the plant already has one. It runs before the weighings, which
// look up their reading by date and time.
void ScaleTakeover::MesswerteImportieren()
{
    Einfueger &messwert =
        einfueger(QStringLiteral("MesswerteTM"), {"Status", "Datum", "Zeit", "Messwert", "Temperatur"});
    const SourceRows quelle =
        lesen(QStringLiteral("MesswerteTM"), {"Datum", "Zeit", "Messwert", "Temperatur"}, {"Datum", "Zeit"});
    const QString tabelle = QStringLiteral("MesswerteTM");
    qsizetype gezaehlt = 0;
    for (const QVariantList &z : quelle.rows) {
        countRow(++gezaehlt, quelle.size());
        const QString datum = textLeer(z[0]).trimmed();
        const QString zeit = textLeer(z[1]).trimmed();
        // Identifies the row in the log, in place of a number.
        const QVariant kennung = QString(datum + u' ' + zeit);
        // The built-in reading of the source is its date 0; the plant has its own.
        if (const std::optional<double> d = zahl(datum); d && *d == 0 && !datum.isEmpty())
            continue;
        const QDate tag = QDate::fromString(datum, QStringLiteral("yyyyMMdd"));
        static const QRegularExpression ziffern(QStringLiteral("^[0-9]{8}$"));
        // Both tests are needed: the pattern demands eight plain digits, the calendar test refuses
        // a day such as 20230231.
        if (!ziffern.match(datum).hasMatch() || !tag.isValid()) {
            logLine(tabelle, kennung, QStringLiteral("Datum '%1' ist kein Datum").arg(datum));
            continue;
        }
        // One to six digits pass, so a time without leading zeros, such as 93005, is accepted and
        // stored unchanged.
        static const QRegularExpression uhrzeit(QStringLiteral("^[0-9]{1,6}$"));
        if (!uhrzeit.match(zeit).hasMatch()) {
            logLine(tabelle, kennung, QStringLiteral("Zeit '%1' ist keine Uhrzeit").arg(zeit));
            continue;
        }
        einheit(tabelle, kennung, [&] {
            const QVariant wert = waehrung(z[2], "Messwert");
            // The value is compared in its stored form, hence the conversion before. IS also
            // matches Null with Null, where = would not, so a reading without a value is not
            // stored twice. The return leaves only the callback and the savepoint is closed as
            // usual.
            if (erste(QStringLiteral("SELECT 1 FROM MesswerteTM WHERE Datum = ? AND Zeit = ? AND Messwert IS ?"),
                      {datum, zeit, wert}))
                return;
            messwert({0, datum, zeit, wert, waehrung(z[3], "Temperatur")});
        });
    }
}

ScaleTakeover::Bezug ScaleTakeover::bezugNachNummer(QHash<QString, Bezug> &cache, const QString &sql,
                                                    const QVariant &nr, qint64 standard, bool mitPlantwerten)
{
    // A Null number matches no row.
    std::optional<qint64> n;
    // An unreadable number is treated like Null: the reference falls back to the standard row and
    // the weighing is kept.
    try {
        n = nummer(nr);
    } catch (const RowError &) {
    }
    // The answer when nothing is found: the standard row's key, number 0 and the text for "not
    // assigned".
    Bezug b{standard, 0, NotAssigned, false};
    if (!n)
        return b;
    // The key is built from the converted number, so the text "12" and the double 12.0 share one
    // entry. A cache must serve one query only, since the SQL is not part of the key.
    const QString key = QString::number(*n);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    if (const std::optional<QVariantList> r = erste(sql, {*n})) {
        b.lnummer = r->at(0);
        b.gefunden = true;
        // With `mitPlantwerten` the query has to deliver number and name as its second and third
        // column; otherwise only the key is read.
        if (mitPlantwerten) {
            b.nummer = r->at(1);
            b.bezeichnung = r->at(2);
        }
    }
    // Misses are remembered too, so an unknown number costs one query for the whole run.
    cache.insert(key, b);
    return b;
}

ScaleTakeover::Bezug ScaleTakeover::bezugNachText(QHash<QString, Bezug> &cache, const QString &sql,
                                                  const QVariant &wert, qint64 standard)
{
    // A numeric source value becomes plain digits, 12.0 giving "12", which is the form in which
    // the import stored `kürzel`. Null is looked up as the empty text.
    const QString t = textLeer(wert);
    if (auto it = cache.constFind(t); it != cache.constEnd())
        return *it;
    Bezug b{standard, 0, NotAssigned, false};
    if (const std::optional<QVariantList> r = erste(sql, {t})) {
        b.lnummer = r->at(0);
        b.gefunden = true;
    }
    cache.insert(t, b);
    return b;
}

// Each weighing is written with its references translated to plant keys, then its axles. All six
// master and reading steps it draws on must have run before, since a row missing by then is
// replaced by the standard one.
void ScaleTakeover::WiegungenImportieren()
{
    const Globals &gl = g();
    // Positions in the source column list that follows; both must keep the same order. Inside this
    // method `Leer` is the position of the empty weight and hides the constant for the empty text.
    enum Q {
        Lnr,
        Nr,
        Aktiv,
        Datum,
        Zeit,
        Gesamt,
        Richtung,
        Ladung,
        LeerVerw,
        Leer,
        Anm,
        Ok,
        NettoTM,
        FTM,
        Schlagnr,
        Adrnr,
        Adrbez,
        Artnr,
        Artbez,
        F1nr,
        F1bez,
        F1leer,
        F2nr,
        F2bez,
        F2leer,
        F3nr,
        F3bez,
        F3leer,
        Zunr,
        Zubez,
        Fkal,
        MTM,
        FTemp,
        FMess
    };
    const SourceRows quelle = lesen(QStringLiteral("Wiegungen"),
                                    {"lnummer",
                                     "nummer",
                                     "Aktiv",
                                     "Datum",
                                     "Zeit",
                                     "Gesamtgewicht",
                                     "Richtung",
                                     "Ladung",
                                     "Leergewichtverwenden",
                                     "Leergewicht",
                                     "Anmerkung",
                                     "Ok",
                                     "NettoTM",
                                     "FTM",
                                     "Schlagnummer",
                                     "Adressenummer",
                                     "Adressebezeichnung",
                                     "artikelnummer",
                                     "artikelbezeichnung",
                                     "Fahrzeug1nummer",
                                     "Fahrzeug1bezeichnung",
                                     "Fahrzeug1leergewicht",
                                     "Fahrzeug2nummer",
                                     "Fahrzeug2bezeichnung",
                                     "Fahrzeug2leergewicht",
                                     "Fahrzeug3nummer",
                                     "Fahrzeug3bezeichnung",
                                     "Fahrzeug3leergewicht",
                                     "Zuordnungnummer",
                                     "Zuordnungbezeichnung",
                                     "Fkalibrierung",
                                     "MesswerteTM",
                                     "FTemperatur",
                                     "FMesswert"},
                                    {"nummer"});
    // The value list `w` is assembled in exactly this order, in several pieces; the last four
    // columns come from `messung`.
    Einfueger &wiegung = einfueger(QStringLiteral("Wiegungen"), {"status",
                                                                 "Aktiv",
                                                                 "nummer",
                                                                 "Datum",
                                                                 "Zeit",
                                                                 "Gesamtgewicht",
                                                                 "Richtung",
                                                                 "Ladung",
                                                                 "Schlag",
                                                                 "Schlagnummer",
                                                                 "SchlagBezeichnung",
                                                                 "Adresse",
                                                                 "Adressenummer",
                                                                 "Adressebezeichnung",
                                                                 "artikel",
                                                                 "artikelnummer",
                                                                 "artikelbezeichnung",
                                                                 "Fahrzeug1",
                                                                 "Fahrzeug1nummer",
                                                                 "Fahrzeug1bezeichnung",
                                                                 "Fahrzeug1leergewicht",
                                                                 "Fahrzeug2",
                                                                 "Fahrzeug2nummer",
                                                                 "Fahrzeug2bezeichnung",
                                                                 "Fahrzeug2leergewicht",
                                                                 "Fahrzeug3",
                                                                 "Fahrzeug3nummer",
                                                                 "Fahrzeug3bezeichnung",
                                                                 "Fahrzeug3leergewicht",
                                                                 "zuordnung",
                                                                 "Zuordnungnummer",
                                                                 "Zuordnungbezeichnung",
                                                                 "Leergewichtverwenden",
                                                                 "Leergewicht",
                                                                 "Anmerkung",
                                                                 "Ok",
                                                                 "TM",
                                                                 "fahrer",
                                                                 "km",
                                                                 "h",
                                                                 "lagerstelle",
                                                                 "lagerstelleNummer",
                                                                 "lagerstelleBezeichnung",
                                                                 "FahrzeugKosten1",
                                                                 "FahrzeugKosten2",
                                                                 "FahrzeugKosten3",
                                                                 "FahrerKürzel",
                                                                 "FahrerBezeichnung",
                                                                 "FahrerKosten",
                                                                 "idwaage",
                                                                 "Nettogewicht",
                                                                 "NettoTM",
                                                                 "preis",
                                                                 "betrag",
                                                                 "Fkalibrierung",
                                                                 "FTemperatur",
                                                                 "FMesswert",
                                                                 "FTM",
                                                                 "MesswerteTM"});

    // The master rows do not change while the weighings go in, so each look-up runs once per value.
    QHash<QString, Bezug> schlaege, kunden, artikel, fahrzeuge, zuordnungen, kurven;
    // An entry without a value records that the source has no such row, so a dangling reference is
    // searched for once and not again for each weighing.
    QHash<QString, std::optional<QVariantList>> quellKurven, quellMesswerte;
    // The plant's readings by date and time; the first by key wins, as the plant returns them.
    QHash<QString, qint64> messwerte;
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (const DbError e = Db::query(q, QStringLiteral("SELECT Lnummer, Datum, Zeit FROM MesswerteTM "
                                                          "ORDER BY Lnummer")))
            stopp(e);
        while (q.next())
            messwerte.insert(q.value(1).toString() + u'\x1f' + q.value(2).toString(), q.value(0).toLongLong());
    }

    qsizetype gezaehlt = 0;
    for (const QVariantList &z : quelle.rows) {
        countRow(++gezaehlt, quelle.size());
        einheit(QStringLiteral("Wiegungen"), z[Nr], [&] {
            // The source weighing is read with the field's number alone, so number and name are
            // taken from the plant's row, hence the true.
            const Bezug schlag = bezugNachNummer(schlaege,
                                                 QStringLiteral("SELECT Lnummer, nummer, bezeichnung FROM \"Schläge\" "
                                                                "WHERE nummer = ? ORDER BY nummer, Lnummer"),
                                                 z[Schlagnr], gl.StdLNrSchlaege, true);
            const Bezug adresse = bezugNachText(
                kunden, QStringLiteral("SELECT Lnummer FROM Kunden WHERE \"kürzel\" = ? ORDER BY Lnummer"), z[Adrnr],
                gl.StdLNrKunden);
            const Bezug art = bezugNachText(
                artikel, QStringLiteral("SELECT Lnummer FROM Artikel WHERE \"kürzel\" = ? ORDER BY Lnummer"), z[Artnr],
                gl.StdLNrArtikel);
            const QString fz = QStringLiteral("SELECT Lnummer FROM Fahrzeuge WHERE Nummer = ? ORDER BY Lnummer");
            // The three vehicle places share one cache, because they ask the same table with the
            // same query.
            const Bezug f1 = bezugNachNummer(fahrzeuge, fz, z[F1nr], gl.StdLNrFahrzeuge, false);
            const Bezug f2 = bezugNachNummer(fahrzeuge, fz, z[F2nr], gl.StdLNrFahrzeuge, false);
            const Bezug f3 = bezugNachNummer(fahrzeuge, fz, z[F3nr], gl.StdLNrFahrzeuge, false);
            const Bezug zu = bezugNachNummer(
                zuordnungen, QStringLiteral("SELECT Lnummer FROM Zuordnungen WHERE Nummer = ? ORDER BY Lnummer"),
                z[Zunr], gl.StdLNrZuordnungen, false);
            // Found: the weighing keeps the source's number and name copies; not found: the built-in row.
            const auto gefunden = [](const Bezug &b) { return b.gefunden; };
            // Gives the four values of one vehicle place in column order: key, number, name, empty
            // weight. The parameters are positions in the source row. Without a match the source's
            // number, name and weight are all dropped.
            const auto fahrzeug = [&](const Bezug &b, int nr, int bez, int leer) {
                return gefunden(b) ? QVariantList{b.lnummer, ganz(z[nr], "Fahrzeugnummer"), text(z[bez]),
                                                  waehrung(z[leer], "Fahrzeugleergewicht")}
                                   : QVariantList{b.lnummer, 0, NotAssigned, c(0)};
            };

            QVariant kurve = gl.StdLNrKalibrierung;
            // The source's reference is its own internal key, which means nothing in the plant. It
            // is translated through the curve's number: source key 7 leads to number 3, and the
            // plant's row with number 3 may have key 12, which is stored. A Null keeps the
            // built-in curve.
            if (!z[Fkal].isNull()) {
                const QString k = text(z[Fkal]).toString();
                auto it = quellKurven.find(k);
                if (it == quellKurven.end()) {
                    const SourceRows r =
                        lesenWo(QStringLiteral("Kalibrierung"), {"Nummer"}, QStringLiteral("Lnummer"), z[Fkal]);
                    it = quellKurven.insert(k, r.isEmpty() ? std::nullopt : std::optional<QVariantList>(r[0]));
                }
                // A curve missing in the source costs the weighing. One that the source has but
                // the plant did not take over leads to the built-in curve instead.
                if (!*it)
                    throw RowError{QStringLiteral("die Kalibrierung %1 fehlt in der Quelle").arg(k)};
                kurve = bezugNachNummer(kurven,
                                        QStringLiteral("SELECT Lnummer FROM Kalibrierung WHERE Nummer = ? "
                                                       "ORDER BY Lnummer"),
                                        (**it)[0], gl.StdLNrKalibrierung, false)
                            .lnummer;
            }
            // Temperature, reading, moisture-based figure and reference, in the order of the last
            // four columns. They stay at zero with the standard reading when the weighing names
            // none.
            QVariantList messung{c(0), c(0), c(0), gl.StdLNrMesswerteTM};
            if (!z[MTM].isNull()) {
                const QString k = text(z[MTM]).toString();
                auto it = quellMesswerte.find(k);
                if (it == quellMesswerte.end()) {
                    const SourceRows r =
                        lesenWo(QStringLiteral("MesswerteTM"), {"Datum", "Zeit"}, QStringLiteral("Lnummer"), z[MTM]);
                    it = quellMesswerte.insert(k, r.isEmpty() ? std::nullopt : std::optional<QVariantList>(r[0]));
                }
                // As with the curve, a reference to a row the source does not have drops the
                // weighing, with the reason in the log.
                if (!*it)
                    throw RowError{QStringLiteral("der Messwert %1 fehlt in der Quelle").arg(k)};
                const auto m = messwerte.constFind(textLeer((**it)[0]) + u'\x1f' + textLeer((**it)[1]));
                // When the plant has no such reading, the four values above stay together as they
                // are: figures without their reading are not carried over.
                if (m != messwerte.constEnd())
                    messung = {waehrung(z[FTemp], "FTemperatur"), waehrung(z[FMess], "FMesswert"),
                               waehrung(z[FTM], "FTM"), *m};
            }

            const QVariant gesamt = waehrung(z[Gesamt], "Gesamtgewicht");
            const QVariant leer = waehrung(z[Leer], "Leergewicht");
            // Both weights are in the same stored integer form, so the difference is exact and
            // already fit for the column: 40000 less 15000 gives 25000. If either is missing, the
            // net weight is Null and not a wrong number.
            const QVariant netto = gesamt.isNull() || leer.isNull() ? QVariant(QMetaType(QMetaType::LongLong))
                                                                    : QVariant(gesamt.toLongLong() - leer.toLongLong());
            QVariantList w{0,
                           ganz(z[Aktiv], "Aktiv"),
                           ganz(z[Nr], "nummer"),
                           text(z[Datum]),
                           text(z[Zeit]),
                           gesamt,
                           ganz(z[Richtung], "Richtung"),
                           ganz(z[Ladung], "Ladung"),
                           schlag.lnummer,
                           schlag.nummer,
                           schlag.bezeichnung};
            // `kürzel` is text, so the source's number is copied as text; without a match the
            // columns get 0 and the "not assigned" text.
            w << (gefunden(adresse) ? QVariantList{adresse.lnummer, text(z[Adrnr]), text(z[Adrbez])}
                                    : QVariantList{adresse.lnummer, 0, NotAssigned});
            w << (gefunden(art) ? QVariantList{art.lnummer, text(z[Artnr]), text(z[Artbez])}
                                : QVariantList{art.lnummer, 0, NotAssigned});
            w << fahrzeug(f1, F1nr, F1bez, F1leer) << fahrzeug(f2, F2nr, F2bez, F2leer)
              << fahrzeug(f3, F3nr, F3bez, F3leer);
            w << (gefunden(zu) ? QVariantList{zu.lnummer, ganz(z[Zunr], "Zuordnungnummer"), text(z[Zubez])}
                               : QVariantList{zu.lnummer, 0, NotAssigned});
            // TM takes the source's FTM whether or not a reading was found; the FTM column itself
            // is filled from `messung`. Driver, storage place, costs and price are not in the
            // source list and get standard keys, zeros or the "not assigned" text.
            w << ganz(z[LeerVerw], "Leergewichtverwenden") << leer << text(z[Anm]) << ganz(z[Ok], "Ok")
              << waehrung(z[FTM], "FTM") << gl.StdLNrKunden << c(0) << c(0) << gl.StdLNrLagerstellen << 0 << NotAssigned
              << c(0) << c(0) << c(0) << NotAssigned << NotAssigned << c(0) << 0 << netto
              << waehrung(z[NettoTM], "NettoTM") << c(0) << c(0) << kurve;
            w << messung;
            // The new key is needed for the axles. They are written inside the same savepoint, so
            // a refused axle or measuring point takes the whole weighing back.
            const qint64 neu = wiegung(w);
            importAxles(z[Lnr], neu);
        });
    }
}

// Copies the axles of one weighing and the measuring points of each axle. Source keys select the
// rows to read, new plant keys link the rows written.
void ScaleTakeover::importAxles(const QVariant &quellWiegung, qint64 wiegung)
{
    Einfueger &achse =
        einfueger(QStringLiteral("Gewichte"), {"Achse", "Gewicht", "Wiegung", "Messverfahren", "Standardabweichung",
                                               "RegrGerSteigung", "Geschwindigkeit", "Ok", "anzahlmesspunkte"});
    Einfueger &punkt =
        einfueger(QStringLiteral("MesswerteWaage"), {"status", "Messwert", "l1", "l2", "Gewicht", "Zeit"});
    const SourceRows achsen = lesenWo(QStringLiteral("Gewichte"),
                                      {"lnummer", "Achse", "Gewicht", "Messverfahren", "Standardabweichung",
                                       "RegrGerSteigung", "Geschwindigkeit", "Ok", "anzahlmesspunkte"},
                                      QStringLiteral("Wiegung"), quellWiegung);
    // One list of six values is reused for the points of all axles. Each pass sets all six, so
    // nothing is left over from the point before.
    QVariantList p(6);
    for (const QVariantList &a : achsen.rows) {
        const qint64 neu = achse({ganz(a[1], "Achse"), waehrung(a[2], "Gewicht"), wiegung, ganz(a[3], "Messverfahren"),
                                  waehrung(a[4], "Standardabweichung"), waehrung(a[5], "RegrGerSteigung"),
                                  waehrung(a[6], "Geschwindigkeit"), ganz(a[7], "Ok"), ganz(a[8], "anzahlmesspunkte")});
        // The points belong to the axle through its source key, which is read as the first column
        // for this purpose alone and is not stored.
        const SourceRows punkte = lesenWo(QStringLiteral("Messwerte"), {"status", "Messwert", "l1", "l2", "Zeit"},
                                          QStringLiteral("Gewicht"), a[0]);
        for (const QVariantList &m : punkte.rows) {
            p[0] = ganz(m[0], "status");
            p[1] = waehrung(m[1], "Messwert");
            p[2] = ganz(m[2], "l1");
            p[3] = ganz(m[3], "l2");
            // The link to the axle just written, in the place of the Gewicht column; the other
            // five values come from the source point.
            p[4] = neu;
            p[5] = ganz(m[4], "Zeit");
            punkt(p);
        }
    }
}
