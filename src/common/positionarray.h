#pragma once

#include "belegposition.h"

#include <QVector>

// The positions of the record one window works on; each window owns its own array, so no window
// can ever save another's positions. Elements 1 to `PositionenAnzahl` are the positions in the
// order shown; element 0 never holds a position and serves only as the buffer through which two
// positions are exchanged. Visible row r (0 to 7) shows element `PositionErsteZeile` + r.
class PositionArray
{
public:
    // The counters are 16-bit in the stored rows (`position`, `laufnummer`).
    static constexpr int MaxPositions = 32767;
    static constexpr int VisibleRows = 8;

    // `visible` rows show the elements at once (8 for the documents and vouchers).
    explicit PositionArray(int visible = VisibleRows);
    int visibleRows() const { return m_visible; }

    // The elements 1 to `anzahl`, keeping those that remain; the ones added are empty, their
    // `position` their index. The rows go back to the first element.
    void setCount(int anzahl);

    // A new record: one entry row (number 1, count and price entered, the built-in unit, a blank
    // text), every former element dropped.
    void neu(qint64 stdEinheit);

    // Loading: after `neu`, the count goes back to 0 and each loaded row is appended with
    // `appendLoaded`. Element 1 keeps what `neu` put into the members a load does not set; later
    // elements start empty. No entry row follows the loaded ones. Null beyond `MaxPositions`:
    // a record that large is refused rather than loaded in part, since a save of a partly loaded
    // record would drop the rows left out.
    void beginLoad();
    Belegposition *appendLoaded();

    // The add-row command: one more element, numbered after the last, taking over how the last
    // one was entered. False, and nothing changed, at `MaxPositions`.
    bool add(qint64 stdEinheit);
    // The delete-row command on the current position. False, and nothing changed, unless at
    // least two positions remain. The others keep their numbers.
    bool removeCurrent();
    // Exchange a position with its neighbour through element 0, then number all from 1. False,
    // and nothing changed, when there is no neighbour on that side.
    bool moveUp(int index);
    bool moveDown(int index);
    void renumber();

    int PositionenAnzahl() const { return m_anzahl; }
    int PositionErsteZeile() const { return m_ersteZeile; }
    int PositionAktuell() const { return m_currentPosition; }
    // Kept within 1 and the larger of 1 and PositionenAnzahl - (visible rows - 1).
    void setPositionErsteZeile(int index);
    // Kept within 1 and the number of visible rows.
    void setPositionAktuell(int row);
    // Element PositionErsteZeile + PositionAktuell - 1.
    int currentIndex() const { return m_ersteZeile + m_currentPosition - 1; }

    // Elements 1 to PositionenAnzahl (element 1 also while the count is 0, for the entry row).
    Belegposition &operator[](int index);
    const Belegposition &operator[](int index) const;

private:
    void exchange(int a, int b);
    int highestFirstRow() const;

    QVector<Belegposition> m_elements;
    int m_anzahl = 0;
    int m_ersteZeile = 1;
    int m_currentPosition = 1;
    int m_visible = VisibleRows;
};
