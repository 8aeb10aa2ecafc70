#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSerialPort;
class SerialLine;

// The key reader at the plant: the start handshake, the poll and the receive buffer
// (`SchlossEmpfang`) that the sign-on window reads the key code from. The line is not owned.
class KeyReader : public QObject
{
    Q_OBJECT
public:
    explicit KeyReader(SerialLine *line, QObject *parent = nullptr);

    // "Ok", "", "Zeitüberschreitung Kontrolle Magnetschloss", "Port für Magnetschloss nicht
    // geöffnet" or "Sonstiger Fehler beim Initialisieren des Magnetschlosses". Blocks for up to
    // about 8 seconds.
    QString KontrolleSchloss();
    // One poll: reads what arrived and acts on a whole sign-on or sign-off message.
    void AbfrageSchloss();

    // The receive buffer; after a sign-on it holds the 16-character key code.
    QString keyCode() const { return m_received; }
    // The sign-on took the code: the next message is then recognised on its own.
    void keyCodeTaken() { m_received.clear(); }

    // Shows the sign-on window for the code in the buffer.
    std::function<void(KeyReader &)> anmeldungZeigen;

    // The reader of the main window's port, made on first use and owned by the port.
    static KeyReader &attachedTo(QSerialPort &port);

private:
    qsizetype waiting();
    QChar readOne();
    // Start of a limited wait: the clock rounded to whole seconds, as the reader's firmware
    // expects the host to time it (a "1 s" wait lasts 0.5 to 1.5 s).
    static qint64 startOfWait();
    static bool expired(qint64 start, int seconds);

    SerialLine *m_line;
    QByteArray m_waiting;
    QString m_received;
    bool m_handshake = false;
};
