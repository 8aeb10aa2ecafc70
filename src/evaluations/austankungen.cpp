/*
 * Offers the owners, vehicles and pumps that occur in fuellings, and turns the user's choice among
 * them into one bound condition. The lists are filled from initialSelection and do not follow the
 * period. On printing, auswahl calls SpeichernAusTankungen, which hands the condition and the two
 * dates to Tankungsaufbau and reports its outcome through KeineDaten. The narrowing happens while
 * those rows are built, so the report itself gets no condition.
 */
#include "austankungen.h"

#include "masterrows.h"
#include "tankungsaufbau.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "ui/datefield.h"
#include "ui/filterlist.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// The selected keys of a restricting list as "column IN (...)"; none selected matches nothing.
void listenBedingung(SqlFilter &f, const FilterList *liste, const QString &spalte)
{
    // An unrestricting list adds no condition at all, instead of naming all its keys. Fuellings
    // with a key the list does not offer, such as an inactive vehicle, are therefore not excluded
    // here.
    if (!liste->restricts())
        return;
    QVariantList keys;
    for (qint64 k : liste->selectedKeysLastToFirst())
        keys << k;
    // Without keys the text below would read "IN ()" and have nothing to bind, so the empty choice
    // goes through in() instead.
    if (keys.isEmpty()) {
        f.in(spalte, keys);
        return;
    }
    // One marker per key: three keys give "IN (?,?,?)" with three bound values. The statement that
    // takes this condition has to name its table `v`.
    QStringList marken(keys.size(), QStringLiteral("?"));
    f.add(QStringLiteral("v.%1 IN (%2)").arg(Db::quotedName(spalte), marken.join(u',')), keys);
}

} // namespace

AusTankungen::AusTankungen(QWidget *parent) : Zeitraumauswertung(QStringLiteral("AusTankungen"), {}, parent)
{
    setWindowTitle(QStringLiteral("Auswertung Tankungen"));
    // Has to come first: setupUi creates the controls and gives them the form's object names,
    // which the lines below replace.
    Ui::AusTankungenAuswahl::setupUi(choiceContainer());
    // A form's names are plain identifiers; the controls keep their names with umlauts.
    fraEigentuemer->setObjectName(QStringLiteral("fraEigentümer"));
    lstEigentuemer->setObjectName(QStringLiteral("lstEigentümer"));
    cmdEigentuemer->setObjectName(QStringLiteral("cmdEigentümer"));
    fraZapfsaeule->setObjectName(QStringLiteral("fraZapfsäule"));
    lstZapfsaeule->setObjectName(QStringLiteral("lstZapfsäule"));
    cmdZapfsaeule->setObjectName(QStringLiteral("cmdZapfsäule"));
    connect(cmdEigentuemer, &QPushButton::clicked, lstEigentuemer, &FilterList::selectAll);
    connect(cmdFahrzeug, &QPushButton::clicked, lstFahrzeug, &FilterList::selectAll);
    connect(cmdZapfsaeule, &QPushButton::clicked, lstZapfsaeule, &FilterList::selectAll);
    // enterSuccessor has a branch for each of these lists; a list added here needs one there too.
    for (QWidget *w : {lstEigentuemer, lstFahrzeug, lstZapfsaeule})
        enterChain(w);
    tabToPrintGroup(cmdZapfsaeule);
}

QString AusTankungen::reportFilter() const
{
    return QStringLiteral("Vorgänge_Tankungen_Liste");
}

QString AusTankungen::allQuery() const
{
    // Sorted by date, so the first row read carries the earliest fuelling.
    return QStringLiteral("SELECT Datum FROM Bewegungen WHERE Belegeart = 42 ORDER BY Datum");
}

void AusTankungen::initialSelection()
{
    listenFuellen();
}

void AusTankungen::listenFuellen()
{
    // All three are emptied before the first read. If a read fails, the lists not yet reached stay
    // empty and those already filled keep their entries.
    for (FilterList *l : {lstEigentuemer, lstFahrzeug, lstZapfsaeule})
        l->clear();
    const QSqlDatabase db = PlantDb::plantDatabase();
    try {
        // Owners in the order of their first fuelling when the fuellings are taken by vehicle key;
        // the vehicles that have fuellings first, their owners looked up by key.
        const SqlFilter tankungen(QStringLiteral("Art = 42"));
        const SqlFilter aktiv(QStringLiteral("aktiv <> 0"));
        // The vehicles and pumps step from one to the next within the fuellings' own index.
        const KeyScan schritte = KeyScan::StepWithinCondition;
        const KeySubquery fahrzeuge =
            usedKeys(db, QStringLiteral("Vorgänge"), QStringLiteral("Fahrzeug"), tankungen, schritte);
        QSqlQuery q(db);
        // One row per owner, placed by the lowest key among the owner's fuelled vehicles: with
        // vehicles 5 and 9 for one owner and 7 for another, the first sorts by 5 and comes ahead.
        // The inner join leaves out vehicles without a matching customer. The subquery's text and
        // its binds have to be passed together.
        if (const DbError e = Db::query(q,
                                        QStringLiteral("SELECT k.Lnummer, k.Namenszeile FROM Fahrzeuge f JOIN Kunden k ON "
                                                       "k.Lnummer = f.Eigentümer WHERE f.Lnummer IN (") +
                                            fahrzeuge.sql +
                                            QStringLiteral(") GROUP BY k.Lnummer ORDER BY min(f.Lnummer), k.Lnummer"),
                                        fahrzeuge.binds))
            throw e;
        while (q.next())
            lstEigentuemer->addEntry(q.value(1).toString().trimmed(), q.value(0).toLongLong());
        lstEigentuemer->selectAll();
        // Only active vehicles are offered, and likewise only active pumps below. The owners above
        // are read without that condition.
        for (const Stammauswahl::Eintrag &e : masterRowsUsedBy(
                 db, QStringLiteral("Fahrzeuge"), QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung"),
                 QStringLiteral("Vorgänge"), QStringLiteral("Fahrzeug"), tankungen, aktiv, schritte))
            lstFahrzeug->addEntry(e.text, e.schluessel);
        lstFahrzeug->selectAll();
        for (const Stammauswahl::Eintrag &e :
             masterRowsUsedBy(db, QStringLiteral("Zapfsäulen"), QStringLiteral("Bezeichnung"), QStringLiteral("Kürzel"),
                              QStringLiteral("Vorgänge"), QStringLiteral("Zapfsäule"), tankungen, aktiv, schritte))
            lstZapfsaeule->addEntry(e.text, e.schluessel);
        lstZapfsaeule->selectAll();
    } catch (const DbError &e) {
        reportError(QStringLiteral("anzeige"), e);
    }
}

void AusTankungen::SpeichernAusTankungen()
{
    // A 1 left from an earlier run would make auswahl refuse this one.
    KeineDaten = 0;
    SqlFilter f;
    if (lstEigentuemer->restricts()) {
        QVariantList eigentuemer;
        for (qint64 k : lstEigentuemer->selectedKeysLastToFirst())
            eigentuemer << k;
        // The owner is reached through the vehicle: the condition selects fuellings whose vehicle
        // has one of the chosen owners in the vehicle table now.
        if (eigentuemer.isEmpty()) {
            f.in(QStringLiteral("Fahrzeug"), eigentuemer);
        } else {
            QStringList marken(eigentuemer.size(), QStringLiteral("?"));
            f.add(QStringLiteral("v.Fahrzeug IN (SELECT Lnummer FROM Fahrzeuge WHERE Eigentümer IN (%1))")
                      .arg(marken.join(u',')),
                  eigentuemer);
        }
    }
    listenBedingung(f, lstFahrzeug, QStringLiteral("Fahrzeug"));
    listenBedingung(f, lstZapfsaeule, QStringLiteral("Zapfsäule"));
    int zeilen = 0;
    const QString von = txtDatumVon->value();
    const QString bis = txtDatumBis->value();
    // Ends before aufbauen is called, so no rows are built for a period with an open end.
    if (von.isEmpty() || bis.isEmpty()) {
        globalerFilterFehler();
        return;
    }
    // `zeilen` comes back as the number of rows built; a failed build and a build without rows end
    // in the same message.
    const DbError e = Tankungsaufbau::aufbauen(PlantDb::plantDatabase(), f, von, bis, zeilen);
    if (e || zeilen == 0)
        globalerFilterFehler();
}

std::optional<ReportFilter> AusTankungen::auswahl()
{
    SpeichernAusTankungen();
    // SpeichernAusTankungen returns nothing, so KeineDaten is the way its result gets here.
    if (KeineDaten == 1)
        return std::nullopt;
    return ReportFilter::keiner();
}

QWidget *AusTankungen::firstSelection()
{
    return lstEigentuemer;
}

QWidget *AusTankungen::enterSuccessor(QObject *watched)
{
    if (watched == lstEigentuemer)
        return lstFahrzeug;
    if (watched == lstFahrzeug)
        return lstZapfsaeule;
    if (watched == lstZapfsaeule)
        return cboLLFilter;
    // Any other widget has no successor named by this window.
    return nullptr;
}
