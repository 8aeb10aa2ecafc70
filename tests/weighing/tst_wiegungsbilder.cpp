#include "../documents/journalfixture.h"

#include "common/defaults.h"
#include "common/file.h"
#include "common/scalesettings.h"
#include "common/upcalls.h"
#include "common/wiegungsbilder.h"
#include "platform/clock.h"
#include "platform/framesource.h"
#include "ui/captureview.h"
#include "ui/numberfield.h"
#include "weighing/wiegungen.h"
#include "weighing/wiegungvorschau.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// A frame the camera delivers: one colour, so that a saved file shows which frame it holds.
QImage aufnahme(const QColor &farbe)
{
    QImage bild(64, 48, QImage::Format_RGB32);
    bild.fill(farbe);
    return bild;
}

} // namespace

// The camera's pictures of a weighing: the file names, taking a picture with the request button,
// and the pictures a loaded weighing lists, shows and enlarges.
class tst_wiegungsbilder : public QObject
{
    Q_OBJECT

    std::unique_ptr<JournalAnlage> anlage;
    std::unique_ptr<QTemporaryDir> ordner;
    QColor kamerafarbe = Qt::red;

    // The weighing window of a plant that takes pictures into `pfad` (none: no folder set), on
    // the weighing with number `nummer` (0: a new weighing).
    Wiegungen *fenster(const QString &pfad, int nummer = 0, int aktion = JournalLink::Aendern)
    {
        anlage->exec(QStringLiteral("UPDATE Einstellungen SET TalvikBildErstellen = 1, TalvikBildPfad = ?"), {pfad});
        vorgaenge *j = anlage->oeffnen();
        JournalAnlage::klicken(j, QStringLiteral("Wiegungen"));
        QTest::mouseClick(j->cmdneu, Qt::LeftButton);
        QCoreApplication::processEvents();
        auto *w = qobject_cast<Wiegungen *>(WindowFactory::find(QStringLiteral("Wiegungen")));
        if (w && nummer) {
            const qint64 schluessel =
                anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = %1").arg(nummer))
                    .toLongLong();
            JournalLink::handOver({QStringLiteral("Wiegungen"), 44, aktion, schluessel});
            w->Form_Activate();
        }
        return w;
    }

    void datei(const QString &name, const QColor &farbe = Qt::blue) const
    {
        QVERIFY(aufnahme(farbe).save(ordner->filePath(name), "BMP"));
    }

    static QColor farbe(const QPixmap &p) { return p.toImage().pixelColor(p.width() / 2, p.height() / 2); }

private slots:
    void init()
    {
        anlage = std::make_unique<JournalAnlage>();
        ordner = std::make_unique<QTemporaryDir>();
        Clock::set(QDateTime(QDate(2024, 3, 15), QTime(8, 5, 3)));
        scaleSettings() = {};
        g().CommandRow.clear();
        StandardwerteLaden();
        wiegungenRegistrieren();
        // The window needs an article to offer.
        anlage->exec(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) VALUES ('MAIS', 'Silomais', 1)"));
        // ... and the weighing ticket's template.
        const QDir reporte(File::inProgramFolder(File::Reporte));
        reporte.mkpath(QStringLiteral("."));
        QFile vorlage(reporte.filePath(QStringLiteral("Vorgänge_Wiegungen_Formular.lst")));
        QVERIFY(vorlage.open(QIODevice::WriteOnly));
        kamerafarbe = Qt::red;
        FrameSource::opener() = [this](int treiber) -> std::unique_ptr<FrameSource> {
            if (treiber != 0)
                return nullptr;
            struct Kamera : FrameSource
            {
                QColor *farbe;
                explicit Kamera(QColor *f) : farbe(f) {}
                QImage frame() override { return aufnahme(*farbe); }
            };
            return std::make_unique<Kamera>(&kamerafarbe);
        };
    }
    void cleanup()
    {
        WindowFactory::unload(QStringLiteral("Wiegungen"));
        QCoreApplication::processEvents();
        anlage.reset();
        FrameSource::opener() = [](int) { return std::unique_ptr<FrameSource>(); };
        resetUpcalls();
        Clock::reset();
    }

    // Five digits up to 99999, the whole number above it; picture 1000 is written "000".
    void dateinamen_data()
    {
        QTest::addColumn<qint64>("nummer");
        QTest::addColumn<int>("bild");
        QTest::addColumn<QString>("name");
        QTest::newRow("12/1") << qint64(12) << 1 << "00012001.bmp";
        QTest::newRow("12/1000") << qint64(12) << 1000 << "00012000.bmp";
        QTest::newRow("99999/7") << qint64(99999) << 7 << "99999007.bmp";
        QTest::newRow("100012/1") << qint64(100012) << 1 << "100012001.bmp";
    }
    void dateinamen()
    {
        QFETCH(qint64, nummer);
        QFETCH(int, bild);
        QTEST(Wiegungsbilder::pictureFileName(nummer, bild), "name");
    }

    // A weighing's list takes its own pictures only, also where the numbers share digits.
    void liste()
    {
        for (const char *n : {"00012001.bmp", "00012002.BMP", "00012000.bmp", "100012001.bmp", "000120010.bmp",
                              "00012abc.bmp", "00012001.jpg"})
            datei(QString::fromLatin1(n));
        QStringList zwoelf = Wiegungsbilder::pictureFiles(ordner->path(), 12);
        zwoelf.sort();
        QCOMPARE(zwoelf, QStringList({"00012000.bmp", "00012001.bmp", "00012002.BMP"}));
        QCOMPARE(Wiegungsbilder::pictureFiles(ordner->path(), 100012), QStringList({"100012001.bmp"}));
        QCOMPARE(Wiegungsbilder::pictureFiles(ordner->path(), 10001), QStringList());
        QCOMPARE(Wiegungsbilder::pictureFiles(QStringLiteral(" "), 12), QStringList());
    }

    // The request button of a plant without the second scale takes picture 1 of the weighing in
    // the number field; a second request replaces it with the frame of that moment.
    void bildAnfordern()
    {
        Wiegungen *w = fenster(ordner->path());
        QVERIFY(w);
        QCOMPARE(w->cmdImportieren->text(), QStringLiteral("Bild anfordern"));
        QVERIFY(KameraFenster());
        w->txtnummer->setValue(Currency::fromInt(100012));
        QTest::mouseClick(w->cmdImportieren, Qt::LeftButton);
        const QString datei = ordner->filePath(QStringLiteral("100012001.bmp"));
        QCOMPARE(QImage(datei).pixelColor(1, 1), QColor(Qt::red));
        kamerafarbe = Qt::green;
        QTest::mouseClick(w->cmdImportieren, Qt::LeftButton);
        QCOMPARE(QImage(datei).pixelColor(1, 1), QColor(Qt::green));
        QCOMPARE(QDir(ordner->path()).entryList(QDir::Files).size(), 1);
        QCOMPARE(anlage->env.dialogs().beeps(), 0);
    }

    // What cannot be saved only beeps: no folder, no camera, a folder that is not there, a
    // running number past 1000.
    void bildFehler_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<bool>("kamera");
        QTest::addColumn<int>("bild");
        QTest::addColumn<int>("toene");
        QTest::newRow("kein Ordner") << "" << true << 1 << 1;
        QTest::newRow("keine Kamera") << "." << false << 1 << 1;
        QTest::newRow("Ordner fehlt") << "fehlt" << true << 1 << 1;
        QTest::newRow("Bild 1001") << "." << true << 1001 << 0;
    }
    void bildFehler()
    {
        QFETCH(QString, pfad);
        QFETCH(bool, kamera);
        QFETCH(int, bild);
        if (!kamera)
            FrameSource::opener() = [](int) { return std::unique_ptr<FrameSource>(); };
        const QString ordnerPfad = pfad.isEmpty() ? pfad : QDir(ordner->path()).filePath(pfad);
        Wiegungen *w = fenster(ordnerPfad);
        QVERIFY(w);
        QCOMPARE(bool(KameraFenster()), kamera);
        w->bild(12, bild);
        QTEST(anlage->env.dialogs().beeps(), "toene");
        QCOMPARE(QDir(ordner->path()).entryList(QDir::Files), QStringList());
    }

    // A loaded weighing lists its pictures: the scroll bar runs over them and the thumbnail shows
    // the one it stands on; without pictures, or with "/B", the thumbnail is empty and disabled.
    void auflisten_data()
    {
        QTest::addColumn<QString>("befehlszeile");
        QTest::addColumn<int>("bilder");
        QTest::newRow("zwei Bilder") << "" << 2;
        QTest::newRow("/b") << "fermo /b" << 0;
    }
    void auflisten()
    {
        QFETCH(QString, befehlszeile);
        QFETCH(int, bilder);
        datei(QStringLiteral("00001001.bmp"), Qt::blue);
        datei(QStringLiteral("00001002.bmp"), Qt::yellow);
        datei(QStringLiteral("100001001.bmp"), Qt::black);
        g().CommandRow = befehlszeile;
        Wiegungen *w = fenster(ordner->path(), 1);
        QVERIFY(w);
        // "/b" starts no camera either.
        QCOMPARE(bool(KameraFenster()), befehlszeile.isEmpty());
        QVERIFY(w->pickamera->isHidden() && !w->picbilder->isHidden());
        QCOMPARE(w->WiegungBilder.size(), bilder);
        QCOMPARE(w->hsb1->maximum(), std::max(bilder, 1));
        QCOMPARE(w->picbilder->isEnabled(), bilder > 0);
        if (!bilder) {
            QVERIFY(w->picbilder->pixmap().isNull());
            return;
        }
        QCOMPARE(farbe(w->picbilder->pixmap()), QColor(Qt::blue));
        w->hsb1->setValue(2);
        QCOMPARE(farbe(w->picbilder->pixmap()), QColor(Qt::yellow));
        // A picture removed meanwhile leaves the thumbnail as it was.
        QFile::remove(ordner->filePath(QStringLiteral("00001001.bmp")));
        w->hsb1->setValue(1);
        QCOMPARE(farbe(w->picbilder->pixmap()), QColor(Qt::yellow));

        // A weighing without pictures empties the thumbnail.
        JournalLink::handOver(
            {QStringLiteral("Wiegungen"), 44, JournalLink::Aendern,
             anlage->wert(QStringLiteral("SELECT lnummer FROM Wiegungen WHERE nummer = 2")).toLongLong()});
        w->Form_Activate();
        QVERIFY(w->picbilder->pixmap().isNull());
        QVERIFY(!w->picbilder->isEnabled());
        QCOMPARE(w->hsb1->maximum(), 1);
    }

    // A copy is a new weighing: the live picture instead of the stored ones.
    void kopieZeigtKamera()
    {
        datei(QStringLiteral("00001001.bmp"));
        Wiegungen *w = fenster(ordner->path(), 1, JournalLink::Kopieren);
        QVERIFY(w);
        QVERIFY(!w->pickamera->isHidden() && w->picbilder->isHidden());
    }

    // A click on the thumbnail enlarges its picture; a picture gone meanwhile opens nothing.
    void vorschau()
    {
        datei(QStringLiteral("00001001.bmp"), Qt::blue);
        Wiegungen *w = fenster(ordner->path(), 1);
        QVERIFY(w);
        QStringList gezeigt;
        upcalls().showModal = [&](QDialog &d) {
            auto *v = qobject_cast<WiegungVorschau *>(&d);
            QVERIFY(v);
            gezeigt << farbe(v->img1->pixmap()).name();
            QTest::mouseClick(v->img1, Qt::LeftButton, {}, v->img1->rect().center());
            QCOMPARE(v->result(), int(QDialog::Accepted));
        };
        QTest::mouseClick(w->picbilder, Qt::LeftButton);
        QFile::remove(ordner->filePath(QStringLiteral("00001001.bmp")));
        QTest::mouseClick(w->picbilder, Qt::LeftButton);
        QCOMPARE(gezeigt, QStringList({QColor(Qt::blue).name()}));
    }

    // The camera's own choices: nothing opens without a capture window; compression has nothing
    // to set.
    void kameradialoge()
    {
        QVERIFY(!KameraDialogFormat(nullptr));
        QVERIFY(!KameraDialogQuelle(nullptr));
        QLabel bildfeld;
        CaptureView *k = KameraFensterErstellen(&bildfeld, 0);
        QVERIFY(k);
        QVERIFY(!KameraFensterErstellen(&bildfeld, 1));
        QVERIFY(!KameraDialogKomprimierung(k));
    }
};

QTEST_MAIN(tst_wiegungsbilder)
#include "tst_wiegungsbilder.moc"
