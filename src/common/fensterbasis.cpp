/*
 * Turns Qt's application-wide focus changes into lost-focus and got-focus handlers for the
 * registered controls of one window. A change is only queued at first; the queue is worked off
 * from the event loop, or at once through DoEvents, pair by pair in order. The window's object
 * name is also the key under which its texts and error messages are looked up.
 */
#include "fensterbasis.h"

#include "texte.h"

#include "platform/dberror.h"
#include "platform/dialogs.h"

#include "datacontrol.h"

#include <QApplication>

FensterBasis::FensterBasis(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    connect(qApp, &QApplication::focusChanged, this, &FensterBasis::focusWechsel);
}

FensterBasis::~FensterBasis() = default;

QString FensterBasis::text(const QString &element, const QString &teil, const QString &eigenschaft, int protokoll) const
{
    return textlesen(objectName(), element, teil, eigenschaft, 0, {}, protokoll);
}

void FensterBasis::fehlerMelden(const QString &aktion, const DbError &e)
{
    dialogs().message(textlesen(objectName(), QStringLiteral("Allgemein"), aktion, QStringLiteral("fehler"),
                                Fehlernummer::von(e), e.text),
                      MeldungTitel(2), Dialogs::Icon::Critical);
}

bool FensterBasis::frage(const QString &element, const QString &eigenschaft, int titel)
{
    return dialogs().message(text(element, {}, eigenschaft), MeldungTitel(titel), Dialogs::Icon::Question,
                             Dialogs::Buttons::YesNo, Dialogs::Answer::No) == Dialogs::Answer::Yes;
}

void FensterBasis::feldFehler(QWidget *ctl)
{
    FeldFehlerMelden(this, ctl);
}

void FensterBasis::onGotFocus(QWidget *control, std::function<void()> handler)
{
    // A second registration for the same control replaces the first. The entry goes with the
    // control, so a later widget at the same address does not inherit its handler.
    m_got[control] = std::move(handler);
    connect(control, &QObject::destroyed, this, [this, control] { m_got.remove(control); });
}

void FensterBasis::onLostFocus(QWidget *control, std::function<void()> handler)
{
    m_lost[control] = std::move(handler);
    connect(control, &QObject::destroyed, this, [this, control] { m_lost.remove(control); });
}

// Climbs from the widget to its nearest registered ancestor, so focus in an inner part counts for
// the whole control. The window itself is not tested, and null gives null.
QWidget *FensterBasis::registriert(QWidget *w) const
{
    for (; w && w != this; w = w->parentWidget())
        if (m_got.contains(w) || m_lost.contains(w))
            return w;
    return nullptr;
}

void FensterBasis::focusWechsel(QWidget *alt, QWidget *neu)
{
    // Only moves between two controls of this window are control changes.
    if (!alt || !neu || !isAncestorOf(alt) || !isAncestorOf(neu))
        return;
    // Guarded pointers, because a widget may be deleted before its pair is worked off; it then
    // reads as null and matches no control.
    m_warteschlange.append(qMakePair(QPointer<QWidget>(alt), QPointer<QWidget>(neu)));
    if (!m_geplant && !m_laeuft) {
        m_geplant = true;
        QMetaObject::invokeMethod(this, &FensterBasis::abarbeiten, Qt::QueuedConnection);
    }
}

void FensterBasis::DoEvents()
{
    abarbeiten();
}

void FensterBasis::abarbeiten()
{
    m_geplant = false;
    if (m_laeuft)
        return; // the outer run takes what handlers queue meanwhile
    m_laeuft = true;
    while (!m_warteschlange.isEmpty()) {
        const auto [alt, neu] = m_warteschlange.takeFirst();
        QWidget *verlassen = registriert(alt);
        QWidget *betreten = registriert(neu);
        if (verlassen == betreten && verlassen)
            continue; // inside one control (a combo's text and its button)
        if (verlassen && m_lost.contains(verlassen)) {
            // Called through a copy, since the handler may destroy its control or register anew
            // and so change the map entry.
            const auto h = m_lost.value(verlassen);
            h();
        }
        // The lost-focus handler may have moved the focus on. If leaving A for B puts the focus
        // back on A, B's got-focus handler is skipped here.
        if (betreten && neu && neu->hasFocus() && m_got.contains(betreten)) {
            const auto h = m_got.value(betreten);
            h();
        }
    }
    m_laeuft = false;
}
