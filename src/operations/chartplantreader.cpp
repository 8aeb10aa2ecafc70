/*
 * Supplies the chart with its rows from SQLite: single definition rows on request, and the rows of
 * a whole period grouped by day. `periode` must come first, as it stores the bounds, loads the
 * hourly rows and drops the movements of the previous period. Feeding and production rows are read
 * at the first request for them. A day's rows are handed over and removed, so a second request for
 * the same day finds nothing.
 */
#include "operations/chartplantreader.h"

#include "operations/messwertspalte.h"
#include "platform/db.h"
#include "platform/numberederror.h"
#include "platform/sqlcursor.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

void pruefen(const DbError &e)
{
    if (e)
        throw NumberedError(e.code, e.text);
}

// Keeps NULL apart from a stored 0.
std::optional<Currency> betrag(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Currency::fromSql(v);
}

// The period's rows come straight from SQLite: thousands of rows a day over up to 999 days, with
// no value wrapped on the way.
using Anweisung = SqlCursor;

} // namespace

// `sql` needs exactly one placeholder, for the key. A failed query throws, while a missing row is
// an ordinary empty result.
std::optional<QSqlRecord> ChartPlantReader::zeile(const QString &sql, qint64 lnummer)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    pruefen(Db::query(q, sql, {lnummer}));
    if (!q.next())
        return std::nullopt;
    return q.record();
}

std::optional<QSqlRecord> ChartPlantReader::messwert(qint64 lnummer)
{
    return zeile(QStringLiteral("SELECT * FROM Messwerte WHERE Lnummer = ?"), lnummer);
}

std::optional<QSqlRecord> ChartPlantReader::artikel(qint64 lnummer)
{
    return zeile(QStringLiteral("SELECT * FROM Artikel WHERE Lnummer = ?"), lnummer);
}

std::optional<QSqlRecord> ChartPlantReader::einheit(qint64 lnummer)
{
    return zeile(QStringLiteral("SELECT * FROM Einheiten WHERE Lnummer = ?"), lnummer);
}

void ChartPlantReader::periode(const QString &von, const QString &bis, const QVector<int> &nummern)
{
    m_von = von;
    m_bis = bis;
    // Rows are appended per day below, so leftovers of an earlier period would mix with the new
    // ones.
    m_hours.clear();
    m_feedings.reset();
    m_productions.reset();
    // Column names come from the fixed list of hourly columns, never from the caller's numbers.
    QString spalten;
    // The columns follow `Datum` and `Stunde`, so the first requested number is result column 2,
    // which is why values are read at 2 + i. An empty list still gives a valid statement.
    for (int n : nummern)
        spalten += QStringLiteral(", ") + messwertSpalte(n);
    Anweisung q(m_db, QStringLiteral("SELECT Datum, Stunde%1 FROM MesswerteStunde WHERE Datum BETWEEN ?1 AND ?2 "
                                     "ORDER BY Datum, Stunde, Lnummer")
                          .arg(spalten));
    q.bind(1, von);
    q.bind(2, bis);
    const int anzahl = int(nummern.size());
    std::vector<ChartStundenZeile> *tag = nullptr;
    QByteArray tagDatum;
    while (q.next()) {
        // Sorting by date keeps a day's rows together, so the map is searched only when the date
        // changes. The test for a null `tag` also covers a first row with an empty date, which
        // would equal the initial `tagDatum`.
        if (!tag || q.rawAt(0) != tagDatum) {
            tagDatum = q.rawAt(0).toByteArray();
            tag = &m_hours[QString::fromUtf8(tagDatum)];
        }
        ChartStundenZeile z;
        if (const std::optional<qint64> h = q.integerAt(1))
            z.stunde = int(std::clamp<qint64>(*h, -1, 99));
        z.werte.reserve(std::size_t(anzahl));
        for (int i = 0; i < anzahl; ++i)
            z.werte.push_back(q.betrag(2 + i));
        tag->push_back(std::move(z));
    }
}

// `bedingung` goes into the statement as text, so callers pass fixed conditions only; the bounds
// are those stored by `periode`.
ChartPlantReader::Bewegungen ChartPlantReader::readMovements(const QString &bedingung)
{
    Anweisung q(m_db, QStringLiteral("SELECT Datum, artikel, mengeist, mengesoll, TM, Einheit FROM Bewegungen "
                                     "WHERE %1 AND Datum BETWEEN ?1 AND ?2 ORDER BY Datum, position, Lnummer")
                          .arg(bedingung));
    q.bind(1, m_von);
    q.bind(2, m_bis);
    Bewegungen b;
    std::vector<ChartBewegung> *tag = nullptr;
    QByteArray tagDatum;
    while (q.next()) {
        if (!tag || q.rawAt(0) != tagDatum) {
            tagDatum = q.rawAt(0).toByteArray();
            tag = &b[QString::fromUtf8(tagDatum)];
        }
        // The order must match both the SELECT list and the fields of `ChartBewegung`.
        tag->push_back({q.integerAt(1), q.betrag(2), q.betrag(3), q.betrag(4), q.integerAt(5)});
    }
    return b;
}

std::vector<ChartStundenZeile> ChartPlantReader::stunden(const QString &datum)
{
    // A day without rows gives an empty list.
    return m_hours.take(datum);
}

std::vector<ChartBewegung> ChartPlantReader::fuetterungen(const QString &datum)
{
    // The optional tells "not read yet" from "read, but no rows", so an empty period is not
    // queried again for each day.
    if (!m_feedings)
        m_feedings = readMovements(QStringLiteral("Belegeart = 25 AND Richtung = 1"));
    return m_feedings->take(datum);
}

std::vector<ChartBewegung> ChartPlantReader::erzeugungen(const QString &datum)
{
    if (!m_productions)
        m_productions = readMovements(QStringLiteral("Belegeart = 40"));
    return m_productions->take(datum);
}

std::optional<Currency> ChartPlantReader::einheitFaktor(qint64 lnummer)
{
    auto it = m_faktoren.find(lnummer);
    if (it == m_faktoren.end()) {
        QSqlQuery q(m_db);
        pruefen(Db::query(q, QStringLiteral("SELECT faktor FROM Einheiten WHERE Lnummer = ?"), {lnummer}));
        // A missing unit or NULL factor is remembered too and costs one query only. `periode` does
        // not clear this cache, so a factor changed later goes unnoticed by this reader.
        it = m_faktoren.insert(lnummer, q.next() ? betrag(q.value(0)) : std::nullopt);
    }
    return *it;
}

std::optional<QString> ChartPlantReader::grenzdatum(const QString &aggregat, const QString &erzeugung)
{
    QSqlQuery q(m_db);
    // The aggregate runs per source and again over the three results; a source without dates
    // yields NULL, which min and max ignore. `erzeugung` extends the production condition and must
    // be empty or start with AND.
    pruefen(Db::query(q, QStringLiteral("SELECT %1(d) FROM ("
                                        "SELECT %1(Datum) AS d FROM Bewegungen WHERE Belegeart = 25 AND Richtung = 1 "
                                        "AND Datum <> '' UNION ALL "
                                        "SELECT %1(Datum) FROM Bewegungen WHERE Belegeart = 40 AND Datum <> ''%2 "
                                        "UNION ALL SELECT %1(Datum) FROM MesswerteStunde WHERE Datum <> '')")
                             .arg(aggregat, erzeugung)));
    // An aggregate returns a row even without data, so the NULL test is what detects that no
    // source has a date.
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toString();
}

std::optional<QString> ChartPlantReader::erstesDatum()
{
    return grenzdatum(QStringLiteral("min"), QString());
}

std::optional<QString> ChartPlantReader::lastDate()
{
    // A production row whose `mengeist` and `Zählerstand` are both 0 or NULL does not move the
    // last date, though `erstesDatum` counts it.
    return grenzdatum(QStringLiteral("max"),
                      QStringLiteral(" AND NOT (coalesce(mengeist, 0) = 0 AND coalesce(\"Zählerstand\", 0) = 0)"));
}
