#pragma once

#include "common/steps.h"
#include "platform/serialline.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

// The terminal of the second scale with its traffic light, on the port `sertalvik`. One object
// owns the line, so that a lamp command never slips in between the weight request "<RM>" and
// its answer: commands sent while an answer is awaited wait for it (or for its time-out).
class TalvikTerminal : public QObject
{
    Q_OBJECT
public:
    // How long the lamps wait before they switch for the weighings, and how long an answer to
    // the weight request is awaited.
    static constexpr double LightWaitTime = 0.25;
    static constexpr int AnswerTimeMs = 1000;

    explicit TalvikTerminal(SerialLine *line, QObject *parent = nullptr);

    // The weighings are shown: after the wait, red off ("<OC04>") and green on ("<OS02>"). A lamp
    // call made meanwhile (another kind chosen during the wait) wins: this one then sends nothing.
    void lightWeighings();
    // Any other kind, or the journal closes: red off ("<OC04>"), green off ("<OC02>").
    void lightOff();
    // The weighing window asks for the weight: green off ("<OC02>"), red on ("<OS04>").
    void lightRequest();
    // The weighing is saved: green on ("<OS02>"), red off ("<OC04>").
    void lightSaved();
    // Asks for the current weight ("<RM>"); the answer line comes as `gewicht`. Nothing is sent
    // while an earlier request is still unanswered. Throws DeviceError when the port is not open.
    void requestWeight();
    bool requestPending() const { return m_requestPending; }
    // Stops waiting for an answer; the commands that waited for it are sent.
    void cancelRequest();

signals:
    // The lamp panels follow the commands: each signal comes right after its command was sent
    // (or could not be sent).
    void redVisible(bool visible);
    void greenVisible(bool visible);
    void gewicht(const QString &text);
    // The lamp panels' colours: lit, or the colour of a lamp that is off.
    void redLit(bool an);
    void greenLit(bool an);

private:
    // Sends now, or after the pending answer; a failed send of a lamp command is passed over.
    void command(const QByteArray &bytes);
    void receive(const QByteArray &bytes);
    void requestEnded();

    SerialLine *m_line;
    QTimer *m_answerTime;
    QByteArray m_answer;
    QList<QByteArray> m_waitingCommands;
    bool m_requestPending = false;
    quint64 m_generation = 0;
};

// The serial devices and polling timers the journal window holds while it is open: the second
// scale with its traffic light, the radio display of loading runs and the mixer scale. The areas
// that own those devices (weighing, feeding) register what runs on each timer and at the device
// steps; until they do, the second scale's timer asks for the weight through its terminal and
// the other timers do nothing.
class JournalDeviceHost : public QObject
{
    Q_OBJECT
public:
    enum class Timer { Timer1, Funkdisplay, MixerScale, Pausierungskontrolle };
    // Device steps of the journal's load: the feeding pause set to 0, the radio display's start.
    enum class DeviceStep { PauseOff, FunkdisplayInit };
    using Handler = std::function<void(JournalDeviceHost &)>;
    // What an area does when its tick failed (whatever was thrown): reset its run and report.
    using FailureHandler = std::function<void(JournalDeviceHost &, const StepError &)>;
    using LineFactory = std::function<std::unique_ptr<SerialLine>()>;

    // The device switches and port indexes of the settings row `Einstellungen`.
    struct Devices
    {
        int funkdisplayverwenden = 0;
        int Comportfunkdisplay = 0;
        int Comportmischer = 0;
        int TalvikVerwenden = 0;
        int Comporttalvik = 0;
        int talvikampelverwenden = 0;
    };

    // What an area runs on a timer's tick or at a device step; a second registration replaces
    // the first, an empty handler removes it. Nothing thrown in a tick leaves it: a failure goes
    // to `onFailure`, or, where the area gave none, stops the timer and is reported once
    // (`deviceFailure`).
    static void registerTimer(Timer timer, Handler handler, FailureHandler onFailure = {});
    static void registerStep(DeviceStep step, Handler handler);
    // Makes the lines; tests put lines in that record the bytes.
    static LineFactory &lineFactory();

    explicit JournalDeviceHost(QObject *parent = nullptr);
    ~JournalDeviceHost() override;

    // The device steps of the journal's load. A port that cannot be opened stays closed and the
    // steps after it still run, so the flags follow the settings alone.
    void launch(const Devices &geraete);
    // The unload's steps for the second scale: both lamps off when the traffic light is used,
    // then its port closed.
    void closeTalvik();
    // The unload's last steps: the radio display's timers off, the display cleared and its two
    // ports closed when it is used.
    void closeRadioDisplay();

    SerialLine &sertalvik() { return *m_sertalvik; }
    SerialLine &comfunkdisplay() { return *m_comfunkdisplay; }
    SerialLine &commischerwaage() { return *m_commischerwaage; }
    TalvikTerminal &terminal() { return *m_terminal; }
    QTimer *timer(Timer t) const;
    // One tick as the timer runs it, guard included.
    void tick(Timer t);

    int TalvikAktiv = 0;
    int AmpelAktiv = 0;
    int FunkdisplayFreigabe = 0;

signals:
    // The answer of the second scale to a poll, for the weight display.
    void anzeige(const QString &text);
    // A poll failed; reported once, and the polling stops until it is switched on again.
    void deviceFailure(const DeviceError &fehler);

private:
    void runDeviceStep(DeviceStep s);

    Devices m_devices;
    std::unique_ptr<SerialLine> m_sertalvik;
    std::unique_ptr<SerialLine> m_comfunkdisplay;
    std::unique_ptr<SerialLine> m_commischerwaage;
    TalvikTerminal *m_terminal;
    QTimer *m_timer[4];
};
