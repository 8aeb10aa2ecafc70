/*
 * Gives captions their access letters and presses the control that carries one. Captions become
 * Items, each a getter and a setter, which assign works through: letters that are free stay, the
 * other captions are relabelled. Each menu is a scope of its own; a window is one scope in which
 * the letters stored by setMenuLetters count as taken, so these have to be set before the window
 * is labelled. press reads captions with the same letter function as assign, so both agree on what
 * a mark is.
 */
#include "accesskeys.h"

#include "windowbase.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>

namespace AccessKeys {

namespace {

bool canCarryLetter(QChar c)
{
    return c.isLetterOrNumber();
}

// The caption with its letter before the `index`-th character of its plain text.
QString withLetterAt(const QString &ohne, qsizetype index)
{
    // `ohne` is plain text, so an ampersand in it is doubled to stay visible and only the mark is
    // single: "Save & Go" with index 7 becomes "Save && &Go".
    QString out;
    out.reserve(ohne.size() + 4);
    for (qsizetype i = 0; i < ohne.size(); ++i) {
        if (i == index)
            out += u'&';
        out += ohne.at(i);
        if (ohne.at(i) == u'&')
            out += u'&';
    }
    return out;
}

QString withoutLetter(const QString &ohne)
{
    // No character has the index -1, so only the doubling of ampersands remains.
    return withLetterAt(ohne, -1);
}

// Where a caption may take a letter: first the initials of its words, then its other letters.
QList<qsizetype> letterPlaces(const QString &ohne)
{
    // "Neue Zeile" gives the places 0 and 5 first, then 1, 2, 3, 6, 7, 8 and 9.
    QList<qsizetype> anfang;
    QList<qsizetype> rest;
    for (qsizetype i = 0; i < ohne.size(); ++i) {
        if (!canCarryLetter(ohne.at(i)))
            continue;
        if (i == 0 || !canCarryLetter(ohne.at(i - 1)))
            anfang << i;
        else
            rest << i;
    }
    return anfang + rest;
}

// Climbs from the widget to `frm` and stops there without testing `frm` itself, which may well be
// a window.
bool belongsToWindow(const QWidget *w, const QWidget *frm)
{
    // A dialog or window made inside this one has letters of its own.
    for (const QWidget *p = w; p && p != frm; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<const QMdiSubWindow *>(p))
            return false;
    return true;
}

bool isOkButton(const QWidget *w)
{
    // Matches "cmdok" and "cmdok_3" in either case, but not "cmdokay".
    static const QRegularExpression ok(QStringLiteral("^cmdok(_\\d+)?$"), QRegularExpression::CaseInsensitiveOption);
    return ok.match(w->objectName()).hasMatch();
}

// The captions of a window that carry an access letter, its OK first.
QList<Item> windowItems(QWidget *frm)
{
    QList<Item> oks;
    QList<Item> andere;
    const QList<QWidget *> alle = frm->findChildren<QWidget *>();
    for (QWidget *w : alle) {
        if (!belongsToWindow(w, frm))
            continue;
        // Tool bars name their tools by pictures; their buttons have no caption of their own.
        if (qobject_cast<QToolBar *>(w->parentWidget()))
            continue;
        // assign leaves a contested letter to the earlier item, so the OK buttons have to stand in
        // front. The items hold bare widget pointers and are good only while those widgets live.
        QList<Item> &ziel = isOkButton(w) ? oks : andere;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            ziel << Item{[b] { return b->text(); }, [b](const QString &t) { b->setText(t); }};
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            ziel << Item{[g] { return g->title(); }, [g](const QString &t) { g->setTitle(t); }};
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            // Only a label that names a field moves the focus by its letter.
            if (l->buddy() && !(l->textFormat() == Qt::RichText ||
                                (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))))
                ziel << Item{[l] { return l->text(); }, [l](const QString &t) { l->setText(t); }};
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            // Each item is bound to a tab's index, so the list must be used before tabs are
            // inserted, removed or moved.
            for (int i = 0; i < tabs->count(); ++i)
                ziel << Item{[tabs, i] { return tabs->tabText(i); },
                             [tabs, i](const QString &t) { tabs->setTabText(i, t); }, true};
        }
    }
    return oks + andere;
}

QList<Item> actionItems(const QList<QAction *> &actions)
{
    QList<Item> items;
    for (QAction *a : actions) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        if (QMenu *m = a->menu())
            items << Item{[m] { return m->title(); }, [m](const QString &t) { m->setTitle(t); }};
        else
            items << Item{[a] { return a->text(); }, [a](const QString &t) { a->setText(t); }};
    }
    return items;
}

} // namespace

// A single mark is dropped and the character behind it kept, a pair gives one ampersand, and a
// lone one at the end vanishes: "&Ok" gives "Ok", "A && B" gives "A & B".
QString plain(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
                out += u'&';
            ++i;
            if (i < caption.size() && caption.at(i) != u'&')
                out += caption.at(i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

QChar letter(const QString &caption)
{
    // The loop stops before the last character, since an ampersand there marks nothing. A pair is
    // skipped as a whole, so "A && &B" gives b.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toLower();
    }
    return QChar();
}

void assign(const QList<Item> &items, bool ohneNeue, const QSet<QChar> &vergeben)
{
    // Who holds a letter: an item's index, -1 for the letters taken outside the items.
    QHash<QChar, qsizetype> inhaber;
    for (const QChar l : vergeben)
        inhaber.insert(l, -1);
    QList<qsizetype> open;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QChar l = letter(items[i].text());
        // Of "&Ok" and "&Open" the first keeps o; the second goes to `open` and later becomes
        // "O&pen".
        if (!l.isNull() && canCarryLetter(l) && !inhaber.contains(l))
            inhaber.insert(l, i);
        else if (!ohneNeue || !l.isNull() || items[i].always)
            open << i;
    }
    const auto relabel = [&](qsizetype i, const QString &neu) {
        if (neu != items[i].text())
            items[i].setText(neu);
    };
    // The first free letter of the caption; with `nehmen` an item that must have one takes it,
    // where none is free, from a caption that may do without (which then looks for another).
    std::function<void(qsizetype, bool)> vergib = [&](qsizetype i, bool nehmen) {
        const QString ohne = plain(items[i].text());
        const QList<qsizetype> stellen = letterPlaces(ohne);
        for (const qsizetype k : stellen) {
            const QChar l = ohne.at(k).toLower();
            if (inhaber.contains(l))
                continue;
            inhaber.insert(l, i);
            relabel(i, withLetterAt(ohne, k));
            return;
        }
        // Every letter of the caption is taken at this point, or the loop above would have
        // returned, so each look-up below finds a holder. A holder of -1 is a letter from outside
        // the items and cannot be taken away.
        if (nehmen) {
            for (const qsizetype k : stellen) {
                const QChar l = ohne.at(k).toLower();
                const qsizetype j = inhaber.value(l);
                if (j < 0 || items[j].always)
                    continue;
                inhaber.insert(l, i);
                relabel(i, withLetterAt(ohne, k));
                // The displaced caption loses its mark before it looks for another letter. It
                // searches with `nehmen` false and so displaces nobody in turn, which keeps the
                // recursion one step deep.
                relabel(j, withoutLetter(plain(items[j].text())));
                vergib(j, false);
                return;
            }
        }
        relabel(i, withoutLetter(ohne));
    };
    for (const qsizetype i : open)
        vergib(i, items[i].always);
}

void labelMenu(QMenu *menu)
{
    if (!menu)
        return;
    const QList<QAction *> actions = menu->actions();
    // The letters of this level are settled together; each sub-menu then starts afresh and may use
    // the same letters again.
    assign(actionItems(actions));
    for (QAction *a : actions)
        if (a->menu())
            labelMenu(a->menu());
}

void menus(QMenuBar *bar)
{
    if (!bar)
        return;
    const QList<QAction *> actions = bar->actions();
    assign(actionItems(actions));
    // Titles without a menu pass a null pointer, which labelMenu ignores.
    for (QAction *a : actions)
        labelMenu(a->menu());
}

static QSet<QChar> &storedMenuLetters()
{
    static QSet<QChar> buchstaben;
    return buchstaben;
}

QSet<QChar> menuLetters()
{
    return storedMenuLetters();
}

void setMenuLetters(const QSet<QChar> &buchstaben)
{
    // Replaces the whole set. Windows labelled earlier keep their captions until labelWindow runs
    // for them again.
    storedMenuLetters() = buchstaben;
}

QSet<QChar> titleLetters(const QMenuBar *bar, bool nurErreichbar)
{
    QSet<QChar> out;
    if (!bar)
        return out;
    for (const QAction *a : bar->actions())
        if (!a->isSeparator() && (!nurErreichbar || (a->isVisible() && a->isEnabled())))
            if (const QChar l = letter(a->text()); !l.isNull())
                out.insert(l);
    return out;
}

void labelWindow(QWidget *frm)
{
    if (frm)
        assign(windowItems(frm), true, menuLetters());
}

void labelled(QWidget *control)
{
    // Climbs to the enclosing window or to the widget inside an MDI sub-window. That whole window
    // is labelled again, because a changed caption can clash with any other in it.
    QWidget *frm = control;
    while (frm && !frm->isWindow() && !qobject_cast<QMdiSubWindow *>(frm->parentWidget()))
        frm = frm->parentWidget();
    labelWindow(frm);
}

bool press(QWidget *frm, QChar buchstabe, bool ausloesen)
{
    if (!frm || buchstabe.isNull())
        return false;
    const QChar l = buchstabe.toLower();
    const QList<QWidget *> alle = frm->findChildren<QWidget *>();
    for (QWidget *w : alle) {
        if (!belongsToWindow(w, frm) || !w->isVisible() || !w->isEnabled())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && letter(b->text()) == l &&
                                                          !qobject_cast<QToolBar *>(b->parentWidget())) {
            if (ausloesen) {
                // The leave check of the field the focus leaves runs first; the button then acts
                // at once, so that keys typed right after reach the field it moves the focus to.
                const QPointer<QAbstractButton> knopf(b);
                b->setFocus(Qt::ShortcutFocusReason);
                for (QWidget *p = b; p; p = p->parentWidget())
                    if (auto *base = qobject_cast<WindowBase *>(p)) {
                        // The handlers that run here may delete, hide or disable the button, hence
                        // the guarded pointer and the second test before the click.
                        base->DoEvents();
                        break;
                    }
                if (knopf && knopf->isVisible() && knopf->isEnabled())
                    knopf->click();
            }
            // Also true when the button was not clicked because the leave check changed its state:
            // the letter was still found.
            return true;
        }
        if (auto *lab = qobject_cast<QLabel *>(w); lab && lab->buddy() && letter(lab->text()) == l) {
            if (ausloesen)
                lab->buddy()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        if (auto *g = qobject_cast<QGroupBox *>(w); g && letter(g->title()) == l) {
            if (ausloesen) {
                // The frame's first field that takes the focus.
                for (QWidget *f = g->nextInFocusChain(); f && f != g && g->isAncestorOf(f); f = f->nextInFocusChain())
                    if ((f->focusPolicy() & Qt::TabFocus) && f->isVisible() && f->isEnabled()) {
                        f->setFocus(Qt::ShortcutFocusReason);
                        break;
                    }
            }
            return true;
        }
        if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            // Disabled pages are passed over, so a later tab with the same letter can still be
            // reached.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && letter(tabs->tabText(i)) == l) {
                    if (ausloesen)
                        tabs->setCurrentIndex(i);
                    return true;
                }
        }
    }
    return false;
}

QList<std::pair<QChar, QString>> windowLetters(QWidget *frm)
{
    QList<std::pair<QChar, QString>> out;
    for (const Item &i : windowItems(frm)) {
        const QString t = i.text();
        if (const QChar l = letter(t); !l.isNull())
            out << std::pair{l, plain(t)};
    }
    return out;
}

} // namespace AccessKeys
