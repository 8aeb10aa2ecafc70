/*
 * Lets code that draws on a ChartSurface paint on a PictureBox: each call goes straight to the box
 * with its arguments unchanged, and no drawing state is kept here.
 */
#pragma once

#include "operations/chartdrawing.h"
#include "ui/picturebox.h"

// The chart drawn on the window's picture box.
class PictureBoxSurface : public ChartSurface
{
public:
    explicit PictureBoxSurface(PictureBox &box) : m_box(box) {}
    double breite() const override { return m_box.breite(); }
    // This is the picture's height in twips; no conversion takes place here.
    double hoehe() const override { return m_box.pictureHeightTwips(); }
    void leeren() override { m_box.clearPicture(); }
    void setSchrift(const QString &name, double punkte) override { m_box.setPictureFont(name, punkte); }
    double textBreite(const QString &text) const override { return m_box.textWidth(text); }
    double textHoehe(const QString &text) const override { return m_box.textHeight(text); }
    void text(double x, double y, const QString &text, const QColor &farbe) override { m_box.text(x, y, text, farbe); }
    void linie(double x1, double y1, double x2, double y2, const QColor &farbe, int breite) override
    {
        m_box.linie(x1, y1, x2, y2, farbe, breite);
    }

private:
    // Held by reference and not owned, so the box must outlive this surface.
    PictureBox &m_box;
};
