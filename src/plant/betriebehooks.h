#pragma once

#include <functional>

class QDialog;
class QWidget;

// What the plant windows need of the main window, which sits above them. The main window fills
// these when it is built; until then each does nothing, and tests put doubles in.
struct BetriebeHooks
{
    // Menus and tool bars for the program type and the signed-on user's rights.
    std::function<void()> mnuVerwaltung;
    // Lines the shown tool bars up.
    std::function<void()> symbolleistePositionieren;
    // The tool that takes over the axle-scale data: available for an ordinary plant only.
    std::function<void(bool verfuegbar)> importWaageVerfuegbar;
    // Shows a modal window of this area and returns when it is closed (tests drive it instead).
    std::function<void(QDialog &fenster)> modalZeigen;
};

// The modal showing through the hook, or `exec` without one.
void modalZeigen(QDialog &fenster);

BetriebeHooks &betriebeHooks();
void resetBetriebeHooks();

// Registers the windows "Betriebe" and "Benutzerkonto" by name and puts this area's answers into
// the shared routines' hooks: the plant password check and prompt, the plant window, and the
// choice of another plant after a damaged one.
void BetriebeHooksSetzen();

// The user sign-on of the start-up: with user accounts in the open plant the sign-on window;
// without, `BenutzerName` "-1" and the built-in "nicht zugeordnet" user. False when the program
// is ending (the sign-on was cancelled).
bool BenutzerAnmelden(QWidget *parent = nullptr);
