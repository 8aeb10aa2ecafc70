/*
 * Holds the one CommonHooks instance of the process and wraps two of its members, so that an
 * unfilled hook yields a neutral value instead of a call on an empty function.
 */
#include "hooks.h"

CommonHooks &commonHooks()
{
    static CommonHooks hooks;
    return hooks;
}

void resetCommonHooks()
{
    commonHooks() = CommonHooks{};
}

namespace Hook {

QString textlesen(const QString &formular, const QString &element, const QString &teil, const QString &eigenschaft)
{
    const auto &h = commonHooks().textlesen;
    return h ? h(formular, element, teil, eigenschaft) : QString();
}

QWidget *hauptfenster()
{
    const auto &h = commonHooks().hauptfenster;
    return h ? h() : nullptr;
}

} // namespace Hook
