#pragma once

#include <functional>

class QDialog;
class QWidget;

// The few calls the lower layers make into the main window above them. Start-up fills them once;
// until then each does nothing or gives the neutral value, and tests put doubles in.
struct Upcalls
{
    // The main window, or null while there is none.
    std::function<QWidget *()> mainWindow;
    // Ends the program (`ProgrammBeenden`); false when it goes on (a backup is wanted first, or a
    // window keeps a change it could not store).
    std::function<bool(int sicherungPruefen)> programmBeenden;
    // Menus and tool bars for the program type and the signed-on user's rights.
    std::function<void()> mnuVerwaltung;
    // Lines the shown tool bars up.
    std::function<void()> symbolleistePositionieren;
    // The tool that takes over the axle-scale data: available for an ordinary plant only.
    std::function<void(bool verfuegbar)> importWaageAvailable;
    // Shows a modal window and returns when it is closed; `exec` when unset (tests drive it).
    std::function<void(QDialog &window)> showModal;
    // The report layer lets go of the plant (`LLVerbindungenSchliessen`) before a plant file is
    // deleted, compacted, backed up or restored.
    std::function<void()> closeReportConnections;
};

Upcalls &upcalls();
void resetUpcalls();

// The calls with their neutral results.
namespace Upcall {
QWidget *mainWindow();
bool programmBeenden(int sicherungPruefen);
void closeReportConnections();
} // namespace Upcall
