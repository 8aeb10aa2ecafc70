#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class SerialLine;

// The radio display beside the mixer: a touch display that takes commands of ESC, one or two
// capital letters and parameters, and answers each touch of a key with the key's reply code.
// Nothing is acknowledged and nothing is checked, so the program never waits for the display.
namespace FunkdisplayProtokoll {

inline const QString Setting = QStringLiteral("9600,N,8,1");

constexpr char Esc = 0x1B;
// The reply codes the program gives its two keys.
constexpr quint8 TasteStart = 0x01;
constexpr quint8 KeyNext = 0x02;

// Numeric parameters are one byte each (0 is an ordinary value there); a text parameter is
// Windows-1252, one byte per character, ended by NUL.
QByteArray loeschen();
QByteArray fontCommand(quint8 p1, quint8 p2, quint8 p3);
QByteArray textLinks(quint8 x, quint8 y, const QString &text);
QByteArray textRight(quint8 x, quint8 y, const QString &text);
// The three touch set-up commands, in the order the display needs them.
QByteArray touchTR();
QByteArray touchTI();
QByteArray touchTS();
QByteArray touchTaste(quint8 a, quint8 b, quint8 antwort, quint8 d, const QString &beschriftung);

} // namespace FunkdisplayProtokoll

// The display on its line: commands go out as one block each; the key bytes that came in are
// handed out one per call, as the display timer reads them.
class Funkdisplay
{
public:
    explicit Funkdisplay(SerialLine &line) : m_line(line) {}

    // Throws DeviceError when the line is not open.
    void send(const QByteArray &command);
    // The next received byte; nothing when the line is closed or nothing came.
    std::optional<quint8> taste();

private:
    SerialLine &m_line;
    QByteArray m_input;
};
