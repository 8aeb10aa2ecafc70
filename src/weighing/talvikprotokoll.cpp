/*
 * Sends a report command to the second scale, waits a fixed time and decodes what has arrived by
 * then. The weighing request and the timer tick share one line, so the request stops the timer and
 * empties the input before it writes. Both waits may outlast the journal, which is why each is
 * followed by a test of a guarded pointer.
 */
#include "talvikprotokoll.h"

#include "common/journaldevicehost.h"
#include "common/numbers.h"
#include "common/services.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace TalvikProtokoll {

std::optional<Antwort> antwortLesen(const QByteArray &antwort)
{
    const QString text = QString::fromLatin1(antwort);
    // The length is tested first, so the fixed columns below, up to index 30, exist.
    if (text.size() != AntwortLaenge || text.mid(1, 2) != QLatin1String("00"))
        return std::nullopt;
    Antwort a;
    a.kennung = text.mid(18, 4).trimmed();
    a.gewichtText = text.mid(23, 8).trimmed();
    try {
        a.gewicht = Currency::fromDouble(Val(a.gewichtText));
    } catch (const NumberedError &) {
        // Turned into a DeviceError so that the tick's handler catches it like a failure of the
        // line.
        throw DeviceError{Fehlernummer::Overflow,
                          QStringLiteral("Überlauf: die Waage meldet das Gewicht \"%1\"").arg(a.gewichtText)};
    }
    return a;
}

std::optional<Antwort> wiegungAnfordern(JournalDeviceHost &geraete)
{
    if (geraete.AmpelAktiv == 1)
        geraete.terminal().lightRequest();
    geraete.timer(JournalDeviceHost::Timer::Timer1)->stop();
    // The journal may close inside a wait; its line is gone with it.
    const QPointer<JournalDeviceHost> host(&geraete);
    // Once the journal is gone, geraete refers to nothing; throwing here leaves before its next
    // use.
    const auto warten = [&](double sekunden) {
        Warten(sekunden);
        if (!host)
            throw DeviceError::notOpened();
    };
    warten(0.75);
    // Drops a late reply to the tick's command, which would otherwise make the text too long to be
    // accepted.
    geraete.sertalvik().readAll();
    geraete.sertalvik().write(Wiegung);
    warten(0.5);
    const auto antwort = antwortLesen(geraete.sertalvik().readAll());
    if (geraete.TalvikAktiv == 1)
        geraete.timer(JournalDeviceHost::Timer::Timer1)->start();
    return antwort;
}

} // namespace TalvikProtokoll

namespace TalvikAbfrage {

Currency &TalvikLetztesGewicht()
{
    static Currency wert;
    return wert;
}

std::function<void()> &signalton()
{
    static std::function<void()> ton = [] { QApplication::beep(); };
    return ton;
}

void Timer1_Timer(JournalDeviceHost &geraete, bool journalSichtbar)
{
    const QPointer<JournalDeviceHost> host(&geraete);
    SerialLine &line = geraete.sertalvik();
    // A port that is not open or fails ends the tick silently: the display and the last weight
    // stay as they are.
    try {
        line.readAll();
        line.write(TalvikProtokoll::Gewicht);
        Warten(0.5);
        if (!host || !journalSichtbar)
            return;
        // A weight out of range fails here: the display and the last weight stay as they were.
        const auto antwort = TalvikProtokoll::antwortLesen(line.readAll());
        Currency &letztes = TalvikLetztesGewicht();
        if (!antwort) {
            letztes = Currency();
            emit geraete.anzeige(QString());
            return;
        }
        emit geraete.anzeige(u' ' + antwort->gewichtText);
        const Currency x = antwort->gewicht;
        const Currency grenze = Currency::fromInt(100);
        // With a last weight of 150, 351 beeps and 350 does not; from 0 even 5000 stays silent.
        if (x > grenze && letztes > grenze && x > letztes + Currency::fromInt(200))
            signalton()();
        letztes = x;
    } catch (const DeviceError &) {
    }
}

void registrieren()
{
    JournalDeviceHost::registerTimer(JournalDeviceHost::Timer::Timer1, [](JournalDeviceHost &geraete) {
        // A parent that is missing or no widget gives null and counts as not visible.
        const auto *journal = qobject_cast<const QWidget *>(geraete.parent());
        Timer1_Timer(geraete, journal && journal->isVisible());
    });
}

} // namespace TalvikAbfrage
