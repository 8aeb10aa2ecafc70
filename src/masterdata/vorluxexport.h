#pragma once

#include <QSqlDatabase>
#include <QStringList>

#include <functional>

class SerialLine;

// The upload of the feeding components into the controller's 20 slots: the components in the
// order of their names on the controller, then empty slots. One-way: nothing is read back.
namespace VorluxExport {

// The names of slots 1 to 20 as they go out ("" for an empty slot). Throws DbError.
QStringList slotnamen(const QSqlDatabase &db);

struct Fehler
{
    int nummer = 0;
    QString text;
};

// The whole transfer on the port the settings name, with its log lines and `pauseMs` after each
// upload; false when it failed. On a failure `melden` is told first, then the end of the
// transfer is still sent where the line is open and the abort is logged.
bool uebertragen(SerialLine &com, const QSqlDatabase &db, const std::function<void(const Fehler &)> &melden,
                 qint64 pauseMs = 100);

} // namespace VorluxExport
