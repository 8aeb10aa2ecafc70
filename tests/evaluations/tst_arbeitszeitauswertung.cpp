// The working-time evaluation on a plant made from the template database: the two lists follow
// the period, and the exported list holds exactly the bookings of the period, employees and working
// areas chosen, in the template's order.
#include "auswertungsbuehne.h"

#include "evaluations/ausarbeitszeit.h"
#include "ui/datefield.h"

#include <QComboBox>
#include <QPushButton>

// Runs the evaluation window against six known bookings, with a new plant for each data row. init
// builds the plant and its bookings, a test opens the window through the evaluation tree and sets
// the period and the choice, and the result is read back from the list entries or from the text of
// the exported PDF. The hours 1,11 to 6,66 serve as row marks, so a text search tells which
// bookings were printed and in what order. The period has to be set before the choice, since the
// lists follow the period and come back fully selected.
class tst_arbeitszeitauswertung : public QObject, public Auswertungsbuehne
{
    Q_OBJECT

    qint64 kunde(const QString &name)
    {
        // The name line is stored with a blank on either side, " Huber ", while the tests expect
        // the list to show "Huber". The returned key is what zeit() later looks up as Lnummer.
        return p->insert(QStringLiteral("INSERT INTO Kunden (kürzel, Name, Namenszeile, aktiv) VALUES (?, ?, ?, 1)"),
                         {name.left(10), name, QStringLiteral(" ") + name + QStringLiteral(" ")});
    }
    // Numbers the areas in order of creation from 1, so Stall gets 1, Büro 2, Werkstatt 3 and Hof
    // 4; aktiv 0 makes an area that must stay out of list and print.
    qint64 bereich(const QString &name, int aktiv)
    {
        return p->insert(
            QStringLiteral("INSERT INTO Arbeitsbereiche (Aktiv, Nummer, Bezeichnung, Anmerkung) VALUES (?, ?, ?, '-')"),
            {aktiv, ++m_nummer, name});
    }
    void zeit(qint64 mitarbeiter, qint64 bereich, const QString &datum, const QString &von, const QString &stunden)
    {
        // The booking carries copies of the employee's and the area's names, taken from their rows
        // by the select. Both keys must exist: if one matches no row, the select yields nothing
        // and no booking is written. The first three bound values fill the select list, the last
        // two the where clause.
        p->exec("INSERT INTO Arbeitszeit (Status, Mitarbeiter, MitarbeiterKürzel, MitarbeiterNamenszeile, "
                "Arbeitsbereich, ArbeitsbereichBezeichnung, Datum, UhrzeitVon, UhrzeitBis, Arbeitszeit, manuell, "
                "DatumAnlage) SELECT 1, k.Lnummer, k.kürzel, k.Namenszeile, b.Lnummer, b.Bezeichnung, ?, ?, '', ?, 1, "
                "'20241201' FROM Kunden k, Arbeitsbereiche b WHERE k.Lnummer = ? AND b.Lnummer = ?",
                {datum, von, stunden, mitarbeiter, bereich});
    }
    int m_nummer = 0;

    // Huber and Maier work in December 2024 in the stable and the office, Moser only in November;
    // the inactive workshop has time in December, the yard none. Each booking's hours mark its row.
    void buchungen()
    {
        // Stored out of date order on purpose of the check: 1,11 goes in before 2,22 and 3,33 but
        // is expected after both, so a print in order of insertion would fail.
        const qint64 huber = kunde(QStringLiteral("Huber")), maier = kunde(QStringLiteral("Maier")),
                     moser = kunde(QStringLiteral("Moser"));
        kunde(QStringLiteral("Ohnezeit"));
        const qint64 stall = bereich(QStringLiteral("Stall"), 1), buero = bereich(QStringLiteral("Büro"), 1),
                     werkstatt = bereich(QStringLiteral("Werkstatt"), 0);
        bereich(QStringLiteral("Hof"), 1);
        zeit(huber, stall, QStringLiteral("20241202"), QStringLiteral("07:00"), QStringLiteral("1,11"));
        zeit(maier, buero, QStringLiteral("20241201"), QStringLiteral("08:00"), QStringLiteral("2,22"));
        zeit(huber, buero, QStringLiteral("20241202"), QStringLiteral("06:00"), QStringLiteral("3,33"));
        // This booking falls on the plant's current day, 16.12.2024. For "today" it brings Maier
        // into the employee list while the area list stays empty, because Werkstatt is inactive.
        zeit(maier, werkstatt, QStringLiteral("20241216"), QStringLiteral("09:00"), QStringLiteral("4,44"));
        zeit(moser, stall, QStringLiteral("20241130"), QStringLiteral("10:00"), QStringLiteral("5,55"));
        zeit(huber, stall, QStringLiteral("20241217"), QStringLiteral("07:00"), QStringLiteral("6,66"));
    }

private slots:
    void init()
    {
        // The plant must exist before buchungen(), which writes through p. The test object
        // outlives the single row, so the area counter has to go back to 0 along with the new
        // database.
        aufbauen();
        m_nummer = 0;
        g().JournalJahr = 2024;
        g().JournalMonat = 12;
        buchungen();
    }
    // Qt Test calls this after a failed row too, so the windows and the plant are gone before the
    // next init().
    void cleanup() { abbauen(); }

    void listen_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QStringList>("mitarbeiter");
        QTest::addColumn<QStringList>("bereiche");
        QTest::newRow("today") << "cmdHeute" << QStringList{"Maier"} << QStringList{};
        QTest::newRow("month") << "cmdMonat" << QStringList{"Huber", "Maier"} << QStringList{"Büro", "Stall"};
        // Covers 30.11. and 1.12.: Moser's booking in Stall on the first day and Maier's in Büro
        // on the second, so both ends must count and Huber, who starts on 2.12., must be missing.
        QTest::newRow("typed dates") << "" << QStringList{"Maier", "Moser"} << QStringList{"Büro", "Stall"};
        QTest::newRow("all") << "cmdAlle" << QStringList{"Huber", "Maier", "Moser"} << QStringList{"Büro", "Stall"};
    }
    // Only who and what has time in the period, inactive areas never; everything selected.
    void listen()
    {
        QFETCH(QString, knopf);
        QFETCH(QStringList, mitarbeiter);
        QFETCH(QStringList, bereiche);
        auto *w = oeffnen<AusArbeitszeit>(QStringLiteral("AusArbeitszeit"));
        QVERIFY(w);
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Vorgänge_Arbeitszeit_Liste"));
        if (knopf.isEmpty()) {
            // Without a button, setting the two fields alone has to refill the lists.
            w->txtDatumVon->setValue(QStringLiteral("20241130"));
            w->txtDatumBis->setValue(QStringLiteral("20241201"));
        } else {
            w->findChild<QPushButton *>(knopf)->click();
        }
        QCOMPARE(texte(w->lstMitarbeiter), mitarbeiter);
        QCOMPARE(texte(w->lstArbeitsbereich), bereiche);
        QVERIFY(w->lstMitarbeiter->allSelected());
        // For "today" this list has no entries, and an empty list must count as fully selected.
        QVERIFY(w->lstArbeitsbereich->allSelected());
    }

    void auswahl_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QStringList>("mitarbeiter"); // chosen; all when empty
        QTest::addColumn<QStringList>("bereiche");
        QTest::addColumn<QStringList>("erwartet"); // in print order; empty: the message
        // 4,44 is left out although Maier is selected and the date fits, because its area is
        // inactive. On 2.12. the 06:00 booking 3,33 comes before 1,11 at 07:00.
        QTest::newRow("the month, all") << "20241201"
                                        << "20241231" << QStringList{} << QStringList{}
                                        << QStringList{"2,22", "3,33", "1,11", "6,66"};
        QTest::newRow("ends included") << "20241130"
                                       << "20241201" << QStringList{} << QStringList{} << QStringList{"5,55", "2,22"};
        QTest::newRow("one employee") << "20241201"
                                      << "20241231" << QStringList{"Huber"} << QStringList{}
                                      << QStringList{"3,33", "1,11", "6,66"};
        QTest::newRow("one area") << "20241201"
                                  << "20241231" << QStringList{} << QStringList{"Büro"} << QStringList{"2,22", "3,33"};
        // Maier and Stall each have bookings in December but none together, so the two choices
        // must both apply to the same booking.
        QTest::newRow("employee and area")
            << "20241201"
            << "20241231" << QStringList{"Maier"} << QStringList{"Stall"} << QStringList{};
        // "-" matches no entry, so waehlen() clears the selection and selects nothing; an empty
        // list here would leave everything selected instead.
        QTest::newRow("no employee chosen") << "20241201"
                                            << "20241231" << QStringList{"-"} << QStringList{} << QStringList{};
        QTest::newRow("no area chosen") << "20241201"
                                        << "20241231" << QStringList{} << QStringList{"-"} << QStringList{};
        QTest::newRow("from after to") << "20241231"
                                       << "20241201" << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("an emptied date") << ""
                                         << "20241231" << QStringList{} << QStringList{} << QStringList{};
    }
    // The exported list against the choice; an empty choice prints nothing rather than everything.
    void auswahl()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QStringList, mitarbeiter);
        QFETCH(QStringList, bereiche);
        QFETCH(QStringList, erwartet);
        auto *w = oeffnen<AusArbeitszeit>(QStringLiteral("AusArbeitszeit"));
        QVERIFY(w);
        // Starts from a filled period, so that the row with the emptied date really takes a value
        // away.
        w->cmdMonat->click();
        w->txtDatumVon->setValue(von);
        w->txtDatumBis->setValue(bis);
        if (!mitarbeiter.isEmpty())
            waehlen(w->lstMitarbeiter, mitarbeiter);
        if (!bereiche.isEmpty())
            waehlen(w->lstArbeitsbereich, bereiche);
        // The expected message has to be queued before the export triggers it; pending() at 0
        // afterwards proves that it was shown.
        if (erwartet.isEmpty())
            p->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("keine Datensätze"));
        w->druck->cboLL_Click(Ausgabemodus::Pdf);
        QCOMPARE(p->env.dialogs().pending(), 0);
        const QString text = pdf(QStringLiteral("Vorgänge_Arbeitszeit_Liste"));
        // pdf() returns an empty text when no file was written, so a row without expected marks
        // also requires that no readable list came out.
        QCOMPARE(text.isEmpty(), erwartet.isEmpty());
        // Starting at -1 lets a mark at position 0 pass, while a missing mark, for which indexOf
        // gives -1, fails even as the first one.
        qsizetype zuletzt = -1;
        for (const QString &marke : erwartet) {
            const qsizetype at = text.indexOf(marke);
            QVERIFY2(at > zuletzt, qPrintable(marke + u'\n' + text));
            zuletzt = at;
        }
        // The loop above finds missing or misplaced marks; this one also catches surplus rows,
        // such as 4,44, which no data row expects.
        for (const QString &marke : QStringList{"1,11", "2,22", "3,33", "4,44", "5,55", "6,66"})
            QVERIFY2(text.contains(marke) == erwartet.contains(marke), qPrintable(marke));
    }
};

// With Qt Widgets in use this creates the QApplication that the windows need. The moc include
// after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_arbeitszeitauswertung)
#include "tst_arbeitszeitauswertung.moc"
