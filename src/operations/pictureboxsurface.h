#pragma once

#include "operations/chartdrawing.h"
#include "ui/picturebox.h"

// The chart drawn on the window's picture box.
class PictureBoxSurface : public ChartSurface
{
public:
    explicit PictureBoxSurface(PictureBox &box) : m_box(box) {}
    double breite() const override { return m_box.breite(); }
    double pictureHeightTwips() const override { return m_box.pictureHeightTwips(); }
    void clearPicture() override { m_box.clearPicture(); }
    void setPictureFont(const QString &name, double punkte) override { m_box.setPictureFont(name, punkte); }
    double textWidth(const QString &text) const override { return m_box.textWidth(text); }
    double textHeight(const QString &text) const override { return m_box.textHeight(text); }
    void text(double x, double y, const QString &text, const QColor &farbe) override { m_box.text(x, y, text, farbe); }
    void linie(double x1, double y1, double x2, double y2, const QColor &farbe, int breite) override
    {
        m_box.linie(x1, y1, x2, y2, farbe, breite);
    }

private:
    PictureBox &m_box;
};
