#include "documenttexts.h"

#include "texte.h"

#include <QStringList>

namespace DocumentTexts {

QString removalRefused(const DocumentStore::RemovalBlockers &blockers)
{
    const auto part = [](const char *key, const QStringList &names) {
        return Texte::textOrEmpty(QStringLiteral("vorgänge"), QStringLiteral("Allgemein"), QStringLiteral("löschen"),
                                  QString::fromUtf8(key)) +
               u'\n' + names.join(u'\n');
    };
    QStringList teile;
    if (!blockers.laterDocuments.isEmpty())
        teile << part("später", blockers.laterDocuments);
    if (!blockers.cancellations.isEmpty())
        teile << part("storniert", blockers.cancellations);
    if (!blockers.retakeLater.isEmpty())
        teile << part("gutschriftspäter", blockers.retakeLater);
    if (!blockers.retakeLess.isEmpty())
        teile << part("gutschriftweniger", blockers.retakeLess);
    return teile.join(QStringLiteral("\n\n"));
}

} // namespace DocumentTexts
