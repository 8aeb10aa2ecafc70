#pragma once

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>

// A camera as the program uses it: the current frame on request, and the few choices a user may
// make (picture format, device). Nothing here draws; the live view polls `frame()`.
class FrameSource
{
public:
    virtual ~FrameSource() = default;

    // The current frame; a null image when the camera delivers none.
    virtual QImage frame() = 0;
    // The picture formats the camera offers, and the chosen one (-1: none chosen).
    virtual QStringList formats() const { return {}; }
    virtual int format() const { return -1; }
    virtual void setFormat(int) {}
    // The capture devices, and the one in use.
    virtual QStringList devices() const { return {}; }
    virtual int device() const { return -1; }
    virtual void setDevice(int) {}

    // Opens capture device `driver` (0: the first one); null when there is none. The program
    // asks Qt Multimedia where the build has it; tests install their own opener.
    static std::unique_ptr<FrameSource> open(int driver);
    static std::function<std::unique_ptr<FrameSource>(int driver)> &opener();
};

// A camera that always shows the same picture (tests, a demonstration).
class StillFrameSource : public FrameSource
{
public:
    explicit StillFrameSource(QImage picture) : m_picture(std::move(picture)) {}

    QImage frame() override { return m_picture; }
    QStringList formats() const override
    {
        return {QStringLiteral("%1 x %2").arg(m_picture.width()).arg(m_picture.height())};
    }
    int format() const override { return 0; }
    QStringList devices() const override { return {QStringLiteral("Standbild")}; }
    int device() const override { return 0; }

private:
    QImage m_picture;
};
