#include "ausarbeitszeit.h"

#include "masterrows.h"

#include "reports/reporthost.h"
#include "reports/reportoutput.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "ui/datefield.h"
#include "ui/filterlist.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// The chosen keys of a list as "column IN (...)", even when all are chosen: the areas listed are
// the active ones. A list with nothing to choose or nothing chosen matches no row, so an empty
// choice never prints every booking.
void listenBedingung(SqlFilter &f, const FilterList *liste, const QString &spalte)
{
    QVariantList keys;
    for (qint64 k : liste->selectedKeysLastToFirst())
        keys << k;
    if (keys.isEmpty()) {
        f.in(spalte, keys);
        return;
    }
    f.add(ReportFilter::inListe(Db::quotedName(spalte), int(keys.size())), keys);
}

} // namespace

AusArbeitszeit::AusArbeitszeit(QWidget *parent) : Zeitraumauswertung(QStringLiteral("AusArbeitszeit"), {}, parent)
{
    setWindowTitle(QStringLiteral("Auswertung Arbeitszeit"));
    Ui::AusArbeitszeitAuswahl::setupUi(choiceContainer());
    connect(cmdMitarbeiter, &QPushButton::clicked, lstMitarbeiter, &FilterList::selectAll);
    connect(cmdArbeitsbereich, &QPushButton::clicked, lstArbeitsbereich, &FilterList::selectAll);
    // The lists follow the period however it is set: typed, or by a quick button.
    connect(txtDatumVon, &DateField::valueChanged, this, &AusArbeitszeit::FilterlistenFuellen);
    connect(txtDatumBis, &DateField::valueChanged, this, &AusArbeitszeit::FilterlistenFuellen);
    enterChain(lstMitarbeiter);
    enterChain(lstArbeitsbereich);
    tabToPrintGroup(cmdArbeitsbereich);
}

QString AusArbeitszeit::reportFilter() const
{
    return QStringLiteral("Vorgänge_Arbeitszeit_Liste");
}

QString AusArbeitszeit::allQuery() const
{
    return QStringLiteral("SELECT Datum FROM Arbeitszeit WHERE Datum IS NOT NULL AND Datum <> '' ORDER BY Datum");
}

void AusArbeitszeit::initialSelection()
{
    // Setting the opening period has filled the lists, unless the dates already held it.
    if (m_gefuellt != std::pair(txtDatumVon->value(), txtDatumBis->value()))
        FilterlistenFuellen();
}

void AusArbeitszeit::FilterlistenFuellen()
{
    m_gefuellt = {txtDatumVon->value(), txtDatumBis->value()};
    lstMitarbeiter->clear();
    lstArbeitsbereich->clear();
    // Unqualified: the subqueries' own table is searched first for the date column.
    const SqlFilter z = zeitraum(QStringLiteral("Datum"));
    if (z.matchesNothing())
        return;
    const QSqlDatabase db = PlantDb::plantDatabase();
    try {
        // The staff and areas that have bookings, each asked once whether one lies in the period
        // (an index of the key and date answers it), or the bookings of a short period read,
        // then looked up by key: neither every address nor every booking of a long period is
        // read.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Both lists ask the same bookings whether the period picks few of them: asked once.
        std::optional<bool> wenige;
        const auto fuellen = [&](FilterList *liste, const QString &sql, const QVariantList &binds) {
            if (const DbError e = Db::query(q, sql, binds))
                throw e;
            QStringList texte;
            QList<qint64> schluessel;
            while (q.next()) {
                texte << q.value(1).toString().trimmed();
                schluessel << q.value(0).toLongLong();
            }
            liste->addEntries(texte, schluessel);
        };
        const KeySubquery mitarbeiter = usedKeys(db, QStringLiteral("Arbeitszeit"), QStringLiteral("Mitarbeiter"), z,
                                                 KeyScan::ProbeEachKey, &wenige);
        fuellen(lstMitarbeiter,
                QStringLiteral("SELECT k.Lnummer, k.Namenszeile FROM Kunden k WHERE k.Lnummer IN (") + mitarbeiter.sql +
                    QStringLiteral(") ORDER BY k.Namenszeile, k.Lnummer"),
                mitarbeiter.binds);
        const KeySubquery bereiche = usedKeys(db, QStringLiteral("Arbeitszeit"), QStringLiteral("Arbeitsbereich"), z,
                                              KeyScan::ProbeEachKey, &wenige);
        fuellen(lstArbeitsbereich,
                QStringLiteral("SELECT b.Lnummer, b.Bezeichnung FROM Arbeitsbereiche b WHERE b.aktiv <> 0 AND "
                               "b.Lnummer IN (") +
                    bereiche.sql + QStringLiteral(") ORDER BY b.Bezeichnung, b.Lnummer"),
                bereiche.binds);
    } catch (const DbError &e) {
        lstMitarbeiter->clear();
        lstArbeitsbereich->clear();
        reportError(QStringLiteral("anzeige"), e);
    }
    lstMitarbeiter->selectAll();
    lstArbeitsbereich->selectAll();
}

SqlFilter AusArbeitszeit::GlobalerFilter()
{
    KeineDaten = 0;
    SqlFilter f = zeitraum(QStringLiteral("Datum"));
    listenBedingung(f, lstMitarbeiter, QStringLiteral("Mitarbeiter"));
    listenBedingung(f, lstArbeitsbereich, QStringLiteral("Arbeitsbereich"));
    if (f.matchesNothing()) {
        KeineDaten = 1;
        keineDatensaetze();
        return f;
    }
    if (!zeilenVorhanden(QStringLiteral("SELECT 1 FROM Arbeitszeit") + f.whereClause() + QStringLiteral(" LIMIT 1"),
                         f.binds()))
        return SqlFilter().in(QStringLiteral("Mitarbeiter"), {});
    return f;
}

std::optional<ReportFilter> AusArbeitszeit::auswahl()
{
    const SqlFilter f = GlobalerFilter();
    if (KeineDaten == 1)
        return std::nullopt;
    // The template's order is taken only as names of the table's columns.
    return ReportFilter::bedingung(QStringLiteral(" WHERE ") + f.sql() +
                                       SortierungAusVorlage(frmAus9().LLVorlage, frmAus9().schemaFelder()),
                                   f.binds());
}

QWidget *AusArbeitszeit::firstSelection()
{
    return lstMitarbeiter;
}

QWidget *AusArbeitszeit::enterSuccessor(QObject *watched)
{
    if (watched == lstMitarbeiter)
        return lstArbeitsbereich;
    if (watched == lstArbeitsbereich)
        return cboLLFilter;
    return nullptr;
}
