/*
 * Builds the list query of a catalogue table, proposes the next number, saves one row in a
 * transaction and finds the rows elsewhere that name a catalogue row. listing only composes SQL:
 * names of tables and columns go through quoted(), typed filter texts go into the binds. save
 * works on the edit buffer of the DataControl and leaves the tidying after a failure to
 * speichernZuruecknehmen. CatalogueReferences::of collects the columns that referenced can then
 * search for a key.
 */
#include "cataloguetable.h"

#include "common/datacontrol.h"
#include "common/sqlidentifier.h"
#include "common/stampvalues.h"
#include "plant/schema.h"
#include "platform/db.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The old engine's number for a criterion whose value does not fit the field's type.
constexpr int TypenUnvertraeglich = 3464;

} // namespace

CatalogueTable::CatalogueTable(const QString &table, bool stamps, qint64 highest, bool uniqueNumber,
                               const NumberColumn &numberColumn)
    : m_table(table), m_stamps(stamps), m_highest(highest), m_uniqueNumber(uniqueNumber), m_number(numberColumn)
{
}

CatalogueTable::Listing CatalogueTable::listing(const Filter &filter, Sort sort) const
{
    Listing l;
    // Each condition below that has a placeholder adds its value to l.binds in the same step,
    // because the values are matched to the question marks by position. A Null in aktiv fails this
    // comparison too, so such a row is not listed either.
    QStringList bedingung{QStringLiteral("aktiv <> -1")};
    const QString zahl = filter.number.trimmed();
    const QString nummer = quoted(m_number.name);
    if (!zahl.isEmpty() && filter.numberMatch == NumberMatch::JetPattern) {
        bedingung << QStringLiteral("%1 like ? escape '\\'").arg(nummer);
        l.binds << Db::jetLikePattern(zahl);
    } else if (!zahl.isEmpty() && filter.numberMatch == NumberMatch::DecimalPrefix) {
        bedingung << QStringLiteral("cast(nummer as text) like ? escape '\\'");
        l.binds << Db::likePrefixPattern(zahl);
    } else if (!zahl.isEmpty()) {
        bool ok = false;
        // The whole text has to be a number: "12" passes, "12a" and "1,5" are refused.
        const qlonglong n = zahl.toLongLong(&ok);
        if (ok) {
            bedingung << QStringLiteral("%1 = ?").arg(nummer);
            // A text column is compared with the number written out afresh, so a typed "007" looks
            // for "7".
            l.binds << (m_number.text ? QVariant(QString::number(n)) : QVariant(n));
        } else {
            // The number's condition is left out and the rest of the query is still built, so
            // l.sql would list more rows than the filter asks for. A caller has to look at refusal
            // before running it.
            l.refusal = DbError::make(DbError::Kind::Other, TypenUnvertraeglich,
                                      QStringLiteral("Datentypen im Kriterienausdruck unverträglich."));
        }
    }
    const QString name = filter.name.trimmed();
    if (!name.isEmpty()) {
        bedingung << QStringLiteral("bezeichnung like ? escape '\\'");
        l.binds << Db::likePrefixPattern(name);
    }
    const QString extra = filter.extraPrefix.trimmed();
    if (!filter.extraColumn.isEmpty() && !extra.isEmpty()) {
        bedingung << QStringLiteral("%1 like ? escape '\\'").arg(quoted(filter.extraColumn));
        l.binds << Db::likePrefixPattern(extra);
    }
    // Activity::All adds no condition. It is also the only choice that lists a row whose aktiv is
    // something other than 0 or 1.
    if (filter.activity == Activity::Active)
        bedingung << QStringLiteral("aktiv = 1");
    else if (filter.activity == Activity::Inactive)
        bedingung << QStringLiteral("aktiv = 0");
    l.condition = bedingung.join(QStringLiteral(" and "));
    // lnummer comes last so that rows with equal names and numbers keep a fixed order. DE is not
    // one of SQLite's built-in collations, so it must be registered on the connection that runs
    // the query.
    QString ordnung = sort == Sort::ByName ? QStringLiteral("bezeichnung collate DE, %1, lnummer").arg(nummer)
                                           : QStringLiteral("%1, lnummer").arg(nummer);
    // Without an extra column, ByExtra keeps the order by number chosen above.
    if (sort == Sort::ByExtra && !filter.extraColumn.isEmpty())
        ordnung = QStringLiteral("%1 collate DE, %2, lnummer").arg(quoted(filter.extraColumn), nummer);
    // arg() with three texts fills all places in one pass, so a "%1" inside a name or condition is
    // not filled again.
    l.sql = QStringLiteral("select * from %1 where %2 order by %3").arg(quoted(m_table), l.condition, ordnung);
    return l;
}

qint64 CatalogueTable::nextNumber(const QSqlDatabase &db) const
{
    QSqlQuery q(db);
    // As text "9" sorts above "10", so a text column is cast before its maximum is taken. Blank
    // entries are left out, as the cast would make 0 of them.
    const QString sql = m_number.text ? QStringLiteral("select max(cast(%1 as integer)) from %2 where trim(%1) <> ''")
                                      : QStringLiteral("select %1 from %2 order by %1 desc limit 1");
    if (const DbError e = Db::query(q, sql.arg(quoted(m_number.name), quoted(m_table))))
        throw e;
    // max() returns a row even when no text number is found, so the Null has to be tested as well
    // as the missing row.
    if (!q.next() || q.value(0).isNull())
        return 1;
    const qint64 hoechste = q.value(0).toLongLong();
    // Gaps are not filled. With a highest number of 999, a table reaching 998 proposes 999, and
    // one reaching 999 gives 0.
    return hoechste < m_highest ? hoechste + 1 : 0;
}

qint64 CatalogueTable::save(DataControl &dat, Save mode, const Row &row, const std::function<void()> &extraFields,
                            const std::function<void(qint64)> &afterWrite) const
{
    // Both flags live outside the try block so that the handler knows how far the save got. They
    // are set only after update() has returned: before that there is just an edit buffer to
    // cancel, afterwards dat holds a written row that must be taken back.
    bool angehaengt = false;
    bool geschrieben = false;
    try {
        // The guard is declared inside the try block, so it is destroyed before the handler runs.
        // The handler's reads of dat thus come after the rollback and find the stored rows.
        TransactionGuard tx(dat.database());
        if (tx.beginError())
            throw tx.beginError();
        // The number is unique in the table; checked inside the transaction, so that no other
        // writer gets between the check and the write.
        const qint64 eigene =
            mode == Save::Change ? dat.value(dat.currentRow(), QStringLiteral("lnummer")).toLongLong() : -1;
        if (m_uniqueNumber) {
            QSqlQuery q(dat.database());
            // A change leaves its own row out of the search, so keeping the number is no conflict.
            // In a text column the built-in row is left out too and its number may be used again;
            // in a number column it blocks the number.
            const QString sql = m_number.text
                                    ? QStringLiteral("select 1 from %1 where %2 = ? and lnummer <> ? and aktiv <> -1")
                                    : QStringLiteral("select 1 from %1 where %2 = ? and lnummer <> ?");
            if (const DbError e =
                    Db::query(q, sql.arg(quoted(m_table), quoted(m_number.name)), {numberValue(row.number), eigene}))
                throw e;
            if (q.next())
                throw DbError::make(DbError::Kind::DuplicateKey, 2067, QStringLiteral("UNIQUE constraint failed"));
        }
        if (mode == Save::Change) {
            // What the window shows is written only over the row it loaded.
            dat.ensureCurrentUnchanged();
            // Stamped first: the edit reads the row again, stamp included.
            if (m_stamps)
                AenderungStempeln(dat.database(), m_table, eigene, 3);
            dat.edit();
        } else {
            dat.addNew();
        }
        dat.setField(QStringLiteral("status"), 0);
        dat.setField(QStringLiteral("aktiv"), row.activity);
        dat.setField(m_number.name, numberValue(row.number));
        dat.setField(QStringLiteral("bezeichnung"), row.name);
        if (extraFields)
            extraFields();
        dat.setField(QStringLiteral("Anmerkung"), row.remark.isEmpty() ? QVariant() : QVariant(row.remark));
        const qint64 schluessel = dat.update();
        geschrieben = true;
        angehaengt = mode == Save::Insert;
        // A new row can be stamped only now, because its key is known only once update() has
        // written it.
        if (angehaengt && m_stamps)
            AenderungStempeln(dat.database(), m_table, schluessel, 4);
        if (afterWrite)
            afterWrite(schluessel);
        // The list holds the row as stored, stamps included, so that the next save compares with
        // what this one wrote.
        const int zeile = mode == Save::Change ? dat.currentRow() : dat.rowOf(QStringLiteral("lnummer"), schluessel);
        // Prepared before the commit, so that a failure here still undoes the save; the returned
        // function runs only once the commit has succeeded. A negative row index, when the key is
        // not found in the list, skips both steps.
        const std::function<void()> gespeichert = zeile >= 0 ? dat.rowAfterCommit(zeile) : std::function<void()>();
        if (const DbError e = tx.commit())
            throw e;
        if (gespeichert)
            gespeichert();
        return schluessel;
    } catch (...) {
        speichernZuruecknehmen(dat, geschrieben && mode == Save::Change, angehaengt);
        // Passes on the exception as it came, including one thrown by extraFields or afterWrite.
        throw;
    }
}

// The uniqueness check and the write both take their value from here, so what is compared is what
// gets stored: the number 7 is the text "7" in a text column and 7 otherwise.
QVariant CatalogueTable::numberValue(qint64 number) const
{
    return m_number.text ? QVariant(QString::number(number)) : QVariant(number);
}

// Runs one query per reference and stops at the first hit. An empty list answers false without a
// query.
bool CatalogueTable::referenced(const QSqlDatabase &db, qint64 key, const QList<Reference> &references)
{
    for (const Reference &r : references) {
        QSqlQuery q(db);
        if (const DbError e = Db::query(
                q, QStringLiteral("select 1 from %1 where %2 = ? limit 1").arg(quoted(r.table), quoted(r.column)),
                {key}))
            throw e;
        if (q.next())
            return true;
    }
    return false;
}

namespace CatalogueReferences {

// The list is built at the first call and lives until the program ends, so the returned reference
// stays valid. The two functions below work the same way.
const QList<CatalogueTable::Reference> &priceLists()
{
    static const QList<CatalogueTable::Reference> r{{QStringLiteral("Kunden"), QStringLiteral("preisliste")},
                                                    {QStringLiteral("Vorgänge"), QStringLiteral("preisliste")},
                                                    {QStringLiteral("Einstellungen"), QStringLiteral("preisliste")},
                                                    {QStringLiteral("Preise"), QStringLiteral("preisliste")}};
    return r;
}

const QList<CatalogueTable::Reference> &locations()
{
    static const QList<CatalogueTable::Reference> r{{QStringLiteral("Kunden"), QStringLiteral("Standort")},
                                                    {QStringLiteral("Vorgänge"), QStringLiteral("Standort")},
                                                    {QStringLiteral("Einstellungen"), QStringLiteral("Standort")}};
    return r;
}

const QList<CatalogueTable::Reference> &tours()
{
    static const QList<CatalogueTable::Reference> r{{QStringLiteral("Kunden"), QStringLiteral("Tour")},
                                                    {QStringLiteral("Vorgänge"), QStringLiteral("Tour")},
                                                    {QStringLiteral("Einstellungen"), QStringLiteral("Tour")}};
    return r;
}

namespace {

QList<CatalogueTable::Reference> referencesWithoutRelation(const QString &table)
{
    using R = CatalogueTable::Reference;
    const auto t = [](const char *tabelle, const char *spalte) {
        // Read as UTF-8 because names such as Vorgänge hold umlauts.
        return R{QString::fromUtf8(tabelle), QString::fromUtf8(spalte)};
    };
    // The matrix rows of an article group or a tax group are its own and go with it; the rows
    // that only name one stop its delete.
    static const QHash<QString, QList<R>> verweise{
        {QStringLiteral("Preislisten"), priceLists()},
        {QStringLiteral("Standorte"), locations()},
        {QStringLiteral("Touren"), tours()},
        {QStringLiteral("Artikelgruppen"), {t("Artikel", "Artikelgruppe")}},
        {QStringLiteral("Steuergruppen"),
         {t("Kunden", "steuergruppe"), t("Vorgänge", "steuergruppe"), t("Einstellungen", "steuergruppe")}},
        {QStringLiteral("Kostenstellen"),
         {t("Kunden", "kostenstelle"), t("Steuertabellen", "verkaufkst"), t("Steuertabellen", "zukaufkst"),
          t("Bewegungen", "kostenstelle")}},
        {QStringLiteral("Steuersätze"),
         {t("Steuertabellen", "verkaufustsatz"), t("Steuertabellen", "zukaufustsatz"), t("Bewegungen", "ustsatz")}},
        // A weighing names its curve without a relation.
        {QStringLiteral("Kalibrierung"), {t("Wiegungen", "FKalibrierung")}},
    };
    // A table without an entry gives an empty list. The name has to be spelled as in the hash,
    // case included, whereas the declared relations are compared without case.
    return verweise.value(table);
}

} // namespace

// Takes the declared relations first and then the known columns without one. A column found both
// ways would stand in the list twice, which costs referenced one more query and changes no answer.
QList<CatalogueTable::Reference> of(const QSqlDatabase &db, const QString &table)
{
    QList<CatalogueTable::Reference> out;
    for (const Schema::Relation &r : Schema::readRelations(db))
        if (r.table.compare(table, Qt::CaseInsensitive) == 0)
            out.append({r.foreignTable, r.foreignField});
    // A plant without such a column has no row that could name this one.
    for (const CatalogueTable::Reference &r : referencesWithoutRelation(table)) {
        // A missing table yields no row here either, so it drops out like a missing column. Left
        // in the list, it would make the query in referenced fail.
        QSqlQuery q(db);
        if (const DbError e = Db::query(
                q, QStringLiteral("select 1 from pragma_table_info(?) where name = ? collate nocase"), {r.table, r.column}))
            throw e;
        if (q.next())
            out.append(r);
    }
    return out;
}

} // namespace CatalogueReferences

// Neither read lets a DbError out, so this can be called where an earlier error is still being
// dealt with.
void zeileOderListeNeuLesen(DataControl &dat)
{
    try {
        dat.rereadRow();
    } catch (const DbError &) {
        try {
            dat.refresh();
        } catch (const DbError &) {
        }
    }
}

// Runs while the save's own exception is being handled. The DbErrors of the reads are swallowed
// because one that got out would take the place of the error the caller has to see.
void speichernZuruecknehmen(DataControl &dat, bool geaendert, bool angehaengt)
{
    dat.cancelUpdate();
    if (geaendert) {
        // The row was rolled back: the list shows it as it is stored again.
        try {
            // Opening an edit reads the row again, and cancelling at once drops the buffer, so
            // only the fresh row remains.
            dat.edit();
            dat.cancelUpdate();
        } catch (const DbError &) {
        }
    }
    if (angehaengt) {
        // The row was rolled back: the list must not show it.
        try {
            dat.refresh();
        } catch (const DbError &) {
        }
    }
}
