#pragma once

#include <QString>

#include <functional>

class QWidget;

// Windows opened by name. Each area registers the factories of its windows once at start, so
// that a window of one area can open a window of another (the main window's tools, the
// master-data tree, the journal's editors) without including it.
namespace WindowFactory {

// Makes the window as a child of `parent`, the main window (or null); a dialog or a window that
// sets Qt::Window stands on its own. The window's `objectName` is its name.
using Factory = std::function<QWidget *(QWidget *parent)>;

// A second registration of the same name replaces the first.
void registerWindow(const QString &name, Factory factory);
void unregisterWindow(const QString &name);
// Names are compared exactly.
bool has(const QString &name);
// A new window of that name, not yet shown; null when no factory is registered.
QWidget *create(const QString &name, QWidget *parent);

// The loaded window of that name, else a new one from its factory: a dialog or a top-level
// window is shown on its own, any other window as a child window of the main window. The window
// is brought to the front either way. Null when no factory is registered.
QWidget *open(const QString &name);
// The loaded window of that name, or null.
QWidget *find(const QString &name);
// Closes (unloads) the loaded window of that name; nothing when it is not loaded.
void close(const QString &name);

} // namespace WindowFactory
