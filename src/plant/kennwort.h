#pragma once

#include <QString>

// Stored forms of the plant password and of the users' passwords.
//
// A stored form written by this program is a salted hash: PBKDF2 over HMAC-SHA-256 with a
// random 16-byte salt, kept as "$pbkdf2-sha256$i=<iterations>$<salt>$<hash>" (Base64), well
// under the 200 characters the fields hold. Forms written by the older programs (the fixed
// 200-character block of the plant password, the shifted characters of the user passwords)
// could be read back by anyone who knows the scheme; they are never accepted, so such a plant
// or account needs a new password set through this program.
namespace Kennwort {

// The word whose stored form means "no password".
inline const QString OhneSperre = QStringLiteral("ohneSperre");
inline constexpr int Iterationen = 60000;
inline constexpr int Hoechstlaenge = 10;

// A new stored form of `kennwort`, with a new salt each time.
QString KennwortHashBilden(const QString &kennwort);
// True when `kandidat` is the password of the stored form. An empty stored form (a plant whose
// field was never written) stands for no password and verifies only the marker word.
bool KennwortPruefen(const QString &gespeichert, const QString &kandidat);
// The same for a user account's stored password.
bool BenutzerKennwortPruefen(const QString &gespeichert, const QString &eingabe);
bool istHashform(const QString &gespeichert);

// The messages of the password dialogs.
inline const QString MeldungLeer = QStringLiteral("Sie haben ein ungültiges Kennwort eingegeben!\n\n"
                                                  "Das Kennwort muss mindestens aus einem Buchstaben bestehen.");
inline const QString MeldungZeichen = QStringLiteral("Das Kennwort enthält ein ungültiges Zeichen!\n\n"
                                                     "Geben Sie ein Kennwort aus den Zeichen A-Z, a-z und 0-9 ein.");
inline const QString MeldungWiederholung =
    QStringLiteral("Ungültige Wiederholung!\n\nGeben Sie das Kennwort noch einmal ein.");

// The rules for a new plant password (the dialog `kneu`).
enum class Regel {
    Ok,
    Leer,              // message A
    UngueltigesZeichen // message B: a character outside blank and codes 48..122
};
// Outer blanks are refused as invalid characters: the prompt trims the entry, so a password
// that began or ended with a blank could never be typed again.
Regel neuesKennwortPruefen(const QString &kennwort);

} // namespace Kennwort
