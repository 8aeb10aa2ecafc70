#pragma once

#include <QObject>

class QEvent;

// What every window of the program does with the keyboard, whatever its own key handling:
// - Enter on a focused push button presses it (Qt does so only for a dialog's auto-default
//   buttons, so an Enter chain ending on a button in an editor or with Enter as Tab went nowhere),
//   and once the keyboard is used in a window its focused control shows the focus frame (the
//   style draws it only after a Tab key, not after a move by the Enter chain or a program).
// - Alt and a letter is never typed. In a window of the main window's work area a menu title's
//   letter opens its menu, any other letter presses the window's control that carries it; a
//   letter nothing takes does nothing.
// - Ctrl+Tab and Ctrl+PageDown bring the next page of the window's tab control to the front,
//   Ctrl+Shift+Tab and Ctrl+PageUp the one before it.
// - Escape in an open drop-down list closes the list only.
class KeyboardConventions : public QObject
{
    Q_OBJECT
public:
    // Installs the conventions on the application once; later calls do nothing.
    static void install();
    // The page keys of an event on its way to `watched`: true when they changed the page. The
    // main window's work area asks first, since it takes Ctrl+Tab for its own window switch.
    static bool pageKey(QObject *watched, QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
