#pragma once

#include "platform/dberror.h"

#include <QString>

// Whether a file is a plant that can be worked on, checked before anything writes to it.
namespace PlantCheck {

// A file that is no database at all, a truncated one, one whose pages are damaged, or a database
// that is not a plant.
bool damaged(const DbError &e);

// Checks the plant file at `path` without changing it: it must open as a database (an empty,
// foreign or truncated file does not), hold the table Betrieb2 and read the first rows of
// Betrieb2 and Betrieb1. A plant that the upgrade chain is about to change is checked page by page as well,
// so the chain never runs on a damaged file. A damage is an error for which `damaged` holds;
// any other error (a missing or locked file) is the opening's to report as before.
DbError soundPlant(const QString &path);

} // namespace PlantCheck
