#pragma once

// What the report engine's tests share: template files, the engine's texts as the text table
// holds them, printers that print into PDF files, and scripted steps for the modal windows.
#include "platform/report/printercatalog.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporttexts.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace ReportTest {

inline void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

inline QString templateText(const QString &kind, const QString &body)
{
    return QStringLiteral("#FERMO-REPORT 1 %1\n#TITLE Test\nSORT=default\n").arg(kind) + body;
}

// The German texts of the engine's rows of the text table; a key that has none is recorded, so a
// test shows a window only with texts that exist.
class TableTexts
{
public:
    TableTexts()
    {
        for (const char *table : {"report.tsv", "allgemein.tsv"}) {
            QFile f(QStringLiteral(FERMO_SOURCE_DIR "/resources/texte/") + QString::fromLatin1(table));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : f.readAll().split('\n')) {
                const QStringList c = QString::fromUtf8(line).split(u'\t');
                if (c.size() > 4 && !c[0].startsWith(u'#'))
                    m_texts.insert(c[0] + u'|' + c[1] + u'|' + c[3], c[4]);
            }
        }
        Report::setTextProvider([this](const QString &form, const QString &element, const QString &property) {
            const QString key = form + u'|' + element + u'|' + property;
            if (!m_texts.contains(key))
                m_missing.insert(key);
            return m_texts.value(key);
        });
    }
    ~TableTexts() { Report::setTextProvider({}); }
    QStringList missing() const { return QStringList(m_missing.begin(), m_missing.end()); }

private:
    QHash<QString, QString> m_texts;
    QSet<QString> m_missing;
};

// Printers that print into "<name>.pdf" files of a folder, so the real paper path runs here.
class PdfPrinters : public Report::PrinterCatalog
{
public:
    PdfPrinters(QStringList names, QString standard, QString folder)
        : m_names(std::move(names)), m_default(std::move(standard)), m_folder(std::move(folder))
    {
    }
    QStringList printerNames() const override { return m_names; }
    QString defaultPrinterName() const override { return m_default; }
    std::unique_ptr<QPrinter> printer(const QString &name) const override
    {
        if (!m_names.contains(name))
            return nullptr;
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file(name));
        return p;
    }
    QString file(const QString &name) const { return m_folder + u'/' + name + QStringLiteral(".pdf"); }

private:
    QStringList m_names;
    QString m_default;
    QString m_folder;
};

// Runs `step` on the modal window named `objectName` as soon as it shows, then closes it unless
// the step did; a window that never shows leaves `shown` false.
class ModalStep
{
public:
    ModalStep(const QString &objectName, std::function<void(QWidget *)> step)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, objectName, step] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w->objectName() != objectName)
                return;
            m_timer.stop();
            shown = true;
            step(w);
            if (QApplication::activeModalWidget() == w)
                w->close();
        });
        m_timer.start(20);
    }
    bool shown = false;

private:
    QTimer m_timer;
};

// A list job over rows "text|amount" of the template, to the target given.
inline int runList(Report::ReportEngine &e, const QString &path, const QString &target, const QStringList &rows,
                   int options = Report::ReportEngine::ToExport)
{
    using namespace Report;
    if (const int rc = e.printWithBoxStart(ProjectKind::List, path, options, QString()))
        return rc;
    if (!target.isEmpty() && e.setOptionString(target) != 0)
        return -1;
    e.print();
    for (const QString &row : rows) {
        e.defineFieldStart();
        e.defineField(QStringLiteral("Text"), row.section(u'|', 0, 0), ValueType::Text);
        e.defineField(QStringLiteral("Betrag"), row.section(u'|', 1), ValueType::Number);
        int rc = e.printFields();
        while (rc == Code::Repeat) {
            e.print();
            rc = e.printFields();
        }
    }
    while (e.printFieldsEnd() == Code::Repeat) {
    }
    return e.printEnd();
}

// The text of a PDF file as `pdftotext -layout` reads it, its white space closed up; the tool's
// complaint in angle brackets when it cannot read the file.
inline QString pdfText(const QString &datei)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), datei, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace ReportTest
