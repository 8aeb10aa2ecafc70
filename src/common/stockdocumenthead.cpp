/*
 * Builds the head row of a stock document as a list of column names and values, and writes it to
 * Vorgänge. The list from columns() can be adjusted by mergeColumnValues() before writeHead()
 * turns it into a single update or insert. Names and bound values are matched by position alone,
 * so the order of the list has to hold from start to end. Errors of the data layer leave these
 * functions as a thrown DbError.
 */
#include "stockdocumenthead.h"

#include "stampvalues.h"
#include "storesave.h"

#include "platform/db.h"

#include <QSqlQuery>

#include <QStringList>
#include <algorithm>

namespace StockDocumentHead {

namespace {

using StoreSave::run;

} // namespace

ColumnValues columns(const QSqlDatabase &db, const Werte &w, const BuiltInRows &gl)
{
    std::optional<StoreSave::CustomerNames> adresse;
    // A failed read is thrown, while a key without an address is no error and just leaves
    // `adresse` empty.
    if (const DbError e = StoreSave::customerNames(db, gl.StdLNrKunden, &adresse))
        throw e;
    // Without an address the head is still built, with both customer names empty.
    const StoreSave::CustomerNames adressNamen = adresse.value_or(StoreSave::CustomerNames{});
    ColumnValues f{
        {"status", 0},
        {"Aktiv", 1},
        {"Art", w.art},
        {"nummer", w.nummer},
        {"Datum1", w.datum1},
        {"Datum2", QStringLiteral("0")},
        {"Kunde", gl.StdLNrKunden},
        {"Kundenkürzel", adressNamen.shortName},
        {"Kundenname", adressNamen.nameLine},
        {"kommastellenmenge", w.kommastellenmenge},
        {"KommastellenPreis", w.kommastellenPreis},
        {"Nettosumme", w.nettosumme.toSql()},
        {"Bruttosumme", w.bruttosumme.toSql()},
        {"ustsumme", 0},
        {"Mengensumme", w.mengensumme.toSql()},
        {"mengensumme2", w.mengensumme2.toSql()},
        {"netto", w.netto},
        {"Rabattprozent1", 0},
        {"Rabattprozent2", 0},
        {"Anzahlung", 0},
        {"steuergruppe", gl.StdLNrSteuergruppen},
        {"preisliste", w.preisliste},
        {"Standort", gl.StdLNrStandorte},
        {"Mitarbeiter", gl.StdLNrMitarbeiter},
        {"Tour", gl.StdLNrTouren},
        {"Bankverbindung", gl.StdLNrBankverbindungen},
        {"zahlungsziel", gl.StdLNrZahlungsziele},
        {"lagerstelle", gl.StdLNrLagerstellen},
        {"weitergeleitet", 0},
        {"info", w.info},
        {"info2", w.info2},
        {"werbetext", QStringLiteral("")},
        {"Wartungsarbeit", gl.StdLNrWartungsarbeit},
        {"Fahrzeug", gl.StdLNrFahrzeuge},
        {"Bh", 0},
        {"Zapfsäule", gl.StdLNrZapfsaeulen},
        {"Zeit", QStringLiteral("000000")},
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
    // The numbered columns follow in groups; i is the suffix, so this loop fills Rechnungsadresse1
    // to 6 and Lieferadresse1 to 6.
    for (int i = 1; i <= 6; ++i) {
        f.append({QStringLiteral("Rechnungsadresse%1").arg(i), QStringLiteral("")});
        f.append({QStringLiteral("Lieferadresse%1").arg(i), QStringLiteral("")});
    }
    // Each of the three print slots gets the built-in form, one copy and the preview switched on.
    for (int i = 1; i <= 3; ++i) {
        f.append({QStringLiteral("Formular%1").arg(i), gl.StdLNrFormulare});
        f.append({QStringLiteral("Kopien%1").arg(i), 1});
        f.append({QStringLiteral("Vorschau%1").arg(i), 1});
    }
    // Four tax slots with zero amounts, all pointing to the built-in tax rate.
    for (int i = 1; i <= 4; ++i) {
        f.append({QStringLiteral("Bemessungsgrundlage%1").arg(i), 0});
        f.append({QStringLiteral("UstWert%1").arg(i), 0});
        f.append({QStringLiteral("UstLn%1").arg(i), gl.StdLNrSteuersaetze});
    }
    return f;
}

void mergeColumnValues(ColumnValues &columns, const ColumnValues &eigene)
{
    for (const auto &[name, wert] : eigene) {
        // The match is exact, including case, while SQL treats column names without regard to it.
        // Spell a name as columns() does: "Nummer" would not replace "nummer" but add a second
        // entry for the same column.
        auto it = std::find_if(columns.begin(), columns.end(), [&name](const auto &f) { return f.first == name; });
        if (it != columns.end())
            it->second = wert;
        else
            columns.append({name, wert});
    }
}

bool assignNumber(const QSqlDatabase &db, int art, double nummer, qint64 ausser)
{
    QSqlQuery q(db);
    // The key test leaves out the document being saved. If row 12 of a kind holds number 5 and is
    // saved again, only another row of that kind with number 5 makes this true.
    run(q, QStringLiteral("select 1 from \"Vorgänge\" where Art = ? and nummer = ? and Lnummer <> ? limit 1"),
        {art, nummer, ausser});
    return q.next();
}

std::optional<qint64> writeHead(const QSqlDatabase &db, int aktion, qint64 lnummer, const ColumnValues &columns,
                                bool stempeln)
{
    // Three lists grown in the same pass, so that entry n of each belongs to the same column.
    // Names are put between quotes as they are and must be plain column names.
    QStringList namen, marken;
    QVariantList werte;
    for (const auto &[name, wert] : columns) {
        namen << QLatin1Char('"') + name + QLatin1Char('"');
        marken << QStringLiteral("?");
        werte << wert;
    }
    QSqlQuery q(db);
    if (aktion == 3) {
        // Stamping a row that no longer exists changes nothing and raises no error; the row count
        // after the update is what detects it.
        if (stempeln)
            AenderungStempeln(db, QStringLiteral("Vorgänge"), lnummer, 3);
        // The key is bound last because its placeholder stands after those of the columns.
        werte << lnummer;
        // The join writes " = ?" between the names and the template adds the last one: Art and
        // nummer become "Art" = ?, "nummer" = ?. The list must not be empty.
        run(q, QStringLiteral("update \"Vorgänge\" set %1 = ? where Lnummer = ?").arg(namen.join(" = ?, ")), werte);
        if (q.numRowsAffected() != 1)
            return std::nullopt;
        return lnummer;
    }
    // A store writes its heads with the same columns again and again: the statement is kept.
    qint64 schluessel = 0;
    // The same columns in the same order give the same text, which lets the kept statement be used
    // again. The new key is taken inside the callback, from the query that did the insert.
    if (const DbError e = Db::queryKept(
            db, QStringLiteral("insert into \"Vorgänge\" (%1) values (%2)").arg(namen.join(", "), marken.join(", ")),
            werte, [&](QSqlQuery &eingefuegt) { schluessel = eingefuegt.lastInsertId().toLongLong(); }))
        throw e;
    // The stamp needs the key, so it can only follow the insert. Actions 4 and 5 stamp creation
    // and change; for an action such as 6 the call writes nothing.
    if (stempeln)
        AenderungStempeln(db, QStringLiteral("Vorgänge"), schluessel, aktion);
    return schluessel;
}

} // namespace StockDocumentHead
