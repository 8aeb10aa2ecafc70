#include "windowfront.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <functional>
#include <utility>

namespace WindowFront {

namespace {

// Counts the windows brought to the front: a hand-back that waits for the window manager gives
// up once another window was brought to the front meanwhile.
int &generation()
{
    static int n = 0;
    return n;
}

// The child window frame of the work area that holds `w` (w itself when it is one).
QMdiSubWindow *childFrameOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p))
            return sub;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

QMdiArea *workAreaOf(QWidget *topLevel)
{
    if (!topLevel)
        return nullptr;
    for (QMdiArea *area : topLevel->findChildren<QMdiArea *>())
        if (area->window() == topLevel)
            return area;
    return nullptr;
}

// Whether the keys are where the hand-back would put them.
bool keysAt(QWidget *focus, QWidget *window, QMdiSubWindow *child)
{
    if (QApplication::activeWindow() != window)
        return false;
    if (child && child->mdiArea() && child->mdiArea()->activeSubWindow() != child)
        return false;
    // The keys are in the window that had them (in the child window, where it had one).
    QWidget *jetzt = QApplication::focusWidget();
    return !focus || !jetzt || !child || child->isAncestorOf(jetzt);
}

void giveBack(QWidget *focus, QWidget *window, QMdiSubWindow *child)
{
    if (!window || !window->isVisible())
        return;
    // Another box is open over it: that one hands back as it closes.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
        return;
    // A window that closed or hid meanwhile: the work area's history decides who comes next.
    if (child && (!child->isVisible() || !child->widget() || child->widget()->isHidden()))
        child = nullptr;
    if (child) {
        if (QMdiArea *area = child->mdiArea(); area && area->activeSubWindow() != child)
            area->setActiveSubWindow(child);
    }
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    // The control itself is the window's to restore, as it does on its activation: a leave check
    // that ran meanwhile may have sent the focus to another of its controls, and forcing it back
    // would leave that control again.
    Q_UNUSED(focus);
}

// The window manager activates the window a box was over only after the box has gone, and the
// work area then gives the keys to a child of its own choice: this watches the window's next
// activation (for a short while) and runs `step` once the work area is done, unless a window was
// brought to the front meanwhile.
class AtNextActivation : public QObject
{
public:
    AtNextActivation(QWidget *window, std::function<void()> step)
        : QObject(window), m_window(window), m_step(std::move(step)), m_generation(generation())
    {
        m_clock.start();
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::WindowActivate)
            return false;
        if (m_clock.elapsed() < 2000 && generation() == m_generation)
            QMetaObject::invokeMethod(
                m_window,
                [step = m_step, n = m_generation] {
                    if (generation() == n)
                        step();
                },
                Qt::QueuedConnection);
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_step;
    int m_generation;
    QElapsedTimer m_clock;
};

} // namespace

void keysOnReturn(QWidget *control)
{
    if (!control)
        return;
    QWidget *window = control->window();
    if (!window || QApplication::activeWindow() == window)
        return;
    new AtNextActivation(window, [control = QPointer<QWidget>(control)] {
        if (control && control->isVisible() && control->isEnabled())
            control->setFocus(Qt::OtherFocusReason);
    });
}

void activate(QWidget *w)
{
    if (!w)
        return;
    ++generation();
    if (QMdiSubWindow *sub = childFrameOf(w)) {
        // A closed window that lives on was hidden with its frame.
        if (sub->widget() && sub->widget()->isHidden())
            sub->widget()->show();
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
        if (QMdiArea *area = sub->mdiArea(); area && area->activeSubWindow() != sub)
            area->setActiveSubWindow(sub);
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

bool isFront(const QWidget *w)
{
    if (!w)
        return false;
    if (QMdiSubWindow *sub = childFrameOf(const_cast<QWidget *>(w)))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return w->isActiveWindow();
}

void afterActivation(QWidget *w, std::function<void()> f)
{
    QMetaObject::invokeMethod(
        w,
        [w, f = std::move(f)] {
            if (isFront(w))
                f();
        },
        Qt::QueuedConnection);
}

QWidget *front()
{
    QWidget *active = QApplication::activeWindow();
    if (QMdiArea *area = workAreaOf(active))
        if (QMdiSubWindow *sub = area->activeSubWindow())
            return sub->widget() ? sub->widget() : sub;
    return active;
}

FocusReturn::FocusReturn() : m_focus(QApplication::focusWidget()), m_generation(generation())
{
    m_window = m_focus ? m_focus->window() : QApplication::activeWindow();
    QMdiSubWindow *child = childFrameOf(m_focus);
    if (!child)
        if (QMdiArea *area = workAreaOf(m_window))
            child = area->activeSubWindow();
    m_child = child;
}

FocusReturn::~FocusReturn()
{
    if (!m_window)
        return;
    // The box's own handler brought another window to the front: that one keeps the keys, in the
    // main window the box was over.
    if (generation() != m_generation) {
        if (m_window->isVisible() && !QApplication::activeWindow() && !QApplication::activeModalWidget())
            m_window->activateWindow();
        return;
    }
    auto *child = qobject_cast<QMdiSubWindow *>(m_child.data());
    giveBack(m_focus, m_window, child);
    if (m_window && m_window->isVisible() && QApplication::activeWindow() != m_window)
        new AtNextActivation(m_window, [focus = m_focus, window = m_window, child = QPointer<QMdiSubWindow>(child)] {
            if (window && !keysAt(focus, window, child))
                giveBack(focus, window, child);
        });
}

} // namespace WindowFront
