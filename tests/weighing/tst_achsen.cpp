#include "wiegungsfixture.h"

#include "support/anderswo.h"

#include "ui/boundgrid.h"
#include "ui/numberfield.h"
#include "ui/picturebox.h"
#include "weighing/axlediagram.h"
#include "weighing/axleweights.h"
#include "weighing/weighingstore.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>

// The axles of an axle-scale weighing: which points count, the axle and gross weights, the
// curve with its figures, and the window's method change and drag marking on a real plant.
class tst_achsen : public QObject
{
    Q_OBJECT

    std::unique_ptr<JournalAnlage> anlage;
    qint64 wiegung = 0;

    // Points from "reading:status:barriers" items ("1000:1:00"); "N*item" repeats an item.
    static QVector<AxleWeights::Punkt> punkteAus(const QString &text)
    {
        QVector<AxleWeights::Punkt> out;
        for (const QString &teil : text.split(u' ', Qt::SkipEmptyParts)) {
            int n = 1;
            QString p = teil;
            if (const qsizetype stern = teil.indexOf(u'*'); stern > 0) {
                n = teil.left(stern).toInt();
                p = teil.mid(stern + 1);
            }
            const QStringList f = p.split(u':');
            for (int i = 0; i < n; ++i) {
                AxleWeights::Punkt pt;
                pt.lnummer = out.size() + 1;
                pt.messwert = f[0].toDouble();
                pt.status = f.value(1).toInt();
                pt.l1 = f.value(2).left(1).toInt();
                pt.l2 = f.value(2).mid(1, 1).toInt();
                out.append(pt);
            }
        }
        return out;
    }
    // Marked positions as runs from 1: "48-51", "1,3".
    static QString positionen(const QVector<int> &status)
    {
        QStringList out;
        for (int i = 0; i < status.size(); ++i) {
            if (status[i] != 1 || (i > 0 && status[i - 1] == 1))
                continue;
            int j = i;
            while (j + 1 < status.size() && status[j + 1] == 1)
                ++j;
            out << (j == i ? QString::number(i + 1) : QStringLiteral("%1-%2").arg(i + 1).arg(j + 1));
        }
        return out.join(u',');
    }

    qint64 einfuegen(const QString &sql, const QVariantList &v = {})
    {
        anlage->exec(sql, v);
        return anlage->wert(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    qint64 achseAnlegen(int achse, int verfahren, const QString &punkte)
    {
        const qint64 a = einfuegen(QStringLiteral("INSERT INTO Gewichte (Wiegung, Achse, Messverfahren, Gewicht) "
                                                  "VALUES (?, ?, ?, 0)"),
                                   {wiegung, achse, verfahren});
        for (const AxleWeights::Punkt &p : punkteAus(punkte))
            anlage->exec(
                QStringLiteral("INSERT INTO MesswerteWaage (Gewicht, status, Messwert, l1, l2, Zeit) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {a, p.status, QVariant::fromValue(Currency::fromDouble(p.messwert)), p.l1, p.l2, p.lnummer * 10});
        return a;
    }
    QString status(qint64 achse) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("SELECT status FROM MesswerteWaage WHERE Gewicht = ? ORDER BY Lnummer"), {achse});
        QVector<int> s;
        while (q.next())
            s << q.value(0).toInt();
        return positionen(s);
    }
    // The marks the window's point grid shows for its current axle.
    static QString gezeigt(Wiegungen *w)
    {
        QVector<int> s;
        for (int r = 0; r < w->datMesswerte->recordCount(); ++r)
            s << w->datMesswerte->value(r, QStringLiteral("status")).toInt();
        return positionen(s);
    }
    QString gesamtGespeichert() const
    {
        return Currency::fromSql(
                   anlage->wert(QStringLiteral("SELECT Gesamtgewicht FROM Wiegungen WHERE lnummer = %1").arg(wiegung)))
            .toString(2);
    }

    // The weighing window on the axle scale, opened for a change of weighing 1.
    Wiegungen *oeffnen()
    {
        anlage->exec(QStringLiteral("UPDATE Einstellungen SET FeroviaVerwenden = 1, TalvikVerwenden = 0"));
        anlage->oeffnen();
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, wiegung});
        auto *w =
            qobject_cast<Wiegungen *>(RecordEditor::launch(QStringLiteral("Wiegungen"), QStringLiteral("Wiegung")));
        if (!w)
            return nullptr;
        QCoreApplication::processEvents();
        if (w->aktion() != JournalLink::Aendern)
            w->Form_Activate();
        w->tabwiegungen->setCurrentIndex(Wiegungen::TabMesswerte);
        w->picDiagramm->setFixedSize(300, 200);
        QCoreApplication::processEvents();
        return w;
    }
    static int zeileMitAchse(Wiegungen *w, int achse)
    {
        for (int r = 0; r < w->datgewichte->recordCount(); ++r)
            if (w->datgewichte->value(r, QStringLiteral("Achse")).toInt() == achse)
                return r;
        return -1;
    }
    static void verfahrenWaehlen(Wiegungen *w, int achse, int verfahren)
    {
        DataControl *d = w->datgewichte;
        d->setData(d->index(zeileMitAchse(w, achse), d->fieldIndex(QStringLiteral("Messverfahren"))), verfahren);
    }

    void nurLesenderBenutzer()
    {
        const qint64 k = einfuegen(QStringLiteral("INSERT INTO Kunden (aktiv, Namenszeile) VALUES (1, 'Benutzer')"));
        g().BenutzerNr = k;
        QString rechte(23, u'2');
        rechte[22] = u'1';
        g().Rechte = Rights(rechte, true);
        anlage->exec(QStringLiteral("INSERT INTO System (Kunde, Benutzername, Anmerkung) VALUES (?, 'probe', ?)"),
                     {k, rechte});
    }

private slots:
    void init()
    {
        anlage = wiegungsAnlage();
        wiegung = anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 1")).toLongLong();
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Adresse = ?, fahrer = ?, artikel = ?, Fahrzeug1 = ?, "
                                    "Fahrzeug2 = ?, Fahrzeug3 = ? WHERE nummer = 1"),
                     {g().StdLNrKunden, g().StdLNrKunden, g().StdLNrArtikel, g().StdLNrFahrzeuge, g().StdLNrFahrzeuge,
                      g().StdLNrFahrzeuge});
    }
    void cleanup() { wiegungsAnlageSchliessen(anlage); }

    // A method over one series of points: the points it leaves marked after the outlier pass,
    // and the axle weight they give.
    void markieren_data()
    {
        QTest::addColumn<int>("verfahren");
        QTest::addColumn<QString>("punkte");
        QTest::addColumn<QString>("markiert");
        QTest::addColumn<QString>("gewicht");
        QTest::newRow("4 of 100") << 1 << "100*1000"
                                  << "48-51"
                                  << "1000,00";
        QTest::newRow("4 of 10") << 1 << "10*1000"
                                 << "3-6"
                                 << "1000,00";
        QTest::newRow("4 of 7") << 1 << "7*1000"
                                << "1-4"
                                << "1000,00";
        QTest::newRow("4 of 5") << 1 << "5*1000"
                                << "1-3"
                                << "1000,00";
        QTest::newRow("4 of 4") << 1 << "4*1000"
                                << "1-3"
                                << "1000,00";
        QTest::newRow("4 of 3") << 1 << "3*1000"
                                << "1-2"
                                << "1000,00";
        QTest::newRow("4 of 1") << 1 << "1000:0"
                                << "1"
                                << "1000,00";
        QTest::newRow("12 of 30") << 5 << "30*1000"
                                  << "9-20"
                                  << "1000,00";
        QTest::newRow("80 of 50") << 19 << "50*1000"
                                  << "1-50"
                                  << "1000,00";
        QTest::newRow("window drops outliers") << 2 << "1000 1000 4000 1000 1000 1000"
                                               << "1-2,4-5"
                                               << "1000,00";
        QTest::newRow("three free runs") << 20 << "2*1000:0:00 2*1000:0:10 3*1000:0:00 1000:0:01 1000:0:00"
                                         << "5-7"
                                         << "1000,00";
        QTest::newRow("two free runs") << 20 << "1000:0:00 1000:0:11 2000:0:00"
                                       << "1,3"
                                       << "1500,00";
        QTest::newRow("no barrier set") << 20 << "3*1000:1:00"
                                        << ""
                                        << "0,00";
        QTest::newRow("every barrier set") << 20 << "3*1000:1:10"
                                           << ""
                                           << "0,00";
        QTest::newRow("outlier above") << -1 << "3*1000:1 4000:1"
                                       << "1-3"
                                       << "1000,00";
        QTest::newRow("outlier below, manual") << 0 << "100:1 2*1000:1"
                                               << "2-3"
                                               << "1000,00";
        QTest::newRow("half and one and a half stay") << -1 << "50:1 100:1 150:1"
                                                      << "1-3"
                                                      << "100,00";
        QTest::newRow("unmarked stay unmarked") << -1 << "1000:1 1000:0 1000:1"
                                                << "1,3"
                                                << "1000,00";
        QTest::newRow("manual stretches count") << 0 << "2*5000:1 3000:0 2*6000:1"
                                                << "1-2,4-5"
                                                << "11000,00";
        QTest::newRow("mean rounded half up") << -1 << "1234.56:1 1234.57:1"
                                              << "1-2"
                                              << "1234,57";
        QTest::newRow("one marked point") << 99 << "4321.5:1 10:0"
                                          << "1"
                                          << "4321,50";
        QTest::newRow("no points") << 1 << ""
                                   << ""
                                   << "0,00";
    }
    void markieren()
    {
        QFETCH(int, verfahren);
        QFETCH(QString, punkte);
        QFETCH(QString, markiert);
        QFETCH(QString, gewicht);
        QVector<AxleWeights::Punkt> p = punkteAus(punkte);
        const QVector<int> s = AxleWeights::markieren(p, verfahren);
        QCOMPARE(positionen(s), markiert);
        for (int i = 0; i < p.size(); ++i)
            p[i].status = s[i];
        QCOMPARE(AxleWeights::gewicht(p, verfahren).toString(2), gewicht);
    }

    // The gross weight is the sum of the axle weights rounded half up to a multiple of ten, and
    // the axle row and the weighing store it; marking and weighing leave other axles alone.
    void gesamtgewicht_data()
    {
        QTest::addColumn<QString>("erste");
        QTest::addColumn<QString>("gesamt");
        QTest::newRow("down") << "4123.45"
                              << "10120,00";
        QTest::newRow("half") << "4124"
                              << "10130,00";
        QTest::newRow("just below half") << "4123.99"
                                         << "10120,00";
    }
    void gesamtgewicht()
    {
        QFETCH(QString, erste);
        QFETCH(QString, gesamt);
        const qint64 a = achseAnlegen(1, 0, erste + QStringLiteral(":1 5:0"));
        const qint64 b = achseAnlegen(2, 1, QStringLiteral("6001:1"));
        const QSqlDatabase db = PlantDb::plantDatabase();
        // The marks as they are: the weights follow from them.
        QCOMPARE(WeighingStore::applyAxles(db, wiegung, {{b, {}, {}}}).outcome,
                 WeighingStore::SaveResult::Outcome::Saved);
        const WeighingStore::SaveResult gw = WeighingStore::applyAxles(db, wiegung, {{a, {}, {}}});
        QCOMPARE(gw.gespeichert.value(QStringLiteral("gesamtgewicht")).value<Currency>().toString(2), gesamt);
        QCOMPARE(gesamtGespeichert(), gesamt);
        QCOMPARE(
            Currency::fromSql(anlage->wert(QStringLiteral("SELECT Gewicht FROM Gewichte WHERE Lnummer = %1").arg(a)))
                .toString(2),
            Currency::fromDouble(erste.toDouble()).toString(2));
        // Marking by the light barriers (none set) clears this axle's points only.
        QCOMPARE(WeighingStore::applyAxles(db, wiegung, {{a, AxleWeights::Lichtschranken, {}}}).outcome,
                 WeighingStore::SaveResult::Outcome::Saved);
        QCOMPARE(status(a), QString());
        QCOMPARE(status(b), QStringLiteral("1"));
    }

    // The figures of a curve: marked count, spread, slope, speed (at most 15, not judged on the
    // first axle) and the quality flag against the limits; nothing to scale gives no figures.
    void figuren_data()
    {
        QTest::addColumn<QString>("punkte");
        QTest::addColumn<int>("achse");
        QTest::addColumn<QString>("erwartet"); // count|sd|slope|speed|ok, or "none"
        QTest::newRow("flat, slow") << "1000:1:10 1000:1:00 1000:1:01 1000:1:00" << 2 << "4|0|0|12|1";
        QTest::newRow("fast, capped") << "1000:1:10 1000:1:01 1000:1:00" << 2 << "3|0|0|15|0";
        QTest::newRow("fast first axle") << "1000:1:10 1000:1:01 1000:1:00" << 1 << "3|0|0|15|1";
        QTest::newRow("nothing marked") << "1000:0 1000:0" << 2 << "0|0|0|0|0";
        QTest::newRow("rising") << "1000:1 2000:1" << 2 << "2|47,1405|POS|0|0";
        QTest::newRow("nothing to scale") << "0:1 0:1" << 2 << "none";
    }
    void figuren()
    {
        QFETCH(QString, punkte);
        QFETCH(int, achse);
        QFETCH(QString, erwartet);
        QVector<AxleWeights::Punkt> p = punkteAus(punkte);
        for (int i = 0; i < p.size(); ++i)
            p[i].zeit = 450 * (i + 1);
        AxleDiagram::Einstellungen e{1, 3000, 2, Currency::fromInt(14), Currency::fromInt(10), Currency::fromInt(5)};
        const AxleDiagram::DiagramLayout r = AxleDiagram::berechnen(p, 6000, 4500, e, achse);
        if (erwartet == QLatin1String("none")) {
            QVERIFY(r.zeichnen);
            QVERIFY(!r.figuren);
            return;
        }
        QVERIFY(r.figuren);
        const AxleDiagram::Figuren &f = *r.figuren;
        const QStringList x = erwartet.split(u'|');
        QCOMPARE(f.anzahl, x[0].toInt());
        QCOMPARE(f.standardabweichung.toString(4).remove(QRegularExpression(QStringLiteral(",?0+$"))), x[1]);
        if (x[2] == QLatin1String("POS"))
            QVERIFY(f.steigung > Currency());
        else
            QCOMPARE(f.steigung, Currency());
        QCOMPARE(f.geschwindigkeit.toString(0), x[3]);
        QCOMPARE(f.ok, x[4].toInt());
    }

    // The curve is drawn into the picture: a marked point green, an unmarked one red, and the
    // trend line through the marked points in blue across the whole picture.
    void zeichnen()
    {
        PictureBox bild;
        bild.resize(300, 200);
        const QVector<AxleWeights::Punkt> p = punkteAus(QStringLiteral("1000:1 2000:0 1000:1 1000:1"));
        const AxleDiagram::DiagramLayout r = AxleDiagram::zeichnen(bild, p, {}, 2);
        QVERIFY(r.figuren);
        const AxleDiagram::Raster ra(bild.breite(), bild.pictureHeightTwips(), 4, false);
        // Whether the pixel of a point or one beside it has the colour (a dot is 4 pixels wide,
        // the trend line may cross its middle).
        const auto hat = [&](double x, double y, const QColor &c) {
            const QPoint m = bild.pixel(x, y);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (QColor(bild.bild().pixel(m + QPoint(dx, dy))) == c)
                        return true;
            return false;
        };
        const auto hoehe = [&](double v) { return ra.basis - v / r.skalaOben * ra.plotHoehe; };
        const QColor gruen(0, 255, 0), rot(255, 0, 0), blau(0, 0, 255);
        QVERIFY(hat(ra.x(0), hoehe(1000), gruen));
        QVERIFY(hat(ra.x(1), hoehe(2000), rot));
        QVERIFY(!hat(ra.x(1), hoehe(2000), gruen));
        QVERIFY(hat(ra.x(3), hoehe(1000), gruen));
        // The marked points lie level: the trend line is flat at their height, from edge to edge.
        QCOMPARE(r.trendLinks, r.trendRechts);
        QCOMPARE(r.trendLinks, hoehe(1000));
        QVERIFY(hat(15, r.trendLinks, blau));
        QVERIFY(hat(bild.breite() - 15, r.trendRechts, blau));
        QVERIFY(!hat(15, r.trendLinks - 300, blau));
        // One point: cleared and nothing drawn.
        AxleDiagram::zeichnen(bild, punkteAus(QStringLiteral("1000:1")), {}, 2);
        QVERIFY(!hat(ra.x(0), hoehe(1000), gruen));
        QVERIFY(!hat(15, r.trendLinks, blau));
    }

    // A changed method asks first: Yes logs it, marks the points by it and stores the axle and
    // gross weights; No puts the old method back and changes nothing.
    void verfahrenAendern()
    {
        const qint64 a = achseAnlegen(1, 0, QStringLiteral("10*1000:1"));
        achseAnlegen(2, 0, QStringLiteral("2000:1 2000:1"));
        Wiegungen *w = oeffnen();
        QVERIFY(w);
        QCOMPARE(w->datgewichte->recordCount(), 2);
        QCOMPARE(w->datMesswerte->recordCount(), 10);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("Messverfahren"));
        verfahrenWaehlen(w, 1, 1);
        QCOMPARE(anlage->wert(QStringLiteral("SELECT Messverfahren FROM Gewichte WHERE Lnummer = %1").arg(a)).toInt(),
                 0);
        QCOMPARE(status(a), QStringLiteral("1-10"));
        QVERIFY(!TestEnvironment::activityLog().join(u'\n').contains(QStringLiteral("Messverfahren")));

        const QString vorher = gesamtGespeichert();
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Messverfahren"));
        verfahrenWaehlen(w, 1, 1);
        // Shown at once, stored with the weighing.
        QCOMPARE(gezeigt(w), QStringLiteral("3-6"));
        QCOMPARE(w->datgewichte->value(zeileMitAchse(w, 1), QStringLiteral("Messverfahren")).toInt(), 1);
        QCOMPARE(w->txtgewicht1->value()->toString(2), QStringLiteral("1000,00"));
        QCOMPARE(TestEnvironment::activityLog().last(),
                 QStringLiteral("Wiegung 1, Achse 1, Änderung Messverfahren auf 1"));
        QCOMPARE(status(a), QStringLiteral("1-10"));
        QCOMPARE(gesamtGespeichert(), vorher);
        // The point grid takes ticks only for the manual method.
        const QModelIndex tick = w->datMesswerte->index(0, w->datMesswerte->fieldIndex(QStringLiteral("status")));
        QVERIFY(!(w->datMesswerte->flags(tick) & Qt::ItemIsUserCheckable));
        QCOMPARE(anlage->env.dialogs().pending(), 0);
    }

    // Ticks in the point grid of a manual axle weigh the axle at once.
    void punktAnkreuzen()
    {
        const qint64 a = achseAnlegen(1, 0, QStringLiteral("1000:1 3000:0 1000:1"));
        Wiegungen *w = oeffnen();
        QVERIFY(w);
        DataControl *m = w->datMesswerte;
        const QModelIndex i = m->index(1, m->fieldIndex(QStringLiteral("status")));
        const QString vorher = gesamtGespeichert();
        QVERIFY(m->setData(i, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(gezeigt(w), QStringLiteral("1-3"));
        QCOMPARE(w->txtgewicht1->value()->toString(2), QStringLiteral("1670,00"));
        QCOMPARE(status(a), QStringLiteral("1,3"));
        QCOMPARE(gesamtGespeichert(), vorher);
    }

    // The axle page's changes belong to the weighing: OK stores them with it, its gross weight,
    // the net weight that follows from it and the figures the axle's curve showed with them; the
    // cancel command drops them with the rest.
    void okOderAbbrechen_data()
    {
        QTest::addColumn<int>("eingriff"); // 1 a point ticked, 2 the method changed
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("marken");
        QTest::addColumn<int>("anzahl"); // of the marked points, as the curve's figures count them
        QTest::addColumn<QString>("gesamt");
        QTest::newRow("tick, OK") << 1 << true << "1-3" << 3 << "1670,00";
        QTest::newRow("tick, Abbrechen") << 1 << false << "1-3" << 3 << "1670,00";
        QTest::newRow("method, OK") << 2 << true << "1,3" << 2 << "1000,00";
        QTest::newRow("method, Abbrechen") << 2 << false << "1,3" << 2 << "1000,00";
    }
    void okOderAbbrechen()
    {
        QFETCH(int, eingriff);
        QFETCH(bool, ok);
        QFETCH(QString, marken);
        QFETCH(int, anzahl);
        QFETCH(QString, gesamt);
        // Tared by the vehicle: the net weight follows the gross weight.
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Gesamtgewicht = ?, Leergewicht = ?, Nettogewicht = ?, "
                                    "Leergewichtverwenden = 1, Fahrzeug1leergewicht = ?, Fahrzeug2leergewicht = 0, "
                                    "Fahrzeug3leergewicht = 0 WHERE lnummer = ?"),
                     {Currency::fromInt(38510).toSql(), Currency::fromInt(1000).toSql(),
                      Currency::fromInt(37510).toSql(), Currency::fromInt(1000).toSql(), wiegung});
        const qint64 a = achseAnlegen(1, 0, QStringLiteral("1000:1 3000:0 1000:1 1000:0"));
        const auto gespeichert = [&] {
            return anlage
                ->wert(QStringLiteral("SELECT Gesamtgewicht || '/' || Leergewicht || '/' || Nettogewicht FROM "
                                      "Wiegungen WHERE lnummer = ?"),
                       {wiegung})
                .toString();
        };
        const QString vorher = gespeichert();
        const QString punkte = status(a);
        // The count of marked points and the spread, as stored and as the axle grid shows them.
        const auto figuren = [&] {
            return anlage
                ->wert(QStringLiteral("SELECT anzahlmesspunkte || '/' || Standardabweichung FROM Gewichte "
                                      "WHERE Lnummer = ?"),
                       {a})
                .toString();
        };
        const auto gezeigteFiguren = [&](Wiegungen *w) {
            const int r = zeileMitAchse(w, 1);
            return QStringLiteral("%1/%2")
                .arg(w->datgewichte->value(r, QStringLiteral("anzahlmesspunkte")).toInt())
                .arg(Currency::fromSql(w->datgewichte->value(r, QStringLiteral("Standardabweichung")))
                         .toSql()
                         .toLongLong());
        };
        Wiegungen *w = oeffnen();
        QVERIFY(w);
        // Drawing the loaded axle stores its figures.
        const QString geladen = figuren();
        QCOMPARE(geladen, gezeigteFiguren(w));
        if (eingriff == 1) {
            DataControl *m = w->datMesswerte;
            QVERIFY(m->setData(m->index(1, m->fieldIndex(QStringLiteral("status"))), Qt::Checked, Qt::CheckStateRole));
        } else {
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Messverfahren"));
            verfahrenWaehlen(w, 1, 1);
        }
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(gezeigt(w), marken);
        QCOMPARE(w->txtgewicht1->value()->toString(2), gesamt);
        QCOMPARE(gespeichert(), vorher);
        // The grid shows the figures of the marks as changed; the plant keeps those of the load.
        const QString gezeigtVorOk = gezeigteFiguren(w);
        QCOMPARE(gezeigtVorOk.section(u'/', 0, 0).toInt(), anzahl);
        QCOMPARE(figuren(), geladen);
        if (ok)
            w->cmdok_Click();
        else
            w->cmdabbrechen_Click();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
        if (!ok) {
            QCOMPARE(gespeichert(), vorher);
            QCOMPARE(status(a), punkte);
            QCOMPARE(anlage->wert(QStringLiteral("SELECT Messverfahren FROM Gewichte WHERE Lnummer = ?"), {a}).toInt(),
                     0);
            QCOMPARE(figuren(), geladen);
            return;
        }
        QCOMPARE(status(a), marken);
        QCOMPARE(figuren(), gezeigtVorOk);
        QCOMPARE(anlage->wert(QStringLiteral("SELECT Messverfahren FROM Gewichte WHERE Lnummer = ?"), {a}).toInt(),
                 eingriff == 2 ? 1 : 0);
        QCOMPARE(gesamtGespeichert(), gesamt);
        const QStringList f = gespeichert().split(u'/');
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].toLongLong() - f[1].toLongLong(), f[2].toLongLong());
    }

    // OK on a stored weighing saves it whatever its axle page stored before: the store wrote the
    // axles and the gross weight, so the window's save finds the weighing as it left it.
    void okNachAchsen_data()
    {
        QTest::addColumn<int>("eingriff");
        QTest::addColumn<QString>("gesamt");
        QTest::newRow("nothing touched") << 0 << "0,00";
        QTest::newRow("a point ticked") << 1 << "1670,00";
        QTest::newRow("the method changed") << 2 << "1000,00";
    }
    void okNachAchsen()
    {
        QFETCH(int, eingriff);
        QFETCH(QString, gesamt);
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Gesamtgewicht = 0 WHERE lnummer = ?"), {wiegung});
        achseAnlegen(1, 0, QStringLiteral("1000:1 3000:0 1000:1 1000:0"));
        Wiegungen *w = oeffnen();
        QVERIFY(w);
        if (eingriff == 1) {
            DataControl *m = w->datMesswerte;
            QVERIFY(m->setData(m->index(1, m->fieldIndex(QStringLiteral("status"))), Qt::Checked, Qt::CheckStateRole));
        } else if (eingriff == 2) {
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Messverfahren"));
            verfahrenWaehlen(w, 1, 1);
        }
        QCOMPARE(gesamtGespeichert(), QStringLiteral("0,00"));
        w->txtanmerkung->setPlainText(QStringLiteral("nach den Achsen"));
        w->cmdok_Click();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(anlage->wert(QStringLiteral("SELECT Anmerkung FROM Wiegungen WHERE lnummer = %1").arg(wiegung))
                     .toString(),
                 QStringLiteral("nach den Achsen"));
        QCOMPARE(gesamtGespeichert(), gesamt);
    }

    // An axle another workstation changed since the window loaded the weighing is not written
    // over: the weighing's save with a tick or a method change is refused and stores nothing.
    void achseAnderswoGeaendert_data()
    {
        QTest::addColumn<bool>("verfahren");
        QTest::newRow("a point ticked") << false;
        QTest::newRow("the method changed") << true;
    }
    void achseAnderswoGeaendert()
    {
        QFETCH(bool, verfahren);
        const qint64 a = achseAnlegen(1, 0, QStringLiteral("1000:1 3000:0 1000:1 1000:0"));
        Wiegungen *w = oeffnen();
        QVERIFY(w);
        Anderswo::ausfuehren({QStringLiteral("UPDATE MesswerteWaage SET status = 1 WHERE Gewicht = ? AND Messwert = ?")},
                             {a, Currency::fromInt(3000).toSql()});
        const QString vorher = gesamtGespeichert();
        if (verfahren) {
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Messverfahren"));
            verfahrenWaehlen(w, 1, 1);
        } else {
            DataControl *m = w->datMesswerte;
            m->setData(m->index(3, m->fieldIndex(QStringLiteral("status"))), Qt::Checked, Qt::CheckStateRole);
        }
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("anderen Arbeitsplatz"));
        w->cmdok_Click();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(status(a), QStringLiteral("1-3"));
        QCOMPARE(anlage->wert(QStringLiteral("SELECT Messverfahren FROM Gewichte WHERE Lnummer = %1").arg(a)).toInt(),
                 0);
        QCOMPARE(gesamtGespeichert(), vorher);
    }

    // A drag to the right over the curve of a manual axle marks the points under it; without
    // Ctrl the others are cleared, with Ctrl they keep their marks. A drag to the left marks
    // nothing, and neither does a drag on an axle marked by its method.
    void ziehen_data()
    {
        QTest::addColumn<int>("verfahren");
        QTest::addColumn<bool>("strg");
        QTest::addColumn<bool>("rechts");
        QTest::addColumn<QString>("markiert");
        QTest::newRow("replace") << 0 << false << true << "2-3";
        QTest::newRow("add with ctrl") << 0 << true << true << "1-3,5";
        QTest::newRow("to the left") << 0 << false << false << "1,5";
        QTest::newRow("method axle") << -1 << false << true << "1,5";
    }
    void ziehen()
    {
        QFETCH(int, verfahren);
        QFETCH(bool, strg);
        QFETCH(bool, rechts);
        QFETCH(QString, markiert);
        const qint64 a = achseAnlegen(1, verfahren, QStringLiteral("1000:1 1000:0 1000:0 1000:0 1000:1"));
        Wiegungen *w = oeffnen();
        QVERIFY(w);
        PictureBox *bild = w->picDiagramm;
        const AxleDiagram::Raster r(bild->breite(), bild->pictureHeightTwips(), 5, false);
        const double f = bild->twipsProPixel();
        QPoint von(int((r.x(1) - r.abstand / 3) / f), 50), bis(int((r.x(2) + r.abstand / 3) / f), 60);
        if (!rechts)
            std::swap(von, bis);
        const Qt::KeyboardModifiers m = strg ? Qt::ControlModifier : Qt::NoModifier;
        bild->setFocus();
        if (strg)
            QTest::keyPress(bild, Qt::Key_Control, Qt::ControlModifier);
        QTest::mousePress(bild, Qt::LeftButton, m, von);
        QTest::mouseMove(bild, bis);
        QCOMPARE(bild->overlayVisible(2), verfahren == 0);
        QTest::mouseRelease(bild, Qt::LeftButton, m, bis);
        if (strg)
            QTest::keyRelease(bild, Qt::Key_Control, Qt::ControlModifier);
        QCOMPARE(gezeigt(w), markiert);
        QCOMPARE(status(a), QStringLiteral("1,5"));
        QVERIFY(!bild->overlayVisible(2));
        // The cursor lines follow the mouse.
        QCOMPARE(bild->overlay(1).x1(), bis.x() * f);
    }

    // A user who may only read changes no method and marks nothing.
    void nurLesen()
    {
        const qint64 a = achseAnlegen(1, 0, QStringLiteral("1000:1 1000:0 1000:1"));
        Wiegungen *w = oeffnen();
        QVERIFY(w);
        nurLesenderBenutzer();
        verfahrenWaehlen(w, 1, 1);
        QCOMPARE(anlage->wert(QStringLiteral("SELECT Messverfahren FROM Gewichte WHERE Lnummer = %1").arg(a)).toInt(),
                 0);
        w->MarkierungStartX = 0;
        w->MarkierungEndeX = w->picDiagramm->breite();
        w->DiagrammMarkierungBerechnen();
        QCOMPARE(status(a), QStringLiteral("1,3"));
    }
};

QTEST_MAIN(tst_achsen)
#include "tst_achsen.moc"
