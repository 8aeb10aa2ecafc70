#pragma once

#include "reports/reportdatasource.h"

#include <QString>

// What a document's print adds to each of its positions, so that every line can be reckoned
// again from what is printed. A position charged on its dry matter (its article's
// "VerrechnungTM") is valued on the dry-matter share of its quantity (or count), as the editor
// shows it; beside the fields of its "Bewegungen." row it gets:
//  - "Bewegungen.TMText": the dry matter, "TM 33,00 %";
//  - "Bewegungen.TMMenge": the dry-matter quantity, 25 t at 33 % giving "8,25";
//  - "Bewegungen.TMEinheit": the unit that quantity and the price are in, "t TM";
//  - "Bewegungen.TMPreiseinheit": the price's unit, "je t TM".
// A position charged on its plain quantity gets them empty, so the forms' lines that show them
// take no room.
class BelegPositionen : public ReportDataSource
{
public:
    void rowDeclared(const QString &prefix, const RowCopy &rows) override;
};
