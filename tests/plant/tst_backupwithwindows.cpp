#include "masterdata/kundenfixture.h"

#include "common/upcalls.h"
#include "plant/betriebe.h"
#include "plant/plantwindows.h"
#include "plant/rsichern.h"
#include "plant/sichern.h"
#include "common/texte.h"
#include "support/testenvironment.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

// The plant window's commands that replace or compact the plant file close every connection
// on it; an address window left open across one of them must neither lose what the user typed
// nor go on with a connection that is gone.
class TestBackupWithWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addressWindowAcrossCommand_data();
    void addressWindowAcrossCommand();

private:
    std::unique_ptr<KundenAnlage> a;
    qint64 adresse = 0;
};

namespace {

enum class Command { Compact, Backup, Restore, DataFolder };
enum class Edit { None, Typed, Refused };

QString ort(const KundenAnlage &a, qint64 key)
{
    return a.wert(QStringLiteral("select Ort from Kunden where Lnummer = ?"), {key}).toString();
}

} // namespace

void TestBackupWithWindows::init()
{
    a = std::make_unique<KundenAnlage>();
    betriebeFensterRegistrieren();
    g().BetriebGeladen = 1;
    adresse = a->adresse(QStringLiteral("1"), QStringLiteral("Müller"), QStringLiteral("Ulm"));
    a->katalog(QStringLiteral("Touren"), 11, QStringLiteral("Nord"));
}

void TestBackupWithWindows::cleanup()
{
    upcalls().showModal = nullptr;
    a.reset();
}

void TestBackupWithWindows::addressWindowAcrossCommand_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<Edit>("edit");
    const std::pair<const char *, Command> befehle[] = {
        {"Reorganisieren", Command::Compact},
        {"Daten sichern", Command::Backup},
        {"Rücksichern", Command::Restore},
        {"Datenpfad", Command::DataFolder}};
    const std::pair<const char *, Edit> aenderungen[] = {
        {"unchanged", Edit::None}, {"changed", Edit::Typed}, {"change refused", Edit::Refused}};
    for (const auto &[bname, b] : befehle)
        for (const auto &[aname, e] : aenderungen)
            QTest::addRow("%s, %s", bname, aname) << b << e;
}

void TestBackupWithWindows::addressWindowAcrossCommand()
{
    QFETCH(Command, command);
    QFETCH(Edit, edit);
    const QString ziel = a->env.tempPath(QStringLiteral("usb"));
    QDir().mkpath(ziel);

    kunden *k = a->oeffnen();
    QVERIFY(k);
    QPointer<kunden> fenster(k);
    zeileWaehlen(k, QStringLiteral("1"));
    if (edit == Edit::Refused)
        k->cbo[kunden::Tour]->setText(QStringLiteral("99"));
    if (edit != Edit::None)
        WindowFixture::tippen(k->txtkundenort, "Ulm an der Donau", nullptr, WindowFixture::ersetzt());

    Betriebe frm;
    frm.Form_Load();
    int gezeigt = 0;
    upcalls().showModal = [&](QDialog &d) {
        ++gezeigt;
        if (auto *s = qobject_cast<sichern *>(&d)) {
            s->txtpfad->setText(ziel);
            s->chkkomprimieren->setChecked(false);
            a->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß gesichert"));
            s->cmdok_Click();
        } else if (auto *r = qobject_cast<rsichern *>(&d)) {
            // Restored from a backup taken now: what the window stored before survives the restore.
            {
                sichern s;
                s.Form_Load();
                s.txtpfad->setText(ziel);
                s.chkkomprimieren->setChecked(false);
                a->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß gesichert"));
                s.cmdok_Click();
            }
            r->txtpfad->setText(QDir(ziel).filePath(QStringLiteral("probe.0001")));
            a->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("überschreiben?"));
            a->env.dialogs().expectMessage(Dialogs::Answer::Yes, QStringLiteral("absolut sicher"));
            a->env.dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ordnungsgemäß wiederhergestellt"));
            r->cmdok_Click();
        } else {
            QFAIL("an unexpected dialog");
        }
    };
    // The data folder is chosen before the windows close: the folder it is in, from which the
    // plant is opened again.
    if (command == Command::DataFolder)
        a->env.dialogs().expectChooseFolder(g().Datenpfad);
    // A changed address goes as the user says: stored.
    const QString frage = QStringLiteral("Die Adresse wurde geändert");
    if (edit != Edit::None)
        a->env.dialogs().expectMessage(Dialogs::Answer::Yes, frage);
    // The address window's own check refuses the close: the command does not start.
    if (edit == Edit::Refused)
        a->env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                       textlesen(QStringLiteral("kunden"), QStringLiteral("cbokundentour"), {},
                                                 QStringLiteral("fehler1")));
    const int protokoll = int(TestEnvironment::activityLog().size());
    switch (command) {
    case Command::Compact:
        frm.cmdreorganisieren_Click();
        break;
    case Command::Backup:
        frm.cmdsichern_Click();
        break;
    case Command::Restore:
        frm.cmdruecksichern_Click();
        break;
    case Command::DataFolder:
        frm.cmddatenpfad_Click();
        break;
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(a->env.dialogs().pending(), 0);

    if (edit == Edit::Refused) {
        // Nothing ran, nothing was lost: the window still shows the typed place on a working
        // connection, and once its fault is put right it stores it.
        QCOMPARE(gezeigt, 0);
        QCOMPARE(TestEnvironment::activityLog().size(), protokoll);
        QVERIFY(fenster);
        QCOMPARE(k->txtkundenort->text(), QStringLiteral("Ulm an der Donau"));
        QCOMPARE(ort(*a, adresse), QStringLiteral("Ulm"));
        WindowFixture::tippen(k->cbo[kunden::Tour], "11", nullptr, WindowFixture::ersetzt());
        a->env.dialogs().expectMessage(Dialogs::Answer::Yes, frage);
        Windows::frameOf(k)->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!fenster);
        QCOMPARE(ort(*a, adresse), QStringLiteral("Ulm an der Donau"));
        return;
    }

    // The window was closed before the command, as a plant switch closes it: a typed change is
    // stored first (and is in the backup the restore came from).
    QCOMPARE(gezeigt, command == Command::Compact || command == Command::DataFolder ? 0 : 1);
    QVERIFY(!fenster);
    const QString erwartet = edit == Edit::Typed ? QStringLiteral("Ulm an der Donau") : QStringLiteral("Ulm");
    QCOMPARE(ort(*a, adresse), erwartet);
    if (command == Command::Compact)
        QVERIFY(TestEnvironment::activityLog().join(u'\n').contains(QStringLiteral("Reorganisation: probe.0001")));

    // The window opened again works on the plant: it shows the address and stores a change.
    a->buehne.haupt.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&a->buehne.haupt));
    k = a->oeffnen();
    QVERIFY(k);
    fenster = k;
    zeileWaehlen(k, QStringLiteral("1"));
    QCOMPARE(k->txtkundenort->text(), erwartet);
    WindowFixture::tippen(k->txtkundenort, "Neu-Ulm", nullptr, WindowFixture::ersetzt());
    a->env.dialogs().expectMessage(Dialogs::Answer::Yes, frage);
    Windows::frameOf(k)->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!fenster);
    QCOMPARE(ort(*a, adresse), QStringLiteral("Neu-Ulm"));
    QCOMPARE(a->env.dialogs().pending(), 0);
}

QTEST_MAIN(TestBackupWithWindows)
#include "tst_backupwithwindows.moc"
