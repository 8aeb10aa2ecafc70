#pragma once

#include "common/positionarray.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

#include <QVector>
#include <functional>

#include <QScrollBar>
#include <initializer_list>
#include <utility>
class NumberField;
class QWidget;

// A row's number field, the one accessor of every window with position rows: among the window's
// field lists by kind (one field per visible row each), the list of `kind`, at `row`. Null for a
// kind the window has no list of.
template <class Kind>
NumberField *rowNumberField(std::initializer_list<std::pair<Kind, const QVector<NumberField *> *>> lists, Kind kind,
                            int row)
{
    for (const auto &[k, fields] : lists)
        if (k == kind)
            return fields->at(row);
    return nullptr;
}

// How one window's row commands differ from the others': its switches, kept together so that
// every difference between the windows is read in one place.
struct RowCommandSwitches
{
    // "Neue Zeile" and the two moves run the window's check, and store the rows, first.
    bool checkFirst = true;
    // The delete command may remove the only position left.
    bool lastRowDeletable = false;
    // After a delete the remaining positions are numbered from 1 again; else they keep their
    // numbers, gaps included, until a move numbers them.
    bool renumberAfterDelete = false;
    // The row of a new position counts as entered at once (it is stored with the next rows).
    bool newRowEntered = false;
};

// The visible rows (eight, or as many as the array shows at once) of an entry window over that window's position array,
// with the scroll bar that moves them. Row r shows element `PositionErsteZeile` + r. The rows are a view: what is typed
// reaches the array when the rows are stored, and only rows entered since their last storing are stored.
//
// Whether a row shows a position is kept here as a flag per row; the colours are painted from
// it, never read back from a field (other windows change the colour of disabled fields).
//
// What the rows mean is the window's: it fills a row from its element, stores a row into its
// element, empties a row that shows no position and paints the fields of a row that does.
class PositionRows : public QObject
{
    Q_OBJECT
public:
    // The most rows of the documents and vouchers; `rowCount()` gives the visible rows of this instance.
    static constexpr int RowCount = PositionArray::VisibleRows;
    int rowCount() const { return m_positions.visibleRows(); }

    // A row filled anew after the array changed, or again after the rows were moved: the window's
    // lists of a row may differ between the two.
    enum class Filling { Anzeige, Laden };

    struct Hooks
    {
        std::function<void(int zeile, Belegposition &p, Filling art)> onFill;
        std::function<void(int zeile, Belegposition &p)> speichern;
        // Empties the texts and captions of a row that shows no position.
        std::function<void(int zeile)> clearRow;
        // The colours of a row that shows a position, over the enabled-row colours.
        std::function<void(int zeile, const Belegposition &p)> onPaint;
        // The check of the entered rows; false stops scrolling before anything is stored.
        std::function<bool()> pruefen;
        // Before the rows are stored for a move of the window.
        std::function<void()> beforePaging;
        std::function<void()> berechnen;
    };

    PositionRows(PositionArray &positions, QScrollBar *vsb, Hooks hooks, QObject *parent = nullptr);

    // What the row commands need of their window.
    struct CommandHooks
    {
        RowCommandSwitches switches;
        // Whether "Neue Zeile" may run now; false after the window said why not.
        std::function<bool()> newRowAllowed;
        // One more position at the end; false when the array can take no more.
        std::function<bool()> onAppend;
        // The display formats of the rows applied again after a redraw.
        std::function<void()> onFormats;
        // The field of a row that takes the focus when a command puts it there.
        std::function<QWidget *(int zeile)> rowField;
        // Gives a control the focus (the window shows the tab page that holds it).
        std::function<void(QWidget *)> focusField;
        // The start of a delete: the question and the window's check; `einzigeZeile` when the
        // current position may not go. True when it may go.
        std::function<bool(bool einzigeZeile)> beginDelete;
        // The check before a move where the window's differs from the rows' check (it runs in
        // its place); false stops the move.
        std::function<bool()> moveCheck;
        // Runs the window's pending focus events (the leave check of the field a click left).
        std::function<void()> events;
        // Takes the focus after a delete when no row is left to take it.
        QPointer<QWidget> withoutRow;
    };
    void setCommands(CommandHooks befehle) { m_commands = std::move(befehle); }

    // The row commands. Append: a new last position, scrolled into view with the focus in its
    // row. Delete: the current position after the question. Up and down: the current position
    // exchanged with its neighbour inside the visible rows (nothing at their edge, also when
    // positions lie beyond it), the focus moving with it once the rows show the move. Each ends,
    // changing nothing, when the window's check refuses.
    void insertNewRow();
    void deleteRow();
    void moveRowUp();
    void moveRowDown();

    // The fields of a row the user enters; enabling and the disabled colour apply to them all.
    void setRowFields(int zeile, const QList<QWidget *> &felder);
    const QList<QWidget *> &rowFields(int zeile) const { return m_fields[zeile]; }

    // Back to position 1: the rows of the first positions filled and enabled, the others emptied
    // and disabled, the scroll range set.
    void showFirstRows();
    // The enabled rows filled again for the current first row (after scrolling or a move).
    void refillRows();
    // The entered rows stored into their elements; stops at the first row without a position.
    void storeRows();
    void enableRow(int zeile);
    void disableRow(int zeile);

    // The scroll bar moved: when the check passes, the rows are stored and show the new first
    // row; when it fails, the bar goes back to the rows on show and stays usable.
    void vsb_Change();

    bool rowActive(int zeile) const { return m_aktiv[zeile]; }
    int rowEdited(int zeile) const { return m_bearbeitet[zeile]; }
    void setRowEdited(int zeile, int wert) { m_bearbeitet[zeile] = wert; }
    void clearEdited() { m_bearbeitet.fill(0); }

    // 1 while rows are filled: the totals do nothing meanwhile.
    int LadeSperre = 0;
    // 1 = a change of the scroll bar moves the rows; 0 while the range is set by the program.
    int ScrollFreigabe = 1;

    QScrollBar *scrollBar() const { return m_vsb; }
    PositionArray &positionArray() const { return m_positions; }

    // The colours of an entered field of an enabled row, of a derived one, and of their text.
    static QColor inputColour();
    static QColor weiss();
    static QColor textColour();
    // Paints a field's background and text.
    static void colourField(QWidget *feld, const QColor &hintergrund, const QColor &text);

private:
    void onFill(int zeile, Filling art);
    // The check and the store that start a command; false when the check refused.
    bool checkAndSave(const std::function<bool()> &pruefung);
    void focusField(QWidget *feld);
    void moveRow(int richtung);

    PositionArray &m_positions;
    QPointer<QScrollBar> m_vsb;
    Hooks m_hooks;
    CommandHooks m_commands;
    QVector<QList<QWidget *>> m_fields;
    QVector<bool> m_aktiv;
    QVector<int> m_bearbeitet;
};
