#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The texts of the user interface, kept per language in the text database `texte.db` in the
// install folder (read-only; table `Texte`: formular, element, teil, eigenschaft, then one
// column per language). Keys are compared without regard to case. Failures of the database itself are
// thrown as DbError to the caller; a key without a row is not a failure. The program never writes
// the database: it is opened once and each key's text is read once while it stays open and the
// language stays the same.
namespace Texte {

inline constexpr const char *FileName = "texte.db";
inline constexpr const char *LanguageFile = "SPRACHE.DAT";

// The language column for a language number; numbers outside 1 to 5 read German.
QString languageColumn(int spracheNr);

// The text of a key in the language `SpracheNr`, the German text where that language has none,
// "" where no row matches. A non-zero error number appends two line feeds, the number, ": " and
// the trimmed error text. With protokoll 1 the language's own text of a found row is logged.
QString textlesen(const QString &formular, const QString &element, const QString &teil = {},
                  const QString &eigenschaft = {}, int fehlernummer = 0, const QString &fehlertext = {},
                  int protokoll = 0);

// The same for messages of the shared routines: "" also when the text database fails, so that a
// missing text database leaves the message without its text rather than failing the routine.
QString textOrEmpty(const QString &formular, const QString &element, const QString &teil = {},
                    const QString &eigenschaft = {});

// The chosen language's own text of a key; nothing when no row matches or the language has no
// text there (a window then keeps its design). `teilLeer` matches only rows without a part.
std::optional<QString> languageText(const QString &formular, const QString &element, const QString &teil,
                                    const QString &eigenschaft, bool teilLeer = false);

// Program title, a blank and the text of ("Allgemein", "pfN"): the titles of message boxes
// (1 errors of fields, 2 errors, 3 questions, 4 questions of the plant and article windows,
// 5 information, 7 reminders).
QString MessageTitle(int n);

// Reads SPRACHE.DAT into `SpracheNr`; false when the file is missing.
bool readLanguage();
// Writes `SpracheNr` as the only line of SPRACHE.DAT; reports its own failure.
bool sprachespeichern();
// Called with the key of every look-up that finds no German text (tests fail on it).
using MissHandler = std::function<void(const QString &key)>;
MissHandler setMissHandler(MissHandler handler);
// Closes the text database (the program folder may be replaced or compacted); the next look-up
// opens it again.
void schliessen();

} // namespace Texte

using Texte::MessageTitle;
using Texte::sprachespeichern;
using Texte::textlesen;
