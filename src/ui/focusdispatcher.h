#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <functional>

class QWidget;

// The focus events of one window's controls; the window (a record window or a modal dialog) owns
// it.
//
// A control's LostFocus handler runs when the focus moves from it to another control of the same
// window, then the new control's GotFocus handler, if it still has the focus. Both run after the
// event that moved the focus, before the next input event (or from the event loop), so the press
// of a click first reaches the new control, as with the older controls, and the leave check knows
// where the focus went. A check that sends the focus back makes the control that just got it lose
// it again, without GotFocus. Moves to and from message boxes, pop-up lists and other windows are
// not control changes; when the focus comes back to another control than it left, the one it left
// is left then. Only a move the user makes counts so: a control that a check sent the focus back
// to keeps it when the window gets the activation back and the window system, or the child-window
// frame, puts the focus on another control (its page comes to the front again).
class FocusDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit FocusDispatcher(QWidget *window);
    ~FocusDispatcher() override;

    void onGotFocus(QWidget *control, std::function<void()> handler);
    void onLostFocus(QWidget *control, std::function<void()> handler);
    // A mouse press on the control (or inside it), seen before the leave check of the control the
    // press takes the focus from: the handler can tell that check where the user is going.
    void onMousePress(QWidget *control, std::function<void()> handler);
    // Runs the focus events that are still queued (where the older code let pending events run).
    void DoEvents();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule(QWidget *alt, QWidget *neu);
    void focusChange(QWidget *alt, QWidget *neu);
    void process();
    QWidget *registeredFor(QWidget *w) const;
    void giveBack();

    QWidget *m_window;
    QHash<QWidget *, std::function<void()>> m_got;
    QHash<QWidget *, std::function<void()>> m_lost;
    QHash<QWidget *, std::function<void()>> m_press;
    QList<QPair<QPointer<QWidget>, QPointer<QWidget>>> m_focusQueue;
    QPointer<QWidget> m_lastWidget;
    // The press event whose hook ran: it passes the filter again for each parent it propagates to.
    const QEvent *m_pressed = nullptr;
    // The control a leave check sent the focus back to, until its check lets it go.
    QPointer<QWidget> m_rejected;
    Qt::FocusReason m_reason = Qt::OtherFocusReason;
    bool m_giveBack = false;
    bool m_planned = false;
    bool m_running = false;
};
