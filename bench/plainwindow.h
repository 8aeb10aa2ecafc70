// The floor of opening a window: a plain window with the same controls as the program's, created,
// shown and painted.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class DataControl;
class QMdiArea;
class QStandardItemModel;
class QTableView;
class QTreeWidgetItem;
class QWidget;

// A window's controls noted once from the program's own window on show: for each control a plain
// Qt control of its kind (a button, a check box, a choice field with the same entries, a text
// field with its text, a label, a tab widget with the same pages, a tree with the same items),
// in the same place and on show or hidden as it is. A list grid becomes a plain table with the
// same columns, their widths and a text field over each column's heading as the grid's filter
// row; the rows of a grid on show are read bare, as the grid's list read them, when the floor is
// built. Other item views hold the texts of the rows they show. Layouts, styles and the
// program's reactions are left out: that is what the plain window does not do.
class PlainWindow
{
public:
    explicit PlainWindow(const QWidget *vorlage);
    ~PlainWindow();
    PlainWindow(const PlainWindow &) = delete;
    PlainWindow &operator=(const PlainWindow &) = delete;

    // The plain window built, its grids' rows read bare, shown (a window of a work area in a work
    // area of its own of the same size) and painted, up to its grids' rows in view painted; the
    // best of `runs`. Each window is thrown away untimed, as the program's is.
    double floorMs(int runs = 3) const;
    // One such build, timed; the window stays on show until the next build or the end of this
    // object (for a floor made of several steps).
    double buildMs() const;
    // The window on show again as a window over it closes: the plain window (built untimed when
    // none is on show) gets the first `zeilen` rows of its grids' lists read bare, and is painted
    // whole; in ms.
    double shownAgainMs(int zeilen) const;
    // The same, where a save changed rows that its grids' lists show: those rows (by their keys)
    // read bare from each list's statement and put in place of the rows of the same key the plain
    // grid holds, and the window painted whole; in ms.
    double shownAgainMs(const QList<qint64> &schluessel) const;
    // The window left on show behind another that came to the front over it (`oben`, its frame in
    // the work area): the part of the plain window (built untimed when none is on show) that the
    // other leaves uncovered painted again, as a window does that turns inactive; in ms.
    double uncoveredShownMs(const QRect &oben) const;

    // What the window's text fields, boxes, choice fields and labels show now, read from the
    // program's window the plain one was noted from (which must still be open): one record as
    // the window shows it.
    struct Stand
    {
        QList<QVariant> werte;
    };
    Stand stand() const;
    // The plain window (built untimed when none is on show) showing `stand`: each of those
    // controls set as it shows there, and what that changed painted; in ms.
    double shownMs(const Stand &stand) const;

    struct Steuer;

private:
    // The plain window (built untimed when none is on show) with `zeilen` run on each grid's rows
    // and its list, then painted whole; in ms.
    double gridsShownAgainMs(const std::function<void(QStandardItemModel &, const DataControl *)> &zeilen) const;

    std::unique_ptr<Steuer> m_wurzel;
    std::unique_ptr<QMdiArea> m_eigeneFlaeche;
    QMdiArea *m_flaeche = nullptr;
    QRect m_ort;
    mutable std::unique_ptr<QWidget> m_fenster;
    // The plain window's grids on show with their lists.
    mutable QList<std::pair<QTableView *, const DataControl *>> m_raster;
    // The plain window's controls that show a record (text fields, boxes, choices, labels), in
    // the order of the noted ones.
    mutable QList<QWidget *> m_felder;
};
