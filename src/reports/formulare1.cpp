#include "formulare1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

const QVector<FormSkizze::Band> &FormSkizze::baender()
{
    static const QVector<Band> b{{QStringLiteral("Kopf"), 0, 70},          {QStringLiteral("Übertrag"), 70, 80},
                                 {QStringLiteral("Überschrift"), 80, 100}, {QStringLiteral("Details"), 100, 120},
                                 {QStringLiteral("Summe"), 120, 140},      {QStringLiteral("Übertrag"), 140, 160},
                                 {QStringLiteral("Fuß"), 160, 200}};
    return b;
}

FormSkizze::FormSkizze(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pic0"));
    // The foot's closing line lies on the sketch's lower edge: one pixel more shows it.
    setFixedSize(Breite * Massstab + 1, Hoehe * Massstab + 1);
    setAutoFillBackground(false);
}

void FormSkizze::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPointSize(8);
    p.setFont(schrift);
    p.setPen(Qt::black);
    const QFontMetrics m(schrift);
    for (const Band &b : baender()) {
        // The name starts at the band's upper edge, as text written from a position does.
        p.drawText(QPoint(1 * Massstab, b.oben * Massstab + m.ascent()), b.name);
        p.drawLine(0, b.unten * Massstab, Breite * Massstab, b.unten * Massstab);
    }
}

formulare1::formulare1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("formulare1"));
    setWindowTitle(QStringLiteral("Form1"));
    setSizeGripEnabled(true);

    ActiveBar21 = new QToolBar(this);
    ActiveBar21->setObjectName(QStringLiteral("ActiveBar21"));
    VSViewPort1 = new QScrollArea(this);
    VSViewPort1->setObjectName(QStringLiteral("VSViewPort1"));
    pic0 = new FormSkizze;
    VSViewPort1->setWidget(pic0);
    panuegebinde = new QLabel(QStringLiteral("Felder"), this);
    panuegebinde->setObjectName(QStringLiteral("panügebinde"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Command1 = new QPushButton(QStringLiteral("&Vorschau"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdok = new QPushButton(QStringLiteral("&Ok"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdabbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdabbrechen->setObjectName(QStringLiteral("cmdabbrechen"));
    // Only "Abbrechen" closes; Enter must not close the dialog through a default button.
    for (QPushButton *b : {Command1, cmdok, cmdabbrechen})
        b->setAutoDefault(false);

    auto *felder = new QVBoxLayout;
    felder->addWidget(panuegebinde);
    felder->addWidget(List1);
    auto *mitte = new QHBoxLayout;
    mitte->addWidget(VSViewPort1, 1);
    mitte->addLayout(felder);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(Command1);
    knoepfe->addWidget(cmdok);
    knoepfe->addWidget(cmdabbrechen);
    auto *l = new QVBoxLayout(this);
    l->addWidget(ActiveBar21);
    l->addLayout(mitte, 1);
    l->addLayout(knoepfe);
    resize(820, 560);

    connect(cmdabbrechen, &QPushButton::clicked, this, &formulare1::cmdabbrechen_Click);
}

void formulare1::cmdabbrechen_Click()
{
    cmdabbrechen->setFocus(Qt::OtherFocusReason);
    reject();
}
