// The master-data windows saved with a value one character longer than its column takes: the
// field keeps the value within the column, the save goes through without a word, and no message
// ever shows the engine's own text. A save that meets a full disk says so in German.
#include "artikelfixture.h"
#include "kundenfixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A new address in the address window, its number, post code and name typed.
kunden *neueAdresse(KundenAnlage &a, const QString &kuerzel, const QString &name)
{
    // Address 1 exists before the window opens, so zeileWaehlen has a row to pick and the new
    // address starts from a window that already shows one.
    a.adresse("1", "Müller", "München");
    kunden *k = a.oeffnen();
    // A null window is handed back rather than checked here, because QVERIFY returns without a
    // value and does not fit a function that returns a pointer. Both callers verify the result
    // before they use it.
    if (!k)
        return nullptr;
    zeileWaehlen(k, "1");
    k->cmdneu->click();
    WindowFixture::tippen(k->txtkundenkuerzel, kuerzel, nullptr, WindowFixture::ersetzt());
    WindowFixture::tippen(k->txtkundenplz, QStringLiteral("89073"), nullptr, WindowFixture::ersetzt());
    // An empty name leaves the name field untouched, so the row that tests this field types its
    // own text there first.
    if (!name.isEmpty())
        WindowFixture::tippen(k->txtkundenname, name, nullptr, WindowFixture::ersetzt());
    return k;
}

// Collects the shown texts that carry the engine's English wording. "database or disk is full" is
// caught by "disk", while the German "Datenträger ist voll" passes. Returning the texts rather
// than a bool lets a failed QCOMPARE show what slipped through.
QStringList rohTexte(const ScriptedDialogs &d)
{
    QStringList roh;
    for (const QString &t : d.texts())
        if (t.contains(QStringLiteral("constraint failed")) || t.contains(QStringLiteral("disk")))
            roh << t;
    return roh;
}

} // namespace

class TestFeldgrenzen : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with eineZeileZuviel by the _data suffix and runs that test once for each
    // row, so the two names must change together.
    void eineZeileZuviel_data();
    void eineZeileZuviel();
    void volleFestplatte();
};

// Each row names the window, the object name that findChild looks up, the column as it is spelled
// in the SQL, and the column's width in characters. Column names and types here must match the
// QFETCH lines of the test.
void TestFeldgrenzen::eineZeileZuviel_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<int>("breite");
    // The address window: its lists that take typed text, and its lines.
    QTest::newRow("kunden: salutation") << "kunden"
                                        << "cbokundenanrede"
                                        << "Anrede" << 30;
    QTest::newRow("kunden: title") << "kunden"
                                   << "cbokundentitel"
                                   << "Titel" << 30;
    QTest::newRow("kunden: letter salutation") << "kunden"
                                               << "cbokundenbriefanrede"
                                               << "Briefanrede" << 60;
    QTest::newRow("kunden: trade") << "kunden"
                                   << "cbokundenbranche"
                                   << "Branche" << 60;
    QTest::newRow("kunden: first name") << "kunden"
                                        << "txtkundenvorname"
                                        << "Vorname" << 30;
    QTest::newRow("kunden: name") << "kunden"
                                  << "txtkundenname"
                                  << "Name" << 60;
    QTest::newRow("kunden: addition") << "kunden"
                                      << "txtkundennamezusatz"
                                      << "Namezusatz" << 60;
    QTest::newRow("kunden: street") << "kunden"
                                    << "txtkundenstrasse"
                                    << "Straße" << 60;
    QTest::newRow("kunden: town") << "kunden"
                                  << "txtkundenort"
                                  << "Ort" << 60;
    QTest::newRow("kunden: contact") << "kunden"
                                     << "txtkundenkontaktperson"
                                     << "Kontaktperson" << 60;
    QTest::newRow("kunden: opening hours") << "kunden"
                                           << "txtkundengeschäftszeit"
                                           << "Geschäftszeit" << 60;
    QTest::newRow("kunden: VAT id") << "kunden"
                                    << "txtkundenuid"
                                    << "UID" << 20;
    QTest::newRow("kunden: phone") << "kunden"
                                   << "txtkundentelefon"
                                   << "Telefon" << 30;
    QTest::newRow("kunden: mail") << "kunden"
                                  << "txtkundenemail"
                                  << "EMail" << 60;
    QTest::newRow("kunden: web") << "kunden"
                                 << "txtkundeninternet"
                                 << "Internet" << 60;
    // The article window: its lines and the label text of several lines.
    QTest::newRow("artikel: name") << "artikel"
                                   << "txtbezeichnung"
                                   << "bezeichnung" << 60;
    QTest::newRow("artikel: short name") << "artikel"
                                         << "txtKurzbezeichnung"
                                         << "kurzbezeichnung" << 10;
    QTest::newRow("artikel: contract name") << "artikel"
                                            << "txtBezeichnungVertrag"
                                            << "bezeichnungvertrag" << 30;
    QTest::newRow("artikel: label text") << "artikel"
                                         << "txtText"
                                         << "Text" << 255;
}

// Each row gets a fixture of its own. Both branches type the long text, save and read the column
// back into gespeichert, and the checks at the end serve both windows.
void TestFeldgrenzen::eineZeileZuviel()
{
    QFETCH(QString, fenster);
    QFETCH(QString, feld);
    QFETCH(QString, spalte);
    QFETCH(int, breite);
    // For a width of 10 this is ten "ä" and one "x", 11 characters in all. The "ä" takes two bytes
    // in UTF-8, so a limit counted in bytes would differ from one counted in characters. Only the
    // "x" lies beyond the column.
    const QString zuLang = QString(breite, u'ä') + u'x';
    QVariant gespeichert;
    if (fenster == u"kunden") {
        KundenAnlage a;
        kunden *k =
            neueAdresse(a, QStringLiteral("FG1"), feld != u"txtkundenname" ? QStringLiteral("Grenz") : QString());
        QVERIFY(k);
        QWidget *w = k->findChild<QWidget *>(feld);
        QVERIFY(w);
        k->tabKunden->setCurrentIndex(0);
        showPagesHolding(w, k);
        WindowFixture::tippen(w, zuLang, nullptr, WindowFixture::ersetzt());
        klicken(k->cmdok);
        // The texts are compared before the count, so a failure names the engine's message and not
        // just a number.
        QCOMPARE(rohTexte(a.env.dialogs()), QStringList());
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        // A column name cannot be bound as a parameter, so it is put into the statement in quotes.
        // The row is found by the FG1 typed in neueAdresse.
        gespeichert = a.wert(QStringLiteral("select \"%1\" from Kunden where \"kürzel\" = 'FG1'").arg(spalte));
        // The address row holds the same text.
        if (spalte != u"Internet" && spalte != u"EMail" && spalte != u"UID" && spalte != u"Telefon")
            QCOMPARE(a.wert(QStringLiteral("select a.\"%1\" from Adressen a join Kunden k on a.Kunde = k.Lnummer "
                                           "where k.\"kürzel\" = 'FG1'")
                                .arg(spalte)),
                     gespeichert);
    } else {
        ArtikelAnlage a;
        artikel *w = a.oeffnen();
        QVERIFY(w);
        w->cmdneu->click();
        // The name and short name get short fillers unless one of them is under test, so the long
        // text is the only one that exceeds its column.
        if (feld != u"txtbezeichnung")
            w->txtbezeichnung->setText(QStringLiteral("Grenz"));
        if (feld != u"txtKurzbezeichnung")
            w->txtKurzbezeichnung->setText(QStringLiteral("Gr"));
        QWidget *f = w->findChild<QWidget *>(feld);
        QVERIFY(f);
        showPagesHolding(f, w);
        WindowFixture::betreten(f, WindowFixture::Eingabe::Maus);
        // The two editor classes share no base with selectAll, hence the cast. An article row must
        // therefore name a QPlainTextEdit or a QLineEdit. Selecting everything makes the typed
        // text replace what is there.
        if (auto *p = qobject_cast<QPlainTextEdit *>(f))
            p->selectAll();
        else
            qobject_cast<QLineEdit *>(f)->selectAll();
        schreiben(f, zuLang);
        w->cmdok->click();
        QCOMPARE(rohTexte(a.env.dialogs()), QStringList());
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        // No key was typed for the article, so its number is taken from the window's current
        // record after the save.
        gespeichert = a.wert(QStringLiteral("select \"%1\" from Artikel where lnummer = ?").arg(spalte),
                             {w->datArtikel->field(QStringLiteral("lnummer"))});
    }
    QVERIFY2(gespeichert.isValid(), "nothing saved");
    // An empty or null value must be refused here, since the prefix check below would accept it.
    // Text shorter than the width passes.
    QVERIFY2(!gespeichert.toString().isEmpty() && gespeichert.toString().size() <= breite,
             qPrintable(gespeichert.toString()));
    // What was kept must be an unchanged beginning of the typed text: ten "ä" pass for a width of
    // 10, "äx" does not.
    QVERIFY(zuLang.startsWith(gespeichert.toString()));
}

// The disk fills up while an address is saved: the window's save message with the German
// description, never the engine's "database or disk is full".
void TestFeldgrenzen::volleFestplatte()
{
    KundenAnlage a;
    kunden *k = neueAdresse(a, QStringLiteral("FG2"), QStringLiteral("Voll"));
    QVERIFY(k);
    // The long remark makes the new row need fresh pages: at 4096 bytes a page, 200000 characters
    // take about 49.
    k->txtkundenanmerkung->setPlainText(QString(200000, u'x'));
    // The limit is set to the present size, so the database file cannot grow any further. SQLite
    // keeps max_page_count per connection, and it is set only now, after the fixture has done its
    // own writing.
    const int seiten = a.wert(QStringLiteral("pragma page_count")).toInt();
    a.wert(QStringLiteral("pragma max_page_count = %1").arg(seiten));
    // The expected message is registered before the click, because the dialog comes up while the
    // click is still being handled.
    a.env.dialogs().expectMessage(
        Dialogs::Answer::Ok, QStringLiteral("Die Adresse konnte nicht gespeichert werden.\n\n3026: Der Datenträger "
                                            "ist voll; die Daten konnten nicht geschrieben werden"));
    klicken(k->cmdok);
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(rohTexte(a.env.dialogs()), QStringList());
    // The failed save must leave no part of the new address behind in Kunden.
    QCOMPARE(a.wert(QStringLiteral("select count(*) from Kunden where \"kürzel\" = 'FG2'")).toInt(), 0);
}

// The class with Q_OBJECT is declared in this source file, so the generated moc code is included
// below it, where the declaration is already known.
QTEST_MAIN(TestFeldgrenzen)
#include "tst_feldgrenzen.moc"
