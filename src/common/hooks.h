#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the shared routines need of later parts of the program (texts, upgrade chain, plant
// password, plant window, main window, report layer). Those parts fill the members when they are
// built; until then each member does nothing or gives the neutral value, and tests put doubles in.
struct CommonHooks
{
    // Text of a key in the chosen language; "" when nothing is known.
    std::function<QString(const QString &formular, const QString &element, const QString &teil,
                          const QString &eigenschaft)>
        textlesen;
    // Brings the open plant to the current structure; false when the chain failed (it has then
    // reported the failure itself and the opening stops).
    std::function<bool()> datenbankAnpassen;
    // True when `kennwort` opens a plant whose stored password form is `gespeichert` (a plant
    // without password verifies the no-password marker).
    std::function<bool(const QString &kennwort, const QString &gespeichert)> kennwortPruefen;
    // The modal password prompt with its panel caption; true when it set `BetriebKennwort`,
    // false when the user gave up (the program then ends).
    std::function<bool(const QString &panelText, const QString &gespeichert)> kennwortEingabe;
    // Shows the plant window (which opens the backup when `SicherungStarten` is 1).
    std::function<void()> betriebeZeigen;
    // Lets the user open another plant after the open one proved unusable; false when none
    // was opened.
    std::function<bool()> andererBetriebWaehlen;
    // The main window, or null while there is none.
    std::function<QWidget *()> hauptfenster;
    // Closes every window and file and quits the event loop (the last step of ending).
    std::function<void()> programmEnde;
    // Lets the report layer drop what it holds on the plant file (before compaction).
    std::function<void()> reportVerbindungenSchliessen;
};

CommonHooks &commonHooks();
void resetCommonHooks();

// Hook calls with their neutral results.
namespace Hook {
QString textlesen(const QString &formular, const QString &element, const QString &teil, const QString &eigenschaft);
QWidget *hauptfenster();
} // namespace Hook
