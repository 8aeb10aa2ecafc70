/*
 * Checks the totals of a document: VAT groups, discounts, net, VAT and gross sums, payments and
 * quantities. Small builders make the positions, tables() supplies the rates and units, and
 * render() turns a result into named texts, so that a data row needs to list only the fields it is
 * about. One group of cases runs DocumentTotals::berechnen alone, another compares it with
 * recompute on the same rows, and the last checks recompute by itself. Expected values are German
 * texts with a decimal comma.
 */
#include "common/documenttotals.h"

#include <QtTest>

using Pos = DocumentTotals::Position;
using Fields = QMap<QString, QString>;
// Test data columns keep their values in a QVariant, so these vector types must be known to the
// meta type system before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(QVector<DocumentTotals::Position>)
Q_DECLARE_METATYPE(QVector<DocumentTotals::StoredRow>)

namespace {

// Takes German notation, as in "5,5" or "900.000.000.000.000". The result of parse is dereferenced
// unchecked, so every literal passed here must be a valid amount.
Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

// A position with a VAT key and an amount; unit 2 (factor 1) and no quantity unless given.
Pos pos(qint64 ust, const char *wert, const char *rabatt1 = "0", const char *rabatt2 = "0")
{
    Pos p;
    p.ustsatz = ust;
    p.einheit = 2;
    p.wert = c(wert);
    p.summenrabattprozent1 = c(rabatt1);
    p.summenrabattprozent2 = c(rabatt2);
    return p;
}

Pos withQuantity(Pos p, const char *m)
{
    p.mengeist = c(m);
    return p;
}

// An absent amount is not the same as zero; the amount given to pos() before is dropped.
Pos withoutAmount(Pos p)
{
    p.wert.reset();
    return p;
}

// Leaves the key absent, which is a different case from a key such as 99 that has no row in
// tables().
Pos withoutRate(Pos p)
{
    p.ustsatz.reset();
    return p;
}

// A position with a quantity but neither VAT key nor amount, so it can affect only the quantity
// sums. `tm` is the dry matter in percent.
Pos menge(qint64 einheit, const char *m, std::optional<const char *> tm = std::nullopt)
{
    Pos p;
    p.einheit = einheit;
    p.mengeist = c(m);
    if (tm)
        p.tm = c(*tm);
    return p;
}

// Rates: 1 the built-in row without percentage, 2 19 %, 3 7 %, 4 0 %, 5 and 7 10 %, 6 20 %,
// 8 5,5 %; further ones from 20 up, one percentage each. Units: 1 without factor, 2 factor 1,
// 3 factor 1000.
SumTables tables()
{
    SumTables t;
    t.prozent = {{1, std::nullopt}, {2, c("19")}, {3, c("7")},  {4, c("0")},
                 {5, c("10")},      {6, c("20")}, {7, c("10")}, {8, c("5,5")}};
    // From 20 to 31 the key equals the percentage, which gives enough distinct rates to go past
    // the limit of ten groups.
    for (int i = 20; i < 32; ++i)
        t.prozent.insert(i, Currency::fromInt(i));
    t.faktor = {{1, std::nullopt}, {2, c("1")}, {3, c("1000")}};
    return t;
}

// Every result as the fields show it; a VAT row as "vatRateText|text|grossAmount|equal|tara|key".
Fields render(const DocumentTotals &s)
{
    Fields f;
    // Only four groups have a row to show; further ones are visible here through the sums alone.
    for (int n = 0; n < 4; ++n) {
        const auto &r = s.ust[n];
        f[QStringLiteral("ust%1").arg(n + 1)] = QStringList{r.vatRateText,
                                                            r.text,
                                                            DocumentTotals::text(r.grossAmount),
                                                            r.equal,
                                                            DocumentTotals::text(r.tara),
                                                            QString::number(r.schluessel)}
                                                    .join(u'|');
    }
    f["zw1"] = DocumentTotals::text(s.subtotal1);
    f["zw2"] = DocumentTotals::text(s.subtotal2);
    f["rabatt1"] = DocumentTotals::text(s.sumDiscountAmount1);
    f["rabatt2"] = DocumentTotals::text(s.sumDiscountAmount2);
    f["panRabatt1"] = s.panRabatt1;
    f["panRabatt2"] = s.panRabatt2;
    f["netto"] = DocumentTotals::text(s.nettosumme);
    f["ust"] = DocumentTotals::text(s.ustsumme);
    f["brutto"] = DocumentTotals::text(s.bruttosumme);
    f["rest"] = DocumentTotals::text(s.remainingAmount);
    f["offen"] = DocumentTotals::text(s.outstanding);
    // Quantities are compared with four decimals, unlike the amounts, which go through
    // DocumentTotals::text.
    f["summe"] = s.quantitySum.toString(4);
    // The sum the editor shows: "unit:quantity", "mixed", or "none" before the first quantity.
    f["gezeigt"] = s.shownQuantity.mixed()  ? QStringLiteral("mixed")
                   : s.shownQuantity.unit() ? QStringLiteral("%1:%2").arg(*s.shownQuantity.unit()).arg(s.shownQuantity.menge().toString(4))
                                            : QStringLiteral("none");
    f["summeTM"] = s.summeTM.toString(4);
    f["fehler"] = QString::number(s.fehler.nummer);
    return f;
}

// What render() gives for a VAT row without a group: blank texts, zero amounts and key 1, the key
// the tests hand to berechnen.
const QString Empty = QStringLiteral("||0,00||0,00|1");

} // namespace

class tst_belegsummen : public QObject
{
    Q_OBJECT

private slots:
    void totals_data()
    {
        QTest::addColumn<bool>("netto");
        QTest::addColumn<QVector<Pos>>("positionen");
        QTest::addColumn<QString>("anzahlung");
        QTest::addColumn<QString>("bezahlt");
        QTest::addColumn<Fields>("expected");

        // The values must be streamed in the order of the columns above. `expected` may name just
        // some fields; totals() ignores the others.
        const auto row = [](const char *name, bool netto, const QVector<Pos> &p, const char *anzahlung,
                            const char *bezahlt, const Fields &expected) {
            QTest::newRow(name) << netto << p << QString(anzahlung) << QString(bezahlt) << expected;
        };
        // One position of `amount` at each rate from..to, `times` over.
        const auto rates = [](int from, int to, int times, const char *amount = "1") {
            // Positions of one rate stand next to each other: rates(20, 29, 2) gives twenty
            // positions in ten groups.
            QVector<Pos> v;
            for (int i = from; i <= to; ++i)
                for (int t = 0; t < times; ++t)
                    v << pos(i, amount);
            return v;
        };
        const bool net = true;
        const bool gross = false;

        // Without positions the down payment still counts: 0 - 50 = -50.
        row("no positions", net, {}, "50", "0",
            {{"zw1", "0,00"},
             {"rabatt1", "0,00"},
             {"netto", "0,00"},
             {"ust", "0,00"},
             {"brutto", "0,00"},
             {"rest", "-50,00"},
             {"panRabatt1", " Rabatt 0,00 ="},
             {"ust1", Empty},
             {"ust4", Empty}});
        // Key 99 has no rate row, so its 100 is in no sum, yet its quantity of 3 at factor 1 is.
        row("keys without rate row count their quantity only", net, {withQuantity(pos(99, "100"), "3"), pos(0, "5")},
            "0", "0", {{"zw1", "0,00"}, {"brutto", "0,00"}, {"ust1", Empty}, {"summe", "3,0000"}});
        // The two 10 % positions meet in row 1: 20,00 with 2,00 VAT. Row 2 has 10,00 at 20 %, also
        // 2,00, so the gross sum is 30 + 4 = 34.
        row("groups in the order first met", net, {pos(5, "10"), pos(6, "10"), pos(5, "10")}, "0", "0",
            {{"ust1", "10| % Ust von|20,00|=|2,00|5"},
             {"ust2", "20| % Ust von|10,00|=|2,00|6"},
             {"ust3", Empty},
             {"netto", "30,00"},
             {"ust", "4,00"},
             {"brutto", "34,00"}});
        // Groups are formed by percentage and not by key. Keys 7 and 5 both mean 10 %, and the row
        // keeps 7 because it came first.
        row("two rate rows of one percentage share the first one's group", net, {pos(7, "10"), pos(5, "10")}, "0", "0",
            {{"ust1", "10| % Ust von|20,00|=|2,00|7"}, {"ust2", Empty}});
        row("net: VAT rounded once per group", net, {pos(2, "0,10"), pos(2, "0,10"), pos(2, "0,10")}, "0", "0",
            {{"netto", "0,30"}, {"ust", "0,06"}, {"brutto", "0,36"}, {"ust1", "19| % Ust von|0,30|=|0,06|2"}});
        // In gross mode the VAT is contained in the amount: 120 * 20 / 120 = 20.
        row("gross: VAT the share of the rate", gross, {pos(6, "120")}, "0", "0",
            {{"brutto", "120,00"}, {"ust", "20,00"}, {"netto", "100,00"}, {"ust1", "20| % Ust in|120,00|=|20,00|6"}});
        // 10 * 5,5 / 105,5 = 0,5213, so 0,52 VAT and 9,48 net.
        row("gross with a broken percentage", gross, {pos(8, "10")}, "0", "0",
            {{"brutto", "10,00"}, {"ust", "0,52"}, {"netto", "9,48"}, {"ust1", "5,5| % Ust in|10,00|=|0,52|8"}});
        // The label names only the value that is discounted, 100,00, although the subtotal of both
        // positions is 150,00.
        row("sum discount 1", net, {pos(4, "100", "10"), pos(4, "50")}, "0", "0",
            {{"zw1", "150,00"},
             {"zw2", "140,00"},
             {"rabatt1", "-10,00"},
             {"panRabatt1", " Rabatt 100,00 ="},
             {"rabatt2", "0,00"},
             {"netto", "140,00"}});
        // The second percentage applies to what the first one left: 100 - 10 = 90, and 5 % of 90
        // is 4,50.
        row("sum discount 2 on the value after discount 1", net, {pos(4, "100", "10", "5")}, "0", "0",
            {{"zw2", "90,00"}, {"rabatt2", "-4,50"}, {"panRabatt2", " Rabatt 90,00 ="}, {"netto", "85,50"}});
        // Each share is 0,005 and becomes 0,00 on its own; added up first, the two would have made
        // 0,01.
        row("discount share cent-rounded per position", net, {pos(4, "0,05", "10"), pos(4, "0,05", "10")}, "0", "0",
            {{"zw1", "0,10"}, {"zw2", "0,10"}, {"rabatt1", "0,00"}});
        // The fifth group, 24 %, has no row but is in the sums: 20 + 21 + 22 + 23 + 24 = 110 VAT.
        row("five percentages: all summed, four shown", net, rates(20, 24, 1, "100"), "0", "0",
            {{"ust4", "23| % Ust von|100,00|=|23,00|23"},
             {"netto", "500,00"},
             {"ust", "110,00"},
             {"brutto", "610,00"}});
        row("cancellation: negative groups have their VAT rows", net, {pos(2, "-100"), pos(3, "-100")}, "0", "0",
            {{"ust1", "19| % Ust von|-100,00|=|-19,00|2"},
             {"ust2", "7| % Ust von|-100,00|=|-7,00|3"},
             {"netto", "-200,00"},
             {"ust", "-26,00"},
             {"brutto", "-226,00"}});
        // Neither result stops at zero: 119 - 150 = -31, and the 10 received lead to -41.
        row("down payment above the gross sum; payments received", net, {pos(2, "100")}, "150", "10",
            {{"brutto", "119,00"}, {"rest", "-31,00"}, {"offen", "-41,00"}});
        row("down payment read back to two decimals", net, {pos(4, "100")}, "10,009", "1,006",
            {{"rest", "90,00"}, {"offen", "88,99"}});
        row("four-decimal amounts count in full", net, {pos(4, "0,005"), pos(4, "0,005")}, "0", "0",
            {{"zw1", "0,01"}, {"netto", "0,02"}});
        // The group of key 3 takes row 1 although it has no amount, so its texts stay blank and
        // the 19 % group moves to row 2.
        row("empty amount adds nothing but opens its group", net, {withoutAmount(pos(3, "0")), pos(2, "10")}, "0", "0",
            {{"ust1", "||0,00||0,00|3"}, {"ust2", "19| % Ust von|10,00|=|1,90|2"}, {"netto", "10,00"}});
        // Unlike an empty amount, an empty key opens no group, and the 10 is in no sum.
        row("empty VAT key skips the value", net, {withoutRate(pos(2, "10"))}, "0", "0",
            {{"netto", "0,00"}, {"ust1", Empty}});
        // A missing percentage is treated as 0 %: both amounts meet in one row, 10 + 5 = 15,
        // without VAT.
        row("rates without percentage share one group", net, {pos(1, "10"), pos(1, "5")}, "0", "0",
            {{"ust1", "0| % Ust von|15,00|=|0,00|1"}, {"ust2", Empty}, {"netto", "15,00"}});
        // 2,5 * 1000 + 7 * 1 = 2507; unit 1 has no factor, so its 100 adds nothing to either sum.
        // The dry matter is 40 % of 2500 = 1000.
        row("quantity and dry matter through the unit's factor", net,
            {menge(3, "2,5", "40"), menge(2, "7"), menge(1, "100", "50")}, "0", "0",
            {{"summe", "2507,0000"}, {"summeTM", "1000,0000"}});
        // The sum shown stands in the rows' own unit (not the stored kilograms), and not at all
        // for rows of several units.
        row("shown sum: one unit", net, {menge(3, "2,5"), menge(3, "4")}, "0", "0",
            {{"summe", "6500,0000"}, {"gezeigt", "3:6,5000"}});
        row("shown sum: two units", net, {menge(3, "2,5"), menge(2, "7")}, "0", "0",
            {{"summe", "2507,0000"}, {"gezeigt", "mixed"}});
        // A quantity sum of zero is not enough to tell "nothing entered"; the shown sum has a
        // state of its own for it.
        row("shown sum: no quantity", net, {pos(2, "10")}, "0", "0", {{"summe", "0,0000"}, {"gezeigt", "none"}});
        // Keys 20 to 30 are eleven percentages. The run ends with error 9 and leaves the net sum
        // at zero, not at a partial sum.
        row("eleventh percentage", net, rates(20, 30, 1), "0", "0", {{"fehler", "9"}, {"netto", "0,00"}});
        // The limit counts percentages, not positions: twenty positions of 1 at ten rates pass and
        // add up to 20.
        row("ten percentages are the limit", net, rates(20, 29, 2), "0", "0", {{"fehler", "0"}, {"netto", "20,00"}});
        // Unit 77 is missing from the factors. The error also voids the gross sum of the valid
        // first position.
        row("unit without row", net, {pos(2, "10"), menge(77, "1")}, "0", "0",
            {{"fehler", "3021"}, {"brutto", "0,00"}});
        // Each amount fits into Currency, but their sum does not; this must come back as error 6
        // and not as a wrapped number.
        row("overflow", net, {pos(2, "900.000.000.000.000"), pos(2, "900.000.000.000.000")}, "0", "0",
            {{"fehler", "6"}});
    }

    void totals()
    {
        QFETCH(bool, netto);
        QFETCH(QVector<Pos>, positionen);
        QFETCH(QString, anzahlung);
        QFETCH(QString, bezahlt);
        QFETCH(Fields, expected);
        const DocumentTotals s = DocumentTotals::berechnen(
            positionen, tables(), {netto, *Currency::parse(anzahlung), *Currency::parse(bezahlt), 1, "Rabatt"});
        const Fields actual = render(s);
        // Only the listed fields are compared. A field name that render() does not produce yields
        // an empty text and so fails against any non-empty expectation.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(
                actual.value(it.key()) == it.value(),
                qPrintable(QStringLiteral("%1: %2, expected %3").arg(it.key(), actual.value(it.key()), it.value())));
    }

    // Each group's VAT is rounded once, from the exact value, to cents (half away from zero); the
    // editor shows and stores the same cents as the totals of the invoicing run and of a
    // conversion source, and net + VAT = gross.
    void vatOnce_data()
    {
        QTest::addColumn<bool>("netto");
        QTest::addColumn<QVector<Pos>>("positionen");
        QTest::addColumn<QStringList>("expected"); // VAT of group 1, VAT sum, net, gross

        // 99999,99 * 19 / 119 is 15.966,384958. Rounding to four decimals first would give
        // 15.966,3850 and then 15.966,39, one cent too much.
        QTest::newRow("gross 19 %: 15.966,384958 is not rounded up through 15.966,3850")
            << false << QVector<Pos>{pos(2, "99999,99")}
            << QStringList{"15.966,38", "15.966,38", "84.033,61", "99.999,99"};
        QTest::newRow("its cancellation") << false << QVector<Pos>{pos(2, "-99999,99")}
                                          << QStringList{"-15.966,38", "-15.966,38", "-84.033,61", "-99.999,99"};
        // 0,03 * 20 / 120 is exactly 0,005.
        QTest::newRow("gross 20 %: an exact half cent rounds up")
            << false << QVector<Pos>{pos(6, "0,03")} << QStringList{"0,01", "0,01", "0,02", "0,03"};
        // 0,09 * 5,5 % = 0,00495; a detour through four decimals would make it 0,0050 and then a
        // full cent.
        QTest::newRow("net 5,5 %: 0,00495 is no cent") << true << QVector<Pos>{pos(8, "0,09")}
                                                         << QStringList{"0,00", "0,00", "0,09", "0,09"};
        // -1,00 * 5,5 % = -0,055, which becomes -0,06 and not -0,05.
        QTest::newRow("net 5,5 %: an exact half cent rounds away from zero")
            << true << QVector<Pos>{pos(8, "-1,00")} << QStringList{"-0,06", "-0,06", "-1,00", "-1,06"};
        // 0,0133 and 0,0049 round to 0,01 and 0,00, sum 0,01. Rounding the unrounded sum of 0,0182
        // would give 0,02.
        QTest::newRow("two groups: the VAT sum is the sum of their cents")
            << true << QVector<Pos>{pos(2, "0,07"), pos(3, "0,07")} << QStringList{"0,01", "0,01", "0,14", "0,15"};
    }

    void vatOnce()
    {
        QFETCH(bool, netto);
        QFETCH(QVector<Pos>, positionen);
        QFETCH(QStringList, expected);
        const DocumentTotals s = DocumentTotals::berechnen(positionen, tables(), {netto, {}, {}, 1, "Rabatt"});
        QCOMPARE(s.fehler.nummer, 0);
        // Four decimals on both sides, so a fraction below a cent in either result is not hidden
        // by the formatting.
        const auto t = [](Currency v) { return v.toString(4, true); };
        QCOMPARE((QStringList{DocumentTotals::text(s.ust[0].tara), DocumentTotals::text(s.ustsumme),
                              DocumentTotals::text(s.nettosumme), DocumentTotals::text(s.bruttosumme)}),
                 expected);
        // The texts above have two decimals and would hide a remainder; this compares the value
        // itself.
        QCOMPARE(s.ust[0].tara, s.ust[0].tara.rounded(2));
        QCOMPARE(s.nettosumme + s.ustsumme, s.bruttosumme);

        QVector<DocumentTotals::StoredRow> zeilen;
        // Key and amount are dereferenced here, so each position in vatOnce_data must have both.
        for (const Pos &p : positionen)
            zeilen.append({*p.ustsatz, p.einheit, *p.wert, {}, {}, {}, {}});
        DocumentError fehler;
        const auto stored = DocumentTotals::recompute(zeilen, tables(), netto, {}, 1, &fehler);
        QCOMPARE(fehler.nummer, 0);
        // The same positions, passed as stored rows, must give the same amounts as berechnen, down
        // to the base of the first group.
        QCOMPARE(
            (QStringList{t(stored.UstWert[0]), t(stored.ustsumme), t(stored.Nettosumme), t(stored.Bruttosumme),
                         t(stored.Bemessungsgrundlage[0])}),
            (QStringList{t(s.ust[0].tara), t(s.ustsumme), t(s.nettosumme), t(s.bruttosumme), t(s.ust[0].grossAmount)}));
    }

    // The stored totals of a conversion source: every row's stored percentages apply, a row
    // without its rate row is left out of every sum, and each group's VAT is in cents.
    void recompute_data()
    {
        // `expected` holds, in this order, the keys of the four groups, base and VAT of the first
        // group, net, VAT sum, gross, first subtotal and quantity sum.
        QTest::addColumn<bool>("netto");
        QTest::addColumn<QVector<DocumentTotals::StoredRow>>("zeilen");
        QTest::addColumn<QStringList>("expected");

        using R = DocumentTotals::StoredRow;
        // One group is used, so the other three keys are 1. 100 at 20 % gives 20 VAT and 120
        // gross.
        QTest::newRow("net 20 %") << true << QVector<R>{R{6, 2, c("100"), c("4"), c("0"), {}, {}}}
                                  << QStringList{"6,1,1,1", "100,0000", "20,0000",  "100,0000",
                                                 "20,0000", "120,0000", "100,0000", "4,0000"};
        // The base stays the gross 120, which contains 20 VAT and leaves 100 net.
        QTest::newRow("gross 20 %") << false << QVector<R>{R{6, 2, c("120"), c("4"), c("0"), {}, {}}}
                                    << QStringList{"6,1,1,1", "120,0000", "20,0000",  "100,0000",
                                                   "20,0000", "120,0000", "120,0000", "4,0000"};
        // The zero amount of key 3 still keeps its group. Key 99 is left out with its 500 and its
        // quantity of 1000. Key 4 has 10 less 10 % = 9, so net is 0,10 + 9 = 9,10 and the subtotal
        // 10,10. The quantities are 1 + 1 + 2 * 1000 = 2002.
        QTest::newRow("group VAT in cents, emptied groups and stored discounts")
            << true
            << QVector<R>{R{2, 2, c("0,10"), c("1"), c("0"), {}, {}}, R{3, 2, c("0"), c("1"), c("0"), {}, {}},
                          R{99, 2, c("500"), c("1000"), c("0"), {}, {}}, R{4, 3, c("10"), c("2"), c("50"), c("10"), {}}}
            << QStringList{"2,3,4,1", "0,1000", "0,0200", "9,1000", "0,0200", "9,1200", "10,1000", "2002,0000"};
    }

    void recompute()
    {
        QFETCH(bool, netto);
        QFETCH(QVector<DocumentTotals::StoredRow>, zeilen);
        QFETCH(QStringList, expected);
        DocumentError fehler;
        const auto t = DocumentTotals::recompute(zeilen, tables(), netto, c("0"), 1, &fehler);
        // The error is checked before the sums, so a failed run is reported by its number and not
        // as a wrong amount.
        QCOMPARE(fehler.nummer, 0);
        QStringList keys;
        for (qint64 k : t.UstLn)
            keys << QString::number(k);
        QCOMPARE((QStringList{keys.join(u','), t.Bemessungsgrundlage[0].toString(4), t.UstWert[0].toString(4),
                              t.Nettosumme.toString(4), t.ustsumme.toString(4), t.Bruttosumme.toString(4),
                              t.ZwSumme1.toString(4), t.Mengensumme.toString(4)}),
                 expected);
    }
};

// The cases compare values and texts only, so a core application without a display is enough. The
// moc file must be included here because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_belegsummen)
#include "tst_belegsummen.moc"
