/*
 * Loads one row of a table into the report host's `datLL1` and declares its columns to the report
 * engine as fields or variables named table, underscore, column. The table name is checked against
 * the schema list first, then each column is replaced by a looked-up text, given a substitute date
 * or taken as stored. A data source may add its own variables after that, and a weighing also gets
 * its driver and vehicles. A key that finds no row ends the call with "no current record"; what
 * was declared before it stays declared.
 */
#include "reportoutput.h"

#include "reportvalues.h"

#include "common/sqlidentifier.h"

namespace {

using Report::ValueType;

// The one row a look-up of a record variable needs; a row that is gone, or a Null key, fails as
// the record itself would ("no current record").
RowCopy gefunden(const QString &sql, const QVariant &schluessel)
{
    // In SQL, `lnummer = NULL` matches no row, so the query is spared and the error is the one a
    // deleted row gives.
    if (schluessel.isNull())
        ReportFehler::werfen(ReportFehler::NoCurrentRecord);
    RowCopy rs = RecordsetOeffnen(sql, {schluessel});
    if (rs.isEmpty())
        ReportFehler::werfen(ReportFehler::NoCurrentRecord);
    return rs;
}

QString text(const RowCopy &rs, const QString &feld)
{
    const QVariant &v = rs.field(feld);
    return v.isNull() ? QString() : v.toString();
}

// Currency does not count as a number here, nor do texts; a `Lagerstelle` of such a type is
// printed as stored.
bool istZahl(Schema::Type t)
{
    return t == Schema::Type::Integer || t == Schema::Type::Long || t == Schema::Type::Counter ||
           t == Schema::Type::Single || t == Schema::Type::Double;
}

} // namespace

void LLSatzVariablenDefinieren(bool alsFeld, ReportDataSource *quelle, const QString &tabelle, qint64 nummer)
{
    ReportHost &h = frmAus9();
    Report::ReportEngine &e = h.ListLabel1;
    // The table name comes from the program; one the plant lacks is refused before any SQL.
    if (h.LLSchemaTabellen.isEmpty())
        LLSchemaLesen();
    if (TabellenIndex(tabelle) < 0)
        ReportFehler::werfen(ReportFehler::IndexOutOfRange, tabelle);
    // Number 0 means "no key": the table is read whole and its first row is used, which suits a
    // table such as `Betrieb1`.
    if (nummer == 0)
        h.datLL1 = RecordsetOeffnen(QStringLiteral("SELECT * FROM ") + quoted(tabelle));
    else
        h.datLL1 = RecordsetOeffnen(
            QStringLiteral("SELECT * FROM ") + quoted(tabelle) + QStringLiteral(" WHERE lnummer = ?"), {nummer});
    // A reference, so the cursor moved here is that of the host's own record set.
    RowCopy &rs = h.datLL1;
    rs.moveFirst();
    if (rs.eof())
        ReportFehler::werfen(ReportFehler::NoCurrentRecord);

    // `alsFeld` decides for the table's own columns only; the driver and vehicle values below are
    // variables in either case.
    auto declare = [&](const QString &name, const QString &contents, ValueType type) {
        if (alsFeld)
            e.defineField(name, contents, type);
        else
            e.defineVariable(name, contents, type);
    };
    for (int c = 0; c < rs.columnCount(); ++c) {
        const RowColumn &col = rs.columns()[c];
        const QString name = tabelle + u'_' + col.name;
        // A numeric `Lagerstelle` is a key: with 7 stored, the report gets the `bezeichnung` of
        // store 7 under the column's own name.
        if (col.name == u"Lagerstelle" && istZahl(col.type)) {
            const RowCopy platz =
                gefunden(QStringLiteral("SELECT bezeichnung FROM Lagerstellen WHERE lnummer = ?"), rs.field(c));
            declare(name, text(platz, QStringLiteral("bezeichnung")), ValueType::Text);
            continue;
        }
        QVariant v = rs.field(c);
        // A document stored without a delivery date (older plants hold "0" there) was delivered on
        // its own date.
        if (tabelle == u"Vorgänge" && col.name.compare(u"Datum2", Qt::CaseInsensitive) == 0 &&
            (v.isNull() || v.toString().trimmed().isEmpty() || v.toString().trimmed() == u"0"))
            v = rs.field(QStringLiteral("Datum1"));
        const auto d = ReportValues::declare(col.type, v, ReportValues::Use::RecordVariable);
        declare(name, d->contents, d->type);
    }
    // Stands before the return for other tables, so the source is asked whichever table is
    // declared.
    if (quelle)
        quelle->extraVariables(e);
    if (tabelle != u"Wiegungen")
        return;
    const RowCopy fahrer =
        gefunden(QStringLiteral("SELECT * FROM Kunden WHERE lnummer = ?"), rs.field(QStringLiteral("fahrer")));
    e.defineVariable(QStringLiteral("Fahrer_Kürzel"), text(fahrer, QStringLiteral("kürzel")), ValueType::Number);
    e.defineVariable(QStringLiteral("Fahrer_Name"), text(fahrer, QStringLiteral("Name")), ValueType::Text);
    for (int n = 1; n <= 3; ++n) {
        const RowCopy fahrzeug = gefunden(QStringLiteral("SELECT * FROM Fahrzeuge WHERE lnummer = ?"),
                                          rs.field(QStringLiteral("Fahrzeug%1").arg(n)));
        e.defineVariable(QStringLiteral("Kennzeichen%1").arg(n), text(fahrzeug, QStringLiteral("Kennzeichen")),
                         ValueType::Text);
    }
}
