#pragma once

#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class DataControl;

// The store of the report-form catalogue (table `Formulare`), apart from its window: the list, the
// number proposed for a new form, the save and the deletion of one row. The built-in row (`Aktiv` -1) is never
// listed.
namespace FormStore {

// The document kinds a form is meant for, in the order of the window's list.
const QList<QPair<QString, int>> &kinds();

struct List
{
    QString bedingung;
    QString sql;
    QVariantList binds;
    // The number filter is no number: the condition cannot be used.
    bool invalid = false;
};
// `aktivitaet`: 0 active, 1 inactive, 2 all; `sortierung` "Nummer" or "Bezeichnung,Nummer".
List list(const QString &nummer, const QString &name, int aktivitaet, const QString &sortierung);
// The list of every form but the built-in one, as a refused condition leaves it.
List all(const QString &sortierung);

// One above the highest number, the built-in row included; 1 for an empty table, 0 from 999 on.
// Throws DbError.
qint64 neueNummer(const QSqlDatabase &db);

struct Zeile
{
    qint64 nummer = 0;
    QString bezeichnung;
    int aktiv = 1;
    QVariant art; // Null: the stored kind stays
    QString anmerkung;
};
// Writes the current row of `dat` (`neu` false) or a new row; a number another row holds is
// refused with a DuplicateKey DbError, and a row that another workstation changed or deleted since
// `dat` read it with SaveConflict's errors, both checked in the same transaction. On failure
// nothing is stored and `dat` holds no edit. Throws DbError.
void save(DataControl &dat, bool neu, const Zeile &z);
// Deletes the current row of `dat`; a form still in use is refused by its references. Throws DbError.
void remove(DataControl &dat);

} // namespace FormStore
