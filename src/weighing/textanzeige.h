#pragma once

#include <QtGlobal>

class DataControl;
class LookupCombo;

// How a look-up field of the weighing window shows its row.
enum class Beschriftung {
    KuerzelName,        // addresses and drivers: trimmed `kürzel`, a blank, trimmed `Namenszeile`
    KuerzelBezeichnung, // articles: trimmed `kürzel`, a blank, trimmed `bezeichnung`
    Number3,            // `nummer` right-aligned in 3 places (its last 3 digits), a blank, `bezeichnung`
    Number4,            // the same in 4 places (fields)
};

// The caption routine of the weighing window's look-ups: finds the row of key `lnummer` among the
// rows the data control holds now, makes it current, puts its key into the combo's Tag and its
// caption into the combo's text and returns 1; returns 0 and changes nothing when the rows do
// not hold the key.
int TextAnzeige(qint64 lnummer, LookupCombo &cbo, DataControl &dat, Beschriftung layout);
