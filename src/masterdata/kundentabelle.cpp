#include "kundentabelle.h"

#include "cataloguetable.h"

#include "common/aenderungstempeln.h"
#include "common/datacontrol.h"
#include "common/sqlidentifier.h"
#include "common/zahlen.h"
#include "platform/db.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace KundenTabelle {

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
        l.condition += QStringLiteral("and %1 like ? escape '\\' ").arg(quoted(spalten()[i].filter));
        l.binds << Db::likePrefixPattern(text);
    }
    l.condition += rollenBedingung(eintrag);
    QStringList ordnung;
    for (const QString &feld : sortierung(sortierungsText).split(u','))
        ordnung << quoted(feld) + QStringLiteral(" collate DE");
    ordnung << QStringLiteral("Lnummer");
    l.sql = QStringLiteral("select * from Kunden where %1 order by %2").arg(l.condition, ordnung.join(u','));
    return l;
}

QVector<Adresssatz> adressen(const QSqlDatabase &db, qint64 kunde)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (const DbError e =
            Db::query(q, QStringLiteral("select * from Adressen where Kunde = ? order by nummer, Lnummer"), {kunde}))
        throw e;
    const QSqlRecord r = q.record();
    QVector<int> index;
    for (const AdressSpalte &s : Adressspalten())
        index << r.indexOf(s.spalte);
    const int kundeIndex = r.indexOf(QStringLiteral("Kunde"));
    const int nummerIndex = r.indexOf(QStringLiteral("nummer"));
    QVector<Adresssatz> saetze;
    while (q.next()) {
        Adresssatz a;
        a.Kunde = qint32(q.value(kundeIndex).toLongLong());
        a.Nummer = qint16(q.value(nummerIndex).toInt());
        for (int i = 0; i < index.size(); ++i)
            Adressspalten()[i].lesen(a, q.value(index[i]));
        saetze << a;
    }
    return saetze;
}

namespace {

void adressenErsetzen(const QSqlDatabase &db, qint64 kunde, int aktiv, const QVector<Adresssatz> &saetze)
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
        q.bindValue(i++, kunde);
        q.bindValue(i++, 0);
        q.bindValue(i++, aktiv);
        for (const AdressSpalte &s : Adressspalten())
            q.bindValue(i++, s.wert(a));
        if (const DbError e = Db::exec(q))
            throw e;
    }
}

void zeileSetzen(DataControl &dat, const Felder &felder, const Adresssatz &erster)
{
    for (const auto &[spalte, wert] : felder)
        dat.setField(spalte, wert);
    for (const AdressSpalte &s : Adressspalten())
        dat.setField(s.spalte, s.wert(erster));
    dat.setField(QStringLiteral("Namenszeile"), Namenszeile(erster.Name, erster.Vorname, erster.Titel));
}

} // namespace

qint64 speichern(DataControl &dat, Speichern art, const Felder &felder, int aktiv, const QVector<Adresssatz> &saetze,
                 const std::function<void(qint64)> &konto)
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
        if (art == Speichern::Aendern) {
            schluessel = dat.value(dat.currentRow(), QStringLiteral("Lnummer")).toLongLong();
            if (konto)
                konto(schluessel);
            // Stamped first: the edit reads the row again, stamp included. The address rows come
            // before the list's row, so that the list shows a change only once all of it is written.
            AenderungStempeln(QStringLiteral("Kunden"), schluessel, 3);
            adressenErsetzen(db, schluessel, aktiv, saetze);
            dat.edit();
            zeileSetzen(dat, felder, saetze.first());
            dat.update();
            geaendert = true;
        } else {
            dat.addNew();
            zeileSetzen(dat, felder, saetze.first());
            schluessel = dat.update();
            angehaengt = true;
            AenderungStempeln(QStringLiteral("Kunden"), schluessel, int(art));
            adressenErsetzen(db, schluessel, aktiv, saetze);
            if (konto)
                konto(schluessel);
        }
        if (const DbError e = tx.commit())
            throw e;
        return schluessel;
    } catch (...) {
        speichernZuruecknehmen(dat, geaendert, angehaengt);
        throw;
    }
}

namespace {

QSqlQuery abfrage(const QSqlDatabase &db, const QString &sql, const QVariantList &werte = {})
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, sql, werte))
        throw e;
    return q;
}

void ausfuehren(const QSqlDatabase &db, const QString &sql, const QVariantList &werte)
{
    if (const DbError e = Db::exec(db, sql, werte))
        throw e;
}

// The fields that hold an address key, with the text of the refusal's line. The employee and
// representative fields count too: an address deleted under them would leave keys that name
// nothing.
struct Referenz
{
    const char *tabelle;
    const char *feld;
    const char *text;
};
constexpr Referenz Referenzen[] = {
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
    QSqlQuery q = abfrage(db, QStringLiteral("select \"kürzel\" from Kunden order by \"kürzel\" desc limit 1"));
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
    for (const Referenz &r : Referenzen)
        out << QStringLiteral("select count(*) from %1 where %2 = ?")
                   .arg(quoted(QString::fromUtf8(r.tabelle)), quoted(QString::fromUtf8(r.feld)));
    return out;
}

QList<Verweis> verweise(const QSqlDatabase &db, qint64 kunde)
{
    static const QStringList abfragen = verweisAbfragen();
    QList<Verweis> out;
    for (int i = 0; i < abfragen.size(); ++i) {
        QSqlQuery q = abfrage(db, abfragen[i], {kunde});
        const int n = q.next() ? q.value(0).toInt() : 0;
        if (n > 0)
            out << Verweis{n, QString::fromUtf8(Referenzen[i].text)};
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
    ausfuehren(db, QStringLiteral("delete from Adressen where Kunde = ?"), {kunde});
    dat.deleteCurrent();
    if (const DbError e = tx.commit())
        throw e;
}

Konto konto(const QSqlDatabase &db, qint64 kunde)
{
    QSqlQuery q = abfrage(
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

void kontoSchreiben(const QSqlDatabase &db, qint64 kunde, const QString &benutzername, const QString &kennwortHash,
                    int admin, const QString &rechte, bool rechteBehalten)
{
    QSqlQuery q =
        abfrage(db, QStringLiteral("select Lnummer from System where Kunde = ? order by Lnummer limit 1"), {kunde});
    // The group columns are written alike for every account; only the master-data one is read.
    const QString gruppen = QStringLiteral("\"vorgängeIntern\" = 0, \"vorgängeVerkauf\" = 1, \"vorgängeZukauf\" = 2, "
                                           "Stammdaten = 3, AuswertungIntern = 0, AuswertungVerkauf = 1, "
                                           "AuswertungZukauf = 2");
    // The column refuses an empty text: no password is Null.
    const QVariant hash = kennwortHash.isEmpty() ? QVariant() : QVariant(kennwortHash);
    if (!q.next()) {
        ausfuehren(db,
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
    ausfuehren(db, sql, werte);
}

void kontoLoeschen(const QSqlDatabase &db, qint64 kunde)
{
    ausfuehren(db, QStringLiteral("delete from System where Kunde = ?"), {kunde});
}

} // namespace KundenTabelle
