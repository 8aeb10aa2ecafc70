/*
 * Describes the journal's lists and turns a user's choice into what such a list reads and shows.
 * art() maps a kind number to a table, a base condition, a date column and a grid name; grid()
 * finds the columns under that name in a table built once. The condition functions work on a
 * SqlFilter for the kind, the period, the active flag and the typed filter cells, and
 * recordSource() joins it with the checked order and the columns into one query. On the way back
 * anzeigen() turns each stored value into cell text by the rule its column carries. The names tie
 * these steps together, so a grid or field renamed in one table has to be renamed in the others.
 */
#include "journalliste.h"

#include "platform/currency.h"
#include "platform/db.h"
#include "platform/format.h"
#include "platform/globals.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cmath>

namespace Journalliste {

namespace {

// A display by number pattern. With emptyOnNull a stored zero also gives an empty cell, because
// anzeigen() asks istNull(), which is true for 0; a database NULL is empty either way.
Anzeige muster(const char *m, bool emptyOnNull = false)
{
    return Anzeige{Anzeige::Pattern, QString::fromUtf8(m), emptyOnNull, {}, {}};
}
// A display by one of the fixed kinds, which need no pattern. For dates emptyOnNull matters: a
// stored 0 would otherwise be cut up by position like a real date and come out as "..0".
Anzeige regel(Anzeige::Kind a, bool emptyOnNull = false)
{
    return Anzeige{a, {}, emptyOnNull, {}, {}};
}
// Pairs of stored text and shown text, which anzeigen() compares in this order. The member
// otherwise, used when no pair fits, keeps its default here; grids() sets it afterwards for the
// working time list.
Anzeige werte(std::initializer_list<std::pair<const char *, const char *>> l)
{
    Anzeige a{Anzeige::Values, {}, false, {}, {}};
    for (const auto &[wert, text] : l)
        a.values.append({QString::fromUtf8(wert), QString::fromUtf8(text)});
    return a;
}
// Betrag writes a zero amount out as a number, AmountOrEmpty leaves its cell empty. The choice
// between them is made per column.
const Anzeige Betrag = muster("###,###,##0.00");
const Anzeige AmountOrEmpty = muster("###,###,##0.00", true);
// The empty cell of a weighing whose reference names the built-in row.
const Anzeige UnassignedText = werte({{"nicht zugeordnet", ""}});

// A column without a filter cell. The sort key is a comma list in which the later names settle
// ties, so "Datum1,Nummer" orders the rows of one day by number; the initialisers follow the
// member order of Column.
Column spalte(const char *caption, const char *feld, const char *sortierung = "", Anzeige a = {})
{
    return Column{
        QString::fromUtf8(caption), QString::fromUtf8(feld), QString::fromUtf8(sortierung), a, Filter::NoFilter, {}};
}
// The same with a filter cell on `filterColumn` (the field itself when none is given).
Column gefiltert(Column s, const char *filterColumn = nullptr)
{
    s.filter = Filter::Pattern;
    // An explicit name is given where the filter has to name the column in another spelling than
    // the field, such as Ustsumme for UstSumme.
    s.filterColumn = filterColumn ? QString::fromUtf8(filterColumn) : s.feld;
    return s;
}

// The columns of the business documents' grids; column 0 shows the kind by `arten`.
QList<Column> documentColumns(std::initializer_list<std::pair<const char *, const char *>> arten)
{
    QList<Column> s{
        spalte("Art", "Art", "Art,Datum1", werte(arten)),
        gefiltert(spalte("Nummer", "Nummer", "Nummer,Datum1")),
        spalte("Datum1", "Datum1", "Datum1,Nummer", regel(Anzeige::Date, true)),
        spalte("Datum2", "Datum2", "Datum2,Nummer", regel(Anzeige::Date, true)),
        gefiltert(spalte("Kundenname", "Kundenname", "Kundenname,Nummer")),
        gefiltert(spalte("Nettosumme", "Nettosumme", "Nettosumme", Betrag)),
        gefiltert(spalte("UstSumme", "UstSumme", "Ustsumme", Betrag), "Ustsumme"),
        gefiltert(spalte("Bruttosumme", "Bruttosumme", "Bruttosumme", Betrag)),
        gefiltert(spalte("Rabattprozent1", "Rabattprozent1", "Rabattprozent1", muster("##0.00"))),
        gefiltert(spalte("Rabattprozent2", "Rabattprozent2", "Rabattprozent2", muster("##0.00"))),
        gefiltert(spalte("Anzahlung", "Anzahlung", "Anzahlung", Betrag)),
    };
    // Twelve columns, Rechnungsadresse1 to 6 and then Lieferadresse1 to 6, where one name serves
    // as caption, field, sort key and filter column.
    for (const char *adresse : {"Rechnungsadresse", "Lieferadresse"})
        for (int n = 1; n <= 6; ++n) {
            const QString name = QString::fromUtf8(adresse) + QString::number(n);
            s << Column{name, name, name, {}, Filter::Pattern, name};
        }
    // The cell shows Brutto or Netto, but the flag filter compares the stored value:
    // filterAnhaengen() takes only a typed 0 or 1 here, not the words.
    Column netto = spalte("Netto", "Netto", "Netto", werte({{"0", "Brutto"}, {"1", "Netto"}}));
    netto.filter = Filter::Flag;
    netto.filterColumn = netto.feld;
    // Captions need not match fields: Mengensumme1 shows the field Mengensumme, and two columns
    // are both captioned Info, one for Info and one for Info2. A lookup therefore has to go by
    // field, as Grid::spalte() does.
    s << gefiltert(spalte("KundenKürzel", "KundenKürzel", "Kundenkürzel"))
      << gefiltert(spalte("Mengensumme1", "Mengensumme", "Mengensumme", Betrag))
      << gefiltert(spalte("Mengensumme2", "Mengensumme2", "Mengensumme2", Betrag)) << netto
      << gefiltert(spalte("Info", "Info", "Info")) << gefiltert(spalte("Info", "Info2", "Info2"))
      << gefiltert(spalte("Werbetext", "Werbetext", "Werbetext"));
    return s;
}

// The hourly readings: date, hour and fifty value columns, Messwert1 to Messwert50, with four
// decimals and no filter cells.
QList<Column> messwertSpalten()
{
    QList<Column> s{spalte("Datum", "Datum", "Datum,Stunde", regel(Anzeige::Date)),
                    spalte("Stunde", "Stunde", "Stunde,Datum")};
    // The names are built by number, so the loop's bound is the number of value columns.
    // listColumns() leaves out those the table does not have.
    for (int n = 1; n <= 50; ++n) {
        const QString name = QStringLiteral("Messwert%1").arg(n);
        s << Column{name, name, name, muster("###,###,##0.0000"), Filter::NoFilter, {}};
    }
    return s;
}

// Every field of the general list captioned with its name; only the first sorts.
QList<Column> recordColumns()
{
    // These names are both captions and field names. listColumns() matches them against the real
    // table, so an entry the table lacks is not read.
    QStringList namen{"Lnummer", "Status", "Aktiv", "Art",          "Nummer",
                      "Datum1",  "Datum2", "Kunde", "Kundenkürzel", "Kundenname"};
    for (int n = 1; n <= 6; ++n)
        namen << QStringLiteral("Rechnungsadresse%1").arg(n);
    for (int n = 1; n <= 6; ++n)
        namen << QStringLiteral("Lieferadresse%1").arg(n);
    namen << QStringList{"Nettosumme",     "Bruttosumme", "Ustsumme",       "Netto",        "Rabattprozent1",
                         "Rabattprozent2", "Anzahlung",   "Steuergruppe",   "Preisliste",   "Standort",
                         "Vertreter",      "Tour",        "Bankverbindung", "Zahlungsziel", "Weitergeleitet"};
    for (const char *f : {"Formular", "Kopien", "Vorschau"})
        for (int n = 1; n <= 3; ++n)
            namen << QString::fromUtf8(f) + QString::number(n);
    namen << QStringLiteral("Werbetext");
    QList<Column> s;
    // s is empty only in the first round, so just Lnummer gets the sort key "Nummer,Datum1"; the
    // later columns get an empty one.
    for (const QString &n : namen)
        s << Column{n, n, s.isEmpty() ? QStringLiteral("Nummer,Datum1") : QString(), {}, Filter::NoFilter, {}};
    return s;
}

// Number, date and note of the vouchers without a list filter of their own.
QList<Column> shortColumns()
{
    // The position of the columns counts: grids() replaces the sort key of the third one, index 2,
    // for the own consumption list.
    return {spalte("Nummer", "Nummer", "Nummer,Datum1"),
            spalte("Datum", "Datum1", "Datum1,Nummer", regel(Anzeige::Date)),
            spalte("Anmerkung", "Info", "Info,Datum1,Nummer")};
}

// Stock-taking and feedings: the quantity key is written as each list writes it.
QList<Column> quantityColumns(const char *mengenSortierung, const char *infoCaption)
{
    // Only the last column has a filter cell. Its caption is passed in because the field Info
    // means something else in each list: a note in one, the mixer in the other.
    return {spalte("Nummer", "Nummer", "Nummer,Datum1"),
            spalte("Datum", "Datum1", "Datum1,Nummer", regel(Anzeige::Date)),
            spalte("Menge", "Mengensumme", mengenSortierung, AmountOrEmpty),
            spalte("Menge 2", "Mengensumme2", "Mengensumme2,Nummer", AmountOrEmpty),
            gefiltert(spalte(infoCaption, "Info", "Info,Nummer"))};
}

// The reference columns show and filter a text but sort by the number beside it: Artikel shows
// Artikelbezeichnung and sorts by Artikelnummer. Sort fields of this sort are not shown
// themselves, which is why listColumns() adds the names of the order to what is read.
QList<Column> weighingColumns()
{
    // anzeigen() returns an empty text for a picture column whatever is stored, so Richtung and Ok
    // never show their raw value as text.
    const auto bild = regel(Anzeige::Picture);
    // Whole numbers with zeros shown. Leergewicht uses the same pattern with emptyOnNull, so a
    // weighing without an empty weight has a blank cell there.
    const auto ganz = muster("###,###,##0");
    return {
        spalte("Richtung", "Richtung", "Richtung,Nummer", bild),
        spalte("Nummer", "Nummer", "Nummer"),
        spalte("Datum", "Datum", "Datum,Zeit,Nummer", regel(Anzeige::ShortDate)),
        spalte("Zeit", "Zeit", "Zeit,Datum,Nummer", regel(Anzeige::Time)),
        gefiltert(spalte("Artikel", "Artikelbezeichnung", "Artikelnummer,Nummer", UnassignedText),
                  "artikelbezeichnung"),
        spalte("Gewicht", "Gesamtgewicht", "Gesamtgewicht,Nummer", ganz),
        gefiltert(spalte("Kunde/Lieferant", "Adressebezeichnung", "Adressenummer,Nummer", UnassignedText),
                  "adressebezeichnung"),
        gefiltert(spalte("Schlag", "Schlagbezeichnung", "Schlagnummer,Nummer", UnassignedText), "schlagbezeichnung"),
        gefiltert(spalte("Sonstige Zuordnung", "Zuordnungbezeichnung", "Zuordnungnummer,Nummer", UnassignedText),
                  "zuordnungbezeichnung"),
        gefiltert(spalte("Fahrzeug 1", "Fahrzeug1bezeichnung", "Fahrzeug1nummer,Nummer", UnassignedText),
                  "fahrzeug1bezeichnung"),
        gefiltert(spalte("Fahrzeug 2", "Fahrzeug2bezeichnung", "Fahrzeug2nummer,Nummer", UnassignedText),
                  "fahrzeug2bezeichnung"),
        gefiltert(spalte("Fahrzeug 3", "Fahrzeug3bezeichnung", "Fahrzeug3nummer,Nummer", UnassignedText),
                  "fahrzeug3bezeichnung"),
        spalte("Leergewicht", "Leergewicht", "Leergewicht,Nummer", muster("###,###,##0", true)),
        spalte("Ok", "Ok", "Ok,Nummer", bild),
        spalte("TM", "TM", "TM,Nummer", Betrag),
        spalte("h", "h", "h,Nummer", Betrag),
        spalte("km", "KM", "km,Nummer", Betrag),
        gefiltert(spalte("Lagerstelle", "LagerstelleBezeichnung", "Lagerstelle,Nummer"), "lagerstellebezeichnung"),
        spalte("FahrzeugKosten1", "FahrzeugKosten1", "Fahrzeugkosten1,Nummer", Betrag),
        spalte("FahrzeugKosten2", "FahrzeugKosten2", "Fahrzeugkosten2,Nummer", Betrag),
        spalte("FahrzeugKosten3", "FahrzeugKosten3", "Fahrzeugkosten3,Nummer", Betrag),
        gefiltert(spalte("FahrerBezeichnung", "FahrerBezeichnung", "Fahrerbezeichnung,Nummer"), "fahrerbezeichnung"),
        spalte("FahrerKosten", "FahrerKosten", "Fahrerkosten,Nummer", Betrag),
        spalte("IDWaage", "IDWaage", "IDWaage,Nummer"),
        spalte("Nettogewicht", "Nettogewicht", "Nettogewicht,Nummer", ganz),
        spalte("Netto TM", "NettoTM", "NettoTM,Nummer", ganz),
        spalte("Preis", "Preis", "Preis,Nummer", Betrag),
        spalte("Betrag", "Betrag", "Betrag,Nummer", Betrag),
        spalte("Anmerkung", "Anmerkung", "Anmerkung,Nummer"),
        spalte("Art", "Leergewichtverwenden", "",
               werte({{"0", "-"}, {"1", "Voll+Leergewicht"}, {"2", "Voll+Leerwiegung"}, {"3", "Leerwiegung"}})),
    };
}

} // namespace

// Finds a column by its field, not by its caption, and gives -1 when there is none. Case is
// ignored because the tables below write the same field differently, such as info2 and Info2; of
// two equal fields the first is found.
int Grid::spalte(const QString &feld) const
{
    for (int c = 0; c < spalten.size(); ++c)
        if (spalten[c].feld.compare(feld, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The list is built on the first call and not changed afterwards, so references to it and the
// pointers grid() hands out stay valid until the program ends.
const QList<Grid> &grids()
{
    static const QList<Grid> g = [] {
        const QString vorgaenge = QStringLiteral("Vorgänge");
        const QStringList belegFest{"Art", "Nummer", "Datum1", "Datum2"};
        QList<Grid> l;
        // Adds one document grid; it writes into l through the captured reference, so the order of
        // the calls is the order of the list. The name has to be spelled exactly as art() spells
        // it, since grid() compares with case.
        const auto beleg = [&](const char *name, std::initializer_list<std::pair<const char *, const char *>> arten) {
            l << Grid{QString::fromUtf8(name), documentColumns(arten), belegFest, vorgaenge};
        };
        beleg("grdAngebote", {{"1", "Angebot"}});
        beleg("grdReservierungen", {{"2", "Reservierung"}});
        beleg("grdBestellungen", {{"3", "Bestellung"}});
        beleg("grdLieferscheine", {{"4", "Lieferschein"}});
        // One grid serves two kinds: art(7) selects the rows of 7 and of 8, and the Art column
        // tells them apart by these texts. The incoming invoices do the same with 17 and 18.
        beleg("grdRechnungen", {{"7", "Ziel Re."}, {"8", "Bar Re."}});
        beleg("grdLieferantenBestellungen", {{"13", "Lief. Bestellung"}});
        beleg("grdEingangsLieferscheine", {{"14", "Ein. Lieferschein"}});
        beleg("grdEingangsRechnung", {{"17", "Ziel Eing.Re."}, {"18", "Bar Eing.Re."}});
        l << Grid{QStringLiteral("grdbestand"), quantityColumns("Mengensumme,Nummer", "Anmerkung"), {}, vorgaenge};
        // The vouchers of shrinkage, own consumption and representation: nothing stored, and a
        // double click runs the change command with the function it shows.
        for (const char *name : {"grdschwund", "grdeigen", "grdrepr"}) {
            QList<Column> s = shortColumns();
            // qstrcmp compares the characters; comparing the two pointers would not do. Own
            // consumption sorts its note by number alone, while the other two lists keep the date
            // between note and number.
            if (qstrcmp(name, "grdeigen") == 0)
                s[2].sortierung = QStringLiteral("Info,Nummer");
            l << Grid{QString::fromUtf8(name), s, {}, vorgaenge, false, false};
        }
        l << Grid{QStringLiteral("grdbefüllungen"), quantityColumns("MengenSumme,Nummer", "Mischer"), {}, vorgaenge};
        // The products share the voucher table's general columns: Info names the first product
        // with its quantity in Mengensumme, Info2 the second with Mengensumme2. Datum1 is shown as
        // a month only but still sorts by the full stored value.
        l << Grid{QStringLiteral("grderzeugungen"),
                  {spalte("Nummer", "Nummer", "Nummer,Datum1"),
                   spalte("Monat", "Datum1", "Datum1,Nummer", regel(Anzeige::Month)),
                   spalte("Menge", "Mengensumme", "Mengensumme,Nummer", AmountOrEmpty),
                   gefiltert(spalte("Erzeugnis 1", "Info", "Info,Nummer")),
                   spalte("Menge 2", "Mengensumme2", "Mengensumme2,Nummer", AmountOrEmpty),
                   gefiltert(spalte("Erzeugnis 2", "Info2", "Info2,Nummer"))},
                  {},
                  vorgaenge};
        l << Grid{QStringLiteral("grdWartungen"),
                  {spalte("Nummer", "Nummer", "Nummer,Datum1"),
                   spalte("Datum", "Datum1", "Datum1,Nummer", regel(Anzeige::Date)),
                   gefiltert(spalte("Fahrzeug", "info2", "Info2,Nummer", AmountOrEmpty), "Info2"),
                   spalte("Bh", "Bh", "Bh,Nummer"), gefiltert(spalte("Wartungsarbeit", "info", "Info,Nummer"), "Info")},
                  {},
                  vorgaenge};
        // The voucher table's sums have another meaning in this list: Mengensumme holds the
        // litres, Mengensumme2 the price and Bruttosumme the amount. The vehicle stands in Info2
        // and the work in Info.
        l << Grid{QStringLiteral("grdTankungen"),
                  {spalte("Nummer", "Nummer", "Nummer,Datum1,Zeit"),
                   spalte("Datum", "Datum1", "Datum1,Zeit,Nummer", regel(Anzeige::Date)),
                   spalte("Zeit", "Zeit", "Zeit,Nummer", regel(Anzeige::Time)),
                   gefiltert(spalte("Fahrzeug", "info2", "Info2,Nummer"), "Info2"),
                   spalte("Bh", "Bh", "Bh,Nummer", muster("###,###,##0", true)),
                   spalte("Liter", "Mengensumme", "Mengensumme", AmountOrEmpty),
                   spalte("Preis", "Mengensumme2", "Mengensumme2", AmountOrEmpty),
                   spalte("Betrag", "Bruttosumme", "Bruttosumme,Nummer", AmountOrEmpty),
                   gefiltert(spalte("Wartungsarbeit", "info", "Info,Nummer"), "Info")},
                  {},
                  vorgaenge};
        // From here to the working time list the grids read tables of their own, not Vorgänge.
        l << Grid{
            QStringLiteral("grdmesswerte"), messwertSpalten(), {"Datum", "Stunde"}, QStringLiteral("MesswerteStunde")};
        l << Grid{QStringLiteral("grdWiegungen"),
                  weighingColumns(),
                  {"Richtung", "Nummer", "Datum", "Zeit", "Gesamtgewicht", "Ok", "Leergewichtverwenden"},
                  QStringLiteral("Wiegungen")};
        const Anzeige euro = muster("###,##0.00 €");
        l << Grid{QStringLiteral("grdVertrag"),
                  {gefiltert(spalte("Nummer", "Nummer", "Nummer,Datum"), "nummer"),
                   gefiltert(spalte("Datum", "Datum", "Datum,Nummer", regel(Anzeige::Date))),
                   gefiltert(spalte("Erntejahr", "Erntejahr", "Erntejahr,Datum,Nummer")),
                   gefiltert(spalte("Lieferant", "LieferantBezeichnung", "LieferantBezeichnung")),
                   gefiltert(spalte("Artikel", "ArtikelBezeichnung", "ArtikelBezeichnung")),
                   gefiltert(spalte("Einheit", "EinheitBezeichnung", "EinheitBezeichnung")),
                   gefiltert(spalte("Preis", "Preis", "Preis", euro)),
                   gefiltert(spalte("Menge", "Vertragsmenge", "Vertragsmenge")),
                   gefiltert(spalte("Fläche", "Vertragsflaeche", "Vertragsflaeche")),
                   gefiltert(spalte("Anmerkung", "Anmerkung", "Anmerkung"))},
                  {},
                  QStringLiteral("Vertraege")};
        // The hour and the minute of the examination both sort by the date first. An hour alone
        // would mix the days, so clicking either column keeps each day's rows together.
        l << Grid{
            QStringLiteral("grdAnalysen"),
            {gefiltert(spalte("Nummer", "Nummer", "Nummer,DatumProbennahme"), "nummer"),
             gefiltert(spalte("AnalyseBezeichnung", "AnalyseBezeichnung", "AnalyseBezeichnung,Nummer")),
             gefiltert(spalte("ArtikelBezeichnung", "ArtikelBezeichnung", "ArtikelBezeichnung,Nummer")),
             gefiltert(spalte("LagerstelleBezeichnung", "LagerstelleBezeichnung", "LagerstelleBezeichnung,Nummer")),
             gefiltert(spalte("ProbenehmerBezeichnung", "ProbenehmerBezeichnung", "ProbenehmerBezeichnung,Nummer")),
             gefiltert(spalte("DatumProbennahme", "DatumProbennahme", "DatumProbennahme,Nummer",
                              regel(Anzeige::Date, true))),
             gefiltert(spalte("UhrzeitProbennahme", "UhrzeitProbennahme", "UhrzeitProbennahme,DatumProbennahme",
                              regel(Anzeige::SampleTime, true))),
             gefiltert(spalte("UntersucherBezeichnung", "UntersucherBezeichnung", "UntersucherBezeichnung,Nummer")),
             gefiltert(spalte("DatumUntersuchung", "DatumUntersuchung", "DatumUntersuchung,Nummer",
                              regel(Anzeige::Date, true))),
             gefiltert(spalte("StundenUntersuchung", "StundenUntersuchung",
                              "DatumUntersuchung,StundenUntersuchung,MinutenUntersuchung")),
             gefiltert(spalte("MinutenUntersuchung", "MinutenUntersuchung",
                              "DatumUntersuchung,MinutenUntersuchung,StundenUntersuchung"))},
            {},
            QStringLiteral("Analysen")};
        // Only a stored 0 means Schlüssel; a value that matches no pair gets the text of
        // otherwise, so 1 shows Manuell. A NULL stays empty, because anzeigen() returns before it
        // looks at the pairs.
        Anzeige erfassung = werte({{"0", "Schlüssel"}});
        erfassung.otherwise = QStringLiteral("Manuell");
        Grid arbeitszeit{
            QStringLiteral("grdArbeitszeit"),
            {gefiltert(spalte("MitarbeiterKürzel", "MitarbeiterKürzel", "MitarbeiterKürzel,MitarbeiterNamenszeile")),
             gefiltert(spalte("MitarbeiterNamenszeile", "MitarbeiterNamenszeile",
                              "MitarbeiterNamenszeile,MitarbeiterKürzel")),
             gefiltert(spalte("ArbeitsbereichNummer", "ArbeitsbereichNummer",
                              "ArbeitsbereichNummer,ArbeitsbereichBezeichnung")),
             gefiltert(spalte("ArbeitsbereichBezeichnung", "ArbeitsbereichBezeichnung",
                              "ArbeitsbereichBezeichnung,ArbeitsbereichNummer")),
             spalte("Datum", "Datum", "Datum,UhrzeitVon", regel(Anzeige::Date, true)),
             gefiltert(spalte("UhrzeitVon", "UhrzeitVon", "UhrzeitVon,Datum", regel(Anzeige::Time, true))),
             gefiltert(spalte("UhrzeitBis", "UhrzeitBis", "UhrzeitBis,Datum", regel(Anzeige::Time, true))),
             gefiltert(spalte("Arbeitszeit", "Arbeitszeit", "Arbeitszeit,Datum", muster("##0.00"))),
             spalte("Erfassung", "manuell", "", erfassung),
             gefiltert(spalte("Anmerkung", "Anmerkung", "Anmerkung,MitarbeiterKürzel"))},
            {},
            QStringLiteral("Arbeitszeit")};
        l << arbeitszeit;
        // The general grid that art() names for a kind without a case of its own.
        Grid allgemein{QStringLiteral("grdvorgänge"), recordColumns(), {}, vorgaenge, false, false, true};
        l << allgemein;
        return l;
    }();
    return g;
}

// Searches by the exact name, with case, and returns nullptr for an unknown one. The pointer leads
// into the static list and is not the caller's to delete.
const Grid *grid(const QString &name)
{
    for (const Grid &g : grids())
        if (g.name == name)
            return &g;
    return nullptr;
}

// Maps a kind to its list. A list of two kinds is reached through the first one: art(7) covers 7
// and 8, while 8 itself has no case and lands in the default branch, with the general grid and the
// condition "art = 8". The same goes for 17 and 18.
Art art(int a)
{
    const QString vorgaenge = QStringLiteral("Vorgänge");
    const QString datum1 = QStringLiteral("Datum1");
    // The last argument repeats the kinds of the condition as numbers, so the two have to be
    // changed together. The parentheses in the condition keep its "or" in one piece when further
    // conditions are joined to it with "and". The flags are filled by position, so a new member of
    // Art has to be added at the same place in all three helpers.
    auto beleg = [&](const char *bedingung, const char *grid, const char *titel, const QList<int> &kinds) {
        return Art{vorgaenge,
                   QString::fromUtf8(bedingung),
                   datum1,
                   QString::fromUtf8(grid),
                   QString::fromUtf8(titel),
                   false,
                   true,
                   true,
                   true,
                   true,
                   kinds};
    };
    // Builds the condition and the kind list from a itself, so it also serves the default branch:
    // an unknown kind 99 gives "art = 99".
    auto intern = [&](const char *grid, const char *titel, bool protokoll) {
        return Art{vorgaenge,
                   QStringLiteral("art = %1").arg(a),
                   datum1,
                   QString::fromUtf8(grid),
                   QString::fromUtf8(titel),
                   protokoll,
                   true,
                   false,
                   false,
                   true,
                   {a}};
    };
    // A list that shows a table of its own. The condition must stay spelled "1 = 1", for
    // recordSource() compares it with exactly that text to leave the condition out. No kinds are
    // given, so the last member stays empty.
    auto tabelle = [&](const char *t, const char *spalte, const char *grid, const char *titel, bool aktiv) {
        return Art{QString::fromUtf8(t),
                   QStringLiteral("1 = 1"),
                   QString::fromUtf8(spalte),
                   QString::fromUtf8(grid),
                   QString::fromUtf8(titel),
                   true,
                   true,
                   false,
                   aktiv,
                   false};
    };
    switch (a) {
    case 1:
        return beleg("(art = 1)", "grdAngebote", "Angebote", {1});
    case 2:
        return beleg("(art = 2)", "grdReservierungen", "Reservierungen", {2});
    case 3:
        return beleg("(art = 3)", "grdBestellungen", "Bestellungen", {3});
    case 4:
        return beleg("(art = 4)", "grdLieferscheine", "Lieferscheine", {4});
    // The unary plus keeps the kinds off ArtNummer, whose order of one kind does not serve
    // two: the read steps through the partial index made for the pair in the list's order.
    case 7:
        return beleg("(+art = 7 or +art = 8)", "grdRechnungen", "Rechnungen", {7, 8});
    case 13:
        return beleg("(art = 13)", "grdLieferantenBestellungen", "LieferantenBestellungen", {13});
    case 14:
        return beleg("(art = 14)", "grdEingangsLieferscheine", "Eingangslieferscheine", {14});
    case 17:
        return beleg("(+art = 17 or +art = 18)", "grdEingangsRechnung", "EingangsRechnungen", {17, 18});
    case 20:
        return intern("grdbestand", "Bestände", false);
    case 25:
        return intern("grdbefüllungen", "Befüllungen", true);
    // Shrinkage has a list as its siblings have, so that its window can be reached.
    case 27:
        return intern("grdschwund", "Schwunde", false);
    case 28:
        return intern("grdeigen", "Eigenverbräuche", false);
    case 29:
        return intern("grdrepr", "Repräsentationen", false);
    case 40:
        return intern("grderzeugungen", "Erzeugungen", true);
    case 41:
        return intern("grdWartungen", "Wartungen", true);
    case 42:
        return intern("grdTankungen", "Tankungen", true);
    case 43:
        return tabelle("MesswerteStunde", "Datum", "grdmesswerte", "Messwerte", false);
    case 44:
        return tabelle("Wiegungen", "Datum", "grdWiegungen", "Wiegungen", false);
    case 45:
        return tabelle("Vertraege", "Datum", "grdVertrag", "Vertrag", true);
    case 46:
        return tabelle("Analysen", "DatumProbennahme", "grdAnalysen", "Analysen", true);
    case 47:
        return tabelle("Arbeitszeit", "Datum", "grdArbeitszeit", "Arbeitszeit", false);
    default: {
        // No list of its own: the query runs on the general list, which stays hidden.
        Art o = intern("grdvorgänge", "Vorgänge", true);
        // Only this copy is marked; table, condition and date column stay those of an ordinary
        // voucher kind.
        o.eigeneListe = false;
        return o;
    }
    }
}

// Gives the list's base condition. A kind other than 0 replaces the condition instead of adding to
// it: journal 7 with onlyKind 8 reads "art = ?" with 8 bound, and it is not checked whether that
// kind belongs to the list. Where inVorgaengen() does not hold, onlyKind is ignored.
SqlFilter bedingung(int journalArt, int onlyKind)
{
    const Art a = art(journalArt);
    if (onlyKind != 0 && a.inVorgaengen())
        return SqlFilter(QStringLiteral("art = ?"), {onlyKind});
    return SqlFilter(a.bedingung);
}

// Adds the chosen period on the given date column. A range takes precedence over year, month and
// day, and a period with nothing set leaves the filter as it was.
void periodeAnhaengen(SqlFilter &f, const QString &spalte, const Periode &p)
{
    // Either end may be missing; the range is then open on that side.
    if (p.bereich()) {
        if (!p.von.isEmpty())
            f.dateFrom(spalte, p.von);
        if (!p.bis.isEmpty())
            f.dateTo(spalte, p.bis);
        return;
    }
    const auto zwei = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    // With a year the parts form the beginning of the stored date: 2024 gives "2024", with month 3
    // "202403", with day 5 as well "20240305". The padding is needed, since "20243" would not
    // match March.
    if (p.jahr > 0) {
        QString prefix = QStringLiteral("%1").arg(p.jahr, 4, 10, QChar(u'0'));
        if (p.monat > 0) {
            prefix += zwei(p.monat);
            if (p.tag > 0)
                prefix += zwei(p.tag);
        }
        f.datePrefix(spalte, prefix);
        // A day without a month cannot stand in the prefix, because the month's digits lie
        // between. The year stays the prefix and the day is tested on its own, so 2024 with day 5
        // finds the fifth of every month of that year.
        if (p.monat <= 0 && p.tag > 0)
            f.datePart(spalte, SqlFilter::DatePart::Day, p.tag);
        return;
    }
    // Without a year there is no prefix at all: month 12 finds December of every year, and with
    // day 24 only the 24th of those.
    if (p.monat > 0)
        f.datePart(spalte, SqlFilter::DatePart::Month, p.monat);
    if (p.tag > 0)
        f.datePart(spalte, SqlFilter::DatePart::Day, p.tag);
}

// Returns a range of numbers that lets a list ordered by number read less, or an empty filter when
// that is not possible. It is a help and not a selection: rows of another period or kind may have
// numbers inside the range, so it is only right beside the list's own condition.
SqlFilter nummernbereich(const SqlFilter &periode, const SqlFilter &period, const QList<int> &kinds,
                         const QString &tabelle, const QString &sortierung, const QSqlDatabase &db)
{
    // Only an order that begins with plain nummer gains from the range. "Nummer,Datum1" passes;
    // "Datum1,Nummer" does not, nor does "Nummer DESC", because the whole first term is compared.
    if (periode.sql().isEmpty() ||
        sortierung.section(u',', 0, 0).trimmed().compare(u"nummer", Qt::CaseInsensitive) != 0)
        return {};
    const QString t = Db::quotedName(tabelle);
    // A period of kinds: its rows by the index on kind and date. The smallest and largest number
    // of a kind's rows read from its number index would pass every row of the kind numbered
    // before (or after) the period, more with each year the plant holds; the unary plus keeps
    // the engine from that walk.
    SqlFilter bereich = periode;
    // The column as the min and max below read it; the unary plus is put on only when the
    // condition is rebuilt from kinds and period.
    QString zahl = QStringLiteral("nummer");
    if (!kinds.isEmpty() && !period.isEmpty()) {
        QVariantList werte;
        for (const int a : kinds)
            werte << a;
        // With kinds known the condition starts afresh: for 7 and 8 it is art in these two
        // together with the period. What else the first filter holds is left out here, and the
        // list's own condition has to supply it.
        bereich = SqlFilter();
        bereich.in(QStringLiteral("art"), werte);
        bereich.add(period.sql(), period.binds());
        zahl = QStringLiteral("+nummer");
    }
    const QString w = bereich.sql();
    // The condition stands twice in the range, once for min and once for max, so its values are
    // returned twice, in the same order. If the period has no rows, both are NULL and the
    // comparison lets no row through, as it should.
    const QVariantList binds = bereich.binds();
    // A row without a number lies in no range of numbers: with one in the period the list keeps
    // its plain condition.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A failed query counts like a found row: no range is given and the list is read plainly. The
    // order of the two tests matters, since next() has a meaning only after the query ran. The
    // table and the condition go into one arg() call, so a percent sign in the condition is not
    // taken for a place to fill.
    if (Db::query(q, QStringLiteral("select 1 from %1 where %2 and nummer is null limit 1").arg(t, w), binds) ||
        q.next())
        return {};
    // The period's rows lie between its smallest and its largest number: the list steps through
    // its number index inside that range, in its own order, instead of sorting the period's rows
    // to hand out its first screen. Both are asked for whenever the list is read, so a row saved
    // since is inside.
    return SqlFilter(QStringLiteral("nummer >= (select min(%3) from %1 where %2) and nummer <= (select "
                                    "max(%3) from %1 where %2)")
                         .arg(t, w, zahl),
                     binds + binds);
}

// Entry 1 keeps the active rows and entry 2 the inactive ones; with any other value nothing is
// added and both are listed.
void aktivAnhaengen(SqlFilter &f, int eintrag)
{
    if (eintrag == 1)
        f.add(QStringLiteral("aktiv = ?"), {1});
    else if (eintrag == 2)
        f.add(QStringLiteral("aktiv = ?"), {0});
}

// Works out which columns a list has to read: three that are asked for in every list, the grid's
// fields and the fields of the order. The result has the table's own spelling, and a name the
// table lacks is dropped without an error.
QStringList listColumns(const Grid &grid, const QString &sortierung, const QStringList &tabellenspalten)
{
    QStringList namen{QStringLiteral("lnummer"), QStringLiteral("nummer"), QStringLiteral("Art")};
    for (const Column &c : grid.spalten)
        namen << c.feld;
    // "Datum desc" is cut to "Datum". A term that is an expression matches no column below and so
    // adds nothing.
    for (const QString &t : sortierung.split(u',', Qt::SkipEmptyParts))
        namen << t.trimmed().section(u' ', 0, 0);
    QStringList out;
    for (const QString &n : std::as_const(namen)) {
        const auto it = std::find_if(tabellenspalten.cbegin(), tabellenspalten.cend(),
                                     [&](const QString &s) { return Db::compareText(s, n) == 0; });
        // The duplicate test looks at the table's spelling, so nummer from the fixed names and
        // Nummer from the grid become one column.
        if (it != tabellenspalten.cend() && !out.contains(*it))
            out << *it;
    }
    return out;
}

// Gives the SQL text alone; the values for its placeholders stay in the filter.
QString abfrage(const QString &tabelle, const SqlFilter &filter, const QString &sortierung, const QStringList &spalten)
{
    return recordSource(tabelle, filter, sortierung, spalten).sql();
}

// Puts table, condition, order and columns together. Names are quoted here, but an order that is
// not a plain list of names goes in as it is written; sortierungPruefen() is the function that
// refuses such an order.
RecordSource recordSource(const QString &tabelle, const SqlFilter &filter, const QString &sortierung,
                                         const QStringList &spalten)
{
    // One term of an order: a name and perhaps a direction. \p{L} admits umlauts, so Kundenkürzel
    // is a name; "abs(Nummer)" is not.
    static const QRegularExpression teil(QStringLiteral(R"(^\s*([\p{L}_][\p{L}\p{N}_]*)(?:\s+(ASC|DESC))?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
    RecordSource out;
    QStringList felder;
    for (const QString &s : spalten)
        felder << Db::quotedName(s);
    // Without any columns the member keeps the default that RecordSource gives it.
    if (!felder.isEmpty())
        out.columns = felder.join(u',');
    out.from = Db::quotedName(tabelle);
    // A list of every row reads without a condition: the engine counts such a table from its
    // smallest index without looking at a row.
    if (!(filter.sql() == u"1 = 1" && filter.binds().isEmpty())) {
        out.filter = filter.sql();
        out.binds = filter.binds();
    }
    if (!sortierung.isEmpty())
        for (const QString &t : sortierung.split(u',')) {
            const auto m = teil.match(t);
            if (!m.hasMatch()) {
                // An order of more than column names is taken as it is written: the list is then
                // read from the top.
                out.order = {RecordSource::OrderTerm::byExpression(sortierung)};
                // The assignment above replaces the terms gathered so far, and the loop has to end
                // here or later terms would be added behind it. "Nummer,abs(Menge)" thus becomes a
                // single expression holding the whole text, not Nummer and an expression.
                break;
            }
            // A term without a direction captures an empty text and is ascending.
            out.order.append({m.captured(1), m.captured(2).compare(u"DESC", Qt::CaseInsensitive) == 0, {}});
        }
    return out;
}

namespace {

// The stored value as the text the display rules cut up.
QString asText(const QVariant &v)
{
    // Currency is a registered type of its own, so it is recognised by its meta type and not by
    // the switchable type numbers.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return Format::shortText(v.value<Currency>());
    // A whole number stored as a double becomes plain digits, so 20240305.0 gives "20240305" and
    // the date rules can cut it by position. Below 1e15 a double holds whole numbers exactly;
    // larger or broken values take the general conversion.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
    }
    return v.toString();
}

// True for a stored zero, not for a database NULL, which anzeigen() has dealt with before it calls
// this. A text counts only when it is exactly "0"; "00" or "0.00" does not.
bool istNull(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>() == Currency();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong() == 0;
    case QMetaType::Double:
        return v.toDouble() == 0;
    default:
        return v.toString() == QLatin1String("0");
    }
}

// VB's Mid$: characters from position `von` (counting from 1), at most `n`.
QString mitte(const QString &t, int von, int n)
{
    // A position past the end gives an empty text, so a value that is too short leaves gaps
    // between the separators and causes no error.
    return t.mid(von - 1, n);
}

} // namespace

// The text of a cell. An empty string means an empty cell, while nullopt means that the rule
// yields no text of its own; callers have to keep the two apart.
std::optional<QString> anzeigen(const Anzeige &a, const QVariant &wert)
{
    if (a.kind == Anzeige::AsStored)
        return std::nullopt;
    // These tests stand before the conversion to text, so the rules below deal only with a real
    // value.
    if (a.kind == Anzeige::Picture || wert.isNull())
        return QString();
    if (a.emptyOnNull && istNull(wert))
        return QString();
    const QString t = asText(wert);
    switch (a.kind) {
    case Anzeige::Date:
        // The stored text is year, month, day without separators: "20240305" gives "05.03.2024",
        // and the short form below gives "05.03.24".
        return mitte(t, 7, 2) + u'.' + mitte(t, 5, 2) + u'.' + mitte(t, 1, 4);
    case Anzeige::ShortDate:
        return mitte(t, 7, 2) + u'.' + mitte(t, 5, 2) + u'.' + mitte(t, 3, 2);
    case Anzeige::Time:
        // "0730" gives "07:30". The hour needs its leading zero, since the digits are taken by
        // position.
        return mitte(t, 1, 2) + u':' + mitte(t, 3, 2);
    case Anzeige::SampleTime:
        return mitte(t, 1, 2) + u':' + mitte(t, 3, 2) + u':' + t.right(2);
    case Anzeige::Month: {
        // A month that is none shows nothing.
        bool ok = false;
        // The month is digits five and six, so "20240305" gives 3. The range test also guards the
        // index into Monatsnamen, which is used from 1 to 12.
        const int monat = mitte(t, 5, 2).toInt(&ok);
        if (!ok || monat < 1 || monat > 12)
            return QString();
        return g().Monatsnamen[monat] + u'.' + mitte(t, 1, 4);
    }
    case Anzeige::Pattern: {
        // Currency goes to the formatter as it is, without a detour through double.
        if (wert.metaType() == QMetaType::fromType<Currency>())
            return Format::muster(wert.value<Currency>(), a.pattern);
        bool ok = false;
        // Text is trimmed and read with a decimal point: "12.5" is formatted, while "12,5" or a
        // word is no number and gives nullopt.
        const double d =
            wert.typeId() == QMetaType::QString ? wert.toString().trimmed().toDouble(&ok) : wert.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return Format::muster(d, a.pattern);
    }
    case Anzeige::Values:
        // Compared as text, so a flag stored as the integer 1 fits the pair "1". The first fitting
        // pair wins.
        for (const auto &[w, text] : a.values)
            if (t == w)
                return text;
        return a.otherwise;
    default:
        return std::nullopt;
    }
}

// Tells filterAnhaengen() how a column's values become text. The order of the tests decides: a
// type containing INT is a number even if it also contains CHAR. VARCHAR(20) is text, and a type
// that fits nothing, an empty one included, counts as a number.
Wertart wertart(const QString &deklariert)
{
    // The engine's rules for a column's affinity, in their order.
    if (deklariert.contains(QLatin1String("INT"), Qt::CaseInsensitive))
        return Wertart::Zahl;
    if (deklariert.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0)
        return Wertart::Waehrung;
    for (const char *t : {"CHAR", "CLOB", "TEXT"})
        if (deklariert.contains(QLatin1String(t), Qt::CaseInsensitive))
            return Wertart::Text;
    return Wertart::Zahl;
}

// Adds at most one condition for a filter cell. The typed text is passed as a bound value; only
// the quoted column name is written into the SQL.
void filterAnhaengen(SqlFilter &filter, const Column &spalte, const QString &text, Wertart art)
{
    const QString name = Db::quotedName(spalte.filterColumn.isEmpty() ? spalte.feld : spalte.filterColumn);
    switch (spalte.filter) {
    case Filter::NoFilter:
        return;
    case Filter::Flag:
        // The cell as typed: the words the grid shows for the flag add nothing.
        if (text == QLatin1String("0") || text == QLatin1String("1"))
            filter.add(name + QStringLiteral(" = ?"), {text.toInt()});
        return;
    case Filter::Pattern: {
        // Only blanks are trimmed; a tab or an inner blank is part of the text.
        qsizetype anfang = 0, ende = text.size();
        while (anfang < ende && text[anfang] == u' ')
            ++anfang;
        while (ende > anfang && text[ende - 1] == u' ')
            --ende;
        if (anfang == ende)
            return;
        // The appended star makes the input a search from the start of the text: "Mei" becomes
        // "Mei*". The pattern has to escape with the backslash, because the condition below names
        // it as the escape character.
        const QString muster = Db::jetLikePattern(text.mid(anfang, ende - anfang) + u'*');
        // jettext gives a text or a blob back as it is: a text column needs no call per row.
        const QString wert = art == Wertart::Text       ? name
                             : art == Wertart::Waehrung ? QStringLiteral("jettext(%1, 'CURRENCY')").arg(name)
                                                        : QStringLiteral("jettext(%1)").arg(name);
        filter.add(wert + QStringLiteral(" LIKE ? ESCAPE '\\'"), {muster});
        return;
    }
    }
}

// Checks an order against the table's columns and returns it tidied. An empty order, an unknown
// name or a term that is more than a name and a direction gives nullopt for the whole; even a
// trailing comma does, as it leaves an empty term. "nummer desc , Datum1" becomes "nummer
// DESC,Datum1".
std::optional<QString> sortierungPruefen(const QString &sortierung, const QStringList &spalten)
{
    // Unlike the pattern in recordSource(), the second group includes the blanks before the
    // direction, so it can be appended to the name directly.
    static const QRegularExpression teil(QStringLiteral(R"(^\s*([\p{L}_][\p{L}\p{N}_]*)(\s+(?:ASC|DESC))?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
    if (sortierung.trimmed().isEmpty())
        return std::nullopt;
    QStringList out;
    for (const QString &t : sortierung.split(u',')) {
        const auto m = teil.match(t);
        if (!m.hasMatch())
            return std::nullopt;
        const QString name = m.captured(1);
        const auto it = std::find_if(spalten.cbegin(), spalten.cend(),
                                     [&](const QString &s) { return Db::compareText(s, name) == 0; });
        if (it == spalten.cend())
            return std::nullopt;
        // The name as written where the engine finds it so (it folds only ASCII letters).
        const auto ascii = [](QString t) {
            for (QChar &c : t)
                if (c.unicode() < 128)
                    c = c.toLower();
            return t;
        };
        // Names that differ only in ASCII case stay as typed: kundenkürzel for Kundenkürzel. If
        // Db::compareText accepts KUNDENKÜRZEL as equal, the table's spelling is taken, because Ü
        // and ü stay different after this folding.
        out << (ascii(name) == ascii(*it) ? name : *it) + m.captured(2).toUpper();
    }
    return out.join(u',');
}

// The word for an action number, or an empty string for an unknown one. editorTitel() uses the
// same four numbers, so both have to change together.
QString aktionswort(int aktion)
{
    switch (aktion) {
    case 4:
        return QStringLiteral("neu");
    case 3:
        return QStringLiteral("ändern");
    case 6:
        return QStringLiteral("stornieren");
    case 5:
        return QStringLiteral("kopieren");
    default:
        return {};
    }
}

// Gives the caption of an editor window, either as a key or as a fixed text, and whether the
// action is logged. An unknown action or kind gives nullopt. Kind 25 with action 4 yields the key
// "befüllung" and true; kind 1 with action 4 yields "Angebote" and false.
std::optional<EditorTitel> editorTitel(int art, int aktion)
{
    // Turns the action number into the index of the arrays below: 4 to 0, 3 to 1, 6 to 2 and 5 to
    // 3. After the test that follows, a lies between 0 and 3, so the array accesses need no check
    // of their own.
    const int a = aktion == 4 ? 0 : aktion == 3 ? 1 : aktion == 6 ? 2 : aktion == 5 ? 3 : -1;
    if (a < 0)
        return std::nullopt;
    struct Zeile
    {
        std::array<const char *, 4> schluessel; // new, change, cancel, copy
        std::array<bool, 4> protokoll;
    };
    const auto equal = [](const char *k) { return std::array<const char *, 4>{k, k, k, k}; };
    // ohneNeu logs every action except the creation of a new document.
    const std::array<bool, 4> ohneNeu{false, true, true, true}, alle{true, true, true, true},
        keine{false, false, false, false};
    std::optional<Zeile> z;
    switch (art) {
    case 1:
        z = Zeile{equal("Angebote"), ohneNeu};
        break;
    case 2:
        z = Zeile{equal("Reservierungen"), ohneNeu};
        break;
    case 3:
        z = Zeile{equal("Bestellungen"), ohneNeu};
        break;
    case 4:
        z = Zeile{equal("Lieferscheine"), ohneNeu};
        break;
    case 6: {
        // Daily takings have fixed captions, never logged.
        static const char *const fest[] = {"Neue Tageslosung", "Tageslosung ändern", "Tageslosung stornieren",
                                           "Tageslosung kopieren"};
        return EditorTitel{{}, QString::fromUtf8(fest[a]), false};
    }
    case 7:
        // A new invoice has the singular key, while the other three actions use the plural.
        z = Zeile{{"Rechnung", "Rechnungen", "Rechnungen", "Rechnungen"}, ohneNeu};
        break;
    case 8:
    case 17:
    case 18:
        // Copying an invoice of these kinds is captioned with the kind's own payment type.
        if (a == 3)
            return EditorTitel{{},
                               art == 8    ? QStringLiteral("Barrechnung kopieren")
                               : art == 17 ? QStringLiteral("Ziel-Eingangsrechnung kopieren")
                                           : QStringLiteral("Bar-Eingangsrechnung kopieren"),
                               false};
        // The fourth key is empty because copying has already returned above and does not get
        // here.
        z = art == 8 ? Zeile{{"Rechnung", "Rechnungen", "Rechnungen", ""}, ohneNeu}
                     : Zeile{{"EingangsRechnung", "EingangsRechnungen", "EingangsRechnungen", ""}, ohneNeu};
        break;
    case 13:
        z = Zeile{equal("Lieferantenbestellungen"), ohneNeu};
        break;
    case 14:
        z = Zeile{equal("Eingangslieferscheine"), ohneNeu};
        break;
    case 20:
        // Stock-taking logs only cancelling and copying, unlike the internal vouchers further
        // down, which log all four actions or none.
        z = Zeile{equal("bestand"), {false, false, true, true}};
        break;
    case 25:
        z = Zeile{equal("befüllung"), alle};
        break;
    case 27:
        z = Zeile{equal("schwund"), keine};
        break;
    case 28:
        z = Zeile{equal("eigen"), keine};
        break;
    case 29:
        z = Zeile{equal("repr"), keine};
        break;
    case 40:
        z = Zeile{equal("erzeugung"), alle};
        break;
    case 41:
        // Copying has the plural key here, unlike the other three actions.
        z = Zeile{{"Wartung", "Wartung", "Wartung", "Wartungen"}, alle};
        break;
    case 42:
        z = Zeile{equal("Tanken"), alle};
        break;
    case 43:
        z = Zeile{equal("Messwerte"), alle};
        break;
    case 44:
        z = Zeile{{"wiegungen", "Wiegungen", "Wiegungen", "Wiegungen"}, alle};
        break;
    case 45:
        z = Zeile{equal("Vertrag"), alle};
        break;
    case 46:
        z = Zeile{equal("Analysen"), alle};
        break;
    case 47:
        z = Zeile{equal("Arbeitszeit"), alle};
        break;
    default:
        return std::nullopt;
    }
    // Each case that gets here has set z, since the others return on their own; a new case has to
    // do one or the other.
    return EditorTitel{QString::fromUtf8(z->schluessel[a]), {}, z->protokoll[a]};
}

} // namespace Journalliste
