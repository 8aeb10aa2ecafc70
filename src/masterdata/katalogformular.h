#pragma once

#include "ui_katalogformular.h"
#include "cataloguetable.h"

#include "common/loadedrecord.h"
#include "common/windowmode.h"
#include "platform/currency.h"
#include "ui/recordfields.h"
#include "ui/windowbase.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class DataControl;
class FilterGrid;
class NumberField;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class ParentLookup;
class stamm;
struct DbError;

// What a catalogue editor names: window, table, panel and tab strip, grid caption, and whether
// its save stamps the row and its load applies the catalogue's write right.
struct CatalogueParameters
{
    QString fenster;      // objectName, the form part of every text key
    QString titel;        // design caption
    QString tabelle;      // list query, number query, save, record stamps
    QString panel;        // "panKostenstellen"
    QString reiter;       // "tabKostenstellen"
    QString gridTitel;    // design caption of grd: the key of the stored sort column
    bool stempeln = true; // the save writes the record stamps
    // A refused name shows its message; without it the name is refused silently.
    bool nameMeldung = true;
    // A name may begin with a number ("12", "3 Silo"); otherwise such a name is refused, since
    // the look-ups read a leading number as the row's number.
    bool nameMitZahl = false;
    // A click on a column heading stores the sort for the next opening.
    bool sortierungSpeichern = true;
    // The highest number a row may hold: the number check refuses above it, the proposal wraps
    // to 0 once the highest row has reached it.
    qint64 hoechsteNummer = 999;
    // Two rows may not share a number; a catalogue that allows it proposes the next number all
    // the same.
    bool eindeutigeNummer = true;
    // A third list column after number and name (none when empty): its field, which its filter
    // cell narrows by prefix, and the sort key a click on its heading stores.
    QString zusatzSpalte{};
    QString zusatzSortierung{};
    // The column the number field shows and saves, the list's first column; its heading and the
    // sort key a click on it stores.
    CatalogueTable::NumberColumn nummerSpalte{};
    QString nummerSortierung = QStringLiteral("Nummer");
};

// The catalogue editor: a filtered, sorted list of one catalogue table beside two pages with
// the current row's fields, and the commands new, copy, delete, OK and close. Every catalogue
// editor of the program is an instance; an instance with more fields adds them through the
// hooks below, at the places where its steps belong.
//
// The editor takes the read-only state into itself: the catalogue right when it loads (the
// master-data window checks it just before), the master-data level each time it is activated.
class Katalogformular : public WindowBase, public EditState, public Ui::Katalogformular
{
    Q_OBJECT
public:
    Katalogformular(const CatalogueParameters &p, stamm *baum = nullptr, QWidget *parent = nullptr);
    ~Katalogformular() override;

    const CatalogueParameters &parameter() const { return par; }
    stamm *baum() const;

    // Public operations in their interface order. An instance adds its steps through the hooks
    // below, or replaces Laden, Neu, Speichern or kontrollieren as a whole (the list, the modes
    // and the commands stay the template's). The SQL of the list, the numbers and the save is the
    // CatalogueTable's.
    void Aktivieren(int zwang);
    void Anzeige();
    void funktionen();
    virtual void kontrollieren();
    virtual void Laden();
    void loeschen();
    virtual void NeueNummer();
    virtual void Neu();
    virtual void Speichern();
    void ueberschrift();
    void positionieren();

    // Event handlers (public: several are also called as procedures).
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_KeyPress(int &KeyAscii);
    void Timer1_Timer();
    void cbo_Click();
    void grd_GotFocus();
    void grd_LostFocus();
    void grd_FilterChange();
    void grd_HeadClick(int ColIndex);
    void grd_RowActivate();
    void grd_KeyDown(int &KeyCode, int Shift);
    void dat_Reposition();
    void dat_Validate(int &Action, int Save);
    void txtnummer_GotFocus();
    void txtnummer_OutOfRange(int &Code);
    void txtnummer_KeyPress(int &KeyAscii);
    virtual void txtnummer_LostFocus();
    void chkaktiv_GotFocus();
    void chkaktiv_KeyPress(int &KeyAscii);
    void chkaktiv_LostFocus();
    void txtbezeichnung_GotFocus();
    void txtbezeichnung_KeyPress(int &KeyAscii);
    void txtbezeichnung_LostFocus();
    void txtanmerkung_GotFocus();
    void txtanmerkung_LostFocus();
    virtual void cmdneu_Click();
    virtual void cmdkopieren_Click();
    void cmdloeschen_Click();
    void cmdok_Click();
    void cmdschliessen_Click();

    // Twips (the designed sizes) in pixels, at 15 twips to the pixel.
    static int px(int twips) { return qRound(twips / 15.0); }

    // The read-only state taken into the window: the catalogue's write right (-1 read only, 0 may
    // change), which the master-data window checks just before the window loads, and the
    // master-data level, which each activation asks for.
    bool nurLesen() const;
    int nurLesenRecht() const { return m_NurLesenRecht; }
    void setNurLesenRecht(int NurLesenRecht) { m_NurLesenRecht = NurLesenRecht; }

    // The fixed controls are the form's (katalogformular.ui); these are made in code, under the
    // names the texts and the shared routines use.
    QTimer *Timer1;
    DataControl *dattemp;
    DataControl *datkontrolle;
    DataControl *dat;
    QVector<QWidget *> pan1;

    // State. Kontrolle, Fehler, exitsperre1 and SpeicherStatus come from EditState.
    WindowMode Modus = WindowMode::Idle;
    int SpeicherFehler = 0;
    int Ladesperre = 0;
    QString Filterbedingung;
    QString Sortierung;

    // The instance's stored fields (see setStoredFields).
    const QList<RecordField> &storedFields() const { return m_storedFields; }

protected:
    bool canReloadRecord() const override;
    void reloadRecord() override;
    // The shown stored row differs from what its load showed, after a field was entered.
    bool changedSinceLoad() override;
    // Hooks of the instances with more fields, called where their steps belong.
    virtual void formLoadExtra() {}                          // set-up, after the sort column is loaded
    virtual void loadExtra() {}                             // Laden, after the name, before the remark
    virtual void newExtra() {}                               // Neu, after the name, before the remark
    virtual void saveExtra() {}                         // Speichern, after the name, before the remark
    virtual void enableExtra(bool ein) { Q_UNUSED(ein) } // Aktivieren, with the other fields
    virtual void checkExtra() {}                     // kontrollieren, after the name check
    // The Enter chain from the field after the number on (the name, unless an instance puts
    // fields before it); its last field moves to cmdok or the list.
    virtual QList<QWidget *> enterChain() const;
    // The order of the Tab key.
    virtual QList<QWidget *> tabReihenfolge() const;

    // Hooks of the instances that keep more than their row, or change a step of the template.
    // Each does nothing in the template; an instance overrides only what it needs.
    //
    // After the row and its record stamps are written, with the row's key, inside the save's
    // transaction: a DbError it throws undoes the row too and is reported as the save's failure
    // (nothing of the save stays). Rows an instance keeps beside its own are written here.
    virtual void afterRowWritten(qint64 schluessel) { Q_UNUSED(schluessel) }
    // The instance's stored fields beyond the template's own, in the order of the load (see
    // RecordField): each shown after the name (before `loadExtra`), preset for a new row (before
    // `newExtra`), written after the name (before `saveExtra`) and enabled with the others.
    void setStoredFields(QList<RecordField> fields) { m_storedFields = std::move(fields); }
    // The rows an instance keeps beside its row, by the row's key in their `keyColumn` (a
    // curve's value pairs, an article group's tax matrix): read with the row as it is loaded, and
    // checked inside the save's transaction, before `saveExtra`, to be still stored so; rows
    // another workstation changed or deleted meanwhile refuse the save, as a change of the row
    // itself does.
    virtual QList<LoadedRecord::Part> sideParts() const { return {}; }
    // What an instance holds beyond the fields its pages show (rows paged through a few fields),
    // as a save would write it: a change there is a change of the row.
    virtual QStringList sideValues() const { return {}; }
    // After the user confirmed a delete and before the row goes, with the row's key, inside the
    // delete's transaction: a DbError it throws keeps the row and everything the step deleted.
    virtual void beforeRowDeleted(qint64 schluessel) { Q_UNUSED(schluessel) }
    // How the number column's filter cell selects: the number typed, or a prefix of the number's
    // decimal text.
    virtual CatalogueTable::NumberMatch numberMatching() const { return CatalogueTable::NumberMatch::Equal; }
    // When the name check refuses the name: before the first page and the message are shown.
    virtual void nameRefused() {}
    // First step of a load that loads (not of one the window's own save blocked), before the
    // fields are emptied and filled.
    virtual void beforeLoad() {}
    // Adds a page between "Allgemeine Daten" and "Anmerkung" (the remark page stays last);
    // returns its index. Called by an instance's constructor.
    int seiteEinfuegen(QWidget *seite, const QString &titel);
    // A number field an instance adds, whose check on leaving is `pruefen` (registered for its
    // LostFocus by the instance, with `feldAnmelden` or its own handlers): the field's own refusal
    // of an entry that is no number is reported by that check, which asks `eingabeAbgewiesen`:
    // on leaving, or at once when the field keeps the focus (Enter taken by the field). So the
    // control the focus went to does not check itself as well.
    void zahlfeldAnmelden(NumberField *feld, std::function<void()> pruefen);
    // Whether the field refused an entry since its check last asked; asking clears it.
    bool eingabeAbgewiesen(NumberField *feld);
    // The leave check of an amount field: its text read with two decimals (further ones cut), refused
    // below 0 and above `hoechstens` hundredths, or when the field refused an entry itself. A
    // refusal is the field's message; `entschaerfen` as for rejectField.
    void betragPruefen(NumberField *feld, qint64 hoechstens, bool entschaerfen);
    // An amount field from 0 to `hoechstens` in one pattern for showing and editing, right-aligned,
    // decimals beyond the pattern's cut off.
    static NumberField *betragsfeld(const QString &name, const QString &format, Currency hoechstens);
    // The same for a field of a form.
    static NumberField *betragsfeld(NumberField *feld, const QString &format, Currency hoechstens);
    // A stored amount into its field (Null: empty), and the field's amount to store (empty: 0).
    static void betragZeigen(NumberField *feld, const QVariant &gespeichert);
    static QVariant betrag(const NumberField *feld);
    // Key handling of a control: Enter (13) reaches `handler` first; a handler that leaves the
    // key makes OK the default button as everywhere in the window.
    void onKeyPress(QWidget *w, std::function<void(int &)> handler);

    // Registers a look-up field an instance adds: entering it starts editing and lists, typing
    // searches, a chosen row is taken, Enter follows the Enter chain; leaving it runs `verlassen`
    // (the look-up's own check when none is given).
    void nachschlagAnmelden(ParentLookup &l, std::function<void()> verlassen = {});
    // A caption panel of a field an instance adds.
    static QLabel *beschriftung(const QString &name, const QString &text);
    // The light-yellow background of a field that must not be left empty.
    static void pflichtfeld(QWidget *feld);
    // A further row of the first page: label and field (without a label, the field spans both).
    void feldZeile(QLabel *label, QWidget *feld, int breite = 0);
    // The rows of a form's grid as further rows of the first page, in the form's order: a label in
    // the first column and its field in the second (with the cell's alignment), or a field over
    // both. The emptied form widget is deleted.
    void formZeilen(QWidget *formular);
    // An instance's form set up on a widget of its own (for formZeilen and the instance's own
    // placing); usable in the member initialisers, before look-ups that take the form's controls.
    template <class Form> static QWidget *formular(Form &form)
    {
        auto *w = new QWidget;
        form.setupUi(w);
        return w;
    }
    // Registers a field an instance adds: entering it starts editing, leaving it runs `verlassen`,
    // Enter follows the Enter chain.
    void feldAnmelden(QWidget *feld, std::function<void()> verlassen);
    // The shared steps of a text field that must not be empty and, with `zahlTest`, must not begin
    // with a number other than 0: fails with the field's message, the first page, the focus back;
    // `abgewiesen` runs first when it fails.
    void namePruefen(QLineEdit *feld, bool zahlTest, const std::function<void()> &abgewiesen = {});
    // A field's failure: `Fehler` 1, first page, the field's message, focus back. `entschaerfen`
    // clears `Kontrolle`, so the control the focus went to does not check itself as well; a check
    // that keeps it armed passes false.
    void rejectField(QWidget *feld, bool entschaerfen = true);
    // The checks of an instance that replaces kontrollieren, in their order: each runs while the
    // ones before passed; `Fehler` tells the outcome.
    void pruefungen(const QList<std::function<void()>> &reihe);
    void feldBetreten();
    void enterWeiter(QWidget *von, int &KeyAscii);
    // The current row's value of a field; Null when the list has no row or lacks the field.
    QVariant wert(const QString &feld) const;
    void setzen(const QString &feld, const QVariant &v);
    static QString text0(const QVariant &v);

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void frameActivated() override { Form_Activate(); }
    void frameDeactivated() override { Form_Deactivate(); }

    const CatalogueParameters par;

private:
    // What the list does before it leaves the current row: the checks, then the save of a changed
    // row. False when the row must stay (a check or the save failed). Only a row whose fields were
    // entered is checked: a stored row that fails today's checks can still be passed over.
    bool zeileVerlassen();
    void zeileGewaehlt(int zeile);
    // The move of a row activation: to the number on the first page, else to the new button.
    void zurZeile();
    // The fields after the list mode is back: the current row, or empty and disabled.
    void showCurrentRow();
    void setDefaultButton();
    // The Tab order as the controls that take the focus: the list's filter cells after the list,
    // the tab strip for the tab widget.
    QList<QWidget *> tabStops() const;
    QWidget *masterFrame() const;
    // A field of the shown stored row entered, or typed into after Ok stored it: the row is
    // checked for a change from then on, and Ok stores it once it shows one.
    void changeBegins();
    // Ok enabled while the stored row shown differs from its load.
    void showWhetherChanged();
    // What the row's fields hold as a save would take them: every entry field of the pages, the
    // stored fields as written and the instance's side values.
    QStringList shownRow() const;

    const CatalogueTable m_tabelle{par.tabelle, par.stempeln, par.hoechsteNummer, par.eindeutigeNummer,
                                   par.nummerSpalte};
    QPointer<stamm> m_baum;
    // The next row of page 0 for the fields an instance adds below the form's.
    int m_zeilen = 0;
    QHash<QWidget *, std::function<void(int &)>> m_tasten;
    QSet<NumberField *> m_refused;
    int m_NurLesen = 0;
    int m_NurLesenRecht = 0;
    int m_loadedActivity = 0; // a stored activity other than 0 and 1, shown greyed
    // The row's key and the rows of `sideParts` as loaded (see there).
    QList<LoadedRecord::Part> sideRecordParts() const;
    LoadedRecord m_sideRows;
    QList<RecordField> m_storedFields;
    // What the shown stored row held as its load ended; none while no load completed.
    std::optional<QStringList> m_loadedRow;
    // The question before closing was answered "Abbrechen".
    bool m_keptOnClose = false;
};
