// The camera through Qt Multimedia, where the build has it.
#include "framesource.h"

#ifdef FERMO_MULTIMEDIA

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// The latest frame is kept as the camera delivers it and turned into a picture only when asked.
class CameraFrameSource : public FrameSource
{
public:
    explicit CameraFrameSource(const QCameraDevice &device) : m_camera(device)
    {
        m_session.setCamera(&m_camera);
        m_session.setVideoSink(&m_sink);
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink,
                         [this](const QVideoFrame &f) { m_latest = f; });
        m_camera.start();
    }

    QImage frame() override { return m_latest.isValid() ? m_latest.toImage() : QImage(); }

    QStringList formats() const override
    {
        QStringList out;
        for (const QCameraFormat &f : m_camera.cameraDevice().videoFormats())
            out << QStringLiteral("%1 x %2, %3 fps")
                       .arg(f.resolution().width())
                       .arg(f.resolution().height())
                       .arg(f.maxFrameRate());
        return out;
    }
    int format() const override { return int(m_camera.cameraDevice().videoFormats().indexOf(m_camera.cameraFormat())); }
    void setFormat(int i) override
    {
        const QList<QCameraFormat> all = m_camera.cameraDevice().videoFormats();
        if (i >= 0 && i < all.size())
            m_camera.setCameraFormat(all[i]);
    }

    QStringList devices() const override
    {
        QStringList out;
        for (const QCameraDevice &d : QMediaDevices::videoInputs())
            out << d.description();
        return out;
    }
    int device() const override { return int(QMediaDevices::videoInputs().indexOf(m_camera.cameraDevice())); }
    void setDevice(int i) override
    {
        const QList<QCameraDevice> all = QMediaDevices::videoInputs();
        if (i < 0 || i >= all.size())
            return;
        m_camera.setCameraDevice(all[i]);
        m_camera.start();
    }

private:
    QCamera m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    QVideoFrame m_latest;
};

} // namespace

std::unique_ptr<FrameSource> openCamera(int driver)
{
    const QList<QCameraDevice> all = QMediaDevices::videoInputs();
    if (driver < 0 || driver >= all.size())
        return nullptr;
    return std::make_unique<CameraFrameSource>(all[driver]);
}

#else

std::unique_ptr<FrameSource> openCamera(int)
{
    return nullptr;
}

#endif
