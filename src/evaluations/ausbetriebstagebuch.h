#pragma once

#include "diarymonth.h"
#include "ui_ausbetriebstagebuch.h"

#include "zeitraumauswertung.h"

#include "reports/reportdatasource.h"

#include <QSqlDatabase>

// `AusBetriebstagebuch`: the plant diary of one month, the quantity fed per article and day,
// printed by the templates "Aufzeichnungen_Betriebstagebuch" as one row per article and half-month:
// every article of the month with block 0 (days 1 to 16), then every article again with block 1
// (days 17 to 31). The window chooses a year and a month instead of dates, in its own form
// (ausbetriebstagebuch.ui) in the base's choice row.
class AusBetriebstagebuch : public Zeitraumauswertung, public ReportDataSource, public Ui::AusBetriebstagebuchAuswahl
{
    Q_OBJECT
public:
    explicit AusBetriebstagebuch(QWidget *parent = nullptr);

    // Puts the articles fed in the chosen month into the report host's `datLL1`, by name; sets
    // `KeineDaten` (after the message) when there is none or the read failed.
    void ArtikelSuchen();
    // Declares the printed row's fields: the article's fields, its unit, the block's day
    // quantities "Menge_1" to "Menge_17", their sum "Summe1" and "Block".
    void DatBetriebstagebuch(qint64 artikel, int block);

    // The month "yyyymm" of the two choosers.
    QString monthKey() const;

    bool declaresRows() const override { return true; }
    void declareRow(qint64 lnummer, int pass) override { DatBetriebstagebuch(lnummer, pass); }
    int passes() const override { return 2; }

protected:
    QString reportFilter() const override;
    QString allQuery() const override;
    void initialSelection() override;
    QWidget *firstSelection() override;
    QWidget *enterSuccessor(QObject *watched) override;
    std::optional<ReportFilter> auswahl() override;
    void cmdLL_Click() override;
    ReportDataSource *quelle() override { return this; }
    void prepareRows() override;

private:
    // The plant diary shares the stock evaluation's "nothing found" message.
    void noArticles();
    DiaryMonth m_month;
    QHash<qint64, QString> m_einheiten;
};
