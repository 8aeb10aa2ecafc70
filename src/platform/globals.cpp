/*
 * One shared Globals, built on first use and reset in place.
 */
#include "globals.h"

namespace {
Globals &instance()
{
    static Globals globals;
    return globals;
}
} // namespace

Globals &g()
{
    return instance();
}

void resetGlobals()
{
    instance() = Globals{};
}
