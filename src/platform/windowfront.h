#pragma once

#include <QPointer>

#include <functional>

class QWidget;

// The one owner of the window in front and of where the keys go. No window activates, raises or
// focuses another window itself: it asks here. The main window's work area keeps the activation
// history of its child windows (a window that closes or hides hands the front to the one active
// before it); a box or dialog hands the keys back, as it closes, to the window and the control
// that had them when it opened.
namespace WindowFront {

// Brings the window to the front and gives it the keys: a child window of a work area is shown
// (in its normal state when minimised) and made the area's active child; a top-level window or
// dialog (the main window too) is shown, raised and activated.
void activate(QWidget *window);

// Whether the window is the one in front: its child window frame is its work area's active child
// (a top-level window: it is the active window).
bool isFront(const QWidget *window);

// Runs `f` once the events now queued have run (the work area settling the focus of the child it
// made active), and only while `window` is still the one in front: an activation's steps that set
// the focus never take the front back from a window brought forward meanwhile.
void afterActivation(QWidget *window, std::function<void()> f);

// Where a window puts its keys while a box over it is handing back: the window manager activates
// the window again only after the box has gone, and its work area then gives the keys to the
// control that had them as the box opened. `control` takes the keys at its window's next
// activation (within a short while), unless a window was brought to the front meanwhile; where
// its window is active already, the focus it was given stands.
void keysOnReturn(QWidget *control);

// The window in front: the active child of the main window's work area, else the active
// top-level window; null when the program has none.
QWidget *front();

// While a box or dialog is open: the window that had the keys as it opened. Made before the box
// is shown; as it ends (the box closed) that window, and the child window of the work area that
// was active, are active again, also when the window manager hands the activation back later
// than the box closed; the window gives the focus to its control as on any activation. Nothing
// is given back to a window that closed or hid meanwhile, nor when a window was brought to the
// front while the box was open (its answer opened one).
class FocusReturn
{
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_focus;  // the control with the focus
    QPointer<QWidget> m_window; // its top-level window
    QPointer<QWidget> m_child;  // the work area's child window frame that held it, if any
    int m_generation = 0;       // windows brought to the front before it
};

} // namespace WindowFront
