#include "platform/globals.h"
#include "shell/mdi0.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(FERMO_TITLE));
    // German number, date and time formats for this program only.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    g().Programmpfad = QDir::cleanPath(QCoreApplication::applicationDirPath());

    MDI0 window;
    window.show();
    return app.exec();
}
