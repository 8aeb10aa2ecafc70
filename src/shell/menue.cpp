/*
 * Builds the menu bar, pop-up menus and tool bars as one fixed table of bands and works out which
 * tools a user's rights leave in use. The table is built once and shared, and the list of tool bar
 * names is read from it. MnuVerwaltung starts from a state with no tool switched off and lets the
 * rights tables take tools and bars away, by single codes first and by lists of codes after that.
 * Layout, rights tables and icon list meet only through the spelling of the names, so a renamed
 * tool must be renamed in all of them.
 */
#include "menue.h"

#include <QHash>

namespace Menue {

namespace {

// Tool names contain umlauts, so the literals are read as UTF-8. The name ends up in keys that are
// compared with the rights tables character by character; a different decoding here would leave a
// tool such as mnueingabebefüllung without its match. An empty popup means that the tool opens no
// band.
Werkzeug w(const char *name, const char *caption, const char *tooltip = "", const char *popup = "")
{
    return Werkzeug{QString::fromUtf8(name), QString::fromUtf8(caption), QString::fromUtf8(tooltip),
                    QString::fromUtf8(popup)};
}

// One separator value that the bands copy where they need it. All separators share the name "-",
// so a key made by schluessel cannot tell two of them in one band apart.
const Werkzeug Trenner{QStringLiteral("-"), {}, {}, {}};

// The order of the appends is the order the callers see. A popup text has to equal the name of
// another band in this list exactly, since that name is the only link between a tool and the menu
// it opens.
QList<Band> buildLayout()
{
    QList<Band> l;
    // The links can be followed from here: mnusystem names the band "Menü_System", and in that
    // band mnusystemsprache names "Menü_System_Sprache", which holds the five languages and opens
    // nothing further.
    l << Band{Menueleiste,
              QStringLiteral("Menü"),
              false,
              {w("mnueingabe", "Eingabe", "", "Menü_Eingabe"), w("mnuauswertung", "Auswertung", "", "Menü_Auswertung"),
               w("mnusystem", "System", "", "Menü_System"), w("mnufenster", "Fenster", "", "Menü_Fenster"),
               w("mnuhilfe", "Hilfe", "", "Menü_Hilfe")}};
    // The names mix several spellings (mnu, Mnu, Menue_, Menü_) and one even contains a space.
    // They are plain keys, compared with their case, so evening out the spelling here alone would
    // cut a tool off from its row in the rights tables.
    l << Band{QStringLiteral("Menü_Eingabe"),
              QStringLiteral("Eingabe"),
              false,
              {w("mnueingabebetrieb", "Betrieb"),
               w("mnueingabestammdaten", "Stammdaten"),
               Trenner,
               w("mnueingabekunden", "Kunden"),
               w("mnueingabeartikel", "Artikel"),
               w("Eingabe_Rechnungen", "Rechnungen"),
               w("Eingabe_Eingangsrechnungen", "Eingangsrechnungen"),
               Trenner,
               w("mnueingabevorgänge", "Vorgänge bearbeiten"),
               w("mnueingabearbeitszeit", "neue Arbeitszeit"),
               w("Menue_Eingabe_Bestand", "neuer Bestand"),
               w("mnueingabebefüllung", "neue Befüllung"),
               w("Menü_Eingabe_BefuellungImportieren", "Befüllungen importieren"),
               w("mnueingabeerzeugung", "neue Erzeugung"),
               w("Menue_Eingabe_Messwerte", "neue Messwerte"),
               w("MnuEingabeTankung", "neue Tankung"),
               w("MnuEingabeWartung", "neue Wartung"),
               w("MnuEingabeWiegung", "neue Wiegung"),
               Trenner,
               w("Menü_Eingabe_Rechnungen bearbeiten", "Rechnungen bearbeiten"),
               Trenner,
               w("mnueingabeformulare", "Formulare"),
               w("mnueingabeeinstellungen", "Einstellungen"),
               Trenner,
               w("mnueingabeende", "Ende")}};
    l << Band{QStringLiteral("Menü_Auswertung"),
              QStringLiteral("Auswertung"),
              false,
              {w("Menü_Auswertung_Artikel", "Artikel"), w("Menü_Auswertung_Kunden", "Kunden"),
               w("Menü_Auswertung_Preisliste", "Preisliste"), w("Menü_Auswertung_Betriebstagebuch", "Betriebstagebuch"),
               w("Menü_Auswertung_Lagerbestand", "Lagerbestand"), w("Menü_Auswertung_Lagerbewegung", "Lagerbewegung"),
               w("Menu_Auswertung_Arbeitszeit", "Arbeitszeit"), w("Menü_Auswertung_Befuellungen", "Befüllungen"),
               w("Menü_Auswertung_Tankungen", "Tankungen"), w("Menü_Auswertung_Wiegungen", "Wiegungen"),
               w("Menü_Auswertung_Rechnungen", "Rechnungen"), w("Menü_Auswertung_Umsaetze", "Umsätze"),
               w("Menü_Auswertung_Vertraege", "Verträge"), w("Menü_Auswertung_Stammdaten", "Stammdaten"), Trenner,
               w("Menü_Auswertung_Grafik", "Grafik")}};
    l << Band{QStringLiteral("Menü_System"),
              QStringLiteral("System"),
              false,
              {w("mnusystemsprache", "Sprache", "", "Menü_System_Sprache"), w("Menü_System_Protokoll", "Protokoll"),
               w("Menü_System_Löschen", "Einstellungen löschen"),
               w("Menue_SystemImportWaage", "Importieren - Ferovia Achslastwaage")}};
    l << Band{QStringLiteral("Menü_System_Sprache"),
              QStringLiteral("Sprache"),
              false,
              {w("mnusystemsprache1", "Deutsch"), w("mnusystemsprache2", "English"), w("mnusystemsprache3", "Français"),
               w("mnusystemsprache4", "Italiano"), w("mnusystemsprache5", "Magyar")}};
    l << Band{QStringLiteral("Menü_Fenster"),
              QStringLiteral("Fenster"),
              false,
              {w("mnufensterüberlagernd", "Überlagernd"), w("mnufensteruntereinander", "Untereinander"),
               w("mnufensternebeneinander", "Nebeneinander"), w("mnufenstersymboleanordnen", "Symbole anordnen"),
               w("mnufenstertextausschneiden", "Text ausschneiden Strg+X"),
               w("mnufenstertextkopieren", "Text kopieren Strg+C"),
               w("mnufenstertexteinfügen", "Text einfügen Strg+V")}};
    l << Band{QStringLiteral("Menü_Hilfe"),
              QStringLiteral("Hilfe"),
              false,
              {w("mnuhilfehilfe", "Hilfe"), w("mnuhilfeemail", "E-mail an die Kelvaro-Hotline"),
               w("mnuhilfeinternet", "Kelvaro im Internet"), w("mnuhilfeinfo", "Info")}};
    // From this band on the flag is true, and it is the only thing symbolleisten() goes by. A new
    // bar added here appears in that list at its place, but MnuVerwaltung must also put its name
    // into sichtbareLeisten for it to count as shown.
    l << Band{QStringLiteral("Symbolleiste_Eingabe_Allgemein"),
              QStringLiteral("Symbolleiste Eingabe Allgemein"),
              true,
              {w("symeingabevorgänge", "Vorgänge bearbeiten", "Vorgänge bearbeiten"),
               w("symeingabebetrieb", "Betriebsdaten eingeben", "Betriebsdaten eingeben"),
               w("symeingabestammdaten", "Stammdaten bearbeiten", "Stammdaten bearbeiten"), Trenner,
               w("symeingabekunden", "Kunden eingeben", "Kunden eingeben"),
               w("symeingabeartikel", "Artikel eingeben", "Artikel eingeben"),
               w("Symbolleiste_Eingabe_Rechnungen", "neue Rechnung eingeben", "neue Rechnung eingeben"),
               w("Symbolleiste_Eingabe_Eingangsrechnungen", "neue Eingangsrechnung eingeben",
                 "neue Eingangsrechnung eingeben")}};
    // The tool mnueingabestammdaten stands both here and in the band "Menü_Eingabe". That is why a
    // tool is switched off by band and name together: the name alone would hit both places at
    // once.
    l << Band{
        QStringLiteral("Symbolleiste_Eingabe_Biogas"),
        QStringLiteral("Symbolleiste Eingabe Biogas"),
        true,
        {w("symeingabearbeitszeit", "neue Arbeitszeit"),
         w("symeingabebefüllung", "neue Befüllung eintragen", "neue Befüllung eintragen"),
         w("Symbolleiste_Eingabe_Biogas_BefuellungImportieren", "Befüllungen importieren", "Befüllungen importieren"),
         w("Symbolleiste_Eingabe_Bestand", "neue Bestände eintragen", "neue Bestände eintragen"),
         w("symeingabeerzeugung", "neue Erzeugung eintragen", "neue Erzeugung eintragen"),
         w("mnueingabestammdaten", "Stammdaten bearbeiten", "Stammdaten bearbeiten"),
         w("Symbolleiste_Eingabe_Tanken", "neue Tankung eintragen", "neue Tankung eintragen"),
         w("Symbolleiste_Eingabe_Wartung", "neue Wartung eintragen", "neue Wartung eintragen"),
         w("Symbolleiste_Eingabe_Wiegung", "neue Wiegung eintragen", "neue Wiegung eintragen")}};
    l << Band{QStringLiteral("Symbolleiste_Auswertung_Allgemein"),
              QStringLiteral("Symbolleiste Auswertung Allgemein"),
              true,
              {w("Symbol_Auswertung_Artikel", "Artikel", "Auswertung Artikel"),
               w("Symbol_Auswertung_Kunden", "Kunden", "Auswertung Kunden"),
               w("Symbol_Auswertung_Preisliste", "Preisliste", "Auswertung Preisliste"),
               w("Symbol_Auswertung_Betriebstagebuch", "Betriebstagebuch", "Auswertung Betriebstagebuch"),
               w("Symbol_Auswertung_Lagerbestand", "Lagerbestand", "Auswertung Lagerbestand"),
               w("Symbol_Auswertung_Lagerbewegung", "Lagerbewegung", "Auswertung Lagerbewegung"),
               w("Symbol_Auswertung_Arbeitszeit", "Arbeitszeit"),
               w("Symbol_Auswertung_Befuellungen", "Befüllungen", "Auswertung Befüllungen"),
               w("Symbol_Auswertung_Tankungen", "Tankungen", "Auswertung Tankungen"),
               w("Symbol_Auswertung_Wiegungen", "Wiegungen", "Auswertung Wiegungen"),
               w("Symbol_Auswertung_Rechnungen", "Rechnungen", "Auswertung Rechnungen"),
               w("Symbol_Auswertung_Umsaetze", "Umsätze", "Auswertung Umsätze"),
               w("Symbol_Auswertung_Vertraege", "Verträge"),
               w("Symbol_Auswertung_Stammdaten", "Stammdaten", "Auswertung Stammdaten")}};
    // This bar holds a single tool. Code 40 governs both the tool and the bar in ListRights, so
    // without that right the bar goes as well and does not stay behind with nothing usable in it.
    l << Band{QStringLiteral("Symbolleiste_Auswertung_Biogas"),
              QStringLiteral("Symbolleiste Auswertung Biogas"),
              true,
              {w("symauswertunggrafik", "Grafik", "Grafikauswertung")}};
    l << Band{QStringLiteral("Symbolleiste_Fenster"),
              QStringLiteral("Symbolleiste Fenster"),
              true,
              {w("symfensterüberlagernd", "Überlagernd", "Fenster Überlagernd"),
               w("symfensteruntereinander", "Untereinander", "Fenster Untereinander"),
               w("symfensternebeneinander", "Nebeneinander", "Fenster Nebeneinander"),
               w("symfenstersymboleanordnen", "Symbole anordnen", "Symbole anordnen"),
               w("symfenstertextausschneiden", "Ausschneiden", "Text ausschneiden Strg+X"),
               w("symfenstertextkopieren", "Kopieren", "Text kopieren Strg+C"),
               w("symfenstertexteinfügen", "Einfügen", "Text einfügen Strg+V")}};
    l << Band{QStringLiteral("Symbolleiste_Hilfe"),
              QStringLiteral("Symbolleiste Hilfe"),
              true,
              {w("symhilfehilfe", "Hilfe", "Hilfe"), w("symhilfeemail", "E-mail", "E-mail an die Kelvaro-Hotline"),
               w("symhilfeinternet", "Internet", "Kelvaro im Internet"), w("symhilfeinfo", "Info", "Info")}};
    l << Band{QStringLiteral("Symbolleiste_Ende"),
              QStringLiteral("Symbolleiste Ende"),
              true,
              {w("symeingabeende", "Ende", "Programm beenden")}};
    return l;
}

// These names must stay above TabelleA and ListRights, which copy them while the program's static
// data is set up. Within one source file that happens from top to bottom, so a table placed above
// them would copy strings that do not exist yet.
const QString EntryMenu = QStringLiteral("Menü_Eingabe");
const QString EvaluationMenu = QStringLiteral("Menü_Auswertung");
const QString EntryToolBar = QStringLiteral("Symbolleiste_Eingabe_Allgemein");
const QString EntryBiogasToolBar = QStringLiteral("Symbolleiste_Eingabe_Biogas");
const QString EvaluationToolBar = QStringLiteral("Symbolleiste_Auswertung_Allgemein");
const QString EvaluationBiogasToolBar = QStringLiteral("Symbolleiste_Auswertung_Biogas");

// The bands of the single-code items by their band code.
QString bandOfCode(const QString &code)
{
    if (code == u"2")
        return EvaluationMenu;
    if (code == u"3")
        return EntryMenu;
    if (code == u"10")
        return EvaluationToolBar;
    if (code == u"11")
        return EvaluationBiogasToolBar;
    if (code == u"16")
        return EntryToolBar;
    if (code == u"17")
        return EntryBiogasToolBar;
    // The blank code "" of an unused pair ends here as well. The empty result tells
    // MenuepunktRechtSetzen to skip that pair.
    return QString();
}

// Items only an administrator may use.
const QList<std::pair<QString, QString>> TabelleA = {
    {EntryToolBar, QStringLiteral("symeingabebetrieb")},
    {EntryMenu, QStringLiteral("mnueingabebetrieb")},
    {EntryMenu, QStringLiteral("mnueingabeeinstellungen")},
    {QStringLiteral("Menü_System"), QStringLiteral("mnusystemsprache")},
    {QStringLiteral("Menü_System"), QStringLiteral("Menü_System_Löschen")},
    {QStringLiteral("Menü_System"), QStringLiteral("Menue_SystemImportWaage")},
};

// Items governed by one right code: two entry pairs, then two evaluation pairs (band code, tool).
struct SingleRight
{
    // A code may stand in more than one row. Code 9 has two, because it governs two entry tools in
    // the menu and two in the biogas bar, while one row has room for only two entry pairs.
    int code;
    // The position decides which digits switch the tool off: indexes 0 and 1 are judged as entry,
    // 2 and 3 as evaluation. Unused places must therefore be filled with blank pairs and not
    // closed up.
    std::pair<const char *, const char *> paare[4];
};
// Code 27 shows why the blanks matter: its two tools are evaluations, so they stand at indexes 2
// and 3 behind two blank pairs. Moved to the front they would be judged by the entry digits, and a
// user with digit 3 would lose them although 3 grants evaluation.
const SingleRight SingleRights[] = {
    {23,
     {{"3", "mnueingabeartikel"},
      {"16", "symeingabeartikel"},
      {"2", "Menü_Auswertung_Artikel"},
      {"10", "Symbol_Auswertung_Artikel"}}},
    {24,
     {{"3", "mnueingabekunden"},
      {"16", "symeingabekunden"},
      {"2", "Menü_Auswertung_Kunden"},
      {"10", "Symbol_Auswertung_Kunden"}}},
    {4, {{"3", "Eingabe_Rechnungen"}, {"16", "Symbolleiste_Eingabe_Rechnungen"}, {"", ""}, {"", ""}}},
    {7, {{"3", "Eingabe_Eingangsrechnungen"}, {"16", "Symbolleiste_Eingabe_Eingangsrechnungen"}, {"", ""}, {"", ""}}},
    {9,
     {{"3", "mnueingabebefüllung"},
      {"17", "symeingabebefüllung"},
      {"2", "Menü_Auswertung_Befuellungen"},
      {"10", "Symbol_Auswertung_Befuellungen"}}},
    {9,
     {{"3", "Menü_Eingabe_BefuellungImportieren"},
      {"17", "Symbolleiste_Eingabe_Biogas_BefuellungImportieren"},
      {"", ""},
      {"", ""}}},
    {10, {{"3", "Menue_Eingabe_Bestand"}, {"17", "Symbolleiste_Eingabe_Bestand"}, {"", ""}, {"", ""}}},
    {27, {{"", ""}, {"", ""}, {"2", "Menü_Auswertung_Lagerbestand"}, {"10", "Symbol_Auswertung_Lagerbestand"}}},
    {28, {{"", ""}, {"", ""}, {"2", "Menü_Auswertung_Lagerbewegung"}, {"10", "Symbol_Auswertung_Lagerbewegung"}}},
    {26, {{"", ""}, {"", ""}, {"2", "Menü_Auswertung_Betriebstagebuch"}, {"10", "Symbol_Auswertung_Betriebstagebuch"}}},
    {13, {{"3", "mnueingabeerzeugung"}, {"17", "symeingabeerzeugung"}, {"", ""}, {"", ""}}},
    {15, {{"3", "Menue_Eingabe_Messwerte"}, {"", ""}, {"", ""}, {"", ""}}},
    {17,
     {{"3", "MnuEingabeTankung"},
      {"17", "Symbolleiste_Eingabe_Tanken"},
      {"2", "Menü_Auswertung_Tankungen"},
      {"10", "Symbol_Auswertung_Tankungen"}}},
    {21, {{"3", "MnuEingabeWartung"}, {"17", "Symbolleiste_Eingabe_Wartung"}, {"", ""}, {"", ""}}},
    {22,
     {{"3", "MnuEingabeWiegung"},
      {"17", "Symbolleiste_Eingabe_Wiegung"},
      {"2", "Menü_Auswertung_Wiegungen"},
      {"10", "Symbol_Auswertung_Wiegungen"}}},
};

// Codes 31 to 60, written as two digits each with nothing between them. An added code needs its
// leading zero, or every code behind it would be cut at the wrong place.
const char *const MasterDataCodes = "313233343536373839404142434445464748495051525354555657585960";
// Codes 1 to 22 in the same notation, so the first one is "01".
const char *const RecordCodes = "01020304050607080910111213141516171819202122";

// Items governed by a list of codes.
struct ListRight
{
    // Chooses both the digits that grant the right and what happens without it: 1 and 2 hide the
    // whole bar, 3 and 4 switch off one tool, 5 switches off the tool and sets
    // sperreVorgaengeFensterStart too.
    int art;
    const char *codes;
    QString band;
    // Stays empty for kinds 1 and 2, which act on the band alone and never look at the tool.
    const char *werkzeug;
};
// One granting code is enough for a row. With "0407" the evaluation of invoices stays in use when
// either code 4 or code 7 has a digit that grants evaluation, and goes only when neither has. Menu
// and tool bar need a row each, since their keys differ.
const ListRight ListRights[] = {
    {1, "09101315172122", EntryBiogasToolBar, ""},
    {4, "0407", EvaluationMenu, "Menü_Auswertung_Rechnungen"},
    {4, "0407", EvaluationToolBar, "Symbol_Auswertung_Rechnungen"},
    {4, "25", EvaluationMenu, "Menü_Auswertung_Preisliste"},
    {4, "25", EvaluationToolBar, "Symbol_Auswertung_Preisliste"},
    {4, "29", EvaluationMenu, "Menü_Auswertung_Umsaetze"},
    {4, "29", EvaluationToolBar, "Symbol_Auswertung_Umsaetze"},
    {4, "20", EvaluationMenu, "Menü_Auswertung_Vertraege"},
    {4, "20", EvaluationToolBar, "Symbol_Auswertung_Vertraege"},
    {4, "40", EvaluationMenu, "Menü_Auswertung_Grafik"},
    {4, "40", EvaluationBiogasToolBar, "symauswertunggrafik"},
    {3, MasterDataCodes, EntryToolBar, "symeingabestammdaten"},
    // The other two doors to the same window go by the same codes.
    {3, MasterDataCodes, EntryMenu, "mnueingabestammdaten"},
    {3, MasterDataCodes, EntryBiogasToolBar, "mnueingabestammdaten"},
    {4, MasterDataCodes, EvaluationMenu, "Menü_Auswertung_Stammdaten"},
    {4, MasterDataCodes, EvaluationToolBar, "Symbol_Auswertung_Stammdaten"},
    {3, RecordCodes, EntryMenu, "mnueingabevorgänge"},
    {5, RecordCodes, EntryToolBar, "symeingabevorgänge"},
    {2, "2023242526272809172204293132333435363738394041424344454647484950515253545556575859600407", EvaluationToolBar,
     ""},
    {2, "40", EvaluationBiogasToolBar, ""},
};

// Codes 1 to 24 and 31 to 60. One entry right among them keeps the general entry bar;
// MnuVerwaltung tests this list only for users who are not administrators.
const char *const EntryToolBarCodes =
    "01020304050607080910111213141516171819202122232431313233343536373839404142434445464748495051525354555657585960";
// One evaluation right among these keeps the entry "Auswertung" in the menu bar.
const char *const EvaluationMenuCodes =
    "20232425294004091017223132333435363738394041424344454647484950515253545556575859600407";

// Acts only when the right is missing and only ever takes away. Rows can therefore run in any
// order without one undoing another, provided that the visible bars have been filled in
// beforehand.
void MenueRechteSetzen(Stand &s, int art, const QString &codes, const Rights &rechte, const QString &band,
                       const QString &werkzeug)
{
    if (rightGranted(art, codes, rechte))
        return;
    switch (art) {
    case 1:
    case 2:
        // Removing a bar that is not in the set does nothing, so the biogas rows need no test of
        // the program type. The tools of a removed bar are not added to `aus` here.
        s.sichtbareLeisten.remove(band);
        break;
    case 5:
        // Only the row for symeingabevorgänge has kind 5. The menu entry for the same work has
        // kind 3, and the same digits grant both, so the flag is set exactly when that menu entry
        // is switched off too.
        s.sperreVorgaengeFensterStart = true;
        [[fallthrough]];
    case 3:
    case 4:
        s.aus.insert(schluessel(band, werkzeug));
        break;
    // rightGranted refuses an unknown kind, so such a row gets as far as this and then changes
    // nothing.
    default:
        break;
    }
}

// Applies one digit to up to four tools. If code 23 has the digit 3, entry is off and evaluation
// stays: mnueingabeartikel and symeingabeartikel go into `aus`, while the two evaluation tools for
// articles are left alone. With the digit 1 it is the other way round, and with 0 all four go.
void MenuepunktRechtSetzen(Stand &s, const SingleRight &r, const Rights &rechte)
{
    const QChar d = rechte.digit(r.code);
    // These tests mirror the granting digits in rightGranted: 1, 2, 4 and 5 leave entry in use, 3,
    // 4 and 5 leave evaluation in use. A change to the meaning of a digit has to be made in both
    // places.
    const bool eingabeAus = d == u'0' || d == u'3';
    const bool auswertungAus = d == u'0' || d == u'1' || d == u'2';
    for (int i = 0; i < 4; ++i) {
        const QString band = bandOfCode(QString::fromUtf8(r.paare[i].first));
        if (band.isEmpty())
            continue;
        // Inserting into a set makes repeats harmless: a tool that is already switched off stays
        // in it once.
        if ((i < 2 && eingabeAus) || (i >= 2 && auswertungAus))
            s.aus.insert(schluessel(band, QString::fromUtf8(r.paare[i].second)));
    }
}

} // namespace

// Built at the first call and kept until the program ends, so callers may hold on to the
// reference. The first call must not come from the static set-up of another source file, because
// the separator the bands copy might not exist by then.
const QList<Band> &layout()
{
    static const QList<Band> l = buildLayout();
    return l;
}

QString symbol(const QString &werkzeug)
{
    // Chosen by what the tool does; a tool that opens an evaluation shares the picture of what
    // it evaluates, its bar tells the two apart.
    static const QHash<QString, QString> symbole = [] {
        // The key is the tool name without its band. For mnueingabestammdaten the icon is
        // therefore found whether the caller means the menu entry or the button of the biogas bar.
        const std::pair<const char *, const char *> paare[] = {
            {"symeingabevorgänge", "document-edit"},
            {"symeingabebetrieb", "go-home"},
            {"symeingabestammdaten", "view-list-tree"},
            {"mnueingabestammdaten", "view-list-tree"},
            {"symeingabekunden", "x-office-address-book"},
            {"symeingabeartikel", "package-x-generic"},
            {"Symbolleiste_Eingabe_Rechnungen", "document-new"},
            {"Symbolleiste_Eingabe_Eingangsrechnungen", "mail-receive"},
            {"symeingabearbeitszeit", "chronometer-start"},
            {"symeingabebefüllung", "go-bottom"},
            {"Symbolleiste_Eingabe_Biogas_BefuellungImportieren", "document-import"},
            {"Symbolleiste_Eingabe_Bestand", "view-list-details"},
            {"symeingabeerzeugung", "battery-full"},
            {"Symbolleiste_Eingabe_Tanken", "car"},
            {"Symbolleiste_Eingabe_Wartung", "tools"},
            {"Symbolleiste_Eingabe_Wiegung", "speedometer"},
            {"Symbol_Auswertung_Artikel", "package-x-generic"},
            {"Symbol_Auswertung_Kunden", "x-office-address-book"},
            {"Symbol_Auswertung_Preisliste", "view-currency-list"},
            {"Symbol_Auswertung_Betriebstagebuch", "view-calendar-journal"},
            {"Symbol_Auswertung_Lagerbestand", "view-list-details"},
            {"Symbol_Auswertung_Lagerbewegung", "transform-move"},
            {"Symbol_Auswertung_Arbeitszeit", "chronometer"},
            {"Symbol_Auswertung_Befuellungen", "go-bottom"},
            {"Symbol_Auswertung_Tankungen", "car"},
            {"Symbol_Auswertung_Wiegungen", "speedometer"},
            {"Symbol_Auswertung_Rechnungen", "view-financial-list"},
            {"Symbol_Auswertung_Umsaetze", "office-chart-bar"},
            {"Symbol_Auswertung_Vertraege", "document-sign"},
            {"Symbol_Auswertung_Stammdaten", "view-list-tree"},
            {"symauswertunggrafik", "office-chart-line"},
            {"symfensterüberlagernd", "window-duplicate"},
            {"symfensteruntereinander", "view-split-top-bottom"},
            {"symfensternebeneinander", "view-split-left-right"},
            {"symfenstersymboleanordnen", "view-grid"},
            {"symfenstertextausschneiden", "edit-cut"},
            {"symfenstertextkopieren", "edit-copy"},
            {"symfenstertexteinfügen", "edit-paste"},
            {"symhilfehilfe", "help-contents"},
            {"symhilfeemail", "mail-send"},
            {"symhilfeinternet", "internet-web-browser"},
            {"symhilfeinfo", "help-about"},
            {"symeingabeende", "application-exit"},
        };
        QHash<QString, QString> h;
        for (const auto &[werkzeug, name] : paare)
            h.insert(QString::fromUtf8(werkzeug), QString::fromLatin1(name));
        return h;
    }();
    // An unknown name yields an empty string and adds nothing to the table.
    return symbole.value(werkzeug);
}

const QStringList &symbolleisten()
{
    // Collected once from the layout, so the order here follows the order of the bands there and
    // needs no list of its own.
    static const QStringList names = [] {
        QStringList n;
        for (const Band &b : layout())
            if (b.symbolleiste)
                n << b.name;
        return n;
    }();
    return names;
}

// Looks for the first code whose digit grants the kind of right asked for. For kind 4 and "0407"
// with the digit 1 at code 4 and 3 at code 7, code 4 does not grant, code 7 does, and the result
// is true. An empty list of codes grants nothing.
bool rightGranted(int art, const QString &codes, const Rights &rechte)
{
    QString gewaehrend;
    // The digits 4 and 5 stand in both sets and grant entry as well as evaluation; 1 and 2 grant
    // entry alone, 3 evaluation alone, and 0 neither.
    if (art == 1 || art == 3 || art == 5)
        gewaehrend = QStringLiteral("1245");
    else if (art == 2 || art == 4)
        gewaehrend = QStringLiteral("345");
    else
        return false;
    for (const int code : Rights::codes(codes)) {
        const QChar d = rechte.digit(code);
        if (!d.isNull() && gewaehrend.contains(d))
            return true;
    }
    return false;
}

// Works in two stages: the program type decides which bars exist for the user, then the rights
// reduce that. The result is a fresh value at each call, so a change of user needs no resetting,
// only another call.
Stand MnuVerwaltung(int programmtyp, const std::optional<Benutzerrechte> &zeile)
{
    Stand s;
    s.sichtbareLeisten = {EntryToolBar, EvaluationToolBar, QStringLiteral("Symbolleiste_Fenster"),
                          QStringLiteral("Symbolleiste_Hilfe"), QStringLiteral("Symbolleiste_Ende")};
    // The biogas bars must be in the set before the rights are applied below. Added afterwards,
    // they would bring back a bar that a missing right had just removed.
    if (programmtyp == 7) {
        s.sichtbareLeisten << EntryBiogasToolBar << EvaluationBiogasToolBar;
        s.biogasKnoten = true;
    }
    // Without a row nothing is taken away, not even the administrator items. An existing row with
    // an empty rights text is a different case and goes through all the tests below.
    if (!zeile)
        return s;

    const Rights rechte(zeile->rechte, true);
    // Being an administrator lifts only these two restrictions: the items in TabelleA and the
    // hiding of the general entry bar. The rights tables that follow are applied to administrators
    // too.
    if (!zeile->admin) {
        for (const auto &[band, werkzeug] : TabelleA)
            s.aus.insert(schluessel(band, werkzeug));
        MenueRechteSetzen(s, 1, QString::fromLatin1(EntryToolBarCodes), rechte, EntryToolBar, {});
    }
    for (const SingleRight &r : SingleRights)
        MenuepunktRechtSetzen(s, r, rechte);
    for (const ListRight &r : ListRights)
        MenueRechteSetzen(s, r.art, QString::fromLatin1(r.codes), rechte, r.band, QString::fromUtf8(r.werkzeug));
    // Switches off the entry in the menu bar itself, under the key "mnu|mnuauswertung". The tools
    // inside that menu keep their own state from the rows above.
    MenueRechteSetzen(s, 4, QString::fromLatin1(EvaluationMenuCodes), rechte, Menueleiste,
                      QStringLiteral("mnuauswertung"));
    return s;
}

} // namespace Menue
