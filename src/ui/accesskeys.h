#pragma once

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

// Access letters (the underlined letter that Alt plus the letter presses). A caption's own
// letter ("&Ok") stays where nothing before it in the same scope has taken it; a caption without
// a letter, or whose letter is taken, gets the first free one of its words' initials, then of its
// other letters, so the same captions in the same order always get the same letters.
namespace AccessKeys {

// The caption as the user reads it ("&&" is a plain ampersand).
QString plain(const QString &caption);
// The access letter of a caption in lower case, or a null QChar.
QChar letter(const QString &caption);

struct Item
{
    std::function<QString()> text;
    std::function<void(const QString &)> setText;
    // Takes a letter even where only clashes are mended (a page title: pages are chosen by it).
    bool always = false;
};

// Gives every item a letter of its own where its caption has a free one; an item that finds
// none loses its mark. With `ohneNeue` only clashes are mended: an item without a letter gets none.
// The letters of `vergeben` are taken already (by captions outside the items).
void assign(const QList<Item> &items, bool ohneNeue = false, const QSet<QChar> &vergeben = {});

// The menu bar's titles, then each menu's items (and its sub-menus'), every one with a letter
// unique in its menu.
void menus(QMenuBar *bar);
void labelMenu(QMenu *menu);

// The letters of the main window's menu titles. Alt and such a letter always opens its menu, so
// a window's controls leave them alone; no main window, no letters.
QSet<QChar> menuLetters();
void setMenuLetters(const QSet<QChar> &buchstaben);
// The letters of a menu bar's titles; with `nurErreichbar` only of those Alt reaches (shown and
// enabled).
QSet<QChar> titleLetters(const QMenuBar *bar, bool nurErreichbar = true);

// The captions of one window's buttons, option and check boxes, frames, tabs and labels that
// name a field: no two share a letter, and none takes a menu title's letter. The window's OK
// keeps its letter; the other captions keep theirs in the order they were made. Every page title
// gets a letter.
void labelWindow(QWidget *frm);
// The same for the window of a control whose caption changed after its window was made.
void labelled(QWidget *control);

// Presses what carries `letter` in the window, as Alt and the letter do there: a button is
// clicked, a field's label moves the focus to its field, a frame to its first field, a tab comes
// to the front. False when no shown and enabled control of the window carries it. With
// `ausloesen` false it only says whether one does.
bool press(QWidget *frm, QChar letter, bool ausloesen = true);

// The letters in use in a window, with the captions that carry them (tests and checks).
QList<std::pair<QChar, QString>> windowLetters(QWidget *frm);

} // namespace AccessKeys
