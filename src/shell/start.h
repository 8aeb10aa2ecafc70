#pragma once

#include "ui_start.h"

#include <QStringList>
#include <QWidget>

class MDI0;

// The start of the program: the splash window, the template check, the main window.
namespace Start {

// The five template databases the program folder must hold, in the order they are checked.
const QStringList &vorlagen();

// Fills the calls of the lower layers into the main window and registers the windows opened by
// name. Called once by the
// program and the benchmark before `Main`, and by tests after their environment is set up.
void hooksInstallieren();

// After an export the user is told the file's name and folder, then the file opens as the
// desktop opens it (where no program takes it, the message is what the user has).
void reportExportWritten(const QString &pfad);

// The start-up: splash window, languages, templates, main window with the last plant. False
// when the program was ended during the start (the caller then leaves without an event loop).
bool Main();

MDI0 *hauptfenster();
// True once the program has been ended.
bool beendet();
// The last step of every end: closes the windows and leaves the event loop.
void beenden();
// Deletes the main window and forgets the end (tests).
void zuruecksetzen();

} // namespace Start

// The splash window: shown while the main window loads. Its labels are the window's form
// (start.ui); the picture, the version and the large program name are set in code.
class frmstart : public QWidget, public Ui::frmstart
{
    Q_OBJECT
public:
    explicit frmstart(QWidget *parent = nullptr);

    // Folders (the program folder filled from the install folder where a template, the demo
    // plant or a report template is missing), program type, language, message titles, template
    // check.
    void Form_Load();

private:
    void VorlagenPruefen();
};
