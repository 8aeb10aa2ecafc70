#pragma once

#include <QColor>
#include <QFrame>

// A colour field: the colour itself is the value, shown as the field's face. The window sets it
// (from a stored VB colour or a colour dialog) and reads it back from here, never from a
// palette. It takes the focus by Tab or click, so that entering it can open the window's colour
// dialog, but nothing can be typed into it.
class ColorSwatch : public QFrame
{
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // The colour as stored: red in the low byte.
    qint32 vbColor() const;
    void setVbColor(qint64 value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::white;
};
