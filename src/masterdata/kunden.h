#pragma once

#include "ui_kunden.h"
#include "adresssatz.h"
#include "addresstable.h"

#include "common/windowmode.h"
#include "ui/lookupfamily.h"
#include "ui/recordfields.h"
#include "ui/windowbase.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class DataControl;
class FilterGrid;
class LookupCombo;
class NumberField;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The address window: the list of the plant's addresses with its filters over the address at
// the list's current row, shown on four pages and saved when the list leaves it. One instance,
// opened by name ("kunden") from the main window's tools.
//
// The read-only state is taken into the window each time it is activated; a read-only user may
// type, but nothing is stored. The employee box is the window's own state.
class kunden : public WindowBase, public EditState, public Ui::kunden
{
    Q_OBJECT
public:
    explicit kunden(QWidget *parent = nullptr);
    ~kunden() override;

    // The fourteen look-up fields: three of the shown address row on page "Adressen", eleven of
    // the address on page "Zuordnung".
    enum Nachschlag {
        Staat,
        Land,
        Bezirk,
        Kundengruppe1,
        Kundengruppe2,
        Kundengruppe3,
        Steuergruppe,
        Preisliste,
        Zahlungsziel,
        Bankverbindung,
        Mitarbeiter,
        Tour,
        Standort,
        Kostenstelle,
        NachschlagAnzahl
    };
    // The pages of tabKunden.
    enum Seite { SeiteAdressen = 0, SeiteBenutzer = 1, SeiteZuordnung = 2, SeiteAnmerkung = 3 };

    // Procedures (public: the window's events and the other procedures call them).
    void AnzeigeKunden();
    void anzeigekundenadressen();
    void aktivierenkunden(int zwang);
    void funktionenkunden();
    void kontrollierenkunden();
    void ladenkunden();
    void speichernkunden();
    void speichernkundenadressen();
    // What the fields make of a stored address they show and give back, for writing many
    // addresses again without showing each.
    AddressTable::RewriteRules rewriteRules() const;
    void ueberschrift();
    void EingabeBeginnen();
    void RolleVorbelegen();
    void neukunden();
    void neuekundennummer();
    void loeschenkunden();
    // The user account of an address (its key) and the rights boxes.
    void LadenBenutzerRechte(qint64 key);
    void SpeichernBenutzerRechte(qint64 key);
    void LoeschenBenutzerRechte(qint64 key);
    void RechteZusammenstellen();
    void RechteAnzeigen();
    // Whether the account page is offered: `anzeigen` -1 for an employee, 0 not; `benutzer` the
    // shown address's key, or 0.
    void BenutzerverwaltungAktivieren(int anzeigen, qint64 benutzer);
    // A header panel's click: `art` 1 read, 2 write, 3 evaluate column, 4 all three.
    void RechteBereichSetzen(int von, int bis, int art);

    // The captions of the looked-up rows: true when the list holds the row of the key, which
    // then shows in the field and stays the list's current row.
    bool textanzeigekundenstaat(qint32 key) { return textanzeige(Staat, key); }
    bool textanzeigekundenland(qint32 key) { return textanzeige(Land, key); }
    bool textanzeigekundenbezirk(qint32 key) { return textanzeige(Bezirk, key); }
    bool textanzeigekundenkundengruppe1(qint32 key) { return textanzeige(Kundengruppe1, key); }
    bool textanzeigekundenkundengruppe2(qint32 key) { return textanzeige(Kundengruppe2, key); }
    bool textanzeigekundenkundengruppe3(qint32 key) { return textanzeige(Kundengruppe3, key); }
    bool textanzeigekundensteuergruppe(qint32 key) { return textanzeige(Steuergruppe, key); }
    bool textanzeigekundenpreisliste(qint32 key) { return textanzeige(Preisliste, key); }
    bool textanzeigekundenzahlungsziel(qint32 key) { return textanzeige(Zahlungsziel, key); }
    bool textanzeigekundenbankverbindung(qint32 key) { return textanzeige(Bankverbindung, key); }
    bool textanzeigekundenmitarbeiter(qint32 key) { return textanzeige(Mitarbeiter, key); }
    bool textanzeigekundentour(qint32 key) { return textanzeige(Tour, key); }
    bool textanzeigekundenstandort(qint32 key) { return textanzeige(Standort, key); }
    bool textanzeigekundenkostenstelle(qint32 key) { return textanzeige(Kostenstelle, key); }
    bool textanzeige(int feld, qint32 key);

    // Event handlers.
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void cmdneu_Click();
    void cmdkopieren_Click();
    void cmdloeschen_Click();
    void cmdok_Click();
    void cmdschliessen_Click();
    void cmdEMail_Click();
    void cmdinternet_Click();
    void cboKunden_Click();
    void grdKunden_GotFocus();
    void grdKunden_LostFocus();
    void grdKunden_DblClick();
    void grdKunden_KeyPress(int &KeyAscii);
    void grdKunden_HeadClick(int ColIndex);
    void grdKunden_FilterChange();
    void datkunden_Reposition();
    void datkunden_Validate(int &Action, int Save);
    // The look-up fields' handlers, alike for all fourteen.
    void cbo_GotFocus(int feld);
    void cbo_Change(int feld);
    void cbo_RowChosen(int feld);
    void cbo_KeyPress(int feld, int &KeyAscii);
    void cbo_LostFocus(int feld);
    // The leave checks of the input fields.
    void txtkundenkuerzel_LostFocus();
    void txtkundenname_LostFocus();
    void txtkundenplz_LostFocus();
    void txtKosten_LostFocus();
    void txtKosten_OutOfRange(bool &Cancel);
    // A role box's click; the employee box also shows or hides the cost field.
    void chkRolle_Click();
    // The price list of a new address follows its roles: none preset for a supplier only.
    void presetPriceListByRole();
    void chkMitarbeiter_Click();
    void chkRecht_Click(int Index);
    void chkAdministrator_Click();
    void cmdBenutzerLoeschen_Click();
    // The free-text choice fields offer what the address rows already hold.
    void auswahl_GotFocus(QComboBox *feld);
    void auswahl_Change(QComboBox *feld);

    // The read-only state taken at the last activation: -1 read only, 0 may change.
    int nurLesenRecht() const { return m_NurLesenRecht; }
    // The employee box as this window keeps it: 1 ticked, 0 not.
    int mitarbeiterGewaehlt() const { return m_Mitarbeiter; }
    LookupBinding bindung(int feld) const;
    const LookupFamily &familie(int feld) const;

    // A stored field's `part`: the address's row of `Kunden`, or its first row of `Adressen`
    // (whose columns `Kunden` holds a copy of).
    enum Part { AddressPart, AddressRowPart };
    static bool ofRow(const RecordField &f) { return f.part == AddressRowPart; }
    // The columns of `Kunden` from the fields, in the order the save sets them.
    QList<QPair<QString, QVariant>> kundenFelder() const;
    // The stored fields in the order the load shows them: those of `Kunden`, then those of the
    // first address row.
    const QList<RecordField> &storedFields() const { return m_fields; }
    // A column of `Kunden` or `Adressen` the window does not show, with why.
    struct UnshownAddressColumn
    {
        const char *table;
        const char *column;
        const char *reason;
    };
    static const QList<UnshownAddressColumn> &unshownColumns();

    // The fixed controls are the form's (kunden.ui); these are made in code, under the names the
    // texts and the shared routines use.
    DataControl *datkunden;
    // Page "Adressen".
    QButtonGroup *optkundengeschlecht;
    // Three boxes per right code: read at code, write at code + 61, evaluate at code + 122.
    std::array<QCheckBox *, 183> chkRecht{};
    std::array<QLabel *, 61> panRecht{};
    // The header panels of the six groups: the group, and its read, write and evaluate columns.
    std::array<QLabel *, 6> panBezeichnung{};
    std::array<QLabel *, 6> panLesen{};
    std::array<QLabel *, 6> panSchreiben{};
    std::array<QLabel *, 6> panAuswertung{};
    // The look-up fields and their lists, by Nachschlag.
    std::array<LookupCombo *, NachschlagAnzahl> cbo{};
    std::array<DataControl *, NachschlagAnzahl> dat{};
    // The report forms per document kind, cboLLFilter(0) to cboLLFilter(7).
    std::array<QComboBox *, 8> cboLLFilter{};

    // State. Kontrolle, Fehler, exitsperre1 and SpeicherStatus come from EditState.
    WindowMode Modus = WindowMode::Change;
    int EscapeSperre = 0;
    int SpeicherStatusAdressen = 0;
    int SpeicherStatusBenutzer = 0;
    int SpeicherSperre = 0;
    int SpeicherFehler = 0;
    QString BenutzerRechte;
    QString ListenFilter;
    QString Sortierung;
    // The address rows of the open address at 1 to Adressanzahl (0 is not used).
    QVector<Adresssatz> Adresssaetze;
    int Adressanzahl = 0;
    int AdresseAktuell = 1;

protected:
    bool canReloadRecord() const override;
    void reloadRecord() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void frameActivated() override { Form_Activate(); }

private:
    struct Feld
    {
        const LookupFamily *familie;
        QString spalte; // the column of Kunden that holds the key, or of the address row
        int seite;
        const char *column; // the same column's name as the field table holds it
    };
    // The field a GotFocus of entry kind "A" (the address rows count as changed) or "R"
    // (EingabeBeginnen) starts, and what its LostFocus checks; no check sets Kontrolle to 1.
    void feldAnmelden(QWidget *feld, bool adresse, std::function<void()> pruefung = {});
    void enterAddress();
    // Before the close button takes the focus (a click or Escape): disarms the pending check
    // while an edit is cancelled.
    void defuseCancel();
    // Every field emptied, so that nothing of the address shown before stays; given `spaeter`,
    // the text lines and look-ups (fillsInPlace) are listed there instead, for a load that fills
    // them to empty those it left unfilled.
    void emptyFields(QList<const RecordField *> *spaeter = nullptr);
    static bool fillsInPlace(const RecordField &f);
    // A loaded value shown, its field noted as filled (m_filledFields).
    void showLoaded(const RecordField &f, const QVariant &v);
    void showCosts();
    // The check of a field that must not be empty.
    void pflichtfeldPruefen(QLineEdit *feld);
    // Runs a handler that the window's events call; a database error is reported, the window
    // stays as it is.
    void sicher(const QString &aktion, const std::function<void()> &f);
    void zeileGewaehlt(int zeile);
    void zurZeile();
    QWidget *naechstes(QWidget *von) const;
    // The table of the stored fields, made once by the constructor.
    void declareFields();
    // The look-up fields with their lists; the handlers of entering and leaving the fields; the
    // keys a field hands on to where Enter moves.
    void setUpLookups();
    void connectFields();
    void setUpEnterKeys();
    // The column of the address rows a field of the first row shows.
    const AdressSpalte &rowColumn(const RecordField &f) const;
    // The fields of the pages "Adressen" and "Zuordnung" in the order Enter and Tab walk them.
    QList<QWidget *> addressFields() const;
    QList<QWidget *> zuordnungFelder() const;
    QList<QWidget *> tabReihenfolge() const;

    // Neu and Kopieren: the shown address saved, the mode and caption set; then the number.
    bool eingabeStarten(WindowMode modus);
    void nummerVorschlagen();
    // What the fields of the address show, to tell whether a new address was typed into.
    QStringList typedState() const;
    // What a save of the shown address would write: its fields, every address row (the shown one
    // with what its page holds) and the account.
    QStringList changeState() const;
    // The shown stored address differs from what its load showed.
    bool changedSinceLoad() override;
    // A field of the shown address entered: Ok stores its change.
    void changeBegins();
    // The fields of the address page taken into an address row.
    void pageIntoRow(Adresssatz &a) const;
    // The rights page: the groups of boxes with their header panels.
    void rechteAufbauen();
    void rechteLeeren();
    void accountEntry();
    // The account rules checked before a save of an employee.
    void kontoPruefen();
    // Writes the account in the save's transaction, with the stored form of a new password.
    void kontoSchreiben(qint64 key, const QString &hash);
    // Takes the account rows of address `key` as stored now.
    void takeAccountRows(qint64 key);
    const AddressTable::AccountRows &accountAsRead(qint64 key) const;
    // The stored form of the typed password; empty when none was typed.
    QString kennwortHash() const;
    void accountSaved(qint64 key);
    // The message of a save the database refused.
    void speichernFehler(const DbError &e);
    bool kontoWirdGeschrieben() const { return m_Mitarbeiter == 1 && SpeicherStatusBenutzer == 1; }
    void panel_Click(QLabel *panel);

    DataControl *m_zeile = nullptr; // the whole row of the address being loaded
    std::array<Feld, NachschlagAnzahl> m_felder{};
    // A look-up field as the field table drives it: its caption routine shows a key.
    struct KeyLookup : FieldLookup
    {
        kunden *window = nullptr;
        int feld = 0;
        QWidget *control() const override;
        void showKey(const QVariant &stored) override;
        void presetKey(const QVariant &key) override;
        QVariant key() const override;
        void clearKey() override;
    };
    std::array<KeyLookup, NachschlagAnzahl> m_keyLookups{};
    QList<RecordField> m_fields;
    // The first address row's column of each of its fields.
    QHash<const QWidget *, const AdressSpalte *> m_rowColumns;
    // The fields the load under way has filled.
    QSet<const QWidget *> m_filledFields;
    // A new address's keys from the settings, by look-up field, while it is made.
    QHash<int, qint64> m_presetKeys;
    QHash<QWidget *, QWidget *> m_enterLinks;
    QHash<QObject *, QWidget *> m_tasten; // the widget a key reaches, to the field it belongs to
    bool m_geladen = false;
    // The fields of a new or copied address as its entry began.
    QStringList m_newRecordState;
    // What the shown stored address held as its load ended, taken as its first field is entered.
    QStringList m_loadedState;
    bool m_kostenAbgelehnt = false;
    int m_NurLesenRecht = 0;
    int m_Mitarbeiter = 0;
    bool m_passwordSaved = false;
    bool m_kontoVorhanden = false;
    // The account rules found an employee without name and password: the save removes his account.
    bool m_kontoEntfernen = false;
    // The account rows of the address shown, as loaded or last saved here: its save writes over
    // nothing else.
    qint64 m_accountOf = 0;
    AddressTable::AccountRows m_accountRows;
    bool m_rechteGesperrt = false;
};

// Registers the address window with the windows opened by name.
void kundenFensterRegistrieren();
