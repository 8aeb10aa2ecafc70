#include "platform/freememory.h"
#include "platform/globals.h"
#include "shell/start.h"
#include "ui/keyboardconventions.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    keepHeapSteady();
    QApplication app(argc, argv);
    // The program-data folder is <user data location>/fermo/<title>, named as the settings file is.
    QApplication::setOrganizationName(QStringLiteral("fermo"));
    QApplication::setApplicationName(QStringLiteral(FERMO_TITLE));
    // German number, date and time formats for this program only; the system's stay as they are.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    g().CommandRow = QCoreApplication::arguments().mid(1).join(u' ').toUpper();

    KeyboardConventions::install();
    Start::hooksInstallieren();
    if (!Start::Main())
        return 0;
    return app.exec();
}
