#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// How a cell shows its stored value; the stored value itself is what the filter cells, the sort
// and the sum rows work on.
struct CellDisplay
{
    enum Art {
        Wert,       // as stored
        Datum,      // "yyyymmdd" as "dd.mm.yyyy"
        ShortDate,  // "yyyymmdd" as "dd.mm.yy"
        Zeit,       // "hhmmss" as "hh:mm"
        SampleTime, // "hhmmss" as "hh:mm:ss"
        Monat,      // "yyyymmdd" as the month's name, a point and the year
        Muster,     // a number pattern ("###,###,##0.00"); a value that is no number as stored
        Werte,      // listed values as their texts (compared exactly), others as stored
        Bild,       // a picture for 0 and 1, no text
    };
    Art art = Wert;
    QString muster;
    // The number 0, or the text "0", shows as an empty cell.
    bool emptyOnNull = false;
    QList<std::pair<QString, QString>> werte;
    // What every value the list does not name shows; none keeps it as stored.
    std::optional<QString> otherwise;
};

// How a filter cell narrows the list.
enum class ColumnFilter {
    NoFilter, // text typed there adds nothing
    Muster,   // the stored value, taken as text, begins with the typed text (with * and ? as wildcards)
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
