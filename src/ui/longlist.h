#pragma once

#include <QString>
#include <QVariantList>

class DataControl;
class LookupCombo;
struct RecordSource;

// The look-up lists that grow with the plant (articles, employees), of which a field mostly shows
// one row: the field's data control holds that row alone, and its combo reads the list when it
// first needs it, in chunks as the list is shown.

// The combo's list `list`, read when the combo first needs it.
void listLater(LookupCombo *cbo, DataControl *dat, qint64 key, const RecordSource &list);

// The data control holds the row of the key alone (`zeile`, the key bound), and the combo reads
// the list (`list`) when it first needs it, standing on that row. False when `zeile` gives no
// row: the data control then holds none. Throws DbError.
bool keyRow(DataControl *dat, LookupCombo *cbo, const QString &zeile, const RecordSource &list, qint64 key);
