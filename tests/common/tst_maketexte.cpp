/*
 * Writes one or two tab-separated tables to a temporary directory, runs the program named by
 * FERMO_MAKE_TEXTE on them and checks its exit code. Where the input is accepted, the row's query
 * is run on the SQLite file it produced; where it is refused, that file must not exist.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The build-time generator of the text database: what it refuses keeps a window without texts
// from being shipped.
class TestMakeTexte : public QObject
{
    Q_OBJECT
private slots:
    void erzeugen_data();
    void erzeugen();
};

void TestMakeTexte::erzeugen_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("abfrage");
    QTest::addColumn<QString>("erwartet");

    const QByteArray kopf = "# formular\telement\tteil\teigenschaft\tdeutsch\n";
    // The file holds a backslash and an n, which become a real line break. The French column is
    // absent and stored as NULL, which ifnull has to catch because joining with NULL gives NULL in
    // SQL.
    QTest::newRow("texts, escapes, null languages")
        << kopf + "w\tcmdok\t\tcaption\tZeile 1\\nZeile 2\tLine\n"
        << QByteArray() << true << "select deutsch || '|' || englisch || '|' || ifnull(franzoesisch, 'NULL') from Texte"
        << "Zeile 1\nZeile 2|Line|NULL";
    // There is no line starting with # here, so it is optional. The blank third column becomes an
    // empty string.
    QTest::newRow("keys trimmed") << QByteArray(" w \t cmdok \t \t caption \tText\n") << QByteArray() << true
                                  << "select formular || element || teil || eigenschaft from Texte"
                                  << "wcmdokcaption";
    QTest::newRow("duplicate key across files, other case")
        << QByteArray("w\tcmdOK\t\tcaption\tA\n") << QByteArray("W\tcmdok\t\tCaption\tB\n") << false << ""
        << "";
    // Ignoring case must not go as far as folding ä into a.
    QTest::newRow("umlaut keys differ from plain")
        << QByteArray("w\tVorgänge\t\tcaption\tA\n") << QByteArray("w\tVorgange\t\tcaption\tB\n") << true
        << "select count(*) from Texte"
        << "2";
    QTest::newRow("no German text") << QByteArray("w\tcmdok\t\tcaption\t \tEnglish\n") << QByteArray() << false << ""
                                    << "";
    QTest::newRow("too few columns") << QByteArray("w\tcmdok\tcaption\n") << QByteArray() << false << ""
                                     << "";
    // The @kopie line repeats the rows of eigen under repr, even from another file: one row
    // becomes two.
    QTest::newRow("copy of a form") << QByteArray("eigen\tcmdok\t\tcaption\tOK\n")
                                    << QByteArray("@kopie\teigen\trepr\n") << true
                                    << "select group_concat(formular, ',') from Texte"
                                    << "eigen,repr";
    QTest::newRow("copy clashes with a row") << QByteArray("eigen\tcmdok\t\tcaption\tOK\nrepr\tcmdok\t\tcaption\tX\n")
                                             << QByteArray("@kopie\teigen\trepr\n") << false << ""
                                             << "";
}

void TestMakeTexte::erzeugen()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, ok);
    QFETCH(QString, abfrage);
    QFETCH(QString, erwartet);
    QTemporaryDir dir;
    QStringList args{dir.filePath("texte.db")};
    int n = 0;
    for (const QByteArray &inhalt : {a, b}) {
        // An empty table is no file at all, so the program gets just one input.
        if (inhalt.isEmpty())
            continue;
        // f is closed at the end of the pass, which flushes it before the program starts.
        QFile f(dir.filePath(QString("t%1.tsv").arg(++n)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        args << f.fileName();
    }
    QProcess p;
    p.start(QStringLiteral(FERMO_MAKE_TEXTE), args);
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.exitCode() == 0, ok);
    // A refused table leaves no text database behind.
    QCOMPARE(QFile::exists(dir.filePath("texte.db")), ok);
    if (!ok)
        return;
    {
        // db and q must be gone before removeDatabase, or Qt warns that the connection is still in
        // use; hence the inner block.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
        db.setDatabaseName(dir.filePath("texte.db"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(abfrage) && q.next());
        QCOMPARE(q.value(0).toString(), erwartet);
    }
    QSqlDatabase::removeDatabase("probe");
}

QTEST_MAIN(TestMakeTexte)
#include "tst_maketexte.moc"
