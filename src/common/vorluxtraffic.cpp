/*
 * Logs outgoing frames as text before writing them to the serial line, and ends a transfer with an
 * end frame and a close.
 */
#include "vorluxtraffic.h"

#include "protokoll.h"

#include "platform/files.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"

namespace VorluxTraffic {

void protokoll(const QString &text, const QByteArray &daten)
{
    ImportProtokollSchreiben(text, Files::fromCp1252(daten));
}

void send(SerialLine &com, const QByteArray &frame)
{
    protokoll(QStringLiteral("Senden:"), frame);
    // Written after logging, so a frame whose write throws is still in the log.
    com.write(frame);
}

void endTraffic(SerialLine &com)
{
    const QByteArray end = VorluxTelegramm::telegramEnd();
    protokoll(QStringLiteral("Senden:"), end);
    try {
        if (com.isOpen())
            com.write(end);
    } catch (...) {
        // The line went away meanwhile: it is closed below either way.
    }
    com.close();
}

} // namespace VorluxTraffic
