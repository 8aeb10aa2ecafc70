// The structure of a plant database at version 0: the tables that come with the templates, less
// what the upgrade chain adds, and the rows every plant starts with.

#include "plant/upgrade.h"

#include "platform/db.h"

using namespace Schema;

namespace {

// One field per blank-separated item "name:type", type one of
//   T<n> Text(n), M Memo, B Byte, I Integer, L Long, C Currency, D Double, S Single, Y Yes/No;
// a trailing "!" refuses the zero-length text. Base text fields take the zero-length text
// unless marked: the windows that own them write empty texts.
QList<Field> parseFields(const char *spec)
{
    QList<Field> out;
    const QStringList items = QString::fromUtf8(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const int colon = item.lastIndexOf(QLatin1Char(':'));
        Field f;
        f.name = item.left(colon);
        QString type = item.mid(colon + 1);
        const bool refuseEmpty = type.endsWith(QLatin1Char('!'));
        if (refuseEmpty)
            type.chop(1);
        switch (type.at(0).toLatin1()) {
        case 'T':
            f = text(f.name, type.mid(1).toInt(), !refuseEmpty);
            break;
        case 'M':
            f = memo(f.name, !refuseEmpty);
            break;
        case 'B':
            f.type = Type::Byte;
            break;
        case 'I':
            f.type = Type::Integer;
            break;
        case 'L':
            f.type = Type::Long;
            break;
        case 'C':
            f.type = Type::Currency;
            break;
        case 'D':
            f.type = Type::Double;
            break;
        case 'S':
            f.type = Type::Single;
            break;
        case 'Y':
            f.type = Type::YesNo;
            break;
        default:
            qFatal("bad field type in the base structure: %s", qPrintable(item));
        }
        out << f;
    }
    return out;
}

QList<Field> repeated(const QString &prefix, int from, int to, const char *type)
{
    QString spec;
    for (int i = from; i <= to; ++i)
        spec += prefix + QString::number(i) + QLatin1Char(':') + QLatin1String(type) + QLatin1Char(' ');
    return parseFields(spec.toUtf8().constData());
}

Table keyed(const char *name, const char *spec)
{
    return keyedTable(QString::fromUtf8(name), parseFields(spec));
}

Table keyed(const char *name, QList<Field> fields)
{
    return keyedTable(QString::fromUtf8(name), fields);
}

// A single-row table without a key.
Table single(const char *name, const char *spec)
{
    return Table{QString::fromUtf8(name), parseFields(spec), {}};
}

Table withUnique(Table t, const QString &index, const QStringList &fields)
{
    t.indexes << Index{index, fields, true, false};
    return t;
}

Table withIndex(Table t, const QString &index, const QStringList &fields)
{
    t.indexes << Index{index, fields, false, false};
    return t;
}

} // namespace

namespace Upgrade {

QList<Table> baseTables()
{
    QList<Table> t;
    t << single("Betrieb1",
                "Betriebname:T30 Betriebstrasse:T30 Betriebort:T30 Inhabername:T30 Inhaberstrasse:T30 "
                "Inhaberort:T30 Katgemeinde:T30 Gemeinde:T30 BBK:T30 Finanzamt:T30 Finanzamtadresse1:T30 "
                "Finanzamtadresse2:T30 Steuerberater:T30 Steuerberateradresse1:T30 Steuerberateradresse2:T30 "
                "Bezirk:T30 Bundesland:T30 Betriebsnummer:T10 Steuernummer:T15 Referat:T5 dvrnummer:T15 "
                "Telefon:T15 Telefax:T15 Mobil:T15 EMail:T30 Internet:T40 einstellungenter:I "
                "Randhochlinks:I Randhochrechts:I Randhochoben:I Randhochunten:I Randquerlinks:I "
                "Randquerrechts:I Randqueroben:I Randquerunten:I Druckendatum:I Währung:I währungskürzel:T5 "
                "Währungsfaktor:C");
    t << single("Betrieb2",
                "Kontrollesicherung:I Emailadresse:T255 sicherungsdatum:T8 sicherungszeit:T6 Sicherungpfad:T255 "
                "Sicherungkomprimieren:I datenbankversion1:I datenbankversion2:I datenbankversion3:I "
                "programmversion1:I programmversion2:I programmversion3:I Journalmonat:I "
                "einstellungzusatzansicht:I einstellungzusatzansicht1:I einstellungzusatzansicht2:I "
                "einstellungzusatzansicht3:I einstellungzusatzansicht4:I");
    t << withUnique(keyed("Einheiten", "Status:I Aktiv:I Nummer:I Bezeichnung:T30 Kurzbezeichnung:T10 "
                                       "Anmerkung:M Faktor:C Basiseinheit:L"),
                    QStringLiteral("Nummer"), {QStringLiteral("Nummer")});
    t << withUnique(keyed("Kunden", "Status:I Aktiv:I kürzel:T20 Namenszeile:T60 Anmerkung:M"),
                    QStringLiteral("kürzel"), {QStringLiteral("kürzel")});
    t << withUnique(keyed("Artikel", "Status:I Aktiv:I kürzel:T20 Bezeichnung:T60 Einheit:L Anmerkung:M"),
                    QStringLiteral("kürzel"), {QStringLiteral("kürzel")});
    t << withUnique(keyed("Fahrzeuge", "Status:I Aktiv:I Nummer:I Bezeichnung:T30 Kennzeichen:T20 Eigengewicht:C "
                                       "Eigentümer:L Anmerkung:M"),
                    QStringLiteral("Nummer"), {QStringLiteral("Nummer")});
    t << single("Einstellungen", "Comportbiovorlux:I");
    t << withIndex(
        keyed("MesswerteStunde", parseFields("Datum:T8 Stunde:I") + repeated(QStringLiteral("Messwert"), 1, 20, "C")),
        QStringLiteral("Datum"), {QStringLiteral("Datum")});
    // Nothing but step 1 uses the daily values: the least that step needs.
    t << keyed("MesswerteTag", parseFields("Datum:T8") + repeated(QStringLiteral("Messwert"), 1, 20, "C"));
    return t;
}

QList<Change> baseRelations()
{
    QList<Change> r;
    r << relate(QStringLiteral("Einheiten"), QStringLiteral("Artikel"), QStringLiteral("Einheit"));
    return r;
}

DbError createBase(const QSqlDatabase &db)
{
    Schema::Transaction tx(db);
    if (tx.beginError())
        return tx.beginError();
    for (const Table &t : baseTables())
        if (DbError e = apply(db, Change::createTable(t)))
            return e;
    if (DbError e = apply(db, baseRelations()))
        return e;
    // The rows every plant starts with: the single settings rows and the built-in rows.
    const char *rows[] = {
        "INSERT INTO Betrieb1 (Betriebname, einstellungenter, Druckendatum) VALUES ('', 0, 0)",
        "INSERT INTO Betrieb2 (Kontrollesicherung, datenbankversion3) VALUES (0, 0)",
        "INSERT INTO Einstellungen (Comportbiovorlux) VALUES (0)",
        "INSERT INTO Einheiten (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung) "
        "VALUES (0, -1, 0, 'nicht zugeordnet', '')",
        "INSERT INTO Kunden (Status, Aktiv, kürzel, Namenszeile) VALUES (0, -1, '0', 'nicht zugeordnet')",
        "INSERT INTO Artikel (Status, Aktiv, kürzel, Bezeichnung, Einheit) "
        "VALUES (0, -1, '0', 'nicht zugeordnet', 1)",
        "INSERT INTO Fahrzeuge (Status, Aktiv, Nummer, Bezeichnung) VALUES (0, -1, 0, 'nicht zugeordnet')",
    };
    for (const char *sql : rows)
        if (DbError e = Db::exec(db, QString::fromUtf8(sql)))
            return e;
    return tx.commit();
}

} // namespace Upgrade
