#include "kamera.h"
#include "ui_kameradialog.h"

#include "platform/framesource.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>

#include <functional>

CaptureView::CaptureView(std::unique_ptr<FrameSource> source, QLabel *box)
    : QObject(box), m_source(std::move(source)), m_box(box), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Video"));
    m_timer->setInterval(30);
    connect(m_timer, &QTimer::timeout, this, &CaptureView::show);
    m_timer->start();
    show();
}

CaptureView::~CaptureView() = default;

void CaptureView::show()
{
    if (!m_box->isVisible())
        return;
    const QImage frame = m_source->frame();
    if (!frame.isNull())
        m_box->setPixmap(QPixmap::fromImage(frame));
}

QPointer<CaptureView> &KameraFenster()
{
    static QPointer<CaptureView> labelWindow;
    return labelWindow;
}

CaptureView *KameraFensterErstellen(QLabel *box, int treiber)
{
    std::unique_ptr<FrameSource> source = FrameSource::open(treiber);
    if (!source || !box)
        return nullptr;
    return new CaptureView(std::move(source), box);
}

namespace {

// One entry of `plantEntries` chosen in a modal list; false when cancelled or there is nothing to
// choose.
bool auswahl(const QString &titel, const QStringList &plantEntries, int aktuell, const std::function<void(int)> &mergeColumnValues)
{
    if (plantEntries.isEmpty())
        return false;
    QDialog d;
    Ui::Kameradialog form;
    form.setupUi(&d);
    d.setWindowTitle(titel);
    QListWidget *fillList = form.liste;
    fillList->addItems(plantEntries);
    fillList->setCurrentRow(std::max(aktuell, 0));
    if (d.exec() != QDialog::Accepted || fillList->currentRow() < 0)
        return false;
    mergeColumnValues(fillList->currentRow());
    return true;
}

} // namespace

bool KameraDialogFormat(CaptureView *labelWindow)
{
    if (!labelWindow)
        return false;
    FrameSource &s = labelWindow->source();
    return auswahl(QStringLiteral("Format"), s.formats(), s.format(), [&s](int i) { s.setFormat(i); });
}

bool KameraDialogQuelle(CaptureView *labelWindow)
{
    if (!labelWindow)
        return false;
    FrameSource &s = labelWindow->source();
    return auswahl(QStringLiteral("Quelle"), s.devices(), s.device(), [&s](int i) { s.setDevice(i); });
}

bool KameraDialogKomprimierung(CaptureView *)
{
    return false;
}

void KameraBildKopieren(CaptureView *labelWindow, QLabel *box)
{
    if (!box)
        return;
    const QImage frame = labelWindow ? labelWindow->source().frame() : QImage();
    box->setPixmap(frame.isNull() ? QPixmap() : QPixmap::fromImage(frame));
}
