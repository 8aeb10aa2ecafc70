/*
 * Adds four dry-matter texts to a position row when the report declares it. The row leads to its
 * article, and the article's flags decide whether there is a dry-matter share and which table
 * names its unit. The amount starts from `PositionPricing::basis`, and the results go to the
 * shared report engine as fields under the row's prefix.
 */
#include "belegpositionen.h"

#include "reports/reportoutput.h"
#include "reports/rowcopy.h"

#include "common/positionpricing.h"
#include "platform/currency.h"
#include "platform/format.h"

namespace {

// A lookup that finds no row gives an empty text, so a missing unit does not stop the print.
QString textVon(const RowCopy &rs, const char *feld)
{
    return rs.eof() ? QString() : rs.field(QString::fromUtf8(feld)).toString().trimmed();
}

} // namespace

void BelegPositionen::rowDeclared(const QString &prefix, const RowCopy &rows)
{
    if (prefix != u"Bewegungen.")
        return;
    Report::ReportEngine &e = frmAus9().ListLabel1;
    QString tmText, tmMenge, tmEinheit, preiseinheit;
    // The designer's sample of a plant without positions has no row.
    const RowCopy artikel =
        rows.eof() ? RowCopy()
                   : RecordsetOeffnen(QStringLiteral("SELECT VerrechnungTM, Verrechnungeinheit, Inhalt1 FROM Artikel "
                                                     "WHERE Lnummer = ?"),
                                      {rows.field(QStringLiteral("artikel"))});
    // `artikel` is at its end both without a position row and for an unknown article, so `rows` is
    // read below only when it has a row.
    if (!artikel.eof() && artikel.field(QStringLiteral("VerrechnungTM")).toInt() == 1) {
        PositionRow zeile;
        zeile.anzahl = Currency::fromSql(rows.field(QStringLiteral("Anzahl")));
        zeile.menge = Currency::fromSql(rows.field(QStringLiteral("mengeist")));
        PositionCharging verrechnung;
        verrechnung.verrechnungEinheit = artikel.field(QStringLiteral("Verrechnungeinheit")).toInt() == 1;
        verrechnung.verrechnungTm = true;
        verrechnung.withoutContent = Currency::fromSql(artikel.field(QStringLiteral("Inhalt1"))) == Currency();
        const Currency basis = PositionPricing::basis(zeile, verrechnung);
        // The unit comes from `Einheiten` when the article is charged by unit, or when it has no
        // content and the position no count. Without unit charging, `Inhalt1` 0 and `Anzahl` 4
        // lead to `Gebinde` instead.
        const bool jeMenge =
            verrechnung.verrechnungEinheit || (verrechnung.withoutContent && zeile.anzahl == Currency());
        // Both raw values carry the scale, so their product carries it twice: dividing by 100
        // takes out the percent, dividing by `Scale` the surplus factor. At four decimals, 25 and
        // 33 give 250000 * 330000 / 1000000 = 82500, which is 8.25. The product is formed in 128
        // bits, as it could outgrow 64.
        const Currency tm = Currency::fromSql(rows.field(QStringLiteral("TM")));
        // The share exactly, to the four decimals a quantity holds.
        const Currency menge =
            Currency::fromRawQuotient(__int128(basis.raw()) * tm.raw(), __int128(100) * Currency::Scale);
        const QString einheit =
            jeMenge
                ? textVon(RecordsetOeffnen(QStringLiteral("SELECT kurzbezeichnung FROM Einheiten WHERE Lnummer = ?"),
                                           {rows.field(QStringLiteral("Einheit"))}),
                          "kurzbezeichnung")
                : textVon(RecordsetOeffnen(QStringLiteral("SELECT bezeichnung FROM Gebinde WHERE Lnummer = ?"),
                                           {rows.field(QStringLiteral("gebinde1"))}),
                          "bezeichnung");
        tmText = QStringLiteral("TM %1 %").arg(Format::betrag(tm));
        tmMenge = Format::muster(menge, QStringLiteral("#,##0.00##"));
        // Without a unit name this trims to "TM", and the price unit becomes "je TM".
        tmEinheit = (einheit + QStringLiteral(" TM")).trimmed();
        preiseinheit = QStringLiteral("je ") + tmEinheit;
    }
    e.defineField(prefix + QStringLiteral("TMText"), tmText, Report::ValueType::Text);
    e.defineField(prefix + QStringLiteral("TMMenge"), tmMenge, Report::ValueType::Text);
    e.defineField(prefix + QStringLiteral("TMEinheit"), tmEinheit, Report::ValueType::Text);
    e.defineField(prefix + QStringLiteral("TMPreiseinheit"), preiseinheit, Report::ValueType::Text);
}
