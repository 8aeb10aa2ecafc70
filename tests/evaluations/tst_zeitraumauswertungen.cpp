// The period evaluations on a plant made from the template database, in a main window with a work
// area: the quick buttons against a set clock and journal period, the invoice selection read back
// from exported PDFs with the rights on both directions, and the fuelling work table with its
// lists, filters, cut values and failures.
#include "auswertungsbuehne.h"

#include "evaluations/ausarbeitszeit.h"
#include "evaluations/auslagerbestand.h"
#include "evaluations/ausrechnungen.h"
#include "evaluations/austankungen.h"
#include "evaluations/ausumsaetze.h"
#include "evaluations/auswiegungen.h"
#include "evaluations/masterrows.h"
#include "evaluations/tankungsaufbau.h"
#include "plant/upgrade.h"
#include "reports/reporthost.h"
#include "ui/datefield.h"
#include "ui/numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScopeGuard>

#include <sqlite3.h>

namespace {

// Runs one statement on the plant's connection and returns the rows as text, column by column.
// Because toString() is used, a Null and an empty text both come back as an empty string; a caller
// that has to tell them apart must do so in the SQL, as tankungswerte() does with coalesce. The
// rows must be read over this connection, since the fuelling work table belongs to it.
QList<QStringList> zeilen(const QString &sql)
{
    QList<QStringList> out;
    QSqlQuery q(ReportPlant::plant());
    // A failed statement aborts the whole test program. Returning an empty list instead would let
    // a misspelt column look like a table without rows.
    if (const DbError e = Db::query(q, sql))
        qFatal("%s", qPrintable(e.text));
    while (q.next()) {
        QStringList z;
        for (int i = 0; i < q.record().count(); ++i)
            z << q.value(i).toString();
        out << z;
    }
    return out;
}

} // namespace

// One object serves all the test functions, and Qt Test calls init() before and cleanup() after
// each data row, so every row starts on a newly built plant. The helpers stand above the private
// slots section on purpose: a slot without arguments would be run as a test of its own. A test
// first writes its rows with one or more of the builders, then opens a window, sets its fields and
// reads lists, work table or exported text.
class tst_zeitraumauswertungen : public QObject, public Auswertungsbuehne
{
    Q_OBJECT

    qint64 kunde(const QString &name, const QString &vorname = {})
    {
        // The short name takes at most ten characters, so "Ohnefahrzeug" is stored as
        // "Ohnefahrze". The name line gets a blank on either side: the work table must hand it on
        // unchanged as " Huber ", while the filter lists must show it trimmed. An empty first name
        // is written as Null, not as an empty text.
        return p->insert(QStringLiteral("INSERT INTO Kunden (kürzel, Name, Vorname, Namenszeile, aktiv) VALUES (?, ?, "
                                        "?, ?, 1)"),
                         {name.left(10), name, vorname.isEmpty() ? QVariant() : QVariant(vorname),
                          QStringLiteral(" ") + name + QStringLiteral(" ")});
    }
    qint64 beleg(int art, const QString &datum, const QString &kundenname, int bezahlt)
    {
        // Head and position get the same kind and the same date, so a document made here counts
        // alike for code that reads heads and code that reads positions. umsaetze() is the place
        // where the two dates differ. The number rises with each call, so documents of one date
        // keep the order in which the test made them.
        const qint64 v = p->insert(QStringLiteral("INSERT INTO Vorgänge (Art, nummer, Datum1, Kundenname, "
                                                  "BezahltAbgeschlossen, Nettosumme, Bruttosumme) VALUES (?, ?, ?, ?, "
                                                  "?, 1000000, 1200000)"),
                                   {art, ++m_nummer, datum, kundenname, bezahlt});
        p->exec("INSERT INTO Bewegungen (Vorgang, Belegeart, Datum, mengeist, preis) VALUES (?, ?, ?, 10000, 10000)",
                {v, art, datum});
        return v;
    }
    // The last document number given out, shared by beleg() and the invoices of umsaetze(). It has
    // to be set back in init(), as the test object outlives the plant and would otherwise carry
    // the count into the next row.
    int m_nummer = 0;

    // Two owners with three vehicles (one inactive, one without fuellings), three pumps (one with a
    // name longer than the work table's field) and fuellings in and around December 2024.
    void tankungen()
    {
        const qint64 huber = kunde(QStringLiteral("Huber"), QStringLiteral("Sepp"));
        const qint64 maier = kunde(QStringLiteral("Maier"));
        // A customer without a vehicle, which the owner list must leave out because owners are
        // found through the vehicles of the fuellings.
        kunde(QStringLiteral("Ohnefahrzeug"));
        const auto fahrzeug = [this](int nummer, const QString &name, qint64 eigentuemer, int aktiv) {
            return p->insert(QStringLiteral("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Eigentümer, Aktiv) VALUES (?, "
                                            "?, ?, ?)"),
                             {nummer, name, eigentuemer, aktiv});
        };
        // The order of these inserts matters. Maier's Lader gets a lower key than Huber's Traktor,
        // although Huber is the older customer and the Traktor has the lower number.
        // tankungslisten() expects Maier first for that reason: owners are ordered by their lowest
        // vehicle key.
        const qint64 lader = fahrzeug(902, QStringLiteral("Lader"), maier, 1);
        const qint64 traktor = fahrzeug(901, QStringLiteral("Traktor"), huber, 1);
        // The inactive vehicle is missing from the vehicle list, yet its fuelling of 10.12. must
        // be printed as long as that list does not restrict. It belongs to Huber, so choosing
        // Huber alone must still bring it.
        const qint64 alt = fahrzeug(903, QStringLiteral("Altgerät"), huber, 0);
        fahrzeug(904, QStringLiteral("Unbenutzt"), maier, 1);
        const auto saeule = [this](const QString &kuerzel, const QString &name) {
            return p->insert(QStringLiteral("INSERT INTO Zapfsäulen (Kürzel, Bezeichnung, Aktiv) VALUES (?, ?, 1)"),
                             {kuerzel, name});
        };
        // Diesel is inserted before Benzin but has the later short name, B against A. A list in
        // key order would start with Diesel; the expected order by short name starts with Benzin.
        const qint64 diesel = saeule(QStringLiteral("B"), QStringLiteral("Diesel"));
        const qint64 benzin = saeule(QStringLiteral("A"), QStringLiteral("Benzin"));
        // Both texts are too long for the work table. The short name must arrive as "CLANG", five
        // of its six characters, and the name as "Zapfsäule mit einem sehr lange", its first 30
        // characters. The filter list shows the name uncut.
        const qint64 lang =
            saeule(QStringLiteral("CLANG7"), QStringLiteral("Zapfsäule mit einem sehr langen Namen hinten"));
        // Writes one fuelling, kind 42, and one movement for each quantity in the list. An empty
        // list leaves a head without movements; pump and vehicle are variants so that they can be
        // Null.
        const auto tankung = [this](const QString &datum, QVariant saeule, QVariant fahrzeug, int kommaMenge,
                                    const QList<qint64> &mengen) {
            const qint64 v =
                p->insert(QStringLiteral("INSERT INTO Vorgänge (Art, Datum1, Zeit, Zapfsäule, Fahrzeug, Bh, "
                                         "kommastellenmenge, KommastellenPreis) VALUES (42, ?, '080000', "
                                         "?, ?, 12345000, ?, 3)"),
                          {datum, saeule, fahrzeug, kommaMenge});
            // The movements of a fuelling share date and price and differ in quantity alone, so
            // the quantity in the work table tells which of them was read.
            for (qint64 m : mengen)
                p->exec(
                    "INSERT INTO Bewegungen (Vorgang, Belegeart, Datum, mengeist, preis) VALUES (?, 42, ?, ?, 14590)",
                    {v, datum, m});
        };
        // Quantities are whole numbers with four implied decimals: 502500 is the 50,25 that
        // tankungenDrucken() looks for in the exported list.
        tankung(QStringLiteral("20241203"), diesel, traktor, 2, {502500});
        tankung(QStringLiteral("20241205"), benzin, lader, 3, {200000});
        tankung(QStringLiteral("20241210"), diesel, alt, 2, {300000});
        // No vehicle and no movement. The fuelling still has to get a row, with empty owner and
        // vehicle texts, vehicle number 0, and quantity and price 0, so a fill that drops heads
        // without partners would lose it.
        tankung(QStringLiteral("20241211"), lang, QVariant(), 2, {});
        // A pump row that is gone, as a plant written before the relation may hold.
        p->exec("PRAGMA foreign_keys = OFF");
        // Two movements of 70000 and 80000: the work table must show 70000, the first one, and
        // neither the second nor the sum of 150000. The vehicle is a real one, so this row lacks
        // its pump texts alone.
        tankung(QStringLiteral("20241212"), 9999, lader, 2, {70000, 80000});
        p->exec("PRAGMA foreign_keys = ON");
        // Outside the period: no row, but its decimals count.
        tankung(QStringLiteral("20241130"), diesel, traktor, 4, {10000});
    }

    // Customer groups held through Gruppe1 or Gruppe2 only, an inactive customer and article, and
    // an invoice whose position is dated a day after its head.
    void umsaetze()
    {
        const auto gruppe = [this](int nummer, const QString &name) {
            return p->insert(QStringLiteral("INSERT INTO Kundengruppen (Nummer, Bezeichnung, aktiv) VALUES (?, ?, 1)"),
                             {nummer, name});
        };
        const qint64 bauern = gruppe(901, QStringLiteral("Bauern"));
        const qint64 haendler = gruppe(902, QStringLiteral("Händler"));
        // A group without members, which must not be offered.
        gruppe(903, QStringLiteral("Leer"));
        const auto adresse = [this](const QString &name, QVariant g1, QVariant g2, int aktiv) {
            return p->insert(QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, Gruppe1, Gruppe2, aktiv) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"),
                             {name, name, name, g1, g2, aktiv});
        };
        // Anton holds his group in Gruppe1 and Berta hers in Gruppe2, so a search through one
        // field alone would lose one of the two groups.
        const qint64 anton = adresse(QStringLiteral("Anton"), bauern, QVariant(), 1);
        const qint64 berta = adresse(QStringLiteral("Berta"), QVariant(), haendler, 1);
        // Inactive, and therefore missing from the customer list, but his invoice is printed while
        // that list does not restrict, and also when his group Bauern is the choice.
        const qint64 caesar = adresse(QStringLiteral("Cäsar"), bauern, QVariant(), 0);
        const auto agruppe = [this](int nummer, const QString &name) {
            return p->insert(QStringLiteral("INSERT INTO Artikelgruppen (Nummer, Bezeichnung, aktiv) VALUES (?, ?, 1)"),
                             {nummer, name});
        };
        const qint64 futter = agruppe(901, QStringLiteral("Futter"));
        const qint64 duenger = agruppe(902, QStringLiteral("Dünger"));
        const auto art = [this](const QString &name, qint64 g, int aktiv) {
            return p->insert(
                QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv, Artikelgruppe, kommamenge, "
                               "kommapreis) VALUES (?, ?, ?, ?, 2, 2)"),
                {name, name, aktiv, g});
        };
        const qint64 mais = art(QStringLiteral("Mais"), futter, 1);
        const qint64 guelle = art(QStringLiteral("Gülle"), duenger, 1);
        // The inactive counterpart among the articles: it is not offered in the article list, yet
        // it is printed when all entries are selected.
        const qint64 altmais = art(QStringLiteral("Altmais"), futter, 0);
        // Used by one invoice alone, whose head lies before the period and whose position lies in
        // it. The article is thus offered in the list but brings no printed row.
        const qint64 spaet = art(QStringLiteral("Spätmais"), futter, 1);
        const auto rechnung = [this](int kind, qint64 k, const QString &kopf, const QString &pos, qint64 a) {
            // The customer's key is bound twice, once as the reference and once for the subquery
            // that copies the name into the head. The customer must therefore exist before the
            // invoice is made.
            const qint64 v = p->insert(QStringLiteral("INSERT INTO Vorgänge (Art, nummer, Datum1, Kunde, Kundenname) "
                                                      "VALUES (?, ?, ?, ?, (SELECT Name FROM Kunden WHERE Lnummer = ?))"),
                                       {kind, ++m_nummer, kopf, k, k});
            // The position has a date of its own. Its value of 20000 stands for 2,00 in print,
            // from which umsatzauswahl() works out the total: three rows must give 6,00.
            p->exec("INSERT INTO Bewegungen (Vorgang, Belegeart, Datum, Artikel, mengeist, preis, wert, position) "
                    "VALUES (?, ?, ?, ?, 20000, 10000, 20000, 1)",
                    {v, kind, pos, a});
        };
        // Kinds 7 and 8 are the outgoing invoices here and kind 17 is an incoming one. The three
        // December invoices of kinds 7 and 8 each carry a different article, so an article found
        // in the printed text stands for exactly one invoice.
        rechnung(7, anton, QStringLiteral("20241202"), QStringLiteral("20241202"), mais);
        rechnung(8, berta, QStringLiteral("20241203"), QStringLiteral("20241203"), guelle);
        rechnung(7, caesar, QStringLiteral("20241204"), QStringLiteral("20241204"), altmais);
        // Head on 30.11., position on 01.12. With a period from 01.12. the lists, which go by the
        // position, offer Spätmais, while the print, which goes by the head, leaves it out.
        rechnung(7, anton, QStringLiteral("20241130"), QStringLiteral("20241201"), spaet);
        // The one incoming invoice. With the direction switched, each of the four lists must
        // shrink to a single entry: Bauern, Anton, Dünger and Gülle.
        rechnung(17, anton, QStringLiteral("20241205"), QStringLiteral("20241205"), guelle);
        // Kind 4 belongs to neither direction. Were it counted, choosing the group Händler would
        // print Mais for Berta besides Gülle, and the total would be too high.
        rechnung(4, berta, QStringLiteral("20241206"), QStringLiteral("20241206"), mais);
    }

    // Weighings of December 2024 (one of them with a field, allocation and trailer that name no
    // row and without dry matter) and one of November; the axle-load scale counts direction 0 in.
    void wiegungen(int richtungLinks = 0)
    {
        p->exec("UPDATE Einstellungen SET FeroviaVerwenden = 1");
        // The two sides always get opposite values, 0 and 1 or 1 and 0. With the default,
        // direction 0 counts as in; with richtungLinks 1 the meaning is turned round and direction
        // 1 counts as in.
        p->exec("UPDATE EinstellungenWaage SET Richtunglinks = ?, Richtungrechts = ?",
                {richtungLinks, 1 - richtungLinks});
        const qint64 mais =
            p->insert("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) VALUES ('WMAIS', 'Silomais', 1)");
        const qint64 guelle =
            p->insert("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) VALUES ('WGUE', 'Rindergülle', 1)");
        // Weighed in November alone, so the December lists must not show it until
        // wiegungslistenNachSchreiben() moves a December weighing over to it.
        const qint64 alt = p->insert("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) VALUES ('WALT', 'Altware', 1)");
        const qint64 anton = kunde(QStringLiteral("Wanton"));
        const qint64 berta = kunde(QStringLiteral("Wberta"));
        // Used as the driver alone. She must appear in the driver list and must not appear among
        // the customers, although both lists read the same table.
        const qint64 dora = kunde(QStringLiteral("Wdora"));
        const qint64 s1 = p->insert("INSERT INTO Schläge (nummer, bezeichnung, aktiv) VALUES (901, 'Hausacker', 1)");
        // Inactive, but used by a weighing of the period, and so still offered: the weighing lists
        // do not ask whether a master row is active.
        const qint64 s2 = p->insert("INSERT INTO Schläge (nummer, bezeichnung, aktiv) VALUES (902, 'Bergwiese', 0)");
        const qint64 traktor =
            p->insert("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Aktiv) VALUES (911, 'Zugmaschine', 1)");
        // Stands in the second vehicle field alone, so the vehicle list must not show it.
        const qint64 haenger =
            p->insert("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Aktiv) VALUES (912, 'Kipper', 1)");
        // A standard storage place of 0 means that there is none. It is written as Null, since 0
        // would be stored as a reference to a row with that key.
        const QVariant lager = g().StdLNrLagerstellen ? QVariant(g().StdLNrLagerstellen) : QVariant();
        // Takes everything by reference, because it needs the storage place, the towing vehicle
        // and the driver made above. These three are the same for each weighing, and only number
        // 7003 gets an allocation key.
        const auto wiegung = [&](int nummer, const QString &datum, qint64 artikel, qint64 adresse, QVariant schlag,
                                 QVariant fahrzeug2, int richtung, int art, QVariant tm) {
            p->exec(
                "INSERT INTO Wiegungen (nummer, Datum, Zeit, artikel, Adresse, Schlag, zuordnung, Lagerstelle, "
                "Fahrzeug1, Fahrzeug2, Fahrer, Richtung, Leergewichtverwenden, TM, Nettogewicht, DatumAnlage, "
                "UhrzeitAnlage, DatumAenderung, UhrzeitAenderung, FormularName) VALUES (?, ?, '100000', ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, 10000000, '20240101', '120000', '20240101', '120000', 'Wiegeschein')",
                {nummer, datum, artikel, adresse, schlag, nummer == 7003 ? QVariant(99999) : QVariant(), lager, traktor,
                 fahrzeug2, dora, richtung, art, tm});
        };
        // Dry matter has four implied decimals too. The December weighings hold 30, 40 and 50, so
        // the preset range must be 30 to 50; the 90 of November would show at once as an upper end
        // that ignores the period.
        wiegung(7001, QStringLiteral("20241203"), mais, anton, s1, haenger, 0, 1, 300000);
        wiegung(7002, QStringLiteral("20241204"), guelle, berta, s2, QVariant(), 1, 2, 400000);
        // Refers to a field, an allocation and a trailer that do not exist, and its dry matter is
        // Null. It must still be printed under the presets, and even when the dry-matter range is
        // narrowed.
        wiegung(7003, QStringLiteral("20241205"), mais, anton, 99999, 99998, 0, 1, QVariant());
        // Tare mode 3 is not ticked by default, so this weighing is missing from an ordinary
        // print. Its dry matter of 50 still sets the upper end of the preset range.
        wiegung(7004, QStringLiteral("20241206"), guelle, berta, s1, QVariant(), 1, 3, 500000);
        wiegung(7005, QStringLiteral("20241120"), alt, anton, s1, QVariant(), 0, 1, 900000);
    }


    // Beside fuellings, turnover and weighings: storage places, suppliers and sites with and
    // without movements or articles (two places and two suppliers of the same name), movements
    // without a place, and work times in and out of December 2024.
    void lagerUndZeiten()
    {
        const auto lager = [this](int nummer, const QString &name) {
            return p->insert(QStringLiteral("INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv, Art) VALUES (?, ?, 1, 0)"),
                             {nummer, name});
        };
        // Two places with the same name can be told apart by their keys alone. This is why
        // vorigeAbfragen() compares key and name, not just the names shown.
        const qint64 halle = lager(951, QStringLiteral("Halle"));
        const qint64 halle2 = lager(952, QStringLiteral("Halle"));
        const qint64 silo = lager(953, QStringLiteral("Silo"));
        lager(954, QStringLiteral("Leerstand"));
        const qint64 ort = p->insert("INSERT INTO Standorte (nummer, bezeichnung, aktiv) VALUES (951, 'Hof', 1)");
        p->insert("INSERT INTO Standorte (nummer, bezeichnung, aktiv) VALUES (952, 'Feld', 1)");
        const auto lieferant = [this](const QString &kuerzel) {
            return p->insert(QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, 'Agrar', "
                                            "'Agrar', 1)"),
                             {kuerzel});
        };
        // Three suppliers with the same name line. The first article below names AG2 and the
        // second AG1, so reading suppliers in the order of the articles gives another order than
        // by key. AG3 supplies no article.
        const qint64 agrar1 = lieferant(QStringLiteral("AG1"));
        const qint64 agrar2 = lieferant(QStringLiteral("AG2"));
        const qint64 agrar3 = lieferant(QStringLiteral("AG3"));
        const auto artikel = [this](const QString &kuerzel, QVariant lieferant_, QVariant ort_, QVariant lager_) {
            return p->insert(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv, Artikelgruppe, Lieferant, "
                                            "Standort, Lagerstelle) VALUES (?, ?, 1, 2, ?, ?, ?)"),
                             {kuerzel, kuerzel, lieferant_, ort_, lager_});
        };
        // The article's own storage place is Silo, while its movements are booked in the two Halle
        // rows. The list of places from movements and the one from articles thus have to differ.
        const qint64 weizen = artikel(QStringLiteral("LWEIZEN"), agrar2, ort, silo);
        // Has a supplier but neither site nor storage place, so the lists read from articles have
        // to cope with Null in those columns.
        artikel(QStringLiteral("LGERSTE"), agrar1, QVariant(), QVariant());
        // One place occurs twice, one movement has no place, and one dates from 2023. The stock
        // window is given no period, so the old movement still puts its Halle on the list, and the
        // repeated place must appear once.
        for (const auto &[platz, datum] : QList<std::pair<QVariant, QString>>{
                 {halle2, "20241203"}, {halle, "20230105"}, {QVariant(), "20241204"}, {halle2, "20241205"}})
            p->exec("INSERT INTO Bewegungen (Belegeart, artikel, lagerstelle, Datum, Richtung, mengeist, Lagerbewegung) "
                    "VALUES (28, ?, ?, ?, 1, 10000, 1)",
                    {weizen, platz, datum});
        const auto bereich = [this](int nummer, const QString &name, int aktiv) {
            return p->insert(QStringLiteral("INSERT INTO Arbeitsbereiche (Aktiv, Nummer, Bezeichnung) VALUES (?, ?, ?)"),
                             {aktiv, nummer, name});
        };
        const qint64 stall = bereich(951, QStringLiteral("Stall"), 1);
        // Booked within the period but inactive, so it must be missing from the list of work
        // areas. Its booking still counts for the member of staff who made it.
        const qint64 werkstatt = bereich(952, QStringLiteral("Werkstatt"), 0);
        const qint64 buero = bereich(953, QStringLiteral("Büro"), 1);
        const qint64 hof = bereich(954, QStringLiteral("Hof"), 1);
        // For December the staff list must hold AG1 and AG2, with AG1 once despite two bookings,
        // and the area list Büro and Stall. The booking of AG3 in Hof lies in November and brings
        // neither of them in.
        for (const auto &[wer, wo, datum] : QList<std::tuple<qint64, qint64, QString>>{
                 {agrar2, stall, "20241202"}, {agrar1, werkstatt, "20241210"}, {agrar1, buero, "20241203"},
                 {agrar3, hof, "20241115"}})
            p->exec("INSERT INTO Arbeitszeit (Status, Mitarbeiter, Arbeitsbereich, Datum, UhrzeitVon, Arbeitszeit, "
                    "manuell, DatumAnlage) VALUES (1, ?, ?, ?, '080000', 10000, 1, '20241201')",
                    {wer, wo, datum});
    }

    // The list `liste` of the window `fenster`, its lists filled for December 2024.
    FilterList *liste(const QString &fenster, const QString &liste)
    {
        // Opens the named window and returns one of its filter lists by its position, given as
        // text from the data table. The positions in the lists below must match the second column
        // of vorigeAbfragen_data(), or a list is compared with the statement of another.
        const QString von = QStringLiteral("20241201"), bis = QStringLiteral("20241231");
        if (fenster == u"AusUmsaetze") {
            auto *w = oeffnen<AusUmsaetze>(fenster);
            w->txtDatumVon->setValue(von);
            w->txtDatumBis->setValue(bis);
            // The direction is chosen before the refill because the four lists depend on it; the
            // statements they are compared with ask for kinds 7 and 8.
            w->optAusgangsrechnungen->click();
            w->FilterlistenFuellen();
            return QList<FilterList *>{w->lstKundengruppen, w->lstKunden, w->lstArtikelgruppen,
                                       w->lstArtikel}[liste.toInt()];
        }
        if (fenster == u"AusArbeitszeit") {
            auto *w = oeffnen<AusArbeitszeit>(fenster);
            w->txtDatumVon->setValue(von);
            w->txtDatumBis->setValue(bis);
            w->FilterlistenFuellen();
            return QList<FilterList *>{w->lstMitarbeiter, w->lstArbeitsbereich}[liste.toInt()];
        }
        if (fenster == u"AusTankungen") {
            // No period is set and nothing is refilled: the fuelling lists are complete once the
            // window is open, and the statements they are compared with have no date condition
            // either.
            auto *w = oeffnen<AusTankungen>(fenster);
            return QList<FilterList *>{w->lstEigentuemer, w->lstFahrzeug, w->lstZapfsaeule}[liste.toInt()];
        }
        if (fenster == u"AusWiegungen") {
            auto *w = oeffnen<AusWiegungen>(fenster);
            w->txtDatumVon->setValue(von);
            w->txtDatumBis->setValue(bis);
            w->FilterlistenFuellen();
            // The positions used in these tests are 0 for articles, 1 for customers, 2 for fields,
            // 5 for vehicles and 6 for drivers.
            return w->listen[liste.toInt()];
        }
        // Reached by each name not handled above. A misspelt window name in a data row would
        // therefore be opened as the stock window.
        auto *w = oeffnen<AusLagerbestand>(fenster);
        return QList<FilterList *>{w->lstLager, w->lstArtikelgruppen, w->lstLieferant, w->lstStandort,
                                   w->lstLagerstelle}[liste.toInt()];
    }

    // The window opened on December 2024 with its filter lists filled.
    template <class W> W *imDezember()
    {
        // The window's name is its class name, so the type argument is enough to open it. If it
        // does not open, null is returned and the caller's QVERIFY reports it. W needs the two
        // date fields and FilterlistenFuellen().
        auto *w = oeffnen<W>(QString::fromLatin1(W::staticMetaObject.className()));
        if (w) {
            w->txtDatumVon->setValue(QStringLiteral("20241201"));
            w->txtDatumBis->setValue(QStringLiteral("20241231"));
            w->FilterlistenFuellen();
        }
        return w;
    }

private slots:
    void init()
    {
        aufbauen();
        m_nummer = 0;
        // The journal period is set before a window is opened, because the month and year buttons
        // already carry their captions when the window comes up. A test that needs another period
        // sets it again before its own call of oeffnen().
        g().JournalJahr = 2024;
        g().JournalMonat = 12;
    }
    void cleanup() { abbauen(); }

    void zeitraumKnoepfe_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<bool>("daten"); // invoice positions from 03.02.2021
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("beschriftung"); // of the month button
        // The set clock stands at 16.12.2024, and today's button must give that day at both ends
        // whatever the journal period is.
        QTest::newRow("today") << "cmdHeute" << 2024 << 12 << false << "20241216"
                               << "20241216"
                               << "Dezember";
        // The last day comes from the calendar: 2024 is divisible by 4 and has a 29 February.
        QTest::newRow("February of a leap year") << "cmdMonat" << 2024 << 2 << false << "20240201"
                                                 << "20240229"
                                                 << "Februar";
        QTest::newRow("February of a common year") << "cmdMonat" << 2023 << 2 << false << "20230201"
                                                   << "20230228"
                                                   << "Februar";
        // A century year not divisible by 400 is a common year, so February 2100 ends on the 28th.
        // A rule that looks at divisibility by 4 alone would give the 29th.
        QTest::newRow("February 2100") << "cmdMonat" << 2100 << 2 << false << "21000201"
                                       << "21000228"
                                       << "Februar";
        // Divisible by 400, so a leap year again; a rule that leaves out every century year would
        // fail here.
        QTest::newRow("February 2000") << "cmdMonat" << 2000 << 2 << false << "20000201"
                                       << "20000229"
                                       << "Februar";
        QTest::newRow("January in a plant in Germany") << "cmdMonat" << 2023 << 1 << false << "20230101"
                                                       << "20230131"
                                                       << "Januar";
        QTest::newRow("November") << "cmdMonat" << 2024 << 11 << false << "20241101"
                                  << "20241130"
                                  << "November";
        // Clock and journal are 18 years apart, so a button that took the clock's year would give
        // 2024. The month 5 has no influence on the year's range and shows in the caption alone.
        QTest::newRow("the journal's year, not today's") << "cmdJahr" << 2006 << 5 << false << "20060101"
                                                         << "20061231"
                                                         << "Mai";
        // Without a single invoice position there is no first date to start from, and both ends
        // fall back to today.
        QTest::newRow("all without data") << "cmdAlle" << 2024 << 12 << false << "20241216"
                                          << "20241216"
                                          << "Dezember";
        // The range starts at the earliest position of either direction and ends today, not at the
        // latest position.
        QTest::newRow("all from the first position") << "cmdAlle" << 2024 << 12 << true << "20210203"
                                                     << "20241216"
                                                     << "Dezember";
    }
    // The plant's own state names the country: January is "Jänner" in Austria only.
    void januarNachLand_data()
    {
        QTest::addColumn<QString>("staat"); // the short name of the plant's own state, number 1
        QTest::addColumn<QString>("beschriftung");
        QTest::newRow("Germany") << "D" << "Januar";
        QTest::newRow("Austria") << "A" << "Jänner";
        QTest::newRow("no state of its own") << "" << "Januar";
    }
    void januarNachLand()
    {
        QFETCH(QString, staat);
        QFETCH(QString, beschriftung);
        // The template's own row is removed first, so that number 1 belongs to the state under
        // test alone, and so that the last data row really has no state with this number.
        p->exec("DELETE FROM Staaten WHERE Nummer = 1");
        if (!staat.isEmpty())
            p->exec("INSERT INTO Staaten (Nummer, Bezeichnung, \"kürzel\", Aktiv) VALUES (1, 'Eigenes Land', ?, 1)",
                    {staat});
        // The month must be January, as its name is the one that differs between the countries.
        // The caption is read straight after opening, so state and journal period have to be in
        // place before.
        g().JournalJahr = 2023;
        g().JournalMonat = 1;
        auto *w = oeffnen<AusRechnungen>(QStringLiteral("AusRechnungen"));
        QVERIFY(w);
        QCOMPARE(w->cmdMonat->text(), beschriftung);
    }

    void zeitraumKnoepfe()
    {
        QFETCH(QString, knopf);
        QFETCH(int, jahr);
        QFETCH(int, monat);
        QFETCH(bool, daten);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, beschriftung);
        g().JournalJahr = jahr;
        g().JournalMonat = monat;
        if (daten) {
            // The later position is written first, so taking the first row in key order would give
            // 2023. The two documents are of different directions, 17 incoming and 8 outgoing, and
            // the expected start of 03.02.2021 needs both to be looked at.
            beleg(17, QStringLiteral("20230505"), QStringLiteral("später"), 0);
            beleg(8, QStringLiteral("20210203"), QStringLiteral("früh"), 0);
            // Other kinds do not count.
            p->exec("INSERT INTO Bewegungen (Vorgang, Belegeart, Datum) VALUES (NULL, 42, '20190101')");
        }
        auto *w = oeffnen<AusRechnungen>(QStringLiteral("AusRechnungen"));
        QVERIFY(w);
        QCOMPARE(w->cmdMonat->text(), beschriftung);
        QCOMPARE(w->cmdJahr->text(), QString::number(jahr));
        // Both fields get a date that no data row expects. A button that changes one end alone, or
        // nothing at all, is then noticed.
        w->txtDatumVon->setValue(QStringLiteral("19990101"));
        w->txtDatumBis->setValue(QStringLiteral("19990101"));
        // The button is looked up by its object name, so the first data column must hold the exact
        // names used in the window.
        w->findChild<QPushButton *>(knopf)->click();
        QCOMPARE(w->txtDatumVon->value(), von);
        QCOMPARE(w->txtDatumBis->value(), bis);
    }

    void rechnungen_data()
    {
        QTest::addColumn<bool>("eingang");
        QTest::addColumn<QList<bool>>("kaesten"); // cash, open, paid
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QStringList>("erwartet"); // in print order; empty: the message
        QTest::addColumn<QString>("meldung");
        const QList<bool> alle{true, true, true};
        // The end date is the day of A7Grenztag, which must be included, while A7danach on the
        // next day must not. The expected names stand in date order: 03., 04., 05. and 16.12.
        QTest::newRow("outgoing, all") << false << alle << "20241201"
                                       << "20241216" << QStringList{"A7offen", "A8bar", "A7bezahlt", "A7Grenztag"}
                                       << "";
        // Kind 8 is a cash invoice whatever its payment flag says. A8bar is flagged as paid, yet
        // it comes with the cash box and stays away when open and paid are ticked without cash.
        QTest::newRow("outgoing, cash only") << false << QList<bool>{true, false, false} << "20241201"
                                             << "20241216" << QStringList{"A8bar"} << "";
        QTest::newRow("outgoing, cash and open") << false << QList<bool>{true, true, false} << "20241201"
                                                 << "20241216" << QStringList{"A7offen", "A8bar", "A7Grenztag"} << "";
        QTest::newRow("outgoing, cash and paid") << false << QList<bool>{true, false, true} << "20241201"
                                                 << "20241216" << QStringList{"A8bar", "A7bezahlt"} << "";
        QTest::newRow("outgoing, open and paid")
            << false << QList<bool>{false, true, true} << "20241201"
            << "20241216" << QStringList{"A7offen", "A7bezahlt", "A7Grenztag"} << "";
        // E18bar is flagged as unpaid but is a cash invoice, so the box for open invoices must not
        // bring it.
        QTest::newRow("incoming, open only") << true << QList<bool>{false, true, false} << "20241201"
                                             << "20241216" << QStringList{"E17offen"} << "";
        QTest::newRow("incoming, paid only") << true << QList<bool>{false, false, true} << "20241201"
                                             << "20241216" << QStringList{"E17bezahlt"} << "";
        QTest::newRow("incoming, all") << true << alle << "20241201"
                                       << "20241216" << QStringList{"E18bar", "E17offen", "E17bezahlt"} << "";
        // Without a ticked box the print is refused with a message of its own, different from the
        // one for a choice that finds no rows.
        QTest::newRow("no box ticked") << true << QList<bool>{false, false, false} << "20241201"
                                       << "20241216" << QStringList{} << "mindestens eine Rechnungsart";
        // The two dates are not swapped: a period that ends before it starts simply holds nothing.
        QTest::newRow("from after to") << false << alle << "20241216"
                                       << "20241201" << QStringList{} << "keine Datensätze";
        QTest::newRow("an emptied date") << false << alle << ""
                                         << "20241216" << QStringList{} << "keine Datensätze";
    }
    // The invoices of the period, by direction and payment state, as rows of the exported list in
    // date and number order; the period's ends are included.
    void rechnungen()
    {
        QFETCH(bool, eingang);
        QFETCH(QList<bool>, kaesten);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QStringList, erwartet);
        QFETCH(QString, meldung);
        beleg(7, QStringLiteral("20241203"), QStringLiteral("A7offen"), 0);
        beleg(8, QStringLiteral("20241204"), QStringLiteral("A8bar"), 1);
        beleg(7, QStringLiteral("20241205"), QStringLiteral("A7bezahlt"), 1);
        beleg(7, QStringLiteral("20241216"), QStringLiteral("A7Grenztag"), 0);
        beleg(7, QStringLiteral("20241217"), QStringLiteral("A7danach"), 0);
        beleg(18, QStringLiteral("20241201"), QStringLiteral("E18bar"), 0);
        // The two incoming invoices share their date, so the number alone decides their order.
        // E17offen is made first and must be printed first.
        beleg(17, QStringLiteral("20241202"), QStringLiteral("E17offen"), 0);
        beleg(17, QStringLiteral("20241202"), QStringLiteral("E17bezahlt"), 1);
        // A document of kind 1, which none of the choices may list.
        beleg(1, QStringLiteral("20241203"), QStringLiteral("Lieferschein"), 0);
        auto *w = oeffnen<AusRechnungen>(QStringLiteral("AusRechnungen"));
        QVERIFY(w);
        // The presets are checked before they are changed, because the steps below would hide a
        // wrong start: all three kinds ticked, and the outgoing direction chosen.
        QVERIFY(w->chkBarrechnung->isChecked() && w->chkZielrechnungOffen->isChecked() &&
                w->chkZielrechnungBezahlt->isChecked());
        QVERIFY(w->optAusgangsrechnungen->isChecked());
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Allgemein_Rechnungen_Liste"));
        (eingang ? w->optEingangsrechnung : w->optAusgangsrechnungen)->setChecked(true);
        w->chkBarrechnung->setChecked(kaesten[0]);
        w->chkZielrechnungOffen->setChecked(kaesten[1]);
        w->chkZielrechnungBezahlt->setChecked(kaesten[2]);
        w->txtDatumVon->setValue(von);
        w->txtDatumBis->setValue(bis);
        if (!meldung.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        // The answer to a message is queued before this call. The check after it that nothing is
        // pending proves that the message really came up; the text part in the queue tells the two
        // messages apart.
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = pdf(QStringLiteral("Allgemein_Rechnungen_Liste"));
        QCOMPARE(text.isEmpty(), erwartet.isEmpty());
        // Starting at -1 makes one comparison do two jobs. A name that is not found gives -1,
        // which is not greater than -1 and fails; a name found at 0 passes; and each further name
        // must stand behind the one before it.
        qsizetype zuletzt = -1;
        for (const QString &name : erwartet) {
            const qsizetype at = text.indexOf(name);
            QVERIFY2(at > zuletzt, qPrintable(name + u'\n' + text));
            zuletzt = at;
        }
        // The other half of the check: each invoice made above is looked for, so one that is
        // printed without being expected fails too.
        for (const QString &name : QStringList{"A7offen", "A8bar", "A7bezahlt", "A7Grenztag", "A7danach", "E18bar",
                                               "E17offen", "E17bezahlt", "Lieferschein"})
            QVERIFY2(text.contains(name) == erwartet.contains(name), qPrintable(name));
    }

    void rechte_data()
    {
        QTest::addColumn<QString>("ausgang"); // the digits of codes 04 and 07; both empty: no rights text
        QTest::addColumn<QString>("eingang");
        QTest::addColumn<bool>("ausgangFrei");
        QTest::addColumn<bool>("eingangFrei");
        QTest::addColumn<bool>("eingangGewaehlt");
        QTest::newRow("no rights text") << ""
                                        << "" << true << true << false;
        // The rows place the limit between the digits: 3, 4 and 5 open a direction and 2 does not,
        // for either of the two codes.
        QTest::newRow("both granted") << "3"
                                      << "5" << true << true << false;
        QTest::newRow("outgoing only") << "4"
                                       << "2" << true << false << false;
        // The outgoing direction is the usual preset. When it is barred, the window must come up
        // with the incoming one chosen, or a disabled button would stay ticked.
        QTest::newRow("incoming only") << "2"
                                       << "3" << false << true << true;
    }
    void rechte()
    {
        QFETCH(QString, ausgang);
        QFETCH(QString, eingang);
        QFETCH(bool, ausgangFrei);
        QFETCH(bool, eingangFrei);
        QFETCH(bool, eingangGewaehlt);
        if (!ausgang.isEmpty()) {
            // One character longer than the number of codes, so that a code can be used directly
            // as the index: code 04 sits at t[4] and code 07 at t[7]. All other codes stay at 0.
            QString t(Rights::Codes + 1, u'0');
            t[4] = ausgang[0];
            t[7] = eingang[0];
            // Set before the window is opened, as the test reads the state of the direction
            // buttons straight after opening.
            g().Rechte = Rights(t, true);
        }
        auto *w = oeffnen<AusRechnungen>(QStringLiteral("AusRechnungen"));
        QVERIFY(w);
        QCOMPARE(w->optAusgangsrechnungen->isEnabled(), ausgangFrei);
        QCOMPARE(w->optEingangsrechnung->isEnabled(), eingangFrei);
        QCOMPARE(w->optEingangsrechnung->isChecked(), eingangGewaehlt);
        // Exactly one of the two directions must be chosen in each case, never both or none.
        QCOMPARE(w->optAusgangsrechnungen->isChecked(), !eingangGewaehlt);
    }

    // Enter walks the invoice choices to the report chooser when Enter acts as Tab.
    void enterChain()
    {
        g().EnterAlsTab = 1;
        auto *w = oeffnen<AusRechnungen>(QStringLiteral("AusRechnungen"));
        QVERIFY(w);
        // hasFocus() is true only in the active window, so without this the checks below could
        // fail although the order is right.
        w->activateWindow();
        // The walk goes from the cash box to paid and then to open, unlike the order cash, open,
        // paid used in rechnungen_data().
        const QList<QWidget *> kette{w->txtDatumVon,
                                     w->txtDatumBis,
                                     w->optAusgangsrechnungen,
                                     w->chkBarrechnung,
                                     w->chkZielrechnungBezahlt,
                                     w->chkZielrechnungOffen,
                                     w->cboLLFilter,
                                     w->druck->cmdLL};
        kette.first()->setFocus();
        for (int i = 1; i < kette.size(); ++i) {
            // The key goes to the previous widget of the chain and the focus must land on the
            // next. The test stops at the first wrong step and names the widget that should have
            // had the focus.
            QTest::keyClick(kette[i - 1], Qt::Key_Return);
            QVERIFY2(kette[i]->hasFocus(), qPrintable(kette[i]->objectName()));
        }
    }

    // --- Fuellings ------------------------------------------------------------------------------

    void tankungenLeer()
    {
        auto *w = oeffnen<AusTankungen>(QStringLiteral("AusTankungen"));
        QVERIFY(w);
        // The template has no fuellings, so all three lists start empty. A print must then end in
        // the message and leave no file behind.
        QVERIFY(w->lstEigentuemer->isEmpty() && w->lstFahrzeug->isEmpty() && w->lstZapfsaeule->isEmpty());
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Daten"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        QVERIFY(pdf(QStringLiteral("Vorgänge_Tankungen_Liste")).isEmpty());
    }
    // Each way of finding the keys the naming rows hold gives the keys those rows hold, whatever
    // it reads: Null keys, keys of other kinds or outside the period, a key whose row is gone, a
    // short period read and a long one asked key by key.
    void schluesselWege_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QString>("bedingung");
        QTest::addColumn<QVariantList>("werte");
        QTest::addColumn<int>("weg");
        QTest::addColumn<bool>("schritte"); // a step from key to key, not a read of the rows
        // The ways are passed as int because the data column is an int; the test turns them back
        // into KeyScan. The first steps from key to key inside the condition, the second asks for
        // each key.
        const int schritt = int(KeyScan::StepWithinCondition), frage = int(KeyScan::ProbeEachKey);
        const QString zeitraum = QStringLiteral("Datum >= ? and Datum <= ?");
        QTest::newRow("vehicles of the fuellings") << "Vorgänge" << "Fahrzeug" << "Art = 42" << QVariantList{} << schritt
                                                   << true;
        QTest::newRow("pumps of the fuellings") << "Vorgänge" << "Zapfsäule" << "Art = 42" << QVariantList{} << schritt
                                                << true;
        QTest::newRow("vehicles of a bound kind") << "Vorgänge" << "Fahrzeug" << "Art = ?" << QVariantList{42} << schritt
                                                  << true;
        // Asked for in the same way as the next row, but two days hold few bookings, so the rows
        // themselves are read. The keys are those of AG2 and AG1, one booking each.
        QTest::newRow("staff of a day, read") << "Arbeitszeit" << "Mitarbeiter" << zeitraum
                                              << QVariantList{"20241202", "20241203"} << frage << false;
        // The same way over every year. The period now holds far more bookings than are read
        // directly, so the statement must switch to stepping through the keys.
        QTest::newRow("staff of every year, asked") << "Arbeitszeit" << "Mitarbeiter" << zeitraum
                                                    << QVariantList{"19000101", "29991231"} << frage << true;
        QTest::newRow("areas of a year, asked") << "Arbeitszeit" << "Arbeitsbereich" << zeitraum
                                                << QVariantList{"20230101", "20231231"} << frage << true;
        // The two supplier rows have the same table, column and empty condition. They differ in
        // the way alone and must give the same keys.
        QTest::newRow("suppliers, every article read")
            << "Artikel" << "Lieferant" << QString() << QVariantList{} << int(KeyScan::EveryRow) << false;
        QTest::newRow("suppliers, stepped") << "Artikel" << "Lieferant" << QString() << QVariantList{}
                                            << int(KeyScan::PickedRows) << true;
    }
    void schluesselWege()
    {
        QFETCH(QString, tabelle);
        QFETCH(QString, spalte);
        QFETCH(QString, bedingung);
        QFETCH(QVariantList, werte);
        QFETCH(int, weg);
        QFETCH(bool, schritte);
        tankungen();
        lagerUndZeiten();
        // Vehicles named by documents of another kind, articles with and without suppliers, and
        // more bookings of a year than a short period is read for.
        p->exec("INSERT INTO Vorgänge (Art, nummer, Fahrzeug, Zapfsäule) SELECT 7, 900 + Lnummer, Lnummer, NULL "
                "FROM Fahrzeuge");
        // One inactive article for each customer, with the customer as supplier. Where the
        // customer's key is divisible by 3 the supplier is Null, so Null keys lie among the real
        // ones.
        p->exec("INSERT INTO Artikel (kürzel, bezeichnung, aktiv, Lieferant) SELECT 'Z' || k.Lnummer, 'Z', 0, "
                "CASE WHEN k.Lnummer % 3 = 0 THEN NULL ELSE k.Lnummer END FROM Kunden k");
        // 1100 bookings spread over 2023. Month is 1 + i % 12 and day 1 + i % 28, so i = 13 gives
        // 14.02.2023 and no day goes beyond the 28th. Every seventh booking has no member of staff
        // and every fifth no area, and i = 35 has neither. Staff come from at most five customers
        // and areas from at most three, so the same keys repeat many times. The year keeps them
        // out of the December rows.
        p->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100), "
                "k AS (SELECT Lnummer, row_number() OVER (ORDER BY Lnummer) % 5 AS r FROM Kunden), "
                "b AS (SELECT Lnummer, row_number() OVER (ORDER BY Lnummer) % 3 AS r FROM Arbeitsbereiche) "
                "INSERT INTO Arbeitszeit (Status, Mitarbeiter, Arbeitsbereich, Datum, UhrzeitVon, Arbeitszeit, "
                "manuell, DatumAnlage) SELECT 1, CASE WHEN i % 7 = 0 THEN NULL ELSE (SELECT min(Lnummer) FROM k "
                "WHERE r = i % 5) END, CASE WHEN i % 5 = 0 THEN NULL ELSE (SELECT min(Lnummer) FROM b WHERE r = "
                "i % 3) END, '2023' || printf('%02d%02d', 1 + i % 12, 1 + i % 28), '080000', 10000, 1, '20230101' "
                "FROM n");
        // The indexes are created after the bulk of the rows and before usedKeys() is called, so
        // the statement is built and run on a plant that has them. The call returns an error that
        // is empty on success.
        QVERIFY(!Upgrade::ensureSpeedIndexes(ReportPlant::plant()));
        const SqlFilter f(bedingung, werte);
        const KeySubquery k = usedKeys(ReportPlant::plant(), tabelle, spalte, f, KeyScan(weg));
        // A recursive common table expression is the mark of stepping from key to key. This check
        // makes sure that the intended way was taken, as the result alone would be the same for
        // each of them.
        QCOMPARE(k.sql.contains(QStringLiteral("WITH RECURSIVE")), schritte);
        // Both statements run through this one reader, so their keys are compared as the same kind
        // of value and in the order delivered.
        const auto schluessel = [](const QString &sql, const QVariantList &binds) {
            QList<QVariant> r;
            QSqlQuery q(ReportPlant::plant());
            if (const DbError e = Db::query(q, sql, binds))
                qFatal("%s", qPrintable(e.text));
            while (q.next())
                r << q.value(0);
            return r;
        };
        // The plain answer to compare with: each key the rows hold within the condition, without
        // Null. The condition is put in brackets so that an OR inside it could not reach past the
        // Null check. The pump 9999, which has no row of its own, belongs to it, as the master
        // table is not asked.
        const QList<QVariant> erwartet =
            schluessel(QStringLiteral("SELECT DISTINCT m.%2 FROM %1 m WHERE m.%2 IS NOT NULL")
                               .arg(Db::quotedName(tabelle), Db::quotedName(spalte)) +
                           (bedingung.isEmpty() ? QString() : QStringLiteral(" AND (") + bedingung + u')') +
                           QStringLiteral(" ORDER BY 1"),
                       werte);
        // With one key or none, a wrong statement could agree by chance.
        QVERIFY(erwartet.size() > 1);
        // DISTINCT allows a way to deliver a key more than once. A Null, however, would remain as
        // a row of its own and make the comparison fail.
        QCOMPARE(schluessel(QStringLiteral("SELECT DISTINCT * FROM (") + k.sql + QStringLiteral(") ORDER BY 1"), k.binds),
                 erwartet);
    }
    void tankungslisten()
    {
        tankungen();
        auto *w = oeffnen<AusTankungen>(QStringLiteral("AusTankungen"));
        QVERIFY(w);
        // Owners by their first vehicle key, each once; active vehicles with fuellings by name;
        // pumps by short name, showing their names.
        QCOMPARE(texte(w->lstEigentuemer), (QStringList{"Maier", "Huber"}));
        // Altgerät is missing because it is inactive and Unbenutzt because it has no fuelling.
        QCOMPARE(texte(w->lstFahrzeug), (QStringList{"Lader", "Traktor"}));
        QCOMPARE(texte(w->lstZapfsaeule),
                 (QStringList{"Benzin", "Diesel", "Zapfsäule mit einem sehr langen Namen hinten"}));
        for (FilterList *l : {w->lstEigentuemer, w->lstFahrzeug, w->lstZapfsaeule})
            QVERIFY(l->allSelected());
        // "Alle" after a partial choice touches only its own list.
        waehlen(w->lstFahrzeug, {QStringLiteral("Lader")});
        // A second list is narrowed as well, so that the button for the vehicles can be seen to
        // leave it alone.
        waehlen(w->lstZapfsaeule, {QStringLiteral("Diesel")});
        w->cmdFahrzeug->click();
        QVERIFY(w->lstFahrzeug->allSelected());
        QVERIFY(!w->lstZapfsaeule->allSelected());
    }

    void tankungsauswahl_data()
    {
        QTest::addColumn<QStringList>("eigentuemer"); // empty: all; {"-"}: none selected
        QTest::addColumn<QStringList>("fahrzeuge");
        QTest::addColumn<QStringList>("saeulen");
        QTest::addColumn<QStringList>("erwartet"); // dates of the rows; empty: the message
        const QStringList alle;
        // An empty list in a data row means that nothing is touched, so the case without any
        // selected entry needs a mark of its own.
        const QStringList keiner{"-"};
        // With all entries selected a list must not restrict at all. Otherwise the fuelling
        // without a vehicle on 11.12. and the one with the missing pump on 12.12. would fall out,
        // as neither matches any entry.
        QTest::newRow("everything") << alle << alle << alle
                                    << QStringList{"20241203", "20241205", "20241210", "20241211", "20241212"};
        QTest::newRow("one owner, inactive vehicle included")
            << QStringList{"Huber"} << alle << alle << QStringList{"20241203", "20241210"};
        // Once the vehicle list is narrowed it does restrict, and Altgerät, which it cannot offer,
        // drops out together with the Lader.
        QTest::newRow("one vehicle: the inactive one drops out")
            << alle << QStringList{"Traktor"} << alle << QStringList{"20241203"};
        // The choices are joined by "and": the Traktor belongs to Huber, so Maier and Traktor
        // together leave nothing.
        QTest::newRow("owner and vehicle both restrict")
            << QStringList{"Maier"} << QStringList{"Traktor"} << alle << QStringList{};
        QTest::newRow("one pump") << alle << alle << QStringList{"Benzin"} << QStringList{"20241205"};
        QTest::newRow("no owner selected") << keiner << alle << alle << QStringList{};
        QTest::newRow("no pump selected") << alle << alle << keiner << QStringList{};
    }
    // The period and the lists' choices decide which fuellings get a row; a choice that leaves
    // nothing gives the message and keeps the previous fill's rows.
    void tankungsauswahl()
    {
        QFETCH(QStringList, eigentuemer);
        QFETCH(QStringList, fahrzeuge);
        QFETCH(QStringList, saeulen);
        QFETCH(QStringList, erwartet);
        tankungen();
        auto *w = oeffnen<AusTankungen>(QStringLiteral("AusTankungen"));
        QVERIFY(w);
        w->txtDatumVon->setValue(QStringLiteral("20241201"));
        w->txtDatumBis->setValue(QStringLiteral("20241212"));
        // A first fill with everything selected puts five rows in the work table. It gives the
        // later check something to find when a refused choice must leave the table as it was. The
        // period ends on the day of the last fuelling, which has to be included.
        w->SpeichernAusTankungen();
        QCOMPARE(w->KeineDaten, 0);
        const auto waehle = [](FilterList *l, const QStringList &t) {
            if (t == QStringList{"-"})
                l->clearSelection();
            else if (!t.isEmpty())
                waehlen(l, t);
        };
        waehle(w->lstEigentuemer, eigentuemer);
        waehle(w->lstFahrzeug, fahrzeuge);
        waehle(w->lstZapfsaeule, saeulen);
        if (erwartet.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Daten"));
        w->SpeichernAusTankungen();
        QCOMPARE(p->env.dialogs().pending(), 0);
        // The flag must follow the second fill. It was 0 after the first, so a fill that does not
        // set it is noticed in the cases without rows.
        QCOMPARE(w->KeineDaten, erwartet.isEmpty() ? 1 : 0);
        QStringList daten;
        // The keys are given in the order of filling, so this also checks that the rows were
        // written by date.
        for (const QStringList &z : zeilen(QStringLiteral("SELECT Datum FROM AusTankungen ORDER BY Lnummer")))
            daten << z[0];
        // Without a selected owner the rows of the first fill must all still be there. The other
        // cases that end in the message are checked by message and flag alone.
        if (erwartet.isEmpty() && !eigentuemer.isEmpty() && eigentuemer.first() == u'-')
            QCOMPARE(daten.size(), 5); // the query never ran
        else if (!erwartet.isEmpty())
            QCOMPARE(daten, erwartet);
    }

    // Each row carries its own fuelling's values, texts cut to the field, missing look-ups empty,
    // the first movement's quantity and price, and the decimals of every fuelling.
    void tankungswerte()
    {
        tankungen();
        auto *w = oeffnen<AusTankungen>(QStringLiteral("AusTankungen"));
        QVERIFY(w);
        w->txtDatumVon->setValue(QStringLiteral("20241201"));
        w->txtDatumBis->setValue(QStringLiteral("20241231"));
        w->SpeichernAusTankungen();
        // zeilen() turns Null into an empty text. The coalesce writes the word NULL instead, so an
        // empty first name in the result is proved to be stored as an empty text.
        const QString spalten =
            QStringLiteral("SELECT Datum, ZapfsäuleK, ZapfsäuleBe, coalesce(Vorname, 'NULL'), Name, Namenszeile, "
                           "Fahrzeug, FahrzeugBe, "
                           "Bh, Menge, Preis, KommaMenge, KommaPreis, Status FROM AusTankungen ORDER BY Lnummer");
        const QList<QStringList> z = zeilen(spalten);
        QCOMPARE(z.size(), 5);
        // The quantity has 4 decimals although this fuelling was written with 2. The highest value
        // of all fuellings counts, 2, 3 and 4 here, and the 4 comes from the one of 30.11. that
        // has no row itself.
        QCOMPARE(z[0], (QStringList{"20241203", "B", "Diesel", "Sepp", "Huber", " Huber ", "901", "Traktor", "12345000",
                                    "502500", "14590", "4", "3", "0"}));
        QCOMPARE(z[1][3], QStringLiteral("")); // an owner without a first name
        // Missing look-ups give empty texts and numbers of 0, not Null, and the over-long pump
        // texts arrive cut to 5 and 30 characters.
        QCOMPARE(z[3], (QStringList{"20241211", "CLANG", "Zapfsäule mit einem sehr lange", "", "", "", "0", "",
                                    "12345000", "0", "0", "4", "3", "0"}));
        // The pump that is gone leaves short name and name empty, but the fuelling keeps its row.
        QCOMPARE(z[4].mid(1, 2), (QStringList{"", ""}));
        QCOMPARE(z[4][9], QStringLiteral("70000"));
        // The highest key of the first fill. The second fill must replace the five rows, not add
        // to them, and go on counting: after keys 1 to 5 the new rows would start at 6.
        const qint64 erste = zeilen(QStringLiteral("SELECT max(Lnummer) FROM AusTankungen"))[0][0].toLongLong();
        w->SpeichernAusTankungen();
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*), min(Lnummer) FROM AusTankungen"))[0],
                 (QStringList{"5", QString::number(erste + 1)}));
        // The plant's own table stays untouched: the rows are the connection's.
        QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM main.AusTankungen"))[0][0], QStringLiteral("0"));
    }

    // The fuellings reach the exported list.
    void tankungenDrucken()
    {
        tankungen();
        auto *w = oeffnen<AusTankungen>(QStringLiteral("AusTankungen"));
        QVERIFY(w);
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Vorgänge_Tankungen_Liste"));
        w->txtDatumVon->setValue(QStringLiteral("20241201"));
        // The end date leaves out the fuelling of 10.12., so the name of the inactive vehicle must
        // not appear in the print.
        w->txtDatumBis->setValue(QStringLiteral("20241205"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        const QString text = pdf(QStringLiteral("Vorgänge_Tankungen_Liste"));
        QVERIFY2(text.contains(QStringLiteral("Traktor")) && text.contains(QStringLiteral("Lader")), qPrintable(text));
        // Looks for a part of the text, so the number is also found when more decimals are
        // printed, as in 50,2500.
        QVERIFY(text.contains(QStringLiteral("50,25")));
        QVERIFY(!text.contains(QStringLiteral("Altgerät")));
    }
    // --- Turnover -------------------------------------------------------------------------------

    void umsatzlisten_data()
    {
        QTest::addColumn<bool>("eingang");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QList<QStringList>>("listen"); // customer groups, customers, article groups, articles
        QTest::addColumn<bool>("drucken");
        // Altmais is missing as an inactive article and Cäsar as an inactive customer, while their
        // groups Futter and Bauern are offered anyway. Spätmais is there because its position lies
        // in the period.
        QTest::newRow("outgoing") << false << "20241201"
                                  << QList<QStringList>{{"Bauern", "Händler"},
                                                        {"Anton", "Berta"},
                                                        {"Dünger", "Futter"},
                                                        {"Gülle", "Mais", "Spätmais"}}
                                  << true;
        QTest::newRow("incoming") << true << "20241201"
                                  << QList<QStringList>{{"Bauern"}, {"Anton"}, {"Dünger"}, {"Gülle"}} << true;
        // The last invoice of either direction is dated 05.12., so each list is empty from 10.12.
        // on.
        QTest::newRow("a period without invoices")
            << false << "20241210" << QList<QStringList>{{}, {}, {}, {}} << false;
    }
    // The lists offer the rows with turnover of the direction in the period: groups through any
    // group field and of inactive members, active customers and articles; positions by their own
    // date. Print controls only while every list has entries.
    void umsatzlisten()
    {
        QFETCH(bool, eingang);
        QFETCH(QString, von);
        QFETCH(QList<QStringList>, listen);
        QFETCH(bool, drucken);
        umsaetze();
        auto *w = oeffnen<AusUmsaetze>(QStringLiteral("AusUmsaetze"));
        QVERIFY(w);
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Vorgänge_Umsätze_Liste"));
        w->txtDatumVon->setValue(von);
        w->txtDatumBis->setValue(QStringLiteral("20241231"));
        (eingang ? w->optEingangsrechnung : w->optAusgangsrechnungen)->click();
        // FilterlistenFuellen() is not called in this test: setting the dates and clicking the
        // direction have to bring the lists up to date by themselves.
        const QList<FilterList *> l{w->lstKundengruppen, w->lstKunden, w->lstArtikelgruppen, w->lstArtikel};
        for (int i = 0; i < l.size(); ++i) {
            QCOMPARE(texte(l[i]), listen[i]);
            QVERIFY(l[i]->allSelected());
        }
        // An empty list would leave nothing to choose, so both the print button and its mode box
        // must be disabled then.
        QCOMPARE(w->druck->cmdLL->isEnabled(), drucken);
        QCOMPARE(w->druck->cboLL->isEnabled(), drucken);
    }

    // The article list narrowed to a group is whole again at the next refill, though the lists
    // read are the ones read before (nothing was written).
    void umsatzlistenNachGruppenwahl()
    {
        umsaetze();
        auto *w = imDezember<AusUmsaetze>();
        QVERIFY(w);
        const QStringList alle{"Gülle", "Mais", "Spätmais"};
        QCOMPARE(texte(w->lstArtikel), alle);
        waehlen(w->lstArtikelgruppen, {"Dünger"});
        // Choosing a group in the code does not narrow the article list yet; this call applies the
        // choice.
        w->ArtikelFilterlisteFuellen();
        QCOMPARE(texte(w->lstArtikel), QStringList{"Gülle"});
        // Dates and direction are unchanged, so the same lists are due again. The refill must
        // nevertheless undo the narrowing and select everything, in the article groups too.
        w->FilterlistenFuellen();
        QCOMPARE(texte(w->lstArtikel), alle);
        QVERIFY(w->lstArtikel->allSelected());
        QVERIFY(w->lstArtikelgruppen->allSelected());
    }

    void umsatzauswahl_data()
    {
        QTest::addColumn<QStringList>("kundengruppen"); // empty: all; {"-"}: none selected
        QTest::addColumn<QStringList>("kunden");
        QTest::addColumn<QStringList>("artikelgruppen"); // clicked: the article list follows
        QTest::addColumn<QStringList>("artikel");
        QTest::addColumn<QStringList>("erwartet"); // customer and article per row; empty: the message
        const QStringList alle;
        const QStringList alleZeilen{"Anton Mais", "Berta Gülle", "Cäsar Altmais"};
        QTest::newRow("everything, inactive article included") << alle << alle << alle << alle << alleZeilen;
        QTest::newRow("a group held through Gruppe2")
            << QStringList{"Händler"} << alle << alle << alle << QStringList{"Berta Gülle"};
        // Cäsar is inactive and not offered as a customer, but with all customers selected that
        // list does not restrict, and his group brings him in.
        QTest::newRow("a group of an inactive member")
            << QStringList{"Bauern"} << alle << alle << alle << QStringList{"Anton Mais", "Cäsar Altmais"};
        // Berta is not in Bauern, so the two choices together find nothing.
        QTest::newRow("group and customer both narrow")
            << QStringList{"Bauern"} << QStringList{"Berta"} << alle << alle << QStringList{};
        QTest::newRow("one customer") << alle << QStringList{"Anton"} << alle << alle << QStringList{"Anton Mais"};
        QTest::newRow("one article") << alle << alle << alle << QStringList{"Mais"} << QStringList{"Anton Mais"};
        QTest::newRow("one article group")
            << alle << alle << QStringList{"Dünger"} << alle << QStringList{"Berta Gülle"};
        // Without an article group the article list is refilled empty, which must end in the
        // message and not in a print of all articles.
        QTest::newRow("no article group") << alle << alle << QStringList{"-"} << alle << QStringList{};
        QTest::newRow("no customer selected") << alle << QStringList{"-"} << alle << alle << QStringList{};
        // The one article whose position and head lie on different sides of the period's start: it
        // can be chosen in the list, but the print finds no invoice for it.
        QTest::newRow("listed by position date, printed by head date")
            << alle << alle << alle << QStringList{"Spätmais"} << QStringList{};
    }
    void umsatzauswahl()
    {
        QFETCH(QStringList, kundengruppen);
        QFETCH(QStringList, kunden);
        QFETCH(QStringList, artikelgruppen);
        QFETCH(QStringList, artikel);
        QFETCH(QStringList, erwartet);
        umsaetze();
        auto *w = oeffnen<AusUmsaetze>(QStringLiteral("AusUmsaetze"));
        QVERIFY(w);
        w->txtDatumVon->setValue(QStringLiteral("20241201"));
        w->txtDatumBis->setValue(QStringLiteral("20241231"));
        w->FilterlistenFuellen();
        const auto waehle = [](FilterList *l, const QStringList &t) {
            if (t == QStringList{"-"})
                l->clearSelection();
            else if (!t.isEmpty())
                waehlen(l, t);
        };
        waehle(w->lstKundengruppen, kundengruppen);
        waehle(w->lstKunden, kunden);
        // The article list must be refilled after the group choice and before an article is
        // chosen, since the refill replaces its entries and would drop the choice.
        if (!artikelgruppen.isEmpty()) {
            waehle(w->lstArtikelgruppen, artikelgruppen);
            w->ArtikelFilterlisteFuellen();
        }
        waehle(w->lstArtikel, artikel);
        if (erwartet.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = pdf(QStringLiteral("Vorgänge_Umsätze_Liste"));
        QCOMPARE(text.isEmpty(), erwartet.isEmpty());
        // A list with rows has its title and the total of its amounts (2,00 a row).
        if (!erwartet.isEmpty())
            QVERIFY2(text.contains(QStringLiteral("Umsätze")) &&
                         text.contains(QStringLiteral("Summe")) &&
                         text.contains(QStringLiteral("%1,00").arg(erwartet.size() * 2)),
                     qPrintable(text));
        // Each article stands in one row only, with its customer.
        for (const QString &zeile : QStringList{"Anton Mais", "Berta Gülle", "Cäsar Altmais"}) {
            // "Berta Gülle" becomes customer and article. The article is the part looked up for
            // presence, as it belongs to one invoice alone. The search is case-sensitive, so
            // "Mais" is not found within "Altmais".
            const QStringList teile = zeile.split(u' ');
            QVERIFY2(text.contains(teile[1]) == erwartet.contains(zeile), qPrintable(zeile + u'\n' + text));
            if (erwartet.contains(zeile))
                QVERIFY(text.contains(teile[0]));
        }
    }
    // --- Weighings ------------------------------------------------------------------------------

    // The lists offer the master rows the period's weighings use (a trailer is none, a row that
    // is gone is none, an inactive row is); the range and the directions come from the period.
    void wiegungslisten()
    {
        wiegungen();
        auto *w = oeffnen<AusWiegungen>(QStringLiteral("AusWiegungen"));
        QVERIFY(w);
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Vorgänge_Wiegungen_Liste"));
        w->txtDatumVon->setValue(QStringLiteral("20241201"));
        w->txtDatumBis->setValue(QStringLiteral("20241231"));
        w->FilterlistenFuellen();
        // Altware is missing, because its one weighing lies in November.
        QCOMPARE(texte(w->listen[0]), (QStringList{"Rindergülle", "Silomais"}));
        QCOMPARE(texte(w->listen[1]), (QStringList{"Wanton", "Wberta"}));
        QCOMPARE(texte(w->listen[2]), (QStringList{"Bergwiese", "Hausacker"}));
        QCOMPARE(texte(w->listen[5]), QStringList{"Zugmaschine"});
        QCOMPARE(texte(w->listen[6]), QStringList{"Wdora"});
        for (FilterList *l : w->listen)
            QVERIFY(l->allSelected());
        // The range is the lowest and highest dry matter of the period, 300000 and 500000 in the
        // table. The weighing without a value does not pull the lower end to 0.
        QCOMPARE(w->txtTMVon->value(), Currency::fromInt(30));
        QCOMPARE(w->txtTMBis->value(), Currency::fromInt(50));
        QVERIFY(w->chkEin->isChecked() && w->chkAus->isChecked());
        // The tare modes are a fixed preset, 1 and 2, and do not come from the period: mode 3
        // occurs in December and still stays unticked.
        QVERIFY(!w->chkart[0]->isChecked() && w->chkart[1]->isChecked() && w->chkart[2]->isChecked() &&
                !w->chkart[3]->isChecked());

        // Only direction 1 in the period, which the scale counts as out.
        w->txtDatumVon->setValue(QStringLiteral("20241204"));
        // On this day there is weighing 7002 alone, with direction 1, so the box for incoming
        // weighings must be cleared by the refill.
        w->txtDatumBis->setValue(QStringLiteral("20241204"));
        w->FilterlistenFuellen();
        QVERIFY(!w->chkEin->isChecked() && w->chkAus->isChecked());

        // The last ticked tare mode stays ticked.
        w->chkart[2]->click();
        // Two modes were ticked, so the first can be cleared. The click on the other must then
        // have no effect, or no weighing could match.
        QVERIFY(!w->chkart[2]->isChecked());
        w->chkart[1]->click();
        QVERIFY(w->chkart[1]->isChecked());

        // No weighing: empty lists, range 0, no direction.
        w->txtDatumVon->setValue(QStringLiteral("20250101"));
        w->txtDatumBis->setValue(QStringLiteral("20250101"));
        w->FilterlistenFuellen();
        QVERIFY(w->listen[0]->isEmpty());
        // With no weighing in the period the range must go back to 0 and not keep the values of
        // the period before.
        QCOMPARE(w->txtTMBis->value(), Currency::fromInt(0));
        QVERIFY(!w->chkEin->isChecked() && !w->chkAus->isChecked());
    }

    // Refilled while nothing was written, the lists keep their entries and are whole again as
    // the user left them narrowed; a write of this connection and one of another connection to
    // the file show in the next refill.
    void wiegungslistenNachSchreiben()
    {
        wiegungen();
        auto *w = imDezember<AusWiegungen>();
        QVERIFY(w);
        FilterList *artikel = w->listen[0];
        QCOMPARE(texte(artikel), (QStringList{"Rindergülle", "Silomais"}));
        // Takes Silomais out of the selection, so the list restricts. The refill that follows must
        // select it again, although the data are the same.
        artikel->item(1)->setSelected(false);
        QVERIFY(artikel->restricts());
        w->FilterlistenFuellen();
        QCOMPARE(texte(artikel), (QStringList{"Rindergülle", "Silomais"}));
        QVERIFY(artikel->allSelected());
        // The current row must be back at the top as well, as in a newly filled list.
        QCOMPARE(artikel->currentRow(), 0);

        p->exec("UPDATE Artikel SET bezeichnung = 'Körnermais' WHERE kürzel = 'WMAIS'");
        w->FilterlistenFuellen();
        // The new name also moves the entry: Körnermais comes before Rindergülle, where Silomais
        // came after it. A list that merely changed the text in place would have the wrong order.
        QCOMPARE(texte(artikel), (QStringList{"Körnermais", "Rindergülle"}));

        sqlite3 *anderer = nullptr;
        // Opens the plant's file a second time, past Qt's connection, so the write cannot be
        // noticed through anything this connection does itself. SQLite expects the path in UTF-8.
        // Without the create flag a wrong path gives an error and not a new empty database.
        QCOMPARE(sqlite3_open_v2(Db::filePathOf(p->plant().connectionName()).toUtf8().constData(), &anderer,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // QVERIFY and QCOMPARE leave the function when they fail. The guard closes the second
        // connection on those ways out too, before cleanup() takes the plant down.
        const auto zu = qScopeGuard([&] { sqlite3_close_v2(anderer); });
        // By key: the other connection has none of the plant's collations.
        QSqlQuery q(p->plant());
        QVERIFY(!Db::query(q, "SELECT Lnummer FROM Artikel WHERE kürzel = 'WALT'"));
        QVERIFY(q.next());
        // The key is a number read from the table, so it can be put straight into the text. After
        // this the weighing 7003 uses Altware, while 7001 keeps the other article in the list.
        const QByteArray sql = "UPDATE Wiegungen SET artikel = " + q.value(0).toByteArray() + " WHERE nummer = 7003";
        // Ends the read before the other connection writes. A statement still open on this
        // connection would hold its read lock and could block the write.
        q.finish();
        char *meldung = nullptr;
        const int rc = sqlite3_exec(anderer, sql.constData(), nullptr, nullptr, &meldung);
        QVERIFY2(rc == SQLITE_OK, meldung);
        w->FilterlistenFuellen();
        // Three entries now: the one brought in by the other connection, and the two that
        // weighings 7001 and 7002 still use.
        QCOMPARE(texte(artikel), (QStringList{"Altware", "Körnermais", "Rindergülle"}));
        QVERIFY(artikel->allSelected());
    }

    void wiegungsauswahl_data()
    {
        QTest::addColumn<int>("richtungLinks");
        QTest::addColumn<QList<bool>>("richtung"); // Ein, Aus
        QTest::addColumn<QList<bool>>("arten");    // tare modes 0 to 3
        QTest::addColumn<QString>("tm");           // "von-bis"; empty: the preset
        QTest::addColumn<QStringList>("artikel");  // empty: all; {"-"}: none selected (also for fields)
        QTest::addColumn<QStringList>("schlaege");
        QTest::addColumn<QStringList>("erwartet"); // numbers of the listed weighings; empty: the message
        const QList<bool> beide{true, true};
        // The same as the window's own preset, so rows that use it test one other choice at a
        // time.
        const QList<bool> start{false, true, true, false};
        const QStringList alle;
        // Weighing 7003 is listed although it has no dry matter and the preset range is 30 to 50.
        // 7004 is missing because of its tare mode and 7005 because of its date.
        QTest::newRow("everything, dangling references and missing dry matter listed")
            << 0 << beide << start << "" << alle << alle << QStringList{"7001", "7002", "7003"};
        QTest::newRow("tare mode 3 alone")
            << 0 << beide << QList<bool>{false, false, false, true} << "" << alle << alle << QStringList{"7004"};
        QTest::newRow("in, direction 0 counts in")
            << 0 << QList<bool>{true, false} << start << "" << alle << alle << QStringList{"7001", "7003"};
        QTest::newRow("out, direction 0 counts in")
            << 0 << QList<bool>{false, true} << start << "" << alle << alle << QStringList{"7002"};
        // The same box as two rows above, but with the scale's sides turned round: now direction 1
        // counts as in, which is weighing 7002 alone.
        QTest::newRow("in, direction 0 counts out")
            << 1 << QList<bool>{true, false} << start << "" << alle << alle << QStringList{"7002"};
        QTest::newRow("no direction") << 0 << QList<bool>{false, false} << start << "" << alle << alle << QStringList{};
        // From 35,5 to 45 the 30 of weighing 7001 falls out and the 40 of 7002 stays. 7003 has no
        // value and is not judged by the range.
        QTest::newRow("a narrower dry-matter range")
            << 0 << beide << start << "35,5-45" << alle << alle << QStringList{"7002", "7003"};
        QTest::newRow("one article") << 0 << beide << start << "" << QStringList{"Rindergülle"} << alle
                                     << QStringList{"7002"};
        // Hausacker is also the field of 7004, which its tare mode keeps out. 7003 names a field
        // that does not exist and drops out once this list restricts.
        QTest::newRow("one field") << 0 << beide << start << "" << alle << QStringList{"Hausacker"}
                                   << QStringList{"7001"};
        QTest::newRow("no field selected") << 0 << beide << start << "" << alle << QStringList{"-"} << QStringList{};
    }
    // The choices as the weighings of the exported list.
    void wiegungsauswahl()
    {
        QFETCH(int, richtungLinks);
        QFETCH(QList<bool>, richtung);
        QFETCH(QList<bool>, arten);
        QFETCH(QString, tm);
        QFETCH(QStringList, artikel);
        QFETCH(QStringList, schlaege);
        QFETCH(QStringList, erwartet);
        // The meaning of the directions is written before the window is opened and its lists are
        // filled.
        wiegungen(richtungLinks);
        auto *w = oeffnen<AusWiegungen>(QStringLiteral("AusWiegungen"));
        QVERIFY(w);
        w->txtDatumVon->setValue(QStringLiteral("20241201"));
        w->txtDatumBis->setValue(QStringLiteral("20241231"));
        // The refill sets directions and dry-matter range from the period, so it has to come
        // before the choices below, or it would overwrite them.
        w->FilterlistenFuellen();
        w->chkEin->setChecked(richtung[0]);
        w->chkAus->setChecked(richtung[1]);
        // In the row for mode 3 alone, all four boxes are clear for a moment before the last one
        // is ticked. That works because setChecked() does not send clicked(), so the guard that
        // keeps the last box ticked on a user's click does not step in.
        for (int i = 0; i < 4; ++i)
            w->chkart[i]->setChecked(arten[i]);
        if (!tm.isEmpty()) {
            // "35,5-45" is split at the hyphen into 35,5 and 45. The comma is the decimal sign, as
            // a user would type it.
            const QStringList b = tm.split(u'-');
            // The focus comes from the window's first field: its leave check runs first.
            w->txtTMVon->setFocus();
            QCoreApplication::processEvents();
            // The preset value is selected so that typing replaces it and does not add to it. The
            // entry takes effect with commit(), which also runs the field's check.
            w->txtTMVon->selectAll();
            QTest::keyClicks(w->txtTMVon, b[0]);
            QVERIFY(w->txtTMVon->commit());
            w->txtTMBis->setFocus();
            w->txtTMBis->selectAll();
            QTest::keyClicks(w->txtTMBis, b[1]);
            QVERIFY(w->txtTMBis->commit());
        }
        const auto waehle = [](FilterList *l, const QStringList &t) {
            if (t == QStringList{"-"})
                l->clearSelection();
            else if (!t.isEmpty())
                waehlen(l, t);
        };
        waehle(w->listen[0], artikel);
        waehle(w->listen[2], schlaege);
        if (erwartet.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Daten"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = pdf(QStringLiteral("Vorgänge_Wiegungen_Liste"));
        QCOMPARE(text.isEmpty(), erwartet.isEmpty());
        // All five numbers are looked for, so an unexpected weighing fails as much as a missing
        // one.
        for (const QString &n : QStringList{"7001", "7002", "7003", "7004", "7005"})
            QVERIFY2(text.contains(n) == erwartet.contains(n), qPrintable(n + u'\n' + text));
    }
    // --- Output modes ---------------------------------------------------------------------------


    void vorigeAbfragen_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QString>("vorher"); // the statement the list was read with before, keys and names
        // The second half of a period condition, with the column left open. Appended to "v.Datum1
        // >= " it gives v.Datum1 >= '20241201' AND v.Datum1 <= '20241231'.
        const QString dez = QStringLiteral("'20241201' AND %1 <= '20241231'");
        // A group counts through any of the customer's three group fields and without asking
        // whether the customer is active, whereas the customer list in the next row does ask.
        QTest::newRow("turnover customer groups")
            << "AusUmsaetze" << "0"
            << "SELECT g.Lnummer, g.Bezeichnung FROM Kundengruppen g WHERE EXISTS (SELECT 1 FROM Kunden k WHERE "
               "(k.Gruppe1 = g.Lnummer OR k.Gruppe2 = g.Lnummer OR k.Gruppe3 = g.Lnummer) AND EXISTS (SELECT 1 FROM "
               "Vorgänge v WHERE v.Kunde = k.Lnummer AND v.Art IN (7, 8) AND v.Datum1 >= " +
                   dez.arg("v.Datum1") + ")) ORDER BY g.Bezeichnung";
        QTest::newRow("turnover customers")
            << "AusUmsaetze" << "1"
            << "SELECT k.lnummer, k.Namenszeile FROM Kunden k WHERE k.aktiv <> 0 AND EXISTS (SELECT 1 FROM Vorgänge m "
               "WHERE m.Kunde = k.lnummer AND m.Art IN (7, 8) AND m.Datum1 >= " +
                   dez.arg("m.Datum1") + ") ORDER BY k.Namenszeile";
        QTest::newRow("turnover article groups")
            << "AusUmsaetze" << "2"
            << "SELECT g.Lnummer, g.Bezeichnung FROM Artikelgruppen g WHERE EXISTS (SELECT 1 FROM Artikel k WHERE "
               "k.Artikelgruppe = g.Lnummer AND EXISTS (SELECT 1 FROM Bewegungen v WHERE v.Artikel = k.Lnummer AND "
               "v.Belegeart IN (7, 8) AND v.Datum >= " +
                   dez.arg("v.Datum") + ")) ORDER BY g.Bezeichnung";
        QTest::newRow("turnover articles")
            << "AusUmsaetze" << "3"
            << "SELECT k.lnummer, k.Bezeichnung FROM Artikel k WHERE k.aktiv <> 0 AND EXISTS (SELECT 1 FROM Bewegungen "
               "m WHERE m.Artikel = k.lnummer AND m.Belegeart IN (7, 8) AND m.Datum >= " +
                   dez.arg("m.Datum") + ") ORDER BY k.Bezeichnung";
        // The staff made for these tests share one name line, so the key is needed as a second
        // sort column to fix their order.
        QTest::newRow("working time staff")
            << "AusArbeitszeit" << "0"
            << "SELECT k.Lnummer, k.Namenszeile FROM Kunden k WHERE EXISTS (SELECT 1 FROM Arbeitszeit a WHERE Datum >= " +
                   dez.arg("Datum") + " AND a.Mitarbeiter = k.Lnummer) ORDER BY k.Namenszeile, k.Lnummer";
        QTest::newRow("working time areas")
            << "AusArbeitszeit" << "1"
            << "SELECT b.Lnummer, b.Bezeichnung FROM Arbeitsbereiche b WHERE b.aktiv <> 0 AND EXISTS (SELECT 1 FROM "
               "Arbeitszeit a WHERE Datum >= " +
                   dez.arg("Datum") + " AND a.Arbeitsbereich = b.Lnummer) ORDER BY b.Bezeichnung, b.Lnummer";
        // Here the order is the lowest vehicle key of each owner and not the name. The grouping
        // keeps an owner with several fuellings to one entry.
        QTest::newRow("fuelling owners")
            << "AusTankungen" << "0"
            << "SELECT k.Lnummer, k.Namenszeile FROM Vorgänge v JOIN Fahrzeuge f ON f.Lnummer = v.Fahrzeug JOIN Kunden "
               "k ON k.Lnummer = f.Eigentümer WHERE v.Art = 42 GROUP BY k.Lnummer ORDER BY min(f.Lnummer), k.Lnummer";
        QTest::newRow("fuelling vehicles")
            << "AusTankungen" << "1"
            << "SELECT k.lnummer, k.Bezeichnung FROM Fahrzeuge k WHERE k.aktiv <> 0 AND EXISTS (SELECT 1 FROM Vorgänge "
               "m WHERE m.Fahrzeug = k.lnummer AND m.Art = 42) ORDER BY k.Bezeichnung";
        // Sorted by short name while the name is shown. The missing pump 9999 cannot appear, as
        // the statement starts from the pump rows.
        QTest::newRow("fuelling pumps")
            << "AusTankungen" << "2"
            << "SELECT k.lnummer, k.Bezeichnung FROM Zapfsäulen k WHERE k.aktiv <> 0 AND EXISTS (SELECT 1 FROM "
               "Vorgänge m WHERE m.Zapfsäule = k.lnummer AND m.Art = 42) ORDER BY k.Kürzel";
        QTest::newRow("weighing customers")
            << "AusWiegungen" << "1"
            << "SELECT k.lnummer, k.Namenszeile FROM Kunden k WHERE EXISTS (SELECT 1 FROM Wiegungen m WHERE m.Adresse "
               "= k.lnummer AND m.Datum >= " +
                   dez.arg("m.Datum") + ") ORDER BY k.Namenszeile";
        // One pattern for the five stock lists: %1 is the master table, %2 the table that names
        // it, %3 the column that does so, and %4 the column shown and sorted by. There is no
        // period and no question about active rows.
        const QString lager = QStringLiteral("SELECT k.lnummer, k.%4 FROM %1 k WHERE EXISTS (SELECT 1 FROM %2 m WHERE "
                                             "m.%3 = k.lnummer) ORDER BY k.%4");
        QTest::newRow("stock places of movements")
            << "AusLagerbestand" << "0" << lager.arg("Lagerstellen", "Bewegungen", "Lagerstelle", "bezeichnung");
        QTest::newRow("stock article groups")
            << "AusLagerbestand" << "1" << lager.arg("Artikelgruppen", "Artikel", "Artikelgruppe", "bezeichnung");
        QTest::newRow("stock suppliers")
            << "AusLagerbestand" << "2" << lager.arg("Kunden", "Artikel", "Lieferant", "Namenszeile");
        QTest::newRow("stock sites") << "AusLagerbestand" << "3" << lager.arg("Standorte", "Artikel", "Standort", "bezeichnung");
        QTest::newRow("stock places of articles")
            << "AusLagerbestand" << "4" << lager.arg("Lagerstellen", "Artikel", "Lagerstelle", "bezeichnung");
    }
    // Each list read from the rows that name its masters holds what the probe of every master
    // row found, in the same order.
    void vorigeAbfragen()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, liste);
        QFETCH(QString, vorher);
        tankungen();
        umsaetze();
        wiegungen();
        lagerUndZeiten();
        // Read before the window is opened, on the same rows the window will see. Each row holds
        // key and name.
        QList<QStringList> erwartet = zeilen(vorher);
        // The name lines of some customers are stored with blanks around them, while the list
        // shows them without.
        for (QStringList &z : erwartet)
            z[1] = z[1].trimmed();
        // One entry alone could not prove the order.
        QVERIFY(erwartet.size() > 1);
        // The fetched variable liste hides the member function of the same name, hence the
        // explicit this.
        FilterList *l = this->liste(fenster, liste);
        QVERIFY(l);
        QList<QStringList> ist;
        // The key is taken from the entry's user data, where the filter keeps it. It tells apart
        // entries that show the same text, such as the two places called Halle.
        for (int i = 0; i < l->count(); ++i)
            ist << QStringList{QString::number(l->item(i)->data(Qt::UserRole).toLongLong()), l->item(i)->text()};
        QCOMPARE(ist, erwartet);
    }

    void ausgabearten_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<int>("modus");
        // Gives six rows, each of the two windows with three output modes.
        for (const char *f : {"AusRechnungen", "AusUmsaetze"}) {
            QTest::addRow("%s preview", f) << f << int(Ausgabemodus::Vorschau);
            QTest::addRow("%s designer", f) << f << int(Ausgabemodus::Design);
            QTest::addRow("%s spreadsheet", f) << f << int(Ausgabemodus::Excel);
        }
    }
    // Preview, designer and spreadsheet export of a container job (invoices) and of a list job of
    // prepared rows (turnover), on the window's shipped template.
    void ausgabearten()
    {
        QFETCH(QString, fenster);
        QFETCH(int, modus);
        umsaetze();
        // Opened through the common base class, as the window varies by row. The date fields are
        // not reached through that type here, so they are looked up by object name below.
        auto *w = oeffnen<Zeitraumauswertung>(fenster);
        QVERIFY(w);
        w->findChild<DateField *>(QStringLiteral("txtDatumVon"))->setValue(QStringLiteral("20241201"));
        w->findChild<DateField *>(QStringLiteral("txtDatumBis"))->setValue(QStringLiteral("20241231"));
        // The turnover window alone has filter lists to bring into line with the dates; the
        // invoice window needs no such step.
        if (auto *u = qobject_cast<AusUmsaetze *>(w))
            u->FilterlistenFuellen();
        // Read before the print, as the names of the template and of the exported file are built
        // from it.
        const QString bericht = w->cboLLFilter->currentText();
        w->druck->cboLL_Click(modus);
        QCOMPARE(p->env.dialogs().pending(), 0);
        // Berta's cash invoice, its position of slurry.
        const QString merkmal = fenster == u"AusRechnungen" ? QStringLiteral("Berta") : QStringLiteral("Gülle");
        if (modus == Ausgabemodus::Vorschau) {
            QCOMPARE(p->shown->previews.size(), 1);
            QVERIFY(p->shown->previews.first().texts(0).join(u' ').contains(merkmal));
        } else if (modus == Ausgabemodus::Design) {
            // The designer works on the template itself, so the path it was given must end in the
            // report's name with .lst.
            QVERIFY(p->shown->designPath.endsWith(bericht + QStringLiteral(".lst")));
        } else {
            // The date in the file name is the set clock's day, 16.12.2024, so this depends on the
            // same clock as the button for today.
            QFile f(QDir(p->exporte()).filePath(bericht + QStringLiteral("_16.12.2024.XLS")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString xml = QString::fromUtf8(f.readAll());
            // Despite its ending the file is an XML spreadsheet, so it can be read and searched as
            // text.
            QVERIFY(xml.contains(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet")));
            QVERIFY(xml.contains(merkmal));
            // The turnover rows are read with the template's columns only: those of the joined
            // customer and article are there, the cash invoice's as the others.
            if (fenster == u"AusUmsaetze") {
                QVERIFY(xml.contains(QStringLiteral("<Data ss:Type=\"String\">Berta</Data>")));
                QVERIFY(xml.contains(QStringLiteral("<Data ss:Type=\"String\">Gülle</Data>")));
            }
        }
        // The prepared rows go with their job in every mode: the next print has none of them to
        // free before its box comes up.
        if (fenster == u"AusUmsaetze")
            QCOMPARE(frmAus9().datLL1.rowCount(), 0);
    }
    void feldfehler_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("meldung");
        // 2024 is a leap year, but February still has no 31st. The entry has the right form, so
        // the calendar must refuse it.
        QTest::newRow("an impossible date") << "txtDatumVon" << "31.02.2024" << "Datum ist ungültig";
        // Made of digits and commas, yet no number because of the second comma.
        QTest::newRow("dry matter not a number") << "txtTMVon" << "1,2,3" << "Trockenmasse ist ungültig";
        QTest::newRow("dry matter above 100") << "txtTMBis" << "150" << "Trockenmasse ist ungültig";
    }
    // A wrong entry is refused with the field's message; the field keeps its value and shows the
    // entry for correction, and a print refuses it again before anything is printed.
    void feldfehler()
    {
        QFETCH(QString, feld);
        QFETCH(QString, getippt);
        QFETCH(QString, meldung);
        auto *w = oeffnen<AusWiegungen>(QStringLiteral("AusWiegungen"));
        QVERIFY(w);
        // Date and number fields share this base class, so one test covers both.
        auto *f = w->findChild<EntryField *>(feld);
        QVERIFY(f);
        f->setFocus();
        QCoreApplication::processEvents();
        // The whole text is replaced, so what the field shows afterwards is exactly the typed
        // entry.
        f->selectAll();
        QTest::keyClicks(f, getippt);
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        // The refusal must come from commit() itself, with its message shown once. The field keeps
        // the wrong text for correction and remembers that it was refused.
        QVERIFY(!f->commit());
        QCoreApplication::processEvents();
        QCOMPARE(p->env.dialogs().pending(), 0);
        QCOMPARE(f->text(), getippt);
        QVERIFY(f->hasRefusedEntry());
        // Queued a second time for the print, which must check the field again even though it was
        // already refused.
        p->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        w->cmdLL_Click();
        QCoreApplication::processEvents();
        QCOMPARE(p->env.dialogs().pending(), 0);
        // Exactly two messages: one from the field and one from the print. The plant has no
        // weighings, so a print that went on regardless would bring a third message about missing
        // data.
        QCOMPARE(p->env.dialogs().shown().size(), 2);
    }
};

// Supplies the main function with an application object and runs the slots. The class is declared
// in a .cpp file, so the code that moc generates for it has to be included after it.
QTEST_MAIN(tst_zeitraumauswertungen)
#include "tst_zeitraumauswertungen.moc"
