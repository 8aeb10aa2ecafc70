#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class MDI0;

// Every tool of the main window does its work here: a tool is recognised by fixed keys that its
// name contains (compared exactly, case counts) and opens its window or runs its action.
namespace Router {

// The row (1 to 53) whose key the tool's name contains; 0 when none.
int zeile(const QString &werkzeug);
// The window a row opens, when that window comes from another part of the program ("" for rows
// that need none). A tool whose window is not part of the program is switched off.
QString fenster(int zeile);
void ausfuehren(MDI0 &mdi, const QString &werkzeug);

// Opens a file or a link with the desktop's program for it; tests replace it.
std::function<void(const QUrl &)> &urlOeffnen();

// The support mail link: program, versions and the open plant, every value percent-encoded.
QUrl supportMail();

inline const QString Supportadresse = QStringLiteral("support@kelvaro.example");
inline const QString Webadresse = QStringLiteral("https://www.kelvaro.example/");

} // namespace Router
