/*
 * Builds plant databases and a complete program folder on disk for tests of the program's start.
 * One template plant is created on first use and then copied as a plain file, so a test's changes
 * stay in its own copy. The free functions query or alter a plant through short-lived named
 * connections and read or write small files. ShellWelt combines them: its constructor lays out
 * files, hooks and windows, and its destructor takes down the process-wide state so that the next
 * test starts afresh.
 */
#pragma once

#include "common/upcalls.h"
#include "plant/plantwindows.h"
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "shell/start.h"
#include "support/testenvironment.h"
#include "ui/windowfactory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

// A plant made by the real upgrade chain, with the tables and fields the start reads that the
// chain does not make yet; made once per test program and copied for each use.
inline QString shellVorlage()
{
    // Both statics last until the test program ends. A filled path marks the template as made, and
    // the temporary folder must outlive every later copy.
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("vorlage.0001"));
    const QString c = QStringLiteral("shellvorlage");
    DbError e = Upgrade::createPlantAtVersion(path, Upgrade::Registry::instance().currentVersion(), c);
    if (e)
        qFatal("plant: %s", qPrintable(e.text));
    const QSqlDatabase db = Db::connection(c);
    // SQLite's ADD COLUMN has no IF NOT EXISTS, so the column is looked up first. NOCASE matches
    // SQLite's own rule for names: with "name" present, adding "Name" would be refused as a
    // duplicate.
    auto spalte = [&](const QString &table, const QString &column, const QString &type) {
        QSqlQuery q(db);
        Db::query(q, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                  {table, column});
        if (!q.next())
            Db::exec(db, QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3").arg(table, column, type));
    };
    // IF NOT EXISTS leaves a table that the upgrade chain already made with the columns it has.
    Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS System (Kunde INTEGER, Benutzername TEXT, Kennwort TEXT, "
                                "admin INTEGER, Anmerkung TEXT)"));
    Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS Lagerstellen (lnummer INTEGER PRIMARY KEY, aktiv INTEGER, "
                                "art INTEGER)"));
    Db::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS Grafiken (lnummer INTEGER PRIMARY KEY, aktiv INTEGER)"));
    spalte("Kunden", "Name", "TEXT");
    spalte("Kunden", "Zuordnungkunde", "INTEGER");
    spalte("Kunden", "ZuordnungLieferant", "INTEGER");
    spalte("Artikel", "komponente", "INTEGER");
    spalte("Artikel", "erzeugnis", "INTEGER");
    spalte("Betrieb1", "AuswertungPfad", "TEXT");
    spalte("Betrieb1", "VorgaengeFensterStarten", "INTEGER");
    spalte("Betrieb1", "FilterArtikel", "INTEGER");
    spalte("Betrieb1", "FilterKunde", "INTEGER");
    spalte("Betrieb2", "JournalTag", "INTEGER");
    spalte("Einstellungen", "NameDr1", "TEXT");
    spalte("Einstellungen", "BezDr1", "TEXT");
    spalte("Einstellungen", "magnetschlossverwenden", "INTEGER");
    spalte("Einstellungen", "magnetschlossverwendenb", "INTEGER");
    spalte("Einstellungen", "Comportmagnetschloss", "INTEGER");
    // Has to follow the spalte calls, because a column that was only just added holds NULL in the
    // existing rows.
    Db::exec(db, QStringLiteral("UPDATE Kunden SET Name = 'nicht zugeordnet' WHERE Namenszeile = 'nicht zugeordnet'"));
    Db::exec(db, QStringLiteral("UPDATE Einstellungen SET NameDr1 = 'Drucker A', magnetschlossverwenden = 0"));
    // The address of the user account the tests sign on with.
    if (DbError e =
            Db::exec(db, QStringLiteral("INSERT INTO Kunden (Lnummer, Namenszeile, Name) VALUES (42, 'Anna', 'Anna')")))
        qFatal("user address: %s", qPrintable(e.text));
    // Later calls copy this file byte for byte, so its connection is closed before the path is
    // handed out.
    Db::close(c);
    return path;
}

// Copies the plant to `folder`/`name`.
inline QString betriebKopieren(const QString &folder, const QString &name)
{
    const QString target = QDir(folder).filePath(name);
    // QFile::copy refuses to overwrite, so a plant left under the same name has to go first.
    QFile::remove(target);
    if (!QFile::copy(shellVorlage(), target))
        qFatal("cannot copy the plant to %s", qPrintable(target));
    // QFile::copy also copies the permissions of its source; setting them here keeps the plant
    // writable.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Runs SQL on a plant file through a connection of its own.
inline void aufBetrieb(const QString &path, const QStringList &sql)
{
    const QString c = QStringLiteral("shellfixture_sql");
    if (Db::openExisting(path, c))
        qFatal("cannot open %s", qPrintable(path));
    // The statements run in list order, and the first to fail ends the whole test program.
    for (const QString &s : sql)
        if (DbError e = Db::exec(Db::connection(c), s))
            qFatal("%s: %s", qPrintable(s), qPrintable(e.text));
    Db::close(c);
}

// Gives the first column of the first row. An invalid QVariant means alike that the file did not
// open, the query failed or no row was found.
inline QVariant wertAus(const QString &path, const QString &sql)
{
    const QString c = QStringLiteral("shellfixture_wert");
    if (Db::openExisting(path, c))
        return {};
    QVariant v;
    {
        // The inner block destroys the query before Db::close, so no statement is still open on
        // that connection.
        QSqlQuery q(Db::connection(c));
        if (!Db::query(q, sql) && q.next())
            v = q.value(0);
    }
    Db::close(c);
    return v;
}

// Trimming drops the line end, so a file holding "1\r\n" reads as "1". The marker tells an
// unreadable file from an empty one.
inline QString dateiText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromLatin1(f.readAll()).trimmed();
}

// Unlike dateiText, this keeps every byte, line ends included.
inline QByteArray dateiInhalt(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void dateiSchreiben(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // QVERIFY returns from this helper only: the test is recorded as failed, but the caller
    // carries on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// The program world of one test: a program folder with the five templates, SPRACHE.DAT "1",
// a plant "Hof.0001" in the data folder named by PFAD.DAT and FERMO.DAT, the real hooks, and
// stand-ins for the windows other parts of the program register. `ohne` leaves templates out.
class ShellWelt
{
public:
    explicit ShellWelt(const QStringList &ohne = {})
    {
        for (const QString &v : Start::vorlagen())
            if (!ohne.contains(v))
                betriebKopieren(env.programDir(), v);
        betriebKopieren(env.dataDir(), QStringLiteral("Hof.0001"));
        dateiSchreiben(programm(QStringLiteral("SPRACHE.DAT")), "1\r\n");
        dateiSchreiben(programm(QStringLiteral("PFAD.DAT")), env.dataDir().toUtf8() + "\r\n");
        dateiSchreiben(programm(QStringLiteral("FERMO.DAT")), "Hof.0001\r\n");
        Start::hooksInstallieren();
        // The lambda captures the name by value because the factory keeps it beyond this loop. The
        // object name also lets the destructor find the window.
        for (const QString &name : Fremdfenster)
            WindowFactory::registerWindow(name, [name](QWidget *parent) {
                auto *w = new QWidget(parent);
                w->setObjectName(name);
                return w;
            });
    }
    ~ShellWelt()
    {
        Start::zuruecksetzen();
        // Deletes only top-level widgets that have an object name; unnamed ones are left alone.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!w->objectName().isEmpty())
                delete w;
        for (const QString &name : Fremdfenster)
            WindowFactory::unregisterWindow(name);
        // Not one of Fremdfenster, so the loop above does not cover it.
        WindowFactory::unregisterWindow(QStringLiteral("Benutzerkonto"));
        resetUpcalls();
        for (const QString &c : QSqlDatabase::connectionNames())
            Db::close(c);
    }
    QString programm(const QString &name) const { return QDir(env.programDir()).filePath(name); }
    QString hof() const { return QDir(env.dataDir()).filePath(QStringLiteral("Hof.0001")); }
    ScriptedDialogs &dialogs() { return env.dialogs(); }

    inline static const QStringList Fremdfenster{"vorgänge", "Betriebe",    "stamm",        "kunden",
                                                 "artikel",  "ein",         "formulare",    "grafik",
                                                 "AusBaum",  "AusUmsaetze", "AusVertraege", "ImportWaage"};
    // Constructed before the constructor's body, which needs its folders, and destroyed after the
    // destructor's body has closed the connections.
    TestEnvironment env;
};
