#pragma once

#include <functional>

// The zero adjustment of the strain-gauge measuring amplifier on a serial port. Its maker's
// library does not exist here: the default answers that the adjustment was not done. The
// calling code is complete; a driver (or a test) installs the real call.
namespace AmplifierTare {

// 1 when the amplifier on COM port `port` was set to zero, anything else when not.
int setZero(int port);
std::function<int(int port)> &implementation();

} // namespace AmplifierTare
