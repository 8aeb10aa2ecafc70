#include "colorswatch.h"

#include "platform/vbcolor.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
}

void ColorSwatch::setColor(const QColor &color)
{
    m_color = color;
    update();
}

qint32 ColorSwatch::vbColor() const
{
    return toVbColor(m_color);
}

void ColorSwatch::setVbColor(qint64 value)
{
    setColor(fromVbColor(value));
}

QSize ColorSwatch::sizeHint() const
{
    return {6 * fontMetrics().height(), fontMetrics().height() + 8};
}

void ColorSwatch::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.fillRect(contentsRect(), m_color);
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = contentsRect().adjusted(2, 2, -2, -2);
        o.backgroundColor = m_color;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}
