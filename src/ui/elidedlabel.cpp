/*
 * Draws a label's text on one line, cut in the middle when it is too wide, while text() keeps the
 * whole. Painting and the tool tip both rely on the same shortened text, worked out anew from the
 * present width.
 */
#include "elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// Widths in average characters: what the label asks for, and what it can shrink to.
constexpr int PreferredChars = 40;
constexpr int MinimumChars = 8;
} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Ignored lets a layout make the label narrower than its size hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ElidedLabel::sizeHint() const
{
    const QSize voll = QLabel::sizeHint();
    // With an average character 7 pixels wide the limit is 280: a text of 500 asks for 280, one of
    // 120 for 120.
    return {qMin(voll.width(), fontMetrics().averageCharWidth() * PreferredChars), voll.height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize voll = QLabel::minimumSizeHint();
    return {qMin(voll.width(), fontMetrics().averageCharWidth() * MinimumChars), voll.height()};
}

QRect ElidedLabel::textRect() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textRect().width());
}

bool ElidedLabel::isElided() const
{
    return shownText() != text();
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(textRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

bool ElidedLabel::event(QEvent *event)
{
    // A tool tip set by the window takes precedence and is left to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}
