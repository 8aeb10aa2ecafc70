#pragma once

#include "windowfactory.h"

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// The settings group: the navigator `ein` (windownames.h, Settings) and the one page it shows
// beside itself. The pages belong to several areas; each registers its page under the node key
// here, and the navigator reaches it only through this table, so that a node whose area has not
// registered a page simply shows nothing.
namespace SettingsNavigatorHost {

// A node of the navigator that has a page: its key, the page's window name and the page's tab
// strip, whose first tab is selected after showing ("" for a page without one).
struct Page
{
    QString key;
    QString window;
    QString tabStrip;
};

// Every page the navigator knows, in the order in which `unloadPages` unloads them.
const QList<Page> &pages();

// Gives a page key its window (also registered with WindowFactory, so it opens by name). A key
// the table does not hold is ignored.
void registerPage(const QString &key, WindowFactory::Factory factory);
// Whether the key names a page and its area has registered it.
bool has(const QString &key);

// The navigator, if it is open.
QWidget *navigator();
// The navigator's frame in the main window's work area; null when it is closed.
QRect geometry();
// Locks or frees the navigator's tree (a page with unsaved changes locks it).
void setTreeEnabled(bool enabled);
// Closes the navigator, which unloads every page with it.
void close();
// Unloads every loaded page in the fixed order; unsaved changes are dropped.
void unloadPages();
// Shows the page of `key` without blocking and selects the first tab of its tab strip; null when
// the key has no registered page.
QWidget *showPage(const QString &key);

} // namespace SettingsNavigatorHost
