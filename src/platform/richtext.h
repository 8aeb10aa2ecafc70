#pragma once

#include <QString>

class QTextDocument;

// Article texts are kept as RTF. This is the program's own reader and writer of the part of RTF
// that its texts use: paragraphs, bold, italic, underline, font, size and colour. Reading is
// forgiving: control words and destinations it does not know are skipped, and a broken text
// (unbalanced braces, cut off, garbage) gives whatever could be read before and around the damage.
//
// Characters written as \'xx are Windows-1252, as the header of every text the program writes says;
// other characters are written as \uN with "?" for readers without Unicode.
namespace RichText {

// Replaces the content of `document` with the text. An empty text is the empty document. A text
// that is not RTF at all is put in as plain text, and the result is false.
bool read(const QString &rtf, QTextDocument &document);

// The document as RTF; a document without any text gives "", the stored form of an empty text.
// Character properties the document leaves open are written as its default font has them.
QString write(const QTextDocument &document);

// The text without formatting, paragraphs separated by "\n"; a text that is not RTF comes back
// unchanged.
QString toPlainText(const QString &rtf);

// `rtf` with `paragraph` as its first paragraph in 10-point type. An empty text becomes a complete
// text in Arial holding only that paragraph; otherwise the paragraph goes in place of the first
// "\viewkind4", where the body of every text the program writes begins, so the text's own
// formatting stays as it was. A text without that keyword (plain text, or RTF from elsewhere) is
// rewritten through a document first, keeping what read() keeps of it.
QString prependParagraph(const QString &rtf, const QString &paragraph);

} // namespace RichText
