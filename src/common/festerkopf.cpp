/*
 * Builds the columns and values of a head record and writes them to Vorgänge, as a new row or over
 * an existing one. The pairs from felder, extended by the caller, go to schreiben, which derives
 * column names, placeholders and bound values from them in one pass, so the three lists stay in
 * the same order. schreiben starts no transaction itself, so a caller that needs the head, its
 * stamp and the deleted movements as one unit has to provide it.
 */
#include "festerkopf.h"

#include "aenderungstempeln.h"

#include "platform/db.h"
#include "platform/globals.h"

#include <QSqlQuery>
#include <QStringList>

namespace FesterKopf {

Felder felder(const QSqlDatabase &db)
{
    const Globals &gl = g();
    QSqlQuery q(db);
    if (DbError e =
            Db::query(q, QStringLiteral("select \"kürzel\", Name, Vorname, Titel from Kunden where Lnummer = ?"),
                      {gl.StdLNrKunden}))
        throw e;
    QString kuerzel, name;
    // Without a matching customer both texts stay empty and the head is built all the same.
    if (q.next()) {
        kuerzel = q.value(0).toString().trimmed();
        // Empty parts are left out, so "Muster", "" and "Dr." give "Muster Dr." with a single
        // blank. The cut to 60 characters can end on a blank, hence the second trim.
        QStringList teile;
        for (int i = 1; i <= 3; ++i)
            if (const QString t = q.value(i).toString().trimmed(); !t.isEmpty())
                teile << t;
        name = teile.join(u' ').left(60).trimmed();
    }
    Felder f{
        {"status", 0},
        {"Aktiv", 1},
        {"Datum2", QStringLiteral("0")},
        {"Kunde", gl.StdLNrKunden},
        {"Kundenkürzel", kuerzel},
        {"Kundenname", name},
        {"ustsumme", 0},
        {"netto", 0},
        {"Rabattprozent1", 0},
        {"Rabattprozent2", 0},
        {"Anzahlung", 0},
        {"steuergruppe", gl.StdLNrSteuergruppen},
        {"Standort", gl.StdLNrStandorte},
        {"Mitarbeiter", gl.StdLNrMitarbeiter},
        {"Tour", gl.StdLNrTouren},
        {"Bankverbindung", gl.StdLNrBankverbindungen},
        {"zahlungsziel", gl.StdLNrZahlungsziele},
        {"lagerstelle", gl.StdLNrLagerstellen},
        {"weitergeleitet", 0},
        {"Wartungsarbeit", gl.StdLNrWartungsarbeit},
        {"bezahlt", 0},
        {"BezahltAm", QStringLiteral("0")},
        {"BezahltAbgeschlossen", 0},
        {"Mahnen", 0},
        {"Lagerbewegung", 1},
        {"ZwSumme1", 0},
        {"ZwSumme2", 0},
        {"WertRabatt1", 0},
        {"WertRabatt2", 0},
        {"EndSumme", 0},
    };
    for (int i = 1; i <= 6; ++i) {
        f.append({QStringLiteral("Rechnungsadresse%1").arg(i), QStringLiteral("")});
        f.append({QStringLiteral("Lieferadresse%1").arg(i), QStringLiteral("")});
    }
    for (int i = 1; i <= 3; ++i) {
        f.append({QStringLiteral("Formular%1").arg(i), gl.StdLNrFormulare});
        f.append({QStringLiteral("Kopien%1").arg(i), 1});
        f.append({QStringLiteral("Vorschau%1").arg(i), 1});
    }
    for (int i = 1; i <= 4; ++i) {
        f.append({QStringLiteral("Bemessungsgrundlage%1").arg(i), 0});
        f.append({QStringLiteral("UstWert%1").arg(i), 0});
        f.append({QStringLiteral("UstLn%1").arg(i), gl.StdLNrSteuersaetze});
    }
    return f;
}

qint64 schreiben(const QSqlDatabase &db, int aktion, qint64 lnummer, const Felder &felder)
{
    QStringList namen, marken;
    QVariantList werte;
    for (const auto &[name, wert] : felder) {
        // Quoted, so that names with umlauts or mixed case pass as identifiers. Nothing is
        // escaped, so a name must not contain a double quote.
        namen << QLatin1Char('"') + name + QLatin1Char('"');
        marken << QStringLiteral("?");
        werte << wert;
    }
    QSqlQuery q(db);
    const auto run = [&q](const QString &sql, const QVariantList &v) {
        if (DbError e = Db::query(q, sql, v))
            throw e;
    };
    if (aktion == 3) {
        AenderungStempeln(QStringLiteral("Vorgänge"), lnummer, 3);
        werte << lnummer;
        // The separator carries the placeholders: names a and b become "a" = ?, "b" = ?, followed
        // by the condition. The key therefore has to be the last bound value.
        run(QStringLiteral("update \"Vorgänge\" set %1 = ? where Lnummer = ?").arg(namen.join(" = ?, ")), werte);
        // Leaves before the delete, so movements are removed only when their head was really
        // updated.
        if (q.numRowsAffected() != 1)
            return 0;
        run(QStringLiteral("delete from Bewegungen where Vorgang = ?"), {lnummer});
        return lnummer;
    }
    run(QStringLiteral("insert into \"Vorgänge\" (%1) values (%2)").arg(namen.join(", "), marken.join(", ")), werte);
    // Taken directly after the insert, because the stamp below needs the new key.
    const qint64 schluessel = q.lastInsertId().toLongLong();
    AenderungStempeln(QStringLiteral("Vorgänge"), schluessel, aktion);
    return schluessel;
}

} // namespace FesterKopf
