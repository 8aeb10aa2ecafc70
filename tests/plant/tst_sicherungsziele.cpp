// Backup targets that lead back to a live plant by another name, or hold another plant: the
// backup knows the file there by what it is, with another workstation saving meanwhile.
#include "arbeitsplatz.h"
#include "betriebefixture.h"

#include "plant/sichern.h"
#include "plant/sicherung.h"

#include "common/plantdb.h"
#include "platform/dialogs.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

using namespace Betriebefixture;

namespace {

quint64 inode(const QString &pfad)
{
    struct stat st;
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// A bind mount the test makes and removes again; not made without the right to mount.
class Bindung
{
public:
    Bindung(const QString &von, const QString &nach) : m_nach(nach)
    {
        QDir().mkpath(nach);
        m_gemacht = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), von, nach}) == 0;
    }
    ~Bindung()
    {
        if (m_gemacht)
            QProcess::execute(QStringLiteral("umount"), {m_nach});
    }
    bool gemacht() const { return m_gemacht; }

private:
    QString m_nach;
    bool m_gemacht = false;
};

// The pairs a workstation saved are all in its plant: every one told saved, each whole.
void allePaareDa(const QString &plant, int gespeichert)
{
    const int paare = wert(plant, QStringLiteral("SELECT coalesce(max(a), 0) FROM Paare")).toInt();
    QVERIFY2(paare >= gespeichert, qPrintable(QStringLiteral("%1 of %2 saves").arg(paare).arg(gespeichert)));
    QCOMPARE(wert(plant, QStringLiteral("SELECT count(*) FROM Paare")).toInt(), 2 * paare);
    QVERIFY(!Sicherung::datenbankPruefen(plant));
}

const QString Gesichert = QStringLiteral("Der Betrieb Hof wurde ordnungsgemäß gesichert.");
const QString Datenordner = QStringLiteral("Sie können nicht Ihren Datenordner auch als Sicherungsordner verwenden.");
const QString Frage = QStringLiteral("Sie ist nicht als frühere Sicherung des Betriebes Hof erkennbar.");

} // namespace

class tst_sicherungsziele : public QObject
{
    Q_OBJECT

    std::unique_ptr<HofAnlage> welt;
    TestEnvironment *env = nullptr;
    QString hof;

    // One run of the window to `ziel`, its messages answered in turn; the window's result.
    int sichern_(const QString &ziel, bool zip, const QList<std::pair<Dialogs::Answer, QString>> &meldungen)
    {
        sichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(ziel);
        frm.chkkomprimieren->setChecked(zip);
        for (const auto &[antwort, text] : meldungen)
            env->dialogs().expectMessage(antwort, text);
        frm.cmdok_Click();
        return frm.result();
    }

private slots:
    void init()
    {
        welt = std::make_unique<HofAnlage>();
        env = &welt->env;
        hof = welt->hof;
        aendern(hof, QStringLiteral("CREATE TABLE Paare (a INTEGER, b INTEGER)"));
        g().BetriebGeladen = 1;
    }
    void cleanup() { welt.reset(); }

    // Each target against the plant it could reach, packed or not, alone or while another
    // workstation saves to the plant during the backup: every save told made stays, no live plant
    // is replaced, and the user reads what the target is.
    void ziele_data()
    {
        QTest::addColumn<QString>("wie");
        QTest::addColumn<bool>("zip");
        QTest::addColumn<bool>("schreibend");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<bool>("gesichert");
        struct Fall
        {
            const char *wie;
            QString kopie, archiv;
            bool kopieGesichert, archivGesichert;
        };
        const QString Selbst = QStringLiteral("ist der geöffnete Betrieb");
        const QString Benutzt = QStringLiteral("ist ein Betrieb, der gerade benutzt wird");
        const QList<Fall> faelle{
            {"bind mount of the data folder", Datenordner, Datenordner, false, false},
            {"bind mount and \"..\"", Datenordner, Datenordner, false, false},
            // The archive goes beside the plant's real file, which stays as it is.
            {"plant file is a link", Selbst, Gesichert, false, true},
            {"other installation's plant", Benutzt, Gesichert, false, true},
            {"earlier backup", Gesichert, Gesichert, true, true},
        };
        for (const Fall &f : faelle)
            for (const bool zip : {false, true})
                for (const bool schreibend : {false, true})
                    QTest::addRow("%s%s%s", f.wie, zip ? ", packed" : "", schreibend ? ", saving" : "")
                        << QString::fromUtf8(f.wie) << zip << schreibend << (zip ? f.archiv : f.kopie)
                        << (zip ? f.archivGesichert : f.kopieGesichert);
    }
    void ziele()
    {
        QFETCH(QString, wie);
        QFETCH(bool, zip);
        QFETCH(bool, schreibend);
        QFETCH(QString, meldung);
        QFETCH(bool, gesichert);
        const QString daten = env->dataDir();
        QString ziel = env->tempPath(QStringLiteral("ziel"));
        QDir().mkpath(ziel);
        std::unique_ptr<Bindung> bindung;
        std::unique_ptr<Arbeitsplatz> dort;
        QString fremd;
        if (wie.startsWith(u"bind mount")) {
            QDir(daten).mkpath(QStringLiteral("unter"));
            bindung = std::make_unique<Bindung>(daten, ziel);
            if (!bindung->gemacht())
                QSKIP("no right to make a bind mount here");
            if (wie.contains(u".."))
                ziel += QStringLiteral("/unter/..");
        } else if (wie == u"plant file is a link") {
            // The plant lives in the target folder; the data folder holds a link to it.
            const QString echt = QDir(ziel).filePath(QStringLiteral("Hof.0001"));
            PlantDb::schliessen();
            QVERIFY(QFile::rename(hof, echt));
            QVERIFY(QFile::link(echt, hof));
        } else if (wie == u"other installation's plant") {
            // A second data folder with a plant of the same name, open and saving there.
            fremd = QDir(ziel).filePath(QStringLiteral("Hof.0001"));
            QVERIFY(QFile::copy(hof, fremd));
            dort = std::make_unique<Arbeitsplatz>(QStringLiteral("schreiben"),
                                                  QStringList{env->tempPath(QStringLiteral("halt-dort"))}, ziel,
                                                  QStringLiteral("Hof.0001"));
            QCOMPARE(dort->zeile(), QStringLiteral("schreibt"));
        } else {
            QCOMPARE(sichern_(ziel, zip, {{Dialogs::Answer::Ok, Gesichert}}), int(QDialog::Accepted));
        }
        const quint64 vorher = inode(hof);
        const quint64 fremdVorher = inode(fremd);
        const QString halt = env->tempPath(QStringLiteral("halt"));
        std::unique_ptr<Arbeitsplatz> anderer;
        if (schreibend) {
            anderer = std::make_unique<Arbeitsplatz>(QStringLiteral("schreiben"), QStringList{halt});
            QCOMPARE(anderer->zeile(), QStringLiteral("schreibt"));
        }

        const int ergebnis = sichern_(ziel, zip, {{Dialogs::Answer::Ok, meldung}});
        QCOMPARE(env->dialogs().pending(), 0);
        // A refusal comes before anything is done, and the window stays open.
        QCOMPARE(ergebnis == QDialog::Accepted, gesichert);
        QVERIFY2(env->dialogs().texts().last().startsWith(gesichert ? Gesichert : meldung) ||
                     env->dialogs().texts().last().contains(meldung),
                 qPrintable(env->dialogs().texts().last()));

        for (const QString &h : {halt, env->tempPath(QStringLiteral("halt-dort"))}) {
            QFile stopp(h);
            QVERIFY(stopp.open(QIODevice::WriteOnly));
        }
        if (anderer) {
            const int gespeichert = anderer->zeile().toInt();
            QCOMPARE(anderer->ende(), 0);
            allePaareDa(hof, gespeichert);
        }
        // Refused, the backup left the plant's file as it was; alone it may have compacted it.
        if (!gesichert || schreibend)
            QCOMPARE(inode(hof), vorher);
        if (dort) {
            const int gespeichert = dort->zeile().toInt();
            QCOMPARE(dort->ende(), 0);
            QCOMPARE(inode(fremd), fremdVorher);
            allePaareDa(fremd, gespeichert);
        }
        if (gesichert) {
            const QString gemacht = QDir(ziel).filePath(zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001"));
            QCOMPARE(Sicherung::backupMarkOf(gemacht), Sicherung::backupMark(PlantDb::pfad()));
        }
    }

    // A file of the plant's name that the backup cannot tell as its own earlier one (an older
    // backup without the mark, any file of the user's): asked about by name; No leaves it and the
    // window as they were, Yes replaces it with a backup that the next run replaces unasked.
    void unbekannteDateiNurNachFrage_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::addColumn<bool>("ja");
        for (const bool zip : {false, true})
            for (const bool ja : {false, true})
                QTest::addRow("%s, %s", zip ? "packed" : "copy", ja ? "yes" : "no") << zip << ja;
    }
    void unbekannteDateiNurNachFrage()
    {
        QFETCH(bool, zip);
        QFETCH(bool, ja);
        const QString ziel = env->tempPath(QStringLiteral("ziel"));
        QDir().mkpath(ziel);
        const QString datei = QDir(ziel).filePath(zip ? QStringLiteral("Hof0001.ZIP") : QStringLiteral("Hof.0001"));
        // An older backup: the plant copied as it is, or packed by another program.
        if (zip)
            QVERIFY(!Sicherung::archivieren(hof, datei));
        else
            QVERIFY(QFile::copy(hof, datei));
        const quint64 vorher = inode(datei);
        const QString frage = QStringLiteral("Am Sicherungsziel liegt bereits die Datei %1. ").arg(datei) + Frage;
        if (!ja) {
            QVERIFY(sichern_(ziel, zip, {{Dialogs::Answer::No, frage}}) != QDialog::Accepted);
            QCOMPARE(env->dialogs().texts(), QStringList{env->dialogs().texts().first()});
            QVERIFY(env->dialogs().texts().first().startsWith(frage));
            QCOMPARE(inode(datei), vorher);
            QCOMPARE(wert(hof, QStringLiteral("SELECT sicherungsdatum FROM Betrieb2")).toInt(), 0);
            return;
        }
        QCOMPARE(sichern_(ziel, zip, {{Dialogs::Answer::Yes, frage}, {Dialogs::Answer::Ok, Gesichert}}),
                 int(QDialog::Accepted));
        QVERIFY(inode(datei) != vorher);
        QCOMPARE(sichern_(ziel, zip, {{Dialogs::Answer::Ok, Gesichert}}), int(QDialog::Accepted));
        QCOMPARE(env->dialogs().texts().size(), 3);
        QCOMPARE(env->dialogs().pending(), 0);
    }

    // A plant open at a workstation found at the target just before the copy takes its place (it
    // was opened there while the copy was made): it stays, and the message names it.
    void pruefungVorDemErsetzen()
    {
        const QString ziel = env->tempPath(QStringLiteral("ziel"));
        QDir().mkpath(ziel);
        const QString datei = QDir(ziel).filePath(QStringLiteral("Hof.0001"));
        QCOMPARE(sichern_(ziel, false, {{Dialogs::Answer::Ok, Gesichert}}), int(QDialog::Accepted));
        sichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(ziel);
        QCOMPARE(frm.checkTargetFile(datei), sichern::TargetCheck::Clear);
        QVERIFY(frm.targetFileRefused(datei, true).isEmpty());
        // Restored there and opened by another installation meanwhile.
        QFile journal(datei + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.close();
        QVERIFY(frm.targetFileRefused(datei, true).contains(QStringLiteral("neben ihr liegt die Datei Hof.0001-journal")));
        QFile::remove(journal.fileName());
        // Replaced there by another file.
        const QString anderes = env->tempPath(QStringLiteral("anderes"));
        QVERIFY(QFile::copy(hof, anderes));
        QVERIFY(QFile::remove(datei));
        QVERIFY(QFile::rename(anderes, datei));
        QVERIFY(frm.targetFileRefused(datei, true).contains(QStringLiteral("während der Sicherung angelegt oder ersetzt")));
    }

    // An empty target says what is missing, and nothing is done.
    void leeresZiel()
    {
        QCOMPARE(sichern_(QStringLiteral("  "), false,
                          {{Dialogs::Answer::Ok, QStringLiteral("Sie haben kein Sicherungsziel angegeben.")}}),
                 int(QDialog::Rejected));
        QCOMPARE(env->dialogs().texts().size(), 1);
        QVERIFY(!env->dialogs().texts().first().contains(QStringLiteral("bisherige Sicherung")));
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--arbeitsplatz") == 0)
        return zweiterArbeitsplatz(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_sicherungsziele tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sicherungsziele.moc"
