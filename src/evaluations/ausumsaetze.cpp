/*
 * Offers the customer groups, customers, article groups and articles for the chosen direction and
 * period, and turns the selection into the condition for the report rows. A changed direction, a
 * date field left and a newly set period all lead to FilterlistenFuellen, which reloads the four
 * lists; a click in the article groups refills the articles alone. For printing, prepareRows runs
 * GlobalerFilter, which reads the controls afresh and leaves its outcome in KeineDaten.
 */
#include "ausumsaetze.h"

#include "umsatzauswahl.h"

#include "reports/reporthost.h"

#include "common/plantdb.h"
#include "platform/dberror.h"
#include "ui/datefield.h"
#include "ui/filterlist.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Appends to what the list already holds, so the articles of several groups can be gathered by
// repeated calls; the caller clears the list first.
void fuellen(FilterList *l, const QList<Stammauswahl::Eintrag> &eintraege)
{
    for (const Stammauswahl::Eintrag &e : eintraege)
        l->addEntry(e.text, e.schluessel);
}

// The selected keys as bind values. Callers treat an empty result apart, because an IN list needs
// at least one marker.
QVariantList gewaehlt(const FilterList *l)
{
    QVariantList out;
    for (qint64 k : l->selectedKeysLastToFirst())
        out << k;
    return out;
}

} // namespace

AusUmsaetze::AusUmsaetze(QWidget *parent) : Zeitraumauswertung(QStringLiteral("AusUmsaetze"), {}, parent)
{
    setWindowTitle(QStringLiteral("Auswertung Umsätze"));
    Ui::AusUmsaetzeAuswahl::setupUi(choiceContainer());

    // `clicked` answers the user only and is not emitted by setChecked, which is why
    // initialSelection calls the fill itself.
    connect(optAusgangsrechnungen, &QRadioButton::clicked, this, &AusUmsaetze::FilterlistenFuellen);
    connect(optEingangsrechnung, &QRadioButton::clicked, this, &AusUmsaetze::FilterlistenFuellen);
    connect(cmdKundengruppen, &QPushButton::clicked, lstKundengruppen, &FilterList::selectAll);
    connect(cmdKunden, &QPushButton::clicked, lstKunden, &FilterList::selectAll);
    connect(cmdArtikel, &QPushButton::clicked, lstArtikel, &FilterList::selectAll);
    connect(cmdArtikelgruppen, &QPushButton::clicked, this, &AusUmsaetze::cmdArtikelgruppen_Click);
    connect(lstArtikelgruppen, &QListWidget::itemClicked, this, &AusUmsaetze::ArtikelFilterlisteFuellen);
    // Leaving a date field selects every entry again, so a selection narrowed before is lost.
    for (DateField *f : {txtDatumVon, txtDatumBis})
        onLostFocus(f, [this] { FilterlistenFuellen(); });

    tabToPrintGroup(cmdArtikel);
}

QString AusUmsaetze::reportFilter() const
{
    return QStringLiteral("Vorgänge_Umsätze_Liste");
}

// A kind without rows contributes NULL, which the outer min skips: 20200105, NULL, 20190301 and
// NULL give 20190301. With no rows of these kinds, the single result row holds NULL.
QString AusUmsaetze::allQuery() const
{
    // One look-up per kind in the index on kind and date.
    return QStringLiteral("SELECT min(Datum) FROM (SELECT min(Datum) AS Datum FROM Bewegungen WHERE Belegeart = 7 "
                          "UNION ALL SELECT min(Datum) FROM Bewegungen WHERE Belegeart = 8 "
                          "UNION ALL SELECT min(Datum) FROM Bewegungen WHERE Belegeart = 17 "
                          "UNION ALL SELECT min(Datum) FROM Bewegungen WHERE Belegeart = 18)");
}

void AusUmsaetze::initialSelection()
{
    // From here on periodSet refills the lists; before, it does nothing.
    m_geladen = true;
    optAusgangsrechnungen->setChecked(true);
    FilterlistenFuellen();
}

void AusUmsaetze::periodSet()
{
    // At load the period comes before the direction, which fills the lists right after.
    if (m_geladen)
        FilterlistenFuellen();
}

QWidget *AusUmsaetze::firstSelection()
{
    // Enter in the last date field stays there.
    return txtDatumBis;
}

void AusUmsaetze::FilterlistenFuellen()
{
    // The first member is the direction, true for incoming invoices. All four lists are read with
    // this one value, so they agree on direction and period.
    const Umsatzauswahl::Period z{optEingangsrechnung->isChecked(), txtDatumVon->value(), txtDatumBis->value()};
    const QSqlDatabase db = PlantDb::plantDatabase();
    try {
        // A list read under the same change stamp is the one on show: its entries stay.
        lstKundengruppen->replaceEntries(Umsatzauswahl::kundengruppen(db, z));
        lstKundengruppen->selectAll();
        lstKunden->replaceEntries(Umsatzauswahl::kunden(db, z));
        lstKunden->selectAll();
        lstArtikelgruppen->replaceEntries(Umsatzauswahl::artikelgruppen(db, z));
        lstArtikelgruppen->selectAll();
        lstArtikel->replaceEntries(Umsatzauswahl::artikel(db, z));
        lstArtikel->selectAll();
    } catch (const DbError &e) {
        // One failed read empties all four lists, so entries of the old and the new period never
        // stand side by side. The empty lists then also disable printing below.
        for (FilterList *l : {lstKundengruppen, lstKunden, lstArtikelgruppen, lstArtikel})
            l->clear();
        reportError(QStringLiteral("anzeige"), e);
    }
    // A single empty list is enough to disable the print controls: 3, 12, 0 and 40 entries give
    // false.
    const bool alle = !lstKundengruppen->isEmpty() && !lstKunden->isEmpty() && !lstArtikelgruppen->isEmpty() &&
                      !lstArtikel->isEmpty();
    druck->cmdLL->setEnabled(alle);
    druck->cmdLLDown->setEnabled(alle);
    druck->cboLL->setEnabled(alle);
}

void AusUmsaetze::ArtikelFilterlisteFuellen()
{
    // Cleared first because `fuellen` appends. With no group selected the loop does not run and
    // the list stays empty, which GlobalerFilter treats as nothing to print.
    lstArtikel->clear();
    const Umsatzauswahl::Period z{optEingangsrechnung->isChecked(), txtDatumVon->value(), txtDatumBis->value()};
    try {
        for (qint64 gruppe : lstArtikelgruppen->selectedKeysLastToFirst())
            fuellen(lstArtikel, Umsatzauswahl::artikel(PlantDb::plantDatabase(), z, gruppe));
    } catch (const DbError &e) {
        // Drops the groups read before the failure; a partial list would look like the complete
        // one.
        lstArtikel->clear();
        reportError(QStringLiteral("anzeige"), e);
    }
    lstArtikel->selectAll();
}

void AusUmsaetze::cmdArtikelgruppen_Click()
{
    // Selecting by code emits no itemClicked, so the articles have to be refilled explicitly.
    lstArtikelgruppen->selectAll();
    ArtikelFilterlisteFuellen();
}

void AusUmsaetze::GlobalerFilter()
{
    KeineDaten = 0;
    const Umsatzauswahl::Period z{optEingangsrechnung->isChecked(), txtDatumVon->value(), txtDatumBis->value()};
    // Starts from the condition for direction and period; each restricting list below adds its own
    // to it.
    SqlFilter f = Umsatzauswahl::kopfbedingung(z);
    if (lstKundengruppen->restricts()) {
        const QVariantList g = gewaehlt(lstKundengruppen);
        if (g.isEmpty()) {
            f.in(QStringLiteral("Gruppe1"), g);
        } else {
            // A customer belongs to a group through any of its three group fields.
            const QString m = ReportFilter::platzhalter(int(g.size()));
            // arg replaces every %1 with the same marker list, so the keys are bound three times:
            // two groups give six markers and six values.
            f.add(QStringLiteral("(Kunden.Gruppe1 IN (%1) OR Kunden.Gruppe2 IN (%1) OR Kunden.Gruppe3 IN (%1))").arg(m),
                  g + g + g);
        }
    }
    if (lstKunden->restricts()) {
        const QVariantList k = gewaehlt(lstKunden);
        if (k.isEmpty())
            f.in(QStringLiteral("Kunde"), k);
        else
            f.add(ReportFilter::inListe(QStringLiteral("\"Vorgänge\".Kunde"), int(k.size())), k);
    }
    // Every article of every group selected restricts nothing, so positions of inactive articles
    // are reported too; the list narrowed to some groups still restricts, and an empty list leaves
    // nothing to print.
    if (lstArtikel->isEmpty() || lstArtikel->restricts() || lstArtikelgruppen->restricts()) {
        const QVariantList a = gewaehlt(lstArtikel);
        if (a.isEmpty())
            f.in(QStringLiteral("Artikel"), a);
        else
            f.add(ReportFilter::inListe(QStringLiteral("Bewegungen.Artikel"), int(a.size())), a);
    }
    // No query is run for a selection that cannot match. The empty RowCopy replaces the rows of an
    // earlier run, which would otherwise still be there for the report.
    if (f.matchesNothing()) {
        frmAus9().datLL1 = RowCopy();
        KeineDaten = 1;
        keineDatensaetze();
        return;
    }
    const QSqlDatabase db = PlantDb::plantDatabase();
    StepError fehler;
    // The lambda receives the sort order and builds the statement around it. The values from
    // f.binds() have to match the markers that same `f` put into the text.
    switch (zeilenOeffnen([&](const QString &ordnung) { return Umsatzauswahl::abfrage(db, f, ordnung); },
                          Umsatzauswahl::spalten(db), f.binds(), fehler)) {
    case RowCount::Da:
        break;
    case RowCount::Keine:
        KeineDaten = 1;
        keineDatensaetze();
        break;
    case RowCount::Fehler:
        KeineDaten = 1;
        reportError(QString(), fehler);
        break;
    // A cancelled read shows no message here and leaves KeineDaten at 0.
    case RowCount::Cancelled:
        break;
    }
}

void AusUmsaetze::cmdLL_Click()
{
    // GlobalerFilter is reached through the prepareRows override, not called from here.
    listeDrucken();
}
