#pragma once

#include "common/texte.h"

#include <functional>
#include <optional>

class QWidget;

namespace Texte {

// Puts the current language's texts into a window and its controls, chosen by name prefix.
void formularuebersetzen(QWidget *frm);

// At start: the language from SPRACHE.DAT, or the user's choice when the file is missing;
// then always written back, and Qt's own texts loaded for it.
void languageAtStart(QWidget *parent = nullptr);

// Qt's own texts (standard buttons, file and folder choosers) in the language `SpracheNr`, from
// the system's Qt translations; English, Qt's own language, where there are none.
void loadQtTexts();

// Shows the language choice and returns the chosen number, or nothing when cancelled. Tests
// replace it; the program uses the window `spracheneu`.
std::function<std::optional<int>(QWidget *parent)> &chooseLanguageHook();

} // namespace Texte

using Texte::formularuebersetzen;
using Texte::loadQtTexts;
