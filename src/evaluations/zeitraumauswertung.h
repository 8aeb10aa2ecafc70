#pragma once

#include "ui_zeitraumauswertung.h"
#include "reports/auswertungsdruck.h"

#include "common/steps.h"
#include "platform/sqlfilter.h"

#include <functional>

class DateField;
class FilterList;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

// How a period evaluation uses the frame.
struct ZeitraumArt
{
    // One key date: `txtDatumVon` alone, without "bis", the second field and the quick buttons.
    bool stichtag = false;
    // "Monat:" and "Jahr:" take the journal's month and year; otherwise today's.
    bool journalZeitraum = true;
    // The export name puts the date before the report's name ("dd.mm.yyyy_Bericht").
    bool datumVorBericht = false;
};

// The period evaluations: a date range (`txtDatumVon`, `txtDatumBis`, stored form "yyyymmdd")
// with the quick buttons "Heute", the month and the year of the journal, and "Alle" (from the
// window's first date to today), the window's own choices below it, and the print group. The
// selection (`GlobalerFilter` of the instances) bounds the window's date column by the range,
// tries the query and sets `KeineDaten`; an empty range or an emptied field selects nothing.
// The form (zeitraumauswertung.ui) holds the dates and an empty `auswahlZeile`, where an
// instance lays out its choices between the dates and the print group.
class Zeitraumauswertung : public AuswertungsDruck, public Ui::Zeitraumauswertung
{
    Q_OBJECT
public:
    Zeitraumauswertung(const QString &name, const ZeitraumArt &art = {}, QWidget *parent = nullptr);

    // 0 while the last selection may be printed, 1 when it was empty or failed.
    int KeineDaten = 0;

    void cmdHeute_Click();
    void cmdMonat_Click();
    void cmdJahr_Click();
    void cmdAlle_Click();

    const ZeitraumArt &art() const { return m_art; }

protected:
    // The templates the chooser offers (their names contain this).
    virtual QString reportFilter() const = 0;
    // The dates of the window's data in ascending order; the first one starts "Alle".
    virtual QString allQuery() const = 0;
    // The initial choices, after the range became today.
    virtual void initialSelection() {}
    // After a quick button set the range (lists that follow the period).
    virtual void periodSet() {}
    // Where Enter moves the focus from `watched` (the choices of the instance); the frame handles
    // the dates and the chooser. Null: the key stays with the control.
    virtual QWidget *enterSuccessor(QObject *watched);
    // The first choice, reached by Enter from the last date field.
    virtual QWidget *firstSelection() = 0;

    // The range on `spalte`, both ends included; an empty field matches nothing.
    SqlFilter zeitraum(const QString &spalte) const;
    // The test query of a selection: true when `sql` (a SELECT) returns a row. No row gives the
    // window's "Datensatz" message, a failure its "speichern" message; either sets `KeineDaten`.
    bool zeilenVorhanden(const QString &sql, const QVariantList &werte);
    // The window's two-part "nothing found" message.
    void keineDatensaetze();
    // The period is "yyyymmdd" to "yyyymmdd" (one key date: both the same).
    void zeitraumSetzen(const QString &von, const QString &bis);

    // The message of a selection that found nothing or failed, as the work-table and list
    // selections give it ("ll", "GlobalerFilter"); sets `KeineDaten`.
    void globalerFilterFehler();

    // The print of the windows that prepare their rows themselves (a list job over the report
    // host's `datLL1`): template, export name, connections and the plant's variables, then
    // `prepareRows`, then the list job or its designer; `datLL1` is empty again afterwards.
    void listeDrucken();
    // Fills `datLL1`; `KeineDaten` 1 (after its message) stops the print.
    virtual void prepareRows() {}

    enum class RowCount { Da, Keine, Fehler, Cancelled };
    // Opens the rows of `abfrage` (given the checked order of the chosen template, or none) into
    // `datLL1`; a failure (`fehler`) leaves `datLL1` empty. The job's box counts the rows as they
    // come; an abort there leaves `datLL1` empty and `KeineDaten` 1 (Cancelled). Unless there
    // are rows, the box is closed again before the caller says why.
    // `sql` (whose rows have the columns `spalten`) cut down to the columns the chosen template
    // prints, for a job that prints: ten years of a query over six tables copy seven of its
    // columns, not all.
    QString onlyPrintedColumns(const QString &sql, const QStringList &spalten);
    RowCount zeilenOeffnen(const std::function<QString(const QString &ordnung)> &abfrage, const QStringList &spalten,
                           const QVariantList &werte, StepError &fehler);

    QString exportName() const override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter acts as Tab on `w` too (the instance's choices).
    void enterChain(QWidget *w);
    // A container in `auswahlZeile` for an instance's own form (its choices), with `stretch`.
    QWidget *choiceContainer(int stretch = 1, Qt::Alignment alignment = {});
    // A framed selection list with its "Alle" button below it, on the background panel.
    QGroupBox *listenRahmen(const QString &rahmen, const QString &titel, const QString &liste, const QString &knopf,
                            FilterList *&l, QPushButton *&alle);

private:
    void Form_Load();
    ZeitraumArt m_art;
    bool m_geladen = false;
};
