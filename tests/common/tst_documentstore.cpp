/*
 * Saves, loads, converts and deletes documents in a fresh copy of the template plant and compares
 * the stored rows with what the editor handed over. init() builds the plant, sets the clock and
 * adds one address; the fixture helpers fill() and head() then build positions and a head, save()
 * hands them to the store, and wert(), column() and dump() read the tables directly, past the
 * store. fill() has to run before head(), because the head's totals are reckoned from the
 * positions. Refused saves are judged by comparing dump() before and after. The global defaults
 * and the clock are shared by the tests, so init() and cleanup() set them anew around each data
 * row.
 */
#include "common/defaults.h"
#include "common/documentstore.h"
#include "common/documenttexts.h"
#include "common/plantdb.h"
#include "common/positionarray.h"
#include "common/voucherstore.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

#include <thread>

using DocumentStore::SaveRequest;
using DocumentStore::SaveResult;
using Outcome = SaveResult::Outcome;

// QtTest passes the values of a data column as QVariant, so a type of the store has to be known to
// the meta type system before addColumn and QFETCH can use it. removalRefusal needs this.
Q_DECLARE_METATYPE(DocumentStore::RemovalBlockers)

namespace {

// Takes amounts in German notation: "3,456" has a decimal comma, "900.000.000.000.000" has dots
// between the thousands. The result of parse is dereferenced without a test, so pass only texts
// that parse.
Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

// init() sets the clock to this moment, and tests that save a second time move it on to Spaeter.
// Both day and time differ between the two, so a stamp taken from the wrong save shows in the date
// as well as in the time.
const QDateTime Erstellt(QDate(2024, 5, 6), QTime(10, 11, 12));
const QDateTime Spaeter(QDate(2024, 5, 7), QTime(8, 9, 10));

// Articles of the template: 2 "HW", 3 "FM", 4 "SAAT"; rates 2 (19 %) and 3 (7 %).
const qint64 Artikel[] = {2, 3, 4};
// fill() walks both arrays in a circle, three articles against two rates. Positions 1 to 4
// therefore get articles 2, 3, 4, 2 and rates 2, 3, 2, 3.
const qint64 Satz[] = {2, 3};

// A database null becomes the word NULL, so that lists and dumps tell it from an empty text. Plain
// toString() would give an empty string for both.
QString str(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

// Every member of a head, for a comparison that names the field that differs.
QStringList fields(const DocumentHead &h)
{
    // Each entry reads "name=value", so a failed comparison of two lists shows the member by name.
    // A member added to DocumentHead has to be added to this list as well; otherwise a save that
    // loses it goes unnoticed by saveAndReload.
    QStringList o;
// The # operator turns the member's name into the label. F is for plain values and FC for amounts,
// which are written with four decimals so that a difference in the last stored digit is not
// rounded away.
#define F(m) o << QStringLiteral(#m "=") + str(QVariant::fromValue(h.m))
#define FC(m) o << QStringLiteral(#m "=") + h.m.toString(4)
// The array forms append one entry per element and number them from 1, so the second line of the
// invoice address appears as "InvoiceAddress2=...". The macro ends without a semicolon; the call
// supplies it.
#define FA(m)                                                                                                          \
    for (size_t i = 0; i < h.m.size(); ++i)                                                                            \
    o << QStringLiteral(#m "%1=").arg(i + 1) + str(QVariant::fromValue(h.m[i]))
#define FAC(m)                                                                                                         \
    for (size_t i = 0; i < h.m.size(); ++i)                                                                            \
    o << QStringLiteral(#m "%1=").arg(i + 1) + h.m[i].toString(4)
    F(lnummer);
    F(status);
    F(Aktiv);
    F(Art);
    F(nummer);
    F(Datum1);
    F(Datum2);
    F(Kunde);
    F(Kundenkuerzel);
    F(Kundenname);
    FA(InvoiceAddress);
    FA(DeliveryAddress);
    F(kommastellenmenge);
    F(KommastellenPreis);
    FC(Nettosumme);
    FC(ustsumme);
    FC(Bruttosumme);
    FC(Mengensumme);
    FC(mengensumme2);
    F(netto);
    FC(Rabattprozent1);
    FC(Rabattprozent2);
    FC(Anzahlung);
    F(steuergruppe);
    F(preisliste);
    F(Standort);
    F(Mitarbeiter);
    F(Tour);
    F(Bankverbindung);
    F(zahlungsziel);
    F(lagerstelle);
    F(weitergeleitet);
    FA(Formular);
    FA(Kopien);
    FA(Vorschau);
    FA(FormularName);
    F(info);
    F(info2);
    F(werbetext);
    F(Wartungsarbeit);
    F(Fahrzeug);
    FC(Bh);
    F(Zapfsaeule);
    F(Zeit);
    F(Lagerbewegung);
    FC(Bezahlt);
    F(BezahltAm);
    F(BezahltAbgeschlossen);
    F(Mahnen);
    FAC(Bemessungsgrundlage);
    FAC(UstWert);
    FA(UstLn);
    FC(ZwSumme1);
    FC(ZwSumme2);
    FC(WertRabatt1);
    FC(WertRabatt2);
    FC(EndSumme);
    F(LNrAnlage);
    F(DatumAnlage);
    F(UhrzeitAnlage);
    F(LNrAenderung);
    F(DatumAenderung);
    F(UhrzeitAenderung);
#undef F
#undef FC
#undef FA
#undef FAC
    return o;
}

// The members a position keeps through a save and a load.
QString describe(const Belegposition &p)
{
    // Amounts are written with four decimals, the precision they are stored with. The short text
    // and the cost centre are left out of this string; saveAndReload looks at those columns of the
    // table by themselves.
    return QStringList{QString::number(p.position),
                       QString::number(p.artikel),
                       QString::number(p.ustsatz),
                       QString::number(p.einheit),
                       QString::number(p.gebinde1),
                       p.anzahl.toString(4),
                       p.tm.toString(4),
                       p.mengeist.toString(4),
                       p.preis.toString(4),
                       p.wert.toString(4),
                       p.zeilenrabattprozent1.toString(4),
                       p.summenrabattprozent1.toString(4),
                       p.summenrabattprozent2.toString(4),
                       QString::number(p.summenrabattfaehig1),
                       QString::number(p.summenrabattfaehig2),
                       QString::number(p.artikeltm),
                       QString::number(p.verrechnungtm),
                       QString::number(p.verrechnungeinheit),
                       QString::number(p.anzahleingabe),
                       QString::number(p.preiseingabe),
                       QString::number(p.lagerstelle),
                       p.artikeltext}
        .join(u'/');
}

// Positions count from 1, not from 0, so the loop includes PositionenAnzahl(). An array without
// positions gives an empty list.
QStringList describeAll(const PositionArray &a)
{
    QStringList out;
    for (int i = 1; i <= a.PositionenAnzahl(); ++i)
        out << describe(a[i]);
    return out;
}

} // namespace

// QtTest calls init() before and cleanup() after each data row, so each row starts from its own
// copy of the template, and keys, numbers and row counts may be stated as fixed values. Helpers
// that have to stop a broken fixture use qFatal, because a QVERIFY would only leave the helper and
// let the test run on.
class tst_documentstore : public QObject
{
    Q_OBJECT

private:
    // Owns the data folder that holds the plant file. It has to outlive the open plant, hence the
    // order in cleanup().
    std::unique_ptr<TestEnvironment> env;
    // Key of the address that init() inserts. head() puts it into each document, and the address
    // tests update this same row.
    qint64 meier = 0;

    // Asks for the connection at each call instead of keeping it, because the plant is closed and
    // another one opened between two tests.
    static QSqlDatabase db() { return PlantDb::plantDatabase(); }
    // A statement that fails ends the whole program. A fixture that was only half set up would
    // otherwise make a later comparison fail, or pass, for the wrong reason.
    static void exec(const QString &sql, const QVariantList &values = {})
    {
        if (const DbError e = Db::exec(db(), sql, values))
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
    }
    static QVariant wert(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        if (Db::query(q, sql, values) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0);
    }
    // Gives the first column of each row in the order of the query, nulls as NULL. Callers that
    // compare with a fixed list therefore need an "order by" or a query with a single result. An
    // error gives an empty list.
    static QStringList column(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db());
        QStringList out;
        if (!Db::query(q, sql, values))
            while (q.next())
                out << str(q.value(0));
        return out;
    }
    // Every row of the two tables in key order: equal texts, nothing changed.
    static QString dump()
    {
        // Selects all columns, so a changed stamp or total counts as much as a changed quantity.
        // Only these two tables are covered: a change in articles, addresses or tax rates does not
        // show here.
        QString out;
        for (const char *t : {"Vorgänge", "Bewegungen"}) {
            QSqlQuery q(db());
            Db::query(q, QStringLiteral("select * from \"%1\" order by Lnummer").arg(QString::fromUtf8(t)));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << str(q.value(i));
                out += row.join(u'|') + u'\n';
            }
        }
        return out;
    }

    // n positions over three articles and two rates, with the members an article gives a
    // position as the editor takes it in.
    static void fill(PositionArray &a, int n)
    {
        // neu() leaves the array with its first position, so add() is called only from the second
        // one on. The plant must be open and its defaults loaded, as articles and built-in keys
        // are read from both.
        a.neu(g().StdLNrEinheiten);
        for (int i = 1; i <= n; ++i) {
            if (i > 1)
                a.add(g().StdLNrEinheiten);
            Belegposition &p = a[i];
            p.artikel = Artikel[(i - 1) % 3];
            QSqlQuery q(db());
            Db::query(q,
                      "select Einheit, gebinde1, \"SummenRabattfähig1\", \"SummenRabattfähig2\", ArtikelTM, "
                      "VerrechnungTM, Verrechnungeinheit, Text from Artikel where Lnummer = ?",
                      {p.artikel});
            q.next();
            p.einheit = q.value(0).toLongLong();
            p.gebinde1 = q.value(1).toLongLong();
            p.summenrabattfaehig1 = q.value(2).toInt();
            p.summenrabattfaehig2 = q.value(3).toInt();
            p.artikeltm = q.value(4).toInt();
            p.verrechnungtm = q.value(5).toInt();
            p.verrechnungeinheit = q.value(6).toInt();
            p.text = q.value(7).toString();
            // The percentages depend on the article's flags: after init(), article 2 takes only
            // the first sum discount and article 3 only the second. The 3,45 is head()'s 3,456 cut
            // to two decimals, the form expected in the stored rows; with 3,456 here, the reloaded
            // position would not equal the one saved.
            p.summenrabattprozent1 = p.summenrabattfaehig1 ? c("3,45") : Currency();
            p.summenrabattprozent2 = p.summenrabattfaehig2 ? c("1") : Currency();
            p.ustsatz = Satz[(i - 1) % 2];
            p.lagerstelle = g().StdLNrLagerstellen;
            p.anzahl = Currency::fromInt(i);
            // Gives 2,5 for position 1, 5 for position 2 and 7,5 for position 3. Several tests
            // rely on these values, for example changeWritesTheRowsThatDiffer with its 5 in the
            // second row.
            p.mengeist = Currency::fromInt(i) * qint64(25) / Currency::fromInt(10);
            p.preis = c("1,2345");
            p.wert = c("12,34") * Currency::fromInt(i);
            p.tm = c("88,5");
            // Line discount, way of entry and article text differ from position to position, so
            // that a save mixing up rows, or writing one constant for a member, cannot give the
            // same description.
            p.zeilenrabattprozent1 = i == 2 ? c("2,5") : Currency();
            p.anzahleingabe = i % 2;
            p.artikeltext = i == 1 ? QStringLiteral("{\\rtf1 Zeile}") : QString();
        }
    }

    // Replaces the head's totals by those reckoned from the positions. The sum discounts come in
    // through the positions and not through the head's own two percentages, while net or gross,
    // deposit and amount paid come from the head. Call it again after each change to one of these.
    static void retotal(DocumentHead &h, const PositionArray &a)
    {
        DocumentError e;
        const SumTables t = SumTables::read(db(), &e);
        h.takeTotals(
            DocumentTotals::berechnen(DocumentTotals::positionsOf(a), t,
                                      {h.netto != 0, h.Anzahlung, h.Bezahlt, g().StdLNrSteuersaetze, "Rabatt"}));
    }

    // Builds a head whose values show what the save does to them: blanks around the advertising
    // text, no delivery date, some built-in keys left out, and a partial payment of 10 with
    // reminders on, which a cash document has to replace. The delivery address and the form names
    // have gaps, so empty lines are carried along too.
    DocumentHead head(int art, double nummer, const PositionArray &a) const
    {
        DocumentHead h;
        h.Art = art;
        h.nummer = nummer;
        h.Datum1 = QStringLiteral("20240501");
        h.Kunde = meier;
        h.InvoiceAddress = {"Herr", "Meier Hans", "", "Hauptstraße 1", "1234 Dorf", "Österreich"};
        h.DeliveryAddress = {"", "Lager Nord", "", "", "", ""};
        h.kommastellenmenge = 3;
        h.KommastellenPreis = 4;
        h.netto = 1;
        h.Rabattprozent1 = c("3,456");
        h.Rabattprozent2 = c("1");
        h.Anzahlung = c("5");
        h.steuergruppe = g().StdLNrSteuergruppen;
        h.preisliste = g().StdLNrPreislisten;
        h.Standort = g().StdLNrStandorte;
        h.Mitarbeiter = g().StdLNrKunden;
        h.Tour = g().StdLNrTouren;
        h.Bankverbindung = g().StdLNrBankverbindungen;
        h.zahlungsziel = g().StdLNrZahlungsziele;
        h.Kopien = {1, 2, 0};
        h.Vorschau = {0, -1, 2};
        h.FormularName = {"Rechnung", "", "Lieferschein"};
        h.info = QStringLiteral("erste Zeile");
        h.werbetext = QStringLiteral("  Sommeraktion  ");
        h.Lagerbewegung = 1;
        h.Bezahlt = c("10");
        h.BezahltAbgeschlossen = 0;
        h.Mahnen = 1;
        // Comes last because the totals use netto, Anzahlung and Bezahlt, which are set above.
        retotal(h, a);
        return h;
    }

    // Kinds 8 and 18 are the cash kinds and set bar. The actions are 3 for a change, 4 for a new
    // document, 5 for a copy and 6 for a cancellation. geladen is the number the document had when
    // it was loaded, by which a change may keep its own number.
    static SaveResult save(int aktion, const DocumentHead &h, const PositionArray &a, double geladen = 0)
    {
        SaveRequest r;
        r.aktion = aktion;
        r.head = h;
        r.loadedNumber = geladen;
        r.bar = h.Art == 8 || h.Art == 18;
        return DocumentStore::save(PlantDb::plantDatabase(), r, a);
    }

    // Stores a new document as a fixture and returns its key. The number must still be free within
    // the kind, or the refused save ends the program.
    qint64 saveNew(int art, double nummer, int positionen = 3)
    {
        PositionArray a;
        fill(a, positionen);
        const SaveResult r = save(4, head(art, nummer, a), a);
        if (!r.ok())
            qFatal("fixture: %s", qPrintable(r.fehler.text));
        return r.lnummer;
    }

    // What the save makes of a head: the address copied, the built-in keys, the time, the
    // trimmed advertising text, "0" for dates not given, the payment of a cash document.
    DocumentHead expectedAfterSave(DocumentHead h, qint64 key, const QDateTime &jetzt) const
    {
        // Call this with the head as it was handed to the save and with the clock's time at that
        // moment. The stamps are not filled in here, because they depend on the action;
        // saveAndReload adds them.
        h.lnummer = key;
        // init() stores the short name as "  MEIER " and the name as " Meier" with an empty first
        // name and the title "Dr. ". The save trims the parts and joins those that are not empty
        // by one blank, which gives "Meier Dr.".
        h.Kundenkuerzel = QStringLiteral("MEIER");
        h.Kundenname = QStringLiteral("Meier Dr.");
        h.lagerstelle = g().StdLNrLagerstellen;
        h.Formular = {g().StdLNrFormulare, g().StdLNrFormulare, g().StdLNrFormulare};
        h.Wartungsarbeit = g().StdLNrWartungsarbeit;
        h.Fahrzeug = g().StdLNrFahrzeuge;
        h.Zapfsaeule = g().StdLNrZapfsaeulen;
        h.Zeit = jetzt.toString("HHmmss");
        h.werbetext = h.werbetext.trimmed();
        // Without a delivery date of its own, a document is delivered on its date.
        if (h.Datum2.isEmpty())
            h.Datum2 = h.Datum1;
        // A cash document counts as paid in full at the moment of saving: the final sum replaces
        // the 10 from head(), the payment date is the clock's date and not the document's, and
        // reminders are switched off.
        if (h.Art == 8 || h.Art == 18) {
            h.Bezahlt = h.EndSumme;
            h.BezahltAm = jetzt.toString("yyyyMMdd");
            h.BezahltAbgeschlossen = 1;
            h.Mahnen = 0;
        }
        // Has to follow the cash branch, which sets a payment date. Only documents still without
        // one get the "0".
        if (h.BezahltAm.isEmpty())
            h.BezahltAm = "0";
        return h;
    }

    // A temporary trigger on the plant connection that refuses the n-th row of any document.
    // The n-th row the save writes into the newest document fails, whether it is added or
    // written in place.
    static void failNthRow(int n)
    {
        // Creates two triggers, scheitern_insert and scheitern_update; a test that wants to save
        // successfully afterwards has to drop both. The row is found by its running number in the
        // document with the highest key. After a conversion that is the new document, so the
        // updates of the source's rows still pass and have to be undone when the later row fails.
        for (const char *wann : {"insert", "update"})
            exec(
                QStringLiteral("create temp trigger scheitern_%1 before %1 on main.Bewegungen when new.laufnummer = %2 "
                               "and new.Vorgang = (select max(Lnummer) from main.\"Vorgänge\") begin select "
                               "raise(abort, 'eingespielter Fehler'); end")
                    .arg(QLatin1String(wann))
                    .arg(n));
    }

private slots:
    void init()
    {
        // The order matters: the folder must exist before the copy, the copy before the path is
        // set in the globals, and the path before the defaults are read from the plant.
        env = std::make_unique<TestEnvironment>();
        const QString datei = QStringLiteral("probe.0001");
        const QString pfad = QDir(env->dataDir()).filePath(datei);
        QVERIFY(QFile::copy(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Deutschland.0000"), pfad));
        // A copied file takes over the permissions of its source. Were the template read-only, the
        // plant would be too, and each write would fail.
        QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner);
        g().Datenpfad = env->dataDir();
        g().Betriebsdatei = datei;
        StandardwerteLaden();
        // Two of the keys stand for the rest: if they were still 0, the defaults would not have
        // been read, and later failures would point to the wrong place.
        QVERIFY(g().StdLNrSteuersaetze != 0 && g().StdLNrFahrzeuge != 0);
        // The user key that the creation and change stamps are expected to carry.
        g().BenutzerNr = 7;
        Clock::set(Erstellt);
        exec("insert into Kunden (\"kürzel\", Name, Vorname, Titel, Namenszeile, aktiv) "
             "values ('  MEIER ', ' Meier', '', 'Dr. ', 'Meier Hans', 1)");
        // Reads back the key the database gave the address. The blank before the name belongs to
        // the stored value and therefore also to the search.
        meier = wert("select Lnummer from Kunden where Name = ' Meier'").toLongLong();
        // Articles with containers and the flags a position takes over.
        exec("update Artikel set gebinde1 = 1, \"SummenRabattfähig1\" = 1, \"SummenRabattfähig2\" = 0, ArtikelTM = 1, "
             "VerrechnungTM = 1, Verrechnungeinheit = 1, Text = 'Heizwert' where Lnummer = 2");
        // The counterpart to article 2: no first discount, but the second. With both cases in one
        // document, a save that writes the head's percentages on each row, or mixes up the two, is
        // noticed.
        exec("update Artikel set \"SummenRabattfähig1\" = 0, \"SummenRabattfähig2\" = 1 where Lnummer = 3");
    }
    void cleanup()
    {
        // The plant is closed before env removes its folder, so that no connection is left on a
        // file that is going away. The clock goes back to its normal state for the next test.
        PlantDb::schliessen();
        Clock::reset();
        env.reset();
    }

    // Each action on each kind: save, load the saved document as the editor does, compare.
    void saveAndReload_data()
    {
        // Crosses four actions with five kinds into twenty rows, named for example "copy 13". The
        // kinds cover outgoing and incoming documents and, with 8, a cash invoice.
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("art");
        for (const auto &[aktion, name] : {std::pair{4, "new"}, {3, "change"}, {5, "copy"}, {6, "cancel"}})
            for (int art : {1, 7, 8, 13, 17})
                QTest::addRow("%s %d", name, art) << aktion << art;
    }
    void saveAndReload()
    {
        QFETCH(int, aktion);
        QFETCH(int, art);
        // Starts with a plain new save under number 1 for each action. For the actions other than
        // 4 that document is only the starting point, and a second save follows whose result is
        // examined below.
        PositionArray original;
        fill(original, 3);
        const DocumentHead first = head(art, 1, original);
        const SaveResult r0 = save(4, first, original);
        QVERIFY2(r0.ok(), qPrintable(r0.fehler.text));

        DocumentHead h = first;
        PositionArray doc = original;
        SaveResult r = r0;
        QDateTime jetzt = Erstellt;
        if (aktion != 4) {
            // The clock moves on before the second save, so that the creation stamp of a change,
            // which must stay at Erstellt, can be told from its change stamp.
            Clock::set(Spaeter);
            jetzt = Spaeter;
            const std::optional<DocumentHead> geladen = DocumentStore::readHead(PlantDb::plantDatabase(), r0.lnummer);
            QVERIFY(geladen);
            h = *geladen;
            doc.neu(g().StdLNrEinheiten);
            // The action is passed to the load because it affects the quantities: loaded for a
            // cancellation, 2,5 comes back as -2,5, while the member tm keeps its value.
            QVERIFY(!DocumentStore::readPositions(PlantDb::plantDatabase(), h, aktion, doc));
            QCOMPARE(doc.PositionenAnzahl(), 3);
            if (aktion == 3) {
                h.info = QStringLiteral("geändert");
                // Removes position 2, article 3, and leaves articles 2 and 4. The save has to drop
                // the surplus row and number the remaining ones 1 and 2. The cleared article text
                // checks that an old text is overwritten.
                doc.setPositionAktuell(2);
                QVERIFY(doc.removeCurrent());
                doc[1].wert = c("99,99");
                doc[1].artikeltext = QString();
            } else {
                // Number 1 is still held by the original, so copy and cancellation need another
                // one. The copy also gets a new date and no delivery date, which the save then
                // fills from the document's date.
                h.nummer = 2;
                if (aktion == 5) {
                    h.Datum1 = Spaeter.toString("yyyyMMdd");
                    h.Datum2.clear();
                }
                QCOMPARE(doc[1].mengeist, aktion == 6 ? -original[1].mengeist : original[1].mengeist);
                QCOMPARE(doc[2].tm, original[2].tm);
            }
            retotal(h, doc);
            r = save(aktion, h, doc, first.nummer);
            QVERIFY2(r.ok(), qPrintable(r.fehler.text));
            // Only a change keeps the key; a copy and a cancellation create a record of their own
            // beside the original.
            QCOMPARE(r.lnummer == r0.lnummer, aktion == 3);
        }

        const std::optional<DocumentHead> back = DocumentStore::readHead(PlantDb::plantDatabase(), r.lnummer);
        QVERIFY(back);
        PositionArray zurueck;
        zurueck.neu(g().StdLNrEinheiten);
        // Loads with action 3 even after a cancellation, so that the quantities come as stored.
        // doc already holds the negative ones, and loading for a cancellation again would turn
        // them back.
        QVERIFY(!DocumentStore::readPositions(PlantDb::plantDatabase(), *back, 3, zurueck));
        QCOMPARE(describeAll(zurueck), describeAll(doc));
        // The rows that the editor gave its own cost centre get the built-in one.
        QCOMPARE(column("select distinct kostenstelle from Bewegungen where Vorgang = ?", {r.lnummer}),
                 QStringList{QString::number(g().StdLNrKostenstellen)});

        DocumentHead expected = expectedAfterSave(h, r.lnummer, jetzt);
        // Stamps: creation and change for new and copied documents, change only for a change,
        // none for a cancellation.
        const QString tag = jetzt.toString("yyyyMMdd");
        // For a new document both moments are Erstellt; for the other actions tag and zeit belong
        // to Spaeter.
        const QString zeit = jetzt.toString("HHmmss");
        switch (aktion) {
        case 3:
            expected.LNrAnlage = 7;
            expected.DatumAnlage = Erstellt.toString("yyyyMMdd");
            expected.UhrzeitAnlage = Erstellt.toString("HHmmss");
            expected.LNrAenderung = 7;
            expected.DatumAenderung = tag;
            expected.UhrzeitAenderung = zeit;
            break;
        case 4:
        case 5:
            expected.LNrAnlage = expected.LNrAenderung = 7;
            expected.DatumAnlage = expected.DatumAenderung = tag;
            expected.UhrzeitAnlage = expected.UhrzeitAenderung = zeit;
            break;
        default:
            expected.LNrAnlage = expected.LNrAenderung = 0;
            expected.DatumAnlage = expected.UhrzeitAnlage = expected.DatumAenderung = expected.UhrzeitAenderung = "";
        }
        QCOMPARE(fields(*back), fields(expected));

        // The rows: numbered from 1 in array order, the kind's direction, invoices under 7 or 17,
        // the head's date on every row, its discount percentages (to two decimals) on the rows
        // whose article takes them and 0 on the others.
        const int n = doc.PositionenAnzahl();
        QStringList laufnummern;
        for (int i = 1; i <= n; ++i)
            laufnummern << QString::number(i);
        QCOMPARE(column("select laufnummer from Bewegungen where Vorgang = ? order by Lnummer", {r.lnummer}),
                 laufnummern);
        // Only the rows merge the cash kind 8 into 7; the head keeps its own kind, as the
        // comparison of the fields above has shown.
        const QString belegeart = QString::number(art == 8 ? 7 : art);
        QStringList zeilenarten;
        for (const QString &artikel :
             column("select distinct artikel from Bewegungen where Vorgang = ? order by artikel", {r.lnummer})) {
            const bool r1 =
                wert("select \"SummenRabattfähig1\" from Artikel where Lnummer = ?", {artikel}).toInt() == 1;
            const bool r2 =
                wert("select \"SummenRabattfähig2\" from Artikel where Lnummer = ?", {artikel}).toInt() == 1;
            // For a new cash invoice, article 2 gives "2:0/7/1/20240501/34500/0/1": direction 0,
            // row kind 7, the date, 3,45 and 0 as stored amounts times 10000, and the stock flag.
            // Kinds from 13 on have direction 1.
            zeilenarten << QStringLiteral("%1:%2/%3/1/%4/%5/%6/1")
                               .arg(artikel)
                               .arg(art >= 13 ? 1 : 0)
                               .arg(belegeart, h.Datum1)
                               .arg(r1 ? 34500 : 0)
                               .arg(r2 ? 10000 : 0);
        }
        QCOMPARE(column("select distinct artikel || ':' || Richtung || '/' || Belegeart || '/' || Art || '/' || Datum "
                        "|| '/' || summenrabattprozent1 || '/' || summenrabattprozent2 || '/' || Lagerbewegung from "
                        "Bewegungen where Vorgang = ? order by artikel",
                        {r.lnummer}),
                 zeilenarten);
        // Counts rows that break a rule and expects none: target and actual quantity agree, as do
        // effective and plain price and value, and the texts are stored as empty strings and not
        // as nulls.
        QCOMPARE(wert("select count(*) from Bewegungen where Vorgang = ? and (mengesoll <> mengeist or "
                      "effektivpreis <> preis or effektivwert <> wert or Text is null or charge <> '' or "
                      "Artikeltext is null)",
                      {r.lnummer})
                     .toInt(),
                 0);
        // A reloaded position keeps the short text it was stored with.
        QCOMPARE(wert("select Text from Bewegungen where Vorgang = ? and artikel = 2", {r.lnummer}).toString(),
                 QStringLiteral("Heizwert").leftJustified(60));
        // A change replaced the rows; nothing else of the document is left.
        QCOMPARE(wert("select count(*) from Bewegungen").toInt(), aktion == 3 ? n : aktion == 4 ? 3 : 6);
    }

    void numberCheck_data()
    {
        // vorhanden is the kind of a document stored under number 1; the others describe the save
        // that follows. Cash and credit invoices of one direction share their numbers, 7 with 8
        // and 17 with 18, while incoming and outgoing ones do not.
        QTest::addColumn<int>("vorhanden");
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("art");
        QTest::addColumn<double>("nummer");
        QTest::addColumn<int>("expected");
        const int taken = int(Outcome::NumberTaken);
        const int saved = int(Outcome::Saved);
        QTest::newRow("same kind") << 1 << 4 << 1 << 1.0 << taken;
        QTest::newRow("another kind") << 1 << 4 << 2 << 1.0 << saved;
        QTest::newRow("cash after credit invoice") << 7 << 4 << 8 << 1.0 << taken;
        QTest::newRow("credit after cash invoice") << 8 << 4 << 7 << 1.0 << taken;
        QTest::newRow("incoming cash after credit") << 17 << 4 << 18 << 1.0 << taken;
        QTest::newRow("incoming and outgoing invoices") << 7 << 4 << 17 << 1.0 << saved;
        QTest::newRow("copy") << 1 << 5 << 1 << 1.0 << taken;
        QTest::newRow("cancellation") << 1 << 6 << 1 << 1.0 << taken;
        QTest::newRow("change under its own number") << 1 << 3 << 1 << 2.0 << saved;
        QTest::newRow("change to a number in use") << 1 << 3 << 1 << 1.0 << taken;
        QTest::newRow("change of an invoice to a number of the other kind") << 8 << 3 << 7 << 1.0 << taken;
        QTest::newRow("change to a free number") << 1 << 3 << 1 << 3.0 << saved;
    }
    void numberCheck()
    {
        QFETCH(int, vorhanden);
        QFETCH(int, aktion);
        QFETCH(int, art);
        QFETCH(double, nummer);
        QFETCH(int, expected);
        // For a change a second document of the kind is stored under number 2. That is why number
        // 1 is taken for it, 2 is its own and 3 is free.
        saveNew(vorhanden, 1);
        // A changed document was loaded with number 2.
        const qint64 eigener = aktion == 3 ? saveNew(art, 2) : 0;
        const QString vorher = dump();
        PositionArray a;
        fill(a, 2);
        DocumentHead h = head(art, nummer, a);
        // The key says which record a change writes to. It is 0 for the other actions, which
        // create one.
        h.lnummer = eigener;
        const SaveResult r = save(aktion, h, a, 2);
        QCOMPARE(int(r.outcome), expected);
        // A refused number must leave both tables untouched; an accepted one must be found in the
        // record whose key the save returned.
        if (r.outcome == Outcome::NumberTaken)
            QCOMPARE(dump(), vorher);
        else
            QCOMPARE(wert("select nummer from \"Vorgänge\" where Lnummer = ?", {r.lnummer}).toDouble(), nummer);
    }

    // The save's check on its own: the first position without article, then the number; it
    // writes nothing and opens no transaction of its own.
    void check_data()
    {
        // nummer is tried against two stored documents of the same kind, numbers 1 and 2, of which
        // the second is the one being changed. Saved as expected outcome means here that nothing
        // stands against a save.
        QTest::addColumn<int>("aktion");
        QTest::addColumn<double>("nummer");
        QTest::addColumn<QList<int>>("ohneArtikel");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("zeile");
        const int taken = int(Outcome::NumberTaken);
        const int saved = int(Outcome::Saved);
        const int noArticle = int(Outcome::NoArticle);
        QTest::newRow("new, free number") << 4 << 3.0 << QList<int>{} << saved << 0;
        QTest::newRow("new, number in use") << 4 << 1.0 << QList<int>{} << taken << 0;
        QTest::newRow("copy, number in use") << 5 << 1.0 << QList<int>{} << taken << 0;
        QTest::newRow("change under its own number") << 3 << 2.0 << QList<int>{} << saved << 0;
        QTest::newRow("change to a number in use") << 3 << 1.0 << QList<int>{} << taken << 0;
        // The positions are listed as 3, 2 on purpose: the answer has to be 2, the first in the
        // document, and not the first one made faulty.
        QTest::newRow("first of two positions without article") << 4 << 3.0 << QList<int>{3, 2} << noArticle << 2;
        // Number 1 is taken as well, so the row shows that the missing article is reported first.
        QTest::newRow("article before the number") << 4 << 1.0 << QList<int>{1} << noArticle << 1;
    }
    void check()
    {
        QFETCH(int, aktion);
        QFETCH(double, nummer);
        QFETCH(QList<int>, ohneArtikel);
        QFETCH(int, expected);
        QFETCH(int, zeile);
        saveNew(1, 1);
        const qint64 eigener = saveNew(1, 2);
        const QString vorher = dump();
        PositionArray a;
        fill(a, 3);
        for (int i : ohneArtikel)
            a[i].artikel = 0;
        SaveRequest r;
        r.aktion = aktion;
        r.head = head(1, nummer, a);
        r.head.lnummer = aktion == 3 ? eigener : 0;
        r.loadedNumber = 2;
        // Calls the check directly, without a save after it. The dump compared below proves that
        // the check alone stores nothing, whatever its outcome.
        const SaveResult e = DocumentStore::checkSave(db(), r, a);
        QCOMPARE(int(e.outcome), expected);
        QCOMPARE(e.zeile, zeile);
        QCOMPARE(dump(), vorher);
    }
    void checkReportsAnUnreadablePlant()
    {
        PositionArray a;
        fill(a, 1);
        // Renaming the table makes the search for the number fail. The position has an article, so
        // the check gets past its first step and reaches that search. The plant needs no repair,
        // as the next test gets a fresh copy.
        exec("alter table \"Vorgänge\" rename to Weg");
        SaveRequest r;
        r.head = head(1, 1, a);
        const SaveResult e = DocumentStore::checkSave(db(), r, a);
        QCOMPARE(int(e.outcome), int(Outcome::Failed));
        QVERIFY(e.fehler);
    }

    // The stock voucher's check on its own: the first position without article, then the number
    // within the kind; it writes nothing.
    void voucherCheck_data()
    {
        using E = VoucherStore::SaveResult::Outcome;
        // lesbar says whether the table is still there when the check runs. The remaining columns
        // work as in check_data(), with the voucher's kind added.
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("art");
        QTest::addColumn<double>("nummer");
        QTest::addColumn<QList<int>>("ohneArtikel");
        QTest::addColumn<bool>("lesbar");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("position");
        QTest::newRow("new, free number") << 4 << 1 << 3.0 << QList<int>{} << true << int(E::Saved) << 0;
        QTest::newRow("new, number in use") << 4 << 1 << 1.0 << QList<int>{} << true << int(E::NumberTaken) << 0;
        QTest::newRow("new, number of another kind") << 4 << 2 << 1.0 << QList<int>{} << true << int(E::Saved) << 0;
        QTest::newRow("cancellation, number in use")
            << 6 << 1 << 1.0 << QList<int>{} << true << int(E::NumberTaken) << 0;
        QTest::newRow("change under its own number") << 3 << 1 << 2.0 << QList<int>{} << true << int(E::Saved) << 0;
        QTest::newRow("change to a number in use") << 3 << 1 << 1.0 << QList<int>{} << true << int(E::NumberTaken) << 0;
        QTest::newRow("first of two positions without article")
            << 4 << 1 << 1.0 << QList<int>{3, 2} << true << int(E::NoArticle) << 2;
        QTest::newRow("plant unreadable") << 4 << 1 << 3.0 << QList<int>{} << false << int(E::Failed) << 0;
    }
    void voucherCheck()
    {
        QFETCH(int, aktion);
        QFETCH(int, art);
        QFETCH(double, nummer);
        QFETCH(QList<int>, ohneArtikel);
        QFETCH(bool, lesbar);
        QFETCH(int, expected);
        QFETCH(int, position);
        // The numbers in use come from ordinary documents. The voucher check finds them because it
        // looks in the same table by kind and number, which is also why renaming that table makes
        // it fail.
        saveNew(1, 1);
        const qint64 eigener = saveNew(1, 2);
        if (!lesbar)
            exec("alter table \"Vorgänge\" rename to Weg");
        // With the table renamed there is nothing to dump, so the comparison is made only for a
        // readable plant.
        const QString vorher = lesbar ? dump() : QString();
        PositionArray a;
        fill(a, 3);
        for (int i : ohneArtikel)
            a[i].artikel = 0;
        VoucherStore::SaveRequest auftrag;
        auftrag.aktion = aktion;
        auftrag.lnummer = aktion == 3 ? eigener : 0;
        auftrag.loadedNumber = 2;
        auftrag.head.art = art;
        auftrag.head.nummer = nummer;
        const VoucherStore::SaveResult e = VoucherStore::checkSave(db(), auftrag, a);
        QCOMPARE(int(e.outcome), expected);
        QCOMPARE(e.zeile, position);
        QCOMPARE(bool(e.fehler), !lesbar);
        if (lesbar)
            QCOMPARE(dump(), vorher);
    }

    // Another program saving the same number holds the write lock: this save waits for its
    // commit and then finds the number taken, so the two cannot both pass.
    void numberRaceWithSecondConnection()
    {
        const QString pfad = PlantDb::pfad();
        QSemaphore geschrieben;
        // A connection of Qt's SQL module may be used only in the thread that made it, so the
        // other program opens its own by name inside the thread. The inner braces end the copy of
        // the connection before Db::close() removes it.
        std::thread anderes([&] {
            const QString name = QStringLiteral("anderes_programm");
            Db::openExisting(pfad, name);
            {
                const QSqlDatabase o = Db::connection(name);
                // Takes the write lock at once and not at the first insert. The semaphore is
                // released only after the row is written, so the save below starts while the lock
                // is held; the 300 milliseconds keep it waiting for a while before the commit.
                Db::exec(o, "begin immediate");
                Db::exec(o, "insert into \"Vorgänge\" (Art, nummer, Datum1, BezahltAm) values (1, 5, '20240506', '0')");
                geschrieben.release();
                QThread::msleep(300);
                Db::exec(o, "commit");
            }
            Db::close(name);
        });
        geschrieben.acquire();
        PositionArray a;
        fill(a, 2);
        const SaveResult r = save(4, head(1, 5, a), a);
        // Joined before the checks: a failed check leaves the function, and destroying a thread
        // that has not been joined would end the program.
        anderes.join();
        QCOMPARE(int(r.outcome), int(Outcome::NumberTaken));
        // The one document is that of the other connection. No positions may exist, because the
        // refused save must not have written its own.
        QCOMPARE(wert("select count(*) from \"Vorgänge\" where Art = 1 and nummer = 5").toInt(), 1);
        QCOMPARE(wert("select count(*) from Bewegungen").toInt(), 0);
    }

    // A change that is refused leaves the document and everything else as it was.
    void refusals_data()
    {
        // fehler names the damage that refusals() does to a loaded document. nummer is the
        // expected error number, and zeile the position named. Both stay 0 where they do not
        // apply: NoArticle and RecordGone are outcomes without an error number, and only NoArticle
        // names a position.
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<int>("zeile");
        const int failed = int(Outcome::Failed);
        QTest::newRow("position without article") << "kein Artikel" << int(Outcome::NoArticle) << 0 << 2;
        QTest::newRow("article without row") << "Artikel fehlt" << failed << 3021 << 0;
        QTest::newRow("address without row") << "Adresse fehlt" << failed << 3021 << 0;
        QTest::newRow("unit without row") << "Einheit fehlt" << failed << 3021 << 0;
        QTest::newRow("VAT key the relation refuses") << "UstLn 0" << failed << 3201 << 0;
        QTest::newRow("built-in vehicle missing") << "Fahrzeug" << failed << 3201 << 0;
        QTest::newRow("eleventh VAT percentage") << "11 Sätze" << failed << 9 << 0;
        QTest::newRow("amount overflows") << "Überlauf" << failed << 6 << 0;
        QTest::newRow("record deleted meanwhile") << "gelöscht" << int(Outcome::RecordGone) << 0 << 0;
    }
    void refusals()
    {
        QFETCH(QString, fehler);
        QFETCH(int, expected);
        QFETCH(int, nummer);
        QFETCH(int, zeile);
        // Each case starts from a stored and correctly loaded document and spoils one thing in it,
        // so the refusal can be put down to that one thing.
        const qint64 key = saveNew(1, 1);
        std::optional<DocumentHead> h = DocumentStore::readHead(PlantDb::plantDatabase(), key);
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        QVERIFY(!DocumentStore::readPositions(PlantDb::plantDatabase(), *h, 3, a));
        if (fehler == "kein Artikel")
            a[2].artikel = 0;
        else if (fehler == "Artikel fehlt")
            a[2].artikel = 999;
        else if (fehler == "Adresse fehlt")
            h->Kunde = 999;
        else if (fehler == "Einheit fehlt")
            a[3].einheit = 999;
        else if (fehler == "UstLn 0")
            h->UstLn[3] = 0;
        else if (fehler == "Fahrzeug")
            g().StdLNrFahrzeuge = 999;
        else if (fehler == "Überlauf")
            a[1].wert = a[3].wert = c("900.000.000.000.000");
        else if (fehler == "gelöscht")
            exec("delete from \"Vorgänge\" where Lnummer = ?", {key});
        else if (fehler == "11 Sätze")
            for (int i = 1; i <= 9; ++i) {
                // The three loaded positions use rates 2 and 3. Nine new rates from 21 to 29
                // percent, each on a position of its own, bring the document to eleven different
                // ones, one more than it can hold.
                exec("insert into \"Steuersätze\" (Nummer, Prozent, Aktiv) values (?, ?, 1)",
                     {100 + i, Currency::fromInt(20 + i).toSql()});
                a.add(g().StdLNrEinheiten);
                a[a.PositionenAnzahl()].artikel = 2;
                a[a.PositionenAnzahl()].ustsatz = wert("select max(Lnummer) from \"Steuersätze\"").toLongLong();
                a[a.PositionenAnzahl()].wert = c("1");
            }
        // Taken after the damage, so that a record deleted on purpose already belongs to the state
        // the refused save has to leave alone. In the overflow case each value still fits: times
        // 10000 it is 9 * 10^18, within a signed 64-bit integer, but the sum of the two is not.
        const QString vorher = dump();
        const SaveResult r = save(3, *h, a, 1);
        QCOMPARE(int(r.outcome), expected);
        QCOMPARE(r.fehler.nummer, nummer);
        QCOMPARE(r.zeile, zeile);
        QCOMPARE(dump(), vorher);
        // The text has to carry SQLite's own wording, which shows that the refusal came from the
        // relation and not from an earlier test of the key.
        if (nummer == 3201)
            QVERIFY2(r.fehler.text.contains("FOREIGN KEY"), qPrintable(r.fehler.text));
    }

    // A conversion with "Mengen abziehen" takes each row's quantity off the source row it copies,
    // with the same share of its count and value, however the row was entered, row by row (two
    // rows of one article each their own); the completing save of the new
    // document with other quantities gives back or takes the difference, a second save takes
    // nothing more off, and the source's totals follow its rows.
    void conversion_data()
    {
        // A source row of 2:0:5:10:50 is article 2 with quantity entered, count 5, quantity 10 and
        // value 50. If the new document takes 4, then 6 of 10 remain: count 5 * 0,6 = 3 and value
        // 50 * 0,6 = 30. The effective value stays at 50. The count given for the converted row
        // has no influence.
        QTest::addColumn<QStringList>("quelle");     // article:anzahleingabe:Anzahl:mengeist:wert
        QTest::addColumn<QStringList>("positionen"); // article:Anzahl:mengeist of each converted row
        QTest::addColumn<bool>("abziehen");
        QTest::addColumn<QStringList>("expected"); // Anzahl/mengesoll/mengeist/wert/effektivwert per row
        QTest::addColumn<QString>("nettosumme");
        QTest::newRow("quantity entered: count and value take the quantity's share")
            << QStringList{"2:0:5:10:50"} << QStringList{"2:1:4"} << true << QStringList{"3/6/6/30/50"} << "30,0000";
        QTest::newRow("count entered: count and value take the quantity's share")
            << QStringList{"2:1:5:10:50"} << QStringList{"2:1:4"} << true << QStringList{"3/6/6/30/50"} << "30,0000";
        QTest::newRow("more than the row holds: never below 0")
            << QStringList{"2:0:5:10:50"} << QStringList{"2:9:40"} << true << QStringList{"0/0/0/0/50"} << "0,0000";
        // The second row of article 2 must lose 4 from its own 10 and not from the first row's
        // rest of 7. The values 35, 0 and 30 add up to the 65 expected as net total.
        QTest::newRow("two rows of one article: each reduces its own row")
            << QStringList{"2:0:0:10:50", "3:0:0:1:1", "2:0:0:10:50"} << QStringList{"2:0:3", "3:0:1", "2:0:4"} << true
            << QStringList{"0/7/7/35/50", "0/0/0/0/1", "0/6/6/30/50"} << "65,0000";
        QTest::newRow("quantities not taken off: only the totals recomputed")
            << QStringList{"2:0:5:10:50"} << QStringList{"2:1:4"} << false << QStringList{"5/10/10/50/50"} << "50,0000";
        QTest::newRow("the row changed to another article takes nothing")
            << QStringList{"2:0:5:10:50"} << QStringList{"4:1:4"} << true << QStringList{"5/10/10/50/50"} << "50,0000";
    }
    void conversion()
    {
        QFETCH(QStringList, quelle);
        QFETCH(QStringList, positionen);
        QFETCH(bool, abziehen);
        QFETCH(QStringList, expected);
        QFETCH(QString, nettosumme);
        // Builds the source by hand instead of with fill(), since the shares are easier to follow
        // with round figures, one rate and one unit.
        PositionArray q;
        q.neu(g().StdLNrEinheiten);
        for (int i = 1; i <= quelle.size(); ++i) {
            if (i > 1)
                q.add(g().StdLNrEinheiten);
            const QStringList f = quelle[i - 1].split(u':');
            Belegposition &p = q[i];
            p.artikel = f[0].toLongLong();
            p.ustsatz = 2;
            p.einheit = 2;
            p.anzahleingabe = f[1].toInt();
            p.anzahl = *Currency::parse(f[2]);
            p.mengeist = *Currency::parse(f[3]);
            p.wert = *Currency::parse(f[4]);
        }
        DocumentHead kopf = head(3, 1, q);
        kopf.Anzahlung = c("7");
        // Without discounts the net total is the plain sum of the rows' values. The deposit of 7
        // stays, to show that recomputing the source keeps it in the final sum.
        kopf.Rabattprozent1 = kopf.Rabattprozent2 = Currency();
        retotal(kopf, q);
        const SaveResult rq = save(4, kopf, q);
        QVERIFY(rq.ok());

        // The conversion already creates and stores the new document with the full quantities. The
        // save further down is the one that completes it, with the quantities the user settled on.
        DocumentStore::ConvertRequest konv;
        konv.zielArt = 4;
        konv.sources = {rq.lnummer};
        konv.subtract = abziehen;
        konv.today = QStringLiteral("20240502");
        const DocumentStore::ConvertResult neu = DocumentStore::convert(db(), konv);
        QVERIFY2(neu.ok(), qPrintable(neu.fehler.text));
        // The whole rows went over at the conversion.
        if (abziehen)
            QCOMPARE(wert("select total(mengeist) from Bewegungen where Vorgang = ?", {rq.lnummer}).toInt(), 0);
        const DocumentHead h = *DocumentStore::readHead(PlantDb::plantDatabase(), neu.lnummer);
        PositionArray k;
        k.neu(g().StdLNrEinheiten);
        QVERIFY(!DocumentStore::readPositions(PlantDb::plantDatabase(), h, 3, k));
        QCOMPARE(k.PositionenAnzahl(), positionen.size());
        // Overwrites article, count and quantity as a user would in the editor. The rows keep
        // their link to the source, by which the save works out how much to give back or take: 10
        // went over, 4 are wanted, so 6 return.
        for (int i = 1; i <= positionen.size(); ++i) {
            const QStringList f = positionen[i - 1].split(u':');
            k[i].artikel = f[0].toLongLong();
            k[i].anzahl = *Currency::parse(f[1]);
            k[i].mengeist = *Currency::parse(f[2]);
        }
        const SaveResult r = save(3, h, k, 1);
        QVERIFY2(r.ok(), qPrintable(r.fehler.text));
        // Amounts are stored times 10000, and the integer division shows them as whole numbers. It
        // would drop decimals, so the data rows use figures that come out even.
        QCOMPARE(column("select (Anzahl / 10000) || '/' || (mengesoll / 10000) || '/' || (mengeist / 10000) || '/' || "
                        "(wert / 10000) || '/' || (effektivwert / 10000) from Bewegungen where Vorgang = ? "
                        "order by laufnummer",
                        {rq.lnummer}),
                 expected);
        const DocumentHead alt = *DocumentStore::readHead(PlantDb::plantDatabase(), rq.lnummer);
        QCOMPARE(alt.Nettosumme.toString(4), nettosumme);
        // Rate 2 is 19 percent. A net total of 30 gives 5,70 tax, 35,70 gross and 28,70 after the
        // deposit of 7.
        QCOMPARE(alt.ustsumme, (alt.Nettosumme * c("0,19")).rounded(2));
        QCOMPARE(alt.Bruttosumme, alt.Nettosumme + alt.ustsumme);
        QCOMPARE(alt.EndSumme, alt.Bruttosumme - c("7"));
        // The first slot names the rate in use, and the slots without a rate hold the built-in
        // one. A 0 there would be refused by the relation, as the "UstLn 0" case of refusals
        // shows.
        QCOMPARE(alt.UstLn,
                 (std::array<qint64, 4>{2, g().StdLNrSteuersaetze, g().StdLNrSteuersaetze, g().StdLNrSteuersaetze}));
        // A second save of the same rows takes nothing more off.
        const QStringList zeilen =
            column("select Anzahl || mengeist || wert from Bewegungen where Vorgang = ?", {rq.lnummer});
        // Loaded afresh, so the second save starts from what the first one stored, just as
        // reopening the document would.
        PositionArray wieder;
        wieder.neu(g().StdLNrEinheiten);
        QVERIFY(!DocumentStore::readPositions(
            PlantDb::plantDatabase(), *DocumentStore::readHead(PlantDb::plantDatabase(), neu.lnummer), 3, wieder));
        QVERIFY(save(3, *DocumentStore::readHead(PlantDb::plantDatabase(), neu.lnummer), wieder, 1).ok());
        QCOMPARE(column("select Anzahl || mengeist || wert from Bewegungen where Vorgang = ?", {rq.lnummer}), zeilen);
        // Deleted, the new document gives its source everything back.
        QVERIFY(!DocumentStore::remove(db(), neu.lnummer));
        // The value is held against the effective value, which the reductions above left at its
        // original 50.
        QCOMPARE(column("select Anzahl || '/' || mengeist || '/' || wert from Bewegungen where Vorgang = ? order by "
                        "laufnummer",
                        {rq.lnummer}),
                 column("select Anzahl || '/' || mengeist || '/' || effektivwert from Bewegungen where Vorgang = ? "
                        "order by laufnummer",
                        {rq.lnummer}));
    }

    // The totals reckoned from stored rows count a row's sum discounts only where its article
    // takes them, as the editor does: rows stored with the head's percentages on every row (as
    // older saves wrote them) give the totals the editor showed, and so does the source of a
    // conversion recomputed after quantities were taken off it.
    void sumDiscountOnlyWhereTheArticleTakesIt()
    {
        // Article 2 takes only the first discount and article 3 only the second, so the document
        // holds rows for which one of the percentages must be ignored.
        PositionArray a;
        fill(a, 3);
        const DocumentHead h = head(3, 1, a);
        const SaveResult r = save(4, h, a);
        QVERIFY(r.ok());
        // Puts 3,45 and 1 percent on each row, whether its article takes them or not. Reckoning by
        // the stored percentages alone would now give lower totals than the head has.
        exec("update Bewegungen set summenrabattprozent1 = 34500, summenrabattprozent2 = 10000 where Vorgang = ?",
             {r.lnummer});
        std::optional<DocumentTotals::StoredTotals> sums;
        QVERIFY(!DocumentStore::totalsOfRows(db(), r.lnummer, &sums));
        QVERIFY(sums);
        QCOMPARE(sums->ZwSumme2, h.ZwSumme2);
        QCOMPARE(sums->Bruttosumme, h.Bruttosumme);

        DocumentStore::ConvertRequest konv;
        konv.zielArt = 4;
        konv.sources = {r.lnummer};
        konv.subtract = true;
        konv.today = QStringLiteral("20240502");
        const DocumentStore::ConvertResult neu = DocumentStore::convert(db(), konv);
        QVERIFY(neu.ok());
        const DocumentHead nh = *DocumentStore::readHead(PlantDb::plantDatabase(), neu.lnummer);
        PositionArray k;
        k.neu(g().StdLNrEinheiten);
        QVERIFY(!DocumentStore::readPositions(PlantDb::plantDatabase(), nh, 3, k));
        // The source keeps 2 of its 2,5 in row 1 and so four fifths of that row's value. The other
        // rows are set to nothing and get their full quantity back.
        k[1].mengeist = c("0,5");
        for (int i = 2; i <= k.PositionenAnzahl(); ++i)
            k[i].mengeist = k[i].anzahl = Currency();
        QVERIFY(save(3, nh, k, 1).ok());
        // Carries the reduced values from the table into the original positions, whose discounts
        // still follow the articles. Reckoned again, they give the totals the editor would show
        // for the source now.
        for (int i = 1; i <= 3; ++i)
            a[i].wert = Currency::fromSql(
                wert("select wert from Bewegungen where Vorgang = ? and laufnummer = ?", {r.lnummer, i}));
        DocumentHead erwartet = h;
        retotal(erwartet, a);
        // Makes sure that the reduction changed the totals. Otherwise the two comparisons below
        // would also pass if the source had not been recomputed.
        QVERIFY(erwartet.ZwSumme1 != h.ZwSumme1);
        const DocumentHead quelle = *DocumentStore::readHead(PlantDb::plantDatabase(), r.lnummer);
        QCOMPARE(quelle.ZwSumme2, erwartet.ZwSumme2);
        QCOMPARE(quelle.Bruttosumme, erwartet.Bruttosumme);
    }

    // A failure at any row of a converted document's completing save leaves both documents as
    // they were; the next save goes through.
    void injectedFailureLeavesEverythingAsBefore_data()
    {
        // Names the row of the new document at which the save breaks off: 1 for the earliest
        // point, 3 for one at which rows have already been dealt with and must be undone.
        QTest::addColumn<int>("zeile");
        QTest::newRow("first row") << 1;
        QTest::newRow("third row, after two reductions") << 3;
    }
    void injectedFailureLeavesEverythingAsBefore()
    {
        QFETCH(int, zeile);
        const qint64 quelle = saveNew(1, 1, 3);
        // The source's first quantity before the conversion, 2,5, kept for the last comparison.
        const Currency erste =
            Currency::fromSql(wert("select mengeist from Bewegungen where Vorgang = ? and laufnummer = 1", {quelle}));
        DocumentStore::ConvertRequest konv;
        konv.zielArt = 4;
        konv.sources = {quelle};
        konv.subtract = true;
        konv.today = QStringLiteral("20240502");
        const DocumentStore::ConvertResult neu = DocumentStore::convert(db(), konv);
        QVERIFY(neu.ok());
        const qint64 beleg = neu.lnummer;
        const DocumentHead h = *DocumentStore::readHead(PlantDb::plantDatabase(), beleg);
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        QVERIFY(!DocumentStore::readPositions(PlantDb::plantDatabase(), h, 3, a));
        for (int i = 1; i <= 3; ++i)
            a[i].mengeist = c("0,5");
        // A fourth position that comes from no source row. The document thus has a row to be added
        // beside the three that exist already.
        a.add(g().StdLNrEinheiten);
        a[4].artikel = 2;
        // The dump is taken after the conversion and before the trigger is set, and the clock then
        // moves on, so a stamp or a reduction surviving the failed save would show as a
        // difference.
        const QString vorher = dump();
        failNthRow(zeile);
        Clock::set(Spaeter);
        const SaveResult r = save(3, h, a, 1);
        QCOMPARE(int(r.outcome), int(Outcome::Failed));
        QVERIFY2(r.fehler.text.contains("eingespielter Fehler"), qPrintable(r.fehler.text));
        QCOMPARE(dump(), vorher);

        exec("drop trigger scheitern_insert");
        exec("drop trigger scheitern_update");
        // Uses the same head and positions as the failed attempt, as a user would who presses save
        // again. The whole document has to be written with the later date, and the source's first
        // row ends at 2,5 - 0,5 = 2.
        QVERIFY(save(3, h, a, 1).ok());
        QCOMPARE(wert("select count(*) from Bewegungen where Vorgang = ?", {beleg}).toInt(), 4);
        QCOMPARE(wert("select DatumAenderung from \"Vorgänge\" where Lnummer = ?", {beleg}).toString(), "20240507");
        QCOMPARE(
            Currency::fromSql(wert("select mengeist from Bewegungen where Vorgang = ? and laufnummer = 1", {quelle})),
            erste - c("0,5"));
    }

    void addressLineAndTexts_data()
    {
        // The parts are variants so that a data row can put a real null into the database, which
        // an empty string would not test.
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("vorname");
        QTest::addColumn<QVariant>("titel");
        QTest::addColumn<QString>("expected");
        QTest::newRow("surname, no first name, title")
            << QVariant("Meier") << QVariant("") << QVariant("Dr.") << "Meier Dr.";
        QTest::newRow("empty parts in the database") << QVariant() << QVariant(" Anna ") << QVariant() << "Anna";
        // 58 letters, a blank and "Hans" make 63 characters; the first 60 end with the H. With 59
        // letters the 60th character is the blank, which is dropped, leaving 59.
        QTest::newRow("cut to 60") << QVariant(QString(58, u'x')) << QVariant("Hans") << QVariant()
                                   << QString(58, u'x') + " H";
        QTest::newRow("cut at a blank") << QVariant(QString(59, u'x')) << QVariant("Hans") << QVariant()
                                        << QString(59, u'x');
    }
    void addressLineAndTexts()
    {
        QFETCH(QVariant, name);
        QFETCH(QVariant, vorname);
        QFETCH(QVariant, titel);
        QFETCH(QString, expected);
        exec("update Kunden set Name = ?, Vorname = ?, Titel = ? where Lnummer = ?", {name, vorname, titel, meier});
        PositionArray a;
        fill(a, 1);
        DocumentHead h = head(7, 1, a);
        // A text of blanks only, and no payment date: the first has to be stored as an empty text,
        // the second as "0".
        h.werbetext = QStringLiteral("   ");
        h.BezahltAm.clear();
        const SaveResult r = save(4, h, a);
        QVERIFY(r.ok());
        DocumentHead back = *DocumentStore::readHead(PlantDb::plantDatabase(), r.lnummer);
        QCOMPARE(back.Kundenname, expected);
        QCOMPARE(back.werbetext, QString(""));
        QCOMPARE(back.BezahltAm, QStringLiteral("0"));
        // The save hands the payment date back, so the caller's head can agree with the record
        // without loading it again.
        QCOMPARE(r.BezahltAm, QStringLiteral("0"));
        // No delivery date given: delivered on the document's date.
        QVERIFY(h.Datum2.isEmpty() && !h.Datum1.isEmpty());
        QCOMPARE(back.Datum2, h.Datum1);
        // Asks the database for the type, because a null would also read as an empty string in the
        // head.
        QCOMPARE(wert("select typeof(werbetext) from \"Vorgänge\" where Lnummer = ?", {r.lnummer}).toString(), "text");
        // An empty advertising field leaves the stored text as it is; blanks empty it.
        for (const QString &feld : {QString(), QStringLiteral(" ")}) {
            // Puts a known text there on each pass. A null string then has to leave "alt"
            // standing, and a single blank has to replace it by an empty text.
            exec("update \"Vorgänge\" set werbetext = 'alt' where Lnummer = ?", {r.lnummer});
            back.werbetext = feld;
            QVERIFY(save(3, back, a, 1).ok());
            QCOMPARE(DocumentStore::readHead(PlantDb::plantDatabase(), r.lnummer)->werbetext,
                     feld.isNull() ? "alt" : "");
        }
    }

    // The address block a document copies: the joined lines keep both parts as stored, a part
    // the address lacks is an empty text, never nothing; a country key without its row gives an
    // empty line and is named.
    void addressBlock_data()
    {
        // The first line is form of address, blank, title; the second is surname, blank, first
        // name; the fifth is postcode, blank, town. Nothing is trimmed: " Meier" without a first
        // name gives " Meier ", and two missing parts give a single blank.
        QTest::addColumn<QVariantList>("werte"); // Anrede, Titel, Namezusatz, Straße, Plz, Ort, Staat
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<qint64>("fehlenderStaat");
        QTest::newRow("whole, with a country")
            << QVariantList{"Herrn", "Dr. ", "Gut Eichhof", "Dorfstraße 5", "83022", "Rosenheim", -1}
            << QStringList{"Herrn Dr. ", " Meier ", "Gut Eichhof", "Dorfstraße 5", "83022 Rosenheim", "Österreich"}
            << qint64(0);
        QTest::newRow("parts missing, no country")
            << QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), "Linz", QVariant()}
            << QStringList{" ", " Meier ", "", "", " Linz", ""} << qint64(0);
        QTest::newRow("a country without its row")
            << QVariantList{"Frau", "", "", "Gasse 1", "4020", "Linz", 999}
            << QStringList{"Frau ", " Meier ", "", "Gasse 1", "4020 Linz", ""} << qint64(999);
    }
    void addressBlock()
    {
        QFETCH(QVariantList, werte);
        QFETCH(QStringList, zeilen);
        QFETCH(qint64, fehlenderStaat);
        exec("insert into Staaten (Nummer, Bezeichnung, aktiv) values (40, 'Österreich', 1)");
        // The -1 in the data stands for the country inserted just above, whose key is not known
        // before. The 999 stays as it is and finds no row.
        if (werte[6] == QVariant(-1))
            werte[6] = wert("select Lnummer from Staaten where Nummer = 40");
        exec("update Kunden set Anrede = ?, Titel = ?, Namezusatz = ?, \"Straße\" = ?, Plz = ?, Ort = ?, Staat = ?, "
             "Vorname = null where Lnummer = ?",
             werte + QVariantList{meier});
        std::optional<DocumentStore::AddressLines> a;
        QVERIFY(!DocumentStore::addressLines(db(), meier, &a));
        QVERIFY(a);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(a->lines[i], zeilen[i]);
            QVERIFY(!a->lines[i].isNull());
        }
        QCOMPARE(a->missingCountry.value_or(0), fehlenderStaat);
        // No such address: nothing, and no error.
        QVERIFY(!DocumentStore::addressLines(db(), meier + 1000, &a));
        QVERIFY(!a);
    }

    void loadingPositions()
    {
        // Four positions get articles 2, 3, 4, 2. The update gives them the numbers 9, 8, 7, 6 and
        // so reverses their order when sorted by position.
        const qint64 key = saveNew(1, 1, 4);
        exec("update Bewegungen set position = 10 - laufnummer where Vorgang = ?", {key});
        exec("delete from Artikel where Lnummer = 3");
        const DocumentHead h = *DocumentStore::readHead(PlantDb::plantDatabase(), key);
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        QList<int> withoutArticle;
        QVERIFY(!DocumentStore::readPositions(PlantDb::plantDatabase(), h, 3, a, &withoutArticle));
        QCOMPARE(a.PositionenAnzahl(), 4);
        // In the order of the stored numbers, which stay as stored.
        QCOMPARE((QList<int>{a[1].position, a[2].position, a[3].position, a[4].position}), (QList<int>{6, 7, 8, 9}));
        QCOMPARE(a[1].artikel, 2);
        QCOMPARE(withoutArticle, QList<int>{3});
        // The row of the deleted article 3 now stands third. It is still loaded, but with no
        // article to allow it, its second discount becomes 0. Position 1 keeps its 3,45, since
        // article 2 is still there.
        QCOMPARE(a[3].summenrabattfaehig2, 0);
        QCOMPARE(a[3].summenrabattprozent2, Currency());
        QCOMPARE(a[1].summenrabattprozent1, c("3,45"));

        // A document without rows loads as zero positions and without an error, even though neu()
        // has prepared the array before.
        PositionArray leer;
        leer.neu(g().StdLNrEinheiten);
        exec("delete from Bewegungen");
        QVERIFY(!DocumentStore::readPositions(PlantDb::plantDatabase(), h, 3, leer));
        QCOMPARE(leer.PositionenAnzahl(), 0);
        QVERIFY(!DocumentStore::readHead(PlantDb::plantDatabase(), 999));
    }

    // A second workstation saves, reads, numbers, converts and deletes through its own connection
    // to the plant file, and nothing else: no step waits on the program's own connection. A changed
    // document keeps the keys of its rows, and a row left as it was keeps its moment.
    void secondWorkstation()
    {
        // Writes go through the second connection and the checks read through the program's own.
        // The queries in wert() and column() end before these return, so no open read is left that
        // could hold up the other connection.
        const qint64 key = saveNew(4, 1);
        const QString name = QStringLiteral("arbeitsplatz2");
        QVERIFY(!Db::openExisting(PlantDb::pfad(), name));
        {
            const QSqlDatabase zwei = Db::connection(name);
            QElapsedTimer uhr;
            uhr.start();
            const QStringList zeilen =
                column("select Lnummer from Bewegungen where Vorgang = ? order by laufnummer", {key});
            // Reads the stored time of a row by its index in zeilen, which starts at 0. Row 0 is
            // the one changed below and row 1 is left alone.
            const auto zeit = [&](int i) {
                return wert("select Zeit from Bewegungen where Lnummer = ?", {zeilen[i]}).toString();
            };
            const QString vorher = zeit(1), vorherGeaendert = zeit(0);
            const std::optional<DocumentHead> h = DocumentStore::readHead(zwei, key);
            QVERIFY(h);
            PositionArray a;
            a.neu(g().StdLNrEinheiten);
            QVERIFY(!DocumentStore::readPositions(zwei, *h, 3, a));
            a[1].mengeist = c("7");
            SaveRequest r;
            r.aktion = 3;
            r.head = *h;
            r.loadedNumber = h->nummer;
            Clock::set(Spaeter);
            const SaveResult s = DocumentStore::save(zwei, r, a);
            QVERIFY2(s.ok(), qPrintable(s.fehler.text));
            // The same keys in the same order show that the rows were updated in place and not
            // deleted and written anew.
            QCOMPARE(column("select Lnummer from Bewegungen where Vorgang = ? order by laufnummer", {key}), zeilen);
            QCOMPARE(Currency::fromSql(wert("select mengeist from Bewegungen where Lnummer = ?", {zeilen[0]})), c("7"));
            // A corrected quantity moved when the row was first saved.
            QCOMPARE(zeit(0), vorherGeaendert);
            QCOMPARE(zeit(1), vorher);
            QCOMPARE(wert("select DatumAenderung from \"Vorgänge\" where Lnummer = ?", {key}).toString(),
                     Spaeter.toString("yyyyMMdd"));
            // Number 1 is the only one in use for kind 4, and the change kept it, so the next is
            // 2.
            QCOMPARE(DocumentStore::nextNumber(zwei, 4).nummer, 2.0);
            DocumentStore::ConvertRequest konv;
            konv.zielArt = 7;
            konv.sources = {key};
            konv.subtract = true;
            konv.today = QStringLiteral("20240502");
            const DocumentStore::ConvertResult neu = DocumentStore::convert(zwei, konv);
            QVERIFY(neu.ok());
            // The note is not deleted from under its invoice; the invoice first, then the note.
            QCOMPARE(DocumentStore::remove(zwei, key).kind, DbError::Kind::Constraint);
            QVERIFY(!DocumentStore::remove(zwei, neu.lnummer));
            QVERIFY(!DocumentStore::remove(zwei, key));
            // A step waiting for a lock held by the program's own connection would use up the time
            // limit here, even if it succeeded in the end.
            QVERIFY2(uhr.elapsed() < 3000, qPrintable(QString::number(uhr.elapsed())));
        }
        Db::close(name);
    }

    // A change writes in place the rows that differ from what it would write, by a field of the
    // position or by the containers or unit its article has now; the others are not written.
    // The message of a refused delete, as the journal shows it and the store's delete returns
    // it: each reason with its documents one a line, the reasons a blank line apart.
    void removalRefusal_data()
    {
        using B = DocumentStore::RemovalBlockers;
        // The expected texts are written out in full, because the user reads them as they are. An
        // object without reasons has to give an empty string.
        QTest::addColumn<B>("blockers");
        QTest::addColumn<QString>("expected");
        const QStringList zwei{QStringLiteral("Rechnung 3 vom 02.05.2024"),
                               QStringLiteral("Lieferschein 4 vom 03.05.2024")};
        // Each object fills one list of reasons, except beides, which has two. Its expected text
        // puts the later documents before the credit note, whatever order the lists were filled
        // in.
        B spaeter, storniert, beides, wieder, weniger;
        spaeter.laterDocuments = zwei;
        storniert.cancellations = {QStringLiteral("Gutschrift 5 vom 04.05.2024")};
        beides.laterDocuments = zwei;
        beides.cancellations = storniert.cancellations;
        wieder.retakeLater = zwei;
        weniger.retakeLess = {QStringLiteral("Lieferschein 4 vom 03.05.2024")};
        const QString a = QStringLiteral("Der Beleg kann nicht gelöscht werden, da aus ihm spätere Belege erstellt "
                                         "wurden. Löschen Sie zuerst diese Belege:\nRechnung 3 vom 02.05.2024\n"
                                         "Lieferschein 4 vom 03.05.2024");
        const QString b =
            QStringLiteral("Der Beleg kann nicht gelöscht werden, solange die Gutschrift besteht, die "
                           "ihn storniert. Löschen Sie zuerst die Gutschrift:\nGutschrift 5 vom 04.05.2024");
        QTest::newRow("nothing") << B() << QString();
        QTest::newRow("later documents") << spaeter << a;
        QTest::newRow("a credit note") << storniert << b;
        QTest::newRow("both") << beides << a + QStringLiteral("\n\n") + b;
        QTest::newRow("a credit note whose sources were taken on")
            << wieder
            << QStringLiteral("Die Gutschrift kann nicht gelöscht werden, da aus den Belegen der stornierten Rechnung "
                              "seither spätere Belege erstellt wurden. Löschen Sie zuerst diese Belege:\n"
                              "Rechnung 3 vom 02.05.2024\nLieferschein 4 vom 03.05.2024");
        QTest::newRow("a credit note whose sources hold less")
            << weniger
            << QStringLiteral("Die Gutschrift kann nicht gelöscht werden, da diese Belege, aus denen die stornierte "
                              "Rechnung übernommen hat, seither weniger enthalten:\nLieferschein 4 vom 03.05.2024");
    }
    void removalRefusal()
    {
        QFETCH(DocumentStore::RemovalBlockers, blockers);
        QFETCH(QString, expected);
        // Only the wording is tested, without a stored document. That real deletions are refused
        // is checked in secondWorkstation.
        QCOMPARE(DocumentTexts::removalRefused(blockers), expected);
    }
    // The limits' messages come from the text table: a row missing there would leave the refusal
    // without a word.
    void limitTexts()
    {
        QCOMPARE(DocumentTexts::positionLimit(2000),
                 QStringLiteral("Ein Beleg kann höchstens 2000 Positionen enthalten."));
        // The 10 agrees with the "11 Sätze" case of refusals, where the eleventh rate makes the
        // save fail.
        QCOMPARE(DocumentTexts::taxRateLimit(10),
                 QStringLiteral("Ein Beleg kann höchstens 10 verschiedene Steuersätze enthalten."));
    }
    void changeWritesTheRowsThatDiffer_data()
    {
        // stammdaten is a statement run on the articles, and aenderung picks a change to the
        // positions, 0 meaning none. geschrieben lists the rows expected to be written, counted
        // from 0, whereas positions count from 1: changing position 2 therefore means row 1.
        QTest::addColumn<QString>("stammdaten");
        QTest::addColumn<int>("aenderung");
        QTest::addColumn<QList<int>>("geschrieben");
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QVariant>("gespeichert");
        QTest::newRow("nothing changed") << QString() << 0 << QList<int>{} << "mengeist" << c("5").toSql();
        QTest::newRow("a quantity") << QString() << 1 << QList<int>{1} << "mengeist" << c("9").toSql();
        QTest::newRow("a text") << QString() << 2 << QList<int>{2} << "Text" << QVariant("anders");
        // Article 2 belongs to position 1 and article 3 to position 2, so these statements concern
        // rows 0 and 1. The positions themselves are not touched, yet the rows have to follow the
        // articles.
        QTest::newRow("the article's container")
            << "update Artikel set gebinde2 = 6 where Lnummer = 2" << 0 << QList<int>{0} << "gebinde2" << QVariant(6);
        QTest::newRow("the article's unit")
            << "update Artikel set Einheit = 3 where Lnummer = 3" << 0 << QList<int>{1} << "Einheit" << QVariant(3);
    }
    void changeWritesTheRowsThatDiffer()
    {
        QFETCH(QString, stammdaten);
        QFETCH(int, aenderung);
        QFETCH(QList<int>, geschrieben);
        QFETCH(QString, spalte);
        QFETCH(QVariant, gespeichert);
        const qint64 key = saveNew(4, 1);
        const QStringList zeilen =
            column("select Lnummer from Bewegungen where Vorgang = ? order by laufnummer", {key});
        const std::optional<DocumentHead> h = DocumentStore::readHead(db(), key);
        QVERIFY(h);
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        QVERIFY(!DocumentStore::readPositions(db(), *h, 3, a));
        // Runs after the positions were loaded, so the array still has what the article gave
        // before. The save has to look the article up again to notice the difference.
        if (!stammdaten.isEmpty())
            exec(stammdaten);
        // The trigger records the key of each updated row. Both are created after the first save,
        // so only the change is recorded, and a row updated twice would appear twice and fail the
        // comparison. They are temporary and disappear with the connection.
        exec("create temp table geschrieben (Lnummer)");
        exec("create temp trigger schreiben after update on main.Bewegungen begin insert into geschrieben "
             "values (new.Lnummer); end");
        if (aenderung == 1)
            a[2].mengeist = c("9");
        else if (aenderung == 2)
            a[3].text = QStringLiteral("anders");
        SaveRequest r;
        r.aktion = 3;
        r.head = *h;
        r.loadedNumber = h->nummer;
        Clock::set(Spaeter);
        const SaveResult s = DocumentStore::save(db(), r, a);
        QVERIFY2(s.ok(), qPrintable(s.fehler.text));
        // Complements the trigger, which sees updates only: rows deleted and inserted again would
        // have new keys.
        QCOMPARE(column("select Lnummer from Bewegungen where Vorgang = ? order by laufnummer", {key}), zeilen);
        QStringList erwartet;
        for (const int i : geschrieben)
            erwartet << zeilen[i];
        QCOMPARE(column("select Lnummer from geschrieben order by Lnummer"), erwartet);
        // Every row keeps its moment, the end of the earlier day it is dated on: a changed row's
        // goods moved when it was first saved.
        for (int i = 0; i < zeilen.size(); ++i)
            QCOMPARE(wert("select Datum || Zeit from Bewegungen where Lnummer = ?", {zeilen[i]}).toString(),
                     QStringLiteral("20240501235959"));
        // Looks at the first row written, or at row 1 if none was. In the unchanged case that is
        // position 2 with its quantity of 5.
        const int zeile = geschrieben.value(0, 1);
        // Compared as text, because the columns differ in type, and trimmed because the short text
        // is stored with blanks up to its full width.
        QCOMPARE(wert(QStringLiteral("select \"%1\" from Bewegungen where Lnummer = ?").arg(spalte), {zeilen[zeile]})
                     .toString()
                     .trimmed(),
                 gespeichert.toString());
    }
};

// Starts the tests with a QCoreApplication only, so they run without a display. A test that needs
// widgets cannot be added here without changing this line.
QTEST_GUILESS_MAIN(tst_documentstore)
#include "tst_documentstore.moc"
