#pragma once

#include "zeitraumauswertung.h"

class FilterList;
class QGroupBox;
class QPushButton;

// `AusTankungen`: the fuellings of a period, narrowed to chosen owners, vehicles and pumps, printed
// from the work table `AusTankungen` by the templates "Vorgänge_Tankungen_Liste". The three lists
// are built once at load from every fuelling, whatever its date.
class AusTankungen : public Zeitraumauswertung
{
    Q_OBJECT
public:
    explicit AusTankungen(QWidget *parent = nullptr);

    QGroupBox *fraEigentuemer;
    FilterList *lstEigentuemer;
    QPushButton *cmdEigentuemer;
    QGroupBox *fraFahrzeug;
    FilterList *lstFahrzeug;
    QPushButton *cmdFahrzeug;
    QGroupBox *fraZapfsaeule;
    FilterList *lstZapfsaeule;
    QPushButton *cmdZapfsaeule;

    // Fills the work table for the period and the lists' choices; `KeineDaten` 1 (after the
    // message) when it holds no row or the fill failed.
    void SpeichernAusTankungen();

protected:
    QString berichtsfilter() const override;
    QString alleAbfrage() const override;
    void anfangsauswahl() override;
    QWidget *ersteAuswahl() override;
    QWidget *enterZiel(QObject *watched) override;
    std::optional<ReportFilter> auswahl() override;

private:
    void listenFuellen();
};
