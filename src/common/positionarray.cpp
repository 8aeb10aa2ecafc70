/*
 * Holds the positions from index 1 on, together with a scroll position and a current row. The
 * vector has at least two elements at any time, so element 1 can be reached even at a count of 0;
 * `m_anzahl` alone says how many positions there are. A load runs through `neu`, `beginLoad` and
 * one `appendLoaded` for each row.
 */
#include "positionarray.h"

#include <algorithm>

// At least one row, because `setPositionAktuell` clamps to 1 up to this number and needs a range
// that is not empty.
PositionArray::PositionArray(int visible) : m_visible(std::max(1, visible))
{
    m_elements.resize(2);
}

void PositionArray::setCount(int anzahl)
{
    anzahl = std::clamp(anzahl, 0, int(MaxPositions));
    m_elements.resize(std::max(anzahl, 1) + 1);
    // Starts after the old count, not the old vector size: element 1 exists at a count of 0 too
    // and may hold former values.
    for (int d = m_anzahl + 1; d <= anzahl; ++d) {
        m_elements[d] = Belegposition();
        m_elements[d].position = d;
    }
    m_anzahl = anzahl;
    m_ersteZeile = 1;
    m_currentPosition = 1;
}

void PositionArray::neu(qint64 stdEinheit)
{
    m_elements = QVector<Belegposition>(2);
    Belegposition &p = m_elements[1];
    p.position = 1;
    p.anzahleingabe = 1;
    p.preiseingabe = 1;
    p.einheit = stdEinheit;
    p.text = QString();
    m_anzahl = 1;
    m_ersteZeile = 1;
    m_currentPosition = 1;
}

void PositionArray::beginLoad()
{
    m_anzahl = 0;
    m_ersteZeile = 1;
    m_currentPosition = 1;
}

Belegposition *PositionArray::appendLoaded()
{
    if (m_anzahl >= MaxPositions)
        return nullptr;
    ++m_anzahl;
    if (m_elements.size() <= m_anzahl)
        m_elements.resize(m_anzahl + 1);
    // Points into the vector, whose growth can move the elements; a row has to be filled before
    // the next one is appended.
    return &m_elements[m_anzahl];
}

bool PositionArray::add(qint64 stdEinheit)
{
    if (m_anzahl >= MaxPositions)
        return false;
    ++m_anzahl;
    if (m_elements.size() <= m_anzahl)
        m_elements.resize(m_anzahl + 1);
    if (m_anzahl >= 2) {
        // Referred to only after the resize above, which could have moved it.
        const Belegposition &vorher = m_elements[m_anzahl - 1];
        Belegposition neu;
        // Continues the last number, not the index: with number 2 removed from 1, 2, 3, the new
        // position gets 4.
        neu.position = vorher.position + 1;
        neu.anzahleingabe = vorher.anzahleingabe;
        neu.preiseingabe = vorher.preiseingabe;
        neu.einheit = stdEinheit;
        m_elements[m_anzahl] = neu;
    }
    return true;
}

bool PositionArray::removeCurrent()
{
    const int aktuell = currentIndex();
    // The current row is limited by the visible rows, not by the count, so it can stand below the
    // last position; then nothing is removed.
    if (m_anzahl < 2 || aktuell < 1 || aktuell > m_anzahl)
        return false;
    m_elements.remove(aktuell);
    --m_anzahl;
    m_elements.resize(m_anzahl + 1);
    // With 8 visible rows, going from 10 positions to 9 lowers the highest first row from 3 to 2.
    m_ersteZeile = std::min(m_ersteZeile, highestFirstRow());
    return true;
}

void PositionArray::exchange(int a, int b)
{
    m_elements[0] = m_elements[a];
    m_elements[a] = m_elements[b];
    m_elements[b] = m_elements[0];
}

bool PositionArray::moveUp(int index)
{
    if (index < 2 || index > m_anzahl)
        return false;
    // The current row does not move along: if it stood on `index`, it now stands on the former
    // neighbour.
    exchange(index, index - 1);
    renumber();
    return true;
}

bool PositionArray::moveDown(int index)
{
    if (index < 1 || index >= m_anzahl)
        return false;
    exchange(index, index + 1);
    renumber();
    return true;
}

void PositionArray::renumber()
{
    for (int i = 1; i <= m_anzahl; ++i)
        m_elements[i].position = i;
}

int PositionArray::highestFirstRow() const
{
    return std::max(1, m_anzahl - (m_visible - 1));
}

void PositionArray::setPositionErsteZeile(int index)
{
    m_ersteZeile = std::clamp(index, 1, highestFirstRow());
}

void PositionArray::setPositionAktuell(int row)
{
    m_currentPosition = std::clamp(row, 1, m_visible);
}

Belegposition &PositionArray::operator[](int index)
{
    // Tests the vector's size rather than the count, which admits element 1 for the entry row.
    Q_ASSERT(index >= 1 && index < m_elements.size());
    return m_elements[index];
}

const Belegposition &PositionArray::operator[](int index) const
{
    Q_ASSERT(index >= 1 && index < m_elements.size());
    return m_elements[index];
}
