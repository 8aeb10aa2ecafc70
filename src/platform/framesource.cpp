#include "framesource.h"

std::function<std::unique_ptr<FrameSource>(int driver)> &FrameSource::opener()
{
    static std::function<std::unique_ptr<FrameSource>(int)> o = [](int) { return std::unique_ptr<FrameSource>(); };
    return o;
}

std::unique_ptr<FrameSource> FrameSource::open(int driver)
{
    return opener() ? opener()(driver) : nullptr;
}
