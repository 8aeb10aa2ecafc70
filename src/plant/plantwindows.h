#pragma once

class QWidget;

// Registers the windows "Betriebe" and "Benutzerkonto" by name, so that the main window reaches
// them.
void betriebeFensterRegistrieren();

// The user sign-on of the start-up: with user accounts in the open plant the sign-on window;
// without, `BenutzerName` "-1" and the built-in "nicht zugeordnet" user. False when the program
// is ending (the sign-on was cancelled).
bool BenutzerAnmelden(QWidget *parent = nullptr);
