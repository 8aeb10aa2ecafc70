#include "auslagerbewegung.h"

#include "reports/reportoutput.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/filterlist.h"
#include "ui/taborder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// The record's delivery date; a record stored without one ("0", from the vouchers and older
// plants) is delivered on its own date.
const QString Lieferdatum = QStringLiteral(
    "(CASE WHEN \"Vorgänge\".Datum2 IS NULL OR trim(\"Vorgänge\".Datum2) IN ('', '0') THEN \"Vorgänge\".Datum1 "
    "ELSE \"Vorgänge\".Datum2 END)");

ZeitraumArt bewegungsArt()
{
    ZeitraumArt a;
    a.datumVorBericht = true;
    return a;
}

} // namespace

AusLagerbewegung::AusLagerbewegung(QWidget *parent)
    : Lagerauswertung(QStringLiteral("AusLagerbewegung"), bewegungsArt(), parent)
{
    setWindowTitle(QStringLiteral("Auswertung Lagerbewegung"));
    // Which date of the documents the period bounds.
    Ui::AusLagerbewegungKopf::setupUi(headContainer());
    optRechnungsdatum->setChecked(true);
    enterChain(optRechnungsdatum);
    enterChain(optLieferdatum);
    // The head goes between the dates and the stock choice.
    TabOrder::apply(QList<QWidget *>{cmdAlle, optRechnungsdatum, optLieferdatum});
    tabToPrintGroup(cmdLagerstelle);
}

QString AusLagerbewegung::reportFilter() const
{
    return QStringLiteral("Lager_Lagerbewegung_Liste");
}

void AusLagerbewegung::initialSelection()
{
    optRechnungsdatum->setChecked(true);
    listenFuellen();
}

void AusLagerbewegung::GlobalerFilter()
{
    AuswahlSQL.clear();
    AuswahlWerte.clear();
    KommaMenge = 0;
    KommaPreis = 0;
    const std::optional<Auswahl> a = auswahlLesen();
    if (!a)
        return;
    SqlFilter z = zeitraum(optRechnungsdatum->isChecked() ? QStringLiteral("Datum1") : QStringLiteral("Datum2"));
    // The delivery date of a record without one is its own date, in the period as in the list.
    if (!optRechnungsdatum->isChecked() && !z.matchesNothing())
        z = SqlFilter(QString(z.sql()).replace(Db::quotedName(QStringLiteral("Datum2")), Lieferdatum), z.binds());
    if (z.matchesNothing()) {
        KeineDaten = 1;
        keineDatensaetze();
        return;
    }
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError e = Db::query(q,
                                    QStringLiteral("SELECT count(*), max(kommamenge), max(kommapreis) FROM Artikel "
                                                   "WHERE ") +
                                        a->artikel.sql(),
                                    a->artikel.binds())) {
        KeineDaten = 1;
        reportError(QStringLiteral("speichern"), e);
        return;
    }
    if (!q.next() || q.value(0).toInt() == 0) {
        KeineDaten = 1;
        keineDatensaetze();
        return;
    }
    // Articles without movements in the period count here too.
    KommaMenge = std::max(0, q.value(1).toInt());
    KommaPreis = std::max(0, q.value(2).toInt());
    q.finish();

    // The article's and the storage place's names beside the movement, so a list can show them.
    QString sql =
        QStringLiteral("SELECT Bewegungen.*, \"Vorgänge\".Datum1, ") + Lieferdatum +
        QStringLiteral(" AS Datum2, Artikel.\"kürzel\" AS Artikelkürzel, Artikel.bezeichnung AS Artikelbezeichnung, "
                       "Lagerstellen.bezeichnung AS "
                       "Lagerstellenbezeichnung FROM \"Vorgänge\" INNER JOIN Bewegungen ON \"Vorgänge\".Lnummer = "
                       "Bewegungen.Vorgang INNER JOIN Artikel ON Artikel.Lnummer = Bewegungen.artikel LEFT JOIN "
                       "Lagerstellen ON Lagerstellen.Lnummer = Bewegungen.lagerstelle WHERE ") +
        a->artikel.sql();
    QVariantList werte = a->artikel.binds();
    if (!a->lagerstellen.isEmpty()) {
        sql += QStringLiteral(" AND ") +
               ReportFilter::inListe(QStringLiteral("Bewegungen.lagerstelle"), int(a->lagerstellen.size()));
        for (qint64 k : a->lagerstellen)
            werte << k;
    }
    sql += QStringLiteral(" AND ") + z.sql() + QStringLiteral(" AND Bewegungen.Lagerbewegung = 1");
    werte += z.binds();
    if (!zeilenVorhanden(sql + QStringLiteral(" LIMIT 1"), werte))
        return;
    AuswahlSQL = sql;
    AuswahlWerte = werte;
}

std::optional<ReportFilter> AusLagerbewegung::auswahl()
{
    GlobalerFilter();
    if (KeineDaten == 1)
        return std::nullopt;
    return ReportFilter::abfrage(AuswahlSQL, AuswahlWerte);
}

void AusLagerbewegung::variablen()
{
    LLFelderAusRecordset(1, false, QStringLiteral("KommaMenge"), KommaMenge);
    LLFelderAusRecordset(1, false, QStringLiteral("KommaPreis"), KommaPreis);
    LLFelderAusRecordset(3, false, QStringLiteral("ReDatum"), 0, {}, optRechnungsdatum->isChecked());
}

QWidget *AusLagerbewegung::firstSelection()
{
    return lstLager;
}

QWidget *AusLagerbewegung::enterSuccessor(QObject *watched)
{
    if (watched == optRechnungsdatum || watched == optLieferdatum)
        return lstLager;
    return Lagerauswertung::enterSuccessor(watched);
}

QWidget *AusLagerbewegung::byStoragePlace()
{
    return cboLLFilter;
}

bool AusLagerbewegung::eventFilter(QObject *watched, QEvent *event)
{
    // From the first date Enter goes to the chosen kind of date, past the second date.
    if (watched == txtDatumVon && event->type() == QEvent::KeyPress && g().EnterAlsTab == 1) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtDatumVon->commit();
            (optRechnungsdatum->isChecked() ? optRechnungsdatum : optLieferdatum)->setFocus();
            return true;
        }
    }
    return Lagerauswertung::eventFilter(watched, event);
}
