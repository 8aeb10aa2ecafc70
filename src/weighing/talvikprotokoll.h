#pragma once

#include "platform/currency.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class JournalDeviceHost;

// The second scale's terminal: plain ASCII commands without terminator, and one fixed-width reply
// to the two report commands.
namespace TalvikProtokoll {

inline const QByteArray Wiegung = QByteArrayLiteral("<RN>");
inline const QByteArray Gewicht = QByteArrayLiteral("<RM>");
inline const QByteArray GruenAn = QByteArrayLiteral("<OS02>");
inline const QByteArray GruenAus = QByteArrayLiteral("<OC02>");
inline const QByteArray RotAn = QByteArrayLiteral("<OS04>");
inline const QByteArray RotAus = QByteArrayLiteral("<OC04>");

// Everything the terminal sends counts, line ends included.
inline constexpr int AntwortLaenge = 66;

struct Antwort
{
    // The terminal's identifier of the weighing, blanks at both ends removed.
    QString kennung;
    // The weight field, blanks at both ends removed, and its value.
    QString gewichtText;
    Currency gewicht;
};

// A reply of exactly 66 characters with status "00"; anything else is no reply. Its weight is read
// as the older programs read a number (exponents "E" and "D" included) and must be a value a
// weight can hold: a terminal that sends "1e20" or "1e999" fails with DeviceError (6, overflow).
std::optional<Antwort> antwortLesen(const QByteArray &antwort);

// The weighing window's request on the journal's line: the light turns red (when used), the
// journal's poll pauses, what came in meanwhile is dropped, "<RN>" is sent and its reply read.
// The poll runs again afterwards while the second scale is in use. Throws DeviceError (also for
// a weight out of range); the poll then stays paused until the journal switches it on again.
std::optional<Antwort> wiegungAnfordern(JournalDeviceHost &geraete);

} // namespace TalvikProtokoll

// The journal's once-a-second look at the second scale's load while the journal is open: the
// weight goes to the journal's display, and a vehicle driving on (more than 200 up within a
// second, already above 100) beeps.
namespace TalvikAbfrage {

// Puts the poll on the journal's `Timer1`.
void registrieren();
// One tick on the journal's terminal line; the reply is read only while `journalSichtbar`.
void Timer1_Timer(JournalDeviceHost &geraete, bool journalSichtbar);
// The weight of the last valid reply, 0 after an invalid one; it outlives the journal.
Currency &TalvikLetztesGewicht();
// The system's sound; tests count it.
std::function<void()> &signalton();

} // namespace TalvikAbfrage
