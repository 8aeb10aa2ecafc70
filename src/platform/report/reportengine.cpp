#include "reportengine.h"

#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/jobrunner.h"
#include "platform/report/pdfoutput.h"
#include "platform/report/reporttexts.h"

#include <QDir>
#include <QFileInfo>

namespace Report {

namespace {

ProgressBoxFactory &boxFactory()
{
    static ProgressBoxFactory f;
    return f;
}

QMap<QString, OutputWriter> &outputs()
{
    static QMap<QString, OutputWriter> o{{QStringLiteral("PDF"), &ReportEngine::writePdf}};
    return o;
}

std::function<void(const QString &)> &showResultHook()
{
    static std::function<void(const QString &)> f;
    return f;
}

} // namespace

ReportEngine::ReportEngine() = default;
ReportEngine::~ReportEngine() = default;

void ReportEngine::defineVariable(const QString &name, const QString &contents, ValueType type)
{
    m_declarations.defineVariable(name, contents, type);
}

void ReportEngine::defineField(const QString &name, const QString &contents, ValueType type)
{
    m_declarations.defineField(name, contents, type);
}

void ReportEngine::defineFieldStart()
{
    m_declarations.clearFields();
}

void ReportEngine::clearPrefix(const QString &prefix)
{
    m_declarations.clearPrefix(prefix);
}

void ReportEngine::dbAddTable(const QString &id)
{
    m_model.addTable(id);
}

void ReportEngine::dbAddTableSortOrder(const QString &table, const QString &sortId, const QString &display)
{
    m_model.addSortOrder(table, sortId, display);
}

void ReportEngine::dbAddTableRelation(const QString &child, const QString &parent, const QString &relationId)
{
    m_model.addRelation(child, parent, relationId);
}

QStringList ReportEngine::folders() const
{
    if (!m_folders.isEmpty())
        return m_folders;
    QStringList f;
    if (!g().Auswertungspfad.isEmpty())
        f << g().Auswertungspfad;
    f << QDir(g().Programmpfad).filePath(QStringLiteral("Reporte"));
    return f;
}

int ReportEngine::printWithBoxStart(ProjectKind, const QString &templatePath, int options, const QString &title)
{
    if (m_runner)
        return Code::JobRunning;
    m_doc.clear();
    m_written.clear();
    m_error = TemplateError{};
    Template t = Template::load(templatePath, folders(), &m_error);
    if (m_error)
        return m_error.code();
    m_target = options == ToPrinter ? QStringLiteral("PRN") : QStringLiteral("PRV");
    if (m_target != u"PRV" && !hasOutput(m_target))
        return Code::UnknownTarget;
    m_template = std::make_unique<Template>(std::move(t));
    m_runner = std::make_unique<JobRunner>(*m_template, m_declarations, m_model, m_doc);
    m_export = ExportSettings{};
    m_export.templatePath = templatePath;
    m_aborted = false;
    m_box = boxFactory() ? boxFactory()() : ProgressBox::createDefault();
    if (m_box)
        m_box->open(title);
    return Code::Ok;
}

int ReportEngine::running()
{
    if (!m_runner)
        return Code::NotStarted;
    if (!m_aborted && m_box && m_box->aborted())
        m_aborted = true;
    return m_aborted ? Code::Aborted : Code::Ok;
}

int ReportEngine::setOptionString(const QString &target)
{
    if (!m_runner)
        return Code::NotStarted;
    if (target != u"PRV" && !hasOutput(target))
        return Code::UnknownTarget;
    m_target = target;
    return Code::Ok;
}

int ReportEngine::xSetParameter(const QString &module, const QString &key, const QString &value)
{
    if (!m_runner)
        return Code::NotStarted;
    if (!hasOutput(module))
        return Code::UnknownTarget;
    if (key == u"Export.File")
        m_export.file = value;
    else if (key == u"Export.Path")
        m_export.folder = value;
    else if (key == u"Export.Quiet")
        m_export.quiet = value == u"1";
    else if (key == u"Export.ShowResult")
        m_export.showResult = value == u"1";
    else
        return Code::UnknownParameter;
    return Code::Ok;
}

bool ReportEngine::isFieldUsed(const QString &name) const
{
    return m_template && m_template->isFieldUsed(name);
}

ProjectKind ReportEngine::projectKind() const
{
    return m_template ? m_template->kind : ProjectKind::List;
}

int ReportEngine::print()
{
    if (const int rc = running())
        return rc;
    return m_runner->print();
}

int ReportEngine::printFields()
{
    if (const int rc = running())
        return rc;
    return m_runner->printFields();
}

int ReportEngine::printFieldsEnd()
{
    if (const int rc = running())
        return rc;
    return m_runner->printFieldsEnd();
}

int ReportEngine::rootTableCount() const
{
    return m_runner ? m_runner->rootTableCount() : 0;
}

QString ReportEngine::currentTable() const
{
    return m_runner ? m_runner->currentTable() : QString();
}

QString ReportEngine::currentTableSortOrder() const
{
    return m_runner ? m_runner->currentTableSortOrder() : QString();
}

QString ReportEngine::currentTableRelation() const
{
    return m_runner ? m_runner->currentTableRelation() : QString();
}

int ReportEngine::setBoxText(const QString &text, int percent)
{
    if (const int rc = running())
        return rc;
    if (m_box)
        m_box->setText(text, percent);
    return Code::Ok;
}

int ReportEngine::printEnd()
{
    if (!m_runner)
        return Code::NotStarted;
    if (m_box)
        m_box->close();
    m_box.reset();
    int rc = Code::Ok;
    if (m_aborted) {
        // An aborted job leaves nothing behind, neither a file nor pages to preview.
        m_doc.clear();
    } else {
        m_runner->finish();
        if (m_target != u"PRV") {
            const OutputWriter writer = outputs().value(m_target);
            rc = writer ? writer(m_doc, m_export, &m_written) : Code::UnknownTarget;
            if (rc == Code::Ok && m_export.showResult && !m_written.isEmpty() && showResultHook())
                showResultHook()(m_written);
        }
    }
    m_runner.reset();
    m_template.reset();
    return rc;
}

void ReportEngine::setProgressBoxFactory(ProgressBoxFactory factory)
{
    boxFactory() = std::move(factory);
}

void ReportEngine::setOutput(const QString &target, OutputWriter writer)
{
    if (writer)
        outputs().insert(target, std::move(writer));
    else
        outputs().remove(target);
}

bool ReportEngine::hasOutput(const QString &target)
{
    return outputs().contains(target);
}

void ReportEngine::setShowResult(std::function<void(const QString &)> show)
{
    showResultHook() = std::move(show);
}

int ReportEngine::writePdf(const DisplayDocument &doc, const ExportSettings &settings, QString *written)
{
    const QString folder = settings.folder.isEmpty() ? QDir(g().Programmpfad).filePath(QStringLiteral("Exporte"))
                                                     : QDir::fromNativeSeparators(settings.folder);
    QString file = settings.file;
    if (file.isEmpty())
        file = QFileInfo(settings.templatePath).completeBaseName() + QStringLiteral(".PDF");
    const QString path = QDir(folder).filePath(file);
    QString error;
    if (!QDir().mkpath(folder))
        error = folder;
    else if (PdfOutput::write(doc, path, &error)) {
        if (written)
            *written = path;
        return Code::Ok;
    }
    dialogs().message(text(QStringLiteral("Export"), QStringLiteral("fehler")) + QStringLiteral("\n") + path +
                          QStringLiteral("\n") + error,
                      g().Programmtitel, Dialogs::Icon::Critical);
    return Code::ExportFailed;
}

} // namespace Report
