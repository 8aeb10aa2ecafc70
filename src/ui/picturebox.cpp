#include "picturebox.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_bild = QImage(QSize(1, 1), QImage::Format_RGB32);
    leeren();
}

PictureBox::~PictureBox()
{
    malerBeenden();
}

QPainter &PictureBox::maler()
{
    if (!m_maler) {
        m_maler = std::make_unique<QPainter>(&m_bild);
        m_maler->setRenderHint(QPainter::Antialiasing, false);
        update();
    }
    return *m_maler;
}

void PictureBox::malerBeenden() const
{
    if (m_maler)
        m_maler.reset();
}

const QImage &PictureBox::bild() const
{
    malerBeenden();
    return m_bild;
}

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

double PictureBox::hoehe() const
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

void PictureBox::leeren()
{
    malerBeenden();
    const QSize s = size().expandedTo(QSize(1, 1));
    if (m_bild.size() != s)
        m_bild = QImage(s, QImage::Format_RGB32);
    m_bild.fill(palette().color(QPalette::Window));
    update();
}

void PictureBox::linie(double x1, double y1, double x2, double y2, const QColor &farbe, int breite)
{
    QPainter &p = maler();
    const QPointF a = inPixel(x1, y1);
    const QPointF b = inPixel(x2, y2);
    if (a == b && breite > 1) {
        // A dot: the square a wide pen's point covers, filled without a pen.
        p.fillRect(QRect(qRound(a.x() - breite / 2.0), qRound(a.y() - breite / 2.0), breite, breite), farbe);
        return;
    }
    // Curves change colour rarely: the pen is set only when it changes.
    if (p.pen().color() != farbe || p.pen().width() != breite) {
        QPen stift(farbe, breite);
        stift.setCapStyle(Qt::SquareCap);
        p.setPen(stift);
    }
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
}

void PictureBox::setSchrift(const QString &name, double punkte)
{
    m_schrift = QFont(name);
    m_schrift.setPointSizeF(punkte);
}

double PictureBox::textBreite(const QString &text) const
{
    return QFontMetricsF(m_schrift, this).horizontalAdvance(text) * twipsProPixel();
}

double PictureBox::textHoehe(const QString &) const
{
    return QFontMetricsF(m_schrift, this).height() * twipsProPixel();
}

void PictureBox::text(double x, double y, const QString &text, const QColor &farbe)
{
    QPainter &p = maler();
    p.setFont(QFont(m_schrift, &m_bild));
    p.setPen(farbe);
    const QPointF oben = inPixel(x, y);
    p.drawText(QPointF(oben.x(), oben.y() + QFontMetricsF(m_schrift, this).ascent()), text);
}

PictureBox::Linie &PictureBox::linieAn(int index)
{
    if (index >= m_linien.size())
        m_linien.resize(index + 1);
    return m_linien[index];
}

void PictureBox::setUeberlagerung(int index, const QLineF &twips, const QColor &farbe, bool sichtbar)
{
    linieAn(index) = {twips, farbe, sichtbar};
    update();
}

void PictureBox::setUeberlagerungSichtbar(int index, bool sichtbar)
{
    linieAn(index).sichtbar = sichtbar;
    update();
}

void PictureBox::setUeberlagerungFarbe(int index, const QColor &farbe)
{
    linieAn(index).farbe = farbe;
    update();
}

QLineF PictureBox::ueberlagerung(int index) const
{
    return index < m_linien.size() ? m_linien[index].twips : QLineF();
}

QColor PictureBox::ueberlagerungFarbe(int index) const
{
    return index < m_linien.size() ? m_linien[index].farbe : QColor();
}

bool PictureBox::ueberlagerungSichtbar(int index) const
{
    return index < m_linien.size() && m_linien[index].sichtbar;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    malerBeenden();
    QPainter p(this);
    p.drawImage(0, 0, m_bild);
    for (const Linie &l : std::as_const(m_linien)) {
        if (!l.sichtbar)
            continue;
        p.setPen(QPen(l.farbe, 1));
        p.drawLine(inPixel(l.twips.x1(), l.twips.y1()), inPixel(l.twips.x2(), l.twips.y2()));
    }
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_twipsProPixel = 0;
    leeren();
    emit groesseGeaendert();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const double f = twipsProPixel();
    emit mausGedrueckt(event->button(), event->modifiers(), event->position().x() * f, event->position().y() * f);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const double f = twipsProPixel();
    emit mausBewegt(event->buttons(), event->modifiers(), event->position().x() * f, event->position().y() * f);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const double f = twipsProPixel();
    emit mausLosgelassen(event->button(), event->modifiers(), event->position().x() * f, event->position().y() * f);
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    emit tasteGedrueckt(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

void PictureBox::keyReleaseEvent(QKeyEvent *event)
{
    emit tasteLosgelassen(event->key(), event->modifiers());
    QWidget::keyReleaseEvent(event);
}
