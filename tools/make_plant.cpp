// Fills a plant with the data of a biogas plant that also trades, or of a small agricultural
// trade, deterministically for a given last day (a fixed seed), so that every window and journal
// of the program has something to show. The build makes the demo plant of the program type with
// it; the decade scale gives the bench a plant of ten busy years.
//
//   make_plant SCALE BASE OUT [DATE]   BASE (a plant at the current version, the master-data
//                               template of the demo plant) filled at SCALE into OUT, its years
//                               ending on DATE (yyyy-mm-dd, or yyyy-mm-ddThh:mm for a moment of
//                               that day; now when not given); no record is later than it
//
// SCALE is "demo" (one year of a biogas plant), "decade" (ten years of a busy site), "decades"
// (twenty years of it, twice the rows), "phases" (two years with enough rows for a long list job
// to show its phases), "small" (a few rows of everything, for the tests), all five on the biogas
// template, or "trade" (one year of a merchandise business, on the template of a trade in
// Germany). A base without the rows its scale needs is refused. OUT is replaced only when it is complete.
#include "common/defaults.h"
#include "common/documentstore.h"
#include "common/documenttotals.h"
#include "common/plantdb.h"
#include "common/positionarray.h"
#include "common/positionpricing.h"
#include "common/voucherstore.h"
#include "feeding/feedingstore.h"
#include "masterdata/adresssatz.h"
#include "operations/analysisstore.h"
#include "operations/arbeitszeitstunden.h"
#include "operations/contractstore.h"
#include "operations/fuellingstore.h"
#include "operations/maintenancestore.h"
#include "plant/upgrade.h"
#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/filelock.h"
#include "platform/globals.h"
#include "platform/sqlfilter.h"
#include "stock/bestand.h"
#include "stock/eigen.h"
#include "stock/productionstore.h"
#include "stock/repr.h"
#include "stock/schwund.h"
#include "weighing/weighingstore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Hourly values for every hour from the plant's first day to the last hour passed, leap days
// included.
constexpr int EveryHour = std::numeric_limits<int>::max();

struct Scale
{
    int years = 1;
    int addresses = 0; // besides those the template holds
    int articles = 0;  // merchandise articles besides the plant's own
    int vehicles = 0;
    int fields = 0;
    int documents = 0; // business and internal documents together, spread over the kinds
    int positions = 0; // per business document on average (ten of every thirteen documents)
    int weighings = 0;
    int hours = 0; // rows of hourly values from the first day on; EveryHour for all of its days
    int workingTime = 0;
    int fuellings = 0;
    int feedingRows = 0; // components booked, ten to a feeding
    int analyses = 0;
    int contracts = 0;
    int maintenance = 0;
    int weighedArticles = 0; // bulk goods in tonnes besides the silages, weighed at the bridge
    int employees = 0;       // at most this many employees, and as many drivers
    // Weighings and documents are written with kept statements, by the stores' reckoning, where
    // the stores' statements prepared per record would take minutes.
    bool bulk = false;
    // A merchandise business: trade goods, documents and stock vouchers, no plant records.
    bool trade = false;
    // Addresses spread over the country as a large customer base is: a postcode of its own for
    // nearly every address, the town of its postcode area, streets of many names.
    bool spreadAddresses = false;
};

std::optional<Scale> scaleNamed(const QString &name)
{
    Scale s;
    if (name == QLatin1String("demo")) {
        s = {1, 60, 30, 8, 24, 390, 4, 1000, EveryHour, 700, 250, 3650, 60, 8, 24, 6, 12};
        return s;
    }
    if (name == QLatin1String("decade")) {
        s = {10, 20000, 5000, 60, 400, 100000, 13, 250000, EveryHour, 50000, 20000, 100000, 10000, 200, 1000, 200, 40, true};
        s.spreadAddresses = true;
        return s;
    }
    // Twice the decade: twenty years of the same site, every kind of row twice as many, for the
    // long jobs' silences and stops measured by hand.
    if (name == QLatin1String("decades")) {
        s = {20, 20000, 5000, 60, 400, 200000, 13, 500000, EveryHour, 100000, 40000, 200000, 20000, 400, 2000, 200, 40,
             true};
        s.spreadAddresses = true;
        return s;
    }
    // Enough rows for a long list job to pass through each of its phases, made in seconds.
    if (name == QLatin1String("phases")) {
        s = {2, 300, 200, 10, 20, 3000, 5, 12000, EveryHour, 400, 300, 6000, 40, 10, 40, 20, 12, true};
        return s;
    }
    if (name == QLatin1String("small")) {
        s = {1, 12, 4, 4, 4, 40, 2, 20, 48, 10, 5, 40, 4, 2, 3, 2, 4};
        return s;
    }
    if (name == QLatin1String("trade")) {
        s.addresses = 60;
        s.articles = 30;
        s.documents = 520;
        s.positions = 4;
        s.employees = 6;
        s.trade = true;
        return s;
    }
    return std::nullopt;
}

// The place of the `i`th address of a large customer base: the postcodes run over the country's
// range, each taken once (7919 and the range's size have no common factor), the town named after
// the postcode area (its first three digits), the street one of many names with a house number.
struct SpreadAddress
{
    QString plz, ort, strasse;
};

SpreadAddress spreadAddress(int i)
{
    static const char *vorsilben[] = {"", "Neu", "Alt", "Ober", "Nieder", "Groß", "Klein", "Bad ", "Hohen", "Unter"};
    static const char *staemme[] = {"Ahl", "Bergen", "Dann", "Eschen", "Frieden", "Gold", "Hasel", "Ilsen", "Kirch",
                                    "Linden", "Mark", "Nord", "Oster", "Rosen", "Sand", "Tann", "Wester", "Wald",
                                    "Birken", "Eichen", "Hagen", "Holz", "Mühl", "Stein"};
    static const char *endungen[] = {"hausen", "dorf", "feld", "stedt", "heim", "burg", "bach", "rode", "beck", "au"};
    static const char *strassen[] = {"Dorfstraße", "Hauptstraße", "Kirchweg",   "Mühlenweg",    "Am Bach",
                                     "Lindenallee", "Feldweg",    "Bahnhofstraße", "Schulstraße", "Birkenweg",
                                     "Eichenring",  "Gartenstraße", "Wiesenweg", "Hofweg",       "Ringstraße",
                                     "Am Markt",    "Bergstraße", "Waldweg",    "Moorweg",      "Heideweg",
                                     "Zum Sportplatz", "Industriestraße", "Kastanienallee", "Im Winkel"};
    constexpr int Von = 1067, Bereich = 98900;
    const int plz = Von + int((qint64(i) * 7919) % Bereich);
    const quint32 gebiet = quint32(plz / 100) * 2654435761u;
    const quint32 haus = quint32(i) * 2246822519u + 374761393u;
    SpreadAddress a;
    a.plz = QStringLiteral("%1").arg(plz, 5, 10, QChar(u'0'));
    const QString vorsilbe = QString::fromUtf8(vorsilben[(gebiet >> 8) % std::size(vorsilben)]);
    const QString stamm = QString::fromUtf8(staemme[(gebiet >> 13) % std::size(staemme)]);
    // After a prefix that is no word of its own the stem goes on in small letters.
    a.ort = vorsilbe + (vorsilbe.isEmpty() || vorsilbe.endsWith(u' ') ? stamm : stamm.toLower()) +
            QString::fromUtf8(endungen[(gebiet >> 19) % std::size(endungen)]);
    a.strasse = QStringLiteral("%1 %2")
                    .arg(QString::fromUtf8(strassen[(haus >> 7) % std::size(strassen)]))
                    .arg((haus >> 17) % 120 + 1);
    return a;
}

class Failure
{
public:
    explicit Failure(QString text) : text(std::move(text)) {}
    QString text;
};

QVariant cur(double v)
{
    return Currency::fromDouble(v).toSql();
}

QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QString hhmmss(int h, int m)
{
    return QTime(h % 24, m % 60).toString(QStringLiteral("HHmmss"));
}

// VB colour values (red + 256 green + 65536 blue), dark enough for the light-grey plot.
constexpr int Blau = 200 * 65536 + 60 * 256;
constexpr int Rot = 200;
constexpr int Gruen = 140 * 256;
constexpr int Orange = 230 + 110 * 256;
constexpr int Violett = 130 + 130 * 65536;
constexpr int Braun = 140 + 70 * 256 + 20 * 65536;

using Values = QList<std::pair<const char *, QVariant>>;

class Plant
{
public:
    Plant(const QSqlDatabase &db, const Scale &scale, const QDateTime &now)
        : m_db(db), m_s(scale), m_last(now.date()), m_now(now), m_rng(20250101)
    {
    }

    void fill()
    {
        using Step = std::pair<const char *, void (Plant::*)()>;
        const QList<Step> biogas{
            {"base template", &Plant::checkBase}, {"master data", &Plant::masterData},
            {"hourly values", &Plant::hourlyValues}, {"contracts", &Plant::contracts},
            {"weighings", &Plant::weighings},     {"documents", &Plant::documents},
            {"feedings", &Plant::feedings},       {"production", &Plant::plantProduction},
            {"fuellings", &Plant::fuellings},     {"maintenance", &Plant::maintenance},
            {"analyses", &Plant::analyses},       {"working time", &Plant::workingTime},
            {"stock", &Plant::coverStock}};
        const QList<Step> trade{{"base template", &Plant::checkBase},
                                {"master data", &Plant::tradeMasterData},
                                {"documents", &Plant::documents},
                                {"production", &Plant::millProduction},
                                {"stock", &Plant::coverStock}};
        for (const auto &[name, step] : m_s.trade ? trade : biogas) {
            QElapsedTimer zeit;
            zeit.start();
            try {
                (this->*step)();
                std::printf("make_plant: %s %.3f s\n", name, zeit.nsecsElapsed() / 1e9);
                std::fflush(stdout);
            } catch (const DbError &e) {
                throw Failure(QString::fromUtf8(name) + QStringLiteral(": ") + e.text);
            } catch (const Failure &f) {
                throw Failure(QString::fromUtf8(name) + QStringLiteral(": ") + f.text);
            }
        }
    }

private:
    struct Good
    {
        qint64 key;
        double preis;
        double menge; // the most a position orders
        // The tier quantities and the prices of the price list, where a sale takes them.
        std::array<double, 3> stufen{};
        std::array<double, 4> preise{};
    };
    // The price a sale of `menge` takes: its tier's, as the editor proposes it.
    static double salePrice(const Good &g, double menge)
    {
        if (g.stufen[0] == 0)
            return g.preis;
        const auto c = [](double v) { return Currency::fromDouble(v); };
        PricingArticle a;
        a.menge1 = c(g.stufen[0]);
        a.menge2 = c(g.stufen[1]);
        a.menge3 = c(g.stufen[2]);
        return PositionPricing::tieredPrice(c(menge), a,
                                            {c(g.preise[0]), c(g.preise[1]), c(g.preise[2]), c(g.preise[3])})
            .toDouble();
    }
    struct Field
    {
        qint64 key;
        int nummer;
        double flaeche;
        int owner; // index into m_owners
    };
    struct Reading
    {
        qint64 key;
        double von, bis;
        int stellen;
    };
    struct Kind
    {
        qint64 key;
        int nummer;
        QString name;
        QList<int> parameter;
    };

    // One row; the statement of each column set is prepared once. Returns the new key.
    qint64 insert(const QString &table, const Values &values)
    {
        QList<std::pair<QString, QVariant>> named;
        for (const auto &v : values)
            named.append({QString::fromUtf8(v.first), v.second});
        return insertNamed(table, named);
    }
    // A value as the stores bind it: an amount as its stored integer.
    static QVariant bound(const QVariant &v)
    {
        return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toSql() : v;
    }
    qint64 insertNamed(const QString &table, const QList<std::pair<QString, QVariant>> &values)
    {
        QString key = table;
        for (const auto &v : values)
            key += u'|' + v.first;
        auto it = m_statements.find(key);
        if (it == m_statements.end()) {
            QStringList names, marks;
            for (const auto &v : values) {
                names << Db::quotedName(v.first);
                marks << QStringLiteral("?");
            }
            QSqlQuery q(m_db);
            if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(Db::quotedName(table), names.join(u','), marks.join(u','))))
                throw Failure(table + QStringLiteral(": ") + q.lastError().text());
            it = m_statements.insert(key, q);
        }
        QSqlQuery &q = *it;
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, bound(values[i].second));
        if (DbError e = Db::exec(q))
            throw Failure(table + QStringLiteral(": ") + e.text);
        return q.lastInsertId().toLongLong();
    }

    void exec(const QString &sql, const QVariantList &binds = {})
    {
        if (DbError e = Db::exec(m_db, sql, binds))
            throw Failure(e.text);
    }

    qint64 key(const QString &sql, const QVariantList &binds = {})
    {
        QSqlQuery q(m_db);
        if (DbError e = Db::query(q, sql, binds))
            throw Failure(e.text);
        if (!q.next())
            throw Failure(QStringLiteral("no row: ") + sql);
        return q.value(0).toLongLong();
    }

    // The built-in row of a table: what an empty choice stands for.
    qint64 builtin(const QString &table)
    {
        if (const auto it = m_builtin.constFind(table); it != m_builtin.cend())
            return *it;
        return m_builtin[table] = key(QStringLiteral("SELECT Lnummer FROM %1 WHERE Aktiv = -1 ORDER BY Lnummer")
                                          .arg(Db::quotedName(table)));
    }

    qint64 article(const char *kuerzel)
    {
        return key(QStringLiteral("SELECT Lnummer FROM Artikel WHERE \"kürzel\" = ?"), {QString::fromUtf8(kuerzel)});
    }

    // The active row of a catalogue by its number (read once).
    qint64 numbered(const char *table, int nummer)
    {
        const QString name = QString::fromUtf8(table) + u'|' + QString::number(nummer);
        if (const auto it = m_numbered.constFind(name); it != m_numbered.cend())
            return *it;
        return m_numbered[name] = key(QStringLiteral("SELECT Lnummer FROM %1 WHERE nummer = ? AND Aktiv = 1")
                                          .arg(QString::fromUtf8(table)),
                                      {nummer});
    }

    // A position carries its article's unit, as the editor writes it: a save sums the quantities
    // by unit and refuses a position without one.
    QVariant unitOf(qint64 artikel)
    {
        if (const auto it = m_units.constFind(artikel); it != m_units.cend())
            return *it;
        const qint64 unit = key(QStringLiteral("SELECT Einheit FROM Artikel WHERE Lnummer = ?"), {artikel});
        return m_units[artikel] = unit ? QVariant(unit) : QVariant();
    }

    int below(int n) { return n <= 0 ? 0 : int(m_rng.bounded(n)); }
    double between(double a, double b) { return a + (b - a) * m_rng.generateDouble(); }
    // The plant's years end on its last day, so that the current month and year have data.
    QDate first() const { return m_last.addYears(-m_s.years).addDays(1); }
    int days() const { return int(first().daysTo(m_last)) + 1; }
    QDate someDay() { return first().addDays(below(days())); }

    // The time of day `t` of a record of day `d` as the plant can have it: nothing is later
    // than the moment the plant is made, so on that day the hours are squeezed into the part
    // of the day that has passed, in their order.
    QTime upToNow(const QDate &d, const QTime &t) const
    {
        if (d < m_now.date() || QDateTime(d, t) <= m_now)
            return t;
        const qint64 ms = qint64(t.msecsSinceStartOfDay()) * m_now.time().msecsSinceStartOfDay() / 86400000;
        return QTime::fromMSecsSinceStartOfDay(int(ms / 60000 * 60000));
    }
    QString timeOf(const QDate &d, int h, int m) const
    {
        return upToNow(d, QTime(h % 24, m % 60)).toString(QStringLiteral("HHmmss"));
    }
    void setClock(const QDate &d, const QTime &t) { Clock::set(QDateTime(d, upToNow(d, t))); }

    struct Address
    {
        qint64 key;
        QString kuerzel;
        QString name;
        QString ort;
        qint64 steuergruppe;
    };

    // The rows of the base that the scale's steps take by number or short name: a base of
    // another kind is refused with the first row it lacks, before anything is written.
    void checkBase()
    {
        struct Needed
        {
            const char *table, *column;
            QVariant value;
            bool active; // only an active row will do
        };
        QList<Needed> needed;
        const auto numbers = [&](const char *table, std::initializer_list<int> values) {
            for (int v : values)
                needed.append({table, "nummer", v, true});
        };
        // What makes the base one of the scale's kind first, so that a base of the other kind
        // is named by it.
        if (m_s.trade) {
            numbers("Artikelgruppen", {1, 2, 3, 4});
            numbers("Einheiten", {1, 2, 3, 5});
            numbers("Lagerstellen", {1});
        } else {
            for (const char *k : {"MS", "GS", "GPS", "ZR", "GSR", "RG", "SG", "RM", "HTK", "DIESEL", "STROM", "WAERME",
                                  "GR", "TRANSP"})
                needed.append({"Artikel", "kürzel", QString::fromUtf8(k), false});
            for (const char *g : {"Substrate", "Betriebsmittel"})
                needed.append({"Artikelgruppen", "Bezeichnung", QString::fromUtf8(g), false});
            numbers("Einheiten", {1, 2, 3, 4, 5, 6, 7});
            numbers("Lagerstellen", {1, 2, 3, 4, 5, 6, 7, 8});
        }
        numbers("Steuergruppen", {1});
        numbers("Preislisten", {1});
        numbers("Zahlungsziele", {1});
        for (const Needed &n : needed) {
            const QString table = QString::fromUtf8(n.table), column = QString::fromUtf8(n.column);
            QSqlQuery q(m_db);
            const DbError e = Db::query(q,
                                        QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?%3")
                                            .arg(Db::quotedName(table), Db::quotedName(column),
                                                 n.active ? QStringLiteral(" AND Aktiv = 1") : QString()),
                                        {n.value});
            if (e || !q.next())
                throw Failure(QStringLiteral("the base has no table %1 with a column %2").arg(table, column));
            if (q.value(0).toInt() == 0)
                throw Failure(QStringLiteral("the base has no %1row of %2 with %3 %4, which this scale needs")
                                  .arg(n.active ? QStringLiteral("active ") : QString(), table, column,
                                       n.value.toString()));
        }
        if (!m_s.trade)
            return;
        // Each group sold at home has its rate in the tax matrix.
        for (int gruppe : {1, 2, 3, 4})
            if (vatRate(numbered("Artikelgruppen", gruppe), numbered("Steuergruppen", 1)) == g().StdLNrSteuersaetze)
                throw Failure(QStringLiteral("the base's tax matrix has no rate for article group %1 and tax group 1, "
                                             "which this scale needs")
                                  .arg(gruppe));
    }

    void masterData()
    {
        insert(QStringLiteral("Einheiten"), {{"nummer", 8},
                                             {"bezeichnung", QStringLiteral("Prozent")},
                                             {"kurzbezeichnung", QStringLiteral("%")},
                                             {"faktor", cur(1)},
                                             {"aktiv", 1},
                                             {"status", 0}});
        insert(QStringLiteral("Einheiten"), {{"nummer", 9},
                                             {"bezeichnung", QStringLiteral("Grad Celsius")},
                                             {"kurzbezeichnung", QStringLiteral("°C")},
                                             {"faktor", cur(1)},
                                             {"aktiv", 1},
                                             {"status", 0}});
        ownAddress(QStringLiteral("Am Biogaspark 3"), QStringLiteral("29614 Soltau"), QStringLiteral("Heinrich Brandt"),
                   QStringLiteral("05191 98760"), QStringLiteral("info@demobetrieb.example"), QStringLiteral("34/215/07431"),
                   QStringLiteral("DE298765431"));
        addresses();
        articles();
        vehiclesAndFields();
        measuredValues();
        analysisDefinitions();
        workDefinitions();
    }

    void addresses()
    {
        // First names with the salutation that fits them.
        static const std::pair<const char *, bool> vornamen[] = {
            {"Anna", true},    {"Bernd", false},   {"Claudia", true}, {"Dieter", false},
            {"Eva", true},     {"Frank", false},   {"Gisela", true},  {"Hans", false},
            {"Ines", true},    {"Jürgen", false},  {"Karin", true},   {"Lukas", false},
            {"Monika", true},  {"Norbert", false}, {"Petra", true},   {"Rainer", false}};
        static const char *namen[] = {"Müller", "Schmidt",  "Schneider", "Fischer", "Weber",      "Meyer",   "Wagner",
                                      "Becker", "Schulz",   "Hoffmann",  "Koch",    "Bauer",      "Richter", "Klein",
                                      "Wolf",   "Schröder", "Neumann",   "Schwarz", "Zimmermann", "Braun"};
        static const char *orte[][2] = {{"29614", "Soltau"},    {"27356", "Rotenburg"},    {"21244", "Buchholz"},
                                        {"29525", "Uelzen"},    {"27374", "Visselhövede"}, {"29640", "Schneverdingen"},
                                        {"21266", "Jesteburg"}, {"27389", "Fintel"}};
        // Roles in turn: customer, supplier, employee and driver, prospect, field owner, haulier.
        const Values builtins{{"steuergruppe", numbered("Steuergruppen", 1)},
                              {"preisliste", numbered("Preislisten", 1)},
                              {"zahlungsziel", numbered("Zahlungsziele", 1)},
                              {"Gruppe1", builtin(QStringLiteral("Kundengruppen"))},
                              {"Gruppe2", builtin(QStringLiteral("Kundengruppen"))},
                              {"Gruppe3", builtin(QStringLiteral("Kundengruppen"))},
                              {"Bankverbindung", builtin(QStringLiteral("Bankverbindungen"))},
                              {"Mitarbeiter", builtin(QStringLiteral("Kunden"))},
                              {"Tour", builtin(QStringLiteral("Touren"))},
                              {"Standort", builtin(QStringLiteral("Standorte"))},
                              {"kostenstelle", builtin(QStringLiteral("Kostenstellen"))},
                              {"Anmerkung", QStringLiteral("")},
                              {"Schlüsselcode", QStringLiteral("")},
                              // No form of its own for any document kind: the choosers' blank entry.
                              {"Formularangebot", QStringLiteral(" ")},
                              {"Formularreservierung", QStringLiteral(" ")},
                              {"Formularbestellung", QStringLiteral(" ")},
                              {"Formularlieferschein", QStringLiteral(" ")},
                              {"FormularRechnung", QStringLiteral(" ")},
                              {"Formularebestellung", QStringLiteral(" ")},
                              {"Formularelieferschein", QStringLiteral(" ")},
                              {"FormularERechnung", QStringLiteral(" ")}};
        // The state the addresses lie in, as the German template brings it.
        const qint64 staat = key(QStringLiteral("SELECT Lnummer FROM Staaten WHERE Nummer = 1"));
        // A biogas plant's substrates are examined at a laboratory: its address comes last.
        for (int i = 0; i < m_s.addresses + (m_s.trade ? 0 : 1); ++i) {
            const bool labor = i == m_s.addresses;
            // A few dozen employees and drivers however large the plant; every 25th address is
            // no longer active.
            int rolle = labor ? -1 : i % 8;
            if (rolle == 2 && m_employees.size() >= m_s.employees)
                rolle = 0;
            if (rolle == 5 && m_drivers.size() >= m_s.employees)
                rolle = 6;
            const bool aktiv = labor || i % 25 != 24;
            const QString vorname = labor ? QString() : QString::fromUtf8(vornamen[i % 16].first);
            const bool frau = vornamen[i % 16].second;
            QString name = labor ? QStringLiteral("Agrarlabor Heide GmbH") : QString::fromUtf8(namen[(i / 16 + i) % 20]);
            if (rolle == 5)
                name = QStringLiteral("Transporte ") + name;
            else if (rolle == 1 || rolle == 4)
                name = QStringLiteral("Landwirtschaft ") + name;
            QString plz = QString::fromUtf8(orte[i % 8][0]);
            QString stadt = QString::fromUtf8(orte[i % 8][1]);
            QString strasse = QStringLiteral("Dorfstraße %1").arg(i % 90 + 1);
            if (m_s.spreadAddresses) {
                const SpreadAddress a = spreadAddress(i);
                plz = a.plz;
                stadt = a.ort;
                strasse = a.strasse;
            }
            const QString kuerzel = QStringLiteral("A%1").arg(i + 1, 5, 10, QChar(u'0'));
            // The address as the address window writes it: its row of `Adressen`, and the same
            // columns and the name line in `Kunden`, an empty text as "".
            Adresssatz satz;
            satz.Geschlecht = labor ? 3 : frau ? 2 : 1;
            const auto setzen = [&satz](QString Adresssatz::*m, const QString &t) {
                for (const AdressSpalte &sp : Adressspalten())
                    if (sp.text == m)
                        sp.lesen(satz, t);
            };
            setzen(&Adresssatz::Anrede, labor ? QStringLiteral("Firma") : frau ? QStringLiteral("Frau") : QStringLiteral("Herr"));
            setzen(&Adresssatz::Vorname, vorname);
            setzen(&Adresssatz::Name, name);
            setzen(&Adresssatz::Namezusatz, i % 5 == 4 ? (rolle == 1 || rolle == 4 ? QStringLiteral("GbR")
                                                                                 : QStringLiteral("Hofgemeinschaft"))
                                                     : QString());
            setzen(&Adresssatz::Strasse, strasse);
            setzen(&Adresssatz::Plz, plz);
            setzen(&Adresssatz::Ort, stadt);
            setzen(&Adresssatz::Telefon, QStringLiteral("05191 %1").arg(100000 + i * 7));
            satz.Staat = qint32(staat);
            satz.Land = qint32(builtin(QStringLiteral("Länder")));
            satz.Bezirk = qint32(builtin(QStringLiteral("Bezirke")));
            const QString zeile = Namenszeile(satz.Name, satz.Vorname, satz.Titel);
            Values v{{"aktiv", aktiv ? 1 : 0},
                     {"status", 0},
                     {"kürzel", kuerzel},
                     {"Namenszeile", zeile},
                     {"Zuordnungkunde", rolle == 0 || rolle == 7 ? 1 : 0},
                     {"ZuordnungLieferant", rolle == 1 || rolle == 4 || rolle == 7 ? 1 : 0},
                     {"ZuordnungMitarbeiter", rolle == 2 ? 1 : 0},
                     {"ZuordnungFahrer", rolle == 2 || rolle == 5 ? 1 : 0},
                     {"Zuordnunginteressent", rolle == 3 ? 1 : 0},
                     {"ZuordnungEigentuemer", rolle == 4 || rolle == 1 ? 1 : 0},
                     {"ZuordnungFirma", rolle == 5 || rolle == 6 || labor ? 1 : 0}};
            v += builtins;
            QList<std::pair<QString, QVariant>> spalten, zeilen{{QStringLiteral("Kunde"), QVariant()},
                                                                {QStringLiteral("status"), 0},
                                                                {QStringLiteral("Aktiv"), aktiv ? 1 : 0}};
            for (const auto &[n, w] : std::as_const(v))
                spalten.append({QString::fromUtf8(n), w});
            for (const AdressSpalte &sp : Adressspalten()) {
                spalten.append({sp.spalte, sp.wert(satz)});
                zeilen.append({sp.spalte, sp.wert(satz)});
            }
            const qint64 k = insertNamed(QStringLiteral("Kunden"), spalten);
            zeilen[0].second = k;
            insertNamed(QStringLiteral("Adressen"), zeilen);
            const Address a{k, kuerzel, zeile, stadt, numbered("Steuergruppen", 1)};
            if (labor)
                m_lab = a;
            if (!aktiv)
                continue;
            if (rolle == 0 || rolle == 7 || rolle == 6 || rolle == 3)
                m_customers << a;
            if (rolle == 1 || rolle == 4 || rolle == 7)
                m_suppliers << a;
            if (rolle == 2)
                m_employees << a;
            if (rolle == 2 || rolle == 5)
                m_drivers << a;
            if (rolle == 1 || rolle == 4)
                m_owners << a;
        }
        if (m_customers.isEmpty() || m_suppliers.isEmpty() || m_employees.isEmpty() || m_owners.isEmpty())
            throw Failure(QStringLiteral("too few addresses for every role"));
        // Weighings are booked to what they bring or take away.
        if (!m_s.trade) {
            int nummer = 0;
            for (const char *art : {"Substratanlieferung", "Gärrestabfuhr", "Schüttgut"})
                m_weighingKinds << insert(QStringLiteral("Zuordnungen"), {{"nummer", ++nummer},
                                                                          {"bezeichnung", QString::fromUtf8(art)},
                                                                          {"Anmerkung", QStringLiteral("")},
                                                                          {"Aktiv", 1},
                                                                          {"status", 0}});
        }
    }

    void articles()
    {
        // The plant's own: the silages are bought on contract and settled by their dry matter,
        // diesel is fuelled, oil is used up in maintenance.
        for (const char *k : {"MS", "GS", "GPS", "ZR"})
            exec(QStringLiteral("UPDATE Artikel SET ZuordnungVertrag = 1, BezeichnungVertrag = bezeichnung, "
                                "VerrechnungTM = ? WHERE \"kürzel\" = ?"),
                 {qstrcmp(k, "ZR") ? 1 : 0, QString::fromUtf8(k)});
        exec(QStringLiteral("UPDATE Artikel SET TankstellenArtikel = 1, VerbrauchsArtikel = 1 WHERE \"kürzel\" = "
                            "'DIESEL'"));
        // A curve colour for each component and product that a chart can show.
        const int farben[] = {Gruen, Orange, Braun, Violett, Blau, Rot};
        int n = 0;
        for (const char *k : {"MS", "GS", "GPS", "ZR", "RG", "STROM"})
            exec(QStringLiteral("UPDATE Artikel SET GrafikFarbe = ? WHERE \"kürzel\" = ?"),
                 {farben[n++], QString::fromUtf8(k)});
        for (const char *k : {"MS", "GS", "GPS", "ZR", "GSR", "RG", "SG", "RM", "HTK"})
            m_components << article(k);
        for (const char *k : {"MS", "GS", "GPS"})
            m_byDryMatter.insert(article(k));
        m_diesel = article("DIESEL");
        m_products = {article("STROM"), article("WAERME"), article("GR")};

        // Two groups of a farm trade: seed at the reduced rate, fertiliser at the standard rate,
        // each with the tax matrix of a group of the same rates.
        const qint64 saatgut = articleGroup(7, "Saatgut", "Substrate");
        const qint64 duenger = articleGroup(8, "Düngemittel", "Betriebsmittel");
        const qint64 betriebsmittel = key(QStringLiteral("SELECT Lnummer FROM Artikelgruppen WHERE Bezeichnung = "
                                                         "'Betriebsmittel'"));
        struct Ware
        {
            const char *name;
            int gruppe; // 0 supplies, 1 seed, 2 fertiliser
            int einheit; // number of the unit
            double preis, stufe; // price per unit; the first tier's quantity
            bool verbrauch;
        };
        static const Ware waren[] = {
            {"Motoröl 15W-40", 0, 5, 4.20, 100, true},  {"Hydrauliköl HLP 46", 0, 5, 3.10, 100, true},
            {"Schmierfett", 0, 2, 6.90, 100, true},     {"AdBlue", 0, 5, 0.65, 500, false},
            {"Siliermittel", 0, 2, 9.50, 100, false},   {"Silofolie", 0, 1, 180, 10, false},
            {"Netzfolie", 0, 1, 210, 10, false},        {"Kalkammonsalpeter", 2, 3, 450, 5, false},
            {"Saatgut Mais", 1, 2, 2.50, 500, false},   {"Saatgut Grünroggen", 1, 2, 1.20, 500, false},
            {"Keilriemen", 0, 1, 38, 10, true},         {"Ölfilter", 0, 1, 24, 10, true},
            {"Getriebeöl 80W-90", 0, 5, 5.40, 100, true}, {"Luftfilter", 0, 1, 48, 10, true},
            {"Kraftstofffilter", 0, 1, 19, 10, true},   {"Frostschutzmittel", 0, 5, 3.20, 100, false},
            {"Gasmotorenöl", 0, 5, 4.80, 200, false},   {"Kettenöl", 0, 5, 3.90, 100, false},
            {"Bindegarn", 0, 1, 28, 10, false},         {"Stretchfolie", 0, 1, 95, 10, false},
            {"Eisenhydroxid", 0, 2, 0.95, 500, false},  {"Spurenelemente Fermenter", 0, 2, 4.60, 100, false},
            {"Saatgut Gras", 1, 2, 4.80, 100, false},   {"Saatgut Sorghum", 1, 2, 3.20, 100, false},
            {"Saatgut Zuckerrüben", 1, 1, 210, 10, false}, {"Diammonphosphat", 2, 3, 620, 5, false},
            {"Kornkali", 2, 3, 390, 5, false},          {"Schwefelsaures Ammoniak", 2, 3, 310, 5, false},
            {"Harnstoff", 2, 3, 520, 5, false},         {"Zündkerze Gasmotor", 0, 1, 42, 10, false}};
        constexpr int sorten = int(std::size(waren));
        const qint64 lager = numbered("Lagerstellen", 8);
        const auto cent = [](double v) { return std::round(v * 100) / 100; };
        for (int i = 0; i < m_s.articles; ++i) {
            const Ware &w = waren[i % sorten];
            const QString name =
                QString::fromUtf8(w.name) + (i < sorten ? QString() : QStringLiteral(" %1").arg(i / sorten + 1));
            // Every 30th article is no longer sold.
            const bool aktiv = i % 30 != 29;
            const double preis = cent(w.preis * (1 + (i / sorten) % 7 * 0.04));
            const qint64 k = newArticle({{"kürzel", QStringLiteral("W%1").arg(i + 1, 4, 10, QChar(u'0'))},
                                         {"bezeichnung", name},
                                         {"kurzbezeichnung", name.left(10)},
                                         {"Aktiv", aktiv ? 1 : 0},
                                         {"Artikelgruppe", w.gruppe == 1 ? saatgut : w.gruppe == 2 ? duenger : betriebsmittel},
                                         {"Einheit", numbered("Einheiten", w.einheit)},
                                         {"lagerstelle", lager},
                                         {"Verkaufsartikel", 1},
                                         {"Komponente", 0},
                                         {"VerbrauchsArtikel", w.verbrauch ? 1 : 0},
                                         {"kommamenge", w.einheit == 1 ? 0 : 2},
                                         {"menge1", cur(w.stufe)},
                                         {"menge2", cur(w.stufe * 5)},
                                         {"Menge3", cur(w.stufe * 20)}},
                                        m_suppliers[i % m_suppliers.size()].key,
                                        {preis, cent(preis * 0.95), cent(preis * 0.9), cent(preis * 0.85)});
            if (!aktiv)
                continue;
            m_goods << Good{k, preis, w.einheit == 3 ? 24.0 : w.einheit == 1 ? 20.0 : w.stufe * 6};
            if (w.verbrauch)
                m_consumables << k;
        }
        // The plant's products are sold too (a service moves no stock, so it is not among them).
        for (const char *k : {"GR", "STROM", "WAERME"}) {
            const qint64 a = article(k);
            const double preis =
                Currency::fromSql(QVariant(key(QStringLiteral("SELECT preis FROM Preise WHERE artikel = ?"), {a})))
                    .toDouble();
            m_goods << Good{a, preis, qstrcmp(k, "GR") == 0 ? 40.0 : 5000.0};
        }
        // Every article sold takes the sum discounts of a document.
        exec(QStringLiteral("UPDATE Artikel SET \"SummenRabattfähig1\" = 1, \"SummenRabattfähig2\" = 1 WHERE Aktiv <> -1"));
        // Bulk goods weighed at the bridge, in tonnes.
        static const char *schuettgut[] = {"Getreide", "Körnermais", "Zuckerrüben", "Grassilage Zukauf",
                                           "Hühnertrockenkot", "Stroh", "Rindermist", "Getreideschrot"};
        const qint64 substrate = key(QStringLiteral("SELECT Lnummer FROM Artikelgruppen WHERE Bezeichnung = "
                                                    "'Substrate'"));
        for (int i = 0; i < m_s.weighedArticles; ++i) {
            const QString name = QString::fromUtf8(schuettgut[i % 8]) +
                                 (i < 8 ? QString() : QStringLiteral(" Partie %1").arg(i / 8 + 1));
            const qint64 k = newArticle({{"kürzel", QStringLiteral("S%1").arg(i + 1, 4, 10, QChar(u'0'))},
                                         {"bezeichnung", name},
                                         {"kurzbezeichnung", name.left(10)},
                                         {"Aktiv", 1},
                                         {"Artikelgruppe", substrate},
                                         {"Einheit", numbered("Einheiten", 3)},
                                         {"lagerstelle", numbered("Lagerstellen", 1 + i % 2)},
                                         {"Verkaufsartikel", 0},
                                         {"Komponente", 1},
                                         {"VerbrauchsArtikel", 0},
                                         {"kommamenge", 2}},
                                        m_suppliers[i % m_suppliers.size()].key, {30.0 + i % 20, 0, 0, 0});
            m_weighed << k;
        }
    }

    // The plant's own address and its owner's, as its plant window holds them: the letterhead
    // prints them.
    void ownAddress(const QString &strasse, const QString &ort, const QString &inhaber, const QString &telefon,
                    const QString &mail, const QString &steuernummer, const QString &uid)
    {
        exec(QStringLiteral("UPDATE Betrieb1 SET Betriebstrasse = ?, Betriebort = ?, Inhabername = ?, Inhaberstrasse = ?, "
                            "Inhaberort = ?, Telefon = ?, EMail = ?, Steuernummer = ?, UID = ?"),
             {strasse, ort, inhaber, strasse, ort, telefon, mail, steuernummer, uid});
    }

    // A small agricultural trade: its addresses, and goods of every group of the template with
    // tier prices, sold at the reduced rate (seed, feed) and the standard rate (fertiliser,
    // fuel, supplies), fuel from a tank store of its own.
    void tradeMasterData()
    {
        exec(QStringLiteral("UPDATE Betrieb1 SET Betriebname = 'Demobetrieb'"));
        ownAddress(QStringLiteral("Lagerhausstraße 5"), QStringLiteral("29640 Schneverdingen"),
                   QStringLiteral("Martina Köhler"), QStringLiteral("05193 44 10"),
                   QStringLiteral("info@demohandel.example"), QStringLiteral("34/216/11852"), QStringLiteral("DE314159262"));
        addresses();
        const qint64 tanklager = insert(QStringLiteral("Lagerstellen"), {{"nummer", 2},
                                                                         {"bezeichnung", QStringLiteral("Tanklager")},
                                                                         {"aktiv", 1},
                                                                         {"status", 0},
                                                                         {"Art", 0}});
        struct Ware
        {
            const char *name;
            int gruppe;  // 1 goods, 2 feed, 3 seed, 4 fertiliser
            int einheit; // number of the unit
            double preis, stufe; // price per unit; the first tier's quantity
        };
        static const Ware waren[] = {
            {"Silomais-Saatgut S 250, 50.000 Korn", 3, 1, 118, 10},
            {"Winterweizen Z-Saatgut", 3, 2, 0.68, 500},
            {"Wintergerste Z-Saatgut", 3, 2, 0.62, 500},
            {"Grasnachsaat Weide", 3, 2, 5.40, 50},
            {"Kalkammonsalpeter 27 % N", 4, 3, 410, 5},
            {"Harnstoff 46 % N", 4, 3, 520, 5},
            {"NPK-Dünger 15-15-15", 4, 3, 560, 5},
            {"Kohlensaurer Kalk", 4, 3, 48, 10},
            {"Kornkali 40 %", 4, 3, 395, 5},
            {"Milchleistungsfutter 18/4", 2, 3, 365, 5},
            {"Kälberaufzuchtfutter", 2, 2, 0.78, 500},
            {"Mineralfutter Rind", 2, 2, 1.35, 250},
            {"Legehennenfutter", 2, 2, 0.52, 500},
            {"Pferdemüsli", 2, 2, 0.95, 100},
            {"Sojaextraktionsschrot", 2, 3, 495, 5},
            {"Dieselkraftstoff", 1, 5, 1.52, 1000},
            {"Heizöl EL", 1, 5, 1.04, 1000},
            {"AdBlue", 1, 5, 0.62, 500},
            {"Motoröl 15W-40", 1, 5, 4.20, 100},
            {"Siliermittel", 1, 2, 9.50, 100},
            {"Silofolie 12 x 50 m", 1, 1, 189, 10},
            {"Netzwickel 1,23 m", 1, 1, 215, 10},
            {"Weidezaunlitze 400 m", 1, 1, 32.50, 10},
            {"Arbeitshandschuhe", 1, 1, 3.90, 50},
            {"Sommergerste Z-Saatgut", 3, 2, 0.64, 500},
            {"Schwefelsaures Ammoniak 21 % N", 4, 3, 300, 5},
            {"Schweinemastfutter", 2, 3, 340, 5},
            {"Putenmastfutter", 2, 2, 0.58, 500},
            {"Hydrauliköl HLP 46", 1, 5, 3.10, 100},
            {"Kettenöl", 1, 5, 3.90, 100}};
        constexpr int sorten = int(std::size(waren));
        const qint64 lager = numbered("Lagerstellen", 1);
        const auto cent = [](double v) { return std::round(v * 100) / 100; };
        for (int i = 0; i < m_s.articles; ++i) {
            const Ware &w = waren[i % sorten];
            const QString name =
                QString::fromUtf8(w.name) + (i < sorten ? QString() : QStringLiteral(", Partie %1").arg(i / sorten + 1));
            const bool aktiv = i % 30 != 29;
            const double preis = cent(w.preis * (1 + (i / sorten) % 7 * 0.04));
            const std::array<double, 3> stufen{w.stufe, w.stufe * 5, w.stufe * 20};
            const std::array<double, 4> preise{preis, cent(preis * 0.95), cent(preis * 0.9), cent(preis * 0.85)};
            const qint64 k = newArticle({{"kürzel", QStringLiteral("W%1").arg(i + 1, 4, 10, QChar(u'0'))},
                                         {"bezeichnung", name},
                                         {"kurzbezeichnung", name.left(10)},
                                         {"Aktiv", aktiv ? 1 : 0},
                                         {"Artikelgruppe", numbered("Artikelgruppen", w.gruppe)},
                                         {"Einheit", numbered("Einheiten", w.einheit)},
                                         {"lagerstelle", w.einheit == 5 ? tanklager : lager},
                                         {"Verkaufsartikel", 1},
                                         {"Komponente", 0},
                                         {"VerbrauchsArtikel", 0},
                                         {"kommamenge", w.einheit == 1 ? 0 : 2},
                                         {"menge1", cur(stufen[0])},
                                         {"menge2", cur(stufen[1])},
                                         {"Menge3", cur(stufen[2])}},
                                        m_suppliers[i % m_suppliers.size()].key, preise);
            if (!aktiv)
                continue;
            Good g{k, preis, w.einheit == 3 ? 24.0 : w.einheit == 1 ? 20.0 : w.stufe * 6};
            g.stufen = stufen;
            g.preise = preise;
            m_goods << g;
        }
        // Feed grain bought from the farms and sold again, with the dry matter of each lot.
        const std::array<double, 4> preise{195, 190, 185, 180};
        m_grain = Good{feedInTonnes(QStringLiteral("FG"), QStringLiteral("Futtergerste"),
                                    {{"TM", cur(86)}, {"menge1", cur(5)}, {"menge2", cur(25)}, {"Menge3", cur(100)}},
                                    preise),
                       preise[0], 25, {5, 25, 100}, preise};
        // What the trade's own mill grinds and mixes, counted by its meters.
        m_products << feedInTonnes(QStringLiteral("HM"), QStringLiteral("Hofmischung Rind"), {{"Erzeugnis", 1}},
                                   {310, 0, 0, 0})
                   << feedInTonnes(QStringLiteral("GS"), QStringLiteral("Gerstenschrot"), {{"Erzeugnis", 1}},
                                   {215, 0, 0, 0});
        exec(QStringLiteral("UPDATE Artikel SET \"SummenRabattfähig1\" = 1, \"SummenRabattfähig2\" = 1 WHERE Aktiv <> -1"));
    }

    // A feed of the trade in tonnes, in its main store, with the columns of `extra`.
    qint64 feedInTonnes(const QString &kuerzel, const QString &name, const Values &extra,
                        const std::array<double, 4> &preise)
    {
        const Values v{{"kürzel", kuerzel},
                       {"bezeichnung", name},
                       {"kurzbezeichnung", name.left(10)},
                       {"Aktiv", 1},
                       {"Artikelgruppe", numbered("Artikelgruppen", 2)},
                       {"Einheit", numbered("Einheiten", 3)},
                       {"lagerstelle", numbered("Lagerstellen", 1)},
                       {"Verkaufsartikel", 1},
                       {"Komponente", 0},
                       {"VerbrauchsArtikel", 0},
                       {"kommamenge", 2}};
        return newArticle(v + extra, m_suppliers[0].key, preise);
    }

    // The months of the mill through the production window's store: each evening's meter
    // readings of both products, the day's quantities and rates as the window reckons them
    // from the reading before; whole months after the first day, the last up to the last day.
    void millProduction()
    {
        productionMonths(m_products[0], m_products[1], {12000, 8000}, 18, [this](const QDate &d, int n) {
            // The mill stands still at the weekend; its meters read the same.
            return d.dayOfWeek() < 6 ? (n ? 1 : 3) + below(40) / 10.0 : 0.0;
        });
    }

    // The plant's production, through the production window's store: electricity and heat on
    // one month's document, as many kWh a day as the hours' readings give, and the digestate on
    // a document of its own, about four fifths of the day's feeding, booked into the digestate's
    // own storage place, which its sales and removals leave.
    void plantProduction()
    {
        productionMonths(m_products[0], m_products[1], {2500000, 1800000}, 23,
                         [this](const QDate &d, int n) { return std::round(m_hourly[n].value(d)); });
        productionMonths(
            m_products[2], g().StdLNrArtikel, {40000, 0}, 23,
            [this](const QDate &d, int n) { return n ? 0.0 : std::round(m_fed.value(d) * 0.8 * 10) / 10; },
            digestatePlace());
    }

    qint64 digestatePlace()
    {
        return key(QStringLiteral("SELECT lagerstelle FROM Artikel WHERE Lnummer = ?"), {m_products[2]});
    }

    // One production document a month for two products (the second may be the built-in row),
    // read each day at `stunde` o'clock, `menge` giving each product's quantity of a day.
    void productionMonths(qint64 artikel1, qint64 artikel2, std::array<double, 2> start, int stunde,
                          const std::function<double(const QDate &, int)> &menge, qint64 lagerstelle = 0)
    {
        std::array<Currency, 2> stand{Currency::fromDouble(start[0]), Currency::fromDouble(start[1])};
        QString vorher = hhmmss(stunde, stunde == 23 ? 59 : 0);
        const std::optional<ProductionStore::Last> letzter = ProductionStore::letzterBeleg(m_db);
        double nummer = letzter ? letzter->nummer : 0;
        // From the month of the first day on, as the hours are: its days before the first one
        // produce nothing, as they have no hours.
        for (QDate m = QDate(first().year(), first().month(), 1); m <= m_last; m = m.addMonths(1)) {
            const int tage = m.year() == m_last.year() && m.month() == m_last.month() ? m_last.day() : m.daysInMonth();
            PositionArray t;
            t.neu(g().StdLNrEinheiten);
            t.setCount(tage);
            QString zeit;
            for (int i = 1; i <= tage; ++i) {
                Belegposition &p = t[i];
                p.position = i;
                const QDate d = m.addDays(i - 1);
                zeit = timeOf(d, stunde, stunde == 23 ? 59 : 0);
                std::array<ProductionStore::Tageswerte, 2> w;
                for (int n = 0; n < 2; ++n) {
                    const Currency neu = stand[n] + Currency::fromDouble(menge(d, n));
                    w[n] = ProductionStore::ablesen(neu, stand[n], vorher, zeit);
                    stand[n] = neu;
                }
                vorher = zeit;
                p.zeit1 = p.zeit2 = zeit;
                p.zaehlerstand1 = stand[0];
                p.mengeist1 = w[0].menge;
                p.mengesoll = w[0].proStunde;
                p.zaehlerstand2 = stand[1];
                p.mengeist2 = w[1].menge;
                p.mengeist = w[1].proStunde;
            }
            ProductionStore::Kopf k;
            k.nummer = ++nummer;
            k.jahr = m.year();
            k.monat = m.month();
            k.kommastellen = 2;
            k.artikel1 = artikel1;
            k.artikel2 = artikel2;
            k.lagerstelle = lagerstelle;
            std::tie(k.summe1, k.summe2) = ProductionStore::summen(t);
            const QDate tag = m.addDays(tage - 1);
            Clock::set(QDateTime(tag, std::max(QTime::fromString(zeit, QStringLiteral("HHmmss")),
                                               upToNow(tag, QTime(stunde, 30)))));
            const ProductionStore::SaveResult r = ProductionStore::save(m_db, {4, 0, k, 0}, t);
            if (r.outcome != ProductionStore::SaveResult::Outcome::Saved)
                throw Failure(QStringLiteral("production %1: %2").arg(k.nummer).arg(r.fehler.text));
        }
    }

    // An article with the columns every article of the trade has, and its row of the first
    // price list: the base price and the three tier prices (0 for a tier not used).
    qint64 newArticle(Values v, qint64 lieferant, const std::array<double, 4> &preise)
    {
        v += Values{{"status", 0},
                    {"Erzeugnis", 0},
                    {"kommapreis", 2},
                    {"gebinde1", builtin(QStringLiteral("Gebinde"))},
                    {"gebinde2", builtin(QStringLiteral("Gebinde"))},
                    {"gebinde3", builtin(QStringLiteral("Gebinde"))},
                    {"Standort", builtin(QStringLiteral("Standorte"))},
                    {"Lieferant", lieferant},
                    {"Verrechnungeinheit", 1}};
        const qint64 k = insert(QStringLiteral("Artikel"), v);
        insert(QStringLiteral("Preise"), {{"status", 0},
                                          {"artikel", k},
                                          {"preisliste", numbered("Preislisten", 1)},
                                          {"preis", cur(preise[0])},
                                          {"preis1", cur(preise[1])},
                                          {"preis2", cur(preise[2])},
                                          {"preis3", cur(preise[3])}});
        return k;
    }

    // A new article group with the tax matrix rows of a group of the same rates.
    qint64 articleGroup(int nummer, const char *name, const char *wieGruppe)
    {
        const qint64 k = insert(QStringLiteral("Artikelgruppen"), {{"Nummer", nummer},
                                                                   {"Bezeichnung", QString::fromUtf8(name)},
                                                                   {"Aktiv", 1},
                                                                   {"Status", 0}});
        exec(QStringLiteral("INSERT INTO Steuertabellen (status, Artikelgruppe, steuergruppe, verkaufustsatz, "
                            "verkaufverrechnen, verkaufkst, verkaufkonto, verkaufkontoanz, zukaufustsatz, "
                            "zukaufverrechnen, zukaufkst, zukaufkonto, zukaufkontoanz) SELECT t.status, ?, "
                            "t.steuergruppe, t.verkaufustsatz, t.verkaufverrechnen, t.verkaufkst, t.verkaufkonto, "
                            "t.verkaufkontoanz, t.zukaufustsatz, t.zukaufverrechnen, t.zukaufkst, t.zukaufkonto, "
                            "t.zukaufkontoanz FROM Steuertabellen t JOIN Artikelgruppen g ON g.Lnummer = "
                            "t.Artikelgruppe WHERE g.Bezeichnung = ?"),
             {k, QString::fromUtf8(wieGruppe)});
        return k;
    }

    void vehiclesAndFields()
    {
        static const char *fahrzeuge[] = {"Traktor",   "Häcksler",     "Radlader",      "Abschiebewagen",
                                          "Güllefass", "Muldenkipper", "Teleskoplader", "Lkw"};
        for (int i = 0; i < m_s.vehicles; ++i) {
            const int art = i % 8;
            const bool zug = art == 0 || art == 1 || art == 2 || art == 6 || art == 7;
            const qint64 k =
                insert(QStringLiteral("Fahrzeuge"),
                       {{"Nummer", i + 1},
                        {"Bezeichnung", QString::fromUtf8(fahrzeuge[art]) + QStringLiteral(" %1").arg(i / 8 + 1)},
                        {"Aktiv", 1},
                        {"Status", 0},
                        {"Eigentümer", m_owners[i % m_owners.size()].key},
                        {"Eigengewicht", cur(zug ? 7000 + 500 * art : 4500 + 300 * art)},
                        {"Kennzeichen", QStringLiteral("SFA-%1 %2").arg(QChar(u'A' + art)).arg(100 + i)},
                        {"wiegen", 1},
                        {"verrechnen", 1},
                        {"warten", zug ? 1 : 0},
                        {"Tanken", zug ? 1 : 0},
                        {"Zugmaschine", zug ? 1 : 0},
                        {"Messwert", builtin(QStringLiteral("Messwerte"))},
                        {"Mitarbeiter", m_employees[i % m_employees.size()].key},
                        {"Anhänger1", builtin(QStringLiteral("Fahrzeuge"))},
                        {"Anhänger2", builtin(QStringLiteral("Fahrzeuge"))}});
            (zug ? m_tractors : m_trailers) << k;
            m_tare[k] = zug ? 7000 + 500 * art : 4500 + 300 * art;
        }
        if (m_tractors.isEmpty() || m_trailers.isEmpty())
            throw Failure(QStringLiteral("too few vehicles"));
        static const char *lagen[] = {"Am Bach", "Hinterm Hof", "Große Breite", "Kirchweg", "Heidkamp", "Moorwiese"};
        for (int i = 0; i < m_s.fields; ++i) {
            const Address &owner = m_owners[i % m_owners.size()];
            m_fields << Field{
                insert(QStringLiteral("Schläge"),
                       {{"nummer", i + 1},
                        {"bezeichnung", QString::fromUtf8(lagen[i % 6]) + QStringLiteral(" %1").arg(i / 6 + 1)},
                        {"aktiv", 1},
                        {"status", 0},
                        {"Eigentümer", owner.key},
                        {"EigentuemerBez", owner.name},
                        {"Fläche", cur(2 + i % 9)},
                        {"Entfernung", cur(1 + i % 12)},
                        {"Fahrzeit", 5 + i % 30}}),
                i + 1, 2.0 + i % 9, int(i % m_owners.size())};
        }
    }

    // Six readings of the plant, each with a unit of its own magnitude, and two charts of them.
    void measuredValues()
    {
        struct Definition
        {
            const char *name, *kurz;
            int einheit, farbe;
            double soll, von, bis;
            int stellen;
        };
        static const Definition d[] = {
            {"Gasmenge", "Gas", 4, Blau, 450, 420, 480, 0},
            {"Methangehalt", "CH4", 8, Gruen, 53, 50, 56, 1},
            {"Fermentertemperatur", "T Ferm.", 9, Rot, 42, 40.5, 43.5, 1},
            {"Nachgärertemperatur", "T Nachg.", 9, Orange, 39, 37.5, 40.5, 1},
            {"Stromerzeugung", "Strom", 6, Violett, 500, 470, 525, 0},
            {"Wärmeerzeugung", "Wärme", 6, Braun, 430, 390, 470, 0},
        };
        for (int i = 0; i < 6; ++i) {
            const Definition &m = d[i];
            m_measured << Reading{insert(QStringLiteral("Messwerte"), {{"Status", 0},
                                                                       {"Aktiv", 1},
                                                                       {"Nummer", i + 1},
                                                                       {"Bezeichnung", QString::fromUtf8(m.name)},
                                                                       {"Kurzbezeichnung", QString::fromUtf8(m.kurz)},
                                                                       {"Farbe", m.farbe},
                                                                       {"Einheit", numbered("Einheiten", m.einheit)},
                                                                       {"Summierung", 0},
                                                                       {"Sollwert", cur(m.soll)},
                                                                       {"Dezimalstellen", m.stellen},
                                                                       {"Nullwerteanzeigen", 0},
                                                                       {"Punktgröße", 1},
                                                                       {"Strichstärke", 2},
                                                                       {"Punktgrößesoll", 1},
                                                                       {"Strichstärkesoll", 1}}),
                                  m.von, m.bis, m.stellen};
        }
        const qint64 keiner = builtin(QStringLiteral("Messwerte"));
        const qint64 keinArtikel = builtin(QStringLiteral("Artikel"));
        const auto chart = [&](int nummer, const char *name, QList<int> werte, QList<qint64> artikel) {
            Values v{{"Status", 0},   {"Aktiv", 1},     {"Nummer", nummer}, {"Bezeichnung", QString::fromUtf8(name)},
                     {"Perioden", 1}, {"Periodenr", 2}, {"SummeTM", 0},     {"SummeFM", 0}};
            static const char *wert[] = {"Wert1", "Wert2", "Wert3", "Wert4", "Wert5",
                                         "Wert6", "Wert7", "Wert8", "Wert9", "Wert10"};
            static const char *farbe[] = {"FarbeMesswert1", "FarbeMesswert2", "FarbeMesswert3", "FarbeMesswert4",
                                          "FarbeMesswert5", "FarbeMesswert6", "FarbeMesswert7", "FarbeMesswert8",
                                          "FarbeMesswert9", "FarbeMesswert10"};
            static const char *art[] = {"Artikel1", "Artikel2", "Artikel3", "Artikel4",  "Artikel5",  "Artikel6",
                                        "Artikel7", "Artikel8", "Artikel9", "Artikel10", "Artikel11", "Artikel12"};
            static const char *artFarbe[] = {"FarbeArtikel1", "FarbeArtikel2",  "FarbeArtikel3",  "FarbeArtikel4",
                                             "FarbeArtikel5", "FarbeArtikel6",  "FarbeArtikel7",  "FarbeArtikel8",
                                             "FarbeArtikel9", "FarbeArtikel10", "FarbeArtikel11", "FarbeArtikel12"};
            for (int n = 0; n < 10; ++n) {
                const bool da = n < werte.size();
                v.append({wert[n], da ? m_measured[werte[n]].key : keiner});
                v.append({farbe[n], da ? d[werte[n]].farbe : 0});
            }
            for (int n = 0; n < 12; ++n) {
                const bool da = n < artikel.size();
                v.append({art[n], da ? artikel[n] : keinArtikel});
                v.append({artFarbe[n], da ? (n ? Orange : Gruen) : 0});
            }
            insert(QStringLiteral("Grafiken"), v);
        };
        chart(1, "Gas und Strom", {0, 4, 5}, {});
        chart(2, "Temperaturen und Methan", {2, 3, 1}, {});
    }

    void analysisDefinitions()
    {
        struct Parameter
        {
            const char *name;
            int einheit;
            double von, bis;
        };
        static const Parameter p[] = {{"Trockensubstanz", 8, 28, 38}, {"Organische TS", 8, 85, 96},
                                      {"pH-Wert", 1, 7.2, 8.0},       {"FOS/TAC", 1, 0.2, 0.4},
                                      {"Ammonium-N", 2, 1.5, 3.5},    {"Essigsäure", 2, 0.3, 1.5}};
        const int farben[] = {Blau, Gruen, Rot, Orange, Violett, Braun};
        for (int i = 0; i < 6; ++i)
            m_parameters << Reading{
                insert(QStringLiteral("Analyseparameter"), {{"Status", 0},
                                                            {"Aktiv", 1},
                                                            {"Nummer", i + 1},
                                                            {"Bezeichnung", QString::fromUtf8(p[i].name)},
                                                            {"Einheit", numbered("Einheiten", p[i].einheit)},
                                                            {"Farbe", farben[i]},
                                                            {"SollWert", cur((p[i].von + p[i].bis) / 2)},
                                                            {"Von", cur(p[i].von)},
                                                            {"Bis", cur(p[i].bis)}}),
                p[i].von, p[i].bis, 2};
        const qint64 kein = builtin(QStringLiteral("Analyseparameter"));
        static const char *ap[] = {"AParameter1", "AParameter2", "AParameter3", "AParameter4", "AParameter5",
                                   "AParameter6", "AParameter7", "AParameter8", "AParameter9", "AParameter10"};
        static const char *af[] = {"Farbe1", "Farbe2", "Farbe3", "Farbe4", "Farbe5",
                                   "Farbe6", "Farbe7", "Farbe8", "Farbe9", "Farbe10"};
        const auto kind = [&](int nummer, const char *name, QList<int> parameter) {
            Values v{{"Status", 0}, {"Aktiv", 1}, {"Nummer", nummer}, {"Bezeichnung", QString::fromUtf8(name)}};
            for (int n = 0; n < 10; ++n) {
                v.append({ap[n], n < parameter.size() ? m_parameters[parameter[n]].key : kein});
                v.append({af[n], n < parameter.size() ? farben[parameter[n]] : 0});
            }
            m_analysisKinds << Kind{insert(QStringLiteral("Analyse"), v), nummer, QString::fromUtf8(name), parameter};
        };
        kind(1, "Substratanalyse", {0, 1});
        kind(2, "Fermenterbiologie", {2, 3, 4, 5});
    }

    void workDefinitions()
    {
        static const char *bereiche[] = {"Fütterung", "Wartung", "Büro", "Ernte"};
        for (int i = 0; i < 4; ++i)
            m_workAreas << std::pair{
                insert(QStringLiteral("Arbeitsbereiche"), {{"Status", 0},
                                                           {"Aktiv", 1},
                                                           {"Nummer", i + 1},
                                                           {"Bezeichnung", QString::fromUtf8(bereiche[i])},
                                                           {"Anmerkung", QStringLiteral("-")}}),
                QString::fromUtf8(bereiche[i])};
        m_pump = insert(QStringLiteral("Zapfsäulen"), {{"Status", 0},
                                                       {"Aktiv", 1},
                                                       {"Kürzel", QStringLiteral("D1")},
                                                       {"Bezeichnung", QStringLiteral("Dieseltank Hof")},
                                                       {"Artikel", m_diesel}});
        // The jobs of the vehicles' maintenance.
        static const char *arbeiten[] = {"Ölwechsel Motor", "Abschmieren", "Hydrauliköl wechseln", "Filterwechsel"};
        for (int i = 0; i < 4; ++i)
            m_maintenanceKinds << insert(QStringLiteral("Wartungsarbeit"),
                                         {{"Status", 0},
                                          {"Aktiv", 1},
                                          {"Nummer", i + 1},
                                          {"Bezeichnung", QString::fromUtf8(arbeiten[i])},
                                          {"Arbeitsbereich", m_workAreas[1].first},
                                          {"Mitarbeiter", m_employees[0].key},
                                          {"Fahrzeug", builtin(QStringLiteral("Fahrzeuge"))},
                                          {"Analyse", builtin(QStringLiteral("Analyse"))},
                                          {"Intervall", 500 * (i + 1)}});
    }

    // Smooth daily and seasonal swings with a little noise, inside each reading's range.
    void hourlyValues()
    {
        static const char *spalten[] = {"Messwert1", "Messwert2", "Messwert3", "Messwert4", "Messwert5", "Messwert6"};
        for (int h = 0; h < m_s.hours; ++h) {
            const QDate d = first().addDays(h / 24);
            // An hour is stored once it has passed; only those of the last two days can be later
            // than now (the local time of every other is not reckoned for each hour).
            if (d >= m_last.addDays(-1) && QDateTime(d, QTime(h % 24, 0)).addSecs(3600) > m_now)
                break;
            const double jahr = std::sin(2 * M_PI * d.dayOfYear() / 365.0);
            const double tag = std::sin(2 * M_PI * (h % 24) / 24.0);
            Values v{{"Datum", day(d)}, {"Stunde", h % 24}};
            for (int n = 0; n < m_measured.size(); ++n) {
                const Reading &r = m_measured[n];
                const double mitte = (r.von + r.bis) / 2, halb = (r.bis - r.von) / 2;
                const double x = std::round((mitte + halb * (0.45 * jahr + 0.35 * tag +
                                                              0.2 * (2 * m_rng.generateDouble() - 1))) * 10) / 10;
                v.append({spalten[n], cur(x)});
                // The hour's electricity and heat in kW are the kWh the day's production adds.
                if (n == 4 || n == 5)
                    m_hourly[n - 4][d] += x;
            }
            insert(QStringLiteral("MesswerteStunde"), v);
        }
    }

    // A row of a catalogue by key, as the windows copy its number and name into a record.
    struct Named
    {
        QVariant lnummer, nummer, bezeichnung;
    };
    Named named(const QString &table, const char *nummer, qint64 lnummer)
    {
        const QString name = table + u'|' + QString::number(lnummer);
        if (const auto it = m_named.constFind(name); it != m_named.cend())
            return *it;
        QSqlQuery q(m_db);
        if (DbError e = Db::query(q,
                                  QStringLiteral("SELECT Lnummer, %1, bezeichnung FROM %2 WHERE Lnummer = ?")
                                      .arg(Db::quotedName(QString::fromUtf8(nummer)), Db::quotedName(table)),
                                  {lnummer}))
            throw Failure(e.text);
        if (!q.next())
            throw Failure(table + QStringLiteral(": no row %1").arg(lnummer));
        return m_named[name] = Named{q.value(0), q.value(1), q.value(2)};
    }

    // Through the weighing window's own save: its figures (tare, net, dry-matter net, price and
    // amount from the address's price list, costs) come from the store. Most loads are weighed
    // against the vehicles' tares, some against an empty weighing of their own, a few without a
    // tare; the silages are settled by their dry matter.
    void weighings()
    {
        const Named keinFahrzeug = named(QStringLiteral("Fahrzeuge"), "Nummer", builtin(QStringLiteral("Fahrzeuge")));
        QList<qint64> artikel = m_components.mid(0, 4) + m_weighed;
        const qint64 gaerrest = m_products[2];
        int nummer = 0;
        for (int i = 0; i < m_s.weighings; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.weighings));
            const Field &f = m_fields[below(m_fields.size())];
            const bool aus = i % 10 == 9; // digestate out to the fields
            const qint64 art = aus ? gaerrest : artikel[below(artikel.size())];
            const Address &a = aus ? m_customers[below(m_customers.size())] : m_owners[f.owner];
            const Address &fahrer = m_drivers[below(m_drivers.size())];
            const Named zuordnung = named(QStringLiteral("Zuordnungen"), "nummer",
                                          m_weighingKinds[aus ? 1 : m_weighed.contains(art) ? 2 : 0]);
            const qint64 zug = m_tractors[below(m_tractors.size())], haenger = m_trailers[below(m_trailers.size())];
            const double tara = m_tare.value(zug) + m_tare.value(haenger);
            // A load of 10 to 18 t: in a year about what the plant feeds.
            const double netto = 10000 + below(80) * 100;
            // Counted from the last, so that the last day's weighings begin with one against the
            // vehicles' tares.
            const int rest = (m_s.weighings - 1 - i) % 20;
            int modus = rest < 15 ? 1 : rest < 18 ? 2 : 0;
            QString zeit = timeOf(d, 7 + i % 11, i * 7 % 60);
            qint64 leer = 0;
            if (modus == 2) {
                // The empty vehicles weighed first, a few minutes before the load.
                leer = ++nummer;
                weighing(leer, d, timeOf(d, 6 + i % 11, i * 7 % 60), Wiegungsrechnung::IsTareWeighing, tara, 0, 0, f,
                         a, fahrer, art, zug, haenger, keinFahrzeug, zuordnung, aus);
            }
            const double tm = m_byDryMatter.contains(art) ? 28 + below(100) / 10.0 : 0;
            weighing(++nummer, d, zeit, modus, tara + netto, modus == 2 ? tara : 0, tm, f, a, fahrer, art, zug, haenger,
                     keinFahrzeug, zuordnung, aus, leer);
        }
    }

    void weighing(qint64 nummer, const QDate &d, const QString &zeit, int modus, double gewicht, double leergewicht,
                  double tm, const Field &f, const Address &a, const Address &fahrer, qint64 artikel, qint64 zug,
                  qint64 haenger, const Named &keinFahrzeug, const Named &zuordnung, bool aus, qint64 leer = 0)
    {
        const Named schlag = named(QStringLiteral("Schläge"), "nummer", f.key);
        const Named art = named(QStringLiteral("Artikel"), "kürzel", artikel);
        const qint64 platz = aus ? numbered("Lagerstellen", 7) : numbered("Lagerstellen", 1 + nummer % 2);
        const Named lager = named(QStringLiteral("Lagerstellen"), "nummer", platz);
        const QString gewichtText = [](double v) { return Currency::fromDouble(v).toString(0, true); }(
            modus == 2 ? leergewicht : m_tare.value(zug) + m_tare.value(haenger));
        WeighingStore::SaveRequest r;
        r.aktion = 4;
        r.nummer = nummer;
        const Currency tmWert = Currency::fromDouble(tm);
        r.felder = {{QStringLiteral("status"), 0},
                    {QStringLiteral("Aktiv"), 1},
                    {QStringLiteral("nummer"), nummer},
                    {QStringLiteral("Datum"), day(d)},
                    {QStringLiteral("Zeit"), zeit},
                    {QStringLiteral("Gesamtgewicht"), QVariant::fromValue(Currency::fromDouble(gewicht))},
                    {QStringLiteral("Richtung"), aus ? 0 : 1},
                    {QStringLiteral("Ladung"), 0},
                    {QStringLiteral("Leerverwiegung"), leer},
                    {QStringLiteral("Schlag"), schlag.lnummer},
                    {QStringLiteral("Schlagnummer"), schlag.nummer},
                    {QStringLiteral("SchlagBezeichnung"), schlag.bezeichnung},
                    {QStringLiteral("Adresse"), a.key},
                    {QStringLiteral("Adressenummer"), a.kuerzel},
                    {QStringLiteral("Adressebezeichnung"), a.name.left(30).trimmed()},
                    {QStringLiteral("artikel"), artikel},
                    {QStringLiteral("artikelnummer"), art.nummer},
                    {QStringLiteral("artikelbezeichnung"), art.bezeichnung}};
        int n = 0;
        for (qint64 fz : {zug, haenger, keinFahrzeug.lnummer.toLongLong()}) {
            const Named v = fz == keinFahrzeug.lnummer.toLongLong() ? keinFahrzeug : named(QStringLiteral("Fahrzeuge"), "Nummer", fz);
            const QString p = QStringLiteral("Fahrzeug%1").arg(++n);
            r.felder.append({p, v.lnummer});
            r.felder.append({p + QStringLiteral("nummer"), v.nummer});
            r.felder.append({p + QStringLiteral("bezeichnung"), v.bezeichnung});
            r.felder.append({p + QStringLiteral("leergewicht"),
                             QVariant::fromValue(Currency::fromDouble(n < 3 ? m_tare.value(fz) : 0))});
            r.fahrzeug[n - 1] = fz;
        }
        r.felder += QList<std::pair<QString, QVariant>>{
            {QStringLiteral("zuordnung"), zuordnung.lnummer},
            {QStringLiteral("Zuordnungnummer"), zuordnung.nummer},
            {QStringLiteral("Zuordnungbezeichnung"), zuordnung.bezeichnung},
            {QStringLiteral("Leergewichtverwenden"), modus},
            {QStringLiteral("Anmerkung"), QStringLiteral("")},
            {QStringLiteral("Ok"), 1},
            {QStringLiteral("TM"), QVariant::fromValue(tmWert)},
            {QStringLiteral("fahrer"), fahrer.key},
            {QStringLiteral("km"), QVariant::fromValue(Currency::fromInt(f.nummer % 12 + 1))},
            {QStringLiteral("h"), QVariant::fromValue(Currency())},
            {QStringLiteral("lagerstelle"), lager.lnummer},
            {QStringLiteral("lagerstelleNummer"), lager.nummer},
            {QStringLiteral("lagerstelleBezeichnung"), lager.bezeichnung.toString().left(30).trimmed()},
            {QStringLiteral("IDWaage"), qint64(0)},
            {QStringLiteral("FMesswert"), QVariant::fromValue(Currency())},
            {QStringLiteral("FTemperatur"), QVariant::fromValue(Currency())},
            {QStringLiteral("Vertragslieferung"),
             (modus == 1 || modus == 2) && m_contracted.contains({a.key, artikel}) ? 1 : 0}};
        r.rechnung.modus = modus;
        r.rechnung.gewicht = Currency::fromDouble(gewicht);
        r.rechnung.tareText = gewichtText;
        r.rechnung.leergewicht = Wiegungsrechnung::twoDecimals(gewichtText);
        r.rechnung.tm = tmWert;
        r.rechnung.tmText = tm ? tmWert.toString(2, false) : QString();
        r.adresse = a.key;
        r.artikel = artikel;
        r.fahrer = fahrer.key;
        Clock::set(QDateTime(d, QTime::fromString(zeit, QStringLiteral("HHmmss"))));
        if (!m_s.bulk) {
            const WeighingStore::SaveResult s = WeighingStore::save(m_db, r);
            if (s.outcome != WeighingStore::SaveResult::Outcome::Saved)
                throw Failure(QStringLiteral("weighing %1: %2").arg(nummer).arg(s.fehler.text));
            return;
        }
        // The figures the store adds, by the same reckoning, written with one kept statement.
        Wiegungsrechnung::Eingabe e = r.rechnung;
        e.verrechnungTM = m_byDryMatter.contains(artikel);
        const Wiegungsrechnung::WeighingFigures erg = Wiegungsrechnung::compute(e);
        const Currency preis = priceOf(artikel);
        QList<std::pair<QString, QVariant>> v;
        for (const auto &f : r.felder)
            if (!f.second.isNull())
                v.append(f);
        v += QList<std::pair<QString, QVariant>>{
            {QStringLiteral("Leergewicht"), erg.leergewicht.toSql()},
            {QStringLiteral("Nettogewicht"), erg.nettogewicht.toSql()},
            {QStringLiteral("FahrerKürzel"), fahrer.kuerzel},
            {QStringLiteral("FahrerBezeichnung"), fahrer.name},
            {QStringLiteral("Preis"), preis.toSql()},
            {QStringLiteral("Betrag"), Wiegungsrechnung::betrag(erg.menge, preis, Currency::fromInt(1000)).toSql()},
            {QStringLiteral("FTM"), erg.ftm.toSql()},
            {QStringLiteral("NettoTM"), erg.nettoTM.toSql()}};
        insertNamed(QStringLiteral("Wiegungen"), v);
    }

    // One line of a document as a user types it: the article, its quantity and price.
    struct Line
    {
        qint64 artikel;
        double menge, preis;
        double tm = 0; // dry matter in percent, where the article is sold by it
        qint64 lagerstelle = 0; // the storage place, where not the article's
    };

    // What the editor reads of an article for a new position.
    struct ArticleRow
    {
        qint64 gruppe = 0, einheit = 0, lagerstelle = 0;
        QString bezeichnung;
        QString text; // the position's text the editor takes over
        int rabattfaehig1 = 0, rabattfaehig2 = 0;
        int verrechnungTm = 0; // charged on its dry matter
    };
    const ArticleRow &articleRow(qint64 artikel)
    {
        if (const auto it = m_articleRows.constFind(artikel); it != m_articleRows.cend())
            return *it;
        QSqlQuery q(m_db);
        if (DbError e = Db::query(
                q, QStringLiteral("SELECT Artikelgruppe, Einheit, lagerstelle, bezeichnung, Text, \"SummenRabattfähig1\", "
                                  "\"SummenRabattfähig2\", VerrechnungTM FROM Artikel WHERE Lnummer = ?"),
                {artikel}))
            throw Failure(e.text);
        if (!q.next())
            throw Failure(QStringLiteral("no article %1").arg(artikel));
        return *m_articleRows.insert(artikel, ArticleRow{q.value(0).toLongLong(), q.value(1).toLongLong(),
                                                         q.value(2).toLongLong(), q.value(3).toString(),
                                                         q.value(4).toString().trimmed(), q.value(5).toInt(),
                                                         q.value(6).toInt(), q.value(7).toInt()});
    }

    // The VAT rate of the tax matrix for an article group and the address's tax group, as the
    // editor takes it for a new position (the sales rate, for purchases too).
    qint64 vatRate(qint64 gruppe, qint64 steuergruppe)
    {
        const QString name = QString::number(gruppe) + u'|' + QString::number(steuergruppe);
        if (const auto it = m_vat.constFind(name); it != m_vat.cend())
            return *it;
        QSqlQuery q(m_db);
        if (DbError e = Db::query(q,
                                  QStringLiteral("SELECT verkaufustsatz FROM Steuertabellen WHERE Artikelgruppe = ? "
                                                 "AND steuergruppe = ?"),
                                  {gruppe, steuergruppe}))
            throw Failure(e.text);
        return m_vat[name] = q.next() ? q.value(0).toLongLong() : g().StdLNrSteuersaetze;
    }

    // The address block as the editor fills it from the address.
    std::array<QString, 6> addressLines(qint64 kunde)
    {
        if (const auto it = m_addressLines.constFind(kunde); it != m_addressLines.cend())
            return *it;
        std::optional<DocumentStore::AddressLines> a;
        if (DbError e = DocumentStore::addressLines(m_db, kunde, &a))
            throw Failure(e.text);
        if (!a)
            throw Failure(QStringLiteral("no address %1").arg(kunde));
        return m_addressLines[kunde] = a->lines;
    }

    // The stock mark a new document of a kind is preset with, as the editor presets it; a cash
    // invoice as an invoice of its side.
    int stockMark(int art)
    {
        art = DocumentStore::belegeart(art);
        if (const auto it = m_stockMarks.constFind(art); it != m_stockMarks.cend())
            return *it;
        std::optional<int> mark;
        if (DbError e = DocumentStore::stockMarkPreset(m_db, art, &mark))
            throw Failure(e.text);
        return m_stockMarks[art] = mark.value_or(0);
    }

    // The report forms, copies and printers a new document of a kind gets in the editor: the
    // settings' three rows of the kind, the kind's shipped form where the first names none, no
    // form where another names none.
    struct Forms
    {
        std::array<QString, 3> namen;
        std::array<int, 3> kopien{}, vorschau{};
    };
    const Forms &formsOf(int art)
    {
        art = DocumentStore::belegeart(art);
        if (const auto it = m_forms.constFind(art); it != m_forms.cend())
            return *it;
        static const QHash<int, std::pair<int, const char *>> RowCount{{1, {0, "Angebote"}},
                                                                       {2, {3, "Reservierungen"}},
                                                                       {3, {6, "Bestellungen"}},
                                                                       {4, {9, "Lieferscheine"}},
                                                                       {7, {12, "Rechnungen"}},
                                                                       {13, {15, "Lieferantenbestellungen"}},
                                                                       {14, {18, "Eingangslieferscheine"}},
                                                                       {17, {21, "Eingangsrechnungen"}}};
        const auto [vorher, name] = RowCount.value(art);
        Forms f{{QStringLiteral("Vorgänge_%1_Formular").arg(QString::fromUtf8(name)), QStringLiteral(" "),
                 QStringLiteral(" ")}};
        QSqlQuery q(m_db);
        if (DbError e = Db::query(q,
                                  QStringLiteral("SELECT Drucker, Kopien, formular FROM Einstellungformulare ORDER BY "
                                                 "nummer LIMIT 3 OFFSET ?"),
                                  {vorher}))
            throw Failure(e.text);
        for (int r = 0; r < 3 && q.next(); ++r) {
            if (!q.value(0).toString().isEmpty())
                f.namen[r] = q.value(0).toString();
            f.kopien[r] = q.value(1).toInt();
            f.vorschau[r] = q.value(2).toInt();
        }
        return m_forms[art] = f;
    }

    // Position `i` of an article as the editor starts it: the article's unit and storage place,
    // the VAT rate of its group for the tax group.
    Belegposition &articlePosition(PositionArray &positionen, int i, qint64 artikel, qint64 steuergruppe)
    {
        const ArticleRow &row = articleRow(artikel);
        Belegposition &p = positionen[i];
        p.position = i;
        p.artikel = artikel;
        p.ustsatz = vatRate(row.gruppe, steuergruppe);
        p.einheit = row.einheit;
        p.lagerstelle = row.lagerstelle;
        p.summenrabattfaehig1 = row.rabattfaehig1;
        p.summenrabattfaehig2 = row.rabattfaehig2;
        return p;
    }

    // A business document through the editor's own save: positions as typed, the totals as the
    // editor computes and shows them, the address copied as the editor copies it.
    qint64 businessDocument(int art, double nummer, const QDate &d, const Address &a, const QList<Line> &lines,
                            std::optional<QTime> zeit = std::nullopt)
    {
        const Globals &gl = g();
        PositionArray positionen;
        positionen.neu(gl.StdLNrEinheiten);
        positionen.setCount(int(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            const Line &l = lines[i];
            Belegposition &p = articlePosition(positionen, i + 1, l.artikel, a.steuergruppe);
            if (l.lagerstelle)
                p.lagerstelle = l.lagerstelle;
            p.text = articleRow(l.artikel).text;
            p.mengesoll = p.mengeist = Currency::fromDouble(l.menge);
            p.tm = Currency::fromDouble(l.tm);
            p.preis = Currency::fromDouble(l.preis);
            // An article charged on its dry matter is priced on the dry matter, as the editor prices it.
            const bool trocken = articleRow(l.artikel).verrechnungTm == 1;
            PositionRow zeile{Currency(), p.mengeist, p.tm, p.preis, Currency(), Currency()};
            p.wert = PositionPricing::amountFromPrice(zeile, {true, true, trocken});
            p.anzahleingabe = 0;
            p.preiseingabe = 1;
            p.kostenstelle = gl.StdLNrKostenstellen;
        }
        DocumentStore::SaveRequest r;
        r.aktion = 4;
        r.bar = art == 8 || art == 18;
        DocumentHead &k = r.head;
        k.Art = art;
        k.nummer = nummer;
        k.Datum1 = day(d);
        // Offers, reservations and orders name the day they run to, delivery notes and invoices
        // the day of delivery.
        k.Datum2 = art == 1 || art == 2 || art == 3 || art == 13 ? day(d.addDays(14))
                   : art == 4 || art == 14                          ? day(d)
                                                                    : day(d.addDays(-below(3)));
        k.Kunde = a.key;
        k.InvoiceAddress = k.DeliveryAddress = addressLines(a.key);
        k.kommastellenmenge = 2;
        k.KommastellenPreis = 2;
        k.netto = 1;
        k.steuergruppe = a.steuergruppe;
        k.preisliste = numbered("Preislisten", 1);
        k.zahlungsziel = numbered("Zahlungsziele", 1);
        k.Standort = builtin(QStringLiteral("Standorte"));
        k.Mitarbeiter = builtin(QStringLiteral("Kunden"));
        k.Tour = builtin(QStringLiteral("Touren"));
        k.Bankverbindung = builtin(QStringLiteral("Bankverbindungen"));
        k.Lagerbewegung = stockMark(art);
        // Now and then a discount, a down payment, a note and an advertising line, in every kind.
        const int n = m_kindCount[art]++;
        if (n % 4 == 1)
            k.Rabattprozent1 = Currency::fromInt(2);
        if (n % 6 == 2)
            k.Rabattprozent2 = Currency::fromInt(1);
        if (n % 5 == 3)
            k.Anzahlung = Currency::fromInt(50 * (1 + below(4)));
        if (n % 3 == 0) {
            k.info = QStringLiteral("Ihr Zeichen %1").arg(100 + below(900));
            k.info2 = below(2) ? QStringLiteral("Abholung") : QStringLiteral("Anlieferung");
        }
        k.werbetext = n % 7 == 4 ? QStringLiteral("Vielen Dank für Ihren Auftrag.") : QString();
        // The editor's fields give texts, never nothing.
        for (QString *t : {&k.info, &k.info2})
            if (t->isNull())
                *t = QStringLiteral("");
        const Forms &formulare = formsOf(art);
        k.FormularName = formulare.namen;
        k.Kopien = formulare.kopien;
        k.Vorschau = formulare.vorschau;
        // The sum discounts on the positions whose article takes them.
        for (int i = 1; i <= positionen.PositionenAnzahl(); ++i) {
            Belegposition &p = positionen[i];
            p.summenrabattprozent1 = p.summenrabattfaehig1 == 1 ? k.Rabattprozent1 : Currency();
            p.summenrabattprozent2 = p.summenrabattfaehig2 == 1 ? k.Rabattprozent2 : Currency();
        }
        const DocumentTotals summen = DocumentTotals::berechnen(DocumentTotals::positionsOf(positionen), sumTables(),
                                                          {true, k.Anzahlung, {}, gl.StdLNrSteuersaetze, {}});
        if (summen.fehler)
            throw Failure(QStringLiteral("document %1: %2").arg(nummer).arg(summen.fehler.text));
        k.takeTotals(summen);
        const QTime t(8 + below(9), below(60));
        setClock(d, zeit.value_or(t));
        if (m_s.bulk)
            return bulkDocument(k, a, positionen);
        const DocumentStore::SaveResult s = DocumentStore::save(PlantDb::plantDatabase(), r, positionen);
        if (!s.ok())
            throw Failure(QStringLiteral("document %1 of kind %2: %3").arg(nummer).arg(art).arg(s.fehler.text));
        return s.lnummer;
    }

    // The base price of an article in the price list every address names.
    Currency priceOf(qint64 artikel)
    {
        if (const auto it = m_prices.constFind(artikel); it != m_prices.cend())
            return *it;
        QSqlQuery q(m_db);
        if (DbError e = Db::query(q, QStringLiteral("SELECT preis FROM Preise WHERE Preisliste = ? AND Artikel = ? LIMIT 1"),
                                  {numbered("Preislisten", 1), artikel}))
            throw Failure(e.text);
        return m_prices[artikel] = q.next() ? Currency::fromSql(q.value(0)) : Currency();
    }

    const SumTables &sumTables()
    {
        if (!m_sumTables) {
            DocumentError e;
            m_sumTables = SumTables::read(m_db, &e);
            if (e)
                throw Failure(e.text);
        }
        return *m_sumTables;
    }

    // A document of a large plant with one kept statement for its head and one for its rows:
    // the values the editor's save writes, without its statements prepared per document.
    qint64 bulkDocument(const DocumentHead &k, const Address &a, const PositionArray &positionen)
    {
        const QString zeit = Clock::now().toString(QStringLiteral("HHmmss"));
        const auto c = [](Currency v) { return v.toSql(); };
        QList<std::pair<QString, QVariant>> h{
            {"status", 0}, {"Aktiv", 1}, {"Art", k.Art}, {"nummer", k.nummer}, {"Datum1", k.Datum1},
            {"Datum2", k.Datum2.isEmpty() ? QStringLiteral("0") : k.Datum2}, {"Kunde", k.Kunde},
            {"Kundenkürzel", a.kuerzel}, {"Kundenname", a.name.left(60)}, {"kommastellenmenge", k.kommastellenmenge},
            {"KommastellenPreis", k.KommastellenPreis}, {"netto", k.netto}, {"Rabattprozent1", c(k.Rabattprozent1)},
            {"Rabattprozent2", c(k.Rabattprozent2)}, {"Anzahlung", c(k.Anzahlung)}, {"steuergruppe", k.steuergruppe},
            {"preisliste", k.preisliste}, {"Standort", k.Standort}, {"Mitarbeiter", k.Mitarbeiter}, {"Tour", k.Tour},
            {"Bankverbindung", k.Bankverbindung}, {"zahlungsziel", k.zahlungsziel},
            {"lagerstelle", g().StdLNrLagerstellen}, {"weitergeleitet", 0}, {"info", k.info}, {"info2", k.info2},
            {"werbetext", k.werbetext.isEmpty() ? QStringLiteral("") : k.werbetext}, {"Zeit", zeit},
            {"Lagerbewegung", k.Lagerbewegung}, {"Bezahlt", c(Currency())}, {"BezahltAm", QStringLiteral("0")},
            {"Nettosumme", c(k.Nettosumme)}, {"ustsumme", c(k.ustsumme)}, {"Bruttosumme", c(k.Bruttosumme)},
            {"Mengensumme", c(k.Mengensumme)}, {"mengensumme2", c(k.mengensumme2)}, {"ZwSumme1", c(k.ZwSumme1)},
            {"ZwSumme2", c(k.ZwSumme2)}, {"WertRabatt1", c(k.WertRabatt1)}, {"WertRabatt2", c(k.WertRabatt2)},
            {"EndSumme", c(k.EndSumme)}};
        for (int n = 0; n < 3; ++n) {
            h.append({QStringLiteral("FormularName%1").arg(n + 1), k.FormularName[n]});
            h.append({QStringLiteral("Kopien%1").arg(n + 1), k.Kopien[n]});
            h.append({QStringLiteral("Vorschau%1").arg(n + 1), k.Vorschau[n]});
        }
        for (int n = 0; n < 6; ++n) {
            h.append({QStringLiteral("Rechnungsadresse%1").arg(n + 1), k.InvoiceAddress[n]});
            h.append({QStringLiteral("Lieferadresse%1").arg(n + 1), k.DeliveryAddress[n]});
        }
        for (int n = 0; n < 4; ++n) {
            h.append({QStringLiteral("Bemessungsgrundlage%1").arg(n + 1), c(k.Bemessungsgrundlage[n])});
            h.append({QStringLiteral("UstWert%1").arg(n + 1), c(k.UstWert[n])});
            h.append({QStringLiteral("UstLn%1").arg(n + 1), k.UstLn[n]});
        }
        const qint64 key = insertNamed(QStringLiteral("Vorgänge"), h);
        for (int i = 1; i <= positionen.PositionenAnzahl(); ++i) {
            const Belegposition &p = positionen[i];
            insert(QStringLiteral("Bewegungen"),
                   {{"Vorgang", key}, {"Richtung", DocumentStore::richtung(k.Art)}, {"laufnummer", i},
                    {"Datum", k.Datum1}, {"Zeit", zeit}, {"position", p.position},
                    {"Belegeart", DocumentStore::belegeart(k.Art)}, {"Art", 1}, {"artikel", p.artikel},
                    {"Anzahl", c(p.anzahl)}, {"mengesoll", c(p.mengeist)}, {"mengeist", c(p.mengeist)},
                    {"preis", c(p.preis)}, {"wert", c(p.wert)}, {"anzahleingabe", p.anzahleingabe},
                    {"preiseingabe", p.preiseingabe}, {"ustsatz", p.ustsatz},
                    {"summenrabattprozent1", c(p.summenrabattprozent1)},
                    {"summenrabattprozent2", c(p.summenrabattprozent2)},
                    {"summenrabattfähig1", p.summenrabattfaehig1}, {"summenrabattfähig2", p.summenrabattfaehig2},
                    {"erledigt", 0}, {"Text", p.text.stored()}, {"kostenstelle", p.kostenstelle},
                    {"Einheit", p.einheit}, {"lagerstelle", p.lagerstelle}, {"effektivpreis", c(p.preis)},
                    {"effektivwert", c(p.wert)}, {"TM", c(p.tm)}, {"Lagerbewegung", k.Lagerbewegung},
                    {"Artikeltext", QStringLiteral("")}});
        }
        return key;
    }

    // A voucher head of `Vorgänge` and its movements (stock-taking, production).
    qint64 document(int art, double nummer, const QDate &d, const Address &a, const QList<Line> &lines,
                    const Values &extra = {})
    {
        QVector<DocumentTotals::Position> summen;
        for (const Line &l : lines)
            summen.append({g().StdLNrSteuersaetze, unitOf(l.artikel).toLongLong(),
                           Currency::fromDouble(std::round(l.menge * l.preis * 100) / 100),
                           Currency::fromDouble(l.menge), Currency::fromDouble(l.tm), Currency(), Currency()});
        const DocumentTotals s = DocumentTotals::berechnen(summen, sumTables(), {true, {}, {}, g().StdLNrSteuersaetze, {}});
        Values head{{"status", 0},
                    {"Aktiv", 1},
                    {"Art", art},
                    {"nummer", nummer},
                    {"Datum1", day(d)},
                    {"Datum2", QStringLiteral("0")},
                    {"Kunde", a.key},
                    {"Kundenkürzel", a.kuerzel},
                    {"Kundenname", a.name},
                    {"kommastellenmenge", 2},
                    {"KommastellenPreis", 2},
                    {"Nettosumme", s.nettosumme.toSql()},
                    {"ustsumme", cur(0)},
                    {"Bruttosumme", s.nettosumme.toSql()},
                    {"EndSumme", s.nettosumme.toSql()},
                    {"Mengensumme", s.quantitySum.toSql()},
                    {"Mengensumme2", s.summeTM.toSql()},
                    {"netto", 1},
                    {"steuergruppe", numbered("Steuergruppen", 1)},
                    {"preisliste", numbered("Preislisten", 1)},
                    {"zahlungsziel", numbered("Zahlungsziele", 1)},
                    {"Standort", builtin(QStringLiteral("Standorte"))},
                    {"Mitarbeiter", builtin(QStringLiteral("Kunden"))},
                    {"Tour", builtin(QStringLiteral("Touren"))},
                    {"Bankverbindung", builtin(QStringLiteral("Bankverbindungen"))},
                    {"lagerstelle", builtin(QStringLiteral("Lagerstellen"))},
                    {"Zeit", timeOf(d, 10, 0)},
                    {"Bezahlt", cur(0)},
                    {"BezahltAm", QStringLiteral("0")},
                    {"Lagerbewegung", 1}};
        // What the kind adds or sets otherwise.
        for (const auto &e : extra) {
            const auto it =
                std::find_if(head.begin(), head.end(), [&](const auto &h) { return qstrcmp(h.first, e.first) == 0; });
            if (it != head.end())
                it->second = e.second;
            else
                head.append(e);
        }
        const qint64 k = insert(QStringLiteral("Vorgänge"), head);
        const int belegeart = DocumentStore::belegeart(art), richtung = DocumentStore::richtung(art);
        for (int i = 0; i < lines.size(); ++i) {
            const Line &l = lines[i];
            insert(QStringLiteral("Bewegungen"), {{"Vorgang", k},
                                                  {"Richtung", richtung},
                                                  {"laufnummer", i + 1},
                                                  {"position", i + 1},
                                                  {"Datum", day(d)},
                                                  {"Zeit", timeOf(d, 10, 0)},
                                                  {"Belegeart", belegeart},
                                                  {"Art", 1},
                                                  {"artikel", l.artikel},
                                                  {"Einheit", unitOf(l.artikel)},
                                                  {"Anzahl", cur(l.menge)},
                                                  {"mengeist", cur(l.menge)},
                                                  {"preis", cur(l.preis)},
                                                  {"wert", cur(std::round(l.menge * l.preis * 100) / 100)},
                                                  {"TM", cur(l.tm)},
                                                  {"ustsatz", g().StdLNrSteuersaetze},
                                                  {"lagerstelle", articleRow(l.artikel).lagerstelle},
                                                  {"Lagerbewegung", 1},
                                                  {"erledigt", 0}});
        }
        return k;
    }

    // A trading plant writes far more delivery notes and invoices than offers.
    void documents()
    {
        // Kinds by weight: offers, reservations, orders, delivery notes, credit and cash
        // invoices; supplier orders, incoming delivery notes and invoices.
        static const std::pair<int, int> gewichte[] = {{1, 2}, {2, 1}, {3, 2},  {4, 8},  {7, 7}, {8, 2},
                                                       {13, 2}, {14, 4}, {17, 4}, {18, 1}};
        int summe = 0;
        for (const auto &[art, w] : gewichte)
            summe += w;
        QHash<int, double> nummern;
        // The first document of a kind goes to the address that fills the most lines of the address
        // block, so that each of the kind's address columns shows a value, whichever addresses the
        // day's draw gives the others.
        const auto fullest = [&](const QList<Address> &partner) {
            const Address *best = &partner.first();
            qsizetype most = -1;
            for (const Address &p : partner) {
                const auto block = addressLines(p.key);
                const qsizetype n =
                    std::count_if(block.cbegin(), block.cend(), [](const QString &l) { return !l.trimmed().isEmpty(); });
                if (n > most) {
                    most = n;
                    best = &p;
                }
            }
            return best;
        };
        const Address *fullestCustomer = fullest(m_customers), *fullestSupplier = fullest(m_suppliers);
        QSet<int> filled;
        // The last business document is an invoice of the plant's last day where its month has
        // none by then, so that the month the plant ends in shows one whatever day it ends on.
        const auto business = [&](int i) { return m_s.trade ? i % 13 != 10 : i % 13 < 10; };
        int last = m_s.documents - 1;
        while (last >= 0 && !business(last))
            --last;
        bool invoiced = false;
        for (int i = 0; i < m_s.documents; ++i) {
            QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.documents));
            const int slot = i % 13;
            // A trade writes a stock voucher where the plant counts its silos or books its
            // production, and documents in the other two places; the plant's production has
            // documents of its own, a month each.
            if (!business(i)) {
                if (m_s.trade)
                    stockVoucher(d, i / 13, nummern);
                else if (slot == 10 && i / 13 % 12 == 0)
                    stockTaking(d, ++nummern[20]);
                continue;
            }
            // Every kind in turn at first, so that a small plant has each of them; then by weight.
            int art = gewichte[(i / 13 * 10 + slot) % 10].first;
            if (i >= 13 * 4) {
                int w = below(summe);
                for (const auto &[k, g] : gewichte) {
                    if (w < g) {
                        art = k;
                        break;
                    }
                    w -= g;
                }
            }
            if (i == last && !invoiced) {
                art = 7;
                d = m_last;
            }
            if (art == 7 && d.year() == m_last.year() && d.month() == m_last.month())
                invoiced = true;
            const bool kauf = art >= 13;
            const QList<Address> &partner = kauf ? m_suppliers : m_customers;
            const Address *a = &partner[below(partner.size())];
            if (!filled.contains(art)) {
                filled.insert(art);
                a = kauf ? fullestSupplier : fullestCustomer;
            }
            QList<Line> lines;
            const int n = std::max(1, m_s.positions + below(3) - 1);
            // Silage sold or bought by its dry matter now and then, in every kind.
            if (m_kindCount.value(art) % 5 == 2)
                lines << (m_s.trade ? Line{m_grain.key, double(5 + below(21)), kauf ? 172.0 : m_grain.preis,
                                           85 + below(40) / 10.0}
                                    : Line{m_components[0], double(20 + below(11)), 38, 30 + below(80) / 10.0});
            for (int p = 0; p < n; ++p) {
                const Good &g = m_goods[below(m_goods.size())];
                const double menge = std::max(1.0, std::round(g.menge * (0.05 + 0.95 * m_rng.generateDouble())));
                lines << Line{g.key, menge, kauf ? std::round(g.preis * 70) / 100 : salePrice(g, menge)};
                // A product leaves the place its production books it into.
                if (m_products.contains(g.key))
                    lines.back().lagerstelle = !m_s.trade && g.key == m_products[2] ? digestatePlace()
                                                                                    : ::g().StdLNrLagerstellen;
            }
            double &nummer = nummern[DocumentStore::numberRange(art)[0]];
            const qint64 key = businessDocument(art, ++nummer, d, *a, lines);
            // Now and then a credit invoice is cancelled on its day: the credit note the
            // journal's cancellation makes of it.
            if (m_s.trade && art == 7 && m_kindCount.value(art) % 10 == 7)
                creditNote(key, ++nummer, d);
        }
    }

    // What a plant buys in to keep every article's stock on every place at or above zero on
    // every day: the stock as the stock figure reckons it (a stock-taking replaces what its
    // place held; what moves stock adds or takes away) walked day by day, and where a day would
    // end below zero, a purchase on that day of what is missing and what the next two months
    // take out. The purchases of a day from one supplier are one document, numbered in date order
    // among the documents of their kind.
    void coverStock()
    {
        if (m_s.bulk)
            return;
        const int art = stockMark(14) == 1 ? 14 : 17;
        if (stockMark(art) != 1)
            return;
        struct Event
        {
            QString datum, zeit;
            bool zaehlung;
            double menge, tm; // the quantity and its dry matter, negative going out
        };
        QHash<std::pair<qint64, qint64>, QList<Event>> orte;
        QHash<std::pair<qint64, qint64>, double> tmAnteil; // the highest dry-matter percentage moved
        {
            QSqlQuery q(m_db);
            if (DbError e = Db::query(q, QStringLiteral("SELECT artikel, lagerstelle, Datum, Zeit, Richtung, mengeist, TM, "
                                                        "Belegeart FROM Bewegungen WHERE Belegeart = 20 OR "
                                                        "Lagerbewegung = 1 ORDER BY Datum, Zeit, Lnummer")))
                throw Failure(e.text);
            while (q.next()) {
                const std::pair<qint64, qint64> ort{q.value(0).toLongLong(),
                                                    q.value(1).isNull() ? -1 : q.value(1).toLongLong()};
                const double menge = Currency::fromSql(q.value(5)).toDouble();
                const double tm = Currency::fromSql(q.value(6)).toDouble();
                const bool zaehlung = q.value(7).toInt() == 20;
                const bool ab = !zaehlung && !q.value(4).isNull() && q.value(4).toInt() == 0;
                const double m = ab ? -menge : menge;
                orte[ort].append({q.value(2).toString(), q.value(3).toString().rightJustified(6, u'0'), zaehlung, m,
                                  m * tm / 100});
                tmAnteil[ort] = std::max(tmAnteil.value(ort), tm);
            }
        }
        struct Kauf
        {
            qint64 artikel, lagerstelle;
            double menge, tm;
            QString nach; // the time after the day's stock-taking, if it has one
        };
        QMap<QString, QList<Kauf>> kaeufe; // by day
        QList<std::pair<qint64, qint64>> schluessel = orte.keys();
        std::sort(schluessel.begin(), schluessel.end());
        for (const auto &ort : schluessel) {
            QList<Event> &ev = orte[ort];
            // On one moment the stock-taking comes first: what moves then counts after it.
            std::stable_sort(ev.begin(), ev.end(), [](const Event &a, const Event &b) {
                return std::tie(a.datum, a.zeit, b.zaehlung) < std::tie(b.datum, b.zeit, a.zaehlung);
            });
            const double anteil = tmAnteil.value(ort);
            double menge = 0, tm = 0;
            for (qsizetype i = 0; i < ev.size();) {
                const QString datum = ev[i].datum;
                QString nach;
                for (; i < ev.size() && ev[i].datum == datum; ++i) {
                    if (ev[i].zaehlung) {
                        menge = ev[i].menge;
                        tm = ev[i].tm;
                        nach = ev[i].zeit;
                    } else {
                        menge += ev[i].menge;
                        tm += ev[i].tm;
                    }
                }
                if (menge >= -1e-9 && tm >= -1e-9)
                    continue;
                // What is missing and what the next two months take out, in whole units.
                const QString bis = day(QDate::fromString(datum, QStringLiteral("yyyyMMdd")).addDays(60));
                double bedarf = 0;
                for (qsizetype j = i; j < ev.size() && ev[j].datum <= bis; ++j)
                    if (!ev[j].zaehlung && ev[j].menge < 0)
                        bedarf -= ev[j].menge;
                double kauf = std::max(-menge, 0.0);
                if (tm < 0 && anteil > 0)
                    kauf = std::max(kauf, -tm * 100 / anteil);
                kauf = std::ceil(kauf + bedarf);
                menge += kauf;
                tm += kauf * anteil / 100;
                kaeufe[datum].append({ort.first, ort.second, kauf, anteil, nach});
            }
        }
        if (kaeufe.isEmpty())
            return;
        QHash<qint64, const Address *> lieferanten;
        for (const Address &a : std::as_const(m_suppliers))
            lieferanten.insert(a.key, &a);
        const std::array<int, 2> bereich = DocumentStore::numberRange(art);
        double nummer = 0;
        for (auto it = kaeufe.cbegin(); it != kaeufe.cend(); ++it) {
            const QDate d = QDate::fromString(it.key(), QStringLiteral("yyyyMMdd"));
            QMap<qint64, QList<Line>> jeLieferant;
            QString nach;
            for (const Kauf &k : it.value()) {
                const qint64 l = key(QStringLiteral("SELECT Lieferant FROM Artikel WHERE Lnummer = ?"), {k.artikel});
                // At the purchase price of the other purchases, a few euros for what has no price.
                const double preis = priceOf(k.artikel).toDouble();
                jeLieferant[lieferanten.contains(l) ? l : m_suppliers.first().key].append(
                    {k.artikel, k.menge, preis > 0 ? std::round(preis * 70) / 100 : 2.0, k.tm, k.lagerstelle});
                nach = std::max(nach, k.nach);
            }
            for (auto l = jeLieferant.cbegin(); l != jeLieferant.cend(); ++l) {
                if (!nummer)
                    nummer = double(key(QStringLiteral("SELECT coalesce(max(nummer), 0) FROM \"Vorgänge\" WHERE Art IN "
                                                       "(?, ?)"),
                                        {bereich[0], bereich[1]}));
                // Early in the day, after a stock-taking of the day.
                const QTime frueh = nach.isEmpty() ? QTime(7, 0)
                                                   : QTime::fromString(nach, QStringLiteral("HHmmss")).addSecs(60);
                businessDocument(art, ++nummer, d, *lieferanten.value(l.key(), &m_suppliers.first()), l.value(),
                                 upToNow(d, frueh));
            }
        }
        // The kind's documents numbered again in the order of their days.
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET nummer = -nummer WHERE Art IN (?, ?)"), {bereich[0], bereich[1]});
        exec(QStringLiteral("UPDATE \"Vorgänge\" SET nummer = (SELECT count(*) FROM \"Vorgänge\" w WHERE w.Art IN (?, ?) "
                            "AND (w.Datum1 < \"Vorgänge\".Datum1 OR (w.Datum1 = \"Vorgänge\".Datum1 AND w.Lnummer <= "
                            "\"Vorgänge\".Lnummer))) WHERE Art IN (?, ?)"),
             {bereich[0], bereich[1], bereich[0], bereich[1]});
    }

    // The cancellation of a document as the editor makes it: the stored head and its rows
    // read back negated, its down payment too, the totals computed from them, saved under the
    // next number with the document it reverses.
    void creditNote(qint64 rechnung, double nummer, const QDate &d)
    {
        DocumentError fehler;
        const std::optional<DocumentHead> alt = DocumentStore::readHead(PlantDb::plantDatabase(), rechnung, &fehler);
        if (!alt)
            throw Failure(QStringLiteral("document %1: %2").arg(rechnung).arg(fehler.text));
        PositionArray positionen;
        positionen.neu(g().StdLNrEinheiten);
        if (const DocumentError e = DocumentStore::readPositions(PlantDb::plantDatabase(), *alt, 6, positionen))
            throw Failure(QStringLiteral("document %1: %2").arg(rechnung).arg(e.text));
        DocumentStore::SaveRequest r;
        r.aktion = 6;
        r.reverses = rechnung;
        r.head = *alt;
        r.head.nummer = nummer;
        r.head.Anzahlung = Currency() - alt->Anzahlung;
        r.head.info = QStringLiteral("Storno zu Rechnung %1").arg(alt->nummer);
        const DocumentTotals summen =
            DocumentTotals::berechnen(DocumentTotals::positionsOf(positionen), sumTables(),
                                      {r.head.netto != 0, r.head.Anzahlung, {}, g().StdLNrSteuersaetze, {}});
        if (summen.fehler)
            throw Failure(QStringLiteral("credit note %1: %2").arg(nummer).arg(summen.fehler.text));
        r.head.takeTotals(summen);
        setClock(d, QTime(17, below(60)));
        const DocumentStore::SaveResult s = DocumentStore::save(PlantDb::plantDatabase(), r, positionen);
        if (!s.ok())
            throw Failure(QStringLiteral("credit note %1: %2").arg(nummer).arg(s.fehler.text));
    }

    // The stock vouchers of a trade, each through the store its window saves with: stock-takings
    // of every good, shrinkage, own consumption and representation of a few.
    void stockVoucher(const QDate &d, int n, QHash<int, double> &nummern)
    {
        // A stock-taking every quarter, the first at the year's start.
        static const int arten[] = {27, 28, 29};
        const int art = n % 10 == 0 ? 20 : arten[n % 3];
        const VoucherSwitches switches = art == 20   ? bestand::schalterwerte()
                                         : art == 27 ? schwund::schalterwerte()
                                         : art == 28 ? eigen::schalterwerte()
                                                     : repr::schalterwerte();
        const qint64 inland = numbered("Steuergruppen", 1);
        QList<Good> waren;
        if (art == 20)
            waren = m_goods + QList<Good>{m_grain};
        else
            for (int k = 1 + below(2); k > 0; --k)
                waren << m_goods[below(m_goods.size())];
        PositionArray positionen;
        positionen.neu(g().StdLNrEinheiten);
        positionen.setCount(int(waren.size()));
        Currency menge, betrag, trocken;
        for (int i = 0; i < waren.size(); ++i) {
            const Good &w = waren[i];
            Belegposition &p = articlePosition(positionen, i + 1, w.key, inland);
            p.tm = Currency::fromInt(w.key == m_grain.key ? 86 : 0);
            // Counted stock at its purchase price, what leaves it at its sale price.
            const double anzahl = art == 20 ? std::round(w.menge * between(0.5, 3)) : 1 + below(int(w.menge / 10) + 1);
            p.mengesoll = p.mengeist = Currency::fromDouble(anzahl);
            p.preis = Currency::fromDouble(art == 20 ? std::round(w.preis * 70) / 100 : w.preis);
            p.wert = PositionPricing::amountFromPrice(
                {Currency(), p.mengeist, Currency(), p.preis, Currency(), Currency()}, {true, true, false});
            p.preiseingabe = 1;
            const Currency faktor = switches.mengensumme == VoucherSwitches::Mengensumme::Kilograms
                                        ? sumTables().faktor.value(p.einheit).value_or(Currency())
                                        : Currency::fromInt(1);
            menge += faktor * p.mengeist;
            betrag += p.wert;
            // The dry matter as the window sums it, where it has the column.
            if (switches.tmColumn)
                trocken += Currency::mulDiv(faktor * p.mengeist, p.tm, Currency::fromInt(100));
        }
        VoucherStore::SaveRequest r;
        r.switches = switches;
        r.aktion = 4;
        r.head.art = art;
        r.head.nummer = ++nummern[art];
        r.head.datum1 = day(d);
        r.head.kommastellenmenge = 2;
        r.head.kommastellenPreis = 2;
        r.head.nettosumme = r.head.bruttosumme = betrag;
        r.head.mengensumme = menge;
        r.head.mengensumme2 = trocken;
        r.head.netto = 1;
        r.head.preisliste = numbered("Preislisten", 1);
        r.head.info = art == 20   ? QStringLiteral("Inventur %1").arg(d.toString(QStringLiteral("MM/yyyy")))
                      : art == 27 ? QStringLiteral("Bruch und Verderb")
                      : art == 28 ? QStringLiteral("Hofbedarf")
                                  : QStringLiteral("Kundengeschenk");
        if (switches.taxGroupHead)
            r.headExtra.append({QStringLiteral("steuergruppe"), inland});
        setClock(d, QTime(17, 30));
        const VoucherStore::SaveResult s = VoucherStore::save(m_db, r, positionen);
        if (s.outcome != VoucherStore::SaveResult::Outcome::Saved)
            throw Failure(QStringLiteral("voucher %1 of kind %2: %3").arg(r.head.nummer).arg(art).arg(s.fehler.text));
    }

    void stockTaking(const QDate &d, double nummer)
    {
        QList<Line> lines;
        // Counted with the dry matter each component has.
        for (qint64 k : m_components)
            lines << Line{k, double(100 + below(900)), 0,
                          Currency::fromSql(QVariant(key(QStringLiteral("SELECT TM FROM Artikel WHERE Lnummer = ?"), {k})))
                              .toDouble()};
        document(20, nummer, d, m_customers.first(), lines,
                 {{"Info", QStringLiteral("Inventur %1").arg(d.toString(QStringLiteral("MM/yyyy")))}});
    }

    // Ten components a feeding, through the one writer the feeding window uses; the head's sums
    // are the quantity in kg and its dry matter, as the window computes them.
    void feedings()
    {
        const qint64 mischer = numbered("Lagerstellen", 4);
        const int anzahl = std::max(1, m_s.feedingRows / 10);
        QList<FeedingStore::Artikelzeile> zeilen;
        for (qint64 k : m_components)
            if (const auto z = FeedingStore::artikelzeile(m_db, FeedingStore::ArtikelNach::Lnummer, k))
                zeilen << *z;
        if (zeilen.isEmpty())
            throw Failure(QStringLiteral("no feeding components"));
        const Currency hundert = Currency::fromInt(100);
        for (int i = 0; i < anzahl; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / anzahl);
            FeedingStore::Feeding f = FeedingStore::ausFenster(4, 0);
            f.nummer = i + 1;
            f.datum1 = day(d);
            f.mischer = mischer;
            f.kommastellenmenge = 2;
            f.stamps = FeedingStore::Stamps::None;
            f.kopfZeit = timeOf(d, 6 + i % 3, 0);
            f.zeilenZeit = f.kopfZeit;
            Currency summe, trocken;
            for (int c = 0; c < 10; ++c) {
                FeedingStore::Component k = FeedingStore::komponente(zeilen[c % zeilen.size()], c + 1);
                k.mengesoll = Currency::fromInt(2 + c % 4);
                k.mengeist = Currency::fromDouble(k.mengesoll.toDouble() + (below(41) - 20) / 100.0);
                const Currency kg = k.mengeist * sumTables().faktor.value(k.einheit).value_or(Currency());
                summe += kg;
                trocken += Currency::mulDiv(kg, k.tm, hundert);
                f.components << k;
            }
            f.mengensumme = summe;
            f.mengensumme2 = trocken;
            m_fed[d] += summe.toDouble() / 1000;
            FeedingStore::write(m_db, f);
        }
    }

    // Through the fuelling window's store: vehicle, pump, operating hours and the diesel price.
    void fuellings()
    {
        const ArticleRow &diesel = articleRow(m_diesel);
        for (int i = 0; i < m_s.fuellings; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.fuellings));
            PositionArray positionen;
            positionen.neu(g().StdLNrEinheiten);
            Belegposition &p = positionen[1];
            p.position = 1;
            p.artikel = m_diesel;
            p.einheit = diesel.einheit;
            p.lagerstelle = diesel.lagerstelle;
            p.mengesoll = p.mengeist = Currency::fromInt(80 + below(220));
            p.preis = Currency::fromDouble(1.45 + below(30) / 100.0);
            p.wert = PositionPricing::amountFromPrice(
                {Currency(), p.mengeist, Currency(), p.preis, Currency(), Currency()}, {true, true, false});
            p.preiseingabe = 1;
            FuellingStore::Kopf k;
            k.nummer = i + 1;
            k.datum = day(d);
            k.zeit = timeOf(d, 6 + i % 12, i * 13 % 60);
            k.zapfsaeule = m_pump;
            k.fahrzeug = m_tractors[i % m_tractors.size()];
            k.bh = operatingHours(k.fahrzeug, d);
            k.preisliste = numbered("Preislisten", 1);
            k.mengenStellen = 2;
            k.preisStellen = 2;
            k.betragssumme = p.wert;
            k.mengensumme = p.mengeist * sumTables().faktor.value(p.einheit).value_or(Currency());
            Clock::set(QDateTime(d, QTime::fromString(k.zeit, QStringLiteral("HHmmss"))));
            if (m_s.bulk) {
                // The head the store writes, with kept statements.
                document(FuellingStore::Art, k.nummer, d, m_employees[0],
                         {{m_diesel, p.mengeist.toDouble(), p.preis.toDouble()}},
                         {{"Zeit", k.zeit},
                          {"Fahrzeug", k.fahrzeug},
                          {"Zapfsäule", k.zapfsaeule},
                          {"Bh", k.bh.toSql()},
                          {"Info", named(QStringLiteral("Zapfsäulen"), "Kürzel", k.zapfsaeule).bezeichnung},
                          {"Info2", named(QStringLiteral("Fahrzeuge"), "Nummer", k.fahrzeug).bezeichnung},
                          {"Mengensumme2", FuellingStore::mengensumme2(k.betragssumme, k.mengensumme).toSql()}});
                continue;
            }
            const FuellingStore::SaveResult s = FuellingStore::save(m_db, {4, 0, k}, positionen);
            if (s.outcome != FuellingStore::SaveResult::Outcome::Saved)
                throw Failure(QStringLiteral("fuelling %1: %2").arg(i + 1).arg(s.fehler.text));
        }
    }

    // A vehicle's operating hours on a day, as its meter shows them to the fuelling and the
    // maintenance alike: a few hours a working day from where its meter stood at the start.
    Currency operatingHours(qint64 fahrzeug, const QDate &d) const
    {
        const qsizetype n = std::max<qsizetype>(0, m_tractors.indexOf(fahrzeug));
        const double stand = 1200 + 850 * (n % 7) + double(first().daysTo(d)) * (2.5 + (n % 4) * 0.5) * 5 / 7;
        return Currency::fromInt(int(stand));
    }

    // Through the maintenance window's store: the vehicle, the job and the consumables used.
    void maintenance()
    {
        for (int i = 0; i < m_s.maintenance; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.maintenance));
            PositionArray positionen;
            positionen.neu(g().StdLNrEinheiten);
            // What the job uses up: oil and filter for an oil change, grease for greasing.
            static const QList<QStringList> verbrauch{{"Motoröl", "Ölfilter"},
                                                      {"Schmierfett"},
                                                      {"Hydrauliköl"},
                                                      {"Luftfilter", "Kraftstofffilter"}};
            QList<qint64> passend;
            for (const QString &name : verbrauch[i % m_maintenanceKinds.size() % 4])
                for (qint64 c : std::as_const(m_consumables))
                    if (articleRow(c).bezeichnung.startsWith(name) && !passend.contains(c)) {
                        passend << c;
                        break;
                    }
            if (passend.isEmpty() && !m_consumables.isEmpty())
                passend << m_consumables[below(m_consumables.size())];
            const int n = int(passend.size());
            positionen.setCount(std::max(1, n));
            Currency summe;
            for (int z = 1; z <= n; ++z) {
                Belegposition &p = positionen[z];
                p.position = z;
                p.artikel = passend[z - 1];
                p.einheit = articleRow(p.artikel).einheit;
                p.lagerstelle = articleRow(p.artikel).lagerstelle;
                p.mengesoll = p.mengeist = Currency::fromInt(1 + below(5));
                summe += p.mengeist * sumTables().faktor.value(p.einheit).value_or(Currency());
            }
            MaintenanceStore::Kopf k;
            k.nummer = i + 1;
            k.datum = day(d);
            k.wartungsarbeit = m_maintenanceKinds[i % m_maintenanceKinds.size()];
            k.fahrzeug = m_tractors[i % m_tractors.size()];
            k.bh = operatingHours(k.fahrzeug, d);
            k.anmerkung = QStringLiteral("");
            k.mengenStellen = 2;
            k.mengensumme = summe;
            setClock(d, QTime(14, 0));
            const VoucherStore::SaveResult s = MaintenanceStore::save(m_db, {4, 0, 0, k}, positionen);
            if (s.outcome != VoucherStore::SaveResult::Outcome::Saved)
                throw Failure(QStringLiteral("maintenance %1: %2").arg(i + 1).arg(s.fehler.text));
        }
    }

    // Through the contract window's store: article, unit and the supplier's fields.
    void contracts()
    {
        const QList<qint64> substrate = m_components.mid(0, 4);
        const qint64 tonne = numbered("Einheiten", 3);
        for (int i = 0; i < m_s.contracts; ++i) {
            // A contract's positions are fields of its supplier.
            const int eigner = i % m_owners.size();
            const Address &a = m_owners[eigner];
            QList<Field> felder;
            for (const Field &f : m_fields)
                if (f.owner == eigner && felder.size() < 3)
                    felder << f;
            const qint64 artikel = substrate[i % substrate.size()];
            const int jahr = first().year() + 1 + i % m_s.years;
            PositionArray positionen;
            positionen.neu(g().StdLNrEinheiten);
            positionen.setCount(std::max<int>(1, int(felder.size())));
            Currency flaeche;
            for (int p = 0; p < felder.size(); ++p) {
                const Field &f = felder[p];
                Belegposition &z = positionen[p + 1];
                z.position = p + 1;
                z.schlag = f.key;
                z.flaeche = Currency::fromDouble(f.flaeche);
                z.menge = Currency::fromDouble(f.flaeche * 45);
                z.sorte = builtin(QStringLiteral("Sorten"));
                flaeche += z.flaeche;
            }
            ContractStore::Kopf k;
            k.nummer = i + 1;
            const QDate datum = std::min(QDate(jahr, 3, 1 + i % 28), m_last);
            k.datum = day(datum);
            k.erntejahr = jahr;
            k.lieferant = a.key;
            k.artikel = artikel;
            k.einheit = tonne;
            k.preis = Currency::fromInt(36 + i % 6);
            k.verrechnungTM = 1;
            k.verrechnungTMBasis = 1;
            k.tmBasis = Currency::fromInt(33);
            k.zuschlagTMBasis = Currency::fromInt(1);
            k.abschlagTMBasis = Currency::fromInt(1);
            k.vertragsflaeche = flaeche;
            k.vertragsmenge = flaeche * 45;
            k.kommastellenMenge = 2;
            k.kommastellenPreis = 2;
            k.anmerkung = QStringLiteral("");
            k.vertragsbedingungen = QStringLiteral("Lieferung frei Fahrsilo.");
            k.kopien = 1;
            setClock(datum, QTime(11, 0));
            const ContractStore::SaveResult s = ContractStore::save(m_db, {4, 0, k}, positionen);
            if (s.outcome != ContractStore::SaveResult::Outcome::Saved)
                throw Failure(QStringLiteral("contract %1: %2").arg(i + 1).arg(s.fehler.text));
            m_contracted.insert({a.key, artikel});
        }
    }

    // Through the analysis window's store: kind, sample, sampler and examiner with their names.
    void analyses()
    {
        const qint64 fermenter = numbered("Lagerstellen", 5);
        const qint64 keinArtikel = builtin(QStringLiteral("Artikel"));
        const auto reference = [&](const QString &tabelle, const char *nummer, qint64 k) {
            const Named n = named(tabelle, nummer, k);
            return AnalysisStore::Verweis{k, n.nummer, n.bezeichnung.toString()};
        };
        const auto adresse = [](const Address &a) { return AnalysisStore::Verweis{a.key, a.kuerzel, a.name}; };
        const qint64 keinParameter = builtin(QStringLiteral("Analyseparameter"));
        for (int i = 0; i < m_s.analyses; ++i) {
            // Examined two days after the sample was taken, the last no later than the last day.
            const QDate d = first().addDays(qint64(i) * (days() - 2) / std::max(1, m_s.analyses));
            const Kind &kind = m_analysisKinds[i % 2];
            AnalysisStore::Satz s;
            s.nummer = i + 1;
            s.analyse = {kind.key, kind.nummer, kind.name};
            // The substrates are sampled from the silo, the digester's biology in the fermenter.
            s.artikel = reference(QStringLiteral("Artikel"), "kürzel", i % 2 ? keinArtikel : m_components[i / 2 % 4]);
            s.lagerstelle =
                reference(QStringLiteral("Lagerstellen"), "nummer", i % 2 ? fermenter : numbered("Lagerstellen", 1));
            s.probenehmer = adresse(m_employees[i % m_employees.size()]);
            // The substrates go to the laboratory, the digester's biology is examined on the plant.
            s.untersucher = adresse(i % 2 ? m_employees[(i + 1) % m_employees.size()] : m_lab);
            s.datumProbennahme = day(d);
            s.uhrzeitProbennahme = timeOf(d, 9, 0);
            s.datumUntersuchung = day(d.addDays(2));
            s.uhrzeitUntersuchung = timeOf(d.addDays(2), 14, 0);
            s.stundenUntersuchung = 2 + i % 4;
            s.minutenUntersuchung = 15 * (i % 4);
            for (int n = 0; n < AnalysisStore::Slots; ++n) {
                const bool da = n < kind.parameter.size();
                const qint64 p = da ? m_parameters[kind.parameter[n]].key : keinParameter;
                s.parameter[n] = reference(QStringLiteral("Analyseparameter"), "Nummer", p);
                if (da) {
                    const Reading &r = m_parameters[kind.parameter[n]];
                    s.werte[n] = Currency::fromDouble(std::round(between(r.von, r.bis) * 100) / 100);
                }
            }
            s.anmerkung = QStringLiteral("");
            setClock(d.addDays(2), QTime(15, 0));
            const AnalysisStore::SaveResult r = AnalysisStore::save(m_db, {4, 0, s});
            if (r.outcome != AnalysisStore::SaveResult::Outcome::Saved)
                throw Failure(QStringLiteral("analysis %1: %2").arg(i + 1).arg(r.fehler.text));
        }
    }

    // Hours as the working-time window computes and stores them.
    void workingTime()
    {
        for (int i = 0; i < m_s.workingTime; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.workingTime));
            const Address &m = m_employees[i % m_employees.size()];
            // The harvest from May to October.
            qsizetype b = i % m_workAreas.size();
            if (m_workAreas[b].second == u"Ernte" && (d.month() < 5 || d.month() > 10))
                b = i / m_workAreas.size() % (m_workAreas.size() - 1);
            const auto &bereich = m_workAreas[b];
            const int von = 6 + i % 4, dauer = 2 + i % 6;
            const QString beginn = timeOf(d, von, 0), ende = timeOf(d, von + dauer, 30);
            insert(QStringLiteral("Arbeitszeit"),
                   {{"Status", 0},
                    {"Mitarbeiter", m.key},
                    {"MitarbeiterKürzel", m.kuerzel},
                    {"MitarbeiterNamenszeile", m.name},
                    {"Arbeitsbereich", bereich.first},
                    {"ArbeitsbereichNummer", b + 1},
                    {"ArbeitsbereichBezeichnung", bereich.second},
                    {"Datum", day(d)},
                    {"UhrzeitVon", beginn},
                    {"UhrzeitBis", ende},
                    {"Arbeitszeit", WorkingHours::toText(WorkingHours::hundredths(beginn, ende))},
                    {"manuell", 1},
                    {"Anmerkung", QStringLiteral("")}});
        }
    }

    QSqlDatabase m_db;
    Scale m_s;
    QDate m_last;
    QDateTime m_now; // the moment the plant is made: no record is later
    std::array<QHash<QDate, double>, 2> m_hourly; // per day the electricity and heat of its hours
    QHash<QDate, double> m_fed;                   // per day the tonnes fed
    QRandomGenerator m_rng;
    QHash<QString, QSqlQuery> m_statements;
    QHash<QString, qint64> m_builtin, m_numbered;
    QHash<qint64, QVariant> m_units;
    QList<Address> m_customers, m_suppliers, m_employees, m_drivers, m_owners;
    Address m_lab{}; // the laboratory the substrates are examined at
    QList<qint64> m_weighingKinds; // delivery of substrate, digestate out, bulk goods
    QList<qint64> m_components, m_products, m_consumables, m_tractors, m_trailers, m_maintenanceKinds;
    QList<Good> m_goods;
    Good m_grain{}; // the one good of a trade sold by its dry matter
    QList<Field> m_fields;
    QList<Reading> m_measured, m_parameters;
    QList<Kind> m_analysisKinds;
    QList<std::pair<qint64, QString>> m_workAreas;
    qint64 m_diesel = 0, m_pump = 0;
    QList<qint64> m_weighed;
    QSet<qint64> m_byDryMatter;
    QHash<qint64, double> m_tare;
    QSet<std::pair<qint64, qint64>> m_contracted; // supplier and article under contract
    QHash<QString, Named> m_named;
    QHash<qint64, ArticleRow> m_articleRows;
    QHash<QString, qint64> m_vat;
    QHash<int, int> m_stockMarks;
    QHash<int, int> m_kindCount;
    QHash<qint64, Currency> m_prices;
    QHash<qint64, std::array<QString, 6>> m_addressLines;
    QHash<int, Forms> m_forms;
    std::optional<SumTables> m_sumTables;
};

int fail(const QString &text)
{
    std::fprintf(stderr, "make_plant: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3 && args.size() != 4)
        return fail(QStringLiteral("Aufruf: make_plant demo|decade|decades|phases|small|trade BASE OUT [JJJJ-MM-TT]"));
    // The moment the plant is made, which no record is later than: now, the end of the day
    // given, or the moment given.
    QDateTime now = QDateTime::currentDateTime();
    if (args.size() == 4) {
        now = args[3].contains(u'T') ? QDateTime::fromString(args[3], Qt::ISODate)
                                     : QDateTime(QDate::fromString(args[3], Qt::ISODate), QTime(23, 59, 59));
        if (!now.isValid())
            return fail(args[3] + QStringLiteral(": not a date (yyyy-mm-dd) or a moment (yyyy-mm-ddThh:mm)"));
    }
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const std::optional<Scale> scale = scaleNamed(args[0]);
    if (!scale)
        return fail(args[0] + QStringLiteral(": unknown scale"));
    QElapsedTimer timer;
    timer.start();
    // The plant is filled under another name beside OUT and takes OUT's place when complete.
    const QFileInfo out(args[2]);
    const QString part = out.absoluteDir().filePath(QStringLiteral("~") + out.fileName());
    QFile::remove(part);
    if (!QFileInfo(args[1]).isFile())
        return fail(args[1] + QStringLiteral(": no such base"));
    if (!QFile::copy(args[1], part))
        return fail(args[1] + QStringLiteral(" cannot be copied to ") + part);
    QFile::setPermissions(part, QFile::permissions(part) | QFile::WriteOwner);
    const auto abandon = [&](const QString &text) {
        PlantDb::schliessen();
        QFile::remove(FileLock::lockFileFor(part));
        QFile::remove(part);
        return fail(args[1] + QStringLiteral(": ") + text + QStringLiteral("; nothing was written"));
    };
    {
        // Opened as the program opens a plant, so that the writers shared with the windows find
        // the plant's defaults.
        g().Datenpfad = out.absolutePath();
        g().Betriebsdatei = QFileInfo(part).fileName();
        DbError opened;
        const QSqlDatabase db = PlantDb::plantDatabase(&opened);
        if (opened)
            return abandon(QStringLiteral("not a plant (") + opened.text + u')');
        const int current = Upgrade::Registry::instance().currentVersion();
        const std::optional<int> stored = Upgrade::storedVersion(db);
        if (!stored)
            return abandon(QStringLiteral("not a plant"));
        if (*stored != current)
            return abandon(QStringLiteral("a plant at structure version %1, not at the current %2").arg(*stored).arg(current));
        try {
            StandardwerteLaden();
            std::printf("make_plant: opening %.3f s\n", timer.nsecsElapsed() / 1e9);
            TransactionGuard tx(db);
            Plant(db, *scale, now).fill();
            Clock::reset();
            QElapsedTimer closing;
            closing.start();
            // A broken reference would only show as a failed commit; name the first one.
            QSqlQuery check(db);
            if (Db::query(check, QStringLiteral("PRAGMA foreign_key_check")) || check.next())
                throw Failure(
                    QStringLiteral("%1 row %2 names a missing row of %3")
                        .arg(check.value(0).toString(), check.value(1).toString(), check.value(2).toString()));
            check.finish();
            if (DbError e = tx.commit())
                throw Failure(e.text);
            std::printf("make_plant: key check and commit %.3f s\n", closing.nsecsElapsed() / 1e9);
        } catch (const Failure &f) {
            return abandon(f.text);
        } catch (const DbError &e) {
            return abandon(e.text);
        }
    }
    PlantDb::schliessen();
    QFile::remove(FileLock::lockFileFor(part));
    QFile::remove(args[2]);
    if (!QFile::rename(part, args[2]))
        return fail(part + QStringLiteral(" cannot be renamed to ") + args[2]);
    std::printf("make_plant: %s plant %s in %.1f s, %.1f MB\n", qPrintable(args[0]), qPrintable(args[2]),
                timer.nsecsElapsed() / 1e9, QFileInfo(args[2]).size() / 1e6);
    return 0;
}
