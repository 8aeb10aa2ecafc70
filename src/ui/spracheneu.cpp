#include "spracheneu.h"

#include "platform/globals.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

spracheneu::spracheneu(QWidget *parent)
    : QDialog(parent), lstSprache(new QListWidget(this)), cmdok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("spracheneu"));
    setWindowTitle(g().Programmtitel);
    setModal(true);
    lstSprache->setObjectName(QStringLiteral("lstSprache"));
    cmdok->setObjectName(QStringLiteral("cmdok"));
    lstSprache->addItems({QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Français"),
                          QStringLiteral("Italiano"), QStringLiteral("Magyar")});
    lstSprache->setCurrentRow(0);
    cmdok->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstSprache);
    layout->addWidget(cmdok);
    connect(cmdok, &QPushButton::clicked, this, &spracheneu::cmdok_Click);
    connect(lstSprache, &QListWidget::itemDoubleClicked, this, &spracheneu::cmdok_Click);
}

void spracheneu::cmdok_Click()
{
    m_gewaehlt = qMax(0, lstSprache->currentRow()) + 1;
    g().SpracheNr = m_gewaehlt;
    accept();
}
