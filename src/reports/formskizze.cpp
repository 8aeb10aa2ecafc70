#include "formskizze.h"

#include <QPainter>

const QVector<FormSkizze::Band> &FormSkizze::baender()
{
    static const QVector<Band> b{{QStringLiteral("Kopf"), 0, 70},          {QStringLiteral("Übertrag"), 70, 80},
                                 {QStringLiteral("Überschrift"), 80, 100}, {QStringLiteral("Details"), 100, 120},
                                 {QStringLiteral("Summe"), 120, 140},      {QStringLiteral("Übertrag"), 140, 160},
                                 {QStringLiteral("Fuß"), 160, 200}};
    return b;
}

FormSkizze::FormSkizze(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pic0"));
    // The foot's closing line lies on the sketch's lower edge: one pixel more shows it.
    setFixedSize(Breite * Massstab + 1, Hoehe * Massstab + 1);
    setAutoFillBackground(false);
}

void FormSkizze::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSize(8);
    p.setFont(schrift);
    p.setPen(Qt::black);
    const QFontMetrics m(schrift);
    for (const Band &b : baender()) {
        // The name starts at the band's upper edge, as text written from a position does.
        p.drawText(QPoint(1 * Massstab, b.oben * Massstab + m.ascent()), b.name);
        p.drawLine(0, b.unten * Massstab, Breite * Massstab, b.unten * Massstab);
    }
}
