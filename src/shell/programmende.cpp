/*
 * Ends the program in a fixed order and stops if the user wants a backup first or a window refuses
 * to close. Both checks come before anything that cannot be taken back, so after a false result
 * the program can simply go on. Only then are the clean end marked, the window's place saved,
 * temporary files removed and the plant closed.
 */
#include "programmende.h"

#include "mdi0.h"
#include "start.h"

#include "common/dates.h"
#include "common/file.h"
#include "common/plantdb.h"
#include "plant/betriebe.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/reportengine.h"
#include "ui/windows.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>

#include <optional>

namespace {

// Closes every child window of the main window; false when one stays open (it keeps a change it
// could not store).
bool fensterSchliessen()
{
    MDI0 *main = Start::hauptfenster();
    // Without a main window there is nothing that could refuse, so the end may go on.
    if (!main)
        return true;
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
        if (!sub->close())
            return false;
    return true;
}

// Days since the last backup, or -1 when there never was one; nothing when it cannot be read.
std::optional<qint64> daysSinceBackup()
{
    DbError error;
    const QSqlDatabase db = PlantDb::plantDatabase(&error);
    if (error)
        return std::nullopt;
    QSqlQuery q(db);
    if (Db::query(q, QStringLiteral("SELECT sicherungsdatum FROM Betrieb2 LIMIT 1")) || !q.next())
        return std::nullopt;
    // A date that cannot be read must not silence the reminder for good: it counts as never.
    const QString datum = q.value(0).toString().trimmed();
    if (!QDate::fromString(datum, QStringLiteral("yyyyMMdd")).isValid() || datum.size() != 8)
        return -1;
    return DatumDifferenz(Clock::today().toString(QStringLiteral("yyyyMMdd")), datum);
}

// Asks only when the last backup is older than the limit: with a limit of 7, seven days pass in
// silence and eight bring the question. A limit of 0 or less turns the reminder off, and an
// unreadable backup date record never holds up the end.
bool backupWanted()
{
    const Globals &gl = g();
    if (gl.Betriebsdatei.isEmpty() || PlantDb::isHomePlant(gl.Betriebsdatei) || gl.Kontrollesicherung <= 0)
        return false;
    const std::optional<qint64> tage = daysSinceBackup();
    if (!tage)
        return false;
    const QString frage = QStringLiteral("\n\nSoll die Datensicherung jetzt gestartet werden?");
    QString text;
    if (*tage < 0)
        text = QStringLiteral("ACHTUNG: Dieser Betrieb wurde noch nie gesichert.") + frage;
    else if (*tage > gl.Kontrollesicherung)
        text = QStringLiteral("ACHTUNG: Dieser Betrieb wurde seit %1 Tag(en) nicht mehr gesichert.").arg(*tage) + frage;
    else
        return false;
    return dialogs().message(text, gl.MeldungTitel7, Dialogs::Icon::Exclamation, Dialogs::Buttons::YesNo) ==
           Dialogs::Answer::Yes;
}

void removeReportTempFiles()
{
    const QDir dir(File::inProgramFolder(File::Reporte));
    if (!dir.exists())
        return;
    static const QStringList endings = {QStringLiteral(".~LBL"), QStringLiteral(".LBP"), QStringLiteral(".LBV"),
                                        QStringLiteral(".~LST"), QStringLiteral(".LSP"), QStringLiteral(".LSV")};
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        for (const QString &ending : endings) {
            if (file.endsWith(ending, Qt::CaseInsensitive)) {
                QFile::remove(dir.filePath(file));
                // The file is gone after the first match, so no further ending is tried.
                break;
            }
        }
    }
}

} // namespace

bool ProgrammBeenden(int sicherungPruefen)
{
    Globals &gl = g();
    if (sicherungPruefen == 1 && backupWanted()) {
        // Set before the plant window is shown, so that the request is already there when it
        // opens.
        gl.SicherungStarten = 1;
        Betriebe::zeigen();
        return false;
    }
    // Must come before the plant is closed, as a closing window may still have a change to store.
    if (!fensterSchliessen())
        return false;
    ProgramState::markEnd();
    if (QWidget *main = Start::hauptfenster())
        FensterstatusSpeichern(main, 1);
    removeReportTempFiles();
    Report::ReportEngine::removeTempFiles();
    PlantDb::schliessen();
    Start::beenden();
    return true;
}
