// The demo plant a newcomer opens first, and the generator that makes it: every record kind of
// the journal has rows, and a plant the generator makes opens as any plant does.
#include "common/journalkinds.h"
#include "journalfixture.h"
#include "plant/plantopening.h"
#include "shell/start.h"
#include "support/planttest.h"

#include <QProcess>

namespace {

const QString Demo = QStringLiteral(FERMO_TEMPLATE_FOLDER "/Demobetrieb.0001");

// The tables the generator fills besides the template's own.
const QStringList GefuellteTabellen{"Kunden",           "Artikel",        "Preise",          "Fahrzeuge",
                                    "Schläge",          "Messwerte",      "MesswerteStunde", "Grafiken",
                                    "Analyseparameter", "Analyse",        "Analysen",        "Vertraege",
                                    "VertraegeDetails", "Wiegungen",      "Vorgänge",        "Bewegungen",
                                    "Arbeitszeit",      "Wartungsarbeit", "Zapfsäulen",      "Arbeitsbereiche"};

// Runs the generator at `scale` on the biogas template; the path of the plant it made.
QString erzeugen(const QTemporaryDir &dir, const QString &scale, const QString &name)
{
    const QString ziel = dir.filePath(name);
    QProcess p;
    p.start(QStringLiteral(FERMO_MAKE_PLANT),
            {scale, QStringLiteral(FERMO_TEMPLATE_FOLDER "/Stammdaten Biogas Deutschland.0000"), ziel});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning("make_plant: %s", p.readAllStandardError().constData());
    return ziel;
}

} // namespace

class TestDemobetrieb : public QObject
{
    Q_OBJECT

private slots:
    // Every node of the biogas tree that shows a list shows rows on the demo plant, and its first
    // record opens.
    void jedeArtHatZeilen_data()
    {
        QTest::addColumn<QString>("knoten");
        for (const JournalKinds::Node &n : JournalKinds::tree(7, Rights()))
            if (!n.parent.isEmpty())
                QTest::newRow(qPrintable(n.key)) << n.key;
    }
    void jedeArtHatZeilen()
    {
        QFETCH(QString, knoten);
        JournalAnlage a(Demo);
        // Every editor registered by name, as the program has them; the fixture's main window
        // stays the work area.
        Start::hooksInstallieren();
        upcalls().mainWindow = [&a]() -> QWidget * { return &a.haupt; };
        // The forms the program folder ships, which the editors look for.
        const QDir formulare(QStringLiteral(FERMO_TEMPLATE_FOLDER "/Reporte"));
        const QDir ziel(QDir(a.env.programDir()).filePath(QStringLiteral("Reporte")));
        QVERIFY(ziel.mkpath(QStringLiteral(".")));
        for (const QString &f : formulare.entryList(QDir::Files))
            QVERIFY(QFile::copy(formulare.filePath(f), ziel.filePath(f)));
        vorgaenge *w = a.oeffnen();
        QVERIFY(w);
        w->ArtAusKnoten(knoten);
        QVERIFY2(w->datvorgaenge->recordCount() > 0, qPrintable(JournalAnlage::sichtbaresGrid(w)));
        // Its first record opens in its editor for a change, without a message.
        const QString editor = JournalKinds::editorOf(g().JournalArt);
        QVERIFY(!editor.isEmpty());
        w->cmdaendern_Click();
        QCoreApplication::processEvents();
        QWidget *fenster = WindowFactory::find(editor);
        QVERIFY2(fenster && fenster->isVisible(), qPrintable(editor));
        WindowFactory::close(editor);
        QCoreApplication::processEvents();
    }

    // At a small scale: every table it fills has rows, the chain finds the plant current, the
    // program's own opening opens it without a message, and a second run makes the same rows.
    void kleinerBetrieb()
    {
        QTemporaryDir dir;
        const QString erster = erzeugen(dir, QStringLiteral("small"), QStringLiteral("Klein.0001"));
        const QString zweiter = erzeugen(dir, QStringLiteral("small"), QStringLiteral("Zweit.0001"));
        QVERIFY(QFileInfo::exists(erster));
        QVERIFY(QFileInfo::exists(zweiter));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("~Klein.0001"))));
        {
            const QString c1 = QStringLiteral("klein1"), c2 = QStringLiteral("klein2");
            QVERIFY(!Db::openExisting(erster, c1));
            QVERIFY(!Db::openExisting(zweiter, c2));
            const QSqlDatabase a = Db::connection(c1), b = Db::connection(c2);
            QCOMPARE(Upgrade::storedVersion(a).value_or(-1), Upgrade::Registry::instance().currentVersion());
            for (const QString &t : GefuellteTabellen) {
                QVERIFY2(PlantTest::value(a, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE Lnummer > 0").arg(t))
                                 .toInt() > 0,
                         qPrintable(t));
                QCOMPARE(PlantTest::rows(a, t), PlantTest::rows(b, t));
            }
            // A document whose positions lack their article's unit cannot be saved again.
            QCOMPARE(PlantTest::value(a, QStringLiteral("SELECT count(*) FROM Bewegungen WHERE Einheit IS NULL AND "
                                                        "Vorgang IN (SELECT lnummer FROM \"Vorgänge\")"))
                         .toInt(),
                     0);
            Db::close(c1);
            Db::close(c2);
        }
        TestEnvironment env;
        QVERIFY(QFile::copy(erster, QDir(env.dataDir()).filePath(QStringLiteral("Klein.0001"))));
        g().Datenpfad = env.dataDir();
        g().Betriebsdatei = QStringLiteral("Klein.0001");
        QVERIFY(BetriebOeffnen());
        QCOMPARE(Upgrade::storedVersion(Betrieb::datenbank()).value_or(-1),
                 Upgrade::Registry::instance().currentVersion());
        Betrieb::schliessen();
    }
};

QTEST_MAIN(TestDemobetrieb)
#include "tst_demobetrieb.moc"
