#include "journalsummen.h"

#include "platform/currency.h"
#include "platform/db.h"
#include "platform/format.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace JournalSummen {

namespace {

const QString Zwei = QStringLiteral("###,###,##0.00");
const QString Ganz = QStringLiteral("###,###,##0");
// The pattern of a measured value without a definition of its decimals.
const QString Vier = QStringLiteral("###,###,##0.0000");

// One footer cell.
struct Wert
{
    enum Art {
        SumAndMean, // the sum, then the mean
        MeanOnly,   // an empty first line, then the mean (a price)
        Ratio,      // `zeile1`, then sum(a) * faktor / sum(b): a weighted mean
        SumOnly,    // one line: the sum
    };
    QString feld; // the grid column's field
    Art art = SumAndMean;
    QString spalte; // the column summed and counted (Ratio: the one whose sum must exist)
    QString muster = Zwei;
    QString a{}, b{};
    qint64 faktor = 1;
    QString zeile1{};
};

struct SumRow
{
    QString tabelle;
    QList<Wert> werte;
    int zeilen = 2;
};

Wert sm(const char *feld, const char *spalte, const QString &muster = Zwei)
{
    return {QString::fromUtf8(feld), Wert::SumAndMean, QString::fromUtf8(spalte), muster};
}

SumRow summenzeile(int art)
{
    const QString vorgaenge = QStringLiteral("Vorgänge");
    // The lists of business documents; cash invoices stand in the lists of 7 and 17.
    static const QList<int> belege{1, 2, 3, 4, 7, 13, 14, 17};
    if (belege.contains(art))
        return {vorgaenge,
                {sm("Nettosumme", "Nettosumme"), sm("UstSumme", "Ustsumme"), sm("Bruttosumme", "Bruttosumme"),
                 sm("Anzahlung", "Anzahlung"), sm("Mengensumme", "Mengensumme"), sm("Mengensumme2", "Mengensumme2")}};
    switch (art) {
    // A stock-taking's quantities are of its articles' units, which do not add up across
    // vouchers: its list has no sum row.
    case 25:
    case 40:
        return {vorgaenge, {sm("Mengensumme", "Mengensumme"), sm("Mengensumme2", "Mengensumme2")}};
    case 42: {
        // The price line: the price per litre over the selection, weighted by the litres.
        Wert preis{QStringLiteral("Mengensumme2"),
                   Wert::Ratio,
                   QStringLiteral("Mengensumme2"),
                   Zwei,
                   QStringLiteral("Bruttosumme"),
                   QStringLiteral("Mengensumme"),
                   1,
                   QStringLiteral("0,00")};
        return {vorgaenge, {sm("Mengensumme", "Mengensumme"), preis, sm("Bruttosumme", "Bruttosumme")}};
    }
    case 43: {
        SumRow z{QStringLiteral("MesswerteStunde"), {}};
        for (int i = 1; i <= 50; ++i) {
            const QString f = QStringLiteral("Messwert%1").arg(i);
            z.werte << Wert{f, Wert::SumAndMean, f, QString()};
        }
        return z;
    }
    case 44: {
        // Dry matter: the mean weighted by net weight; a price has no sum worth showing.
        Wert tm{QStringLiteral("TM"),
                Wert::Ratio,
                QStringLiteral("TM"),
                Zwei,
                QStringLiteral("NettoTM"),
                QStringLiteral("Nettogewicht"),
                100,
                QString()};
        Wert preis{QStringLiteral("Preis"), Wert::MeanOnly, QStringLiteral("Preis")};
        return {QStringLiteral("Wiegungen"),
                {sm("Gesamtgewicht", "Gesamtgewicht", Ganz), sm("Leergewicht", "Leergewicht", Ganz), tm, sm("h", "h"),
                 sm("KM", "Km"), sm("FahrzeugKosten1", "FahrzeugKosten1"), sm("FahrzeugKosten2", "FahrzeugKosten2"),
                 sm("FahrzeugKosten3", "FahrzeugKosten3"), sm("FahrerKosten", "FahrerKosten"),
                 sm("Nettogewicht", "Nettogewicht", Ganz), sm("NettoTM", "NettoTM", Ganz), preis,
                 sm("Betrag", "Betrag")}};
    }
    case 45:
        return {QStringLiteral("Vertraege"),
                {sm("Preis", "Preis"), sm("Vertragsmenge", "Vertragsmenge"), sm("Vertragsflaeche", "Vertragsflaeche")}};
    case 47:
        return {
            QStringLiteral("Arbeitszeit"),
            {{QStringLiteral("Arbeitszeit"), Wert::SumOnly, QStringLiteral("Arbeitszeit"), QStringLiteral("##0.00")}},
            1};
    default:
        return {};
    }
}

int nachkommastellen(const QString &muster)
{
    const int punkt = int(muster.indexOf(u'.'));
    return punkt < 0 ? 0 : int(muster.mid(punkt + 1).count(u'0'));
}

// zaehler / nenner (in ten-thousandths) rounded to the pattern's decimals, half away from zero,
// in one step: no intermediate rounding can move the shown digit.
QString quotient(__int128 zaehler, __int128 nenner, const QString &muster)
{
    if (nenner < 0) {
        zaehler = -zaehler;
        nenner = -nenner;
    }
    __int128 einheit = 1;
    for (int i = std::min(nachkommastellen(muster), 4); i < 4; ++i)
        einheit *= 10;
    const __int128 teiler = nenner * einheit;
    const bool negativ = zaehler < 0;
    const __int128 betrag = negativ ? -zaehler : zaehler;
    __int128 q = (betrag + teiler / 2) / teiler;
    if (negativ)
        q = -q;
    return Format::muster(Currency::fromRaw(qint64(q * einheit)), muster);
}

struct Aggregate
{
    QVariant summe;
    qint64 anzahl = 0;
};

// A sum in ten-thousandths: a Currency column sums its stored integers exactly; a column of other
// numbers (SQLite then sums in floating point) is taken as a number.
__int128 roh(const QVariant &summe, bool waehrung)
{
    if (waehrung)
        return summe.toLongLong();
    return Currency::fromDouble(summe.toDouble()).raw();
}

} // namespace

int zeilen(int art)
{
    const SumRow z = summenzeile(art);
    return z.tabelle.isEmpty() ? 0 : z.zeilen;
}

namespace {

// Every column once, in the order the cells name them.
QStringList columnsOf(const SumRow &z)
{
    QStringList spalten;
    for (const Wert &w : z.werte)
        for (const QString &s : {w.spalte, w.a, w.b})
            if (!s.isEmpty() && !spalten.contains(s, Qt::CaseInsensitive))
                spalten << s;
    return spalten;
}

} // namespace

std::optional<Abfrage> abfrage(int art, const SqlFilter &filter)
{
    const SumRow z = summenzeile(art);
    if (z.tabelle.isEmpty())
        return std::nullopt;
    QStringList teile;
    for (const QString &s : columnsOf(z))
        teile << QStringLiteral("SUM(%1), COUNT(%1)").arg(Db::quotedName(s));
    return Abfrage{QStringLiteral("SELECT ") + teile.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                       Db::quotedName(z.tabelle) + filter.whereClause(),
                   filter.binds()};
}

void texte(int art, const QVariantList &zeile, Texte *texte, const Zahlenformat &format, const MeanOnly &nurMittel)
{
    const SumRow z = summenzeile(art);
    if (z.tabelle.isEmpty())
        return;
    (*texte)[Beschriftung] = z.zeilen == 2 ? QStringLiteral("Summe:\nMittelwert:") : QStringLiteral("Summe:");
    if (zeile.isEmpty())
        return;
    const QStringList spalten = columnsOf(z);
    QHash<QString, Aggregate> werte;
    QHash<QString, bool> waehrung;
    for (int i = 0; i < spalten.size(); ++i) {
        const QString k = spalten[i].toLower();
        werte[k] = {zeile.value(2 * i), zeile.value(2 * i + 1).toLongLong()};
        waehrung[k] = zeile.value(2 * i).typeId() != QMetaType::Double;
    }
    const auto summe = [&](const QString &s) { return werte.value(s.toLower()).summe; };
    const auto rohsumme = [&](const QString &s) { return roh(summe(s), waehrung.value(s.toLower())); };

    for (const Wert &w : z.werte) {
        QString muster = w.muster;
        if (muster.isEmpty() && format)
            muster = format(w.feld);
        if (muster.isEmpty())
            muster = Vier;
        QString &t = (*texte)[w.feld];
        if (summe(w.spalte).isNull()) {
            t.clear();
            continue;
        }
        const qint64 anzahl = werte.value(w.spalte.toLower()).anzahl;
        const Wert::Art wie = w.art == Wert::SumAndMean && nurMittel && nurMittel(w.feld) ? Wert::MeanOnly : w.art;
        switch (wie) {
        case Wert::SumAndMean:
        case Wert::MeanOnly:
            t = (wie == Wert::SumAndMean ? quotient(rohsumme(w.spalte), 1, muster) : QString()) + u'\n';
            if (anzahl != 0)
                t += quotient(rohsumme(w.spalte), anzahl, muster);
            break;
        case Wert::Ratio:
            t = w.zeile1 + u'\n';
            if (const __int128 nenner = rohsumme(w.b); !summe(w.b).isNull() && nenner != 0)
                t += quotient(rohsumme(w.a) * w.faktor * Currency::Scale, nenner, muster);
            break;
        case Wert::SumOnly:
            t = quotient(rohsumme(w.spalte), 1, muster);
            break;
        }
    }
}

DbError berechnen(const QSqlDatabase &db, int art, const SqlFilter &filter, Texte *t, const Zahlenformat &format,
                  const MeanOnly &nurMittel)
{
    const std::optional<Abfrage> a = abfrage(art, filter);
    if (!a)
        return {};
    // The label stands even when the query fails.
    texte(art, {}, t, format);
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, a->sql, a->binds))
        return e;
    if (!q.next())
        return Db::exec(q);
    QVariantList zeile;
    for (int i = 0; i < q.record().count(); ++i)
        zeile << q.value(i);
    texte(art, zeile, t, format, nurMittel);
    return {};
}

void Rechner::starten(const QString &pfad, int art, const SqlFilter &filter, SideReader::AnswerHandler fertig)
{
    abbrechen();
    if (const std::optional<Abfrage> a = abfrage(art, filter))
        m_reader.start(pfad, a->sql, a->binds, std::move(fertig));
}

} // namespace JournalSummen
