/*
 * Copies frames from a camera source into a label on a timer, and offers modal lists for the
 * source's format and device. KameraFensterErstellen opens the source and hands it to a new view,
 * which owns it from then on; the dialogs and the copying of a still picture reach the same source
 * through that view.
 */
#include "captureview.h"
#include "ui_kameradialog.h"

#include "platform/framesource.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>

#include <functional>

// The box is the QObject parent, so deleting it deletes the view, its timer and the source.
CaptureView::CaptureView(std::unique_ptr<FrameSource> source, QLabel *box)
    : QObject(box), m_source(std::move(source)), m_box(box), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("Video"));
    m_timer->setInterval(30);
    connect(m_timer, &QTimer::timeout, this, &CaptureView::show);
    m_timer->start();
    show();
}

// Defined here, where FrameSource is a complete type, as unique_ptr needs it to delete the source.
CaptureView::~CaptureView() = default;

void CaptureView::show()
{
    if (!m_box->isVisible())
        return;
    const QImage frame = m_source->frame();
    // A null frame leaves the last picture standing.
    if (!frame.isNull())
        m_box->setPixmap(QPixmap::fromImage(frame));
}

QPointer<CaptureView> &KameraFenster()
{
    // Returned by reference so that callers can set it; the QPointer turns null by itself when the
    // view is destroyed.
    static QPointer<CaptureView> window;
    return window;
}

CaptureView *KameraFensterErstellen(QLabel *box, int treiber)
{
    std::unique_ptr<FrameSource> source = FrameSource::open(treiber);
    if (!source || !box)
        return nullptr;
    return new CaptureView(std::move(source), box);
}

namespace {

// One entry of `entries` chosen in a modal list; false when cancelled or there is nothing to
// choose.
bool chooseFrom(const QString &titel, const QStringList &entries, int aktuell, const std::function<void(int)> &set)
{
    if (entries.isEmpty())
        return false;
    QDialog d;
    Ui::Kameradialog form;
    form.setupUi(&d);
    d.setWindowTitle(titel);
    QListWidget *list = form.liste;
    list->addItems(entries);
    // With no current entry (-1) the first row is preselected.
    list->setCurrentRow(std::max(aktuell, 0));
    if (d.exec() != QDialog::Accepted || list->currentRow() < 0)
        return false;
    set(list->currentRow());
    return true;
}

} // namespace

bool KameraDialogFormat(CaptureView *window)
{
    if (!window)
        return false;
    FrameSource &s = window->source();
    return chooseFrom(QStringLiteral("Format"), s.formats(), s.format(), [&s](int i) { s.setFormat(i); });
}

bool KameraDialogQuelle(CaptureView *window)
{
    if (!window)
        return false;
    FrameSource &s = window->source();
    return chooseFrom(QStringLiteral("Quelle"), s.devices(), s.device(), [&s](int i) { s.setDevice(i); });
}

bool KameraDialogKomprimierung(CaptureView *)
{
    return false;
}

void KameraBildKopieren(CaptureView *window, QLabel *box)
{
    if (!box)
        return;
    const QImage frame = window ? window->source().frame() : QImage();
    // Unlike the live view, a null frame here clears the box.
    box->setPixmap(frame.isNull() ? QPixmap() : QPixmap::fromImage(frame));
}
