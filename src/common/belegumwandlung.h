#pragma once

#include "platform/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Turns business documents into one new document of another kind: the head copied from the
// first source, the positions of every source one after the other. Shows nothing.
namespace VoucherConversion {

struct Optionen
{
    // The sources get `Aktiv` 0.
    bool processed = false;
    // The first position of each source names that source in front of its text.
    bool reference = false;
};

struct ConversionResult
{
    qint64 lnummer = 0;
    qint64 nummer = 0;
};

// The kind's name in reference lines (fixed German texts); empty for a kind without one.
QString BelegartText(int art);

// The position text with the reference line `zeile` as its first paragraph: a complete rich
// text when the text is empty or is no rich text of the editor's form (then the old text follows
// as a paragraph of its own), else the line spliced in at the text's first "\viewkind4".
QString insertReference(const QString &text, const QString &zeile);

// Converts `quellen` (head keys, the first gives the head) into a new document of `zielArt`
// dated `heute` (yyyymmdd). Head, positions and the marks of the sources are written in one
// transaction: on any failure nothing stays written. An empty list is refused. The new head's
// totals are those of its rows, without discount or down payment. It moves no stock when a
// source's rows already do (the editor's save moves it over when it takes the quantities off the
// source); else it starts with its kind's stock mark.
DbError BelegeUmwandeln(const QSqlDatabase &db, int zielArt, const QList<qint64> &quellen, const Optionen &optionen,
                        const QString &heute, ConversionResult *ergebnis = nullptr);

} // namespace VoucherConversion
