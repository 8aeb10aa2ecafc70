#pragma once

#include "ui_stammauswertung.h"
#include "reports/auswertungsdruck.h"
#include "reports/reportdatasource.h"

#include "platform/sqlfilter.h"

#include <QList>
#include <QVector>

class DataControl;
struct RecordSource;
class FilterGrid;
class FilterList;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

// A column of the single-selection grid: caption, field, and the order a click on its heading
// chooses (empty: the order stays); `filter` when its filter cell narrows the list.
struct StammSpalte
{
    const char *caption;
    const char *feld;
    const char *sortierung;
    bool filter;
};

// A selection list: the catalogue rows that some master row names through `referenz`; without a
// catalogue, the distinct texts of `referenz` in the active master rows.
struct StammListe
{
    const char *name;
    const char *rahmen;
    const char *knopf;
    const char *katalog;
    const char *nameSpalte;
    const char *ordnung;
    const char *referenz;
    // Every row of the master table read for the list's keys, not a step per key: for a column
    // that nearly every row fills with a key of its own. Such a list is as long as the master
    // table: it is filled when needed (FilterList::fillWhenNeeded).
    bool jedeZeile = false;
};

// What an instance of the master-data evaluation names: window and caption, the master table and
// the names of its tab strip, grid and data control, the registry key of the grid's order and its
// default, the grid's columns, the selection lists, the print orders of `cboSortierung` (column
// lists of the master table) and the report names of the two kinds (none for labels: a second
// list kind).
struct StammParameter
{
    const char *fenster;
    const char *titel;
    const char *tabelle;
    const char *tab;
    const char *grid;
    const char *dat;
    const char *sortSchluessel;
    const char *standardSortierung;
    QList<StammSpalte> spalten;
    QList<StammListe> listen;
    QList<const char *> sortierungen;
    const char *listenBericht;
    const char *zweiterBericht;
    bool zweiterIstEtikett;
};

// The master-data evaluation: rows of one master table chosen on the tab "Globale Auswahl" (an
// activity choice, one list per catalogue, a print order) or marked one by one on the tab
// "Einzelauswahl" (the table's `Status` column: 1 marked), printed as a list or as labels.
// Conditions are bound SQL on the master table's columns; a list with entries of which none is
// selected selects no row, which the print reports as having nothing to print.
// The form (stammauswertung.ui) holds the band above the tab strip (`band`: sort and kind frames;
// an instance adds its own), the row under the grid (`gridZeile`: the mark buttons; an instance
// adds its own) and the print row (`unten`).
class Stammauswertung : public AuswertungsDruck, public ReportDataSource, public Ui::Stammauswertung
{
    Q_OBJECT
public:
    Stammauswertung(const StammParameter &p, QWidget *parent = nullptr);

    // One framed list per catalogue of the first tab, made in code; the rest is the form's.
    QVector<FilterList *> listen;
    QVector<QPushButton *> alleKnoepfe;
    DataControl *dat;

    const StammParameter &daten() const { return m_p; }
    // `AnzeigeArtikel`: the grid's list under its filter bar and order.
    void Anzeige();
    // `ListenBedingung`: the grid's list, "aktiv <> -1" and the filter bar's texts.
    SqlFilter ListenBedingung() const;
    // `AuswahlBedingung`: the global selection's condition on the master table.
    SqlFilter AuswahlBedingung() const;
    // The print order of `cboSortierung`, checked; empty for none.
    QString auswahlOrdnung() const;
    // The rows a print or fill takes: the global selection on the first tab, the marks on the
    // second.
    SqlFilter druckAuswahl() const;
    QString ListenSortierung() const { return m_listenSortierung; }
    // The grid's list of the table's columns `felder` (quoted) under `bedingung`, in the order of
    // its columns `sortierung` (names apart by commas).
    static RecordSource gridSource(const QString &tabelle, const QStringList &felder, const SqlFilter &bedingung,
                                   const QString &sortierung);

    void alle_Click(int liste);
    void cmdUebernehmen_Click();
    void cmdAktivieren_Click();
    void cmdDeaktivieren_Click();
    void grid_HeadClick(int spalte);
    // Keys "0" and "1" (main keyboard or keypad) on the current row.
    void grid_KeyDown(int key);
    void opt1_Click();
    void opt2_Click();
    void cmdLL_Click() override;

    // The chosen kind is printed per row from a query of its own (labels, form letters).
    virtual bool etiketten() const;

protected:
    std::optional<ReportFilter> auswahl() override;
    ReportDataSource *quelle() override { return this; }
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Hooks of the instances.
    // The activity piece of `cboFilter`'s entry `index` (0 to 2).
    virtual void aktivitaet(SqlFilter &f, int index) const;
    // After the lists were filled (the price lists of the price-list evaluation).
    virtual void listsLoaded() {}
    // The kind's own controls (the label count).
    virtual void kindChosen() {}
    // The entries of `cboFilter`.
    virtual QStringList filterEntries() const;
    // The field the filter cell of grid column `spalte` tests.
    virtual QString filterField(int spalte) const;
    // The print order of a print (the global selection's only, unless an instance orders both).
    virtual QString printOrder() const;
    // The rows of a label print, without condition: SELECT … FROM ….
    virtual QString labelQuery() const;
    // Report variables of a label print, declared before its rows.
    virtual void labelVariables() {}
    // Where Enter moves the focus from `watched` when Enter acts as Tab; none: Enter stays.
    virtual QWidget *enterSuccessor(QObject *watched);
    // The "no rows" message of a print.
    void keineDatensaetze();
    QString spalte(const QString &feld) const;

private:
    void Form_Load();
    void fillSelectionList(int i);
    void printLabels(int modus);
    bool askToMark(const QString &element);
    void markList(const QString &knopf, int von, int nach);
    StammParameter m_p;
    QString m_listenSortierung;
    bool m_geladen = false;
};
