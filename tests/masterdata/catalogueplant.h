/*
 * Builds a small catalogue schema in an empty plant and gives tests static helpers to fill and
 * query it. Each helper looks up the plant connection by name when called, so that connection must
 * be open first. CataloguePlant takes care of this order: its environment opens an empty plant,
 * then the tables are created, and the destructor closes the connection.
 */
#pragma once

#include "support/testenvironment.h"

#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>

// The six catalogue tables of the master-data window on the open plant, each with its built-in
// row (number 0, `aktiv` -1) and its unique number, and a table that refers to storage places.
struct CatalogueTables
{
    static QSqlDatabase plant() { return Db::connection(PlantDb::ConnectionName); }
    static void run(const QString &sql, const QVariantList &v = {})
    {
        // A failed statement ends the whole test program here, so callers get no error to check.
        if (const DbError e = Db::exec(plant(), sql, v))
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
    }
    // Returns the first column of the first row. A failing query and an empty result both give an
    // invalid QVariant, so zeilen() reports 0 for a misspelt table too.
    static QVariant first(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q(plant());
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    static void anlegen()
    {
        const QString stempel = QStringLiteral(
            "status integer, LNrAnlage integer, DatumAnlage text, UhrzeitAnlage text, LNrAenderung integer, "
            "DatumAenderung text, UhrzeitAenderung text");
        // Each non-empty extra starts with its own comma because it is appended straight after the
        // stamp columns; an empty one leaves the statement valid.
        const QList<QPair<QString, QString>> tabellen{
            {"Gebinde", ""},
            {"Kostenstellen", ""},
            {"Kundengruppen", ""},
            {"Einheiten", ", kurzbezeichnung text, faktor currency"},
            {"Bankverbindungen", ", KontoInhaber text, KontoNr text, BLZ text, BankBezeichnung text, IBAN text, "
                                 "BIC text"},
            {"Lagerstellen", ", Art integer"},
        };
        for (const auto &[t, extra] : tabellen) {
            run(QStringLiteral("create table \"%1\" (lnummer integer primary key autoincrement, nummer integer, "
                               "bezeichnung text, Anmerkung text, aktiv integer, %2%3)")
                    .arg(t, stempel, extra));
            run(QStringLiteral("create unique index \"%1_nummer\" on \"%1\" (nummer)").arg(t));
            run(QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status) "
                               "values (0, 'nicht zugeordnet', -1, 0)")
                    .arg(t));
        }
        run("create table System (lnummer integer primary key autoincrement, Kunde integer, Stammdaten integer, "
            "Anmerkung text)");
        run("create table Wiegungen (lnummer integer primary key autoincrement, "
            "Lagerstelle integer references Lagerstellen (lnummer))");
    }
    static int zeilen(const QString &tabelle)
    {
        return first(QStringLiteral("select count(*) from \"%1\"").arg(tabelle)).toInt();
    }
    // Rows numbered 1.. with these names, active unless the name starts with "-".
    static void fuellen(const QString &tabelle, const QStringList &namen)
    {
        // Number 0 belongs to the built-in row, so counting starts at 1: {"A", "-B"} stores 1 A
        // active and 2 B inactive. A second call for the same table would repeat number 1, break
        // the unique index and abort.
        int n = 0;
        for (QString name : namen) {
            const bool aktiv = !name.startsWith(u'-');
            if (!aktiv)
                name.remove(0, 1);
            run(QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status) values (?, ?, ?, 0)")
                    .arg(tabelle),
                {++n, name, aktiv ? 1 : 0});
        }
    }
};

// A new plant file with the catalogue tables, open on the plant connection, the one the shared
// routines (record stamps) use. No window.
class CataloguePlant : public CatalogueTables
{
public:
    CataloguePlant()
    {
        if (!env.emptyPlant())
            qFatal("fixture: no plant");
        anlegen();
    }
    // Runs before the member env is destroyed, so the connection is closed while the environment
    // still exists.
    ~CataloguePlant() { Db::close(PlantDb::ConnectionName); }

    static QSqlDatabase db() { return plant(); }
    static void exec(const QString &sql, const QVariantList &v = {}) { run(sql, v); }
    static QVariant wert(const QString &sql, const QVariantList &v = {}) { return first(sql, v); }

    TestEnvironment env;
};
