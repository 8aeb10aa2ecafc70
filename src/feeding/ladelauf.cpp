/*
 * Carries a loading run through its states, with FunkdisplayPosition as the switch: 0 means idle,
 * any other value is the index of the component being loaded. The Start key asks for the feeding
 * pause and starts the pause watch; once the release reads 1, the watch loads the recipe, starts
 * the scale timer and makes component 1 current. The >> key closes the current component and opens
 * the next, and another Start key books the quantities through FeedingStore in one transaction.
 * Waits let timers and the journal's closing in between, so a QPointer is tested after each of
 * them.
 */
#include "ladelauf.h"

#include "feedingstore.h"
#include "feedingpause.h"

#include "common/datacontrol.h"
#include "common/journaldevicehost.h"
#include "common/plantdb.h"
#include "common/services.h"
#include "common/steps.h"
#include "common/storesave.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numberederror.h"

#include <QPointer>
#include <QSqlQuery>
#include <QTimer>

namespace {

using JT = JournalDeviceHost::Timer;
namespace FP = FunkdisplayProtokoll;

NumberedError keinDatensatz(const QString &was)
{
    return {Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz: %1").arg(was)};
}

using FeedingStore::Artikelzeile;

Artikelzeile artikel(const QSqlDatabase &db, qint64 lnummer)
{
    const auto a = FeedingStore::artikelzeile(db, FeedingStore::ArtikelNach::Lnummer, lnummer);
    // An article deleted while the run was under way.
    if (!a)
        throw keinDatensatz(QStringLiteral("Artikel %1").arg(lnummer));
    return *a;
}

} // namespace

Ladelauf::Ladelauf(JournalDeviceHost &host)
    : QObject(&host), m_host(host), m_display(host.comfunkdisplay()), m_waage(host.commischerwaage())
{
}

Ladelauf::~Ladelauf() = default;

// The host is the QObject parent of the run, so the search among its direct children finds an
// existing one, and a new one is destroyed together with the host.
Ladelauf &Ladelauf::von(JournalDeviceHost &host)
{
    if (auto *l = host.findChild<Ladelauf *>(QString(), Qt::FindDirectChildrenOnly))
        return *l;
    return *new Ladelauf(host);
}

// Each callback looks its run up through `von` when it fires, so registering needs neither a host
// nor a Ladelauf object.
void Ladelauf::registrieren()
{
    // A failed tick is reported once and leaves the run idle, so that nothing is booked twice.
    const auto abbrechen = [](JournalDeviceHost &h, const StepError &e) { von(h).abbrechen(e); };
    JournalDeviceHost::registerTimer(
        JT::Funkdisplay, [](JournalDeviceHost &h) { von(h).timerfunkdisplay_Timer(); }, abbrechen);
    JournalDeviceHost::registerTimer(
        JT::MixerScale, [](JournalDeviceHost &h) { von(h).timermischerwaage_Timer(); }, abbrechen);
    JournalDeviceHost::registerTimer(
        JT::Pausierungskontrolle, [](JournalDeviceHost &h) { von(h).timerpausierungskontrolle_Timer(); }, abbrechen);
    JournalDeviceHost::registerStep(JournalDeviceHost::DeviceStep::PauseOff,
                                    [](JournalDeviceHost &h) { von(h).setzenpausierung(FeedingPause::PauseAus); });
    JournalDeviceHost::registerStep(JournalDeviceHost::DeviceStep::FunkdisplayInit, [](JournalDeviceHost &h) {
        // The journal opens without its display when the display cannot be drawn.
        try {
            von(h).funkdisplayinit();
        } catch (...) {
        }
    });
}

FeedingPause &Ladelauf::pause()
{
    // Made at first use and then kept, so that setting the pause and asking for the release go
    // through the same object.
    if (!m_pause)
        m_pause = FeedingPause::factory()();
    return *m_pause;
}

void Ladelauf::setzenpausierung(int wert)
{
    pause().setzenpausierung(wert);
}

void Ladelauf::abfragepausierung()
{
    m_host.FunkdisplayFreigabe = pause().abfragepausierung();
}

void Ladelauf::senden(const QByteArray &command)
{
    m_display.send(command);
}

// Redraws the whole screen in one of two forms. While FunkdisplayFreigabe is 0 it shows the
// waiting text and sends no Start or >> key; otherwise it shows the kg label and both keys. The
// key timer is started at the end in both forms. A caller must expect that this object no longer
// exists when the call returns.
void Ladelauf::funkdisplayinit()
{
    const QPointer<Ladelauf> self(this);
    senden(FP::loeschen());
    // The waits let the other timers run; the journal may close meanwhile.
    Warten(0.1);
    if (!self)
        return;
    senden(FP::fontCommand(3, 2, 2));
    if (m_host.FunkdisplayFreigabe != 0) {
        senden(FP::textLinks(95, 60, QStringLiteral("kg")));
    } else {
        senden(FP::textLinks(15, 5, QStringLiteral("Freigabe...")));
        senden(FP::textLinks(40, 35, QStringLiteral("bitte")));
        senden(FP::textLinks(35, 50, QStringLiteral("warten")));
    }
    Warten(0.1);
    if (!self)
        return;
    senden(FP::touchTR());
    Warten(0.1);
    if (!self)
        return;
    senden(FP::touchTI());
    senden(FP::touchTS());
    if (m_host.FunkdisplayFreigabe != 0) {
        senden(FP::fontCommand(3, 1, 2));
        senden(FP::touchTaste(7, 16, FP::TasteStart, 2, QStringLiteral("Start")));
        senden(FP::fontCommand(3, 2, 3));
        senden(FP::touchTaste(23, 32, FP::KeyNext, 2, QStringLiteral(">>")));
    }
    m_host.timer(JT::Funkdisplay)->start();
}

// Quantities are added up during a run, so the values of the last run have to be cleared first.
// Settings slots count from 0 here and entries from 1: with articles in the first and third
// setting only, FunkdisplayAnzahl becomes 2 and entries 1 and 2 hold them. The scale timer is
// started last, so a failed read of the recipe does not start it.
void Ladelauf::funkdisplaystart()
{
    FunkdisplayAnzahl = 0;
    for (int i = 1; i <= Komponenten; ++i) {
        FunkdisplayArtikel[i] = 0;
        FunkdisplayKurzbezeichnung[i].clear();
        FunkdisplayMenge[i] = 0;
        FunkdisplayStartgewicht[i] = 0;
    }
    const QSqlDatabase db = PlantDb::databaseOrError();
    QStringList felder;
    for (int i = 1; i <= Komponenten; ++i)
        felder << QStringLiteral("\"Befüllungsartikel%1\"").arg(i);
    QSqlQuery e = StoreSave::query(db, QStringLiteral("select %1 from Einstellungen limit 1").arg(felder.join(u',')));
    if (!e.next())
        throw keinDatensatz(QStringLiteral("Einstellungen"));
    for (int slot = 0; slot < Komponenten; ++slot) {
        // A slot that names no article, or an article without a usable short name or marked
        // "0", is passed over; the components that follow close up.
        if (e.value(slot).isNull())
            continue;
        QSqlQuery a = StoreSave::query(
            db, QStringLiteral("select Lnummer, kurzbezeichnung, \"kürzel\" from Artikel where Lnummer = ?"),
            {e.value(slot)});
        if (!a.next() || a.value(1).isNull() || a.value(1).toString().trimmed().isEmpty() ||
            a.value(2).toString() == QLatin1String("0"))
            continue;
        ++FunkdisplayAnzahl;
        FunkdisplayArtikel[FunkdisplayAnzahl] = a.value(0).toLongLong();
        FunkdisplayKurzbezeichnung[FunkdisplayAnzahl] = a.value(1).toString().trimmed();
    }
    m_host.timer(JT::MixerScale)->start();
}

void Ladelauf::funkdisplaygewichtanzeige()
{
    senden(FP::fontCommand(3, 3, 6));
    // Shows the quantity of earlier turns plus the share of the current one. With 200 from an
    // earlier turn, a start weight of 1000 and 1250 on the scale, that is 450, padded on the left
    // to five characters. When idle, five blanks are sent.
    QString text(5, u' ');
    if (const int p = FunkdisplayPosition; p != 0)
        text = (text + QString::number(FunkdisplayMenge[p] + anteil(p))).right(5);
    senden(FP::textRight(90, 33, text));
}

void Ladelauf::funkdisplaymaterialanzeige()
{
    senden(FP::fontCommand(3, 2, 3));
    // Filled up and cut to ten characters, so that a short name is sent with blanks for the rest
    // of a longer one before it.
    QString text(10, u' ');
    if (const int p = FunkdisplayPosition; p != 0)
        text = (FunkdisplayKurzbezeichnung[p].trimmed() + text).left(10);
    senden(FP::textLinks(0, 0, text));
}

qint64 Ladelauf::anteil(int k)
{
    return FunkdisplayGewicht() - FunkdisplayStartgewicht[k];
}

// Has to run while FunkdisplayPosition still names the component, because its last share is added
// here first. Two cases end without a booking: a recipe without components and a total of 0. An
// exception leaves before the commit and reaches `abbrechen` through the key timer's registration.
void Ladelauf::funkdisplaystop()
{
    const int k = FunkdisplayPosition;
    if (k >= 1 && k <= Komponenten)
        FunkdisplayMenge[k] += anteil(k);
    m_host.timer(JT::MixerScale)->stop();
    if (FunkdisplayAnzahl == 0)
        return;

    const QSqlDatabase db = PlantDb::databaseOrError();
    // The number, the head and the rows together: a failure leaves nothing half-booked.
    TransactionGuard t(db);
    if (t.beginError())
        throw t.beginError();
    QSqlQuery m =
        StoreSave::query(db, QStringLiteral("select Lnummer from Lagerstellen where art = 1 order by nummer limit 1"));
    if (!m.next())
        throw keinDatensatz(QStringLiteral("Mischer"));
    const qint64 mischer = m.value(0).toLongLong();
    // The highest number of kind 25 is read inside the transaction and raised by one below: 41
    // gives 42, and a plant without feedings starts at 1.
    QSqlQuery n = StoreSave::query(
        db, QStringLiteral("select nummer from \"Vorgänge\" where art = 25 order by nummer desc limit 1"));
    const double letzte = n.next() ? n.value(0).toDouble() : 0;

    qint64 gesamt = 0;
    for (int i = 1; i <= FunkdisplayAnzahl; ++i)
        gesamt += FunkdisplayMenge[i];
    if (gesamt == 0)
        return;

    FeedingStore::Feeding f = FeedingStore::ausLadelauf();
    const QDateTime jetzt = Clock::now();
    f.nummer = letzte + 1;
    f.datum1 = jetzt.toString(QStringLiteral("yyyyMMdd"));
    f.zeilenDatum = f.datum1;
    f.zeilenZeit = jetzt.toString(QStringLiteral("HHmmss"));
    f.mischer = mischer;
    f.mengensumme = Currency::fromInt(gesamt);
    // Every component that was loaded is booked, also one whose weight rounds to 0 in its unit.
    f.ohneMengeUebergehen = false;

    // Two passes are needed, because the document's decimals are the largest `kommamenge` of the
    // loaded articles and must be known before the first quantity is rounded. With articles of 0
    // and 2 decimals, both quantities are rounded to 2. Components with nothing loaded drop out
    // here, so the positions given below have no gaps.
    QList<std::pair<int, Artikelzeile>> zeilen;
    for (int i = 1; i <= FunkdisplayAnzahl; ++i) {
        if (FunkdisplayMenge[i] == 0)
            continue;
        const Artikelzeile a = artikel(db, FunkdisplayArtikel[i]);
        f.kommastellenmenge = std::max(f.kommastellenmenge, a.kommamenge);
        zeilen.append({i, a});
    }
    const Currency hundert = Currency::fromInt(100);
    Currency trocken;
    int position = 0;
    for (const auto &[i, a] : zeilen) {
        QSqlQuery e =
            StoreSave::query(db, QStringLiteral("select faktor from Einheiten where Lnummer = ?"), {a.einheit});
        if (!e.next())
            throw keinDatensatz(QStringLiteral("Einheit %1").arg(a.einheit));
        // Weight divided by the unit's factor is the booked quantity: 500 with a factor of 100
        // gives 5. With a `tm` of 35 this adds 5 * 100 * 35 / 100 = 175 to the second sum. The sum
        // starts from the rounded quantity, so it agrees with the booked rows.
        const Currency faktor = Currency::fromSql(e.value(0));
        FeedingStore::Component c = FeedingStore::komponente(a, ++position);
        // Throws for a factor of 0; nothing is booked then.
        c.mengeist =
            FeedingStore::mengeGerundet(Currency::fromInt(FunkdisplayMenge[i]) / faktor, f.kommastellenmenge);
        // The head's second sum is the dry matter, as the feeding window computes it.
        if (!a.tm.isNull())
            trocken += Currency::mulDiv(c.mengeist * faktor, c.tm, hundert);
        f.components.append(c);
    }
    f.mengensumme2 = trocken;
    FeedingStore::saveImported(db, f);
    if (const DbError e = t.commit())
        throw e;
}

void Ladelauf::timerfunkdisplay_Timer()
{
    // Every key that came since the last tick, in order: a quick second touch is not left for later.
    const QPointer<Ladelauf> self(this);
    // A key can lead to waits in which the journal closes and takes this object with it, so the
    // pointer is tested before each read of m_display.
    while (self) {
        const std::optional<quint8> t = m_display.taste();
        if (!t)
            return;
        taste(*t);
    }
}

// FunkdisplayPosition decides what the Start key means. When it ends a run the order matters:
// `funkdisplaystop` needs the position, the two display calls need it to be 0 to send blanks, and
// the pause is lifted only after the booking has gone through. The >> key does nothing while no
// run is under way.
void Ladelauf::taste(quint8 code)
{
    if (code == FP::TasteStart && FunkdisplayPosition != 0) {
        funkdisplaystop();
        senden(FP::fontCommand(3, 1, 2));
        senden(FP::textLinks(124, 12, QStringLiteral("Start")));
        FunkdisplayPosition = 0;
        funkdisplaygewichtanzeige();
        funkdisplaymaterialanzeige();
        setzenpausierung(FeedingPause::PauseAus);
    } else if (code == FP::TasteStart) {
        setzenpausierung(FeedingPause::PauseAn);
        m_host.timer(JT::Pausierungskontrolle)->start();
        funkdisplayinit();
    } else if (code == FP::KeyNext && FunkdisplayPosition > 0) {
        int k = FunkdisplayPosition;
        // The share must be added before the position moves on. With three components, >> on the
        // third goes back to the first; its start weight is taken anew and its earlier quantity
        // stays, so 250 in one turn and 100 in a later one give 350.
        FunkdisplayMenge[k] += anteil(k);
        k = k + 1 > FunkdisplayAnzahl ? 1 : k + 1;
        FunkdisplayPosition = k;
        FunkdisplayStartgewicht[k] = FunkdisplayGewicht();
        funkdisplaygewichtanzeige();
        funkdisplaymaterialanzeige();
    }
}

void Ladelauf::timermischerwaage_Timer()
{
    // The scale is polled even when idle, so the weight is kept current during the wait before
    // component 1 starts. Only the drawing depends on a run.
    if (m_waage.poll() && FunkdisplayPosition > 0)
        funkdisplaygewichtanzeige();
}

void Ladelauf::timerpausierungskontrolle_Timer()
{
    const QPointer<Ladelauf> self(this);
    abfragepausierung();
    funkdisplayinit();
    if (!self || m_host.FunkdisplayFreigabe != 1)
        return;
    // Stopped before the wait below, because another tick in those three seconds would load the
    // recipe and start the run a second time. `funkdisplaystart` starts the scale timer, so
    // weights come in during the wait.
    m_host.timer(JT::Pausierungskontrolle)->stop();
    funkdisplaystart();
    // The mixer scale settles meanwhile: the run starts from the weight read after it.
    Warten(3);
    if (!self)
        return;
    senden(FP::fontCommand(3, 1, 2));
    senden(FP::textLinks(122, 12, QStringLiteral(" Stop ")));
    FunkdisplayPosition = 1;
    FunkdisplayStartgewicht[1] = FunkdisplayGewicht();
    funkdisplaygewichtanzeige();
    funkdisplaymaterialanzeige();
}

void Ladelauf::abbrechen(const StepError &fehler)
{
    // Idle first, so that no later key books the run again and no timer goes on with it.
    m_host.timer(JT::MixerScale)->stop();
    m_host.timer(JT::Pausierungskontrolle)->stop();
    FunkdisplayPosition = 0;
    // While the message is open the timers run on; a second failure then adds no second box.
    if (m_reporting)
        return;
    // Set before the redraw and the message, since both let timers run and a further failure can
    // arrive here meanwhile.
    m_reporting = true;
    const QPointer<Ladelauf> self(this);
    setzenpausierung(FeedingPause::PauseAus);
    try {
        // With the release at 1, the redraw shows the start screen and its keys instead of the
        // waiting text.
        m_host.FunkdisplayFreigabe = 1;
        funkdisplayinit();
    } catch (...) {
        // A display that cannot be drawn still gets its message on the screen.
    }
    dialogs().message(textlesen(QStringLiteral("vorgänge"), QStringLiteral("Allgemein"), QStringLiteral("ladelauf"),
                                QStringLiteral("fehler"), fehler.number, fehler.text),
                      MessageTitle(2), Dialogs::Icon::Critical);
    if (self)
        m_reporting = false;
}
