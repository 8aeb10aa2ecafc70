#pragma once

#include "ui_auswiegungen.h"
#include "wiegungsauswahl.h"
#include "zeitraumauswertung.h"

#include <QVector>

class FilterList;
class QCheckBox;
class QPushButton;

// `AusWiegungen`: the weighings of a period with their master rows as a list of rows the window
// prepares ("Vorgänge_Wiegungen_Liste"), narrowed by seven lists of the master rows the period's
// weighings use, a dry-matter range, the directions and the tare modes. Every change of the period
// refills the lists, the range and the directions. The choices are the window's own form
// (auswiegungen.ui) in the base's choice row.
class AusWiegungen : public Zeitraumauswertung, public Ui::AusWiegungenAuswahl
{
    Q_OBJECT
public:
    explicit AusWiegungen(QWidget *parent = nullptr);

    // lstArtikel, lstKunde, lstSchlag, lstZuordnung, lstLagerstelle, lstFahrzeug, lstFahrer, and
    // their "Alle" buttons in the same order.
    QVector<FilterList *> listen;
    QVector<QPushButton *> alleKnoepfe;
    QVector<QCheckBox *> chkart;

    void FilterlistenFuellen();
    // Reads the report rows into the report host's `datLL1` and declares `Richtunglinks`;
    // `KeineDaten` 1 (after the message) when there are none or the selection cannot be made.
    void GlobalerFilter();
    // A tare-mode box was clicked: the last ticked one stays ticked.
    void chkart_Click(int index);
    void cmdLL_Click() override;

protected:
    QString reportFilter() const override;
    QString allQuery() const override;
    void initialSelection() override;
    void periodSet() override;
    QWidget *firstSelection() override;
    QWidget *enterSuccessor(QObject *watched) override;
    void prepareRows() override { GlobalerFilter(); }

private:
    bool m_geladen = false;
};
