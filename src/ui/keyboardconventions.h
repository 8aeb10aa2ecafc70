#pragma once

#include <QObject>

// What every window of the program does with the keyboard, whatever its own key handling:
// Enter on a focused push button presses it (Qt does so only for a dialog's auto-default
// buttons, so an Enter chain ending on a button in an editor or with Enter as Tab went nowhere),
// once the keyboard is used in a window its focused control shows the focus frame (the style
// draws it only after a Tab key, not after a move by the Enter chain or a program), and Escape
// in an open drop-down list closes the list only.
class KeyboardConventions : public QObject
{
    Q_OBJECT
public:
    // Installs the conventions on the application once; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
