// The maintenance window on a real plant, opened in a real work area as the journal hands a
// record over: the head's proposals and the hours preset, how typed look-up texts resolve, the
// row commands, the refused values, and what OK writes.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/journallink.h"
#include "common/texte.h"
#include "operations/maintenancestore.h"
#include "operations/wartung.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/rights.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

namespace {

const QString Editor = QStringLiteral("Wartung");

Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// A plant with the jobs "Oelwechsel" (4) and the switched-off "Alt" (2); the vehicle "Traktor"
// (5, maintained, its hours the measured value 7 with readings 812 and, later, 900) and "Lader"
// (6, not maintained); the storage place "Werkstatt"; the consumable "OEL" in litres (factor
// 0.9 kg) in cans of 5 l kept in the Werkstatt, and "DIESEL", which is no consumable.
class Anlage : public WindowFixture
{
public:
    Anlage() : WindowFixture({Editor})
    {
        Globals &gl = g();
        gl.FilterArtikel = 0;
        exec("insert into Wartungsarbeit (Status, Aktiv, Nummer, Bezeichnung, Arbeitsbereich, Mitarbeiter, Fahrzeug, "
             "Analyse, Intervall) values (0, 1, 4, 'Oelwechsel', ?, ?, ?, ?, 0), (0, 0, 2, 'Alt', ?, ?, ?, ?, 0)",
             {gl.StdLNrArbeitsbereiche, gl.StdLNrKunden, gl.StdLNrFahrzeuge, gl.StdLNrAnalyse, gl.StdLNrArbeitsbereiche,
              gl.StdLNrKunden, gl.StdLNrFahrzeuge, gl.StdLNrAnalyse});
        job = id("select lnummer from Wartungsarbeit where Nummer = 4");
        exec("insert into Messwerte (Status, Aktiv, Nummer, Bezeichnung, Kurzbezeichnung, Einheit, Farbe, "
             "Summierung, Sollwert, Dezimalstellen) values (0, 1, 7, 'Bh', 'Bh', ?, 0, 0, 0, 2)",
             {gl.StdLNrEinheiten});
        exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung, warten, Messwert) values (1, 5, 'Traktor', 1, ?), "
             "(1, 6, 'Lader', 0, ?)",
             {id("select lnummer from Messwerte where Nummer = 7"), gl.StdLNrMesswerte});
        traktor = id("select lnummer from Fahrzeuge where nummer = 5");
        exec("insert into MesswerteStunde (Datum, Stunde, Messwert7) values ('20240301', 8, 8120000), "
             "('20250101', 8, 9000000)");
        exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv, faktor) values (95, 'l', 'Liter', 1, "
             "9000)");
        liter = id("select lnummer from Einheiten where nummer = 95");
        exec("insert into Gebinde (nummer, bezeichnung, aktiv) values (90, 'Kanister', 1)");
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (93, 'Werkstatt', 1)");
        werkstatt = id("select lnummer from Lagerstellen where nummer = 93");
        exec("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, gebinde1, Inhalt1, lagerstelle, "
             "VerbrauchsArtikel) values (1, 'OEL', 'Motoroel', ?, ?, 50000, ?, 1), (1, 'DIESEL', 'Diesel', ?, ?, 0, ?, "
             "0)",
             {liter, id("select lnummer from Gebinde where nummer = 90"), werkstatt, liter, gl.StdLNrGebinde,
              werkstatt});
        oel = id("select lnummer from Artikel where \"kürzel\" = 'OEL'");
        wartungFensterRegistrieren();
        zeigen();
    }

    Wartung *oeffnen(int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<Wartung>(Editor, MaintenanceStore::Art, aktion, schluessel,
                                               QStringLiteral("Wartung"));
    }
    void alleMeldungen()
    {
        QVERIFY(QTest::qWaitFor([this] { return env.dialogs().pending() == 0; }));
        QCoreApplication::processEvents();
    }
    // A new row of OEL: `anzahl` cans typed, the quantity left as the window derives it.
    void zeile(Wartung *w, const QString &anzahl)
    {
        w->cmdneu->click();
        QCoreApplication::processEvents();
        const int z = w->positionArray().PositionAktuell() - 1;
        tippen(w->cboArtikel[z], QStringLiteral("Motoroel"), w->txtanzahl[z]);
        tippen(w->txtanzahl[z], anzahl, w->cbolagerstelle[z]);
    }
    // The movements of a head as position:count:quantity.
    QString bewegungen(qint64 vorgang) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q,
                  QStringLiteral("select position, Anzahl, mengeist from Bewegungen where Vorgang = ? order by "
                                 "position"),
                  {vorgang});
        QStringList r;
        while (q.next())
            r << q.value(0).toString() + u':' + Currency::fromSql(q.value(1)).toString(0) + u':' +
                     Currency::fromSql(q.value(2)).toString(0);
        return r.join(u' ');
    }
    qint64 kopf(int nummer) const
    {
        return id("select Lnummer from \"Vorgänge\" where Art = 41 and nummer = ?", {nummer});
    }

    qint64 job = 0, traktor = 0, liter = 0, werkstatt = 0, oel = 0;
};

} // namespace

class tst_wartung : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { g() = Globals(); }

    // The quantity sum under the rows stands in their unit when they have one, and not at all
    // for rows of several units (litres of oil and a filter); without a row there is none.
    void summeJeEinheit_data()
    {
        QTest::addColumn<QStringList>("artikel");
        QTest::addColumn<QString>("summe");
        QTest::addColumn<QString>("einheit");
        QTest::newRow("one unit") << QStringList{"Motoroel", "Motoroel"} << QStringLiteral("20")
                                  << QStringLiteral("l");
        QTest::newRow("two units") << QStringList{"Motoroel", "Oelfilter"} << QString() << QString();
        QTest::newRow("no row") << QStringList{} << QString() << QString();
    }
    void summeJeEinheit()
    {
        QFETCH(QStringList, artikel);
        QFETCH(QString, summe);
        QFETCH(QString, einheit);
        Anlage a;
        a.exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, aktiv, faktor) values (96, 'Stk', "
               "'Stück', 1, 20000)");
        a.exec("insert into Artikel (aktiv, \"kürzel\", bezeichnung, Einheit, gebinde1, Inhalt1, lagerstelle, "
               "VerbrauchsArtikel) values (1, 'FILTER', 'Oelfilter', ?, ?, 0, ?, 1)",
               {a.id("select lnummer from Einheiten where nummer = 96"), g().StdLNrGebinde, a.werkstatt});
        Wartung *w = a.oeffnen(JournalLink::Neu);
        Anlage::tippen(w->cboWartungen, QStringLiteral("Oelwechsel"), w->cboFahrzeug);
        Anlage::tippen(w->cboFahrzeug, QStringLiteral("Traktor"), w->txtBh);
        for (const QString &name : artikel) {
            w->cmdneu->click();
            QCoreApplication::processEvents();
            const int z = w->positionArray().PositionAktuell() - 1;
            Anlage::tippen(w->cboArtikel[z], name, w->txtanzahl[z]);
            Anlage::tippen(w->txtanzahl[z], QStringLiteral("2"), w->txtmenge[z]);
            Anlage::tippen(w->txtmenge[z], QStringLiteral("10"), w->cbolagerstelle[z]);
        }
        QCOMPARE(w->txtSummeMenge->text().trimmed(), summe);
        QCOMPARE(w->panEinheiten->text().trimmed(), einheit);
    }

    // A new record as a user enters it: the proposals, no row and no price column; the vehicle
    // chosen proposes its largest reading ever; a count fills the quantity from the can; OK
    // writes the head with the job and vehicle names and one movement out of stock.
    void neu()
    {
        Anlage a;
        Wartung *w = a.oeffnen(JournalLink::Neu);
        QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(1));
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20240305"));
        QCOMPARE(Belegformular::tagKey(w->cboWartungen),
                 MaintenanceStore::ersteWartungsarbeit(PlantDb::plantDatabase()));
        QCOMPARE(Belegformular::tagKey(w->cboFahrzeug), MaintenanceStore::erstesFahrzeug(PlantDb::plantDatabase()));
        QCOMPARE(w->positionArray().PositionenAnzahl(), 0);
        QVERIFY(!w->cboArtikel[0]->isEnabled());
        QVERIFY(!w->cbopreisliste->isVisible());
        QVERIFY(!w->txtPreis[0]->isVisible() && !w->txtbetrag[0]->isVisible());

        Anlage::tippen(w->cboWartungen, QStringLiteral("Oelwechsel"), w->cboFahrzeug);
        Anlage::tippen(w->cboFahrzeug, QStringLiteral("Traktor"), w->txtBh);
        QCOMPARE(w->cboFahrzeug->text(), QStringLiteral("  5 Traktor"));
        QCOMPARE(wert(w->txtBh), Currency::fromInt(900));
        // A reading typed in stays when the vehicle is left again.
        Anlage::tippen(w->txtBh, QStringLiteral("850"), w->cboFahrzeug);
        w->txtanmerkung->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(wert(w->txtBh), Currency::fromInt(850));
        // The remark is stored as typed, its blanks included.
        Anlage::tippen(w->txtanmerkung, QStringLiteral("  Filter  "), w->txtBh);

        a.zeile(w, QStringLiteral("2"));
        QCOMPARE(w->cbolagerstelle[0]->text(), QStringLiteral(" 93 Werkstatt"));
        QCOMPARE(w->paneinheit[0]->text(), QStringLiteral(" l"));
        QCOMPARE(wert(w->txtmenge[0]), Currency::fromInt(10));
        // The sum under the rows in their unit, litres; the maintenance stores their weight.
        QCOMPARE(wert(w->txtSummeMenge), Currency::fromInt(10));
        QCOMPARE(w->panEinheiten->text(), QStringLiteral("l"));

        w->cmdok->click();
        QCOMPARE(g().FehlerGlobal, 0);
        const qint64 k = a.kopf(1);
        QCOMPARE(Currency::fromSql(a.wert(QStringLiteral("select Mengensumme from \"Vorgänge\" where lnummer = ?"), {k})),
                 Currency::fromInt(9));
        QVERIFY(k != 0);
        QCOMPARE(a.wert("select info || '/' || info2 || '/' || Bh from \"Vorgänge\" where Lnummer = ?", {k}).toString(),
                 QStringLiteral("Oelwechsel/Traktor/") + QString::number(850 * 10000));
        QCOMPARE(a.wert("select werbetext from \"Vorgänge\" where Lnummer = ?", {k}).toString(),
                 QStringLiteral("  Filter  "));
        QCOMPARE(a.bewegungen(k), QStringLiteral("1:2:10"));
        QCOMPARE(a.id("select count(*) from Bewegungen where Vorgang = ? and Richtung = 0 and lagerstelle = ?",
                      {k, a.werkstatt}),
                 1);
    }

    // Enter working as Tab walks a row as the user fills it: the count, then the quantity (a
    // count of 0 leaves it to be typed, and the count follows from the cans), then the storage
    // place; OK stores the quantity typed.
    void enterDurchDieZeile()
    {
        Anlage a;
        g().EnterAlsTab = 1;
        Wartung *w = a.oeffnen(JournalLink::Neu);
        w->cmdneu->click();
        QCoreApplication::processEvents();
        Anlage::tippen(w->cboArtikel[0], QStringLiteral("Motoroel"), w->txtanzahl[0]);
        QTRY_COMPARE(QApplication::focusWidget(), w->txtanzahl[0]);
        QTest::keyClicks(w->txtanzahl[0], QStringLiteral("0"));
        QTest::keyClick(w->txtanzahl[0], Qt::Key_Return);
        Anlage::warten();
        QCOMPARE(QApplication::focusWidget(), w->txtmenge[0]);
        QTest::keyClicks(w->txtmenge[0], QStringLiteral("20"));
        QTest::keyClick(w->txtmenge[0], Qt::Key_Return);
        Anlage::warten();
        QVERIFY(w->cbolagerstelle[0]->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == w->cbolagerstelle[0]);
        QCOMPARE(a.dialogs().shown().size(), 0);
        w->cmdok->click();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(a.bewegungen(a.kopf(1)), QStringLiteral("1:4:20"));
    }

    // What a typed text in each look-up resolves to; "" where it is refused with the field's
    // message.
    void nachschlagen_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("job by name") << "cboWartungen"
                                     << "Oelwechsel"
                                     << "  4 Oelwechsel";
        QTest::newRow("job by number") << "cboWartungen"
                                       << "4"
                                       << "  4 Oelwechsel";
        QTest::newRow("job switched off") << "cboWartungen"
                                          << "2"
                                          << "";
        QTest::newRow("job unknown") << "cboWartungen"
                                     << "77"
                                     << "";
        QTest::newRow("job emptied") << "cboWartungen"
                                     << ""
                                     << "";
        QTest::newRow("vehicle maintained") << "cboFahrzeug"
                                            << "Traktor"
                                            << "  5 Traktor";
        QTest::newRow("vehicle by number") << "cboFahrzeug"
                                           << "5"
                                           << "  5 Traktor";
        QTest::newRow("vehicle not maintained") << "cboFahrzeug"
                                                << "6"
                                                << "";
        QTest::newRow("consumable") << "cboArtikel_0"
                                    << "Motoroel"
                                    << "OEL Motoroel";
        QTest::newRow("no consumable") << "cboArtikel_0"
                                       << "Diesel"
                                       << "";
        QTest::newRow("storage place by name") << "cbolagerstelle_0"
                                               << "Werkstatt"
                                               << " 93 Werkstatt";
        QTest::newRow("storage place unknown") << "cbolagerstelle_0"
                                               << "77"
                                               << "";
        QTest::newRow("storage place emptied: the built-in one") << "cbolagerstelle_0"
                                                                 << ""
                                                                 << "built-in";
    }

    void nachschlagen()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        Anlage a;
        Wartung *w = a.oeffnen(JournalLink::Neu);
        a.zeile(w, QStringLiteral("1"));
        auto *c = w->findChild<LookupCombo *>(feld);
        QVERIFY(c);
        if (erwartet.isEmpty())
            a.env.dialogs().expectMessage(Dialogs::Answer::Ok);
        Anlage::tippen(c, text, w->txtanmerkung);
        a.alleMeldungen();
        if (erwartet.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), c->lineEdit());
            const QString element = feld.section(u'_', 0, 0);
            QVERIFY(a.env.dialogs().texts().last().contains(Texte::textlesen(
                Editor, element == QStringLiteral("cboArtikel") ? QStringLiteral("cboartikel") : element, {},
                QStringLiteral("fehler1"))));
            return;
        }
        if (erwartet == QStringLiteral("built-in")) {
            QCOMPARE(Belegformular::tagKey(c), g().StdLNrLagerstellen);
            return;
        }
        QCOMPARE(c->text(), erwartet);
    }

    // Values out of range are refused by the check before a save with the field's message and
    // the focus back.
    void abgelehnt_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("element");
        QTest::newRow("number 0") << "txtbelegnummer"
                                  << "0"
                                  << "txtbelegnummer";
        QTest::newRow("hours below 0") << "txtBh"
                                       << "-1"
                                       << "txtBh";
        // The count is checked though the quantity was entered last.
        QTest::newRow("count") << "txtanzahl_0"
                               << "9999999999"
                               << "txtAnzahl";
        QTest::newRow("quantity") << "txtmenge_0"
                                  << "9999999999"
                                  << "txtMenge";
    }

    void abgelehnt()
    {
        QFETCH(QString, feld);
        QFETCH(QString, wert);
        QFETCH(QString, element);
        Anlage a;
        Wartung *w = a.oeffnen(JournalLink::Neu);
        a.zeile(w, QStringLiteral("1"));
        auto *f = w->findChild<NumberField *>(feld);
        QVERIFY(f);
        f->setValue(c(wert.toUtf8().constData()));
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                      Texte::textlesen(Editor, element, {}, QStringLiteral("fehler1")));
        w->cmdok->click();
        a.alleMeldungen();
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(QApplication::focusWidget(), f);
        QCOMPARE(a.kopf(1), 0);
    }

    // The row commands: the only row may be deleted, moving renumbers, and the save follows.
    void zeilenbefehle_data()
    {
        QTest::addColumn<QString>("befehle");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("delete the only row") << "1 d"
                                             << "";
        QTest::newRow("delete the second of two") << "1 2 d"
                                                  << "1:1:5";
        QTest::newRow("move the second up") << "1 2 u"
                                            << "1:2:10 2:1:5";
        QTest::newRow("move the first down") << "1 2 3 f1 o"
                                             << "1:2:10 2:1:5 3:3:15";
    }

    void zeilenbefehle()
    {
        QFETCH(QString, befehle);
        QFETCH(QString, erwartet);
        Anlage a;
        Wartung *w = a.oeffnen(JournalLink::Neu);
        for (const QString &b : befehle.split(u' ')) {
            if (b == QStringLiteral("d")) {
                a.env.dialogs().expectMessage(Dialogs::Answer::Yes);
                w->cmdloeschen->click();
            } else if (b == QStringLiteral("u")) {
                w->cmdoben->click();
            } else if (b == QStringLiteral("o")) {
                w->cmdunten->click();
            } else if (b.startsWith(u'f')) {
                w->cboArtikel[b.mid(1).toInt() - 1]->setFocus();
            } else {
                a.zeile(w, b);
            }
            QCoreApplication::processEvents();
        }
        a.alleMeldungen();
        w->cmdok->click();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(a.bewegungen(a.kopf(1)), erwartet);
    }

    // Without any consumable article the row commands are closed and a new row says why, by the
    // button and by "n" on OK alike.
    void ohneVerbrauchsartikel_data()
    {
        QTest::addColumn<bool>("taste");
        QTest::newRow("button") << false;
        QTest::newRow("n on OK") << true;
    }
    void ohneVerbrauchsartikel()
    {
        QFETCH(bool, taste);
        Anlage a;
        a.exec("update Artikel set VerbrauchsArtikel = 0");
        Wartung *w = a.oeffnen(JournalLink::Neu);
        QVERIFY(!w->cmdloeschen->isEnabled() && !w->cmdoben->isEnabled() && !w->cmdunten->isEnabled());
        a.env.dialogs().expectMessage(
            Dialogs::Answer::Ok, Texte::textlesen(Editor, QStringLiteral("cmdNeu"), {}, QStringLiteral("fehler1")));
        if (taste)
            QTest::keyClick(w->cmdok, Qt::Key_N);
        else
            w->cmdneu->click();
        a.alleMeldungen();
        QCOMPARE(a.env.dialogs().shown().size(), 1);
        QCOMPARE(w->positionArray().PositionenAnzahl(), 0);
    }

    // A stored record through the journal's actions: what is shown and what OK writes.
    void aktionen_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("change: a row added") << int(JournalLink::Aendern) << 1 << "1:2:10 2:1:5";
        QTest::newRow("copy") << int(JournalLink::Kopieren) << 2 << "1:2:10 2:1:5";
        QTest::newRow("cancel: negated") << int(JournalLink::Stornieren) << 2 << "1:-2:-10 2:1:5";
    }

    void aktionen()
    {
        QFETCH(int, aktion);
        QFETCH(int, nummer);
        QFETCH(QString, erwartet);
        Anlage a;
        Wartung *w = a.oeffnen(JournalLink::Neu);
        Anlage::tippen(w->cboFahrzeug, QStringLiteral("Traktor"), w->txtBh);
        a.zeile(w, QStringLiteral("2"));
        w->cmdok->click();
        const qint64 k = a.kopf(1);
        w = a.oeffnen(aktion, k);
        QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(nummer));
        QCOMPARE(w->cboFahrzeug->text(), QStringLiteral("  5 Traktor"));
        QCOMPARE(wert(w->txtBh), Currency::fromInt(900));
        a.zeile(w, QStringLiteral("1"));
        w->cmdok->click();
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(a.bewegungen(a.kopf(nummer)), erwartet);
        QCOMPARE(a.id("select count(*) from \"Vorgänge\" where Art = 41"), nummer);
    }

    // A taken number is refused; a reader saves nothing.
    void nichtGespeichert()
    {
        Anlage a;
        Wartung *w = a.oeffnen(JournalLink::Neu);
        a.zeile(w, QStringLiteral("2"));
        w->cmdok->click();
        const qint64 k = a.kopf(1);
        w = a.oeffnen(JournalLink::Neu);
        w->txtbelegnummer->setValue(Currency::fromInt(1));
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                      Texte::textlesen(Editor, QStringLiteral("Allgemein"), QStringLiteral("speichern"),
                                                       QStringLiteral("vorhanden1")));
        w->cmdok->click();
        a.alleMeldungen();
        QCOMPARE(a.id("select count(*) from \"Vorgänge\" where Art = 41"), 1);

        g().BenutzerNr = g().StdLNrKunden;
        g().Rechte = Rights(QString(20, u'2') + QStringLiteral("1"), true);
        a.exec("insert into System (Kunde, Anmerkung) values (?, ?)",
               {g().StdLNrKunden, QString(20, u'2') + QStringLiteral("1")});
        w = a.oeffnen(JournalLink::Aendern, k);
        QVERIFY(!w->cmdok->isEnabled());
        w->txtmenge[0]->setValue(Currency::fromInt(55));
        w->felderspeichern();
        w->Speichern();
        QCOMPARE(a.bewegungen(k), QStringLiteral("1:2:10"));
    }
};

QTEST_MAIN(tst_wartung)
#include "tst_wartung.moc"
