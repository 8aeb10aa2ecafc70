// The recipe on a real plant, as a real modal dialog: what it loads and writes back, how a line's
// typed article resolves and widens the decimals, the checks before saving, the read-only user,
// the load and save failures, and the journal's import of kind 25 that opens it.
#include "feedingplant.h"

#include "support/anderswo.h"

#include "common/journalimports.h"
#include "feeding/rezept.h"
#include "platform/dialogs.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

Currency c(const char *text)
{
    return *Currency::parse(QString::fromUtf8(text));
}

// The plant with a stored recipe: line k names MAIS for odd k and GUELLE for even k, quantity k.
class Rezeptanlage : public FeedingPlant
{
public:
    Rezeptanlage()
    {
        for (int k = 1; k <= rezept::RowCount; ++k)
            exec(qPrintable(QStringLiteral("update Einstellungen set \"Befüllungsartikel%1\" = ?, "
                                           "\"Befüllungsmenge%1\" = ?")
                                .arg(k)),
                 {k % 2 ? mais : guelle, Currency::fromInt(k).toSql()});
    }

    QVariant gespeichert(const char *feld, int k) const
    {
        return wert(
            qPrintable(QStringLiteral("select \"%1%2\" from Einstellungen").arg(QString::fromUtf8(feld)).arg(k)));
    }
};

void zeigen(rezept &r)
{
    r.show();
    if (!QTest::qWaitForWindowActive(&r))
        qFatal("recipe not active");
    QCoreApplication::processEvents();
}

} // namespace

class tst_rezept : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Clock::reset();
        g() = Globals();
    }

    // The stored lines shown as loaded, and OK without a change writes the same recipe back.
    void ladenUndZurueckschreiben()
    {
        Rezeptanlage a;
        a.exec("update Artikel set aktiv = 0 where lnummer = ?", {a.guelle});
        rezept r;
        zeigen(r);
        QCOMPARE(r.cboArtikel[0]->text(), QStringLiteral("MAIS Mais"));
        // An article made inactive since is still shown and saved.
        QCOMPARE(r.cboArtikel[1]->text(), QStringLiteral("GUELLE Guelle"));
        QCOMPARE(r.txtmenge[9]->value(), std::optional<Currency>(Currency::fromInt(10)));
        QCOMPARE(r.txtmenge[0]->displayFormat(), QStringLiteral("###,###,##0.0000"));
        QVERIFY(r.paneinheit[0]->text().isEmpty());
        r.cmd1->click();
        QVERIFY(!r.isVisible());
        QCOMPARE(r.result(), int(QDialog::Accepted));
        QCOMPARE(a.gespeichert("Befüllungsartikel", 2).toLongLong(), a.guelle);
        QCOMPARE(Currency::fromSql(a.gespeichert("Befüllungsmenge", 3)), Currency::fromInt(3));
        QCOMPARE(a.env.dialogs().shown().size(), 0);
    }

    // A typed article resolves by name or by short name, exactly; a confirmed article shows its
    // unit and widens the quantities' decimals, never narrows them.
    void artikel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ergebnis");
        QTest::addColumn<QString>("einheit");
        QTest::addColumn<QString>("format");
        QTest::newRow("by name") << "Zusatz"
                                 << "ZUS Zusatz"
                                 << " kg"
                                 << "###,###,##0.000";
        QTest::newRow("by short name and more") << "12 alt"
                                                << "12 Roggen"
                                                << " t"
                                                << "###,###,##0.0";
        QTest::newRow("the name in another case") << "zusatz"
                                                  << ""
                                                  << ""
                                                  << "###,###,##0.0000";
        QTest::newRow("an inactive component") << "Altfutter"
                                               << ""
                                               << ""
                                               << "###,###,##0.0000";
        QTest::newRow("a quote in the text") << "Ma'is"
                                             << ""
                                             << ""
                                             << "###,###,##0.0000";
    }
    void artikel()
    {
        QFETCH(QString, text);
        QFETCH(QString, ergebnis);
        QFETCH(QString, einheit);
        QFETCH(QString, format);
        Rezeptanlage a;
        rezept r;
        zeigen(r);
        if (ergebnis.isEmpty())
            a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Komponente"));
        FeedingPlant::tippen(r.cboArtikel[2], text, r.txtmenge[2]);
        a.alleMeldungen();
        QCOMPARE(r.FeldFehler, ergebnis.isEmpty() ? 1 : 0);
        if (!ergebnis.isEmpty()) {
            QCOMPARE(r.cboArtikel[2]->text(), ergebnis);
            QCOMPARE(r.paneinheit[2]->text(), einheit);
        } else {
            QCOMPARE(QApplication::focusWidget(), r.cboArtikel[2]->lineEdit());
        }
        QCOMPARE(r.txtmenge[5]->displayFormat(), format);
        QCOMPARE(r.txtmenge[5]->value(), std::optional<Currency>(Currency::fromInt(6)));
        // Another article with fewer decimals keeps the format.
        if (!ergebnis.isEmpty()) {
            FeedingPlant::tippen(r.cboArtikel[3], QStringLiteral("Guelle"), r.txtmenge[3]);
            QCOMPARE(r.txtmenge[5]->displayFormat(), format);
        }
    }

    // OK checks every line and saves nothing while one fails: an article the line does not offer,
    // a quantity out of range. Leaving for cancel with a bad article says nothing.
    void pruefungVorDemSpeichern()
    {
        Rezeptanlage a;
        a.exec("update Einstellungen set \"Befüllungsartikel4\" = 999999");
        rezept r;
        zeigen(r);
        QVERIFY(r.cboArtikel[3]->text().isEmpty());
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Komponente"));
        r.cmd1->click();
        a.alleMeldungen();
        QVERIFY(r.isVisible());
        QCOMPARE(a.gespeichert("Befüllungsartikel", 4).toLongLong(), 999999);

        FeedingPlant::tippen(r.cboArtikel[3], QStringLiteral("Zusatz"), r.txtmenge[3]);
        r.txtmenge[6]->setValue(c("1000000000"));
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ungültige Menge"));
        r.cmd1->click();
        a.alleMeldungen();
        QVERIFY(r.isVisible());
        QCOMPARE(a.gespeichert("Befüllungsartikel", 4).toLongLong(), 999999);

        r.txtmenge[6]->setValue(c("-99999999,9999"));
        FeedingPlant::tippen(r.cboArtikel[0], QStringLiteral("nichts"), r.cmd2);
        QCOMPARE(a.env.dialogs().shown().size(), 2);
        FeedingPlant::tippen(r.cboArtikel[0], QStringLiteral("MAIS"), r.txtmenge[0]);
        r.cmd1->click();
        QVERIFY(!r.isVisible());
        QCOMPARE(a.gespeichert("Befüllungsartikel", 4).toLongLong(), a.zus);
        QCOMPARE(Currency::fromSql(a.gespeichert("Befüllungsmenge", 7)), -c("99999999,9999"));
    }

    // A recipe another workstation stored since the window loaded it is not written over: OK
    // says so and stores nothing.
    void anderswoGeaendert()
    {
        Rezeptanlage a;
        rezept r;
        zeigen(r);
        Anderswo::ausfuehren({QStringLiteral("update Einstellungen set \"Befüllungsmenge3\" = 0")});
        r.txtmenge[0]->setValue(c("77"));
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("anderen Arbeitsplatz"));
        r.cmd1->click();
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(Currency::fromSql(a.gespeichert("Befüllungsmenge", 1)), Currency::fromInt(1));
        QCOMPARE(Currency::fromSql(a.gespeichert("Befüllungsmenge", 3)), Currency());
    }

    // A reader keeps the recipe; a failing update keeps all of it and says so; a settings table
    // without rows says so when loading and when saving.
    void fehlschlaege()
    {
        Rezeptanlage a;
        {
            g().BenutzerNr = g().StdLNrKunden;
            g().Rechte = Rights(QString(8, u'2') + QStringLiteral("1"), true);
            a.exec("insert into System (Kunde, Anmerkung) values (?, ?)",
                   {g().StdLNrKunden, QString(8, u'2') + QStringLiteral("1")});
            rezept r;
            zeigen(r);
            r.txtmenge[0]->setValue(c("77"));
            r.cmd1->click();
            QCOMPARE(Currency::fromSql(a.gespeichert("Befüllungsmenge", 1)), Currency::fromInt(1));
            a.exec("delete from System");
        }
        {
            a.exec("create trigger kaputt before update on Einstellungen begin select raise(abort, 'kaputt'); end");
            rezept r;
            zeigen(r);
            r.txtmenge[0]->setValue(c("77"));
            FeedingPlant::tippen(r.cboArtikel[9], QStringLiteral("Zusatz"), r.txtmenge[9]);
            a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler beim Speichern der Rezeptdaten"));
            r.cmd1->click();
            a.alleMeldungen();
            QVERIFY(!r.isVisible());
            QCOMPARE(Currency::fromSql(a.gespeichert("Befüllungsmenge", 1)), Currency::fromInt(1));
            QCOMPARE(a.gespeichert("Befüllungsartikel", 10).toLongLong(), a.guelle);
            a.exec("drop trigger kaputt");
        }
        {
            a.exec("delete from Einstellungen");
            a.env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler beim Laden der Rezeptdaten"));
            rezept r;
            a.alleMeldungen();
            QCOMPARE(a.env.dialogs().pending(), 0);
        }
    }

    // The journal's import of kind 25 opens the recipe only while the radio display is in use.
    void import()
    {
        Rezeptanlage a;
        feedingImportRegistrieren();
        int geoeffnet = 0;
        const auto schliessen = [&geoeffnet] {
            QTimer::singleShot(50, [&geoeffnet] {
                if (auto *r = qobject_cast<rezept *>(QApplication::activeModalWidget())) {
                    ++geoeffnet;
                    r->cmd2->click();
                }
            });
        };
        schliessen();
        QVERIFY(JournalImports::runImport(25));
        QTest::qWait(100);
        QCOMPARE(geoeffnet, 0);
        a.exec("update Einstellungen set funkdisplayverwenden = 1");
        schliessen();
        QVERIFY(JournalImports::runImport(25));
        QCOMPARE(geoeffnet, 1);
    }
};

QTEST_MAIN(tst_rezept)
#include "tst_rezept.moc"
