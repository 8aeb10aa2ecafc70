#include "journaldevicehost.h"

#include "dienste.h"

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

QHash<int, TimerRegistration> &timerHandlers()
{
    static QHash<int, TimerRegistration> h;
    return h;
}

QHash<int, JournalDeviceHost::Handler> &schrittHandlers()
{
    static QHash<int, JournalDeviceHost::Handler> h;
    return h;
}

} // namespace

TalvikTerminal::TalvikTerminal(SerialLine *line, QObject *parent)
    : QObject(parent), m_line(line), m_antwortZeit(new QTimer(this))
{
    m_antwortZeit->setSingleShot(true);
    m_antwortZeit->setInterval(AntwortZeitMs);
    connect(m_antwortZeit, &QTimer::timeout, this, &TalvikTerminal::anfrageBeendet);
    connect(m_line, &SerialLine::received, this, &TalvikTerminal::empfangen);
}

void TalvikTerminal::befehl(const QByteArray &bytes)
{
    if (m_anfrageOffen) {
        m_warteschlange << bytes;
        return;
    }
    try {
        m_line->write(bytes);
    } catch (const DeviceError &) {
        // A lamp the closed port cannot switch is passed over; the panels still follow.
    }
}

void TalvikTerminal::ampelWiegungen()
{
    const quint64 meine = ++m_generation;
    const QPointer<TalvikTerminal> self(this);
    Warten(AmpelWartezeit);
    // Another kind was chosen while this one waited (its lamps stand), or the journal closed.
    if (!self || meine != m_generation)
        return;
    befehl("<OC04>");
    emit rotSichtbar(true);
    befehl("<OS02>");
    emit gruenSichtbar(true);
}

void TalvikTerminal::ampelAus()
{
    ++m_generation;
    befehl("<OC04>");
    emit rotSichtbar(false);
    befehl("<OC02>");
    emit gruenSichtbar(false);
}

void TalvikTerminal::ampelAnfrage()
{
    ++m_generation;
    befehl("<OC02>");
    emit gruenLeuchtet(false);
    befehl("<OS04>");
    emit rotLeuchtet(true);
}

void TalvikTerminal::ampelGespeichert()
{
    ++m_generation;
    befehl("<OS02>");
    emit gruenLeuchtet(true);
    befehl("<OC04>");
    emit rotLeuchtet(false);
}

void TalvikTerminal::gewichtAnfragen()
{
    if (m_anfrageOffen)
        return;
    m_line->write("<RM>");
    m_anfrageOffen = true;
    m_antwort.clear();
    m_antwortZeit->start();
}

void TalvikTerminal::empfangen(const QByteArray &bytes)
{
    if (!m_anfrageOffen)
        return;
    m_antwort += bytes;
    const qsizetype ende = m_antwort.indexOf('\r') >= 0 ? m_antwort.indexOf('\r') : m_antwort.indexOf('\n');
    if (ende < 0)
        return;
    const QString text = QString::fromLatin1(m_antwort.left(ende)).trimmed();
    anfrageBeendet();
    emit gewicht(text);
}

void TalvikTerminal::anfrageAbbrechen()
{
    if (m_anfrageOffen)
        anfrageBeendet();
}

void TalvikTerminal::anfrageBeendet()
{
    m_antwortZeit->stop();
    m_anfrageOffen = false;
    m_antwort.clear();
    const QList<QByteArray> warten = std::exchange(m_warteschlange, {});
    for (const QByteArray &b : warten)
        befehl(b);
}

void JournalDeviceHost::registerTimer(Timer timer, Handler handler, FailureHandler onFailure)
{
    if (handler)
        timerHandlers().insert(int(timer), {std::move(handler), std::move(onFailure)});
    else
        timerHandlers().remove(int(timer));
}

void JournalDeviceHost::registerSchritt(Schritt s, Handler handler)
{
    if (handler)
        schrittHandlers().insert(int(s), std::move(handler));
    else
        schrittHandlers().remove(int(s));
}

JournalDeviceHost::LineFactory &JournalDeviceHost::lineFactory()
{
    static LineFactory f = [] { return std::make_unique<PortLine>(); };
    return f;
}

JournalDeviceHost::JournalDeviceHost(QObject *parent)
    : QObject(parent), m_sertalvik(lineFactory()()), m_comfunkdisplay(lineFactory()()),
      m_commischerwaage(lineFactory()())
{
    m_terminal = new TalvikTerminal(m_sertalvik.get(), this);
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

void JournalDeviceHost::schritt(Schritt s)
{
    if (const Handler h = schrittHandlers().value(int(s)))
        h(*this);
}

void JournalDeviceHost::tick(Timer t)
{
    const TimerRegistration r = timerHandlers().value(int(t));
    // A tick may wait and let the journal close meanwhile.
    const QPointer<JournalDeviceHost> self(this);
    StepError fehler;
    try {
        if (r.handler)
            r.handler(*this);
        else if (t == Timer::Timer1)
            m_terminal->gewichtAnfragen();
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
    emit ausfall(DeviceError{fehler.number, fehler.text});
}

void JournalDeviceHost::oeffnen(const Geraete &g)
{
    m_geraete = g;
    timer(Timer::Funkdisplay)->stop();
    if (g.funkdisplayverwenden > 0) {
        schritt(Schritt::PausierungAus);
        m_comfunkdisplay->open(SerialPorts::fromListPosition(g.Comportfunkdisplay), QStringLiteral("9600,N,8,1"));
        timer(Timer::Funkdisplay)->start();
        m_commischerwaage->open(SerialPorts::fromListPosition(g.Comportmischer), QStringLiteral("2400,E,7,2"));
        FunkdisplayFreigabe = 1;
        schritt(Schritt::FunkdisplayInit);
    }
    AmpelAktiv = 0;
    TalvikAktiv = 0;
    if (g.TalvikVerwenden == 1) {
        TalvikAktiv = 1;
        m_sertalvik->open(SerialPorts::fromListPosition(g.Comporttalvik), QStringLiteral("9600,N,8,1"));
        if (g.talvikampelverwenden == 1)
            AmpelAktiv = 1;
    }
}

void JournalDeviceHost::talvikSchliessen()
{
    timer(Timer::Timer1)->stop();
    m_terminal->anfrageAbbrechen();
    if (AmpelAktiv == 1)
        m_terminal->ampelAus();
    m_sertalvik->close();
}

void JournalDeviceHost::funkdisplaySchliessen()
{
    timer(Timer::Funkdisplay)->stop();
    timer(Timer::Mischerwaage)->stop();
    timer(Timer::Pausierungskontrolle)->stop();
    if (m_geraete.funkdisplayverwenden > 0) {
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
