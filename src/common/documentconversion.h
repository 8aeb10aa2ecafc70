#pragma once

#include "documentstore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Turns business documents into one new document of another kind: the head copied from the
// first source, the positions of every source one after the other. Shows nothing.
namespace DocumentConversion {

// What the conversion dialog asks for: the store's request, whose kind, sources and day
// `BelegeUmwandeln` fills in.
using Options = DocumentStore::ConvertRequest;

// The kind's name in reference lines (fixed German texts); empty for a kind without one.
QString BelegartText(int art);

// The position text with the reference line `zeile` as its first paragraph: a complete rich
// text when the text is empty or is no rich text of the editor's form (then the old text follows
// as a paragraph of its own), else the line spliced in at the text's first "\viewkind4".
QString insertReference(const QString &text, const QString &zeile);

// The line naming a source document: "Lieferschein 12 vom 05.03.2007" from its kind, number
// and date (yyyymmdd).
QString referenceLine(int art, qint64 nummer, const QString &datum1);

// Converts `quellen` (head keys, the first gives the head) into a new document of `zielArt`
// dated `heute` (yyyymmdd), through the document store (`DocumentStore::convert`): its rules,
// its sum discounts and totals; on any outcome but Saved nothing is written.
DocumentStore::ConvertResult BelegeUmwandeln(const QSqlDatabase &db, int zielArt, const QList<qint64> &quellen,
                                             const Options &optionen, const QString &heute);

} // namespace DocumentConversion
