#pragma once

#include <QList>

class QWidget;

// The Tab order of a window whose fields lie on the pages of tab widgets: Tab walks the window's
// order on into the fields of a page not shown, which it then shows, where Qt's own order would
// stop at the tab bar.
namespace TabKette {

// The controls that take the focus, in this order: a list's filter cells follow the list, a tab
// widget stands as its tab bar.
QList<QWidget *> stopps(const QList<QWidget *> &reihe);
// Sets Qt's Tab order to the stops, for the controls that reach it without the window.
void setzen(const QList<QWidget *> &stopps);
// Whether Tab can move to the control: enabled, taking Tab, and shown in the window or on a page
// not shown.
bool erreichbar(QWidget *w, QWidget *fenster);
// Moves the focus from the control that has it to the next (or previous) reachable stop and
// shows the pages it lies on; false when the focus is on no stop (Qt's own order then applies).
bool weiter(QWidget *fenster, const QList<QWidget *> &stopps, bool vor);

} // namespace TabKette
