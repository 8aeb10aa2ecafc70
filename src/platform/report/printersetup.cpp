/*
 * Lets the user choose a printer and keeps the choice for a template in a file beside it.
 * storedPrinter() and store() both get the file's name from printerFile(), so they agree on the
 * place.
 */
#include "printersetup.h"

#include "platform/report/printercatalog.h"
#include "platform/report/reporttexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>

namespace Report {

std::optional<QString> PrinterSetup::exec(const QString &title, const QString &printer)
{
    // An unknown name yields no device, but the dialog needs one to work on. It is declared before
    // the dialog and so outlives it.
    std::unique_ptr<QPrinter> device = PrinterCatalog::instance().printer(printer);
    if (!device)
        device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(device.get(), QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ReportPrinterSetup"));
    dialog.setWindowTitle(title);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog chooses a printer here and prints nothing.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(text(QStringLiteral("Druckereinrichtung"), QStringLiteral("cmdok")));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = device->printerName();
    return chosen.isEmpty() ? printer : chosen;
}

// The suffix keeps its first two letters and ends in a p whose case follows the last letter:
// "A.LST" gives "A.LSP". A suffix under two letters is kept whole: "A.x" gives "A.x.prn".
QString PrinterSetup::printerFile(const QString &templatePath)
{
    const QFileInfo info(templatePath);
    const QString suffix = info.suffix();
    if (suffix.size() < 2)
        return templatePath + QStringLiteral(".prn");
    const QChar p = suffix.back().isUpper() ? u'P' : u'p';
    return info.path() + u'/' + info.completeBaseName() + u'.' + suffix.left(2) + p;
}

QString PrinterSetup::storedPrinter(const QString &templatePath)
{
    QFile f(printerFile(templatePath));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readLine()).trimmed();
}

bool PrinterSetup::store(const QString &templatePath, const QString &printer)
{
    QSaveFile f(printerFile(templatePath));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile replaces the old file only in commit(), which also reports a failed write; until
    // then the previous printer stays stored.
    f.write(printer.toUtf8() + '\n');
    return f.commit();
}

} // namespace Report
