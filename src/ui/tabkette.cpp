#include "tabkette.h"

#include "filtergrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace TabKette {

namespace {

// The tab widget whose page `p` is, or null.
QTabWidget *reiterVon(QWidget *p)
{
    auto *stapel = p ? qobject_cast<QStackedWidget *>(p->parentWidget()) : nullptr;
    return stapel ? qobject_cast<QTabWidget *>(stapel->parentWidget()) : nullptr;
}

} // namespace

QList<QWidget *> stopps(const QList<QWidget *> &reihe)
{
    // Only controls without focus children of their own: Qt's setTabOrder moves a compound control
    // (the tab widget with its pages) as a block, which cut the fields into a ring of their own.
    QList<QWidget *> r;
    for (QWidget *w : reihe) {
        if (auto *tw = qobject_cast<QTabWidget *>(w)) {
            r << tw->tabBar();
            continue;
        }
        r << w;
        if (auto *grid = qobject_cast<FilterGrid *>(w))
            for (int i = 0; grid->model() && i < grid->model()->columnCount(); ++i)
                r << grid->filterZelle(i);
    }
    return r;
}

void setzen(const QList<QWidget *> &stopps)
{
    for (int i = 0; i + 1 < stopps.size(); ++i)
        QWidget::setTabOrder(stopps[i], stopps[i + 1]);
}

bool erreichbar(QWidget *w, QWidget *fenster)
{
    // A page that is not enabled disables its fields, so isEnabled covers it.
    if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
        return false;
    QWidget *sichtbar = w;
    for (QWidget *p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
        if (QTabWidget *tw = reiterVon(p)) {
            if (!sichtbar->isVisibleTo(p))
                return false;
            sichtbar = tw;
        }
    return sichtbar->isVisibleTo(fenster);
}

bool weiter(QWidget *fenster, const QList<QWidget *> &stopps, bool vor)
{
    QWidget *f = QApplication::focusWidget();
    qsizetype i = -1;
    for (QWidget *w = f; w && w != fenster && i < 0; w = w->parentWidget())
        i = stopps.indexOf(w);
    if (i < 0)
        return false;
    const qsizetype n = stopps.size();
    for (qsizetype s = 1; s < n; ++s) {
        QWidget *w = stopps[(i + (vor ? s : n - s)) % n];
        if (!erreichbar(w, fenster))
            continue;
        for (QWidget *p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
            if (QTabWidget *tw = reiterVon(p))
                tw->setCurrentWidget(p);
        w->setFocus(vor ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

} // namespace TabKette
