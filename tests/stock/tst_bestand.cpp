// The stock voucher on a real plant: the window opened in a real work area and activated as the
// journal hands a voucher over; what each voucher kind writes; the derivation of a row's values
// from the field left; the checks of typed values, of scrolling and of the save; and what a
// failure leaves in the plant.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/journaldevicehost.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/voucherstore.h"
#include "documents/vorgaenge.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "stock/bestand.h"
#include "stock/eigen.h"
#include "stock/repr.h"
#include "stock/schwund.h"
#include "support/fakeserialline.h"
#include "support/gehoertenotizen.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/recordeditor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// Test data travels through QVariant, so VoucherSwitches needs its meta type before
// addColumn<VoucherSwitches> and QFETCH name it. The macro has to stand at global scope, outside
// the anonymous namespace below.
Q_DECLARE_METATYPE(VoucherSwitches)

namespace {

using Feld = PositionPricing::Feld;
// The form name under which the window is registered, opened and looked up again with
// WindowFactory::find.
const QString Editor = QStringLiteral("bestand");

// Turns a German literal with a decimal comma, such as "2,5" or "33,3333", into an exact Currency,
// so expected values are compared without floating point.
Currency c(const char *text)
{
    // The optional is dereferenced without a test, so the precondition is a text that
    // Currency::parse accepts.
    return *Currency::parse(QString::fromUtf8(text));
}

// A plant with three articles on a unit of 500 kg: MAIS priced per quantity with tiers and a
// container of 20, SIL priced per dry-matter mass, SACK ("Sackware") priced per container of 25.
class Anlage : public WindowFixture
{
public:
    // Fills the plant in the order of its references: unit, container and storage place first,
    // then the articles that carry their keys, then the prices that carry the article's key. After
    // each insert the lnummer is read back by the visible number or short name, because the
    // references use lnummer and not nummer. The three form names passed on are those of the
    // windows the tests open; repr is used through its switches alone.
    Anlage() : WindowFixture({Editor, schwund::schalterwerte().form, eigen::schalterwerte().form})
    {
        Globals &gl = g();
        // Decimal values written directly in SQL are ten-thousandths: the factor 5000000 is 500
        // kg, and in the same way Prozent 100000 below is 10 %.
        exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) values "
             "(50, 'E5', 'Fünf Zentner', 5000000, 1)");
        einheit = wert("select lnummer from Einheiten where nummer = 50").toLongLong();
        exec("insert into Gebinde (nummer, bezeichnung, aktiv) values (5, 'Sack', 1)");
        sack = wert("select lnummer from Gebinde where nummer = 5").toLongLong();
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (5, 'Halle', 1), (12, 'Silo', 1)");
        halle = wert("select lnummer from Lagerstellen where nummer = 5").toLongLong();
        exec("insert into Preislisten (Nummer, Bezeichnung, Aktiv, netto) values (3, 'Netto', 1, 1)");
        exec("insert into \"Steuersätze\" (Nummer, Bezeichnung, Prozent, Aktiv) values (9, 'Zehn', 100000, 1)");
        satz = wert("select lnummer from \"Steuersätze\" where Nummer = 9").toLongLong();
        // In ten-thousandths, MAIS has dry matter 30, a container of 20 and tier thresholds at
        // 100, 200 and 500. Verrechnungeinheit is 0 for SACK alone, which makes its price count
        // per container; VerrechnungTM is 1 for SIL alone, which makes its price count per
        // dry-matter mass. The bound values run unit, container, storage place for one article
        // after the other, so SIL gets the built-in container.
        exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Einheit, Verrechnungeinheit, VerrechnungTM, TM, "
             "kommamenge, kommapreis, gebinde1, Inhalt1, menge1, menge2, Menge3, lagerstelle) values "
             "('MAIS', 'Mais', 1, ?, 1, 0, 300000, 2, 2, ?, 200000, 1000000, 2000000, 5000000, ?), "
             "('SIL', 'Silage', 1, ?, 1, 1, 350000, 2, 2, ?, 0, 0, 0, 0, ?), "
             "('SACK', 'Sackware', 1, ?, 0, 0, 0, 0, 2, ?, 250000, 0, 0, 0, ?)",
             {einheit, sack, halle, einheit, gl.StdLNrGebinde, halle, einheit, sack, halle});
        mais = artikel("MAIS");
        // MAIS alone gets a price row: 10 below a quantity of 100, then 9 from 100, 8 from 200 and
        // 7 from 500. SIL and SACK stay without one, which the case "no price row, no price"
        // relies on.
        exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values (?, ?, ?, ?, ?, ?)",
             {mais, gl.StdLNrPreislisten, c("10").toSql(), c("9").toSql(), c("8").toSql(), c("7").toSql()});

        // The windows have to be registered before a test asks the factory for one of them by its
        // form name.
        bestandFensterRegistrieren();
        schwundFensterRegistrieren();
        eigenFensterRegistrieren();
        zeigen();
    }

    // A stored voucher of `n` positions of MAIS: position i has count i, quantity 10 i, price 2,
    // amount 20 i, dry matter 30, in the storage place Halle.
    qint64 beleg(double nummer, int n, VoucherSwitches s = bestand::schalterwerte(), int aktion = 4, qint64 lnummer = 0)
    {
        // The voucher goes straight to VoucherStore without a window, so a test can prepare stored
        // data whatever the editor itself does.
        PositionArray a;
        a.neu(einheit);
        a.setCount(n);
        // Positions are counted from 1, in the array as in p.position. The amounts therefore add
        // up to 20 * n(n+1)/2, for example 900 for nine positions, the sum laden() expects.
        for (int i = 1; i <= n; ++i) {
            Belegposition &p = a[i];
            p.position = i;
            p.artikel = mais;
            p.einheit = einheit;
            p.anzahl = Currency::fromInt(i);
            p.mengeist = Currency::fromInt(10 * i);
            p.preis = c("2");
            p.wert = Currency::fromInt(20 * i);
            p.tm = c("30");
            // Count and price are marked as the entered halves of their pairs. The Enter path
            // depends on it: in enter() dry matter leads to the count and the quantity leads to
            // the price.
            p.anzahleingabe = 1;
            p.preiseingabe = 1;
            p.lagerstelle = halle;
            // Set for each voucher kind, but schalter() expects to find it stored for eigen alone;
            // the other kinds store the built-in rate in its place.
            p.ustsatz = satz;
        }
        VoucherStore::SaveRequest auftrag;
        auftrag.switches = s;
        auftrag.aktion = aktion;
        auftrag.lnummer = lnummer;
        auftrag.head.art = s.art;
        auftrag.head.nummer = nummer;
        // The date lies before the plant's day, 5 March 2024. A stock count saved by this helper
        // therefore counts as dated on an earlier day and gets the time 235959.
        auftrag.head.datum1 = QStringLiteral("20240110");
        auftrag.head.kommastellenmenge = 2;
        auftrag.head.kommastellenPreis = 2;
        auftrag.head.preisliste = g().StdLNrPreislisten;
        auftrag.head.info = QStringLiteral("Inventur");
        const VoucherStore::SaveResult e = VoucherStore::save(PlantDb::plantDatabase(), auftrag, a);
        // The helper returns a key and cannot use QVERIFY, which returns nothing. A failed save
        // ends the program here, because the test would otherwise go on with a voucher that was
        // not stored.
        if (e.outcome != VoucherStore::SaveResult::Outcome::Saved)
            qFatal("fixture voucher: %d %s", int(e.outcome), qPrintable(e.fehler.text));
        // The internal key of the head, by which the windows, kopf() and bewegungen() address the
        // voucher; it is not the visible number.
        return e.lnummer;
    }

    // Opens the stock voucher for one of the JournalLink actions; the key 0 stands for no stored
    // voucher, as with Neu.
    bestand *oeffnen(int aktion, qint64 schluessel = 0)
    {
        // The base class has to be named, because the two overloads declared here hide its
        // template of the same name.
        return WindowFixture::oeffnen<bestand>(Editor, 20, aktion, schluessel, QStringLiteral("Neuer Bestand"));
    }
    // The window of the voucher kind the switches name.
    Belegformular *oeffnen(const VoucherSwitches &s, int aktion, qint64 schluessel)
    {
        // Returns the common base Belegformular, so one test can drive windows of different
        // voucher kinds through the controls they share.
        return WindowFixture::oeffnen<Belegformular>(s.form, s.art, aktion, schluessel, s.form);
    }

    // Reads the head afresh from the database, so the checks see what was stored and not what a
    // window holds. If there is no such voucher the record is empty and its values are invalid,
    // which lets the comparisons fail.
    QSqlRecord kopf(qint64 lnummer) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {lnummer});
        return q.next() ? q.record() : QSqlRecord();
    }
    // The rows come back in the order of laufnummer, so index 0 is the first stored movement and
    // tests can address positions by index.
    QList<QSqlRecord> bewegungen(qint64 vorgang) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by laufnummer"), {vorgang});
        QList<QSqlRecord> r;
        while (q.next())
            r << q.record();
        return r;
    }
    // Counts the stock vouchers alone. The voucher of kind 27 that nummer() adds does not enter
    // the count.
    int koepfe() const { return wert("select count(*) from \"Vorgänge\" where Art = 20").toInt(); }

    // The internal keys of the rows made in the constructor, kept so that tests can compare stored
    // references against them.
    qint64 einheit = 0, sack = 0, halle = 0, mais = 0, satz = 0;
};

// Reads a field's value, not its display text. Inside the test class the plain name wert means
// this function, while database values are read through anlage->wert.
Currency wert(const NumberField *f)
{
    // An empty field reads as zero. Where empty and 0 have to be told apart, a test asks value()
    // itself, as summeNurUeberEineEinheit() does.
    return f->value().value_or(Currency());
}

} // namespace

// Each test function builds its own Anlage at its start and cleanup() takes it down after every
// data row, so vouchers, numbers and triggers of one row do not reach the next.
class tst_bestand : public QObject
{
    Q_OBJECT

    std::unique_ptr<Anlage> anlage;

private slots:
    // QTest calls this after each data row, also after a failed one, so a test may return early
    // from a failed check.
    void cleanup()
    {
        // The plant and its windows go first, while the clock and the globals they worked with are
        // still set; resetting the globals earlier would pull them away under a living window.
        anlage.reset();
        Clock::reset();
        g() = Globals();
    }

    // What each voucher kind writes, by its schalter: direction, dry matter, stamps, the row's own
    // VAT rate or the built-in one; every voucher moves stock, takes containers and unit from the
    // article, stamps its rows with the time of the save (a count dated on an earlier day than
    // today with the end of its day) and names the built-in maintenance work and vehicle.
    void schalter_data()
    {
        // The cells streamed into a row below must match these columns in order and type, since
        // QFETCH reads them back by exactly these names and types.
        QTest::addColumn<VoucherSwitches>("schalter");
        QTest::addColumn<int>("richtung");
        QTest::addColumn<bool>("tm");
        QTest::addColumn<bool>("stempel");
        QTest::addColumn<bool>("ustsatz");
        QTest::addColumn<QString>("zeit");
        // The stock count is the one row with direction 1 and the one that gets the end of its
        // day, 235959, because the fixture dates it 10 January.
        QTest::newRow("bestand") << bestand::schalterwerte() << 1 << true << true << false << "235959";
        // Starts from the stock count's switches and turns off direction, dry matter, stamps and
        // stock taking. As the rest stays the same, a different result must come from these
        // switches. The form "ab" is not opened, so it needs no registered window.
        VoucherSwitches ab = bestand::schalterwerte();
        ab.form = QStringLiteral("ab");
        ab.art = 27;
        ab.richtung = 0;
        ab.tmColumn = false;
        ab.stampsChange = false;
        ab.stockTaking = false;
        QTest::newRow("out of stock, no dry matter, no stamps") << ab << 0 << false << false << false << "093015";
        QTest::newRow("schwund") << schwund::schalterwerte() << 0 << false << false << false << "093015";
        // The one kind here that keeps the VAT rate held by the row.
        QTest::newRow("eigen") << eigen::schalterwerte() << 0 << false << false << true << "093015";
        QTest::newRow("repr") << repr::schalterwerte() << 0 << false << false << false << "093015";
    }
    void schalter()
    {
        QFETCH(VoucherSwitches, schalter);
        QFETCH(int, richtung);
        QFETCH(bool, tm);
        QFETCH(bool, stempel);
        QFETCH(bool, ustsatz);
        QFETCH(QString, zeit);
        anlage = std::make_unique<Anlage>();
        // The plant's day is kept and just the time of day is pinned, so a movement stamped with
        // the time of the save must read 093015.
        Clock::set(QDateTime(Clock::today(), QTime(9, 30, 15)));
        // Two positions, so that the running number is checked beyond the first row.
        const qint64 k = anlage->beleg(4, 2, schalter);
        const QSqlRecord h = anlage->kopf(k);
        // beleg() sets no maintenance work, vehicle, customer or employee. The keys compared here
        // and below are therefore the built-in ones and not values from the fixture.
        QCOMPARE(h.value("Wartungsarbeit").toLongLong(), g().StdLNrWartungsarbeit);
        QCOMPARE(h.value("Fahrzeug").toLongLong(), g().StdLNrFahrzeuge);
        QCOMPARE(h.value("Bh").toInt(), 0);
        QCOMPARE(h.value("Art").toInt(), schalter.art);
        QCOMPARE(h.value("Lagerbewegung").toInt(), 1);
        QCOMPARE(h.value("Kunde").toLongLong(), g().StdLNrKunden);
        QCOMPARE(h.value("Mitarbeiter").toLongLong(), g().StdLNrMitarbeiter);
        QCOMPARE(h.value("Kopien3").toInt(), 1);
        // Without stamps the column stays null; it is not filled with 0 or a built-in key.
        QCOMPARE(h.value("LNrAnlage").isNull(), !stempel);
        const QList<QSqlRecord> b = anlage->bewegungen(k);
        QCOMPARE(b.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(b[i].value("laufnummer").toInt(), i + 1);
            QCOMPARE(b[i].value("Richtung").toInt(), richtung);
            QCOMPARE(b[i].value("Belegeart").toInt(), schalter.art);
            QCOMPARE(b[i].value("Lagerbewegung").toInt(), 1);
            QCOMPARE(b[i].value("Datum").toString(), QStringLiteral("20240110"));
            // The time of the save, by which the day's movements are ordered around a count.
            QCOMPARE(b[i].value("Zeit").toString(), zeit);
            // beleg() sets mengeist and wert alone, so equality here and for effektivwert shows
            // that the counterpart was derived on the way to the row.
            QCOMPARE(b[i].value("mengesoll"), b[i].value("mengeist"));
            // The fixture does not set a container on the position, so the sack found here is the
            // one of the article MAIS.
            QCOMPARE(b[i].value("gebinde1").toLongLong(), anlage->sack);
            QCOMPARE(b[i].value("Einheit").toLongLong(), anlage->einheit);
            QCOMPARE(b[i].value("effektivwert"), b[i].value("wert"));
            // The position holds 30 in every case; for a kind without the dry-matter column the
            // stored value must still be zero.
            QCOMPARE(Currency::fromSql(b[i].value("TM")), tm ? c("30") : Currency());
            // The position's own rate was set to the ten-percent rate, so a kind without its own
            // rates must have replaced it.
            QCOMPARE(b[i].value("ustsatz").toLongLong(), ustsatz ? anlage->satz : g().StdLNrSteuersaetze);
        }
    }

    // A new voucher as a user enters it: the proposals, the article's data taken into the row,
    // the count turned into a quantity and priced from the price list's tiers, the sums in kg and
    // the save with its stamps.
    void neuUndSpeichern()
    {
        anlage = std::make_unique<Anlage>();
        anlage->beleg(41, 1);
        // Number 41 is moved to another kind. The proposal below must ignore it: the highest stock
        // voucher is then 6, which makes the new one 7 and not 42.
        anlage->exec("update \"Vorgänge\" set Art = 27 where nummer = 41");
        const qint64 alt = anlage->beleg(6, 1);
        bestand *w = anlage->oeffnen(JournalLink::Neu);
        QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(7));
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20240305"));
        QCOMPARE(Belegformular::tagKey(w->cbopreisliste), g().StdLNrPreislisten);
        // The built-in price list is a gross one; bruttoNetto() covers the change of the heading.
        QCOMPARE(w->panuepreis->text(), QStringLiteral("Bruttopreis"));
        QVERIFY(w->cboArtikel[0]->isEnabled());
        // A new voucher starts with one position, so the second row is still locked.
        QVERIFY(!w->cboArtikel[1]->isEnabled());

        // The blanks around the remark are typed on purpose; the stored info is expected without
        // them.
        Anlage::tippen(w->txtanmerkung, QStringLiteral("  Herbst "), w->cboArtikel[0]);
        // Leaving the field resolves the short name and brings the article's data into the row:
        // dry matter 30, container, unit and storage place. These are checked before a number is
        // typed.
        Anlage::tippen(w->cboArtikel[0], QStringLiteral("MAIS"), w->txtTM[0]);
        QCOMPARE(w->cboArtikel[0]->text(), QStringLiteral("MAIS Mais"));
        QCOMPARE(wert(w->txtTM[0]), c("30"));
        QCOMPARE(w->pangebinde[0]->text(), QStringLiteral(" Sack"));
        QCOMPARE(w->paneinheit[0]->text(), QStringLiteral(" E5"));
        QCOMPARE(w->panpreiseinheit[0]->text(), QStringLiteral(" E5"));
        QCOMPARE(w->cbolagerstelle[0]->text(), QStringLiteral("  5 Halle"));
        // The two quantity decimals come from the article's kommamenge.
        QCOMPARE(w->MengenStellen, 2);
        // Five containers of 20 give the quantity 100. That is exactly the first threshold, so the
        // price is 9 and not 10, and the amount is 900.
        Anlage::tippen(w->txtanzahl[0], QStringLiteral("5"), w->txtPreis[0]);
        QCOMPARE(wert(w->txtmenge[0]), c("100"));
        QCOMPARE(wert(w->txtPreis[0]), c("9"));
        QCOMPARE(wert(w->txtbetrag[0]), c("900"));
        // The sum under the rows is in their unit; the voucher stores its mass in kilograms.
        QCOMPARE(wert(w->txtSummeMenge), c("100"));
        QCOMPARE(wert(w->txtsummebetrag), c("900"));
        // 100 units of 500 kg are 50000 kg, and 30 % of that is 15000 kg of dry matter.
        QCOMPARE(w->TMSumme, c("15000"));
        QCOMPARE(w->panEinheiten->text(), QStringLiteral("E5"));

        // Created before the click, so that it is listening when the save announces its change.
        GehoerteNotizen notizen;
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(g().FehlerGlobal, 0);
        // The voucher is looked up by the proposed number, which also proves that the number on
        // screen is the one stored.
        const qint64 k = anlage->wert("select lnummer from \"Vorgänge\" where Art = 20 and nummer = 7").toLongLong();
        // The whole list is compared: one notice, for kind 20 and this key, and no second one.
        QCOMPARE(notizen.liste, QList<RecordChange>{GehoerteNotizen::gespeichert(20, k)});
        QVERIFY(k > alt);
        const QSqlRecord h = anlage->kopf(k);
        QCOMPARE(h.value("Datum1").toString(), QStringLiteral("20240305"));
        QCOMPARE(h.value("info").toString(), QStringLiteral("Herbst"));
        // Here the mass is in kilograms, 100 * 500, while the field on screen showed 100 in the
        // unit E5.
        QCOMPARE(Currency::fromSql(h.value("Mengensumme")), c("50000"));
        QCOMPARE(Currency::fromSql(h.value("mengensumme2")), c("15000"));
        // Net and gross sum carry the same 900, so no VAT is added to or taken out of this
        // voucher.
        QCOMPARE(Currency::fromSql(h.value("Nettosumme")), c("900"));
        QCOMPARE(Currency::fromSql(h.value("Bruttosumme")), c("900"));
        QCOMPARE(h.value("kommastellenmenge").toInt(), 2);
        QCOMPARE(h.value("DatumAnlage").toString(), QStringLiteral("20240305"));
        const QList<QSqlRecord> b = anlage->bewegungen(k);
        QCOMPARE(b.size(), 1);
        QCOMPARE(b[0].value("artikel").toLongLong(), anlage->mais);
        QCOMPARE(Currency::fromSql(b[0].value("Anzahl")), c("5"));
        QCOMPARE(Currency::fromSql(b[0].value("mengeist")), c("100"));
        QCOMPARE(Currency::fromSql(b[0].value("effektivpreis")), c("9"));
        QCOMPARE(b[0].value("lagerstelle").toLongLong(), anlage->halle);
        // The count was typed and the quantity followed from it, so the row remembers the count as
        // the entered one.
        QCOMPARE(b[0].value("anzahleingabe").toInt(), 1);
    }

    // An entry series from the menu: after OK the journal opens the next new voucher, which
    // stands in front in the work area with the focus in it, not hidden behind the journal.
    void naechsterDerSerieVorne()
    {
        anlage = std::make_unique<Anlage>();
        // The journal gets its device line from this factory, so the substitute has to be in place
        // before the journal opens.
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
        vorgaengeFensterRegistrieren();
        // The entry kind has to be set before the journal opens, because the test does not open a
        // voucher itself: it waits for the journal to do so.
        g().Eingabeart = QStringLiteral("Bestände");
        QVERIFY(WindowFactory::open(WindowName::Journal));
        // Both conditions are needed: the voucher window exists and the journal has no action open
        // any more. Before that, number and focus may still change.
        QVERIFY(QTest::qWaitFor([] { return g().JournalAktionOffen == 0 && WindowFactory::find(Editor); }));
        QCoreApplication::processEvents();
        auto *w = qobject_cast<bestand *>(WindowFactory::find(Editor));
        QVERIFY(w);
        QMdiArea *flaeche = anlage->buehne.flaeche;
        // The plant has no stock voucher yet, so the series starts at 1. The pointer w is kept
        // through the loop, which means the same window has to live on after the save and take the
        // next voucher.
        for (int nummer : {1, 2}) {
            QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(nummer));
            QVERIFY(w->isVisible());
            // The active subwindow is compared as well, since a window can be visible and still
            // lie behind the journal.
            QCOMPARE(flaeche->activeSubWindow(), Windows::frameOf(w));
            Anlage::tippen(w->cboArtikel[0], QStringLiteral("MAIS"), w->txtTM[0]);
            Anlage::tippen(w->txtmenge[0], QStringLiteral("10"), w->txtPreis[0]);
            QTest::mouseClick(w->cmdok, Qt::LeftButton);
            QCOMPARE(g().FehlerGlobal, 0);
            // The count is polled until this number is stored exactly once.
            QTRY_COMPARE(anlage->wert("select count(*) from \"Vorgänge\" where Art = 20 and nummer = ?", {nummer}).toInt(),
                         1);
            // The next voucher of the series is opened after the save; the events have to run
            // before the loop reads the new number.
            Anlage::warten();
        }
        QVERIFY(w->isVisible());
        QCOMPARE(flaeche->activeSubWindow(), Windows::frameOf(w));
        // After the second save the third voucher waits for input, so the focus must lie inside
        // the window and not in the journal.
        QVERIFY(w->isAncestorOf(QApplication::focusWidget()));
        g().Eingabeart.clear();
        // The factory is not part of the plant or of the globals, so cleanup() does not put it
        // back; the test does.
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<PortLine>(); };
    }

    // The row's other values from the field left: the container between count and quantity,
    // the tier price, the amount from the price and the price from the amount (commercially
    // rounded to the price decimals), per container or per dry-matter mass.
    void ableitung_data()
    {
        // The article is typed by its long name, and feld holds the enum Feld as an int, because
        // the data rows stream plain numbers. A preiseingabe of 1 means the price leads and the
        // amount follows, 0 the other way round.
        QTest::addColumn<QString>("artikel");
        QTest::addColumn<int>("feld");
        QTest::addColumn<int>("preiseingabe");
        QTest::addColumn<int>("stellen");
        // count, quantity, dry matter, price, amount as the row holds them; then the result.
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<QStringList>("nachher");
        const int preis = int(Feld::Preis), betrag = int(Feld::Betrag), anzahl = int(Feld::Anzahl),
                  menge = int(Feld::Menge), tm = int(Feld::TM);
        // 40 * 2,5 = 100.
        QTest::newRow("price leads") << "Mais" << preis << 1 << 2 << QStringList{"1", "40", "30", "2,5", "0"}
                                     << QStringList{"1", "40", "30", "2,5", "100"};
        // 1 * 2,345 lies exactly between two cents. Rounding half to even would give 2,34; the
        // amount must be 2,35. Four price decimals keep the price itself unrounded.
        QTest::newRow("amount half away from zero")
            << "Mais" << preis << 1 << 4 << QStringList{"1", "1", "30", "2,345", "0"}
            << QStringList{"1", "1", "30", "2,345", "2,35"};
        // The mirror case: rounding half upwards would give -2,34, so this row tells it apart from
        // rounding away from zero.
        QTest::newRow("negative amount half away from zero")
            << "Mais" << preis << 1 << 4 << QStringList{"1", "1", "30", "-2,345", "0"}
            << QStringList{"1", "1", "30", "-2,345", "-2,35"};
        // The basis is the dry mass, 100 * 30 % = 30, and 30 * 2 = 60.
        QTest::newRow("price per dry-matter mass")
            << "Silage" << preis << 1 << 2 << QStringList{"1", "100", "30", "2", "0"}
            << QStringList{"1", "100", "30", "2", "60"};
        // 100 / 3 is cut to the price decimals: 33,33 here, then 33 with none and 33,3333 with
        // four. The amount stays 100 although 3 * 33,33 is 99,99.
        QTest::newRow("price from amount, 2 decimals")
            << "Mais" << betrag << 0 << 2 << QStringList{"1", "3", "30", "0", "100"}
            << QStringList{"1", "3", "30", "33,33", "100"};
        QTest::newRow("price from amount, 0 decimals")
            << "Mais" << betrag << 0 << 0 << QStringList{"1", "3", "30", "0", "100"}
            << QStringList{"1", "3", "30", "33", "100"};
        QTest::newRow("price from amount, 4 decimals")
            << "Mais" << betrag << 0 << 4 << QStringList{"1", "3", "30", "0", "100"}
            << QStringList{"1", "3", "30", "33,3333", "100"};
        // With five decimals the price is not derived at all: the 7 stays, although 100 / 3 would
        // be about 33,33.
        QTest::newRow("price decimals 5 keep the price")
            << "Mais" << betrag << 0 << 5 << QStringList{"1", "3", "30", "7", "100"}
            << QStringList{"1", "3", "30", "7", "100"};
        // The reverse of the case above: 60 / (100 * 30 %) = 2.
        QTest::newRow("price from amount per dry-matter mass")
            << "Silage" << betrag << 0 << 2 << QStringList{"1", "100", "30", "0", "60"}
            << QStringList{"1", "100", "30", "2", "60"};
        // The divisor 100 * 0 % is zero. Instead of dividing, the old price 5 is replaced by 0 and
        // the entered amount stays; a quantity of 0 in the next row ends the same way.
        QTest::newRow("dry matter 0 gives price 0")
            << "Silage" << betrag << 0 << 2 << QStringList{"1", "100", "0", "5", "60"}
            << QStringList{"1", "100", "0", "0", "60"};
        QTest::newRow("basis 0 gives price 0") << "Mais" << betrag << 0 << 2 << QStringList{"1", "0", "30", "5", "50"}
                                               << QStringList{"1", "0", "30", "0", "50"};
        // SACK is charged per container, so 4 * 3 = 12 and the quantity 100 plays no part.
        QTest::newRow("per container the count is the basis")
            << "Sackware" << preis << 1 << 2 << QStringList{"4", "100", "0", "3", "0"}
            << QStringList{"4", "100", "0", "3", "12"};
        // 5 containers of 20 give 100. The price 2 is already filled and stays, although the tier
        // for 100 would be 9, so the amount is 200.
        QTest::newRow("count fills the quantity") << "Mais" << anzahl << 1 << 2 << QStringList{"5", "0", "30", "2", "0"}
                                                  << QStringList{"5", "100", "30", "2", "200"};
        // 110 / 20 = 5,5: the derived count may be a fraction and is not rounded to whole
        // containers.
        QTest::newRow("quantity fills the count")
            << "Mais" << menge << 1 << 2 << QStringList{"0", "110", "30", "1", "0"}
            << QStringList{"5,5", "110", "30", "1", "110"};
        // 5 containers would give 100, but the quantity 7 is already there. A derivation fills an
        // empty partner and does not overwrite a filled one.
        QTest::newRow("a filled partner stays") << "Mais" << anzahl << 1 << 2 << QStringList{"5", "7", "30", "1", "0"}
                                                << QStringList{"5", "7", "30", "1", "7"};
        // 250 lies between the thresholds 200 and 500, so the price is 8 and the amount 2000. The
        // tier is looked up because the price was 0.
        QTest::newRow("tier price") << "Mais" << menge << 1 << 2 << QStringList{"1", "250", "30", "0", "0"}
                                    << QStringList{"1", "250", "30", "8", "2000"};
        // Exactly 500 already belongs to the tier that starts there, which gives 7 and not 8.
        QTest::newRow("threshold takes its tier")
            << "Mais" << menge << 1 << 2 << QStringList{"1", "500", "30", "0", "0"}
            << QStringList{"1", "500", "30", "7", "3500"};
        // 50 is below the first threshold of 100, so the base price 10 applies.
        QTest::newRow("below the tiers the base price")
            << "Mais" << menge << 1 << 2 << QStringList{"1", "50", "30", "0", "0"}
            << QStringList{"1", "50", "30", "10", "500"};
        // 2 containers of 25 give the quantity 50. No price is found, so the price stays 0 and the
        // old amount 9 is replaced by 0.
        QTest::newRow("no price row, no price")
            << "Sackware" << anzahl << 1 << 2 << QStringList{"2", "0", "0", "0", "9"}
            << QStringList{"2", "50", "0", "0", "0"};
        // The dry mass rises to 40. With the price leading, the amount becomes 40 * 2 = 80.
        QTest::newRow("dry matter left, amount follows")
            << "Silage" << tm << 1 << 2 << QStringList{"1", "100", "40", "2", "60"}
            << QStringList{"1", "100", "40", "2", "80"};
        // The same row with the amount leading: 60 stays and the price becomes 60 / 40 = 1,5.
        QTest::newRow("dry matter left, price follows")
            << "Silage" << tm << 0 << 2 << QStringList{"1", "100", "40", "2", "60"}
            << QStringList{"1", "100", "40", "1,5", "60"};
    }
    void ableitung()
    {
        QFETCH(QString, artikel);
        QFETCH(int, feld);
        QFETCH(int, preiseingabe);
        QFETCH(int, stellen);
        QFETCH(QStringList, vorher);
        QFETCH(QStringList, nachher);
        anlage = std::make_unique<Anlage>();
        bestand *w = anlage->oeffnen(JournalLink::Neu);
        // The article comes first, because choosing it fills the row with its own values; the loop
        // below then overwrites them with the row under test.
        Anlage::tippen(w->cboArtikel[0], artikel, w->txtanmerkung);
        const QList<Feld> felder{Feld::Anzahl, Feld::Menge, Feld::TM, Feld::Preis, Feld::Betrag};
        for (int i = 0; i < felder.size(); ++i)
            w->numberField(felder[i], 0)->setValue(c(vorher[i].toUtf8()));
        // Row 0 of the window shows position 1 of the array, hence the different indexes.
        w->positionArray()[1].preiseingabe = preiseingabe;
        // Set after the article, whose own two price decimals would otherwise be in force.
        w->PreisStellen = stellen;
        g().KontrolleGlobal = 1;
        // The handler is called directly, so `feld` alone counts as the field left and no other
        // field's handler runs in between.
        w->number_LostFocus(Feld(feld), 0);
        QCOMPARE(g().FehlerGlobal, 0);
        // Values are compared, not display texts, so the number of decimals shown does not matter.
        // A failure prints the index in `felder` and the value found.
        for (int i = 0; i < felder.size(); ++i)
            QVERIFY2(wert(w->numberField(felder[i], 0)) == c(nachher[i].toUtf8()),
                     qPrintable(QString::number(i) + u' ' + wert(w->numberField(felder[i], 0)).toString(4)));
        // There is one row, so the sum must equal its amount; this shows that the sums were
        // brought up to date as well.
        QCOMPARE(wert(w->txtsummebetrag), c(nachher[4].toUtf8()));
    }

    // Typed values the field refuses get the field's message and the focus back; row 7 alone
    // takes a lowest value with four decimals.
    void falscheEingabe_data()
    {
        // The field is given by its object name, with the row counted from 0 after the underscore.
        // An empty message marks a value that has to be accepted.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("count not a number") << "txtanzahl_0"
                                          << "1,2,3"
                                          << "ungültige Anzahl";
        QTest::newRow("quantity below row 0's lowest") << "txtmenge_0"
                                                       << "-99999999,9999"
                                                       << "ungültige Menge";
        QTest::newRow("count below row 0's lowest") << "txtanzahl_0"
                                                    << "-99999999,9999"
                                                    << "ungültige Anzahl";
        // The very text refused in row 0 above passes here, so the two rows pin the different
        // limits from both sides.
        QTest::newRow("row 7's lowest count") << "txtanzahl_7"
                                              << "-99999999,9999"
                                              << "";
        // The wider limit of row 7 ends as well: -100000000 is refused there too.
        QTest::newRow("price below row 7's lowest") << "txtPreis_7"
                                                    << "-100000000"
                                                    << "ungültigen Preis";
        QTest::newRow("amount too big") << "txtbetrag_3"
                                        << "1000000000"
                                        << "ungültigen Betrag";
        // Dry matter is refused at 1000 and still taken at 999,99 in the next row, which fixes the
        // upper limit between them.
        QTest::newRow("dry matter 1000") << "txtTM_2"
                                         << "1000"
                                         << "Trockenmasse";
        QTest::newRow("dry matter 999,99") << "txtTM_2"
                                           << "999,99"
                                           << "";
        // Together with the next row this fixes the range of the voucher number: 0 lies just below
        // it and 100.000.000 just above it.
        QTest::newRow("number 0") << "txtbelegnummer"
                                  << "0"
                                  << "Nummer";
        QTest::newRow("number 100.000.000") << "txtbelegnummer"
                                            << "100000000"
                                            << "Nummer";
        QTest::newRow("date that does not exist") << "txtdatum"
                                                  << "31.02.2024"
                                                  << "Datum";
    }
    void falscheEingabe()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        anlage = std::make_unique<Anlage>();
        // Eight positions fill the rows 0 to 7, so each field named in the data belongs to a row
        // in use.
        bestand *w = anlage->oeffnen(JournalLink::Aendern, anlage->beleg(3, 8));
        // The article brings two decimals, but the lowest values in the data have four, so
        // quantity and price are widened before the text is typed.
        w->MengenFormat(4);
        w->PreisFormat(4);
        auto *f = w->findChild<QLineEdit *>(feld);
        QVERIFY(f);
        // The answer has to be scripted before typing, because the message appears as soon as the
        // field is left.
        if (!meldung.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        Anlage::tippen(f, text, w->txtanmerkung);
        // The message may come after the focus change has been handled, so the test waits until it
        // has been used up and then lets the focus settle.
        QVERIFY(QTest::qWaitFor([&] { return anlage->env.dialogs().pending() == 0; }));
        QCoreApplication::processEvents();
        // Exactly one message: the focus coming back into the field must not raise it a second
        // time.
        QCOMPARE(anlage->env.dialogs().shown().size(), meldung.isEmpty() ? 0 : 1);
        // The focus is back in the field exactly when the value was refused; an accepted value
        // lets it move on to the remark.
        QCOMPARE(QApplication::focusWidget() == f, !meldung.isEmpty());
        QCOMPARE(g().FehlerGlobal, meldung.isEmpty() ? 0 : 1);
    }

    // A number is refused when another voucher of the kind has it: a new one always, a change
    // when its number was edited; the message names it and nothing is written.
    void nummer_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<bool>("vergeben");
        QTest::newRow("new, taken") << int(JournalLink::Neu) << "8" << true;
        // Number 9 is taken by a voucher of kind 27, which leaves it free for a stock voucher.
        QTest::newRow("new, taken in another kind") << int(JournalLink::Neu) << "9" << false;
        // The voucher itself holds number 7, and typing the same number again must not count as a
        // clash with itself.
        QTest::newRow("change, as loaded") << int(JournalLink::Aendern) << "7" << false;
        QTest::newRow("change, edited to a taken one") << int(JournalLink::Aendern) << "8" << true;
        // A copy is a new voucher, so the number of its original is taken for it.
        QTest::newRow("copy, taken") << int(JournalLink::Kopieren) << "7" << true;
    }
    void nummer()
    {
        QFETCH(int, aktion);
        QFETCH(QString, nummer);
        QFETCH(bool, vergeben);
        anlage = std::make_unique<Anlage>();
        // The stock is two vouchers of this kind, 7 and 8, and one numbered 9 of another kind.
        const qint64 sieben = anlage->beleg(7, 2);
        anlage->beleg(8, 1);
        VoucherSwitches anderer = bestand::schalterwerte();
        anderer.art = 27;
        anlage->beleg(9, 1, anderer);
        bestand *w = anlage->oeffnen(aktion, sieben);
        // A new voucher has an empty row, which would be refused for its missing article before
        // the number matters; a change or copy brings its rows along.
        if (aktion == JournalLink::Neu)
            Anlage::tippen(w->cboArtikel[0], QStringLiteral("Mais"), w->txtanmerkung);
        Anlage::tippen(w->txtbelegnummer, nummer, w->txtanmerkung);
        if (vergeben)
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, vergeben ? 1 : 0);
        // Two stock vouchers exist beforehand. A change or a refusal leaves two; an accepted new
        // voucher or copy makes three.
        QCOMPARE(anlage->koepfe(), aktion == JournalLink::Aendern || vergeben ? 2 : 3);
        // Voucher 7 must keep its number in every refused case, and also when a copy or a new
        // voucher is saved next to it.
        QCOMPARE(anlage->wert("select nummer from \"Vorgänge\" where lnummer = ?", {sieben}).toInt(),
                 aktion == JournalLink::Aendern && !vergeben ? nummer.toInt() : 7);
    }

    // Loading for a change, a copy and a cancellation: number, date, the rows and their signs.
    void laden_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("vorzeichen");
        QTest::newRow("change") << int(JournalLink::Aendern) << 3 << "20240110" << 1;
        // A copy takes the next free number, 4 after 3, and today's date.
        QTest::newRow("copy") << int(JournalLink::Kopieren) << 4 << "20240305" << 1;
        // A cancellation also takes the next number but keeps the date of the original, and its
        // counts, quantities and amounts change sign.
        QTest::newRow("cancel") << int(JournalLink::Stornieren) << 4 << "20240110" << -1;
    }
    void laden()
    {
        QFETCH(int, aktion);
        QFETCH(int, nummer);
        QFETCH(QString, datum);
        QFETCH(int, vorzeichen);
        anlage = std::make_unique<Anlage>();
        // Nine positions are one more than the window has rows, so loading also has to set up the
        // scroll bar.
        bestand *w = anlage->oeffnen(aktion, anlage->beleg(3, 9));
        QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(nummer));
        QCOMPARE(w->txtdatum->value(), datum);
        QCOMPARE(w->txtanmerkung->text(), QStringLiteral("Inventur"));
        QCOMPARE(w->positionArray().PositionenAnzahl(), 9);
        // The bar's value is the first position shown: 9 - 8 + 1 = 2.
        QCOMPARE(w->vsb1->maximum(), 2);
        QCOMPARE(w->vsb1->focusPolicy(), Qt::TabFocus);
        QCOMPARE(w->panPos[7]->text(), QStringLiteral("8"));
        // Row 1 shows position 2: count 2, quantity 20, amount 40. The sign turns on these three,
        // while the price stays 2; otherwise a cancelled amount would become positive again.
        QCOMPARE(wert(w->txtanzahl[1]), Currency::fromInt(2 * vorzeichen));
        QCOMPARE(wert(w->txtmenge[1]), Currency::fromInt(20 * vorzeichen));
        QCOMPARE(wert(w->txtPreis[1]), c("2"));
        QCOMPARE(wert(w->txtbetrag[1]), Currency::fromInt(40 * vorzeichen));
        // 20 * (1 + ... + 9) = 900, so position 9 is summed although it is out of view.
        QCOMPARE(wert(w->txtsummebetrag), Currency::fromInt(900 * vorzeichen));
        QCOMPARE(w->cbolagerstelle[1]->text(), QStringLiteral("  5 Halle"));
        QCOMPARE(w->txtmenge[1]->text(), QString::number(20 * vorzeichen) + QStringLiteral(",00"));
    }

    // A full redisplay shows the built-in container unnamed and a price per dry-matter mass with
    // " TM"; refilling the rows after scrolling names the container and drops the " TM".
    void beschriftungen()
    {
        anlage = std::make_unique<Anlage>();
        const qint64 k = anlage->beleg(3, 9);
        // Position 2 is changed directly in the table to an article priced per dry-matter mass in
        // the built-in container, the combination whose labels differ between the two ways of
        // filling a row.
        anlage->exec("update Bewegungen set artikel = ?, gebinde1 = ? where Vorgang = ? and position = 2",
                     {anlage->artikel("SIL"), g().StdLNrGebinde, k});
        bestand *w = anlage->oeffnen(JournalLink::Aendern, k);
        // Row 1 is position 2 as long as the view starts at position 1.
        QCOMPARE(w->pangebinde[1]->text(), QString());
        QCOMPARE(w->panpreiseinheit[1]->text(), QStringLiteral("E5  TM"));
        // Scrolling to 2 puts the same position into row 0, now filled by the refill and not by
        // the full redisplay.
        w->vsb1->setValue(2);
        QCOMPARE(w->panPos[0]->text(), QStringLiteral("2"));
        QVERIFY(!w->pangebinde[0]->text().isEmpty());
        // The blanks belong to the expected text: a refill leaves "E5 " with a trailing blank,
        // while choosing an article gives " E5" with a leading one.
        QCOMPARE(w->panpreiseinheit[0]->text(), QStringLiteral("E5 "));
    }

    // A row filled with long names (container, unit, storage place) widens the voucher neither
    // past its frame nor past a main window of 1024 pixels.
    void gefuellteZeileBleibtImRahmen()
    {
        anlage = std::make_unique<Anlage>();
        // The names are lengthened before the window opens, so that it reads the long ones from
        // the start.
        anlage->exec("update Gebinde set bezeichnung = 'Großraumgebinde aus verzinktem Stahlblech' where lnummer = ?",
                     {anlage->sack});
        anlage->exec("update Einheiten set kurzbezeichnung = 'Fünf-Zentner-Einheit' where lnummer = ?",
                     {anlage->einheit});
        bestand *w = anlage->oeffnen(JournalLink::Neu);
        QWidget *rahmen = Windows::frameOf(w);
        QCoreApplication::processEvents();
        // Taken before the row is filled, as the measure for the comparison below.
        const int breite = rahmen->width();
        // At most 1000 pixels, which leaves room for the borders of a 1024-pixel main window.
        QVERIFY2(rahmen->minimumSizeHint().width() <= 1000, qPrintable(QString::number(rahmen->minimumSizeHint().width())));
        Anlage::tippen(w->cboArtikel[0], QStringLiteral("SACK"), w->txtTM[0]);
        QCoreApplication::processEvents();
        // Makes sure that the long name really reached the row; otherwise the unchanged width
        // would prove nothing.
        QVERIFY(w->pangebinde[0]->text().contains(QStringLiteral("Großraumgebinde")));
        QCOMPARE(rahmen->width(), breite);
        // An unchanged frame is not enough: the content must also fit into it without being
        // squeezed below its minimum.
        QVERIFY2(w->minimumSizeHint().width() <= w->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(w->minimumSizeHint().width()).arg(w->width())));
    }

    // Scrolling checks the changed rows first: a refused value shows its message once, the bar
    // goes back and stays usable, nothing moves; a passing check stores the rows and moves.
    void scrollen_data()
    {
        // Says which value of row 2 is spoilt before the scroll; an empty text leaves the row
        // valid.
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("rows pass") << ""
                                   << "";
        QTest::newRow("dry matter out of range") << "tm"
                                                 << "Trockenmasse";
        QTest::newRow("article emptied") << "artikel"
                                         << "Komponente";
    }
    void scrollen()
    {
        QFETCH(QString, fehler);
        QFETCH(QString, meldung);
        anlage = std::make_unique<Anlage>();
        bestand *w = anlage->oeffnen(JournalLink::Aendern, anlage->beleg(3, 12));
        // Twelve positions on eight rows: the last possible first position is 12 - 8 + 1 = 5.
        QCOMPARE(w->vsb1->maximum(), 5);
        // Row 2 is position 3, whose stored quantity is 30. The 33 shows later whether the row was
        // written back to the array.
        w->txtmenge[2]->setValue(c("33"));
        // Setting the value by code gets 1000 into the field, which typing would refuse, so that
        // the check made on scrolling has something to find.
        if (fehler == QLatin1String("tm"))
            w->txtTM[2]->setValue(c("1000"));
        if (fehler == QLatin1String("artikel"))
            w->cboArtikel[2]->setText(QString());
        // The values were set by code and not typed, so the row is marked as changed by hand; the
        // scroll checks changed rows.
        w->positionRows()->setRowEdited(2, 1);
        if (!meldung.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        w->vsb1->setValue(5);
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(anlage->env.dialogs().shown().size(), meldung.isEmpty() ? 0 : 1);
        QVERIFY(w->vsb1->isEnabled());
        // After a refusal the bar must stand at 1 again. Bar, first position and shown number are
        // checked separately, because they could otherwise drift apart.
        QCOMPARE(w->vsb1->value(), meldung.isEmpty() ? 5 : 1);
        QCOMPARE(w->positionArray().PositionErsteZeile(), meldung.isEmpty() ? 5 : 1);
        QCOMPARE(w->panPos[0]->text(), meldung.isEmpty() ? QStringLiteral("5") : QStringLiteral("1"));
        // The check comes before the storing: on a refusal the array still holds 30, even for the
        // quantity, which was valid in itself.
        QCOMPARE(w->positionArray()[3].mengeist, meldung.isEmpty() ? c("33") : c("30"));
    }

    // A quantity sum stands only over rows of one unit: a row of another unit empties the sum
    // field, value and unit, and an article of more quantity decimals chosen then shows it empty
    // still, not the sum kept behind it.
    void summeNurUeberEineEinheit()
    {
        anlage = std::make_unique<Anlage>();
        Anlage &a = *anlage;
        // OEL differs from MAIS in the two things that matter here: another unit, and three
        // quantity decimals instead of two.
        a.exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Einheit, gebinde1, kommamenge, kommapreis, "
               "lagerstelle) values ('OEL', 'Öl', 1, ?, ?, 3, 2, ?)",
               {g().StdLNrEinheiten, g().StdLNrGebinde, a.halle});
        const qint64 k = a.beleg(4, 1);
        bestand *w = a.oeffnen(JournalLink::Aendern, k);
        QCOMPARE(wert(w->txtSummeMenge), c("10"));
        QCOMPARE(w->panEinheiten->text(), QStringLiteral("E5"));
        QCOMPARE(w->MengenStellen, 2);
        // The second row can be used once the command has added a position for it.
        QTest::mouseClick(w->cmdneu, Qt::LeftButton);
        Anlage::warten();
        Anlage::tippen(w->cboArtikel[1], QStringLiteral("OEL"), w->txtmenge[1]);
        Anlage::tippen(w->txtmenge[1], QStringLiteral("5"), w->txtanmerkung);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        // The decimals follow the article that needs more of them, and so rise from 2 to 3 for the
        // window.
        QCOMPARE(w->MengenStellen, 3);
        QCOMPARE(w->txtmenge[1]->text(), QStringLiteral("5,000"));
        // value() is asked directly, because wert() would turn the empty field into 0 and hide the
        // difference.
        QVERIFY(!w->txtSummeMenge->value());
        QCOMPARE(w->txtSummeMenge->text(), QString());
        QCOMPARE(w->panEinheiten->text(), QString());
        // The second row gone, the sum of the one unit stands again, in its unit.
        w->txtmenge[1]->setFocus();
        // The focus makes the second row the current one, and that is the row the delete command
        // acts on.
        Anlage::warten();
        a.env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("wirklich löschen"));
        QTest::mouseClick(w->cmdloeschen, Qt::LeftButton);
        Anlage::warten();
        QCOMPARE(wert(w->txtSummeMenge), c("10"));
        QCOMPARE(w->panEinheiten->text(), QStringLiteral("E5"));
    }

    // The row commands of each voucher kind. A new row scrolls into view with the focus in its
    // article; a move swaps the current position with its neighbour (nothing at the edge), numbers
    // them again and takes the focus along; a delete leaves the numbers as they are and the sums
    // follow; the only row stays. Leaving the article field afterwards keeps what each position
    // holds; each row shows its position's article and VAT rate, and its article list follows it:
    // the inactive article is offered only in the row that holds it.
    void zeilenbefehle_data()
    {
        // The row index counts visible rows from 0. The sequence names positions by their original
        // number, since the fixture gives position i the quantity 10 i; a new row shows as 0.
        QTest::addColumn<VoucherSwitches>("schalter");
        QTest::addColumn<int>("positionen");
        QTest::addColumn<int>("zeile"); // the row entered before the command
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("folge");   // the positions by quantity / 10, in array order
        QTest::addColumn<QString>("nummern"); // the numbers the rows show
        QTest::addColumn<int>("fokus");       // the row whose article has the focus, -1 unchecked
        const VoucherSwitches b = bestand::schalterwerte(), s = schwund::schalterwerte(), e = eigen::schalterwerte();
        // The ninth position does not fit into eight rows, so the view moves on to the positions 2
        // to 9 and the focus lands in the last row, 7.
        QTest::newRow("new ninth row") << b << 8 << 0 << "neu"
                                       << "1 2 3 4 5 6 7 8 0"
                                       << "2 3 4 5 6 7 8 9" << 7;
        QTest::newRow("shrinkage: new row") << s << 3 << 0 << "neu"
                                            << "1 2 3 0"
                                            << "1 2 3 4" << 3;
        // Position 2 changes places with position 1. The numbers shown are assigned anew, so they
        // read 1 2 3 although the contents read 2 1 3.
        QTest::newRow("up") << b << 3 << 1 << "oben"
                            << "2 1 3"
                            << "1 2 3" << 0;
        QTest::newRow("shrinkage: up") << s << 3 << 1 << "oben"
                                       << "2 1 3"
                                       << "1 2 3" << 0;
        QTest::newRow("shrinkage: down") << s << 3 << 1 << "unten"
                                         << "1 3 2"
                                         << "1 2 3" << 2;
        QTest::newRow("own consumption: down") << e << 3 << 0 << "unten"
                                               << "2 1 3"
                                               << "1 2 3" << 1;
        QTest::newRow("up in the first row stays") << s << 3 << 0 << "oben"
                                                   << "1 2 3"
                                                   << "1 2 3" << -1;
        QTest::newRow("down from the last position stays") << b << 3 << 2 << "unten"
                                                           << "1 2 3"
                                                           << "1 2 3" << -1;
        // The numbers keep their gap, 1 3, and the focus goes to the row above the deleted one.
        QTest::newRow("delete the second") << b << 3 << 1 << "loeschen"
                                           << "1 3"
                                           << "1 3" << 0;
        // There is no row above the first, so the focus stays in row 0, which now shows the old
        // position 2.
        QTest::newRow("own consumption: delete the first") << e << 3 << 0 << "loeschen"
                                                           << "2 3"
                                                           << "2 3" << 0;
        // The row stays although the message is answered with Yes.
        QTest::newRow("the only row stays") << b << 1 << 0 << "loeschen"
                                            << "1"
                                            << "1" << -1;
    }
    void zeilenbefehle()
    {
        QFETCH(VoucherSwitches, schalter);
        QFETCH(int, positionen);
        QFETCH(int, zeile);
        QFETCH(QString, befehl);
        QFETCH(QString, folge);
        QFETCH(QString, nummern);
        QFETCH(int, fokus);
        anlage = std::make_unique<Anlage>();
        Anlage &a = *anlage;
        // Position 2 holds an inactive article on another unit, and an inactive VAT rate.
        a.exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Einheit, gebinde1, kommamenge, kommapreis, "
               "lagerstelle) values ('ALT', 'Altware', 0, ?, ?, 2, 2, ?)",
               {g().StdLNrEinheiten, g().StdLNrGebinde, a.halle});
        const qint64 alt = a.artikel("ALT");
        a.exec("insert into \"Steuersätze\" (Nummer, Bezeichnung, Prozent, Aktiv) values (7, 'Alt', 160000, 0)");
        const qint64 altSatz = a.id("select lnummer from \"Steuersätze\" where Nummer = 7");
        // Saved with MAIS in all positions; the update below then changes article and rate of
        // position 2 alone. Its unit stays E5, which differs from the unit of the article ALT.
        // With a single position the update finds no row.
        const qint64 k = a.beleg(4, positionen, schalter);
        a.exec("update Bewegungen set artikel = ?, ustsatz = ? where Vorgang = ? and position = 2", {alt, altSatz, k});
        Belegformular *w = a.oeffnen(schalter, JournalLink::Aendern, k);
        // The command acts on the row that has the focus, so it is set first, and in the quantity
        // field so that the later focus in the article is a real change.
        w->txtmenge[zeile]->setFocus();
        QCoreApplication::processEvents();
        // The only row and one of several get different messages; both are answered with Yes.
        if (befehl == u"loeschen")
            a.env.dialogs().expectMessage(Dialogs::Answer::Yes, positionen == 1 ? QStringLiteral("einzige Zeile")
                                                                                : QStringLiteral("wirklich löschen"));
        QPushButton *knopf = befehl == u"neu"     ? w->cmdneu
                             : befehl == u"oben"  ? w->cmdoben
                             : befehl == u"unten" ? w->cmdunten
                                                  : w->cmdloeschen;
        QTest::mouseClick(knopf, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(a.env.dialogs().pending(), 0);

        // A reference to the window's own array, so it also shows what felderspeichern() writes
        // later on.
        PositionArray &p = w->positionArray();
        QStringList f;
        // Dividing by 10 gives back the original position number, which identifies a row wherever
        // it has moved.
        for (int i = 1; i <= p.PositionenAnzahl(); ++i)
            f << QString::number(p[i].mengeist.toDouble() / 10);
        QCOMPARE(f.join(u' '), folge);
        const int erste = p.PositionErsteZeile();
        // The window shows at most RowCount rows; for nine positions the loops below must stop at
        // eight.
        const int gezeigt = std::min(p.PositionenAnzahl(), int(Belegformular::RowCount));
        QStringList n;
        for (int r = 0; r < gezeigt; ++r)
            n << w->panPos[r]->text();
        QCOMPARE(n.join(u' '), nummern);
        QCOMPARE(w->vsb1->value(), erste);
        if (fokus >= 0) {
            QCOMPARE(QApplication::focusWidget(), w->cboArtikel[fokus]->lineEdit());
            // The current position is counted within the view from 1, not within the array: for
            // the new ninth row it is 8, because that row is the eighth on screen.
            QCOMPARE(p.PositionAktuell(), fokus + 1);
        }
        // A kind without prices has no amounts to compare, so its sum is left out.
        if (schalter.preise) {
            Currency summe;
            for (int i = 1; i <= p.PositionenAnzahl(); ++i)
                summe = summe + p[i].wert;
            QCOMPARE(wert(w->txtsummebetrag), summe);
        }
        // A new row has no article yet, so the checks below on units and articles do not apply to
        // it.
        if (befehl == u"neu")
            return;

        // The article field left: what the rows show is what the positions hold.
        w->txtanmerkung->setFocus();
        QCoreApplication::processEvents();
        // The one message allowed is the one of the delete command; leaving the article field must
        // not raise another.
        QCOMPARE(a.env.dialogs().shown().size(), befehl == u"loeschen" ? 1 : 0);
        // Writes the shown rows back into the array, so anything a row had wrongly taken over
        // would now appear in the positions.
        w->felderspeichern();
        // ALT itself has another unit. Were its data fetched again when the field is left, the
        // position's unit E5 would be lost.
        for (int i = 1; i <= p.PositionenAnzahl(); ++i)
            QCOMPARE(p[i].einheit, a.einheit);
        for (int r = 0; r < gezeigt; ++r) {
            // Row r shows the position r places after the first one in view.
            const qint64 artikel = p[erste + r].artikel;
            QVERIFY(w->cboArtikel[r]->text().startsWith(artikel == alt ? u"ALT" : u"MAIS"));
            if (schalter.ustColumn)
                QCOMPARE(w->cboustsatz[r]->text(),
                         artikel == alt ? QStringLiteral("  7 16,00%") : QStringLiteral("  9 10,00%"));
            // Loads the full choice for the row, so that a missing article is not just filtered
            // out by the text in the field.
            w->cboArtikel[r]->completeList();
            bool altAngeboten = false;
            for (int i = 0; i < w->datArtikel[r]->recordCount(); ++i)
                altAngeboten |= w->datArtikel[r]->value(i, QStringLiteral("lnummer")).toLongLong() == alt;
            // Offered in the row that holds it, so that its entry can be kept, and absent in all
            // others.
            QCOMPARE(altAngeboten, artikel == alt);
        }
    }

    // A row without an article that the checks did not see refuses the save with that row's
    // message, brought into view with the focus on its article; nothing is written.
    void ohneArtikel()
    {
        anlage = std::make_unique<Anlage>();
        const qint64 k = anlage->beleg(3, 9);
        // The article is emptied in the table, not in the window, so the row does not count as
        // edited and the checks on leaving a field or scrolling pass over it.
        anlage->exec("update Bewegungen set artikel = 0 where Vorgang = ? and position = 1", {k});
        bestand *w = anlage->oeffnen(JournalLink::Aendern, k);
        // Moves position 1 out of view, so that the refusal has to scroll back to it.
        w->vsb1->setValue(2);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Komponente"));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 1);
        // The bar, the number in row 0 and the focus together show that the offending row was
        // brought back.
        QCOMPARE(w->vsb1->value(), 1);
        QCOMPARE(w->panPos[0]->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), w->cboArtikel[0]->lineEdit());
        QCOMPARE(anlage->bewegungen(k).size(), 9);
    }

    // A failure while the rows are written leaves a changed voucher as it was; a reader saves
    // nothing.
    void nichtsGeschrieben()
    {
        anlage = std::make_unique<Anlage>();
        const qint64 k = anlage->beleg(3, 3);
        // The insert fails at the second row, when the first is already written. The voucher can
        // only be unchanged afterwards if the whole save is taken back.
        anlage->exec("create trigger kaputt before insert on Bewegungen when new.laufnummer = 2 "
                     "begin select raise(abort, 'kaputt'); end");
        bestand *w = anlage->oeffnen(JournalLink::Aendern, k);
        // Head and first row are both changed, so the checks below can tell whether either was
        // left half written.
        Anlage::tippen(w->txtanmerkung, QStringLiteral("anders"), w->txtbelegnummer);
        Anlage::tippen(w->txtmenge[0], QStringLiteral("55"), w->txtanmerkung);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gespeichert"));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 1);
        QList<QSqlRecord> b = anlage->bewegungen(k);
        // All three old rows must be there again, the first with its old quantity 10.
        QCOMPARE(b.size(), 3);
        QCOMPARE(Currency::fromSql(b[0].value("mengeist")), c("10"));
        QCOMPARE(anlage->kopf(k).value("info").toString(), QStringLiteral("Inventur"));
        // Dropped so that the second half proves the effect of the rights and not of the trigger.
        anlage->exec("drop trigger kaputt");

        // A reader: the save button is off and a save writes nothing.
        g().BenutzerNr = g().StdLNrKunden;
        // The same rights text goes into the globals and into the user's row in System, so that
        // both places agree.
        g().Rechte = Rights(QString(9, u'2') + QStringLiteral("1"), true);
        anlage->exec("insert into System (Kunde, Anmerkung) values (?, ?)",
                     {g().StdLNrKunden, QString(9, u'2') + QStringLiteral("1")});
        // Opened again after the rights were changed, since the state of the button is checked on
        // the newly opened window.
        w = anlage->oeffnen(JournalLink::Aendern, k);
        QVERIFY(!w->cmdok->isEnabled());
        Anlage::tippen(w->txtmenge[0], QStringLiteral("55"), w->txtanmerkung);
        // Both steps of a save are called directly, past the disabled button, so the refusal must
        // come from Speichern itself.
        w->felderspeichern();
        w->Speichern();
        QCOMPARE(Currency::fromSql(anlage->bewegungen(k)[0].value("mengeist")), c("10"));
    }

    // Enter as Tab leads through the head and along a row, to the entered field of each pair,
    // and from the storage place to the next row in use or to OK.
    void enter_data()
    {
        // The names are object names: the control that receives Enter and the one that must have
        // the focus afterwards.
        QTest::addColumn<int>("positionen");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("nach");
        QTest::newRow("number") << 1 << "txtbelegnummer"
                                << "txtdatum";
        QTest::newRow("date") << 1 << "txtdatum"
                              << "cbopreisliste";
        QTest::newRow("price list") << 1 << "cbopreisliste"
                                    << "cboArtikel_0";
        QTest::newRow("remark") << 1 << "txtanmerkung"
                                << "cmdok";
        QTest::newRow("article") << 1 << "cboArtikel_0"
                                 << "txtTM_0";
        // The fixture marks the count as entered, so Enter goes there and not to the quantity; the
        // price in the row for the quantity follows the same rule.
        QTest::newRow("dry matter, count entered") << 1 << "txtTM_0"
                                                   << "txtanzahl_0";
        QTest::newRow("count") << 1 << "txtanzahl_0"
                               << "txtmenge_0";
        QTest::newRow("quantity, price entered") << 1 << "txtmenge_0"
                                                 << "txtPreis_0";
        QTest::newRow("amount") << 1 << "txtbetrag_0"
                                << "cbolagerstelle_0";
        // With one position there is no further row in use, so the path ends at OK; with two, the
        // next row leads on to the second article.
        QTest::newRow("storage place, last row") << 1 << "cbolagerstelle_0"
                                                 << "cmdok";
        QTest::newRow("storage place, next row in use") << 2 << "cbolagerstelle_0"
                                                        << "cboArtikel_1";
    }
    void enter()
    {
        QFETCH(int, positionen);
        QFETCH(QString, von);
        QFETCH(QString, nach);
        anlage = std::make_unique<Anlage>();
        // Set after the plant is built and before the window opens; cleanup() takes it back with
        // the other globals.
        g().EnterAlsTab = 1;
        bestand *w = anlage->oeffnen(JournalLink::Aendern, anlage->beleg(3, positionen));
        auto *start = w->findChild<QWidget *>(von);
        auto *ziel = w->findChild<QWidget *>(nach);
        QVERIFY(start && ziel);
        QWidget *taste = start;
        // In a combo box the keys go to its inner line edit, so that is what gets focus and key.
        if (auto *cbo = qobject_cast<LookupCombo *>(start))
            taste = cbo->lineEdit();
        taste->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(taste, Qt::Key_Return);
        QCoreApplication::processEvents();
        QWidget *f = QApplication::focusWidget();
        // For a combo box the focus lies in the inner line edit, whose parent is the control named
        // in the data.
        QVERIFY2(f == ziel || f->parentWidget() == ziel, qPrintable(f->objectName()));
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
    }

    // A row typed by keys alone, Enter stepping along it: each number field shows its value
    // selected when Enter brings the focus, so what is typed replaces it.
    void zeileMitEnter()
    {
        anlage = std::make_unique<Anlage>();
        g().EnterAlsTab = 1;
        bestand *w = anlage->oeffnen(JournalLink::Neu);
        // The article is chosen first, then the focus goes back to it, so the Enter steps start
        // from a row that already holds its data.
        Anlage::tippen(w->cboArtikel[0], QStringLiteral("Mais"), w->txtanmerkung);
        w->cboArtikel[0]->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(w->cboArtikel[0]->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // Nothing is typed into dry matter, which keeps the article's 30. The count 2 fills the
        // quantity with 40, and the typed 1000 has to replace that 40 and not extend it.
        const QList<std::pair<NumberField *, QString>> schritte{
            {w->txtTM[0], ""}, {w->txtanzahl[0], "2"}, {w->txtmenge[0], "1000"}, {w->txtPreis[0], "8"}};
        for (const auto &[feld, tasten] : schritte) {
            QCOMPARE(QApplication::focusWidget(), feld);
            // The whole text must be selected; otherwise the next keys would be inserted into the
            // old value.
            QCOMPARE(feld->selectedText(), feld->text());
            QTest::keyClicks(feld, tasten);
            QTest::keyClick(feld, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        QCOMPARE(anlage->env.dialogs().texts(), QStringList());
        // The count stays 2 although 1000 would be 50 containers, because a filled partner is not
        // derived again.
        QCOMPARE(wert(w->txtanzahl[0]), c("2"));
        QCOMPARE(wert(w->txtmenge[0]), c("1000"));
        QCOMPARE(wert(w->txtPreis[0]), c("8"));
        // 1000 * 8 = 8000, from the typed price and not from the tier price.
        QCOMPARE(wert(w->txtbetrag[0]), c("8000"));
    }

    // A row's article typed and taken by the first Enter, the focus on to the next field: a whole
    // short name that starts no name, and the first of several names a short start leaves.
    void artikelMitEnter_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("artikel");
        // "GS" is the whole short name of one article, while no long name starts with it.
        QTest::newRow("short name") << "GS" << "GS Silage";
        // Several names start with "S", among them Silage and Sackware; SAAT Saatgut comes first
        // and must be taken without a question.
        QTest::newRow("first of several names") << "S" << "SAAT Saatgut";
    }
    void artikelMitEnter()
    {
        QFETCH(QString, getippt);
        QFETCH(QString, artikel);
        anlage = std::make_unique<Anlage>();
        g().EnterAlsTab = 1;
        // Renamed before the window opens, so that its article list already contains the new short
        // name.
        anlage->exec("update Artikel set \"kürzel\" = 'GS' where bezeichnung = 'Silage'");
        bestand *w = anlage->oeffnen(JournalLink::Neu);
        QLineEdit *zeile = w->cboArtikel[0]->lineEdit();
        zeile->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(zeile, getippt);
        QTest::keyClick(zeile, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().texts(), QStringList());
        QCOMPARE(QApplication::focusWidget(), w->txtTM[0]);
        // Compared without padding, since the combo's text may contain extra blanks.
        QCOMPARE(w->cboArtikel[0]->text().simplified(), artikel);
    }

    // The price list's net flag names the price and amount heads; no value changes.
    void bruttoNetto()
    {
        anlage = std::make_unique<Anlage>();
        bestand *w = anlage->oeffnen(JournalLink::Aendern, anlage->beleg(3, 1));
        // The list is chosen by its number; the field then shows number and name.
        Anlage::tippen(w->cbopreisliste, QStringLiteral("3"), w->txtanmerkung);
        QCOMPARE(w->cbopreisliste->text(), QStringLiteral("  3 Netto"));
        QCOMPARE(w->panuepreis->text(), QStringLiteral("Nettopreis"));
        QCOMPARE(w->panuebetrag->text(), QStringLiteral("Nettobetrag"));
        // The price is not converted between gross and net: the 2 now simply counts as a net
        // price.
        QCOMPARE(wert(w->txtPreis[0]), c("2"));
        // The changed voucher is given up without saving, so that the next one opens from a closed
        // state.
        QTest::mouseClick(w->cmdabbrechen, Qt::LeftButton);

        // A new voucher proposes the built-in price list, and its heads follow.
        w = anlage->oeffnen(JournalLink::Neu);
        QCOMPARE(w->panuepreis->text(), QStringLiteral("Bruttopreis"));
    }
};

// Supplies main() with a QApplication, which the windows need. The class with Q_OBJECT is defined
// in this source, so its moc output has to be included after it.
QTEST_MAIN(tst_bestand)
#include "tst_bestand.moc"
