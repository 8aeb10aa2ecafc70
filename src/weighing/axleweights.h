#pragma once

#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The measured points of an axle-scale weighing and what follows from them: which points count
// for an axle's weight (`status`), the axle weight, the weighing's gross weight. One row of
// `Gewichte` per axle, one row of `MesswerteWaage` per point, the points in ascending `Lnummer`.
// It shows nothing and writes nothing: the weighing's store writes what follows from the points
// (WeighingStore::applyAxles).
namespace AxleWeights {

struct Punkt
{
    qint64 lnummer = 0;
    double messwert = 0;
    int status = 0;
    int l1 = 0, l2 = 0;
    qint64 zeit = 0;
};

// The measuring methods of `Messverfahren`.
enum Verfahren { Statisch = -1, Manuell = 0, Lichtschranken = 20 };
// The window size of a method 1..19, 0 for every other method.
int fenstergroesse(int verfahren);
// The texts the axle grid shows for the methods -1..20.
QStringList verfahrenTexte();

// The statuses of the points after marking by `verfahren` and the outlier pass over the marked
// points (their mean taken once, readings below half or above one and a half of it dropped).
QVector<int> markieren(const QVector<Punkt> &punkte, int verfahren);
// The axle weight of marked points, rounded to two decimals: the mean of the marked readings,
// times the number of separately marked stretches for the manual method; a single marked point
// gives its reading, none gives 0.
Currency gewicht(const QVector<Punkt> &punkte, int messverfahren);

// The points of an axle row in recording order. Throws DbError.
QVector<Punkt> punkte(const QSqlDatabase &db, qint64 gewichtlnummer);
// The points a drag from x `von` to x `bis` (twips) over a diagram `breite` wide marks: those
// whose x lies in the range; the others are unmarked, or keep their status when `hinzufuegen`.
// Fewer than two points change nothing.
QVector<int> ziehenMarkieren(const QVector<Punkt> &punkte, double breite, double von, double bis, bool hinzufuegen);

} // namespace AxleWeights
