#include "belegdruck.h"

#include "reports/reportoutput.h"
#include "reports/rowcopy.h"

#include "common/documentstore.h"
#include "platform/currency.h"
#include "platform/globals.h"

#include <QStringList>

namespace Belegdruck {

namespace {

// The kinds a cancellation of `art` can carry: a cash or credit invoice may change between them.
QString kindsLike(int art)
{
    switch (art) {
    case 7:
    case 8:
        return QStringLiteral("7, 8");
    case 17:
    case 18:
        return QStringLiteral("17, 18");
    default:
        return QString::number(art);
    }
}

QString nummerText(const QVariant &v)
{
    const double n = v.toDouble();
    return n == qRound64(n) ? QString::number(qRound64(n)) : QString::number(n, 'f', 2);
}

} // namespace

bool werteDefinieren(qint64 beleg)
{
    const Globals &gl = g();
    const RowCopy kopf = RecordsetOeffnen(QStringLiteral("SELECT * FROM \"Vorgänge\" WHERE lnummer = ?"), {beleg});
    const auto feld = [&](const char *name) { return kopf.eof() ? QVariant() : kopf.field(QString::fromUtf8(name)); };

    const RowCopy staat =
        RecordsetOeffnen(QStringLiteral("SELECT bezeichnung FROM Staaten WHERE lnummer = ?"), {gl.StdLNrStaaten});
    const QString keinStaat = staat.eof() ? QString() : staat.field(0).toString().trimmed();
    QStringList anschrift;
    for (int i = 1; i <= 6; ++i) {
        const QString zeile =
            feld(QStringLiteral("Rechnungsadresse%1").arg(i).toUtf8().constData()).toString().trimmed();
        if (zeile.isEmpty() || (i == 6 && zeile == keinStaat))
            continue;
        anschrift << zeile;
    }

    QString zahlungsziel;
    if (const QVariant z = feld("zahlungsziel"); !z.isNull() && z.toLongLong() != gl.StdLNrZahlungsziele) {
        const RowCopy ziel =
            RecordsetOeffnen(QStringLiteral("SELECT Bezeichnung FROM Zahlungsziele WHERE lnummer = ?"), {z});
        if (!ziel.eof())
            zahlungsziel = ziel.field(0).toString().trimmed();
    }

    // A credit note is one by its stored reference to the invoice it reverses or, stored without
    // one, by being an invoice of a negative gross sum; whether that invoice can still be found
    // decides only whether its number is known.
    QString storno;
    const int art = feld("Art").toInt();
    const bool rechnung = art == 7 || art == 8 || art == 17 || art == 18;
    // A plant opened by an older program has no reference column.
    const int bezug = kopf.eof() ? -1 : kopf.indexOf(QLatin1String(DocumentStore::ReversalColumn));
    const QVariant storniert = bezug < 0 ? QVariant() : kopf.field(bezug);
    const bool gutschrift =
        !storniert.isNull() || (rechnung && Currency::fromSql(feld("Bruttosumme")) < Currency());
    if (!storniert.isNull()) {
        // A cancellation names the document it reverses, one deleted since by the number it had
        // when it was cancelled.
        const RowCopy quelle =
            RecordsetOeffnen(QStringLiteral("SELECT nummer FROM \"Vorgänge\" WHERE lnummer = ?"), {storniert});
        const int gespeichert = kopf.indexOf(QLatin1String(DocumentStore::ReversalNumberColumn));
        if (!quelle.eof())
            storno = nummerText(quelle.field(0));
        else if (gespeichert >= 0 && !kopf.field(gespeichert).isNull())
            storno = nummerText(kopf.field(gespeichert));
    } else if (gutschrift) {
        // A cancellation stored without its reference keeps its invoice's address and dates and
        // negates its amounts; the one whose gross sum it reverses exactly comes first, as an
        // older invoice's stored sums may have been rounded otherwise.
        const RowCopy quelle = RecordsetOeffnen(
            QStringLiteral("SELECT nummer FROM \"Vorgänge\" WHERE Art IN (%1) AND Kunde IS ? AND Datum1 IS ? "
                           "AND Bruttosumme > 0 AND lnummer < ? ORDER BY Bruttosumme = -? DESC, lnummer DESC "
                           "LIMIT 1")
                .arg(kindsLike(art)),
            {feld("Kunde"), feld("Datum1"), beleg, feld("Bruttosumme")});
        if (!quelle.eof())
            storno = nummerText(quelle.field(0));
    }

    Report::ReportEngine &e = frmAus9().ListLabel1;
    e.defineVariable(QStringLiteral("Text_Anschrift"), anschrift.join(u'\n'), Report::ValueType::Text);
    e.defineVariable(QStringLiteral("Text_Zahlungsziel"), zahlungsziel, Report::ValueType::Text);
    e.defineVariable(QStringLiteral("Text_Storno"), storno, Report::ValueType::Text);
    e.defineVariable(QStringLiteral("Text_Gutschrift"), gutschrift ? QStringLiteral("1") : QString(),
                     Report::ValueType::Text);
    return gutschrift;
}

} // namespace Belegdruck
