#pragma once

#include "ui_ausvertraege.h"
#include "vertragsauswertung.h"

#include "reports/auswertungsdruck.h"
#include "reports/reportdatasource.h"

#include <QVector>

#include <memory>

class QListWidget;

// The contract evaluation beside the evaluation tree: the contracts of a harvest year, chosen by
// supplier and crop, as a plain list the report layer reads (each position with the yields of
// the year's contract deliveries on its field) or as the grouped list of lines this window
// prepares by crop and cadastral community.
class AusVertraege : public AuswertungsDruck, public ReportDataSource, public Ui::AusVertraege
{
    Q_OBJECT
public:
    explicit AusVertraege(QWidget *parent = nullptr);

    int Abbruch = 0;
    // Line (1, i) of the grouped list is element i - 1; the sample line is apart.
    QVector<Vertragsauswertung::Datenzeile> Datenzeilen;
    int Zeilenanzahl() const { return int(Datenzeilen.size()); }

    void FilterlistenFuellen();
    void cmdLieferant_Click();
    void cmdKultur_Click();
    // The filter of the plain list; none (after the no-contracts message, `Abbruch` 1) when the
    // choices match no contract.
    std::optional<ReportFilter> GlobalerFilter();
    void cmdLL_Click() override;

    // The grouped list's lines: in the sample pass the sample line's fields are declared; in the
    // live pass every line is printed. No line: the no-data message and `Abbruch` 1.
    void DatenAufbereiten(Aufbereitung modus);
    // The yields of one contract position (0 for a position, field or contract of 0 or gone).
    Vertragsauswertung::Ertrag Berechnung(qint64 lnrVertragDetails, qint64 lnrSchlag, qint64 lnrVertrag);

    // ReportDataSource.
    void prepare(Aufbereitung aufbereitung) override { DatenAufbereiten(aufbereitung); }
    void rowDeclared(const QString &prefix, const RowCopy &rows) override;

    static bool gruppiert(const QString &vorlage);

protected:
    std::optional<ReportFilter> auswahl() override { return GlobalerFilter(); }
    bool vorbedingung() override;
    ReportDataSource *quelle() override { return this; }
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    int jahr() const;
    QList<qint64> auswahl(const QListWidget *liste) const;
    void noContracts(const QString &form);
    // The grouped list's lines into Datenzeilen; false when the job's box was stopped.
    bool readGroupedLines();
    void DatenSchreiben(int prozent, const Vertragsauswertung::Datenzeile &z);

    bool m_geladen = false;
    bool m_printing = false;
    bool m_checked = false;
    std::unique_ptr<Vertragsauswertung::Ertraege> m_yields;
};

void ausVertraegeRegistrieren();
