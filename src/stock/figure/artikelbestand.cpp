#include "stock/figure/artikelbestand.h"

#include "platform/db.h"
#include "platform/numberederror.h"
#include "platform/sqlcursor.h"
#include "platform/sqlfilter.h"

#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <utility>

namespace Lagerbestand {

namespace {

constexpr int Inventur = 20;

struct Basis
{
    QString datum;
    QString zeit;
};

Currency trockenmasse(const QVariant &menge, const QVariant &tm)
{
    return Currency::mulDiv(Currency::fromSql(menge), Currency::fromSql(tm), Currency::fromInt(100));
}

// Rows without a storage place are a place of their own; the key -1 stands for it.
qint64 platz(const QVariant &lagerstelle)
{
    return lagerstelle.isNull() ? -1 : lagerstelle.toLongLong();
}

QString keyCondition(const QString &feld, const QList<qint64> &schluessel)
{
    if (schluessel.isEmpty())
        return {};
    QStringList keys;
    keys.reserve(schluessel.size());
    for (qint64 k : schluessel)
        keys << QString::number(k);
    return QStringLiteral(" AND %1 IN (%2)").arg(feld, keys.join(QLatin1Char(',')));
}

QString sixDigits(const QVariant &v)
{
    return v.toString().rightJustified(6, QLatin1Char('0'));
}

void zaehlen(Stand &s, Currency a, Currency m, Currency t, bool abgang)
{
    if (abgang) {
        s.anzahl -= a;
        s.menge -= m;
        s.mengeTM -= t;
    } else {
        s.anzahl += a;
        s.menge += m;
        s.mengeTM += t;
    }
}

void addieren(Stand &s, const QVariant &anzahl, const QVariant &menge, const QVariant &tm, bool abgang)
{
    zaehlen(s, Currency::fromSql(anzahl), Currency::fromSql(menge), trockenmasse(menge, tm), abgang);
}

} // namespace

DbError ArtikelBestaende(const QSqlDatabase &db, const QList<qint64> &artikel, const QString &stichtag,
                         const QList<qint64> &lagerstellen, QHash<qint64, Stand> &staende)
{
    staende.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString auswahl = keyCondition(QStringLiteral("lnummer"), artikel);
    if (DbError e = Db::query(q, QStringLiteral("SELECT lnummer, Einheit FROM Artikel WHERE 1 = 1") + auswahl))
        return e;
    while (q.next()) {
        Stand s;
        s.einheit = q.value(1).toLongLong();
        staende.insert(q.value(0).toLongLong(), s);
    }
    if (staende.isEmpty())
        return {};

    const QString bedingung =
        keyCondition(QStringLiteral("artikel"), artikel) + keyCondition(QStringLiteral("lagerstelle"), lagerstellen);
    // In date and time order, the last stock-taking of an article's place is its base; the bases
    // of an article's places add up.
    using Platz = std::pair<qint64, qint64>;
    QHash<Platz, Basis> basen;
    QHash<Platz, Stand> basiswerte;
    if (DbError e = Db::query(q,
                              QStringLiteral("SELECT artikel, lagerstelle, Datum, Zeit, Anzahl, mengeist, TM FROM "
                                             "Bewegungen WHERE Belegeart = %1 AND Datum <= ?%2 ORDER BY Datum, Zeit")
                                  .arg(Inventur)
                                  .arg(bedingung),
                              {stichtag}))
        return e;
    while (q.next()) {
        const Platz p{q.value(0).toLongLong(), platz(q.value(1))};
        basen.insert(p, Basis{sixDigits(q.value(2)), sixDigits(q.value(3))});
        Stand s;
        addieren(s, q.value(4), q.value(5), q.value(6), false);
        basiswerte.insert(p, s);
    }
    for (auto it = basiswerte.cbegin(); it != basiswerte.cend(); ++it) {
        const auto s = staende.find(it.key().first);
        if (s == staende.end())
            continue;
        s->anzahl += it->anzahl;
        s->menge += it->menge;
        s->mengeTM += it->mengeTM;
    }

    q.finish();
    // Every counted movement up to the key date: read straight from SQLite, since each row's dry
    // matter is rounded on its own and the rows are many. Before its place's base, a movement is
    // already in the counted stock.
    // A movement of `anzahl` and `menge` at its moment, from the cursor's article and place (at
    // `erste`), direction (erste + 4) and dry matter (erste + 7).
    const auto zaehleTeil = [&](const SqlCursor &c, int erste, const QString &datum, const QString &zeit,
                                Currency anzahl, Currency menge) {
        const qint64 a = c.integerAt(erste).value_or(0);
        const auto s = staende.find(a);
        if (s == staende.end())
            return;
        if (!basen.isEmpty()) {
            const auto b = basen.constFind(Platz{a, c.integerAt(erste + 1).value_or(-1)});
            if (b != basen.cend() && (datum < b->datum || (datum == b->datum && zeit < b->zeit)))
                return;
        }
        const Currency tm = Currency::mulDiv(menge, c.betrag(erste + 7).value_or(Currency()), Currency::fromInt(100));
        zaehlen(*s, anzahl, menge, tm, !c.leer(erste + 4) && c.integerAt(erste + 4).value_or(-1) == 0);
    };
    // Then direction, count, quantity and dry matter.
    const auto zaehle = [&](const SqlCursor &c, int erste, const QString &datum, const QString &zeit) {
        zaehleTeil(c, erste, datum, zeit, c.betrag(erste + 5).value_or(Currency()),
                   c.betrag(erste + 6).value_or(Currency()));
    };
    try {
        // A movement a converted row took over from its source row counts at that row's moment,
        // so that a stock-taking saved between the two has counted it. Those rows are few, and
        // found by the index of their source rows.
        bool uebernommen = false;
        if (DbError e = hasSourceMoments(db, uebernommen))
            return e;
        QSet<qint64> verschoben;
        if (uebernommen) {
            // The articles and places chosen are looked at here, so that nothing but the index of
            // the few converted rows is read.
            const QSet<qint64> plaetze(lagerstellen.cbegin(), lagerstellen.cend());
            // Only what the row took off its source row moved then; what it holds beyond that
            // moves at its own moment.
            const MovementMoment m = movementMoment(QStringLiteral("Bewegungen"), true);
            // The converted rows and the credit notes' rows, each read by its own index.
            for (const QString &welche : {m.converted, m.reversing}) {
                SqlCursor c(
                    db, QStringLiteral("SELECT Lnummer, artikel, lagerstelle, %1, %2, Richtung, Anzahl, mengeist, TM, "
                                       "Belegeart, Lagerbewegung, UrsprungAnzahl, UrsprungMenge, Datum, Zeit FROM "
                                       "Bewegungen WHERE %3")
                            .arg(m.date, m.time, welche));
                while (c.next()) {
                    if (c.integerAt(9).value_or(0) == Inventur || c.integerAt(10).value_or(0) != 1)
                        continue;
                    if (!plaetze.isEmpty() && !plaetze.contains(c.integerAt(2).value_or(-1)))
                        continue;
                    verschoben.insert(c.integerAt(0).value_or(0));
                    const Currency anzahl = c.betrag(6).value_or(Currency()), menge = c.betrag(7).value_or(Currency());
                    const Currency genommenAnzahl = c.leer(11) ? anzahl : c.betrag(11).value_or(Currency());
                    const Currency genommenMenge = c.leer(12) ? menge : c.betrag(12).value_or(Currency());
                    if (const QString datum = c.text(3); datum <= stichtag)
                        zaehleTeil(c, 1, datum, c.text(4), genommenAnzahl, genommenMenge);
                    if (genommenAnzahl == anzahl && genommenMenge == menge)
                        continue;
                    if (const QString datum = c.text(13); datum <= stichtag)
                        zaehleTeil(c, 1, datum, sixDigits(c.text(14)), anzahl - genommenAnzahl, menge - genommenMenge);
                }
            }
        }
        SqlCursor c(db, QStringLiteral("SELECT artikel, lagerstelle, Datum, Zeit, Richtung, Anzahl, mengeist, TM%3 "
                                       "FROM Bewegungen WHERE Belegeart <> %1 AND Lagerbewegung = 1 AND Datum <= ?%2")
                            .arg(Inventur)
                            .arg(bedingung, verschoben.isEmpty() ? QString() : QStringLiteral(", Lnummer")));
        c.bind(1, stichtag);
        while (c.next())
            if (verschoben.isEmpty() || !verschoben.contains(c.integerAt(8).value_or(0)))
                zaehle(c, 0, c.text(2), c.text(3));
    } catch (const NumberedError &e) {
        return DbError::fromSqlite(e.number(), e.description());
    }
    return {};
}

MovementMoment movementMoment(const QString &bewegungen, bool mitUrsprung)
{
    if (!mitUrsprung)
        return {};
    const QString b = Db::quotedName(bewegungen) + u'.';
    // A credit note's row takes back what passed to its invoice's row at that row's moment.
    const QString converted = QStringLiteral("%1Ursprung IS NOT NULL AND %1UrsprungDatum IS NOT NULL").arg(b);
    const QString reversing = QStringLiteral("%1UrsprungDatum IS NOT NULL AND %1Vorgang IN (SELECT Lnummer FROM "
                                             "\"Vorgänge\" WHERE StornoZu IS NOT NULL)")
                                  .arg(b);
    return {QStringLiteral("(%1) OR (%2)").arg(converted, reversing), b + QStringLiteral("UrsprungDatum"),
            b + QStringLiteral("UrsprungZeit"), converted, reversing};
}

DbError hasSourceMoments(const QSqlDatabase &db, bool &has)
{
    has = false;
    QSqlQuery q(db);
    if (DbError e = Db::query(q, QStringLiteral("SELECT count(*) FROM pragma_table_info('Bewegungen') WHERE name IN "
                                                "('Ursprung', 'UrsprungDatum', 'UrsprungZeit')")))
        return e;
    has = q.next() && q.value(0).toInt() == 3;
    return {};
}

DbError ArtikelBestand(const QSqlDatabase &db, qint64 artikel, const QString &stichtag,
                       const QList<qint64> &lagerstellen, std::optional<Stand> &stand)
{
    stand.reset();
    QHash<qint64, Stand> staende;
    if (DbError e = ArtikelBestaende(db, {artikel}, stichtag, lagerstellen, staende))
        return e;
    if (const auto s = staende.constFind(artikel); s != staende.cend())
        stand = *s;
    return {};
}

QString berichtszahl(Currency wert, QChar dezimal)
{
    if (dezimal.isNull())
        dezimal = QLocale::system().decimalPoint().front();
    const qint64 raw = wert.raw();
    // The magnitude as unsigned, so the lowest value has one too.
    const quint64 betrag = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString text = QString::number(betrag / Currency::Scale);
    if (const quint64 rest = betrag % Currency::Scale) {
        QString nachkomma = QStringLiteral("%1").arg(rest, 4, 10, QLatin1Char('0'));
        while (nachkomma.endsWith(QLatin1Char('0')))
            nachkomma.chop(1);
        text += dezimal + nachkomma;
    }
    return raw < 0 ? QLatin1Char('-') + text : text;
}

} // namespace Lagerbestand
