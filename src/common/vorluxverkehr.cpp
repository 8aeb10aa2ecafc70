#include "vorluxverkehr.h"

#include "protokoll.h"

#include "platform/files.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"

namespace VorluxVerkehr {

void protokoll(const QString &text, const QByteArray &daten)
{
    ImportProtokollSchreiben(text, Files::fromCp1252(daten));
}

void senden(SerialLine &com, const QByteArray &rahmen)
{
    protokoll(QStringLiteral("Senden:"), rahmen);
    com.write(rahmen);
}

void beenden(SerialLine &com)
{
    const QByteArray ende = VorluxTelegramm::ende();
    protokoll(QStringLiteral("Senden:"), ende);
    try {
        if (com.isOpen())
            com.write(ende);
    } catch (...) {
        // The line went away meanwhile: it is closed below either way.
    }
    com.close();
}

} // namespace VorluxVerkehr
