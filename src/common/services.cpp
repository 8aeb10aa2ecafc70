/*
 * Thin helpers over Qt and the platform layer for device checksums, waits, folder paths and
 * message titles. They do not call one another; the only state written here is the set of titles
 * in g(), which SetMessageTitle() builds from the program title found there at that moment.
 */
#include "services.h"

#include "texte.h"
#include "upcalls.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/waiter.h"

#include <QCoreApplication>
#include <QStandardPaths>

QString PruefsummeBilden(const QString &text)
{
    return QString::fromLatin1(VorluxTelegramm::checksum(Files::toCp1252(text)));
}

void Warten(double sekunden)
{
    // The cast cuts fractions of a millisecond: 0.25 waits 250 ms, 0.0015 waits 1 ms.
    Waiter::wait(qint64(sekunden * 1000.0));
}

void Verzoegern(double sekunden)
{
    // Events already queued are handled before the wait is started.
    QCoreApplication::processEvents();
    Waiter::wait(qint64(sekunden * 1000.0));
}

void BildschirmEinschalten() {}

QString SpezialOrdnerPfad(int csidl)
{
    QStandardPaths::StandardLocation location;
    switch (csidl) {
    case 0:
    case 16:
        location = QStandardPaths::DesktopLocation;
        break;
    case 5:
        location = QStandardPaths::DocumentsLocation;
        break;
    case 13:
        location = QStandardPaths::MusicLocation;
        break;
    case 14:
        location = QStandardPaths::MoviesLocation;
        break;
    case 39:
        location = QStandardPaths::PicturesLocation;
        break;
    default:
        return QString();
    }
    // Qt lists the folders by priority, so the first is the preferred one.
    const QStringList paths = QStandardPaths::standardLocations(location);
    return paths.isEmpty() ? QString() : paths.first();
}

QString OrdnerWaehlen(const QString &titel, const QString &startordner)
{
    return dialogs().chooseFolder(titel, startordner);
}

void SetMessageTitle()
{
    Globals &gl = g();
    QString *titel[] = {&gl.MeldungTitel1, &gl.MeldungTitel2, &gl.MeldungTitel3, &gl.MeldungTitel4,
                        &gl.MeldungTitel5, &gl.MeldungTitel6, &gl.MeldungTitel7};
    // The titles are copies: a later change of program title or language shows only after another
    // call.
    for (int i = 0; i < 7; ++i)
        *titel[i] = gl.ProgramTitle + u' ' +
                    Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("pf%1").arg(i + 1), {}, {});
}
