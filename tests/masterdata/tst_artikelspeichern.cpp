/*
 * Drives the article window through its widgets and handlers, and compares what it shows with what
 * the database holds. A test builds its data with an ArtikelAnlage, opens the window from it,
 * types, clicks or sets fields, and then reads the columns back by direct SQL, past the window's
 * own loading code. Dialogs are answered from a queue: an expectation has to be queued before the
 * step that opens the dialog, and afterwards pending() shows whether it was used and shown() what
 * came up. The tests at the end take their columns from the window's storedFields(), so a new
 * field is covered without being named there. Settings in g() are shared state that the window
 * reads, so the tests set them before the step that needs them.
 */
#include "artikelfixture.h"
#include "comparable.h"
#include "eingabe.h"

#include "common/datacontrol.h"
#include "common/texte.h"
#include "platform/richtext.h"
#include "platform/vbcolor.h"
#include "ui/colorswatch.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"
#include "ui/richtexttools.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextImageFormat>

// Writing articles: the field checks of the general, prices and settings pages, save and reload,
// new, copy and delete, the dialogs of the settings page and the article text.
class TestArtikelSpeichern : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot before each test function and before each data row; it is not a test
    // of its own.
    void init();
    // A slot ending in _data fills the table for the slot of the same name without that ending,
    // which then runs once per row.
    void feldpruefung_data();
    void feldpruefung();
    void satzpruefungZeigtErsteSeite();
    void speichernUndLaden();
    void langeListe();
    void nummernvorschlag_data();
    void nummernvorschlag();
    void neuUndOk();
    void okMitFalschemFeld();
    void leereListe();
    void getippteWerte();
    void doppelteNummer();
    void abgelehnteAenderungLaesstAlles();
    void kopieren();
    void loeschen_data();
    void loeschen();
    void nurLesen();
    void einstellungenDialoge();
    void artikeltext();
    void grafikNichtLesbar();
    void fieldTable();
    void copyKeepsEveryField();
    void newAfterFullCarriesNothing();
};

namespace {

// Returns the first part of a field's message, the text "fehler1". The second part, "fehler2", is
// checked separately where the whole message matters.
QString meldung(const QString &element)
{
    return textlesen(QStringLiteral("artikel"), element, {}, QStringLiteral("fehler1"));
}

// Reads one column of one article straight from the table. The name is pasted in as a quoted
// identifier because a bound parameter can stand for a value but not for a column; the article's
// key is bound.
QVariant spalte(ArtikelAnlage &a, qint64 artikel, const QString &name)
{
    return a.wert(QStringLiteral("select \"%1\" from Artikel where lnummer = ?").arg(name), {artikel});
}

// Every stored field of the article but the number and the look-ups a value of its own, none
// a new article's preset: the tiers rise, the article is inactive and settled by dry matter
// (which excludes settling by a basis), and a box a new article ticks is in its third state.
void everyFieldFilled(ArtikelAnlage &a, const artikel *w, qint64 k)
{
    using K = RecordField::Kind;
    using Stored = RecordField::NumberFormat::Stored;
    // Counts the skipped fields too, so a value follows the field's position in storedFields():
    // the fifth field gets "w5" if it is text, 5.25 if it is an amount. Amounts therefore rise in
    // field order, which makes the tiers rise.
    int n = 0;
    for (const RecordField &f : w->storedFields()) {
        ++n;
        const QVariant preset = f.preset ? f.preset() : QVariant();
        QVariant v;
        switch (f.kind) {
        case K::Verbatim:
        case K::Line:
            v = QStringLiteral("w%1").arg(n);
            break;
        case K::Number:
            // Whole-number columns get a plain 3, the others the stored form of an amount. A
            // quarter is exact in binary, so n + 0.25 reaches fromDouble without a rounding error.
            v = f.format->stored == Stored::Whole ? QVariant(3) : Currency::fromDouble(n + 0.25).toSql();
            break;
        case K::Tristate:
            // A field without a preset has an invalid variant here, whose toInt() is 0, so it gets
            // 1. A preset of 1 leads to 2, the value a partly checked box stands for. Either way
            // the result differs from the preset.
            v = qstrcmp(f.column, "Aktiv") == 0 || qstrcmp(f.column, "Verrechnungtmbasis") == 0 ? 0
                : preset.toInt() == 1                                                           ? 2
                                                                                                : 1;
            break;
        case K::Entry:
            v = 2;
            break;
        case K::Colour:
        case K::FontColour:
            // The position is added to a fixed base, so no two colour fields share a value: the
            // fifth field would get 0x00A005.
            v = 0x00A000 + n;
            break;
        case K::Option:
            v = 0;
            break;
        case K::FontName:
            // One of the three fonts that init() offers, so the window can find the name in its
            // list when it loads the article.
            v = QStringLiteral("Liberation Serif");
            break;
        case K::FontSize:
            v = Currency::fromDouble(17).toSql();
            break;
        case K::Bold:
        case K::Italic:
        case K::Underline:
        case K::StrikeOut:
            // The font attributes store "on" as -1, while check boxes store it as 1.
            v = -1;
            break;
        case K::RichText:
            v = QString(QLatin1String(""));
            break;
        default:
            // The number and the look-ups.
            continue;
        }
        // Written past the window: an article already loaded still shows its old values. Callers
        // have to load it again, or switch to the list that holds it, before they look at the
        // fields. The article is also inactive from here on.
        a.exec(QStringLiteral("update Artikel set \"%1\" = ? where lnummer = ?").arg(QString::fromUtf8(f.column)),
               {v, k});
    }
}

// Counts the rows in all price lists, active or not, so a row kept for an inactive list is
// included.
int preiszeilen(ArtikelAnlage &a, qint64 artikel)
{
    return a.wert("select count(*) from Preise where artikel = ?", {artikel}).toInt();
}

} // namespace

void TestArtikelSpeichern::init()
{
    // A fixed font list makes the tests independent of the fonts installed on the machine. Its
    // three names are what the font box is counted against, and the fonts stored by the tests are
    // taken from it.
    RichTextTools::setScreenFonts(
        QStringList{QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Liberation Serif")});
}

// A value typed into a field and left: it passes, or the field's message comes with its page in
// front and the focus back in the field.
void TestArtikelSpeichern::feldpruefung_data()
{
    // "feld" is the widget's object name and has to match it exactly for findChild. "element" is
    // the key of the message text, which can be spelt differently or be shared by a group of
    // widgets: txtinhalt3 reports under "txtinhalt", txtPreis_0 under "txtpreis".
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("element"); // empty: passes
    // Index of the tab page that holds the field, counted from 0: general, prices, settings.
    QTest::addColumn<int>("seite");
    QTest::newRow("Nummer mit Blanks außen") << "txtKürzel"
                                             << "  12  "
                                             << "" << 0;
    QTest::newRow("Nummer leer") << "txtKürzel"
                                 << ""
                                 << "txtkürzel" << 0;
    // Blanks alone count as empty and lead to the same message as the row before, whereas blanks
    // around a number are accepted.
    QTest::newRow("Nummer nur Blanks") << "txtKürzel"
                                       << "   "
                                       << "txtkürzel" << 0;
    QTest::newRow("Nummer mit Blank innen") << "txtKürzel"
                                            << "1 2"
                                            << "txtkürzel" << 0;
    QTest::newRow("Bezeichnung Blanks") << "txtbezeichnung"
                                        << "  "
                                        << "txtbezeichnung" << 0;
    QTest::newRow("Kurzbezeichnung leer") << "txtKurzbezeichnung"
                                          << ""
                                          << "txtKurzbezeichnung" << 0;
    QTest::newRow("TM 999,99") << "txtTM"
                               << "999,99"
                               << "" << 0;
    // The third decimal is dropped, not rounded: 999,999 rounded to two places would be 1000,00,
    // which the next row shows to be refused.
    QTest::newRow("TM 999,999 gekürzt") << "txtTM"
                                        << "999,999"
                                        << "" << 0;
    QTest::newRow("TM 1000") << "txtTM"
                             << "1000"
                             << "txtTM" << 0;
    QTest::newRow("TM negativ") << "txtTM"
                                << "-1"
                                << "txtTM" << 0;
    // This row and the next hold the two sides of the limit: 4 is the last value accepted, 5 the
    // first refused.
    QTest::newRow("Nachkommastellen 4") << "txtkommamenge"
                                        << "4"
                                        << "" << 0;
    QTest::newRow("Nachkommastellen 5") << "txtkommamenge"
                                        << "5"
                                        << "txtkommamenge" << 0;
    QTest::newRow("Inhalt Höchstwert") << "txtinhalt2"
                                       << "999999999,99"
                                       << "" << 0;
    QTest::newRow("Inhalt zu groß") << "txtinhalt3"
                                    << "1000000000"
                                    << "txtinhalt" << 0;
    QTest::newRow("Preis-Nachkommastellen 5") << "txtkommapreis"
                                              << "5"
                                              << "txtkommapreis" << 1;
    QTest::newRow("Staffel zu groß") << "txtmenge3"
                                     << "1000000000"
                                     << "txtmenge" << 1;
    // A tier of 0 is accepted; there is no lower limit above zero.
    QTest::newRow("Staffel 0") << "txtmenge1"
                               << "0"
                               << "" << 1;
    QTest::newRow("Preis zu groß") << "txtPreis_0"
                                   << "1000000"
                                   << "txtpreis" << 1;
    // A decimal point is accepted as well as the comma of the other rows. The row proves that no
    // message comes, not which value the field then holds.
    QTest::newRow("Preis mit Punkt") << "txtpreis2_0"
                                     << "12.5"
                                     << "" << 1;
    QTest::newRow("TM-Basis 101") << "txttmbasis"
                                  << "101"
                                  << "txttmbasis" << 1;
    QTest::newRow("Zuschlag 150") << "txttmzuschlag"
                                  << "150"
                                  << "txttmzuschlag" << 1;
    // This row and the next are wrong by their fractions: cut to whole numbers, 100,5 and -0,5
    // would be 100 and 0. The range has to be checked on the full value.
    QTest::newRow("Zuschlag 100,5") << "txttmzuschlag"
                                    << "100,5"
                                    << "txttmzuschlag" << 1;
    QTest::newRow("Zuschlag -0,5") << "txttmzuschlag"
                                   << "-0,5"
                                   << "txttmzuschlag" << 1;
    QTest::newRow("Abschlag 100,5 als Wert") << "txttmabschlag"
                                             << "100,5"
                                             << "txttmabschlag" << 1;
    // The upper limit itself is accepted, in contrast to 100,5 in the row before.
    QTest::newRow("Abschlag 100") << "txttmabschlag"
                                  << "100"
                                  << "" << 1;
    // Row and column take at most two digits: 99 passes, 100 gives the message.
    QTest::newRow("Zeile 99") << "txtzeile"
                              << "99"
                              << "" << 2;
    QTest::newRow("Zeile 100") << "txtzeile"
                               << "100"
                               << "txtzeile" << 2;
    QTest::newRow("Spalte 100") << "txtspalte"
                                << "100"
                                << "txtspalte" << 2;
    QTest::newRow("Sollwert zu groß") << "txtSollWert"
                                      << "1000000000"
                                      << "txtSollwert" << 2;
}

void TestArtikelSpeichern::feldpruefung()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, element);
    QFETCH(int, seite);
    ArtikelAnlage a;
    // The article is valid as created, so a message that comes up can be put down to the one field
    // changed below.
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    auto *f = w->findChild<QLineEdit *>(feld);
    QVERIFY(f);
    // The page has to be in front before typing, since Qt gives no focus to a widget on a hidden
    // page and the check runs when the focus leaves the field.
    w->tabArtikel->setCurrentIndex(seite);
    WindowFixture::tippen(f, eingabe, nullptr, WindowFixture::zeichenweise());
    // Queued before the field is left, because leaving it runs the check that opens the message.
    if (!element.isEmpty())
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung(element));
    // Left for the close button, which checks nothing of its own.
    WindowFixture::betreten(w->cmdschliessen, WindowFixture::Eingabe::Maus);
    // Nothing pending means an expected message did come up. The number of dialogs shown, checked
    // in both branches below, rules out additional ones.
    QCOMPARE(a.env.dialogs().pending(), 0);
    if (element.isEmpty()) {
        QCOMPARE(a.env.dialogs().shown().size(), 0);
        QCOMPARE(w->EingabeFehler, 0);
        return;
    }
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    // The expectation was given the "fehler1" text; here the same message must carry the "fehler2"
    // text as well.
    QVERIFY(a.env.dialogs().shown().first().text.contains(
        textlesen(QStringLiteral("artikel"), element, {}, QStringLiteral("fehler2"))));
    QCOMPARE(w->EingabeFehler, 1);
    QCOMPARE(w->tabArtikel->currentIndex(), seite);
    // The cast gives both sides of QCOMPARE the same type, which the macro requires.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f));
}

// The record check before a save brings the general page forward for its first wrong field and
// checks nothing after it.
void TestArtikelSpeichern::satzpruefungZeigtErsteSeite()
{
    ArtikelAnlage a;
    const qint64 k = a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    // Leaving the article with an empty number and name: one message, the first field's.
    w->txtKuerzel->clear();
    w->txtbezeichnung->clear();
    // Starts on another page, so that finding page 0 in front at the end can only be the work of
    // the check.
    w->tabArtikel->setCurrentIndex(1);
    // The handler is called directly and not by a user action, so the state it runs in is set by
    // hand.
    w->FeldPruefung = 1;
    w->SpeicherStatus = 1;
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung(QStringLiteral("txtkürzel")));
    // Passed by reference. It starts at 1, so the 0 found afterwards was put there by the handler,
    // which refuses the save in this way.
    int aktion = 1;
    w->datArtikel_Validate(aktion, 0);
    QCOMPARE(aktion, 0);
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(w->tabArtikel->currentIndex(), 0);
    // The stored number is still the old one: the refused save wrote nothing.
    QCOMPARE(spalte(a, k, "kürzel").toString(), QStringLiteral("A1"));
}

// Every field written goes into its column and comes back on the next load; the prices of the
// lists shown are rewritten, those of a list no longer active stay.
void TestArtikelSpeichern::speichernUndLaden()
{
    ArtikelAnlage a;
    // Six lists are added to list 1, which is already there. That makes the seven active lists
    // counted further down.
    a.preislisten({2, 3, 4, 5, 6, 7});
    // List 9 is inactive. The save must leave its price of 4.5 alone, although it rewrites the
    // prices of the other lists.
    a.exec("insert into Preislisten (Nummer, Bezeichnung, netto, Aktiv, Status) values (9, 'alt', 1, 0, 0)");
    // The values for text1 and status are there to be lost: the save is expected to reset them to
    // an empty text and 0.
    const qint64 k = a.artikelAnlegen("A1", "Apfel", {{"text1", "weg"}, {"status", 3}});
    a.preis(k, 9, 4.5);
    a.preis(k, 1, 1.0);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    // Number, name, picture path and bar code are set with blanks around them and are expected
    // back trimmed, so " B7 " is stored as "B7".
    w->txtKuerzel->setText(QStringLiteral(" B7 "));
    w->txtbezeichnung->setText(QStringLiteral(" Birne "));
    w->txtKurzbezeichnung->setText(QStringLiteral("Bir"));
    // The exception to the trimming: this text keeps its outer blanks, both in the column and
    // after loading.
    w->txtBezeichnungVertrag->setText(QStringLiteral(" Vertrag "));
    w->chkZuordnungVertrag->setChecked(true);
    w->chkaktiv->setChecked(false);
    w->chkkomponente->setChecked(true);
    w->txtTM->setValue(Currency::fromDouble(35.5));
    w->txtinhalt1->setValue(Currency::fromDouble(25));
    w->txtmenge2->setValue(Currency::fromDouble(100));
    // This option is stored as 0 in Verrechnungeinheit, and the reload below has to select it
    // again from that 0.
    w->optverrechnung2->setChecked(true);
    w->txttmzuschlag->setValue(Currency::fromDouble(2.5));
    w->txtzeile->setValue(Currency::fromDouble(3));
    w->txtspalte->setValue(Currency::fromDouble(4));
    // The column holds whole numbers and the fraction is cut off: 1234.56 is stored as 1234, where
    // rounding would give 1235. After loading, the field shows 1234 too.
    w->txtSollWert->setValue(Currency::fromDouble(1234.56));
    w->txtText->setPlainText(QStringLiteral("Knopf"));
    QFont schrift(QStringLiteral("Liberation Serif"), 12);
    schrift.setBold(true);
    w->txtText->setFont(schrift);
    // Stored colours keep red in the lowest byte and blue in the third, the reverse of the usual
    // RGB notation. Red is therefore expected as 255 and the blue of the next line as 0xFF0000.
    w->txthintergrund->setColor(Qt::red);
    w->txtFarbe->setColor(QColor(0, 0, 255));
    w->txtbild->setText(QStringLiteral("  /bilder/apfel.bmp "));
    // For this box and the next the stored value is the index of the selected entry, so index 7 is
    // expected as 7.
    w->cbopunktgroesse->setCurrentIndex(7);
    w->cbostrichstaerkesoll->setCurrentIndex(5);
    w->chkSummenRabatt2->setChecked(true);
    w->txtanmerkung->setPlainText(QStringLiteral("Bemerkung"));
    w->txtBarCode->setText(QStringLiteral(" 4001 "));
    // Prices of the second visible row and, after scrolling, of the seventh list.
    WindowFixture::betreten(w->txtPreis[1], WindowFixture::Eingabe::Maus);
    w->txtPreis[1]->setValue(Currency::fromDouble(2.25));
    w->txtpreis3[1]->setValue(Currency::fromDouble(1.75));
    // The focus goes on to another field before the save, as it would for a user who has finished
    // with the prices.
    WindowFixture::betreten(w->txtkommapreis, WindowFixture::Eingabe::Maus);
    w->speichernartikel();
    QCOMPARE(w->SpeicherFehler, 0);
    QCOMPARE(a.env.dialogs().shown().size(), 0);

    // Column and expected value in pairs. Amounts are given in their stored form through toSql(),
    // and whole numbers may be plain ints because QVariant compares numbers of different integer
    // types by value.
    const struct
    {
        const char *spalte;
        QVariant wert;
    } erwartet[] = {
        {"kürzel", "B7"},
        {"bezeichnung", "Birne"},
        {"bezeichnungvertrag", " Vertrag "},
        {"Zuordnungvertrag", 1},
        {"Aktiv", 0},
        {"Komponente", 1},
        {"status", 0},
        {"text1", ""},
        {"TM", Currency::fromDouble(35.5).toSql()},
        {"Inhalt1", Currency::fromDouble(25).toSql()},
        {"menge2", Currency::fromDouble(100).toSql()},
        {"Verrechnungeinheit", 0},
        {"Zuschlagtmbasis", Currency::fromDouble(2.5).toSql()},
        {"Zeile", 3},
        {"Spalte", 4},
        {"GrafikSollwert", 1234},
        {"Text", "Knopf"},
        {"Schriftname", "Liberation Serif"},
        {"Schriftgröße", Currency::fromDouble(12).toSql()},
        {"Schriftfett", -1},
        {"Schriftkursiv", 0},
        {"Hintergrundfarbe", 255},
        {"GrafikFarbe", 0xFF0000},
        {"bild", "/bilder/apfel.bmp"},
        {"punktgröße", 7},
        {"Strichstärkesoll", 5},
        {"summenrabattfähig2", 1},
        {"Anmerkung", "Bemerkung"},
        {"barcode", "4001"},
        {"artikeltext", ""},
    };
    // QVERIFY2 carries the column's name and its stored value into the failure message; a plain
    // comparison in a loop would not tell which entry failed.
    for (const auto &e : erwartet)
        QVERIFY2(spalte(a, k, QString::fromUtf8(e.spalte)) == e.wert,
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(e.spalte),
                                                         spalte(a, k, QString::fromUtf8(e.spalte)).toString())));
    QVERIFY(!a.wert("select DatumAenderung from Artikel where lnummer = ?", {k}).isNull());
    // Seven active lists, seven rows; the inactive list's row is still there.
    QCOMPARE(preiszeilen(a, k), 8);
    // Looks a price up by the list's visible number. Preise refers to a list by its key lnummer,
    // hence the join; the column name is pasted in because it cannot be bound.
    const auto preis = [&](int liste, const char *feld) {
        return Currency::fromSql(a.wert(QStringLiteral("select %1 from Preise p join Preislisten l on l.lnummer = "
                                                       "p.preisliste where p.artikel = ? and l.nummer = ?")
                                            .arg(QString::fromUtf8(feld)),
                                        {k, liste}));
    };
    // The inactive list's price has come through the save unchanged.
    QCOMPARE(preis(9, "preis"), Currency::fromDouble(4.5));
    QCOMPARE(preis(1, "preis"), Currency::fromDouble(1.0));
    QCOMPARE(preis(2, "preis"), Currency::fromDouble(2.25));
    QCOMPARE(preis(2, "preis3"), Currency::fromDouble(1.75));
    // List 7 had no price and none was entered, so it reads as zero. That its row was written is
    // shown by the row count above, not by this line.
    QCOMPARE(preis(7, "preis"), Currency());

    // Loaded again, the fields show what was stored.
    w->ladenartikel();
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("B7"));
    QCOMPARE(w->txtBezeichnungVertrag->text(), QStringLiteral(" Vertrag "));
    QVERIFY(!w->chkaktiv->isChecked());
    QCOMPARE(w->txtTM->value(), Currency::fromDouble(35.5));
    QVERIFY(w->optverrechnung2->isChecked());
    QCOMPARE(w->txtSollWert->value(), Currency::fromDouble(1234));
    QCOMPARE(w->txtText->font().family(), QStringLiteral("Liberation Serif"));
    QVERIFY(w->txtText->font().bold());
    QCOMPARE(w->txthintergrund->color(), QColor(Qt::red));
    QCOMPARE(w->cbopunktgroesse->currentIndex(), 7);
    QCOMPARE(w->txtPreis[1]->value(), Currency::fromDouble(2.25));
    QCOMPARE(w->txtpreis3[1]->value(), Currency::fromDouble(1.75));
}

// The number proposed for a new article, from the greatest number in text order.
// Over 150 articles the list is read as it is shown: an article far down it is found, loaded into
// the fields, saved, and the list stands on it with the stored text.
void TestArtikelSpeichern::langeListe()
{
    ArtikelAnlage a;
    qint64 weit = 0;
    for (int i = 0; i < 150; ++i) {
        // Padded to three digits so that text order and numeric order agree: 7 becomes "007", and
        // the articles run from A000 to A149.
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
        const qint64 k = a.artikelAnlegen(u'A' + n, QStringLiteral("Ware ") + n);
        if (i == 140)
            weit = k;
    }
    artikel *w = a.oeffnen();
    QVERIFY(w);
    DataControl *d = w->datArtikel;
    // The condition the test rests on: the list has not been read to its end yet. With all rows
    // already there, finding the far article would prove nothing.
    QVERIFY(d->rowCount() < 150);
    // The row lies beyond those read so far, so the search has to read on until it meets the key.
    const int r = d->rowOf(QStringLiteral("lnummer"), weit);
    // The 140 articles A000 to A139 come before A140, so its row, counted from 0, is at least 140.
    QVERIFY(r >= 140);
    // Moving the list is enough to load the article: the fields are checked next without a call to
    // ladenartikel().
    QVERIFY(d->moveTo(r));
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("A140"));
    QCOMPARE(w->txtbezeichnung->text(), QStringLiteral("Ware 140"));
    w->txtbezeichnung->setText(QStringLiteral("Ware weit unten"));
    w->speichernartikel();
    QCOMPARE(w->SpeicherFehler, 0);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    // The new name is checked in the table first and then in the list's own row, since the list
    // could still hold the text it read before the save.
    QCOMPARE(a.wert("select bezeichnung from Artikel where lnummer = ?", {weit}).toString(),
             QStringLiteral("Ware weit unten"));
    QCOMPARE(d->field(QStringLiteral("lnummer")).toLongLong(), weit);
    QCOMPARE(d->value(d->currentRow(), QStringLiteral("bezeichnung")).toString(), QStringLiteral("Ware weit unten"));
    // The count covers the active articles alone, so the built-in article, whose aktiv is -1, is
    // not part of it.
    QCOMPARE(d->recordCount(), a.wert("select count(*) from Artikel where aktiv = 1").toInt());
}

void TestArtikelSpeichern::nummernvorschlag_data()
{
    QTest::addColumn<QStringList>("nummern");
    QTest::addColumn<QString>("vorschlag");
    // With no other article the built-in number 0 is the greatest, and 0 + 1 gives 1.
    QTest::newRow("nur der eingebaute Artikel 0") << QStringList{} << "1";
    QTest::newRow("1 bis 9") << QStringList{"1", "2", "9"} << "10";
    // Numbers are compared as text, where "9" comes after "10" because its first character is
    // greater. The proposal is again 9 + 1 = 10, although 10 is taken.
    QTest::newRow("1 bis 10: 10 noch einmal") << QStringList{"1", "9", "10"} << "10";
    // As text "A17" comes after "5". It is not a number that can be counted on from, so the field
    // stays empty.
    QTest::newRow("Buchstabe zuerst: nichts") << QStringList{"5", "A17"} << "";
    // "12.5" is the greater text. One is added to the value and the fraction is kept, written with
    // a point.
    QTest::newRow("12.5") << QStringList{"1", "12.5"} << "13.5";
}

void TestArtikelSpeichern::nummernvorschlag()
{
    QFETCH(QStringList, nummern);
    QFETCH(QString, vorschlag);
    ArtikelAnlage a;
    for (const QString &n : nummern)
        a.artikelAnlegen(n, QStringLiteral("Artikel ") + n);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    // Emptied first, so that what stands in the field afterwards is the proposal and not the
    // number of the article loaded on opening.
    w->txtKuerzel->clear();
    w->neueartikelnummer();
    QCOMPARE(w->txtKuerzel->text(), vorschlag);
}

// New: the defaults, zero prices in each active list, the list's layout for entering; OK adds the
// article once with both stamps and shows it in list mode.
void TestArtikelSpeichern::neuUndOk()
{
    ArtikelAnlage a;
    a.preislisten({2, 3, 4});
    // Comes back as LNrAnlage of the new article, which is how the second stamp is recognised
    // below.
    g().ProgramTypeNr = 7;
    // The bar code and the price exist to show that a new article takes over neither from the
    // article shown before it.
    const qint64 alt = a.artikelAnlegen("5", "Apfel", {{"barcode", "999"}});
    a.preis(alt, 1, 3.0);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    w->cmdneu->click();
    // Mode 4 is the entry of a new article, mode 3 the list. The cast to int lets the value be
    // compared with a plain number.
    QCOMPARE(int(w->Bearbeitungsmodus), 4);
    // One more than the greatest number in the table, 5.
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("6"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->txtKuerzel));
    QVERIFY(w->cmdok->isEnabled());
    QVERIFY(!w->cmdneu->isEnabled());
    QVERIFY(w->chkkomponente->isChecked());
    QCOMPARE(w->txttmbasis->value(), Currency::fromDouble(30));
    QCOMPARE(w->cbopunktgroesse->currentIndex(), 4);
    QCOMPARE(w->txthintergrund->vbColor(), 255);
    QVERIFY(w->txtBarCode->text().isEmpty());
    // Four active lists fill the price rows 0 to 3, so row 4 is the first that is switched off.
    QVERIFY(w->txtPreis[3]->isEnabled());
    QVERIFY(!w->txtPreis[4]->isEnabled());
    QCOMPARE(w->txtPreis[0]->value(), Currency());
    // The look-up keeps the key of its selected row in its tag. A new article starts on the
    // built-in customer, the row with aktiv = -1.
    QCOMPARE(w->cboLieferant->tag().toLongLong(), a.wert("select lnummer from Kunden where aktiv = -1").toLongLong());

    w->txtbezeichnung->setText(QStringLiteral("Birne"));
    w->txtKurzbezeichnung->setText(QStringLiteral("Birne"));
    WindowFixture::betreten(w->txtPreis[2], WindowFixture::Eingabe::Maus);
    w->txtPreis[2]->setValue(Currency::fromDouble(7));
    w->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    // The key is given by the database on insert, so the new article is looked up by its number.
    const qint64 neu = a.wert("select lnummer from Artikel where \"kürzel\" = '6'").toLongLong();
    QVERIFY(neu > 0);
    QCOMPARE(int(w->Bearbeitungsmodus), 3);
    QCOMPARE(w->datArtikel->field(QStringLiteral("lnummer")).toLongLong(), neu);
    QCOMPARE(w->txtbezeichnung->text(), QStringLiteral("Birne"));
    QVERIFY(!spalte(a, neu, "DatumAnlage").isNull());
    QCOMPARE(spalte(a, neu, "LNrAnlage").toInt(), 7);
    // A price row was written for each of the four active lists, though a price was entered in one
    // of them.
    QCOMPARE(preiszeilen(a, neu), 4);
    // Exactly one row may hold 7: the price must not spread to the other lists.
    QCOMPARE(
        a.wert("select count(*) from Preise where artikel = ? and preis = ?", {neu, Currency::fromDouble(7).toSql()})
            .toInt(),
        1);
    // The older article still has the single price row it was given at the start.
    QCOMPARE(preiszeilen(a, alt), 1);
    QVERIFY(w->cmdneu->isEnabled());
}

// OK clicked while a field is wrong: one message, that field's; nothing added, the entry stays.
void TestArtikelSpeichern::okMitFalschemFeld()
{
    ArtikelAnlage a;
    a.artikelAnlegen("1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    w->cmdneu->click();
    // The short name is left empty on purpose; it is the wrong field that OK has to find.
    WindowFixture::tippen(w->txtbezeichnung, QStringLiteral("Birne"), nullptr, WindowFixture::zeichenweise());
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung(QStringLiteral("txtKurzbezeichnung")));
    // A mouse click, unlike click(), also moves the focus to the button. A field's check on
    // leaving and the check by OK thus meet in one step, and together they may give one message.
    QTest::mouseClick(w->cmdok, Qt::LeftButton);
    // Lets events still in the queue run before the dialogs are counted, so a second message that
    // comes late would be noticed.
    QCoreApplication::processEvents();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.env.dialogs().shown().size(), 1);
    QCOMPARE(int(w->Bearbeitungsmodus), 4);
    QCOMPARE(w->txtbezeichnung->text(), QStringLiteral("Birne"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->txtKurzbezeichnung));
    // The condition leaves out the built-in article, so the one counted is the "1" created above.
    QCOMPARE(a.wert("select count(*) from Artikel where aktiv <> -1").toInt(), 1);
    // Given up, the list's article comes back.
    w->cmdschliessen->click();
    // During an entry the close button gives up the entry and goes back to the list; the window
    // stays open and shows the list's article.
    QCOMPARE(int(w->Bearbeitungsmodus), 3);
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("1"));
}

// In an empty list a new article becomes the list's only row, shown in list mode; deleting it
// again leaves the defaults of a new article with the fields off.
void TestArtikelSpeichern::leereListe()
{
    ArtikelAnlage a;
    artikel *w = a.oeffnen();
    QVERIFY(w);
    // The built-in article is in the table but not in the list, so there is nothing to edit or
    // delete.
    QVERIFY(!w->txtKuerzel->isEnabled());
    QVERIFY(!w->cmdloeschen->isEnabled());
    QVERIFY(!w->cmdFarbe->isEnabled());
    w->cmdneu->click();
    QVERIFY(w->txtKuerzel->isEnabled());
    QVERIFY(w->cmdFarbe->isEnabled());
    // Counted on from the built-in number 0, even though the list is empty.
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("1"));
    w->txtbezeichnung->setText(QStringLiteral("Mais"));
    w->txtKurzbezeichnung->setText(QStringLiteral("Mais"));
    w->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QCOMPARE(w->datArtikel->recordCount(), 1);
    QCOMPARE(int(w->Bearbeitungsmodus), 3);
    QCOMPARE(w->txtbezeichnung->text(), QStringLiteral("Mais"));
    QVERIFY(w->cmdloeschen->isEnabled() && !w->cmdok->isEnabled());

    // The question before the delete is answered with yes; without a queued answer the click below
    // would meet a dialog nobody expects.
    a.env.dialogs().expectMessage(Dialogs::Answer::Yes);
    w->cmdloeschen->click();
    QCOMPARE(w->datArtikel->recordCount(), 0);
    QVERIFY(w->txtbezeichnung->text().isEmpty());
    // The box is ticked again as for a new article, although the fields are switched off.
    QVERIFY(w->chkaktiv->isChecked());
    QVERIFY(!w->txtKuerzel->isEnabled());
    QVERIFY(!w->cmdloeschen->isEnabled() && !w->cmdkopieren->isEnabled() && w->cmdneu->isEnabled());
    QVERIFY(!w->cmdFarbe->isEnabled());
}

// What the save stores of typed entries: the row's leading number ("3abc" is row 3), and a
// content with four decimals in full while the article shows two (the limit is the value's).
void TestArtikelSpeichern::getippteWerte()
{
    ArtikelAnlage a;
    // Sets the quantity fields to two decimals, which is the display format checked below. The
    // typed value has four.
    const qint64 k = a.artikelAnlegen("A1", "Apfel", {{"kommamenge", 2}});
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QCOMPARE(w->txtinhalt2->displayFormat(), QStringLiteral("###,###,##0.00"));
    WindowFixture::tippen(w->txtinhalt2, QStringLiteral("999999999,9999"), nullptr, WindowFixture::zeichenweise());
    // Leaving the field runs its check. The close button merely takes the focus here; it is not
    // clicked.
    WindowFixture::betreten(w->cmdschliessen, WindowFixture::Eingabe::Maus);
    WindowFixture::tippen(w->txtzeile, QStringLiteral("3abc"), nullptr, WindowFixture::zeichenweise());
    WindowFixture::betreten(w->cmdschliessen, WindowFixture::Eingabe::Maus);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QCOMPARE(w->EingabeFehler, 0);
    // The field itself is tidied on leaving, so the user sees the 3 that will be stored.
    QCOMPARE(w->txtzeile->text(), QStringLiteral("3"));
    w->speichernartikel();
    QCOMPARE(w->SpeicherFehler, 0);
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    QCOMPARE(spalte(a, k, "Zeile").toInt(), 3);
    // The expected amount is parsed from the same text that was typed, so it does not pass through
    // a double. All four decimals must be in the column, not the two on display.
    QCOMPARE(Currency::fromSql(spalte(a, k, "Inhalt2")), *Currency::parse(u"999999999,9999"));
}

// A number that exists: the message, the general page with the focus on the number, nothing
// written; corrected, OK adds the article once.
void TestArtikelSpeichern::doppelteNummer()
{
    ArtikelAnlage a;
    a.artikelAnlegen("1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    w->cmdneu->click();
    // Replaces the proposed number by one that is already taken.
    w->txtKuerzel->setText(QStringLiteral("1"));
    w->txtbezeichnung->setText(QStringLiteral("Birne"));
    w->txtKurzbezeichnung->setText(QStringLiteral("Birne"));
    // Leaves the general page, so that the return to page 0 after the refusal can be seen.
    w->tabArtikel->setCurrentIndex(2);
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok,
                                  textlesen(QStringLiteral("artikel"), QStringLiteral("Allgemein"),
                                            QStringLiteral("speichern"), QStringLiteral("vorhanden1")));
    w->cmdok->click();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(w->SpeicherFehler, 1);
    // The window stays in entry mode with the typed values, so the user can correct the number and
    // go on.
    QCOMPARE(int(w->Bearbeitungsmodus), 4);
    QCOMPARE(w->tabArtikel->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->txtKuerzel));
    QCOMPARE(a.wert("select count(*) from Artikel where aktiv <> -1").toInt(), 1);
    // The refused article must not leave price rows behind, so none may exist at all.
    QCOMPARE(a.wert("select count(*) from Preise").toInt(), 0);
    QCOMPARE(w->datArtikel->recordCount(), 1);

    // The same entry is finished with a free number. Name and short name are not set again, so
    // they must have survived the refusal.
    w->txtKuerzel->setText(QStringLiteral("2"));
    w->cmdok->click();
    QCOMPARE(w->SpeicherFehler, 0);
    QCOMPARE(a.wert("select count(*) from Artikel where \"kürzel\" = '2'").toInt(), 1);
    QCOMPARE(w->datArtikel->recordCount(), 2);
}

// A change refused by the database (the number of another article) leaves the article, its stamp
// and every price as they were, and the list shows the stored number.
void TestArtikelSpeichern::abgelehnteAenderungLaesstAlles()
{
    ArtikelAnlage a;
    a.preislisten({2});
    const qint64 k = a.artikelAnlegen("1", "Apfel");
    a.artikelAnlegen("2", "Birne");
    a.preis(k, 1, 3.0);
    a.preis(k, 2, 4.0);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("1"));
    // The number of the other article, which the database refuses. The price changed below belongs
    // to the same save and has to fall with it.
    w->txtKuerzel->setText(QStringLiteral("2"));
    WindowFixture::betreten(w->txtPreis[0], WindowFixture::Eingabe::Maus);
    w->txtPreis[0]->setValue(Currency::fromDouble(9));
    a.env.dialogs().expectMessage(Dialogs::Answer::Ok);
    w->speichernartikel();
    QCOMPARE(w->SpeicherFehler, 1);
    QCOMPARE(spalte(a, k, "kürzel").toString(), QStringLiteral("1"));
    // The article was created without this stamp, so a value here would mean that part of the
    // refused save had been kept.
    QVERIFY(spalte(a, k, "DatumAenderung").isNull());
    // Amounts are stored as whole numbers, so SQL can add them exactly. The sum stands for 3 + 4 =
    // 7; had the new price of 9 been kept, it would be 13.
    QCOMPARE(a.wert("select sum(preis) from Preise where artikel = ?", {k}).toLongLong(),
             Currency::fromDouble(7).toSql().toLongLong());
    QCOMPARE(w->datArtikel->field(QStringLiteral("kürzel")).toString(), QStringLiteral("1"));
    QCOMPARE(w->LadenSperre, 0);
}

// A copy keeps every field and price of the article under a new number.
void TestArtikelSpeichern::kopieren()
{
    ArtikelAnlage a;
    a.preislisten({2});
    const qint64 k = a.artikelAnlegen("7", "Apfel", {{"TM", QVariant::fromValue(Currency::fromDouble(88))}});
    // Both amounts go to list 2; the second one, 5.0, is the preis1 that the copy is checked for.
    a.preis(k, 2, 5.5, 5.0);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    w->cmdkopieren->click();
    // The copy gets the next free number by the same rule as a new article, 7 + 1, while the other
    // fields keep their values.
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("8"));
    w->cmdok->click();
    QCOMPARE(a.env.dialogs().shown().size(), 0);
    const qint64 kopie = a.wert("select lnummer from Artikel where \"kürzel\" = '8'").toLongLong();
    QVERIFY(kopie > 0 && kopie != k);
    QCOMPARE(spalte(a, kopie, "bezeichnung").toString(), QStringLiteral("Apfel"));
    QCOMPARE(Currency::fromSql(spalte(a, kopie, "TM")), Currency::fromDouble(88));
    QCOMPARE(Currency::fromSql(a.wert("select preis1 from Preise p join Preislisten l on l.lnummer = p.preisliste "
                                      "where artikel = ? and l.nummer = 2",
                                      {kopie})),
             Currency::fromDouble(5.0));
    // The copy's prices are rows of its own; the original still has its one row.
    QCOMPARE(preiszeilen(a, k), 1);
}

// A delete asks first; an article that documents, weighings or a fuel pump name stays with all
// its prices.
void TestArtikelSpeichern::loeschen_data()
{
    QTest::addColumn<QString>("verweis"); // SQL that refers to the article (?)
    QTest::addColumn<int>("antwort");
    QTest::addColumn<QString>("meldung"); // part of the message after the question; "#fehler" the delete's
    QTest::addColumn<bool>("bleibt");
    // An empty "verweis" means nothing refers to the article, and an empty "meldung" that the
    // question is the only dialog.
    QTest::newRow("Nein") << "" << int(Dialogs::Answer::No) << "" << true;
    QTest::newRow("Ja") << "" << int(Dialogs::Answer::Yes) << "" << false;
    // The message names the kind of reference and how many there are, one in this row and in the
    // next.
    QTest::newRow("in einem Beleg") << "insert into Bewegungen (artikel) values (?)" << int(Dialogs::Answer::Yes)
                                    << "Belegpositionen: 1" << true;
    QTest::newRow("in einer Wiegung") << "insert into Wiegungen (artikel) values (?)" << int(Dialogs::Answer::Yes)
                                      << "Wiegungen: 1" << true;
    // A fuel pump gives the general error text of the delete, not a count. The marker stands in
    // for that text, which is looked up in the test itself.
    QTest::newRow("an einer Zapfsäule")
        << "insert into \"Zapfsäulen\" (\"Kürzel\", Artikel, Aktiv, Status) values ('Z1', ?, 1, 0)"
        << int(Dialogs::Answer::Yes) << "#fehler" << true;
}

void TestArtikelSpeichern::loeschen()
{
    QFETCH(QString, verweis);
    QFETCH(int, antwort);
    // This local variable hides the helper function of the same name, so meldung(...) cannot be
    // called inside this test.
    QFETCH(QString, meldung);
    QFETCH(bool, bleibt);
    ArtikelAnlage a;
    const qint64 k = a.artikelAnlegen("1", "Apfel");
    a.preis(k, 1, 2.0);
    // The neighbour the list moves to when the first article is gone.
    a.artikelAnlegen("2", "Birne");
    if (!verweis.isEmpty())
        a.exec(verweis, {k});
    artikel *w = a.oeffnen();
    QVERIFY(w);
    if (meldung == QLatin1String("#fehler"))
        meldung = textlesen(QStringLiteral("artikel"), QStringLiteral("Allgemein"), QStringLiteral("löschen"),
                            QStringLiteral("fehler"));
    // The dialogs come in this order: first the question, then the refusal if one is expected.
    // Even where the article must stay, the question is answered with yes first.
    a.env.dialogs().expectMessage(Dialogs::Answer(antwort));
    if (!meldung.isEmpty())
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, meldung);
    w->cmdloeschen->click();
    QCOMPARE(a.env.dialogs().pending(), 0);
    QCOMPARE(a.env.dialogs().shown().size(), meldung.isEmpty() ? 1 : 2);
    QCOMPARE(a.env.dialogs().shown().first().buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(a.wert("select count(*) from Artikel where lnummer = ?", {k}).toInt(), bleibt ? 1 : 0);
    // The article's single price row shares its fate: it goes with the article or stays with it.
    QCOMPARE(preiszeilen(a, k), bleibt ? 1 : 0);
    QCOMPARE(int(w->Bearbeitungsmodus), 3);
    QCOMPARE(w->txtKuerzel->text(), bleibt ? QStringLiteral("1") : QStringLiteral("2"));
}

// A user who may only read stores nothing, silently, and finds new, copy and delete off.
void TestArtikelSpeichern::nurLesen()
{
    ArtikelAnlage a;
    const qint64 k = a.artikelAnlegen("1", "Apfel");
    // Set before the window is opened, so that the button states checked below are those of a
    // window opened with these rights.
    g().Rechte = Rights(QString(24, u'1'), true);
    artikel *w = a.oeffnen();
    QVERIFY(w);
    // The function reports "yes" as -1, not as 1.
    QCOMPARE(w->nurLesenRecht(), -1);
    QVERIFY(!w->cmdneu->isEnabled() && !w->cmdkopieren->isEnabled() && !w->cmdloeschen->isEnabled());
    w->txtbezeichnung->setText(QStringLiteral("Birne"));
    // A marker value. A save that runs sets this to 0 or 1, as the other tests show, so finding 7
    // afterwards means the save turned back before it touched the field.
    w->SpeicherFehler = 7;
    w->speichernartikel();
    QCOMPARE(w->SpeicherFehler, 7);
    QCOMPARE(spalte(a, k, "bezeichnung").toString(), QStringLiteral("Apfel"));
    QCOMPARE(a.env.dialogs().shown().size(), 0);
}

// The colour, font and picture dialogs of the settings page; a cancel changes nothing.
void TestArtikelSpeichern::einstellungenDialoge()
{
    ArtikelAnlage a;
    const qint64 k = a.artikelAnlegen("1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    w->tabArtikel->setCurrentIndex(2);
    auto &d = a.env.dialogs();
    // No colour stands for a cancelled dialog; the white background must stay.
    d.expectColor(std::nullopt);
    w->cmdhintergrund->click();
    QCOMPARE(w->txthintergrund->color(), QColor(Qt::white));
    d.expectColor(QColor(Qt::red));
    w->cmdhintergrund->click();
    d.expectColor(QColor(0, 128, 0));
    w->cmdFarbe->click();
    QFont gewaehlt(QStringLiteral("Courier New"), 12);
    gewaehlt.setBold(true);
    d.expectFont(gewaehlt);
    w->cmdschrift->click();
    d.expectOpenFile(QStringLiteral("/daten/bilder/ein sehr langer Name des Bildes.bmp"));
    w->cmdbild->click();
    QCOMPARE(d.pending(), 0);
    // The dialogs are kept in the order they came up: cancelled colour, red, green, then the font
    // dialog at index 3, and the file dialog last.
    const auto &schrift = d.shown().at(3);
    QCOMPARE(schrift.kind, QStringLiteral("chooseFont"));
    QCOMPARE(schrift.minPoints, 5);
    QCOMPARE(schrift.maxPoints, 30);
    QVERIFY(schrift.scalableOnly);
    QCOMPARE(w->txtschrift->text(), QStringLiteral("Courier New"));
    QCOMPARE(w->txtbild->text(), QStringLiteral("/daten/bilder/ein sehr langer Name des Bildes.bmp"));
    w->speichernartikel();
    // Red in the stored form, with red in the lowest byte.
    QCOMPARE(spalte(a, k, "Hintergrundfarbe").toInt(), 255);
    QCOMPARE(spalte(a, k, "GrafikFarbe").toInt(), toVbColor(QColor(0, 128, 0)));
    QCOMPARE(spalte(a, k, "Schriftname").toString(), QStringLiteral("Courier New"));
    QCOMPARE(Currency::fromSql(spalte(a, k, "Schriftgröße")), Currency::fromDouble(12));
    QCOMPARE(spalte(a, k, "Schriftfett").toInt(), -1);
    QCOMPARE(spalte(a, k, "bild").toString(), QStringLiteral("/daten/bilder/ein sehr langer Name des Bildes.bmp"));
}

// The text editor: the lists from the screen fonts, bold and centring by the tool bar, a colour
// and a PNG and a JPEG picture; stored as RTF that opens again with all of it; an emptied text is
// stored as "".
void TestArtikelSpeichern::artikeltext()
{
    ArtikelAnlage a;
    const qint64 k = a.artikelAnlegen("1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    // The three fonts given in init().
    QCOMPARE(w->cboFontname->count(), 3);
    QCOMPARE(w->cboFontSize->count(), 3);
    QCOMPARE(w->cboFontSize->itemText(2), QStringLiteral("10"));
    w->tabArtikel->setCurrentIndex(3);
    QTextEdit *box = w->rtfArtikelText;
    WindowFixture::betreten(box, WindowFixture::Eingabe::Maus);
    // Pasted by the keyboard as plain text in the formatting at the caret.
    auto *formatiert = new QMimeData;
    // The clipboard offers the word both as bold HTML and as plain text. The paste has to take the
    // plain form, which the bold button, still off, shows afterwards.
    formatiert->setHtml(QStringLiteral("<b>Mais</b>"));
    formatiert->setText(QStringLiteral("Mais"));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(formatiert);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), QStringLiteral("Mais"));
    QVERIFY(!w->textTools->action(QStringLiteral("Fett"))->isChecked());
    // The tool bar acts on the selection, so the word has to be selected before bold, centring and
    // colour are applied.
    box->selectAll();
    w->textTools->action(QStringLiteral("Fett"))->trigger();
    w->textTools->action(QStringLiteral("Zentrieren"))->trigger();
    QVERIFY(w->textTools->action(QStringLiteral("Zentrieren"))->isChecked());
    QVERIFY(!w->textTools->action(QStringLiteral("LinksAusrichten"))->isChecked());
    a.env.dialogs().expectColor(QColor(200, 0, 0));
    w->textTools->action(QStringLiteral("Schriftfarbe"))->trigger();
    QTextCursor c = box->textCursor();
    // Moving the caret to the end also drops the selection. Otherwise the first picture would
    // replace the word.
    c.movePosition(QTextCursor::End);
    box->setTextCursor(c);
    // The button follows the formatting at the caret, which now stands behind a bold letter.
    QVERIFY(w->textTools->action(QStringLiteral("Fett"))->isChecked());
    // Two pictures read from real files.
    for (const char *format : {"png", "jpg"}) {
        QImage bild(8, 6, QImage::Format_RGB32);
        bild.fill(QColor(10, 200, 30));
        const QString datei = a.env.tempPath(QStringLiteral("bild.") + QLatin1String(format));
        QVERIFY(bild.save(datei));
        a.env.dialogs().expectOpenFile(datei);
        w->textTools->action(QStringLiteral("Grafik"))->trigger();
    }
    QCOMPARE(a.env.dialogs().pending(), 0);
    QVERIFY(!g().GrafikOrdner.isEmpty());
    w->speichernartikel();
    const QString rtf = spalte(a, k, "artikeltext").toString();
    // \pngblip is the RTF keyword that introduces PNG picture data, so the pictures are stored
    // inside the text itself and not as file names.
    QVERIFY(rtf.contains(QStringLiteral("\\pngblip")));

    w->ladenartikel();
    QTextDocument *doc = box->document();
    QCOMPARE(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    int bilder = 0;
    // Walks the first paragraph by stretches of equal formatting. Neighbouring characters of one
    // format form a single fragment, so counting two pictures also means that their formats
    // differ.
    for (auto it = doc->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.isImageFormat()) {
            ++bilder;
            // The picture's data has to be registered in the document under the name its format
            // uses; without it there would be a placeholder but nothing to draw.
            QVERIFY(!doc->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).isNull());
        } else {
            QCOMPARE(it.fragment().text(), QStringLiteral("Mais"));
            QCOMPARE(f.fontWeight(), int(QFont::Bold));
            QCOMPARE(f.foreground().color(), QColor(200, 0, 0));
        }
    }
    QCOMPARE(bilder, 2);

    // Emptied, even with its formatting left, the text is stored as "".
    box->selectAll();
    // textCursor() returns a copy, but the removal works on the document itself, so the cursor
    // need not be set back.
    box->textCursor().removeSelectedText();
    w->speichernartikel();
    QCOMPARE(spalte(a, k, "artikeltext").toString(), QString());
    // Needed besides the line above, because Qt treats a null string and an empty one as equal;
    // this check alone tells an empty text from NULL.
    QVERIFY(!spalte(a, k, "artikeltext").isNull());
}

// A metafile or a file that is no picture gives the formatting message; nothing is inserted.
void TestArtikelSpeichern::grafikNichtLesbar()
{
    ArtikelAnlage a;
    a.artikelAnlegen("1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    const QString fehler = textlesen(QStringLiteral("artikel"), QStringLiteral("Allgemein"),
                                     QStringLiteral("formatieren"), QStringLiteral("fehler"));
    // Both files hold the same plain text, so neither the ending .wmf nor .png comes with a
    // readable picture.
    for (const char *name : {"zeichnung.wmf", "kaputt.png"}) {
        const QString datei = a.env.tempPath(QLatin1String(name));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keine Grafik");
        f.close();
        // The file dialog comes first and the message follows from the file chosen in it.
        a.env.dialogs().expectOpenFile(datei);
        a.env.dialogs().expectMessage(Dialogs::Answer::Ok, fehler);
        w->textTools->action(QStringLiteral("Grafik"))->trigger();
    }
    QCOMPARE(a.env.dialogs().pending(), 0);
    // An inserted picture would appear in the plain text as a placeholder character, so this check
    // covers pictures as well as letters.
    QVERIFY(w->rtfArtikelText->toPlainText().isEmpty());
}

// Every column of `Artikel` is a stored field of the window or one it does not show, never both.
void TestArtikelSpeichern::fieldTable()
{
    ArtikelAnlage a;
    a.artikelAnlegen("A1", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    QStringList covered;
    // Lower case on both sides, because SQLite does not tell column names apart by case and the
    // field list may spell them differently from the table.
    for (const RecordField &f : w->storedFields())
        covered << QString::fromUtf8(f.column).toLower();
    for (const artikel::UnshownArticleColumn &c : artikel::unshownColumns()) {
        // The list already holds the stored fields and the unshown columns seen so far, so a
        // column named twice among the unshown ones fails here too.
        QVERIFY2(!covered.contains(QString::fromUtf8(c.column).toLower()), c.column);
        QVERIFY(qstrlen(c.reason) > 0);
        covered << QString::fromUtf8(c.column).toLower();
    }
    covered.sort();
    QSqlQuery q(a.db());
    QVERIFY(q.exec(QStringLiteral("pragma table_info(Artikel)")));
    QStringList schema;
    while (q.next())
        schema << q.value(1).toString().toLower();
    schema.sort();
    // Sorted, the two lists must agree entry by entry. A column added to the table fails here
    // until it becomes a stored field or is listed as unshown with a reason, and a name listed
    // twice fails as well.
    QCOMPARE(covered, schema);
}

// An article copied as it was loaded stores every field as the original holds it.
void TestArtikelSpeichern::copyKeepsEveryField()
{
    ArtikelAnlage a;
    const qint64 k = a.artikelAnlegen("7", "Apfel");
    artikel *w = a.oeffnen();
    QVERIFY(w);
    everyFieldFilled(a, w, k);
    // The values were written past the window, so the fields still show the old ones until this
    // load. Copying before it would store those.
    w->ladenartikel();
    w->cmdkopieren->click();
    w->cmdok->click();
    // Comparing the texts and not their number prints an unexpected message in the failure report.
    QCOMPARE(a.env.dialogs().texts(), QStringList());
    const qint64 kopie = a.wert("select lnummer from Artikel where \"kürzel\" = '8'").toLongLong();
    QVERIFY(kopie > 0 && kopie != k);
    // The number is the one field a copy must change. The look-ups are compared as well, although
    // everyFieldFilled leaves them as the article was created.
    for (const RecordField &f : w->storedFields())
        if (qstrcmp(f.column, "kürzel") != 0)
            QVERIFY2(spalte(a, kopie, QString::fromUtf8(f.column)) == spalte(a, k, QString::fromUtf8(f.column)),
                     f.column);
}

// A new article typed right after one with every field filled shows each field's preset and
// nothing of the article before, and stores what it shows.
void TestArtikelSpeichern::newAfterFullCarriesNothing()
{
    ArtikelAnlage a;
    g().ProgramTypeNr = 7;
    const QString lieferant = QStringLiteral("select lnummer from Kunden where \"kürzel\" = 'L1'");
    // everyFieldFilled skips the look-ups, so they are given real rows here. Otherwise they could
    // already stand on the built-in row and the difference check below would fail.
    const qint64 k = a.artikelAnlegen(
        "7", "Apfel",
        {{"Artikelgruppe", a.wert("select lnummer from Artikelgruppen where aktiv = 1 order by nummer limit 1")},
         {"gebinde1", a.schluessel("Gebinde", 1)},
         {"gebinde2", a.schluessel("Gebinde", 2)},
         {"gebinde3", a.schluessel("Gebinde", 1)},
         {"Standort", a.schluessel("Standorte", 1)},
         {"lagerstelle", a.schluessel("Lagerstellen", 1)},
         {"Lieferant", a.wert(lieferant)}});
    artikel *w = a.oeffnen();
    QVERIFY(w);
    using K = RecordField::Kind;
    using Stored = RecordField::NumberFormat::Stored;
    everyFieldFilled(a, w, k);
    // The inactive articles: the full one alone.
    w->cboArtikel->setCurrentIndex(1);
    // Selecting the list reloads the window; the fields are read only after this flag shows that
    // the load is done.
    QVERIFY(w->LoadComplete);
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("7"));
    // State 2, which everyFieldFilled wrote for a box that a new article ticks. It shows that the
    // filled values have reached the window.
    QCOMPARE(w->chkfix1->checkState(), Qt::PartiallyChecked);
    // Typed into the window because everyFieldFilled stores an empty article text, which could not
    // be told from that of a new article.
    w->rtfArtikelText->setPlainText(QStringLiteral("Beschreibung"));
    // Takes a snapshot of the values the window would store, by column. They pass through
    // comparable() so that snapshots can be compared with each other, with presets and with values
    // read from the table.
    const auto werte = [w] {
        QHash<QString, QVariant> r;
        for (const auto &[spalte, wert] : w->recordFields())
            r.insert(spalte, comparable(wert));
        return r;
    };
    const QHash<QString, QVariant> voll = werte();

    w->cmdneu->click();
    const QHash<QString, QVariant> neu = werte();
    // The table behind each look-up column, needed to find its built-in row. Three columns share
    // Gebinde, and Lieferant points to Kunden.
    const QHash<QString, QString> tabellen{{"Artikelgruppe", "Artikelgruppen"},
                                           {"Einheit", "Einheiten"},
                                           {"gebinde1", "Gebinde"},
                                           {"gebinde2", "Gebinde"},
                                           {"gebinde3", "Gebinde"},
                                           {"Lieferant", "Kunden"},
                                           {"Standort", "Standorte"},
                                           {"lagerstelle", "Lagerstellen"}};
    for (const RecordField &f : w->storedFields()) {
        const QString spalte = QString::fromUtf8(f.column);
        // This column was filled with 0, since the article had to be settled by dry matter, and so
        // need not differ from a new article's value. If it has a preset, it is still compared
        // with that below.
        if (spalte != u"Verrechnungtmbasis")
            QVERIFY2(neu.value(spalte) != voll.value(spalte), f.column);
        if (f.kind == K::Key)
            // The look-up's built-in row ("not assigned").
            QVERIFY2(
                neu.value(spalte) ==
                    comparable(a.wert(
                        QStringLiteral("select lnummer from \"%1\" where aktiv = -1").arg(tabellen.value(spalte)))),
                f.column);
        else if (f.preset)
            QVERIFY2(neu.value(spalte) == comparable(f.preset()), f.column);
    }
    // The full article is inactive, yet its number 7 still counts for the proposal.
    QCOMPARE(w->txtKuerzel->text(), QStringLiteral("8"));
    QVERIFY(w->rtfArtikelText->toPlainText().isEmpty());

    w->txtbezeichnung->setText(QStringLiteral("Birne"));
    w->txtKurzbezeichnung->setText(QStringLiteral("Birne"));
    w->cmdok->click();
    QCOMPARE(a.env.dialogs().texts(), QStringList());
    const qint64 gespeichert = a.wert("select lnummer from Artikel where \"kürzel\" = '8'").toLongLong();
    QVERIFY(gespeichert > 0);
    for (const RecordField &f : w->storedFields()) {
        const QString name = QString::fromUtf8(f.column);
        // These two were typed after the snapshot was taken, so the snapshot still holds their old
        // values.
        if (name == u"bezeichnung" || name == u"kurzbezeichnung")
            continue;
        // Amounts are read from the table in their stored whole-number form, so comparable() has
        // to be told which columns hold them. Font sizes are stored as amounts too.
        const bool geld = f.kind == K::FontSize || (f.kind == K::Number && f.format->stored != Stored::Whole);
        QVERIFY2(comparable(spalte(a, gespeichert, name), geld) == neu.value(name), f.column);
    }
}

// Supplies main() with the application object the widgets need and runs the slots. The class is
// declared in a .cpp file, so the output of moc has to be included below it.
QTEST_MAIN(TestArtikelSpeichern)
#include "tst_artikelspeichern.moc"
