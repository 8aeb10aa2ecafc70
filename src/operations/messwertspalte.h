#pragma once

#include <QString>
#include <QStringList>

// The hourly table keeps the reading of the definition numbered n in its column "Messwert<n>".
// Every reader and writer builds that column name here, from a fixed list, never from a number
// it read or was given unchecked.
inline constexpr int MesswerteAnzahl = 50;

// The column of definition `n` (1 to 50); an empty name for any other number.
QString messwertSpalte(int n);
// "Messwert1" to "Messwert50", in order.
const QStringList &messwertSpalten();
