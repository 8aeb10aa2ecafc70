#include "masterdata/eingabe.h"
#include "ui/accesskeys.h"
#include "../documents/journalfixture.h"
#include "support/anderswo.h"
#include "support/gehoertenotizen.h"

#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/file.h"
#include "common/journaldevicehost.h"
#include "common/scalesettings.h"
#include "platform/clock.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/recordfields.h"
#include "ui/timefield.h"
#include "weighing/talvikprotokoll.h"
#include "weighing/textanzeige.h"
#include "weighing/weighingstore.h"
#include "weighing/wiegungen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>

// The weighing window on a real plant, opened through the journal's hand-over: a new weighing,
// its save with the figures from the master rows, the refusals, the scale modes the settings
// give and the captions of the look-ups.
class tst_wiegungen : public QObject
{
    Q_OBJECT

    std::unique_ptr<JournalAnlage> anlage;

    // Master rows of the figures: a unit of 1000 kg and one of 1 kg, an article settled by weight,
    // one by dry matter and one priced per kilogram, an address on a price list with prices for
    // them, a tractor and a trailer with tares and hourly costs, a driver with hourly costs.
    struct Stamm
    {
        qint64 gewicht = 0, trocken = 0, kilo = 0, ohnePreis = 0, kunde = 0, ohneListe = 0, fahrer = 0;
    } stamm;

    qint64 einfuegen(const QString &sql, const QVariantList &v = {})
    {
        anlage->exec(sql, v);
        return anlage->wert(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }

    void stammAnlegen()
    {
        const QVariant tonne = einfuegen(QStringLiteral("INSERT INTO Einheiten (nummer, bezeichnung, faktor, aktiv) "
                                                        "VALUES (1, 't', 10000000, 1)"));
        const QVariant kg = einfuegen(
            QStringLiteral("INSERT INTO Einheiten (nummer, bezeichnung, faktor, aktiv) VALUES (2, 'kg', 10000, 1)"));
        const QString artikel = QStringLiteral(
            "INSERT INTO Artikel (kürzel, bezeichnung, aktiv, Einheit, VerrechnungTM) VALUES (?, ?, 1, ?, ?)");
        stamm.gewicht = einfuegen(artikel, {"MAIS", "Silomais", tonne, 0});
        stamm.trocken = einfuegen(artikel, {"GRAS", "Grassilage", tonne, 1});
        stamm.kilo = einfuegen(artikel, {"GUELLE", "Gülle", kg, 0});
        stamm.ohnePreis = einfuegen(artikel, {"MIST", "Mist", tonne, 0});
        const QVariant liste =
            einfuegen(QStringLiteral("INSERT INTO Preislisten (Nummer, Bezeichnung, Aktiv) VALUES (1, 'Liste', 1)"));
        const QString preis = QStringLiteral("INSERT INTO Preise (artikel, preisliste, preis) VALUES (?, ?, ?)");
        einfuegen(preis, {stamm.gewicht, liste, 455000});
        einfuegen(preis, {stamm.trocken, liste, 455000});
        einfuegen(preis, {stamm.kilo, liste, 350});
        const QString kunde = QStringLiteral(
            "INSERT INTO Kunden (kürzel, Namenszeile, Aktiv, preisliste, Kosten) VALUES (?, ?, 1, ?, ?)");
        stamm.kunde = einfuegen(
            kunde, {"HOF", QStringLiteral("Biohof Nord mit einem Namen über dreißig Zeichen"), liste, QVariant()});
        stamm.ohneListe = einfuegen(kunde, {"ALT", "Altkunde", 999, QVariant()});
        stamm.fahrer = einfuegen(kunde, {"FA", "Fahrer Franz", QVariant(), 250000});
        const QString fahrzeug =
            QStringLiteral("INSERT INTO Fahrzeuge (Nummer, Bezeichnung, Aktiv, wiegen, "
                           "Zugmaschine, FixKostenh, VariableKostenh) VALUES (?, ?, 1, 1, ?, ?, ?)");
        einfuegen(fahrzeug, {1, "Traktor", 1, 100000, 50000});
        einfuegen(fahrzeug, {2, "Kipper", 0, 20000, 10000});
    }

    // A new weighing through the journal's command, as the user opens it.
    Wiegungen *neueWiegung()
    {
        vorgaenge *w = anlage->oeffnen();
        JournalAnlage::klicken(w, QStringLiteral("Wiegungen"));
        QTest::mouseClick(w->cmdneu, Qt::LeftButton);
        QCoreApplication::processEvents();
        return qobject_cast<Wiegungen *>(WindowFactory::find(QStringLiteral("Wiegungen")));
    }

    // Stored weighing `nummer` opened by the journal for `aktion`.
    Wiegungen *geoeffnet(JournalLink::Aktion aktion, int nummer = 1)
    {
        Wiegungen *w = neueWiegung();
        if (!w)
            return nullptr;
        const qint64 schluessel =
            anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = %1").arg(nummer)).toLongLong();
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, aktion, schluessel});
        w->Form_Activate();
        return w;
    }

    // A save order as the window makes it for the figures of the table.
    WeighingStore::SaveRequest auftrag(int modus, qint64 artikel, qint64 adresse) const
    {
        WeighingStore::SaveRequest a;
        a.aktion = JournalLink::Neu;
        a.nummer = 500;
        a.felder = {{QStringLiteral("nummer"), 500}, {QStringLiteral("Leergewichtverwenden"), modus}};
        a.rechnung.modus = modus;
        a.rechnung.gewicht = Currency::fromInt(12340);
        a.rechnung.tareText = QStringLiteral("8.200");
        a.rechnung.leergewicht = Currency::fromInt(8200);
        a.rechnung.tm = *Currency::parse(u"32,5");
        a.rechnung.tmText = QStringLiteral("32,50");
        a.stunden = Currency::fromInt(2);
        a.adresse = adresse;
        a.artikel = artikel;
        a.fahrer = stamm.fahrer;
        a.fahrzeug[0] = a.fahrzeug[1] = a.fahrzeug[2] = g().StdLNrFahrzeuge;
        return a;
    }

    // Weighing 1 on the built-in rows with the remark "alt" and the assignments `mehr`; its key.
    qint64 ersteAufEingebauten(const QString &mehr = {}) const
    {
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Adresse = ?, fahrer = ?, artikel = ?, Fahrzeug1 = ?, "
                                    "Fahrzeug2 = ?, Fahrzeug3 = ?, %1Anmerkung = 'alt' WHERE nummer = 1")
                         .arg(mehr),
                     {g().StdLNrKunden, g().StdLNrKunden, g().StdLNrArtikel, g().StdLNrFahrzeuge, g().StdLNrFahrzeuge,
                      g().StdLNrFahrzeuge});
        return anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 1")).toLongLong();
    }

    QString gespeichert(const QString &spalten, int nummer = 500) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("SELECT %1 FROM Wiegungen WHERE nummer = ?").arg(spalten), {nummer});
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i)
            out << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        return out.join(u'|');
    }

    // Signs on a user who may only read weighings.
    void nurLesenderBenutzer()
    {
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, Namenszeile) VALUES (1, 'Benutzer')"));
        g().BenutzerNr = anlage->wert(QStringLiteral("SELECT max(lnummer) FROM Kunden")).toLongLong();
        QString rechte(23, u'2');
        rechte[22] = u'1';
        g().Rechte = Rights(rechte, true);
        anlage->exec(QStringLiteral("INSERT INTO System (Kunde, Benutzername, Anmerkung) VALUES (?, 'probe', ?)"),
                     {g().BenutzerNr, rechte});
    }

    // Storage places for the number look-ups: a four-digit number, and a name with a pattern
    // character.
    void lagerstellenAnlegen()
    {
        const QString sql = QStringLiteral("INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv) VALUES (?, ?, 1)");
        einfuegen(sql, {4, "Silo Nord"});
        einfuegen(sql, {7, "S%lo"});
        einfuegen(sql, {1234, "Fahrsilo"});
    }

    static LookupCombo *feldNamens(Wiegungen *w, const QString &name) { return w->findChild<LookupCombo *>(name); }

    // Empty weighings around 1 March 2024 (a leap year), one long before it and a full weighing:
    // number, date, time, gross weight, direction, tractor, tare mode.
    void leerverwiegungenAnlegen()
    {
        const QString sql =
            QStringLiteral("INSERT INTO Wiegungen (nummer, Datum, Zeit, Gesamtgewicht, Richtung, Fahrzeug1bezeichnung, "
                           "Leergewichtverwenden, Aktiv) VALUES (?, ?, ?, ?, ?, ?, ?, 1)");
        einfuegen(sql, {5, "20230101", "070000", 90000000, 0, "AB 1", 3});
        einfuegen(sql, {10, "20240229", "083015", 123400000, 1, "AB 1", 3});
        einfuegen(sql, {11, "20240301", "120000", 80000000, 0, "AB 1", 3});
        einfuegen(sql, {12, "20240302", "060000", 70000000, 0, "nicht zugeordnet", 3});
        einfuegen(sql, {13, "20240303", "060000", 70000000, 0, "CD 2", 3});
        einfuegen(sql, {14, "20240301", "060000", 70000000, 0, "CD 2", 1});
    }

    // Fields with their owners and the contracts that name them: the supplier LIEF holds a
    // contract of an earlier year, inactive, naming an inactive field of HOF, and a current one
    // naming an active field of HOF; the inactive supplier ALT holds a contract without fields.
    struct Vertraege
    {
        qint64 lief = 0, alt = 0;
    };
    Vertraege vertraegeAnlegen()
    {
        Vertraege v;
        const QString kunde = QStringLiteral("INSERT INTO Kunden (kürzel, Namenszeile, Aktiv) VALUES (?, ?, ?)");
        v.lief = einfuegen(kunde, {"LIEF", "Lieferant Lutz", 1});
        v.alt = einfuegen(kunde, {"ALTLIEF", "Lieferant alt", 0});
        const qint64 niemand =
            anlage->wert(QStringLiteral("SELECT lnummer FROM Kunden WHERE aktiv = -1 ORDER BY lnummer")).toLongLong();
        const QString schlag =
            QStringLiteral("INSERT INTO Schläge (nummer, bezeichnung, aktiv, status, eigentümer, Entfernung, Fahrzeit) "
                           "VALUES (?, ?, ?, 0, ?, ?, ?)");
        einfuegen(schlag, {21, "Niemand inaktiv", 0, niemand, 0, 0});
        einfuegen(schlag, {22, "Lutz aktiv", 1, v.lief, 0, 0});
        einfuegen(schlag, {23, "Lutz inaktiv", 0, v.lief, 0, 0});
        const qint64 hof = einfuegen(schlag, {24, "Hof aktiv", 1, stamm.kunde, 125000, 7500});
        const qint64 hofAlt = einfuegen(schlag, {25, "Hof inaktiv", 0, stamm.kunde, 0, 0});
        const QString vertrag = QStringLiteral(
            "INSERT INTO Vertraege (Nummer, Lieferant, artikel, Aktiv, Erntejahr) VALUES (?, ?, ?, ?, ?)");
        const QString position =
            QStringLiteral("INSERT INTO VertraegeDetails (LNrVertrag, Position, Schlag) VALUES (?, 1, ?)");
        einfuegen(position, {einfuegen(vertrag, {2, v.lief, stamm.trocken, 0, "2020"}), hofAlt});
        einfuegen(position, {einfuegen(vertrag, {3, v.lief, stamm.gewicht, 1, "2024"}), hof});
        einfuegen(vertrag, {4, v.alt, stamm.gewicht, 1, "2024"});
        return v;
    }

    static QStringList spalte(const DataControl *d, const QString &feld)
    {
        QStringList werte;
        for (int r = 0; r < d->recordCount(); ++r)
            werte << d->value(r, feld).toString();
        return werte;
    }

private slots:
    void init()
    {
        anlage = std::make_unique<JournalAnlage>();
        g().BenutzerNr = 0;
        g().Rechte = Rights();
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(8, 5, 3)));
        scaleSettings() = {};
        StandardwerteLaden();
        wiegungenRegistrieren();
        TalvikAbfrage::registrieren();
        stammAnlegen();
        // The weighing ticket's template, which the window offers for printing.
        const QDir reporte(File::inProgramFolder(File::Reporte));
        reporte.mkpath(QStringLiteral("."));
        QFile vorlage(reporte.filePath(QStringLiteral("Vorgänge_Wiegungen_Formular.lst")));
        QVERIFY(vorlage.open(QIODevice::WriteOnly));
    }
    void cleanup()
    {
        // What a case left typed goes with it, without a question it did not script.
        WindowFixture::editorenVerbergen();
        WindowFactory::unload(QStringLiteral("Wiegungen"));
        QCoreApplication::processEvents();
        anlage.reset();
        JournalDeviceHost::registerTimer(JournalDeviceHost::Timer::Timer1, {});
        Clock::reset();
    }

    // Tare mode, settlement by dry matter and the price row decide what is stored: 12,340 kg
    // gross, tares 8,200, 32.5 % dry matter, 45.50 per tonne.
    void figuren_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("artikel");
        QTest::addColumn<QString>("erwartet"); // Leergewicht|Nettogewicht|NettoTM|Preis|Betrag, raw
        QTest::newRow("vehicle tares, by weight") << 1 << "gewicht"
                                                  << "82000000|41400000|13455000|455000|1883700";
        QTest::newRow("vehicle tares, by dry matter") << 1 << "trocken"
                                                      << "82000000|41400000|13455000|455000|612400";
        QTest::newRow("empty weighing, by weight") << 2 << "gewicht"
                                                   << "82000000|41400000|13455000|455000|1883700";
        QTest::newRow("empty weighing, no price row") << 2 << "ohnePreis"
                                                      << "82000000|41400000|13455000|0|0";
        QTest::newRow("no tare: price kept, no amount") << 0 << "trocken"
                                                        << "0|0|0|455000|0";
        QTest::newRow("itself an empty weighing") << 3 << "gewicht"
                                                  << "0|0|0|455000|0";
        QTest::newRow("price per kilogram") << 1 << "kilo"
                                            << "82000000|41400000|13455000|350|1449000";
    }
    void figuren()
    {
        QFETCH(int, modus);
        QFETCH(QString, artikel);
        QFETCH(QString, erwartet);
        const QHash<QString, qint64> artikelNach{{"gewicht", stamm.gewicht},
                                                 {"trocken", stamm.trocken},
                                                 {"kilo", stamm.kilo},
                                                 {"ohnePreis", stamm.ohnePreis}};
        const auto antwort = WeighingStore::save(PlantDb::plantDatabase(), auftrag(modus, artikelNach.value(artikel), stamm.kunde));
        QCOMPARE(int(antwort.outcome), int(WeighingStore::SaveResult::Outcome::Saved));
        QCOMPARE(gespeichert(QStringLiteral("Leergewicht, Nettogewicht, NettoTM, Preis, Betrag")), erwartet);
        // Hours times the driver's and the vehicles' rates; the built-in vehicle's are 0.
        QCOMPARE(gespeichert(QStringLiteral("FahrerKürzel, FahrerBezeichnung, FahrerKosten, FahrzeugKosten1")),
                 QStringLiteral("FA|Fahrer Franz|500000|0"));
        QCOMPARE(gespeichert(QStringLiteral("LNrAnlage, DatumAnlage, UhrzeitAenderung")),
                 QStringLiteral("0|20240315|080503"));
    }

    // The save's check on its own: a new weighing needs a free number, a change one only when
    // its number was edited; nothing is written.
    void pruefen_data()
    {
        using E = WeighingStore::SaveResult::Outcome;
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<bool>("lesbar");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("new, free number") << int(JournalLink::Neu) << 500 << true << int(E::Saved);
        QTest::newRow("new, number in use") << int(JournalLink::Neu) << 1 << true << int(E::NumberTaken);
        QTest::newRow("copy, number in use") << int(JournalLink::Kopieren) << 2 << true << int(E::NumberTaken);
        QTest::newRow("change under its number") << int(JournalLink::Aendern) << 2 << true << int(E::Saved);
        QTest::newRow("change to a number in use") << int(JournalLink::Aendern) << 1 << true << int(E::NumberTaken);
        QTest::newRow("change to a free number") << int(JournalLink::Aendern) << 500 << true << int(E::Saved);
        QTest::newRow("plant unreadable") << int(JournalLink::Neu) << 500 << false << int(E::Failed);
    }
    void pruefen()
    {
        QFETCH(int, aktion);
        QFETCH(int, nummer);
        QFETCH(bool, lesbar);
        QFETCH(int, erwartet);
        WeighingStore::SaveRequest a = auftrag(1, stamm.gewicht, stamm.kunde);
        a.aktion = aktion;
        a.schluessel = anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 2")).toLongLong();
        a.loadedNumber = 2;
        a.nummer = nummer;
        if (!lesbar)
            anlage->exec(QStringLiteral("ALTER TABLE Wiegungen RENAME TO Weg"));
        const auto antwort = WeighingStore::checkSave(PlantDb::plantDatabase(), a);
        QCOMPARE(int(antwort.outcome), erwartet);
        QCOMPARE(!antwort.fehler.text.isEmpty(), !lesbar);
        if (lesbar)
            QCOMPARE(anlage->wert(QStringLiteral("SELECT count(*) FROM Wiegungen")).toInt(), 3);
    }

    // A failure part-way leaves everything as it was, the change stamp written before the row
    // included: an address naming a price list that is gone, a value its column refuses.
    void fehlerRolltZurueck_data()
    {
        QTest::addColumn<bool>("ohneListe");
        QTest::addColumn<int>("kopien");
        QTest::newRow("price list gone") << true << 1;
        QTest::newRow("value refused by its column") << false << 300;
    }
    void fehlerRolltZurueck()
    {
        QFETCH(bool, ohneListe);
        QFETCH(int, kopien);
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET DatumAenderung = '20200101' WHERE nummer = 2"));
        WeighingStore::SaveRequest a = auftrag(1, stamm.gewicht, ohneListe ? stamm.ohneListe : stamm.kunde);
        a.aktion = JournalLink::Aendern;
        a.schluessel = anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 2")).toLongLong();
        a.nummer = a.loadedNumber = 2;
        a.felder = {{QStringLiteral("nummer"), 2},
                    {QStringLiteral("Anmerkung"), QStringLiteral("geändert")},
                    {QStringLiteral("Kopien"), kopien}};
        const auto antwort = WeighingStore::save(PlantDb::plantDatabase(), a);
        QCOMPARE(int(antwort.outcome), int(WeighingStore::SaveResult::Outcome::Failed));
        QVERIFY(antwort.fehler.number != 0);
        QCOMPARE(gespeichert(QStringLiteral("Anmerkung, DatumAenderung"), 2), QStringLiteral("NULL|20200101"));
        a.aktion = JournalLink::Neu;
        a.nummer = 501;
        QCOMPARE(int(WeighingStore::save(PlantDb::plantDatabase(), a).outcome), int(WeighingStore::SaveResult::Outcome::Failed));
        QCOMPARE(anlage->wert(QStringLiteral("SELECT count(*) FROM Wiegungen")).toInt(), 3);
    }

    // The journal's "new" on the weighings: the next number, now, the built-in rows, the ticket
    // of the settings, no tare; typed weights and tares are stored with the record stamps.
    void neueWiegungSpeichern()
    {
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Vertragslieferung = 1 WHERE nummer = 3"));
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Neue Wiegung"));
        QCOMPARE(w->txtnummer->text(), QStringLiteral("4"));
        QVERIFY(w->chkvertragslieferung->isChecked());
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20240315"));
        QCOMPARE(w->txtzeit->value(), QStringLiteral("080503"));
        QCOMPARE(w->cboadresse->text(), QStringLiteral("0 nicht zugeordnet"));
        QCOMPARE(w->cbofahrzeug1->text(), QStringLiteral("  0 nicht zugeordnet"));
        QCOMPARE(w->cboSchlag->text(), QStringLiteral("   0 nicht zugeordnet"));
        QCOMPARE(w->cboLLFilter->currentText(), QStringLiteral("Vorgänge_Wiegungen_Formular"));
        QCOMPARE(w->txtkopien->text(), QStringLiteral("1"));
        QVERIFY(w->optw1->isChecked());
        QVERIFY(!w->txtleergewichtsumme->isVisibleTo(w));

        WindowFixture::tippen(w->txtgewicht1, QStringLiteral("12340"), nullptr, WindowFixture::ueberschrieben(true));
        QTest::mouseClick(w->optw2, Qt::LeftButton);
        QVERIFY(w->txtfahrzeuggewicht1->isVisibleTo(w));
        QVERIFY(!w->cboleerverwiegung->isVisibleTo(w));
        QCOMPARE(w->panleergewicht->text(), QStringLiteral(" Leergewicht aus den Stammdaten der Fahrzeuge"));
        WindowFixture::tippen(w->txtfahrzeuggewicht1, QStringLiteral("7000"), nullptr,
                              WindowFixture::ueberschrieben(true));
        WindowFixture::tippen(w->txtfahrzeuggewicht2, QStringLiteral("1200"), nullptr,
                              WindowFixture::ueberschrieben(true));
        QCOMPARE(w->txtleergewichtsumme->text(), QStringLiteral("8.200"));
        QTest::mouseClick(w->optw3, Qt::LeftButton);
        QVERIFY(w->cboleerverwiegung->isVisibleTo(w));
        QVERIFY(!w->txtfahrzeuggewicht1->isVisibleTo(w));
        QTest::mouseClick(w->optw2, Qt::LeftButton);
        WindowFixture::tippen(w->txtTM, QStringLiteral("32,5"), nullptr, WindowFixture::ueberschrieben(true));

        GehoerteNotizen notizen;
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(gespeichert(QStringLiteral("Datum, Zeit, Gesamtgewicht, Leergewichtverwenden, Leergewicht, "
                                            "Nettogewicht, NettoTM, Fahrzeug2leergewicht, Ok, Richtung, FormularName, "
                                            "Kopien, Adressebezeichnung, LNrAnlage, DatumAnlage"),
                             4),
                 QStringLiteral("20240315|080503|123400000|1|82000000|41400000|13455000|12000000|1|0|"
                                "Vorgänge_Wiegungen_Formular|1|nicht zugeordnet|0|20240315"));
        QCOMPARE(notizen.liste,
                 QList<RecordChange>{GehoerteNotizen::gespeichert(
                     WeighingStore::Art,
                     anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 4")).toLongLong())});
    }

    // The net weight beside the gross weight follows the weight, the tares and the tare mode as
    // the save would store it: gross less tares where a tare is subtracted, else 0 (a loaded
    // weighing: leerverwiegungGeladen).
    void nettogewicht_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("netto");
        QTest::newRow("vehicle tares") << 2 << "4.140";
        QTest::newRow("no tare") << 1 << "0";
        QTest::newRow("empty weighing not chosen: the sum stays") << 3 << "4.140";
        QTest::newRow("itself an empty weighing") << 4 << "0";
    }
    void nettogewicht()
    {
        QFETCH(int, option);
        QFETCH(QString, netto);
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        QVERIFY(w->txtnettogewicht->isVisibleTo(w));
        QCOMPARE(w->txtnettogewicht->focusPolicy(), Qt::NoFocus);
        WindowFixture::tippen(w->txtgewicht1, QStringLiteral("12340"), nullptr, WindowFixture::ueberschrieben(true));
        QTest::mouseClick(w->optw2, Qt::LeftButton);
        WindowFixture::tippen(w->txtfahrzeuggewicht1, QStringLiteral("7000"), nullptr,
                              WindowFixture::ueberschrieben(true));
        WindowFixture::tippen(w->txtfahrzeuggewicht2, QStringLiteral("1200"), nullptr,
                              WindowFixture::ueberschrieben(true));
        QRadioButton *optionen[] = {w->optw1, w->optw2, w->optw3, w->optw4};
        optionen[option - 1]->click();
        QCOMPARE(w->txtnettogewicht->text(), netto);
    }

    // Over 150 addresses and articles the lists are read as they are shown: an address, a driver
    // and an article far down their lists are found by their text as it stands, saved, and shown
    // when the weighing loads.
    void langeListen()
    {
        adressenAnlegen(150, {});
        artikelAnlegen(150);
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        for (DataControl *d : {w->datadresse, w->datFahrer, w->datArtikel})
            QVERIFY(d->rowCount() < 150);
        textNachschlagen(w->cboadresse->lineEdit(), QStringLiteral("Zeile 140"), w->cboFahrer->lineEdit());
        textNachschlagen(w->cboFahrer->lineEdit(), QStringLiteral("Zeile 120"), w->cboArtikel->lineEdit());
        textNachschlagen(w->cboArtikel->lineEdit(), QStringLiteral("Ware 130"), w->txtanmerkung);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->cboadresse->text(), QStringLiteral("Z140 Zeile 140"));
        QCOMPARE(w->cboFahrer->text(), QStringLiteral("Z120 Zeile 120"));
        QCOMPARE(w->cboArtikel->text(), QStringLiteral("W130 Ware 130"));
        WindowFixture::tippen(w->txtgewicht1, QStringLiteral("12340"), nullptr, WindowFixture::ueberschrieben(true));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(gespeichert(QStringLiteral("Adressenummer, FahrerKürzel, artikelnummer"), 4),
                 QStringLiteral("Z140|Z120|W130"));

        w = geoeffnet(JournalLink::Aendern, 4);
        QCOMPARE(w->cboadresse->text(), QStringLiteral("Z140 Zeile 140"));
        QCOMPARE(w->cboFahrer->text(), QStringLiteral("Z120 Zeile 120"));
        QCOMPARE(w->cboArtikel->text(), QStringLiteral("W130 Ware 130"));
    }

    // A number another weighing has is refused on a new weighing and on a change that edits it;
    // a change keeping its own number is stored.
    void nummerVorhanden()
    {
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        WindowFixture::tippen(w->txtnummer, QStringLiteral("2"), nullptr, WindowFixture::ueberschrieben(true));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(anlage->wert(QStringLiteral("SELECT count(*) FROM Wiegungen")).toInt(), 3);

        // A weighing whose references are the built-in rows.
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Adresse = ?, fahrer = ?, artikel = ?, Fahrzeug1 = ?, "
                                    "Fahrzeug2 = ?, Fahrzeug3 = ? WHERE nummer = 1"),
                     {g().StdLNrKunden, g().StdLNrKunden, g().StdLNrArtikel, g().StdLNrFahrzeuge, g().StdLNrFahrzeuge,
                      g().StdLNrFahrzeuge});
        const qint64 eins = anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 1")).toLongLong();
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, eins});
        // The new weighing the refused save left goes only as the user says.
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("wurde geändert"));
        w->Form_Activate();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->txtnummer->text(), QStringLiteral("1"));
        WindowFixture::tippen(w->txtnummer, QStringLiteral("2"), nullptr, WindowFixture::ueberschrieben(true));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
        w->WiegungSpeichern();
        QCOMPARE(gespeichert(QStringLiteral("count(*)"), 2), QStringLiteral("1"));
        WindowFixture::tippen(w->txtnummer, QStringLiteral("1"), nullptr, WindowFixture::ueberschrieben(true));
        g().FehlerGlobal = 0;
        w->WiegungSpeichern();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(gespeichert(QStringLiteral("LNrAenderung, DatumAenderung"), 1), QStringLiteral("0|20240315"));
    }

    // Each head field of the field table: a stored value is shown (the field writes what is
    // stored), a value set in the field is stored by the save of the change, with what the save
    // copies of a look-up's row. Keys by name: @kunde, @fahrer, @mais, @gras, @traktor, @kipper.
    void kopffelder_data()
    {
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QVariant>("neu");
        QTest::addColumn<QString>("gelesen");
        QTest::addColumn<QString>("geprueft");
        QTest::addColumn<QString>("erwartet");
        const auto zeile = [](const char *spalte, const char *vorher, const QVariant &neu, const char *gelesen,
                              const char *erwartet, const char *geprueft = nullptr) {
            QTest::newRow(spalte) << QString::fromUtf8(spalte) << QString::fromUtf8(vorher) << neu
                                  << QString::fromUtf8(gelesen) << QString::fromUtf8(geprueft ? geprueft : spalte)
                                  << QString::fromUtf8(erwartet);
        };
        const auto betrag = [](qint64 raw) { return QVariant::fromValue(Currency::fromRaw(raw)); };
        zeile("Datum", "'20240101'", QStringLiteral("20240202"), "20240101", "20240202");
        zeile("Zeit", "'101010'", QStringLiteral("111213"), "101010", "111213");
        zeile("Adresse", "@fahrer", QStringLiteral("@kunde"), "@fahrer", "@kunde|HOF|Biohof Nord mit einem Namen üb",
              "Adresse, Adressenummer, Adressebezeichnung");
        zeile("fahrer", "@kunde", QStringLiteral("@fahrer"), "@kunde", "@fahrer");
        zeile("artikel", "@gras", QStringLiteral("@mais"), "@gras", "@mais|MAIS|Silomais",
              "artikel, artikelnummer, artikelbezeichnung");
        zeile("Fahrzeug1", "@kipper", QStringLiteral("@traktor"), "@kipper", "@traktor|1|Traktor",
              "Fahrzeug1, Fahrzeug1nummer, Fahrzeug1bezeichnung");
        zeile("Fahrzeug1leergewicht", "50000000", betrag(81230000), "50000000", "81230000");
        zeile("FMesswert", "1000000", betrag(2340000), "1000000", "2340000");
        zeile("FTemperatur", "120000", betrag(215000), "120000", "215000");
        zeile("TM", "300000", betrag(325000), "300000", "325000");
        zeile("km", "30000", betrag(125000), "30000", "125000");
        zeile("h", "10000", betrag(15000), "10000", "15000");
        zeile("Anmerkung", "'alt '", QStringLiteral(" neu "), "alt", "neu");
        // Without the second scale's axle weighing a weighing is in order, whatever the box says.
        zeile("Ok", "0", 0, "0", "1");
        zeile("Vertragslieferung", "0", 1, "0", "1");
        zeile("Kopien", "2", 3, "2", "3");
        zeile("FormularName", "'Ticket'", QStringLiteral("Anderes"), "Ticket", "Anderes");
    }
    void kopffelder()
    {
        QFETCH(QString, spalte);
        QFETCH(QString, vorher);
        QFETCH(QVariant, neu);
        QFETCH(QString, gelesen);
        QFETCH(QString, geprueft);
        QFETCH(QString, erwartet);
        const auto fahrzeug = [&](int nummer) {
            return anlage->wert(QStringLiteral("SELECT lnummer FROM Fahrzeuge WHERE Nummer = ?"), {nummer}).toLongLong();
        };
        const QList<std::pair<QString, qint64>> namen{
            {QStringLiteral("@kunde"), stamm.kunde},     {QStringLiteral("@fahrer"), stamm.fahrer},
            {QStringLiteral("@mais"), stamm.gewicht},    {QStringLiteral("@gras"), stamm.trocken},
            {QStringLiteral("@traktor"), fahrzeug(1)}, {QStringLiteral("@kipper"), fahrzeug(2)}};
        const auto aufgeloest = [&](QString t) {
            for (const auto &[name, key] : namen)
                t.replace(name, QString::number(key));
            return t;
        };
        ersteAufEingebauten(QStringLiteral("%1 = %2, ").arg(spalte, aufgeloest(vorher)));
        Wiegungen *w = geoeffnet(JournalLink::Aendern);
        QVERIFY(w);
        const auto feld = std::find_if(w->storedFields().cbegin(), w->storedFields().cend(),
                                       [&](const RecordField &f) { return spalte == QString::fromUtf8(f.column); });
        QVERIFY(feld != w->storedFields().cend());
        const QVariant v = RecordFields::written(*feld);
        const QString geschrieben = v.isNull()                                          ? QStringLiteral("NULL")
                                    : v.metaType() == QMetaType::fromType<Currency>() ? QString::number(v.value<Currency>().raw())
                                                                                        : v.toString();
        QCOMPARE(geschrieben, aufgeloest(gelesen));
        if (neu.typeId() == QMetaType::QString && neu.toString().startsWith(u'@'))
            neu = aufgeloest(neu.toString()).toLongLong();
        RecordFields::show(*feld, neu);
        g().FehlerGlobal = 0;
        w->WiegungSpeichern();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(gespeichert(geprueft, 1), aufgeloest(erwartet));
    }

    // A weighing another workstation changed since the window loaded it is not written over: the
    // save is refused with the question whether to load it again. Loaded again, a change writes
    // what differs from the row loaded, and a value changed and changed back is stored.
    void aenderungSchreibtUnterschiede()
    {
        const qint64 eins = ersteAufEingebauten(QStringLiteral("km = 30000, "));
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, eins});
        w->Form_Activate();
        Anderswo::ausfuehren({QStringLiteral("UPDATE Wiegungen SET Anmerkung = 'anderswo' WHERE nummer = 1")});
        WindowFixture::tippen(w->txtKm, QStringLiteral("5"), nullptr, WindowFixture::ueberschrieben(true));
        anlage->dialogs().expectMessage(Dialogs::Answer::Yes, Anderswo::Geaendert);
        w->WiegungSpeichern();
        QCOMPARE(anlage->dialogs().pending(), 0);
        QCOMPARE(gespeichert(QStringLiteral("km, Anmerkung"), 1), QStringLiteral("30000|anderswo"));
        WindowFixture::tippen(w->txtKm, QStringLiteral("5"), nullptr, WindowFixture::ueberschrieben(true));
        w->WiegungSpeichern();
        QCOMPARE(gespeichert(QStringLiteral("km, Anmerkung"), 1), QStringLiteral("50000|anderswo"));
        WindowFixture::tippen(w->txtKm, QStringLiteral("3"), nullptr, WindowFixture::ueberschrieben(true));
        w->WiegungSpeichern();
        QCOMPARE(gespeichert(QStringLiteral("km"), 1), QStringLiteral("30000"));
    }

    // OK on a weighing nobody changed writes nothing, its change stamp included; over another
    // workstation's change it is still refused and that change stays.
    void unveraendertSpeichern()
    {
        const qint64 eins = ersteAufEingebauten();
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        const auto oeffnen = [&] {
            JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, eins});
            w->Form_Activate();
        };
        // The first save stores what the window computes for the row.
        oeffnen();
        g().FehlerGlobal = 0;
        w->WiegungSpeichern();
        QCOMPARE(g().FehlerGlobal, 0);
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET DatumAenderung = '20200101', UhrzeitAenderung = '120000' "
                                    "WHERE nummer = 1"));
        oeffnen();
        const QString vorher = gespeichert(QStringLiteral("*"), 1);
        w->WiegungSpeichern();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(anlage->dialogs().pending(), 0);
        QCOMPARE(gespeichert(QStringLiteral("*"), 1), vorher);

        Anderswo::ausfuehren({QStringLiteral("UPDATE Wiegungen SET Anmerkung = 'anderswo' WHERE nummer = 1")});
        anlage->dialogs().expectMessage(Dialogs::Answer::No, Anderswo::Geaendert);
        w->WiegungSpeichern();
        QCOMPARE(anlage->dialogs().pending(), 0);
        QCOMPARE(gespeichert(QStringLiteral("Anmerkung, DatumAenderung"), 1), QStringLiteral("anderswo|20200101"));
    }

    // A cancellation takes the loaded weighing with its gross weight negated under the next
    // number, and is stored as a new weighing without record stamps; its empty weighing goes
    // with it, whichever tab is in front.
    void stornieren()
    {
        anlage->exec(
            QStringLiteral("UPDATE Wiegungen SET Gesamtgewicht = 123400000, Adresse = ?, fahrer = ?, artikel = ?, "
                           "Fahrzeug1 = ?, Fahrzeug2 = ?, Fahrzeug3 = ?, Leergewichtverwenden = 2, "
                           "Leerverwiegung = 3 WHERE nummer = 1"),
            {stamm.kunde, stamm.fahrer, stamm.gewicht, g().StdLNrFahrzeuge, g().StdLNrFahrzeuge, g().StdLNrFahrzeuge});
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Gesamtgewicht = 50000000, Leergewichtverwenden = 3, "
                                    "Datum = '20240111' WHERE nummer = 3"));
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        const qint64 eins = anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 1")).toLongLong();
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Stornieren, eins});
        w->Form_Activate();
        QCOMPARE(w->txtnummer->text(), QStringLiteral("4"));
        QCOMPARE(w->txtgewicht1->text(), QStringLiteral("-12.340"));
        QCOMPARE(w->cboadresse->text(), QStringLiteral("HOF Biohof Nord mit einem Namen über dreißig Zeichen"));
        QVERIFY(w->optw3->isChecked());
        QCOMPARE(w->txtleergewichtsumme->text(), QStringLiteral("5.000"));
        w->tabwiegungen->setCurrentIndex(Wiegungen::TabSonstiges);
        g().FehlerGlobal = 0;
        w->WiegungSpeichern();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(gespeichert(QStringLiteral("Gesamtgewicht, Leerverwiegung, Leergewicht, Adressebezeichnung, Preis, "
                                            "LNrAnlage, DatumAnlage"),
                             4),
                 QStringLiteral("-123400000|3|50000000|Biohof Nord mit einem Namen üb|455000|NULL|NULL"));
    }

    // The direction panel by the button's direction and the configured meaning of "links".
    void richtung_data()
    {
        QTest::addColumn<int>("linksAusgang");
        QTest::addColumn<int>("klicks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gespeichert");
        QTest::newRow("left, left is outbound") << 1 << 0 << "Ausgang" << 0;
        QTest::newRow("right, left is outbound") << 1 << 1 << "Eingang" << 1;
        QTest::newRow("left, left is inbound") << 0 << 0 << "Eingang" << 0;
        QTest::newRow("right, left is inbound") << 0 << 1 << "Ausgang" << 1;
        QTest::newRow("a new plant's first weighing comes in") << -1 << 0 << "Eingang" << 0;
    }
    void richtung()
    {
        QFETCH(int, linksAusgang);
        QFETCH(int, klicks);
        QFETCH(QString, text);
        QFETCH(int, gespeichert);
        if (linksAusgang >= 0)
            anlage->exec(QStringLiteral("UPDATE Einstellungen SET TalvikRichtunglinks = ?"), {linksAusgang});
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        for (int i = 0; i < klicks; ++i)
            QTest::mouseClick(w->cmdrichtung, Qt::LeftButton);
        QCOMPARE(w->panrichtung->text(), text);
        w->WiegungSpeichern();
        QCOMPARE(this->gespeichert(QStringLiteral("Richtung"), 4), QString::number(gespeichert));
    }

    // A user who may only read weighings types, but nothing is stored and nothing said.
    void nurLesen()
    {
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        nurLesenderBenutzer();
        w->Form_Activate();
        QCOMPARE(w->nurLesen(), 1);
        g().FehlerGlobal = 7;
        w->WiegungSpeichern();
        QCOMPARE(g().FehlerGlobal, 7);
        QCOMPARE(anlage->wert(QStringLiteral("SELECT count(*) FROM Wiegungen")).toInt(), 3);
    }

    // A value beyond the field's limits gets the field's message; a whole-number part of 0 passes.
    // Dry matter is a percentage: 0 to 100, as its message says.
    void gewichtAusserhalb_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung"); // empty: taken
        QTest::newRow("weight above") << "txtgewicht1"
                                      << "100000000"
                                      << "Gewicht ist ungültig";
        QTest::newRow("largest weight") << "txtgewicht1"
                                        << "99999999"
                                        << "";
        QTest::newRow("dry matter 100") << "txtTM"
                                        << "100"
                                        << "";
        QTest::newRow("dry matter above 100") << "txtTM"
                                              << "101"
                                              << "von 0 bis 100";
        QTest::newRow("dry matter 0") << "txtTM"
                                      << "0"
                                      << "";
    }
    void gewichtAusserhalb()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        auto *f = w->findChild<NumberField *>(feld);
        QVERIFY(f);
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        if (!meldung.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        QCOMPARE(f->commit(), meldung.isEmpty());
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(anlage->env.dialogs().shown().size(), meldung.isEmpty() ? 0 : 1);
        if (feld == u"txtgewicht1")
            WindowFixture::tippen(w->txtgewicht1, QStringLiteral("-0,5"), nullptr, WindowFixture::ueberschrieben(true));
    }

    // Escape leaves the window unsaved and loaded, and the journal gets the focus.
    void escape()
    {
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        g().Eingabeart = QStringLiteral("Wiegung");
        QTest::keyClick(w->txtgewicht1, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(g().Eingabeart.isEmpty());
        QCOMPARE(g().KontrolleGlobal, 0);
        QVERIFY(WindowFactory::find(QStringLiteral("Wiegungen")));
        QCOMPARE(anlage->wert(QStringLiteral("SELECT count(*) FROM Wiegungen")).toInt(), 3);
    }

    // The settings rows decide the mode, which tabs show, the weight field and the picture folder.
    void modus_data()
    {
        QTest::addColumn<QVariant>("talvik");
        QTest::addColumn<QVariant>("ferovia");
        QTest::addColumn<int>("feuchte");
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<bool>("gewichtFrei");
        QTest::addColumn<QString>("bildpfad");
        QTest::newRow("typed") << QVariant(0) << QVariant(0) << 1 << 0 << "Wiegung,Feuchtigkeit,Sonstiges" << true
                               << "/bilder/talvik";
        QTest::newRow("second scale") << QVariant(1) << QVariant(0) << 0 << 1 << "Wiegung,Sonstiges" << false
                                      << "/bilder/talvik";
        QTest::newRow("axle scale wins") << QVariant(1) << QVariant(1) << 1 << 2
                                         << "Wiegung,Messwerte,Feuchtigkeit,Sonstiges" << false << "/bilder/achse";
        QTest::newRow("Null switches") << QVariant() << QVariant() << 1 << 0
                                       << "Wiegung,Messwerte,Feuchtigkeit,Sonstiges" << true << "/bilder/talvik";
    }
    void modus()
    {
        QFETCH(QVariant, talvik);
        QFETCH(QVariant, ferovia);
        QFETCH(int, feuchte);
        QFETCH(int, modus);
        QFETCH(QString, tabs);
        QFETCH(bool, gewichtFrei);
        QFETCH(QString, bildpfad);
        anlage->exec(QStringLiteral("UPDATE Einstellungen SET TalvikVerwenden = ?, FeroviaVerwenden = ?, "
                                    "TalvikBildPfad = '/bilder/talvik'"),
                     {talvik, ferovia});
        anlage->exec(QStringLiteral("UPDATE EinstellungenWaage SET Feuchtemessg = ?, Bildpfad = '/bilder/achse', "
                                    "Q1 = 12, Abstand = 3000"),
                     {feuchte});
        Wiegungen w;
        QCOMPARE(w.Waagenmodus, modus);
        QCOMPARE(scaleSettings().Wiegemodus, modus);
        QStringList sichtbar;
        for (int i = 0; i < w.tabwiegungen->count(); ++i)
            if (w.tabwiegungen->isTabVisible(i))
                sichtbar << AccessKeys::plain(w.tabwiegungen->tabText(i));
        QCOMPARE(sichtbar.join(u','), tabs);
        QCOMPARE(w.txtgewicht1->isEnabled(), gewichtFrei);
        QCOMPARE(scaleSettings().WiegungBildpfad, bildpfad);
        QCOMPARE(scaleSettings().WaageQ1, 12);
        QCOMPARE(scaleSettings().WaageLichtschrankenAbstand, 3000);
    }

    // The weight from the second scale's terminal with the traffic light: the light turns red, the
    // reply fills weight, identifier, date and time; OK saves and turns it green. An invalid reply
    // takes nothing; a port that is not open shows the request's message. No weight, no save.
    void gewichtAnfordern_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<QString>("gewicht");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QByteArray>("draht");
        const QByteArray gut = "S00" + QByteArray(15, '.') + "0012" + ' ' + "   12340" + QByteArray(33, '.') + "\r\n";
        // A weight that no field holds is the scale's error, shown with the request's message.
        for (const char *zuGross : {"1e20", "1e999", "1d300"})
            QTest::newRow(zuGross) << QByteArray(gut).replace(23, 8, QByteArray(zuGross).rightJustified(8, ' ')) << true
                                   << "0"
                                   << ""
                                   << "20240101" << QByteArray("<OC02><OS04><RN>");
        QTest::newRow("gültig") << gut << true << "12.340"
                                << "0012"
                                << "20240315" << QByteArray("<OC02><OS04><RN>");
        QTest::newRow("Status 01") << QByteArray(gut).replace(1, 2, "01") << true << "0"
                                   << ""
                                   << "20240101" << QByteArray("<OC02><OS04><RN>");
        QTest::newRow("67 Zeichen") << gut + ' ' << true << "0"
                                    << ""
                                    << "20240101" << QByteArray("<OC02><OS04><RN>");
        QTest::newRow("Port zu") << gut << false << "0"
                                 << ""
                                 << "20240101" << QByteArray();
    }
    void gewichtAnfordern()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, offen);
        QFETCH(QString, gewicht);
        QFETCH(QByteArray, draht);
        anlage->exec(QStringLiteral(
            "UPDATE Einstellungen SET TalvikVerwenden = 1, Comporttalvik = 0, talvikampelverwenden = 1"));
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        QCOMPARE(w->cmdImportieren->text(), QStringLiteral("Gewicht anfordern"));
        auto *journal = qobject_cast<vorgaenge *>(WindowFactory::find(WindowName::Journal));
        FakeSerialLine &line = JournalAnlage::talvik(journal);
        QCOMPARE(line.port, 1);
        line.geraet = [&](const QByteArray &command) { return command == "<RN>" ? antwort : QByteArray(); };
        if (!offen)
            line.close();
        if (!offen || antwort.contains('e') || antwort.contains('d'))
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, offen ? QStringLiteral("\n\n6: Überlauf")
                                                                           : QStringLiteral("nicht von der Waage"));
        line.geschrieben.clear();
        w->txtdatum->setValue(QStringLiteral("20240101"));
        QTest::mouseClick(w->cmdImportieren, Qt::LeftButton);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(line.geschrieben, draht);
        QCOMPARE(w->txtgewicht1->text(), gewicht);
        QTEST(w->panID->text(), "id");
        QTEST(w->txtdatum->value(), "datum");
        QVERIFY(w->cmdok->isEnabled());
        QVERIFY(w->cmdImportieren->isEnabled());
        if (gewicht == QLatin1String("0"))
            return;
        QCOMPARE(w->focusWidget(), w->cbofahrzeug1->focusProxy() ? w->cbofahrzeug1->focusProxy() : w->cbofahrzeug1);
        QCOMPARE(journal->panampelrot->palette().color(QPalette::Window), QColor(255, 0, 0));
        line.geschrieben.clear();
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(gespeichert(QStringLiteral("Gesamtgewicht, IDWaage"), 4), QStringLiteral("123400000|12"));
        QCOMPARE(line.geschrieben, QByteArray("<OS02><OC04>"));
        QCOMPARE(journal->panampelgruen->palette().color(QPalette::Window), QColor(0, 192, 0));
    }

    // Asked again over a weight already there: "No" leaves weight and light untouched.
    void gewichtNichtUeberschreiben()
    {
        anlage->exec(QStringLiteral("UPDATE Einstellungen SET TalvikVerwenden = 1, talvikampelverwenden = 1"));
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        auto *journal = qobject_cast<vorgaenge *>(WindowFactory::find(WindowName::Journal));
        FakeSerialLine &line = JournalAnlage::talvik(journal);
        line.geschrieben.clear();
        w->txtgewicht1->setValue(Currency::fromInt(500));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("bereits ein Gewicht"));
        QTest::mouseClick(w->cmdImportieren, Qt::LeftButton);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(line.geschrieben, QByteArray());
        QCOMPARE(w->txtgewicht1->text(), QStringLiteral("500"));
    }

    // A Null column keeps the value read before; a settings table without its row stops the
    // reading with the fixed message, and the window's mode stays as its load set it.
    void einstellungenFehler()
    {
        ScaleSettings s;
        s.WaageQ1 = 7;
        s.WiegungBildpfad = QStringLiteral("/alt");
        anlage->exec(QStringLiteral("UPDATE EinstellungenWaage SET Q1 = NULL, Abstand = 250"));
        QVERIFY(!EinstellungenLaden(PlantDb::plantDatabase(), s));
        QCOMPARE(s.WaageQ1, 7);
        QCOMPARE(s.WaageLichtschrankenAbstand, 250);
        s.WiegungBildpfad = QStringLiteral("/alt");

        anlage->exec(QStringLiteral("DELETE FROM Einstellungen"));
        const auto fehler = EinstellungenLaden(PlantDb::plantDatabase(), s);
        QVERIFY(fehler);
        QCOMPARE(settingsLoadMessage(*fehler),
                 QStringLiteral(
                     "Fehler 3021 (Kein aktueller Datensatz.) im Programmteil EinstellungenLaden von Modul Global"));
        QCOMPARE(s.WiegungBildpfad, QStringLiteral("/alt"));
    }

    // The captions: short name and name, or the number right-aligned in 3 (fields 4) places and
    // the name; a key the rows do not hold changes nothing.
    void beschriftung_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("text");
        QTest::newRow("address") << "INSERT INTO Kunden (kürzel, Namenszeile, Aktiv) VALUES (' MÜ1 ', 'Hof Nord ', 1)"
                                 << int(Beschriftung::KuerzelName) << "MÜ1 Hof Nord";
        QTest::newRow("article") << "INSERT INTO Artikel (kürzel, bezeichnung, Aktiv) VALUES ('W1', ' Weizen', 1)"
                                 << int(Beschriftung::KuerzelBezeichnung) << "W1 Weizen";
        QTest::newRow("one digit") << "INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv) VALUES (5, 'Silo Nord', 1)"
                                   << int(Beschriftung::Number3) << "  5 Silo Nord";
        QTest::newRow("three digits")
            << "INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv) VALUES (123, 'Halle', 1)"
            << int(Beschriftung::Number3) << "123 Halle";
        QTest::newRow("last three digits")
            << "INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv) VALUES (1234, 'Halle', 1)"
            << int(Beschriftung::Number3) << "234 Halle";
        QTest::newRow("field, four places")
            << "INSERT INTO Schläge (Nummer, Bezeichnung, Aktiv) VALUES (7, 'Hinterfeld', 1)"
            << int(Beschriftung::Number4) << "   7 Hinterfeld";
        QTest::newRow("no name") << "INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv) VALUES (12, NULL, 1)"
                                 << int(Beschriftung::Number3) << " 12 ";
    }
    void beschriftung()
    {
        QFETCH(QString, sql);
        QFETCH(int, layout);
        QFETCH(QString, text);
        const qint64 key = einfuegen(sql);
        const QString tabelle = sql.section(u' ', 2, 2);
        DataControl dat;
        dat.setDatabase(PlantDb::plantDatabase());
        dat.setRecordSource(QStringLiteral("SELECT * FROM %1 ORDER BY lnummer").arg(tabelle));
        dat.refresh();
        LookupCombo cbo;
        QCOMPARE(TextAnzeige(key, cbo, dat, Beschriftung(layout)), 1);
        QCOMPARE(cbo.text(), text);
        QCOMPARE(cbo.tag(), QString::number(key));
        QCOMPARE(dat.field(QStringLiteral("lnummer")).toLongLong(), key);
        QCOMPARE(TextAnzeige(key + 1000, cbo, dat, Beschriftung(layout)), 0);
        QCOMPARE(cbo.text(), text);
        QCOMPARE(cbo.tag(), QString::number(key));
    }

    // ---- Look-ups, checks and commands ----

    // The leave check resolves the text against the field's list: the exact name first, then the
    // short name before the first blank (driver, address, article) or the number in the first
    // three (fields: four) places; a text that resolves to nothing brings the first tab to the
    // front with the field's message and leaves the field's key alone.
    void aufloesen_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("beschriftung"); // empty: refused
        QTest::newRow("short name") << "cboFahrer"
                                    << "FA"
                                    << "FA Fahrer Franz";
        QTest::newRow("name") << "cboFahrer"
                              << " Fahrer Franz "
                              << "FA Fahrer Franz";
        QTest::newRow("own caption") << "cboadresse"
                                     << "HOF Biohof Nord mit einem Namen über dreißig Zeichen"
                                     << "HOF Biohof Nord mit einem Namen über dreißig Zeichen";
        QTest::newRow("case differs") << "cboFahrer"
                                      << "fahrer franz"
                                      << "";
        QTest::newRow("empty short name field") << "cboFahrer"
                                                << ""
                                                << "";
        QTest::newRow("article short name") << "cboArtikel"
                                            << "MAIS"
                                            << "MAIS Silomais";
        QTest::newRow("article lower case") << "cboArtikel"
                                            << "mais"
                                            << "";
        QTest::newRow("number") << "cbolagerstelle"
                                << "4"
                                << "  4 Silo Nord";
        QTest::newRow("number and other text") << "cbolagerstelle"
                                               << "  4 irgendwas"
                                               << "  4 Silo Nord";
        QTest::newRow("four digits read as three") << "cbolagerstelle"
                                                   << "1234"
                                                   << "";
        QTest::newRow("pattern character as name") << "cbolagerstelle"
                                                   << "S%lo"
                                                   << "  7 S%lo";
        QTest::newRow("unknown number") << "cbolagerstelle"
                                        << "99"
                                        << "";
        QTest::newRow("tractor") << "cbofahrzeug1"
                                 << "1"
                                 << "  1 Traktor";
        QTest::newRow("tractor is no trailer") << "cbofahrzeug2"
                                               << "1"
                                               << "";
        QTest::newRow("field, four places") << "cboSchlag"
                                            << "0"
                                            << "   0 nicht zugeordnet";
    }
    void aufloesen()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, beschriftung);
        lagerstellenAnlegen();
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        LookupCombo *cbo = feldNamens(w, feld);
        QVERIFY(cbo);
        const QString tagVorher = cbo->tag();
        w->tabwiegungen->setCurrentIndex(Wiegungen::TabSonstiges);
        cbo->setText(text);
        g().KontrolleGlobal = 1;
        if (beschriftung.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gefunden"));
        w->lookupVerlassen(cbo);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        if (beschriftung.isEmpty()) {
            QCOMPARE(g().FehlerGlobal, 1);
            QCOMPARE(g().KontrolleGlobal, 0);
            QCOMPARE(w->tabwiegungen->currentIndex(), int(Wiegungen::TabWiegung));
            QCOMPARE(cbo->text(), text);
            QCOMPARE(cbo->tag(), tagVorher);
            return;
        }
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(cbo->text(), beschriftung);
        QCOMPARE(cbo->dataControl()->field(QStringLiteral("lnummer")).toString(), cbo->tag());
    }

    // Typing narrows the list by a bound prefix of the name column once a first character other
    // than a digit chose it; pattern characters match themselves; a digit leaves the list.
    void tippenEngtEin_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("filterArtikel");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("liste"); // column 2 of the rows; "*" = list as on entering
        QTest::newRow("storage place by name") << "cbolagerstelle" << 0 << "Si"
                                               << "Silo Nord";
        QTest::newRow("percent sign literal") << "cbolagerstelle" << 0 << "S%"
                                              << "S%lo";
        QTest::newRow("digit keeps the list") << "cbolagerstelle" << 0 << "4"
                                              << "*";
        QTest::newRow("article by name, active only") << "cboArtikel" << 0 << "G"
                                                      << "Grassilage,Gülle";
        QTest::newRow("driver by short name") << "cboFahrer" << 1 << "F"
                                              << "Fahrer Franz";
        QTest::newRow("driver by name line") << "cboFahrer" << 0 << "Alt"
                                             << "Altkunde";
        QTest::newRow("quote literal") << "cboFahrer" << 0 << "O'"
                                       << "";
    }
    void tippenEngtEin()
    {
        QFETCH(QString, feld);
        QFETCH(int, filterArtikel);
        QFETCH(QString, getippt);
        QFETCH(QString, liste);
        lagerstellenAnlegen();
        g().FilterArtikel = filterArtikel;
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        LookupCombo *cbo = feldNamens(w, feld);
        w->activateWindow();
        cbo->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        const int beimBetreten = cbo->dataControl()->recordCount();
        cbo->lineEdit()->clear();
        QTest::keyClicks(cbo->lineEdit(), getippt);
        DataControl *d = cbo->dataControl();
        if (liste == QLatin1String("*")) {
            QCOMPARE(d->recordCount(), beimBetreten);
        } else {
            QStringList namen;
            for (int r = 0; r < d->recordCount(); ++r)
                namen << d->value(r, cbo->columns().value(1)).toString();
            QCOMPARE(namen.join(u','), liste);
        }
        g().FilterArtikel = 0;
        g().KontrolleGlobal = 0;
    }

    // The validation before a save runs the leave checks in their order and stops at the first
    // that fails: its message alone shows and nothing is stored.
    void kontrolleReihenfolge_data()
    {
        QTest::addColumn<QStringList>("falsch"); // fields given a text that resolves to nothing
        QTest::addColumn<QString>("meldung");
        QTest::newRow("article before address") << QStringList{"cboadresse", "cboArtikel"} << "Artikel";
        QTest::newRow("address before driver") << QStringList{"cboFahrer", "cboadresse"} << "Adresse";
        QTest::newRow("kilometres before field") << QStringList{"cboSchlag", "txtKm"} << "Kilometer";
        QTest::newRow("field before allocation") << QStringList{"cbozuordnung", "cboSchlag"} << "Schlag";
        QTest::newRow("second trailer last") << QStringList{"cbofahrzeug3"} << "Anhänger 2";
    }
    void kontrolleReihenfolge()
    {
        QFETCH(QStringList, falsch);
        QFETCH(QString, meldung);
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        for (const QString &f : falsch) {
            if (f == QLatin1String("txtKm"))
                w->txtKm->setValue(Currency::fromInt(1000));
            else
                feldNamens(w, f)->setText(QStringLiteral("999 gibt es nicht"));
        }
        w->tabwiegungen->setCurrentIndex(Wiegungen::TabSonstiges);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        w->cmdok_Click();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(w->tabwiegungen->currentIndex(), int(Wiegungen::TabWiegung));
        QCOMPARE(anlage->wert(QStringLiteral("SELECT count(*) FROM Wiegungen")).toInt(), 3);
    }

    // Leaving the article field with another article takes its dry matter (asking first when one
    // is typed) and its storage place while the built-in one is chosen.
    void artikelUebernahme()
    {
        lagerstellenAnlegen();
        const qint64 silo =
            anlage->wert(QStringLiteral("SELECT lnummer FROM Lagerstellen WHERE nummer = 4")).toLongLong();
        anlage->exec(QStringLiteral("UPDATE Artikel SET TM = 350000, lagerstelle = ? WHERE kürzel = 'GRAS'"), {silo});
        anlage->exec(QStringLiteral("UPDATE Artikel SET TM = 280000 WHERE kürzel = 'MAIS'"));
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->cboArtikel->setText(QStringLiteral("GRAS"));
        g().KontrolleGlobal = 1;
        w->lookupVerlassen(w->cboArtikel);
        QCOMPARE(w->txtTM->text(), QStringLiteral("35,00"));
        QCOMPARE(w->cbolagerstelle->text(), QStringLiteral("  4 Silo Nord"));
        // Leaving again with the same article asks nothing.
        w->lookupVerlassen(w->cboArtikel);
        w->cboArtikel->setText(QStringLiteral("MAIS"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("Trockenmasse"));
        w->lookupVerlassen(w->cboArtikel);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->txtTM->text(), QStringLiteral("35,00"));
        QCOMPARE(w->cbolagerstelle->text(), QStringLiteral("  4 Silo Nord"));
        w->cboArtikel->setText(QStringLiteral("GRAS"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("Trockenmasse"));
        w->lookupVerlassen(w->cboArtikel);
        QCOMPARE(w->txtTM->text(), QStringLiteral("35,00"));
    }

    // The vehicle-tare button writes the weight into the chosen vehicle's row after a Yes; no
    // weight, the built-in vehicle, a No or a read-only user leave every vehicle as it was.
    void fahrzeugLeergewicht_data()
    {
        QTest::addColumn<QString>("gewicht");
        QTest::addColumn<QString>("fahrzeug");
        QTest::addColumn<bool>("nurLesen");
        QTest::addColumn<int>("antwort"); // -1: not asked
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("taken") << "12340"
                               << "1" << false << int(Dialogs::Answer::Yes) << "123400000|20240315|080503";
        QTest::newRow("declined") << "12340"
                                  << "1" << false << int(Dialogs::Answer::No) << "NULL|NULL|NULL";
        QTest::newRow("no weight") << "0"
                                   << "1" << false << -1 << "NULL|NULL|NULL";
        QTest::newRow("built-in vehicle") << "7500"
                                          << "0" << false << -1 << "NULL|NULL|NULL";
        QTest::newRow("read-only user") << "7500"
                                        << "1" << true << -1 << "NULL|NULL|NULL";
    }
    void fahrzeugLeergewicht()
    {
        QFETCH(QString, gewicht);
        QFETCH(QString, fahrzeug);
        QFETCH(bool, nurLesen);
        QFETCH(int, antwort);
        QFETCH(QString, erwartet);
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->txtgewicht1->setValue(*Currency::parse(gewicht));
        w->cbofahrzeug1->setText(fahrzeug);
        g().KontrolleGlobal = 1;
        w->lookupVerlassen(w->cbofahrzeug1);
        if (nurLesen)
            nurLesenderBenutzer();
        if (antwort >= 0)
            anlage->env.dialogs().expectMessage(Dialogs::Answer(antwort),
                                                QStringLiteral("Soll das Gewicht von 12.340 kg als Leergewicht"));
        w->cmdleer1->click();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("SELECT Eigengewicht, Eigengewichtdatum, Eigengewichtuhrzeit FROM Fahrzeuge "
                                    "WHERE Nummer = 1"));
        QVERIFY(q.next());
        QStringList werte;
        for (int i = 0; i < 3; ++i)
            werte << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        QCOMPARE(werte.join(u'|'), erwartet);
    }

    // Leaving an empty date or time fills in its default; the weight panel shows whether a weight
    // is there.
    void vorgabenUndFarbe()
    {
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->txtdatum->setValue(QString());
        w->txtzeit->setValue(QString());
        w->txtdatum_LostFocus();
        w->txtzeit_LostFocus();
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20240101"));
        QCOMPARE(w->txtzeit->value(), QStringLiteral("080503"));
        auto *panel = w->findChild<QLabel *>(QStringLiteral("lblgewicht1"));
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(255, 0, 0));
        WindowFixture::tippen(w->txtgewicht1, QStringLiteral("10"), nullptr, WindowFixture::ueberschrieben(true));
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(192, 255, 192));
    }

    // Leaving the tractor field with another tractor brings its tare and trailers, and its driver
    // while the built-in one is chosen; a trailer brings its tare; the same vehicle again keeps a
    // typed tare.
    void fahrzeugUebernahme()
    {
        const qint64 kipper =
            anlage->wert(QStringLiteral("SELECT lnummer FROM Fahrzeuge WHERE Nummer = 2")).toLongLong();
        anlage->exec(QStringLiteral("UPDATE Fahrzeuge SET Eigengewicht = 70000000, Mitarbeiter = ?, Anhänger1 = ?, "
                                    "Anhänger2 = ? WHERE Nummer = 1"),
                     {stamm.fahrer, kipper, g().StdLNrFahrzeuge});
        anlage->exec(QStringLiteral("UPDATE Fahrzeuge SET Eigengewicht = 12000000 WHERE Nummer = 2"));
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        QTest::mouseClick(w->optw2, Qt::LeftButton);
        w->cbofahrzeug1->setText(QStringLiteral("1"));
        g().KontrolleGlobal = 1;
        w->lookupVerlassen(w->cbofahrzeug1);
        QCOMPARE(w->txtfahrzeuggewicht1->text(), QStringLiteral("7.000"));
        QCOMPARE(w->cboFahrer->text(), QStringLiteral("FA Fahrer Franz"));
        QCOMPARE(w->cbofahrzeug2->text(), QStringLiteral("  2 Kipper"));
        QCOMPARE(w->txtfahrzeuggewicht2->text(), QStringLiteral("0"));
        w->lookupVerlassen(w->cbofahrzeug2);
        QCOMPARE(w->txtfahrzeuggewicht2->text(), QStringLiteral("1.200"));
        QCOMPARE(w->txtleergewichtsumme->text(), QStringLiteral("8.200"));
        WindowFixture::tippen(w->txtfahrzeuggewicht1, QStringLiteral("6500"), nullptr,
                              WindowFixture::ueberschrieben(true));
        g().KontrolleGlobal = 1;
        w->lookupVerlassen(w->cbofahrzeug1);
        QCOMPARE(w->txtfahrzeuggewicht1->text(), QStringLiteral("6.500"));
    }

    // ">>" and "<<" check and save the weighing, then load the journal's next or previous one; a
    // failed check keeps the weighing unsaved; at the end of the list the button goes off and
    // the saved weighing stays.
    void weiterZurueck()
    {
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Adresse = ?, fahrer = ?, artikel = ?, Fahrzeug1 = ?, "
                                    "Fahrzeug2 = ?, Fahrzeug3 = ?"),
                     {g().StdLNrKunden, g().StdLNrKunden, g().StdLNrArtikel, g().StdLNrFahrzeuge, g().StdLNrFahrzeuge,
                      g().StdLNrFahrzeuge});
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        const QStringList liste = JournalAnlage::nummern(anlage->oeffnen());
        QCOMPARE(liste.size(), 3);
        const qint64 mitte =
            anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = %1").arg(liste[1])).toLongLong();
        JournalLink::handOver({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, mitte});
        w->Form_Activate();
        QVERIFY(w->cmdweiter->isEnabled());
        WindowFixture::tippen(w->txtKm, QStringLiteral("5"), nullptr, WindowFixture::ueberschrieben(true));
        const QString artikel = w->cboArtikel->text();
        w->cboArtikel->setText(QStringLiteral("gibt es nicht"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Artikel"));
        w->cmdweiter_Click();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->txtnummer->text(), liste[1]);
        QCOMPARE(gespeichert(QStringLiteral("km"), liste[1].toInt()), QStringLiteral("NULL"));
        w->cboArtikel->setText(artikel);
        w->cmdweiter_Click();
        QCOMPARE(gespeichert(QStringLiteral("km"), liste[1].toInt()), QStringLiteral("50000"));
        QCOMPARE(w->txtnummer->text(), liste[2]);
        w->cmdweiter_Click();
        QVERIFY(!w->cmdweiter->isEnabled());
        QCOMPARE(w->txtnummer->text(), liste[2]);
        w->cmdzurueck_Click();
        QCOMPARE(w->txtnummer->text(), liste[1]);
        QVERIFY(w->cmdweiter->isEnabled());
    }

    // With Enter as Tab, Enter walks the window's chain; from the time field to the weight while
    // it can be typed.
    void enterChain_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("nach");
        QTest::newRow("number") << "txtnummer"
                                << "txtdatum";
        QTest::newRow("time") << "txtzeit"
                              << "txtgewicht1";
        QTest::newRow("weight") << "txtgewicht1"
                                << "cbofahrzeug1";
        QTest::newRow("hours") << "txtH"
                               << "cboArtikel";
        QTest::newRow("driver") << "cboFahrer"
                                << "cboadresse";
        QTest::newRow("allocation") << "cbozuordnung"
                                    << "cmdok";
    }
    void enterChain()
    {
        QFETCH(QString, von);
        QFETCH(QString, nach);
        g().EnterAlsTab = 1;
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->activateWindow();
        auto *feld = w->findChild<QWidget *>(von);
        auto *cbo = qobject_cast<LookupCombo *>(feld);
        QWidget *ziel = cbo ? static_cast<QWidget *>(cbo->lineEdit()) : feld;
        ziel->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(ziel, Qt::Key_Return);
        QCoreApplication::processEvents();
        g().EnterAlsTab = 0;
        // The line of a look-up belongs to the look-up.
        QWidget *jetzt = QApplication::focusWidget();
        while (jetzt && !qobject_cast<LookupCombo *>(jetzt) && jetzt->parentWidget() &&
               (jetzt->objectName().isEmpty() || qobject_cast<LookupCombo *>(jetzt->parentWidget())))
            jetzt = jetzt->parentWidget();
        QVERIFY(jetzt);
        QCOMPARE(jetzt->objectName(), nach);
    }

    // The empty weighing typed into its field: by the tractor's exact name (the search then
    // covers every date), else by the number the first five characters begin with; what names
    // none of the listed ones gets the fixed message and changes nothing; an empty text takes
    // the tare from the vehicles. The chosen one is stored with the weighing.
    void leerverwiegungAufloesen_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<int>("nummer"); // 0: refused
        QTest::addColumn<QString>("beschriftung");
        QTest::newRow("number") << "12" << 12 << "   12  02.03.2024 06:00  7.000 kg";
        QTest::newRow("number and text") << "12abc" << 12 << "   12  02.03.2024 06:00  7.000 kg";
        QTest::newRow("half to even") << "10.5" << 10 << "   10  29.02.2024 08:30  12.340 kg  AB 1";
        QTest::newRow("tractor: the search crosses dates") << "AB 1" << 5 << "    5  01.01.2023 07:00  9.000 kg  AB 1";
        QTest::newRow("tractor, case differs") << "ab 1" << 0 << "";
        QTest::newRow("after the day after") << "13" << 0 << "";
        QTest::newRow("no empty weighing") << "14" << 0 << "";
        QTest::newRow("blanks only") << "   " << 0 << "";
        QTest::newRow("empty: tare from the vehicles") << "" << 0 << "";
    }
    void leerverwiegungAufloesen()
    {
        QFETCH(QString, getippt);
        QFETCH(int, nummer);
        QFETCH(QString, beschriftung);
        leerverwiegungenAnlegen();
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->txtdatum->setValue(QStringLiteral("20240301"));
        QTest::mouseClick(w->optw3, Qt::LeftButton);
        LookupCombo *cbo = w->cboleerverwiegung;
        const QString tagVorher = cbo->tag();
        if (nummer == 0 && !getippt.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                                QStringLiteral("Sie haben eine ungültige Leerverwiegung eingetragen"));
        w->activateWindow();
        WindowFixture::tippen(cbo, getippt, w->txtKm, WindowFixture::ueberschrieben());
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        if (getippt.isEmpty()) {
            QVERIFY(w->optw2->isChecked());
            QVERIFY(cbo->isHidden());
            QCOMPARE(w->txtleergewichtsumme->text(), QStringLiteral("0"));
            return;
        }
        if (nummer == 0) {
            QCOMPARE(g().FehlerGlobal, 1);
            QCOMPARE(cbo->text(), getippt);
            QCOMPARE(cbo->tag(), tagVorher);
            QCOMPARE(w->txtleergewichtsumme->text(), QStringLiteral("0"));
            return;
        }
        QCOMPARE(cbo->text(), beschriftung);
        QCOMPARE(cbo->tag(), QString::number(nummer));
        // Leaving again finds the same one by the number its caption begins with.
        cbo->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        w->txtKm->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(cbo->text(), beschriftung);
        g().FehlerGlobal = 0;
        w->WiegungSpeichern();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(gespeichert(QStringLiteral("Leerverwiegung, Leergewicht"), 15),
                 QStringLiteral("%1|%2").arg(nummer).arg(
                     anlage->wert(QStringLiteral("SELECT Gesamtgewicht FROM Wiegungen WHERE nummer = %1").arg(nummer))
                         .toString()));
    }

    // A loaded weighing shows its empty weighing even when it is older than the days listed;
    // entering lists the days around its date with it, each cell in its format; a row chosen
    // from the list is stored by its number.
    void leerverwiegungGeladen()
    {
        leerverwiegungenAnlegen();
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Adresse = ?, fahrer = ?, artikel = ?, Fahrzeug1 = ?, "
                                    "Fahrzeug2 = ?, Fahrzeug3 = ? WHERE nummer = 1"),
                     {g().StdLNrKunden, g().StdLNrKunden, g().StdLNrArtikel, g().StdLNrFahrzeuge, g().StdLNrFahrzeuge,
                      g().StdLNrFahrzeuge});
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Datum = '20240301', Gesamtgewicht = 200000000, "
                                    "Leergewichtverwenden = 2, Leerverwiegung = 5 WHERE nummer = 1"));
        Wiegungen *w = geoeffnet(JournalLink::Aendern);
        QVERIFY(w);
        LookupCombo *cbo = w->cboleerverwiegung;
        QCOMPARE(cbo->text(), QStringLiteral("    5  01.01.2023 07:00  9.000 kg  AB 1"));
        QCOMPARE(w->txtleergewichtsumme->text(), QStringLiteral("9.000"));
        QCOMPARE(w->txtnettogewicht->text(), QStringLiteral("11.000"));
        w->activateWindow();
        cbo->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(spalte(w->datleerverwiegung, QStringLiteral("nummer")).join(u','), QStringLiteral("5,10,11,12"));
        const QAbstractItemModel *liste = cbo->listView()->model();
        QStringList zelle, kopf;
        for (int c = 0; c < liste->columnCount(); ++c) {
            if (cbo->listView()->isColumnHidden(c))
                continue;
            zelle << liste->index(1, c).data().toString();
            kopf << liste->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(kopf.join(u'|'),
                 QStringLiteral("Nr.|Datum|Zeit|Gewicht|R|Adresse|Fahrzeug1|Schlag|Artikel|ID|Anmerkung"));
        QCOMPARE(zelle.mid(0, 7).join(u'|'), QStringLiteral("10|29.02.2024|08:30|12.340|>||AB 1"));
        cbo->chooseRow(3);
        QCOMPARE(cbo->tag(), QStringLiteral("12"));
        QCOMPARE(cbo->text(), QStringLiteral("   12  02.03.2024 06:00  7.000 kg"));
        QCOMPARE(w->txtnettogewicht->text(), QStringLiteral("13.000"));
        w->txtKm->setFocus();
        QCoreApplication::processEvents();
        g().FehlerGlobal = 0;
        w->WiegungSpeichern();
        QCOMPARE(gespeichert(QStringLiteral("Leerverwiegung, Leergewicht, Nettogewicht"), 1),
                 QStringLiteral("12|70000000|130000000"));
    }

    // The fields offered on entering the field look-up: by the owner rule the fields of the
    // built-in address whatever their state and the active ones of the chosen address; in
    // contract-delivery mode the fields of the chosen supplier's contracts of any year and state.
    void schlagListe_data()
    {
        QTest::addColumn<bool>("vertrag");
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("schlaege");
        QTest::newRow("owner rule, supplier") << false << "LIEF"
                                              << "0,21,22";
        QTest::newRow("owner rule, other address") << false << "HOF"
                                                   << "0,21,24";
        QTest::newRow("contracts of the supplier") << true << "LIEF"
                                                   << "0,24,25";
        QTest::newRow("address without contract") << true << "HOF"
                                                  << "0";
    }
    void schlagListe()
    {
        QFETCH(bool, vertrag);
        QFETCH(QString, adresse);
        QFETCH(QString, schlaege);
        vertraegeAnlegen();
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->chkvertragslieferung->setChecked(vertrag);
        QCOMPARE(w->TextAnzeigeAdresse(
                     anlage->wert(QStringLiteral("SELECT lnummer FROM Kunden WHERE kürzel = '%1'").arg(adresse))
                         .toLongLong()),
                 1);
        w->activateWindow();
        w->cboSchlag->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(spalte(w->datSchlag, QStringLiteral("nummer")).join(u','), schlaege);
    }

    // In contract-delivery mode the address look-up offers the suppliers with a contract, an
    // inactive one too, and nobody else.
    void vertragsAdressen()
    {
        vertraegeAnlegen();
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->chkvertragslieferung->setChecked(true);
        w->activateWindow();
        w->cboadresse->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        QStringList kuerzel = spalte(w->datadresse, QStringLiteral("kürzel"));
        kuerzel.removeOne(
            anlage->wert(QStringLiteral("SELECT kürzel FROM Kunden WHERE lnummer = %1").arg(g().StdLNrKunden))
                .toString());
        QCOMPARE(kuerzel.join(u','), QStringLiteral("ALTLIEF,LIEF"));
        // Nothing is marked in the shared rows.
        QCOMPARE(anlage->wert(QStringLiteral("SELECT count(*) FROM Kunden WHERE status <> 0")).toInt(), 0);
    }

    // Leaving the field look-up with another field takes its distance at once into empty
    // kilometres and asks before replacing typed hours; in contract-delivery mode the article of
    // the contract naming the field follows, also when the field stays.
    void schlagUebernahme()
    {
        const Vertraege v = vertraegeAnlegen();
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->chkvertragslieferung->setChecked(true);
        QCOMPARE(w->TextAnzeigeAdresse(v.lief), 1);
        WindowFixture::tippen(w->txtH, QStringLiteral("3"), nullptr, WindowFixture::ueberschrieben(true));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("Fahrzeit"));
        w->activateWindow();
        WindowFixture::tippen(w->cboSchlag, QStringLiteral("24"), w->txtKm, WindowFixture::ueberschrieben());
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->cboSchlag->text(), QStringLiteral("  24 Hof aktiv"));
        QCOMPARE(w->txtKm->text(), QStringLiteral("12,50"));
        QCOMPARE(w->txtH->text(), QStringLiteral("3,00"));
        QCOMPARE(w->cboArtikel->text(), QStringLiteral("MAIS Silomais"));
        // The same field again: no question, the contract's article again.
        w->TextAnzeigeArtikel(stamm.kilo);
        w->cboSchlag->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        w->txtKm->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->cboArtikel->text(), QStringLiteral("MAIS Silomais"));
    }

    // A loaded weighing's look-ups offer the rows of their lists to what leaving another field
    // takes over: the article's storage place, the tractor's trailer; the check before saving
    // resolves every field and the choices are stored.
    void geladeneUebernahmen()
    {
        lagerstellenAnlegen();
        const qint64 silo =
            anlage->wert(QStringLiteral("SELECT lnummer FROM Lagerstellen WHERE nummer = 4")).toLongLong();
        const qint64 kipper =
            anlage->wert(QStringLiteral("SELECT lnummer FROM Fahrzeuge WHERE Nummer = 2")).toLongLong();
        anlage->exec(QStringLiteral("UPDATE Artikel SET lagerstelle = ? WHERE kürzel = 'GRAS'"), {silo});
        anlage->exec(QStringLiteral("UPDATE Fahrzeuge SET Anhänger1 = ? WHERE Nummer = 1"), {kipper});
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Adresse = ?, fahrer = ?, artikel = ?, Fahrzeug1 = ?, "
                                    "Fahrzeug2 = ?, Fahrzeug3 = ?, lagerstelle = ?, zuordnung = ?, Schlag = ?"),
                     {g().StdLNrKunden, g().StdLNrKunden, stamm.gewicht, g().StdLNrFahrzeuge, g().StdLNrFahrzeuge,
                      g().StdLNrFahrzeuge, g().StdLNrLagerstellen, g().StdLNrZuordnungen, g().StdLNrSchlaege});
        Wiegungen *w = geoeffnet(JournalLink::Aendern);
        QVERIFY(w);
        QCOMPARE(w->cboArtikel->text(), QStringLiteral("MAIS Silomais"));
        w->cboArtikel->setText(QStringLiteral("GRAS"));
        g().KontrolleGlobal = 1;
        w->lookupVerlassen(w->cboArtikel);
        QCOMPARE(w->cbolagerstelle->text(), QStringLiteral("  4 Silo Nord"));
        w->cbofahrzeug1->setText(QStringLiteral("1"));
        w->lookupVerlassen(w->cbofahrzeug1);
        QCOMPARE(w->cbofahrzeug2->text(), QStringLiteral("  2 Kipper"));
        w->cmdok_Click();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(gespeichert(QStringLiteral("artikel, lagerstelle, Fahrzeug2"), 1),
                 QStringLiteral("%1|%2|%3").arg(stamm.trocken).arg(silo).arg(kipper));
    }

    // The check before the save of a loaded weighing finds the row of its caption as in the list
    // the load would have read: the stored row whatever its state, or the address that holds the
    // whole caption as its name, which comes before the short name.
    void geladeneZeilePruefen_data()
    {
        QTest::addColumn<QString>("geladen"); // short name of the weighing's address
        QTest::addColumn<QString>("erwartet"); // short name stored by the save
        QTest::newRow("active address") << "HOF" << "HOF";
        QTest::newRow("inactive address") << "RUH" << "RUH";
        QTest::newRow("caption another address's name") << "NA" << "ZW";
    }
    void geladeneZeilePruefen()
    {
        QFETCH(QString, geladen);
        QFETCH(QString, erwartet);
        const QString kunde = QStringLiteral("INSERT INTO Kunden (kürzel, Namenszeile, Aktiv) VALUES (?, ?, ?)");
        einfuegen(kunde, {"RUH", "Ruhend", 0});
        einfuegen(kunde, {"NA", "Nachbar", 1});
        einfuegen(kunde, {"ZW", "NA Nachbar", 1});
        ersteAufEingebauten();
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Adresse = (SELECT lnummer FROM Kunden WHERE kürzel = ?) "
                                    "WHERE nummer = 1"),
                     {geladen});
        Wiegungen *w = geoeffnet(JournalLink::Aendern);
        QVERIFY(w);
        g().FehlerGlobal = 0;
        w->cmdok_Click();
        QCOMPARE(anlage->dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(gespeichert(QStringLiteral("(SELECT kürzel FROM Kunden WHERE lnummer = Adresse), Adressenummer"), 1),
                 QStringLiteral("%1|%1").arg(erwartet));
    }

    // A copy takes the assignments of the weighing, but not its weight, terminal number, date or
    // time.
    void kopieren()
    {
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Gesamtgewicht = 123400000, IDWaage = 77, artikel = ? "
                                    "WHERE nummer = 1"),
                     {stamm.gewicht});
        Wiegungen *w = geoeffnet(JournalLink::Kopieren);
        QVERIFY(w);
        QCOMPARE(w->txtnummer->text(), QStringLiteral("4"));
        QCOMPARE(w->txtgewicht1->text(), QStringLiteral("0"));
        QCOMPARE(w->panID->text(), QString());
        QCOMPARE(w->txtdatum->value() + w->txtzeit->value(), QStringLiteral("20240315080503"));
        QCOMPARE(w->cboArtikel->text(), QStringLiteral("MAIS Silomais"));
    }
};

QTEST_MAIN(tst_wiegungen)
#include "tst_wiegungen.moc"
