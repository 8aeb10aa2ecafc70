#include "framesource.h"

// The build's camera driver (cameraframesource.cpp); null when it has none or finds no such device.
std::unique_ptr<FrameSource> openCamera(int driver);

std::function<std::unique_ptr<FrameSource>(int driver)> &FrameSource::opener()
{
    static std::function<std::unique_ptr<FrameSource>(int)> o = openCamera;
    return o;
}

std::unique_ptr<FrameSource> FrameSource::open(int driver)
{
    return opener() ? opener()(driver) : nullptr;
}
