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
    // Works through the items in order, so the field order of the table is that of the text. The
    // text is read as UTF-8 because column names contain umlauts. For example "Drucker:T255!
    // Kopien:I" gives a text field of width 255 that refuses the empty text, then an Integer
    // field.
    QList<Field> out;
    // Empty parts are skipped, so a trailing blank, as `repeated` leaves one, does no harm. Where
    // a spec runs over several literals, each but the last must end in a blank: "a:I" followed
    // directly by "b:I" would be read as one Integer field named "a:Ib".
    const QStringList items = QString::fromUtf8(spec).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        // Every item needs its colon. Without one, the whole item would count as both name and
        // type.
        const int colon = item.lastIndexOf(QLatin1Char(':'));
        Field f;
        f.name = item.left(colon);
        QString type = item.mid(colon + 1);
        const bool refuseEmpty = type.endsWith(QLatin1Char('!'));
        // The mark has to go before the width is read: "255!" is not a number to `toInt`, which
        // would return 0.
        if (refuseEmpty)
            type.chop(1);
        // Only the first letter selects the type; what follows it is read for T alone, as the
        // width.
        switch (type.at(0).toLatin1()) {
        case 'T':
            // `text` returns a complete field that replaces `f`, which is why the name is passed
            // in again. Its last argument says whether the empty text is allowed, hence the
            // negation.
            f = text(f.name, type.mid(1).toInt(), !refuseEmpty);
            break;
        case 'M':
            f = memo(f.name, !refuseEmpty);
            break;
        // From here on only the type is set on `f`. A "!" has no effect on these types, since
        // `refuseEmpty` is read only for text and memo.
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
            // Ends the program, so a mistyped letter shows as soon as the tables are first built
            // instead of producing a wrong column.
            qFatal("bad field type in the base structure: %s", qPrintable(item));
        }
        out << f;
    }
    return out;
}

// Builds a spec of numbered fields, both ends included, and has it parsed like any other.
// "Messwert", 1, 20 and "C" give Messwert1 to Messwert20, all Currency. With `from` above `to` the
// list is empty.
QList<Field> repeated(const QString &prefix, int from, int to, const char *type)
{
    QString spec;
    for (int i = from; i <= to; ++i)
        spec += prefix + QString::number(i) + QLatin1Char(':') + QLatin1String(type) + QLatin1Char(' ');
    return parseFields(spec.toUtf8().constData());
}

// The specs never list the key column. `Lnummer`, which the inserts in `createBase` select from
// these tables, therefore comes from `keyedTable`.
Table keyed(const char *name, const char *spec)
{
    return keyedTable(QString::fromUtf8(name), parseFields(spec));
}

// Takes a finished field list, for a table whose fields are joined from a spec and a `repeated`
// run.
Table keyed(const char *name, QList<Field> fields)
{
    return keyedTable(QString::fromUtf8(name), fields);
}

// A single-row table without a key.
Table single(const char *name, const char *spec)
{
    return Table{QString::fromUtf8(name), parseFields(spec), {}};
}

// Takes the table by value and returns the extended copy, so calls can be nested to give one table
// several indexes. With several fields it is the combination that must be unique, not each field
// alone.
Table withUnique(Table t, const QString &index, const QStringList &fields)
{
    t.indexes << Index{index, fields, true, false};
    return t;
}

// Differs from `withUnique` only in the first flag: equal values may occur in any number of rows.
Table withIndex(Table t, const QString &index, const QStringList &fields)
{
    t.indexes << Index{index, fields, false, false};
    return t;
}

} // namespace

namespace Upgrade {

// Builds the whole list anew on each call and touches no database. `createBase` creates the tables
// in this order, but the order need not respect references between them, because the relations are
// added only after the last table.
QList<Table> baseTables()
{
    // Field order and widths follow the owning windows where they give them; a text whose width
    // nothing fixes takes the engine's largest, 255.
    QList<Table> t;
    // Has no key column; its one row is inserted by `createBase`, which names just three of these
    // columns.
    t << single("Betrieb1",
                "Betriebname:T30 Betriebstrasse:T30 Betriebort:T30 Inhabername:T30 Inhaberstrasse:T30 "
                "Inhaberort:T30 Katgemeinde:T30 Gemeinde:T30 BBK:T30 Finanzamt:T30 Finanzamtadresse1:T30 "
                "Finanzamtadresse2:T30 Steuerberater:T30 Steuerberateradresse1:T30 Steuerberateradresse2:T30 "
                "Bezirk:T30 Bundesland:T30 Betriebsnummer:T10 Steuernummer:T15 Referat:T5 dvrnummer:T15 "
                "Telefon:T15 Telefax:T15 Mobil:T15 EMail:T30 Internet:T40 einstellungenter:I Randhochlinks:I "
                "Randhochrechts:I Randhochoben:I Randhochunten:I Randquerlinks:I Randquerrechts:I Randqueroben:I "
                "Randquerunten:I Druckendatum:I Währung:I währungskürzel:T255 Währungsfaktor:C");
    // Of the three datenbankversion columns the starting row names only the third and sets it to
    // 0.
    t << single("Betrieb2",
                "Kontrollesicherung:I Emailadresse:T255 sicherungsdatum:T8 sicherungszeit:T6 Sicherungpfad:T255 "
                "Sicherungkomprimieren:I datenbankversion1:I datenbankversion2:I datenbankversion3:I "
                "programmversion1:I programmversion2:I programmversion3:I Journalmonat:I "
                "einstellungzusatzansicht:I einstellungzusatzansicht1:I einstellungzusatzansicht2:I "
                "einstellungzusatzansicht3:I einstellungzusatzansicht4:I");
    // The eight Formular columns are spelled again in `baseRelations`, each as a reference to
    // `Formulare`. Renaming, adding or removing one here means changing that list as well.
    t << keyed("Kunden",
               "kürzel:T20 status:I Aktiv:I Zuordnungkunde:I ZuordnungLieferant:I ZuordnungMitarbeiter:I "
               "Zuordnunginteressent:I Gruppe1:L Gruppe2:L Gruppe3:L steuergruppe:L preisliste:L zahlungsziel:L "
               "Bankverbindung:L Mitarbeiter:L Tour:L Standort:L kostenstelle:L Formularangebot:L "
               "Formularreservierung:L Formularbestellung:L Formularlieferschein:L FormularRechnung:L "
               "Formularebestellung:L Formularelieferschein:L FormulareRechnung:L Anmerkung:M Geschlecht:I "
               "Internet:T60 Namenszeile:T60 Anrede:T30 Titel:T30 Vorname:T30 Name:T60 Namezusatz:T60 "
               "Straße:T60 Plz:T10 Ort:T60 Land:L Staat:L Bezirk:L Briefanrede:T60 Branche:T60 "
               "Kontaktperson:T60 Geschäftszeit:T60 UID:T20 Telefon:T30 Telefax:T30 Mobil:T30 EMail:T60");
    // `Kunde` gets a plain index further down, not a unique one, so several addresses can belong
    // to one customer.
    t << keyed("Adressen",
               "Kunde:L nummer:I status:I Aktiv:I Geschlecht:I Internet:T60 Anrede:T30 Titel:T30 Vorname:T30 "
               "Name:T60 Namezusatz:T60 Straße:T60 Plz:T10 Ort:T60 Land:L Staat:L Bezirk:L Briefanrede:T60 "
               "Branche:T60 Kontaktperson:T60 Geschäftszeit:T60 UID:T20 Telefon:T30 Telefax:T30 Mobil:T30 "
               "EMail:T60");
    // Identified by `kürzel` instead of a number. It therefore stands outside the `numbered` list
    // and gets its unique index from a branch of its own, as `Kunden` does.
    t << keyed("Artikel",
               "kürzel:T20 bezeichnung:T60 Bezeichnungbiovorlux:T10 Aktiv:I status:I "
               "text1:T255 text2:T255 text3:T255 gebinde1:L gebinde2:L gebinde3:L Inhalt1:C Inhalt2:C Inhalt3:C "
               "Artikelgruppe:L Standort:L Verkaufsartikel:I Komponente:I Erzeugnis:I Verrechnungeinheit:I "
               "menge1:C menge2:C Menge3:C kommamenge:I kommapreis:I Zeile:I Spalte:I Text:T255 "
               "Schriftname:T255 Schriftgröße:C Schriftfett:I Schriftkursiv:I Schriftunterstrichen:I "
               "Schriftdurchgestrichen:I Schriftfarbe:L Hintergrundfarbe:L bild:T255 Anmerkung:M Einheit:L "
               "lagerstelle:L Lieferant:L");
    // Article and price list together are unique: an article can have one row in each of two price
    // lists, but not two rows in the same list.
    t << keyed("Preise", "status:I artikel:L preisliste:L preis:C preis1:C preis2:C preis3:C");
    t << keyed("Artikelgruppen", "Nummer:I Bezeichnung:T50 Aktiv:I Status:I Anmerkung:M");
    // Has neither a number nor a name column. It can take part neither in the unique number index
    // nor in the loop that inserts the built-in rows.
    t << keyed("Steuertabellen",
               "status:I Artikelgruppe:L steuergruppe:L verkaufustsatz:L verkaufverrechnen:C verkaufkst:L "
               "verkaufkonto:L verkaufkontoanz:L zukaufustsatz:L zukaufverrechnen:C zukaufkst:L zukaufkonto:L "
               "zukaufkontoanz:L");
    t << keyed("Steuergruppen", "Nummer:I Bezeichnung:T50 Aktiv:I Status:I Anmerkung:M");
    t << keyed("Steuersätze", "Nummer:I Bezeichnung:T50 Prozent:C Aktiv:I Status:I Anmerkung:M");
    t << keyed("Zahlungsziele", "Nummer:I Bezeichnung:T50 Aktiv:I Status:I Anmerkung:M");
    t << keyed("Gebinde", "nummer:I bezeichnung:T255 Anmerkung:M aktiv:I status:I");
    t << keyed("Kostenstellen", "nummer:I bezeichnung:T255 Anmerkung:M aktiv:I status:I");
    t << keyed("Kundengruppen", "nummer:I bezeichnung:T255 Anmerkung:M aktiv:I status:I");
    t << keyed("Einheiten", "nummer:I bezeichnung:T255 kurzbezeichnung:T255 faktor:C Anmerkung:M aktiv:I status:I");
    t << keyed("Bankverbindungen", "nummer:I bezeichnung:T255 aktiv:I status:I Anmerkung:M");
    t << keyed("Lagerstellen", "nummer:I bezeichnung:T255 aktiv:I status:I Art:I Anmerkung:M");
    // The index on `Art` and `nummer` is not unique, so the database itself does not stop two rows
    // of one kind from having the same number.
    t << keyed("Vorgänge",
               "status:I Aktiv:I Art:I nummer:D Datum1:T8 Datum2:T8 Kunde:L Kundenkürzel:T255 Kundenname:T255 "
               "Rechnungsadresse1:T255 Rechnungsadresse2:T255 Rechnungsadresse3:T255 Rechnungsadresse4:T255 "
               "Rechnungsadresse5:T255 Rechnungsadresse6:T255 Lieferadresse1:T255 Lieferadresse2:T255 "
               "Lieferadresse3:T255 Lieferadresse4:T255 Lieferadresse5:T255 Lieferadresse6:T255 "
               "kommastellenmenge:I KommastellenPreis:I Nettosumme:C ustsumme:C Bruttosumme:C Mengensumme:C "
               "mengensumme2:C netto:I Rabattprozent1:C Rabattprozent2:C Anzahlung:C steuergruppe:L "
               "preisliste:L Standort:L Mitarbeiter:L Tour:L Bankverbindung:L zahlungsziel:L lagerstelle:L "
               "weitergeleitet:I Formular1:L Formular2:L Formular3:L Kopien1:I Kopien2:I Kopien3:I Vorschau1:I "
               "Vorschau2:I Vorschau3:I info:T255 info2:T255 werbetext:T255");
    // Read by two routes, each with its own index: by `Vorgang`, and by `Belegeart` with `Datum`.
    // In the second the kind comes first, so it helps a filter on the kind, alone or with a date
    // range, but not one on the date alone.
    t << keyed("Bewegungen",
               "Vorgang:L Richtung:I laufnummer:I Datum:T8 Zeit:T6 position:I Belegeart:I Art:I artikel:L "
               "charge:T255 Anreise:T255 Abreise:T255 Anzahl:C gebinde1:L gebinde2:L gebinde3:L Zählerstand:C "
               "mengesoll:C mengeist:C preis:C wert:C anzahleingabe:I preiseingabe:I ustsatz:L "
               "zeilenrabattprozent1:C zeilenrabattprozent2:C summenrabattprozent1:C summenrabattprozent2:C "
               "summenrabattfähig1:I summenrabattfähig2:I erledigt:I Text:T255 kostenstelle:L Einheit:L "
               "lagerstelle:L effektivpreis:C effektivwert:C");
    t << keyed("Formulare", "nummer:I bezeichnung:T255 Art:I Aktiv:I Anmerkung:M status:I");
    // Beside the keys of field, address, article, vehicles and assignment stand columns for their
    // number and name, so a row can hold these without a look-up in the other tables.
    t << keyed("Wiegungen",
               "status:I Aktiv:I nummer:L Datum:T8 Zeit:T6 Gesamtgewicht:C Richtung:I Ladung:I Schlag:L "
               "Schlagnummer:I SchlagBezeichnung:T255 Adresse:L Adressenummer:T255 Adressebezeichnung:T255 "
               "artikel:L artikelnummer:T255 artikelbezeichnung:T255 Fahrzeug1:L Fahrzeug1nummer:I "
               "Fahrzeug1bezeichnung:T255 Fahrzeug1leergewicht:C Fahrzeug2:L Fahrzeug2nummer:I "
               "Fahrzeug2bezeichnung:T255 Fahrzeug2leergewicht:C Fahrzeug3:L Fahrzeug3nummer:I "
               "Fahrzeug3bezeichnung:T255 Fahrzeug3leergewicht:C zuordnung:L Zuordnungnummer:I "
               "Zuordnungbezeichnung:T255 Leergewichtverwenden:I Leergewicht:C Anmerkung:M Ok:I");
    // `Wiegung` is a plain Long: neither an index nor a relation for it is set up here. The same
    // holds for `Gewicht` in the next table.
    t << keyed("Gewichte", "Wiegung:L Achse:I Gewicht:C Messverfahren:I Standardabweichung:C RegrGerSteigung:C "
                           "Geschwindigkeit:C Ok:I anzahlmesspunkte:I");
    t << keyed("MesswerteWaage", "Gewicht:L status:I Messwert:C l1:I l2:I Zeit:L");
    t << single("EinstellungenWaage",
                "Waage:I Lichtschranken:I Anzeige:I kamera:I Richtunglinks:I Richtungrechts:I "
                "Lichtschrankentauschen:I Drucker1:T100 Drucker2:T100 Messverfahren:I Schwellenwertt:I "
                "Schwellenwert:I Abweichung:C Fahrzeugende:I Gewichtsanzeige:I Nummernanzeige:I Portwaage:I "
                "Baudwaage:L Frequenzwaage:I Mitteln:I Mittelna:I Kalfaktor:C Portanzeige:I Baudanzeige:L "
                "Intervall:I Abstand:I Bildfortlaufend:I Bildachse:I Bildabstand:I Bildpfad:T255 Drucken1:I "
                "Drucken2:I Drucken3:I Drucken4:I Drucken5:I Drucken6:I Drucken7:I Drucken8:I Drucken9:I "
                "Drucken10:I Drucken11:I Drucken12:I Drucken13:I Q1:I Q2:C Q3:C Q4:C");
    t << single("Einstellungen",
                "preisliste:L steuergruppe:L zahlungsziel:L Standort:L Vertreter:L Tour:L Bankverbindung:L "
                "Mahnen:I Kassakunde:L Comportbiovorlux:I");
    // Without a key although it holds 24 rows, which `nummer` tells apart. `Drucker` is the only
    // field in these specs marked "!". The rows inserted at the start therefore leave it out
    // instead of writing an empty text.
    t << single("Einstellungformulare", "nummer:I Drucker:T255! Kopien:I formular:L Vorschau:I");
    t << keyed("Fahrzeuge",
               "Nummer:I Bezeichnung:T30 Aktiv:I Status:I Eigentümer:L Eigengewicht:C Kennzeichen:T15 wiegen:I "
               "verrechnen:I warten:I Tanken:I Anmerkung:M");
    // Gets the built-in row like the catalogues, but is not in `numbered`: the database accepts
    // the same number twice.
    t << keyed("Schläge", "status:I aktiv:I nummer:L bezeichnung:T255 Eigentümer:L Fläche:C Entfernung:C Anmerkung:M");
    t << keyed("Mitarbeiter", "Status:I Aktiv:I Nummer:I Bezeichnung:T50 Anmerkung:M");
    t << keyed("Preislisten", "Status:I Aktiv:I Nummer:I Bezeichnung:T255 netto:I Anmerkung:M");
    t << keyed("Saisonen", "Status:I Aktiv:I Nummer:I Bezeichnung:T50 Anmerkung:M");
    t << keyed("Qualitätskriterien", "status:I aktiv:I nummer:I bezeichnung:T255 Anmerkung:M");
    t << keyed("Standorte", "status:I aktiv:I nummer:I bezeichnung:T255 Anmerkung:M");
    t << keyed("Touren", "status:I aktiv:I nummer:I bezeichnung:T255 Anmerkung:M");
    t << keyed("Zeiträume", "Nummer:I Bezeichnung:T30 Anmerkung:M Aktiv:I Status:I");
    t << keyed("Zuordnungen", "Nummer:I Bezeichnung:T30 Anmerkung:M Aktiv:I Status:I");
    t << keyed("Staaten", "Nummer:I Bezeichnung:T30 kürzel:T5 Anmerkung:M Aktiv:I Status:I");
    t << keyed("Länder", "Nummer:I Bezeichnung:T255 Staat:L Anmerkung:M Aktiv:I Status:I");
    t << keyed("Bezirke", "Nummer:I Bezeichnung:T30 Land:L Anmerkung:M Aktiv:I Status:I");
    t << keyed("Eigentümer", "Nummer:I Bezeichnung:T30 Anmerkung:M Aktiv:I Status:I");
    // The unique index on `Datum` and `Stunde` allows one row per hour of a day. The second index,
    // on `Datum` alone, is not unique, as a day has many hours.
    t << keyed("MesswerteStunde",
               "Datum:T8 Stunde:I Messwert1:C Messwert2:C Messwert3:C Messwert4:C Messwert5:C Messwert6:C "
               "Messwert7:C Messwert8:C Messwert9:C Messwert10:C Messwert11:C Messwert12:C Messwert13:C "
               "Messwert14:C Messwert15:C Messwert16:C Messwert17:C Messwert18:C Messwert19:C Messwert20:C");
    // Nothing but step 1 uses the daily values: the least that step needs.
    t << keyed("MesswerteTag", parseFields("Datum:T8") + repeated(QStringLiteral("Messwert"), 1, 20, "C"));

    // Unique numbers and short names where a save has a "exists already" branch, and the indexes
    // the journal and the stock evaluations filter by and the address window reads an address's
    // rows by.
    const QStringList numbered{"Artikelgruppen",   "Steuergruppen", "Steuersätze",   "Zahlungsziele",
                               "Gebinde",          "Kostenstellen", "Kundengruppen", "Einheiten",
                               "Bankverbindungen", "Lagerstellen",  "Formulare",     "Fahrzeuge",
                               "Mitarbeiter",      "Preislisten",   "Saisonen",      "Qualitätskriterien",
                               "Standorte",        "Touren",        "Zeiträume",     "Zuordnungen",
                               "Staaten",          "Länder",        "Bezirke",       "Eigentümer"};
    // The loop variable is a reference, so each assignment replaces the table in the list itself.
    // The names are compared exactly, umlauts and case included. A name spelled differently from
    // its `keyed` call would match no branch and leave its table without indexes.
    for (Table &table : t) {
        const QString &n = table.name;
        // A table takes at most one branch. One that is in `numbered` and needs a further index
        // must have it nested here or in a branch placed before this one. The built-in row takes
        // number 0, so with this index no other row of such a table can use 0.
        if (numbered.contains(n))
            table = withUnique(table, QStringLiteral("Nummer"), {QStringLiteral("Nummer")});
        else if (n == QLatin1String("Kunden"))
            table = withIndex(withUnique(table, QStringLiteral("kürzel"), {QStringLiteral("kürzel")}),
                              QStringLiteral("AktivMitarbeiter"),
                              {QStringLiteral("Aktiv"), QStringLiteral("ZuordnungMitarbeiter")});
        else if (n == QLatin1String("Artikel"))
            table = withUnique(table, QStringLiteral("kürzel"), {QStringLiteral("kürzel")});
        else if (n == QLatin1String("Preise"))
            table = withUnique(table, QStringLiteral("ArtikelPreisliste"),
                               {QStringLiteral("artikel"), QStringLiteral("preisliste")});
        else if (n == QLatin1String("MesswerteStunde"))
            table = withIndex(
                withUnique(table, QStringLiteral("DatumStunde"), {QStringLiteral("Datum"), QStringLiteral("Stunde")}),
                QStringLiteral("Datum"), {QStringLiteral("Datum")});
        else if (n == QLatin1String("Bewegungen"))
            table = withIndex(withIndex(table, QStringLiteral("Vorgang"), {QStringLiteral("Vorgang")}),
                              QStringLiteral("BelegeartDatum"), {QStringLiteral("Belegeart"), QStringLiteral("Datum")});
        else if (n == QLatin1String("Vorgänge"))
            table = withIndex(table, QStringLiteral("ArtNummer"), {QStringLiteral("Art"), QStringLiteral("nummer")});
        else if (n == QLatin1String("Adressen"))
            table = withIndex(table, QStringLiteral("Kunde"), {QStringLiteral("Kunde")});
    }
    return t;
}

// Each entry names the referenced table, then the referring table and its field. Nothing is
// applied here; `createBase` does that once both tables exist.
QList<Change> baseRelations()
{
    // The relations that later steps remove: the report forms of the addresses and of the form
    // slots, and the owners of fields and vehicles before they became addresses.
    QList<Change> r;
    const QStringList forms{"Formularangebot",  "Formularreservierung", "Formularbestellung",    "Formularlieferschein",
                            "FormularRechnung", "Formularebestellung",  "Formularelieferschein", "FormulareRechnung"};
    // Eight relations join the same two tables, and the suffix tells them apart: none for
    // Formularangebot, "1" for Formularreservierung, up to "7" for FormulareRechnung. Since it
    // comes from the position, reordering the list or inserting a name in the middle would shift
    // the suffixes.
    for (int i = 0; i < forms.size(); ++i)
        r << relate(QStringLiteral("Formulare"), QStringLiteral("Kunden"), forms[i],
                    i ? QString::number(i) : QString());
    r << relate(QStringLiteral("Formulare"), QStringLiteral("Einstellungformulare"), QStringLiteral("formular"));
    // `Schläge` and `Fahrzeuge` come before `Eigentümer` in the table list, one reason why
    // relations cannot be created along with their tables.
    r << relate(QStringLiteral("Eigentümer"), QStringLiteral("Schläge"), QStringLiteral("Eigentümer"));
    r << relate(QStringLiteral("Eigentümer"), QStringLiteral("Fahrzeuge"), QStringLiteral("Eigentümer"));
    return r;
}

// Creates tables, then relations, then the starting rows, and stops at the first error, which it
// returns. The commit is reached only when every step before it succeeded.
DbError createBase(const QSqlDatabase &db)
{
    Schema::Transaction tx(db);
    // Checked before anything is created, as the steps below rely on an open transaction.
    if (tx.beginError())
        return tx.beginError();
    for (const Table &t : baseTables())
        if (DbError e = apply(db, Change::createTable(t)))
            return e;
    // The relations are in force before the first row is inserted, so the rows below have to
    // satisfy them. Reference columns that an insert does not name are left to the column's
    // default.
    if (DbError e = apply(db, baseRelations()))
        return e;
    // The rows every plant starts with: the single settings rows, the 24 form slots and the
    // built-in row "nicht zugeordnet" of every catalogue, which look-ups fall back on.
    const char *rows[] = {
        "INSERT INTO Betrieb1 (Betriebname, einstellungenter, Druckendatum) VALUES ('', 0, 0)",
        "INSERT INTO Betrieb2 (Kontrollesicherung, datenbankversion3) VALUES (0, 0)",
        "INSERT INTO Einstellungen (Comportbiovorlux) VALUES (0)",
        "INSERT INTO EinstellungenWaage (Waage) VALUES (0)",
        "INSERT INTO Kunden (status, Aktiv, kürzel, Name, Namenszeile) "
        "VALUES (0, -1, '0', 'nicht zugeordnet', 'nicht zugeordnet')",
    };
    // The statements contain umlauts in column names such as kürzel, hence the conversion from
    // UTF-8. `Kunden` has its own statement because it has no columns Nummer and Bezeichnung,
    // which the loop below fills.
    for (const char *sql : rows)
        if (DbError e = Db::exec(db, QString::fromUtf8(sql)))
            return e;
    // The 24 tables of `numbered` and `Schläge`. Each must have the columns Status, Aktiv, Nummer
    // and Bezeichnung in some spelling of upper and lower case, since one statement serves them
    // all. The table name is put into the text because an SQL placeholder can stand only for a
    // value. `Einheiten` and `Formulare` have to be filled here before the two inserts that follow
    // look up their rows.
    for (const char *table : {"Einheiten",
                              "Gebinde",
                              "Kostenstellen",
                              "Kundengruppen",
                              "Bankverbindungen",
                              "Lagerstellen",
                              "Artikelgruppen",
                              "Steuergruppen",
                              "Steuersätze",
                              "Zahlungsziele",
                              "Formulare",
                              "Fahrzeuge",
                              "Schläge",
                              "Mitarbeiter",
                              "Preislisten",
                              "Saisonen",
                              "Qualitätskriterien",
                              "Standorte",
                              "Touren",
                              "Zeiträume",
                              "Zuordnungen",
                              "Staaten",
                              "Länder",
                              "Bezirke",
                              "Eigentümer"})
        if (DbError e = Db::exec(db, QStringLiteral("INSERT INTO %1 (Status, Aktiv, Nummer, Bezeichnung) "
                                                    "VALUES (0, -1, 0, 'nicht zugeordnet')")
                                         .arg(quoted(QString::fromUtf8(table)))))
            return e;
    // The subselect finds exactly one unit: the built-in row just inserted is the only one in
    // `Einheiten`, and it has Aktiv -1. Run before the loop above, it would find none and leave
    // `Einheit` null.
    if (DbError e = Db::exec(db, QStringLiteral("INSERT INTO Artikel (status, Aktiv, kürzel, bezeichnung, Einheit) "
                                                "VALUES (0, -1, '0', 'nicht zugeordnet', "
                                                "(SELECT Lnummer FROM Einheiten WHERE Aktiv = -1))")))
        return e;
    // Slots 1 to 24, both included, each with one copy, no preview and the built-in row of
    // `Formulare` as its form. That reference is covered by the relation on `formular`, so the
    // form row must already exist.
    for (int slot = 1; slot <= 24; ++slot)
        if (DbError e = Db::exec(db,
                                 QStringLiteral("INSERT INTO Einstellungformulare (nummer, Kopien, formular, Vorschau) "
                                                "VALUES (?, 1, (SELECT Lnummer FROM Formulare WHERE Aktiv = -1), 0)"),
                                 {slot}))
            return e;
    // A commit can still fail; its error is then the result, just like that of any earlier step.
    return tx.commit();
}

} // namespace Upgrade
