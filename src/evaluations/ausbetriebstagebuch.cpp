/*
 * Prints the diary of one month chosen by year and month. `prepareRows` declares the month and the
 * typed reading, then calls `ArtikelSuchen`, which reads the month into `m_month`, the unit names
 * into `m_einheiten` and the article rows into the report host's `datLL1`. `DatBetriebstagebuch`
 * takes the quantities and units of a printed row from these members, so they must be filled
 * before the first row is declared. `KeineDaten` at 1 marks a month with nothing to print, whether
 * nothing was found or a read failed.
 */
#include "ausbetriebstagebuch.h"

#include "reports/reporthost.h"
#include "reports/reportoutput.h"
#include "reports/reportvalues.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/numberfield.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

AusBetriebstagebuch::AusBetriebstagebuch(QWidget *parent)
    : Zeitraumauswertung(QStringLiteral("AusBetriebstagebuch"), ZeitraumArt{.datumVorBericht = true}, parent)
{
    setWindowTitle(QStringLiteral("Auswertung Betriebstagebuch"));
    // A month, not a period: the date frame of the base stays hidden.
    fraDatum->hide();
    Ui::AusBetriebstagebuchAuswahl::setupUi(choiceContainer(1, Qt::AlignTop));
    txtmenge1->setFormat(QStringLiteral("###,###,##0.00"));
    // The window is as narrow as its month row; the template's long name must still show whole.
    cboLLFilter->setMinimumContentsLength(int(reportFilter().size()) + 4);
    // With this policy the width follows the minimum length set above and not the entries: 31
    // characters of the template name plus 4 give 35.
    cboLLFilter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    for (QWidget *w :
         {static_cast<QWidget *>(cbojahr), static_cast<QWidget *>(cbomonat), static_cast<QWidget *>(txtmenge1)})
        enterChain(w);
    tabToPrintGroup(txtmenge1);
}

QString AusBetriebstagebuch::reportFilter() const
{
    return QStringLiteral("Aufzeichnungen_Betriebstagebuch");
}

// Valid SQL that yields no row.
QString AusBetriebstagebuch::allQuery() const
{
    // The window has no "Alle" button.
    return QStringLiteral("SELECT NULL WHERE 0");
}

void AusBetriebstagebuch::initialSelection()
{
    // Filling and preselecting would otherwise send change signals while the choosers are only
    // half filled.
    const QSignalBlocker a(cbojahr), b(cbomonat);
    cbojahr->clear();
    for (int jahr = 1990; jahr <= 2100; ++jahr)
        cbojahr->addItem(QString::number(jahr), jahr);
    // `findData` gives -1 for a year outside 1990 to 2100; the maximum turns that into entry 0,
    // the year 1990.
    cbojahr->setCurrentIndex(std::max(0, cbojahr->findData(int(g().JournalJahr))));
    cbomonat->clear();
    for (int monat = 1; monat <= 12; ++monat)
        cbomonat->addItem(g().Monatsnamen[monat], monat);
    cbomonat->setCurrentIndex(std::max(0, cbomonat->findData(int(g().JournalMonat))));
}

QWidget *AusBetriebstagebuch::firstSelection()
{
    return cbojahr;
}

QWidget *AusBetriebstagebuch::enterSuccessor(QObject *watched)
{
    if (watched == cbojahr)
        return cbomonat;
    if (watched == cbomonat)
        return txtmenge1;
    if (watched == txtmenge1)
        return cboLLFilter;
    return nullptr;
}

// No condition goes to the base; the chosen month reaches the read through `monthKey` in
// `ArtikelSuchen`.
std::optional<ReportFilter> AusBetriebstagebuch::auswahl()
{
    return std::nullopt;
}

void AusBetriebstagebuch::cmdLL_Click()
{
    listeDrucken();
}

QString AusBetriebstagebuch::monthKey() const
{
    // Zero padding keeps the key at six digits: year 2024 and month 3 give "202403".
    return QStringLiteral("%1%2")
        .arg(cbojahr->currentData().toInt(), 4, 10, QLatin1Char('0'))
        .arg(cbomonat->currentData().toInt(), 2, 10, QLatin1Char('0'));
}

void AusBetriebstagebuch::prepareRows()
{
    // Committed first, because the reading is taken from the field's value below.
    txtmenge1->commit();
    LLFelderAusRecordset(4, false, QStringLiteral("Verarbeitungsmonat"), 0, {}, false,
                         QStringLiteral("%1 / %2")
                             .arg(cbomonat->currentData().toInt(), 2, 10, QLatin1Char('0'))
                             .arg(cbojahr->currentData().toInt()));
    LLFelderAusRecordset(1, false, QStringLiteral("Zählerstand"), txtmenge1->value().value_or(Currency()).toDouble());
    ArtikelSuchen();
}

void AusBetriebstagebuch::noArticles()
{
    KeineDaten = 1;
    keineDatensaetzeMelden(QStringLiteral("AusLagerbestand"));
}

void AusBetriebstagebuch::ArtikelSuchen()
{
    // Flag, rows and units are reset before the first read, so an early return leaves nothing of
    // the month printed before.
    KeineDaten = 0;
    frmAus9().datLL1 = RowCopy();
    m_einheiten.clear();
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    DbError e = Db::query(q, QStringLiteral("SELECT 1 FROM Artikel LIMIT 1"));
    if (!e && !q.next()) {
        noArticles();
        return;
    }
    if (!e)
        e = m_month.read(db, monthKey());
    // Shared by both steps: a failed probe of `Artikel` skips reading the month and arrives here
    // with its own error.
    if (e) {
        KeineDaten = 1;
        reportError(QStringLiteral("speichern"), e);
        return;
    }
    const QList<qint64> artikel = m_month.artikel();
    if (artikel.isEmpty()) {
        noArticles();
        return;
    }
    QVariantList schluessel;
    for (qint64 a : artikel)
        schluessel << a;
    if (const DbError u = Db::query(q, QStringLiteral("SELECT Lnummer, kurzbezeichnung FROM Einheiten"))) {
        KeineDaten = 1;
        reportError(QStringLiteral("speichern"), u);
        return;
    }
    while (q.next())
        m_einheiten.insert(q.value(0).toLongLong(), q.value(1).toString());
    StepError fehler;
    // The text handed to the lambda is ignored; the rows come from the month's keys alone, passed
    // as bind values for the IN list. That list has at least one key, since an empty month has
    // returned above.
    const RowCount z = zeilenOeffnen(
        [&](const QString &) {
            return QStringLiteral("SELECT * FROM Artikel WHERE ") +
                   ReportFilter::inListe(QStringLiteral("Lnummer"), int(schluessel.size())) +
                   QStringLiteral(" ORDER BY Bezeichnung");
        },
        {}, schluessel, fehler);
    if (z == RowCount::Fehler) {
        KeineDaten = 1;
        reportError(QStringLiteral("speichern"), fehler);
    } else if (z == RowCount::Keine) {
        // The month can name articles that have no row in `Artikel`; if that holds for all of
        // them, it counts as nothing found.
        noArticles();
    }
}

void AusBetriebstagebuch::DatBetriebstagebuch(qint64 artikel, int block)
{
    Report::ReportEngine &e = frmAus9().ListLabel1;
    const DiaryMonth::Block b = m_month.block(artikel, block);
    declareWindowListRow();
    // An article not fed in the month gets a blank unit, and so does one whose unit key is not in
    // `m_einheiten`.
    const bool gefuettert = m_month.gefuettert(artikel);
    e.defineField(QStringLiteral("Einheit_Kurzbezeichnung"),
                  gefuettert ? m_einheiten.value(m_month.einheit(artikel)) : QString(), Report::ValueType::Text);
    e.defineField(QStringLiteral("Summe1"), ReportValues::numberText(b.summe.toDouble()), Report::ValueType::Number);
    // The field number is the position in the block plus one, not the day: index 0 fills "Menge_1"
    // in both blocks, and only "Block" tells the halves apart.
    for (int i = 0; i < int(b.mengen.size()); ++i)
        e.defineField(QStringLiteral("Menge_%1").arg(i + 1), ReportValues::numberText(b.mengen[i].toDouble()),
                      Report::ValueType::Number);
    LLFelderAusRecordset(1, true, QStringLiteral("Block"), block);
}
