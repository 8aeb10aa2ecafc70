#pragma once

#include <QString>
#include <QVariantList>

class DataControl;
class LookupCombo;

// The look-up lists that grow with the plant (articles, employees), of which a field mostly shows
// one row: the field's data control holds that row alone, and its combo reads the list when it
// first needs it, in chunks as the list is shown.

// The combo's list `list` (with its values), read when the combo first needs it.
void listLater(LookupCombo *cbo, DataControl *dat, qint64 key, const QString &list, const QVariantList &werte = {});

// The data control holds the row of the key alone (`zeile`, the key bound), and the combo reads
// the list (`list`, with `listeWerte`) when it first needs it, standing on that row. False when
// `zeile` gives no row: the data control then holds none. Throws DbError.
bool keyRow(DataControl *dat, LookupCombo *cbo, const QString &zeile, const QString &list,
            const QVariantList &listeWerte, qint64 key);
