#pragma once

#include "ui_ausarbeitszeit.h"
#include "zeitraumauswertung.h"

// `AusArbeitszeit`: the working time booked in a period, narrowed to chosen employees and working
// areas, printed from `Arbeitszeit` by the templates "Vorgänge_Arbeitszeit_Liste". The two lists
// hold only what has time in the period and follow its dates. The lists are the window's own form
// (ausarbeitszeit.ui) in the base's choice row.
class AusArbeitszeit : public Zeitraumauswertung, public Ui::AusArbeitszeitAuswahl
{
    Q_OBJECT
public:
    explicit AusArbeitszeit(QWidget *parent = nullptr);

    // Every address with time in the period, and every active working area with time in it, all
    // selected.
    void FilterlistenFuellen();
    // The condition on `Arbeitszeit`: the period on `Datum` and the chosen keys. An empty choice
    // in either list selects nothing; sets `KeineDaten` (after the message when nothing is found).
    SqlFilter GlobalerFilter();

protected:
    QString reportFilter() const override;
    QString allQuery() const override;
    void initialSelection() override;
    QWidget *firstSelection() override;
    QWidget *enterSuccessor(QObject *watched) override;
    std::optional<ReportFilter> auswahl() override;

private:
    // The period the lists were last filled for (from, to).
    std::pair<QString, QString> m_gefuellt;
};
