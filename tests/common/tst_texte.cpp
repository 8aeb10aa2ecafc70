/*
 * Checks how a text is found by form, element, part and property, which language it comes in, and
 * how the chosen language is read and saved. A test first builds a TestEnvironment, whose program
 * folder holds the text database, and where sample texts are needed probeTexte puts them there
 * before the first look-up. The language travels through the global SpracheNr, which the look-ups
 * read and readLanguage sets. Texts already read are kept until the language changes or
 * Texte::schliessen is called, so the order of these calls decides which text a look-up sees. The
 * last test asks for texts the program itself uses.
 */
#include "common/datacontrol.h"
#include "common/texte.h"
#include "common/textfixture.h"
#include "support/testenvironment.h"

#include "platform/dberror.h"
#include "platform/files.h"
#include "platform/globals.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Every test function holds its environment as a local object, so each data row starts with a
// program folder of its own and leaves none to the next.
class TestTexte : public QObject
{
    Q_OBJECT
private slots:
    void textlesen_data();
    void textlesen();
    void protokoll();
    void teilOhneEigenschaft();
    void aenderungFolgt();
    void fehlendeTextdatenbank_data();
    void fehlendeTextdatenbank();
    void sprachdatei_data();
    void sprachdatei();
    void programmtexteVorhanden();
};

namespace {
const QVariant N; // Null
} // namespace

// The rows cover language and fallback first, then the matching of keys, then part and property,
// and last the appended error. Number and error text stay 0 and empty where no error is to be
// added.
void TestTexte::textlesen_data()
{
    QTest::addColumn<int>("sprache");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("teil");
    QTest::addColumn<QString>("eigenschaft");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("fehlertext");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("German") << 1 << "cmdok"
                            << ""
                            << "caption" << 0 << ""
                            << "Übernehmen";
    QTest::newRow("English present") << 2 << "cmdok"
                                     << ""
                                     << "caption" << 0 << ""
                                     << "Apply";
    // The row exists but has no English tooltip, so the German text takes its place.
    QTest::newRow("English missing falls back") << 2 << "cmdok"
                                                << ""
                                                << "tooltiptext" << 0 << ""
                                                << "Nimmt die Eingabe";
    // This element has a French text of its own; "element alone" below reads the same key in
    // German and gets "Nur Deutsch".
    QTest::newRow("French") << 3 << "nurfrz"
                            << ""
                            << "" << 0 << ""
                            << "Français";
    QTest::newRow("number outside 1-5 reads German") << 7 << "cmdok"
                                                     << ""
                                                     << "caption" << 0 << ""
                                                     << "Übernehmen";
    QTest::newRow("case of key") << 1 << "CMDOK"
                                 << ""
                                 << "CAPTION" << 0 << ""
                                 << "Übernehmen";
    // SQLite's built-in case folding covers ASCII letters only, so matching "VORGÄNGE" with
    // "Vorgänge" takes a comparison that knows umlauts.
    QTest::newRow("umlaut in key, other case") << 1 << "VORGÄNGE"
                                               << ""
                                               << "caption" << 0 << ""
                                               << "Vorgänge";
    // Case is ignored but the letter is not: "a" does not stand for "ä", and the look-up finds
    // nothing.
    QTest::newRow("umlaut differs") << 1 << "Vorgange"
                                    << ""
                                    << "caption" << 0 << ""
                                    << "";
    // Blanks are trimmed from all three keys, so the part " " counts as empty.
    QTest::newRow("blanks around key") << 1 << "  cmdok "
                                       << " "
                                       << " caption " << 0 << ""
                                       << "Übernehmen";
    // The same element and property also exist with the part "Nummer". An empty part must pick the
    // row without a part and not just the first that fits.
    QTest::newRow("empty part: part row loses") << 1 << "grdListe"
                                                << ""
                                                << "caption" << 0 << ""
                                                << "Liste";
    QTest::newRow("part given") << 1 << "grdListe"
                                << "Nummer"
                                << "caption" << 0 << ""
                                << "Nr.";
    // An empty property is a key like any other: it finds the row whose property is empty and not
    // the one with "p".
    QTest::newRow("part and empty property") << 1 << "teil"
                                             << "a"
                                             << "" << 0 << ""
                                             << "Teil a leer";
    QTest::newRow("part and property") << 1 << "teil"
                                       << "a"
                                       << "p" << 0 << ""
                                       << "Teil a p";
    QTest::newRow("element alone") << 1 << "nurfrz"
                                   << ""
                                   << "" << 0 << ""
                                   << "Nur Deutsch";
    QTest::newRow("no row") << 1 << "fehlt"
                            << ""
                            << "caption" << 0 << ""
                            << "";
    // Unlike "no row" this key exists, but neither English nor German has a text. The result is
    // the same: empty, and reported as a miss.
    QTest::newRow("both null") << 2 << "leer"
                               << ""
                               << "x" << 0 << ""
                               << "";
    // The number and the trimmed error text follow after an empty line: "  doppelt  " becomes
    // "\n\n3022: doppelt".
    QTest::newRow("error suffix") << 1 << "cmdok"
                                  << ""
                                  << "caption" << 3022 << "  doppelt  "
                                  << "Übernehmen\n\n3022: doppelt";
    // The error is shown even where no text was found, so the result starts with the line breaks.
    QTest::newRow("error suffix on no row") << 1 << "fehlt"
                                            << ""
                                            << "" << 94 << "Null"
                                            << "\n\n94: Null";
}

void TestTexte::textlesen()
{
    QFETCH(int, sprache);
    QFETCH(QString, element);
    QFETCH(QString, teil);
    QFETCH(QString, eigenschaft);
    QFETCH(int, nummer);
    QFETCH(QString, fehlertext);
    QFETCH(QString, erwartet);
    TestEnvironment env;
    probeTexte(env.programDir());
    QStringList misses;
    // Collects the misses for the count at the end, as some rows are meant to find nothing.
    Texte::setMissHandler([&](const QString &k) { misses << k; });
    g().SpracheNr = sprache;
    QCOMPARE(Texte::textlesen(QStringLiteral("probe"), element, teil, eigenschaft, nummer, fehlertext), erwartet);
    // A look-up that finds no German text is reported, so that tests catch missing rows.
    QCOMPARE(misses.size(), erwartet.isEmpty() || erwartet.startsWith(u'\n') ? 1 : 0);
}

// A part without a property finds the row whose property is empty, as an explicit empty
// property does.
void TestTexte::teilOhneEigenschaft()
{
    TestEnvironment env;
    probeTexte(env.programDir());
    QCOMPARE(Texte::textlesen("probe", "teil", "a"), QStringLiteral("Teil a leer"));
    QCOMPARE(Texte::textlesen("probe", "teil", "a", QString()), QStringLiteral("Teil a leer"));
}

// The texts are read once while the text database stays open: a row another program changed
// shows once the database was closed (the program folder replaced), and a change of language
// reads the keys again.
void TestTexte::aenderungFolgt()
{
    TestEnvironment env;
    probeTexte(env.programDir());
    g().SpracheNr = 1;
    // This look-up loads the texts before the change below; without it there would be nothing kept
    // to compare with.
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "caption"), QStringLiteral("Übernehmen"));
    {
        // A second connection with its own name plays the other program, writing to the same file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("anderer"));
        db.setDatabaseName(QDir(env.programDir()).filePath(QStringLiteral("texte.db")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("update Texte set deutsch = 'OK', englisch = 'Okay' where formular = 'probe' and "
                       "element = 'cmdok' and eigenschaft = 'caption'"));
        QVERIFY(q.exec("insert into Texte (formular, element, teil, eigenschaft, deutsch) values "
                       "('probe', 'neu', '', 'caption', 'Neu')"));
        db.close();
    }
    // Qt wants no query or database object left on a connection when it is removed, hence the
    // block around both.
    QSqlDatabase::removeDatabase(QStringLiteral("anderer"));
    // Language and database are unchanged, so the kept text still shows although the file already
    // says "OK".
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "caption"), QStringLiteral("Übernehmen"));
    g().SpracheNr = 2;
    // The switch to English reads the key anew: "Okay" and not the former "Apply". Switching back
    // does the same for German.
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "caption"), QStringLiteral("Okay"));
    g().SpracheNr = 1;
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "caption"), QStringLiteral("OK"));
    // Closing drops what was kept, so the next look-up opens the file again and finds the added
    // row.
    Texte::schliessen();
    QCOMPARE(Texte::textlesen("probe", "neu", "", "caption"), QStringLiteral("Neu"));
}

void TestTexte::protokoll()
{
    TestEnvironment env;
    probeTexte(env.programDir());
    g().SpracheNr = 2;
    // The last argument, 1, asks for the text shown to be written to the activity log.
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "caption", 0, "", 1), QStringLiteral("Apply"));
    // The fallback text is shown but the language's own field (Null) is not logged.
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "tooltiptext", 5, "x", 1),
             QStringLiteral("Nimmt die Eingabe\n\n5: x"));
    // The same text with a last argument of 0; if it were logged, "Apply" would be in the log
    // twice.
    QCOMPARE(Texte::textlesen("probe", "cmdok", "", "caption", 0, "", 0), QStringLiteral("Apply"));
    // Of the three look-ups only the first leaves an entry.
    QCOMPARE(TestEnvironment::activityLog(), QStringList{QStringLiteral("Apply")});
}

void TestTexte::fehlendeTextdatenbank_data()
{
    // The content put in the place of the text database; empty means that no file is written.
    QTest::addColumn<QByteArray>("inhalt");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a database") << QByteArray("kein SQLite, nur Text\r\n");
}

void TestTexte::fehlendeTextdatenbank()
{
    QFETCH(QByteArray, inhalt);
    TestEnvironment env;
    const QString path = QDir(env.programDir()).filePath("texte.db");
    // Clears the place first, so that the "missing" case really runs without a file.
    QFile::remove(path);
    if (!inhalt.isEmpty())
        QVERIFY(Files::writeAtomic(path, inhalt));
    // Tells a thrown DbError from a look-up that returns quietly with an empty text, which would
    // hide the missing database.
    bool geworfen = false;
    try {
        Texte::textlesen("Allgemein", "pf1");
    } catch (const DbError &e) {
        geworfen = true;
        QVERIFY(e.isError());
    }
    QVERIFY(geworfen);
    // The look-up never makes an empty text database in place of the missing one.
    QCOMPARE(QFile::exists(path), !inhalt.isEmpty());
}

void TestTexte::sprachdatei_data()
{
    // What the language file holds and the number expected from it. The first character of the
    // first field counts, without its quotes: "5,x" gives 5 and "12" gives 1. Anything but a digit
    // from 1 to 5, or an empty file, gives 1 for German.
    QTest::addColumn<QString>("inhalt");
    QTest::addColumn<int>("sprache");
    QTest::newRow("3") << "3\r\n" << 3;
    QTest::newRow("12 reads its first character") << "12\r\n" << 1;
    QTest::newRow("5 with a second field") << "5,x\r\n" << 5;
    QTest::newRow("quoted") << "\"2\"\r\n" << 2;
    QTest::newRow("x reads German") << "x\r\n" << 1;
    QTest::newRow("0 reads German") << "0\r\n" << 1;
    QTest::newRow("7 reads German") << "7\r\n" << 1;
    QTest::newRow("empty reads German") << "" << 1;
}

void TestTexte::sprachdatei()
{
    QFETCH(QString, inhalt);
    QFETCH(int, sprache);
    TestEnvironment env;
    // The file is found whatever the case of its name, and rewritten under that name.
    const QString path = QDir(env.programDir()).filePath("Sprache.dat");
    QVERIFY(Files::writeAtomic(path, inhalt.toLatin1()));
    // No row expects 4, so a readLanguage that left the number alone would fail in every case.
    g().SpracheNr = 4;
    // Succeeds for unusable content too, as falling back to German is no error.
    QVERIFY(Texte::readLanguage());
    QVERIFY(Texte::sprachespeichern());
    QCOMPARE(g().SpracheNr, sprache);
    // The saved file holds only the number in use, so "x" is replaced by "1". An unreadable file
    // turns into "?" and fails the comparison.
    QCOMPARE(Files::readTextFile(path).value_or("?"), QString::number(sprache) + "\n");
}

void TestTexte::programmtexteVorhanden()
{
    // The texts this library asks for are in the text database the build made; a missing
    // German text fails the test through the environment's check.
    TestEnvironment env;
    // The message titles 1 to 7 are each built from the program title, a dash and more text.
    for (int n = 1; n <= 7; ++n)
        QVERIFY(Texte::MessageTitle(n).startsWith(g().ProgramTitle + " - "));
    // Seven elements with two properties each make 14 look-ups. "cboEinheit" and "cboeinheit" find
    // the same row, as case does not matter in a key.
    for (const char *e :
         {"cboKunde", "cboEinheit", "cboeinheit", "cboArbeitsbereich", "cboFahrzeug", "cboAnalyse", "cboKg"})
        for (const char *p : {"fehler1", "fehler2"})
            QVERIFY(!Texte::textlesen("stamm", e, "", p).isEmpty());
    QVERIFY(!Texte::textlesen("artikel", "cmdhintergrund", "", "fehler").isEmpty());
    QVERIFY(!Texte::textlesen("spracheneu", "sprachespeichern", "", "fehler").isEmpty());
    // The report chooser's messages (no template, unreadable report folder).
    QVERIFY(!Texte::textlesen("Allgemein", "LLAuswertung", "", "keinFormular1").isEmpty());
    for (const char *p : {"Pfad1", "Pfad2"})
        QVERIFY(!Texte::textlesen("LL", "Allgemein", "", p).isEmpty());
}
QTEST_MAIN(TestTexte)
#include "tst_texte.moc"
