// The own-consumption and representation vouchers on a real plant with a tax matrix: opened from
// the journal and saved with the head's tax group and each row's VAT rate; the rate proposed from
// the matrix when an article is chosen; the rate's display whatever the process locale; the
// checks of the new head and row fields; prices and amounts; and what a failure or a reader
// leaves in the plant.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/journaldevicehost.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/voucherstore.h"
#include "documents/vorgaenge.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "stock/eigen.h"
#include "stock/repr.h"
#include "support/fakeserialline.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/lookupfamily.h"
#include "ui/numberfield.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <clocale>

namespace {

using Feld = PositionPricing::Feld;

// Reads a decimal in German notation, such as "2,5" or "33,3333". The text has to be one that
// parse accepts, because the result is dereferenced without a check.
Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

// An empty field counts as zero here, so a comparison with 0 cannot tell the two apart.
Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// An empty plant (built-in rows only) with the tax groups 1 "Inland" and 2 "Ausland" (and the
// inactive 3), the VAT rates 3 "Normal" 19 %, 4 "Ermäßigt" 7 % and the inactive 7 "Alt" 16 %, and
// a matrix that gives Substrate 19 % at home and 7 % abroad, Dünger 7 % at home and nothing for
// Sonstiges. MAIS (Substrate) has the base price 10 and tier prices 9, 8, 7 from 100, 200, 500;
// GUELLE is a Dünger, KALK one of Sonstiges; all are priced by quantity and lie in Halle.
class Anlage : public WindowFixture
{
public:
    Anlage()
        : WindowFixture({QStringLiteral("eigen"), QStringLiteral("repr")},
                        {.vorlage = QStringLiteral("Leerdatenbank.0000")})
    {
        // The base class has been constructed by now, so the built-in keys in the globals can be
        // used for the rows below.
        Globals &gl = g();
        exec("insert into Steuergruppen (Nummer, Bezeichnung, Aktiv) values (1, 'Inland', 1), (2, 'Ausland', 1), "
             "(3, 'Früher', 0)");
        // Percentages, like the quantities and prices below, are stored as integers scaled by
        // 10000: 190000 is 19 %, 70000 is 7 %.
        exec("insert into \"Steuersätze\" (Nummer, Bezeichnung, Prozent, Aktiv) values (3, 'Normal', 190000, 1), "
             "(4, 'Ermäßigt', 70000, 1), (7, 'Alt', 160000, 0)");
        exec("insert into Artikelgruppen (Nummer, Bezeichnung, Aktiv) values (71, 'Substrate', 1), (72, 'Dünger', 1), "
             "(73, 'Sonstiges', 1)");
        // The tests type a row's Nummer, but matrix, head and movements refer to its key. The keys
        // are therefore looked up after the inserts and never assumed equal to the numbers.
        inland = schluessel("Steuergruppen", 1);
        ausland = schluessel("Steuergruppen", 2);
        normal = schluessel("\"Steuersätze\"", 3);
        ermaessigt = schluessel("\"Steuersätze\"", 4);
        alt = schluessel("\"Steuersätze\"", 7);
        const qint64 substrate = schluessel("Artikelgruppen", 71), duenger = schluessel("Artikelgruppen", 72),
                     sonstiges = schluessel("Artikelgruppen", 73);
        // Three of the possible pairs get a row. Dünger abroad and Sonstiges are left out on
        // purpose: vorschlag() expects an empty rate for them.
        exec("insert into Steuertabellen (Artikelgruppe, steuergruppe, verkaufustsatz) values (?, ?, ?), (?, ?, ?), "
             "(?, ?, ?)",
             {substrate, inland, normal, substrate, ausland, ermaessigt, duenger, inland, ermaessigt});
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (5, 'Halle', 1)");
        halle = schluessel("Lagerstellen", 5);
        // Each article binds four values in the order group, unit, container, storage place. The
        // tier limits 1000000, 2000000 and 5000000 are the quantities 100, 200 and 500; with zeros
        // an article has no tiers.
        exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Artikelgruppe, Einheit, Verrechnungeinheit, "
             "gebinde1, kommamenge, kommapreis, menge1, menge2, Menge3, lagerstelle) values "
             "('MAIS', 'Mais', 1, ?, ?, 1, ?, 2, 2, 1000000, 2000000, 5000000, ?), "
             "('GUELLE', 'Guelle', 1, ?, ?, 1, ?, 2, 2, 0, 0, 0, ?), "
             "('KALK', 'Kalk', 1, ?, ?, 1, ?, 2, 2, 0, 0, 0, ?)",
             {substrate, gl.StdLNrEinheiten, gl.StdLNrGebinde, halle, duenger, gl.StdLNrEinheiten, gl.StdLNrGebinde,
              halle, sonstiges, gl.StdLNrEinheiten, gl.StdLNrGebinde, halle});
        // MAIS alone gets a price, in the built-in price list, which is also the one a new voucher
        // proposes.
        exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values (?, ?, ?, ?, ?, ?)",
             {artikel("MAIS"), gl.StdLNrPreislisten, c("10").toSql(), c("9").toSql(), c("8").toSql(), c("7").toSql()});
        eigenFensterRegistrieren();
        reprFensterRegistrieren();
        zeigen();
    }

    // A stored own consumption of MAIS rows, row i with quantity 10 i and the given VAT rates.
    qint64 beleg(double nummer, const QList<qint64> &saetze)
    {
        // Rows count from 1 while the list of rates counts from 0, hence saetze[i - 1] below. The
        // quantities 10, 20 and so on let a test recognise a row after it has been moved.
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        a.setCount(int(saetze.size()));
        for (int i = 1; i <= saetze.size(); ++i) {
            Belegposition &p = a[i];
            p.position = i;
            p.artikel = artikel("MAIS");
            p.einheit = g().StdLNrEinheiten;
            p.mengeist = Currency::fromInt(10 * i);
            // With 0 here the quantity is the entered field and not the count; with 1 in
            // preiseingabe the price leads and the amount follows from it. enter() and
            // preisUndBetrag() depend on this meaning.
            p.anzahleingabe = 0;
            p.preiseingabe = 1;
            p.lagerstelle = halle;
            p.ustsatz = saetze[i - 1];
        }
        VoucherStore::SaveRequest auftrag;
        // The switches come from the editor's own function, so the fixture voucher is stored under
        // the same settings as one saved from the window.
        auftrag.switches = eigen::schalterwerte();
        auftrag.head.art = 28;
        auftrag.head.nummer = nummer;
        auftrag.head.datum1 = QStringLiteral("20240110");
        auftrag.head.kommastellenmenge = 2;
        auftrag.head.kommastellenPreis = 2;
        auftrag.head.preisliste = g().StdLNrPreislisten;
        // Deliberately not the built-in group that a new voucher proposes, so a test can see that
        // the group shown was really loaded from the head.
        auftrag.headExtra = {{QStringLiteral("steuergruppe"), ausland}};
        const VoucherStore::SaveResult e = VoucherStore::save(PlantDb::plantDatabase(), auftrag, a);
        // Stops the whole run, since the tests would otherwise go on with a key that belongs to no
        // voucher. QVERIFY is no use here: it returns without a value, and this function has to
        // return one.
        if (e.outcome != VoucherStore::SaveResult::Outcome::Saved)
            qFatal("fixture voucher: %d %s", int(e.outcome), qPrintable(e.fehler.text));
        return e.lnummer;
    }

    // 28 is the same kind that beleg() stores. The default key 0 goes with a new voucher; to
    // change one, pass the key that beleg() returned.
    eigen *oeffnen(int aktion, qint64 k = 0)
    {
        return WindowFixture::oeffnen<eigen>(QStringLiteral("eigen"), 28, aktion, k,
                                             QStringLiteral("Neuer Eigenverbrauch"));
    }

    // Reads the plant and not the window, so a test sees what was really stored. Because of the
    // order by laufnummer, element 0 is the voucher's first row.
    QList<QSqlRecord> bewegungen(qint64 vorgang) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by laufnummer"), {vorgang});
        QList<QSqlRecord> r;
        while (q.next())
            r << q.record();
        return r;
    }

    // Keys of the fixture's rows, filled by the constructor. They are not the numbers a user
    // types: normal belongs to number 3, alt to number 7.
    qint64 inland = 0, ausland = 0, normal = 0, ermaessigt = 0, alt = 0, halle = 0;
};

} // namespace

// Each test that needs a plant builds its own Anlage and keeps it in the member, not in a local
// variable. cleanup() can then destroy it in a fixed order, even when a failed check has left the
// test early.
class tst_eigen : public QObject
{
    Q_OBJECT

    std::unique_ptr<Anlage> anlage;

    // Waits for the scripted messages and returns what was shown.
    const QList<ScriptedDialogs::Shown> &gezeigt()
    {
        // With nothing scripted the wait ends at once. A message that fails to appear gives just a
        // warning here; the caller's check of the list size then fails the test. The list grows
        // over the whole test, so a second message makes its size 2.
        if (!QTest::qWaitFor([this] { return anlage->env.dialogs().pending() == 0; }))
            qWarning("a scripted message was not shown");
        // Lets queued work that follows a message run, such as a focus change, and gives an
        // unexpected message the chance to show up in the list.
        QCoreApplication::processEvents();
        return anlage->env.dialogs().shown();
    }

private slots:
    // Runs after every data row, also after a failed one. The windows and the plant go first,
    // while the globals are still set; then the clock and the globals return to their defaults, so
    // that a user, rights or EnterAlsTab set by one test do not reach the next.
    void cleanup()
    {
        anlage.reset();
        Clock::reset();
        g() = Globals();
    }

    // From the journal's list of the kind: a new voucher proposes the number, today (the first of
    // its kind), the first price list and tax group (the built-in ones); the row's VAT rate follows the matrix
    // (own consumption only); the save stores the tax group in the head, the row's rate or the
    // built-in one in the movement, no VAT amount, and moves stock.
    void ausDemJournal_data()
    {
        // knoten is the node of the journal's tree, editor the name under which the window is
        // found, art the kind stored in head and movement. ustSpalte says whether the rows show a
        // VAT rate.
        QTest::addColumn<QString>("knoten");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("ustSpalte");
        QTest::newRow("own consumption") << "Eigenverbräuche"
                                         << "eigen"
                                         << "Neuer Eigenverbrauch" << 28 << true;
        QTest::newRow("representation") << "Repräsentationen"
                                        << "repr"
                                        << "Neue Repräsentation" << 29 << false;
    }
    void ausDemJournal()
    {
        QFETCH(QString, knoten);
        QFETCH(QString, editor);
        QFETCH(QString, titel);
        QFETCH(int, art);
        QFETCH(bool, ustSpalte);
        anlage = std::make_unique<Anlage>();
        // Has to be set before the journal is opened, so that the journal gets a fake line and no
        // serial port is needed.
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
        vorgaengeFensterRegistrieren();
        auto *j = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
        QVERIFY(j);
        QCoreApplication::processEvents();
        // Choosing the node sets the kind that the button for a new voucher works on, so this
        // comes before the click.
        j->ArtAusKnoten(knoten);
        QVERIFY(j->cmdneu->isEnabled());
        QTest::mouseClick(j->cmdneu, Qt::LeftButton);
        // The editor is looked up once the journal's pending action has finished; directly after
        // the click it might not be there yet.
        QVERIFY(QTest::qWaitFor([] { return g().JournalAktionOffen == 0; }));
        QCoreApplication::processEvents();
        // find() returns the window the journal has opened and does not open one itself. The cast
        // succeeds for both kinds because the representation window is an eigen too.
        auto *w = qobject_cast<eigen *>(WindowFactory::find(editor));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), titel);
        QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(1));
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20240305"));
        QCOMPARE(Belegformular::tagKey(w->cbopreisliste), g().StdLNrPreislisten);
        QVERIFY(w->cbosteuergruppe->isVisible());
        // The number is padded to three places, so the built-in group 0 starts with two spaces.
        QCOMPARE(w->cbosteuergruppe->text(), QStringLiteral("  0 nicht zugeordnet"));
        QCOMPARE(Belegformular::tagKey(w->cbosteuergruppe), g().StdLNrSteuergruppen);
        QCOMPARE(w->cboustsatz[0]->isVisible(), ustSpalte);
        QCOMPARE(w->panueustsatz->isVisible(), ustSpalte);

        // The tax group has to come before the article: the rate is proposed at the moment the
        // article is chosen, from the group the head holds then. Moving on to txtanmerkung makes
        // the field's leave check run.
        Anlage::tippen(w->cbosteuergruppe, QStringLiteral("1"), w->txtanmerkung);
        Anlage::tippen(w->cboArtikel[0], QStringLiteral("MAIS"), w->txtanmerkung);
        QCOMPARE(w->cboustsatz[0]->text(), ustSpalte ? QStringLiteral("  3 19,00%") : QString());
        Anlage::tippen(w->txtmenge[0], QStringLiteral("50"), w->txtanmerkung);
        // 50 lies below the first tier limit of 100, so the base price 10 applies: 50 x 10 = 500.
        QCOMPARE(wert(w->txtbetrag[0]), c("500"));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(gezeigt().size(), 0);
        QCOMPARE(g().FehlerGlobal, 0);

        // The new key is not known to the test, so the voucher is found by its kind and the
        // proposed number 1. If nothing was saved, the result is 0 and the next check fails.
        const qint64 k =
            anlage->wert("select lnummer from \"Vorgänge\" where Art = ? and nummer = 1", {art}).toLongLong();
        QVERIFY(k > 0);
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(!Db::query(q, QStringLiteral("select * from \"Vorgänge\" where lnummer = ?"), {k}) && q.next());
        const QSqlRecord h = q.record();
        QCOMPARE(h.value("steuergruppe").toLongLong(), anlage->inland);
        // Net and gross are both 500 although the row may hold 19 %: the rate is stored in the
        // movement, but no VAT is calculated from it.
        QCOMPARE(Currency::fromSql(h.value("Nettosumme")), c("500"));
        QCOMPARE(Currency::fromSql(h.value("Bruttosumme")), c("500"));
        QCOMPARE(Currency::fromSql(h.value("ustsumme")), Currency());
        QCOMPARE(h.value("Lagerbewegung").toInt(), 1);
        QCOMPARE(h.value("LNrAnlage").isNull(), true);
        const QList<QSqlRecord> b = anlage->bewegungen(k);
        QCOMPARE(b.size(), 1);
        // Without a rate column the movement gets the key of the built-in rate, not 0.
        QCOMPARE(b[0].value("ustsatz").toLongLong(), ustSpalte ? anlage->normal : g().StdLNrSteuersaetze);
        QCOMPARE(b[0].value("Richtung").toInt(), 0);
        QCOMPARE(b[0].value("Belegeart").toInt(), art);
        QCOMPARE(b[0].value("Lagerbewegung").toInt(), 1);
        // The factory is not part of the fixture and cleanup() does not touch it, so the real line
        // is put back here for later tests.
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<PortLine>(); };
    }

    // The rate proposed when an article is chosen: from the matrix row of the head's tax group
    // and the article's group, none without one; a rate the row holds stays whatever the article.
    void vorschlag_data()
    {
        // vorher is an article chosen before the tested one, empty for none. satz is the text
        // expected in the rate field, empty when nothing is to be proposed.
        QTest::addColumn<QString>("steuergruppe");
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("artikel");
        QTest::addColumn<QString>("satz");
        QTest::newRow("home, substrate") << "1"
                                         << ""
                                         << "MAIS"
                                         << "  3 19,00%";
        QTest::newRow("home, fertiliser") << "1"
                                          << ""
                                          << "GUELLE"
                                          << "  4 7,00%";
        QTest::newRow("abroad, substrate") << "2"
                                           << ""
                                           << "MAIS"
                                           << "  4 7,00%";
        QTest::newRow("abroad, fertiliser: no matrix row") << "2"
                                                           << ""
                                                           << "GUELLE"
                                                           << "";
        QTest::newRow("group without a matrix row") << "1"
                                                    << ""
                                                    << "KALK"
                                                    << "";
        // GUELLE first brings 7 %. MAIS alone would propose 19 %, but the row already holds a
        // rate, so 7 % remains.
        QTest::newRow("a held rate stays") << "1"
                                           << "GUELLE"
                                           << "MAIS"
                                           << "  4 7,00%";
    }
    void vorschlag()
    {
        QFETCH(QString, steuergruppe);
        QFETCH(QString, vorher);
        QFETCH(QString, artikel);
        QFETCH(QString, satz);
        anlage = std::make_unique<Anlage>();
        eigen *w = anlage->oeffnen(JournalLink::Neu);
        // The group is typed first, since the proposal made on choosing an article reads it.
        Anlage::tippen(w->cbosteuergruppe, steuergruppe, w->txtanmerkung);
        if (!vorher.isEmpty())
            Anlage::tippen(w->cboArtikel[0], vorher, w->txtanmerkung);
        Anlage::tippen(w->cboArtikel[0], artikel, w->txtanmerkung);
        QCOMPARE(gezeigt().size(), 0);
        QCOMPARE(w->cboustsatz[0]->text(), satz);
        // Takes the fields over into the rows, which hold the rate's key and not its text. The
        // rows count from 1, so row 1 belongs to the widgets with index 0.
        w->felderspeichern();
        // Derives the expected key from the expected text: empty gives 0, a text with number 3 the
        // 19 % rate, anything else the 7 % rate.
        const qint64 erwartet = satz.isEmpty() ? 0 : satz.startsWith(u"  3") ? anlage->normal : anlage->ermaessigt;
        QCOMPARE(w->positionArray()[1].ustsatz, erwartet);
    }

    // The rate is shown as number and percentage in the program's German format, also when the
    // process runs in the C locale.
    void prozentAnzeige_data()
    {
        // The numbers differ from the fixture's rates 3, 4 and 7, so the query by number finds the
        // inserted row. Shorter numbers are padded to three places, and of 1234 the last three
        // digits, 234, are shown.
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("prozent");
        QTest::addColumn<QString>("text");
        QTest::newRow("19") << 30 << "19"
                            << " 30 19,00%";
        QTest::newRow("fraction") << 12 << "5,5"
                                  << " 12 5,50%";
        QTest::newRow("zero") << 50 << "0"
                              << " 50 0,00%";
        QTest::newRow("hundred") << 100 << "100"
                                 << "100 100,00%";
        QTest::newRow("long number keeps its last three digits") << 1234 << "7"
                                                                 << "234 7,00%";
    }
    void prozentAnzeige()
    {
        QFETCH(int, nummer);
        QFETCH(QString, prozent);
        QFETCH(QString, text);
        // Both old settings are kept as copies. The string matters: the pointer that setlocale
        // returns may no longer be valid after the next call.
        const QLocale vorher;
        const std::string lcVorher = std::setlocale(LC_ALL, nullptr);
        // Qt's default locale and that of the C runtime are separate settings, and formatting
        // could depend on either, so both are switched.
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
        anlage = std::make_unique<Anlage>();
        anlage->exec("insert into \"Steuersätze\" (Nummer, Bezeichnung, Prozent, Aktiv) values (?, 'X', ?, 1)",
                     {nummer, c(prozent.toUtf8()).toSql()});
        // The record set is filled without a window, so the test covers just the text that the
        // lookup family builds for row 0.
        DataControl d(QStringLiteral("datustsatz"));
        d.setDatabase(PlantDb::plantDatabase());
        d.setRecordSource(QStringLiteral("select * from \"Steuersätze\" where Nummer = ?"), {nummer});
        d.refresh();
        const QString gezeigt = Families::Steuersatz().displayText(d, 0);
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once
        // and the later tests would then run in the C locale.
        QLocale::setDefault(vorher);
        std::setlocale(LC_ALL, lcVorher.c_str());
        QCOMPARE(gezeigt, text);
    }

    // Refused entries in the new fields and the fixed texts of the row fields, with their titles;
    // the tax group's built-in row is found through the beginning of its name.
    void falscheEingabe_data()
    {
        // An empty meldung means that the entry is accepted. titel is the number given to
        // MessageTitle and is compared only when a message is expected.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("titel");
        QTest::newRow("empty tax group")
            << "cbosteuergruppe"
            << ""
            << "Diese Steuergruppe gibt es nicht.\n\nBitte wählen Sie eine Steuergruppe aus der Liste." << 1;
        // Group 3 is in the table but inactive, and is refused with the same words as a group that
        // does not exist.
        QTest::newRow("inactive tax group") << "cbosteuergruppe"
                                            << "3"
                                            << "Diese Steuergruppe gibt es nicht.\n\nBitte wählen Sie eine "
                                               "Steuergruppe aus der Liste."
                                            << 1;
        QTest::newRow("built-in tax group by its name's beginning") << "cbosteuergruppe"
                                                                    << "nicht"
                                                                    << "" << 0;
        QTest::newRow("empty price list")
            << "cbopreisliste"
            << ""
            << "Diese Preisliste gibt es nicht.\n\nBitte wählen Sie eine Preisliste aus der Liste." << 1;
        QTest::newRow("rate by number") << "cboustsatz_0"
                                        << "4"
                                        << "" << 0;
        QTest::newRow("rate by name") << "cboustsatz_0"
                                      << "Normal"
                                      << "" << 0;
        QTest::newRow("empty rate looks for number 0")
            << "cboustsatz_0"
            << ""
            << "Diesen Umsatzsteuersatz gibt es nicht.\n\nBitte wählen Sie einen Umsatzsteuersatz aus der Liste." << 1;
        // Typing the inactive rate 7 is refused, whereas a row that already holds it may keep it,
        // as ladenUndVerschieben() shows.
        QTest::newRow("inactive rate") << "cboustsatz_0"
                                       << "7"
                                       << "Diesen Umsatzsteuersatz gibt es nicht.\n\nBitte wählen Sie einen "
                                          "Umsatzsteuersatz aus der Liste."
                                       << 1;
        // 1000000000 is just above the upper limit of 999999999,99.
        QTest::newRow("count out of range")
            << "txtanzahl_0"
            << "1000000000"
            << "Sie haben eine ungültige Anzahl eingegeben.\n\nGeben Sie eine Zahl zwischen -99.999.999.99 und "
               "999.999.999,99 ein."
            << 1;
        QTest::newRow("price out of range")
            << "txtPreis_0"
            << "-100000000"
            << "Sie haben einen ungültigen Nettobetrag eingegeben.\n\nGeben Sie eine Zahl zwischen -999.999.999.99 "
               "und 999.999.999,99 ein."
            << 1;
    }
    void falscheEingabe()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        QFETCH(int, titel);
        anlage = std::make_unique<Anlage>();
        // A stored voucher is used so that the row already has an article; without one, entering
        // the rate field would bring the message tested in satzOhneArtikel().
        eigen *w = anlage->oeffnen(JournalLink::Aendern, anlage->beleg(3, {anlage->normal}));
        // Plain fields are line edits themselves. For a combo, the line edit inside it is what
        // takes the typing and the focus, so it replaces the first result.
        QWidget *f = w->findChild<QLineEdit *>(feld);
        if (auto *cbo = w->findChild<LookupCombo *>(feld))
            f = cbo->lineEdit();
        QVERIFY(f);
        // Scripted before the typing, because the message appears while the field is being left.
        if (!meldung.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok);
        Anlage::tippen(f, text, w->txtanmerkung);
        const auto &m = gezeigt();
        QCOMPARE(m.size(), meldung.isEmpty() ? 0 : 1);
        if (!meldung.isEmpty()) {
            QCOMPARE(m[0].text, meldung);
            QCOMPARE(m[0].title, MessageTitle(titel));
        }
        // A refused entry keeps the focus in its field and sets FehlerGlobal to 1; an accepted one
        // lets the focus move on and leaves 0.
        QCOMPARE(QApplication::focusWidget() == f, !meldung.isEmpty());
        QCOMPARE(g().FehlerGlobal, meldung.isEmpty() ? 0 : 1);
        // The one accepted tax group entry is "nicht", which has to lead to the key of the
        // built-in row.
        if (feld == u"cbosteuergruppe" && meldung.isEmpty())
            QCOMPARE(Belegformular::tagKey(w->cbosteuergruppe), g().StdLNrSteuergruppen);
    }

    // A rate entered before the article: its own message under the second title, and the focus
    // goes to the article without a second message from the rate's own leave check.
    void satzOhneArtikel()
    {
        anlage = std::make_unique<Anlage>();
        eigen *w = anlage->oeffnen(JournalLink::Neu);
        // Has to be scripted before the focus is set, since entering the rate field is what
        // triggers the message.
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok);
        w->cboustsatz[0]->lineEdit()->setFocus();
        const auto &m = gezeigt();
        // Exactly one message: the focus jumps from the rate to the article, and the empty rate
        // must not complain when it is left this way.
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].text, QStringLiteral("Bitte wählen Sie zuerst einen Artikel aus."));
        QCOMPARE(m[0].title, MessageTitle(2));
        QCOMPARE(QApplication::focusWidget(), w->cboArtikel[0]->lineEdit());
        // Being sent back to the article is not a failed check, so the error flag stays 0.
        QCOMPARE(g().FehlerGlobal, 0);
    }

    // A stored voucher shows its tax group and each row's rate, an inactive one too; a moved row
    // takes its rate along, and its list offers the rate it holds now.
    void ladenUndVerschieben()
    {
        anlage = std::make_unique<Anlage>();
        // Row 1 has quantity 10 and 19 %, row 2 has quantity 20 and the inactive 16 %. Both values
        // differ, so a rate that stayed behind when its row moved would be noticed.
        const qint64 k = anlage->beleg(4, {anlage->normal, anlage->alt});
        eigen *w = anlage->oeffnen(JournalLink::Aendern, k);
        QCOMPARE(w->cbosteuergruppe->text(), QStringLiteral("  2 Ausland"));
        QCOMPARE(w->cboustsatz[0]->text(), QStringLiteral("  3 19,00%"));
        QCOMPARE(w->cboustsatz[1]->text(), QStringLiteral("  7 16,00%"));
        // The button moves the row that has the focus. The events are processed first, so that the
        // window has taken note of row 2 before the click.
        w->cboArtikel[1]->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        QTest::mouseClick(w->cmdoben, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(w->cboustsatz[0]->text(), QStringLiteral("  7 16,00%"));
        QCOMPARE(w->cboustsatz[1]->text(), QStringLiteral("  3 19,00%"));
        // The moved row's check passes on the inactive rate it holds.
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(gezeigt().size(), 0);
        const QList<QSqlRecord> b = anlage->bewegungen(k);
        QCOMPARE(b.size(), 2);
        QCOMPARE(b[0].value("ustsatz").toLongLong(), anlage->alt);
        // Quantity 20 now stands in the first movement together with the 16 % rate: the row was
        // stored as a whole in its new place.
        QCOMPARE(Currency::fromSql(b[0].value("mengeist")), c("20"));
        QCOMPARE(b[1].value("ustsatz").toLongLong(), anlage->normal);
        QCOMPARE(anlage->wert("select steuergruppe from \"Vorgänge\" where lnummer = ?", {k}).toLongLong(),
                 anlage->ausland);
    }

    // Enter as Tab runs from the price list through the tax group to the first article, and within
    // a row from the article through the VAT rate to the entered field of the count-quantity pair.
    void enter_data()
    {
        // von is always a lookup combo; nach may be a combo or a number field.
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("nach");
        QTest::newRow("price list") << "cbopreisliste"
                                    << "cbosteuergruppe";
        QTest::newRow("tax group") << "cbosteuergruppe"
                                   << "cboArtikel_0";
        QTest::newRow("article") << "cboArtikel_0"
                                 << "cboustsatz_0";
        // beleg() stores the row with anzahleingabe 0, so Enter skips the count and goes to the
        // quantity.
        QTest::newRow("VAT rate, quantity entered") << "cboustsatz_0"
                                                    << "txtmenge_0";
    }
    void enter()
    {
        QFETCH(QString, von);
        QFETCH(QString, nach);
        anlage = std::make_unique<Anlage>();
        g().EnterAlsTab = 1;
        eigen *w = anlage->oeffnen(JournalLink::Aendern, anlage->beleg(3, {anlage->normal}));
        auto *start = w->findChild<LookupCombo *>(von);
        auto *ziel = w->findChild<QWidget *>(nach);
        QVERIFY(start && ziel);
        start->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        // The key goes to the line edit inside the combo, since that is the widget holding the
        // focus.
        QTest::keyClick(start->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QWidget *f = QApplication::focusWidget();
        // A number field has the focus itself, while in a combo its inner line edit has it; the
        // parent is therefore compared as well.
        QVERIFY2(f == ziel || f->parentWidget() == ziel, qPrintable(f->objectName()));
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
    }

    // Price and amount from the field left: the tier price when the price leads and is 0, the
    // amount from the price, the price from the amount rounded to the price decimals, base 0.
    void preisUndBetrag_data()
    {
        QTest::addColumn<int>("feld");
        QTest::addColumn<int>("preiseingabe");
        QTest::addColumn<int>("stellen");
        // quantity, price, amount before; price and amount after.
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<QStringList>("nachher");
        // The field enumeration is passed as int so that it fits the data column, and is turned
        // back when number_LostFocus is called.
        const int menge = int(Feld::Menge), betrag = int(Feld::Betrag);
        QTest::newRow("below the tiers") << menge << 1 << 2 << QStringList{"50", "0", "0"} << QStringList{"10", "500"};
        // A tier begins exactly at its limit: at 100 the price is already 9, which gives 900.
        QTest::newRow("first tier") << menge << 1 << 2 << QStringList{"100", "0", "0"} << QStringList{"9", "900"};
        // 600 is above the last limit of 500, so 600 x 7 = 4200.
        QTest::newRow("top tier") << menge << 1 << 2 << QStringList{"600", "0", "0"} << QStringList{"7", "4200"};
        // The price is not 0, so the tier price 7 does not replace it: 600 x 2,5 = 1500.
        QTest::newRow("a typed price stays")
            << menge << 1 << 2 << QStringList{"600", "2,5", "0"} << QStringList{"2,5", "1500"};
        // 100 / 3 is rounded to 33, yet the amount stays 100 and is not recalculated as 99,
        // because it is the leading value.
        QTest::newRow("amount leads, 0 decimals")
            << betrag << 0 << 0 << QStringList{"3", "0", "100"} << QStringList{"33", "100"};
        QTest::newRow("amount leads, 4 decimals")
            << betrag << 0 << 4 << QStringList{"3", "0", "100"} << QStringList{"33,3333", "100"};
        // There is nothing to divide by, so the price becomes 0 and the old 5 is dropped; the
        // amount stays.
        QTest::newRow("amount leads, base 0")
            << betrag << 0 << 2 << QStringList{"0", "5", "100"} << QStringList{"0", "100"};
    }
    void preisUndBetrag()
    {
        QFETCH(int, feld);
        QFETCH(int, preiseingabe);
        QFETCH(int, stellen);
        QFETCH(QStringList, vorher);
        QFETCH(QStringList, nachher);
        anlage = std::make_unique<Anlage>();
        eigen *w = anlage->oeffnen(JournalLink::Neu);
        // The article comes first, as the tier limits and prices belong to it.
        Anlage::tippen(w->cboArtikel[0], QStringLiteral("MAIS"), w->txtanmerkung);
        // Lets the price field show four decimals, so that 33,3333 can be read back. The rounding
        // under test is set separately through PreisStellen.
        w->PreisFormat(4);
        // Set directly and not typed, so no leave check recalculates anything before all three
        // values are in place.
        w->txtmenge[0]->setValue(c(vorher[0].toUtf8()));
        w->txtPreis[0]->setValue(c(vorher[1].toUtf8()));
        w->txtbetrag[0]->setValue(c(vorher[2].toUtf8()));
        w->positionArray()[1].anzahleingabe = 0;
        w->positionArray()[1].preiseingabe = preiseingabe;
        w->PreisStellen = stellen;
        g().KontrolleGlobal = 1;
        // Called directly, as if the field in the first row had just been left; the row index
        // counts from 0, unlike in positionArray().
        w->number_LostFocus(Feld(feld), 0);
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(wert(w->txtPreis[0]), c(nachher[0].toUtf8()));
        QCOMPARE(wert(w->txtbetrag[0]), c(nachher[1].toUtf8()));
        // The voucher has a single filled row, so the total has to equal its amount.
        QCOMPARE(wert(w->txtsummebetrag), c(nachher[1].toUtf8()));
    }

    // A taken number is refused with its message; a failure while the rows are written leaves
    // the changed voucher with its old movements; a reader saves nothing.
    void nichtsGeschrieben()
    {
        anlage = std::make_unique<Anlage>();
        // Two rows are needed: the trigger further down fails on the second one, when the first
        // has already been written.
        const qint64 k = anlage->beleg(3, {anlage->normal, anlage->normal});
        eigen *w = anlage->oeffnen(JournalLink::Neu);
        Anlage::tippen(w->cbosteuergruppe, QStringLiteral("1"), w->txtanmerkung);
        Anlage::tippen(w->cboArtikel[0], QStringLiteral("MAIS"), w->txtanmerkung);
        Anlage::tippen(w->txtbelegnummer, QStringLiteral("3"), w->txtanmerkung);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(gezeigt().size(), 1);
        // Still just the fixture's voucher, so the refused one has left no head behind.
        QCOMPARE(anlage->wert("select count(*) from \"Vorgänge\" where Art = 28").toInt(), 1);
        QTest::mouseClick(w->cmdabbrechen, Qt::LeftButton);

        // Breaks the save in the middle of the rows. The old movements can survive only if
        // everything already done by this save is rolled back.
        anlage->exec("create trigger kaputt before insert on Bewegungen when new.laufnummer = 2 "
                     "begin select raise(abort, 'kaputt'); end");
        w = anlage->oeffnen(JournalLink::Aendern, k);
        Anlage::tippen(w->txtmenge[0], QStringLiteral("55"), w->txtanmerkung);
        Anlage::tippen(w->cboustsatz[0], QStringLiteral("4"), w->txtanmerkung);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                            QStringLiteral("Der Eigenverbrauch konnte nicht gespeichert werden."));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        // The list still holds the message about the taken number, so this is the second one.
        QCOMPARE(gezeigt().size(), 2);
        QCOMPARE(g().FehlerGlobal, 1);
        QList<QSqlRecord> b = anlage->bewegungen(k);
        QCOMPARE(b.size(), 2);
        // Quantity and rate are the stored ones, 10 and 19 %, not the 55 and 7 % that were typed.
        QCOMPARE(Currency::fromSql(b[0].value("mengeist")), c("10"));
        QCOMPARE(b[0].value("ustsatz").toLongLong(), anlage->normal);
        // If the trigger stayed, it could block the reader's save as well, and the last check
        // would pass without proving anything about rights.
        anlage->exec("drop trigger kaputt");

        g().BenutzerNr = g().StdLNrKunden;
        // The same rights text goes into the globals and into the user's row in System, so that
        // both sources agree.
        g().Rechte = Rights(QString(9, u'2') + QStringLiteral("1"), true);
        anlage->exec("insert into System (Kunde, Anmerkung) values (?, ?)",
                     {g().StdLNrKunden, QString(9, u'2') + QStringLiteral("1")});
        // Opened after the rights have changed, because the state of the save button is checked on
        // the fresh window.
        w = anlage->oeffnen(JournalLink::Aendern, k);
        QVERIFY(!w->cmdok->isEnabled());
        Anlage::tippen(w->txtmenge[0], QStringLiteral("55"), w->txtanmerkung);
        w->felderspeichern();
        // Called directly, since the disabled button would ignore a click. The changed quantity is
        // already in the rows, so the unchanged 10 below shows that the save itself refuses.
        w->Speichern();
        QCOMPARE(Currency::fromSql(anlage->bewegungen(k)[0].value("mengeist")), c("10"));
    }

    // Both windows read their texts under their own names, the same keys but the VAT rate's.
    void texte()
    {
        // Just the environment with its program directory is needed here; no plant and no window
        // are opened.
        TestEnvironment env;
        QStringList eigenSchluessel, reprSchluessel;
        {
            // A connection of its own name, opened in an inner block: the query and the database
            // object have to be gone before removeDatabase, or Qt reports the connection as still
            // in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("textschluessel"));
            db.setDatabaseName(QDir(env.programDir()).filePath(QStringLiteral("texte.db")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Builds one entry "element|teil|eigenschaft" per text in lower case and sorts the
            // list, so neither case nor order in the table counts. The entries of cboustsatz are
            // left out because the two windows may differ there.
            const auto schluessel = [&q](const QString &form) {
                QStringList s;
                q.prepare(QStringLiteral("select element, teil, eigenschaft from Texte where formular = ?"));
                q.addBindValue(form);
                q.exec();
                while (q.next())
                    if (q.value(0).toString() != u"cboustsatz")
                        s << (q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString())
                                 .toLower();
                s.sort();
                return s;
            };
            eigenSchluessel = schluessel(QStringLiteral("eigen"));
            reprSchluessel = schluessel(QStringLiteral("repr"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("textschluessel"));
        // Two empty lists would be equal too, so this makes sure that the query has found texts at
        // all.
        QVERIFY(eigenSchluessel.size() > 20);
        QCOMPARE(reprSchluessel, eigenSchluessel);
    }
};

// Creates the application object that the widgets need and runs all private slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_eigen)
#include "tst_eigen.moc"
