#pragma once

#include "zeitraumauswertung.h"

class FilterList;
class QGroupBox;
class QPushButton;
class QRadioButton;

// `AusUmsaetze`: the invoice positions of a period (outgoing or incoming), narrowed by customer
// groups, customers, article groups and articles, printed as a list of rows the window prepares
// ("Vorgänge_Umsätze_Liste"). The lists follow the period and the direction and offer only rows
// with turnover in it.
class AusUmsaetze : public Zeitraumauswertung
{
    Q_OBJECT
public:
    explicit AusUmsaetze(QWidget *parent = nullptr);

    QGroupBox *fraRechnungen;
    QRadioButton *optAusgangsrechnungen;
    QRadioButton *optEingangsrechnung;
    QGroupBox *fraKundengruppen;
    FilterList *lstKundengruppen;
    QPushButton *cmdKundengruppen;
    QGroupBox *fraKunden;
    FilterList *lstKunden;
    QPushButton *cmdKunden;
    QGroupBox *fraArtikelgruppen;
    FilterList *lstArtikelgruppen;
    QPushButton *cmdArtikelgruppen;
    QGroupBox *fraArtikel;
    FilterList *lstArtikel;
    QPushButton *cmdArtikel;

    // Reads the report rows into the report host's `datLL1`; `KeineDaten` 1 (after the message)
    // when there are none or the query failed.
    void GlobalerFilter();
    void FilterlistenFuellen();
    void ArtikelFilterlisteFuellen();
    void cmdArtikelgruppen_Click();
    void cmdLL_Click() override;

protected:
    QString berichtsfilter() const override;
    QString alleAbfrage() const override;
    void anfangsauswahl() override;
    void zeitraumGesetzt() override;
    QWidget *ersteAuswahl() override;
    void zeilenAufbereiten() override { GlobalerFilter(); }

private:
    bool m_geladen = false;
};
