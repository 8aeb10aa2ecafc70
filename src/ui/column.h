#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// How a cell shows its stored value; the stored value itself is what the filter cells, the sort
// and the sum rows work on.
struct CellDisplay
{
    enum Kind {
        AsStored,   // as stored
        Date,       // "yyyymmdd" as "dd.mm.yyyy"
        ShortDate,  // "yyyymmdd" as "dd.mm.yy"
        Time,       // "hhmmss" as "hh:mm"
        SampleTime, // "hhmmss" as "hh:mm:ss"
        Month,      // "yyyymmdd" as the month's name, a point and the year
        Pattern,    // a number pattern ("###,###,##0.00"); a value that is no number as stored
        Values,     // listed values as their texts (compared exactly), others as stored
        Picture,    // a picture for 0 and 1, no text
    };
    Kind kind = AsStored;
    QString pattern;
    // The number 0, or the text "0", shows as an empty cell.
    bool emptyOnNull = false;
    QList<std::pair<QString, QString>> values;
    // What every value the list does not name shows; none keeps it as stored.
    std::optional<QString> otherwise;
};

// How a filter cell narrows the list.
enum class ColumnFilter {
    NoFilter, // text typed there adds nothing
    Pattern,  // the stored value, taken as text, begins with the typed text (with * and ? as wildcards)
    Flag,     // exactly "0" or "1" compares the column with that number; anything else adds nothing
};

// A column of a grid: its caption and the field it shows. A journal's column also has the sort
// list a click on its header sets (none keeps the order), its display and its filter cell with the
// column the clause tests; a plain list leaves them empty.
struct Column
{
    QString caption;
    QString feld;
    QString sortierung = {};
    CellDisplay anzeige = {};
    ColumnFilter filter = ColumnFilter::NoFilter;
    QString filterColumn = {};
};
