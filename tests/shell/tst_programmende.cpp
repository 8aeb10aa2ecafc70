// The program end.
#include "shell/programmende.h"
#include "shell/start.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "support/smallplant.h"
#include "support/testenvironment.h"
#include "ui/windowfactory.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

using namespace SmallPlant;

} // namespace

class tst_programmende : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    ScriptedDialogs &dlg() { return env->dialogs(); }
    QString inProgram(const QString &name) { return QDir(env->programDir()).filePath(name); }
    QString inData(const QString &name) { return QDir(env->dataDir()).filePath(name); }

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        PlantDb::schliessen();
        env.reset();
    }

    // --- Program end ---------------------------------------------------------------------
    void programmBeenden_data()
    {
        QTest::addColumn<int>("pruefen");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("sicherungsdatum"); // "" = today - N days given below
        QTest::addColumn<int>("tageHer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("yes");
        QTest::newRow("never backed up, yes") << 1 << "Hof.0001"
                                              << "0" << 0 << "noch nie gesichert." << true;
        QTest::newRow("never backed up, no") << 1 << "Hof.0001"
                                             << "0" << 0 << "noch nie gesichert." << false;
        QTest::newRow("8 days ago") << 1 << "Hof.0001"
                                    << "" << 8 << "seit 8 Tag(en) nicht mehr gesichert." << true;
        QTest::newRow("unreadable date counts as never") << 1 << "Hof.0001"
                                                         << "2024-03" << 0 << "noch nie gesichert." << false;
        QTest::newRow("7 days ago: no question") << 1 << "Hof.0001"
                                                 << "" << 7 << "" << false;
        QTest::newRow("template: no question") << 1 << "Hof.0000"
                                               << "0" << 0 << "" << false;
        QTest::newRow("flag 0: no question") << 0 << "Hof.0001"
                                             << "0" << 0 << "" << false;
    }
    void programmBeenden()
    {
        QFETCH(int, pruefen);
        QFETCH(QString, datei);
        QFETCH(QString, sicherungsdatum);
        QFETCH(int, tageHer);
        QFETCH(QString, question);
        QFETCH(bool, yes);
        Clock::set(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
        const QString datum =
            sicherungsdatum.isEmpty() ? QDate(2024, 3, 10).addDays(-tageHer).toString("yyyyMMdd") : sicherungsdatum;
        makePlant(inData(datei), {"UPDATE Betrieb2 SET sicherungsdatum = '" + datum + "'"});
        g().Betriebsdatei = datei;
        g().Kontrollesicherung = 7;
        g().MeldungTitel7 = QStringLiteral("Titel7");
        writeFile(inProgram("STATUS.DAT"), "1\r\n");
        QDir(env->programDir()).mkdir("Reporte");
        for (const char *f : {"a.~LBL", "b.lbp", "c.LSV", "keep.lst", "keep.lbl"})
            writeFile(inProgram(QStringLiteral("Reporte/") + f), "x");
        int shown = 0;
        WindowFactory::registerWindow(QStringLiteral("Betriebe"), [&](QWidget *) -> QWidget * {
            ++shown;
            return nullptr;
        });
        if (!question.isEmpty())
            dlg().expectMessage(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No,
                                question + "\n\nSoll die Datensicherung jetzt gestartet werden?");
        const bool endet = ProgrammBeenden(pruefen);
        QCOMPARE(dlg().shown().size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            QCOMPARE(dlg().shown()[0].title, QStringLiteral("Titel7"));
            QCOMPARE(dlg().shown()[0].buttons, Dialogs::Buttons::YesNo);
        }
        const bool stays = !question.isEmpty() && yes;
        QCOMPARE(endet, !stays);
        QCOMPARE(shown, stays ? 1 : 0);
        QCOMPARE(g().SicherungStarten, stays ? 1 : 0);
        QCOMPARE(Start::beendet(), !stays);
        WindowFactory::unregisterWindow(QStringLiteral("Betriebe"));
        Start::zuruecksetzen();
        QCOMPARE(ProgramState::cleanlyEnded(), !stays);
        QCOMPARE(QDir(inProgram("Reporte")).entryList(QDir::Files).size(), stays ? 5 : 2);
    }
};

QTEST_MAIN(tst_programmende)
#include "tst_programmende.moc"
