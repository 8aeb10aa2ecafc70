/*
 * Keeps the output mode as text in the tag of `cmdLL` and turns a pick from the list into a click
 * on that button. List index, tag and caption number are the same value, so the entries must stay
 * in the order of `Ausgabemodus`. The handler of the click reads the mode back through `modus`.
 */
#include "druckschalter.h"

#include "reportoutput.h"

#include "common/texte.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

const QString Formular = QStringLiteral("LLButton");

} // namespace

Druckschalter::Druckschalter(QWidget *parent, int suffix)
    : QWidget(parent), cmdLL(new QPushButton(this)), cmdLLDown(new QToolButton(this)), cboLL(new QComboBox(this))
{
    const QString nr = suffix > 0 ? QString::number(suffix) : QString();
    setObjectName(QStringLiteral("Druckschalter") + nr);
    cmdLL->setObjectName(QStringLiteral("cmdLL") + nr);
    cmdLLDown->setObjectName(QStringLiteral("cmdLLDown") + nr);
    cboLL->setObjectName(QStringLiteral("cboLL") + nr);

    cmdLL->setText(Texte::textOrEmpty(Formular, QStringLiteral("cmdll"), {}, QStringLiteral("Caption0")));
    cmdLL->setProperty("Tag", QStringLiteral("0"));
    cmdLLDown->setArrowType(Qt::DownArrow);
    // The list is reached through the arrow, not by Tab: it lies hidden behind the buttons.
    cboLL->setFocusPolicy(Qt::NoFocus);
    {
        // The first entry added to an empty combo box becomes current; the blocker keeps that
        // silent, and the -1 afterwards leaves no mode preselected.
        const QSignalBlocker blocker(cboLL);
        for (int i = 0; i <= Ausgabemodus::Pdf; ++i)
            cboLL->addItem(Texte::textOrEmpty(Formular, QStringLiteral("cmdll%1").arg(i)));
        cboLL->setCurrentIndex(-1);
    }
    cboLL->lower();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cmdLL, 1);
    layout->addWidget(cmdLLDown);
    // The arrow as high as the button beside it.
    cmdLLDown->setFixedSize(cmdLL->sizeHint().height() * 3 / 4, cmdLL->sizeHint().height());

    // The list is connected through `activated`, which also fires when the user picks the current
    // entry again, so the same mode can be run twice in a row.
    connect(cmdLLDown, &QToolButton::clicked, this, &Druckschalter::cmdLLDown_Click);
    connect(cboLL, &QComboBox::activated, this, &Druckschalter::cboLL_Click);
    setFocusProxy(cmdLL);
}

int Druckschalter::modus() const
{
    bool ok = false;
    const int m = cmdLL->property("Tag").toString().toInt(&ok);
    // A text that is no number converts to 0, which is a mode of its own, so the failure is told
    // apart as -1.
    return ok ? m : -1;
}

void Druckschalter::setModus(int modus)
{
    cmdLL->setProperty("Tag", QString::number(modus));
}

void Druckschalter::cboLL_Click(int index)
{
    if (index < 0)
        return;
    // The tag must be set before the click, as the handler reads it. Index 2 writes "2", shows
    // "Caption2" and clicks; on a disabled button the tag and caption change but no click is sent.
    setModus(index);
    cmdLL->setText(Texte::textOrEmpty(Formular, QStringLiteral("cmdll"), {}, QStringLiteral("Caption%1").arg(index)));
    cmdLL->click();
}

void Druckschalter::cmdLLDown_Click()
{
    ComboAufklappen(cboLL);
}

void Druckschalter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No height at the buttons' lower edge: the list opens right below them.
    cboLL->setGeometry(0, height(), width(), 0);
    cboLL->lower();
}
