#pragma once

#include "platform/dberror.h"
#include "platform/sidereader.h"
#include "platform/sqlfilter.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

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
using Zahlenformat = std::function<QString(const QString &feld)>;
// True for a field whose values do not add up (a share, a temperature): its footer shows the
// mean alone.
using MeanOnly = std::function<bool(const QString &feld)>;
DbError berechnen(const QSqlDatabase &db, int art, const SqlFilter &filter, Texte *texte,
                  const Zahlenformat &format = {}, const MeanOnly &nurMittel = {});

// The one aggregate statement of a kind's sum row; nothing for a kind without one.
struct Abfrage
{
    QString sql;
    QVariantList binds;
};
std::optional<Abfrage> abfrage(int art, const SqlFilter &filter);
// The footers from the aggregate's row, as `berechnen` gives them.
void texte(int art, const QVariantList &zeile, Texte *texte, const Zahlenformat &format = {},
           const MeanOnly &nurMittel = {});

// Runs the aggregate of a sum row on a read connection of its own, on a thread of its own, so
// that a long list shows before its sums are in. One aggregate at a time: a new start stops the
// one running, and only the last start's answer arrives, on this object's thread.
class Rechner
{
public:
    // The aggregate of kind `art` under `filter` over the file at `pfad`; `fertig` gets the
    // aggregate's row or the failure.
    void starten(const QString &pfad, int art, const SqlFilter &filter, SideReader::AnswerHandler fertig);
    // Drops the answer of the aggregate running and stops it.
    void abbrechen() { m_reader.stop(); }
    bool laeuft() const { return m_reader.running(); }

private:
    SideReader m_reader;
};

} // namespace JournalSummen
