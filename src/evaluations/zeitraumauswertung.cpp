/*
 * Runs the window in which a date range or a single key date is chosen and a report over it is
 * printed. The window fills itself on its first show: captions, today's range, the instance's own
 * choices, then the report chooser. The quick buttons set the range through zeitraumSetzen and
 * then call periodSet, so that an instance's lists can follow. Printing goes through listeDrucken,
 * which leaves the rows to the instance's prepareRows; that step can use zeilenOeffnen to fill the
 * report host's datLL1. KeineDaten set to 1 on the way stops the print.
 */
#include "zeitraumauswertung.h"

#include "reports/reporthost.h"
#include "reports/reportoutput.h"

#include "common/datacontrol.h"
#include "common/period.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/freememory.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "ui/datefield.h"
#include "ui/filterlist.h"
#include "ui/formsupport.h"
#include "ui/formularuebersetzen.h"
#include "ui/waitcursor.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// Today in the stored form, year first: 5 March 2024 gives 20240305. In this form the order of the
// texts is the order of the dates.
QString heute()
{
    return Clock::today().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

// Builds the widgets and leaves the filling to the first show. The instance's overrides can't be
// reached from here, because its part of the object is not constructed yet.
Zeitraumauswertung::Zeitraumauswertung(const QString &name, const ZeitraumArt &art, QWidget *parent)
    : AuswertungsDruck(name, parent), m_art(art)
{
    setupUi(this);
    panLL->setBuddy(cboLLFilter);
    // The fields of the range's end are hidden, not removed: zeitraumSetzen still writes
    // txtDatumBis, and zeitraum takes the start date for both ends.
    if (art.stichtag)
        for (QWidget *w :
             {static_cast<QWidget *>(panbis), static_cast<QWidget *>(txtDatumBis), static_cast<QWidget *>(cmdHeute),
              static_cast<QWidget *>(cmdMonat), static_cast<QWidget *>(cmdJahr), static_cast<QWidget *>(cmdAlle)})
            w->hide();

    // The print group is the evaluation base's: the print switch, the chooser beside the form's
    // caption, and close.
    untenLayout->insertWidget(0, druck);
    untenLayout->insertSpacing(1, 12);
    untenLayout->addWidget(cboLLFilter, 1);
    untenLayout->addSpacing(12);
    untenLayout->addWidget(cmdschliessen);
    // 10020 by 7875 twips.
    resize(668, 525);

    connect(cmdHeute, &QPushButton::clicked, this, &Zeitraumauswertung::cmdHeute_Click);
    connect(cmdMonat, &QPushButton::clicked, this, &Zeitraumauswertung::cmdMonat_Click);
    connect(cmdJahr, &QPushButton::clicked, this, &Zeitraumauswertung::cmdJahr_Click);
    connect(cmdAlle, &QPushButton::clicked, this, &Zeitraumauswertung::cmdAlle_Click);
    for (DateField *f : {txtDatumVon, txtDatumBis}) {
        enterChain(f);
        // Queued: the message box must not open inside the field's own focus change.
        connect(
            f, &EntryField::invalidEntry, this,
            [this, f] {
                FeldFehlerMelden(this, f);
                // The user corrects the entry where it was refused.
                f->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
    enterChain(cboLLFilter);
}

// From here on eventFilter sees the events of w before w does. A repeated call for the same widget
// adds no second filter, because Qt moves the existing one to the front.
void Zeitraumauswertung::enterChain(QWidget *w)
{
    w->installEventFilter(this);
}

QWidget *Zeitraumauswertung::choiceContainer(int stretch, Qt::Alignment alignment)
{
    auto *container = new QWidget(panHintergrund);
    auswahlZeile->addWidget(container, stretch, alignment);
    return container;
}

// l and alle are results, set before the return. The frame is the parent of both and deletes them
// with itself. The caller still has to put the returned frame into a layout, since none is chosen
// here.
QGroupBox *Zeitraumauswertung::listenRahmen(const QString &rahmen, const QString &titel, const QString &liste,
                                            const QString &knopf, FilterList *&l, QPushButton *&alle)
{
    auto *fra = new QGroupBox(titel, panHintergrund);
    fra->setObjectName(rahmen);
    l = new FilterList(fra);
    l->setObjectName(liste);
    // The lists share the window's width instead of asking for a list's default width each.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    l->setMinimumWidth(110);
    alle = new QPushButton(QStringLiteral("Alle"), fra);
    alle->setObjectName(knopf);
    auto *v = new QVBoxLayout(fra);
    v->addWidget(l, 1);
    v->addWidget(alle);
    return fra;
}

void Zeitraumauswertung::showEvent(QShowEvent *event)
{
    AuswertungsDruck::showEvent(event);
    // A window that is hidden and shown again keeps its dates and choices. The flag is set before
    // the load, so that a show event arriving during the load doesn't start a second one.
    if (!m_geladen) {
        m_geladen = true;
        Form_Load();
    }
}

void Zeitraumauswertung::Form_Load()
{
    try {
        formularuebersetzen(this);
    } catch (const DbError &) {
        // Without the text database the German captions stay.
    }
    const QDate heute_ = Clock::today();
    // Month and year fall back separately, and 0 counts as not set: a journal with month 3 and
    // year 0 gives March of the current year. cmdMonat_Click repeats the same choice, so the
    // caption and the range it sets must be kept in step.
    const int monat = m_art.journalZeitraum && g().JournalMonat != 0 ? g().JournalMonat : heute_.month();
    const int jahr = m_art.journalZeitraum && g().JournalJahr > 0 ? g().JournalJahr : heute_.year();
    if (monat >= 1 && monat <= 12)
        cmdMonat->setText(Period::monthCaption(monat));
    cmdJahr->setText(QString::number(jahr));
    // This already calls periodSet, so an instance gets periodSet once before its initialSelection
    // and must cope with choices that are not made yet.
    cmdHeute_Click();
    initialSelection();
    berichteFuellen(reportFilter());
}

// Writes the fields without calling periodSet; the quick buttons do that themselves afterwards.
void Zeitraumauswertung::zeitraumSetzen(const QString &von, const QString &bis)
{
    txtDatumVon->setValue(von);
    txtDatumBis->setValue(m_art.stichtag ? von : bis);
}

void Zeitraumauswertung::cmdHeute_Click()
{
    zeitraumSetzen(heute(), heute());
    periodSet();
}

void Zeitraumauswertung::cmdMonat_Click()
{
    const QDate heute_ = Clock::today();
    const int monat = m_art.journalZeitraum && g().JournalMonat != 0 ? g().JournalMonat : heute_.month();
    const int jahr = m_art.journalZeitraum && g().JournalJahr > 0 ? g().JournalJahr : heute_.year();
    const Period::Range b = Period::month(jahr, monat);
    // The journal always stands on a month; any other value sets no period.
    if (b.von.isEmpty())
        return;
    zeitraumSetzen(b.von, b.bis);
    periodSet();
}

void Zeitraumauswertung::cmdJahr_Click()
{
    const int jahr = m_art.journalZeitraum && g().JournalJahr > 0 ? g().JournalJahr : Clock::today().year();
    const Period::Range b = Period::calendarYear(jahr);
    zeitraumSetzen(b.von, b.bis);
    periodSet();
}

void Zeitraumauswertung::cmdAlle_Click()
{
    QSqlQuery q(PlantDb::plantDatabase());
    // After a failed query the range stays as it was and periodSet is not called.
    if (const DbError e = Db::query(q, allQuery())) {
        reportError(QStringLiteral("cmdAlle"), e);
        return;
    }
    // An earliest date read by min() is Null where there are no rows.
    const QString erster = q.next() ? q.value(0).toString() : QString();
    // Without data both ends become today, a range of one day.
    zeitraumSetzen(erster.isEmpty() ? heute() : erster, heute());
    periodSet();
}

SqlFilter Zeitraumauswertung::zeitraum(const QString &spalte) const
{
    SqlFilter f;
    const QString von = txtDatumVon->value();
    const QString bis = m_art.stichtag ? von : txtDatumBis->value();
    // An emptied field must not act as an open end, which would let rows of any date through; it
    // becomes a condition with no values instead.
    if (von.isEmpty() || bis.isEmpty())
        return f.in(spalte, {});
    f.dateFrom(spalte, von);
    f.dateTo(spalte, bis);
    return f;
}

bool Zeitraumauswertung::zeilenVorhanden(const QString &sql, const QVariantList &werte)
{
    // Reset first, so that the verdict of an earlier selection doesn't block this one. One fetched
    // row is enough for the answer; the rest of the result is not read.
    KeineDaten = 0;
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError e = Db::query(q, sql, werte)) {
        KeineDaten = 1;
        reportError(QStringLiteral("speichern"), e);
        return false;
    }
    if (!q.next()) {
        KeineDaten = 1;
        keineDatensaetze();
        return false;
    }
    return true;
}

void Zeitraumauswertung::keineDatensaetze()
{
    keineDatensaetzeMelden(objectName());
}

QString Zeitraumauswertung::exportName() const
{
    if (!m_art.datumVorBericht)
        return AuswertungsDruck::exportName();
    // The four characters of the mark before a report's name don't belong in a file name: "***
    // Liste" on 5 March 2024 gives "05.03.2024_Liste".
    QString bericht = cboLLFilter->currentText();
    if (bericht.startsWith(QStringLiteral("*** ")))
        bericht = bericht.mid(4);
    return Clock::today().toString(QStringLiteral("dd.MM.yyyy")) + u'_' + bericht;
}

QWidget *Zeitraumauswertung::enterSuccessor(QObject *watched)
{
    Q_UNUSED(watched);
    return nullptr;
}

// Returning true swallows the key, so that the control doesn't act on Enter as well. Other events
// and keys go on to the base.
bool Zeitraumauswertung::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || g().EnterAlsTab != 1)
        return AuswertungsDruck::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return AuswertungsDruck::eventFilter(watched, event);
    QWidget *naechstes = nullptr;
    // With a key date the second field is hidden and can't take the focus, so Enter goes straight
    // to the first choice.
    if (watched == txtDatumVon)
        naechstes = m_art.stichtag ? firstSelection() : txtDatumBis;
    else if (watched == txtDatumBis)
        naechstes = firstSelection();
    else if (watched == cboLLFilter)
        naechstes = druck->cmdLL->isEnabled() ? static_cast<QWidget *>(druck->cmdLL) : cmdschliessen;
    else
        naechstes = enterSuccessor(watched);
    // Without a successor the key stays with the control.
    if (!naechstes)
        return AuswertungsDruck::eventFilter(watched, event);
    // The date field takes what was typed before the focus leaves it.
    if (auto *feld = qobject_cast<EntryField *>(watched))
        feld->commit();
    naechstes->setFocus();
    return true;
}

void Zeitraumauswertung::globalerFilterFehler()
{
    KeineDaten = 1;
    const QString f = QStringLiteral("ll");
    const QString el = QStringLiteral("Allgemein");
    const QString teil = QStringLiteral("GlobalerFilter");
    dialogs().message(Texte::textlesen(f, el, teil, QStringLiteral("fehler")) + QStringLiteral("\n\n") +
                          Texte::textlesen(f, el, teil, QStringLiteral("fehler1")),
                      g().MeldungTitel2, Dialogs::Icon::Critical);
}

// Wraps the query unchanged as an inner SELECT and names the needed columns outside: of the
// columns a, b and c with b not printed, SELECT a, c FROM (sql) remains. The placeholders keep
// their number and order, so the caller's values still fit.
QString Zeitraumauswertung::onlyPrintedColumns(const QString &sql, const QStringList &spalten)
{
    // The designer lists every column, and a window that declares its rows itself may read any.
    if (druck->modus() == Ausgabemodus::Design || quelle())
        return sql;
    ReportHost &h = frmAus9();
    // No answer means that the template's columns are not known, and then the full query is kept.
    const std::optional<QStringList> benutzt = h.ListLabel1.fieldsUsedBy(h.LLVorlage, spalten);
    if (!benutzt || benutzt->size() == spalten.size())
        return sql;
    QStringList namen;
    for (const QString &n : *benutzt)
        namen << Db::quotedName(n);
    // A template that prints none of the columns still prints a line a row.
    if (namen.isEmpty())
        namen << QStringLiteral("1 AS ") + Db::quotedName(QStringLiteral("fermo_zeile"));
    return QStringLiteral("SELECT ") + namen.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + sql + u')';
}

Zeitraumauswertung::RowCount
Zeitraumauswertung::zeilenOeffnen(const std::function<QString(const QString &ordnung)> &abfrage,
                                  const QStringList &spalten, const QVariantList &werte, StepError &fehler)
{
    ReportHost &h = frmAus9();
    // Emptied before anything can fail, because the guard below and the final result both judge by
    // datLL1; old rows would pass for new ones.
    h.datLL1 = RowCopy();
    const auto boxZu = qScopeGuard([&h] {
        if (h.datLL1.isEmpty())
            h.ListLabel1.closeBox();
    });
    try {
        // The template's order is taken only as names of the rows' columns.
        QString ordnung = SortierungAusVorlage(h.LLVorlage, spalten);
        // The clause is cut to its bare list, since the ten characters of " ORDER BY " are
        // dropped: " ORDER BY a, b" reaches abfrage as "a, b". Without an order abfrage gets an
        // empty text.
        if (ordnung.startsWith(QStringLiteral(" ORDER BY ")))
            ordnung = ordnung.mid(10);
        std::optional<RowCopy> rows = openRecordsetWatched(onlyPrintedColumns(abfrage(ordnung), spalten), werte);
        // No copy at all means an abort; a copy without rows is a query that found nothing and
        // ends as Keine.
        if (!rows) {
            KeineDaten = 1;
            return RowCount::Cancelled;
        }
        h.datLL1 = std::move(*rows);
    } catch (const DbError &e) {
        fehler = StepError{Fehlernummer::von(e), e.text};
        return RowCount::Fehler;
    } catch (const NumberedError &e) {
        fehler = StepError{e.number(), e.description()};
        return RowCount::Fehler;
    }
    return h.datLL1.isEmpty() ? RowCount::Keine : RowCount::Da;
}

void Zeitraumauswertung::listeDrucken()
{
    const int modus = druck->modus();
    if (modus < Ausgabemodus::Vorschau || modus > Ausgabemodus::Pdf || eingabeAbgewiesen())
        return;
    // A box the rows' reading opened and no job took over goes before any message. The rows go
    // with the job that read them, once its box is closed: kept, they would be freed by the next
    // print before its box comes up, in a time that grows with their number.
    const auto boxZu = qScopeGuard([] {
        ReportHost &h = frmAus9();
        h.ListLabel1.closeBox();
        h.datLL1 = RowCopy();
        releaseFreeMemory();
    });
    try {
        WaitCursor warten;
        const QString export_ = vorlageWaehlen();
        LLVerbindungenSchliessen();
        LLVerbindungenOeffnen();
        LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Betrieb1"), 0);
        // The normal cursor is back before prepareRows, which may show messages.
        warten.restore();
        // Cleared directly before prepareRows, so that the test below sees this run's verdict
        // alone.
        KeineDaten = 0;
        prepareRows();
        if (KeineDaten == 1)
            return;
        if (modus == Ausgabemodus::Design) {
            // The guard would close the box only after the designer has returned, so it is closed
            // here first.
            frmAus9().ListLabel1.closeBox();
            LLDesignListe(quelle());
        }
        else
            LLDruckListe(quelle(), modus, export_);
    } catch (const DbError &e) {
        reportError(QStringLiteral("Drucken"), e);
    } catch (const NumberedError &e) {
        reportError(QStringLiteral("Drucken"), StepError{e.number(), e.description()});
    }
}
