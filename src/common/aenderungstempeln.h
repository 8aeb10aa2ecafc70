#pragma once

#include <QString>

// Record stamp of one row by its key, written on the plant connection inside the caller's
// transaction: mode 3 stamps the change, 4 and 5 also the creation, other modes write nothing.
// A new row is stamped by the key its insert gave, never as "the highest key". Throws DbError.
// Apart from the window helpers, so that classes without widgets can stamp.
void AenderungStempeln(const QString &tabelle, qint64 lnummer, int modus);
