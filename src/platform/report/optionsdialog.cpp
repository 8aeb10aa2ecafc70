#include "optionsdialog.h"

#include "platform/dialogs.h"
#include "platform/report/reporttexts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Report {

namespace {

QString t(const QString &property)
{
    return text(QStringLiteral("Optionen"), property);
}

} // namespace

std::optional<OutputChoice> OptionsDialog::exec(const QString &title, const OutputChoice &preset,
                                                const QStringList &printers)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ReportOptions"));
    dialog.setWindowTitle(title);
    auto *frame = new QGroupBox(t(QStringLiteral("fraausgabe")), &dialog);
    frame->setObjectName(QStringLiteral("fraAusgabe"));
    auto *grid = new QGridLayout(frame);
    QButtonGroup targets(&dialog);
    const struct
    {
        const char *name;
        const char *target;
    } options[] = {{"optVorschau", "PRV"}, {"optDrucker", "PRN"}, {"optPdf", "PDF"}, {"optXls", "XLS"}};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(options[i].name);
        auto *b = new QRadioButton(t(name.toLower()), frame);
        b->setObjectName(name);
        b->setProperty("target", QString::fromLatin1(options[i].target));
        targets.addButton(b, i);
        grid->addWidget(b, i, 0);
    }
    auto *printer = new QComboBox(frame);
    printer->setObjectName(QStringLiteral("cboDrucker"));
    printer->addItems(printers);
    printer->setCurrentIndex(std::max(0, int(printers.indexOf(preset.printer))));
    grid->addWidget(printer, 1, 1);
    grid->setColumnStretch(1, 1);
    QAbstractButton *paper = targets.button(1);
    paper->setEnabled(!printers.isEmpty());
    for (QAbstractButton *b : targets.buttons()) {
        if (b->property("target").toString() == preset.target && b->isEnabled())
            b->setChecked(true);
    }
    if (!targets.checkedButton())
        targets.button(0)->setChecked(true);
    printer->setEnabled(paper->isChecked());
    QObject::connect(paper, &QAbstractButton::toggled, printer, &QWidget::setEnabled);

    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *ok = buttons->addButton(t(QStringLiteral("cmdok")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdok"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(t(QStringLiteral("cmdabbrechen")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdabbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(frame);
    layout->addWidget(buttons);
    // The frame shows the caller's title whole.
    dialog.setMinimumWidth(std::max(dialog.sizeHint().width(), Dialogs::titleWidth(title)));
    targets.checkedButton()->setFocus();

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    OutputChoice choice{targets.checkedButton()->property("target").toString(), QString()};
    if (choice.target == u"PRN")
        choice.printer = printer->currentText();
    return choice;
}

} // namespace Report
