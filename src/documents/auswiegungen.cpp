/*
 * Prepares the rows of a weighing ticket in a TEMP table of the connection. A selection of
 * weighing keys is checked, put in order and then written, each step reading the weighings afresh
 * from Wiegungen. The writing step neither checks nor sorts, so the caller has to run the other
 * two before it. Weights are written as whole numbers.
 */
#include "auswiegungen.h"

#include "platform/currency.h"
#include "platform/db.h"
#include "platform/numberederror.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace AusWiegungen {

namespace {

// A weight rounded to a whole number, an exact half to the even neighbour.
qint64 ganz(const QVariant &wert)
{
    const qint64 raw = Currency::fromSql(wert).raw();
    // Division cuts toward zero and the remainder keeps the sign, hence the two mirrored branches:
    // 2.5 stays 2, 3.5 becomes 4, -3.5 becomes -4.
    qint64 q = raw / Currency::Scale;
    const qint64 r = raw % Currency::Scale;
    const qint64 halb = Currency::Scale / 2;
    if (r > halb || (r == halb && (q % 2) != 0))
        ++q;
    else if (r < -halb || (r == -halb && (q % 2) != 0))
        --q;
    return q;
}

DbError lesen(const QSqlDatabase &db, qint64 lnummer, QSqlRecord *out)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, QStringLiteral("SELECT * FROM Wiegungen WHERE lnummer = ?"), {lnummer}))
        return e;
    // A key without a row is an error, so callers never go on with an empty record.
    if (!q.next())
        return DbError::make(DbError::Kind::Other, Fehlernummer::NoCurrentRecord,
                             QStringLiteral("Kein aktueller Datensatz."));
    *out = q.record();
    return {};
}

int tareMode(const QSqlRecord &r)
{
    return r.value(QStringLiteral("Leergewichtverwenden")).toInt();
}

// A 16-bit column takes the value as the old Integer did.
qint16 kurz(const QVariant &v)
{
    return qint16(v.toInt());
}

// A text column without a value is written as an empty text, not as Null.
QString text(const QVariant &v)
{
    const QString s = v.toString();
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

// The returned error reports only a failed read; the verdict on the selection is in code. A single
// weighing needs a tare of its own, so modes 0 and 3 are refused. Of two weighings neither may use
// vehicle tares, and the first one found decides. Any other count, an empty selection included,
// gives Anzahl.
DbError kontrolle(const QSqlDatabase &db, const QList<qint64> &auswahl, int *code)
{
    *code = Ok;
    QSqlRecord r;
    if (auswahl.size() == 1) {
        if (const DbError e = lesen(db, auswahl[0], &r))
            return e;
        switch (tareMode(r)) {
        case 0:
            *code = WithoutTare;
            break;
        case 3:
            *code = Leerverwiegung;
            break;
        default:
            break;
        }
        return {};
    }
    if (auswahl.size() == 2) {
        for (const qint64 k : auswahl) {
            if (const DbError e = lesen(db, k, &r))
                return e;
            if (tareMode(r) == 1) {
                *code = VehicleTare;
                return {};
            }
        }
        return {};
    }
    *code = Anzahl;
    return {};
}

// Puts the heavier of the first two weighings in front by changing the caller's list: weights 7800
// and 15400 end up as 15400, 7800. The order matters because speichern gives the first entry a
// different status from the second.
DbError reihenfolge(const QSqlDatabase &db, QList<qint64> &auswahl)
{
    if (auswahl.size() < 2)
        return {};
    QSqlRecord erste, zweite;
    if (const DbError e = lesen(db, auswahl[0], &erste))
        return e;
    if (const DbError e = lesen(db, auswahl[1], &zweite))
        return e;
    const qint64 w1 = ganz(erste.value(QStringLiteral("Gesamtgewicht")));
    const Currency w2 = Currency::fromSql(zweite.value(QStringLiteral("Gesamtgewicht")));
    // Only the first weight is rounded before the comparison. Equal weights are swapped too, and a
    // first weight that rounds to 0 or less leaves the order alone.
    if (w1 > 0 && !(Currency::fromInt(w1) > w2))
        auswahl.swapItemsAt(0, 1);
    return {};
}

DbError anlegen(const QSqlDatabase &db)
{
    // AUTOINCREMENT goes on counting after the rows are deleted, so Lnummer gives the order of
    // insertion but need not start at 1 for a ticket.
    return Db::exec(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS AusWiegungen ("
                                       "Lnummer INTEGER PRIMARY KEY AUTOINCREMENT, Status SMALLINT, "
                                       "Bezeichnung TEXT(70), Nummer SMALLINT, Datum TEXT(8), Zeit TEXT(6), "
                                       "Gesamtgewicht CURRENCY, Kennzeichen TEXT(15), NrFahrzeug SMALLINT, "
                                       "NummerLong INTEGER)"));
}

DbError speichern(const QSqlDatabase &db, const QList<qint64> &auswahl)
{
    if (const DbError e = anlegen(db))
        return e;
    const QString einfuegen = QStringLiteral("INSERT INTO temp.AusWiegungen (Status, Bezeichnung, Nummer, NummerLong, "
                                             "Datum, Zeit, Gesamtgewicht, NrFahrzeug, Kennzeichen) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')");
    DbError fehler;
    {
        // The guard lives in its own block so that it has ended before the DELETE further down.
        // Undoing the transaction brings back the rows deleted inside it, so they have to be
        // deleted once more outside.
        TransactionGuard t(db);
        if (t.beginError())
            return t.beginError();
        if (const DbError e = Db::exec(db, QStringLiteral("DELETE FROM temp.AusWiegungen")))
            return e;
        for (int i = 0; i < auswahl.size() && !fehler; ++i) {
            QSqlRecord r;
            if ((fehler = lesen(db, auswahl[i], &r)))
                break;
            const int modus = tareMode(r);
            // The first weighing, or one with vehicle tares, gets 0; a second weighing and the
            // vehicle rows below get 1. Two weighings thus give 0 and 1, one weighing with two
            // vehicles 0, 1, 1.
            const int status = (i == 0 || modus == 1) ? 0 : 1;
            fehler = Db::exec(db, einfuegen,
                              {status, text({}), kurz(r.value(QStringLiteral("IDWaage"))),
                               r.value(QStringLiteral("nummer")).toLongLong(), text(r.value(QStringLiteral("Datum"))),
                               text(r.value(QStringLiteral("Zeit"))),
                               Currency::fromInt(ganz(r.value(QStringLiteral("Gesamtgewicht")))).toSql(), 0});
            for (int f = 1; f <= 3 && !fehler && modus == 1; ++f) {
                const QString p = QStringLiteral("Fahrzeug%1").arg(f);
                const int nr = kurz(r.value(p + QStringLiteral("nummer")));
                // An empty slot is skipped without ending the loop, so a vehicle in slot 3 is
                // still written when slot 2 is empty.
                if (nr <= 0)
                    continue;
                fehler = Db::exec(db, einfuegen,
                                  {1, text(r.value(p + QStringLiteral("bezeichnung"))), 0, 0, QStringLiteral("0"),
                                   QStringLiteral("0"),
                                   Currency::fromInt(ganz(r.value(p + QStringLiteral("leergewicht")))).toSql(), nr});
            }
        }
        if (!fehler)
            return t.commit();
    }
    // The rows of an earlier ticket are gone as well: a failed ticket prints nothing of them.
    Db::exec(db, QStringLiteral("DELETE FROM temp.AusWiegungen"));
    // Returns the error that stopped the writing; the outcome of the DELETE does not replace it.
    return fehler;
}

} // namespace AusWiegungen
