#include "shellfixture.h"
#include "support/shellrecorder.h"

#include "common/protokoll.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "shell/logo.h"
#include "shell/mdi0.h"
#include "shell/protokollfenster.h"
#include "shell/router.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>

namespace {

void eintraege(const QList<QStringList> &zeilen)
{
    QVERIFY(Protokoll::anlegen());
    aufBetrieb(Protokoll::pfad(), {"DELETE FROM Protokoll"});
    QStringList sql;
    for (const QStringList &z : zeilen)
        sql << QStringLiteral(
                   "INSERT INTO Protokoll (status, Benutzer, Datum, Zeit, Text) VALUES (0, '%1', '%2', '%3', "
                   "'%4')")
                   .arg(z[0], z[1], z[2], z[3]);
    aufBetrieb(Protokoll::pfad(), sql);
}

QStringList liste(Shell::Protokoll &p)
{
    QStringList out;
    const QAbstractItemModel *m = p.grdProtokoll->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 1).data().toString() + u' ' + m->index(r, 2).data().toString() + u' ' +
                   m->index(r, 3).data().toString();
    return out;
}

} // namespace

// The activity-log viewer and the about window.
class tst_protokollfenster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { shellVorlage(); }

    void periodButtons_data()
    {
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("monat");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QStringList>("zeilen");
        // Opening the window is itself logged: its caption, at 19:00 of the test's today.
        QTest::newRow("today") << 2024 << 2 << "cmdHeute"
                               << "20240315"
                               << "20240315"
                               << QStringList{"15.03.2024 19:00:00 Protokoll", "15.03.2024 18:00:00 spät",
                                              "15.03.2024 07:05:01 früh"};
        QTest::newRow("February of a leap year")
            << 2024 << 2 << "cmdMonat"
            << "20240201"
            << "20240229" << QStringList{"29.02.2024 12:00:00 Schalttag", "01.02.2024 00:00:00 Anfang"};
        QTest::newRow("February of 2023") << 2023 << 2 << "cmdMonat"
                                          << "20230201"
                                          << "20230228" << QStringList{"28.02.2023 10:00:00 Ende Februar"};
        QTest::newRow("year") << 2007 << 5 << "cmdJahr"
                              << "20070101"
                              << "20071231"
                              << QStringList{"31.12.2007 23:59:59 Silvester", "01.01.2007 00:00:01 Neujahr"};
        // Such a period is no date: the date fields stay empty, and so does the list.
        QTest::newRow("month outside 1 to 12") << 2024 << 13 << "cmdMonat"
                                               << ""
                                               << "" << QStringList{};
        QTest::newRow("month not set: this month")
            << 2024 << 0 << "cmdMonat"
            << "20240301"
            << "20240331"
            << QStringList{"15.03.2024 19:00:00 Protokoll", "15.03.2024 18:00:00 spät", "15.03.2024 07:05:01 früh"};
        QTest::newRow("year not set: this year")
            << 0 << 0 << "cmdJahr"
            << "20240101"
            << "20241231" << QStringList{"01.04.2024 09:00:00 nach heute", "15.03.2024 19:00:00 Protokoll",
                                         "15.03.2024 18:00:00 spät",       "15.03.2024 07:05:01 früh",
                                         "29.02.2024 12:00:00 Schalttag",  "01.02.2024 00:00:00 Anfang"};
        QTest::newRow("all up to today") << 2024 << 2 << "cmdAlle"
                                         << "20050110"
                                         << "20240315"
                                         << QStringList{
                                                "15.03.2024 19:00:00 Protokoll",     "15.03.2024 18:00:00 spät",
                                                "15.03.2024 07:05:01 früh",          "29.02.2024 12:00:00 Schalttag",
                                                "01.02.2024 00:00:00 Anfang",        "28.02.2023 10:00:00 Ende Februar",
                                                "31.12.2007 23:59:59 Silvester",     "01.01.2007 00:00:01 Neujahr",
                                                "10.01.2005 08:00:00 erster Eintrag"};
    }
    void periodButtons()
    {
        QFETCH(int, jahr);
        QFETCH(int, monat);
        QFETCH(QString, knopf);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QStringList, zeilen);
        ShellWelt w;
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(19, 0)));
        eintraege({{"A", "20050110", "080000", "erster Eintrag"},
                   {"A", "20070101", "000001", "Neujahr"},
                   {"A", "20071231", "235959", "Silvester"},
                   {"A", "20230228", "100000", "Ende Februar"},
                   {"A", "20240201", "000000", "Anfang"},
                   {"A", "20240229", "120000", "Schalttag"},
                   {"B", "20240315", "070501", "früh"},
                   {"B", "20240315", "180000", "spät"},
                   {"B", "20240401", "090000", "nach heute"}});
        g().JournalJahr = jahr;
        g().JournalMonat = monat;
        Shell::Protokoll p;
        p.show();
        const int angezeigtJahr = jahr ? jahr : 2024;
        const int angezeigtMonat = monat ? monat : 3;
        QCOMPARE(p.cmdJahr->text(), QString::number(angezeigtJahr));
        QCOMPARE(p.cmdMonat->text(),
                 angezeigtMonat <= 12 ? Shell::Protokoll::monatsnamen()[angezeigtMonat - 1] : QStringLiteral("Monat:"));
        p.findChild<QPushButton *>(knopf)->click();
        QCOMPARE(p.txtDatumVon->value(), von);
        QCOMPARE(p.txtDatumBis->value(), bis);
        QCOMPARE(liste(p), zeilen);
        QCOMPARE(p.grdProtokoll->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Benutzer"));
    }

    void allOnAnEmptyLogKeepsThePeriod()
    {
        ShellWelt w;
        eintraege({});
        Shell::Protokoll p;
        p.show();
        aufBetrieb(Protokoll::pfad(), {"DELETE FROM Protokoll"});
        p.cmdJahr->click();
        const QString von = p.txtDatumVon->value();
        p.cmdAlle->click();
        QCOMPARE(p.txtDatumVon->value(), von);
        QCOMPARE(p.grdProtokoll->model()->rowCount(), 0);
    }

    void typedDateRunsTheList()
    {
        ShellWelt w;
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(19, 0)));
        eintraege({{"A", "20240310", "080000", "vorige Woche"}});
        Shell::Protokoll p;
        p.show();
        QCOMPARE(liste(p), QStringList{"15.03.2024 19:00:00 Protokoll"});
        p.txtDatumVon->setFocus();
        p.txtDatumVon->selectAll();
        QTest::keyClicks(p.txtDatumVon, "01032024");
        QTest::keyClick(p.txtDatumVon, Qt::Key_Return);
        QCOMPARE(p.txtDatumVon->value(), QStringLiteral("20240301"));
        QCOMPARE(liste(p), (QStringList{"15.03.2024 19:00:00 Protokoll", "10.03.2024 08:00:00 vorige Woche"}));
    }

    void openedFromTheMenuAsAChildWindow()
    {
        ShellWelt w;
        QVERIFY(Start::Main());
        Start::hauptfenster()->mnu_WerkzeugKlick("Menü_System_Protokoll");
        QWidget *p = WindowFactory::find("Protokoll");
        QVERIFY(p);
        QCOMPARE(Start::hauptfenster()->mdiArea()->subWindowList().size(), 1);
        // The start entry of this run is today's.
        const QStringList l = liste(*static_cast<Shell::Protokoll *>(p));
        QVERIFY(std::any_of(l.begin(), l.end(),
                            [](const QString &z) { return z.endsWith(" Ferovia-Biogas wurde gestartet!"); }));
        // A day's entries are read without scrolling through six rows at a time: one text line a
        // row, and a page of them in sight.
        auto *grid = static_cast<Shell::Protokoll *>(p)->grdProtokoll;
        QCoreApplication::processEvents();
        QVERIFY(grid->model()->rowCount() > 0);
        QVERIFY2(grid->rowHeight(0) <= grid->fontMetrics().height() + 8, qPrintable(QString::number(grid->rowHeight(0))));
        QVERIFY2(grid->viewport()->height() >= 15 * grid->rowHeight(0),
                 qPrintable(QString::number(grid->viewport()->height())));
        // Escape closes it, as its button does.
        static_cast<Shell::Protokoll *>(p)->grdProtokoll->setFocus();
        QTest::keyClick(grid, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!WindowFactory::find("Protokoll"));
    }

    // The Info window opens over the middle of the main window, wherever that stands.
    void aboutWindowCentredOnTheMainWindow()
    {
        ShellWelt w;
        QVERIFY(Start::Main());
        MDI0 *mdi = Start::hauptfenster();
        mdi->showNormal();
        mdi->setGeometry(300, 200, 900, 560);
        QCoreApplication::processEvents();
        logo l(mdi);
        QVERIFY(l.Form_Load());
        l.show();
        QCoreApplication::processEvents();
        const QPoint abstand = l.frameGeometry().center() - mdi->frameGeometry().center();
        QVERIFY2(abstand.manhattanLength() <= 4, qPrintable(QStringLiteral("%1, %2").arg(abstand.x()).arg(abstand.y())));
    }

    void aboutWindow_data()
    {
        QTest::addColumn<bool>("offen");
        QTest::newRow("plant open") << true;
        QTest::newRow("no plant: the general template") << false;
    }
    void aboutWindow()
    {
        QFETCH(bool, offen);
        ShellWelt w;
        aufBetrieb(w.hof(), {"UPDATE Betrieb2 SET datenbankversion1 = 1, datenbankversion2 = 0, "
                             "datenbankversion3 = 136, programmversion1 = 3, programmversion2 = 0, "
                             "programmversion3 = 112"});
        aufBetrieb(w.programm("Stammdaten allgemein.0000"),
                   {"UPDATE Betrieb2 SET datenbankversion1 = 2, datenbankversion2 = NULL, datenbankversion3 = 7"});
        g().Betriebsdatei = offen ? "Hof.0001" : "  ";
        logo l;
        QVERIFY(l.Form_Load());
        QCOMPARE(l.lbldatenbankversion->text(), QString(offen ? "1.0.136" : "2..7"));
        if (offen)
            QCOMPARE(l.lbldbprogrammversion->text(), QStringLiteral("3.0.112"));
        const Upgrade::ProgramVersion v = Upgrade::runningVersion();
        QCOMPARE(l.lblprogrammversion->text(), QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision));
        QCOMPARE(l.lblprogrammdatum->text(), logo::Programmdatum);
        // The day this program was built, not a date years before it.
        QVERIFY(QDate::fromString(logo::Programmdatum, QStringLiteral("dd.MM.yyyy")).year() >= 2024);
        QCOMPARE(l.Label3->text(), g().ProgramTitle);
        // The plant file is not held by the window.
        QVERIFY(!QSqlDatabase::contains("fermo_logo"));
    }

    void aboutWindowKeys()
    {
        ShellWelt w;
        g().Betriebsdatei = "Hof.0001";
        dateiSchreiben(w.programm("INFO.htm"), "<html></html>");
        logo l;
        QVERIFY(l.Form_Load());
        l.show();
        // F1 opens the window's page through the one help opener, whatever the case of its name.
        QList<QUrl> geoeffnet;
        SystemShell::install(std::make_unique<ShellRecorder>(&geoeffnet));
        const auto zurueck = qScopeGuard([] { SystemShell::install(nullptr); });
        QTest::keyClick(&l, Qt::Key_F1);
        QCOMPARE(geoeffnet, QList<QUrl>{QUrl::fromLocalFile(w.programm("INFO.htm"))});
        QVERIFY(l.isVisible());
        w.dialogs().expectMessage(Dialogs::Answer::Ok, "Systeminformationen sind momentan nicht verfügbar");
        l.cmdSysInfo->click();
        QCOMPARE(w.dialogs().shown().last().title, g().ProgramTitle);
        // Where a system-information program starts, nothing is said and the window stays.
        const auto ohne = logo::systemInfoStarten();
        logo::systemInfoStarten() = [] { return true; };
        const qsizetype gezeigt = w.dialogs().shown().size();
        l.cmdSysInfo->click();
        logo::systemInfoStarten() = ohne;
        QCOMPARE(w.dialogs().shown().size(), gezeigt);
        QVERIFY(l.isVisible());
        QTest::keyClick(&l, Qt::Key_Escape);
        QVERIFY(!l.isVisible());
    }

    void aboutWindowWithoutPlantRow()
    {
        ShellWelt w;
        aufBetrieb(w.hof(), {"DELETE FROM Betrieb2"});
        g().Betriebsdatei = "Hof.0001";
        logo l;
        QVERIFY(!l.Form_Load());
    }
};

QTEST_MAIN(tst_protokollfenster)
#include "tst_protokollfenster.moc"
