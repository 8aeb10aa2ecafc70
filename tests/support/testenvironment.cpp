/*
 * Sets the program's global state for one test and puts plants into its data folder. The
 * constructor resets the calls into the main window, copies the text database and installs the
 * miss handler; the destructor resets the calls again, removes the handler and closes the texts.
 * Both plant methods set the open plant's folder and file name once the file exists.
 */
#include "testenvironment.h"

#include "common/plantdb.h"
#include "common/protokoll.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

TestEnvironment::TestEnvironment()
{
    resetUpcalls();
    // The program folder holds the texts the build made; a look-up without a German text fails
    // the running test.
    QFile::copy(QStringLiteral(FERMO_TEXTE_DB), QDir(programDir()).filePath(QStringLiteral("texte.db")));
    Texte::setMissHandler([](const QString &key) {
        QTest::qFail(qPrintable(QStringLiteral("no German text for %1").arg(key)), __FILE__, __LINE__);
    });
}

TestEnvironment::~TestEnvironment()
{
    resetUpcalls();
    Texte::setMissHandler(nullptr);
    Texte::schliessen();
}

bool TestEnvironment::plantFromTemplate(const QString &vorlage, const QString &datei)
{
    const QString pfad = QDir(dataDir()).filePath(datei);
    // QFile::copy does not overwrite, so a file of that name already in the folder also gives
    // false.
    if (!QFile::copy(QDir(QStringLiteral(FERMO_TEMPLATE_FOLDER)).filePath(vorlage), pfad))
        return false;
    // The copy takes over the template's permissions, which may be read-only.
    QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner);
    g().Datenpfad = dataDir();
    g().Betriebsdatei = datei;
    return true;
}

bool TestEnvironment::emptyPlant(const QString &datei)
{
    if (const DbError e = Db::create(QDir(dataDir()).filePath(datei), PlantDb::ConnectionName)) {
        qWarning("%s", qPrintable(e.text));
        return false;
    }
    g().Datenpfad = dataDir();
    g().Betriebsdatei = datei;
    return true;
}

QStringList TestEnvironment::activityLog()
{
    QStringList texts;
    const QString name = QStringLiteral("test_activity_log");
    if (!QFile::exists(Protokoll::pfad()) || Db::openExisting(Protokoll::pfad(), name))
        return texts;
    {
        // The block ends the query before its connection is closed.
        QSqlQuery q(Db::connection(name));
        if (!Db::query(q, QStringLiteral("SELECT Text FROM Protokoll ORDER BY rowid")))
            while (q.next())
                texts << q.value(0).toString();
    }
    Db::close(name);
    return texts;
}
