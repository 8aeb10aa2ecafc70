/*
 * Prints the stock of the chosen articles at a key date. `prepareRows` fixes the order of steps:
 * `GlobalerFilter` reads sort field and selection, `ArtikelSuchen` finds the articles, computes
 * their figures into `m_levels` and opens the rows in the report host's `datLL1`, and
 * `MengeKommaDefinieren` then scans those rows. For a printed row, `DatLagerBestand` gets its
 * figures through `ArtikelBestand`, which prefers `m_levels` and reads a single article otherwise.
 * `KeineDaten` at 1 stops the preparation.
 */
#include "auslagerbestand.h"

#include "reports/reporthost.h"
#include "reports/reportoutput.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/numberederror.h"
#include "stock/figure/artikelbestand.h"
#include "ui/datefield.h"
#include "ui/filterlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

ZeitraumArt keyDateKind()
{
    ZeitraumArt a;
    a.stichtag = true;
    a.datumVorBericht = true;
    return a;
}

// Keys read from the plant, as a list for "IN (...)".
QString keyList(const QList<qint64> &keys)
{
    // Keys 3 and 7 give "3,7". An empty list gives an empty text, so callers test for that before
    // building an IN condition.
    QStringList t;
    t.reserve(keys.size());
    for (qint64 k : keys)
        t << QString::number(k);
    return t.join(u',');
}

} // namespace

AusLagerbestand::AusLagerbestand(QWidget *parent)
    : Lagerauswertung(QStringLiteral("AusLagerbestand"), keyDateKind(), parent)
{
    setWindowTitle(QStringLiteral("Auswertung Lagerbestand"));
    // Creates the sort box and the zero-stock box, which the Enter and tab chains below already
    // refer to.
    Ui::AusLagerbestandKopf::setupUi(headContainer());
    enterChain(cboSortierung);
    enterChain(chkNullArtikel);
    // The report chooser takes Enter as it comes here.
    cboLLFilter->removeEventFilter(this);
    QList<QWidget *> kette{txtDatumVon,        cboSortierung, chkNullArtikel,      lstLager,          cmdLager,
                           chkverkaufsartikel, chkkomponente, chkZusatzKomponente, chkTankstelle,     chkVerbrauch,
                           chkerzeugnis,       cmdAktivieren, cmdDeaktivieren,     lstArtikelgruppen, cmdArtikelgruppen,
                           lstLieferant,       cmdLieferant,  lstStandort,         cmdStandort,       lstLagerstelle,
                           cmdLagerstelle,     druck->cmdLL,  druck->cmdLLDown,    cboLLFilter,       cmdschliessen};
    // Each call links one neighbouring pair, so the position in the list above is the tab
    // position, from the key date to the close button.
    for (int i = 1; i < kette.size(); ++i)
        setTabOrder(kette[i - 1], kette[i]);
}

QString AusLagerbestand::reportFilter() const
{
    return QStringLiteral("Lager_Lagerbestand_Liste");
}

void AusLagerbestand::initialSelection()
{
    cboSortierung->clear();
    // The position matters: `GlobalerFilter` reads index 0 as sorting by `Bezeichnung` and index 1
    // as sorting by `Kürzel`.
    for (const char *p : {"Caption1", "Caption2"})
        cboSortierung->addItem(text(QStringLiteral("cboSortierung"), {}, QLatin1String(p)));
    cboSortierung->setCurrentIndex(0);
    listenFuellen();
}

void AusLagerbestand::GlobalerFilter()
{
    // Figures of an earlier selection are dropped, as they may have been computed for other
    // storage places.
    m_levels.clear();
    if (cboSortierung->currentIndex() == 0)
        Sortierfeld = QStringLiteral("Artikel.Bezeichnung");
    else if (cboSortierung->currentIndex() == 1)
        Sortierfeld = QStringLiteral("Artikel.Kürzel");
    if (std::optional<Auswahl> a = auswahlLesen())
        m_auswahl = *a;
}

void AusLagerbestand::ArtikelSuchen()
{
    // Everything a former run left is cleared first, so an early return cannot leave old rows or
    // figures behind.
    KeineDaten = 0;
    ReportHost &h = frmAus9();
    h.datLL1 = RowCopy();
    m_levels.clear();
    m_levelsKeyDate.clear();
    const QString stichtag = txtDatumVon->value();
    if (stichtag.isEmpty()) {
        // Without a key date there is nothing to compare movements with, so the search ends before
        // the database is touched.
        KeineDaten = 1;
        keineDatensaetze();
        return;
    }
    const QSqlDatabase db = PlantDb::plantDatabase();
    try {
        // Only an article with a counted row up to the key date is ever printed.
        QString sql = QStringLiteral("SELECT Artikel.Lnummer FROM Artikel WHERE ") + m_auswahl.artikel.sql() +
                      QStringLiteral(" AND EXISTS (SELECT 1 FROM Bewegungen b WHERE b.artikel = Artikel.Lnummer AND "
                                     "b.Lagerbewegung = 1 AND b.Datum <= ?");
        // The binds follow the order of the placeholders: first those of the article condition,
        // then the key date. The storage places are written into the text as numbers and add none.
        QVariantList werte = m_auswahl.artikel.binds();
        werte << stichtag;
        // No storage place in the selection means no restriction by place, not an empty result.
        if (!m_auswahl.lagerstellen.isEmpty())
            sql += QStringLiteral(" AND b.lagerstelle IN (") + keyList(m_auswahl.lagerstellen) + u')';
        sql += QStringLiteral(") ORDER BY Artikel.Lnummer");
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (const DbError e = Db::query(q, sql, werte))
            throw e;
        QList<qint64> artikel;
        while (q.next())
            artikel << q.value(0).toLongLong();
        // Ends the read before the movements are queried on the same connection.
        q.finish();
        // Every figure in two reads of the movements, whatever the number of articles.
        if (!artikel.isEmpty()) {
            // Takes the same key date and storage places as the search above, so that the figures
            // match the articles found.
            if (const DbError e =
                    Lagerbestand::ArtikelBestaende(db, artikel, stichtag, m_auswahl.lagerstellen, m_levels))
                throw e;
            // Noted only after the figures were read without error; `ArtikelBestand` compares it
            // with the date field before it uses them.
            m_levelsKeyDate = stichtag;
        }
        // Unless zero stocks are wanted, an article is dropped when count and both quantities are
        // all zero. A single figure other than zero keeps it, a negative one included: 0, 0 and -5
        // still prints.
        if (!chkNullArtikel->isChecked()) {
            const Currency null;
            artikel.removeIf([this, &null](qint64 a) {
                const Lagerbestand::Stand s = m_levels.value(a);
                return s.anzahl == null && s.menge == null && s.mengeTM == null;
            });
        }
        if (artikel.isEmpty()) {
            KeineDaten = 1;
            keineDatensaetze();
            return;
        }
        // `Sortierfeld` is mapped to one of two fixed column names; anything but the `Kürzel`
        // field sorts by name.
        const QString ordnung = Sortierfeld == u"Artikel.Kürzel" ? QStringLiteral("Artikel.\"kürzel\"")
                                                                 : QStringLiteral("Artikel.bezeichnung");
        // The full rows are read only for the articles that remain. The key as last sort column
        // gives articles of equal name a fixed order.
        h.datLL1 = RecordsetOeffnen(QStringLiteral("SELECT * FROM Artikel WHERE Lnummer IN (") + keyList(artikel) +
                                    QStringLiteral(") ORDER BY ") + ordnung + QStringLiteral(", Artikel.Lnummer"));
    } catch (const DbError &e) {
        // Rows and figures go together, so a failure midway leaves no partial result to print.
        h.datLL1 = RowCopy();
        m_levels.clear();
        KeineDaten = 1;
        reportError(QStringLiteral("speichern"), e);
        return;
    } catch (const NumberedError &e) {
        // The same clean-up for errors that carry a number and a text of their own; both are
        // repacked for `reportError`.
        h.datLL1 = RowCopy();
        m_levels.clear();
        KeineDaten = 1;
        reportError(QStringLiteral("speichern"), StepError{e.number(), e.description()});
        return;
    }
    // Deleted since the search.
    if (h.datLL1.isEmpty()) {
        KeineDaten = 1;
        keineDatensaetze();
    }
}

// Puts the figures of one article into the members that `DatLagerBestand` prints. Database errors
// are thrown on to the caller.
void AusLagerbestand::ArtikelBestand(qint64 artikel)
{
    std::optional<Lagerbestand::Stand> stand;
    // The prepared figures count only while the date field still shows the key date they were
    // computed for; after a change, or for an article not among them, the stock is read singly.
    if (const auto s = m_levels.constFind(artikel); s != m_levels.cend() && m_levelsKeyDate == txtDatumVon->value())
        stand = *s;
    else if (const DbError e = Lagerbestand::ArtikelBestand(PlantDb::plantDatabase(), artikel, txtDatumVon->value(),
                                                            m_auswahl.lagerstellen, stand))
        throw e;
    // An article without a row has no stock; the previous article's must not stay.
    const Lagerbestand::Stand s = stand.value_or(Lagerbestand::Stand{});
    BestandAnzahl = s.anzahl;
    BestandMenge = s.menge;
    BestandMengeTM = s.mengeTM;
    ArtikelEinheit = s.einheit;
}

void AusLagerbestand::DatLagerBestand(qint64 artikel)
{
    // Must run first: it sets the quantities and `ArtikelEinheit`, the key used in the unit query
    // below.
    ArtikelBestand(artikel);
    Report::ReportEngine &e = frmAus9().ListLabel1;
    declareWindowListRow();
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError f =
            Db::query(q, QStringLiteral("SELECT kurzbezeichnung FROM Einheiten WHERE Lnummer = ?"), {ArtikelEinheit}))
        throw f;
    // A missing unit prints as none.
    e.defineField(QStringLiteral("Einheit_Kurzbezeichnung"), q.next() ? q.value(0).toString() : QString(),
                  Report::ValueType::Text);
    e.defineField(QStringLiteral("Bestand_Anzahl"), Lagerbestand::berichtszahl(BestandAnzahl),
                  Report::ValueType::Number);
    e.defineField(QStringLiteral("Bestand_Menge"), Lagerbestand::berichtszahl(BestandMenge), Report::ValueType::Number);
    e.defineField(QStringLiteral("Bestand_MengeTM"), Lagerbestand::berichtszahl(BestandMengeTM),
                  Report::ValueType::Number);
}

// The pass has no influence, as an article's row looks the same in each.
void AusLagerbestand::declareRow(qint64 lnummer, int pass)
{
    Q_UNUSED(pass);
    DatLagerBestand(lnummer);
}

// Finds the largest number of quantity decimals among the rows, so that one format fits them all:
// 0, 3 and 2 give 3. Without rows it stays 0.
void AusLagerbestand::MengeKommaDefinieren()
{
    RowCopy &rs = frmAus9().datLL1;
    const int spalte = rs.indexOf(QStringLiteral("kommamenge"));
    int komma = 0;
    rs.moveFirst();
    if (!rs.eof())
        komma = rs.field(spalte).toInt();
    for (; !rs.eof(); rs.moveNext())
        komma = std::max(komma, rs.field(spalte).toInt());
    // The scan has run to the end; the rows are set back so that reading starts again with the
    // first article.
    rs.moveFirst();
    LLFelderAusRecordset(1, false, QStringLiteral("Allge_MengeKomma"), komma);
}

void AusLagerbestand::prepareRows()
{
    GlobalerFilter();
    if (KeineDaten == 1)
        return;
    ArtikelSuchen();
    if (KeineDaten == 1)
        return;
    // Needs the rows opened by `ArtikelSuchen`, hence its place after the check.
    MengeKommaDefinieren();
    LLFelderAusRecordset(4, false, QStringLiteral("Allge_Stichtag"), 0, {}, false, txtDatumVon->value());
}

void AusLagerbestand::cmdLL_Click()
{
    listeDrucken();
}

QWidget *AusLagerbestand::firstSelection()
{
    return cboSortierung;
}

QWidget *AusLagerbestand::enterSuccessor(QObject *watched)
{
    if (watched == cboSortierung)
        return chkNullArtikel;
    if (watched == chkNullArtikel)
        return lstLager;
    // Controls other than the two in this window's head follow the base's chain.
    return Lagerauswertung::enterSuccessor(watched);
}

QWidget *AusLagerbestand::byStoragePlace()
{
    // This window has no further choice after the storage places, so Enter goes on to the print
    // button.
    return druck->cmdLL;
}
