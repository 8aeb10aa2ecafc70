#pragma once

#include "operations/chart.h"

#include <QHash>
#include <QSqlDatabase>

// The chart's reads on a plant database. The period's hourly rows, feedings and production are
// each read with one query and handed out a day at a time; units are read once per key. A
// database error is thrown as a NumberedError carrying the database's code.
class ChartPlantReader : public ChartSourceReader, public ChartDataReader
{
public:
    explicit ChartPlantReader(const QSqlDatabase &db) : m_db(db) {}

    std::optional<QSqlRecord> messwert(qint64 lnummer) override;
    std::optional<QSqlRecord> artikel(qint64 lnummer) override;
    std::optional<QSqlRecord> einheit(qint64 lnummer) override;

    void periode(const QString &von, const QString &bis, const QVector<int> &nummern) override;
    std::vector<ChartStundenZeile> stunden(const QString &datum) override;
    std::vector<ChartBewegung> fuetterungen(const QString &datum) override;
    std::vector<ChartBewegung> erzeugungen(const QString &datum) override;
    std::optional<Currency> einheitFaktor(qint64 lnummer) override;

    // First and last day with feedings, production or hourly readings; empty when there is none.
    // A production row with neither an amount nor a counter reading does not make a last day:
    // production keeps rows for the days of a month still to come.
    std::optional<QString> erstesDatum();
    std::optional<QString> lastDate();

private:
    using Bewegungen = QHash<QString, std::vector<ChartBewegung>>;
    std::optional<QSqlRecord> zeile(const QString &sql, qint64 lnummer);
    Bewegungen readMovements(const QString &bedingung);
    std::optional<QString> grenzdatum(const QString &aggregat, const QString &erzeugung);

    QSqlDatabase m_db;
    QString m_von;
    QString m_bis;
    QHash<QString, std::vector<ChartStundenZeile>> m_hours;
    std::optional<Bewegungen> m_feedings;
    std::optional<Bewegungen> m_productions;
    QHash<qint64, std::optional<Currency>> m_faktoren;
};
