/*
 * Walks the focus through a window's full control list, across the pages of one tab control. stops
 * builds the list that apply and move expect; move finds the current stop, looks for the next
 * reachable one and brings its page forward.
 */
#include "taborder.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

namespace TabOrder {

QList<QWidget *> stops(const QList<QWidget *> &order, QTabWidget *tab)
{
    QList<QWidget *> r;
    for (QWidget *w : order)
        r << (w == tab ? tab->tabBar() : w);
    return r;
}

void apply(const QList<QWidget *> &stops)
{
    for (int i = 0; i + 1 < stops.size(); ++i)
        QWidget::setTabOrder(stops[i], stops[i + 1]);
}

bool reachable(const QWidget *window, const QTabWidget *tab, QWidget *w)
{
    if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    // Visibility is asked relative to the page, so a page in the background does not rule its
    // fields out.
    for (int i = 0; i < tab->count(); ++i)
        if (tab->widget(i)->isAncestorOf(w))
            return tab->isTabEnabled(i) && w->isVisibleTo(tab->widget(i));
    return w->isVisibleTo(window);
}

bool move(const QWidget *window, QTabWidget *tab, const QList<QWidget *> &stops, bool next)
{
    QWidget *f = QApplication::focusWidget();
    if (!f || !f->isEnabled() || !f->isVisible())
        return false;
    qsizetype i = -1;
    // Climbs from the focus widget, as a stop may hold the focus in an inner child.
    for (QWidget *w = f; w && w != window && i < 0; w = w->parentWidget())
        i = stops.indexOf(w);
    if (i < 0)
        return false;
    const qsizetype n = stops.size();
    for (qsizetype s = 1; s < n; ++s) {
        // With n = 5 and i = 3, forwards tries 4, 0, 1, 2 and backwards 2, 1, 0, 4.
        QWidget *w = stops[(i + (next ? s : n - s)) % n];
        if (!reachable(window, tab, w))
            continue;
        // The page comes first, because a hidden control cannot take the focus at once.
        for (int p = 0; p < tab->count(); ++p)
            if (tab->widget(p)->isAncestorOf(w))
                tab->setCurrentIndex(p);
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

} // namespace TabOrder
