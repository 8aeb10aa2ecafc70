#pragma once

#include "support/testenvironment.h"

#include "platform/db.h"
#include "platform/globals.h"
#include "ui/formsupport.h"

#include <QDir>
#include <QSqlQuery>

// A plant with the six catalogue tables of the master-data window, each with its built-in row
// (number 0, `aktiv` -1) and its unique number, and a table that refers to storage places; the
// plant connection is the one the shared routines (record stamps) use. No window.
class CataloguePlant
{
public:
    CataloguePlant()
    {
        const QString path = QDir(env.dataDir()).filePath(QStringLiteral("probe.0001"));
        if (const DbError e = Db::create(path, QStringLiteral("betrieb")))
            qFatal("fixture: %s", qPrintable(e.text));
        const QString stempel = QStringLiteral(
            "status integer, LNrAnlage integer, DatumAnlage text, UhrzeitAnlage text, LNrAenderung integer, "
            "DatumAenderung text, UhrzeitAenderung text");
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
            exec(QStringLiteral("create table \"%1\" (lnummer integer primary key autoincrement, nummer integer, "
                                "bezeichnung text, Anmerkung text, aktiv integer, %2%3)")
                     .arg(t, stempel, extra));
            exec(QStringLiteral("create unique index \"%1_nummer\" on \"%1\" (nummer)").arg(t));
            exec(QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status) "
                                "values (0, 'nicht zugeordnet', -1, 0)")
                     .arg(t));
        }
        exec("create table System (lnummer integer primary key autoincrement, Kunde integer, Stammdaten integer, "
             "Anmerkung text)");
        exec("create table Wiegungen (lnummer integer primary key autoincrement, "
             "Lagerstelle integer references Lagerstellen (lnummer))");
        // The shared routines reach the plant through its file name.
        g().Betriebsdatei = QStringLiteral("probe.0001");
    }
    ~CataloguePlant() { Db::close(QStringLiteral("betrieb")); }

    QSqlDatabase db() const { return Db::connection(QStringLiteral("betrieb")); }
    void exec(const QString &sql, const QVariantList &v = {}) const
    {
        if (const DbError e = Db::exec(db(), sql, v))
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
    }
    QVariant wert(const QString &sql, const QVariantList &v = {}) const
    {
        QSqlQuery q(db());
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    int zeilen(const QString &tabelle) const
    {
        return wert(QStringLiteral("select count(*) from \"%1\"").arg(tabelle)).toInt();
    }
    // Rows numbered 1.. with these names, active unless the name starts with "-".
    void fuellen(const QString &tabelle, const QStringList &namen) const
    {
        int n = 0;
        for (QString name : namen) {
            const bool aktiv = !name.startsWith(u'-');
            if (!aktiv)
                name.remove(0, 1);
            exec(QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status) values (?, ?, ?, 0)")
                     .arg(tabelle),
                 {++n, name, aktiv ? 1 : 0});
        }
    }

    TestEnvironment env;
};
