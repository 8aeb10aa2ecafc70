#pragma once

#include "common/steps.h"
#include "platform/currency.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// The scale settings the weighing window reads when it opens: the row of `EinstellungenWaage`,
// the window mode and the picture settings. They stay as read until the window is opened again,
// so a change on the settings page reaches the weighing window at its next opening. The journal's
// picture delete and the settings pages read them too, which is why they live below the windows.
struct ScaleSettings
{
    int WaageGeraet = 0;
    int WaageLichtschranken = 0;
    QString WaageDrucker1;
    QString WaageDrucker2;
    int WaageAnzeige = 0;
    int WaageKamera = 0;
    int WaageRichtunglinks = 0;
    int WaageRichtungrechts = 0;
    int WaageLichtschrankentauschen = 0;
    int WaageMessverfahren = 0;
    int WaageSchwellenwertT = 0;
    int WaageSchwellenwert = 0;
    Currency WaageAbweichung;
    int WaageFahrzeugende = 0;
    int WaageGewichtsanzeige = 0;
    int WaageNummernanzeige = 0;
    int WaagePort = 0;
    qint32 WaageBaud = 0;
    int WaageFrequenz = 0;
    int WaageMitteln = 0;
    int WaageMittelnAnzeige = 0;
    double WaageKalfaktor = 0;
    int WaageAnzeigePort = 0;
    qint32 WaageAnzeigeBaud = 0;
    int WaageAnzeigeIntervall = 0;
    int WaageLichtschrankenAbstand = 0;
    int WaageDrucken[14] = {}; // WaageDrucken1..13 at 1..13; 0 unused
    int WaageQ1 = 0;
    Currency WaageQ2;
    Currency WaageQ3;
    Currency WaageQ4;

    // 0 weights typed, 1 the second scale with its terminal, 2 axle-load scale data (`Waagenmodus`).
    int Wiegemodus = 0;
    // The picture folder (`Wiegebildpfad`) and, for the axle-load scale, the picture options.
    QString WiegungBildpfad;
    int WiegungBildfortlaufend = 0;
    int WiegungBildachse = 0;
    int WiegungBildabstand = 0;
};

// The program-wide settings as last read.
ScaleSettings &scaleSettings();

// The window mode by the two switches of `Einstellungen`: the axle-load scale wins over the second
// scale; a Null switch counts as off.
int weighingModeOff(const QVariant &TalvikVerwenden, const QVariant &Feroviaverwenden);

// Reads the settings into `s` in the order of the table's columns: a Null column keeps the value
// `s` had; any other failure (no settings row, a missing column, a value outside a 16-bit or 32-bit
// variable) ends the reading there and is returned, the rest of `s` as it was.
std::optional<StepError> EinstellungenLaden(const QSqlDatabase &db, ScaleSettings &s);

// The message of a failed reading: "Fehler <n> (<text>) im Programmteil EinstellungenLaden von Modul Global".
QString settingsLoadMessage(const StepError &e);
