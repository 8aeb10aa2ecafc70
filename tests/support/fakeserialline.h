#pragma once

#include "platform/serialline.h"

#include <QList>

#include <functional>
#include <memory>

// A device line for tests: records what was opened and every byte written, answers as the test
// says, and can refuse to open like a missing port.
class FakeSerialLine : public SerialLine
{
public:
    using SerialLine::SerialLine;

    bool open(int portNumber, const QString &settings) override
    {
        port = portNumber;
        this->settings = settings;
        geoeffnet = oeffnenMoeglich && portNumber >= 1;
        return geoeffnet;
    }
    void close() override
    {
        if (geoeffnet) {
            ++geschlossen;
            if (mitschrift)
                *mitschrift += "|zu";
        }
        geoeffnet = false;
    }
    bool isOpen() const override { return geoeffnet; }
    void write(const QByteArray &bytes) override
    {
        if (!geoeffnet)
            throw DeviceError{DeviceError::PortNotOpened, QStringLiteral("nicht geöffnet")};
        geschrieben += bytes;
        if (mitschrift)
            *mitschrift += bytes;
        if (geraet)
            if (const QByteArray a = geraet(bytes); !a.isEmpty())
                antworten(a);
    }
    // The device answers.
    void antworten(const QByteArray &bytes) { emit received(bytes); }

    // The device: its answer to each write, if any.
    std::function<QByteArray(const QByteArray &)> geraet;
    bool oeffnenMoeglich = true;
    bool geoeffnet = false;
    int port = -1;
    int geschlossen = 0;
    QString settings;
    QByteArray geschrieben;
    // Outlives the line: what it wrote, and "|zu" where it was closed.
    std::shared_ptr<QByteArray> mitschrift;
};
