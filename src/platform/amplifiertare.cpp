#include "amplifiertare.h"

namespace AmplifierTare {

std::function<int(int)> &implementation()
{
    static std::function<int(int)> f = [](int) { return 0; };
    return f;
}

int setZero(int port)
{
    return implementation() ? implementation()(port) : 0;
}

} // namespace AmplifierTare
