/*
 * Checks the backup formats from both ends: what the Sicherung functions write is read back, and
 * input made by hand or by other programs is fed to them. Split files travel through an emulated
 * diskette drive, archives through QuaZip, Python, unzip, zip and 7z, and the results are compared
 * byte for byte or by checksum. Refusals are compared by error number where the kind matters, and
 * where a target could be left behind its absence is checked too. The drive is state shared by the
 * whole process, so it is taken out again after each test. Files are made below a fresh
 * TestEnvironment in each test that needs them.
 */
#include "archivfixture.h"
#include "plant/sicherung.h"
#include "testlaufwerk.h"

#include "support/testenvironment.h"

#include "platform/db.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

using namespace Sicherung;

// Replaces whatever the path held, since WriteOnly truncates. False means the file could not be
// opened or took fewer bytes than given; the file is closed when f goes out of scope.
static bool Files_write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once per row,
// so column names and types in QFETCH must match those given to addColumn.
class tst_sicherungsformate : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every row, also after a failed one. Without it the drive of the diskette round
    // trip would still be set in diskettenOhneLaufwerk, which needs to find none.
    void cleanup() { setLaufwerk(nullptr); }
    void archivname();
    void teilung_data();
    void teilung();
    void diskDat();
    void diskettenHinUndZurueck_data();
    void diskettenHinUndZurueck();
    void diskettenOhneLaufwerk();
    void sicherungsnamen_data();
    void sicherungsnamen();
    void archivEntpacken_data();
    void archivEntpacken();
    void beschaedigtesArchiv();
    void angegebeneGroesse_data();
    void angegebeneGroesse();
    void andereProgrammeLesenUnserArchiv();
    void archiveAndererProgramme_data();
    void archiveAndererProgramme();
    void datenbankPruefen();
    void kopierenFehler();
    void schreibprobe();
};

void tst_sicherungsformate::archivname()
{
    // The dot before the four digits goes and .ZIP is added. A blank in the plant's name stays, as
    // the next line shows.
    QCOMPARE(archivName(QStringLiteral("Hof.0001")), QStringLiteral("Hof0001.ZIP"));
    QCOMPARE(archivName(QStringLiteral("Hof Berger.0002")), QStringLiteral("Hof Berger0002.ZIP"));
}

// Below 1400000 bytes a file is one piece. From there on it is cut into pieces of 1392640 bytes,
// which is 170 blocks of 8192, and a last piece takes the remainder, even when that is 0.
void tst_sicherungsformate::teilung_data()
{
    QTest::addColumn<qint64>("laenge");
    QTest::addColumn<int>("angekuendigt");
    QTest::addColumn<QList<qint64>>("stuecke");
    QTest::newRow("empty file") << qint64(0) << 1 << QList<qint64>{0};
    QTest::newRow("one byte below the limit") << qint64(1399999) << 1 << QList<qint64>{1399999};
    // 1400000 - 1392640 = 7360: reaching the limit already forces a second diskette.
    QTest::newRow("exactly the limit") << qint64(1400000) << 2 << QList<qint64>{1392640, 7360};
    // The announced count and the real one differ here: 2785280 / 1400000 gives 1, plus one makes
    // 2 announced, while two full pieces and the empty remainder make 3. Both numbers are pinned,
    // so a change to either calculation shows up in this row.
    QTest::newRow("340 whole blocks") << qint64(2785280) << 2 << QList<qint64>{1392640, 1392640, 0};
    QTest::newRow("340 blocks and a byte") << qint64(2785281) << 2 << QList<qint64>{1392640, 1392640, 1};
    QTest::newRow("one byte below 340 blocks") << qint64(2785279) << 2 << QList<qint64>{1392640, 1392639};
    // Two full pieces take 2785280 bytes and leave 14720. Here the announced count, 2800000 /
    // 1400000 + 1 = 3, agrees with the real one.
    QTest::newRow("2.8 million") << qint64(2800000) << 3 << QList<qint64>{1392640, 1392640, 14720};
}

void tst_sicherungsformate::teilung()
{
    QFETCH(qint64, laenge);
    QFETCH(int, angekuendigt);
    QFETCH(QList<qint64>, stuecke);
    // The announced number comes from its own function and is compared with its own column; the
    // count that must match the list of pieces is the one from diskettenAnzahl.
    QCOMPARE(angekuendigteDisketten(laenge), angekuendigt);
    QCOMPARE(diskettenAnzahl(laenge), stuecke.size());
    QCOMPARE(stueckgroessen(laenge), stuecke);
    // Every diskette but the last holds whole blocks only, and joining gives the whole length.
    const QList<qint64> anteile = zusammenfuegen(stuecke);
    qint64 summe = 0;
    for (int i = 0; i < anteile.size(); ++i) {
        // The last share is exempt because a file's length need not be a multiple of the block:
        // 2785281 bytes end in a share of 1.
        if (i + 1 < anteile.size())
            QCOMPARE(anteile[i] % Blockgroesse, 0);
        summe += anteile[i];
    }
    QCOMPARE(summe, laenge);
}

void tst_sicherungsformate::diskDat()
{
    // The first two values are the number of this diskette and the count of all; the round trip
    // below reads them back as that pair. Each value takes a line of its own, ended by CR LF, and
    // the times keep their leading zero as text.
    const QByteArray text = diskDatText({2, 3, 1, 0, 7, QStringLiteral("20261217"), QStringLiteral("093005")});
    QCOMPARE(text, QByteArray("2\r\n3\r\n1\r\n0\r\n7\r\n20261217\r\n093005\r\n"));
    QCOMPARE(diskDatLesen(text), std::make_optional(std::make_pair(2, 3)));
    // Reading needs no more than the first two lines and ignores blanks around the numbers.
    QCOMPARE(diskDatLesen(" 1 \r\n 1\r\n"), std::make_optional(std::make_pair(1, 1)));
    // A single line lacks the count, and letters are no numbers: both give an empty optional and
    // not a pair of zeros.
    QVERIFY(!diskDatLesen("0\r\n"));
    QVERIFY(!diskDatLesen("x\r\ny\r\n"));
}

void tst_sicherungsformate::diskettenHinUndZurueck_data()
{
    QTest::addColumn<qint64>("laenge");
    QTest::addColumn<int>("disketten");
    QTest::newRow("one diskette") << qint64(1399999) << 1;
    QTest::newRow("two diskettes") << qint64(1400000) << 2;
    // The length at which the announced count would be one too low: 2785280 bytes need a third
    // diskette although its piece is empty.
    QTest::newRow("third holds an empty piece") << qint64(2785280) << 3;
}

void tst_sicherungsformate::diskettenHinUndZurueck()
{
    QFETCH(qint64, laenge);
    QFETCH(int, disketten);
    TestEnvironment env;
    // setLaufwerk takes ownership; the plain pointer is kept to look at the diskettes and to swap
    // them, and is valid just as long as this drive stays set.
    auto *lw = new Testlaufwerk(env.tempPath(QStringLiteral("disketten")));
    setLaufwerk(std::unique_ptr<DiskDrive>(lw));

    // Random content makes a swapped, repeated or missing piece visible in the final comparison,
    // which a uniform fill would hide. The buffer may start uninitialized because the loop sets
    // each byte.
    QByteArray daten(laenge, Qt::Uninitialized);
    for (qint64 i = 0; i < laenge; ++i)
        daten[i] = char(QRandomGenerator::global()->bounded(256));
    const QString quelle = QDir(env.dataDir()).filePath(QStringLiteral("Hof.0001"));
    QVERIFY(Files_write(quelle, daten));

    QList<int> gefragt;
    // Number and count are passed as 0 and filled in by the writer: each diskette is checked below
    // for its own pair of k and the total.
    const Fehler f = aufDiskettenSchreiben(
        quelle, {0, 0, 1, 2, 3, QStringLiteral("20261217"), QStringLiteral("120000")}, [&](int k) { gefragt << k; });
    // A Fehler counts as true when something went wrong, so !f means success here and in the other
    // tests.
    QVERIFY2(!f, qPrintable(f.text));
    lw->auswerfen();
    // Writing starts on the first diskette without asking, so the questions run from 2 to the
    // last; for a single diskette the list stays empty.
    QList<int> erwartet;
    for (int k = 2; k <= disketten; ++k)
        erwartet << k;
    QCOMPARE(gefragt, erwartet);
    for (int k = 1; k <= disketten; ++k) {
        QFile d(QDir(lw->diskette(k)).filePath(DiskDat));
        QVERIFY(d.open(QIODevice::ReadOnly));
        QCOMPARE(diskDatLesen(d.readAll()), std::make_optional(std::make_pair(k, disketten)));
        QCOMPARE(QFileInfo(QDir(lw->diskette(k)).filePath(QStringLiteral("Hof.0001"))).size(),
                 stueckgroessen(laenge)[k - 1]);
    }
    // The diskette after the last one must carry no DiskDat, which would show that the writer had
    // gone on too far.
    QVERIFY(!QFileInfo::exists(QDir(lw->diskette(disketten + 1)).filePath(DiskDat)));

    // Diskette 2 offered first when 1 is asked for: asked again, with a beep.
    int falsch = disketten > 1 ? 1 : 0;
    QList<QPair<int, bool>> fragen;
    const QString ziel = QDir(env.dataDir()).filePath(QStringLiteral("rHof.0001"));
    const Fehler r = vonDiskettenLesen(QStringLiteral("Hof.0001"), ziel, [&](int k, bool beep) {
        fragen << qMakePair(k, beep);
        // The first question for 1 finds falsch at 1 and puts in diskette 2; the second finds it
        // at 0 and lets the reading go on. With one diskette falsch starts at 0, as there is no
        // second one to offer. The test of k comes first, so questions for other diskettes leave
        // the counter alone.
        if (k == 1 && falsch-- > 0)
            lw->falscheEinlegen(2);
    });
    QVERIFY2(!r, qPrintable(r.text));
    QFile z(ziel);
    QVERIFY(z.open(QIODevice::ReadOnly));
    QVERIFY(z.readAll() == daten);
    if (disketten > 1)
        QCOMPARE(fragen.mid(0, 2), (QList<QPair<int, bool>>{{1, false}, {1, true}}));
}

void tst_sicherungsformate::diskettenOhneLaufwerk()
{
    TestEnvironment env;
    const QString quelle = QDir(env.dataDir()).filePath(QStringLiteral("Hof.0001"));
    QVERIFY(Files_write(quelle, "x"));
    // The callback is empty as well, so the error has to come before any diskette is asked for.
    const Fehler f = aufDiskettenSchreiben(quelle, {}, {});
    QCOMPARE(f.nummer, Nummer::LaufwerkNichtBereit);
    QVERIFY(!istLaufwerk(QStringLiteral("/tmp")));
    // Blanks around the drive letter and its case do not matter, while an ordinary folder is no
    // drive.
    QVERIFY(istLaufwerk(QStringLiteral(" a: ")));
}

void tst_sicherungsformate::sicherungsnamen_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<QString>("arbeitskopie");
    // For an archive the dot is put back before the last four digits, HOF0001 becoming HOF.0001.
    // The working copy is an r before the file name as it stands, extension included.
    QTest::newRow("archive") << "/media/usb/HOF0001.ZIP" << true << "HOF.0001"
                             << "rHOF0001.ZIP";
    QTest::newRow("archive, small letters") << "/x/Hof Berger0002.zip" << true << "Hof Berger.0002"
                                            << "rHof Berger0002.zip";
    QTest::newRow("copy") << "/media/usb/HOF.0001" << true << "HOF.0001"
                          << "rHOF.0001";
    // The backslash ends the folder part on every platform the test runs on, so the drive does not
    // end up in the plant's name.
    QTest::newRow("on the diskette") << "A:\\HOF0001.ZIP" << true << "HOF.0001"
                                     << "rHOF0001.ZIP";
    QTest::newRow("template") << "/x/Stammdaten allgemein.0000" << true << "Stammdaten allgemein.0000"
                              << "rStammdaten allgemein.0000";
    QTest::newRow("too short") << "A.01" << false << ""
                               << "";
    QTest::newRow("three digits") << "/x/HOF.001" << false << ""
                                  << "";
    QTest::newRow("letter before .ZIP") << "/x/HOF000A.ZIP" << false << ""
                                        << "";
    // The path is not trimmed before the check: with the blank, the name no longer ends in four
    // digits.
    QTest::newRow("trailing blank") << "/x/HOF.0001 " << false << ""
                                    << "";
}

void tst_sicherungsformate::sicherungsnamen()
{
    QFETCH(QString, pfad);
    QFETCH(bool, gueltig);
    QFETCH(QString, ziel);
    QFETCH(QString, arbeitskopie);
    QCOMPARE(gueltigeSicherung(pfad), gueltig);
    // The names are formed for valid paths alone; the invalid rows leave their expected names
    // empty.
    if (!gueltig)
        return;
    const Namen n = namenBilden(pfad);
    QCOMPARE(n.ziel, ziel);
    QCOMPARE(n.arbeitskopie, arbeitskopie);
    // The expected parts are cut from the target name: HOF.0001 gives 0001 from the right, and HOF
    // once the dot and four digits, five characters, are taken off.
    QCOMPARE(n.bfJahr, ziel.right(4));
    QCOMPARE(n.betrieb, ziel.left(ziel.size() - 5));
}

namespace {
// An archive with the given entries (name -> content).
void archivBauen(const QString &pfad, const QList<QPair<QString, QByteArray>> &eintraege)
{
    QuaZip zip(pfad);
    QVERIFY(zip.open(QuaZip::mdCreate));
    // QuaZip writes one entry at a time, so each is closed before the next is opened. With an
    // empty list the loop adds nothing and an archive without entries results.
    for (const auto &[name, inhalt] : eintraege) {
        QuaZipFile f(&zip);
        QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        f.write(inhalt);
        f.close();
    }
    // Closing writes the central directory at the end of the archive, without which the entries
    // could not be found.
    zip.close();
}
} // namespace

void tst_sicherungsformate::archivEntpacken_data()
{
    QTest::addColumn<QStringList>("eintraege");
    QTest::addColumn<bool>("gut");
    QTest::newRow("the plant alone") << QStringList{"Hof.0001"} << true;
    QTest::newRow("another plant") << QStringList{"OTHER.0001"} << false;
    // The entry name is compared with regard to case, also on systems whose file names ignore it.
    QTest::newRow("other case") << QStringList{"HOF.0001"} << false;
    QTest::newRow("a path") << QStringList{"../Hof.0001"} << false;
    QTest::newRow("in a folder") << QStringList{"x/Hof.0001"} << false;
    // The wanted plant is the first entry here, and still the second one makes the archive
    // unacceptable.
    QTest::newRow("two entries") << QStringList{"Hof.0001", "Hof.0002"} << false;
    QTest::newRow("empty archive") << QStringList{} << false;
}

void tst_sicherungsformate::archivEntpacken()
{
    QFETCH(QStringList, eintraege);
    QFETCH(bool, gut);
    TestEnvironment env;
    const QString archiv = env.tempPath(QStringLiteral("Hof0001.ZIP"));
    QList<QPair<QString, QByteArray>> e;
    for (const QString &n : eintraege)
        e << qMakePair(n, QByteArray("inhalt von ") + n.toUtf8());
    archivBauen(archiv, e);
    // The target has a name unlike any entry, so a file that was unpacked under the entry's name
    // instead would be noticed by the checks below.
    const QString ziel = QDir(env.dataDir()).filePath(QStringLiteral("neu.tmp"));
    const Fehler f = entpacken(archiv, QStringLiteral("Hof.0001"), ziel);
    QCOMPARE(!f, gut);
    QCOMPARE(QFileInfo::exists(ziel), gut);
    // Nothing is written beside the target either.
    QCOMPARE(QDir(env.dataDir()).entryList(QDir::Files).size(), gut ? 1 : 0);
    QVERIFY(!QFileInfo::exists(env.tempPath(QStringLiteral("Hof.0001"))));
}

void tst_sicherungsformate::beschaedigtesArchiv()
{
    TestEnvironment env;
    const QString plant = QDir(env.dataDir()).filePath(QStringLiteral("Hof.0001"));
    QByteArray daten(200000, 'a');
    // Random bytes hardly shrink, so the archive stays near 200000 bytes and its middle lies in
    // the packed data, far from the headers at both ends.
    for (int i = 0; i < daten.size(); ++i)
        daten[i] = char(QRandomGenerator::global()->bounded(256));
    QVERIFY(Files_write(plant, daten));
    const QString archiv = env.tempPath(QStringLiteral("Hof0001.ZIP"));
    QVERIFY(!archivieren(plant, archiv));
    const QString ziel = env.tempPath(QStringLiteral("aus.tmp"));
    // The intact archive has to unpack first; otherwise the refusals further down would prove
    // nothing.
    QVERIFY(!entpacken(archiv, QStringLiteral("Hof.0001"), ziel));

    QFile a(archiv);
    QVERIFY(a.open(QIODevice::ReadOnly));
    const QByteArray ganz = a.readAll();
    a.close();
    // Cut short, and a byte of the packed data changed: both refused, nothing written.
    QVERIFY(Files_write(archiv, ganz.left(ganz.size() / 2)));
    // The good run left its file here, which would make the check for a missing target fail.
    QFile::remove(ziel);
    // The first half lacks the central directory, which a ZIP file keeps at its end.
    QCOMPARE(entpacken(archiv, QStringLiteral("Hof.0001"), ziel).nummer, Nummer::DateiBeschaedigt);
    QVERIFY(!QFileInfo::exists(ziel));
    QByteArray verfaelscht = ganz;
    // XOR with a mask other than zero changes the byte whatever its value, and a ZIP entry's
    // CRC-32 detects any change confined to one byte.
    verfaelscht[ganz.size() / 2] = char(verfaelscht[ganz.size() / 2] ^ 0x55);
    QVERIFY(Files_write(archiv, verfaelscht));
    QVERIFY(entpacken(archiv, QStringLiteral("Hof.0001"), ziel));
    QVERIFY(!QFileInfo::exists(ziel));
}

// The size an entry states is checked before a byte is written: a few packed kilobytes that
// claim 1.5 GB never reach the disk, and an entry that holds more than it states is cut off.
void tst_sicherungsformate::angegebeneGroesse_data()
{
    QTest::addColumn<qint64>("angegeben"); // -1: as packed
    QTest::addColumn<int>("nummer");
    QTest::newRow("as packed") << qint64(-1) << 0;
    QTest::newRow("a packed bomb") << qint64(1500000000) << int(Nummer::DateiBeschaedigt);
    QTest::newRow("holds more than it states") << qint64(1000) << int(Nummer::DateiBeschaedigt);
}

void tst_sicherungsformate::angegebeneGroesse()
{
    QFETCH(qint64, angegeben);
    QFETCH(int, nummer);
    TestEnvironment env;
    const QString archiv = env.tempPath(QStringLiteral("Hof0001.ZIP"));
    // One MiB of zeros, 1048576 bytes, packs very small, so the stated size can be far from both
    // the packed and the real one.
    Archivfixture::bauen(archiv, QStringLiteral("Hof.0001"), QByteArray(1 << 20, '\0'));
    // The row with -1 leaves the archive as built and serves as the control. The cast fits:
    // 1500000000 is below 2^32.
    if (angegeben >= 0)
        Archivfixture::groesseAngeben(archiv, quint32(angegeben));
    const QString ziel = QDir(env.dataDir()).filePath(QStringLiteral("Hof.0001"));
    QCOMPARE(entpacken(archiv, QStringLiteral("Hof.0001"), ziel).nummer, nummer);
    // QFileInfo gives size 0 for a missing file too, so this line alone cannot tell an empty
    // target from none; the count of files, hidden ones included, settles that.
    QCOMPARE(QFileInfo(ziel).size(), nummer ? 0 : 1 << 20);
    QCOMPARE(QDir(env.dataDir()).entryList(QDir::Files | QDir::Hidden).size(), nummer ? 0 : 1);
}

namespace {

// Runs a program of the machine (an archiver, Python) and gives its output; a program the
// machine lacks fails the test.
QByteArray ausfuehren(const QString &programm, const QStringList &argumente, const QString &ordner = {})
{
    QProcess p;
    // Starts from the inherited environment, so that PATH still leads to the programs, and
    // overrides just the two encoding settings.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // Names beyond ASCII come out in UTF-8.
    umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    umgebung.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    p.setProcessEnvironment(umgebung);
    if (!ordner.isEmpty())
        p.setWorkingDirectory(ordner);
    p.start(programm, argumente);
    // The wait of up to 60 seconds also fails when the program could not be started. The exit code
    // has a meaning only after a normal exit, so that is tested first.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // qFail records the failure but does not leave the function, nor does it stop the calling
        // test; the caller gets an empty result and goes on until a check of its own ends it.
        QTest::qFail(qPrintable(QStringLiteral("%1: %2 %3")
                                    .arg(programm, p.errorString(), QString::fromLocal8Bit(p.readAllStandardError()))),
                     __FILE__, __LINE__);
        return {};
    }
    return p.readAllStandardOutput();
}

// Python's zipfile writes a name beyond ASCII in UTF-8 with the flag; as a Windows archiver it
// writes the name in a DOS code page without the flag.
const char *PythonPacken = R"(
import sys, zipfile
archiv, name, datei, seite = sys.argv[1:5]
class Dos(zipfile.ZipInfo):
    def _encodeFilenameFlags(self):
        return self.filename.encode(seite), self.flag_bits
info = zipfile.ZipInfo(name) if seite == 'utf-8' else Dos(name)
info.compress_type = zipfile.ZIP_DEFLATED
with zipfile.ZipFile(archiv, 'w') as z:
    z.writestr(info, open(datei, 'rb').read())
)";

// The names of an archive and the checksum of each entry's content, as Python reads them.
const char *PythonLesen = R"(
import sys, zipfile, hashlib
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        print(i.filename, hashlib.sha256(z.read(i)).hexdigest())
)";

// Characters from 32 to 95, 64 values or 6 bits per byte: a packer can save about a quarter, so
// the data is really compressed and yet has no long repeats.
QByteArray zufall(int n)
{
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(QRandomGenerator::global()->bounded(64) + 32);
    return b;
}

} // namespace

// Info-ZIP's unzip and Python read the name of a plant with umlauts as it is, and get the plant
// back whole.
void tst_sicherungsformate::andereProgrammeLesenUnserArchiv()
{
    TestEnvironment env;
    const QString name = QStringLiteral("Größl.0001");
    const QString plant = QDir(env.dataDir()).filePath(name);
    const QByteArray daten = zufall(300000);
    QVERIFY(Files_write(plant, daten));
    const QString archiv = env.tempPath(archivName(name));
    QVERIFY(!archivieren(plant, archiv));
    // Python prints the SHA-256 of what it unpacked, so its output can be compared without passing
    // the content itself through the pipe.
    const QByteArray summe = QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex();

    QCOMPARE(
        QString::fromUtf8(ausfuehren(QStringLiteral("python3"), {QStringLiteral("-c"), PythonLesen, archiv})).trimmed(),
        name + u' ' + QString::fromLatin1(summe));
    // With -Z1 unzip lists bare names, one per line; equality with the name therefore also shows
    // that the archive has a single entry.
    QCOMPARE(QString::fromUtf8(ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archiv})).trimmed(), name);
    const QString aus = env.tempPath(QStringLiteral("unzip"));
    QVERIFY(QDir().mkpath(aus));
    ausfuehren(QStringLiteral("unzip"), {QStringLiteral("-q"), archiv, QStringLiteral("-d"), aus});
    QFile f(QDir(aus).filePath(name));
    // On failure the message lists what unzip did create, which shows a name that came out
    // garbled.
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(QDir(aus).entryList().join(u',')));
    QCOMPARE(f.readAll(), daten);
}

// Archives that other programs wrote: a name in UTF-8 with the flag or in a DOS code page
// without it is restored, and so is one that Info-ZIP packed with bzip2; an encrypted, Deflate64
// or LZMA archive is not supported, which is not a damaged archive, and the message names the
// archive the user chose.
void tst_sicherungsformate::archiveAndererProgramme_data()
{
    QTest::addColumn<QString>("programm"); // python3 with a code page, or zip or 7z with its options
    QTest::addColumn<QStringList>("optionen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("python, UTF-8 flag") << "python3" << QStringList{"utf-8"} << "Größl.0001" << 0 << "";
    // The letters ö and ß have the same bytes in code pages 437 and 850, so this name reads alike
    // in either.
    QTest::newRow("python, code page 437") << "python3" << QStringList{"cp437"} << "Größl.0001" << 0 << "";
    // Ø exists in page 850 but not in 437, where its byte 0x9D is the yen sign. Reading each
    // unflagged name as 437 would pass the row above and fail this one.
    QTest::newRow("python, code page 850") << "python3" << QStringList{"cp850"} << "Hof Øster.0001" << 0 << "";
    QTest::newRow("7z, Deflate") << "7z" << QStringList{"-mm=Deflate"} << "Größl.0001" << 0 << "";
    QTest::newRow("Info-ZIP, bzip2") << "zip" << QStringList{"-Z", "bzip2"} << "Hof.0001" << 0 << "";
    // LZMA is reported by its method number in the ZIP format, Deflate64 in the next row by name,
    // so the two rows cover both wordings.
    QTest::newRow("7z, LZMA") << "7z" << QStringList{"-mm=LZMA"} << "Hof.0001" << int(Nummer::NichtUnterstuetzt)
                              << "Das Archiv E:\\Hof0001.ZIP ist mit dem Verfahren Nr. 14 gepackt, das nicht "
                                 "unterstützt wird; packen Sie es bitte mit dem Verfahren Deflate neu";
    QTest::newRow("7z, Deflate64") << "7z" << QStringList{"-mm=Deflate64"} << "Hof.0001"
                                   << int(Nummer::NichtUnterstuetzt)
                                   << "Das Archiv E:\\Hof0001.ZIP ist mit dem Verfahren Deflate64 gepackt, das nicht "
                                      "unterstützt wird; packen Sie es bitte mit dem Verfahren Deflate neu";
    QTest::newRow("7z, encrypted") << "7z" << QStringList{"-pgeheim"} << "Hof.0001" << int(Nummer::NichtUnterstuetzt)
                                   << "Das Archiv E:\\Hof0001.ZIP ist verschlüsselt; verschlüsselte Archive werden "
                                      "nicht unterstützt";
}

void tst_sicherungsformate::archiveAndererProgramme()
{
    QFETCH(QString, programm);
    QFETCH(QStringList, optionen);
    QFETCH(QString, name);
    QFETCH(int, nummer);
    QFETCH(QString, meldung);
    TestEnvironment env;
    const QString quelle = env.tempPath(QStringLiteral("quelle"));
    QVERIFY(QDir().mkpath(quelle));
    const QByteArray daten = zufall(200000);
    QVERIFY(Files_write(QDir(quelle).filePath(name), daten));
    const QString archiv = env.tempPath(archivName(name));
    // Python is given the entry name apart from the file's path. The other two take the entry name
    // from their argument, so they run inside the source folder with the bare name.
    if (programm == u"python3")
        ausfuehren(programm,
                   {QStringLiteral("-c"), PythonPacken, archiv, name, QDir(quelle).filePath(name), optionen.first()});
    else if (programm == u"zip")
        ausfuehren(programm, QStringList{QStringLiteral("-q")} + optionen + QStringList{archiv, name}, quelle);
    else
        ausfuehren(programm,
                   QStringList{QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-bd")} + optionen +
                       QStringList{archiv, name},
                   quelle);
    // A packer that failed has only been recorded by ausfuehren; the test stops here and does not
    // go on to unpack an archive that was never made.
    QVERIFY(!QTest::currentTestFailed());
    const QString ziel = QDir(env.dataDir()).filePath(name);
    // The last argument is the path shown to the user. The archive really lies in the temporary
    // folder, yet the expected messages speak of E:\Hof0001.ZIP.
    const Fehler f = entpacken(archiv, name, ziel, QStringLiteral("E:\\Hof0001.ZIP"));
    QCOMPARE(f.nummer, nummer);
    QCOMPARE(f.text, meldung);
    QFile aus(ziel);
    // Opening must fail after a refusal: no target may be left behind, whichever reason applied.
    QCOMPARE(aus.open(QIODevice::ReadOnly), nummer == 0);
    if (nummer == 0)
        QCOMPARE(aus.readAll(), daten);
}

void tst_sicherungsformate::datenbankPruefen()
{
    TestEnvironment env;
    const QString keine = env.tempPath(QStringLiteral("text.0001"));
    QVERIFY(Files_write(keine, "just text, no database"));
    // The qualifier is needed: inside the class the bare name finds the test slot, which takes no
    // argument, before the function of the namespace.
    QCOMPARE(Sicherung::datenbankPruefen(keine).nummer, Nummer::DateiBeschaedigt);

    const QString ohne = env.tempPath(QStringLiteral("ohne.0001"));
    QVERIFY(!Db::create(ohne, QStringLiteral("ohne")));
    // A real database that differs from the good one below in its table name, Betrieb1 for
    // Betrieb2, so the refusal depends on that table and not on the file format.
    QVERIFY(!Db::exec(Db::connection(QStringLiteral("ohne")), QStringLiteral("CREATE TABLE Betrieb1 (x)")));
    Db::close(QStringLiteral("ohne"));
    QVERIFY(Sicherung::datenbankPruefen(ohne));

    const QString gut = env.tempPath(QStringLiteral("gut.0001"));
    QVERIFY(!Db::create(gut, QStringLiteral("gut")));
    QVERIFY(!Db::exec(Db::connection(QStringLiteral("gut")), QStringLiteral("CREATE TABLE Betrieb2 (x)")));
    // The test's own connection has to be closed first, or the last line would count it among
    // those still open on the file.
    Db::close(QStringLiteral("gut"));
    QVERIFY(!Sicherung::datenbankPruefen(gut));
    // The check must leave no connection of its own on the file it looked at.
    QVERIFY(Db::connectionsOn(gut).isEmpty());
}

void tst_sicherungsformate::kopierenFehler()
{
    TestEnvironment env;
    const QString quelle = env.tempPath(QStringLiteral("q.0001"));
    QVERIFY(Files_write(quelle, "abc"));
    QCOMPARE(kopieren(env.tempPath(QStringLiteral("fehlt.0001")), env.tempPath(QStringLiteral("z"))).nummer,
             Nummer::DateiNichtGefunden);
    QCOMPARE(kopieren(quelle, env.tempPath(QStringLiteral("weg/z.0001"))).nummer, Nummer::PfadNichtGefunden);
    // This copy has to succeed before the next step, which uses z.0001 as if it were a folder.
    QVERIFY(!kopieren(quelle, env.tempPath(QStringLiteral("z.0001"))));
    // A file where the folder should be.
    QVERIFY(kopieren(quelle, QDir(env.tempPath(QStringLiteral("z.0001"))).filePath(QStringLiteral("y.0001"))));
    const QString nurLesen = env.tempPath(QStringLiteral("nurlesen"));
    QDir().mkpath(nurLesen);
    QFile::setPermissions(nurLesen, QFile::ReadOwner | QFile::ExeOwner);
    // An account such as root can write in spite of the permissions, so the refusal expected below
    // would not come.
    if (QFileInfo(nurLesen).isWritable())
        QSKIP("running with rights that ignore read-only folders");
    QCOMPARE(kopieren(quelle, QDir(nurLesen).filePath(QStringLiteral("z.0001"))).nummer, Nummer::ZugriffVerweigert);
    QFile::setPermissions(nurLesen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void tst_sicherungsformate::schreibprobe()
{
    TestEnvironment env;
    // A user's own TEMP.DAT is never touched.
    const QString eigen = env.tempPath(QStringLiteral("TEMP.DAT"));
    QVERIFY(Files_write(eigen, "mine"));
    // An empty name stands for the temporary folder itself, where the user's file lies; the probe
    // has to succeed beside it and leave its content alone.
    QVERIFY(!Sicherung::schreibprobe(env.tempPath(QString()), "probe\r\n"));
    QFile f(eigen);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("mine"));
    QCOMPARE(Sicherung::schreibprobe(env.tempPath(QStringLiteral("gibtsnicht")), "x").nummer,
             Nummer::PfadNichtGefunden);
    // An empty path is refused like a missing folder and is not taken for the current directory.
    QCOMPARE(Sicherung::schreibprobe(QString(), "x").nummer, Nummer::PfadNichtGefunden);
}

// Makes a QCoreApplication without a GUI, which is enough as no test here opens a window. The moc
// file is included after it because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_GUILESS_MAIN(tst_sicherungsformate)
#include "tst_sicherungsformate.moc"
