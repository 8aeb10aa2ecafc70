#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class SerialLine;

// The mixer scale sends its weight unasked: STX and ten characters of weight text. Each poll
// reads every telegram that has wholly arrived, so that the mean never lags the scale however fast
// it sends; a telegram still arriving waits in the buffer for the next poll. The mean of every ten
// readings, rounded to a multiple of ten, is the mixer's weight.
class MixerScale
{
public:
    // A pseudo-terminal refuses the parity and data bits; the line then stays open as it is.
    inline static const QString Setting = QStringLiteral("2400,E,7,2");
    static constexpr char Stx = 0x02;
    static constexpr int TextLength = 10;
    static constexpr int Readings = 10;

    explicit MixerScale(SerialLine &line) : m_line(line) {}

    // One poll: reads every whole telegram received, in order; what stands before an STX is
    // dropped, and so is a telegram cut off by the next STX. True when it completed at least one
    // group of ten, so that `Mischergewicht` is new.
    bool poll();

    // The weight text as a whole number: blanks, tabs and line ends are skipped wherever they
    // stand, then a sign, digits and one "." are read up to the first other character; an exact
    // half goes to the even neighbour. Nothing for a text without a digit (noise, or a telegram
    // cut off before its number): such a telegram is no reading at all.
    static std::optional<qint64> parseReading(const QByteArray &text);
    // The mean of a group of ten, rounded half away from zero to a multiple of ten.
    static qint64 averageOf(qint64 sum);

    // Sum and count of the group being read; they outlive a switched-off poll, so that a group
    // may span a pause. 64 bits: ten long readings would leave the old 32-bit range.
    qint64 MischerSumme = 0;
    int MischerAnzahl = 0;
    // The latest mean; 0 until the first group is complete, then kept also between runs.
    qint64 Mischergewicht = 0;

private:
    // Counts one telegram's reading into the group; true when it completed the group.
    bool takeLine(const QByteArray &text);

    SerialLine &m_line;
    QByteArray m_input;
};
