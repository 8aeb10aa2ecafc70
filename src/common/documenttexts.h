#pragma once

#include "documentstore.h"

#include <QString>

// The journal's words for what the document store reports, from the text table.
namespace DocumentTexts {

// The message that says what keeps a document from being deleted ("" when nothing does): the
// later documents made from it, the credit notes that reverse it, and for a credit note what its
// invoice cannot take again, each part with its documents one a line.
QString removalRefused(const DocumentStore::RemovalBlockers &blockers);
// A document holds at most `n` positions, and at most `n` different VAT rates.
QString positionLimit(int n);
QString taxRateLimit(int n);

} // namespace DocumentTexts
