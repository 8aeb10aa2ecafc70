/*
 * Opens, finds and closes windows by name, building them from factories kept in one table. Opening
 * looks among the loaded windows first and calls the factory only when none matches. The match is
 * on objectName, which is filled in on creation if the factory left it empty; a factory that sets
 * a different name makes its window unfindable under the registered one.
 */
#include "windowfactory.h"

#include "fenster.h"
#include "upcalls.h"

#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace WindowFactory {

namespace {

QHash<QString, Factory> &factories()
{
    // Built on first use, so a registration made during static initialisation of another source
    // file already finds the table.
    static QHash<QString, Factory> f;
    return f;
}

QMdiArea *arbeitsbereich(QWidget *main)
{
    if (auto *mw = qobject_cast<QMainWindow *>(main))
        if (auto *area = qobject_cast<QMdiArea *>(mw->centralWidget()))
            return area;
    return main ? main->findChild<QMdiArea *>() : nullptr;
}

void nachVorne(QWidget *w)
{
    // An embedded window is wrapped in a QMdiSubWindow; that frame has to be activated, not the
    // widget inside it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        sub->show();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

} // namespace

void registerWindow(const QString &name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

void unregisterWindow(const QString &name)
{
    factories().remove(name);
}

bool has(const QString &name)
{
    return factories().contains(name);
}

QWidget *create(const QString &name, QWidget *parent)
{
    const auto it = factories().constFind(name);
    if (it == factories().constEnd() || !*it)
        return nullptr;
    QWidget *w = (*it)(parent);
    if (w && w->objectName().isEmpty())
        w->setObjectName(name);
    return w;
}

QWidget *find(const QString &name)
{
    const QList<QWidget *> windows = Fenster::geladeneFenster();
    for (QWidget *w : windows)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

QWidget *open(const QString &name)
{
    if (QWidget *w = find(name)) {
        nachVorne(w);
        return w;
    }
    QWidget *main = Upcall::mainWindow();
    QWidget *w = create(name, main);
    if (!w)
        return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea *area = arbeitsbereich(main);
    // addSubWindow moves the window into a new frame, which nachVorne then finds as its parent.
    if (area && !qobject_cast<QDialog *>(w) && !w->isWindow()) {
        area->addSubWindow(w);
        w->show();
    }
    nachVorne(w);
    return w;
}

void close(const QString &name)
{
    if (QWidget *w = find(name)) {
        // Closing the frame passes the close on to the window inside, whose closeEvent can still
        // refuse it.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            sub->close();
        else
            w->close();
    }
}

} // namespace WindowFactory
