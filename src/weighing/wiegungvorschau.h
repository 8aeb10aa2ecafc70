#pragma once

#include "ui_wiegungvorschau.h"

#include <QDialog>

// One weighing picture enlarged, in a sizable window of its own over the weighing window. The
// picture (`img1`, at least 9705 x 7305 twips) and `cmdschliessen` are its form.
class WiegungVorschau : public QDialog, public Ui::WiegungVorschau
{
    Q_OBJECT
public:
    explicit WiegungVorschau(QWidget *parent = nullptr);

    // Translates the window, places it over the weighing window `wiegungen` and shows the picture
    // file `datei`; false when any of it fails, and the window is then not to be shown.
    bool Form_Load(QWidget *wiegungen, const QString &datei);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
