#include "reporttexts.h"

namespace Report {

namespace {
TextProvider &provider()
{
    static TextProvider p;
    return p;
}
} // namespace

void setTextProvider(TextProvider p)
{
    provider() = std::move(p);
}

QString text(const QString &element, const QString &property)
{
    if (provider())
        return provider()(element, property);
    return element + u'.' + property;
}

} // namespace Report
