#pragma once

#include <QString>

// Serial ports are numbered as the devices' settings store them (port 1, 2, ...). The device
// behind a number comes from the settings section "SerialPorts" (key "COM<n>"), or from the
// environment variable FERMO_SERIAL_COM<n> (tests), else /dev/ttyS<n-1>.
namespace SerialPorts {
// "" for a number below 1: such a port cannot be opened.
QString devicePath(int portNumber);
} // namespace SerialPorts
