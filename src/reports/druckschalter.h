#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QPushButton;
class QToolButton;

// The print command of a window: the button `cmdLL` runs the output mode its tag holds ("0" to
// "5", Ausgabemodus), the arrow `cmdLLDown` beside it opens the mode list `cboLL`, which lies
// behind the two buttons so that its list opens right under them. Choosing an entry writes its
// index into the tag, gives `cmdLL` the caption of that mode and runs `cmdLL`'s click, so the
// window's `cmdLL_Click` prints at once. The window connects `cmdLL`'s `clicked` to its handler.
//
// A window with several print commands numbers them: suffix 1 names the controls "cmdLL1",
// "cmdLLDown1" and "cboLL1". The mode list and the captions are texts of the form "LLButton"
// (elements "cmdll0" to "cmdll5"; element "cmdll", properties "Caption0" to "Caption5").
class Druckschalter : public QWidget
{
    Q_OBJECT
public:
    explicit Druckschalter(QWidget *parent = nullptr, int suffix = 0);

    QPushButton *cmdLL;
    QToolButton *cmdLLDown;
    QComboBox *cboLL;

    // The mode in the tag of `cmdLL`; -1 when the tag holds none.
    int modus() const;
    // The tag as the window's design sets it (the caption stays the window's own).
    void setModus(int modus);

    // A mode chosen from the list.
    void cboLL_Click(int index);
    // `ComboAufklappen` on the mode list.
    void cmdLLDown_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
