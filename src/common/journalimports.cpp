#include "journalimports.h"

#include <QHash>

namespace JournalImports {

namespace {

QHash<int, Import> &registeredImports()
{
    static QHash<int, Import> h;
    return h;
}

} // namespace

void registerImport(int art, Import import)
{
    if (import)
        registeredImports().insert(art, std::move(import));
    else
        registeredImports().remove(art);
}

bool isRegistered(int art)
{
    return registeredImports().contains(art);
}

bool runImport(int art)
{
    // A copy: the import may register or remove imports while it runs.
    const Import import = registeredImports().value(art);
    if (!import)
        return false;
    import();
    return true;
}

} // namespace JournalImports
