/*
 * Paints a display document into a PDF through a temporary file that replaces the target only on
 * commit, so a failed or stopped run leaves an existing file as it was.
 */
#include "pdfoutput.h"

#include "platform/report/renderer.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace Report {

bool PdfOutput::write(const DisplayDocument &doc, const QString &path, QString *error, const WriteStep &step)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The writer's scope ends before commit(), because its destruction completes the PDF.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral(FERMO_TITLE));
        bool stopped = false;
        // Notes in `stopped` that the step returned false, so that a stop leaves `error`
        // untouched.
        const WriteStep counted = [&](qint64 done, qint64 total) {
            return !step || step(done, total) || !(stopped = true);
        };
        if (!Renderer::paintDocument(writer, doc, counted)) {
            file.cancelWriting();
            if (error && !stopped)
                *error = file.errorString();
            return false;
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
