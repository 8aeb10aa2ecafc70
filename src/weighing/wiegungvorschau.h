#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// One weighing picture enlarged, in a sizable window of its own over the weighing window.
class WiegungVorschau : public QDialog
{
    Q_OBJECT
public:
    explicit WiegungVorschau(QWidget *parent = nullptr);

    QLabel *img1;
    QPushButton *cmdschliessen;

    // Translates the window, places it over the weighing window `wiegungen` and shows the picture
    // file `datei`; false when any of it fails, and the window is then not to be shown.
    bool Form_Load(QWidget *wiegungen, const QString &datei);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
