/*
 * Talks to a key reader over a serial line, in a blocking start handshake and in short polls. Both
 * pull bytes into m_waiting and move them one at a time into m_received, where the handshake
 * collects the reply to SETUP and the poll assembles sign-on and sign-off messages. Because
 * m_received outlives a call, a message may arrive spread over several polls.
 */
#include "keyreader.h"

#include "common/protokoll.h"
#include "common/services.h"
#include "platform/serialline.h"
#include "platform/waiter.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSerialPort>

#include <cmath>

namespace {

const QString TimeoutText = QStringLiteral("Zeitüberschreitung Kontrolle Magnetschloss");

// Pause between looks at the port while a reply trickles in: at 9600 baud a character takes
// about 1 ms, so a gap this long means the reply is complete.
constexpr qint64 TrailingPauseMs = 20;

// The main window owns its port; the reader talks to it through this line.
class AttachedPortLine : public SerialLine
{
public:
    explicit AttachedPortLine(QSerialPort *port) : SerialLine(port), m_port(port)
    {
        connect(m_port, &QSerialPort::readyRead, this, [this] { emit received(m_port->readAll()); });
    }
    // The port number and settings passed in are ignored; the port opens as its owner configured
    // it.
    bool open(int, const QString &) override { return m_port->open(QIODevice::ReadWrite); }
    void close() override { m_port->close(); }
    bool isOpen() const override { return m_port->isOpen(); }
    void write(const QByteArray &bytes) override
    {
        if (!m_port->isOpen())
            throw DeviceError::notOpened();
        if (m_port->write(bytes) < 0)
            throw DeviceError{DeviceError::PortNotOpened, m_port->errorString()};
        m_port->flush();
    }

private:
    QSerialPort *m_port;
};

qint64 nowMs()
{
    // Only differences between two readings mean anything, as the timer starts at the first call.
    // Under the virtual clock, timeouts follow the simulated time of the waits.
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return Waiter::virtualClock() ? Waiter::now() : monotonic.elapsed();
}

} // namespace

KeyReader::KeyReader(SerialLine *line, QObject *parent) : QObject(parent), m_line(line) {}

KeyReader &KeyReader::attachedTo(QSerialPort &port)
{
    if (auto *r = port.findChild<KeyReader *>(QString(), Qt::FindDirectChildrenOnly))
        return *r;
    return *new KeyReader(new AttachedPortLine(&port), &port);
}

qsizetype KeyReader::waiting()
{
    m_waiting += m_line->readAll();
    return m_waiting.size();
}

QChar KeyReader::readOne()
{
    // Needs a non-empty m_waiting. Latin-1 turns each byte into exactly one character, so the
    // message lengths tested in the poll are byte counts.
    const QChar c = QChar::fromLatin1(m_waiting.at(0));
    m_waiting.remove(0, 1);
    return c;
}

qint64 KeyReader::startOfWait()
{
    return qint64(std::llround(double(nowMs()) / 1000.0)) * 1000;
}

bool KeyReader::expired(qint64 start, int seconds)
{
    // At 1600 ms the start is rounded to 2000, so a 1 s limit passes after 3000. The difference is
    // negative at first, which needs the signed type.
    return nowMs() - start > qint64(seconds) * 1000;
}

QString KeyReader::KontrolleSchloss()
{
    if (!m_line->isOpen())
        return QStringLiteral("Port für Magnetschloss nicht geöffnet");
    m_handshake = true;
    // Clears the flag on every return and on an exception; left set, it would make all later polls
    // return at once.
    const auto ende = qScopeGuard([this] { m_handshake = false; });
    try {
        // Whatever the reader sent before is dropped; a reader that never stops sending is no
        // reader to talk to.
        const qint64 flush = startOfWait();
        while (waiting() > 0) {
            readOne();
            if (expired(flush, 1))
                return QString();
            if (m_waiting.isEmpty())
                Waiter::wait(TrailingPauseMs);
        }
        m_line->write("SETUP");
        const qint64 setup = startOfWait();
        while (waiting() == 0) {
            if (expired(setup, 3))
                return TimeoutText;
            Waiter::wait(10);
        }
        m_received.clear();
        while (waiting() > 0) {
            m_received += readOne();
            if (m_waiting.isEmpty())
                Waiter::wait(TrailingPauseMs);
        }
        // A reply of two or more characters passes whatever its content; a single character counts
        // as no reader and gives the empty string.
        if (m_received.size() <= 1) {
            m_received.clear();
            return QString();
        }
        m_line->write("E");
        const qint64 e = startOfWait();
        while (waiting() == 0) {
            if (expired(e, 1))
                return TimeoutText;
            Waiter::wait(10);
        }
        const qint64 antwort = startOfWait();
        while (waiting() > 0) {
            readOne();
            // A reader still sending at the limit has answered, so this counts as success, unlike
            // in the first loop.
            if (expired(antwort, 1))
                return QStringLiteral("Ok");
            if (m_waiting.isEmpty())
                Waiter::wait(TrailingPauseMs);
        }
        m_received.clear();
        return QStringLiteral("Ok");
    } catch (const DeviceError &) {
        return QStringLiteral("Sonstiger Fehler beim Initialisieren des Magnetschlosses");
    }
}

void KeyReader::AbfrageSchloss()
{
    // The handshake reads the port itself; a poll in between would split its reply.
    if (m_handshake || !m_line->isOpen())
        return;
    try {
        if (waiting() == 0)
            return;
    } catch (const DeviceError &) {
        return;
    }
    if (m_received.contains(QStringLiteral("Setup")))
        m_received.clear();
    // Tested before appending, so an overlong buffer is dropped only when the next bytes arrive.
    if (m_received.size() > 22)
        m_received.clear();
    while (!m_waiting.isEmpty())
        m_received += readOne();
    // Four characters of CODE, sixteen of key and two trailing ones make 22; mid keeps positions 4
    // to 19. The code must be in m_received before the callback, which reads it through keyCode().
    if (m_received.size() == 22 && m_received.startsWith(QStringLiteral("CODE"))) {
        m_received = m_received.mid(4, 16);
        BildschirmEinschalten();
        ProtokollSchreiben(QStringLiteral("    Schlüssel ") + m_received.trimmed() + QStringLiteral(" angemeldet."));
        if (anmeldungZeigen)
            anmeldungZeigen(*this);
    } else if (m_received.size() == 9 && m_received.startsWith(QStringLiteral("REMOVED"))) {
        ProtokollSchreiben(QStringLiteral("    Schlüssel abgemeldet."));
        m_received.clear();
    }
}
