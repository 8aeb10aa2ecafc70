/*
 * Builds messages from the text table: what stands in the way of deleting a document, and the
 * limits on positions and VAT rates.
 */
#include "documenttexts.h"

#include "texte.h"

#include <QStringList>

namespace DocumentTexts {

QString removalRefused(const DocumentStore::RemovalBlockers &blockers)
{
    // A part is its heading followed by one name a line. An empty list adds no part, so without
    // blockers the join below gives an empty string.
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

namespace {

// The number replaces the lowest-numbered place marker of the text, such as %1; a text without a
// marker comes back without the number.
QString error(const char *key, int n)
{
    return Texte::textOrEmpty(QStringLiteral("vorgänge"), QStringLiteral("Allgemein"), QStringLiteral("fehler"),
                              QString::fromUtf8(key))
        .arg(n);
}

} // namespace

QString positionLimit(int n)
{
    return error("positionen", n);
}

QString taxRateLimit(int n)
{
    return error("steuersätze", n);
}

} // namespace DocumentTexts
