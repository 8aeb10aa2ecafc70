#pragma once

#include "ui_austankungen.h"
#include "zeitraumauswertung.h"

// `AusTankungen`: the fuellings of a period, narrowed to chosen owners, vehicles and pumps, printed
// from the work table `AusTankungen` by the templates "Vorgänge_Tankungen_Liste". The three lists
// are built once at load from every fuelling, whatever its date. The lists are the window's own
// form (austankungen.ui) in the base's choice row.
class AusTankungen : public Zeitraumauswertung, public Ui::AusTankungenAuswahl
{
    Q_OBJECT
public:
    explicit AusTankungen(QWidget *parent = nullptr);

    // Fills the work table for the period and the lists' choices; `KeineDaten` 1 (after the
    // message) when it holds no row or the fill failed.
    void SpeichernAusTankungen();

protected:
    QString reportFilter() const override;
    QString allQuery() const override;
    void initialSelection() override;
    QWidget *firstSelection() override;
    QWidget *enterSuccessor(QObject *watched) override;
    std::optional<ReportFilter> auswahl() override;

private:
    void listenFuellen();
};
