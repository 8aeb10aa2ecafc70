/*
 * Loads documents from the database: a head, its positions, and lookups on addresses, stock
 * movement and optional columns. Lists of column descriptors, each a name with a getter and a
 * setter, drive both the head's select and the copying of its values, so the order of a list is
 * the order of the result. `headOn` and the helpers that go through `check` or `run` report
 * failure by throwing `Abort`, while the functions that return a `DbError` or `DocumentError` hand
 * it back; `readHead` turns the one into the other. Optional columns are probed first, and the SQL
 * names them only where the table has them.
 */
#include "documentstore.h"

#include "datacontrol.h"
#include "documentstoreparts.h"
#include "documenttexts.h"
#include "positionarray.h"
#include "sqlidentifier.h"

#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/numberederror.h"

#include <QSqlError>
#include <QSqlQuery>

// The document store's reading: a head and its positions as the editor loads them, the head's
// columns, an address's lines, and what the plant keeps beyond its original structure.

namespace {

using DocumentStore::Parts::HeadColumn;

// `column` and `columns` pick among these overloads by the type of the head's member. A member
// whose type fits none of them needs a `toSql` and a `fromSql` here before it can be listed.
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

// A NULL arrives as 0 in the numeric members and as a null string in the texts, as QVariant
// converts it, so a loaded head no longer tells a stored NULL from a stored 0.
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

// `C` is DocumentHead or its base, the stored totals.
template <typename T, typename C> HeadColumn column(const char *name, T C::*m)
{
    // The names hold umlauts ("Kundenkürzel", "Zapfsäule"), so they must be decoded as UTF-8. The
    // lambdas capture the member pointer by value, which lets the descriptors live on in the
    // static lists.
    return {QString::fromUtf8(name), [m](const DocumentHead &h) { return toSql(h.*m); },
            [m](DocumentHead &h, const QVariant &v) { fromSql(v, h.*m); }};
}

// Expands an array member into numbered columns that count from 1 while the array counts from 0:
// the stem "UstWert" gives "UstWert1" for element 0, "UstWert2" for element 1, and so on up to N.
template <typename T, size_t N, typename C> QList<HeadColumn> columns(const char *stem, std::array<T, N> C::*m)
{
    QList<HeadColumn> out;
    for (size_t i = 0; i < N; ++i)
        out.append({QString::fromUtf8(stem) + QString::number(i + 1),
                    [m, i](const DocumentHead &h) { return toSql((h.*m)[i]); },
                    [m, i](DocumentHead &h, const QVariant &v) { fromSql(v, (h.*m)[i]); }});
    return out;
}

// Whether `table` has each of `names`: a plant the opening could not extend lacks the newer ones.
DbError tableHasColumns(const QSqlDatabase &db, const QString &table, const QList<const char *> &names, bool *has)
{
    *has = false;
    // The table's name fills the first placeholder and the column names the rest: for seven names
    // eight values are bound, in this order.
    QVariantList values{table};
    for (const char *n : names)
        values << QLatin1String(n);
    // Asked by every save: the statement is kept; the engine prepares it anew when the structure
    // changed, so the answer is that of the table as it now stands.
    const QString marks = QStringList(names.size(), QStringLiteral("?")).join(u',');
    return Db::queryKept(db, QStringLiteral("select count(*) from pragma_table_info(?) where name in (%1)").arg(marks),
                         values, [&](QSqlQuery &q) { *has = q.next() && q.value(0).toLongLong() == names.size(); });
}

} // namespace

namespace DocumentStore::Parts {

// The stored totals. `recomputeSource` writes exactly these columns from a fresh head of which it
// fills only the `StoredTotals` base, so a member listed here must belong to that base; another
// one would be overwritten with its default whenever a source is settled.
const QList<HeadColumn> &totalColumns()
{
    static const QList<HeadColumn> c = [] {
        QList<HeadColumn> c{
            column("Nettosumme", &DocumentHead::Nettosumme), column("ustsumme", &DocumentHead::ustsumme),
            column("Bruttosumme", &DocumentHead::Bruttosumme), column("Mengensumme", &DocumentHead::Mengensumme),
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

// Leaves out the key and the columns on creation and change (the "Anlage" and "Aenderung" ones),
// which `readColumns` adds. Code that writes through this list therefore does not touch them.
const QList<HeadColumn> &writtenColumns()
{
    static const QList<HeadColumn> c = [] {
        QList<HeadColumn> c{column("status", &DocumentHead::status),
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
        // Taken from the one list of totals, so a total added there is loaded with the head as
        // well.
        c << totalColumns();
        return c;
    }();
    return c;
}

// The order here is the order of the select in `headOn`, which hands result column i to descriptor
// i. Both use this same list, so an entry can be added or moved without touching the query.
const QList<HeadColumn> &readColumns()
{
    static const QList<HeadColumn> c = [] {
        QList<HeadColumn> c{column("Lnummer", &DocumentHead::lnummer)};
        c << writtenColumns();
        c << column("LNrAnlage", &DocumentHead::LNrAnlage) << column("DatumAnlage", &DocumentHead::DatumAnlage)
          << column("UhrzeitAnlage", &DocumentHead::UhrzeitAnlage)
          << column("LNrAenderung", &DocumentHead::LNrAenderung)
          << column("DatumAenderung", &DocumentHead::DatumAenderung)
          << column("UhrzeitAenderung", &DocumentHead::UhrzeitAenderung);
        return c;
    }();
    return c;
}

// With the separator ", " and the suffix " = ?", the columns Nettosumme and ustsumme give
// `"Nettosumme" = ?, "ustsumme" = ?`, the set list of an update; without a suffix it is a select
// list. Names go between the quotes unescaped, so none may contain a double quote.
QString quotedList(const QList<HeadColumn> &cols, const QString &separator, const QString &suffix)
{
    QStringList names;
    for (const HeadColumn &c : cols)
        names << u'"' + c.name + u'"' + suffix;
    return names.join(separator);
}

DbError hasHeadColumn(const QSqlDatabase &db, const char *name, bool *has)
{
    return tableHasColumns(db, QStringLiteral("Vorgänge"), {name}, has);
}

// The throwing form of `hasSourceColumns`: a failed query leaves by `Abort`, so callers need a
// handler for it. True means that all seven columns of the conversion record exist.
bool keepsRecord(const QSqlDatabase &db)
{
    bool has = false;
    check(DocumentStore::hasSourceColumns(db, &has));
    return has;
}

bool isCancellation(const QSqlDatabase &db, qint64 lnummer)
{
    bool spalte = false;
    // The column must be known to exist before the query below names it: SQLite can read an
    // unknown double-quoted name as a text, and that text would count as "not null" for any
    // document.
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

std::optional<DocumentHead> headOn(const QSqlDatabase &db, qint64 lnummer)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("select %1 from \"Vorgänge\" where Lnummer = ?").arg(quotedList(readColumns(), ", ")),
        {lnummer});
    // A key without a row is no error here; a query that fails leaves by `Abort` instead.
    if (!q.next())
        return std::nullopt;
    DocumentHead kopf;
    const QList<HeadColumn> &cols = readColumns();
    for (int i = 0; i < cols.size(); ++i)
        cols[i].set(kopf, q.value(i));
    return kopf;
}

// Reads the result columns 1 to 8 by place, so a query handed in must list artikel, TM,
// lagerstelle, ustsatz, Anzahl, mengeist, preis and wert there, as `PositionsSql` does. Column 0
// is left to the caller.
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
    return {Fehlernummer::Overflow, DocumentTexts::positionLimit(PositionArray::MaxPositions)};
}

} // namespace DocumentStore::Parts

namespace DocumentStore {

using namespace Parts;

DbError hasReversalColumn(const QSqlDatabase &db, bool *has)
{
    return hasHeadColumn(db, ReversalColumn, has);
}

// Without an error, an empty `nummer` means that no document reverses this one, or that the table
// has no column to say so.
DbError reversalOf(const QSqlDatabase &db, qint64 lnummer, std::optional<double> *nummer)
{
    nummer->reset();
    bool spalte = false;
    // Where the column is missing, `e` holds no error, so this returns success with `nummer` still
    // empty.
    if (const DbError e = hasReversalColumn(db, &spalte); e || !spalte)
        return e;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // If several documents reverse the same one, the one with the lowest key is reported.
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
                             // An unknown address leaves `out` empty and the call still succeeds,
                             // so the caller has to test `out` as well as the error.
                             if (!q.next())
                                 return;
                             const auto t = [&](int i) { return q.value(i).toString(); };
                             AddressLines a;
                             // The blank between two parts is set even where one of them is empty:
                             // the Anrede "Firma" without a Titel gives "Firma " with a blank at
                             // its end. The last line is the country's name from Staaten, not its
                             // key.
                             a.lines = {t(0) + u' ' + t(1), t(2) + u' ' + t(3), t(4), t(5), t(6) + u' ' + t(7), t(10)};
                             // The lines made of a single column can be null; they become empty
                             // texts, because Qt binds a null QString as SQL NULL.
                             for (QString &zeile : a.lines)
                                 if (zeile.isNull())
                                     zeile = QStringLiteral("");
                             // Thanks to the left join, an address whose country key has no row
                             // still comes back: with Staat 7 and no such row in Staaten, column 8
                             // holds 7 and column 9 is null, so 7 is reported. An address without
                             // a Staat reports nothing.
                             if (!q.isNull(8) && q.isNull(9))
                                 a.missingCountry = q.value(8).toLongLong();
                             *out = a;
                         });
}

DbError rowsMoveStock(const QSqlDatabase &db, const QList<qint64> &vorgaenge, bool *moves)
{
    *moves = false;
    // One prepared statement serves the whole list, and the first document with a moving row ends
    // the search. An empty list gives false.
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

// An empty result has two meanings: without an error the document does not exist, with one the
// reading failed. `error` is written on failure only, so the caller must pass it in cleared, and
// passing null gives up the distinction.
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

// `readPositions` reads this by place, so a column inserted in the middle shifts all later
// indexes. b.Text stays last because the conversion record is spliced in right behind it. The left
// join keeps positions whose article is gone, and laufnummer settles the order of rows with equal
// position.
const QString PositionsSql = QStringLiteral(
    "select b.position, b.artikel, b.TM, b.lagerstelle, b.ustsatz, b.Anzahl, b.mengeist, b.preis, b.wert, b.Einheit, "
    "b.gebinde1, b.anzahleingabe, b.preiseingabe, b.zeilenrabattprozent1, b.Artikeltext, a.Lnummer, "
    "a.\"SummenRabattfähig1\", a.\"SummenRabattfähig2\", a.VerrechnungTM, a.ArtikelTM, a.Verrechnungeinheit, "
    "b.Lnummer, "
    "b.Text from Bewegungen b left join Artikel a on a.Lnummer = b.artikel where b.Vorgang = ? "
    "order by b.position, b.laufnummer");

// `aktion` 3 loads rows to be saved in place, with their keys and source links; 6 loads them
// negated and notes which row each reverses; other values load plain rows with neither.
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
        // The search text must match the end of the select list in `PositionsSql` exactly.
        // Otherwise nothing is replaced, and the columns 23 to 25 read below do not exist.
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
        // No further position could be added. Those loaded so far stay in `positions`, so on an
        // error the caller must not take the array for the whole document.
        if (!p)
            return tooManyPositions();
        p->position = q.value(0).toInt();
        rowAmounts(q, *p);
        // Quantities and value change sign, the price does not: 3 at 10.00 worth 30.00 becomes -3
        // at 10.00 worth -30.00, so quantity times price still gives the value.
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
        // Column 15 is the article's own key, null when the join found no article. The count just
        // after the append is this position's index, as the array counts from 1. The article
        // columns 16 to 20 then read as 0.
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
        // The head's percentage goes only to rows whose article takes it: at 5 percent a row
        // flagged 1 gets 5, while one flagged 0, or without an article, gets 0.
        p->summenrabattprozent1 = p->summenrabattfaehig1 == 1 ? rabatt1 : Currency();
        p->summenrabattprozent2 = p->summenrabattfaehig2 == 1 ? rabatt2 : Currency();
        if (herkunft) {
            // A row with no source reads as 0, which also keeps both flags below false.
            // `takenFromSource` asks whether a quantity was recorded, not how much: a recorded 0
            // counts as taken.
            p->sourceRow = q.value(23).toLongLong();
            p->takenFromSource = p->sourceRow != 0 && q.value(24).toInt() == 1;
            p->sourceMarked = p->sourceRow != 0 && q.value(25).toInt() == 1;
        }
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
