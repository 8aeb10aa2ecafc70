#pragma once

#include "platform/currency.h"

#include <QSqlRecord>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

// The computed state of one chart: the series of a `Grafiken` row, one value axis per unit and
// the hourly value grid of a period. Nothing here draws; the chart window paints this state.

// Marks a slot of the grid without a value.
inline constexpr qint64 KeinWertRaw = -9999999999LL * Currency::Scale;
inline constexpr Currency KeinWert = Currency::fromRaw(KeinWertRaw);

// Longest period the chart offers, in days.
inline constexpr int ChartTageMax = 999;

// One series (also called a line record elsewhere).
struct Linie
{
    int Art = 0;            // 1 measured value, 2 its target, 3/4 article FM/TM, 5/6 fill sums, 7 product, 8 its target
    int Messwertnummer = 0; // selects the hourly column (kinds 1, 2)
    qint32 Quelle = 0;      // key of the Messwerte or Artikel row; kept 32-bit so no key is cut
    qint32 Farbe = 0;       // 0x00BBGGRR
    QString Bezeichnung;    // trimmed, at most 30 characters
    QString Kurzbezeichnung; // at most 10
    qint32 EinheitLnummer = 0;
    QString EinheitBezeichnung;     // at most 30
    QString EinheitKurzbezeichnung; // at most 5
    Currency Faktor;
    int Summierung = 0;
    double Sollwert = 0;
    int Dezimalstellen = 0;
    int Skala = 0; // 1-based index into Skalen
    int Punktgroesse = 0;
    int Strichstaerke = 0;
    int Nullwerteanzeigen = 0;
    int Tageswerte = 0;

    bool operator==(const Linie &) const = default;
};

// One value axis (one per unit).
struct Skala
{
    qint32 EinheitLnummer = 0;
    QString EinheitKurzbezeichnung;
    double Minimum = 0;
    double Maximum = 0;
    QString Format;
    double Beschriftungsbreite = 0;
    double Position = 0;
};

// Date and hour of a slot that has a stored hourly row; an empty date and 0 otherwise.
struct Zeitpunkt
{
    QString datum;
    int stunde = 0;
};

// Something a chart could not use; each is reported once per loading or computation.
struct ChartProblem
{
    enum Kind {
        MesswertFehlt,     // the definition names a measured value that no longer exists
        ArtikelFehlt,      // ... an article that no longer exists
        EinheitFehlt,      // a series' unit row is missing
        FaktorNull,        // a fill sum whose unit factor is 0 cannot be converted
        ZeileEinheitFehlt, // a feeding row names a unit that does not exist or has no factor
    };
    Kind kind;
    qint64 key = 0;
    bool operator==(const ChartProblem &) const = default;
};

// Look-ups of the rows a chart definition names. A missing row is std::nullopt.
class ChartSourceReader
{
public:
    virtual ~ChartSourceReader() = default;
    virtual std::optional<QSqlRecord> messwert(qint64 lnummer) = 0;
    virtual std::optional<QSqlRecord> artikel(qint64 lnummer) = 0;
    virtual std::optional<QSqlRecord> einheit(qint64 lnummer) = 0;
};

// One stored hour: its hour (empty when NULL) and the requested columns, in the order asked.
struct ChartStundenZeile
{
    std::optional<int> stunde;
    std::vector<std::optional<Currency>> werte;
};

// One row of `Bewegungen` (feeding or production), NULL fields empty.
struct ChartBewegung
{
    std::optional<qint64> artikel;
    std::optional<Currency> mengeist;
    std::optional<Currency> mengesoll;
    std::optional<Currency> tm;
    std::optional<qint64> einheit;
};

// The rows the computation reads. `periode` is called once before the days are asked for, so an
// implementation may read the whole period at once and hand out one day at a time.
class ChartDataReader
{
public:
    virtual ~ChartDataReader() = default;
    // `nummern` are the hourly columns (1 to 50) that the rows must carry, in that order.
    virtual void periode(const QString &von, const QString &bis, const QVector<int> &nummern) = 0;
    // Rows of the day in ascending hour (ties in stored order).
    virtual std::vector<ChartStundenZeile> stunden(const QString &datum) = 0;
    // Feeding rows (kind 25, direction 1) of the day, by position.
    virtual std::vector<ChartBewegung> fuetterungen(const QString &datum) = 0;
    // Production rows (kind 40) of the day, by position.
    virtual std::vector<ChartBewegung> erzeugungen(const QString &datum) = 0;
    // `faktor` of the unit; empty when the row is missing or the factor is NULL.
    virtual std::optional<Currency> einheitFaktor(qint64 lnummer) = 0;
};

// One legend entry of the chart window.
struct LegendenEintrag
{
    qint32 farbe = 0;
    QString kurzbezeichnung; // caption of the name panel
    QString tooltip;         // its tool tip
    QString wert;            // value caption, set only for target lines
    bool wertGesetzt = false;
    QString einheit;        // unit short name
    QString einheitTooltip; // unit name
};

struct Legende
{
    static constexpr int Eintraege = 20;
    QVector<LegendenEintrag> sichtbar; // at most 20, entry k for series k + 1
    int hoehe = 550;                   // height of `paninfo`, twips
};

class Chart
{
public:
    using TextBreite = std::function<double(const QString &)>;

    // The period: `Tage` days ending `Versatz` days before `Bezugsdatum`.
    int Tage = 7;
    int TageswerteAb = 0; // the definition's `Periodenr`
    int Versatz = 0;
    QString Bezugsdatum;
    QString Arbeitsdatum;

    QVector<Linie> Linien; // index 0 exists and is never read
    QVector<Skala> Skalen; // index 0 exists and is never read
    int LinienAnzahl() const { return int(Linien.size()) - 1; }
    int SkalenAnzahl() const { return int(Skalen.size()) - 1; }

    QVector<Zeitpunkt> Zeitpunkte; // slot 0 .. Tage*24
    Currency RandLinks;
    Currency RandRechts;

    Chart();

    // The value of `slot` (0 .. Tage*24) of series `linie` (0 .. LinienAnzahl).
    Currency Werte(int slot, int linie) const { return Currency::fromRaw(m_werte[index(slot, linie)]); }
    bool hatWert(int slot, int linie) const { return m_werte[index(slot, linie)] != KeinWertRaw; }

    // Rebuilds the series and axes from a `Grafiken` row. A member naming a deleted row or a
    // missing unit is skipped and reported; on any other error the state stays as it was.
    void LinienLaden(const QSqlRecord &grafik, ChartSourceReader &reader);

    // Computes the grid, the extremes, the axes and the margins of the period. Throws
    // NumberedError (overflow, a period outside 1..999) and leaves the state as it was.
    void berechnen(ChartDataReader &reader, const TextBreite &textWidth);

    Legende legende() const;

    // Problems of the last loading and computation, each once.
    const QVector<ChartProblem> &probleme() const { return m_problems; }

    // The axis top for the largest value `m` of an axis (at or below 0 when it got no value), and
    // the label format of a top.
    static double achsenobergrenze(double m);
    static QString achsenformat(double top);

private:
    qsizetype index(int slot, int linie) const { return qsizetype(slot) * (LinienAnzahl() + 1) + linie; }
    void melden(ChartProblem p);

    std::vector<qint64> m_werte;
    QVector<ChartProblem> m_problems;
};
