// The working-time window on a real plant, opened as the journal hands a record over: what each
// action stores (hours from the two times, manuell, stamps, the remark), and the new record's
// defaults.
#include "common/datacontrol.h"
#include "common/defaults.h"
#include "common/journallink.h"
#include "common/plantdb.h"
#include "masterdata/eingabe.h"
#include "operations/frmarbeitszeit.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/anderswo.h"
#include "support/windowfixture.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/timefield.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Editor = QStringLiteral("frmArbeitszeit");

class Anlage : public WindowFixture
{
public:
    Anlage() : WindowFixture({Editor})
    {
        Globals &gl = g();
        gl.BenutzerNr = 7;
        exec("insert into Kunden (\"Kürzel\", Namenszeile, aktiv, status, ZuordnungMitarbeiter) "
             "values ('HU', 'Huber Anna', 1, 0, 1)");
        huber = wert("select lnummer from Kunden where \"Kürzel\" = 'HU'").toLongLong();
        exec("insert into Arbeitsbereiche (status, aktiv, nummer, bezeichnung) values (0, 1, 4, 'Stall')");
        stall = wert("select lnummer from Arbeitsbereiche where nummer = 4").toLongLong();
        arbeitszeitFensterRegistrieren();
        zeigen();
    }
    // A row as the key sign-on leaves it, or as the window saved it; its key.
    qint64 satz(const QString &von, const QString &bis, const QString &anmerkung, int manuell) const
    {
        exec("insert into Arbeitszeit (Status, Mitarbeiter, \"MitarbeiterKürzel\", MitarbeiterNamenszeile, "
             "Arbeitsbereich, ArbeitsbereichNummer, ArbeitsbereichBezeichnung, Datum, UhrzeitVon, UhrzeitBis, "
             "Arbeitszeit, manuell, Anmerkung) values (0, ?, 'HU', 'Huber Anna', ?, 4, 'Stall', '20240304', ?, ?, "
             "'0,00', ?, ?)",
             {huber, stall, von, bis.isNull() ? QStringLiteral("") : bis, manuell,
              anmerkung.isNull() ? QVariant() : QVariant(anmerkung)});
        return wert("select max(Lnummer) from Arbeitszeit").toLongLong();
    }
    // "employee|area|date|from|to|hours|manuell|remark|created|changed" of a row.
    QString zeile(qint64 lnummer) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        if (Db::query(q,
                      "select \"MitarbeiterKürzel\", ArbeitsbereichNummer, Datum, UhrzeitVon, UhrzeitBis, "
                      "Arbeitszeit, manuell, Anmerkung, LNrAnlage, LNrAenderung from Arbeitszeit where Lnummer = ?",
                      {lnummer}) ||
            !q.next())
            return {};
        QStringList z;
        for (int i = 0; i < 10; ++i)
            z << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        return z.join(u'|');
    }
    qint64 letzte() const { return wert("select max(Lnummer) from Arbeitszeit").toLongLong(); }

    frmArbeitszeit *oeffnen(int aktion, qint64 schluessel = 0)
    {
        return WindowFixture::oeffnen<frmArbeitszeit>(Editor, 47, aktion, schluessel, QStringLiteral("Arbeitszeit"));
    }

    qint64 huber = 0, stall = 0;
};

} // namespace

class tst_frmarbeitszeit : public QObject
{
    Q_OBJECT

private slots:
    void newRecordSavedAtOnce()
    {
        Anlage a;
        frmArbeitszeit *w = a.oeffnen(JournalLink::Neu);
        QCOMPARE(w->cboMitarbeiter->tag(), QString::number(g().StdLNrKunden));
        QCOMPARE(w->cboArbeitsbereich->tag(), QString::number(g().StdLNrArbeitsbereiche));
        w->cmdok->click();
        QCoreApplication::processEvents();
        QCOMPARE(a.env.dialogs().pending(), 0);
        const QString z = a.zeile(a.letzte());
        QVERIFY2(z.endsWith("|20240101|NULL|NULL|0,00|1|NULL|7|7"), qPrintable(z));
    }

    // What each action writes from the same fields: typed hours give way to the two times, an
    // emptied remark is not written (a change keeps the stored one, a new row has none), the
    // stamps follow the action.
    void actions_data()
    {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<bool>("neueZeile");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("change") << int(JournalLink::Aendern) << false
                                << "HU|4|20240304|074500|161000|8,42|1|alt|NULL|7";
        QTest::newRow("copy") << int(JournalLink::Kopieren) << true << "HU|4|20240304|074500|161000|8,42|1|NULL|7|7";
        QTest::newRow("cancel") << int(JournalLink::Stornieren) << true
                                << "HU|4|20240304|074500|161000|8,42|1|NULL|NULL|NULL";
    }

    void actions()
    {
        QFETCH(int, aktion);
        QFETCH(bool, neueZeile);
        Anlage a;
        // Written by the key sign-on: open, no stamps.
        const qint64 k = a.satz(QStringLiteral("074500"), QString(), QStringLiteral("alt"), 0);
        frmArbeitszeit *w = a.oeffnen(aktion, k);
        QCOMPARE(w->cboMitarbeiter->tag(), QString::number(a.huber));
        QCOMPARE(w->txtArbeitszeit->value(), std::optional(Currency()));
        w->txtZeitBis->setValue(QStringLiteral("161000"));
        w->txtArbeitszeit->setValue(Currency::fromInt(3));
        w->txtanmerkung->clear();
        w->cmdok->click();
        QCoreApplication::processEvents();
        QCOMPARE(a.env.dialogs().pending(), 0);
        const qint64 gespeichert = neueZeile ? a.letzte() : k;
        QCOMPARE(gespeichert != k, neueZeile);
        QTEST(a.zeile(gespeichert), "erwartet");
        if (neueZeile)
            QCOMPARE(a.zeile(k), QStringLiteral("HU|4|20240304|074500||0,00|0|alt|NULL|NULL"));
    }

    void openSignOnLoadsWithNoHoursAndStaysOpen()
    {
        Anlage a;
        const qint64 k = a.satz(QStringLiteral("070000"), QString(), QString(), 0);
        frmArbeitszeit *w = a.oeffnen(JournalLink::Aendern, k);
        w->txtanmerkung->setPlainText(QStringLiteral("vergessen"));
        w->cmdok->click();
        QCoreApplication::processEvents();
        // No to-time is stored as none: the key sign-on still finds the record open.
        QCOMPARE(a.zeile(k), QStringLiteral("HU|4|20240304|070000|NULL|0,00|1|vergessen|NULL|7"));
    }

    // A to-time before the from-time is the next morning: the window shows and stores 8 hours.
    void nightShiftCountsItsHours()
    {
        Anlage a;
        const qint64 k = a.satz(QStringLiteral("220000"), QStringLiteral("060000"), QString(), 1);
        frmArbeitszeit *w = a.oeffnen(JournalLink::Aendern, k);
        QCOMPARE(w->txtArbeitszeit->value(), std::optional(Currency::fromInt(8)));
        w->cmdok->click();
        QCoreApplication::processEvents();
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(a.zeile(k).section(u'|', 3, 5), QStringLiteral("220000|060000|8,00"));
    }

    // A working time another workstation changed or deleted since the window loaded it: OK
    // writes nothing and says so; the typed remark stays in the window.
    void changedElsewhereIsNotOverwritten_data()
    {
        QTest::addColumn<QString>("anderswo");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("changed") << "update Arbeitszeit set UhrzeitBis = '170000' where Lnummer = ?"
                                 << Anderswo::Geaendert;
        QTest::newRow("deleted") << "delete from Arbeitszeit where Lnummer = ?" << Anderswo::Geloescht;
    }
    void changedElsewhereIsNotOverwritten()
    {
        QFETCH(QString, anderswo);
        QFETCH(QString, meldung);
        Anlage a;
        const qint64 k = a.satz(QStringLiteral("080000"), QStringLiteral("120000"), QStringLiteral("alt"), 1);
        frmArbeitszeit *w = a.oeffnen(JournalLink::Aendern, k);
        w->txtanmerkung->setPlainText(QStringLiteral("Meine Eingabe"));
        Anderswo::ausfuehren({anderswo}, {k});
        const QString gespeichert = a.zeile(k);
        a.dialogs().expectMessage(Dialogs::Answer::No, meldung);
        w->cmdok->click();
        QCoreApplication::processEvents();
        QCOMPARE(a.dialogs().pending(), 0);
        QCOMPARE(a.zeile(k), gespeichert);
        QCOMPARE(w->txtanmerkung->toPlainText(), QStringLiteral("Meine Eingabe"));
    }

    // The window proposes the current time on entering an empty time field; digits typed there
    // fill the field from its start, with Enter as Tab as with a click, and four digits take none
    // of the proposal's seconds.
    void typedTimesFillTheFieldsFromTheirStart_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("Enter from the date") << true;
        QTest::newRow("click") << false;
    }
    void typedTimesFillTheFieldsFromTheirStart()
    {
        QFETCH(bool, enter);
        Anlage a;
        g().EnterAlsTab = 1;
        Clock::set(QDateTime(QDate(2024, 3, 5), QTime(8, 30, 43)));
        frmArbeitszeit *w = a.oeffnen(JournalLink::Neu);
        const auto betreten = [&](QWidget *feld, QWidget *vorher) {
            if (enter) {
                vorher->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                QTest::keyClick(vorher, Qt::Key_Return);
            } else {
                QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(feld->width() - 8, feld->height() / 2));
            }
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), feld);
        };
        betreten(w->txtZeitVon, w->txtdatum);
        QTest::keyClicks(w->txtZeitVon, QStringLiteral("0700"));
        betreten(w->txtZeitBis, w->txtZeitVon);
        QTest::keyClicks(w->txtZeitBis, QStringLiteral("1630"));
        QTest::keyClick(w->txtZeitBis, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(w->txtZeitVon->value(), QStringLiteral("070000"));
        QCOMPARE(w->txtZeitBis->value(), QStringLiteral("163000"));
        QCOMPARE(a.env.dialogs().shown().size(), 0);
    }

    // Over 150 employees the list is read as it is shown: an employee far down it is found by the
    // name line as it stands, saved, and shown when the booking loads.
    void longEmployeeList()
    {
        Anlage a;
        adressenAnlegen(150, {QStringLiteral("ZuordnungMitarbeiter")});
        frmArbeitszeit *w = a.oeffnen(JournalLink::Neu);
        // The new booking reads the employee it shows alone; the list, once shown, is the whole
        // one in order of short names, past the rows read first, standing on that employee.
        QCOMPARE(w->cboMitarbeiter->tag(), QString::number(g().StdLNrKunden));
        QCOMPARE(w->datMitarbeiter->rowCount(), 1);
        const QList<qint64> liste = a.ids("select lnummer from Kunden where aktiv = -1 or (aktiv > 0 and "
                                          "ZuordnungMitarbeiter = 1) order by kürzel");
        QCOMPARE(angeboteneListe(w->cboMitarbeiter), liste);
        QCOMPARE(w->datMitarbeiter->currentRow(), liste.indexOf(g().StdLNrKunden));
        textNachschlagen(w->cboMitarbeiter->lineEdit(), QStringLiteral("Zeile 140"), w->txtdatum);
        QCOMPARE(w->cboMitarbeiter->text(), QStringLiteral("Z140 Zeile 140"));
        w->cmdok->click();
        QCoreApplication::processEvents();
        QCOMPARE(a.env.dialogs().pending(), 0);
        const qint64 k = a.letzte();
        QVERIFY(a.zeile(k).startsWith(QStringLiteral("Z140|")));

        w = a.oeffnen(JournalLink::Aendern, k);
        QCOMPARE(w->cboMitarbeiter->text(), QStringLiteral("Z140 Zeile 140"));
    }

    void unknownEmployeeIsRefused()
    {
        Anlage a;
        frmArbeitszeit *w = a.oeffnen(JournalLink::Neu);
        const qint64 vorher = a.letzte();
        w->cboMitarbeiter->lineEdit()->setText(QStringLiteral("Niemand"));
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, "Mitarbeiter ist nicht vorhanden");
        w->cmdok->click();
        QCoreApplication::processEvents();
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(a.letzte(), vorher);
    }

    // An employee without a short name cannot be stored: the field's message in German, the
    // engine's words in the activity log only.
    void employeeWithoutShortNameIsRefused()
    {
        Anlage a;
        a.exec("insert into Kunden (\"Kürzel\", Namenszeile, aktiv, status, ZuordnungMitarbeiter) "
               "values ('', 'Ohne Kuerzel', 1, 0, 1)");
        frmArbeitszeit *w = a.oeffnen(JournalLink::Neu);
        const qint64 vorher = a.letzte();
        WindowFixture::tippen(w->cboMitarbeiter, QStringLiteral("Ohne Kuerzel"), w->cboArbeitsbereich);
        const QString meldung = QStringLiteral("Der Wert im Feld Mitarbeiter ist zu lang oder ungültig.");
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
        w->cmdok->click();
        QCoreApplication::processEvents();
        QCOMPARE(a.env.dialogs().pending(), 0);
        QCOMPARE(a.env.dialogs().shown().last().text, meldung);
        QCOMPARE(a.letzte(), vorher);
        QVERIFY(TestEnvironment::activityLog().join(u'\n').contains(QStringLiteral("CHECK constraint failed")));
    }
};

QTEST_MAIN(tst_frmarbeitszeit)
#include "tst_frmarbeitszeit.moc"
