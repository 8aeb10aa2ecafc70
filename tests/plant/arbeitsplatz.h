#pragma once

// Another workstation: this test program started again with "--arbeitsplatz" and a task, a
// process of its own on a data folder, as a second computer on a shared folder is. The test
// program's main hands that argument to the task's code.
#include "plant/rsichern.h"
#include "plant/sichern.h"

#include "common/file.h"
#include "common/plantdb.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "support/silentdialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <cstdio>


// The other workstation's user answers every message with OK (and No). A message holding
// `haltenBei` stays up until the test lets go (or ends the workstation there).
class Bestaetigen : public SilentDialogs
{
public:
    explicit Bestaetigen(const QString &haltenBei = {}) : SilentDialogs("arbeitsplatz"), m_haltenBei(haltenBei) {}
    using Dialogs::message;
    Answer message(const Message &m) override
    {
        const Answer a = SilentDialogs::message(m);
        if (!m_haltenBei.isEmpty() && m.text.contains(m_haltenBei)) {
            QTextStream(stdout) << "halt" << Qt::endl;
            QTextStream(stdin).readLine();
        }
        return a;
    }

private:
    QString m_haltenBei;
};

// The other workstation: "--arbeitsplatz", its task, the program folder, the data folder, the
// plant, and what the task needs.
inline int zweiterArbeitsplatz(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    resetGlobals();
    Globals &gl = g();
    gl.Programmpfad = gl.installFolder = a.value(3);
    gl.Datenpfad = a.value(4);
    gl.Betriebsdatei = a.value(5);
    SettingsStore::instance().useFile(QDir(gl.Programmpfad).filePath(QStringLiteral("arbeitsplatz.ini")));
    Dialogs::install(std::make_unique<Bestaetigen>(a.value(7)));
    QTextStream aus(stdout);
    const QString aufgabe = a.value(2);
    if (aufgabe == u"halten") {
        // Has the plant open until the test lets go.
        DbError e;
        PlantDb::plantDatabase(&e);
        aus << (e ? e.text : QStringLiteral("offen")) << Qt::endl;
        QTextStream(stdin).readLine();
        return 0;
    }
    if (aufgabe == u"allein") {
        // Has the plant for itself (a compaction, a restore) until the test lets go.
        DbError e;
        const auto allein = PlantDb::lockExclusive(PlantDb::pfad(), &e);
        aus << (e ? e.text : QStringLiteral("allein")) << Qt::endl;
        QTextStream(stdin).readLine();
        return 0;
    }
    if (aufgabe == u"schreiben") {
        // Writes pairs of rows, each pair in one transaction, until the stop file is there: a
        // workstation busy at its saves, with the moments between them that others get.
        DbError e;
        const QSqlDatabase db = PlantDb::plantDatabase(&e);
        int gespeichert = 0;
        for (int i = 1; !e && !QFileInfo::exists(a.value(6)); ++i) {
            TransactionGuard t(db);
            e = t.beginError();
            for (int b = 1; b <= 2 && !e; ++b)
                e = Db::exec(db, QStringLiteral("INSERT INTO Paare (a, b) VALUES (?, ?)"), {i, b});
            if (!e)
                e = t.commit();
            if (!e)
                gespeichert = i;
            if (i == 1)
                aus << (e ? e.text : QStringLiteral("schreibt")) << Qt::endl;
            QThread::msleep(10);
        }
        // The last pair the workstation was told was saved.
        aus << gespeichert << Qt::endl;
        if (e)
            std::fprintf(stderr, "arbeitsplatz: %s\n", qPrintable(e.text));
        return e ? 1 : 0;
    }
    if (aufgabe == u"sperren") {
        // A long save on a slow machine: holds the plant's write lock for the milliseconds
        // given, then commits one pair.
        DbError e;
        const QSqlDatabase db = PlantDb::plantDatabase(&e);
        if (!e)
            e = Db::exec(db, QStringLiteral("BEGIN EXCLUSIVE"));
        for (int b = 1; b <= 2 && !e; ++b)
            e = Db::exec(db, QStringLiteral("INSERT INTO Paare (a, b) VALUES (1, ?)"), {b});
        aus << (e ? e.text : QStringLiteral("gesperrt")) << Qt::endl;
        if (!e) {
            QThread::msleep(a.value(6).toULong());
            e = Db::exec(db, QStringLiteral("COMMIT"));
        }
        if (e)
            std::fprintf(stderr, "arbeitsplatz: %s\n", qPrintable(e.text));
        return e ? 1 : 0;
    }
    if (aufgabe == u"unterwegs") {
        // A run with files on their way.
        const QString ordner = File::temporaryFolder();
        QFile f(QDir(ordner).filePath(QStringLiteral("halb.tmp")));
        f.open(QIODevice::WriteOnly);
        aus << ordner << Qt::endl;
        QTextStream(stdin).readLine();
        return 0;
    }
    // A workstation that knows no lock, or a hand at the file manager.
    if (aufgabe == u"ersetzen")
        return std::rename(QFile::encodeName(a.value(6)).constData(), QFile::encodeName(PlantDb::pfad()).constData());
    if (aufgabe == u"loeschen")
        return QFile::remove(PlantDb::pfad()) ? 0 : 1;
    if (aufgabe == u"sichern") {
        sichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(a.value(6));
        frm.chkkomprimieren->setChecked(true);
        frm.cmdok_Click();
        return 0;
    }
    if (aufgabe == u"ruecksichern") {
        rsichern frm;
        frm.Form_Load();
        frm.txtpfad->setText(a.value(6));
        frm.cmdok_Click();
        return 0;
    }
    return 2;
}

class Arbeitsplatz
{
public:
    // On the open plant of this program's data folder, or on the plant `datei` of the data folder
    // `daten` (another installation's).
    explicit Arbeitsplatz(const QString &aufgabe, const QStringList &mehr = {}, const QString &daten = {},
                          const QString &datei = {})
    {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_p.setProcessEnvironment(umgebung);
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const Globals &gl = g();
        m_p.start(
            QCoreApplication::applicationFilePath(),
            QStringList{QStringLiteral("--arbeitsplatz"), aufgabe, gl.Programmpfad, daten.isEmpty() ? gl.Datenpfad : daten,
                        datei.isEmpty() ? gl.Betriebsdatei : datei} +
                mehr);
        m_p.waitForStarted(20000);
    }
    ~Arbeitsplatz() { abstuerzen(); }
    // The line it wrote when it was ready.
    QString zeile()
    {
        while (!m_p.canReadLine() && m_p.waitForReadyRead(20000)) {
        }
        return QString::fromUtf8(m_p.readLine()).trimmed();
    }
    int ende()
    {
        m_p.closeWriteChannel();
        m_p.waitForFinished(60000);
        return m_p.exitStatus() == QProcess::NormalExit ? m_p.exitCode() : -1;
    }
    // Ends as a crash or a switched-off computer does: the system takes its locks back.
    void abstuerzen()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(20000);
        }
    }
    bool laeuft() const { return m_p.state() == QProcess::Running; }

private:
    QProcess m_p;
};

