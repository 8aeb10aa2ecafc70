#pragma once

#include <QLabel>

// A one-line label for texts of any length (a file path in a status line): it asks the layout for
// no more than a moderate width and cuts the text short in the middle where it does not fit, so
// its window never grows past the screen; the whole text stays its text and shows as its tool tip.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the text is shown cut short at the present width.
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect textRect() const;
    QString shownText() const;
};
