/*
 * Checks the password functions through Qt Test: the rules for new passwords, the salted hash
 * form, and stored values that must not be accepted. Table-driven tests take their rows from the
 * function of the same name with the suffix _data, which Qt Test runs first. The tests share no
 * state, because each one builds the hashes it needs.
 */
#include "plant/kennwort.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Kennwort;

class tst_kennwort : public QObject
{
    Q_OBJECT
private slots:
    void regeln_data();
    void regeln();
    void hashformPrueft();
    void fremdeFormenPruefenNichts_data();
    void fremdeFormenPruefenNichts();
    void leereFormOhneKennwort();
};

// The rows probe the edges of the range 48 to 122. Hyphen (45) and point (46) lie just below it
// and brace (123) just above, so all three are refused. The blank (32) is the exception: accepted
// between letters, refused at either end.
void tst_kennwort::regeln_data()
{
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<int>("regel");
    QTest::newRow("letters and digits") << "Abc123" << int(Regel::Ok);
    QTest::newRow("blank between letters") << "ab cd" << int(Regel::Ok);
    QTest::newRow("square brackets") << "[ab]" << int(Regel::Ok);
    QTest::newRow("codes 48 and 122") << "0z" << int(Regel::Ok);
    QTest::newRow("punctuation 58-64") << ":;<=>?@" << int(Regel::Ok);
    QTest::newRow("empty") << "" << int(Regel::Leer);
    QTest::newRow("umlaut") << "abä" << int(Regel::UngueltigesZeichen);
    QTest::newRow("sharp s") << "aß" << int(Regel::UngueltigesZeichen);
    QTest::newRow("hyphen") << "a-b" << int(Regel::UngueltigesZeichen);
    QTest::newRow("point") << "a.b" << int(Regel::UngueltigesZeichen);
    QTest::newRow("brace 123") << "a{" << int(Regel::UngueltigesZeichen);
    QTest::newRow("leading blank") << " abc" << int(Regel::UngueltigesZeichen);
    QTest::newRow("trailing blank") << "abc " << int(Regel::UngueltigesZeichen);
    QTest::newRow("blanks only") << "   " << int(Regel::UngueltigesZeichen);
}

void tst_kennwort::regeln()
{
    QFETCH(QString, kennwort);
    QFETCH(int, regel);
    // The enum travels as int, so the table needs no metatype for Regel; the column type and
    // QFETCH must both stay int.
    QCOMPARE(int(neuesKennwortPruefen(kennwort)), regel);
}

void tst_kennwort::hashformPrueft()
{
    QElapsedTimer t;
    t.start();
    const QString a = KennwortHashBilden(QStringLiteral("Geheim 1"));
    // The duration is only reported, so a slow machine cannot fail the test.
    qInfo("one hash: %lld ms", t.elapsed());
    const QString b = KennwortHashBilden(QStringLiteral("Geheim 1"));
    QVERIFY(a != b); // a new salt each time
    // Keeps the hash form shorter than the 200-character block that the foreign-form rows expect
    // to be refused.
    QVERIFY(a.size() < 200);
    QVERIFY(!a.contains(QStringLiteral("Geheim")));
    QVERIFY(istHashform(a));
    QVERIFY(KennwortPruefen(a, QStringLiteral("Geheim 1")));
    QVERIFY(KennwortPruefen(b, QStringLiteral("Geheim 1")));
    QVERIFY(!KennwortPruefen(a, QStringLiteral("geheim 1"))); // case matters
    // The candidate is compared untrimmed: one extra trailing blank makes it a different password.
    QVERIFY(!KennwortPruefen(a, QStringLiteral("Geheim 1 ")));
    QVERIFY(!KennwortPruefen(a, QString()));
    QVERIFY(BenutzerKennwortPruefen(a, QStringLiteral("Geheim 1")));
    QVERIFY(!BenutzerKennwortPruefen(a, QStringLiteral("Geheim1")));

    const QString ohne = KennwortHashBilden(OhneSperre);
    QVERIFY(KennwortPruefen(ohne, OhneSperre));
    QVERIFY(!KennwortPruefen(ohne, QStringLiteral("ohnesperre")));
}

void tst_kennwort::fremdeFormenPruefenNichts_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("kandidat");
    // The older programs' forms are never accepted, whatever they hold.
    QString block(200, u'#');
    block[0] = u'9';
    QTest::newRow("200-character block") << block << "ohneSperre";
    QTest::newRow("shifted characters") << "pjfxs"
                                        << "ohne";
    QTest::newRow("plain text") << "ohneSperre"
                                << "ohneSperre";
    // A valid form for "abc", so each row derived from it fails only because of its one
    // alteration.
    const QString echt = KennwortHashBilden(QStringLiteral("abc"));
    QString andereIterationen = echt;
    // If the form stopped containing "i=" plus Iterationen, replace would change nothing, and the
    // row would fail because the intact hash is accepted.
    andereIterationen.replace(QStringLiteral("i=%1").arg(Iterationen), QStringLiteral("i=1"));
    QTest::newRow("iterations changed") << andereIterationen << "abc";
    QTest::newRow("iterations absurd") << QString(echt).replace(QStringLiteral("i=%1").arg(Iterationen),
                                                                QStringLiteral("i=999999999"))
                                       << "abc";
    QTest::newRow("hash cut short") << echt.left(echt.size() - 4) << "abc";
    QTest::newRow("other scheme") << QString(echt).replace(QStringLiteral("sha256"), QStringLiteral("sha1")) << "abc";
}

void tst_kennwort::fremdeFormenPruefenNichts()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, kandidat);
    QVERIFY(!KennwortPruefen(gespeichert, kandidat));
    QVERIFY(!BenutzerKennwortPruefen(gespeichert, kandidat));
}

void tst_kennwort::leereFormOhneKennwort()
{
    // For an empty or blank-only form, OhneSperre is the candidate that matches; an empty
    // candidate does not.
    QVERIFY(KennwortPruefen(QString(), OhneSperre));
    QVERIFY(KennwortPruefen(QStringLiteral("  "), OhneSperre));
    QVERIFY(!KennwortPruefen(QString(), QString()));
    QVERIFY(!KennwortPruefen(QString(), QStringLiteral("x")));
    // An account without a stored form admits nobody.
    QVERIFY(!BenutzerKennwortPruefen(QString(), QString()));
}

QTEST_GUILESS_MAIN(tst_kennwort)
#include "tst_kennwort.moc"
