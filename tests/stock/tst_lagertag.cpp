// A working day of one article through the entry windows, in several orders: delivery notes, a
// stock-taking, shrinkage, own consumption and a maintenance, each typed and saved as a user does.
// After every step the stock on the day is the last count plus what was saved after it.
#include "common/journallink.h"
#include "common/voucherstore.h"
#include "documents/vorgaenge1.h"
#include "operations/maintenancestore.h"
#include "operations/wartung.h"
#include "stock/bestand.h"
#include "stock/eigen.h"
#include "stock/figure/artikelbestand.h"
#include "stock/schwund.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/numberfield.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

const QString Beleg = QStringLiteral("vorgänge1");
const QString Wartungsfenster = QStringLiteral("Wartung");
const QDate Tag(2024, 3, 5);

// A plant with the article "Oel" (sold and consumed, kept in "Halle"), a customer, a maintained
// vehicle and a job, the stock of the day before counted at 100, and the delivery notes moving
// stock.
class Anlage : public WindowFixture
{
public:
    Anlage()
        : WindowFixture({Beleg, QStringLiteral("bestand"), schwund::schalterwerte().form,
                         eigen::schalterwerte().form, Wartungsfenster})
    {
        QDir(env.programDir()).mkpath(QStringLiteral("Reporte"));
        for (const char *n : {"Vorgänge_Lieferscheine_Formular", "Vorgänge_Lieferscheine_Formular_kurz",
                              "Vorgänge_Eingangslieferscheine_Formular"}) {
            QFile f(QDir(env.programDir()).filePath(QStringLiteral("Reporte/%1.lst").arg(QString::fromUtf8(n))));
            f.open(QIODevice::WriteOnly);
        }
        Globals &gl = g();
        gl.FilterArtikel = 0;
        exec("update Einstellungen set LagerbewegungVerkaufRechnung = 0, LagerbewegungVerkaufLieferschein = 1");
        exec("insert into Lagerstellen (nummer, bezeichnung, aktiv) values (5, 'Halle', 1)");
        halle = schluessel(QStringLiteral("Lagerstellen"), 5);
        exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Artikelgruppe, Einheit, gebinde1, Inhalt1, "
             "lagerstelle, Verkaufsartikel, VerbrauchsArtikel, kommamenge, kommapreis) values ('OEL', 'Oel', 1, 2, ?, "
             "?, 0, ?, 1, 1, 2, 2)",
             {gl.StdLNrEinheiten, gl.StdLNrGebinde, halle});
        oel = artikel(QStringLiteral("OEL"));
        exec("insert into Preise (artikel, preisliste, preis) values (?, ?, 20000)", {oel, gl.StdLNrPreislisten});
        exec("insert into Kunden (\"kürzel\", Name, Namenszeile, aktiv, ZuordnungKunde) values ('K1', 'Kunde', "
             "'Kunde Eins', 1, 1)");
        exec("insert into Wartungsarbeit (Status, Aktiv, Nummer, Bezeichnung, Arbeitsbereich, Mitarbeiter, Fahrzeug, "
             "Analyse, Intervall) values (0, 1, 4, 'Oelwechsel', ?, ?, ?, ?, 0)",
             {gl.StdLNrArbeitsbereiche, gl.StdLNrKunden, gl.StdLNrFahrzeuge, gl.StdLNrAnalyse});
        exec("insert into Fahrzeuge (aktiv, nummer, bezeichnung, warten, Messwert) values (1, 5, 'Traktor', 1, ?)",
             {gl.StdLNrMesswerte});
        vorgestern();
        vorgaenge1FensterRegistrieren();
        bestandFensterRegistrieren();
        schwundFensterRegistrieren();
        eigenFensterRegistrieren();
        wartungFensterRegistrieren();
        zeigen();
    }

    // The count of the day before: 100 in the Halle.
    void vorgestern()
    {
        PositionArray a;
        a.neu(g().StdLNrEinheiten);
        a.setCount(1);
        Belegposition &p = a[1];
        p.position = 1;
        p.artikel = oel;
        p.anzahl = p.mengeist = Currency::fromInt(100);
        p.lagerstelle = halle;
        VoucherStore::SaveRequest r;
        r.switches = bestand::schalterwerte();
        r.head.art = r.switches.art;
        r.head.nummer = 1;
        r.head.datum1 = Tag.addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        r.head.preisliste = g().StdLNrPreislisten;
        if (VoucherStore::save(PlantDb::plantDatabase(), r, a).outcome != VoucherStore::SaveResult::Outcome::Saved)
            qFatal("fixture: count");
    }

    Currency bestand(const QDate &stichtag = Tag) const
    {
        std::optional<Lagerbestand::Stand> s;
        if (const DbError e = Lagerbestand::ArtikelBestand(PlantDb::plantDatabase(), oel,
                                                           stichtag.toString(QStringLiteral("yyyyMMdd")), {}, s))
            qFatal("stock: %s", qPrintable(e.text));
        return s ? s->menge : Currency();
    }

    qint64 halle = 0, oel = 0;
};

void klicken(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
    QCoreApplication::processEvents();
}

} // namespace

class tst_lagertag : public QObject
{
    Q_OBJECT

    std::unique_ptr<Anlage> anlage;

    // The day, then the article and its quantity typed into the first row of a voucher window
    // (made first where the window starts without one), then OK.
    void voucher(Belegformular *w, const QString &menge, bool neueZeile = false)
    {
        QVERIFY(w);
        // Some kinds propose another day than today.
        WindowFixture::tippen(w->txtdatum, QStringLiteral("05.03.2024"), w->txtanmerkung);
        QCOMPARE(w->txtdatum->value(), QStringLiteral("20240305"));
        if (neueZeile)
            klicken(w->findChild<QPushButton *>(QStringLiteral("cmdneu")));
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Oel"), w->txtmenge[0]);
        WindowFixture::tippen(w->txtmenge[0], menge, w->txtanmerkung);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
    }
    void lieferschein(const QString &menge, int art = 4)
    {
        auto *w = anlage->oeffnen<vorgaenge1>(Beleg, art, JournalLink::Neu, 0,
                                              art == 4 ? QStringLiteral("Lieferschein")
                                                       : QStringLiteral("Eingangslieferschein"));
        QVERIFY(w);
        QVERIFY(w->chkRe->isChecked());
        WindowFixture::tippen(w->cboKunde, QStringLiteral("Kunde Eins"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Oel"), nullptr, WindowFixture::geklickt());
        WindowFixture::tippen(w->txtmenge[0], menge, nullptr, WindowFixture::geklickt());
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
    }
    // The stock-taking window on a new count (`schluessel` 0) or a stored one: the date and the
    // quantity of its first row typed, then OK.
    void zaehlung(qint64 schluessel, const QString &datum, const QString &menge)
    {
        auto *w = anlage->oeffnen<Belegformular>(QStringLiteral("bestand"), 20,
                                                 schluessel ? JournalLink::Aendern : JournalLink::Neu, schluessel,
                                                 QStringLiteral("Neuer Bestand"));
        QVERIFY(w);
        WindowFixture::tippen(w->txtdatum, datum, w->txtanmerkung);
        if (!schluessel)
            WindowFixture::tippen(w->cboArtikel[0], QStringLiteral("Oel"), w->txtmenge[0]);
        WindowFixture::tippen(w->txtmenge[0], menge, w->txtanmerkung);
        WindowFixture::betreten(w->cmdok, WindowFixture::Eingabe::Klick);
        QCoreApplication::processEvents();
        QCOMPARE(anlage->dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 0);
    }
    void wartung(const QString &menge)
    {
        auto *w = anlage->oeffnen<Wartung>(Wartungsfenster, MaintenanceStore::Art, JournalLink::Neu, 0,
                                           QStringLiteral("Wartung"));
        QVERIFY(w);
        WindowFixture::tippen(w->cboWartungen, QStringLiteral("Oelwechsel"), w->cboFahrzeug);
        WindowFixture::tippen(w->cboFahrzeug, QStringLiteral("Traktor"), w->txtBh);
        voucher(w, menge, true);
    }

private slots:
    void cleanup()
    {
        if (anlage)
            QCOMPARE(anlage->dialogs().pending(), 0);
        anlage.reset();
        g() = Globals();
    }

    // Each letter a step, saved a minute after the one before: L a delivery note (10, then 4), B
    // the stock-taking counting 90, S shrinkage of 3, E own consumption of 2, W a maintenance
    // using 1. The merchandise program keeps no maintenance.
    void tag_data()
    {
        QTest::addColumn<QString>("programmtyp");
        QTest::addColumn<QString>("schritte");
        QTest::newRow("biogas, count after the morning") << "Biogas" << "LSBEWL";
        QTest::newRow("biogas, count first") << "Biogas" << "BLWESL";
        QTest::newRow("biogas, count last") << "Biogas" << "WESLLB";
        QTest::newRow("merchandise, count in between") << "Warenwirtschaft" << "ELBSL";
        QTest::newRow("merchandise, count first and last") << "Warenwirtschaft" << "BSLELB";
    }
    void tag()
    {
        QFETCH(QString, programmtyp);
        QFETCH(QString, schritte);
        anlage = std::make_unique<Anlage>();
        g().Programmtyp = programmtyp;
        QCOMPARE(anlage->bestand(), Currency::fromInt(100));
        Currency erwartet = Currency::fromInt(100);
        int lieferungen = 0;
        for (int i = 0; i < schritte.size(); ++i) {
            Clock::set(QDateTime(Tag, QTime(8, i)));
            const QChar s = schritte[i];
            if (s == u'L') {
                const Currency m = Currency::fromInt(lieferungen++ == 0 ? 10 : 4);
                lieferschein(m.toString(0));
                erwartet -= m;
            } else if (s == u'B') {
                voucher(anlage->oeffnen<Belegformular>(QStringLiteral("bestand"), 20, JournalLink::Neu, 0,
                                                       QStringLiteral("Neuer Bestand")),
                        QStringLiteral("90"));
                erwartet = Currency::fromInt(90);
            } else if (s == u'S') {
                const VoucherSwitches v = schwund::schalterwerte();
                voucher(anlage->oeffnen<Belegformular>(v.form, v.art, JournalLink::Neu, 0, v.form),
                        QStringLiteral("3"));
                erwartet -= Currency::fromInt(3);
            } else if (s == u'E') {
                const VoucherSwitches v = eigen::schalterwerte();
                voucher(anlage->oeffnen<Belegformular>(v.form, v.art, JournalLink::Neu, 0, v.form),
                        QStringLiteral("2"));
                erwartet -= Currency::fromInt(2);
            } else if (s == u'W') {
                wartung(QStringLiteral("1"));
                erwartet -= Currency::fromInt(1);
            }
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(anlage->dialogs().pending(), 0);
            QVERIFY2(g().FehlerGlobal == 0, qPrintable(QStringLiteral("step %1 %2").arg(i + 1).arg(s)));
            QVERIFY2(anlage->bestand() == erwartet, qPrintable(QStringLiteral("after step %1 %2: %3, expected %4")
                                                                   .arg(i + 1)
                                                                   .arg(s)
                                                                   .arg(anlage->bestand().toString(2),
                                                                        erwartet.toString(2))));
        }
        // Every row of the day carries the time it was saved.
        QCOMPARE(anlage->wert("select count(*) from Bewegungen where Datum = '20240305' and Zeit = '000000'").toInt(),
                 0);
    }

    // A count dated on another day than the one it is typed on: a year-end count typed on
    // 2 January and dated 31 December has counted the whole of that day, so a delivery of
    // 31 December 14:00 is in it; a count typed the day before its date stands at the start of
    // its day, so that day's delivery goes on from it. Changed later, the count keeps its moment
    // while its date stays, and takes the moment of a new date. On the sales side the note takes
    // 10 out, on the purchase side it brings 10 in.
    void jahresende_data()
    {
        QTest::addColumn<QString>("programmtyp");
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("spaeter");
        for (const char *typ : {"Biogas", "Warenwirtschaft"})
            for (const int art : {4, 14})
                for (const bool spaeter : {true, false})
                    QTest::addRow("%s, %s, %s", typ, art == 4 ? "sale" : "purchase",
                                  spaeter ? "typed after its date" : "typed before its date")
                        << QString::fromLatin1(typ) << art << spaeter;
    }
    void jahresende()
    {
        QFETCH(QString, programmtyp);
        QFETCH(int, art);
        QFETCH(bool, spaeter);
        anlage = std::make_unique<Anlage>();
        g().Programmtyp = programmtyp;
        anlage->exec("update Einstellungen set LagerbewegungZukaufRechnung = 0, LagerbewegungZukaufLieferschein = 1");
        anlage->exec("update Kunden set ZuordnungLieferant = 1 where \"kürzel\" = 'K1'");
        const QDate silvester(2024, 12, 31);
        const int vorzeichen = art == 4 ? -1 : 1;
        const auto menge = [&](int n) { return Currency::fromInt(n); };
        // The delivery at 14:00 on its day; the count on the day after or before.
        const auto liefern = [&] {
            Clock::set(QDateTime(silvester, QTime(14, 0)));
            lieferschein(QStringLiteral("10"), art);
        };
        if (spaeter)
            liefern();
        Clock::set(QDateTime(spaeter ? QDate(2025, 1, 2) : silvester.addDays(-1), QTime(9, 0)));
        zaehlung(0, QStringLiteral("31.12.2024"), QStringLiteral("84"));
        if (QTest::currentTestFailed())
            return;
        if (!spaeter)
            liefern();
        QCOMPARE(anlage->dialogs().pending(), 0);
        const Currency nachZaehlung = spaeter ? menge(84) : menge(84) + menge(10) * vorzeichen;
        QCOMPARE(anlage->bestand(silvester), nachZaehlung);
        QCOMPARE(anlage->bestand(QDate(2025, 1, 2)), nachZaehlung);
        const qint64 gezaehlt = anlage->wert("select Lnummer from \"Vorgänge\" where Art = 20 and Datum1 = '20241231'")
                                    .toLongLong();
        QVERIFY(gezaehlt > 0);
        const QString moment = spaeter ? QStringLiteral("20241231235959") : QStringLiteral("20241231000000");
        QCOMPARE(anlage->wert("select Datum || Zeit from Bewegungen where Vorgang = ?", {gezaehlt}).toString(), moment);

        // A quantity changed days later: the count keeps its moment.
        Clock::set(QDateTime(QDate(2025, 1, 3), QTime(10, 0)));
        zaehlung(gezaehlt, QStringLiteral("31.12.2024"), QStringLiteral("85"));
        QCOMPARE(anlage->wert("select Datum || Zeit from Bewegungen where Vorgang = ?", {gezaehlt}).toString(), moment);
        QCOMPARE(anlage->bestand(silvester), nachZaehlung + menge(1));
        // Dated a day earlier, it stands at the end of that day, before the delivery.
        zaehlung(gezaehlt, QStringLiteral("30.12.2024"), QStringLiteral("85"));
        QCOMPARE(anlage->wert("select Datum || Zeit from Bewegungen where Vorgang = ?", {gezaehlt}).toString(),
                 QStringLiteral("20241230235959"));
        QCOMPARE(anlage->bestand(silvester.addDays(-1)), menge(85));
        QCOMPARE(anlage->bestand(silvester), menge(85) + menge(10) * vorzeichen);
    }
};

QTEST_MAIN(tst_lagertag)
#include "tst_lagertag.moc"
