#include "documentstore.h"

#include "datacontrol.h"
#include "documentconversion.h"
#include "plantdb.h"
#include "positionarray.h"
#include "sqlidentifier.h"
#include "stampvalues.h"
#include "storesave.h"

#include "platform/clock.h"
#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "platform/sqlcursor.h"

#include <QDate>
#include <QSet>

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <functional>

namespace {

// ---- The head's columns, one list for reading and writing ------------------------------------

QVariant toSql(int v)
{
    return v;
}
QVariant toSql(qint64 v)
{
    return v;
}
QVariant toSql(double v)
{
    return v;
}
QVariant toSql(const QString &v)
{
    return v;
}
QVariant toSql(Currency v)
{
    return v.toSql();
}

void fromSql(const QVariant &v, int &out)
{
    out = v.toInt();
}
void fromSql(const QVariant &v, qint64 &out)
{
    out = v.toLongLong();
}
void fromSql(const QVariant &v, double &out)
{
    out = v.toDouble();
}
void fromSql(const QVariant &v, QString &out)
{
    out = v.toString();
}
void fromSql(const QVariant &v, Currency &out)
{
    out = Currency::fromSql(v);
}

struct Column
{
    QString name;
    std::function<QVariant(const DocumentHead &)> get;
    std::function<void(DocumentHead &, const QVariant &)> set;
};

// `C` is DocumentHead or its base, the stored totals.
template <typename T, typename C> Column column(const char *name, T C::*m)
{
    return {QString::fromUtf8(name), [m](const DocumentHead &h) { return toSql(h.*m); },
            [m](DocumentHead &h, const QVariant &v) { fromSql(v, h.*m); }};
}

template <typename T, size_t N, typename C> QList<Column> columns(const char *stem, std::array<T, N> C::*m)
{
    QList<Column> out;
    for (size_t i = 0; i < N; ++i)
        out.append({QString::fromUtf8(stem) + QString::number(i + 1),
                    [m, i](const DocumentHead &h) { return toSql((h.*m)[i]); },
                    [m, i](DocumentHead &h, const QVariant &v) { fromSql(v, (h.*m)[i]); }});
    return out;
}

// The stored totals: written by every save, recomputed for a conversion's source.
const QList<Column> &totals()
{
    static const QList<Column> c = [] {
        QList<Column> c{column("Nettosumme", &DocumentHead::Nettosumme), column("ustsumme", &DocumentHead::ustsumme),
                        column("Bruttosumme", &DocumentHead::Bruttosumme),
                        column("Mengensumme", &DocumentHead::Mengensumme),
                        column("mengensumme2", &DocumentHead::mengensumme2)};
        c << columns("Bemessungsgrundlage", &DocumentHead::Bemessungsgrundlage)
          << columns("UstWert", &DocumentHead::UstWert) << columns("UstLn", &DocumentHead::UstLn);
        c << column("ZwSumme1", &DocumentHead::ZwSumme1) << column("ZwSumme2", &DocumentHead::ZwSumme2)
          << column("WertRabatt1", &DocumentHead::WertRabatt1) << column("WertRabatt2", &DocumentHead::WertRabatt2)
          << column("EndSumme", &DocumentHead::EndSumme);
        return c;
    }();
    return c;
}

// The columns the editor writes.
const QList<Column> &written()
{
    static const QList<Column> c = [] {
        QList<Column> c{column("status", &DocumentHead::status),
                        column("Aktiv", &DocumentHead::Aktiv),
                        column("Art", &DocumentHead::Art),
                        column("nummer", &DocumentHead::nummer),
                        column("Datum1", &DocumentHead::Datum1),
                        column("Datum2", &DocumentHead::Datum2),
                        column("Kunde", &DocumentHead::Kunde),
                        column("Kundenkürzel", &DocumentHead::Kundenkuerzel),
                        column("Kundenname", &DocumentHead::Kundenname)};
        c << columns("Rechnungsadresse", &DocumentHead::InvoiceAddress)
          << columns("Lieferadresse", &DocumentHead::DeliveryAddress);
        c << column("kommastellenmenge", &DocumentHead::kommastellenmenge)
          << column("KommastellenPreis", &DocumentHead::KommastellenPreis) << column("netto", &DocumentHead::netto)
          << column("Rabattprozent1", &DocumentHead::Rabattprozent1)
          << column("Rabattprozent2", &DocumentHead::Rabattprozent2) << column("Anzahlung", &DocumentHead::Anzahlung)
          << column("steuergruppe", &DocumentHead::steuergruppe) << column("preisliste", &DocumentHead::preisliste)
          << column("Standort", &DocumentHead::Standort) << column("Mitarbeiter", &DocumentHead::Mitarbeiter)
          << column("Tour", &DocumentHead::Tour) << column("Bankverbindung", &DocumentHead::Bankverbindung)
          << column("zahlungsziel", &DocumentHead::zahlungsziel) << column("lagerstelle", &DocumentHead::lagerstelle)
          << column("weitergeleitet", &DocumentHead::weitergeleitet);
        c << columns("Formular", &DocumentHead::Formular) << columns("Kopien", &DocumentHead::Kopien)
          << columns("Vorschau", &DocumentHead::Vorschau) << columns("FormularName", &DocumentHead::FormularName);
        c << column("info", &DocumentHead::info) << column("info2", &DocumentHead::info2)
          << column("werbetext", &DocumentHead::werbetext) << column("Wartungsarbeit", &DocumentHead::Wartungsarbeit)
          << column("Fahrzeug", &DocumentHead::Fahrzeug) << column("Bh", &DocumentHead::Bh)
          << column("Zapfsäule", &DocumentHead::Zapfsaeule) << column("Zeit", &DocumentHead::Zeit)
          << column("Lagerbewegung", &DocumentHead::Lagerbewegung) << column("Bezahlt", &DocumentHead::Bezahlt)
          << column("BezahltAm", &DocumentHead::BezahltAm)
          << column("BezahltAbgeschlossen", &DocumentHead::BezahltAbgeschlossen)
          << column("Mahnen", &DocumentHead::Mahnen);
        c << totals();
        return c;
    }();
    return c;
}

// Every column a load reads: the key, the written ones and the stamps.
const QList<Column> &read()
{
    static const QList<Column> c = [] {
        QList<Column> c{column("Lnummer", &DocumentHead::lnummer)};
        c << written();
        c << column("LNrAnlage", &DocumentHead::LNrAnlage) << column("DatumAnlage", &DocumentHead::DatumAnlage)
          << column("UhrzeitAnlage", &DocumentHead::UhrzeitAnlage)
          << column("LNrAenderung", &DocumentHead::LNrAenderung)
          << column("DatumAenderung", &DocumentHead::DatumAenderung)
          << column("UhrzeitAenderung", &DocumentHead::UhrzeitAenderung);
        return c;
    }();
    return c;
}

QString quotedList(const QList<Column> &cols, const QString &separator, const QString &suffix = {})
{
    QStringList names;
    for (const Column &c : cols)
        names << u'"' + c.name + u'"' + suffix;
    return names.join(separator);
}

// ---- Errors --------------------------------------------------------------------------------

// A failure inside the save's transaction; everything written so far is rolled back.
struct Abort
{
    DocumentError fehler;
};

DocumentError fromDb(const DbError &e)
{
    if (e.kind == DbError::Kind::ForeignKey)
        return {Fehlernummer::LinkedRecordMissing,
                QStringLiteral("Der Datensatz kann nicht geschrieben werden, da ein Datensatz, auf den er verweist, "
                               "fehlt (%1).")
                    .arg(e.text)};
    return {Fehlernummer::von(e), e.text};
}

void check(const DbError &e)
{
    if (e)
        throw Abort{fromDb(e)};
}

void run(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    check(Db::query(q, sql, values));
}

// A statement every save asks again with other values: kept prepared on the connection.
void runKept(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
             const std::function<void(QSqlQuery &)> &read = [](QSqlQuery &) {})
{
    check(Db::queryKept(db, sql, values, read));
}

QString stored(const QString &date)
{
    return date.isEmpty() ? QStringLiteral("0") : date;
}

// Kundenkürzel and the name line: surname, first name and title joined by single blanks, cut
// to 60 characters.
void copyAddress(const QSqlDatabase &db, DocumentHead &kopf)
{
    std::optional<StoreSave::CustomerNames> adresse;
    check(StoreSave::customerNames(db, kopf.Kunde, &adresse));
    if (!adresse)
        throw Abort{DocumentErrors::noSuchRecord(QStringLiteral("Adresse %1").arg(kopf.Kunde))};
    kopf.Kundenkuerzel = adresse->shortName;
    kopf.Kundenname = adresse->nameLine;
}

bool numberTaken(const QSqlDatabase &db, const DocumentHead &kopf)
{
    const std::array<int, 2> kreis = DocumentStore::numberRange(kopf.Art);
    bool vergeben = false;
    check(Db::rowExistsKept(
        db, QStringLiteral("select 1 from \"Vorgänge\" where Art in (?, ?) and nummer = ? and Lnummer <> ? limit 1"),
        {kreis[0], kreis[1], kopf.nummer, kopf.lnummer}, &vergeben));
    return vergeben;
}

qint64 writeHead(const QSqlDatabase &db, const DocumentStore::SaveRequest &req, const DocumentHead &kopf)
{
    // An empty advertising field leaves the stored text as it is; blanks store an empty text.
    const bool werbetext = !req.head.werbetext.isEmpty();
    QList<Column> cols;
    QVariantList values;
    for (const Column &c : written()) {
        if (c.name == u"werbetext" && !werbetext)
            continue;
        cols << c;
        values << c.get(kopf);
    }
    if (req.aktion == 3) {
        AenderungStempeln(db, QStringLiteral("Vorgänge"), kopf.lnummer, 3);
        values << kopf.lnummer;
        int geaendert = 0;
        runKept(db, QStringLiteral("update \"Vorgänge\" set %1 where Lnummer = ?").arg(quotedList(cols, ", ", " = ?")),
                values, [&](QSqlQuery &q) { geaendert = q.numRowsAffected(); });
        return geaendert == 1 ? kopf.lnummer : 0;
    }
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    qint64 key = 0;
    runKept(db,
            QStringLiteral("insert into \"Vorgänge\" (%1) values (%2)").arg(quotedList(cols, ", "), marks.join(", ")),
            values, [&](QSqlQuery &q) { key = q.lastInsertId().toLongLong(); });
    // Creation and change stamps for new and copied rows; a cancellation gets none.
    AenderungStempeln(db, QStringLiteral("Vorgänge"), key, req.aktion);
    return key;
}

// The columns of a document row as a save writes them, each with what it is written from: `?` a
// value bound in this order, `a.` the article as it is now (its containers and unit), anything
// else a constant. An insert and a change in place write the same columns; an article without a
// row leaves nothing to write.
struct RowColumn
{
    const char *name;
    const char *source;
};
constexpr RowColumn RowColumns[] = {
    {"Vorgang", "?"},
    {"Richtung", "?"},
    {"laufnummer", "?"},
    {"Datum", "?"},
    {"Zeit", "?"},
    {"position", "?"},
    {"Belegeart", "?"},
    {"Art", "1"},
    {"artikel", "a.Lnummer"},
    {"charge", "''"},
    {"Anreise", "''"},
    {"Abreise", "''"},
    {"Anzahl", "?"},
    {"gebinde1", "a.gebinde1"},
    {"gebinde2", "a.gebinde2"},
    {"gebinde3", "a.gebinde3"},
    {"Zählerstand", "0"},
    {"mengesoll", "?"},
    {"mengeist", "?"},
    {"preis", "?"},
    {"wert", "?"},
    {"anzahleingabe", "?"},
    {"preiseingabe", "?"},
    {"ustsatz", "?"},
    {"zeilenrabattprozent1", "?"},
    {"zeilenrabattprozent2", "?"},
    {"summenrabattprozent1", "?"},
    {"summenrabattprozent2", "?"},
    {"summenrabattfähig1", "?"},
    {"summenrabattfähig2", "?"},
    {"erledigt", "0"},
    {"Text", "?"},
    {"kostenstelle", "?"},
    {"Einheit", "a.Einheit"},
    {"lagerstelle", "?"},
    {"effektivpreis", "?"},
    {"effektivwert", "?"},
    {"TM", "?"},
    {"Lagerbewegung", "?"},
    {"Artikeltext", "?"},
    // The conversion record, where the plant has it.
    {"Ursprung", "?"},
    {"UrsprungMenge", "?"},
    {"UrsprungAnzahl", "?"},
    {"UrsprungWert", "?"},
    {"UrsprungDatum", "?"},
    {"UrsprungZeit", "?"},
    {"UrsprungVerarbeitet", "?"},
};
constexpr int RecordColumns = 7;

// What each of the row columns is written from, as its source says: a bound value, the article's
// key, one of the article's columns (gebinde1-3, Einheit: 0-3) or a constant.
struct RowSource
{
    enum Kind { Bound, Article, ArticleColumn, Constant } kind = Constant;
    int articleColumn = 0;
    QVariant constant;
};

const std::array<RowSource, std::size(RowColumns)> &rowSources()
{
    static const std::array<RowSource, std::size(RowColumns)> quellen = [] {
        std::array<RowSource, std::size(RowColumns)> out;
        for (size_t c = 0; c < std::size(RowColumns); ++c) {
            const char *quelle = RowColumns[c].source;
            RowSource &q = out[c];
            if (qstrcmp(quelle, "?") == 0) {
                q.kind = RowSource::Bound;
            } else if (qstrcmp(quelle, "a.Lnummer") == 0) {
                q.kind = RowSource::Article;
            } else if (qstrncmp(quelle, "a.gebinde", 9) == 0) {
                q.kind = RowSource::ArticleColumn;
                q.articleColumn = quelle[9] - '1';
            } else if (qstrcmp(quelle, "a.Einheit") == 0) {
                q.kind = RowSource::ArticleColumn;
                q.articleColumn = 3;
            } else if (qstrcmp(quelle, "''") == 0) {
                q.constant = QStringLiteral("");
            } else {
                q.constant = QString::fromLatin1(quelle).toInt();
            }
        }
        return out;
    }();
    return quellen;
}

// The columns written: all, or all but the conversion record.
int rowColumnCount(bool aufzeichnen)
{
    return int(std::size(RowColumns)) - (aufzeichnen ? 0 : RecordColumns);
}

QString rowColumnName(int i)
{
    return u'"' + QString::fromUtf8(RowColumns[i].name) + u'"';
}

// The row columns in the order a row's statement names them: first those the position's values
// are bound to (the sources "?"), then those bound from its article (the sources "a.": its key
// and the article row's containers and unit), then those written as they stand.
bool fromArticle(int i)
{
    const RowSource::Kind k = rowSources()[i].kind;
    return k == RowSource::Article || k == RowSource::ArticleColumn;
}

QList<int> rowStatementOrder(bool aufzeichnen)
{
    QList<int> order;
    for (const bool artikel : {false, true})
        for (int i = 0; i < rowColumnCount(aufzeichnen); ++i)
            if (artikel ? fromArticle(i) : rowSources()[i].kind == RowSource::Bound)
                order << i;
    for (int i = 0; i < rowColumnCount(aufzeichnen); ++i)
        if (!order.contains(i))
            order << i;
    return order;
}

QString rowColumnSource(int i)
{
    return fromArticle(i) ? QStringLiteral("?") : QString::fromUtf8(RowColumns[i].source);
}

// One row written with its values bound column by column: a single row's statement, which the
// engine runs without a statement journal of its own.
QString rowInsertSql(bool aufzeichnen)
{
    QStringList namen, quellen;
    for (const int i : rowStatementOrder(aufzeichnen)) {
        namen << rowColumnName(i);
        quellen << rowColumnSource(i);
    }
    return QStringLiteral("insert into Bewegungen (%1) values (%2)").arg(namen.join(u','), quellen.join(u','));
}

QString rowUpdateSql(bool aufzeichnen)
{
    QStringList setzen;
    for (const int i : rowStatementOrder(aufzeichnen))
        setzen << rowColumnName(i) + QStringLiteral(" = ") + rowColumnSource(i);
    return QStringLiteral("update Bewegungen set %1 where Lnummer = ?").arg(setzen.join(u','));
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
        if (!m_q.prepare(QStringLiteral("select gebinde1, gebinde2, gebinde3, Einheit from Artikel where Lnummer = ?")))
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

// The document's totals from its rows as they now stand; nothing without the head or a row.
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

// The source document's stored totals from its rows as they now stand.
void recomputeSource(const QSqlDatabase &db, qint64 quelle, const SumTables &tabellen)
{
    const std::optional<DocumentTotals::StoredTotals> gerechnet = reckonTotals(db, quelle, tabellen);
    if (!gerechnet)
        return;
    DocumentHead sums;
    static_cast<DocumentTotals::StoredTotals &>(sums) = *gerechnet;
    QVariantList v;
    for (const Column &c : totals())
        v << c.get(sums);
    v << quelle;
    QSqlQuery q(db);
    run(q, QStringLiteral("update \"Vorgänge\" set %1 where Lnummer = ?").arg(quotedList(totals(), ", ", " = ?")), v);
}

// The condition that the row `b` names is not of a document a credit note reverses: such a row
// holds nothing of its source while the credit note stands.
QString notCancelled(const QString &b)
{
    return QStringLiteral("not exists (select 1 from \"Vorgänge\" c where c.\"%1\" = %2.Vorgang)")
        .arg(QLatin1String(DocumentStore::ReversalColumn), b);
}

bool hasColumns(const QSqlDatabase &db)
{
    bool has = false;
    check(DocumentStore::hasSourceColumns(db, &has));
    return has;
}

// Whether the stored document `lnummer` is a cancellation that names the document it reverses.
bool isCancellation(const QSqlDatabase &db, qint64 lnummer)
{
    bool spalte = false;
    check(DocumentStore::hasReversalColumn(db, &spalte));
    if (!spalte)
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select 1 from \"Vorgänge\" where Lnummer = ? and \"%1\" is not null")
            .arg(QLatin1String(DocumentStore::ReversalColumn)),
        {lnummer});
    return q.next();
}

// What a row took off its source row and what its movement carries from there.
struct Taken
{
    qint64 sourceRow = 0;
    qint64 sourceDocument = 0;
    // Empty where nothing was taken.
    std::optional<std::array<Currency, 3>> amounts;
    // The moment a movement passed on from the source row counts at; empty where none passed.
    QString datum, zeit;
    bool marked = false;
    // The row's own stock mark, decided by its source row; empty: the head's.
    std::optional<int> lagerbewegung;
};

// The rows of a document that a conversion copied, as stored: what each took and carries.
struct OldRow
{
    Taken taken;
    qint64 artikel = 0;
    Currency menge, anzahl;
};

QList<OldRow> oldRows(const QSqlDatabase &db, qint64 vorgang)
{
    QList<OldRow> out;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select b.Ursprung, s.Vorgang, b.UrsprungMenge, b.UrsprungAnzahl, b.UrsprungWert, "
                       "b.UrsprungDatum, b.UrsprungZeit, b.UrsprungVerarbeitet, b.Lagerbewegung, b.artikel, "
                       "b.mengeist, b.Anzahl from Bewegungen b left join Bewegungen s on s.Lnummer = b.Ursprung "
                       "where b.Vorgang = ? and b.Ursprung is not null"),
        {vorgang});
    while (q.next()) {
        OldRow o;
        o.taken.sourceRow = q.value(0).toLongLong();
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

// Gives the source row back what a row took off it; whether there was anything to give.
bool giveBack(const QSqlDatabase &db, const Taken &t)
{
    if (!t.amounts || t.sourceDocument == 0)
        return false;
    const auto &[m, a, w] = *t.amounts;
    if (m == Currency() && a == Currency() && w == Currency())
        return false;
    check(Db::exec(db,
                   QStringLiteral("update Bewegungen set mengeist = mengeist + ?, mengesoll = mengesoll + ?, "
                                  "Anzahl = Anzahl + ?, wert = wert + ? where Lnummer = ?"),
                   {m.toSql(), m.toSql(), a.toSql(), w.toSql(), t.sourceRow}));
    return true;
}

// A source row as a conversion finds it: its document and article, what it holds, and whether
// and from which moment it moves stock.
struct SourceRow
{
    qint64 vorgang = 0;
    qint64 artikel = 0;
    Currency menge, anzahl, wert;
    bool moves = false;
    QString datum, zeit;
};
// The source rows a conversion read already, by key.
using SourceRows = QHash<qint64, SourceRow>;

// The columns of a source row as `sourceRowAt` reads them from column `i` on; `b.` in front of
// each where the query names its table so.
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
std::optional<Taken> linkOf(SourceStatements &st, const Belegposition &p, bool take, int kopfMark,
                            const SourceRows *known)
{
    SourceRow quelle;
    if (const auto k = known ? known->constFind(p.sourceRow) : SourceRows::const_iterator();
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
    t.sourceRow = p.sourceRow;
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

// A source document after its rows were taken from or given back: its totals from its rows, and
// while conversions marked it processed, its mark by what is left: open while a row holds a
// quantity that no conversion took, processed otherwise, and open again once no row of another
// document that marked it comes from it any more. Given quantities back (`givenBack`), it is
// judged so whatever marked it: holding them, it is open again.
void settleSource(const QSqlDatabase &db, qint64 vorgang, bool marked, const SumTables &tabellen,
                  bool givenBack = false);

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

// A row of the document as it is stored before a change: its key and what decides whether a
// position keeps it as it is, what it took (where a conversion copied it) and every written
// column with the article's current containers and unit beside, to tell an unchanged row.
struct StoredRow
{
    qint64 key = 0;
    qint64 artikel = 0;
    Currency menge, anzahl;
    qint64 lagerstelle = 0;
    QString datum, zeit;
    int lagerbewegung = 0;
    std::optional<Taken> link;
    QVariantList values;
    // The article's gebinde1-3 and Einheit now; null when the article has no row.
    std::array<QVariant, 4> article;
};

QList<StoredRow> storedRows(const QSqlDatabase &db, qint64 vorgang, bool aufzeichnen)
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
    const auto spalte = [](const char *name) {
        for (int i = 0; i < int(std::size(RowColumns)); ++i)
            if (qstrcmp(RowColumns[i].name, name) == 0)
                return i;
        return -1;
    };
    static const int artikel = spalte("artikel"), menge = spalte("mengeist"), anzahl = spalte("Anzahl"),
                     lagerstelle = spalte("lagerstelle"), datum = spalte("Datum"), zeit = spalte("Zeit"),
                     lagerbewegung = spalte("Lagerbewegung"), ursprung = spalte("Ursprung");
    QList<StoredRow> out;
    // Every save of a change reads its rows so: the statement is kept, the rows read from the
    // engine itself.
    const auto zeile = [&](QVector<QVariant> &&werte) {
        StoredRow r;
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
            t.sourceRow = v(0).toLongLong();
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
QList<int> claimRows(const QList<StoredRow> &stored, const PositionArray &positions)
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
QStringList laterHolders(const QSqlDatabase &db, qint64 vorgang, const QList<StoredRow> &stored,
                         const QList<int> &claim, const PositionArray &positions)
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
bool billingChanged(const QSqlDatabase &db, const DocumentHead &kopf, const QList<StoredRow> &stored,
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
    const auto spalte = [](const char *name) {
        for (int i = 0; i < int(std::size(RowColumns)); ++i)
            if (qstrcmp(RowColumns[i].name, name) == 0)
                return i;
        return -1;
    };
    static const int ustsatz = spalte("ustsatz"), tm = spalte("TM"), preis = spalte("preis"), wert = spalte("wert"),
                     rabatt = spalte("zeilenrabattprozent1");
    for (int i = 1; i <= positions.PositionenAnzahl(); ++i) {
        const Belegposition &p = positions[i];
        const StoredRow &o = stored[claim[i]];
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

// A cancellation undoes the invoice, not the delivery: each source row gets back what the
// invoice's rows took from it, and a source they marked processed is judged again (the rows of a
// cancelled invoice hold nothing while its credit note stands).
void returnToSources(const QSqlDatabase &db, qint64 rechnung, const SumTables &tabellen)
{
    QHash<qint64, bool> quellen;
    QSet<qint64> zurueck;
    for (const OldRow &o : oldRows(db, rechnung)) {
        if (giveBack(db, o.taken))
            zurueck.insert(o.taken.sourceDocument);
        if (o.taken.sourceDocument != 0 && o.taken.sourceDocument != rechnung)
            quellen[o.taken.sourceDocument] |= o.taken.marked;
    }
    for (auto it = quellen.cbegin(); it != quellen.cend(); ++it)
        settleSource(db, it.key(), it.value(), tabellen, zurueck.contains(it.key()));
}

// After a document's date changed: the movements that passed from its rows to later rows (and
// on along the chain, and to the credit notes of those) count at its rows' new moment.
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

// Writes the document's rows: one per position, in order and numbered 1 to n, with the head's
// date, kind and sum discounts. A changed document's position that names its stored row writes
// that row in place (an unchanged row is not written at all, and keeps its moment), a new position
// adds a row, and a stored row no position names any more is removed. A position a conversion
// copied keeps its source row and takes off it as asked; the source documents are settled after.
//
// A row's moment is when its goods moved: the document's date with the time of the row's first
// save (the end of an earlier date, the start of a later one, as a count's), kept through later
// changes of its quantity, article or price; only a new document date moves the rows to that
// date. A credit note's rows move at the moment the credit note is made, whatever date its head
// takes from its invoice. `altDatum` is the stored head's date of a changed document.
void writeRows(const QSqlDatabase &db, const DocumentStore::SaveRequest &req, const DocumentHead &kopf, qint64 key,
               const PositionArray &positions, const QString &zeit, const SumTables &tabellen,
               const QList<StoredRow> &stored, const QList<qint64> &conversionSources = {}, qint64 reverses = 0,
               bool keepMarks = false, const SourceRows *known = nullptr, const QString &altDatum = {})
{
    const bool aufzeichnen = hasColumns(db);
    const QString heute = Clock::today().toString(QStringLiteral("yyyyMMdd"));
    const bool datumBleibt = !altDatum.isEmpty() && altDatum == kopf.Datum1;
    const bool gutschriftZeilen = reverses != 0 || (keepMarks && datumBleibt);
    const QString neuDatum = gutschriftZeilen ? heute : kopf.Datum1;
    const QString neuZeit = neuDatum == heute  ? zeit
                            : neuDatum < heute ? QStringLiteral("235959")
                                               : QStringLiteral("000000");
    const QList<int> claim = claimRows(stored, positions);
    QList<bool> beansprucht(stored.size(), false);
    for (int i = 1; i < claim.size(); ++i)
        if (claim[i] >= 0)
            beansprucht[claim[i]] = true;

    // What a stored row took: a position that still holds the same quantities of the same source
    // row keeps what it took, every other link gives its source row back first.
    QList<bool> behalten(positions.PositionenAnzahl() + 1, false);
    QSet<int> gehalten;
    for (int i = 1; i <= positions.PositionenAnzahl(); ++i) {
        const Belegposition &p = positions[i];
        if (claim[i] < 0 || p.sourceRow == 0)
            continue;
        const StoredRow &o = stored[claim[i]];
        if (o.link && o.link->sourceRow == p.sourceRow && o.artikel == p.artikel && o.menge == p.mengeist &&
            o.anzahl == p.anzahl && o.link->amounts.has_value() == p.takenFromSource) {
            behalten[i] = true;
            gehalten.insert(claim[i]);
        }
    }
    QHash<qint64, bool> quellen;
    QSet<qint64> zurueck;
    for (int r = 0; r < stored.size(); ++r)
        if (stored[r].link && !gehalten.contains(r)) {
            if (giveBack(db, *stored[r].link))
                zurueck.insert(stored[r].link->sourceDocument);
            if (stored[r].link->sourceDocument != 0)
                quellen[stored[r].link->sourceDocument] |= stored[r].link->marked;
        }
    {
        QSqlQuery d(db);
        for (int r = 0; r < stored.size(); ++r)
            if (!beansprucht[r])
                run(d, QStringLiteral("delete from Bewegungen where Lnummer = ?"), {stored[r].key});
    }

    // The head's discount percentages as the fields give them back, on the rows whose article
    // takes them; 0 on the others.
    const QVariant rabatt1 = DocumentTotals::readBack(kopf.Rabattprozent1).toSql();
    const QVariant rabatt2 = DocumentTotals::readBack(kopf.Rabattprozent2).toSql();
    const QVariant keinRabatt = Currency().toSql();
    // The rows' statements run straight on the engine, their values bound as the driver binds them.
    const auto statement = [&db](const QString &sql) {
        try {
            return std::make_unique<SqlCursor>(db, sql);
        } catch (const NumberedError &e) {
            check(DbError::fromSqlite(e.number(), e.description()));
            throw;
        }
    };
    QSqlQuery gegen(db);
    const std::unique_ptr<SqlCursor> einfuegen = statement(rowInsertSql(aufzeichnen));
    std::unique_ptr<SqlCursor> aendern;
    std::optional<SourceStatements> quellZeilen;
    ArticleColumns artikel(db);
    // The columns bound from the article, as the statements name them.
    QList<int> artikelFolge;
    for (const int c : rowStatementOrder(aufzeichnen))
        if (fromArticle(c))
            artikelFolge << c;
    const int n = rowColumnCount(aufzeichnen);
    for (int i = 1; i <= positions.PositionenAnzahl(); ++i) {
        const Belegposition &p = positions[i];
        const StoredRow *alt = claim[i] >= 0 ? &stored[claim[i]] : nullptr;
        std::optional<Taken> link;
        if (aufzeichnen && p.sourceRow != 0) {
            if (behalten[i]) {
                link = alt->link;
                link->marked = p.sourceMarked;
                // A movement that did not pass from the source row follows the head's mark, as a
                // typed row's does, unless the source row moves the goods itself.
                if (link->datum.isEmpty()) {
                    bool quelleBewegt = false;
                    if (!link->amounts) {
                        QSqlQuery b(db);
                        run(b, QStringLiteral("select Lagerbewegung from Bewegungen where Lnummer = ?"), {p.sourceRow});
                        quelleBewegt = b.next() && b.value(0).toInt() == 1;
                    }
                    link->lagerbewegung = quelleBewegt ? 0 : kopf.Lagerbewegung;
                }
            } else {
                if (!quellZeilen)
                    quellZeilen.emplace(db);
                link = linkOf(*quellZeilen, p, p.takenFromSource, kopf.Lagerbewegung, known);
            }
            if (link && link->sourceDocument != 0 && !behalten[i])
                quellen[link->sourceDocument] |= link->marked;
        }
        int mark = link && link->lagerbewegung ? *link->lagerbewegung : kopf.Lagerbewegung;
        if (!link && p.reversedRow != 0 && reverses != 0) {
            // A credit note's row moves the stock where, and as much as, the invoice's row did.
            run(gegen, QStringLiteral("select Lagerbewegung from Bewegungen where Lnummer = ? and Vorgang = ?"),
                {p.reversedRow, reverses});
            if (gegen.next())
                mark = gegen.value(0).toInt() == 1 ? 1 : 0;
            gegen.finish();
        } else if (!link && alt && keepMarks) {
            // A credit note's rows keep what their cancellation gave them.
            mark = alt->lagerbewegung;
        }
        const bool moment = alt && datumBleibt;
        QVariantList values{key,
                            DocumentStore::richtung(kopf.Art),
                            i,
                            moment ? alt->datum : neuDatum,
                            moment ? alt->zeit : neuZeit,
                            p.position,
                            DocumentStore::belegeart(kopf.Art),
                            p.anzahl.toSql(),
                            p.mengeist.toSql(),
                            p.mengeist.toSql(),
                            p.preis.toSql(),
                            p.wert.toSql(),
                            p.anzahleingabe,
                            p.preiseingabe,
                            p.ustsatz,
                            p.zeilenrabattprozent1.toSql(),
                            p.zeilenrabattprozent2.toSql(),
                            p.summenrabattfaehig1 == 1 ? rabatt1 : keinRabatt,
                            p.summenrabattfaehig2 == 1 ? rabatt2 : keinRabatt,
                            p.summenrabattfaehig1,
                            p.summenrabattfaehig2,
                            positionText(p.text.stored(), req.textsTrimmed),
                            req.defaults.kostenstelle,
                            p.lagerstelle,
                            p.preis.toSql(),
                            p.wert.toSql(),
                            p.tm.toSql(),
                            mark,
                            p.artikeltext.isNull() ? QStringLiteral("") : p.artikeltext};
        if (aufzeichnen && !link && (p.reversedRow != 0 && reverses != 0)) {
            // What the invoice's row took passed to it from its source and stays out with the
            // goods: the credit note takes that part back at the moment it passed, and reverses
            // only the rest at its own.
            values << QVariant() << reversedPart(db, p.reversedRow, reverses) << QVariant();
        } else if (aufzeichnen && !link && alt && keepMarks) {
            values << QVariant();
            for (int c = int(std::size(RowColumns)) - RecordColumns + 1; c < int(std::size(RowColumns)) - 1; ++c)
                values << alt->values[c];
            values << QVariant();
        } else if (aufzeichnen) {
            const auto leer = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
            values << (link ? QVariant(link->sourceRow) : QVariant())
                   << (link && link->amounts ? (*link->amounts)[0].toSql() : QVariant())
                   << (link && link->amounts ? (*link->amounts)[1].toSql() : QVariant())
                   << (link && link->amounts ? (*link->amounts)[2].toSql() : QVariant())
                   << (link ? leer(link->datum) : QVariant()) << (link ? leer(link->zeit) : QVariant())
                   << (link ? QVariant(link->marked ? 1 : 0) : QVariant());
        }
        if (alt) {
            // The row as it would be written, its article's columns as the article is now.
            const QVariant artikel = p.artikel;
            bool gleich = true;
            for (int c = 0, v = 0; c < n && gleich; ++c) {
                const RowSource &quelle = rowSources()[c];
                const QVariant *soll = &quelle.constant;
                if (quelle.kind == RowSource::Bound)
                    soll = &values[v++];
                else if (quelle.kind == RowSource::Article)
                    soll = &artikel;
                else if (quelle.kind == RowSource::ArticleColumn)
                    soll = &alt->article[quelle.articleColumn];
                gleich = sameValue(alt->values[c], *soll);
            }
            if (gleich && alt->artikel == p.artikel && !alt->article[3].isNull())
                continue;
            if (!aendern)
                aendern = statement(rowUpdateSql(aufzeichnen));
        }
        const std::array<QVariant, 4> *artikelSpalten = artikel.of(p.artikel);
        if (!artikelSpalten)
            throw Abort{DocumentErrors::noSuchRecord(QStringLiteral("Artikel %1").arg(p.artikel))};
        // The article's values after the position's, in the statement's order.
        for (const int c : artikelFolge) {
            const RowSource &quelle = rowSources()[c];
            values << (quelle.kind == RowSource::Article ? QVariant(p.artikel)
                                                         : (*artikelSpalten)[quelle.articleColumn]);
        }
        if (alt)
            values << alt->key;
        int geschrieben = 0;
        try {
            geschrieben = (alt ? *aendern : *einfuegen).execute(values);
        } catch (const NumberedError &e) {
            check(DbError::fromSqlite(e.number(), e.description()));
        }
        if (geschrieben != 1)
            throw Abort{DocumentErrors::noSuchRecord(QStringLiteral("Artikel %1").arg(p.artikel))};
    }
    // Every source's totals are reckoned again, whether or not anything was taken off it.
    for (const qint64 s : conversionSources)
        quellen[s] |= false;
    for (auto it = quellen.cbegin(); it != quellen.cend(); ++it)
        if (it.key() != key)
            settleSource(db, it.key(), it.value(), tabellen, zurueck.contains(it.key()));
}

void settleSource(const QSqlDatabase &db, qint64 vorgang, bool marked, const SumTables &tabellen, bool givenBack)
{
    recomputeSource(db, vorgang, tabellen);
    if (!hasColumns(db))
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

} // namespace

void DocumentHead::takeTotals(const DocumentTotals &s)
{
    for (int n = 0; n < 4; ++n) {
        Bemessungsgrundlage[n] = s.ust[n].grossAmount;
        UstWert[n] = s.ust[n].tara;
        UstLn[n] = s.ust[n].schluessel;
    }
    ZwSumme1 = s.subtotal1;
    ZwSumme2 = s.subtotal2;
    WertRabatt1 = s.sumDiscountAmount1;
    WertRabatt2 = s.sumDiscountAmount2;
    EndSumme = s.remainingAmount;
    Nettosumme = s.nettosumme;
    ustsumme = s.ustsumme;
    Bruttosumme = s.bruttosumme;
    Mengensumme = s.quantitySum;
    mengensumme2 = s.summeTM;
}

namespace DocumentStore {

std::array<int, 2> numberRange(int art)
{
    if (art == 7 || art == 8)
        return {7, 8};
    if (art == 17 || art == 18)
        return {17, 18};
    return {art, art};
}

int belegeart(int art)
{
    return numberRange(art)[0];
}

int richtung(int art)
{
    return art >= 13 ? 1 : 0;
}

DbError stockMarkPreset(const QSqlDatabase &db, int art, std::optional<int> *mark)
{
    *mark = std::nullopt;
    switch (art) {
    case 1:
    case 2:
    case 3:
    case 13:
        *mark = 0;
        return {};
    case 4:
    case 7:
    case 8:
    case 14:
    case 17:
    case 18:
        break;
    default:
        return {};
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, QStringLiteral("select LagerbewegungVerkaufRechnung, "
                                                      "LagerbewegungVerkaufLieferschein, LagerbewegungZukaufRechnung, "
                                                      "LagerbewegungZukaufLieferschein from Einstellungen limit 1")))
        return e;
    if (!q.next())
        return {};
    const int seite = art >= 13 ? 2 : 0;
    const bool rechnung = q.value(seite).toInt() == 1;
    const bool lieferschein = q.value(seite + 1).toInt() == 1;
    // A delivery note or an invoice typed directly (a cash sale has no note) moves the goods where
    // either switch of its side is set: they leave (or enter) the stock once.
    *mark = (rechnung || lieferschein) ? 1 : 0;
    return {};
}

// Whether `table` has each of `names`: a plant the opening could not extend lacks the newer ones.
static DbError tableHasColumns(const QSqlDatabase &db, const QString &table, const QList<const char *> &names,
                               bool *has)
{
    *has = false;
    QVariantList values{table};
    for (const char *n : names)
        values << QLatin1String(n);
    // Asked by every save: the statement is kept; the engine prepares it anew when the structure
    // changed, so the answer is that of the table as it now stands.
    const QString marks = QStringList(names.size(), QStringLiteral("?")).join(u',');
    return Db::queryKept(db, QStringLiteral("select count(*) from pragma_table_info(?) where name in (%1)").arg(marks),
                         values, [&](QSqlQuery &q) { *has = q.next() && q.value(0).toLongLong() == names.size(); });
}

static DbError hasHeadColumn(const QSqlDatabase &db, const char *name, bool *has)
{
    return tableHasColumns(db, QStringLiteral("Vorgänge"), {name}, has);
}

DbError hasReversalColumn(const QSqlDatabase &db, bool *has)
{
    return hasHeadColumn(db, ReversalColumn, has);
}

DbError writeReversal(const QSqlDatabase &db, qint64 reverses, qint64 lnummer)
{
    bool spalte = false;
    if (const DbError e = hasReversalColumn(db, &spalte); e || !spalte)
        return e;
    bool nummer = false;
    if (const DbError e = hasHeadColumn(db, ReversalNumberColumn, &nummer))
        return e;
    if (!nummer)
        return Db::exec(
            db,
            QStringLiteral("update \"Vorgänge\" set \"%1\" = ? where Lnummer = ?").arg(QLatin1String(ReversalColumn)),
            {reverses, lnummer});
    return Db::exec(db,
                    QStringLiteral("update \"Vorgänge\" set \"%1\" = ?, \"%2\" = (select nummer from \"Vorgänge\" "
                                   "where Lnummer = ?) where Lnummer = ?")
                        .arg(QLatin1String(ReversalColumn), QLatin1String(ReversalNumberColumn)),
                    {reverses, reverses, lnummer});
}

DbError reversalOf(const QSqlDatabase &db, qint64 lnummer, std::optional<double> *nummer)
{
    nummer->reset();
    bool spalte = false;
    if (const DbError e = hasReversalColumn(db, &spalte); e || !spalte)
        return e;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q,
                                    QStringLiteral("select nummer from \"Vorgänge\" where \"%1\" = ? "
                                                   "order by Lnummer limit 1")
                                        .arg(QLatin1String(ReversalColumn)),
                                    {lnummer}))
        return e;
    if (q.next())
        *nummer = q.value(0).toDouble();
    return {};
}

DbError addressLines(const QSqlDatabase &db, qint64 kunde, std::optional<AddressLines> *out)
{
    out->reset();
    // Asked again with each address chosen: the statement stays prepared on the connection.
    return Db::queryKept(db,
                         QStringLiteral("select k.Anrede, k.Titel, k.Name, k.Vorname, k.Namezusatz, k.\"Straße\", "
                                        "k.Plz, k.Ort, k.Staat, s.Lnummer, s.bezeichnung from Kunden k left join "
                                        "Staaten s on s.Lnummer = k.Staat where k.Lnummer = ?"),
                         {kunde}, [out](QSqlQuery &q) {
                             if (!q.next())
                                 return;
                             const auto t = [&](int i) { return q.value(i).toString(); };
                             AddressLines a;
                             a.lines = {t(0) + u' ' + t(1), t(2) + u' ' + t(3), t(4), t(5), t(6) + u' ' + t(7), t(10)};
                             for (QString &zeile : a.lines)
                                 if (zeile.isNull())
                                     zeile = QStringLiteral("");
                             if (!q.isNull(8) && q.isNull(9))
                                 a.missingCountry = q.value(8).toLongLong();
                             *out = a;
                         });
}

DbError rowsMoveStock(const QSqlDatabase &db, const QList<qint64> &vorgaenge, bool *moves)
{
    *moves = false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select 1 from Bewegungen where Vorgang = ? and Lagerbewegung = 1 limit 1")))
        return DbError::fromQt(q.lastError());
    for (const qint64 v : vorgaenge) {
        Db::bindValue(q, 0, v);
        if (const DbError e = Db::exec(q))
            return e;
        if (q.next()) {
            *moves = true;
            return {};
        }
    }
    return {};
}

namespace {

// Runs `step` with the tables of the totals, its failure as the result.
DocumentError withSumTables(const QSqlDatabase &db, const std::function<void(const SumTables &)> &step)
{
    DocumentError fehler;
    const SumTables tabellen = SumTables::read(db, &fehler);
    if (fehler)
        return fehler;
    try {
        step(tabellen);
    } catch (const Abort &a) {
        return a.fehler;
    } catch (const CurrencyError &e) {
        return DocumentErrors::overflowError(e);
    }
    return {};
}

} // namespace

DocumentError totalsOfRows(const QSqlDatabase &db, qint64 lnummer, std::optional<DocumentTotals::StoredTotals> *sums)
{
    sums->reset();
    return withSumTables(db, [&](const SumTables &t) { *sums = reckonTotals(db, lnummer, t); });
}

DocumentError recomputeTotals(const QSqlDatabase &db, qint64 lnummer)
{
    return withSumTables(db, [&](const SumTables &t) { recomputeSource(db, lnummer, t); });
}

SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &req, const PositionArray &positions)
{
    using Outcome = SaveResult::Outcome;
    SaveResult r;
    for (int i = 1; i <= positions.PositionenAnzahl(); ++i)
        if (positions[i].artikel == 0) {
            r.outcome = Outcome::NoArticle;
            r.zeile = i;
            return r;
        }
    DocumentHead kopf;
    kopf.Art = req.head.Art;
    kopf.nummer = req.head.nummer;
    kopf.lnummer = req.aktion == 3 ? req.head.lnummer : 0;
    try {
        if ((req.aktion != 3 || kopf.nummer != req.loadedNumber) && numberTaken(db, kopf)) {
            r.outcome = Outcome::NumberTaken;
            return r;
        }
        if (req.aktion == 6 && req.reverses != 0) {
            std::optional<double> storno;
            check(reversalOf(db, req.reverses, &storno));
            if (storno) {
                r.outcome = Outcome::AlreadyReversed;
                r.reversalNumber = *storno;
                return r;
            }
        }
    } catch (const Abort &a) {
        r.fehler = a.fehler;
        return r;
    }
    r.outcome = Outcome::Saved;
    return r;
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &req, const PositionArray &positions)
{
    using Outcome = SaveResult::Outcome;
    SaveResult r;
    const QDateTime jetzt = Clock::now();
    DocumentHead kopf = req.head;
    kopf.status = 0;
    kopf.weitergeleitet = 0;
    // A document without a delivery date of its own is delivered on its date, and prints,
    // lists and filters so.
    if (kopf.Datum2.isEmpty() || kopf.Datum2 == u"0")
        kopf.Datum2 = kopf.Datum1;
    const Defaults &std = req.defaults;
    kopf.lagerstelle = std.lagerstelle;
    kopf.Formular = {std.formular, std.formular, std.formular};
    kopf.Wartungsarbeit = std.wartungsarbeit;
    kopf.Fahrzeug = std.fahrzeug;
    kopf.Bh = Currency();
    kopf.Zapfsaeule = std.zapfsaeule;
    kopf.Zeit = jetzt.toString(QStringLiteral("HHmmss"));
    kopf.werbetext = kopf.werbetext.trimmed();
    if (kopf.werbetext.isEmpty())
        kopf.werbetext = QStringLiteral("");
    if (req.bar) {
        kopf.Bezahlt = kopf.EndSumme;
        kopf.BezahltAm = jetzt.toString(QStringLiteral("yyyyMMdd"));
        kopf.BezahltAbgeschlossen = 1;
        kopf.Mahnen = 0;
    }
    kopf.BezahltAm = stored(kopf.BezahltAm);
    r.BezahltAm = kopf.BezahltAm;
    if (req.aktion != 3)
        kopf.lnummer = 0;

    try {
        TransactionGuard tx(db);
        check(tx.beginError());
        StoreSave::ChangeGuard changeGuard(db, req.loadedRecord);
        changeGuard.begin();
        // Checked inside the transaction, which holds the write lock, so that no other save of
        // the same number can come between the check and the write.
        if (const SaveResult geprueft = checkSave(db, req, positions); !geprueft.ok())
            return geprueft;
        DocumentError fehler;
        const SumTables tabellen = SumTables::read(db, &fehler);
        if (fehler)
            throw Abort{fehler};
        // The totals over the positions must be computable: at most ten VAT percentages, every
        // unit known; otherwise the shown totals are not those of the positions.
        const DocumentTotals sums = DocumentTotals::berechnen(DocumentTotals::positionsOf(positions), tabellen,
                                                              {kopf.netto != 0, {}, {}, tabellen.builtInRate, {}});
        if (sums.fehler)
            throw Abort{sums.fehler};
        copyAddress(db, kopf);
        // A change writes its rows in place; a row that later documents hold quantities of stays.
        QList<StoredRow> gespeichert;
        bool gutschrift = false;
        QString altDatum;
        if (req.aktion == 3) {
            QSqlQuery d(db);
            run(d, QStringLiteral("select Datum1 from \"Vorgänge\" where Lnummer = ?"), {kopf.lnummer});
            if (d.next())
                altDatum = d.value(0).toString();
            const bool aufzeichnen = hasColumns(db);
            gespeichert = storedRows(db, kopf.lnummer, aufzeichnen);
            if (aufzeichnen)
                if (const QStringList spaeter =
                        laterHolders(db, kopf.lnummer, gespeichert, claimRows(gespeichert, positions), positions);
                    !spaeter.isEmpty()) {
                    r.outcome = Outcome::RowTakenFrom;
                    r.takenBy = spaeter;
                    return r;
                }
            gutschrift = isCancellation(db, kopf.lnummer);
            // While a credit note reverses the document, what it billed stands as the credit note
            // reverses it.
            RemovalBlockers sperren;
            check(removalBlockers(db, kopf.lnummer, &sperren));
            if (!sperren.cancellations.isEmpty() && billingChanged(db, kopf, gespeichert, positions)) {
                r.outcome = Outcome::Reversed;
                r.takenBy = sperren.cancellations;
                return r;
            }
        }
        const qint64 key = writeHead(db, req, kopf);
        if (key == 0) {
            r.outcome = Outcome::RecordGone;
            return r;
        }
        writeRows(db, req, kopf, key, positions, kopf.Zeit, tabellen, gespeichert, {},
                  req.aktion == 6 ? req.reverses : 0, gutschrift, nullptr, altDatum);
        if (!altDatum.isEmpty() && altDatum != kopf.Datum1 && hasColumns(db))
            followRedated(db, key);
        if (req.aktion == 6 && req.reverses != 0) {
            check(writeReversal(db, req.reverses, key));
            if (hasColumns(db))
                returnToSources(db, req.reverses, tabellen);
        }
        changeGuard.beforeCommit();
        check(tx.commit());
        changeGuard.committed();
        r.outcome = Outcome::Saved;
        r.lnummer = key;
    } catch (const Abort &a) {
        r.fehler = a.fehler;
        return r;
    } catch (const DbError &e) {
        r.fehler = fromDb(e);
        return r;
    } catch (const CurrencyError &e) {
        r.fehler = DocumentErrors::overflowError(e);
        return r;
    }
    return r;
}

Defaults Defaults::ofOpenPlant()
{
    const Globals &gl = g();
    return {gl.StdLNrLagerstellen, gl.StdLNrFormulare,   gl.StdLNrWartungsarbeit,
            gl.StdLNrFahrzeuge,    gl.StdLNrZapfsaeulen, gl.StdLNrKostenstellen};
}

NextNumber nextNumber(const QSqlDatabase &db, int art, DocumentError *error)
{
    const std::array<int, 2> kreis = numberRange(art);
    DbError failure;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!failure)
        failure = Db::query(q,
                            QStringLiteral("select nummer, Art from \"Vorgänge\" where Art in (?, ?) "
                                           "order by nummer desc limit 1"),
                            {kreis[0], kreis[1]});
    if (failure) {
        if (error)
            *error = fromDb(failure);
        return {};
    }
    if (!q.next())
        return {};
    // The stored number read as text and trimmed, as it shows.
    return {q.value(0).toString().trimmed().toDouble() + 1, q.value(1).toInt()};
}

namespace {

// The head row by key on the connection; nothing when there is no such row.
std::optional<DocumentHead> headOn(const QSqlDatabase &db, qint64 lnummer)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("select %1 from \"Vorgänge\" where Lnummer = ?").arg(quotedList(read(), ", ")), {lnummer});
    if (!q.next())
        return std::nullopt;
    DocumentHead kopf;
    const QList<Column> &cols = read();
    for (int i = 0; i < cols.size(); ++i)
        cols[i].set(kopf, q.value(i));
    return kopf;
}

// A row's article, dry matter, storage place, VAT rate, count, quantity, price and value, read
// from columns 1 to 8 of a query of `Bewegungen`.
void rowAmounts(const QSqlQuery &q, Belegposition &p)
{
    p.artikel = q.value(1).toLongLong();
    p.tm = Currency::fromSql(q.value(2));
    p.lagerstelle = q.value(3).toLongLong();
    p.ustsatz = q.value(4).toLongLong();
    p.anzahl = Currency::fromSql(q.value(5));
    p.mengeist = Currency::fromSql(q.value(6));
    p.preis = Currency::fromSql(q.value(7));
    p.wert = Currency::fromSql(q.value(8));
}

DocumentError tooManyPositions()
{
    return {Fehlernummer::Overflow,
            QStringLiteral("Ein Beleg kann höchstens %1 Positionen enthalten.").arg(PositionArray::MaxPositions)};
}

QStringList tableColumns(const QSqlDatabase &db, const QString &tabelle)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(tabelle)), {});
    QStringList namen;
    while (q.next())
        namen << q.value(1).toString();
    return namen;
}

bool named(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<DocumentHead> readHead(const QSqlDatabase &db, qint64 lnummer, DocumentError *error)
{
    try {
        return headOn(db, lnummer);
    } catch (const Abort &a) {
        if (error)
            *error = a.fehler;
        return std::nullopt;
    }
}

const QString PositionsSql = QStringLiteral(
    "select b.position, b.artikel, b.TM, b.lagerstelle, b.ustsatz, b.Anzahl, b.mengeist, b.preis, b.wert, b.Einheit, "
    "b.gebinde1, b.anzahleingabe, b.preiseingabe, b.zeilenrabattprozent1, b.Artikeltext, a.Lnummer, "
    "a.\"SummenRabattfähig1\", a.\"SummenRabattfähig2\", a.VerrechnungTM, a.ArtikelTM, a.Verrechnungeinheit, "
    "b.Lnummer, "
    "b.Text from Bewegungen b left join Artikel a on a.Lnummer = b.artikel where b.Vorgang = ? "
    "order by b.position, b.laufnummer");

DocumentError readPositions(const QSqlDatabase &db, const DocumentHead &kopf, int aktion, PositionArray &positions,
                            QList<int> *withoutArticle)
{
    DbError failure;
    // A change keeps what each position a conversion copied took off its source row; a copy or a
    // cancellation is a document of its own.
    bool herkunft = false;
    if (!failure && aktion == 3)
        failure = hasSourceColumns(db, &herkunft);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!failure) {
        QString sql = PositionsSql;
        if (herkunft)
            sql.replace(
                QStringLiteral(", b.Text from"),
                QStringLiteral(", b.Text, b.Ursprung, b.UrsprungMenge is not null, b.UrsprungVerarbeitet from"));
        failure = Db::query(q, sql, {kopf.lnummer});
    }
    if (failure)
        return fromDb(failure);
    const Currency rabatt1 = DocumentTotals::readBack(kopf.Rabattprozent1);
    const Currency rabatt2 = DocumentTotals::readBack(kopf.Rabattprozent2);
    const bool storno = aktion == 6;
    positions.beginLoad();
    while (q.next()) {
        Belegposition *p = positions.appendLoaded();
        if (!p)
            return {
                Fehlernummer::Overflow,
                QStringLiteral("Ein Beleg kann höchstens %1 Positionen enthalten.").arg(PositionArray::MaxPositions)};
        p->position = q.value(0).toInt();
        rowAmounts(q, *p);
        if (storno) {
            p->anzahl = -p->anzahl;
            p->mengeist = -p->mengeist;
            p->wert = -p->wert;
        }
        p->einheit = q.value(9).toLongLong();
        p->gebinde1 = q.value(10).toLongLong();
        p->anzahleingabe = q.value(11).toInt();
        p->preiseingabe = q.value(12).toInt();
        p->zeilenrabattprozent1 = Currency::fromSql(q.value(13));
        p->artikeltext = q.value(14).toString();
        if (q.isNull(15) && withoutArticle)
            withoutArticle->append(positions.PositionenAnzahl());
        p->summenrabattfaehig1 = q.value(16).toInt();
        p->summenrabattfaehig2 = q.value(17).toInt();
        p->verrechnungtm = q.value(18).toInt();
        p->artikeltm = q.value(19).toInt();
        p->verrechnungeinheit = q.value(20).toInt();
        // The short text the row was stored with, which its print shows: a save of the loaded
        // document writes it back rather than blanks.
        if (aktion == 3)
            p->storedRow = q.value(21).toLongLong();
        else if (aktion == 6)
            p->reversedRow = q.value(21).toLongLong();
        if (!q.isNull(22))
            p->text = q.value(22).toString();
        p->summenrabattprozent1 = p->summenrabattfaehig1 == 1 ? rabatt1 : Currency();
        p->summenrabattprozent2 = p->summenrabattfaehig2 == 1 ? rabatt2 : Currency();
        if (herkunft) {
            p->sourceRow = q.value(23).toLongLong();
            p->takenFromSource = p->sourceRow != 0 && q.value(24).toInt() == 1;
            p->sourceMarked = p->sourceRow != 0 && q.value(25).toInt() == 1;
        }
    }
    return {};
}

ConvertResult convert(const QSqlDatabase &db, const ConvertRequest &req)
{
    using Outcome = SaveResult::Outcome;
    ConvertResult r;
    if (req.sources.isEmpty()) {
        r.fehler = DocumentErrors::noSuchRecord(QStringLiteral("Beleg"));
        return r;
    }
    try {
        const QStringList kopfSpalten = tableColumns(db, QStringLiteral("Vorgänge"));
        TransactionGuard tx(db);
        check(tx.beginError());
        // Each source as the dialog read it: one another workstation converted or changed since
        // is not converted again.
        for (const LoadedRecord &l : req.loaded)
            l.ensureUnchanged(db);
        const std::optional<DocumentHead> erste = headOn(db, req.sources.first());
        if (!erste) {
            r.outcome = Outcome::RecordGone;
            return r;
        }

        // The number after the highest of the target's range (invoices count with their cash kind).
        const std::array<int, 2> kreis = numberRange(req.zielArt);
        double nummer = 1;
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            run(q,
                QStringLiteral("select nummer from \"Vorgänge\" where Art in (?, ?) and nummer is not null "
                               "order by nummer desc limit 1"),
                {kreis[0], kreis[1]});
            if (q.next())
                nummer = double(q.value(0).toString().trimmed().toLongLong() + 1);
        }

        // A new document of its kind; the rows whose source rows moved stock decide their own.
        std::optional<int> vorgabe;
        check(stockMarkPreset(db, req.zielArt, &vorgabe));

        // The new document as a save would be asked for it: the first source's head with the
        // target's kind, number, date and forms, no totals and no down payment, the sum discounts
        // kept; the rows of every source after one another. The save's rules run on it.
        SaveRequest neu;
        neu.aktion = 4;
        neu.head = *erste;
        static_cast<DocumentTotals::StoredTotals &>(neu.head) = {};
        neu.head.lnummer = 0;
        neu.head.Art = req.zielArt;
        neu.head.Aktiv = 1;
        neu.head.nummer = nummer;
        neu.head.Datum1 = req.today;
        neu.head.Anzahlung = Currency();
        neu.head.Lagerbewegung = vorgabe.value_or(0);
        neu.defaults = req.defaults;
        const bool aufzeichnen = hasColumns(db);
        PositionArray positionen;
        positionen.beginLoad();
        QList<qint64> ohneZeilen;
        // The source rows as read here: the rows routine links each new row to its own.
        SourceRows gelesen;
        {
            QSqlQuery q(db), k(db);
            q.setForwardOnly(true);
            for (const qint64 quelle : req.sources) {
                run(k, QStringLiteral("select Art, nummer, Datum1, Aktiv from \"Vorgänge\" where Lnummer = ?"),
                    {quelle});
                if (!k.next()) {
                    r.outcome = Outcome::RecordGone;
                    return r;
                }
                const QString verweis =
                    req.reference ? DocumentConversion::referenceLine(k.value(0).toInt(), k.value(1).toLongLong(),
                                                                      k.value(2).toString())
                                  : QString();
                // Marked by this conversion only where it was open before.
                const bool markiert = req.processed && k.value(3).toInt() != 0;
                k.finish();
                // A source that earlier conversions took part of holds only its rest: marked
                // processed, that rest goes on whole, so it is taken as the earlier parts were, and
                // a later delete of any of them gives back to a source that still counts.
                bool nehmen = req.subtract;
                if (!nehmen && markiert && aufzeichnen) {
                    run(k,
                        QStringLiteral("select 1 from Bewegungen s join Bewegungen r on r.Ursprung = s.Lnummer where "
                                       "s.Vorgang = ? and r.Vorgang <> ? and r.UrsprungMenge is not null limit 1"),
                        {quelle, quelle});
                    nehmen = k.next();
                    k.finish();
                }
                run(q,
                    QStringLiteral("select b.Lnummer, b.artikel, b.TM, b.lagerstelle, b.ustsatz, b.Anzahl, b.mengeist, "
                                   "b.preis, b.wert, b.anzahleingabe, b.preiseingabe, b.zeilenrabattprozent1, "
                                   "b.zeilenrabattprozent2, b.Artikeltext, b.Text, a.\"SummenRabattfähig1\", "
                                   "a.\"SummenRabattfähig2\", %1 from Bewegungen b left join Artikel a on a.Lnummer = "
                                   "b.artikel where b.Vorgang = ? and not (b.mengeist = 0 and b.Anzahl = 0 and "
                                   "b.wert = 0) order by b.position, b.laufnummer")
                        .arg(sourceRowColumns(QStringLiteral("b."), aufzeichnen)),
                    {quelle});
                bool erstePosition = true;
                while (q.next()) {
                    Belegposition *p = positionen.appendLoaded();
                    if (!p)
                        throw Abort{tooManyPositions()};
                    p->position = positionen.PositionenAnzahl();
                    p->sourceRow = q.value(0).toLongLong();
                    p->takenFromSource = nehmen;
                    p->sourceMarked = markiert;
                    rowAmounts(q, *p);
                    p->anzahleingabe = q.value(9).toInt();
                    p->preiseingabe = q.value(10).toInt();
                    p->zeilenrabattprozent1 = Currency::fromSql(q.value(11));
                    p->zeilenrabattprozent2 = Currency::fromSql(q.value(12));
                    p->artikeltext = q.value(13).toString();
                    if (!q.isNull(14))
                        p->text = q.value(14).toString();
                    p->summenrabattfaehig1 = q.value(15).toInt();
                    p->summenrabattfaehig2 = q.value(16).toInt();
                    gelesen.insert(p->sourceRow, sourceRowAt(q, 17));
                    if (erstePosition && req.reference)
                        p->artikeltext = DocumentConversion::insertReference(p->artikeltext, verweis);
                    erstePosition = false;
                }
                if (erstePosition && markiert)
                    ohneZeilen << quelle;
            }
        }
        // Rows that hold nothing (lowered to 0, or gone on whole into other documents) are not
        // copied, in the order the sources show and print their rows; sources with nothing left
        // make no document.
        if (positionen.PositionenAnzahl() == 0) {
            r.outcome = Outcome::NothingLeft;
            return r;
        }
        if (SaveResult geprueft = checkSave(db, neu, positionen); !geprueft.ok()) {
            static_cast<SaveResult &>(r) = geprueft;
            return r;
        }
        DocumentError fehler;
        const SumTables tabellen = SumTables::read(db, &fehler);
        if (fehler)
            throw Abort{fehler};

        // The head: every field of the first source but those set above.
        qint64 schluessel = 0;
        {
            QStringList ziel, quelle;
            QVariantList werte;
            for (const QString &s : kopfSpalten) {
                if (named(s, "Lnummer"))
                    continue;
                ziel << quoted(s);
                QVariant wert;
                bool gesetzt = true;
                if (named(s, "Art"))
                    wert = req.zielArt;
                else if (named(s, "nummer"))
                    wert = nummer;
                else if (named(s, "Datum1"))
                    wert = req.today;
                else if (named(s, "Lagerbewegung"))
                    wert = neu.head.Lagerbewegung;
                else if (named(s, ReversalColumn))
                    wert = QVariant();
                else
                    gesetzt = false;
                // The forms of a new document of the target kind.
                for (int i = 0; req.forms && i < 3 && !gesetzt; ++i) {
                    const QString n = QString::number(i + 1);
                    if (named(s, qPrintable(QStringLiteral("FormularName") + n))) {
                        wert = req.forms->names[i];
                        gesetzt = true;
                    } else if (named(s, qPrintable(QStringLiteral("Kopien") + n))) {
                        wert = req.forms->copies[i];
                        gesetzt = true;
                    } else if (named(s, qPrintable(QStringLiteral("Vorschau") + n))) {
                        wert = req.forms->printers[i];
                        gesetzt = true;
                    }
                }
                if (gesetzt) {
                    quelle << QStringLiteral("?");
                    werte << wert;
                } else if (named(s, "Aktiv")) {
                    quelle << QStringLiteral("1");
                } else if (named(s, "Nettosumme") || named(s, "ustsumme") || named(s, "Bruttosumme") ||
                           named(s, "Anzahlung") || named(s, "Mengensumme") || named(s, "mengensumme2")) {
                    quelle << QStringLiteral("0");
                } else {
                    quelle << quoted(s);
                }
            }
            werte << req.sources.first();
            QSqlQuery q(db);
            run(q,
                QStringLiteral("insert into \"Vorgänge\" (%1) select %2 from \"Vorgänge\" where Lnummer = ?")
                    .arg(ziel.join(u','), quelle.join(u',')),
                werte);
            if (q.numRowsAffected() != 1) {
                r.outcome = Outcome::RecordGone;
                return r;
            }
            schluessel = q.lastInsertId().toLongLong();
        }
        // A source without rows is marked as asked: nothing of it goes into the new document.
        for (const qint64 s : ohneZeilen)
            check(Db::exec(db, QStringLiteral("update \"Vorgänge\" set Aktiv = 0 where Lnummer = ?"), {s}));

        // The rows as the save writes them, each from its source row.
        writeRows(db, neu, neu.head, schluessel, positionen, Clock::now().toString(QStringLiteral("HHmmss")), tabellen,
                  {}, req.sources, 0, false, &gelesen);
        // The head shows what its rows hold from the start, whether or not the editor completes it.
        recomputeSource(db, schluessel, tabellen);
        check(tx.commit());
        r.outcome = Outcome::Saved;
        r.lnummer = schluessel;
        r.nummer = nummer;
    } catch (const Abort &a) {
        r.outcome = Outcome::Failed;
        r.fehler = a.fehler;
    } catch (const DbError &e) {
        r.outcome = Outcome::Failed;
        r.fehler = fromDb(e);
    } catch (const CurrencyError &e) {
        r.outcome = Outcome::Failed;
        r.fehler = DocumentErrors::overflowError(e);
    }
    return r;
}

QString RemovalBlockers::message() const
{
    QStringList teile;
    if (!laterDocuments.isEmpty())
        teile << QStringLiteral("Der Beleg kann nicht gelöscht werden, da aus ihm spätere Belege erstellt wurden. "
                                "Löschen Sie zuerst diese Belege:\n") +
                     laterDocuments.join(u'\n');
    if (!cancellations.isEmpty())
        teile << QStringLiteral("Der Beleg kann nicht gelöscht werden, solange die Gutschrift besteht, die ihn "
                                "storniert. Löschen Sie zuerst die Gutschrift:\n") +
                     cancellations.join(u'\n');
    if (!retake.isEmpty())
        teile << retake;
    return teile.join(QStringLiteral("\n\n"));
}

namespace {

// A credit note deleted: its invoice takes again what its cancellation gave back to the invoice's
// sources, and marks them again (`quellen`, settled after the delete). Refused, with the message
// returned and nothing written, where another document has taken from such a source since or the
// source holds less now. Only asks where `quellen` is null.
QString takeAgain(const QSqlDatabase &db, qint64 gutschrift, QHash<qint64, bool> *quellen)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select \"%1\" from \"Vorgänge\" where Lnummer = ? and \"%1\" is not null")
            .arg(QLatin1String(ReversalColumn)),
        {gutschrift});
    if (!q.next())
        return {};
    const qint64 rechnung = q.value(0).toLongLong();
    q.finish();
    // Another credit note of the same invoice keeps the sources as they are.
    run(q,
        QStringLiteral("select 1 from \"Vorgänge\" where \"%1\" = ? and Lnummer <> ?")
            .arg(QLatin1String(ReversalColumn)),
        {rechnung, gutschrift});
    if (q.next())
        return {};
    q.finish();
    const QList<OldRow> zeilen = oldRows(db, rechnung);
    QStringList spaeter, geaendert;
    const auto name = [&](qint64 vorgang) {
        QSqlQuery k(db);
        run(k, QStringLiteral("select Art, nummer, Datum1 from \"Vorgänge\" where Lnummer = ?"), {vorgang});
        return k.next() ? DocumentConversion::referenceLine(k.value(0).toInt(), k.value(1).toLongLong(),
                                                            k.value(2).toString())
                        : QString();
    };
    for (const OldRow &o : zeilen) {
        if (o.taken.sourceDocument == 0 || o.taken.sourceDocument == rechnung)
            continue;
        // What the invoice took must still be on the source row, and what it marked whole may be
        // held by no other document.
        bool knapp = false;
        if (o.taken.amounts) {
            run(q, QStringLiteral("select mengeist, Anzahl from Bewegungen where Lnummer = ?"), {o.taken.sourceRow});
            knapp = q.next() && (Currency::fromSql(q.value(0)) < (*o.taken.amounts)[0] ||
                                 Currency::fromSql(q.value(1)) < (*o.taken.amounts)[1]);
        } else {
            run(q,
                QStringLiteral("select 1 from Bewegungen r where r.Ursprung = ? and r.Vorgang <> ? and "
                               "(r.UrsprungMenge is not null or r.UrsprungVerarbeitet = 1) and %1 limit 1")
                    .arg(notCancelled(QStringLiteral("r"))),
                {o.taken.sourceRow, rechnung});
            knapp = q.next();
        }
        q.finish();
        if (!knapp)
            continue;
        run(q,
            QStringLiteral("select distinct r.Vorgang from Bewegungen r where r.Ursprung = ? and r.Vorgang <> ? and "
                           "(r.mengeist <> 0 or r.Anzahl <> 0) and %1")
                .arg(notCancelled(QStringLiteral("r"))),
            {o.taken.sourceRow, rechnung});
        bool genannt = false;
        while (q.next())
            if (const QString n = name(q.value(0).toLongLong()); !n.isEmpty()) {
                genannt = true;
                if (!spaeter.contains(n))
                    spaeter << n;
            }
        if (const QString n = name(o.taken.sourceDocument); !genannt && !geaendert.contains(n))
            geaendert << n;
    }
    if (!spaeter.isEmpty())
        return QStringLiteral("Die Gutschrift kann nicht gelöscht werden, da aus den Belegen der stornierten Rechnung "
                              "seither spätere Belege erstellt wurden. Löschen Sie zuerst diese Belege:\n") +
               spaeter.join(u'\n');
    if (!geaendert.isEmpty())
        return QStringLiteral("Die Gutschrift kann nicht gelöscht werden, da diese Belege, aus denen die stornierte "
                              "Rechnung übernommen hat, seither weniger enthalten:\n") +
               geaendert.join(u'\n');
    if (!quellen)
        return {};
    for (OldRow o : zeilen) {
        if (o.taken.sourceDocument == 0 || o.taken.sourceDocument == rechnung)
            continue;
        if (o.taken.amounts)
            for (Currency &c : *o.taken.amounts)
                c = -c;
        giveBack(db, o.taken);
        (*quellen)[o.taken.sourceDocument] |= o.taken.marked;
    }
    return {};
}

} // namespace

DbError removalBlockers(const QSqlDatabase &db, qint64 lnummer, RemovalBlockers *blockers)
{
    *blockers = {};
    bool spalten = false;
    if (const DbError e = hasSourceColumns(db, &spalten))
        return e;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (spalten) {
        // Through the index of the copied rows: a row of another document that came from this one.
        if (const DbError e = Db::query(q,
                                        QStringLiteral("select distinct v.Art, v.nummer, v.Datum1 from Bewegungen s "
                                                       "join Bewegungen r on r.Ursprung = s.Lnummer join \"Vorgänge\" "
                                                       "v on v.Lnummer = r.Vorgang where s.Vorgang = ? and r.Vorgang "
                                                       "<> ? and %1 order by v.nummer")
                                            .arg(notCancelled(QStringLiteral("r"))),
                                        {lnummer, lnummer}))
            return e;
        while (q.next())
            if (const QString n = DocumentConversion::referenceLine(q.value(0).toInt(), q.value(1).toLongLong(),
                                                                    q.value(2).toString());
                !blockers->laterDocuments.contains(n))
                blockers->laterDocuments << n;
    }
    bool storno = false;
    if (const DbError e = hasReversalColumn(db, &storno); e || !storno)
        return e;
    if (spalten) {
        try {
            blockers->retake = takeAgain(db, lnummer, nullptr);
        } catch (const Abort &a) {
            return DbError::make(DbError::Kind::Other, a.fehler.nummer, a.fehler.text);
        }
    }
    if (const DbError e = Db::query(q,
                                    QStringLiteral("select nummer, Datum1 from \"Vorgänge\" where \"%1\" = ? and "
                                                   "Lnummer <> ? order by nummer")
                                        .arg(QLatin1String(ReversalColumn)),
                                    {lnummer, lnummer}))
        return e;
    while (q.next())
        blockers->cancellations << QStringLiteral("Gutschrift %1 vom %2")
                                       .arg(q.value(0).toLongLong())
                                       .arg(QDate::fromString(q.value(1).toString(), QStringLiteral("yyyyMMdd"))
                                                .toString(QStringLiteral("dd.MM.yyyy")));
    return {};
}

DbError remove(const QSqlDatabase &db, qint64 lnummer)
{
    TransactionGuard tx(db);
    if (tx.beginError())
        return tx.beginError();
    // A chain is taken apart from its end, and a cancelled document goes after its cancellation.
    RemovalBlockers sperren;
    if (const DbError e = removalBlockers(db, lnummer, &sperren))
        return e;
    if (!sperren.isEmpty())
        return DbError::make(DbError::Kind::Constraint, 19, sperren.message());
    try {
        // What the rows took goes back to their source rows, with its movement.
        QHash<qint64, bool> quellen;
        QSet<qint64> zurueck;
        if (hasColumns(db)) {
            const QString nein = takeAgain(db, lnummer, &quellen);
            if (!nein.isEmpty())
                return DbError::make(DbError::Kind::Constraint, 19, nein);
        }
        if (hasColumns(db))
            for (const OldRow &o : oldRows(db, lnummer)) {
                if (giveBack(db, o.taken))
                    zurueck.insert(o.taken.sourceDocument);
                if (o.taken.sourceDocument != 0 && o.taken.sourceDocument != lnummer)
                    quellen[o.taken.sourceDocument] |= o.taken.marked;
            }
        // A refused delete keeps its own error (a relation that still holds rows).
        for (const QString &sql : {QStringLiteral("DELETE FROM Bewegungen WHERE Vorgang = ?"),
                                   QStringLiteral("DELETE FROM \"Vorgänge\" WHERE lnummer = ?")})
            if (const DbError e = Db::exec(db, sql, {lnummer}))
                return e;
        if (!quellen.isEmpty()) {
            DocumentError fehler;
            const SumTables tabellen = SumTables::read(db, &fehler);
            if (fehler)
                return DbError::make(DbError::Kind::Other, fehler.nummer, fehler.text);
            for (auto it = quellen.cbegin(); it != quellen.cend(); ++it)
                settleSource(db, it.key(), it.value(), tabellen, zurueck.contains(it.key()));
        }
    } catch (const Abort &a) {
        return DbError::make(DbError::Kind::Other, a.fehler.nummer, a.fehler.text);
    } catch (const CurrencyError &e) {
        const DocumentError f = DocumentErrors::overflowError(e);
        return DbError::make(DbError::Kind::Other, f.nummer, f.text);
    }
    return tx.commit();
}

DbError takenFrom(const QSqlDatabase &db, qint64 lnummer, QList<DocumentHead> *sources)
{
    sources->clear();
    bool spalten = false;
    if (const DbError e = hasSourceColumns(db, &spalten); e || !spalten)
        return e;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q,
                                    QStringLiteral("select distinct v.Art, v.nummer, v.Datum1 from Bewegungen b "
                                                   "join Bewegungen s on s.Lnummer = b.Ursprung join \"Vorgänge\" v "
                                                   "on v.Lnummer = s.Vorgang where b.Vorgang = ? and (b.UrsprungMenge "
                                                   "is not null or b.UrsprungVerarbeitet = 1) and v.Lnummer <> ? "
                                                   "order by v.nummer"),
                                    {lnummer, lnummer}))
        return e;
    while (q.next()) {
        DocumentHead k;
        k.Art = q.value(0).toInt();
        k.nummer = q.value(1).toDouble();
        k.Datum1 = q.value(2).toString();
        *sources << k;
    }
    return {};
}

DbError hasSourceColumns(const QSqlDatabase &db, bool *has)
{
    return tableHasColumns(db, QStringLiteral("Bewegungen"),
                           {SourceRowColumn, SourceQuantityColumn, SourceCountColumn, SourceValueColumn,
                            SourceDateColumn, SourceTimeColumn, SourceMarkColumn},
                           has);
}

} // namespace DocumentStore
