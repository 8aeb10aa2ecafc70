#pragma once

#include <QString>

#include <functional>

// The texts the engine's own boxes and messages show. Start-up sets a provider that reads them
// from the text database (form "Report", and the program's shared texts such as the no-printer
// message); until then a key shows as "element.property", so a missing provider is seen, never a
// blank button.
namespace Report {

using TextProvider = std::function<QString(const QString &form, const QString &element, const QString &property)>;

void setTextProvider(TextProvider provider);
// A text of the engine's own form "Report".
QString text(const QString &element, const QString &property);
// A text of another form of the text database.
QString text(const QString &form, const QString &element, const QString &property);

} // namespace Report
