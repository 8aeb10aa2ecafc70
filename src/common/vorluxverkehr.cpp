/*
 * Pairs each write to the serial line with a log entry made just before it, and closes the line
 * when a transfer ends.
 */
#include "vorluxverkehr.h"

#include "protokoll.h"

#include "platform/files.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"

namespace VorluxTraffic {

void protokoll(const QString &text, const QByteArray &daten)
{
    ImportProtokollSchreiben(text, Files::fromCp1252(daten));
}

void send(SerialLine &com, const QByteArray &frameOf)
{
    protokoll(QStringLiteral("Senden:"), frameOf);
    com.write(frameOf);
}

void endTraffic(SerialLine &com)
{
    const QByteArray telegramEnd = VorluxTelegramm::telegramEnd();
    // Logged before the open check, so the entry appears even when the line is closed and nothing
    // is sent.
    protokoll(QStringLiteral("Senden:"), telegramEnd);
    try {
        if (com.isOpen())
            com.write(telegramEnd);
    } catch (...) {
        // The line went away meanwhile: it is closed below either way.
    }
    com.close();
}

} // namespace VorluxTraffic
