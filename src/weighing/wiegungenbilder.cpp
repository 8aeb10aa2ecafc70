// The camera and the stored pictures of the weighing window.

#include "wiegungen.h"
#include "wiegungvorschau.h"

#include "common/scalesettings.h"
#include "common/services.h"
#include "common/wiegungsbilder.h"
#include "platform/dialogs.h"
#include "ui/captureview.h"
#include "ui/numberfield.h"
#include "ui/windows.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

namespace {

// A click on the thumbnail, which as a picture has no click of its own.
class Klick : public QObject
{
public:
    // The target is also the QObject parent, so the filter is deleted together with its widget.
    Klick(QWidget *ziel, std::function<void()> aktion) : QObject(ziel), m_aktion(std::move(aktion))
    {
        ziel->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A disabled thumbnail ignores the click; bilderAuflisten disables it while there is no
        // picture to enlarge. The cast relies on the filter sitting on a widget, as the
        // constructor ensures.
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QWidget *>(o)->isEnabled())
            m_aktion();
        return false;
    }

private:
    std::function<void()> m_aktion;
};

QString bildpfad(const QString &name)
{
    return QDir(scaleSettings().WiegungBildpfad.trimmed()).filePath(name);
}

} // namespace

void Wiegungen::bilderEinrichten()
{
    pickamera->setScaledContents(true);
    picbilder->setScaledContents(true);
    hsb1->setRange(1, 1);
    connect(hsb1, &QScrollBar::valueChanged, this, [this] { hsb1_Change(); });
    new Klick(picbilder, [this] { picbilder_Click(); });
}

void Wiegungen::kameraStarten()
{
    if (BildAktiv == 1 && !OhneBilder)
        KameraFenster() = KameraFensterErstellen(pickamera, 0);
}

void Wiegungen::bild(qint64 Wiegungsnummer, int Bildnummer)
{
    // Numbers above 1000 are dropped without a beep; bilderAuflisten cuts its list at the same
    // bound.
    if (Bildnummer > 1000)
        return;
    // Without a folder no picture is written (it would land at the root of the file system).
    const QString ordner = scaleSettings().WiegungBildpfad.trimmed();
    // The frame is copied into the label first and then read back from its pixmap for saving.
    KameraBildKopieren(KameraFenster(), pickamera);
    const QPixmap aufnahme = pickamera->pixmap();
    if (ordner.isEmpty() || aufnahme.isNull() ||
        !aufnahme.save(QDir(ordner).filePath(Wiegungsbilder::pictureFileName(Wiegungsnummer, Bildnummer)), "BMP"))
        dialogs().beep();
}

void Wiegungen::bildAnfordern()
{
    // Read before events are processed below, so the picture is filed under the number shown at
    // the request; an empty field gives 0.
    const qint64 nummer = txtnummer->value() ? qint64(txtnummer->value()->toDouble()) : 0;
    if (!pickamera->isHidden()) {
        bild(nummer, 1);
        return;
    }
    // The view has to be on screen before its frame is taken, hence the repaint, the pending
    // events and the wait, and only then the hiding. processEvents can run other handlers of the
    // window in between.
    pickamera->setVisible(true);
    pickamera->repaint();
    QCoreApplication::processEvents();
    Warten(0.25);
    bild(nummer, 1);
    pickamera->setVisible(false);
}

void Wiegungen::bilderAuflisten()
{
    if (aktion() == JournalLink::Kopieren) {
        pickamera->setVisible(true);
        picbilder->setVisible(false);
        return;
    }
    pickamera->setVisible(false);
    picbilder->setVisible(true);
    WiegungBilder.clear();
    if (!OhneBilder)
        WiegungBilder = Wiegungsbilder::pictureFiles(scaleSettings().WiegungBildpfad, qint64(NummerGeladen)).mid(0, 1000);
    // Changing the range and value can emit valueChanged and load a picture midway, so signals are
    // held back and hsb1_Change is called once by hand. Three files give the range 1 to 3, and
    // position 1 shows index 0.
    const QSignalBlocker still(hsb1);
    hsb1->setMinimum(1);
    if (WiegungBilder.isEmpty()) {
        hsb1->setMaximum(1);
        picbilder->clear();
        picbilder->setEnabled(false);
        return;
    }
    hsb1->setMaximum(int(WiegungBilder.size()));
    hsb1->setValue(1);
    hsb1_Change();
    picbilder->setEnabled(true);
}

void Wiegungen::hsb1_Change()
{
    const int i = hsb1->value() - 1;
    if (picbilder->isHidden() || i < 0 || i >= WiegungBilder.size())
        return;
    // A missing or unreadable file leaves the thumbnail as it was.
    const QPixmap bild(bildpfad(WiegungBilder.at(i)));
    if (!bild.isNull())
        picbilder->setPixmap(bild);
}

void Wiegungen::picbilder_Click()
{
    const int i = hsb1->value() - 1;
    WiegungVorschau vorschau(this);
    // An index outside the list, or a Form_Load that returns false, opens no window.
    if (i >= 0 && i < WiegungBilder.size() && vorschau.Form_Load(this, bildpfad(WiegungBilder.at(i))))
        showModal(vorschau);
}
