#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QSerialPort;

// A failure of a device port, with the number the older serial control gave it.
struct DeviceError
{
    // The port cannot be opened (also: a port number below 1).
    static constexpr int PortNotAvailable = 8002;
    // Written to a port that is not open.
    static constexpr int PortNotOpened = 8012;
    static DeviceError notOpened();
    int number = 0;
    QString text;
};

// A byte line to a device on a numbered serial port (SerialPorts names the device behind the
// number). Device protocols talk to this; tests give them a line that records the bytes.
class SerialLine : public QObject
{
    Q_OBJECT
public:
    // The older control's settings text "9600,N,8,1": baud, parity (N, E, O, M, S), data bits,
    // stop bits (1, 1.5, 2).
    struct Settings
    {
        int baud = 9600;
        char parity = 'N';
        int dataBits = 8;
        double stopBits = 1;
        static std::optional<Settings> parse(const QString &text);
    };

    explicit SerialLine(QObject *parent = nullptr);

    // Opens the port with the settings; false when it cannot (the line stays closed).
    virtual bool open(int portNumber, const QString &settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Sends the bytes as they are; throws DeviceError (8012) when the line is not open.
    virtual void write(const QByteArray &bytes) = 0;
    // Everything received since the last read, taken out of the buffer: the older control's
    // Input, for devices that poll instead of waiting for an event. Throws DeviceError (8012)
    // when the line is not open.
    QByteArray readAll();

signals:
    void received(const QByteArray &bytes);

private:
    QByteArray m_input;
};

// The line on a real serial port.
class PortLine : public SerialLine
{
    Q_OBJECT
public:
    explicit PortLine(QObject *parent = nullptr);
    bool open(int portNumber, const QString &settings) override;
    void close() override;
    bool isOpen() const override;
    void write(const QByteArray &bytes) override;

private:
    QSerialPort *m_port;
};
