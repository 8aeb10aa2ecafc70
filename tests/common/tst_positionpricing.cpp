/*
 * Checks how PositionPricing recalculates a row when one of its fields is left. The row, the
 * charging flags and the article are written as short strings; zeile, flags and artikel turn them
 * into values, leaveField changes the row in place, and text turns it back into a string for the
 * comparison. Prices come through a callback, so the tests also see whether they were looked up at
 * all. inRange and kommastellenPreis are checked on their own.
 */
#include "common/positionpricing.h"

#include <QtTest>

using Feld = PositionPricing::Feld;
// Lets Feld be used as a column type of the test data, which passes through Qt's meta types.
Q_DECLARE_METATYPE(Feld)

namespace {

// Numbers are written with a decimal comma. A mistyped one aborts the whole program through qFatal
// instead of failing a single row.
Currency c(const QString &text)
{
    const std::optional<Currency> v = Currency::parse(text);
    if (!v)
        qFatal("not a number: %s", qPrintable(text));
    return *v;
}

// "anzahl menge tm preis betrag rabatt"
PositionRow zeile(const QString &text)
{
    const QStringList w = text.split(u' ', Qt::SkipEmptyParts);
    Q_ASSERT(w.size() == 6);
    return {c(w[0]), c(w[1]), c(w[2]), c(w[3]), c(w[4]), c(w[5])};
}

QString text(const PositionRow &r)
{
    QStringList w;
    for (Currency v : {r.anzahl, r.menge, r.tm, r.preis, r.betrag, r.discount}) {
        // Four decimals are written, so the loop below stops at the comma at the latest: 250,0000
        // loses its decimals and then the comma, but not the zero of 250.
        QString s = v.toString(4);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u','))
            s.chop(1);
        w << s;
    }
    return w.join(u' ');
}

// p: the price was typed (else the amount); e: priced per unit of quantity; t: charged on dry matter.
PositionCharging flags(const QString &f)
{
    // A missing letter means false: e alone is a typed amount, priced per unit of quantity,
    // without dry matter.
    return {f.contains(u'p'), f.contains(u'e'), f.contains(u't')};
}

// Sacks of 25: tiers from 10, 50 and 100 pieces at 11, 10 and (unused) 0; base price 12.
PricingArticle sack()
{
    PricingArticle a;
    a.inhalt1 = c(QStringLiteral("25"));
    a.menge1 = c(QStringLiteral("10"));
    a.menge2 = c(QStringLiteral("50"));
    a.menge3 = c(QStringLiteral("100"));
    return a;
}

// Base price first, then the tiers for 10, 50 and 100. The 0 at the end is what makes 100 pieces
// fall back to the second tier.
const PriceRow sackPreise{c(QStringLiteral("12")), c(QStringLiteral("11")), c(QStringLiteral("10")), Currency()};

PricingArticle artikel(const QString &name)
{
    // Names not handled below, such as an empty one or big, give the plain sack; feldVerlassen
    // then sets the content for big.
    PricingArticle a = sack();
    if (name == u"fix")
        a.fix1 = true;
    else if (name == u"ohneInhalt")
        a.inhalt1 = Currency();
    else if (name.startsWith(u"tm")) {
        // priced on 30 % dry matter, each point above or below weighted 1.5
        a.verrechnungTmBasis = true;
        // tm0 charges on dry matter but has no basis to compare with.
        a.tmBasis = name == u"tm0" ? Currency() : c(QStringLiteral("30"));
        a.zuschlagTmBasis = c(QStringLiteral("1,5"));
        a.abschlagTmBasis = c(QStringLiteral("1,5"));
    }
    return a;
}

} // namespace

class TestPositionPricing : public QObject
{
    Q_OBJECT

private slots:
    void feldVerlassen_data();
    void feldVerlassen();
    void bereich_data();
    void bereich();
    void kommastellenBeimLaden();
};

// A row gives the field just left, the position before and after, whether the price callback must
// have been called and which field is refused. The six numbers stand in the order count, quantity,
// dry matter, price, amount, discount.
void TestPositionPricing::feldVerlassen_data()
{
    QTest::addColumn<Feld>("feld");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("artikelName");
    QTest::addColumn<bool>("preiseDa");
    QTest::addColumn<int>("kommastellen");
    QTest::addColumn<QString>("nachher");
    QTest::addColumn<bool>("preisGelesen");
    QTest::addColumn<int>("abgelehnt"); // the refused field, -1 = none

    // The container derivation; the price field is set so that no price is looked up.
    QTest::newRow("count fills an empty quantity") << Feld::Anzahl << "10 0 0 1 0 0"
                                                   << "pe"
                                                   << "" << true << 2 << "10 250 0 1 250 0" << false << -1;
    // 10 sacks of 25 would be 250, but a quantity that is already there stays unless the content
    // is fixed.
    QTest::newRow("count keeps a typed quantity") << Feld::Anzahl << "10 200 0 1 0 0"
                                                  << "pe"
                                                  << "" << true << 2 << "10 200 0 1 200 0" << false << -1;
    QTest::newRow("fixed content overrides the quantity") << Feld::Anzahl << "10 200 0 1 0 0"
                                                          << "pe"
                                                          << "fix" << true << 2 << "10 250 0 1 250 0" << false << -1;
    // 110 / 25 = 4,4. Without e the amount is reckoned per container: 4,4 * 1.
    QTest::newRow("quantity gives a fractional count") << Feld::Menge << "0 110 0 1 0 0"
                                                       << "p"
                                                       << "" << true << 2 << "4,4 110 0 1 4,4 0" << false << -1;
    QTest::newRow("fixed content overrides the count") << Feld::Menge << "3 110 0 1 0 0"
                                                       << "p"
                                                       << "fix" << true << 2 << "4,4 110 0 1 4,4 0" << false << -1;
    // Content 0 can neither multiply nor divide, so the quantity stays 0. The amount still
    // follows, from 10 containers at 1.
    QTest::newRow("no content derives nothing") << Feld::Anzahl << "10 0 0 1 0 0"
                                                << "p"
                                                << "ohneInhalt" << true << 2 << "10 0 0 1 10 0" << false << -1;

    // Tiers, by the basis of the row; a tier priced 0 does not count.
    QTest::newRow("tier 3 priced 0 falls to tier 2") << Feld::Menge << "4 100 0 0 0 0"
                                                     << "pe"
                                                     << "" << true << 2 << "4 100 0 10 1000 0" << true << -1;
    QTest::newRow("threshold met exactly") << Feld::Menge << "2 50 0 0 0 0"
                                           << "pe"
                                           << "" << true << 2 << "2 50 0 10 500 0" << true << -1;
    QTest::newRow("just below tier 2") << Feld::Menge << "1 49,99 0 0 0 0"
                                       << "pe"
                                       << "" << true << 2 << "1 49,99 0 11 549,89 0" << true << -1;
    QTest::newRow("no tier reached") << Feld::Menge << "1 5 0 0 0 0"
                                     << "pe"
                                     << "" << true << 2 << "1 5 0 12 60 0" << true << -1;
    QTest::newRow("negative basis takes the base price") << Feld::Menge << "1 -5 0 0 0 0"
                                                         << "pe"
                                                         << "" << true << 2 << "1 -5 0 12 -60 0" << true << -1;
    // The count of 12 reaches only the first tier, at 11, though the quantity of 100 would go
    // further: 12 * 11 = 132.
    QTest::newRow("per container compares the count") << Feld::Menge << "12 100 0 0 0 0"
                                                      << "p"
                                                      << "" << true << 2 << "12 100 0 11 132 0" << true << -1;
    // The flag e decides the basis, not the field that was left: 60 counts here, not the 2 sacks.
    QTest::newRow("per unit compares the quantity when the count is left")
        << Feld::Anzahl << "2 60 0 0 0 0"
        << "pe"
        << "" << true << 2 << "2 60 0 10 600 0" << true << -1;
    // The callback is called and returns nothing; the price is then 0 and the former amount of 5
    // is replaced by 0.
    QTest::newRow("no price row leaves price and amount 0") << Feld::Menge << "1 60 0 0 5 0"
                                                            << "pe"
                                                            << "" << false << 2 << "1 60 0 0 0 0" << true << -1;
    // The amount of 30 is the fixed side: 60 / 25 = 2,4 containers, and 30 / 60 = 0,5 as price.
    QTest::newRow("typed amount: no price finding, price derived")
        << Feld::Menge << "0 60 0 0 30 0"
        << "e"
        << "" << true << 2 << "2,4 60 0 0,5 30 0" << false << -1;

    // The dry-matter basis moves a found price (here the base price 12).
    QTest::newRow("dry matter above the basis") << Feld::Menge << "0 5 32 0 0 0"
                                                << "pe"
                                                << "tm" << true << 2 << "0,2 5 32 13,2 66 0" << true << -1;
    // 28 is 2 of 30 below the basis, one fifteenth; weighted 1,5 that is 10 percent, so 12 becomes
    // 10,8 and the amount 5 * 10,8 = 54.
    QTest::newRow("dry matter below the basis") << Feld::Menge << "0 5 28 0 0 0"
                                                << "pe"
                                                << "tm" << true << 2 << "0,2 5 28 10,8 54 0" << true << -1;
    QTest::newRow("dry matter at the basis") << Feld::Menge << "0 5 30 0 0 0"
                                             << "pe"
                                             << "tm" << true << 2 << "0,2 5 30 12 60 0" << true << -1;
    // The deviation is relative to the basis, so with basis 0 the price has to be left alone.
    QTest::newRow("basis 0 leaves the price") << Feld::Menge << "0 5 32 0 0 0"
                                              << "pe"
                                              << "tm0" << true << 2 << "0,2 5 32 12 60 0" << true << -1;
    // The containers are not derived here either: the count stays 0, although 5 / 25 would give
    // 0,2.
    QTest::newRow("leaving the dry matter finds no price") << Feld::TM << "0 5 32 0 0 0"
                                                           << "pe"
                                                           << "tm" << true << 2 << "0 5 32 0 0 0" << false << -1;

    // The amount rule.
    QTest::newRow("amount with discount") << Feld::Preis << "0 3 0 10 0 10"
                                          << "pe"
                                          << "" << true << 2 << "0 3 0 10 27 10" << false << -1;
    // 35 percent of 3 is 1,05; times 10 is 10,5, less 10 percent is 9,45.
    QTest::newRow("amount on the dry-matter share") << Feld::Preis << "0 3 35 10 0 10"
                                                    << "pet"
                                                    << "" << true << 2 << "0 3 35 10 9,45 10" << false << -1;
    QTest::newRow("amount per container") << Feld::Preis << "4 100 0 10 0 0"
                                          << "p"
                                          << "" << true << 2 << "4 100 0 10 40 0" << false << -1;
    QTest::newRow("amount rounded half away from zero") << Feld::Preis << "0 1 0 0,005 0 0"
                                                        << "pe"
                                                        << "" << true << 2 << "0 1 0 0,005 0,01 0" << false << -1;
    // The flags name a typed amount, yet leaving the price derives the amount: 2 * 1,2345 = 2,469,
    // rounded to 2,47. The 0 decimals apply to derived prices only.
    QTest::newRow("price left as typed, not rounded to the decimals")
        << Feld::Preis << "0 2 0 1,2345 0 0"
        << "e"
        << "" << true << 0 << "0 2 0 1,2345 2,47 0" << false << -1;

    // The price from the amount, to the price decimals.
    QTest::newRow("price from amount") << Feld::Betrag << "0 3 0 0 27 10"
                                       << "pe"
                                       << "" << true << 2 << "0 3 0 10 27 10" << false << -1;
    // 1 / 8 = 0,125, and the half goes away from zero to 0,13; the row with the negative amount
    // does the same on its side.
    QTest::newRow("price from amount, two decimals") << Feld::Betrag << "0 8 0 0 1 0"
                                                     << "e"
                                                     << "" << true << 2 << "0 8 0 0,13 1 0" << false << -1;
    QTest::newRow("price from amount, three decimals") << Feld::Betrag << "0 8 0 0 1 0"
                                                       << "e"
                                                       << "" << true << 3 << "0 8 0 0,125 1 0" << false << -1;
    // 0,125 rounded to whole numbers is 0, which replaces the 7 that was there.
    QTest::newRow("price from amount, no decimals") << Feld::Betrag << "0 8 0 7 1 0"
                                                    << "e"
                                                    << "" << true << 0 << "0 8 0 0 1 0" << false << -1;
    QTest::newRow("negative amount") << Feld::Betrag << "0 8 0 0 -1 0"
                                     << "e"
                                     << "" << true << 2 << "0 8 0 -0,13 -1 0" << false << -1;
    // With unsupported decimals nothing is derived: the 7 stays and no field is reported as
    // refused.
    QTest::newRow("decimals outside 0-4 leave the price") << Feld::Betrag << "0 3 0 7 27 10"
                                                          << "e"
                                                          << "" << true << 5 << "0 3 0 7 27 10" << false << -1;
    // Here the 5 decimals do not matter, since there is no basis to divide by: the old price of 7
    // gives way to 0.
    QTest::newRow("basis 0 gives price 0 whatever the decimals") << Feld::Betrag << "0 0 0 7 27 10"
                                                                 << "e"
                                                                 << "" << true << 5 << "0 0 0 0 27 10" << false << -1;
    // The amount rule backwards: 9,45 / 0,9 = 10,5 and 10,5 / (3 * 0,35) = 10.
    QTest::newRow("price from amount on the dry-matter share") << Feld::Betrag << "0 3 35 0 9,45 10"
                                                               << "et"
                                                               << "" << true << 2 << "0 3 35 10 9,45 10" << false << -1;
    // The share charged is 0, so this counts as basis 0 rather than a division.
    QTest::newRow("dry matter 0 gives price 0") << Feld::Betrag << "0 3 0 7 9,45 10"
                                                << "et"
                                                << "" << true << 2 << "0 3 0 0 9,45 10" << false << -1;
    // Exact: 1 / 3 * 100 / 90 is 0,37037..., a rounded 1 / 3 would give 0,3703.
    QTest::newRow("no rounded intermediate") << Feld::Betrag << "0 3 0 0 1 10"
                                             << "e"
                                             << "" << true << 4 << "0 3 0 0,3704 1 10" << false << -1;
    // 0,2469 / 2 is 0,12345 exactly: to four decimals an exact half goes to even.
    QTest::newRow("half to even at the fourth decimal") << Feld::Betrag << "0 2 0 0 0,2469 0"
                                                        << "e"
                                                        << "" << true << 4 << "0 2 0 0,1234 0,2469 0" << false << -1;

    // The discount moves whichever of the pair was not typed.
    QTest::newRow("discount with typed price") << Feld::Discount << "0 3 0 10 27 20"
                                               << "pe"
                                               << "" << true << 2 << "0 3 0 10 24 20" << false << -1;
    // The amount of 27 stands, so the price rises: 27 / 0,8 / 3 = 11,25.
    QTest::newRow("discount with typed amount") << Feld::Discount << "0 3 0 10 27 20"
                                                << "e"
                                                << "" << true << 2 << "0 3 0 11,25 27 20" << false << -1;

    // A derived value outside its field's range is refused and nothing is written.
    QTest::newRow("derived price too high") << Feld::Betrag << "0 0,01 0 5 999999999 0"
                                            << "e"
                                            << "" << true << 2 << "0 0,01 0 5 999999999 0" << false << int(Feld::Preis);
    // The price is within its own range; the product of about 10^14 is not within that of the
    // amount.
    QTest::newRow("derived amount too high")
        << Feld::Preis << "0 999999999 0 99999 0 0"
        << "pe"
        << "" << true << 2 << "0 999999999 0 99999 0 0" << false << int(Feld::Betrag);
    // 99999 * 100000 is beyond the quantity's range. The refusal comes before the price lookup, so
    // the callback is not called although the price is still to be found.
    QTest::newRow("derived quantity too high") << Feld::Anzahl << "99999 0 0 0 0 0"
                                               << "pe"
                                               << "big" << true << 2 << "99999 0 0 0 0 0" << false << int(Feld::Menge);
}

void TestPositionPricing::feldVerlassen()
{
    QFETCH(Feld, feld);
    QFETCH(QString, vorher);
    QFETCH(QString, flags);
    QFETCH(QString, artikelName);
    QFETCH(bool, preiseDa);
    QFETCH(int, kommastellen);
    QFETCH(QString, nachher);
    QFETCH(bool, preisGelesen);
    QFETCH(int, abgelehnt);

    PricingArticle a = artikel(artikelName);
    if (artikelName == u"big")
        a.inhalt1 = c(QStringLiteral("100000"));
    bool gelesen = false;
    // Notes that it was called, and without preiseDa acts like an article without prices.
    auto preise = [&]() -> std::optional<PriceRow> {
        gelesen = true;
        return preiseDa ? std::optional<PriceRow>(sackPreise) : std::nullopt;
    };
    PositionRow row = zeile(vorher);
    // The :: is needed because the fetched string flags hides the function of that name.
    const std::optional<Feld> refused = PositionPricing::leaveField(feld, row, ::flags(flags), a, preise, kommastellen);

    QCOMPARE(text(row), nachher);
    QCOMPARE(gelesen, preisGelesen);
    QCOMPARE(refused ? int(*refused) : -1, abgelehnt);
}

// The bounds belong to the range. They need not mirror each other: the quantity allows
// 999999999,99 but refuses -100000000.
void TestPositionPricing::bereich_data()
{
    QTest::addColumn<Feld>("feld");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("gilt");

    QTest::newRow("count at the top") << Feld::Anzahl << "99999" << true;
    QTest::newRow("count above") << Feld::Anzahl << "100000" << false;
    QTest::newRow("count at the bottom") << Feld::Anzahl << "-99999" << true;
    QTest::newRow("quantity at the top") << Feld::Menge << "999999999,99" << true;
    QTest::newRow("quantity below") << Feld::Menge << "-100000000" << false;
    QTest::newRow("dry matter at the top") << Feld::TM << "999,99" << true;
    QTest::newRow("dry matter above") << Feld::TM << "1000" << false;
    QTest::newRow("dry matter negative") << Feld::TM << "-0,01" << false;
    QTest::newRow("price at the bottom") << Feld::Preis << "-99999" << true;
    QTest::newRow("price above") << Feld::Preis << "100000" << false;
    QTest::newRow("amount at the bottom") << Feld::Betrag << "-99999999,99" << true;
    QTest::newRow("amount above") << Feld::Betrag << "1000000000" << false;
    QTest::newRow("discount at the top") << Feld::Discount << "99,99" << true;
    // Below 100 a share of the price remains, so deriving the price from the amount does not
    // divide by 0.
    QTest::newRow("discount 100") << Feld::Discount << "100" << false;
    QTest::newRow("discount 0") << Feld::Discount << "0" << true;
}

void TestPositionPricing::bereich()
{
    QFETCH(Feld, feld);
    QFETCH(QString, wert);
    QFETCH(bool, gilt);
    QCOMPARE(PositionPricing::inRange(feld, c(wert)), gilt);
}

// Values outside 0 to 4 are brought to the nearest bound, whereas leaveField does not correct them
// itself, as its rows with 5 decimals show.
void TestPositionPricing::kommastellenBeimLaden()
{
    QCOMPARE(PositionPricing::kommastellenPreis(-1), 0);
    QCOMPARE(PositionPricing::kommastellenPreis(3), 3);
    QCOMPARE(PositionPricing::kommastellenPreis(7), 4);
}

QTEST_GUILESS_MAIN(TestPositionPricing)
#include "tst_positionpricing.moc"
