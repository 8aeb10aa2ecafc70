// Steps 42 to 88 of the upgrade chain, run by `DatenbankAnpassen2`.
//
// Row passes visit rows in the order the table holds them (its rowid), which is the order in
// which the old engine's unsorted queries yielded them. A row pass that meets a reference it
// cannot follow fails the step with the old engine's number for it, so that the message names
// what went wrong; the driver then leaves the plant as it was before the step.

#include "plant/upgrade.h"

#include "platform/currency.h"
#include "platform/db.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Schema;
using Upgrade::Step;

namespace {

using Upgrade::Values;

const QString Lnummer = QStringLiteral("Lnummer");

// A text field as a step adds it. The engine's new text fields refuse the empty text unless
// the step allows it.
Field textField(const QString &name, int size, bool allowZeroLength)
{
    return text(name, size, allowZeroLength);
}

QList<Field> integers(const QStringList &names)
{
    QList<Field> out;
    for (const QString &n : names)
        out << integer(n);
    return out;
}

// Fields added to one table, then every row set to the values.
Step addAndFill(int number, const QString &table, const QList<Field> &fields, const Values &values = {})
{
    return Step{number, addFields(table, fields), values.isEmpty() ? Upgrade::RowPass{} : Upgrade::fill(table, values)};
}

// A look-up by an empty value: the old query text ended after its equals sign.
DbError incompleteQuery(const QString &table, const QString &field)
{
    return DbError::make(DbError::Kind::Other, 3075,
                         QStringLiteral("Syntaxfehler (fehlender Operator) im Abfrageausdruck '%1 = ' der Tabelle '%2'")
                             .arg(field, table));
}

DbError overflow()
{
    return DbError::make(DbError::Kind::Other, 6, QStringLiteral("Überlauf"));
}

DbError itemNotFound(const QString &what)
{
    return DbError::make(DbError::Kind::Other, 3265,
                         QStringLiteral("Das Element '%1' wurde in dieser Auflistung nicht gefunden").arg(what));
}

// Every row of a query, read before the pass changes any of them.
DbError rowsOf(const QSqlDatabase &db, const QString &sql, QList<QSqlRecord> &out, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (DbError e = Db::query(q, sql, values))
        return e;
    while (q.next())
        out << q.record();
    return {};
}

// Runs `f` on every row of `sql`; an amount beyond the range of the currency type fails it.
DbError forEachRow(const QSqlDatabase &db, const QString &sql, const std::function<DbError(const QSqlRecord &)> &f)
{
    QList<QSqlRecord> rows;
    if (DbError e = rowsOf(db, sql, rows))
        return e;
    try {
        for (const QSqlRecord &r : rows)
            if (DbError e = f(r))
                return e;
    } catch (const CurrencyError &) {
        return overflow();
    }
    return {};
}

DbError updateRow(const QSqlDatabase &db, const QString &table, const QVariant &rowid, const Values &values)
{
    if (values.isEmpty())
        return {};
    QStringList sets;
    QVariantList bound;
    for (const auto &[field, value] : values) {
        sets << quoted(field) + QStringLiteral(" = ?");
        bound << value;
    }
    bound << rowid;
    return Db::exec(
        db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(table), sets.join(QStringLiteral(", "))),
        bound);
}

// The first row of `table` whose `field` equals `value`: the old look-up, whose query text
// ended with the value, so that an empty value left it incomplete.
DbError lookUp(const QSqlDatabase &db, const QString &table, const QString &field, const QVariant &value,
               QSqlRecord &out)
{
    if (value.isNull())
        return incompleteQuery(table, field);
    QList<QSqlRecord> rows;
    if (DbError e = rowsOf(
            db,
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1").arg(quoted(table), quoted(field)),
            rows, {value}))
        return e;
    if (rows.isEmpty())
        return Upgrade::noRow(QStringLiteral("%1 %2 = %3").arg(table, field, value.toString()));
    out = rows.first();
    return {};
}

// Look-ups of rows that a row pass does not change, each asked once: a pass over every weighing
// asks for the same few vehicles, drivers and price lists again and again.
class LookUpCache
{
public:
    explicit LookUpCache(const QSqlDatabase &db) : m_db(db) {}
    DbError find(const QString &table, const QString &field, const QVariant &value, QSqlRecord &out)
    {
        if (value.isNull())
            return lookUp(m_db, table, field, value, out);
        const QString key = table + u'\x1f' + field + u'\x1f' + value.toString();
        const auto it = m_found.constFind(key);
        if (it != m_found.constEnd()) {
            out = it.value();
            return {};
        }
        if (DbError e = lookUp(m_db, table, field, value, out))
            return e;
        m_found.insert(key, out);
        return {};
    }

private:
    QSqlDatabase m_db;
    QHash<QString, QSqlRecord> m_found;
};

QVariant money(const Currency &c)
{
    return c.toSql();
}

Currency moneyOf(const QVariant &v)
{
    return Currency::fromSql(v);
}

// A copy of a text into a narrower field keeps what fits: the source row stays whole, and a
// long name must not make the plant impossible to open.
QVariant fitted(const QVariant &v, int size)
{
    if (v.isNull())
        return v;
    return v.toString().left(size);
}

// A row pass as one statement where that gives every row exactly what the pass row by row gives
// it. `unusual` finds any row for which that is not certain: a look-up that would fail, a value
// of a type the statement might read differently. Then, or when the statement fails (an amount
// out of range), the pass runs row by row, which stops at the first failing row in its order with
// that row's message. The statement runs inside a savepoint, so a failure leaves no row of it.
DbError setBased(const QSqlDatabase &db, const QString &unusual, const QString &statement, const QVariantList &values,
                 const std::function<DbError()> &rowByRow)
{
    QSqlQuery q(db);
    const bool plain = !Db::query(q, unusual) && !q.next();
    q.finish();
    if (plain && !Db::exec(db, QStringLiteral("SAVEPOINT set_based"))) {
        if (!Db::exec(db, statement, values))
            return Db::exec(db, QStringLiteral("RELEASE set_based"));
        Db::exec(db, QStringLiteral("ROLLBACK TO set_based"));
        Db::exec(db, QStringLiteral("RELEASE set_based"));
    }
    return rowByRow();
}

// A text that a copy into a narrower field may cut: the statement cuts characters, the row pass
// cut UTF-16 units, which differ only for characters outside the basic plane.
QString mayBeCutDifferently(const QString &field)
{
    return QStringLiteral("(typeof(%1) NOT IN ('text', 'null') OR %1 GLOB '*[' || char(65536) || '-' || "
                          "char(1114111) || ']*')")
        .arg(field);
}

// --- steps 42 to 50: weighings ---------------------------------------------------------------

Step step42()
{
    // Without a built-in address the weighings keep the new fields empty.
    return Step{
        42,
        addFields(QStringLiteral("Wiegungen"),
                  {longField(QStringLiteral("Fahrer")), currency(QStringLiteral("Km")), currency(QStringLiteral("h"))}),
        Upgrade::pointAt(QStringLiteral("Wiegungen"), {QStringLiteral("fahrer")},
                         QStringLiteral("SELECT Lnummer FROM Kunden WHERE aktiv = -1 ORDER BY rowid LIMIT 1"),
                         {{QStringLiteral("km"), 0}, {QStringLiteral("h"), 0}}, Upgrade::WithoutRow::LeavesRows)};
}

Step step44()
{
    Table t = keyedTable(QStringLiteral("AusWiegungen"),
                         {integer(QStringLiteral("Status")), textField(QStringLiteral("Bezeichnung"), 70, true),
                          integer(QStringLiteral("Nummer")), textField(QStringLiteral("Datum"), 8, true),
                          textField(QStringLiteral("Zeit"), 6, true), currency(QStringLiteral("Gesamtgewicht"))});
    return Step{44, {Change::createTable(t)}};
}

Step step48()
{
    const QString table = QStringLiteral("Schläge");
    return Step{
        48,
        {Change::addField(table, textField(QStringLiteral("EigentuemerBez"), 60, true))},
        [table](const QSqlDatabase &db) {
            return forEachRow(
                db, QStringLiteral("SELECT rowid, Eigentümer FROM \"Schläge\" ORDER BY rowid"),
                [&](const QSqlRecord &r) {
                    QSqlRecord owner;
                    if (DbError e = lookUp(db, QStringLiteral("Kunden"), QStringLiteral("lnummer"), r.value(1), owner))
                        return e;
                    return updateRow(db, table, r.value(0),
                                     {{QStringLiteral("EigentuemerBez"), owner.value(QStringLiteral("Namenszeile"))}});
                });
        }};
}

// The hourly costs of a weighing's vehicle or driver; an empty operand leaves the cost empty.
QVariant costs(const QVariant &hours, const QVariant &a, const QVariant &b = 0)
{
    if (hours.isNull() || a.isNull() || b.isNull())
        return {};
    return money(moneyOf(hours) * (moneyOf(a) + moneyOf(b)));
}

DbError fillWeighing49(const QSqlDatabase &db, LookUpCache &cache, const QSqlRecord &storage, const QSqlRecord &w)
{
    Values v{{QStringLiteral("lagerstelle"), storage.value(QStringLiteral("lnummer"))},
             {QStringLiteral("lagerstelleNummer"), storage.value(QStringLiteral("nummer"))},
             {QStringLiteral("lagerstelleBezeichnung"), fitted(storage.value(QStringLiteral("bezeichnung")), 30)}};
    const QVariant hours = w.value(QStringLiteral("h"));
    for (int k = 1; k <= 3; ++k) {
        QSqlRecord vehicle;
        if (DbError e = cache.find(QStringLiteral("Fahrzeuge"), QStringLiteral("lnummer"),
                                   w.value(QStringLiteral("Fahrzeug%1").arg(k)), vehicle))
            return e;
        v << std::pair{QStringLiteral("FahrzeugKosten%1").arg(k),
                       costs(hours, vehicle.value(QStringLiteral("fixkostenh")),
                             vehicle.value(QStringLiteral("variablekostenh")))};
    }
    QSqlRecord driver;
    if (DbError e =
            cache.find(QStringLiteral("Kunden"), QStringLiteral("lnummer"), w.value(QStringLiteral("fahrer")), driver))
        return e;
    v << std::pair{QStringLiteral("FahrerKürzel"), fitted(driver.value(QStringLiteral("kürzel")), 20)}
      << std::pair{QStringLiteral("FahrerBezeichnung"), fitted(driver.value(QStringLiteral("Namenszeile")), 30)}
      << std::pair{QStringLiteral("FahrerKosten"), costs(hours, driver.value(QStringLiteral("kosten")))}
      << std::pair{QStringLiteral("idwaage"), QVariant(0)};
    QVariant net = 0;
    if (!w.value(QStringLiteral("Leergewichtverwenden")).isNull() &&
        w.value(QStringLiteral("Leergewichtverwenden")).toLongLong() == 1) {
        const QVariant gross = w.value(QStringLiteral("Gesamtgewicht"));
        const QVariant tare = w.value(QStringLiteral("Leergewicht"));
        net = gross.isNull() || tare.isNull() ? QVariant() : money(moneyOf(gross) - moneyOf(tare));
    }
    v << std::pair{QStringLiteral("Nettogewicht"), net};
    return updateRow(db, QStringLiteral("Wiegungen"), w.value(0), v);
}

// How the weighings' values as SQL read a row that a weighing names by its key (`Lnummer`, each
// table's INTEGER PRIMARY KEY, so that a key names one row at most): a look-up per value, or, for
// a pass over every weighing that reads several values of the same rows, each row joined once
// (`joins`). A joined value is Null where the weighing names no row, as the look-up gives it,
// and the value of the one row named otherwise. The weighing's own fields are named with the
// table, as beside joined rows they must be.
class NamedRows
{
public:
    explicit NamedRows(bool joined) : m_joined(joined) {}
    // `value`, an SQL expression over the row `alias` of `table` that the weighing's `key` names.
    QString value(const QString &table, const QString &alias, const QString &key, const QString &value)
    {
        const QString on = QStringLiteral("%1.Lnummer = Wiegungen.%2").arg(alias, key);
        if (!m_joined)
            return QStringLiteral("(SELECT %1 FROM %2 %3 WHERE %4)").arg(value, table, alias, on);
        const Join join{table, alias, on};
        if (!m_joins.contains(join))
            m_joins << join;
        return QStringLiteral("CASE WHEN %1.Lnummer IS NULL THEN NULL ELSE %2 END").arg(alias, value);
    }
    // `field` of the first row of `table` (by its order of entry) that meets `condition`, an SQL
    // condition over it as `p` and over the rows the keys name, or `otherwise` where none does.
    // Joined (as `alias`), the row is found once for the pass rather than twice per value.
    QString first(const QString &table, const QString &alias, const QString &condition, const QString &field,
                  const QString &otherwise)
    {
        if (!m_joined)
            return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 p WHERE %2) THEN (SELECT p.%3 FROM %1 p WHERE %2 "
                                  "ORDER BY p.rowid LIMIT 1) ELSE %4 END")
                .arg(table, condition, field, otherwise);
        const Join join{table, alias, condition};
        if (!m_after.contains(join))
            m_after << join;
        return QStringLiteral("CASE WHEN %1.rowid IS NULL THEN %2 ELSE %1.%3 END").arg(alias, otherwise, field);
    }
    // The rows a condition of `first` reads are joined before it; a table of `copies` (by its
    // name in lower case) is read through its copy (`Schema::narrowCopies`).
    QString joins(const QHash<QString, QString> &copies = {}) const
    {
        const auto read = [&](const QString &table) {
            return copies.contains(table.toLower()) ? QStringLiteral("temp.") + quoted(copies.value(table.toLower()))
                                                    : table;
        };
        QString out;
        for (const Join &j : m_joins)
            out += QStringLiteral(" LEFT JOIN %1 %2 ON %3").arg(read(j.table), j.alias, j.on);
        for (const Join &j : m_after)
            out += QStringLiteral(" LEFT JOIN %1 %2 ON %2.rowid = (SELECT min(p.rowid) FROM %1 p WHERE %3)")
                       .arg(read(j.table), j.alias, j.on);
        return out;
    }
    // The tables joined by their keys.
    QStringList keyed() const
    {
        QStringList out;
        for (const Join &j : m_joins)
            out << j.table;
        return out;
    }
    // The tables whose first row meeting a condition is joined.
    QStringList searched() const
    {
        QStringList out;
        for (const Join &j : m_after)
            out << j.table;
        return out;
    }

private:
    struct Join
    {
        QString table, alias, on;
        bool operator==(const Join &) const = default;
    };
    bool m_joined;
    QList<Join> m_joins;
    QList<Join> m_after; // `on` holds the condition
};

// Step 49's values for every weighing as SQL (`setBased`). The net weight is its own piece: a
// later step reads it.
const QString net49 = QStringLiteral("CASE WHEN Wiegungen.Leergewichtverwenden = 1 THEN "
                                     "currency_sub(Wiegungen.Gesamtgewicht, Wiegungen.Leergewicht) ELSE 0 END");

// What makes a weighing pass's statement uncertain (`setBased`): a condition on a weighing (or
// none), and queries of other tables.
struct Unusual
{
    QString weighing;
    QStringList others;
};

// How the conditions read a weighing: the probe reads the weighings as `w` and looks a key up in
// a list of the keys made once, not once per weighing; the pass that sets values aside in a jump
// reads them as `Wiegungen`, with the rows their keys name joined (`NamedRows`). A key that is an
// integer is in the list exactly when its join meets a row.
struct WeighingRead
{
    bool joined = false;

    QString field(const QString &name) const
    {
        return (joined ? QStringLiteral("Wiegungen.") : QStringLiteral("w.")) + name;
    }
    // A key that is no integer or names no row of `table` (joined as `alias`).
    QString keyMissing(const QString &key, const QString &table, const QString &alias) const
    {
        return QStringLiteral("typeof(%1) <> 'integer' OR %2")
            .arg(field(key), joined ? alias + QStringLiteral(".Lnummer IS NULL")
                                    : QStringLiteral("%1 NOT IN (SELECT lnummer FROM %2)").arg(field(key), table));
    }
};

// The weighings' conditions of `parts` as one.
QString weighingCondition(const QList<Unusual> &parts)
{
    QStringList weighing;
    for (const Unusual &u : parts)
        if (!u.weighing.isEmpty())
            weighing << QLatin1Char('(') + u.weighing + QLatin1Char(')');
    return weighing.join(QStringLiteral(" OR "));
}

// The query for the passes of `parts` together: the weighings read once for all their conditions
// (with `weighings`; without, the other tables' queries alone).
QString unusualQuery(const QList<Unusual> &parts, bool weighings = true)
{
    QStringList queries;
    for (const Unusual &u : parts)
        queries << u.others;
    if (weighings)
        queries.prepend(QStringLiteral("SELECT 1 FROM Wiegungen w WHERE ") + weighingCondition(parts));
    return queries.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1");
}

Unusual unusual49(WeighingRead w = {})
{
    QString weighing = w.keyMissing(QStringLiteral("fahrer"), QStringLiteral("Kunden"), QStringLiteral("d")) +
                       QStringLiteral(" OR typeof(%1) NOT IN ('integer', 'null')")
                           .arg(w.field(QStringLiteral("Leergewichtverwenden")));
    for (int k = 1; k <= 3; ++k)
        weighing += QStringLiteral(" OR ") + w.keyMissing(QStringLiteral("Fahrzeug%1").arg(k),
                                                          QStringLiteral("Fahrzeuge"), QStringLiteral("f%1").arg(k));
    return {weighing,
            {QStringLiteral("SELECT 1 FROM Kunden WHERE ") + mayBeCutDifferently(QStringLiteral("kürzel")) +
             QStringLiteral(" OR ") + mayBeCutDifferently(QStringLiteral("Namenszeile"))}};
}

// Step 49's fields and their values, the storage place's three values bound in order
// (`storageValues49`).
QList<std::pair<QString, QString>> values49(const QString &net, NamedRows &named)
{
    QList<std::pair<QString, QString>> values{{QStringLiteral("lagerstelle"), QStringLiteral("?")},
                                              {QStringLiteral("lagerstelleNummer"), QStringLiteral("?")},
                                              {QStringLiteral("lagerstelleBezeichnung"), QStringLiteral("?")},
                                              {QStringLiteral("idwaage"), QStringLiteral("0")}};
    for (int k = 1; k <= 3; ++k) {
        const QString vehicle = QStringLiteral("f%1").arg(k);
        values << std::pair{QStringLiteral("FahrzeugKosten%1").arg(k),
                            named.value(QStringLiteral("Fahrzeuge"), vehicle, QStringLiteral("Fahrzeug%1").arg(k),
                                        QStringLiteral("currency_mul(Wiegungen.h, currency_add(%1.fixkostenh, "
                                                       "%1.variablekostenh))")
                                            .arg(vehicle))};
    }
    const auto driver = [&](const char *value) {
        return named.value(QStringLiteral("Kunden"), QStringLiteral("d"), QStringLiteral("fahrer"),
                           QString::fromUtf8(value));
    };
    return values << std::pair{QStringLiteral("FahrerKürzel"), driver("substr(d.kürzel, 1, 20)")}
                  << std::pair{QStringLiteral("FahrerBezeichnung"), driver("substr(d.Namenszeile, 1, 30)")}
                  << std::pair{QStringLiteral("FahrerKosten"),
                               driver("currency_mul(Wiegungen.h, currency_add(d.kosten, 0))")}
                  << std::pair{QStringLiteral("Nettogewicht"), net};
}

// The assignments of an UPDATE that gives every row the values.
QString assignments(const QList<std::pair<QString, QString>> &values)
{
    QStringList sets;
    for (const auto &[field, value] : values)
        sets << QStringLiteral("%1 = %2").arg(field, value);
    return sets.join(QStringLiteral(", "));
}

QVariantList storageValues49(const QSqlRecord &storage)
{
    return {storage.value(QStringLiteral("lnummer")), storage.value(QStringLiteral("nummer")),
            fitted(storage.value(QStringLiteral("bezeichnung")), 30)};
}

// Every weighing gets the built-in storage place, the one numbered 0.
DbError findStorage49(const QSqlDatabase &db, QSqlRecord &storage)
{
    return lookUp(db, QStringLiteral("Lagerstellen"), QStringLiteral("nummer"), 0, storage);
}

DbError rows49(const QSqlDatabase &db)
{
    if (!Upgrade::hasRows(db, QStringLiteral("Wiegungen")))
        return {};
    QSqlRecord storage;
    if (DbError e = findStorage49(db, storage))
        return e;
    const auto rowByRow = [&] {
        LookUpCache cache(db);
        return forEachRow(db, QStringLiteral("SELECT rowid, * FROM Wiegungen ORDER BY rowid"),
                          [&](const QSqlRecord &w) { return fillWeighing49(db, cache, storage, w); });
    };
    NamedRows named(false);
    return setBased(db, unusualQuery({unusual49()}),
                    QStringLiteral("UPDATE Wiegungen SET ") + assignments(values49(net49, named)),
                    storageValues49(storage), rowByRow);
}

Step step49()
{
    const QString table = QStringLiteral("Wiegungen");
    const QList<Field> fields{longField(QStringLiteral("Lagerstelle")),
                              integer(QStringLiteral("LagerstelleNummer")),
                              textField(QStringLiteral("LagerstelleBezeichnung"), 30, true),
                              currency(QStringLiteral("FahrzeugKosten1")),
                              currency(QStringLiteral("FahrzeugKosten2")),
                              currency(QStringLiteral("FahrzeugKosten3")),
                              textField(QStringLiteral("FahrerKürzel"), 20, true),
                              textField(QStringLiteral("FahrerBezeichnung"), 30, true),
                              currency(QStringLiteral("FahrerKosten")),
                              longField(QStringLiteral("IDWaage")),
                              currency(QStringLiteral("Nettogewicht"))};
    return Step{49, addFields(table, fields), rows49};
}

// --- steps 51 to 56: second scale, plots, weighing prices, fuelling work table -----------------

// Step 54's price of a weighing's article in its address's price list, as SQL (`setBased`).
Unusual unusual54(WeighingRead w = {})
{
    // The address's price list, of the address found by a probe or joined as `a`.
    const QString list = QStringLiteral("%1.preisliste IS NOT NULL AND (typeof(%1.preisliste) <> 'integer' OR NOT "
                                        "EXISTS (SELECT 1 FROM Preislisten p WHERE p.lnummer = %1.preisliste) OR "
                                        "typeof(%2) <> 'integer')")
                             .arg(w.joined ? QStringLiteral("a") : QStringLiteral("k"), w.field(QStringLiteral("artikel")));
    if (w.joined)
        return {QStringLiteral("typeof(Wiegungen.Adresse) <> 'integer' OR a.Lnummer IS NULL OR (%1)").arg(list), {}};
    return {QStringLiteral("typeof(w.Adresse) <> 'integer' OR NOT EXISTS (SELECT 1 FROM Kunden k WHERE k.lnummer = "
                           "w.Adresse) OR EXISTS (SELECT 1 FROM Kunden k WHERE k.lnummer = w.Adresse AND %1)")
                .arg(list),
            {}};
}
QString price54(NamedRows &named)
{
    const QString price =
        named.first(QStringLiteral("Preise"), QStringLiteral("pr"),
                    QStringLiteral("p.Preisliste = a.preisliste AND p.Artikel = Wiegungen.artikel"),
                    QStringLiteral("preis"), QStringLiteral("0"));
    return named.value(QStringLiteral("Kunden"), QStringLiteral("a"), QStringLiteral("Adresse"),
                       QStringLiteral("CASE WHEN a.preisliste IS NULL THEN 0 ELSE %1 END").arg(price));
}

DbError rows54(const QSqlDatabase &db)
{
    const auto rowByRow = [&] {
        LookUpCache cache(db);
        return forEachRow(
            db, QStringLiteral("SELECT rowid, Adresse, artikel FROM Wiegungen ORDER BY rowid"),
            [&](const QSqlRecord &w) {
                QSqlRecord address;
                if (DbError e =
                        cache.find(QStringLiteral("Kunden"), QStringLiteral("lnummer"), w.value(1), address))
                    return e;
                const QVariant list = address.value(QStringLiteral("preisliste"));
                QVariant price = 0;
                // An address without a price list prices nothing.
                if (!list.isNull()) {
                    QSqlRecord found;
                    if (DbError e =
                            cache.find(QStringLiteral("Preislisten"), QStringLiteral("lnummer"), list, found))
                        return e;
                    if (w.value(2).isNull())
                        return incompleteQuery(QStringLiteral("Preise"), QStringLiteral("Artikel"));
                    QList<QSqlRecord> prices;
                    if (DbError e = rowsOf(db,
                                           QStringLiteral("SELECT preis FROM Preise WHERE Preisliste = ? "
                                                          "AND Artikel = ? ORDER BY rowid LIMIT 1"),
                                           prices, {list, w.value(2)}))
                        return e;
                    if (!prices.isEmpty())
                        price = prices.first().value(0);
                }
                return updateRow(db, QStringLiteral("Wiegungen"), w.value(0),
                                 {{QStringLiteral("Preis"), price}});
            });
    };
    NamedRows named(false);
    return setBased(db, unusualQuery({unusual54()}),
                    QStringLiteral("UPDATE Wiegungen SET Preis = ") + price54(named), {}, rowByRow);
}

Step step54()
{
    return Step{54, {Change::addField(QStringLiteral("Wiegungen"), currency(QStringLiteral("Preis")))}, rows54};
}

Step step55()
{
    Table t = keyedTable(QStringLiteral("AusTankungen"),
                         {integer(QStringLiteral("Status")), textField(QStringLiteral("Datum"), 8, false),
                          textField(QStringLiteral("ZapfsäuleK"), 5, true),
                          textField(QStringLiteral("ZapfsäuleBe"), 30, true),
                          textField(QStringLiteral("Vorname"), 30, true), textField(QStringLiteral("Name"), 60, true),
                          textField(QStringLiteral("Namenszeile"), 60, true), integer(QStringLiteral("Fahrzeug")),
                          textField(QStringLiteral("FahrzeugBe"), 60, true), currency(QStringLiteral("Bh")),
                          currency(QStringLiteral("Menge")), currency(QStringLiteral("Preis"))});
    return Step{55, {Change::createTable(t)}};
}

// --- steps 57 to 62: chart settings, document times, dry-matter billing, amounts, price lists ---

Step step58()
{
    // The time of a document's first stock movement, "000000" for a document without any.
    return Step{
        58,
        {Change::addField(QStringLiteral("Vorgänge"), textField(QStringLiteral("Zeit"), 6, true))},
        [](const QSqlDatabase &db) {
            // An index in the movements' order for the time of the pass, so that each
            // document finds its first movement without sorting and without reading it, which
            // is then read by its key.
            const QString order = QStringLiteral("\"schema_first_movement\"");
            if (DbError e =
                    Db::exec(db, QStringLiteral("CREATE INDEX %1 ON Bewegungen (Vorgang, laufnummer)").arg(order)))
                return e;
            const QString first = QStringLiteral(
                " LEFT JOIN Bewegungen m ON m.rowid = (SELECT b.rowid FROM Bewegungen b WHERE b.Vorgang = "
                "\"Vorgänge\".Lnummer ORDER BY b.laufnummer, b.rowid LIMIT 1)");
            const QString time = QStringLiteral("CASE WHEN m.rowid IS NULL THEN '000000' ELSE m.Zeit END");
            // In a jump the documents' rebuild at its end writes the times, rather than every
            // document being written twice.
            bool atRebuild = false;
            if (DbError e = Schema::fillAtRebuild(db, QStringLiteral("Vorgänge"), {{QStringLiteral("Zeit"), time}}, {},
                                                  atRebuild, first))
                return e;
            if (!atRebuild)
                if (DbError e = Db::exec(db, QStringLiteral("UPDATE \"Vorgänge\" SET Zeit = (SELECT %1 FROM "
                                                            "(SELECT 1)%2)")
                                                 .arg(time, first)))
                    return e;
            return Db::exec(db, QStringLiteral("DROP INDEX %1").arg(order));
        }};
}

// `KaufmRunden2`: half away from zero to cents.
Currency commercial(const Currency &c)
{
    return c.rounded(2);
}

// Step 61's net dry matter and amount as SQL (`setBased`), from the net weight and the price as
// `net` and `price` give them. The values are written where `found61` holds.
Unusual unusual61(WeighingRead w = {})
{
    return {QStringLiteral("typeof(%1) NOT IN ('integer', 'null')").arg(w.field(QStringLiteral("artikel"))),
            {QStringLiteral("SELECT 1 FROM Artikel WHERE typeof(VerrechnungTM) NOT IN ('integer', 'null')")}};
}
QString found61(NamedRows &named)
{
    return QStringLiteral("Wiegungen.artikel IS NOT NULL AND %1 IS NOT NULL")
        .arg(named.value(QStringLiteral("Artikel"), QStringLiteral("ar"), QStringLiteral("artikel"),
                         QStringLiteral("1")));
}

std::pair<QString, QString> amounts61(const QString &net, const QString &price, NamedRows &named)
{
    const QString netDry = QStringLiteral("currency_round(currency_div(currency_mul(%1, Wiegungen.TM), %2), 2)")
                               .arg(net)
                               .arg(Currency::fromInt(100).raw());
    const QString billing = named.value(QStringLiteral("Artikel"), QStringLiteral("ar"), QStringLiteral("artikel"),
                                        QStringLiteral("ar.VerrechnungTM"));
    // An empty operand gives an empty product, which leaves the amount as it is.
    return {QStringLiteral("CASE WHEN %1 IS NOT NULL AND Wiegungen.TM IS NOT NULL THEN %2 ELSE Wiegungen.NettoTM END")
                .arg(net, netDry),
            QStringLiteral("coalesce(currency_round(currency_mul(CASE WHEN %1 = 1 THEN %2 ELSE %3 END, %4), 2), "
                           "Wiegungen.Betrag)")
                .arg(billing, netDry, net, price)};
}

DbError rows61(const QSqlDatabase &db)
{
    const auto rowByRow = [&] {
        return forEachRow(
            db, QStringLiteral("SELECT rowid, artikel, Nettogewicht, TM, Preis FROM Wiegungen ORDER BY rowid"),
            [&](const QSqlRecord &w) {
                // A weighing without an article, like one whose article is gone, gets neither value.
                if (w.value(1).isNull())
                    return DbError{};
                QList<QSqlRecord> article;
                if (DbError e = rowsOf(db,
                                       QStringLiteral("SELECT VerrechnungTM FROM Artikel WHERE Lnummer = ? "
                                                      "ORDER BY rowid LIMIT 1"),
                                       article, {w.value(1)}))
                    return e;
                if (article.isEmpty())
                    return DbError{};
                const QVariant net = w.value(2), dry = w.value(3), price = w.value(4);
                // An empty operand leaves its result unwritten, and a result computed from it too.
                std::optional<Currency> netDry;
                Values v;
                if (!net.isNull() && !dry.isNull()) {
                    netDry = commercial(moneyOf(net) * moneyOf(dry) / Currency::fromInt(100));
                    v << std::pair{QStringLiteral("NettoTM"), money(*netDry)};
                }
                const QVariant billing = article.first().value(0);
                const bool byDryMatter = !billing.isNull() && billing.toLongLong() == 1;
                if (!price.isNull()) {
                    if (byDryMatter && netDry)
                        v << std::pair{QStringLiteral("Betrag"), money(commercial(*netDry * moneyOf(price)))};
                    else if (!byDryMatter && !net.isNull())
                        v << std::pair{QStringLiteral("Betrag"),
                                       money(commercial(moneyOf(net) * moneyOf(price)))};
                }
                return updateRow(db, QStringLiteral("Wiegungen"), w.value(0), v);
            });
    };
    NamedRows named(false);
    const auto [netDry, amount] = amounts61(QStringLiteral("Nettogewicht"), QStringLiteral("Preis"), named);
    return setBased(
        db, unusualQuery({unusual61()}),
        QStringLiteral("UPDATE Wiegungen SET NettoTM = %1, Betrag = %2 WHERE %3").arg(netDry, amount, found61(named)),
        {}, rowByRow);
}

Step step61()
{
    return Step{61,
                addFields(QStringLiteral("Wiegungen"),
                          {currency(QStringLiteral("NettoTM")), currency(QStringLiteral("Betrag"))}),
                rows61};
}

// Steps 49, 54 and 61 in one pass over the weighings, in step 61's place, when a jump runs all
// three: each step rewrites every weighing, and nothing between them reads what 49 and 54 write
// or changes what they read. The pass hands 49's net weight and 54's price to 61's amounts as
// the steps would have stored them: both are integers or Null, which their columns keep as they
// are; a price of another type stored in `Preise` sends the pass to the steps one by one.
// In a jump the weighings' rebuild at its end computes the values as it copies the weighings,
// from copies of the rows they read as those are here, instead of every weighing being rewritten
// here and again there.
DbError weighingRows49To61(const QSqlDatabase &db)
{
    if (!Upgrade::hasRows(db, QStringLiteral("Wiegungen")))
        return {};
    const auto stepByStep = [&] {
        for (const auto &rows : {rows49, rows54, rows61})
            if (DbError e = rows(db))
                return e;
        return DbError{};
    };
    QSqlRecord storage;
    if (findStorage49(db, storage))
        return stepByStep();
    // The values by look-ups for an update, or with the rows they read joined once for the pass
    // that sets them aside.
    const auto valuesBy = [](NamedRows &named) {
        const QString price = price54(named), found = found61(named);
        const auto [netDry, amount] = amounts61(net49, price, named);
        return values49(net49, named)
               << std::pair{QStringLiteral("Preis"), price}
               << std::pair{QStringLiteral("NettoTM"),
                            QStringLiteral("CASE WHEN %1 THEN %2 ELSE Wiegungen.NettoTM END").arg(found, netDry)}
               << std::pair{QStringLiteral("Betrag"),
                            QStringLiteral("CASE WHEN %1 THEN %2 ELSE Wiegungen.Betrag END").arg(found, amount)};
    };
    NamedRows lookedUp(false), joined(true);
    const QList<std::pair<QString, QString>> values = valuesBy(lookedUp), joinedValues = valuesBy(joined);
    const auto partsRead = [](WeighingRead w) {
        return QList<Unusual>{
            unusual49(w),
            unusual54(w),
            unusual61(w),
            {{}, {QStringLiteral("SELECT 1 FROM Preise WHERE typeof(preis) NOT IN ('integer', 'null')")}}};
    };
    const QList<Unusual> parts = partsRead({});
    // In a jump an unusual weighing is looked for with the rows the values join anyway.
    if (Schema::rebuildsWait(db)) {
        QSqlQuery q(db);
        const bool plain = !Db::query(q, unusualQuery(parts, false)) && !q.next();
        q.finish();
        if (!plain)
            return stepByStep();
        // The fields get their columns before the values are left to the rebuild, which a
        // savepoint cannot undo. A failure of either, as one of the statement, leaves the values
        // to the steps one by one, which name the failing weighing.
        bool atRebuild = false, refused = false;
        if (Schema::addQueuedFields(db))
            return stepByStep();
        // The values read the few fields they need of the rows the weighings name from short
        // copies rather than from those tables' whole rows.
        const QString refuse = weighingCondition(partsRead({true}));
        QStringList read{refuse};
        for (const auto &v : joinedValues)
            read << v.second;
        QHash<QString, QString> copies;
        if (Schema::narrowCopies(
                db,
                QStringLiteral("SELECT %1 FROM main.Wiegungen%2").arg(read.join(QStringLiteral(", ")), joined.joins()),
                joined.keyed() + joined.searched(), copies, joined.searched()))
            return stepByStep();
        auto dropCopies = qScopeGuard([&] {
            for (const QString &copy : std::as_const(copies))
                Db::exec(db, QStringLiteral("DROP TABLE temp.%1").arg(quoted(copy)));
        });
        // The weighings' rebuild at the jump's end computes the values as it copies them, from
        // the copies of the rows they read as those are now; an unusual weighing is looked for
        // with the values' checks, among the weighings that read different values.
        if (Schema::computeAtRebuild(db, QStringLiteral("Wiegungen"), joinedValues, storageValues49(storage),
                                     joined.joins(copies), copies.values(), atRebuild, refuse, &refused) ||
            refused)
            return stepByStep();
        if (atRebuild) {
            dropCopies.dismiss();
            return {};
        }
        // Otherwise they are set aside for the rebuild in one pass now.
        if (Schema::fillAtRebuild(db, QStringLiteral("Wiegungen"), joinedValues, storageValues49(storage), atRebuild,
                                  joined.joins(copies), refuse, &refused) ||
            refused)
            return stepByStep();
        if (atRebuild)
            return {};
    }
    return setBased(db, unusualQuery(parts), QStringLiteral("UPDATE Wiegungen SET ") + assignments(values),
                    storageValues49(storage), stepByStep);
}

// --- steps 63 to 68: clean-ups and dry-matter sums ---------------------------------------------

Step step64()
{
    const QStringList fields{"Anrede", "Titel",   "Vorname",     "Name",    "Namezusatz",    "Straße",
                             "Plz",    "Ort",     "Briefanrede", "Branche", "Kontaktperson", "Geschäftszeit",
                             "UID",    "Telefon", "Telefax",     "Mobil",   "EMail",         "Internet"};
    QStringList sets;
    for (const QString &f : fields)
        sets << QStringLiteral("%1 = trim(%1, ' ')").arg(quoted(f));
    const QString sql = QStringLiteral("UPDATE Kunden SET ") + sets.join(QStringLiteral(", "));
    return Step{64, {}, [sql](const QSqlDatabase &db) { return Db::exec(db, sql); }};
}

// The dry-matter quantity of every head of one record kind from its incoming movements.
Step dryMatterSums(int number, int kind)
{
    return Step{number, {}, [kind](const QSqlDatabase &db) {
                    QList<QSqlRecord> heads;
                    if (DbError e = rowsOf(db,
                                           QStringLiteral("SELECT rowid, Lnummer FROM \"Vorgänge\" WHERE Art = ? "
                                                          "ORDER BY datum1, rowid"),
                                           heads, {kind}))
                        return e;
                    try {
                        for (const QSqlRecord &head : heads) {
                            QList<QSqlRecord> moves;
                            if (DbError e = rowsOf(db,
                                                   QStringLiteral("SELECT b.Mengeist, b.TM, e.Faktor FROM Einheiten e "
                                                                  "INNER JOIN Bewegungen b ON e.Lnummer = b.Einheit "
                                                                  "WHERE b.Richtung = 1 AND b.Vorgang = ? ORDER BY "
                                                                  "b.Laufnummer, b.rowid"),
                                                   moves, {head.value(1)}))
                                return e;
                            Currency sum;
                            for (const QSqlRecord &m : moves) {
                                // A movement with an empty quantity, dry matter or factor adds nothing.
                                if (m.value(0).isNull() || m.value(1).isNull() || m.value(2).isNull())
                                    continue;
                                sum += moneyOf(m.value(0)) * moneyOf(m.value(2)) * moneyOf(m.value(1)) /
                                       Currency::fromInt(100);
                            }
                            if (DbError e = updateRow(db, QStringLiteral("Vorgänge"), head.value(0),
                                                      {{QStringLiteral("mengensumme2"), money(sum)}}))
                                return e;
                        }
                    } catch (const CurrencyError &) {
                        return overflow();
                    }
                    return DbError{};
                }};
}

Step step68()
{
    // Every address names an existing address as its employee; one that does not, or names
    // none, gets the address with the short name "0".
    return Step{68, {}, [](const QSqlDatabase &db) {
                    const QString sql =
                        QStringLiteral("SELECT Lnummer FROM Kunden WHERE kürzel = '0' ORDER BY rowid LIMIT 1");
                    const auto replacement = Upgrade::firstKey(db, sql);
                    if (!replacement)
                        return Upgrade::noRow(QStringLiteral("Kunden kürzel = '0'"));
                    return Db::exec(db,
                                    QStringLiteral("UPDATE Kunden SET Mitarbeiter = ? WHERE Mitarbeiter IS NULL OR "
                                                   "Mitarbeiter NOT IN (SELECT Lnummer FROM Kunden)"),
                                    {*replacement});
                }};
}

// --- steps 69 to 76: payment, discount sums, printers, report forms, VAT, banks, terms -------

Step step73()
{
    QList<Field> fields = numbered(QStringLiteral("Bemessungsgrundlage"), 1, 4, currency) +
                          numbered(QStringLiteral("UstWert"), 1, 4, currency) +
                          numbered(QStringLiteral("UstLn"), 1, 4, longField);
    for (const char *name : {"ZwSumme1", "ZwSumme2", "WertRabatt1", "WertRabatt2", "EndSumme"})
        fields << currency(QString::fromUtf8(name));
    // The VAT slots name the built-in rate, the amounts are 0.
    QStringList vatSlots;
    Values amounts;
    for (const Field &f : fields) {
        if (f.type == Type::Long)
            vatSlots << f.name;
        else
            amounts << std::pair{f.name, QVariant(0)};
    }
    return Step{
        73, addFields(QStringLiteral("Vorgänge"), fields),
        Upgrade::pointAt(QStringLiteral("Vorgänge"), vatSlots,
                         QStringLiteral("SELECT Lnummer FROM \"Steuersätze\" WHERE aktiv = -1 ORDER BY rowid LIMIT 1"),
                         amounts, Upgrade::WithoutRow::Fails, QStringLiteral("Steuersätze aktiv = -1"))};
}

Step step76()
{
    const QList<Field> numbers{integer(QStringLiteral("Skontotage1")), currency(QStringLiteral("Skontoprozent1")),
                               integer(QStringLiteral("Skontotage2")), currency(QStringLiteral("Skontoprozent2")),
                               integer(QStringLiteral("Zieltage")),    integer(QStringLiteral("Mahntage1")),
                               integer(QStringLiteral("Mahntage2")),   integer(QStringLiteral("Mahntage3"))};
    return addAndFill(76, QStringLiteral("Zahlungsziele"),
                      QList<Field>{textField(QStringLiteral("Text"), 100, true)} + numbers,
                      Upgrade::valuesOf(numbers, 0));
}

// --- steps 77 to 82: form formSlots, form fields of addresses, employee of vehicles ---------------

const QStringList &addressForms()
{
    static const QStringList names{"Formularangebot",       "Formularreservierung", "Formularbestellung",
                                   "Formularlieferschein",  "FormularRechnung",     "Formularebestellung",
                                   "Formularelieferschein", "FormularERechnung"};
    return names;
}

Step step77()
{
    // The relation is found by its two tables, spelt exactly; of several, the last one made.
    return Step{77, {}, [](const QSqlDatabase &db) {
                    QString name;
                    for (const Relation &r : readRelations(db))
                        if (r.table == QLatin1String("Formulare") &&
                            r.foreignTable == QLatin1String("Einstellungformulare"))
                            name = r.name;
                    if (name.isEmpty())
                        return itemNotFound(QStringLiteral("Formulare - Einstellungformulare"));
                    return apply(db, Change::dropRelation(name));
                }};
}

Step step78()
{
    const QString table = QStringLiteral("Einstellungformulare");
    return Step{78, {}, [table](const QSqlDatabase &db) {
                    // Only the property changes; the field keeps its width.
                    const auto t = readTable(db, table);
                    const Field *printer = t ? t->field(QStringLiteral("Drucker")) : nullptr;
                    if (!printer)
                        return itemNotFound(QStringLiteral("Drucker"));
                    Field changed = *printer;
                    changed.allowZeroLength = true;
                    if (DbError e = apply(db, Change::alterField(table, changed)))
                        return e;
                    QList<QSqlRecord> formSlots;
                    if (DbError e = rowsOf(db, QStringLiteral("SELECT rowid FROM Einstellungformulare ORDER BY rowid"),
                                           formSlots))
                        return e;
                    for (int i = 1; i <= formSlots.size(); ++i) {
                        // One copy in the first slot of each group of three among the first 24.
                        const int copies = i <= 22 && (i - 1) % 3 == 0 ? 1 : 0;
                        if (DbError e = updateRow(db, table, formSlots[i - 1].value(0),
                                                  {{QStringLiteral("nummer"), i},
                                                   {QStringLiteral("formular"), 0},
                                                   {QStringLiteral("Kopien"), copies},
                                                   {QStringLiteral("Drucker"), QString(QLatin1String(""))}}))
                            return e;
                    }
                    return DbError{};
                }};
}

Step step79()
{
    QList<Change> drops;
    drops << Change::dropRelation(QStringLiteral("FormulareKunden"));
    for (int i = 1; i <= 7; ++i)
        drops << Change::dropRelation(QStringLiteral("FormulareKunden%1").arg(i));
    Values zeros;
    for (const QString &f : addressForms())
        zeros << std::pair{f, QVariant(0)};
    return Step{79, drops, Upgrade::fill(QStringLiteral("Kunden"), zeros)};
}

Step step80()
{
    // The form numbers become form names: the old fields go, and text fields of the same names
    // take their place, empty.
    QList<Change> changes;
    for (const QString &f : addressForms())
        changes << Change::dropField(QStringLiteral("Kunden"), f);
    for (const QString &f : addressForms())
        changes << Change::addField(QStringLiteral("Kunden"), textField(f, 100, true));
    return Step{80, changes};
}

// Moves the vehicles' employee reference from one Long field to another under the relation
// `KundenFahrzeuge_1`; every value is kept.
Step moveEmployee(int number, const QString &from, const QString &to)
{
    const QString table = QStringLiteral("Fahrzeuge");
    const QString relation = QStringLiteral("KundenFahrzeuge_1");
    QList<Change> after;
    if (number == 82)
        after << Change::dropRelation(relation);
    after << Change::createRelation(Relation{relation, QStringLiteral("Kunden"), Lnummer, table, to})
          << Change::dropField(table, from);
    return Step{number,
                {Change::addField(table, longField(to))},
                [=](const QSqlDatabase &db) {
                    return Db::exec(db, QStringLiteral("UPDATE Fahrzeuge SET %1 = %2").arg(quoted(to), quoted(from)));
                },
                after};
}

// --- steps 83 to 88: stock switches, feeding quantities, filters, article charts ---------------

// The stock-movement flag of the rows, and that of the heads again: offers, reservations, orders
// and supplier orders move no stock, every other kind does, as a document of the kind entered
// today is preset.
Step step84()
{
    const QString bewegungen = QStringLiteral("Bewegungen"), vorgaenge = QStringLiteral("Vorgänge");
    const QString flag = QStringLiteral("Lagerbewegung");
    const QString ohneBestand = QStringLiteral("%1 IN (1, 2, 3, 13)");
    return Step{84, addFields(bewegungen, {integer(flag)}),
                Upgrade::inOrder(
                    {Upgrade::fillCases(bewegungen, flag, {{ohneBestand.arg(QStringLiteral("Belegeart")), 0}}, 1),
                     Upgrade::fillCases(vorgaenge, flag, {{ohneBestand.arg(QStringLiteral("Art")), 0}}, 1)})};
}

Step step85()
{
    // The withdrawals of feedings change their sign: the quantity and with it the count, which the
    // stock count reads from the same rows (a count left with the old sign counts the withdrawal
    // as an addition).
    return Step{85, {}, [](const QSqlDatabase &db) {
                    return Db::exec(db, QStringLiteral("UPDATE Bewegungen SET mengeist = -mengeist, Anzahl = -Anzahl "
                                                       "WHERE Richtung = 0 AND Belegeart = 25"));
                }};
}

Step step88()
{
    // The first ten characters of the name less outer blanks. A name that gives no short name
    // leaves it empty (Null): the field refuses the empty text, and one article must not make
    // the plant impossible to open.
    return Step{88,
                {Change::addField(QStringLiteral("Artikel"), textField(QStringLiteral("Kurzbezeichnung"), 10, false))},
                [](const QSqlDatabase &db) {
                    return Db::exec(db, QStringLiteral("UPDATE Artikel SET kurzbezeichnung = NULLIF(trim(substr("
                                                       "bezeichnung || '          ', 1, 10), ' '), '')"));
                }};
}

QList<Step> steps()
{
    QList<Step> s;
    const QString wiegungen = QStringLiteral("Wiegungen");
    const QString einstellungen = QStringLiteral("Einstellungen");
    const QString vorgaenge = QStringLiteral("Vorgänge");
    const QString artikel = QStringLiteral("Artikel");

    s << step42();
    s << Step{43,
              {Change::createRelation(Relation{QStringLiteral("KundenFahrer"), QStringLiteral("Kunden"), Lnummer,
                                               wiegungen, QStringLiteral("Fahrer")})}};
    s << step44();
    s << addAndFill(45, QStringLiteral("AusWiegungen"),
                    {textField(QStringLiteral("Kennzeichen"), 15, true), integer(QStringLiteral("NrFahrzeug"))});
    s << addAndFill(46, QStringLiteral("Betrieb2"), {integer(QStringLiteral("JournalTag"))},
                    {{QStringLiteral("JournalTag"), 0}});
    s << addAndFill(47, QStringLiteral("Fahrzeuge"), {integer(QStringLiteral("Zugmaschine"))},
                    {{QStringLiteral("zugmaschine"), 0}});
    s << step48() << step49();
    s << Step{50,
              {Change::createRelation(Relation{QStringLiteral("LagerstellenWiegungen"), QStringLiteral("Lagerstellen"),
                                               Lnummer, wiegungen, QStringLiteral("Lagerstelle")})}};
    s << addAndFill(51, einstellungen, {integer(QStringLiteral("TalvikAmpelverwenden"))},
                    {{QStringLiteral("talvikampelverwenden"), 0}});
    // The two directions of the second scale start opposite, as the settings page offers them
    // first: a vehicle driving to the left comes in, one driving to the right goes out.
    s << addAndFill(52, einstellungen,
                    integers({QStringLiteral("TalvikRichtunglinks"), QStringLiteral("TalvikRichtungrechts")}),
                    {{QStringLiteral("TalvikRichtunglinks"), 0}, {QStringLiteral("TalvikRichtungrechts"), 1}});
    s << addAndFill(53, QStringLiteral("Schläge"), {integer(QStringLiteral("MFA"))}, {{QStringLiteral("MFA"), 0}});
    s << step54() << step55();
    s << addAndFill(56, QStringLiteral("AusTankungen"),
                    integers({QStringLiteral("KommaMenge"), QStringLiteral("KommaPreis")}));
    s << addAndFill(
        57, QStringLiteral("Messwerte"),
        integers({QStringLiteral("Nullwerteanzeigen"), QStringLiteral("Punktgröße"), QStringLiteral("Strichstärke"),
                  QStringLiteral("Punktgrößesoll"), QStringLiteral("Strichstärkesoll")}),
        {{QStringLiteral("Nullwerteanzeigen"), 1},
         {QStringLiteral("Punktgröße"), 4},
         {QStringLiteral("Strichstärke"), 1},
         {QStringLiteral("Punktgrößesoll"), 0},
         {QStringLiteral("Strichstärkesoll"), 1}});
    s << step58();
    s << addAndFill(59, QStringLiteral("Grafiken"), {integer(QStringLiteral("Periodenr"))},
                    {{QStringLiteral("Periodenr"), 30}});
    s << addAndFill(60, artikel, {integer(QStringLiteral("VerrechnungTM"))}, {{QStringLiteral("VerrechnungTM"), 0}});
    s << step61();
    s << addAndFill(62, QStringLiteral("Preislisten"),
                    {textField(QStringLiteral("DatumVon"), 8, false), textField(QStringLiteral("DatumBis"), 8, false)},
                    {{QStringLiteral("DatumVon"), QStringLiteral("19800101")},
                     {QStringLiteral("DatumBis"), QStringLiteral("21001231")}});
    s << Step{63, {}, [](const QSqlDatabase &db) {
                  return Upgrade::setAll(db, QStringLiteral("Bewegungen"), {{QStringLiteral("TM"), 0}},
                                         QStringLiteral("TM IS NULL"));
              }};
    s << step64();
    s << Step{65, {}, [](const QSqlDatabase &db) {
                  return Upgrade::setAll(db, QStringLiteral("Bewegungen"), {{QStringLiteral("Anzahl"), 0}},
                                         QStringLiteral("Belegeart = 25 OR Belegeart = 42"));
              }};
    s << dryMatterSums(66, 25) << dryMatterSums(67, 20) << step68();
    s << addAndFill(69, vorgaenge,
                    {currency(QStringLiteral("Bezahlt")), textField(QStringLiteral("BezahltAm"), 8, false),
                     integer(QStringLiteral("BezahltAbgeschlossen")), integer(QStringLiteral("Mahnen"))},
                    {{QStringLiteral("bezahlt"), 0},
                     {QStringLiteral("BezahltAm"), QStringLiteral("0")},
                     {QStringLiteral("BezahltAbgeschlossen"), 0},
                     {QStringLiteral("Mahnen"), 0}});
    s << addAndFill(70, artikel, integers({QStringLiteral("SummenRabattfähig1"), QStringLiteral("SummenRabattfähig2")}),
                    {{QStringLiteral("summenrabattfähig1"), 0}, {QStringLiteral("summenrabattfähig2"), 0}});
    {
        QList<Field> printers;
        for (int i = 1; i <= 5; ++i)
            printers << textField(QStringLiteral("BezDr%1").arg(i), 30, true);
        for (int i = 1; i <= 5; ++i)
            printers << textField(QStringLiteral("NameDr%1").arg(i), 100, true);
        s << addAndFill(71, einstellungen, printers);
    }
    s << addAndFill(72, vorgaenge,
                    {textField(QStringLiteral("FormularName1"), 255, true),
                     textField(QStringLiteral("FormularName2"), 255, true),
                     textField(QStringLiteral("FormularName3"), 255, true), integer(QStringLiteral("Lagerbewegung"))},
                    {{QStringLiteral("Lagerbewegung"), 1}});
    s << step73();
    {
        QList<Change> relations;
        for (int i = 1; i <= 4; ++i)
            relations << Change::createRelation(Relation{QStringLiteral("SteuersätzeVorgänge%1").arg(i),
                                                         QStringLiteral("Steuersätze"), Lnummer, vorgaenge,
                                                         QStringLiteral("UstLn%1").arg(i)});
        s << Step{74, relations};
    }
    s << addAndFill(75, QStringLiteral("Bankverbindungen"),
                    {textField(QStringLiteral("KontoNr"), 15, true), textField(QStringLiteral("BLZ"), 10, true),
                     textField(QStringLiteral("BankBezeichnung"), 30, true),
                     textField(QStringLiteral("IBAN"), 34, true), textField(QStringLiteral("BIC"), 11, true),
                     textField(QStringLiteral("KontoInhaber"), 30, true)});
    s << step76() << step77() << step78() << step79() << step80();
    s << moveEmployee(81, QStringLiteral("Mitarbeiter"), QStringLiteral("Mitarbeiter1"));
    s << moveEmployee(82, QStringLiteral("Mitarbeiter1"), QStringLiteral("Mitarbeiter"));
    s << addAndFill(
        83, einstellungen,
        integers({QStringLiteral("LagerbewegungZukaufLieferschein"), QStringLiteral("LagerbewegungZukaufRechnung"),
                  QStringLiteral("LagerbewegungVerkaufLieferschein"), QStringLiteral("LagerbewegungVerkaufRechnung")}),
        {{QStringLiteral("LagerbewegungZukaufLieferschein"), 0},
         {QStringLiteral("LagerbewegungZukaufRechnung"), 1},
         {QStringLiteral("LagerbewegungVerkaufLieferschein"), 0},
         {QStringLiteral("LagerbewegungVerkaufRechnung"), 1}});
    s << step84();
    s << step85();
    s << addAndFill(86, QStringLiteral("Betrieb1"),
                    integers({QStringLiteral("FilterArtikel"), QStringLiteral("FilterKunde")}),
                    {{QStringLiteral("FilterArtikel"), 0}, {QStringLiteral("FilterKunde"), 0}});
    s << addAndFill(87, artikel,
                    {longField(QStringLiteral("GrafikFarbe")), integer(QStringLiteral("GrafikAufsumWert")),
                     integer(QStringLiteral("Nullwerteanzeigen")), integer(QStringLiteral("Punktgröße")),
                     integer(QStringLiteral("Strichstärke")), longField(QStringLiteral("GrafikSollwert")),
                     integer(QStringLiteral("Punktgrößesoll")), integer(QStringLiteral("Strichstärkesoll"))},
                    {{QStringLiteral("GrafikFarbe"), 16777215},
                     {QStringLiteral("GrafikAufsumWert"), 0},
                     {QStringLiteral("nullwerteanzeigen"), 1},
                     {QStringLiteral("punktgröße"), 4},
                     {QStringLiteral("strichstärke"), 1},
                     {QStringLiteral("GrafikSollwert"), 0},
                     {QStringLiteral("Punktgrößesoll"), 0},
                     {QStringLiteral("Strichstärkesoll"), 1}});
    s << step88();
    return s;
}

} // namespace

void registerUpgradeSteps42(Upgrade::Registry &registry)
{
    Upgrade::Stretch s;
    s.procedure = QStringLiteral("DatenbankAnpassen2");
    s.first = 42;
    s.last = 88;
    s.steps = steps();
    s.merged << Upgrade::Stretch::MergedRows{{49, 54, 61}, weighingRows49To61};
    // Any failure of these steps: the general upgrade message, and the program ends. The step
    // left nothing behind, so the next opening runs it again from its start.
    s.onFailure = [](const Upgrade::Failure &f) { return Upgrade::generalFailure(f); };
    registry.add(s);
}
