#pragma once

#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class DataControl;

// The SQL of the report-form catalogue (table `Formulare`), apart from its window: the list, the
// number proposed for a new form and the save of one row. The built-in row (`Aktiv` -1) is never
// listed.
namespace Formulartabelle {

// The document kinds a form is meant for, in the order of the window's list.
const QList<QPair<QString, int>> &arten();

struct Liste
{
    QString bedingung;
    QString sql;
    QVariantList binds;
    // The number filter is no number: the condition cannot be used.
    bool ungueltig = false;
};
// `aktivitaet`: 0 active, 1 inactive, 2 all; `sortierung` "Nummer" or "Bezeichnung,Nummer".
Liste liste(const QString &nummer, const QString &name, int aktivitaet, const QString &sortierung);
// The list of every form but the built-in one, as a refused condition leaves it.
Liste alle(const QString &sortierung);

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
// refused with a DuplicateKey DbError, checked in the same transaction. On failure nothing is
// stored and `dat` holds no edit. Throws DbError.
void speichern(DataControl &dat, bool neu, const Zeile &z);

} // namespace Formulartabelle
