// Windows-1252 text files: every kind of line end, a last line without one, line numbers, and
// bytes above 0x7F that are never read as UTF-8.
#include "platform/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void zeilen_data();
    void zeilen();
    void zeichensatz();
    void schreibenUndLesen_data();
    void schreibenUndLesen();
    void fehlendeDatei();

private:
    // Writes the bytes to a new file, t1.txt, t2.txt and so on, and returns its path. The counter
    // gives every call its own file, so no test reads what another left. QVERIFY cannot stand in a
    // function that returns a value, so a failed or short write ends the run through qFatal. f
    // closes at the return, before the caller opens the path.
    QString datei(const QByteArray &inhalt)
    {
        const QString pfad = m_dir.filePath(QStringLiteral("t%1.txt").arg(++m_n));
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            qFatal("fixture: cannot write %s", qPrintable(pfad));
        return pfad;
    }
    QTemporaryDir m_dir;
    int m_n = 0;
};

void TestTextFile::zeilen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QStringList>("erwartet");
    const QStringList abc{"a", "b", "c"};
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\nc\r\n") << abc;
    QTest::newRow("LF") << QByteArray("a\nb\nc\n") << abc;
    QTest::newRow("CR") << QByteArray("a\rb\rc\r") << abc;
    QTest::newRow("mixed") << QByteArray("a\rb\nc\r\n") << abc;
    QTest::newRow("last line without end") << QByteArray("a\r\nb\r\nc") << abc;
    // After the first CRLF come a second CRLF, a lone LF and a lone CR: three empty lines before
    // c.
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n\n\rc") << QStringList{"a", "", "", "", "c"};
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // No bytes means no line at all, not one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("tabs and blanks kept") << QByteArray(" a\t b \r\n") << QStringList{" a\t b "};
}

// Each end closes one line, whichever it is; the numbers count the lines read.
void TestTextFile::zeilen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QStringList, erwartet);
    TextFile::Reader r(datei(inhalt));
    QVERIFY(r.ok());
    QStringList gelesen;
    QString l;
    while (r.readLine(l)) {
        gelesen << l;
        QCOMPARE(r.lineNumber(), gelesen.size());
    }
    QCOMPARE(gelesen, erwartet);
    QVERIFY(r.atEnd());
    // One read too many must fail and leave the number alone: after three lines it is still 3, for
    // an empty file 0.
    QVERIFY(!r.readLine(l));
    QCOMPARE(r.lineNumber(), erwartet.size());
}

// Bytes that would be valid UTF-8 are still single Windows-1252 characters.
void TestTextFile::zeichensatz()
{
    QStringList l;
    // C3 A4 would be one ä in UTF-8 but gives the two characters Ã and ¤. 0x81 has no character in
    // the code page and comes back as U+0081.
    QVERIFY(TextFile::readLines(datei(QByteArray("\xC3\xA4|\x80|\x9F|\xFC|\x81")), l));
    QCOMPARE(l, QStringList{QString::fromUtf8("Ã¤|€|Ÿ|ü|") + QChar(0x81)});
    QCOMPARE(TextFile::encode(QString::fromUtf8("€ü‰x")), QByteArray("\x80\xFC\x89x"));
    QCOMPARE(TextFile::encode(QString::fromUtf8("Ω")), QByteArray("?"));
}

void TestTextFile::schreibenUndLesen_data()
{
    QTest::addColumn<TextFile::LineEnd>("ende");
    QTest::addColumn<QByteArray>("bytes");
    // The empty middle string leaves just its line end, and the last line gets one too.
    QTest::newRow("CRLF") << TextFile::LineEnd::CRLF << QByteArray("S\xFC\xDF\r\n\r\n1,5\r\n");
    QTest::newRow("LF") << TextFile::LineEnd::LF << QByteArray("S\xFC\xDF\n\n1,5\n");
    QTest::newRow("CR") << TextFile::LineEnd::CR << QByteArray("S\xFC\xDF\r\r1,5\r");
}

// What is written is read back as it was, and the bytes on disk are the code page's.
void TestTextFile::schreibenUndLesen()
{
    QFETCH(TextFile::LineEnd, ende);
    QFETCH(QByteArray, bytes);
    const QStringList zeilen{QString::fromUtf8("Süß"), QString(), QStringLiteral("1,5")};
    const QString pfad = m_dir.filePath(QStringLiteral("w.txt"));
    // All rows write the same w.txt. The CRLF row leaves 12 bytes and the LF row only 9, so write
    // must replace the file and not just overwrite its start.
    QVERIFY(TextFile::write(pfad, zeilen, ende));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
    QStringList gelesen;
    QVERIFY(TextFile::readLines(pfad, gelesen));
    QCOMPARE(gelesen, zeilen);
}

void TestTextFile::fehlendeDatei()
{
    TextFile::Reader r(m_dir.filePath(QStringLiteral("fehlt.txt")));
    QVERIFY(!r.ok());
    QVERIFY(!r.errorString().isEmpty());
    // A reader that could not open its file is already at the end, so a loop that runs until atEnd
    // stops at once.
    QVERIFY(r.atEnd());
    QString fehler;
    QStringList l;
    QVERIFY(!TextFile::readLines(m_dir.filePath(QStringLiteral("fehlt.txt")), l, &fehler));
    QVERIFY(!fehler.isEmpty());
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
