#include "auslagerbewegung.h"

#include "reports/reportoutput.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "stock/figure/artikelbestand.h"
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

// The columns of the movements as the plant holds them, in their order.
DbError movementColumns(const QSqlDatabase &db, QStringList &spalten)
{
    spalten.clear();
    QSqlQuery q(db);
    if (DbError e = Db::query(q, QStringLiteral("SELECT name FROM pragma_table_info('Bewegungen') ORDER BY cid")))
        return e;
    while (q.next())
        spalten << q.value(0).toString();
    return {};
}

// Whether every dated document's invoice date lies from `von` to `bis`: the first and the last,
// each read at its end of the date's index (the engine reads a lone min() or max() there; both in
// one aggregate step through every document's date).
bool allDocumentsInPeriod(const QSqlDatabase &db, const QString &von, const QString &bis)
{
    QSqlQuery q(db);
    return !Db::query(q, QStringLiteral("SELECT (SELECT min(Datum1) FROM \"Vorgänge\" WHERE Datum1 >= '1'), "
                                        "(SELECT max(Datum1) FROM \"Vorgänge\" WHERE Datum1 >= '1')")) &&
           q.next() && !q.isNull(0) && q.value(0).toString() >= von && q.value(1).toString() <= bis;
}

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
    const QString datum = optRechnungsdatum->isChecked() ? QStringLiteral("Datum1") : QStringLiteral("Datum2");
    SqlFilter z = zeitraum(datum);
    if (z.matchesNothing()) {
        KeineDaten = 1;
        keineDatensaetze();
        return;
    }
    const QSqlDatabase db = PlantDb::plantDatabase();
    bool uebernommen = false;
    QStringList spalten;
    DbError fehler = Lagerbestand::hasSourceMoments(db, uebernommen);
    if (!fehler)
        fehler = movementColumns(db, spalten);
    if (fehler) {
        KeineDaten = 1;
        reportError(QStringLiteral("speichern"), fehler);
        return;
    }
    QSqlQuery q(db);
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

    // Each movement is listed at the moment every stock figure counts it at: one a conversion
    // passed on from a source row at that row's moment, and in the period by that moment's date,
    // so the list's running figures agree with the stock evaluation; its document's own dates
    // stand beside it. The others are in the period by their document's date, read by its index.
    const Lagerbestand::MovementMoment moment = Lagerbestand::movementMoment(QStringLiteral("Bewegungen"), uebernommen);
    // A list of most places and of a period that holds all the plant's documents is walked in
    // the movements' order, so that its first row comes at once: the places and the invoice
    // date, which then pass most rows, are written so that the engine reads by no index of
    // theirs ("+" leaves the values and their comparison as they are). A narrower choice is read
    // by its index and sorted, as fewer rows are.
    const bool meistePlaetze = 2 * a->lagerstellen.size() >= lstLager->count();
    const bool ganzeZeit =
        optRechnungsdatum->isChecked() && allDocumentsInPeriod(db, txtDatumVon->value(), txtDatumBis->value());
    QVariantList werte;
    // A credit note's own movements are in the period by their own date, the moment it was made,
    // not by the invoice's date its head keeps.
    // The passed movements in two parts, each walked by the index of their moment: rows a
    // conversion copied, and credit notes' rows that take back what passed to their invoice.
    const QString zurueckgenommen = moment.reversing + QStringLiteral(" AND Bewegungen.Ursprung IS NULL");
    const auto auswahl = [&](bool weitergegeben, bool gutschrift = false, const QString &welche = {}) {
        // The movement's own columns, its date and time those of its moment.
        QStringList felder;
        for (const QString &s : std::as_const(spalten)) {
            if (weitergegeben && s.compare(QLatin1String("Datum"), Qt::CaseInsensitive) == 0)
                felder << moment.date + QStringLiteral(" AS Datum");
            else if (weitergegeben && s.compare(QLatin1String("Zeit"), Qt::CaseInsensitive) == 0)
                felder << moment.time + QStringLiteral(" AS Zeit");
            else
                felder << QStringLiteral("Bewegungen.") + Db::quotedName(s);
        }
        // The article's, the storage place's and the quantity's unit's names beside the movement,
        // so a list can show them and add up quantities of one unit only.
        QString sql =
            QStringLiteral("SELECT ") + felder.join(QStringLiteral(", ")) + QStringLiteral(", \"Vorgänge\".Datum1, ") +
            Lieferdatum +
            QStringLiteral(" AS Datum2, Artikel.\"kürzel\" AS Artikelkürzel, Artikel.bezeichnung AS "
                           "Artikelbezeichnung, Lagerstellen.bezeichnung AS Lagerstellenbezeichnung, "
                           "coalesce(nullif(trim(Einheiten.kurzbezeichnung), ''), Einheiten.bezeichnung) AS "
                           "Einheitbezeichnung FROM \"Vorgänge\" INNER JOIN Bewegungen ON \"Vorgänge\".Lnummer = "
                           "Bewegungen.Vorgang INNER JOIN Artikel ON Artikel.Lnummer = Bewegungen.artikel LEFT JOIN "
                           "Lagerstellen ON Lagerstellen.Lnummer = Bewegungen.lagerstelle LEFT JOIN Einheiten ON "
                           "Einheiten.Lnummer = Bewegungen.einheit WHERE ") +
            a->artikel.sql();
        werte += a->artikel.binds();
        if (!a->lagerstellen.isEmpty()) {
            sql += QStringLiteral(" AND ") +
                   ReportFilter::inListe(meistePlaetze ? QStringLiteral("+Bewegungen.lagerstelle")
                                                     : QStringLiteral("Bewegungen.lagerstelle"),
                                         int(a->lagerstellen.size()));
            for (qint64 k : a->lagerstellen)
                werte << k;
        }
        // The delivery date of a record without one is its own date, in the period as in the list.
        const QString tag = weitergegeben                    ? moment.date
                            : gutschrift                     ? QStringLiteral("Bewegungen.Datum")
                            : optRechnungsdatum->isChecked() ? (ganzeZeit ? QStringLiteral("+\"Vorgänge\".Datum1")
                                                                          : QStringLiteral("\"Vorgänge\".Datum1"))
                                                             : Lieferdatum;
        sql += QStringLiteral(" AND ") + QString(z.sql()).replace(Db::quotedName(datum), tag) +
               QStringLiteral(" AND Bewegungen.Lagerbewegung = 1");
        werte += z.binds();
        // A row whose whole quantity a conversion passed on moves nothing of its own any more:
        // its goods move with the row that took them.
        if (uebernommen)
            sql += QStringLiteral(" AND NOT (Bewegungen.mengeist = 0 AND EXISTS (SELECT 1 FROM Bewegungen r WHERE "
                                  "r.Ursprung = Bewegungen.Lnummer AND r.UrsprungMenge IS NOT NULL))");
        if (!moment.passed.isEmpty()) {
            sql += weitergegeben ? QStringLiteral(" AND (") + welche + u')'
                                 : QStringLiteral(" AND NOT (") + moment.passed + u')';
            if (!weitergegeben)
                sql += gutschrift ? QStringLiteral(" AND \"Vorgänge\".StornoZu IS NOT NULL")
                                  : QStringLiteral(" AND \"Vorgänge\".StornoZu IS NULL");
        }
        return sql;
    };
    // Under the table's name, so that an order a template gives by "Bewegungen.Datum" holds too;
    // its columns plain ones of the two parts, so that the engine sorts each part and merges them.
    QString sql = auswahl(false);
    if (!moment.passed.isEmpty())
        sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(" UNION ALL ") +
              auswahl(true, false, moment.converted) + QStringLiteral(" UNION ALL ") +
              auswahl(true, false, zurueckgenommen) + QStringLiteral(" UNION ALL ") + auswahl(false, true) +
              QStringLiteral(") AS Bewegungen");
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
