/*
 * Checks moisture work on three levels against a plant database opened for the test: reading a
 * curve, rewriting the stored weighings of a curve, and typing into the weighing window. The first
 * two levels write rows with plain SQL, call MoistureCurve and compare its result or the stored
 * columns. The window tests go through neueWiegung, type into fields and move the focus away,
 * because leaving a field triggers its check and calculation. Stored amounts are integers scaled
 * by 10000, so 350000 in a column stands for 35 in a field.
 */
#include "wiegungsfixture.h"

#include "support/anderswo.h"
#include "support/planttest.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "weighing/moisturecurve.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

// Moisture and dry matter from calibration curves: the curve's reading, the recomputation of a
// curve's weighings, and the moisture fields of the weighing window on a real plant.
class tst_feuchte : public QObject
{
    Q_OBJECT

    std::unique_ptr<JournalAnlage> anlage;

    // Returns the row id of the insert just run. SQLite keeps last_insert_rowid per connection, so
    // no other insert may come between the two calls.
    qint64 einfuegen(const QString &sql, const QVariantList &v = {})
    {
        anlage->exec(sql, v);
        return anlage->wert(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // A curve with pairs "reading:moisture" separated by blanks, stored in the order given.
    qint64 kurve(const QString &paare, int nummer = 5)
    {
        const qint64 k = einfuegen(
            QStringLiteral("INSERT INTO Kalibrierung (Status, Aktiv, Nummer, Bezeichnung) VALUES (0, 1, ?, 'Mais')"),
            {nummer});
        // Text without pairs gives an empty list here, which leaves a curve row that has no values
        // at all.
        const QStringList p = paare.split(u' ', Qt::SkipEmptyParts);
        for (const QString &paar : p)
            anlage->exec(QStringLiteral(
                             "INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, Feuchtigkeit) VALUES (?, ?, ?)"),
                         {k, QVariant::fromValue(Currency::fromDouble(paar.section(u':', 0, 0).toDouble())),
                          QVariant::fromValue(Currency::fromDouble(paar.section(u':', 1, 1).toDouble()))});
        return k;
    }
    // Turns the status into the text used in the meldung column of the data table, so that a
    // failed comparison prints something readable.
    static QString schluessel(MoistureCurve::Status s)
    {
        switch (s) {
        case MoistureCurve::Status::Ok:
            return QStringLiteral("ok");
        case MoistureCurve::Status::KeinePaare:
            return QStringLiteral("2");
        case MoistureCurve::Status::Unplausibel:
            return QStringLiteral("FM");
        case MoistureCurve::Status::Fehler:
            return QStringLiteral("3");
        }
        // Reached only by a value outside the enumerators; the result then matches none of the
        // expected keys and the comparison fails.
        return {};
    }

    // Opens a new weighing the way a user does, through the journal and its new button. The result
    // is null if no such window appeared, and callers have to QVERIFY it: that macro returns
    // without a value and so cannot be used in a helper with a result.
    Wiegungen *neueWiegung()
    {
        vorgaenge *j = anlage->oeffnen();
        JournalAnlage::klicken(j, QStringLiteral("Wiegungen"));
        QTest::mouseClick(j->cmdneu, Qt::LeftButton);
        // The window is looked up by name only after pending events have run, so that anything the
        // click has queued is done by then.
        QCoreApplication::processEvents();
        auto *w = qobject_cast<Wiegungen *>(WindowFactory::find(QStringLiteral("Wiegungen")));
        if (w)
            w->tabwiegungen->setCurrentIndex(Wiegungen::TabFeuchtigkeit);
        return w;
    }
    // Moves the focus to the remark field so that the field edited before loses it. Checks and
    // calculations on leaving have run once this returns; a refused input takes the focus back.
    static void verlassen(Wiegungen *w)
    {
        w->txtanmerkung->setFocus();
        QCoreApplication::processEvents();
    }

private slots:
    // Qt Test calls init and cleanup around every data row, not just once per test function, so
    // the helpers above can count on anlage being set and curve numbers may repeat from row to
    // row.
    void init() { anlage = wiegungsAnlage(); }
    void cleanup() { wiegungsAnlageSchliessen(anlage); }

    // A reading on a curve: the moisture, or 0 with the message the status names.
    void berechnenFM_data()
    {
        QTest::addColumn<QString>("paare");
        QTest::addColumn<double>("messwert");
        QTest::addColumn<double>("feuchtigkeit");
        QTest::addColumn<QString>("meldung");
        // Stored out of order: the curve reads its pairs by reading.
        const QString drei = QStringLiteral("200:30 300:50 100:20");
        // Straight line between the neighbouring pairs: 150 lies halfway from 100:20 to 200:30,
        // which gives 25.
        QTest::newRow("between") << drei << 150.0 << 25.0 << "ok";
        QTest::newRow("second segment") << drei << 250.0 << 40.0 << "ok";
        QTest::newRow("on a pair") << drei << 200.0 << 30.0 << "ok";
        // Outside the pairs the nearest segment is extended: 20 - 50 * 0.1 = 15 here, and 50 + 50
        // * 0.2 = 60 for the reading of 350 below.
        QTest::newRow("below the curve") << drei << 50.0 << 15.0 << "ok";
        QTest::newRow("above the curve") << drei << 350.0 << 60.0 << "ok";
        // The result is rounded to two decimals: 1/3 becomes 0.33 and 2/3 becomes 0.67.
        QTest::newRow("two decimals down") << "0:0 3:1" << 1.0 << 0.33 << "ok";
        QTest::newRow("two decimals up") << "0:0 3:1" << 2.0 << 0.67 << "ok";
        // The slope is 0.09 per unit, so 210 gives 99 + 0.9 = 99.9, the highest calculated value
        // that passes; 211 gives 99.99 and is refused with moisture 0.
        QTest::newRow("99.9 passes") << "100:90 200:99" << 210.0 << 99.9 << "ok";
        QTest::newRow("above 99.9") << "100:90 200:99" << 211.0 << 0.0 << "FM";
        QTest::newRow("far above") << "100:90 200:99" << 300.0 << 0.0 << "FM";
        // A reading that meets a pair takes its moisture as stored, so 100 comes through although
        // a calculated 100 would be refused.
        QTest::newRow("a pair is not limited") << "100:95 200:100" << 200.0 << 100.0 << "ok";
        // There is no lower limit: 10 - 60 * 0.2 = -2 is returned with status Ok.
        QTest::newRow("negative below") << "100:10 200:30" << 40.0 << -2.0 << "ok";
        QTest::newRow("single pair met") << "100:20" << 100.0 << 20.0 << "ok";
        // One pair has no slope, so a reading beside it gives 0, yet counts as Ok and brings no
        // message.
        QTest::newRow("single pair missed") << "100:20" << 120.0 << 0.0 << "ok";
        // Below the curve the first two pairs set the slope. Both have the reading 100, so the
        // divisor would be 0 and the status is Fehler.
        QTest::newRow("equal readings") << "100:20 100:25 200:30" << 50.0 << 0.0 << "3";
        QTest::newRow("first equal pair") << "100:20 100:25 200:30" << 100.0 << 20.0 << "ok";
        // Between the readings the later of the equal pairs counts: from 100:25 to 200:30 the
        // middle is 27.5. Met exactly, as in the row before, the earlier one wins with 20.
        QTest::newRow("after equal pair") << "100:20 100:25 200:30" << 150.0 << 27.5 << "ok";
        QTest::newRow("no pairs") << "" << 150.0 << 0.0 << "2";
        // Reading 0 is answered before the pairs are looked at, so a curve without pairs gives Ok
        // here and not KeinePaare.
        QTest::newRow("reading 0") << "" << 0.0 << 0.0 << "ok";
    }
    void berechnenFM()
    {
        QFETCH(QString, paare);
        QFETCH(double, messwert);
        QFETCH(double, feuchtigkeit);
        QFETCH(QString, meldung);
        const MoistureCurve c(PlantDb::plantDatabase());
        const MoistureCurve::MoistureFit e = c.BerechnenFM(kurve(paare), messwert);
        // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at 0: the rows
        // expecting 0 need exactly 0.
        QCOMPARE(e.feuchtigkeit, feuchtigkeit);
        QCOMPARE(schluessel(e.status), meldung);
        if (meldung != QLatin1String("ok"))
            QVERIFY(!MoistureCurve::meldung(e).isEmpty());
    }

    // The built-in curve gives 0 whatever pairs it has.
    void eingebauteKurve()
    {
        // The pairs are 100:20 and 200:30, so an ordinary curve would give 25 at 150. Only the id
        // of the built-in curve makes the result 0.
        anlage->exec(QStringLiteral("INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, Feuchtigkeit) "
                                    "VALUES (?, 1000000, 200000), (?, 2000000, 300000)"),
                     {g().StdLNrKalibrierung, g().StdLNrKalibrierung});
        const MoistureCurve::MoistureFit e =
            MoistureCurve(PlantDb::plantDatabase()).BerechnenFM(g().StdLNrKalibrierung, 150);
        QCOMPARE(e.feuchtigkeit, 0.0);
        QCOMPARE(e.status, MoistureCurve::Status::Ok);
    }

    // The weighings of a curve get dry matter and dry net weight anew; the dry matter typed (TM),
    // the reading and weighings of other curves stay. A curve without pairs writes nothing.
    void neuBerechnen()
    {
        const qint64 k = kurve(QStringLiteral("100:60 200:70"));
        const qint64 andere = kurve(QStringLiteral("100:10 200:20"), 6);
        // FTM and NettoTM start at 1.00, a value the calculation does not produce here, so an
        // untouched row can be told from one rewritten with 0.
        const QString w = QStringLiteral("INSERT INTO Wiegungen (nummer, FKalibrierung, FMesswert, Nettogewicht, TM, "
                                         "FTM, NettoTM) VALUES (?, ?, ?, ?, 330000, 10000, 10000)");
        const auto c = [](double v) { return QVariant::fromValue(Currency::fromDouble(v)); };
        anlage->exec(w, {100, k, c(150), c(800)});
        anlage->exec(w, {101, k, c(0), c(800)});
        anlage->exec(w, {102, k, c(700), c(800)}); // 120 % moisture: implausible
        anlage->exec(w, {103, andere, c(150), c(800)});
        const MoistureCurve::Neuberechnung n = MoistureCurve(PlantDb::plantDatabase()).WiegungenNeuBerechnen(k);
        // The implausible weighing counts as written, because its dry values are set to 0. It does
        // not stop the run, but its status is the one kept as the first problem; reading 0 is not
        // a problem.
        QCOMPARE(n.geschrieben, 3);
        QCOMPARE(n.erstesProblem.status, MoistureCurve::Status::Unplausibel);
        // Weighing 100: the reading 150 gives 65 % moisture, so 35 % dry matter, and 800 * 0.35 =
        // 280 dry net weight, stored as 2800000.
        QCOMPARE(PlantTest::column(PlantDb::plantDatabase(), QStringLiteral("SELECT FTM || '|' || NettoTM || '|' || TM "
                                                                            "FROM Wiegungen WHERE nummer >= 100 "
                                                                            "ORDER BY nummer")),
                 QStringList({"350000|2800000|330000", "0|0|330000", "0|0|330000", "10000|10000|330000"}));

        const qint64 leer = kurve(QString(), 7);
        anlage->exec(w, {104, leer, c(150), c(800)});
        const MoistureCurve::Neuberechnung keine = MoistureCurve(PlantDb::plantDatabase()).WiegungenNeuBerechnen(leer);
        QCOMPARE(keine.geschrieben, 0);
        QCOMPARE(keine.erstesProblem.status, MoistureCurve::Status::KeinePaare);
        QCOMPARE(anlage->wert(QStringLiteral("SELECT FTM FROM Wiegungen WHERE nummer = 104")).toLongLong(), 10000);
    }

    // A recomputation for the curve as its window saved it writes nothing once another
    // workstation changed that curve, its row or its pairs: the changed-elsewhere error, the dry
    // matter as it was. Unchanged, it writes.
    void neuBerechnenAnderswo_data()
    {
        QTest::addColumn<QStringList>("anderswo");
        QTest::addColumn<int>("fehler");
        // The expected code 0 means that no DbError was thrown.
        QTest::newRow("unchanged") << QStringList() << 0;
        QTest::newRow("pair changed") << QStringList{"UPDATE Kalibrierungswerte SET Feuchtigkeit = 650000 WHERE "
                                                      "Kalibrierung = ? AND Messwert = 2000000"}
                                      << SaveConflict::ChangedCode;
        // The added pair at 300 and the new name would not alter the result for reading 150. They
        // are refused all the same, since the comparison covers the whole saved state and not just
        // the values used.
        QTest::newRow("pair added") << QStringList{"INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, "
                                                    "Feuchtigkeit) VALUES (?, 3000000, 800000)"}
                                    << SaveConflict::ChangedCode;
        QTest::newRow("curve renamed") << QStringList{"UPDATE Kalibrierung SET Bezeichnung = 'Gras' WHERE Lnummer = ?"}
                                       << SaveConflict::ChangedCode;
    }
    void neuBerechnenAnderswo()
    {
        QFETCH(QStringList, anderswo);
        QFETCH(int, fehler);
        const qint64 k = kurve(QStringLiteral("100:60 200:70"));
        anlage->exec(QStringLiteral("INSERT INTO Wiegungen (nummer, FKalibrierung, FMesswert, Nettogewicht, FTM, "
                                    "NettoTM) VALUES (100, ?, 1500000, 8000000, 10000, 10000)"),
                     {k});
        LoadedRecord gespeichert;
        // Records the curve row and its pairs as they are now. This has to happen before the
        // foreign change, otherwise the record would already contain it and no conflict could be
        // noticed.
        gespeichert.take(PlantDb::plantDatabase(),
                         {{QStringLiteral("Kalibrierung")},
                          {.table = QStringLiteral("Kalibrierungswerte"), .keyColumn = QStringLiteral("Kalibrierung")}},
                         k);
        if (!anderswo.isEmpty())
            Anderswo::ausfuehren(anderswo, {k});
        int nummer = 0;
        try {
            MoistureCurve(PlantDb::plantDatabase()).WiegungenNeuBerechnen(k, &gespeichert);
        } catch (const DbError &e) {
            nummer = e.code;
        }
        // On a conflict the exception must also leave the weighing alone, which the next
        // comparison checks: both columns still hold 10000.
        QCOMPARE(nummer, fehler);
        QCOMPARE(anlage->wert(QStringLiteral("SELECT FTM || '|' || NettoTM FROM Wiegungen WHERE nummer = 100")).toString(),
                 fehler ? QStringLiteral("10000|10000") : QStringLiteral("350000|2800000"));
    }

    // The window's fields refuse readings and temperatures outside their ranges with the
    // field's message, and keep the focus there.
    void bereiche_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("abgewiesen");
        // Both limits of the reading belong to the range, 0 and 2000. Temperatures pass up to 99,9
        // either way, typed with a decimal comma.
        QTest::newRow("reading 0") << "txtMesswert"
                                   << "0" << false;
        QTest::newRow("reading 2000") << "txtMesswert"
                                      << "2000" << false;
        QTest::newRow("reading 2001") << "txtMesswert"
                                      << "2001" << true;
        QTest::newRow("reading -1") << "txtMesswert"
                                    << "-1" << true;
        QTest::newRow("temperature -99,9") << "txtTemperatur"
                                           << "-99,9" << false;
        QTest::newRow("temperature 99,9") << "txtTemperatur"
                                          << "99,9" << false;
        QTest::newRow("temperature 100") << "txtTemperatur"
                                         << "100" << true;
        QTest::newRow("temperature -100") << "txtTemperatur"
                                          << "-100" << true;
    }
    void bereiche()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(bool, abgewiesen);
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        auto *f = w->findChild<NumberField *>(feld);
        QVERIFY(f);
        // The answer has to be registered before typing, because the message comes up while the
        // field is being left. The pending count of 0 further down proves that it was really
        // shown.
        if (abgewiesen)
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ungültig"));
        WindowFixture::tippen(f, text, nullptr, WindowFixture::ueberschrieben());
        verlassen(w);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        // focusWidget names the child holding the focus within this window, so the check does not
        // depend on the window being active on the desktop.
        QCOMPARE(w->focusWidget() == f, abgewiesen);
    }

    // A reading typed on a chosen curve gives moisture and dry matter; with a dry matter shown,
    // a change asks first and No keeps it; typing a dry matter detaches the curve.
    void feuchteImFenster()
    {
        const qint64 k = kurve(QStringLiteral("100:60 200:70"));
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->datKalibrierung->setRecordSource(QStringLiteral("SELECT * FROM Kalibrierung"));
        w->datKalibrierung->refresh();
        // 1 reports that the record was found and shown; an unknown id gives 0, as the measurement
        // test shows.
        QCOMPARE(w->TextAnzeigeKalibrierung(k), 1);
        // No dry matter is shown yet, so this first reading is calculated without a question: 65
        // moisture, 35 dry matter.
        WindowFixture::tippen(w->txtMesswert, QStringLiteral("150"), nullptr, WindowFixture::ueberschrieben());
        verlassen(w);
        QCOMPARE(w->txtFeuchtigkeit->text(), QStringLiteral("65,00"));
        QCOMPARE(w->txtTrockenmasse->text(), QStringLiteral("35,00"));
        QCOMPARE(w->txtTM->text(), QStringLiteral("35,00"));

        // Reading 200 would give 70 moisture and 30 dry matter; after No the field still has to
        // show 35,00.
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("neu berechnet"));
        WindowFixture::tippen(w->txtMesswert, QStringLiteral("200"), nullptr, WindowFixture::ueberschrieben());
        verlassen(w);
        QCOMPARE(w->txtTM->text(), QStringLiteral("35,00"));
        // Leaving again without a change asks nothing.
        w->txtMesswert->setFocus();
        verlassen(w);

        // With Yes the reading 100 is taken over: 60 moisture, 40 dry matter.
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("neu berechnet"));
        WindowFixture::tippen(w->txtMesswert, QStringLiteral("100"), nullptr, WindowFixture::ueberschrieben());
        verlassen(w);
        QCOMPARE(w->txtTM->text(), QStringLiteral("40,00"));

        // The field is not left here: typing alone puts the built-in curve in place and sets the
        // reading to 0, while the calculated dry matter of 40,00 stays visible beside it.
        WindowFixture::tippen(w->txtTM, QStringLiteral("3"), nullptr, WindowFixture::ueberschrieben());
        QCOMPARE(qint64(w->cboKalibrierung->tag().toLongLong()), g().StdLNrKalibrierung);
        // The fallback 9 separates an empty field from one holding 0; only a real 0 passes.
        QCOMPARE(w->txtMesswert->value().value_or(Currency::fromInt(9)), Currency());
        QCOMPARE(w->txtTrockenmasse->text(), QStringLiteral("40,00"));
        QCOMPARE(anlage->env.dialogs().pending(), 0);
    }

    // The measurement list offers the readings of the day before to the day after, across the
    // end of a month, and the built-in row; a chosen row shows date, time and reading.
    void messungen()
    {
        // 2024 is a leap year, so the day before 1 March is 29 February. The rows of 28 February
        // and 3 March lie just outside the three days and must not be offered.
        Clock::set(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
        const QString m =
            QStringLiteral("INSERT INTO MesswerteTM (Datum, Zeit, Messwert, Temperatur) VALUES (?, ?, ?, ?)");
        const qint64 februar = einfuegen(m, {"20240229", "143000", 5120000, 215000});
        einfuegen(m, {"20240228", "100000", 1, 1});
        einfuegen(m, {"20240302", "100000", 2, 2});
        einfuegen(m, {"20240303", "100000", 3, 3});
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->messungenAnbieten();
        QStringList daten;
        for (int r = 0; r < w->datMesswert->recordCount(); ++r)
            daten << w->datMesswert->value(r, QStringLiteral("Datum")).toString();
        // The order counts too: the built-in row with date 0 comes first, then the readings by
        // date.
        QCOMPARE(daten, QStringList({"0", "20240229", "20240302"}));
        QCOMPARE(w->TextAnzeigeMesswert(februar), 1);
        QCOMPARE(w->cboMesswerte->text(), QStringLiteral("29.02.2024   14:30   512"));
        QCOMPARE(w->txtMesswert->text(), QStringLiteral("512"));
        QCOMPARE(w->txtTemperatur->text(), QStringLiteral("21,5"));
        QCOMPARE(w->TextAnzeigeMesswert(999999), 0);
        QCOMPARE(w->TextAnzeigeMesswert(g().StdLNrMesswerteTM), 1);
        QCOMPARE(w->cboMesswerte->text(), QStringLiteral("  0 nicht zugeordnet"));
    }
};

// The class is declared in a source file, so the moc output has to be included at the end for its
// meta-object to be compiled in.
QTEST_MAIN(tst_feuchte)
#include "tst_feuchte.moc"
