#pragma once

#include "windowfactory.h"

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// The evaluation group: the tree window (windownames.h, EvaluationTree) and the evaluation windows
// it opens beside itself. Every evaluation window, wherever it lives, registers here; the registry
// (not the tree's nodes) decides what the tree can open and what its closing closes, so a window
// the main window opened directly goes with the group as well.
namespace EvaluationTree {

// Registers an evaluation window under its window name (also with WindowFactory, so it opens by
// name). A tree node whose window is not registered stays disabled.
void registerWindow(const QString &key, WindowFactory::Factory factory);
bool has(const QString &key);
QStringList keys();

// The tree's frame in the main window's work area. Reading it while the tree is closed opens the
// tree, so an evaluation window that places itself always finds the tree beside it.
QRect geometry();
// The tree, if it is open.
QWidget *tree();
// Closes the tree, which closes every evaluation window with it; nothing when it is closed.
void close();
// Shows the registered window `key` as a child window of the main window; null when none is
// registered.
QWidget *show(const QString &key);
// The registered window on show, if one is.
QWidget *shown();
// Closes every open registered window (`formulareentladen`); the tree stays.
void closeWindows();

} // namespace EvaluationTree
