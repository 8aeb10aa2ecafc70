/*
 * Computes the data of a line chart over several days. `LinienLaden` turns a settings record into
 * series and axes, and `berechnen` then fills an hourly grid for them and scales the axes, so it
 * has to run second; `legende` only reads the series. Both work on local copies and assign the
 * members at the end, so an error while reading leaves the previous chart in place. Element 0 of
 * the series, axes and slots is a placeholder, and counting starts at 1. Grid values are raw
 * fixed-point amounts, with `KeinWertRaw` for an empty slot.
 */
#include "operations/chart.h"

#include "common/dates.h"
#include "operations/messwertspalte.h"
#include "platform/format.h"
#include "platform/numberederror.h"

#include <QHash>

#include <array>
#include <limits>

namespace {

// Trims again after the cut, because the cut can end on a blank: "ab cd" cut to 3 is "ab ",
// returned as "ab".
QString text(const QVariant &v, int breite)
{
    return v.toString().trimmed().left(breite).trimmed();
}

int ganz(const QSqlRecord &r, const QString &feld)
{
    return r.value(feld).toInt();
}

// An empty short name or "0" marks an article that gets no series; `artikelLesen` skips it without
// reporting a problem.
bool hasEmptyShortName(const QSqlRecord &artikel)
{
    const QVariant k = artikel.value(QStringLiteral("kürzel"));
    return k.isNull() || k.toString().trimmed().isEmpty() || k.toString().trimmed() == QLatin1String("0");
}

// The series keep their keys in 32 bits. A key such as 2147483648 raises an overflow error instead
// of wrapping to another record's key.
qint32 key32(qint64 key)
{
    if (key < std::numeric_limits<qint32>::min() || key > std::numeric_limits<qint32>::max())
        throw NumberedError(Fehlernummer::Overflow, QStringLiteral("Überlauf"));
    return qint32(key);
}

// Two separate tests, not an else: the first value on an axis has to replace both start values set
// in `berechnen`.
void recordExtremes(Skala &a, Currency v)
{
    const double d = v.toDouble();
    if (d > a.Maximum)
        a.Maximum = d;
    if (d < a.Minimum)
        a.Minimum = d;
}

// a * b * c / (d * e), exact in 128 bits, rounded once to four decimals; all raw amounts.
Currency productQuotient(Currency a, Currency b, Currency c, Currency d, qint64 e)
{
    // Raw amounts carry the factor Scale. The three in the numerator carry it three times, `d` and
    // the extra Scale in the divisor twice, so the quotient carries it once and is a raw amount
    // again. Each product is checked, so a result too large for 128 bits throws instead of
    // wrapping.
    __int128 num = 0;
    __int128 den = 0;
    if (__builtin_mul_overflow(__int128(a.raw()), __int128(b.raw()), &num) ||
        __builtin_mul_overflow(num, __int128(c.raw()), &num) ||
        __builtin_mul_overflow(__int128(d.raw()), __int128(e) * Currency::Scale, &den))
        throw CurrencyError::overflow();
    return Currency::fromRawQuotient(num, den);
}

const Currency Hundert = Currency::fromInt(100);

} // namespace

Chart::Chart() : Linien(1), Skalen(1), Zeitpunkte(1), m_werte(1, 0) {}

void Chart::melden(ChartProblem p)
{
    if (!m_problems.contains(p))
        m_problems << p;
}

// The series come in a fixed order: readings (Art 1), each followed by its target (2), articles 1
// to 10 (3, or 4 for TM), the two totals (5 and 6), then articles 11 and 12 (7) with their targets
// (8). A missing row is noted as a problem and costs only the series that need it.
void Chart::LinienLaden(const QSqlRecord &grafik, ChartSourceReader &reader)
{
    QVector<Linie> linien(1);
    QVector<Skala> skalen(1);
    QVector<ChartProblem> probleme;
    auto melde = [&](ChartProblem::Kind k, qint64 key) {
        const ChartProblem p{k, key};
        if (!probleme.contains(p))
            probleme << p;
    };
    auto g = [&](const QString &name) { return grafik.value(name); };

    // Unit fields and axis; false when the unit row is missing (the series is then left out).
    auto einheitSetzen = [&](Linie &l, const QVariant &einheit) {
        const std::optional<QSqlRecord> e = reader.einheit(einheit.toLongLong());
        if (!e) {
            melde(ChartProblem::EinheitFehlt, einheit.toLongLong());
            return false;
        }
        l.EinheitLnummer = key32(e->value(QStringLiteral("lnummer")).toLongLong());
        l.EinheitBezeichnung = text(e->value(QStringLiteral("bezeichnung")), 30);
        l.EinheitKurzbezeichnung = text(e->value(QStringLiteral("kurzbezeichnung")), 5);
        l.Faktor = Currency::fromSql(e->value(QStringLiteral("faktor")));
        return true;
    };
    // Series of the same unit share an axis, and a new unit opens a new one: units 4, 7, 4 give
    // axes 1, 2, 1.
    auto onAppend = [&](Linie l) {
        int k = 1;
        while (k < skalen.size() && skalen[k].EinheitLnummer != l.EinheitLnummer)
            ++k;
        if (k == skalen.size()) {
            Skala s;
            s.EinheitLnummer = l.EinheitLnummer;
            s.EinheitKurzbezeichnung = l.EinheitKurzbezeichnung;
            skalen << s;
        }
        l.Skala = k;
        linien << l;
    };
    // A target line copies its parent and keeps its axis, names, unit and target value.
    auto sollLinie = [&](int art, int farbe, const QSqlRecord &quelle) {
        // Copies the last series, so it has to be called straight after the parent was appended.
        // The axis number is copied too, so a target never opens an axis.
        Linie s = linien.last();
        s.Art = art;
        s.Farbe = farbe;
        s.Punktgroesse = ganz(quelle, QStringLiteral("Punktgrößesoll"));
        s.Strichstaerke = ganz(quelle, QStringLiteral("Strichstärkesoll"));
        linien << s;
    };
    auto rendering = [&](Linie &l, const QSqlRecord &quelle) {
        l.Nullwerteanzeigen = ganz(quelle, QStringLiteral("nullwerteanzeigen"));
        l.Punktgroesse = ganz(quelle, QStringLiteral("punktgröße"));
        l.Strichstaerke = ganz(quelle, QStringLiteral("strichstärke"));
    };
    // Gives nothing both for a missing article and for one with an empty short name, but reports
    // only the missing one.
    auto artikelLesen = [&](int n) -> std::optional<QSqlRecord> {
        const qint64 key = g(QStringLiteral("Artikel%1").arg(n)).toLongLong();
        std::optional<QSqlRecord> a = reader.artikel(key);
        if (!a)
            melde(ChartProblem::ArtikelFehlt, key);
        else if (hasEmptyShortName(*a))
            return std::nullopt;
        return a;
    };
    auto artikelLinie = [&](int art, int n, const QSqlRecord &a) -> std::optional<Linie> {
        Linie l;
        l.Art = art;
        l.Quelle = key32(g(QStringLiteral("Artikel%1").arg(n)).toLongLong());
        l.Farbe = g(QStringLiteral("FarbeArtikel%1").arg(n)).toInt();
        l.Bezeichnung = text(a.value(QStringLiteral("bezeichnung")), 30);
        // For Art 7 the short name is the article's own; the other kinds use the first ten
        // characters of the long name.
        l.Kurzbezeichnung = art == 7 ? text(a.value(QStringLiteral("Kurzbezeichnung")), 10)
                                     : text(a.value(QStringLiteral("bezeichnung")), 10);
        if (!einheitSetzen(l, a.value(QStringLiteral("Einheit"))))
            return std::nullopt;
        l.Summierung = ganz(a, QStringLiteral("GrafikAufsumWert"));
        l.Sollwert = a.value(QStringLiteral("GrafikSollwert")).toDouble();
        l.Dezimalstellen = ganz(a, QStringLiteral("kommamenge"));
        rendering(l, a);
        l.Tageswerte = 1;
        return l;
    };

    for (int n = 1; n <= 10; ++n) {
        const qint64 key = g(QStringLiteral("Wert%1").arg(n)).toLongLong();
        const std::optional<QSqlRecord> m = reader.messwert(key);
        if (!m) {
            melde(ChartProblem::MesswertFehlt, key);
            continue;
        }
        const int nummer = ganz(*m, QStringLiteral("Nummer"));
        // A reading with number 0 is left out without a problem, unlike a missing row.
        if (nummer == 0)
            continue;
        Linie l;
        l.Art = 1;
        l.Messwertnummer = nummer;
        l.Quelle = key32(key);
        l.Farbe = g(QStringLiteral("FarbeMesswert%1").arg(n)).toInt();
        l.Bezeichnung = text(m->value(QStringLiteral("Bezeichnung")), 30);
        l.Kurzbezeichnung = text(m->value(QStringLiteral("Kurzbezeichnung")), 10);
        if (!einheitSetzen(l, m->value(QStringLiteral("Einheit"))))
            continue;
        l.Summierung = ganz(*m, QStringLiteral("Summierung"));
        l.Sollwert = m->value(QStringLiteral("Sollwert")).toDouble();
        l.Dezimalstellen = ganz(*m, QStringLiteral("Dezimalstellen"));
        rendering(l, *m);
        // A short chart shows hours, one of TageswerteAb days or more shows daily values.
        // `berechnen` decides this again from the `Tage` in force at that time.
        l.Tageswerte = Tage < TageswerteAb ? 0 : 1;
        onAppend(l);
        if (g(QStringLiteral("Sollwert%1").arg(n)).toInt() == 1)
            sollLinie(2, g(QStringLiteral("FarbeSollwert%1").arg(n)).toInt(), *m);
    }

    for (int n = 1; n <= 10; ++n) {
        if (const std::optional<QSqlRecord> a = artikelLesen(n)) {
            const int art = g(QStringLiteral("TM%1").arg(n)).toInt() == 0 ? 3 : 4;
            if (const std::optional<Linie> l = artikelLinie(art, n, *a))
                onAppend(*l);
        }
    }

    // The totals have no article row of their own and take unit, decimals and rendering from
    // article 1. Without a usable article 1 there are no totals. Reading it a second time does not
    // double a problem, since `melde` keeps each once.
    if (const std::optional<QSqlRecord> a = artikelLesen(1)) {
        struct Total
        {
            const char *schalter;
            const char *farbe;
            int art;
            const char *name;
            const char *kurz;
        };
        static const std::array<Total, 2> summen{{{"SummeFM", "FarbeFM", 5, "Befüllung", "Befüllung"},
                                                  {"SummeTM", "FarbeTM", 6, "TM Befüllung", "TM Befüll."}}};
        for (const Total &s : summen) {
            if (g(QString::fromUtf8(s.schalter)).toInt() != 1)
                continue;
            Linie l;
            l.Art = s.art;
            l.Farbe = g(QString::fromUtf8(s.farbe)).toInt();
            l.Bezeichnung = QString::fromUtf8(s.name);
            l.Kurzbezeichnung = QString::fromUtf8(s.kurz);
            if (!einheitSetzen(l, a->value(QStringLiteral("Einheit"))))
                continue;
            l.Dezimalstellen = ganz(*a, QStringLiteral("kommamenge"));
            rendering(l, *a);
            l.Tageswerte = 1;
            onAppend(l);
        }
    }

    for (int n = 11; n <= 12; ++n) {
        const std::optional<QSqlRecord> a = artikelLesen(n);
        if (!a)
            continue;
        const std::optional<Linie> l = artikelLinie(7, n, *a);
        if (!l)
            continue;
        onAppend(*l);
        if (g(QStringLiteral("Sollwert%1").arg(n)).toInt() == 1)
            sollLinie(8, g(QStringLiteral("FarbeSollwert%1").arg(n)).toInt(), *a);
    }

    // Nothing above has touched the members, so an overflowing key leaves the old series and their
    // grid together.
    Linien = linien;
    Skalen = skalen;
    m_problems = probleme;
    Zeitpunkte = QVector<Zeitpunkt>(1);
    // The old grid has the row width of the former series and would be read wrongly with the new
    // ones, so only the placeholder row is kept until `berechnen` runs.
    m_werte.assign(1 * (LinienAnzahl() + 1), 0);
}

// Works in stages that build on each other: fix the period, prepare the grid, read the days, turn
// the readings into daily means or differences, and last scale the axes from the extremes gathered
// on the way.
void Chart::berechnen(ChartDataReader &reader, const TextBreite &textWidth)
{
    // Checked before `Tage` sets the size of the grid.
    if (Tage < 1 || Tage > ChartTageMax)
        throw NumberedError(Fehlernummer::Overflow, QStringLiteral("Überlauf"));
    const int n = LinienAnzahl();
    const int slotAnzahl = Tage * 24;
    QVector<Linie> linien = Linien;
    QVector<Skala> skalen = Skalen;
    QVector<ChartProblem> probleme;
    // Problems that this method finds itself are dropped and looked for again; those from
    // `LinienLaden` stay, as their cause is not examined here.
    for (const ChartProblem &p : m_problems)
        if (p.kind != ChartProblem::FaktorNull && p.kind != ChartProblem::ZeileEinheitFehlt)
            probleme << p;
    auto melde = [&](ChartProblem::Kind k, qint64 key) {
        const ChartProblem p{k, key};
        if (!probleme.contains(p))
            probleme << p;
    };

    // The last day lies `Versatz` days before the reference date, the first one `Tage` - 1 days
    // before the last: 7 days take 6 steps back. `VorigerTag` changes its argument in place.
    QString datum = Bezugsdatum;
    for (int i = 0; i < Versatz; ++i)
        VorigerTag(datum);
    const QString letzter = datum;
    QString erster = datum;
    for (int i = 1; i < Tage; ++i)
        VorigerTag(erster);

    const qsizetype breite = n + 1;
    // The grid is one flat block with a row per slot. With 3 series a row is 4 wide, so slot 2 of
    // series 1 is element 2 * 4 + 1 = 9.
    std::vector<qint64> werte(std::size_t(slotAnzahl + 1) * std::size_t(breite), 0);
    QVector<Zeitpunkt> zeitpunkte(slotAnzahl + 1);
    auto w = [&](int slot, int j) -> qint64 & { return werte[std::size_t(slot) * std::size_t(breite) + j]; };
    auto skala = [&](int j) -> Skala & { return skalen[linien[j].Skala]; };
    for (int k = 1; k < skalen.size(); ++k) {
        // The start values lie the wrong way round so that the first real value replaces both. An
        // axis without values keeps the negative maximum, for which `achsenobergrenze` gives 1.
        skalen[k].Minimum = 999999999;
        skalen[k].Maximum = -99999999;
    }
    // Series above Art 2 have one value a day, in slot 13 of the day. It starts at 0 so that
    // movements can be added to it; all other slots start empty.
    for (int s = 1; s <= slotAnzahl; ++s)
        for (int j = 1; j <= n; ++j)
            w(s, j) = linien[j].Art > 2 && (s - 1) % 24 == 12 ? 0 : KeinWertRaw;

    bool fuetterung = false;
    bool erzeugung = false;
    QVector<int> nummern;
    // Maps a reading's number to its place in `nummern`, which is also its index in the `werte` of
    // an hour row; -1 means not requested. Two series with the same reading share one column.
    std::array<int, MesswerteAnzahl + 1> spalte{};
    spalte.fill(-1);
    std::vector<std::optional<Currency>> soll(std::size_t(n) + 1);
    std::vector<bool> nutzbar(std::size_t(n) + 1, true);
    for (int j = 1; j <= n; ++j) {
        Linie &l = linien[j];
        if (l.Art == 1) {
            l.Tageswerte = Tage >= TageswerteAb ? 1 : 0;
            if (l.Messwertnummer >= 1 && l.Messwertnummer <= MesswerteAnzahl && spalte[l.Messwertnummer] < 0) {
                spalte[l.Messwertnummer] = int(nummern.size());
                nummern << l.Messwertnummer;
            }
        }
        if (l.Art >= 3 && l.Art <= 6)
            fuetterung = true;
        if (l.Art == 7 || l.Art == 8)
            erzeugung = true;
        // The totals divide by their unit's factor, so a factor of 0 takes the series out of the
        // calculation and is reported.
        if ((l.Art == 5 || l.Art == 6) && l.Faktor == Currency()) {
            melde(ChartProblem::FaktorNull, l.EinheitLnummer);
            nutzbar[j] = false;
        }
    }
    // The target is converted where it is first used, so a value too large for the grid is an
    // error only when a slot would take it.
    auto sollwert = [&](int j) {
        if (!soll[j])
            soll[j] = Currency::fromDouble(linien[j].Sollwert);
        return soll[j]->raw();
    };
    QHash<qint64, std::optional<Currency>> faktoren;
    // A row without a unit counts with factor 1. Each other unit is looked up once and kept,
    // including a missing one as an empty entry, and amounts in a missing unit are left out of the
    // totals.
    auto zeilenFaktor = [&](const ChartBewegung &b) -> std::optional<Currency> {
        if (!b.einheit || *b.einheit == 0)
            return Currency::fromInt(1);
        auto it = faktoren.find(*b.einheit);
        if (it == faktoren.end())
            it = faktoren.insert(*b.einheit, reader.einheitFaktor(*b.einheit));
        if (!*it)
            melde(ChartProblem::ZeileEinheitFehlt, *b.einheit);
        return *it;
    };

    // The reader is given the whole period and the wanted columns before the first day is asked
    // for.
    reader.periode(erster, letzter, nummern);
    // Goes from the newest day to the oldest while `datum` steps back. The newest day takes the
    // last 24 slots, so time runs from left to right in the grid.
    for (int tag = Tage; tag >= 1; --tag) {
        const int basis = (tag - 1) * 24;
        const std::vector<ChartStundenZeile> zeilen = reader.stunden(datum);
        int stunde = 1;
        for (const ChartStundenZeile &z : zeilen) {
            // Matches rows to slots, hour 0 being slot 1. `stunde` only moves forward, so the rows
            // have to come in ascending order with each hour at most once; a row that cannot be
            // matched ends the reading of that day.
            while (stunde <= 24 && !(z.stunde && *z.stunde + 1 == stunde))
                ++stunde;
            if (stunde > 24)
                break;
            const int s = basis + stunde;
            zeitpunkte[s] = {datum, stunde};
            for (int j = 1; j <= n; ++j) {
                const Linie &l = linien[j];
                if (l.Art == 1 && l.Messwertnummer >= 1 && l.Messwertnummer <= MesswerteAnzahl) {
                    const int c = spalte[l.Messwertnummer];
                    // An absent value leaves the slot at `KeinWertRaw`, which keeps a gap apart
                    // from a measured 0.
                    if (c < int(z.werte.size()) && z.werte[c])
                        w(s, j) = z.werte[c]->raw();
                } else if (l.Art == 2) {
                    // A reading's target is set only in hours that have a row.
                    w(s, j) = sollwert(j);
                }
            }
            if (++stunde > 24)
                break;
        }

        // The same slot that was set to 0 above: for the second day 24 + 13 = 37.
        const int mittag = basis + 13;
        if (fuetterung) {
            for (const ChartBewegung &b : reader.fuetterungen(datum)) {
                for (int j = 1; j <= n; ++j) {
                    const Linie &l = linien[j];
                    if (l.Art < 3 || l.Art > 6 || !nutzbar[j])
                        continue;
                    // Art 3 and 4 take only their own article; the totals, Art 5 and 6, add up
                    // every feeding of the day.
                    if ((l.Art == 3 || l.Art == 4) && b.artikel != l.Quelle)
                        continue;
                    // The running sum lives in the grid itself: read, add, write back. The
                    // extremes see each step, so the axis also covers sums reached on the way.
                    Currency v = Currency::fromRaw(w(mittag, j));
                    if (l.Art == 3 && b.mengeist) {
                        v += *b.mengeist;
                    } else if (l.Art == 4 && b.mengeist && b.tm) {
                        // `tm` is a percentage: an amount of 200 at 35 adds 70.
                        v += Currency::mulDiv(*b.mengeist, *b.tm, Hundert);
                    } else if (l.Art == 5 && b.mengeist) {
                        // Converts from the row's unit to that of the series: 500 with factor 1
                        // becomes 0.5 in a unit with factor 1000.
                        if (const std::optional<Currency> f = zeilenFaktor(b))
                            v += Currency::mulDiv(*b.mengeist, *f, l.Faktor);
                    } else if (l.Art == 6 && b.mengeist && b.tm) {
                        // The same conversion with the percentage, in one quotient so that it is
                        // rounded once: 500 * 35 * 1 / (1000 * 100) = 0.175.
                        if (const std::optional<Currency> f = zeilenFaktor(b))
                            v += productQuotient(*b.mengeist, *b.tm, *f, l.Faktor, 100);
                    }
                    w(mittag, j) = v.raw();
                    recordExtremes(skala(j), v);
                }
            }
        }
        if (erzeugung) {
            for (const ChartBewegung &b : reader.erzeugungen(datum)) {
                for (int j = 1; j <= n; ++j) {
                    const Linie &l = linien[j];
                    if (l.Art == 7 && b.artikel == l.Quelle) {
                        Currency v = Currency::fromRaw(w(mittag, j));
                        if (b.mengesoll)
                            v += *b.mengesoll;
                        w(mittag, j) = v.raw();
                        recordExtremes(skala(j), v);
                    } else if (l.Art == 8) {
                        // Set only on days with at least one production row; on other days the
                        // starting 0 remains.
                        w(mittag, j) = sollwert(j);
                    }
                }
            }
        }
        VorigerTag(datum);
    }

    // Only the readings need this second stage, and it has to wait until all days are read,
    // because a difference can reach back into an earlier day.
    for (int j = 1; j <= n; ++j) {
        const Linie &l = linien[j];
        if (l.Art != 1)
            continue;
        if (l.Tageswerte == 1) {
            for (int d = 1; d <= Tage; ++d) {
                const int basis = (d - 1) * 24;
                int anzahl = 0;
                Currency summe;
                for (int h = 1; h <= 24; ++h)
                    if (w(basis + h, j) != KeinWertRaw) {
                        ++anzahl;
                        summe += Currency::fromRaw(w(basis + h, j));
                    }
                // A day without any reading stays empty rather than becoming 0.
                if (anzahl == 0)
                    continue;
                for (int h = 1; h <= 24; ++h)
                    w(basis + h, j) = KeinWertRaw;
                // The mean counts only the hours that have a value: 10, 20 and 30 leave 20 in slot
                // 13 and nothing in the rest of the day.
                w(basis + 13, j) = (summe / qint64(anzahl)).raw();
            }
        }
        // Runs backwards because a difference needs the predecessor's original value: 100, 130,
        // 170 become empty, 30, 40. Forwards, the last step would subtract 30 from 170.
        for (int s = slotAnzahl; s >= 1; --s) {
            if (l.Summierung == 1) {
                if (s <= 1 || w(s, j) == KeinWertRaw) {
                    w(s, j) = KeinWertRaw;
                } else {
                    // Gaps are skipped, so the first value after a gap holds the whole increase
                    // since the last known one. A value with no predecessor in the period becomes
                    // empty.
                    int p = s - 1;
                    while (p >= 1 && w(p, j) == KeinWertRaw)
                        --p;
                    w(s, j) = p >= 1 ? (Currency::fromRaw(w(s, j)) - Currency::fromRaw(w(p, j))).raw() : KeinWertRaw;
                }
            }
            // Taken after the conversion, so the axis fits what is drawn and not the counter
            // readings.
            if (w(s, j) != KeinWertRaw)
                recordExtremes(skala(j), Currency::fromRaw(w(s, j)));
        }
    }

    Currency randLinks = Currency::fromInt(50);
    for (int k = 1; k < skalen.size(); ++k) {
        Skala &a = skalen[k];
        // The measured maximum is replaced by a round bound, and format and label width are then
        // derived from that bound.
        const double top = achsenobergrenze(a.Maximum);
        a.Format = achsenformat(top);
        a.Maximum = top;
        a.Beschriftungsbreite = 150 + textWidth(Format::muster(top, a.Format));
        // The axes stand side by side: widths of 400 and 300 give positions 450 and 750, and the
        // left margin also ends at 750.
        a.Position = k == 1 ? a.Beschriftungsbreite + 50 : skalen[k - 1].Position + a.Beschriftungsbreite;
        randLinks += Currency::fromDouble(a.Beschriftungsbreite);
    }

    // The loop has left `datum` at the day before the first one shown.
    Arbeitsdatum = datum;
    Linien = linien;
    Skalen = skalen;
    Zeitpunkte = zeitpunkte;
    m_werte = std::move(werte);
    m_problems = probleme;
    RandLinks = randLinks;
    RandRechts = Currency::fromInt(100);
}

namespace {

// One step of the axis scale: a maximum from `unten` to `oben` gets the axis end `top`.
struct UpperBound
{
    double top;
    double unten; // tolerance-scaled lower bound
    double oben;  // tolerance-scaled upper bound
};

// f x T: in double for bounds below 1, in four decimals from 1 on.
double withTolerance(double t)
{
    if (t < 1)
        return 1.04 * t;
    return (Currency::fromDouble(t) * Currency::fromRaw(10400)).toDouble();
}

const QVector<UpperBound> &upperBounds()
{
    // Built on first use and kept: 18 powers of ten with 4 steps each, 72 rows in ascending order,
    // which the search relies on.
    static const QVector<UpperBound> tabelle = [] {
        QVector<UpperBound> t;
        double vorher = 0.0008;
        // Up to 8e14, the largest top the fixed-point grid can still reach.
        for (int e = -3; e <= 14; ++e) {
            for (const char *k : {"1", "2", "5", "8"}) {
                // Parsing the text gives the same double as the literal, for example 0.005.
                // `achsenformat` compares with ==, and a value computed by multiplying could
                // differ in its last bit.
                const double top = QStringLiteral("%1e%2").arg(QLatin1String(k)).arg(e).toDouble();
                double unten = withTolerance(vorher);
                double oben = withTolerance(top);
                // The border between 500 and 800 lies at 1.04 * 520 = 540.8 instead of 520, so a
                // maximum of 530 still gets 500. Both rows have to move together, or maxima
                // between them would match neither or both.
                if (top == 500)
                    oben = withTolerance(520);
                if (top == 800)
                    unten = withTolerance(520);
                t << UpperBound{top, unten, oben};
                vorher = top;
            }
        }
        return t;
    }();
    return tabelle;
}

} // namespace

// Lets a curve pass the axis end by up to 4 percent before the next step is taken: 104 still gives
// 100, 105 gives 200. Where two rows meet, the lower one wins because it is found first. A maximum
// above the table gets its last step.
double Chart::achsenobergrenze(double m)
{
    // Written as a negation so that NaN is caught as well as 0 and negative values.
    if (!(m > 0))
        return 1;
    const QVector<UpperBound> &t = upperBounds();
    if (m < t.first().unten)
        return t.first().top;
    for (const UpperBound &o : t)
        if (o.unten <= m && m <= o.oben)
            return o.top;
    return t.last().top;
}

// Chooses the decimals for the axis labels by exact comparison, which works because the bounds
// come from the table above: 0.05 gets four decimals, 5 gets two, 50 gets one. A value not listed,
// such as 20 or 100, is shown as a whole number.
QString Chart::achsenformat(double t)
{
    auto ist = [t](std::initializer_list<double> werte) {
        for (double v : werte)
            if (t == v)
                return true;
        return false;
    };
    if ((t >= 0 && t <= 0.0001) || t == 0.0005)
        return QStringLiteral("##0.000000");
    if (ist({0.0002, 0.0008, 0.001, 0.005}))
        return QStringLiteral("##0.00000");
    if (ist({0.002, 0.008, 0.01, 0.05}))
        return QStringLiteral("##0.0000");
    if (ist({0.02, 0.08, 0.1, 0.5}))
        return QStringLiteral("##0.000");
    if (ist({1, 0.2, 0.8, 5}))
        return QStringLiteral("##0.00");
    if (ist({2, 8, 10, 50}))
        return QStringLiteral("##0.0");
    return QStringLiteral("###,###,###,##0");
}

Legende Chart::legende() const
{
    Legende l;
    const int n = LinienAnzahl();
    // Entries stop at `Legende::Eintraege`, while the height below follows the full number of
    // series.
    for (int j = 1; j <= n && j <= Legende::Eintraege; ++j) {
        const Linie &s = Linien[j];
        LegendenEintrag e;
        e.farbe = s.Farbe;
        e.einheit = s.EinheitKurzbezeichnung.trimmed();
        e.einheitTooltip = s.EinheitBezeichnung.trimmed();
        e.kurzbezeichnung = s.Kurzbezeichnung.trimmed();
        e.tooltip = s.Bezeichnung.trimmed();
        if (s.Art == 2 || s.Art == 8) {
            e.kurzbezeichnung = QStringLiteral("Soll ") + e.kurzbezeichnung;
            e.tooltip = QStringLiteral("Sollwert ") + e.tooltip;
            // Only 1 to 4 decimals are used; another setting shows a whole number. With 2 the
            // pattern is "###,##0.00".
            const int d = s.Dezimalstellen >= 1 && s.Dezimalstellen <= 4 ? s.Dezimalstellen : 0;
            e.wert = Format::muster(s.Sollwert, d == 0 ? QStringLiteral("###,##0")
                                                       : QStringLiteral("###,##0.") + QString(d, QLatin1Char('0')));
            e.wertGesetzt = true;
        } else if (s.Art == 4) {
            e.kurzbezeichnung = QStringLiteral("TM ") + e.kurzbezeichnung;
        }
        l.sichtbar << e;
    }
    l.hoehe = n <= 10 ? 550 : n <= 15 ? 760 : 1000;
    return l;
}
