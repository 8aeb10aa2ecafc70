#pragma once

#include "platform/dberror.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class Progress;

// Whether a file is a plant that can be worked on, checked before anything writes to it.
namespace PlantCheck {

// The check of every page of a plant file, on a thread of its own and on a connection of its own,
// which only reads the file.
class PageCheck
{
public:
    PageCheck();
    PageCheck(const PageCheck &) = delete;
    PageCheck &operator=(const PageCheck &) = delete;
    // Stops a check nobody waited for.
    ~PageCheck();
    // Starts the check of `path`, whose state was `vorher` (the file is trusted afterwards only
    // while it stays so); an error when the file cannot be read at all.
    DbError start(const QString &path, const QString &vorher);
    // Waits until the check is done, `fortschritt` hearing how far it has got: a damage, any other
    // error of reading, or none. Asked again, the same. A stop asked for in `fortschritt` ends the
    // check unfinished: the error is then one for which `stopped` holds.
    DbError wait(Progress *fortschritt = nullptr);

private:
    struct Lauf;
    std::unique_ptr<Lauf> m_run;
    DbError m_result;
};

// A file that is no database at all, a truncated one, one whose pages are damaged, or a database
// that is not a plant.
bool damaged(const DbError &e);
// A sound database of another program: it lacks the plant's table Betrieb2.
bool noPlant(const DbError &e);
// The check was stopped before it found anything.
bool stopped(const DbError &e);

// Checks the plant file `path`, open on `db` (opening refuses an empty, foreign or truncated
// file), without changing it: it must hold the table Betrieb2 and read the first rows of
// Betrieb2 and Betrieb1, and every page of it must read (a damaged data page or index), so that
// neither a window nor the upgrade chain works on a damaged file. The check of every page is left
// out where the file cannot have been damaged since the program last had it: found sound, or
// closed on the plant connection at the end of the program's own session in which no damage was
// met, and not changed since (its inode, size, status-change time and change counter, kept in the
// program's settings). A file another program changed, a copied or restored one, or one left by a
// crash is read page by page; `fortschritt` hears how far that has got. A damage is an error for
// which `damaged` holds; any other error (a file locked by a writer) is the opening's to report.
// With `later`, the reading of every page, where it is due, is started and handed over instead
// of awaited (nothing where it is not due): the caller waits for it before it relies on the file
// or writes to it.
DbError soundPlant(const QSqlDatabase &db, const QString &path, Progress *fortschritt = nullptr,
                   std::unique_ptr<PageCheck> *later = nullptr);

// The file the program itself put at `path` in place of a plant it had found sound (its upgraded
// copy, synced): trusted as that plant was, so that the next opening does not read it page by
// page.
void ownReplacement(const QString &path);

} // namespace PlantCheck
