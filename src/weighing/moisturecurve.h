#pragma once

#include "common/loadedrecord.h"
#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// A calibration curve of the moisture meter: the value pairs (reading, moisture in percent) of
// one `Kalibrierung` row, read in ascending order of the reading. It turns a reading into a
// moisture and recomputes the stored weighings of the curve. It shows nothing: the result carries
// a status, and the window that asked shows the message of that status.
class MoistureCurve
{
public:
    enum class Status {
        Ok,
        KeinePaare,  // the curve has no value pair
        Unplausibel, // the moisture came out above 99.9
        Fehler,      // the pairs could not be read, or a segment has two equal readings
    };
    struct MoistureFit
    {
        double feuchtigkeit = 0;
        Status status = Status::Ok;
        // The description of the failure for `Fehler`.
        QString fehler;
    };
    struct Paar
    {
        double messwert = 0;
        double feuchtigkeit = 0;
    };

    explicit MoistureCurve(const QSqlDatabase &db) : m_db(db) {}

    // The moisture of a reading on the curve `kalibrierung` (`BerechnenFM`): 0 for a reading of 0
    // and for the built-in curve, whose pairs are not read.
    MoistureFit BerechnenFM(qint64 kalibrierung, double messwert) const;
    // The same on pairs already read, in ascending order of the reading.
    static MoistureFit berechnen(const QVector<Paar> &paare, double messwert);
    // The pairs of a curve in ascending order of the reading. Throws DbError.
    QVector<Paar> paare(qint64 kalibrierung) const;

    // What a recomputation did: the rows rewritten, and the status of the first moisture that
    // could not be given (each kind of message is shown once, not once per weighing).
    struct Neuberechnung
    {
        int geschrieben = 0;
        MoistureFit erstesProblem;
    };
    // Rewrites `FTM` and `NettoTM` of every weighing of the curve (`WiegungenNeuBerechnen`), all
    // in one transaction; `TM` and the reading stay. A curve without pairs writes nothing. A row
    // whose figures stay the same is not written. With `saved` (the curve as its window saved it)
    // a curve another workstation changed or deleted since writes nothing and throws SaveConflict's
    // error. Throws DbError; nothing is written then.
    Neuberechnung WiegungenNeuBerechnen(qint64 kalibrierung, const LoadedRecord *saved = nullptr) const;

    // The dry matter of a moisture: 100 - moisture, or 0 when the moisture is not above 0.
    static Currency trockenmasse(double feuchtigkeit);

    // The text of the message of a status on form `Wiegungen` (empty for Ok).
    static QString meldung(const MoistureFit &e);

private:
    QSqlDatabase m_db;
};
