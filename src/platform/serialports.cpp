/*
 * Turns port numbers into device paths and stored choices into port numbers: port 3 is looked up
 * as COM3 and falls back to /dev/ttyS2.
 */
#include "serialports.h"

#include "settingsstore.h"

#include <QtGlobal>

#include <algorithm>

namespace SerialPorts {

QString devicePath(int portNumber)
{
    if (portNumber < 1)
        return QString();
    const QString key = QStringLiteral("COM%1").arg(portNumber);
    const QString fromEnvironment = qEnvironmentVariable(qPrintable(QStringLiteral("FERMO_SERIAL_") + key));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return SettingsStore::instance().getText(QStringLiteral("SerialPorts"), key,
                                             QStringLiteral("/dev/ttyS%1").arg(portNumber - 1));
}

int fromListPosition(int position)
{
    // Position 0 is port 1; -1, no selection, becomes 0, for which devicePath gives an empty path.
    return position >= 0 ? position + 1 : 0;
}

int fromComNumber(int nummer)
{
    return std::max(nummer, 0);
}

} // namespace SerialPorts
