/*
 * Writes rows into a plant database and checks what JournalSummen, AusWiegungen and zahlermitteln
 * make of them. The environment is built afresh before each test function and each of its data
 * rows, and rows go in through one helper on the plant's own connection. Footers are computed on
 * that connection and again by a Rechner, which gets the file's path and answers through a
 * callback. Such an answer comes only while the event loop turns, so tests wait before they look
 * at it. A DbError is true on failure, which is why success reads as QVERIFY(!...).
 */
#include "support/testenvironment.h"

#include "common/plantdb.h"
#include "common/zahlermitteln.h"
#include "documents/auswiegungen.h"
#include "documents/journalliste.h"
#include "documents/journalsummen.h"
#include "platform/currency.h"
#include "platform/db.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QtTest>

#include <cstdio>

// The journal's sum rows over a real plant, the weighing ticket's rows, and the reply numbers
// of the feeding controller.
class tst_journalsummen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    // Fetched on each call and not kept, because cleanup closes the plant and the next init sets
    // up another.
    static QSqlDatabase db() { return PlantDb::plantDatabase(); }
    static void exec(const QString &sql, const QVariantList &v = {})
    {
        if (const DbError e = Db::exec(db(), sql, v))
            QFAIL(qPrintable(sql + QStringLiteral(": ") + e.text));
    }
    // A row of "feld=wert;feld=wert": numbers are Currency texts unless marked "#", "-" is Null.
    static qint64 einfuegen(const QString &tabelle, const QString &zeile)
    {
        // Both lists grow in step, so the n-th placeholder binds the n-th field's value.
        // "#Art=7;Nettosumme=1234,5" gives the fields Art and Nettosumme with the text 7 and the
        // stored form of 1234,5.
        QStringList felder;
        QVariantList werte;
        for (const QString &paar : zeile.split(u';', Qt::SkipEmptyParts)) {
            const QString feld = paar.section(u'=', 0, 0);
            const QString wert = paar.section(u'=', 1);
            felder << Db::quotedName(feld.startsWith(u'#') ? feld.mid(1) : feld);
            // Tested before the "#" mark, so a marked field can be Null too. Only the lone dash
            // counts: "-10,5" goes on to Currency::parse, whose result is dereferenced at once, so
            // an unmarked value has to be a number it accepts.
            if (wert == u"-")
                werte << QVariant();
            else if (feld.startsWith(u'#'))
                werte << wert;
            else
                werte << Currency::parse(wert)->toSql();
        }
        QSqlQuery q(db());
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Db::quotedName(tabelle), felder.join(u','),
                                     QStringList(felder.size(), QStringLiteral("?")).join(u','));
        // QFAIL holds a plain return and cannot stand in a function that returns a value; qFatal
        // ends the whole run instead.
        if (const DbError e = Db::query(q, sql, werte))
            qFatal("%s: %s", qPrintable(sql), qPrintable(e.text));
        // The new row's id. wiegeschein builds its selection from these ids, not from the field
        // nummer.
        return q.lastInsertId().toLongLong();
    }

    // The footers as the reader thread's aggregate gives them.
    static JournalSummen::Texte nebenbei(int art, const SqlFilter &filter, const JournalSummen::Zahlenformat &format,
                                         const JournalSummen::MeanOnly &nurMittel)
    {
        // The callback writes to a local by reference, so this function may return only once the
        // answer is in; the wait below sees to that.
        JournalSummen::Rechner rechner;
        std::optional<JournalSummen::Texte> texte;
        // The reader gets the path and not the connection, since a QSqlDatabase may be used only
        // in the thread that opened it.
        rechner.starten(Db::filePathOf(PlantDb::ConnectionName), art, filter,
                        [&](const DbError &e, const QVariantList &zeile) {
                            if (e)
                                qFatal("%s", qPrintable(e.text));
                            JournalSummen::Texte t;
                            JournalSummen::texte(art, zeile, &t, format, nurMittel);
                            texte = t;
                        });
        // qWaitFor keeps processing events while it waits, which lets the answer in. The optional
        // tells "no answer yet" from an answer whose texts are empty.
        if (!QTest::qWaitFor([&] { return texte.has_value(); }))
            qFatal("no answer from the reader thread");
        return *texte;
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QVERIFY(env->plantFromTemplate());
        // Sums are compared to the last digit, so the tables to be added up start empty whatever
        // the template brings along.
        for (const char *t : {"Vorgänge", "Wiegungen", "Vertraege", "MesswerteStunde", "Arbeitszeit"})
            exec(QStringLiteral("DELETE FROM %1").arg(Db::quotedName(QString::fromUtf8(t))));
    }
    void cleanup()
    {
        // The connection closes first, so that it does not outlive the environment its file
        // belongs to.
        PlantDb::schliessen();
        env.reset();
    }

    void summenzeile_data()
    {
        // Each entry of "erwartet" is "field=text", the total above the mean with a line break
        // between them. The field "#" holds the row's label. A field with nothing after "=" passes
        // both when its text is empty and when it is not listed.
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QStringList>("zeilen");
        QTest::addColumn<QStringList>("erwartet");

        const QString v = QStringLiteral("Vorgänge");
        // Without rows the label stays and the sums are empty, not 0,00.
        QTest::newRow("Belege ohne Datensatz")
            << 1 << v << QStringList{} << QStringList{"#=Summe:\nMittelwert:", "Nettosumme=", "Bruttosumme="};
        // The condition for kind 7 takes in kind 8 as well: 1234,5 + 100 = 1334,5, halved 667,25.
        // The Null in Bruttosumme is not counted, so that mean equals its total.
        QTest::newRow("Rechnungen: bar und Ziel, Tausender, ohne Anzahlung")
            << 7 << v
            << QStringList{"#Art=7;Nettosumme=1234,5;Bruttosumme=1000000000", "#Art=8;Nettosumme=100;Bruttosumme=-"}
            << QStringList{"Nettosumme=1.334,50\n667,25", "Bruttosumme=1.000.000.000,00\n1.000.000.000,00",
                           "Anzahlung="};
        QTest::newRow("Angebote negativ") << 1 << v << QStringList{"#Art=1;ustsumme=-10,5", "#Art=1;ustsumme=-2"}
                                          << QStringList{"UstSumme=-12,50\n-6,25"};
        // 30 over the two rows that have a value gives 15,00; counting the Null row would give
        // 10,00. A column of Nulls alone gives no text at all.
        QTest::newRow("Befüllungen mit Null")
            << 25 << v
            << QStringList{"#Art=25;Mengensumme=10;mengensumme2=-", "#Art=25;Mengensumme=20;mengensumme2=-",
                           "#Art=25;Mengensumme=-;mengensumme2=-"}
            << QStringList{"Mengensumme=30,00\n15,00", "Mengensumme2="};
        // The price's mean is 131 over 100 litres, so 1,31, where the plain mean of 1,25 and 1,35
        // would be 1,30. Prices do not add up, and their total reads 0,00.
        QTest::newRow("Tankungen: Literpreis gewichtet")
            << 42 << v
            << QStringList{"#Art=42;Mengensumme=40;mengensumme2=1,25;Bruttosumme=50",
                           "#Art=42;Mengensumme=60;mengensumme2=1,35;Bruttosumme=81"}
            << QStringList{"#=Summe:\nMittelwert:", "Mengensumme=100,00\n50,00", "Mengensumme2=0,00\n1,31",
                           "Bruttosumme=131,00\n65,50"};
        // With 0 litres there is nothing to divide by: the mean stays empty, but the line break
        // before it remains.
        QTest::newRow("Tankungen ohne Liter")
            << 42 << v << QStringList{"#Art=42;Mengensumme=0;mengensumme2=1,2"} << QStringList{"Mengensumme2=0,00\n"};
        // TM is weighted by net weight: 9000 of 40000 is 22,50, the plain mean would be 25. Preis
        // is the plain mean, 15,00, and not the 17,50 that weighting would give. Both leave the
        // total empty. 36001 over three rows is 12000,33, shown without decimals.
        QTest::newRow("Wiegungen") << 44 << QStringLiteral("Wiegungen")
                                   << QStringList{"Gesamtgewicht=10000;Nettogewicht=10000;NettoTM=3000;TM=30;Preis=10",
                                                  "Gesamtgewicht=12000;Nettogewicht=30000;NettoTM=6000;TM=20;Preis=20",
                                                  "Gesamtgewicht=14001;Nettogewicht=-;NettoTM=-;TM=-;Preis=-"}
                                   << QStringList{"Gesamtgewicht=36.001\n12.000", "TM=\n22,50",   "Preis=\n15,00",
                                                  "Nettogewicht=40.000\n20.000",  "Leergewicht=", "Betrag="};
        // The sum is 4,25 and its half 2,125, which is rounded up to 2,13. TM has values here, but
        // a net weight of 0 to weigh them by, and so no mean.
        QTest::newRow("Wiegungen: Mittel auf halbe Cent, TM ohne Netto")
            << 44 << QStringLiteral("Wiegungen")
            << QStringList{"h=2,1249;TM=5;Nettogewicht=0", "h=2,1251;TM=5;Nettogewicht=0"}
            << QStringList{"h=4,25\n2,13", "TM=\n"};
        QTest::newRow("Verträge") << 45 << QStringLiteral("Vertraege")
                                  << QStringList{"Preis=10;Vertragsmenge=100", "Preis=-;Vertragsmenge=50,5"}
                                  << QStringList{"Preis=10,00\n10,00", "Vertragsmenge=150,50\n75,25",
                                                 "Vertragsflaeche="};
        // The mean comes from the unrounded sum: 20,8 shows as 21 and its half 10,4 as 10.
        // Messwert50 has no pattern of its own and shows four decimals.
        QTest::newRow("Messwerte nach Spaltenformat")
            << 43 << QStringLiteral("MesswerteStunde")
            << QStringList{"Messwert1=1,5;Messwert2=10,4;Messwert50=1", "Messwert1=2,25;Messwert2=10,4", "Messwert1=3"}
            << QStringList{"Messwert1=6,75\n2,25", "Messwert2=21\n10", "Messwert50=1,0000\n1,0000", "Messwert3="};
        // The hourly values of a share or a temperature do not add up: their mean alone.
        QTest::newRow("Messwerte: Anteil nur als Mittel")
            << 43 << QStringLiteral("MesswerteStunde") << QStringList{"Messwert1=1;Messwert3=40", "Messwert1=2;Messwert3=42"}
            << QStringList{"Messwert1=3,00\n1,50", "Messwert3=\n41,0000"};
        // Stock-takings of articles of different units: no sum, no mean.
        QTest::newRow("Bestände ohne Summenzeile")
            << 20 << v << QStringList{"#Art=20;Mengensumme=200", "#Art=20;Mengensumme=5"}
            << QStringList{"#=", "Mengensumme="};
        // This kind has one line only: neither the label nor the sum carries a mean. Its values
        // are marked "#", hence the decimal point in 4.5.
        QTest::newRow("Arbeitszeit eine Zeile")
            << 47 << QStringLiteral("Arbeitszeit") << QStringList{"#Arbeitszeit=8", "#Arbeitszeit=4.5"}
            << QStringList{"#=Summe:", "Arbeitszeit=12,50"};
    }
    void summenzeile()
    {
        QFETCH(int, art);
        QFETCH(QString, tabelle);
        QFETCH(QStringList, zeilen);
        QFETCH(QStringList, erwartet);
        for (const QString &z : zeilen)
            einfuegen(tabelle, z);
        // Rows of another kind never count.
        einfuegen(QStringLiteral("Vorgänge"), QStringLiteral("#Art=3;Nettosumme=999;Mengensumme=999"));
        // Only two fields get a pattern; the empty string leaves a field to its default format.
        const auto format = [](const QString &feld) {
            return feld == u"Messwert1"   ? QStringLiteral("###,###,##0.00")
                   : feld == u"Messwert2" ? QStringLiteral("###,###,##0")
                                          : QString();
        };
        // For such a field the total is left out and the mean stands alone below the line break,
        // as in "\n41,0000".
        const auto nurMittel = [](const QString &feld) { return feld == u"Messwert3"; };
        JournalSummen::Texte texte;
        QVERIFY(!JournalSummen::berechnen(db(), art, Journalliste::bedingung(art, 0), &texte, format, nurMittel));
        for (const QString &e : erwartet) {
            const QString feld = e.section(u'=', 0, 0);
            QCOMPARE(texte.value(feld), e.section(u'=', 1));
        }
        // The aggregate on the reader thread gives the very same footers.
        QCOMPARE(JournalSummen::zeilen(art) == 0, art == 20);
        // Kind 20 has no sum row and so nothing to start. For the others the whole set of texts is
        // compared, including fields that "erwartet" does not name.
        if (JournalSummen::zeilen(art) > 0)
            QCOMPARE(nebenbei(art, Journalliste::bedingung(art, 0), format, nurMittel), texte);
    }

    // Only the last start's answer arrives; a cancelled aggregate answers never; a failure of
    // the reader reaches the caller.
    void rechnerLetzterAuftrag()
    {
        // The two kinds have different sums, so the text that arrives tells which start it belongs
        // to.
        einfuegen(QStringLiteral("Vorgänge"), QStringLiteral("#Art=1;Nettosumme=10"));
        einfuegen(QStringLiteral("Vorgänge"), QStringLiteral("#Art=4;Nettosumme=20"));
        const QString pfad = Db::filePathOf(PlantDb::ConnectionName);
        JournalSummen::Rechner rechner;
        QStringList antworten;
        // Builds a callback for one kind. It holds art by value because it runs after merken has
        // returned. Failures go into the same list as sums, so the list shows each answer in its
        // order.
        const auto merken = [&](int art) {
            return [&antworten, art](const DbError &e, const QVariantList &zeile) {
                JournalSummen::Texte t;
                JournalSummen::texte(art, zeile, &t);
                antworten << (e ? e.text : t.value(QStringLiteral("Nettosumme")));
            };
        };
        // The second start follows before the event loop has turned, so the first aggregate's
        // answer must be dropped even if its reading was already done.
        rechner.starten(pfad, 1, Journalliste::bedingung(1, 0), merken(1));
        rechner.starten(pfad, 4, Journalliste::bedingung(4, 0), merken(4));
        QVERIFY(rechner.laeuft());
        QTRY_VERIFY(!rechner.laeuft());
        // A single entry proves that kind 1 was not delivered. With one row, total and mean are
        // the same.
        QCOMPARE(antworten, QStringList{QStringLiteral("20,00\n20,00")});

        rechner.starten(pfad, 1, Journalliste::bedingung(1, 0), merken(1));
        rechner.abbrechen();
        QVERIFY(!rechner.laeuft());
        // Turns the event loop long enough for a late answer to show itself; the count must stay
        // at 1.
        QTest::qWait(100);
        QCOMPARE(antworten.size(), 1);

        // No such column exists, so SQLite refuses the statement with a message that names it, and
        // that text is what the callback passes on.
        rechner.starten(pfad, 7, SqlFilter(QStringLiteral("gibtsnicht = 1")), merken(7));
        QTRY_COMPARE(antworten.size(), 2);
        QVERIFY(antworten[1].contains(QStringLiteral("gibtsnicht")));
    }

    // One calculator over several aggregates: each sees the rows as they are then, after a
    // stopped or failed aggregate too, and a plant file replaced at its place is read anew.
    void rechnerFolgtDerDatei()
    {
        const QString pfad = Db::filePathOf(PlantDb::ConnectionName);
        JournalSummen::Rechner rechner;
        QStringList antworten;
        // Starts an aggregate, waits for its answer and returns the total, the part above the line
        // break. Earlier answers stay in the list, so it waits for the list to grow. A timeout
        // comes back as a text, which then shows up in the failed comparison.
        const auto summe = [&] {
            const qsizetype vorher = antworten.size();
            rechner.starten(pfad, 1, Journalliste::bedingung(1, 0), [&](const DbError &e, const QVariantList &zeile) {
                JournalSummen::Texte t;
                JournalSummen::texte(1, zeile, &t);
                antworten << (e ? e.text : t.value(QStringLiteral("Nettosumme")).section(u'\n', 0, 0));
            });
            if (!QTest::qWaitFor([&] { return antworten.size() > vorher; }))
                return QStringLiteral("no answer");
            return antworten.last();
        };
        einfuegen(QStringLiteral("Vorgänge"), QStringLiteral("#Art=1;Nettosumme=10"));
        QCOMPARE(summe(), QStringLiteral("10,00"));
        einfuegen(QStringLiteral("Vorgänge"), QStringLiteral("#Art=1;Nettosumme=5"));
        QCOMPARE(summe(), QStringLiteral("15,00"));
        // Puts the calculator through a stopped and then a failed aggregate. The empty callbacks
        // keep both out of the list, and the next sum must still be 15,00.
        rechner.starten(pfad, 1, Journalliste::bedingung(1, 0), [](const DbError &, const QVariantList &) {});
        rechner.abbrechen();
        rechner.starten(pfad, 7, SqlFilter(QStringLiteral("gibtsnicht = 1")), [](const DbError &, const QVariantList &) {});
        QTRY_VERIFY(!rechner.laeuft());
        QCOMPARE(summe(), QStringLiteral("15,00"));

        // Another file takes the plant's place: a copy with one more row.
        const QString kopie = pfad + QStringLiteral(".neu");
        QVERIFY(QFile::copy(pfad, kopie));
        {
            // The copy gets its row through a connection of its own, closed again before the
            // rename so that none is left open on the file that moves.
            QVERIFY(!Db::openExisting(kopie, QStringLiteral("kopie")));
            QVERIFY(!Db::exec(Db::connection(QStringLiteral("kopie")),
                              QStringLiteral("INSERT INTO \"Vorgänge\" (Art, Nettosumme) VALUES (1, ?)"),
                              {Currency::parse(QStringLiteral("100"))->toSql()}));
            Db::close(QStringLiteral("kopie"));
        }
        // POSIX rename replaces an existing target in one step, which QFile::rename refuses to do.
        // A connection opened earlier goes on reading the old file, so a reader that kept one
        // would still find 15,00 instead of 10 + 5 + 100.
        QVERIFY(::rename(QFile::encodeName(kopie).constData(), QFile::encodeName(pfad).constData()) == 0);
        QCOMPARE(summe(), QStringLiteral("115,00"));
    }

    // A save while the aggregate reads: the save does not wait for it, and the sum that arrives
    // holds the saved row (the aggregate ran again after the save).
    void rechnerHaeltKeinSpeichern()
    {
        einfuegen(QStringLiteral("Vorgänge"), QStringLiteral("#Art=1;Nettosumme=10"));
        const QString pfad = Db::filePathOf(PlantDb::ConnectionName);
        // A condition that takes its time while the aggregate holds its read of the file.
        const SqlFilter langsam(QStringLiteral("(WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z "
                                               "WHERE i < 6000000) SELECT count(*) FROM z) > 0"));
        JournalSummen::Rechner rechner;
        QStringList antworten;
        // The condition holds for every row and names no kind, so the total covers the whole
        // table. That works because only rows of kind 1 are put in.
        rechner.starten(pfad, 1, langsam, [&](const DbError &e, const QVariantList &zeile) {
            JournalSummen::Texte t;
            JournalSummen::texte(1, zeile, &t);
            antworten << (e ? e.text : t.value(QStringLiteral("Nettosumme")).section(u'\n', 0, 0));
        });
        // Gives the reader time to get into its read. If the aggregate were already done by now,
        // the timing below would prove nothing, so the next line insists that it still runs; on a
        // faster machine the condition has to count further.
        QTest::qWait(150);
        QVERIFY(rechner.laeuft());
        QElapsedTimer uhr;
        uhr.start();
        einfuegen(QStringLiteral("Vorgänge"), QStringLiteral("#Art=1;Nettosumme=5"));
        // The limit has to stay below the time the aggregate takes, or a save that waited for it
        // would pass as well.
        QVERIFY2(uhr.elapsed() < 400, qPrintable(QStringLiteral("the save waited %1 ms").arg(uhr.elapsed())));
        // The list must hold 15,00 alone: had 10,00 been delivered first, it could never match.
        // The long timeout allows for the slow condition being worked through twice.
        QTRY_COMPARE_WITH_TIMEOUT(antworten, QStringList{QStringLiteral("15,00")}, 20000);
    }

    // The footer keeps its label when the condition fails, and the failure reaches the caller.
    void summenzeileFehler()
    {
        // The texts are filled although the call fails, so a journal can show its label without
        // sums.
        JournalSummen::Texte texte;
        const DbError e = JournalSummen::berechnen(db(), 7, SqlFilter(QStringLiteral("gibtsnicht = 1")), &texte);
        QVERIFY(e.isError());
        QCOMPARE(texte.value(JournalSummen::Beschriftung), QStringLiteral("Summe:\nMittelwert:"));
        // A kind without a sum row reports 0 lines.
        QCOMPARE(JournalSummen::zeilen(46), 0);
    }

    void wiegeschein_data()
    {
        QTest::addColumn<QStringList>("wiegungen"); // in the order chosen
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("zeilen"); // Status NummerLong Gesamtgewicht NrFahrzeug Bezeichnung

        // Vehicle data added to a weighing. The third vehicle has the number 0, which stands for
        // none.
        const QString fz =
            QStringLiteral(";#Fahrzeug1nummer=7;#Fahrzeug1bezeichnung=Traktor;Fahrzeug1leergewicht=7200,5"
                           ";#Fahrzeug2nummer=12;#Fahrzeug2bezeichnung=Anhänger;Fahrzeug2leergewicht=5100"
                           ";#Fahrzeug3nummer=0");
        // The gross weight comes first with status 0, then a row of status 1 for each vehicle with
        // a number, its empty weight as the tare. Those rows carry 0 as weighing number. 7200,5
        // shows as 7200.
        QTest::newRow("Fahrzeugtara") << QStringList{"#nummer=1;#Leergewichtverwenden=1;Gesamtgewicht=31500" + fz} << 0
                                      << QStringList{"0 1 31500 0 ", "1 0 7200 7 Traktor", "1 0 5100 12 Anhänger"};
        QTest::newRow("Fahrzeugtara ohne Fahrzeuge")
            << QStringList{"#nummer=1;#Leergewichtverwenden=1;Gesamtgewicht=31500;#Fahrzeug1nummer=0"} << 0
            << QStringList{"0 1 31500 0 "};
        // The heavier weighing goes first whatever the order chosen: number 2 with 31500 gets
        // status 0, number 1 becomes the tare.
        QTest::newRow("leichtere zuerst gewählt")
            << QStringList{"#nummer=1;#Leergewichtverwenden=0;Gesamtgewicht=12000",
                           "#nummer=2;#Leergewichtverwenden=2;Gesamtgewicht=31500"}
            << 0 << QStringList{"0 2 31500 0 ", "1 1 12000 0 "};
        // Equal weights swap too, so the second one chosen comes first.
        QTest::newRow("gleich schwer tauschen") << QStringList{"#nummer=1;#Leergewichtverwenden=0;Gesamtgewicht=5000",
                                                               "#nummer=2;#Leergewichtverwenden=3;Gesamtgewicht=5000"}
                                                << 0 << QStringList{"0 2 5000 0 ", "1 1 5000 0 "};
        // A first weighing of 0 keeps its place, although 900 is heavier.
        QTest::newRow("erste ohne Gewicht bleibt") << QStringList{"#nummer=1;#Leergewichtverwenden=0;Gesamtgewicht=0",
                                                                  "#nummer=2;#Leergewichtverwenden=0;Gesamtgewicht=900"}
                                                   << 0 << QStringList{"0 1 0 0 ", "1 2 900 0 "};
        // Halves go to the even neighbour: 12345,5 becomes 12346 and 12344,5 becomes 12344. The
        // means of the sum rows differ, where 2,125 becomes 2,13.
        QTest::newRow("halbe Kilo zur geraden Zahl")
            << QStringList{"#nummer=1;#Leergewichtverwenden=2;Gesamtgewicht=12345,5",
                           "#nummer=2;#Leergewichtverwenden=0;Gesamtgewicht=12344,5"}
            << 0 << QStringList{"0 1 12346 0 ", "1 2 12344 0 "};
        // From here on the selection is refused. The test ends after the code, so these cases
        // expect no rows.
        QTest::newRow("ohne Tara") << QStringList{"#nummer=1;#Leergewichtverwenden=0;Gesamtgewicht=5"} << 1
                                   << QStringList{};
        QTest::newRow("Leerverwiegung allein")
            << QStringList{"#nummer=1;#Leergewichtverwenden=3;Gesamtgewicht=5"} << 10 << QStringList{};
        QTest::newRow("zwei, eine mit Fahrzeugtara") << QStringList{"#nummer=1;#Leergewichtverwenden=2;Gesamtgewicht=5",
                                                                    "#nummer=2;#Leergewichtverwenden=1;Gesamtgewicht=9"}
                                                     << 2 << QStringList{};
        QTest::newRow("drei") << QStringList{"#nummer=1", "#nummer=2", "#nummer=3"} << 3 << QStringList{};
    }
    void wiegeschein()
    {
        QFETCH(QStringList, wiegungen);
        QFETCH(int, code);
        QFETCH(QStringList, zeilen);
        QList<qint64> auswahl;
        for (const QString &w : wiegungen)
            auswahl << einfuegen(QStringLiteral("Wiegungen"), w);
        // A ticket before: its rows never stay under a new one.
        QVERIFY(!AusWiegungen::speichern(db(), {auswahl.first()}));
        // None of the expected codes is -1, so a check that sets no result fails the comparison.
        int ergebnis = -1;
        // The returned error speaks only of the database; the verdict on the selection comes
        // through the last argument.
        QVERIFY(!AusWiegungen::kontrolle(db(), auswahl, &ergebnis));
        QCOMPARE(ergebnis, code);
        if (code != AusWiegungen::Ok)
            return;
        // The order is settled before saving, since the ticket's first row is the gross weight and
        // the one after it the tare.
        QVERIFY(!AusWiegungen::reihenfolge(db(), auswahl));
        QVERIFY(!AusWiegungen::speichern(db(), auswahl));
        QSqlQuery q(db());
        // SQLite looks up a name without a schema among the temporary tables first, so this reads
        // the connection's own table, while "main." below names the plant's.
        QVERIFY(!Db::query(q, QStringLiteral("SELECT Status, NummerLong, Gesamtgewicht, NrFahrzeug, Bezeichnung, "
                                             "Datum FROM AusWiegungen ORDER BY Lnummer")));
        QStringList ist;
        // A row without a vehicle has no Bezeichnung and ends in a blank, as in "0 1 31500 0 ".
        while (q.next())
            ist << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toLongLong())
                       .arg(Currency::fromSql(q.value(2)).toString(0))
                       .arg(q.value(3).toInt())
                       .arg(q.value(4).toString());
        QCOMPARE(ist, zeilen);
        // The work table is this connection's own: the plant's table stays empty.
        QVERIFY(!Db::query(q, QStringLiteral("SELECT count(*) FROM main.AusWiegungen")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // A weighing that is gone fails the ticket, and the work table keeps nothing of the last one.
    void wiegescheinFehler()
    {
        const qint64 w = einfuegen(QStringLiteral("Wiegungen"), QStringLiteral("#nummer=1;#Leergewichtverwenden=1"));
        // Fills the work table first; otherwise finding it empty at the end would prove nothing.
        QVERIFY(!AusWiegungen::speichern(db(), {w}));
        // The first id exists and only the second does not, so a row already made for the first
        // must not stay either.
        QVERIFY(AusWiegungen::speichern(db(), {w, w + 100}).isError());
        QSqlQuery q(db());
        QVERIFY(!Db::query(q, QStringLiteral("SELECT count(*) FROM AusWiegungen")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void zahl_data()
    {
        // The lengths are given because the literals contain zero bytes, and a plain C string
        // would end at the first of them.
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<qint64>("wert");
        // Four bytes, the highest first: 1 * 256 + 44 = 300.
        QTest::newRow("300") << QByteArray("\x00\x00\x01\x2c", 4) << qint64(300);
        // Bytes of 128 and more count as unsigned; read as a signed 16-bit number this would be
        // -32768.
        QTest::newRow("32768") << QByteArray("\x00\x00\x80\x00", 4) << qint64(32768);
        QTest::newRow("65535") << QByteArray("\x00\x00\xff\xff", 4) << qint64(65535);
        QTest::newRow("65536") << QByteArray("\x00\x01\x00\x00", 4) << qint64(65536);
        QTest::newRow("256 hoch 3") << QByteArray("\x01\x00\x00\x00", 4) << qint64(16777216);
        // 254 * 16777216 + 1, more than a signed 32-bit number can hold.
        QTest::newRow("höchstes Byte 254") << QByteArray("\xfe\x00\x00\x01", 4) << qint64(4261412865);
        // A 255 in the first or second byte makes the whole reply 0, while in the third and fourth
        // it is an ordinary digit, as 65535 shows.
        QTest::newRow("erstes 255") << QByteArray("\xff\x00\x00\x05", 4) << qint64(0);
        QTest::newRow("zweites 255") << QByteArray("\x00\xff\x00\x05", 4) << qint64(0);
        // Fewer than four bytes give 0; bytes after the fourth are ignored, as the last row shows.
        QTest::newRow("drei Zeichen") << QByteArray("\x00\x01\x2c", 3) << qint64(0);
        QTest::newRow("leer") << QByteArray() << qint64(0);
        QTest::newRow("weitere Zeichen") << QByteArray("\x00\x00\x01\x2c\x09\x09", 6) << qint64(300);
    }
    void zahl()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(qint64, wert);
        QCOMPARE(zahlermitteln(antwort), Currency::fromInt(wert));
    }
};

QTEST_MAIN(tst_journalsummen)
#include "tst_journalsummen.moc"
