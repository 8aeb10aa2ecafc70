// The production window on a real plant, opened in a real work area and really activated, as the
// journal hands a month over: the reading computation, month lengths, direct entry, the round
// trips of new, change, copy and cancel, and what bad input and failures leave in the plant.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/upcalls.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "stock/erzeugung.h"
#include "stock/productionstore.h"
#include "support/windowfixture.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/recordeditor.h"
#include "ui/timefield.h"
#include "ui/windowfactory.h"
#include "ui/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Editor = QStringLiteral("erzeugung");

class Anlage : public WindowFixture
{
public:
    explicit Anlage(const QDateTime &jetzt = QDateTime(QDate(2024, 3, 5), QTime(8, 30)))
        : WindowFixture({Editor}, {.jetzt = jetzt})
    {
        Globals &gl = g();
        gl.JournalJahr = 2024;
        for (int m = 1; m <= 12; ++m)
            gl.Monatsnamen[m] = QLocale(QLocale::German).monthName(m);
        exec("insert into Einheiten (kurzbezeichnung, bezeichnung, aktiv) values ('m³', 'Kubikmeter', 1)");
        const qint64 m3 = wert("select max(lnummer) from Einheiten").toLongLong();
        exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, erzeugnis, Einheit, kommamenge) values "
             "('GAS', 'Biogas', 1, 1, ?, 2), ('STR', 'Strom', 1, 1, ?, 3), ('MAIS', 'Mais', 1, 0, ?, 0)",
             {m3, m3, m3});
        gas = wert("select lnummer from Artikel where \"kürzel\" = 'GAS'").toLongLong();
        strom = wert("select lnummer from Artikel where \"kürzel\" = 'STR'").toLongLong();

        erzeugungFensterRegistrieren();
        zeigen();
    }
    // A stored month of product 1 (gas) only: day d read at 06:00 with reading 1000 + 10 d, or
    // nothing on the days in `leer`.
    qint64 monat(double nummer, int jahr, int monat, QList<int> leer = {})
    {
        PositionArray tage(erzeugung::RowCount);
        const int n = ProductionStore::tageImMonat(monat, jahr);
        tage.setCount(n);
        for (int d = 1; d <= n; ++d) {
            if (leer.contains(d))
                continue;
            tage[d].zeit1 = QStringLiteral("060000");
            tage[d].zaehlerstand1 = Currency::fromInt(1000 + 10 * d);
            tage[d].mengeist1 = Currency::fromInt(10);
        }
        ProductionStore::Kopf k{nummer, jahr, monat, 2, gas, g().StdLNrArtikel, {}, {}};
        std::tie(k.summe1, k.summe2) = ProductionStore::summen(tage);
        const auto e = ProductionStore::save(PlantDb::plantDatabase(), {4, 0, k, 0}, tage);
        if (e.outcome != ProductionStore::SaveResult::Outcome::Saved)
            qFatal("fixture month: %s", qPrintable(e.fehler.text));
        return e.lnummer;
    }

    erzeugung *oeffnen(int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<erzeugung>(Editor, 40, aktion, schluessel, QStringLiteral("Erzeugung"));
    }

    // Both products chosen by typing their short names and leaving.
    void produkteWaehlen(erzeugung *w)
    {
        for (auto [combo, text] : {std::pair{w->cboartikel1, "GAS"}, std::pair{w->cboartikel2, "STR"}}) {
            combo->lineEdit()->setFocus();
            QCoreApplication::processEvents();
            combo->setText(QString::fromUtf8(text));
            w->txtbelegnummer->setFocus();
            QCoreApplication::processEvents();
        }
    }

    QList<QVariantList> bewegungen(qint64 vorgang) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q,
                  QStringLiteral("select laufnummer, position, Datum, Zeit, \"Zählerstand\", mengeist, mengesoll, "
                                 "artikel from Bewegungen where Vorgang = ? order by laufnummer"),
                  {vorgang});
        QList<QVariantList> r;
        while (q.next()) {
            QVariantList z;
            for (int i = 0; i < 8; ++i)
                z << q.value(i);
            r << z;
        }
        return r;
    }

    qint64 gas = 0, strom = 0;
};

} // namespace

class tst_erzeugung : public QObject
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

    // The window comes back where the user left it: its place is stored when it closes and
    // restored when it loads again.
    void fensterstatus()
    {
        anlage = std::make_unique<Anlage>();
        Windows::setScreenWidthOverride(1920);
        auto zurueck = qScopeGuard([] { Windows::setScreenWidthOverride(std::nullopt); });
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        Windows::frameOf(w)->move(70, 40);
        QVERIFY(Windows::frameOf(w)->close());
        QCoreApplication::processEvents();
        QCOMPARE(SettingsStore::instance().getText(QStringLiteral("erzeugung_Settings"), QStringLiteral("Left")),
                 QStringLiteral("70"));
        w = anlage->oeffnen(JournalLink::Neu);
        QCOMPARE(Windows::frameOf(w)->pos(), QPoint(70, 40));
    }

    // The save's check on its own: a new month needs a free number, a change one only when its
    // number was edited; nothing is written.
    void pruefen_data()
    {
        using E = ProductionStore::SaveResult::Outcome;
        QTest::addColumn<int>("aktion");
        QTest::addColumn<double>("nummer");
        QTest::addColumn<bool>("lesbar");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("new, free number") << 4 << 3.0 << true << int(E::Saved);
        QTest::newRow("new, number in use") << 4 << 1.0 << true << int(E::NumberTaken);
        QTest::newRow("change under its number") << 3 << 2.0 << true << int(E::Saved);
        QTest::newRow("change to a number in use") << 3 << 1.0 << true << int(E::NumberTaken);
        QTest::newRow("plant unreadable") << 4 << 3.0 << false << int(E::Failed);
    }
    void pruefen()
    {
        QFETCH(int, aktion);
        QFETCH(double, nummer);
        QFETCH(bool, lesbar);
        QFETCH(int, erwartet);
        anlage = std::make_unique<Anlage>();
        anlage->monat(1, 2024, 1);
        const qint64 eigener = anlage->monat(2, 2024, 2);
        if (!lesbar)
            anlage->exec("alter table \"Vorgänge\" rename to Weg");
        const int vorher = lesbar ? anlage->wert("select count(*) from Bewegungen").toInt() : 0;
        ProductionStore::Kopf k{nummer, 2024, 2, 2, anlage->gas, g().StdLNrArtikel, {}, {}};
        const auto e = ProductionStore::checkSave(PlantDb::plantDatabase(), {aktion, eigener, k, 2});
        QCOMPARE(int(e.outcome), erwartet);
        QCOMPARE(bool(e.fehler), !lesbar);
        if (lesbar)
            QCOMPARE(anlage->wert("select count(*) from Bewegungen").toInt(), vorher);
    }

    // Quantity and both rates from a reading and the one before; the previous reading counts as
    // taken `tage` days earlier.
    void ablesen_data()
    {
        QTest::addColumn<QString>("stand");
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("t0");
        QTest::addColumn<QString>("t1");
        QTest::addColumn<int>("tage");
        QTest::addColumn<QString>("menge");
        QTest::addColumn<QString>("proStunde");
        QTest::addColumn<QString>("proTag");
        QTest::newRow("24 hours") << "1240"
                                  << "1000"
                                  << "080000"
                                  << "080000" << 1 << "240"
                                  << "10"
                                  << "240";
        QTest::newRow("25 hours") << "1250"
                                  << "1000"
                                  << "070000"
                                  << "080000" << 1 << "250"
                                  << "10"
                                  << "240";
        QTest::newRow("23 hours") << "1230"
                                  << "1000"
                                  << "080000"
                                  << "070000" << 1 << "230"
                                  << "10"
                                  << "240";
        QTest::newRow("unread day between") << "1480"
                                            << "1000"
                                            << "080000"
                                            << "080000" << 2 << "480"
                                            << "10"
                                            << "240";
        QTest::newRow("no previous reading") << "120"
                                             << "0"
                                             << ""
                                             << "000000" << 1 << "120"
                                             << "5"
                                             << "120";
        QTest::newRow("meter below the previous") << "990"
                                                  << "1000"
                                                  << "080000"
                                                  << "080000" << 1 << "-10"
                                                  << "-0,4167"
                                                  << "-10";
        QTest::newRow("rates round to four decimals") << "1100"
                                                      << "1000"
                                                      << "083000"
                                                      << "080000" << 1 << "100"
                                                      << "4,2553"
                                                      << "102,1277";
    }
    void ablesen()
    {
        QFETCH(QString, stand);
        QFETCH(QString, vorher);
        QFETCH(QString, t0);
        QFETCH(QString, t1);
        QFETCH(int, tage);
        const auto w = ProductionStore::ablesen(*Currency::parse(stand), *Currency::parse(vorher), t0, t1, tage);
        QFETCH(QString, menge);
        QFETCH(QString, proStunde);
        QFETCH(QString, proTag);
        QCOMPARE(w.menge, *Currency::parse(menge));
        QCOMPARE(w.proStunde, *Currency::parse(proStunde));
        QCOMPARE(w.proTag, *Currency::parse(proTag));
    }

    // The days of a month follow the chosen month and year; the save writes one movement per
    // product and day of that month.
    void monatslaenge_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<int>("tage");
        QTest::newRow("leap February") << 2024 << 2 << 29;
        QTest::newRow("February") << 2023 << 2 << 28;
        QTest::newRow("February 2100") << 2100 << 2 << 28;
        QTest::newRow("February 2000") << 2000 << 2 << 29;
        QTest::newRow("April") << 2024 << 4 << 30;
        QTest::newRow("December") << 2024 << 12 << 31;
    }
    void monatslaenge()
    {
        QFETCH(int, jahr);
        QFETCH(int, monat);
        QFETCH(int, tage);
        anlage = std::make_unique<Anlage>();
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        anlage->produkteWaehlen(w);
        // The month first, then the year, as a user picks them: February follows the year.
        w->cbomonat->setCurrentIndex(monat - 1);
        w->cbojahr->setFocus();
        w->cbojahr->setCurrentIndex(w->cbojahr->findText(QString::number(jahr)));
        emit w->cbojahr->activated(w->cbojahr->currentIndex());
        QCOMPARE(w->tage().PositionenAnzahl(), tage);
        QCOMPARE(w->vsb1->maximum(), tage - 15);
        QCOMPARE(ProductionStore::tageImMonat(monat, jahr), tage);

        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCoreApplication::processEvents();
        const qint64 kopf = anlage->wert("select lnummer from \"Vorgänge\" where Art = 40 and nummer = 1").toLongLong();
        const QList<QVariantList> b = anlage->bewegungen(kopf);
        QCOMPARE(b.size(), 2 * tage);
        const QString letzter = QStringLiteral("%1%2%3").arg(jahr).arg(monat, 2, 10, QChar(u'0')).arg(tage);
        QCOMPARE(b[tage - 1][2].toString(), letzter);
        QCOMPARE(b[tage][0].toInt(), 32);
        QCOMPARE(b.last()[1].toInt(), 31 + tage);
        QCOMPARE(b.last()[2].toString(), letzter);
        QCOMPARE(b.last()[7].toLongLong(), anlage->strom);
    }

    // A new month after the newest one: its number and month proposed, the products chosen, a
    // reading on day 1 continues from the previous month's newest reading, and a reading after
    // an unread day counts the hours of both days. What the window shows is what is stored.
    void neuerMonat()
    {
        anlage = std::make_unique<Anlage>();
        anlage->monat(7, 2024, 2, {29});
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        QCOMPARE(w->txtbelegnummer->text(), QStringLiteral("8"));
        QCOMPARE(w->cbomonat->currentText(), QStringLiteral("März"));
        QCOMPARE(w->cbojahr->currentText(), QStringLiteral("2024"));
        QCOMPARE(w->tage().PositionenAnzahl(), 31);
        // Until the products are chosen, their unit columns keep their general heads.
        QCOMPARE(w->panueeinheiten2->text(), QStringLiteral("Einheiten"));
        QCOMPARE(w->panueeinheitenh1->text(), QStringLiteral("Einheiten/h"));
        anlage->produkteWaehlen(w);
        QCOMPARE(w->panueeinheitenh1->text(), QStringLiteral("m³/h"));
        QCOMPARE(w->panueeinheitent2->text(), QStringLiteral("m³/Tag"));
        // Gas has 2 decimals, power 3: the month takes the larger.
        QCOMPARE(w->KommastellenMenge, 3);
        QCOMPARE(w->txtmenge1[4]->displayFormat(), QStringLiteral("###,###,##0.000"));

        // Day 1: February 28 (1280 at 06:00; the 29th was not read) to March 1 at 06:00.
        Anlage::tippen(w->txtzeit1[0], QStringLiteral("06:00:00"), w->txtzaehlerstand1[0]);
        Anlage::tippen(w->txtzaehlerstand1[0], QStringLiteral("1400"), w->txtzeit1[2]);
        QCOMPARE(w->txtmenge1[0]->value(), std::optional(Currency::fromInt(120)));
        QCOMPARE(w->txteinheitenh1[0]->value(), std::optional(Currency::fromDouble(2.5)));
        QCOMPARE(w->txteinheitent1[0]->value(), std::optional(Currency::fromInt(60)));
        // Day 3 after an unread day 2: 48 hours.
        Anlage::tippen(w->txtzeit1[2], QStringLiteral("06:00:00"), w->txtzaehlerstand1[2]);
        Anlage::tippen(w->txtzaehlerstand1[2], QStringLiteral("1496"), w->txtbelegnummer);
        QCOMPARE(w->txtmenge1[2]->value(), std::optional(Currency::fromInt(96)));
        QCOMPARE(w->txteinheitenh1[2]->value(), std::optional(Currency::fromInt(2)));
        QCOMPARE(w->txtsumme1->value(), std::optional(Currency::fromInt(216)));

        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        const qint64 kopf = anlage->wert("select lnummer from \"Vorgänge\" where Art = 40 and nummer = 8").toLongLong();
        QVERIFY(kopf > 0);
        QCOMPARE(anlage
                     ->wert("select Datum1 || '/' || Mengensumme || '/' || kommastellenmenge || '/' || info || "
                            "'/' || info2 || '/' || Kunde from \"Vorgänge\" where lnummer = ?",
                            {kopf})
                     .toString(),
                 QStringLiteral("20240301/%1/3/Biogas/Strom/%2")
                     .arg(Currency::fromInt(216).toSql().toLongLong())
                     .arg(g().StdLNrKunden));
        QVERIFY(!anlage->wert("select DatumAnlage from \"Vorgänge\" where lnummer = ?", {kopf}).toString().isEmpty());
        const QList<QVariantList> b = anlage->bewegungen(kopf);
        QCOMPARE(b.size(), 62);
        QCOMPARE(b[0][2].toString(), QStringLiteral("20240301"));
        QCOMPARE(b[0][3].toString(), QStringLiteral("060000"));
        QCOMPARE(Currency::fromSql(b[0][4]), Currency::fromInt(1400));
        QCOMPARE(Currency::fromSql(b[0][5]), Currency::fromInt(120));
        QCOMPARE(Currency::fromSql(b[0][6]), Currency::fromDouble(2.5));
        QCOMPARE(Currency::fromSql(b[2][5]), Currency::fromInt(96));
        QCOMPARE(b[31][3].toString(), QStringLiteral("000000"));
    }

    // The number and month a new month proposes: after the highest-numbered month, the year
    // from the journal, and after a December the January of the year after it.
    void neuVorschlag_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<QString>("nummer");
        QTest::addColumn<int>("neuerMonat");
        QTest::addColumn<QString>("neuesJahr");
        QTest::newRow("none stored") << 0 << 0 << "1" << 1 << "2024";
        QTest::newRow("after June") << 2024 << 6 << "13" << 7 << "2024";
        QTest::newRow("after December") << 2024 << 12 << "13" << 1 << "2025";
    }
    void neuVorschlag()
    {
        QFETCH(int, jahr);
        QFETCH(int, monat);
        anlage = std::make_unique<Anlage>();
        if (jahr) {
            anlage->monat(12, jahr, monat);
            anlage->monat(3, 2020, 5);
        }
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        QTEST(w->txtbelegnummer->text(), "nummer");
        QTEST(w->cbomonat->currentIndex() + 1, "neuerMonat");
        QTEST(w->cbojahr->currentText(), "neuesJahr");
        QCOMPARE(w->tage().PositionenAnzahl(), 31);
    }

    // A stored month opened for change, copy and cancel, then saved: a change rewrites its head
    // and replaces its rows under the same key; copy and cancel add a month with the next number,
    // cancel with the quantities negated.
    void rundreise_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<double>("nummer");
        QTest::addColumn<int>("menge");
        QTest::newRow("change") << int(JournalLink::Aendern) << 7.0 << 10;
        QTest::newRow("copy") << int(JournalLink::Kopieren) << 8.0 << 10;
        QTest::newRow("cancel") << int(JournalLink::Stornieren) << 8.0 << -10;
    }
    void rundreise()
    {
        QFETCH(int, aktion);
        QFETCH(double, nummer);
        QFETCH(int, menge);
        anlage = std::make_unique<Anlage>();
        const qint64 quelle = anlage->monat(7, 2024, 4);
        anlage->exec("update \"Vorgänge\" set status = 5, Aktiv = 0 where lnummer = ?", {quelle});
        erzeugung *w = anlage->oeffnen(aktion, quelle);
        QCOMPARE(w->txtbelegnummer->value(), std::optional(Currency::fromDouble(nummer)));
        QCOMPARE(w->cbomonat->currentIndex(), 3);
        QCOMPARE(w->tage().PositionenAnzahl(), 30);
        QCOMPARE(w->cboartikel1->text(), QStringLiteral("GAS Biogas"));
        QCOMPARE(w->panueeinheiten1->text(), QStringLiteral("m³"));
        QCOMPARE(w->txtmenge1[0]->value(), std::optional(Currency::fromInt(menge)));
        QCOMPARE(w->txtsumme1->value(), std::optional(Currency::fromInt(30 * menge)));
        // Day 20 is changed after paging down.
        w->vsb1->setValue(10);
        QCOMPARE(w->tage().PositionErsteZeile(), 10);
        Anlage::tippen(w->txtmenge1[10], QStringLiteral("33"), w->txtzeit1[0]);
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().pending(), 0);

        const qint64 kopf =
            anlage->wert("select lnummer from \"Vorgänge\" where Art = 40 and nummer = ?", {nummer}).toLongLong();
        QCOMPARE(kopf == quelle, aktion == JournalLink::Aendern);
        QCOMPARE(anlage->wert("select count(*) from \"Vorgänge\" where Art = 40").toInt(),
                 aktion == JournalLink::Aendern ? 1 : 2);
        QCOMPARE(
            anlage->wert("select status || '/' || Aktiv || '/' || Datum1 from \"Vorgänge\" where lnummer = ?", {kopf})
                .toString(),
            QStringLiteral("0/1/20240401"));
        const QList<QVariantList> b = anlage->bewegungen(kopf);
        QCOMPARE(b.size(), 60);
        QCOMPARE(Currency::fromSql(b[0][5]), Currency::fromInt(menge));
        QCOMPARE(Currency::fromSql(b[19][5]), Currency::fromInt(33));
        QCOMPARE(Currency::fromSql(b[19][4]), Currency::fromInt(1200));
        QCOMPARE(b[59][1].toInt(), 61);
        // The source keeps its rows.
        QCOMPARE(anlage->bewegungen(quelle).size(), 60);
    }

    // The direct entry opens today's month: the stored one with the lowest number, with today as
    // the last visible row and the current time filled in; or a new month for today.
    void eingabe_data()
    {
        QTest::addColumn<bool>("gespeichert");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("ersteZeile");
        QTest::addColumn<int>("zeile");
        QTest::newRow("stored, day 20") << true << 20 << 5 << 15;
        QTest::newRow("stored, day 3") << true << 3 << 1 << 2;
        QTest::newRow("new, day 20") << false << 20 << 5 << 15;
    }
    void eingabe()
    {
        QFETCH(bool, gespeichert);
        QFETCH(int, tag);
        QFETCH(int, ersteZeile);
        QFETCH(int, zeile);
        anlage = std::make_unique<Anlage>(QDateTime(QDate(2024, 5, tag), QTime(7, 45, 10)));
        anlage->monat(9, 2024, 4);
        if (gespeichert) {
            anlage->monat(5, 2024, 5);
            anlage->monat(3, 2024, 5);
        }
        g().Eingabeart = QStringLiteral("Erzeugungen");
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        QVERIFY(g().Eingabeart.isEmpty());
        QCOMPARE(w->aktion(), gespeichert ? int(JournalLink::Aendern) : int(JournalLink::Neu));
        QCOMPARE(w->txtbelegnummer->text(), gespeichert ? QStringLiteral("3") : QStringLiteral("10"));
        QCOMPARE(w->cbomonat->currentIndex(), 4);
        QCOMPARE(w->tage().PositionErsteZeile(), ersteZeile);
        QCOMPARE(w->panPos[zeile]->text(), QString::number(tag));
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->txtzeit1[zeile]; }));
        QCoreApplication::processEvents();
        QCOMPARE(w->txtzeit1[zeile]->value(), gespeichert ? QStringLiteral("060000") : QStringLiteral("074510"));
    }

    // Enter walks within a row and ends at the save button, never in the next row.
    void enterChain()
    {
        anlage = std::make_unique<Anlage>();
        g().EnterAlsTab = 1;
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        anlage->produkteWaehlen(w);
        w->txtzeit1[3]->setFocus();
        QCoreApplication::processEvents();
        QList<QWidget *> weg;
        for (int i = 0; i < 4; ++i) {
            // A time field may not be left empty.
            if (auto *zeit = qobject_cast<TimeField *>(QApplication::focusWidget())) {
                zeit->selectAll();
                QTest::keyClicks(zeit, QStringLiteral("07:00:00"));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            weg << QApplication::focusWidget();
        }
        QCOMPARE(weg, (QList<QWidget *>{w->txtzaehlerstand1[3], w->txtzeit2[3], w->txtzaehlerstand2[3], w->cmdok}));
        QCOMPARE(anlage->wert("select count(*) from \"Vorgänge\" where Art = 40").toInt(), 0);
    }

    // A page the check refuses snaps the bar back to the rows on show, and the bar stays usable.
    void blaetternAbgelehnt()
    {
        anlage = std::make_unique<Anlage>();
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Erzeugnis"));
        w->vsb1->setValue(5);
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(w->vsb1->value(), 1);
        QCOMPARE(w->tage().PositionErsteZeile(), 1);
        QVERIFY(w->vsb1->isEnabled());
        QCOMPARE(w->panPos[0]->text(), QStringLiteral("1"));
    }

    // What is refused gets its message and the focus back, and nothing reaches the plant.
    void falscheEingabe_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("time 25:70:00") << "txtzeit1_1"
                                       << "25:70:00"
                                       << "Ablesezeit";
        QTest::newRow("reading not a number") << "txtzählerstand1_1"
                                              << "1,2,3"
                                              << "Zählerstand";
        QTest::newRow("reading too big") << "txtzählerstand2_1"
                                         << "1000000000"
                                         << "Zählerstand";
        QTest::newRow("quantity too small") << "txtmenge1_1"
                                            << "-1000000000"
                                            << "Menge";
        QTest::newRow("rate too big") << "txteinheitenh2_1"
                                      << "1000000000"
                                      << "Stunde";
        QTest::newRow("number 0") << "txtbelegnummer"
                                  << "0"
                                  << "Nummer";
    }
    void falscheEingabe()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        anlage = std::make_unique<Anlage>();
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        anlage->produkteWaehlen(w);
        auto *f = w->findChild<QLineEdit *>(feld);
        QVERIFY(f);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        Anlage::tippen(f, text, w->txtzeit1[5]);
        QVERIFY(QTest::qWaitFor([&] { return anlage->env.dialogs().pending() == 0; }));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), f);
        QCOMPARE(g().FehlerGlobal, 1);
        QCOMPARE(anlage->wert("select count(*) from \"Vorgänge\" where Art = 40").toInt(), 0);
    }

    // The month's decimals only change how a value shows: a rate with four decimals in a month
    // of two is taken as typed, without a message.
    void vierStellenImZweistelligenMonat()
    {
        anlage = std::make_unique<Anlage>();
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        w->cboartikel1->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        w->cboartikel1->setText(QStringLiteral("GAS"));
        w->txtbelegnummer->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(w->txteinheitenh1[1]->displayFormat(), QStringLiteral("###,###,##0.00"));
        Anlage::tippen(w->txteinheitenh1[1], QStringLiteral("1,2345"), w->txtzeit1[5]);
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().shown().size(), 0);
        QCOMPARE(w->txteinheitenh1[1]->value(), Currency::parse(u"1,2345"));
        QCOMPARE(w->txteinheitenh1[1]->text(), QStringLiteral("1,23"));
    }

    // The product look-ups: typing narrows the list by name (the text bound, quotes and wildcards
    // included); leaving resolves by name, then by short name; what is no product is refused.
    void produkt_data()
    {
        QTest::addColumn<int>("filterArtikel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("liste");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("name") << 0 << "Biogas" << 1 << "GAS Biogas";
        QTest::newRow("name prefix, then short name") << 0 << "STR" << 1 << "STR Strom";
        QTest::newRow("short name, filtered by it") << 1 << "GAS" << 1 << "GAS Biogas";
        QTest::newRow("short name, filtered by name") << 0 << "GAS" << 0 << "";
        QTest::newRow("not a product") << 1 << "MAIS" << 0 << "";
        QTest::newRow("quote and wildcard") << 0 << "Bio'%" << 0 << "";
        QTest::newRow("other case") << 0 << "biogas" << 1 << "";
    }
    void produkt()
    {
        QFETCH(int, filterArtikel);
        QFETCH(QString, text);
        QFETCH(int, liste);
        QFETCH(QString, ergebnis);
        anlage = std::make_unique<Anlage>();
        g().FilterArtikel = filterArtikel;
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        w->cboartikel1->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(w->cboartikel1->lineEdit(), text);
        QCOMPARE(w->datArtikel1->recordCount(), liste);
        if (ergebnis.isEmpty())
            anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Erzeugnis"));
        w->cboartikel2->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        if (ergebnis.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), w->cboartikel1->lineEdit());
            QVERIFY(w->cboartikel1->tag().toLongLong() <= 0);
            QCOMPARE(g().FehlerGlobal, 1);
        } else {
            QCOMPARE(w->cboartikel1->text(), ergebnis);
            QCOMPARE(w->panueeinheiten1->text(), QStringLiteral("m³"));
        }
    }

    // Leaving a product that matches nothing for the month list checks nothing.
    void produktZumMonat()
    {
        anlage = std::make_unique<Anlage>();
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        w->cboartikel1->lineEdit()->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(w->cboartikel1->lineEdit(), QStringLiteral("nichts"));
        w->cbomonat->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(QApplication::focusWidget(), w->cbomonat);
        QCOMPARE(g().FehlerGlobal, 0);
    }

    // A number another production month has is refused with nothing written; a failure while
    // the rows are written leaves a changed month as it was; a reader saves nothing.
    void nichtsGeschrieben()
    {
        anlage = std::make_unique<Anlage>();
        const qint64 quelle = anlage->monat(7, 2024, 4);
        erzeugung *w = anlage->oeffnen(JournalLink::Neu);
        anlage->produkteWaehlen(w);
        Anlage::tippen(w->txtbelegnummer, QStringLiteral("7"), w->cbojahr);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("bereits vergeben"));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(anlage->wert("select count(*) from \"Vorgänge\" where Art = 40").toInt(), 1);

        // The change, a day later, fails at product 2's tenth day.
        Clock::set(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
        anlage->exec("create trigger kaputt before insert on Bewegungen when new.position = 41 "
                     "begin select raise(abort, 'kaputt'); end");
        // The new record the refused save left goes only as the user says.
        anlage->env.dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("wurde geändert"));
        w = anlage->oeffnen(JournalLink::Aendern, quelle);
        Anlage::tippen(w->txtmenge1[0], QStringLiteral("55"), w->txtzeit1[3]);
        anlage->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("nicht gespeichert"));
        QTest::mouseClick(w->cmdok, Qt::LeftButton);
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        QCOMPARE(g().FehlerGlobal, 1);
        const QList<QVariantList> b = anlage->bewegungen(quelle);
        QCOMPARE(b.size(), 60);
        QCOMPARE(Currency::fromSql(b[0][5]), Currency::fromInt(10));
        QCOMPARE(anlage->wert("select DatumAenderung from \"Vorgänge\" where lnummer = ?", {quelle}).toString(),
                 QStringLiteral("20240305"));
        anlage->exec("drop trigger kaputt");

        // A reader: the save button is off and a save writes nothing.
        g().BenutzerNr = g().StdLNrKunden;
        g().Rechte = Rights(QString(12, u'2') + QStringLiteral("1"), true);
        anlage->exec("insert into System (Kunde, Anmerkung) values (?, ?)",
                     {g().StdLNrKunden, QString(12, u'2') + QStringLiteral("1")});
        w = anlage->oeffnen(JournalLink::Aendern, quelle);
        QVERIFY(!w->cmdok->isEnabled());
        Anlage::tippen(w->txtmenge1[0], QStringLiteral("55"), w->txtzeit1[3]);
        w->felderspeichern();
        w->Speichern();
        QCOMPARE(Currency::fromSql(anlage->bewegungen(quelle)[0][5]), Currency::fromInt(10));
    }
};

QTEST_MAIN(tst_erzeugung)
#include "tst_erzeugung.moc"
