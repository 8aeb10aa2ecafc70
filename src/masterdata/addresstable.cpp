#include "addresstable.h"

#include "cataloguetable.h"

#include "common/datacontrol.h"
#include "common/loadedrecord.h"
#include "common/numbers.h"
#include "common/progress.h"
#include "common/sqlidentifier.h"
#include "common/stampvalues.h"
#include "common/storesave.h"
#include "platform/clock.h"
#include "platform/currency.h"
#include "platform/boundstatement.h"
#include "platform/db.h"
#include "platform/likebounds.h"
#include "platform/numberederror.h"
#include "platform/rights.h"
#include "platform/sqlcursor.h"

#include <QBitArray>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <map>
#include <memory>


namespace AddressTable {

const QList<Spalte> &spalten()
{
    auto s = [](const char *caption, const char *feld, const char *filter, const char *sortierung) {
        return Spalte{QString::fromUtf8(caption), QString::fromUtf8(feld), QString::fromUtf8(filter),
                      QString::fromUtf8(sortierung)};
    };
    static const QList<Spalte> liste{
        s("Kürzel", "kürzel", "kürzel", "Kürzel"),
        s("Name", "Namenszeile", "name", "Name,Vorname"),
        s("Plz", "Plz", "plz", "Plz,Name,Vorname"),
        s("Ort", "Ort", "ort", "Ort,Name,Vorname"),
        s("Straße", "Straße", "straße", "Straße,Ort,Name,Vorname"),
        s("Branche", "Branche", "branche", "Branche,Name,Vorname"),
        s("Namezusatz", "Namezusatz", "namezusatz", "Namezusatz,Name,Vorname"),
        s("Kontaktperson", "Kontaktperson", "kontaktperson", "Kontaktperson,Name,Vorname"),
        s("UID", "UID", "uid", "UID,Name,Vorname"),
        s("Telefon", "Telefon", "telefon", "Telefon,Name,Vorname"),
        s("Telefax", "Telefax", "telefax", "Telefax,Name,Vorname"),
        s("Mobil", "Mobil", "mobil", "Mobil,Name,Vorname"),
        s("Email", "EMail", "email", "Email,Name,Vorname"),
        s("Internet", "Internet", "internet", "Internet,Name,Vorname"),
        s("Geschäftszeit", "Geschäftszeit", "geschäftszeit", "Geschäftszeit,Name,Vorname"),
    };
    return liste;
}

QString sortierung(const QString &gespeichert)
{
    for (const Spalte &s : spalten())
        if (s.sortierung == gespeichert)
            return gespeichert;
    return spalten().first().sortierung;
}

QString rollenBedingung(int eintrag)
{
    if (eintrag < 0 || eintrag > 23 || eintrag == 2)
        return {};
    static const char *const Rollen[] = {"",
                                         "zuordnungkunde",
                                         "zuordnunglieferant",
                                         "zuordnunginteressent",
                                         "ZuordnungEigentuemer",
                                         "ZuordnungMitarbeiter",
                                         "ZuordnungFahrer",
                                         "ZuordnungFirma"};
    // Three entries per role (active, inactive, all) after the three over all addresses.
    const int rolle = eintrag / 3;
    const int art = eintrag % 3;
    QString b;
    if (rolle > 0)
        b = QStringLiteral(" and %1 = 1").arg(QLatin1String(Rollen[rolle]));
    if (art == 0)
        b += QStringLiteral(" and aktiv = 1");
    else if (art == 1)
        b += QStringLiteral(" and aktiv = 0");
    return b;
}

Listing listing(const QStringList &filterTexte, int eintrag, const QString &sortierungsText)
{
    Listing l;
    l.condition = QStringLiteral("aktiv <> -1 ");
    for (int i = 0; i < spalten().size(); ++i) {
        const QString text = filterTexte.value(i).trimmed();
        if (text.isEmpty())
            continue;
        const QString spalte = quoted(spalten()[i].filter);
        l.condition += QStringLiteral("and %1 like ? escape '\\' ").arg(spalte);
        l.binds << Db::likePrefixPattern(text);
        // The number and the name have indexes that narrow the rows to the typed letter's
        // range before the pattern is checked.
        if (i == 0 || i == 1)
            if (const auto grenzen = Db::likePrefixBounds(text)) {
                l.condition += QStringLiteral("and %1 >= ? and %1 < ? ").arg(spalte);
                l.binds << grenzen->first << grenzen->second;
            }
    }
    l.condition += rollenBedingung(eintrag);
    for (const QString &feld : sortierung(sortierungsText).split(u','))
        l.source.order.append({feld, false, QStringLiteral("DE")});
    l.source.order.append({QStringLiteral("Lnummer"), false, {}});
    // The list reads what it shows; the window reads the whole row of the address it loads.
    QStringList felder{QStringLiteral("Lnummer")};
    for (const Spalte &s : spalten())
        felder << quoted(s.feld);
    l.source.columns = felder.join(u',');
    l.source.from = QStringLiteral("Kunden");
    l.source.filter = l.condition;
    l.source.binds = l.binds;
    l.sql = l.source.sql();
    return l;
}

QString adressenAbfrage()
{
    return QStringLiteral("select * from Adressen where Kunde = ? order by nummer, Lnummer");
}

QVector<Adresssatz> adressen(const QSqlDatabase &db, qint64 kunde)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(adressenAbfrage()))
        throw DbError::fromQt(q.lastError());
    return adressen(q, kunde);
}

namespace {

// Reads the address rows of a statement over `Adressen` with every column.
class AddressRowReader
{
public:
    explicit AddressRowReader(const QSqlRecord &r) : AddressRowReader(namen(r)) {}
    // The statement's column names in their order.
    explicit AddressRowReader(const QStringList &spalten)
    {
        const auto index = [&](const QString &name) {
            for (int i = 0; i < spalten.size(); ++i)
                if (spalten[i].compare(name, Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        };
        m_kunde = index(QStringLiteral("Kunde"));
        m_nummer = index(QStringLiteral("nummer"));
        for (const AdressSpalte &s : Adressspalten())
            m_index << index(s.spalte);
    }
    Adresssatz operator()(const QSqlQuery &q) const
    {
        return lesen([&q](int i) { return q.value(i); });
    }
    // The address a row belongs to, and what a save writes of its 28 columns.
    qint32 kunde(const QVariantList &zeile) const { return qint32(zeile.value(m_kunde).toLongLong()); }
    QVariantList gespeichert(const QVariantList &zeile) const
    {
        QVariantList werte;
        werte.reserve(m_index.size());
        for (int i = 0; i < m_index.size(); ++i)
            werte << Adressspalten()[i].gespeichert(zeile.value(m_index[i]));
        return werte;
    }

private:
    static QStringList namen(const QSqlRecord &r)
    {
        QStringList n;
        for (int i = 0; i < r.count(); ++i)
            n << r.fieldName(i);
        return n;
    }
    template <class Wert> Adresssatz lesen(const Wert &wert) const
    {
        Adresssatz a;
        a.Kunde = qint32(wert(m_kunde).toLongLong());
        a.Nummer = qint16(wert(m_nummer).toInt());
        for (int i = 0; i < m_index.size(); ++i)
            Adressspalten()[i].lesen(a, wert(m_index[i]));
        return a;
    }

    int m_kunde = -1;
    int m_nummer = -1;
    QVector<int> m_index;
};

} // namespace

QVector<Adresssatz> adressen(QSqlQuery &q, qint64 kunde)
{
    Db::rebind(q, {kunde});
    if (const DbError e = Db::exec(q))
        throw e;
    const auto fertig = qScopeGuard([&q] { q.finish(); });
    const AddressRowReader lesen(q.record());
    QVector<Adresssatz> saetze;
    while (q.next())
        saetze << lesen(q);
    return saetze;
}

namespace {

void replaceAddresses(const QSqlDatabase &db, qint64 kunde, int aktiv, const QVector<Adresssatz> &saetze)
{
    if (const DbError e = Db::exec(db, QStringLiteral("delete from Adressen where Kunde = ?"), {kunde}))
        throw e;
    QStringList namen{QStringLiteral("Kunde"), QStringLiteral("status"), QStringLiteral("Aktiv")};
    for (const AdressSpalte &s : Adressspalten())
        namen << quoted(s.spalte);
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("insert into Adressen (%1) values (%2)")
                       .arg(namen.join(u','), QStringList(namen.size(), QStringLiteral("?")).join(u','))))
        throw DbError::fromQt(q.lastError());
    for (const Adresssatz &a : saetze) {
        int i = 0;
        Db::bindValue(q, i++, kunde);
        Db::bindValue(q, i++, 0);
        Db::bindValue(q, i++, aktiv);
        for (const AdressSpalte &s : Adressspalten())
            Db::bindValue(q, i++, s.wert(a));
        if (const DbError e = Db::exec(q))
            throw e;
    }
}

// The columns the list reads go through its row, so that it shows them at once; the others
// are written by a statement of their own after the row.
Felder setFirstRow(DataControl &dat, const Felder &felder, const Adresssatz &erster)
{
    Felder alle = felder;
    for (const AdressSpalte &s : Adressspalten())
        alle << qMakePair(s.spalte, s.wert(erster));
    alle << qMakePair(QStringLiteral("Namenszeile"), QVariant(Namenszeile(erster.Name, erster.Vorname, erster.Titel)));
    Felder rest;
    for (const auto &[spalte, wert] : std::as_const(alle)) {
        if (dat.hasField(spalte))
            dat.setField(spalte, wert);
        else
            rest << qMakePair(spalte, wert);
    }
    return rest;
}

void writeRest(const QSqlDatabase &db, qint64 schluessel, const Felder &rest)
{
    if (rest.isEmpty())
        return;
    QStringList sets;
    QVariantList werte;
    for (const auto &[spalte, wert] : rest) {
        sets << quoted(spalte) + QStringLiteral(" = ?");
        werte << wert;
    }
    werte << schluessel;
    if (const DbError e = Db::exec(
            db, QStringLiteral("update Kunden set %1 where Lnummer = ?").arg(sets.join(QStringLiteral(", "))), werte))
        throw e;
}

} // namespace

const QStringList &roleColumns()
{
    static const QStringList spalten{
        QStringLiteral("Zuordnungkunde"),       QStringLiteral("ZuordnungLieferant"),
        QStringLiteral("ZuordnungMitarbeiter"), QStringLiteral("zuordnungeigentuemer"),
        QStringLiteral("Zuordnunginteressent"), QStringLiteral("ZuordnungFahrer"),
        QStringLiteral("ZuordnungFirma")};
    return spalten;
}

namespace {

// Whether writing `neu` into a column that holds `gespeichert` (as read back) leaves the column
// as it is: both null, or both of one storage class with the same value. Anything the column's
// affinity might turn into another value counts as a change.
bool storedAlike(const QVariant &gespeichert, const QVariant &neu)
{
    const bool altNull = SqlCursor::bindsNull(gespeichert);
    if (altNull || SqlCursor::bindsNull(neu))
        return altNull && SqlCursor::bindsNull(neu);
    const auto ganzzahl = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
        }
    };
    if (ganzzahl(gespeichert) && ganzzahl(neu))
        return gespeichert.toLongLong() == neu.toLongLong();
    if (gespeichert.typeId() != neu.typeId())
        return false;
    switch (neu.typeId()) {
    case QMetaType::QString:
        return gespeichert.toString() == neu.toString();
    case QMetaType::QByteArray:
        return gespeichert.toByteArray() == neu.toByteArray();
    case QMetaType::Double: {
        const double a = gespeichert.toDouble(), b = neu.toDouble();
        // A NaN binds as NULL, and 0.0 and -0.0 are equal but not the same value.
        return a == b && !std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    default:
        return false;
    }
}

// A statement prepared once and run straight on SQLite: in a run over thousands of addresses
// the driver's binding and wrapping of each value costs more than the write itself. Its failures
// are reported as the run's other statements report theirs.
template <class F>
auto gemeldet(F &&f)
{
    try {
        return f();
    } catch (const NumberedError &e) {
        throw DbError::fromSqlite(e.number(), e.description());
    }
}

class Anweisung
{
public:
    Anweisung(const QSqlDatabase &db, const QString &sql)
        : m_c(gemeldet([&] { return std::make_unique<SqlCursor>(db, sql); }))
    {
    }
    // Runs it with `werte` for its parameters; returns the rows it changed. Throws DbError.
    int run(const QVariantList &werte)
    {
        return gemeldet([&] { return m_c->execute(werte); });
    }
    // A read: binds `werte`, then `next` gives the rows. Throws DbError.
    void beginnen(const QVariantList &werte)
    {
        gemeldet([&] { m_c->bind(werte); });
    }
    bool next(QVariantList &zeile)
    {
        return gemeldet([&] {
            if (!m_c->next())
                return false;
            zeile = m_c->werte();
            return true;
        });
    }
    QStringList spalten() const { return m_c->columnNames(); }

private:
    std::unique_ptr<SqlCursor> m_c;
};

// One address of a rewrite run: its stored rows made into what the window writes for them.
class Rewriter
{
public:
    Rewriter(const QSqlDatabase &db, const RewriteRules &rules) : m_db(db), m_rules(rules)
    {
        QStringList namen{QStringLiteral("Kunde"), QStringLiteral("status"), QStringLiteral("Aktiv")};
        for (const AdressSpalte &s : Adressspalten())
            namen << quoted(s.spalte);
        m_insertSql = QStringLiteral("insert into Adressen (%1) values (%2)")
                          .arg(namen.join(u','), QStringList(namen.size(), QStringLiteral("?")).join(u','));
        // The columns a save sets, in its order: the fields', the first address row's, the name
        // line and the change stamp.
        m_felder << QStringLiteral("status") << QStringLiteral("Aktiv") << QStringLiteral("kürzel");
        m_felder += roleColumns();
        for (const auto &[spalte, table] : m_rules.references)
            m_felder << spalte;
        for (const auto &[spalte, eintraege] : m_rules.forms)
            m_felder << spalte;
        m_felder << QStringLiteral("Anmerkung") << QStringLiteral("kosten") << QStringLiteral("Schlüsselcode");
        for (const AdressSpalte &s : Adressspalten())
            m_felder << s.spalte;
        m_felder << QStringLiteral("Namenszeile") << QStringLiteral("LNrAenderung") << QStringLiteral("DatumAenderung")
                 << QStringLiteral("UhrzeitAenderung");
        // Each region column of the first row checked against its list, in the rules' order.
        for (const auto &[spalte, table] : m_rules.rowReferences)
            for (int i = 0; i < Adressspalten().size(); ++i)
                if (Adressspalten()[i].schluessel && Adressspalten()[i].spalte == spalte)
                    m_rowReferences << qMakePair(i, table);
        m_withoutRow = AddressRowReader(QStringList()).gespeichert({});
        for (int i = 0; i < Adressspalten().size(); ++i)
            for (auto &[spalte, platz] : m_nameParts)
                if (Adressspalten()[i].spalte == spalte)
                    platz = i;
        // The rights string an account page would show, by address: the first account row's.
        QSqlQuery q = prepared(QStringLiteral("select Kunde, Anmerkung from System order by Lnummer"));
        run(q, {});
        while (q.next())
            if (const qint64 k = q.value(0).toLongLong(); !m_rechte.contains(k))
                m_rechte.insert(k, q.value(1).toString());
    }

    // Reads the stored rows of the addresses a batch writes, two statements for all of them.
    // The batch's transaction holds the plant's write lock from before the reads, so what they
    // read is what each address holds when it is written.
    void readBatch(const QList<qint64> &keys)
    {
        prepareStatements();
        m_kunden.clear();
        m_zeilen.clear();
        QVariantList werte;
        for (qint64 k : keys)
            werte << k;
        const QString platzhalter = QStringList(keys.size(), QStringLiteral("?")).join(u',');
        QVariantList zeile;
        {
            Anweisung q(m_db, QStringLiteral("select * from Kunden where Lnummer in (%1)").arg(platzhalter));
            q.beginnen(werte);
            if (m_index.isEmpty()) {
                const QStringList spalten = q.spalten();
                QHash<QString, int> nachName;
                for (int i = 0; i < spalten.size(); ++i)
                    nachName.insert(spalten[i].toLower(), i);
                m_keyColumn = nachName.value(QStringLiteral("lnummer"), -1);
                for (const QString &f : std::as_const(m_felder))
                    m_index << nachName.value(f.toLower(), -1);
            }
            while (q.next(zeile))
                m_kunden.insert(zeile.value(m_keyColumn).toLongLong(), zeile);
        }
        Anweisung q(m_db, QStringLiteral("select * from Adressen where Kunde in (%1) order by Kunde, nummer, Lnummer")
                           .arg(platzhalter));
        q.beginnen(werte);
        const AddressRowReader lesen(q.spalten());
        while (q.next(zeile))
            m_zeilen[lesen.kunde(zeile)] << lesen.gespeichert(zeile);
    }

    // Writes the address again; false when the window could not have loaded it. Throws DbError.
    // The address must belong to the batch read last.
    bool write(qint64 key)
    {
        const auto gelesen = m_kunden.constFind(key);
        if (gelesen == m_kunden.constEnd())
            throw DbError::make(DbError::Kind::Other, Fehlernummer::RecordDeleted,
                                QStringLiteral("Der Datensatz wurde gelöscht"));
        m_zeile = *gelesen;
        std::optional<QVariantList> felder = kundenFelder();
        if (felder && m_rechte.contains(key)) {
            QList<bool> boxen(Rights::Boxes, false);
            if (!Rights::show(m_rechte.value(key), boxen))
                felder.reset();
        }
        if (!felder)
            return false;
        const auto zeilen = m_zeilen.constFind(key);
        const bool withoutRow = zeilen == m_zeilen.constEnd() || zeilen->isEmpty();
        const QVariantList erste = withoutRow ? m_withoutRow : asShown(zeilen->first());
        const int aktiv = felder->at(1).toInt();
        m_loeschen->run({key});
        for (qsizetype z = 0; z < (withoutRow ? 1 : zeilen->size()); ++z) {
            QVariantList werte{key, 0, aktiv};
            werte += z == 0 ? erste : zeilen->at(z);
            m_einfuegen->run(werte);
        }
        *felder += erste;
        const auto teil = [&](int i) { return erste.value(m_nameParts[i].second).toString(); };
        *felder << QVariant(Namenszeile(teil(0), teil(1), teil(2)));
        const StampValues stempel = stampNow();
        *felder << stempel.benutzer << QVariant(stempel.datum) << QVariant(stempel.zeit);
        // Only the columns whose value changes are set: the row ends the same, and an index
        // over columns that keep their values is left as it is.
        QVariantList werte;
        QBitArray gesetzt(int(felder->size()));
        for (int i = 0; i < felder->size(); ++i) {
            const QVariant &neu = felder->at(i);
            if (!storedAlike(gespeichert(i), neu)) {
                gesetzt.setBit(i);
                werte << neu;
            }
        }
        if (werte.isEmpty())
            return true;
        werte << key;
        if (aenderung(gesetzt).run(werte) == 0)
            throw DbError::make(DbError::Kind::Other, Fehlernummer::RecordDeleted,
                                QStringLiteral("Der Datensatz wurde gelöscht"));
        return true;
    }

    // Opens and ends the savepoint of one address inside the batch's transaction.
    void beginPart() { m_teil->run({}); }
    void endPart() { m_teilEnde->run({}); }
    void rollBackPart()
    {
        m_teilZurueck->run({});
        m_teilEnde->run({});
    }

    // Ends the batch's writes. The statements live from the batch's reads to its commit only:
    // between two batches the connection may open the plant's file anew (another workstation
    // replaced it), and nothing may stay prepared on the file it had.
    void endBatch()
    {
        for (auto &[table, l] : m_listen)
            l.suche.reset();
        m_aendern.clear();
        m_loeschen.reset();
        m_einfuegen.reset();
        m_teil.reset();
        m_teilEnde.reset();
        m_teilZurueck.reset();
    }

private:
    // The stamp of now, made anew when the second changes.
    const StampValues &stampNow()
    {
        const qint64 jetzt = Clock::now().toSecsSinceEpoch();
        if (jetzt != m_stampTime) {
            m_stamp = stampValuesNow();
            m_stampTime = jetzt;
        }
        return m_stamp;
    }
    QSqlQuery prepared(const QString &sql) const
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw DbError::fromQt(q.lastError());
        return q;
    }
    static void run(QSqlQuery &q, const QVariantList &werte)
    {
        Db::rebind(q, werte);
        if (const DbError e = Db::exec(q))
            throw e;
    }

    void prepareStatements()
    {
        endBatch();
        const QSqlDatabase &h = m_db;
        m_loeschen = std::make_unique<Anweisung>(h, QStringLiteral("delete from Adressen where Kunde = ?"));
        m_einfuegen = std::make_unique<Anweisung>(h, m_insertSql);
        m_teil = std::make_unique<Anweisung>(h, QStringLiteral("SAVEPOINT adresse"));
        m_teilEnde = std::make_unique<Anweisung>(h, QStringLiteral("RELEASE adresse"));
        m_teilZurueck = std::make_unique<Anweisung>(h, QStringLiteral("ROLLBACK TO adresse"));
    }

    // The update of the columns `gesetzt` marks, prepared once for each set of columns.
    Anweisung &aenderung(const QBitArray &gesetzt)
    {
        auto it = m_aendern.find(gesetzt);
        if (it != m_aendern.end())
            return **it;
        // Addresses of many shapes prepare a statement now and then rather than keep them all.
        if (m_aendern.size() >= 64)
            m_aendern.clear();
        QStringList sets;
        for (int i = 0; i < m_felder.size(); ++i)
            if (gesetzt.testBit(i))
                sets << quoted(m_felder[i]) + QStringLiteral(" = ?");
        return **m_aendern.insert(gesetzt, std::make_shared<Anweisung>(
                                                m_db, QStringLiteral("update Kunden set %1 where Lnummer = ?")
                                                                         .arg(sets.join(QStringLiteral(", ")))));
    }

    // What a run knows of the look-up list of one table: it offers every row a stored key names.
    struct Liste
    {
        QString table;
        QHash<qint64, bool> bekannt;       // the keys looked up so far, each once a run
        std::unique_ptr<Anweisung> suche; // prepared for the batch
    };
    Liste &liste(const QString &table)
    {
        Liste &l = m_listen[table];
        if (l.table.isNull())
            l.table = table;
        return l;
    }
    // Whether the list holds the key.
    bool vorhanden(Liste &l, qint64 key)
    {
        if (const auto it = l.bekannt.constFind(key); it != l.bekannt.constEnd())
            return *it;
        if (!l.suche)
            l.suche = std::make_unique<Anweisung>(
                m_db, QStringLiteral("select exists (select 1 from %1 where lnummer = ?)").arg(quoted(l.table)));
        l.suche->beginnen({key});
        QVariantList zeile;
        const bool da = l.suche->next(zeile) && zeile.value(0).toInt() != 0;
        // Read to its end, the statement holds nothing of the file until it runs again.
        while (l.suche->next(zeile)) {
        }
        l.bekannt.insert(key, da);
        return da;
    }
    // The same for the `i`th of `references`.
    bool vorhanden(qsizetype i, qint32 key)
    {
        if (m_referenceLists.size() <= i)
            m_referenceLists.resize(i + 1, nullptr);
        if (!m_referenceLists[i])
            m_referenceLists[i] = &liste(m_rules.references[i].second);
        return vorhanden(*m_referenceLists[i], key);
    }

    // The stored value of the `i`th column a save sets, in the address's `Kunden` row.
    QVariant gespeichert(qsizetype i) const { return m_index[i] < 0 ? QVariant() : m_zeile.value(m_index[i]); }

    // The values of the columns of `Kunden` the fields give back, in the order a save sets them
    // (the first columns of `m_felder`); none when a flag is a value its check box cannot show,
    // which ends the window's load.
    std::optional<QVariantList> kundenFelder()
    {
        // The places in `m_felder` of the flags and the number: status, Aktiv, kürzel, the role flags.
        constexpr int aktivFeld = 1, kuerzelFeld = 2, rollenFeld = 3;
        const auto text = [&](qsizetype i) { return gespeichert(i).toString(); };
        int flaggen[8];
        for (int i = 0; i < 8; ++i) {
            const QVariant v = gespeichert(i == 0 ? aktivFeld : rollenFeld + i - 1);
            const int x = v.isNull() ? 0 : v.value<int>();
            if (x != 0 && x != 1)
                return std::nullopt;
            flaggen[i] = x;
        }
        QVariantList f;
        f.reserve(m_felder.size());
        f << 0 << flaggen[0];
        // A text field gives back an empty text for a stored NULL, and a save writes that.
        const auto feld = [](const QString &t) { return QVariant(t.isNull() ? QStringLiteral("") : t); };
        // The number stays missing where it is: its index lets many addresses go without one but
        // only one have the empty number, so writing that would stop the run at the second.
        const QString nummer = text(kuerzelFeld).trimmed();
        f << QVariant((m_rules.number ? m_rules.number(nummer) : nummer).trimmed());
        for (int i = 1; i < 8; ++i)
            f << flaggen[i];
        for (qsizetype r = 0; r < m_rules.references.size(); ++r) {
            const QVariant v = gespeichert(f.size());
            const qint32 key = v.isNull() ? 0 : qint32(v.value<qint64>());
            f << QVariant(qint64(!v.isNull() && vorhanden(r, key) ? key : 0));
        }
        for (const auto &[spalte, eintraege] : m_rules.forms) {
            const QString name = text(f.size());
            f << QVariant(!name.isEmpty() && eintraege.contains(name) ? name : eintraege.value(0));
        }
        const QString anmerkung = text(f.size());
        f << feld(anmerkung.isEmpty() || !m_rules.note ? anmerkung : m_rules.note(anmerkung));
        const QVariant kosten = gespeichert(f.size());
        try {
            // Written as an amount is bound: its scaled integer.
            f << (kosten.isNull() ? QVariant() : Currency::fromSql(kosten).toSql());
        } catch (const CurrencyError &) {
            return std::nullopt;
        }
        const QString code = text(f.size());
        f << feld((m_rules.keyCode ? m_rules.keyCode(code) : code).trimmed());
        return f;
    }

    // The first address row as its fields give it back: texts as the fields keep them,
    // region keys their lists do not hold 0.
    QVariantList asShown(QVariantList werte)
    {
        const QList<AdressSpalte> &spalten = Adressspalten();
        for (int i = 0; i < spalten.size(); ++i) {
            const AdressSpalte &s = spalten[i];
            if (!s.text)
                continue;
            const QString gezeigt = werte[i].toString();
            werte[i] = s.gekuerzt((m_rules.field ? m_rules.field(i, gezeigt) : gezeigt).trimmed());
        }
        for (const auto &[i, table] : std::as_const(m_rowReferences))
            if (!vorhanden(liste(table), werte[i].toInt()))
                werte[i] = qint32(0);
        return werte;
    }

    QSqlDatabase m_db;
    const RewriteRules &m_rules;
    QString m_insertSql;
    QStringList m_felder;                      // the columns of `Kunden` a save sets, in its order
    QList<int> m_index;                        // their places in the rows read, -1 for none
    int m_keyColumn = -1;                      // the place of the key
    QList<QPair<int, QString>> m_rowReferences; // the region columns of an address row, with their lists
    QVariantList m_withoutRow;                  // what a save writes for an address without a row
    // The parts of the name line among the address columns.
    QPair<QString, int> m_nameParts[3]{
        {QStringLiteral("Name"), -1}, {QStringLiteral("Vorname"), -1}, {QStringLiteral("Titel"), -1}};
    // The batch's writes, prepared when it begins.
    std::unique_ptr<Anweisung> m_loeschen, m_einfuegen, m_teil, m_teilEnde, m_teilZurueck;
    QHash<QBitArray, std::shared_ptr<Anweisung>> m_aendern;
    QHash<qint64, QVariantList> m_kunden;        // the batch's `Kunden` rows by key
    QHash<qint64, QList<QVariantList>> m_zeilen; // what a save writes of the batch's address rows, in order
    QVariantList m_zeile;                        // the `Kunden` row of the address being written
    StampValues m_stamp;
    qint64 m_stampTime = -1;
    QHash<qint64, QString> m_rechte;
    std::map<QString, Liste> m_listen; // kept in place: `m_referenceLists` points into it
    QList<Liste *> m_referenceLists;
};

} // namespace

RewriteResult rewrite(const QSqlDatabase &db, const QList<qint64> &keys, const RewriteRules &rules,
                      Progress *progress)
{
    RewriteResult ergebnis;
    const int n = int(keys.size());
    if (n == 0)
        return ergebnis;
    // The run holds the plant's write lock for a batch of addresses at a time, not for all.
    constexpr int Stapel = 256;
    std::optional<TransactionGuard> tx;
    int stapelAnfang = 0;
    // A batch whose commit fails is lost whole: the run ends where it began.
    const auto abschliessen = [&] {
        if (!tx)
            return DbError();
        const DbError e = tx->commit();
        tx.reset();
        if (e)
            ergebnis.done = stapelAnfang;
        return e;
    };
    try {
        if (const DbError e = Db::followReplacedFile(db))
            throw e;
        Rewriter schreiber(db, rules);
        for (int i = 0; i < n; ++i) {
            if (progress) {
                // The box is told of each step of its bar, not of each address: its text costs
                // more to show than an address to write.
                if (const int prozent = i * 100 / n; i == 0 || prozent != (i - 1) * 100 / n)
                    progress->report(QStringLiteral("Adresse %1 von %2").arg(i + 1).arg(n), prozent);
                if (progress->stopRequested()) {
                    ergebnis.stopped = true;
                    break;
                }
            }
            if (i % Stapel == 0) {
                schreiber.endBatch();
                if (const DbError e = abschliessen())
                    throw e;
                tx.emplace(db);
                if (tx->beginError())
                    throw tx->beginError();
                stapelAnfang = i;
                schreiber.readBatch(keys.mid(i, Stapel));
            }
            // Each address a savepoint of its own: one the database refuses leaves the ones
            // before it stored.
            schreiber.beginPart();
            try {
                schreiber.write(keys[i]);
            } catch (const DbError &) {
                schreiber.rollBackPart();
                throw;
            }
            schreiber.endPart();
            ergebnis.done = i + 1;
        }
    } catch (const DbError &e) {
        ergebnis.error = e;
    }
    if (const DbError e = abschliessen()) {
        ergebnis.error = e;
        ergebnis.stopped = false;
    }
    return ergebnis;
}

qint64 speichern(DataControl &dat, Speichern art, const Felder &felder, int aktiv, const QVector<Adresssatz> &saetze,
                 const std::function<void(qint64)> &konto, DataControl *geladen)
{
    if (saetze.isEmpty())
        throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("Die Adresse hat keine Adresszeile"));
    const QSqlDatabase db = dat.database();
    bool angehaengt = false;
    bool geaendert = false;
    try {
        TransactionGuard tx(db);
        if (tx.beginError())
            throw tx.beginError();
        qint64 schluessel = 0;
        std::function<void()> gespeichert;
        if (art == Speichern::Aendern) {
            schluessel = dat.value(dat.currentRow(), QStringLiteral("Lnummer")).toLongLong();
            // What the window shows is written only over the address it loaded.
            DataControl &gezeigt = geladen ? *geladen : dat;
            gezeigt.ensureCurrentUnchanged();
            if (konto)
                konto(schluessel);
            // Stamped first: the edit reads the row again, stamp included. The address rows come
            // before the list's row, so that the list shows a change only once all of it is written.
            AenderungStempeln(db, QStringLiteral("Kunden"), schluessel, 3);
            replaceAddresses(db, schluessel, aktiv, saetze);
            dat.edit();
            const Felder rest = setFirstRow(dat, felder, saetze.first());
            dat.update();
            geaendert = true;
            writeRest(db, schluessel, rest);
            // The row as stored is the one loaded now, so that the next save compares with it.
            gespeichert = gezeigt.rowAfterCommit(gezeigt.currentRow());
        } else {
            dat.addNew();
            const Felder rest = setFirstRow(dat, felder, saetze.first());
            schluessel = dat.update();
            angehaengt = true;
            writeRest(db, schluessel, rest);
            AenderungStempeln(db, QStringLiteral("Kunden"), schluessel, int(art));
            replaceAddresses(db, schluessel, aktiv, saetze);
            if (konto)
                konto(schluessel);
        }
        if (const DbError e = tx.commit())
            throw e;
        if (gespeichert)
            gespeichert();
        return schluessel;
    } catch (...) {
        speichernZuruecknehmen(dat, geaendert, angehaengt);
        throw;
    }
}

namespace {

// The fields that hold an address key, with the text of the refusal's line. The employee and
// representative fields count too: an address deleted under them would leave keys that name
// nothing.
struct Referenz
{
    const char *tabelle;
    const char *feld;
    const char *text;
};
constexpr Referenz References[] = {
    {"Vorgänge", "Kunde", " Vorgängen als Kunde/Lieferant"},
    {"Artikel", "Lieferant", " Artikeln als Standardlieferant"},
    {"Einstellungen", "Kassakunde", " Einstellung als Standardkunde"},
    {"Wiegungen", "Adresse", " Wiegungen als Kunde/Lieferant"},
    {"Wiegungen", "Fahrer", " Wiegungen als Fahrer"},
    {"Arbeitszeit", "Mitarbeiter", " Arbeitszeitaufzeichnungen als Mitarbeiter"},
    {"Wartungsarbeit", "Mitarbeiter", " Wartungsarbeiten als Mitarbeiter"},
    {"Analysen", "Probenehmer", " Analysen als Probenehmer"},
    {"Analysen", "Untersucher", " Analysen als Untersucher"},
    {"Schläge", "Eigentümer", " Schlägen als Eigentümer"},
    {"Vertraege", "Lieferant", " Verträgen als Lieferant"},
    {"Fahrzeuge", "Mitarbeiter", " Fahrzeugen als Mitarbeiter"},
    {"Fahrzeuge", "Eigentümer", " Fahrzeugen als Eigentümer"},
    {"Kunden", "Mitarbeiter", " Adressen als Mitarbeiter"},
    {"Vorgänge", "Mitarbeiter", " Vorgängen als Mitarbeiter"},
    {"Einstellungen", "Vertreter", " Einstellung als Standardvertreter"},
};

} // namespace

QString neueNummer(const QSqlDatabase &db)
{
    QSqlQuery q =
        StoreSave::query(db, QStringLiteral("select \"kürzel\" from Kunden order by \"kürzel\" desc limit 1"));
    if (!q.next())
        return QStringLiteral("1");
    const double wert = Val(q.value(0).toString());
    if (wert == 0)
        return {};
    return QString::number(wert + 1, 'g', 15);
}

QStringList verweisAbfragen()
{
    QStringList out;
    for (const Referenz &r : References)
        out << QStringLiteral("select count(*) from %1 where %2 = ?")
                   .arg(quoted(QString::fromUtf8(r.tabelle)), quoted(QString::fromUtf8(r.feld)));
    return out;
}

QList<Verweis> verweise(const QSqlDatabase &db, qint64 kunde)
{
    static const QStringList abfragen = verweisAbfragen();
    QList<Verweis> out;
    for (int i = 0; i < abfragen.size(); ++i) {
        QSqlQuery q = StoreSave::query(db, abfragen[i], {kunde});
        const int n = q.next() ? q.value(0).toInt() : 0;
        if (n > 0)
            out << Verweis{n, QString::fromUtf8(References[i].text)};
    }
    return out;
}

QString loeschenVerweigert(const QList<Verweis> &verweise)
{
    QString t =
        QStringLiteral("Dieser Kunde kann nicht gelöscht werden, da er bei folgenden Datensätzen verwendet wird!\n");
    for (const Verweis &v : verweise)
        t += QStringLiteral(" bei ") + QString::number(v.anzahl) + v.text + u'\n';
    return t;
}

void loeschen(DataControl &dat)
{
    const QSqlDatabase db = dat.database();
    const qint64 kunde = dat.value(dat.currentRow(), QStringLiteral("Lnummer")).toLongLong();
    TransactionGuard tx(db);
    if (tx.beginError())
        throw tx.beginError();
    kontoLoeschen(db, kunde);
    StoreSave::exec(db, QStringLiteral("delete from Adressen where Kunde = ?"), {kunde});
    dat.deleteCurrent();
    if (const DbError e = tx.commit())
        throw e;
}

Konto konto(const QSqlDatabase &db, qint64 kunde)
{
    QSqlQuery q = StoreSave::query(
        db,
        QStringLiteral(
            "select Benutzername, Kennwort, admin, Anmerkung from System where Kunde = ? order by Lnummer limit 1"),
        {kunde});
    Konto k;
    if (!q.next())
        return k;
    k.vorhanden = true;
    k.benutzername = q.value(0).toString();
    k.kennwort = !q.value(1).toString().isEmpty();
    k.admin = q.value(2).toInt();
    k.rechte = q.value(3).toString();
    return k;
}

AccountRows accountRows(const QSqlDatabase &db, qint64 kunde)
{
    QSqlQuery q = StoreSave::query(db, QStringLiteral("select * from System where Kunde = ? order by Lnummer"), {kunde});
    AccountRows out;
    const int spalten = q.record().count();
    while (q.next()) {
        QVariantList zeile;
        zeile.reserve(spalten);
        for (int i = 0; i < spalten; ++i)
            zeile << q.value(i);
        out << zeile;
    }
    return out;
}

namespace {

void ensureAccountUnchanged(const QSqlDatabase &db, qint64 kunde, const AccountRows &gelesen)
{
    if (accountRows(db, kunde) != gelesen)
        throw SaveConflict::changed(QStringLiteral("System, Kunde %1").arg(kunde));
}

} // namespace

void kontoSchreiben(const QSqlDatabase &db, qint64 kunde, const AccountRows &gelesen, const QString &benutzername,
                    const QString &kennwortHash, int admin, const QString &rechte, bool rechteBehalten)
{
    ensureAccountUnchanged(db, kunde, gelesen);
    QSqlQuery q = StoreSave::query(
        db, QStringLiteral("select Lnummer from System where Kunde = ? order by Lnummer limit 1"), {kunde});
    // The group columns are written alike for every account; only the master-data one is read.
    const QString gruppen = QStringLiteral("\"vorgängeIntern\" = 0, \"vorgängeVerkauf\" = 1, \"vorgängeZukauf\" = 2, "
                                           "Stammdaten = 3, AuswertungIntern = 0, AuswertungVerkauf = 1, "
                                           "AuswertungZukauf = 2");
    // The column refuses an empty text: no password is Null.
    const QVariant hash = kennwortHash.isEmpty() ? QVariant() : QVariant(kennwortHash);
    if (!q.next()) {
        StoreSave::exec(db,
                        QStringLiteral("insert into System (status, Kunde, Benutzername, Kennwort, admin, "
                                       "\"vorgängeIntern\", \"vorgängeVerkauf\", \"vorgängeZukauf\", Stammdaten, "
                                       "AuswertungIntern, AuswertungVerkauf, AuswertungZukauf, Anmerkung) "
                                       "values (0, ?, ?, ?, ?, 0, 1, 2, 3, 0, 1, 2, ?)"),
                        {kunde, benutzername, hash, admin, rechte});
        return;
    }
    const qint64 zeile = q.value(0).toLongLong();
    QString sql = QStringLiteral("update System set status = 0, Kunde = ?, Benutzername = ?, ") + gruppen;
    QVariantList werte{kunde, benutzername};
    if (!kennwortHash.isEmpty()) {
        sql += QStringLiteral(", Kennwort = ?");
        werte << hash;
    }
    if (!rechteBehalten) {
        sql += QStringLiteral(", admin = ?, Anmerkung = ?");
        werte << admin << rechte;
    }
    sql += QStringLiteral(" where Lnummer = ?");
    werte << zeile;
    StoreSave::exec(db, sql, werte);
}

void kontoLoeschen(const QSqlDatabase &db, qint64 kunde)
{
    StoreSave::exec(db, QStringLiteral("delete from System where Kunde = ?"), {kunde});
}

void kontoLoeschen(const QSqlDatabase &db, qint64 kunde, const AccountRows &gelesen)
{
    ensureAccountUnchanged(db, kunde, gelesen);
    kontoLoeschen(db, kunde);
}

} // namespace AddressTable
