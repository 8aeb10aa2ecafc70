/*
 * Carries bytes between a numbered serial port and the code that talks to a device. Bytes that
 * arrive on the port leave as the received signal, which the base class also collects in m_input,
 * so a caller may either listen or poll with readAll. Opening parses the settings text, looks up
 * the device path, opens the port and only then sets its parameters. Reading and writing throw
 * DeviceError while the line is closed, whereas a failed open just gives false.
 */
#include "serialline.h"

#include "serialports.h"

#include <QSerialPort>
#include <QStringList>

#include <utility>

DeviceError DeviceError::notOpened()
{
    return DeviceError{PortNotOpened, QStringLiteral("Der Anschluss ist nicht geöffnet")};
}

SerialLine::SerialLine(QObject *parent) : QObject(parent)
{
    // Connected in the constructor, so the bytes are in the buffer before a directly connected
    // later listener runs; a subclass only has to emit received.
    connect(this, &SerialLine::received, this, [this](const QByteArray &bytes) { m_input += bytes; });
}

QByteArray SerialLine::readAll()
{
    if (!isOpen())
        throw DeviceError::notOpened();
    return std::exchange(m_input, {});
}

std::optional<SerialLine::Settings> SerialLine::Settings::parse(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    Settings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return std::nullopt;
    const QString p = parts[1].trimmed().toUpper();
    // The length test is needed beside contains, which would also accept an empty text or a run
    // such as "NE".
    if (p.size() != 1 || !QStringLiteral("NEOMS").contains(p))
        return std::nullopt;
    s.parity = p[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return std::nullopt;
    s.stopBits = parts[3].trimmed().toDouble(&ok);
    if (!ok || (s.stopBits != 1 && s.stopBits != 1.5 && s.stopBits != 2))
        return std::nullopt;
    return s;
}

PortLine::PortLine(QObject *parent) : SerialLine(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] { emit received(m_port->readAll()); });
}

bool PortLine::open(int portNumber, const QString &settings)
{
    // Closed first, so a refused settings text or an empty path leaves the line closed even if it
    // was open before.
    close();
    const auto s = Settings::parse(settings);
    const QString path = SerialPorts::devicePath(portNumber);
    if (!s || path.isEmpty())
        return false;
    m_port->setPortName(path);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    const QSerialPort::Parity parity = s->parity == 'E'   ? QSerialPort::EvenParity
                                       : s->parity == 'O' ? QSerialPort::OddParity
                                       : s->parity == 'M' ? QSerialPort::MarkParity
                                       : s->parity == 'S' ? QSerialPort::SpaceParity
                                                          : QSerialPort::NoParity;
    const QSerialPort::StopBits stop = s->stopBits == 2     ? QSerialPort::TwoStop
                                       : s->stopBits == 1.5 ? QSerialPort::OneAndHalfStop
                                                            : QSerialPort::OneStop;
    // A setting the device refuses leaves the port open as it is, as the older control did.
    m_port->setBaudRate(s->baud);
    m_port->setParity(parity);
    // The enum values equal the bit counts, and parse lets only 5 to 8 through, so the cast gives
    // a valid value.
    m_port->setDataBits(QSerialPort::DataBits(s->dataBits));
    m_port->setStopBits(stop);
    return true;
}

void PortLine::close()
{
    // Writes leave through the event loop; closing must not drop what is still queued.
    if (m_port->isOpen() && m_port->bytesToWrite() > 0)
        m_port->waitForBytesWritten(1000);
    if (m_port->isOpen())
        m_port->close();
}

bool PortLine::isOpen() const
{
    return m_port->isOpen();
}

void PortLine::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        throw DeviceError::notOpened();
    m_port->write(bytes);
}
