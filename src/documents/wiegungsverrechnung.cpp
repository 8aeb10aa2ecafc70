/*
 * Turns the weighings of a filter into one invoicing document per address. `Lauf` reads the
 * weighings once, split by address, and calls `Berechnung` for each address. That has
 * `positionenBilden` group them into positions and `Speichern` price and store these. The price
 * list, tax group, net flag and decimal places which `positionenBilden` leaves in members are read
 * by `preisen` and `Speichern`, so it has to run first for the same address. Missing master data
 * found while forming positions ends the run, while a document that fails to save is reported and
 * the run goes on.
 */
#include "wiegungsverrechnung.h"

#include "vorgaenge1.h"

#include "common/datacontrol.h"
#include "common/documentstore.h"
#include "common/numbers.h"
#include "common/positionarray.h"
#include "common/positionpricing.h"
#include "common/recordnotice.h"

#include "common/storesave.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <optional>

namespace {

const Currency Hundert = Currency::fromInt(100);

// Ends the forming or pricing of a document by exception, with `was` naming the record that was
// not found. `Speichern` turns it into its error result; from `positionenBilden` it travels up to
// `Lauf`, which stops.
void abbrechen(const QString &was)
{
    throw Wiegungsverrechnung::Abbruch{DocumentErrors::noSuchRecord(was)};
}

using StoreSave::run;

// Keeps an empty column apart from a stored 0. The difference counts for thresholds, tier prices
// and dry matter, where empty means "not given" and 0 is a value.
std::optional<Currency> betrag(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<Currency>(Currency::fromSql(v));
}

} // namespace

// The columns of one `Artikel` row that positions and prices need, read once and then served from
// `m_artikel`.
struct Wiegungsverrechnung::Artikeldaten
{
    int verrechnungtm = 0;
    int verrechnungeinheit = 0;
    qint64 gebinde1 = 0, gebinde2 = 0, gebinde3 = 0;
    QString text;
    int summenrabattfaehig1 = 0, summenrabattfaehig2 = 0;
    qint64 artikelgruppe = 0;
    qint64 einheit = 0;
    int kommamenge = 0, kommapreis = 0;
    QString artikeltext;
    // An empty threshold never applies.
    std::optional<Currency> menge1, menge2, menge3;
    // The price adjustment by dry matter is applied only when this is set and both `zuschlag` and
    // `abschlag` have a value; see `preisen`.
    bool tmBasis = false;
    Currency basis;
    std::optional<Currency> zuschlag, abschlag;
};

// One article's prices in the current price list: the base price and the three tier prices that
// belong to `menge1` to `menge3` of the article.
struct Wiegungsverrechnung::Preiszeile
{
    std::optional<Currency> preis, preis1, preis2, preis3;
};

// Returns the article from the cache, or reads it and throws Abbruch if the row is missing. The
// reference points into an object held by a shared pointer, so further articles entering the cache
// do not move it; it ends when `positionenBilden` clears `m_artikel`.
const Wiegungsverrechnung::Artikeldaten &Wiegungsverrechnung::artikel(const QSqlDatabase &db, qint64 lnummer)
{
    if (const auto i = m_artikel.constFind(lnummer); i != m_artikel.cend())
        return **i;
    QSqlQuery q(db);
    run(q,
        QStringLiteral("select VerrechnungTM, Verrechnungeinheit, gebinde1, gebinde2, gebinde3, Text, "
                       "\"SummenRabattfähig1\", \"SummenRabattfähig2\", Artikelgruppe, Einheit, kommamenge, "
                       "kommapreis, Artikeltext, menge1, menge2, Menge3, VerrechnungTMBasis, TMBasis, "
                       "ZuschlagTMBasis, AbschlagTMBasis from Artikel where Lnummer = ?"),
        {lnummer});
    if (!q.next())
        abbrechen(QStringLiteral("Artikel %1").arg(lnummer));
    auto a = std::make_shared<Artikeldaten>();
    a->verrechnungtm = q.value(0).toInt();
    a->verrechnungeinheit = q.value(1).toInt();
    a->gebinde1 = q.value(2).toLongLong();
    a->gebinde2 = q.value(3).toLongLong();
    a->gebinde3 = q.value(4).toLongLong();
    a->text = q.value(5).toString().trimmed();
    a->summenrabattfaehig1 = q.value(6).toInt();
    a->summenrabattfaehig2 = q.value(7).toInt();
    a->artikelgruppe = q.value(8).toLongLong();
    a->einheit = q.value(9).toLongLong();
    a->kommamenge = q.value(10).toInt();
    a->kommapreis = q.value(11).toInt();
    // An empty column becomes an empty string that is not null, because Qt binds a null QString as
    // SQL NULL.
    a->artikeltext = q.value(12).isNull() ? QStringLiteral("") : q.value(12).toString();
    a->menge1 = betrag(q.value(13));
    a->menge2 = betrag(q.value(14));
    a->menge3 = betrag(q.value(15));
    // Only the value 1 switches this on; NULL reads as 0 and leaves it off.
    a->tmBasis = q.value(16).toInt() == 1;
    a->basis = Currency::fromSql(q.value(17));
    a->zuschlag = betrag(q.value(18));
    a->abschlag = betrag(q.value(19));
    m_artikel.insert(lnummer, a);
    return *a;
}

// The cache is keyed by the article alone although the query also depends on `PreislisteBeleg`. It
// therefore holds for one price list only and has to be emptied whenever that member may have
// changed.
std::optional<Wiegungsverrechnung::Preiszeile> Wiegungsverrechnung::preiszeile(const QSqlDatabase &db, qint64 artikel)
{
    if (const auto i = m_preise.constFind(artikel); i != m_preise.cend())
        return *i ? std::optional<Preiszeile>(**i) : std::nullopt;
    QSqlQuery q(db);
    run(q, QStringLiteral("select preis, preis1, preis2, preis3 from Preise where artikel = ? and preisliste = ?"),
        {artikel, PreislisteBeleg});
    std::shared_ptr<Preiszeile> p;
    if (q.next())
        p = std::make_shared<Preiszeile>(
            Preiszeile{betrag(q.value(0)), betrag(q.value(1)), betrag(q.value(2)), betrag(q.value(3))});
    // A missing row is stored as a null pointer, so the next position of the same article gets "no
    // price" without another query.
    m_preise.insert(artikel, p);
    return p ? std::optional<Preiszeile>(*p) : std::nullopt;
}

// Runs the shared filter over `Wiegungen` and hands each row to `zeile` as it is read, with its
// address beside it so that `Lauf` can split by address. `ordnung` is appended as it stands and
// needs its leading blank. The indexes in the loop follow the column order of the select.
void Wiegungsverrechnung::lesen(const QSqlDatabase &db, const SqlFilter &filter, const QString &ordnung,
                                const std::function<void(qint64, const Wiegung &)> &zeile)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select Adresse, artikel, Nettogewicht, NettoTM, TM, Lagerstelle, lnummer from Wiegungen") +
            filter.whereClause() + ordnung,
        filter.binds());
    while (q.next())
        zeile(q.value(0).toLongLong(), Wiegung{q.value(6).toLongLong(), q.value(1).toLongLong(), betrag(q.value(2)),
                                               betrag(q.value(3)), betrag(q.value(4)), q.value(5).toLongLong()});
}

// Pairs the database's change stamp with the count of changes made by saving documents here, the
// two values that `unchangedSinceRead` compares later.
Wiegungsverrechnung::ReadState Wiegungsverrechnung::readStateNow(const QSqlDatabase &db) const
{
    return {Db::changeStamp(db), m_savedChanges};
}

// True when the only writes since `g` are the saves counted in `m_savedChanges`. Example: read at
// 500 changes with 0 counted; a document then changes 12 rows, giving 512 and 12, and 512 - 500
// equals 12 - 0. One further change on this connection gives 513, so 13 against 12, and the
// weighings have to be read again.
bool Wiegungsverrechnung::unchangedSinceRead(const QSqlDatabase &db, const ReadState &g) const
{
    const Db::ChangeStamp jetzt = Db::changeStamp(db);
    return jetzt.connection == g.stamp.connection && jetzt.dataVersion == g.stamp.dataVersion &&
           jetzt.changes - g.stamp.changes == m_savedChanges - g.savedChanges;
}

// Compares the weighings behind the current positions with what the database holds now and throws
// if they differ. The cheap check by change stamp comes first, so the query runs only when
// something else was written.
void Wiegungsverrechnung::ensureWeighingsUnchanged(const QSqlDatabase &db, qint64 adresse) const
{
    // Positions made of other weighings (or none) have nothing to compare with.
    if (adresse != m_invoicedAddress || m_invoiced.isEmpty())
        return;
    // No other connection wrote since they were read, and this one only the documents saved
    // here, which change no weighing: they are stored as read.
    if (unchangedSinceRead(db, m_invoicedRead))
        return;
    SqlFilter f = m_invoicedFilter;
    f.add(QStringLiteral("Wiegungen.Adresse = ?"), {adresse});
    QVector<Wiegung> jetzt;
    // The order has to be the one the positions were made from, because the lists are compared
    // element by element: the same weighings in another order would count as a change.
    lesen(db, f, QStringLiteral(" order by Artikel, TM, Nummer"), [&](qint64, const Wiegung &w) { jetzt << w; });
    if (jetzt != m_invoiced)
        throw SaveConflict::changed(QStringLiteral("Wiegungen der Adresse %1").arg(adresse));
}

// Fills `positionen` with the quantities of one address's weighings and returns the number of
// positions, 0 when it has none. Prices and values are left to `preisen`. Throws Abbruch when a
// referenced record is missing, the positions run out or an amount overflows.
int Wiegungsverrechnung::positionenBilden(const QSqlDatabase &db, const SqlFilter &filter, qint64 adresse,
                                          const Beleg &beleg, PositionArray &positionen)
{
    // The caches last for one document. `m_taxKeys` needs this in particular: its key names the
    // article group and tax group, but the cost centre stored under it also depends on whether
    // `beleg` is a purchase.
    m_artikel.clear();
    m_taxKeys.clear();
    m_einheiten.clear();
    m_gebinde.clear();
    // Emptied before any return, so that a call without weighings leaves none from the previous
    // address for `Speichern` to compare or pass on.
    m_invoiced.clear();
    m_invoicedFilter = filter;
    m_invoicedAddress = adresse;
    positionen.setCount(0);
    if (filter.matchesNothing())
        return 0;
    QVector<Wiegung> gelesen;
    const QVector<Wiegung> *wiegungen = &gelesen;
    if (m_stockActive) {
        // Within a run the weighings are already in memory. An address that is absent from the map
        // had no weighing that passed the filter.
        const auto i = m_weighingsByAddress.constFind(adresse);
        if (i == m_weighingsByAddress.cend())
            return 0;
        wiegungen = &*i;
        m_invoicedRead = m_weighingsRead;
    } else {
        // The stamp is taken before the query. A write that falls between the two then shows up as
        // a change, whereas a later stamp would hide it.
        m_invoicedRead = readStateNow(db);
        SqlFilter f = filter;
        f.add(QStringLiteral("Wiegungen.Adresse = ?"), {adresse});
        lesen(db, f, QStringLiteral(" order by Artikel, TM, Nummer"), [&](qint64, const Wiegung &w) { gelesen << w; });
    }
    if (wiegungen->isEmpty())
        return 0;
    // A copy, since `gelesen` ends with this call while `Speichern` needs the list for its
    // comparison and for the weighing numbers it hands to the save.
    m_invoiced = *wiegungen;

    QSqlQuery q(db);
    run(q, QStringLiteral("select preisliste, steuergruppe from Kunden where Lnummer = ?"), {adresse});
    if (!q.next())
        abbrechen(QStringLiteral("Adresse %1").arg(adresse));
    const QVariant preisliste = q.value(0);
    const QVariant steuergruppe = q.value(1);
    q.finish();
    // The address's price list, tax group and net flag; the built-in rows, and an address that
    // names none, stand for the settings'.
    bool eigene = false;
    if (!preisliste.isNull()) {
        run(q, QStringLiteral("select nummer, Lnummer, netto from Preislisten where Lnummer = ?"), {preisliste});
        if (!q.next())
            abbrechen(QStringLiteral("Preisliste %1").arg(preisliste.toLongLong()));
        // A `nummer` of 0 marks the built-in row. Its list and net flag are taken here all the
        // same, but `eigene` stays false and the settings' values replace them below.
        eigene = q.value(0).toInt() != 0;
        PreislisteBeleg = q.value(1).toLongLong();
        NettoBeleg = q.value(2).toInt();
        q.finish();
    }
    if (!eigene) {
        run(q, QStringLiteral("select p.Lnummer, p.netto from Einstellungen e join Preislisten p on p.Lnummer = "
                              "e.preisliste"));
        if (!q.next())
            abbrechen(QStringLiteral("Preisliste der Einstellungen"));
        PreislisteBeleg = q.value(0).toLongLong();
        NettoBeleg = q.value(1).toInt();
        q.finish();
    }
    // Only now is the price list of this address settled, so prices cached under the previous one
    // have to go.
    m_preise.clear();
    eigene = false;
    if (!steuergruppe.isNull()) {
        run(q, QStringLiteral("select nummer, Lnummer from Steuergruppen where Lnummer = ?"), {steuergruppe});
        if (!q.next())
            abbrechen(QStringLiteral("Steuergruppe %1").arg(steuergruppe.toLongLong()));
        eigene = q.value(0).toInt() != 0;
        SteuergruppeBeleg = q.value(1).toLongLong();
        q.finish();
    }
    if (!eigene) {
        run(q, QStringLiteral("select steuergruppe from Einstellungen"));
        if (!q.next())
            abbrechen(QStringLiteral("Einstellungen"));
        SteuergruppeBeleg = q.value(0).toLongLong();
        q.finish();
    }

    // Kinds above 10 take the purchase cost centre `zukaufkst`, the others the sales one
    // `verkaufkst`: kind 13 reads column 1 below, kind 1 column 2.
    const bool einkauf = beleg.art > 10;
    int n = 0;
    // Declared outside the loop because a weighing that joins an existing position does not look
    // up the unit again; it is divided by the factor set when that position was opened.
    Currency faktor;
    try {
        for (const Wiegung &w : *wiegungen) {
            const qint64 art = w.artikel;
            const std::optional<Currency> &tm = w.tm;
            // Positions count from 1 and `n` is the one being filled; `n == 0` is tested first so
            // that no position is read before one exists. Comparing with the latest position alone
            // is enough because the weighings come sorted by article.
            bool neu = n == 0 || beleg.gruppierung == Gruppierung::Wiegung || positionen[n].artikel != art;
            // Grouped by dry matter, weighings of one article with 14, 14 and 15 give two
            // positions. A weighing without a dry-matter value never opens a position of its own
            // here; it joins the current one of its article.
            if (!neu && beleg.gruppierung == Gruppierung::TM && tm && *tm != positionen[n].tm)
                neu = true;
            if (neu) {
                // Tested before the count is raised, so position `MaxPositions` is still filled
                // and only the one after it ends the run with an overflow error.
                if (n == PositionArray::MaxPositions)
                    throw Abbruch{{Fehlernummer::Overflow, QStringLiteral("Überlauf")}};
                positionen.setCount(++n);
                Belegposition &p = positionen[n];
                const Artikeldaten &a = artikel(db, art);
                p.position = n;
                p.artikel = art;
                // For now the value of the first weighing, which the grouping above compares with.
                // `preisen` replaces it with the weighted average of the whole position.
                p.tm = tm.value_or(Currency());
                // Taken from the weighing that opens the position; later weighings that join it do
                // not change the storage place.
                p.lagerstelle = w.lagerstelle;
                p.verrechnungtm = a.verrechnungtm;
                p.verrechnungeinheit = a.verrechnungeinheit;
                p.anzahleingabe = 0;
                p.preiseingabe = 0;
                // A missing record for `gebinde1` stops the run, while `gebinde2` and `gebinde3`
                // are copied from the article without a lookup.
                if (!m_gebinde.contains(a.gebinde1)) {
                    run(q, QStringLiteral("select Lnummer from Gebinde where Lnummer = ?"), {a.gebinde1});
                    if (!q.next())
                        abbrechen(QStringLiteral("Gebinde %1").arg(a.gebinde1));
                    m_gebinde.insert(a.gebinde1, q.value(0).toLongLong());
                    q.finish();
                }
                p.gebinde1 = m_gebinde.value(a.gebinde1);
                p.gebinde2 = a.gebinde2;
                p.gebinde3 = a.gebinde3;
                p.text = a.text;
                p.artikeltext = a.artikeltext;
                p.zeilenrabattprozent1 = Currency();
                p.summenrabattfaehig1 = a.summenrabattfaehig1;
                p.summenrabattfaehig2 = a.summenrabattfaehig2;
                // The slash keeps the pairs apart: group 1 with tax group 12 gives "1/12", group
                // 11 with tax group 2 gives "11/2".
                const QString steuer = QStringLiteral("%1/%2").arg(a.artikelgruppe).arg(SteuergruppeBeleg);
                if (!m_taxKeys.contains(steuer)) {
                    run(q,
                        QStringLiteral("select verkaufustsatz, zukaufkst, verkaufkst from Steuertabellen "
                                       "where Artikelgruppe = ? and Steuergruppe = ?"),
                        {a.artikelgruppe, SteuergruppeBeleg});
                    if (!q.next())
                        abbrechen(QStringLiteral("Steuertabelle %1").arg(steuer));
                    m_taxKeys.insert(steuer, {q.value(0).toLongLong(), q.value(einkauf ? 1 : 2).toLongLong()});
                    q.finish();
                }
                // The sales rate for every kind, as the rate the documents are priced with.
                p.ustsatz = m_taxKeys.value(steuer).first;
                p.kostenstelle = m_taxKeys.value(steuer).second;
                if (!m_einheiten.contains(a.einheit)) {
                    run(q, QStringLiteral("select Lnummer, faktor from Einheiten where Lnummer = ?"), {a.einheit});
                    if (!q.next())
                        abbrechen(QStringLiteral("Einheit %1").arg(a.einheit));
                    m_einheiten.insert(a.einheit, {q.value(0).toLongLong(), Currency::fromSql(q.value(1))});
                    q.finish();
                }
                p.einheit = m_einheiten.value(a.einheit).first;
                faktor = m_einheiten.value(a.einheit).second;
                p.anzahl = Currency();
                KommastellenMengeMax = std::max(KommastellenMengeMax, a.kommamenge);
                KommastellenPreisMax = std::max(KommastellenPreisMax, a.kommapreis);
            }
            Belegposition &p = positionen[n];
            // An empty net weight adds nothing.
            if (w.netto)
                p.mengeist += *w.netto / faktor;
            // Summed beside the net quantity and in the same unit, so that `preisen` can take the
            // ratio of both as the position's dry matter. With a factor of 100, net weights of
            // 2000 and 3000 add 20 and 30 to `mengeist`.
            if (w.nettoTM)
                p.mengesoll += *w.nettoTM / faktor;
        }
    } catch (const CurrencyError &e) {
        throw Abbruch{DocumentErrors::overflowError(e)};
    }
    return n;
}

// Writes dry matter, price and value into each position and returns the document's totals. It
// relies on the members set by `positionenBilden`. Failures it detects itself come back in
// `fehler` with empty totals, but a missing article or a failed query leaves as an exception, and
// positions handled before a failure keep their new values.
DocumentTotals::StoredTotals Wiegungsverrechnung::preisen(const QSqlDatabase &db, PositionArray &positionen,
                                                          DocumentError *fehler)
{
    *fehler = {};
    const SumTables tabellen = SumTables::read(db, fehler);
    if (*fehler)
        return {};
    QVector<DocumentTotals::StoredRow> zeilen;
    Currency menge, mengeTM;
    try {
        for (int i = 1; i <= positionen.PositionenAnzahl(); ++i) {
            Belegposition &p = positionen[i];
            // Weighted by the net weights, as the weighings' dry-matter net weights give it.
            p.tm = Currency::mulDiv(Hundert, p.mengesoll, p.mengeist);
            const Artikeldaten &a = artikel(db, p.artikel);
            // Stays 0 when the price list has no row for the article; the position is then stored
            // with that price, or with what the dry-matter adjustment below makes of 0.
            Currency preis;
            if (const std::optional<Preiszeile> z = preiszeile(db, p.artikel)) {
                // A tier whose threshold is empty is passed over like one without a price.
                PricingArticle pa;
                pa.menge1 = a.menge1.value_or(Currency());
                pa.menge2 = a.menge2.value_or(Currency());
                pa.menge3 = a.menge3.value_or(Currency());
                const PriceRow preise{z->preis.value_or(Currency()),
                                      a.menge1 ? z->preis1.value_or(Currency()) : Currency(),
                                      a.menge2 ? z->preis2.value_or(Currency()) : Currency(),
                                      a.menge3 ? z->preis3.value_or(Currency()) : Currency()};
                preis = PositionPricing::tieredPrice(p.mengeist, pa, preise);
            }
            // Runs after the tier price because it adjusts that price, and after `p.tm` has been
            // set to the weighted average it uses.
            if (a.tmBasis && a.zuschlag && a.abschlag) {
                PricingArticle pa;
                pa.verrechnungTmBasis = true;
                pa.tmBasis = a.basis;
                pa.zuschlagTmBasis = *a.zuschlag;
                pa.abschlagTmBasis = *a.abschlag;
                preis = PositionPricing::tmBasisPrice(preis, p.tm, pa);
            }
            p.preis = preis;
            // The product in money arithmetic, then the shares, rounded once to cents.
            const Currency produkt = p.mengeist * p.preis;
            // Both shares go into one fraction that is divided once, in 128 bits because the
            // product of several raw amounts can exceed 64. Example: quantity 25 at price 100
            // gives 2500; without discount and at dry matter 86 the fraction is 2500 * 100 * 86 /
            // (100 * 100) = 2150.
            __int128 zaehler = __int128(produkt.raw()) * (Hundert - p.zeilenrabattprozent1).raw();
            __int128 nenner = Hundert.raw();
            // Only articles settled by dry matter have their value reduced by it; for the others
            // the full quantity is charged and `p.tm` is just recorded.
            if (p.verrechnungtm == 1) {
                zaehler *= p.tm.raw();
                nenner *= Hundert.raw();
            }
            Currency wert = Currency::fromRawQuotient(zaehler, nenner);
            p.wert = KaufmRunden2(wert);
            // A position without its rate row belongs to no VAT slot, but its quantity counts.
            if (tabellen.prozent.contains(p.ustsatz))
                zeilen.append(
                    {p.ustsatz, p.einheit, p.wert, p.mengeist, p.tm, p.summenrabattprozent1, p.summenrabattprozent2});
            // Unlike a missing tax rate, a missing unit fails the document, since its quantity
            // could not be summed. A unit that exists with an empty factor adds 0.
            const auto f = tabellen.faktor.constFind(p.einheit);
            if (f == tabellen.faktor.cend()) {
                *fehler = DocumentErrors::noSuchRecord(QStringLiteral("Einheit %1").arg(p.einheit));
                return {};
            }
            // Multiplying by the factor undoes the division made in `positionenBilden`, so
            // positions in different units can be added. A sum of 5000 at dry matter 86 adds 4300
            // to `mengeTM`.
            const Currency q = p.mengeist * f->value_or(Currency());
            menge += q;
            mengeTM += Currency::mulDiv(q, p.tm, Hundert);
        }
    } catch (const CurrencyError &e) {
        *fehler = DocumentErrors::overflowError(e);
        return {};
    }
    DocumentTotals::StoredTotals t =
        DocumentTotals::recompute(zeilen, tabellen, NettoBeleg != 0, Currency(), g().StdLNrSteuersaetze, fehler);
    if (*fehler)
        return {};
    // Set from the loop's own sums, which also include the positions that were left out of
    // `zeilen` for want of a rate row.
    t.Mengensumme = menge;
    t.mengensumme2 = mengeTM;
    return t;
}

// Stores the formed positions as a new document under `nummer`. Each return before the commit
// leaves nothing of it stored. `NummerVergeben` is kept apart from `Fehler` so that the caller can
// report a taken number as such; `fehler` and `lnummer` may be null.
Wiegungsverrechnung::InvoiceOutcome Wiegungsverrechnung::Speichern(const QSqlDatabase &db, double nummer,
                                                                   qint64 adresse, const Beleg &beleg,
                                                                   PositionArray &positionen, DocumentError *fehler,
                                                                   qint64 *lnummer)
{
    DocumentError f;
    const auto scheitern = [&](const DocumentError &e) {
        if (fehler)
            *fehler = e;
        return InvoiceOutcome::Fehler;
    };
    // What the document's save changes is counted, so that a later check knows these rows.
    const qint64 vorher = Db::changeStamp(db).changes;
    // Runs on every way out, after failed saves too, and only once `tx` has ended, because it is
    // declared outside the try block. Without it the next address of a run would find changes it
    // cannot account for and read its weighings again.
    const auto zaehlen = qScopeGuard([&] { m_savedChanges += Db::changeStamp(db).changes - vorher; });
    try {
        // Inside a run this is a savepoint of the run's transaction; called on its own, it is the
        // document's transaction.
        TransactionGuard tx(db);
        if (DbError e = tx.beginError())
            throw e;
        // Not from weighings another workstation changed since the positions were made of them.
        ensureWeighingsUnchanged(db, adresse);
        DocumentStore::SaveRequest req;
        // The article texts are stored without the blanks that fill the position's text.
        req.textsTrimmed = true;
        // Links the document to its weighings only if the positions were made for this address,
        // the same condition under which the comparison above looks at them.
        if (adresse == m_invoicedAddress)
            for (const Wiegung &w : std::as_const(m_invoiced))
                req.invoicedFrom << w.lnummer;
        DocumentHead &k = req.head;
        // Assigns just the totals part of the head; the remaining fields are filled below. Pricing
        // also completes `positionen`, so it has to come before the save.
        static_cast<DocumentTotals::StoredTotals &>(k) = preisen(db, positionen, &f);
        if (f)
            return scheitern(f);
        const std::array<int, 2> kreis = DocumentStore::numberRange(beleg.art);
        QSqlQuery q(db);
        // Two kinds can share one number range, so a document of either kind with this number
        // blocks it.
        run(q, QStringLiteral("select 1 from \"Vorgänge\" where Art in (?, ?) and nummer = ? limit 1"),
            {kreis[0], kreis[1], nummer});
        if (q.next())
            return InvoiceOutcome::NummerVergeben;
        q.finish();

        k.Aktiv = 1;
        k.Art = beleg.art;
        k.nummer = nummer;
        k.Datum1 = beleg.reDatum;
        k.Datum2 = beleg.liDatum;
        k.Kunde = adresse;
        std::optional<DocumentStore::AddressLines> adresszeilen;
        if (DbError e = DocumentStore::addressLines(db, adresse, &adresszeilen))
            throw e;
        if (!adresszeilen)
            return scheitern(DocumentErrors::noSuchRecord(QStringLiteral("Adresse %1").arg(adresse)));
        if (adresszeilen->missingCountry)
            return scheitern(
                DocumentErrors::noSuchRecord(QStringLiteral("Staat %1").arg(*adresszeilen->missingCountry)));
        k.InvoiceAddress = adresszeilen->lines;
        run(q,
            QStringLiteral(
                "select zahlungsziel, Standort, Tour, Bankverbindung, Mitarbeiter from Kunden where Lnummer = ?"),
            {adresse});
        if (!q.next())
            return scheitern(DocumentErrors::noSuchRecord(QStringLiteral("Adresse %1").arg(adresse)));
        const std::array<QVariant, 4> bezuege{q.value(0), q.value(1), q.value(2), q.value(3)};
        const QVariant mitarbeiter = q.value(4);
        q.finish();
        // The delivery address is the invoice address; weighings bring none of their own.
        k.DeliveryAddress = k.InvoiceAddress;

        run(q, QStringLiteral("select zahlungsziel, Standort, Tour, Bankverbindung, Vertreter, "
                              "LagerbewegungZukaufRechnung from Einstellungen"));
        if (!q.next())
            return scheitern(DocumentErrors::noSuchRecord(QStringLiteral("Einstellungen")));
        const std::array<qint64, 4> vorgaben{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                                             q.value(3).toLongLong()};
        const qint64 vertreter = q.value(4).toLongLong();
        // The kind's stock mark as a document typed in the editor gets it, so that a delivery
        // note made here and invoiced later moves the goods once; a kind without a preset keeps
        // the purchase-invoice switch.
        std::optional<int> vorgabe;
        if (DbError e = DocumentStore::stockMarkPreset(db, beleg.art, &vorgabe))
            throw e;
        k.Lagerbewegung = vorgabe.value_or(q.value(5).toInt());
        q.finish();
        // The address's own reference, the settings' default where it names the built-in row.
        const std::array<const char *, 4> tabellen{"Zahlungsziele", "Standorte", "Touren", "Bankverbindungen"};
        // `tabellen`, `ziele`, `bezuege` and `vorgaben` are read with the same index, so their
        // order, like that of both selects, has to stay the same: payment term, location, tour,
        // bank details.
        const std::array<qint64 *, 4> ziele{&k.zahlungsziel, &k.Standort, &k.Tour, &k.Bankverbindung};
        for (int i = 0; i < 4; ++i) {
            *ziele[i] = vorgaben[i];
            if (bezuege[i].isNull())
                continue;
            // The table name cannot be a bound value, so it is inserted from the fixed list above;
            // the key is bound.
            run(q,
                QStringLiteral("select nummer, Lnummer from %1 where Lnummer = ?").arg(QString::fromUtf8(tabellen[i])),
                {bezuege[i]});
            if (!q.next())
                return scheitern(DocumentErrors::noSuchRecord(
                    QStringLiteral("%1 %2").arg(QString::fromUtf8(tabellen[i])).arg(bezuege[i].toLongLong())));
            if (q.value(0).toInt() != 0)
                *ziele[i] = q.value(1).toLongLong();
            q.finish();
        }
        k.Mitarbeiter = vertreter;
        // Here a reference without its row is no error: the settings' `Vertreter` stays. The four
        // references above fail the document in that case.
        if (!mitarbeiter.isNull()) {
            run(q, QStringLiteral("select Lnummer from Kunden where Lnummer = ?"), {mitarbeiter});
            if (q.next())
                k.Mitarbeiter = q.value(0).toLongLong();
            q.finish();
        }

        k.steuergruppe = SteuergruppeBeleg;
        k.preisliste = PreislisteBeleg;
        k.netto = NettoBeleg;
        k.kommastellenmenge = KommastellenMengeMax;
        k.KommastellenPreis = KommastellenPreisMax;
        // The kind's three report forms of the settings.
        int erste = 22;
        switch (beleg.art) {
        case 1:
            erste = 1;
            break;
        case 2:
            erste = 4;
            break;
        case 3:
            erste = 7;
            break;
        case 4:
            erste = 10;
            break;
        case 7:
            erste = 13;
            break;
        case 13:
            erste = 16;
            break;
        case 14:
            erste = 19;
            break;
        default:
            break;
        }
        for (int i = 0; i < 3; ++i) {
            run(q, QStringLiteral("select Drucker, Kopien, formular from Einstellungformulare where nummer = ?"),
                {erste + i});
            if (!q.next())
                return scheitern(
                    DocumentErrors::noSuchRecord(QStringLiteral("Einstellungformulare %1").arg(erste + i)));
            k.FormularName[i] = q.value(0).isNull() ? QStringLiteral("") : q.value(0).toString();
            k.Kopien[i] = q.value(1).toInt();
            k.Vorschau[i] = q.value(2).toInt();
            q.finish();
        }
        // Where the settings name no form, the document gets the forms the editor gives a new
        // one, so that opening it there and saving it changes nothing.
        if (k.FormularName[0].isEmpty())
            k.FormularName[0] = vorgaenge1::standardFormular(db, beleg.art, adresse);
        for (int i = 1; i < 3; ++i)
            if (k.FormularName[i].isEmpty())
                k.FormularName[i] = QStringLiteral(" ");

        const DocumentStore::SaveResult r = DocumentStore::save(db, req, positionen);
        using Outcome = DocumentStore::SaveResult::Outcome;
        // Only `Saved` goes on to the commit. The save can still find the number taken after the
        // query above, and that gives the same result as there.
        switch (r.outcome) {
        case Outcome::Saved:
            break;
        case Outcome::NumberTaken:
            return InvoiceOutcome::NummerVergeben;
        case Outcome::RecordGone:
            return scheitern(DocumentErrors::noSuchRecord(QStringLiteral("Vorgang %1").arg(nummer)));
        case Outcome::Failed:
            return scheitern(r.fehler);
        case Outcome::NoArticle:
            return scheitern(DocumentErrors::noSuchRecord(QStringLiteral("Position %1").arg(r.zeile)));
        case Outcome::AlreadyReversed: // a new document reverses nothing
            return scheitern(DocumentErrors::noSuchRecord(QStringLiteral("Storno %1").arg(r.reversalNumber)));
        case Outcome::RowTakenFrom: // a new document has no stored rows
        case Outcome::NothingLeft:  // nor is it a conversion
        case Outcome::Reversed:     // nor a change
            return scheitern(r.fehler);
        }
        if (DbError e = tx.commit())
            throw e;
        // Handed out after the commit, so the caller never holds the key of a document that was
        // not stored.
        if (lnummer)
            *lnummer = r.lnummer;
        return InvoiceOutcome::Gespeichert;
    } catch (const DbError &e) {
        return scheitern({Fehlernummer::von(e), e.text});
    } catch (const Abbruch &a) {
        return scheitern(a.fehler);
    }
}

// Forms and stores the document of one address. An address without positions is passed over
// without a report. Database errors while forming positions become Abbruch and end the run; the
// outcome of the save goes to `melden`, after which the run continues.
void Wiegungsverrechnung::Berechnung(const QSqlDatabase &db, const SqlFilter &filter, qint64 adresse, double nummer,
                                     const Beleg &beleg, PositionArray &positionen, const Melden &melden)
{
    try {
        if (positionenBilden(db, filter, adresse, beleg, positionen) == 0)
            return;
    } catch (const DbError &e) {
        throw Abbruch{{Fehlernummer::von(e), e.text}};
    }
    DocumentError fehler;
    switch (Speichern(db, nummer, adresse, beleg, positionen, &fehler)) {
    case InvoiceOutcome::Gespeichert:
        break;
    case InvoiceOutcome::NummerVergeben:
        melden({Meldung::NummerVergeben, nummer, adresse, {}});
        break;
    case InvoiceOutcome::Fehler:
        melden({Meldung::Fehler, nummer, adresse, fehler});
        break;
    }
}

// Invoices the addresses in the given order and returns false only when the run was broken off by
// an error. A stop asked for by the user, or single documents that were reported as failed, still
// give true.
bool Wiegungsverrechnung::Lauf(const QSqlDatabase &db, const SqlFilter &filter, const QList<qint64> &adressen,
                               double start, const Beleg &beleg, PositionArray &positionen, const Melden &melden,
                               Progress *fortschritt)
{
    // The invoices of the run are announced once it is over: the journal stands on the last.
    const RecordNotice::Batch stapel(RecordNotice::Batch::Announce::Last);
    // The weighings of every address read at once, in the order each address's own query gives.
    m_weighingsByAddress.clear();
    // Taken before the weighings are read, so a change made during the reading is noticed when the
    // first document is saved.
    m_weighingsRead = readStateNow(db);
    if (!filter.matchesNothing()) {
        try {
            lesen(db, filter, QStringLiteral(" order by Adresse, Artikel, TM, Nummer"),
                  [&](qint64 adresse, const Wiegung &w) { m_weighingsByAddress[adresse] << w; });
        } catch (const DbError &e) {
            melden({Meldung::Abbruch, start, adressen.value(0), {Fehlernummer::von(e), e.text}});
            return false;
        }
    }
    // From here on `positionenBilden` takes its weighings from the map instead of the database.
    // The guard below ends that on every return, so a later single call reads afresh.
    m_stockActive = true;
    const auto ende = qScopeGuard([this] {
        m_stockActive = false;
        m_weighingsByAddress.clear();
    });
    // One transaction for the run with each document a savepoint in it, so that a failing
    // document undoes only itself without paying a commit per document. What is stored so far is
    // committed before any report, so no write lock is held while a message waits for the user.
    std::optional<TransactionGuard> lauf;
    // Commits the run's open transaction, if there is one, and drops the guard; the loop then
    // opens a new one for the next address. Without an open transaction it reports success.
    const auto festschreiben = [&]() -> DbError {
        if (!lauf)
            return {};
        const DbError e = lauf->commit();
        lauf.reset();
        return e;
    };
    // The reporting function given to `Berechnung`. If the commit fails, the documents stored so
    // far are in doubt, so the run is broken off instead of showing the message.
    const Melden weiter = [&](const Meldung &m) {
        if (DbError e = festschreiben())
            throw Abbruch{{Fehlernummer::von(e), e.text}};
        melden(m);
    };
    for (int i = 0; i < adressen.size(); ++i) {
        // The number follows the place in the list: with start 100, the third address gets 102
        // even if the second had no weighings or failed.
        const double nummer = start + i;
        if (fortschritt) {
            // Shows the share finished before this address: the fourth of 8 reports 3 * 100 / 8 =
            // 37. The product is formed in 64 bits so that a long list cannot overflow it.
            fortschritt->report(QStringLiteral("Adresse %1 von %2").arg(i + 1).arg(adressen.size()),
                                int(qint64(i) * 100 / adressen.size()));
            // Leaves the loop, not the method, so that the documents finished so far are still
            // committed below.
            if (fortschritt->stopRequested())
                break;
        }
        if (!lauf) {
            lauf.emplace(db, TransactionGuard::Inner::Savepoints);
            // Without the run's transaction each document still opens its own.
            if (lauf->beginError())
                lauf.reset();
        }
        try {
            Berechnung(db, filter, adressen[i], nummer, beleg, positionen, weiter);
        } catch (const Abbruch &a) {
            // The documents before the failing address are kept, and the transaction is ended
            // before the message can wait for the user. If the commit in `weiter` was what failed,
            // nothing is open any more and this does nothing.
            festschreiben();
            melden({Meldung::Abbruch, nummer, adressen[i], a.fehler});
            return false;
        }
    }
    // Commits what was stored since the last report. A failure here concerns several documents at
    // once, so it is reported with the run's first number and address.
    if (DbError e = festschreiben()) {
        melden({Meldung::Abbruch, start, adressen.value(0), {Fehlernummer::von(e), e.text}});
        return false;
    }
    return true;
}
