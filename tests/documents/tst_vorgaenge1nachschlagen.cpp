// The document editor's look-up fields driven by real keystrokes and mouse presses: what typed
// text resolves to, or which message refuses it; a press on the tax group or price list while
// an article is unfinished; Enter; and the customer's and the article's data carried into the
// document, also when one of their steps fails.
#include "editoreingabe.h"

#include "common/steps.h"
#include "support/anweisungen.h"



#include <cstring>
#include <functional>

namespace {

// The reads of the rows' article list, not of one article by its key.
struct Artikellisten : Anweisungen
{
    Artikellisten()
        : Anweisungen([](const char *sql) {
              return std::strncmp(sql, "select lnummer, \"kürzel\", bezeichnung, Verrechnungeinheit", 55) == 0 &&
                     !std::strstr(sql, "where lnummer = ");
          })
    {
    }
};

// The reads of the representatives' whole list at once, not of a chunk of it.
struct Vertreterlisten : Anweisungen
{
    Vertreterlisten()
        : Anweisungen([](const char *sql) {
              return std::strstr(sql, "from Kunden") && std::strstr(sql, "ZuordnungMitarbeiter = 1") &&
                     !std::strstr(sql, " LIMIT ");
          })
    {
    }
};

} // namespace

class tst_vorgaenge1nachschlagen : public QObject
{
    Q_OBJECT
    std::unique_ptr<Anlage> anlage;
    qint64 tourNord = 0;

private slots:
    void init()
    {
        anlage = std::make_unique<Anlage>();
        Anlage &a = *anlage;
        a.exec("insert into Touren (nummer, bezeichnung, aktiv) values (5, 'Nord', 1), "
               "(6, 'S''üd \"100%_*', 1), (7, 'Sx', 1)");
        tourNord = a.wert("select lnummer from Touren where nummer = 5").toLongLong();
        a.exec("insert into \"Steuersätze\" (nummer, bezeichnung, aktiv, Prozent) values (12, 'Zwölf', 1, 120000)");
        a.exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
               "lagerstelle, gebinde1, Text) values ('A1', 'Apfel', 1, 'a', 2, 2, 2, 1, ' Ein Apfel '), "
               "('77', 'Apfelsaft', 1, 'b', 2, 999, 2, 1, 'Saft')");
        a.exec("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungMitarbeiter) values "
               "('10', 'Maier', 'Mitarbeiter Eins', 1, 1)");
        g().FilterArtikel = 0;
    }
    void cleanup()
    {
        anlage.reset();
        g().EnterAlsTab = 0;
        g().FilterArtikel = 0;
    }

    // Typed text to key, or the field's message, the focus back in the field and the page holding
    // it in front. The refusal disarms the checks, so the look-up the user clicked into, which
    // holds a text of no row, loses the focus again without a message of its own. Quotes, % and _
    // are literal; letter case counts.
    void kopf_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("anzeige"); // empty: refused
        QTest::addColumn<int>("seite");
        QTest::newRow("name") << "cbotour"
                              << "Nord"
                              << "  5 Nord" << 0;
        QTest::newRow("number") << "cbotour"
                                << "5"
                                << "  5 Nord" << 0;
        QTest::newRow("number before a name") << "cbotour"
                                              << "5 Süd"
                                              << "  5 Nord" << 0;
        QTest::newRow("quotes, %, _ and * as typed") << "cbotour"
                                                     << "S'üd \"100%_*"
                                                     << "  6 S'üd \"100%_*" << 0;
        QTest::newRow("empty: built-in row") << "cbotour"
                                             << ""
                                             << "  0 nicht zugeordnet" << 0;
        QTest::newRow("lower case") << "cbotour"
                                    << "nord"
                                    << "" << 0;
        QTest::newRow("% is no wildcard") << "cbotour"
                                          << "S%"
                                          << "" << 0;
        QTest::newRow("beyond a 16-bit number") << "cbotour"
                                                << "9e9"
                                                << "" << 0;
        QTest::newRow("bank on the payment page") << "cbobankverbindung"
                                                  << "nirgends"
                                                  << "" << 1;
        QTest::newRow("representative by name line") << "cbovertreter"
                                                     << "Mitarbeiter Eins"
                                                     << "10 Mitarbeiter Eins" << 0;
        QTest::newRow("representative by short name") << "cbovertreter"
                                                      << "10 egal"
                                                      << "10 Mitarbeiter Eins" << 0;
        QTest::newRow("representative empty") << "cbovertreter"
                                              << ""
                                              << "" << 0;
    }
    void kopf()
    {
        QFETCH(QString, feld);
        QFETCH(QString, eingabe);
        QFETCH(QString, anzeige);
        QFETCH(int, seite);
        vorgaenge1 *w = anlage->oeffnen(7, JournalLink::Neu);
        auto *cbo = w->findChild<LookupCombo *>(feld);
        w->tabStamm->setCurrentIndex(seite);
        const QString tagVorher = cbo->tag();
        WindowFixture::tippen(cbo, eingabe, nullptr, WindowFixture::geklickt());
        if (anzeige.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht vorhanden"));
        // The payment page is left for a field of its own.
        w->cbostandort->setText(QStringLiteral("kaputt"));
        WindowFixture::betreten(seite == 0   ? static_cast<QWidget *>(w->cbostandort->lineEdit())
                                : seite == 1 ? static_cast<QWidget *>(w->txtbetragbezahlt)
                                             : w->txtkopien1,
                                WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(anlage->env.dialogs().shown().size(), anzeige.isEmpty() ? 1 : 0);
        if (anzeige.isEmpty()) {
            QCOMPARE(w->cbostandort->text(), QStringLiteral("kaputt"));
            QCOMPARE(g().FehlerGlobal, 1);
            QCOMPARE(g().KontrolleGlobal, 1); // armed again as the focus came back
            QCOMPARE(w->tabStamm->currentIndex(), seite);
            QVERIFY(cbo->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(cbo->text(), eingabe);
            QCOMPARE(cbo->tag(), tagVorher);
        } else {
            QCOMPARE(g().FehlerGlobal, 0);
            QCOMPARE(cbo->text(), anzeige);
        }
    }

    // The VAT rate of a row: a name, or the number in the first three characters, blanks
    // ignored; the rate is shown with its percentage.
    void ustsatz_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("anzeige");
        QTest::newRow("name") << "Zwölf"
                              << " 12 12%";
        QTest::newRow("blank inside the number") << "1 2"
                                                 << " 12 12%";
        QTest::newRow("number, not percentage") << "2%"
                                                << "  2 7%";
        QTest::newRow("empty: number 0") << ""
                                         << "  0 0%";
        QTest::newRow("lower-case name") << "zwölf"
                                         << "";
    }
    void ustsatz()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, anzeige);
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        w->cboArtikel[0]->setText(QStringLiteral("A1 Apfel"));
        WindowFixture::tippen(w->cboustsatz[0], eingabe, nullptr, WindowFixture::geklickt());
        if (anzeige.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Umsatzsteuersatz"));
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        if (!anzeige.isEmpty())
            QCOMPARE(w->cboustsatz[0]->text(), anzeige);
        else
            QVERIFY(w->cboustsatz[0]->isAncestorOf(QApplication::focusWidget()));
    }

    // The article and the address: an exact name first, then the short name before the first
    // blank; a resolved article brings its data into the row.
    void artikelUndAdresse_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("anzeige");
        QTest::addColumn<int>("kuerzelFilter");
        QTest::newRow("article by name") << "cboArtikel_0"
                                         << "Apfel"
                                         << "A1 Apfel" << 0;
        QTest::newRow("article by short name") << "cboArtikel_0"
                                               << "77 irgendwas"
                                               << "77 Apfelsaft" << 0;
        QTest::newRow("article by short name, filtered") << "cboArtikel_0"
                                                         << "A1"
                                                         << "A1 Apfel" << 1;
        QTest::newRow("article lower case") << "cboArtikel_0"
                                            << "apfel"
                                            << "" << 0;
        QTest::newRow("article after a blank") << "cboArtikel_0"
                                               << " Apfel"
                                               << "A1 Apfel" << 0;
        QTest::newRow("short name after a blank") << "cboArtikel_0"
                                                  << " 77"
                                                  << "" << 0;
        QTest::newRow("article empty") << "cboArtikel_0"
                                       << ""
                                       << "" << 0;
        QTest::newRow("address by name line") << "cboKunde"
                                              << "Kunde Eins"
                                              << "K1 Kunde Eins" << 0;
        QTest::newRow("address by short name, filtered") << "cboKunde"
                                                         << "I1"
                                                         << "I1 Interessent" << 1;
        QTest::newRow("address lower case") << "cboKunde"
                                            << "kunde eins"
                                            << "" << 0;
        QTest::newRow("address of another role") << "cboKunde"
                                                 << "L1"
                                                 << "" << 0;
    }
    void artikelUndAdresse()
    {
        QFETCH(QString, feld);
        QFETCH(QString, eingabe);
        QFETCH(QString, anzeige);
        QFETCH(int, kuerzelFilter);
        g().FilterArtikel = kuerzelFilter;
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        auto *cbo = w->findChild<LookupCombo *>(feld);
        WindowFixture::tippen(cbo, eingabe, nullptr, WindowFixture::geklickt());
        if (anzeige.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht vorhanden"));
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, anzeige.isEmpty() ? 1 : 0);
        if (anzeige.isEmpty()) {
            QVERIFY(cbo->isAncestorOf(QApplication::focusWidget()));
            return;
        }
        QCOMPARE(cbo->text(), anzeige);
        if (feld == "cboArtikel_0") {
            // The article's data: its storage place and unit, and its text for the position.
            QVERIFY(!w->cbolagerstelle[0]->text().isEmpty());
            const Belegposition &p = w->positionen()[1];
            QCOMPARE(p.lagerstelle, qint64(2));
            if (anzeige.startsWith("A1")) {
                QCOMPARE(p.text.value().trimmed(), QStringLiteral("Ein Apfel"));
                QCOMPARE(p.einheit, qint64(2));
                QVERIFY(!w->paneinheit[0]->text().trimmed().isEmpty());
            } else {
                // Its unit names no row: that step alone is skipped, silently.
                QCOMPARE(p.text.value().trimmed(), QStringLiteral("Saft"));
                QVERIFY(w->paneinheit[0]->text().trimmed().isEmpty());
            }
        } else {
            QVERIFY(!w->txtrechnungsadresse[1]->text().trimmed().isEmpty());
        }
    }

    // A press on the tax group or the price list is seen before the pending check of an
    // unfinished article: no message, the mark is used up; a press elsewhere gets the message.
    void druckVorPruefung_data()
    {
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<bool>("meldung");
        QTest::newRow("tax group") << "cbosteuergruppe" << false;
        QTest::newRow("price list") << "cbopreisliste" << false;
        QTest::newRow("payment terms") << "cbozahlungsziel" << true;
    }
    void druckVorPruefung()
    {
        QFETCH(QString, ziel);
        QFETCH(bool, meldung);
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        w->tabStamm->setCurrentIndex(0);
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("gibt es nicht"), nullptr, WindowFixture::geklickt());
        if (meldung)
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Artikel"));
        auto *cbo = w->findChild<LookupCombo *>(ziel);
        WindowFixture::betreten(cbo->lineEdit(), WindowFixture::Eingabe::Klick);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(anlage->env.dialogs().shown().size(), meldung ? 1 : 0);
        QCOMPARE(w->ArtikelfehlerIgnorieren, 0);
        QCOMPARE(g().FehlerGlobal, meldung ? 1 : 0);
        if (!meldung) {
            QVERIFY(cbo->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(w->cboArtikel[0]->text(), QStringLiteral("gibt es nicht"));
        }
    }

    // Leaving the price list settles net or gross, also while the checks are disarmed.
    void preisliste()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        anlage->exec("insert into Preislisten (nummer, bezeichnung, aktiv, netto) values (2, 'Brutto', 1, 0)");
        w->tabStamm->setCurrentIndex(0);
        w->NettoPreise = 1;
        WindowFixture::tippen(w->cbopreisliste, QStringLiteral("Brutto"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->NettoPreise, 0);
        QCOMPARE(w->panuepreis->text(), QStringLiteral("Bruttopreis"));
        WindowFixture::tippen(w->cbopreisliste, QStringLiteral("1"), nullptr, WindowFixture::geklickt());
        g().KontrolleGlobal = 0;
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        // Disarmed: no check, the list's current row decides, the checks are armed again.
        QCOMPARE(g().KontrolleGlobal, 1);
        QCOMPARE(w->panuepreis->text(),
                 w->NettoPreise == 1 ? QStringLiteral("Nettopreis") : QStringLiteral("Bruttopreis"));
    }

    // Enter moves along the head; from the tour to the stock mark when the kind offers it.
    void enter_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("tax group") << 1 << "cbosteuergruppe"
                                   << "cbopreisliste";
        QTest::newRow("tour, offer") << 1 << "cbotour"
                                     << "chkVerarbeitet";
        QTest::newRow("tour, invoice") << 7 << "cbotour"
                                       << "chkRe";
        QTest::newRow("representative") << 1 << "cbovertreter"
                                        << "cbotour";
        QTest::newRow("address") << 1 << "cboKunde"
                                 << "cboArtikel_0";
    }
    void enter()
    {
        QFETCH(int, art);
        QFETCH(QString, feld);
        QFETCH(QString, ziel);
        g().EnterAlsTab = 1;
        vorgaenge1 *w = anlage->oeffnen(art, JournalLink::Neu);
        w->tabStamm->setCurrentIndex(0);
        auto *cbo = w->findChild<LookupCombo *>(feld);
        w->cboArtikel[0]->setText(QStringLiteral("A1 Apfel"));
        if (feld == "cboKunde") {
            WindowFixture::tippen(cbo, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
            cbo->closeUp();
        } else
            QTest::mouseClick(cbo->lineEdit(), Qt::LeftButton);
        WindowFixture::warten();
        QTest::keyClick(cbo->lineEdit(), Qt::Key_Return);
        WindowFixture::warten();
        QWidget *z = w->findChild<QWidget *>(ziel);
        QVERIFY2(z == QApplication::focusWidget() || z->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
    }

    // The customer's data: his references where they name a real row, the settings' otherwise, a
    // key no list holds as the built-in row; print defaults of the kind; the address blocks. A
    // failing step leaves the others done and says nothing.
    void kundendaten_data()
    {
        QTest::addColumn<QString>("fehler");
        QTest::newRow("all steps") << "";
        QTest::newRow("tours gone") << "touren";
        QTest::newRow("no customer row") << "kunde";
    }
    void kundendaten()
    {
        QFETCH(QString, fehler);
        Anlage &a = *anlage;
        a.exec("update Kunden set Tour = ?, steuergruppe = 1, Mitarbeiter = 99999, Bankverbindung = 99999, "
               "\"Straße\" = 'Weg 1', Plz = '1234', Anrede = 'Herr', Formularangebot = ' ' where lnummer = ?",
               {tourNord, a.kunde});
        a.exec("update Einstellungen set Bankverbindung = 99999");
        a.exec("update Einstellungformulare set Drucker = 'vorgänge_angebote_formular_kurz', formular = 1, "
               "Kopien = 3 where nummer = 1");
        a.exec("update Einstellungformulare set Drucker = ' ', formular = 0, Kopien = 0 where nummer = 2");
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Neu);
        w->cbobankverbindung->setText(QStringLiteral("alt"));
        if (fehler == "touren")
            a.exec("alter table Touren rename to Touren_alt");
        if (fehler == "kunde") {
            w->datKunde->setRecordSource(QStringLiteral("select * from Kunden where 0"));
            w->datKunde->refresh();
        } else {
            w->cboKunde->completeList();
            QVERIFY(w->datKunde->findFirst(QStringLiteral("lnummer"), a.kunde));
        }
        const QString tourVorher = w->cbotour->text();
        w->KundendatenLaden();
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        if (fehler == "kunde") {
            QCOMPARE(w->cbotour->text(), tourVorher);
            QVERIFY(w->txtrechnungsadresse[1]->text().isEmpty());
            return;
        }
        QCOMPARE(w->txtadresse->text(), QStringLiteral(" Weg 1 1234 Dorf"));
        QCOMPARE(w->cbotour->text(), fehler == "touren" ? tourVorher : QStringLiteral("  5 Nord"));
        QCOMPARE(w->cbosteuergruppe->text(), QStringLiteral("  1 Inland"));
        QCOMPARE(w->cbovertreter->tag(), QString::number(g().StdLNrKunden));
        QCOMPARE(w->cbobankverbindung->text().mid(1, 2), QStringLiteral(" 0"));
        QCOMPARE(w->cboLLFilter[0]->currentText(), QStringLiteral("Vorgänge_Angebote_Formular_kurz"));
        QCOMPARE(w->cbodrucker1->currentIndex(), 1);
        QCOMPARE(w->txtkopien1->value(), Currency::fromInt(3));
        QCOMPARE(w->cboLLFilter[1]->currentText(), QStringLiteral(" "));
        QCOMPARE(w->cborechnungsadresse->currentText(), QStringLiteral("Kunde Weg 1 1234 Dorf"));
        QCOMPARE(w->txtrechnungsadresse[0]->text(), QStringLiteral("Herr "));
        QCOMPARE(w->txtlieferadresse[4]->text(), QStringLiteral("1234 Dorf"));
    }

    // After a code of no address was refused, the customer chosen from the list by Down and
    // Enter brings its data into the head, as one typed would: price list, tax group, payment term.
    void nachAbgelehnterAdresseGewaehlt_data()
    {
        QTest::addColumn<int>("enterAlsTab");
        QTest::newRow("Enter presses Ok") << 0;
        QTest::newRow("Enter as Tab") << 1;
    }
    void nachAbgelehnterAdresseGewaehlt()
    {
        QFETCH(int, enterAlsTab);
        Anlage &a = *anlage;
        g().EnterAlsTab = enterAlsTab;
        a.exec("insert into Preislisten (nummer, bezeichnung, aktiv, netto, DatumVon, DatumBis) values "
               "(4, 'Handel', 1, 1, '20000101', '20991231')");
        a.exec("insert into Zahlungsziele (nummer, bezeichnung, aktiv) values (6, '30 Tage', 1)");
        a.exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values ((select lnummer from "
               "Artikel where \"kürzel\" = 'A1'), (select lnummer from Preislisten where nummer = 4), 70000, 0, 0, 0)");
        a.exec("update Kunden set preisliste = (select lnummer from Preislisten where nummer = 4), steuergruppe = 1, "
               "zahlungsziel = (select lnummer from Zahlungsziele where nummer = 6) where lnummer = ?",
               {a.kunde});
        vorgaenge1 *w = a.oeffnen(7, JournalLink::Neu);
        QLineEdit *zeile = w->cboKunde->lineEdit();
        a.echteMeldungen();
        WindowFixture::tippen(w->cboKunde, QStringLiteral("XY"), nullptr, WindowFixture::geklickt());
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Adresse ist nicht vorhanden"));
        WindowFixture::betreten(w->txtdatum, WindowFixture::Eingabe::Klick);
        QTRY_COMPARE(a.env.dialogs().shown().size(), 1);
        QTest::qWait(300); // whatever the activation and the focus events still do
        QCOMPARE(a.env.dialogs().pending(), 0);
        QVERIFY(w->cboKunde->isAncestorOf(QApplication::focusWidget()));
        zeile->selectAll();
        QTest::keyClick(zeile, Qt::Key_Delete);
        QTest::keyClick(zeile, Qt::Key_Down);
        WindowFixture::warten();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        WindowFixture::warten();
        if (w->cboKunde->isAncestorOf(QApplication::focusWidget()))
            WindowFixture::betreten(w->cboArtikel[0], WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        QCOMPARE(w->cboKunde->tag(), QString::number(a.kunde));
        QCOMPARE(w->cbopreisliste->text().trimmed(), QStringLiteral("4 Handel"));
        QCOMPARE(w->cbosteuergruppe->text(), QStringLiteral("  1 Inland"));
        QCOMPARE(w->cbozahlungsziel->text().trimmed(), QStringLiteral("6 30 Tage"));
        QCOMPARE(w->NettoPreise, 1);
        QCOMPARE(w->panuepreis->text(), QStringLiteral("Nettopreis"));
        // A row then takes its price from the customer's list.
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Apfel"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtmenge[0], WindowFixture::Eingabe::Klick);
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("3"), w->txtInfo, WindowFixture::zeichenweise());
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        QCOMPARE(w->txtPreis[0]->value(), Currency::fromInt(7));
    }

    // After a refused address, the customer taken from the list by Down and Enter brings its data
    // at once, before the field is left, whether Enter steps on or only takes the row: price
    // list, tax group, payment term, net or gross captions and the proposed price. A price typed
    // then under the caption shown is stored with that meaning: read back from the plant file, a
    // gross price of 11,90 at 19 % gives 10,00 net, a net one 11,90 net.
    void adresseNachAblehnungGewaehlt_data()
    {
        QTest::addColumn<int>("enterAlsTab");
        QTest::addColumn<int>("netto");
        QTest::addColumn<QString>("ueberschrift");
        QTest::addColumn<QString>("nettosumme");
        QTest::addColumn<QString>("bruttosumme");
        QTest::newRow("Enter takes the row, gross list") << 0 << 0 << "Bruttopreis"
                                                         << "100"
                                                         << "119";
        QTest::newRow("Enter takes the row, net list") << 0 << 1 << "Nettopreis"
                                                       << "119"
                                                       << "141,61";
        QTest::newRow("Enter as Tab, gross list") << 1 << 0 << "Bruttopreis"
                                                  << "100"
                                                  << "119";
        QTest::newRow("Enter as Tab, net list") << 1 << 1 << "Nettopreis"
                                                << "119"
                                                << "141,61";
    }
    void adresseNachAblehnungGewaehlt()
    {
        QFETCH(int, enterAlsTab);
        QFETCH(int, netto);
        QFETCH(QString, ueberschrift);
        QFETCH(QString, nettosumme);
        QFETCH(QString, bruttosumme);
        Anlage &a = *anlage;
        g().EnterAlsTab = enterAlsTab;
        a.exec("insert into Preislisten (nummer, bezeichnung, aktiv, netto, DatumVon, DatumBis) values "
               "(4, 'Handel', 1, ?, '20000101', '20991231')",
               {netto});
        a.exec("insert into Zahlungsziele (nummer, bezeichnung, aktiv) values (6, '30 Tage', 1)");
        a.exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values ((select lnummer from "
               "Artikel where \"kürzel\" = 'A1'), (select lnummer from Preislisten where nummer = 4), 95000, 0, 0, 0)");
        a.exec("update Kunden set preisliste = (select lnummer from Preislisten where nummer = 4), steuergruppe = "
               "(select lnummer from Steuergruppen where nummer = 1), zahlungsziel = (select lnummer from "
               "Zahlungsziele where nummer = 6) where lnummer = ?",
               {a.kunde});
        a.exec("delete from Steuertabellen where Artikelgruppe = 2");
        a.exec("insert into Steuertabellen (Artikelgruppe, steuergruppe, verkaufustsatz) values (2, (select lnummer "
               "from Steuergruppen where nummer = 1), (select lnummer from \"Steuersätze\" where Prozent = 190000))");
        vorgaenge1 *w = a.oeffnen(7, JournalLink::Neu);
        a.echteMeldungen();
        const auto taste = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
            WindowFixture::warten();
        };
        const auto schreiben = [](const QString &text) {
            for (const QChar ch : text)
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            WindowFixture::warten();
        };
        // From the number to the address by the keys that step on.
        for (int i = 0; i < 6 && !w->cboKunde->isAncestorOf(QApplication::focusWidget()); ++i)
            taste(enterAlsTab == 1 ? Qt::Key_Return : Qt::Key_Tab, enterAlsTab == 1 ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY(w->cboKunde->isAncestorOf(QApplication::focusWidget()));
        schreiben(QStringLiteral("XY"));
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Die Adresse ist nicht vorhanden"));
        taste(enterAlsTab == 1 ? Qt::Key_Return : Qt::Key_Tab);
        QTRY_COMPARE(a.env.dialogs().shown().size(), 1);
        QTest::qWait(300); // whatever the activation and the focus events still do
        QVERIFY(w->cboKunde->isAncestorOf(QApplication::focusWidget()));
        taste(Qt::Key_A, Qt::ControlModifier);
        schreiben(QStringLiteral("Kun"));
        taste(Qt::Key_Down);
        taste(Qt::Key_Return);
        QCOMPARE(w->cboKunde->tag(), QString::number(a.kunde));
        QCOMPARE(w->cboKunde->isAncestorOf(QApplication::focusWidget()), enterAlsTab == 0);
        QCOMPARE(w->cbopreisliste->text().trimmed(), QStringLiteral("4 Handel"));
        QCOMPARE(w->cbosteuergruppe->text(), QStringLiteral("  1 Inland"));
        QCOMPARE(w->cbozahlungsziel->text().trimmed(), QStringLiteral("6 30 Tage"));
        QCOMPARE(w->NettoPreise, netto);
        QCOMPARE(w->panuepreis->text(), ueberschrift);
        // The row is priced from the customer's list, and the price typed over it is stored.
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Apfel"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtmenge[0], WindowFixture::Eingabe::Klick);
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("10"), w->txtPreis[0], WindowFixture::zeichenweise());
        QCOMPARE(w->txtPreis[0]->value(), c("9,5"));
        WindowFixture::tippen(w->txtPreis[0], QStringLiteral("11,9"), w->txtrabatt[0], WindowFixture::zeichenweise());
        QCOMPARE(w->txtbetrag[0]->value(), c("119"));
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        const qint64 beleg = a.id("select max(lnummer) from \"Vorgänge\"");
        QCOMPARE(a.wert("select Kunde from \"Vorgänge\" where lnummer = ?", {beleg}).toLongLong(), a.kunde);
        QCOMPARE(a.wert("select netto from \"Vorgänge\" where lnummer = ?", {beleg}).toInt(), netto);
        QCOMPARE(a.wert("select preisliste from \"Vorgänge\" where lnummer = ?", {beleg}).toLongLong(),
                 a.id("select lnummer from Preislisten where nummer = 4"));
        QCOMPARE(Currency::fromSql(a.wert("select Preis from Bewegungen where Vorgang = ?", {beleg})), c("11,9"));
        QCOMPARE(Currency::fromSql(a.wert("select Nettosumme from \"Vorgänge\" where lnummer = ?", {beleg})).toString(2),
                 c(qPrintable(nettosumme)).toString(2));
        QCOMPARE(Currency::fromSql(a.wert("select Bruttosumme from \"Vorgänge\" where lnummer = ?", {beleg})).toString(2),
                 c(qPrintable(bruttosumme)).toString(2));
    }

    // The price list a document is priced by: a customer's own list or else the settings' one
    // (the plant's sales list); a supplier's own list only, so that a purchase from a supplier
    // without one proposes no sales price. The document is net or gross as the list it is
    // priced by.
    void preislisteDerAdresse_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("liste"); // the address's: "einkauf", "keine" or "fehlt"
        QTest::addColumn<QString>("kopf");
        QTest::addColumn<QString>("preis");
        QTest::addColumn<int>("netto");
        QTest::newRow("offer, customer without a list") << 1 << "Kunde Eins"
                                                        << "keine"
                                                        << "1 Standardpreisliste"
                                                        << "11,9" << 1;
        QTest::newRow("invoice, customer's own list") << 7 << "Kunde Eins"
                                                      << "einkauf"
                                                      << "5 Einkauf"
                                                      << "8" << 0;
        QTest::newRow("supplier order, supplier's own list") << 13 << "Lieferant Eins"
                                                             << "einkauf"
                                                             << "5 Einkauf"
                                                             << "8" << 0;
        QTest::newRow("supplier order, supplier without a list") << 13 << "Lieferant Eins"
                                                                 << "keine"
                                                                 << "0 nicht zugeordnet"
                                                                 << "0" << 1;
        QTest::newRow("incoming invoice, supplier's list deleted") << 17 << "Lieferant Eins"
                                                                   << "fehlt"
                                                                   << "0 nicht zugeordnet"
                                                                   << "0" << 1;
    }
    void preislisteDerAdresse()
    {
        QFETCH(int, art);
        QFETCH(QString, adresse);
        QFETCH(QString, liste);
        QFETCH(QString, kopf);
        QFETCH(QString, preis);
        QFETCH(int, netto);
        Anlage &a = *anlage;
        a.exec("update Preislisten set netto = 1, bezeichnung = 'Standardpreisliste' where nummer = 1");
        a.exec("update Einstellungen set preisliste = (select lnummer from Preislisten where nummer = 1)");
        a.exec("insert into Preislisten (nummer, bezeichnung, aktiv, netto, DatumVon, DatumBis) values "
               "(5, 'Einkauf', 1, 0, '20000101', '20991231')");
        const qint64 apfel = a.artikel(QStringLiteral("A1"));
        a.exec("insert into Preise (artikel, preisliste, preis, preis1, preis2, preis3) values "
               "(?, (select lnummer from Preislisten where nummer = 1), 130000, 119000, 0, 0), "
               "(?, (select lnummer from Preislisten where nummer = 5), 80000, 0, 0, 0)",
               {apfel, apfel});
        a.exec("update Artikel set menge1 = 500000, Verrechnungeinheit = 1 where lnummer = ?", {apfel});
        const QVariant schluessel = liste == "einkauf" ? QVariant(a.id("select lnummer from Preislisten where nummer = 5"))
                                    : liste == "fehlt" ? QVariant(999999)
                                                       : QVariant(a.id("select lnummer from Preislisten where nummer = 0"));
        a.exec("update Kunden set preisliste = ? where Namenszeile = ?", {schluessel, adresse});
        vorgaenge1 *w = a.oeffnen(art, JournalLink::Neu);
        WindowFixture::tippen(w->cboKunde, adresse, nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(w->cbopreisliste->text().trimmed(), kopf);
        QCOMPARE(w->NettoPreise, netto);
        // 100 pieces reach the sales list's first tier.
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Apfel"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtmenge[0], WindowFixture::Eingabe::Klick);
        WindowFixture::tippen(w->txtmenge[0], QStringLiteral("100"), w->txtInfo, WindowFixture::zeichenweise());
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(w->txtPreis[0]->value(), c(qPrintable(preis)));
    }

    // A refused entry in a row's look-up left by a real key (Tab, or Enter stepping on) and a
    // real message box: the focus comes back to the field with the refused text, not to the next
    // one, and the next key goes there.
    void abgelehntMitTaste_data()
    {
        QTest::addColumn<int>("enterAlsTab");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("eingabe");
        QTest::newRow("VAT rate, Tab") << 0 << "cboustsatz" << "19";
        QTest::newRow("VAT rate, Enter") << 1 << "cboustsatz" << "19";
        QTest::newRow("storage place, Tab") << 0 << "cbolagerstelle" << "Keller";
        QTest::newRow("storage place, Enter") << 1 << "cbolagerstelle" << "Keller";
    }
    void abgelehntMitTaste()
    {
        QFETCH(int, enterAlsTab);
        QFETCH(QString, feld);
        QFETCH(QString, eingabe);
        Anlage &a = *anlage;
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Neu);
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Apfel"), nullptr, WindowFixture::geklickt());
        LookupCombo *cbo = w->findChild<LookupCombo *>(feld + QStringLiteral("_0"));
        QVERIFY(cbo);
        WindowFixture::betreten(cbo->lineEdit(), WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        g().EnterAlsTab = enterAlsTab;
        a.echteMeldungen();
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht vorhanden"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : eingabe)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        WindowFixture::warten();
        QTest::keyClick(QApplication::focusWidget(), enterAlsTab == 1 ? Qt::Key_Return : Qt::Key_Tab);
        QTRY_COMPARE(a.env.dialogs().shown().size(), 1);
        QTest::qWait(300); // whatever the activation and the focus events still do
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(QApplication::focusWidget(), cbo->lineEdit());
        QCOMPARE(cbo->text(), eingabe);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("x"),
                            Qt::NoModifier);
        QCOMPARE(cbo->text(), eingabe + u'x');
    }

    // Prices typed before the address: choosing an address whose list prices the other way (net
    // or gross) converts each row's price by its VAT rate, and its amount is then the quantity
    // times the converted price, rounded once to the cent: what was typed under "Bruttopreis" is
    // stored as its net equivalent and the other way round, and the plant file holds what the
    // window shows. A second choice of the same address converts nothing. The row's other fields
    // stay as they were, and the totals show the VAT under the new captions.
    void preiseVorDerAdresse_data()
    {
        QTest::addColumn<QString>("erste");   // the address chosen before the row, or empty
        QTest::addColumn<QString>("zweite");  // the address chosen after it
        QTest::addColumn<QString>("menge");
        QTest::addColumn<QString>("getippt"); // the price typed
        QTest::addColumn<QString>("ueberschrift");
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<int>("netto");
        QTest::newRow("gross typed, then a net customer") << ""
                                                          << "Kunde Eins"
                                                          << "10"
                                                          << "11,9"
                                                          << "Nettopreis"
                                                          << "10"
                                                          << "100" << 1;
        QTest::newRow("gross 30,00, net 25,21 shown and stored") << ""
                                                                  << "Kunde Eins"
                                                                  << "1"
                                                                  << "30"
                                                                  << "Nettopreis"
                                                                  << "25,21"
                                                                  << "25,21" << 1;
        QTest::newRow("3 at a net 10,00 are 30,00") << ""
                                                    << "Kunde Eins"
                                                    << "3"
                                                    << "11,9"
                                                    << "Nettopreis"
                                                    << "10"
                                                    << "30" << 1;
        QTest::newRow("7 at a net 0,99 are 6,93") << ""
                                                  << "Kunde Eins"
                                                  << "7"
                                                  << "1,18"
                                                  << "Nettopreis"
                                                  << "0,99"
                                                  << "6,93" << 1;
        QTest::newRow("net typed, then a gross customer") << "Kunde Eins"
                                                          << "Interessent"
                                                          << "10"
                                                          << "10"
                                                          << "Bruttopreis"
                                                          << "11,9"
                                                          << "119" << 0;
        QTest::newRow("7 at a gross 1,18 are 8,26") << "Kunde Eins"
                                                    << "Interessent"
                                                    << "7"
                                                    << "0,99"
                                                    << "Bruttopreis"
                                                    << "1,18"
                                                    << "8,26" << 0;
        QTest::newRow("no price typed, then a net customer") << ""
                                                             << "Kunde Eins"
                                                             << "10"
                                                             << "0"
                                                             << "Nettopreis"
                                                             << "0"
                                                             << "0" << 1;
        QTest::newRow("net typed, the same customer again") << "Kunde Eins"
                                                            << "Kunde Eins"
                                                            << "10"
                                                            << "10"
                                                            << "Nettopreis"
                                                            << "10"
                                                            << "100" << 1;
    }
    void preiseVorDerAdresse()
    {
        QFETCH(QString, erste);
        QFETCH(QString, zweite);
        QFETCH(QString, menge);
        QFETCH(QString, getippt);
        QFETCH(QString, ueberschrift);
        QFETCH(QString, preis);
        QFETCH(QString, betrag);
        QFETCH(int, netto);
        Anlage &a = *anlage;
        a.exec("insert into Preislisten (nummer, bezeichnung, aktiv, netto, DatumVon, DatumBis) values "
               "(4, 'Netto', 1, 1, '20000101', '20991231'), (5, 'Brutto', 1, 0, '20000101', '20991231')");
        const qint64 inland = a.id("select lnummer from Steuergruppen where nummer = 1");
        a.exec("update Kunden set steuergruppe = ?, preisliste = (select lnummer from Preislisten where nummer = 4) "
               "where \"kürzel\" = 'K1'",
               {inland});
        a.exec("update Kunden set steuergruppe = ?, preisliste = (select lnummer from Preislisten where nummer = 5) "
               "where \"kürzel\" = 'I1'",
               {inland});
        a.exec("delete from Steuertabellen where Artikelgruppe = 2");
        a.exec("insert into Steuertabellen (Artikelgruppe, steuergruppe, verkaufustsatz) values (2, ?, (select lnummer "
               "from \"Steuersätze\" where Prozent = 190000))",
               {inland});
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Neu);
        const auto waehlen = [&](const QString &adresse) {
            WindowFixture::tippen(w->cboKunde, adresse, nullptr, WindowFixture::geklickt());
            WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        };
        if (!erste.isEmpty())
            waehlen(erste);
        // The row's VAT rate comes from the head's tax group, which the customer brings.
        w->cbosteuergruppe->setFocus();
        WindowFixture::warten();
        WindowFixture::tippen(w->cbosteuergruppe, QStringLiteral("Inland"), w->txtInfo, WindowFixture::geklickt());
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Apfel"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtmenge[0], WindowFixture::Eingabe::Klick);
        WindowFixture::tippen(w->txtmenge[0], menge, w->txtPreis[0], WindowFixture::zeichenweise());
        WindowFixture::tippen(w->txtPreis[0], getippt, w->txtrabatt[0], WindowFixture::zeichenweise());
        QCOMPARE(w->txtbetrag[0]->value(), c(qPrintable(getippt)) * *Currency::parse(menge));
        const auto uebrige = [&] {
            return QStringList{w->cboArtikel[0]->text(), w->cboustsatz[0]->text(), w->cbolagerstelle[0]->text(),
                               w->txtmenge[0]->text(), w->txtanzahl[0]->text(), w->txtrabatt[0]->text()};
        };
        const QStringList vorher = uebrige();
        waehlen(zweite);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(w->panuepreis->text(), ueberschrift);
        QCOMPARE(uebrige(), vorher);
        // A VAT row stands for an amount only.
        QCOMPARE(w->panUstText1->text(), betrag == "0"  ? QString()
                                         : netto == 1 ? QStringLiteral(" % Ust von")
                                                      : QStringLiteral(" % Ust in"));
        QCOMPARE(w->txtPreis[0]->value(), c(qPrintable(preis)));
        QCOMPARE(w->txtbetrag[0]->value(), c(qPrintable(betrag)));
        const QString gezeigt = w->txtbetrag[0]->text();
        const std::optional<Currency> summe = netto == 1 ? w->txtnettosumme->value() : w->txtbruttosumme->value();
        QCOMPARE(summe, c(qPrintable(betrag)));
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        const qint64 beleg = a.id("select max(lnummer) from \"Vorgänge\"");
        QCOMPARE(a.wert("select netto from \"Vorgänge\" where lnummer = ?", {beleg}).toInt(), netto);
        // The plant file holds what the window showed, to the cent.
        QCOMPARE(Currency::fromSql(a.wert("select Preis from Bewegungen where Vorgang = ?", {beleg})), c(qPrintable(preis)));
        QCOMPARE(Currency::fromSql(a.wert("select wert from Bewegungen where Vorgang = ?", {beleg})).toString(2, true),
                 gezeigt);
        const Currency gespeichert = Currency::fromSql(
            a.wert(netto == 1 ? "select Nettosumme from \"Vorgänge\" where lnummer = ?"
                              : "select Bruttosumme from \"Vorgänge\" where lnummer = ?",
                   {beleg}));
        QCOMPARE(gespeichert.toString(2), c(qPrintable(betrag)).toString(2));
    }

    // A VAT rate entered before its row's article: the message, and the focus to the article.
    void ustsatzOhneArtikel()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("zuerst einen Artikel"));
        QTest::mouseClick(w->cboustsatz[0]->lineEdit(), Qt::LeftButton);
        WindowFixture::warten();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QVERIFY(w->cboArtikel[0]->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(anlage->env.dialogs().shown().size(), 1);
    }

    // The article's data into its row: the VAT rate from the tax matrix by article group and the
    // head's tax group, the sales rate for purchase documents too, only into an empty field; the
    // decimals only ever raised.
    void artikeldaten_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("satzVorher");
        QTest::addColumn<QString>("satz");
        QTest::newRow("offer") << 1 << ""
                               << " 12 12%";
        QTest::newRow("supplier order takes the sales rate") << 13 << ""
                                                             << " 12 12%";
        QTest::newRow("a rate already there stays") << 1 << "  1 19%"
                                                    << "  1 19%";
    }
    void artikeldaten()
    {
        QFETCH(int, art);
        QFETCH(QString, satzVorher);
        QFETCH(QString, satz);
        Anlage &a = *anlage;
        a.exec("update Artikel set kommamenge = 3, kommapreis = 0 where \"kürzel\" = 'A1'");
        vorgaenge1 *w = a.oeffnen(art, JournalLink::Neu);
        a.exec("delete from Steuertabellen where Artikelgruppe = 2");
        a.exec("insert into Steuertabellen (Artikelgruppe, steuergruppe, verkaufustsatz, zukaufustsatz) values "
               "(2, ?, (select lnummer from \"Steuersätze\" where nummer = 12), 3)",
               {w->cbosteuergruppe->tag().toLongLong()});
        w->MengenKommastellen = 1;
        w->PreisKommastellen = 2;
        w->cboustsatz[0]->setText(satzVorher);
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Apfel"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(w->cboustsatz[0]->text(), satz);
        QCOMPARE(w->MengenKommastellen, 3);
        QCOMPARE(w->PreisKommastellen, 2);
        QCOMPARE(w->txtmenge[0]->displayFormat(), QStringLiteral("###,###,##0.000"));
    }

    // An article with dry matter shows the row's dry-matter field with the article's value and
    // puts the focus there; Enter in the article then goes to it.
    void trockenmasse()
    {
        anlage->exec("update Artikel set artikeltm = 1, TM = 350000 where \"kürzel\" = 'A1'");
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        QVERIFY(!w->txtTM[0]->isVisible());
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Apfel"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QVERIFY(w->txtTM[0]->isVisible());
        QCOMPARE(w->txtTM[0]->value(), Currency::fromInt(35));
        QCOMPARE(QApplication::focusWidget(), w->txtTM[0]);
        QCOMPARE(w->positionen()[1].artikeltm, 1);
    }

    // Choosing the one entry of an address block reads the customer again and refills its lines;
    // a customer gone since leaves the lines as they are, silently.
    void adresswahl()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Neu);
        WindowFixture::tippen(w->cboKunde, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(w->txtlieferadresse[1]->text(), QStringLiteral("Kunde "));
        w->txtlieferadresse[1]->setText(QStringLiteral("von Hand"));
        emit w->cbolieferadresse->activated(0);
        QCOMPARE(w->txtlieferadresse[1]->text(), QStringLiteral("Kunde "));
        anlage->exec("delete from Kunden where lnummer = ?", {anlage->kunde});
        w->txtlieferadresse[1]->setText(QStringLiteral("von Hand"));
        emit w->cbolieferadresse->activated(0);
        QCOMPARE(w->txtlieferadresse[1]->text(), QStringLiteral("von Hand"));
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
    }

    // The representatives' list a new document starts from holds the rows of the whole address
    // statement it replaced, in its order: short names with umlauts and letter case, rows without
    // a short name (equal in the order), the built-in row, and no inactive employee or non-employee.
    void vertreterListe()
    {
        Anlage &a = *anlage;
        a.exec("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungMitarbeiter) values "
               "('Ärger', 'Ä', 'Umlaut', 1, 1), ('arm', 'a', 'klein', 1, 1), ('Zorn', 'Z', 'Z', 1, 1), "
               "(null, 'Ohne', 'ohne eins', 1, 1), (null, 'Ohne', 'ohne zwei', 1, 1), "
               "('Alt', 'Alt', 'nicht mehr', 0, 1), ('Kunde', 'K', 'kein Mitarbeiter', 1, 0), "
               "(null, 'Ohne', 'ohne drei', 1, 1), ('ß', 'ß', 'Eszett', 1, 1)");
        QSqlQuery q(PlantDb::plantDatabase());
        QVERIFY(q.exec(QStringLiteral("select * from Kunden where (aktiv = 1 and ZuordnungMitarbeiter = 1) or "
                                      "aktiv = -1 order by \"kürzel\"")));
        QList<qint64> vorher;
        while (q.next())
            vorher << q.value(QStringLiteral("lnummer")).toLongLong();
        q.finish();
        QVERIFY(vorher.size() >= 8);
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Neu);
        w->cbovertreter->completeList();
        QList<qint64> jetzt;
        for (int r = 0; r < w->datvertreter->recordCount(); ++r)
            jetzt << w->datvertreter->value(r, QStringLiteral("lnummer")).toLongLong();
        QCOMPARE(jetzt, vorher);
        QCOMPARE(w->cbovertreter->tag(), QString::number(vorher.front()));
    }

    // A customer whose representative is no longer an active employee: the field shows the
    // built-in row, and no message.
    void vertreterNichtMehr()
    {
        Anlage &a = *anlage;
        a.exec("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungMitarbeiter) values "
               "('Ex', 'Ex', 'Ehemalig', 0, 1)");
        a.exec("update Kunden set Mitarbeiter = (select lnummer from Kunden where \"kürzel\" = 'Ex') "
               "where lnummer = ?",
               {a.kunde});
        const qint64 eingebaut = a.wert("select lnummer from Kunden where aktiv = -1").toLongLong();
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Neu);
        w->cbovertreter->setTag(QString());
        w->cbovertreter->setText(QString());
        WindowFixture::tippen(w->cboKunde, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(w->cbovertreter->tag(), QString::number(eingebaut));
    }

    // A new document reads no address list at opening. Once its field needs the list (dropped
    // down, typed into, its text checked), the list holds the rows of the whole statement it
    // replaced, in that order: short names with umlauts and letter case, rows without one (equal
    // in the order), inactive addresses and other roles; it shows the same columns, and a checked
    // name finds the same row among equal ones. The cash kind keeps its list on entering the field.
    void adresslisteNeu_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("schritt");
        QTest::addColumn<QString>("rollen");
        const struct
        {
            int art;
            const char *name;
            const char *rollen;
        } arten[] = {
            {1, "offer", "aktiv = 1 and (ZuordnungInteressent = 1 or ZuordnungKunde = 1)"},
            {7, "invoice", "aktiv = 1 and ZuordnungKunde = 1"},
            {8, "cash invoice", "aktiv = 1 and ZuordnungKunde = 1"},
            {13, "supplier order", "aktiv = 1 and ZuordnungLieferant = 1"},
        };
        for (const auto &a : arten)
            for (const char *schritt : {"dropped down", "typed", "checked"})
                QTest::addRow("%s, %s", a.name, schritt) << a.art << schritt << a.rollen;
    }
    void adresslisteNeu()
    {
        QFETCH(int, art);
        QFETCH(QString, schritt);
        QFETCH(QString, rollen);
        Anlage &a = *anlage;
        a.exec("insert into Kunden (\"kürzel\", Name, Namenszeile, Straße, Branche, aktiv, ZuordnungKunde, "
               "ZuordnungInteressent, ZuordnungLieferant) values "
               "('Ärger', 'Ä', 'Gleich', 'W', 'B', 1, 1, 0, 1), ('arm', 'a', 'klein', '', '', 1, 0, 1, 0), "
               "('Zorn', 'Z', 'Gleich', 'X', null, 1, 1, 0, 1), (null, 'O', 'Gleich', null, '', 1, 1, 1, 1), "
               "(null, 'O', 'ohne zwei', '', '', 1, 1, 0, 1), ('Alt', 'Alt', 'Gleich', '', '', 0, 1, 1, 1), "
               "('Kx', 'K', 'Gleich', '', '', 1, 1, 0, 1), ('gleich', 'g', 'Gleichauf', '', '', 1, 1, 1, 1), "
               "('ß', 'ß', 'Eszett', '', '', 1, 0, 0, 1)");
        const auto vorher = [&a](const QString &sql, const QVariantList &werte = {}) {
            QSqlQuery q(PlantDb::plantDatabase());
            if (Db::query(q, sql, werte))
                return QList<qint64>{-1};
            QList<qint64> k;
            while (q.next())
                k << q.value(QStringLiteral("lnummer")).toLongLong();
            return k;
        };
        const QList<qint64> ganz =
            vorher(QStringLiteral("select * from Kunden where %1 order by \"kürzel\"").arg(rollen));
        QVERIFY(ganz.size() >= 5);

        Anweisungen listen([](const char *sql) {
            return std::strstr(sql, "Kunden") &&
                   (std::strstr(sql, "ZuordnungKunde = 1") || std::strstr(sql, "ZuordnungLieferant = 1"));
        });
        vorgaenge1 *w = a.oeffnen(art, JournalLink::Neu);
        QCOMPARE(listen.gelesen, 0);
        QCOMPARE(w->datKunde->recordCount(), 0);

        QList<qint64> erwartet = ganz;
        if (schritt == "dropped down") {
            w->cboKunde->dropDown();
            // The same columns, in the same order.
            QStringList spalten;
            for (int c = 0; c < w->datKunde->columnCount(); ++c)
                if (!w->cboKunde->listView()->isColumnHidden(c))
                    spalten << w->datKunde->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
            QCOMPARE(spalten, (QStringList{"kürzel", "Namenszeile", "Namezusatz", "Straße", "Plz", "Ort", "Branche"}));
            QCOMPARE(w->datKunde->currentRow(), 0);
        } else if (schritt == "typed") {
            WindowFixture::tippen(w->cboKunde, QStringLiteral("Gl"), nullptr, WindowFixture::geklickt());
            erwartet = vorher(QStringLiteral("select * from Kunden where (%1) and Namenszeile like 'Gl%' "
                                             "order by Namenszeile")
                                  .arg(rollen));
            QVERIFY(erwartet.size() >= 3);
        } else {
            w->cboKunde->setText(QStringLiteral("Gleich"));
            g().KontrolleGlobal = 1;
            w->cboKunde_LostFocus();
            QCOMPARE(g().FehlerGlobal, 0);
            // The first of the equal names in the list's order.
            const QList<qint64> equal = vorher(QStringLiteral("select * from Kunden where %1 order by \"kürzel\"")
                                                   .arg(rollen + QStringLiteral(" and Namenszeile = 'Gleich'")));
            QVERIFY(equal.size() >= 2);
            QCOMPARE(w->cboKunde->tag(), QString::number(equal.front()));
            QCOMPARE(w->datKunde->field(QStringLiteral("lnummer")).toLongLong(), equal.front());
        }
        QList<qint64> jetzt;
        for (int r = 0; r < w->datKunde->recordCount(); ++r)
            jetzt << w->datKunde->value(r, QStringLiteral("lnummer")).toLongLong();
        QCOMPARE(jetzt, erwartet);
    }

    // Several hundred customers: the list dropped down reads its first rows only, and what the
    // field shows, chooses and resolves from it is what the list read whole gives, for a key and
    // a name in its last rows, equal names among them, and a text without a match.
    void adresslisteLang()
    {
        Anlage &a = *anlage;
        a.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 399) "
               "insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungKunde) select printf('L%04d', i), "
               "'N', case when i in (390, 395) then 'Spät Gleich' else 'Kunde ' || i end, 1, 1 from n");
        const QString sql = QStringLiteral("select lnummer, \"kürzel\", Namenszeile from Kunden where aktiv = 1 and "
                                           "ZuordnungKunde = 1 order by \"kürzel\"");
        QList<QVariantList> ganz;
        {
            QSqlQuery q(PlantDb::plantDatabase());
            QVERIFY(!Db::query(q, sql));
            while (q.next())
                ganz.append({q.value(0), q.value(1), q.value(2)});
        }
        QVERIFY(ganz.size() > 400);
        vorgaenge1 *w = a.oeffnen(7, JournalLink::Neu);
        w->cboKunde->dropDown();
        QCOMPARE(w->cboKunde->listView()->model()->rowCount(), 64);
        for (int r = 0; r < 64; ++r)
            QCOMPARE(w->datKunde->value(r, QStringLiteral("lnummer")), ganz[r][0]);
        w->cboKunde->closeUp();

        // The last customer chosen by its key.
        const QVariantList &letzter = ganz.last();
        QVERIFY(w->TextAnzeigeKunde(letzter[0].toLongLong()));
        QCOMPARE(w->cboKunde->text(), letzter[1].toString() + u' ' + letzter[2].toString());
        QCOMPARE(w->datKunde->field(QStringLiteral("lnummer")), letzter[0]);

        // Equal names late in the list: the first of them in the list's order.
        qint64 erster = -1;
        for (const QVariantList &z : std::as_const(ganz))
            if (erster < 0 && z[2].toString() == QStringLiteral("Spät Gleich"))
                erster = z[0].toLongLong();
        w->cboKunde->setText(QStringLiteral("Spät Gleich"));
        g().KontrolleGlobal = 1;
        w->cboKunde_LostFocus();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(w->cboKunde->tag(), QString::number(erster));
        QCOMPARE(w->datKunde->field(QStringLiteral("lnummer")).toLongLong(), erster);
        QCOMPARE(w->datKunde->recordCount(), ganz.size());
        for (int r = 0; r < ganz.size(); ++r)
            QCOMPARE(w->datKunde->value(r, QStringLiteral("lnummer")), ganz[r][0]);
    }

    // A customer chosen from the list dropped down shows as short name and name; leaving the
    // field resolves that text as the list read whole does: the first row whose name, without
    // blanks around it, is the text, else the first of that short name. Another address may
    // bear the shown text as its name, before or after the chosen one, read or not yet read.
    void gewaehltUndVerlassen_data()
    {
        QTest::addColumn<int>("gewaehlt");
        QTest::addColumn<QString>("kuerzel");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("aktiv");
        for (const int g : {3, 300}) {
            const auto fall = [g](const char *wie, const char *kuerzel, const QString &name, int aktiv = 1) {
                QTest::addRow("row %d, %s", g, wie) << g << QString::fromUtf8(kuerzel) << name << aktiv;
            };
            const QString text = QStringLiteral("L%1 Kunde %2").arg(g, 4, 10, QLatin1Char('0')).arg(g);
            fall("no other name", "M9", QStringLiteral("anders"));
            fall("the text as a name in the first rows", "A0", text);
            fall("the text as a name in the last rows", "M0", text);
            fall("the text with blanks as a name", "M1", QStringLiteral(u"\u00a0 ") + text + u'\t');
            fall("the text in other case as a name", "A1", text.toUpper());
            fall("the text as the name of an address not listed", "A2", text, 0);
            fall("a Null name", "A3", QString());
        }
    }
    void gewaehltUndVerlassen()
    {
        QFETCH(int, gewaehlt);
        QFETCH(QString, kuerzel);
        QFETCH(QString, name);
        QFETCH(int, aktiv);
        Anlage &a = *anlage;
        a.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 399) "
               "insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungKunde) select printf('L%04d', i), "
               "'N', 'Kunde ' || i, 1, 1 from n");
        a.exec("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungKunde) values (?, 'N', ?, ?, 1)",
               {kuerzel, name.isNull() ? QVariant() : QVariant(name), aktiv});
        QList<QVariantList> ganz;
        {
            QSqlQuery q(PlantDb::plantDatabase());
            QVERIFY(!Db::query(q, QStringLiteral("select lnummer, \"kürzel\", Namenszeile from Kunden where aktiv = 1 "
                                                 "and ZuordnungKunde = 1 order by \"kürzel\"")));
            while (q.next())
                ganz.append({q.value(0), q.value(1), q.value(2)});
        }
        vorgaenge1 *w = a.oeffnen(7, JournalLink::Neu);
        w->cboKunde->dropDown();
        w->cboKunde->chooseRow(gewaehlt);
        const QString text = w->cboKunde->text().trimmed();
        QCOMPARE(text, ganz[gewaehlt][1].toString() + u' ' + ganz[gewaehlt][2].toString());
        qint64 erwartet = -1;
        for (const QVariantList &z : std::as_const(ganz))
            if (erwartet < 0 && z[2].toString().trimmed() == text)
                erwartet = z[0].toLongLong();
        for (const QVariantList &z : std::as_const(ganz))
            if (erwartet < 0 && z[1].toString().trimmed() == text.section(u' ', 0, 0))
                erwartet = z[0].toLongLong();
        g().KontrolleGlobal = 1;
        w->cboKunde_LostFocus();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(w->cboKunde->tag(), QString::number(erwartet));
        QCOMPARE(w->datKunde->field(QStringLiteral("lnummer")).toLongLong(), erwartet);
    }

    // The rows of a stored document read no article list: each shows its own article, read by
    // its key. A row's list, once its combo needs it, stands on the row's article, and only the
    // rows of an article no longer active hold it in their list.
    void zeilenTeilenListen()
    {
        Anlage &a = *anlage;
        const auto beschriftung = [&a](qint64 artikel) {
            return a.wert("select \"kürzel\" || ' ' || bezeichnung from Artikel where lnummer = ?", {artikel})
                .toString();
        };
        a.exec("update Artikel set aktiv = 0 where lnummer = 3");
        Artikellisten listen;
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Aendern, a.angebot);
        QCOMPARE(listen.gelesen, 0);
        for (int i = 0; i < PositionRows::RowCount; ++i) {
            const qint64 artikel = 2 + i % 3;
            QCOMPARE(w->cboArtikel[i]->tag(), QString::number(artikel));
            QCOMPARE(w->cboArtikel[i]->text(), beschriftung(artikel));
            QCOMPARE(w->datArtikel[i]->field("lnummer").toLongLong(), artikel);
            w->cboArtikel[i]->completeList();
            QCOMPARE(w->datArtikel[i]->field("lnummer").toLongLong(), artikel);
            QCOMPARE(w->datArtikel[i]->rowOf("lnummer", 3) >= 0, artikel == 3);
        }
        // Entering a row reads its own list again.
        listen.gelesen = 0;
        QTest::mouseClick(w->cboArtikel[2]->lineEdit(), Qt::LeftButton);
        WindowFixture::warten();
        QVERIFY2(listen.gelesen <= 2, qPrintable(QString::number(listen.gelesen)));
    }

    // More articles than a chunk of the list, the document's own far down in it: the row shows it
    // at opening without reading any list; another row finds it by part of its name typed and
    // Enter; a third chooses an article from the dropped list scrolled to its end; the document
    // stores what the rows show.
    void artikelJenseitsDesErstenStuecks()
    {
        Anlage &a = *anlage;
        a.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 299) "
               "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, Artikelgruppe, Einheit, "
               "lagerstelle, gebinde1) select printf('S%04d', i), case when i = 250 then 'Spätlese' else "
               "'Sorte ' || i end, 1, 's', 2, 2, 2, 1 from n");
        const qint64 spaet = a.wert("select lnummer from Artikel where \"kürzel\" = 'S0250'").toLongLong();
        a.exec("update Bewegungen set artikel = ? where Vorgang = ? and position = 2", {spaet, a.angebot});
        a.exec("update \"Vorgänge\" set Aktiv = 1 where lnummer = ?", {a.angebot});
        const QList<qint64> liste =
            a.ids(QStringLiteral("select lnummer from Artikel where aktiv >= 0 order by \"kürzel\""));
        QVERIFY(liste.indexOf(spaet) > 64);

        Artikellisten listen;
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Aendern, a.angebot);
        QCOMPARE(listen.gelesen, 0);
        QCOMPARE(w->cboArtikel[1]->text(), QStringLiteral("S0250 Spätlese"));
        QCOMPARE(w->cboArtikel[1]->tag(), QString::number(spaet));
        QCOMPARE(w->datArtikel[1]->field("lnummer").toLongLong(), spaet);

        // The list entered and dropped down shows its first rows; scrolled to its end it shows
        // the rest, read in chunks.
        listen.gelesen = 0;
        const int zeile = int(liste.size()) - 3;
        const qint64 gewaehlt = liste[zeile];
        a.artikelFinden(w->cboArtikel[0], QStringLiteral("Spätl"), spaet, w->cboArtikel[2], zeile, gewaehlt,
                        int(liste.size()), w->txtInfo);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(listen.gelesen < 6, qPrintable(QString::number(listen.gelesen)));

        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(a.ids(QStringLiteral("select artikel from Bewegungen where Vorgang = ? and position <= 3 order by "
                                      "position"),
                       {a.angebot}),
                 (QList<qint64>{spaet, spaet, gewaehlt}));
    }

    // More representatives than a chunk of their list, the document's far down in it: shown at
    // opening without reading the list, found by part of the name typed and Enter, and stored.
    void vertreterJenseitsDesErstenStuecks()
    {
        Anlage &a = *anlage;
        a.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 149) "
               "insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungMitarbeiter) select "
               "printf('V%04d', i), 'V', case when i = 140 then 'Zuletzt' when i = 120 then 'Vorletzt' else "
               "'Vertreter ' || i end, case when i % 7 = 3 then 0 else 1 end, i % 5 <> 2 from n");
        const qint64 zuletzt = a.wert("select lnummer from Kunden where \"kürzel\" = 'V0140'").toLongLong();
        const qint64 vorletzt = a.wert("select lnummer from Kunden where \"kürzel\" = 'V0120'").toLongLong();
        a.exec("update \"Vorgänge\" set Mitarbeiter = ?, Aktiv = 1 where lnummer = ?", {zuletzt, a.angebot});

        Vertreterlisten listen;
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Aendern, a.angebot);
        QCOMPARE(w->cbovertreter->text(), QStringLiteral("V0140 Zuletzt"));
        QCOMPARE(w->cbovertreter->tag(), QString::number(zuletzt));
        QCOMPARE(w->datvertreter->field("lnummer").toLongLong(), zuletzt);

        // Entered, the field offers the active employees and the built-in row by short name.
        w->tabStamm->setCurrentIndex(0);
        WindowFixture::betreten(w->cbovertreter, WindowFixture::Eingabe::Klick);
        const QList<qint64> erwartet = a.ids(QStringLiteral(
            "select lnummer from Kunden where aktiv = -1 or (aktiv = 1 and ZuordnungMitarbeiter = 1) order by \"kürzel\""));
        QList<qint64> angeboten;
        QVERIFY(erwartet.size() > 64);
        for (int r = 0; r < w->datvertreter->recordCount(); ++r)
            angeboten << w->datvertreter->value(r, QStringLiteral("lnummer")).toLongLong();
        QCOMPARE(angeboten, erwartet);
        listen.gelesen = 0;

        WindowFixture::tippen(w->cbovertreter, QStringLiteral("Vorl"), nullptr, WindowFixture::geklickt());
        QCOMPARE(w->cbovertreter->enterRow(), 0);
        QTest::keyClick(w->cbovertreter->lineEdit(), Qt::Key_Return);
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(w->cbovertreter->text(), QStringLiteral("V0120 Vorletzt"));
        QCOMPARE(w->cbovertreter->tag(), QString::number(vorletzt));
        QCOMPARE(listen.gelesen, 0);

        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(a.wert("select Mitarbeiter from \"Vorgänge\" where lnummer = ?", {a.angebot}).toLongLong(),
                 vorletzt);
    }

    // Two rows choose different articles from the lists they share; the other rows keep theirs,
    // also after the rows were scrolled away and back.
    void zeilenWaehlenVerschieden()
    {
        Anlage &a = *anlage;
        const QString apfel = a.wert("select lnummer from Artikel where \"kürzel\" = 'A1'").toString();
        const QString saft = a.wert("select lnummer from Artikel where \"kürzel\" = '77'").toString();
        // More positions than rows, not yet processed: the rows scroll and store what was typed.
        const qint64 beleg = a.speichern(1, 101, 12, 2);
        a.exec("update \"Vorgänge\" set Aktiv = 1 where lnummer = ?", {beleg});
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Aendern, beleg);
        const QString dritte = w->cboArtikel[2]->text();
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("77 x"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->cboArtikel[1], QStringLiteral("Apfel"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        const auto pruefen = [&] {
            QCOMPARE(w->cboArtikel[0]->text(), QStringLiteral("77 Apfelsaft"));
            QCOMPARE(w->cboArtikel[0]->tag(), saft);
            QCOMPARE(w->cboArtikel[1]->text(), QStringLiteral("A1 Apfel"));
            QCOMPARE(w->cboArtikel[1]->tag(), apfel);
            QCOMPARE(w->cboArtikel[2]->text(), dritte);
            QCOMPARE(w->cboArtikel[2]->tag(), QStringLiteral("4"));
        };
        pruefen();
        w->vsb1->setValue(w->vsb1->maximum());
        WindowFixture::warten();
        QCOMPARE(w->positionen().PositionErsteZeile(), 5);
        w->vsb1->setValue(w->vsb1->minimum());
        WindowFixture::warten();
        pruefen();
        QCOMPARE(w->positionen()[1].artikel, saft.toLongLong());
        QCOMPARE(w->positionen()[2].artikel, apfel.toLongLong());
        QCOMPARE(w->positionen()[3].artikel, qint64(4));
    }

    // An article added after a document was open, through this connection or by another
    // workstation, is in the rows' lists when the document is active again, and can be typed
    // into the next document.
    void neuerArtikelImNaechstenBeleg_data()
    {
        QTest::addColumn<bool>("andereVerbindung");
        QTest::newRow("this connection") << false;
        QTest::newRow("another workstation") << true;
    }
    void neuerArtikelImNaechstenBeleg()
    {
        QFETCH(bool, andereVerbindung);
        Anlage &a = *anlage;
        const qint64 naechster = a.speichern(1, 101, 3, 2);
        a.exec("update \"Vorgänge\" set Aktiv = 1 where lnummer = ?", {naechster});
        vorgaenge1 *w = a.oeffnen(1, JournalLink::Aendern, a.angebot);
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Apfel"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->txtInfo, WindowFixture::Eingabe::Klick);
        a.wiederAktivieren(w);
        const QString einfuegen =
            QStringLiteral("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Kurzbezeichnung, "
                           "Artikelgruppe, Einheit, lagerstelle, gebinde1) values "
                           "('N1', 'Neuling', 1, 'n', 2, 2, 2, 1)");
        if (andereVerbindung) {
            QVERIFY(!Db::openExisting(Db::filePathOf(PlantDb::ConnectionName), "zweiter"));
            QVERIFY(!Db::exec(Db::connection("zweiter"), einfuegen));
            Db::close("zweiter");
        } else {
            a.exec(einfuegen);
        }
        const qint64 neu = a.wert("select lnummer from Artikel where \"kürzel\" = 'N1'").toLongLong();
        // Back in the open document, every row can choose it.
        a.wiederAktivieren(w);
        for (int i = 0; i < PositionRows::RowCount; ++i) {
            w->cboArtikel[i]->completeList();
            QVERIFY(w->datArtikel[i]->rowOf("lnummer", neu) >= 0);
        }
        // The next document handed to the editor takes the place of the changed one as the user
        // says: without its change.
        a.env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("wurde geändert"));
        vorgaenge1 *n = a.oeffnen(1, JournalLink::Aendern, naechster);
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(n, w);
        n->cboArtikel[0]->completeList();
        QVERIFY(n->datArtikel[0]->rowOf("lnummer", neu) >= 0);
        WindowFixture::tippen(n->cboArtikel[0], QStringLiteral("Neuling"), nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(n->txtInfo, WindowFixture::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        QCOMPARE(n->cboArtikel[0]->text(), QStringLiteral("N1 Neuling"));
        QCOMPARE(n->cboArtikel[0]->tag(), QString::number(neu));
    }

    // Cash or credit: the payment fields follow; the journal's kind is left alone.
    void barziel()
    {
        vorgaenge1 *w = anlage->oeffnen(7, JournalLink::Neu);
        QTest::mouseClick(w->optbar, Qt::LeftButton);
        QVERIFY(!w->chkmahnen->isEnabled());
        QTest::mouseClick(w->optziel, Qt::LeftButton);
        QVERIFY(w->chkmahnen->isEnabled());
        QCOMPARE(g().JournalArt, 7);
    }
};

QTEST_MAIN(tst_vorgaenge1nachschlagen)
#include "tst_vorgaenge1nachschlagen.moc"
