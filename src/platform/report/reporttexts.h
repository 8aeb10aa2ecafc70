#pragma once

#include <QString>

#include <functional>

// The texts the engine's own boxes and messages show. Start-up sets a provider that reads them
// from the text database (form "Report"); until then a key shows as "element.property", so a
// missing provider is seen, never a blank button.
namespace Report {

using TextProvider = std::function<QString(const QString &element, const QString &property)>;

void setTextProvider(TextProvider provider);
QString text(const QString &element, const QString &property);

} // namespace Report
