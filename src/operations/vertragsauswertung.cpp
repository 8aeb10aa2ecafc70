/*
 * Answers the contract evaluation's questions for one harvest year: which suppliers and crops can
 * be chosen, whether a choice finds anything, and which lines the grouped list prints. The plain
 * list gets a filter for its report, while the grouped list is assembled here line by line. For
 * that, `zeilen` first sums the year's deliveries in `Ertraege`, then joins contracts, positions,
 * fields and communities crop by crop and looks up each position's yield. The SQL is put together
 * with one placeholder per key, so the bound values have to follow in the order of the conditions.
 */
#include "vertragsauswertung.h"

#include "common/storesave.h"
#include "platform/currency.h"
#include "platform/db.h"

#include <QSqlQuery>

namespace Vertragsauswertung {

namespace {

using StoreSave::run;

// Both choice lists come through here: the query has to return the key first and the name second,
// and to take the year as its one value. The name is trimmed only after sorting, so the order is
// that of the stored text.
QList<Eintrag> eintraege(const QSqlDatabase &db, const QString &sql, int jahr)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, sql, {QString::number(jahr)});
    QList<Eintrag> r;
    while (q.next())
        r << Eintrag{q.value(0).toLongLong(), q.value(1).toString().trimmed()};
    return r;
}

// The weighings' year is cut out of their date as text, so the year is bound as text as well.
QString yearText(int jahr)
{
    return QString::number(jahr);
}

// Gives one bound value per key in the list's order; the placeholders made by `inListe` are
// counted from the same list, so the two must not be filtered apart.
QVariantList werte(const QList<qint64> &keys)
{
    QVariantList v;
    for (qint64 k : keys)
        v << k;
    return v;
}

// The slashes keep different groups apart: field 1 with article 23 and supplier 4 gives "1/23/4",
// field 12 with article 3 gives "12/3/4"; without them both would be "1234".
QString schluessel(qint64 schlag, qint64 artikel, qint64 lieferant)
{
    return QStringLiteral("%1/%2/%3").arg(schlag).arg(artikel).arg(lieferant);
}

// A null amount counts as 0; anything else is converted from its stored Currency form.
double zahl(const QVariant &v)
{
    return v.isNull() ? 0 : Currency::fromSql(v).toDouble();
}

} // namespace

QList<Eintrag> lieferanten(const QSqlDatabase &db, int jahr)
{
    return eintraege(db,
                     QStringLiteral("select k.lnummer, k.Namenszeile from Kunden k where k.lnummer in (select "
                                    "v.Lieferant from Vertraege v where v.Erntejahr = ?) "
                                    "order by k.Namenszeile, k.lnummer"),
                     jahr);
}

QList<Eintrag> kulturen(const QSqlDatabase &db, int jahr)
{
    return eintraege(db,
                     QStringLiteral("select a.lnummer, a.Bezeichnung from Artikel a where a.aktiv <> 0 and "
                                    "a.ZuordnungVertrag = 1 and a.lnummer in (select v.Artikel from Vertraege v "
                                    "where v.Erntejahr = ?) order by a.Bezeichnung, a.lnummer"),
                     jahr);
}

// With two suppliers and three crops six values are bound: the year, the two suppliers, the three
// crops. `ordnung` is appended as SQL text behind the last condition, so it has to bring its own
// leading space.
std::optional<ReportFilter> filter(int jahr, const QList<qint64> &lieferanten, const QList<qint64> &kulturen,
                                   const QString &ordnung)
{
    if (lieferanten.isEmpty() || kulturen.isEmpty())
        return std::nullopt;
    QVariantList v{yearText(jahr)};
    v << werte(lieferanten) << werte(kulturen);
    return ReportFilter::bedingung(
        QStringLiteral(" WHERE [Erntejahr] = ? AND ") +
            ReportFilter::inListe(QStringLiteral("[Lieferant]"), int(lieferanten.size())) + QStringLiteral(" AND ") +
            ReportFilter::inListe(QStringLiteral("[Artikel]"), int(kulturen.size())) + ordnung,
        v);
}

// Tests the same three conditions as `filter`, but looks at the contract heads alone. A contract
// without positions counts here, though it gives the grouped list no line.
bool vertraegeVorhanden(const QSqlDatabase &db, int jahr, const QList<qint64> &lieferanten,
                        const QList<qint64> &kulturen)
{
    if (lieferanten.isEmpty() || kulturen.isEmpty())
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QVariantList v{yearText(jahr)};
    v << werte(lieferanten) << werte(kulturen);
    run(q,
        QStringLiteral("select 1 from Vertraege where Erntejahr = ? and ") +
            ReportFilter::inListe(QStringLiteral("Lieferant"), int(lieferanten.size())) + QStringLiteral(" and ") +
            ReportFilter::inListe(QStringLiteral("Artikel"), int(kulturen.size())) + QStringLiteral(" limit 1"),
        v);
    return q.next();
}

// The keys stay 0, as the sample stands for no stored record. Its yields fit together: 250 of 1000
// is a dry matter share of 25 %.
Datenzeile muster()
{
    Datenzeile z;
    z.ArtikelKuerzel = QStringLiteral("1");
    z.ArtikelBezeichnung = QStringLiteral("Bezeichnung Artikel");
    z.KatGemeindeNummer = QStringLiteral("1");
    z.KatGemeindeBezeichnung = QStringLiteral("Bezeichnung Katastralgemeinde");
    z.LieferantKuerzel = QStringLiteral("1");
    z.LieferantBezeichnung = QStringLiteral("Bezeichnung Lieferant");
    z.LieferantStrasse = QStringLiteral("Demostraße 5");
    z.LieferantPlz = QStringLiteral("1111");
    z.LieferantOrt = QStringLiteral("Demoort");
    z.SchlagNummer = 1;
    z.SchlagBezeichnung = QStringLiteral("Bezeichnung Schlag");
    z.MFA = 1;
    z.Flaeche = 5;
    z.Ertrag = 1000;
    z.ErtragTM = 250;
    z.Telefon = QStringLiteral("Telefon Nr.");
    z.Telefax = QStringLiteral("Fax Nr.");
    z.Mobile = QStringLiteral("Handy Nr.");
    z.EMail = QStringLiteral("demo@example.com");
    return z;
}

// Reads the whole year in one grouped query, so that `von` needs no database access for each
// position.
Ertraege::Ertraege(const QSqlDatabase &db, int jahr)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The weights are Currency columns (ten-thousandths); the TM is a percentage of the same kind.
    // A delivery is weighed against the vehicles' tare (mode 1) or an empty weighing (mode 2):
    // both have a real net weight, and both are what the weighings' invoicing takes.
    run(q,
        QStringLiteral("select Schlag, artikel, Adresse, sum(Nettogewicht), sum((Gesamtgewicht - Leergewicht) * TM), "
                       "sum(case when Nettogewicht is null or Gesamtgewicht is null or Leergewicht is null or TM is "
                       "null then 1 else 0 end) from Wiegungen where substr(Datum, 1, 4) = ? and "
                       "Leergewichtverwenden in (1, 2) and Vertragslieferung = 1 group by Schlag, artikel, Adresse"),
        {yearText(jahr)});
    while (q.next()) {
        Ertrag e;
        // SQL's sum passes over nulls and would return a part of the yield as if it were the
        // whole. The sixth column counts the incomplete weighings; with even one, the group keeps
        // the zeros of a fresh `Ertrag`.
        if (q.value(5).toLongLong() == 0) {
            e.ertrag = q.value(3).toDouble() / 1e4;
            // Two factors of ten-thousandths make 1e8, the percentage another 100. Gross 20000,
            // empty 12000 and TM 25 are stored as a difference of 80000000 times 250000, which is
            // 2e13; divided by 1e10 that is 2000, a quarter of 8000.
            e.ertragTM = q.value(4).toDouble() / 1e10;
        }
        m_summen.insert(schluessel(q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()), e);
    }
}

// A group without deliveries, one with an incomplete weighing and a key of 0 all give zeros; the
// caller can't tell them apart.
Ertrag Ertraege::von(qint64 schlag, qint64 artikel, qint64 lieferant) const
{
    if (schlag == 0 || artikel == 0 || lieferant == 0)
        return {};
    return m_summen.value(schluessel(schlag, artikel, lieferant));
}

// Uses the same inner joins as `zeilen`, so a position without a stored field or community doesn't
// count. The crops are bound before the suppliers here, the reverse of `vertraegeVorhanden`.
bool hasLines(const QSqlDatabase &db, int jahr, const QList<qint64> &kulturen, const QList<qint64> &lieferanten)
{
    if (kulturen.isEmpty() || lieferanten.isEmpty())
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QVariantList v{yearText(jahr)};
    v << werte(kulturen) << werte(lieferanten);
    run(q,
        QStringLiteral("select 1 from Vertraege v join VertraegeDetails d on d.LNrVertrag = v.Lnummer join \"Schläge\" "
                       "s on s.Lnummer = d.Schlag join Katastralgemeinde k on k.Lnummer = s.Kg where v.Erntejahr = ? "
                       "and ") +
            ReportFilter::inListe(QStringLiteral("v.Artikel"), int(kulturen.size())) + QStringLiteral(" and ") +
            ReportFilter::inListe(QStringLiteral("v.Lieferant"), int(lieferanten.size())) + QStringLiteral(" limit 1"),
        v);
    return q.next();
}

// The order of the result comes from three places: the crops as given, the communities as read by
// name, and the join's sorting within a community.
QVector<Datenzeile> zeilen(const QSqlDatabase &db, int jahr, const QList<qint64> &kulturen,
                           const QList<qint64> &lieferanten, const std::function<bool(qint64)> &weiter)
{
    QVector<Datenzeile> r;
    if (kulturen.isEmpty() || lieferanten.isEmpty())
        return r;
    const Ertraege ertraege(db, jahr);
    QSqlQuery kg(db), join(db), art(db), kunde(db);
    kg.setForwardOnly(true);
    join.setForwardOnly(true);
    run(kg, QStringLiteral("select Lnummer, Nummer, Bezeichnung from Katastralgemeinde order by Bezeichnung"));
    struct Gemeinde
    {
        qint64 lnummer;
        QString nummer, bezeichnung;
    };
    QList<Gemeinde> gemeinden;
    while (kg.next())
        gemeinden << Gemeinde{kg.value(0).toLongLong(), kg.value(1).toString(), kg.value(2).toString()};
    // One query per crop: the positions of the year's contracts of the chosen suppliers on fields
    // of a community, in the order of the communities, then field, contract, supplier, variety and
    // position.
    const QString sql =
        QStringLiteral("select s.Kg, v.Lnummer, v.Lieferant, v.LieferantKuerzel, v.LieferantBezeichnung, s.Lnummer, "
                       "d.SchlagNummer, d.SchlagBezeichnung, s.MFA, d.Flaeche from Vertraege v join VertraegeDetails d "
                       "on d.LNrVertrag = v.Lnummer join \"Schläge\" s on s.Lnummer = d.Schlag join Katastralgemeinde "
                       "k on k.Lnummer = s.Kg where v.Artikel = ? and v.Erntejahr = ? and ") +
        ReportFilter::inListe(QStringLiteral("v.Lieferant"), int(lieferanten.size())) +
        QStringLiteral(" order by s.Lnummer, v.Lnummer, v.Lieferant, d.Sorte, d.Lnummer");
    // Kept across the crops, so a supplier's address is read once however many positions he has.
    QHash<qint64, QStringList> kunden;
    qint64 gelesen = 0;
    for (const qint64 kultur : kulturen) {
        // A crop whose article isn't found still gives its lines, with short name and description
        // empty.
        run(art, QStringLiteral("select \"Kürzel\", Bezeichnung from Artikel where Lnummer = ?"), {kultur});
        const bool artikelDa = art.next();
        const QString kuerzel = artikelDa ? art.value(0).toString() : QString();
        const QString bezeichnung = artikelDa ? art.value(1).toString() : QString();
        art.finish();
        QVariantList v{kultur, yearText(jahr)};
        v << werte(lieferanten);
        run(join, sql, v);
        // Starts empty for each crop. The join isn't sorted by community; appending to one list
        // per community keeps its order within each.
        QHash<qint64, QVector<Datenzeile>> jeGemeinde;
        while (join.next()) {
            Datenzeile z;
            z.LNrArtikel = kultur;
            z.ArtikelKuerzel = kuerzel;
            z.ArtikelBezeichnung = bezeichnung;
            z.LNrKat = join.value(0).toLongLong();
            z.LNrVertrag = join.value(1).toLongLong();
            const qint64 lieferant = join.value(2).toLongLong();
            z.LieferantKuerzel = join.value(3).toString();
            z.LieferantBezeichnung = join.value(4).toString();
            z.LNrSchlag = join.value(5).toLongLong();
            z.SchlagNummer = join.value(6).toDouble();
            z.SchlagBezeichnung = join.value(7).toString();
            z.MFA = join.value(8).toDouble();
            z.Flaeche = zahl(join.value(9));
            auto it = kunden.find(lieferant);
            if (it == kunden.end()) {
                run(kunde,
                    QStringLiteral("select \"Straße\", Plz, Ort, Telefon, Telefax, Mobil, EMail from Kunden where "
                                   "Lnummer = ?"),
                    {lieferant});
                // A missing address still gives seven empty strings, because the lines below read
                // the entries 0 to 6 unchecked.
                QStringList felder;
                if (kunde.next())
                    for (int i = 0; i < 7; ++i)
                        felder << kunde.value(i).toString();
                else
                    felder = QStringList(7, QString());
                kunde.finish();
                it = kunden.insert(lieferant, felder);
            }
            z.LieferantStrasse = (*it)[0];
            z.LieferantPlz = (*it)[1];
            z.LieferantOrt = (*it)[2];
            z.Telefon = (*it)[3];
            z.Telefax = (*it)[4];
            z.Mobile = (*it)[5];
            z.EMail = (*it)[6];
            // Every position on a field shows the field's whole yield of the contract's supplier.
            const Ertrag e = ertraege.von(z.LNrSchlag, kultur, lieferant);
            z.Ertrag = e.ertrag;
            z.ErtragTM = e.ertragTM;
            jeGemeinde[z.LNrKat] << z;
            // The count runs on over the crops: after 30 lines of the first, the second begins at
            // 31. Stopping throws, so the caller gets no partial list.
            if (weiter && !weiter(++gelesen))
                throw Stopped{};
        }
        for (const Gemeinde &g : std::as_const(gemeinden)) {
            // A community without positions yields an empty list here and adds nothing.
            for (Datenzeile &z : jeGemeinde[g.lnummer]) {
                z.KatGemeindeNummer = g.nummer;
                z.KatGemeindeBezeichnung = g.bezeichnung;
                r << z;
            }
        }
    }
    return r;
}

} // namespace Vertragsauswertung
