#include "contractstore.h"

#include "common/storesave.h"
#include "common/writerecord.h"
#include "platform/boundstatement.h"
#include "platform/db.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace ContractStore {

namespace {

using StoreSave::run;

// The number and name of a referenced row, read by its key; a missing row fails the save.
struct Kopie
{
    QVariant nummer;
    QString name;
};

class Kopien
{
public:
    Kopien(const QSqlDatabase &db, const QString &sql) : m_q(db)
    {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql))
            throw DbError::make(DbError::Kind::Other, 0, m_q.lastError().text());
    }
    // Positions often name the same field; each row is read once per save.
    const Kopie &von(qint64 lnummer)
    {
        if (const auto it = m_gelesen.constFind(lnummer); it != m_gelesen.cend())
            return *it;
        Db::bindValue(m_q, 0, lnummer);
        if (DbError e = Db::exec(m_q))
            throw e;
        if (!m_q.next())
            throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
        Kopie k{m_q.value(0), m_q.value(1).toString()};
        m_q.finish();
        return *m_gelesen.insert(lnummer, k);
    }

private:
    QSqlQuery m_q;
    QHash<qint64, Kopie> m_gelesen;
};

int zahl(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

std::optional<Kopf> load(const QSqlDatabase &db, qint64 lnummer, PositionArray &positionen)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q,
        QStringLiteral("select Aktiv, Nummer, Datum, Erntejahr, Lieferant, Artikel, Einheit, Preis, VerrechnungTM, "
                       "VerrechnungTMBasis, TMBasis, ZuschlagTMBasis, AbschlagTMBasis, Vertragsflaeche, Vertragsmenge, "
                       "KommastellenMenge, KommastellenPreis, Anmerkung, Vertragsbedingungen, FormularName, Kopien "
                       "from Vertraege where Lnummer = ?"),
        {lnummer});
    if (!q.next())
        return std::nullopt;
    Kopf k;
    k.aktiv = zahl(q.value(0));
    k.nummer = q.value(1).toDouble();
    k.datum = q.value(2).toString();
    k.erntejahr = q.value(3).toString().trimmed().toInt();
    k.lieferant = q.value(4).toLongLong();
    k.artikel = q.value(5).toLongLong();
    k.einheit = q.value(6).toLongLong();
    k.preis = Currency::fromSql(q.value(7));
    k.verrechnungTM = zahl(q.value(8));
    k.verrechnungTMBasis = zahl(q.value(9));
    k.tmBasis = Currency::fromSql(q.value(10));
    k.zuschlagTMBasis = Currency::fromSql(q.value(11));
    k.abschlagTMBasis = Currency::fromSql(q.value(12));
    k.vertragsflaeche = Currency::fromSql(q.value(13));
    k.vertragsmenge = Currency::fromSql(q.value(14));
    k.kommastellenMenge = zahl(q.value(15));
    k.kommastellenPreis = zahl(q.value(16));
    k.anmerkung = q.value(17).toString();
    k.vertragsbedingungen = q.value(18).toString();
    k.formularName = q.value(19).toString();
    k.kopien = zahl(q.value(20));

    positionen.beginLoad();
    run(q,
        QStringLiteral("select Position, Schlag, Sorte, Menge, Flaeche from VertraegeDetails where LNrVertrag = ? "
                       "order by Position"),
        {lnummer});
    while (q.next()) {
        Belegposition *p = positionen.appendLoaded();
        if (!p)
            throw DbError::make(DbError::Kind::Other, 0, QStringLiteral("Zu viele Positionen."));
        *p = Belegposition();
        p->position = zahl(q.value(0));
        p->schlag = q.value(1).toLongLong();
        p->sorte = q.value(2).toLongLong();
        p->menge = Currency::fromSql(q.value(3));
        p->flaeche = Currency::fromSql(q.value(4));
    }
    return k;
}

double nextNumber(const QSqlDatabase &db)
{
    return StoreSave::nextNumber<double>(db, QStringLiteral("Vertraege"));
}

Druckvorgabe druckvorgabe(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, QStringLiteral("select Drucker, Kopien from Einstellungformulare where Nummer = 25"));
    Druckvorgabe d;
    if (q.next()) {
        d.formular = q.value(0).toString();
        d.kopien = zahl(q.value(1));
    }
    return d;
}

std::optional<Currency> lieferantenpreis(const QSqlDatabase &db, qint64 artikel, qint64 preisliste)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    run(q, QStringLiteral("select preis from Preise where Artikel = ? and Preisliste = ?"), {artikel, preisliste});
    if (!q.next())
        return std::nullopt;
    return Currency::fromSql(q.value(0));
}

SaveResult checkSave(const QSqlDatabase &db, const SaveRequest &request)
{
    const int aktion = request.aktion;
    const qint64 lnummer = request.lnummer;
    const Kopf &k = request.record;
    SaveResult e;
    try {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        run(q, QStringLiteral("select 1 from Vertraege where Nummer = ? and Lnummer <> ? limit 1"),
            {k.nummer, aktion == 3 ? lnummer : qint64(0)});
        e.outcome = q.next() ? SaveResult::Outcome::NumberTaken : SaveResult::Outcome::Saved;
    } catch (const DbError &f) {
        e.fehler = f;
    }
    return e;
}

SaveResult save(const QSqlDatabase &db, const SaveRequest &request, const PositionArray &positionen)
{
    const int aktion = request.aktion;
    const qint64 lnummer = request.lnummer;
    const Kopf &k = request.record;
    const bool aendern = aktion == 3;
    // A change may keep its own number but not take another contract's.
    const auto pruefen = [&] { return checkSave(db, request); };
    const auto schreiben = [&]() -> std::optional<qint64> {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const auto einzeln = [&db](const char *sql, qint64 key) { return Kopien(db, QString::fromUtf8(sql)).von(key); };
        const Kopie lieferant = einzeln("select \"Kürzel\", Namenszeile from Kunden where Lnummer = ?", k.lieferant);
        const Kopie artikel =
            einzeln("select \"Kürzel\", BezeichnungVertrag from Artikel where Lnummer = ?", k.artikel);
        const Kopie einheit = einzeln("select Nummer, Bezeichnung from Einheiten where Lnummer = ?", k.einheit);

        QStringList namen;
        QVariantList werte;
        const auto setze = [&](const char *name, const QVariant &wert) {
            namen << QString::fromUtf8(name);
            werte << wert;
        };
        setze("Status", 0);
        setze("Aktiv", k.aktiv);
        setze("Nummer", k.nummer);
        setze("Datum", k.datum);
        setze("Erntejahr", QString::number(k.erntejahr));
        setze("Lieferant", k.lieferant);
        setze("LieferantKuerzel", lieferant.nummer.toString());
        setze("LieferantBezeichnung", lieferant.name);
        setze("Artikel", k.artikel);
        setze("ArtikelKuerzel", artikel.nummer.toString());
        setze("ArtikelBezeichnung", artikel.name);
        setze("Einheit", k.einheit);
        setze("EinheitNummer", einheit.nummer);
        setze("EinheitBezeichnung", einheit.name);
        setze("Preis", k.preis.toSql());
        setze("VerrechnungTM", k.verrechnungTM);
        setze("VerrechnungTMBasis", k.verrechnungTMBasis);
        setze("TMBasis", k.tmBasis.toSql());
        setze("ZuschlagTMBasis", k.zuschlagTMBasis.toSql());
        setze("AbschlagTMBasis", k.abschlagTMBasis.toSql());
        setze("KommastellenMenge", k.kommastellenMenge);
        setze("KommastellenPreis", k.kommastellenPreis);
        setze("Vertragsflaeche", k.vertragsflaeche.toSql());
        setze("FormularName", k.formularName);
        setze("Kopien", k.kopien);
        setze("Vertragsmenge", k.vertragsmenge.toSql());
        if (!k.anmerkung.isEmpty())
            setze("Anmerkung", k.anmerkung);
        if (!k.vertragsbedingungen.isEmpty())
            setze("Vertragsbedingungen", k.vertragsbedingungen);
        qint64 schluessel = lnummer;
        if (!WriteRecord(db, QStringLiteral("Vertraege"), aktion, schluessel, namen, werte))
            return std::nullopt;
        if (aendern)
            run(q, QStringLiteral("delete from VertraegeDetails where LNrVertrag = ?"), {schluessel});

        Kopien schlaege(db, QStringLiteral("select Nummer, Bezeichnung from \"Schläge\" where Lnummer = ?"));
        Kopien sorten(db, QStringLiteral("select Nummer, Bezeichnung from Sorten where Lnummer = ?"));
        QSqlQuery ein(db);
        if (!ein.prepare(QStringLiteral("insert into VertraegeDetails (LNrVertrag, Position, Schlag, SchlagNummer, "
                                        "SchlagBezeichnung, Sorte, Sortenummer, Sortebezeichnung, Flaeche, Menge) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            throw DbError::make(DbError::Kind::Other, 0, ein.lastError().text());
        for (int i = 1; i <= positionen.PositionenAnzahl(); ++i) {
            const Belegposition &p = positionen[i];
            const Kopie &schlag = schlaege.von(p.schlag);
            const Kopie &sorte = sorten.von(p.sorte);
            const QVariantList v{schluessel, p.position,   p.schlag,   schlag.nummer,     schlag.name,
                                 p.sorte,   sorte.nummer, sorte.name, p.flaeche.toSql(), p.menge.toSql()};
            StoreSave::runPrepared(ein, v);
        }
        return schluessel;
    };
    return StoreSave::inTransaction<SaveResult>(db, Art, pruefen, schreiben, request.loadedRecord);
}

DbError remove(const QSqlDatabase &db, qint64 lnummer)
{
    return StoreSave::removeInTransaction(db,
                                          {QStringLiteral("DELETE FROM VertraegeDetails WHERE LNrVertrag = ?"),
                                           QStringLiteral("DELETE FROM Vertraege WHERE Lnummer = ?")},
                                          lnummer);
}

} // namespace ContractStore
