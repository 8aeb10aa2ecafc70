#include "movementrow.h"

#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/dberror.h"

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

QVariant constantValue(const char *constant)
{
    if (qstrcmp(constant, "''") == 0)
        return QStringLiteral("");
    return QString::fromLatin1(constant).toInt();
}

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
    for (auto &[n, w] : m_others)
        if (n == name) {
            w = value;
            return *this;
        }
    m_others.append({name, value});
    return *this;
}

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

MovementInsert::MovementInsert(const QSqlDatabase &db, const QString &insert) : m_q(db), m_insert(insert) {}

int MovementInsert::write(const MovementRow &row)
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
    if (columnsOf(MovementSource::Store) & ~bound)
        throw DbError::make(DbError::Kind::Other, 0,
                            QStringLiteral("Der Bewegung fehlt ein Wert (%1); es wurde nichts gespeichert.")
                                .arg(row.missing().join(QStringLiteral(", "))));
    bound &= written;
    bool sameOthers = row.others().size() == m_otherNames.size();
    for (qsizetype i = 0; sameOthers && i < row.others().size(); ++i)
        sameOthers = row.others()[i].first == m_otherNames[i];
    const quint64 article = written & ~bound & columnsOf(MovementSource::Article);
    if (!m_prepared || written != m_written || bound != m_bound || !sameOthers) {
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
        m_otherNames.clear();
        for (const auto &[name, wert] : row.others()) {
            namen << quoted(name);
            quellen << QStringLiteral("?");
            m_otherNames << name;
        }
        // Columns from the article read its row in the statement itself, so that an article
        // without a row writes nothing.
        const QString rest = article ? QStringLiteral("(%1) select %2 from Artikel a where a.Lnummer = ?")
                                     : QStringLiteral("(%1) values (%2)");
        m_prepared = false;
        if (!m_q.prepare(m_insert.arg(rest.arg(namen.join(u','), quellen.join(u',')))))
            throw DbError::fromQt(m_q.lastError());
        m_prepared = true;
        m_written = written;
        m_bound = bound;
    }
    int b = 0;
    for (int i = 0; i < MovementColumnCount; ++i)
        if (bound & (quint64(1) << i))
            Db::bindValue(m_q, b++, row.value(MovementColumn(i)));
    for (const auto &[name, wert] : row.others())
        Db::bindValue(m_q, b++, wert);
    if (article)
        Db::bindValue(m_q, b, row.value(MovementColumn::artikel));
    if (DbError e = Db::exec(m_q))
        throw e;
    return m_q.numRowsAffected();
}
