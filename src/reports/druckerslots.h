#pragma once

#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The printer of a print line is stored as the position of the chosen entry in that line's
// printer list, and the list skips printer slots without a label. Plants keep these stored
// positions, so every reader turns a position into its printer slot (0..4 = NameDr1..NameDr5)
// through the same list the settings page and the document editor show.
namespace Druckerslots {

// Form slots 1, 4, 7, ..., 22 and the contract and weighing slots 25 and 26 are first lines:
// their lists have no leading blank entry.
bool ersteZeile(int formularslot);

struct Eintrag
{
    QString text;         // as the list shows it: " ", "1 Label", "kein Drucker vorhanden"
    int druckerslot = -1; // 0..4, -1 for the blank entry (no printer)
};

// The printer list of a print line from the five labels BezDr1..BezDr5 (Null or blanks: not named).
QList<Eintrag> liste(const QStringList &bezeichnungen, bool ersteZeile);
// The five labels of the settings row (empty texts where Null or when the row is missing).
DbError bezeichnungen(const QSqlDatabase &db, QStringList *out);
// The printer slot a stored position stands for; -1 for none (blank entry, -1, past the end).
int slotAusPosition(const QList<Eintrag> &liste, int position);
int slotAusPosition(const QStringList &bezeichnungen, bool ersteZeile, int position);
// The device name (NameDr1..NameDr5) of a printer slot; a Null device name or a slot outside
// 0..4 gives a null QString, and the caller keeps its printer.
DbError geraetename(const QSqlDatabase &db, int druckerslot, QString *out);

} // namespace Druckerslots
