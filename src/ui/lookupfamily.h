#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class DataControl;
struct RecordSource;
class QSqlDatabase;
class LookupCombo;
class QTabWidget;
class QWidget;
struct EditState;

// The controls one look-up field acts on, bound once by the window that owns them: the combo and
// its data control (one row of a control array when `index` is 0 or more), the window (the form
// of the field's messages), the window's edit flags (needed by the families armed by them) and
// the tab control whose page `page` (the first unless set) shows when the check on leaving fails
// (no tab control: no page moves).
struct LookupBinding
{
    LookupCombo *combo = nullptr;
    DataControl *data = nullptr;
    QWidget *window = nullptr;
    EditState *editState = nullptr;
    QTabWidget *tab = nullptr;
    int index = -1;
    int page = 0;
    // A window flag that lets the next refusal pass silently, once: while it is 1 a failed check
    // clears it and `FehlerGlobal`, shows no message and keeps the focus move.
    int *stillOnce = nullptr;
};

// One look-up family of a master table: which rows its lists hold, how a row is shown, how the
// text typed into the combo is resolved on leaving and which flags and message it uses. A family
// is a value: a window that needs another condition copies one of `Families` and changes it.
struct LookupFamily
{
    // How a row is shown: number right-aligned in 3 or 4 places and the name, or short name
    // and name, or (N3Percent, the VAT rates) the number in 3 places and the column `Prozent` as
    // a whole percentage ("  1 19%"), or (N3PercentDecimal) with two decimals ("  3 19,00%"). The
    // percentage is written in the program's own German format, whatever the system's locale.
    enum class Anzeige { N3, N4, KN, N3Percent, N3PercentDecimal };
    // The second key tried on leaving when no name matches.
    // Number3Integer: rounded, and a number outside -32768 to 32767 names no row.
    enum class SecondKey { Number3, Number3Rounded, Number3Integer, Number4, Kuerzel };
    // Which flags arm the leave check: the program-wide ones, or the window's `Kontrolle` and
    // `Fehler` (re-armed on success and either kept or cleared on failure, or left alone).
    enum class Armed { Global, KeepWindow, ClearWindow, WindowUnchanged };
    // A program-wide setting: off, FilterArtikel or FilterKunde.
    enum class Switches { Aus, FilterArtikel, FilterKunde };

    QString tabelle;
    // The columns the lists read; all of them unless named (windows may read further fields from
    // the row a check leaves the data control on).
    QStringList gridColumns;
    QString numberColumnName; // "Nummer" or "Kürzel"
    QString nameColumnName;
    // The column the lists are ordered by.
    QString sortOrder;
    // The column a list narrowed by typing is ordered by; the name column when empty.
    QString searchOrder;
    // The list conditions of a new record, a loaded one, entering the field and typing; a
    // condition with a `?` takes the key of the record or of `Tag`.
    QString neuBedingung, ladenBedingung, oeffnenBedingung, suchenBedingung;
    // Entering a field without a key in `Tag` leaves its list as it is.
    bool openOnlyWithTag = false;
    // Backspace empties the completed part of the text whatever the shift state (else unshifted
    // only); the key then takes its normal effect.
    bool backspaceEveryToggle = false;
    Anzeige anzeige = Anzeige::N3;
    SecondKey secondKey = SecondKey::Number3;
    bool emptyError = true;
    Armed armed = Armed::Global;
    // The setting that makes a single typed letter choose the short-name column, and the one
    // that narrows the list while the short-name column is chosen.
    Switches codeColumn = Switches::Aus;
    Switches codeFilter = Switches::Aus;
    // The second key on leaving (the number, or the short name before the first blank) is read
    // from the text as typed, and a single typed character chooses the search column by the first
    // character as typed (a blank before a digit: the name; " 07 Meier" names no short name).
    // Otherwise both read the trimmed text.
    bool rawTextMode = false;
    // A name search also finds the row whose whole short name was typed, on top of the list
    // (a row of goods, where a short code is typed as often as a name). The short-name column is
    // then a text column of the DE collation with an index.
    bool codeInName = false;
    // Message form "stamm" (else the window's name) and element.
    bool messageMaster = false;
    QString messageElement;
    // A message of the program's own in place of the text keys: its two lines.
    QStringList messageFixed;
    // The typed prefix keeps the old engine's wildcards (* and ?) while searching; otherwise every
    // character typed is matched as itself.
    bool jetMuster = false;
    // A list that grows with the plant (addresses): the list of a loaded record holds the
    // record's own row until the combo needs the whole list (see `loadRecordList`), and a list is
    // read in chunks as it is shown, its count when it is needed.
    bool longList = false;

    // The seven steps on the field a binding names. A family armed by the window's flags
    // throws FormError when the binding has none.
    void NewList(const LookupBinding &b) const;
    // The list of a new record that is to show the row of key `standard` (none: the list's
    // first row). Of a long list that holds the row only that row is read at once, and the combo
    // reads the rest when it first needs it, as of a loaded record's list (see `loadRecordList`);
    // the list is then the one `NewList` gives, standing on that row once it was shown.
    // Otherwise `NewList`.
    void NewList(const LookupBinding &b, std::optional<qint64> standard) const;
    void LoadList(const LookupBinding &b, qint64 lnummer) const;
    void OpenList(const LookupBinding &b) const;
    void Search(const LookupBinding &b) const;
    void Take(const LookupBinding &b) const;
    int Anzeigen(qint64 lnummer, const LookupBinding &b) const;
    // The check on leaving. Returns 1 when passed or skipped, 0 when refused.
    int Pruefen(const LookupBinding &b) const;

    // Steps on a given combo and data control.
    // The list of `bedingung` (with `binds`), ordered by the column `orderColumn` (none: `sortOrder`).
    void fillList(DataControl &d, const QString &bedingung, const QVariantList &binds,
                  const QString &orderColumn = {}) const;
    void fillList(DataControl &d, const RecordSource &source) const;
    // The list of `bedingung` that fillList reads.
    RecordSource listSource(const QString &bedingung, const QVariantList &binds, const QString &orderColumn = {}) const;
    // The list of a loaded record (`ladenBedingung`). Of a long list only the record's own row
    // is read at once, and the combo reads the rest when its list is first shown, a row of it is
    // chosen or a check resolves a text; the list is then the one a whole read gives, standing
    // on the same row.
    void loadRecordList(DataControl &d, LookupCombo &cbo, qint64 lnummer) const;
    int anzeigen(qint64 lnummer, DataControl &d, LookupCombo &cbo) const;
    QString displayText(const DataControl &d, int row) const;
    // The first row matching the text by name, then by the second key; -1 when none.
    int resolveText(const DataControl &d, const QString &text) const;
    // The key of the row `resolveText` finds for the text in the list of the statement `sql`
    // (with `binds`; the list's rows, their order left off), asked of the table through its indexes without reading the list: told only
    // when a single row of the list matches (by name, or else by the second key); nothing when
    // none does, when several do (which of them is first only the list's order shows) or when
    // the table cannot be asked so.
    std::optional<qint64> soleMatch(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                                    const QString &text) const;
    // The text the check on leaving resolves (`Pruefen`), none when an empty text is refused.
    std::optional<QString> checkText(const LookupCombo &cbo) const;
    // `soleMatch` of that text: the row the check finds in the list of `sql`, when it can be told
    // without reading the list.
    std::optional<qint64> checkedKey(const LookupCombo &cbo, const QSqlDatabase &db, const QString &sql,
                                     const QVariantList &binds) const;
};

// The families of the master tables.
namespace Families {
// A numbered catalogue ("  7 Name"): the active rows and the built-in one, a name then the number
// in the first three characters; messages under `element`.
LookupFamily numberFamily(const QString &tabelle, const QString &element);
const LookupFamily &Artikel(int rolle = 0);
const LookupFamily &Kunde(int rolle = 0);
// The employee look-up of the catalogues (list for a loaded record takes the record's employee).
const LookupFamily &KundeStamm();
const LookupFamily &Lieferant();
const LookupFamily &Einheit();        // catalogues: "stamm" messages, window flags
const LookupFamily &EinheitVorgang(); // record windows: program-wide flags
const LookupFamily &Lagerstelle();
const LookupFamily &Analyse();
const LookupFamily &AnalyseVorgang();
const LookupFamily &Arbeitsbereich();
const LookupFamily &ArbeitsbereichVorgang();
const LookupFamily &Fahrzeug();
const LookupFamily &Katastralgemeinde();
// The VAT rates ("  1 19%") and the cost centres of the article groups' tax matrix: the usable
// rows and the one the matrix names, by number on entering; the text as typed decides; the
// window's flags, cleared on failure. The window sets the element of its messages.
const LookupFamily &SteuersatzMatrix();
// The VAT rate of a voucher row ("  3 19,00%"): the active rates and the row's own, by number;
// a name, then the number in the first three characters decides, an empty text looking for
// number 0.
const LookupFamily &Steuersatz();
const LookupFamily &KostenstelleMatrix();

// The look-up fields of the article window: messages under the window's name, its own flags (a
// refused field disarms the next check), an empty text refused. The lists for a new article hold
// the active rows and the built-in one, the other lists the referenced row besides; a typed name
// narrows them, a typed number leaves them as they are. The catalogues are resolved by name, then
// by the number in the first three characters; the supplier by name line, then by short name.
namespace Artikelfenster {
const LookupFamily &Artikelgruppe();
const LookupFamily &Einheit();
const LookupFamily &Gebinde(); // the three containers share it
const LookupFamily &Lagerstelle();
const LookupFamily &Standort();
// The supplier addresses and the built-in one, whether or not it is marked as a supplier.
const LookupFamily &Lieferant();
} // namespace Artikelfenster
// The look-ups of the address window `kunden`, armed by its flags (cleared on failure), messages
// under the window's name, the text as typed deciding: a numbered catalogue by its table
// (Staaten, Länder, Bezirke, Kundengruppen, Steuergruppen, Preislisten, Zahlungsziele,
// Bankverbindungen, Touren, Standorte, Kostenstellen; the three customer-group fields share
// one), and its employees. Throws FormError for another table.
const LookupFamily &KundenKatalog(const QString &tabelle);
const LookupFamily &KundenMitarbeiter();
} // namespace Families

// The general look-up over one of a few tables, by table number (7 and 8 `Schläge`) or by name
// (9, from a fixed list). Display mode 0 number and name, 5 article, 6 address.
namespace GeneralLookup {
QString tabelle(int tabellenNr, const QString &name);
void AuswahlListeOeffnen(DataControl &dat, int tabellenNr, LookupCombo &cbo, const QString &tabelle = {});
void AuswahlSuchen(DataControl &dat, int tabellenNr, LookupCombo &cbo, const QString &tabelle = {});
void AuswahlUebernehmen(DataControl &dat, LookupCombo &cbo);
int AuswahlAnzeigen(qint64 schluessel, DataControl &dat, LookupCombo &cbo, int modus);
int AuswahlPruefen(QWidget *frm, DataControl &dat, int kontrolle, LookupCombo &cbo);
} // namespace GeneralLookup
