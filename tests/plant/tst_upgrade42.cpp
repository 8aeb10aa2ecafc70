/*
 * Builds plants at a chosen version with the real upgrade chain, fills them with SQL fixtures,
 * runs steps of the chain on them and compares the rows and the structure with expected texts.
 * Plant files are cached per version and copied for each test, so a test may change its plant
 * freely. Most step tests go through runChain for a single step; others run the driver on the
 * closed file, or compare runJump with the same steps run one by one on a copy. The helpers share
 * the connection "plant" and the file at path, so a test has to close the connection before it
 * copies or replaces that file.
 */
#include "plant/upgrade.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/planttest.h"
#include "support/testenvironment.h"

#include <QFile>

#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

// Steps 42 to 88 of the upgrade chain (`DatenbankAnpassen2`) on plants made by the real chain.
//
// Fixtures and checks are SQL. In a fixture, `$12.5` is the amount 12.5 as a Currency column
// stores it; in a check, `cur(x)` reads the Currency column x back as a number. Values of one
// check are joined by ",", rows by ";", an empty value reads "NULL".
class tst_upgrade42 : public QObject
{
    Q_OBJECT

private:
    // Made anew for each data row by init. It owns the data directory in which the plant under
    // test lies.
    std::unique_ptr<PlantTest::UpgradeEnvironment> env;
    QTemporaryDir cacheDir;
    // The files named here are copied and never opened by a test, so they stay at their version
    // for the whole run. The order of the map's keys is what cachedPlant uses to find the nearest
    // lower version.
    QMap<int, QString> cache; // version -> plant file at that version
    // The plant under test, a copy that openPlantAt replaces. It lies in the data directory of env
    // and is gone when that is reset.
    QString path;
    const QString conn = QStringLiteral("plant");

    QSqlDatabase db() { return Db::connection(conn); }

    // Rewrites both notations before the SQL is run: $12.5 becomes 125000 and $-3 becomes -30000,
    // while cur(Preis) becomes ((Preis) / 10000.0). The pattern of cur takes no parentheses
    // inside, so its argument has to be a plain column or a sum of columns.
    static QString amounts(QString sql)
    {
        static const QRegularExpression money(QStringLiteral("\\$(-?[0-9]+(?:\\.[0-9]+)?)"));
        QRegularExpressionMatch m;
        // Each pass replaces the first amount left and searches again from the start; the loop
        // ends because the number put in has no dollar sign. Rounding is needed because a product
        // such as 1.255 times 10000 can fall just below the whole number, and cutting it off would
        // give 12549 instead of 12550.
        while ((m = money.match(sql)).hasMatch())
            sql.replace(m.capturedStart(), m.capturedLength(),
                        QString::number(std::llround(m.captured(1).toDouble() * 10000.0)));
        // The divisor is a real number on purpose of the result: SQLite divides two integers
        // without remainder, so 12500 / 10000 would read 1 and not 1.25.
        static const QRegularExpression cur(QStringLiteral("cur\\(([^()]*)\\)"));
        sql.replace(cur, QStringLiteral("((\\1) / 10000.0)"));
        return sql;
    }

    QString rows(const QString &sql)
    {
        QSqlQuery q(db());
        // The error becomes the result text. The comparison with the expected rows then fails and
        // shows the message, so callers need no check of their own.
        if (DbError e = Db::query(q, amounts(sql)))
            return QStringLiteral("<error %1>").arg(e.text);
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << row.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(';'));
    }

    // A failed check in here returns from this helper only. The calling test is marked as failed
    // but carries on with its next statement; the same holds for openPlantAt.
    void exec(const QString &sql)
    {
        const DbError e = Db::exec(db(), amounts(sql));
        QVERIFY2(!e, qPrintable(sql + ": " + e.text));
    }

    // A plant file at `version`, made once per version from the nearest one made before.
    QString cachedPlant(int version)
    {
        if (cache.contains(version))
            return cache[version];
        const QString file = cacheDir.filePath(QStringLiteral("v%1.0001").arg(version));
        const QString name = QStringLiteral("cache");
        // The version itself is not cached at this point, so the entry before lowerBound is the
        // nearest lower one. With 42, 49 and 58 cached and 54 asked for, lowerBound gives 58 and
        // the step back gives 49, so only steps 49 to 53 run. If there is no lower entry, or the
        // cache is empty, lowerBound equals begin and the plant is made from scratch.
        auto below = cache.lowerBound(version);
        if (below == cache.begin()) {
            const DbError e = Upgrade::createPlantAtVersion(file, version, name);
            // Ends the whole run, because without the plant none of the tests that need this
            // version would say anything.
            if (e)
                qFatal("plant at version %d: %s", version, qPrintable(e.text));
        } else {
            --below;
            QFile::copy(below.value(), file);
            // Uses a connection name of its own, so a plant can be added to the cache without
            // touching the one under test.
            Db::openExisting(file, name);
            if (auto f = Upgrade::runChain(Db::connection(name), version))
                qFatal("plant at version %d: step %d: %s", version, f->version, qPrintable(f->error.text));
        }
        // Closed before the file is entered in the cache, as openPlantAt copies the file and a
        // copy should not be taken from an open database.
        Db::close(name);
        cache[version] = file;
        return file;
    }

    // Gives a test a fresh plant at the version before the step of that number. The order counts:
    // the connection is closed so that the old file is not in use, and the old file is removed
    // because QFile::copy does not overwrite.
    void openPlantAt(int version)
    {
        Db::close(conn);
        QFile::remove(path);
        QVERIFY(QFile::copy(cachedPlant(version), path));
        // QFile::copy takes over the permissions of its source, so they are set here to let the
        // owner write.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const DbError e = Db::openExisting(path, conn);
        QVERIFY2(!e, qPrintable(e.text));
    }

    // Gives -1 for a plant without a readable version, which matches none of the versions the
    // tests expect.
    int stored() { return Upgrade::storedVersion(db()).value_or(-1); }

    // The column names, then every row of `table` as each column stores it (storage class and value).
    QStringList storedRows(const QString &table)
    {
        // The columns are taken in order of their names, so two tables with the same fields in
        // another order give the same texts.
        QStringList columns;
        QSqlQuery names(db());
        Db::query(names, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY name"), {table});
        // typeof and quote together keep values apart that would read alike: 0, 0.0 and '0' come
        // out as integer:0, real:0.0 and text:'0'. A Null reads null:NULL, a text and not a Null,
        // so it does not wipe out the joined row.
        while (names.next())
            columns << QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(names.value(0).toString());
        // The first element is the list of columns and not a row. A table with n rows gives n + 1
        // elements, and two tables with different fields differ even when both are empty.
        QStringList out{columns.join(u',')};
        QSqlQuery q(db());
        Db::query(q, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(columns.join(" || '/' || "), table));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Runs the jump from the open plant's version to the end, and the same steps one by one on a
    // copy of it; `table`'s rows as the jump leaves them and as the steps do, and the number of
    // the jump's statements that begin with `counted`.
    struct JumpAndSteps
    {
        // What runJump returned. Tests check it first, because the rows say nothing about the jump
        // if it did not hold to its end.
        bool jumped = false;
        // Counts executions, not different texts: a statement run three times counts three times.
        int counted = 0;
        // Both lists begin with the column names, as storedRows gives them. If one of the single
        // steps fails, steps holds just the line with its number and error.
        QStringList jump, steps;
    };
    // Leaves the plant open as the jump left it, so a test can go on querying the result; the copy
    // for the single steps is removed.
    JumpAndSteps jumpAndSteps(const QString &table, const QByteArray &counted)
    {
        JumpAndSteps out;
        const int from = stored(), to = Upgrade::Registry::instance().currentVersion();
        // Closed before the copy, so that jump and steps start from the same content.
        Db::close(conn);
        const QString former = path + QStringLiteral(".steps");
        QFile::remove(former);
        QFile::copy(path, former);
        Db::openExisting(path, conn);
        // SQLite takes a plain C function as its trace callback, so the counting is done by a
        // static member that gets the object through the context pointer.
        struct Counter
        {
            // A reference to the caller's text and no copy, which holds because the counter does
            // not outlive this call.
            const QByteArray &start;
            int n = 0;
            static int started(unsigned, void *self, void *statement, void *)
            {
                auto *c = static_cast<Counter *>(self);
                const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
                // Compares the beginning byte by byte, so case, blanks and quotes have to be those
                // of the statement: UPDATE "Vorgänge" with quotes is found only by a text that has
                // them too.
                if (sql && std::strncmp(sql, c->start.constData(), c->start.size()) == 0)
                    ++c->n;
                return 0;
            }
        } counter{counted};
        // SQLITE_TRACE_STMT reports a prepared statement when it starts to run. The trace is put
        // on this one connection just before the jump and taken off right after it, so the queries
        // of storedRows are not counted.
        sqlite3_trace_v2(Db::rawHandle(db()), SQLITE_TRACE_STMT, &Counter::started, &counter);
        out.jumped = Upgrade::runJump(db(), to);
        sqlite3_trace_v2(Db::rawHandle(db()), 0, nullptr, nullptr);
        out.counted = counter.n;
        out.jump = storedRows(table);
        Db::close(conn);
        Db::openExisting(former, conn);
        // Step v leads from version v to v + 1, so the last one to run is to - 1.
        for (int v = from; v < to; ++v)
            if (const auto f = Upgrade::runStep(db(), *Upgrade::Registry::instance().step(v))) {
                out.steps << QStringLiteral("step %1: %2").arg(v).arg(f->error.text);
                break;
            }
        // After a failed step the list already holds the error. Leaving the rows out makes the
        // comparison with the jump fail with that error in view.
        if (out.steps.isEmpty())
            out.steps = storedRows(table);
        Db::close(conn);
        QFile::remove(former);
        Db::openExisting(path, conn);
        return out;
    }

    // Runs the driver on the file as a plant opening does.
    Upgrade::Outcome runDriver()
    {
        // The driver gets the path and opens the file itself, so the test's connection is closed
        // around it and opened again for the checks that follow.
        Db::close(conn);
        const auto o = Upgrade::DatenbankAnpassen1(path);
        Db::openExisting(path, conn);
        return o;
    }

    QString structureDump()
    {
        // The SQL of the tables and indexes plus one line for each relation, in a fixed order by
        // name, so two dumps of an unchanged plant are equal. The relations are added because they
        // are also kept outside that SQL, in the table schema_relations.
        QStringList out;
        QSqlQuery q(db());
        Db::query(q, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
        while (q.next())
            out << q.value(0).toString();
        for (const auto &r : Schema::readRelations(db()))
            out << r.name + r.foreignField;
        return out.join(QLatin1Char('\n'));
    }

    // A field in the notation of the tables below: L Long, I Integer, C Currency, Tn Text(n),
    // with "!" when the empty text is refused.
    static QString notation(const Schema::Field &f)
    {
        // Text with 30 characters reads T30, or T30! when it refuses the empty text. A type the
        // notation does not know reads "other", which occurs in no expected text and therefore
        // fails the comparison.
        switch (f.type) {
        case Schema::Type::Long:
            return QStringLiteral("L");
        case Schema::Type::Counter:
            return QStringLiteral("counter");
        case Schema::Type::Integer:
            return QStringLiteral("I");
        case Schema::Type::Currency:
            return QStringLiteral("C");
        case Schema::Type::Text:
            return QStringLiteral("T%1%2").arg(f.textSize()).arg(f.allowZeroLength ? "" : "!");
        default:
            return QStringLiteral("other");
        }
    }

    // `count` weighings at version 49 with costs, drivers, net weights, prices and amounts from
    // every kind of input, Nulls and extremes included, and the master rows they name.
    static QString weighingsOfEveryKind(int count)
    {
        // The master rows are chosen so that a wrong look-up shows. Vehicle 8 has an empty
        // variable cost and vehicle 9 a negative one. Article A costs 1.255 on list 1 and 7 on
        // list 0, so the wrong list gives another price, and B has a row with an empty price. The
        // name of driver G has 36 characters and that of the storage place 37, both more than the
        // 30 that the weighing's fields take.
        const QString rows = QStringLiteral(
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, FixKostenh, VariableKostenh) VALUES (7, 0, $10, $4); "
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, FixKostenh, VariableKostenh) VALUES (8, 0, $0.5, NULL); "
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, FixKostenh, VariableKostenh) VALUES (9, 0, $3.3333, $-1); "
            "INSERT INTO Preislisten (Nummer, Aktiv) VALUES (1, 0); "
            "INSERT INTO Kunden (kürzel, Aktiv, Namenszeile, kosten, preisliste) VALUES ('F', 0, 'Fahrer Franz', $20, "
            "(SELECT Lnummer FROM Preislisten WHERE Nummer = 1)); "
            "INSERT INTO Kunden (kürzel, Aktiv, Namenszeile, kosten) VALUES ('G', 0, "
            "'Gärtnerei Großmann und Söhne am Hang', NULL); "
            "INSERT INTO Artikel (kürzel, Aktiv) VALUES ('A', 0); "
            "INSERT INTO Artikel (kürzel, Aktiv) VALUES ('B', 0); "
            "INSERT INTO Artikel (kürzel, Aktiv) VALUES ('gone', 0); "
            "INSERT INTO Preise (artikel, preisliste, preis) SELECT a.Lnummer, p.Lnummer, $1.255 FROM Artikel a, "
            "Preislisten p WHERE a.kürzel = 'A' AND p.Nummer = 1; "
            "INSERT INTO Preise (artikel, preisliste, preis) SELECT a.Lnummer, p.Lnummer, $7 FROM Artikel a, "
            "Preislisten p WHERE a.kürzel = 'A' AND p.Nummer = 0; "
            "INSERT INTO Preise (artikel, preisliste, preis) SELECT a.Lnummer, p.Lnummer, NULL FROM Artikel a, "
            "Preislisten p WHERE a.kürzel = 'B' AND p.Nummer = 1; "
            "UPDATE Lagerstellen SET bezeichnung = 'Hauptlager des Betriebs am Feldweg 12' WHERE nummer = 0; ");
        // %1 is the number, %2 and %3 are vehicles, %4 the driver, %5 the hours, %6 the tare flag,
        // %7 and %8 gross and tare, %9 the address, %10 the article as an expression and %11 the
        // dry matter. The third vehicle is the built-in one throughout.
        const QString weighing = QStringLiteral(
            "INSERT INTO Wiegungen (nummer, Fahrzeug1, Fahrzeug2, Fahrzeug3, fahrer, h, Leergewichtverwenden, "
            "Gesamtgewicht, Leergewicht, Adresse, artikel, TM) VALUES (%1, (SELECT Lnummer FROM Fahrzeuge WHERE "
            "Nummer = %2), (SELECT Lnummer FROM Fahrzeuge WHERE Nummer = %3), (SELECT Lnummer FROM Fahrzeuge WHERE "
            "aktiv = -1), (SELECT Lnummer FROM Kunden WHERE kürzel = '%4'), %5, %6, %7, %8, (SELECT Lnummer FROM "
            "Kunden WHERE kürzel = '%9'), %10, %11); ");
        // The lists have different lengths and are stepped through at different speeds, so the
        // values meet in changing combinations as the number of weighings grows.
        const char *hours[] = {"$1", "NULL", "$0.0001", "$7.75", "$-3", "$0"};
        const char *flags[] = {"1", "0", "-1", "NULL", "1"};
        const char *gross[] = {"$12340", "NULL", "$0", "$922337203", "$-7890"};
        const char *tare[] = {"$7890", "NULL", "$0.0001"};
        const char *articles[] = {
            "(SELECT Lnummer FROM Artikel WHERE kürzel = 'A')", "(SELECT Lnummer FROM Artikel WHERE kürzel = 'B')",
            "(SELECT Lnummer FROM Artikel WHERE kürzel = 'gone')", "(SELECT Lnummer FROM Artikel WHERE aktiv = -1)"};
        const char *dry[] = {"$33.3", "NULL", "$0", "$100", "$0.005"};
        QString out = rows;
        for (int i = 0; i < count; ++i) {
            // Weighings of the address without a price list may name no article.
            const bool priced = i % 3 != 2;
            // For i = 0 this gives weighing 10 with vehicles 7 and 7, driver G, 1 hour, flag 1,
            // gross 0, tare 7890, address F, article A and dry matter 33.3. The single arg calls
            // fill %1 to %3, and the last one fills %4 to %11 in one go. For the address without a
            // price list, i = 2 gives no article and i = 5 gives B.
            out += weighing.arg(10 + i)
                       .arg(7 + i % 3)
                       .arg(7 + (i / 3) % 3)
                       .arg(i % 4 ? "F" : "G", hours[i % 6], flags[(i / 6) % 5], gross[(i + 2) % 5], tare[i % 3],
                            priced ? "F" : "G", priced || i % 2 ? articles[i % 4] : "NULL", dry[(i / 2) % 5]);
        }
        // The article goes last, because the weighings look up its key while they are inserted.
        // Afterwards weighings such as the one with i = 6 hold a key that names no row.
        return out + QStringLiteral("DELETE FROM Artikel WHERE kürzel = 'gone'; ");
    }

private slots:
    // Version 42 is the lowest one the tests ask for. Having it first in the cache means that the
    // chain from scratch runs once and later plants start from a copy.
    void initTestCase()
    {
        QVERIFY(cacheDir.isValid());
        cachedPlant(42);
    }

    // The program version 1.2.3 is a value of its own choice for the test:
    // runsOnlyTheRemainingSteps reads it back from Betrieb2 after the driver has stored it.
    void init()
    {
        env = std::make_unique<PlantTest::UpgradeEnvironment>(Upgrade::ProgramVersion{1, 2, 3});
        path = env->dataDir() + QStringLiteral("/Test.0001");
    }

    // The connection is closed first, because the plant lies in the data directory that goes with
    // env.
    void cleanup()
    {
        Db::close(conn);
        env.reset();
    }

    // Every field that steps 42 to 88 add or retype, as the steps define it.
    void fieldsAfterStep88_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
        QTest::newRow("Wiegungen") << "Wiegungen"
                                   << "Fahrer:L Km:C h:C Lagerstelle:L LagerstelleNummer:I LagerstelleBezeichnung:T30 "
                                      "FahrzeugKosten1:C FahrzeugKosten2:C FahrzeugKosten3:C FahrerKürzel:T20 "
                                      "FahrerBezeichnung:T30 FahrerKosten:C IDWaage:L Nettogewicht:C Preis:C "
                                      "NettoTM:C Betrag:C";
        // The tag has to end in "whole": the test reads that ending and then also compares the
        // number and order of the fields and the indexes. Other rows may name just some fields of
        // their table.
        QTest::newRow("AusWiegungen, whole") << "AusWiegungen"
                                             << "Lnummer:counter Status:I Bezeichnung:T70 Nummer:I Datum:T8 Zeit:T6 "
                                                "Gesamtgewicht:C Kennzeichen:T15 NrFahrzeug:I";
        QTest::newRow("AusTankungen, whole")
            << "AusTankungen"
            << "Lnummer:counter Status:I Datum:T8! ZapfsäuleK:T5 ZapfsäuleBe:T30 Vorname:T30 Name:T60 "
               "Namenszeile:T60 Fahrzeug:I FahrzeugBe:T60 Bh:C Menge:C Preis:C KommaMenge:I KommaPreis:I";
        QTest::newRow("Betrieb1") << "Betrieb1"
                                  << "FilterArtikel:I FilterKunde:I";
        QTest::newRow("Betrieb2") << "Betrieb2"
                                  << "JournalTag:I";
        QTest::newRow("Fahrzeuge") << "Fahrzeuge"
                                   << "Zugmaschine:I Mitarbeiter:L";
        QTest::newRow("Schläge") << "Schläge"
                                 << "EigentuemerBez:T60 MFA:I";
        QTest::newRow("Einstellungen")
            << "Einstellungen"
            << "TalvikAmpelverwenden:I TalvikRichtunglinks:I TalvikRichtungrechts:I BezDr1:T30 BezDr2:T30 "
               "BezDr3:T30 BezDr4:T30 BezDr5:T30 NameDr1:T100 NameDr2:T100 NameDr3:T100 NameDr4:T100 NameDr5:T100 "
               "LagerbewegungZukaufLieferschein:I LagerbewegungZukaufRechnung:I "
               "LagerbewegungVerkaufLieferschein:I LagerbewegungVerkaufRechnung:I";
        QTest::newRow("Messwerte") << "Messwerte"
                                   << "Nullwerteanzeigen:I Punktgröße:I Strichstärke:I Punktgrößesoll:I "
                                      "Strichstärkesoll:I";
        QTest::newRow("Vorgänge") << "Vorgänge"
                                  << "Zeit:T6 Bezahlt:C BezahltAm:T8! BezahltAbgeschlossen:I Mahnen:I "
                                     "FormularName1:T255 FormularName2:T255 FormularName3:T255 Lagerbewegung:I "
                                     "Bemessungsgrundlage1:C Bemessungsgrundlage2:C Bemessungsgrundlage3:C "
                                     "Bemessungsgrundlage4:C UstWert1:C UstWert2:C UstWert3:C UstWert4:C UstLn1:L "
                                     "UstLn2:L UstLn3:L UstLn4:L ZwSumme1:C ZwSumme2:C WertRabatt1:C WertRabatt2:C "
                                     "EndSumme:C";
        QTest::newRow("Grafiken") << "Grafiken"
                                  << "Periodenr:I";
        QTest::newRow("Artikel") << "Artikel"
                                 << "VerrechnungTM:I SummenRabattfähig1:I SummenRabattfähig2:I GrafikFarbe:L "
                                    "GrafikAufsumWert:I Nullwerteanzeigen:I Punktgröße:I Strichstärke:I "
                                    "GrafikSollwert:L Punktgrößesoll:I Strichstärkesoll:I Kurzbezeichnung:T10!";
        QTest::newRow("Preislisten") << "Preislisten"
                                     << "DatumVon:T8! DatumBis:T8!";
        QTest::newRow("Bewegungen") << "Bewegungen"
                                    << "Lagerbewegung:I";
        QTest::newRow("Bankverbindungen") << "Bankverbindungen"
                                          << "KontoNr:T15 BLZ:T10 BankBezeichnung:T30 IBAN:T34 BIC:T11 "
                                             "KontoInhaber:T30";
        QTest::newRow("Zahlungsziele") << "Zahlungsziele"
                                       << "Text:T100 Skontotage1:I Skontoprozent1:C Skontotage2:I Skontoprozent2:C "
                                          "Zieltage:I Mahntage1:I Mahntage2:I Mahntage3:I";
        QTest::newRow("Kunden, form names") << "Kunden"
                                            << "Formularangebot:T100 Formularreservierung:T100 "
                                               "Formularbestellung:T100 Formularlieferschein:T100 "
                                               "FormularRechnung:T100 Formularebestellung:T100 "
                                               "Formularelieferschein:T100 FormularERechnung:T100";
        QTest::newRow("Einstellungformulare") << "Einstellungformulare"
                                              << "Drucker:T255";
    }
    void fieldsAfterStep88()
    {
        QFETCH(QString, table);
        QFETCH(QString, fields);
        // Step 88 leads to version 89, so this is the plant as the last of these steps leaves it.
        openPlantAt(89);
        const auto t = Schema::readTable(db(), table);
        QVERIFY(t);
        QStringList have;
        // A field is looked up by the part before the colon and then written with the name the
        // table has, so a difference in upper and lower case shows as well. A field that is not
        // there reads "Km:missing", and joining the whole list shows all differences of a table in
        // one failure.
        const QStringList want = fields.split(QLatin1Char(' '));
        for (const QString &w : want) {
            const Schema::Field *f = t->field(w.section(QLatin1Char(':'), 0, 0));
            have << (f ? f->name + QLatin1Char(':') + notation(*f) : w.section(QLatin1Char(':'), 0, 0) + ":missing");
        }
        QCOMPARE(have.join(QLatin1Char(' ')), fields);
        // A table the steps create has exactly these fields, in this order, and only its key.
        if (QTest::currentDataTag() && QString::fromUtf8(QTest::currentDataTag()).endsWith(QLatin1String("whole"))) {
            QCOMPARE(t->fields.size(), want.size());
            for (int i = 0; i < want.size(); ++i)
                QCOMPARE(t->fields[i].name, want[i].section(QLatin1Char(':'), 0, 0));
            QCOMPARE(t->indexes.size(), 1);
            QVERIFY(t->indexes[0].primary);
        }
    }

    void relationsAfterStep88()
    {
        openPlantAt(89);
        QStringList have;
        for (const Schema::Relation &r : Schema::readRelations(db()))
            have << QStringLiteral("%1:%2.%3>%4.%5").arg(r.name, r.table, r.field, r.foreignTable, r.foreignField);
        // Each text reads name:table.field>foreign table.foreign field, with the referenced key on
        // the left and the field that refers to it on the right. Only the presence of these is
        // checked, as other relations may exist beside them.
        for (const char *want : {"KundenFahrer:Kunden.Lnummer>Wiegungen.Fahrer",
                                 "LagerstellenWiegungen:Lagerstellen.Lnummer>Wiegungen.Lagerstelle",
                                 "SteuersätzeVorgänge1:Steuersätze.Lnummer>Vorgänge.UstLn1",
                                 "SteuersätzeVorgänge2:Steuersätze.Lnummer>Vorgänge.UstLn2",
                                 "SteuersätzeVorgänge3:Steuersätze.Lnummer>Vorgänge.UstLn3",
                                 "SteuersätzeVorgänge4:Steuersätze.Lnummer>Vorgänge.UstLn4",
                                 "KundenFahrzeuge_1:Kunden.Lnummer>Fahrzeuge.Mitarbeiter"})
            QVERIFY2(have.contains(QString::fromUtf8(want)), want);
        // By this version no relation may lead to the form slots any more, and none whose name
        // begins with FormulareKunden may be left.
        for (const QString &r : have)
            QVERIFY2(!r.startsWith(QLatin1String("FormulareKunden")) &&
                         !r.contains(QLatin1String(">Einstellungformulare")),
                     qPrintable(r));
        // Step 81 moves the vehicles' employee to Mitarbeiter1 and step 82 moves it back, so the
        // field exists only at version 82.
        QVERIFY(!Schema::hasField(db(), QStringLiteral("Fahrzeuge"), QStringLiteral("Mitarbeiter1")));
        QCOMPARE(stored(), 89);
    }

    // One case per row: a fixture at the version of `step`, the step run alone, the rows after.
    void rowsAfterStep_data()
    {
        // The fixture runs on a plant at version `step`, so it can only name fields that earlier
        // steps have made. The check runs at the version after it.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");

        // The built-in rows are found by their flag, because their keys come from a counter and
        // are no fixed numbers that an expected text could hold.
        const QString builtInAddress = QStringLiteral("(SELECT Lnummer FROM Kunden WHERE aktiv = -1)");
        const QString builtInVehicle = QStringLiteral("(SELECT Lnummer FROM Fahrzeuge WHERE aktiv = -1)");

        // The key is compared inside the query, which reads 1 when it is the right one, so the
        // expected text does not depend on the key.
        QTest::newRow("42 drivers: the built-in address")
            << 42 << "INSERT INTO Wiegungen (nummer) VALUES (1); INSERT INTO Wiegungen (nummer) VALUES (2)"
            << "SELECT fahrer = " + builtInAddress + ", km, h FROM Wiegungen ORDER BY nummer"
            << "1,0,0;1,0,0";
        // With the flag of every address set to 0 the step finds no driver. It leaves all three
        // fields empty and still succeeds, unlike step 73, which fails when it needs the built-in
        // VAT rate and finds none.
        QTest::newRow("42 without a built-in address nothing is written")
            << 42 << "UPDATE Kunden SET aktiv = 0; INSERT INTO Wiegungen (nummer) VALUES (1)"
            << "SELECT fahrer, km, h FROM Wiegungen"
            << "NULL,NULL,NULL";
        QTest::newRow("46 journal day") << 46 << ""
                                        << "SELECT JournalTag FROM Betrieb2"
                                        << "0";
        // Two rows come back because the plant has its built-in vehicle besides number 5; both
        // must be filled. Several cases below expect a doubled value for the same reason.
        QTest::newRow("47 tractor flag") << 47 << "INSERT INTO Fahrzeuge (Nummer, Aktiv) VALUES (5, 0)"
                                         << "SELECT zugmaschine FROM Fahrzeuge ORDER BY Nummer"
                                         << "0;0";
        // Plots 1 and 2 share an owner and must both get the name. The owner of plot 3 has no
        // Namenszeile, and the plot's field stays Null. The condition on nummer leaves out the
        // built-in plot.
        QTest::newRow("48 owner names")
            << 48
            << "INSERT INTO Kunden (kürzel, Aktiv, Namenszeile) VALUES ('M', 0, 'Maier Hof'); "
               "INSERT INTO Kunden (kürzel, Aktiv) VALUES ('N', 0); "
               "INSERT INTO Schläge (nummer, Eigentümer) SELECT 1, Lnummer FROM Kunden WHERE kürzel = 'M'; "
               "INSERT INTO Schläge (nummer, Eigentümer) SELECT 2, Lnummer FROM Kunden WHERE kürzel = 'M'; "
               "INSERT INTO Schläge (nummer, Eigentümer) SELECT 3, Lnummer FROM Kunden WHERE kürzel = 'N'"
            << "SELECT nummer, EigentuemerBez FROM Schläge WHERE nummer > 0 ORDER BY nummer"
            << "1,Maier Hof;2,Maier Hof;3,NULL";

        // Step 49: storage place, vehicle and driver costs, net weight.
        const QString vehicles = QStringLiteral(
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, FixKostenh, VariableKostenh) VALUES (7, 0, $10, $4); "
            "INSERT INTO Kunden (kürzel, Aktiv, Namenszeile, kosten) VALUES ('F', 0, 'Fahrer Franz', $20); "
            "UPDATE Lagerstellen SET bezeichnung = 'Hauptlager' WHERE nummer = 0; ");
        // The arg call at the end fills only %1, the built-in vehicle used for both trailers. It
        // leaves %2 for the hours and %3 for the tare flag, which each case fills in; this works
        // because arg replaces the lowest marker left.
        const QString weighing =
            QStringLiteral("INSERT INTO Wiegungen (nummer, Fahrzeug1, Fahrzeug2, Fahrzeug3, fahrer, h, "
                           "Leergewichtverwenden, Gesamtgewicht, Leergewicht) VALUES (1, "
                           "(SELECT Lnummer FROM Fahrzeuge WHERE Nummer = 7), %1, %1, "
                           "(SELECT Lnummer FROM Kunden WHERE kürzel = 'F'), %2, %3, $12340, $7890)")
                .arg(builtInVehicle);
        // Vehicle 7 costs 10 + 4 = 14 an hour, and 2.5 hours make 35. The driver costs 20 an hour,
        // which makes 50. The built-in vehicles in the other two places give 0, not Null.
        QTest::newRow("49 costs, driver and storage place")
            << 49 << vehicles + weighing.arg("$2.5", "1")
            << "SELECT cur(FahrzeugKosten1), cur(FahrzeugKosten2), cur(FahrzeugKosten3), FahrerKürzel, "
               "FahrerBezeichnung, cur(FahrerKosten), lagerstelle = (SELECT Lnummer FROM Lagerstellen WHERE nummer = "
               "0), lagerstelleNummer, lagerstelleBezeichnung, idwaage FROM Wiegungen"
            << "35,0,0,F,Fahrer Franz,50,1,0,Hauptlager,0";
        // Empty hours give Null and not 0 for vehicles and driver alike. The net weight does not
        // depend on the hours: 12340 - 7890 = 4450.
        QTest::newRow("49 empty hours give empty costs")
            << 49 << vehicles + weighing.arg("NULL", "1")
            << "SELECT cur(FahrzeugKosten1), cur(FahrzeugKosten2), cur(FahrerKosten), cur(Nettogewicht), idwaage "
               "FROM Wiegungen"
            << "NULL,NULL,NULL,4450,0";
        // Only the flag 1 makes the step subtract the tare. The value -1 counts as not set, just
        // as 0 and Null do, and the net weight is then 0, not the gross weight and not Null.
        for (const char *flag : {"0", "-1", "NULL"})
            QTest::newRow(qPrintable(QStringLiteral("49 no net weight without the tare flag (%1)").arg(flag)))
                << 49 << vehicles + weighing.arg("$1", flag) << "SELECT cur(Nettogewicht) FROM Wiegungen"
                << "0";
        // The name has 33 characters and the field of the weighing takes 30. The second column
        // shows that the address itself keeps its full name.
        QTest::newRow("49 a long driver name is cut to the copy's width")
            << 49
            << vehicles + "UPDATE Kunden SET Namenszeile = '123456789012345678901234567890XYZ' WHERE kürzel = 'F'; " +
                   weighing.arg("$1", "1")
            << "SELECT FahrerBezeichnung, (SELECT Namenszeile FROM Kunden WHERE kürzel = 'F') FROM Wiegungen"
            << "123456789012345678901234567890,123456789012345678901234567890XYZ";
        // The step needs the storage place with number 0 only for weighings, so an empty table of
        // storage places must not stop a plant that has none.
        QTest::newRow("49 without weighings") << 49 << "DELETE FROM Lagerstellen"
                                              << "SELECT count(*) FROM Wiegungen"
                                              << "0";

        QTest::newRow("51 traffic light of the second scale") << 51 << ""
                                                              << "SELECT talvikampelverwenden FROM Einstellungen"
                                                              << "0";
        QTest::newRow("52 directions start opposite")
            << 52 << ""
            << "SELECT TalvikRichtunglinks, TalvikRichtungrechts FROM Einstellungen"
            << "0,1";
        QTest::newRow("53 MFA of every plot") << 53 << "INSERT INTO Schläge (nummer) VALUES (4)"
                                              << "SELECT MFA FROM Schläge ORDER BY nummer"
                                              << "0;0";

        // Step 54: the price of the weighing's article in its address's price list.
        const QString prices = QStringLiteral(
            "INSERT INTO Preislisten (Nummer, Aktiv) VALUES (1, 0); "
            "INSERT INTO Kunden (kürzel, Aktiv, preisliste) VALUES ('P', 0, (SELECT Lnummer FROM Preislisten WHERE "
            "Nummer = 1)); "
            "INSERT INTO Kunden (kürzel, Aktiv) VALUES ('Q', 0); "
            "INSERT INTO Artikel (kürzel, Aktiv) VALUES ('A', 0); "
            "INSERT INTO Artikel (kürzel, Aktiv) VALUES ('B', 0); "
            "INSERT INTO Preise (artikel, preisliste, preis) SELECT a.Lnummer, p.Lnummer, $1.25 FROM Artikel a, "
            "Preislisten p WHERE a.kürzel = 'A' AND p.Nummer = 1; "
            "INSERT INTO Preise (artikel, preisliste, preis) SELECT a.Lnummer, p.Lnummer, $9 FROM Artikel a, "
            "Preislisten p WHERE a.kürzel = 'A' AND p.Nummer = 0; ");
        // %1 is the number of the weighing, %2 the short name of the address and %3 that of the
        // article. The weighing is inserted by a SELECT, so a short name that does not exist would
        // insert nothing and raise no error.
        const QString priced = QStringLiteral("INSERT INTO Wiegungen (nummer, Adresse, artikel) SELECT %1, k.Lnummer, "
                                              "a.Lnummer FROM Kunden k, Artikel a WHERE k.kürzel = '%2' AND a.kürzel = "
                                              "'%3'; ");
        // Weighing 1 finds 1.25 on list 1. Weighing 2 finds no price for B on that list and gets
        // 0. Weighing 3 belongs to the address Q, which was given no price list, and gets 0 too
        // and not the 9 that list 0 has for A.
        QTest::newRow("54 prices from the address's price list")
            << 54 << prices + priced.arg("1", "P", "A") + priced.arg("2", "P", "B") + priced.arg("3", "Q", "A")
            << "SELECT nummer, cur(Preis) FROM Wiegungen ORDER BY nummer"
            << "1,1.25;2,0;3,0";

        QTest::newRow("57 chart settings of measured values")
            << 57 << ""
            << "SELECT Nullwerteanzeigen, Punktgröße, Strichstärke, Punktgrößesoll, Strichstärkesoll FROM Messwerte"
            << "1,4,1,0,1";
        const QString head = QStringLiteral("INSERT INTO Vorgänge (Art, nummer) VALUES (%1, %2); ");
        // %1 is the number of the document, %2 the sequence number, %3 the time, %4 the direction,
        // %5 the number of the unit, %6 the quantity and %7 the dry matter. The document is looked
        // up by its number, so the heads have to stand before the movements in a fixture. A unit
        // number that does not exist gives a Null unit.
        const QString move = QStringLiteral(
            "INSERT INTO Bewegungen (Vorgang, laufnummer, Zeit, Richtung, Einheit, Mengeist, TM) SELECT Lnummer, %2, "
            "'%3', %4, (SELECT Lnummer FROM Einheiten WHERE nummer = %5), %6, %7 FROM Vorgänge WHERE nummer = %1; ");
        // The movement with sequence number 2 is entered first, but number 1 decides, so the time
        // is 080000 and not 120000. Document 2 has no movements and gets 000000.
        QTest::newRow("58 document time from the first movement")
            << 58
            << head.arg("7", "1") + head.arg("7", "2") + move.arg("1", "2", "120000", "0", "0", "NULL", "NULL") +
                   move.arg("1", "1", "080000", "0", "0", "NULL", "NULL")
            << "SELECT nummer, Zeit FROM Vorgänge ORDER BY nummer"
            << "1,080000;2,000000";
        QTest::newRow("59 chart periods") << 59 << ""
                                          << "SELECT Periodenr FROM Grafiken"
                                          << "30";
        QTest::newRow("60 dry-matter billing") << 60 << ""
                                               << "SELECT VerrechnungTM FROM Artikel"
                                               << "0";

        // Step 61: net dry matter and amount, rounded commercially.
        const QString article =
            QStringLiteral("INSERT INTO Artikel (kürzel, Aktiv, VerrechnungTM) VALUES ('%1', 0, %2); ");
        // %1 is the number, %2 the article, %3 the net weight, %4 the dry matter in percent and %5
        // the price. These cases set the net weight and the price directly, without going through
        // steps 49 and 54.
        const QString weighed = QStringLiteral("INSERT INTO Wiegungen (nummer, artikel, Nettogewicht, TM, Preis) "
                                               "SELECT %1, Lnummer, %3, %4, %5 FROM Artikel WHERE kürzel = '%2'; ");
        // 1234.5 times 33.3 percent is 411.0885 and gives 411.09. Article T bills the dry matter:
        // 411.09 times 0.05 is 20.5545, so 20.55. G bills the net weight: 61.725 becomes 61.73,
        // and with the sign turned -61.73, so halves are rounded away from zero. Without dry
        // matter only T loses its amount. X has an empty flag and counts as G: 100 times 2 is 200,
        // and an empty price gives an empty amount. Weighings 8 and 9 name no existing article and
        // get neither value.
        QTest::newRow("61 amounts")
            << 61
            << article.arg("T", "1") + article.arg("G", "0") + article.arg("X", "NULL") +
                   weighed.arg("1", "T", "$1234.5", "$33.3", "$0.05") +
                   weighed.arg("2", "G", "$1234.5", "$33.3", "$0.05") +
                   weighed.arg("3", "G", "$-1234.5", "$33.3", "$0.05") +
                   weighed.arg("4", "T", "$1234.5", "NULL", "$0.05") +
                   weighed.arg("5", "G", "$1234.5", "NULL", "$0.05") + weighed.arg("6", "X", "$100", "$10", "NULL") +
                   weighed.arg("7", "X", "$100", "$10", "$2") +
                   "INSERT INTO Wiegungen (nummer, artikel, Nettogewicht, TM, Preis) VALUES (8, NULL, $1, $1, $1); "
                   "INSERT INTO Artikel (kürzel, Aktiv) VALUES ('gone', 0); " +
                   weighed.arg("9", "gone", "$1", "$1", "$1") + "DELETE FROM Artikel WHERE kürzel = 'gone'"
            << "SELECT nummer, cur(NettoTM), cur(Betrag) FROM Wiegungen ORDER BY nummer"
            << "1,411.09,20.55;2,411.09,61.73;3,-411.09,-61.73;4,NULL,NULL;5,NULL,61.73;6,10,NULL;7,10,200;"
               "8,NULL,NULL;9,NULL,NULL";
        QTest::newRow("62 price-list periods") << 62 << "INSERT INTO Preislisten (Nummer, Aktiv) VALUES (3, 0)"
                                               << "SELECT DatumVon, DatumBis FROM Preislisten ORDER BY Nummer"
                                               << "19800101,21001231;19800101,21001231";

        // %1 is the sequence number, %2 the kind, %3 the direction, %4 the dry matter, %5 the
        // count and %6 the quantity. These movements belong to no document, which the steps tested
        // with them must accept.
        const QString movement = QStringLiteral(
            "INSERT INTO Bewegungen (laufnummer, Belegeart, Richtung, TM, Anzahl, mengeist) VALUES (%1, %2, %3, %4, "
            "%5, %6); ");
        QTest::newRow("63 empty dry matter becomes 0")
            << 63
            << movement.arg("1", "7", "0", "NULL", "NULL", "NULL") + movement.arg("2", "7", "0", "$5", "NULL", "NULL")
            << "SELECT cur(TM) FROM Bewegungen ORDER BY laufnummer"
            << "0;5";
        // Only blanks at both ends go. The two blanks inside the name stay, and so does the tab,
        // although it stands at the beginning. A text of blanks becomes the empty text and not
        // Null, and Null stays Null.
        QTest::newRow("64 address texts lose their outer blanks")
            << 64
            << "INSERT INTO Kunden (kürzel, Aktiv, Name, Ort, Telefon, Plz, Internet) VALUES ('T', 0, '  Maier  Hof ', "
               "'   ', NULL, 'A 1', '\tx ')"
            << "SELECT '[' || Name || ']', '[' || Ort || ']', Telefon, Plz, '[' || Internet || ']' FROM Kunden WHERE "
               "kürzel = 'T'"
            << "[Maier  Hof],[],NULL,A 1,[\tx]";
        // Kinds 25 and 42 are set to 0, here once with direction 0 and once with direction 1; kind
        // 7 keeps its 5.
        QTest::newRow("65 counts of feedings and fuellings")
            << 65
            << movement.arg("1", "25", "0", "0", "$3", "NULL") + movement.arg("2", "42", "1", "0", "$4", "NULL") +
                   movement.arg("3", "7", "0", "0", "$5", "NULL")
            << "SELECT cur(Anzahl) FROM Bewegungen ORDER BY laufnummer"
            << "0;0;5";

        // Steps 66 and 67: the dry-matter quantity from the incoming movements.
        const QString units = QStringLiteral("INSERT INTO Einheiten (nummer, aktiv, faktor) VALUES (1, 0, $1); "
                                             "INSERT INTO Einheiten (nummer, aktiv, faktor) VALUES (2, 0, $10); ");
        // Both steps do the same for another kind, so one fixture serves them with the kinds
        // exchanged. Document 1 gets 1000 x 1 x 35 percent = 350 plus 200 x 10 x 20 percent = 400,
        // so 750. Its other movements add nothing: one has direction 0, one a unit that does not
        // exist and one no quantity. Document 2 has only a movement of direction 0, and its old 99
        // becomes 0. Document 3 is of the other kind and keeps 99.
        for (const auto &[step, kind, other] : {std::tuple{66, "25", "20"}, std::tuple{67, "20", "25"}})
            QTest::newRow(qPrintable(QStringLiteral("%1 dry-matter sums of kind %2").arg(step).arg(kind)))
                << step
                << units + head.arg(kind, "1") + head.arg(kind, "2") + head.arg(other, "3") +
                       "UPDATE Vorgänge SET mengensumme2 = $99 WHERE nummer IN (2, 3); " +
                       move.arg("1", "1", "", "1", "1", "$1000", "$35") +
                       move.arg("1", "2", "", "1", "2", "$200", "$20") +
                       move.arg("1", "3", "", "0", "1", "$500", "$50") +
                       move.arg("1", "4", "", "1", "9", "$500", "$50") +
                       move.arg("1", "5", "", "1", "1", "NULL", "$50") + move.arg("2", "1", "", "0", "1", "$5", "$5") +
                       move.arg("3", "1", "", "1", "1", "$5", "$5")
                << "SELECT nummer, cur(mengensumme2) FROM Vorgänge ORDER BY nummer"
                << "1,750;2,0;3,99";

        // An employee that is empty, 0 or a key of no row is replaced by the address with the
        // short name 0. H names an existing address and must keep it, which shows that the step
        // does not overwrite valid keys.
        QTest::newRow("68 employees of addresses")
            << 68
            << "INSERT INTO Kunden (kürzel, Aktiv, Mitarbeiter) VALUES ('E', 0, NULL); "
               "INSERT INTO Kunden (kürzel, Aktiv, Mitarbeiter) VALUES ('F', 0, 0); "
               "INSERT INTO Kunden (kürzel, Aktiv, Mitarbeiter) VALUES ('G', 0, 99999); "
               "INSERT INTO Kunden (kürzel, Aktiv, Mitarbeiter) SELECT 'H', 0, Lnummer FROM Kunden WHERE kürzel = 'E'; "
               "UPDATE Kunden SET Mitarbeiter = Lnummer WHERE kürzel = '0'"
            << "SELECT kürzel, Mitarbeiter = CASE kürzel WHEN 'H' THEN (SELECT Lnummer FROM Kunden WHERE kürzel = 'E') "
               "ELSE (SELECT Lnummer FROM Kunden WHERE kürzel = '0') END FROM Kunden ORDER BY kürzel"
            << "0,1;E,1;F,1;G,1;H,1";
        QTest::newRow("69 payment state")
            << 69 << head.arg("7", "1") << "SELECT cur(Bezahlt), BezahltAm, BezahltAbgeschlossen, Mahnen FROM Vorgänge"
            << "0,0,0,0";
        QTest::newRow("70 discount-sum flags") << 70 << ""
                                               << "SELECT SummenRabattfähig1, SummenRabattfähig2 FROM Artikel"
                                               << "0,0";
        // All heads get 1 here, whatever their kind. Step 84 sorts them by kind later.
        QTest::newRow("72 stock flag of every head")
            << 72 << head.arg("7", "1") + head.arg("25", "2")
            << "SELECT Lagerbewegung, FormularName1, FormularName3 FROM Vorgänge"
            << "1,NULL,NULL;1,NULL,NULL";
        // The counterpart of the failing case "no built-in VAT rate": the same missing rate does
        // no harm when there is no document to fill.
        QTest::newRow("73 without heads no built-in VAT rate is needed") << 73 << "UPDATE Steuersätze SET aktiv = 0"
                                                                         << "SELECT count(*) FROM Vorgänge"
                                                                         << "0";
        // The rate gets another Nummer, so the step has to find it by its flag. The amounts are
        // added up in one expression because a single Null among them would make the sum Null, so
        // 0 shows that all of them were filled.
        QTest::newRow("73 VAT breakdown")
            << 73 << "UPDATE Steuersätze SET Nummer = 5 WHERE aktiv = -1; " + head.arg("7", "1")
            << "SELECT cur(Bemessungsgrundlage1 + Bemessungsgrundlage4 + UstWert1 + UstWert4 + ZwSumme1 + ZwSumme2 + "
               "WertRabatt1 + WertRabatt2 + EndSumme), count(DISTINCT UstLn1), UstLn1 = (SELECT Lnummer FROM "
               "Steuersätze WHERE Nummer = 5), UstLn1 = UstLn4 FROM Vorgänge"
            << "0,1,1,1";
        QTest::newRow("76 payment terms")
            << 76 << ""
            << "SELECT Text, Skontotage1, cur(Skontoprozent1), Skontotage2, cur(Skontoprozent2), Zieltage, Mahntage1, "
               "Mahntage2, Mahntage3 FROM Zahlungsziele"
            << "NULL,0,0,0,0,0,0,0,0";
        // The old slots, renumbered and with two more among them, are replaced by the numbers 1 to
        // 26, whose sum is 26 x 27 / 2 = 351. The copies are reset as well: slots 1, 4, 7 and so
        // on up to 22 get 1, the others 0, and none keeps the 3 of the fixture. A count of 26
        // printers with a total length of 0 means empty texts and not Null.
        QTest::newRow("78 form slots renumbered")
            << 78
            << "UPDATE Einstellungformulare SET nummer = 100 - nummer, Kopien = 3; "
               "INSERT INTO Einstellungformulare (nummer, Kopien, Drucker) VALUES (50, 2, 'x'); "
               "INSERT INTO Einstellungformulare (nummer, Kopien, Drucker) VALUES (51, 2, 'y')"
            << "SELECT group_concat(Kopien, ''), count(*), sum(nummer), max(nummer), sum(formular), "
               "sum(length(Drucker)), count(Drucker) FROM (SELECT * FROM Einstellungformulare ORDER BY nummer)"
            << "10010010010010010010010000,26,351,26,0,0,26";
        // FormularRechnung and FormulareRechnung are two fields that differ by one letter, and
        // both have to be filled.
        QTest::newRow("79 form numbers of addresses")
            << 79 << "INSERT INTO Kunden (kürzel, Aktiv) VALUES ('K', 0)"
            << "SELECT Formularangebot, FormularRechnung, FormulareRechnung FROM Kunden ORDER BY kürzel"
            << "0,0,0;0,0,0";
        // SQLite does not tell upper from lower case in column names, so FormularERechnung reads
        // the same field that the case above calls FormulareRechnung. Its number 0 has given way
        // to an empty name.
        QTest::newRow("80 form names start empty")
            << 80 << ""
            << "SELECT Formularangebot, Formularelieferschein, FormularERechnung FROM Kunden"
            << "NULL,NULL,NULL";

        // Steps 81 and 82 retype the vehicles' employee: every value stays.
        const QString employees = QStringLiteral(
            "INSERT INTO Kunden (kürzel, Aktiv) VALUES ('M', 0); "
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, Mitarbeiter) VALUES (1, 0, NULL); "
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, Mitarbeiter) SELECT 2, 0, Lnummer FROM Kunden WHERE kürzel = 'M'; "
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, Mitarbeiter) SELECT 3, 0, Lnummer FROM Kunden WHERE kürzel = '0'");
        // %1 is the name of the field, which the two steps change. The query turns the key back
        // into the short name of the address, so that the expected text holds no keys, and writes
        // an empty one as 'NULL'.
        const QString employeeCheck = QStringLiteral(
            "SELECT Nummer, CASE WHEN %1 IS NULL THEN 'NULL' WHEN %1 = (SELECT Lnummer FROM Kunden WHERE kürzel = "
            "'M') THEN 'M' ELSE (SELECT kürzel FROM Kunden WHERE Lnummer = %1) END FROM Fahrzeuge ORDER BY Nummer");
        // Vehicle 0 is the built-in one and already refers to the address 0 before the step. The
        // empty employee of vehicle 1 must stay empty and not become 0.
        QTest::newRow("81 employee moves to Mitarbeiter1")
            << 81 << employees << employeeCheck.arg("Mitarbeiter1") << "0,0;1,NULL;2,M;3,0";
        // At version 82 the field is called Mitarbeiter1, so the fixture is rewritten. The closing
        // parenthesis in the search text limits the change to the end of the column lists.
        QTest::newRow("82 and back to Mitarbeiter") << 82 << QString(employees).replace("Mitarbeiter)", "Mitarbeiter1)")
                                                    << employeeCheck.arg("Mitarbeiter") << "0,0;1,NULL;2,M;3,0";

        QTest::newRow("83 stock-movement switches")
            << 83 << ""
            << "SELECT LagerbewegungZukaufLieferschein, LagerbewegungZukaufRechnung, "
               "LagerbewegungVerkaufLieferschein, LagerbewegungVerkaufRechnung FROM Einstellungen"
            << "0,1,0,1";
        // Offers, reservations, orders and supplier orders move no stock, the rest (and a row of
        // no kind) do; the heads are marked again by the same rule, whatever step 72 left.
        {
            QString rows, heads;
            int n = 0;
            // Movement and head of one kind share the number n, by which the check joins them. The
            // heads start with 1 for odd n and 0 for even n, so the step has to change them in
            // both directions: kind 1 goes from 1 to 0 and kind 4 from 0 to 1.
            for (const char *kind : {"1", "2", "3", "4", "7", "8", "13", "14", "17", "18", "20", "25", "NULL"}) {
                ++n;
                rows += movement.arg(QString::number(n), kind, "0", "0", "0", "NULL");
                heads += QStringLiteral("INSERT INTO Vorgänge (Art, nummer, Lagerbewegung) VALUES (%1, %2, %3); ")
                             .arg(kind)
                             .arg(n)
                             .arg(n % 2);
            }
            QTest::newRow("84 stock flag by kind")
                << 84 << rows + heads
                << "SELECT b.Lagerbewegung, v.Lagerbewegung FROM Bewegungen b JOIN Vorgänge v ON v.nummer = "
                   "b.laufnummer ORDER BY b.laufnummer"
                << "0,0;0,0;0,0;1,1;1,1;1,1;0,0;1,1;1,1;1,1;1,1;1,1;1,1";
        }
        // The count of a withdrawal changes its sign with the quantity, as the stock count takes
        // both from the same rows.
        QTest::newRow("85 feeding withdrawals change sign")
            << 85
            << movement.arg("1", "25", "0", "0", "$2", "$12.5") + movement.arg("2", "25", "0", "0", "-$1", "-$3") +
                   movement.arg("3", "25", "0", "0", "NULL", "NULL") + movement.arg("4", "25", "1", "0", "$4", "$7") +
                   movement.arg("5", "42", "0", "0", "$5", "$8")
            << "SELECT cur(Anzahl), cur(mengeist) FROM Bewegungen ORDER BY laufnummer"
            << "-2,-12.5;1,3;NULL,NULL;4,7;5,8";
        // Betrieb1 normally has one row. The second one shows that the step fills every row and
        // does not rely on there being a single one.
        QTest::newRow("86 look-up filters") << 86 << "INSERT INTO Betrieb1 (Betriebname) VALUES ('zwei')"
                                            << "SELECT FilterArtikel, FilterKunde FROM Betrieb1"
                                            << "0,0;0,0";
        QTest::newRow("87 article chart settings")
            << 87 << ""
            << "SELECT GrafikFarbe, GrafikAufsumWert, Nullwerteanzeigen, Punktgröße, Strichstärke, GrafikSollwert, "
               "Punktgrößesoll, Strichstärkesoll FROM Artikel"
            << "16777215,0,1,4,1,0,0,1";
        // %2 stands without quotes so that a case can pass NULL; a text has to bring its own
        // quotes.
        const QString named = QStringLiteral("INSERT INTO Artikel (kürzel, Aktiv, bezeichnung) VALUES ('%1', 0, %2); ");
        // The text is first cut to ten characters and then trimmed. Two blanks and abcdefghijk
        // leave abcdefgh, because the blanks count among the ten, and ten blanks before an x leave
        // nothing. An empty result becomes Null, as the field refuses the empty text.
        // Rübenschnitzel gives Rübenschni, so characters are counted and not bytes.
        QTest::newRow("88 short names")
            << 88
            << named.arg("1", "'Maissilage Ernte 2006'") + named.arg("2", "' Gras '") +
                   named.arg("3", "'  abcdefghijk'") + named.arg("4", "NULL") + named.arg("5", "''") +
                   named.arg("6", "'          x'") + named.arg("7", "'Rübenschnitzel'")
            << "SELECT kürzel, '[' || Kurzbezeichnung || ']' FROM Artikel WHERE kürzel <> '0' ORDER BY kürzel"
            << "1,[Maissilage];2,[Gras];3,[abcdefgh];4,NULL;5,NULL;6,NULL;7,[Rübenschni]";
    }
    void rowsAfterStep()
    {
        QFETCH(int, step);
        QFETCH(QString, fixture);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        openPlantAt(step);
        // The fixture is cut at each semicolon followed by a blank and run statement by statement.
        // A text value inside a fixture must therefore not contain these two characters in a row.
        for (const QString &sql : fixture.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            exec(sql);
        // The second argument is the version to reach, so this runs the one step.
        const auto f = Upgrade::runChain(db(), step + 1);
        // QVERIFY2 may evaluate its message even when the check holds, so f is read only when
        // there is a failure in it.
        QVERIFY2(!f, f ? qPrintable(f->error.text) : "");
        QCOMPARE(stored(), step + 1);
        QCOMPARE(rows(check), expected);
    }

    // A plant between 42 and 88 runs only its remaining steps, through the driver, and stores
    // both versions. The fixture sets values that an earlier step would have written.
    // Step 49 on many weighings gives every row what its single statement with a look-up per
    // field gives: weighings that each hit their own vehicles and driver, several that share
    // them, look-ups that meet empty costs or a long name, hours and tare flags of every kind.
    void step49AsTheLookUpStatement_data()
    {
        QTest::addColumn<QString>("fixture");
        const QString rows = QStringLiteral(
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, FixKostenh, VariableKostenh) VALUES (7, 0, $10, $4); "
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, FixKostenh, VariableKostenh) VALUES (8, 0, $0.5, NULL); "
            "INSERT INTO Fahrzeuge (Nummer, Aktiv, FixKostenh, VariableKostenh) VALUES (9, 0, $3.3333, $1); "
            "INSERT INTO Kunden (kürzel, Aktiv, Namenszeile, kosten) VALUES ('F', 0, 'Fahrer Franz', $20); "
            "INSERT INTO Kunden (kürzel, Aktiv, Namenszeile, kosten) VALUES ('G', 0, "
            "'Gärtnerei Großmann und Söhne am Hang', NULL); "
            "UPDATE Lagerstellen SET bezeichnung = 'Hauptlager' WHERE nummer = 0; ");
        const QString weighing = QStringLiteral(
            "INSERT INTO Wiegungen (nummer, Fahrzeug1, Fahrzeug2, Fahrzeug3, fahrer, h, Leergewichtverwenden, "
            "Gesamtgewicht, Leergewicht) VALUES (%1, (SELECT Lnummer FROM Fahrzeuge WHERE Nummer = %2), (SELECT "
            "Lnummer FROM Fahrzeuge WHERE Nummer = %3), (SELECT Lnummer FROM Fahrzeuge WHERE Nummer = %4), (SELECT "
            "Lnummer FROM Kunden WHERE kürzel = '%5'), %6, %7, %8, $7890); ");
        // The three single-number calls after the first fill the vehicles and the last call fills
        // driver, hours, flag and gross weight. Vehicles 7, 8 and 9 stand in places 1, 2 and 3, so
        // a look-up that takes the wrong place gives other costs.
        QTest::newRow("each look-up its own row")
            << rows + weighing.arg(1).arg(7).arg(8).arg(9).arg("F", "$2.5", "1", "$12340");
        QString several = rows;
        const char *hours[] = {"$1", "NULL", "$0.0001", "$7.75", "-$3"};
        const char *flags[] = {"1", "0", "-1", "NULL", "1"};
        const char *gross[] = {"$12340", "NULL", "$0", "$99999", "$7890"};
        // The hours change with each weighing and the flag after every five, so the 15 weighings
        // pair each of the five hours with the flags 1, 0 and -1. The first vehicle changes each
        // time and the second after every three.
        for (int i = 0; i < 15; ++i)
            several += weighing.arg(10 + i)
                           .arg(7 + i % 3)
                           .arg(7 + (i / 3) % 3)
                           .arg(i % 2 ? 7 : 9)
                           .arg(i % 4 ? "F" : "G", hours[i % 5], flags[(i / 5) % 5], gross[(i + 2) % 5]);
        QTest::newRow("several weighings share vehicles and drivers") << several;
        QTest::newRow("the built-in rows only")
            << QStringLiteral("INSERT INTO Wiegungen (nummer, Fahrzeug1, Fahrzeug2, Fahrzeug3, fahrer, h) SELECT 1, "
                              "f.Lnummer, f.Lnummer, f.Lnummer, k.Lnummer, $1 FROM Fahrzeuge f, Kunden k WHERE "
                              "f.aktiv = -1 AND k.aktiv = -1");
    }
    void step49AsTheLookUpStatement()
    {
        QFETCH(QString, fixture);
        openPlantAt(49);
        for (const QString &sql : fixture.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            exec(sql);
        const auto f = Upgrade::runChain(db(), 50);
        QVERIFY2(!f, f ? qPrintable(f->error.text) : "");
        const QString check = QStringLiteral(
            "SELECT nummer, lagerstelle, lagerstelleNummer, lagerstelleBezeichnung, FahrzeugKosten1, "
            "FahrzeugKosten2, FahrzeugKosten3, FahrerKürzel, FahrerBezeichnung, FahrerKosten, idwaage, Nettogewicht "
            "FROM Wiegungen ORDER BY rowid");
        // Kept as text before the columns are cleared; it is what the look-up statement has to
        // reproduce.
        const QString afterStep = rows(check);
        // A text with n rows has n - 1 semicolons. The check makes sure that the fixture's
        // weighings are really there, because two empty results would compare as equal.
        QVERIFY(afterStep.count(u';') >= int(fixture.count(QStringLiteral("INSERT INTO Wiegungen"))) - 1);
        // The same columns once more from the inputs the step leaves alone, by one look-up per field.
        exec("UPDATE Wiegungen SET lagerstelle = NULL, lagerstelleNummer = NULL, lagerstelleBezeichnung = NULL, "
             "FahrzeugKosten1 = NULL, FahrzeugKosten2 = NULL, FahrzeugKosten3 = NULL, FahrerKürzel = NULL, "
             "FahrerBezeichnung = NULL, FahrerKosten = NULL, idwaage = NULL, Nettogewicht = NULL");
        // Works the expected values out a second time, with one subquery per field and straight
        // from the master rows. The functions currency_mul, currency_add and currency_sub are not
        // part of SQLite itself, so this can run only on a connection that provides them.
        QString update = QStringLiteral(
            "UPDATE Wiegungen SET lagerstelle = (SELECT Lnummer FROM Lagerstellen WHERE nummer = 0), "
            "lagerstelleNummer = 0, lagerstelleBezeichnung = (SELECT substr(bezeichnung, 1, 30) FROM Lagerstellen "
            "WHERE nummer = 0), idwaage = 0");
        // The marker occurs twice in the text and arg replaces both, so FahrzeugKosten2 is worked
        // out from Fahrzeug2.
        for (int k = 1; k <= 3; ++k)
            update += QStringLiteral(", FahrzeugKosten%1 = (SELECT currency_mul(Wiegungen.h, "
                                     "currency_add(f.fixkostenh, f.variablekostenh)) FROM Fahrzeuge f WHERE f.lnummer "
                                     "= Wiegungen.Fahrzeug%1)")
                          .arg(k);
        update += QStringLiteral(
            ", FahrerKürzel = (SELECT substr(k.kürzel, 1, 20) FROM Kunden k WHERE k.lnummer = Wiegungen.fahrer), "
            "FahrerBezeichnung = (SELECT substr(k.Namenszeile, 1, 30) FROM Kunden k WHERE k.lnummer = "
            "Wiegungen.fahrer), FahrerKosten = (SELECT currency_mul(Wiegungen.h, currency_add(k.kosten, 0)) FROM "
            "Kunden k WHERE k.lnummer = Wiegungen.fahrer), Nettogewicht = CASE WHEN Leergewichtverwenden = 1 THEN "
            "currency_sub(Gesamtgewicht, Leergewicht) ELSE 0 END");
        const DbError e = Db::exec(db(), update);
        QVERIFY2(!e, qPrintable(e.text));
        // The raw stored numbers are compared, without cur, so a difference of one ten-thousandth
        // shows.
        QCOMPARE(rows(check), afterStep);
    }

    // A jump over steps 49 to 61 gives every weighing, column for column, the storage class and
    // value that the steps one by one give it: costs, drivers, net weights, prices and amounts
    // from every kind of input, Nulls and extremes included. A fixture the one pass cannot take
    // exactly runs the steps' own passes in the jump.
    void mergedWeighingPass_data()
    {
        QTest::addColumn<QString>("fixture");
        // Tells which way the jump took, which the rows alone cannot show: a fallback to the
        // steps' own passes gives the same values with more statements.
        QTest::addColumn<int>("updates"); // statements of the jump that update the weighings
        const auto several = [](int count) { return weighingsOfEveryKind(count); };
        QTest::newRow("weighings of every kind") << several(60) << 1;
        // So many weighings that the jump leaves their rebuild to its end: the values are read
        // in the pass and written by that rebuild, with no update of the weighings.
        QTest::newRow("1,200 weighings of every kind") << several(1200) << 0;
        QTest::newRow("the built-in rows only")
            << QStringLiteral("INSERT INTO Wiegungen (nummer, Fahrzeug1, Fahrzeug2, Fahrzeug3, fahrer, Adresse, "
                              "artikel, h) SELECT 1, f.Lnummer, f.Lnummer, f.Lnummer, k.Lnummer, k.Lnummer, a.Lnummer, "
                              "$1 FROM Fahrzeuge f, Kunden k, Artikel a WHERE f.aktiv = -1 AND k.aktiv = -1 AND "
                              "a.aktiv = -1")
            << 1;
        // Values the statements might read otherwise than the passes row by row: the steps' own
        // passes run.
        const QString otherPrice = QStringLiteral("UPDATE Preise SET preis = 12550.5 WHERE preis = 12550");
        // The price 1.255 is stored as 12550, so the extra statement turns just that price into
        // 12550.5, a fraction of the unit a Currency column counts in. It can simply be appended,
        // because the fixture ends with a semicolon and a blank.
        QTest::newRow("a price of another type") << several(60) + otherPrice << 3;
        // The large number of weighings does not help here: the jump does not leave the values to
        // the rebuild and comes to the same three updates as with 60.
        QTest::newRow("1,200 weighings, a price of another type") << several(1200) + otherPrice << 3;
        // Weighing 11 is the one with i = 1. One such row among the 60 is enough to change the way
        // the jump takes, here with two updates.
        QTest::newRow("a tare flag that is no whole number")
            << several(60) + QStringLiteral("UPDATE Wiegungen SET Leergewichtverwenden = 1.5 WHERE nummer = 11") << 2;
    }
    void mergedWeighingPass()
    {
        QFETCH(QString, fixture);
        QFETCH(int, updates);
        openPlantAt(49);
        for (const QString &sql : fixture.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            exec(sql);
        // Both files have to be equal before the jump and the steps start, so the plant is closed
        // before it is copied.
        Db::close(conn);
        const QString former = path + QStringLiteral(".steps");
        QFile::remove(former);
        QVERIFY(QFile::copy(path, former));
        // Reads the plant that is open under conn at the time of the call: first the one after the
        // jump, then the copy after the single steps.
        const auto weighings = [&] { return storedRows(QStringLiteral("Wiegungen")); };

        QVERIFY(!Db::openExisting(path, conn));
        struct Counter
        {
            // The context pointer is the counter itself. The 16 characters compared are the length
            // of "UPDATE Wiegungen", so an update of any of the table's columns counts.
            static int started(unsigned, void *self, void *statement, void *)
            {
                const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
                if (sql && std::strncmp(sql, "UPDATE Wiegungen", 16) == 0)
                    ++*static_cast<int *>(self);
                return 0;
            }
        };
        int counted = 0;
        sqlite3_trace_v2(Db::rawHandle(db()), SQLITE_TRACE_STMT, &Counter::started, &counted);
        // Version 62 as the target makes the jump cover steps 49 to 61, the same that the loop
        // below runs one by one.
        const bool jumped = Upgrade::runJump(db(), 62);
        sqlite3_trace_v2(Db::rawHandle(db()), 0, nullptr, nullptr);
        QVERIFY(jumped);
        QCOMPARE(counted, updates);
        const QStringList merged = weighings();
        Db::close(conn);

        QVERIFY(!Db::openExisting(former, conn));
        for (int v = 49; v <= 61; ++v) {
            const auto f = Upgrade::runStep(db(), *Upgrade::Registry::instance().step(v));
            QVERIFY2(!f, f ? qPrintable(QString::number(v) + ": " + f->error.text) : "");
        }
        const QStringList stepByStep = weighings();
        Db::close(conn);
        QFile::remove(former);
        QVERIFY(!Db::openExisting(path, conn));
        // The first element is the list of columns, so more than one element means that there are
        // weighings to compare.
        QVERIFY(merged.size() > 1);
        QCOMPARE(merged.size(), stepByStep.size());
        // Compared row by row after the sizes, so a failure shows the one row that differs and not
        // two lists of 1,200.
        for (int i = 0; i < merged.size(); ++i)
            QCOMPARE(merged[i], stepByStep[i]);
    }

    // The same weighings through the whole jump from version 49 to the end: nothing after step 61
    // sees the values before the weighings' rebuild writes them, so the jump holds to its end, and
    // every weighing leaves it as the steps one by one leave it.
    void weighingsThroughTheWholeJump()
    {
        openPlantAt(49);
        for (const QString &sql : weighingsOfEveryKind(1200).split(QStringLiteral("; "), Qt::SkipEmptyParts))
            exec(sql);
        // The prefix is narrower than the one in mergedWeighingPass, because other steps up to the
        // end may update weighings too. Only an update that begins with the field lagerstelle is
        // counted, and there must be none.
        const JumpAndSteps r = jumpAndSteps(QStringLiteral("Wiegungen"), "UPDATE Wiegungen SET lagerstelle");
        QVERIFY(r.jumped);
        QCOMPARE(r.counted, 0);
        // The column list and 1,200 weighings make 1,201 elements.
        QVERIFY(r.jump.size() > 1200);
        QCOMPARE(r.jump.size(), r.steps.size());
        for (int i = 0; i < r.jump.size(); ++i)
            QCOMPARE(r.jump[i], r.steps[i]);
    }

    // A jump gives every document the time of step 58 in the rebuild at its end, column for
    // column as the steps one by one give it: first movements by sequence number and order of
    // entry, empty sequence numbers first, empty times, values of every storage class, documents
    // without movements. A plant whose documents are few takes the time with the step's update.
    void documentTimesAtRebuild_data()
    {
        // The number of documents decides the way the jump takes, and the expected number of
        // updates says which one it was.
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("updates"); // statements of the jump that give the documents their time
        QTest::newRow("1,200 documents") << 1200 << 0;
        QTest::newRow("a few documents") << 60 << 1;
    }
    void documentTimesAtRebuild()
    {
        QFETCH(int, documents);
        QFETCH(int, updates);
        openPlantAt(58);
        // Counts i from 1 to the number of documents and inserts one document for each, with kinds
        // from 1 to 12 and the active flag alternating. The number equals i, which the movements
        // below use to choose their documents.
        exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT INTO "
                            "Vorgänge (Art, nummer, Aktiv, Kundenname) SELECT 1 + i % 12, i, i % 2, 'Kunde ' || i FROM n")
                 .arg(documents));
        // Each document gets movements by its number (kinds 0 to 8), each as `laufnummer:Zeit`.
        const char *kinds[] = {"",
                               "1:'101500'",
                               "1:NULL",
                               "2:'2',1:NULL",
                               "1:'A',1:'B'",
                               "NULL:'x',1:'y',NULL:'z'",
                               "3:X'0102',5:'005959'",
                               "-1:12.5",
                               "0:'',1:'235959'"};
        // The lowest sequence number decides, an empty one comes first, and equal ones go by order
        // of entry. So 2:'2',1:NULL gives an empty time, 1:'A',1:'B' gives A, and the list with
        // two empty numbers gives x. Documents without movements get 000000. The number 12.5
        // arrives as the text '12.5', while the blob stays a blob.
        const int kindCount = int(std::size(kinds));
        // A document belongs to kind k when its number leaves the remainder k on division by 9, so
        // documents 1, 10 and 19 get the movement with 101500. The multiples of 9 get none, and of
        // these the deletion further down takes 450 and 900 when there are 1,200 documents.
        for (int k = 0; k < kindCount; ++k)
            for (const QString &m : QString::fromLatin1(kinds[k]).split(u',', Qt::SkipEmptyParts)) {
                // Everything before the first colon is the sequence number and the rest is the
                // time as an SQL literal: 3:X'0102' gives 3 and the blob. The list is split at
                // commas, so a literal must not contain one.
                const QString number = m.section(u':', 0, 0), time = m.section(u':', 1);
                // The percent sign followed by a blank is the SQL remainder and is left alone by
                // arg, which replaces only a percent sign with a number. The order by key gives
                // the movements of one kind a fixed order of entry.
                exec(QStringLiteral("INSERT INTO Bewegungen (Vorgang, laufnummer, Zeit, Datum) SELECT Lnummer, %1, %2, "
                                    "'20240101' FROM Vorgänge WHERE nummer % %3 = %4 ORDER BY Lnummer")
                         .arg(number, time)
                         .arg(kindCount)
                         .arg(k));
            }
        // Gaps in the keys.
        exec(QStringLiteral("DELETE FROM Vorgänge WHERE nummer % 50 = 0 AND NOT EXISTS (SELECT 1 FROM Bewegungen b "
                            "WHERE b.Vorgang = Vorgänge.Lnummer)"));
        const JumpAndSteps r = jumpAndSteps(QStringLiteral("Vorgänge"), "UPDATE \"Vorgänge\" SET Zeit");
        QVERIFY(r.jumped);
        QCOMPARE(r.counted, updates);
        // Guards against a comparison of two nearly empty lists, as some documents were deleted
        // above.
        QVERIFY(r.jump.size() > documents / 2);
        QCOMPARE(r.jump.size(), r.steps.size());
        for (int i = 0; i < r.jump.size(); ++i)
            QCOMPARE(r.jump[i], r.steps[i]);
        // Every kind of first movement came through.
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT typeof(Zeit) || ':' || quote(Zeit) FROM Vorgänge ORDER BY 1")),
                 QStringLiteral("blob:X'0102';null:NULL;text:'';text:'000000';text:'101500';text:'12.5';text:'A';text:'x'"));
    }

    void runsOnlyTheRemainingSteps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("42: every step") << 42 << ""
                                        << "0,30,0,1,nicht zuge";
        // The fixture sets values that steps 46 and 59 would have written as 0 and 30. They are
        // still 5 and 7 at the end, so the driver did not run these steps again.
        QTest::newRow("60") << 60 << "UPDATE Betrieb2 SET JournalTag = 5; UPDATE Grafiken SET Periodenr = 7"
                            << "5,7,0,1,nicht zuge";
        // Steps 60 and 87 would have written 0 and 1 here; the 3 and the 9 must survive. Only the
        // short name, the first ten characters of "nicht zugeordnet", comes from the step that
        // runs.
        QTest::newRow("88: the last step only") << 88 << "UPDATE Artikel SET VerrechnungTM = 3, Strichstärkesoll = 9"
                                                << "0,30,3,9,nicht zuge";
    }
    void runsOnlyTheRemainingSteps()
    {
        QFETCH(int, start);
        QFETCH(QString, fixture);
        QFETCH(QString, expected);
        openPlantAt(start);
        for (const QString &sql : fixture.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            exec(sql);
        // Goes through the driver and not through runChain, because the driver also stores the
        // program version that is checked below.
        QCOMPARE(runDriver(), Upgrade::Outcome::Completed);
        QCOMPARE(stored(), Upgrade::Registry::instance().currentVersion());
        QCOMPARE(rows("SELECT programmversion1, programmversion2, programmversion3 FROM Betrieb2"), QString("1,2,3"));
        // The tables are joined without a condition, which gives a single row only because each of
        // them has one row in this plant.
        QCOMPARE(rows("SELECT JournalTag, Periodenr, VerrechnungTM, Strichstärkesoll, Kurzbezeichnung FROM Betrieb2, "
                      "Grafiken, Artikel"),
                 expected);
        QCOMPARE(env->dialogs().shown().size(), 0);
    }

    // After step 88 the relations of the steps refuse a reference to no row and take an empty one.
    void relationsAreEnforced_data()
    {
        // The %1 in the statement is filled by the test, once with a key that names no row and
        // once with NULL.
        QTest::addColumn<QString>("insert");
        QTest::newRow("driver of a weighing") << "INSERT INTO Wiegungen (nummer, Fahrer) VALUES (1, %1)";
        QTest::newRow("storage place of a weighing") << "INSERT INTO Wiegungen (nummer, Lagerstelle) VALUES (1, %1)";
        // The first arg puts the slot number in place of %1. The second turns %2 into a literal
        // %1, so the statement leaves with the one marker that the test fills.
        for (int i = 1; i <= 4; ++i)
            QTest::newRow(qPrintable(QStringLiteral("VAT slot %1 of a head").arg(i)))
                << QStringLiteral("INSERT INTO Vorgänge (Art, nummer, UstLn%1) VALUES (7, 1, %2)").arg(i).arg("%1");
        QTest::newRow("employee of a vehicle")
            << "INSERT INTO Fahrzeuge (Nummer, Aktiv, Mitarbeiter) VALUES (9, 0, %1)";
    }
    void relationsAreEnforced()
    {
        QFETCH(QString, insert);
        openPlantAt(89);
        // The kind of the error is compared and not just its presence, so a statement refused for
        // another reason, such as a missing field, does not pass as a kept relation.
        QCOMPARE(Db::exec(db(), insert.arg("4711")).kind, DbError::Kind::ForeignKey);
        QVERIFY(!Db::exec(db(), insert.arg("NULL")));
    }

    // Of several relations from the forms to the form slots, step 77 drops the last one made.
    void step77DropsTheLastMatchingRelation()
    {
        openPlantAt(77);
        {
            // The block ends the transaction object before the chain runs. The second relation
            // leads between the same two tables as the one the plant already has.
            Schema::Transaction tx(db());
            QVERIFY(!Schema::apply(
                db(), Schema::Change::createRelation(Schema::Relation{"ZweiteFormulare", "Formulare", "Lnummer",
                                                                      "Einstellungformulare", "formular"})));
            QVERIFY(!tx.commit());
        }
        const QStringList before = Schema::relationsBetween(db(), "Formulare", "Einstellungformulare");
        // Without two relations beforehand the test could not tell which of them the step drops.
        QCOMPARE(before.size(), 2);
        QVERIFY(!Upgrade::runChain(db(), 78));
        // The relation made by the fixture is the later of the two, so the one that was there
        // first must remain.
        QCOMPARE(Schema::relationsBetween(db(), "Formulare", "Einstellungformulare"), QStringList{before.first()});
    }

    // A failing step shows the message of its version and ends the program; the plant keeps
    // the step's version and exactly its structure and rows from before the step.
    void failingStepChangesNothing_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("fixture");
        // Begins right behind the path of the plant, which the test puts in front because it is
        // known only at run time. The version in it is the one the step leads to, so step 57 names
        // 58. Some rows stop at the error number and leave the rest of the text open.
        QTest::addColumn<QString>("message");
        QTest::newRow("a field that exists already")
            << 57 << "ALTER TABLE Messwerte ADD COLUMN Nullwerteanzeigen SMALLINT"
            << "' auf die Datenbankversion 58 ist ein Fehler 3191 aufgetreten.\n\nDas Feld 'Nullwerteanzeigen' ist in "
               "der Tabelle 'Messwerte' bereits definiert.\n\nDas Programm muss neu gestartet werden.";
        QTest::newRow("no built-in VAT rate")
            << 73 << "INSERT INTO Vorgänge (Art, nummer) VALUES (7, 1); UPDATE Steuersätze SET aktiv = 0"
            << "' auf die Datenbankversion 74 ist ein Fehler 3021 aufgetreten.";
        // The foreign key 4711 names no vehicle. The step refuses the plant instead of leaving the
        // costs of this weighing empty.
        QTest::newRow("a weighing's vehicle is gone")
            << 49 << "INSERT INTO Wiegungen (nummer, Fahrzeug1) VALUES (1, 4711)"
            << "' auf die Datenbankversion 50 ist ein Fehler 3021 aufgetreten.";
        // The vehicles are the built-in ones and exist, so the empty driver is the only thing the
        // step can fail on.
        QTest::newRow("a weighing without a driver")
            << 49
            << "INSERT INTO Wiegungen (nummer, Fahrzeug1, Fahrzeug2, Fahrzeug3, fahrer) SELECT 1, Lnummer, Lnummer, "
               "Lnummer, NULL FROM Fahrzeuge WHERE aktiv = -1"
            << "' auf die Datenbankversion 50 ist ein Fehler 3075 aufgetreten.";
        QTest::newRow("a plot without an owner") << 48 << "INSERT INTO Schläge (nummer, Eigentümer) VALUES (1, NULL)"
                                                 << "' auf die Datenbankversion 49 ist ein Fehler 3075 aufgetreten.";
        QTest::newRow("a vehicle's employee names no address")
            << 81 << "INSERT INTO Fahrzeuge (Nummer, Aktiv, Mitarbeiter) VALUES (1, 0, 4711)"
            << "' auf die Datenbankversion 82 ist ein Fehler 787 aufgetreten.";
        // Changes the short name of every address, so the one that step 68 puts in as the
        // substitute is missing.
        QTest::newRow("no address with the short name 0") << 68 << "UPDATE Kunden SET kürzel = 'null'"
                                                          << "' auf die Datenbankversion 69 ist ein Fehler 3021";
        // Removes the entry from the table of relations, so that step 77 finds nothing to drop.
        QTest::newRow("no relation from the forms to the form slots")
            << 77 << "DELETE FROM schema_relations WHERE foreign_tbl = 'Einstellungformulare'"
            << "' auf die Datenbankversion 78 ist ein Fehler 3265";
    }
    void failingStepChangesNothing()
    {
        QFETCH(int, step);
        QFETCH(QString, fixture);
        QFETCH(QString, message);
        openPlantAt(step);
        for (const QString &sql : fixture.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            exec(sql);
        // Taken after the fixture, because the fixture itself may change the structure, as the
        // added field of the first case does.
        const QString before = structureDump();
        const QString rowsBefore = rows("SELECT * FROM Fahrzeuge") + rows("SELECT * FROM Wiegungen") +
                                   rows("SELECT * FROM Kunden") + rows("SELECT * FROM Vorgänge");
        // The second opening starts from the file the first failure left. It must fail in the same
        // way, which shows that no part of the step was kept.
        for (int opening = 0; opening < 2; ++opening) {
            // The answer has to be prepared before the driver runs, as the message is shown during
            // the call.
            env->dialogs().expectMessage(Dialogs::Answer::Ok, "Bei der Anpassung der Datenbank '" + path + message);
            // The driver closes and reopens nothing for the test: runDriver opens the plant again
            // after the failure, so the checks below read what is stored in the file.
            QCOMPARE(runDriver(), Upgrade::Outcome::EndProgram);
            QCOMPARE(stored(), step);
            QCOMPARE(structureDump(), before);
            QCOMPARE(rows("SELECT * FROM Fahrzeuge") + rows("SELECT * FROM Wiegungen") + rows("SELECT * FROM Kunden") +
                         rows("SELECT * FROM Vorgänge"),
                     rowsBefore);
        }
        const auto &shown = env->dialogs().shown();
        // One message for each opening and no further dialogs in between.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, QString("Titel2"));
        QCOMPARE(shown[0].icon, Dialogs::Icon::Critical);
        // Checks the end of the text as well, which the rows that stop at the error number leave
        // open.
        QVERIFY(shown[0].text.endsWith(".\n\nDas Programm muss neu gestartet werden."));
    }
};

// As the class stands in this source file, the moc output included below it has to come after the
// class definition.
QTEST_MAIN(tst_upgrade42)
#include "tst_upgrade42.moc"
