#include "tankungimport.h"

#include "fuellingstore.h"

#include "common/journalimports.h"
#include "common/journallink.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/recordnotice.h"
#include "common/stockdocumenthead.h"
#include "common/storesave.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/textfile.h"
#include "ui/progressdisplay.h"

#include <QDate>
#include <QSqlQuery>

namespace Tankungimport {

namespace {

// The old engine's numbers: a line that the cut cannot take apart, a value that is no number.
constexpr int InvalidCall = 5;
constexpr int TypenUnvertraeglich = 13;
constexpr int DateiNichtGefunden = 53;

// The remark field of the fuelling keeps the tag of a vehicle the plant does not know; a longer
// tag could never be booked.
constexpr int VehicleLength = 255;

// Steps of the cut: the rest from the second character after its first TAB (no TAB: without its
// first character), the rest after its first TAB (no TAB: as it is), the text before the first TAB.
QString afterTabAndSign(const QString &rest)
{
    const qsizetype i = rest.indexOf(u'\t');
    return i < 0 ? rest.mid(1) : rest.mid(i + 2);
}

QString afterTab(const QString &rest)
{
    const qsizetype i = rest.indexOf(u'\t');
    return i < 0 ? rest : rest.mid(i + 1);
}

std::optional<QString> beforeTab(const QString &rest)
{
    const qsizetype i = rest.indexOf(u'\t');
    if (i < 0)
        return std::nullopt;
    return rest.left(i);
}

bool digitsOnly(const QString &t)
{
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return !t.isEmpty();
}

Schnitt fehler(int nummer, const QString &grund)
{
    Schnitt s;
    s.fehlernummer = nummer;
    s.grund = grund;
    return s;
}

using StoreSave::run;

// The built-in row, or the one row of the table whose column holds the text (a text that two
// rows hold names neither).
struct Match
{
    qint64 lnummer = 0;
    QString bezeichnung;
    qint64 artikel = 0;
    bool gefunden = false;
};

Match uniqueMatch(const QSqlDatabase &db, const QString &tabelle, const QString &spalte, const QString &wert,
                  qint64 eingebaut, bool mitArtikel)
{
    const QString felder =
        mitArtikel ? QStringLiteral("Lnummer, Bezeichnung, Artikel") : QStringLiteral("Lnummer, Bezeichnung, 0");
    QSqlQuery q(db);
    Match t;
    if (!wert.isEmpty()) {
        run(q,
            QStringLiteral("select %1 from \"%2\" where aktiv <> -1 and \"%3\" = ? collate DE limit 2")
                .arg(felder, tabelle, spalte),
            {wert});
        int n = 0;
        while (q.next()) {
            ++n;
            t = {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(), true};
        }
        if (n == 1)
            return t;
    }
    run(q, QStringLiteral("select %1 from \"%2\" where Lnummer = ?").arg(felder, tabelle), {eingebaut});
    t = {};
    if (q.next())
        t = {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(), false};
    return t;
}

Currency preis(const QSqlDatabase &db, qint64 artikel, qint64 preisliste)
{
    if (artikel == 0 || preisliste == 0)
        return {};
    QSqlQuery q(db);
    run(q, QStringLiteral("select preis from Preise where artikel = ? and preisliste = ? limit 1"),
        {artikel, preisliste});
    return q.next() ? Currency::fromSql(q.value(0)) : Currency();
}

Currency betrag(Currency menge, Currency einzelpreis)
{
    Currency b = menge * einzelpreis;
    return KaufmRunden2(b);
}

} // namespace

QString duplikatSuche()
{
    // The unary plus keeps a column from choosing an index; both sides bind integer keys, so
    // the comparison is the same without the column's affinity.
    return QStringLiteral("select Lnummer, nummer from \"Vorgänge\" where Art = ? and Datum1 = ? and Zeit = ? and "
                          "+\"Zapfsäule\" = ? and +Fahrzeug = ? and ifnull(werbetext, '') = ? and Mengensumme = ?");
}

Schnitt schneiden(const QString &zeile)
{
    const QString ohneTabs = QStringLiteral("zu wenige Tabulatoren");
    QString l = zeile;
    l.replace(u',', u'~');
    Abgabe a;
    a.datum = (l.mid(6, 4) + l.mid(3, 2) + l.mid(0, 2)).trimmed();
    QString rest = afterTabAndSign(l);
    const QString zeit = rest.left(5).trimmed();
    if (!zeit.isEmpty())
        a.zeit = zeit.mid(0, 2) + zeit.mid(3, 2) + QStringLiteral("00");
    rest = afterTab(rest);
    const std::optional<QString> pumpe = beforeTab(rest);
    if (!pumpe)
        return fehler(InvalidCall, ohneTabs);
    a.zapfsaeule = pumpe->trimmed();
    rest = afterTab(afterTabAndSign(rest));
    const std::optional<QString> bh = beforeTab(rest);
    if (!bh)
        return fehler(InvalidCall, ohneTabs);
    rest = afterTabAndSign(rest);
    const qsizetype tab = rest.indexOf(u'\t');
    if (tab <= 0)
        return fehler(InvalidCall, ohneTabs);
    a.fahrzeug = rest.left(tab - 1).trimmed();
    rest = afterTab(rest);
    rest.replace(u'~', u'.');
    const std::optional<QString> menge = beforeTab(rest);
    if (!menge)
        return fehler(InvalidCall, ohneTabs);

    if (a.datum.size() != 8 || !digitsOnly(a.datum) ||
        !QDate::fromString(a.datum, QStringLiteral("yyyyMMdd")).isValid())
        return fehler(TypenUnvertraeglich, QStringLiteral("Datum fehlt oder ist ungültig"));
    if (a.zeit.size() != 6 || !digitsOnly(a.zeit) || a.zeit.left(2).toInt() > 23 || a.zeit.mid(2, 2).toInt() > 59)
        return fehler(TypenUnvertraeglich, QStringLiteral("Zeit fehlt oder ist ungültig"));
    if (a.zapfsaeule.isEmpty())
        return fehler(TypenUnvertraeglich, QStringLiteral("Zapfsäule fehlt"));
    if (a.fahrzeug.size() > VehicleLength)
        return fehler(TypenUnvertraeglich, QStringLiteral("Fahrzeug ist länger als %1 Zeichen").arg(VehicleLength));
    const QString stunden = bh->trimmed();
    if (!stunden.isEmpty()) {
        if (!digitsOnly(stunden) || stunden.size() > 12)
            return fehler(TypenUnvertraeglich, QStringLiteral("Betriebsstunden sind keine ganze Zahl"));
        a.bh = Currency::fromInt(stunden.toLongLong());
    }
    QString m = menge->trimmed();
    if (m.isEmpty())
        return fehler(TypenUnvertraeglich, QStringLiteral("Menge fehlt"));
    m.replace(u'.', u',');
    const std::optional<Currency> hundertstel = Currency::parse(m);
    if (!hundertstel)
        return fehler(TypenUnvertraeglich, QStringLiteral("Menge ist keine Zahl"));
    a.menge = *hundertstel / 100;
    Schnitt s;
    s.abgabe = a;
    return s;
}

Buchung buchen(const QSqlDatabase &db, const Abgabe &a)
{
    const Globals &gl = g();
    TransactionGuard tx(db);
    if (tx.beginError())
        throw tx.beginError();
    QSqlQuery q(db);

    // The pump and the vehicle; what names none of them books the built-in row, the tag kept
    // as the remark.
    const Match pumpe = uniqueMatch(db, QStringLiteral("Zapfsäulen"), QStringLiteral("Kürzel"), a.zapfsaeule,
                                    gl.StdLNrZapfsaeulen, true);
    const Match fahrzeug = uniqueMatch(db, QStringLiteral("Fahrzeuge"), QStringLiteral("TBezeichnung"), a.fahrzeug,
                                       gl.StdLNrFahrzeuge, false);
    const QString werbetext = fahrzeug.gefunden ? QStringLiteral("") : a.fahrzeug;

    // Decimals and the priced article from the active pump of that number.
    int mengenStellen = 2, preisStellen = 3;
    qint64 artikel = 0;
    run(q,
        QStringLiteral("select a.Lnummer, a.kommamenge, a.kommapreis from \"Zapfsäulen\" z "
                       "join Artikel a on a.Lnummer = z.Artikel where z.aktiv > 0 and z.\"Kürzel\" = ? collate DE "
                       "order by z.\"Kürzel\" limit 1"),
        {a.zapfsaeule});
    if (q.next()) {
        artikel = q.value(0).toLongLong();
        mengenStellen = q.value(1).toInt();
        preisStellen = q.value(2).toInt();
    }

    // The price list valid on the date prices the head and the movement alike.
    qint64 liste = 0;
    run(q,
        QStringLiteral("select Lnummer from Preislisten where aktiv > 0 and DatumVon <= ? and DatumBis >= ? "
                       "order by nummer limit 1"),
        {a.datum, a.datum});
    if (q.next())
        liste = q.value(0).toLongLong();
    const Currency einzelpreis = preis(db, artikel, liste);
    const Currency kopfBetrag = betrag(a.menge, einzelpreis);
    const Currency bewegungsPreis = pumpe.artikel == artikel ? einzelpreis : preis(db, pumpe.artikel, liste);
    const Currency bewegungsBetrag = betrag(a.menge, bewegungsPreis);

    // The same dispensing booked before is booked again in place. The day's fuellings are
    // searched (kind and date lead an index): pump and vehicle are kept out of the choice of
    // index, since every dispensing of a file names the same few of them, and an index leading
    // with them would read all their fuellings of every day.
    Buchung b;
    int aktion = JournalLink::Neu;
    double nummer = 0;
    run(q, duplikatSuche(),
        {FuellingStore::Art, a.datum, a.zeit, pumpe.lnummer, fahrzeug.lnummer, werbetext, a.menge.toSql()});
    // The lowest number among them; sorted here, since an order in the query would walk the kind's
    // numbers instead of the day's rows.
    while (q.next())
        if (b.art == Buchung::Neu || q.value(1).toDouble() < nummer) {
            aktion = JournalLink::Aendern;
            b.art = Buchung::Wiederholt;
            b.lnummer = q.value(0).toLongLong();
            nummer = q.value(1).toDouble();
        }
    if (b.art == Buchung::Neu) {
        nummer = FuellingStore::nextNumber(db);
    }
    q.finish();

    // The fuelling store's rules hold for a booked dispensing as for one typed in.
    FuellingStore::Kopf k;
    k.nummer = nummer;
    k.datum = a.datum;
    k.zeit = a.zeit;
    k.zapfsaeule = pumpe.lnummer;
    k.fahrzeug = fahrzeug.lnummer;
    k.bh = a.bh;
    k.preisliste = liste != 0 ? liste : gl.StdLNrPreislisten;
    k.werbetext = werbetext;
    k.mengenStellen = mengenStellen;
    k.preisStellen = preisStellen;
    k.betragssumme = kopfBetrag;
    k.mengensumme = a.menge;
    k.pumpPrice = einzelpreis;
    // The one line: the pump's article out of the article's storage place.
    PositionArray zeile;
    zeile.setCount(1);
    Belegposition &p = zeile[1];
    p.position = 1;
    p.artikel = pumpe.artikel;
    p.mengeist = a.menge;
    p.preis = bewegungsPreis;
    p.wert = bewegungsBetrag;
    p.anzahleingabe = 0;
    p.preiseingabe = 1;
    run(q, QStringLiteral("select lagerstelle from Artikel where Lnummer = ?"), {pumpe.artikel});
    p.lagerstelle = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    const FuellingStore::SaveResult gespeichert = FuellingStore::save(db, {aktion, b.lnummer, k}, zeile);
    switch (gespeichert.outcome) {
    case FuellingStore::SaveResult::Outcome::Saved:
        break;
    case FuellingStore::SaveResult::Outcome::NumberTaken:
        throw DbError::make(DbError::Kind::Other, 3022,
                            QStringLiteral("Die Tankung %1 ist schon vorhanden.").arg(nummer, 0, 'f', 0));
    case FuellingStore::SaveResult::Outcome::RecordGone:
        throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
    case FuellingStore::SaveResult::Outcome::Failed:
        throw gespeichert.fehler;
    }
    b.lnummer = gespeichert.lnummer;
    if (const DbError e = tx.commit())
        throw e;
    return b;
}

Lauf importieren(const QSqlDatabase &db, const QString &pfad, const std::function<void(const Buchung &)> &gebucht,
                 const std::function<void(const DbError &)> &buchungsfehler, Progress *fortschritt)
{
    Lauf lauf;
    TextFile::Reader datei(pfad);
    if (!datei.ok()) {
        lauf.fehler = true;
        lauf.fehlernummer = DateiNichtGefunden;
        lauf.grund = datei.errorString();
        return lauf;
    }
    QString zeile;
    for (int abgabe = 1;; ++abgabe) {
        if (fortschritt && !datei.atEnd()) {
            fortschritt->report(QStringLiteral("Tankung %1 buchen").arg(abgabe), datei.percentRead());
            if (fortschritt->stopRequested()) {
                lauf.gestoppt = true;
                break;
            }
        }
        // Ten lines the dispenser writes around each dispensing, then its data line; a file that
        // ends inside a block ends the run.
        bool vollstaendig = true;
        for (int i = 0; i < 11 && vollstaendig; ++i)
            vollstaendig = datei.readLine(zeile);
        if (!vollstaendig)
            break;
        const Schnitt s = schneiden(zeile);
        if (!s.abgabe) {
            lauf.fehler = true;
            lauf.fehlernummer = s.fehlernummer;
            lauf.grund = QStringLiteral("Zeile %1: %2").arg(datei.lineNumber()).arg(s.grund);
            return lauf;
        }
        try {
            const Buchung b = buchen(db, *s.abgabe);
            ++lauf.gebucht;
            if (gebucht)
                gebucht(b);
        } catch (const DbError &e) {
            if (buchungsfehler)
                buchungsfehler(e);
        } catch (const CurrencyError &e) {
            if (buchungsfehler)
                buchungsfehler(DbError::make(DbError::Kind::Other, e.number(), e.description()));
        }
    }
    return lauf;
}

void Tankung_Importieren()
{
    const QString form = QStringLiteral("vorgänge");
    try {
        // The command is not the only way here: a read-only user imports nothing.
        if (JournalLink::artNurLesen(FuellingStore::Art).value_or(0) != 0)
            return;
        const QSqlDatabase db = PlantDb::databaseOrError();
        const QString pfad =
            dialogs()
                .openFile(QStringLiteral("Datenbank auswählen"), g().Programmpfad.trimmed(), QStringLiteral("*.txt"))
                .trimmed();
        if (pfad.isEmpty() || pfad == QLatin1String("*.txt"))
            return;
        // The fuellings the run books, announced as one batch once it is over.
        const RecordNotice::Batch stapel;
        Lauf lauf;
        {
            ProgressDisplay box(QStringLiteral("Tankungen importieren"), true);
            lauf = importieren(
                db, pfad, {},
                [&form](const DbError &e) {
                    dialogs().message(textlesen(form, QStringLiteral("Allgemein"), QStringLiteral("speichern"),
                                                QStringLiteral("fehler"), e.code, e.text),
                                      MessageTitle(2), Dialogs::Icon::Critical);
                },
                &box);
        }
        if (lauf.fehler) {
            dialogs().message(textlesen(form, QStringLiteral("Tankung_Importieren"), {}, QStringLiteral("fehler"),
                                        lauf.fehlernummer, lauf.grund),
                              MessageTitle(2), Dialogs::Icon::Critical);
            return;
        }
    } catch (const DbError &e) {
        dialogs().message(
            textlesen(form, QStringLiteral("Tankung_Importieren"), {}, QStringLiteral("fehler"), e.code, e.text),
            MessageTitle(2), Dialogs::Icon::Critical);
    }
}

void registrieren()
{
    JournalImports::registerImport(FuellingStore::Art, [] { Tankung_Importieren(); });
}

} // namespace Tankungimport
