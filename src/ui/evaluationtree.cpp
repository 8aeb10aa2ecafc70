/*
 * Keeps a list of window names beside WindowFactory and runs the tree and its evaluation windows
 * through both. Opening, finding and closing go to WindowFactory by name, while the list decides
 * which names count as evaluations and in what order they are searched and closed. A name must be
 * registered before `show` opens it.
 */
#include "evaluationtree.h"

#include "windownames.h"
#include "windows.h"

#include <QApplication>
#include <QWidget>

namespace EvaluationTree {
namespace {

QStringList &registry()
{
    // Built at the first call, so a registration during static initialization finds it ready.
    static QStringList r;
    return r;
}

} // namespace

void registerWindow(const QString &key, WindowFactory::Factory factory)
{
    WindowFactory::registerWindow(key, std::move(factory));
    // A key registered again passes its factory on but keeps its one place in the list.
    if (!registry().contains(key))
        registry() << key;
}

bool has(const QString &key)
{
    return registry().contains(key) && WindowFactory::has(key);
}

QStringList keys()
{
    return registry();
}

QWidget *tree()
{
    return WindowFactory::find(WindowName::EvaluationTree);
}

QRect geometry()
{
    QWidget *t = tree();
    if (!t || !t->isVisible())
        t = WindowFactory::open(WindowName::EvaluationTree);
    // The rectangle is null when the tree could not be opened.
    return t ? Windows::frameOf(t)->geometry() : QRect();
}

void close()
{
    WindowFactory::close(WindowName::EvaluationTree);
}

QWidget *show(const QString &key)
{
    if (!has(key))
        return nullptr;
    QWidget *w = WindowFactory::open(key);
    // Opened from the tree, the evaluation takes the keys: the focus leaves the tree (or the
    // frame that kept it) for the evaluation's first field.
    QWidget *f = QApplication::focusWidget();
    QWidget *baum = tree();
    // A focus outside the tree and the frame stays where it is. The focus chain is a ring, so the
    // walk ends on leaving `w` or coming round to it.
    if (w && f && !w->isAncestorOf(f) &&
        ((baum && (f == baum || baum->isAncestorOf(f))) || f == w->parentWidget()))
        for (QWidget *k = w->nextInFocusChain(); k && k != w && w->isAncestorOf(k); k = k->nextInFocusChain())
            if ((k->focusPolicy() & Qt::TabFocus) && k->isVisible() && k->isEnabled()) {
                k->setFocus(Qt::OtherFocusReason);
                break;
            }
    return w;
}

QWidget *shown()
{
    for (const QString &key : registry())
        if (QWidget *w = WindowFactory::find(key); w && w->isVisible())
            return w;
    return nullptr;
}

void closeWindows()
{
    for (const QString &key : registry())
        WindowFactory::close(key);
}

} // namespace EvaluationTree
