// Fills a plant with the data of a biogas plant that also trades, deterministically (a fixed seed,
// fixed dates), so that every window and journal of the program has something to show. The build
// makes the demo plant with it; the decade scale gives the bench a plant of ten busy years.
//
//   make_plant SCALE BASE OUT   BASE (a plant at the current version, the master-data template
//                               of the demo plant) filled at SCALE into OUT
//
// SCALE is "demo" (one year), "decade" (ten years of a busy site) or "small" (a few rows of
// everything, for the tests). OUT is replaced only when it is complete.
#include "common/betrieb.h"
#include "common/documentstore.h"
#include "common/standardwerte.h"
#include "feeding/feedingstore.h"
#include "plant/upgrade.h"
#include "platform/currency.h"
#include "platform/db.h"
#include "platform/filelock.h"
#include "platform/globals.h"
#include "platform/sqlfilter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Scale
{
    int firstYear = 2025;
    int years = 1;
    int addresses = 0; // besides those the template holds
    int articles = 0;  // merchandise articles besides the plant's own
    int vehicles = 0;
    int fields = 0;
    int documents = 0; // business and internal documents together, spread over the kinds
    int positions = 0; // per business document on average (ten of every thirteen documents)
    int weighings = 0;
    int hours = 0; // rows of hourly values from the first day on
    int workingTime = 0;
    int fuellings = 0;
    int feedingRows = 0; // components booked, ten to a feeding
    int analyses = 0;
    int contracts = 0;
    int maintenance = 0;
};

std::optional<Scale> scaleNamed(const QString &name)
{
    Scale s;
    if (name == QLatin1String("demo")) {
        s = {2025, 1, 60, 30, 8, 24, 390, 4, 1500, 8760, 700, 250, 3650, 60, 8, 24};
        return s;
    }
    if (name == QLatin1String("decade")) {
        s = {2016, 10, 20000, 5000, 60, 400, 100000, 13, 250000, 87600, 50000, 20000, 100000, 10000, 200, 1000};
        return s;
    }
    if (name == QLatin1String("small")) {
        s = {2025, 1, 12, 4, 4, 4, 40, 2, 20, 48, 10, 5, 40, 4, 2, 3};
        return s;
    }
    return std::nullopt;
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
    return QStringLiteral("%1%200").arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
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
    Plant(const QSqlDatabase &db, const Scale &scale) : m_db(db), m_s(scale), m_rng(20250101) {}

    void fill()
    {
        const std::pair<const char *, void (Plant::*)()> steps[] = {
            {"master data", &Plant::masterData},  {"hourly values", &Plant::hourlyValues},
            {"weighings", &Plant::weighings},     {"documents", &Plant::documents},
            {"feedings", &Plant::feedings},       {"fuellings", &Plant::fuellings},
            {"maintenance", &Plant::maintenance}, {"contracts", &Plant::contracts},
            {"analyses", &Plant::analyses},       {"working time", &Plant::workingTime}};
        for (const auto &[name, step] : steps) {
            try {
                (this->*step)();
            } catch (const DbError &e) {
                throw Failure(QString::fromUtf8(name) + QStringLiteral(": ") + e.text);
            }
        }
    }

private:
    // One row; the statement of each column set is prepared once. Returns the new key.
    qint64 insert(const QString &table, const Values &values)
    {
        QString key = table;
        for (const auto &v : values)
            key += u'|' + QString::fromUtf8(v.first);
        auto it = m_statements.find(key);
        if (it == m_statements.end()) {
            QStringList names, marks;
            for (const auto &v : values) {
                names << Db::quotedName(QString::fromUtf8(v.first));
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
            q.bindValue(i, values[i].second);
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
    QDate first() const { return QDate(m_s.firstYear, 1, 1); }
    int days() const { return int(first().daysTo(QDate(m_s.firstYear + m_s.years, 1, 1))); }
    QDate someDay() { return first().addDays(below(days())); }

    struct Address
    {
        qint64 key;
        QString kuerzel;
        QString name;
        QString ort;
    };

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
        addresses();
        articles();
        vehiclesAndFields();
        measuredValues();
        analysisDefinitions();
        workDefinitions();
    }

    void addresses()
    {
        static const char *vornamen[] = {"Anna",   "Bernd",   "Claudia", "Dieter", "Eva",   "Frank",
                                         "Gisela", "Hans",    "Ines",    "Jürgen", "Karin", "Lukas",
                                         "Monika", "Norbert", "Petra",   "Rainer"};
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
                              {"Land", builtin(QStringLiteral("Länder"))},
                              {"Staat", builtin(QStringLiteral("Staaten"))},
                              {"Bezirk", builtin(QStringLiteral("Bezirke"))}};
        for (int i = 0; i < m_s.addresses; ++i) {
            const int rolle = i % 8;
            const QString vorname = QString::fromUtf8(vornamen[i % 16]);
            QString name = QString::fromUtf8(namen[(i / 16 + i) % 20]);
            if (rolle == 5)
                name = QStringLiteral("Transporte ") + name;
            else if (rolle == 1 || rolle == 4)
                name = QStringLiteral("Landwirtschaft ") + name;
            const auto *ort = orte[i % 8];
            const QString kuerzel = QStringLiteral("A%1").arg(i + 1, 5, 10, QChar(u'0'));
            const QString zeile = name + QStringLiteral(", ") + vorname;
            Values v{{"aktiv", 1},
                     {"status", 0},
                     {"kürzel", kuerzel},
                     {"Namenszeile", zeile},
                     {"Name", name},
                     {"Vorname", vorname},
                     {"Anrede", i % 2 ? QStringLiteral("Frau") : QStringLiteral("Herr")},
                     {"Straße", QStringLiteral("Dorfstraße %1").arg(i % 90 + 1)},
                     {"Plz", QString::fromUtf8(ort[0])},
                     {"Ort", QString::fromUtf8(ort[1])},
                     {"Telefon", QStringLiteral("05191 %1").arg(100000 + i * 7)},
                     {"Zuordnungkunde", rolle == 0 || rolle == 7 ? 1 : 0},
                     {"ZuordnungLieferant", rolle == 1 || rolle == 4 || rolle == 7 ? 1 : 0},
                     {"ZuordnungMitarbeiter", rolle == 2 ? 1 : 0},
                     {"ZuordnungFahrer", rolle == 2 || rolle == 5 ? 1 : 0},
                     {"Zuordnunginteressent", rolle == 3 ? 1 : 0},
                     {"ZuordnungEigentuemer", rolle == 4 || rolle == 1 ? 1 : 0},
                     {"ZuordnungFirma", rolle == 5 || rolle == 6 ? 1 : 0}};
            v += builtins;
            const qint64 k = insert(QStringLiteral("Kunden"), v);
            const Address a{k, kuerzel, zeile, QString::fromUtf8(ort[1])};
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
    }

    void articles()
    {
        // The plant's own: the silages are bought on contract, diesel is fuelled, oil is used up
        // in maintenance.
        for (const char *k : {"MS", "GS", "GPS", "ZR"})
            exec(QStringLiteral("UPDATE Artikel SET ZuordnungVertrag = 1, BezeichnungVertrag = bezeichnung WHERE "
                                "\"kürzel\" = ?"),
                 {QString::fromUtf8(k)});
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
        m_diesel = article("DIESEL");
        m_products = {article("STROM"), article("WAERME"), article("GR")};

        // Merchandise with price tiers: 1 from one unit, then cheaper from 10, 50 and 200.
        static const char *waren[] = {"Motoröl 15W-40", "Hydrauliköl HLP 46", "Schmierfett", "AdBlue",
                                      "Siliermittel",   "Silofolie",          "Netzfolie",   "Kalkammonsalpeter",
                                      "Saatgut Mais",   "Saatgut Grünroggen", "Keilriemen",  "Ölfilter"};
        const qint64 gruppe = key(QStringLiteral("SELECT Lnummer FROM Artikelgruppen WHERE Aktiv = 1 ORDER BY "
                                                 "Nummer DESC"));
        const qint64 stueck = numbered("Einheiten", 1);
        const qint64 lager = numbered("Lagerstellen", 8);
        const qint64 liste = numbered("Preislisten", 1);
        for (int i = 0; i < m_s.articles; ++i) {
            const QString name =
                QString::fromUtf8(waren[i % 12]) + (i < 12 ? QString() : QStringLiteral(" %1").arg(i / 12 + 1));
            const bool verbrauch = i % 12 < 3 || i % 12 >= 10;
            const qint64 k =
                insert(QStringLiteral("Artikel"), {{"kürzel", QStringLiteral("W%1").arg(i + 1, 4, 10, QChar(u'0'))},
                                                   {"bezeichnung", name},
                                                   {"kurzbezeichnung", name.left(10)},
                                                   {"Aktiv", 1},
                                                   {"status", 0},
                                                   {"Artikelgruppe", gruppe},
                                                   {"Einheit", stueck},
                                                   {"lagerstelle", lager},
                                                   {"Verkaufsartikel", 1},
                                                   {"Komponente", 0},
                                                   {"Erzeugnis", 0},
                                                   {"VerbrauchsArtikel", verbrauch ? 1 : 0},
                                                   {"kommamenge", 0},
                                                   {"kommapreis", 2},
                                                   {"menge1", cur(10)},
                                                   {"menge2", cur(50)},
                                                   {"Menge3", cur(200)},
                                                   {"gebinde1", builtin(QStringLiteral("Gebinde"))},
                                                   {"gebinde2", builtin(QStringLiteral("Gebinde"))},
                                                   {"gebinde3", builtin(QStringLiteral("Gebinde"))},
                                                   {"Standort", builtin(QStringLiteral("Standorte"))},
                                                   {"Lieferant", m_suppliers[i % m_suppliers.size()].key},
                                                   {"Verrechnungeinheit", 1}});
            const double preis = 5 + (i * 37 % 200);
            insert(QStringLiteral("Preise"), {{"status", 0},
                                              {"artikel", k},
                                              {"preisliste", liste},
                                              {"preis", cur(preis)},
                                              {"preis1", cur(preis * 0.95)},
                                              {"preis2", cur(preis * 0.9)},
                                              {"preis3", cur(preis * 0.85)}});
            m_goods << Good{k, preis};
            if (verbrauch)
                m_consumables << k;
        }
        for (const char *k : {"GR", "STROM", "WAERME", "TRANSP"}) {
            const qint64 a = article(k);
            m_goods << Good{
                a, Currency::fromSql(
                       QVariant(
                           key(QStringLiteral("SELECT CAST(preis AS REAL) * 100 FROM Preise WHERE artikel = ?"), {a})))
                           .toDouble() /
                       100};
        }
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
        static const char *bereiche[] = {"Fütterung", "Wartung BHKW", "Büro", "Ernte"};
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
        static const char *arbeiten[] = {"Ölwechsel BHKW", "Zündkerzen BHKW", "Abschmieren", "Filterwechsel"};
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
            const double jahr = std::sin(2 * M_PI * d.dayOfYear() / 365.0);
            const double tag = std::sin(2 * M_PI * (h % 24) / 24.0);
            Values v{{"Datum", day(d)}, {"Stunde", h % 24}};
            for (int n = 0; n < m_measured.size(); ++n) {
                const Reading &r = m_measured[n];
                const double mitte = (r.von + r.bis) / 2, halb = (r.bis - r.von) / 2;
                const double x = mitte + halb * (0.45 * jahr + 0.35 * tag + 0.2 * (2 * m_rng.generateDouble() - 1));
                v.append({spalten[n], cur(std::round(x * 10) / 10)});
            }
            insert(QStringLiteral("MesswerteStunde"), v);
        }
    }

    void weighings()
    {
        const qint64 zuordnung = builtin(QStringLiteral("Zuordnungen"));
        const qint64 keinFahrzeug = builtin(QStringLiteral("Fahrzeuge"));
        const QList<qint64> substrate = m_components.mid(0, 4);
        for (int i = 0; i < m_s.weighings; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.weighings));
            const Field &f = m_fields[below(m_fields.size())];
            const Address &a = m_owners[f.owner];
            const Address &fahrer = m_drivers[below(m_drivers.size())];
            const qint64 artikel = substrate[below(substrate.size())];
            const double leer = 11000 + below(30) * 100, netto = 8000 + below(140) * 100;
            const double tm = 28 + below(100) / 10.0, preis = 38;
            insert(QStringLiteral("Wiegungen"), {{"status", 0},
                                                 {"Aktiv", 1},
                                                 {"nummer", i + 1},
                                                 {"Datum", day(d)},
                                                 {"Zeit", hhmmss(7 + i % 11, i * 7 % 60)},
                                                 {"Gesamtgewicht", cur(leer + netto)},
                                                 {"Leergewicht", cur(leer)},
                                                 {"Leergewichtverwenden", 0},
                                                 {"Nettogewicht", cur(netto)},
                                                 {"Richtung", 1},
                                                 {"Ladung", 1},
                                                 {"Schlag", f.key},
                                                 {"Schlagnummer", f.nummer},
                                                 {"Adresse", a.key},
                                                 {"Adressenummer", a.kuerzel},
                                                 {"Adressebezeichnung", a.name},
                                                 {"artikel", artikel},
                                                 {"Fahrzeug1", m_tractors[below(m_tractors.size())]},
                                                 {"Fahrzeug2", m_trailers[below(m_trailers.size())]},
                                                 {"Fahrzeug3", keinFahrzeug},
                                                 {"zuordnung", zuordnung},
                                                 {"Fahrer", fahrer.key},
                                                 {"FahrerKürzel", fahrer.kuerzel},
                                                 {"Anmerkung", QString()},
                                                 {"Ok", 1},
                                                 {"TM", cur(tm)},
                                                 {"NettoTM", cur(netto * tm / 100)},
                                                 {"Preis", cur(preis)},
                                                 {"Betrag", cur(netto / 1000 * preis)},
                                                 {"Lagerstelle", numbered("Lagerstellen", 1 + i % 2)},
                                                 {"Km", cur(f.nummer % 12 + 1)},
                                                 {"Vertragslieferung", 0}});
        }
    }

    // One head of `Vorgänge` and its movements.
    struct Line
    {
        qint64 artikel;
        double menge, preis;
    };
    qint64 document(int art, double nummer, const QDate &d, const Address &a, const QList<Line> &lines,
                    const Values &extra = {})
    {
        double netto = 0, menge = 0;
        for (const Line &l : lines) {
            netto += l.menge * l.preis;
            menge += l.menge;
        }
        netto = std::round(netto * 100) / 100;
        const double ust = std::round(netto * 19) / 100;
        Values head{{"status", 0},
                    {"Aktiv", 1},
                    {"Art", art},
                    {"nummer", nummer},
                    {"Datum1", day(d)},
                    {"Datum2", QStringLiteral("0")},
                    {"Kunde", a.key},
                    {"Kundenkürzel", a.kuerzel},
                    {"Kundenname", a.name},
                    {"Rechnungsadresse1", a.name},
                    {"Rechnungsadresse2", a.ort},
                    {"kommastellenmenge", 2},
                    {"KommastellenPreis", 2},
                    {"Nettosumme", cur(netto)},
                    {"ustsumme", cur(ust)},
                    {"Bruttosumme", cur(netto + ust)},
                    {"EndSumme", cur(netto + ust)},
                    {"Mengensumme", cur(menge)},
                    {"netto", 1},
                    {"steuergruppe", numbered("Steuergruppen", 1)},
                    {"preisliste", numbered("Preislisten", 1)},
                    {"zahlungsziel", numbered("Zahlungsziele", 1)},
                    {"Standort", builtin(QStringLiteral("Standorte"))},
                    {"Mitarbeiter", builtin(QStringLiteral("Kunden"))},
                    {"Tour", builtin(QStringLiteral("Touren"))},
                    {"Bankverbindung", builtin(QStringLiteral("Bankverbindungen"))},
                    {"lagerstelle", builtin(QStringLiteral("Lagerstellen"))},
                    {"Zeit", QStringLiteral("100000")},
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
                                                  {"Zeit", QStringLiteral("100000")},
                                                  {"Belegeart", belegeart},
                                                  {"artikel", l.artikel},
                                                  {"Einheit", unitOf(l.artikel)},
                                                  {"Anzahl", cur(l.menge)},
                                                  {"mengeist", cur(l.menge)},
                                                  {"preis", cur(l.preis)},
                                                  {"wert", cur(std::round(l.menge * l.preis * 100) / 100)},
                                                  {"ustsatz", builtin(QStringLiteral("Steuersätze"))},
                                                  {"lagerstelle", numbered("Lagerstellen", 8)},
                                                  {"Lagerbewegung", 1},
                                                  {"erledigt", 0}});
        }
        return k;
    }

    // Offers to invoices and their purchase counterparts, stock-takings and the production.
    void documents()
    {
        const int verkauf[] = {1, 2, 3, 4, 7, 8}, zukauf[] = {13, 14, 17, 18};
        QHash<int, double> nummern;
        for (int i = 0; i < m_s.documents; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.documents));
            const int slot = i % 13;
            if (slot == 10 && i / 13 % 12 == 0) {
                stockTaking(d, ++nummern[20]);
                continue;
            }
            if (slot >= 10) {
                production(d, ++nummern[40]);
                continue;
            }
            const bool kauf = slot >= 6;
            const int art = kauf ? zukauf[slot - 6] : verkauf[slot];
            const Address &a = kauf ? m_suppliers[below(m_suppliers.size())] : m_customers[below(m_customers.size())];
            QList<Line> lines;
            const int n = std::max(1, m_s.positions + below(3) - 1);
            for (int p = 0; p < n; ++p) {
                const Good &g = m_goods[below(m_goods.size())];
                lines << Line{g.key, double(1 + below(60)), kauf ? g.preis * 0.7 : g.preis};
            }
            document(art, ++nummern[DocumentStore::belegeart(art)], d, a, lines, {{"Datum2", day(d.addDays(14))}});
        }
    }

    void stockTaking(const QDate &d, double nummer)
    {
        QList<Line> lines;
        for (qint64 k : m_components)
            lines << Line{k, double(100 + below(900)), 0};
        document(20, nummer, d, m_customers.first(), lines);
    }

    void production(const QDate &d, double nummer)
    {
        document(40, nummer, d, m_customers.first(),
                 {{m_products[0], double(11500 + below(1000)), 0.2},
                  {m_products[1], double(9500 + below(1000)), 0.05},
                  {m_products[2], double(60 + below(20)), 2}});
    }

    // Ten components a feeding, through the one writer the feeding window uses.
    void feedings()
    {
        const qint64 mischer = numbered("Lagerstellen", 4);
        const int anzahl = std::max(1, m_s.feedingRows / 10);
        QList<FeedingStore::Artikelzeile> zeilen;
        for (qint64 k : m_components)
            if (const auto z =
                    FeedingStore::artikelzeile(m_db, FeedingStore::ArtikelNach::Lnummer, k))
                zeilen << *z;
        if (zeilen.isEmpty())
            throw Failure(QStringLiteral("no feeding components"));
        for (int i = 0; i < anzahl; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / anzahl);
            FeedingStore::Feeding f = FeedingStore::ausFenster(4, 0);
            f.nummer = i + 1;
            f.datum1 = day(d);
            f.mischer = mischer;
            f.kommastellenmenge = 2;
            f.stamps = FeedingStore::Stamps::None;
            f.kopfZeit = hhmmss(6 + i % 3, 0);
            f.zeilenZeit = f.kopfZeit;
            Currency summe;
            for (int c = 0; c < 10; ++c) {
                FeedingStore::Component k =
                    FeedingStore::komponente(zeilen[c % zeilen.size()], c + 1);
                k.mengesoll = Currency::fromInt(2 + c % 4);
                k.mengeist = Currency::fromDouble(k.mengesoll.toDouble() + (below(41) - 20) / 100.0);
                summe = summe + k.mengeist;
                f.components << k;
            }
            f.mengensumme = summe;
            f.mengensumme2 = summe;
            FeedingStore::write(m_db, f);
        }
    }

    void fuellings()
    {
        for (int i = 0; i < m_s.fuellings; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.fuellings));
            const qint64 fahrzeug = m_tractors[i % m_tractors.size()];
            const double liter = 80 + below(220);
            document(42, i + 1, d, m_employees[below(m_employees.size())], {{m_diesel, liter, 1.5}},
                     {{"Fahrzeug", fahrzeug}, {"Zapfsäule", m_pump}, {"Bh", cur(100 + i * 3)}});
        }
    }

    void maintenance()
    {
        for (int i = 0; i < m_s.maintenance; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.maintenance));
            QList<Line> lines;
            for (int p = 0; p < 2 && !m_consumables.isEmpty(); ++p)
                lines << Line{m_consumables[below(m_consumables.size())], double(1 + below(5)), 12};
            document(41, i + 1, d, m_employees[below(m_employees.size())], lines,
                     {{"Wartungsarbeit", m_maintenanceKinds[i % m_maintenanceKinds.size()]},
                      {"Fahrzeug", m_tractors[i % m_tractors.size()]},
                      {"Bh", cur(500 * (i + 1))}});
        }
    }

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
            const int jahr = m_s.firstYear + i % m_s.years;
            double flaeche = 0;
            for (const Field &f : felder)
                flaeche += f.flaeche;
            const qint64 k = insert(QStringLiteral("Vertraege"),
                                    {{"Status", 0},
                                     {"Aktiv", 1},
                                     {"Nummer", i + 1},
                                     {"Datum", day(QDate(jahr, 3, 1 + i % 28))},
                                     {"Erntejahr", jahr},
                                     {"Lieferant", a.key},
                                     {"LieferantKuerzel", a.kuerzel},
                                     {"LieferantBezeichnung", a.name},
                                     {"Artikel", artikel},
                                     {"Einheit", tonne},
                                     {"Preis", cur(36 + i % 6)},
                                     {"VerrechnungTM", 1},
                                     {"TMBasis", cur(33)},
                                     {"ZuschlagTMBasis", cur(1)},
                                     {"AbschlagTMBasis", cur(1)},
                                     {"Vertragsflaeche", cur(flaeche)},
                                     {"Vertragsmenge", cur(flaeche * 45)},
                                     {"KommastellenMenge", 2},
                                     {"KommastellenPreis", 2},
                                     {"Vertragsbedingungen", QStringLiteral("Lieferung frei Fahrsilo.")},
                                     {"Kopien", 1}});
            for (int p = 0; p < felder.size(); ++p) {
                const Field &f = felder[p];
                insert(QStringLiteral("VertraegeDetails"), {{"LNrVertrag", k},
                                                            {"Position", p + 1},
                                                            {"Schlag", f.key},
                                                            {"SchlagNummer", f.nummer},
                                                            {"Flaeche", cur(f.flaeche)},
                                                            {"Menge", cur(f.flaeche * 45)},
                                                            {"Sorte", builtin(QStringLiteral("Sorten"))}});
            }
        }
    }

    void analyses()
    {
        static const char *wert[] = {"AWert1", "AWert2", "AWert3", "AWert4", "AWert5",
                                     "AWert6", "AWert7", "AWert8", "AWert9", "AWert10"};
        static const char *par[] = {"Aparameter1", "Aparameter2", "Aparameter3", "Aparameter4", "Aparameter5",
                                    "Aparameter6", "Aparameter7", "Aparameter8", "Aparameter9", "Aparameter10"};
        const qint64 kein = builtin(QStringLiteral("Analyseparameter"));
        const qint64 fermenter = numbered("Lagerstellen", 5);
        for (int i = 0; i < m_s.analyses; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.analyses));
            const Kind &kind = m_analysisKinds[i % 2];
            const Address &probe = m_employees[i % m_employees.size()];
            Values v{{"Status", 0},
                     {"Aktiv", 1},
                     {"Nummer", i + 1},
                     {"Analyse", kind.key},
                     {"AnalyseNummer", kind.nummer},
                     {"AnalyseBezeichnung", kind.name},
                     {"Artikel", i % 2 ? builtin(QStringLiteral("Artikel")) : m_components[i / 2 % 4]},
                     {"Lagerstelle", i % 2 ? fermenter : numbered("Lagerstellen", 1)},
                     {"Probenehmer", probe.key},
                     {"ProbenehmerKuerzel", probe.kuerzel},
                     {"ProbenehmerBezeichnung", probe.name},
                     {"DatumProbennahme", day(d)},
                     {"UhrzeitProbennahme", QStringLiteral("090000")},
                     {"Untersucher", m_suppliers[0].key},
                     {"DatumUntersuchung", day(d.addDays(2))},
                     {"UhrzeitUntersuchung", QStringLiteral("140000")}};
            for (int n = 0; n < 10; ++n) {
                const bool da = n < kind.parameter.size();
                v.append({par[n], da ? m_parameters[kind.parameter[n]].key : kein});
                if (da) {
                    const Reading &r = m_parameters[kind.parameter[n]];
                    v.append({wert[n], cur(std::round(between(r.von, r.bis) * 100) / 100)});
                }
            }
            insert(QStringLiteral("Analysen"), v);
        }
    }

    void workingTime()
    {
        for (int i = 0; i < m_s.workingTime; ++i) {
            const QDate d = first().addDays(qint64(i) * days() / std::max(1, m_s.workingTime));
            const Address &m = m_employees[i % m_employees.size()];
            const auto &bereich = m_workAreas[i % m_workAreas.size()];
            const int von = 6 + i % 4, dauer = 2 + i % 6;
            insert(QStringLiteral("Arbeitszeit"), {{"Status", 0},
                                                   {"Mitarbeiter", m.key},
                                                   {"MitarbeiterKürzel", m.kuerzel},
                                                   {"MitarbeiterNamenszeile", m.name},
                                                   {"Arbeitsbereich", bereich.first},
                                                   {"ArbeitsbereichNummer", i % m_workAreas.size() + 1},
                                                   {"ArbeitsbereichBezeichnung", bereich.second},
                                                   {"Datum", day(d)},
                                                   {"UhrzeitVon", hhmmss(von, 0)},
                                                   {"UhrzeitBis", hhmmss(von + dauer, 30)},
                                                   {"Arbeitszeit", cur(dauer + 0.5)},
                                                   {"manuell", 0}});
        }
    }

    struct Good
    {
        qint64 key;
        double preis;
    };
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

    QSqlDatabase m_db;
    Scale m_s;
    QRandomGenerator m_rng;
    QHash<QString, QSqlQuery> m_statements;
    QHash<QString, qint64> m_builtin, m_numbered;
    QHash<qint64, QVariant> m_units;
    QList<Address> m_customers, m_suppliers, m_employees, m_drivers, m_owners;
    QList<qint64> m_components, m_products, m_consumables, m_tractors, m_trailers, m_maintenanceKinds;
    QList<Good> m_goods;
    QList<Field> m_fields;
    QList<Reading> m_measured, m_parameters;
    QList<Kind> m_analysisKinds;
    QList<std::pair<qint64, QString>> m_workAreas;
    qint64 m_diesel = 0, m_pump = 0;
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
    if (args.size() != 3)
        return fail(QStringLiteral("Aufruf: make_plant demo|decade|small BASE OUT"));
    const std::optional<Scale> scale = scaleNamed(args[0]);
    if (!scale)
        return fail(args[0] + QStringLiteral(": unknown scale"));
    QElapsedTimer timer;
    timer.start();
    // The plant is filled under another name beside OUT and takes OUT's place when complete.
    const QFileInfo out(args[2]);
    const QString part = out.absoluteDir().filePath(QStringLiteral("~") + out.fileName());
    QFile::remove(part);
    if (!QFile::copy(args[1], part))
        return fail(args[1] + QStringLiteral(" cannot be copied to ") + part);
    QFile::setPermissions(part, QFile::permissions(part) | QFile::WriteOwner);
    const auto abandon = [&](const QString &text) {
        Betrieb::schliessen();
        QFile::remove(FileLock::lockFileFor(part));
        QFile::remove(part);
        return fail(text);
    };
    {
        // Opened as the program opens a plant, so that the writers shared with the windows find
        // the plant's defaults.
        g().Datenpfad = out.absolutePath();
        g().Betriebsdatei = QFileInfo(part).fileName();
        DbError opened;
        const QSqlDatabase db = Betrieb::datenbank(&opened);
        if (opened)
            return abandon(opened.text);
        const int current = Upgrade::Registry::instance().currentVersion();
        if (Upgrade::storedVersion(db).value_or(-1) != current)
            return abandon(args[1] + QStringLiteral(" is not at structure version %1").arg(current));
        try {
            StandardwerteLaden();
            TransactionGuard tx(db);
            Plant(db, *scale).fill();
            // A broken reference would only show as a failed commit; name the first one.
            QSqlQuery check(db);
            if (Db::query(check, QStringLiteral("PRAGMA foreign_key_check")) || check.next())
                throw Failure(
                    QStringLiteral("%1 row %2 names a missing row of %3")
                        .arg(check.value(0).toString(), check.value(1).toString(), check.value(2).toString()));
            check.finish();
            if (DbError e = tx.commit())
                throw Failure(e.text);
        } catch (const Failure &f) {
            return abandon(f.text);
        } catch (const DbError &e) {
            return abandon(e.text);
        }
    }
    Betrieb::schliessen();
    QFile::remove(FileLock::lockFileFor(part));
    QFile::remove(args[2]);
    if (!QFile::rename(part, args[2]))
        return fail(part + QStringLiteral(" cannot be renamed to ") + args[2]);
    std::printf("make_plant: %s plant %s in %.1f s, %.1f MB\n", qPrintable(args[0]), qPrintable(args[2]),
                timer.nsecsElapsed() / 1e9, QFileInfo(args[2]).size() / 1e6);
    return 0;
}
