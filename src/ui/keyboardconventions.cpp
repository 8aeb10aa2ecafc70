#include "keyboardconventions.h"

#include "accesskeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The focused control the event is for: the same event on its way up to the parents is not the
// focused control's. The window's own focus control is asked, not the application's: a key can
// reach a window that is not the active one (sent by another program), and it goes to that
// window's focus control.
QWidget *focusTarget(QObject *watched)
{
    if (!watched->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(watched);
    return w->window()->focusWidget() == w ? w : nullptr;
}

// The window of the main window's work area the control belongs to.
QWidget *childWindow(QWidget *w)
{
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p->parentWidget()); sub && sub->widget() == p)
            return p;
    return nullptr;
}

// The letter of Alt and a character key (Shift aside); a null QChar for anything else. AltGr
// comes as Ctrl and Alt on some systems and types its character.
QChar altLetter(const QKeyEvent *k)
{
    const Qt::KeyboardModifiers m = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (m != Qt::AltModifier || k->text().isEmpty() || !k->text().at(0).isPrint())
        return {};
    return k->text().at(0).toLower();
}

const QMenuBar *menuBarOf(const QWidget *w)
{
    const auto *haupt = qobject_cast<const QMainWindow *>(w->window());
    const auto *bar = haupt ? qobject_cast<const QMenuBar *>(haupt->menuWidget()) : nullptr;
    return bar && bar->isVisible() ? bar : nullptr;
}

// A control took the letter of the Alt held down: its release is not the lone Alt that sends
// the focus to the menu bar.
bool altUsed = false;

// The Alt chords: the shortcut check decides who takes the letter, the key press presses the
// window's control or drops the key.
bool altTaste(QWidget *w, QEvent *event)
{
    const auto *k = static_cast<QKeyEvent *>(event);
    const QChar l = altLetter(k);
    if (l.isNull() || QApplication::activePopupWidget())
        return false;
    QWidget *kind = childWindow(w);
    const bool menuTitle = AccessKeys::titleLetters(menuBarOf(w)).contains(l);
    if (event->type() == QEvent::ShortcutOverride) {
        if (menuTitle) {
            // A caption set after the window was made can carry a title's letter: it gives it
            // up, so that the menu opens and nothing else answers the letter.
            if (kind && AccessKeys::press(kind, l, false))
                AccessKeys::labelWindow(kind);
            return false;
        }
        // Qt's own shortcuts of the window's controls lose against the menu bar's; the key
        // comes back as a key press, which presses the control.
        if (kind && AccessKeys::press(kind, l, false)) {
            event->accept();
            return true;
        }
        return false;
    }
    // No shortcut took the key: a control of the window, or nothing; never the text of a field.
    if (!menuTitle && kind && AccessKeys::press(kind, l))
        altUsed = true;
    return true;
}

// The tab control whose pages the keys switch: the one holding the focus, or else the window's
// first shown one.
QTabWidget *tabWidgetOf(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto *t = qobject_cast<QTabWidget *>(p); t && t->tabBar()->isVisible())
            return t;
    QWidget *frame = childWindow(w);
    if (!frame)
        frame = w->window();
    for (QTabWidget *t : frame->findChildren<QTabWidget *>())
        if (t->isVisible() && t->tabBar()->isVisible() && t->window() == w->window() &&
            childWindow(t) == childWindow(w))
            return t;
    return nullptr;
}

} // namespace

void KeyboardConventions::install()
{
    static QPointer<KeyboardConventions> installed;
    if (installed || !qApp)
        return;
    installed = new KeyboardConventions(qApp);
    qApp->installEventFilter(installed);
}

bool KeyboardConventions::pageKey(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget *w = focusTarget(watched);
    if (!w || QApplication::activePopupWidget())
        return false;
    const auto *k = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    int step = 0;
    if (m == Qt::ControlModifier && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_PageDown))
        step = 1;
    else if ((m == (Qt::ControlModifier | Qt::ShiftModifier) && (k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Tab)) ||
             (m == Qt::ControlModifier && (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_Backtab)))
        step = -1;
    if (step == 0)
        return false;
    QTabWidget *tabs = tabWidgetOf(w);
    if (!tabs || tabs->count() < 2)
        return false;
    const int alt = tabs->currentIndex();
    int neu = alt;
    for (int i = 1; i < tabs->count(); ++i) {
        const int kandidat = ((alt + step * i) % tabs->count() + tabs->count()) % tabs->count();
        if (tabs->isTabEnabled(kandidat) && tabs->isTabVisible(kandidat)) {
            neu = kandidat;
            break;
        }
    }
    if (neu == alt)
        return false;
    const bool aufSeite = tabs->widget(alt) && tabs->widget(alt)->isAncestorOf(w);
    tabs->setCurrentIndex(neu);
    // The focus goes along to the new page's first field when it was on the page left.
    if (aufSeite && tabs->currentIndex() == neu) {
        QWidget *seite = tabs->widget(neu);
        QWidget *ziel = nullptr;
        for (QWidget *f = seite->nextInFocusChain(); f && f != seite && seite->isAncestorOf(f); f = f->nextInFocusChain())
            if ((f->focusPolicy() & Qt::TabFocus) && f->isVisible() && f->isEnabled()) {
                ziel = f;
                break;
            }
        if (ziel)
            ziel->setFocus(Qt::TabFocusReason);
        else
            tabs->tabBar()->setFocus(Qt::TabFocusReason);
    }
    return true;
}

bool KeyboardConventions::eventFilter(QObject *watched, QEvent *event)
{
    // While a drop-down list is open, Escape closes the list and nothing else. A window's own
    // Escape (closing the journal with every window it opened, cancelling the record in hand) is
    // a shortcut whose context reaches up through the open list to the window, and the list
    // would be closed by the time the shortcut runs; the list claims the key before that.
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Escape && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            k->accept();
            return true;
        }
    }
    const QEvent::Type typ = event->type();
    if ((typ == QEvent::KeyPress || typ == QEvent::KeyRelease) && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt) {
        const bool genutzt = altUsed;
        altUsed = false;
        if (typ == QEvent::KeyRelease && genutzt)
            return true;
    }
    if (typ != QEvent::KeyPress && typ != QEvent::ShortcutOverride)
        return false;
    QWidget *w = focusTarget(watched);
    if (!w)
        return false;
    // From the first key on, the focus is shown wherever it goes in this window.
    if (typ == QEvent::KeyPress && !w->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        w->update();
    }
    if (altTaste(w, event))
        return true;
    if (typ != QEvent::KeyPress)
        return false;
    if (pageKey(watched, event))
        return true;
    const auto *k = static_cast<QKeyEvent *>(event);
    auto *knopf = qobject_cast<QPushButton *>(w);
    if (!knopf || (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
        (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // A held key presses once.
    if (!k->isAutoRepeat() && knopf->isEnabled())
        knopf->click();
    return true;
}
