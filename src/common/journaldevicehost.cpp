/*
 * Runs the serial devices of a journal: the weighing terminal with its lamps, the radio display
 * and the mixer scale. A timer tick calls the handler registered for that timer; without one,
 * Timer1 asks the terminal for a weight, and the answer travels through receive and the gewicht
 * signal to the host's anzeige. Weight requests and lamp commands share one line, so commands wait
 * while an answer is due. launch opens the ports that the settings enable, and the two close
 * methods stop the timers before they close the ports.
 */
#include "journaldevicehost.h"

#include "services.h"

#include "platform/serialports.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {

struct TimerRegistration
{
    JournalDeviceHost::Handler handler;
    JournalDeviceHost::FailureHandler onFailure;
};

// Static, so registrations apply to every host and can be made before one exists.
QHash<int, TimerRegistration> &timerHandlers()
{
    static QHash<int, TimerRegistration> h;
    return h;
}

QHash<int, JournalDeviceHost::Handler> &stepHandlers()
{
    static QHash<int, JournalDeviceHost::Handler> h;
    return h;
}

} // namespace

TalvikTerminal::TalvikTerminal(SerialLine *line, QObject *parent)
    : QObject(parent), m_line(line), m_answerTime(new QTimer(this))
{
    m_answerTime->setSingleShot(true);
    m_answerTime->setInterval(AnswerTimeMs);
    connect(m_answerTime, &QTimer::timeout, this, &TalvikTerminal::requestEnded);
    connect(m_line, &SerialLine::received, this, &TalvikTerminal::receive);
}

void TalvikTerminal::command(const QByteArray &bytes)
{
    // Held back so that no command falls between a request and its answer; requestEnded sends the
    // waiting ones in order.
    if (m_requestPending) {
        m_waitingCommands << bytes;
        return;
    }
    try {
        m_line->write(bytes);
    } catch (const DeviceError &) {
        // A lamp the closed port cannot switch is passed over; the panels still follow.
    }
}

void TalvikTerminal::lightWeighings()
{
    // Every lamp change raises the counter. If it becomes 6 here and lightRequest raises it to 7
    // during the wait, 6 no longer matches and the lamps stay as lightRequest set them.
    const quint64 meine = ++m_generation;
    const QPointer<TalvikTerminal> self(this);
    Warten(LightWaitTime);
    // Another kind was chosen while this one waited (its lamps stand), or the journal closed.
    if (!self || meine != m_generation)
        return;
    command("<OC04>");
    emit redVisible(true);
    command("<OS02>");
    emit greenVisible(true);
}

void TalvikTerminal::lightOff()
{
    ++m_generation;
    command("<OC04>");
    emit redVisible(false);
    command("<OC02>");
    emit greenVisible(false);
}

void TalvikTerminal::lightRequest()
{
    ++m_generation;
    command("<OC02>");
    emit greenLit(false);
    command("<OS04>");
    emit redLit(true);
}

void TalvikTerminal::lightSaved()
{
    ++m_generation;
    command("<OS02>");
    emit greenLit(true);
    command("<OC04>");
    emit redLit(false);
}

void TalvikTerminal::requestWeight()
{
    if (m_requestPending)
        return;
    m_line->write("<RM>");
    // Set only after the write: if that throws, no request counts as pending, so commands are not
    // held back and the next tick can ask again.
    m_requestPending = true;
    m_answer.clear();
    m_answerTime->start();
}

void TalvikTerminal::receive(const QByteArray &bytes)
{
    if (!m_requestPending)
        return;
    m_answer += bytes;
    // An answer may arrive in pieces: "12" and then "34" with a carriage return give "1234". A
    // line feed ends it only when there is no carriage return, and whatever follows the end is
    // dropped.
    const qsizetype end = m_answer.indexOf('\r') >= 0 ? m_answer.indexOf('\r') : m_answer.indexOf('\n');
    if (end < 0)
        return;
    const QString text = QString::fromLatin1(m_answer.left(end)).trimmed();
    // Comes before the signal, so waiting commands go out first and a receiver may request the
    // next weight at once. The text is already a copy, as this clears the buffer.
    requestEnded();
    emit gewicht(text);
}

void TalvikTerminal::cancelRequest()
{
    if (m_requestPending)
        requestEnded();
}

// Shared end of a request, whether answered, cancelled or timed out; after a timeout no weight is
// reported. The pending flag must be cleared before the commands are sent, or command would queue
// them again.
void TalvikTerminal::requestEnded()
{
    m_answerTime->stop();
    m_requestPending = false;
    m_answer.clear();
    // Takes the list out first, so the loop walks a copy that command cannot change.
    const QList<QByteArray> warten = std::exchange(m_waitingCommands, {});
    for (const QByteArray &b : warten)
        command(b);
}

void JournalDeviceHost::registerTimer(Timer timer, Handler handler, FailureHandler onFailure)
{
    if (handler)
        timerHandlers().insert(int(timer), {std::move(handler), std::move(onFailure)});
    else
        timerHandlers().remove(int(timer));
}

void JournalDeviceHost::registerStep(DeviceStep s, Handler handler)
{
    if (handler)
        stepHandlers().insert(int(s), std::move(handler));
    else
        stepHandlers().remove(int(s));
}

JournalDeviceHost::LineFactory &JournalDeviceHost::lineFactory()
{
    // Can be replaced, but only with effect on hosts built afterwards, because the constructor
    // calls it once for each of its three lines.
    static LineFactory f = [] { return std::make_unique<PortLine>(); };
    return f;
}

JournalDeviceHost::JournalDeviceHost(QObject *parent)
    : QObject(parent), m_sertalvik(lineFactory()()), m_comfunkdisplay(lineFactory()()),
      m_commischerwaage(lineFactory()())
{
    m_terminal = new TalvikTerminal(m_sertalvik.get(), this);
    // Milliseconds by Timer value: the index is cast to Timer in the connection below, so the
    // order here must follow that enum. No timer is started yet.
    const int intervalle[] = {1000, 200, 100, 2000};
    for (int i = 0; i < 4; ++i) {
        m_timer[i] = new QTimer(this);
        m_timer[i]->setInterval(intervalle[i]);
        connect(m_timer[i], &QTimer::timeout, this, [this, i] { tick(Timer(i)); });
    }
    connect(m_terminal, &TalvikTerminal::gewicht, this, &JournalDeviceHost::anzeige);
}

JournalDeviceHost::~JournalDeviceHost()
{
    for (QTimer *t : m_timer)
        t->stop();
}

QTimer *JournalDeviceHost::timer(Timer t) const
{
    return m_timer[int(t)];
}

void JournalDeviceHost::runDeviceStep(DeviceStep s)
{
    if (const Handler h = stepHandlers().value(int(s)))
        h(*this);
}

void JournalDeviceHost::tick(Timer t)
{
    // A copy, so a handler may replace or remove its own registration while it runs.
    const TimerRegistration r = timerHandlers().value(int(t));
    // A tick may wait and let the journal close meanwhile.
    const QPointer<JournalDeviceHost> self(this);
    StepError fehler;
    try {
        if (r.handler)
            r.handler(*this);
        else if (t == Timer::Timer1)
            m_terminal->requestWeight();
        return;
    } catch (...) {
        fehler = StepError::of(std::current_exception());
    }
    if (!self)
        return;
    if (r.onFailure) {
        try {
            r.onFailure(*this, fehler);
        } catch (...) {
            // The report of a failure must not become a failure of the timer.
        }
        return;
    }
    // Once, not every tick: the polling stops until it is switched on again.
    timer(t)->stop();
    emit deviceFailure(DeviceError{fehler.number, fehler.text});
}

void JournalDeviceHost::launch(const Devices &g)
{
    // Kept so that closeRadioDisplay can later tell whether the display and the scale were in use.
    m_devices = g;
    timer(Timer::Funkdisplay)->stop();
    if (g.funkdisplayverwenden > 0) {
        runDeviceStep(DeviceStep::PauseOff);
        m_comfunkdisplay->open(SerialPorts::fromListPosition(g.Comportfunkdisplay), QStringLiteral("9600,N,8,1"));
        timer(Timer::Funkdisplay)->start();
        m_commischerwaage->open(SerialPorts::fromListPosition(g.Comportmischer), QStringLiteral("2400,E,7,2"));
        FunkdisplayFreigabe = 1;
        runDeviceStep(DeviceStep::FunkdisplayInit);
    }
    // Cleared first, because the lamps count only together with the terminal: with
    // talvikampelverwenden 1 but TalvikVerwenden 0, AmpelAktiv stays 0.
    AmpelAktiv = 0;
    TalvikAktiv = 0;
    if (g.TalvikVerwenden == 1) {
        TalvikAktiv = 1;
        m_sertalvik->open(SerialPorts::fromListPosition(g.Comporttalvik), QStringLiteral("9600,N,8,1"));
        if (g.talvikampelverwenden == 1)
            AmpelAktiv = 1;
    }
}

void JournalDeviceHost::closeTalvik()
{
    timer(Timer::Timer1)->stop();
    // Must precede lightOff: with a request still pending, the lamp commands would only be queued
    // and the port closed before they were sent.
    m_terminal->cancelRequest();
    if (AmpelAktiv == 1)
        m_terminal->lightOff();
    m_sertalvik->close();
}

void JournalDeviceHost::closeRadioDisplay()
{
    timer(Timer::Funkdisplay)->stop();
    timer(Timer::MixerScale)->stop();
    timer(Timer::Pausierungskontrolle)->stop();
    if (m_devices.funkdisplayverwenden > 0) {
        try {
            m_comfunkdisplay->write(QByteArray("\x1b"
                                               "DL"));
        } catch (const DeviceError &) {
            // The unload always completes.
        }
        m_comfunkdisplay->close();
        m_commischerwaage->close();
    }
}
