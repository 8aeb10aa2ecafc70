/*
 * Defines the report variables that a contract takes from its supplier and article. Both rows must
 * exist; their two groups lead through the tax matrix to the rate, and the supplier's columns
 * follow as texts. An error part way leaves the variables already defined in place.
 */
#include "vertragsvariablen.h"

#include "reports/reportoutput.h"

#include "platform/numberederror.h"

namespace {

// The SQL text goes into the error, so the message shows which look-up came back empty.
RowCopy erste(const QString &sql, const QVariantList &werte)
{
    RowCopy r = RecordsetOeffnen(sql, werte);
    if (r.isEmpty())
        ReportFehler::werfen(Fehlernummer::NoCurrentRecord, sql);
    r.moveFirst();
    return r;
}

void text(const QString &name, const QString &wert)
{
    LLFelderAusRecordset(4, false, name, 0, {}, false, wert);
}

} // namespace

void VertragsvariablenDefinieren(qint64 lieferant, qint64 artikel)
{
    const RowCopy kunde = erste(QStringLiteral("SELECT * FROM Kunden WHERE lnummer = ?"), {lieferant});
    const RowCopy art = erste(QStringLiteral("SELECT * FROM Artikel WHERE lnummer = ?"), {artikel});
    // Two steps lead to the rate: article group 2 with tax group 1 may give key 5, and row 5 of
    // `Steuersätze` holds the percentage. Only a missing matrix row leaves "0"; a matrix row whose
    // key finds no rate raises 3021.
    const RowCopy matrix =
        RecordsetOeffnen(QStringLiteral("SELECT zukaufustsatz FROM Steuertabellen WHERE Artikelgruppe = ? AND "
                                        "Steuergruppe = ?"),
                         {art.field(QStringLiteral("Artikelgruppe")), kunde.field(QStringLiteral("steuergruppe"))});
    QString satz = QStringLiteral("0");
    if (!matrix.isEmpty()) {
        const RowCopy s =
            erste(QStringLiteral("SELECT jettext(Prozent, 'CURRENCY') FROM \"Steuersätze\" WHERE lnummer = ?"),
                  {matrix.value(0, 0)});
        satz = s.field(0).toString();
    }
    text(QStringLiteral("Steuersatz"), satz);

    // This column alone must not be Null; in the list below a Null simply becomes an empty text.
    const QVariant namenszeile = kunde.field(QStringLiteral("Namenszeile"));
    if (namenszeile.isNull())
        throw NumberedError::nullValue();
    text(QStringLiteral("Lieferant_Namenszeile"), namenszeile.toString());
    // Left the end of the variable name, right the column: `Mobil` is printed as
    // `Lieferant_Mobile`. Differences in case on the right do no harm, as columns are found
    // without regard to it.
    static const std::pair<const char *, const char *> felder[] = {
        {"Titel", "Titel"}, {"Vorname", "Vorname"},         {"Name", "Name"},
        {"UID", "UID"},     {"BetriebNr", "BetriebNr"},     {"Bank", "bank"},
        {"BLZ", "blz"},     {"Kontonummer", "kontonummer"}, {"IBAN", "iban"},
        {"BIC", "bic"},     {"Straße", "Straße"},           {"PLZ", "Plz"},
        {"Ort", "Ort"},     {"Telefon", "Telefon"},         {"Mobile", "Mobil"},
        {"EMail", "EMail"},
    };
    for (const auto &[variable, feld] : felder)
        text(QStringLiteral("Lieferant_") + QString::fromUtf8(variable),
             kunde.field(QString::fromUtf8(feld)).toString());
}
