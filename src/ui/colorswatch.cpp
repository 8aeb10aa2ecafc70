#include "colorswatch.h"

#include "platform/vbcolor.h"

#include <QLineEdit>
#include <QPainter>

ColorSwatch::ColorSwatch(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    // As high as a text field beside it, however tight the window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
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
    QLineEdit zeile;
    return {6 * fontMetrics().height(), zeile.sizeHint().height()};
}

void ColorSwatch::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.fillRect(contentsRect(), m_color);
    if (hasFocus()) {
        // A dotted line inside the edge, in a colour that stands out from the face.
        p.setPen(QPen(m_color.lightness() < 128 ? Qt::white : Qt::black, 1, Qt::DotLine));
        p.drawRect(contentsRect().adjusted(1, 1, -2, -2));
    }
}
