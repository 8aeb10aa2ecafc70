#pragma once

#include <QString>

// Checksum of a device frame: the byte values (Windows-1252) summed modulo 256, written as two
// characters 48 + high nibble and 48 + low nibble ("0".."?"); "" gives "00".
QString PruefsummeBilden(const QString &text);

// Waits while the program's other events run (input, timers). Measured on a monotonic clock, so
// a wait over midnight ends in time.
void Warten(double sekunden);
void Verzoegern(double sekunden);

// Switches the display on. There is no portable way to do this here; it does nothing.
void BildschirmEinschalten();

// The path of a special folder by the old shell number (39 pictures, 5 documents, 0 desktop,
// 16 desktop folder, 13 music, 14 videos); "" for a number without a folder.
QString SpezialOrdnerPfad(int csidl);
// The folder browser; "" when the user cancels.
QString OrdnerWaehlen(const QString &titel, const QString &startordner = {});

// The message-box titles `MeldungTitel1` .. `MeldungTitel7`: the program title, a blank and the
// text "pf1" .. "pf7" of the form "Allgemein" in the chosen language.
void SetMessageTitle();
