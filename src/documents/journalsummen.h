#pragma once

#include "platform/dberror.h"
#include "platform/sqlfilter.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// The sum row under a journal list: for the value columns of the kind, the sum over every record
// the list's condition selects on the first footer line and the mean over the records with a
// value on the second, from one aggregate query over the list's own condition. Sums and means
// are exact (the columns are Currency); a mean is rounded once, by the column's pattern, half
// away from zero.
namespace JournalSummen {

// The footer texts of a list by the field of the grid column that shows them; the label column
// (the grid's first column) under the key `Beschriftung`.
using Texte = QHash<QString, QString>;
inline const QString Beschriftung = QStringLiteral("#");

// The footer lines of a kind's list: 2 (sum and mean), 1 (working time: the sum alone), 0 for a
// kind without a sum row.
int zeilen(int art);

// The footers of kind `art` for the rows `filter` selects. `format` gives the number pattern the
// window set for a field (the measured values' decimals); an empty one takes the column's own.
DbError berechnen(const QSqlDatabase &db, int art, const SqlFilter &filter, Texte *texte,
                  const std::function<QString(const QString &feld)> &format = {});

} // namespace JournalSummen
