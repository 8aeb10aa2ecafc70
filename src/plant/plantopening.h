#pragma once

#include "plant/upgrade.h"
#include "platform/dberror.h"

#include <QString>

#include <optional>

class Progress;
namespace PlantCheck {
class PageCheck;
}

// Opens the plant: upgrade chain, plant settings into the shared values, built-in rows, plant
// password. Reports its failures itself; false when the plant could not be opened.
bool BetriebOeffnen();
// The opening's upgrade of the open plant at `pfad` (`PlantDb::pfad()`), found sound:
// `DatenbankAnpassen1` with its messages. A plant behind the chain is upgraded in a copy beside
// it, where it also gets the added fields and speed indexes; the plant is only read until the
// copy, synced, replaces it in one step (as the compaction does), and the plant connection is
// opened anew on its next use. Where another workstation has the plant open, the chain runs on
// the plant itself, in one transaction under the same box, and a stop there rolls it back. In
// both, a stop leaves the plant as it was and ends the program with its message. `pruefung`, the
// check of every page of the plant where it still runs, is
// awaited before anything writes to the plant or a failure is reported: a plant it finds
// damaged keeps nothing of the chain, and the outcome is Damaged without a message.
Upgrade::Outcome betriebAnpassen(const QString &pfad, PlantCheck::PageCheck *pruefung = nullptr);
// The plant-password check; `kennwort` is the working password (`BetriebKennwort`). A failure of
// the check is reported and the caller goes on.
void KennwortAbfragen(const QString &datei, const QString &gespeichert, QString &kennwort);

// The own-report folder a plant's `AuswertungPfad` stands for: the templates' placeholder means
// the folder "Eigene Reporte" of the program folder; any other value stands for itself.
QString auswertungPfad(const QString &gespeichert);

// Compacts the open plant in place. Every connection on the file is closed first; the copy is
// made with the engine's own online copy into DATEN.SIC and then renamed over the plant, so a
// failure at any point leaves the plant as it was. `fehler` is 0 on success, else 1.
void DatenbankReorganisieren(int &fehler);
// The plant file a compaction put in place, as it left it: which file it is, its change counter,
// length and time of its last change, each of which any later write moves.
struct CompactedPlant
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 counter = -1;
    qint64 size = -1;
    qint64 modifiedNs = -1;
    bool operator==(const CompactedPlant &) const = default;
};
// The same without messages (the backup reports in its own words); the error, if any. A plant
// that another workstation has open is not compacted: the error is then of kind Locked. With
// `fortschritt` it tells its steps, and a stop asked for before the copy replaces the plant
// leaves the plant as it was and removes the copy: the error is then one for which
// `kompaktierenAbgebrochen` holds. Done, it tells the file it put in place in `compacted`.
DbError DatenbankKompaktieren(Progress *fortschritt = nullptr, CompactedPlant *compacted = nullptr);
bool kompaktierenAbgebrochen(const DbError &e);
// A compacted copy of the database `plant` at `kopie`, checked to be whole. The engine makes it
// within one read transaction, so it is a consistent state of the plant even while another
// workstation writes to it. While another connection holds the write lock, the copy waits for
// it up to `wartenMs` milliseconds in all.
DbError kompaktKopieren(const QString &plant, const QString &kopie, Progress *fortschritt = nullptr,
                        int wartenMs = 5000);
// A copy of the database `plant` at `kopie` as kompaktKopieren makes it, one consistent state of
// the plant, checked to be whole. Where the plant is still the file the compaction `compacted`
// put in place, unwritten since, its bytes are the copy that compaction checked: they are copied
// as they are within one read transaction, without passing through the engine or a check again.
// Without a compaction the bytes are copied the same way where the plant's whole state lies in its
// file, and the copy is checked; with `ungeprueft` that check is left to the caller, and
// `*ungeprueft` tells whether it is due.
DbError snapshotCopy(const QString &plant, const QString &kopie, const std::optional<CompactedPlant> &compacted,
                     Progress *fortschritt = nullptr, int wartenMs = 5000, bool *ungeprueft = nullptr);

// After a damaged plant: the user picks another plant file, which becomes the open plant; false
// when none was opened.
bool chooseOtherPlant();
