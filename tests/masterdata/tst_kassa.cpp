#include "steuerfixture.h"

#include "common/upcalls.h"
#include "masterdata/kassa.h"
#include "ui/numberfield.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"

#include <QCryptographicHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

class TestKassa : public QObject
{
    Q_OBJECT
private slots:
    void tasten();
    void tastenBild();
    void anordnung();
    void tastendruck_data();
    void tastendruck();
    void ohneKassenpreise_data();
    void ohneKassenpreise();
    void loeschenUndLeeren();
    void zeileAnklicken();
    void nurLesen();
    void registriert_data();
    void registriert();
};

namespace {

// The outer size of a maximised window on a 1280 x 800 screen, in twips.
const QSize Bildschirm(1280 * 15, 800 * 15);

// A cash customer with the price list "Kasse" beside the standard list, and articles placed on
// the cash desk.
struct Kasse
{
    SteuerAnlage a;
    qint64 kasse = 0;

    Kasse()
    {
        a.exec("insert into Preislisten (Nummer, Bezeichnung, Aktiv, Status) values (2, 'Kasse', 1, 0)");
        kasse = a.wert("select max(lnummer) from Preislisten").toLongLong();
        a.exec("insert into Kunden (\"kürzel\", Name, aktiv, preisliste) values ('KASSE', 'Kasse', 1, ?)", {kasse});
        a.exec("update Einstellungen set Kassakunde = (select lnummer from Kunden where \"kürzel\" = 'KASSE')");
    }
    // An article on the cash desk with its price in the cash list (and another one in the
    // standard list); without `preis` it has no cash price.
    qint64 artikel(const QString &name, int zeile, int spalte, std::optional<qint64> preis = {})
    {
        a.exec("insert into Artikel (\"kürzel\", bezeichnung, aktiv, Zeile, Spalte, Text) values (?, ?, 1, ?, ?, ?)",
               {name.left(10), QStringLiteral(" %1 ").arg(name), zeile, spalte, name});
        const qint64 n = a.wert("select max(lnummer) from Artikel").toLongLong();
        if (preis)
            a.exec("insert into Preise (artikel, preisliste, preis) values (?, ?, ?)", {n, kasse, *preis});
        a.exec("insert into Preise (artikel, preisliste, preis) values (?, 2, 999990000)", {n});
        return n;
    }
    // The cash desk open, laid out for the given outer size.
    std::unique_ptr<kassa> oeffnen(QSize aussen = Bildschirm)
    {
        auto k = std::make_unique<kassa>();
        k->Form_Load(aussen);
        k->show();
        k->activateWindow();
        if (!QTest::qWaitForWindowActive(k.get()))
            qFatal("cash desk not active");
        return k;
    }
};

QStringList zeilen(const kassa &k)
{
    QStringList out;
    for (int r = 0; r < k.grdbon->rowCount(); ++r) {
        QStringList z;
        for (int c = 0; c < 4; ++c)
            z << k.grdbon->item(r, c)->text();
        out << z.join(u'|');
    }
    return out;
}

// The marked line: the one painted white on dark blue; -1 when none.
int markiert(const kassa &k)
{
    int m = -1;
    for (int r = 0; r < k.grdbon->rowCount(); ++r)
        if (k.grdbon->item(r, 0)->background().color() == QColor(0, 0, 192) &&
            k.grdbon->item(r, 3)->foreground().color() == QColor(Qt::white)) {
            if (m >= 0)
                return -2;
            m = r;
        }
    return m;
}

} // namespace

// One key per cell of the grid that the highest row and column span; a key's article, look and
// picture; an empty cell keeps its place.
void TestKassa::tasten()
{
    Kasse k;
    k.a.exec("delete from Artikel where lnummer > 1");
    const qint64 neun = k.artikel("Neun", 2, 4);
    k.artikel("Zweite", 2, 4); // the same place: the first article keeps it
    k.artikel("Ecke", 3, 1);
    k.artikel("Rand", 1, 5);
    k.artikel("Keiner", 0, 2); // no place
    const QString bild = k.a.env.tempPath("taste.png");
    QImage punkt(16, 12, QImage::Format_RGB32);
    punkt.fill(Qt::red);
    QVERIFY(punkt.save(bild));
    k.a.exec("update Artikel set Hintergrundfarbe = 255, Schriftname = 'Liberation Serif', Schriftfett = -1, "
             "Schriftkursiv = 0, Schriftunterstrichen = 1, Schriftdurchgestrichen = 0, bild = ? where lnummer = ?",
             {QStringLiteral(" %1 ").arg(bild), neun});
    auto w = k.oeffnen();
    QCOMPARE(w->R, 3);
    QCOMPARE(w->C, 5);
    QCOMPARE(w->cmdArtikel.size(), 16);
    QVERIFY(w->cmdArtikel[0]->isHidden());
    QPushButton *t = w->cmdArtikel[9];
    QCOMPARE(t->objectName(), QStringLiteral("cmdArtikel_9"));
    QVERIFY(t->isVisible());
    QCOMPARE(t->text(), QStringLiteral("Neun"));
    QCOMPARE(t->property("Tag").toLongLong(), neun);
    QCOMPARE(t->palette().color(QPalette::Button), QColor(255, 0, 0));
    QCOMPARE(t->font().family(), QStringLiteral("Liberation Serif"));
    QVERIFY(t->font().bold() && t->font().underline() && !t->font().italic() && !t->font().strikeOut());
    QCOMPARE(t->font().pointSize(), 12);
    QVERIFY(!t->icon().isNull());
    QCOMPARE(w->cmdArtikel[11]->text(), QStringLiteral("Ecke"));
    QCOMPARE(w->cmdArtikel[5]->text(), QStringLiteral("Rand"));
    QVERIFY(w->cmdArtikel[5]->icon().isNull());
    // Empty cells: no key, but their place.
    QVERIFY(w->cmdArtikel[1]->isHidden());
    const int schritt = w->cmdArtikel[5]->geometry().left() - w->cmdArtikel[4]->geometry().left();
    QVERIFY(qAbs(w->cmdArtikel[2]->geometry().left() - w->cmdArtikel[1]->geometry().left() - schritt) <= 1);
    int sichtbar = 0;
    for (QPushButton *b : w->cmdArtikel)
        sichtbar += b->isVisible();
    QCOMPARE(sichtbar, 3);
}

// Keys paint with one palette for all keys whose palettes are equal: a key whose palette differs
// from another's in any colour, not only in its background, paints in its own colours.
void TestKassa::tastenBild()
{
    Kasse k;
    k.a.exec("update Artikel set Zeile = 0, Spalte = 0");
    // Row 2: the pointer of the test screen rests on the top left key, which shows it.
    for (int s = 1; s <= 3; ++s)
        k.artikel(QStringLiteral("T%1").arg(s), 2, s);
    k.a.exec("update Artikel set Hintergrundfarbe = ?, Text = 'Brot' where Zeile = 2", {0xC0FFFF});
    auto w = k.oeffnen();
    QPushButton *rot = w->cmdArtikel[6];
    QPalette p = rot->palette();
    p.setColor(QPalette::ButtonText, Qt::red);
    rot->setPalette(p);
    const auto rotePunkte = [](const QImage &bild) {
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        return n;
    };
    const QImage eins = w->cmdArtikel[4]->grab().toImage();
    QCOMPARE(w->cmdArtikel[5]->grab().toImage(), eins);
    QCOMPARE(rotePunkte(eins), 0);
    QVERIFY(rotePunkte(rot->grab().toImage()) > 0);
    // The yellow of the background, not the style's grey.
    const QColor mitte = eins.pixelColor(eins.width() / 2, eins.height() - 4);
    QVERIFY(mitte.blue() < mitte.red() - 20);
}

// The layout comes from the outer size once: the column on the right, the keys on the left.
void TestKassa::anordnung()
{
    Kasse k;
    k.a.exec("update Artikel set Zeile = 0, Spalte = 0");
    k.artikel("A", 3, 5);
    auto w = k.oeffnen(QSize(19200, 12000));
    auto twips = [](const QWidget *x) {
        const QRect g = x->geometry();
        return QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15);
    };
    // Close: B wide, 375 high, 150 from the right and 850 + 60 from the bottom (within a pixel).
    QVERIFY(qAbs(twips(w->cmdschliessen).x() - (19200 - 1970 - 60 - 150)) <= 15);
    QVERIFY(qAbs(twips(w->cmdschliessen).y() - (12000 - 375 - 60 - 850)) <= 15);
    QVERIFY(qAbs(twips(w->cmda).x() - (19200 - 1970 - 60 - 150 - 1970 - 60)) <= 15);
    // The keypad's bottom row, left to right; the display above the 7; the list from the top.
    QCOMPARE(w->cmd0->geometry().top(), w->cmdist->geometry().top());
    QVERIFY(w->cmd0->geometry().left() < w->cmd00->geometry().left());
    QVERIFY(w->cmd7->geometry().top() < w->cmd4->geometry().top());
    QCOMPARE(w->txtanzeige->geometry().left(), w->cmd7->geometry().left());
    QVERIFY(w->txtanzeige->geometry().bottom() < w->cmd7->geometry().top());
    QVERIFY(w->cmdbar->geometry().bottom() < w->txtanzeige->geometry().top());
    QVERIFY(w->panSumme->geometry().bottom() < w->cmdloeschen->geometry().top());
    QCOMPARE(w->grdbon->geometry().top(), 4);
    QCOMPARE(w->grdbon->geometry().width(), 267);
    // The keys: A = 19200 - 4320 = 14880 wide, V = 11150 high; 5 columns of 2904, 3 rows of 3637
    // (3636,67 rounded).
    QCOMPARE(w->cmdArtikel[15]->geometry(),
             QRect(qRound((4 * 2904 + 5 * 60) / 15.0), qRound((2 * 3637 + 3 * 60) / 15.0), qRound(2904 / 15.0),
                   qRound(3637 / 15.0)));
    // A second layout does nothing: it is made once.
    w->anordnen(30000, 20000);
    QCOMPARE(w->cmdArtikel.size(), 16);
}

void TestKassa::tastendruck_data()
{
    QTest::addColumn<QString>("anzeige"); // typed into the display before the key press
    QTest::addColumn<qint64>("preis");    // cash price in ten-thousandths
    QTest::addColumn<QString>("zeile");   // the line added
    QTest::addColumn<QString>("summe");   // the total after it (one line of 5,00 before)
    QTest::newRow("display empty: one") << "" << qint64(12345) << "1|Brot|1,23|1,23"
                                        << "6,23";
    QTest::newRow("display 0,00: one") << "0,00" << qint64(20000) << "1|Brot|2,00|2,00"
                                       << "7,00";
    QTest::newRow("2,5 shows decimals") << "2,5" << qint64(10000) << "2,50|Brot|1,00|2,50"
                                        << "7,50";
    QTest::newRow("3 shows none") << "3" << qint64(10000) << "3|Brot|1,00|3,00"
                                  << "8,00";
    QTest::newRow("commercial rounding") << "3" << qint64(3350) << "3|Brot|0,34|1,01"
                                         << "6,01";
    QTest::newRow("negative quantity") << "-2" << qint64(15000) << "-2|Brot|1,50|-3,00"
                                       << "2,00";
    QTest::newRow("third decimal cut") << "2,555" << qint64(10000) << "2,55|Brot|1,00|2,55"
                                       << "7,55";
    QTest::newRow("thousands") << "1000" << qint64(12345) << "1.000|Brot|1,23|1.234,50"
                               << "1.239,50";
}

// A key press: quantity from the display (1 when it reads as 0), the cash list's price, the
// value rounded commercially; the display back at 0, the focus in the list, the new line marked
// and counted.
void TestKassa::tastendruck()
{
    QFETCH(QString, anzeige);
    QFETCH(qint64, preis);
    QFETCH(QString, zeile);
    QFETCH(QString, summe);
    Kasse k;
    const qint64 vorher = k.artikel("Vorher", 1, 1, 50000);
    Q_UNUSED(vorher)
    k.artikel("Brot", 1, 2, preis);
    auto w = k.oeffnen();
    w->cmdArtikel[1]->click();
    QCOMPARE(zeilen(*w), QStringList{"1|Vorher|5,00|5,00"});
    WindowFixture::betreten(w->txtanzeige, WindowFixture::Eingabe::Maus);
    w->txtanzeige->selectAll();
    QTest::keyClicks(w->txtanzeige, anzeige);
    // A click on the key, as the user does it.
    QTest::mouseClick(w->cmdArtikel[2], Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(zeilen(*w).last(), zeile);
    QCOMPARE(w->txtSumme->text(), summe);
    QCOMPARE(w->txtanzeige->text(), QStringLiteral("0,00"));
    QCOMPARE(QApplication::focusWidget(), w->grdbon);
    QCOMPARE(w->grdbon->currentRow(), 1);
    QCOMPARE(markiert(*w), 1);
    QCOMPARE(w->grdbon->item(1, 0)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    QCOMPARE(w->grdbon->item(1, 1)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
}

void TestKassa::ohneKassenpreise_data()
{
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<bool>("tasten");
    QTest::newRow("article without a cash price") << "" << true;
    QTest::newRow("no settings row") << "delete from Einstellungen" << true;
    QTest::newRow("no cash customer") << "update Einstellungen set Kassakunde = 0" << true;
    QTest::newRow("cash customer without price list") << "update Kunden set preisliste = null" << true;
    QTest::newRow("price list gone") << "delete from Preislisten where Bezeichnung = 'Kasse'" << true;
    QTest::newRow("no article on a place") << "update Artikel set Zeile = 0" << false;
    QTest::newRow("negative places") << "update Artikel set Zeile = -1, Spalte = -3" << false;
}

// The cash desk opens whatever is missing: without a price every line is 0,00; without a place
// there are no keys.
void TestKassa::ohneKassenpreise()
{
    QFETCH(QString, vorher);
    QFETCH(bool, tasten);
    Kasse k;
    k.artikel("Brot", 1, 1);
    if (!vorher.isEmpty())
        k.a.exec(vorher);
    auto w = k.oeffnen();
    if (!tasten) {
        QCOMPARE(w->cmdArtikel.size(), 1);
        return;
    }
    w->cmdArtikel[1]->click();
    QCOMPARE(zeilen(*w), QStringList{"1|Brot|0,00|0,00"});
    QCOMPARE(w->txtSumme->text(), QStringLiteral("0,00"));
}

// Delete takes the current line (or all, when one is left) and marks the last; Bar and Lfs clear
// the receipt; a key whose article was deleted meanwhile adds nothing.
void TestKassa::loeschenUndLeeren()
{
    Kasse k;
    k.artikel("A", 1, 1, 10000);
    const qint64 b = k.artikel("B", 1, 2, 20000);
    k.artikel("C", 1, 3, 40000);
    auto w = k.oeffnen();
    for (int i : {1, 2, 3})
        w->cmdArtikel[i]->click();
    w->grdbon->setCurrentCell(1, 0);
    w->cmdloeschen->click();
    QCOMPARE(zeilen(*w), (QStringList{"1|A|1,00|1,00", "1|C|4,00|4,00"}));
    QCOMPARE(markiert(*w), 1);
    QCOMPARE(w->grdbon->currentRow(), 1);
    QCOMPARE(w->txtSumme->text(), QStringLiteral("5,00"));
    w->cmdloeschen->click();
    w->cmdloeschen->click();
    QCOMPARE(w->grdbon->rowCount(), 0);
    QCOMPARE(w->txtSumme->text(), QStringLiteral("0,00"));
    w->cmdArtikel[1]->click();
    w->cmdbar->click();
    QCOMPARE(w->grdbon->rowCount(), 0);
    w->cmdArtikel[3]->click();
    w->cmdlfs->click();
    QCOMPARE(w->grdbon->rowCount(), 0);
    QCOMPARE(w->txtSumme->text(), QStringLiteral("0,00"));
    k.a.exec("delete from Preise where artikel = ?", {b});
    k.a.exec("delete from Artikel where lnummer = ?", {b});
    w->cmdArtikel[2]->click();
    QCOMPARE(w->grdbon->rowCount(), 0);
    // The keypad and the other buttons do nothing.
    for (QPushButton *t : {w->cmd7, w->cmdc, w->cmdaendern, w->cmda})
        t->click();
    QCOMPARE(w->grdbon->rowCount(), 0);
    QCOMPARE(w->txtanzeige->text(), QStringLiteral("0,00"));
}

// A click on a line marks that line; the others are plain.
void TestKassa::zeileAnklicken()
{
    Kasse k;
    k.artikel("A", 1, 1, 10000);
    auto w = k.oeffnen();
    for (int i = 0; i < 3; ++i)
        w->cmdArtikel[1]->click();
    QCOMPARE(markiert(*w), 2);
    const QRect zelle = w->grdbon->visualItemRect(w->grdbon->item(0, 1));
    QTest::mouseClick(w->grdbon->viewport(), Qt::LeftButton, {}, zelle.center());
    QCOMPARE(markiert(*w), 0);
    QCOMPARE(w->grdbon->currentRow(), 0);
    QCOMPARE(w->grdbon->item(2, 0)->background().color(), QColor(Qt::white));
}

// Nothing the cash desk does writes to the plant.
void TestKassa::nurLesen()
{
    Kasse k;
    k.artikel("A", 1, 1, 10000);
    PlantDb::schliessen();
    auto checksum = [&k] {
        QFile f(QDir(k.a.env.dataDir()).filePath("probe.0001"));
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray vorher = checksum();
    {
        auto w = k.oeffnen();
        w->cmdArtikel[1]->click();
        w->cmdloeschen->click();
        w->cmdArtikel[1]->click();
        w->cmdbar->click();
        w->cmdschliessen->click();
        QCoreApplication::processEvents();
        QVERIFY(!w->isVisible());
    }
    PlantDb::schliessen();
    QCOMPARE(checksum(), vorher);
}

void TestKassa::registriert_data()
{
    QTest::addColumn<bool>("ueberHaupt");
    QTest::newRow("alone") << false;
    // As the program opens it: over its main window, which is active until then.
    QTest::newRow("over the main window") << true;
}

// The cash desk opens by its name as a maximised window of its own, the focus in its display; the
// master-data area registers it.
void TestKassa::registriert()
{
    QFETCH(bool, ueberHaupt);
    Kasse k;
    if (ueberHaupt) {
        upcalls().mainWindow = [&k]() -> QWidget * { return &k.a.haupt; };
        QVERIFY(QTest::qWaitForWindowActive(&k.a.haupt));
    }
    stammdatenFensterRegistrieren();
    QVERIFY(WindowFactory::has(WindowName::CashDesk));
    QWidget *w = WindowFactory::open(WindowName::CashDesk);
    // Not qWaitForWindowActive: a window over the active main window counts as active before its
    // own activation has arrived, and the display takes the focus only with that activation.
    QTRY_COMPARE(QApplication::activeWindow(), w);
    QVERIFY(qobject_cast<kassa *>(w));
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), ueberHaupt ? &k.a.haupt : nullptr);
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    QCOMPARE(w->windowTitle(), QStringLiteral("Kassa"));
    QCOMPARE(QApplication::focusWidget(), qobject_cast<kassa *>(w)->txtanzeige);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!WindowFactory::find(WindowName::CashDesk));
}

QTEST_MAIN(TestKassa)
#include "tst_kassa.moc"
