#include "focusdispatcher.h"

#include "formsupport.h"
#include "keyboardconventions.h"

#include "platform/globals.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

FocusDispatcher::FocusDispatcher(QWidget *window) : QObject(window), m_window(window)
{
    // Installed before this dispatcher, so that the leave checks of a focus move run before a
    // button that Enter presses does its work.
    KeyboardConventions::install();
    connect(qApp, &QApplication::focusChanged, this, &FocusDispatcher::focusChange);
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

QWidget *FocusDispatcher::registeredFor(QWidget *w) const
{
    for (; w && w != m_window; w = w->parentWidget())
        if (m_got.contains(w) || m_lost.contains(w))
            return w;
    return nullptr;
}

namespace {

// A move the user chose; the others are made by the program or the window system.
bool isByUser(Qt::FocusReason grund)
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

void FocusDispatcher::giveBack()
{
    m_giveBack = true;
    showPagesHolding(m_rejected, m_window);
    m_rejected->setFocus(Qt::OtherFocusReason);
    m_giveBack = false;
    m_lastWidget = m_rejected;
}

void FocusDispatcher::focusChange(QWidget *alt, QWidget *neu)
{
    if (m_giveBack)
        return;
    const bool altHier = alt && m_window->isAncestorOf(alt);
    const bool neuHier = neu && m_window->isAncestorOf(neu);
    // The window got the activation back and the focus lands elsewhere than on the control a
    // check kept: the user did not leave that control.
    if (neuHier && m_rejected && !isByUser(m_reason) && registeredFor(neu) != m_rejected &&
        (!altHier || m_reason == Qt::ActiveWindowFocusReason)) {
        giveBack();
        return;
    }
    if (altHier && neuHier) {
        schedule(alt, neu);
    } else if (neuHier && m_lastWidget && registeredFor(m_lastWidget) != registeredFor(neu)) {
        // The focus comes back from a message box or another window to another control than
        // the one that had it: that control is left now.
        schedule(m_lastWidget, neu);
    }
    if (neuHier)
        m_lastWidget = neu;
    else if (altHier)
        m_lastWidget = alt;
}

void FocusDispatcher::schedule(QWidget *alt, QWidget *neu)
{
    m_focusQueue.append(qMakePair(QPointer<QWidget>(alt), QPointer<QWidget>(neu)));
    if (!m_planned && !m_running) {
        m_planned = true;
        QMetaObject::invokeMethod(this, &FocusDispatcher::process, Qt::QueuedConnection);
    }
}

bool FocusDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Sent just before the focus change is announced: its reason tells who moved the focus. Only
    // this window's controls count; the queue below drains on input anywhere, as the leave check
    // must run before the next input wherever it goes.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
        m_window->isAncestorOf(static_cast<QWidget *>(watched)))
        m_reason = static_cast<QFocusEvent *>(event)->reason();
    if (event->type() == QEvent::MouseButtonRelease)
        m_pressed = nullptr;
    // The press reaches the application's filters once per widget it passes on its way up; the
    // hook runs for the widget it was aimed at, before the queued leave check below.
    if (event->type() == QEvent::MouseButtonPress && !m_press.isEmpty() && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isVisible()) {
        for (QWidget *w = static_cast<QWidget *>(watched); w && w != m_window; w = w->parentWidget()) {
            if (const auto it = m_press.constFind(w); it != m_press.constEnd()) {
                if (m_pressed != event) {
                    m_pressed = event;
                    const auto h = *it;
                    h();
                }
                break;
            }
        }
    }
    // The event that moved the focus is done when the next input arrives: the leave check
    // runs before the release of a click or the next key reaches any control.
    if (!m_focusQueue.isEmpty() && !m_running) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            process();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FocusDispatcher::DoEvents()
{
    process();
}

void FocusDispatcher::process()
{
    m_planned = false;
    if (m_running)
        return; // the outer run takes what handlers queue meanwhile
    m_running = true;
    while (!m_focusQueue.isEmpty()) {
        const auto [alt, neu] = m_focusQueue.takeFirst();
        QWidget *leave = registeredFor(alt);
        QWidget *enter = registeredFor(neu);
        if (leave == enter && leave)
            continue; // inside one control (a combo's text and its button)
        if (leave && m_lost.contains(leave)) {
            const auto h = m_lost.value(leave);
            h();
            // The window's focus control, also while a message box has the activation.
            QWidget *f = leave->window()->focusWidget();
            if (f && (f == leave || leave->isAncestorOf(f)))
                m_rejected = leave;
            else if (m_rejected == leave)
                m_rejected = nullptr;
        }
        if (enter && neu && neu->hasFocus())
            g().EscapeAktiv = 0; // entering any field ends a pending Escape
        if (enter && neu && neu->hasFocus() && m_got.contains(enter)) {
            const auto h = m_got.value(enter);
            h();
        }
    }
    m_running = false;
}
