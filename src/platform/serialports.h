#pragma once

#include <QString>

// Serial ports are numbered as the devices' settings store them (port 1, 2, ...). The device
// behind a number comes from the settings section "SerialPorts" (key "COM<n>"), or from the
// environment variable FERMO_SERIAL_COM<n> (tests), else /dev/ttyS<n-1>.
namespace SerialPorts {
// "" for a number below 1: such a port cannot be opened.
QString devicePath(int portNumber);

// The settings store a port in one of two ways; each kind has its reading, so that no caller
// adds or forgets the 1 by hand. Nothing chosen gives 0, which opens no port.
// A position in a list that begins with port 1 (`Comporttalvik`, `Comportfunkdisplay`, `FComPort`).
int fromListPosition(int position);
// The port number itself, from a list that begins with "COM 0" (`Portwaage`, `Portanzeige`).
int fromComNumber(int nummer);
} // namespace SerialPorts
