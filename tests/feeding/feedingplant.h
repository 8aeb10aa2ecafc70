#pragma once

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/plantdb.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/windowfixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

// A plant for the feeding tests: the mixer "Mischer" (number 91, kind 1), the storage places Silo
// (7) and Lager (1234); the units t (factor 1000) and kg; the components MAIS (in t, 30 % dry
// matter, 2 decimals, from the Silo), GUELLE (in kg, 10 %, from the Lager) and Roggen (short name
// 12, 1 decimal), the additional component ZUS (3 decimals) and the inactive component ALT. The
// feeding controller and the radio display are off.
class FeedingPlant : public WindowFixture
{
public:
    explicit FeedingPlant(const QStringList &editoren = {}) : WindowFixture(editoren)
    {
        Globals &gl = g();
        gl.FilterArtikel = 0;
        exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) values "
             "(61, 't', 'Tonne', 10000000, 1), (62, 'kg', 'Kilogramm', 10000, 1)");
        tonne = wert("select lnummer from Einheiten where nummer = 61").toLongLong();
        kilo = wert("select lnummer from Einheiten where nummer = 62").toLongLong();
        // The only mixer is ours.
        exec("update Lagerstellen set Art = 0 where Art = 1");
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv, Art) values (91, 'Mischer', 1, 1), "
             "(7, 'Silo', 1, 0), (1234, 'Lager', 1, 0)");
        mischer = lager("Mischer");
        silo = lager("Silo");
        lagerhalle = lager("Lager");
        exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, komponente, Zusatzkomponente, Einheit, TM, "
             "kommamenge, gebinde1, lagerstelle) values "
             "('MAIS', 'Mais', 1, 1, 0, ?, 300000, 2, ?, ?), "
             "('GUELLE', 'Guelle', 1, 1, 0, ?, 100000, 0, ?, ?), "
             "('ZUS', 'Zusatz', 1, 0, 1, ?, 0, 3, ?, ?), "
             "('ALT', 'Altfutter', 0, 1, 0, ?, 0, 0, ?, ?), "
             "('12', 'Roggen', 1, 1, 0, ?, 250000, 1, ?, ?)",
             {tonne, gl.StdLNrGebinde, silo, kilo, gl.StdLNrGebinde, lagerhalle, kilo, gl.StdLNrGebinde, silo, kilo,
              gl.StdLNrGebinde, silo, tonne, gl.StdLNrGebinde, silo});
        mais = artikel("MAIS");
        guelle = artikel("GUELLE");
        zus = artikel("ZUS");
        alt = artikel("ALT");
        exec("update Einstellungen set biovorluxverwenden = 0, funkdisplayverwenden = 0");
    }
    void alleMeldungen()
    {
        QVERIFY(QTest::qWaitFor([this] { return env.dialogs().pending() == 0; }));
        QCoreApplication::processEvents();
    }
    qint64 lager(const char *name) const
    {
        return wert("select lnummer from Lagerstellen where bezeichnung = ?", {QString::fromUtf8(name)}).toLongLong();
    }
    QSqlRecord kopf(qint64 lnummer) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("select * from \"Vorgänge\" where Lnummer = ?"), {lnummer});
        return q.next() ? q.record() : QSqlRecord();
    }
    // The movements of a head in the order written.
    QList<QSqlRecord> bewegungen(qint64 vorgang) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("select * from Bewegungen where Vorgang = ? order by Lnummer"), {vorgang});
        QList<QSqlRecord> r;
        while (q.next())
            r << q.record();
        return r;
    }
    int koepfe() const { return wert("select count(*) from \"Vorgänge\" where Art = 25").toInt(); }
    int alleBewegungen() const { return wert("select count(*) from Bewegungen").toInt(); }

    qint64 tonne = 0, kilo = 0, mischer = 0, silo = 0, lagerhalle = 0, mais = 0, guelle = 0, zus = 0, alt = 0;
};
