#pragma once

#include "platform/report/reportdialogs.h"

namespace Report {

// The designer of a template: the template as text beside a tree of the names the caller
// declared (variables, fields, tables with their sort orders and relations; activating one puts
// it into the text). "Prüfen" and opening a broken template name the line at fault and put the
// cursor there; "Vorschau" shows the template filled with the declared values; "Speichern"
// writes the file in place. A missing file opens as an empty template of the request's kind.
class DesignerDialog
{
public:
    static void exec(const DesignRequest &request);
    // The text of an empty template of `kind` titled `title`.
    static QString emptyTemplate(ProjectKind kind, const QString &title);
};

} // namespace Report
