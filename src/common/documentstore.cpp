#include "documentstore.h"

#include "aenderungstempeln.h"
#include "belegumwandlung.h"
#include "betrieb.h"
#include "datacontrol.h"
#include "positionarray.h"
#include "sqlidentifier.h"
#include "storesave.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlError>
#include <QSqlQuery>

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

QString stored(const QString &date)
{
    return date.isEmpty() ? QStringLiteral("0") : date;
}

// Kundenkürzel and the name line: surname, first name and title joined by single blanks, cut
// to 60 characters.
void copyAddress(const QSqlDatabase &db, DocumentHead &kopf)
{
    QSqlQuery q(db);
    run(q, QStringLiteral("select \"kürzel\", Name, Vorname, Titel from Kunden where Lnummer = ?"), {kopf.Kunde});
    if (!q.next())
        throw Abort{DocumentErrors::keinDatensatz(QStringLiteral("Adresse %1").arg(kopf.Kunde))};
    kopf.Kundenkuerzel = q.value(0).toString().trimmed();
    QStringList teile;
    for (int i = 1; i <= 3; ++i)
        if (const QString t = q.value(i).toString().trimmed(); !t.isEmpty())
            teile << t;
    kopf.Kundenname = teile.join(u' ').left(60).trimmed();
}

bool numberTaken(const QSqlDatabase &db, const DocumentHead &kopf)
{
    const std::array<int, 2> kreis = DocumentStore::numberRange(kopf.Art);
    QSqlQuery q(db);
    run(q, QStringLiteral("select 1 from \"Vorgänge\" where Art in (?, ?) and nummer = ? and Lnummer <> ? limit 1"),
        {kreis[0], kreis[1], kopf.nummer, kopf.lnummer});
    return q.next();
}

qint64 writeHead(const QSqlDatabase &db, const DocumentStore::SaveRequest &req, const DocumentHead &kopf)
{
    // An empty advertising field leaves the stored text as it is; blanks store an empty text.
    const bool werbetext = !req.kopf.werbetext.isEmpty();
    QList<Column> cols;
    QVariantList values;
    for (const Column &c : written()) {
        if (c.name == u"werbetext" && !werbetext)
            continue;
        cols << c;
        values << c.get(kopf);
    }
    QSqlQuery q(db);
    if (req.aktion == 3) {
        AenderungStempeln(QStringLiteral("Vorgänge"), kopf.lnummer, 3);
        values << kopf.lnummer;
        run(q, QStringLiteral("update \"Vorgänge\" set %1 where Lnummer = ?").arg(quotedList(cols, ", ", " = ?")),
            values);
        return q.numRowsAffected() == 1 ? kopf.lnummer : 0;
    }
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    run(q, QStringLiteral("insert into \"Vorgänge\" (%1) values (%2)").arg(quotedList(cols, ", "), marks.join(", ")),
        values);
    const qint64 key = q.lastInsertId().toLongLong();
    // Creation and change stamps for new and copied rows; a cancellation gets none.
    AenderungStempeln(QStringLiteral("Vorgänge"), key, req.aktion);
    return key;
}

// The containers and the unit come from the article as it is now; an article without a row
// leaves nothing to write.
const QString RowInsert = QStringLiteral(
    "insert into Bewegungen (Vorgang, Richtung, laufnummer, Datum, Zeit, position, Belegeart, Art, artikel, "
    "charge, Anreise, Abreise, Anzahl, gebinde1, gebinde2, gebinde3, \"Zählerstand\", mengesoll, mengeist, preis, "
    "wert, anzahleingabe, preiseingabe, ustsatz, zeilenrabattprozent1, zeilenrabattprozent2, summenrabattprozent1, "
    "summenrabattprozent2, \"summenrabattfähig1\", \"summenrabattfähig2\", erledigt, Text, kostenstelle, Einheit, "
    "lagerstelle, effektivpreis, effektivwert, TM, Lagerbewegung, Artikeltext) "
    "select ?, ?, ?, ?, ?, ?, ?, 1, a.Lnummer, '', '', '', ?, a.gebinde1, a.gebinde2, a.gebinde3, 0, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, a.Einheit, ?, ?, ?, ?, ?, ? from Artikel a where a.Lnummer = ?");

// Takes a position's quantity off the first row of its article in the source document (lowest
// running number), never below 0; the value follows the count or the quantity, as that row was
// entered.
void reduceSource(const QSqlDatabase &db, qint64 quelle, const Belegposition &p)
{
    QSqlQuery q(db);
    run(q,
        QStringLiteral("select Lnummer, mengeist, Anzahl, wert, anzahleingabe from Bewegungen "
                       "where Vorgang = ? and artikel = ? order by laufnummer limit 1"),
        {quelle, p.artikel});
    if (!q.next())
        return;
    const qint64 zeile = q.value(0).toLongLong();
    const Currency menge = Currency::fromSql(q.value(1));
    const Currency anzahl = Currency::fromSql(q.value(2));
    const Currency wert = Currency::fromSql(q.value(3));
    const bool mengeEingegeben = !q.value(4).isNull() && q.value(4).toInt() == 0;
    const Currency m = std::max(menge - p.mengeist, Currency());
    const Currency a = std::max(anzahl - p.anzahl, Currency());
    Currency w;
    if (mengeEingegeben)
        w = menge == Currency() ? Currency() : Currency::mulDiv(wert, m, menge);
    else
        w = anzahl == Currency() ? Currency() : Currency::mulDiv(wert, a, anzahl);
    w = std::max(w, Currency());
    q.finish();
    run(q, QStringLiteral("update Bewegungen set wert = ?, mengesoll = ?, mengeist = ?, Anzahl = ? where Lnummer = ?"),
        {w.toSql(), m.toSql(), m.toSql(), a.toSql(), zeile});
}

// The document's totals from its rows as they now stand; nothing without the head or a row.
std::optional<DocumentTotals::StoredTotals> reckonTotals(const QSqlDatabase &db, qint64 vorgang, const SumTables &tabellen)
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
        DocumentTotals::recompute(rows, tabellen, netto, anzahlung, g().StdLNrSteuersaetze, &fehler);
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

void writeRows(const QSqlDatabase &db, const DocumentHead &kopf, qint64 key, const PositionArray &positions,
               const QString &zeit, bool textOhneFuellung = false)
{
    const Globals &gl = g();
    const qint64 quelle = gl.KonvertierungUrsprung;
    const bool abziehen = quelle != 0 && gl.KonvertierungAbziehen != 0;
    // The head's discount percentages as the fields give them back, on the rows whose article
    // takes them; 0 on the others.
    const QVariant rabatt1 = DocumentTotals::readBack(kopf.Rabattprozent1).toSql();
    const QVariant rabatt2 = DocumentTotals::readBack(kopf.Rabattprozent2).toSql();
    const QVariant keinRabatt = Currency().toSql();
    QSqlQuery q(db);
    if (!q.prepare(RowInsert))
        check(DbError::fromQt(q.lastError()));
    for (int i = 1; i <= positions.PositionenAnzahl(); ++i) {
        const Belegposition &p = positions[i];
        const QVariantList values{key,
                                  DocumentStore::richtung(kopf.Art),
                                  i,
                                  kopf.Datum1,
                                  zeit,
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
                                  positionText(p.text.stored(), textOhneFuellung),
                                  gl.StdLNrKostenstellen,
                                  p.lagerstelle,
                                  p.preis.toSql(),
                                  p.wert.toSql(),
                                  p.tm.toSql(),
                                  kopf.Lagerbewegung,
                                  p.artikeltext.isNull() ? QStringLiteral("") : p.artikeltext,
                                  p.artikel};
        if (abziehen)
            reduceSource(db, quelle, p);
        for (int v = 0; v < values.size(); ++v)
            q.bindValue(v, values[v]);
        check(Db::exec(q));
        if (q.numRowsAffected() != 1)
            throw Abort{DocumentErrors::keinDatensatz(QStringLiteral("Artikel %1").arg(p.artikel))};
    }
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
    *mark = (rechnung || ((art == 4 || art == 14) && lieferschein)) ? 1 : 0;
    return {};
}

DbError hasReversalColumn(const QSqlDatabase &db, bool *has)
{
    *has = false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e = Db::query(q, QStringLiteral("select 1 from pragma_table_info('Vorgänge') where name = ?"),
                                    {QLatin1String(ReversalColumn)}))
        return e;
    *has = q.next();
    return {};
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
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (DbError e = Db::query(q,
                              QStringLiteral("select k.Anrede, k.Titel, k.Name, k.Vorname, k.Namezusatz, k.\"Straße\", "
                                             "k.Plz, k.Ort, k.Staat, s.Lnummer, s.bezeichnung from Kunden k left join "
                                             "Staaten s on s.Lnummer = k.Staat where k.Lnummer = ?"),
                              {kunde}))
        return e;
    if (!q.next())
        return {};
    const auto t = [&](int i) { return q.value(i).toString(); };
    AddressLines a;
    a.lines = {t(0) + u' ' + t(1), t(2) + u' ' + t(3), t(4), t(5), t(6) + u' ' + t(7), t(10)};
    for (QString &zeile : a.lines)
        if (zeile.isNull())
            zeile = QStringLiteral("");
    if (!q.isNull(8) && q.isNull(9))
        a.missingCountry = q.value(8).toLongLong();
    *out = a;
    return {};
}

DbError rowsMoveStock(const QSqlDatabase &db, const QList<qint64> &vorgaenge, bool *moves)
{
    *moves = false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select 1 from Bewegungen where Vorgang = ? and Lagerbewegung = 1 limit 1")))
        return DbError::fromQt(q.lastError());
    for (const qint64 v : vorgaenge) {
        q.bindValue(0, v);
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
DocumentError mitTabellen(const QSqlDatabase &db, const std::function<void(const SumTables &)> &step)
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
    return mitTabellen(db, [&](const SumTables &t) { *sums = reckonTotals(db, lnummer, t); });
}

DocumentError recomputeTotals(const QSqlDatabase &db, qint64 lnummer)
{
    return mitTabellen(db, [&](const SumTables &t) { recomputeSource(db, lnummer, t); });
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
    kopf.Art = req.kopf.Art;
    kopf.nummer = req.kopf.nummer;
    kopf.lnummer = req.aktion == 3 ? req.kopf.lnummer : 0;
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

SaveResult save(const SaveRequest &req, const PositionArray &positions)
{
    using Outcome = SaveResult::Outcome;
    SaveResult r;
    DbError failure;
    const QSqlDatabase db = PlantDb::plantDatabase(&failure);
    if (failure) {
        r.fehler = fromDb(failure);
        return r;
    }
    const Globals &gl = g();
    const QDateTime jetzt = Clock::now();
    DocumentHead kopf = req.kopf;
    kopf.status = 0;
    kopf.weitergeleitet = 0;
    // A document without a delivery date of its own is delivered on its date, and prints,
    // lists and filters so.
    if (kopf.Datum2.isEmpty() || kopf.Datum2 == u"0")
        kopf.Datum2 = kopf.Datum1;
    kopf.lagerstelle = gl.StdLNrLagerstellen;
    kopf.Formular = {gl.StdLNrFormulare, gl.StdLNrFormulare, gl.StdLNrFormulare};
    kopf.Wartungsarbeit = gl.StdLNrWartungsarbeit;
    kopf.Fahrzeug = gl.StdLNrFahrzeuge;
    kopf.Bh = Currency();
    kopf.Zapfsaeule = gl.StdLNrZapfsaeulen;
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
                                                        {kopf.netto != 0, {}, {}, gl.StdLNrSteuersaetze, {}});
        if (sums.fehler)
            throw Abort{sums.fehler};
        copyAddress(db, kopf);
        const qint64 key = writeHead(db, req, kopf);
        if (key == 0) {
            r.outcome = Outcome::RecordGone;
            return r;
        }
        if (req.aktion == 3)
            check(Db::exec(db, QStringLiteral("delete from Bewegungen where Vorgang = ?"), {key}));
        writeRows(db, kopf, key, positions, kopf.Zeit, req.textsTrimmed);
        if (req.aktion == 6 && req.reverses != 0) {
            bool spalte = false;
            check(hasReversalColumn(db, &spalte));
            if (spalte)
                check(Db::exec(db,
                               QStringLiteral("update \"Vorgänge\" set \"%1\" = ? where Lnummer = ?")
                                   .arg(QLatin1String(ReversalColumn)),
                               {req.reverses, key}));
        }
        if (gl.KonvertierungUrsprung != 0) {
            recomputeSource(db, gl.KonvertierungUrsprung, tabellen);
            // What was not taken off the source stays open, even where the conversion marked it
            // processed: no quantity leaves the open documents without going into another one.
            if (gl.KonvertierungAbziehen != 0)
                check(Db::exec(db,
                               QStringLiteral("update \"Vorgänge\" set Aktiv = 1 where Lnummer = ? and Aktiv = 0 and "
                                              "exists (select 1 from Bewegungen where Vorgang = ? and "
                                              "(mengeist <> 0 or Anzahl <> 0))"),
                               {gl.KonvertierungUrsprung, gl.KonvertierungUrsprung}));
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
    g().KonvertierungUrsprung = 0;
    g().KonvertierungAbziehen = 0;
    return r;
}

NextNumber nextNumber(int art, DocumentError *error)
{
    const std::array<int, 2> kreis = numberRange(art);
    DbError failure;
    const QSqlDatabase db = PlantDb::plantDatabase(&failure);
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

std::optional<DocumentHead> readHead(qint64 lnummer, DocumentError *error)
{
    DbError failure;
    const QSqlDatabase db = PlantDb::plantDatabase(&failure);
    if (failure) {
        if (error)
            *error = fromDb(failure);
        return std::nullopt;
    }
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
    "a.\"SummenRabattfähig1\", a.\"SummenRabattfähig2\", a.VerrechnungTM, a.ArtikelTM, a.Verrechnungeinheit, b.Text "
    "from Bewegungen b left join Artikel a on a.Lnummer = b.artikel where b.Vorgang = ? "
    "order by b.position, b.laufnummer");

DocumentError readPositions(const DocumentHead &kopf, int aktion, PositionArray &positions, QList<int> *withoutArticle)
{
    DbError failure;
    const QSqlDatabase db = PlantDb::plantDatabase(&failure);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!failure)
        failure = Db::query(q, PositionsSql, {kopf.lnummer});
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
        p->artikel = q.value(1).toLongLong();
        p->tm = Currency::fromSql(q.value(2));
        p->lagerstelle = q.value(3).toLongLong();
        p->ustsatz = q.value(4).toLongLong();
        p->anzahl = Currency::fromSql(q.value(5));
        p->mengeist = Currency::fromSql(q.value(6));
        p->preis = Currency::fromSql(q.value(7));
        p->wert = Currency::fromSql(q.value(8));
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
        if (!q.isNull(21))
            p->text = q.value(21).toString();
        p->summenrabattprozent1 = p->summenrabattfaehig1 == 1 ? rabatt1 : Currency();
        p->summenrabattprozent2 = p->summenrabattfaehig2 == 1 ? rabatt2 : Currency();
    }
    return {};
}

ConvertResult convert(const QSqlDatabase &db, const ConvertRequest &req)
{
    using Outcome = SaveResult::Outcome;
    ConvertResult r;
    if (req.sources.isEmpty()) {
        r.fehler = DocumentErrors::keinDatensatz(QStringLiteral("Beleg"));
        return r;
    }
    try {
        const QStringList kopfSpalten = tableColumns(db, QStringLiteral("Vorgänge"));
        const QStringList zeilenSpalten = tableColumns(db, QStringLiteral("Bewegungen"));
        TransactionGuard tx(db);
        check(tx.beginError());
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

        // Goods the sources already moved move with the new document only when its save takes them
        // off the source; until then it moves nothing. Otherwise it starts as a new one of its kind.
        int lagerbewegung = 0;
        {
            bool bewegt = false;
            check(rowsMoveStock(db, req.sources, &bewegt));
            std::optional<int> vorgabe;
            if (!bewegt)
                check(stockMarkPreset(db, req.zielArt, &vorgabe));
            lagerbewegung = vorgabe.value_or(0);
        }

        // The new document as a save would be asked for it: the first source's head with the
        // target's kind, number and date, no totals and no down payment, the sum discounts kept;
        // the rows of every source after one another. The save's rules run on it.
        SaveRequest neu;
        neu.aktion = 4;
        neu.kopf = *erste;
        static_cast<DocumentTotals::StoredTotals &>(neu.kopf) = {};
        neu.kopf.lnummer = 0;
        neu.kopf.Art = req.zielArt;
        neu.kopf.Aktiv = 1;
        neu.kopf.nummer = nummer;
        neu.kopf.Datum1 = req.today;
        neu.kopf.Anzahlung = Currency();
        neu.kopf.Lagerbewegung = lagerbewegung;
        const Currency rabatt1 = DocumentTotals::readBack(neu.kopf.Rabattprozent1);
        const Currency rabatt2 = DocumentTotals::readBack(neu.kopf.Rabattprozent2);
        PositionArray positionen;
        positionen.beginLoad();
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // The rules read the positions' articles; the rows themselves are copied whole below.
            for (const qint64 quelle : req.sources) {
                run(q, QStringLiteral("select artikel from Bewegungen where Vorgang = ? order by Lnummer"), {quelle});
                while (q.next()) {
                    Belegposition *p = positionen.appendLoaded();
                    if (!p)
                        throw Abort{tooManyPositions()};
                    p->position = positionen.PositionenAnzahl();
                    p->artikel = q.value(0).toLongLong();
                }
            }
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
                if (named(s, "Art") || named(s, "nummer") || named(s, "Datum1") || named(s, "Lagerbewegung")) {
                    quelle << QStringLiteral("?");
                    werte << (named(s, "Art")      ? QVariant(req.zielArt)
                              : named(s, "nummer") ? QVariant(nummer)
                              : named(s, "Datum1") ? QVariant(req.today)
                                                   : QVariant(lagerbewegung));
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

        // The rows of one source in stored order, numbered on from those already written, with the
        // head's stock mark and its sum discounts where their article takes them.
        QStringList ziel, quelle;
        QVariantList zeilenWerte;
        int positionStelle = -1;
        for (const QString &s : zeilenSpalten) {
            if (named(s, "Lnummer"))
                continue;
            ziel << quoted(s);
            if (named(s, "Vorgang") || named(s, "Datum") || named(s, "Lagerbewegung")) {
                quelle << QStringLiteral("?");
                zeilenWerte << (named(s, "Vorgang") ? QVariant(schluessel)
                                : named(s, "Datum") ? QVariant(req.today)
                                                    : QVariant(lagerbewegung));
            } else if (named(s, "position")) {
                quelle << QStringLiteral("? + row_number() over (order by b.Lnummer)");
                positionStelle = int(zeilenWerte.size());
                zeilenWerte << 0;
            } else if (named(s, "summenrabattprozent1") || named(s, "summenrabattprozent2")) {
                const bool eins = named(s, "summenrabattprozent1");
                quelle << QStringLiteral("case when a.%1 = 1 then ? else 0 end")
                              .arg(quoted(eins ? QStringLiteral("SummenRabattfähig1")
                                               : QStringLiteral("SummenRabattfähig2")));
                zeilenWerte << (eins ? rabatt1 : rabatt2).toSql();
            } else {
                quelle << QStringLiteral("b.") + quoted(s);
            }
        }
        const QString zeilenSql = QStringLiteral("insert into Bewegungen (%1) select %2 from Bewegungen b left join "
                                                 "Artikel a on a.Lnummer = b.artikel where b.Vorgang = ? "
                                                 "order by b.Lnummer")
                                      .arg(ziel.join(u','), quelle.join(u','));

        qint64 geschrieben = 0;
        QSqlQuery z(db);
        for (const qint64 s : req.sources) {
            if (req.processed)
                check(Db::exec(db, QStringLiteral("update \"Vorgänge\" set Aktiv = 0 where Lnummer = ?"), {s}));
            QVariantList werte = zeilenWerte;
            if (positionStelle >= 0)
                werte[positionStelle] = geschrieben;
            werte << s;
            run(z, zeilenSql, werte);
            const int anzahl = z.numRowsAffected();
            if (anzahl <= 0)
                continue;
            if (req.reference) {
                QSqlQuery k(db);
                run(k, QStringLiteral("select Art, nummer, Datum1 from \"Vorgänge\" where Lnummer = ?"), {s});
                QString zeile;
                if (k.next())
                    zeile = DocumentConversion::referenceLine(k.value(0).toInt(), k.value(1).toLongLong(),
                                                             k.value(2).toString());
                run(k, QStringLiteral("select artikeltext from Bewegungen where Vorgang = ? order by Lnummer limit 1"),
                    {s});
                const QString alt = k.next() ? k.value(0).toString() : QString();
                check(Db::exec(db,
                               QStringLiteral("update Bewegungen set artikeltext = ? where Vorgang = ? and "
                                              "position = ?"),
                               {DocumentConversion::insertReference(alt, zeile), schluessel, geschrieben + 1}));
            }
            geschrieben += anzahl;
        }
        // The head shows what its rows hold from the start, whether or not the editor completes it.
        recomputeSource(db, schluessel, tabellen);
        check(tx.commit());
        r.outcome = Outcome::Saved;
        r.lnummer = schluessel;
        r.nummer = nummer;
    } catch (const Abort &a) {
        r.outcome = Outcome::Failed;
        r.fehler = a.fehler;
    } catch (const CurrencyError &e) {
        r.outcome = Outcome::Failed;
        r.fehler = DocumentErrors::overflowError(e);
    }
    return r;
}

DbError remove(const QSqlDatabase &db, qint64 lnummer)
{
    return StoreSave::removeInTransaction(db,
                                          {QStringLiteral("DELETE FROM Bewegungen WHERE Vorgang = ?"),
                                           QStringLiteral("DELETE FROM \"Vorgänge\" WHERE lnummer = ?")},
                                          lnummer);
}

} // namespace DocumentStore
