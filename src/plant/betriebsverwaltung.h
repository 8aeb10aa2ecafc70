#pragma once

#include <QString>
#include <QStringList>

// The file rules of the plant window and the new-plant window, without windows.
namespace Betriebsverwaltung {

// The files of the plant `name` in `ordner`: exactly that name, a point and four digits from
// 0001 to 9999. No pattern is made from the name, so a name with wildcard characters, a plant
// whose name only begins with it, the template (.0000) and other files of the plant's name stay.
QStringList zuLoeschendeDateien(const QString &ordner, const QString &name);

// Why a name typed for a new plant is refused.
enum class NameFehler {
    Keiner,
    Leer,      // keys fehler1, fehler2
    Vorhanden, // a character other than 0-9, A-Z, a-z and blank, or the plant exists: vorhanden1, vorhanden2
    Stamm      // holds STAMMDATEN or LEERDATEN: stamm1, stamm2
};
NameFehler neuerBetriebPruefen(const QString &name, const QString &datenordner);
// The key pair's element part ("fehler", "vorhanden", "stamm") of a refusal.
QString schluessel(NameFehler f);

// The working-group templates of the program folder: "<name>.0000" files whose name contains
// "Arbeitskreis" in any case.
QStringList arbeitskreisVorlagen(const QString &programmordner);

} // namespace Betriebsverwaltung
