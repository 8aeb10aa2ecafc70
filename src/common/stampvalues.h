#pragma once

#include <QString>
#include <QVariant>

// Record stamp of one row by its key, written on the plant connection inside the caller's
// transaction: mode 3 stamps the change, 4 and 5 also the creation, other modes write nothing.
// A new row is stamped by the key its insert gave, never as "the highest key". Throws DbError.
// Apart from the window helpers, so that classes without widgets can stamp.
void AenderungStempeln(const QString &tabelle, qint64 lnummer, int modus);
// The same on the connection `db`, for a store that is handed its connection.
class QSqlDatabase;
void AenderungStempeln(const QSqlDatabase &db, const QString &tabelle, qint64 lnummer, int modus);

// The values of a stamp made now: the signed-on user's address key, the date as yyyyMMdd and
// the time as HHmmss, for a writer that puts the stamp into a statement of its own.
struct StampValues
{
    QVariant benutzer;
    QString datum;
    QString zeit;
};
StampValues stampValuesNow();
