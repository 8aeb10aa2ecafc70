/*
 * Creates a plant database, lays out its tables and points the global plant path at it, so that
 * code under test and the test's own SQL meet in the same file. Errors in the setup or in `exec`
 * end the process through qFatal, while `wert` answers them with an invalid value. The static
 * helpers find the database by one fixed connection name, so they need that connection to be open.
 */
#pragma once

#include "platform/db.h"
#include "platform/globals.h"
#include "ui/formsupport.h"

#include <QDir>
#include <QTest>

// A plant database with the few master tables and columns the shared routines use.
class PlantFixture
{
public:
    explicit PlantFixture(const QString &dataDir)
    {
        const QString path = QDir(dataDir).filePath(QStringLiteral("probe.0001"));
        const DbError e = Db::create(path, name());
        if (e)
            qFatal("plant fixture: %s", qPrintable(e.text));
        // The tables go through the connection made by `Db::create`, so this has to follow it.
        tabellenAnlegen();
        // The shared routines reach the plant through its file name.
        g().Datenpfad = dataDir;
        g().Betriebsdatei = QStringLiteral("probe.0001");
    }
    // Closes the connection; the global plant path still names the file afterwards.
    ~PlantFixture() { Db::close(name()); }
    // The tables on the open plant connection (a new, empty plant of another fixture, say).
    static void tabellenAnlegen()
    {
        // The change and creation stamps that replace %1 in Artikel and Kunden.
        const char *stempel = "LNrAenderung integer, DatumAenderung text, UhrzeitAenderung text, "
                              "LNrAnlage integer, DatumAnlage text, UhrzeitAnlage text";
        // SQLite has no built-in collation `DE`, so the connection must have it registered. Nummer
        // is unique in Einheiten alone: a second row with number 7 fails there, while Lagerstellen
        // takes it.
        const QStringList ddl{
            QStringLiteral("create table Artikel (lnummer integer primary key autoincrement, "
                           "Kürzel text collate DE unique, Bezeichnung text, bezeichnungvertrag text, "
                           "aktiv integer, ZuordnungVertrag integer, %1)")
                .arg(QLatin1String(stempel)),
            QStringLiteral("create table Kunden (lnummer integer primary key autoincrement, Kürzel text collate DE, "
                           "Namenszeile text, aktiv integer, ZuordnungMitarbeiter integer default 0, "
                           "ZuordnungKunde integer default 0, ZuordnungLieferant integer default 0, %1)")
                .arg(QLatin1String(stempel)),
            QStringLiteral("create table Einheiten (lnummer integer primary key autoincrement, Nummer integer unique, "
                           "Bezeichnung text, aktiv integer)"),
            QStringLiteral("create table Lagerstellen (lnummer integer primary key autoincrement, Nummer integer, "
                           "Bezeichnung text, aktiv integer)"),
            QStringLiteral("create table \"Schläge\" (lnummer integer primary key autoincrement, Nummer integer, "
                           "Bezeichnung text, aktiv integer)"),
            QStringLiteral("create table Katastralgemeinde (lnummer integer primary key autoincrement, "
                           "Nummer integer, Bezeichnung text, aktiv integer)"),
            QStringLiteral("create table Betrieb1 (lnummer integer primary key, VorgaengeFensterStarten integer)"),
        };
        // No statement says `if not exists`, so a second call on the same database stops at
        // Artikel.
        for (const QString &sql : ddl)
            exec(sql);
    }
    static QString name() { return QStringLiteral("betrieb"); }
    static QSqlDatabase db() { return Db::connection(name()); }
    static void exec(const QString &sql, const QVariantList &values = {})
    {
        const DbError e = Db::exec(db(), sql, values);
        if (e)
            qFatal("plant fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
    }
    // An invalid QVariant stands for a failing statement as well as for a result without rows, so
    // a misspelt column looks like a missing row.
    QVariant wert(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(db());
        if (Db::query(q, sql, values) || !q.next())
            return {};
        return q.value(0);
    }
};
