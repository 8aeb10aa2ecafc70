// Settings store, dialogs and file helpers.
#include "platform/dialogs.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/settingsstore.h"
#include "support/platformenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>

// Every test starts from its own PlatformEnvironment, held in env, which supplies the temporary
// paths, the program folder and the scripted dialogs. Qt Test calls init() and cleanup() around
// each test function and each data row, so a test must set up all it needs and can't build on an
// earlier one.
class tst_platformservices : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlatformEnvironment> env;

private slots:
    void init() { env = std::make_unique<PlatformEnvironment>(); }
    // Destroys the old environment before the next init(). The assignment there would build the
    // new one first, so without this reset two environments would overlap.
    void cleanup() { env.reset(); }

    void settingsBySectionAndKey()
    {
        SettingsStore &s = SettingsStore::instance();
        // Checked before anything is written: a failing QCOMPARE leaves the function, so the saves
        // and the removeAll() below only run on the temporary file.
        QCOMPARE(s.fileName(), env->tempPath(QStringLiteral("settings.ini")));
        s.save(QStringLiteral("Grd_Sortierung"), QStringLiteral("stammEinheiten"), 2);
        s.save(QStringLiteral("Fenster"), QStringLiteral("kunden Links"), 120);
        // The key holds a slash and a backslash and the value a letter outside ASCII. QSettings
        // takes a slash as a group separator, yet the name has to come back as one key directly in
        // its section.
        s.save(QStringLiteral("Fenster"), QStringLiteral("Pfad/mit\\Trenner"), QStringLiteral("ä"));
        // Has to come before useFile(), since the values compared below are to be those that
        // reached the file.
        s.sync();
        // A fresh reader of the same file sees the values.
        s.useFile(env->tempPath(QStringLiteral("settings.ini")));
        QCOMPARE(s.get(QStringLiteral("Grd_Sortierung"), QStringLiteral("stammEinheiten")).toInt(), 2);
        QCOMPARE(s.getText(QStringLiteral("Fenster"), QStringLiteral("Pfad/mit\\Trenner")), QStringLiteral("ä"));
        // The third argument is the answer for a key that was not saved.
        QCOMPARE(s.getText(QStringLiteral("Fenster"), QStringLiteral("fehlt"), QStringLiteral("x")),
                 QStringLiteral("x"));
        s.remove(QStringLiteral("Fenster"), QStringLiteral("kunden Links"));
        // A removed key gives an invalid QVariant, not an empty text, so callers can tell "not
        // there" from "empty".
        QVERIFY(!s.get(QStringLiteral("Fenster"), QStringLiteral("kunden Links")).isValid());
        // Two keys were saved in this section and one was removed; the one with the separators in
        // its name remains and counts once.
        QCOMPARE(s.keys(QStringLiteral("Fenster")).size(), 1);
        s.removeSection(QStringLiteral("Grd_Sortierung"));
        QVERIFY(!s.sections().contains(QStringLiteral("Grd_Sortierung")));
        s.removeAll();
        QVERIFY(s.sections().isEmpty());
    }

    // A trial with its own data folder keeps its settings there too: nothing real is touched.
    void settingsFollowTheDataFolderVariable()
    {
        SettingsStore &s = SettingsStore::instance();
        const QString folder = env->tempPath(QStringLiteral("probe"));
        // The variable must be set before useDefault(), which picks the file by it. qputenv()
        // takes bytes, hence the conversion to the file system's encoding.
        qputenv(SettingsStore::DataFolderVariable, QFile::encodeName(folder));
        s.useDefault();
        const QString file = s.fileName();
        // What Qt keeps for the user (the file chooser's state) goes there as well.
        const QString qt = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        // The names are only collected up to here and compared at the end. A QCOMPARE that fails
        // returns at once and would leave the variable set and the store on the wrong file for the
        // tests that follow.
        qunsetenv(SettingsStore::DataFolderVariable);
        s.useDefault();
        // The default name without the variable is only read; the next line turns the store back
        // to the temporary file.
        const QString real = s.fileName();
        s.useFile(env->tempPath(QStringLiteral("settings.ini")));
        QCOMPARE(file, QDir(folder).filePath(QStringLiteral(FERMO_TITLE ".ini")));
        // The slash at the end makes this a test for the folder itself: a neighbour such as
        // "probe2" would pass a plain prefix comparison.
        QVERIFY2(qt.startsWith(QDir(folder).absolutePath() + u'/'), qPrintable(qt));
        QVERIFY(real != file);
    }

    void scriptedDialogsAnswerAndRecord()
    {
        // The script is written through env->dialogs(), while the calls under test go through the
        // global dialogs(), as program code makes them. The message is matched by a part of its
        // text: "löschen" is found in "Wirklich löschen?".
        env->dialogs().expectMessage(Dialogs::Answer::No, QStringLiteral("löschen"));
        env->dialogs().expectInput(QStringLiteral("42"));
        // Answers to the same kind of dialog are used up in the order given: the first input()
        // returns "42", the second std::nullopt, which is a cancelled input and not an empty one.
        env->dialogs().expectInput(std::nullopt);
        env->dialogs().expectOpenFile(QStringLiteral("/tmp/a.zip"));
        const auto a = dialogs().message(QStringLiteral("Wirklich löschen?"), QStringLiteral("Frage"),
                                         Dialogs::Icon::Question, Dialogs::Buttons::YesNo);
        QCOMPARE(a, Dialogs::Answer::No);
        QCOMPARE(dialogs().input(QStringLiteral("Anzahl"), QStringLiteral("t"), QString()),
                 std::optional<QString>("42"));
        QCOMPARE(dialogs().input(QStringLiteral("Anzahl"), QStringLiteral("t"), QString()), std::nullopt);
        QCOMPARE(dialogs().openFile(QStringLiteral("Öffnen"), QString(), QString()), QStringLiteral("/tmp/a.zip"));
        // One message, two inputs and one file choice make four; the cancelled input is recorded
        // too.
        QCOMPARE(env->dialogs().shown().size(), 4);
        QCOMPARE(env->dialogs().shown().first().icon, Dialogs::Icon::Question);
        QCOMPARE(env->dialogs().shown().first().title, QStringLiteral("Frage"));
    }

    // Answers and buttons travel as int and are cast back in the test.
    void realMessageBoxMapsButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        using A = Dialogs::Answer;
        using B = Dialogs::Buttons;
        // No is the default here, so Enter has to give No; the next row has the same buttons and
        // differs only in the default.
        QTest::newRow("yes/no, default no, enter") << int(B::YesNo) << int(A::No) << int(Qt::Key_Return) << int(A::No);
        QTest::newRow("yes/no, default yes, enter")
            << int(B::YesNo) << int(A::Yes) << int(Qt::Key_Return) << int(A::Yes);
        // Escape gives Cancel although Ok is the default, so the key is not simply passed to the
        // default button.
        QTest::newRow("ok/cancel, escape") << int(B::OkCancel) << int(A::Ok) << int(Qt::Key_Escape) << int(A::Cancel);
        QTest::newRow("retry/cancel, enter")
            << int(B::RetryCancel) << int(A::Retry) << int(Qt::Key_Return) << int(A::Retry);
    }
    void realMessageBoxMapsButtons()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, key);
        QFETCH(int, expected);
        // message() blocks in an event loop of its own until the box is closed. The key press is
        // therefore queued beforehand and delivered from inside that loop.
        QTimer::singleShot(0, [key] {
            QWidget *box = QApplication::activeModalWidget();
            if (box)
                QTest::keyClick(box, Qt::Key(key));
        });
        QtDialogs real;
        const auto answer = real.message(QStringLiteral("Text"), QStringLiteral("Titel"), Dialogs::Icon::Question,
                                         Dialogs::Buttons(buttons), Dialogs::Answer(defaultButton));
        QCOMPARE(int(answer), expected);
    }

    // The variants the windows ask for: no icon under the program's title, no title at all, and
    // colour and font choices answered by the test; a beep needs no answer.
    void scriptedDialogVariants()
    {
        env->dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ohne Symbol"));
        env->dialogs().expectMessage(Dialogs::Answer::Ok, QStringLiteral("ohne Titel"));
        env->dialogs().expectColor(QColor(1, 2, 3));
        env->dialogs().expectColor(std::nullopt);
        env->dialogs().expectFont(QFont(QStringLiteral("Liberation Sans"), 12));
        dialogs().plainMessage(QStringLiteral("ohne Symbol"));
        dialogs().untitledMessage(QStringLiteral("ohne Titel"));
        QCOMPARE(dialogs().chooseColor(Qt::white, QString()), std::optional<QColor>(QColor(1, 2, 3)));
        QCOMPARE(dialogs().chooseColor(Qt::white, QString()), std::nullopt);
        const auto f = dialogs().chooseFont(QFont(QStringLiteral("Liberation Serif"), 8), 5, 30, true);
        QCOMPARE(f->pointSize(), 12);
        dialogs().beep();
        const auto &shown = env->dialogs().shown();
        // The record follows the order of the calls: 0 and 1 are the messages, 2 and 3 the
        // colours, 4 the font choice. The beep is counted apart and takes no place in it.
        QCOMPARE(shown[0].title, g().ProgramTitle);
        QCOMPARE(shown[0].icon, Dialogs::Icon::None);
        QCOMPARE(shown[1].title, QString());
        QCOMPARE(shown[1].buttons, Dialogs::Buttons::Ok);
        QCOMPARE(shown[4].minPoints, 5);
        QCOMPARE(shown[4].maxPoints, 30);
        QCOMPARE(env->dialogs().beeps(), 1);
    }

    // The font dialog knows no size limits: a size outside them is asked again at the limit.
    void realFontDialogKeepsTheLimits_data()
    {
        // Columns: the answers given to the dialog one after another, the size returned at the end
        // (-1 for none), and the sizes the dialog offered each time it opened.
        QTest::addColumn<QList<int>>("gewaehlt");
        QTest::addColumn<int>("ergebnis");
        QTest::addColumn<QList<int>>("angeboten");
        QTest::newRow("inside") << QList<int>{12} << 12 << QList<int>{10};
        // The limits are 5 to 30 and the first offer is 10. 40 is above 30, so the dialog opens
        // again with 30; the 0 keeps that, and 30 is the result.
        QTest::newRow("too large, then taken at the limit") << QList<int>{40, 0} << 30 << QList<int>{10, 30};
        // 2 is below 5, so the second offer is 5; the 8 chosen then lies inside the limits and is
        // taken.
        QTest::newRow("too small, then another") << QList<int>{2, 8} << 8 << QList<int>{10, 5};
        QTest::newRow("cancelled") << QList<int>{-1} << -1 << QList<int>{10};
    }
    void realFontDialogKeepsTheLimits()
    {
        QFETCH(QList<int>, gewaehlt);
        QFETCH(int, ergebnis);
        QFETCH(QList<int>, angeboten);
        QList<int> gesehen;
        // Each choice: a size to take (0 keeps the offered one) or -1 to cancel.
        std::function<void()> antworten = [&] {
            auto *dlg = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            if (!dlg) {
                // The dialog is not up yet: try again shortly without using up an answer. The
                // function can name itself here because it is captured by reference.
                QTimer::singleShot(10, antworten);
                return;
            }
            // Read before the font is changed, so that it is the offered size that gets recorded.
            gesehen << dlg->currentFont().pointSize();
            const int groesse = gewaehlt.takeFirst();
            if (groesse < 0) {
                dlg->reject();
                return;
            }
            QFont f = dlg->currentFont();
            if (groesse > 0)
                f.setPointSize(groesse);
            dlg->setCurrentFont(f);
            // The next answer is queued before accept(), because the dialog that may follow blocks
            // inside chooseFont() as well.
            if (!gewaehlt.isEmpty())
                QTimer::singleShot(0, antworten);
            dlg->accept();
        };
        QTimer::singleShot(0, antworten);
        QtDialogs real;
        const auto f = real.chooseFont(QFont(QStringLiteral("Liberation Sans"), 10), 5, 30, true);
        QCOMPARE(f ? f->pointSize() : -1, ergebnis);
        QCOMPARE(gesehen, angeboten);
    }

    void findFileWithoutRegardToCase_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << QStringList{"PFAD.DAT"} << QStringLiteral("PFAD.DAT") << QStringLiteral("PFAD.DAT");
        QTest::newRow("other case") << QStringList{"Pfad.dat"} << QStringLiteral("PFAD.DAT")
                                    << QStringLiteral("Pfad.dat");
        // Ö and ö have to match too, so a comparison that folds only ASCII letters is not enough.
        QTest::newRow("umlaut case") << QStringList{"stammdaten biogas österreich.0000"}
                                     << QStringLiteral("Stammdaten Biogas Österreich.0000")
                                     << QStringLiteral("stammdaten biogas österreich.0000");
        // Two names that differ only in case need a file system that keeps them apart. The exact
        // spelling wins, whatever the order of the folder's entries.
        QTest::newRow("exact wins") << QStringList{"status.dat", "STATUS.DAT"} << QStringLiteral("STATUS.DAT")
                                    << QStringLiteral("STATUS.DAT");
        QTest::newRow("missing") << QStringList{"FERMO.DAT"} << QStringLiteral("PFAD.DAT") << QString();
        // The file "a" exists, but a request with a path in it finds nothing: only plain names are
        // looked up.
        QTest::newRow("no path parts") << QStringList{"a"} << QStringLiteral("../a") << QString();
    }
    void findFileWithoutRegardToCase()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, asked);
        QFETCH(QString, found);
        const QString dir = env->programDir();
        for (const QString &name : present) {
            QFile f(dir + u'/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString result = Files::findNoCase(dir, asked);
        QCOMPARE(result.isEmpty() ? QString() : QFileInfo(result).fileName(), found);
        QCOMPARE(Files::existsNoCase(dir, asked), !found.isEmpty());
        // resolve() always gives a path: the name as found on disk, or the name as asked when
        // there is none. For the row "missing" that is the folder plus "PFAD.DAT".
        QCOMPARE(Files::resolve(dir, asked), dir + u'/' + (found.isEmpty() ? asked : found));
    }

    void textFilesAreWindows1252WithCrLf()
    {
        const QString p = env->tempPath(QStringLiteral("Import.txt"));
        QVERIFY(Files::writeTextFile(p, QStringLiteral("Größe 5 €\nZeile 2\n")));
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One byte per character: ö is F6, ß is DF, € is 80, and each "\n" has become CR LF. The
        // literal is split after \xdf because the "e" would otherwise be read as another hex
        // digit.
        QCOMPARE(f.readAll(), QByteArray("Gr\xf6\xdf"
                                         "e 5 \x80\r\nZeile 2\r\n"));
        QCOMPARE(Files::readTextFile(p), std::optional<QString>(QStringLiteral("Größe 5 €\nZeile 2\n")));
        // A file that is not there gives std::nullopt, which differs from an empty text.
        QCOMPARE(Files::readTextFile(env->tempPath(QStringLiteral("fehlt.txt"))), std::nullopt);
    }

    void atomicWriteKeepsOldContentOnFailure()
    {
        const QString p = env->tempPath(QStringLiteral("FERMO.DAT"));
        QVERIFY(Files::writeAtomic(p, "alt"));
        QString error;
        // The folder "fehlt" was not created, so this write must return false and fill in the
        // error text.
        QVERIFY(!Files::writeAtomic(env->tempPath(QStringLiteral("fehlt/FERMO.DAT")), "neu", &error));
        QVERIFY(!error.isEmpty());
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("alt"));
    }

    // Shared holders share; an exclusive holder is alone, and waits give up as told. Two locks of
    // one program conflict as two programs' locks do. A lock file deleted by its exclusive holder
    // is made anew by the next one, who then guards the file under the name.
    void fileLockSharedAndExclusive()
    {
        const QString datei = FileLock::lockFileFor(env->tempPath(QStringLiteral("Hof.0001")));
        QCOMPARE(QFileInfo(datei).fileName(), QStringLiteral(".Hof.0001.lock"));
        using M = FileLock::Mode;
        using R = FileLock::Result;
        // Three objects on one lock file stand for three holders, though they live in one process.
        FileLock a(datei), b(datei), c(datei);
        QCOMPARE(a.lock(M::Shared), R::Locked);
        QCOMPARE(b.lock(M::Shared), R::Locked);
        // Both shared locks must be gone before an exclusive one is granted; the second argument
        // bounds how long c waits for that.
        QCOMPARE(c.lock(M::Exclusive, 100), R::Busy);
        a.unlock();
        b.unlock();
        QCOMPARE(c.lock(M::Exclusive), R::Locked);
        QCOMPARE(a.lock(M::Shared), R::Busy);
        c.removeFile();
        QVERIFY(!QFileInfo::exists(datei));
        QCOMPARE(a.lock(M::Shared), R::Locked);
        QVERIFY(QFileInfo::exists(datei));
        // This shows that a holds the file now under the name. Had it locked the deleted one, b
        // could lock the new file at once.
        QCOMPARE(b.lock(M::Exclusive), R::Busy);
        // A folder that takes no file: no lock can be had, which is not someone else's lock.
        FileLock d(FileLock::lockFileFor(env->tempPath(QStringLiteral("fehlt/Hof.0001"))));
        QCOMPARE(d.lock(M::Shared), R::Failed);
    }

    // The last holder to give its lock back tidies the lock file away; while another holds one,
    // it stays, and that holder's lock still guards the file.
    void fileLockTidiedByTheLastHolder()
    {
        const QString datei = FileLock::lockFileFor(env->tempPath(QStringLiteral("Aufgeraeumt.0001")));
        using M = FileLock::Mode;
        using R = FileLock::Result;
        FileLock a(datei), b(datei), c(datei);
        QCOMPARE(a.lock(M::Shared), R::Locked);
        QCOMPARE(b.lock(M::Shared), R::Locked);
        a.unlockAndTidy();
        QVERIFY(!a.isLocked());
        QVERIFY(QFileInfo::exists(datei));
        // b has not released, so c must still be refused; had a deleted the file, c would have
        // locked a new one beside b.
        QCOMPARE(c.lock(M::Exclusive, 50), R::Busy);
        b.unlockAndTidy();
        QVERIFY(!QFileInfo::exists(datei));
        QCOMPARE(c.lock(M::Exclusive), R::Locked);
    }
};

// Supplies main() with a QApplication, which the message box and font dialog need. The include
// below it holds the meta-object code of a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(tst_platformservices)
#include "tst_platformservices.moc"
