/*
 * Shows one picture file in a dialog that closes through its button or a mouse release on the
 * picture. The constructor wires both ways; Form_Load then translates, places and fills the
 * window, and its result decides whether the caller may show it.
 */
#include "wiegungvorschau.h"

#include "platform/dberror.h"
#include "ui/formularuebersetzen.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

WiegungVorschau::WiegungVorschau(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The picture itself is a way to close the window.
    img1->installEventFilter(this);
    connect(cmdschliessen, &QPushButton::clicked, this, &QDialog::accept);
}

bool WiegungVorschau::Form_Load(QWidget *wiegungen, const QString &datei)
{
    try {
        formularuebersetzen(this);
    } catch (const DbError &) {
        return false;
    }
    // At 15 twips a pixel, 3200 / 15 gives 213 and 2100 / 15 gives 140.
    if (wiegungen)
        // 3200 and 2100 twips from the weighing window's corner.
        move(wiegungen->mapToGlobal(QPoint(0, 0)) + QPoint(213, 140));
    const QPixmap bild(datei);
    if (bild.isNull())
        return false;
    img1->setPixmap(bild);
    return true;
}

bool WiegungVorschau::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == img1 && event->type() == QEvent::MouseButtonRelease)
        accept();
    return QDialog::eventFilter(watched, event);
}
