#pragma once

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class ColorSwatch;
class QPushButton;
class QWidget;

// A colour field that opens the window's colour choice each time the user enters it (Tab, a
// click, a program move of the focus), but not when the focus only comes back to it because its
// window was activated again: closing the dialog returns the focus to the field, which would
// otherwise open the dialog again, without end. The choice runs once the focus move is done, and
// never while it is already open.
class FarbwahlBeimBetreten : public QObject
{
    Q_OBJECT
public:
    FarbwahlBeimBetreten(QWidget *feld, std::function<void()> waehlen);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_choose;
    bool m_offen = false;
};

// The colour dialog, started without a preset colour: the chosen colour, or none when the user
// cancelled.
std::optional<QColor> farbdialog();

// A colour field and its "..." button side by side in one row: the button runs `waehlen` when
// clicked, and so does the field when entered if `beimBetreten`.
struct Farbzeile
{
    QWidget *zeile;
    ColorSwatch *feld;
    QPushButton *knopf;
};
Farbzeile farbzeile(const QString &feldname, const QString &knopfname, int breite, std::function<void()> waehlen,
                    bool beimBetreten = true);

// Puts `felder` into a Tab order right after `nach`, in their order.
void nachEinreihen(QList<QWidget *> &reihe, QWidget *nach, const QList<QWidget *> &felder);
