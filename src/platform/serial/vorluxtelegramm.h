#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SerialLine;

// The frames of the feeding controller: STX, a command byte, fixed-width decimal request data,
// two checksum characters and ETX. The import, the component export and the port tests all build
// their frames here; none of them parses a frame of its own.
namespace VorluxTelegramm {

inline const QString Setting = QStringLiteral("19200,N,8,1");

constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
constexpr int DateAnswer = 8;
constexpr int FillingAnswer = 21;
constexpr int Slots = 20;
constexpr int NameLength = 10;

// The two characters 48 + high and 48 + low nibble of the byte sum modulo 256 ("0".."?").
QByteArray checksum(const QByteArray &bytes);
// STX, command, data, checksum, ETX.
QByteArray telegram(quint8 command, const QByteArray &daten);

QByteArray telegramStart();
QByteArray telegramEnd();
// Day index 1..100.
QByteArray dateRequest(int tag);
// Entry 1..20 of day 1..100.
QByteArray fillingRequest(int eintrag, int tag);
// Slot 1..20 with the name in Windows-1252, cut or filled with blanks to ten characters.
QByteArray komponente(int slot, const QString &name);

// One read decides: exactly the reply's length, STX first and ETX last.
bool answerValid(const QByteArray &antwort, int laenge);

// The date text "20yymmdd" of a date reply; nothing for a reply that fails the test or names a
// day that does not exist, which counts as no reply at all.
std::optional<QString> datum(const QByteArray &antwort);

struct Befuellung
{
    int telegramId = 0;
    // Without its outer blanks.
    QString name;
    // The four quantity bytes, most significant first.
    QByteArray quantityBytes;
};
std::optional<Befuellung> befuellung(const QByteArray &antwort);

// The line every exchange with the controller goes over; tests put their own here.
std::function<std::unique_ptr<SerialLine>()> &serialLineFactory();

// The port test of the settings pages: opens the port, sends the start and the end of a transfer
// and closes it again, reading nothing. Throws DeviceError when the port cannot be opened (also
// for port 0, nothing chosen).
void testPort(SerialLine &com, int portnummer);

} // namespace VorluxTelegramm
