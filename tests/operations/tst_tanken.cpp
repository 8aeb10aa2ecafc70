// The fuelling window on a real plant, opened in a real work area as the journal hands a record
// over: the operating-hours preset, the quantity, price and amount rules of a line, the sums and
// the save of each action in one transaction.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/upcalls.h"
#include "operations/fuellingstore.h"
#include "operations/tanken.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/rights.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// The fixture is built with this name and oeffnen asks for the window under it, so both sides have
// to use the same constant.
const QString Editor = QStringLiteral("Tanken");

// Reads a literal with a decimal comma, as in c("1,4"). The parse result is dereferenced without a
// check, so the text has to be a valid number.
Currency c(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// A plant with two fuel articles (Diesel in litres of 0.84 kg, tiers 100/500/1000; AdBlue in
// kg), one pump, two fuelling vehicles, the plant's price list as a net one and hourly readings.
class Anlage : public WindowFixture
{
public:
    // Builds the plant from the bottom up, since each row stores the lnummer of rows inserted
    // before it: units, then storage place, then articles, then prices and pump. The fixed time 5
    // March 2024, 08:30:15 is what neuUndVorbelegung finds in a new fuelling as 20240305 and
    // 083015.
    Anlage() : WindowFixture({Editor}, {.jetzt = QDateTime(QDate(2024, 3, 5), QTime(8, 30, 15))})
    {
        g().BenutzerNr = 7;

        // Amounts go into the tables as whole numbers with four implied decimals: the factor 8400
        // is 0.84, so 100 l weigh 84 kg.
        exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv, faktor) values (95, 'l', 'Liter', 1, "
             "8400)");
        // The database hands out lnummer, so each row is looked up again by the number it was just
        // given. That number must not occur twice.
        liter = id("select lnummer from Einheiten where nummer = 95");
        exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv, faktor) values (96, 'kg', 'Kilo', 1, "
             "10000)");
        kilo = id("select lnummer from Einheiten where nummer = 96");
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (93, 'Tank', 1)");
        tank = id("select lnummer from Lagerstellen where nummer = 93");
        // The plant's first active list, made a net one.
        liste = id("select lnummer from Preislisten where aktiv > 0 order by nummer");
        // A net list is what makes the window write "Nettopreis" over the price column.
        exec("update Preislisten set netto = 1 where lnummer = ?", {liste});
        // The tiers 1000000, 5000000 and 10000000 stand for 100, 500 and 1000 l. Diesel has two
        // quantity and three price decimals. AdBlue has no quantity decimals and its tiers are 0.
        diesel = artikel("D", "Diesel", liter, 2, 3, "1000000", "5000000", "10000000");
        adblue = artikel("A", "AdBlue", kilo, 0, 2, "0", "0", "0");
        // One price per tier: 1.5 below 100 l, 1.4 from 100, 1.3 from 500 and 1.2 from 1000. The
        // expected values in zeilenwerte_data and speichernJeAktion_data rest on these four.
        exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values (?, ?, 15000, 14000, "
             "13000, 12000)",
             {diesel, liste});
        // AdBlue costs 0.5 per kg at any quantity, as it has neither tiers nor tier prices.
        exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values (?, ?, 5000, 0, 0, 0)",
             {adblue, liste});
        // The pump's name is found again in the info column of a saved fuelling.
        exec("insert into \"Zapfsäulen\" (Aktiv, \"Kürzel\", Bezeichnung, Artikel) values (1, '1', 'Hofzapfsäule', ?)",
             {diesel});
        pumpe = id("select lnummer from \"Zapfsäulen\" where Bezeichnung = 'Hofzapfsäule'");
        // The definition has to exist before the vehicle, because fahrzeug resolves its number to
        // an lnummer at once.
        definition(7, "Bh Traktor");
        fahrzeug(3, "Traktor", 7);
        traktor = id("select lnummer from Fahrzeuge where nummer = 3");
        // The loader hangs on definition 0, for which the hours preset is 0. It serves the tests
        // that must not pick up the tractor's 1250 hours.
        fahrzeug(4, "Lader", 0);
        lader = id("select lnummer from Fahrzeuge where nummer = 4");
        // Definition 7 has its readings in column Messwert7. This one is 1200 hours, dated before
        // the clock's day.
        exec("insert into MesswerteStunde (Datum, Stunde, Messwert7) values ('20240301', 8, 12000000)");
        // A later reading than the fuelling's date is the largest one.
        exec("insert into MesswerteStunde (Datum, Stunde, Messwert7) values ('20240401', 8, 12500000)");

        // The data is complete before the window is registered and the work area shown, so a
        // window opened by a test finds articles, prices and vehicles in place.
        tankenFensterRegistrieren();
        zeigen();
    }

    // Inserts an active article for filling stations and returns its lnummer. The tiers m1 to m3
    // are texts of the stored whole number, so "1000000" means 100. The member `tank` must be set
    // first, because it becomes the article's storage place, and `kuerzel` must be unique, because
    // the row is found again by it.
    qint64 artikel(const char *kuerzel, const char *name, qint64 einheit, int kommamenge, int kommapreis,
                   const char *m1, const char *m2, const char *m3)
    {
        // Values are bound by position. Three columns (aktiv, Verrechnungeinheit,
        // TankstellenArtikel) are fixed at 1 in the text and take no bound value, so a column
        // added here needs its place in both lists.
        exec("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, Verrechnungeinheit, lagerstelle, "
             "kommamenge, kommapreis, menge1, menge2, Menge3, TankstellenArtikel, gebinde1, gebinde2, gebinde3) "
             "values (1, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)",
             {kuerzel, name, einheit, tank, kommamenge, kommapreis, QString::fromLatin1(m1).toLongLong(),
              QString::fromLatin1(m2).toLongLong(), QString::fromLatin1(m3).toLongLong(), g().StdLNrGebinde,
              g().StdLNrGebinde, g().StdLNrGebinde});
        return id("select lnummer from Artikel where \"kürzel\" = ?", {kuerzel});
    }
    // The number is more than a label: it names the column of MesswerteStunde that holds the
    // readings, so definition 8 is read from Messwert8. The name fills both the long and the short
    // text.
    void definition(int nummer, const QString &name)
    {
        exec("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, Einheit, Farbe, "
             "Summierung, Sollwert, Dezimalstellen) values (0, 1, ?, ?, ?, ?, 0, 0, 0, 2)",
             {nummer, name, name, g().StdLNrEinheiten});
    }
    // A fuelling vehicle whose hours are the definition numbered `messwert` (0: the built-in one).
    void fahrzeug(int nummer, const QString &name, int messwert)
    {
        // Vehicles store the definition's lnummer, not its number, so the definition has to be in
        // the table already.
        const qint64 m = id("select lnummer from Messwerte where Nummer = ?", {messwert});
        exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung, Tanken, Messwert) values (1, ?, ?, 1, ?)",
             {nummer, name, m});
    }

    // Opens the window for one journal action. The key stays 0 for a new fuelling; change, copy
    // and cancel pass the lnummer of the stored one.
    Tanken *oeffnen(int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<Tanken>(Editor, FuellingStore::Art, aktion, schluessel,
                                              QStringLiteral("Tankungen"));
    }

    // Row z's article chosen by name, then the fields of `schritte` ("m=", "p=", "b=") typed in order.
    static void zeile(Tanken *w, int z, const QString &artikel, const QStringList &schritte)
    {
        // The third argument takes the focus after typing. The window's rules run when a field is
        // left, so without this move neither the article's price nor its storage place would be
        // filled in.
        tippen(w->cboArtikel[z], artikel, w->cbolagerstelle[z]);
        // The order of the steps is part of the test: with "m=3" and then "b=100" the amount leads
        // and the price becomes 33,333, while "p=1,235" and then "m=10" keeps the typed price.
        for (const QString &s : schritte) {
            // Only the first letter decides. Whatever is neither "m" nor "p" goes to the amount,
            // and mid(2) drops the letter and the equals sign.
            NumberField *f = s.startsWith(u'm')   ? w->txtmenge[z]
                             : s.startsWith(u'p') ? w->txtPreis[z]
                                                  : w->txtbetrag[z];
            tippen(f, s.mid(2), w->cbolagerstelle[z]);
        }
    }

    // The head of a stored fuelling of the loader on the farm pump.
    FuellingStore::Kopf kopf(double nummer) const
    {
        // For tests that save through FuellingStore directly, without the window and its checks.
        // The date 1 March differs from the clock's 5 March, so a later overwrite of the date
        // would show.
        FuellingStore::Kopf k;
        k.nummer = nummer;
        k.datum = QStringLiteral("20240301");
        k.fahrzeug = lader;
        k.zapfsaeule = pumpe;
        k.preisliste = liste;
        return k;
    }

    // Returns the lines of one fuelling in line order, each as a list that the tests read by
    // index: 0 laufnummer, 1 artikel, 2 mengeist, 3 mengesoll, 4 preis, 5 wert, 6 effektivpreis, 7
    // effektivwert, 8 Einheit, 9 Richtung, 10 Belegeart, 11 Zeit, 12 lagerstelle. Amounts are the
    // raw stored numbers and need Currency::fromSql.
    QList<QVariantList> bewegungen(qint64 vorgang) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(
            q,
            "select laufnummer, artikel, mengeist, mengesoll, preis, wert, effektivpreis, effektivwert, "
            "Einheit, Richtung, Belegeart, Zeit, lagerstelle from Bewegungen where Vorgang = ? order by laufnummer",
            {vorgang});
        QList<QVariantList> r;
        while (q.next()) {
            QVariantList z;
            // The bound is the number of selected columns. A column inserted in the middle of the
            // select shifts the indexes the tests use.
            for (int i = 0; i < 13; ++i)
                z << q.value(i);
            r << z;
        }
        return r;
    }

    // These are lnummer keys, not the visible numbers. The constructor fills them all, and the
    // window's combos show them as text in tag().
    qint64 liter = 0, kilo = 0, tank = 0, liste = 0, diesel = 0, adblue = 0, pumpe = 0, traktor = 0, lader = 0;
};

} // namespace

// Qt Test runs a slot once for each row of the slot of the same name ending in _data. Each run
// that touches the plant builds its own Anlage, so rows do not see each other's fuellings;
// mengensumme2 needs no plant.
class tst_tanken : public QObject
{
    Q_OBJECT

private slots:
    void betriebsstunden_data();
    void betriebsstunden();
    void mengensumme2_data();
    void mengensumme2();
    void neuUndVorbelegung();
    void zeilenwerte_data();
    void zeilenwerte();
    void bereich_data();
    void bereich();
    void einzigeZeile();
    void speichernJeAktion_data();
    void speichernJeAktion();
    void anmerkungZuLang();
    void nummerVergeben();
    void ohneAktivePreisliste();
    void eingabereihe();
    void enterWeiter_data();
    void enterWeiter();
    void kontrolleAllerFelder();
    void fehlschlagBehaeltAlteZeilen();
    void nurLesen();
    void pruefen_data();
    void pruefen();
    void zeilenbefehle_data();
    void zeilenbefehle();
};

void tst_tanken::betriebsstunden_data()
{
    // The key selects a branch in betriebsstunden. A key without a branch falls through to the
    // tractor.
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("erwartet");
    // The tractor has 1200 hours on 1 March and 1250 on 1 April. The larger one counts, although
    // it lies after the clock's day.
    QTest::newRow("largest positive reading, later dates included") << "traktor"
                                                                    << "1250";
    QTest::newRow("vehicle on the built-in definition") << "lader"
                                                        << "0";
    QTest::newRow("definition numbered beyond the columns") << "51"
                                                            << "0";
    QTest::newRow("only readings of 0 and below") << "negativ"
                                                  << "0";
    QTest::newRow("no such vehicle") << "fehlt"
                                     << "0";
}

// The preset follows the vehicle to its definition and that definition's column only.
void tst_tanken::betriebsstunden()
{
    QFETCH(QString, fall);
    QFETCH(QString, erwartet);
    Anlage a;
    // The tractor is the default; the branches below replace it.
    qint64 fahrzeug = a.traktor;
    if (fall == QStringLiteral("lader")) {
        fahrzeug = a.lader;
    } else if (fall == QStringLiteral("51")) {
        // There is no reading column for number 51, so the preset must come back as 0 instead of
        // failing on an unknown column.
        a.definition(51, QStringLiteral("Zuviel"));
        a.fahrzeug(9, QStringLiteral("Zuviel"), 51);
        fahrzeug = a.id("select lnummer from Fahrzeuge where nummer = 9");
    } else if (fall == QStringLiteral("negativ")) {
        // The readings for definition 8 are -5 and 0. The largest is 0, which is not positive, so
        // the preset stays 0.
        a.definition(8, QStringLiteral("Bh Lader"));
        a.fahrzeug(9, QStringLiteral("Bagger"), 8);
        a.exec("insert into MesswerteStunde (Datum, Stunde, Messwert8) values ('20240301', 9, -50000)");
        a.exec("insert into MesswerteStunde (Datum, Stunde, Messwert8) values ('20240301', 10, 0)");
        fahrzeug = a.id("select lnummer from Fahrzeuge where nummer = 9");
    } else if (fall == QStringLiteral("fehlt")) {
        // An lnummer that no vehicle has.
        fahrzeug = 99999;
    }
    // Asks the store directly, without a window. A missing vehicle or column is not reported as an
    // error but answered with 0, the same value as "no hours yet".
    QCOMPARE(FuellingStore::BetriebsstundenVorbelegen(PlantDb::plantDatabase(), fahrzeug), *Currency::parse(erwartet));
}

// The function divides the amount by the quantity and rounds to two decimals: 25 / 3 = 8.333 gives
// 8,33 and 25 / 8 = 3.125 gives 3,13. The negative row makes sure that -3.125 goes to -3,13 and
// not to -3,12.
void tst_tanken::mengensumme2_data()
{
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("rounded down") << "25"
                                  << "3"
                                  << "8,33";
    QTest::newRow("half away from zero") << "25"
                                         << "8"
                                         << "3,13";
    QTest::newRow("negative half away from zero") << "-25"
                                                  << "8"
                                                  << "-3,13";
    QTest::newRow("amount 0") << "0"
                              << "8"
                              << "0";
    QTest::newRow("quantity 0 divides nothing") << "25"
                                                << "0"
                                                << "0";
}

void tst_tanken::mengensumme2()
{
    QFETCH(QString, betrag);
    QFETCH(QString, menge);
    QFETCH(QString, erwartet);
    QCOMPARE(FuellingStore::mengensumme2(*Currency::parse(betrag), *Currency::parse(menge)), *Currency::parse(erwartet));
}

// A new fuelling: next number, now, the first active list, pump and vehicle, one open line;
// leaving the vehicle presets the hours only while they are 0.
void tst_tanken::neuUndVorbelegung()
{
    Anlage a;
    // Numbers are counted within the kind: the 7 of kind 42 leads to 8, while the 20 of kind 40
    // must not count.
    a.exec("insert into \"Vorgänge\" (Art, nummer) values (42, 7)");
    a.exec("insert into \"Vorgänge\" (Art, nummer) values (40, 20)");
    Tanken *w = a.oeffnen(JournalLink::Neu);
    QCOMPARE(w->txtbelegnummer->value(), std::optional(Currency::fromInt(8)));
    QCOMPARE(w->txtdatum->value(), QStringLiteral("20240305"));
    QCOMPARE(w->txtzeit->value(), QStringLiteral("083015"));
    QCOMPARE(w->cbopreisliste->tag(), QString::number(a.liste));
    QCOMPARE(w->cboFahrzeug->tag(), QString::number(a.traktor));
    // The tractor is already selected, yet the hours are 0: opening the window does not preset
    // them, leaving the vehicle does.
    QCOMPARE(w->txtBh->value(), std::optional(Currency()));
    QCOMPARE(w->positionen().PositionenAnzahl(), 1);
    // Rows beyond the number of lines stay disabled until a line is added.
    QVERIFY(w->cboArtikel[0]->isEnabled());
    QVERIFY(!w->cboArtikel[1]->isEnabled());
    // A net list names the net captions.
    QCOMPARE(w->panuepreis->text(), QStringLiteral("Nettopreis"));
    // Every column of the rows has its heading, the units' too.
    for (const char *kopf : {"panüeinheit", "panüpreiseinheit"}) {
        // The object names contain an umlaut, hence fromUtf8. The check for null comes before the
        // text is read, as findChild returns null for an unknown name.
        auto *l = w->findChild<QLabel *>(QString::fromUtf8(kopf));
        QVERIFY(l);
        QVERIFY2(!l->text().trimmed().isEmpty(), kopf);
    }

    // Leaving the vehicle with the hours at 0 fetches the largest reading, 1250.
    Anlage::tippen(w->cboFahrzeug, QStringLiteral("Traktor"), w->txtBh);
    QCOMPARE(w->txtBh->value(), std::optional(Currency::fromInt(1250)));
    // With 900 typed, the hours are no longer 0, so leaving the vehicle a second time must not
    // bring the 1250 back.
    Anlage::tippen(w->txtBh, QStringLiteral("900"), w->cboFahrzeug);
    Anlage::tippen(w->cboFahrzeug, QStringLiteral("Traktor"), w->txtBh);
    QCOMPARE(w->txtBh->value(), std::optional(Currency::fromInt(900)));

    // An empty date becomes 1 January of this year.
    w->txtdatum->setValue(QString());
    // The date is filled in when the field is left, so the focus has to arrive there first and
    // then go. The events are processed after each step, or the field might never see either
    // change. The year 2024 comes from the fixed clock.
    w->txtdatum->setFocus();
    QCoreApplication::processEvents();
    w->txtBh->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(w->txtdatum->value(), QStringLiteral("20240101"));
}

// Each row gives the typed steps and the expected price, amount and quantity sum. The fuelling has
// a single line at that point, so the expected amount serves for the line and for the total.
void tst_tanken::zeilenwerte_data()
{
    QTest::addColumn<QString>("artikel");
    QTest::addColumn<QStringList>("schritte");
    QTest::addColumn<QString>("preis");
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<QString>("summe"); // under the rows, in their unit
    // A tier counts from its own quantity on: 500 l cost 1.3 each, which makes 650.
    QTest::newRow("tier reached exactly") << "Diesel" << QStringList{"m=500"} << "1,3"
                                          << "650"
                                          << "500";
    // At 499.99 l the price is still 1.4, and 699.986 is rounded to 699,99.
    QTest::newRow("just below a tier") << "Diesel" << QStringList{"m=499,99"} << "1,4"
                                       << "699,99"
                                       << "499,99";
    // Below 100 l the base price applies: 99 x 1.5 = 148.5.
    QTest::newRow("below every tier") << "Diesel" << QStringList{"m=99"} << "1,5"
                                      << "148,5"
                                      << "99";
    QTest::newRow("the highest tier") << "Diesel" << QStringList{"m=2000"} << "1,2"
                                      << "2400"
                                      << "2000";
    // The list would give 1.5 for 10 l. The price typed before the quantity wins: 10 x 1.235 =
    // 12.35.
    QTest::newRow("a typed price stays across a tier") << "Diesel" << QStringList{"p=1,235", "m=10"} << "1,235"
                                                       << "12,35"
                                                       << "10";
    // The price follows from the amount: 100 / 3 = 33.333 with three decimals. The amount stays at
    // the typed 100 and is not recomputed to 99.999.
    QTest::newRow("led by the amount, three price decimals") << "Diesel" << QStringList{"m=3", "b=100"} << "33,333"
                                                             << "100"
                                                             << "3";
    // The amount is typed before any quantity. When the quantity follows, the price becomes 100 /
    // 8 = 12.5 and the list price does not come back.
    QTest::newRow("led by the amount, quantity changed") << "Diesel" << QStringList{"b=100", "m=8"} << "12,5"
                                                         << "100"
                                                         << "8";
    // With no quantity there is nothing to divide by, so the price is 0 and the typed amount is
    // kept.
    QTest::newRow("led by the amount, no quantity") << "Diesel" << QStringList{"b=100"} << "0"
                                                    << "100"
                                                    << "0";
    // 10 / 3 = 3.33 ends up as 3 for this article, although it was created with two price
    // decimals.
    QTest::newRow("no quantity decimals: the price decimals stay 0") << "AdBlue" << QStringList{"m=3", "b=10"} << "3"
                                                                     << "10"
                                                                     << "3";
    // The price is rounded before it is multiplied: 1.2346 becomes 1.235, so the amount is 12.35
    // and not 12.346.
    QTest::newRow("a price typed to more decimals is rounded to the shown ones")
        << "Diesel" << QStringList{"p=1,2346", "m=10"} << "1,235"
        << "12,35"
        << "10";
}

// Quantity, price and amount of a line through the real fields, priced by quantity on the
// header's list, and the sums: the quantity in the line's unit (the fuelling stores its weight
// in kilograms, see speichernJeAktion).
void tst_tanken::zeilenwerte()
{
    QFETCH(QString, artikel);
    QFETCH(QStringList, schritte);
    QFETCH(QString, preis);
    QFETCH(QString, betrag);
    QFETCH(QString, summe);
    Anlage a;
    Tanken *w = a.oeffnen(JournalLink::Neu);
    Anlage::zeile(w, 0, artikel, schritte);
    // An empty field counts as 0 here and in the next three comparisons, so a row that expects 0
    // accepts a blank field as well.
    QCOMPARE(w->txtPreis[0]->value().value_or(Currency()), *Currency::parse(preis));
    QCOMPARE(w->txtbetrag[0]->value().value_or(Currency()), *Currency::parse(betrag));
    QCOMPARE(w->txtsummebetrag->value().value_or(Currency()), *Currency::parse(betrag));
    QCOMPARE(w->txtSummeMenge->value().value_or(Currency()), *Currency::parse(summe));
    QCOMPARE(w->panSummeEinheit->text(), artikel == u"Diesel" ? QStringLiteral("l") : QStringLiteral("kg"));
    // A second line of another unit: litres and kilograms do not add up, so no sum stands.
    QTest::mouseClick(w->cmdneu, Qt::LeftButton);
    // The second line takes the other article, so that litres and kilograms meet whichever article
    // the row began with.
    Anlage::zeile(w, 1, artikel == u"Diesel" ? QStringLiteral("AdBlue") : QStringLiteral("Diesel"), {"m=1"});
    QVERIFY(w->txtSummeMenge->text().isEmpty());
    QVERIFY(w->panSummeEinheit->text().isEmpty());
    // Nobody typed the storage place: choosing the article brought in the article's own.
    QCOMPARE(w->cbolagerstelle[0]->tag(), QString::number(a.tank));
    QCOMPARE(a.env.dialogs().pending(), 0);
}

void tst_tanken::bereich_data()
{
    // The number is an index into the field list in bereich; the two must keep the same order. The
    // expected message is only a fragment of the full text.
    QTest::addColumn<int>("feld"); // 0 quantity, 1 price, 2 amount, 3 number, 4 hours
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("quantity too large") << 0 << "1000000000"
                                        << "Menge muss";
    QTest::newRow("quantity too small") << 0 << "-100000000"
                                        << "Menge muss";
    QTest::newRow("price too small") << 1 << "-100000000"
                                     << "Preis muss";
    QTest::newRow("amount too large") << 2 << "1000000000"
                                      << "Betrag muss";
    QTest::newRow("number 0") << 3 << "0"
                              << "Nummer muss";
    QTest::newRow("negative hours") << 4 << "-1"
                                    << "Betriebsstunden müssen";
    // What is no number at all gets the field's message too.
    QTest::newRow("quantity not a number") << 0 << "1,2,3"
                                         << "gültige Menge";
    QTest::newRow("price not a number") << 1 << "1,2,3"
                                      << "gültigen Preis";
    // Currency holds four decimals. 1,2346 is accepted and rounded to the article's decimals, but
    // a fifth decimal is refused outright.
    QTest::newRow("price beyond four decimals") << 1 << "1,23456"
                                                << "gültigen Preis";
    // Letters in the number field get the same message as the number 0.
    QTest::newRow("number in letters") << 3 << "x"
                                       << "Nummer muss";
}

// With a single line, "Zeile löschen" says that it cannot go and asks nothing.
void tst_tanken::einzigeZeile()
{
    Anlage a;
    Tanken *w = a.oeffnen(JournalLink::Neu);
    Anlage::zeile(w, 0, QStringLiteral("Diesel"), {QStringLiteral("m=10")});
    QCOMPARE(w->positionen().PositionenAnzahl(), 1);
    // The answer is registered before the click because the message comes up as a result of it.
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("einzige Zeile"));
    QTest::mouseClick(w->cmdloeschen, Qt::LeftButton);
    QTRY_COMPARE(a.env.dialogs().pending(), 0);
    // Exactly one dialog means that no question whether to delete came before or after the
    // message.
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(a.env.dialogs().shown().first().icon, Dialogs::Icon::Information);
    QCOMPARE(w->positionen().PositionenAnzahl(), 1);
    // The refused command must leave the contents of the line alone, not only the count.
    QCOMPARE(w->txtmenge[0]->value(), Currency::fromInt(10));
}

// A value out of range gets its field's message and the focus back; nothing is computed.
void tst_tanken::bereich()
{
    QFETCH(int, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    Anlage a;
    Tanken *w = a.oeffnen(JournalLink::Neu);
    // No steps: only the article is chosen, so the amount is still 0 before the bad value is
    // typed.
    Anlage::zeile(w, 0, QStringLiteral("Diesel"), {});
    // The list is indexed by the row's `feld`: quantity, price, amount, number, hours.
    NumberField *f =
        QList<NumberField *>{w->txtmenge[0], w->txtPreis[0], w->txtbetrag[0], w->txtbelegnummer, w->txtBh}[feld];
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    Anlage::tippen(f, eingabe, w->cbolagerstelle[0]);
    // The message may appear only once the event loop runs, so the test waits for it instead of
    // looking once. The same goes for the focus below.
    QTRY_COMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    QTRY_VERIFY(f->hasFocus());
    // The refused value must not have reached the total.
    QCOMPARE(w->txtsummebetrag->value().value_or(Currency()), Currency());
}

// The actions are given as numbers: 3 is change, 5 copy and 6 cancel. `gestempelt` says whether
// DatumAnlage is filled in the resulting head, and `koepfe` how many fuellings the plant holds
// afterwards.
void tst_tanken::speichernJeAktion_data()
{
    QTest::addColumn<int>("aktion");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("menge"); // of line 1
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("gestempelt");
    QTest::addColumn<int>("koepfe");
    // A change keeps number 1 and the stored date, although the clock has moved on to 6 March, and
    // adds no head.
    QTest::newRow("change: two lines of three") << 3 << 1 << "20240305"
                                                << "100"
                                                << "140" << true << 1;
    // A copy takes the next number, 2, and the date of the moved clock, and leaves the source as a
    // second head.
    QTest::newRow("copy: a new number, today") << 5 << 2 << "20240306"
                                               << "100"
                                               << "140" << true << 2;
    // Cancelling writes a second fuelling with the source's date. The quantity turns to -100 and
    // the amount to -140, while the price stays 1.4.
    QTest::newRow("cancel: negated quantity and amount, no stamp") << 6 << 2 << "20240305"
                                                                   << "-100"
                                                                   << "-140" << false << 2;
}

// A fuelling of three lines saved new, then changed, copied or cancelled: the head field by
// field, one movement per line with the article's unit, and the source left alone.
void tst_tanken::speichernJeAktion()
{
    QFETCH(int, aktion);
    QFETCH(int, nummer);
    QFETCH(QString, datum);
    QFETCH(QString, menge);
    QFETCH(QString, wert);
    QFETCH(bool, gestempelt);
    QFETCH(int, koepfe);
    Anlage a;
    Tanken *w = a.oeffnen(JournalLink::Neu);
    // The typed time replaces the preset 08:30:15 and has to turn up in the head and in each
    // movement as 090507.
    Anlage::tippen(w->txtzeit, QStringLiteral("09:05:07"), w->txtBh);
    Anlage::tippen(w->cboWartungen, QStringLiteral("1"), w->txtBh);
    // Leaving the vehicle also presets the 1250 hours that the head is checked for below.
    Anlage::tippen(w->cboFahrzeug, QStringLiteral("Traktor"), w->txtBh);
    w->txtanmerkung->setText(QStringLiteral("Ernte"));
    // 100 l reach the first tier: 100 x 1.4 = 140.
    Anlage::zeile(w, 0, QStringLiteral("Diesel"), {"m=100"});
    QTest::mouseClick(w->cmdneu, Qt::LeftButton);
    Anlage::zeile(w, 1, QStringLiteral("AdBlue"), {"m=20"});
    QTest::mouseClick(w->cmdneu, Qt::LeftButton);
    // The quantity first brings the list price 1.5, then the typed price 1 replaces it: the line
    // costs 50.
    Anlage::zeile(w, 2, QStringLiteral("Diesel"), {"m=50", "p=1"});
    // Litres and kilograms: no sum under the rows; the fuelling stores their weight, 100 l and
    // 50 l of 0.84 kg and 20 kg.
    QVERIFY(w->txtSummeMenge->text().isEmpty());
    QVERIFY(w->panSummeEinheit->text().isEmpty());
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    // The kind alone identifies the row, since this is the only fuelling so far.
    const qint64 quelle = a.id("select lnummer from \"Vorgänge\" where Art = 42");
    // 140 for the first Diesel line, 20 x 0.5 = 10 for AdBlue and 50 for the last line make 200,
    // stored as 2000000.
    QCOMPARE(a.wert("select Bruttosumme from \"Vorgänge\" where lnummer = ?", {quelle}).toLongLong(), 2000000LL);
    // The total divided by the weight: 200 / 146 = 1.3699, rounded to 1.37 and stored as 13700.
    QCOMPARE(a.wert("select mengensumme2 from \"Vorgänge\" where lnummer = ?", {quelle}).toLongLong(), 13700LL);
    // The weight in kilograms: 100 x 0.84 + 20 + 50 x 0.84 = 84 + 20 + 42 = 146.
    QCOMPARE(Currency::fromSql(a.wert("select Mengensumme from \"Vorgänge\" where lnummer = ?", {quelle})), c("146"));
    // One text compares five columns at once: pump, vehicle, remark, time and hours. In SQL,
    // joining with NULL gives NULL, so one unfilled column makes the whole comparison fail.
    QCOMPARE(a.wert("select info || '/' || info2 || '/' || werbetext || '/' || Zeit || '/' || Bh from \"Vorgänge\" "
                    "where lnummer = ?",
                    {quelle})
                 .toString(),
             QStringLiteral("Hofzapfsäule/Traktor/Ernte/090507/12500000"));
    // A fuelling has no customer of its own; the head points to the built-in one.
    QCOMPARE(a.id("select Kunde from \"Vorgänge\" where lnummer = ?", {quelle}), g().StdLNrKunden);
    QList<QVariantList> b = a.bewegungen(quelle);
    QCOMPARE(b.size(), 3);
    // Lines are numbered from 1 without gaps. Target and actual quantity agree, as do price and
    // effective price, and amount and effective amount.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b[i][0].toInt(), i + 1);
        QCOMPARE(b[i][2], b[i][3]);
        QCOMPARE(b[i][4], b[i][6]);
        QCOMPARE(b[i][5], b[i][7]);
        QCOMPARE(b[i][9].toInt(), 0);
        QCOMPARE(b[i][10].toInt(), 42);
        QCOMPARE(b[i][11].toString(), QStringLiteral("090507"));
        QCOMPARE(b[i][12].toLongLong(), a.tank);
    }
    // The AdBlue line keeps its own unit, kilograms, between two lines in litres.
    QCOMPARE(b[1][8].toLongLong(), a.kilo);

    // The clock moves to the next day before the second window opens. Otherwise the new date of a
    // copy could not be told from the date a change or cancellation keeps.
    Clock::set(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
    w = a.oeffnen(aktion, quelle);
    QCOMPARE(w->positionen().PositionenAnzahl(), 3);
    if (aktion == JournalLink::Aendern) {
        // The middle line goes.
        w->cboArtikel[1]->setFocus();
        // The delete button works on the current line, and a line becomes current when its focus
        // event is handled. Without this call the wrong line could go.
        QCoreApplication::processEvents();
        // With several lines left, deleting asks first, unlike in einzigeZeile.
        a.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("löschen"));
        QTest::mouseClick(w->cmdloeschen, Qt::LeftButton);
        QCOMPARE(w->positionen().PositionenAnzahl(), 2);
    }
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    QCOMPARE(a.wert("select count(*) from \"Vorgänge\" where Art = 42").toInt(), koepfe);
    const qint64 ziel = a.id("select lnummer from \"Vorgänge\" where Art = 42 and nummer = ?", {nummer});
    QCOMPARE(a.wert("select Datum1 from \"Vorgänge\" where lnummer = ?", {ziel}).toString(), datum);
    // The condition drops an empty stamp, so a NULL result stands for both "empty" and "not set".
    QCOMPARE(!a.wert("select DatumAnlage from \"Vorgänge\" where lnummer = ? and DatumAnlage <> ''", {ziel}).isNull(),
             gestempelt);
    b = a.bewegungen(ziel);
    QCOMPARE(b.size(), aktion == JournalLink::Aendern ? 2 : 3);
    QCOMPARE(b.last()[0].toInt(), b.size());
    QCOMPARE(Currency::fromSql(b[0][2]), *Currency::parse(menge));
    QCOMPARE(Currency::fromSql(b[0][5]), *Currency::parse(wert));
    // The price keeps its sign in all three actions; a cancellation negates only quantity and
    // amount.
    QCOMPARE(Currency::fromSql(b[0][4]), c("1,4"));
    if (aktion != JournalLink::Aendern)
        QCOMPARE(a.bewegungen(quelle).size(), 3);
}

// A number the kind already has refuses the save before anything is written.
void tst_tanken::nummerVergeben()
{
    Anlage a;
    // Entered straight into the table, so there is a head without movements. The counts at the end
    // of the test rely on that.
    a.exec("insert into \"Vorgänge\" (Art, nummer) values (42, 5)");
    Tanken *w = a.oeffnen(JournalLink::Neu);
    Anlage::zeile(w, 0, QStringLiteral("Diesel"), {"m=10"});
    // Typing a number in use and leaving the field brings no message yet; the clash is reported on
    // OK.
    Anlage::tippen(w->txtbelegnummer, QStringLiteral("5"), w->txtBh);
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    // Still the one head inserted above, and no movement was written ahead of the refusal.
    QCOMPARE(a.wert("select count(*) from \"Vorgänge\" where Art = 42").toInt(), 1);
    QCOMPARE(a.wert("select count(*) from Bewegungen").toInt(), 0);
}

// With no active price list to offer, the fuelling still saves, on the built-in list.
void tst_tanken::ohneAktivePreisliste()
{
    Anlage a;
    // Takes away the only active list, so the window has none to offer.
    a.exec("update Preislisten set aktiv = 0 where lnummer = ?", {a.liste});
    Tanken *w = a.oeffnen(JournalLink::Neu);
    QVERIFY(w->cbopreisliste->text().isEmpty());
    // The price is typed by hand, as no list is selected that could supply one.
    Anlage::zeile(w, 0, QStringLiteral("AdBlue"), {"m=10", "p=2"});
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    // An empty selection is not stored as such: the head points to the built-in list.
    QCOMPARE(a.id("select preisliste from \"Vorgänge\" where Art = 42"), g().StdLNrPreislisten);
}

// OK keeps the entry series running, so the journal opens the next new fuelling; cancel ends it.
void tst_tanken::eingabereihe()
{
    Anlage a;
    // A running entry series is marked by the name of the journal kind in this global, the same
    // text that oeffnen passes on.
    g().Eingabeart = QStringLiteral("Tankungen");
    Tanken *w = a.oeffnen(JournalLink::Neu);
    Anlage::zeile(w, 0, QStringLiteral("AdBlue"), {"m=10"});
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(g().FehlerGlobal, 0);
    QCOMPARE(g().Eingabeart, QStringLiteral("Tankungen"));
    w = a.oeffnen(JournalLink::Neu);
    // The first fuelling took number 1, so the next one in the series offers 2.
    QCOMPARE(w->txtbelegnummer->value(), std::optional(Currency::fromInt(2)));
    // Cancelling empties the global, which ends the series, and stores nothing: the count stays at
    // one.
    QTest::mouseClick(w->cmdabbrechen, Qt::LeftButton);
    QVERIFY(g().Eingabeart.isEmpty());
    QCOMPARE(a.wert("select count(*) from \"Vorgänge\" where Art = 42").toInt(), 1);
}

// With Enter as Tab a line is walked left to right: the article, the quantity, then the storage
// place at the line's end (price and amount passed over).
void tst_tanken::enterWeiter_data()
{
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("nach");
    // Fields are addressed by object name, which ends in the row counted from 0.
    QTest::newRow("article to quantity") << "cboArtikel_0" << "Diesel" << "txtmenge_0";
    QTest::newRow("quantity on to the storage place") << "txtmenge_0" << "10" << "cbolagerstelle_0";
    // An empty text means that the field is entered but not typed into, so Enter is tested on an
    // unchanged price.
    QTest::newRow("price to the storage place") << "txtPreis_0" << "" << "cbolagerstelle_0";
}
void tst_tanken::enterWeiter()
{
    QFETCH(QString, von);
    QFETCH(QString, text);
    QFETCH(QString, nach);
    Anlage a;
    // Switches on Enter as Tab before the window is opened.
    g().EnterAlsTab = 1;
    Tanken *w = a.oeffnen(JournalLink::Neu);
    w->activateWindow();
    // Each row starts with an article in the line, so that quantity and price can be tested from a
    // filled line.
    Anlage::tippen(w->cboArtikel[0], QStringLiteral("Diesel"), w->txtmenge[0]);
    QWidget *feld = w->findChild<QWidget *>(von);
    QVERIFY(feld);
    if (!text.isEmpty())
        Anlage::tippen(feld, text);
    else
        Anlage::betreten(feld);
    // In a lookup combo the inner line edit has the focus, so the key has to be sent there and not
    // to the combo itself.
    auto *cbo = qobject_cast<LookupCombo *>(feld);
    QTest::keyClick(cbo ? static_cast<QWidget *>(cbo->lineEdit()) : feld, Qt::Key_Return);
    Anlage::warten();
    QWidget *jetzt = QApplication::focusWidget();
    // The focus may sit on an inner part of a field. The loop climbs to the combo that contains
    // it, or else to the nearest widget with a name, so that the line edit inside the storage
    // place is reported as cbolagerstelle_0.
    while (jetzt && !qobject_cast<LookupCombo *>(jetzt) && jetzt->parentWidget() &&
           (jetzt->objectName().isEmpty() || qobject_cast<LookupCombo *>(jetzt->parentWidget())))
        jetzt = jetzt->parentWidget();
    QVERIFY(jetzt);
    QCOMPARE(jetzt->objectName(), nach);
    // The line reads in the order Enter walks it.
    QVERIFY(w->cbolagerstelle[0]->x() > w->txtbetrag[0]->x());
    QVERIFY(w->txtmenge[0]->x() > w->cboArtikel[0]->x());
}

// A stored quantity out of range that the user typed (so its own leave check does not run again)
// is still refused by the checks before a save.
void tst_tanken::kontrolleAllerFelder()
{
    Anlage a;
    // Positions are counted from 1, so zeilen[1] is the first line, while the window's field
    // arrays start at 0.
    PositionArray zeilen;
    zeilen.setCount(1);
    zeilen[1].artikel = a.diesel;
    zeilen[1].mengeist = c("1000000000");
    zeilen[1].wert = c("100");
    zeilen[1].anzahleingabe = 0;
    zeilen[1].preiseingabe = 0;
    const FuellingStore::Kopf k = a.kopf(1);
    // The store accepts this quantity, since the range is checked by the window. That is how the
    // bad value gets into the plant.
    QCOMPARE(FuellingStore::save(PlantDb::plantDatabase(), {JournalLink::Neu, 0, k}, zeilen).outcome,
             FuellingStore::SaveResult::Outcome::Saved);
    const qint64 quelle = a.id("select lnummer from \"Vorgänge\" where Art = 42");

    Tanken *w = a.oeffnen(JournalLink::Aendern, quelle);
    // The focus goes to the article, so the quantity field is never entered or left. Only the
    // checks run by OK can find the value.
    w->cboArtikel[0]->setFocus();
    QCoreApplication::processEvents();
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Menge muss"));
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QTRY_COMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    // The stored line and the date are unchanged, so the refused save wrote nothing.
    QCOMPARE(Currency::fromSql(a.bewegungen(quelle)[0][2]), c("1000000000"));
    QCOMPARE(a.wert("select Datum1 from \"Vorgänge\" where lnummer = ?", {quelle}).toString(),
             QStringLiteral("20240301"));
}

// A save that fails part-way writes nothing: the changed fuelling keeps its head and its lines.
void tst_tanken::fehlschlagBehaeltAlteZeilen()
{
    Anlage a;
    Tanken *w = a.oeffnen(JournalLink::Neu);
    Anlage::zeile(w, 0, QStringLiteral("Diesel"), {"m=10"});
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    const qint64 quelle = a.id("select lnummer from \"Vorgänge\" where Art = 42");

    w = a.oeffnen(JournalLink::Aendern, quelle);
    // A changed head value: had the head been written before the lines failed, the 77 would remain
    // in the plant.
    Anlage::tippen(w->txtBh, QStringLiteral("77"), w->cboFahrzeug);
    // The line's article vanishes before the save.
    w->zeilen()->storeRows();
    // The fields were stored into the positions just before. In the opposite order storing would
    // put the Diesel key back and the save would succeed.
    w->positionen()[1].artikel = 99999;
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gespeichert"));
    w->Speichern();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, 1);
    // Replacing the lines belongs to the same transaction, so the old Diesel line is still there
    // after the failure.
    QCOMPARE(a.bewegungen(quelle).size(), 1);
    QCOMPARE(a.bewegungen(quelle)[0][1].toLongLong(), a.diesel);
    // Hours as first saved (preset from the vehicle by the checks), not the 77 typed since.
    QCOMPARE(a.wert("select Bh from \"Vorgänge\" where lnummer = ?", {quelle}).toLongLong(), 12500000LL);
}

// A reader sees the fuelling; OK is off and a save writes nothing.
void tst_tanken::nurLesen()
{
    Anlage a;
    Tanken *w = a.oeffnen(JournalLink::Neu);
    Anlage::zeile(w, 0, QStringLiteral("Diesel"), {"m=10"});
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    const qint64 quelle = a.id("select lnummer from \"Vorgänge\" where Art = 42");

    // The same rights text goes into the global and into the user's System row, and the user
    // number is set to the one that row belongs to, so both sources agree.
    const QString rechte = QString(16, u'2') + QStringLiteral("1");
    g().BenutzerNr = g().StdLNrKunden;
    g().Rechte = Rights(rechte, true);
    a.exec("insert into System (Kunde, Anmerkung) values (?, ?)", {g().StdLNrKunden, rechte});
    // A change opens even without the right to write; the window shows the fuelling with OK
    // switched off.
    w = a.oeffnen(JournalLink::Aendern, quelle);
    QVERIFY(!w->cmdok->isEnabled());
    Anlage::tippen(w->txtmenge[0], QStringLiteral("55"), w->cbolagerstelle[0]);
    w->zeilen()->storeRows();
    // The disabled button cannot be clicked, so the save is called directly to show that it
    // refuses by itself: the stored quantity stays 10 and not the typed 55.
    w->Speichern();
    QCOMPARE(Currency::fromSql(a.bewegungen(quelle)[0][2]), Currency::fromInt(10));
}

// The remark typed one character longer than its column takes: the field keeps the 255
// characters the column takes and the fuelling saves without a word.
void tst_tanken::anmerkungZuLang()
{
    Anlage a;
    Tanken *w = a.oeffnen(JournalLink::Neu);
    Anlage::tippen(w->txtzeit, QStringLiteral("09:05:07"), w->txtBh);
    Anlage::tippen(w->cboWartungen, QStringLiteral("1"), w->txtBh);
    Anlage::tippen(w->cboFahrzeug, QStringLiteral("Traktor"), w->txtBh);
    // The field cuts the text at its limit while typing, so 256 characters become 255 and the save
    // has nothing to complain about.
    Anlage::tippen(w->txtanmerkung, QString(256, u'x'), w->txtBh);
    Anlage::zeile(w, 0, QStringLiteral("Diesel"), {"m=100"});
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QCOMPARE(g().FehlerGlobal, 0);
    QCOMPARE(a.wert("select werbetext from \"Vorgänge\" where Art = 42").toString(), QString(255, u'x'));
}

// The save's check on its own: a new, copied or cancelled fuelling needs a free number, a change
// keeps its own; nothing is written.
void tst_tanken::pruefen_data()
{
    // The plant holds one fuelling with number 1 when the check runs: 2 is free and 1 is taken.
    // `lesbar` says whether the table of heads can be read.
    QTest::addColumn<int>("aktion");
    QTest::addColumn<double>("nummer");
    QTest::addColumn<bool>("lesbar");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("new, free number") << int(JournalLink::Neu) << 2.0 << true << int(FuellingStore::SaveResult::Outcome::Saved);
    QTest::newRow("new, number in use") << int(JournalLink::Neu) << 1.0 << true
                                        << int(FuellingStore::SaveResult::Outcome::NumberTaken);
    QTest::newRow("copy, number in use") << int(JournalLink::Kopieren) << 1.0 << true
                                         << int(FuellingStore::SaveResult::Outcome::NumberTaken);
    QTest::newRow("change under its number") << int(JournalLink::Aendern) << 1.0 << true
                                             << int(FuellingStore::SaveResult::Outcome::Saved);
    // A table that cannot be read has to give Failed, so that it is not mistaken for a free or a
    // taken number.
    QTest::newRow("plant unreadable") << int(JournalLink::Neu) << 2.0 << false << int(FuellingStore::SaveResult::Outcome::Failed);
}

void tst_tanken::pruefen()
{
    QFETCH(int, aktion);
    QFETCH(double, nummer);
    QFETCH(bool, lesbar);
    QFETCH(int, erwartet);
    Anlage a;
    PositionArray zeilen;
    zeilen.setCount(1);
    zeilen[1].artikel = a.diesel;
    zeilen[1].mengeist = c("10");
    FuellingStore::Kopf k = a.kopf(1);
    QCOMPARE(FuellingStore::save(PlantDb::plantDatabase(), {JournalLink::Neu, 0, k}, zeilen).outcome,
             FuellingStore::SaveResult::Outcome::Saved);
    // Renaming the table lets the query for the number fail without closing the database.
    if (!lesbar)
        a.exec("alter table \"Vorgänge\" rename to Weg");
    // Counted after the set-up save, so only movements written by the check itself would change
    // it.
    const int vorher = a.wert("select count(*) from Bewegungen").toInt();
    k.nummer = nummer;
    const FuellingStore::SaveResult e = FuellingStore::checkSave(PlantDb::plantDatabase(), {aktion, 0, k});
    // From checkSave the outcome Saved means only that a save may go ahead.
    QCOMPARE(int(e.outcome), erwartet);
    // The error is filled only when the plant could not be read; a taken number is an outcome
    // without an error.
    QCOMPARE(bool(e.fehler), !lesbar);
    QCOMPARE(a.wert("select count(*) from Bewegungen").toInt(), vorher);
}

// The line commands: the check and the store first, nothing at the edge of the visible rows, and
// the focus moving with the line.
void tst_tanken::zeilenbefehle_data()
{
    // `zeile` and `fokus` are rows counted from 0. `mengen` is what the fields show afterwards,
    // and a `fokus` of -1 means that the command moved nothing.
    QTest::addColumn<int>("zeile");
    QTest::addColumn<bool>("hinauf");
    QTest::addColumn<bool>("abgelehnt");
    QTest::addColumn<QList<int>>("mengen");
    QTest::addColumn<int>("fokus");
    // The middle line goes up: 20 and 10 change places and the focus follows to row 0.
    QTest::newRow("up") << 1 << true << false << QList<int>{20, 10, 30} << 0;
    QTest::newRow("up in the first row") << 0 << true << false << QList<int>{10, 20, 30} << -1;
    QTest::newRow("down") << 1 << false << false << QList<int>{10, 30, 20} << 2;
    QTest::newRow("down on the last line") << 2 << false << false << QList<int>{10, 20, 30} << -1;
    // The bad quantity stays on show in row 0, and the order of the lines does not change.
    QTest::newRow("up refused by the check") << 1 << true << true << QList<int>{1000000000, 20, 30} << -1;
    QTest::newRow("down refused by the check") << 1 << false << true << QList<int>{1000000000, 20, 30} << -1;
}

void tst_tanken::zeilenbefehle()
{
    QFETCH(int, zeile);
    QFETCH(bool, hinauf);
    QFETCH(bool, abgelehnt);
    QFETCH(QList<int>, mengen);
    QFETCH(int, fokus);
    Anlage a;
    Tanken *w = a.oeffnen(JournalLink::Neu);
    // The captions read as given; their access letters are the window's own.
    QCOMPARE(w->cmdoben->text().remove(u'&'), QStringLiteral("Zeile nach oben"));
    QCOMPARE(w->cmdunten->text().remove(u'&'), QStringLiteral("Zeile nach unten"));
    QVERIFY(w->cmdoben->text().contains(u'&') && w->cmdunten->text().contains(u'&'));
    const QStringList artikel{QStringLiteral("Diesel"), QStringLiteral("AdBlue"), QStringLiteral("Diesel")};
    for (int z = 0; z < 3; ++z) {
        if (z > 0)
            QTest::mouseClick(w->cmdneu, Qt::LeftButton);
        // The quantities 10, 20 and 30 identify the lines, so the order after the command can be
        // read from them.
        Anlage::zeile(w, z, artikel[z], {QStringLiteral("m=%1").arg(10 * (z + 1))});
    }
    QCOMPARE(w->positionen().PositionenAnzahl(), 3);
    w->cboArtikel[zeile]->setFocus();
    QCoreApplication::processEvents();
    // The current position counts from 1, the row from 0.
    QCOMPARE(w->positionen().PositionAktuell(), zeile + 1);
    if (abgelehnt) {
        // A quantity out of range in another line the check visits.
        w->txtmenge[0]->setValue(c("1000000000"));
        // A value set by code is not typing, so the row is marked as edited by hand.
        w->zeilen()->setRowEdited(0, 1);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Menge muss"));
    }
    QTest::mouseClick(hinauf ? w->cmdoben : w->cmdunten, Qt::LeftButton);
    QTRY_COMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(g().FehlerGlobal, abgelehnt ? 1 : 0);
    QList<int> gezeigt, gespeichert;
    for (int z = 0; z < 3; ++z) {
        gezeigt << int(w->txtmenge[z]->value().value_or(Currency()).toDouble());
        // Fields and stored positions are read separately, as either could be right while the
        // other is stale. In a refused move the stored first line still has 10, because the bad
        // quantity never got beyond its field.
        gespeichert << int(w->positionen()[z + 1].mengeist.toDouble());
    }
    QCOMPARE(gezeigt, mengen);
    // A line that moved was stored first, with the others on show.
    if (mengen != QList<int>{10, 20, 30} && !abgelehnt)
        QCOMPARE(gespeichert, mengen);
    else
        QCOMPARE(gespeichert.first(), 10);
    // A command that did nothing leaves the current line where it was.
    if (fokus < 0) {
        QCOMPARE(w->positionen().PositionAktuell(), zeile + 1);
    } else {
        // The focus may arrive only after the click has been handled, so the test waits for it.
        QTRY_VERIFY(w->cboArtikel[fokus]->hasFocus());
        QCOMPARE(w->positionen().PositionAktuell(), fokus + 1);
        // The position number kept inside the moved line has to match its new place; swapping the
        // contents alone would not be enough.
        QCOMPARE(w->positionen()[fokus + 1].position, fokus + 1);
    }
}

// Creates the application and runs the test slots. The test class is declared in a .cpp file, so
// its generated meta-object code has to be included below.
QTEST_MAIN(tst_tanken)
#include "tst_tanken.moc"
