#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Windows opened by name (the names are in windownames.h). Each area registers the factories of
// its windows once at start, so that a window of one area can open a window of another (the main
// window's tools, the master-data tree, the journal's editors) without including it.
namespace WindowFactory {

// Makes the window as a child of `parent`, the main window (or null); a dialog or a window that
// sets Qt::Window stands on its own. The window's `objectName` is its name.
using Factory = std::function<QWidget *(QWidget *parent)>;

enum class Lifetime {
    // Closing the window unloads it, with its child-window frame however it closes (its own
    // command, a key, the frame); the next open makes a new one.
    UntilClosed,
    // The first open makes the window; closing it only hides it, with all it shows, and the next
    // open shows the same window again. It ends with the main window.
    Program,
};

// A second registration of the same name replaces the first.
void registerWindow(const QString &name, Factory factory, Lifetime lifetime = Lifetime::UntilClosed);
void unregisterWindow(const QString &name);
// Names are compared exactly.
bool has(const QString &name);
// Every registered name, sorted.
QStringList names();
// A new window of that name, not yet shown; null when no factory is registered.
QWidget *create(const QString &name, QWidget *parent);

// The loaded window of that name (a hidden one too), else a new one from its factory: a dialog or
// a top-level window is shown on its own, any other window as a child window of the main window.
// The window is shown and brought to the front either way. Null when no factory is registered.
// `vorher` runs on the window before it is shown (a caption that its activation already shows).
QWidget *open(const QString &name, const std::function<void(QWidget *)> &vorher = {});
// The loaded window of that name, hidden or not, or null.
QWidget *find(const QString &name);
// Closes the loaded window of that name (which unloads it, or hides it when it lives until the
// program ends); nothing when it is not loaded.
void close(const QString &name);
// Unloads the loaded window of that name, also one that lives until the program ends; nothing
// when it is not loaded or keeps itself open (a change it could not store).
void unload(const QString &name);

} // namespace WindowFactory
