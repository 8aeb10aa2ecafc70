#include "windowfactory.h"

#include "accesskeys.h"

#include "common/upcalls.h"
#include "platform/windowfront.h"
#include "windowbase.h"
#include "windows.h"

#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

namespace WindowFactory {

namespace {

struct Registration
{
    Factory factory;
    Lifetime lifetime = Lifetime::UntilClosed;
};

QHash<QString, Registration> &factories()
{
    static QHash<QString, Registration> f;
    return f;
}

QMdiArea *arbeitsbereich(QWidget *main)
{
    if (auto *mw = qobject_cast<QMainWindow *>(main))
        if (auto *area = qobject_cast<QMdiArea *>(mw->centralWidget()))
            return area;
    return main ? main->findChild<QMdiArea *>() : nullptr;
}

// A child window that closes or hides itself takes its frame with it, which Qt would leave
// standing empty: the frame closes, or only hides when the window lives on. A minimised or shaded
// frame hides its window itself and stays.
class FrameHidesWithWindow : public QObject
{
public:
    explicit FrameHidesWithWindow(QMdiSubWindow *sub) : QObject(sub), m_sub(sub) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::HideToParent && !m_sub->isMinimized() && !m_sub->isShaded()) {
            if (m_sub->testAttribute(Qt::WA_DeleteOnClose))
                m_sub->close();
            else
                m_sub->hide();
        }
        return false;
    }

private:
    QMdiSubWindow *m_sub;
};

// A child window stands inside the work area as it opens: one that its own placement put past
// the right or lower edge moves back in, and one larger than the area takes the area's size as
// far as its contents allow, so its buttons are never out of sight.
void fitIntoArea(QMdiSubWindow *sub)
{
    QMdiArea *area = sub->mdiArea();
    if (!area || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize platz = area->viewport()->size();
    if (platz.isEmpty())
        return;
    QRect r = sub->geometry();
    const QSize mindest = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    // Texts the translation made longer after the frame took its size show whole.
    if (r.width() < mindest.width())
        r.setWidth(std::min(mindest.width(), platz.width()));
    if (r.height() < mindest.height())
        r.setHeight(std::min(mindest.height(), platz.height()));
    if (r.width() > platz.width())
        r.setWidth(std::max(platz.width(), mindest.width()));
    if (r.height() > platz.height())
        r.setHeight(std::max(platz.height(), mindest.height()));
    r.moveLeft(std::clamp(r.left(), 0, std::max(0, platz.width() - r.width())));
    r.moveTop(std::clamp(r.top(), 0, std::max(0, platz.height() - r.height())));
    if (r != sub->geometry())
        sub->setGeometry(r);
}

} // namespace

void registerWindow(const QString &name, Factory factory, Lifetime lifetime)
{
    factories().insert(name, {std::move(factory), lifetime});
}

void unregisterWindow(const QString &name)
{
    factories().remove(name);
}

bool has(const QString &name)
{
    return factories().contains(name);
}

QStringList names()
{
    QStringList n = factories().keys();
    n.sort();
    return n;
}

QWidget *create(const QString &name, QWidget *parent)
{
    const auto it = factories().constFind(name);
    if (it == factories().constEnd() || !it->factory)
        return nullptr;
    QWidget *w = it->factory(parent);
    if (w && w->objectName().isEmpty())
        w->setObjectName(name);
    return w;
}

QWidget *find(const QString &name)
{
    const QList<QWidget *> windows = Windows::loadedWindows();
    for (QWidget *w : windows)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

QWidget *open(const QString &name, const std::function<void(QWidget *)> &vorher)
{
    if (QWidget *w = find(name)) {
        if (vorher)
            vorher(w);
        WindowFront::activate(w);
        return w;
    }
    QWidget *main = Upcall::mainWindow();
    QWidget *w = create(name, main);
    if (!w)
        return nullptr;
    const bool bleibt = factories().value(name).lifetime == Lifetime::Program;
    w->setAttribute(Qt::WA_DeleteOnClose, !bleibt);
    QMdiArea *area = arbeitsbereich(main);
    if (area && !qobject_cast<QDialog *>(w) && !w->isWindow()) {
        QMdiSubWindow *sub = area->addSubWindow(w);
        if (bleibt)
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
        w->installEventFilter(new FrameHidesWithWindow(sub));
        // The frame becomes active as it is first shown: that is the window's first activation.
        if (auto *wb = qobject_cast<WindowBase *>(w))
            wb->trackActivation();
        if (vorher)
            vorher(w);
        w->show();
        fitIntoArea(sub);
        // A window that places itself once it is shown (beside its neighbour, at its stored
        // place) is fitted again after that.
        QTimer::singleShot(0, sub, [sub] { fitIntoArea(sub); });
    } else if (vorher) {
        vorher(w);
    }
    // Also the captions a window set as it loaded leave the menu titles' letters alone.
    AccessKeys::labelWindow(w);
    WindowFront::activate(w);
    return w;
}

void close(const QString &name)
{
    if (QWidget *w = find(name)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            sub->close();
        else
            w->close();
    }
}

void unload(const QString &name)
{
    QWidget *w = find(name);
    if (!w)
        return;
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
    } else {
        w->close();
    }
}

} // namespace WindowFactory
