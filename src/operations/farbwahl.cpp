/*
 * Builds a row of colour swatch and button, and starts the colour choice when the swatch is
 * entered. The event filter only queues the choice; m_offen blocks a second one until the first
 * has returned. The dialog call and the Tab-order insertion are separate helpers that callers
 * combine with the row.
 */
#include "farbwahl.h"

#include "platform/dialogs.h"
#include "ui/colorswatch.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The field is the parent, so deleting the field deletes this filter too.
FarbwahlBeimBetreten::FarbwahlBeimBetreten(QWidget *feld, std::function<void()> waehlen)
    : QObject(feld), m_choose(std::move(waehlen))
{
    feld->installEventFilter(this);
}

bool FarbwahlBeimBetreten::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn || m_offen)
        return false;
    const Qt::FocusReason grund = static_cast<QFocusEvent *>(event)->reason();
    if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
        return false;
    m_offen = true;
    QPointer<QObject> lebt(watched);
    QMetaObject::invokeMethod(
        this,
        [this, lebt] {
            if (lebt)
                m_choose();
            m_offen = false;
        },
        Qt::QueuedConnection);
    return false;
}

std::optional<QColor> farbdialog()
{
    return dialogs().chooseColor(QColor(), QString());
}

Farbzeile farbzeile(const QString &feldname, const QString &knopfname, int breite, std::function<void()> waehlen,
                    bool beimBetreten)
{
    Farbzeile z;
    z.zeile = new QWidget;
    auto *l = new QHBoxLayout(z.zeile);
    l->setContentsMargins(0, 0, 0, 0);
    z.feld = new ColorSwatch;
    z.feld->setObjectName(feldname);
    z.feld->setFixedWidth(breite);
    z.knopf = new QPushButton(QStringLiteral("..."));
    z.knopf->setObjectName(knopfname);
    // Half the swatch's width but at least 24: breite 60 gives 30, breite 40 gives 24.
    z.knopf->setFixedWidth(qMax(24, breite / 2));
    l->addWidget(z.feld);
    l->addWidget(z.knopf);
    l->addStretch();
    if (beimBetreten)
        new FarbwahlBeimBetreten(z.feld, waehlen);
    QObject::connect(z.knopf, &QPushButton::clicked, z.feld, waehlen);
    return z;
}

void nachEinreihen(QList<QWidget *> &reihe, QWidget *nach, const QList<QWidget *> &felder)
{
    // If `nach` is not in the list, indexOf gives -1, so i starts at 0 and the fields go to the
    // front.
    qsizetype i = reihe.indexOf(nach) + 1;
    for (QWidget *f : felder)
        reihe.insert(i++, f);
}
