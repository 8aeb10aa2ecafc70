#pragma once

#include "platform/dberror.h"
#include "platform/filelock.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>

// The open plant database: `Datenpfad` / `Betriebsdatei`, one connection shared by everything that
// works on it.
namespace PlantDb {
inline const QString ConnectionName = QStringLiteral("betrieb");
// Full path of the open plant file (its real name when it differs in case).
QString pfad();
// The plant connection, opened on first use and reopened when the plant changed. Never creates
// a file: a missing plant is an error. While it is open, this program holds the plant's lock
// shared (`holdLock`); a plant that another workstation replaced meanwhile is opened anew.
QSqlDatabase plantDatabase(DbError *error = nullptr);
// The same for routines that catch no failure: one is thrown as DbError.
QSqlDatabase databaseOrError();
// Closes the connection and gives the plant's lock back.
void schliessen();
// Holds the shared lock of the plant at `pfad()` (and gives back that of a plant opened before),
// waiting a while for a workstation that is compacting, restoring or deleting it. A plant beside
// which no lock can be made (a read-only folder) opens without one.
DbError holdLock();
// The plant file `path` for the caller alone, as compaction, restore and delete need it: this
// program's connections and its own lock on the file go first; while another workstation has
// the plant open, the error says so and nothing is held. Null without an error where no lock
// can be made. The lock ends with the returned object.
std::unique_ptr<FileLock> lockExclusive(const QString &path, DbError *error);
// True for a master-data template (extension ".0000").
bool isHomePlant(const QString &file);
// The name without its five-character extension.
QString nameWithoutExtension(const QString &file);
} // namespace PlantDb

// The plants of the data folder, as the plant window lists them.
struct PlantEntry
{
    QString text;          // file name less its extension
    int nummer = 0;        // the extension's number; 0 = master-data template
    QString plantFileName; // real file name
};
struct PlantList
{
    QList<PlantEntry> plantEntries;
    int selectedEntry = -1; // the open plant, else the first entry; -1 when empty
};
// `mitStamm`: the plant window's `chkstamm` (templates, examples and the demo plant shown).
// A data folder that cannot be searched is reported, and the program folder is listed and used
// as the data folder for this run.
PlantList BetriebeAuflisten(bool mitStamm);
// Whether the selected entry may be deleted (`cmdbetrieblöschen`): never a template.
bool BetriebLoeschenFreigeben(const PlantList &list);

void InfoStammbetrieb();
void LeiderStammbetrieb();
