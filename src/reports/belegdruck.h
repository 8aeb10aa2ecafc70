#pragma once

#include <QtGlobal>

// What the document forms print beside a document's record variables, worked out from its stored
// head, so that every road that prints a document (journal, editor) gives the same page:
//  - "Text_Anschrift": the invoice address as it goes on the envelope, its lines that hold text,
//    one below the other; the country line is left out where it names the built-in country.
//  - "Text_Zahlungsziel": the name of the document's payment term, empty for the built-in one.
//  - "Text_Storno": for a cancellation, the number of the document it reverses, as the
//    cancellation names it (deleted since: the number it had when it was cancelled, which the
//    cancellation keeps). A cancellation stored without
//    that reference (a gross sum below 0) gets the document of its kind, address and date,
//    written before it, the one of the opposite gross sum first, else the latest; empty for any
//    other document.
namespace Belegdruck {

// Declares the three values as variables for the document whose key is `beleg`.
void werteDefinieren(qint64 beleg);

} // namespace Belegdruck
