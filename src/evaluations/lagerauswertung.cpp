/*
 * Turns ticked article kinds and selected list rows into SQL conditions for a stock evaluation
 * over a period. The lists are filled from master rows that movements or articles refer to, then
 * selected in the same way their buttons do it. When an evaluation is run, the selection is read
 * back as one filter on `Artikel` plus a separate list of storage places, or refused with a
 * message if it cannot match anything. Widgets come from the generated form, so its setup has to
 * precede everything that touches a list or box.
 */
#include "lagerauswertung.h"

#include "masterrows.h"

#include "reports/reportfilter.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "ui/filterlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>

namespace {

// The kind flags of `Artikel` in the order of the boxes.
constexpr std::array<const char *, 6> KindColumns{"Verkaufsartikel",    "Komponente",        "Zusatzkomponente",
                                                  "TankstellenArtikel", "VerbrauchsArtikel", "Erzeugnis"};

// A list's condition on `spalte` when it restricts; none selected leaves `f` matching nothing.
void listenBedingung(SqlFilter &f, const FilterList *liste, const QString &spalte)
{
    // No condition is added here, so articles whose column is Null stay in; a condition on chosen
    // keys would drop them.
    if (!liste->restricts())
        return;
    QVariantList keys;
    for (qint64 k : liste->selectedKeysLastToFirst())
        keys << k;
    // The number of keys shapes the SQL text while the keys travel as binds: three selected rows
    // give a list for three values and three binds.
    if (keys.isEmpty())
        f.in(spalte, keys);
    else
        f.add(ReportFilter::inListe(spalte, int(keys.size())), keys);
}

} // namespace

Lagerauswertung::Lagerauswertung(const QString &name, const ZeitraumArt &art, QWidget *parent)
    : Zeitraumauswertung(name, art, parent)
{
    // Creates the lists, boxes and buttons; `arten()` and the connects below read those pointers
    // and must come after it.
    Ui::LagerauswertungAuswahl::setupUi(choiceContainer());
    for (QCheckBox *c : arten())
        enterChain(c);

    connect(cmdLager, &QPushButton::clicked, this, &Lagerauswertung::cmdLager_Click);
    connect(cmdArtikelgruppen, &QPushButton::clicked, lstArtikelgruppen, &FilterList::selectAll);
    connect(cmdLieferant, &QPushButton::clicked, lstLieferant, &FilterList::selectAll);
    connect(cmdStandort, &QPushButton::clicked, lstStandort, &FilterList::selectAll);
    connect(cmdLagerstelle, &QPushButton::clicked, lstLagerstelle, &FilterList::selectAll);
    connect(cmdAktivieren, &QPushButton::clicked, this, &Lagerauswertung::cmdAktivieren_Click);
    connect(cmdDeaktivieren, &QPushButton::clicked, this, &Lagerauswertung::cmdDeaktivieren_Click);
    for (QWidget *w : {lstLager, lstArtikelgruppen, lstLieferant, lstStandort, lstLagerstelle})
        enterChain(w);
}

// The container belongs to `panHintergrund` and is deleted with it. Each call adds another one to
// the row.
QWidget *Lagerauswertung::headContainer()
{
    auto *container = new QWidget(panHintergrund);
    kopfZeile->addWidget(container, 1);
    return container;
}

// Same order as `KindColumns`: `auswahlLesen` pairs box and column by index alone, so both must be
// changed together.
std::array<QCheckBox *, 6> Lagerauswertung::arten() const
{
    return {chkverkaufsartikel, chkkomponente, chkZusatzKomponente, chkTankstelle, chkVerbrauch, chkerzeugnis};
}

// With nothing selected and the places A (Art 1), B (Art 2) and C (Art Null), only B ends up
// selected. If B is the first entry, it is cleared and then selected again by the loop. When the
// query fails, the first entry is already cleared and the others are untouched.
void Lagerauswertung::cmdLager_Click()
{
    if (lstLager->isEmpty())
        return;
    lstLager->item(0)->setSelected(false);
    // A place whose kind is empty is no mixer, yet it is left out as well.
    QSet<qint64> keineMischer;
    QSqlQuery q(PlantDb::plantDatabase());
    if (const DbError e =
            Db::query(q, QStringLiteral("SELECT Lnummer FROM Lagerstellen WHERE Art IS NOT NULL AND Art <> 1"))) {
        reportError(QStringLiteral("anzeige"), e);
        return;
    }
    while (q.next())
        keineMischer.insert(q.value(0).toLongLong());
    for (int i = lstLager->count() - 1; i >= 0; --i)
        if (keineMischer.contains(lstLager->item(i)->data(Qt::UserRole).toLongLong()))
            lstLager->item(i)->setSelected(true);
}

void Lagerauswertung::cmdAktivieren_Click()
{
    for (QCheckBox *c : arten())
        c->setChecked(true);
}

void Lagerauswertung::cmdDeaktivieren_Click()
{
    for (QCheckBox *c : arten())
        c->setChecked(false);
}

void Lagerauswertung::listenFuellen()
{
    // `von`.`spalte` holds the key of a row in `tabelle`. `Lagerstellen` therefore appears twice:
    // once with the places that movements name, once with those that articles name.
    struct Liste
    {
        FilterList *liste;
        const char *tabelle;
        const char *name;
        const char *ordnung;
        const char *von;
        const char *spalte;
        KeyScan scan = KeyScan::PickedRows;
    };
    // Nearly every article names a supplier of its own: the articles are read once for them.
    const QList<Liste> listen{
        {lstLager, "Lagerstellen", "bezeichnung", "bezeichnung", "Bewegungen", "Lagerstelle"},
        {lstArtikelgruppen, "Artikelgruppen", "bezeichnung", "bezeichnung", "Artikel", "Artikelgruppe"},
        {lstLieferant, "Kunden", "Namenszeile", "Namenszeile", "Artikel", "Lieferant", KeyScan::EveryRow},
        {lstStandort, "Standorte", "bezeichnung", "bezeichnung", "Artikel", "Standort"},
        {lstLagerstelle, "Lagerstellen", "bezeichnung", "bezeichnung", "Artikel", "Lagerstelle"},
    };
    for (const Liste &l : listen) {
        l.liste->clear();
        // `l` is captured by copy because a list filled on demand can call this after `listen` has
        // gone out of scope. Database errors are reported here and become an empty result, so no
        // exception reaches the caller.
        const auto lesen = [this, l](int limit) -> std::optional<FilterList::Entries> {
            try {
                return FilterList::entries(masterRowsUsedBy(PlantDb::plantDatabase(), QLatin1String(l.tabelle),
                                                            QString::fromUtf8(l.name), QString::fromUtf8(l.ordnung),
                                                            QLatin1String(l.von), QLatin1String(l.spalte), {}, {},
                                                            l.scan, limit));
            } catch (const DbError &e) {
                reportError(QStringLiteral("anzeige"), e);
                return std::nullopt;
            }
        };
        // The suppliers are as many as the articles: read when the list is used.
        std::optional<FilterList::Entries> e;
        // Only the supplier list takes the first branch and leaves `e` empty, so nothing is added
        // below; the others are read at once without a limit. A failure ends the whole filling:
        // later lists keep their contents and the kinds are not ticked.
        if (l.scan == KeyScan::EveryRow ? !l.liste->fillWhenNeeded(lesen) : !(e = lesen(-1))) {
            l.liste->clear();
            return;
        }
        if (e)
            l.liste->addEntries(e->texts, e->keys);
        // Selecting comes after adding, since it works on the entries present.
        if (l.liste == lstLager)
            cmdLager_Click();
        else
            l.liste->selectAll();
    }
    cmdAktivieren_Click();
}

std::optional<Lagerauswertung::Auswahl> Lagerauswertung::auswahlLesen()
{
    // Clears the 1 that an earlier refused selection may have left.
    KeineDaten = 0;
    Auswahl a;
    QStringList arten_;
    for (int i = 0; i < 6; ++i)
        if (arten()[i]->isChecked())
            arten_ << QStringLiteral("Artikel.%1 = 1").arg(QLatin1String(KindColumns[i]));
    // Kept apart from the article filter because these places belong to the movements, not to
    // `Artikel.Lagerstelle`.
    if (lstLager->restricts())
        a.lagerstellen = lstLager->selectedKeysLastToFirst();
    // An empty `lagerstellen` means every place to the caller, so a list with none selected has to
    // be told apart here.
    const bool keinLager = lstLager->restricts() && a.lagerstellen.isEmpty();
    // The parentheses keep the alternatives together beside the list conditions: two ticked boxes
    // give `(Artikel.Verkaufsartikel = 1 OR Artikel.Erzeugnis = 1)`.
    if (!arten_.isEmpty())
        a.artikel.add(u'(' + arten_.join(QStringLiteral(" OR ")) + u')');
    listenBedingung(a.artikel, lstArtikelgruppen, QStringLiteral("Artikel.Artikelgruppe"));
    listenBedingung(a.artikel, lstLieferant, QStringLiteral("Artikel.Lieferant"));
    listenBedingung(a.artikel, lstStandort, QStringLiteral("Artikel.Standort"));
    listenBedingung(a.artikel, lstLagerstelle, QStringLiteral("Artikel.Lagerstelle"));
    if (arten_.isEmpty() || keinLager || a.artikel.matchesNothing()) {
        KeineDaten = 1;
        keineDatensaetze();
        return std::nullopt;
    }
    return a;
}

// SQLite casts a text by its leading digits: '2024-05-01' would give 2024 and stay, an empty text
// gives 0 and Null remains Null, so both drop out.
QString Lagerauswertung::allQuery() const
{
    // An empty or zero date is passed over.
    return QStringLiteral("SELECT Datum FROM Bewegungen WHERE CAST(Datum AS INTEGER) > 0 ORDER BY Datum LIMIT 1");
}

QWidget *Lagerauswertung::enterSuccessor(QObject *watched)
{
    const QList<QWidget *> kette{lstLager,      chkverkaufsartikel, chkkomponente, chkZusatzKomponente,
                                 chkTankstelle, chkVerbrauch,       chkerzeugnis,  lstArtikelgruppen,
                                 lstLieferant,  lstStandort,        lstLagerstelle};
    // Stops one short of the end, as the last list has no successor in `kette`; the derived window
    // supplies it below.
    for (int i = 0; i + 1 < kette.size(); ++i)
        if (watched == kette[i])
            return kette[i + 1];
    if (watched == lstLagerstelle)
        return byStoragePlace();
    return nullptr;
}
