#include "keyboardconventions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

void KeyboardConventions::install()
{
    static QPointer<KeyboardConventions> installed;
    if (installed || !qApp)
        return;
    installed = new KeyboardConventions(qApp);
    qApp->installEventFilter(installed);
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
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    // The same event on its way up to the parents is not the focused control's. The window's own
    // focus control is asked, not the application's: a key can reach a window that is not the
    // active one (sent by another program), and it goes to that window's focus control.
    if (w->window()->focusWidget() != w)
        return false;
    // From the first key on, the focus is shown wherever it goes in this window.
    if (!w->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        w->update();
    }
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
