/*
 * Both lookups end in the three-argument text(), which asks one replaceable function shared by the
 * whole program.
 */
#include "reporttexts.h"

namespace Report {

namespace {
TextProvider &provider()
{
    // Built on first use, so static initialisers elsewhere can already call it.
    static TextProvider p;
    return p;
}
const QString ReportForm = QStringLiteral("Report");
} // namespace

void setTextProvider(TextProvider p)
{
    provider() = std::move(p);
}

QString text(const QString &element, const QString &property)
{
    return text(ReportForm, element, property);
}

QString text(const QString &form, const QString &element, const QString &property)
{
    if (provider())
        return provider()(form, element, property);
    const QString key = element + u'.' + property;
    // Other forms keep their name in front: "Main", "Ok", "Caption" gives "Main.Ok.Caption".
    return form == ReportForm ? key : form + u'.' + key;
}

} // namespace Report
