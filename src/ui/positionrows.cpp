/*
 * Lays a fixed set of field rows over a stretch of the position array and runs the scrolling and
 * the row commands on it. Each of these stores the edited rows first, then changes the array or
 * its first visible element, then fills the rows again; the order matters because a row finds its
 * element only through the current first row. Two flags per row steer this: whether it shows a
 * position, and whether it was edited. Rows count from 0, positions from 1.
 */
#include "positionrows.h"

#include "platform/globals.h"
#include "platform/vbcolor.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

// The array is held by reference and must outlive this object. The scroll bar may be null; the
// rows then stay at the first positions.
PositionRows::PositionRows(PositionArray &positions, QScrollBar *vsb, Hooks hooks, QObject *parent)
    : QObject(parent), m_positions(positions), m_vsb(vsb), m_hooks(std::move(hooks)), m_fields(positions.visibleRows()),
      m_aktiv(positions.visibleRows(), false), m_bearbeitet(positions.visibleRows(), 0)
{
    if (m_vsb)
        connect(m_vsb, &QScrollBar::valueChanged, this, [this] { vsb_Change(); });
}

void PositionRows::setRowFields(int zeile, const QList<QWidget *> &felder)
{
    m_fields[zeile] = felder;
}

QColor PositionRows::inputColour()
{
    return fromVbColor(0xC0FFFF);
}

QColor PositionRows::weiss()
{
    return Qt::white;
}

QColor PositionRows::textColour()
{
    return fromVbColor(0x80000008);
}

void PositionRows::colourField(QWidget *feld, const QColor &hintergrund, const QColor &text)
{
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, hintergrund);
    p.setColor(QPalette::Text, text);
    // A disabled field shows the same colours: a row without a position shows nothing.
    p.setColor(QPalette::Disabled, QPalette::Base, hintergrund);
    p.setColor(QPalette::Disabled, QPalette::Text, text);
    feld->setPalette(p);
}

void PositionRows::onFill(int zeile, Filling art)
{
    // With first row 5, row 2 shows element 7.
    Belegposition &p = m_positions[m_positions.PositionErsteZeile() + zeile];
    if (m_hooks.onFill)
        m_hooks.onFill(zeile, p, art);
    if (m_aktiv[zeile] && m_hooks.onPaint)
        m_hooks.onPaint(zeile, p);
}

void PositionRows::showFirstRows()
{
    LadeSperre = 1;
    ScrollFreigabe = 0;
    const int anzahl = m_positions.PositionenAnzahl();
    const int n = rowCount();
    if (m_vsb) {
        const QSignalBlocker sperre(m_vsb);
        m_vsb->setMinimum(1);
        // With 20 positions and 8 rows the maximum is 13, whose rows show 13 to 20. When all
        // positions fit, minimum and maximum are both 1 and the bar cannot move.
        m_vsb->setMaximum(anzahl > n ? anzahl - n + 1 : 1);
        m_vsb->setFocusPolicy(anzahl > n ? Qt::TabFocus : Qt::NoFocus);
        m_vsb->setValue(1);
    }
    m_positions.setPositionAktuell(1);
    ScrollFreigabe = 1;
    m_positions.setPositionErsteZeile(1);
    const int gezeigt = std::min(anzahl, n);
    for (int i = 0; i < gezeigt; ++i) {
        // Enabled before it is painted, so the fill's colours are those of a row in use.
        m_aktiv[i] = true;
        onFill(i, Filling::Anzeige);
        // Enabling resets the fields to the plain colours and then runs the paint hook again, so
        // the window's own colours come out on top.
        enableRow(i);
    }
    // The active rows thus form one block from row 0, which storeRows relies on when it stops at
    // the first inactive one.
    for (int r = gezeigt; r < n; ++r)
        disableRow(r);
    // Released before the totals are asked for, as they do nothing while it is set.
    LadeSperre = 0;
    if (m_hooks.berechnen)
        m_hooks.berechnen();
}

// Leaves the active flags and the scroll range alone, so it fits only while the number of
// positions is unchanged; after an append or a delete showFirstRows is needed.
void PositionRows::refillRows()
{
    LadeSperre = 1;
    const int gezeigt = std::min(m_positions.PositionenAnzahl(), rowCount());
    for (int i = 0; i < gezeigt; ++i)
        onFill(i, Filling::Laden);
    LadeSperre = 0;
    if (m_hooks.berechnen)
        m_hooks.berechnen();
}

void PositionRows::storeRows()
{
    for (int r = 0; r < rowCount(); ++r) {
        if (!m_aktiv[r])
            return;
        if (m_bearbeitet[r] != 1)
            continue;
        if (m_hooks.speichern)
            m_hooks.speichern(r, m_positions[m_positions.PositionErsteZeile() + r]);
        // Cleared so that the same entry is not stored again, perhaps into another element after
        // scrolling.
        m_bearbeitet[r] = 0;
    }
}

void PositionRows::enableRow(int zeile)
{
    m_aktiv[zeile] = true;
    for (QWidget *f : std::as_const(m_fields[zeile])) {
        f->setEnabled(true);
        colourField(f, weiss(), textColour());
    }
    if (m_hooks.onPaint)
        m_hooks.onPaint(zeile, m_positions[m_positions.PositionErsteZeile() + zeile]);
}

void PositionRows::disableRow(int zeile)
{
    m_aktiv[zeile] = false;
    if (m_hooks.clearRow)
        m_hooks.clearRow(zeile);
    // Text and background get the same grey, so nothing left in the field can be read.
    const QColor grau = fromVbColor(g().Feldfarbe);
    for (QWidget *f : std::as_const(m_fields[zeile])) {
        f->setEnabled(false);
        colourField(f, grau, grau);
    }
}

void PositionRows::vsb_Change()
{
    if (ScrollFreigabe != 1 || !m_vsb)
        return;
    m_vsb->setEnabled(false);
    if (m_hooks.pruefen && !m_hooks.pruefen()) {
        // Back to the rows on show, and the bar stays usable: a dead bar would strand the rows
        // below.
        ScrollFreigabe = 0;
        // Setting the value comes back into this method, which the cleared ScrollFreigabe ends at
        // once.
        m_vsb->setValue(m_positions.PositionErsteZeile());
        ScrollFreigabe = 1;
        m_vsb->setEnabled(true);
        return;
    }
    if (m_hooks.beforePaging)
        m_hooks.beforePaging();
    // Stored while the old first row still holds. Scrolling from 1 to 4, an entry in row 0 belongs
    // to element 1; after the next line row 0 means element 4.
    storeRows();
    m_positions.setPositionErsteZeile(m_vsb->value());
    refillRows();
    m_vsb->setEnabled(true);
}

// ---- Row commands ---------------------------------------------------------------------------

bool PositionRows::checkAndSave(const std::function<bool()> &pruefung)
{
    // Without checkFirst, or without a check, the rows are stored all the same.
    if (m_commands.switches.checkFirst && pruefung && !pruefung())
        return false;
    storeRows();
    return true;
}

void PositionRows::focusField(QWidget *feld)
{
    if (!feld)
        return;
    if (m_commands.focusField)
        m_commands.focusField(feld);
    else
        feld->setFocus(Qt::OtherFocusReason);
}

void PositionRows::insertNewRow()
{
    if (m_commands.newRowAllowed && !m_commands.newRowAllowed())
        return;
    // The field left by the click finishes its own check first.
    if (m_commands.events)
        m_commands.events();
    if (!checkAndSave(m_hooks.pruefen))
        return;
    // Without a hook of the window the array appends the position itself.
    const bool angehaengt = m_commands.onAppend ? m_commands.onAppend() : m_positions.add(0);
    if (!angehaengt)
        return;
    showFirstRows();
    // The new position comes into view at the bottom.
    if (m_vsb)
        m_vsb->setValue(m_vsb->maximum());
    // Moving the bar runs vsb_Change, with its check, store and refill. With 8 rows and a ninth
    // position the maximum is 2, and the rows show 2 to 9.
    if (m_commands.onFormats)
        m_commands.onFormats();
    for (int z = rowCount() - 1; z >= 0; --z) {
        if (!m_aktiv[z])
            continue;
        // Marked only after the scrolling, whose storing would have cleared the mark again.
        if (m_commands.switches.newRowEntered)
            m_bearbeitet[z] = 1;
        if (m_commands.rowField)
            focusField(m_commands.rowField(z));
        break;
    }
}

void PositionRows::deleteRow()
{
    const int n = m_positions.PositionenAnzahl();
    // True also for an empty array; lastRowDeletable lifts it for exactly one position.
    // beginDelete is still called then, so that the window can answer, but nothing is deleted
    // whatever it returns.
    const bool einzige = n < 2 && !(m_commands.switches.lastRowDeletable && n == 1);
    if (m_commands.beginDelete && !m_commands.beginDelete(einzige))
        return;
    if (einzige)
        return;
    // Stored before the removal, while the rows and their elements still match.
    storeRows();
    if (n == 1)
        m_positions.setCount(0);
    else if (!m_positions.removeCurrent())
        return;
    if (m_commands.switches.renumberAfterDelete)
        m_positions.renumber();
    clearEdited();
    showFirstRows();
    if (m_commands.onFormats)
        m_commands.onFormats();
    // Row 0 is inactive once the last position is gone; the focus then goes to withoutRow, or
    // stays where it is if that is null.
    QWidget *erstes = m_commands.rowField && m_aktiv[0] ? m_commands.rowField(0) : nullptr;
    focusField(erstes ? erstes : m_commands.withoutRow.data());
}

void PositionRows::moveRowUp()
{
    moveRow(-1);
}

void PositionRows::moveRowDown()
{
    moveRow(1);
}

void PositionRows::moveRow(int richtung)
{
    // `aktuell` is the visible row counted from 1, while currentIndex() is the place in the array.
    // Moving up from row 3 gives target 2, whose field is rowField(1).
    const int aktuell = m_positions.PositionAktuell();
    // Only inside the visible rows: a position at their edge stays, also when others lie beyond.
    if (richtung < 0 && aktuell < 2)
        return;
    if (richtung > 0 && (aktuell >= rowCount() || m_positions.currentIndex() >= m_positions.PositionenAnzahl()))
        return;
    if (!checkAndSave(m_commands.moveCheck ? m_commands.moveCheck : m_hooks.pruefen))
        return;
    const bool bewegt = richtung < 0 ? m_positions.moveUp(m_positions.currentIndex())
                                     : m_positions.moveDown(m_positions.currentIndex());
    if (!bewegt)
        return;
    const int ziel = aktuell + richtung;
    // The exchange leaves the number of positions as it was, so refilling is enough and the scroll
    // position stays.
    refillRows();
    // The focus moves with the position; the row it enters is the current one.
    if (m_commands.rowField)
        focusField(m_commands.rowField(ziel - 1));
    m_positions.setPositionAktuell(ziel);
}
