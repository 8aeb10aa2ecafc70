#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class FrameSource;
class QLabel;
class QTimer;

// A camera's live picture inside a picture box: every 30 ms the box shows the current frame.
// It lives as long as the box.
class CaptureView : public QObject
{
    Q_OBJECT
public:
    CaptureView(std::unique_ptr<FrameSource> source, QLabel *box);
    ~CaptureView() override;

    FrameSource &source() { return *m_source; }
    QLabel *box() const { return m_box; }

private:
    void show();
    std::unique_ptr<FrameSource> m_source;
    QLabel *m_box;
    QTimer *m_timer;
};

// The capture window the program works with (the weighing window's); null until one was made,
// and again once its picture box is gone.
QPointer<CaptureView> &KameraFenster();

// Starts the live picture of capture device `treiber` (0: the first) in `box`; null when there is
// no such camera.
CaptureView *KameraFensterErstellen(QLabel *box, int treiber);

// The camera's own choices, each a small modal list: the picture format and the device. True when
// the user confirmed; without a capture window nothing opens and the answer is false.
bool KameraDialogFormat(CaptureView *window);
bool KameraDialogQuelle(CaptureView *window);
// No camera here compresses: there is nothing to set, and nothing opens.
bool KameraDialogKomprimierung(CaptureView *window);

// The current frame becomes the picture of `box`; without a capture window or a frame the box is
// left without a picture. The clipboard is not used.
void KameraBildKopieren(CaptureView *window, QLabel *box);
