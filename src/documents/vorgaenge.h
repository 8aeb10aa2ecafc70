#pragma once

#include "ui_vorgaenge.h"
#include "common/journallink.h"
#include "platform/db.h"
#include "platform/sqlfilter.h"
#include "ui/windowbase.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

struct RecordChange;

class DataControl;
class DateField;
class FilterGrid;
class JournalDeviceHost;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct DbError;
namespace JournalSummen {
class Rechner;
}

// The journal: the tree of record kinds that the program type and the user's rights offer, and
// the list of the chosen kind for the chosen period, one grid per kind over the one data control
// `datvorgänge`. It holds the serial devices of the second scale, the radio display and the mixer
// scale while it is open. One instance; other windows reach it by name, the editors it opens
// through the JournalLink it registers while it is loaded.
//
// Each of the 22 grids answers the same events through the handlers `grd_…` below, with the
// column, sort, format and filter tables of its own (Journalliste::grids).
class vorgaenge : public WindowBase, public JournalLink, public Ui::vorgaenge
{
    Q_OBJECT
public:
    explicit vorgaenge(QWidget *parent = nullptr);
    ~vorgaenge() override;

    // The open journal, or null.
    static vorgaenge *instanz();

    // Public procedures.
    // The list query of the current kind `JournalArt`: its condition `JournalFilter` (kind,
    // period, active state), the kind's grid and caption, the query of `datvorgänge`. A failure
    // is reported and leaves the list and its condition as they were.
    void Anzeige();
    // The grid of the current kind (kinds 1-4, 7, 13, 14, 17, 20, 25, 40-47), or null.
    FilterGrid *JournalGridHolen() const;
    // Chooses the node with that key (JournalKnoten), the kind it stands for (JournalArt) and
    // shows the kind's list; switches the second scale's display and lamps.
    void ArtAusKnoten(const QString &knoten);
    // The sum and mean rows under the current kind's grid, over the list's condition
    // (JournalSummen). A failure is thrown once the label column is written.
    void summenZeileBerechnen();
    // The enabled state of the commands for the kind, its list and the user's right.
    void funktionen();
    // The journal's right check of the current kind. Mode 0: the journal's own commands (a user
    // who may only read keeps change, to open a record for reading, and print); mode 1: the
    // window `frm` asks for itself, its `cmdok` follows the right. Returns `NurLesen` (1 = read
    // only) for the asking window; nothing changes for a user without an account row.
    int BenutzerVerwaltung(int modus, QWidget *frm = nullptr);
    // Makes the record remembered (`standOn()`) the list's current record again.
    void positionieren();
    // The list queried again (`Anzeige`) and standing on the record remembered.
    void refreshView();
    // What the journal does when a store announces a change: the list is read again and stands
    // on the record the notice names, when it is one of the list's kind (the new document of a
    // conversion, the first source where the list shows the sources; after a delete the row that
    // followed the deleted one).
    void recordChanged(const RecordChange &c);
    // The key of the row that follows the rows `geloescht` in the list as it was read (the first
    // row after the first of them that is not deleted; past the end the last such row), 0 for
    // none.
    qint64 followingRow(const QList<qint64> &geloescht) const;
    // The master data a new record of the kind needs: 1 when present, else 0 after the message.
    int KontrolleKunden();
    int KontrolleArtikel();
    // Shows a document the conversion made of kind `art` (1, 2, 3, 4, 7, 13, 14 or 17), in its
    // kind's list, and opens it for completion; any other kind, or a key the list does not hold,
    // does nothing.
    void KonvertierungOeffnen(int art, qint64 schluessel, bool abziehen = false);
    // The current record and the other rows selected in the kind's grid, in the order of their
    // selection; the list's current row does not move.
    QList<qint64> auswahlListe(bool mitAuswahl) const;
    // Rows are selected in the kind's grid and the current record is not among them (the cursor
    // was moved away from the selection, as Ctrl with an arrow key or End does).
    bool aktuellerAusserhalbAuswahl() const;
    // The weighings of one ticket (`WiegungenAuswahl`, keys of `Wiegungen`): the check's result
    // code (AusWiegungen), the gross weighing first, the work table written. A failure of the
    // last is reported and returns false: nothing is printed then.
    int KontrolleAusWiegungen(int anzahl);
    void ReihenfolgeAusWiegungen();
    bool SpeichernAusWiegung(int anzahl);

    // Event handlers.
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void Form_Unload();
    void tvvorgaenge_NodeClick(QTreeWidgetItem *node);
    void cbojahr_Click();
    void cbomonat_Click();
    void cboTag_Click();
    void cboFilter_Click();
    void cmdjahrealle_Click();
    void cmdjahrezurueck_Click();
    void cmdjahreweiter_Click();
    void cmdmonatalle_Click();
    void cmdmonatzurueck_Click();
    void cmdmonatweiter_Click();
    void cmdTagAlle_Click();
    void cmdTagZurueck_Click();
    void cmdTagWeiter_Click();
    void cmdTagHeute_Click();
    void txtDatumVon_Change();
    void txtDatumBis_Change();
    void panjahr_Click();
    void cmdschliessen_Click();
    void cmdneu_Click();
    void cmdaendern_Click();
    void cmdkopieren_Click();
    void cboAendern_Click();
    void cmdloeschen_Click();
    void cmdimport_Click();
    void cboLL_Click();
    void cmdLL_Click();
    void cboRechnung_Click();
    void cmdRechnung_Click();
    // The grids' events.
    void grd_Click();
    void grd_DblClick(FilterGrid *grd);
    void grd_FilterChange();
    void grd_GotFocus();
    void grd_HeadClick(FilterGrid *grd, int ColIndex);
    void grd_LostFocus(FilterGrid *grd);
    void grd_RowColChange(FilterGrid *grd);

    // The editors' services (JournalLink).
    std::optional<qint64> browse(int richtung) override;
    void standOnRecord(qint64 schluessel) override
    {
        standOn() = schluessel;
        refreshView();
    }
    void periodAll() override;
    void focusBack() override;
    int talvikAktiv() const override;
    void vorschau() override { cmdLL_Click(); }
    JournalDeviceHost *secondScale() const override { return m_devices; }

    // The node of the tree with that key, or null.
    QTreeWidgetItem *knotenMitSchluessel(const QString &schluessel) const;
    JournalDeviceHost &geraete() const { return *m_devices; }
    // The list that narrows the current kind to one stored `Art` (0 = none).
    int nurArt() const { return m_nurArt; }

    // The fixed controls are the form's (vorgaenge.ui); these are made in code, under their
    // specified names.
    QList<FilterGrid *> grids;

    DataControl *datvorgaenge;
    DataControl *datvorgaengetemp;
    DataControl *dattemp;
    DataControl *datTemp1;
    DataControl *datBewegungen;
    DataControl *dateinstellungen;
    DataControl *datbetrieb2;
    DataControl *datkostenstellen;
    DataControl *dateinheiten;

    // While the period lists are put back to the whole period because a date range was entered:
    // their handlers then keep the dates.
    bool DatumSperre = false;
    // The right the last check found for the kind it checked: -1 read only, 0 may change.
    int ArtNurLesen = 0;
    // The weighings of the ticket being printed, gross weighing first.
    QList<qint64> WiegungenAuswahl;

protected:
    void frameActivated() override { Form_Activate(); }
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // While an import talks to its device, the journal takes no command and does not close.
    bool m_importLaeuft = false;
    void KnotenHinzufuegen(int ebene, const QString &codes, const QString &eltern, const QString &schluessel);
    void buildTree();
    void fillPeriodLists();
    void fillCommandLists();
    void FilterEintraegeSetzen();
    void SpaltenFilter();
    void FilterWeitere();
    // Each appends the period chosen to the journal's condition and gives its clauses alone where
    // they hold the date to a range (a year, or dates from and to); nothing otherwise.
    SqlFilter DatumFilterDatum1();
    SqlFilter DatumFilterDatum();
    SqlFilter DatumFilterProbennahme();
    SqlFilter datumFilter(const QString &spalte);
    void JahrMonatTagZuruecksetzen();
    void DatumVonBisLeeren();
    // A period list's choice: the date range emptied, the list queried, a chosen entry stored.
    void periodChosen(QComboBox *liste, const char *feld);
    void storePeriod(const char *feld, int wert);
    // Sets a list's entry as the program does and runs its Click handler.
    void waehlen(QComboBox *liste, int index);
    void weiter(QComboBox *liste);
    void zurueck(QComboBox *liste);
    // The sort list of the kind's table.
    QString &sortierung(const QString &tabelle) const;
    void openDevices();
    void fehler(const QString &aktion, const DbError &e);
    void RechteCodesPruefen(const QString &codes);
    void MesswerteSpalten();
    // The measured-value columns whose footer is the mean alone (set by `MesswerteSpalten`).
    QSet<QString> m_meanOnlyFields;
    // What the list set-up does for a kind with a list: caption, grid, import button, the filter
    // cells' clauses, the stored sort order, the kind's own steps, the sum row.
    void setUpList(int art);
    // The hand-over of a command: the kind of the record it opens (the row's own kind in the
    // invoice lists), and the editor of that kind opened with its caption.
    int handedOverKind(bool neu) const;
    void editorOeffnen(int art, int aktion);
    // The key of the current record, 0 without one.
    qint64 aktuellerSchluessel() const;
    // A year, month or day chosen, or a date range typed: the list shows one period.
    bool periodChosen() const;
    // Whether a command that writes may run for the kind: false for a read-only user.
    bool darfAendern(int art);
    // The current row remembered for the editors and for positioning; errors reported where
    // the grid says so.
    void rememberRow(FilterGrid *grd);
    // The columns of a table, with those declared CURRENCY.
    struct Spalten
    {
        QStringList namen;
        // The declared type of each column, by its name's collation key: a filter cell names its
        // column as the list does, in any case.
        QHash<QByteArray, QString> typen;
    };
    const Spalten &spalten(const QString &tabelle);
    // Queries `SELECT 1 ...` with the values bound: whether a row exists.
    bool vorhanden(const QString &sql, const QVariantList &werte = {});
    void meldung(const QString &text);
    // The sum row and the place in the list after records were deleted.
    void nachLoeschen();
    // The print of one record by its kind; false ends the command (the message was shown).
    struct Druckauftrag;
    bool belegVorbereiten(Druckauftrag &a, qint64 schluessel, bool suchen);
    bool befuellungVorbereiten(Druckauftrag &a, qint64 schluessel, bool suchen);
    bool wiegescheinVorbereiten(Druckauftrag &a);
    bool vertragVorbereiten(Druckauftrag &a, qint64 schluessel, bool suchen);
    // False when the user cancelled the job: the command ends.
    bool druckAusfuehren(const Druckauftrag &a);
    // Applies the printer of a stored list position of print line `formularslot`.
    void druckerAnwenden(int formularslot, const QVariant &position);
    // Whether a shipped template is in the plant's own report folder or the program's.
    bool vorlageVorhanden(const QString &name) const;

    JournalDeviceHost *m_devices;
    int m_nurArt = 0;
    // The key of the record the list stands on after it is read again (`journalStandOn`).
    static qint64 &standOn();
    // While the journal's own delete runs: its notices leave the list as it is, which is read
    // again once after the last delete (`nachLoeschen`).
    bool m_deleting = false;
    // While a node is chosen; the condition of the rows `datvorgänge` holds.
    bool m_nodeChanging = false;
    // Set by a list shown without a failure: a node switch whose active-state list already showed
    // the new kind's list does not read and show it a second time.
    bool m_shown = false;
    // The grid a node switch shows once its list is read: shown before, it would take in the
    // previous kind's rows first and then the new ones.
    QPointer<FilterGrid> m_gridAfterChange;
    // The node the keys made current and chose: the click that made it current chooses it no
    // second time.
    QTreeWidgetItem *m_chosenItem = nullptr;
    SqlFilter m_gelesen;
    // What the rows on show were read under: a list or sum row asked for again under the same
    // condition while no row changed is the answer already on show.
    Db::ChangeStamp m_readStamp;
    struct Summen
    {
        int art = 0;
        SqlFilter filter;
        Db::ChangeStamp stand;
        bool operator==(const Summen &) const = default;
    };
    std::optional<Summen> m_totalsRead;
    // The sum row whose aggregate runs on the reader thread.
    std::optional<Summen> m_totalsRunning;
    std::unique_ptr<JournalSummen::Rechner> m_totalsCalculator;
    QHash<QString, Spalten> m_spalten;
    bool m_geladen = false;
    bool m_loadTried = false;
    bool m_activateAfterLoad = false;
    bool m_unloaded = false;
};

// Registers the journal "vorgänge" with the window factory.
void vorgaengeFensterRegistrieren();
