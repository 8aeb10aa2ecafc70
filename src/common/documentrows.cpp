#include "documentstore.h"

#include "datacontrol.h"
#include "documentconversion.h"
#include "documentstoreparts.h"
#include "movementrow.h"
#include "positionarray.h"

#include "platform/clock.h"
#include "platform/boundstatement.h"
#include "platform/db.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

// The document store's rows routine: a document's movement rows written from its positions, new
// or in place, what they take off the rows they were copied from, and those sources settled after.

namespace {

using namespace DocumentStore::Parts;

// The columns of a document row: all of the movement row's, or all but the conversion record
// where the plant has none. An insert and a change in place write the same columns.
int rowColumnCount(bool aufzeichnen)
{
    return aufzeichnen ? MovementColumnCount : int(MovementColumn::Ursprung);
}

QString rowColumnName(int i)
{
    return u'"' + QString::fromUtf8(MovementColumns[i].name) + u'"';
}

// The columns a row takes from its article's row as it is now, in the order read.
constexpr std::array<MovementColumn, 4> ArticleRowColumns = {MovementColumn::gebinde1, MovementColumn::gebinde2,
                                                             MovementColumn::gebinde3, MovementColumn::Einheit};

// The place of `c` among those columns; -1 for any other column.
int articleRowColumn(MovementColumn c)
{
    for (int i = 0; i < int(ArticleRowColumns.size()); ++i)
        if (ArticleRowColumns[i] == c)
            return i;
    return -1;
}

// The article columns a row takes from its article (gebinde1-3, Einheit), as the article's row
// holds them, read once per article for all rows a save writes; nothing for an article without
// a row.
class ArticleColumns
{
public:
    explicit ArticleColumns(const QSqlDatabase &db) : m_q(db)
    {
        m_q.setForwardOnly(true);
        QStringList namen;
        for (const MovementColumn c : ArticleRowColumns)
            namen << rowColumnName(int(c));
        if (!m_q.prepare(
                QStringLiteral("select %1 from Artikel where Lnummer = ?").arg(namen.join(QStringLiteral(", ")))))
            check(DbError::fromQt(m_q.lastError()));
    }
    const std::array<QVariant, 4> *of(qint64 artikel)
    {
        if (const auto it = m_articleColumns.constFind(artikel); it != m_articleColumns.cend())
            return it->has_value() ? &**it : nullptr;
        Db::bindValue(m_q, 0, artikel);
        check(Db::exec(m_q));
        std::optional<std::array<QVariant, 4>> spalten;
        if (m_q.next())
            spalten = std::array<QVariant, 4>{m_q.value(0), m_q.value(1), m_q.value(2), m_q.value(3)};
        m_q.finish();
        const auto it = m_articleColumns.insert(artikel, spalten);
        return it->has_value() ? &**it : nullptr;
    }

private:
    QSqlQuery m_q;
    QHash<qint64, std::optional<std::array<QVariant, 4>>> m_articleColumns;
};

// The statements a save uses on source rows, prepared once for all its positions.
struct SourceStatements
{
    explicit SourceStatements(const QSqlDatabase &db) : lesen(db), abziehen(db)
    {
        lesen.setForwardOnly(true);
        if (!lesen.prepare(
                QStringLiteral("select %1 from Bewegungen where Lnummer = ?").arg(sourceRowColumns(QString(), true))))
            check(DbError::fromQt(lesen.lastError()));
        if (!abziehen.prepare(QStringLiteral("update Bewegungen set wert = ?, mengesoll = ?, mengeist = ?, Anzahl = ? "
                                             "where Lnummer = ?")))
            check(DbError::fromQt(abziehen.lastError()));
    }
    QSqlQuery lesen, abziehen;
};

// A position's link to its source row as it is stored now (or as the conversion read it, in
// `known`): the row's article, what it holds, how it was entered and whether and when it moves
// stock. Nothing when the row is gone or holds another article (the position was changed to
// another article: it is a typed one now).
std::optional<Taken> takeFromSource(SourceStatements &st, const Belegposition &p, bool take, int kopfMark,
                                    const SourceRowsRead *known)
{
    SourceRow quelle;
    if (const auto k = known ? known->constFind(p.sourceRow) : SourceRowsRead::const_iterator();
        known && k != known->cend()) {
        quelle = *k;
    } else {
        Db::bindValue(st.lesen, 0, p.sourceRow);
        check(Db::exec(st.lesen));
        if (!st.lesen.next())
            return std::nullopt;
        quelle = sourceRowAt(st.lesen, 0);
        st.lesen.finish();
    }
    if (quelle.artikel != p.artikel)
        return std::nullopt;
    Taken t;
    t.fromRow = p.sourceRow;
    t.sourceDocument = quelle.vorgang;
    t.marked = p.sourceMarked;
    if (take) {
        const Currency menge = quelle.menge, anzahl = quelle.anzahl, wert = quelle.wert;
        // Never below 0. What is left of the count and the value is the share of the quantity
        // left, whichever of them the row was entered by: a part of the pieces takes only its
        // part of the count and the value; a row of a count alone is shared by its count.
        Currency m = std::max(menge - p.mengeist, Currency()), a, w;
        if (menge != Currency()) {
            a = Currency::mulDiv(anzahl, m, menge);
            w = Currency::mulDiv(wert, m, menge);
        } else {
            a = std::max(anzahl - p.anzahl, Currency());
            w = anzahl == Currency() ? Currency() : Currency::mulDiv(wert, a, anzahl);
        }
        w = std::max(w, Currency());
        t.amounts = std::array<Currency, 3>{menge - m, anzahl - a, wert - w};
        if (quelle.moves) {
            t.datum = quelle.datum;
            t.zeit = quelle.zeit;
        }
        const QVariantList werte{w.toSql(), m.toSql(), m.toSql(), a.toSql(), p.sourceRow};
        for (int i = 0; i < werte.size(); ++i)
            Db::bindValue(st.abziehen, i, werte[i]);
        check(Db::exec(st.abziehen));
    }
    // The movement passes from the source row with what was taken, and only then: the goods a
    // source row moved leave the stock once.
    t.lagerbewegung = quelle.moves ? (take ? 1 : 0) : kopfMark;
    return t;
}

// The text of a position as stored; `ohneFuellung` without the blanks that fill it at either end.
QString positionText(const QString &text, bool ohneFuellung)
{
    if (!ohneFuellung)
        return text;
    qsizetype a = 0, e = text.size();
    while (a < e && text[a] == u' ')
        ++a;
    while (e > a && text[e - 1] == u' ')
        --e;
    return a == e ? QStringLiteral("") : text.mid(a, e - a);
}

QList<SavedRow> storedRows(const QSqlDatabase &db, qint64 vorgang, bool aufzeichnen)
{
    QStringList spalten;
    for (int i = 0; i < rowColumnCount(aufzeichnen); ++i)
        spalten << QStringLiteral("b.") + rowColumnName(i);
    const QString sql =
        QStringLiteral("select b.Lnummer, %1, a.gebinde1, a.gebinde2, a.gebinde3, a.Einheit%2 from Bewegungen b "
                       "left join Artikel a on a.Lnummer = b.artikel%3 where b.Vorgang = ? order by b.laufnummer")
            .arg(spalten.join(u','), aufzeichnen ? QStringLiteral(", s.Vorgang") : QString(),
                 aufzeichnen ? QStringLiteral(" left join Bewegungen s on s.Lnummer = b.Ursprung") : QString());
    const int n = rowColumnCount(aufzeichnen);
    using C = MovementColumn;
    constexpr int artikel = int(C::artikel), menge = int(C::mengeist), anzahl = int(C::Anzahl),
                  lagerstelle = int(C::lagerstelle), datum = int(C::Datum), zeit = int(C::Zeit),
                  lagerbewegung = int(C::Lagerbewegung), ursprung = int(C::Ursprung);
    QList<SavedRow> out;
    // Every save of a change reads its rows so: the statement is kept, the rows read from the
    // engine itself.
    const auto zeile = [&](QVector<QVariant> &&werte) {
        SavedRow r;
        r.key = werte[0].toLongLong();
        for (int i = 0; i < 4; ++i)
            r.article[i] = std::move(werte[1 + n + i]);
        const qint64 quellVorgang = aufzeichnen ? werte[1 + n + 4].toLongLong() : 0;
        werte.resize(1 + n);
        werte.removeFirst();
        r.values = std::move(werte);
        r.artikel = r.values[artikel].toLongLong();
        r.menge = Currency::fromSql(r.values[menge]);
        r.anzahl = Currency::fromSql(r.values[anzahl]);
        r.lagerstelle = r.values[lagerstelle].toLongLong();
        r.datum = r.values[datum].toString();
        r.zeit = r.values[zeit].toString();
        r.lagerbewegung = r.values[lagerbewegung].toInt();
        if (aufzeichnen && !r.values[ursprung].isNull()) {
            const auto v = [&](int k) { return r.values[ursprung + k]; };
            Taken t;
            t.fromRow = v(0).toLongLong();
            t.sourceDocument = quellVorgang;
            if (!v(1).isNull())
                t.amounts =
                    std::array<Currency, 3>{Currency::fromSql(v(1)), Currency::fromSql(v(2)), Currency::fromSql(v(3))};
            if (!v(4).isNull()) {
                t.datum = v(4).toString();
                t.zeit = v(5).toString();
            }
            t.marked = v(6).toInt() == 1;
            t.lagerbewegung = r.lagerbewegung;
            r.link = t;
        }
        out << std::move(r);
        return true;
    };
    DbError gelesen;
    check(Db::queryKept(db, sql, {vorgang}, [&](QSqlQuery &q) { gelesen = Db::readRows(q, zeile); }));
    check(gelesen);
    return out;
}

// A stored value and the one a save would write are the same: numbers as numbers, the rest as
// texts, null only as null.
bool sameValue(const QVariant &stored, const QVariant &written)
{
    const bool leerGespeichert = stored.isNull(), leerGeschrieben = written.isNull();
    if (leerGespeichert || leerGeschrieben)
        return leerGespeichert == leerGeschrieben;
    // Both of the same type, as most columns are: compared as that type, without a conversion.
    if (const int t = stored.typeId(); t == written.typeId()) {
        const auto gleich = [&]<typename T>(T *) {
            return *static_cast<const T *>(stored.constData()) == *static_cast<const T *>(written.constData());
        };
        switch (t) {
        case QMetaType::LongLong:
            return gleich(static_cast<qint64 *>(nullptr));
        case QMetaType::Int:
            return gleich(static_cast<int *>(nullptr));
        case QMetaType::Double:
            return gleich(static_cast<double *>(nullptr));
        case QMetaType::QString:
            return gleich(static_cast<QString *>(nullptr));
        default:
            break;
        }
    }
    const auto ganz = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    };
    const bool gs = ganz(stored), gw = ganz(written);
    if (gs && gw)
        return stored.toLongLong() == written.toLongLong();
    const bool zs = gs || stored.typeId() == QMetaType::Double, zw = gw || written.typeId() == QMetaType::Double;
    if (zs && zw)
        return stored.toDouble() == written.toDouble();
    return stored.toString() == written.toString();
}

// Which stored row each position writes in place (by its `storedRow`, each row once); -1 for a
// position written as a new row.
QList<int> claimRows(const QList<SavedRow> &stored, const PositionArray &positions)
{
    QHash<qint64, int> byKey;
    for (int i = 0; i < stored.size(); ++i)
        byKey.insert(stored[i].key, i);
    QList<int> claim(positions.PositionenAnzahl() + 1, -1);
    QSet<int> taken;
    for (int i = 1; i <= positions.PositionenAnzahl(); ++i) {
        const qint64 k = positions[i].storedRow;
        if (const auto it = byKey.constFind(k); k != 0 && it != byKey.cend() && !taken.contains(*it)) {
            claim[i] = *it;
            taken.insert(*it);
        }
    }
    return claim;
}

// The later documents that still hold quantities of the stored rows a save would remove or give
// another article, each named by its reference line; none where nothing stands in the way.
QStringList laterHolders(const QSqlDatabase &db, qint64 vorgang, const QList<SavedRow> &stored, const QList<int> &claim,
                         const PositionArray &positions)
{
    QList<bool> bleibt(stored.size(), false);
    for (int i = 1; i < claim.size(); ++i)
        if (claim[i] >= 0 && positions[i].artikel == stored[claim[i]].artikel)
            bleibt[claim[i]] = true;
    QStringList namen;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A row that took its quantities holds the source row by what it still holds of them: lowered
    // to 0 pieces, it holds nothing of it any more.
    if (!q.prepare(QStringLiteral("select distinct v.Art, v.nummer, v.Datum1 from Bewegungen r join \"Vorgänge\" v on "
                                  "v.Lnummer = r.Vorgang where r.Ursprung = ? and r.Vorgang <> ? and "
                                  "((r.UrsprungMenge is null and (r.mengeist <> 0 or r.Anzahl <> 0)) or "
                                  "(r.mengeist <> 0 and r.UrsprungMenge <> 0) or (r.Anzahl <> 0 and "
                                  "r.UrsprungAnzahl <> 0)) and %1 order by v.nummer")
                       .arg(notCancelled(QStringLiteral("r")))))
        check(DbError::fromQt(q.lastError()));
    for (int i = 0; i < stored.size(); ++i) {
        if (bleibt[i])
            continue;
        Db::bindValue(q, 0, stored[i].key);
        Db::bindValue(q, 1, vorgang);
        check(Db::exec(q));
        while (q.next())
            if (const QString n = DocumentConversion::referenceLine(q.value(0).toInt(), q.value(1).toLongLong(),
                                                                    q.value(2).toString());
                !namen.contains(n))
                namen << n;
    }
    return namen;
}

// Whether a save of the stored document `kopf` would change what its rows bill: which rows
// there are, their articles, places, VAT rates, counts, quantities, dry matter, prices, values and
// discounts, as the editor shows them, and the head's sum discounts and net pricing. Texts and
// the rows' order are no part of it.
bool billingChanged(const QSqlDatabase &db, const DocumentHead &kopf, const QList<SavedRow> &stored,
                    const PositionArray &positions)
{
    const QList<int> claim = claimRows(stored, positions);
    if (stored.size() != positions.PositionenAnzahl() || claim.mid(1).contains(-1))
        return true;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, QStringLiteral("select Rabattprozent1, Rabattprozent2, netto from \"Vorgänge\" where Lnummer = ?"),
        {kopf.lnummer});
    const auto gezeigt = [](const QVariant &v) { return DocumentTotals::readBack(Currency::fromSql(v)); };
    if (!q.next() || gezeigt(q.value(0)) != DocumentTotals::readBack(kopf.Rabattprozent1) ||
        gezeigt(q.value(1)) != DocumentTotals::readBack(kopf.Rabattprozent2) || q.value(2).toInt() != kopf.netto)
        return true;
    using C = MovementColumn;
    constexpr int ustsatz = int(C::ustsatz), tm = int(C::TM), preis = int(C::preis), wert = int(C::wert),
                  rabatt = int(C::zeilenrabattprozent1);
    for (int i = 1; i <= positions.PositionenAnzahl(); ++i) {
        const Belegposition &p = positions[i];
        const SavedRow &o = stored[claim[i]];
        const auto gleich = [&](int c, Currency v) { return gezeigt(o.values[c]) == DocumentTotals::readBack(v); };
        if (p.artikel != o.artikel || p.lagerstelle != o.lagerstelle || p.ustsatz != o.values[ustsatz].toLongLong() ||
            DocumentTotals::readBack(p.mengeist) != DocumentTotals::readBack(o.menge) ||
            DocumentTotals::readBack(p.anzahl) != DocumentTotals::readBack(o.anzahl) || !gleich(tm, p.tm) ||
            !gleich(preis, p.preis) || !gleich(wert, p.wert) || !gleich(rabatt, p.zeilenrabattprozent1))
            return true;
    }
    return false;
}

// The conversion record of a credit note's row that reverses `reihe` of invoice `rechnung`: what
// passed to that row from its source row (negated) and the moment it counts at; all empty where
// nothing passed.
QVariantList reversedPart(const QSqlDatabase &db, qint64 reihe, qint64 rechnung)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select coalesce(UrsprungMenge, mengeist), coalesce(UrsprungAnzahl, Anzahl), "
                       "coalesce(UrsprungWert, wert), UrsprungDatum, UrsprungZeit from Bewegungen where Lnummer = ? "
                       "and Vorgang = ? and Ursprung is not null and UrsprungDatum is not null and Lagerbewegung = 1"),
        {reihe, rechnung});
    if (!q.next())
        return {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    return {(-Currency::fromSql(q.value(0))).toSql(), (-Currency::fromSql(q.value(1))).toSql(),
            (-Currency::fromSql(q.value(2))).toSql(), q.value(3), q.value(4)};
}

// One run of the rows routine over a document's positions: what it keeps of the stored rows, what
// it gives back to their sources, each position's row, and the sources settled after.
class RowWriter
{
public:
    RowWriter(const QSqlDatabase &db, const RowsRequest &request);
    void writeAll();

private:
    // Which positions keep what their stored row took; every other stored link gives its source
    // row back, and a stored row no position names is removed.
    void releaseStoredRows();
    // The position's link to its source row, where a conversion copied it.
    std::optional<Taken> linkOf(int i, const SavedRow *alt);
    // The position's stock mark.
    int markOf(const Belegposition &p, const std::optional<Taken> &link, const SavedRow *alt);
    MovementRow rowOf(int i, const SavedRow *alt, const std::optional<Taken> &link, int mark);
    // Whether the stored row already holds what `row` would write, its article as it is now.
    bool unchanged(const MovementRow &row, const Belegposition &p, const SavedRow &alt) const;
    void write(MovementRow &row, const Belegposition &p, const SavedRow *alt);
    void settleSources();

    const QSqlDatabase &m_db;
    const RowsRequest &m_r;
    const QList<SavedRow> &m_stored;
    const bool m_record;
    // The moment of a new row, and whether a stored row keeps its own.
    bool m_dateKept = false;
    QString m_datum, m_zeit;
    QList<int> m_claim;
    QList<bool> m_keep;
    // The source documents to settle after, with whether a row marked them, and those given back.
    QHash<qint64, bool> m_sources;
    QSet<qint64> m_givenBack;
    // The head's discount percentages as the fields give them back, on the rows whose article
    // takes them; 0 on the others.
    QVariant m_discount1, m_discount2, m_noDiscount;
    // The rows' statements run straight on the engine, their values bound as the driver binds them.
    MovementInsert m_insert;
    MovementUpdate m_update;
    QSqlQuery m_reversed;
    std::optional<SourceStatements> m_sourceRows;
    std::optional<ArticleColumns> m_articles;
};

RowWriter::RowWriter(const QSqlDatabase &db, const RowsRequest &request)
    : m_db(db), m_r(request), m_stored(request.stored.rows), m_record(keepsRecord(db)),
      m_insert(db, QStringLiteral("insert into Bewegungen %1"), MovementRun::Engine),
      m_update(db, QStringLiteral("update Bewegungen set %1 where Lnummer = ?"), MovementRun::Engine), m_reversed(db)
{
    const QString heute = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    const QString &altDatum = m_r.stored.datum;
    m_dateKept = !altDatum.isEmpty() && altDatum == m_r.head.Datum1;
    const bool gutschriftZeilen = m_r.reverses != 0 || (m_r.stored.cancellation && m_dateKept);
    m_datum = gutschriftZeilen ? heute : m_r.head.Datum1;
    m_zeit = m_datum == heute ? m_r.zeit : m_datum < heute ? QStringLiteral("235959") : QStringLiteral("000000");
    m_claim = claimRows(m_stored, m_r.positions);
}

void RowWriter::releaseStoredRows()
{
    const PositionArray &positions = m_r.positions;
    QList<bool> beansprucht(m_stored.size(), false);
    for (int i = 1; i < m_claim.size(); ++i)
        if (m_claim[i] >= 0)
            beansprucht[m_claim[i]] = true;
    // What a stored row took: a position that still holds the same quantities of the same source
    // row keeps what it took, every other link gives its source row back first.
    m_keep = QList<bool>(positions.PositionenAnzahl() + 1, false);
    QSet<int> gehalten;
    for (int i = 1; i <= positions.PositionenAnzahl(); ++i) {
        const Belegposition &p = positions[i];
        if (m_claim[i] < 0 || p.sourceRow == 0)
            continue;
        const SavedRow &o = m_stored[m_claim[i]];
        if (o.link && o.link->fromRow == p.sourceRow && o.artikel == p.artikel && o.menge == p.mengeist &&
            o.anzahl == p.anzahl && o.link->amounts.has_value() == p.takenFromSource) {
            m_keep[i] = true;
            gehalten.insert(m_claim[i]);
        }
    }
    for (int r = 0; r < m_stored.size(); ++r)
        if (m_stored[r].link && !gehalten.contains(r)) {
            if (giveBackTaken(m_db, *m_stored[r].link))
                m_givenBack.insert(m_stored[r].link->sourceDocument);
            if (m_stored[r].link->sourceDocument != 0)
                m_sources[m_stored[r].link->sourceDocument] |= m_stored[r].link->marked;
        }
    QSqlQuery d(m_db);
    for (int r = 0; r < m_stored.size(); ++r)
        if (!beansprucht[r])
            run(d, QStringLiteral("delete from Bewegungen where Lnummer = ?"), {m_stored[r].key});
}

std::optional<Taken> RowWriter::linkOf(int i, const SavedRow *alt)
{
    const Belegposition &p = m_r.positions[i];
    if (!m_record || p.sourceRow == 0)
        return std::nullopt;
    std::optional<Taken> link;
    if (m_keep[i]) {
        link = alt->link;
        link->marked = p.sourceMarked;
        // A movement that did not pass from the source row follows the head's mark, as a typed
        // row's does, unless the source row moves the goods itself.
        if (link->datum.isEmpty()) {
            bool quelleBewegt = false;
            if (!link->amounts) {
                QSqlQuery b(m_db);
                run(b, QStringLiteral("select Lagerbewegung from Bewegungen where Lnummer = ?"), {p.sourceRow});
                quelleBewegt = b.next() && b.value(0).toInt() == 1;
            }
            link->lagerbewegung = quelleBewegt ? 0 : m_r.head.Lagerbewegung;
        }
    } else {
        if (!m_sourceRows)
            m_sourceRows.emplace(m_db);
        link = takeFromSource(*m_sourceRows, p, p.takenFromSource, m_r.head.Lagerbewegung, m_r.known);
    }
    if (link && link->sourceDocument != 0 && !m_keep[i])
        m_sources[link->sourceDocument] |= link->marked;
    return link;
}

int RowWriter::markOf(const Belegposition &p, const std::optional<Taken> &link, const SavedRow *alt)
{
    int mark = link && link->lagerbewegung ? *link->lagerbewegung : m_r.head.Lagerbewegung;
    if (!link && p.reversedRow != 0 && m_r.reverses != 0) {
        // A credit note's row moves the stock where, and as much as, the invoice's row did.
        run(m_reversed, QStringLiteral("select Lagerbewegung from Bewegungen where Lnummer = ? and Vorgang = ?"),
            {p.reversedRow, m_r.reverses});
        if (m_reversed.next())
            mark = m_reversed.value(0).toInt() == 1 ? 1 : 0;
        m_reversed.finish();
    } else if (!link && alt && m_r.stored.cancellation) {
        // A credit note's rows keep what their cancellation gave them.
        mark = alt->lagerbewegung;
    }
    return mark;
}

MovementRow RowWriter::rowOf(int i, const SavedRow *alt, const std::optional<Taken> &link, int mark)
{
    using C = MovementColumn;
    const Belegposition &p = m_r.positions[i];
    const DocumentHead &kopf = m_r.head;
    const bool moment = alt && m_dateKept;
    MovementRow row;
    row.set(C::Vorgang, m_r.key)
        .set(C::Richtung, DocumentStore::richtung(kopf.Art))
        .set(C::laufnummer, i)
        .set(C::Datum, moment ? alt->datum : m_datum)
        .set(C::Zeit, moment ? alt->zeit : m_zeit)
        .set(C::position, p.position)
        .set(C::Belegeart, DocumentStore::belegeart(kopf.Art))
        .set(C::artikel, p.artikel)
        .set(C::Anzahl, p.anzahl.toSql())
        .setQuantityAndPrice(p)
        .set(C::ustsatz, p.ustsatz)
        .set(C::zeilenrabattprozent1, p.zeilenrabattprozent1.toSql())
        .set(C::zeilenrabattprozent2, p.zeilenrabattprozent2.toSql())
        .set(C::summenrabattprozent1, p.summenrabattfaehig1 == 1 ? m_discount1 : m_noDiscount)
        .set(C::summenrabattprozent2, p.summenrabattfaehig2 == 1 ? m_discount2 : m_noDiscount)
        .set(C::summenrabattfaehig1, p.summenrabattfaehig1)
        .set(C::summenrabattfaehig2, p.summenrabattfaehig2)
        .set(C::Text, positionText(p.text.stored(), m_r.save.textsTrimmed))
        .set(C::kostenstelle, m_r.save.defaults.kostenstelle)
        .set(C::lagerstelle, p.lagerstelle)
        .set(C::effektivpreis, p.preis.toSql())
        .set(C::effektivwert, p.wert.toSql())
        .set(C::TM, p.tm.toSql())
        .set(C::Lagerbewegung, mark)
        .set(C::Artikeltext, p.artikeltext.isNull() ? QStringLiteral("") : p.artikeltext);
    if (!m_record)
        return row;
    // The conversion record: the source row's key, what was taken off it (quantity, count,
    // value), the moment of a movement passed on from it and the mark.
    QVariantList werte;
    if (!link && p.reversedRow != 0 && m_r.reverses != 0) {
        // What the invoice's row took passed to it from its source and stays out with the goods:
        // the credit note takes that part back at the moment it passed, and reverses only the
        // rest at its own.
        werte << QVariant() << reversedPart(m_db, p.reversedRow, m_r.reverses) << QVariant();
    } else if (!link && alt && m_r.stored.cancellation) {
        werte << QVariant();
        for (int c = int(C::UrsprungMenge); c <= int(C::UrsprungZeit); ++c)
            werte << alt->values[c];
        werte << QVariant();
    } else {
        const auto leer = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        werte = {link ? QVariant(link->fromRow) : QVariant(),
                 link && link->amounts ? (*link->amounts)[0].toSql() : QVariant(),
                 link && link->amounts ? (*link->amounts)[1].toSql() : QVariant(),
                 link && link->amounts ? (*link->amounts)[2].toSql() : QVariant(),
                 link ? leer(link->datum) : QVariant(),
                 link ? leer(link->zeit) : QVariant(),
                 link ? QVariant(link->marked ? 1 : 0) : QVariant()};
    }
    for (int k = 0; k < werte.size(); ++k)
        row.set(MovementColumn(int(C::Ursprung) + k), werte[k]);
    return row;
}

bool RowWriter::unchanged(const MovementRow &row, const Belegposition &p, const SavedRow &alt) const
{
    const int n = rowColumnCount(m_record);
    for (int c = 0; c < n; ++c) {
        const int a = articleRowColumn(MovementColumn(c));
        if (!sameValue(alt.values[c], a >= 0 ? alt.article[a] : row.value(MovementColumn(c))))
            return false;
    }
    return alt.artikel == p.artikel && !alt.article[3].isNull();
}

void RowWriter::write(MovementRow &row, const Belegposition &p, const SavedRow *alt)
{
    if (!m_articles)
        m_articles.emplace(m_db);
    const std::array<QVariant, 4> *artikelSpalten = m_articles->of(p.artikel);
    if (!artikelSpalten)
        throw Abort{DocumentErrors::noSuchRecord(QStringLiteral("Artikel %1").arg(p.artikel))};
    for (int a = 0; a < int(ArticleRowColumns.size()); ++a)
        row.set(ArticleRowColumns[a], (*artikelSpalten)[a]);
    int geschrieben = 0;
    try {
        geschrieben = alt ? m_update.write(row, alt->key) : m_insert.write(row);
    } catch (const DbError &e) {
        check(e);
    }
    if (geschrieben != 1)
        throw Abort{DocumentErrors::noSuchRecord(QStringLiteral("Artikel %1").arg(p.artikel))};
}

void RowWriter::settleSources()
{
    // Every source's totals are reckoned again, whether or not anything was taken off it.
    for (const qint64 s : m_r.conversionSources)
        m_sources[s] |= false;
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it)
        if (it.key() != m_r.key)
            settleSource(m_db, it.key(), it.value(), m_r.tables, m_givenBack.contains(it.key()));
}

void RowWriter::writeAll()
{
    releaseStoredRows();
    m_discount1 = DocumentTotals::readBack(m_r.head.Rabattprozent1).toSql();
    m_discount2 = DocumentTotals::readBack(m_r.head.Rabattprozent2).toSql();
    m_noDiscount = Currency().toSql();
    for (int i = 1; i <= m_r.positions.PositionenAnzahl(); ++i) {
        const Belegposition &p = m_r.positions[i];
        const SavedRow *alt = m_claim[i] >= 0 ? &m_stored[m_claim[i]] : nullptr;
        const std::optional<Taken> link = linkOf(i, alt);
        MovementRow row = rowOf(i, alt, link, markOf(p, link, alt));
        if (alt && unchanged(row, p, *alt))
            continue;
        write(row, p, alt);
    }
    settleSources();
}

} // namespace

namespace DocumentStore::Parts {

std::optional<DocumentTotals::StoredTotals> reckonTotals(const QSqlDatabase &db, qint64 vorgang,
                                                         const SumTables &tabellen)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, QStringLiteral("select netto, Anzahlung from \"Vorgänge\" where Lnummer = ?"), {vorgang});
    if (!q.next())
        return std::nullopt;
    const bool netto = q.value(0).toInt() != 0;
    const Currency anzahlung = Currency::fromSql(q.value(1));
    // A row's sum discounts count only where its article takes them, as the editor reckons.
    run(q,
        QStringLiteral("select b.ustsatz, b.Einheit, b.wert, b.mengeist, b.TM, "
                       "case when a.\"SummenRabattfähig1\" = 1 then b.summenrabattprozent1 else 0 end, "
                       "case when a.\"SummenRabattfähig2\" = 1 then b.summenrabattprozent2 else 0 end "
                       "from Bewegungen b left join Artikel a on a.Lnummer = b.artikel where b.Vorgang = ? "
                       "order by b.laufnummer"),
        {vorgang});
    QVector<DocumentTotals::StoredRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toLongLong(), Currency::fromSql(q.value(2)),
                     Currency::fromSql(q.value(3)), Currency::fromSql(q.value(4)), Currency::fromSql(q.value(5)),
                     Currency::fromSql(q.value(6))});
    if (rows.isEmpty())
        return std::nullopt;
    DocumentError fehler;
    const DocumentTotals::StoredTotals sums =
        DocumentTotals::recompute(rows, tabellen, netto, anzahlung, tabellen.builtInRate, &fehler);
    if (fehler)
        throw Abort{fehler};
    return sums;
}

void recomputeSource(const QSqlDatabase &db, qint64 quelle, const SumTables &tabellen)
{
    const std::optional<DocumentTotals::StoredTotals> gerechnet = reckonTotals(db, quelle, tabellen);
    if (!gerechnet)
        return;
    DocumentHead sums;
    static_cast<DocumentTotals::StoredTotals &>(sums) = *gerechnet;
    QVariantList v;
    for (const HeadColumn &c : totalColumns())
        v << c.get(sums);
    v << quelle;
    QSqlQuery q(db);
    run(q, QStringLiteral("update \"Vorgänge\" set %1 where Lnummer = ?").arg(quotedList(totalColumns(), ", ", " = ?")),
        v);
}

QString notCancelled(const QString &b)
{
    return QStringLiteral("not exists (select 1 from \"Vorgänge\" c where c.\"%1\" = %2.Vorgang)")
        .arg(QLatin1String(DocumentStore::ReversalColumn), b);
}

QList<CopiedRow> copiedRows(const QSqlDatabase &db, qint64 vorgang)
{
    QList<CopiedRow> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select b.Ursprung, s.Vorgang, b.UrsprungMenge, b.UrsprungAnzahl, b.UrsprungWert, "
                       "b.UrsprungDatum, b.UrsprungZeit, b.UrsprungVerarbeitet, b.Lagerbewegung, b.artikel, "
                       "b.mengeist, b.Anzahl from Bewegungen b left join Bewegungen s on s.Lnummer = b.Ursprung "
                       "where b.Vorgang = ? and b.Ursprung is not null"),
        {vorgang});
    while (q.next()) {
        CopiedRow o;
        o.taken.fromRow = q.value(0).toLongLong();
        o.taken.sourceDocument = q.value(1).toLongLong();
        if (!q.isNull(2))
            o.taken.amounts = std::array<Currency, 3>{Currency::fromSql(q.value(2)), Currency::fromSql(q.value(3)),
                                                      Currency::fromSql(q.value(4))};
        if (!q.isNull(5)) {
            o.taken.datum = q.value(5).toString();
            o.taken.zeit = q.value(6).toString();
        }
        o.taken.marked = q.value(7).toInt() == 1;
        o.taken.lagerbewegung = q.value(8).toInt();
        o.artikel = q.value(9).toLongLong();
        o.menge = Currency::fromSql(q.value(10));
        o.anzahl = Currency::fromSql(q.value(11));
        out << o;
    }
    return out;
}

bool giveBackTaken(const QSqlDatabase &db, const Taken &t)
{
    if (!t.amounts || t.sourceDocument == 0)
        return false;
    const auto &[m, a, w] = *t.amounts;
    if (m == Currency() && a == Currency() && w == Currency())
        return false;
    check(Db::exec(db,
                   QStringLiteral("update Bewegungen set mengeist = mengeist + ?, mengesoll = mengesoll + ?, "
                                  "Anzahl = Anzahl + ?, wert = wert + ? where Lnummer = ?"),
                   {m.toSql(), m.toSql(), a.toSql(), w.toSql(), t.fromRow}));
    return true;
}

QString sourceRowColumns(const QString &b, bool aufzeichnen)
{
    const QString datum = aufzeichnen
                              ? QStringLiteral("coalesce(%1UrsprungDatum, %1Datum), coalesce(%1UrsprungZeit, %1Zeit)")
                              : QStringLiteral("%1Datum, %1Zeit");
    return QStringLiteral("%1Vorgang, %1artikel, %1mengeist, %1Anzahl, %1wert, %1Lagerbewegung, ").arg(b) +
           datum.arg(b);
}

SourceRow sourceRowAt(const QSqlQuery &q, int i)
{
    SourceRow r;
    r.vorgang = q.value(i).toLongLong();
    r.artikel = q.value(i + 1).toLongLong();
    r.menge = Currency::fromSql(q.value(i + 2));
    r.anzahl = Currency::fromSql(q.value(i + 3));
    r.wert = Currency::fromSql(q.value(i + 4));
    r.moves = q.value(i + 5).toInt() == 1;
    r.datum = q.value(i + 6).toString();
    r.zeit = q.value(i + 7).toString();
    return r;
}

SaveResult readForChange(const QSqlDatabase &db, const DocumentHead &kopf, const PositionArray &positions,
                         StoredDocument *stored)
{
    SaveResult r;
    r.outcome = SaveResult::Outcome::Saved;
    QSqlQuery d(db);
    run(d, QStringLiteral("select Datum1 from \"Vorgänge\" where Lnummer = ?"), {kopf.lnummer});
    if (d.next())
        stored->datum = d.value(0).toString();
    const bool aufzeichnen = keepsRecord(db);
    stored->rows = storedRows(db, kopf.lnummer, aufzeichnen);
    if (aufzeichnen)
        if (const QStringList spaeter =
                laterHolders(db, kopf.lnummer, stored->rows, claimRows(stored->rows, positions), positions);
            !spaeter.isEmpty()) {
            r.outcome = SaveResult::Outcome::RowTakenFrom;
            r.takenBy = spaeter;
            return r;
        }
    stored->cancellation = isCancellation(db, kopf.lnummer);
    // While a credit note reverses the document, what it billed stands as the credit note
    // reverses it.
    RemovalBlockers sperren;
    check(removalBlockers(db, kopf.lnummer, &sperren));
    if (!sperren.cancellations.isEmpty() && billingChanged(db, kopf, stored->rows, positions)) {
        r.outcome = SaveResult::Outcome::Reversed;
        r.takenBy = sperren.cancellations;
    }
    return r;
}

void returnToSources(const QSqlDatabase &db, qint64 rechnung, const SumTables &tabellen)
{
    QHash<qint64, bool> quellen;
    QSet<qint64> zurueck;
    for (const CopiedRow &o : copiedRows(db, rechnung)) {
        if (giveBackTaken(db, o.taken))
            zurueck.insert(o.taken.sourceDocument);
        if (o.taken.sourceDocument != 0 && o.taken.sourceDocument != rechnung)
            quellen[o.taken.sourceDocument] |= o.taken.marked;
    }
    for (auto it = quellen.cbegin(); it != quellen.cend(); ++it)
        settleSource(db, it.key(), it.value(), tabellen, zurueck.contains(it.key()));
}

void followRedated(const QSqlDatabase &db, qint64 vorgang)
{
    QSqlQuery q(db);
    QList<qint64> belege{vorgang};
    QSet<qint64> gesehen{vorgang};
    const QString moment = QStringLiteral("(select coalesce(s.UrsprungDatum, s.Datum) from Bewegungen s where "
                                          "s.Lnummer = Bewegungen.Ursprung), (select coalesce(s.UrsprungZeit, "
                                          "s.Zeit) from Bewegungen s where s.Lnummer = Bewegungen.Ursprung)");
    while (!belege.isEmpty()) {
        const qint64 v = belege.takeFirst();
        // The later documents whose rows' movements passed from this one's.
        QList<qint64> spaeter;
        run(q,
            QStringLiteral("select distinct r.Vorgang from Bewegungen s join Bewegungen r on r.Ursprung = s.Lnummer "
                           "where s.Vorgang = ? and r.Vorgang <> ? and r.UrsprungDatum is not null"),
            {v, v});
        while (q.next())
            spaeter << q.value(0).toLongLong();
        for (const qint64 r : std::as_const(spaeter)) {
            run(q,
                QStringLiteral("update Bewegungen set (UrsprungDatum, UrsprungZeit) = (%1) where Vorgang = ? and "
                               "UrsprungDatum is not null and Ursprung in (select Lnummer from Bewegungen where "
                               "Vorgang = ?)")
                    .arg(moment),
                {r, v});
            if (!gesehen.contains(r)) {
                gesehen.insert(r);
                belege << r;
            }
        }
        // A credit note's rows take back the passed part at the moment its invoice's row counts it.
        run(q,
            QStringLiteral("update Bewegungen set (UrsprungDatum, UrsprungZeit) = (select i.UrsprungDatum, "
                           "i.UrsprungZeit from Bewegungen i where i.Vorgang = ? and i.laufnummer = "
                           "Bewegungen.laufnummer and i.UrsprungDatum is not null) where UrsprungDatum is not null "
                           "and Ursprung is null and Vorgang in (select Lnummer from \"Vorgänge\" where \"%1\" = ?)")
                .arg(QLatin1String(DocumentStore::ReversalColumn)),
            {v, v});
    }
}

void writeRows(const QSqlDatabase &db, const RowsRequest &request)
{
    RowWriter(db, request).writeAll();
}

void settleSource(const QSqlDatabase &db, qint64 vorgang, bool marked, const SumTables &tabellen, bool givenBack)
{
    recomputeSource(db, vorgang, tabellen);
    if (!keepsRecord(db))
        return;
    // The rows of later documents that marked this one processed: one that took nothing means its
    // whole content went on, so it stays processed; where every such row took its quantities, it is
    // processed once nothing is left of it; with none it is open again.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select count(*), coalesce(min(b.UrsprungMenge is not null), 1) from Bewegungen b join "
                       "Bewegungen s on s.Lnummer = b.Ursprung where s.Vorgang = ? and b.Vorgang <> ? and "
                       "b.UrsprungVerarbeitet = 1 and %1")
            .arg(notCancelled(QStringLiteral("b"))),
        {vorgang, vorgang});
    const int verweise = q.next() ? q.value(0).toInt() : 0;
    const bool alleAbgezogen = verweise > 0 && q.value(1).toInt() == 1;
    // Without such rows only a change of the rows that marked it, or quantities given back to it,
    // opens it again; otherwise the user's own mark stays.
    const bool unmarkiert = verweise == 0 && !marked;
    if (unmarkiert && !givenBack)
        return;
    bool offen = verweise == 0;
    if (alleAbgezogen || unmarkiert) {
        run(q, QStringLiteral("select 1 from Bewegungen where Vorgang = ? and (mengeist <> 0 or Anzahl <> 0) limit 1"),
            {vorgang});
        offen = q.next();
        // What was given back left it empty: it keeps the mark it had.
        if (unmarkiert && !offen)
            return;
    }
    q.finish();
    check(
        Db::exec(db, QStringLiteral("update \"Vorgänge\" set Aktiv = ? where Lnummer = ?"), {offen ? 1 : 0, vorgang}));
}

} // namespace DocumentStore::Parts
