#include "../documents/journalfixture.h"

#include "common/datacontrol.h"
#include "common/dateien.h"
#include "common/journaldevicehost.h"
#include "common/scalesettings.h"
#include "common/standardwerte.h"
#include "platform/clock.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"
#include "weighing/talvikprotokoll.h"
#include "weighing/textanzeige.h"
#include "weighing/wiegungen.h"
#include "weighing/wiegungspeicher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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

    static void tippen(NumberField *f, const QString &text)
    {
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QVERIFY(f->commit());
    }

    // A save order as the window makes it for the figures of the table.
    WiegungSpeicher::Auftrag auftrag(int modus, qint64 artikel, qint64 adresse) const
    {
        WiegungSpeicher::Auftrag a;
        a.aktion = JournalLink::Neu;
        a.nummer = 500;
        a.felder = {{QStringLiteral("nummer"), 500}, {QStringLiteral("Leergewichtverwenden"), modus}};
        a.rechnung.modus = modus;
        a.rechnung.gewicht = Currency::fromInt(12340);
        a.rechnung.leergewichtText = QStringLiteral("8.200");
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

    QString gespeichert(const QString &spalten, int nummer = 500) const
    {
        QSqlQuery q(Betrieb::datenbank());
        Db::query(q, QStringLiteral("SELECT %1 FROM Wiegungen WHERE nummer = ?").arg(spalten), {nummer});
        if (!q.next())
            return QStringLiteral("<none>");
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i)
            out << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        return out.join(u'|');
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
        const QDir reporte(Datei::imProgrammordner(Datei::Reporte));
        reporte.mkpath(QStringLiteral("."));
        QFile vorlage(reporte.filePath(QStringLiteral("Vorgänge_Wiegungen_Formular.lst")));
        QVERIFY(vorlage.open(QIODevice::WriteOnly));
    }
    void cleanup()
    {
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
        const auto antwort = WiegungSpeicher::speichern(auftrag(modus, artikelNach.value(artikel), stamm.kunde));
        QCOMPARE(int(antwort.ergebnis), int(WiegungSpeicher::Ergebnis::Gespeichert));
        QCOMPARE(gespeichert(QStringLiteral("Leergewicht, Nettogewicht, NettoTM, Preis, Betrag")), erwartet);
        // Hours times the driver's and the vehicles' rates; the built-in vehicle's are 0.
        QCOMPARE(gespeichert(QStringLiteral("FahrerKürzel, FahrerBezeichnung, FahrerKosten, FahrzeugKosten1")),
                 QStringLiteral("FA|Fahrer Franz|500000|0"));
        QCOMPARE(gespeichert(QStringLiteral("LNrAnlage, DatumAnlage, UhrzeitAenderung")),
                 QStringLiteral("0|20240315|080503"));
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
        WiegungSpeicher::Auftrag a = auftrag(1, stamm.gewicht, ohneListe ? stamm.ohneListe : stamm.kunde);
        a.aktion = JournalLink::Aendern;
        a.schluessel = anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 2")).toLongLong();
        a.nummer = a.geladeneNummer = 2;
        a.felder = {{QStringLiteral("nummer"), 2},
                    {QStringLiteral("Anmerkung"), QStringLiteral("geändert")},
                    {QStringLiteral("Kopien"), kopien}};
        const auto antwort = WiegungSpeicher::speichern(a);
        QCOMPARE(int(antwort.ergebnis), int(WiegungSpeicher::Ergebnis::Fehler));
        QVERIFY(antwort.fehler.number != 0);
        QCOMPARE(gespeichert(QStringLiteral("Anmerkung, DatumAenderung"), 2), QStringLiteral("NULL|20200101"));
        a.aktion = JournalLink::Neu;
        a.nummer = 501;
        QCOMPARE(int(WiegungSpeicher::speichern(a).ergebnis), int(WiegungSpeicher::Ergebnis::Fehler));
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

        tippen(w->txtgewicht1, QStringLiteral("12340"));
        QTest::mouseClick(w->optw2, Qt::LeftButton);
        QVERIFY(w->txtfahrzeuggewicht1->isVisibleTo(w));
        QVERIFY(!w->cboleerverwiegung->isVisibleTo(w));
        QCOMPARE(w->panleergewicht->text(), QStringLiteral(" Leergewicht aus den Stammdaten der Fahrzeuge"));
        tippen(w->txtfahrzeuggewicht1, QStringLiteral("7000"));
        tippen(w->txtfahrzeuggewicht2, QStringLiteral("1200"));
        QCOMPARE(w->txtleergewichtsumme->text(), QStringLiteral("8.200"));
        QTest::mouseClick(w->optw3, Qt::LeftButton);
        QVERIFY(w->cboleerverwiegung->isVisibleTo(w));
        QVERIFY(!w->txtfahrzeuggewicht1->isVisibleTo(w));
        QTest::mouseClick(w->optw2, Qt::LeftButton);
        tippen(w->txtTM, QStringLiteral("32,5"));

        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(gespeichert(QStringLiteral("Datum, Zeit, Gesamtgewicht, Leergewichtverwenden, Leergewicht, "
                                            "Nettogewicht, NettoTM, Fahrzeug2leergewicht, Ok, Richtung, FormularName, "
                                            "Kopien, Adressebezeichnung, LNrAnlage, DatumAnlage"),
                             4),
                 QStringLiteral("20240315|080503|123400000|1|82000000|41400000|13455000|12000000|1|0|"
                                "Vorgänge_Wiegungen_Formular|1|nicht zugeordnet|0|20240315"));
        QCOMPARE(g().JournalNummer, 4.0);
    }

    // A number another weighing has is refused on a new weighing and on a change that edits it;
    // a change keeping its own number is stored.
    void nummerVorhanden()
    {
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        tippen(w->txtnummer, QStringLiteral("2"));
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
        JournalLink::uebergeben({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, eins});
        w->Form_Activate();
        QCOMPARE(w->txtnummer->text(), QStringLiteral("1"));
        tippen(w->txtnummer, QStringLiteral("2"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
        w->WiegungSpeichern();
        QCOMPARE(gespeichert(QStringLiteral("count(*)"), 2), QStringLiteral("1"));
        tippen(w->txtnummer, QStringLiteral("1"));
        g().FehlerGlobal = 0;
        w->WiegungSpeichern();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(gespeichert(QStringLiteral("LNrAenderung, DatumAenderung"), 1), QStringLiteral("0|20240315"));
    }

    // A change writes what differs from the row it loaded: a column another workstation stored
    // meanwhile and this window left alone is kept; a value changed and changed back is stored.
    void aenderungSchreibtUnterschiede()
    {
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Adresse = ?, fahrer = ?, artikel = ?, Fahrzeug1 = ?, "
                                    "Fahrzeug2 = ?, Fahrzeug3 = ?, km = 30000, Anmerkung = 'alt' WHERE nummer = 1"),
                     {g().StdLNrKunden, g().StdLNrKunden, g().StdLNrArtikel, g().StdLNrFahrzeuge, g().StdLNrFahrzeuge,
                      g().StdLNrFahrzeuge});
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        const qint64 eins = anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 1")).toLongLong();
        JournalLink::uebergeben({QStringLiteral("Wiegungen"), 44, JournalLink::Aendern, eins});
        w->Form_Activate();
        anlage->exec(QStringLiteral("UPDATE Wiegungen SET Anmerkung = 'anderswo' WHERE nummer = 1"));
        tippen(w->txtKm, QStringLiteral("5"));
        w->WiegungSpeichern();
        QCOMPARE(gespeichert(QStringLiteral("km, Anmerkung"), 1), QStringLiteral("50000|anderswo"));
        tippen(w->txtKm, QStringLiteral("3"));
        w->WiegungSpeichern();
        QCOMPARE(gespeichert(QStringLiteral("km"), 1), QStringLiteral("30000"));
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
        JournalLink::uebergeben({QStringLiteral("Wiegungen"), 44, JournalLink::Stornieren, eins});
        w->Form_Activate();
        QCOMPARE(w->txtnummer->text(), QStringLiteral("4"));
        QCOMPARE(w->txtgewicht1->text(), QStringLiteral("-12.340,00"));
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
    }
    void richtung()
    {
        QFETCH(int, linksAusgang);
        QFETCH(int, klicks);
        QFETCH(QString, text);
        QFETCH(int, gespeichert);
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
        anlage->exec(QStringLiteral("INSERT INTO Kunden (aktiv, Namenszeile) VALUES (1, 'Benutzer')"));
        g().BenutzerNr = anlage->wert(QStringLiteral("SELECT max(lnummer) FROM Kunden")).toLongLong();
        QString rechte(23, u'2');
        rechte[22] = u'1';
        g().Rechte = Rights(rechte, true);
        anlage->exec(QStringLiteral("INSERT INTO System (Kunde, Benutzername, Anmerkung) VALUES (?, 'probe', ?)"),
                     {g().BenutzerNr, rechte});
        w->Form_Activate();
        QCOMPARE(w->nurLesen(), 1);
        g().FehlerGlobal = 7;
        w->WiegungSpeichern();
        QCOMPARE(g().FehlerGlobal, 7);
        QCOMPARE(anlage->wert(QStringLiteral("SELECT count(*) FROM Wiegungen")).toInt(), 3);
    }

    // A weight beyond the field's limits gets the field's message; a whole-number part of 0 passes.
    void gewichtAusserhalb()
    {
        Wiegungen *w = neueWiegung();
        QVERIFY(w);
        w->txtgewicht1->setFocus();
        w->txtgewicht1->selectAll();
        QTest::keyClicks(w->txtgewicht1, QStringLiteral("100000000"));
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Gewicht ist ungültig"));
        QVERIFY(!w->txtgewicht1->commit());
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        tippen(w->txtgewicht1, QStringLiteral("-0,5"));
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
                sichtbar << w.tabwiegungen->tabText(i);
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
        QTest::newRow("gültig") << gut << true << "12.340,00"
                                << "0012"
                                << "20240315" << QByteArray("<OC02><OS04><RN>");
        QTest::newRow("Status 01") << QByteArray(gut).replace(1, 2, "01") << true << "0,00"
                                   << ""
                                   << "20240101" << QByteArray("<OC02><OS04><RN>");
        QTest::newRow("67 Zeichen") << gut + ' ' << true << "0,00"
                                    << ""
                                    << "20240101" << QByteArray("<OC02><OS04><RN>");
        QTest::newRow("Port zu") << gut << false << "0,00"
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
        line.geraet = [&](const QByteArray &befehl) { return befehl == "<RN>" ? antwort : QByteArray(); };
        if (!offen) {
            line.close();
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht von der Waage"));
        }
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
        if (gewicht == QLatin1String("0,00"))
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
        QCOMPARE(w->txtgewicht1->text(), QStringLiteral("500,00"));
    }

    // A Null column keeps the value read before; a settings table without its row stops the
    // reading with the fixed message, and the window's mode stays as its load set it.
    void einstellungenFehler()
    {
        ScaleSettings s;
        s.WaageQ1 = 7;
        s.WiegungBildpfad = QStringLiteral("/alt");
        anlage->exec(QStringLiteral("UPDATE EinstellungenWaage SET Q1 = NULL, Abstand = 250"));
        QVERIFY(!EinstellungenLaden(Betrieb::datenbank(), s));
        QCOMPARE(s.WaageQ1, 7);
        QCOMPARE(s.WaageLichtschrankenAbstand, 250);
        s.WiegungBildpfad = QStringLiteral("/alt");

        anlage->exec(QStringLiteral("DELETE FROM Einstellungen"));
        const auto fehler = EinstellungenLaden(Betrieb::datenbank(), s);
        QVERIFY(fehler);
        QCOMPARE(einstellungenLadenMeldung(*fehler),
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
                                   << int(Beschriftung::Nummer3) << "  5 Silo Nord";
        QTest::newRow("three digits")
            << "INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv) VALUES (123, 'Halle', 1)"
            << int(Beschriftung::Nummer3) << "123 Halle";
        QTest::newRow("last three digits")
            << "INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv) VALUES (1234, 'Halle', 1)"
            << int(Beschriftung::Nummer3) << "234 Halle";
        QTest::newRow("field, four places")
            << "INSERT INTO Schläge (Nummer, Bezeichnung, Aktiv) VALUES (7, 'Hinterfeld', 1)"
            << int(Beschriftung::Nummer4) << "   7 Hinterfeld";
        QTest::newRow("no name") << "INSERT INTO Lagerstellen (nummer, bezeichnung, aktiv) VALUES (12, NULL, 1)"
                                 << int(Beschriftung::Nummer3) << " 12 ";
    }
    void beschriftung()
    {
        QFETCH(QString, sql);
        QFETCH(int, layout);
        QFETCH(QString, text);
        const qint64 key = einfuegen(sql);
        const QString tabelle = sql.section(u' ', 2, 2);
        DataControl dat;
        dat.setDatabase(Betrieb::datenbank());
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
};

QTEST_MAIN(tst_wiegungen)
#include "tst_wiegungen.moc"
