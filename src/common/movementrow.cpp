/*
 * Builds and runs the SQL that writes one movement row. MovementRow holds the values with one bit
 * mask for the columns given and one for those left out; MovementStatement::write turns these into
 * a written and a bound mask, refuses a row that lacks a required value, and passes the values to
 * run, which uses the Qt driver or the engine's cursor. Placeholders are matched by position
 * alone, so sql() and write() must walk columns, other names and trailing keys in the same order.
 */
#include "movementrow.h"

#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/numberederror.h"
#include "platform/sqlcursor.h"

#include <QSqlError>

namespace {

QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

QString nameOf(int i)
{
    return QString::fromUtf8(MovementColumns[i].name);
}

// Quoted empty text becomes a string and the rest is read as an integer, so "1" gives 1. A
// constant that is no whole number would come back as 0, because toInt yields 0 on failure.
QVariant constantValue(const char *constant)
{
    if (qstrcmp(constant, "''") == 0)
        return QStringLiteral("");
    return QString::fromLatin1(constant).toInt();
}

// Bit i stands for the column at place i, so Article gives bits 13, 14, 15 and 33. The one must be
// widened before the shift, since places above 31 do not fit an int.
constexpr quint64 columnsOf(MovementSource source)
{
    quint64 m = 0;
    for (int i = 0; i < MovementColumnCount; ++i)
        if (MovementColumns[i].source == source)
            m |= quint64(1) << i;
    return m;
}

constexpr quint64 allColumns()
{
    return MovementColumnCount == 64 ? ~quint64(0) : (quint64(1) << MovementColumnCount) - 1;
}

} // namespace

// A null value counts as given too: it is bound as null and the column's constant does not step
// in.
MovementRow &MovementRow::set(MovementColumn c, const QVariant &value)
{
    m_values[int(c)] = value;
    m_given |= bit(c);
    m_leftOut &= ~bit(c);
    return *this;
}

MovementRow &MovementRow::set(const QString &name, const QVariant &value)
{
    for (const MovementColumnInfo &info : MovementColumns)
        if (name == QString::fromUtf8(info.name))
            return set(info.column, value);
    // A name set again keeps its place and only changes its value, so no column is named twice.
    for (auto &[n, w] : m_others)
        if (n == name) {
            w = value;
            return *this;
        }
    m_others.append({name, value});
    return *this;
}

// Clearing the given bit alone would not do: a Constant column would then be written with its
// constant.
MovementRow &MovementRow::leaveOut(MovementColumn c)
{
    m_values[int(c)] = QVariant();
    m_given &= ~bit(c);
    m_leftOut |= bit(c);
    return *this;
}

MovementRow &MovementRow::setQuantityAndPrice(const Belegposition &p)
{
    return set(MovementColumn::mengesoll, p.mengeist.toSql())
        .set(MovementColumn::mengeist, p.mengeist.toSql())
        .set(MovementColumn::preis, p.preis.toSql())
        .set(MovementColumn::wert, p.wert.toSql())
        .set(MovementColumn::anzahleingabe, p.anzahleingabe)
        .set(MovementColumn::preiseingabe, p.preiseingabe);
}

// Store and Article columns count as written even without a value; write() relies on this to find
// what is missing or must come from the article.
bool MovementRow::written(MovementColumn c) const
{
    if (m_leftOut & bit(c))
        return false;
    return movementColumn(c).source != MovementSource::Optional || given(c);
}

QVariant MovementRow::value(MovementColumn c) const
{
    if (given(c))
        return m_values[int(c)];
    const MovementColumnInfo &info = movementColumn(c);
    if (info.source == MovementSource::Constant && written(c))
        return constantValue(info.constant);
    return {};
}

QStringList MovementRow::missing() const
{
    QStringList out;
    const quint64 fehlt = columnsOf(MovementSource::Store) & ~m_given;
    for (int i = 0; i < MovementColumnCount; ++i)
        if (fehlt & (quint64(1) << i))
            out << nameOf(i);
    return out;
}

QString movementColumnList()
{
    QStringList namen;
    for (int i = 0; i < MovementColumnCount; ++i)
        if (MovementColumns[i].source != MovementSource::Optional)
            namen << quoted(nameOf(i));
    return namen.join(u',');
}

MovementStatement::MovementStatement(const QSqlDatabase &db, const QString &head, MovementRun run)
    : m_db(db), m_head(head), m_run(run)
{
}

// Defined here because the header only declares SqlCursor, and unique_ptr needs the full type to
// delete it.
MovementStatement::~MovementStatement() = default;

// An insert with Vorgang given and gebinde1 not becomes ("Vorgang","gebinde1") select
// ?,a."gebinde1" from Artikel a where a.Lnummer = ?, set into the head at %1. Constants not given
// stand in the text as literals, so giving preis or not makes two different shapes.
QString MovementStatement::sql(Form form, quint64 written, quint64 bound, bool fromArticle,
                               const MovementRow &row) const
{
    QStringList namen, quellen;
    for (int i = 0; i < MovementColumnCount; ++i) {
        const quint64 b = quint64(1) << i;
        if (!(written & b))
            continue;
        namen << quoted(nameOf(i));
        if (bound & b) {
            quellen << QStringLiteral("?");
        } else if (MovementColumns[i].source == MovementSource::Constant) {
            quellen << QString::fromLatin1(MovementColumns[i].constant);
        } else {
            quellen << QStringLiteral("a.") + quoted(nameOf(i));
        }
    }
    for (const auto &[name, wert] : row.others()) {
        namen << quoted(name);
        quellen << QStringLiteral("?");
    }
    if (form == Form::Update) {
        QStringList setzen;
        for (qsizetype i = 0; i < namen.size(); ++i)
            setzen << namen[i] + QStringLiteral(" = ") + quellen[i];
        return m_head.arg(setzen.join(u','));
    }
    // Columns from the article read its row in the statement itself, so that an article without
    // a row writes nothing.
    const QString rest = fromArticle ? QStringLiteral("(%1) select %2 from Artikel a where a.Lnummer = ?")
                                     : QStringLiteral("(%1) values (%2)");
    return m_head.arg(rest.arg(namen.join(u','), quellen.join(u',')));
}

int MovementStatement::run(const QString &sql, bool sameShape, const QVariantList &values)
{
    if (m_run == MovementRun::Engine) {
        try {
            if (!sameShape) {
                m_prepared = false;
                m_cursor.reset();
                m_cursor = std::make_unique<SqlCursor>(m_db, sql);
                m_prepared = true;
            }
            return m_cursor->execute(values);
        } catch (const NumberedError &e) {
            // Callers thus catch DbError whichever way the statement runs.
            throw DbError::fromSqlite(e.number(), e.description());
        }
    }
    if (!m_q)
        m_q.emplace(m_db);
    if (!sameShape) {
        m_prepared = false;
        if (!m_q->prepare(sql))
            throw DbError::fromQt(m_q->lastError());
        m_prepared = true;
    }
    for (int i = 0; i < values.size(); ++i)
        Db::bindValue(*m_q, i, values[i]);
    if (DbError e = Db::exec(*m_q))
        throw e;
    return m_q->numRowsAffected();
}

int MovementStatement::write(Form form, const MovementRow &row, const QVariantList &after)
{
    quint64 written = 0;
    quint64 bound = 0;
    for (int i = 0; i < MovementColumnCount; ++i) {
        const MovementColumn c = MovementColumn(i);
        if (row.written(c))
            written |= quint64(1) << i;
        if (row.given(c))
            bound |= quint64(1) << i;
    }
    // A change reads no article: the columns from it are the store's to give.
    const quint64 required =
        columnsOf(MovementSource::Store) | (form == Form::Update ? written & columnsOf(MovementSource::Article) : 0);
    // Checked before any SQL runs. An update without Einheit is refused, while an insert would
    // read it from the article; a left-out Einheit is not written and so not required.
    if (const quint64 fehlt = required & ~bound) {
        QStringList namen;
        for (int i = 0; i < MovementColumnCount; ++i)
            if (fehlt & (quint64(1) << i))
                namen << nameOf(i);
        throw DbError::make(DbError::Kind::Other, 0,
                            QStringLiteral("Der Bewegung fehlt ein Wert (%1); es wurde nichts gespeichert.")
                                .arg(namen.join(QStringLiteral(", "))));
    }
    bound &= written;
    bool sameOthers = row.others().size() == m_otherNames.size();
    for (qsizetype i = 0; sameOthers && i < row.others().size(); ++i)
        sameOthers = row.others()[i].first == m_otherNames[i];
    const quint64 article = written & ~bound & columnsOf(MovementSource::Article);
    // The article flag follows from the two masks, and each derived class passes one fixed form,
    // so neither needs comparing.
    const bool sameShape = m_prepared && written == m_written && bound == m_bound && sameOthers;
    QVariantList values;
    for (int i = 0; i < MovementColumnCount; ++i)
        if (bound & (quint64(1) << i))
            values << row.value(MovementColumn(i));
    for (const auto &[name, wert] : row.others())
        values << wert;
    // The article's number is bound a second time, for the where clause of the select. It is
    // present by now, since artikel is a Store column.
    if (article)
        values << row.value(MovementColumn::artikel);
    values << after;
    const int n = run(sameShape ? QString() : sql(form, written, bound, article != 0, row), sameShape, values);
    m_written = written;
    m_bound = bound;
    m_otherNames.clear();
    for (const auto &[name, wert] : row.others())
        m_otherNames << name;
    return n;
}
