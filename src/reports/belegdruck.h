#pragma once

#include <QtGlobal>

// What the document forms print beside a document's record variables, worked out from its stored
// head, so that every road that prints a document (journal, editor) gives the same page:
//  - "Text_Anschrift": the invoice address as it goes on the envelope, its lines that hold text,
//    one below the other; the country line is left out where it names the built-in country.
//  - "Text_Zahlungsziel": the name of the document's payment term, empty for the built-in one.
//  - "Text_Gutschrift": "1" for a credit note, empty for any other document. A credit note is a
//    cancellation (it keeps the document it reverses) or, stored without that reference, an
//    invoice (kinds 7, 8, 17, 18) of a gross sum below 0; whether the document it reverses still
//    exists does not matter.
//  - "Text_Storno": for a credit note, the number of the document it reverses, as the
//    cancellation names it (deleted since: the number it had when it was cancelled, which the
//    cancellation keeps). A credit note stored without that reference gets the document of its
//    kind, address and date, written before it, the one of the opposite gross sum first, else
//    the latest. Empty where no number is known, and for any other document.
namespace Belegdruck {

// Declares the four values as variables for the document whose key is `beleg`; whether it is a
// credit note.
bool werteDefinieren(qint64 beleg);

} // namespace Belegdruck
