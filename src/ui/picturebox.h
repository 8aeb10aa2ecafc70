#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QVector>
#include <QWidget>

#include <memory>

class QPainter;

// A drawing surface measured in twips (1/1440 inch), origin top left, y down. What is drawn goes
// into a persistent image, so repainting, moving the overlay lines or covering the widget leaves
// the drawing in place. Overlay lines (cursor and marker lines) are painted over the image and
// moved without touching it. Mouse and key events arrive in twips with their modifiers.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    // Twips per pixel of the screen the widget is on.
    double twipsProPixel() const;
    // The outer size in twips.
    double breite() const;
    double pictureHeightTwips() const;

    // Clears the image to the background colour (the window colour).
    void clearPicture();
    // A line in a colour and pen width (pixels); a line from a point to itself with a width above
    // 1 is a dot.
    void linie(double x1, double y1, double x2, double y2, const QColor &farbe, int breite = 1);
    void setPictureFont(const QString &name, double punkte);
    QFont pictureFont() const { return m_pictureFont; }
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;
    // Text with its top left corner at (x, y).
    void text(double x, double y, const QString &text, const QColor &farbe = Qt::black);

    // Overlay lines by index (created on first use); hidden ones are not painted.
    void setOverlay(int index, const QLineF &twips, const QColor &farbe, bool visible = true);
    void setOverlayVisible(int index, bool visible);
    void setOverlayColour(int index, const QColor &farbe);
    QLineF overlay(int index) const;
    QColor overlayColour(int index) const;
    bool overlayVisible(int index) const;

    // The persistent image, in pixels, with everything drawn so far.
    const QImage &bild() const;
    // The pixel of a point given in twips.
    QPoint pixel(double x, double y) const;

signals:
    void mousePressed(Qt::MouseButton taste, Qt::KeyboardModifiers umschalt, double x, double y);
    void mouseMoved(Qt::MouseButtons tasten, Qt::KeyboardModifiers umschalt, double x, double y);
    void mouseReleased(Qt::MouseButton taste, Qt::KeyboardModifiers umschalt, double x, double y);
    void tasteGedrueckt(int taste, Qt::KeyboardModifiers umschalt);
    void keyReleased(int taste, Qt::KeyboardModifiers umschalt);
    // The size changed: the image was cleared and wants drawing again.
    void sizeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    struct Linie
    {
        QLineF twips;
        QColor farbe;
        bool overlayShown = false;
    };
    Linie &lineOn(int index);
    QPointF inPixel(double x, double y) const;
    // One painter for a run of drawing calls, ended before the image is shown or read: a
    // painter per line would cost more than the line.
    QPainter &currentPainter();
    void endPainter() const;
    QImage m_bild;
    mutable std::unique_ptr<QPainter> m_painter;
    mutable double m_twipsProPixel = 0;
    QFont m_pictureFont;
    QVector<Linie> m_linien;
};
