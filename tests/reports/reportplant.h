#pragma once

#include "support/testenvironment.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "plant/schema.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reportengine.h"
#include "reports/reportoutput.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <optional>

// The progress box of a test: records the texts and presses "Abbrechen" once the job has set
// `abortAfter` texts.
struct TestBox
{
    QStringList texts;
    QList<int> percents;
    int abortAfter = -1;
};

class ScriptedBox : public Report::ProgressBox
{
public:
    explicit ScriptedBox(std::shared_ptr<TestBox> s) : m_s(std::move(s)) {}
    void open(const QString &) override {}
    void setText(const QString &text, int percent) override
    {
        m_s->texts << text;
        m_s->percents << percent;
    }
    bool aborted() override { return m_s->abortAfter >= 0 && m_s->texts.size() >= m_s->abortAfter; }
    void close() override {}

private:
    std::shared_ptr<TestBox> m_s;
};

// The engine's dialogs: the previews and the designer's names are kept, the options dialog and
// the printer setup answer as the test says (nothing: cancelled).
class RecordedDialogs : public Report::ReportDialogs
{
public:
    QList<Report::DisplayDocument> previews;
    QStringList designed;
    // The template and project kind the designer was last opened on.
    QString designPath;
    Report::ProjectKind designKind = Report::ProjectKind::List;
    std::optional<Report::OutputChoice> choice;
    std::optional<QString> printer;

    std::optional<Report::OutputChoice> options(const QString &, const Report::OutputChoice &,
                                                const QStringList &) override
    {
        return choice;
    }
    std::optional<QString> printerSetup(const QString &, const QString &) override { return printer; }
    void preview(const Report::DisplayDocument &doc, const QString &) override { previews << doc; }
    void design(const Report::DesignRequest &r) override
    {
        designed = r.declarations->fieldNames();
        designPath = r.templatePath;
        designKind = r.kind;
    }
};

// The report side of a plant test, on the open plant: the relation of positions to their
// document that a form prints as a sub-table; the shipped report templates in the program
// folder's "Reporte", as a start puts them there; a fresh report host and recorded dialogs.
class ReportSetup
{
public:
    std::shared_ptr<TestBox> box = std::make_shared<TestBox>();
    RecordedDialogs *shown = nullptr;

    ReportSetup()
    {
        Globals &gl = g();
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        // The program folder is the test environment's.
        QDir(gl.Programmpfad).mkpath(QStringLiteral("eigene"));
        gl.Auswertungspfad = QDir(gl.Programmpfad).filePath(QStringLiteral("eigene")) + u'/';
        {
            const QSqlDatabase db = plant();
            Schema::Transaction t(db);
            if (const DbError e = Schema::apply(
                    db, Schema::Change::createRelation({QStringLiteral("VorgängeBewegungen"),
                                                        QStringLiteral("Vorgänge"), QStringLiteral("Lnummer"),
                                                        QStringLiteral("Bewegungen"), QStringLiteral("Vorgang")})))
                qFatal("fixture: %s", qPrintable(e.text));
            if (const DbError e = t.commit())
                qFatal("fixture: %s", qPrintable(e.text));
        }
        exec("UPDATE Betrieb1 SET Betriebname = 'Hof Sonnleiten', Betriebort = '4020 Linz'");
        ReportHost::reset();
        Report::ReportEngine::setProgressBoxFactory([b = box] { return std::make_unique<ScriptedBox>(b); });
        auto dialogs = std::make_unique<RecordedDialogs>();
        shown = dialogs.get();
        Report::ReportDialogs::install(std::move(dialogs));
    }
    ~ReportSetup()
    {
        ReportHost::reset();
        Report::ReportEngine::setProgressBoxFactory({});
        Report::ReportDialogs::install(nullptr);
        PlantDb::schliessen();
    }
    ReportSetup(const ReportSetup &) = delete;
    ReportSetup &operator=(const ReportSetup &) = delete;

    static QSqlDatabase plant() { return PlantDb::plantDatabase(); }
    static void exec(const QString &sql, const QVariantList &values = {})
    {
        if (const DbError e = Db::exec(plant(), sql, values))
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
    }
    static qint64 insert(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(plant());
        if (const DbError e = Db::query(q, sql, values))
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
        return q.lastInsertId().toLongLong();
    }

    QString write(const QString &folder, const QString &name, const QString &body) const
    {
        const QString path = QDir(folder).filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("fixture: cannot write %s", qPrintable(path));
        f.write(body.toUtf8());
        return path;
    }
    QString reporte() const { return File::inProgramFolder(File::Reporte); }
    QString exporte() const { return File::inProgramFolder(File::Exporte); }
};

// The test's world with a plant copied from the template database the build made; first, so
// that the report side finds the plant open.
struct TemplatePlant
{
    TemplatePlant()
    {
        if (!env.plantFromTemplate())
            qFatal("fixture: no template database");
    }
    TestEnvironment env;
};

// A plant made from the template database with the report side, no window.
class ReportPlant : public TemplatePlant, public ReportSetup
{
};
