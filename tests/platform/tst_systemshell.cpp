/*
 * Typed mail and web addresses become URLs through mailUrl() and webUrl(), which return an invalid
 * QUrl for what they refuse; the two table-driven tests check this without opening anything. The
 * last test installs a recorder as the shell and calls through systemShell(), then reads from a
 * local list what would have been opened.
 */
#include "support/platformenvironment.h"
#include "support/shellrecorder.h"

#include "platform/systemshell.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestSystemShell : public QObject
{
    Q_OBJECT
private slots:
    void mail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url"); // empty: refused
        QTest::newRow("plain, trimmed") << " info@example.de "
                                        << "mailto:info@example.de";
        // The characters ?, = and & are percent-encoded, so the whole text stays the address and
        // no subject or body comes about.
        QTest::newRow("no header can be added") << "a@b.de?subject=x&body=y"
                                                << "mailto:a@b.de%3Fsubject%3Dx%26body%3Dy";
        QTest::newRow("fragment and blanks") << "a b@c.de#x"
                                             << "mailto:a%20b@c.de%23x";
        QTest::newRow("umlaut") << "müller@example.de"
                                << "mailto:m%C3%BCller@example.de";
        QTest::newRow("empty") << "   "
                               << "";
    }
    void mail()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        const QUrl u = SystemShell::mailUrl(address);
        QCOMPARE(u.isValid(), !url.isEmpty());
        // The encoded form is compared because toString() would show blanks and umlauts decoded
        // and hide whether they were escaped.
        if (u.isValid())
            QCOMPARE(QString::fromUtf8(u.toEncoded()), url);
    }

    void web_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url"); // empty: refused
        QTest::newRow("host") << "www.example.de"
                              << "http://www.example.de";
        QTest::newRow("http") << "http://example.de/a"
                              << "http://example.de/a";
        QTest::newRow("https, capital scheme") << "HTTPS://example.de"
                                               << "https://example.de";
        QTest::newRow("host and port") << "example.de:8080/x"
                                       << "http://example.de:8080/x";
        QTest::newRow("localhost and port") << "localhost:8080"
                                            << "http://localhost:8080";
        QTest::newRow("blanks around") << "  example.de  "
                                       << "http://example.de";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("absolute path") << "/usr/bin/xterm"
                                       << "";
        // The drive letter with its colon also looks like a scheme, but unlike a host with a port
        // it is refused.
        QTest::newRow("drive") << "C:\\Windows\\notepad.exe"
                               << "";
        QTest::newRow("share") << "\\\\server\\share"
                               << "";
        QTest::newRow("ftp") << "ftp://example.de"
                             << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("mail") << "mailto:a@b.de"
                              << "";
        // A blank inside refuses a web address, whereas mailUrl() encodes it as %20.
        QTest::newRow("blank inside") << "exa mple.de"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void web()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        const QUrl u = SystemShell::webUrl(text);
        QCOMPARE(u.isValid(), !url.isEmpty());
        if (u.isValid())
            QCOMPARE(u.toString(), url);
    }

    void openThroughTheInstalledShell()
    {
        PlatformEnvironment env;
        QList<QUrl> opened;
        // The recorder gets a pointer to the local list, so the list must live as long as the
        // recorder is installed.
        SystemShell::install(std::make_unique<ShellRecorder>(&opened));
        QVERIFY(systemShell().openMail(QStringLiteral("a@b.de")));
        QVERIFY(!systemShell().openWebAddress(QStringLiteral("/bin/sh")));
        QVERIFY(systemShell().openWebAddress(QStringLiteral("example.de")));
        // A help page is found whatever the case of its name; a missing one opens nothing.
        QFile page(QDir(env.programDir()).filePath(QStringLiteral("kunden.htm")));
        // Opening for writing creates the page as an empty file; only its name matters here.
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        QVERIFY(systemShell().openHelpPage(env.programDir(), QStringLiteral("Kunden.HTM")));
        QVERIFY(!systemShell().openHelpPage(env.programDir(), QStringLiteral("Artikel.HTM")));
        // The recorder is taken out before the list it points to goes out of scope; the entries
        // stay readable for the checks below.
        SystemShell::install(nullptr);
        // Of the five calls, the refused path and the missing page leave no entry, so mail, web
        // address and help page follow each other at 0, 1 and 2.
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened[0].scheme(), QStringLiteral("mailto"));
        QCOMPARE(opened[1].host(), QStringLiteral("example.de"));
        QVERIFY(opened[2].isLocalFile());
        // The URL carries the file's name as it is on disk, not the spelling asked for, which
        // matters where file names are case-sensitive.
        QCOMPARE(QFileInfo(opened[2].toLocalFile()).fileName(), QStringLiteral("kunden.htm"));
    }
};

QTEST_MAIN(TestSystemShell)
#include "tst_systemshell.moc"
