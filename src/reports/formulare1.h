#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolBar;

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

// The layout dialog of the report-form catalogue: a fixed sketch of the bands. It takes nothing
// from the catalogue and writes nothing; only "Abbrechen" acts (it closes the dialog).
class formulare1 : public QDialog
{
    Q_OBJECT
public:
    explicit formulare1(QWidget *parent = nullptr);

    void cmdabbrechen_Click();

    QScrollArea *VSViewPort1;
    FormSkizze *pic0;
    QPushButton *cmdabbrechen;
    QPushButton *Command1;
    QPushButton *cmdok;
    QListWidget *List1;
    QToolBar *ActiveBar21;
    QLabel *panuegebinde;
};
