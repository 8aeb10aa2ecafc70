#include "pdfoutput.h"

#include "platform/report/renderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Report {

namespace {

QPageLayout layoutOf(const DisplayPage &page)
{
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

bool PdfOutput::write(const DisplayDocument &doc, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral(FERMO_TITLE));
        if (!doc.pages.isEmpty())
            writer.setPageLayout(layoutOf(doc.pages.first()));
        QPainter painter(&writer);
        for (qsizetype i = 0; i < doc.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutOf(doc.pages[i]));
                writer.newPage();
            }
            Renderer::paintPage(painter, doc, int(i));
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Report
