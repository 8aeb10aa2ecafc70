#include "focusdispatcher.h"

#include "formsupport.h"
#include "keyboardconventions.h"

#include "platform/globals.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

FocusDispatcher::FocusDispatcher(QWidget *window) : QObject(window), m_fenster(window)
{
    // Installed before this dispatcher, so that the leave checks of a focus move run before a
    // button that Enter presses does its work.
    KeyboardConventions::install();
    connect(qApp, &QApplication::focusChanged, this, &FocusDispatcher::focusWechsel);
    qApp->installEventFilter(this);
}

FocusDispatcher::~FocusDispatcher()
{
    qApp->removeEventFilter(this);
}

void FocusDispatcher::onGotFocus(QWidget *control, std::function<void()> handler)
{
    m_got[control] = std::move(handler);
    connect(control, &QObject::destroyed, this, [this, control] { m_got.remove(control); });
}

void FocusDispatcher::onLostFocus(QWidget *control, std::function<void()> handler)
{
    m_lost[control] = std::move(handler);
    connect(control, &QObject::destroyed, this, [this, control] { m_lost.remove(control); });
}

void FocusDispatcher::onMousePress(QWidget *control, std::function<void()> handler)
{
    m_press[control] = std::move(handler);
    connect(control, &QObject::destroyed, this, [this, control] { m_press.remove(control); });
}

QWidget *FocusDispatcher::registriert(QWidget *w) const
{
    for (; w && w != m_fenster; w = w->parentWidget())
        if (m_got.contains(w) || m_lost.contains(w))
            return w;
    return nullptr;
}

namespace {

// A move the user chose; the others are made by the program or the window system.
bool vomBenutzer(Qt::FocusReason grund)
{
    switch (grund) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

} // namespace

void FocusDispatcher::zurueckgeben()
{
    m_zurueckgeben = true;
    showPagesHolding(m_abgelehnt, m_fenster);
    m_abgelehnt->setFocus(Qt::OtherFocusReason);
    m_zurueckgeben = false;
    m_letzter = m_abgelehnt;
}

void FocusDispatcher::focusWechsel(QWidget *alt, QWidget *neu)
{
    if (m_zurueckgeben)
        return;
    const bool altHier = alt && m_fenster->isAncestorOf(alt);
    const bool neuHier = neu && m_fenster->isAncestorOf(neu);
    // The window got the activation back and the focus lands elsewhere than on the control a
    // check kept: the user did not leave that control.
    if (neuHier && m_abgelehnt && !vomBenutzer(m_grund) && registriert(neu) != m_abgelehnt &&
        (!altHier || m_grund == Qt::ActiveWindowFocusReason)) {
        zurueckgeben();
        return;
    }
    if (altHier && neuHier) {
        planen(alt, neu);
    } else if (neuHier && m_letzter && registriert(m_letzter) != registriert(neu)) {
        // The focus comes back from a message box or another window to another control than
        // the one that had it: that control is left now.
        planen(m_letzter, neu);
    }
    if (neuHier)
        m_letzter = neu;
    else if (altHier)
        m_letzter = alt;
}

void FocusDispatcher::planen(QWidget *alt, QWidget *neu)
{
    m_warteschlange.append(qMakePair(QPointer<QWidget>(alt), QPointer<QWidget>(neu)));
    if (!m_geplant && !m_laeuft) {
        m_geplant = true;
        QMetaObject::invokeMethod(this, &FocusDispatcher::abarbeiten, Qt::QueuedConnection);
    }
}

bool FocusDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Sent just before the focus change is announced: its reason tells who moved the focus. Only
    // this window's controls count; the queue below drains on input anywhere, as the leave check
    // must run before the next input wherever it goes.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
        m_fenster->isAncestorOf(static_cast<QWidget *>(watched)))
        m_grund = static_cast<QFocusEvent *>(event)->reason();
    if (event->type() == QEvent::MouseButtonRelease)
        m_gedrueckt = nullptr;
    // The press reaches the application's filters once per widget it passes on its way up; the
    // hook runs for the widget it was aimed at, before the queued leave check below.
    if (event->type() == QEvent::MouseButtonPress && !m_press.isEmpty() && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isVisible()) {
        for (QWidget *w = static_cast<QWidget *>(watched); w && w != m_fenster; w = w->parentWidget()) {
            if (const auto it = m_press.constFind(w); it != m_press.constEnd()) {
                if (m_gedrueckt != event) {
                    m_gedrueckt = event;
                    const auto h = *it;
                    h();
                }
                break;
            }
        }
    }
    // The event that moved the focus is done when the next input arrives: the leave check
    // runs before the release of a click or the next key reaches any control.
    if (!m_warteschlange.isEmpty() && !m_laeuft) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            abarbeiten();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FocusDispatcher::DoEvents()
{
    abarbeiten();
}

void FocusDispatcher::abarbeiten()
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
            const auto h = m_lost.value(verlassen);
            h();
            // The window's focus control, also while a message box has the activation.
            QWidget *f = verlassen->window()->focusWidget();
            if (f && (f == verlassen || verlassen->isAncestorOf(f)))
                m_abgelehnt = verlassen;
            else if (m_abgelehnt == verlassen)
                m_abgelehnt = nullptr;
        }
        if (betreten && neu && neu->hasFocus())
            g().EscapeAktiv = 0; // entering any field ends a pending Escape
        if (betreten && neu && neu->hasFocus() && m_got.contains(betreten)) {
            const auto h = m_got.value(betreten);
            h();
        }
    }
    m_laeuft = false;
}
