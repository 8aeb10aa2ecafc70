#include "wiegungvorschau.h"

#include "platform/dberror.h"
#include "ui/formularuebersetzen.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

WiegungVorschau::WiegungVorschau(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WiegungVorschau"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setScaledContents(true);
    // 9705 x 7305 twips
    img1->setMinimumSize(647, 487);
    // The picture itself is a way to close the window.
    img1->installEventFilter(this);
    cmdschliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    cmdschliessen->setObjectName(QStringLiteral("cmdschliessen"));
    cmdschliessen->setDefault(true);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(img1, 1);
    l->addWidget(cmdschliessen, 0, Qt::AlignRight);
    connect(cmdschliessen, &QPushButton::clicked, this, &QDialog::accept);
}

bool WiegungVorschau::Form_Load(QWidget *wiegungen, const QString &datei)
{
    try {
        formularuebersetzen(this);
    } catch (const DbError &) {
        return false;
    }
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
