#pragma once

#include "ui_ausbefuellungen.h"

#include "zeitraumauswertung.h"

#include "reports/reportdatasource.h"

#include <QHash>

// `AusBefuellungen`: the feedings of a period, the movements into the mixers, narrowed to chosen
// components and mixers and printed from `Bewegungen` by the templates "Vorgänge_Befüllungen_Liste",
// by document and date. The two lists hold only what was fed in the period and follow its dates
// and the two kind boxes. The kinds and the lists are the window's own form (ausbefuellungen.ui)
// in the base's choice row.
class AusBefuellungen : public Zeitraumauswertung, public ReportDataSource, public Ui::AusBefuellungenAuswahl
{
    Q_OBJECT
public:
    explicit AusBefuellungen(QWidget *parent = nullptr);

    // The active articles of the kind boxes and the mixers, each with a feeding in the period, all
    // selected; the print command is enabled when both lists have entries.
    void FilterlistenFuellen();
    // The condition on `Bewegungen`: every movement into stock within the period of a chosen
    // article into a chosen mixer, whatever its record kind. Sets `KeineDaten` (after the
    // message) when nothing matches or nothing is chosen, and the decimals of the chosen articles.
    SqlFilter GlobalerFilter();

    // The largest decimals of quantity and price among the articles of the last selection.
    int KommaMenge = 0;
    int KommaPreis = 0;

    // The printed rows carry the names of their article and mixer besides the keys.
    void rowDeclared(const QString &prefix, const RowCopy &rows) override;
    // It reads the keys of article and mixer of each movement.
    std::optional<QStringList> columnsRead(const QString &table) const override;

protected:
    QString reportFilter() const override;
    QString allQuery() const override;
    void periodSet() override;
    QWidget *firstSelection() override;
    QWidget *enterSuccessor(QObject *watched) override;
    std::optional<ReportFilter> auswahl() override;
    void variablen() override;
    ReportDataSource *quelle() override { return this; }
    void showEvent(QShowEvent *event) override;

private:
    // Print only with something to choose in both lists and a template to print with.
    void druckFreigeben();
    QHash<qint64, QString> m_artikelnamen;
    QHash<qint64, QString> m_mischernamen;
};
