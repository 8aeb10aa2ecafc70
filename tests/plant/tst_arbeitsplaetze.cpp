// Two workstations on one plant. The other workstation is this test program started again with
// "--arbeitsplatz": a process of its own on the same data folder, as a second computer on a
// shared folder is.
#include "arbeitsplatz.h"
#include "betriebefixture.h"

#include "plant/betriebe.h"
#include "plant/plantopening.h"
#include "plant/plantwindows.h"
#include "plant/rsichern.h"
#include "plant/sichern.h"
#include "plant/sicherung.h"

#include "common/datacontrol.h"
#include "common/file.h"
#include "common/upcalls.h"
#include "platform/dialogs.h"
#include "platform/filelock.h"
#include "platform/settingsstore.h"
#include "support/silentdialogs.h"
#include "support/testenvironment.h"
#include "ui/formsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include <cstdio>

using namespace Betriebefixture;

namespace {

const QString AndernortsOffen = QStringLiteral("Der Betrieb ist an einem anderen Arbeitsplatz geöffnet");
// The end of a backup beside another workstation that has the plant open.
const QString GesichertNichtReorganisiert =
    QStringLiteral("Der Betrieb Hof wurde ordnungsgemäß gesichert.\n\nDer Betrieb ist an einem anderen Arbeitsplatz "
                   "geöffnet und wurde deshalb vor dem Sichern nicht reorganisiert.");

// Rows removed from the plant leave free pages behind: a plant that a compaction makes smaller.
void seitenFreigeben(const QString &plant)
{
    aendern(plant, QStringLiteral("CREATE TABLE Luecke (x BLOB)"));
    aendern(plant, QStringLiteral("INSERT INTO Luecke SELECT randomblob(100000) FROM (WITH RECURSIVE n(i) AS "
                                  "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) SELECT i FROM n)"));
    aendern(plant, QStringLiteral("DROP TABLE Luecke"));
}

QByteArray inhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files below the runs' own folders.
QStringList pendingName(const QString &daten)
{
    QStringList dateien;
    QDirIterator it(QDir(daten).filePath(File::TemporaryFolder), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien << it.next();
    return dateien;
}

} // namespace

class tst_arbeitsplaetze : public QObject
{
    Q_OBJECT

    std::unique_ptr<HofAnlage> welt;
    TestEnvironment *env = nullptr;
    QString hof;

private slots:
    void init()
    {
        welt = std::make_unique<HofAnlage>();
        env = &welt->env;
        betriebeFensterRegistrieren();
        hof = welt->hof;
        aendern(hof, QStringLiteral("INSERT INTO Einheiten (Nummer, Bezeichnung, aktiv) VALUES (101, 'Sack', 1)"));
        g().BetriebGeladen = 1;
    }
    void cleanup() { welt.reset(); }

    // While another workstation has the plant open, compaction, restore and delete stop with
    // the message of their "any other error" and leave the plant as it was; once that
    // workstation is gone, even by a crash, they go through.
    void nichtsErsetztWasAnderswoOffenIst_data()
    {
        QTest::addColumn<QString>("was");
        QTest::newRow("compaction") << "reorganisieren";
        QTest::newRow("restore") << "ruecksichern";
        QTest::newRow("delete") << "loeschen";
    }
    void nichtsErsetztWasAnderswoOffenIst()
    {
        QFETCH(QString, was);
        const QString ziel = env->tempPath(QStringLiteral("usb"));
        QDir().mkpath(ziel);
        QVERIFY(QFile::copy(hof, QDir(ziel).filePath(QStringLiteral("Hof.0001"))));
        anlegen(env->dataDir(), QStringLiteral("Anger.0001"));
        std::unique_ptr<Betriebe> fenster;
        if (was == u"loeschen") {
            fenster = std::make_unique<Betriebe>();
            fenster->Form_Load();
            QCOMPARE(fenster->lstbetriebe->currentItem()->text(), QStringLiteral("Hof"));
        }
        ScriptedDialogs &dlg = env->dialogs();
        // Runs the command; `erfolg`: the other workstation is gone.
        auto ausfuehren = [&](bool erfolg) {
            if (was == u"reorganisieren") {
                if (!erfolg) {
                    dlg.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler beim Reorganisieren der Datenbank: "
                                                                          "Hof.0001\nim Datenpfad: ") +
                                                               env->dataDir() + u'\n' + AndernortsOffen);
                    dlg.expectMessage(Dialogs::Answer::Ok,
                                      QStringLiteral("ACHTUNG: Die Reorganisation wurde abgebrochen."));
                }
                int fehler = -1;
                DatenbankReorganisieren(fehler);
                QCOMPARE(fehler, erfolg ? 0 : 1);
            } else if (was == u"ruecksichern") {
                rsichern frm;
                frm.Form_Load();
                frm.txtpfad->setText(QDir(ziel).filePath(QStringLiteral("Hof.0001")));
                dlg.expectMessage(Dialogs::Answer::Yes, QStringLiteral("überschreiben?"));
                dlg.expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
                dlg.expectMessage(Dialogs::Answer::Ok,
                                  erfolg ? QStringLiteral("Das BF-Jahr 0001 wurde ordnungsgemäß wiederhergestellt.")
                                         : QStringLiteral("Fehler 70 beim Rücksichern der Daten.\n\n") +
                                               AndernortsOffen +
                                               QStringLiteral(".\n\nACHTUNG: Das BF-Jahr 0001 wurde NICHT "
                                                              "wiederhergestellt."));
                frm.cmdok_Click();
            } else {
                fenster->lstbetriebe->setCurrentRow(fenster->lstbetriebe->currentRow());
                dlg.expectMessage(Dialogs::Answer::Yes, QStringLiteral("Wollen Sie den Betrieb Hof wirklich löschen?"));
                dlg.expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
                if (!erfolg)
                    dlg.expectMessage(Dialogs::Answer::Ok, QStringLiteral("Fehler 70 beim Löschen des Betriebes.\n\n") +
                                                               AndernortsOffen + u'.');
                fenster->cmdbetriebloeschen_Click();
            }
            QCOMPARE(dlg.pending(), 0);
        };

        Arbeitsplatz anderer(QStringLiteral("halten"));
        QCOMPARE(anderer.zeile(), QStringLiteral("offen"));
        const QByteArray vorher = inhalt(hof);
        ausfuehren(false);
        QCOMPARE(inhalt(hof), vorher);
        QVERIFY(anderer.laeuft());

        anderer.abstuerzen();
        dlg.clear();
        ausfuehren(true);
        if (was == u"loeschen") {
            QVERIFY(!QFileInfo::exists(hof));
            QVERIFY(!QFileInfo::exists(FileLock::lockFileFor(hof)));
        }
    }

    // While another workstation compacts, restores or deletes the plant, it does not open here:
    // the chain's message for a plant that cannot be opened, after waiting a while; once the
    // other is done, it opens.
    void oeffnenWartetAufDenAnderen()
    {
        int beendet = 0;
        upcalls().programmBeenden = [&beendet](int) {
            ++beendet;
            return true;
        };
        Arbeitsplatz anderer(QStringLiteral("allein"));
        QCOMPARE(anderer.zeile(), QStringLiteral("allein"));
        env->dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("Hof.0001' kann nicht geöffnet werden."));
        env->dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("Soll beim nächsten Programmstart"));
        QVERIFY(!BetriebOeffnen());
        QCOMPARE(beendet, 1);
        QVERIFY(!Db::isOpen(PlantDb::ConnectionName));
        QCOMPARE(anderer.ende(), 0);
        QVERIFY(BetriebOeffnen());
        QCOMPARE(beendet, 1);
    }

    // Another workstation put a new file in the plant's place without asking for the lock (a
    // program that knows none, a copy by hand): the next save of this one goes into the file now
    // under the name, through the connection it holds; a write already under way, or a plant
    // that is gone, says so in words, never with the engine's "readonly database".
    void speichernNachdemAndererErsetzte()
    {
        const QSqlDatabase db = PlantDb::plantDatabase(); // as a window's data control holds it
        QVERIFY(db.isOpen());
        auto ersetzen = [&](int nummer) {
            const QString neu = QDir(env->dataDir()).filePath(QStringLiteral("neu.tmp"));
            QFile::remove(neu);
            QVERIFY(QFile::copy(hof, neu));
            aendern(neu, QStringLiteral("INSERT INTO Einheiten (Nummer, Bezeichnung, aktiv) VALUES (?, 'dort', 1)"),
                    {nummer});
            Arbeitsplatz anderer(QStringLiteral("ersetzen"), {neu});
            QCOMPARE(anderer.ende(), 0);
        };
        auto einheit = [&](int nummer) {
            return wert(hof, QStringLiteral("SELECT count(*) FROM Einheiten WHERE Nummer = ?"), {nummer}).toInt();
        };

        ersetzen(555);
        {
            TransactionGuard t(db);
            QVERIFY(!t.beginError());
            QVERIFY(!Db::exec(db, QStringLiteral("UPDATE Betrieb2 SET Kontrollesicherung = 12")));
            QVERIFY(!t.commit());
        }
        QCOMPARE(wert(hof, QStringLiteral("SELECT Kontrollesicherung FROM Betrieb2")).toInt(), 12);
        QCOMPARE(einheit(555), 1);

        // A record loaded before, saved by a data control without a transaction of its own.
        DataControl dat;
        dat.setDatabase(db);
        dat.setRecordSource(QStringLiteral("SELECT * FROM Einheiten WHERE Nummer = 101"));
        QVERIFY(dat.refresh());
        ersetzen(556);
        try {
            dat.edit();
            dat.setField(QStringLiteral("Bezeichnung"), QStringLiteral("hier"));
            dat.update();
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.text));
        }
        QCOMPARE(wert(hof, QStringLiteral("SELECT Bezeichnung FROM Einheiten WHERE Nummer = 101")).toString(),
                 QStringLiteral("hier"));
        QCOMPARE(einheit(556), 1);

        // Replaced while a save is under way: that save stops, the next one goes through.
        {
            TransactionGuard t(db);
            QVERIFY(!t.beginError());
            ersetzen(557);
            const DbError e = Db::exec(db, QStringLiteral("UPDATE Betrieb2 SET Kontrollesicherung = 13"));
            QVERIFY(e);
            QVERIFY2(e.text.contains(QStringLiteral("Öffnen Sie den Betrieb bitte erneut")), qPrintable(e.text));
        }
        QVERIFY(!Db::exec(PlantDb::plantDatabase(), QStringLiteral("UPDATE Betrieb2 SET Kontrollesicherung = 14")));
        QCOMPARE(wert(hof, QStringLiteral("SELECT Kontrollesicherung FROM Betrieb2")).toInt(), 14);
        QCOMPARE(einheit(557), 1);

        // Deleted: nothing is written anywhere, and the words say why.
        {
            Arbeitsplatz anderer(QStringLiteral("loeschen"));
            QCOMPARE(anderer.ende(), 0);
        }
        TransactionGuard t(db);
        QVERIFY(t.beginError());
        QVERIFY2(t.beginError().text.contains(QStringLiteral("an einem anderen Arbeitsplatz ersetzt")),
                 qPrintable(t.beginError().text));
        QVERIFY(!QFileInfo::exists(hof));
    }

    // A backup while another workstation has the plant open and writes to it: made from one
    // consistent state of the plant, without the compaction, and the closing message says so;
    // the other workstation goes on writing undisturbed.
    void sicherungNebenEinemSchreibendenArbeitsplatz_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::newRow("copy") << false;
        QTest::newRow("archive") << true;
    }
    void sicherungNebenEinemSchreibendenArbeitsplatz()
    {
        QFETCH(bool, zip);
        aendern(hof, QStringLiteral("CREATE TABLE Paare (a INTEGER, b INTEGER)"));
        // Large enough that the snapshot takes a while.
        aendern(hof, QStringLiteral("CREATE TABLE Ballast (x BLOB)"));
        aendern(hof, QStringLiteral("INSERT INTO Ballast SELECT randomblob(100000) FROM (WITH RECURSIVE n(i) AS "
                                    "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT i FROM n)"));
        seitenFreigeben(hof);
        const QString ziel = env->tempPath(QStringLiteral("usb"));
        QDir().mkpath(ziel);
        const QString halt = env->tempPath(QStringLiteral("halt"));
        Arbeitsplatz anderer(QStringLiteral("schreiben"), {halt});
        QCOMPARE(anderer.zeile(), QStringLiteral("schreibt"));

        sichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(ziel);
        frm.chkkomprimieren->setChecked(zip);
        env->dialogs().expectMessage(Dialogs::Answer::Ok, GesichertNichtReorganisiert);
        frm.cmdok_Click();
        QCOMPARE(env->dialogs().pending(), 0);
        QVERIFY(anderer.laeuft());
        QFile stopp(halt);
        QVERIFY(stopp.open(QIODevice::WriteOnly));
        stopp.close();
        QCOMPARE(anderer.ende(), 0);

        QString sicherung = QDir(ziel).filePath(QStringLiteral("Hof.0001"));
        if (zip) {
            const QString archiv = QDir(ziel).filePath(QStringLiteral("Hof0001.ZIP"));
            sicherung = env->tempPath(QStringLiteral("ausgepackt.0001"));
            QVERIFY(!Sicherung::entpacken(archiv, QStringLiteral("Hof.0001"), sicherung));
        }
        QVERIFY(!Sicherung::datenbankPruefen(sicherung));
        // Whole transactions only: every pair complete.
        const int zeilen = wert(sicherung, QStringLiteral("SELECT count(*) FROM Paare")).toInt();
        QVERIFY(zeilen > 0);
        QCOMPARE(wert(sicherung, QStringLiteral("SELECT count(*) FROM Paare WHERE b = 1")).toInt(), zeilen / 2);
        QCOMPARE(wert(sicherung, QStringLiteral("SELECT count(DISTINCT a) FROM Paare WHERE b = 2")).toInt(),
                 zeilen / 2);
        QCOMPARE(wert(sicherung, QStringLiteral("SELECT count(*) FROM Ballast")).toInt(), 100);
        QVERIFY(wert(hof, QStringLiteral("SELECT count(*) FROM Paare")).toInt() >= zeilen);
        QCOMPARE(pendingName(env->dataDir()).filter(QStringLiteral("Hof")), QStringList());

        // Alone on the plant, the backup compacts it again and says nothing of the sort.
        sichern allein;
        allein.Form_Load();
        allein.txtpfad->setText(ziel);
        allein.chkkomprimieren->setChecked(zip);
        env->dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß gesichert."));
        allein.cmdok_Click();
        QCOMPARE(env->dialogs().texts().last(), QStringLiteral("Der Betrieb Hof wurde ordnungsgemäß gesichert."));
    }

    // A target that is the plant's own data folder, typed, stored as the last target, reached
    // through a link or spelled as the plant's folder: the OK refuses it in German and writes
    // nothing, while another workstation goes on saving; every one of its saves stays.
    void sicherungNieUeberDenBetrieb_data()
    {
        QTest::addColumn<QString>("wie");
        QTest::addColumn<bool>("zip");
        for (const char *wie : {"getippt", "gespeichert", "verknuepft", "Ordner des Betriebes"})
            for (const bool zip : {false, true})
                QTest::addRow("%s%s", wie, zip ? ", archive" : "") << QString::fromUtf8(wie) << zip;
    }
    void sicherungNieUeberDenBetrieb()
    {
        QFETCH(QString, wie);
        QFETCH(bool, zip);
        aendern(hof, QStringLiteral("CREATE TABLE Paare (a INTEGER, b INTEGER)"));
        const QString daten = env->dataDir();
        QString ziel = daten;
        if (wie == u"verknuepft") {
            ziel = env->tempPath(QStringLiteral("usb"));
            QVERIFY(QFile::link(daten, ziel));
        } else if (wie == u"Ordner des Betriebes") {
            ziel = QFileInfo(hof).absolutePath() + QStringLiteral("/./");
        }
        if (wie == u"gespeichert")
            aendern(hof, QStringLiteral("UPDATE Betrieb2 SET Sicherungpfad = ?, Sicherungkomprimieren = ?"),
                    {ziel, zip ? 1 : 0});
        const QVariant vorher = wert(hof, QStringLiteral("SELECT sicherungsdatum || '|' || Sicherungpfad FROM Betrieb2"));
        // The plant's files beside it; its lock file comes and goes with its connection.
        const auto dateienIm = [](const QString &ordner) {
            QStringList d = QDir(ordner).entryList(QDir::Files | QDir::Hidden);
            d.removeIf([](const QString &n) { return n.endsWith(QLatin1String(".lock")); });
            return d;
        };
        const QStringList dateien = dateienIm(daten);
        const QString halt = env->tempPath(QStringLiteral("halt"));
        Arbeitsplatz anderer(QStringLiteral("schreiben"), {halt});
        QCOMPARE(anderer.zeile(), QStringLiteral("schreibt"));

        sichern frm;
        frm.Form_Load();
        if (wie != u"gespeichert") {
            frm.txtpfad->setText(ziel);
            frm.chkkomprimieren->setChecked(zip);
        }
        QCOMPARE(frm.txtpfad->text(), ziel);
        env->dialogs().expectMessage(Dialogs::Answer::Ok,
                                     QStringLiteral("Sie können nicht Ihren Datenordner auch als Sicherungsordner "
                                                    "verwenden."));
        frm.cmdok_Click();
        QCOMPARE(env->dialogs().pending(), 0);
        QCOMPARE(env->dialogs().texts().size(), 1);
        QVERIFY(frm.result() != QDialog::Accepted);
        QFile stopp(halt);
        QVERIFY(stopp.open(QIODevice::WriteOnly));
        stopp.close();
        QCOMPARE(anderer.ende(), 0);
        // Every pair the other workstation saved is there, none lost to an older state.
        const int paare = wert(hof, QStringLiteral("SELECT max(a) FROM Paare")).toInt();
        QVERIFY(paare > 0);
        QCOMPARE(wert(hof, QStringLiteral("SELECT count(*) FROM Paare")).toInt(), 2 * paare);
        QCOMPARE(wert(hof, QStringLiteral("SELECT count(DISTINCT a) FROM Paare")).toInt(), paare);
        QVERIFY(!Sicherung::datenbankPruefen(hof));
        QCOMPARE(wert(hof, QStringLiteral("SELECT sicherungsdatum || '|' || Sicherungpfad FROM Betrieb2")), vorher);
        QCOMPARE(dateienIm(daten), dateien);
        QCOMPARE(pendingName(daten), QStringList());
    }

    // The record of a backup in the plant waits for another workstation's long save as the
    // snapshot does: no failure of its own after the backup was made.
    void vermerkWartetAufEinenLangenSchreibvorgang()
    {
        aendern(hof, QStringLiteral("CREATE TABLE Paare (a INTEGER, b INTEGER)"));
        sichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(env->tempPath(QStringLiteral("usb")));
        Arbeitsplatz anderer(QStringLiteral("sperren"), {QStringLiteral("7000")});
        QCOMPARE(anderer.zeile(), QStringLiteral("gesperrt"));
        const DbError e = frm.Speichern(true);
        QVERIFY2(!e, qPrintable(e.text));
        QCOMPARE(anderer.ende(), 0);
        QCOMPARE(wert(hof, QStringLiteral("SELECT Sicherungpfad FROM Betrieb2")).toString(),
                 env->tempPath(QStringLiteral("usb")));
        QCOMPARE(wert(hof, QStringLiteral("SELECT count(*) FROM Paare")).toInt(), 2);
        QCOMPARE(env->dialogs().texts(), QStringList());
    }

    // A save of the other workstation that holds the plant longer than a statement waits for a
    // lock: the backup waits for it and takes its state after it.
    void sicherungWartetAufEinenLangenSchreibvorgang()
    {
        aendern(hof, QStringLiteral("CREATE TABLE Paare (a INTEGER, b INTEGER)"));
        seitenFreigeben(hof);
        const QString ziel = env->tempPath(QStringLiteral("usb"));
        QDir().mkpath(ziel);
        sichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(ziel);
        frm.chkkomprimieren->setChecked(false);
        Arbeitsplatz anderer(QStringLiteral("sperren"), {QStringLiteral("7000")});
        QCOMPARE(anderer.zeile(), QStringLiteral("gesperrt"));
        env->dialogs().expectMessage(Dialogs::Answer::Ok, GesichertNichtReorganisiert);
        frm.cmdok_Click();
        QCOMPARE(env->dialogs().pending(), 0);
        QCOMPARE(anderer.ende(), 0);
        const QString sicherung = QDir(ziel).filePath(QStringLiteral("Hof.0001"));
        QVERIFY(!Sicherung::datenbankPruefen(sicherung));
        QCOMPARE(wert(sicherung, QStringLiteral("SELECT count(*) FROM Paare")).toInt(), 2);
    }

    // A backup cut off while it packs (a crash, a switched-off computer) leaves no file under a
    // backup's name, in the data folder or at the target; what it left on its way goes at the
    // next start.
    void abgebrocheneSicherungHinterlaesstKeineSicherung()
    {
        // Large and packing slowly, so that the packing is under way when the run is cut off.
        aendern(hof, QStringLiteral("CREATE TABLE Ballast (x BLOB)"));
        aendern(hof, QStringLiteral("INSERT INTO Ballast SELECT randomblob(1000000) FROM (WITH RECURSIVE n(i) AS "
                                    "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) SELECT i FROM n)"));
        const QString ziel = env->tempPath(QStringLiteral("usb"));
        QDir().mkpath(ziel);
        Arbeitsplatz anderer(QStringLiteral("sichern"), {ziel});
        bool gepackt = false;
        QElapsedTimer uhr;
        uhr.start();
        while (!gepackt && anderer.laeuft() && uhr.elapsed() < 60000) {
            const QStringList dateien = pendingName(env->dataDir()) << QDir(env->dataDir()).filePath("Hof0001.ZIP");
            for (const QString &f : dateien)
                gepackt = gepackt || (f.endsWith(QStringLiteral(".ZIP")) && QFileInfo(f).size() > 0);
            if (!gepackt)
                QThread::msleep(2);
        }
        QVERIFY2(gepackt, "the backup did not pack");
        anderer.abstuerzen();

        QCOMPARE(QDir(env->dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("Hof.0001")});
        QCOMPARE(QDir(ziel).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!Sicherung::datenbankPruefen(hof));
        QVERIFY(!pendingName(env->dataDir()).isEmpty());
        File::clearTemporaryFolder();
        QCOMPARE(pendingName(env->dataDir()), QStringList());
    }

    // A backup or restore ended at its last moment (its closing message up, its copies still on
    // their way) leaves them in the runs' folder, as large as the plant: the next start removes
    // them.
    void abgebrochenerLaufWirdBeimStartEntfernt_data()
    {
        QTest::addColumn<QString>("aufgabe");
        QTest::newRow("backup") << "sichern";
        QTest::newRow("restore") << "ruecksichern";
    }
    void abgebrochenerLaufWirdBeimStartEntfernt()
    {
        QFETCH(QString, aufgabe);
        aendern(hof, QStringLiteral("CREATE TABLE Ballast (x BLOB)"));
        aendern(hof, QStringLiteral("INSERT INTO Ballast SELECT randomblob(1000000) FROM (WITH RECURSIVE n(i) AS "
                                    "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) SELECT i FROM n)"));
        const QString ziel = env->tempPath(QStringLiteral("usb"));
        QDir().mkpath(ziel);
        // A backup of another plant of this data folder, to be restored as a plant of its own.
        const QString sicherung = QDir(ziel).filePath(QStringLiteral("Neu0002.ZIP"));
        if (aufgabe == u"ruecksichern") {
            QVERIFY(QFile::copy(hof, env->tempPath(QStringLiteral("Neu.0002"))));
            QVERIFY(!Sicherung::archivieren(env->tempPath(QStringLiteral("Neu.0002")), sicherung));
        }
        Arbeitsplatz anderer(aufgabe, {aufgabe == u"sichern" ? ziel : sicherung,
                                       aufgabe == u"sichern" ? QStringLiteral("ordnungsgemäß gesichert")
                                                             : QStringLiteral("ordnungsgemäß wiederhergestellt")});
        QCOMPARE(anderer.zeile(), QStringLiteral("halt"));
        anderer.abstuerzen();

        qint64 liegt = 0;
        for (const QString &f : pendingName(env->dataDir()))
            liegt += QFileInfo(f).size();
        QVERIFY2(liegt > 10000000, qPrintable(pendingName(env->dataDir()).join(u',')));
        File::clearTemporaryFolder();
        QCOMPARE(pendingName(env->dataDir()), QStringList());
        QVERIFY(!Sicherung::datenbankPruefen(hof));
    }

    // A start empties the runs' folders, except that of a run still going on elsewhere.
    void startLeertNurVerlasseneOrdner()
    {
        const QString verlassen = QDir(env->dataDir()).filePath(File::TemporaryFolder + QStringLiteral("/lauf-tot"));
        QVERIFY(QDir().mkpath(verlassen));
        QFile halb(QDir(verlassen).filePath(QStringLiteral("rHof0001.ZIP")));
        QVERIFY(halb.open(QIODevice::WriteOnly));
        halb.close();
        Arbeitsplatz anderer(QStringLiteral("unterwegs"));
        const QString lebt = anderer.zeile();
        QVERIFY(QFileInfo::exists(QDir(lebt).filePath(QStringLiteral("halb.tmp"))));

        File::clearTemporaryFolder();
        QVERIFY(!QFileInfo::exists(verlassen));
        QVERIFY(QFileInfo::exists(QDir(lebt).filePath(QStringLiteral("halb.tmp"))));

        anderer.abstuerzen();
        File::clearTemporaryFolder();
        QCOMPARE(pendingName(env->dataDir()), QStringList());
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--arbeitsplatz") == 0)
        return zweiterArbeitsplatz(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_arbeitsplaetze tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_arbeitsplaetze.moc"
