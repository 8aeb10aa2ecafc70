#include "positionrows.h"

#include "platform/globals.h"
#include "platform/vbcolor.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

PositionRows::PositionRows(PositionArray &positionen, QScrollBar *vsb, Hooks hooks, QObject *parent)
    : QObject(parent), m_positionen(positionen), m_vsb(vsb), m_hooks(std::move(hooks)),
      m_felder(positionen.sichtbareZeilen()), m_aktiv(positionen.sichtbareZeilen(), false),
      m_bearbeitet(positionen.sichtbareZeilen(), 0)
{
    if (m_vsb)
        connect(m_vsb, &QScrollBar::valueChanged, this, [this] { vsb_Change(); });
}

void PositionRows::setFelder(int zeile, const QList<QWidget *> &felder)
{
    m_felder[zeile] = felder;
}

QColor PositionRows::eingabefarbe()
{
    return fromVbColor(0xC0FFFF);
}

QColor PositionRows::weiss()
{
    return Qt::white;
}

QColor PositionRows::textfarbe()
{
    return fromVbColor(0x80000008);
}

void PositionRows::faerben(QWidget *feld, const QColor &hintergrund, const QColor &text)
{
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, hintergrund);
    p.setColor(QPalette::Text, text);
    // A disabled field shows the same colours: a row without a position shows nothing.
    p.setColor(QPalette::Disabled, QPalette::Base, hintergrund);
    p.setColor(QPalette::Disabled, QPalette::Text, text);
    feld->setPalette(p);
}

void PositionRows::fuellen(int zeile, Fuellung art)
{
    Belegposition &p = m_positionen[m_positionen.PositionErsteZeile() + zeile];
    if (m_hooks.fuellen)
        m_hooks.fuellen(zeile, p, art);
    if (m_aktiv[zeile] && m_hooks.malen)
        m_hooks.malen(zeile, p);
}

void PositionRows::felderanzeige()
{
    LadeSperre = 1;
    ScrollFreigabe = 0;
    const int anzahl = m_positionen.PositionenAnzahl();
    const int n = zeilen();
    if (m_vsb) {
        const QSignalBlocker sperre(m_vsb);
        m_vsb->setMinimum(1);
        m_vsb->setMaximum(anzahl > n ? anzahl - n + 1 : 1);
        m_vsb->setFocusPolicy(anzahl > n ? Qt::TabFocus : Qt::NoFocus);
        m_vsb->setValue(1);
    }
    m_positionen.setPositionAktuell(1);
    ScrollFreigabe = 1;
    m_positionen.setPositionErsteZeile(1);
    const int gezeigt = std::min(anzahl, n);
    for (int i = 0; i < gezeigt; ++i) {
        // Enabled before it is painted, so the fill's colours are those of a row in use.
        m_aktiv[i] = true;
        fuellen(i, Fuellung::Anzeige);
        felderaktivieren(i);
    }
    for (int r = gezeigt; r < n; ++r)
        FelderDeaktivieren(r);
    LadeSperre = 0;
    if (m_hooks.berechnen)
        m_hooks.berechnen();
}

void PositionRows::felderladen()
{
    LadeSperre = 1;
    const int gezeigt = std::min(m_positionen.PositionenAnzahl(), zeilen());
    for (int i = 0; i < gezeigt; ++i)
        fuellen(i, Fuellung::Laden);
    LadeSperre = 0;
    if (m_hooks.berechnen)
        m_hooks.berechnen();
}

void PositionRows::felderspeichern()
{
    for (int r = 0; r < zeilen(); ++r) {
        if (!m_aktiv[r])
            return;
        if (m_bearbeitet[r] != 1)
            continue;
        if (m_hooks.speichern)
            m_hooks.speichern(r, m_positionen[m_positionen.PositionErsteZeile() + r]);
        m_bearbeitet[r] = 0;
    }
}

void PositionRows::felderaktivieren(int zeile)
{
    m_aktiv[zeile] = true;
    for (QWidget *f : std::as_const(m_felder[zeile])) {
        f->setEnabled(true);
        faerben(f, weiss(), textfarbe());
    }
    if (m_hooks.malen)
        m_hooks.malen(zeile, m_positionen[m_positionen.PositionErsteZeile() + zeile]);
}

void PositionRows::FelderDeaktivieren(int zeile)
{
    m_aktiv[zeile] = false;
    if (m_hooks.leeren)
        m_hooks.leeren(zeile);
    const QColor grau = fromVbColor(g().Feldfarbe);
    for (QWidget *f : std::as_const(m_felder[zeile])) {
        f->setEnabled(false);
        faerben(f, grau, grau);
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
        m_vsb->setValue(m_positionen.PositionErsteZeile());
        ScrollFreigabe = 1;
        m_vsb->setEnabled(true);
        return;
    }
    if (m_hooks.vorDemBlaettern)
        m_hooks.vorDemBlaettern();
    felderspeichern();
    m_positionen.setPositionErsteZeile(m_vsb->value());
    felderladen();
    m_vsb->setEnabled(true);
}

// ---- Row commands ---------------------------------------------------------------------------

bool PositionRows::checkAndSave(const std::function<bool()> &pruefung)
{
    if (m_befehle.schalter.checkFirst && pruefung && !pruefung())
        return false;
    felderspeichern();
    return true;
}

void PositionRows::focusField(QWidget *feld)
{
    if (!feld)
        return;
    if (m_befehle.focusField)
        m_befehle.focusField(feld);
    else
        feld->setFocus(Qt::OtherFocusReason);
}

void PositionRows::neueZeile()
{
    if (m_befehle.newRowAllowed && !m_befehle.newRowAllowed())
        return;
    // The field left by the click finishes its own check first.
    if (m_befehle.ereignisse)
        m_befehle.ereignisse();
    if (!checkAndSave(m_hooks.pruefen))
        return;
    const bool angehaengt = m_befehle.anhaengen ? m_befehle.anhaengen() : m_positionen.add(0);
    if (!angehaengt)
        return;
    felderanzeige();
    // The new position comes into view at the bottom.
    if (m_vsb)
        m_vsb->setValue(m_vsb->maximum());
    if (m_befehle.formate)
        m_befehle.formate();
    for (int z = zeilen() - 1; z >= 0; --z) {
        if (!m_aktiv[z])
            continue;
        if (m_befehle.schalter.newRowEntered)
            m_bearbeitet[z] = 1;
        if (m_befehle.zeilenfeld)
            focusField(m_befehle.zeilenfeld(z));
        break;
    }
}

void PositionRows::zeileLoeschen()
{
    const int n = m_positionen.PositionenAnzahl();
    const bool einzige = n < 2 && !(m_befehle.schalter.lastRowDeletable && n == 1);
    if (m_befehle.loeschenBeginnen && !m_befehle.loeschenBeginnen(einzige))
        return;
    if (einzige)
        return;
    felderspeichern();
    if (n == 1)
        m_positionen.setAnzahl(0);
    else if (!m_positionen.removeCurrent())
        return;
    if (m_befehle.schalter.renumberAfterDelete)
        m_positionen.renumber();
    bearbeitetLoeschen();
    felderanzeige();
    if (m_befehle.formate)
        m_befehle.formate();
    QWidget *erstes = m_befehle.zeilenfeld && m_aktiv[0] ? m_befehle.zeilenfeld(0) : nullptr;
    focusField(erstes ? erstes : m_befehle.ohneZeile.data());
}

void PositionRows::zeileNachOben()
{
    verschieben(-1);
}

void PositionRows::zeileNachUnten()
{
    verschieben(1);
}

void PositionRows::verschieben(int richtung)
{
    const int aktuell = m_positionen.PositionAktuell();
    // Only inside the visible rows: a position at their edge stays, also when others lie beyond.
    if (richtung < 0 && aktuell < 2)
        return;
    if (richtung > 0 && (aktuell >= zeilen() || m_positionen.currentIndex() >= m_positionen.PositionenAnzahl()))
        return;
    if (!checkAndSave(m_befehle.moveCheck ? m_befehle.moveCheck : m_hooks.pruefen))
        return;
    const bool bewegt = richtung < 0 ? m_positionen.moveUp(m_positionen.currentIndex())
                                     : m_positionen.moveDown(m_positionen.currentIndex());
    if (!bewegt)
        return;
    const int ziel = aktuell + richtung;
    felderladen();
    // The focus moves with the position; the row it enters is the current one.
    if (m_befehle.zeilenfeld)
        focusField(m_befehle.zeilenfeld(ziel - 1));
    m_positionen.setPositionAktuell(ziel);
}
