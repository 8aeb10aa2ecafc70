#pragma once

#include "platform/serial/funkdisplayprotokoll.h"
#include "platform/serial/mixerscale.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class FeedingPause;
class JournalDeviceHost;
struct StepError;

// A loading run at the mixer: the radio display guides the operator through the recipe's
// components while the mixer scale weighs what goes in, and the end of the run is booked as a
// feeding. It lives with the journal's devices (one per open journal) and runs on their timers.
//
// The run's values carry one name here; the other names they go by are given beside them.
class Ladelauf : public QObject
{
    Q_OBJECT
public:
    static constexpr int Komponenten = 10;

    explicit Ladelauf(JournalDeviceHost &host);
    ~Ladelauf() override;

    // The run of the journal whose devices these are; made on first use.
    static Ladelauf &von(JournalDeviceHost &host);
    // Puts the run on the journal's device timers and load steps.
    static void registrieren();

    // The display's screens and the preparation of a run.
    void funkdisplayinit();
    void funkdisplaystart();
    void funkdisplaygewichtanzeige();
    void funkdisplaymaterialanzeige();
    // Closes the current component and books the run as one feeding, all of it or nothing.
    void funkdisplaystop();

    // The feeding pause of the plant's server; its failures are silent.
    void setzenpausierung(int wert);
    void abfragepausierung();

    // The timers: the display's keys (200 ms), the mixer scale (100 ms) and the pause watch
    // (2 s). The journal's devices run them; a failure inside one is handed to `abbrechen`.
    void timerfunkdisplay_Timer();
    void timermischerwaage_Timer();
    void timerpausierungskontrolle_Timer();
    // Reports a failed tick once and puts the run back to idle.
    void abbrechen(const StepError &fehler);

    int FunkdisplayAnzahl = 0;
    // Entries 1 to `Komponenten`; entry 0 is unused.
    std::array<qint64, Komponenten + 1> FunkdisplayArtikel{};
    // Also called `FunkdisplayKurzname`.
    std::array<QString, Komponenten + 1> FunkdisplayKurzbezeichnung;
    std::array<qint64, Komponenten + 1> FunkdisplayMenge{};
    std::array<qint64, Komponenten + 1> FunkdisplayStartgewicht{};
    // The current component; 0 while no run is under way. Also called `FunkdisplayKomponente`.
    int FunkdisplayPosition = 0;
    // The latest mixer weight, kept by the mixer scale. Also called `Mischergewicht`.
    qint64 &FunkdisplayGewicht() { return m_waage.Mischergewicht; }

    MixerScale &mischerwaage() { return m_waage; }

private:
    // One key touched on the display.
    void taste(quint8 code);
    void senden(const QByteArray &command);
    // The quantity loaded of the current component since it became current.
    qint64 anteil(int k);
    FeedingPause &pause();

    JournalDeviceHost &m_host;
    Funkdisplay m_display;
    MixerScale m_waage;
    std::unique_ptr<FeedingPause> m_pause;
    bool m_reporting = false;
};
