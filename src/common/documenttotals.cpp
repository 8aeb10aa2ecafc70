/*
 * Computes a document's money and quantity totals in two ways: berechnen takes the editor's
 * positions and gives rounded values with captions, recompute takes stored rows and gives the
 * columns to store. Both work on tables that SumTables::read loads beforehand, collect row values
 * in VatGroups and quantities through addQuantity, and then derive net, VAT and gross from the
 * group sums. Since both share the same group and VAT arithmetic, a change there affects shown and
 * stored amounts alike. A CurrencyError thrown on the way is caught in either and handed back as a
 * DocumentError.
 */
#include "documenttotals.h"

#include "datacontrol.h"
#include "documenttexts.h"
#include "numbers.h"
#include "positionarray.h"

#include "platform/db.h"
#include "platform/format.h"

#include <QSqlQuery>

DocumentError DocumentErrors::overflowError(const CurrencyError &e)
{
    return {Fehlernummer::Overflow, e.description()};
}

DocumentError DocumentErrors::noSuchRecord(const QString &was)
{
    return {Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz (%1)").arg(was)};
}

namespace {

const Currency Hundred = Currency::fromInt(100);

Currency cent(Currency v)
{
    return KaufmRunden2(v);
}

// A total as its field shows it: "###,###,##0.00" rounds half away from zero, and reading the
// field back gives that value.
Currency shown(Currency v)
{
    return v.rounded(2);
}

// The groups are an array of ten: an eleventh is an index out of its range.
DocumentError tooManyGroups()
{
    return {Fehlernummer::IndexOutOfRange, DocumentTexts::taxRateLimit(DocumentTotals::MaxGroups)};
}

// The VAT groups of one computation and the two discount bases. Each group keeps the key of the
// rate row met first with its percentage; its three sums are before the discounts, after
// discount 1 and after discount 2, each position's share cent-rounded.
class VatGroups
{
public:
    struct Group
    {
        std::optional<Currency> prozent;
        qint64 schluessel = 0;
        Currency s0, s1, s2;

        // An empty percentage counts as zero here, so such a group carries its sums but no VAT.
        Currency p() const { return prozent.value_or(Currency()); }
    };

    // Null when the group would be the eleventh.
    Group *find(const std::optional<Currency> &prozent, qint64 schluessel)
    {
        // Groups are matched by percentage, not by key: two rate rows of 19 percent share one
        // group under the key met first. Two empty optionals compare equal, so empty percentages
        // share a group as well.
        for (Group &g : m_groups)
            if (g.prozent == prozent)
                return &g;
        if (m_groups.size() == DocumentTotals::MaxGroups)
            return nullptr;
        m_groups.append(Group{prozent, schluessel, {}, {}, {}});
        // The pointer is into the vector and holds only until the next append; callers use it up
        // before they call find again.
        return &m_groups.last();
    }

    // Discount 2 is taken from the already rounded result of discount 1. With a = 19.99, p1 = 10
    // and p2 = 5, s0 grows by 19.99, s1 by 17.99 (from 17.991) and s2 by 17.09 (from 17.0905).
    // Only s0 takes the value unrounded.
    void add(Group &g, Currency a, Currency p1, Currency p2)
    {
        g.s0 += a;
        const Currency v1 = cent(Currency::mulDiv(Hundred - p1, a, Hundred));
        if (p1 > Currency())
            m_base1 += a;
        g.s1 += v1;
        // The base of discount 2 is what discount 1 left, 17.99 in the example; a position without
        // a discount adds nothing to that discount's base.
        if (p2 > Currency())
            m_base2 += v1;
        g.s2 += cent(Currency::mulDiv(Hundred - p2, v1, Hundred));
    }

    const QVector<Group> &groups() const { return m_groups; }
    Currency base1() const { return m_base1; }
    Currency base2() const { return m_base2; }
    Currency total0() const { return total(&Group::s0); }
    Currency total1() const { return total(&Group::s1); }
    Currency total2() const { return total(&Group::s2); }
    // Past the last group in use the caller's standard key is given, so that every VAT slot has a
    // key.
    qint64 key(int n, qint64 std) const { return n < m_groups.size() ? m_groups[n].schluessel : std; }

    // The VAT of a group, rounded once to cents from the exact value: in net mode the rate of the
    // group's sum, in gross mode the share of the rate in it. Every place that shows, stores or
    // prints a group's VAT takes this value, so the VAT sum is the sum of the groups' cents.
    static Currency groupVat(const Group &g, bool netto)
    {
        // A net sum of 17.09 at 19 percent gives 3.25 (from 3.2471); a gross sum of 119.00
        // contains 119.00 * 19 / 119 = 19.00.
        return netto ? Currency::mulDivRounded(g.s2, g.p(), Hundred, 2)
                     : Currency::mulDivRounded(g.s2, g.p(), g.p() + Hundred, 2);
    }
    Currency vat(bool netto) const
    {
        Currency sum;
        for (const Group &g : m_groups)
            sum += groupVat(g, netto);
        return sum;
    }
    // A group has a VAT row of its own once anything is in it; a cancellation's rows are negative.
    const Group *withRow(int n) const
    {
        // Rows of 50.00 and -50.00 cancel out and leave the group without a VAT row, though it
        // keeps its place and its key.
        return n < m_groups.size() && m_groups[n].s2 != Currency() ? &m_groups[n] : nullptr;
    }

private:
    Currency total(Currency Group::*sum) const
    {
        Currency t;
        for (const Group &g : m_groups)
            t += g.*sum;
        return t;
    }

    QVector<Group> m_groups;
    Currency m_base1, m_base2;
};

// Quantity and dry-matter sums through the unit's factor; false when the unit has no row.
bool addQuantity(const SumTables &tabellen, qint64 einheit, const std::optional<Currency> &menge,
                 const std::optional<Currency> &tm, Currency &sum, Currency &summeTM)
{
    const auto f = tabellen.faktor.constFind(einheit);
    // The unit is looked up before the quantity is tested, so an unknown unit is reported even for
    // a position with an empty quantity.
    if (f == tabellen.faktor.cend())
        return false;
    if (!f->has_value() || !menge)
        return true;
    // A quantity of 4 with factor 25 adds 100 to the sum; at 86 percent dry matter it adds 86 to
    // summeTM.
    const Currency q = *menge * **f;
    sum += q;
    if (tm)
        summeTM += Currency::mulDiv(q, *tm, Hundred);
    return true;
}

} // namespace

SumTables SumTables::read(const QSqlDatabase &db, DocumentError *error)
{
    SumTables t;
    // Asked at every sum of a document: the statements stay prepared on the connection.
    const auto gelesen = [&](const QString &sql, const std::function<void(QSqlQuery &)> &lesen) {
        // The first failure is kept and later ones do not replace it; the remaining queries still
        // run. A caller that passes no error pointer is not told.
        if (const DbError e = Db::queryKept(db, sql, {}, lesen); e && error && !*error)
            *error = {Fehlernummer::von(e), e.text};
    };
    const auto read = [&](const QString &sql, QHash<qint64, std::optional<Currency>> &ziel) {
        gelesen(sql, [&](QSqlQuery &q) {
            // An empty value is stored under its key as an empty optional, which keeps it distinct
            // from a key that has no row: the totals treat the two differently.
            while (q.next())
                ziel.insert(q.value(0).toLongLong(),
                            q.isNull(1) ? std::nullopt : std::optional<Currency>(Currency::fromSql(q.value(1))));
        });
    };
    read(QStringLiteral("select Lnummer, Prozent from \"Steuersätze\""), t.prozent);
    gelesen(QStringLiteral("select Lnummer from \"Steuersätze\" where Aktiv = -1 order by Lnummer limit 1"),
            [&](QSqlQuery &q) {
                if (q.next())
                    t.builtInRate = q.value(0).toLongLong();
            });
    read(QStringLiteral("select Lnummer, faktor from Einheiten"), t.faktor);
    return t;
}

QVector<DocumentTotals::Position> DocumentTotals::positionsOf(const PositionArray &array)
{
    QVector<Position> out;
    out.reserve(array.PositionenAnzahl());
    // Positions in the array are numbered from 1, not from 0.
    for (int i = 1; i <= array.PositionenAnzahl(); ++i) {
        const Belegposition &p = array[i];
        out.append(
            Position{p.ustsatz, p.einheit, p.wert, p.mengeist, p.tm, p.summenrabattprozent1, p.summenrabattprozent2});
    }
    return out;
}

Currency DocumentTotals::readBack(Currency value)
{
    // Drops the last two digits of the raw value. The remainder has the sign of the value, so the
    // cut goes toward zero: 123456 becomes 123400 and -123456 becomes -123400.
    return Currency::fromRaw(value.raw() - value.raw() % 100);
}

QString DocumentTotals::text(Currency value)
{
    return value.toString(2, true);
}

QString DocumentTotals::percentText(Currency value)
{
    return Format::shortText(value);
}

DocumentTotals DocumentTotals::berechnen(const QVector<Position> &positions, const SumTables &tabellen,
                                         const Head &kopf)
{
    DocumentTotals r;
    try {
        VatGroups groups;
        Currency sum, summeTM;
        // A position without a VAT key, or with a key that has no rate row, adds no value but
        // still counts in the quantity sums; recompute leaves such a row out of both.
        for (const Position &pos : positions) {
            if (pos.ustsatz) {
                const auto rate = tabellen.prozent.constFind(*pos.ustsatz);
                if (rate != tabellen.prozent.cend()) {
                    // The group is claimed before the value is tested, so a position with an empty
                    // value also takes up one of the ten and fixes the order of the VAT rows.
                    VatGroups::Group *g = groups.find(*rate, *pos.ustsatz);
                    if (!g) {
                        r.fehler = tooManyGroups();
                        return r;
                    }
                    if (pos.wert)
                        groups.add(*g, *pos.wert, pos.summenrabattprozent1, pos.summenrabattprozent2);
                }
            }
            if (!addQuantity(tabellen, pos.einheit, pos.mengeist, pos.tm, sum, summeTM)) {
                r.fehler = DocumentErrors::noSuchRecord(QStringLiteral("Einheit %1").arg(pos.einheit));
                return r;
            }
            if (pos.mengeist)
                r.shownQuantity.add(pos.einheit, *pos.mengeist);
        }

        for (int n = 0; n < ShownGroups; ++n) {
            VatRow &row = r.ust[n];
            // Set before the check for a row, as the key is needed even where the captions and
            // amounts stay empty.
            row.schluessel = groups.key(n, kopf.stdTaxRate);
            const VatGroups::Group *g = groups.withRow(n);
            if (!g)
                continue;
            row.vatRateText = percentText(g->p());
            row.text = kopf.netto ? QStringLiteral(" % Ust von") : QStringLiteral(" % Ust in");
            row.grossAmount = shown(g->s2);
            row.equal = QStringLiteral("=");
            row.tara = VatGroups::groupVat(*g, kopf.netto);
        }

        r.subtotal1 = shown(groups.total0());
        r.subtotal2 = shown(groups.total1());
        // After minus before, so a granted discount is negative: 17.99 - 19.99 = -2.00.
        r.sumDiscountAmount1 = cent(groups.total1() - groups.total0());
        r.sumDiscountAmount2 = cent(groups.total2() - groups.total1());
        r.discountBase1 = shown(groups.base1());
        r.discountBase2 = shown(groups.base2());
        r.panRabatt1 = u' ' + kopf.discountWord + u' ' + text(r.discountBase1) + QStringLiteral(" =");
        r.panRabatt2 = u' ' + kopf.discountWord + u' ' + text(r.discountBase2) + QStringLiteral(" =");

        // Sums all groups, including those past the four that have a VAT row.
        const Currency vat = shown(groups.vat(kopf.netto));
        // The sum in the document's own price mode is fixed and the other is derived from it, so
        // that net plus VAT equals gross: 17.09 + 3.25 = 20.34 in net mode.
        if (kopf.netto) {
            r.nettosumme = shown(groups.total2());
            r.ustsumme = vat;
            r.bruttosumme = shown(r.nettosumme + r.ustsumme);
        } else {
            r.bruttosumme = shown(groups.total2());
            r.ustsumme = vat;
            r.nettosumme = shown(r.bruttosumme - r.ustsumme);
        }
        // The down payment is cut to cents before it is subtracted, and the open amount builds on
        // this result: 20.34 less 5.00 leaves 15.34, less 10.00 paid leaves 5.34.
        r.remainingAmount = shown(r.bruttosumme - readBack(kopf.anzahlung));
        r.outstanding = shown(r.remainingAmount - kopf.bezahlt);
        r.quantitySum = sum;
        r.summeTM = summeTM;
    } catch (const CurrencyError &e) {
        // An overflow can strike after some fields are filled, so the result starts afresh and
        // carries only the error.
        r = DocumentTotals();
        r.fehler = DocumentErrors::overflowError(e);
    }
    return r;
}

DocumentTotals::StoredTotals DocumentTotals::recompute(const QVector<StoredRow> &rows, const SumTables &tabellen,
                                                       bool netto, Currency anzahlung, qint64 stdTaxRate,
                                                       DocumentError *error)
{
    // `error` must not be null: it is written without a test, and only on failure, so the caller
    // has to pass it in cleared.
    StoredTotals t;
    try {
        VatGroups groups;
        Currency sum, summeTM;
        for (const StoredRow &z : rows) {
            const auto rate = tabellen.prozent.constFind(z.ustsatz);
            // Skipping here comes before addQuantity, so the unit of a row without a rate row is
            // not checked either.
            if (rate == tabellen.prozent.cend())
                continue;
            VatGroups::Group *g = groups.find(*rate, z.ustsatz);
            if (!g) {
                *error = tooManyGroups();
                return {};
            }
            groups.add(*g, z.wert, z.summenrabattprozent1, z.summenrabattprozent2);
            if (!addQuantity(tabellen, z.einheit, z.mengeist, z.tm, sum, summeTM)) {
                *error = DocumentErrors::noSuchRecord(QStringLiteral("Einheit %1").arg(z.einheit));
                return {};
            }
        }
        for (int k = 0; k < ShownGroups; ++k) {
            // A slot without a VAT row still gets a key, while its base and VAT stay zero.
            t.UstLn[k] = groups.key(k, stdTaxRate);
            if (const VatGroups::Group *g = groups.withRow(k)) {
                t.Bemessungsgrundlage[k] = g->s2;
                t.UstWert[k] = VatGroups::groupVat(*g, netto);
            }
        }
        t.ZwSumme1 = groups.total0();
        t.ZwSumme2 = groups.total1();
        t.WertRabatt1 = cent(groups.total1() - groups.total0());
        t.WertRabatt2 = cent(groups.total2() - groups.total1());
        t.ustsumme = groups.vat(netto);
        if (netto) {
            t.Nettosumme = groups.total2();
            t.Bruttosumme = cent(t.Nettosumme + t.ustsumme);
        } else {
            t.Bruttosumme = groups.total2();
            t.Nettosumme = cent(t.Bruttosumme - t.ustsumme);
        }
        // Here the down payment is subtracted as stored and the difference is rounded, whereas
        // berechnen cuts it to cents first.
        t.EndSumme = cent(t.Bruttosumme - anzahlung);
        t.Mengensumme = sum;
        t.mengensumme2 = summeTM;
    } catch (const CurrencyError &e) {
        *error = DocumentErrors::overflowError(e);
        return {};
    }
    return t;
}

void UnitSum::add(qint64 einheit, Currency menge)
{
    // Once set, the mark stays: after units 1, 2, 2 the sum is still mixed, although the last two
    // agree. The quantity goes on adding, so menge() means something only while unit() has a
    // value.
    if (m_unit && *m_unit != einheit)
        m_mixed = true;
    m_unit = einheit;
    m_quantity += menge;
}

DbError unitShortName(const QSqlDatabase &db, qint64 einheit, QString *name)
{
    // Cleared first, so a failed query or an unknown key leaves an empty name and not the caller's
    // earlier one.
    name->clear();
    QSqlQuery q(db);
    if (const DbError e =
            Db::query(q, QStringLiteral("SELECT kurzbezeichnung FROM Einheiten WHERE Lnummer = ?"), {einheit}))
        return e;
    if (q.next())
        *name = q.value(0).toString().trimmed();
    return {};
}
