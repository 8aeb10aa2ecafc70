/*
 * Lists the articles and mixers that have feeding movements in the period and prints the movements
 * of the chosen ones. Leaving a date field or clicking a component box refills both lists through
 * FilterlistenFuellen, which selects everything and then decides whether the print buttons are
 * enabled. For a print, auswahl calls GlobalerFilter, which builds the condition and also leaves
 * behind the decimals that variablen hands over and the names that rowDeclared looks up. It
 * therefore has to run before those two.
 */
#include "ausbefuellungen.h"

#include "masterrows.h"

#include "reports/reporthost.h"
#include "reports/reportoutput.h"
#include "reports/rowcopy.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "ui/datefield.h"
#include "ui/filterlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

#include <algorithm>

namespace {

// The selected keys of a list, last entry first, as bound values.
QVariantList gewaehlt(const FilterList *liste)
{
    QVariantList keys;
    for (qint64 k : liste->selectedKeysLastToFirst())
        keys << k;
    return keys;
}

} // namespace

AusBefuellungen::AusBefuellungen(QWidget *parent)
    : Zeitraumauswertung(QStringLiteral("AusBefuellungen"), ZeitraumArt{.datumVorBericht = true}, parent)
{
    setWindowTitle(QStringLiteral("Auswertung Befüllungen"));
    Ui::AusBefuellungenAuswahl::setupUi(choiceContainer());
    // Every opening starts with components and without additional components.
    chkkomponente->setChecked(true);
    chkZusatzKomponente->setChecked(false);
    connect(cmdArtikel, &QPushButton::clicked, lstArtikel, &FilterList::selectAll);
    connect(cmdMischer, &QPushButton::clicked, lstMischer, &FilterList::selectAll);

    // The clicked signal comes from the user, not from setChecked, so setting the boxes in code
    // does not query the lists again.
    connect(chkkomponente, &QCheckBox::clicked, this, &AusBefuellungen::FilterlistenFuellen);
    connect(chkZusatzKomponente, &QCheckBox::clicked, this, &AusBefuellungen::FilterlistenFuellen);
    onLostFocus(txtDatumVon, [this] { FilterlistenFuellen(); });
    onLostFocus(txtDatumBis, [this] { FilterlistenFuellen(); });

    // A braced list needs one element type, hence the casts to QWidget.
    for (QWidget *w : {static_cast<QWidget *>(chkkomponente), static_cast<QWidget *>(chkZusatzKomponente),
                       static_cast<QWidget *>(lstArtikel), static_cast<QWidget *>(lstMischer)})
        enterChain(w);
    tabToPrintGroup(cmdMischer);
}

QString AusBefuellungen::reportFilter() const
{
    return QStringLiteral("Vorgänge_Befüllungen_Liste");
}

QString AusBefuellungen::allQuery() const
{
    return QStringLiteral("SELECT Datum FROM Bewegungen WHERE Belegeart = 25 AND Richtung = 1 ORDER BY Datum");
}

void AusBefuellungen::periodSet()
{
    FilterlistenFuellen();
}

void AusBefuellungen::showEvent(QShowEvent *event)
{
    Zeitraumauswertung::showEvent(event);
    // The chooser is filled after the lists at the first showing.
    druckFreigeben();
}

void AusBefuellungen::FilterlistenFuellen()
{
    lstArtikel->clear();
    lstMischer->clear();
    SqlFilter fuetterungen = zeitraum(QStringLiteral("Datum"));
    // The conditions use m for the movements and k for the master table, so these names must agree
    // with the aliases in the query that masterRowsUsedBy builds.
    fuetterungen.add(QStringLiteral("m.Belegeart = 25 AND m.Richtung = 1"));
    const QSqlDatabase db = PlantDb::plantDatabase();
    try {
        // Each box asks for its flag as it stands, so an unticked box asks for articles whose flag
        // is 0: by default every active article that is no additional component.
        const SqlFilter arten(QStringLiteral("(k.Komponente = ? OR k.Zusatzkomponente = ?) AND k.aktiv = 1"),
                              {chkkomponente->isChecked() ? 1 : 0, chkZusatzKomponente->isChecked() ? 1 : 0});
        for (const Stammauswahl::Eintrag &e : masterRowsUsedBy(
                 db, QStringLiteral("Artikel"), QStringLiteral("bezeichnung"), QStringLiteral("bezeichnung"),
                 QStringLiteral("Bewegungen"), QStringLiteral("artikel"), fuetterungen, arten))
            lstArtikel->addEntry(e.text, e.schluessel);
        // Works on a copy that keeps the period and the feeding conditions. Art = 1 is then asked
        // of the movement as well as of the storage place.
        SqlFilter inMischer = fuetterungen;
        inMischer.add(QStringLiteral("m.Art = 1"));
        // Mixers whether active or not: a retired mixer still shows its feedings.
        for (const Stammauswahl::Eintrag &e :
             masterRowsUsedBy(db, QStringLiteral("Lagerstellen"), QStringLiteral("bezeichnung"),
                              QStringLiteral("bezeichnung"), QStringLiteral("Bewegungen"),
                              QStringLiteral("lagerstelle"), inMischer, SqlFilter(QStringLiteral("k.Art = 1"))))
            lstMischer->addEntry(e.text, e.schluessel);
    } catch (const DbError &e) {
        // The first list may already be full when the second query fails. Emptying both keeps a
        // half-filled choice from being printed, since empty lists also lock the buttons below.
        lstArtikel->clear();
        lstMischer->clear();
        reportError(QStringLiteral("anzeige"), e);
    }
    // Each refill selects everything again, so a narrower choice made before a date or box was
    // changed is lost.
    lstArtikel->selectAll();
    lstMischer->selectAll();
    druckFreigeben();
}

void AusBefuellungen::druckFreigeben()
{
    // Tests whether the lists have entries, not whether any are selected; a cleared selection is
    // caught later in GlobalerFilter. The template chooser counts too, so this must be called
    // again once that has been filled.
    const bool frei = !lstArtikel->isEmpty() && !lstMischer->isEmpty() && cboLLFilter->count() > 0;
    for (QWidget *w : {static_cast<QWidget *>(druck->cmdLL), static_cast<QWidget *>(druck->cmdLLDown),
                       static_cast<QWidget *>(druck->cboLL)})
        w->setEnabled(frei);
}

SqlFilter AusBefuellungen::GlobalerFilter()
{
    // Reset at each call, because auswahl reads this flag, not the returned filter, to decide
    // whether to stop. The early exits below set it to 1 and return a filter that matches no row.
    KeineDaten = 0;
    const QVariantList artikel = gewaehlt(lstArtikel);
    const QVariantList mischer = gewaehlt(lstMischer);
    const SqlFilter nichts = SqlFilter().in(QStringLiteral("Artikel"), {});
    // Nothing chosen in a list chooses no row; the query is not run.
    if (artikel.isEmpty() || mischer.isEmpty()) {
        keineDatensaetze();
        KeineDaten = 1;
        return nichts;
    }
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError e = Db::query(q,
                                    QStringLiteral("SELECT Lnummer, kommamenge, kommapreis FROM Artikel WHERE ") +
                                        ReportFilter::inListe(QStringLiteral("Lnummer"), int(artikel.size())),
                                    artikel)) {
        KeineDaten = 1;
        reportError(QStringLiteral("speichern"), e);
        return nichts;
    }
    // Articles deleted since the lists were filled are left out; with none left there is nothing.
    QVariantList vorhanden;
    // One report covers all chosen articles, so the widest number of decimals wins: articles with
    // 2, 0 and 3 quantity decimals give 3. Starting from 0 keeps an earlier print's maximum out.
    KommaMenge = 0;
    KommaPreis = 0;
    while (q.next()) {
        vorhanden << q.value(0).toLongLong();
        // An empty number of decimals counts as none.
        KommaMenge = std::max(KommaMenge, q.value(1).toInt());
        KommaPreis = std::max(KommaPreis, q.value(2).toInt());
    }
    if (vorhanden.isEmpty()) {
        keineDatensaetze();
        KeineDaten = 1;
        return nichts;
    }
    SqlFilter f(QStringLiteral("Richtung = 1"));
    const SqlFilter z = zeitraum(QStringLiteral("Datum"));
    if (z.matchesNothing()) {
        keineDatensaetze();
        KeineDaten = 1;
        return nichts;
    }
    f.add(z.sql(), z.binds());
    // Uses the articles just found in the table, not the raw selection. The size passed sets the
    // number of placeholders and must equal the number of values bound with it.
    f.add(ReportFilter::inListe(QStringLiteral("Artikel"), int(vorhanden.size())), vorhanden);
    f.add(ReportFilter::inListe(QStringLiteral("Lagerstelle"), int(mischer.size())), mischer);
    if (!zeilenVorhanden(QStringLiteral("SELECT 1 FROM Bewegungen") + f.whereClause() + QStringLiteral(" LIMIT 1"),
                         f.binds()))
        return nichts;
    m_artikelnamen.clear();
    m_mischernamen.clear();
    // All entries are taken, not only the selected ones, each under the key in its UserRole. The
    // copies keep the names for the rows of this print even if the lists are refilled afterwards.
    for (int i = 0; i < lstArtikel->count(); ++i)
        m_artikelnamen.insert(lstArtikel->item(i)->data(Qt::UserRole).toLongLong(), lstArtikel->item(i)->text());
    for (int i = 0; i < lstMischer->count(); ++i)
        m_mischernamen.insert(lstMischer->item(i)->data(Qt::UserRole).toLongLong(), lstMischer->item(i)->text());
    return f;
}

std::optional<ReportFilter> AusBefuellungen::auswahl()
{
    const SqlFilter f = GlobalerFilter();
    // Valid only after the call above, which resets the flag and sets it anew.
    if (KeineDaten == 1)
        return std::nullopt;
    // The movements of one document and day in the order they were written.
    return ReportFilter::bedingung(
        QStringLiteral(" WHERE ") + f.sql() + QStringLiteral(" ORDER BY Vorgang, Datum, Lnummer"), f.binds());
}

void AusBefuellungen::variablen()
{
    // The maxima come from the last GlobalerFilter call that got as far as reading the articles.
    LLFelderAusRecordset(1, false, QStringLiteral("KommaMenge"), KommaMenge);
    LLFelderAusRecordset(1, false, QStringLiteral("KommaPreis"), KommaPreis);
}

void AusBefuellungen::rowDeclared(const QString &prefix, const RowCopy &rows)
{
    // The prefix carries a trailing dot, unlike the table name in columnsRead. Other tables get no
    // extra fields, and past the last row there is no key to look up.
    if (prefix != QStringLiteral("Bewegungen.") || rows.eof())
        return;
    Report::ReportEngine &e = frmAus9().ListLabel1;
    // A key missing from the hash gives an empty text, so the field is still defined for that row.
    e.defineField(QStringLiteral("Bewegungen.ArtikelBezeichnung"),
                  m_artikelnamen.value(rows.field(QStringLiteral("artikel")).toLongLong()), Report::ValueType::Text);
    e.defineField(QStringLiteral("Bewegungen.MischerBezeichnung"),
                  m_mischernamen.value(rows.field(QStringLiteral("lagerstelle")).toLongLong()),
                  Report::ValueType::Text);
}

std::optional<QStringList> AusBefuellungen::columnsRead(const QString &table) const
{
    if (table != u"Bewegungen")
        return std::nullopt;
    // These are the columns rowDeclared reads to find the names; one that is newly read there has
    // to be added here as well.
    return QStringList{QStringLiteral("artikel"), QStringLiteral("lagerstelle")};
}

QWidget *AusBefuellungen::firstSelection()
{
    return chkkomponente;
}

QWidget *AusBefuellungen::enterSuccessor(QObject *watched)
{
    // The order runs from the two boxes through the two lists to the template chooser. It covers
    // the same four widgets as the constructor's loop, so a change to one needs the other.
    if (watched == chkkomponente)
        return chkZusatzKomponente;
    if (watched == chkZusatzKomponente)
        return lstArtikel;
    if (watched == lstArtikel)
        return lstMischer;
    if (watched == lstMischer)
        return cboLLFilter;
    return nullptr;
}
