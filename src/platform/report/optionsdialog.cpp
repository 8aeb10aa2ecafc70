/*
 * Runs a modal dialog that turns a title, a preset and a printer list into the chosen output
 * target, or into nothing when it is rejected. The form's radio buttons carry their target codes
 * as a dynamic property, which is matched against the preset on the way in and read back from the
 * checked button on the way out.
 */
#include "optionsdialog.h"

#include "platform/dialogs.h"
#include "platform/report/reporttexts.h"

#include "ui_optionsdialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

namespace Report {

namespace {

QString t(const QString &property)
{
    return text(QStringLiteral("Optionen"), property);
}

// The form's frame of targets; each choice carries its target code. The captions come from the
// language's texts.
class Options : public QDialog, public Ui::ReportOptions
{
public:
    explicit Options(QWidget *parent) : QDialog(parent) { setupUi(this); }
};

} // namespace

std::optional<OutputChoice> OptionsDialog::exec(const QString &title, const OutputChoice &preset,
                                                const QStringList &printers)
{
    Options dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.fraAusgabe->setTitle(t(QStringLiteral("fraausgabe")));
    // Ids follow the list order: 0 is optVorschau and 1 is optDrucker. The button(0) and button(1)
    // lookups below depend on it.
    QButtonGroup targets(&dialog);
    int id = 0;
    for (QRadioButton *b : {dialog.optVorschau, dialog.optDrucker, dialog.optPdf, dialog.optXls}) {
        b->setText(t(b->objectName().toLower()));
        targets.addButton(b, id++);
    }
    QComboBox *printer = dialog.cboDrucker;
    printer->addItems(printers);
    // An unknown preset printer gives index -1, which is raised to 0, the first printer.
    printer->setCurrentIndex(std::max(0, int(printers.indexOf(preset.printer))));
    QAbstractButton *paper = targets.button(1);
    paper->setEnabled(!printers.isEmpty());
    // A disabled button is passed over, so a preset for paper without printers checks nothing here
    // and falls to button 0 below.
    for (QAbstractButton *b : targets.buttons()) {
        if (b->property("target").toString() == preset.target && b->isEnabled())
            b->setChecked(true);
    }
    if (!targets.checkedButton())
        targets.button(0)->setChecked(true);
    // The connection reports only later toggles, so the starting state is set by hand.
    printer->setEnabled(paper->isChecked());
    QObject::connect(paper, &QAbstractButton::toggled, printer, &QWidget::setEnabled);

    QDialogButtonBox *buttons = dialog.buttons;
    QPushButton *ok = buttons->addButton(t(QStringLiteral("cmdok")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdok"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(t(QStringLiteral("cmdabbrechen")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdabbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The frame shows the caller's title whole.
    dialog.setMinimumWidth(std::max(dialog.sizeHint().width(), Dialogs::titleWidth(title)));
    targets.checkedButton()->setFocus();

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The printer stays empty for targets other than PRN.
    OutputChoice choice{targets.checkedButton()->property("target").toString(), QString()};
    if (choice.target == u"PRN")
        choice.printer = printer->currentText();
    return choice;
}

} // namespace Report
