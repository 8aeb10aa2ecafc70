#pragma once

#include "lagerauswertung.h"
#include "ui_auslagerbestand.h"

#include "reports/reportdatasource.h"

#include "platform/currency.h"
#include "stock/figure/artikelbestand.h"

#include <QHash>

// `AusLagerbestand`: the stock of the chosen articles on a key date (count, quantity and dry
// matter), printed as a list of articles whose rows the window declares itself while the job
// runs ("Lager_Lagerbestand_Liste"). The figure is the shared stock figure of one article, one
// base stock-taking per storage place and the counted movements after it. The order and the zero
// box are the window's own form (auslagerbestand.ui) above the family's lists.
class AusLagerbestand : public Lagerauswertung, public ReportDataSource, public Ui::AusLagerbestandKopf
{
    Q_OBJECT
public:
    explicit AusLagerbestand(QWidget *parent = nullptr);

    // "Artikel.Bezeichnung" or "Artikel.Kürzel".
    QString Sortierfeld = QStringLiteral("Artikel.Bezeichnung");
    // The article last computed.
    Currency BestandAnzahl;
    Currency BestandMenge;
    Currency BestandMengeTM;
    qint64 ArtikelEinheit = 0;

    // The kinds, the lists and the sort order; `KeineDaten` 1 (after the message) when they
    // select nothing.
    void GlobalerFilter();
    // The articles to print into the report host's `datLL1`, in print order: those with a counted
    // movement up to the key date, and unless `chkNullArtikel` is ticked, a stock other than 0.
    // `KeineDaten` 1 (after the message) when there is none or the read failed.
    void ArtikelSuchen();
    // The stock of `artikel` on the key date over the chosen storage places: as the search computed
    // it for the articles it found, computed anew for any other. Throws DbError.
    void ArtikelBestand(qint64 artikel);
    // The report row of `artikel`, the current row of `datLL1`: its fields, its unit and its stock.
    void DatLagerBestand(qint64 artikel);

    void cmdLL_Click() override;

    bool declaresRows() const override { return true; }
    void declareRow(qint64 lnummer, int pass) override;

protected:
    QString reportFilter() const override;
    void initialSelection() override;
    QWidget *firstSelection() override;
    QWidget *enterSuccessor(QObject *watched) override;
    QWidget *byStoragePlace() override;
    void prepareRows() override;
    ReportDataSource *quelle() override { return this; }

private:
    void MengeKommaDefinieren();
    Auswahl m_auswahl;
    // The figures of the articles the search found, for its key date: the list job reads each
    // article's figure here instead of reading its movements once more.
    QHash<qint64, Lagerbestand::Stand> m_levels;
    QString m_levelsKeyDate;
};
