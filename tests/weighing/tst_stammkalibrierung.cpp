#include "masterdata/eingabe.h"
#include "masterdata/fieldtable.h"
#include "masterdata/vorlagenanlage.h"

#include "common/datacontrol.h"
#include "support/anderswo.h"
#include "ui/numberfield.h"
#include "ui/picturebox.h"
#include "weighing/calibrationdiagram.h"
#include "weighing/stammkalibrierung.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The biogas template plant with the calibration-curve window open.
class KurvenAnlage : public Anlage
{
public:
    KurvenAnlage() : Anlage(true) { StammKalibrierung::registrieren(); }
    StammKalibrierung *oeffnenEditor()
    {
        ed = editor<StammKalibrierung>(QStringLiteral("Kalibrierungen"));
        return ed;
    }
    // A stored curve with pairs "reading:moisture".
    qint64 kurve(int nummer, const QString &name, const QString &paare)
    {
        exec(QStringLiteral("INSERT INTO Kalibrierung (Status, Aktiv, Nummer, Bezeichnung) VALUES (0, 1, ?, ?)"),
             {nummer, name});
        const qint64 k = wert(QStringLiteral("SELECT max(Lnummer) FROM Kalibrierung")).toLongLong();
        for (const QString &p : paare.split(u' ', Qt::SkipEmptyParts))
            exec(QStringLiteral(
                     "INSERT INTO Kalibrierungswerte (Kalibrierung, Messwert, Feuchtigkeit) VALUES (?, ?, ?)"),
                 {k, p.section(u':', 0, 0).toLongLong() * 10000, p.section(u':', 1, 1).toLongLong() * 10000});
        return k;
    }
    // Curve 3 "Mais" (pairs 100:60 200:70) with weighing 1 of reading 150 on it, in its window with
    // the second moisture typed as 80 and left; `k` is the curve.
    StammKalibrierung *kurveGeaendert(qint64 &k)
    {
        k = kurve(3, QStringLiteral("Mais"), QStringLiteral("100:60 200:70"));
        exec(QStringLiteral("INSERT INTO Wiegungen (nummer, Datum, FKalibrierung, FMesswert, Nettogewicht) "
                            "VALUES (1, '20240101', ?, 1500000, 8000000)"),
             {k});
        if (!oeffnenEditor())
            return nullptr;
        WindowFixture::tippen(ed->txtFeuchtigkeit[1], QStringLiteral("80"), nullptr, WindowFixture::zeichenweise());
        WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
        return ed;
    }
    // The stored pairs of a curve in reading order, "reading:moisture" whole.
    QString paare(qint64 k) const
    {
        QSqlQuery q(db());
        Db::query(q,
                  QStringLiteral("SELECT Messwert / 10000, Feuchtigkeit / 10000 FROM Kalibrierungswerte WHERE "
                                 "Kalibrierung = ? ORDER BY Messwert"),
                  {k});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString();
        return out.join(u' ');
    }
    StammKalibrierung *ed = nullptr;
};

// Types the pairs into the rows of a new curve, adding rows as it goes.
void paareTippen(StammKalibrierung *ed, const QString &paare)
{
    const QStringList p = paare.split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < p.size(); ++i) {
        if (i > 0)
            ed->cmdNeueZeile->click();
        const int zeile = i - (ed->ErsteZeile - 1);
        WindowFixture::tippen(ed->txtMesswert[zeile], p[i].section(u':', 0, 0), nullptr, WindowFixture::zeichenweise());
        WindowFixture::tippen(ed->txtFeuchtigkeit[zeile], p[i].section(u':', 1, 1), nullptr,
                              WindowFixture::zeichenweise());
    }
    WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
}

} // namespace

class tst_stammkalibrierung : public QObject
{
    Q_OBJECT
private slots:
    // A new curve is saved with its pairs in reading order, the positions travelling with their
    // pairs; a moisture that falls gets its message with the focus in the row, a wrong number or
    // name theirs, and nothing is stored. Numbers may repeat.
    void speichern_data()
    {
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("paare");
        QTest::addColumn<QString>("gespeichert"); // or the message's words
        QTest::newRow("sorted") << ""
                                << "Mais"
                                << "100:20 50:10"
                                << "50:10 100:20";
        QTest::newRow("equal moisture") << ""
                                        << "Mais"
                                        << "50:10 100:10"
                                        << "50:10 100:10";
        QTest::newRow("number repeats") << "7"
                                        << "Mais"
                                        << "50:10"
                                        << "50:10";
        QTest::newRow("moisture falls") << ""
                                        << "Mais"
                                        << "50:20 150:30 100:10"
                                        << "steigen";
        QTest::newRow("number above 999") << "1000"
                                          << "Mais"
                                          << "50:10"
                                          << "zwischen 0 und 999";
        QTest::newRow("name begins with a number") << ""
                                                   << "5 Mais"
                                                   << "50:10"
                                                   << "Bezeichnung";
        QTest::newRow("empty name") << ""
                                    << ""
                                    << "50:10"
                                    << "Bezeichnung";
    }
    void speichern()
    {
        QFETCH(QString, nummer);
        QFETCH(QString, name);
        QFETCH(QString, paare);
        QFETCH(QString, gespeichert);
        KurvenAnlage a;
        a.kurve(7, QStringLiteral("Gras"), QStringLiteral("10:5"));
        StammKalibrierung *ed = a.oeffnenEditor();
        QVERIFY(ed);
        ed->cmdneu->click();
        WindowFixture::tippen(ed->txtbezeichnung, QStringLiteral("Mais"), nullptr, WindowFixture::zeichenweise());
        paareTippen(ed, paare);
        // Number and name as they stand when OK is pressed.
        if (!nummer.isEmpty())
            ed->txtnummer->setText(nummer);
        ed->txtbezeichnung->setText(name);
        const bool fehler = !gespeichert.contains(u':');
        if (QTest::currentDataTag() == QByteArray("sorted")) {
            // The check sorts the pairs; each keeps its position.
            ed->kontrollieren();
            QCOMPARE(ed->Wertepaare[1].Position, 2);
        }
        if (fehler)
            a.dialoge().expectMessage(Dialogs::Answer::Ok, gespeichert);
        ed->cmdok->click();
        QCOMPARE(a.dialoge().pending(), 0);
        if (fehler) {
            QCOMPARE(ed->Modus, WindowMode::New);
            QCOMPARE(a.wert(QStringLiteral("SELECT count(*) FROM Kalibrierung")).toInt(), 2);
            if (gespeichert == QLatin1String("steigen")) {
                // The first pair out of order (50:20, position 1) stands in the first row.
                QCOMPARE(QApplication::focusWidget(), ed->txtFeuchtigkeit[0]);
            }
            return;
        }
        QCOMPARE(ed->Modus, WindowMode::Change);
        const qint64 k = a.wert(QStringLiteral("SELECT max(Lnummer) FROM Kalibrierung")).toLongLong();
        QCOMPARE(a.paare(k), gespeichert);
    }

    // A curve a weighing or the scale settings use is not deleted, nor anything of it; an unused
    // curve goes with its pairs. The last pair of a curve cannot be deleted.
    void loeschen_data()
    {
        QTest::addColumn<QString>("verwendet");
        QTest::addColumn<bool>("geloescht");
        QTest::newRow("unused") << "" << true;
        QTest::newRow("weighing") << "UPDATE Wiegungen SET FKalibrierung = %1" << false;
        QTest::newRow("scale settings") << "UPDATE EinstellungenWaage SET FKalibrierung = %1" << false;
    }
    void loeschen()
    {
        QFETCH(QString, verwendet);
        QFETCH(bool, geloescht);
        KurvenAnlage a;
        const qint64 k = a.kurve(3, QStringLiteral("Mais"), QStringLiteral("50:10 100:20"));
        a.exec(QStringLiteral("INSERT INTO Wiegungen (nummer, Datum) VALUES (1, '20240101')"));
        if (!verwendet.isEmpty())
            a.exec(verwendet.arg(k));
        StammKalibrierung *ed = a.oeffnenEditor();
        QVERIFY(ed);
        a.dialoge().expectMessage(Dialogs::Answer::Yes, QStringLiteral("gelöscht werden"));
        if (!geloescht)
            a.dialoge().expectMessage(Dialogs::Answer::Ok, QStringLiteral("verwendet"));
        ed->cmdloeschen->click();
        QCOMPARE(a.dialoge().pending(), 0);
        QCOMPARE(a.wert(QStringLiteral("SELECT count(*) FROM Kalibrierung WHERE Lnummer = ?"), {k}).toInt(),
                 geloescht ? 0 : 1);
        QCOMPARE(a.paare(k), geloescht ? QString() : QStringLiteral("50:10 100:20"));
    }
    void letztesPaar()
    {
        KurvenAnlage a;
        a.kurve(3, QStringLiteral("Mais"), QStringLiteral("50:10 100:20"));
        StammKalibrierung *ed = a.oeffnenEditor();
        QVERIFY(ed);
        WindowFixture::betreten(ed->txtMesswert[0], WindowFixture::Eingabe::Maus);
        a.dialoge().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Wertepaar"));
        ed->cmdZeileLoeschen->click();
        QCOMPARE(ed->WertepaareAnzahl(), 1);
        QCOMPARE(ed->panPos[0]->text(), QStringLiteral("2"));
        a.dialoge().expectMessage(Dialogs::Answer::Ok, QStringLiteral("mindestens ein"));
        ed->cmdZeileLoeschen->click();
        QCOMPARE(ed->WertepaareAnzahl(), 1);
        QCOMPARE(a.dialoge().pending(), 0);
    }

    // The next number: one above the highest, the built-in curve's 0 counted, 0 after 999.
    void neueNummer_data()
    {
        QTest::addColumn<int>("hoechste");
        QTest::addColumn<QString>("vorschlag");
        QTest::newRow("only built-in") << -1 << "1";
        QTest::newRow("998") << 998 << "999";
        QTest::newRow("999") << 999 << "0";
    }
    void neueNummer()
    {
        QFETCH(int, hoechste);
        QFETCH(QString, vorschlag);
        KurvenAnlage a;
        if (hoechste >= 0)
            a.kurve(hoechste, QStringLiteral("Mais"), QStringLiteral("50:10"));
        StammKalibrierung *ed = a.oeffnenEditor();
        QVERIFY(ed);
        ed->cmdneu->click();
        QCOMPARE(ed->txtnummer->text(), vorschlag);
    }

    // Saving a changed curve writes its pairs anew and offers to compute its weighings again; a
    // pair write that fails keeps the old pairs.
    void aendern()
    {
        KurvenAnlage a;
        qint64 k = 0;
        StammKalibrierung *ed = a.kurveGeaendert(k);
        QVERIFY(ed);
        a.dialoge().expectMessage(Dialogs::Answer::Yes, QStringLiteral("neu berechnet"));
        QVERIFY(ed->dat->schliessen());
        QCOMPARE(a.dialoge().pending(), 0);
        QCOMPARE(a.paare(k), QStringLiteral("100:60 200:80"));
        // Reading 150 now gives 70 % moisture: 30 % dry matter of 800.
        QCOMPARE(a.wert(QStringLiteral("SELECT FTM || '|' || NettoTM FROM Wiegungen WHERE nummer = 1")).toString(),
                 QStringLiteral("300000|2400000"));

        a.exec(QStringLiteral("CREATE TRIGGER nein BEFORE INSERT ON Kalibrierungswerte WHEN NEW.Messwert = 3000000 "
                              "BEGIN SELECT RAISE(ABORT, 'nein'); END"));
        ed->Laden();
        WindowFixture::tippen(ed->txtMesswert[1], QStringLiteral("300"), nullptr, WindowFixture::zeichenweise());
        WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
        a.dialoge().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gespeichert"));
        QVERIFY(!ed->dat->schliessen());
        QCOMPARE(a.dialoge().pending(), 0);
        QCOMPARE(a.paare(k), QStringLiteral("100:60 200:80"));
    }

    // A curve whose pairs another workstation changed since the window loaded it is not written
    // over: the save is refused and the other pairs stay.
    void anderswoGeaendert()
    {
        KurvenAnlage a;
        const qint64 k = a.kurve(3, QStringLiteral("Mais"), QStringLiteral("100:60 200:70"));
        StammKalibrierung *ed = a.oeffnenEditor();
        QVERIFY(ed);
        Anderswo::ausfuehren({QStringLiteral("UPDATE Kalibrierungswerte SET Feuchtigkeit = 750000 WHERE "
                                             "Kalibrierung = ? AND Messwert = 2000000")},
                             {k});
        WindowFixture::tippen(ed->txtFeuchtigkeit[1], QStringLiteral("80"), nullptr, WindowFixture::zeichenweise());
        WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
        a.dialoge().expectMessage(Dialogs::Answer::No, Anderswo::Geaendert);
        QVERIFY(!ed->dat->schliessen());
        QCOMPARE(a.dialoge().pending(), 0);
        QCOMPARE(a.paare(k), QStringLiteral("100:60 200:75"));
    }

    // The curves keep no column beyond the template's: their pairs are rows of their own.
    void feldtabelle()
    {
        KurvenAnlage a;
        StammKalibrierung *ed = a.oeffnenEditor();
        QVERIFY(ed);
        QVERIFY(ed->storedFields().isEmpty());
        FieldTable::holdColumns(*ed, QStringLiteral("Kalibrierung"), {});
    }

    // A new curve made right after one with many pairs was shown starts with one pair of zeros, the
    // rows at the top; saved with a pair typed, it holds that pair alone.
    void neuNachVollem()
    {
        KurvenAnlage a;
        QStringList p;
        for (int i = 1; i <= 20; ++i)
            p << QStringLiteral("%1:%2").arg(i * 10).arg(i);
        const qint64 voll = a.kurve(3, QStringLiteral("Voll"), p.join(u' '));
        StammKalibrierung *ed = a.oeffnenEditor();
        QVERIFY(ed);
        QCOMPARE(ed->WertepaareAnzahl(), 20);
        ed->cmdneu->click();
        QCOMPARE(ed->WertepaareAnzahl(), 1);
        QCOMPARE(ed->ErsteZeile, 1);
        QVERIFY(ed->isRowActive(0) && !ed->isRowActive(1));
        for (NumberField *f : {ed->txtMesswert[0], ed->txtFeuchtigkeit[0]})
            QCOMPARE(f->value().value_or(Currency::fromInt(-1)), Currency());
        ed->txtbezeichnung->setText(QStringLiteral("Neu"));
        paareTippen(ed, QStringLiteral("5:1"));
        ed->cmdok->click();
        QCOMPARE(a.dialoge().pending(), 0);
        const qint64 neu = a.wert(QStringLiteral("SELECT Lnummer FROM Kalibrierung WHERE Bezeichnung = 'Neu'")).toLongLong();
        QVERIFY(neu != 0 && neu != voll);
        QCOMPARE(a.paare(neu), QStringLiteral("5:1"));
        QCOMPARE(a.paare(voll), p.join(u' '));
    }

    // A curve another workstation changed while the question to compute its weighings again was
    // open is not computed: the changed-elsewhere message, and no weighing gets dry matter of it.
    void neuBerechnenAnderswoGeaendert()
    {
        KurvenAnlage a;
        qint64 k = 0;
        StammKalibrierung *ed = a.kurveGeaendert(k);
        QVERIFY(ed);
        bool geaendert = false;
        a.env.dialogs().whileMessageShown([&] {
            if (geaendert)
                return;
            geaendert = true;
            Anderswo::ausfuehren({QStringLiteral("UPDATE Kalibrierungswerte SET Feuchtigkeit = 900000 WHERE "
                                                 "Kalibrierung = ? AND Messwert = 2000000")},
                                 {k});
        });
        a.dialoge().expectMessage(Dialogs::Answer::Yes, QStringLiteral("neu berechnet"));
        a.dialoge().expectMessage(Dialogs::Answer::No, Anderswo::Geaendert);
        QVERIFY(ed->dat->schliessen());
        QCOMPARE(a.dialoge().pending(), 0);
        QVERIFY(geaendert);
        QCOMPARE(a.paare(k), QStringLiteral("100:60 200:90"));
        QCOMPARE(a.wert(QStringLiteral("SELECT count(*) FROM Wiegungen WHERE nummer = 1 AND FTM IS NULL AND NettoTM "
                                       "IS NULL"))
                     .toInt(),
                 1);
        QVERIFY(Anderswo::protokolliert(QStringLiteral("3197")));
    }

    // A value field takes "." as the decimal comma, refuses values beyond its range with its
    // message, and "N" adds a pair after the last one, scrolling to it.
    void wertfelder()
    {
        KurvenAnlage a;
        QStringList p;
        for (int i = 1; i <= 15; ++i)
            p << QStringLiteral("%1:%2").arg(i * 10).arg(i);
        a.kurve(3, QStringLiteral("Mais"), p.join(u' '));
        StammKalibrierung *ed = a.oeffnenEditor();
        QVERIFY(ed);
        QCOMPARE(ed->vsb1->maximum(), 1);
        // Tab leads through the rows: from a moisture to the next row's reading.
        WindowFixture::betreten(ed->txtFeuchtigkeit[0], WindowFixture::Eingabe::Maus);
        QTest::keyClick(ed->txtFeuchtigkeit[0], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ed->txtMesswert[1]);
        WindowFixture::tippen(ed->txtFeuchtigkeit[14], QStringLiteral("15.5"), nullptr, WindowFixture::zeichenweise());
        QCOMPARE(ed->txtFeuchtigkeit[14]->text(), QStringLiteral("15,5"));
        a.dialoge().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Messwert"));
        WindowFixture::tippen(ed->txtMesswert[14], QStringLiteral("2001"), nullptr, WindowFixture::zeichenweise());
        WindowFixture::betreten(ed->txtbezeichnung, WindowFixture::Eingabe::Maus);
        QCOMPARE(a.dialoge().pending(), 0);
        QCOMPARE(QApplication::focusWidget(), ed->txtMesswert[14]);
        WindowFixture::tippen(ed->txtMesswert[14], QStringLiteral("150"), nullptr, WindowFixture::zeichenweise());
        schreiben(ed->txtMesswert[14], QStringLiteral("n"));
        QCOMPARE(ed->WertepaareAnzahl(), 16);
        QCOMPARE(ed->vsb1->maximum(), 2);
        QCOMPARE(ed->ErsteZeile, 2);
        QCOMPARE(ed->panPos[14]->text(), QStringLiteral("16"));
        QCOMPARE(QApplication::focusWidget(), ed->txtMesswert[14]);
    }

    // The curve is drawn from its pairs: red dots joined by blue lines; the cursor lines follow
    // the mouse.
    void diagramm()
    {
        QCOMPARE(CalibrationDiagram::messSchritt(200, 100), 50.0);
        QCOMPARE(CalibrationDiagram::messSchritt(100, 60), 25.0);
        QCOMPARE(CalibrationDiagram::feuchteSchritt(20), 1.0);
        QCOMPARE(CalibrationDiagram::feuchteSchritt(20.1), 2.0);
        PictureBox bild;
        bild.resize(400, 300);
        const QVector<CalibrationDiagram::Paar> p{{100, 10}, {200, 20}};
        CalibrationDiagram::zeichnen(bild, p);
        const CalibrationDiagram::Skala s = CalibrationDiagram::skala(p, bild.breite(), bild.pictureHeightTwips());
        QCOMPARE(s.y1, 21.0);
        QCOMPARE(s.x1, 210.0);
        int rot = 0, blau = 0;
        for (int x = 0; x < bild.bild().width(); ++x)
            for (int y = 0; y < bild.bild().height(); ++y) {
                const QColor c(bild.bild().pixel(x, y));
                rot += c == QColor(255, 0, 0);
                blau += c == QColor(0, 0, 255);
            }
        // Two dots of four pixels square, and the line between them.
        QVERIFY(rot >= 24 && rot <= 50);
        QVERIFY(blau > 20);
        CalibrationDiagram::zeichnen(bild, {{100, 10}});
        QCOMPARE(QColor(bild.bild().pixel(bild.pixel(CalibrationDiagram::RandLinks, s.basis))),
                 bild.palette().color(QPalette::Window));
    }
};

QTEST_MAIN(tst_stammkalibrierung)
#include "tst_stammkalibrierung.moc"
