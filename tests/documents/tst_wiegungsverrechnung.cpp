// The invoicing of weighings without its window: positions grouped from the weighings, priced
// with tiers and the dry-matter bonus, the head and totals written in one transaction per
// document, and the run over several addresses with its refusals and its end at a missing row.
#include "wiegungsanlage.h"

#include "common/numbers.h"
#include "common/positionarray.h"
#include "documents/wiegungsverrechnung.h"
#include "operations/vertragsauswertung.h"
#include "weighing/weighingstore.h"

#include "support/anderswo.h"

using Gruppierung = Wiegungsverrechnung::Gruppierung;
// QFETCH and QTest::addColumn pass values through QVariant, which takes the nested enum only once
// it is declared as a metatype. The macro accepts a single name at file scope, so the alias has to
// come before it.
Q_DECLARE_METATYPE(Gruppierung)

class tst_wiegungsverrechnung : public QObject
{
    Q_OBJECT

    std::unique_ptr<Wiegungsanlage> a;

    // Fetched anew on each call, so a test works on the database of the plant that init() has just
    // built and holds no handle from an earlier one.
    QSqlDatabase db() const { return PlantDb::plantDatabase(); }
    // For tests in which the filter is merely a means: a selection without a filter stops the
    // whole program instead of failing one test. Selections that are meant to have no filter go
    // through filtern(), which calls bedingung itself and checks the empty optional. The last
    // argument is false here for the run and true there for the print query.
    SqlFilter filter(const WiegungenFiltern::Auswahl &w)
    {
        const std::optional<SqlFilter> f = WiegungenFiltern::bedingung(db(), w, false);
        if (!f)
            qFatal("no filter");
        return *f;
    }
    Wiegungsverrechnung::Beleg beleg(int art = 7, Gruppierung g = Gruppierung::Artikel)
    {
        // The empty third value is the delivery date. dokument() relies on it when it expects
        // Datum2 to equal the document date.
        return {art, QStringLiteral("20240603"), QString(), g};
    }
    // Reads one column of a document's head by kind and number, since the same number may occur in
    // several kinds. Without such a row the result is an invalid QVariant, which is how the tests
    // prove that a document was not written. The number is formatted with six significant digits,
    // so 500 becomes "500"; a number of seven digits would turn into exponent form.
    QVariant kopf(double nummer, const char *feld, int art = 7)
    {
        return a->wert(QStringLiteral("select \"%1\" from \"Vorgänge\" where Art = %2 and nummer = %3")
                           .arg(QString::fromUtf8(feld))
                           .arg(art)
                           .arg(nummer)
                           .toUtf8());
    }
    int anzahl(const char *sql) { return a->wert(sql).toInt(); }

private slots:
    // Each data row gets its own plant, so articles, prices and settings changed by one row do not
    // reach the next. No window is registered here; the run reports through callbacks instead of
    // through dialogs.
    void init()
    {
        a = std::make_unique<Wiegungsanlage>();
        g().MeldungTitel2 = QStringLiteral("Titel2");
    }
    void cleanup()
    {
        // The expected messages belong to the plant's environment, so they have to be counted
        // before the plant is released. A message that was announced but never shown fails the
        // test here.
        QCOMPARE(a->env.dialogs().pending(), 0);
        a.reset();
    }

    // Quantities in the article's unit, the dry matter weighted by the net weights.
    void positionen_data()
    {
        QTest::addColumn<Gruppierung>("gruppierung");
        QTest::addColumn<QStringList>("wiegungen"); // net weight / dry matter
        QTest::addColumn<QStringList>("erwartet");  // mengeist / mengesoll / tm per position
        // 10000 at 20 % gives 2000 dry, 30000 at 30 % gives 9000; together 11000 of 40000, which
        // is 27.5 %. A plain mean of the two percentages would give 25 and fail.
        QTest::newRow("per article") << Gruppierung::Artikel << QStringList{"10000/20", "30000/30"}
                                     << QStringList{"40000/11000/27.5"};
        // The two weighings at 30 % merge although another one lies between them: 100 + 300 = 400,
        // of which 120 is dry. The one at 32 % stays alone with 64 of 200.
        QTest::newRow("per dry matter") << Gruppierung::TM << QStringList{"100/30", "200/32", "300/30"}
                                        << QStringList{"400/120/30", "200/64/32"};
        // The weighings are entered as 32, 30, 31 and expected as 30, 31, 32, so the result cannot
        // pass by keeping the order of entry.
        QTest::newRow("per weighing in dry-matter order")
            << Gruppierung::Wiegung << QStringList{"100/32", "200/30", "300/31"}
            << QStringList{"200/60/30", "300/93/31", "100/32/32"};
    }
    void positionen()
    {
        QFETCH(Gruppierung, gruppierung);
        QFETCH(QStringList, wiegungen);
        QFETCH(QStringList, erwartet);
        for (const QString &w : wiegungen)
            a->wiegung(a->adressen[0], a->mais, w.section(u'/', 0, 0).toUtf8(), w.section(u'/', 1, 1).toUtf8());
        // The order matters: positionenBilden fills the array and returns the number of positions,
        // and preisen then works on that array. Comparing the count first keeps the loop below
        // from hiding a surplus or missing position.
        Wiegungsverrechnung v;
        PositionArray p;
        QCOMPARE(v.positionenBilden(db(), filter(a->auswahl()), a->adressen[0], beleg(7, gruppierung), p),
                 int(erwartet.size()));
        DocumentError f;
        v.preisen(db(), p, &f);
        QVERIFY(!f);
        QStringList ist;
        // Positions count from 1, so the loop runs up to and including PositionenAnzahl().
        for (int i = 1; i <= p.PositionenAnzahl(); ++i)
            ist << QStringLiteral("%1/%2/%3")
                       .arg(p[i].mengeist.toDouble())
                       .arg(p[i].mengesoll.toDouble())
                       .arg(p[i].tm.toDouble());
        QCOMPARE(ist, erwartet);
        // The position's text has a fixed length and is filled up with blanks, hence the trim
        // before comparing.
        QCOMPARE(p[1].text.value().trimmed(), QStringLiteral("Silomais"));
        // ustsatz holds the key of the tax rate row, not the percentage; key 3 is the rate that
        // preis() calculates with 7 %.
        QCOMPARE(p[1].ustsatz, qint64(3));
    }

    // Tiers (menge1 100, menge2 200, Menge3 500; prices 5, 4, 3, 0), the dry-matter basis and
    // billing by dry matter: the unit price and the cent-rounded value.
    void preis_data()
    {
        QTest::addColumn<QString>("menge");
        QTest::addColumn<QString>("tm");
        QTest::addColumn<QString>("artikel"); // extra article settings
        QTest::addColumn<bool>("preiszeile");
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("wert");
        const QString ohne;
        // A threshold belongs to its own tier: exactly 200 already gets price 3, so 200 x 3 = 600.
        // The row with 100 checks the same for tier 1, and 99,99 the side just below it.
        QTest::newRow("tier 2 at its threshold") << "200"
                                                 << "30" << ohne << true << "3"
                                                 << "600";
        // Tier 3 is reached at 500 but its price is 0. This counts as no price, so tier 2 applies
        // and the value is 500 x 3 = 1500 instead of nothing.
        QTest::newRow("tier 3 without price: tier 2") << "500"
                                                      << "30" << ohne << true << "3"
                                                      << "1500";
        QTest::newRow("tier 1") << "100"
                                << "30" << ohne << true << "4"
                                << "400";
        QTest::newRow("below every tier") << "99,99"
                                          << "30" << ohne << true << "5"
                                          << "499,95";
        // An article without a price row is no error: the position stays in the document with
        // price and value 0, and preis() still expects preisen to succeed.
        QTest::newRow("no price row") << "200"
                                      << "30" << ohne << false << "0"
                                      << "0";
        QTest::newRow("bonus above the basis")
            << "50"
            << "33"
            << "VerrechnungTMBasis = 1, TMBasis = 300000, ZuschlagTMBasis = 20000, AbschlagTMBasis = 15000" << true
            << "6"
            << "300";
        // With a basis of 30 and a deduction factor of 1,5, three points too few count as 4,5: 5 /
        // 30 x (30 - 4,5) = 4,25, and 50 x 4,25 = 212,5. The settings are stored in
        // ten-thousandths, so 15000 stands for 1,5 and 300000 for 30.
        QTest::newRow("deduction below the basis")
            << "50"
            << "27"
            << "VerrechnungTMBasis = 1, TMBasis = 300000, ZuschlagTMBasis = 20000, AbschlagTMBasis = 15000" << true
            << "4,25"
            << "212,5";
        // The billed quantity is the dry part, 20 x 30 % = 6, and 6 x 5 = 30. The unit price stays
        // at the base price 5.
        QTest::newRow("billed by dry matter") << "20"
                                              << "30"
                                              << "VerrechnungTM = 1" << true << "5"
                                              << "30";
        // 33,333 x 5 = 166,665, which is rounded up to 166,67. The unit price itself is left as it
        // is.
        QTest::newRow("value rounded to cents") << "33,333"
                                                << "30" << ohne << true << "5"
                                                << "166,67";
    }
    void preis()
    {
        QFETCH(QString, menge);
        QFETCH(QString, tm);
        QFETCH(QString, artikel);
        QFETCH(bool, preiszeile);
        QFETCH(QString, preis);
        QFETCH(QString, wert);
        // Below the first tier the base price 5 applies: 5 / 30 x (33 + 3 x 1) = 6 with the bonus.
        if (!artikel.isEmpty())
            a->exec(QStringLiteral("update Artikel set %1 where Lnummer = ?").arg(artikel), {a->mais});
        if (!preiszeile)
            a->exec("delete from Preise where artikel = ?", {a->mais});
        a->wiegung(a->adressen[0], a->mais, menge.toUtf8(), tm.toUtf8());
        Wiegungsverrechnung v;
        PositionArray p;
        QCOMPARE(v.positionenBilden(db(), filter(a->auswahl()), a->adressen[0], beleg(), p), 1);
        DocumentError f;
        const DocumentTotals::StoredTotals t = v.preisen(db(), p, &f);
        QVERIFY(!f);
        QCOMPARE(p[1].preis, c(preis.toUtf8()));
        QCOMPARE(p[1].wert, c(wert.toUtf8()));
        // Net list at 7 %: the slot's base and its VAT rounded to cents in the sum.
        QCOMPARE(t.Bemessungsgrundlage[0], p[1].wert > Currency() ? p[1].wert : Currency());
        // The expected tax is taken from the rounded value and then rounded itself: 499,95 x 7 /
        // 100 = 34,9965 becomes 35,00, and 166,67 gives 11,6669 and so 11,67.
        Currency ust = Currency::mulDiv(p[1].wert, c("7"), c("100"));
        QCOMPARE(t.ustsumme, KaufmRunden2(ust));
        // The slot is assigned even when the value is 0, so the row without a price also expects
        // key 3 here.
        QCOMPARE(t.UstLn[0], qint64(3));
    }

    // Two rates of one percentage share their slot under the first key; slots 2 to 4 stay on the
    // built-in rate. A gross list takes the VAT out of the base.
    void ustSlots()
    {
        // A second row with 7 %, stored as 70000, under another key. Its Lnummer is what the tax
        // table refers to, so that key is read back instead of using the nummer 9.
        a->exec("insert into \"Steuersätze\" (nummer, Prozent) values (9, 70000)");
        const qint64 sieben = a->wert("select max(Lnummer) from \"Steuersätze\"").toLongLong();
        a->exec("insert into Artikel (\"kürzel\", bezeichnung, Text, Einheit, Artikelgruppe, gebinde1, aktiv) values "
                "('GERSTE', 'Gerste', 'Gerste', 3, 6, 1, 1)");
        const qint64 gerste = a->wert("select lnummer from Artikel where \"kürzel\" = 'GERSTE'").toLongLong();
        // Only article group 6 is moved to the new rate. Barley belongs to it, while the maize
        // keeps key 3, so the document holds two keys with one percentage.
        a->exec("update Steuertabellen set verkaufustsatz = ? where Artikelgruppe = 6 and steuergruppe = 2", {sieben});
        a->preise(gerste, "1", "0", "0", "0");
        a->wiegung(a->adressen[0], a->mais, "10", "30");   // 50,00 at rate 3
        a->wiegung(a->adressen[0], gerste, "33,33", "30"); // 33,33 at the second 7 % row
        Wiegungsverrechnung v;
        PositionArray p;
        v.positionenBilden(db(), filter(a->auswahl()), a->adressen[0], beleg(), p);
        DocumentError f;
        DocumentTotals::StoredTotals t = v.preisen(db(), p, &f);
        QVERIFY(!f);
        // Key 3 comes first because the maize position does. The barley's key appears in no slot,
        // and the three free slots carry the standard rate instead of 0.
        QCOMPARE(t.UstLn,
                 (std::array<qint64, 4>{3, g().StdLNrSteuersaetze, g().StdLNrSteuersaetze, g().StdLNrSteuersaetze}));
        // 50,00 + 33,33 = 83,33 in the one shared slot. 7 % of it is 5,8331, rounded to 5,83, and
        // the gross sum is 83,33 + 5,83 = 89,16.
        QCOMPARE(t.Bemessungsgrundlage[0], c("83,33"));
        QCOMPARE(t.UstWert[0], c("5,83"));
        QCOMPARE(t.ustsumme, c("5,83"));
        QCOMPARE(t.Bruttosumme, c("89,16"));

        a->exec("update Preislisten set netto = 0 where Lnummer = 2");
        // The same array is filled again. The gross sum of 83,33 below shows that the positions of
        // the first pass were replaced, not added to.
        v.positionenBilden(db(), filter(a->auswahl()), a->adressen[0], beleg(), p);
        t = v.preisen(db(), p, &f);
        // On a gross list the prices already contain the tax: 83,33 / 1,07 = 77,878..., rounded to
        // 77,88, and the tax is the remainder 5,45. Taking the difference keeps net plus tax equal
        // to gross to the cent.
        QCOMPARE(t.Bruttosumme, c("83,33"));
        QCOMPARE(t.ustsumme, c("83,33") - c("77,88"));
        QCOMPARE(t.Nettosumme + t.ustsumme, t.Bruttosumme);
    }

    // A document: number, address lines, the settings' defaults for the built-in references, the
    // kind's report forms, the stock mark of its kind as the editor presets it, and its movements.
    void dokument_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("richtung");
        QTest::addColumn<int>("formular");
        QTest::addColumn<int>("lagerbewegung");
        QTest::newRow("invoice") << 7 << 0 << 13 << 1;
        QTest::newRow("incoming invoice") << 17 << 1 << 22 << 0;
        // The sales setting for stock movement is switched on in dokument(), yet an offer expects
        // 0, as the setting concerns invoices. The incoming invoice follows the purchase setting,
        // which is off.
        QTest::newRow("offer") << 1 << 0 << 1 << 0;
    }
    void dokument()
    {
        QFETCH(int, art);
        QFETCH(int, richtung);
        QFETCH(int, formular);
        QFETCH(int, lagerbewegung);
        // Naming each row after its own number makes the stored form name tell which row it was
        // taken from. For an invoice, FormularName1 is expected from row 13 and FormularName3 from
        // row 15.
        a->exec("update Einstellungformulare set Drucker = 'Vorlage ' || nummer, Kopien = 2, formular = 1");
        a->exec("update Einstellungen set LagerbewegungZukaufRechnung = 0, LagerbewegungVerkaufRechnung = 1, "
                "zahlungsziel = 2");
        // The customer's own payment term 1 and employee 9999 must not reach the document. It is
        // expected to carry the term 2 and the Vertreter from the settings instead. The empty
        // title and the first name show how the name line is put together.
        a->exec("update Kunden set Titel = '', Vorname = 'Hans', zahlungsziel = 1, Tour = 1, Mitarbeiter = 9999 "
                "where Lnummer = ?",
                {a->adressen[0]});
        a->wiegung(a->adressen[0], a->mais, "200", "30");
        a->wiegung(a->adressen[0], a->mais, "300", "30");
        Wiegungsverrechnung v;
        PositionArray p;
        QList<Wiegungsverrechnung::Meldung> messages;
        // Grouped per weighing, so two weighings of equal dry matter give two positions; per
        // article or per dry matter they would merge and the count of two movements below would
        // fail.
        QVERIFY(v.Lauf(db(), filter(a->auswahl(art)), {a->adressen[0]}, 500, beleg(art, Gruppierung::Wiegung), p,
                       [&](const Wiegungsverrechnung::Meldung &m) { messages << m; }));
        QVERIFY(messages.isEmpty());
        const qint64 k = kopf(500, "Lnummer", art).toLongLong();
        QVERIFY(k > 0);
        QCOMPARE(kopf(500, "Kundenname", art).toString(), QStringLiteral("Bauer9 Hans"));
        // The trailing blank is part of the expected value: the line is the form of address
        // followed by the title, which is empty here.
        QCOMPARE(kopf(500, "Rechnungsadresse1", art).toString(), QStringLiteral("Herr "));
        QCOMPARE(kopf(500, "Lieferadresse5", art).toString(), QStringLiteral("1010 Wien"));
        // Run without a delivery date: delivered on the document's date.
        QCOMPARE(kopf(500, "Datum2", art).toString(), kopf(500, "Datum1", art).toString());
        QCOMPARE(kopf(500, "zahlungsziel", art), a->wert("select zahlungsziel from Einstellungen"));
        QCOMPARE(kopf(500, "Mitarbeiter", art), a->wert("select Vertreter from Einstellungen"));
        QCOMPARE(kopf(500, "FormularName1", art).toString(), QStringLiteral("Vorlage %1").arg(formular));
        QCOMPARE(kopf(500, "FormularName3", art).toString(), QStringLiteral("Vorlage %1").arg(formular + 2));
        QCOMPARE(kopf(500, "Lagerbewegung", art).toInt(), lagerbewegung);
        QCOMPARE(kopf(500, "kommastellenmenge", art).toInt(), 2);
        QVERIFY(!kopf(500, "DatumAnlage", art).toString().isEmpty());
        // Sums over both positions: 200 + 300 = 500 in the article's unit, and 30 % of it, 150, as
        // the second quantity.
        QCOMPARE(Currency::fromSql(kopf(500, "Mengensumme", art)), c("500"));
        QCOMPARE(Currency::fromSql(kopf(500, "mengensumme2", art)), c("150"));
        // Kind, direction and stock mark are repeated in each movement, so the query counts only
        // rows that agree with the head in all of them.
        QCOMPARE(anzahl(QStringLiteral("select count(*) from Bewegungen where Vorgang = %1 and Richtung = %2 and "
                                       "Belegeart = %3 and Text = 'Silomais' and Artikeltext = 'rtf' and "
                                       "Lagerbewegung = %4")
                            .arg(k)
                            .arg(richtung)
                            .arg(art)
                            .arg(lagerbewegung)
                            .toUtf8()),
                 2);
    }

    // Numbers follow the addresses in the order of their short codes as text; a taken number is
    // refused for its address alone, a document that fails leaves nothing and the run goes on.
    void lauf()
    {
        for (qint64 adr : a->adressen)
            a->wiegung(adr, a->mais, "100", "30");
        // Puts an existing invoice in the way of the run, which starts at 10 and needs 11 for its
        // second address.
        a->exec("update \"Vorgänge\" set nummer = 11 where Art = 7 and nummer = 56");
        // The third address ("9", last as text) names a state that does not exist.
        a->exec("update Kunden set Staat = 999 where Lnummer = ?", {a->adressen[0]});
        // Taken after the renumbering and before the run, so the comparison at the end shows that
        // the run added document 10 and no other, and removed none.
        const QString vorher = a->wert("select group_concat(Lnummer) from \"Vorgänge\"").toString();
        Wiegungsverrechnung v;
        PositionArray p;
        QList<Wiegungsverrechnung::Meldung> m;
        const std::optional<QList<qint64>> adr = WiegungenFiltern::adressen(db(), filter(a->auswahl()), a->auswahl());
        QVERIFY(adr);
        // Sorted as text, "10" and "11" come before "9". The first address of the plant is
        // therefore the last one invoiced and would get number 12.
        QCOMPARE(*adr, (QList<qint64>{a->adressen[1], a->adressen[2], a->adressen[0]}));
        // No write lock may be held while a message waits for the user.
        bool offen = false;
        // The run returns true although two addresses were refused, because a refusal concerns its
        // address alone. The probe becomes the outer guard only if no transaction is open at that
        // moment, and it ends with the callback, so it does not disturb the next document. One
        // open transaction is enough to leave the flag set.
        QVERIFY(v.Lauf(db(), filter(a->auswahl()), *adr, 10, beleg(), p, [&](const Wiegungsverrechnung::Meldung &x) {
            m << x;
            TransactionGuard probe(db());
            offen = offen || !probe.isOuter();
        }));
        QVERIFY(!offen);
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[0].art, Wiegungsverrechnung::Meldung::NummerVergeben);
        QCOMPARE(m[0].nummer, 11.0);
        QCOMPARE(m[1].art, Wiegungsverrechnung::Meldung::Fehler);
        // Number 12, not 11 or 10: each address uses up its number even when it is refused, so the
        // numbers can be told from the position in the list.
        QCOMPARE(m[1].nummer, 12.0);
        QCOMPARE(kopf(10, "Kunde").toLongLong(), a->adressen[1]);
        QVERIFY(!kopf(12, "Lnummer").isValid());
        // The failed document must leave no movements without a head either, which would show up
        // here if the head alone had been undone.
        QCOMPARE(anzahl("select count(*) from Bewegungen where Vorgang not in (select Lnummer from \"Vorgänge\")"), 0);
        QCOMPARE(a->wert("select group_concat(Lnummer) from \"Vorgänge\" where nummer <> 10 or Art <> 7").toString(),
                 vorher);
    }

    // A missing unit ends the run: earlier documents stay, later addresses get none.
    void abbruch()
    {
        // Unit 99 does not exist. Only the second address has this article, so one document lies
        // before the failure and one intact weighing after it.
        a->exec("insert into Artikel (\"kürzel\", bezeichnung, Einheit, Artikelgruppe, gebinde1, aktiv) values "
                "('X', 'Ohne Einheit', 99, 3, 1, 1)");
        const qint64 x = a->wert("select lnummer from Artikel where \"kürzel\" = 'X'").toLongLong();
        a->wiegung(a->adressen[1], a->mais, "100", "30");
        a->wiegung(a->adressen[2], x, "100", "30");
        a->wiegung(a->adressen[0], a->mais, "100", "30");
        Wiegungsverrechnung v;
        PositionArray p;
        QList<Wiegungsverrechnung::Meldung> m;
        // Here the result is false and the message is Abbruch, while the missing state in lauf()
        // gives true and Fehler. The third address could be invoiced without trouble, so its
        // missing number 22 proves that the run really ended.
        QVERIFY(!v.Lauf(db(), filter(a->auswahl()), {a->adressen[1], a->adressen[2], a->adressen[0]}, 20, beleg(), p,
                        [&](const Wiegungsverrechnung::Meldung &x) { m << x; }));
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].art, Wiegungsverrechnung::Meldung::Abbruch);
        QVERIFY(kopf(20, "Lnummer").isValid());
        QVERIFY(!kopf(21, "Lnummer").isValid());
        QVERIFY(!kopf(22, "Lnummer").isValid());
    }

    // The run tells each address before its document; a stop asked for there ends it between two
    // documents, the earlier ones stored.
    void fortschritt()
    {
        for (qint64 adr : a->adressen)
            a->wiegung(adr, a->mais, "100", "30");
        struct Aufzeichnung : Progress
        {
            QStringList texte;
            void report(const QString &text, int prozent) override
            {
                texte << QStringLiteral("%1 %2").arg(text).arg(prozent);
            }
            // The stop is requested once the second address has been reported. Its document is not
            // written although its text was already shown, and no third report may follow.
            bool stopRequested() override { return texte.size() == 2; }
        } box;
        Wiegungsverrechnung v;
        PositionArray p;
        QList<Wiegungsverrechnung::Meldung> m;
        QVERIFY(v.Lauf(
            db(), filter(a->auswahl()), {a->adressen[1], a->adressen[2], a->adressen[0]}, 30, beleg(), p,
            [&](const Wiegungsverrechnung::Meldung &x) { m << x; }, &box));
        QVERIFY(m.isEmpty());
        // The percentage is the share of addresses finished before the current one: 0 of 3 is 0, 1
        // of 3 is 33 after cutting off the fraction.
        QCOMPARE(box.texte, (QStringList{"Adresse 1 von 3 0", "Adresse 2 von 3 33"}));
        QCOMPARE(kopf(30, "Kunde").toLongLong(), a->adressen[1]);
        QVERIFY(!kopf(31, "Lnummer").isValid());
        QVERIFY(!kopf(32, "Lnummer").isValid());
        // After a stop no transaction may stay open. The guard is the outer one only if the run
        // has closed its own.
        TransactionGuard probe(db());
        QVERIFY(probe.isOuter());
    }

    // Another workstation changes, deletes or adds a weighing of the first address after the run
    // read them: that address's document is refused with the conflict's error and nothing of it
    // is written; the other addresses are invoiced. So too for a weighing changed through the
    // program's own connection after the run read them.
    void anderswoGeaendert_data()
    {
        QTest::addColumn<QString>("anderswo"); // bound: the first address; empty: nobody
        QTest::addColumn<bool>("hier");        // through the program's own connection
        QTest::newRow("changed") << "update Wiegungen set Nettogewicht = 1230000 where Adresse = ?" << false;
        QTest::newRow("deleted") << "delete from Wiegungen where Adresse = ?" << false;
        // Copies the address's single weighing under number 900. The row the run has read remains
        // unchanged, so the conflict can only be noticed by looking for additional weighings, not
        // by comparing the known ones.
        QTest::newRow("added") << "insert into Wiegungen (nummer, Datum, Richtung, Adresse, Adressenummer, artikel, "
                                  "Schlag, zuordnung, Lagerstelle, Fahrzeug1, Fahrzeug2, Fahrzeug3, Fahrer, "
                                  "Leergewichtverwenden, Nettogewicht, NettoTM, TM, FTM) select 900, Datum, Richtung, "
                                  "Adresse, Adressenummer, artikel, Schlag, zuordnung, Lagerstelle, Fahrzeug1, "
                                  "Fahrzeug2, Fahrzeug3, Fahrer, Leergewichtverwenden, Nettogewicht, NettoTM, TM, FTM "
                                  "from Wiegungen where Adresse = ?"
                               << false;
        QTest::newRow("changed here") << "update Wiegungen set Nettogewicht = 1230000 where Adresse = ?" << true;
        // The control case: with the same progress object but no change, all three documents must
        // be written, so a refusal in the other rows comes from the change alone.
        QTest::newRow("nobody") << "" << false;
    }
    void anderswoGeaendert()
    {
        QFETCH(QString, anderswo);
        QFETCH(bool, hier);
        for (qint64 adr : a->adressen)
            a->wiegung(adr, a->mais, "100", "30");
        const QList<qint64> adressen{a->adressen[1], a->adressen[2], a->adressen[0]};
        // Uses the progress report as the point in time between reading and writing. With three
        // addresses the percentages are 0, 33 and 66, so 0 singles out the first address and the
        // change happens once.
        struct Anderswo : Progress
        {
            QString sql;
            qint64 adresse = 0;
            bool hier = false;
            void report(const QString &, int prozent) override
            {
                if (prozent != 0 || sql.isEmpty())
                    return;
                if (hier)
                    QVERIFY(!Db::exec(PlantDb::plantDatabase(), sql, {adresse}));
                else
                    ::Anderswo::ausfuehren({sql}, {adresse});
            }
            bool stopRequested() override { return false; }
        } box;
        box.sql = anderswo;
        box.adresse = adressen[0];
        box.hier = hier;
        Wiegungsverrechnung v;
        PositionArray p;
        QList<Wiegungsverrechnung::Meldung> m;
        QVERIFY(v.Lauf(
            db(), filter(a->auswahl()), adressen, 40, beleg(), p,
            [&](const Wiegungsverrechnung::Meldung &x) { m << x; }, &box));
        // The refused address has used up number 40, so the other two get 41 and 42 with or
        // without a change.
        QCOMPARE(kopf(41, "Kunde").toLongLong(), adressen[1]);
        QCOMPARE(kopf(42, "Kunde").toLongLong(), adressen[2]);
        if (anderswo.isEmpty()) {
            QVERIFY(m.isEmpty());
            QCOMPARE(kopf(40, "Kunde").toLongLong(), adressen[0]);
            return;
        }
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].art, Wiegungsverrechnung::Meldung::Fehler);
        QCOMPARE(m[0].nummer, 40.0);
        // The error code separates a detected conflict from any other failure, which would also
        // arrive as Fehler with number 40.
        QCOMPARE(m[0].fehler.nummer, SaveConflict::ChangedCode);
        QVERIFY(!kopf(40, "Lnummer").isValid());
        QCOMPARE(anzahl("select count(*) from Bewegungen where Vorgang not in (select Lnummer from \"Vorgänge\")"), 0);
    }

    // Settings of the window -> the weighings that pass.
    void filtern_data()
    {
        QTest::addColumn<QString>("einstellung");
        QTest::addColumn<int>("erwartet"); // -1: the filter fails
        QTest::newRow("both directions") << "" << 4;
        QTest::newRow("in, left-hand setting 0: direction 0") << "ein" << 1;
        QTest::newRow("out: direction 1") << "aus" << 3;
        QTest::newRow("in, left-hand setting 1: direction 1") << "ein links1" << 3;
        QTest::newRow("no direction") << "keine" << -1;
        // Only the two weighings at 30 % lie within the range; those at 20 and 40 fall outside.
        QTest::newRow("dry matter 25 to 31") << "tm" << 2;
        QTest::newRow("tare mode 2 only") << "art2" << 1;
        QTest::newRow("one address of two") << "adresse" << 3;
        // An empty selection is an error, not a filter that lets nothing through, so the caller
        // can tell it from a period without weighings.
        QTest::newRow("a list with none selected") << "leer" << -1;
    }
    void filtern()
    {
        QFETCH(QString, einstellung);
        QFETCH(int, erwartet);
        // Four weighings lie on 3 June 2024 and a fifth one a day later, which no row may count.
        // Of the four, one has direction 0 and three have direction 1; one has tare mode 2; three
        // belong to the first address.
        a->wiegung(a->adressen[0], a->mais, "100", "20");
        a->wiegung(a->adressen[0], a->mais, "100", "30");
        a->wiegung(a->adressen[0], a->mais, "100", "30", 0);
        a->wiegung(a->adressen[1], a->mais, "100", "40", 1, QStringLiteral("20240603"), 2);
        a->wiegung(a->adressen[1], a->mais, "100", "40", 1, QStringLiteral("20240604"));
        WiegungenFiltern::Auswahl w = a->auswahl();
        // Matches both "ein" and "ein links1". The second also changes the setting below, which
        // swaps the direction that "ein" stands for: from one weighing with direction 0 to three
        // with direction 1.
        if (einstellung.startsWith(u"ein"))
            w.aus = false;
        if (einstellung == u"aus")
            w.ein = false;
        if (einstellung == u"keine")
            w.ein = w.aus = false;
        if (einstellung.endsWith(u"links1"))
            a->exec("update Einstellungen set TalvikRichtunglinks = 1");
        if (einstellung == u"tm") {
            w.tmVon = c("25");
            w.tmBis = c("31");
        }
        // The index in the array is the tare mode, so the third entry admits mode 2.
        if (einstellung == u"art2")
            w.art = {false, false, true, false};
        if (einstellung == u"adresse")
            w.listen[WiegungenFiltern::Kunde].gewaehlt = {a->adressen[0]};
        if (einstellung == u"leer")
            w.listen[WiegungenFiltern::Artikel].gewaehlt.clear();
        // Built after all changes, since the left-hand setting is read from the database at this
        // point.
        const std::optional<SqlFilter> f = WiegungenFiltern::bedingung(db(), w, true);
        if (erwartet < 0) {
            QVERIFY(!f);
            return;
        }
        QVERIFY(f);
        QSqlQuery q(db());
        // The clause is appended as it is, so it must fit directly behind the print query, and its
        // binds have to come from the same filter in the same order.
        QVERIFY(!Db::query(q, WiegungenFiltern::druckAbfrage(db()) + f->whereClause(), f->binds()));
        int n = 0;
        while (q.next())
            ++n;
        QCOMPARE(n, erwartet);
    }

    // A contract's deliveries weighed against the vehicles' tare and against an empty weighing,
    // saved as the weighing window saves them: the field's yield in the contract evaluation is
    // what the invoicing of the weighings bills, and neither takes a weighing without a net weight.
    void vertragsertragWieVerrechnet()
    {
        const qint64 lieferant = a->adressen[0];
        a->exec("insert into \"Schläge\" (nummer, bezeichnung, aktiv, status, \"Eigentümer\") values (71, 'Acker', 1, "
                "0, ?)",
                {lieferant});
        const qint64 acker = a->wert("select lnummer from \"Schläge\" where nummer = 71").toLongLong();
        // Builds the request twice over: rechnung holds what the weights are calculated from,
        // felder the columns to be stored. No net weight is among the columns, so the stored one
        // comes from the saving itself. Mode and gross weight appear in both and have to agree.
        const auto wiegen = [&](int modus, const char *grossAmount, const char *tara, int vertrag) {
            WeighingStore::SaveRequest r;
            r.nummer = ++a->nummer;
            r.adresse = lieferant;
            r.artikel = a->mais;
            r.fahrer = g().StdLNrKunden;
            for (qint64 &f : r.fahrzeug)
                f = g().StdLNrFahrzeuge;
            r.rechnung.modus = modus;
            r.rechnung.gewicht = c(grossAmount);
            r.rechnung.tareText = QString::fromLatin1(tara);
            r.rechnung.leergewicht = c(tara);
            r.rechnung.tm = c("30");
            r.rechnung.tmText = QStringLiteral("30");
            r.felder = {{"nummer", r.nummer},
                        {"Datum", QStringLiteral("20240603")},
                        {"Richtung", 1},
                        {"Adresse", lieferant},
                        {"artikel", a->mais},
                        {"Schlag", acker},
                        {"zuordnung", 1},
                        {"Lagerstelle", 1},
                        {"Fahrzeug1", r.fahrzeug[0]},
                        {"Fahrzeug2", r.fahrzeug[1]},
                        {"Fahrzeug3", r.fahrzeug[2]},
                        {"Fahrer", r.fahrer},
                        {"Leergewichtverwenden", modus},
                        {"Vertragslieferung", vertrag},
                        {"Gesamtgewicht", QVariant::fromValue(c(grossAmount))},
                        {"TM", QVariant::fromValue(c("30"))}};
            const WeighingStore::SaveResult s = WeighingStore::save(PlantDb::plantDatabase(), r);
            QVERIFY2(s.outcome == WeighingStore::SaveResult::Outcome::Saved, qPrintable(s.fehler.text));
        };
        // 30000 less the vehicle's 12000 is 18000, and 40000 less the empty weighing of 9000 is
        // 31000, together 49000. The empty weighing in mode 3 is saved before the delivery that
        // uses it. The 5000 in mode 0 are marked as a contract delivery but have no net weight, so
        // they would show up as 54000 if counted.
        wiegen(1, "30000", "12000", 1);
        wiegen(3, "9000", "0", 0);
        wiegen(2, "40000", "9000", 1);
        wiegen(0, "5000", "0", 1);

        Wiegungsverrechnung v;
        PositionArray p;
        const std::optional<QList<qint64>> adr = WiegungenFiltern::adressen(db(), filter(a->auswahl()), a->auswahl());
        QVERIFY(adr);
        QVERIFY(v.Lauf(db(), filter(a->auswahl()), *adr, 90, beleg(), p, {}));
        // Kilograms: the unit's factor is 1.
        const Currency verrechnet = Currency::fromSql(
            a->wert("select sum(b.mengeist) from Bewegungen b join \"Vorgänge\" v on v.Lnummer = b.Vorgang where "
                    "v.Art = 7 and v.nummer = 90 and v.Kunde = ?",
                    {lieferant}));
        QCOMPARE(verrechnet, c("49000"));
        // The evaluation is asked for the year of the weighings and for the same field, article
        // and supplier. Its result is compared with the billed quantity read back from the
        // movements, not just with a constant.
        const Vertragsauswertung::Ertrag e = Vertragsauswertung::Ertraege(db(), 2024).von(acker, a->mais, lieferant);
        QCOMPARE(e.ertrag, verrechnet.toDouble());
        QCOMPARE(e.ertragTM, 49000 * 0.3);
    }

    // What a period offers: only what its weighings of modes 1 and 2 refer to, the address role
    // of the kind, the dry-matter range from `TM` with an empty one as 0, the directions.
    void angebot()
    {
        // Only the first two weighings may shape the offer. The third has mode 3 and a dry matter
        // of 50, which would raise the upper bound above 41.
        a->wiegung(a->adressen[0], a->mais, "100", "32", 1);
        a->wiegung(a->adressen[1], a->mais, "100", "41", 1);
        a->wiegung(a->adressen[2], a->mais, "100", "50", 0, QStringLiteral("20240603"), 3);
        // The second address is no longer a customer, so it leaves the customer list of kind 7.
        // Its weighing still counts for the dry-matter range, and kind 13, which looks at another
        // role, lists both addresses.
        a->exec("update Kunden set ZuordnungKunde = 0 where Lnummer = ?", {a->adressen[1]});
        WiegungenFiltern::PeriodEntries o = WiegungenFiltern::periodEntries(db(), "20240603", "20240603", 7);
        QCOMPARE(o.listen[WiegungenFiltern::Artikel].size(), 1);
        QCOMPARE(o.listen[WiegungenFiltern::Kunde],
                 (QVector<WiegungenFiltern::Eintrag>{{QStringLiteral("Bauer 9"), a->adressen[0]}}));
        QCOMPARE(o.listen[WiegungenFiltern::Fahrer].size(), 1);
        QCOMPARE(o.tmVon, c("32"));
        QCOMPARE(o.tmBis, c("41"));
        QVERIFY(!o.ein && o.aus);
        QCOMPARE(WiegungenFiltern::periodEntries(db(), "20240603", "20240603", 13).listen[WiegungenFiltern::Kunde].size(), 2);

        // The missing value counts as 0 and lowers the lower bound from 32 to 0, instead of being
        // left out, which would give 41.
        a->exec("update Wiegungen set TM = null where Adresse = ?", {a->adressen[0]});
        a->exec("update Wiegungen set Richtung = 0");
        o = WiegungenFiltern::periodEntries(db(), "20240603", "20240603", 7);
        QCOMPARE(o.tmVon, Currency());
        QCOMPARE(o.tmBis, c("41"));
        QVERIFY(o.ein && !o.aus);
        // A period without weighings gives empty lists, a range of 0 and neither direction, not an
        // error.
        o = WiegungenFiltern::periodEntries(db(), "20240601", "20240602", 7);
        QVERIFY(o.listen[WiegungenFiltern::Artikel].isEmpty());
        QVERIFY(!o.ein && !o.aus);
        QCOMPARE(o.tmBis, Currency());
    }

    // A document the run stored, opened in the editor and saved unchanged, keeps its row: head
    // and positions, cent for cent, in both price modes; only its change stamps are new.
    void imEditorGespeichert_data()
    {
        QTest::addColumn<int>("netto");
        QTest::newRow("net price list") << 1;
        QTest::newRow("gross price list") << 0;
    }
    void imEditorGespeichert()
    {
        QFETCH(int, netto);
        a->exec("update Preislisten set netto = ? where Lnummer = 2", {netto});
        // 166,65 and 0,15 at 7 %: 11,676 net, 10,912149... gross, neither of them cents.
        a->wiegung(a->adressen[0], a->mais, "33,33", "30");
        a->exec("insert into Artikel (\"kürzel\", bezeichnung, Text, Einheit, Artikelgruppe, gebinde1, aktiv, "
                "kommamenge, kommapreis) values ('STROH', 'Stroh', 'Stroh', 3, 3, 1, 1, 2, 2)");
        const qint64 stroh = a->wert("select lnummer from Artikel where \"kürzel\" = 'STROH'").toLongLong();
        // 3 x 0,05 = 0,15 and 33,33 x 5 = 166,65 make 166,80. Both positions share one tax rate,
        // so the tax arises from the sum.
        a->preise(stroh, "0,05", "0", "0", "0");
        a->wiegung(a->adressen[0], stroh, "3", "85");
        Wiegungsverrechnung v;
        PositionArray p;
        QVERIFY(v.Lauf(db(), filter(a->auswahl()), {a->adressen[0]}, 500, beleg(), p,
                       [](const Wiegungsverrechnung::Meldung &) { QFAIL("no message expected"); }));
        const qint64 k = kopf(500, "Lnummer").toLongLong();
        QVERIFY(k > 0);
        // A position's text is a fixed text of 60 characters, which the run stores without the
        // blanks that fill it.
        const auto zeile = [&](const QString &sql, const QStringList &ausser) {
            QSqlQuery q(db());
            if (Db::query(q, sql, {k}))
                return QStringList{QStringLiteral("query failed")};
            QStringList werte;
            while (q.next()) {
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i)
                    if (!ausser.contains(r.fieldName(i), Qt::CaseInsensitive)) {
                        QString w = r.value(i).toString();
                        if (r.fieldName(i) == QLatin1String("Text"))
                            while (w.endsWith(u' '))
                                w.chop(1);
                        werte << r.fieldName(i) + u'=' + w;
                    }
            }
            return werte;
        };
        const auto kopfzeile = [&] {
            return zeile(QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"),
                         {"LNrAenderung", "DatumAenderung", "UhrzeitAenderung"});
        };
        // The key of a movement is left out, so positions written again under new keys count as
        // unchanged. Sorting by laufnummer keeps the pairs aligned.
        const auto positionen = [&] {
            return zeile(QStringLiteral("select * from Bewegungen where Vorgang = ? order by laufnummer"), {"Lnummer"});
        };
        const QStringList kopfVorher = kopfzeile();
        const QStringList positionenVorher = positionen();
        // Makes sure the case really involves rounding before the editor is opened: 11,676 is
        // stored as 11,68 on the net list, and 10,912... as 10,91 on the gross list.
        QVERIFY2(kopfVorher.contains(netto ? QStringLiteral("UstWert1=116800") : QStringLiteral("UstWert1=109100")),
                 qPrintable(kopfVorher.join(u' ')));

        vorgaenge1 *w = a->oeffnen(7, JournalLink::Aendern, k);
        // A click on the button with nothing edited. No dialog may appear, as a question or
        // warning would mean that the editor sees the run's document as changed or incomplete.
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(a->env.dialogs().shown().size(), 0);
        const auto anders = [](const QStringList &ist, const QStringList &vorher) {
            QStringList d;
            // Runs to the longer of the two lists. value(i) gives an empty text beyond the end, so
            // a lost or additional position also appears as a difference.
            for (qsizetype i = 0; i < std::max(ist.size(), vorher.size()); ++i)
                if (ist.value(i) != vorher.value(i))
                    d << vorher.value(i) + QStringLiteral(" -> ") + ist.value(i);
            return d;
        };
        const QStringList kopfAnders = anders(kopfzeile(), kopfVorher);
        QVERIFY2(kopfAnders.isEmpty(), qPrintable(kopfAnders.join(QStringLiteral(", "))));
        const QStringList positionenAnders = anders(positionen(), positionenVorher);
        QVERIFY2(positionenAnders.isEmpty(), qPrintable(positionenAnders.join(QStringLiteral(", "))));
    }

    // The first free number of the kind's range.
    void vorschlag()
    {
        // Each kind counts for itself: kind 3 starts at 1 while kinds 7 and 1 continue at 58 and
        // 101.
        QCOMPARE(WiegungenFiltern::belegnummerVorschlag(db(), 7), 58.0);
        QCOMPARE(WiegungenFiltern::belegnummerVorschlag(db(), 3), 1.0);
        QCOMPARE(WiegungenFiltern::belegnummerVorschlag(db(), 1), 101.0);
    }
};

// Provides the application object, which imEditorGespeichert() needs for its editor window. The
// moc file is included below because the test class is declared in this source file and not in a
// header.
QTEST_MAIN(tst_wiegungsverrechnung)
#include "tst_wiegungsverrechnung.moc"
