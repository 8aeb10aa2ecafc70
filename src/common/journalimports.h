#pragma once

#include <functional>

// The imports the journal's import command runs for the kind on show: the feeding and the fuel
// dispenser imports live in their own areas and register here when the program starts, so the
// journal knows none of them. A kind without an import does nothing.
namespace JournalImports {

using Import = std::function<void()>;

// A second registration of a kind replaces the first; an empty function removes it.
void registerImport(int art, Import import);
bool isRegistered(int art);
// Runs the import of the kind; false when none is registered.
bool runImport(int art);

} // namespace JournalImports
