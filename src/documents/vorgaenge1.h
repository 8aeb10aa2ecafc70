#pragma once

#include "ui_vorgaenge1.h"

#include "common/datacontrol.h"
#include "common/documentstore.h"
#include "common/documenttotals.h"
#include "common/positionarray.h"
#include "common/positionpricing.h"
#include "ui/lookupfield.h"
#include "ui/positionrows.h"
#include "ui/recordeditor.h"

#include <QString>
#include <QVector>

#include <array>
#include <functional>

class DataControl;
class DateField;
class LookupCombo;
class NumberField;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTextEdit;
class QToolBar;
class RichTextTools;
struct DocumentHead;

// The document editor's own state. It outlives the window: a window made again after the
// journal unloaded it starts with the values the last one had.
struct vorgaenge1Zustand
{
    QString KundeTextAlt;
    QString ArtikelEingabeAlt;
    int Zeilenaktion = 0;
    int ArtikelTextGeaendert = 0;
    // `ZeileBearbeitet` is kept by the rows (PositionRows), which fill it anew with each record.
    int NettoPreise = 0;
    int MengenKommastellen = 0;
    int PreisKommastellen = 0;
    // The decimals the rows in use show their counts and quantities, and their prices, with:
    // kept with the decimals themselves, so that a row put into use shows what the document
    // keeps. -1 while the rows carry their design format.
    int QuantityFormatDecimals = -1;
    int PriceFormatDecimals = -1;
    int ArtikelfehlerIgnorieren = 0;
    int Bewegungsrichtung = 0;
    int Belegart = 0;
    int ArtikelTextZeile = 0;
};

class QSqlDatabase;

// The document editor: offers, reservations, orders, delivery notes and invoices, and the
// purchase side's orders, delivery notes and invoices. One instance lives while the program
// runs; closing it only hides it, and its state stays. The journal hands over the kind, the
// action and the record; the editor takes them at its next activation, sets itself up for the
// kind and opens the record.
//
// The position rows are control arrays: element i of `cboArtikel` is named "cboArtikel_i".
class vorgaenge1 : public RecordEditor, public Ui::vorgaenge1, public vorgaenge1Zustand
{
    Q_OBJECT
public:
    explicit vorgaenge1(QWidget *parent = nullptr);
    ~vorgaenge1() override;

    // Public procedures.
    // "Load": payment options, date limits, printer lists; "Activate": the whole set-up for the
    // kind taken over; any other: the payment options only.
    void BelegartInitialisieren(const QString &ereignis);
    // The address list by condition (a fixed list of the program; keys are bound).
    enum class Adressliste { KundenInteressenten, Kunden, Lieferanten };
    void KundenLaden(Adressliste liste);
    // The address list of the document's kind.
    void AdresslisteLaden();
    void KundenLaden(qint64 kunde);
    void ArtikelLaden();
    void LagerstelleLaden();
    void UstSaetzeLaden();
    void UeberschriftNetto();
    void MengenFormat(const int &Kommastellen);
    void PreisFormat(const int &Kommastellen);
    void Neu() override;
    void Laden() override;
    void Kontrolle();
    // The address list's current row into the head: address text, the head references, price
    // list and its net flag, print defaults, invoice and delivery addresses. Each step on its own.
    void KundendatenLaden();
    // The cash/credit choice into the kind: cash 8 or 18, credit 7 or 17; the payment fields are
    // offered for credit only.
    void barzielanzeige();
    // The report form, printer and copies of each print row from the settings of the kind, the
    // customer's own form first.
    void DruckvorgabenLaden();
    // The first report form a new document of the kind for the address gets, as the print
    // defaults choose it: the address's own form, else the settings' form of the kind, each only
    // where the chooser offers it, else the chooser's first template; empty without a template.
    static QString standardFormular(const QSqlDatabase &db, int art, qint64 kunde);
    // The three print rows a new document of the kind for the address gets: the first form as
    // `standardFormular` chooses it, the others, the copies and the printers from the settings of
    // the kind; nothing for a kind without print defaults.
    static std::optional<DocumentStore::ConvertRequest::Forms> printPresets(const QSqlDatabase &db, int art,
                                                                            qint64 kunde);
    // The row's article (its `Tag`) into the row and its position.
    void artikeldatenladen(int Index);

    // The rows: fill, store, enable (PositionRows).
    void felderanzeige() { m_zeilen->showFirstRows(); }
    void felderladen() { m_zeilen->refillRows(); }
    void felderspeichern() { m_zeilen->storeRows(); }

    // Captions of the head references and the row look-ups: the row of that key in the list
    // the data control holds, shown; false when the list does not hold it.
    bool TextAnzeigeKunde(qint64 key);
    bool textanzeigevertreter(qint64 key);
    bool textanzeigesteuergruppe(qint64 key);
    bool TextAnzeigePreisliste(qint64 key);
    bool textanzeigezahlungsziel(qint64 key);
    bool textanzeigestandort(qint64 key);
    bool textanzeigetour(qint64 key);
    bool textanzeigebankverbindung(qint64 key);
    bool textanzeigeustsatz(int Index, qint64 key);
    bool TextAnzeigeArtikel(int Index, qint64 key);
    bool TextAnzeigeLagerstelle(int Index, qint64 key);

    // Leave checks that the final check runs again.
    void txtbelegnummer_LostFocus();
    void txtdatum_LostFocus();
    void txtlieferdatum_LostFocus();
    void cboKunde_LostFocus();
    void cboArtikel_LostFocus(int Index);
    void txtTM_LostFocus(int Index);
    void cbolagerstelle_LostFocus(int Index);
    void cboustsatz_LostFocus(int Index);
    void txtanzahl_LostFocus(int Index);
    void txtmenge_LostFocus(int Index);
    void txtPreis_LostFocus(int Index);
    void txtbetrag_LostFocus(int Index);
    void txtrabatt_LostFocus(int Index);

    // Totals of the array and the visible rows into the sum fields; nothing while rows are filled.
    // A total that cannot be computed (an eleventh VAT rate) shows 0 and refuses the next save.
    void Berechnen();
    // Writes the document in one transaction and returns the key it was stored under; 0 when
    // nothing was stored: a read-only user (`FehlerGlobal` unchanged), a refusal or a failure
    // (`FehlerGlobal` 1, after its message). A new document saved is from then on changed by key.
    qint64 Speichern();

    // Entering a position field; false when the row has no article yet (message, focus there).
    void txtanzahl_GotFocus(int Index);
    void txtmenge_GotFocus(int Index);
    void txtTM_GotFocus(int Index);
    void txtPreis_GotFocus(int Index);
    void txtbetrag_GotFocus(int Index);
    void txtrabatt_GotFocus(int Index);
    void txtlieferdatum_GotFocus();
    void txtletztezahlungam_GotFocus();
    void txtanzahlung_LostFocus();
    void txtsummenrabattprozent1_LostFocus();
    void txtsummenrabattprozent2_LostFocus();
    void txtbetragbezahlt_LostFocus();
    // The invalid-entry handler of every checked field: its message, `FehlerGlobal` 1,
    // `KontrolleGlobal` 0, the focus back.
    void ungueltigeEingabe(QWidget *feld);
    // The key press of a number or date field: "n" adds a row, Enter moves on, "." becomes ",".
    void feldTaste(QWidget *feld, int &KeyAscii);
    void chkRe_GotFocus();
    void chkVerarbeitet_GotFocus();

    // Commands.
    void cmdabbrechen_Click() { abbrechen(); }
    void cmdneu_Click();
    void cmdloeschen_Click();
    void cmdoben_Click();
    void cmdunten_Click();
    void chkzahlungabgeschlossen_Click();

    // The article text of a position in `rtfArtikelText` (vorgaenge1text.cpp): the text of the
    // position that row Index shows into the box; the box back into the position of the row it
    // was shown for, when the box has had the focus since.
    void ArtikelTextAnzeigen(int Index);
    void ArtikelTextSpeichern();

    // The print road (vorgaenge1druck.cpp): `cmdLL` prints rows 1 to 3 and hands the focus to the
    // journal, `cmdLL1` to `cmdLL3` print their row and reopen the saved document as a change.
    void cmdLL_Click();
    void cmdLL1_Click();
    void cmdLL2_Click();
    void cmdLL3_Click();
    // A mode chosen from the list of print button 0 (`cmdLL`) to 3 (`cmdLL3`): it prints at once.
    void cboLL_Click(int knopf);
    void cmdLLDown_Click(int knopf);
    void cmdabbrechen_MouseDown();

    PositionArray &positionen() { return m_positionen; }
    PositionRows &zeilen() { return *m_zeilen; }

    // The head, the row commands, the sums, the tabs and the commands are the form's
    // (vorgaenge1.ui); the position rows, the print rows' report lists, the address lines and
    // the article text's tool bar are made in code.
    QVector<QLabel *> panPos; // 0-7 the rows' numbers, 8 the heading
    QLabel *panueartikel, *panuegebinde, *panueanzahl, *panueeinheit, *panuemenge, *panTM, *panuepreis,
        *panuepreiseinheit, *panuerabatt1, *panuebetrag, *panueustsatz, *panlagerstelle;
    QVector<LookupCombo *> cboArtikel, cboustsatz, cbolagerstelle;
    QVector<QLabel *> pangebinde, paneinheit, panpreiseinheit;
    QVector<NumberField *> txtanzahl, txtmenge, txtTM, txtPreis, txtrabatt, txtbetrag;
    QVector<QComboBox *> cboLLFilter;
    QVector<QLineEdit *> txtrechnungsadresse, txtlieferadresse;
    QLabel *panustsatz;
    QToolBar *tbFormat;
    QComboBox *cboFontname, *cboFontSize;
    RichTextTools *textTools = nullptr;

    // Data controls of the look-ups and the row captions.
    DataControl *datKunde;
    QVector<DataControl *> datArtikel, datustsatz, datlagerstelle;
    DataControl *datsteuergruppe, *datPreisliste, *datzahlungsziel, *datstandort, *datvertreter, *dattour,
        *datbankverbindung, *dateinheiten, *datGebinde;

protected:
    QWidget *firstField() const override;
    void prepareWindow() override;
    void beforeActivation() override;
    void beginTakeOver() override;
    void takeOverNew() override;
    void afterTakeOver() override;
    void afterRightsCheck() override;
    void checkFields() override;
    void prepareSave() override;
    void executeSave() override { Speichern(); }
    QList<LoadedRecord::Part> recordParts() const override;
    void afterBrowse() override;
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void wireLookups();
    // The address list of the kind taken over, on entering the field and while typing.
    void setAddressFamily();
    // One address block (invoice or delivery) from the address list's current row. `gelesen`,
    // where given, holds the lines read for that row by the block filled before, or takes them.
    void fillAddressBlock(QComboBox *liste, const QVector<QLineEdit *> &zeilen,
                          std::optional<DocumentStore::AddressLines> *gelesen = nullptr);
    void chooseAddress(QComboBox *liste, const QVector<QLineEdit *> &zeilen,
                       std::optional<DocumentStore::AddressLines> *gelesen = nullptr);
    // A field whose key its list does not hold shows the built-in row, never what it showed.
    void showBuiltInRow(LookupField &feld);
    // Converts every position's price and amount to net (or to gross) by its VAT rate.
    void convertPrices(bool netto);
    void ZahlungsoptionenAnzeigen();
    void DruckerLaden();
    void LagerbewegungVorbelegen();
    // The rows' hooks.
    void zeileFuellen(int zeile, Belegposition &p, PositionRows::Filling art);
    void zeileSpeichern(int zeile, Belegposition &p);
    void zeileLeeren(int zeile);
    void zeileMalen(int zeile, const Belegposition &p);
    // A row's list: the rows of `tabelle` that `bedingung` names, and the row's own entry `key`.
    void setRowList(DataControl *d, const QString &spalten, const QString &tabelle, const QString &bedingung,
                    qint64 key);
    void feldAbgelehnt(QWidget *feld);
    void zeileGeholt(int zeile);
    // The number fields' patterns for d decimals, in the rows in use.
    void setFieldFormats(const QVector<NumberField *> &felder, int Kommastellen);
    // Row z's count, quantity and price in the patterns of the decimals the document keeps.
    void setRowFormats(int z);
    void newRecordError(const struct StepError &e);
    void showHead(const DocumentHead &kopf);
    void applyDefaultFont();
    // Handlers of the fields, keys, check boxes and commands connected (vorgaenge1felder.cpp).
    void felderVerdrahten();
    // The leave of a row's number field: gate, range, the row's values derived, totals.
    void zeileVerlassen(int Index, PositionPricing::Feld feld);
    NumberField *numberField(PositionPricing::Feld feld, int Index) const;
    bool positionsfeldBetreten(int Index, QWidget *feld);
    // The leave of a head amount: gate, range, then the follow-up step and the totals.
    void kopfbetragVerlassen(NumberField *feld, Currency unten, Currency oben, const std::function<void()> &danach);
    void summenrabattVerlassen(NumberField *feld, int welcher);
    // The row commands over the rows' own: the editor's check, messages and article text.
    void zeilenbefehleEinrichten();
    bool loeschenBeginnen(bool einzigeZeile);
    // The article text being edited into its position before the rows are stored.
    void artikelTextAblegen();
    // Without the write right the print choices go with `cmdok`.
    void druckwahlNachRecht();

    void artikelTextVerdrahten();
    void druckVerdrahten();
    // The print road of print button 0 (`cmdLL`) to 3.
    void druckweg(int knopf);
    std::array<QPushButton *, 4> druckknoepfe() const { return {cmdLL, cmdLL1, cmdLL2, cmdLL3}; }
    std::array<QPushButton *, 4> aufklappknoepfe() const { return {cmdLLDown, cmdLLDown1, cmdLLDown2, cmdLLDown3}; }

    // The print rows' and VAT lines' controls in their order.
    std::array<QComboBox *, 3> druckerlisten() const { return {cbodrucker1, cbodrucker2, cbodrucker3}; }
    std::array<NumberField *, 3> kopienfelder() const { return {txtkopien1, txtkopien2, txtkopien3}; }
    std::array<QComboBox *, 4> moduslisten() const { return {cboLL, cboLL1, cboLL2, cboLL3}; }

    // The look-up fields: the head's, and one of each per row.
    LookupField m_kunde, m_steuergruppe, m_preisliste, m_zahlungsziel, m_standort, m_vertreter, m_tour,
        m_bankverbindung;
    std::array<LookupField, PositionRows::RowCount> m_artikel, m_lagerstelle, m_ustsatz;
    // The rows' storage-place and VAT-rate lists: rows whose lists are the same read them once.
    std::shared_ptr<ListShare> m_rowLists = std::make_shared<ListShare>();

    PositionArray m_positionen;
    PositionRows *m_zeilen = nullptr;
    // `Neu` runs as the first step of `Laden`.
    bool m_imLaden = false;
    // While a stored document is taken over: its load reads its own address, not the list.
    bool m_headFollows = false;
    // The kind's address list was left unread for a load that followed.
    bool m_addressListOpen = false;
    // A hand-over was taken at this activation: the set-up ran and the record is open (or, for
    // an action that opens nothing, the window was emptied).
    bool m_takenOver = false;
    // A befehl button was pressed with the mouse: its click waits for the leave check.
    bool m_befehlGedrueckt = false;
    // The totals as last shown; the save stores them.
    DocumentTotals m_summen;
};

// Registers the document editor with the journal's editors.
void vorgaenge1FensterRegistrieren();
