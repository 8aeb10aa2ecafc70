#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

// The sketch of a report page's bands, from the head to the foot, on a light grey area; heights
// in the sketch's own units, which the area scales.
class FormSkizze : public QWidget
{
    Q_OBJECT
public:
    struct Band
    {
        QString name;
        int oben;  // the name is written from here down
        int unten; // the closing line
    };
    static const QVector<Band> &baender();
    static constexpr int Breite = 210;
    static constexpr int Hoehe = 200;
    // Pixels per unit.
    static constexpr int Massstab = 3;

    explicit FormSkizze(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
