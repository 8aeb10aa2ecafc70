/*
 * Draws lines and text, given in twips, into an image that outlives each repaint; the paint event
 * copies that image to the widget and lays the visible overlay lines over it. Drawing calls share
 * one painter, opened by the first of them and ended before the image is shown, handed out or
 * replaced. Points pass through one cached twips factor on the way in, and mouse positions pass
 * through it on the way out. A resize throws the drawing away and signals that it is wanted again.
 */
#include "picturebox.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Moves are reported also while no button is held.
    setMouseTracking(true);
    // Qt does not erase the background first: the image has the widget's size and covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_bild = QImage(QSize(1, 1), QImage::Format_RGB32);
    clearPicture();
}

PictureBox::~PictureBox()
{
    endPainter();
}

QPainter &PictureBox::currentPainter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_bild);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        // One repaint request serves the whole run of calls: the paint event ends the painter, so
        // the next drawing call comes through here again.
        update();
    }
    return *m_painter;
}

void PictureBox::endPainter() const
{
    if (m_painter)
        m_painter.reset();
}

const QImage &PictureBox::bild() const
{
    endPainter();
    // The reference is to the live image: later drawing or clearing changes what the caller sees.
    return m_bild;
}

// At 96 dpi this is 1440 / 96 = 15, so a widget 300 pixels wide measures 4500 twips. Zero means
// not read yet.
double PictureBox::twipsProPixel() const
{
    // Asked for every point drawn: the screen's resolution is read once per size.
    if (m_twipsProPixel <= 0)
        m_twipsProPixel = 1440.0 / logicalDpiX();
    return m_twipsProPixel;
}

double PictureBox::breite() const
{
    return width() * twipsProPixel();
}

double PictureBox::pictureHeightTwips() const
{
    return height() * twipsProPixel();
}

QPointF PictureBox::inPixel(double x, double y) const
{
    const double f = twipsProPixel();
    return {x / f, y / f};
}

QPoint PictureBox::pixel(double x, double y) const
{
    return inPixel(x, y).toPoint();
}

void PictureBox::clearPicture()
{
    endPainter();
    // A widget without extent would give a null image, on which no painter can start.
    const QSize s = size().expandedTo(QSize(1, 1));
    if (m_bild.size() != s)
        m_bild = QImage(s, QImage::Format_RGB32);
    m_bild.fill(palette().color(QPalette::Window));
    update();
}

void PictureBox::linie(double x1, double y1, double x2, double y2, const QColor &farbe, int breite)
{
    QPainter &p = currentPainter();
    const QPointF a = inPixel(x1, y1);
    const QPointF b = inPixel(x2, y2);
    if (a == b && breite > 1) {
        // A dot: the square a wide pen's point covers, filled without a pen.
        p.fillRect(QRect(qRound(a.x() - breite / 2.0), qRound(a.y() - breite / 2.0), breite, breite), farbe);
        return;
    }
    // Curves change colour rarely: the pen is set only when it changes.
    if (p.pen().color() != farbe || p.pen().width() != breite) {
        // The comparison is with the painter's own pen, so a pen changed by text() or a newly
        // started painter is noticed too.
        QPen stift(farbe, breite);
        stift.setCapStyle(Qt::SquareCap);
        p.setPen(stift);
    }
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
}

void PictureBox::setPictureFont(const QString &name, double punkte)
{
    m_pictureFont = QFont(name);
    m_pictureFont.setPointSizeF(punkte);
}

double PictureBox::textWidth(const QString &text) const
{
    return QFontMetricsF(m_pictureFont, this).horizontalAdvance(text) * twipsProPixel();
}

double PictureBox::textHeight(const QString &) const
{
    return QFontMetricsF(m_pictureFont, this).height() * twipsProPixel();
}

void PictureBox::text(double x, double y, const QString &text, const QColor &farbe)
{
    QPainter &p = currentPainter();
    p.setFont(QFont(m_pictureFont, &m_bild));
    p.setPen(farbe);
    const QPointF oben = inPixel(x, y);
    // drawText places the baseline, so the ascent is added to get from the top edge down to it.
    p.drawText(QPointF(oben.x(), oben.y() + QFontMetricsF(m_pictureFont, this).ascent()), text);
}

// Grows the list up to `index`, which must not be negative. Using index 3 first also creates 0 to
// 2, which stay hidden until set. The reference holds only until the list grows again.
PictureBox::Linie &PictureBox::lineOn(int index)
{
    if (index >= m_linien.size())
        m_linien.resize(index + 1);
    return m_linien[index];
}

void PictureBox::setOverlay(int index, const QLineF &twips, const QColor &farbe, bool visible)
{
    lineOn(index) = {twips, farbe, visible};
    update();
}

void PictureBox::setOverlayVisible(int index, bool visible)
{
    lineOn(index).overlayShown = visible;
    update();
}

void PictureBox::setOverlayColour(int index, const QColor &farbe)
{
    lineOn(index).farbe = farbe;
    update();
}

// Reading creates nothing: an index beyond the list gives a null line.
QLineF PictureBox::overlay(int index) const
{
    return index < m_linien.size() ? m_linien[index].twips : QLineF();
}

QColor PictureBox::overlayColour(int index) const
{
    return index < m_linien.size() ? m_linien[index].farbe : QColor();
}

bool PictureBox::overlayVisible(int index) const
{
    return index < m_linien.size() && m_linien[index].overlayShown;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    endPainter();
    QPainter p(this);
    p.drawImage(0, 0, m_bild);
    for (const Linie &l : std::as_const(m_linien)) {
        if (!l.overlayShown)
            continue;
        p.setPen(QPen(l.farbe, 1));
        p.drawLine(inPixel(l.twips.x1(), l.twips.y1()), inPixel(l.twips.x2(), l.twips.y2()));
    }
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_twipsProPixel = 0;
    // Cleared before the signal, so that a receiver draws into an image of the new size and its
    // drawing is not wiped.
    clearPicture();
    emit sizeChanged();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const double f = twipsProPixel();
    emit mousePressed(event->button(), event->modifiers(), event->position().x() * f, event->position().y() * f);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const double f = twipsProPixel();
    emit mouseMoved(event->buttons(), event->modifiers(), event->position().x() * f, event->position().y() * f);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const double f = twipsProPixel();
    emit mouseReleased(event->button(), event->modifiers(), event->position().x() * f, event->position().y() * f);
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    emit tasteGedrueckt(event->key(), event->modifiers());
    // The base class leaves the key unaccepted, so it goes on to the parent widget after the
    // signal.
    QWidget::keyPressEvent(event);
}

void PictureBox::keyReleaseEvent(QKeyEvent *event)
{
    emit keyReleased(event->key(), event->modifiers());
    QWidget::keyReleaseEvent(event);
}
