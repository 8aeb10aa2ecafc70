// Makes the template databases and the demo plant of the program folder by running the real
// upgrade chain, or writes the structure dump of a plant made by the chain.
//
//   make_templates SEED_DIR PROGRAM_DIR   every file of SEED_DIR/vorlagen.tsv into PROGRAM_DIR
//   make_templates --dump FILE            the structure of a new plant at the current version
#include "plant/templates.h"
#include "plant/upgrade.h"

#include "platform/db.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "make_templates: %s\n", qPrintable(text));
    return 1;
}

int dump(const QString &file)
{
    QTemporaryDir dir;
    const QString conn = QStringLiteral("dump");
    if (DbError e = Upgrade::createPlantAtVersion(dir.filePath(QStringLiteral("Dump.0001")),
                                                  Upgrade::Registry::instance().currentVersion(), conn))
        return fail(e.text);
    const QString text = Templates::structureDump(Db::connection(conn));
    Db::close(conn);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        return fail(file + QStringLiteral(": ") + out.errorString());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--dump"))
        return dump(args[1]);
    if (args.size() != 2)
        return fail(QStringLiteral("Aufruf: make_templates SEED_DIR PROGRAM_DIR | --dump FILE"));
    if (!QDir().mkpath(args[1]))
        return fail(args[1] + QStringLiteral(" kann nicht angelegt werden"));
    if (DbError e = Templates::makeAll(args[0], args[1]))
        return fail(e.text);
    return 0;
}
