#pragma once

#include <QList>

class QTabWidget;
class QWidget;

// The Tab key through a window whose fields lie on the pages of a tab control. Qt's own order skips
// the fields of the pages not shown; these windows walk their whole order instead, into the fields
// of a page not shown, which then comes to the front.
namespace TabOrder {

// The controls that take the focus, in the window's order: the tab control stands for its tab bar.
// Only controls without focus children of their own: Qt's setTabOrder moves a compound control (the
// tab control with its pages) as a block, which would cut the fields into a ring of their own.
QList<QWidget *> stops(const QList<QWidget *> &order, QTabWidget *tab);
// Gives Qt the same order (for the controls Qt moves the focus between itself).
void apply(const QList<QWidget *> &stops);
// A control Tab can move to: enabled, taking Tab, and shown, or on a page not shown.
bool reachable(const QWidget *window, const QTabWidget *tab, QWidget *w);
// Moves the focus from the focus widget to the next (or previous) reachable stop, showing its page.
// False when the focus widget is not in the order or is being disabled or hidden, or no other stop
// is reachable: the window then lets Qt move it.
bool move(const QWidget *window, QTabWidget *tab, const QList<QWidget *> &stops, bool next);

} // namespace TabOrder
