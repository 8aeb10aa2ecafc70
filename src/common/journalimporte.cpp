#include "journalimporte.h"

#include <QHash>

namespace JournalImports {

namespace {

QHash<int, Import> &importe()
{
    static QHash<int, Import> h;
    return h;
}

} // namespace

void registerImport(int art, Import import)
{
    if (import)
        importe().insert(art, std::move(import));
    else
        importe().remove(art);
}

bool vorhanden(int art)
{
    return importe().contains(art);
}

bool runImport(int art)
{
    // A copy: the import may register or remove imports while it runs.
    const Import import = importe().value(art);
    if (!import)
        return false;
    import();
    return true;
}

} // namespace JournalImports
