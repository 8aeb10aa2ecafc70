// The shrinkage voucher on a real plant: reached through the journal's own list of the kind, the
// proposals of a new and of a copied voucher, the raw quantity sum, the fixed messages of the row
// fields with their titles, and the article lists that follow the rows when they are moved.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/journaldevicehost.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/voucherstore.h"
#include "documents/vorgaenge.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "stock/schwund.h"
#include "support/anderswo.h"
#include "support/anweisungen.h"
#include "support/fakeserialline.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/filtergrid.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <cstring>

namespace {

const QString Editor = QStringLiteral("schwund");

Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

Currency wert(const NumberField *f)
{
    return f->value().value_or(Currency());
}

// A plant with two active articles, MAIS counted in tonnes and GRAS in the standard unit, and the
// inactive ALT; every article lies in the storage place Halle.
class Anlage : public WindowFixture
{
public:
    Anlage() : WindowFixture({Editor})
    {
        const Globals &gl = g();
        exec("insert into Einheiten (nummer, kurzbezeichnung, bezeichnung, faktor, aktiv) values "
             "(60, 't', 'Tonne', 10000000, 1)");
        const qint64 tonne = wert("select lnummer from Einheiten where nummer = 60").toLongLong();
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (5, 'Halle', 1)");
        halle = wert("select lnummer from Lagerstellen where nummer = 5").toLongLong();
        exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Einheit, gebinde1, kommamenge, kommapreis, "
             "lagerstelle) values ('MAIS', 'Mais', 1, ?, ?, 2, 2, ?), ('GRAS', 'Gras', 1, ?, ?, 2, 2, ?), "
             "('ALT', 'Altware', 0, ?, ?, 2, 2, ?)",
             {tonne, gl.StdLNrGebinde, halle, gl.StdLNrEinheiten, gl.StdLNrGebinde, halle, gl.StdLNrEinheiten,
              gl.StdLNrGebinde, halle});
        schwundFensterRegistrieren();
        zeigen();
    }

    // A stored shrinkage of the given articles, position i with quantity 10 i.
    qint64 beleg(double nummer, const char *datum, const QList<const char *> &artikelliste = {"MAIS"})
    {
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        a.setCount(int(artikelliste.size()));
        for (int i = 1; i <= artikelliste.size(); ++i) {
            Belegposition &p = a[i];
            p.position = i;
            p.artikel = artikel(artikelliste[i - 1]);
            p.einheit = g().StdLNrEinheiten;
            p.mengeist = Currency::fromInt(10 * i);
            p.anzahleingabe = 0;
            p.lagerstelle = halle;
        }
        VoucherStore::SaveRequest auftrag;
        auftrag.switches = schwund::schalterwerte();
        auftrag.aktion = JournalLink::Neu;
        auftrag.head.art = 27;
        auftrag.head.nummer = nummer;
        auftrag.head.datum1 = QString::fromUtf8(datum);
        auftrag.head.kommastellenmenge = 2;
        auftrag.head.kommastellenPreis = 2;
        auftrag.head.preisliste = g().StdLNrPreislisten;
        const VoucherStore::SaveResult e = VoucherStore::save(PlantDb::plantDatabase(), auftrag, a);
        if (e.outcome != VoucherStore::SaveResult::Outcome::Saved)
            qFatal("fixture voucher: %d %s", int(e.outcome), qPrintable(e.fehler.text));
        return e.lnummer;
    }

    schwund *oeffnen(int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<schwund>(Editor, 27, aktion, schluessel, QStringLiteral("Neuer Schwund"));
    }

    qint64 halle = 0;
};

// The reads of a row's article list, not of one article by its key.
struct Artikellisten : Anweisungen
{
    Artikellisten()
        : Anweisungen([](const char *sql) {
              return std::strncmp(sql, "select * from Artikel where ", 28) == 0 &&
                     !std::strstr(sql, "where lnummer = ");
          })
    {
    }
};

} // namespace

class tst_schwund : public QObject
{
    Q_OBJECT

    std::unique_ptr<Anlage> anlage;

private slots:
    void cleanup()
    {
        anlage.reset();
        Clock::reset();
        g() = Globals();
    }

    // The journal's list of shrinkages offers "new"; the window it opens proposes the number and
    // the date after the highest-numbered voucher of the kind, shows no dry matter, sums the
    // quantities as entered whatever their units, and its save lands in the journal's kind.
    void ausDemJournal()
    {
        anlage = std::make_unique<Anlage>();
        anlage->beleg(5, "20231120");
        anlage->beleg(3, "20240110");
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<FakeSerialLine>(); };
        vorgaengeFensterRegistrieren();
        auto *j = qobject_cast<vorgaenge *>(WindowFactory::open(WindowName::Journal));
        QVERIFY(j);
        QCoreApplication::processEvents();
        j->ArtAusKnoten(QStringLiteral("Schwunde"));
        QVERIFY(j->grdschwund->isVisible());
        QVERIFY(j->cmdneu->isEnabled());
        QTest::mouseClick(j->cmdneu, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([] { return g().JournalAktionOffen == 0; }));
        QCoreApplication::processEvents();
        auto *w = qobject_cast<schwund *>(WindowFactory::find(Editor));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Neuer Schwund"));
        QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(6));
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20231120"));
        QVERIFY(!w->panTM->isVisible());
        QVERIFY(!w->txtTM[0]->isVisible());

        Anlage::tippen(w->cboArtikel[0], QStringLiteral("MAIS"), w->txtanmerkung);
        Anlage::tippen(w->txtmenge[0], QStringLiteral("12,5"), w->txtanmerkung);
        QTest::mouseClick(w->cmdneu, Qt::LeftButton);
        Anlage::tippen(w->cboArtikel[1], QStringLiteral("GRAS"), w->txtanmerkung);
        Anlage::tippen(w->txtmenge[1], QStringLiteral("7,5"), w->txtanmerkung);
        // Tonnes and the standard unit do not add up: no sum under the rows (the voucher still
        // stores the plain sum of its quantities).
        QVERIFY(w->txtSummeMenge->text().isEmpty());
        QVERIFY(w->panEinheiten->text().isEmpty());

        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        const qint64 k = anlage->wert("select lnummer from \"Vorgänge\" where Art = 27 and nummer = 6").toLongLong();
        QVERIFY(k > 0);
        QCOMPARE(Currency::fromSql(anlage->wert("select Mengensumme from \"Vorgänge\" where lnummer = ?", {k})),
                 c("20"));
        QCOMPARE(anlage
                     ->wert("select count(*) from Bewegungen where Vorgang = ? and Richtung = 0 and "
                            "Lagerbewegung = 1",
                            {k})
                     .toInt(),
                 2);
        JournalDeviceHost::lineFactory() = [] { return std::make_unique<PortLine>(); };
    }

    // A new voucher's date: that of the highest-numbered shrinkage, or today for the first of a
    // plant, never the start of the year.
    void neuesDatum_data()
    {
        QTest::addColumn<QString>("frueher"); // a stored voucher's date, or none
        QTest::addColumn<QString>("datum");
        QTest::newRow("first of the plant") << "" << "20240305";
        QTest::newRow("after a voucher") << "20231120" << "20231120";
    }
    void neuesDatum()
    {
        QFETCH(QString, frueher);
        anlage = std::make_unique<Anlage>();
        if (!frueher.isEmpty())
            anlage->beleg(1, frueher.toLatin1().constData());
        schwund *w = anlage->oeffnen(JournalLink::Neu);
        QTEST(w->txtdatum->value(), "datum");
    }

    // A copy keeps the stored date and takes the next number; a change keeps both.
    void kopieUndAenderung_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("nummer");
        QTest::newRow("copy") << int(JournalLink::Kopieren) << 9;
        QTest::newRow("change") << int(JournalLink::Aendern) << 2;
    }
    void kopieUndAenderung()
    {
        QFETCH(int, aktion);
        QFETCH(int, nummer);
        anlage = std::make_unique<Anlage>();
        const qint64 k = anlage->beleg(2, "20230715");
        anlage->beleg(8, "20240101");
        schwund *w = anlage->oeffnen(aktion, k);
        QCOMPARE(wert(w->txtbelegnummer), Currency::fromInt(nummer));
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20230715"));
        QCOMPARE(wert(w->txtmenge[0]), c("10"));
    }

    // The remark typed one character longer than the head's info takes: the field keeps the 255
    // characters the column takes and the voucher saves without a word.
    void anmerkungZuLang()
    {
        anlage = std::make_unique<Anlage>();
        const qint64 k = anlage->beleg(2, "20230715");
        schwund *w = anlage->oeffnen(JournalLink::Aendern, k);
        Anlage::tippen(w->txtanmerkung, QString(256, u'x'), w->txtbelegnummer);
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(anlage->wert("select info from \"Vorgänge\" where lnummer = ?", {k}).toString(), QString(255, u'x'));
    }

    // Values out of a field's range get the field's fixed message, two line feeds between its
    // parts, under the first title, and the focus back; row 7 alone takes the four-decimal
    // lowest value. Head and look-ups keep their texts from the text table.
    void falscheEingabe_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        const QString bereich =
            QStringLiteral("\n\nGeben Sie eine Zahl zwischen -99.999.999.99 und 999.999.999,99 ein.");
        QTest::newRow("count too big") << "txtanzahl_0"
                                       << "1000000000"
                                       << QStringLiteral("Sie haben eine ungültige Anzahl eingegeben.") + bereich;
        QTest::newRow("quantity below row 0's lowest")
            << "txtmenge_0"
            << "-99999999,9999" << QStringLiteral("Sie haben eine ungültige Menge eingegeben.") + bereich;
        QTest::newRow("row 7's lowest quantity") << "txtmenge_7"
                                                 << "-99999999,9999"
                                                 << "";
        QTest::newRow("price below its lowest")
            << "txtPreis_2"
            << "-100000000"
            << QStringLiteral("Sie haben einen ungültigen Nettobetrag eingegeben.\n\nGeben Sie eine Zahl zwischen "
                              "-999.999.999.99 und 999.999.999,99 ein.");
        QTest::newRow("amount too big") << "txtbetrag_3"
                                        << "1000000000"
                                        << QStringLiteral("Sie haben einen ungültigen Bruttobetrag eingegeben.") +
                                               bereich;
        QTest::newRow("empty price list")
            << "cbopreisliste"
            << ""
            << "Diese Preisliste gibt es nicht.\n\nBitte wählen Sie eine Preisliste aus der Liste.";
        QTest::newRow("number 0") << "txtbelegnummer"
                                  << "0"
                                  << "Die Nummer muss zwischen 1 und 99.999.999 liegen.\n\nBitte geben Sie eine "
                                     "gültige Nummer ein.";
    }
    void falscheEingabe()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        anlage = std::make_unique<Anlage>();
        schwund *w = anlage->oeffnen(
            JournalLink::Aendern,
            anlage->beleg(3, "20240110", {"MAIS", "MAIS", "MAIS", "MAIS", "MAIS", "MAIS", "MAIS", "MAIS"}));
        w->MengenFormat(4);
        w->PreisFormat(4);
        auto *f = w->findChild<QLineEdit *>(feld);
        if (auto *cbo = w->findChild<LookupCombo *>(feld))
            f = cbo->lineEdit();
        QVERIFY(f);
        if (!meldung.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok);
        Anlage::tippen(f, text, w->txtanmerkung);
        QVERIFY(QTest::qWaitFor([&] { return anlage->env.dialogs().pending() == 0; }));
        QCoreApplication::processEvents();
        const auto &gezeigt = anlage->env.dialogs().shown();
        QCOMPARE(gezeigt.size(), meldung.isEmpty() ? 0 : 1);
        if (!meldung.isEmpty()) {
            QCOMPARE(gezeigt[0].text, meldung);
            QCOMPARE(gezeigt[0].title, MessageTitle(1));
        }
        QCOMPARE(QApplication::focusWidget() == f, !meldung.isEmpty());
    }

    // Entering a row's field before its article says so under the second title and sends the
    // focus to the article; the row is not taken as entered.
    void ohneArtikel_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("count") << "txtanzahl_0"
                               << "Geben Sie zuerst einen Artikel ein.";
        QTest::newRow("price") << "txtPreis_0"
                               << "Geben Sie zuerst einen Artikel ein.";
        QTest::newRow("storage place") << "cbolagerstelle_0"
                                       << "Bitte wählen Sie zuerst einen Artikel aus.";
    }
    void ohneArtikel()
    {
        QFETCH(QString, feld);
        QFETCH(QString, meldung);
        anlage = std::make_unique<Anlage>();
        schwund *w = anlage->oeffnen(JournalLink::Neu);
        QWidget *f = w->findChild<QLineEdit *>(feld);
        if (auto *cbo = w->findChild<LookupCombo *>(feld))
            f = cbo->lineEdit();
        QVERIFY(f);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok);
        f->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return anlage->env.dialogs().pending() == 0; }));
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().shown().size(), 1);
        QCOMPARE(anlage->env.dialogs().shown()[0].text, meldung);
        QCOMPARE(anlage->env.dialogs().shown()[0].title, MessageTitle(2));
        QCOMPARE(QApplication::focusWidget(), w->cboArtikel[0]->lineEdit());
    }

    // More articles than a chunk of the list, the voucher's own far down in it: the row shows it
    // at opening without reading any list; another row finds it by part of its name typed and
    // Enter; a third takes one near the end of its list dropped down and scrolled; all are saved.
    void artikelJenseitsDesErstenStuecks()
    {
        anlage = std::make_unique<Anlage>();
        Anlage &a = *anlage;
        const Globals &gl = g();
        a.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 299) "
               "insert into Artikel (\"kürzel\", bezeichnung, aktiv, Einheit, gebinde1, kommamenge, kommapreis, "
               "lagerstelle) select printf('S%04d', i), case when i = 250 then 'Spätlese' else 'Sorte ' || i end, "
               "1, ?, ?, 2, 2, ? from n",
               {gl.StdLNrEinheiten, gl.StdLNrGebinde, a.halle});
        const qint64 spaet = a.artikel(QStringLiteral("S0250"));
        const QList<qint64> liste = a.ids(QStringLiteral("select lnummer from Artikel where aktiv = 1 order by \"kürzel\""));
        QVERIFY(liste.indexOf(spaet) > 64);
        const qint64 k = a.beleg(2, "20240110", {"MAIS", "S0250", "GRAS"});

        Artikellisten listen;
        schwund *w = a.oeffnen(JournalLink::Aendern, k);
        QCOMPARE(listen.gelesen, 0);
        QCOMPARE(w->cboArtikel[1]->text(), QStringLiteral("S0250 Spätlese"));
        QCOMPARE(w->cboArtikel[1]->tag(), QString::number(spaet));
        QCOMPARE(w->datArtikel[1]->field("lnummer").toLongLong(), spaet);
        // Entered and left, the row finds its article in its list beyond the rows read first.
        QTest::mouseClick(w->cboArtikel[1]->lineEdit(), Qt::LeftButton);
        Anlage::warten();
        Anlage::betreten(w->txtanmerkung, Anlage::Eingabe::Klick);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(w->cboArtikel[1]->tag(), QString::number(spaet));

        // The list entered and dropped down shows its first rows; scrolled to its end it shows
        // the rest, read in chunks.
        listen.gelesen = 0;
        const int zeile = int(liste.size()) - 3;
        const qint64 gewaehlt = liste[zeile];
        a.artikelFinden(w->cboArtikel[0], QStringLiteral("Spätl"), spaet, w->cboArtikel[2], zeile, gewaehlt,
                        int(liste.size()), w->txtanmerkung);
        if (QTest::currentTestFailed())
            return;
        // Each of the five characters typed narrows the list; the scrolled list reads a few chunks.
        QVERIFY2(listen.gelesen < 5 + 6, qPrintable(QString::number(listen.gelesen)));

        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(g().FehlerGlobal, 0);
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(a.ids(QStringLiteral("select artikel from Bewegungen where Vorgang = ? order by position"), {k}),
                 (QList<qint64>{spaet, spaet, gewaehlt}));
    }

    // A voucher another workstation changed (a position) or deleted since the window loaded it:
    // the save writes nothing, says so, keeps what was typed and notes it in the activity log.
    void anderswoGeaendert_data()
    {
        QTest::addColumn<QStringList>("anderswo");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("position changed")
            << QStringList{"update Bewegungen set mengeist = mengeist + 10000 where Vorgang = ?"}
            << Anderswo::Geaendert;
        QTest::newRow("deleted") << QStringList{"delete from Bewegungen where Vorgang = ?",
                                                "delete from \"Vorgänge\" where Lnummer = ?"}
                                 << Anderswo::Geloescht;
    }
    void anderswoGeaendert()
    {
        QFETCH(QStringList, anderswo);
        QFETCH(QString, meldung);
        anlage = std::make_unique<Anlage>();
        const qint64 k = anlage->beleg(5, "20240110", {"MAIS", "GRAS"});
        schwund *w = anlage->oeffnen(JournalLink::Aendern, k);
        Anlage::tippen(w->txtanmerkung, QStringLiteral("Meine Eingabe"), nullptr, WindowFixture::ersetzt());
        Anderswo::ausfuehren(anderswo, {k});
        const QStringList gespeichert = Anderswo::belegZeilen(k);
        anlage->dialogs().expectMessage(Dialogs::Answer::No, meldung);
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(anlage->dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(Anderswo::belegZeilen(k), gespeichert);
        QCOMPARE(w->txtanmerkung->text(), QStringLiteral("Meine Eingabe"));
    }
};

QTEST_MAIN(tst_schwund)
#include "tst_schwund.moc"
